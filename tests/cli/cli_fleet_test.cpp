// write with several ports and with --repeat, against rq810-sim instances, and the job log.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>
#include <utility>

#include "cli/cli_support.h"
#include "comm/band.h"
#include "comm/job_log.h"
#include "signalling/dtmf.h"
#ifndef _WIN32
#include "support/sim_process.h"
#endif

namespace rq810 {
namespace {

#ifndef _WIN32
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::SimProcess;

const std::string JustWrittenLine =
    "the radio on the cable was just written: unplug it, or start the run with --again to write "
    "it once more";

// The simulated radio's own version bytes, as a fresh simulator carries them.
const std::string SimVersion = "V1.6 --- 2024.05.20";

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');) {
        out.push_back(f);
    }
    // getline gives no field after a last comma.
    if (!line.empty() && line.back() == ',') {
        out.emplace_back();
    }
    return out;
}

std::string sha256Of(const std::string& path) {
    return test::commandOutput("sha256sum '" + path + "'").substr(0, 64);
}

// The job log's lines after the header.
std::vector<std::string> jobLines(const fs::path& log) {
    if (!fs::exists(log)) {
        return {};
    }
    std::vector<std::string> all = test::lines(test::readFile(log));
    EXPECT_EQ(all.front() + "\n", jobLogHeader());
    return {all.begin() + 1, all.end()};
}

bool waitForJobLines(const fs::path& log, std::size_t count,
                     std::chrono::seconds limit = std::chrono::seconds(40)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (jobLines(log).size() >= count) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

std::string onlyWrite(const fs::path& backups) {
    for (const auto& e : fs::directory_iterator(backups)) {
        if (e.path().filename().string().starts_with("write-")) {
            return test::readFile(e.path());
        }
    }
    return {};
}

int writeBackups(const fs::path& backups) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(backups)) {
        n += e.path().filename().string().starts_with("write-") ? 1 : 0;
    }
    return n;
}

std::string dtmfIdIn(const std::string& image) {
    std::string id;
    for (std::size_t a = addr::DtmfIdCode; a < addr::DtmfIdCode + 10 && image[a] != '\xFF'; ++a) {
        id += image[a];
    }
    return id;
}
#endif

TEST(CliFleet, SeveralPortsInParallelOneFailingDoesNotStopTheOthers) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    SimProcess a({"--save", cli.path("a.dat")});
    SimProcess b({"--save", cli.path("b.dat")});
    // Goes silent in the middle of the write, like a cable pulled out.
    SimProcess pulled({"--silent-after", "40"});
    const auto r = cli.run("write", {"--port", a.device(), "--port", pulled.device(), "--port",
                                     b.device(), "--verify", cli.path("new.dat")});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    a.stop();
    b.stop();
    const fs::path backups = cli.dir / "Data" / "Backups";
    const std::string sent = onlyWrite(backups);
    ASSERT_EQ(sent.size(), ImageSize);
    EXPECT_TRUE(test::readFile(cli.path("a.dat")) == sent);
    EXPECT_TRUE(test::readFile(cli.path("b.dat")) == sent);

    const std::vector<std::string> out = test::lines(r.out);
    ASSERT_EQ(out.size(), 3u) << r.out;
    for (const std::string& line : out) {
        if (line.starts_with(pulled.device() + ": ")) {
            EXPECT_NE(line.find("Communication failed"), std::string::npos) << line;
            EXPECT_NE(line.find("mix of old and new data"), std::string::npos) << line;
        } else {
            EXPECT_NE(line.find(": written, verified ("), std::string::npos) << line;
        }
    }

    const std::vector<std::string> log = jobLines(backups / JobLogName);
    ASSERT_EQ(log.size(), 3u);
    std::map<std::string, std::vector<std::string>> byPort;
    for (const std::string& line : log) {
        const auto f = fields(line);
        ASSERT_EQ(f.size(), jobLogColumns().size()) << line;
        EXPECT_EQ(f[7], sha256Of(cli.path("new.dat")));
        EXPECT_EQ(f[8], "new.dat");
        byPort[f[1]] = f;
    }
    for (const SimProcess* good : {&a, &b}) {
        const auto& f = byPort[good->device()];
        ASSERT_EQ(f.size(), jobLogColumns().size());
        EXPECT_EQ(f[2], "5A");
        EXPECT_EQ(f[3], SimVersion);
        EXPECT_EQ(f[4], "written");
        EXPECT_EQ(f[5], "matched");
    }
    EXPECT_EQ(byPort[pulled.device()][4], "failed");
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

TEST(CliFleet, RefusesTheSameDeviceTwice) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"-o", cli.path("new.dat")}).exitCode, 0);
    SimProcess a({});
    const auto r =
        cli.run("write", {"--port", a.device(), "--port", a.device(), cli.path("new.dat")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(fs::exists(cli.dir / "Data" / "Backups" / JobLogName));
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

// Each port's image in its own numbered file; a radio that goes silent leaves no file and
// fails the run without stopping the others.
TEST(CliFleet, ReadsSeveralPortsIntoNumberedFiles) {
#ifndef _WIN32
    test::Cli cli;
    std::string first(ImageSize, '\x11');
    std::string third(ImageSize, '\x33');
    first[addr::BandMarker] = third[addr::BandMarker] = static_cast<char>(bandByte(0));
    test::writeFile(cli.path("first.dat"), first);
    test::writeFile(cli.path("third.dat"), third);
    SimProcess a({"--image", cli.path("first.dat")});
    SimProcess silent({"--silent-after", "20"});
    SimProcess c({"--image", cli.path("third.dat")});
    const auto r = cli.run("read", {"--port", a.device(), "--port", silent.device(), "--port",
                                    c.device(), "-o", cli.path("radio.dat")});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(test::readFile(cli.path("radio-1.dat")) == first);
    EXPECT_FALSE(fs::exists(cli.path("radio-2.dat")));
    EXPECT_TRUE(test::readFile(cli.path("radio-3.dat")) == third);
    const std::vector<std::string> out = test::lines(r.out);
    ASSERT_EQ(out.size(), 3u) << r.out;
    EXPECT_EQ(out[0], a.device() + ": read into " + cli.path("radio-1.dat"));
    EXPECT_TRUE(out[1].starts_with(silent.device() + ": Communication failed")) << out[1];
    EXPECT_EQ(out[2], c.device() + ": read into " + cli.path("radio-3.dat"));

    EXPECT_EQ(cli.run("read", {"--port", a.device(), "--port", c.device(), "-o", "-"}).exitCode, 2);
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

// Radios connected one after another on one stable device path (the simulator's link): each
// written once, a wrong-band one refused, one pulled out mid-write, and the run stopped by
// SIGTERM.
TEST(CliFleet, RepeatWritesEveryRadioConnectedInTurn) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    const std::string link = cli.path("radio-link");
    const fs::path log = cli.dir / "Data" / "Backups" / JobLogName;
    test::RunningProgram run("rq810-cli", {"write", "--settings", cli.settings, "--port", link,
                                           "--repeat", "--verify", cli.path("new.dat")});
    std::this_thread::sleep_for(1500ms);
    // Away long enough between radios for the next to count as new: 3 s of unanswered probes,
    // and the probe that finds the next radio comes up to a second later.
    const auto away = 5000ms;
    {
        SimProcess first({"--link", link, "--save", cli.path("first.dat")});
        ASSERT_TRUE(waitForJobLines(log, 1));
        // Left on the cable: probed, never written again.
        std::this_thread::sleep_for(2500ms);
    }
    std::this_thread::sleep_for(away);
    {
        SimProcess otherBand({"--link", link, "--band", "2"});
        ASSERT_TRUE(waitForJobLines(log, 2));
    }
    std::this_thread::sleep_for(away);
    {
        // Stalls in the middle of the write, and is pulled out meanwhile.
        SimProcess pulled({"--link", link, "--stall-at-byte", "3000", "--stall-ms", "20000"});
        std::this_thread::sleep_for(2500ms);
    }
    ASSERT_TRUE(waitForJobLines(log, 3));
    std::this_thread::sleep_for(away);
    SimProcess last({"--link", link, "--save", cli.path("last.dat")});
    ASSERT_TRUE(waitForJobLines(log, 4));
    std::this_thread::sleep_for(1500ms);
    // Stopped while the last radio is still on the cable.
    ::kill(run.pid(), SIGTERM);
    const test::ProgramResult r = run.wait();
    last.stop();
    EXPECT_EQ(r.exitCode, 1) << r.err;

    const std::vector<std::string> log4 = jobLines(log);
    ASSERT_EQ(log4.size(), 4u);
    struct Expected {
        std::string band, software, result, verify;
    };
    const std::vector<Expected> expected = {
        {"5A", SimVersion, "written", "matched"},
        {"A5", SimVersion, "band refused", "not done"},
        {"5A", SimVersion, "failed", "not done"},
        {"5A", SimVersion, "written", "matched"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto f = fields(log4[i]);
        ASSERT_GE(f.size(), 8u) << log4[i];
        EXPECT_EQ(f[1], link) << i;
        EXPECT_EQ(f[2], expected[i].band) << i;
        EXPECT_EQ(f[3], expected[i].software) << i;
        EXPECT_EQ(f[4], expected[i].result) << i;
        EXPECT_EQ(f[5], expected[i].verify) << i;
    }
    const std::string sent = onlyWrite(cli.dir / "Data" / "Backups");
    EXPECT_TRUE(test::readFile(cli.path("first.dat")) == sent);
    EXPECT_TRUE(test::readFile(cli.path("last.dat")) == sent);
    // The refused radio left no backup; the one pulled out had been written in part.
    EXPECT_EQ(writeBackups(cli.dir / "Data" / "Backups"), 3);

    // The first radio, left on the cable, is reported once as just written.
    std::vector<std::string> out = test::lines(r.out);
    ASSERT_GE(out.size(), 3u) << r.out;
    EXPECT_EQ(out[2], JustWrittenLine);
    std::erase(out, JustWrittenLine);
    ASSERT_EQ(out.size(), 6u) << r.out;
    EXPECT_NE(out[0].find(link + ": written, verified ("), std::string::npos) << out[0];
    EXPECT_EQ(out[1], "done: connect the next radio");
    EXPECT_NE(out[2].find("Frequency range is not right! radio: 400-479.995 MHz"),
              std::string::npos)
        << out[2];
    EXPECT_NE(out[3].find("Communication failed"), std::string::npos) << out[3];
    EXPECT_NE(out[4].find(link + ": written, verified ("), std::string::npos) << out[4];
    EXPECT_EQ(out[5], "done: connect the next radio");
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

#ifndef _WIN32
// Whether the process has exited within the limit; it is left to be waited for.
bool exitsWithin(pid_t pid, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}
#endif

// A /dev/serial/by-id link exists only while its adapter is plugged in: a repeat run on a path
// that does not exist says so once and writes the radio that appears there. A file or a folder
// never becomes a port: the run refuses it at once.
TEST(CliFleet, RepeatWaitsForAMissingPortPathAndRefusesOneThatIsNoDevice) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    const std::string link = cli.path("by-id-link");
    {
        test::RunningProgram run("rq810-cli", {"write", "--settings", cli.settings, "--port", link,
                                               "--repeat", cli.path("new.dat")});
        // Several probes find nothing.
        std::this_thread::sleep_for(2500ms);
        SimProcess radio({"--link", link});
        ASSERT_TRUE(waitForJobLines(cli.dir / "Data" / "Backups" / JobLogName, 1));
        ::kill(run.pid(), SIGTERM);
        const test::ProgramResult r = run.wait();
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string missing =
            "rq810-cli write: " + link + " does not exist yet: waiting for it to appear\n";
        const std::size_t at = r.err.find(missing);
        ASSERT_NE(at, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(missing, at + 1), std::string::npos) << r.err;
        EXPECT_NE(r.out.find(link + ": written ("), std::string::npos) << r.out;
    }
    test::writeFile(cli.path("file"), "not a port\n");
    fs::create_directory(cli.path("folder"));
    const std::pair<std::string, std::string> refused[] = {{cli.path("file"), "a regular file"},
                                                           {cli.path("folder"), "a folder"}};
    // A one-port write names the same cause.
    for (const bool repeat : {true, false}) {
        for (const auto& [port, kind] : refused) {
            std::vector<std::string> args = {"write",  "--settings", cli.settings,
                                             "--port", port,         cli.path("new.dat")};
            if (repeat) {
                args.push_back("--repeat");
            }
            test::RunningProgram run("rq810-cli", args);
            const bool refusedAtOnce = exitsWithin(run.pid(), 20s);
            if (!refusedAtOnce) {
                ::kill(run.pid(), SIGTERM);
            }
            const test::ProgramResult r = run.wait();
            EXPECT_TRUE(refusedAtOnce) << port;
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_NE(r.err.find(port + (repeat ? " is " : " could not be opened: it is ") + kind +
                                 ", not a serial device"),
                      std::string::npos)
                << r.err;
        }
    }
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

// Radios swapped within a second are told apart by their IDs: each written once with the next
// ID, none of them in the data file; the one left on the cable is known and not written again,
// and a run started again goes on after the last ID logged.
TEST(CliFleet, RepeatWithIdsWritesEachRadioOnceWithConsecutiveIds) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    const std::string fileBefore = test::readFile(cli.path("new.dat"));
    const std::string link = cli.path("radio-link");
    const fs::path log = cli.dir / "Data" / "Backups" / JobLogName;
    const std::vector<std::string> args = {
        "write",    "--settings", cli.settings, "--port",   link,   "--repeat",
        "--verify", "--dtmf-id",  "0041",       "--msk-id", "00FF", cli.path("new.dat")};
    {
        test::RunningProgram run("rq810-cli", args);
        std::optional<SimProcess> radio;
        radio.emplace(std::vector<std::string>{"--link", link, "--save", cli.path("r1.dat")});
        ASSERT_TRUE(waitForJobLines(log, 1));
        for (int n = 2; n <= 3; ++n) {
            radio.reset();
            std::this_thread::sleep_for(1000ms);
            radio.emplace(std::vector<std::string>{"--link", link, "--save",
                                                   cli.path("r" + std::to_string(n) + ".dat")});
            ASSERT_TRUE(waitForJobLines(log, static_cast<std::size_t>(n)));
        }
        // The third stays: identified by its ID at every probe, never written again.
        std::this_thread::sleep_for(3500ms);
        ::kill(run.pid(), SIGTERM);
        const test::ProgramResult r = run.wait();
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(JustWrittenLine), std::string::npos) << r.out;
    }
    {
        test::RunningProgram again("rq810-cli", args);
        SimProcess radio({"--link", link, "--save", cli.path("r4.dat")});
        ASSERT_TRUE(waitForJobLines(log, 4));
        ::kill(again.pid(), SIGTERM);
        const test::ProgramResult r = again.wait();
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find("continuing sequence new after dtmf=0043 msk=0101"), std::string::npos)
            << r.err;
    }
    const std::vector<std::string> lines = jobLines(log);
    ASSERT_EQ(lines.size(), 4u);
    const std::vector<std::string> expected = {"dtmf=0041 msk=00FF", "dtmf=0042 msk=0100",
                                               "dtmf=0043 msk=0101", "dtmf=0044 msk=0102"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto f = fields(lines[i]);
        ASSERT_EQ(f.size(), jobLogColumns().size()) << lines[i];
        EXPECT_EQ(f[4], "written") << i;
        EXPECT_EQ(f[5], "matched") << i;
        EXPECT_EQ(f[8], "new.dat") << i;
        EXPECT_EQ(f[7], sha256Of(cli.path("new.dat"))) << i;
        EXPECT_EQ(f[9], expected[i]) << i;
        const std::string radio = test::readFile(cli.path("r" + std::to_string(i + 1) + ".dat"));
        ASSERT_EQ(radio.size(), ImageSize);
        EXPECT_EQ(dtmfIdIn(radio), expected[i].substr(5, 4)) << i;
        EXPECT_EQ(radio.substr(0x1CA8, 4), expected[i].substr(14, 4)) << i;
    }
    EXPECT_TRUE(test::readFile(cli.path("new.dat")) == fileBefore);
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

TEST(CliFleet, IdsThatCannotServeTheRunAreRefusedBeforeTheFirstRadio) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    SimProcess a({});
    SimProcess b({});
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    test::writeFile(cli.path("ids.txt"), "12\n1x\n");
    const std::vector<Case> cases = {
        {{"--port", a.device(), "--port", b.device(), "--dtmf-id", "9"}, 1, "outgrow the width"},
        {{"--port", a.device(), "--repeat", "--msk-id", "12G4"}, 2, "MSK ID is 4 characters"},
        {{"--port", a.device(), "--dtmf-id", "1", "--id-step", "2"},
         2,
         "go with --repeat or several --port"},
        {{"--port", a.device(), "--repeat", "--ids", cli.path("ids.txt")}, 2, "line 2: "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(cli.path("new.dat"));
        const auto r = cli.run("write", args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(cli.dir / "Data" / "Backups" / JobLogName));
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

// A job log whose first line is no header of the tool's is moved aside before the first radio,
// with a warning, and the run's lines begin a new one.
TEST(CliFleet, AnUnreadableJobLogIsMovedAsideWithAWarning) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    const fs::path backups = cli.dir / "Data" / "Backups";
    fs::create_directories(backups);
    test::writeFile(backups / JobLogName, "name,size\nx,1\n");
    SimProcess radio({});
    const auto r = cli.run("write", {"--port", radio.device(), cli.path("new.dat")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    fs::path old;
    for (const auto& e : fs::directory_iterator(backups)) {
        if (e.path().filename().string().starts_with("jobs-old-")) {
            old = e.path();
        }
    }
    ASSERT_FALSE(old.empty());
    EXPECT_EQ(test::readFile(old), "name,size\nx,1\n");
    EXPECT_NE(
        r.err.find("rq810-cli write: warning: the job log " + (backups / JobLogName).string() +
                   " has a first line that is no header of the tool's: moved aside to " +
                   old.string()),
        std::string::npos)
        << r.err;
    EXPECT_EQ(jobLines(backups / JobLogName).size(), 1u);
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

// A one-port write logs its line too, naming the file while the image is the file's, and
// "unsaved" with the image's own hash otherwise; a refused radio leaves no backup.
TEST(CliFleet, OnePortWritesAreLoggedWithTheHashRule) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    const fs::path backups = cli.dir / "Data" / "Backups";
    {
        SimProcess radio({});
        EXPECT_EQ(
            cli.run("write", {"--port", radio.device(), "--verify", cli.path("new.dat")}).exitCode,
            0);
        SimProcess otherBand({"--band", "2"});
        EXPECT_EQ(cli.run("write", {"--port", otherBand.device(), "--verify", cli.path("new.dat")})
                      .exitCode,
                  1);
    }
    const std::vector<std::string> lines = jobLines(backups / JobLogName);
    ASSERT_EQ(lines.size(), 2u);
    const auto written = fields(lines[0]);
    const auto refused = fields(lines[1]);
    ASSERT_EQ(written.size(), jobLogColumns().size());
    ASSERT_EQ(refused.size(), jobLogColumns().size());
    EXPECT_EQ(written[4], "written");
    EXPECT_EQ(written[5], "matched");
    EXPECT_EQ(written[7], sha256Of(cli.path("new.dat")));
    EXPECT_EQ(written[8], "new.dat");
    EXPECT_EQ(written[9], "");
    EXPECT_EQ(refused[4], "band refused");
    EXPECT_EQ(refused[5], "not done") << "asked for, but the write ended before it";
    EXPECT_EQ(refused[2], "A5");
    EXPECT_EQ(writeBackups(backups), 1);
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

}  // namespace
}  // namespace rq810

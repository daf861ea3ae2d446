// Per-radio IDs against rq810-sim instances: never one ID for two radios, whatever the order in
// which ports finish, a restart, a failure, a second copy, a kill or a full disk; every result
// names its radio's ID.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#endif

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "cli/cli_support.h"
#include "comm/job_log.h"
#include "image/memory_image.h"
#ifndef _WIN32
#include "support/sim_process.h"
#endif
#include "workspace/id_record.h"
#include "workspace/radio_ids.h"

namespace rq810 {
namespace {

#ifndef _WIN32
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::SimProcess;

// The DTMF ID a simulated radio's memory holds ("" for none).
std::string dtmfIdOf(const std::string& savedImage) {
    const std::string bytes = test::readFile(savedImage);
    if (bytes.size() != ImageSize) {
        return "?";
    }
    MemoryImage image;
    image.copyIn(0, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    return radioIdIn(image).dtmf;
}

bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit = 40s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

struct IdRun {
    test::Cli cli;
    fs::path backups = cli.dir / "Data" / "Backups";
    IdRun() { EXPECT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0); }
    std::vector<IdRecordLine> record() const {
        std::vector<IdRecordLine> lines;
        EXPECT_FALSE(readIdRecord(backups / IdRecordName, lines));
        return lines;
    }
    std::size_t jobLines() const {
        const fs::path log = backups / JobLogName;
        return fs::exists(log) ? test::lines(test::readFile(log)).size() - 1 : 0;
    }
    // One radio written by a repeat run on dev, which is then stopped.
    test::ProgramResult writeOne(const std::string& dev, std::vector<std::string> ids) const {
        std::vector<std::string> args = {"write",  "--settings", cli.settings,
                                         "--port", dev,          "--repeat"};
        args.insert(args.end(), ids.begin(), ids.end());
        args.push_back(cli.path("new.dat"));
        const std::size_t before = jobLines();
        test::RunningProgram write("rq810-cli", args);
        const bool done = waitFor([&] { return jobLines() > before; });
        ::kill(write.pid(), SIGTERM);
        test::ProgramResult r = write.wait();
        EXPECT_TRUE(done) << r.err;
        return r;
    }
    // The last state of each ID of the record.
    std::map<std::string, IdState> states() const {
        std::map<std::string, IdState> last;
        for (const IdRecordLine& line : record()) {
            if (!line.id.empty()) {
                last[line.id] = line.state;
            }
        }
        return last;
    }
};

// "DEV: written, verified, DTMF ID 0102 (1.2 s)": the ID each device's line names.
std::map<std::string, std::string> idsByLine(const std::string& out) {
    std::map<std::string, std::string> ids;
    for (const std::string& line : test::lines(out)) {
        const std::size_t at = line.find("DTMF ID ");
        if (at != std::string::npos) {
            ids[line.substr(0, line.find(": "))] = line.substr(at + 8, 4);
        }
    }
    return ids;
}
#endif

// Ports finish in any order: here the radio that took the first ID is the slowest, so the log's
// last line is not the highest ID. The restart continues after the highest, and a radio that
// already holds an ID of the sequence keeps it.
TEST(CliIds, ParallelPortsNameTheirIdsAndARestartContinuesAfterTheHighest) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    IdRun run;
    const std::vector<std::string> links = {run.cli.path("s"), run.cli.path("a"),
                                            run.cli.path("b")};
    test::RunningProgram write(
        "rq810-cli",
        {"write", "--settings", run.cli.settings, "--port", links[0], "--port", links[1], "--port",
         links[2], "--repeat", "--verify", "--dtmf-id", "0101", run.cli.path("new.dat")});
    // At 9600 baud the first radio's write takes about 11 s; the others answer at once and are
    // connected only once the first has its ID.
    SimProcess slow({"--link", links[0], "--save", run.cli.path("s.dat"), "--pace"});
    ASSERT_TRUE(waitFor([&run] {
        return fs::exists(run.backups / IdRecordName) && run.states().contains("dtmf=0101");
    }));
    SimProcess a({"--link", links[1], "--save", run.cli.path("a.dat")});
    SimProcess b({"--link", links[2], "--save", run.cli.path("b.dat")});
    ASSERT_TRUE(waitFor([&run] { return run.jobLines() >= 3; }));
    ::kill(write.pid(), SIGTERM);
    const test::ProgramResult r = write.wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    slow.stop();
    a.stop();
    b.stop();
    const std::map<std::string, std::string> named = idsByLine(r.out);
    ASSERT_EQ(named.size(), 3u) << r.out;
    ASSERT_TRUE(named.contains(links[0]) && named.contains(links[1]) && named.contains(links[2]))
        << r.out;
    EXPECT_EQ(named.at(links[0]), "0101");
    EXPECT_EQ(dtmfIdOf(run.cli.path("s.dat")), "0101");
    EXPECT_EQ(named.at(links[1]), dtmfIdOf(run.cli.path("a.dat")));
    EXPECT_EQ(named.at(links[2]), dtmfIdOf(run.cli.path("b.dat")));
    EXPECT_EQ(std::set<std::string>({named.at(links[1]), named.at(links[2])}),
              (std::set<std::string>{"0102", "0103"}));
    const std::vector<std::string> log = test::lines(test::readFile(run.backups / JobLogName));
    ASSERT_EQ(log.size(), 4u);
    EXPECT_NE(log.back().find("dtmf=0101"), std::string::npos) << log.back();

    SimProcess fresh({"--save", run.cli.path("fresh.dat")});
    SimProcess again({"--image", run.cli.path("a.dat"), "--save", run.cli.path("a2.dat")});
    const auto restart = run.cli.run("write", {"--port", fresh.device(), "--port", again.device(),
                                               "--dtmf-id", "0101", run.cli.path("new.dat")});
    ASSERT_EQ(restart.exitCode, 0) << restart.err;
    fresh.stop();
    again.stop();
    EXPECT_NE(restart.err.find("continuing sequence new after dtmf=0103"), std::string::npos)
        << restart.err;
    EXPECT_EQ(dtmfIdOf(run.cli.path("fresh.dat")), "0104");
    EXPECT_EQ(dtmfIdOf(run.cli.path("a2.dat")), named.at(links[1]));
    EXPECT_NE(
        restart.out.find(again.device() + ": written, kept its DTMF ID " + named.at(links[1])),
        std::string::npos)
        << restart.out;

    SimProcess renamed({"--image", run.cli.path("a2.dat"), "--save", run.cli.path("a3.dat")});
    const auto newId = run.writeOne(renamed.device(), {"--dtmf-id", "0101", "--new-id"});
    renamed.stop();
    EXPECT_EQ(dtmfIdOf(run.cli.path("a3.dat")), "0105") << newId.out;
#endif
}

// A radio refused before any block keeps no ID: it goes back, or stays unused when a higher one
// was given meanwhile, and the next radio never gets the written radio's ID.
TEST(CliIds, AnIdNoBlockCarriedIsNeverGivenToASecondRadio) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    IdRun run;
    SimProcess good({"--save", run.cli.path("good.dat")});
    SimProcess otherBand({"--band", "2"});
    const auto r = run.cli.run("write", {"--port", good.device(), "--port", otherBand.device(),
                                         "--dtmf-id", "0001", run.cli.path("new.dat")});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    good.stop();
    const std::string goodId = dtmfIdOf(run.cli.path("good.dat"));
    ASSERT_TRUE(goodId == "0001" || goodId == "0002") << goodId;
    const std::string otherId = goodId == "0001" ? "dtmf=0002" : "dtmf=0001";
    const IdState refused = run.states().at(otherId);
    EXPECT_TRUE(refused == IdState::Returned || refused == IdState::Unused);
    EXPECT_EQ(r.err.find("stays unused") != std::string::npos, refused == IdState::Unused) << r.err;

    SimProcess next({"--save", run.cli.path("next.dat")});
    const auto more = run.writeOne(next.device(), {"--dtmf-id", "0001"});
    next.stop();
    EXPECT_EQ(dtmfIdOf(run.cli.path("next.dat")), refused == IdState::Returned ? "0002" : "0003")
        << more.err;
#endif
}

// Two copies of the program writing from one Data folder at once: each radio its own ID.
TEST(CliIds, TwoCopiesOnOneDataFolderNeverGiveTheSameId) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    IdRun run;
    SimProcess a({"--save", run.cli.path("a.dat")});
    SimProcess b({"--save", run.cli.path("b.dat")});
    const auto args = [&run](const std::string& dev) {
        return std::vector<std::string>{"write",     "--settings", run.cli.settings,
                                        "--port",    dev,          "--repeat",
                                        "--dtmf-id", "0001",       run.cli.path("new.dat")};
    };
    test::RunningProgram first("rq810-cli", args(a.device()));
    test::RunningProgram second("rq810-cli", args(b.device()));
    ASSERT_TRUE(waitFor([&run] { return run.jobLines() >= 2; }));
    ::kill(first.pid(), SIGTERM);
    ::kill(second.pid(), SIGTERM);
    EXPECT_EQ(first.wait().exitCode, 0);
    EXPECT_EQ(second.wait().exitCode, 0);
    a.stop();
    b.stop();
    EXPECT_EQ(
        std::set<std::string>({dtmfIdOf(run.cli.path("a.dat")), dtmfIdOf(run.cli.path("b.dat"))}),
        (std::set<std::string>{"0001", "0002"}));
#endif
}

// A run killed while a radio was being written: that radio's ID stays given, and the restart
// gives the next radio the next one.
TEST(CliIds, ARunKilledMidWriteNeverGivesThatIdAgain) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    IdRun run;
    {
        SimProcess stalled({"--stall-at-byte", "3000", "--stall-ms", "20000"});
        test::RunningProgram killed(
            "rq810-cli", {"write", "--settings", run.cli.settings, "--port", stalled.device(),
                          "--repeat", "--dtmf-id", "0001", run.cli.path("new.dat")});
        ASSERT_TRUE(waitFor([&run] {
            return fs::exists(run.backups / IdRecordName) && run.states().contains("dtmf=0001");
        }));
        std::this_thread::sleep_for(500ms);
        ::kill(killed.pid(), SIGKILL);
        killed.wait();
    }
    EXPECT_EQ(run.states().at("dtmf=0001"), IdState::Taken);
    SimProcess next({"--save", run.cli.path("next.dat")});
    const auto r = run.writeOne(next.device(), {"--dtmf-id", "0001"});
    next.stop();
    EXPECT_NE(r.err.find("continuing sequence new after dtmf=0001"), std::string::npos) << r.err;
    EXPECT_EQ(dtmfIdOf(run.cli.path("next.dat")), "0002");
#endif
}

// The disk fills up just as the ID is to be recorded: the radio is not written, the record is
// as it was, and once there is room the radio gets the ID nobody got.
TEST(CliIds, AFullDiskWhileTheIdIsRecordedWritesNoRadioAndLeavesTheRecordWhole) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    IdRun run;
    std::string record =
        idRecordHeader() + "new,,begun,,2026-12-12 08:00:00,start dtmf=0001 step 1\n";
    while (record.size() < 4000) {
        record += "other,dtmf=0001,written,/dev/x,2026-12-12 08:00:00,\n";
    }
    fs::create_directories(run.backups);
    test::writeFile(run.backups / IdRecordName, record);
    SimProcess radio({"--save", run.cli.path("radio.dat")});
    test::RunningProgram full("rq810-cli",
                              {"write", "--settings", run.cli.settings, "--port", radio.device(),
                               "--repeat", "--dtmf-id", "0001", run.cli.path("new.dat")},
                              record.size() + 16);
    const test::ProgramResult r = full.wait();
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("the ID record could not be written, so the radio was not written: "),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_TRUE(test::readFile(run.backups / IdRecordName) == record);
    radio.stop();
    EXPECT_EQ(dtmfIdOf(run.cli.path("radio.dat")), "");

    SimProcess again({"--save", run.cli.path("again.dat")});
    run.writeOne(again.device(), {"--dtmf-id", "0001"});
    again.stop();
    EXPECT_EQ(dtmfIdOf(run.cli.path("again.dat")), "0001");
#endif
}

// Upgrading: a sequence not yet in the record starts from what the job log shows given for its
// data file, whatever the order of the lines, and says so.
TEST(CliIds, ANewSequenceStartsFromTheJobLogOfItsDataFile) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    IdRun run;
    fs::create_directories(run.backups);
    const std::string tail = ",/dev/x,5A,V1.6,written,matched,11.0," + std::string(64, 'a') + ",";
    test::writeFile(run.backups / JobLogName,
                    "\xEF\xBB\xBF" + jobLogHeader() + "2026-12-01 10:00:00" + tail +
                        "new.dat,dtmf=0001\r\n2026-12-01 10:00:01" + tail +
                        "new.dat,dtmf=0003\r\n2026-12-01 10:00:02" + tail +
                        "new.dat,dtmf=0002\r\n2026-12-01 10:00:03" + tail +
                        "other.dat,dtmf=0009\r\n");
    SimProcess radio({"--save", run.cli.path("radio.dat")});
    const auto r = run.writeOne(radio.device(), {"--dtmf-id", "0001"});
    radio.stop();
    EXPECT_NE(r.err.find("sequence new begun from the job log: 3 of its IDs were given, the "
                         "highest dtmf=0003"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(dtmfIdOf(run.cli.path("radio.dat")), "0004");
#endif
}

TEST(CliIds, IdsThatCannotServeAreRefusedBeforeTheFirstRadio) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    IdRun run;
    fs::create_directories(run.backups);
    test::writeFile(run.backups / IdRecordName,
                    idRecordHeader() + "new,,begun,,2026-12-12 08:00:00,start dtmf=0101 step 1\n" +
                        "list,,begun,,2026-12-12 08:00:00,list\n" +
                        "list,dtmf=0007,written,/dev/x,2026-12-12 08:00:00,\n");
    test::writeFile(run.cli.path("twice.txt"), "0005\n0006\n0005\n");
    test::writeFile(run.cli.path("given.txt"), "0001\n0007\n");
    test::writeFile(run.cli.path("empty.txt"), "\n\n");
    SimProcess a({});
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--dtmf-id", "0201"},
         1,
         "sequence new was begun with start dtmf=0101 step 1, not start dtmf=0201 step 1"},
        {{"--dtmf-id", "0101", "--id-step", "2"}, 1, "not start dtmf=0101 step 2"},
        {{"--ids", run.cli.path("twice.txt")}, 2, "lines 1 and 3 both hold dtmf=0005"},
        {{"--ids", run.cli.path("given.txt"), "--sequence", "list"}, 1, "sequence list is used up"},
        {{"--ids", run.cli.path("empty.txt")}, 2, "holds no ID"},
        {{"--dtmf-id", "1", "--id-step", "1000000"}, 2, "--id-step takes a whole number"},
        {{"--dtmf-id", "1", "--sequence", "=1+1"}, 2, "--sequence takes 1 to 64"},
    };
    const std::string before = test::readFile(run.backups / IdRecordName);
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--port", a.device(), "--repeat"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(run.cli.path("new.dat"));
        const auto r = run.cli.run("write", args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(test::readFile(run.backups / IdRecordName), before);
    EXPECT_FALSE(fs::exists(run.backups / JobLogName));
#endif
}

// One radio of a fleet replaced: written with exactly the ID chosen, which the record notes, and
// an audit names the file and the IDs the radio holds.
TEST(CliIds, OneRadioTakesTheIdChosenAndAnAuditNamesIt) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    IdRun run;
    SimProcess first({"--save", run.cli.path("first.dat")});
    const auto r = run.cli.run("write", {"--port", first.device(), "--verify", "--dtmf-id", "0601",
                                         "--msk-id", "0a01", run.cli.path("new.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(
        r.out.starts_with(first.device() + ": written, verified, DTMF ID 0601, MSK ID 0A01 ("))
        << r.out;
    EXPECT_EQ(run.states().at("dtmf=0601 msk=0A01"), IdState::Written);

    SimProcess second({"--save", run.cli.path("second.dat")});
    const auto again = run.cli.run("write", {"--port", second.device(), "--dtmf-id", "0601",
                                             "--msk-id", "0A01", run.cli.path("new.dat")});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.err.find("dtmf=0601 msk=0A01 was given before in sequence new (written, " +
                             first.device()),
              std::string::npos)
        << again.err;
    second.stop();
    EXPECT_EQ(dtmfIdOf(run.cli.path("second.dat")), "0601");

    const auto audit = run.cli.run("audit", {"--port", first.device(), "--ignore-date",
                                             "--ignore-ids", run.cli.path("new.dat")});
    EXPECT_EQ(audit.exitCode, 0) << audit.err;
    const std::string log = test::readFile(run.backups / JobLogName);
    EXPECT_NE(log.find(",audited: same,"), std::string::npos) << log;
    EXPECT_NE(log.find(",new.dat,dtmf=0601 msk=0A01,"), std::string::npos) << log;
    const auto listed = run.cli.run("ids", {"new"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_TRUE(listed.out.starts_with("dtmf=0601 msk=0A01  written  " + second.device()))
        << listed.out;
#endif
}

}  // namespace
}  // namespace rq810

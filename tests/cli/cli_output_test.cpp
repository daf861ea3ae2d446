// What the command line writes: the same in every locale, and checked, so output that cannot be
// written is an exit status and never a silently cut file or a radio left in programming mode.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include "cli/cli_support.h"
#include "comm/band.h"
#include "comm/job_log.h"
#include "support/locale_guard.h"
#ifndef _WIN32
#include "support/sim_process.h"
#endif

namespace rq810 {
namespace {

namespace fs = std::filesystem;

// Two channels imported from a CSV file into a new data file named name.
void importChannels(const test::Cli& cli, const std::string& name) {
    ASSERT_EQ(cli.run("new", {"-o", cli.path("new.dat")}).exitCode, 0);
    // No step holds 146.5213 MHz: the import cuts it to 12.5 kHz, the round trip must not move it.
    test::writeFile(cli.path("channels.csv"),
                    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                    "DtcsPolarity,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL\n"
                    "1,RPT,146.521300,+,0.600000,Tone,88.5,88.5,023,NN,FM,12.50,,,,,\n"
                    "2,S,145.000000,,0.000000,,88.5,88.5,023,NN,NFM,6.25,,,,,\n");
    ASSERT_EQ(cli.run("import-channels",
                      {cli.path("new.dat"), cli.path("channels.csv"), "-o", cli.path(name)})
                  .exitCode,
              0);
}

#ifndef _WIN32
using namespace std::chrono_literals;
using test::SimProcess;

// The write end of a pipe whose reader has gone.
int closedPipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return -1;
    }
    ::close(fds[0]);
    return fds[1];
}

int devFull() {
    return ::open("/dev/full", O_WRONLY | O_CLOEXEC);
}

// Runs rq810-cli with args; out and err, when not -1, are the descriptors its standard output
// and error go to (closed here afterwards), else files in dir read back into the result.
test::ProgramResult runWith(const fs::path& dir, const std::vector<std::string>& args, int out,
                            int err = -1) {
    const fs::path outFile = dir / "stdout.txt";
    const fs::path errFile = dir / "stderr.txt";
    const int outFd =
        out >= 0 ? out : ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int errFd =
        err >= 0 ? err : ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid = test::spawnProgram("rq810-cli", args, outFd, errFd);
    ::close(outFd);
    ::close(errFd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    test::ProgramResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = out >= 0 ? std::string() : test::readFile(outFile);
    r.err = err >= 0 ? std::string() : test::readFile(errFile);
    return r;
}

// A verb's arguments with the test's settings file.
std::vector<std::string> verb(const test::Cli& cli, const std::string& name,
                              std::vector<std::string> args) {
    args.insert(args.begin(), {name, "--settings", cli.settings});
    return args;
}

bool waitForFile(const fs::path& path) {
    for (int i = 0; i < 50 && !fs::exists(path); ++i) {
        std::this_thread::sleep_for(100ms);
    }
    return fs::exists(path);
}
#endif

TEST(CliLocale, ExportsImportsAndPrintsAreTheSameUnderDecimalCommaLocales) {
    test::Cli cli;
    importChannels(cli, "ch.dat");
    const auto inC = cli.run("channels", {"--format", "chirp", cli.path("ch.dat")});
    ASSERT_EQ(inC.exitCode, 0) << inC.err;
    ASSERT_NE(inC.out.find(",FM,12.50,"), std::string::npos) << inC.out;
    const std::vector<std::string> printArgs = {"--what", "info,channels,settings,dtmf,2tone,msk",
                                                "--all", cli.path("ch.dat"), "-o"};
#ifdef _WIN32
    // The pages are read back with poppler's pdftotext, a program of the Linux side.
    const bool readsPages = false;
#else
    const bool readsPages = true;
#endif
    auto print = [&](const std::string& pdf) {
        std::vector<std::string> args = printArgs;
        args.push_back(cli.path(pdf));
        EXPECT_EQ(cli.run("print", args).exitCode, 0) << pdf;
        return readsPages ? test::pdfText(cli.path(pdf)) : std::string();
    };
    const std::string printedInC = print("c.pdf");
    if (readsPages) {
        ASSERT_NE(printedInC.find("146.51250"), std::string::npos) << printedInC;
    }

    for (const std::string& name : test::CommaLocales) {
        test::ScopedLocale locale(name);
        ASSERT_TRUE(locale.writesDecimalComma()) << name << " is missing: install locales-all";
        const auto exported = cli.run("channels", {"--format", "chirp", cli.path("ch.dat")});
        EXPECT_EQ(exported.out, inC.out) << name;
        test::writeFile(cli.path("chirp.csv"), exported.out);
        const auto imported =
            cli.run("import-channels",
                    {cli.path("new.dat"), cli.path("chirp.csv"), "-o", cli.path("r.dat")});
        EXPECT_EQ(imported.exitCode, 0) << name << ": " << imported.err;
        EXPECT_EQ(imported.err,
                  "2 rows imported (0 replaced occupied positions), 0 skipped, 0 warnings\n")
            << name;
        EXPECT_TRUE(test::readFile(cli.path("r.dat")) == test::readFile(cli.path("ch.dat")))
            << name;

        const std::string printed = print("locale.pdf");
        if (readsPages) {
            EXPECT_EQ(printed, printedInC) << name;
        } else {
            EXPECT_EQ(test::readFile(cli.path("locale.pdf")).rfind("%PDF-", 0), 0u) << name;
        }
    }
    if (!readsPages) {
        GTEST_SKIP() << "the PDFs are made, but pdftotext, which reads their pages, is a Linux "
                        "program";
    }
}

// The unattended write on two ports, which keeps the job log.
TEST(CliLocale, TransfersAndTheJobLogAreTheSameUnderDecimalCommaLocales) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    test::Cli cli;
    importChannels(cli, "ch.dat");
    const std::regex seconds("[0-9]+\\.[0-9]");
    for (const std::string& name : test::CommaLocales) {
        test::ScopedLocale locale(name);
        ASSERT_TRUE(locale.writesDecimalComma()) << name << " is missing: install locales-all";
        const fs::path log = cli.dir / "Data" / "Backups" / JobLogName;
        fs::remove(log);
        SimProcess a({});
        SimProcess b({});
        const auto written =
            cli.run("write", {"--port", a.device(), "--port", b.device(), cli.path("ch.dat")});
        EXPECT_EQ(written.exitCode, 0) << name << ": " << written.err;
        const std::vector<std::string> out = test::lines(written.out);
        EXPECT_EQ(out.size(), 2u) << written.out;
        for (const std::string& line : out) {
            std::smatch m;
            EXPECT_TRUE(std::regex_search(line, m, std::regex(": written \\(([^ ]+) s\\)$")) &&
                        std::regex_match(m[1].str(), seconds))
                << name << ": " << line;
        }
        const std::vector<std::string> logged = test::lines(test::readFile(log));
        ASSERT_EQ(logged.size(), 3u) << name;
        for (std::size_t i = 1; i < logged.size(); ++i) {
            std::vector<std::string> fields;
            std::istringstream in(logged[i]);
            for (std::string f; std::getline(in, f, ',');) {
                fields.push_back(f);
            }
            // Every column, radio_id empty without IDs, and retries.
            ASSERT_EQ(fields.size(), jobLogColumns().size()) << name << ": " << logged[i];
            EXPECT_TRUE(std::regex_match(fields[6], seconds)) << name << ": " << logged[i];
        }
    }
#endif
}

TEST(CliOutput, AFailedWriteToStandardOutputIsAFailureWithItsCause) {
#ifdef _WIN32
    GTEST_SKIP() << "/dev/full, the device that is always full, is a POSIX one";
#else
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"-o", cli.path("a.dat")}).exitCode, 0);
    ASSERT_EQ(cli.run("new", {"--band", "1", "-o", cli.path("b.dat")}).exitCode, 0);
    const std::string full = ": cannot write to standard output: No space left on device\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"info", verb(cli, "info", {cli.path("a.dat")}), 1, "rq810-cli info" + full},
        {"channels", verb(cli, "channels", {"--all", cli.path("a.dat")}), 1,
         "rq810-cli channels" + full},
        {"image to stdout", verb(cli, "new", {"-o", "-"}), 1, "rq810-cli new" + full},
        {"files that differ",
         {"diff", cli.path("a.dat"), cli.path("b.dat")},
         2,
         "rq810-cli diff" + full},
        {"equal files", {"diff", cli.path("a.dat"), cli.path("a.dat")}, 0, ""},
        {"help", {"--help"}, 1, "rq810-cli" + full},
    };
    for (const Case& c : cases) {
        const auto r = runWith(cli.dir.path(), c.args, devFull());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
    }
    // With somewhere to write, the same commands succeed.
    EXPECT_EQ(cli.run("channels", {"--all", cli.path("a.dat")}).exitCode, 0);
    EXPECT_EQ(runWith(cli.dir.path(), {"diff", cli.path("a.dat"), cli.path("b.dat")}, -1).exitCode,
              1);
#endif
}

// A reader that goes away during a transfer never stops it: the radio gets its end command, the
// image read is saved, and the exit status reports the lost output.
TEST(CliOutput, AClosedPipeDuringATransferEndsItNormallyAndFailsAfterwards) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    test::Cli cli;
    MemoryImage radio;
    for (std::size_t a = 0; a < ImageSize; ++a) {
        radio.set(a, static_cast<uint8_t>(a * 13 + 1));
    }
    radio.set(addr::BandMarker, bandByte(0));
    test::writeFile(cli.path("radio.dat"), test::imageText(radio));
    const std::string broken = ": cannot write to standard output: Broken pipe\n";
    {
        SimProcess sim({"--image", cli.path("radio.dat")});
        const auto r = runWith(
            cli.dir.path(),
            verb(cli, "read", {"--port", sim.device(), "-o", cli.path("out.dat"), "--trace"}),
            closedPipe());
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.err, "rq810-cli read" + broken);
        EXPECT_TRUE(test::readFile(cli.path("out.dat")) == test::imageText(radio));
    }
    {
        // The simulator saves its memory the moment a write session ends with the end command.
        SimProcess sim({"--image", cli.path("radio.dat"), "--save", cli.path("saved.dat")});
        const auto r =
            runWith(cli.dir.path(),
                    verb(cli, "write", {"--port", sim.device(), cli.path("radio.dat"), "--trace"}),
                    closedPipe());
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.err, "rq810-cli write" + broken);
        EXPECT_TRUE(waitForFile(cli.path("saved.dat")));
    }
    {
        // Standard error lost: a backup that cannot be kept is the one warning written there.
        fs::remove_all(cli.dir / "Data");
        test::writeFile(cli.dir / "Data", "a file where the backup folder would go");
        SimProcess sim({"--image", cli.path("radio.dat")});
        const auto r = runWith(
            cli.dir.path(), verb(cli, "read", {"--port", sim.device(), "-o", cli.path("err.dat")}),
            -1, closedPipe());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(test::readFile(cli.path("err.dat")) == test::imageText(radio));
        const auto kept = cli.run("read", {"--port", sim.device(), "-o", cli.path("err2.dat")});
        EXPECT_EQ(kept.exitCode, 0) << "a warning alone fails nothing: " << kept.err;
        EXPECT_NE(kept.err.find("rq810-cli read: warning: the backup copy could not be kept: " +
                                (cli.dir / "Data" / "Backups").string() + ": Not a directory\n"),
                  std::string::npos)
            << kept.err;
    }
#endif
}

}  // namespace
}  // namespace rq810

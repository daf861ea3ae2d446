// SIGINT, SIGTERM and SIGHUP during a read or write against paced simulators: a radio receiving
// blocks is finished, one not yet sent a block is left unwritten, a read stops at a block, a
// second signal cuts a write short, and every radio's last command is the end command.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_support.h"
#include "comm/band.h"
#include "image/memory_image.h"
#ifndef _WIN32
#include "support/sim_process.h"
#endif

namespace rq810 {
namespace {

#ifndef _WIN32
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::SimProcess;

const std::string FinishingText =
    "finishing the radio being written; Ctrl+C again stops at once and leaves it holding a mix";

std::vector<std::string> commandsOf(const fs::path& log) {
    return test::lines(test::readFile(log));
}

// Commands of that name; a block command's line goes on with its address.
std::size_t countOf(const std::vector<std::string>& commands, const std::string& name) {
    return static_cast<std::size_t>(std::count_if(
        commands.begin(), commands.end(),
        [&name](const std::string& line) { return line.substr(0, line.find(' ')) == name; }));
}

// Until the radio has carried out `count` block commands of that name.
bool waitForBlocks(const fs::path& log, const std::string& name, std::size_t count) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
        if (countOf(commandsOf(log), name) >= count) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// The first signal is acknowledged at once: on standard error only the ports' progress lines of
// a fleet run, and the retries a loaded machine makes a one-port run say, may come before it.
bool acknowledgedAtOnce(const std::string& err, const std::vector<std::string>& devices) {
    for (const std::string& line : test::lines(err)) {
        if (line == FinishingText) {
            return true;
        }
        if (!line.starts_with("retrying ") &&
            std::none_of(devices.begin(), devices.end(), [&line](const std::string& device) {
                return line.starts_with(device + ": ");
            })) {
            return false;
        }
    }
    return false;
}

// A paced radio that logs its commands.
struct Radio {
    Radio(const test::Cli& cli, const std::string& name)
        : log(cli.path(name + ".log")), sim({"--pace", "--log-commands", log.string()}) {}
    fs::path log;
    SimProcess sim;
};

enum class Mode { Write, Read, SeveralPorts, Repeat };
#endif

TEST(CliStop, TheFirstSignalFinishesAWriteStopsAReadAndEndsEveryRadio) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    const std::vector<std::string> range = {"--start", "0", "--end", "7FF"};
    struct Case {
        int signal;
        Mode mode;
    };
    const Case cases[] = {
        {SIGINT, Mode::Write},        {SIGTERM, Mode::Write},        {SIGHUP, Mode::Write},
        {SIGINT, Mode::Read},         {SIGTERM, Mode::Read},         {SIGHUP, Mode::Read},
        {SIGINT, Mode::SeveralPorts}, {SIGTERM, Mode::SeveralPorts}, {SIGHUP, Mode::SeveralPorts},
        {SIGHUP, Mode::Repeat},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("signal " + std::to_string(c.signal) + ", mode " +
                     std::to_string(static_cast<int>(c.mode)));
        ++n;
        std::vector<std::unique_ptr<Radio>> radios;
        radios.push_back(std::make_unique<Radio>(cli, "a" + std::to_string(n)));
        if (c.mode == Mode::SeveralPorts) {
            radios.push_back(std::make_unique<Radio>(cli, "b" + std::to_string(n)));
        }
        const std::string out = cli.path("read" + std::to_string(n) + ".dat");
        std::vector<std::string> args = {c.mode == Mode::Read ? "read" : "write", "--settings",
                                         cli.settings};
        for (const auto& r : radios) {
            args.insert(args.end(), {"--port", r->sim.device()});
        }
        args.insert(args.end(), range.begin(), range.end());
        if (c.mode == Mode::Read) {
            args.insert(args.end(), {"-o", out});
        } else {
            args.insert(args.end(), {"--verify", cli.path("new.dat")});
        }
        if (c.mode == Mode::Repeat) {
            args.push_back("--repeat");
        }
        test::RunningProgram run("rq810-cli", args);
        const std::string block = c.mode == Mode::Read ? "read" : "write";
        for (const auto& r : radios) {
            ASSERT_TRUE(waitForBlocks(r->log, block, 3));
        }
        ::kill(run.pid(), c.signal);
        const test::ProgramResult result = run.wait();
        if (c.mode == Mode::Read) {
            EXPECT_EQ(result.exitCode, 1) << result.err;
            EXPECT_NE(result.err.find("stopping the read at the next block; no file is written"),
                      std::string::npos)
                << result.err;
            EXPECT_NE(result.err.find("the read was stopped at a block boundary"),
                      std::string::npos)
                << result.err;
            EXPECT_FALSE(fs::exists(out));
        } else {
            EXPECT_EQ(result.exitCode, 0) << result.err;
            std::vector<std::string> devices;
            for (const auto& r : radios) {
                devices.push_back(r->sim.device());
            }
            EXPECT_TRUE(acknowledgedAtOnce(result.err, devices)) << result.err;
        }
        for (const auto& r : radios) {
            r->sim.stop();
            const std::vector<std::string> commands = commandsOf(r->log);
            ASSERT_FALSE(commands.empty());
            EXPECT_EQ(commands.back(), "end");
            if (c.mode != Mode::Read) {
                // The whole range written (32 blocks of 64 bytes), then read back; a loaded
                // machine's late reply repeats blocks, and the verify above says each arrived.
                EXPECT_GE(countOf(commands, "write"), 32u);
                EXPECT_GE(countOf(commands, "read"), 32u);
            }
            if (c.mode == Mode::SeveralPorts || c.mode == Mode::Repeat) {
                EXPECT_NE(result.out.find(r->sim.device() + ": written, verified"),
                          std::string::npos)
                    << result.out;
            }
        }
    }
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

// A second signal stops the write at a block and tells the radio to end before the exit, alone
// on its port and in a repeat run.
TEST(CliStop, ASecondSignalCutsAWriteShortAfterTheEndCommand) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    struct Case {
        int first;
        int second;
        bool repeat;
        int exitCode;
    };
    const Case cases[] = {{SIGINT, SIGINT, false, 130}, {SIGHUP, SIGTERM, true, 143}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat ? "repeat" : "one port");
        Radio radio(cli, "radio" + std::to_string(++n));
        std::vector<std::string> args = {"write",  "--settings",       cli.settings,
                                         "--port", radio.sim.device(), cli.path("new.dat")};
        if (c.repeat) {
            args.push_back("--repeat");
        }
        test::RunningProgram run("rq810-cli", args);
        ASSERT_TRUE(waitForBlocks(radio.log, "write", 3));
        ::kill(run.pid(), c.first);
        ASSERT_TRUE(waitForBlocks(radio.log, "write", 6));
        ::kill(run.pid(), c.second);
        const test::ProgramResult r = run.wait();
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_TRUE(acknowledgedAtOnce(r.err, {radio.sim.device()})) << r.err;
        const std::string& report = c.repeat ? r.out : r.err;
        EXPECT_NE(
            report.find("the write was stopped at a block boundary and the end command sent."),
            std::string::npos)
            << report;
        EXPECT_NE(report.find("mix of old and new data"), std::string::npos) << report;
        radio.sim.stop();
        const std::vector<std::string> commands = commandsOf(radio.log);
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.back(), "end");
        EXPECT_LT(countOf(commands, "write"), 128u);
    }
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

#ifndef _WIN32
// A radio whose answers stall once, just after it has acknowledged the first wake-up: the
// exchanges that follow (the version read of a fleet run, the handshake of a write) fail and are
// retried until the stall ends, so no block can reach it for well over a second.
struct StalledRadio {
    StalledRadio(const test::Cli& cli, const std::string& name, const std::string& image)
        : log(cli.path(name + ".log")),
          saved(cli.path(name + "-memory.dat")),
          sim({"--image", image, "--save", saved.string(), "--log-commands", log.string(),
               "--stall-at-byte", "8", "--stall-ms", "1500"}) {}
    fs::path log;
    fs::path saved;
    SimProcess sim;
};
#endif

TEST(CliStop, ASignalBeforeTheFirstBlockStopsTheWriteAndLeavesTheRadioAsItWas) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    // The radios hold other data of the same band, so a write would show.
    std::string own(ImageSize, '\x11');
    own[addr::BandMarker] = static_cast<char>(bandByte(0));
    test::writeFile(cli.path("own.dat"), own);
    struct Case {
        int signal;
        int ports;  // 1: a one-port write, stopped in its wake-up or handshake; 2: a fleet run,
                    // stopped in the radios' version read
    };
    const Case cases[] = {{SIGINT, 1}, {SIGTERM, 2}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ports) + " port(s)");
        std::vector<std::unique_ptr<StalledRadio>> radios;
        std::vector<std::string> args = {"write", "--settings", cli.settings, "--verify"};
        for (int i = 0; i < c.ports; ++i) {
            radios.push_back(std::make_unique<StalledRadio>(cli, "radio" + std::to_string(++n),
                                                            cli.path("own.dat")));
            args.insert(args.end(), {"--port", radios.back()->sim.device()});
        }
        args.push_back(cli.path("new.dat"));
        test::RunningProgram run("rq810-cli", args);
        for (const auto& r : radios) {
            ASSERT_TRUE(waitForBlocks(r->log, "program", 1));
        }
        ::kill(run.pid(), c.signal);
        const test::ProgramResult result = run.wait();
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find("stopping before the first block is written; the radio keeps "
                                  "its own data"),
                  std::string::npos)
            << result.err;
        const std::string& report = c.ports == 1 ? result.err : result.out;
        for (const auto& r : radios) {
            r->sim.stop();
            // The version read of a fleet run, or the write itself.
            const std::string head =
                c.ports == 1 ? "rq810-cli write: the " : r->sim.device() + ": the ";
            const std::vector<std::string> lines = test::lines(report);
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&head](const std::string& line) {
                return line.starts_with(head) &&
                       line.find(
                           " was stopped before any block was written and the end command "
                           "sent; the radio keeps its own data.") != std::string::npos;
            })) << report;
            const std::vector<std::string> commands = commandsOf(r->log);
            ASSERT_FALSE(commands.empty());
            EXPECT_EQ(countOf(commands, "write"), 0u);
            EXPECT_EQ(commands.back(), "end");
            EXPECT_TRUE(test::readFile(r->saved) == own);
        }
    }
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

// A stopped audit has not read every radio: it exits as for a radio that could not be read and
// says why.
TEST(CliStop, AStoppedAuditExitsTwoAndSaysItWasStopped) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    Radio radio(cli, "audited");
    test::RunningProgram run("rq810-cli", {"audit", "--settings", cli.settings, "--port",
                                           radio.sim.device(), cli.path("new.dat")});
    ASSERT_TRUE(waitForBlocks(radio.log, "read", 3));
    ::kill(run.pid(), SIGINT);
    const test::ProgramResult r = run.wait();
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.out.find(radio.sim.device() + ": the read was stopped at a block boundary"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.err.find("rq810-cli audit: stopped: not every radio was read"), std::string::npos)
        << r.err;
    radio.sim.stop();
    EXPECT_EQ(commandsOf(radio.log).back(), "end");
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

}  // namespace
}  // namespace rq810

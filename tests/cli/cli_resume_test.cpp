// A reply lost once on the line, in a write, a read and a verify: the radio is woken and shaken
// hands with once more, the block whose reply was lost is sent again, and no other block is; the
// retry is said on stderr. A loaded machine may add retries of its own: every count is held to
// the retries the tool said, in the faulty run and in a clean one alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "comm/band.h"
#include "comm/com_date.h"
#include "comm/interpreter.h"
#include "comm/job_log.h"
#include "comm/transfer_sequence.h"
#include "image/memory_image.h"
#ifndef _WIN32
#include "support/sim_process.h"
#endif

namespace rq810 {
namespace {

#ifndef _WIN32
namespace fs = std::filesystem;

// Block 100 of 64 bytes, in the middle of both the read and the write range.
const std::string DroppedAt = "0x1900";

enum class Kind { Write, Read, Verify };

// What the radio carried out and what the tool said, of one run. The wake-up attempts before
// the first step are given 31 ms each, so a loaded machine may need more of them; a retry's
// wake-up is the PROGRAM that opens its handshake, counted in the tool's trace.
struct Traffic {
    int programs = 0;                   // handshakes begun, as the trace shows them sent
    int handshakes = 0;                 // the read handshake's identify, the write's band read
    std::map<std::string, int> blocks;  // block commands by address, read and write alike
    int retries = 0;
    std::map<std::string, int> blockRetries;  // by address
};

const std::regex RetryLine(
    R"(retrying (block (0x[0-9A-F]{4})|the handshake) \(retry \d+ of 11\): .+)");
// The write handshake's read of the band byte, as the radio's log names it.
std::string bandRead() {
    char line[32];
    std::snprintf(line, sizeof line, "read 0x%04X", static_cast<unsigned>(addr::BandMarker));
    return line;
}

Traffic trafficOf(const fs::path& commandLog, const test::ProgramResult& r) {
    Traffic t;
    for (const std::string& line : test::lines(r.out)) {
        t.programs += line == "Tx: 50 52 4F 47 " ? 1 : 0;
    }
    for (const std::string& line : test::lines(test::readFile(commandLog))) {
        const std::string name = line.substr(0, line.find(' '));
        if (line == "identify" || line == bandRead()) {
            ++t.handshakes;
        } else if (name == "read" || name == "write") {
            ++t.blocks[line.substr(name.size() + 1)];
        }
    }
    for (const std::string& line : test::lines(r.err)) {
        std::smatch m;
        if (std::regex_match(line, m, RetryLine)) {
            ++t.retries;
            if (m[2].matched) {
                ++t.blockRetries[m[2].str()];
            }
        }
    }
    return t;
}

// One transfer against its own radio, with or without the lost reply.
struct Transfer {
    Transfer(const test::Cli& cli, const std::string& name, Kind kind, bool dropReply)
        : log(cli.path(name + ".log")), saved(cli.path(name + "-memory.dat")) {
        std::vector<std::string> simArgs = {"--image",      cli.path("radio.dat"), "--save",
                                            saved.string(), "--log-commands",      log.string()};
        if (dropReply) {
            simArgs.insert(simArgs.end(), {"--drop-reply-at",
                                           (kind == Kind::Write ? "write:" : "read:") + DroppedAt});
        }
        sim = std::make_unique<test::SimProcess>(simArgs);
        std::vector<std::string> args = {kind == Kind::Read ? "read" : "write",
                                         "--settings",
                                         cli.settings,
                                         "--port",
                                         sim->device(),
                                         "--trace"};
        if (kind == Kind::Read) {
            args.insert(args.end(), {"-o", cli.path(name + ".dat")});
        } else {
            args.push_back(cli.path("new.dat"));
        }
        if (kind == Kind::Verify) {
            args.push_back("--verify");
        }
        program = std::make_unique<test::RunningProgram>("rq810-cli", args);
    }
    fs::path log;
    fs::path saved;
    std::unique_ptr<test::SimProcess> sim;
    std::unique_ptr<test::RunningProgram> program;
};
#endif

TEST(CliResume, ALostReplyCostsOneHandshakeAndThatBlockAgainAndIsSaid) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    std::string radio(ImageSize, '\0');
    for (std::size_t a = 0; a < ImageSize; ++a) {
        radio[a] = static_cast<char>(a * 7 + 3);
    }
    radio[addr::BandMarker] = static_cast<char>(bandByte(0));
    test::writeFile(cli.path("radio.dat"), radio);
    const std::string file = test::readFile(cli.path("new.dat"));

    const Kind kinds[] = {Kind::Write, Kind::Read, Kind::Verify};
    std::vector<std::unique_ptr<Transfer>> clean;
    std::vector<std::unique_ptr<Transfer>> faulty;
    for (const Kind kind : kinds) {
        const std::string name = std::to_string(static_cast<int>(kind));
        clean.push_back(std::make_unique<Transfer>(cli, "clean" + name, kind, false));
        faulty.push_back(std::make_unique<Transfer>(cli, "faulty" + name, kind, true));
    }
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        const Kind kind = kinds[i];
        SCOPED_TRACE(kind == Kind::Write ? "write" : kind == Kind::Read ? "read" : "verify");
        std::vector<Traffic> traffic;
        for (const auto* runs : {&clean, &faulty}) {
            Transfer& run = *(*runs)[i];
            const test::ProgramResult r = run.program->wait();
            run.sim->stop();
            ASSERT_EQ(r.exitCode, 0) << r.err;
            const std::string memory = test::readFile(run.saved);
            if (kind == Kind::Read) {
                const std::string name = run.log.stem().string();
                EXPECT_TRUE(test::readFile(cli.path(name + ".dat")) == radio);
            } else {
                // The write range, but for the date stamp the write puts in.
                for (std::size_t a = 0; a <= 0x1EFF; ++a) {
                    if (a < addr::LastWriteYear || a > addr::LastWriteDay) {
                        ASSERT_EQ(memory[a], file[a]) << a;
                    }
                }
            }
            traffic.push_back(trafficOf(run.log, r));
            if (runs == &faulty) {
                EXPECT_TRUE(std::regex_search(
                    r.err, std::regex("(^|\n)retrying block " + DroppedAt +
                                      R"( \(retry \d+ of 11\): no reply within \d+ ms\n)")))
                    << r.err;
            }
        }
        const Traffic& c = traffic[0];
        const Traffic& f = traffic[1];
        // On a quiet machine: one retry, so one wake-up and handshake more. A loaded machine may
        // retry in either run; each retry, of the lost reply or not, costs one of each.
        EXPECT_TRUE(f.blockRetries.contains(DroppedAt));
        const int moreRetries = f.retries - c.retries;
        EXPECT_EQ(f.programs - c.programs, moreRetries);
        EXPECT_EQ(f.handshakes - c.handshakes, moreRetries);
        // Every block as often as in the clean run but for those said to be retried: the lost
        // one once more, and no block before it again.
        EXPECT_EQ(f.blocks.size(), c.blocks.size());
        for (const auto& [address, count] : f.blocks) {
            const int retried = f.blockRetries.contains(address) ? f.blockRetries.at(address) : 0;
            const int retriedClean =
                c.blockRetries.contains(address) ? c.blockRetries.at(address) : 0;
            EXPECT_EQ(count - c.blocks.at(address), retried - retriedClean) << address;
        }
        EXPECT_GE(f.blocks.at(DroppedAt), (kind == Kind::Verify ? 3 : 2));
    }
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

#ifndef _WIN32
// One exchange as the trace shows it: the first line of its burst and its timing line.
struct Exchange {
    std::string sent;
    double atMs = 0;
    double waitedMs = 0;
    bool replied = false;
    // The address of a block command ("R" or "W", the address, 64 bytes); empty for the others.
    std::string block;
};

std::vector<Exchange> exchangesOf(const std::string& trace) {
    const std::regex timing(
        R"(    at ([0-9.]+) ms: (reply|no complete reply) after ([0-9.]+) ms \(allowed .*)");
    const std::regex blockCommand(R"(Tx: 5[27] ([0-9A-F]{2}) ([0-9A-F]{2}) 40 .*)");
    std::vector<Exchange> exchanges;
    std::string burst;
    for (const std::string& line : test::lines(trace)) {
        std::smatch m;
        if (line.starts_with("Tx: ")) {
            burst = line;
        } else if (std::regex_match(line, m, timing)) {
            Exchange e{burst, std::stod(m[1].str()), std::stod(m[3].str()), m[2] == "reply", {}};
            if (std::smatch b; std::regex_match(burst, b, blockCommand)) {
                e.block = "0x" + b[1].str() + b[2].str();
            }
            exchanges.push_back(e);
        }
    }
    return exchanges;
}
#endif

// What a retry costs, by the tool's own clock: from the failed block's burst to the same block
// sent again, only the failed exchange's wait, the quiet line and the handshake's exchanges,
// none of the blocks before it (a restart from the first block, as once, sent them all again).
// Each exchange may add its pauses and a loaded machine's late wake-up.
TEST(CliResume, ARetryCostsItsTimeOutAndOneHandshakeAndBlockAtMost) {
#ifndef _WIN32
    constexpr double SchedulingMs = 25;
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    for (const bool read : {true, false}) {
        SCOPED_TRACE(read ? "read" : "write");
        test::SimProcess sim(
            {"--band", "0", "--drop-reply-at", (read ? "read:" : "write:") + DroppedAt});
        std::vector<std::string> args = {"--port", sim.device(), "--trace"};
        if (read) {
            args.insert(args.end(), {"-o", cli.path("read.dat")});
        } else {
            args.push_back(cli.path("new.dat"));
        }
        const test::ProgramResult r = cli.run(read ? "read" : "write", args);
        sim.stop();
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::vector<Exchange> exchanges = exchangesOf(r.out);
        const auto failed = std::find_if(exchanges.begin(), exchanges.end(), [](const auto& e) {
            return e.block == DroppedAt && !e.replied;
        });
        ASSERT_NE(failed, exchanges.end()) << r.out;
        const auto again = std::find_if(failed + 1, exchanges.end(),
                                        [](const auto& e) { return e.block == DroppedAt; });
        ASSERT_NE(again, exchanges.end());
        double bound = 0;
        for (auto e = failed; e != again; ++e) {
            EXPECT_TRUE(e->block.empty() || e->block == DroppedAt) << e->sent;
            bound +=
                e->waitedMs + 2 * SectionPauseMs + SchedulingMs + (e->replied ? 0 : SettleCapMs);
        }
        EXPECT_LE(again->atMs - failed->atMs, bound) << r.out;
        EXPECT_LE(again - failed, 5) << "the handshake's exchanges between, and no more";
    }
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

// The job log counts the retries of the write and its verify.
TEST(CliResume, TheJobLogCountsTheRetries) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    test::SimProcess sim({"--drop-reply-at", "read:" + DroppedAt});
    const test::ProgramResult r =
        cli.run("write", {"--port", sim.device(), "--verify", cli.path("new.dat")});
    sim.stop();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int said = 0;
    for (const std::string& line : test::lines(r.err)) {
        said += std::regex_match(line, RetryLine) ? 1 : 0;
    }
    const auto rows = readJobLogRows(fs::path(cli.path("Data")) / "Backups" / JobLogName);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GE(said, 1);
    EXPECT_EQ(rows[0].at("retries"), std::to_string(said));
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

// Several ports: the retry goes to stderr on a line of its own, named by its port, between the
// ports' progress lines; the job log counts it for that radio only.
TEST(CliResume, AFleetRunSaysTheRetryOfItsPortOnALineOfItsOwn) {
#ifndef _WIN32
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "0", "-o", cli.path("new.dat")}).exitCode, 0);
    test::SimProcess dropping({"--drop-reply-at", "write:" + DroppedAt});
    test::SimProcess clean(std::vector<std::string>{});
    const test::ProgramResult r = cli.run(
        "write", {"--port", dropping.device(), "--port", clean.device(), cli.path("new.dat")});
    dropping.stop();
    clean.stop();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::regex retry(dropping.device() + ": retrying block " + DroppedAt +
                           R"( \(retry \d+ of 11\): no reply within \d+ ms)");
    int said = 0;
    for (const std::string& line : test::lines(r.err)) {
        said += std::regex_match(line, retry) ? 1 : 0;
        EXPECT_TRUE(line.starts_with(dropping.device() + ": ") ||
                    line.starts_with(clean.device() + ": "))
            << line;
    }
    EXPECT_GE(said, 1) << r.err;
    std::map<std::string, std::string> retries;
    for (const auto& row : readJobLogRows(fs::path(cli.path("Data")) / "Backups" / JobLogName)) {
        retries[row.at("port")] = row.at("retries");
    }
    EXPECT_NE(retries[dropping.device()], "0");
    EXPECT_EQ(retries.size(), 2u);
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

}  // namespace
}  // namespace rq810

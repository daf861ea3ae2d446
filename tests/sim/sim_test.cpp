// rq810-sim seen from the tool's side of the pseudo-terminal.

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "comm/band.h"
#include "comm/wire.h"
#ifndef _WIN32
#include "support/sim_process.h"
#endif
#include "support/test_support.h"

namespace rq810 {
namespace {

#ifndef _WIN32
using Bytes = std::vector<uint8_t>;

// Returns a with b appended; a is taken by value, so braced lists and temporaries can be passed
// straight in.
Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Byte-vector copies of the wire constants, so they can be compared with what exchange returns;
// EndCommand is the End byte followed by the whole guard.
const Bytes Program(wire::Program.begin(), wire::Program.end());
const Bytes EndCommand = cat({wire::End}, Bytes(wire::EndGuard.begin(), wire::EndGuard.end()));

// Runs the simulator and talks to it through its device.
class Sim {
  public:
    // SimProcess has started the simulator and read its device path by the time the body runs; if
    // that path is empty, open fails and fd_ is -1. Raw mode stops the terminal from echoing,
    // translating line ends or holding back lines, so every byte a test sees was sent by the
    // simulator.
    explicit Sim(std::vector<std::string> args, const std::string& errorFile = {})
        : process_(std::move(args), errorFile) {
        fd_ = open(process_.device().c_str(), O_RDWR | O_NOCTTY);
        termios raw{};
        tcgetattr(fd_, &raw);
        cfmakeraw(&raw);
        tcsetattr(fd_, TCSANOW, &raw);
    }
    // Our end of the line is closed before the simulator is stopped; stop can run again after a
    // test called it, because SimProcess then only returns the status it kept.
    ~Sim() {
        if (fd_ >= 0) {
            close(fd_);
        }
        stop();
    }

    // Sends bytes and collects what comes back until want bytes arrived or the line is quiet.
    Bytes exchange(const Bytes& sent, std::size_t want = 1000, int quietMs = 150) {
        // A short write is only flagged; the loop still collects what comes back.
        EXPECT_EQ(write(fd_, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
        Bytes got;
        pollfd p{fd_, POLLIN, 0};
        // Each poll waits up to quietMs for more, so unless want is reached the call lasts at
        // least quietMs past the last byte; one read may take more than want.
        while (got.size() < want && poll(&p, 1, quietMs) > 0) {
            uint8_t buf[512];
            const ssize_t n = read(fd_, buf, sizeof buf);
            // End of file or a read error ends the collection with what has arrived.
            if (n <= 0) {
                break;
            }
            got.insert(got.end(), buf, buf + n);
        }
        return got;
    }

    // Ends the simulator with SIGTERM; returns its exit status.
    int stop() { return process_.stop(); }

    const std::string& path() const { return process_.device(); }
    pid_t pid() const { return process_.pid(); }

    // Sends bytes and waits for the first byte back; what follows stays on the line.
    void sendAndAwaitFirst(const Bytes& sent) {
        EXPECT_EQ(write(fd_, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
        pollfd p{fd_, POLLIN, 0};
        // Up to 2 s for the first byte; a timeout only fails the expectation.
        EXPECT_GT(poll(&p, 1, 2000), 0);
    }

  private:
    test::SimProcess process_;
    int fd_ = -1;
};
#endif

TEST(Sim, HelpAndBadOptions) {
    // Runs the simulator to its end and keeps only its exit code.
    const auto runToEnd = [](const std::vector<std::string>& args) {
        return test::runProgram("rq810-sim", args).exitCode;
    };
    EXPECT_EQ(runToEnd({"--help"}), 0);
    // Rejected options exit with 2; the three-byte image below exits with 1 instead.
    EXPECT_EQ(runToEnd({"--band", "3"}), 2);
    EXPECT_EQ(runToEnd({"--silent-after", "x"}), 2);
    EXPECT_EQ(runToEnd({"--bogus"}), 2);
    EXPECT_EQ(runToEnd({"--drop-reply-at", "2000"}), 2);
    EXPECT_EQ(runToEnd({"--drop-reply-at", "erase:0640"}), 2);
    test::TempDir dir;
    test::writeFile(dir / "short.dat", "abc");
    EXPECT_EQ(runToEnd({"--image", (dir / "short.dat").string()}), 1);
}

TEST(Sim, AnswersTheProgrammingCommandsBehindAnEcho) {
#ifndef _WIN32
    // Every answer starts with the command's own bytes echoed back, so each want counts the echo
    // as well.
    Sim sim({"--band", "2"});
    ASSERT_FALSE(sim.path().empty());
    const Bytes readBand{wire::ReadBlock, 0x1F, 0x05, 0x01};
    // Outside programming mode only the wake-up word is answered.
    EXPECT_EQ(sim.exchange(readBand, 4), readBand);
    EXPECT_EQ(sim.exchange(Program, 8), cat(Program, {wire::Ack}));
    // Only the length and byte 6 of the identity answer are checked.
    const Bytes id = sim.exchange({wire::Identify}, 9);
    ASSERT_EQ(id.size(), 9u);
    EXPECT_EQ(id[6], 0xA5);
    EXPECT_EQ(sim.exchange({wire::Ack}, 2), (Bytes{wire::Ack, wire::Ack}));
    // The answer repeats the request's address 0x1F05 and length 1 after the echo, then gives one
    // data byte.
    EXPECT_EQ(sim.exchange(readBand, 9), cat(readBand, {0x57, 0x1F, 0x05, 0x01, 0xA5}));

    // Writes the three bytes 0x50 0x52 0x45 at address 0x0100.
    const Bytes write = {wire::WriteBlock, 0x01, 0x00, 0x03, 0x50, 0x52, 0x45};
    EXPECT_EQ(sim.exchange(write, 8), cat(write, {wire::Ack}));
    // Reading 5 bytes from 0x00FF returns 0xFF for 0x00FF, the three written bytes for 0x0100 to
    // 0x0102, and 0xFF for 0x0103: memory that was not written reads as 0xFF.
    const Bytes readBack{wire::ReadBlock, 0x00, 0xFF, 0x05};
    EXPECT_EQ(sim.exchange(readBack, 13),
              cat(readBack, {0x57, 0x00, 0xFF, 0x05, 0xFF, 0x50, 0x52, 0x45, 0xFF}));

    // The End command is only echoed, with no Ack after it.
    EXPECT_EQ(sim.exchange(EndCommand, 7), EndCommand);
    EXPECT_EQ(sim.exchange(readBand, 4), readBand);  // programming mode has ended
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

TEST(Sim, FaultsBendTheAnswers) {
#ifndef _WIN32
    // A 4-byte read of 0x0000 on the default image, whose reply carries four 0xFF data bytes.
    const Bytes read4{wire::ReadBlock, 0x00, 0x00, 0x04};
    const Bytes reply4{0x57, 0x00, 0x00, 0x04, 0xFF, 0xFF, 0xFF, 0xFF};
    auto inverted = [](Bytes b) {
        for (uint8_t& x : b) {
            x = static_cast<uint8_t>(~x);
        }
        return b;
    };
    // Each case runs its own simulator with args and checks its exchanges in order.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::pair<Bytes, Bytes>> exchanges;  // sent, expected back
    };
    // The Program answer counts as the first answer, so with --corrupt-every 2 the read reply is
    // the second one and only its first byte is bent: ~0x57 is 0xA8. With --drop-every 1 the
    // Program answer loses its only byte, the Ack. With --store-corrupt 2 the second write, 0x34
    // 0x56 at 0x0001, is stored as ~0x34 = 0xCB and 0x56, which the 3-byte read then shows.
    const std::vector<Case> cases = {
        {"no echo", {"--no-echo"}, {{Program, {wire::Ack}}, {read4, reply4}}},
        {"silent after one command",
         {"--silent-after", "1"},
         {{Program, cat(Program, {wire::Ack})}, {read4, read4}, {Program, Program}}},
        {"every second answer corrupted",
         {"--corrupt-every", "2"},
         {{Program, cat(Program, {wire::Ack})},
          {read4, cat(read4, cat({0xA8}, Bytes(reply4.begin() + 1, reply4.end())))},
          {read4, cat(read4, reply4)}}},
        {"every answer loses its last byte",
         {"--drop-every", "1"},
         {{Program, Program}, {read4, cat(read4, Bytes(reply4.begin(), reply4.end() - 1))}}},
        {"first block answer garbled",
         {"--fail-first", "1"},
         {{Program, cat(Program, {wire::Ack})},
          {read4, cat(read4, inverted(reply4))},
          {read4, cat(read4, reply4)}}},
        {"the first reply to a read of 0x0000 left unanswered, the command carried out",
         {"--drop-reply-at", "0x0000"},
         {{Program, cat(Program, {wire::Ack})}, {read4, read4}, {read4, cat(read4, reply4)}}},
        {"only a write's reply left unanswered: the write is stored",
         {"--drop-reply-at", "write:0000"},
         {{Program, cat(Program, {wire::Ack})},
          {read4, cat(read4, reply4)},
          {{0x57, 0x00, 0x00, 0x01, 0x12}, {0x57, 0x00, 0x00, 0x01, 0x12}},
          {{0x57, 0x00, 0x00, 0x01, 0x12}, {0x57, 0x00, 0x00, 0x01, 0x12, wire::Ack}},
          {{0x52, 0x00, 0x00, 0x01}, {0x52, 0x00, 0x00, 0x01, 0x57, 0x00, 0x00, 0x01, 0x12}}}},
        {"every second block written is stored with its first byte inverted",
         {"--store-corrupt", "2"},
         {{Program, cat(Program, {wire::Ack})},
          {{0x57, 0x00, 0x00, 0x01, 0x12}, {0x57, 0x00, 0x00, 0x01, 0x12, wire::Ack}},
          {{0x57, 0x00, 0x01, 0x02, 0x34, 0x56}, {0x57, 0x00, 0x01, 0x02, 0x34, 0x56, wire::Ack}},
          {{0x52, 0x00, 0x00, 0x03},
           {0x52, 0x00, 0x00, 0x03, 0x57, 0x00, 0x00, 0x03, 0x12, 0xCB, 0x56}}}},
    };
    // A fresh simulator per case, so the fault counters start again from zero.
    for (const Case& c : cases) {
        Sim sim(c.args);
        for (const auto& [sent, expected] : c.exchanges) {
            // Asking for one byte more than expected makes any surplus byte show as a mismatch;
            // 100 ms of quiet ends each exchange.
            EXPECT_EQ(sim.exchange(sent, expected.size() + 1, 100), expected) << c.name;
        }
    }
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

TEST(Sim, SavesAfterAWriteSessionAndOnTerminationAndKeepsItsLink) {
#ifndef _WIN32
    test::TempDir dir;
    // An image filled with 0x11 tells untouched bytes apart from the written ones.
    Bytes start(MemoryImage::size(), 0x11);
    test::writeFile(dir / "in.dat", std::string(start.begin(), start.end()));
    const std::string out = (dir / "out.dat").string();
    const std::filesystem::path link = dir / "radio";
    {
        Sim sim({"--image", (dir / "in.dat").string(), "--save", out, "--link", link.string()});
        // The link must point at the simulator's device.
        EXPECT_EQ(std::filesystem::read_symlink(link), sim.path());
        // The answers are not checked here; the wants only let each exchange end once the whole
        // answer is in.
        sim.exchange(Program, 8);
        sim.exchange({wire::WriteBlock, 0x00, 0x10, 0x01, 0x22}, 6);
        // Nothing is saved while the programming session is still open.
        EXPECT_FALSE(std::filesystem::exists(out)) << "saved before the session ended";
        sim.exchange(EndCommand, 7);
        const std::string saved = test::readFile(out);
        ASSERT_EQ(saved.size(), MemoryImage::size());
        // The neighbour at 0x0F keeps 0x11, and only 0x10 holds the written 0x22.
        EXPECT_EQ(saved[0x0F], 0x11);
        EXPECT_EQ(saved[0x10], 0x22);

        // This second session is left open, so the save can only come from SIGTERM at stop, which
        // must still exit with 0.
        sim.exchange(Program, 8);
        sim.exchange({wire::WriteBlock, 0x00, 0x11, 0x01, 0x33}, 6);
        EXPECT_EQ(sim.stop(), 0);
        EXPECT_EQ(test::readFile(out)[0x11], 0x33);
    }
    // The Sim has been destroyed by now, and the simulator must have removed its link when it
    // exited.
    EXPECT_FALSE(std::filesystem::is_symlink(link));
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

TEST(Sim, StampVersionGivesAnImageTheFirmwaresVersionAndNothingElse) {
#ifndef _WIN32
    test::TempDir dir;
    // A 0xFF image with 0x42 in the byte just before addr::SoftVersion.
    Bytes start(MemoryImage::size(), 0xFF);
    start[addr::SoftVersion - 1] = 0x42;
    test::writeFile(dir / "in.dat", std::string(start.begin(), start.end()));
    // Reads 7 bytes from 0x1C2F; the answer is 4 echoed bytes, a 4-byte header and the 7 data
    // bytes, 15 in all.
    const Bytes readAround{wire::ReadBlock, 0x1C, 0x2F, 0x07};
    const std::vector<std::pair<std::vector<std::string>, Bytes>> cases = {
        {{}, {0x42, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {{"--stamp-version"}, {0x42, 0x01, 0x06, 0x24, 0x05, 0x20, 0xFF}},
    };
    // Without the option all six bytes after the 0x42 stay 0xFF. With --stamp-version only those
    // six change, while the 0x42 before them and the 0xFF after them stay as they were.
    for (const auto& [extra, expected] : cases) {
        std::vector<std::string> args{"--image", (dir / "in.dat").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        Sim sim(args);
        sim.exchange(Program, 8);
        const Bytes got = sim.exchange(readAround, 15);
        ASSERT_EQ(got.size(), 15u);
        // Skips the echo and the header; extra.size() tells the two cases apart in a failure
        // message.
        EXPECT_EQ(Bytes(got.begin() + 8, got.end()), expected) << extra.size();
    }
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

TEST(Sim, PacedBytesTakeTheirLineTime) {
#ifndef _WIN32
    Sim sim({"--pace"});
    const Bytes read64{wire::ReadBlock, 0x00, 0x00, 0x40};
    sim.exchange(Program, 8);
    const auto begin = std::chrono::steady_clock::now();
    // 72 bytes are the 4 echoed, the 4 of the header and 64 of data; 500 ms of quiet keeps the
    // paced gaps from ending the collection early.
    const Bytes got = sim.exchange(read64, 72, 500);
    const auto elapsed = std::chrono::steady_clock::now() - begin;
    EXPECT_EQ(got.size(), 72u);
    // 72 bytes at 1.0417 ms take 75 ms, the first byte's time included.
    EXPECT_GE(elapsed, std::chrono::milliseconds(75));
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

// Unpaced, so the stall alone takes time: the bytes before it come at once, the rest after it.
TEST(Sim, StallsOnceAfterTheGivenByte) {
#ifndef _WIN32
    // Bytes are counted from the simulator's start: the 8 of the Program answer, then 2 of the
    // read's echo, make 10 before the stall.
    Sim sim({"--stall-at-byte", "10", "--stall-ms", "120"});
    const Bytes read4{wire::ReadBlock, 0x00, 0x00, 0x04};
    EXPECT_EQ(sim.exchange(Program, 8), cat(Program, {wire::Ack}));
    const auto begin = std::chrono::steady_clock::now();
    // The 60 ms of quiet runs out during the 120 ms stall, so only the first 2 bytes arrive.
    const Bytes before = sim.exchange(read4, 2, 60);
    EXPECT_EQ(before, Bytes(read4.begin(), read4.begin() + 2));
    // Sends nothing and collects the remaining 10 bytes: 2 of echo, 4 of header and 4 of data.
    const Bytes after = sim.exchange({}, 10, 200);
    const auto elapsed = std::chrono::steady_clock::now() - begin;
    EXPECT_EQ(cat(before, after), cat(read4, {0x57, 0x00, 0x00, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Timed from before the read, so the whole stall falls inside.
    EXPECT_GE(elapsed, std::chrono::milliseconds(120));
    const auto again = std::chrono::steady_clock::now();
    // The second read's full 12 bytes must come in well under a stall.
    EXPECT_EQ(sim.exchange(read4, 12, 100).size(), 12u);
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(100))
        << "one stall only";
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

// Bytes come in bursts on the latency timer's tick; at exit the simulator says how long the
// last byte of each answer waited for its burst, which is what the other side waited beyond the
// line time.
TEST(Sim, LatencyDeliversInBurstsAndReportsTheWaitAtExit) {
#ifndef _WIN32
    test::TempDir dir;
    const std::string errors = (dir / "stderr.txt").string();
    // Standard error goes to a file, because the report is written there.
    Sim sim({"--latency-ms", "40"}, errors);
    std::chrono::steady_clock::duration waited{};
    for (int answer = 0; answer < 3; ++answer) {
        const auto begin = std::chrono::steady_clock::now();
        EXPECT_EQ(sim.exchange(Program, 8, 100), cat(Program, {wire::Ack}));
        waited += std::chrono::steady_clock::now() - begin;
        // Gaps of 7, 18 and 29 ms put the three answers at different points of the 40 ms tick.
        std::this_thread::sleep_for(std::chrono::milliseconds(7 + 11 * answer));
    }
    // The report is written only at exit, so it is read after stop.
    EXPECT_EQ(sim.stop(), 0);
    const std::string report = test::readFile(errors);
    EXPECT_NE(report.find("latency 40 ms: 3 answers"), std::string::npos) << report;
    const std::size_t at = report.find("waited ");
    ASSERT_NE(at, std::string::npos) << report;
    // The number right after "waited ", read with the point as decimal sign.
    const double reported = test::SimProcess::leadingNumber(report.substr(at + 7));
    const double measured = std::chrono::duration<double, std::milli>(waited).count();
    EXPECT_GT(reported, 0.0);
    // Each answer's last byte waits at most one 40 ms tick, and there are three answers.
    EXPECT_LE(reported, 3 * 40.0);
    // What the tool measured for each whole exchange bounds the burst waits, with 1 ms of slack.
    EXPECT_LE(reported, measured + 1.0) << "no burst comes before its bytes were sent";
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

// A simulator that has to wait for a core hands its answer on late, as the tool would see a late
// radio; it says so at exit, so a trace's late reply can be laid at the right door.
TEST(Sim, ReportsHowLateItHandedItsAnswersOn) {
#ifndef _WIN32
    test::TempDir dir;
    const std::string errors = (dir / "stderr.txt").string();
    // Pacing stretches the read's answer to about 75 ms, long enough to stop the process in the
    // middle of it.
    Sim sim({"--pace", "--report-late"}, errors);
    EXPECT_EQ(sim.exchange(Program, 8, 100), cat(Program, {wire::Ack}));
    // A read block's answer takes 75 ms on the line; the simulator is stopped for 100 ms of it.
    sim.sendAndAwaitFirst({wire::ReadBlock, 0x00, 0x00, 0x40});
    kill(sim.pid(), SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(sim.pid(), SIGCONT);
    // All 72 bytes must still arrive once the process continues.
    EXPECT_EQ(sim.exchange({}, 4 + 4 + 64, 300).size(), 4u + 4 + 64);
    EXPECT_EQ(sim.stop(), 0);
    const std::string report = test::readFile(errors);
    // The stopped answer is late; on a loaded machine the wake-up's may be too.
    ASSERT_TRUE(std::regex_search(
        report, std::regex("rq810-sim: 2 answers, [12] of them handed on more than 5 ms late, "
                           "the latest by ")))
        << report;
    // The number after " by " is the latest lateness the simulator reports.
    const double latest = test::SimProcess::leadingNumber(report.substr(report.find(" by ") + 4));
    EXPECT_GE(latest, 20.0) << report;
#else
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
}

}  // namespace
}  // namespace rq810

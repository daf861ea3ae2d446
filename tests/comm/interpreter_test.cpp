/*
 * ProtocolCom is tested as a stepwise interpreter of scripts built from two-character tokens. The
 * Harness drives it: it performs each action the interpreter asks for and then calls advance().
 * Pauses and polls move a fake clock and hand over any bytes that are due. A send asks a scripted
 * peer for arrivals, queued by the time they are due. Further tests cover the poll budgets from
 * rxPollCount and rxWaitPolls, and how ComTrace formats and caps its lines.
 */
#include "comm/interpreter.h"

#include <gtest/gtest.h>

#include <map>

#include "comm/protocol_script.h"
#include "comm/wire.h"
#include "support/test_support.h"

namespace rq810 {
namespace {

using Bytes = std::vector<uint8_t>;
// The interpreter is given this line to put in the trace on failure; the tests compare the trace's
// last line with it.
const std::string FailLine = "Rx: failed";

Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The uint8_t cast wraps past 0xFF back to 0x00.
Bytes sequence(uint8_t first, std::size_t count) {
    Bytes b;
    for (std::size_t i = 0; i < count; ++i) {
        b.push_back(static_cast<uint8_t>(first + i));
    }
    return b;
}

// Runs one script against a scripted peer on a fake clock. The peer answers each burst with
// bytes that arrive at given times after it was sent; time passes only by Pause and Poll.
class Harness {
  public:
    struct Arrival {
        int afterMs;
        Bytes bytes;
    };
    using Peer = std::function<std::vector<Arrival>(const Bytes& sent)>;

    // The retry count reaches ProtocolCom as its retry counter, which sets each receive's poll
    // budget.
    explicit Harness(Peer peer, int retryCount = 0) : peer_(std::move(peer)), retry_(retryCount) {}

    // One pass performs the current action, then calls advance(). The 100000-step guard stops a
    // script that never finishes from hanging the test.
    bool run(const std::string& script) {
        ProtocolCom com(ConvComCode(script),
                        {bench.ws.log, trace, transfer, retry_, pollDelay, FailLine});
        for (int guardSteps = 0; !com.finished() && guardSteps < 100000; ++guardSteps) {
            const ComAction& a = com.action();
            switch (a.kind) {
                case ComActionKind::Pause:
                    pauses.push_back(a.ms);
                    pass(com, a.ms);
                    break;
                case ComActionKind::Poll:
                    // Every poll must ask for exactly pollDelay ms.
                    EXPECT_EQ(a.ms, pollDelay);
                    ++polls;
                    pass(com, a.ms);
                    break;
                // Only counted: the harness holds no received bytes of its own, just those not yet
                // due.
                case ComActionKind::ClearBuffers:
                    ++clears;
                    break;
                case ComActionKind::Send:
                    sent.push_back(a.bytes);
                    for (Arrival& r : peer_(a.bytes)) {
                        // Arrivals are keyed by absolute time. A multimap keeps arrivals with the
                        // same time in insertion order, so an echo comes before its reply.
                        pending_.emplace(now_ + r.afterMs, std::move(r.bytes));
                    }
                    // Arrivals with a delay of 0 are handed over before the next action.
                    deliver(com);
                    break;
                case ComActionKind::Finished:
                    break;
            }
            com.advance();
        }
        lastPolls = com.pollsWaited();
        return com.ok();
    }

    test::TestBench bench;
    ComTrace trace;
    TransferBuffer transfer;
    int pollDelay = 1;
    std::vector<int> pauses;
    std::vector<Bytes> sent;
    int polls = 0;
    int clears = 0;
    int lastPolls = 0;

  private:
    void pass(ProtocolCom& com, int ms) {
        now_ += ms;
        deliver(com);
    }
    void deliver(ProtocolCom& com) {
        // Every arrival due by now is handed over, earliest first.
        while (!pending_.empty() && pending_.begin()->first <= now_) {
            com.bytesArrived(pending_.begin()->second);
            pending_.erase(pending_.begin());
        }
    }

    Peer peer_;
    int retry_;
    int now_ = 0;
    std::multimap<int, Bytes> pending_;
};

// A radio behind an echoing cable that answers at once.
Harness::Peer radio(std::map<Bytes, Bytes> answers, int delayMs = 0) {
    // The peer returns the sent bytes as the cable's echo, then the mapped answer if there is one,
    // both after delayMs.
    return [answers = std::move(answers), delayMs](const Bytes& sent) {
        std::vector<Harness::Arrival> out{{delayMs, sent}};
        if (auto it = answers.find(sent); it != answers.end()) {
            out.push_back({delayMs, it->second});
        }
        return out;
    };
}

const Bytes Program(wire::Program.begin(), wire::Program.end());
// Sends the Program bytes and expects 06, sends 02 and takes eight bytes of any value into the
// transfer buffer, then sends 06, expects 06 and ends.
const std::string ReadHandshake = "TX50524F4752414DRX06TX02RXVAVAVAVAVAVAVAVATX06RX06EN";

TEST(Interpreter, PollCountsFollowTheRetryCounter) {
    std::vector<int> p;
    for (int t = 0; t <= 11; ++t) {
        p.push_back(rxPollCount(t));
    }
    // The budget does not grow steadily with the counter: 4 gives 160, less than the 170 for 3.
    EXPECT_EQ(p, (std::vector<int>{80, 110, 140, 170, 160, 220, 100, 160, 220, 240, 160, 180}));
}

TEST(Interpreter, ConvComCodeCutsTwoCharacterTokens) {
    EXPECT_EQ(ConvComCode("TX06RX06EN"), (std::vector<std::string>{"TX", "06", "RX", "06", "EN"}));
    // A trailing single character is dropped.
    EXPECT_EQ(ConvComCode("TX0"), (std::vector<std::string>{"TX"}));
    EXPECT_TRUE(ConvComCode("").empty());
}

// All replies arrive with the send, so each receive completes before any poll.
TEST(Interpreter, ReplyCompleteAtTheFirstLookIsTakenWithoutAnyPoll) {
    Harness h(radio({{Program, {0x06}}, {{0x02}, sequence(0xA0, 8)}, {{0x06}, {0x06}}}));
    EXPECT_TRUE(h.run(ReadHandshake));
    EXPECT_EQ(h.polls, 0);
    EXPECT_EQ(h.pauses, (std::vector<int>{5, 5, 5, 5}));  // three sections and the end
    EXPECT_EQ(h.clears, 3);
    EXPECT_EQ(h.sent, (std::vector<Bytes>{Program, {0x02}, {0x06}}));
    // The eight VA bytes land at the start of the transfer buffer in arrival order.
    EXPECT_EQ(Bytes(h.transfer.bytes.begin(), h.transfer.bytes.begin() + 8), sequence(0xA0, 8));
    // A burst longer than four bytes goes on a continuation line indented by four spaces; the echo
    // gets no Rx line.
    EXPECT_EQ(h.trace.lines(), (std::vector<std::string>{
                                   "Tx: 50 52 4F 47 ", "    52 41 4D ", "Rx: 06 ", "Tx: 02 ",
                                   "Rx: A0 A1 A2 A3 ", "    A4 A5 A6 A7 ", "Tx: 06 ", "Rx: 06 "}));
    EXPECT_TRUE(h.bench.ws.log.lines().empty());
}

TEST(Interpreter, OnlyTheFirstEchoPlusReplyBytesCount) {
    struct Case {
        const char* name;
        Bytes arriving;
        bool ok;
    };
    const Bytes cmd{0x52, 0x00, 0x00, 0x01};
    const Bytes reply{0x57, 0x00, 0x00, 0x01, 0x42};
    // Only the echo's 4 bytes plus the reply's 5 are read. A stray leading byte makes the echo
    // compare fail.
    const std::vector<Case> cases = {
        {"surplus after the reply is dropped", cat(cat(cmd, reply), {0x99, 0x98}), true},
        {"a late echo of an earlier burst shifts the reply", cat(cat({0x06}, cmd), reply), false},
    };
    for (const Case& c : cases) {
        Harness h([&](const Bytes&) { return std::vector<Harness::Arrival>{{0, c.arriving}}; });
        EXPECT_EQ(h.run("TX52000001RX57000001VAEN"), c.ok) << c.name;
        EXPECT_EQ(h.trace.lines().back(), c.ok ? "    42 " : FailLine) << c.name;
    }
}

TEST(Interpreter, LeftoverBytesNeverReachTheNextSection) {
    // The first answer carries two stray bytes that arrive late; the clear before the second
    // burst discards them.
    Harness h([](const Bytes& sent) {
        // Each burst gets its echo and an 06 at once; the burst 02 also gets two stray bytes 3 ms
        // later, during the following 5 ms pause.
        std::vector<Harness::Arrival> out{{0, sent}, {0, {0x06}}};
        if (sent == Bytes{0x02}) {
            out.push_back({3, {0xEE, 0xEF}});
        }
        return out;
    });
    EXPECT_TRUE(h.run("TX02RX06TX06RX06EN"));
}

TEST(Interpreter, TimesOutAfterPPlusOnePollsAndTheSlack) {
    // rxPollCount(t) + 1 polls plus the slack in polls, rounded up. With t = 0 that is 80 + 1 =
    // 81, and 50 ms of slack is 50 one-ms polls or 25 two-ms polls. With t = 3 and 3-ms polls it
    // is 171 + ceil(50 / 3) = 171 + 17.
    EXPECT_EQ(rxWaitPolls(0, 1, ReplySlackMs), 81 + 50);
    EXPECT_EQ(rxWaitPolls(0, 2, ReplySlackMs), 81 + 25);
    EXPECT_EQ(rxWaitPolls(3, 3, 50), 171 + 17) << "a part of a poll counts as a whole one";
    EXPECT_EQ(rxWaitPolls(11, 1, 0), 181);
    for (int t = 0; t <= 11; ++t) {
        Harness h(radio({}), t);  // echo only, the radio never answers
        h.pollDelay = 2;
        EXPECT_FALSE(h.run("TX06RX06TX02RX06EN")) << t;
        EXPECT_EQ(h.polls, rxWaitPolls(t, 2, ReplySlackMs)) << t;
        EXPECT_EQ(h.sent.size(), 1u) << "the failure ends the script";
        // An incomplete reply leaves no Rx line; the failure line follows the send directly.
        EXPECT_EQ(h.trace.lines(), (std::vector<std::string>{"Tx: 06 ", FailLine})) << t;
    }
}

// A reply later than its budget by up to the slack completes the step; later still, it fails.
TEST(Interpreter, ReplyLateWithinTheSlackStillCounts) {
    // Each poll passes 1 ms here, so the poll count equals the reply's arrival time. A reply at p
    // + 51 ms arrives only once the budget of p + 51 polls is used up, and it fails.
    const int p = rxPollCount(0);
    for (const int late : {0, 1, 25, ReplySlackMs}) {
        Harness h(radio({{{0x06}, {0x06}}}, p + late));
        EXPECT_TRUE(h.run("TX06RX06EN")) << late;
        EXPECT_EQ(h.polls, p + late) << late;
    }
    Harness tooLate(radio({{{0x06}, {0x06}}}, p + ReplySlackMs + 1));
    EXPECT_FALSE(tooLate.run("TX06RX06EN"));
    EXPECT_EQ(tooLate.polls, p + ReplySlackMs + 1);
}

// A driver that sleeps until bytes arrive or the whole time-out has passed.
TEST(Interpreter, EventDrivenDriverTakesTheReplyAtOnceOrTimesOutInOneStep) {
    // Retry counter 2 and 1-ms polls give this receive's whole budget.
    const int budget = rxWaitPolls(2, 1, ReplySlackMs);
    for (const bool answered : {true, false}) {
        test::TestBench bench;
        ComTrace trace;
        TransferBuffer transfer;
        ProtocolCom com(ConvComCode("TX06RX06EN"), {bench.ws.log, trace, transfer, 2, 1, FailLine});
        EXPECT_EQ(com.pollsLeft(), 0) << "no receive yet";
        while (com.action().kind != ComActionKind::Poll) {
            com.advance();
        }
        EXPECT_EQ(com.pollsLeft(), budget);
        // The echo alone leaves the receive incomplete, so the interpreter keeps asking for a
        // poll.
        com.bytesArrived(Bytes{0x06});  // the echo alone
        com.lookNow();
        EXPECT_EQ(com.action().kind, ComActionKind::Poll);
        EXPECT_EQ(com.pollsLeft(), budget) << "looking counts no poll";
        // pollsPassed() counts several polls at once, as a driver that slept would.
        com.pollsPassed(10);
        EXPECT_EQ(com.pollsWaited(), 10);
        EXPECT_EQ(com.pollsLeft(), budget - 10);
        if (answered) {
            com.bytesArrived(Bytes{0x06});
            com.lookNow();
            EXPECT_EQ(com.action().kind, ComActionKind::Pause);
            EXPECT_EQ(com.pollsWaited(), 10);
            com.advance();
        } else {
            // Passing more polls than are left ends the receive in failure, and the count stops at
            // the budget.
            com.pollsPassed(com.pollsLeft() + 5);
            EXPECT_EQ(com.pollsWaited(), budget) << "as many polls as advance() would count";
        }
        EXPECT_TRUE(com.finished());
        EXPECT_EQ(com.ok(), answered);
        EXPECT_EQ(trace.lines().back() == FailLine, !answered);
    }
}

TEST(Interpreter, WrongBandByteFailsTheWriteHandshakeAtThatByte) {
    Harness h(radio({{Program, {0x06}},
                     {{0x52, 0x1F, 0x05, 0x01}, {0x57, 0x1F, 0x05, 0x01, 0x79}},
                     {{0x06}, {0x06}}}));
    // The argument sets the byte the script expects at the end of the band reply. With 0 it is not
    // the 0x79 this radio sends; with 1 it is.
    EXPECT_FALSE(h.run(writeHandshakeScript(0)));
    EXPECT_EQ(h.sent.size(), 2u);  // the acknowledgement is never sent
    const std::vector<std::string>& lines = h.trace.lines();
    ASSERT_GE(lines.size(), 3u);
    // The byte that fails is still traced before the failure line.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"Rx: 57 1F 05 01 ", "    79 ", FailLine}));

    Harness right(radio({{Program, {0x06}},
                         {{0x52, 0x1F, 0x05, 0x01}, {0x57, 0x1F, 0x05, 0x01, 0x79}},
                         {{0x06}, {0x06}}}));
    EXPECT_TRUE(right.run(writeHandshakeScript(1)));
}

TEST(Interpreter, EndScriptSendsSevenBytesAndStaysOk) {
    Harness h(radio({}));
    EXPECT_TRUE(h.run(endScript()));
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_EQ(h.sent[0].size(), 7u);
    EXPECT_EQ(h.sent[0][0], wire::End);
    EXPECT_EQ(h.polls, 0);
    // No receive means no polls; the pauses follow the one section and the end.
    EXPECT_EQ(h.pauses, (std::vector<int>{5, 5}));
}

// The peer sends one byte per millisecond. The 73rd byte, 0x77, falls after the 4 echo and 68
// reply bytes that are read, so it is dropped as surplus.
TEST(Interpreter, ReplyFedOneBytePerPollFillsTheTransferBuffer) {
    const Bytes cmd{0x52, 0x00, 0x40, 0x40};
    const Bytes line = cat(cat(cmd, cat({0x57, 0x00, 0x40, 0x40}, sequence(0x10, 64))), {0x77});
    Harness h([&](const Bytes&) {
        std::vector<Harness::Arrival> out;
        for (std::size_t i = 0; i < line.size(); ++i) {
            out.push_back({static_cast<int>(i) + 1, {line[i]}});
        }
        return out;
    });
    // Zero-filling first shows which bytes the read actually wrote.
    h.transfer.bytes.fill(0);
    EXPECT_TRUE(h.run(buildReadOperation(0x0040, 0x007F).step(2).script));
    EXPECT_EQ(h.lastPolls, 72);  // 4 echo + 68 reply bytes, one per poll
    EXPECT_EQ(Bytes(h.transfer.bytes.begin(), h.transfer.bytes.begin() + 64), sequence(0x10, 64));
    EXPECT_EQ(h.transfer.at(65), 0);
    // One Tx line, plus five Rx lines for the 68-byte reply (4, then four lines of 16).
    EXPECT_EQ(h.trace.lines().size(), 1u + 5u);
}

TEST(Interpreter, WriteBlockSendsTheTransferBufferBytes) {
    const Bytes data = sequence(0x80, 3);
    const Bytes burst = cat({0x57, 0x01, 0x00, 0x03}, data);
    // The radio acknowledges only this exact burst, so success shows the three data bytes came
    // from the transfer buffer.
    Harness acked(radio({{burst, {0x06}}}));
    std::copy(data.begin(), data.end(), acked.transfer.bytes.begin());
    EXPECT_TRUE(acked.run(buildWriteOperation(0x0100, 0x0102, 0).step(2).script));
    EXPECT_EQ(acked.sent, (std::vector<Bytes>{burst}));
}

TEST(Interpreter, ReservedTokensAreSkippedWithTheirOperands) {
    Harness h(radio({{{0x06}, {0x06}}}));
    EXPECT_TRUE(h.run("RF010203WF040506TX06RX06EN"));
    EXPECT_EQ(h.sent, (std::vector<Bytes>{{0x06}}));
    // Two more pauses than TX06RX06EN alone would give, one for each skipped token.
    EXPECT_EQ(h.pauses.size(), 4u);
}

TEST(Interpreter, MalformedScriptsFailWithTheirLabels) {
    struct Case {
        const char* script;
        const char* label;
        std::size_t sends;
    };
    // The invalid hex ZZ is only found when its section is reached, after one send. The second log
    // line names the routine that failed.
    for (const Case& c : {Case{"TX06RX06TXZZEN", "modCommun->ProtocolCom", 1},
                          Case{"TX06RXZZEN", "modCommun->RxComDat", 1}}) {
        Harness h(radio({{{0x06}, {0x06}}}));
        EXPECT_FALSE(h.run(c.script)) << c.script;
        EXPECT_EQ(h.sent.size(), c.sends) << c.script;
        ASSERT_EQ(h.bench.ws.log.lines().size(), 2u) << c.script;
        EXPECT_NE(h.bench.ws.log.lines()[1].find(c.label), std::string::npos) << c.script;
    }
}

// The first line carries a prefix and up to four bytes. Full 16-byte continuation lines are
// indented by seven spaces and a shorter remainder by four. For example, 25 bytes split into 4, 16
// and 5.
TEST(ComTrace, BurstsBecomeLinesOfFourThenSixteenBytes) {
    const Bytes reply68 = cat({0x57, 0x00, 0x00, 0x40}, Bytes(64, 0xAB));
    const std::vector<std::string> lines = traceLines(true, reply68);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Rx: 57 00 00 40 ");
    std::string sixteen = "       ";
    for (int i = 0; i < 16; ++i) {
        sixteen += "AB ";
    }
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(lines[i], sixteen);
    }
    EXPECT_EQ(traceLines(false, Bytes{0x52, 0x00, 0x00, 0x40}),
              (std::vector<std::string>{"Tx: 52 00 00 40 "}));
    EXPECT_EQ(traceLines(false, Bytes{1, 2}), (std::vector<std::string>{"Tx: 01 02 "}));
    EXPECT_EQ(traceLines(true, sequence(0, 25)),
              (std::vector<std::string>{"Rx: 00 01 02 03 ",
                                        "       04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 ",
                                        "    14 15 16 17 18 "}));
}

// Once the trace holds MaxLines (3000) lines, the next line first empties the list and tells the
// listener. The counter restarts at 1 and the selection returns to 0.
TEST(ComTrace, The3001stLineEmptiesTheListFirst) {
    ComTrace trace;
    int clears = 0;
    trace.setListener([&](const ComTrace::Change& c) { clears += c.cleared ? 1 : 0; });
    for (int i = 0; i < ComTrace::MaxLines; ++i) {
        trace.addLine(std::to_string(i));
    }
    EXPECT_EQ(trace.lineCounter(), 3000);
    EXPECT_EQ(clears, 0);
    trace.ComDataShow(false, Bytes{0x06});
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"Tx: 06 "}));
    EXPECT_EQ(trace.lineCounter(), 1);
    EXPECT_EQ(trace.selectedLine(), 0);
}

}  // namespace
}  // namespace rq810

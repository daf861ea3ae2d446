/*
 * Drives the transfer state machine by hand and reads back its stage, step, attempt and retry
 * count. The wake-up goes through wakeUpSent, lookAtInput and wakeUpReply, and after the last
 * attempt the steps run whether or not the radio answered. The steps go through stepSucceeded,
 * stepFailed and lineSettled. A failed step waits for the line to settle, runs the handshake at
 * step 1 again and then resumes; the twelfth failure abandons the operation. The last tests cover
 * settleLine's timing and each operation's end bound.
 */
#include "comm/transfer_sequence.h"

#include <gtest/gtest.h>

#include <vector>

namespace rq810 {
namespace {

using Stage = TransferSequence::Stage;
using Bytes = std::vector<uint8_t>;

// A full wake-up reply is seven echoed letters followed by the 0x06 ack, eight bytes in all.
const Bytes Answered = {'P', 'R', 'O', 'G', 'R', 'A', 'M', 0x06};

// Lets every look of one attempt find fewer bytes than a reply.
void silentAttempt(TransferSequence& s) {
    ASSERT_EQ(s.stage(), Stage::WakeUpSend);
    s.wakeUpSent();
    for (int look = 1; look <= TransferSequence::WakeUpChecks; ++look) {
        ASSERT_EQ(s.stage(), Stage::WakeUpCheck) << "look " << look;
        // look % 8 stays below 8, the length of a reply, so no look ever reports one.
        EXPECT_FALSE(s.lookAtInput(look % 8));
    }
}

TEST(WakeUp, RecognisesTheEchoFollowedByTheAck) {
    struct Case {
        Bytes bytes;
        bool answered;
    };
    const Case cases[] = {
        {Answered, true},
        {{'P', 'R', 'O', 'G', 'R', 'A', 'M', 0x06, 0x55}, true},  // surplus is read and ignored
        {{'P', 'x', 'x', 'x', 'x', 'x', 'M', 0x06}, true},        // only first, last and ack count
        {{'P', 'R', 'O', 'G', 'R', 'A', 'M', 0x15}, false},
        {{'Q', 'R', 'O', 'G', 'R', 'A', 'M', 0x06}, false},
        {{'P', 'R', 'O', 'G', 'R', 'A', 'X', 0x06}, false},
        {{'P', 'R', 'O', 'G', 'R', 'A', 'M'}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        // The reply must have eight bytes or more, with P first, M seventh and 0x06 eighth.
        EXPECT_EQ(wakeUpAnswered(c.bytes), c.answered) << c.bytes.size();
    }
}

TEST(WakeUp, AnAnswerEndsTheWakeUpAndTheStepsBeginAtStepOne) {
    TransferSequence s(130);
    s.wakeUpSent();
    EXPECT_FALSE(s.lookAtInput(7)) << "seven bytes are not yet a reply";
    EXPECT_TRUE(s.lookAtInput(8));
    // A right answer moves to Steps at step 1 with attempt 1 and no retries.
    s.wakeUpReply(Answered);
    EXPECT_EQ(s.stage(), Stage::Steps);
    EXPECT_TRUE(s.wokeUp());
    EXPECT_EQ(s.step(), 1);
    EXPECT_EQ(s.attempt(), 1);
    EXPECT_EQ(s.retryCount(), 0);
    EXPECT_FALSE(s.settleBeforeSteps()) << "one PROGRAM, one answer: nothing more can come";
}

TEST(WakeUp, AnAnswerAfterASilentAttemptLetsTheLineFallQuietFirst) {
    TransferSequence s(130);
    silentAttempt(s);
    s.wakeUpSent();
    ASSERT_TRUE(s.lookAtInput(8));
    s.wakeUpReply(Answered);
    EXPECT_EQ(s.stage(), Stage::Steps);
    EXPECT_TRUE(s.settleBeforeSteps()) << "the first PROGRAM may still be answered";
}

TEST(WakeUp, AWrongReplyEndsTheAttemptAtOnce) {
    TransferSequence s(3);
    s.wakeUpSent();
    ASSERT_TRUE(s.lookAtInput(9));
    // A wrong reply ends the attempt without further looks, so the next attempt starts with its
    // look count back at 0.
    s.wakeUpReply(Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(s.stage(), Stage::WakeUpSend);
    EXPECT_EQ(s.attempt(), 2);
    s.wakeUpSent();
    EXPECT_EQ(s.checks(), 0);
}

TEST(WakeUp, FifteenSilentAttemptsOfThirtyOneLooksThenTheStepsRunAllTheSame) {
    TransferSequence s(3);
    // Running every attempt silent uses up the wake-up, and the steps then begin anyway.
    for (int attempt = 1; attempt <= TransferSequence::WakeUpAttempts; ++attempt) {
        EXPECT_EQ(s.attempt(), attempt);
        silentAttempt(s);
    }
    EXPECT_EQ(s.stage(), Stage::Steps);
    EXPECT_FALSE(s.wokeUp());
    EXPECT_EQ(s.step(), 1);
    EXPECT_FALSE(s.lookAtInput(100)) << "looks after the wake-up change nothing";
    EXPECT_EQ(s.stage(), Stage::Steps);
}

TEST(StepLoop, SuccessesWalkToTheLastStep) {
    TransferSequence s(3);
    s.wakeUpSent();
    s.lookAtInput(8);
    s.wakeUpReply(Answered);
    // Each success advances one step, and success at step 3 of 3 ends the operation.
    s.stepSucceeded();
    s.stepSucceeded();
    EXPECT_EQ(s.step(), 3);
    EXPECT_EQ(s.stage(), Stage::Steps);
    s.stepSucceeded();
    EXPECT_EQ(s.stage(), Stage::Succeeded);
}

TEST(StepLoop, AFailedStepRunsAgainAfterTheHandshakeAndTheTwelfthFailureAbandons) {
    TransferSequence s(130);
    s.wakeUpSent();
    s.lookAtInput(8);
    s.wakeUpReply(Answered);
    for (int failure = 1; failure <= 12; ++failure) {
        // Five successes put the failure past step 1: at step 6 the first time, then five past
        // each resumed step.
        for (int k = 1; k <= 5; ++k) {
            s.stepSucceeded();
        }
        const int failed = s.step();
        ASSERT_GT(failed, 1);
        const TransferSequence::Failure f = s.stepFailed();
        EXPECT_EQ(f.retryCount, failure);
        EXPECT_EQ(s.retryCount(), failure);
        // From the eighth failure on the try count is shown, and the twelfth failure abandons.
        EXPECT_EQ(f.showTryCount, failure >= 8) << failure;
        EXPECT_EQ(f.abandoned, failure == 12) << failure;
        if (failure < 12) {
            EXPECT_EQ(s.stage(), Stage::Settling) << "the line settles before the retry";
            s.stepSucceeded();
            EXPECT_EQ(s.step(), 1) << "no step runs while the line settles";
            // A quiet line sends the sequence back to step 1 and keeps the failed step in
            // resumeAt.
            EXPECT_FALSE(s.lineSettled(true).abandoned);
            EXPECT_EQ(s.stage(), Stage::Steps);
            EXPECT_EQ(s.step(), 1) << "the radio is woken and shaken hands with first";
            EXPECT_TRUE(s.rejoining());
            EXPECT_EQ(s.resumeAt(), failed);
            // The handshake's success jumps straight to resumeAt and skips the blocks already
            // moved.
            s.stepSucceeded();
            EXPECT_EQ(s.step(), failed) << "then the step that failed, not the blocks before it";
            EXPECT_FALSE(s.rejoining());
            EXPECT_EQ(s.resumeAt(), 0);
        }
    }
    EXPECT_EQ(s.stage(), Stage::Abandoned);
    // An abandoned sequence ignores further calls.
    s.stepSucceeded();
    EXPECT_EQ(s.stage(), Stage::Abandoned);
}

// The failed step waits through failures of the handshake before it and of a busy line; a failed
// first handshake has no step waiting, and a failed last step still ends the operation.
TEST(StepLoop, TheFailedStepWaitsThroughFailuresOfTheHandshakeBeforeIt) {
    struct Case {
        int failAt;
        int handshakeFailures;
        bool busyLine;
        int resumeAt;
    };
    // Each row gives the failing step, the handshake failures that follow, whether the line was
    // busy once, and the expected resumeAt. Failing at step 1 leaves nothing to resume.
    const Case cases[] = {
        {7, 0, false, 7}, {7, 2, false, 7}, {7, 1, true, 7}, {1, 1, false, 0}, {9, 0, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.failAt));
        TransferSequence s(9);
        for (int attempt = 1; attempt <= TransferSequence::WakeUpAttempts; ++attempt) {
            silentAttempt(s);
        }
        while (s.step() < c.failAt) {
            s.stepSucceeded();
        }
        s.stepFailed();
        if (c.busyLine) {
            EXPECT_FALSE(s.lineSettled(false).abandoned);
        }
        s.lineSettled(true);
        for (int h = 0; h < c.handshakeFailures; ++h) {
            ASSERT_EQ(s.step(), 1);
            s.stepFailed();
            s.lineSettled(true);
        }
        EXPECT_EQ(s.step(), 1);
        EXPECT_EQ(s.resumeAt(), c.resumeAt);
        // Every failure counts as a retry, whether it is the step's own, a handshake failure or
        // the busy line.
        EXPECT_EQ(s.retryCount(), 1 + c.handshakeFailures + (c.busyLine ? 1 : 0));
        s.stepSucceeded();
        // With nothing to resume, success at step 1 goes on to step 2.
        EXPECT_EQ(s.step(), c.resumeAt > 1 ? c.resumeAt : 2);
        while (s.stage() == Stage::Steps) {
            s.stepSucceeded();
        }
        EXPECT_EQ(s.stage(), Stage::Succeeded);
    }
}

TEST(StepLoop, ElevenFailuresStillCompleteTheOperation) {
    TransferSequence s(2);
    for (int attempt = 1; attempt <= TransferSequence::WakeUpAttempts; ++attempt) {
        silentAttempt(s);
    }
    for (int failure = 1; failure <= 11; ++failure) {
        // Eleven failures stay short of abandoning, so both steps still succeed.
        EXPECT_FALSE(s.stepFailed().abandoned);
        s.lineSettled(true);
    }
    s.stepSucceeded();
    s.stepSucceeded();
    EXPECT_EQ(s.stage(), Stage::Succeeded);
    EXPECT_EQ(s.retryCount(), 11);
}

// A line that stays busy after a failure costs one more failure per cap, up to the twelfth.
TEST(StepLoop, ABusyLineCountsAsAFailureUntilTheOperationIsAbandoned) {
    TransferSequence s(5);
    s.wakeUpSent();
    s.lookAtInput(8);
    s.wakeUpReply(Answered);
    s.stepFailed();
    for (int failure = 2; failure <= 12; ++failure) {
        // Each busy report counts one more failure and keeps the stage Settling until the twelfth
        // failure.
        ASSERT_EQ(s.stage(), Stage::Settling);
        const TransferSequence::Failure f = s.lineSettled(false);
        EXPECT_EQ(f.retryCount, failure);
        EXPECT_EQ(f.showTryCount, failure >= 8);
        EXPECT_EQ(f.abandoned, failure == 12);
    }
    EXPECT_EQ(s.stage(), Stage::Abandoned);
    EXPECT_TRUE(s.lineSettled(true).abandoned) << "an abandoned operation stays abandoned";
    EXPECT_EQ(s.stage(), Stage::Abandoned);
}

TEST(LineSettle, QuietForTwentyMillisecondsOrBusyAtTheCap) {
    static_assert(QuietLineMs == 20, "ten byte times are shorter than an adapter's 16 ms hold");
    struct Case {
        int sinceFailure;
        int sinceLastByte;
        LineState state;
        int waitMs;
    };
    // The silence used is the lesser of the two times. The line is Quiet at 20 ms of silence,
    // which wins even past the cap, and Busy at 250 ms after the failure without it. Otherwise it
    // waits for the nearer of the two: for 240 and 2, quiet needs 18 ms but the cap only 10.
    const Case cases[] = {
        {0, 1000, LineState::Settling, 20},  // the failure counts as the last byte
        {20, 1000, LineState::Quiet, 0},
        {25, 10, LineState::Settling, 10},
        {40, 20, LineState::Quiet, 0},
        {240, 2, LineState::Settling, 10},  // the cap comes before the quiet
        {250, 0, LineState::Busy, 0},
        {300, 30, LineState::Quiet, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settleLine(c.sinceFailure, c.sinceLastByte), c.state) << c.sinceFailure;
        if (c.state == LineState::Settling) {
            EXPECT_EQ(settleWaitMs(c.sinceFailure, c.sinceLastByte), c.waitMs) << c.sinceFailure;
        }
    }
}

TEST(Bounds, AnEndAboveTheRadiosMemoryIsRefusedForItsOperationOnly) {
    // A read checks only the first end and a write only the second, and an end above 0x1FFF is
    // refused.
    EXPECT_FALSE(endBeyondMemory(ComOperation::Read, 0x1FFF, 0x1EFF));
    EXPECT_TRUE(endBeyondMemory(ComOperation::Read, 0x2000, 0x1EFF));
    EXPECT_FALSE(endBeyondMemory(ComOperation::Write, 0x2000, 0x1FFF));
    EXPECT_TRUE(endBeyondMemory(ComOperation::Write, 0x0000, 0xFFFF));
}

}  // namespace
}  // namespace rq810

#pragma once
// The course of one read or write around its protocol steps: the wake-up attempts before the
// first step, then passes over the steps in which every failure is counted, the radio woken and
// the handshake run again, and the operation goes on with the step that failed, until the last
// step succeeds or the twelfth failure gives up. It decides only; the port layer carries out what
// it says.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "comm/protocol_script.h"

namespace rq810 {

// The highest address of the radio's memory; a read or write must end at or below it.
constexpr uint16_t HighestRadioAddress = 0x1FFF;

// The end bound of the operation lies beyond the radio's memory: such a read or write is refused
// before anything is sent, so it never runs halfway.
bool endBeyondMemory(ComOperation operation, uint16_t readEnd, uint16_t writeEnd);

// The line after a failed exchange: the retry waits until no byte has arrived for QuietLineMs,
// the longer of ten byte times at 9600 baud and the 16 ms a USB serial adapter may hold bytes.
// A line still busy after SettleCapMs fails the retry instead.
constexpr int ByteTimeUs = 1042;
constexpr int QuietLineMs = std::max((10 * ByteTimeUs + 999) / 1000, 20);
constexpr int SettleCapMs = 250;

enum class LineState {
    Settling,  // look again after settleWaitMs
    Quiet,     // clear the buffers and retry
    Busy,      // the cap has passed with bytes still arriving
};

// The failure itself counts as the last byte when none has arrived since.
LineState settleLine(int msSinceFailure, int msSinceLastByte);
// How long to wait before the state can change.
int settleWaitMs(int msSinceFailure, int msSinceLastByte);

class TransferSequence {
  public:
    static constexpr int WakeUpAttempts = 15;
    static constexpr int WakeUpChecks = 31;
    static constexpr int WakeUpCheckMs = 1;
    // A wake-up reply is judged once more than this many bytes wait: the echo and the ack.
    static constexpr std::size_t WakeUpReplyAbove = 7;
    // The failure count is shown from the 8th failure; the 12th abandons the operation.
    static constexpr int TryCountShownAbove = 7;
    static constexpr int AbandonAbove = 11;

    enum class Stage {
        WakeUpSend,   // clear the output, send PROGRAM, clear the input
        WakeUpCheck,  // look at the input, then wait WakeUpCheckMs and look again
        Steps,        // run step(); report how it went
        Settling,     // a step failed: wait for a quiet line, then report it with lineSettled
        Succeeded,
        Abandoned,
    };

    explicit TransferSequence(int stepCount);

    Stage stage() const { return stage_; }
    int attempt() const { return attempt_; }
    int checks() const { return checks_; }
    int step() const { return step_; }
    int stepCount() const { return stepCount_; }
    // The step that failed last, which runs again once the repeated handshake has succeeded; 0
    // when no failed step waits. The blocks before it stay moved: a read keeps them, a write does
    // not send them again.
    int resumeAt() const { return resumeAt_; }
    // The step in force is the handshake repeated before resumeAt(): it adds no progress.
    bool rejoining() const { return step_ == 1 && resumeAt_ > 1; }
    // Failures so far; it also lengthens the receive time-out of the next script.
    int retryCount() const { return retryCount_; }
    // Whether an attempt of the wake-up was answered.
    bool wokeUp() const { return wokeUp_; }
    // A radio that answered an earlier wake-up late may still be answering it when the wake-up
    // ends: the steps then begin on a quiet line, or those bytes would be taken for the
    // handshake's and fail a step whose own answer came in time.
    bool settleBeforeSteps() const { return attempt_ > 1; }

    // PROGRAM has gone out: the checks of this attempt begin.
    void wakeUpSent();
    // One look at the input with `waiting` bytes in it. True when they must be read now and
    // handed to wakeUpReply; otherwise the look is counted, and after the last look of an
    // attempt the next attempt begins, or after the last attempt the steps.
    bool lookAtInput(std::size_t waiting);
    // Everything that was waiting: the echo's first and last letter and the radio's ack end
    // the wake-up; anything else ends this attempt at once.
    void wakeUpReply(std::span<const uint8_t> bytes);

    // The step in force succeeded: the next one, the failed step after a repeated handshake, or
    // the operation has succeeded.
    void stepSucceeded();

    struct Failure {
        int retryCount;
        bool showTryCount;
        bool abandoned;
    };
    // The step in force failed: counted, then either the line settles before the handshake runs
    // again, or the operation is abandoned.
    Failure stepFailed();
    // The line after a failure: quiet, the handshake runs again; still busy, that counts as one
    // more failure, and the line settles again unless the operation is abandoned.
    Failure lineSettled(bool quiet);

    // The operation ended for another reason (an error, a lost port).
    void abandon() { stage_ = Stage::Abandoned; }

  private:
    void nextAttempt();
    Failure countFailure();

    int stepCount_;
    Stage stage_ = Stage::WakeUpSend;
    int attempt_ = 1;
    int checks_ = 0;
    int step_ = 1;
    int resumeAt_ = 0;
    int retryCount_ = 0;
    bool wokeUp_ = false;
};

// Whether the bytes waiting after PROGRAM are its echo followed by the radio's ack.
bool wakeUpAnswered(std::span<const uint8_t> bytes);

}  // namespace rq810

#pragma once
// The course of one read or write around its protocol steps: the wake-up attempts before the
// first step, then passes over the steps in which every failure is counted and starts the
// operation again from step 1, until the last step succeeds or the twelfth failure gives up. It
// decides only; the port layer carries out what it says.

#include <cstddef>
#include <cstdint>
#include <span>

namespace rq810 {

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
        Succeeded,
        Abandoned,
    };

    explicit TransferSequence(int stepCount);

    Stage stage() const { return stage_; }
    int attempt() const { return attempt_; }
    int checks() const { return checks_; }
    int step() const { return step_; }
    int stepCount() const { return stepCount_; }
    // Failures so far; it also lengthens the receive time-out of the next script.
    int retryCount() const { return retryCount_; }
    // Whether an attempt of the wake-up was answered.
    bool wokeUp() const { return wokeUp_; }

    // PROGRAM has gone out: the checks of this attempt begin.
    void wakeUpSent();
    // One look at the input with `waiting` bytes in it. True when they must be read now and
    // handed to wakeUpReply; otherwise the look is counted, and after the last look of an
    // attempt the next attempt begins, or after the last attempt the steps.
    bool lookAtInput(std::size_t waiting);
    // Everything that was waiting: the echo's first and last letter and the radio's ack end
    // the wake-up; anything else ends this attempt at once.
    void wakeUpReply(std::span<const uint8_t> bytes);

    // The step in force succeeded: the next one, or the operation has succeeded.
    void stepSucceeded();

    struct Failure {
        int retryCount;
        bool showTryCount;
        bool abandoned;
    };
    // The step in force failed: counted, then either step 1 again or the operation abandoned.
    Failure stepFailed();

    // The operation ended for another reason (an error, a lost port).
    void abandon() { stage_ = Stage::Abandoned; }

  private:
    void nextAttempt();

    int stepCount_;
    Stage stage_ = Stage::WakeUpSend;
    int attempt_ = 1;
    int checks_ = 0;
    int step_ = 1;
    int retryCount_ = 0;
    bool wokeUp_ = false;
};

// Whether the bytes waiting after PROGRAM are its echo followed by the radio's ack.
bool wakeUpAnswered(std::span<const uint8_t> bytes);

}  // namespace rq810

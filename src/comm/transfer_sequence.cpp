/*
 * Carries out the decisions declared for TransferSequence: wake-up attempts made of one send and a
 * series of looks at the input, then passes over the steps. In those passes each failure is
 * counted, the line is left to settle, and the run returns through step 1 to the step that failed.
 * The free functions bound the operation's end address and time the settling of the line.
 */
#include "comm/transfer_sequence.h"

#include <utility>

#include "comm/wire.h"

namespace rq810 {

namespace {
constexpr std::size_t EchoFirst = 0;
// A wake-up reply holds the echo of Program at indexes 0 to size-1 and the ack right after it;
// only the echo's first and last bytes are compared.
constexpr std::size_t EchoLast = wire::Program.size() - 1;
constexpr std::size_t AckAt = wire::Program.size();
}  // namespace

// The size must exceed AckAt, so a reply that lacks even the ack byte is refused before any index
// is read.
bool wakeUpAnswered(std::span<const uint8_t> bytes) {
    return bytes.size() > AckAt && bytes[EchoFirst] == wire::Program[EchoFirst] &&
           bytes[EchoLast] == wire::Program[EchoLast] && bytes[AckAt] == wire::Ack;
}

TransferSequence::TransferSequence(int stepCount) : stepCount_(stepCount) {}

void TransferSequence::wakeUpSent() {
    if (stage_ == Stage::WakeUpSend) {
        stage_ = Stage::WakeUpCheck;
        checks_ = 0;
    }
}

bool TransferSequence::lookAtInput(std::size_t waiting) {
    if (stage_ != Stage::WakeUpCheck) {
        return false;
    }
    if (waiting > WakeUpReplyAbove) {
        return true;
    }
    // The 31st look without more than seven bytes waiting ends this attempt.
    if (++checks_ >= WakeUpChecks) {
        nextAttempt();
    }
    return false;
}

void TransferSequence::wakeUpReply(std::span<const uint8_t> bytes) {
    if (stage_ != Stage::WakeUpCheck) {
        return;
    }
    if (wakeUpAnswered(bytes)) {
        wokeUp_ = true;
        stage_ = Stage::Steps;
        return;
    }
    nextAttempt();
}

// Without an answer after the last attempt the steps run all the same: the handshake of step 1
// sends PROGRAM again.
void TransferSequence::nextAttempt() {
    // attempt_ starts at 1, so at most 15 PROGRAM sends go out before the steps begin unanswered.
    if (attempt_ >= WakeUpAttempts) {
        stage_ = Stage::Steps;
        return;
    }
    ++attempt_;
    checks_ = 0;
    stage_ = Stage::WakeUpSend;
}

void TransferSequence::stepSucceeded() {
    if (stage_ != Stage::Steps) {
        return;
    }
    if (rejoining()) {
        // Back on the failed step: resumeAt_ is cleared, so the next success advances normally.
        step_ = std::exchange(resumeAt_, 0);
        return;
    }
    // Example with stepCount 3: success of step 3 makes step_ 4, past the count, so the operation
    // has succeeded.
    if (++step_ > stepCount_) {
        stage_ = Stage::Succeeded;
    }
}

TransferSequence::Failure TransferSequence::countFailure() {
    ++retryCount_;
    // The 12th failure makes retryCount_ 12, above 11.
    const bool abandoned = retryCount_ > AbandonAbove;
    stage_ = abandoned ? Stage::Abandoned : Stage::Settling;
    // The radio may have left programming mode: it is woken and shaken hands with again before
    // the failed step. A failure of that handshake keeps the step waiting.
    if (!abandoned && step_ > 1) {
        resumeAt_ = step_;
        step_ = 1;
    }
    return {retryCount_, retryCount_ > TryCountShownAbove, abandoned};
}

TransferSequence::Failure TransferSequence::stepFailed() {
    if (stage_ != Stage::Steps) {
        // Outside Steps nothing is counted; the current count is reported as it stands.
        return {retryCount_, retryCount_ > TryCountShownAbove, stage_ == Stage::Abandoned};
    }
    return countFailure();
}

TransferSequence::Failure TransferSequence::lineSettled(bool quiet) {
    if (stage_ != Stage::Settling) {
        return {retryCount_, retryCount_ > TryCountShownAbove, stage_ == Stage::Abandoned};
    }
    // A line still busy is one more failure; countFailure sets the stage to Settling again or to
    // Abandoned.
    if (!quiet) {
        return countFailure();
    }
    stage_ = Stage::Steps;
    return {retryCount_, retryCount_ > TryCountShownAbove, false};
}

bool endBeyondMemory(ComOperation operation, uint16_t readEnd, uint16_t writeEnd) {
    // A read checks only readEnd, any other operation only writeEnd; an end of 0x2000 is refused,
    // 0x1FFF passes.
    return (operation == ComOperation::Read ? readEnd : writeEnd) > HighestRadioAddress;
}

LineState settleLine(int msSinceFailure, int msSinceLastByte) {
    // QuietLineMs works out to max(11, 20) = 20. Example: 30 ms since the failure and 5 ms since a
    // byte give min 5 < 20, and 30 < 250, so the line is Settling.
    if (std::min(msSinceLastByte, msSinceFailure) >= QuietLineMs) {
        return LineState::Quiet;
    }
    return msSinceFailure >= SettleCapMs ? LineState::Busy : LineState::Settling;
}

int settleWaitMs(int msSinceFailure, int msSinceLastByte) {
    // Same example: quiet in 20 - 5 = 15 ms, cap in 250 - 30 = 220 ms, so the wait is 15 ms. Past
    // the cap the second term turns negative, and the floor of 1 ms keeps the wait positive.
    const int quietIn = QuietLineMs - std::min(msSinceLastByte, msSinceFailure);
    return std::max(1, std::min(quietIn, SettleCapMs - msSinceFailure));
}

}  // namespace rq810

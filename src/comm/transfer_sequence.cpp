#include "comm/transfer_sequence.h"

#include "comm/wire.h"

namespace rq810 {

namespace {
constexpr std::size_t EchoFirst = 0;
constexpr std::size_t EchoLast = wire::Program.size() - 1;
constexpr std::size_t AckAt = wire::Program.size();
}  // namespace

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
    if (++step_ > stepCount_) {
        stage_ = Stage::Succeeded;
    }
}

TransferSequence::Failure TransferSequence::stepFailed() {
    if (stage_ != Stage::Steps) {
        return {retryCount_, retryCount_ > TryCountShownAbove, stage_ == Stage::Abandoned};
    }
    ++retryCount_;
    const bool abandoned = retryCount_ > AbandonAbove;
    if (abandoned) {
        stage_ = Stage::Abandoned;
    } else {
        step_ = 1;
    }
    return {retryCount_, retryCount_ > TryCountShownAbove, abandoned};
}

}  // namespace rq810

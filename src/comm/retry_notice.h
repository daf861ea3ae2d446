#pragma once
// What the user is told of each retry of a transfer: which step is tried again, the how-many-th
// retry it is, and why the step failed, in one line such as "retrying block 0x1D40 (retry 2 of
// 11): no reply within 131 ms".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "comm/exchange_timing.h"
#include "comm/protocol_script.h"

namespace rq810 {

class SoftFaceCatalogue;

namespace text {
constexpr int RetryingBlock = 840;      // %1 the block's address, %2 the retry, %3 the most
constexpr int RetryingHandshake = 841;  // %1 the retry, %2 the most, %3 why
constexpr int RetryingEnd = 842;        // %1 the retry, %2 the most, %3 why
constexpr int WhyNoReply = 843;         // %1 milliseconds
constexpr int WhyShortReply = 844;      // %1 bytes come, %2 bytes awaited, %3 milliseconds
constexpr int WhyWrongReply = 845;
constexpr int WhyLineBusy = 846;  // %1 milliseconds
constexpr int WhyOtherError = 847;
}  // namespace text

enum class RetryCause {
    NoReply,     // not one byte of the reply within the wait
    ShortReply,  // part of it
    WrongReply,  // all of it, but not as expected
    LineBusy,    // the line did not fall quiet after the failure
    OtherError,  // the exchange did not end by itself: a port or script error
};

struct RetryNotice {
    enum class Step { Handshake, Block, End };
    Step step = Step::Handshake;
    uint16_t blockStart = 0;  // for a block step
    int retry = 0;            // 1 for the first retry
    int most = 0;             // the retries an operation may have: eleven
    RetryCause cause = RetryCause::OtherError;
    int waitedMs = 0;  // the wait allowed the reply, or the settle cap for a busy line
    std::size_t replyBytes = 0;
    std::size_t replyAwaited = 0;
};

// The retry of step `step` of the operation, with why it failed taken from the step's last
// exchange: none when the step ended without one.
RetryNotice retryNotice(const ProtocolOperation& operation, int step, int retry,
                        const std::optional<ExchangeTiming>& lastExchange);
// The same for a line that stayed busy for busyMs after a failure.
RetryNotice busyLineNotice(const ProtocolOperation& operation, int step, int retry, int busyMs);

std::string retryText(const SoftFaceCatalogue& texts, const RetryNotice& notice);

}  // namespace rq810

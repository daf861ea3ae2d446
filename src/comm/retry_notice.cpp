/*
 * Builds the notice shown for a retry and renders it as one catalogue text. noticeFor names the
 * step from the operation's script. retryNotice adds the cause taken from the step's last
 * exchange, and busyLineNotice adds the busy-line cause. retryText picks the text by step and
 * fills in the retry, the limit and the cause line from causeText.
 */
#include "comm/retry_notice.h"

#include "comm/transfer_sequence.h"
#include "image/memory_image.h"
#include "text/fill_in.h"
#include "text/soft_face.h"

namespace rq810 {

namespace {

RetryNotice noticeFor(const ProtocolOperation& operation, int step, int retry) {
    RetryNotice n;
    n.retry = retry;
    n.most = TransferSequence::AbandonAbove;
    const ProtocolStep& s = operation.step(step);
    // A step that moves a block is a block step whatever its number; of the other steps, step 1 is
    // the handshake and any later one is the end.
    if (s.blockLength > 0) {
        n.step = RetryNotice::Step::Block;
        n.blockStart = s.blockStart;
    } else {
        n.step = step == 1 ? RetryNotice::Step::Handshake : RetryNotice::Step::End;
    }
    return n;
}

std::string causeText(const SoftFaceCatalogue& texts, const RetryNotice& n) {
    const std::string ms = std::to_string(n.waitedMs);
    switch (n.cause) {
        case RetryCause::NoReply:
            return fillIn(texts[text::WhyNoReply], {ms});
        case RetryCause::ShortReply:
            return fillIn(texts[text::WhyShortReply],
                          {std::to_string(n.replyBytes), std::to_string(n.replyAwaited), ms});
        case RetryCause::WrongReply:
            return texts[text::WhyWrongReply];
        case RetryCause::LineBusy:
            return fillIn(texts[text::WhyLineBusy], {ms});
        case RetryCause::OtherError:
            break;
    }
    return texts[text::WhyOtherError];
}

}  // namespace

RetryNotice retryNotice(const ProtocolOperation& operation, int step, int retry,
                        const std::optional<ExchangeTiming>& lastExchange) {
    RetryNotice n = noticeFor(operation, step, retry);
    // Without an exchange the cause stays OtherError and waitedMs stays 0.
    if (!lastExchange) {
        n.cause = RetryCause::OtherError;
        return n;
    }
    const ExchangeTiming& t = *lastExchange;
    n.waitedMs = t.allowedMs;
    // The counts include the echo of the bytes sent, so the echo is subtracted. For example, 10
    // awaited, 4 echoed and 7 seen give 3 of 6 reply bytes, a ShortReply; 4 or fewer seen give 0,
    // a NoReply. The comparison keeps the unsigned subtraction from wrapping.
    n.replyAwaited = t.bytesAwaited - t.bytesEchoed;
    n.replyBytes = t.bytesSeen > t.bytesEchoed ? t.bytesSeen - t.bytesEchoed : 0;
    // A complete reply that did not match wins over the counts.
    n.cause = t.replied           ? RetryCause::WrongReply
              : n.replyBytes == 0 ? RetryCause::NoReply
                                  : RetryCause::ShortReply;
    return n;
}

RetryNotice busyLineNotice(const ProtocolOperation& operation, int step, int retry, int busyMs) {
    RetryNotice n = noticeFor(operation, step, retry);
    n.cause = RetryCause::LineBusy;
    n.waitedMs = busyMs;
    return n;
}

std::string retryText(const SoftFaceCatalogue& texts, const RetryNotice& n) {
    const std::string retry = std::to_string(n.retry);
    const std::string most = std::to_string(n.most);
    const std::string why = causeText(texts, n);
    switch (n.step) {
        case RetryNotice::Step::Block:
            // The address goes in after "0x" as its high byte and then its low byte, each through
            // FormatByteDat.
            return fillIn(texts[text::RetryingBlock], {"0x" + FormatByteDat(n.blockStart >> 8) +
                                                           FormatByteDat(n.blockStart & 0xFF),
                                                       retry, most, why});
        case RetryNotice::Step::End:
            return fillIn(texts[text::RetryingEnd], {retry, most, why});
        case RetryNotice::Step::Handshake:
            break;
    }
    return fillIn(texts[text::RetryingHandshake], {retry, most, why});
}

}  // namespace rq810

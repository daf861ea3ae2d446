/*
 * Formats one exchange's timing as a single indented trace line. The line has a short form for a
 * completed reply and a longer form for one that ran out of time.
 */
#include "comm/exchange_timing.h"

#include "base/convert.h"

namespace rq810 {

std::string exchangeTimingLine(const ExchangeTiming& t) {
    std::string line = "    at " + fixedText(t.sentMs, 1) + " ms: ";
    if (t.replied) {
        return line + "reply after " + fixedText(t.waitedMs, 1) + " ms (allowed " +
               std::to_string(t.allowedMs) + " ms)";
    }
    // The long form adds how many of the awaited bytes came and how late the time-out woke. It
    // gives the first byte's delay only when at least one byte arrived.
    return line + "no complete reply after " + fixedText(t.waitedMs, 1) + " ms (allowed " +
           std::to_string(t.allowedMs) + " ms): " + std::to_string(t.bytesSeen) + " of " +
           std::to_string(t.bytesAwaited) + " bytes" +
           (t.bytesSeen > 0 ? ", the first after " + fixedText(t.firstByteMs, 1) + " ms" : "") +
           "; the time-out was taken " + fixedText(t.wokeLateMs, 1) + " ms late";
}

}  // namespace rq810

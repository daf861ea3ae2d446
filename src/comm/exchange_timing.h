#pragma once
// The timing of one exchange with the radio as --trace shows it: when the burst went out, how
// long its reply took against the wait allowed, and, for a reply that never completed, how many
// of its bytes had come and how late our own time-out woke us. The last figure tells a radio that
// answered late from a tool that looked late.

#include <cstddef>
#include <string>

namespace rq810 {

struct ExchangeTiming {
    double sentMs = 0;    // since the transfer began
    double waitedMs = 0;  // from the burst sent to the reply complete, or to the time-out
    int allowedMs = 0;    // the wait the exchange was given
    bool replied = false;
    std::size_t bytesSeen = 0;     // echo and reply bytes that had come
    std::size_t bytesAwaited = 0;  // echo and reply bytes the exchange waits for
    double firstByteMs = 0;        // from the burst sent to the first of them taken in
    double wokeLateMs = 0;         // how much later than asked the time-out was carried out
    std::size_t bytesEchoed = 0;   // the first of the bytes awaited: the echo of the burst
};

// One trace line, indented below the exchange's own lines.
std::string exchangeTimingLine(const ExchangeTiming& timing);

}  // namespace rq810

#pragma once
// The date of the last write to the radio, stamped into the image before every write.

namespace rq810 {

class Clock;
class ErrorLog;
class MemoryImage;

namespace addr {
constexpr unsigned LastWriteYear = 0x1C58;  // last two digits of the year
constexpr unsigned LastWriteMonth = 0x1C59;
constexpr unsigned LastWriteDay = 0x1C5A;
}  // namespace addr

// Today's date from the clock, as three plain binary numbers.
void WriteComDat(MemoryImage& TempData, const Clock& clock, ErrorLog& log);

}  // namespace rq810

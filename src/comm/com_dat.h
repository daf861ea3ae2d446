#pragma once
// The last-write date the tool stamps into the image before a write.

#include <cstddef>

namespace rq810 {

class Workspace;

namespace addr {
// Year's last two digits, month 1-12, day 1-31, as plain binary numbers.
constexpr std::size_t LastWriteDate = 0x1C58;
}  // namespace addr

// Stamps today's date from the workspace clock.
void WriteComDat(Workspace& ws);

}  // namespace rq810

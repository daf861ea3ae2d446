#pragma once
// The three bands of the series and the bytes of the radio's memory that identify a radio: its
// band byte and its software version.

#include <cstddef>
#include <cstdint>

#include "channels/band_table.h"

namespace rq810 {

namespace addr {
// Software version major, minor, then its year, month and day as two hexadecimal digits each.
constexpr std::size_t SoftVersion = 0x1C30;
constexpr std::size_t SoftVersionLength = 5;
}  // namespace addr

// A stored band above the last counts as the last, a negative one as the first: the tool always
// has a band.
int normalBand(int bandIndex);
uint8_t bandByte(int bandIndex);

}  // namespace rq810

#pragma once
// The three bands of the series and the bytes of the radio's memory that identify a radio: its
// band byte and its software version.

#include <array>
#include <cstddef>
#include <cstdint>

namespace rq810 {

constexpr int BandCount = 3;

namespace addr {
constexpr std::size_t BandByte = 0x1F05;
// Software version major, minor, then its year, month and day as two hexadecimal digits each.
constexpr std::size_t SoftVersion = 0x1C30;
constexpr std::size_t SoftVersionLength = 5;
}  // namespace addr

// Band byte of each BandIndex: 134-175.995, 340-399.995, 400-479.995 MHz.
constexpr std::array<uint8_t, BandCount> BandBytes = {0x5A, 0x79, 0xA5};

// A stored band above the last counts as the last; a negative one raises error 9.
int normalBand(int bandIndex);
uint8_t bandByte(int bandIndex);

}  // namespace rq810

#pragma once
// The three bands of the radio series and everything that follows the band: list text, band
// byte, range texts and digits, frequency limits and the band's bytes of the default channel.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace rq810 {

namespace addr {
constexpr std::size_t RangeMarker = 0x1F00;  // 0x5C: the next four bytes hold the range
constexpr std::size_t RangeLowWord = 0x1F01;
constexpr std::size_t RangeHighWord = 0x1F03;
constexpr std::size_t BandMarker = 0x1F05;
constexpr std::size_t VfoRangeText = 0x1C10;  // eight ASCII digits: 0LLL then 0HHH
constexpr std::size_t VfoRangeLowDigits = 0x1C11;
constexpr std::size_t VfoRangeHighDigits = 0x1C15;
}  // namespace addr

constexpr uint8_t RangeMarkerValue = 0x5C;

struct BandInfo {
    const char* listText;
    uint8_t marker;   // band byte at addr::BandMarker
    int rangeLowMhz;  // range texts and VFO range, whole MHz
    int rangeHighMhz;
    const char* rangeText;  // the eight ASCII digits at addr::VfoRangeText
    int32_t rxFreMin;       // frequency limits, 10 Hz units
    int32_t rxFreMax;
    uint8_t defByte0;  // default channel: receive frequency bytes 0 and 1
    uint8_t defByte1;
    uint8_t defByte12;  // default channel: offset byte 12
};

constexpr int BandCount = 3;

constexpr std::array<BandInfo, BandCount> Bands{{
    {"134.000 - 175.995MHz", 0x5A, 134, 175, "01340175", 13400000, 17599999, 0x01, 0x44, 0x06},
    {"340.000 - 399.995MHz", 0x79, 340, 399, "03400399", 34000000, 39999999, 0x03, 0x70, 0x50},
    {"400.000 - 479.995MHz", 0xA5, 400, 479, "04000479", 40000000, 47999999, 0x04, 0x50, 0x50},
}};

// The band of an index 0 to 2; nullptr for any other index.
constexpr const BandInfo* findBand(int band) {
    return band >= 0 && band < BandCount ? &Bands[static_cast<std::size_t>(band)] : nullptr;
}

// The band whose band byte is marker; none for any other byte.
constexpr std::optional<int> bandOfMarker(uint8_t marker) {
    for (int b = 0; b < BandCount; ++b) {
        if (Bands[static_cast<std::size_t>(b)].marker == marker) {
            return b;
        }
    }
    return std::nullopt;
}

}  // namespace rq810

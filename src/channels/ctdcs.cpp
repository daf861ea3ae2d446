/*
 * Converts between tone indexes, the 16-bit codes of CtdcsCode, and display texts. CtdcsName
 * builds its texts in the same order as CtdcsCode, so one index picks the same tone in both.
 */
#include "channels/ctdcs.h"

#include <cstdio>

#include "base/errors.h"

namespace rq810 {

namespace {

std::string dcsName(uint16_t digits, char polarity) {
    char buf[8];
    // %03X prints the three stored nibbles as they stand, so 0x023 gives D023N.
    std::snprintf(buf, sizeof buf, "D%03X%c", digits, polarity);
    return buf;
}

}  // namespace

std::vector<std::string> CtdcsName(std::string_view offText) {
    std::vector<std::string> names;
    names.reserve(ToneCount);
    names.emplace_back(offText);
    for (uint16_t tenths : CtcssTenths) {
        // 885 tenths gives 88.5.
        names.push_back(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
    }
    for (uint16_t digits : DcsDigits) {
        names.push_back(dcsName(digits, 'N'));
    }
    for (uint16_t digits : DcsDigits) {
        names.push_back(dcsName(digits, 'I'));
    }
    return names;
}

int16_t GetCtdcsSeq(uint8_t high, uint8_t low) {
    // The high byte comes first: 0x02 and 0x9E make code 670, index 1. An unknown code gives 0,
    // the same as off.
    return static_cast<int16_t>(ctdcsIndexOf(static_cast<uint16_t>(high << 8 | low)).value_or(0));
}

std::optional<int> ctdcsIndexOf(uint16_t code) {
    // A linear search over all 261 codes that returns the first match.
    for (int k = 0; k < ToneCount; ++k) {
        if (CtdcsCode[static_cast<std::size_t>(k)] == code) {
            return k;
        }
    }
    return std::nullopt;
}

std::string ctdcsText(const std::vector<std::string>& names, uint16_t code) {
    const std::optional<int> index = ctdcsIndexOf(code);
    return index ? names[static_cast<std::size_t>(*index)] : "?" + std::to_string(code);
}

uint16_t ctdcsCodeOf(int index) {
    if (index < 0 || index >= ToneCount) {
        raiseError(err::IndexOutOfRange);
    }
    return CtdcsCode[static_cast<std::size_t>(index)];
}

std::pair<uint8_t, uint8_t> ctdcsBytes(int index) {
    const uint16_t code = ctdcsCodeOf(index);
    return {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF)};
}

}  // namespace rq810

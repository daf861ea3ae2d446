#pragma once
// Channel names and the power-on message: six places drawn from a fixed character set, each
// stored as its ASCII code, unused places 0xFF.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "channels/channel_record.h"

namespace rq810 {

struct ValidChar {
    char character;
    uint8_t code;
};

constexpr int ValidCharCount = 39;

constexpr std::array<ValidChar, ValidCharCount> makeValidCharTbl() {
    std::array<ValidChar, ValidCharCount> t{};
    std::size_t i = 0;
    for (char c = '0'; c <= '9'; ++c) {
        t[i++] = {c, static_cast<uint8_t>(c)};
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        t[i++] = {c, static_cast<uint8_t>(c)};
    }
    t[i++] = {'-', 0x2D};
    t[i++] = {'/', 0x2F};
    t[i++] = {' ', 0x20};
    return t;
}

// Searched in this order: digits, capitals, "-", "/", space.
constexpr std::array<ValidChar, ValidCharCount> ValidCharTbl = makeValidCharTbl();

constexpr uint8_t NameUnused = 0xFF;

// Text to six codes: letters made capitals, characters outside the table dropped, the rest
// closing up; places beyond the sixth character kept are not stored.
ChNameBytes ChNameToIic(std::string_view text);
// Six codes to text; codes outside the table are skipped wherever they stand.
std::string IicToChName(const ChNameBytes& codes);

// The name an unnamed channel gets when it is opened: "CH-" and its row label.
std::string defaultChName(int position);

}  // namespace rq810

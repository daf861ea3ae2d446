/*
 * Adds up the decimal digits among a text's first DigitReaderWidth UTF-8 characters and skips
 * every other character.
 */
#include "base/digit_reader.h"

#include "base/ini_file.h"

namespace rq810 {

namespace {
constexpr int DigitReaderWidth = 9;
}  // namespace

int GetStrDat(std::string_view text, int fallback) {
    int value = 0;
    for (char c : cutUtf8(text, DigitReaderWidth)) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        }
    }
    return value > 1 ? value : fallback;
}

}  // namespace rq810

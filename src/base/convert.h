#pragma once
// Conversions of settings texts to numbers with the classic failures: text that is not a number
// is a type mismatch (13), a number beyond 16 bits an overflow (6).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rq810 {

struct LocalDateTime;

// The value of a hexadecimal digit, -1 for any other character.
constexpr int hexDigitValue(char c) {
    return (c >= '0' && c <= '9')   ? c - '0'
           : (c >= 'A' && c <= 'F') ? c - 'A' + 10
           : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                    : -1;
}

// The length of the UTF-8 sequence a lead byte announces; 1 for ASCII and for a byte that starts
// no sequence, so a count of characters never stalls on bad text.
constexpr std::size_t utf8LeadLength(unsigned char lead) {
    return lead < 0x80           ? 1
           : (lead >> 5) == 0x6  ? 2
           : (lead >> 4) == 0xE  ? 3
           : (lead >> 3) == 0x1E ? 4
                                 : 1;
}

// Decimal text to a 16-bit integer, halves rounded to even.
int16_t toInt16(std::string_view text);
// Hexadecimal text without prefix to a 16-bit value; up to four digits.
uint16_t hexToWord(std::string_view text);
// Whether text is a decimal number (sign, digits, one point, optional exponent).
bool isNumeric(std::string_view text);
// The decimal number of a numeric text; raises a type mismatch otherwise.
double toDouble(std::string_view text);
// value with places decimals and a point, whatever locale the process runs in ("12.50").
std::string fixedText(double value, int places);
// "2026-12-13 06:05:09", as logs and notices write a moment.
std::string dateTimeText(const LocalDateTime& t);

}  // namespace rq810

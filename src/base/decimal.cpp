/*
 * Turns numeric text into a sign, its significant digits and the power of ten of the last digit,
 * then scales by shifting that digit string instead of multiplying a double. decimalDigits is the
 * one parser. fitsDecimalPlaces uses its result to tell whether scaling would drop a non-zero
 * digit, and scaledDecimal shifts and then rounds halves to even. exactDecimal adds a plain-syntax
 * check in front of both, so what it returns is never rounded.
 */
#include "base/decimal.h"

#include <algorithm>
#include <string>

#include "base/ascii_text.h"
#include "base/convert.h"

namespace rq810 {

namespace {

// The digit-count checks in scaledDecimal compare against this before any arithmetic, so the
// accumulation loop cannot overflow int64_t.
constexpr int MaxDigits = 18;        // 10^18 and beyond do not fit the result
constexpr int ExponentCap = 100000;  // far beyond any digit count; keeps the sum from overflowing

// A numeric text as sign, significant digits and the power of ten of the last digit.
struct DecimalDigits {
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    int exponent = 0;
};

// Example: "-012.50e1" gives negative, digits "1250" and exponent -2 from the two digits after the
// point, then -1 after e1; 1250 × 10^-1 is -125 with the sign.
std::optional<DecimalDigits> decimalDigits(std::string_view text) {
    if (!isNumeric(text)) {
        return std::nullopt;
    }
    const std::string t = trimmed(text);
    DecimalDigits d;
    std::size_t i = 0;
    d.negative = t[i] == '-';
    if (t[i] == '+' || t[i] == '-') {
        ++i;
    }
    bool point = false;
    for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
        if (t[i] == '.') {
            point = true;
            continue;
        }
        if (point) {
            // Every digit after the point lowers the exponent, zeros included, so the exponent
            // keeps pointing at the last digit stored even when leading zeros are skipped: "0.05"
            // gives digits "5", exponent -2.
            --d.exponent;
        }
        // A text of only zeros leaves digits empty, which the callers read as the value zero.
        if (!d.digits.empty() || t[i] != '0') {
            d.digits += t[i];
        }
    }
    if (i < t.size()) {
        ++i;
        const bool negativeExponent = t[i] == '-';
        if (t[i] == '+' || t[i] == '-') {
            ++i;
        }
        int e = 0;
        for (; i < t.size(); ++i) {
            // The cap bounds a long exponent such as e9999999 at 100000, which still exceeds
            // MaxDigits, so scaledDecimal refuses it rather than overflowing.
            e = std::min(e * 10 + (t[i] - '0'), ExponentCap);
        }
        d.exponent += negativeExponent ? -e : e;
    }
    return d;
}

// Accepts "5." and ".5"; rejects "", "+", "." and anything with a blank or exponent.
bool isPlainDecimal(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (point == std::string_view::npos) {
        return !text.empty() && digits(text);
    }
    return text.size() > 1 && digits(text.substr(0, point)) && digits(text.substr(point + 1));
}

}  // namespace

bool fitsDecimalPlaces(std::string_view text, int places) {
    const std::optional<DecimalDigits> d = decimalDigits(text);
    if (!d) {
        return false;
    }
    // Trailing zeros of the digits are no places.
    const std::size_t last = d->digits.find_last_not_of('0');
    // Example: "1.2300" with 2 places gives digits "12300", exponent -4 and two trailing zeros;
    // -4+2+2 is 0, so it fits. "1.234" gives -3+0+2, which is below zero, so it does not.
    const int zeros = last == std::string::npos ? 0 : static_cast<int>(d->digits.size() - 1 - last);
    return d->digits.empty() || d->exponent + zeros + places >= 0;
}

std::optional<int64_t> scaledDecimal(std::string_view text, int places) {
    const std::optional<DecimalDigits> d = decimalDigits(text);
    if (!d) {
        return std::nullopt;
    }
    const bool negative = d->negative;
    const std::string& digits = d->digits;
    int exponent = d->exponent;
    if (digits.empty()) {
        return 0;
    }
    // From here the exponent counts in units of 10^-places.
    exponent += places;

    // Whole part and the first dropped digit with whatever follows it.
    std::string whole;
    char firstDropped = '0';
    bool restNonZero = false;
    if (exponent >= 0) {
        if (static_cast<int>(digits.size()) + exponent > MaxDigits) {
            return std::nullopt;
        }
        whole = digits + std::string(static_cast<std::size_t>(exponent), '0');
    } else {
        const std::size_t dropped = static_cast<std::size_t>(-exponent);
        if (dropped <= digits.size()) {
            whole = digits.substr(0, digits.size() - dropped);
            firstDropped = digits[digits.size() - dropped];
            // Header example: "145.024995" scaled by 10^5 gives exponent -1, whole "14502499",
            // firstDropped '5' and nothing after it.
            restNonZero =
                digits.find_first_not_of('0', digits.size() - dropped + 1) != std::string::npos;
        } else {
            // Below a tenth of a unit: rounds to zero.
            restNonZero = true;
        }
        if (static_cast<int>(whole.size()) > MaxDigits) {
            return std::nullopt;
        }
    }
    int64_t value = 0;
    for (char c : whole) {
        value = value * 10 + (c - '0');
    }
    const bool odd = value % 2 != 0;
    // Half to even: 14502499 is odd, so it becomes 14502500. "2.5" at 0 places stays 2 and "1.5"
    // becomes 2.
    if (firstDropped > '5' || (firstDropped == '5' && (restNonZero || odd))) {
        ++value;
    }
    constexpr int64_t Limit = 1'000'000'000'000'000'000;
    // Rounding 18 nines up reaches 10^18, so the limit is checked again after the digit-count
    // tests.
    if (value >= Limit) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<int64_t> exactDecimal(std::string_view text, int places) {
    if (!isPlainDecimal(text) || !fitsDecimalPlaces(text, places)) {
        return std::nullopt;
    }
    return scaledDecimal(text, places);
}

}  // namespace rq810

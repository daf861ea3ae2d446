#include "base/convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "base/ascii_text.h"
#include "base/errors.h"
#include "base/platform.h"

namespace rq810 {

// Accepts blanks, an optional sign, digits with at most one point, and an optional exponent with
// at least one digit. " -1.5e3 " and ".5" pass; "1e" and "." fail. A second point stops the scan,
// so "1.2.3" fails.
bool isNumeric(std::string_view text) {
    std::string t = trimmed(text);
    if (t.empty()) {
        return false;
    }
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-') {
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) {
        return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            ++i;
        }
        bool expDigits = false;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            expDigits = true;
            ++i;
        }
        if (!expDigits) {
            return false;
        }
    }
    return i == t.size();
}

double toDouble(std::string_view text) {
    if (!isNumeric(text)) {
        raiseError(err::TypeMismatch);
    }
    // from_chars ignores the C locale, which Qt sets from the environment: "288.5" must read the
    // same under a decimal-comma locale.
    const std::string t = trimmed(text);
    // from_chars does not accept a leading plus, so it is skipped here; a minus sign it reads
    // itself.
    const char* first = t.data() + (t.front() == '+' ? 1 : 0);
    double value = 0;
    std::from_chars(first, t.data() + t.size(), value);
    return value;
}

std::string fixedText(double value, int places) {
    // to_chars, like from_chars above, never looks at the locale; printf's %f would write the
    // environment's decimal comma into files this tool reads back.
    constexpr int LongestWhole = std::numeric_limits<double>::max_exponent10 + 2;  // sign, digits
    // Room for the longest fixed text a double can give: a sign and the 309 whole digits of the
    // largest double, the point, and the places. Negative places count as zero.
    std::string text(static_cast<std::size_t>(LongestWhole + 1 + std::max(places, 0)), '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, std::max(places, 0));
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return text;
}

std::string dateTimeText(const LocalDateTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

int16_t toInt16(std::string_view text) {
    // "2.5" rounds to 2 and "3.5" to 4. The range is checked after rounding, so "32767.4" passes
    // and "32767.5" raises Overflow.
    double v = std::nearbyint(toDouble(text));  // default rounding mode: halves to even
    if (v < -32768.0 || v > 32767.0) {
        raiseError(err::Overflow);
    }
    return static_cast<int16_t>(v);
}

uint16_t hexToWord(std::string_view text) {
    std::string t = trimmed(text);
    if (t.empty()) {
        raiseError(err::TypeMismatch);
    }
    unsigned long value = 0;
    for (char c : t) {
        int d = hexDigitValue(c);
        if (d < 0) {
            raiseError(err::TypeMismatch);
        }
        // Checked after every digit: "10000" raises at its fifth digit, while leading zeros keep
        // the value small, so "00FFFF" still passes.
        value = value * 16 + static_cast<unsigned long>(d);
        if (value > 0xFFFF) {
            raiseError(err::Overflow);
        }
    }
    return static_cast<uint16_t>(value);
}

}  // namespace rq810

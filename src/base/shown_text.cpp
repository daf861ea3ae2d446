#include "base/shown_text.h"

namespace rq810 {

namespace {

constexpr unsigned char FirstPrintable = 0x20;
constexpr unsigned char Delete = 0x7F;
constexpr unsigned char FirstNonAscii = 0x80;
constexpr char32_t LastC1 = 0x9F;

// Characters that take no room or turn the text around them: a zero-width space or byte-order
// mark hides inside a value, a direction mark shows the rest of a line reversed.
bool invisible(char32_t c) {
    return c == 0x200B || c == 0xFEFF || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void appendEscaped(std::string& out, unsigned char byte) {
    constexpr const char* Digits = "0123456789abcdef";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0x0F];
}

// Length of the valid UTF-8 character at the start of text (with its code point), 0 when the
// bytes there are no valid character: overlong forms, surrogates and values past U+10FFFF
// included.
std::size_t utf8Length(std::string_view text, char32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < min || codePoint > 0x10FFFF || surrogate) {
        return 0;
    }
    return length;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    while (!text.empty()) {
        std::size_t length = 1;
        if (static_cast<unsigned char>(text[0]) >= FirstNonAscii) {
            char32_t codePoint = 0;
            length = utf8Length(text, codePoint);
            if (length == 0) {
                return false;
            }
        }
        text.remove_prefix(length);
    }
    return true;
}

std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        if (byte < FirstNonAscii) {
            if (byte < FirstPrintable || byte == Delete) {
                appendEscaped(out, byte);
            } else {
                out += static_cast<char>(byte);
            }
            text.remove_prefix(1);
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = utf8Length(text, codePoint);
        if (length == 0) {
            appendEscaped(out, byte);
            text.remove_prefix(1);
            continue;
        }
        if (codePoint <= LastC1 || invisible(codePoint)) {
            for (std::size_t i = 0; i < length; ++i) {
                appendEscaped(out, static_cast<unsigned char>(text[i]));
            }
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace rq810

/*
 * ASCII-only text helpers: trimming that removes only spaces and tabs, case changes and comparison
 * limited to A–Z, and joining with a separator. Every other byte, including the bytes of
 * multi-byte characters, passes through unchanged.
 */
#include "base/ascii_text.h"

#include <algorithm>

namespace rq810 {

namespace {

constexpr std::string_view Blanks = " \t";

char lowerLetter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperLetter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string_view trimmedView(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    // Empty or all-blank text gives an empty view. For "  ab\t" the view starts at 2 and has
    // length 3 - 2 + 1 = 2.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

std::string trimmed(std::string_view text) {
    return std::string(trimmedView(text));
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), lowerLetter);
    return text;
}

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), upperLetter);
    return text;
}

bool sameTextAnyCase(std::string_view a, std::string_view b) {
    // The four-iterator form of equal also compares lengths, so "ab" and "abc" differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerLetter(x) == lowerLetter(y); });
}

// No items give an empty string, and the separator goes only between items.
std::string joined(const std::vector<std::string>& items, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += items[i];
    }
    return text;
}

}  // namespace rq810

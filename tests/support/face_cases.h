#pragma once
// Samples of the per-window text tables, checked in both languages.

#include <cstddef>
#include <span>
#include <string>

namespace rq810::test {

// A sample of a per-window text table: the entry and its two texts.
struct FaceCase {
    int entry;
    const char* english;
    const char* chinese;
};

// One line per sample whose entry does not hold its text of the language (Chinese for language
// 1, English for any other); empty when every sample holds it.
template <class Table>
std::string faceSampleMismatches(const Table& table, int language,
                                 std::span<const FaceCase> samples) {
    std::string lines;
    for (const FaceCase& c : samples) {
        const std::string expected = language == 1 ? c.chinese : c.english;
        if (table.at(static_cast<std::size_t>(c.entry)) != expected) {
            lines += "entry " + std::to_string(c.entry) + " holds \"" +
                     table.at(static_cast<std::size_t>(c.entry)) + "\", not \"" + expected + "\"\n";
        }
    }
    return lines;
}

template <class Table>
int entriesWithText(const Table& table) {
    int count = 0;
    for (const std::string& text : table) {
        count += text.empty() ? 0 : 1;
    }
    return count;
}

}  // namespace rq810::test

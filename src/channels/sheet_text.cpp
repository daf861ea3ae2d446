/*
 * Turns the bytes of a saved channel sheet into UTF-8, comma-separated text with decimal points.
 * readSheet first decodes by byte-order mark: UTF-16 goes through fromUtf16, which builds UTF-8
 * with appendUtf8. It then picks the separator from the first non-blank line. A comma sheet is
 * returned as decoded; any other separator is parsed, decimal commas are rewritten in the number
 * columns named by the first record, and commaText writes the records back with commas on their
 * original lines. shownExcerpt stands apart and cuts a text for messages.
 */
#include "channels/sheet_text.h"

#include <algorithm>
#include <array>

#include "base/ascii_text.h"
#include "base/convert.h"
#include "base/shown_text.h"

namespace rq810 {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";
// Put in for every unpaired surrogate and for a last odd byte.
constexpr char32_t Replacement = 0xFFFD;
constexpr char32_t FirstHighSurrogate = 0xD800;
constexpr char32_t FirstLowSurrogate = 0xDC00;
constexpr char32_t LastLowSurrogate = 0xDFFF;
// The first code point that needs four UTF-8 bytes, and the base added to a surrogate pair's
// combined bits.
constexpr char32_t FirstSupplementary = 0x10000;
constexpr std::string_view CutMark = "...";
constexpr std::size_t MaxUtf8Length = 4;
// A control character shown as an escape counts as these four characters.
constexpr std::size_t EscapeLength = 4;  // \xNN

// The columns of both layouts that hold decimal numbers, lower case.
constexpr std::array<std::string_view, 12> NumberColumns = {
    "rx_mhz",   "tx_mhz",    "offset_mhz", "rx_step_khz", "tx_step_khz", "dec_tone",
    "enc_tone", "frequency", "offset",     "rtonefreq",   "ctonefreq",   "tstep"};

constexpr std::array<char, 3> Separators = {',', '\t', ';'};

// Picks the byte count from the code point's size. Example: U+00E9 gives 0xC0 | (0xE9 >> 6) =
// 0xC3, then 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < FirstSupplementary) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    // Runs while a whole two-byte unit remains, so at stops on the size or one below it.
    for (; at + 1 < bytes.size(); at += 2) {
        const char32_t c = unit(at);
        if (c < FirstHighSurrogate || c > LastLowSurrogate) {
            appendUtf8(out, c);
            continue;
        }
        // Only a high surrogate followed by a low one pairs; a low surrogate first, or a high one
        // at the end, counts as unpaired and uses up only its own unit.
        const bool paired = c < FirstLowSurrogate && at + 3 < bytes.size() &&
                            unit(at + 2) >= FirstLowSurrogate && unit(at + 2) <= LastLowSurrogate;
        if (!paired) {
            appendUtf8(out, Replacement);
            continue;
        }
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        appendUtf8(out, FirstSupplementary + ((c - FirstHighSurrogate) << 10) +
                            (unit(at + 2) - FirstLowSurrogate));
        // Skips the low unit; the loop step skips the high one.
        at += 2;
    }
    if (at < bytes.size()) {
        appendUtf8(out, Replacement);
    }
    return out;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// The sign and the part before the comma are optional, but digits must follow the comma. Only the
// first comma splits, so "1,2,3" fails on its second part, and "1," and "," fail too.
bool hasDecimalComma(std::string_view s) {
    s = trimmedView(s);
    if (s.empty()) {
        return false;
    }
    if (s.front() == '-' || s.front() == '+') {
        s.remove_prefix(1);
    }
    const auto comma = s.find(',');
    if (comma == std::string_view::npos || comma + 1 == s.size()) {
        return false;
    }
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), isDigit);
    };
    return digits(s.substr(0, comma)) && digits(s.substr(comma + 1));
}

bool isNumberColumn(std::string_view name) {
    // Compares exactly, after trimming and lowering the case, so "RX_MHz " matches but "rx mhz"
    // does not.
    const std::string lower = lowerCase(trimmed(name));
    return std::find(NumberColumns.begin(), NumberColumns.end(), lower) != NumberColumns.end();
}

std::string_view encodingName(SheetEncoding encoding) {
    switch (encoding) {
        case SheetEncoding::Utf8Bom:
            return "UTF-8 BOM";
        case SheetEncoding::Utf16Le:
            return "UTF-16 LE";
        case SheetEncoding::Utf16Be:
            return "UTF-16 BE";
        case SheetEncoding::Utf8:
            break;
    }
    // Utf8 and any value not listed in the switch are both named "UTF-8".
    return "UTF-8";
}

// The UTF-8 mark is tried first, then the little-endian and the big-endian UTF-16 marks. Bytes
// without a mark are passed on unchecked.
DecodedSheet decodeSheet(std::string_view bytes) {
    if (bytes.substr(0, Utf8Mark.size()) == Utf8Mark) {
        return {std::string(bytes.substr(Utf8Mark.size())), SheetEncoding::Utf8Bom};
    }
    if (bytes.substr(0, Utf16LeMark.size()) == Utf16LeMark) {
        return {fromUtf16(bytes.substr(Utf16LeMark.size()), false), SheetEncoding::Utf16Le};
    }
    if (bytes.substr(0, Utf16BeMark.size()) == Utf16BeMark) {
        return {fromUtf16(bytes.substr(Utf16BeMark.size()), true), SheetEncoding::Utf16Be};
    }
    return {std::string(bytes), SheetEncoding::Utf8};
}

char detectSeparator(std::string_view text) {
    std::array<std::size_t, Separators.size()> counts{};
    bool quoted = false;
    bool started = false;  // the first non-blank line has begun
    // Line breaks inside quotes do not end the line. A line of spaces alone is skipped, but a tab
    // starts the line.
    for (char c : text) {
        if (!quoted && (c == '\n' || c == '\r')) {
            if (started) {
                break;
            }
            continue;
        }
        started = started || c != ' ';
        if (c == '"') {
            // A doubled quote inside a quoted field toggles twice and so leaves the state
            // unchanged.
            quoted = !quoted;
        } else if (!quoted) {
            const auto it = std::find(Separators.begin(), Separators.end(), c);
            if (it != Separators.end()) {
                ++counts[static_cast<std::size_t>(it - Separators.begin())];
            }
        }
    }
    // The first of the list wins a tie: the comma, then the tab.
    const auto most = std::max_element(counts.begin(), counts.end());
    return Separators[static_cast<std::size_t>(most - counts.begin())];
}

void useDecimalPoints(CsvText& csv, const std::vector<std::string>& header) {
    std::vector<std::size_t> columns;
    for (std::size_t i = 0; i < header.size(); ++i) {
        // Positions come from the header's names, so a number column is found wherever it stands.
        if (isNumberColumn(header[i])) {
            columns.push_back(i);
        }
    }
    for (CsvRecord& record : csv.records) {
        for (std::size_t i : columns) {
            // Rows shorter than the header skip the missing columns. The header row is checked
            // too, but its names hold no decimal comma.
            if (i < record.fields.size() && hasDecimalComma(record.fields[i])) {
                std::replace(record.fields[i].begin(), record.fields[i].end(), ',', '.');
            }
        }
    }
}

std::string commaText(const CsvText& csv) {
    std::string out;
    int line = 1;
    // Adds CRLF line ends until the output reaches a record's starting line. Records are separated
    // only here, so no line end follows the last one.
    const auto reach = [&](int target) {
        for (; line < target; ++line) {
            out += "\r\n";
        }
    };
    for (const CsvRecord& record : csv.records) {
        reach(record.line);
        const std::string text = csvLine(record.fields);
        // A quoted field holding line ends makes the record span several lines; counting them
        // keeps the next record on its own original line.
        line += countLineEnds(text);
        out += text;
    }
    if (csv.unterminatedLine > 0) {
        // Left open again, so the reader names the same line.
        reach(csv.unterminatedLine);
        out += '"';
    }
    return out;
}

SheetText readSheet(std::string_view bytes) {
    DecodedSheet decoded = decodeSheet(bytes);
    SheetText sheet{{}, decoded.encoding, detectSeparator(decoded.text)};
    // With commas between fields a comma cannot be a decimal comma, so the decoded text is
    // returned without parsing.
    if (sheet.separator == ',') {
        sheet.text = std::move(decoded.text);
        return sheet;
    }
    CsvText csv = parseCsv(decoded.text, sheet.separator);
    if (!csv.records.empty()) {
        // Copied, so the names stay fixed while useDecimalPoints rewrites the records, this first
        // one included.
        const std::vector<std::string> header = csv.records.front().fields;
        useDecimalPoints(csv, header);
    }
    sheet.text = commaText(csv);
    return sheet;
}

std::string shownExcerpt(std::string_view text, std::size_t limit) {
    // No character takes more than four bytes, so the bytes past these are never shown.
    const std::size_t needed = (limit + 1) * MaxUtf8Length;
    std::string shown = escapeControls(text.substr(0, needed));
    std::size_t at = 0;
    for (std::size_t characters = 0; at < shown.size(); ++characters) {
        // An escape is four characters, never cut through; the escaped text is valid UTF-8.
        const bool escape = shown.compare(at, 2, "\\x") == 0;
        const std::size_t counted = escape ? EscapeLength : 1;
        // Example: limit 5 and "ab", a control character, "cd" shows as "ab\x01cd". The escape
        // would bring the count from 2 to 6, so the cut gives "ab...".
        if (characters + counted > limit) {
            break;
        }
        // With the loop's own increment, an escape counts four characters and any other character
        // one.
        characters += counted - 1;
        at += escape ? EscapeLength : utf8LeadLength(static_cast<unsigned char>(shown[at]));
    }
    if (at >= shown.size() && text.size() <= needed) {
        return shown;
    }
    return shown.substr(0, at) + std::string(CutMark);
}

}  // namespace rq810

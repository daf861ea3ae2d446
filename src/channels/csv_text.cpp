/*
 * Writes and reads comma-separated text. csvLine quotes a field only when it must, and parseCsv
 * reads a whole text in one pass with two flags (inside quotes, field begun), keeping the first
 * line number of each record. countLineEnds counts line ends by the same rule parseCsv uses.
 * spreadsheetCell and spreadsheetValue add and remove one leading text mark. endOfTornCsvLine
 * parses the whole text again to learn whether its last field is still open.
 */
#include "channels/csv_text.h"

#include "base/shown_text.h"

namespace rq810 {

namespace {
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// A spreadsheet evaluates a cell that begins with one of these; a leading TextMark makes it text.
constexpr std::string_view FormulaStarts = "=+-@\t\r";
constexpr char TextMark = '\'';

// A field that already begins with the mark is marked as well, so exactly one mark can be removed
// later: "=1" becomes "'=1" and "'=1" becomes "''=1", and spreadsheetValue returns each unchanged.
bool needsTextMark(std::string_view field) {
    return !field.empty() && (FormulaStarts.find(field.front()) != std::string_view::npos ||
                              field.front() == TextMark);
}
}  // namespace

std::string spreadsheetCell(std::string_view text) {
    std::string cell = escapeControls(text);
    return needsTextMark(cell) ? TextMark + cell : cell;
}

// A mark is removed only when the text after it would itself need one, so a cell such as "'abc"
// stays as it is.
std::string spreadsheetValue(std::string cell) {
    if (cell.size() > 1 && cell.front() == TextMark &&
        needsTextMark(std::string_view(cell).substr(1))) {
        cell.erase(0, 1);
    }
    return cell;
}

std::string endOfTornCsvLine(std::string_view text, std::string_view lineEnd) {
    if (text.empty() || text.back() == '\n') {
        return {};
    }
    // A lone CR at the end only needs its LF, which makes it one CR LF line end rather than a
    // second line end.
    if (text.back() == '\r') {
        return "\n";
    }
    // For text ending in a,"b the quote is closed first, giving a,"b" and then lineEnd.
    std::string end = parseCsv(text).unterminatedLine != 0 ? "\"" : "";
    return end.append(lineEnd);
}

std::string csvLine(const std::vector<std::string>& fields, std::string_view lineEnd) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        const std::string& f = fields[i];
        if (f.find_first_of(",\"\r\n") == std::string::npos) {
            line += f;
            continue;
        }
        line += '"';
        for (char c : f) {
            line += c;
            if (c == '"') {
                line += '"';
            }
        }
        line += '"';
    }
    return line.append(lineEnd);
}

int countLineEnds(std::string_view text) {
    int ends = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR LF counts once, at its LF, so "a\r\nb\rc\n" has three line ends.
        ends +=
            text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    }
    return ends;
}

CsvText parseCsv(std::string_view text, char separator) {
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        text.remove_prefix(ByteOrderMark.size());
    }
    std::vector<CsvRecord> records;
    CsvRecord current{1, {}};
    std::string field;
    int line = 1;
    bool quoted = false;
    bool fieldStarted = false;
    auto endRecord = [&] {
        current.fields.push_back(field);
        field.clear();
        fieldStarted = false;
        // A line with nothing on it, or with only "", is one empty field and is dropped. When
        // called at a line end, line has already moved on, so the next record starts on the
        // following line.
        if (!(current.fields.size() == 1 && current.fields[0].empty())) {
            records.push_back(current);
        }
        current = {line, {}};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                // After a closing quote the field stays begun, so characters up to the next
                // separator are added as plain text: "ab"c gives abc.
                quoted = false;
            } else {
                // A line break inside quotes: LF, CR LF, or CR alone as old Mac files end lines.
                line += c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
                field += c;
            }
        } else if (c == '"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == separator) {
            current.fields.push_back(field);
            field.clear();
            fieldStarted = false;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        } else if (c == '\n' || c == '\r') {
            ++line;
            endRecord();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        // The record whose quoted field is still open is dropped, the earlier records are kept,
        // and that record's first line is reported.
        return {std::move(records), current.line};
    }
    // A last line without a line end still becomes a record; text ending in a, gives the field a
    // and an empty one.
    if (fieldStarted || !current.fields.empty()) {
        endRecord();
    }
    return {std::move(records), 0};
}

}  // namespace rq810

#pragma once
// RFC 4180 text: fields quoted when they hold a comma, a quote or a line break.

#include <string>
#include <string_view>
#include <vector>

namespace rq810 {

// The fields as one line, ended by lineEnd.
std::string csvLine(const std::vector<std::string>& fields, std::string_view lineEnd = "\r\n");

// A field of a log a spreadsheet may open: control characters escaped, and one that a
// spreadsheet would take for a formula (beginning with =, +, -, @, tab or CR) marked as text by a
// leading '. A field that itself begins with the mark gets one too, so spreadsheetValue gives
// every field back.
std::string spreadsheetCell(std::string_view text);
// The field a spreadsheetCell holds: its text mark removed.
std::string spreadsheetValue(std::string cell);
// What ends a last line that a crash left without its line end, before more lines are appended
// to text: a field cut inside its quotes is closed first, or it would take in the lines after
// it. Nothing when text ends in a line end.
std::string endOfTornCsvLine(std::string_view text, std::string_view lineEnd);

// The line ends in text as parseCsv counts them: LF, CR LF and CR alone, each one.
int countLineEnds(std::string_view text);

struct CsvRecord {
    int line;  // line number of the record's first line, from 1
    std::vector<std::string> fields;
};

struct CsvText {
    std::vector<CsvRecord> records;
    int unterminatedLine = 0;  // the line of a quoted field that never ends, else 0
};

// Splits a whole CSV text into records. A leading byte-order mark is skipped, lines may end in CR
// LF, LF or CR alone, and empty lines are dropped. Spreadsheets may separate fields by another
// character.
CsvText parseCsv(std::string_view text, char separator = ',');

}  // namespace rq810

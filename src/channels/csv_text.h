#pragma once
// RFC 4180 text: fields quoted when they hold a comma, a quote or a line break.

#include <string>
#include <string_view>
#include <vector>

namespace rq810 {

std::string csvLine(const std::vector<std::string>& fields);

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

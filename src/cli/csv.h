#pragma once
// RFC 4180 text: fields quoted when they hold a comma, a quote or a line break.

#include <string>
#include <string_view>
#include <vector>

namespace rq810::cli {

std::string csvLine(const std::vector<std::string>& fields);

struct CsvRecord {
    int line;  // line number of the record's first line, from 1
    std::vector<std::string> fields;
};
// Splits a whole CSV text into records; raises Failure on an unterminated quote.
std::vector<CsvRecord> parseCsv(std::string_view text);

}  // namespace rq810::cli

#pragma once
// Channel lists as spreadsheets save them in other countries and with other choices: UTF-8 with
// or without a byte-order mark, UTF-16 with one, a comma, semicolon or tab between fields, and a
// decimal comma in numbers when the comma does not separate fields. Each is brought to the one
// form the CSV reader takes: UTF-8, commas between fields, decimal points.

#include <string>
#include <string_view>
#include <vector>

#include "channels/csv_text.h"

namespace rq810 {

enum class SheetEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be };

// The encoding as messages name it ("UTF-16 LE").
std::string_view encodingName(SheetEncoding encoding);

struct SheetText {
    std::string text;  // UTF-8, fields separated by commas, numbers with decimal points
    SheetEncoding encoding = SheetEncoding::Utf8;
    char separator = ',';
};

struct DecodedSheet {
    std::string text;  // UTF-8 without a byte-order mark
    SheetEncoding encoding = SheetEncoding::Utf8;
};

// Told by the byte-order mark; without one the bytes are taken as UTF-8. An unpaired UTF-16
// surrogate or a last odd byte becomes U+FFFD.
DecodedSheet decodeSheet(std::string_view bytes);

// The separator of the first non-blank line, commas, semicolons and tabs inside quotes aside:
// the one found most often, a comma when none is found or on a tie with it.
char detectSeparator(std::string_view text);

// "144,0125", "-0,6", ",5": digits with one decimal comma and digits after it.
bool hasDecimalComma(std::string_view s);

// A column of either layout that holds decimal numbers (frequencies, offsets, steps, tones), by
// its header name in any case.
bool isNumberColumn(std::string_view name);

// In the number columns of both channel list layouts (frequencies, offsets, steps, tones), as
// the header names them, "144,0125" becomes "144.0125".
void useDecimalPoints(CsvText& csv, const std::vector<std::string>& header);

// The records as comma-separated text in which each record starts on the line it started on.
std::string commaText(const CsvText& csv);

// A whole file in the reader's form. A UTF-8 file with commas comes back unchanged.
SheetText readSheet(std::string_view bytes);

// A text from a file cut for a message: control characters escaped, then at most limit
// characters, the cut marked with "...".
std::string shownExcerpt(std::string_view text, std::size_t limit);

}  // namespace rq810

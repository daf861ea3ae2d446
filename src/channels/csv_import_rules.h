#pragma once
// The rules an imported row goes through in either layout: its values read as the channel editor
// reads them, a fault refusing the row, a value the editor's rules change reported, and each
// channel taken by one row only.

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "channels/channel_csv.h"
#include "channels/frequency.h"
#include "channels/sheet_text.h"

namespace rq810::chcsv {

// A fault of one row: the row is refused and the import writes nothing.
struct RowError {
    CsvReason reason;
    std::string value;
    std::string detail;
};

// The band of the import in messages: "134.000-175.995".
std::string bandText(const ChImportInput& in);

// One import run: the table being built, the issues found, the lines each channel came from.
class Importer {
  public:
    Importer(const ChImportInput& in, const ChImportOptions& options);

    ChImportResult result;

    void error(int line, std::string column, CsvReason reason, std::string value = {},
               std::string detail = {}, std::string stored = {});
    // A value the editor's rules changed; an error under --strict when strictable.
    void warn(std::string column, CsvReason reason, std::string value, std::string stored = {},
              std::string detail = {}, bool strictable = true);

    // Runs one row's work; any failure in it becomes a line error naming the column at work. A
    // number given with a decimal comma in a number column is refused with the way out.
    template <typename Work>
    void row(int line, Work work) {
        line_ = line;
        column_.clear();
        removed_ = {};
        try {
            work();
        } catch (const RowError& e) {
            const bool decimalComma = isNumberColumn(column_) && hasDecimalComma(e.value);
            error(line, column_, decimalComma ? CsvReason::DecimalComma : e.reason, e.value,
                  e.detail);
        } catch (...) {
            error(line, column_, CsvReason::Internal, {},
                  std::to_string(classifyError(std::current_exception()).number));
        }
        reportRemoved();
    }
    void at(const std::string& column) { column_ = column; }

    // A number or keyword field of the row trimmed of spaces and of the invisible characters a
    // spreadsheet or a copy from a web page leaves at its ends (U+FEFF, U+200B, U+00A0); the row
    // gets one warning naming the characters and the columns.
    std::string cleaned(const std::string& column, std::string_view text);

    // A row of a channel this radio cannot hold: left out with the reason, and counted.
    void skip(std::string column, CsvReason reason, std::string value, std::string detail = {});

    // A channel listed twice is refused, naming both lines. A channel claimed is a row imported.
    void claim(int record, const std::string& channel);

    // Names the radio's alphabet put in capitals ("Taxi1" as TAXI1) are told once, with their
    // lines: a note, never an error.
    void reportNamesInCapitals();

    const ChImportInput& in() const { return in_; }
    FreLimits limits() const { return {in_.rxFreMin, in_.rxFreMax, in_.band}; }
    bool inBand(int64_t units) const { return units >= in_.rxFreMin && units <= in_.rxFreMax; }

    // A frequency text inside the band, in 10 Hz units as the entry box reads it.
    int64_t frequency(const std::string& text) const;

    // The frequency group encoded from the panel, each value the rules changed reported.
    void encodeFrequencies(ChRecord& r, FrePanel& panel, const std::string& rxColumn,
                           const std::string& txColumn, const std::string& offsetColumn,
                           bool offsetMode);

    // The name box left with text, with a word when the stored name is not the text. A
    // spreadsheet turns names like 007 into numbers: the number form of the name held before
    // (held: empty when the position had none) keeps that name, and a number-like name with
    // nothing to compare is taken with a word.
    void applyName(ChRecord& r, int record, const std::string& column, std::string text,
                   const std::string& held);

    void applyLockoutFlag(ChRecord& r, int pos, const std::string& column, bool on);

    int line() const { return line_; }
    int group() const { return options_.group; }

  private:
    struct Removed {
        std::vector<std::string> characters;  // "U+200B"
        std::vector<std::string> columns;
    };
    void reportRemoved();
    void reportFrequency(const std::string& column, const std::string& given,
                         const std::string& stored, int step);

    const ChImportInput& in_;
    const ChImportOptions& options_;
    int line_ = 0;
    std::string column_;
    std::map<int, int> firstLine_;
    Removed removed_;
    std::vector<int> capitalsLines_;
};

// ---- values ----

// A whole number within a million either way, as a plain decimal text ("5", "-01", "5.0").
std::optional<int> wholeNumber(std::string_view text);

// The index of text in list, case aside; "?N" stands for the raw value N the record exported,
// and then the value the record holds now stays.
unsigned listIndex(const std::vector<std::string>& list, const std::string& text, unsigned exported,
                   unsigned current);
// A number below count, or "?N" as listIndex takes it.
unsigned numberIndex(const std::string& text, unsigned count, unsigned exported, unsigned current);
// "0" or "1".
bool flagValue(const std::string& text);
// The tone list index of a CTCSS tone given as a number of Hz, any number of decimals.
std::optional<int> ctcssIndex(const std::string& text);

// A row of blank fields, which an import passes over.
bool blankRow(const std::vector<std::string>& fields);

}  // namespace rq810::chcsv

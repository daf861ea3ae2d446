#pragma once
// Channel lists as CSV, out and back in, shared by the command line and the desktop tool: our own
// layout (every field of a record) and the community layout most radio owners keep their lists in
// (one group's memory channels). An import applies each row with the channel editor's rules and
// returns, besides the new table, every change and refusal as data; each program words them in
// its own language.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channels/channel_record.h"

namespace rq810 {

class SoftFaceCatalogue;

enum class ChCsvFormat { Native, Community };

// What happened to a value. Each reason has its catalogue text; the enumerators are numbered as
// their catalogue entries.
enum class CsvReason {
    BadNumber = 541,           // value, detail: the range
    UnknownValue = 542,        // value, detail: the accepted texts
    UnknownTone = 543,         // value
    NotMhz = 544,              // value
    OutsideBand = 545,         // value, detail: the band
    LabelMismatch = 546,       // value, detail: the position
    FieldCount = 547,          // value: fields found, detail: fields expected
    CallVfoClosed = 548,       //
    Duplicate = 549,           // value: the channel, detail: the first line
    Internal = 550,            // detail: the run-time error number
    Header = 551,              // value: the column found, stored: its number, detail: the header
    Unterminated = 552,        //
    StepStored = 553,          // value, stored, detail: the step
    OffsetStored = 554,        // value, stored
    NameStored = 555,          // value, stored
    NotForThisChannel = 556,   // value
    SkippedOutsideBand = 557,  // value, detail: the band
    DuplexOff = 558,           //
    PowerKept = 560,           // value, stored
    NoPlace = 561,             // value
    NotSettable = 562,         // value
    ReadCommas = 650,          // value: the encoding
    ReadSemicolons = 651,      // value: the encoding
    ReadTabs = 652,            // value: the encoding
};

// Catalogue entries of the import and export commands of the desktop tool.
namespace csvtext {
constexpr int Line = 540;
constexpr int ImportMenu = 563;
constexpr int ExportMenu = 564;
constexpr int Apply = 565;
constexpr int NativeFilter = 566;
constexpr int CommunityFilter = 567;
constexpr int HasErrors = 568;
constexpr int WillChange = 569;
constexpr int CommunityRightFilter = 630;
constexpr int Replaced = 631;
}  // namespace csvtext

struct CsvIssue {
    int line = 0;  // line of the file, from 1
    std::string column;
    std::string value;   // as the file gives it
    std::string stored;  // as the channel now holds it
    CsvReason reason = CsvReason::Internal;
    std::string detail;
    bool error = false;  // an error stops the whole import
};

// "line N: column: reason" with the texts of the catalogue given.
std::string describeIssue(const CsvIssue& issue, const SoftFaceCatalogue& texts);

struct ChImportOptions {
    bool strict = false;                // changed values and skipped rows become errors
    int group = 0;                      // community layout: 0 left, 1 right
    std::optional<int> locationBase{};  // community layout: Location of channel 00
};

struct ChImportInput {
    // The table as an export of the same source shows it: rows equal to their export are no edit.
    const ChTable& exported;
    // The table the rows are applied to (the working copy, as the editor holds it).
    const ChTable& current;
    const ChRecord& defaultRecord;
    int32_t rxFreMin;
    int32_t rxFreMax;
    int band;
};

struct ChImportResult {
    ChCsvFormat format = ChCsvFormat::Native;
    std::vector<CsvIssue> issues;
    ChTable table{};                  // the table with every row applied; only valid when ok()
    std::vector<int> changedRecords;  // record indexes whose bytes differ from current
    // Community layout: the changed records that held an open channel, which its row replaces
    // whole.
    std::vector<int> replacedRecords;
    bool ok() const;
};

// The positions the import replaces whole ("Occupied positions, replaced whole: 01, 09"), in the
// catalogue's words; empty when it replaces none.
std::string replacedNotice(const ChImportResult& result, const SoftFaceCatalogue& texts);

// Reads a whole file: a byte-order mark is skipped, lines end in CR LF or LF, blank rows are
// ignored, the layout is told by the header.
ChImportResult importChannels(std::string_view text, const ChImportInput& input,
                              const ChImportOptions& options);

// The table as CSV with a header line. Our layout: both groups, open channels (all with
// includeClosed), values as stored. Community layout: the open memory channels 00-99 of group,
// Location = position + 1.
std::string exportChannels(const ChTable& table, ChCsvFormat format, bool includeClosed = false,
                           int group = 0);
// The column names of our layout, label included, in their order.
const std::vector<std::string>& nativeCsvHeader();
// The given records (table indexes, in that order) in our layout, with the header line.
std::string exportChannelRecords(const ChTable& table, const std::vector<int>& records);

}  // namespace rq810

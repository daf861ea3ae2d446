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
    BadNumber = 541,             // value, detail: the range
    UnknownValue = 542,          // value, detail: the accepted texts
    UnknownTone = 543,           // value
    NotMhz = 544,                // value
    OutsideBand = 545,           // value, detail: the band
    LabelMismatch = 546,         // value, detail: the position
    FieldCount = 547,            // value: fields found, detail: fields expected
    CallVfoClosed = 548,         //
    Duplicate = 549,             // value: the channel, detail: the first line
    Internal = 550,              // detail: the run-time error number
    Header = 551,                // value: the column found, stored: its number, detail: the header
    Unterminated = 552,          //
    StepStored = 553,            // value, stored, detail: the step
    OffsetStored = 554,          // value, stored
    NameStored = 555,            // value, stored
    NotForThisChannel = 556,     // value
    SkippedOutsideBand = 557,    // value, detail: the band
    NoPlace = 561,               // value
    NotSettable = 562,           // value
    BeyondGroup = 632,           // value: how many rows, detail: their Locations
    SkippedReceiveOnly = 633,    // value
    SkippedMode = 634,           // value
    SkippedTxOutsideBand = 635,  // value: the transmit frequency, detail: the band
    SkippedOldCross = 636,       // value
    PowerDefault = 637,          // value, stored
    NumberLikeName = 638,        // value
    ReadCommas = 650,            // value: the encoding
    ReadSemicolons = 651,        // value: the encoding
    ReadTabs = 652,              // value: the encoding
    InvisibleRemoved = 820,      // value: the characters ("U+200B"), detail: the columns
    DecimalComma = 821,          // value
    StepNearest = 823,           // value, stored, detail: the step, nearest: on the step
    NamesInCapitals = 824,       // value: the lines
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
constexpr int ErrorCount = 639;
constexpr int PreviewPosition = 640;
constexpr int PreviewOther = 642;
constexpr int KeepLocations = 643;
constexpr int PackFrom = 644;
constexpr int LocationBase = 645;
constexpr int BaseAuto = 646;
constexpr int Imported = 647;
constexpr int ExportLoss = 648;
constexpr int ExportAnyway = 649;
constexpr int Summary = 825;
}  // namespace csvtext

// Values quoted from a file are cut to this many characters in a message.
constexpr std::size_t QuotedValueCap = 200;

struct CsvIssue {
    int line = 0;  // line of the file, from 1; 0 for a note on the whole file
    std::string column;
    std::string value;   // as the file gives it
    std::string stored;  // as the channel now holds it
    CsvReason reason = CsvReason::Internal;
    std::string detail;
    bool error = false;      // an error stops the whole import
    std::string nearest;     // StepNearest: the value on the step nearest to the one given
    std::vector<int> lines;  // a note on the whole file: the lines it names, shown as its value
};

// "line N: column: reason" with the texts of the catalogue given; values from the file are shown
// escaped and cut to QuotedValueCap characters.
std::string describeIssue(const CsvIssue& issue, const SoftFaceCatalogue& texts);

struct ChImportOptions {
    bool strict = false;                // changed values and skipped rows become errors
    int group = 0;                      // community layout: 0 left, 1 right
    std::optional<int> locationBase{};  // community layout: Location of channel 00
    // Community layout: rows fill the positions in file order from startPosition instead of
    // keeping their Locations.
    bool pack = false;
    int startPosition = 0;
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
    int rowsImported = 0;  // rows that took a channel
    int rowsSkipped = 0;   // rows of channels this radio cannot hold
    bool ok() const;
    // Issues are ordered errors first, each kind by line.
    int errorCount() const;
};

// The positions the import replaces whole ("Occupied positions, replaced whole: 01, 09"), in the
// catalogue's words; empty when it replaces none.
std::string replacedNotice(const ChImportResult& result, const SoftFaceCatalogue& texts);

// "N rows imported (M replaced occupied positions), K skipped, W warnings" in the catalogue's
// words.
std::string importSummary(const ChImportResult& result, const SoftFaceCatalogue& texts);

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

// What the community layout cannot carry from a group, once per kind: a field of ours with no
// column there (named as in our layout) and the channels holding a value other than the default
// record's, which an import gives back; or the channels L0-U1, CALL and VFO, which have no row.
struct ChExportLoss {
    std::string what;
    std::vector<std::string> positions;
};
std::vector<ChExportLoss> communityExportLosses(const ChTable& table, int group,
                                                const ChRecord& defaultRecord);
// "reverse: not carried by the community layout (00, 05)", one line per loss.
std::vector<std::string> describeLosses(const std::vector<ChExportLoss>& losses,
                                        const SoftFaceCatalogue& texts);

}  // namespace rq810

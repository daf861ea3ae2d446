#pragma once
// Whole-record work on one group of the channel table: copy, paste, close, move, insert and
// sort, shared by the channel grid and the command line. Positions are those of a group (0-105);
// records keep every byte, closed ones included.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channels/channel_record.h"

namespace rq810 {

struct CsvIssue;

// The positions records may move within: the memories 00-99, the scan edges L0-U1, or CALL and
// VFO (which take nothing but themselves).
struct ChBlock {
    int first;
    int last;
};
ChBlock blockOf(int position);

// A copied record with the position it came from.
struct ChClip {
    int position;
    ChRecord record;
    bool operator==(const ChClip&) const = default;
};

// The records at positions (any order, repeats ignored), in position order.
std::vector<ChClip> copyChannels(const ChTable& table, int group,
                                 const std::vector<int>& positions);

// A paste runs from its start down and stops at the end of the start's block, and at a CALL or
// VFO position unless the clip there came from that very position.
struct ChPasteResult {
    std::vector<int> written;      // positions written, in order
    std::optional<int> stoppedAt;  // the last position a paste could write, when records were left
    bool complete() const { return !stoppedAt; }
};
ChPasteResult pasteChannels(ChTable& table, int group, int start, const std::vector<ChClip>& clips);

// Closes the channels as unticking Open/Close does; CALL and VFO stay open. Returns the positions
// that were open.
std::vector<int> closeChannels(ChTable& table, int group, const std::vector<int>& positions,
                               const ChRecord& defaultRecord);

// Swaps each record with its neighbour above (step -1) or below (step +1). Refused (false, table
// unchanged) when one would leave its block or the positions are CALL or VFO.
bool moveChannels(ChTable& table, int group, const std::vector<int>& positions, int step);
// Takes the record at from out and puts it in at to, the records between shifting by one. Both
// must lie in one block other than CALL/VFO.
bool moveChannel(ChTable& table, int group, int from, int to);

// An empty record: what New leaves in a memory channel.
ChRecord emptyChRecord();
enum class ChInsertResult { Done, LastOccupied, NotMemory };
// Opens an empty record at a memory position by shifting the records below down by one; refused
// unless position 99 is empty (a closed channel keeps its settings, so it counts as occupied).
ChInsertResult insertChannel(ChTable& table, int group, int position);

enum class ChSortKey { RxFrequency, Name };
// Sorts positions first..last (one block other than CALL/VFO), open records by the key, equal
// keys in their old order, closed records last in their old order.
bool sortChannels(ChTable& table, int group, int first, int last, ChSortKey key);

// The raw clipboard form: a position byte and the 32 bytes of each record.
std::string encodeClips(const std::vector<ChClip>& clips);
// Empty when the bytes are no whole list of records.
std::optional<std::vector<ChClip>> decodeClips(std::string_view bytes);

// A channel CSV text (either layout) rewritten to name consecutive positions of group from start
// down, whatever group and position its rows gave. Rows past the start's block are left out and
// counted. Rows copied from a spreadsheet may be separated by tabs, use decimal commas and come
// without the header line: then they are in our layout's column order, the label column in or
// out, and the first row starts with its group (L or R). Other texts come back unchanged: not
// recognised, or with an unterminated quote for the import to report.
struct ChCsvRetarget {
    std::string text;
    int rows = 0;     // data rows kept
    int dropped = 0;  // data rows left out
    bool community = false;
    bool recognised = false;  // rows of either layout, with or without our header
    // The line of the pasted text each line of text comes from (from 1; 0 for a header line
    // the paste did not have); empty when text is the pasted text.
    std::vector<int> pastedLines;
    // A line of text as the user pasted it: rows counted from 1, blank rows included.
    int pastedLine(int line) const;
    // The import of text names its lines; these are renamed as the user pasted them.
    void namePastedLines(std::vector<CsvIssue>& issues) const;
};
ChCsvRetarget retargetChannelCsv(std::string_view text, int group, int start);

// A position given as a label (03, L0, CALL) or a number 0-105.
std::optional<int> parsePosition(std::string_view text);

}  // namespace rq810

/*
 * Edits one group of a channel table and moves records in and out as clips or CSV. Positions fall
 * into three blocks: memories 00-99, L0-U1, and CALL with VFO. Moves, sorts and pastes stay inside
 * the block they start in. Moves never touch CALL or VFO, and pastes fill them only with a record
 * copied from the same position. Clips carry each record's source position and have a byte form.
 * retargetChannelCsv rewrites pasted CSV so its rows land from a chosen position, keeping a map
 * from its lines back to the pasted ones that namePastedLines later applies to import issues.
 */
#include "channels/channel_table_ops.h"

#include <algorithm>
#include <numeric>

#include "base/ascii_text.h"
#include "channels/ch_name.h"
#include "channels/ch_show.h"
#include "channels/channel_csv.h"
#include "channels/csv_text.h"
#include "channels/sheet_text.h"

namespace rq810 {

namespace {

// L0 is position 100 and U1 is position 103, the edge block.
constexpr int FirstEdge = ChMemoryCount;   // L0
constexpr int LastEdge = chpos::Call - 1;  // U1
// A clip in byte form is one position byte followed by the 32 record bytes, 33 in all.
constexpr std::size_t ClipSize = 1 + ChRecordSize;

ChRecord& at(ChTable& table, int group, int position) {
    return table[static_cast<std::size_t>(recordIndexOf(group, position))];
}

bool validPosition(int position) {
    return position >= 0 && position < ChGroupSize;
}

// Sorted, without repeats or positions outside a group.
std::vector<int> normalised(std::vector<int> positions) {
    std::erase_if(positions, [](int p) { return !validPosition(p); });
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

// True when first is a memory or edge position and last lies in the same block: (99, 100) fails,
// (100, 103) passes, and any pair starting at CALL or VFO fails.
bool movableBlock(int first, int last) {
    if (!validPosition(first) || !validPosition(last) || isCallOrVfoPosition(first)) {
        return false;
    }
    const ChBlock b = blockOf(first);
    return last >= b.first && last <= b.last;
}

// Matches trimmed header cells case-insensitively, so name must be given in lower case. The first
// match wins, and -1 means the column is absent.
int columnOf(const std::vector<std::string>& header, std::string_view name) {
    for (std::size_t c = 0; c < header.size(); ++c) {
        if (lowerCase(trimmed(header[c])) == name) {
            return static_cast<int>(c);
        }
    }
    return -1;
}

bool blank(const std::vector<std::string>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](const std::string& f) { return trimmedView(f).empty(); });
}

// A negative column, as columnOf gives for an absent one, is ignored; a short row is padded with
// empty fields.
void setField(std::vector<std::string>& fields, int column, std::string value) {
    if (column < 0) {
        return;
    }
    const auto c = static_cast<std::size_t>(column);
    if (fields.size() <= c) {
        fields.resize(c + 1);
    }
    fields[c] = std::move(value);
}

// Rows without a header are in our column order; the label column is out when the widest row
// has one field fewer than our header.
std::vector<std::string> headerOfRows(const CsvText& csv) {
    std::size_t widest = 0;
    for (const CsvRecord& record : csv.records) {
        std::size_t width = record.fields.size();
        while (width > 0 && trimmedView(record.fields[width - 1]).empty()) {
            --width;
        }
        widest = std::max(widest, width);
    }
    std::vector<std::string> header = nativeCsvHeader();
    if (widest == header.size() - 1) {
        header.erase(std::find(header.begin(), header.end(), "label"));
    }
    return header;
}

}  // namespace

// Anything below 100, negatives included, falls in the memory block; 100-103 is the edge block;
// everything above is CALL and VFO.
ChBlock blockOf(int position) {
    if (position < ChMemoryCount) {
        return {0, ChMemoryCount - 1};
    }
    if (position <= LastEdge) {
        return {FirstEdge, LastEdge};
    }
    return {chpos::Call, chpos::Vfo};
}

// Clips come in ascending position order without repeats, whatever order the caller gave.
std::vector<ChClip> copyChannels(const ChTable& table, int group,
                                 const std::vector<int>& positions) {
    std::vector<ChClip> clips;
    for (int p : normalised(positions)) {
        clips.push_back({p, table[static_cast<std::size_t>(recordIndexOf(group, p))]});
    }
    return clips;
}

// Writes the clips one after another from start. It stops at the end of start's block, or at CALL
// or VFO when the clip there came from another position. stoppedAt is then the last position
// written, or start when nothing could be written: start 98 with three clips writes 98 and 99 and
// stops at 99, while start 104 with a clip from 20 writes nothing and stops at 104.
ChPasteResult pasteChannels(ChTable& table, int group, int start,
                            const std::vector<ChClip>& clips) {
    ChPasteResult result;
    if (!validPosition(start) || clips.empty()) {
        return result;
    }
    const ChBlock block = blockOf(start);
    int target = start;
    for (const ChClip& clip : clips) {
        const bool protectedTarget = isCallOrVfoPosition(target) && clip.position != target;
        if (target > block.last || protectedTarget) {
            result.stoppedAt = std::min(target, block.last + 1) - 1;
            if (protectedTarget && target == start) {
                result.stoppedAt = start;
            }
            break;
        }
        at(table, group, target) = clip.record;
        result.written.push_back(target);
        ++target;
    }
    return result;
}

std::vector<int> closeChannels(ChTable& table, int group, const std::vector<int>& positions,
                               const ChRecord& defaultRecord) {
    std::vector<int> closed;
    // Positions are normalised first, so each is handled once in ascending order. A position is
    // listed only when applyOpenClose returns false for it.
    for (int p : normalised(positions)) {
        ChRecord& r = at(table, group, p);
        // A closed record stays exactly as it is.
        if (!r.closed() && !applyOpenClose(r, defaultRecord, p, false)) {
            closed.push_back(p);
        }
    }
    return closed;
}

// All positions are checked before anything moves, so one position whose neighbour lies outside
// its block leaves the table unchanged and returns false. The step must be -1 or 1.
bool moveChannels(ChTable& table, int group, const std::vector<int>& positions, int step) {
    const std::vector<int> list = normalised(positions);
    if (list.empty() || (step != -1 && step != 1)) {
        return false;
    }
    for (int p : list) {
        if (!movableBlock(p, p + step)) {
            return false;
        }
    }
    // Moving up takes the topmost first, so a run of rows moves as one piece; down the reverse.
    const auto swapWithNeighbour = [&](int p) {
        std::swap(at(table, group, p), at(table, group, p + step));
    };
    // For {3, 4} moving up, 3 swaps with 2 and then 4 swaps with 3, leaving the pair at 2 and 3 in
    // their old order.
    if (step < 0) {
        std::for_each(list.begin(), list.end(), swapWithNeighbour);
    } else {
        std::for_each(list.rbegin(), list.rend(), swapWithNeighbour);
    }
    return true;
}

// Takes the record at from out and shifts the ones between by one place. From 2 to 5 puts old 2 at
// 5 and old 3-5 at 2-4; from 5 to 2 puts old 5 at 2 and old 2-4 at 3-5.
bool moveChannel(ChTable& table, int group, int from, int to) {
    if (!movableBlock(from, to)) {
        return false;
    }
    const auto first = table.begin() + recordIndexOf(group, std::min(from, to));
    const auto last = table.begin() + recordIndexOf(group, std::max(from, to)) + 1;
    if (from < to) {
        std::rotate(first, first + 1, last);
    } else {
        std::rotate(first, last - 1, last);
    }
    return true;
}

// An empty record is 32 bytes of 0xFF; insertChannel tests for exactly this.
ChRecord emptyChRecord() {
    ChRecord r;
    r.bytes.fill(0xFF);
    return r;
}

// Works only on memories 00-99, and only when memory 99 is empty. The empty record there is
// rotated to position, and the memories from position to 98 move down by one.
ChInsertResult insertChannel(ChTable& table, int group, int position) {
    if (position < 0 || position >= ChMemoryCount) {
        return ChInsertResult::NotMemory;
    }
    constexpr int Last = ChMemoryCount - 1;
    if (at(table, group, Last) != emptyChRecord()) {
        return ChInsertResult::LastOccupied;
    }
    moveChannel(table, group, Last, position);
    at(table, group, position) = emptyChRecord();
    return ChInsertResult::Done;
}

// Sorts the range in place within one block. Open records come before closed ones, and closed
// records keep their order among themselves since neither is less. Open records are ordered by
// converted name or by receive frequency, with ties keeping their order.
bool sortChannels(ChTable& table, int group, int first, int last, ChSortKey key) {
    if (first > last || !movableBlock(first, last)) {
        return false;
    }
    const auto begin = table.begin() + recordIndexOf(group, first);
    const auto end = table.begin() + recordIndexOf(group, last) + 1;
    std::stable_sort(begin, end, [key](const ChRecord& a, const ChRecord& b) {
        if (a.closed() || b.closed()) {
            return !a.closed() && b.closed();
        }
        if (key == ChSortKey::Name) {
            return IicToChName(a.nameBytes()) < IicToChName(b.nameBytes());
        }
        return a.rxFrequency() < b.rxFrequency();
    });
    return true;
}

// Valid positions stay below 106, so each fits in the single position byte.
std::string encodeClips(const std::vector<ChClip>& clips) {
    std::string out;
    for (const ChClip& clip : clips) {
        out.push_back(static_cast<char>(clip.position));
        out.append(clip.record.bytes.begin(), clip.record.bytes.end());
    }
    return out;
}

// Empty input, a length that is not a multiple of 33, or any position byte above 105 rejects the
// whole text.
std::optional<std::vector<ChClip>> decodeClips(std::string_view bytes) {
    if (bytes.empty() || bytes.size() % ClipSize != 0) {
        return std::nullopt;
    }
    std::vector<ChClip> clips;
    for (std::size_t at = 0; at < bytes.size(); at += ClipSize) {
        ChClip clip{static_cast<unsigned char>(bytes[at]), {}};
        if (!validPosition(clip.position)) {
            return std::nullopt;
        }
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at + 1), ChRecordSize,
                    clip.record.bytes.begin());
        clips.push_back(clip);
    }
    return clips;
}

int ChCsvRetarget::pastedLine(int line) const {
    if (pastedLines.empty()) {
        return line;
    }
    return line >= 1 && static_cast<std::size_t>(line) <= pastedLines.size()
               ? pastedLines[static_cast<std::size_t>(line - 1)]
               : 0;
}

void ChCsvRetarget::namePastedLines(std::vector<CsvIssue>& issues) const {
    for (CsvIssue& issue : issues) {
        issue.line = pastedLine(issue.line);
        for (int& line : issue.lines) {
            line = pastedLine(line);
        }
    }
}

// Starts from the pasted text unchanged. Text with an open quote, no records or an invalid start
// comes back as it is, marked recognised only for an open quote.
ChCsvRetarget retargetChannelCsv(std::string_view text, int group, int start) {
    ChCsvRetarget out{std::string(text)};
    const DecodedSheet decoded = decodeSheet(text);
    const char separator = detectSeparator(decoded.text);
    CsvText csv = parseCsv(decoded.text, separator);
    if (csv.unterminatedLine > 0 || csv.records.empty() || !validPosition(start)) {
        // An open quote is the import's to name.
        out.recognised = csv.unterminatedLine > 0;
        return out;
    }
    std::vector<std::string> header = csv.records.front().fields;
    const int location = columnOf(header, "location");
    out.community = location >= 0 && columnOf(header, "frequency") >= 0;
    if (!out.community && (columnOf(header, "group") < 0 || columnOf(header, "pos") < 0)) {
        const std::string first = lowerCase(trimmed(header.front()));
        if (first != "l" && first != "r") {
            return out;
        }
        header = headerOfRows(csv);
        csv.records.insert(csv.records.begin(), CsvRecord{0, header});
    }
    out.recognised = true;
    const int groupColumn = columnOf(header, "group");
    const int posColumn = columnOf(header, "pos");
    if (separator != ',') {
        useDecimalPoints(csv, header);
    }
    const int labelColumn = columnOf(header, "label");
    // The community layout has the memories only.
    const int last = out.community ? (start < ChMemoryCount ? ChMemoryCount - 1 : start - 1)
                                   : (isCallOrVfoPosition(start) ? start - 1 : blockOf(start).last);
    out.text = csvLine(header);
    out.pastedLines.push_back(csv.records.front().line);
    int target = start;
    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        std::vector<std::string> fields = csv.records[i].fields;
        // Blank rows are skipped without being counted; rows past last are counted in dropped.
        if (blank(fields)) {
            continue;
        }
        if (target > last) {
            ++out.dropped;
            continue;
        }
        // Community rows get Location = position + 1; ours get the group letter, the new position
        // and an empty label.
        if (out.community) {
            setField(fields, location, std::to_string(target + 1));
        } else {
            setField(fields, groupColumn, group == 0 ? "L" : "R");
            setField(fields, posColumn, std::to_string(target));
            setField(fields, labelColumn, {});
        }
        const std::string line = csvLine(fields);
        // A row spans several lines when a field holds a line break; each of its lines maps back
        // to the pasted row's line plus k.
        for (int k = 0; k < countLineEnds(line); ++k) {
            out.pastedLines.push_back(csv.records[i].line + k);
        }
        out.text += line;
        ++out.rows;
        ++target;
    }
    return out;
}

// Labels match case-insensitively ("call", "l0", "05"). Otherwise one to three digits are read as
// a number, so "7" gives 7 and "105" gives 105, while "106" fails.
std::optional<int> parsePosition(std::string_view text) {
    const std::string t = lowerCase(trimmed(text));
    for (int p = 0; p < ChGroupSize; ++p) {
        if (t == lowerCase(positionLabel(p))) {
            return p;
        }
    }
    if (!t.empty() && t.size() <= 3 && std::all_of(t.begin(), t.end(), ::isdigit)) {
        const int n = std::stoi(t);
        if (validPosition(n)) {
            return n;
        }
    }
    return std::nullopt;
}

}  // namespace rq810

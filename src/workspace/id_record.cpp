/*
 * Keeps a CSV record of which radio IDs of each named sequence were begun, taken, kept, chosen,
 * written, failed, returned or left unused, and picks the next ID to give from it. Each IdRecord
 * operation opens the record afresh through OpenRecord, parses every line, and builds a
 * SequenceView of its one sequence: each ID's latest line, plus which IDs only the user chose. It
 * then appends its new lines through that same open record. begin checks a sequence's rule and
 * seeds a new sequence from the job logs. The free functions read, parse and list the record for
 * display.
 */
#include "workspace/id_record.h"

#include <algorithm>
#include <array>
#include <map>

#include "base/convert.h"
#include "base/path_text.h"
#include "base/safe_file.h"
#include "base/shown_text.h"
#include "channels/csv_text.h"
#include "comm/job_log.h"

namespace rq810 {

namespace fs = std::filesystem;

namespace {

// Far beyond the IDs of any fleet: a record is a few lines per radio.
constexpr std::size_t IdRecordCap = 64 << 20;
// The sequence name used for a data file path whose stem is empty.
constexpr const char* UnsavedSequence = "unsaved";

// Index i stands for IdState value i in both directions, through stateOf and idStateText.
constexpr std::array<const char*, 9> StateTexts = {
    "begun", "logged", "taken", "kept", "chosen", "written", "failed", "returned", "unused",
};

// Unknown text gives nullopt, which parseIdRecord turns into Taken.
std::optional<IdState> stateOf(std::string_view text) {
    for (std::size_t i = 0; i < StateTexts.size(); ++i) {
        if (text == StateTexts[i]) {
            return static_cast<IdState>(i);
        }
    }
    return std::nullopt;
}

// What the record says of one sequence: each ID's last line, in the order IDs first appeared.
struct SequenceView {
    // Taken from the note of the sequence's first Begun line. Later Begun lines are ignored.
    std::optional<std::string> rule;
    // Keyed by ID text. A later line for the same ID replaces the earlier one, and iteration
    // follows the map's sorted order of the text.
    std::map<std::string, IdRecordLine> last;
    // IDs only ever chosen by the user, never handed out by a run's own counting.
    std::map<std::string, bool> chosenOnly;

    // Returned is the one state that frees an ID, and an ID with no line is free as well. Unused
    // still counts as given.
    bool given(const std::string& id) const {
        const auto it = last.find(id);
        return it != last.end() && it->second.state != IdState::Returned;
    }
    // Given by the run's own counting (or an older version's), not only chosen by the user: what
    // the next ID follows.
    bool countedFrom(const std::string& id) const {
        // An ID with no chosenOnly entry, which happens when its only lines are Written or Failed,
        // counts as counted from.
        const auto it = chosenOnly.find(id);
        return given(id) && (it == chosenOnly.end() || !it->second);
    }
    // Given to a radio, as opposed to recorded as never to be given.
    bool heldByARadio(const std::string& id) const {
        // Unlike given, this also excludes Unused: such an ID is kept out of the counting but is
        // held by no radio.
        const auto it = last.find(id);
        return it != last.end() && it->second.state != IdState::Returned &&
               it->second.state != IdState::Unused;
    }
};

SequenceView viewOf(const std::vector<IdRecordLine>& lines, const std::string& sequence) {
    SequenceView view;
    for (const IdRecordLine& line : lines) {
        if (line.sequence != sequence) {
            continue;
        }
        // Begun lines carry no ID, and only the first of them sets the rule.
        if (line.state == IdState::Begun) {
            if (!view.rule) {
                view.rule = line.note;
            }
            continue;
        }
        // Lines with an empty ID carry nothing to look up.
        if (line.id.empty()) {
            continue;
        }
        view.last[line.id] = line;
        // Chosen marks the ID as chosen-only unless an earlier line already decided it. Any other
        // state except Written or Failed marks it as counted, overriding an earlier Chosen, while
        // Written and Failed leave the mark as it was. So Chosen then Written stays chosen-only,
        // and Taken then Chosen stays counted.
        if (line.state == IdState::Chosen) {
            view.chosenOnly.try_emplace(line.id, true);
        } else if (line.state != IdState::Written && line.state != IdState::Failed) {
            view.chosenOnly[line.id] = false;
        }
    }
    return view;
}

// IDs whose text does not parse, or that lie outside the sequence, are skipped. If none is left
// the result is nullopt.
std::optional<std::size_t> highestCounted(const SequenceView& view, const IdSequence& ids) {
    std::optional<std::size_t> highest;
    for (const auto& [text, line] : view.last) {
        if (!view.countedFrom(text)) {
            continue;
        }
        const std::optional<RadioId> id = parseRadioIdText(text);
        if (const auto n = id ? ids.indexOf(*id) : std::nullopt) {
            highest = std::max(highest.value_or(0), *n);
        }
    }
    return highest;
}

// The position after the highest ID counted from, then past any ID given meanwhile (chosen by
// the user beyond the run's own IDs, or given back to no one).
std::size_t nextIndex(const SequenceView& view, const IdSequence& ids) {
    // For example, counted IDs at positions 0 to 4 and a user-chosen ID at 5 give next 6. With
    // nothing counted the search starts at 0 and skips any ID already given.
    std::size_t next = 0;
    if (const auto highest = highestCounted(view, ids)) {
        next = *highest + 1;
    }
    while (next < ids.size() && view.given(radioIdText(*ids.at(next)))) {
        ++next;
    }
    return next;
}

// Sequence, ID, port and note pass through spreadsheetCell; the state and time are written as they
// are.
std::string recordLine(const IdRecordLine& line) {
    // The record is the tool's own file: lines end in LF like its header.
    return csvLine(
        {spreadsheetCell(line.sequence), spreadsheetCell(line.id), idStateText(line.state),
         spreadsheetCell(line.port), line.time, spreadsheetCell(line.note)},
        "\n");
}

// The record held under its lock while it is read, decided on and appended to.
// While another program holds the record open, its lines wait in the pending file and count as
// the record's all the same: what is read is the record with them.
class OpenRecord {
  public:
    // Each call opens, reads and parses the whole record. A failure at any stage returns its code
    // and leaves lines empty.
    std::error_code open(const fs::path& file, const LogOpening& opening) {
        std::error_code ec;
        // The record's folder is created on first use.
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            return ec;
        }
        if ((ec = log_.open(file, opening))) {
            return ec;
        }
        std::string text;
        if ((ec = log_.read(text, IdRecordCap))) {
            return ec;
        }
        // An empty file gets the header written ahead of the first appended line.
        empty_ = text.empty();
        // Whatever endOfTornCsvLine returns for this text is written ahead of the next appended
        // lines.
        tornEnd_ = endOfTornCsvLine(text, "\n");
        std::optional<std::vector<IdRecordLine>> parsed = parseIdRecord(text);
        if (!parsed) {
            // Someone else's file under the record's name: adding to it would lose the IDs.
            return std::make_error_code(std::errc::invalid_argument);
        }
        lines = std::move(*parsed);
        return {};
    }
    // waiting tells, once the lines are recorded, whether they wait in the pending file.
    std::error_code append(const std::vector<IdRecordLine>& added, bool& waiting) {
        // The header or tornEnd_ goes first, then one line per added entry, all in a single append
        // call.
        std::string data = empty_ ? idRecordHeader() : tornEnd_;
        for (const IdRecordLine& line : added) {
            data += recordLine(line);
        }
        const std::error_code ec = log_.append(data);
        if (!ec) {
            // waiting is left untouched when the append fails.
            waiting = log_.held();
        }
        return ec;
    }
    std::vector<IdRecordLine> lines;

  private:
    KeptLog log_;
    bool empty_ = true;
    std::string tornEnd_;
};

std::string recordErrorText(const fs::path& file, std::error_code ec) {
    // invalid_argument is the code open returns when the header parse fails, so it gets its own
    // text.
    if (ec == std::errc::invalid_argument) {
        return escapeControls(utf8Of(file)) +
               ": not a record of radio IDs (its first line is "
               "not the record's header)";
    }
    return fileErrorText(file, ec);
}

}  // namespace

const char* idStateText(IdState state) {
    // Precondition: state must be one of the enumerators that StateTexts covers, since the index
    // is not checked.
    return StateTexts[static_cast<std::size_t>(state)];
}

const std::string& idRecordHeader() {
    static const std::string header = "sequence,id,state,port,time,note\n";
    return header;
}

std::optional<std::vector<IdRecordLine>> parseIdRecord(std::string_view text) {
    const CsvText csv = parseCsv(text);
    // A file with no records at all is a valid empty record, not a refusal.
    if (csv.records.empty()) {
        return std::vector<IdRecordLine>{};
    }
    // Columns are found by name in the first record, so their order and any extra columns do not
    // matter. Sequence, id and state are required; port, time and note are optional.
    const std::vector<std::string>& names = csv.records.front().fields;
    const auto column = [&names](std::string_view name) -> std::optional<std::size_t> {
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end()
                   ? std::nullopt
                   : std::optional<std::size_t>(static_cast<std::size_t>(it - names.begin()));
    };
    const auto sequence = column("sequence");
    const auto id = column("id");
    const auto state = column("state");
    if (!sequence || !id || !state) {
        return std::nullopt;
    }
    const auto port = column("port");
    const auto time = column("time");
    const auto note = column("note");
    std::vector<IdRecordLine> lines;
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        const std::vector<std::string>& f = csv.records[r].fields;
        const auto field = [&f](std::optional<std::size_t> c) {
            // A missing column or a short row gives an empty field rather than an error.
            return c && *c < f.size() ? spreadsheetValue(f[*c]) : std::string();
        };
        IdRecordLine line;
        line.sequence = field(sequence);
        line.id = field(id);
        // Rows with no sequence name are dropped. Rows with no ID are kept, since Begun lines have
        // none.
        if (line.sequence.empty()) {
            continue;
        }
        // A state this version does not know still hands the ID to someone.
        line.state = stateOf(field(state)).value_or(IdState::Taken);
        line.port = field(port);
        line.time = field(time);
        line.note = field(note);
        lines.push_back(std::move(line));
    }
    return lines;
}

bool sequenceNameAllowed(std::string_view name) {
    // Only ASCII letters, digits, dot, underscore and hyphen are allowed, from 1 to
    // SequenceNameMaxLength characters.
    return !name.empty() && name.size() <= SequenceNameMaxLength &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
           });
}

std::string defaultSequenceName(const fs::path& dataFile) {
    // For example, the stem of radios.dat gives the sequence radios.
    const std::string stem = utf8Of(dataFile.stem());
    return stem.empty() ? UnsavedSequence : stem;
}

IdRecord::IdRecord(fs::path file, std::string sequence, IdSequence ids, const Clock& clock,
                   const LogOpening& opening)
    : file_(std::move(file)),
      sequence_(std::move(sequence)),
      ids_(std::move(ids)),
      clock_(clock),
      opening_(opening) {}

std::string IdRecord::nowText() const {
    return dateTimeText(clock_.now());
}

std::vector<std::string> sequenceStartNotes(const std::string& sequence,
                                            const SequenceStart& start) {
    // The first note is made only when logged IDs were imported and a highest counted ID exists.
    // The second is made whenever such an ID exists.
    std::vector<std::string> notes;
    if (start.logged > 0 && start.after) {
        notes.push_back("sequence " + sequence +
                        " begun from the job log: " + std::to_string(start.logged) +
                        " of its IDs were given, the highest " + radioIdText(*start.after));
    }
    if (start.after) {
        notes.push_back("continuing sequence " + sequence + " after " + radioIdText(*start.after));
    }
    return notes;
}

SequenceStart IdRecord::begin(const std::vector<RadioId>& loggedIds, std::size_t radiosAtOnce) {
    using Kind = IdRecordError::Kind;
    // Refusals throw IdRecordError with a kind, and nothing is appended until every check has
    // passed.
    OpenRecord record;
    if (const std::error_code ec = record.open(file_, opening_)) {
        throw IdRecordError(Kind::Unreadable,
                            "cannot read the ID record " + recordErrorText(file_, ec));
    }
    SequenceStart start;
    SequenceView view = viewOf(record.lines, sequence_);
    const std::string rule = ids_.rule();
    // A sequence keeps the rule it was begun with. A different rule under the same name is
    // refused, and the error carries the recorded rule.
    if (view.rule && *view.rule != rule) {
        throw IdRecordError(Kind::RuleDiffers,
                            "sequence " + sequence_ + " was begun with " + *view.rule + ", not " +
                                rule + " (" + IdRecordName + ")",
                            *view.rule);
    }
    // A new sequence is recorded only once it can serve the run: a refused one leaves no rule
    // behind to refuse the next attempt.
    std::vector<IdRecordLine> added;
    // A sequence seen for the first time is seeded with a Begun line and one Logged line per
    // logged ID that belongs to the sequence and has no line yet.
    if (!view.rule) {
        added.push_back({sequence_, "", IdState::Begun, "", nowText(), rule});
        for (const RadioId& id : loggedIds) {
            const std::string text = radioIdText(id);
            // view.last is updated as lines are added, so the counting below already includes them
            // and a repeated logged ID is skipped.
            if (ids_.indexOf(id) && !view.last.contains(text)) {
                added.push_back({sequence_, text, IdState::Logged, "", nowText(),
                                 "given before the ID record was kept"});
                view.last[text] = added.back();
            }
        }
        // Minus one for the Begun line. For example, three logged IDs in the sequence give four
        // added lines and logged 3.
        start.logged = added.size() - 1;
    }
    if (const auto highest = highestCounted(view, ids_)) {
        start.after = ids_.at(*highest);
    }
    const std::size_t next = nextIndex(view, ids_);
    // For a list, every position from next on must still be free. An ID given further down the
    // list is refused, naming its line in the list and its last state, port and time.
    if (ids_.isList()) {
        for (std::size_t n = next; n < ids_.size(); ++n) {
            const std::string id = radioIdText(*ids_.at(n));
            if (view.given(id)) {
                const IdRecordLine& line = view.last.at(id);
                throw IdRecordError(Kind::ListedGiven,
                                    "line " + std::to_string(ids_.lineOf(n)) + ": " + id +
                                        " was given already in sequence " + sequence_ + " (" +
                                        idStateText(line.state) + ", " + line.port + " " +
                                        line.time + ")");
            }
        }
    }
    // Checked before the used-up case, whose message reads the sequence's last ID.
    if (ids_.size() == 0) {
        throw IdRecordError(Kind::UsedUp, "the list holds no ID");
    }
    if (next >= ids_.size()) {
        throw IdRecordError(Kind::UsedUp, "sequence " + sequence_ + " is used up: its last ID (" +
                                              radioIdText(*ids_.at(ids_.size() - 1)) +
                                              ") was given");
    }
    // Every port needs an ID at once. For example, next 98 in a sequence of 100 with 3 ports is
    // refused, because 98 + 3 > 100.
    if (next + radiosAtOnce > ids_.size()) {
        throw IdRecordError(Kind::UsedUp,
                            ids_.isList()
                                ? "the list has fewer IDs left than there are ports"
                                : "the IDs would outgrow the width of their start value before "
                                  "every port's radio had one");
    }
    // Only a new sequence has lines to add here; an existing one is begun without writing
    // anything.
    if (!added.empty()) {
        if (const std::error_code ec = record.append(added, waiting_)) {
            throw IdRecordError(Kind::Unreadable,
                                "cannot begin sequence " + sequence_ +
                                    " in the ID record: " + recordErrorText(file_, ec));
        }
    }
    // start.next is the first ID the run would take. take itself works it out from the record
    // again on each call.
    start.next = *ids_.at(next);
    return start;
}

std::error_code IdRecord::take(const std::string& port, const RadioId& shown, bool newId,
                               std::optional<Given>& given) {
    given.reset();
    OpenRecord record;
    if (const std::error_code ec = record.open(file_, opening_)) {
        return ec;
    }
    const SequenceView view = viewOf(record.lines, sequence_);
    Given g;
    // A radio showing an ID of this sequence that is still held keeps it, unless a new ID is asked
    // for. Anything else gets the next free position.
    if (!newId && ids_.indexOf(shown) && view.heldByARadio(radioIdText(shown))) {
        g = {shown, IdState::Kept};
    } else {
        const std::size_t next = nextIndex(view, ids_);
        if (next >= ids_.size()) {
            // A used-up sequence returns success with given empty, so the caller tells this case
            // from an error by given.
            return {};
        }
        g = {*ids_.at(next), IdState::Taken};
    }
    // given is set only once the line is appended, so a failed append hands out no ID.
    if (const std::error_code ec =
            record.append({{sequence_, radioIdText(g.id), g.how, port, nowText(), ""}}, waiting_)) {
        return ec;
    }
    given = g;
    return {};
}

std::error_code IdRecord::choose(const std::string& port, const RadioId& id,
                                 std::optional<IdRecordLine>& before) {
    before.reset();
    OpenRecord record;
    if (const std::error_code ec = record.open(file_, opening_)) {
        return ec;
    }
    const SequenceView view = viewOf(record.lines, sequence_);
    const std::string text = radioIdText(id);
    std::string note;
    // Choosing an ID that a radio already holds is recorded anyway, and before returns that ID's
    // previous line.
    if (view.heldByARadio(text)) {
        before = view.last.at(text);
        note = "given before";
    }
    return record.append({{sequence_, text, IdState::Chosen, port, nowText(), note}}, waiting_);
}

std::error_code IdRecord::settle(const std::string& port, const Given& given, IdOutcome outcome,
                                 IdState& settled) {
    // settled starts as the given state, so the early NoBlock return reports it unchanged.
    settled = given.how;
    OpenRecord record;
    if (const std::error_code ec = record.open(file_, opening_)) {
        return ec;
    }
    std::string note;
    switch (outcome) {
        case IdOutcome::Written:
            settled = IdState::Written;
            break;
        case IdOutcome::BlocksReached:
            settled = IdState::Failed;
            note = "the radio holds a mix of old and new data";
            break;
        case IdOutcome::NoBlock: {
            // A radio that held the ID, or was given it by the user, keeps it.
            if (given.how != IdState::Taken) {
                return {};
            }
            const SequenceView view = viewOf(record.lines, sequence_);
            const auto mine = ids_.indexOf(given.id);
            // A taken ID that never reached a radio is given back only when no counted ID beyond
            // it was given since; otherwise it becomes Unused, so counting stays past it. For
            // example, if 5 is taken, 6 is then taken by another port, and 5 never reaches its
            // radio, then 5 becomes Unused.
            const bool higherGiven =
                std::any_of(view.last.begin(), view.last.end(), [&](const auto& entry) {
                    const std::optional<RadioId> other = parseRadioIdText(entry.first);
                    const auto n = other ? ids_.indexOf(*other) : std::nullopt;
                    return n && mine && *n > *mine && view.countedFrom(entry.first);
                });
            settled = higherGiven ? IdState::Unused : IdState::Returned;
            note = higherGiven ? "no block reached the radio and a higher ID was given since"
                               : "no block reached the radio";
            break;
        }
    }
    return record.append({{sequence_, radioIdText(given.id), settled, port, nowText(), note}},
                         waiting_);
}

std::vector<RadioId> radioIdsLogged(const fs::path& backupFolder, const std::string& dataFileName) {
    std::vector<fs::path> logs;
    std::error_code ec;
    // An error opening or stepping through the folder ends the scan quietly, keeping whatever logs
    // were found so far.
    for (fs::directory_iterator it(backupFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = utf8Of(it->path().filename());
        // The current job log and the older ones named jobs-old-*.csv are all read.
        if (name == JobLogName || (name.starts_with("jobs-old-") && name.ends_with(".csv"))) {
            logs.push_back(it->path());
        }
    }
    std::vector<RadioId> ids;
    for (const fs::path& log : logs) {
        for (const auto& row : readJobLogRows(log)) {
            const auto file = row.find("data_file");
            const auto id = row.find("radio_id");
            // The log holds the name as it shows it, control characters escaped.
            if (file == row.end() || id == row.end() ||
                file->second != escapeControls(dataFileName)) {
                continue;
            }
            // Rows whose ID does not parse are skipped.
            if (std::optional<RadioId> given = parseRadioIdText(id->second)) {
                ids.push_back(std::move(*given));
            }
        }
    }
    return ids;
}

std::error_code readIdRecord(const fs::path& file, std::vector<IdRecordLine>& lines) {
    lines.clear();
    std::string text;
    // The same size cap as OpenRecord applies, and a header that does not parse gives
    // invalid_argument.
    if (const std::error_code ec = loadKeptLog(file, IdRecordCap, text)) {
        return ec;
    }
    std::optional<std::vector<IdRecordLine>> parsed = parseIdRecord(text);
    if (!parsed) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    lines = std::move(*parsed);
    return {};
}

std::string idRecordWaitingText(const fs::path& file) {
    return heldLogWarning("the ID record", file, "its lines are");
}

std::vector<std::string> idRecordListing(const std::vector<IdRecordLine>& lines,
                                         const std::optional<std::string>& sequence) {
    std::vector<std::string> out;
    if (sequence) {
        // For one sequence there is one line per ID, with its latest state, port, time and note if
        // any, in the view's sorted ID order.
        for (const auto& [id, line] : viewOf(lines, *sequence).last) {
            out.push_back(escapeControls(id + "  " + idStateText(line.state) + "  " + line.port +
                                         "  " + line.time +
                                         (line.note.empty() ? "" : "  (" + line.note + ")")));
        }
        return out;
    }
    // Without a sequence there is one line per sequence name, in the order the names first appear
    // in the record.
    std::vector<std::string> names;
    for (const IdRecordLine& line : lines) {
        if (std::find(names.begin(), names.end(), line.sequence) == names.end()) {
            names.push_back(line.sequence);
        }
    }
    for (const std::string& name : names) {
        const SequenceView view = viewOf(lines, name);
        std::size_t given = 0;
        std::string last;
        for (const auto& [id, line] : view.last) {
            // Only IDs held by a radio count as given. last is the greatest time text among them,
            // by string comparison.
            if (view.heldByARadio(id)) {
                ++given;
                last = line.time > last ? line.time : last;
            }
        }
        out.push_back(escapeControls(name + "  " + view.rule.value_or("no rule (chosen IDs)") +
                                     "  " + std::to_string(given) + " given" +
                                     (last.empty() ? "" : ", last " + last)));
    }
    return out;
}

}  // namespace rq810

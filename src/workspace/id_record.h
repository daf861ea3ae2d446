#pragma once
// The record of every radio ID the tool has handed out, per named sequence, in a file of its own
// beside the job log: people open and re-save the job log, this file only the tool writes. Each ID
// is recorded, under an exclusive lock and synced, before the first block reaches its radio, and
// the next ID always follows the highest one given. So an ID once given to a radio never goes to
// another by the tool's own choice: not after a failure, a crash, a full disk or a restart, nor
// when a second copy of the tool runs on the same Data folder.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/platform.h"
#include "base/safe_file.h"
#include "workspace/radio_ids.h"

namespace rq810 {

constexpr const char* IdRecordName = "ids.csv";
constexpr std::size_t SequenceNameMaxLength = 64;

// What a line of the record says of an ID. Begun opens a sequence and names its rule; Logged was
// found given in the job log of an older version; Taken, Kept and Chosen hand an ID to a radio
// (the next one, the one the radio already held, the one the user chose) before its write; the
// rest say how that write ended. Returned goes back to be given again; Unused never is.
enum class IdState { Begun, Logged, Taken, Kept, Chosen, Written, Failed, Returned, Unused };
const char* idStateText(IdState state);

struct IdRecordLine {
    std::string sequence;
    std::string id;  // radioIdText; empty on a Begun line
    IdState state = IdState::Taken;
    std::string port;
    std::string time;  // "YYYY-MM-DD HH:MM:SS"
    std::string note;  // a Begun line's rule, or why an ID went back or stays unused
};

// "sequence,id,state,port,time,note"
const std::string& idRecordHeader();
// The lines of a record's text, by the header's column names; nothing when the text is no record
// (its first line lacks the record's columns). A line whose state the tool does not know counts
// as an ID given.
std::optional<std::vector<IdRecordLine>> parseIdRecord(std::string_view text);

// Letters, digits, '.', '_' and '-', 1 to 64 of them: a name that is safe in a file, a command
// line and a spreadsheet alike.
bool sequenceNameAllowed(std::string_view name);
// The data file's base name ("taxi" for taxi.dat); "unsaved" for an image of no file.
std::string defaultSequenceName(const std::filesystem::path& dataFile);

// A sequence that cannot be begun or continued as asked, with the reason in words.
class IdRecordError : public std::runtime_error {
  public:
    enum class Kind {
        Unreadable,   // the record cannot be read or written
        RuleDiffers,  // begun with another start, step or kind (recorded names that rule)
        ListedGiven,  // a listed ID was given already
        UsedUp,       // no ID left, or fewer than the ports need
    };
    IdRecordError(Kind why, const std::string& what, std::string recordedRule = {})
        : std::runtime_error(what), kind(why), recorded(std::move(recordedRule)) {}
    Kind kind;
    std::string recorded;
};

// Where a sequence stands when a run begins.
struct SequenceStart {
    // IDs taken into the record from the job log, when the sequence was new to it.
    std::size_t logged = 0;
    // The highest ID given so far, when any was.
    std::optional<RadioId> after;
    // The ID the next radio gets, unless it holds one of the sequence.
    RadioId next;
};
// What the command line says of it: begun from the job log, continuing after an ID.
std::vector<std::string> sequenceStartNotes(const std::string& sequence,
                                            const SequenceStart& start);

// How the job of a radio that was handed an ID ended.
enum class IdOutcome { Written, BlocksReached, NoBlock };

class IdRecord {
  public:
    // While another program holds the record open (opening says so), the lines recorded wait
    // in its pending file (KeptLog) and count as recorded: the next ID follows them too.
    IdRecord(std::filesystem::path file, std::string sequence, IdSequence ids, const Clock& clock,
             const LogOpening& opening = systemLogOpening());

    // Checks the sequence against the record and begins it when the record has none of it: first
    // with the IDs the job log shows given for its data file (loggedIds), so that upgrading never
    // restarts a fleet's numbers. Returns what to tell the user. Throws IdRecordError when the
    // rule differs from the one recorded, a listed ID was given already, or fewer than
    // radiosAtOnce IDs are left.
    SequenceStart begin(const std::vector<RadioId>& loggedIds, std::size_t radiosAtOnce);

    struct Given {
        RadioId id;
        IdState how = IdState::Taken;  // Taken, Kept or Chosen
    };
    // Hands an ID to the radio on port and records it. shown is what the radio holds: an ID this
    // sequence gave to a radio is given back to it (Kept) unless newId. given stays empty when the
    // sequence has run out; an error means the record could not be written, and no ID is given.
    std::error_code take(const std::string& port, const RadioId& shown, bool newId,
                         std::optional<Given>& given);
    // Records id, chosen by the user for the radio on port. before is the line that gave it
    // already, if one did.
    std::error_code choose(const std::string& port, const RadioId& id,
                           std::optional<IdRecordLine>& before);
    // Records how the radio's job ended. An ID taken for a radio no block reached goes back
    // (Returned) when no higher ID has been given since, and is otherwise Unused; settled says
    // which state was recorded.
    std::error_code settle(const std::string& port, const Given& given, IdOutcome outcome,
                           IdState& settled);

    const std::string& sequence() const { return sequence_; }
    const std::filesystem::path& file() const { return file_; }
    // Whether the lines last recorded wait in the pending file, another program holding the
    // record open.
    bool waiting() const { return waiting_; }

  private:
    std::string nowText() const;

    std::filesystem::path file_;
    std::string sequence_;
    IdSequence ids_;
    const Clock& clock_;
    const LogOpening& opening_;
    bool waiting_ = false;
};

// The IDs the job logs in backupFolder (jobs.csv and the older jobs-old-*.csv) show given to
// radios written with the data file of that name.
std::vector<RadioId> radioIdsLogged(const std::filesystem::path& backupFolder,
                                    const std::string& dataFileName);

// Every line of the record file, the pending ones included; an error when it exists and cannot
// be read.
std::error_code readIdRecord(const std::filesystem::path& file, std::vector<IdRecordLine>& lines);

// What the command line says when the lines recorded wait (IdRecord::waiting): where they are
// kept until the record is free.
std::string idRecordWaitingText(const std::filesystem::path& file);

// What `rq810-cli ids` lists: with no name one line per sequence (its rule, how many IDs it gave,
// the highest), with a name each ID of that sequence with its last state, port and time.
std::vector<std::string> idRecordListing(const std::vector<IdRecordLine>& lines,
                                         const std::optional<std::string>& sequence);

}  // namespace rq810

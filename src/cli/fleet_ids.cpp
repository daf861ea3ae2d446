/*
 * Turns the ID options of a write into checked settings, an ID sequence and the record that tracks
 * it. takeIdOptions removes the options from the arguments and refuses combinations that cannot
 * work together. idSequence builds the IDs from either a list file or a start value with a step,
 * and reports bad input as UsageError. chosenId takes the first ID for a single radio. idRecord
 * opens the sequence's record and begins it against the IDs already logged for the data file.
 */
#include "cli/fleet_ids.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "base/path_text.h"
#include "base/safe_file.h"
#include "base/shown_text.h"
#include "cli/cli.h"
#include "comm/job_log.h"

namespace rq810::cli {

namespace {
// An ID list of a few thousand radios; anything larger is no list of IDs.
constexpr std::size_t MaxIdListBytes = 1 << 20;
// Six digits cap the step at 999999, matching the error text, and keep stoull far from overflow.
constexpr std::size_t MaxStepDigits = 6;
}  // namespace

IdOptions takeIdOptions(std::vector<std::string>& args, bool fleet) {
    IdOptions o;
    o.dtmfStart = takeOption(args, "--dtmf-id");
    o.mskStart = takeOption(args, "--msk-id");
    o.step = takeOption(args, "--id-step");
    o.listFile = takeOption(args, "--ids");
    o.sequence = takeOption(args, "--sequence");
    o.newId = takeFlag(args, "--new-id");
    // A list supplies every ID itself, so start values and a step would conflict with it.
    if (o.listFile && (o.dtmfStart || o.mskStart || o.step)) {
        throw UsageError(
            "--ids takes the IDs from its file: not with --dtmf-id, --msk-id or "
            "--id-step");
    }
    if (o.step && !o.dtmfStart && !o.mskStart) {
        throw UsageError("--id-step goes with --dtmf-id or --msk-id");
    }
    if ((o.sequence || o.newId) && !o.given()) {
        throw UsageError("--sequence and --new-id go with --dtmf-id, --msk-id or --ids");
    }
    if (o.sequence && !sequenceNameAllowed(*o.sequence)) {
        throw UsageError("--sequence takes 1 to 64 letters, digits, '.', '_' or '-', not \"" +
                         escapeControls(*o.sequence) + "\"");
    }
    // One radio takes exactly one ID, so a list, a step or --new-id has nothing to act on.
    if (!fleet && (o.listFile || o.step || o.newId)) {
        throw UsageError(
            "--ids, --id-step and --new-id go with --repeat or several --port; one radio takes "
            "the ID given with --dtmf-id and --msk-id");
    }
    return o;
}

// invalid_argument from the sequence builders, and from an empty list, becomes a UsageError,
// prefixed with "--ids FILE: " when a list was read. A Failure for an unreadable file passes
// through unchanged.
IdSequence idSequence(const IdOptions& o) {
    try {
        if (o.listFile) {
            typedPath(*o.listFile, "--ids");
            std::string text;
            const std::filesystem::path listFile = pathFromUtf8(*o.listFile);
            if (const std::error_code ec = loadFileCapped(listFile, MaxIdListBytes, text)) {
                throw Failure("cannot read " + fileErrorText(listFile, ec));
            }
            IdSequence list = IdSequence::fromList(text);
            if (list.size() == 0) {
                throw std::invalid_argument("holds no ID");
            }
            return list;
        }
        uint64_t step = 1;
        if (o.step) {
            // "0" passes the digit test but gives step 0; "12a" and "1000000" fail it and become
            // 0. All three reach the same refusal.
            const bool digits = !o.step->empty() && o.step->size() <= MaxStepDigits &&
                                std::all_of(o.step->begin(), o.step->end(),
                                            [](unsigned char c) { return std::isdigit(c) != 0; });
            step = digits ? std::stoull(*o.step) : 0;
            if (step < 1) {
                throw UsageError("--id-step takes a whole number from 1 to 999999, not \"" +
                                 escapeControls(*o.step) + "\"");
            }
        }
        return IdSequence::counting(o.dtmfStart, o.mskStart, step);
    } catch (const std::invalid_argument& e) {
        throw UsageError(std::string(o.listFile ? "--ids " + *o.listFile + ": " : "") + e.what());
    }
}

// Called only after given() holds. Without a list or step, the sequence counts from the given
// start by 1, so element 0 is that ID.
RadioId chosenId(const IdOptions& o) {
    // Counting from the ID itself checks it exactly as a fleet's start is checked.
    return *idSequence(o).at(0);
}

std::unique_ptr<IdRecord> idRecord(const IdOptions& o, const IdSequence& sequence,
                                   const std::filesystem::path& backupFolder,
                                   const std::filesystem::path& dataFile, const Clock& clock,
                                   std::size_t radiosAtOnce) {
    // The record file lives in the backup folder; without --sequence, the sequence is named from
    // the data file.
    auto record = std::make_unique<IdRecord>(backupFolder / IdRecordName,
                                             o.sequence.value_or(defaultSequenceName(dataFile)),
                                             sequence, clock);
    try {
        // begin weighs the IDs already logged for this data file's name and how many radios run at
        // once. An IdRecordError becomes a Failure before the first radio, with a hint to name a
        // new sequence when the rule differs.
        const SequenceStart start =
            record->begin(radioIdsLogged(backupFolder, utf8Of(dataFile.filename())), radiosAtOnce);
        for (const std::string& note : sequenceStartNotes(record->sequence(), start)) {
            std::cerr << "rq810-cli write: " << escapeControls(note) << "\n";
        }
    } catch (const IdRecordError& e) {
        throw Failure(e.what() + std::string(e.kind == IdRecordError::Kind::RuleDiffers
                                                 ? ": give --sequence NAME for a new sequence"
                                                 : ""));
    }
    return record;
}

}  // namespace rq810::cli

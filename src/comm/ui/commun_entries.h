#pragma once
// Catalogue entries of the read/write window that only it and its run writing every radio
// connected show.

namespace rq810::text {
constexpr int WriteEveryRadio = 601;
constexpr int StopButton = 602;
constexpr int WaitingForRadio = 604;
constexpr int WritingRadio = 605;
constexpr int StoppingAfterRadio = 606;
constexpr int RepeatStopped = 607;
constexpr int JobWritten = 608;
constexpr int JobVerified = 609;
constexpr int JobLogNotWritten = 610;
constexpr int OwnIdOption = 613;
constexpr int OwnIdRefused = 614;
constexpr int JobRadioId = 615;           // %1 the ID given
constexpr int IdSequenceFirst = 800;      // %1 the sequence, %2 its first ID
constexpr int IdSequenceContinues = 801;  // %1 the sequence, %2 the highest ID given
constexpr int IdSequenceOtherRule = 802;  // %1 the sequence, %2 the rule it was begun with
constexpr int IdRecordUnusable = 803;     // %1 the file and the cause
constexpr int JobKeptId = 804;            // %1 the ID the radio held
constexpr int IdStaysUnused = 805;        // %1 the ID
constexpr int IdSequenceFromLog = 806;    // %1 the sequence, %2 how many IDs, %3 the highest
constexpr int JobLogPending = 850;        // %1 the job log, %2 its pending file
constexpr int IdRecordPending = 851;      // %1 the ID record, %2 its pending file
}  // namespace rq810::text

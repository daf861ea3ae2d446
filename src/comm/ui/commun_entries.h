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
constexpr int JobRadioId = 615;  // %1 the ID given
}  // namespace rq810::text

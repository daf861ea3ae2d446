#pragma once
// Progress as both programs show it: the phases of a transfer by name, the line of one port of a
// fleet run (waiting, found, writing, verifying, done or failed), and the counts of a day's work.
// The window and the command line take their words from here, so they name a phase alike.

#include <string>

#include "comm/job_log.h"
#include "text/soft_face.h"

namespace rq810 {

namespace text {
constexpr int PhaseVersionRead = 620;
constexpr int PhaseRead = 621;
constexpr int PhaseWrite = 622;
constexpr int PhaseVerify = 623;
constexpr int PhaseStopped = 624;  // %1 the phase, %2 the percentage
constexpr int FleetCounts = 625;   // %1 written, %2 failed, %3 refused
constexpr int ClearButton = 626;
constexpr int VersionReadingRadio = 627;  // %1 the device
constexpr int VerifyingRadio = 628;       // %1 the device
constexpr int PortWaiting = 629;
constexpr int PortFound = 670;
constexpr int PortDone = 671;
constexpr int PortFailed = 672;
constexpr int PortRefused = 673;
constexpr int DetailPort = 674;
constexpr int DetailVersion = 675;
constexpr int DetailBandByte = 676;
constexpr int DetailImage = 677;
}  // namespace text

// A transfer runs in phases, each with its own progress from 0 to 100: a fleet write reads the
// radio's version, writes, then verifies.
enum class TransferPhase { VersionRead, Read, Write, Verify };

int phaseEntry(TransferPhase phase);
// "writing 45 %"
std::string phaseProgressText(const SoftFaceCatalogue& texts, TransferPhase phase, int percent);
// "writing stopped at 46 %": a failure keeps the progress where it stopped.
std::string phaseStoppedText(const SoftFaceCatalogue& texts, TransferPhase phase, int percent);

// Where one port of a fleet run stands.
enum class PortStage { Waiting, Found, Running, Done, Failed, Refused };

struct PortProgress {
    PortStage stage = PortStage::Waiting;
    TransferPhase phase = TransferPhase::Write;
    int percent = 0;

    bool operator==(const PortProgress&) const = default;
};

// The port's state in words: "waiting for a radio", "writing 45 %", "done", ...
std::string portProgressText(const SoftFaceCatalogue& texts, const PortProgress& progress);
// How a radio's job ended, as the port's last state.
PortStage finalStage(const JobRecord& record);

// A radio counts as written only when the write succeeded and a verify, if any, matched; a radio
// of another band is refused; anything else failed.
struct FleetTally {
    int written = 0;
    int failed = 0;
    int refused = 0;

    void add(const JobRecord& record);
    // "Written: 3, failed: 1, refused: 2"
    std::string text(const SoftFaceCatalogue& texts) const;
};

}  // namespace rq810

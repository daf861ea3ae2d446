/*
 * Maps a transfer's phase and a port's stage to catalogue texts for the progress display. It also
 * reduces each finished job record to a final stage, which FleetTally counts into written, failed
 * and refused.
 */
#include "comm/transfer_progress.h"

#include "text/fill_in.h"

namespace rq810 {

int phaseEntry(TransferPhase phase) {
    // Verify and any value not listed fall through to the verify entry.
    switch (phase) {
        case TransferPhase::VersionRead:
            return text::PhaseVersionRead;
        case TransferPhase::Read:
            return text::PhaseRead;
        case TransferPhase::Write:
            return text::PhaseWrite;
        case TransferPhase::Verify:
            break;
    }
    return text::PhaseVerify;
}

std::string phaseProgressText(const SoftFaceCatalogue& texts, TransferPhase phase, int percent) {
    // A write at 42 gives the write entry followed by " 42 %".
    return texts[phaseEntry(phase)] + " " + std::to_string(percent) + " %";
}

std::string phaseStoppedText(const SoftFaceCatalogue& texts, TransferPhase phase, int percent) {
    return fillIn(texts[text::PhaseStopped], {texts[phaseEntry(phase)], std::to_string(percent)});
}

std::string portProgressText(const SoftFaceCatalogue& texts, const PortProgress& progress) {
    switch (progress.stage) {
        case PortStage::Waiting:
            return texts[text::PortWaiting];
        case PortStage::Found:
            return texts[text::PortFound];
        case PortStage::Running:
            return phaseProgressText(texts, progress.phase, progress.percent);
        case PortStage::Done:
            return texts[text::PortDone];
        case PortStage::Failed:
            return texts[text::PortFailed];
        case PortStage::Refused:
            break;
    }
    return texts[text::PortRefused];
}

PortStage finalStage(const JobRecord& record) {
    // A written radio is Done only when its verify was off or matched. A write whose verify did
    // not match counts as failed, as do failed jobs and ports that were never opened.
    switch (record.result) {
        case JobResult::Written:
            return record.verify == JobVerify::Off || record.verify == JobVerify::Matched
                       ? PortStage::Done
                       : PortStage::Failed;
        case JobResult::BandRefused:
            return PortStage::Refused;
        case JobResult::Failed:
        case JobResult::PortNotOpened:
            break;
    }
    return PortStage::Failed;
}

void FleetTally::add(const JobRecord& record) {
    // Each record adds one to exactly one count; any stage other than Done or Refused counts as
    // failed.
    switch (finalStage(record)) {
        case PortStage::Done:
            ++written;
            return;
        case PortStage::Refused:
            ++refused;
            return;
        default:
            ++failed;
            return;
    }
}

std::string FleetTally::text(const SoftFaceCatalogue& texts) const {
    return fillIn(texts[text::FleetCounts],
                  {std::to_string(written), std::to_string(failed), std::to_string(refused)});
}

}  // namespace rq810

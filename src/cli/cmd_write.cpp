// write: a data file into the radio over a serial port, with every rule of the read/write
// window; with several ports or --repeat, into a fleet of radios.

#include <QElapsedTimer>
#include <iostream>

#include "base/convert.h"
#include "base/shown_text.h"
#include "channels/band_table.h"
#include "cli/cli.h"
#include "cli/fleet_ids.h"
#include "cli/fleet_run.h"
#include "cli/transfer.h"
#include "comm/band.h"
#include "comm/io/fleet_station.h"
#include "comm/job_log.h"
#include "comm/verify.h"
#include "workspace/backups.h"
#include "workspace/passes.h"

namespace rq810::cli {

namespace {

void verifyRange(const MemoryImage& written, const MemoryImage& readBack, Range range) {
    const VerifyResult result = compareWritten(written, readBack, range.start, range.end);
    if (result.matched()) {
        return;
    }
    throw Failure(verifyFailedText(result));
}

// The job line of a one-port write, as a fleet run gives one for each radio.
class SingleWriteLog {
  public:
    SingleWriteLog(Station& station, std::filesystem::path dataFile)
        : station_(station), dataFile_(std::move(dataFile)) {
        clock_.start();
    }
    void append(bool written, JobVerify verify) const {
        const Workspace& ws = station_.ws;
        const TransferController& c = station_.controller;
        JobRecord r;
        r.at = ws.clock.now();
        r.port = station_.device;
        r.seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
        r.verify = verify;
        r.result = written                                              ? JobResult::Written
                   : station_.outcome == TransferOutcome::BandMismatch  ? JobResult::BandRefused
                   : station_.outcome == TransferOutcome::PortNotOpened ? JobResult::PortNotOpened
                                                                        : JobResult::Failed;
        if (r.result == JobResult::BandRefused) {
            r.bandByte = bandByte(c.radioBand());
        } else if (written || c.blocksStored()) {
            r.bandByte = bandByte(ws.BandIndex);
        }
        // A port that never opened left the image uncollected: the file's image was meant.
        nameJobSource(
            r, r.result == JobResult::PortNotOpened ? ws.TempData : c.imageCollectedUnstamped(),
            dataFile_);
        const std::filesystem::path path = jobLogPath(backupFolder(ws));
        if (const std::error_code ec = appendJobRecord(path, r)) {
            std::cerr << "rq810-cli write: warning: the job log could not be written: "
                      << escapeControls(path.string() + ": " + ec.message())
                      << " (nothing was added to it)\n";
        }
    }

  private:
    Station& station_;
    std::filesystem::path dataFile_;
    QElapsedTimer clock_;
};

}  // namespace

int runWrite(std::vector<std::string> args) {
    const std::vector<std::string> devs = takePorts(args);
    const auto band = takeOption(args, "--band");
    const auto settings = takeOption(args, "--settings");
    const auto range = takeRange(args);
    const bool trace = takeFlag(args, "--trace");
    const bool verify = takeFlag(args, "--verify");
    const bool repeat = takeFlag(args, "--repeat");
    const bool again = takeFlag(args, "--again");
    const IdOptions idOptions = takeIdOptions(args);
    expectPositionals(args, 1);
    if (devs.empty()) {
        throw UsageError("--port DEV is required");
    }
    if (again && !repeat) {
        throw UsageError("--again goes with --repeat");
    }
    const bool fleet = devs.size() > 1 || repeat;
    if (idOptions.given() && !fleet) {
        throw UsageError("--dtmf-id, --msk-id and --ids go with --repeat or several --port");
    }
    if (fleet && trace) {
        throw UsageError("--trace takes one port without --repeat");
    }
    const std::optional<int> chosen = band ? std::optional<int>(parseBand(band)) : std::nullopt;
    const MemoryImage image = loadImage(args[0]);
    const uint8_t marker = image.at(addr::BandMarker);
    const std::optional<int> fileBand = bandOfMarker(marker);
    // The band decides the handshake; an image of one band must not reach a radio of another.
    if (chosen && fileBand && *chosen != *fileBand) {
        throw Failure(args[0] + " is an image of band " + std::to_string(*fileBand) + " (" + "0x" +
                      FormatByteDat(marker) + " at 0x1F05), not band " + std::to_string(*chosen));
    }
    if (!chosen && !fileBand) {
        throw Failure(args[0] + " carries no band byte at 0x1F05 (" + "0x" + FormatByteDat(marker) +
                      "); give --band 0, 1 or 2");
    }
    if (fleet) {
        FleetOptions options;
        options.verify = verify;
        options.repeat = repeat;
        options.again = again;
        options.dataFile = args[0];
        std::optional<IdSequence> ids;
        if (idOptions.given()) {
            ids = idSequence(idOptions);
        }
        return runFleet(devs, image, chosen ? chosen : fileBand, settings, range, options, ids);
    }
    Session session(chosen ? chosen : fileBand, settings);
    Workspace& ws = session.ws();
    warnOfUnreadableJobLog(ws, "write");
    // Opened as the desktop tool opens a file, so the write's collect gives back its bytes.
    ws.TempData = image;
    SoftDisplay(ws);
    if (range) {
        ws.bounds.writeStart = range->start;
        ws.bounds.writeEnd = range->end;
    }
    EventLoop loop;
    Station station(ws, devs.front(), trace);
    StopRequests requests;
    const StopSignals stopOnSignal = stopOneStation(station, requests, StopTarget::WriteJob);
    const SingleWriteLog log(station, args[0]);
    bool written = false;
    JobVerify verified = verify ? JobVerify::NotDone : JobVerify::Off;
    try {
        run(station, Pass::Write);
        written = true;
        if (verify) {
            verified = JobVerify::NotRead;
            run(station, Pass::Verify);
            verified = JobVerify::Differs;
            verifyRange(ws.TempData, station.controller.imageRead(),
                        {ws.bounds.writeStart, ws.bounds.writeEnd});
            verified = JobVerify::Matched;
        }
    } catch (const StoppedRun& stopped) {
        log.append(written, verified);
        warnAboutBackups(station.controller, ws, "write");
        return stoppedStatus("write", stopped, requests);
    } catch (const Failure&) {
        log.append(written, verified);
        throw;
    }
    log.append(written, verified);
    warnAboutBackups(station.controller, ws, "write");
    return 0;
}

}  // namespace rq810::cli

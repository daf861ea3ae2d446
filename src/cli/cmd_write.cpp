// write: a data file into the radio over a serial port, with every rule of the read/write
// window; with several ports or --repeat, into a fleet of radios.

#include <QElapsedTimer>
#include <iostream>
#include <memory>

#include "base/convert.h"
#include "base/path_text.h"
#include "base/safe_file.h"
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
#include "workspace/id_record.h"
#include "workspace/passes.h"

namespace rq810::cli {

namespace {

// Compares only the bytes from range.start to range.end. Any difference is raised as a Failure
// carrying the compare's text, so runWrite's Failure handler logs a failed verify like any other
// failed job.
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
    // The controller's retry count is taken as a baseline here, so append reports only the retries
    // added since. The clock also starts here; runWrite builds this log before choosing the ID, so
    // the logged seconds cover the ID record and both passes.
    SingleWriteLog(Station& station, std::filesystem::path dataFile)
        : station_(station),
          dataFile_(std::move(dataFile)),
          retriesBefore_(station.controller.retries()) {
        clock_.start();
    }
    // The ID the radio was handed, named in its line.
    std::string radioId;
    // Builds one job line and appends it to the job log in the backup folder. The result is
    // Written whenever the write pass finished; otherwise the station's outcome picks BandRefused
    // or PortNotOpened, and anything else is Failed.
    void append(bool written, JobVerify verify) const {
        const Workspace& ws = station_.ws;
        const TransferController& c = station_.controller;
        JobRecord r;
        r.at = ws.clock.now();
        r.port = station_.device;
        r.seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
        r.retries = c.retries() - retriesBefore_;
        r.verify = verify;
        r.result = written                                              ? JobResult::Written
                   : station_.outcome == TransferOutcome::BandMismatch  ? JobResult::BandRefused
                   : station_.outcome == TransferOutcome::PortNotOpened ? JobResult::PortNotOpened
                                                                        : JobResult::Failed;
        // A refused band logs the band the radio reported, not the workspace's. A written radio,
        // or one that stored at least one block, logs the workspace band. Otherwise bandByte stays
        // as JobRecord leaves it.
        if (r.result == JobResult::BandRefused) {
            r.bandByte = bandByte(c.radioBand());
        } else if (written || c.blocksStored()) {
            r.bandByte = bandByte(ws.BandIndex);
        }
        // A port that never opened left the image uncollected: the file's image was meant.
        nameJobSource(
            r, r.result == JobResult::PortNotOpened ? ws.TempData : c.imageCollectedUnstamped(),
            dataFile_);
        r.radioId = radioId;
        const std::filesystem::path path = jobLogPath(backupFolder(ws));
        // A log that cannot be appended only warns on stderr, so the write's own result and exit
        // status stand.
        if (const std::error_code ec = appendJobRecord(path, r)) {
            std::cerr << "rq810-cli write: warning: " << jobLogWarning(path, ec) << "\n";
        }
    }

    // Reads the same clock as append, for the summary line printed after the job line.
    double seconds() const { return static_cast<double>(clock_.elapsed()) / 1000.0; }

  private:
    Station& station_;
    std::filesystem::path dataFile_;
    // Retry count at construction, subtracted in append.
    int retriesBefore_;
    QElapsedTimer clock_;
};

// The ID the user chose for one radio, recorded in its sequence before the first block goes out.
struct ChosenId {
    // Null when no ID option was given; runWrite tests it before settling or printing an ID.
    std::unique_ptr<IdRecord> record;
    RadioId id;
    // Records how the write ended; the radio_id the job line names.
    std::string settle(Station& station, bool written) const {
        // Written beats everything; otherwise any stored block counts as BlocksReached, because
        // the radio may already hold part of the ID. Only NoBlock returns an empty string, so the
        // job line names no ID for a radio that received nothing.
        const IdOutcome outcome = written                             ? IdOutcome::Written
                                  : station.controller.blocksStored() ? IdOutcome::BlocksReached
                                                                      : IdOutcome::NoBlock;
        IdState settled = IdState::Chosen;
        // A settle that cannot be recorded, or a record left waiting, only warns; the write has
        // already happened, so it is not undone or failed.
        if (const std::error_code ec =
                record->settle(station.device, {id, IdState::Chosen}, outcome, settled)) {
            std::cerr << "rq810-cli write: warning: the end of " << radioIdText(id)
                      << " could not be recorded: " << fileErrorText(record->file(), ec) << "\n";
        } else if (record->waiting()) {
            std::cerr << "rq810-cli write: warning: " << idRecordWaitingText(record->file())
                      << "\n";
        }
        return outcome == IdOutcome::NoBlock ? std::string() : radioIdText(id);
    }
};

// With no ID options this returns an empty ChosenId whose record is null. Otherwise it records the
// choice before any block is sent, and a record that cannot be written aborts the job. It throws
// outside runWrite's try, so no job line is appended then.
ChosenId chooseId(const IdOptions& o, Station& station, const std::filesystem::path& dataFile) {
    ChosenId chosen;
    if (!o.given()) {
        return chosen;
    }
    // A malformed ID throws UsageError here, before any record file is created.
    chosen.id = chosenId(o);
    chosen.record = std::make_unique<IdRecord>(backupFolder(station.ws) / IdRecordName,
                                               o.sequence.value_or(defaultSequenceName(dataFile)),
                                               idSequence(o), station.ws.clock);
    std::optional<IdRecordLine> before;
    if (const std::error_code ec = chosen.record->choose(station.device, chosen.id, before)) {
        throw Failure("the ID record could not be written, so the radio was not written: " +
                      fileErrorText(chosen.record->file(), ec));
    }
    // An ID already used in this sequence only draws a note naming its earlier state, port and
    // time; the single write still goes ahead.
    if (before) {
        std::cerr << "rq810-cli write: " << radioIdText(chosen.id)
                  << " was given before in sequence " << chosen.record->sequence() << " ("
                  << idStateText(before->state) << ", " << escapeControls(before->port) << " "
                  << before->time << "); written as chosen\n";
    }
    // The overlay is set only after the record accepted the choice, so the write cannot carry an
    // ID the record does not hold.
    station.controller.setWriteOverlay(radioIdPatches(chosen.id));
    return chosen;
}

}  // namespace

// Each take call removes what it consumes from args, so exactly one positional, the data file,
// must be left. Several ports or --repeat make it a fleet run; takeIdOptions needs that to refuse
// the list-only options for one radio.
int runWrite(std::vector<std::string> args) {
    const std::vector<std::string> devs = takePorts(args);
    const auto band = takeOption(args, "--band");
    const auto settings = takeOption(args, "--settings");
    const auto range = takeRange(args);
    const bool trace = takeFlag(args, "--trace");
    const bool verify = takeFlag(args, "--verify");
    const bool repeat = takeFlag(args, "--repeat");
    const bool again = takeFlag(args, "--again");
    const bool fleet = devs.size() > 1 || repeat;
    const IdOptions idOptions = takeIdOptions(args, fleet);
    expectPositionals(args, 1);
    if (devs.empty()) {
        throw UsageError("--port DEV is required");
    }
    if (again && !repeat) {
        throw UsageError("--again goes with --repeat");
    }
    if (fleet && trace) {
        throw UsageError("--trace takes one port without --repeat");
    }
    // An explicit --band wins over the file's marker, but the two must agree. For example, marker
    // band 1 with --band 2 is refused. A file without a recognised marker needs --band, and then
    // that band is used.
    const std::optional<int> chosen = band ? std::optional<int>(parseBand(band)) : std::nullopt;
    const std::filesystem::path dataFile = pathFromUtf8(args[0]);
    const MemoryImage image = loadImage(dataFile);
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
    // A fleet run goes to runFleet with the band and options resolved above; everything below
    // serves exactly one port.
    if (fleet) {
        FleetOptions options;
        options.verify = verify;
        options.repeat = repeat;
        options.again = again;
        options.dataFile = dataFile;
        return runFleet(devs, image, chosen ? chosen : fileBand, settings, range, options,
                        idOptions);
    }
    Session session(chosen ? chosen : fileBand, settings);
    Workspace& ws = session.ws();
    warnOfUnreadableJobLog(ws, "write");
    // Opened as the desktop tool opens a file, so the write's collect gives back its bytes.
    ws.TempData = image;
    SoftDisplay(ws);
    // A narrowed range bounds both the write pass and the later verify compare, which reads these
    // same bounds.
    if (range) {
        ws.bounds.writeStart = range->start;
        ws.bounds.writeEnd = range->end;
    }
    EventLoop loop;
    Station station(ws, devs.front(), trace);
    StopRequests requests;
    // Stop signals are routed to this station before any I/O, so an interrupt ends the job through
    // StoppedRun.
    const StopSignals stopOnSignal = stopOneStation(station, requests, StopTarget::WriteJob);
    SingleWriteLog log(station, dataFile);
    const ChosenId id = chooseId(idOptions, station, dataFile);
    bool written = false;
    // The state advances just before each step that can fail: NotRead before the verify pass,
    // Differs before the compare, Matched after it. Whatever throws leaves a value naming how far
    // verify got.
    JobVerify verified = verify ? JobVerify::NotDone : JobVerify::Off;
    // Runs on every exit before log.append, because append reads log.radioId, which settle fills
    // in.
    const auto settle = [&] {
        if (id.record) {
            log.radioId = id.settle(station, written);
        }
    };
    try {
        run(station, Pass::Write);
        written = true;
        if (verify) {
            verified = JobVerify::NotRead;
            run(station, Pass::Verify);
            verified = JobVerify::Differs;
            verifyRange(station.controller.imageSent(), station.controller.imageRead(),
                        {ws.bounds.writeStart, ws.bounds.writeEnd});
            verified = JobVerify::Matched;
        }
    } catch (const StoppedRun& stopped) {
        settle();
        log.append(written, verified);
        warnAboutBackups(station.controller, ws, "write");
        return stoppedStatus("write", stopped, requests);
    } catch (const Failure&) {
        settle();
        log.append(written, verified);
        throw;
    }
    settle();
    log.append(written, verified);
    // The summary line is printed only when an ID was given; a plain write prints nothing on
    // success.
    if (id.record) {
        std::cout << escapeControls(station.device) << ": written"
                  << (verified == JobVerify::Matched ? ", verified, " : ", ") << radioIdWords(id.id)
                  << " (" << fixedText(log.seconds(), 1) << " s)" << std::endl;
    }
    warnAboutBackups(station.controller, ws, "write");
    return 0;
}

}  // namespace rq810::cli

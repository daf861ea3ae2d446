/*
 * Writes one image to radios on several ports at once. For each named device it builds its own
 * session, with the image and any write range in its workspace, resolves the device and makes a
 * FleetStation. When IDs are asked for, all stations share one IdRecord. Each station's signals
 * feed ProgressLines on standard error and one result line per radio on standard output; any other
 * message goes through Aside, which erases the progress block first and draws it again after. The
 * stations start together, and a nested QEventLoop runs until every one has emitted finished; a
 * stop signal is passed on to all of them. The stations' failures, stops and ID record failures
 * then decide the exit status.
 */
#include "cli/fleet_run.h"

#include <QEventLoop>
#include <algorithm>
#include <iostream>
#include <memory>

#include "base/convert.h"
#include "base/platform.h"
#include "base/shown_text.h"
#include "cli/cli.h"
#include "cli/fleet_ids.h"
#include "cli/progress_lines.h"
#include "comm/comm_texts.h"
#include "comm/job_log.h"
#include "comm/retry_notice.h"
#include "comm/transfer_messages.h"
#include "comm/verify.h"
#include "workspace/backups.h"
#include "workspace/id_record.h"
#include "workspace/passes.h"

namespace rq810::cli {

namespace {

// Both members are held by pointer, so the station, and the workspace it was built on, keep their
// addresses when the ports vector grows; the lambdas connected later hold references to them.
struct FleetPort {
    std::unique_ptr<Session> session;
    std::unique_ptr<FleetStation> station;
};

// What a result line says of the radio's ID: the one it was given, or kept.
std::string idWords(const FleetStation& station) {
    // No ID words when no ID was given, or when the given ID was returned or left unused.
    const std::optional<IdRecord::Given>& given = station.lastId();
    if (!given || station.lastIdState() == IdState::Returned ||
        station.lastIdState() == IdState::Unused) {
        return {};
    }
    // The radio kept its ID: ", kept its " and the ID words; otherwise ", " and the ID words.
    return (given->how == IdState::Kept ? ", kept its " : ", ") + radioIdWords(given->id);
}

// One line per radio on standard output: port, result, verify, the radio's ID, seconds.
std::string jobLine(FleetStation& station, const Workspace& ws, const JobRecord& r) {
    // Port first, then the result, then the ID words, then the seconds in parentheses.
    std::string line = escapeControls(r.port) + ": ";
    const std::string seconds = " (" + fixedText(r.seconds, 1) + " s)";
    switch (r.result) {
        case JobResult::Written:
            line += "written";
            // A written radio reports its verify: "verified", the lastVerify message when the data
            // differed, or the outcome of the "verify" step when the radio could not be read back;
            // any other verify value adds nothing.
            if (r.verify == JobVerify::Matched) {
                line += ", verified";
            } else if (r.verify == JobVerify::Differs) {
                line += ", " + verifyFailedText(station.lastVerify());
            } else if (r.verify == JobVerify::NotRead) {
                line += ", " +
                        verifyFailedText(outcomeMessage(station.lastOutcome(), station.controller(),
                                                        station.port(), ws, "verify"));
            }
            break;
        case JobResult::BandRefused:
        case JobResult::PortNotOpened:
        case JobResult::Failed:
            // Every failed result is worded from the station's last outcome and the step it failed
            // in.
            line += outcomeMessage(station.lastOutcome(), station.controller(), station.port(), ws,
                                   station.lastStep());
            break;
    }
    return line + idWords(station) + seconds;
}

// The window's words name its Write button; the command line names its own way.
constexpr const char* JustWrittenOnCableLine =
    "the radio on the cable was just written: unplug it, or start the run with --again to write "
    "it once more";

// Used when terminalColumns gives no positive width for standard error.
constexpr int DefaultColumns = 80;

int progressColumns() {
    const int columns = rq810::terminalColumns(StandardError);
    return columns > 0 ? columns : DefaultColumns;
}

// An empty string means ProgressLines has nothing to show, so nothing is written or flushed. The
// flush puts the progress on screen at once, between lines on standard output.
void writeProgress(const std::string& text) {
    if (!text.empty()) {
        std::cerr << text << std::flush;
    }
}

// Other output on the terminal goes above the progress lines, which are drawn again below it.
class Aside {
  public:
    // The constructor erases the block and the destructor draws it again, so output written while
    // an Aside lives lands above the block. The redraw also happens when that output throws.
    explicit Aside(ProgressLines& lines) : lines_(lines) { writeProgress(lines_.aside()); }
    ~Aside() { writeProgress(lines_.restore()); }
    Aside(const Aside&) = delete;
    Aside& operator=(const Aside&) = delete;

  private:
    ProgressLines& lines_;
};

// The port's line follows its station: found, each phase with its progress, how the job ended.
void showProgressLines(ProgressLines& lines, std::size_t i, FleetStation& station) {
    // A first update with the default state gives every port its line before its station starts.
    writeProgress(lines.update(i, {}));
    QObject::connect(&station, &FleetStation::jobStarted,
                     [&lines, i] { writeProgress(lines.update(i, {PortStage::Found})); });
    QObject::connect(&station, &FleetStation::phaseStarted, [&lines, i](TransferPhase phase) {
        writeProgress(lines.update(i, {PortStage::Running, phase, 0}));
    });
    // The signal carries only the percent, so the phase is taken from the station.
    QObject::connect(&station, &FleetStation::jobProgress, [&lines, i, &station](int percent) {
        writeProgress(lines.update(i, {PortStage::Running, station.phase(), percent}));
    });
    // This connection is made before runFleet's own jobDone connection, so the port's line shows
    // its final stage before the result line is printed.
    QObject::connect(&station, &FleetStation::jobDone, [&lines, i](const JobRecord& r) {
        writeProgress(lines.update(i, {finalStage(r)}));
    });
    // Retries come from the station's controller and are printed above the block, prefixed with
    // the device.
    QObject::connect(&station.controller(), &TransferController::retrying,
                     [&lines, &station](const RetryNotice& notice) {
                         const Aside aside(lines);
                         std::cerr << escapeControls(station.device()) << ": "
                                   << retryText(englishTexts(), notice) << "\n";
                     });
}

}  // namespace

int runFleet(const std::vector<std::string>& devs, const MemoryImage& image,
             std::optional<int> band, const std::optional<std::string>& settings,
             std::optional<Range> range, FleetOptions options, const IdOptions& ids) {
    EventLoop loop;
    std::optional<IdSequence> sequence;
    // The ID sequence exists only when ID options were given; without it no ID record is made.
    if (ids.given()) {
        sequence = idSequence(ids);
    }
    std::unique_ptr<IdRecord> record;
    std::vector<FleetPort> ports;
    std::vector<std::string> devices;
    for (const std::string& dev : devs) {
        FleetPort p;
        // Every port gets its own session with the same band and settings.
        p.session = std::make_unique<Session>(band, settings);
        Workspace& ws = p.session->ws();
        ws.TempData = image;
        SoftDisplay(ws);
        // A given range replaces the workspace's write bounds.
        if (range) {
            ws.bounds.writeStart = range->start;
            ws.bounds.writeEnd = range->end;
        }
        // The resolver serves only selectPort here.
        ComPort resolver(ws);
        const std::string device = selectPort(ws, resolver, dev);
        // Two arguments that resolve to the same device are bad usage, for example "--port X names
        // the device Y twice". This throws before any station starts.
        if (std::find(devices.begin(), devices.end(), device) != devices.end()) {
            std::string twice = "--port ";
            twice += dev;
            twice += " names the device ";
            twice += device;
            twice += " twice";
            throw UsageError(twice);
        }
        devices.push_back(device);
        // options is runFleet's own copy, and each station is built with the job log of its own
        // workspace's backup folder.
        options.jobLog = jobLogPath(backupFolder(ws));
        // The unreadable job log warning is given once per run, from the first port.
        if (ports.empty()) {
            warnOfUnreadableJobLog(ws, "write");
        }
        // One record serves all stations. It is built from the first port's backup folder and
        // sized by the number of ports. record is declared before ports, so it is destroyed after
        // the stations that point to it.
        if (sequence && !record) {
            // Several ports at once need as many IDs; a repeat run at least one.
            record =
                idRecord(ids, *sequence, backupFolder(ws), options.dataFile, ws.clock, devs.size());
            options.ids = record.get();
            options.newId = ids.newId;
        }
        p.station = std::make_unique<FleetStation>(ws, device, options);
        ports.push_back(std::move(p));
    }
    // The device prefix on standard output lines is used only when there are several ports.
    const bool several = ports.size() > 1;
    ProgressLines lines(devices, englishTexts(), isTerminal(StandardError), progressColumns());
    QEventLoop wait;
    // Counts stations that have not yet emitted finished; wait quits when it reaches zero.
    std::size_t running = ports.size();
    // Set by any station whose ID record could not be written; it makes the exit status a failure.
    bool recordFailed = false;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        FleetPort& p = ports[i];
        FleetStation& station = *p.station;
        const Workspace& ws = p.session->ws();
        showProgressLines(lines, i, station);
        // Prints the radio's result line, then warnings for a job log that could not be written
        // and for an ID record still waiting.
        QObject::connect(&station, &FleetStation::jobDone,
                         [&station, &ws, &lines](const JobRecord& r, std::error_code logError) {
                             const Aside aside(lines);
                             std::cout << jobLine(station, ws, r) << std::endl;
                             if (logError) {
                                 std::cerr << "rq810-cli write: warning: "
                                           << jobLogWarning(station.jobLog(), logError) << "\n";
                             }
                             if (const auto waiting = station.idRecordWaiting()) {
                                 std::cerr << "rq810-cli write: warning: "
                                           << idRecordWaitingText(*waiting) << "\n";
                             }
                         });
        QObject::connect(&station, &FleetStation::readyForNext, [&station, several, &lines] {
            const Aside aside(lines);
            std::cout << (several ? escapeControls(station.device()) + ": " : std::string())
                      << englishTexts()[text::ConnectNextRadio] << std::endl;
        });
        QObject::connect(&station, &FleetStation::stillOnCable, [&station, several, &lines] {
            const Aside aside(lines);
            std::cout << (several ? escapeControls(station.device()) + ": " : std::string())
                      << JustWrittenOnCableLine << std::endl;
        });
        // seenBefore chooses between "is gone" and "does not exist yet"; the station keeps waiting
        // either way.
        QObject::connect(&station, &FleetStation::portMissing, [&station, &lines](bool seenBefore) {
            const Aside aside(lines);
            std::cerr << "rq810-cli write: " << escapeControls(station.device())
                      << (seenBefore ? " is gone: waiting for it to appear again\n"
                                     : " does not exist yet: waiting for it to appear\n");
        });
        // The inner scope writes the message and draws the block again before the port's line
        // turns to Failed.
        QObject::connect(
            &station, &FleetStation::portRefused, [&station, &lines, i](DevicePath kind) {
                {
                    const Aside aside(lines);
                    std::cerr << "rq810-cli write: " << escapeControls(station.device()) << " is "
                              << notSerialDeviceText(kind) << "\n";
                }
                writeProgress(lines.update(i, {PortStage::Failed}));
            });
        QObject::connect(&station, &FleetStation::idsRunOut, [&station, &lines] {
            const Aside aside(lines);
            std::cerr << "rq810-cli write: " << escapeControls(station.device()) << ": "
                      << englishTexts()[text::IdsRunOut] << "\n";
        });
        QObject::connect(&station, &FleetStation::idRecordFailed,
                         [&station, &lines, &recordFailed](const QString& why) {
                             const Aside aside(lines);
                             recordFailed = true;
                             std::cerr << "rq810-cli write: " << escapeControls(station.device())
                                       << ": the ID record could not be written, so the radio "
                                          "was not written: "
                                       << escapeControls(why.toStdString()) << "\n";
                         });
        QObject::connect(&station, &FleetStation::idUnused, [&station, &lines](const QString& id) {
            const Aside aside(lines);
            std::cerr << "rq810-cli write: " << escapeControls(station.device()) << ": "
                      << id.toStdString()
                      << " stays unused: no block reached the radio, and a "
                         "higher ID was given since\n";
        });
        QObject::connect(&station, &FleetStation::idEndNotRecorded,
                         [&station, &lines](const QString& id, const QString& why) {
                             const Aside aside(lines);
                             std::cerr << "rq810-cli write: " << escapeControls(station.device())
                                       << ": warning: how the radio with " << id.toStdString()
                                       << " ended could not be recorded, so the ID stays given: "
                                       << escapeControls(why.toStdString()) << "\n";
                         });
        // When the last station finishes, the nested loop returns.
        QObject::connect(&station, &FleetStation::finished, [&] {
            if (--running == 0) {
                wait.quit();
            }
        });
    }
    StopRequests requests;
    // One acknowledgement covers the whole run. It names the most serious target met across all
    // stations: WriteJob over BeforeBlocks over Nothing. For example, with one station writing and
    // another before its blocks, the message speaks of finishing the radio being written.
    const StopSignals stopOnSignal([&ports, &requests, &lines](int signal) {
        requests.request(signal);
        // One line for the run: a radio receiving blocks is finished, the others stop at once.
        bool writing = false;
        bool beforeBlocks = false;
        for (const FleetPort& p : ports) {
            const StopTarget target = p.station->stopTarget();
            writing = writing || target == StopTarget::WriteJob;
            beforeBlocks = beforeBlocks || target == StopTarget::BeforeBlocks;
        }
        const StopTarget met = writing        ? StopTarget::WriteJob
                               : beforeBlocks ? StopTarget::BeforeBlocks
                                              : StopTarget::Nothing;
        {
            const Aside aside(lines);
            acknowledgeStop(requests, met);
        }
        // Every station gets the BlocksBegun stop. When requests says a write is to be cut at a
        // block, each controller also stops at its next block.
        for (FleetPort& p : ports) {
            p.station->stop(FleetStation::StopScope::BlocksBegun);
            if (requests.cutsAtBlock(StopTarget::WriteJob)) {
                p.station->controller().stopAtBlock();
            }
        }
    });
    for (FleetPort& p : ports) {
        p.station->start();
    }
    // A port refused at its first probe has finished already.
    if (running > 0) {
        wait.exec();
    }
    // Leaves the cursor below the block before any later output.
    writeProgress(lines.finish());
    int failed = 0;
    bool cutShort = false;
    for (FleetPort& p : ports) {
        // Each station's unsuccessful count adds up, and any station that ended Stopped marks the
        // run as cut short.
        failed += p.station->unsuccessful();
        cutShort = cutShort || p.station->lastOutcome() == TransferOutcome::Stopped;
        // Backup warnings are given per port, from each port's own controller and workspace.
        warnAboutBackups(p.station->controller(), p.session->ws(), "write");
    }
    return requests.exitStatus(failed == 0 && !recordFailed, cutShort);
}

}  // namespace rq810::cli

/*
 * Runs the unattended write of every connected radio. start checks the end bound, the device and
 * the job log, may begin an ID sequence, then builds a FleetStation and turns its signals into
 * lines of the radio list and into the status line. Each finished job is counted in tally_ and
 * listed with its details in a tooltip. Notes follow when the job log or the ID record could not
 * take the job. The status line shows the counts followed by the state entry kept in state_, and
 * showStatus redraws it whenever texts, counts or state change.
 */
#include "comm/ui/fleet_run.h"

#include <QLabel>
#include <QListWidget>
#include <stdexcept>

#include "base/convert.h"
#include "base/path_text.h"
#include "comm/comm_texts.h"
#include "comm/io/com_port.h"
#include "comm/io/fleet_station.h"
#include "comm/radio_info.h"
#include "comm/transfer_messages.h"
#include "comm/transfer_sequence.h"
#include "comm/ui/commun_entries.h"
#include "comm/verify.h"
#include "text/fill_in.h"
#include "workspace/backups.h"
#include "workspace/data_file.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

// Catalogue texts are std::string; fromStdString reads them as UTF-8.
QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

FleetRun::FleetRun(Workspace& ws, const Services& services, ComPort& port, QListWidget& radios,
                   QLabel& status, QObject* parent)
    : QObject(parent),
      ws_(ws),
      services_(services),
      port_(port),
      radios_(radios),
      status_(status) {}

FleetRun::~FleetRun() = default;

// station_ is empty before the first run and after onStationFinished has released it, so in either
// case no run is under way.
bool FleetRun::running() const {
    return station_ && !station_->idle();
}

// Each write collects the editors (they cannot change meanwhile) and stamps the date as a normal
// write; the job log names the data file while the image collected is still the file's.
bool FleetRun::start(bool verify, const std::optional<QString>& firstId) {
    if (running()) {
        return false;
    }
    // For a write only writeEnd is compared with the top of the memory.
    if (endBeyondMemory(ComOperation::Write, ws_.bounds.readEnd, ws_.bounds.writeEnd)) {
        services_.messages.show(ws_.SoftFaceText[text::NoticeTitle],
                                ws_.SoftFaceText[text::EndBeyondMemory], MsgIcon::Warning,
                                MsgButtons::Ok);
        return false;
    }
    const std::string device = port_.deviceName(ws_.ComPortNo);
    // An empty name means the port in force has no device.
    if (device.empty()) {
        // Nothing to watch: the user is told and offered the port dialog as for a normal write.
        port_.OpenCom();
        return false;
    }
    FleetOptions options;
    // When guard reports that the path lookup failed, nothing has been built yet and the run does
    // not start.
    if (!guard(ws_.log, "frmCommun->cmdWrite_Click", [&] {
            options.jobLog = jobLogPath(backupFolder(ws_));
            // A workspace without an image file leaves dataFile empty.
            options.dataFile = imageFile(ws_).value_or(std::filesystem::path());
        })) {
        return false;
    }
    // A job log that cannot be read is moved aside under the current time, and the path it went to
    // is reported through ShowFileErr.
    if (const auto moved = setAsideUnreadableJobLog(options.jobLog, ws_.clock.now())) {
        ws_.log.ShowFileErr(*moved);
    }
    // Dropped first so that a run without firstId cannot hand the station the previous run's
    // record; options.ids is then null.
    idRecord_.reset();
    if (firstId && !beginIds(*firstId, backupFolder(ws_), options.dataFile)) {
        return false;
    }
    // The station gets a raw pointer; idRecord_ keeps ownership until the next start resets it.
    options.ids = idRecord_.get();
    options.verify = verify;
    options.repeat = true;
    station_ = std::make_unique<FleetStation>(ws_, device, options);
    FleetStation* station = station_.get();
    connect(station, &FleetStation::phaseStarted, this, &FleetRun::onPhaseStarted);
    connect(station, &FleetStation::jobDone, this, &FleetRun::onJobDone);
    connect(station, &FleetStation::readyForNext, this,
            [this] { showStatus(text::ConnectNextRadio); });
    connect(station, &FleetStation::stillOnCable, this,
            [this] { showStatus(text::JustWrittenOnCable); });
    connect(station, &FleetStation::idsRunOut, this,
            [this] { addLine(qs(ws_.SoftFaceText[text::IdsRunOut])); });
    connect(station, &FleetStation::idRecordFailed, this, [this](const QString& why) {
        addLine(qs(fillIn(ws_.SoftFaceText[text::IdRecordUnusable], {why.toStdString()})));
    });
    connect(station, &FleetStation::idUnused, this, [this](const QString& id) {
        addLine(qs(fillIn(ws_.SoftFaceText[text::IdStaysUnused], {id.toStdString()})));
    });
    // The ID argument is not shown; only the cause goes into the list.
    connect(station, &FleetStation::idEndNotRecorded, this,
            [this](const QString&, const QString& why) {
                addLine(qs(fillIn(ws_.SoftFaceText[text::IdRecordUnusable], {why.toStdString()})));
            });
    connect(station, &FleetStation::finished, this, &FleetRun::onStationFinished);
    // device_ is set before the first showStatus, because the waiting text fills in the device.
    device_ = qs(device);
    // Emitted before station->start, so the window's connections are in place before any job
    // signal arrives.
    emit stationReady(station);
    showStatus(text::WaitingForRadio);
    station->start();
    return true;
}

bool FleetRun::beginIds(const QString& firstId, const std::filesystem::path& backups,
                        const std::filesystem::path& dataFile) {
    const SoftFaceCatalogue& texts = ws_.SoftFaceText;
    const auto warn = [this, &texts](const std::string& text) {
        services_.messages.show(texts[text::NoticeTitle], text, MsgIcon::Warning, MsgButtons::Ok);
        return false;
    };
    std::optional<IdSequence> ids;
    try {
        // The typed ID is trimmed first; a text that cannot start a count throws invalid_argument
        // and is refused with a notice.
        ids = IdSequence::counting(firstId.trimmed().toStdString(), std::nullopt, 1);
    } catch (const std::invalid_argument&) {
        return warn(texts[text::OwnIdRefused]);
    }
    const std::string sequence = defaultSequenceName(dataFile);
    auto record = std::make_unique<IdRecord>(backups / IdRecordName, sequence, *ids, ws_.clock);
    SequenceStart start;
    try {
        // The record begins from the IDs that radioIdsLogged finds in the backups folder for the
        // data file's name, so a sequence can resume from them.
        start = record->begin(radioIdsLogged(backups, utf8Of(dataFile.filename())), 1);
    } catch (const IdRecordError& e) {
        switch (e.kind) {
            case IdRecordError::Kind::RuleDiffers:
                return warn(fillIn(texts[text::IdSequenceOtherRule], {sequence, e.recorded}));
            case IdRecordError::Kind::UsedUp:
            case IdRecordError::Kind::ListedGiven:
                return warn(texts[text::IdsRunOut]);
            case IdRecordError::Kind::Unreadable:
                // Unreadable leaves the switch and reaches the general notice that names the
                // cause.
                break;
        }
        return warn(fillIn(texts[text::IdRecordUnusable], {e.what()}));
    }
    // The line on IDs taken from the log appears only when the log yielded some and a highest one
    // exists.
    if (start.logged > 0 && start.after) {
        addLine(qs(fillIn(texts[text::IdSequenceFromLog],
                          {sequence, std::to_string(start.logged), radioIdText(*start.after)})));
    }
    // A sequence with a last given ID continues after it; otherwise the first ID to be given is
    // named.
    addLine(qs(start.after
                   ? fillIn(texts[text::IdSequenceContinues], {sequence, radioIdText(*start.after)})
                   : fillIn(texts[text::IdSequenceFirst], {sequence, radioIdText(start.next)})));
    // The record is kept only once the sequence has begun; every failure above returns with
    // idRecord_ still empty.
    idRecord_ = std::move(record);
    return true;
}

void FleetRun::addLine(const QString& line) {
    auto* item = new QListWidgetItem(line);
    // The list shortens a long line (a note naming files) to its width; the tip holds it whole.
    item->setToolTip(line);
    radios_.addItem(item);
    radios_.scrollToBottom();
}

void FleetRun::stop() {
    if (!running()) {
        return;
    }
    // The status changes first; onJobDone then keeps StoppingAfterRadio instead of falling back to
    // waiting.
    showStatus(text::StoppingAfterRadio);
    station_->stop();
}

void FleetRun::onPhaseStarted(TransferPhase phase) {
    // Read and Write both show WritingRadio.
    showStatus(phase == TransferPhase::VersionRead ? text::VersionReadingRadio
               : phase == TransferPhase::Verify    ? text::VerifyingRadio
                                                   : text::WritingRadio);
}

QString jobLogNote(const Workspace& ws, const std::filesystem::path& log, std::error_code ec) {
    // When another program holds the log, the line went to the pending file and both paths are
    // named; any other error names the log with the error's message.
    if (ec == HeldOpen::ByAnotherProgram) {
        return qs(ws.SoftFaceText[text::JobLogPending])
            .arg(qs(utf8Of(log)), qs(utf8Of(pendingLogPath(log))));
    }
    return qs(ws.SoftFaceText[text::JobLogNotWritten]).arg(qs(utf8Of(log) + ": " + ec.message()));
}

QString idRecordNote(const Workspace& ws, const std::filesystem::path& file) {
    return qs(ws.SoftFaceText[text::IdRecordPending])
        .arg(qs(utf8Of(file)), qs(utf8Of(pendingLogPath(file))));
}

void FleetRun::onJobDone(const JobRecord& record, std::error_code logError) {
    // Every job counts, whatever its result; FleetTally sorts it into written, failed or refused.
    tally_.add(record);
    // One line per radio; what does not fit the line is in its tip.
    const QString line = jobText(record);
    auto* item = new QListWidgetItem(line);
    // The tooltip repeats the line and adds the port, version, band byte and image hash.
    item->setToolTip(jobDetails(record, line));
    radios_.addItem(item);
    if (logError) {
        addLine(jobLogNote(ws_, station_->jobLog(), logError));
    }
    // While ID lines wait beside the record, each finished job adds a note naming the pending
    // file.
    if (const auto waiting = station_->idRecordWaiting()) {
        addLine(idRecordNote(ws_, *waiting));
    }
    radios_.scrollToBottom();
    // A radio that was not written leaves the line on the watch; a written one says so through
    // readyForNext right after.
    showStatus(state_ == text::StoppingAfterRadio ? state_ : text::WaitingForRadio);
}

void FleetRun::onStationFinished() {
    showStatus(text::RepeatStopped);
    // The station may not be deleted from within its own signal; as the run's child it goes with
    // the run if that comes first, while its workspace still exists.
    FleetStation* ended = station_.release();
    ended->setParent(this);
    ended->deleteLater();
    emit finished();
}

void FleetRun::clear() {
    radios_.clear();
    // The counts go to zero and the status line is redrawn with the same state.
    tally_ = FleetTally{};
    showStatus(state_);
}

void FleetRun::applyTexts() {
    // A state_ of 0 means no run has shown a status yet, so the line stays empty.
    if (state_ != 0) {
        showStatus(state_);
    }
}

void FleetRun::showStatus(int stateEntry) {
    state_ = stateEntry;
    QString state = stateEntry != 0 ? qs(ws_.SoftFaceText[stateEntry]) : QString();
    // Only these four entries carry a %1 for the device.
    if (stateEntry == text::WaitingForRadio || stateEntry == text::WritingRadio ||
        stateEntry == text::VersionReadingRadio || stateEntry == text::VerifyingRadio) {
        state = state.arg(device_);
    }
    // Example: "Written: 3, failed: 1, refused: 2", two spaces, then the state in words.
    const QString status = qs(tally_.text(ws_.SoftFaceText)) + QStringLiteral("  ") + state;
    // A long device path is shortened in the middle to the line's width; the whole status is in
    // the tip.
    status_.setToolTip(status);
    // Elided to the width of the list below it, not to the label's own width.
    status_.setText(status_.fontMetrics().elidedText(status, Qt::ElideMiddle, radios_.width()));
}

// One line of the list per radio: when it ended, what came of it and how long it took.
QString FleetRun::jobText(const JobRecord& record) const {
    const SoftFaceCatalogue& texts = ws_.SoftFaceText;
    std::string what;
    // Every JobResult case sets what; the text for a written radio depends on how its verify went.
    switch (record.result) {
        case JobResult::Written:
            switch (record.verify) {
                case JobVerify::Off:
                case JobVerify::NotDone:  // not with a radio written
                    what = texts[text::JobWritten];
                    break;
                case JobVerify::Matched:
                    what = texts[text::JobVerified];
                    break;
                case JobVerify::Differs:
                    // The differences listed are those of the station's last verify.
                    what = verifyDiffersText(texts[text::VerifyDiffers], station_->lastVerify());
                    break;
                case JobVerify::NotRead:
                    what = texts[text::VerifyNotRead];
                    break;
            }
            break;
        case JobResult::BandRefused:
            // Names the band the radio reported beside the workspace's band.
            what = texts[text::BandMismatch] + " " +
                   bandMismatchDetail(texts, station_->controller().radioBand(), ws_.BandIndex);
            break;
        case JobResult::PortNotOpened:
            what = texts[text::PortOpenFailed] + " " +
                   portOpenDetail(texts, station_->port().lastOpenFailure());
            break;
        case JobResult::Failed:
            what = texts[text::CommFailed];
            // A failed write that had already stored blocks adds WriteLeftMix to the line.
            if (station_->controller().blocksStored()) {
                what += " " + texts[text::WriteLeftMix];
            }
            break;
    }
    if (!record.radioId.empty()) {
        // The kept wording appears only when the station's last ID says the radio kept the ID it
        // held; otherwise the ID given is shown.
        const bool kept = station_->lastId() && station_->lastId()->how == IdState::Kept;
        what += "  " + fillIn(texts[kept ? text::JobKeptId : text::JobRadioId], {record.radioId});
    }
    // Example: a job ending at 9:05:07 after 12.34 s reads "09:05:07  <result> (12.3 s)". Each
    // time part is padded to two digits and the duration is shown to one decimal.
    return QStringLiteral("%1:%2:%3  %4 (%5 s)")
        .arg(record.at.hour, 2, 10, QChar('0'))
        .arg(record.at.minute, 2, 10, QChar('0'))
        .arg(record.at.second, 2, 10, QChar('0'))
        .arg(qs(what))
        .arg(record.seconds, 0, 'f', 1);
}

QString FleetRun::jobDetails(const JobRecord& record, const QString& what) const {
    const SoftFaceCatalogue& texts = ws_.SoftFaceText;
    // The list line comes first, then the port, with the image hash last; version and band byte
    // appear only when recorded.
    QStringList lines{what, qs(fillIn(texts[text::DetailPort], {record.port}))};
    if (!record.softVersion.empty()) {
        lines << qs(fillIn(texts[text::DetailVersion], {record.softVersion}));
    }
    if (record.bandByte) {
        lines << qs(fillIn(texts[text::DetailBandByte], {FormatByteDat(*record.bandByte)}));
    }
    lines << qs(fillIn(texts[text::DetailImage], {record.imageSha256}));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace rq810

#include "comm/io/fleet_station.h"

#include <QCryptographicHash>

#include "base/path_text.h"
#include "base/safe_file.h"
#include "comm/radio_info.h"
#include "comm/wire.h"
#include "signalling/dtmf.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {
// A radio echoes PROGRAM and acknowledges within a few milliseconds; a USB adapter's latency
// timer adds up to 16 ms.
constexpr int ProbeReplyMs = 200;
constexpr int EndWrittenMs = 100;
constexpr qsizetype WakeReplyLength = wire::Program.size() + 1;

QByteArray bytesOf(std::span<const uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}
}  // namespace

std::string imageSha256(const MemoryImage& image) {
    return QCryptographicHash::hash(bytesOf(image.bytes()), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::string sha256Hex(const std::string& bytes) {
    return QCryptographicHash::hash(
               QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
               QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

void nameJobSource(JobRecord& record, const MemoryImage& collected,
                   const std::filesystem::path& dataFile) {
    const JobSource source = jobSource(collected, dataFile);
    record.dataFile = source.dataFile;
    record.imageSha256 = sha256Hex(source.bytes);
}

std::vector<AddressRange> shortReadRanges() {
    constexpr auto range = [](std::size_t start, std::size_t length) {
        return AddressRange{static_cast<uint16_t>(start),
                            static_cast<uint16_t>(start + length - 1)};
    };
    return {{VersionReadStart, VersionReadEnd},
            range(addr::MskOwnId, MskIdLength),
            range(addr::DtmfIdCode, DtmfShortCodeLength)};
}

FleetStation::FleetStation(Workspace& ws, std::string device, FleetOptions options, QObject* parent)
    : QObject(parent),
      ws_(ws),
      device_(std::move(device)),
      options_(std::move(options)),
      port_(ws),
      controller_(ws, port_),
      watch_(options_.again) {
    port_.mapDevice(ws_.ComPortNo, device_);
    connect(&controller_, &TransferController::finished, this, &FleetStation::onTransferFinished);
    connect(&controller_, &TransferController::progress, this, [this](int percent) {
        if (!identifying_) {
            emit jobProgress(percent);
        }
    });
    probeTimer_.setSingleShot(true);
    connect(&probeTimer_, &QTimer::timeout, this, &FleetStation::probe);
    probeDeadline_.setSingleShot(true);
    connect(&probeDeadline_, &QTimer::timeout, this, [this] { endProbe(false); });
    connect(&probePort_, &SerialDevice::readyRead, this, &FleetStation::onProbeBytes);
}

const char* FleetStation::lastStep() const {
    switch (phase_) {
        case Phase::Version:
            return "version read";
        case Phase::Write:
            return "write";
        case Phase::Verify:
            break;
    }
    return "verify";
}

TransferPhase FleetStation::phase() const {
    switch (phase_) {
        case Phase::Version:
            return TransferPhase::VersionRead;
        case Phase::Write:
            return TransferPhase::Write;
        case Phase::Verify:
            break;
    }
    return TransferPhase::Verify;
}

void FleetStation::start() {
    stopped_ = false;
    stopScope_ = StopScope::RadioInHand;
    runClock_.start();
    if (options_.repeat) {
        probe();
    } else {
        beginJob();
    }
}

void FleetStation::stop(StopScope scope) {
    if (scope == StopScope::BlocksBegun && busy_ && stopTarget() != StopTarget::WriteJob) {
        stopScope_ = scope;
        controller_.stopAtBlock();
    }
    if (stopped_) {
        return;
    }
    stopped_ = true;
    probeTimer_.stop();
    if (probePort_.isOpen()) {
        endProbe(false);
    }
    if (!busy_) {
        emit finished();
    }
}

StopTarget FleetStation::stopTarget() const {
    if (!busy_ || identifying_) {
        return StopTarget::Nothing;
    }
    const bool blocksBegun =
        phase_ == Phase::Verify || (phase_ == Phase::Write && controller_.blocksBegun());
    return blocksBegun ? StopTarget::WriteJob : StopTarget::BeforeBlocks;
}

// The radio's version bytes and ID fields first: the write replaces them with the image's. A
// radio being identified is not yet a job: it is announced only once it is to be written.
void FleetStation::beginJob() {
    busy_ = true;
    jobClock_.start();
    record_ = JobRecord{};
    record_.port = device_;
    retriesBefore_ = controller_.retries();
    lastVerify_ = VerifyResult{};
    phase_ = Phase::Version;
    shownId_ = RadioId{};
    given_.reset();
    if (!identifying_) {
        emit jobStarted();
        emit phaseStarted(TransferPhase::VersionRead);
    }
    controller_.startPeek(shortReadRanges());
}

void FleetStation::afterShortRead(TransferOutcome outcome) {
    if (identifying_) {
        identifying_ = false;
        // A radio that cannot say who it is might be the one just written: asked again at the
        // next probe.
        const bool another =
            outcome == TransferOutcome::Succeeded &&
            watch_.identified(radioIdText(radioIdIn(controller_.imageRead())) == lastIdText_,
                              runClock_.elapsed());
        if (!another || stopped_) {
            busy_ = false;
            if (outcome == TransferOutcome::Succeeded && !std::exchange(stillShown_, true)) {
                emit stillOnCable();
            }
            waitForNext();
            return;
        }
        emit jobStarted();
    }
    if (outcome == TransferOutcome::PortNotOpened) {
        finishJob(JobResult::PortNotOpened, JobVerify::Off);
        return;
    }
    if (outcome == TransferOutcome::Stopped) {
        finishJob(JobResult::Failed, JobVerify::Off);
        return;
    }
    // A radio whose version could not be read may still take the write; its own retries
    // decide.
    if (outcome == TransferOutcome::Succeeded) {
        record_.softVersion = softVersionText(controller_.imageRead());
        shownId_ = radioIdIn(controller_.imageRead());
    }
    startWrite();
}

void FleetStation::startWrite() {
    if (options_.ids) {
        // Recorded before the first block goes out: an ID that reached a radio is never given
        // to another, whatever happens to this program.
        if (const std::error_code ec =
                options_.ids->take(device_, shownId_, options_.newId, given_)) {
            busy_ = false;
            stopped_ = true;
            emit idRecordFailed(QString::fromStdString(fileErrorText(options_.ids->file(), ec)));
            emit finished();
            return;
        }
        if (!given_) {
            busy_ = false;
            stopped_ = true;
            emit idsRunOut();
            emit finished();
            return;
        }
        idSettled_ = given_->how;
    }
    controller_.setWriteOverlay(given_ ? radioIdPatches(given_->id) : std::vector<ImagePatch>());
    phase_ = Phase::Write;
    emit phaseStarted(TransferPhase::Write);
    controller_.start(ComOperation::Write);
}

// The record learns how the radio's job ended: an ID no block carried to the radio may go back.
void FleetStation::settleId(JobResult result) {
    if (!given_) {
        return;
    }
    const IdOutcome outcome = result == JobResult::Written ? IdOutcome::Written
                              : controller_.blocksStored() ? IdOutcome::BlocksReached
                                                           : IdOutcome::NoBlock;
    if (outcome != IdOutcome::NoBlock || given_->how != IdState::Taken) {
        record_.radioId = radioIdText(given_->id);
    }
    const QString id = QString::fromStdString(radioIdText(given_->id));
    if (const std::error_code ec = options_.ids->settle(device_, *given_, outcome, idSettled_)) {
        emit idEndNotRecorded(id, QString::fromStdString(fileErrorText(options_.ids->file(), ec)));
    } else if (idSettled_ == IdState::Unused) {
        emit idUnused(id);
    }
}

void FleetStation::waitForNext() {
    if (stopped_) {
        emit finished();
        return;
    }
    probeTimer_.start(RadioWatch::ProbeIntervalMs);
}

void FleetStation::onTransferFinished(TransferOutcome outcome) {
    // Stopped during its version read, a radio is not written, even when the read had already
    // reached its last step or failed on its own.
    if (phase_ == Phase::Version && !identifying_ && stopped_ &&
        stopScope_ == StopScope::BlocksBegun && outcome != TransferOutcome::PortNotOpened) {
        outcome = TransferOutcome::Stopped;
    }
    lastOutcome_ = outcome;
    switch (phase_) {
        case Phase::Version:
            afterShortRead(outcome);
            return;
        case Phase::Write:
            if (outcome == TransferOutcome::BandMismatch) {
                record_.bandByte = bandByte(controller_.radioBand());
                finishJob(JobResult::BandRefused, JobVerify::Off);
                return;
            }
            if (outcome != TransferOutcome::Succeeded) {
                // Blocks went in only after the handshake accepted the radio's band byte.
                if (controller_.blocksStored()) {
                    record_.bandByte = bandByte(ws_.BandIndex);
                }
                finishJob(outcome == TransferOutcome::PortNotOpened ? JobResult::PortNotOpened
                                                                    : JobResult::Failed,
                          JobVerify::Off);
                return;
            }
            // The handshake succeeds only on the band byte of the data's band.
            record_.bandByte = bandByte(ws_.BandIndex);
            if (!options_.verify) {
                finishJob(JobResult::Written, JobVerify::Off);
                return;
            }
            phase_ = Phase::Verify;
            emit phaseStarted(TransferPhase::Verify);
            controller_.startVerify();
            return;
        case Phase::Verify:
            if (outcome != TransferOutcome::Succeeded) {
                finishJob(JobResult::Written, JobVerify::NotRead);
                return;
            }
            lastVerify_ = compareWritten(controller_.imageSent(), controller_.imageRead(),
                                         ws_.bounds.writeStart, ws_.bounds.writeEnd);
            finishJob(JobResult::Written,
                      lastVerify_.matched() ? JobVerify::Matched : JobVerify::Differs);
            return;
    }
}

void FleetStation::finishJob(JobResult result, JobVerify verify) {
    record_.at = ws_.clock.now();
    // Ended before the write collected the image: the image as it stands is what was meant.
    nameJobSource(record_,
                  phase_ == Phase::Version ? ws_.TempData : controller_.imageCollectedUnstamped(),
                  options_.dataFile);
    settleId(result);
    record_.result = result;
    record_.verify = options_.verify && phase_ != Phase::Verify ? JobVerify::NotDone : verify;
    record_.seconds = static_cast<double>(jobClock_.elapsed()) / 1000.0;
    record_.retries = controller_.retries() - retriesBefore_;
    const bool ok =
        result == JobResult::Written && (verify == JobVerify::Off || verify == JobVerify::Matched);
    ok ? ++written_ : ++unsuccessful_;
    const std::error_code logError = appendJobRecord(options_.jobLog, record_);
    busy_ = false;
    emit jobDone(record_, logError);
    if (options_.repeat && !stopped_) {
        const bool idGiven = result == JobResult::Written && given_;
        lastIdText_ = idGiven ? radioIdText(given_->id) : std::string();
        watch_.handled(runClock_.elapsed(), idGiven);
        // Only a written radio is "just written"; a refused or failed one is merely waited out.
        stillShown_ = result != JobResult::Written;
        if (ok) {
            emit readyForNext();
        }
        probeTimer_.start(RadioWatch::QuickProbeMs);
        return;
    }
    stopped_ = true;
    emit finished();
}

// A wake-up on a port that may have no radio: a short wait for the echo and acknowledgement, then
// the end command, so no radio is left in programming mode by a probe.
void FleetStation::probe() {
    if (stopped_ || busy_) {
        return;
    }
    probeReply_.clear();
    // Until its adapter is plugged in a port's path may be missing: the watch goes on. A file or
    // a folder never becomes a port: the station gives up at once.
    const DevicePath path = devicePathKind(device_);
    if (path == DevicePath::Missing) {
        if (!std::exchange(missingShown_, true)) {
            emit portMissing(pathSeen_);
        }
        endProbe(false);
        return;
    }
    if (path == DevicePath::RegularFile || path == DevicePath::Folder) {
        stopped_ = true;
        ++unsuccessful_;
        emit portRefused(path);
        emit finished();
        return;
    }
    pathSeen_ = true;
    missingShown_ = false;
    // A device another program holds is not probed: a wake-up would break into its transfer.
    if (probeLock_.acquire(device_) == DeviceLock::Result::Busy) {
        endProbe(false);
        return;
    }
    probePort_.setPortName(QString::fromStdString(probeLock_.device()));
    if (!probePort_.open(QIODevice::ReadWrite)) {
        probeLock_.release();
        endProbe(false);
        return;
    }
    probePort_.setBaudRate(QSerialPort::Baud9600);
    probePort_.setDataBits(QSerialPort::Data8);
    probePort_.setParity(QSerialPort::NoParity);
    probePort_.setStopBits(QSerialPort::OneStop);
    probePort_.setFlowControl(QSerialPort::NoFlowControl);
    probePort_.setDataTerminalReady(true);
    probePort_.setRequestToSend(true);
    probePort_.clear(QSerialPort::AllDirections);
    probePort_.write(bytesOf(wire::Program));
    probeDeadline_.start(ProbeReplyMs);
}

void FleetStation::onProbeBytes() {
    probeReply_.append(probePort_.readAll());
    if (probeReply_.size() < WakeReplyLength) {
        return;
    }
    const auto at = [this](qsizetype i) { return static_cast<uint8_t>(probeReply_.at(i)); };
    endProbe(at(0) == wire::Program.front() && at(6) == wire::Program.back() && at(7) == wire::Ack);
}

void FleetStation::endProbe(bool answered) {
    probeDeadline_.stop();
    if (probePort_.isOpen()) {
        // Any probe that reached a radio may have put it into programming mode.
        if (!probeReply_.isEmpty()) {
            QByteArray end(1, static_cast<char>(wire::End));
            end.append(bytesOf(wire::EndGuard));
            probePort_.write(end);
            probePort_.waitForBytesWritten(EndWrittenMs);
        }
        probePort_.close();
    }
    probeLock_.release();
    if (stopped_) {
        return;
    }
    switch (watch_.probed(answered, runClock_.elapsed())) {
        case ProbeVerdict::Write:
            beginJob();
            return;
        case ProbeVerdict::Identify:
            identifying_ = true;
            beginJob();
            return;
        case ProbeVerdict::StillThere:
            if (!std::exchange(stillShown_, true)) {
                emit stillOnCable();
            }
            break;
        case ProbeVerdict::Nothing:
            probeTimer_.start(watch_.nextProbeMs(runClock_.elapsed()));
            return;
    }
    probeTimer_.start(RadioWatch::ProbeIntervalMs);
}

}  // namespace rq810

#include "comm/io/transfer_controller.h"

#include <QEventLoop>
#include <utility>

#include "comm/io/com_port.h"
#include "comm/transfer_messages.h"
#include "comm/wire.h"
#include "workspace/backups.h"
#include "workspace/transfers.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {
constexpr int PollDelayMs = 1;
}  // namespace

TransferController::TransferController(Workspace& ws, ComPort& port, QObject* parent)
    : QObject(parent), ws_(ws), port_(port), scripts_(ws, port.serial()), passes_(ws, scripts_) {
    wakeTimer_.setSingleShot(true);
    wakeTimer_.setTimerType(Qt::PreciseTimer);
    connect(&wakeTimer_, &QTimer::timeout, this, &TransferController::onWakeTimer);
    settleTimer_.setSingleShot(true);
    settleTimer_.setTimerType(Qt::PreciseTimer);
    connect(&settleTimer_, &QTimer::timeout, this, &TransferController::onSettleTimer);
    connect(&scripts_, &ScriptRunner::traceLine, this, &TransferController::traceLine);
    connect(&scripts_, &ScriptRunner::traceCleared, this, &TransferController::traceCleared);
    connect(&scripts_, &ScriptRunner::exchangeTimed, this, &TransferController::exchangeTimed);
    connect(&passes_, &OperationRunner::progress, this, &TransferController::onStepSucceeded);
    connect(&passes_, &OperationRunner::finished, this, &TransferController::onPassFinished);
    // Connected before the script runner's own handler, so a lost port is seen before that
    // handler clears the error.
    connect(&port_.serial(), &SerialDevice::errorOccurred, this, &TransferController::onPortError);
}

const char* TransferController::label() const {
    return operation_ == ComOperation::Read ? "frmCommun->cmdRead_Click"
                                            : "frmCommun->cmdWrite_Click";
}

bool TransferController::start(ComOperation operation) {
    return startRun(operation, false);
}

bool TransferController::startVerify() {
    return startPeek(ws_.bounds.writeStart, ws_.bounds.writeEnd);
}

bool TransferController::startPeek(uint16_t start, uint16_t end) {
    return startPeek(std::vector<AddressRange>{{start, end}});
}

bool TransferController::startPeek(std::vector<AddressRange> ranges) {
    if (running_) {
        return false;
    }
    peekRanges_ = std::move(ranges);
    return startRun(ComOperation::Read, true);
}

bool TransferController::startRun(ComOperation operation, bool verify) {
    if (running_) {
        return false;
    }
    running_ = true;
    operation_ = operation;
    verifying_ = verify;
    blocksStored_ = false;
    blocksBegun_ = false;
    stopping_ = false;
    portLost_ = false;
    radioBand_ = -1;
    begun_ = false;
    closing_.reset();
    sequence_.reset();
    if (endBeyondMemory(operation, ws_.bounds.readEnd, ws_.bounds.writeEnd)) {
        endLater(TransferOutcome::EndBeyondMemory);
        return true;
    }
    if (!guard(ws_.log, label(), [&] {
            InitProtocol(ws_.comm.ProtocolScript, ws_.bounds, ws_.BandIndex, ws_.log);
            if (verifying_) {
                ws_.comm.ProtocolScript.read = buildReadOperation(peekRanges_);
            }
            scripts_.setPollDelay(PollDelayMs);
            scripts_.restartClock();
            ws_.comm.trace.reset();
            const int steps = ws_.comm.ProtocolScript.operation(operation).stepCount();
            if (steps < 1) {
                raiseError(err::InvalidCall, "ProtocolScript", "no steps");
            }
            sequence_.emplace(steps);
        })) {
        endLater(TransferOutcome::Failed);
        return true;
    }
    if (!port_.OpenCom()) {
        endLater(TransferOutcome::PortNotOpened);
        return true;
    }
    if (!guard(ws_.log, label(), [&] { prepare(); })) {
        endLater(TransferOutcome::Failed);
        return true;
    }
    wakeTimer_.start(0);
    return true;
}

// A write sends what the editors hold, stamped with today's date, with the overlay in the copy
// sent only; the backup of exactly that copy is kept once the radio has accepted the handshake,
// so a radio refused or never reached leaves none. A read works on a copy of the image so an
// unfinished one leaves the tool's image alone; addresses outside the read range keep the tool's
// bytes.
void TransferController::prepare() {
    if (operation_ == ComOperation::Write) {
        collected_ = collectForWrite(ws_);
        sent_ = ws_.TempData;
        for (const ImagePatch& p : overlay_) {
            sent_.copyIn(p.address, p.bytes);
        }
        emit imageCollected();
    } else {
        staging_ = ws_.TempData;
    }
}

void TransferController::stopAtBlock() {
    if (!running_ || stopping_ || closing_) {
        return;
    }
    stopping_ = true;
    if (passes_.running()) {
        passes_.stopAtBlock();
    } else if (wakeTimer_.isActive()) {
        // Waiting for the wake-up's answer: no block is in hand.
        end(TransferOutcome::Stopped);
    }
}

void TransferController::onWakeTimer() {
    if (!running_ || !sequence_) {
        return;
    }
    if (sequence_->stage() == TransferSequence::Stage::WakeUpSend) {
        sendWakeUp();
    } else {
        lookAtWakeUp();
    }
}

// The input is cleared before PROGRAM goes out: cleared after, it could swallow the echo that is
// already on its way and waste the attempt.
void TransferController::sendWakeUp() {
    SerialDevice& port = port_.serial();
    port.clear(QSerialPort::AllDirections);
    QByteArray program;
    for (uint8_t b : wire::Program) {
        program.append(static_cast<char>(b));
    }
    port.write(program);
    port.flush();
    begun_ = true;
    sequence_->wakeUpSent();
    lookAtWakeUp();
}

void TransferController::lookAtWakeUp() {
    if (portLost_) {
        portLost();
        return;
    }
    SerialDevice& port = port_.serial();
    if (sequence_->lookAtInput(static_cast<std::size_t>(port.bytesAvailable()))) {
        const QByteArray bytes = port.readAll();
        sequence_->wakeUpReply(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    switch (sequence_->stage()) {
        case TransferSequence::Stage::WakeUpSend:
        case TransferSequence::Stage::WakeUpCheck:
            wakeTimer_.start(TransferSequence::WakeUpCheckMs);
            return;
        default:
            if (sequence_->settleBeforeSteps()) {
                settle([this](bool) { afterWakeUpSettled(); });
            } else {
                runPass();
            }
            return;
    }
}

// A line still busy after the cap is left to the handshake: its failure is counted as usual.
void TransferController::afterWakeUpSettled() {
    if (portLost_) {
        portLost();
        return;
    }
    runPass();
}

void TransferController::runPass() {
    if (stopping_) {
        end(TransferOutcome::Stopped);
        return;
    }
    MemoryImage& image = operation_ == ComOperation::Read ? staging_ : sent_;
    passes_.start(operation_, sequence_->retryCount(), image, sequence_->resumeAt());
}

void TransferController::onStepSucceeded(int percent) {
    if (!running_ || !sequence_) {
        return;
    }
    // The handshake before the failed step runs again: the progress stays where it was.
    const bool rejoined = sequence_->rejoining();
    const ProtocolOperation& write = ws_.comm.ProtocolScript.write;
    if (operation_ == ComOperation::Write && write.step(sequence_->step()).blockLength > 0 &&
        !blocksStored_) {
        blocksStored_ = true;
        noteBackup(KeepBackup(ws_, BackupKind::Write, sent_));
    }
    sequence_->stepSucceeded();
    // The pass goes straight on to the next step unless it has been told to stop.
    if (operation_ == ComOperation::Write && !stopping_ &&
        sequence_->stage() == TransferSequence::Stage::Steps &&
        write.step(sequence_->step()).blockLength > 0) {
        blocksBegun_ = true;
    }
    if (!rejoined) {
        emit progress(percent);
    }
    emit tryCount(0);
}

void TransferController::onPassFinished(PassEnd how, int failedStep) {
    if (!running_ || !sequence_) {
        return;
    }
    if (portLost_) {
        portLost();
        return;
    }
    switch (how) {
        case PassEnd::Completed:
            if (sequence_->stage() == TransferSequence::Stage::Succeeded) {
                end(TransferOutcome::Succeeded);
            } else {
                ws_.log.ShowProcErr(label(), {err::InvalidCall, "TransferSequence"});
                end(TransferOutcome::Failed);
            }
            return;
        case PassEnd::Error:
            end(TransferOutcome::Failed);
            return;
        case PassEnd::Stopped:
            end(TransferOutcome::Stopped);
            return;
        case PassEnd::StepFailed: {
            // A radio of another band answers the handshake with its own band byte: no retry
            // can change that, and nothing has been written yet.
            const std::optional<int> band = handshakeRadioBand(scripts_.lastReply());
            if (operation_ == ComOperation::Write && failedStep == 1 && band &&
                *band != ws_.BandIndex) {
                radioBand_ = *band;
                end(TransferOutcome::BandMismatch);
                return;
            }
            failedStep_ = failedStep;
            const TransferSequence::Failure failure = sequence_->stepFailed();
            afterFailure(failure,
                         retryNotice(ws_.comm.ProtocolScript.operation(operation_), failedStep,
                                     failure.retryCount, scripts_.lastExchange()));
            return;
        }
    }
}

void TransferController::afterFailure(const TransferSequence::Failure& failure,
                                      const RetryNotice& notice) {
    if (failure.showTryCount) {
        emit tryCount(failure.retryCount);
    }
    if (failure.abandoned) {
        end(TransferOutcome::Abandoned);
        return;
    }
    ++retries_;
    emit retrying(notice);
    settle([this](bool quiet) { afterSettle(quiet); });
}

// No late byte of the failed exchange may reach the retry: it begins on a quiet line with both
// buffers cleared. A line that stays busy counts as one more failure.
void TransferController::afterSettle(bool quiet) {
    if (portLost_) {
        portLost();
        return;
    }
    const TransferSequence::Failure failure = sequence_->lineSettled(quiet);
    if (stopping_) {
        end(TransferOutcome::Stopped);
        return;
    }
    if (quiet) {
        runPass();
        return;
    }
    afterFailure(failure, busyLineNotice(ws_.comm.ProtocolScript.operation(operation_), failedStep_,
                                         failure.retryCount, SettleCapMs));
}

void TransferController::settle(std::function<void(bool quiet)> then) {
    settled_ = std::move(then);
    settleClock_.start();
    lastByteMs_ = 0;
    SerialDevice& port = port_.serial();
    port.readAll();
    connect(&port, &SerialDevice::readyRead, this, &TransferController::onSettleBytes,
            Qt::UniqueConnection);
    settleTimer_.start(QuietLineMs);
}

void TransferController::onSettleBytes() {
    if (settled_ && !port_.serial().readAll().isEmpty()) {
        lastByteMs_ = settleClock_.elapsed();
    }
}

void TransferController::onSettleTimer() {
    if (!settled_) {
        return;
    }
    SerialDevice& port = port_.serial();
    pullWaitingBytes(port);
    onSettleBytes();
    const int since = static_cast<int>(settleClock_.elapsed());
    const int quiet = since - static_cast<int>(lastByteMs_);
    const LineState state = settleLine(since, quiet);
    if (state == LineState::Settling) {
        settleTimer_.start(settleWaitMs(since, quiet));
        return;
    }
    disconnect(&port, &SerialDevice::readyRead, this, &TransferController::onSettleBytes);
    port.clear(QSerialPort::AllDirections);
    std::exchange(settled_, nullptr)(state == LineState::Quiet);
}

// An unplugged adapter or a hung-up line makes every later read fail: nothing is left to retry.
void TransferController::onPortError(QSerialPort::SerialPortError error) {
    if (running_ && (error == QSerialPort::ResourceError || error == QSerialPort::ReadError)) {
        portLost_ = true;
    }
}

void TransferController::portLost() {
    ws_.log.ShowProcErr(label(), portErrorInfo(QSerialPort::ResourceError, ws_.ComPortNo,
                                               port_.serial().portName().toStdString()));
    end(TransferOutcome::Failed);
}

void TransferController::noteBackup(const BackupResult& backup) {
    backupFailed_ = backupFailed_ || backup.failed();
    if (backupKeepFailure_.empty()) {
        backupKeepFailure_ = backup.keepFailure;
    }
    if (backupPruneFailure_.empty()) {
        backupPruneFailure_ = backup.pruneFailure;
    }
}

// A write that has begun always ends with the end command, whatever stopped it, so the radio is
// not left in programming mode; only a lost port cannot carry it. So does a read that was stopped.
// It goes out on a quiet line.
void TransferController::end(TransferOutcome outcome) {
    wakeTimer_.stop();
    const bool endCommand =
        operation_ == ComOperation::Write || outcome == TransferOutcome::Stopped;
    if (endCommand && begun_ && !closing_ && outcome != TransferOutcome::Succeeded && !portLost_ &&
        port_.serial().isOpen()) {
        closing_ = outcome;
        settle([this](bool) {
            if (portLost_) {
                endCommandSent();
            } else {
                connect(&scripts_, &ScriptRunner::finished, this,
                        &TransferController::endCommandSent, Qt::SingleShotConnection);
                scripts_.start(endScript(), 0);
            }
        });
        return;
    }
    close(outcome);
}

void TransferController::endCommandSent() {
    if (closing_) {
        close(*std::exchange(closing_, std::nullopt));
    }
}

void TransferController::close(TransferOutcome outcome) {
    settleTimer_.stop();
    settled_ = nullptr;
    disconnect(&port_.serial(), &SerialDevice::readyRead, this, &TransferController::onSettleBytes);
    begun_ = false;
    if (port_.serial().isOpen()) {
        port_.CloseCom();
    }
    if (sequence_ && outcome != TransferOutcome::Succeeded) {
        sequence_->abandon();
    }
    if (outcome == TransferOutcome::Succeeded && operation_ == ComOperation::Read && !verifying_) {
        noteBackup(takeReadImage(ws_, staging_));
    }
    running_ = false;
    emit finished(outcome);
}

void TransferController::endLater(TransferOutcome outcome) {
    QTimer::singleShot(0, this, [this, outcome] { end(outcome); });
}

namespace {

TransferOutcome runToEnd(TransferController& controller, const std::function<bool()>& start) {
    QEventLoop loop;
    TransferOutcome outcome = TransferOutcome::Failed;
    const QMetaObject::Connection done =
        QObject::connect(&controller, &TransferController::finished, &loop, [&](TransferOutcome o) {
            outcome = o;
            loop.quit();
        });
    if (start()) {
        loop.exec();
    }
    QObject::disconnect(done);
    return outcome;
}

}  // namespace

TransferOutcome runTransfer(TransferController& controller, ComOperation operation) {
    return runToEnd(controller, [&] { return controller.start(operation); });
}

TransferOutcome runVerify(TransferController& controller) {
    return runToEnd(controller, [&] { return controller.startVerify(); });
}

}  // namespace rq810

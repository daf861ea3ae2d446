/*
 * ScriptRunner tokenises a script, builds a ProtocolCom interpreter and steps through its actions
 * in perform(): clears and sends run at once, while a pause or a poll arms the one single-shot
 * timer and returns to the event loop, to be resumed by readyRead or the timer. A port error and
 * the Finished action both end in finish(), which drops the interpreter and emits finished.
 * OperationRunner runs an operation's steps as one script each, copying a block from the image
 * into the transfer buffer before a write step and back into the image after a read step.
 * runOperation waits for a pass in a local event loop.
 */
#include "comm/io/script_runner.h"

#include <QEventLoop>

#include "comm/comm_texts.h"
#include "comm/io/com_port.h"
#include "workspace/workspace.h"

namespace rq810 {

ScriptRunner::ScriptRunner(Workspace& ws, SerialDevice& port, QObject* parent)
    : QObject(parent), ws_(ws), port_(port) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ScriptRunner::onTimer);
    ws_.comm.trace.setListener([this](const ComTrace::Change& change) {
        if (change.cleared) {
            emit traceCleared();
        } else {
            emit traceLine(QString::fromStdString(change.line));
        }
    });
}

ScriptRunner::~ScriptRunner() {
    ws_.comm.trace.setListener(nullptr);
}

void ScriptRunner::start(const std::string& script, int retryCount) {
    // A conversion failure is logged under the label by guardOr, and the run then starts with an
    // empty token list.
    std::vector<std::string> tokens =
        guardOr(ws_.log, "modCommun->ConvComCode", std::vector<std::string>{},
                [&] { return ConvComCode(script); });
    retryCount_ = retryCount;
    exchangeOpen_ = false;
    lastExchange_.reset();
    // Started only once, or again by restartClock, so all the scripts of one transfer time their
    // exchanges from the same origin.
    if (!clock_.isValid()) {
        clock_.start();
    }
    run_ = std::make_unique<ProtocolCom>(
        std::move(tokens), ComRunSetup{ws_.log, ws_.comm.trace, ws_.comm.transfer, retryCount,
                                       pollDelay_, commText(ws_.LanguageCode, text::RxFailed)});
    // UniqueConnection keeps a start per step from connecting twice; finish() disconnects both.
    connect(&port_, &SerialDevice::readyRead, this, &ScriptRunner::onReadyRead,
            Qt::UniqueConnection);
    connect(&port_, &SerialDevice::errorOccurred, this, &ScriptRunner::onPortError,
            Qt::UniqueConnection);
    // The first action is a pause, so the run always begins from the event loop.
    perform();
}

double ScriptRunner::nowMs() const {
    return static_cast<double>(clock_.nsecsElapsed()) / 1e6;
}

// Called whenever the interpreter may have left a receive: once it has, the exchange is timed.
void ScriptRunner::noteExchange() {
    // Only an exchange opened by a send that awaits a reply is timed, and only once the
    // interpreter has no polls left, that is, once it has stopped waiting.
    if (!exchangeOpen_ || !run_ || run_->pollsLeft() > 0) {
        return;
    }
    exchangeOpen_ = false;
    ExchangeTiming timing;
    timing.sentMs = sentMs_;
    timing.waitedMs = nowMs() - sentMs_;
    timing.allowedMs = rxWaitPolls(retryCount_, pollDelay_, ReplySlackMs) * pollDelay_;
    timing.replied = run_->replyTaken();
    timing.bytesSeen = bytesSeen_;
    timing.bytesAwaited = run_->bytesAwaited();
    // The awaited bytes beyond the reply are the echo: with 10 awaited and a reply of 6, 4 are
    // counted as echoed.
    timing.bytesEchoed = run_->bytesAwaited() - run_->replyLength();
    timing.firstByteMs = firstByteMs_;
    // Lateness is only meaningful when the timer, not a reply, closed the wait.
    timing.wokeLateMs = timing.replied ? 0 : wokeLateMs_;
    lastExchange_ = timing;
    emit exchangeTimed(timing);
}

void ScriptRunner::perform() {
    while (run_) {
        noteExchange();
        const ComAction& action = run_->action();
        switch (action.kind) {
            case ComActionKind::ClearBuffers:
                port_.clear(QSerialPort::AllDirections);
                break;
            case ComActionKind::Send: {
                QByteArray burst;
                for (uint8_t b : action.bytes) {
                    burst.append(static_cast<char>(b));
                }
                port_.write(burst);
                port_.flush();
                sentMs_ = nowMs();
                bytesSeen_ = 0;
                // A send with no reply expected leaves no exchange to time.
                exchangeOpen_ = run_->replyLength() > 0;
                break;
            }
            case ComActionKind::Pause:
                timer_.start(action.ms);
                return;
            case ComActionKind::Poll:
                // One timer for the whole time-out; the reply is taken as soon as it has arrived
                // (onReadyRead), so the thread sleeps instead of waking every millisecond.
                timer_.start(action.ms * run_->pollsLeft());
                // Kept so onTimer can tell how late it woke: with polls of 1 ms and 500 left, the
                // timer is set for 500 ms.
                timeoutDueMs_ = nowMs() + action.ms * run_->pollsLeft();
                return;
            case ComActionKind::Finished:
                finish(run_->ok());
                return;
        }
        // A port error raised by the call above has already ended the run.
        if (run_) {
            // The loop goes on until an action has to wait or the run ends.
            run_->advance();
        }
    }
}

void ScriptRunner::takeInput() {
    const QByteArray bytes = port_.readAll();
    if (!bytes.isEmpty()) {
        // The first byte's time is taken only for the first chunk after the send.
        if (bytesSeen_ == 0) {
            firstByteMs_ = nowMs() - sentMs_;
        }
        bytesSeen_ += static_cast<std::size_t>(bytes.size());
        run_->bytesArrived(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
}

void ScriptRunner::onReadyRead() {
    // While onTimer pulls waiting bytes, readyRead may fire inside that call; those bytes are
    // taken by onTimer itself.
    if (!run_ || pulling_) {
        return;
    }
    takeInput();
    if (run_->action().kind == ComActionKind::Poll) {
        // The interpreter looks at the bytes now; when it has moved past the poll, the time-out
        // timer is dropped and the run resumes.
        run_->lookNow();
        if (run_->action().kind != ComActionKind::Poll) {
            timer_.stop();
            perform();
        }
    }
}

void ScriptRunner::onTimer() {
    if (!run_) {
        return;
    }
    if (run_->action().kind == ComActionKind::Poll) {
        wokeLateMs_ = nowMs() - timeoutDueMs_;
        // Bytes not yet announced still count before the time-out is declared.
        pulling_ = true;
        pullWaitingBytes(port_);
        pulling_ = false;
        // A port error raised while pulling has already ended the run.
        if (!run_) {
            return;
        }
        takeInput();
        // One timer stood for all the remaining polls, so all of them are passed in one call.
        run_->pollsPassed(run_->pollsLeft());
    } else {
        // A pause has run out.
        run_->advance();
    }
    perform();
}

void ScriptRunner::onPortError(QSerialPort::SerialPortError error) {
    // These errors leave the run going; any other ends it as failed.
    if (!run_ || error == QSerialPort::NoError || error == QSerialPort::TimeoutError ||
        error == QSerialPort::UnsupportedOperationError) {
        return;
    }
    ws_.log.ShowProcErr("modCommun->RxComDat",
                        portErrorInfo(error, ws_.ComPortNo, port_.portName().toStdString()));
    port_.clearError();
    finish(false);
}

void ScriptRunner::finish(bool ok) {
    timer_.stop();
    disconnect(&port_, &SerialDevice::readyRead, this, &ScriptRunner::onReadyRead);
    disconnect(&port_, &SerialDevice::errorOccurred, this, &ScriptRunner::onPortError);
    // The reply is copied before the interpreter is dropped; with no run it is empty.
    lastReply_ = run_ ? run_->lastReply() : std::vector<uint8_t>{};
    run_.reset();
    emit finished(ok);
}

OperationRunner::OperationRunner(Workspace& ws, ScriptRunner& scripts, QObject* parent)
    : QObject(parent), ws_(ws), scripts_(scripts) {
    connect(&scripts_, &ScriptRunner::finished, this, &OperationRunner::onScriptFinished);
}

const char* OperationRunner::label() const {
    return operation_ == ComOperation::Read ? "frmCommun->cmdRead_Click"
                                            : "frmCommun->cmdWrite_Click";
}

void OperationRunner::start(ComOperation operation, int retryCount, MemoryImage& image,
                            int resumeAt) {
    operation_ = operation;
    steps_ = ws_.comm.ProtocolScript.operation(operation);
    image_ = &image;
    retryCount_ = retryCount;
    // Steps count from 1; step_ at 0 means no pass is running.
    step_ = 1;
    resumeAt_ = resumeAt;
    stopping_ = false;
    runStep();
}

void OperationRunner::runStep() {
    // An operation with no steps completes at once, inside start().
    if (step_ > steps_.stepCount()) {
        end(PassEnd::Completed, 0);
        return;
    }
    const ProtocolStep& step = steps_.step(step_);
    // A write puts the step's block into the transfer buffer before its script runs; a failure to
    // do so ends the pass without sending.
    if (operation_ == ComOperation::Write &&
        !guard(ws_.log, label(), [&] { blockToTransfer(*image_, step, ws_.comm.transfer); })) {
        end(PassEnd::Error, step_);
        return;
    }
    scripts_.start(step.script, retryCount_);
}

void OperationRunner::onScriptFinished(bool ok) {
    // A script that finishes while no pass runs is not this runner's concern.
    if (!running()) {
        return;
    }
    if (!ok) {
        end(PassEnd::StepFailed, step_);
        return;
    }
    const ProtocolStep& step = steps_.step(step_);
    if (operation_ == ComOperation::Read &&
        !guard(ws_.log, label(), [&] { transferToBlock(ws_.comm.transfer, step, *image_); })) {
        end(PassEnd::Error, step_);
        return;
    }
    emit progress(step.progress);
    // After the handshake the pass jumps to resumeAt: with resumeAt 4 the steps run 1, 4, 5 and so
    // on.
    step_ = step_ == 1 && resumeAt_ > 1 ? resumeAt_ : step_ + 1;
    // A stop is honoured only while steps remain, so a stop during the last step still completes.
    if (stopping_ && step_ <= steps_.stepCount()) {
        end(PassEnd::Stopped, 0);
        return;
    }
    runStep();
}

void OperationRunner::end(PassEnd how, int failedStep) {
    // Cleared before the signal, so handlers already see running() as false and may start a new
    // pass.
    step_ = 0;
    image_ = nullptr;
    emit finished(how, failedStep);
}

bool runOperation(OperationRunner& runner, ComOperation operation, int retryCount,
                  MemoryImage& image) {
    QEventLoop loop;
    bool result = false;
    QObject::connect(&runner, &OperationRunner::finished, &loop, [&](PassEnd how, int) {
        result = how == PassEnd::Completed;
        loop.quit();
    });
    runner.start(operation, retryCount, image);
    // The pass may already have ended inside start(), its finished signal gone before the loop
    // ran, so the loop is entered only for a pass still running.
    if (runner.running()) {
        loop.exec();
    }
    return result;
}

}  // namespace rq810

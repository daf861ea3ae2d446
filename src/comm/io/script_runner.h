#pragma once
// Drives the protocol interpreter on an open serial port from the event loop: bytes from
// readyRead, pauses and polls from a timer, so the thread stays idle while the radio talks.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "comm/exchange_timing.h"
#include "comm/interpreter.h"
#include "comm/io/serial_device.h"
#include "comm/protocol_script.h"

namespace rq810 {

class MemoryImage;
class Workspace;

// Runs one script at a time; the trace of the workspace is mirrored by the trace signals.
class ScriptRunner : public QObject {
    Q_OBJECT
  public:
    ScriptRunner(Workspace& ws, SerialDevice& port, QObject* parent = nullptr);
    ~ScriptRunner() override;

    // Starts the script; finished() follows from the event loop, never from within start().
    // retryCount lengthens the receive time-out.
    void start(const std::string& script, int retryCount);
    bool running() const { return run_ != nullptr; }

    // The reply of the last complete receive of the last script.
    const std::vector<uint8_t>& lastReply() const { return lastReply_; }
    // The timing of the last exchange of the last script; none when no reply was awaited.
    const std::optional<ExchangeTiming>& lastExchange() const { return lastExchange_; }

    int pollDelay() const { return pollDelay_; }
    void setPollDelay(int ms) { pollDelay_ = ms; }
    // The moment the exchanges' times are counted from: the start of a transfer.
    void restartClock() { clock_.start(); }

  signals:
    void finished(bool ok);
    // An exchange has ended: its reply came, or its time ran out.
    void exchangeTimed(const rq810::ExchangeTiming& timing);
    void traceLine(const QString& line);
    void traceCleared();

  private:
    void perform();
    void takeInput();
    void onReadyRead();
    void onTimer();
    void onPortError(QSerialPort::SerialPortError error);
    void finish(bool ok);
    double nowMs() const;
    void noteExchange();

    Workspace& ws_;
    SerialDevice& port_;
    QTimer timer_;
    std::unique_ptr<ProtocolCom> run_;
    std::vector<uint8_t> lastReply_;
    std::optional<ExchangeTiming> lastExchange_;
    int pollDelay_ = 1;
    int retryCount_ = 0;
    bool pulling_ = false;
    // The exchange in hand, for its timing.
    QElapsedTimer clock_;
    bool exchangeOpen_ = false;
    double sentMs_ = 0;
    double timeoutDueMs_ = 0;
    double wokeLateMs_ = 0;
    double firstByteMs_ = 0;
    std::size_t bytesSeen_ = 0;
};

enum class PassEnd {
    Completed,   // every step succeeded
    StepFailed,  // a script failed: the radio did not answer as expected
    Error,       // moving a block failed; the failure has been reported
    Stopped,     // stopAtBlock() was called and the block in hand has been moved
};

// Runs the steps of one operation once, in order, moving each block between an image and the
// transfer buffer. A failed step ends the pass; whether to go on, and where, is the caller's
// choice.
class OperationRunner : public QObject {
    Q_OBJECT
  public:
    OperationRunner(Workspace& ws, ScriptRunner& scripts, QObject* parent = nullptr);

    // Uses the operation as InitProtocol last built it. A read puts its blocks into image, a
    // write takes them from it; image must outlive the pass. With resumeAt above 1 the pass runs
    // the handshake, then goes on from step resumeAt.
    void start(ComOperation operation, int retryCount, MemoryImage& image, int resumeAt = 0);
    bool running() const { return step_ > 0; }
    // Ends the pass after the step in hand instead of going on to the next; a pass whose last
    // step is in hand completes.
    void stopAtBlock() { stopping_ = true; }

  signals:
    // The progress value of a step that has just succeeded.
    void progress(int percent);
    // failedStep is 0 when every step succeeded.
    void finished(rq810::PassEnd end, int failedStep);

  private:
    void runStep();
    void onScriptFinished(bool ok);
    void end(PassEnd how, int failedStep);
    const char* label() const;

    Workspace& ws_;
    ScriptRunner& scripts_;
    ComOperation operation_ = ComOperation::Read;
    ProtocolOperation steps_;
    MemoryImage* image_ = nullptr;
    int retryCount_ = 0;
    int step_ = 0;
    int resumeAt_ = 0;
    bool stopping_ = false;
};

// Runs the operation once in a local event loop and returns whether every step succeeded; for
// callers without an event loop of their own.
bool runOperation(OperationRunner& runner, ComOperation operation, int retryCount,
                  MemoryImage& image);

}  // namespace rq810

#pragma once
// One port of an unattended write: the radio's version read, the write, the verify, and the
// job log line, for one radio or, in repeat mode, for every radio connected in turn. Several
// stations run side by side in one event loop, each with its own workspace, port, retries and
// backups, so a failure on one port never stops another.

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <filesystem>
#include <string>

#include "comm/io/com_port.h"
#include "comm/io/device_lock.h"
#include "comm/io/transfer_controller.h"
#include "comm/job_log.h"
#include "comm/radio_watch.h"
#include "comm/verify.h"
#include "image/memory_image.h"

namespace rq810 {

class Workspace;

struct FleetOptions {
    bool verify = false;
    bool repeat = false;
    bool again = false;  // repeat: write a radio left on the cable again
    std::filesystem::path jobLog;
    std::string imageSha256;
};

// The SHA-256 of the image's bytes, lowercase hexadecimal.
std::string imageSha256(const MemoryImage& image);

class FleetStation : public QObject {
    Q_OBJECT
  public:
    // ws holds the image to write (opened as the desktop tool opens a file) and the port in force;
    // device is the path the port opens, named in the log and the messages.
    FleetStation(Workspace& ws, std::string device, FleetOptions options,
                 QObject* parent = nullptr);

    void start();
    // Repeat mode: no further probe; a radio being written is finished first.
    void stop();
    bool idle() const { return stopped_ && !busy_; }
    const std::string& device() const { return device_; }
    TransferController& controller() { return controller_; }
    int written() const { return written_; }
    int unsuccessful() const { return unsuccessful_; }

    // What ended the last radio's job: the step ("version read", "write", "verify"), its outcome,
    // and for a verify that differed the comparison.
    const char* lastStep() const;
    TransferOutcome lastOutcome() const { return lastOutcome_; }
    const VerifyResult& lastVerify() const { return lastVerify_; }
    ComPort& port() { return port_; }

  signals:
    // A radio answered and its job (version read, write, verify) begins.
    void jobStarted();
    // One radio dealt with; the record has been appended to the job log (logError when not).
    void jobDone(const rq810::JobRecord& record, const QString& logError);
    // Repeat mode after a radio was written: the next one may be connected.
    void readyForNext();
    // The station has stopped (one radio written, or stop() in repeat mode).
    void finished();

  private:
    enum class Phase { Version, Write, Verify };
    void beginJob();
    void onTransferFinished(TransferOutcome outcome);
    void finishJob(JobResult result, JobVerify verify);
    void probe();
    void onProbeBytes();
    void endProbe(bool answered);

    Workspace& ws_;
    std::string device_;
    FleetOptions options_;
    ComPort port_;
    TransferController controller_;
    RadioWatch watch_;
    Phase phase_ = Phase::Version;
    JobRecord record_;
    QElapsedTimer jobClock_;
    QElapsedTimer runClock_;
    QSerialPort probePort_;
    DeviceLock probeLock_;
    QTimer probeTimer_;
    QTimer probeDeadline_;
    QByteArray probeReply_;
    TransferOutcome lastOutcome_ = TransferOutcome::Succeeded;
    VerifyResult lastVerify_;
    bool busy_ = false;
    bool stopped_ = false;
    int written_ = 0;
    int unsuccessful_ = 0;
};

}  // namespace rq810

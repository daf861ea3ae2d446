#pragma once
// One port of an unattended write: the radio's short read (version and ID fields), the write
// with the radio's own ID, the verify, and the job log line, for one radio or, in repeat mode, for
// every radio connected in turn. Several stations run side by side in one event loop, each with its
// own workspace, port, retries and backups, so a failure on one port never stops another.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <string>

#include "comm/io/com_port.h"
#include "comm/io/device_lock.h"
#include "comm/io/serial_device.h"
#include "comm/io/transfer_controller.h"
#include "comm/job_log.h"
#include "comm/radio_watch.h"
#include "comm/stop_request.h"
#include "comm/transfer_progress.h"
#include "comm/verify.h"
#include "image/memory_image.h"
#include "workspace/id_record.h"
#include "workspace/radio_ids.h"

namespace rq810 {

class Workspace;

struct FleetOptions {
    bool verify = false;
    bool repeat = false;
    bool again = false;  // repeat: write a radio left on the cable again
    std::filesystem::path jobLog;
    // The data file the image came from, named in the job log while the image is still its own.
    std::filesystem::path dataFile;
    // The record of the run's ID sequence, shared by its ports and owned by the caller; none
    // without per-radio IDs.
    IdRecord* ids = nullptr;
    // A radio that holds an ID of the sequence gets a new one all the same.
    bool newId = false;
};

// The SHA-256 of the image's bytes, lowercase hexadecimal.
std::string imageSha256(const MemoryImage& image);
// The SHA-256 of bytes, lowercase hexadecimal.
std::string sha256Hex(const std::string& bytes);
// The data file and hash a job line names for a write of the image collected (before its date
// stamp).
void nameJobSource(JobRecord& record, const MemoryImage& collected,
                   const std::filesystem::path& dataFile);
// The radio's own bytes read before a write: its version and date, and its ID fields.
std::vector<AddressRange> shortReadRanges();

class FleetStation : public QObject {
    Q_OBJECT
  public:
    // ws holds the image to write (opened as the desktop tool opens a file) and the port in force;
    // device is the path the port opens, named in the log and the messages.
    FleetStation(Workspace& ws, std::string device, FleetOptions options,
                 QObject* parent = nullptr);

    // What a stop lets finish: the radio whose job has begun (the window's Stop), or only one
    // already receiving blocks or being verified (a stop request on the command line), so a radio
    // still being read or woken up is left as it was, its transfer ended with the end command.
    enum class StopScope { RadioInHand, BlocksBegun };

    void start();
    // Repeat mode: no further probe; the radio being written is finished first, as far as scope
    // says.
    void stop(StopScope scope = StopScope::RadioInHand);
    // What a stop request meets on this port now; a radio answering a probe and being told apart
    // by its ID is not yet being written.
    StopTarget stopTarget() const;
    bool idle() const { return stopped_ && !busy_; }
    const std::string& device() const { return device_; }
    const std::filesystem::path& jobLog() const { return options_.jobLog; }
    TransferController& controller() { return controller_; }
    int written() const { return written_; }
    int unsuccessful() const { return unsuccessful_; }

    // What ended the last radio's job: the step ("version read", "write", "verify"), its outcome,
    // and for a verify that differed the comparison.
    const char* lastStep() const;
    // The phase of the radio's job in hand, or of the last one.
    TransferPhase phase() const;
    TransferOutcome lastOutcome() const { return lastOutcome_; }
    const VerifyResult& lastVerify() const { return lastVerify_; }
    // The ID handed to the last radio (Taken, Kept) and the state it was left in; none without
    // IDs or when the radio was handed none.
    const std::optional<IdRecord::Given>& lastId() const { return given_; }
    IdState lastIdState() const { return idSettled_; }
    // The ID record, when the lines last recorded in it wait in its pending file (another
    // program holds it open); none otherwise.
    std::optional<std::filesystem::path> idRecordWaiting() const {
        return options_.ids && options_.ids->waiting()
                   ? std::optional<std::filesystem::path>(options_.ids->file())
                   : std::nullopt;
    }
    ComPort& port() { return port_; }

  signals:
    // A radio answered and its job (version read, write, verify) begins.
    void jobStarted();
    // A phase of the job begins (version read, write, verify); its progress starts from 0.
    void phaseStarted(rq810::TransferPhase phase);
    // The progress of the radio's job; the short read that only tells a radio apart shows none,
    // as it is no job yet.
    void jobProgress(int percent);
    // One radio dealt with; the record has been appended to the job log (logError when not, as
    // appendJobRecord returned it).
    void jobDone(const rq810::JobRecord& record, std::error_code logError);
    // Repeat mode after a radio was written: the next one may be connected.
    void readyForNext();
    // Repeat mode: the radio just written still answers on the cable and is not written again.
    void stillOnCable();
    // The per-radio IDs have run out: the station stops before writing another radio.
    void idsRunOut();
    // The ID record could not be written (why): the radio was not written and the station stops,
    // as no ID could be given without it.
    void idRecordFailed(const QString& why);
    // The ID taken for the radio just dealt with stays unused: no block reached the radio, and
    // a higher ID was given meanwhile.
    void idUnused(const QString& id);
    // How the radio's job ended could not be recorded (why); its ID stays given.
    void idEndNotRecorded(const QString& id, const QString& why);
    // Repeat mode: the port's path does not exist, said once each time it goes missing; seenBefore
    // when it existed earlier in the run. The station goes on probing until it appears.
    void portMissing(bool seenBefore);
    // Repeat mode: the port's path is no serial device and never becomes one (a regular file, a
    // folder); the station has stopped, the port counted unsuccessful, and finished() follows.
    void portRefused(rq810::DevicePath kind);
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
    void afterShortRead(TransferOutcome outcome);
    void startWrite();
    void settleId(JobResult result);
    void waitForNext();

    Workspace& ws_;
    std::string device_;
    FleetOptions options_;
    ComPort port_;
    TransferController controller_;
    RadioWatch watch_;
    Phase phase_ = Phase::Version;
    JobRecord record_;
    QElapsedTimer jobClock_;
    // The controller's retries when the job began: the job line counts its own.
    int retriesBefore_ = 0;
    QElapsedTimer runClock_;
    SerialDevice probePort_;
    DeviceLock probeLock_;
    QTimer probeTimer_;
    QTimer probeDeadline_;
    QByteArray probeReply_;
    TransferOutcome lastOutcome_ = TransferOutcome::Succeeded;
    VerifyResult lastVerify_;
    // The radio answering is being identified by its ID fields, not yet to be written.
    bool identifying_ = false;
    // What the radio's short read showed of its ID fields; the ID handed to the radio being
    // written and what became of it; the ID the last written radio holds.
    RadioId shownId_;
    std::optional<IdRecord::Given> given_;
    IdState idSettled_ = IdState::Taken;
    std::string lastIdText_;
    // The state line for the radio left on the cable has been given since it was written.
    bool stillShown_ = false;
    bool busy_ = false;
    bool stopped_ = false;
    StopScope stopScope_ = StopScope::RadioInHand;
    // Repeat mode: the port's path has existed in this run, and its absence has been told.
    bool pathSeen_ = false;
    bool missingShown_ = false;
    int written_ = 0;
    int unsuccessful_ = 0;
};

}  // namespace rq810

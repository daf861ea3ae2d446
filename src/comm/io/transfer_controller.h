#pragma once
// A whole read or write of the radio, driven from the event loop: the common start, the wake-up,
// the passes over the protocol steps with their retries (each goes on with the step that failed,
// after the handshake), and what comes before and after the
// transfer itself. A read fills a staging copy and replaces the tool's image only once the last
// step has succeeded; a write collects and date-stamps the image first and sends a copy of it. The
// read/write window and the command line both drive it.

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "comm/io/script_runner.h"
#include "comm/protocol_script.h"
#include "comm/retry_notice.h"
#include "comm/transfer_sequence.h"
#include "image/memory_image.h"
#include "workspace/radio_ids.h"

namespace rq810 {

class ComPort;
class Workspace;
struct BackupResult;

enum class TransferOutcome {
    Succeeded,
    Abandoned,        // the twelfth failure
    Failed,           // an error or a lost port ended it; the failure has been reported
    PortNotOpened,    // the port dialog has been shown and the failure reported
    EndBeyondMemory,  // refused before the port was opened: the end bound lies above 0x1FFF
    BandMismatch,     // the radio is of another band than the data: nothing was written
    Stopped,          // stopAtBlock() ended it at a block boundary, the end command sent
};

class TransferController : public QObject {
    Q_OBJECT
  public:
    TransferController(Workspace& ws, ComPort& port, QObject* parent = nullptr);

    // A read or write whose end bound lies beyond the radio's memory is refused at once (finished
    // with EndBeyondMemory, nothing opened or collected). Otherwise the common start (scripts
    // rebuilt from the address bounds and the band, counters and trace reset, the port opened),
    // then for a write the collect, the date stamp and a backup. The rest runs from the event loop
    // and ends with finished(), which always follows a start that returned true. False while a
    // transfer runs.
    bool start(ComOperation operation);
    // A read of the write range after a write, into imageRead() only: the tool's image, the
    // editors and the backups stay as they are, so the caller can compare.
    bool startVerify();
    // A read of start .. end into imageRead() only, like the verify: the radio's own bytes seen
    // before a write replaces them.
    bool startPeek(uint16_t start, uint16_t end);
    // The same for several short ranges in one session.
    bool startPeek(std::vector<AddressRange> ranges);
    // Bytes the next writes put into the copy sent to the radio only, over the date-stamped image:
    // the tool's image, the backups' source and the editors never hold them.
    void setWriteOverlay(std::vector<ImagePatch> overlay) { overlay_ = std::move(overlay); }
    bool running() const { return running_; }
    // Ends the transfer in hand at its next block boundary (at once during the wake-up or while
    // the line settles): the end command goes out once the line is quiet, and finished(Stopped)
    // follows. A read so stopped leaves the tool's image alone.
    void stopAtBlock();
    ComOperation operation() const { return operation_; }
    bool verifying() const { return verifying_; }
    // Whether the last write got at least one block into the radio: a write that then fails has
    // left the radio holding part old, part new data.
    bool blocksStored() const { return blocksStored_; }
    // Whether the last write has begun sending its blocks: from the first block that went out,
    // the radio may hold part of the new data. Before it a stop leaves the radio as it was.
    bool blocksBegun() const { return blocksBegun_; }
    // Whether a backup of any transfer of this controller so far could not be kept, or the old
    // copies not pruned. That never stops a transfer; the notice list says why.
    bool backupFailed() const { return backupFailed_; }
    // The first failure of keeping a copy, and of pruning old ones ("PATH: reason"); empty when
    // there was none, or when it came with no file and cause to name.
    const std::string& backupKeepFailure() const { return backupKeepFailure_; }
    const std::string& backupPruneFailure() const { return backupPruneFailure_; }

    ScriptRunner& scripts() { return scripts_; }
    // The image exactly as the last complete read brought it, before the distribute pass; the
    // addresses outside the read range hold the tool's bytes from before the read.
    const MemoryImage& imageRead() const { return staging_; }
    // The last write's image as collected, before the date stamp: what the job log compares
    // with the data file.
    const MemoryImage& imageCollectedUnstamped() const { return collected_; }
    // The last write's image exactly as sent: stamped, with the overlay. A verify compares with it.
    const MemoryImage& imageSent() const { return sent_; }
    // The band the radio answered with when the last write ended in BandMismatch.
    int radioBand() const { return radioBand_; }
    // The course of the last transfer; none before the first.
    const TransferSequence* sequence() const { return sequence_ ? &*sequence_ : nullptr; }
    // The retries of every transfer of this controller so far; a job counts its own from the
    // difference.
    int retries() const { return retries_; }

  signals:
    // The progress value of the step that has just succeeded.
    void progress(int percent);
    // The failures so far once they are to be shown; 0 empties the count.
    void tryCount(int failures);
    // A step failed and is to be retried, for the reason the notice gives.
    void retrying(const rq810::RetryNotice& notice);
    // A write has collected the editors and stamped the date into the image.
    void imageCollected();
    void traceLine(const QString& line);
    void traceCleared();
    void exchangeTimed(const rq810::ExchangeTiming& timing);
    // After a successful read the image has been replaced, backed up and distributed, and the
    // radio's version and date are shown; after anything else the image is as it was.
    void finished(rq810::TransferOutcome outcome);

  private:
    const char* label() const;
    bool startRun(ComOperation operation, bool verify);
    void prepare();
    void onWakeTimer();
    void sendWakeUp();
    void lookAtWakeUp();
    void afterWakeUpSettled();
    void runPass();
    void onStepSucceeded(int percent);
    void onPassFinished(PassEnd how, int failedStep);
    void afterFailure(const TransferSequence::Failure& failure, const RetryNotice& notice);
    void onPortError(QSerialPort::SerialPortError error);
    void portLost();
    void noteBackup(const BackupResult& backup);
    void settle(std::function<void(bool quiet)> then);
    void onSettleBytes();
    void onSettleTimer();
    void afterSettle(bool quiet);
    void endCommandSent();
    void end(TransferOutcome outcome);
    void close(TransferOutcome outcome);
    void endLater(TransferOutcome outcome);

    Workspace& ws_;
    ComPort& port_;
    ScriptRunner scripts_;
    OperationRunner passes_;
    QTimer wakeTimer_;
    std::optional<TransferSequence> sequence_;
    ComOperation operation_ = ComOperation::Read;
    MemoryImage staging_;
    MemoryImage collected_;
    MemoryImage sent_;
    std::vector<ImagePatch> overlay_;
    std::vector<AddressRange> peekRanges_;
    bool running_ = false;
    bool portLost_ = false;
    int radioBand_ = -1;
    // PROGRAM has gone out, so the radio may be in programming mode.
    bool begun_ = false;
    // The end command of a write that failed is on its way; the outcome waits for it.
    std::optional<TransferOutcome> closing_;
    // Waiting for a quiet line: since when, the last byte seen, and what follows.
    QTimer settleTimer_;
    QElapsedTimer settleClock_;
    qint64 lastByteMs_ = 0;
    std::function<void(bool)> settled_;
    bool verifying_ = false;
    bool blocksStored_ = false;
    bool blocksBegun_ = false;
    bool backupFailed_ = false;
    std::string backupKeepFailure_;
    std::string backupPruneFailure_;
    bool stopping_ = false;
    // The step whose failure the retry in hand is for.
    int failedStep_ = 0;
    int retries_ = 0;
};

// Runs a read or write to its end in a local event loop, for callers without one of their own
// such as the command line.
TransferOutcome runTransfer(TransferController& controller, ComOperation operation);
// The same for startVerify(): the write range read back into imageRead() only.
TransferOutcome runVerify(TransferController& controller);

}  // namespace rq810

#pragma once
// The read/write window: starts a read or a write of the radio, shows its progress, blinks a
// lamp while it runs and reports a failed transfer. A hidden debug panel holds the address
// bounds and the hexadecimal trace. The window is modal; while a transfer runs its buttons and
// address fields are disabled and it cannot be closed.
//
// "Write every radio connected" turns Write into Stop of an unattended run over the port in force
// (FleetRun, with the list of radios). Closing the window stops the run first, after the radio
// being written. In that mode the window can be resized and its list of radios grows with it.
//
// The status line under the bar names the phase in hand (reading, writing, verifying); the bar
// starts again from 0 at each phase. A radio refused for its band clears the bar; a transfer that
// fails leaves it where it stopped and says so.

#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <utility>

#include "base/platform.h"
#include "comm/io/transfer_controller.h"
#include "comm/job_log.h"
#include "comm/transfer_progress.h"

class QLineEdit;

namespace Ui {
class frmCommun;
}

namespace rq810 {

class ComPort;
class FleetRun;
class FleetStation;
class Workspace;

// Settings key of "Write every radio connected", "1" ticked.
constexpr const char* WriteEveryRadioKey = "WriteEveryRadio";

class frmCommun : public QDialog {
    Q_OBJECT
  public:
    // port is the tool's one serial port object; it must outlive the window.
    frmCommun(Workspace& ws, const Services& services, ComPort& port, QWidget* parent = nullptr);
    ~frmCommun() override;

    // Program > Read and Program > Write: the button of the chosen operation enabled, the other
    // disabled, progress cleared. The caller then shows the window with exec().
    void setReadMode();
    void setWriteMode();

    // Captions from the catalogue for the language in force.
    void applyTexts();
    // The address fields from the settings file, without writing anything back.
    void loadAddressTexts();

    void ShowComPercent(int percent);
    // A transfer, or a run writing every radio connected, is under way.
    bool running() const;
    // The run writing every radio connected is under way (it may be waiting for a radio).
    bool repeatRunning() const;
    TransferController& controller() { return controller_; }

  signals:
    // "Show Memory Data" is ticked: the memory data viewer refreshes its grid (after a complete
    // read, and before a write once the image has been collected).
    void refreshMemoryData();
    // A transfer has ended and the window is idle again.
    void transferFinished(rq810::ComOperation operation, rq810::TransferOutcome outcome);
    // The run writing every radio connected has stopped and the window is idle again.
    void repeatFinished();

  public slots:
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Form_Load();
    void setMode(bool read);
    void cmdRead_Click();
    void cmdWrite_Click();
    void begin(ComOperation operation);
    void onImageCollected();
    void onFinished(TransferOutcome outcome);
    void onVerified(TransferOutcome outcome);
    void onTryCount(int failures);
    void tmrLigGrint_Timer();
    void stopLamp();
    void lockControls(bool running);
    void fraOne_DblClick();
    void showDebugPanel(bool shown);
    void placeFrames(bool debugShown);
    void addressChanged(std::size_t index);
    void showTransfer(TransferController& controller);
    void flushTrace();
    void beginRepeat();
    void showStation(FleetStation* station);
    void stopRepeat();
    void closeWhenStopped();
    void onJobStarted();
    void onJobDone(const JobRecord& record);
    void onRepeatFinished();
    void logWrite(TransferOutcome outcome, JobVerify verify);
    void setPhase(TransferPhase phase);
    void queuePercent(int percent);
    void showPendingPercent();
    void clearProgress();
    void showStopped();
    void fixControlWidths();
    void fitFrames();

    std::unique_ptr<Ui::frmCommun> ui_;
    Workspace& ws_;
    Services services_;
    ComPort& port_;
    TransferController controller_;
    std::unique_ptr<FleetRun> fleet_;
    QElapsedTimer jobClock_;
    // The controller's retries when the job began: the job line counts its own.
    int retriesBefore_ = 0;
    TransferPhase phase_ = TransferPhase::Write;
    bool closeAfterStop_ = false;
    QTimer tmrLigGrint_;
    QTimer traceFlush_;
    QStringList pendingTrace_;
    int pendingPercent_ = -1;
    // The image as written, kept for the comparison of "Verify after write".
    MemoryImage written_;
    // Read and Write as the chosen mode left them, given back when a transfer ends.
    std::pair<bool, bool> buttonsEnabled_{true, true};
    int shrunkHeight_ = 0;
    int grownHeight_ = 0;
    int fraTwoHeight_ = 0;
    // The designed height of fraOne and places of the frames below it, which move down while
    // the list of radios is shown.
    int fraOneHeight_ = 0;
    int fraRdWrDatTop_ = 0;
    int fraTwoTop_ = 0;
    // The designed width, and how much the status line and list add to fraOne's height.
    int designWidth_ = 0;
    int fleetExtra_ = 0;
    // The list of radios is shown without the debug panel: the window may be resized.
    bool resizable_ = false;
    bool debugShown_ = false;
};

}  // namespace rq810

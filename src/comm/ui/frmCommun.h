#pragma once
// The read/write window: starts a read or a write of the radio, shows its progress, blinks a
// lamp while it runs and reports a failed transfer. A hidden debug panel holds the address
// bounds and the hexadecimal trace. The window is modal; while a transfer runs its buttons and
// address fields are disabled and it cannot be closed.

#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <utility>

#include "base/platform.h"
#include "comm/io/transfer_controller.h"

class QLineEdit;

namespace Ui {
class frmCommun;
}

namespace rq810 {

class ComPort;
class Workspace;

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
    bool running() const { return controller_.running(); }
    TransferController& controller() { return controller_; }

  signals:
    // "Show Memory Data" is ticked: the memory data viewer refreshes its grid (after a complete
    // read, and before a write once the image has been collected).
    void refreshMemoryData();
    // A transfer has ended and the window is idle again.
    void transferFinished(rq810::ComOperation operation, rq810::TransferOutcome outcome);

  public slots:
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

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
    void addressChanged(std::size_t index);

    std::unique_ptr<Ui::frmCommun> ui_;
    Workspace& ws_;
    Services services_;
    TransferController controller_;
    QTimer tmrLigGrint_;
    // The image as written, kept for the comparison of "Verify after write".
    MemoryImage written_;
    // Read and Write as the chosen mode left them, given back when a transfer ends.
    std::pair<bool, bool> buttonsEnabled_{true, true};
    int shrunkHeight_ = 0;
    int grownHeight_ = 0;
    int fraTwoHeight_ = 0;
};

}  // namespace rq810

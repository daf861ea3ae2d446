#pragma once
// The radio information window: the model, the band in force with its question before a change,
// and the version and last-write date of the radio last read. A click below the frame switches
// the hidden debug mode.

#include <QPointer>
#include <memory>

#include "base/platform.h"
#include "widgets/editor_window.h"
#include "workspace/workspace.h"

class QMdiSubWindow;

namespace Ui {
class frmRadioInfo;
}

namespace rq810 {

class frmRadioInfo : public EditorWindow, public WorkspaceObserver {
    Q_OBJECT
  public:
    static constexpr const char* TreeKey = "RadioInfo";

    frmRadioInfo(Workspace& ws, const Services& services, QWidget* parent = nullptr);
    ~frmRadioInfo() override;

    QString currentTreeKey() const override;

    // Texts, the band box filled and set to the band in force, then armed.
    void InitOpt();

    void imageDistributed() override;
    void imageRenewed() override;
    void workingCopiesRestored() override;

  signals:
    // A band change pointed the current file at the default file: status bar panel 3 follows.
    void datFilePathChanged();
    // A double-click on the support label in debug mode asks for the memory data viewer.
    void showMemoryViewer();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void cboModel_Click(int index);
    void lblDebug_Click();
    void lblSoftEngineer_DblClick();
    void showBand();
    void showRadioInfo();

    std::unique_ptr<Ui::frmRadioInfo> ui_;
    Services services_;
    bool armed_ = false;
};

}  // namespace rq810

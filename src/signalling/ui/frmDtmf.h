#pragma once
// The DTMF window: shows the DTMF working copy on three tabs and writes every change into it at
// once. Showing writes nothing: the passes have already normalised the copy.

#include <QString>
#include <array>
#include <memory>

#include "signalling/dtmf.h"
#include "widgets/editor_window.h"
#include "workspace/workspace.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace Ui {
class frmDtmf;
}

namespace rq810 {

class frmDtmf : public EditorWindow, private WorkspaceObserver {
    Q_OBJECT
  public:
    // Tabs in order; the tree opens them by these keys.
    static constexpr std::array<const char*, 3> TreeKeys{"DTMF_Enc", "DTMF_Dec", "DTMF_Memory"};

    // The texts come from ws.dtmf.DtmfFaceText, so start-up's text steps must have run.
    explicit frmDtmf(Workspace& ws, QWidget* parent = nullptr);
    ~frmDtmf() override;

    void selectTab(int index) override;
    // The tree key of the tab shown.
    QString currentTreeKey() const override;

    // Shows the working copy; changes neither the copy nor the image.
    void InitDtmfOpt();

  protected:
  private:
    void imageDistributed() override { InitDtmfOpt(); }
    void imageRenewed() override { InitDtmfOpt(); }
    void workingCopiesRestored() override { InitDtmfOpt(); }

    void InitDtmfFace();
    void connectHandlers();
    void connectList(QComboBox* list, int DtmfRecord::*field);
    void connectCheck(QCheckBox* check, int DtmfRecord::*field);
    void connectCodeBox(QLineEdit* box, DtmfCodeBox kind, std::size_t memory = 0);
    void showList(QComboBox* list, int DtmfRecord::*field);
    void showCheck(QCheckBox* check, int DtmfRecord::*field);
    static void showCodeBox(QLineEdit* box, const std::string& text);
    void enableCodeBoxes();
    void enableKillType();

    std::unique_ptr<Ui::frmDtmf> ui_;
    std::array<QLineEdit*, DtmfAutoMemCount> memories_{};
};

}  // namespace rq810

#pragma once
// The channel editor: a grid of the 106 positions of one channel group on the left, every field
// of the record chosen in it on the right. Each change goes straight into the channel table; all
// byte work is done by the channel core.

#include <QString>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/channel_lock.h"
#include "channels/ui/ch_grid_actions.h"
#include "widgets/editor_window.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QMenu;
class QRadioButton;

namespace Ui {
class frmChMem;
}

namespace rq810 {

class ChRecord;
class MessageBoxes;
struct ChShowValues;
struct FrePanel;

class frmChMem : public EditorWindow, private WorkspaceObserver, private ChGridActions::Window {
    Q_OBJECT
  public:
    // Loads the window (captions, lists, grid) and shows the left VFO; it stays hidden until the
    // tree opens it.
    explicit frmChMem(Workspace& ws, QWidget* parent = nullptr);
    ~frmChMem() override;

    // The record in the panel: the position, plus 106 while the right group is selected.
    int ChNumNow() const { return chNumNow_; }
    // The channel position of the hidden scroll bar, 0 to 105.
    int position() const override;

    // Lays out the grid from the channel grid layout of the settings file.
    void SetChGrid();
    // Refreshes the grid rows of the selected group, then shows record ChNumNow.
    void ShowChInfoPara();
    // Shows record ChNumNow in the panel and marks the grid row of position.
    void ChMemParaToShow(int position);
    // Selects the group and position of a record (0 .. 211) and shows it.
    void showRecord(int recordIndex);
    // Applies the interface lock in force to the grid: no cell shown selected while locked; its
    // cells are never edited. The lock command calls it after every change of the lock.
    void applyChannelLock();
    QString currentTreeKey() const override;
    // Where the grid operations tell what they could not do; none: they stay silent.
    void setMessageBoxes(MessageBoxes* messages);
    // The selected positions of the group shown, in order.
    std::vector<int> selectedPositions() const;
    // The grid's context menu: its operations on the selected rows (see ChGridActions).
    QMenu* gridMenu() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void imageDistributed() override;
    void imageRenewed() override;
    void workingCopiesRestored() override;

    void InitChMem();
    void ChInfoInitFace();
    void InitChMemList();
    void GenCtdcsList();
    void showLeftVfo();
    void showPassRecord();
    void showVfoRange();
    void showValues(const ChShowValues& v);
    void showTxControls(bool txControls);
    void colourGroup();
    void markRow(int position);
    void selectShownRow(int position);
    void setCell(int position, int column, const std::string& text);
    ChRecord& record();
    // The record the fields write into; none while the channel shown is closed.
    ChRecord* fieldRecord();
    void clearFields();
    const std::string& face(int entry) const;
    const std::string& catalogue(int entry) const;
    const std::string& sysSetFace(int entry) const;
    int group() const override;
    void showGroup(int shownGroup) override;
    void shownMoved(int step) override;
    void lockRefused() override;

    // Handlers of the grid and the group.
    void vsfgGridCh_Click(int row);
    void vsfgGridCh_DblClick();
    void enterRow();
    void optChMemGrp_Click(int index);
    void chkOpenCh_Click(bool ticked);
    void chkLockOut_Click(bool ticked);

    // The frequency group.
    void txtRxFre_LostFocus();
    void txtTxFre_LostFocus();
    void txtOffset_LostFocus();
    void txtRxFre_Change(const QString& text);
    FrePanel frePanel() const;
    void ChMemShowToPara();
    void optFreMode_Click(int mode);
    void txtMemName_Change(const QString& text);
    void txtMemName_LostFocus();

    std::unique_ptr<Ui::frmChMem> ui_;
    std::array<QRadioButton*, 2> optChMemGrp_{};
    std::array<QRadioButton*, 4> optFreMode_{};
    std::array<QRadioButton*, 3> optOptSignal_{};
    std::array<QGroupBox*, 6> recordFrames_{};
    int chNumNow_ = 0;
    // Set while the grid handles a key that moves its cursor: the new row becomes the one shown.
    bool cursorKeyPressed_ = false;
    ChGridActions* actions_ = nullptr;
};

}  // namespace rq810

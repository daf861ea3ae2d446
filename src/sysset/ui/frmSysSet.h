#pragma once
// The system settings window: the radio-wide option slots on five tabs. Every control edits one
// slot at once; colour levels and scrambler frequencies change only through their scroll bars.

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "sysset/sysset_lists.h"
#include "widgets/editor_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace Ui {
class frmSysSet;
}

namespace rq810 {

class frmSysSet : public EditorWindow, private WorkspaceObserver {
    Q_OBJECT
  public:
    explicit frmSysSet(Workspace& ws, QWidget* parent = nullptr);
    ~frmSysSet() override;

    // Tab 0 .. 4 as the navigation tree asks for it.
    void selectTab(int index) override;
    QString currentTreeKey() const override;
    // The tree key of a tab: "Ss_Option", "Ss_KeyAssign", "Ss_Scramble", "Ss_LigBack",
    // "Ss_Others"; empty for other indexes.
    static QString tabKey(int index);

    // Captions for the language in force.
    void InitSysSetFace();
    // Shows the slots; out-of-range list slots take their defaults with a range notice.
    void InitSysSetOpt();
    // Shows the stored power-on message.
    void ShowPwrMsg();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A list bound to a slot, its items the table entries from firstItem on; the colour lists
    // (firstItem < 0) show the colour numbers.
    struct ListBinding {
        QComboBox* box;
        SysSetList list;
    };
    struct CheckBinding {
        QCheckBox* box;
        SysSetCheck check;
    };

    void imageDistributed() override;
    void imageRenewed() override;
    void workingCopiesRestored() override;

    const std::string& face(int entry) const;
    void fillList(const ListBinding& binding);

    void colourGotFocus(int index);
    void colourScrolled(int value);
    void showColourPreview(int row);
    void scrFreGotFocus(int index);
    void scrFreScrolled(int value);
    void defaultScrFre();
    void defaultLcdColour();
    void pwrOnMsgLostFocus();

    std::unique_ptr<Ui::frmSysSet> ui_;
    std::vector<ListBinding> lists_;
    std::vector<CheckBinding> checks_;
    std::array<QLineEdit*, 16> colourBoxes_{};
    std::array<QLineEdit*, 7> scrFreBoxes_{};
    int currentColour_ = 0;
    int currentScrFre_ = 0;
};

}  // namespace rq810

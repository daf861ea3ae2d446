#pragma once
// The 2-Tone window: the encode table in a grid, the eight decode sets and the further settings.
// Every change goes into the working copies at once; showing writes nothing, since the passes
// have already normalised the copies.

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "signalling/twotone_rules.h"
#include "widgets/editor_window.h"
#include "workspace/workspace.h"

class QComboBox;
class QLineEdit;
class QScrollBar;

namespace Ui {
class frmTwoTone;
}

namespace rq810 {

class frmTwoTone : public EditorWindow, private WorkspaceObserver {
    Q_OBJECT
  public:
    // Outer tabs in order; the tree opens them by these keys.
    static constexpr std::array<const char*, 3> TreeKeys{"Tt_Enc", "Tt_Dec", "Tt_Others"};
    static constexpr int DecodeSets = TwoToneDecRows::rows;
    static constexpr int DecodeFields = 8;  // in the order of TtDecField
    static constexpr int Decoders = DecodeSets * ttdec::Decoders;

    // Fills the window's text table for the language in force, so start-up must have read it.
    explicit frmTwoTone(Workspace& ws, QWidget* parent = nullptr);
    ~frmTwoTone() override;

    void selectTab(int index) override;
    // The tree key of the outer tab shown.
    QString currentTreeKey() const override;

    // Shows the working copies; changes neither the copies nor the image.
    void InitTwoToneOpt();
    // Shows the encode table in the grid.
    void ShowTwoToneEncTbl();

    // What an edit of a grid cell (grid row 0..31 = encode row 1..32) may use.
    enum class CellEditor { None, Text, List };
    CellEditor beforeEdit(int gridRow, int column);
    static QStringList timeListTexts(int column);
    // An edit ended with text (tone columns) or a list position (time columns).
    void afterEdit(int gridRow, int column, const QString& text, int position);

  protected:
  private:
    void imageDistributed() override { InitTwoToneOpt(); }
    void imageRenewed() override { InitTwoToneOpt(); }
    void workingCopiesRestored() override;

    void findControls();
    void connectHandlers();
    void InitTwoToneFace();
    void SetTwoToneGrid();
    void gridClicked(int gridRow, int column);
    void decodeEntered(int set, int field, const QString& text);
    int twipsToPixels(int twips) const;

    std::unique_ptr<Ui::frmTwoTone> ui_;
    struct DecodeControls {
        std::array<QLineEdit*, DecodeFields> boxes{};
        std::array<QScrollBar*, DecodeFields> bars{};
    };
    std::array<DecodeControls, DecodeSets> sets_{};
    // Per decoder j = 4 (set - 1) + k: combination, response and hint tone lists.
    std::array<std::array<QComboBox*, 3>, Decoders> decoders_{};
};

}  // namespace rq810

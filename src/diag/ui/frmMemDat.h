#pragma once
// The memory data viewer: the image as a hexadecimal dump of the last refresh, bytes changed
// since the refresh before in red, a bit-by-bit tip over each byte, and editing of single bytes
// or of a range through the part-fill dialog.

#include <QWidget>
#include <memory>

#include "diag/mem_dat.h"
#include "workspace/workspace.h"

namespace Ui {
class frmMemDat;
}

namespace rq810 {

class MemDatModel;
class frmPartFill;

class frmMemDat : public QWidget, private WorkspaceObserver {
    Q_OBJECT
  public:
    // A top-level window; its rows cover the addresses up to ws.bounds.tableMax as it is now.
    explicit frmMemDat(Workspace& ws, QWidget* parent = nullptr);
    ~frmMemDat() override;

    // Shows the image in every cell, the changed bytes red, the last of them scrolled to.
    void TableFreDat();

    MemDatModel* model() { return model_; }
    frmPartFill* partFillDialog() { return partFill_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // An undo or a redo refreshes the grid while it is shown.
    void workingCopiesRestored() override;
    void cmdPartFill_Click();
    void cmdFillGrid_Click();
    void cmdSetDefCol_Click();
    void cellEntered(const QModelIndex& index);

    std::unique_ptr<Ui::frmMemDat> ui_;
    Workspace& ws_;
    MemDatGrid grid_;
    MemDatModel* model_;
    frmPartFill* partFill_;
};

}  // namespace rq810

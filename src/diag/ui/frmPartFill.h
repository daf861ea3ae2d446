#pragma once
// The part-fill dialog: one value written over an address range of the image. Closing only
// hides it, so the fields keep what was typed.

#include <QDialog>
#include <memory>

#include "diag/mem_dat.h"

namespace Ui {
class frmPartFill;
}

namespace rq810 {

class Workspace;

class frmPartFill : public QDialog {
    Q_OBJECT
  public:
    frmPartFill(Workspace& ws, MemDatGrid& grid, QWidget* viewer);
    ~frmPartFill() override;

  signals:
    // The image and the grid's cells of the filled range changed.
    void filled();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void cmdFillData_Click();

    std::unique_ptr<Ui::frmPartFill> ui_;
    Workspace& ws_;
    MemDatGrid& grid_;
    bool shownBefore_ = false;
};

}  // namespace rq810

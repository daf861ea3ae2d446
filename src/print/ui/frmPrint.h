#pragma once
// The choice of what to print: radio information, the channels of either group (open ones or
// every position), radio-wide settings, DTMF, 2-Tone and MSK. The last choice is kept in the
// settings file and offered again.

#include <QDialog>
#include <memory>

#include "print/print_document.h"

namespace Ui {
class frmPrint;
}

namespace rq810 {

class Workspace;

class frmPrint : public QDialog {
    Q_OBJECT
  public:
    explicit frmPrint(Workspace& ws, QWidget* parent = nullptr);
    ~frmPrint() override;

    // What the boxes say now.
    PrintChoice choice() const;

  private:
    void showChoice(const PrintChoice& choice);
    void cmdPrint_Click();
    void follow();

    std::unique_ptr<Ui::frmPrint> ui_;
    Workspace& ws_;
};

}  // namespace rq810

#pragma once
// The About box: the tool's name, version and release date in the language in force. Modal,
// fixed size, centred on its owner.

#include <QDialog>
#include <memory>

#include "workspace/workspace.h"

namespace Ui {
class frmAboutSoft;
}

namespace rq810 {

class frmAboutSoft : public QDialog {
    Q_OBJECT
  public:
    explicit frmAboutSoft(Workspace& ws, QWidget* owner = nullptr);
    ~frmAboutSoft() override;

  private:
    void Form_Load();
    void InitFace();

    std::unique_ptr<Ui::frmAboutSoft> ui_;
    Workspace& ws_;
};

}  // namespace rq810

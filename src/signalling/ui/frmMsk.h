#pragma once
// The MSK window: shows the MSK codes and options straight from the image and writes every change
// straight back. Unlike the other editors it is destroyed on close and created
// again on its next use.

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>

#include "signalling/msk.h"
#include "workspace/workspace.h"

class QComboBox;
class QLineEdit;
class QMdiSubWindow;

namespace Ui {
class frmMsk;
}

namespace rq810 {

class frmMsk : public QWidget, private WorkspaceObserver {
    Q_OBJECT
  public:
    static constexpr const char* TreeKey = "MSK";

    explicit frmMsk(Workspace& ws, QWidget* parent = nullptr);
    ~frmMsk() override;

    // The fill: repairs the option bytes and codes as its controls show them, then shows them.
    void InitMskOpt();

  signals:
    // The window became active: the tree colours the MSK node.
    void treeNodeActivated(const QString& key);

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void imageDistributed() override { InitMskOpt(); }
    void imageRenewed() override { InitMskOpt(); }
    void workingCopiesRestored() override { InitMskOpt(); }

    void InitMskFace();
    void connectList(QComboBox* list, std::size_t address);
    void connectCodeBox(QLineEdit* box, int n);

    std::unique_ptr<Ui::frmMsk> ui_;
    Workspace& ws_;
    std::array<QLineEdit*, MskCodeCount> codes_{};
    // Inside the main window the frame around this widget is what gets activated.
    QPointer<QMdiSubWindow> frame_;
};

}  // namespace rq810

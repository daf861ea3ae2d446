#include "app/ui/editor_window.h"

#include <QCloseEvent>

namespace rq810 {

EditorWindow::EditorWindow(Workspace& ws, QString closeLabel, QWidget* parent)
    : QWidget(parent), ws_(ws), closeLabel_(std::move(closeLabel)) {}

void EditorWindow::selectTab(int) {}

void EditorWindow::closeEvent(QCloseEvent* event) {
    if (ws_.AppClosing) {
        event->accept();
        return;
    }
    event->ignore();
    // Inside the main window the frame around this widget is what must disappear.
    QWidget* frame =
        parentWidget() && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : this;
    guard(ws_.log, closeLabel_.toStdString(), [&] { frame->hide(); });
}

}  // namespace rq810

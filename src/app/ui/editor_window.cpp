/*
 * Makes an editor window announce its tree key whenever it is shown or activated, and turns a
 * close into a hide until the workspace marks the application as closing.
 */
#include "app/ui/editor_window.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace rq810 {

EditorWindow::EditorWindow(Workspace& ws, QString closeLabel, QString activateLabel,
                           QWidget* parent)
    : QWidget(parent),
      ws_(ws),
      closeLabel_(std::move(closeLabel)),
      activateLabel_(std::move(activateLabel)) {}

void EditorWindow::selectTab(int) {}

void EditorWindow::announceTreeNode() {
    guard(ws_.log, activateLabel_.toStdString(), [&] { emit treeNodeActivated(currentTreeKey()); });
}

bool EditorWindow::event(QEvent* event) {
    // Each new QMdiSubWindow parent gets the aboutToActivate link and the previous frame loses it,
    // so only the current frame makes the window announce itself.
    if (event->type() == QEvent::ParentChange) {
        auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (frame != frame_) {
            if (frame_) {
                disconnect(frame_, nullptr, this, nullptr);
            }
            frame_ = frame;
            if (frame_) {
                connect(frame_, &QMdiSubWindow::aboutToActivate, this,
                        &EditorWindow::announceTreeNode);
            }
        }
    } else if (event->type() == QEvent::WindowActivate && isWindow()) {
        // A window standing alone outside the area announces on its own activation.
        announceTreeNode();
    }
    return QWidget::event(event);
}

void EditorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    announceTreeNode();
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    // Once AppClosing is set the close goes through; otherwise the frame, or the window itself
    // when it has none, is hidden and keeps its state.
    if (ws_.AppClosing) {
        event->accept();
        return;
    }
    event->ignore();
    QWidget* frame = frame_ ? static_cast<QWidget*>(frame_) : this;
    guard(ws_.log, closeLabel_.toStdString(), [&] { frame->hide(); });
}

}  // namespace rq810

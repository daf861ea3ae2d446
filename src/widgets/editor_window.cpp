/*
 * Gives editor windows their shared behaviour: a close hides the window's frame unless the
 * application is closing, edit steps are hooked once on first show, and the tree node is announced
 * on show and on each activation through followFrameActivation. firstControlOf finds where typing
 * starts by walking the Tab focus chain, and the tab helpers keep tab choice and tree keys in
 * range.
 */
#include "widgets/editor_window.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "widgets/edit_steps.h"
#include "widgets/frame_activation.h"

namespace rq810 {

EditorWindow::EditorWindow(Workspace& ws, QString closeLabel, QString activateLabel,
                           QWidget* parent)
    : QWidget(parent),
      ws_(ws),
      closeLabel_(std::move(closeLabel)),
      activateLabel_(std::move(activateLabel)) {}

void EditorWindow::selectTab(int /*tab*/) {}

QWidget* EditorWindow::firstControl() const {
    return firstControlOf(this);
}

QWidget* firstControlOf(const QWidget* window) {
    QWidget* firstButton = nullptr;
    // The chain is circular, so the walk ends on coming back to window or at a null link. Example:
    // an OK button followed by a line edit gives the line edit, and a chain of buttons alone gives
    // the first button.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QTabBar*>(w) ||
            qobject_cast<QTabWidget*>(w)) {
            continue;
        }
        // A command button above the fields is no place to start typing.
        if (!qobject_cast<QPushButton*>(w)) {
            return w;
        }
        if (!firstButton) {
            firstButton = w;
        }
    }
    return firstButton;
}

void EditorWindow::announceTreeNode() {
    guard(ws_.log, activateLabel_.toStdString(), [&] { emit treeNodeActivated(currentTreeKey()); });
}

bool EditorWindow::event(QEvent* event) {
    followFrameActivation(this, event, frame_, [this] { announceTreeNode(); });
    return QWidget::event(event);
}

void EditorWindow::showEvent(QShowEvent* event) {
    // By the first show every control exists and carries its window's handlers.
    if (!stepsMarked_) {
        stepsMarked_ = true;
        markEditSteps(this, ws_);
    }
    QWidget::showEvent(event);
    announceTreeNode();
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    if (ws_.AppClosing) {
        event->accept();
        return;
    }
    // Ignoring the close keeps the widget and its state, and hiding the frame, when there is one,
    // takes the whole sub-window out of view.
    event->ignore();
    QWidget* frame = frame_ ? static_cast<QWidget*>(frame_) : this;
    guard(ws_.log, closeLabel_.toStdString(), [&] { frame->hide(); });
}

void selectExistingTab(QTabWidget* tabs, int index) {
    if (index >= 0 && index < tabs->count()) {
        tabs->setCurrentIndex(index);
    }
}

QString treeKeyOfTab(const QTabWidget* tabs, std::span<const char* const> keys) {
    const int tab = tabs->currentIndex();
    const bool known = tab >= 0 && tab < static_cast<int>(keys.size());
    // With no tabs currentIndex is -1, which falls back to the first key.
    return QString::fromLatin1(keys[known ? static_cast<std::size_t>(tab) : 0]);
}

}  // namespace rq810

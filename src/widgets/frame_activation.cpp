/*
 * Keeps the window's announce connected to the sub-window that holds it, and announces on the
 * window's own activation when it stands alone.
 */
#include "widgets/frame_activation.h"

#include <QEvent>
#include <QMdiSubWindow>

namespace rq810 {

void followFrameActivation(QWidget* window, QEvent* event, QPointer<QMdiSubWindow>& frame,
                           const std::function<void()>& announce) {
    if (event->type() == QEvent::ParentChange) {
        auto* placed = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        if (placed != frame) {
            if (frame) {
                // Drops every connection from the old frame to window, so a moved window stops
                // answering the frame it left.
                QObject::disconnect(frame, nullptr, window, nullptr);
            }
            frame = placed;
            if (frame) {
                QObject::connect(frame, &QMdiSubWindow::aboutToActivate, window, announce);
            }
        }
    } else if (event->type() == QEvent::WindowActivate && window->isWindow()) {
        announce();
    }
}

}  // namespace rq810

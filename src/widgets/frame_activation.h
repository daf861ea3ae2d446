#pragma once
// A window of the inner area announces its tree node whenever its frame is activated or, outside
// the area, whenever it becomes the active window itself.

#include <QPointer>
#include <functional>

class QEvent;
class QMdiSubWindow;
class QWidget;

namespace rq810 {

// Call from window's event(): follows the frame window is placed in (frame holds it between
// calls) and calls announce on each activation.
void followFrameActivation(QWidget* window, QEvent* event, QPointer<QMdiSubWindow>& frame,
                           const std::function<void()>& announce);

}  // namespace rq810

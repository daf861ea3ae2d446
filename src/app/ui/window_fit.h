#pragma once
// Top-level windows open at their designed size, but never larger than the room the screen
// leaves them (its available area, taskbars and panels excluded), frame included.

#include <QMargins>
#include <QSize>

class QWidget;

namespace rq810 {

// The frame the window system draws around window: measured once it is shown, estimated from the
// style before.
QMargins windowFrame(const QWidget* window);

// Resizes window to designed, bounded by the available area of its screen less its frame, and
// centres it, frame included, in that area.
void fitToScreen(QWidget* window, QSize designed);

}  // namespace rq810

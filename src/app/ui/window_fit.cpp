/*
 * Sizes and centres top-level windows within their screen's available area, frame included.
 * windowFrame measures the frame from a visible window's outer and inner geometry; without a
 * usable measurement it estimates the frame from the style. fitToScreen uses that frame both to
 * bound the size and to centre the outer rectangle.
 */
#include "app/ui/window_fit.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace rq810 {

QMargins windowFrame(const QWidget* window) {
    if (window->isVisible()) {
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        const QMargins measured(inner.left() - outer.left(), inner.top() - outer.top(),
                                outer.right() - inner.right(), outer.bottom() - inner.bottom());
        // A shown window whose frame measures zero on every side falls back to the style estimate.
        if (!measured.isNull()) {
            return measured;
        }
    }
    const QStyle* style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {border, title + border, border, border};
}

void fitToScreen(QWidget* window, QSize designed) {
    const QRect available = window->screen()->availableGeometry();
    const QMargins frame = windowFrame(window);
    const QSize room = available.size().shrunkBy(frame);
    // The minimum size applies only as far as the room allows. Designed 1200x900 in 1000x700 of
    // room gives 1000x700, and a minimum larger than the room is cut down to the room as well.
    window->resize(designed.boundedTo(room).expandedTo(window->minimumSize().boundedTo(room)));
    const QSize outer = window->size().grownBy(frame);
    QPoint at(available.left() + (available.width() - outer.width()) / 2,
              available.top() + (available.height() - outer.height()) / 2);
    // A window's position is that of its frame once the window system has drawn one; before, it
    // is that of the window itself.
    if (window->frameGeometry() == window->geometry()) {
        at += QPoint(frame.left(), frame.top());
    }
    window->move(at);
}

}  // namespace rq810

/*
 * Draws the toolbar pictures and the window icon with QPainter on a transparent 32-pixel pixmap,
 * so no image files are needed. drawn prepares the pixmap, antialiasing and a thin round-capped
 * ink pen, then runs one drawing routine. The shared shapes (sheet, radio, arrow, turnArrow) are
 * combined per key in drawnIcon. An unknown key gives a null icon.
 */
#include "app/ui/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace rq810 {

namespace {

// Side of every pixmap in pixels; all coordinates below are laid out in this 32 by 32 square.
constexpr int Size = 32;

const QColor Ink(40, 40, 48);
const QColor Paper(250, 250, 246);
const QColor Folder(230, 184, 72);
const QColor Blue(40, 100, 190);
const QColor Green(40, 150, 70);
const QColor Red(190, 40, 40);
const QColor Grey(150, 150, 160);

// Each call paints a fresh pixmap. The pen set here is the default for every shape, and a shape
// that needs another pen sets it between save and restore so that later shapes still get this one.
QIcon drawn(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(p);
    return QIcon(pixmap);
}

// A page with its top-right corner folded: the outline cuts the corner from (19,3) to (26,10), and
// the polyline draws the inner edge of the fold.
void sheet(QPainter& p) {
    QPainterPath path;
    path.moveTo(7, 3);
    path.lineTo(19, 3);
    path.lineTo(26, 10);
    path.lineTo(26, 29);
    path.lineTo(7, 29);
    path.closeSubpath();
    p.setBrush(Paper);
    p.drawPath(path);
    p.drawPolyline(QPolygonF({QPointF(19, 3), QPointF(19, 10), QPointF(26, 10)}));
}

// A handheld radio seen from the front, for the transfer buttons.
void radio(QPainter& p) {
    // The body keeps to x 4 to 18, leaving room for the arrow at x 25. The antenna rises from the
    // body's top to y 3, and the paper-coloured rectangle is the display.
    p.setBrush(Grey);
    p.drawRoundedRect(QRectF(4, 10, 14, 19), 2, 2);
    p.drawLine(QPointF(7, 10), QPointF(7, 3));
    p.setBrush(Paper);
    p.drawRect(QRectF(7, 13, 8, 5));
}

// A vertical arrow at x 25 whose barbs point back along the shaft: down gives a tip at 26 with
// barbs ending at y 20, and up gives a tip at 6 with barbs ending at y 12.
void arrow(QPainter& p, bool down, const QColor& colour) {
    p.save();
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal tip = down ? 26 : 6;
    const qreal tail = down ? 6 : 26;
    const qreal barb = down ? -6 : 6;
    p.drawLine(QPointF(25, tail), QPointF(25, tip));
    p.drawLine(QPointF(25, tip), QPointF(20, tip + barb));
    p.drawLine(QPointF(25, tip), QPointF(30, tip + barb));
    p.restore();
}

// A curved arrow turning back (undo) or forward (redo).
void turnArrow(QPainter& p, bool back) {
    // The redo arrow is the undo path mirrored: translating by Size and scaling x by -1 maps x to
    // 32 - x, so the head at x 7 lands at x 25.
    p.save();
    if (!back) {
        p.translate(Size, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(Blue, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(8, 12);
    path.lineTo(19, 12);
    // A half-turn to the right from (19,12) down to (19,27), then a straight stretch back to x 12;
    // the head drawn below sits at the start and points left.
    path.cubicTo(30, 12, 30, 27, 19, 27);
    path.lineTo(12, 27);
    p.drawPath(path);
    p.drawPolyline(QPolygonF({QPointF(13, 6), QPointF(7, 12), QPointF(13, 18)}));
    p.restore();
}

QIcon drawnIcon(const QString& key) {
    // Both keys share one routine; back chooses between the plain and the mirrored path in
    // turnArrow.
    if (key == QLatin1String("EditUndo") || key == QLatin1String("EditRedo")) {
        const bool back = key == QLatin1String("EditUndo");
        return drawn([back](QPainter& p) { turnArrow(p, back); });
    }
    if (key == QLatin1String("FileNew")) {
        return drawn([](QPainter& p) {
            sheet(p);
            p.setPen(QPen(Green, 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(16, 14), QPointF(16, 24));
            p.drawLine(QPointF(11, 19), QPointF(21, 19));
        });
    }
    if (key == QLatin1String("FileOpen")) {
        return drawn([](QPainter& p) {
            // The darker back carries the tab, and the lighter front flap is slanted so that the
            // folder looks opened.
            p.setBrush(Folder.darker(115));
            p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(12, 8), QPointF(14, 11),
                                     QPointF(27, 11), QPointF(27, 27), QPointF(3, 27)}));
            p.setBrush(Folder);
            p.drawPolygon(
                QPolygonF({QPointF(7, 15), QPointF(30, 15), QPointF(26, 27), QPointF(3, 27)}));
        });
    }
    if (key == QLatin1String("FileSave")) {
        return drawn([](QPainter& p) {
            p.setBrush(Blue);
            p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
            p.setBrush(Paper);
            p.drawRect(QRectF(9, 4, 14, 9));
            p.setBrush(Grey);
            p.drawRect(QRectF(9, 18, 14, 10));
        });
    }
    if (key == QLatin1String("Read")) {
        return drawn([](QPainter& p) {
            radio(p);
            arrow(p, true, Green);
        });
    }
    if (key == QLatin1String("Write")) {
        return drawn([](QPainter& p) {
            radio(p);
            arrow(p, false, Red);
        });
    }
    if (key == QLatin1String("Com")) {
        return drawn([](QPainter& p) {
            // A nine-pin serial connector.
            p.setBrush(Grey);
            p.drawPolygon(
                QPolygonF({QPointF(3, 10), QPointF(29, 10), QPointF(25, 23), QPointF(7, 23)}));
            p.setBrush(Ink);
            // Five pins on the upper row at x 8 to 24 and four on the lower row at x 10 to 22,
            // offset by half a step.
            for (int i = 0; i < 5; ++i) {
                p.drawEllipse(QPointF(8 + 4 * i, 14), 1.2, 1.2);
            }
            for (int i = 0; i < 4; ++i) {
                p.drawEllipse(QPointF(10 + 4 * i, 19), 1.2, 1.2);
            }
        });
    }
    if (key == QLatin1String("Print")) {
        return drawn([](QPainter& p) {
            p.setBrush(Paper);
            p.drawRect(QRectF(9, 3, 14, 10));
            p.setBrush(Grey);
            p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
            p.setBrush(Paper);
            p.drawRect(QRectF(9, 19, 14, 10));
        });
    }
    if (key == QLatin1String("Help")) {
        return drawn([](QPainter& p) {
            p.setBrush(Blue);
            p.drawEllipse(QPointF(16, 16), 13, 13);
            QFont font = p.font();
            font.setBold(true);
            font.setPixelSize(19);
            p.setFont(font);
            // A pen given as a colour replaces the ink pen, so the question mark is drawn in the
            // paper colour on the blue disc.
            p.setPen(Paper);
            p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
        });
    }
    if (key == QLatin1String("Exit")) {
        return drawn([](QPainter& p) {
            // An open door with an arrow leaving through it.
            p.setBrush(Folder.darker(140));
            p.drawRect(QRectF(5, 3, 14, 26));
            // Save and restore keep the red three-pixel pen to the arrow alone.
            p.save();
            p.setPen(QPen(Red, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(12, 16), QPointF(29, 16));
            p.drawLine(QPointF(29, 16), QPointF(24, 11));
            p.drawLine(QPointF(29, 16), QPointF(24, 21));
            p.restore();
        });
    }
    // Any other key falls through to a default-constructed, null icon.
    return {};
}

}  // namespace

QIcon applicationIcon() {
    return drawn([](QPainter& p) {
        // Stretches the radio 1.5 times in width. The translate applies in the scaled coordinates,
        // so x maps to (x - 1) * 1.5 and the body's x 4 to 18 spans 4.5 to 25.5.
        p.scale(1.5, 1.0);
        p.translate(-1, 0);
        radio(p);
    });
}

// Nothing is cached: every call draws the picture anew.
QIcon toolbarIcon(const QString& key) {
    return drawnIcon(key);
}

}  // namespace rq810

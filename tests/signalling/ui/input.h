#pragma once
// User input for window tests: keys typed into a widget and mouse clicks on item views.

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>

namespace rq810::test {

// Types text as key presses, one character at a time.
inline void typeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

inline void pressKey(QWidget* target, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Ends an item view's edit as Return does; the view applies it once its queue is served.
inline void pressReturnInEditor(QWidget* editor) {
    pressKey(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// A left click in the middle of the cell at index.
inline void clickCell(QAbstractItemView* view, const QModelIndex& index) {
    view->scrollTo(index);
    const QPointF at = view->visualRect(index).center();
    const QPointF global = view->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
}

}  // namespace rq810::test

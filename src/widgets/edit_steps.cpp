#include "widgets/edit_steps.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include "workspace/edit_history.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

class StepMarker : public QObject {
  public:
    StepMarker(QWidget* window, Workspace& ws) : QObject(window), ws_(ws) {}

    void commitNow() {
        guard(ws_.log, "EditHistory->Commit", [&] { ws_.history().commit(ws_); });
    }
    // After the event in hand has been handled by everyone, the window's own filters included.
    void commitSoon() { QTimer::singleShot(0, this, &StepMarker::commitNow); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A text box may store on its way out without finishing an edit (a double click opens
        // a channel, a focus lost to a pop-up); those end the action as well.
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::MouseButtonDblClick) {
            commitSoon();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    Workspace& ws_;
};

}  // namespace

void markEditSteps(QWidget* window, Workspace& ws) {
    auto* marker = new StepMarker(window, ws);
    for (QComboBox* list : window->findChildren<QComboBox*>()) {
        QObject::connect(list, &QComboBox::activated, marker, &StepMarker::commitNow);
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        QObject::connect(button, &QAbstractButton::clicked, marker, &StepMarker::commitNow);
    }
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        QObject::connect(box, &QLineEdit::editingFinished, marker, &StepMarker::commitNow);
        box->installEventFilter(marker);
    }
    for (QAbstractSpinBox* box : window->findChildren<QAbstractSpinBox*>()) {
        QObject::connect(box, &QAbstractSpinBox::editingFinished, marker, &StepMarker::commitNow);
    }
    // A scroll bar that sets a value: each step of it, or each drag, is an action.
    for (QAbstractSlider* bar : window->findChildren<QAbstractSlider*>()) {
        QObject::connect(bar, &QAbstractSlider::actionTriggered, marker, [marker](int action) {
            if (action != QAbstractSlider::SliderMove) {
                marker->commitSoon();
            }
        });
        QObject::connect(bar, &QAbstractSlider::sliderReleased, marker, &StepMarker::commitSoon);
    }
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        QObject::connect(view, &QAbstractItemView::clicked, marker, &StepMarker::commitNow);
        QObject::connect(view, &QAbstractItemView::doubleClicked, marker, &StepMarker::commitSoon);
        if (QAbstractItemDelegate* delegate = view->itemDelegate()) {
            QObject::connect(delegate, &QAbstractItemDelegate::closeEditor, marker,
                             &StepMarker::commitSoon);
        }
    }
}

}  // namespace rq810

/*
 * Edits the MSK options and call codes directly in ws_.TempData by address, and is deleted when it
 * closes. Each list change writes its position as one byte at its address. Each code box passes
 * its text through MskCodeBoxChanged and shows back the text kept. InitMskOpt first writes back
 * what the controls will show, then fills them with signals blocked. Every step runs inside
 * quietly, which swallows any exception.
 */
#include "signalling/ui/frmMsk.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QStringList>

#include "text/soft_face_entries.h"
#include "text/ui/mnemonics.h"
#include "ui_frmMsk.h"
#include "widgets/frame_activation.h"

namespace rq810 {

namespace {

// The MSK window reports nothing: a failure ends the step silently.
template <class F>
void quietly(F&& body) noexcept {
    // Catches every exception and reports nothing. A failure ends the rest of the step, and
    // whatever was written before it stays written.
    try {
        body();
    } catch (...) {
        return;
    }
}

void showList(QComboBox* list, const QStringList& entries, int index) {
    // Signals are blocked so that clearing, filling and setting the index do not reach the handler
    // that writes the position into the image.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(index);
}

}  // namespace

frmMsk::frmMsk(Workspace& ws, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::frmMsk>()), ws_(ws) {
    // The window is deleted on close, so each opening builds it again and registers it again as an
    // observer.
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->setupUi(this);
    // Filled before the connection loop below, which reads each of the eleven pointers.
    codes_ = {ui_->txtMskCallList_0, ui_->txtMskCallList_1, ui_->txtMskCallList_2,
              ui_->txtMskCallList_3, ui_->txtMskCallList_4, ui_->txtMskCallList_5,
              ui_->txtMskCallList_6, ui_->txtMskCallList_7, ui_->txtMskCallList_8,
              ui_->txtMskCallList_9, ui_->txtMskCallList_10};
    connectList(ui_->cboMskMonitor, addr::MskMonitor);
    connectList(ui_->cboMskBeep, addr::MskBeep);
    connectList(ui_->cboMskResetTime, addr::MskResetTime);
    connectList(ui_->cboMskPreCarrier, addr::MskPreCarrier);
    for (int n = 0; n < MskCodeCount; ++n) {
        connectCodeBox(codes_[static_cast<std::size_t>(n)], n);
    }
    InitMskFace();
    InitMskOpt();
    ws_.addObserver(this);
}

frmMsk::~frmMsk() {
    ws_.removeObserver(this);
}

bool frmMsk::event(QEvent* event) {
    // followFrameActivation gets frame_ because, inside the main window, it is the surrounding
    // frame that becomes active. The base class still handles every event.
    followFrameActivation(this, event, frame_, [this] { emit treeNodeActivated(TreeKey); });
    return QWidget::event(event);
}

void frmMsk::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each time the window is shown, the tree is told to mark the MSK node.
    emit treeNodeActivated(TreeKey);
}

void frmMsk::InitMskFace() {
    quietly([&] {
        const SoftFaceCatalogue& t = ws_.SoftFaceText;
        // Looks up a caption by its entry number in the soft-face catalogue.
        auto q = [&](int entry) { return QString::fromStdString(t[entry]); };
        setWindowTitle(q(text::MskCaption));
        ui_->fraMskIdCode->setTitle(q(text::MskIdCode));
        ui_->lblMskIdCode->setText(q(text::MskIdCode));
        ui_->fraMskCallList->setTitle(q(text::MskCallList));
        ui_->lblMskMonitor->setText(q(text::MskMonitor));
        ui_->lblMskBeep->setText(q(text::MskBeep));
        ui_->lblMskResetTime->setText(q(text::MskResetTime));
        ui_->lblMskPreCarrier->setText(q(text::MskPreCarrier));
        assignMnemonics(this);
    });
}

void frmMsk::InitMskOpt() {
    quietly([&] {
        const SoftFaceCatalogue& t = ws_.SoftFaceText;
        const QString off = QString::fromStdString(t[text::Off]);
        const QString on = QString::fromStdString(t[text::On]);
        const QString minutes = QString::fromStdString(t[text::Minutes]);
        QStringList resetTimes{off};
        for (int m = 1; m <= msklist::ResetTimeLast; ++m) {
            // The entry at position m reads as the number followed by the minutes text, for
            // example "3 " plus the minutes word. Position 0 is the off text.
            resetTimes << QString("%1 %2").arg(m).arg(minutes);
        }
        QStringList preCarriers{off};
        for (int entry = 1; entry <= msklist::PreCarrierLast; ++entry) {
            preCarriers << QString::number(mskPreCarrierMs(entry));
        }

        // The fill's change handlers store what the controls show: out-of-range options and
        // codes with gaps are repaired in the image whenever the window fills.
        MskFillWriteBack(ws_.TempData);
        // Read after the write-back, so the values shown are the ones just repaired.
        const MskOptions shown = MskShownOptions(ws_.TempData);
        showList(ui_->cboMskMonitor, {off, on}, shown.monitor);
        showList(ui_->cboMskBeep, {off, on}, shown.beep);
        showList(ui_->cboMskResetTime, resetTimes, shown.resetTime);
        showList(ui_->cboMskPreCarrier, preCarriers, shown.preCarrier);
        for (int n = 0; n < MskCodeCount; ++n) {
            QLineEdit* box = codes_[static_cast<std::size_t>(n)];
            const QSignalBlocker quiet(box);
            // Signals are blocked so that showing a code does not pass it through
            // MskCodeBoxChanged again.
            box->setText(QString::fromStdString(MskCodeText(ws_.TempData, n)));
        }
    });
}

void frmMsk::connectList(QComboBox* list, std::size_t address) {
    // The position is stored as a single byte at this list's image address. A position of -1,
    // which means no current entry, is skipped.
    connect(list, &QComboBox::currentIndexChanged, this, [this, address](int index) {
        if (index >= 0) {
            quietly([&] { ws_.TempData.set(address, static_cast<uint8_t>(index)); });
        }
    });
}

void frmMsk::connectCodeBox(QLineEdit* box, int n) {
    connect(box, &QLineEdit::textChanged, this, [this, box, n](const QString& text) {
        quietly([&] {
            // MskCodeBoxChanged writes the code and returns the text kept. A different result is
            // written back with signals blocked so that this handler does not run again, and the
            // caret then moves to its end.
            const QString kept =
                QString::fromStdString(MskCodeBoxChanged(ws_.TempData, n, text.toStdString()));
            if (kept != text) {
                const QSignalBlocker quiet(box);
                box->setText(kept);
            }
            box->setCursorPosition(static_cast<int>(kept.size()));
            box->deselect();
        });
    });
}

}  // namespace rq810

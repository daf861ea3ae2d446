#include "diag/ui/frmShowErr.h"

#include <QCloseEvent>
#include <QScreen>
#include <QTimer>

#include "ui_frmShowErr.h"

namespace rq810 {

// A window of its own that belongs to the owner: as a dialog-type window it is transient for the
// owner, so the window manager keeps it above the owner instead of letting it open unseen behind.
frmShowErr::frmShowErr(ErrorLog& log, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::frmShowErr>()),
      log_(log),
      owner_(owner) {
    ui_->setupUi(this);
    // Rows of one height: appending a line then costs the same however long the list is.
    ui_->listShowErr->setUniformItemSizes(true);
    log_.setListener([this] { sync(); });
    if (log_.windowLoaded()) {
        sync();
    }
}

frmShowErr::~frmShowErr() {
    log_.setListener({});
}

void frmShowErr::sync() {
    const auto& lines = log_.lines();
    if (ui_->listShowErr->count() > static_cast<int>(lines.size())) {
        ui_->listShowErr->clear();
    }
    for (int i = ui_->listShowErr->count(); i < static_cast<int>(lines.size()); ++i) {
        ui_->listShowErr->addItem(QString::fromStdString(lines[static_cast<std::size_t>(i)]));
    }
    ui_->listShowErr->setCurrentRow(log_.selectedLine());
    if (!isVisible()) {
        const QRect area = owner_ ? owner_->frameGeometry() : screen()->availableGeometry();
        move(area.center() - rect().center());
        show();
    }
    // Every report brings the list to the front, where the user sees that something failed; once
    // for all the lines of one burst.
    if (!raisePending_) {
        raisePending_ = true;
        QTimer::singleShot(0, this, [this] {
            raisePending_ = false;
            raise();
            activateWindow();
        });
    }
}

void frmShowErr::closeEvent(QCloseEvent* event) {
    ui_->listShowErr->clear();
    log_.windowClosed();
    event->accept();
}

}  // namespace rq810

#include "diag/ui/frmShowErr.h"

#include <QCloseEvent>
#include <QScreen>

#include "ui_frmShowErr.h"

namespace rq810 {

frmShowErr::frmShowErr(ErrorLog& log, QWidget* owner)
    : QWidget(nullptr, Qt::Window),
      ui_(std::make_unique<Ui::frmShowErr>()),
      log_(log),
      owner_(owner) {
    ui_->setupUi(this);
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
}

void frmShowErr::closeEvent(QCloseEvent* event) {
    ui_->listShowErr->clear();
    log_.windowClosed();
    event->accept();
}

}  // namespace rq810

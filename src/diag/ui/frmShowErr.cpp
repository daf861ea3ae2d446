#include "diag/ui/frmShowErr.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "diag/notice_text.h"

#include "ui_frmShowErr.h"

namespace rq810 {

// A window of its own that belongs to the owner: as a dialog-type window it is transient for the
// owner, so the window manager keeps it above the owner instead of letting it open unseen behind.
frmShowErr::frmShowErr(Workspace& ws, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::frmShowErr>()),
      log_(ws.log),
      language_(ws.LanguageCode),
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

// The list mirrors the notice list by counting: lines the log dropped since the last sync leave
// from the top, below the line that counts them; lines it appended join at the bottom.
void frmShowErr::sync() {
    QListWidget* list = ui_->listShowErr;
    if (log_.appended() < shownAppended_ || log_.dropped() < shownDropped_) {
        list->clear();
        shownAppended_ = 0;
        shownDropped_ = 0;
    }
    const std::size_t countLine = log_.dropped() > 0 ? 1 : 0;
    if (log_.dropped() > shownDropped_) {
        if (shownDropped_ == 0) {
            list->insertItem(0, QString());
        }
        const std::size_t shown = shownAppended_ - shownDropped_;
        const std::size_t gone = std::min(log_.dropped() - shownDropped_, shown);
        list->model()->removeRows(1, static_cast<int>(gone));
        shownDropped_ = log_.dropped();
        shownAppended_ = std::max(shownAppended_, shownDropped_);
        list->item(0)->setText(lineText(0));
    }
    for (std::size_t n = shownAppended_; n < log_.appended(); ++n) {
        const std::size_t line = n - log_.dropped() + countLine;
        list->addItem(lineText(line));
        summaryInView_ = summaryInView_ || log_.notices()[line].kind == Notice::Kind::RangeSummary;
    }
    shownAppended_ = log_.appended();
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
            showNewestSummary();
            raise();
            activateWindow();
        });
    }
}

// An erased radio's notices fill the list: the line counting them goes to the top of the view, so
// that it is read first, while the newest line stays the selected one.
void frmShowErr::showNewestSummary() {
    if (!summaryInView_) {
        return;
    }
    summaryInView_ = false;
    const auto& notices = log_.notices();
    const auto summary = std::find_if(notices.rbegin(), notices.rend(), [](const Notice& n) {
        return n.kind == Notice::Kind::RangeSummary;
    });
    if (summary != notices.rend()) {
        const auto row = static_cast<int>(std::distance(summary, notices.rend()) - 1);
        // Its header above it, which dates it.
        ui_->listShowErr->scrollToItem(ui_->listShowErr->item(std::max(row - 1, 0)),
                                       QAbstractItemView::PositionAtTop);
    }
}

QString frmShowErr::lineText(std::size_t line) const {
    return QString::fromStdString(noticeLineIn(log_.notices()[line], language_));
}

// A window rather than a dialog, so Esc needs saying; the list passes it up unused.
void frmShowErr::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmShowErr::closeEvent(QCloseEvent* event) {
    ui_->listShowErr->clear();
    shownAppended_ = 0;
    shownDropped_ = 0;
    log_.windowClosed();
    event->accept();
}

}  // namespace rq810

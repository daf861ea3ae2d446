#include "app/ui/frmTreeView.h"

#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "app/navigation.h"
#include "ui_frmTreeView.h"

namespace rq810 {

namespace {
constexpr int KeyRole = Qt::UserRole;
const QColor NodeColour(0, 0, 0);
const QColor WindowNodeColour(255, 0, 0);
const QColor TabNodeColour(200, 0, 0);  // also a clicked node

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Some styles (Fusion among them) draw no focus mark on a tree's items, and the selection alone
// stays where the last window announced itself. While the tree holds the keys, its current node
// carries a frame of its own.
class FocusFrameDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        if (!view || !view->hasFocus() || view->currentIndex() != index) {
            return;
        }
        painter->save();
        const QColor frame = option.state & QStyle::State_Selected
                                 ? option.palette.color(QPalette::HighlightedText)
                                 : option.palette.color(QPalette::Highlight);
        painter->setPen(QPen(frame, FrameWidth, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(1, 1, -FrameWidth, -FrameWidth));
        painter->restore();
    }

  private:
    static constexpr int FrameWidth = 2;
};
}  // namespace

frmTreeView::frmTreeView(Workspace& ws, std::function<void(const QString&)> open, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::frmTreeView>()), ws_(ws), open_(std::move(open)) {
    ui_->setupUi(this);
    connect(ui_->treevMain, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { treevMain_NodeClick(item); });
    // Every node stays expanded, so a double-click opens rather than folds.
    ui_->treevMain->setExpandsOnDoubleClick(false);
    connect(ui_->treevMain, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { enterNode(item); });
    ui_->treevMain->setItemDelegate(new FocusFrameDelegate(ui_->treevMain));
    ui_->treevMain->installEventFilter(this);
}

// Space opens the node under the cursor as a click does and leaves the keys in the tree; Enter
// and keypad Enter open it and take the keys to its page.
bool frmTreeView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->treevMain && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QTreeWidgetItem* item = ui_->treevMain->currentItem();
        if (item && key == Qt::Key_Space) {
            treevMain_NodeClick(item);
            return true;
        }
        if (item && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            enterNode(item);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmTreeView::enterNode(QTreeWidgetItem* item) {
    treevMain_NodeClick(item);
    emit nodeEntered(item->data(0, KeyRole).toString());
}

frmTreeView::~frmTreeView() = default;

void frmTreeView::Form_Load() {
    guard(ws_.log, "frmTreeView->Form_Load:", [&] { InitRadioSet(); });
}

void frmTreeView::InitRadioSet() {
    guard(ws_.log, "frmTreeView->InitRadioSet:", [&] { InitRadioSetTreeView(); });
}

void frmTreeView::InitRadioSetTreeView() {
    guard(ws_.log, "frmTreeView->InitRadioSetTreeView", [&] {
        QTreeWidget* tree = ui_->treevMain;
        tree->clear();
        QHash<QString, QTreeWidgetItem*> byKey;
        for (const NavigationNode& n : navigationNodes()) {
            const QString key = qs(n.key);
            auto* item = n.parent.empty() ? new QTreeWidgetItem(tree)
                                          : new QTreeWidgetItem(byKey.value(qs(n.parent)));
            item->setText(0, QString::fromStdString(ws_.SoftFaceText[n.captionEntry]));
            item->setData(0, KeyRole, key);
            item->setForeground(0, NodeColour);
            byKey.insert(key, item);
        }
        tree->expandAll();
    });
}

QTreeWidgetItem* frmTreeView::node(const QString& key) const {
    for (QTreeWidgetItemIterator it(ui_->treevMain); *it; ++it) {
        if ((*it)->data(0, KeyRole).toString() == key) {
            return *it;
        }
    }
    return nullptr;
}

int frmTreeView::preferredWidth() const {
    const QTreeWidget* tree = ui_->treevMain;
    const int margin = 2 * tree->frameWidth() + tree->verticalScrollBar()->sizeHint().width();
    const QAbstractItemView* view = tree;  // the tree view hides this measure from its users
    return view->sizeHintForColumn(0) + margin;
}

void frmTreeView::colourOnly(const std::map<QTreeWidgetItem*, QColor>& coloured) {
    for (QTreeWidgetItemIterator it(ui_->treevMain); *it; ++it) {
        const auto found = coloured.find(*it);
        (*it)->setForeground(0, found != coloured.end() ? found->second : NodeColour);
    }
}

void frmTreeView::colourNode(const QString& key) {
    announcedKey_ = key;
    announced_ = true;
    std::map<QTreeWidgetItem*, QColor> coloured;
    if (QTreeWidgetItem* item = node(key)) {
        // The highlight stands on the marked node, so the keyboard goes on from there.
        ui_->treevMain->setCurrentItem(item);
        QTreeWidgetItem* parent = item->parent();
        // A tab's node hangs below its window's node; a window's own node below the root.
        if (parent && parent->parent()) {
            coloured[parent] = WindowNodeColour;
            coloured[item] = TabNodeColour;
        } else {
            coloured[item] = WindowNodeColour;
        }
    }
    colourOnly(coloured);
}

void frmTreeView::treevMain_NodeClick(QTreeWidgetItem* item) {
    guard(ws_.log, "frmTreeView->treevMain_NodeClick:", [&] {
        const QString key = item->data(0, KeyRole).toString();
        colourOnly({{item, TabNodeColour}});
        ui_->treevMain->setFocus();
        const QString active = announcedKey_;
        announced_ = false;
        if (open_) {
            open_(key);
        }
        // The window opened takes no keys from the tree: Enter sends them there.
        ui_->treevMain->setFocus();
        // A window that was active already announces nothing: it keeps its colours.
        if (!announced_ && nodeTarget(key.toStdString()) && !active.isEmpty()) {
            colourNode(active);
        }
    });
}

}  // namespace rq810

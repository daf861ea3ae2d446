#include "text/ui/tab_order.h"

#include <QEvent>
#include <QLayout>
#include <QMetaObject>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace rq810 {
namespace {

// Spans that share no more than this many pixels stand one after the other: neighbours in a
// layout may touch or overlap by a frame line.
constexpr int SpanTolerance = 2;

struct Item {
    QRect rect;                   // in window coordinates
    std::vector<QWidget*> chain;  // the controls of the item, in order
};

bool tabFocusable(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

// A control Tab stops at as one: the tabs and a scroll area's contents are walked into.
bool isControl(const QWidget* w) {
    return tabFocusable(w) && !qobject_cast<const QTabWidget*>(w) &&
           !qobject_cast<const QScrollArea*>(w);
}

QRect rectIn(const QWidget* w, const QWidget* window) {
    return {w->mapTo(window, QPoint(0, 0)), w->size()};
}

// Splits items into runs whose spans on one axis do not overlap, in order along that axis.
std::vector<std::vector<Item>> cut(std::vector<Item> items, bool vertical) {
    const auto from = [vertical](const Item& i) { return vertical ? i.rect.top() : i.rect.left(); };
    const auto to = [vertical](const Item& i) {
        return vertical ? i.rect.bottom() + 1 : i.rect.right() + 1;
    };
    std::stable_sort(items.begin(), items.end(),
                     [&](const Item& a, const Item& b) { return from(a) < from(b); });
    std::vector<std::vector<Item>> runs;
    int runEnd = 0;
    for (Item& item : items) {
        // Sorted by their start, an item joins the run it reaches into past the tolerance.
        if (runs.empty() || std::min(to(item), runEnd) - from(item) <= SpanTolerance) {
            runs.emplace_back();
            runEnd = to(item);
        } else {
            runEnd = std::max(runEnd, to(item));
        }
        runs.back().push_back(std::move(item));
    }
    return runs;
}

// Reading order: rows top to bottom, each row's columns left to right, each cut again until no
// cut divides; what stands overlapped both ways goes by its centre.
void readInOrder(std::vector<Item> items, std::vector<QWidget*>& out, bool vertical = true,
                 bool otherAxisTried = false) {
    if (items.size() == 1) {
        out.insert(out.end(), items.front().chain.begin(), items.front().chain.end());
        return;
    }
    std::vector<std::vector<Item>> runs = cut(std::move(items), vertical);
    if (runs.size() == 1) {
        if (otherAxisTried) {
            std::vector<Item>& rest = runs.front();
            std::stable_sort(rest.begin(), rest.end(), [](const Item& a, const Item& b) {
                const QPoint ca = a.rect.center();
                const QPoint cb = b.rect.center();
                return ca.y() != cb.y() ? ca.y() < cb.y() : ca.x() < cb.x();
            });
            for (const Item& item : rest) {
                out.insert(out.end(), item.chain.begin(), item.chain.end());
            }
            return;
        }
        readInOrder(std::move(runs.front()), out, !vertical, true);
        return;
    }
    for (std::vector<Item>& run : runs) {
        readInOrder(std::move(run), out, !vertical);
    }
}

void collectItems(QWidget* container, const QWidget* window, std::vector<Item>& items);

std::vector<QWidget*> inOrder(std::vector<Item> items) {
    std::vector<QWidget*> chain;
    if (!items.empty()) {
        readInOrder(std::move(items), chain);
    }
    return chain;
}

std::vector<QWidget*> chainOf(QWidget* container, const QWidget* window) {
    std::vector<Item> items;
    collectItems(container, window, items);
    return inOrder(std::move(items));
}

void addWidget(QWidget* w, const QWidget* window, std::vector<Item>& items) {
    // A hidden page or control is ordered when it is shown.
    if (w->isWindow() || w->isHidden()) {
        return;
    }
    if (isControl(w)) {
        items.push_back({rectIn(w, window), {w}});
    } else if (std::vector<QWidget*> chain = chainOf(w, window); !chain.empty()) {
        items.push_back({rectIn(w, window), std::move(chain)});
    }
}

// The layout's own groups (a nested row, column or grid) are read as one item, as they are seen.
void collectLayout(const QLayout* layout, const QWidget* owner, const QWidget* window,
                   std::vector<Item>& items, QSet<const QWidget*>& placed) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) {
            placed.insert(w);
            addWidget(w, window, items);
        } else if (const QLayout* nested = item->layout()) {
            std::vector<Item> inner;
            collectLayout(nested, owner, window, inner, placed);
            if (std::vector<QWidget*> chain = inOrder(std::move(inner)); !chain.empty()) {
                const QRect at = nested->geometry();
                items.push_back(
                    {{owner->mapTo(window, at.topLeft()), at.size()}, std::move(chain)});
            }
        }
    }
}

void collectItems(QWidget* container, const QWidget* window, std::vector<Item>& items) {
    QSet<const QWidget*> placed;
    if (const QLayout* layout = container->layout()) {
        collectLayout(layout, container, window, items, placed);
    }
    // Children no layout places: a tab bar, a scroll area's contents.
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !placed.contains(w)) {
            addWidget(w, window, items);
        }
    }
}

// Orders its window again when the window or a page of it is shown and when a layout in it
// places its controls anew (a control shown or hidden); queued, so the layout has placed them
// first.
class TabOrderKeeper : public QObject {
  public:
    explicit TabOrderKeeper(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("tabOrderKeeper"));
        window->installEventFilter(this);
        watchContainers();
        if (window->isVisible()) {
            orderSoon();
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == window_) {
            watchContainers();
            orderSoon();
        } else if (event->type() == QEvent::LayoutRequest) {
            orderSoon();
        }
        return false;
    }

  private:
    // Installing a filter again or connecting uniquely adds nothing, so this runs on every show.
    void watchContainers() {
        for (QWidget* w : window_->findChildren<QWidget*>()) {
            if (w->window() == window_->window() && w->layout() && !isControl(w)) {
                w->installEventFilter(this);
            }
        }
        for (QStackedWidget* pages : window_->findChildren<QStackedWidget*>()) {
            connect(pages, &QStackedWidget::currentChanged, this, &TabOrderKeeper::orderSoon,
                    Qt::UniqueConnection);
        }
    }

    void orderSoon() {
        if (!pending_) {
            pending_ = true;
            QMetaObject::invokeMethod(this, &TabOrderKeeper::orderNow, Qt::QueuedConnection);
        }
    }

    void orderNow() {
        pending_ = false;
        orderTabsByLayout(window_);
    }

    QWidget* window_;
    bool pending_ = false;
};

}  // namespace

void orderTabsByLayout(QWidget* window) {
    const std::vector<QWidget*> chain = chainOf(window, window);
    if (chain.empty()) {
        return;
    }
    // The window's first control follows the window itself, so a fresh window and Tab from
    // outside start there. Qt splices only after a widget that takes focus, so the window takes
    // it for that moment (unless it hands its focus to a proxy, which would take the policy too).
    if (!window->focusProxy()) {
        const Qt::FocusPolicy policy = window->focusPolicy();
        window->setFocusPolicy(Qt::TabFocus);
        QWidget::setTabOrder(window, chain.front());
        window->setFocusPolicy(policy);
    }
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

void keepTabOrderByLayout(QWidget* window) {
    if (!window->findChild<QObject*>(QStringLiteral("tabOrderKeeper"),
                                     Qt::FindDirectChildrenOnly)) {
        new TabOrderKeeper(window);
    }
}

}  // namespace rq810

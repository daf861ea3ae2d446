#include "text/ui/mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "text/ui/tab_order.h"

namespace rq810 {

namespace {

constexpr QChar Marker = u'&';
constexpr const char* PlainCaptionProperty = "rq810PlainCaption";
constexpr const char* PageKeysProperty = "rq810PageKeys";
// Letters tried after those of the caption and the control's name, in this order.
constexpr QStringView Fallback = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

bool isCjk(QChar c) {
    return c.unicode() >= 0x2E80;
}

// The caption without its mnemonic marker ("&&" stays a literal '&'); a Chinese caption also
// loses its "(&X)".
QString plainCaption(const QString& caption) {
    const QChar letter = mnemonicLetter(caption);
    QString plain = caption;
    if (!letter.isNull()) {
        for (const QString& tail : {QStringLiteral("(&%1)"), QStringLiteral("（&%1）")}) {
            const QString suffix = tail.arg(letter);
            if (plain.endsWith(suffix, Qt::CaseInsensitive)) {
                return plain.chopped(suffix.size());
            }
        }
    }
    for (qsizetype i = 0; i + 1 < plain.size(); ++i) {
        if (plain[i] == Marker) {
            if (plain[i + 1] != Marker) {
                plain.remove(i, 1);
                break;
            }
            ++i;
        }
    }
    return plain;
}

// The page of a tab widget a widget stands on, nearest first.
std::vector<const QWidget*> pagesAbove(const QWidget* widget, const QWidget* window) {
    std::vector<const QWidget*> pages;
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        // A tab widget keeps its pages in a stacked widget of its own.
        if (parent && parent->parentWidget() &&
            qobject_cast<const QTabWidget*>(parent->parentWidget()) &&
            !qobject_cast<const QTabWidget*>(w)) {
            pages.push_back(w);
        }
    }
    return pages;
}

// Two controls are seen at once unless they stand on different pages of one tab widget.
bool seenTogether(const std::vector<const QWidget*>& a, const std::vector<const QWidget*>& b) {
    for (const QWidget* pa : a) {
        for (const QWidget* pb : b) {
            if (pa != pb && pa->parentWidget() == pb->parentWidget()) {
                return false;
            }
        }
    }
    return true;
}

QLayout* layoutHolding(QLayout* layout, const QWidget* widget) {
    if (!layout) {
        return nullptr;
    }
    if (layout->indexOf(widget) >= 0) {
        return layout;
    }
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* found = layoutHolding(layout->itemAt(i)->layout(), widget)) {
            return found;
        }
    }
    return nullptr;
}

bool takesFocus(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<const QLabel*>(w) &&
           !qobject_cast<const QAbstractButton*>(w);
}

// The widget an item holds, or the first one that takes the focus inside it.
QWidget* focusTarget(QLayoutItem* item) {
    if (!item) {
        return nullptr;
    }
    if (QWidget* w = item->widget()) {
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
            return nullptr;
        }
        if (takesFocus(w)) {
            return w;
        }
        for (QWidget* child : w->findChildren<QWidget*>()) {
            if (takesFocus(child)) {
                return child;
            }
        }
        return nullptr;
    }
    if (QLayout* inner = item->layout()) {
        for (int i = 0; i < inner->count(); ++i) {
            if (QWidget* target = focusTarget(inner->itemAt(i))) {
                return target;
            }
        }
    }
    return nullptr;
}

// A label, a button, or the title of a tab widget's page (tab >= 0).
struct Control {
    QWidget* widget;
    QString plain;
    std::vector<const QWidget*> pages;
    QChar letter;
    int tab = -1;
};

QString captionOf(const Control& c) {
    if (c.tab >= 0) {
        return static_cast<const QTabWidget*>(c.widget)->tabText(c.tab);
    }
    if (auto* label = qobject_cast<const QLabel*>(c.widget)) {
        return label->text();
    }
    return static_cast<const QAbstractButton*>(c.widget)->text();
}

void setCaption(const Control& c, const QString& caption) {
    if (c.tab >= 0) {
        static_cast<QTabWidget*>(c.widget)->setTabText(c.tab, caption);
    } else if (auto* label = qobject_cast<QLabel*>(c.widget)) {
        label->setText(caption);
    } else {
        static_cast<QAbstractButton*>(c.widget)->setText(caption);
    }
}

// The name a control's letters may come from: a page's for a tab title.
QString nameOf(const Control& c) {
    if (c.tab >= 0) {
        const QWidget* page = static_cast<const QTabWidget*>(c.widget)->widget(c.tab);
        return page ? page->objectName() : QString();
    }
    return c.widget->objectName();
}

// Qt finds an option button's partners among all the buttons below its parent, nested frames
// included, so with another frame's option selected a press of the selected one (its letter or
// the mouse) clears it, and a press of its partner clears the other frame's. Where a parent holds
// options of its own and deeper ones, its own get a group that knows exactly them.
void groupNestedOptions(QWidget* window) {
    std::vector<QWidget*> parents;
    for (QRadioButton* option : window->findChildren<QRadioButton*>()) {
        QWidget* parent = option->parentWidget();
        if (option->autoExclusive() && !option->group() && parent &&
            std::find(parents.begin(), parents.end(), parent) == parents.end()) {
            parents.push_back(parent);
        }
    }
    for (QWidget* parent : parents) {
        QList<QRadioButton*> own;
        for (QRadioButton* option :
             parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
            if (option->autoExclusive() && !option->group()) {
                own << option;
            }
        }
        const auto all = parent->findChildren<QRadioButton*>();
        const bool nested = std::any_of(all.begin(), all.end(), [&](QRadioButton* option) {
            return option->autoExclusive() && option->parentWidget() != parent;
        });
        if (!nested || own.size() < 2) {
            continue;
        }
        auto* group = new QButtonGroup(parent);
        for (QRadioButton* option : own) {
            group->addButton(option);
        }
    }
}

// The tab widget whose pages Ctrl+PgDn turns: the innermost one holding the focus, else the
// window's first.
QTabWidget* tabsToTurn(QWidget* window) {
    for (QWidget* w = QApplication::focusWidget(); w && w != window; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            return tabs;
        }
    }
    return window->findChild<QTabWidget*>();
}

void turnPage(QTabWidget* tabs, int step) {
    const int count = tabs->count();
    for (int k = 1; k < count; ++k) {
        const int page = (tabs->currentIndex() + step * k + count) % count;
        if (tabs->isTabEnabled(page) && tabs->isTabVisible(page)) {
            tabs->setCurrentIndex(page);
            return;
        }
    }
}

// Ctrl+PgDn and Ctrl+PgUp turn the pages whatever control holds the focus: a list would take
// PgDn for itself. One pair for the window, so nested tab widgets do not make the keys
// ambiguous. Ctrl+Tab stays the inner area's.
void addPageKeys(QWidget* window) {
    if (!window->findChild<QTabWidget*>() || window->property(PageKeysProperty).toBool()) {
        return;
    }
    window->setProperty(PageKeysProperty, true);
    for (const auto& [key, step] :
         {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), window);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, [window, step = step] {
            if (QTabWidget* tabs = tabsToTurn(window)) {
                turnPage(tabs, step);
            }
        });
    }
}

// The letters a control would like, best first: the initials of the caption's words, its other
// letters, then those of its name after the type prefix ("chkPriScan": P, S, R, I, ...).
QString wishedLetters(const Control& c, qsizetype& ownCount) {
    QString wished;
    const auto add = [&](QChar ch) {
        const QChar up = ch.toUpper();
        if (((up >= u'A' && up <= u'Z') || (up >= u'0' && up <= u'9')) && !wished.contains(up)) {
            wished += up;
        }
    };
    const QChar kept = mnemonicLetter(captionOf(c));
    if (!kept.isNull()) {
        add(kept);
    }
    const auto wordsThenRest = [&](const QString& text, bool camel) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool start = i == 0 || !text[i - 1].isLetterOrNumber() ||
                               (camel && text[i].isUpper() && text[i - 1].isLower());
            if (start) {
                add(text[i]);
            }
        }
        for (QChar ch : text) {
            add(ch);
        }
    };
    wordsThenRest(c.plain, false);
    ownCount = wished.size();
    QString name = nameOf(c);
    qsizetype prefix = 0;
    while (prefix < name.size() && name[prefix].isLower()) {
        ++prefix;
    }
    wordsThenRest(name.mid(prefix), true);
    for (QChar ch : Fallback) {
        add(ch);
    }
    return wished;
}

bool hasText(const QString& plain) {
    return std::any_of(plain.begin(), plain.end(),
                       [](QChar c) { return c.isLetter() || isCjk(c); });
}

}  // namespace

void keepPlainCaption(QAbstractButton* button) {
    button->setProperty(PlainCaptionProperty, true);
    button->setText(plainCaption(button->text()));
}

bool keepsPlainCaption(const QWidget* control) {
    return control->property(PlainCaptionProperty).toBool();
}

QString withoutMnemonic(const QString& caption) {
    return plainCaption(caption);
}

QChar mnemonicLetter(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == Marker) {
            if (caption[i + 1] != Marker) {
                return caption[i + 1].toUpper();
            }
            ++i;
        }
    }
    return {};
}

QString withMnemonic(const QString& caption, QChar letter) {
    const QString plain = plainCaption(caption);
    bool chinese = false;
    for (QChar c : plain) {
        chinese = chinese || isCjk(c);
    }
    if (!chinese) {
        for (qsizetype i = 0; i < plain.size(); ++i) {
            if (plain[i].toUpper() == letter) {
                return plain.left(i) + Marker + plain.mid(i);
            }
            if (plain[i] == Marker) {
                ++i;
            }
        }
    }
    return plain + QStringLiteral("(&%1)").arg(letter);
}

QWidget* namedControl(const QLabel* label) {
    QWidget* parent = label->parentWidget();
    QLayout* layout = parent ? layoutHolding(parent->layout(), label) : nullptr;
    if (!layout) {
        return nullptr;
    }
    const int index = layout->indexOf(label);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0;
        int column = 0;
        int rows = 0;
        int columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        // Where labels and controls are stacked in one cell (one shown at a time), the n-th
        // label of the cell names the n-th control of the cell beside it.
        const auto stacked = [grid](int r, int c) {
            std::vector<int> items;
            for (int i = 0; i < grid->count(); ++i) {
                int itemRow = 0;
                int itemColumn = 0;
                int itemRows = 0;
                int itemColumns = 0;
                grid->getItemPosition(i, &itemRow, &itemColumn, &itemRows, &itemColumns);
                if (itemRow == r && itemColumn == c) {
                    items.push_back(i);
                }
            }
            return items;
        };
        const std::vector<int> here = stacked(row, column);
        const std::vector<int> beside = stacked(row, column + columns);
        const auto rank = std::find(here.begin(), here.end(), index) - here.begin();
        if (rank < static_cast<qsizetype>(beside.size())) {
            return focusTarget(grid->itemAt(beside[static_cast<std::size_t>(rank)]));
        }
        return focusTarget(grid->itemAtPosition(row, column + columns));
    }
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        int row = 0;
        QFormLayout::ItemRole role{};
        form->getItemPosition(index, &row, &role);
        return role == QFormLayout::LabelRole
                   ? focusTarget(form->itemAt(row, QFormLayout::FieldRole))
                   : nullptr;
    }
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        if (box->direction() == QBoxLayout::LeftToRight ||
            box->direction() == QBoxLayout::TopToBottom) {
            return index + 1 < box->count() ? focusTarget(box->itemAt(index + 1)) : nullptr;
        }
    }
    return nullptr;
}

void assignMnemonics(QWidget* window) {
    // The letters and the Tab order are the keyboard's two ways through a window: set together.
    keepTabOrderByLayout(window);
    groupNestedOptions(window);
    addPageKeys(window);
    std::vector<Control> controls;
    // A dialog the window owns is a window of its own.
    const auto inWindow = [window](const QWidget* w) { return w->window() == window->window(); };
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!inWindow(label)) {
            continue;
        }
        const QString plain = plainCaption(label->text());
        if (label->textFormat() == Qt::RichText || !hasText(plain)) {
            continue;
        }
        if (!label->buddy()) {
            if (QWidget* named = namedControl(label)) {
                label->setBuddy(named);
            }
        }
        if (label->buddy()) {
            controls.push_back({label, plain, pagesAbove(label, window), {}});
        }
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QString plain = plainCaption(button->text());
        if (!inWindow(button) || qobject_cast<QToolButton*>(button) || !hasText(plain) ||
            keepsPlainCaption(button)) {
            continue;
        }
        controls.push_back({button, plain, pagesAbove(button, window), {}});
    }
    // A page's title is seen with every page of its tab widget.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!inWindow(tabs)) {
            continue;
        }
        for (int tab = 0; tab < tabs->count(); ++tab) {
            const QString plain = plainCaption(tabs->tabText(tab));
            if (hasText(plain)) {
                controls.push_back({tabs, plain, pagesAbove(tabs, window), {}, tab});
            }
        }
    }
    // Captions that bring their own mnemonic keep it where they can; then the controls outside
    // the tabs, whose letters hold on every page; then buttons, which stand in rows where an
    // appended letter would widen the window most.
    const auto rank = [](const Control& c) {
        return std::tuple{mnemonicLetter(captionOf(c)).isNull(), c.pages.size(),
                          qobject_cast<const QLabel*>(c.widget) != nullptr};
    };
    std::stable_sort(controls.begin(), controls.end(),
                     [&](const Control& a, const Control& b) { return rank(a) < rank(b); });
    // A dialog is a window of its own: the main menu's keys do not reach past it.
    const QString reserved =
        qobject_cast<QDialog*>(window) ? QString() : QString::fromLatin1(MainMenuLetters);
    const auto taken = [&](const Control& c, QChar letter) {
        if (reserved.contains(letter)) {
            return true;
        }
        for (const Control& other : controls) {
            if (&other != &c && other.letter == letter && seenTogether(other.pages, c.pages)) {
                return true;
            }
        }
        return false;
    };
    // First every control takes a letter of its own caption where one is free; only then do the
    // others take one of their name or any, which is appended and widens the caption.
    for (bool ownOnly : {true, false}) {
        for (Control& c : controls) {
            if (!c.letter.isNull()) {
                continue;
            }
            qsizetype own = 0;
            const QString wished = wishedLetters(c, own);
            for (qsizetype k = 0; k < (ownOnly ? own : wished.size()); ++k) {
                if (!taken(c, wished[k])) {
                    c.letter = wished[k];
                    break;
                }
            }
        }
    }
    for (const Control& c : controls) {
        // With every letter taken the caption stays plain rather than clash.
        setCaption(c, c.letter.isNull() ? c.plain : withMnemonic(c.plain, c.letter));
    }
}

}  // namespace rq810

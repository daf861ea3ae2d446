/*
 * Checks that Tab moves through each window's controls in reading order. tabWalk follows the focus
 * chain from a window and keeps the controls that stop Tab; expectReadingOrder then checks that
 * every such control is reached, that no group box, framed panel or tab page is entered again once
 * left, and that within one block Tab goes up only to start a column to the right.
 * expectOnEveryPage repeats that check on each page of each tab widget, first bringing forward any
 * outer tab pages that hold it. The first test runs over the registered windows and the other
 * dialogs; the last two build small layouts and compare the button captions in Tab order after
 * keepTabOrderByLayout.
 */
#include "text/ui/tab_order.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "about/ui/frmAboutSoft.h"
#include "app/ui/mdifrmMain.h"
#include "app/ui/window_set.h"
#include "channels/ui/frmChList.h"
#include "comm/ports.h"
#include "comm/ui/frmCommun.h"
#include "comm/ui/frmToolCom.h"
#include "compare/ui/frmCompare.h"
#include "diag/ui/frmMemDat.h"
#include "diag/ui/frmPartFill.h"
#include "main_window_fixture.h"
#include "print/ui/frmPrint.h"
#include "workspace/edit_history.h"

namespace rq810 {
namespace {

// Neighbours in a layout may overlap by a frame line.
constexpr int Tolerance = 2;

// A control stops Tab only if its policy includes Tab focus, it is shown and enabled, and it
// passes its focus to no proxy.
bool stopsTab(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
           !w->focusProxy();
}

// The controls Tab reaches in window, in the order it reaches them.
std::vector<QWidget*> tabWalk(QWidget* window) {
    std::vector<QWidget*> walk;
    // The focus chain is circular, so the walk ends on coming back to window; a null next ends it
    // as well.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        // The chain runs through widgets outside window, so only descendants that share window's
        // top-level window are kept; a child shown as a window of its own is left to its own
        // check.
        if (window->isAncestorOf(w) && w->window() == window->window() && stopsTab(w)) {
            walk.push_back(w);
        }
    }
    return walk;
}

// The captions of window's buttons in the order Tab reaches them, once its order follows the
// layout.
std::string buttonsInTabOrder(QWidget& window) {
    keepTabOrderByLayout(&window);
    // stopsTab requires isVisible, so the window must be shown and its events handled before the
    // walk, or the walk would be empty.
    window.show();
    QApplication::processEvents();
    QStringList order;
    for (QWidget* w : tabWalk(&window)) {
        // The cast holds because the tests that call this put nothing but QPushButtons in window.
        order.push_back(static_cast<QPushButton*>(w)->text());
    }
    return order.join(' ').toStdString();
}

// The blocks a control is read in, nearest first: group boxes, framed panels, tab pages.
std::vector<const QWidget*> blocksOf(const QWidget* w, const QWidget* window) {
    std::vector<const QWidget*> blocks;
    for (const QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget()) {
        const auto* frame = qobject_cast<const QFrame*>(up);
        // QLabel and QAbstractScrollArea derive from QFrame, so they are excluded by name; any
        // other frame counts as a block only when it draws a shape.
        const bool framed = frame && !qobject_cast<const QLabel*>(up) &&
                            !qobject_cast<const QAbstractScrollArea*>(up) &&
                            frame->frameShape() != QFrame::NoFrame;
        // A direct child of a QStackedWidget counts as a page, which is how tab pages are caught.
        if (qobject_cast<const QGroupBox*>(up) || framed ||
            qobject_cast<const QStackedWidget*>(up->parentWidget())) {
            blocks.push_back(up);
        }
    }
    return blocks;
}

QRect placeOf(const QWidget* w, const QWidget* window) {
    // In window coordinates, so controls under different parents can be compared by place.
    return {w->mapTo(window, QPoint(0, 0)), w->size()};
}

// Tab reaches every control shown, finishes each block before the next, and within a block
// never goes back up but to start a column to the right.
void expectReadingOrder(QWidget* window, const std::string& where) {
    SCOPED_TRACE(where);
    const std::vector<QWidget*> walk = tabWalk(window);
    EXPECT_FALSE(walk.empty());
    // Every control that stops Tab within this window has to appear in the walk.
    std::set<const QWidget*> reached(walk.begin(), walk.end());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() == window->window() && stopsTab(w)) {
            EXPECT_TRUE(reached.count(w)) << w->objectName().toStdString() << " not reached";
        }
    }
    // Blocks that Tab has already left; landing in one of them again is a failure.
    std::set<const QWidget*> finished;
    for (size_t i = 0; i < walk.size(); ++i) {
        const std::vector<const QWidget*> blocks = blocksOf(walk[i], window);
        for (const QWidget* block : blocks) {
            EXPECT_FALSE(finished.count(block))
                << walk[i]->objectName().toStdString() << " returns to "
                << block->objectName().toStdString();
        }
        // The first control has no predecessor to compare against.
        if (i == 0) {
            continue;
        }
        const std::vector<const QWidget*> before = blocksOf(walk[i - 1], window);
        for (const QWidget* block : before) {
            // Blocks of the previous control that the current one is not in are now left. For
            // example, moving from box A to box B on the same tab page P finishes A but not P.
            if (std::find(blocks.begin(), blocks.end(), block) == blocks.end()) {
                finished.insert(block);
            }
        }
        // Places are compared only when both controls sit in exactly the same chain of blocks.
        if (before == blocks) {
            const QRect a = placeOf(walk[i - 1], window);
            const QRect b = placeOf(walk[i], window);
            // With Tolerance 2, a previous control whose top is at 100 and a next one whose bottom
            // is at 101 counts as going back up (101 < 102); a bottom at 102 does not.
            const bool backUp = b.bottom() < a.top() + Tolerance;
            // The next control starts a new column when its left edge lies beyond the previous
            // control's right edge, less the tolerance.
            const bool newColumn = b.left() > a.right() - Tolerance;
            EXPECT_TRUE(!backUp || newColumn) << walk[i - 1]->objectName().toStdString() << " -> "
                                              << walk[i]->objectName().toStdString();
        }
    }
}

// Checks the window on each page of each of its tabs.
void expectOnEveryPage(QWidget* window) {
    window->show();
    QApplication::processEvents();
    const std::string name = window->objectName().toStdString();
    expectReadingOrder(window, name);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        // Tabs within a page are seen with that page.
        for (QWidget* w = tabs; w != window; w = w->parentWidget()) {
            if (auto* outer = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
                outer && outer->indexOf(w) >= 0) {
                outer->setCurrentWidget(w);
            }
        }
        for (int page = 0; page < tabs->count(); ++page) {
            // Switching the page changes which controls are visible, so the walk is taken again
            // for each page.
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            expectReadingOrder(window,
                               tabs->objectName().toStdString() + " page " + std::to_string(page));
        }
    }
}

// A port probe that can open no port and names no device, so the tool window is built with nothing
// to find.
struct NoPorts : PortProbe {
    bool canOpen(int) override { return false; }
    std::string deviceName(int) const override { return {}; }
};

TEST(TabOrder, EveryWindowFollowsItsLayout) {
    test::TestBench bench(test::settingsFor("1"));
    mdifrmMain main(bench.ws, bench.services());
    registerWindows(main, bench.ws, bench.services());
    // The main window must report a start before its windows can be opened.
    ASSERT_EQ(main.Form_Load(), StartOutcome::Started);
    main.show();
    // The nodes are opened first, and each window is then looked up by its registered name.
    for (const char* node : {"RadioInfo", "ChInfo", "SysSet", "DTMF", "2-Tone", "MSK"}) {
        main.openNode(node);
    }
    for (const char* name :
         {"frmRadioInfo", "frmChMem", "frmSysSet", "frmDtmf", "frmTwoTone", "frmMsk"}) {
        QWidget* window = main.registeredWindow(name);
        ASSERT_NE(window, nullptr) << name;
        expectOnEveryPage(window);
    }

    NoPorts probe;
    // Each factory builds one window at a time; its unique_ptr destroys it once it has been
    // checked.
    const std::vector<std::function<std::unique_ptr<QWidget>()>> others = {
        [&] { return std::make_unique<frmCommun>(bench.ws, bench.services(), main.comCommun()); },
        [&] { return std::make_unique<frmPrint>(bench.ws); },
        [&] { return std::make_unique<frmMemDat>(bench.ws); },
        [&] { return std::make_unique<frmAboutSoft>(bench.ws); },
        [&] { return std::make_unique<frmToolCom>(bench.ws, probe); },
        [&] {
            return std::make_unique<frmChList>(
                bench.ws, [](const ChImportOptions&) { return ChImportResult{}; });
        },
        [&] {
            return std::make_unique<frmCompare>(bench.ws, collectedImage(bench.ws), "other.dat");
        },
    };
    for (const auto& make : others) {
        std::unique_ptr<QWidget> window = make();
        expectOnEveryPage(window.get());
        // A part-fill window found inside is checked on its own as well.
        if (auto* partFill = window->findChild<frmPartFill*>()) {
            expectOnEveryPage(partFill);
        }
    }
}

// A block beside a tall list: the fields are read row by row, the blocks one after another.
TEST(TabOrder, ReadsRowsThenColumnsThenBlocks) {
    // Each pair of buttons is created in the opposite order to the one expected, so default
    // creation order alone cannot pass the test.
    QWidget window;
    auto* layout = new QGridLayout(&window);
    auto* right = new QPushButton("right", &window);
    auto* left = new QPushButton("left", &window);
    layout->addWidget(left, 0, 0);
    layout->addWidget(right, 0, 1);
    auto* box = new QGroupBox(&window);
    auto* inBox = new QVBoxLayout(box);
    auto* lower = new QPushButton("lower", box);
    auto* upper = new QPushButton("upper", box);
    inBox->addWidget(upper);
    inBox->addWidget(lower);
    layout->addWidget(box, 1, 0);
    auto* beside = new QPushButton("beside", &window);
    // The minimum height makes beside taller than the box, yet Tab must still finish the whole box
    // before going to it.
    beside->setMinimumHeight(120);
    layout->addWidget(beside, 1, 1);
    EXPECT_EQ(buttonsInTabOrder(window), "left right upper lower beside");
}

// A column of fields beside a grid of them is read whole, after the grid, not row by row with it.
TEST(TabOrder, ReadsANestedColumnWhole) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* grid = new QGridLayout;
    auto* column = new QVBoxLayout;
    row->addLayout(grid);
    row->addLayout(column);
    for (const char* name : {"e", "f", "g", "h"}) {
        // The column's buttons are created before the grid's, the reverse of the expected order.
        column->addWidget(new QPushButton(name, &window));
    }
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QPushButton(QString(QChar(u'a' + i)), &window), i / 2, i % 2);
    }
    // The wide row spacing stretches the grid so that the column's buttons stand beside both of
    // its rows, yet the grid must still be read whole first.
    grid->setVerticalSpacing(40);
    EXPECT_EQ(buttonsInTabOrder(window), "a b c d e f g h");
}

}  // namespace
}  // namespace rq810

/*
 * Drives the navigation tree of a started main window whose editors are five-tab TabbedEditor
 * instances plus an MSK label built on demand. Clicks, keys and double clicks on nodes must open
 * the right window maximised on the right tab, and colour its nodes red and dark red. The
 * selection must follow activations, the node under the keys must be framed, and windows must be
 * reused or rebuilt after a close. The Tree fixture registers every editor before showing the
 * window. The closed vector gathers close order from TabbedEditor and RecordingWindow, which the
 * exit tests compare.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cstdlib>

#include "app/ui/frmTreeView.h"
#include "diag/ui/frmShowErr.h"
#include "main_window_fixture.h"

namespace rq810 {
namespace {

using test::StartedMain;
using test::TabbedEditor;

// The only colours colouredNodes accepts; any other foreground fails the check.
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
const QColor DarkRed(200, 0, 0);

class Tree : public ::testing::Test {
  protected:
    Tree() {
        // Each TabbedEditor is registered as a ready widget and remembered by name, and all record
        // their accepted closes into closed.
        for (const char* name :
             {"frmRadioInfo", "frmChMem", "frmSysSet", "frmDtmf", "frmTwoTone"}) {
            auto* editor = new TabbedEditor(m.bench.ws, name, &closed);
            editors[name] = editor;
            m.window.registerEditor(name, editor);
        }
        // frmMsk is registered through a factory, and mskBuilt counts how often the factory runs.
        m.window.registerEditor(
            "frmMsk",
            [this] {
                ++mskBuilt;
                return new QLabel("MSK");
            },
            true);
        m.window.show();
    }
    QTreeWidget* tree() { return m.window.findChild<QTreeWidget*>("treevMain"); }
    QTreeWidgetItem* node(const char* key) { return m.window.treeWindow()->node(key); }
    // Scrolling first keeps the item inside the viewport, so the click at its rect's centre lands
    // on it.
    void click(const char* key) {
        QTreeWidgetItem* item = node(key);
        tree()->scrollToItem(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          tree()->visualItemRect(item).center());
    }
    // The nodes not black, as "key" for red and "key*" for dark red.
    QStringList colouredNodes() {
        QStringList coloured;
        for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
            const QColor colour = (*it)->foreground(0).color();
            // Each item's key is stored under Qt::UserRole.
            const QString key = (*it)->data(0, Qt::UserRole).toString();
            EXPECT_TRUE(colour == Black || colour == Red || colour == DarkRed) << key.toStdString();
            if (colour == Red) {
                coloured << key;
            } else if (colour == DarkRed) {
                coloured << key + "*";
            }
        }
        return coloured;
    }
    // Sub-windows that are visible and not minimised, by their editor's object name.
    QStringList visibleEditors() {
        QStringList names;
        for (QMdiSubWindow* sub : m.window.mdiArea()->subWindowList()) {
            if (sub->isVisible() && !sub->isMinimized()) {
                names << sub->widget()->objectName();
            }
        }
        return names;
    }

    StartedMain m;
    std::map<std::string, TabbedEditor*> editors;
    std::vector<QString> closed;
    int mskBuilt = 0;
};

// Pre-order walk of all 18 keys; every node with children must be expanded. The Radio root has an
// empty caption, and MSK hangs straight from it.
TEST_F(Tree, HoldsEighteenExpandedNodesWithTheirCaptions) {
    EXPECT_EQ(
        m.window.findChild<QDockWidget*>("tdockTreeView")->widget()->findChild<frmTreeView*>(),
        m.window.treeWindow());
    QStringList keys;
    for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
        keys << (*it)->data(0, Qt::UserRole).toString();
        if ((*it)->childCount() > 0) {
            EXPECT_TRUE((*it)->isExpanded()) << keys.back().toStdString();
        }
    }
    EXPECT_EQ(keys.join(' '),
              "Radio RadioInfo ChInfo SysSet Ss_Option Ss_KeyAssign Ss_Scramble Ss_LigBack "
              "Ss_Others DTMF DTMF_Enc DTMF_Dec DTMF_Memory 2-Tone Tt_Enc Tt_Dec Tt_Others MSK");
    EXPECT_EQ(node("Radio")->text(0), "");
    EXPECT_EQ(node("Ss_LigBack")->text(0), "Lights");
    EXPECT_EQ(node("Ss_LigBack")->parent(), node("SysSet"));
    EXPECT_EQ(node("DTMF_Memory")->text(0), "Autodial Memory");
    EXPECT_EQ(node("MSK")->parent(), node("Radio"));
}

// Each caption's right edge, its item's left plus the text advance, must fit inside the viewport.
TEST_F(Tree, PaneIsAtLeastItsDesignedWidthAndShowsEveryCaptionWhole) {
    QApplication::processEvents();
    EXPECT_GE(m.window.findChild<QDockWidget*>("tdockTreeView")->width(), 160);
    const int room = tree()->viewport()->width();
    for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
        const QRect rect = tree()->visualItemRect(*it);
        const int textWidth = tree()->fontMetrics().horizontalAdvance((*it)->text(0));
        EXPECT_LE(rect.left() + textWidth, room) << (*it)->text(0).toStdString();
    }
}

// Cases run in order, and each relies on the one before. A parent node such as SysSet keeps the
// tab last shown: after Ss_Scramble, clicking SysSet stays on tab 2. A parent is coloured red and
// its tab's node dark red; windows without a tab node colour only their own node.
TEST_F(Tree, NodesOpenTheirWindowMaximisedOnTheirTab) {
    struct Case {
        const char* key;
        const char* window;
        int tab;             // expected current tab afterwards
        const char* colour;  // the coloured nodes afterwards
    };
    const Case cases[] = {
        {"Ss_Scramble", "frmSysSet", 2, "SysSet Ss_Scramble*"},
        {"SysSet", "frmSysSet", 2, "SysSet Ss_Scramble*"},
        {"Ss_Others", "frmSysSet", 4, "SysSet Ss_Others*"},
        {"Ss_Option", "frmSysSet", 0, "SysSet Ss_Option*"},
        {"Ss_KeyAssign", "frmSysSet", 1, "SysSet Ss_KeyAssign*"},
        {"Ss_LigBack", "frmSysSet", 3, "SysSet Ss_LigBack*"},
        {"DTMF_Memory", "frmDtmf", 2, "DTMF DTMF_Memory*"},
        {"DTMF", "frmDtmf", 2, "DTMF DTMF_Memory*"},
        {"DTMF_Enc", "frmDtmf", 0, "DTMF DTMF_Enc*"},
        {"DTMF_Dec", "frmDtmf", 1, "DTMF DTMF_Dec*"},
        {"Tt_Dec", "frmTwoTone", 1, "2-Tone Tt_Dec*"},
        {"Tt_Others", "frmTwoTone", 2, "2-Tone Tt_Others*"},
        {"2-Tone", "frmTwoTone", 2, "2-Tone Tt_Others*"},
        {"Tt_Enc", "frmTwoTone", 0, "2-Tone Tt_Enc*"},
        {"RadioInfo", "frmRadioInfo", 0, "RadioInfo"},
        {"ChInfo", "frmChMem", 0, "ChInfo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        click(c.key);
        QMdiSubWindow* frame = m.frameOf(c.window);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(frame->isMaximized());
        EXPECT_EQ(m.window.mdiArea()->activeSubWindow(), frame);
        EXPECT_EQ(editors[c.window]->tabs->currentIndex(), c.tab);
        EXPECT_EQ(colouredNodes().join(' '), c.colour);
    }
    // None of these openings logs anything.
    EXPECT_TRUE(m.bench.ws.log.lines().empty());
}

// Return, keypad Enter and Space each open the current node on its tab.
TEST_F(Tree, KeyboardOpensTheNodeUnderTheCursor) {
    struct Case {
        const char* key;
        Qt::Key press;
        Qt::KeyboardModifiers modifiers;
        const char* window;
        int tab;
    };
    const Case cases[] = {
        {"Ss_Scramble", Qt::Key_Return, {}, "frmSysSet", 2},
        {"DTMF_Dec", Qt::Key_Enter, Qt::KeypadModifier, "frmDtmf", 1},
        {"Tt_Others", Qt::Key_Space, {}, "frmTwoTone", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        tree()->setFocus();
        tree()->setCurrentItem(node(c.key));
        QTest::keyClick(tree(), c.press, c.modifiers);
        QMdiSubWindow* frame = m.frameOf(c.window);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(m.window.mdiArea()->activeSubWindow(), frame);
        EXPECT_EQ(editors[c.window]->tabs->currentIndex(), c.tab);
    }
    // Arrow keys only move the cursor.
    tree()->setCurrentItem(node("ChInfo"));
    // Up moves the cursor off ChInfo without opening it, and only Return after Down back opens
    // frmChMem.
    QTest::keyClick(tree(), Qt::Key_Up);
    EXPECT_NE(m.window.mdiArea()->activeSubWindow(), m.frameOf("frmChMem"));
    QTest::keyClick(tree(), Qt::Key_Down);
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_EQ(m.window.mdiArea()->activeSubWindow(), m.frameOf("frmChMem"));
}

// Tab keeps to the page shown, so F6 (and Shift+F6) is the keyboard's way between the two panes.
TEST_F(Tree, F6MovesBetweenTheTreeAndThePageShown) {
    // Focus changes by key need the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m.window));
    tree()->setFocus();
    tree()->setCurrentItem(node("ChInfo"));
    QTest::keyClick(tree(), Qt::Key_Return);
    QWidget* page = editors["frmChMem"];
    tree()->setFocus();
    // With or without Shift, one F6 moves into the page shown and the next returns to the tree.
    for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, modifiers);
        EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, modifiers);
        EXPECT_EQ(QApplication::focusWidget(), tree());
    }
    // The page's own last focus comes back.
    editors["frmChMem"]->field->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), editors["frmChMem"]->field);
}

TEST_F(Tree, DoubleClickOpensAndFoldsNothing) {
    QTreeWidgetItem* item = node("SysSet");
    tree()->scrollToItem(item);
    const QPoint at = tree()->visualItemRect(item).center();
    // A double click as the system delivers it: a click, then the second press.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, at);
    m.frameOf("frmSysSet")->hide();
    QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(item->isExpanded());
    EXPECT_TRUE(m.frameOf("frmSysSet")->isVisible());
}

// The largest difference of one colour channel between two pictures of one size.
int strongestChange(const QImage& a, const QImage& b) {
    int strongest = 0;
    // Only the overlap of the two pictures is compared.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            strongest = std::max({strongest, std::abs(p.red() - q.red()),
                                  std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    }
    return strongest;
}

// The node the keys are on is framed while the tree holds them, selected or not, so after a
// window announced itself elsewhere one still sees where Enter acts. The style's own mark is a
// faint tint of the background; the frame stands out from it.
TEST_F(Tree, TheKeysNodeIsFramedWhileTheTreeHoldsThem) {
    // The frame must change some colour channel by more than 96 when the tree loses focus.
    constexpr int Visible = 96;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m.window));
    click("ChInfo");
    const auto looks = [&](const char* key) {
        // Processing events first lets the repaint finish before the grab.
        QApplication::processEvents();
        return tree()->viewport()->grab(tree()->visualItemRect(node(key))).toImage();
    };
    struct Case {
        const char* name;
        QItemSelectionModel::SelectionFlags selection;
    };
    // The frame must appear whether or not the current node is selected.
    for (const Case& c : {Case{"selected", QItemSelectionModel::ClearAndSelect},
                          Case{"not selected", QItemSelectionModel::Clear}}) {
        SCOPED_TRACE(c.name);
        tree()->setFocus();
        tree()->selectionModel()->setCurrentIndex(tree()->indexFromItem(node("DTMF_Dec")),
                                                  c.selection);
        const QImage focused = looks("DTMF_Dec");
        editors["frmChMem"]->field->setFocus();
        ASSERT_FALSE(tree()->hasFocus());
        EXPECT_GT(strongestChange(looks("DTMF_Dec"), focused), Visible);
        // Only the current node carries it.
        tree()->setFocus();
        const QImage other = looks("DTMF_Enc");
        editors["frmChMem"]->field->setFocus();
        EXPECT_EQ(looks("DTMF_Enc"), other);
    }
}

// An editor's announcement moves both the current item and the selection to that node, even after
// another node was clicked.
TEST_F(Tree, SelectionFollowsTheMark) {
    click("ChInfo");
    emit editors["frmDtmf"]->treeNodeActivated("DTMF_Memory");
    EXPECT_EQ(tree()->currentItem(), node("DTMF_Memory"));
    emit editors["frmRadioInfo"]->treeNodeActivated("RadioInfo");
    EXPECT_EQ(tree()->currentItem(), node("RadioInfo"));
    EXPECT_EQ(tree()->selectedItems(), QList<QTreeWidgetItem*>{node("RadioInfo")});
}

// The factory runs on the first click only; once the frame is closed and deleted the registration
// is gone, and the next click builds it again.
TEST_F(Tree, MskIsBuiltOnUseAndAgainAfterItsClose) {
    click("MSK");
    ASSERT_EQ(mskBuilt, 1);
    QMdiSubWindow* frame = m.frameOf("frmMsk");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    click("MSK");
    EXPECT_EQ(mskBuilt, 1);

    frame->close();
    // Runs the pending deleteLater, so the closed window is really gone before registeredWindow is
    // asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m.window.registeredWindow("frmMsk"), nullptr);
    click("MSK");
    EXPECT_EQ(mskBuilt, 2);
    EXPECT_TRUE(m.frameOf("frmMsk")->isVisible());
}

// A root click colours only Radio dark red, leaves the visible windows as they were and keeps DTMF
// on tab 1.
TEST_F(Tree, RootClickOnlyRecolours) {
    click("DTMF_Dec");
    const QStringList before = visibleEditors();
    click("Radio");
    EXPECT_EQ(colouredNodes(), QStringList{"Radio*"});
    EXPECT_EQ(visibleEditors(), before);
    EXPECT_EQ(editors["frmDtmf"]->tabs->currentIndex(), 1);
}

// A second, bare main window with nothing registered: its nodes open nothing and log nothing.
TEST_F(Tree, NodesOfWindowsNotRegisteredDoNothing) {
    StartedMain bare;
    bare.window.show();
    const int windows = bare.window.mdiArea()->subWindowList().size();
    bare.window.openNode("Ss_Scramble");
    bare.window.openNode("MSK");
    EXPECT_EQ(bare.window.mdiArea()->subWindowList().size(), windows);
    EXPECT_TRUE(bare.bench.ws.log.lines().empty());
}

TEST_F(Tree, EditorActivationColoursItsNode) {
    click("ChInfo");
    // A two-tone tab announcement colours its parent red and Tt_Dec dark red, replacing ChInfo's
    // colour.
    emit editors["frmTwoTone"]->treeNodeActivated("Tt_Dec");
    EXPECT_EQ(colouredNodes(), (QStringList{"2-Tone", "Tt_Dec*"}));
    emit editors["frmRadioInfo"]->treeNodeActivated("RadioInfo");
    EXPECT_EQ(colouredNodes(), QStringList{"RadioInfo"});
}

// Closing a TabbedEditor's frame returns false but hides it. SysSet then brings back the same
// frame with its text and its last tab, 3 from Ss_LigBack.
TEST_F(Tree, ClosedEditorReopensAsItWas) {
    click("Ss_LigBack");
    editors["frmSysSet"]->field->setText("kept");
    QMdiSubWindow* frame = m.frameOf("frmSysSet");
    EXPECT_FALSE(frame->close());
    EXPECT_FALSE(frame->isVisible());

    click("SysSet");
    EXPECT_EQ(m.frameOf("frmSysSet"), frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(editors["frmSysSet"]->field->text(), "kept");
    EXPECT_EQ(editors["frmSysSet"]->tabs->currentIndex(), 3);
}

TEST_F(Tree, NoToTheExitQuestionLeavesEverythingOpen) {
    click("ChInfo");
    click("DTMF");
    const QStringList open = visibleEditors();
    // After No, close returns false, exactly one Yes/No question is shown, and nothing is closed
    // or marked as closing.
    m.bench.messages.answers = {MsgAnswer::No};
    EXPECT_FALSE(m.window.close());
    ASSERT_EQ(m.bench.messages.shown.size(), 1u);
    const auto& box = m.bench.messages.shown[0];
    EXPECT_EQ(box.title, "Notice");
    EXPECT_EQ(box.text, "Are you sure want to exit?");
    EXPECT_EQ(box.icon, MsgIcon::Question);
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    EXPECT_TRUE(m.window.isVisible());
    EXPECT_TRUE(m.window.treeWindow()->isVisible());
    EXPECT_EQ(visibleEditors(), open);
    EXPECT_FALSE(m.bench.ws.AppClosing);
    EXPECT_TRUE(closed.empty());
}

TEST_F(Tree, YesClosesEveryWindowInItsOrder) {
    // Four windows outside the inner area are registered and shown; their closes land in closed
    // too.
    std::vector<std::unique_ptr<test::RecordingWindow>> outside;
    for (const char* name : {"frmMemDat", "frmPartFill", "frmToolCom", "frmCommun"}) {
        outside.push_back(std::make_unique<test::RecordingWindow>(name, &closed));
        m.window.registerWindow(name, outside.back().get());
        outside.back()->show();
    }
    for (const char* key : {"DTMF", "2-Tone", "ChInfo", "RadioInfo", "SysSet"}) {
        click(key);
    }
    m.bench.messages.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(m.window.close());
    EXPECT_TRUE(m.bench.ws.AppClosing);
    // Nine closes in all: the first seven in a fixed order, the last two in any.
    ASSERT_EQ(closed.size(), 9u)
        << QStringList(closed.begin(), closed.end()).join(" ").toStdString();
    // First SysSet, RadioInfo and ChInfo, then the outside windows in reverse of their
    // registration.
    EXPECT_EQ(std::vector<QString>(closed.begin(), closed.begin() + 7),
              (std::vector<QString>{"frmSysSet", "frmRadioInfo", "frmChMem", "frmCommun",
                                    "frmToolCom", "frmPartFill", "frmMemDat"}));
    // The rest go with the main window.
    EXPECT_EQ(std::set<QString>(closed.begin() + 7, closed.end()),
              (std::set<QString>{"frmDtmf", "frmTwoTone"}));
    EXPECT_FALSE(m.window.treeWindow()->isVisible());
    EXPECT_FALSE(m.window.isVisible());
}

TEST_F(Tree, FirstStartQuitsWithoutAsking) {
    // With quitWithoutAsking set, close succeeds without any box and still marks the application
    // as closing.
    m.bench.ws.quitWithoutAsking = true;
    EXPECT_TRUE(m.window.close());
    EXPECT_TRUE(m.bench.messages.shown.empty());
    EXPECT_TRUE(m.bench.ws.AppClosing);
}

}  // namespace
}  // namespace rq810

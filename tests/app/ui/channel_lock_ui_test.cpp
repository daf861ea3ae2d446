/*
 * Drives the channel lock through the main window. The lock item toggles the lock, the status
 * panel text and the stored ChannelLock setting. A 30-second timer, once it fires while locked,
 * starts a 5-second blink timer that alternates the panel text. Timers are fired by invoking their
 * timeout signal directly, so no test waits for real time. The LockRefusals fixture registers
 * every window and opens the channel grid. Under the lock, a grid double click, the toolbar Undo,
 * a paste and a channel list import are refused: data and history stay as they were and the panel
 * says Interface Locked. Copying still works.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/ui/window_set.h"
#include "base/builtin_settings.h"
#include "channels/ui/frmChMem.h"
#include "main_window_fixture.h"
#include "workspace/edit_history.h"

namespace rq810 {
namespace {

using test::StartedMain;

class MainLock : public ::testing::Test {
  protected:
    // Language code 3 and a settings file already holding ShowLock; the first test shows the
    // window still starts unlocked.
    MainLock() : m("3", "ChannelLock=ShowLock\n") {
        // The timers are looked up by object name; findChild gives null if a name is absent.
        tick = m.window.findChild<QTimer*>("tmrChLock");
        blink = m.window.findChild<QTimer*>("tmrChLockBlink");
    }
    // Runs a timer's handler the way its expiry would, without waiting for it.
    static void fire(QTimer* timer) { QMetaObject::invokeMethod(timer, "timeout"); }

    StartedMain m;
    QTimer* tick;
    QTimer* blink;
};

TEST_F(MainLock, StartsUnlockedWhateverTheSettingsFileHolds) {
    EXPECT_FALSE(m.item("mnuChLock")->isChecked());
    EXPECT_FALSE(m.bench.ws.channelsLocked());
    EXPECT_EQ(m.panel("statusNotice"), "Ready");
    // The 30-second timer runs from start-up even while unlocked; only the blink timer waits.
    EXPECT_TRUE(tick->isActive());
    EXPECT_EQ(tick->interval(), 30000);
    EXPECT_FALSE(blink->isActive());
    EXPECT_EQ(blink->interval(), 5000);
}

TEST_F(MainLock, OnThenOffWithinThirtySecondsNeverBlinks) {
    // Records every channelInterfaceLocked emission, so both the lock and the unlock can be
    // checked by their boolean argument.
    QSignalSpy locked(&m.window, &mdifrmMain::channelInterfaceLocked);
    m.item("mnuChLock")->trigger();
    EXPECT_EQ(m.panel("statusNotice"), "Interface Locked");
    EXPECT_TRUE(m.item("mnuChLock")->isChecked());
    // The stored setting turns to ShowLock on locking and to ShowNo on unlocking.
    EXPECT_EQ(m.bench.ws.setting("ChannelLock", "-", 20), "ShowLock");
    m.item("mnuChLock")->trigger();
    EXPECT_EQ(m.panel("statusNotice"), "Ready");
    EXPECT_FALSE(m.item("mnuChLock")->isChecked());
    EXPECT_EQ(m.bench.ws.setting("ChannelLock", "-", 20), "ShowNo");
    // The 30-second expiry after an unlock must not start the blink.
    fire(tick);
    EXPECT_FALSE(blink->isActive());
    EXPECT_EQ(m.panel("statusNotice"), "Ready");
    ASSERT_EQ(locked.size(), 2);
    EXPECT_TRUE(locked[0][0].toBool());
    EXPECT_FALSE(locked[1][0].toBool());
}

TEST_F(MainLock, LockedPanelAlternatesOnceTheThirtySecondTimerFired) {
    m.item("mnuChLock")->trigger();
    EXPECT_EQ(m.panel("statusNotice"), "Interface Locked");
    EXPECT_FALSE(blink->isActive());
    // This expiry alone starts the blink timer; the four blink expiries that follow give the panel
    // texts collected below, in turn.
    fire(tick);
    EXPECT_TRUE(blink->isActive());
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        fire(blink);
        shown << m.panel("statusNotice");
    }
    EXPECT_EQ(shown, QStringList({"Interface Locked", "Ready", "Interface Locked", "Ready"}));

    // Unlocking stops the blink and leaves the panel at Ready, whichever phase it was in.
    m.item("mnuChLock")->trigger();
    EXPECT_FALSE(blink->isActive());
    EXPECT_EQ(m.panel("statusNotice"), "Ready");
}

TEST_F(MainLock, HiddenPopUpItemRunsTheSameCommand) {
    // The pop-up item runs the same command: it checks the menu item and sets ChLockState to
    // ShowLock.
    m.item("mnuPopChLock")->trigger();
    EXPECT_TRUE(m.item("mnuChLock")->isChecked());
    EXPECT_EQ(m.bench.ws.ChLockState, "ShowLock");
}

// The tool with every window registered, the channel window open on a new image.
class LockRefusals : public ::testing::Test {
  protected:
    // Built from the settings template, with FirRun 0 and Language 3 written before Form_Load.
    // Every window is then registered, the window shown and the ChInfo node opened, so the channel
    // grid exists.
    LockRefusals()
        : bench(std::string(builtinSettingsTemplate())), main(bench.ws, bench.services()) {
        bench.ws.writeSetting("FirRun", "0");
        bench.ws.writeSetting("Language", "3");
        registerWindows(main, bench.ws, bench.services());
        main.Form_Load();
        main.show();
        main.openNode("ChInfo");
        grid = main.registeredWindow("frmChMem")->findChild<QTableWidget*>("vsfgGridCh");
        // The system clipboard is shared, so it is cleared to keep an earlier copy from passing
        // for one made here.
        QApplication::clipboard()->clear();
    }
    QAction* item(const char* name) { return main.findChild<QAction*>(name); }
    QLabel* panel() { return main.findChild<QLabel*>("statusNotice"); }
    // Scrolls the row into view first so the centre of its column-1 cell lies in the viewport;
    // qWait(0) lets pending events run before the caller checks.
    void click(int position, bool twice = false) {
        grid->scrollToItem(grid->item(position, 1));
        const QPoint at = grid->visualItemRect(grid->item(position, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        if (twice) {
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        }
        QTest::qWait(0);
    }
    // Locked, with panel 1 in its "Ready" phase of the blinking.
    void lock() {
        item("mnuChLock")->trigger();
        ASSERT_TRUE(bench.ws.channelsLocked());
        // Setting Ready by hand means a refusal shows as the text changing back.
        panel()->setText("Ready");
    }

    test::TestBench bench;
    mdifrmMain main;
    QTableWidget* grid = nullptr;
};

TEST_F(LockRefusals, ADoubleClickOnAnEmptyRowCreatesNothing) {
    // Copy of the channel table, compared after the refused double click.
    const ChTable before = bench.ws.chMem.ChInfo;
    lock();
    // Row 2 starts empty; double-clicking it while locked must leave the open-channel box clear
    // and add no undo step.
    click(2, true);
    EXPECT_EQ(panel()->text(), "Interface Locked");
    EXPECT_FALSE(
        main.registeredWindow("frmChMem")->findChild<QCheckBox*>("chkOpenCh")->isChecked());
    EXPECT_EQ(bench.ws.chMem.ChInfo, before);
    EXPECT_FALSE(bench.ws.history().canUndo());

    // Unlocked, the same double click opens the channel. That shows the earlier refusal came from
    // the lock.
    item("mnuChLock")->trigger();
    click(2, true);
    EXPECT_FALSE(bench.ws.chMem.ChInfo[2].closed());
}

// The paste is one step of the grid: the toolbar's Undo leaves it while the lock is on and
// takes it back once the lock is off. Copying stays allowed under the lock.
TEST_F(LockRefusals, ToolbarUndoOfAGridPasteIsRefusedButKept) {
    const ChTable before = bench.ws.chMem.ChInfo;
    // Ctrl+C on the chpos::Call row and Ctrl+V on row 10 make exactly one undoable step.
    click(chpos::Call);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    click(10);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    const ChTable pasted = bench.ws.chMem.ChInfo;
    ASSERT_NE(pasted, before);
    ASSERT_EQ(bench.ws.history().undoCount(), 1u);

    lock();
    // The click goes through the toolbar's own button for the Undo action, the path a user takes.
    auto* undoButton = qobject_cast<QToolButton*>(
        main.findChild<QToolBar*>("tlbmdifrmMain")->widgetForAction(item("EditUndo")));
    ASSERT_NE(undoButton, nullptr);
    undoButton->click();
    EXPECT_EQ(panel()->text(), "Interface Locked");
    EXPECT_EQ(bench.ws.chMem.ChInfo, pasted);
    // The refused Undo leaves the paste in history, so it can still be undone later.
    EXPECT_EQ(bench.ws.history().undoCount(), 1u);

    // Reading still works: Ctrl+C copies the whole record of the channel shown.
    QApplication::clipboard()->clear();
    click(10);
    panel()->setText("Ready");
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    ASSERT_NE(QApplication::clipboard()->mimeData(), nullptr);
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->formats().isEmpty());
    // Copy is allowed and leaves the panel at Ready; the paste right after is refused.
    EXPECT_EQ(panel()->text(), "Ready");
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(panel()->text(), "Interface Locked");

    item("mnuChLock")->trigger();
    undoButton->click();
    EXPECT_EQ(bench.ws.chMem.ChInfo, before);
    // On failure the last log line is printed.
    EXPECT_TRUE(bench.ws.log.lines().empty()) << bench.ws.log.lines().back();
}

TEST_F(LockRefusals, AChannelListImportIsRefusedBeforeItsDialog) {
    lock();
    item("mnuImportChannels")->trigger();
    EXPECT_EQ(panel()->text(), "Interface Locked");
    // No file request was made, so the import is refused before its dialog opens.
    EXPECT_TRUE(bench.files.requests.empty());
}

}  // namespace
}  // namespace rq810

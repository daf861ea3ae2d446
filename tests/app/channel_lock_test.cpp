/*
 * Tests the channel lock. The menu command toggles ChLockState, the status panel text and the
 * settings key together. tick starts the blink only while the panel shows the locked text, and
 * blinkTick then alternates the panel between that text and "Ready". lockRefuses blocks changing
 * grid actions, and undo or redo steps on the locked tables, only while the lock is on. The
 * fixture loads English so the panel texts compare as English strings.
 */
#include "app/channel_lock.h"

#include <gtest/gtest.h>

#include <functional>

#include "channels/channel_table_ops.h"
#include "support/test_support.h"
#include "text/soft_face.h"
#include "workspace/edit_history.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

constexpr const char* Label = "mdifrmMain->mnuChLock_Click";

class ChannelLockTest : public ::testing::Test {
  protected:
    ChannelLockTest() {
        bench.ws.LanguageCode = lang::English;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
    }
    // The default "-" tells an unwritten key apart from any value the command stores; 20 is the
    // read buffer length.
    std::string key() { return bench.ws.setting(ChLockSettingKey, "-", 20); }

    test::TestBench bench;
    ChannelLock lock;
    // The status panel is a plain string that the lock reads and rewrites. It starts as the idle
    // text "Ready".
    std::string panel = "Ready";
};

TEST_F(ChannelLockTest, EachToggleSetsStatePanelAndSettingsKey) {
    EXPECT_EQ(lock.command(bench.ws, panel, Label), ChLockChange::Locked);
    EXPECT_TRUE(lock.checked());
    EXPECT_TRUE(bench.ws.channelsLocked());
    EXPECT_EQ(panel, "Interface Locked");
    EXPECT_EQ(key(), "ShowLock");

    EXPECT_EQ(lock.command(bench.ws, panel, Label), ChLockChange::Unlocked);
    EXPECT_FALSE(lock.checked());
    // Unlocking stores "ShowNo", not an empty state, while channelsLocked looks only for
    // "ShowLock".
    EXPECT_EQ(bench.ws.ChLockState, "ShowNo");
    EXPECT_EQ(panel, "Ready");
    EXPECT_EQ(key(), "ShowNo");
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

TEST_F(ChannelLockTest, OnThenOffBeforeTheFirstTickNeverBlinks) {
    lock.command(bench.ws, panel, Label);
    lock.command(bench.ws, panel, Label);
    // The blink starts only on tick. Locking and unlocking before the first tick leaves the phase
    // at 0 and the panel at "Ready".
    lock.tick(bench.ws, panel);
    EXPECT_FALSE(lock.blinkRunning());
    lock.blinkTick(bench.ws, panel);
    EXPECT_EQ(panel, "Ready");
    EXPECT_EQ(lock.phase(), 0);
}

TEST_F(ChannelLockTest, LockedPanelAlternatesFromTheFirstTick) {
    lock.command(bench.ws, panel, Label);
    EXPECT_FALSE(lock.blinkRunning());
    lock.tick(bench.ws, panel);
    EXPECT_TRUE(lock.blinkRunning());
    EXPECT_EQ(panel, "Interface Locked");

    std::vector<std::string> shown;
    // Four blink ticks from phase 0 show locked, ready, locked, ready.
    for (int i = 0; i < 4; ++i) {
        lock.blinkTick(bench.ws, panel);
        shown.push_back(panel);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Interface Locked", "Ready", "Interface Locked", "Ready"}));

    // Unlocking stops the blinking; the phase carries over to the next lock period.
    lock.command(bench.ws, panel, Label);
    EXPECT_FALSE(lock.blinkRunning());
    EXPECT_EQ(panel, "Ready");
    // The four ticks brought the phase back to its start. One tick after locking again gives phase
    // 1 and the locked text, as the very first tick did.
    lock.command(bench.ws, panel, Label);
    lock.tick(bench.ws, panel);
    lock.blinkTick(bench.ws, panel);
    EXPECT_EQ(lock.phase(), 1);
    EXPECT_EQ(panel, "Interface Locked");
}

TEST_F(ChannelLockTest, OtherTextInThePanelIsLeftAlone) {
    lock.command(bench.ws, panel, Label);
    // A panel showing other text, here "Reading", keeps the blink from starting.
    panel = "Reading";
    lock.tick(bench.ws, panel);
    EXPECT_FALSE(lock.blinkRunning());
    EXPECT_EQ(panel, "Reading");

    panel = "Interface Locked";
    lock.tick(bench.ws, panel);
    panel = "Reading";
    // blinkTick still advances the phase but leaves foreign text alone. An empty panel is not
    // foreign and gets "Ready".
    lock.blinkTick(bench.ws, panel);
    EXPECT_EQ(panel, "Reading");
    EXPECT_EQ(lock.phase(), 1);

    panel.clear();
    lock.blinkTick(bench.ws, panel);
    EXPECT_EQ(panel, "Ready");
}

TEST_F(ChannelLockTest, CommandWithoutItsItemOnlyRecordsNoMenu) {
    // With the menu item hidden, the command records "NoMenu" in both state and settings without
    // locking, and no blink can start.
    lock.itemShown = false;
    EXPECT_EQ(lock.command(bench.ws, panel, Label), ChLockChange::NotShown);
    EXPECT_FALSE(lock.checked());
    EXPECT_EQ(bench.ws.ChLockState, "NoMenu");
    EXPECT_EQ(key(), "NoMenu");
    EXPECT_EQ(panel, "Ready");
    lock.tick(bench.ws, panel);
    EXPECT_FALSE(lock.blinkRunning());
}

TEST_F(ChannelLockTest, TimersTickOnlyAShownCheckedItem) {
    lock.command(bench.ws, panel, Label);
    lock.tick(bench.ws, panel);
    // Hiding the item after the blink has started freezes both the phase and the panel.
    lock.itemShown = false;
    lock.blinkTick(bench.ws, panel);
    EXPECT_EQ(lock.phase(), 0);
    EXPECT_EQ(panel, "Interface Locked");
}

TEST_F(ChannelLockTest, RefusesEveryChangingActionOnlyWhileLocked) {
    const struct {
        ChGridAction action;
        bool refusedLocked;
    } cases[] = {
        {ChGridAction::Copy, false},  {ChGridAction::Open, true},
        {ChGridAction::Paste, true},  {ChGridAction::Cut, true},
        {ChGridAction::Delete, true}, {ChGridAction::Move, true},
        {ChGridAction::Insert, true}, {ChGridAction::Sort, true},
        {ChGridAction::Import, true}, {ChGridAction::EncodeEdit, true},
    };
    for (const auto& c : cases) {
        // The numeric action goes into each failure message so the case can be told apart.
        const int n = static_cast<int>(c.action);
        EXPECT_FALSE(lockRefuses(bench.ws, c.action)) << n << " at start-up";
        // Two commands per case lock and then unlock, so every case starts from the unlocked
        // state.
        lock.command(bench.ws, panel, Label);
        EXPECT_EQ(lockRefuses(bench.ws, c.action), c.refusedLocked) << n << " locked";
        lock.command(bench.ws, panel, Label);
        EXPECT_FALSE(lockRefuses(bench.ws, c.action)) << n << " unlocked";
    }
}

// A new image with nothing to undo, and the user's edits recorded as steps.
class LockedHistory : public ChannelLockTest {
  protected:
    // NewFileSol followed by restart gives a fresh image with an empty history, so every later
    // step is the test's own.
    LockedHistory() {
        NewFileSol(bench.ws);
        bench.ws.history().restart(bench.ws);
    }
    ChTable& channels() { return bench.ws.chMem.ChInfo; }
    void step(const std::function<void(Workspace&)>& edit) {
        edit(bench.ws);
        // The edit must produce a step. ASSERT stops the test when commit records nothing.
        ASSERT_TRUE(bench.ws.history().commit(bench.ws));
    }
    EditHistory& history() { return bench.ws.history(); }
};

TEST_F(LockedHistory, AGridStepIsRefusedWhileLockedAndKeptForLater) {
    const ChTable start = channels();
    step([](Workspace& ws) {
        ChRecord pasted = ws.chMem.DefChInfo;
        pasted.setRxFrequency(14512500);
        pasteChannels(ws.chMem.ChInfo, 0, 10, {{0, pasted}, {1, pasted}});
    });
    const ChTable pasted = channels();
    ASSERT_NE(pasted, start);

    lock.command(bench.ws, panel, Label);
    EXPECT_TRUE(lockRefuses(bench.ws, HistoryMove::Undo));
    // With nothing to redo, Redo is not refused.
    EXPECT_FALSE(lockRefuses(bench.ws, HistoryMove::Redo));  // nothing to redo: nothing refused
    EXPECT_EQ(history().undoCount(), 1u);
    // A refused move leaves both the step and the channel table as they were.
    EXPECT_EQ(channels(), pasted);

    lock.command(bench.ws, panel, Label);
    EXPECT_FALSE(lockRefuses(bench.ws, HistoryMove::Undo));
    ASSERT_TRUE(history().undo(bench.ws));
    EXPECT_EQ(channels(), start);

    lock.command(bench.ws, panel, Label);
    EXPECT_TRUE(lockRefuses(bench.ws, HistoryMove::Redo));
    EXPECT_EQ(history().redoCount(), 1u);
    lock.command(bench.ws, panel, Label);
    ASSERT_TRUE(history().redo(bench.ws));
    EXPECT_EQ(channels(), pasted);
}

// Only the next step counts: steps of other windows go back under the lock, a step of the
// encode table does not, and an edit still open is judged as the step it becomes.
TEST_F(LockedHistory, OnlyStepsOfTheLockedTablesAreRefused) {
    // Undo takes the steps from last to first. The system option and the two-tone decode setting
    // go back, and the encode-table step is then refused.
    step([](Workspace& ws) { ws.twoTone.TwoToneEncTbl.set(2, 0, 0x12); });
    step([](Workspace& ws) { ws.twoTone.TwoToneDecSet.autoReset = 7; });
    step([](Workspace& ws) { ws.sysset.OptSel[slot::FirstScrFre] = 3500; });
    lock.command(bench.ws, panel, Label);
    EXPECT_FALSE(lockRefuses(bench.ws, HistoryMove::Undo));
    ASSERT_TRUE(history().undo(bench.ws));
    EXPECT_FALSE(lockRefuses(bench.ws, HistoryMove::Undo));
    ASSERT_TRUE(history().undo(bench.ws));
    EXPECT_TRUE(lockRefuses(bench.ws, HistoryMove::Undo));
    EXPECT_EQ(history().undoCount(), 1u);

    // The uncommitted change to channel 3 is judged as the step it becomes. It is refused, and
    // checking it recorded it: undoCount goes from 1 to 2 while the power stays 1.
    channels()[3].setPower(1);  // not yet a step
    EXPECT_TRUE(lockRefuses(bench.ws, HistoryMove::Undo));
    EXPECT_EQ(history().undoCount(), 2u);
    EXPECT_EQ(channels()[3].power(), 1u);
}

}  // namespace
}  // namespace rq810

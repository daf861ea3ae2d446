#include "app/channel_lock.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "text/soft_face.h"

namespace rq810 {
namespace {

constexpr const char* Label = "mdifrmMain->mnuChLock_Click";

class ChannelLockTest : public ::testing::Test {
  protected:
    ChannelLockTest() {
        bench.ws.LanguageCode = lang::English;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
    }
    std::string key() { return bench.ws.setting(ChLockSettingKey, "-", 20); }

    test::TestBench bench;
    ChannelLock lock;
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
    EXPECT_EQ(bench.ws.ChLockState, "ShowNo");
    EXPECT_EQ(panel, "Ready");
    EXPECT_EQ(key(), "ShowNo");
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

TEST_F(ChannelLockTest, OnThenOffBeforeTheFirstTickNeverBlinks) {
    lock.command(bench.ws, panel, Label);
    lock.command(bench.ws, panel, Label);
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
    lock.command(bench.ws, panel, Label);
    lock.tick(bench.ws, panel);
    lock.blinkTick(bench.ws, panel);
    EXPECT_EQ(lock.phase(), 1);
    EXPECT_EQ(panel, "Interface Locked");
}

TEST_F(ChannelLockTest, OtherTextInThePanelIsLeftAlone) {
    lock.command(bench.ws, panel, Label);
    panel = "Reading";
    lock.tick(bench.ws, panel);
    EXPECT_FALSE(lock.blinkRunning());
    EXPECT_EQ(panel, "Reading");

    panel = "Interface Locked";
    lock.tick(bench.ws, panel);
    panel = "Reading";
    lock.blinkTick(bench.ws, panel);
    EXPECT_EQ(panel, "Reading");
    EXPECT_EQ(lock.phase(), 1);

    panel.clear();
    lock.blinkTick(bench.ws, panel);
    EXPECT_EQ(panel, "Ready");
}

TEST_F(ChannelLockTest, CommandWithoutItsItemOnlyRecordsNoMenu) {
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
    lock.itemShown = false;
    lock.blinkTick(bench.ws, panel);
    EXPECT_EQ(lock.phase(), 0);
    EXPECT_EQ(panel, "Interface Locked");
}

}  // namespace
}  // namespace rq810

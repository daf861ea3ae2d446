#include <gtest/gtest.h>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "main_window_fixture.h"

namespace rq810 {
namespace {

using test::StartedMain;

class MainLock : public ::testing::Test {
  protected:
    MainLock() : m("3", "ChannelLock=ShowLock\n") {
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
    EXPECT_TRUE(tick->isActive());
    EXPECT_EQ(tick->interval(), 30000);
    EXPECT_FALSE(blink->isActive());
    EXPECT_EQ(blink->interval(), 5000);
}

TEST_F(MainLock, OnThenOffWithinThirtySecondsNeverBlinks) {
    QSignalSpy locked(&m.window, &mdifrmMain::channelInterfaceLocked);
    m.item("mnuChLock")->trigger();
    EXPECT_EQ(m.panel("statusNotice"), "Interface Locked");
    EXPECT_TRUE(m.item("mnuChLock")->isChecked());
    EXPECT_EQ(m.bench.ws.setting("ChannelLock", "-", 20), "ShowLock");
    m.item("mnuChLock")->trigger();
    EXPECT_EQ(m.panel("statusNotice"), "Ready");
    EXPECT_FALSE(m.item("mnuChLock")->isChecked());
    EXPECT_EQ(m.bench.ws.setting("ChannelLock", "-", 20), "ShowNo");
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
    fire(tick);
    EXPECT_TRUE(blink->isActive());
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        fire(blink);
        shown << m.panel("statusNotice");
    }
    EXPECT_EQ(shown, QStringList({"Interface Locked", "Ready", "Interface Locked", "Ready"}));

    m.item("mnuChLock")->trigger();
    EXPECT_FALSE(blink->isActive());
    EXPECT_EQ(m.panel("statusNotice"), "Ready");
}

TEST_F(MainLock, HiddenPopUpItemRunsTheSameCommand) {
    m.item("mnuPopChLock")->trigger();
    EXPECT_TRUE(m.item("mnuChLock")->isChecked());
    EXPECT_EQ(m.bench.ws.ChLockState, "ShowLock");
}

}  // namespace
}  // namespace rq810

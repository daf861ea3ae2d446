#include "compare/ui/frmCompare.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "base/builtin_settings.h"
#include "channels/ch_mem.h"
#include "support/test_support.h"
#include "sysset/sysset.h"
#include "workspace/edit_history.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

constexpr std::size_t TotAddress = 0x1CD3;

// A document with channel L 05 on 145.50000 MHz, and another image that differs from it in
// that channel's receive frequency and the TOT.
struct CompareWindowBench : test::TestBench {
    explicit CompareWindowBench(int language = lang::English)
        : TestBench(std::string(builtinSettingsTemplate())) {
        ws.LanguageCode = language;
        LoadSoftFaceText(ws.SoftFaceText, ws.LanguageCode);
        ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
        NewFileSol(ws);
        ChRecord& r = ws.chMem.ChInfo[5];
        r.setClosed(false);
        r.setRxFrequency(14550000);
        // As after opening the file: the image shown once, with what showing it writes back.
        SetConvIicDat(ws);
        SoftDisplay(ws);
        ws.history().restart(ws);
        other = collectedImage(ws);
        ChRecord o;
        other.copyOut(recordAddress(5), o.bytes);
        o.setRxFrequency(14552500);
        other.copyIn(recordAddress(5), o.bytes);
        other.set(TotAddress, static_cast<uint8_t>(other.at(TotAddress) == 0 ? 1 : 0));
    }
    MemoryImage other;
};

QTableWidget* grid(frmCompare& w) {
    return w.findChild<QTableWidget*>("grdCompare");
}

TEST(frmCompare, ListsFiltersAndCountsTheDifferences) {
    CompareWindowBench bench;
    frmCompare window(bench.ws, bench.other, "other.dat");
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(grid(window)->rowCount(), 2);
    EXPECT_EQ(grid(window)->item(0, 0)->text(), "channel");
    EXPECT_EQ(grid(window)->item(0, 1)->text(), "L 05");
    EXPECT_EQ(grid(window)->item(0, 2)->text(), "receive frequency");
    EXPECT_EQ(grid(window)->item(0, 3)->text(), "145.50000");
    EXPECT_EQ(grid(window)->item(0, 4)->text(), "145.52500");
    EXPECT_EQ(grid(window)->item(1, 0)->text(), "radio-wide settings");
    EXPECT_EQ(window.findChild<QLabel*>("lblCount")->text(), "Differences: 2");
    EXPECT_EQ(window.windowTitle(), "Comparison - other.dat");
    EXPECT_LE(window.width(), 1024);
    EXPECT_LE(window.height(), 720);

    auto* area = window.findChild<QComboBox*>("cboArea");
    ASSERT_EQ(area->count(), 3);  // all areas, channel, radio-wide settings
    area->setCurrentIndex(2);
    ASSERT_EQ(grid(window)->rowCount(), 1);
    EXPECT_EQ(grid(window)->item(0, 0)->text(), "radio-wide settings");
    EXPECT_EQ(window.findChild<QLabel*>("lblCount")->text(), "Differences: 1");

    area->setCurrentIndex(0);
    QSignalSpy shown(&window, &frmCompare::showChannel);
    emit grid(window)->cellDoubleClicked(0, 2);
    emit grid(window)->cellDoubleClicked(1, 2);  // no channel: nothing to show
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toInt(), 5);
}

TEST(frmCompare, TakesTheOthersValuesAsOneUndoStep) {
    CompareWindowBench bench;
    const MemoryImage otherBefore = bench.other;
    frmCompare window(bench.ws, bench.other, "other.dat");
    window.show();
    QApplication::processEvents();
    const std::size_t stepsBefore = bench.ws.history().undoCount();
    grid(window)->selectAll();
    window.findChild<QPushButton*>("cmdTakeOther")->click();
    QApplication::processEvents();

    EXPECT_EQ(bench.ws.chMem.ChInfo[5].rxFrequency(), 14552500u);
    EXPECT_EQ(bench.ws.sysset.OptSel[1], bench.other.at(TotAddress));
    EXPECT_EQ(bench.ws.history().undoCount(), stepsBefore + 1);
    EXPECT_EQ(grid(window)->rowCount(), 0);
    EXPECT_EQ(window.findChild<QLabel*>("lblCount")->text(), "Differences: 0");
    EXPECT_FALSE(window.findChild<QPushButton*>("cmdTakeOther")->isEnabled());

    ASSERT_TRUE(bench.ws.history().undo(bench.ws));
    QApplication::processEvents();
    EXPECT_EQ(bench.ws.chMem.ChInfo[5].rxFrequency(), 14550000u);
    EXPECT_EQ(grid(window)->rowCount(), 2);
    // Only the selected row is taken; the other image never changes.
    grid(window)->selectRow(0);
    window.findChild<QPushButton*>("cmdTakeOther")->click();
    EXPECT_EQ(bench.ws.chMem.ChInfo[5].rxFrequency(), 14552500u);
    ASSERT_EQ(grid(window)->rowCount(), 1);
    EXPECT_EQ(grid(window)->item(0, 0)->text(), "radio-wide settings");
    EXPECT_TRUE(bench.other == otherBefore);
}

TEST(frmCompare, SpeaksChinese) {
    CompareWindowBench bench(lang::SimplifiedChinese);
    frmCompare window(bench.ws, bench.other, "other.dat");
    ASSERT_EQ(grid(window)->rowCount(), 2);
    EXPECT_EQ(grid(window)->item(0, 0)->text(), QString::fromUtf8("信道"));
    EXPECT_EQ(grid(window)->item(0, 2)->text(), QString::fromUtf8("接收频率"));
    EXPECT_EQ(window.findChild<QPushButton*>("cmdTakeOther")->text(),
              QString::fromUtf8("采用另一方的值(&T)"));
}

}  // namespace
}  // namespace rq810

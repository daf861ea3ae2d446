/*
 * Tests the window that lists where the workspace's document differs from another memory image.
 * The bench makes two differences: channel L 05's receive frequency and the byte at TotAddress.
 * Each test builds a frmCompare over bench.ws and bench.other and finds its widgets by object
 * name, so renaming a widget breaks these lookups. The tests cover filtering by area,
 * double-clicking a row to show its channel, taking the other image's values as one undo step,
 * where the selection goes after a take, a band mismatch, and the Chinese text.
 */
#include "compare/ui/frmCompare.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "base/builtin_settings.h"
#include "channels/ch_mem.h"
#include "comm/band.h"
#include "support/test_support.h"
#include "sysset/sysset.h"
#include "workspace/edit_history.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

// After a take, the document's sysset.OptSel[1] must equal this byte of the other image, so this
// is where that option sits in the image.
constexpr std::size_t TotAddress = 0x1CD3;

// A document with channel L 05 on 145.50000 MHz, and another image that differs from it in
// that channel's receive frequency and the TOT.
struct CompareWindowBench : test::TestBench {
    // The language defaults to English; SpeaksChinese passes another code. The code is set before
    // the text and channel tables are loaded, because both take it as an argument.
    explicit CompareWindowBench(int language = lang::English)
        : TestBench(std::string(builtinSettingsTemplate())) {
        ws.LanguageCode = language;
        LoadSoftFaceText(ws.SoftFaceText, ws.LanguageCode);
        ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
        NewFileSol(ws);
        // Channel 5 is opened at 14550000, which the grid shows as 145.50000, so one unit is 10
        // Hz.
        ChRecord& r = ws.chMem.ChInfo[5];
        r.setClosed(false);
        r.setRxFrequency(14550000);
        // As after opening the file: the image shown once, with what showing it writes back.
        SetConvIicDat(ws);
        SoftDisplay(ws);
        // Restarting the history here makes the bench's set-up invisible to undo, so undoCount()
        // in the take test counts only the window's steps.
        ws.history().restart(ws);
        // The other image starts as a copy of the document's own image, so only the two edits
        // below can differ.
        other = collectedImage(ws);
        ChRecord o;
        other.copyOut(recordAddress(5), o.bytes);
        // 14552500 is shown as 145.52500, which is 25 kHz above the document's value.
        o.setRxFrequency(14552500);
        other.copyIn(recordAddress(5), o.bytes);
        // Flipping between 0 and 1 makes the byte differ whatever it held before: 0 becomes 1, and
        // anything else becomes 0.
        other.set(TotAddress, static_cast<uint8_t>(other.at(TotAddress) == 0 ? 1 : 0));
    }
    MemoryImage other;
};

// Returns null if no child has this object name, and the tests would then crash on the
// dereference.
QTableWidget* grid(frmCompare& w) {
    return w.findChild<QTableWidget*>("grdCompare");
}

TEST(frmCompare, ListsFiltersAndCountsTheDifferences) {
    CompareWindowBench bench;
    frmCompare window(bench.ws, bench.other, "other.dat");
    window.show();
    QApplication::processEvents();
    // There are two rows: the L 05 frequency and the TOT byte. Column 3 holds the document's value
    // and column 4 the other image's value.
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
    // Index 2 is the radio-wide settings filter, which leaves only the TOT row.
    ASSERT_EQ(area->count(), 3);  // all areas, channel, radio-wide settings
    area->setCurrentIndex(2);
    ASSERT_EQ(grid(window)->rowCount(), 1);
    EXPECT_EQ(grid(window)->item(0, 0)->text(), "radio-wide settings");
    EXPECT_EQ(window.findChild<QLabel*>("lblCount")->text(), "Differences: 1");

    area->setCurrentIndex(0);
    // The spy records showChannel emissions. Only a row that belongs to a channel emits, and its
    // argument is the channel index.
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
    // Both selected rows are taken, yet the history grows by only one step.
    EXPECT_EQ(bench.ws.history().undoCount(), stepsBefore + 1);
    EXPECT_EQ(grid(window)->rowCount(), 0);
    EXPECT_EQ(window.findChild<QLabel*>("lblCount")->text(), "Differences: 0");
    EXPECT_FALSE(window.findChild<QPushButton*>("cmdTakeOther")->isEnabled());

    // Undo brings back the old frequency, and the grid follows the history back to two rows
    // without any action in the window.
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

// selectionModel()->selectedRows() lists only rows whose every column is selected, which is what
// selectRow and selectAll produce.
std::vector<int> selectedRows(frmCompare& w) {
    std::vector<int> rows;
    for (const QModelIndex& index : grid(w)->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    return rows;
}

// After a take the selection never moves on to another row, so a second press cannot take
// another value: the row taken stays selected while it is still there, and Take waits.
TEST(frmCompare, TakeKeepsTheSelectionOnTheRowTakenAndWaits) {
    CompareWindowBench bench;
    // L 07 open in the other image; its VFO closed, which the document cannot take.
    ChRecord open;
    // L 05's open record is copied into L 07 of the other image. The document's L 07 stays closed,
    // so its side reads "empty".
    bench.other.copyOut(recordAddress(5), open.bytes);
    bench.other.copyIn(recordAddress(7), open.bytes);
    ChRecord vfo;
    bench.other.copyOut(recordAddress(chrec::LeftVfo), vfo.bytes);
    vfo.setClosed(true);
    bench.other.copyIn(recordAddress(chrec::LeftVfo), vfo.bytes);
    frmCompare window(bench.ws, bench.other, "other.dat");
    window.show();
    QApplication::processEvents();
    auto* take = window.findChild<QPushButton*>("cmdTakeOther");
    auto* notice = window.findChild<QLabel*>("lblNotice");
    // The four rows are the L 05 frequency, L 07, the left VFO and TOT. Take stays off until a row
    // is selected.
    ASSERT_EQ(grid(window)->rowCount(), 4);  // L 05 frequency, L 07, L VFO, TOT
    EXPECT_FALSE(take->isEnabled());
    ASSERT_EQ(grid(window)->item(1, 1)->text(), "L 07");
    EXPECT_EQ(grid(window)->item(1, 3)->text(), "empty");

    grid(window)->selectRow(1);
    EXPECT_TRUE(take->isEnabled());
    take->click();
    QApplication::processEvents();
    EXPECT_FALSE(bench.ws.chMem.ChInfo[7].closed());
    ASSERT_EQ(grid(window)->rowCount(), 3);
    // The row taken is gone, and no other row is selected in its place.
    EXPECT_EQ(selectedRows(window), std::vector<int>{});
    EXPECT_FALSE(take->isEnabled());

    // A refused take leaves its row selected and says why.
    ASSERT_EQ(grid(window)->item(1, 1)->text(), "L VFO");
    grid(window)->selectRow(1);
    take->click();
    QApplication::processEvents();
    EXPECT_EQ(grid(window)->rowCount(), 3);
    // The refused row stays selected, and Take stays off until the selection changes.
    EXPECT_EQ(selectedRows(window), std::vector<int>{1});
    EXPECT_FALSE(take->isEnabled());
    EXPECT_EQ(notice->text(), "Not taken: channel L VFO cannot be closed");
    grid(window)->selectRow(0);
    EXPECT_TRUE(take->isEnabled());
    EXPECT_EQ(notice->text(), "");
}

TEST(frmCompare, ARadioOfAnotherBandShowsTheRestOnRequest) {
    CompareWindowBench bench;
    // A band marker of another radio hides every other difference behind a single band row until
    // chkShowAll is checked.
    bench.other.set(addr::BandMarker, bandByte(2));
    frmCompare window(bench.ws, bench.other, "other.dat");
    // The window is not shown here, so the grid must already be filled by construction.
    ASSERT_EQ(grid(window)->rowCount(), 1);
    EXPECT_EQ(grid(window)->item(0, 2)->text(), "band: the images are for different radios");
    EXPECT_EQ(grid(window)->item(0, 4)->text(), "400-479.995 MHz");
    auto* all = window.findChild<QCheckBox*>("chkShowAll");
    EXPECT_EQ(all->text(), "&Show all differences");
    all->setChecked(true);
    // The band row stays first, and the two ordinary differences follow it.
    ASSERT_EQ(grid(window)->rowCount(), 3);
    EXPECT_EQ(grid(window)->item(0, 2)->text(), "band: the images are for different radios");
    EXPECT_EQ(grid(window)->item(1, 2)->text(), "receive frequency");
}

// The Simplified Chinese bench checks that the row texts and the button caption come from the
// Chinese catalogue.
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

/*
 * Tests the memory data viewer frmMemDat on a test bench workspace: its model's labels and row
 * count, the TableFreDat refresh that copies TempData into hex cells and marks changed bytes,
 * single-cell edits, the part-fill dialog, the fill-grid button, closing, and undo steps.
 * ViewerBench owns a viewer built on the bench's workspace and reads cells by address through the
 * model's indexOf. The grid reads TempData only when TableFreDat runs, so tests write bytes first
 * and refresh before checking cells. A byte written after a refresh stays out of the grid until
 * the next refresh.
 */
#include "diag/ui/frmMemDat.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "diag/ui/frmPartFill.h"
#include "diag/ui/mem_dat_model.h"
#include "support/test_support.h"
#include "widgets/edit_steps.h"
#include "workspace/edit_history.h"

namespace rq810 {
namespace {

// The viewer is built after the TestBench base, so it binds to the bench's ws before any test
// changes it.
struct ViewerBench : test::TestBench {
    ViewerBench() : viewer(ws) {}
    // Display text of the byte at an address: two hex digits once a refresh has run.
    QString cell(int address) {
        return viewer.model()->data(viewer.model()->indexOf(address)).toString();
    }
    // Foreground colour of that byte's cell: black for a byte the last refresh left as it was, red
    // for one it changed.
    QColor colour(int address) {
        return viewer.model()
            ->data(viewer.model()->indexOf(address), Qt::ForegroundRole)
            .value<QColor>();
    }
    // Presses one of the viewer's buttons, found by object name, so its slot runs as it would on a
    // user's click.
    void click(const char* name) { viewer.findChild<QPushButton*>(name)->click(); }
    frmMemDat viewer;
};

TEST(frmMemDat, HeaderAndRowLabelsFollowTheHighestAddress) {
    ViewerBench bench;
    MemDatModel* model = bench.viewer.model();
    QStringList header;
    for (int c = 0; c < model->columnCount(); ++c) {
        header << model->headerData(c, Qt::Horizontal).toString();
    }
    // Column 0 holds the row labels, and columns 1 to 16 hold the low hex digit of each address.
    EXPECT_EQ(header.join('|'), "Addr|0|1|2|3|4|5|6|7|8|9|A|B|C|D|E|F");
    // One row per 16 bytes: the default bounds give 512 rows, and the last is labelled 511 × 16 =
    // 0x1FF0.
    ASSERT_EQ(model->rowCount(), 512);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), "0000H");
    EXPECT_EQ(model->data(model->index(511, 0)).toString(), "1FF0H");
    EXPECT_EQ(bench.cell(0x0123), "");  // empty until the first refresh
    EXPECT_EQ(bench.viewer.windowTitle(), "Memory Data");

    test::TestBench small;
    // The row count follows tableMax: 0x0FFF + 1 = 4096 bytes gives 4096 / 16 = 256 rows.
    small.ws.bounds.tableMax = 0x0FFF;
    frmMemDat viewer(small.ws);
    EXPECT_EQ(viewer.model()->rowCount(), 256);
}

TEST(frmMemDat, RefreshShowsChangedBytesRedUntilSetDefColor) {
    ViewerBench bench;
    // The 0x00 at 0x0005 is shown but not coloured, because the first refresh has nothing earlier
    // to compare with.
    bench.ws.TempData.set(0x0005, 0x00);
    bench.ws.TempData.set(0x0010, 10);
    bench.ws.TempData.set(0x0011, 26);
    bench.viewer.TableFreDat();
    EXPECT_EQ(bench.cell(0x0005), "00");
    EXPECT_EQ(bench.cell(0x0010), "0A");
    EXPECT_EQ(bench.cell(0x0011), "1A");
    // 0x0012 was never written, so it shows the bench image's 0xFF.
    EXPECT_EQ(bench.cell(0x0012), "FF");
    EXPECT_EQ(bench.colour(0x0005), QColor(0, 0, 0));

    // On the second refresh only 0x0005 differs from what is shown, so only that cell turns red
    // and the view's current cell moves to it.
    bench.ws.TempData.set(0x0005, 0x12);
    bench.viewer.TableFreDat();
    EXPECT_EQ(bench.cell(0x0005), "12");
    EXPECT_EQ(bench.colour(0x0005), QColor(255, 0, 0));
    EXPECT_EQ(bench.colour(0x0004), QColor(0, 0, 0));
    auto* view = bench.viewer.findChild<QTableView*>("vsfgGridMemDat");
    EXPECT_EQ(view->currentIndex(), bench.viewer.model()->indexOf(0x0005));

    // Resets the colours only; the values stay.
    bench.click("cmdSetDefCol");
    EXPECT_EQ(bench.colour(0x0005), QColor(0, 0, 0));
    EXPECT_EQ(bench.cell(0x0005), "12");
}

TEST(frmMemDat, EditingACellStoresThatByteOnly) {
    ViewerBench bench;
    bench.viewer.TableFreDat();
    bench.ws.TempData.set(0x0100, 0x33);  // not refreshed yet: the edit must not undo it
    MemDatModel* model = bench.viewer.model();
    // Hex text in either case is accepted, written at once to that one byte, and shown in upper
    // case.
    EXPECT_TRUE(model->setData(model->indexOf(0x0040), "7f"));
    EXPECT_EQ(bench.ws.TempData.at(0x0040), 0x7F);
    EXPECT_EQ(bench.cell(0x0040), "7F");
    EXPECT_EQ(bench.ws.TempData.at(0x0100), 0x33);
    // Text that is not a byte is refused, and the stored byte keeps its value.
    EXPECT_FALSE(model->setData(model->indexOf(0x0040), ""));
    EXPECT_EQ(bench.ws.TempData.at(0x0040), 0x7F);
    // index(4, 0) is the address label of row 4, which can be neither edited nor written.
    EXPECT_FALSE(model->setData(model->index(4, 0), "00"));  // the label column
    EXPECT_FALSE(model->flags(model->index(4, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->indexOf(0x0040)) & Qt::ItemIsEditable);
}

TEST(frmMemDat, TipExplainsTheByte) {
    ViewerBench bench;
    // Written before any refresh, so the cell is still empty and has no tip.
    bench.ws.TempData.set(0x1C40, 0x5A);
    MemDatModel* model = bench.viewer.model();
    EXPECT_FALSE(model->data(model->indexOf(0x1C40), Qt::ToolTipRole).isValid());  // empty cell
    bench.viewer.TableFreDat();
    // Worked example: 0x5A is 01011010 in binary, bits listed from B7 down to B0, and 90 in
    // decimal.
    EXPECT_EQ(model->data(model->indexOf(0x1C40), Qt::ToolTipRole).toString().toStdString(),
              "地址为: 0x1C40    二进制:01011010    B7:0 B6:1 B5:0 B4:1   B3:1 B2:0 B1:1 B0:0 "
              "    十进制90    \r\n");
}

TEST(frmMemDat, FillGridCollectsStampsTheDateAndRefreshes) {
    ViewerBench bench;
    // Fill grid collects the option settings from OptSel, so the bench gets the built-in defaults
    // first.
    bench.ws.sysset.OptSel = builtInOptDefaults();
    // The button collects the settings into TempData, stamps the date bytes at 0x1C58 to 0x1C5A
    // and refreshes the grid.
    bench.click("cmdFillGrid");
    EXPECT_EQ(bench.cell(0x1C58), "18");  // 2024
    EXPECT_EQ(bench.cell(0x1C59), "03");
    EXPECT_EQ(bench.cell(0x1C5A), "05");
    EXPECT_EQ(bench.cell(0x1C40), "5A");  // collected radio-wide settings
    EXPECT_EQ(bench.ws.TempData.at(0x1C59), 3);
    EXPECT_EQ(bench.colour(0x1C58), QColor(0, 0, 0));  // first refresh: nothing was shown
}

TEST(frmMemDat, PartFillDialogFillsAndKeepsWhatWasTyped) {
    ViewerBench bench;
    bench.viewer.TableFreDat();
    // The dialog opens modal and prefilled with the whole image range and FF in hex.
    bench.click("cmdPartFill");
    frmPartFill* dialog = bench.viewer.partFillDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    auto field = [&](const char* name) { return dialog->findChild<QLineEdit*>(name); };
    auto* format = dialog->findChild<QComboBox*>("cboFillData");
    EXPECT_EQ(field("txtStartAddr")->text(), "0000");
    EXPECT_EQ(field("txtEndAddr")->text(), "1FFF");
    EXPECT_EQ(field("txtFillData")->text(), "FF");
    EXPECT_EQ(format->currentText(), "H");

    struct Case {
        const char* value;
        const char* format;
        uint8_t stored;
    };
    // Each case fills 0x10 to 0x1F in a different number base: AA in hex stores 0xAA, 300 in
    // decimal stores 255, and 101 in binary stores 5. The loop also checks the byte on either
    // side, which must keep 0xFF.
    for (const Case& c : {Case{"AA", "H", 0xAA}, Case{"300", "D", 255}, Case{"101", "B", 5}}) {
        field("txtFillData")->setText(c.value);
        format->setCurrentText(c.format);
        field("txtStartAddr")->setText("0010");
        field("txtEndAddr")->setText("001F");
        dialog->findChild<QPushButton*>("cmdFillData")->click();
        for (int a = 0x0F; a <= 0x20; ++a) {
            const bool inside = a >= 0x10 && a <= 0x1F;
            ASSERT_EQ(bench.ws.TempData.at(a), inside ? c.stored : 0xFF) << c.value << " " << a;
        }
        // The fill refreshes the grid, so the last filled cell already shows the new byte.
        EXPECT_EQ(bench.cell(0x001F), FormatByteDat(c.stored).c_str());
    }

    field("txtEndAddr")->setText("");  // cannot be read: nothing is written
    field("txtFillData")->setText("00");
    // The whole image is copied so that any byte written by the click would show up in the
    // comparison.
    const MemoryImage before = bench.ws.TempData;
    dialog->findChild<QPushButton*>("cmdFillData")->click();
    EXPECT_EQ(bench.ws.TempData, before);

    // Typed text outlives closing: reopening shows the addresses typed last, not the defaults.
    field("txtEndAddr")->setText("0123");
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    bench.click("cmdPartFill");
    EXPECT_EQ(field("txtStartAddr")->text(), "0010");
    EXPECT_EQ(field("txtEndAddr")->text(), "0123");
    dialog->close();
}

TEST(frmMemDat, ClosingHidesUntilTheExitIsConfirmed) {
    ViewerBench bench;
    bench.viewer.show();
    // Without AppClosing the close is refused, but the window still hides, so it can be shown
    // again.
    EXPECT_FALSE(bench.viewer.close());
    EXPECT_FALSE(bench.viewer.isVisible());
    bench.viewer.show();
    // Once the application is closing, the close is accepted.
    bench.ws.AppClosing = true;
    EXPECT_TRUE(bench.viewer.close());
}

}  // namespace
}  // namespace rq810

namespace rq810 {
namespace {

// As the main window sets it up: each fill or cell edit is one undo step.
TEST(frmMemDat, APartFillIsOneStepAndItsUndoIsShown) {
    ViewerBench bench;
    // restart gives the history a baseline of the current workspace, and markEditSteps turns the
    // viewer's edits into undo steps.
    bench.ws.history().restart(bench.ws);
    markEditSteps(&bench.viewer, bench.ws);
    // The viewer is shown, so it refreshes itself when an undo changes TempData.
    bench.viewer.show();
    bench.viewer.TableFreDat();
    bench.click("cmdPartFill");
    frmPartFill* dialog = bench.viewer.partFillDialog();
    auto field = [&](const char* name) { return dialog->findChild<QLineEdit*>(name); };
    field("txtFillData")->setText("AA");
    // MSK bytes: a fill the collect does not overwrite.
    field("txtStartAddr")->setText("1C80");
    field("txtEndAddr")->setText("1C8F");
    dialog->findChild<QPushButton*>("cmdFillData")->click();
    EXPECT_EQ(bench.ws.history().undoCount(), 1u);
    EXPECT_TRUE(bench.ws.history().modified(bench.ws));

    // Fill grid collects and stamps the date: no step of the user's.
    bench.click("cmdFillGrid");
    EXPECT_EQ(bench.ws.history().undoCount(), 1u);
    const uint8_t stamped = bench.ws.TempData.at(0x1C59);

    // The undo reverts only the part fill: the filled bytes return to 0xFF, while the date stamp
    // written by fill grid stays.
    ASSERT_TRUE(bench.ws.history().undo(bench.ws));
    EXPECT_EQ(bench.ws.TempData.at(0x1C80), 0xFF);
    EXPECT_EQ(bench.cell(0x1C80), "FF") << "the shown viewer refreshes";
    EXPECT_EQ(bench.ws.TempData.at(0x1C59), stamped);
    dialog->close();
}

}  // namespace
}  // namespace rq810

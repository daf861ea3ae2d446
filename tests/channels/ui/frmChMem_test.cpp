/*
 * Drives the channel-memory window frmChMem with synthetic Qt mouse, key and focus events, then
 * checks both its widgets and the ChRecord bytes each action leaves in the workspace. ChMemBench
 * builds a fresh workspace in a chosen language and opens the window over it. The free helpers
 * find children by object name, click rows through the grid's viewport, type key by key, send
 * focus-out and emit list choices as a user would. Records are set through rec() before or after
 * opening, and expectations are mostly whole-record compares against plusShiftRecord or
 * splitRecord with single bytes changed. Two parameterised suites cover frequency entry and
 * one-byte option writes.
 */
#include "channels/ui/frmChMem.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <set>

#include "base/builtin_settings.h"
#include "channels/ch_mem.h"
#include "channels/ch_name.h"
#include "support/test_support.h"
#include "text/ui/mnemonics.h"
#include "workspace/edit_history.h"
#include "workspace/passes.h"
#include "workspace/transfers.h"

namespace rq810 {
namespace {

// Grid positions, used as record indexes in group 0; in group 1 the same position maps to
// ChGroupSize plus the position.
constexpr int Ch5 = 5;
constexpr int Ch7 = 7;
constexpr int Ch10 = 10;
constexpr int Ch42 = 42;

// 145.125 MHz, step 12.5 kHz, plus shift 0.6 MHz, reverse, 218.1 Hz / D023N, SP unmute 1,
// narrow, beat shift, power Mid, PTT ID MSK, 2-Tone 5 / 4, compander, scrambler 2, MSK list 3,
// name ABC, open.
ChRecord plusShiftRecord() {
    ChRecord r;
    // Tests compare whole records against this array, so changing any byte here changes the
    // expected result of every test built on it.
    r.bytes = {0x01, 0x45, 0x12, 0x50, 0x00, 0x31, 0x13, 0x85, 0x08, 0x23, 0x20,
               0x10, 0x06, 0x00, 0x00, 0x01, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x31, 0x05, 0xA4, 0x41, 0x42, 0x43, 0xFF, 0xFF, 0xFF, 0x00};
    return r;
}

// The same channel split: transmit 146.12500 MHz with step 25 kHz.
ChRecord splitRecord() {
    // Only bytes 5 and 17 to 21 differ from plusShiftRecord; the plus-shift test later sets byte 5
    // back to 0x31 and zeroes 17 to 21, which undoes exactly this.
    ChRecord r = plusShiftRecord();
    r[5] = 0x30;
    r[17] = 0x14;
    r[18] = 0x61;
    r[19] = 0x25;
    r[20] = 0x00;
    r[21] = 0x06;
    return r;
}

// A fresh image in the given language, as after start-up, with the window over it.
struct ChMemBench : test::TestBench {
    // English is the default; the Chinese tests pass their language here.
    explicit ChMemBench(int language = lang::English)
        : TestBench(std::string(builtinSettingsTemplate())) {
        // The language is set first because the text load and ReadChInfo both take
        // ws.LanguageCode.
        ws.LanguageCode = language;
        LoadSoftFaceText(ws.SoftFaceText, ws.LanguageCode);
        ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
        NewFileSol(ws);
    }
    // Takes a record index, not a grid position, so group 1 rows need ChGroupSize added; at()
    // throws on an index past the end.
    ChRecord& rec(int index) { return ws.chMem.ChInfo.at(static_cast<std::size_t>(index)); }
    std::unique_ptr<frmChMem> open() {
        auto window = std::make_unique<frmChMem>(ws);
        window->show();
        // Lets the show and any queued layout or signal work finish before the test reads widgets.
        QApplication::processEvents();
        return window;
    }
};

template <class W>
W* child(QWidget& window, const char* name) {
    // Children are looked up by object name, so a renamed widget in the window fails here rather
    // than silently.
    W* w = window.findChild<W*>(name);
    // EXPECT_NE is non-fatal: a missing child is reported with its name and the null pointer is
    // still returned to the caller.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QTableWidget* grid(QWidget& window) {
    return child<QTableWidget>(window, "vsfgGridCh");
}

QString cell(QWidget& window, int position, int column) {
    QTableWidgetItem* item = grid(window)->item(position, column);
    // A missing item yields a marker text, so the comparison fails with a readable value instead
    // of dereferencing null.
    return item ? item->text() : QString("<no cell>");
}

void mouse(QWidget* target, QEvent::Type type, QPoint at) {
    // Press and double-click carry LeftButton as the held buttons while a release carries
    // NoButton, matching what Qt reports for a real click.
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    // The event goes straight to the target, bypassing the window system, so no window activation
    // is needed.
    QApplication::sendEvent(target, &event);
}

QPoint rowCentre(QWidget& window, int position) {
    QTableWidget* g = grid(window);
    // Scrolling first keeps the item inside the viewport, so the rectangle's centre is a point the
    // viewport actually covers; column 1 is the target cell of the row.
    g->scrollToItem(g->item(position, 1));
    return g->visualItemRect(g->item(position, 1)).center();
}

void clickRow(QWidget& window, int position) {
    const QPoint at = rowCentre(window, position);
    // Item views receive mouse events on their viewport, not on the table widget itself.
    QWidget* viewport = grid(window)->viewport();
    mouse(viewport, QEvent::MouseButtonPress, at);
    mouse(viewport, QEvent::MouseButtonRelease, at);
}

void doubleClickRow(QWidget& window, int position) {
    // Qt delivers a double click as press, release, double-click, release; the first click here
    // also selects the row before the double-click arrives.
    clickRow(window, position);
    const QPoint at = rowCentre(window, position);
    QWidget* viewport = grid(window)->viewport();
    mouse(viewport, QEvent::MouseButtonDblClick, at);
    mouse(viewport, QEvent::MouseButtonRelease, at);
}

// Replaces a box's text key by key, as the user types it.
void typeInto(QLineEdit* box, const QString& text) {
    // Select-all plus one Backspace clears the box through the key path, so its edit signals fire
    // as for a user; an empty text then leaves it blank.
    box->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(box, &erase);
    for (QChar c : text) {
        // Key code 0 with the character as event text makes QLineEdit insert that text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

void leave(QLineEdit* box) {
    // Only the focus-out event is sent; the application's focus widget does not move, but the
    // window's leave handling runs.
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &event);
}

void choose(QComboBox* list, int index) {
    // setCurrentIndex alone does not emit activated, the signal of a user choice, so it is emitted
    // by hand to make handlers bound to it run.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

TEST(frmChMem, OpensOnTheLeftVfoWithTheGridOfTheSettingsFile) {
    ChMemBench bench;
    bench.rec(Ch5) = plusShiftRecord();
    auto window = bench.open();
    // The window starts on the left VFO record, which the grid shows as the VFO row of group 0.
    EXPECT_EQ(window->ChNumNow(), chrec::LeftVfo);
    EXPECT_TRUE(child<QRadioButton>(*window, "optChMemGrp_0")->isChecked());
    EXPECT_EQ(child<QLineEdit>(*window, "txtMemChNo")->text(), "VFO");
    EXPECT_EQ(child<QLineEdit>(*window, "txtRxFre")->text(), "144.00000");
    EXPECT_TRUE(child<QCheckBox>(*window, "chkOpenCh")->isChecked());

    QTableWidget* g = grid(*window);
    // One row per position in a group: numbered channels first, then the labelled rows checked
    // below.
    ASSERT_EQ(g->rowCount(), ChGroupSize);
    ASSERT_EQ(g->columnCount(), 3);
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "Rx Frequency[MHz]");
    EXPECT_EQ(g->horizontalHeaderItem(2)->text(), "Memory Name");
    EXPECT_GE(g->columnWidth(0), 800 / 15);
    EXPECT_GE(g->columnWidth(1), g->horizontalHeader()->sectionSizeHint(1));
    EXPECT_EQ(g->rowHeight(0), 300 / 15);
    // The spot checks cover both ends of the numbered rows and each kind of labelled row after
    // them.
    const std::pair<int, const char*> labels[] = {{0, "00"},   {99, "99"},    {100, "L0"},
                                                  {103, "U1"}, {104, "CALL"}, {105, "VFO"}};
    for (const auto& [position, label] : labels) {
        EXPECT_EQ(cell(*window, position, 0), label);
    }
    // Open channels show frequency and name, closed ones nothing.
    EXPECT_EQ(cell(*window, Ch5, 1), "145.12500");
    EXPECT_EQ(cell(*window, Ch5, 2), "ABC");
    EXPECT_EQ(cell(*window, Ch7, 1), "");
    // CALL is open in the fresh image, so it shows a frequency like an open channel.
    EXPECT_EQ(cell(*window, chpos::Call, 1), "144.00000");
    // The current row's frequency cell carries the highlight colour while an unrelated open
    // channel's cell has no brush.
    EXPECT_EQ(g->item(chpos::Vfo, 1)->background().color(), QColor(232, 250, 184));
    EXPECT_EQ(g->item(Ch5, 1)->background().style(), Qt::NoBrush);
    // Column 0 of an open channel in group 0 takes this colour; group 1 uses a different one.
    EXPECT_EQ(g->item(Ch5, 0)->background().color(), QColor(246, 201, 248));
}

TEST(frmChMem, SwitchingGroupsKeepsThePositionAndRecolours) {
    ChMemBench bench;
    bench.rec(Ch10) = plusShiftRecord();
    bench.rec(ChGroupSize + Ch10) = splitRecord();
    // Group 1 position 10 holds a split record moved to 150.12500, so it differs visibly from
    // group 0's 145.12500 at the same position.
    bench.rec(ChGroupSize + Ch10).setRxFrequency(15012500);
    auto window = bench.open();
    clickRow(*window, Ch10);
    EXPECT_EQ(window->ChNumNow(), Ch10);
    EXPECT_EQ(child<QLineEdit>(*window, "txtRxFre")->text(), "145.12500");

    // Switching groups keeps grid position 10; the record index becomes ChGroupSize + 10, which is
    // 116, so a group has 106 rows.
    child<QRadioButton>(*window, "optChMemGrp_1")->click();
    EXPECT_EQ(window->ChNumNow(), 116);
    EXPECT_EQ(window->position(), Ch10);
    EXPECT_EQ(child<QLineEdit>(*window, "txtRxFre")->text(), "150.12500");
    EXPECT_EQ(child<QLineEdit>(*window, "txtTxFre")->text(), "146.12500");
    EXPECT_TRUE(child<QRadioButton>(*window, "optFreMode_0")->isChecked());
    // The channel number box shows the position, not the record index.
    EXPECT_EQ(child<QLineEdit>(*window, "txtMemChNo")->text(), "10");
    EXPECT_EQ(cell(*window, Ch10, 1), "150.12500");
    // Ch5 was filled only in group 0, so in group 1 it shows nothing.
    EXPECT_EQ(cell(*window, Ch5, 1), "");
    // Column 0 and the channel number box take group 1's colour, distinct from group 0's (246,
    // 201, 248).
    EXPECT_EQ(grid(*window)->item(Ch10, 0)->background().color(), QColor(223, 243, 247));
    EXPECT_EQ(child<QLineEdit>(*window, "txtMemChNo")->palette().color(QPalette::Base),
              QColor(223, 243, 247));
    EXPECT_EQ(grid(*window)->item(Ch10, 2)->background().color(), QColor(232, 250, 184));
}

TEST(frmChMem, AClickChoosesAChannelAndADoubleClickOpensIt) {
    ChMemBench bench;
    bench.rec(Ch5) = plusShiftRecord();
    auto window = bench.open();
    clickRow(*window, Ch5);
    EXPECT_EQ(window->ChNumNow(), Ch5);
    EXPECT_EQ(child<QLineEdit>(*window, "txtMemChNo")->text(), "05");

    clickRow(*window, Ch7);
    // Ch7 was never filled, so it is closed: the open box clears and the frequency, signal and CMX
    // frames are disabled.
    EXPECT_FALSE(child<QCheckBox>(*window, "chkOpenCh")->isChecked());
    EXPECT_FALSE(child<QGroupBox>(*window, "fraFre")->isEnabled());
    EXPECT_FALSE(child<QGroupBox>(*window, "fraOptSignal")->isEnabled());
    EXPECT_FALSE(child<QGroupBox>(*window, "fraCmx138")->isEnabled());
    EXPECT_TRUE(bench.rec(Ch7).closed());

    // The double-click opens the closed record and gives it the zero-padded default name CH-07.
    doubleClickRow(*window, Ch7);
    EXPECT_FALSE(bench.rec(Ch7).closed());
    EXPECT_TRUE(child<QCheckBox>(*window, "chkOpenCh")->isChecked());
    EXPECT_TRUE(child<QGroupBox>(*window, "fraFre")->isEnabled());
    EXPECT_EQ(cell(*window, Ch7, 2), "CH-07");
}

// The rows selected, each once; every selected row is selected whole.
std::vector<int> selectedRows(QWidget& window) {
    // Rows come from the selection model's indexes; the set removes duplicates and sorts them.
    QTableWidget* g = grid(window);
    std::set<int> rows;
    for (const QModelIndex& index : g->selectionModel()->selectedIndexes()) {
        rows.insert(index.row());
    }
    // As a side check, every selectable cell of each selected row must be selected, so a
    // partial-row selection fails here.
    for (int row : rows) {
        for (int column = 0; column < g->columnCount(); ++column) {
            QTableWidgetItem* cell = g->item(row, column);
            if (cell && (cell->flags() & Qt::ItemIsSelectable)) {
                EXPECT_TRUE(cell->isSelected()) << row << ", " << column;
            }
        }
    }
    return {rows.begin(), rows.end()};
}

void press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    // Sent to the grid directly rather than to the focus widget, so it works without window
    // activation.
    QApplication::sendEvent(grid(window), &event);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(grid(window), &release);
}

TEST(frmChMem, TheRowUnderTheCursorIsTheShownChannel) {
    ChMemBench bench;
    auto window = bench.open();
    // At open the cursor and the only selected row are on VFO, the shown record.
    EXPECT_EQ(grid(*window)->currentRow(), chpos::Vfo);
    EXPECT_EQ(selectedRows(*window), std::vector<int>{chpos::Vfo});

    clickRow(*window, Ch5);
    EXPECT_EQ(selectedRows(*window), std::vector<int>{Ch5});
    // Two Down presses from Ch5 land on Ch7, and the panel follows the cursor.
    press(*window, Qt::Key_Down);
    press(*window, Qt::Key_Down);
    EXPECT_EQ(window->ChNumNow(), Ch7);
    EXPECT_EQ(child<QLineEdit>(*window, "txtMemChNo")->text(), "07");
    EXPECT_EQ(selectedRows(*window), std::vector<int>{Ch7});

    press(*window, Qt::Key_Up);
    EXPECT_EQ(window->ChNumNow(), Ch7 - 1);
    // Space keeps the channel under the cursor unchanged.
    press(*window, Qt::Key_Space);
    EXPECT_EQ(window->ChNumNow(), Ch7 - 1);
    EXPECT_EQ(selectedRows(*window), std::vector<int>{Ch7 - 1});

    // End and Home, with or without Control, move to the last and the first row.
    press(*window, Qt::Key_End);
    EXPECT_EQ(window->ChNumNow(), grid(*window)->rowCount() - 1);
    press(*window, Qt::Key_Home);
    EXPECT_EQ(window->ChNumNow(), 0);
    press(*window, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(window->ChNumNow(), grid(*window)->rowCount() - 1);
    press(*window, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(window->ChNumNow(), 0);
    EXPECT_EQ(selectedRows(*window), std::vector<int>{0});
    // PageDown moves by a viewport's worth of rows, which depends on the window size, so only the
    // agreement of channel, cursor and selection is checked.
    press(*window, Qt::Key_PageDown);
    EXPECT_GT(window->ChNumNow(), 0);
    EXPECT_EQ(window->ChNumNow(), grid(*window)->currentRow());
    EXPECT_EQ(selectedRows(*window), std::vector<int>{grid(*window)->currentRow()});

    // Shift extends the selection by whole rows; the panel shows the row under the cursor.
    clickRow(*window, Ch5);
    press(*window, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows(*window), (std::vector<int>{Ch5, Ch5 + 1}));
    EXPECT_EQ(window->ChNumNow(), Ch5 + 1);

    // The group switch uses the cursor row, Ch5 + 1, not the first selected row.
    child<QRadioButton>(*window, "optChMemGrp_1")->click();
    EXPECT_EQ(window->ChNumNow(), ChGroupSize + Ch5 + 1);
    EXPECT_EQ(grid(*window)->currentRow(), Ch5 + 1);
}

TEST(frmChMem, TabLeavesTheGridAndShiftTabComesBack) {
    ChMemBench bench;
    auto window = bench.open();
    // Focus changes need an active window; the assert stops the test if the platform never
    // activates it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    grid(*window)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), grid(*window));
    const int row = grid(*window)->currentRow();
    // Tab must move focus to some other widget of the same window.
    QTest::keyClick(grid(*window), Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, grid(*window));
    EXPECT_TRUE(window->isAncestorOf(next));
    // Backtab must return to the grid with its cursor row unchanged.
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid(*window));
    EXPECT_EQ(grid(*window)->currentRow(), row);
}

TEST(frmChMem, OpeningAnErasedChannelCopiesTheDefaultAndNamesIt) {
    ChMemBench bench;
    // Precondition: the fresh image has byte 0 of Ch42 at 0xFF, the state the test name calls
    // erased.
    ASSERT_EQ(bench.rec(Ch42)[0], 0xFF);
    auto window = bench.open();
    clickRow(*window, Ch42);
    child<QCheckBox>(*window, "chkOpenCh")->click();

    // Opening copies DefChInfo whole; only the name is replaced, with CH-42 in the encoding
    // ChNameToIic gives.
    ChRecord expected = bench.ws.chMem.DefChInfo;
    expected.setNameBytes(ChNameToIic("CH-42"));
    EXPECT_EQ(bench.rec(Ch42), expected);
    EXPECT_EQ(child<QLineEdit>(*window, "txtMemName")->text(), "CH-42");
    // The default record's frequency and the new name reach the grid at once.
    EXPECT_EQ(cell(*window, Ch42, 1), "144.00000");
    EXPECT_EQ(cell(*window, Ch42, 2), "CH-42");
}

TEST(frmChMem, ClosingThenReopeningKeepsTheSettings) {
    ChMemBench bench;
    bench.rec(Ch7) = plusShiftRecord();
    auto window = bench.open();
    clickRow(*window, Ch7);
    QCheckBox* openBox = child<QCheckBox>(*window, "chkOpenCh");

    openBox->click();
    // Closing changes only byte 31 to 0x80; every other byte stays, which is what lets reopening
    // restore plusShiftRecord exactly.
    ChRecord closed = plusShiftRecord();
    closed[31] = 0x80;
    EXPECT_EQ(bench.rec(Ch7), closed);
    EXPECT_FALSE(openBox->isChecked());
    EXPECT_EQ(cell(*window, Ch7, 1), "");
    EXPECT_EQ(cell(*window, Ch7, 2), "");
    EXPECT_EQ(child<QLineEdit>(*window, "txtMemName")->text(), "");

    openBox->click();
    EXPECT_EQ(bench.rec(Ch7), plusShiftRecord());
    EXPECT_EQ(cell(*window, Ch7, 1), "145.12500");
    // The power list is read back from the untouched record after reopening.
    EXPECT_EQ(child<QComboBox>(*window, "cboPower")->currentIndex(), 3);
}

TEST(frmChMem, CallAndVfoCannotBeClosedOrLockedOut) {
    ChMemBench bench;
    auto window = bench.open();
    // Both groups are checked, since each has its own CALL and VFO records.
    for (int group : {0, 1}) {
        child<QRadioButton>(*window, group == 0 ? "optChMemGrp_0" : "optChMemGrp_1")->click();
        for (int position : {chpos::Call, chpos::Vfo}) {
            // Maps group and grid position to the record index the window reports.
            const int index = recordIndexOf(group, position);
            clickRow(*window, position);
            ASSERT_EQ(window->ChNumNow(), index);
            const ChRecord before = bench.rec(index);
            QCheckBox* openBox = child<QCheckBox>(*window, "chkOpenCh");
            // The window undoes both clicks: the boxes snap back and the record is byte-for-byte
            // unchanged.
            openBox->click();
            EXPECT_TRUE(openBox->isChecked()) << index;
            QCheckBox* lockout = child<QCheckBox>(*window, "chkLockOut");
            lockout->click();
            EXPECT_FALSE(lockout->isChecked()) << index;
            EXPECT_EQ(bench.rec(index), before) << index;
        }
    }
    child<QRadioButton>(*window, "optChMemGrp_0")->click();
    // An ordinary channel, for contrast, takes lock-out.
    bench.rec(Ch5) = plusShiftRecord();
    clickRow(*window, Ch5);
    child<QCheckBox>(*window, "chkLockOut")->click();
    EXPECT_TRUE(bench.rec(Ch5).lockout());
    // On this record lock-out sets byte 31 to 0x01.
    EXPECT_EQ(bench.rec(Ch5)[31], 0x01);
}

// One frequency-entry case: the box's object name, the typed text, what the box shows after
// leaving, a builder of the expected record, and the expected tooltip.
struct EntryCase {
    const char* box;
    const char* typed;
    const char* shown;
    ChRecord (*stored)();
    const char* notice;  // the box's tooltip afterwards; empty: the box is not marked
};

// Names the case in gtest output by box and typed text.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.box << " " << c.typed;
}

class FrequencyEntry : public ::testing::TestWithParam<EntryCase> {};

// The channel is in band 0 with receive step 12.5 kHz; split channels transmit with 25 kHz.
TEST_P(FrequencyEntry, LeavingTheBoxValidatesShowsAndStores) {
    const EntryCase& c = GetParam();
    ChMemBench bench;
    // Only the transmit box needs a split record; on the plus-shift record txtTxFre is hidden and
    // txtOffset is shown.
    const bool split = std::string(c.box) == "txtTxFre";
    bench.rec(Ch5) = split ? splitRecord() : plusShiftRecord();
    auto window = bench.open();
    clickRow(*window, Ch5);
    QLineEdit* box = child<QLineEdit>(*window, c.box);
    // Typing alone stores nothing; the store happens on the focus-out that follows.
    typeInto(box, c.typed);
    leave(box);
    EXPECT_EQ(box->text(), c.shown);
    EXPECT_EQ(bench.rec(Ch5), c.stored());
    // Whatever box was edited, the grid's frequency column must match the receive box.
    EXPECT_EQ(cell(*window, Ch5, 1), child<QLineEdit>(*window, "txtRxFre")->text());
    // A changed entry is marked until the next edit; status panel 1 belongs to the lock.
    EXPECT_EQ(box->toolTip(), c.notice);
    // A box has a style sheet exactly when it carries a notice.
    EXPECT_EQ(box->styleSheet().isEmpty(), std::string(c.notice).empty());
}

// Frequencies are in units of 10 Hz: 14511250 shows as 145.11250 MHz.
ChRecord rxAt(int32_t v) {
    ChRecord r = plusShiftRecord();
    r.setRxFrequency(static_cast<uint32_t>(v));
    return r;
}

// The offset uses the same 10 Hz units: 60000 shows as 0.60000.
ChRecord offsetOf(int32_t v) {
    ChRecord r = plusShiftRecord();
    r.setOffset(static_cast<uint32_t>(v));
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FrequencyEntry,
    ::testing::Values(
        EntryCase{"txtRxFre", "145.1234", "145.11250", [] { return rxAt(14511250); },
                  "145.1234 stored as 145.11250 (12.5 kHz step)"},
        EntryCase{"txtRxFre", "200", "175.98750", [] { return rxAt(17598750); },
                  "200 is outside the band 134.000 - 175.995 MHz: stored as 175.98750"},
        EntryCase{"txtRxFre", "100", "175.98750", [] { return rxAt(17598750); },
                  "100 is outside the band 134.000 - 175.995 MHz: stored as 175.98750"},
        EntryCase{"txtRxFre", "abc", "134.00000", [] { return rxAt(13400000); },
                  "Not a number: stored as 134.00000"},
        EntryCase{"txtRxFre", "145.125", "145.12500", plusShiftRecord, ""},
        EntryCase{"txtRxFre", "145.024995", "145.02500", [] { return rxAt(14502500); },
                  "145.024995 stored as 145.02500"},
        EntryCase{"txtTxFre", "146.4", "146.40000",
                  [] {
                      // 146.4 is a multiple of 25 kHz, so it is stored without a notice.
                      ChRecord r = splitRecord();
                      r.setTxFrequency(14640000);
                      return r;
                  },
                  ""},
        EntryCase{"txtTxFre", "146.41", "146.40000",
                  [] {
                      // 146.41 lies between 146.400 and 146.425 and goes down to 146.40000.
                      ChRecord r = splitRecord();
                      r.setTxFrequency(14640000);
                      return r;
                  },
                  "146.41 stored as 146.40000 (25 kHz step)"},
        EntryCase{"txtOffset", "69.99", "69.95000", [] { return offsetOf(6995000); },
                  "69.99 stored as 69.95000 (50 kHz step)"},
        EntryCase{"txtOffset", "70", "0.60000", [] { return offsetOf(60000); },
                  "70 is 70 MHz or more: stored as the default offset 0.60000"},
        EntryCase{"txtOffset", "", "0.60000", plusShiftRecord, "Not a number: stored as 0.60000"},
        EntryCase{"txtOffset", "0.6", "0.60000", plusShiftRecord, ""}));

TEST(frmChMem, TheChangedEntryMarkStaysUntilTheNextEditOrChannel) {
    // Simplified Chinese checks that the notices follow the language.
    ChMemBench bench(lang::SimplifiedChinese);
    bench.rec(Ch5) = plusShiftRecord();
    bench.rec(Ch7) = plusShiftRecord();
    auto window = bench.open();
    clickRow(*window, Ch5);
    QLineEdit* rx = child<QLineEdit>(*window, "txtRxFre");
    typeInto(rx, "145.1234");
    leave(rx);
    EXPECT_EQ(rx->toolTip(), "145.1234 已存为 145.11250（步进 12.5 kHz）");
    EXPECT_FALSE(rx->styleSheet().isEmpty());
    // Choosing a step stores it but does not touch the mark.
    choose(child<QComboBox>(*window, "cboRxStep"), 0);
    EXPECT_FALSE(rx->toolTip().isEmpty());
    // Any new typing clears the mark at once, before the box is left.
    typeInto(rx, "1");
    EXPECT_TRUE(rx->toolTip().isEmpty());
    EXPECT_TRUE(rx->styleSheet().isEmpty());

    // With step 0 chosen, the out-of-band clamp lands on 175.99500 instead of the 175.98750 seen
    // under the 12.5 kHz step.
    typeInto(rx, "300");
    leave(rx);
    EXPECT_EQ(rx->toolTip(), "300 超出频段 134.000 - 175.995 MHz，已存为 175.99500");
    // Moving to another channel also clears the mark.
    clickRow(*window, Ch7);
    EXPECT_TRUE(rx->toolTip().isEmpty());
    EXPECT_TRUE(rx->styleSheet().isEmpty());
}

// A step choice stores only the step; the frequency moves at the next store of the group, and
// the box of the frequency moved is marked then, whichever box was left.
TEST(frmChMem, AStepChangeMarksTheFrequencyTheNextStoreMoves) {
    ChMemBench bench;
    // Both channels start at 146.52000 under step 0.
    ChRecord offsetChannel = plusShiftRecord();
    offsetChannel.setRxFrequency(14652000);
    offsetChannel.setRxStep(0);
    bench.rec(Ch5) = offsetChannel;
    ChRecord splitChannel = splitRecord();
    splitChannel.setRxFrequency(14652000);
    splitChannel.setRxStep(0);
    bench.rec(Ch7) = splitChannel;
    auto window = bench.open();
    QLineEdit* rx = child<QLineEdit>(*window, "txtRxFre");
    QLineEdit* tx = child<QLineEdit>(*window, "txtTxFre");
    QLineEdit* offset = child<QLineEdit>(*window, "txtOffset");

    clickRow(*window, Ch5);
    // Step index 3 is 12.5 kHz, as the notice below names; the choice stores the step only,
    // leaving record and box at 146.52000.
    choose(child<QComboBox>(*window, "cboRxStep"), 3);
    EXPECT_EQ(rx->text(), "146.52000");
    EXPECT_EQ(bench.rec(Ch5).rxFrequency(), 14652000u);
    // Storing the offset stores the whole group: 146.52 is 11721.6 steps of 12.5 kHz, so it moves
    // down to 146.51250 and the receive box, not the offset box that was left, gets the mark.
    typeInto(offset, "0.6");
    leave(offset);
    EXPECT_EQ(bench.rec(Ch5).rxFrequency(), 14651250u);
    EXPECT_EQ(rx->text(), "146.51250");
    EXPECT_EQ(rx->toolTip(), "146.52000 stored as 146.51250 (12.5 kHz step)");
    EXPECT_FALSE(rx->styleSheet().isEmpty());
    EXPECT_TRUE(offset->toolTip().isEmpty());

    clickRow(*window, Ch7);
    // Transmit step index 9 is 100 kHz, per the notice below.
    choose(child<QComboBox>(*window, "cboTxStep"), 9);
    typeInto(rx, "146.52");
    leave(rx);
    // Leaving the receive box stores the group: 146.52 stays unmarked, while transmit 146.12500
    // drops to the 100 kHz step 146.10000 and the transmit box is marked.
    EXPECT_EQ(bench.rec(Ch7).rxFrequency(), 14652000u);
    EXPECT_TRUE(rx->toolTip().isEmpty());
    EXPECT_EQ(bench.rec(Ch7).txFrequency(), 14610000u);
    EXPECT_EQ(tx->text(), "146.10000");
    EXPECT_EQ(tx->toolTip(), "146.12500 stored as 146.10000 (100 kHz step)");
    EXPECT_FALSE(tx->styleSheet().isEmpty());
}

TEST(frmChMem, TypingAFrequencyIsMirroredIntoTheGridBeforeItIsStored) {
    ChMemBench bench;
    bench.rec(Ch5) = plusShiftRecord();
    auto window = bench.open();
    clickRow(*window, Ch5);
    QLineEdit* rx = child<QLineEdit>(*window, "txtRxFre");
    // Each keystroke copies the text to the grid as is.
    typeInto(rx, "146.2");
    EXPECT_EQ(cell(*window, Ch5, 1), "146.2");
    // With the trailing x the text stops being copied, so the grid keeps the last copied 146.2.
    typeInto(rx, "146.2x");
    EXPECT_EQ(cell(*window, Ch5, 1), "146.2");
    // Nothing reaches the record before the box is left.
    EXPECT_EQ(bench.rec(Ch5), plusShiftRecord());
}

TEST(frmChMem, ADoubleClickOnTheReceiveBoxRunsTheOpenRule) {
    ChMemBench bench;
    // Ch5 differs from the full record only in byte 0.
    ChRecord noFrequency = plusShiftRecord();
    noFrequency[0] = 0x00;
    bench.rec(Ch5) = noFrequency;
    bench.rec(Ch7) = plusShiftRecord();
    auto window = bench.open();
    QLineEdit* rx = child<QLineEdit>(*window, "txtRxFre");
    clickRow(*window, Ch7);
    // On the full Ch7 record the double-click leaves every byte as it was.
    mouse(rx, QEvent::MouseButtonDblClick, rx->rect().center());
    EXPECT_EQ(bench.rec(Ch7), plusShiftRecord());

    clickRow(*window, Ch5);
    mouse(rx, QEvent::MouseButtonDblClick, rx->rect().center());
    // On Ch5 the double-click replaces the record with DefChInfo and shows its frequency.
    EXPECT_EQ(bench.rec(Ch5), bench.ws.chMem.DefChInfo);
    EXPECT_EQ(rx->text(), "144.00000");
    EXPECT_EQ(cell(*window, Ch5, 1), "144.00000");
}

TEST(frmChMem, PlusShiftOnASplitChannelClearsTheTransmitBytesAndShowsTheOffset) {
    ChMemBench bench;
    bench.rec(Ch5) = splitRecord();
    auto window = bench.open();
    clickRow(*window, Ch5);
    QLineEdit* tx = child<QLineEdit>(*window, "txtTxFre");
    QLineEdit* offset = child<QLineEdit>(*window, "txtOffset");
    EXPECT_FALSE(tx->isHidden());
    EXPECT_TRUE(offset->isHidden());

    // Plus shift writes 0x31 to byte 5 and zeroes bytes 17 to 21, and nothing else.
    child<QRadioButton>(*window, "optFreMode_2")->click();
    ChRecord expected = splitRecord();
    expected[5] = 0x31;
    for (std::size_t i = 17; i <= 21; ++i) {
        expected[i] = 0;
    }
    EXPECT_EQ(bench.rec(Ch5), expected);
    // The transmit controls hide and the offset controls show, with the record's unchanged offset
    // 0.60000.
    EXPECT_TRUE(tx->isHidden());
    EXPECT_TRUE(child<QComboBox>(*window, "cboTxStep")->isHidden());
    EXPECT_FALSE(offset->isHidden());
    EXPECT_FALSE(child<QLabel>(*window, "lblOffset")->isHidden());
    EXPECT_EQ(offset->text(), "0.60000");

    // Back to split: the transmit frequency is seeded from the receive frequency and step.
    child<QRadioButton>(*window, "optFreMode_0")->click();
    EXPECT_EQ(tx->text(), "145.12500");
    EXPECT_EQ(child<QComboBox>(*window, "cboTxStep")->currentIndex(), 3);
    EXPECT_EQ(bench.rec(Ch5).txFrequency(), 14512500u);
    EXPECT_EQ(bench.rec(Ch5).txStep(), 3u);
    EXPECT_EQ(bench.rec(Ch5).shiftDir(), shift::None);
}

// One option-control case: the control's object name, the list item to choose, and the one byte
// and value the record must then hold.
struct OptionCase {
    const char* control;
    int choice;  // list item; for boxes and option buttons unused
    std::size_t byte;
    uint8_t expected;
};

void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.control << " " << c.choice;
}

class OptionWrite : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionWrite, WritesItsFieldAtOnceAndNothingElse) {
    const OptionCase& c = GetParam();
    ChMemBench bench;
    bench.rec(Ch5) = splitRecord();
    auto window = bench.open();
    clickRow(*window, Ch5);
    // Found as QObject so one case type covers lists, check boxes and option buttons.
    QObject* control = window->findChild<QObject*>(c.control);
    ASSERT_NE(control, nullptr);
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        choose(list, c.choice);
    } else {
        // A button case is a single click, which toggles a check box or selects an option button.
        qobject_cast<QAbstractButton*>(control)->click();
    }
    ChRecord expected = splitRecord();
    // Exactly one byte may change; any other difference fails the whole-record compare.
    expected[c.byte] = c.expected;
    EXPECT_EQ(bench.rec(Ch5), expected);
}

// Several controls write the same byte, 22 or 24, so each case also proves the control leaves the
// rest of that byte as it was.
INSTANTIATE_TEST_SUITE_P(
    Controls, OptionWrite,
    ::testing::Values(OptionCase{"cboPower", 1, 22, 0x11}, OptionCase{"cboPttIdSort", 0, 22, 0x30},
                      OptionCase{"cboOsTtEnc", 32, 23, 32}, OptionCase{"cboOsTtDec", 8, 24, 0xA8},
                      OptionCase{"cboScrFreSel", 7, 24, 0xF4},
                      OptionCase{"cboSpUnmute", 2, 11, 0x20},
                      OptionCase{"cboMskCallList", 10, 6, 0x1A},
                      OptionCase{"cboRxStep", 9, 5, 0x90}, OptionCase{"cboTxStep", 4, 21, 0x04},
                      OptionCase{"chkCompand", 0, 24, 0x24}, OptionCase{"chkFmNarrow", 0, 15, 0x00},
                      OptionCase{"chkBeatShift", 0, 16, 0x00}, OptionCase{"chkRev", 0, 6, 0x03},
                      OptionCase{"optOptSignal_0", 0, 22, 0x30}));

TEST(frmChMem, ToneListsWriteBothBytes) {
    ChMemBench bench;
    bench.rec(Ch5) = plusShiftRecord();
    auto window = bench.open();
    clickRow(*window, Ch5);
    QComboBox* decode = child<QComboBox>(*window, "cboCtdcsDec");
    // The decode list's item count is fixed at 261.
    ASSERT_EQ(decode->count(), 261);
    // The lists show the tones the record comment lists.
    EXPECT_EQ(decode->currentText(), "218.1");
    EXPECT_EQ(child<QComboBox>(*window, "cboCtdcsEnc")->currentText(), "D023N");
    // Each choice writes a two-byte code field; the expected values pin the mapping for these two
    // items.
    choose(decode, 155);
    choose(child<QComboBox>(*window, "cboCtdcsEnc"), 1);
    EXPECT_EQ(bench.rec(Ch5).decodeCode(), 0x2754);
    EXPECT_EQ(bench.rec(Ch5).encodeCode(), 670);
}

TEST(frmChMem, OutOfRangeValuesShowTheFirstItemAndStayStoredUntilChosen) {
    ChMemBench bench;
    ChRecord odd = plusShiftRecord();
    odd[23] = 40;
    odd[22] = 0x75;  // power 7, signalling 5
    odd[6] = 0x1C;   // MSK call list 12
    bench.rec(Ch5) = odd;
    auto window = bench.open();
    clickRow(*window, Ch5);
    QComboBox* encode = child<QComboBox>(*window, "cboOsTtEnc");
    // Values past a list's end select item 0 for display only.
    EXPECT_EQ(encode->currentText(), "None");
    EXPECT_EQ(child<QComboBox>(*window, "cboPower")->currentText(), "Low1");
    EXPECT_EQ(child<QComboBox>(*window, "cboMskCallList")->currentText(), "None");
    EXPECT_TRUE(child<QRadioButton>(*window, "optOptSignal_0")->isChecked());
    // Showing the channel writes nothing back.
    EXPECT_EQ(bench.rec(Ch5), odd);

    // Leaving and revisiting the channel does not repair the values either.
    clickRow(*window, Ch7);
    clickRow(*window, Ch5);
    EXPECT_EQ(bench.rec(Ch5), odd);
    // Only an explicit choice writes the byte.
    choose(encode, 0);
    EXPECT_EQ(bench.rec(Ch5)[23], 0);
}

TEST(frmChMem, TheNameIsMirroredWhileTypedAndStoredAsTheRadioShowsIt) {
    ChMemBench bench;
    bench.rec(Ch5) = plusShiftRecord();
    auto window = bench.open();
    clickRow(*window, Ch5);
    QLineEdit* name = child<QLineEdit>(*window, "txtMemName");
    EXPECT_EQ(name->text(), "ABC");
    // The typed text is copied to the grid raw while the record's name bytes stay as they were.
    typeInto(name, "a#b");
    EXPECT_EQ(cell(*window, Ch5, 2), "a#b");
    EXPECT_EQ(bench.rec(Ch5).nameBytes(), plusShiftRecord().nameBytes());
    leave(name);
    // On leaving, the name is stored in the radio's six-byte form, two bytes kept and the rest
    // 0xFF.
    EXPECT_EQ(bench.rec(Ch5).nameBytes(), (ChNameBytes{0x41, 0x42, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Box and grid then show the stored form, AB, not the typed text.
    EXPECT_EQ(name->text(), "AB");
    EXPECT_EQ(cell(*window, Ch5, 2), "AB");
}

TEST(frmChMem, CallAndVfoKeepNoName) {
    ChMemBench bench;
    auto window = bench.open();
    // Both rows of group 0 are tried with the same typed name.
    for (int position : {chpos::Vfo, chpos::Call}) {
        clickRow(*window, position);
        QLineEdit* name = child<QLineEdit>(*window, "txtMemName");
        typeInto(name, "abc");
        leave(name);
        // CALL and VFO store no name: all six name bytes are 0xFF.
        EXPECT_EQ(bench.rec(position).nameBytes(),
                  (ChNameBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}))
            << position;
        EXPECT_EQ(name->text(), "");
        EXPECT_EQ(cell(*window, position, 2), "");
    }
    // A VFO loses a stored name as soon as it is shown.
    bench.rec(chrec::RightVfo).setNameBytes(ChNameToIic("XYZ"));
    child<QRadioButton>(*window, "optChMemGrp_1")->click();
    // Merely showing that VFO in group 1 clears its name bytes.
    clickRow(*window, chpos::Vfo);
    EXPECT_EQ(bench.rec(chrec::RightVfo).nameBytes(),
              (ChNameBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(frmChMem, TheLockTakesTheHighlightAndTheGridIsNeverEdited) {
    ChMemBench bench;
    bench.rec(Ch5) = plusShiftRecord();
    auto window = bench.open();
    QTableWidget* g = grid(*window);
    clickRow(*window, Ch7);
    EXPECT_EQ(selectedRows(*window), std::vector<int>{Ch7});

    // The lock state lives on the workspace; applyChannelLock must be called for the window to
    // read it.
    bench.ws.ChLockState = "ShowLock";
    window->applyChannelLock();
    // Under the lock the selection is cleared, and the current row shows only through the
    // highlight colour.
    EXPECT_TRUE(g->selectedItems().isEmpty());
    clickRow(*window, Ch5);
    EXPECT_EQ(window->ChNumNow(), Ch5);
    EXPECT_TRUE(g->selectedItems().isEmpty());
    EXPECT_EQ(g->item(Ch5, 1)->background().color(), QColor(232, 250, 184));
    // Editing through the grid is off, both by triggers and by item flags.
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (int column = 0; column < g->columnCount(); ++column) {
        EXPECT_FALSE(g->item(Ch5, column)->flags() & Qt::ItemIsEditable);
    }

    // Unlocking restores the normal selection, but editing through the grid stays off.
    bench.ws.ChLockState = "ShowNo";
    window->applyChannelLock();
    clickRow(*window, Ch7);
    EXPECT_EQ(selectedRows(*window), std::vector<int>{Ch7});
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(frmChMem, ANewImageShowsTheLeftVfoAndADistributionTheLeftChannel00) {
    ChMemBench bench;
    auto window = bench.open();
    child<QRadioButton>(*window, "optChMemGrp_1")->click();
    clickRow(*window, Ch10);
    ASSERT_EQ(window->ChNumNow(), 116);

    // Writing a record into TempData and running SoftDisplay acts as a new image.
    bench.ws.TempData.copyIn(recordAddress(Ch5), plusShiftRecord().bytes);
    SoftDisplay(bench.ws);
    // After that the window moves to channel 00 of group 0 and shows Ch5's name.
    EXPECT_EQ(window->ChNumNow(), 0);
    EXPECT_TRUE(child<QRadioButton>(*window, "optChMemGrp_0")->isChecked());
    EXPECT_EQ(child<QLineEdit>(*window, "txtMemChNo")->text(), "00");
    EXPECT_EQ(cell(*window, Ch5, 2), "ABC");
    EXPECT_EQ(grid(*window)->item(Ch5, 0)->background().color(), QColor(246, 201, 248));

    child<QRadioButton>(*window, "optChMemGrp_1")->click();
    clickRow(*window, Ch10);
    // NewFileSol returns the window to the left VFO, and the fresh image has no name at Ch5.
    NewFileSol(bench.ws);
    EXPECT_EQ(window->ChNumNow(), chrec::LeftVfo);
    EXPECT_EQ(cell(*window, Ch5, 2), "");
}

// The fields of the panel that show a record: every box, list and option of its frames.
std::vector<QWidget*> recordFields(QWidget& window) {
    // Walks the six frames of the panel that show a record.
    std::vector<QWidget*> fields;
    for (const char* frame :
         {"fraFre", "fraCmx138", "fraProgVfo", "fraCtDcs", "fraOption", "fraOptSignal"}) {
        for (QWidget* w : child<QGroupBox>(window, frame)->findChildren<QWidget*>()) {
            // Labels and widgets that take no focus are left out.
            if (w->focusPolicy() != Qt::NoFocus && !qobject_cast<QLabel*>(w)) {
                fields.push_back(w);
            }
        }
    }
    return fields;
}

void activate(QWidget& window) {
    // Focus checks need an active window; an activation failure is reported here.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST(frmChMem, AClosedChannelShowsNothingTakesNoFocusAndNoKeyChangesIt) {
    // The closed-channel rules are checked in both languages.
    for (int language : {lang::English, lang::SimplifiedChinese}) {
        SCOPED_TRACE(language);
        ChMemBench bench(language);
        bench.rec(Ch7) = plusShiftRecord();
        ChRecord closed = plusShiftRecord();
        // Ch5 is closed with byte 24 also at 0xFF; the save check at the end relies on that value.
        closed[24] = 0xFF;
        closed[31] = 0xFF;
        bench.rec(Ch5) = closed;
        auto window = bench.open();
        activate(*window);
        // The channel shown before had values in every field; none of them stays.
        clickRow(*window, Ch7);
        clickRow(*window, Ch5);
        ASSERT_EQ(window->ChNumNow(), Ch5);

        const std::vector<QWidget*> fields = recordFields(*window);
        // At least 25 fields guards against the frame names matching nothing.
        ASSERT_GE(fields.size(), 25u);
        for (QWidget* field : fields) {
            EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
            if (auto* box = qobject_cast<QLineEdit*>(field);
                box && !box->objectName().startsWith("txtVfoRange")) {
                EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
            } else if (auto* list = qobject_cast<QComboBox*>(field)) {
                // Index -1 means no item is shown.
                EXPECT_EQ(list->currentIndex(), -1) << list->objectName().toStdString();
            } else if (auto* button = qobject_cast<QAbstractButton*>(field)) {
                EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
            }
        }

        // Tab from the grid goes round the window without entering a field.
        grid(*window)->setFocus();
        // Twelve Tab presses go round the window; focus must never land on a field.
        for (int k = 0; k < 12; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(std::find(fields.begin(), fields.end(), focus) == fields.end())
                << focus->objectName().toStdString();
        }
        // Nor does a key sent to a field reach the record: the lists' keys of the report first.
        for (QWidget* field : fields) {
            // A disabled field refuses focus.
            field->setFocus();
            EXPECT_NE(QApplication::focusWidget(), field) << field->objectName().toStdString();
            QTest::keyClick(field, Qt::Key_Home, Qt::ControlModifier);
            for (Qt::Key key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_5, Qt::Key_Tab}) {
                QTest::keyClick(field, key);
            }
        }
        // No key reached the record.
        EXPECT_EQ(bench.rec(Ch5), closed);
        // SetConvIicDat writes the records into TempData; byte 24 of Ch5 must still be 0xFF there.
        SetConvIicDat(bench.ws);
        EXPECT_EQ(bench.ws.TempData.at(recordAddress(Ch5) + 24), 0xFF);
    }
}

TEST(frmChMem, AnUndoOrRedoShowsTheRestoredValues) {
    ChMemBench bench;
    bench.rec(Ch7) = plusShiftRecord();
    // Restarts the history from the current records, so the undo count starts at zero.
    bench.ws.history().restart(bench.ws);
    auto window = bench.open();
    clickRow(*window, Ch7);
    QComboBox* scrambler = child<QComboBox>(*window, "cboScrFreSel");
    ASSERT_EQ(scrambler->currentIndex(), 2);
    // The scrambler choice and the close make two separate steps.
    choose(scrambler, 5);
    child<QCheckBox>(*window, "chkOpenCh")->click();
    ASSERT_EQ(bench.ws.history().undoCount(), 2u);
    // The closed channel shows an empty scrambler list.
    EXPECT_EQ(scrambler->currentIndex(), -1);

    // The first undo reopens the channel, with the scrambler enabled on its chosen item 5.
    ASSERT_TRUE(bench.ws.history().undo(bench.ws));
    EXPECT_TRUE(child<QCheckBox>(*window, "chkOpenCh")->isChecked());
    EXPECT_TRUE(scrambler->isEnabled());
    EXPECT_EQ(scrambler->currentIndex(), 5);
    // The second undo restores the record as it was loaded.
    ASSERT_TRUE(bench.ws.history().undo(bench.ws));
    EXPECT_EQ(bench.rec(Ch7), plusShiftRecord());
    EXPECT_EQ(scrambler->currentIndex(), 2);

    // Redo replays both steps in order.
    ASSERT_TRUE(bench.ws.history().redo(bench.ws));
    EXPECT_EQ(scrambler->currentIndex(), 5);
    ASSERT_TRUE(bench.ws.history().redo(bench.ws));
    EXPECT_FALSE(scrambler->isEnabled());
    EXPECT_EQ(scrambler->currentIndex(), -1);
}

TEST(frmChMem, AReadOrAnOpenShowsChannel00AtTheTopAndASaveKeepsEveryByte) {
    // Channel 00 with values its lists cannot show, a VFO with a name it cannot keep.
    ChRecord odd = plusShiftRecord();
    // Channel 00 with values its lists cannot show.
    odd[22] = 0x71;
    odd[23] = 40;
    // Builds the loaded image from a copy of the current TempData, with channel 00 replaced and
    // the left VFO given a name.
    const auto loaded = [&odd](Workspace& ws) {
        MemoryImage image = ws.TempData;
        image.copyIn(recordAddress(0), odd.bytes);
        ChRecord vfo = ws.chMem.ChInfo.at(chrec::LeftVfo);
        vfo.setNameBytes(ChNameToIic("VFONAM"));
        image.copyIn(recordAddress(chrec::LeftVfo), vfo.bytes);
        return image;
    };
    // The same image is taken in two ways: assigned to TempData and shown, or passed to
    // takeReadImage.
    const std::pair<const char*, void (*)(Workspace&, const MemoryImage&)> ways[] = {
        {"open",
         [](Workspace& ws, const MemoryImage& image) {
             ws.TempData = image;
             SoftDisplay(ws);
         }},
        {"read", [](Workspace& ws, const MemoryImage& image) { takeReadImage(ws, image); }},
    };
    for (const auto& [way, take] : ways) {
        SCOPED_TRACE(way);
        // What the passes alone keep of the image is what a save stored without the window.
        ChMemBench alone;
        const MemoryImage image = loaded(alone.ws);
        take(alone.ws, image);
        SetConvIicDat(alone.ws);

        ChMemBench bench;
        auto window = bench.open();
        // Ch42 is shown first, so the jump to 00 is observable.
        clickRow(*window, Ch42);
        take(bench.ws, image);
        EXPECT_EQ(window->ChNumNow(), 0);
        EXPECT_EQ(child<QLineEdit>(*window, "txtMemChNo")->text(), "00");
        EXPECT_EQ(child<QLineEdit>(*window, "txtRxFre")->text(), "145.12500");
        EXPECT_EQ(child<QComboBox>(*window, "cboPower")->currentIndex(), 0);
        EXPECT_EQ(grid(*window)->currentRow(), 0);
        // Row 0 must be at the top of the viewport, with the scrollbar at 0.
        EXPECT_EQ(grid(*window)->rowAt(0), 0);
        EXPECT_EQ(grid(*window)->verticalScrollBar()->value(), 0);

        // A window built only now shows the same.
        frmChMem later(bench.ws);
        EXPECT_EQ(later.ChNumNow(), 0);

        // Saving with the window open gives the same image as saving without it.
        SetConvIicDat(bench.ws);
        EXPECT_EQ(test::imageText(bench.ws.TempData), test::imageText(alone.ws.TempData));
        // The odd values stay, while the VFO name is cleared.
        EXPECT_EQ(bench.rec(0), odd);
        EXPECT_EQ(bench.rec(chrec::LeftVfo).nameBytes(),
                  (ChNameBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    }
}

TEST(frmChMem, EscInThePanelGoesBackToTheGridOnTheShownChannel) {
    ChMemBench bench;
    bench.rec(Ch7) = plusShiftRecord();
    auto window = bench.open();
    activate(*window);
    clickRow(*window, Ch7);
    // A text box, a list, a check box, an option button and the open box are each tried.
    for (const char* name : {"txtRxFre", "cboPower", "chkLockOut", "optFreMode_2", "chkOpenCh"}) {
        auto* field = child<QWidget>(*window, name);
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field) << name;
        // Esc returns focus to the grid on the shown row.
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), grid(*window)) << name;
        EXPECT_EQ(grid(*window)->currentRow(), Ch7) << name;
    }
    // In an open list Esc closes the list only.
    auto* power = child<QComboBox>(*window, "cboPower");
    power->setFocus();
    // With the list's popup open, Esc goes to the popup.
    power->showPopup();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // The first Esc closes only the popup and focus stays on the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), power);
    // A second Esc then goes back to the grid.
    QTest::keyClick(power, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), grid(*window));
    // None of the Esc presses changed the record.
    EXPECT_EQ(bench.rec(Ch7), plusShiftRecord());
}

TEST(frmChMem, EnterOrF2OpensAnEmptyRowAndEditsAnOpenOne) {
    ChMemBench bench;
    auto window = bench.open();
    activate(*window);
    // Return, keypad Enter and F2 each open a different closed row.
    const std::pair<int, Qt::Key> cases[] = {
        {Ch10, Qt::Key_Return}, {Ch10 + 1, Qt::Key_Enter}, {Ch10 + 2, Qt::Key_F2}};
    for (const auto& [position, key] : cases) {
        clickRow(*window, position);
        grid(*window)->setFocus();
        ASSERT_TRUE(bench.rec(position).closed());
        const std::size_t steps = bench.ws.history().undoCount();
        // Keypad Enter carries KeypadModifier as a real keypad key does.
        QTest::keyClick(grid(*window), key,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_FALSE(bench.rec(position).closed()) << position;
        // The opening is a step of its own, not merged into the next edit.
        EXPECT_EQ(bench.ws.history().undoCount(), steps + 1) << position;
        EXPECT_TRUE(child<QCheckBox>(*window, "chkOpenCh")->isChecked()) << position;
        // The new name is defaultChName of the row's position.
        EXPECT_EQ(cell(*window, position, 2), QString::fromStdString(defaultChName(position)));
        // Opening leaves focus on the grid.
        EXPECT_EQ(QApplication::focusWidget(), grid(*window)) << position;
        // On the channel now open the same key goes into its first field.
        QTest::keyClick(grid(*window), key,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(*window, "txtRxFre"));
    }
    // Space only chooses the row.
    clickRow(*window, Ch42);
    press(*window, Qt::Key_Space);
    // Space leaves the closed row closed.
    EXPECT_TRUE(bench.rec(Ch42).closed());
}

// Expected texts for one language: the open box caption, the scrambler label, item 7 of the
// scrambler list, item 0 of the unmute list, item 0 of the decode list and the window title.
struct CaptionCase {
    int language;
    const char* openClose;
    const char* scrambler;
    const char* userScrambler;
    const char* spUnmute;
    const char* toneOff;
    const char* title;
};

TEST(frmChMem, CaptionsAndListsFollowTheLanguage) {
    // English and Simplified Chinese are checked case by case.
    for (const CaptionCase& c : {CaptionCase{lang::English, "Open/Close Channel", "Scrambler Freq.",
                                             "User", "QT/DQT", "OFF", "Channel Info"},
                                 CaptionCase{lang::SimplifiedChinese, "开启/关闭信道", "扰频频率",
                                             "自定义频率", "载波和QT/DQT", "无", "信道信息"}}) {
        ChMemBench bench(c.language);
        auto window = bench.open();
        // The captions carry mnemonics; their texts are the table's.
        EXPECT_EQ(withoutMnemonic(child<QCheckBox>(*window, "chkOpenCh")->text()), c.openClose);
        EXPECT_EQ(withoutMnemonic(child<QLabel>(*window, "lblScrFreSel")->text()), c.scrambler);
        EXPECT_EQ(child<QComboBox>(*window, "cboScrFreSel")->itemText(7), c.userScrambler);
        EXPECT_EQ(child<QComboBox>(*window, "cboSpUnmute")->itemText(0), c.spUnmute);
        EXPECT_EQ(child<QComboBox>(*window, "cboCtdcsDec")->itemText(0), c.toneOff);
        EXPECT_EQ(window->windowTitle(), c.title);
    }
    ChMemBench english;
    auto window = english.open();
    // Item counts of the lists, checked in English only.
    const std::pair<const char*, int> counts[] = {
        {"cboPower", 5},     {"cboOsTtEnc", 33},     {"cboOsTtDec", 9},   {"cboSpUnmute", 3},
        {"cboPttIdSort", 2}, {"cboMskCallList", 11}, {"cboScrFreSel", 8}, {"cboRxStep", 10}};
    for (const auto& [name, count] : counts) {
        EXPECT_EQ(child<QComboBox>(*window, name)->count(), count) << name;
    }
    EXPECT_EQ(child<QComboBox>(*window, "cboOsTtEnc")->itemText(32), "32");
    EXPECT_EQ(child<QComboBox>(*window, "cboRxStep")->itemText(1), "6.25");
    EXPECT_EQ(child<QComboBox>(*window, "cboPttIdSort")->itemText(1), "MSK");
    EXPECT_EQ(withoutMnemonic(child<QRadioButton>(*window, "optFreMode_3")->text()), "Minus Shift");
    // The VFO range boxes show 134 and 175, read-only.
    EXPECT_EQ(child<QLineEdit>(*window, "txtVfoRange_0")->text(), "134");
    EXPECT_EQ(child<QLineEdit>(*window, "txtVfoRange_1")->text(), "175");
    EXPECT_FALSE(child<QLineEdit>(*window, "txtVfoRange_0")->isEnabled());

    // Under TraditionalChinese these captions and item 4 of the power list come out empty.
    ChMemBench traditional(lang::TraditionalChinese);
    auto silent = traditional.open();
    EXPECT_EQ(child<QCheckBox>(*silent, "chkOpenCh")->text(), "");
    EXPECT_EQ(child<QComboBox>(*silent, "cboPower")->itemText(4), "");
}

TEST(frmChMem, ActivationColoursTheChannelNode) {
    ChMemBench bench;
    QMdiArea area;
    // addSubWindow below reparents the window, so the area owns and deletes it.
    auto* window = new frmChMem(bench.ws);
    QStringList keys;
    // Connected before the window is added, so the emission on activation is caught.
    QObject::connect(window, &EditorWindow::treeNodeActivated,
                     [&](const QString& key) { keys.append(key); });
    QMdiSubWindow* frame = area.addSubWindow(window);
    area.show();
    frame->show();
    // Activating the sub-window must emit the tree key ChInfo.
    area.setActiveSubWindow(frame);
    QApplication::processEvents();
    EXPECT_TRUE(keys.contains("ChInfo"));
}

}  // namespace
}  // namespace rq810

/*
 * Tests the channel memory window's grid: selection by simulated mouse clicks with Shift and Ctrl,
 * and the shortcuts and context-menu actions for copy, cut, paste, delete, insert, move and sort.
 * GridBench loads a fresh image and puts three named open channels at left positions 05 to 07. It
 * restarts the history so each undo count is exact, and shows the window with scripted message
 * boxes whose texts told() drains. Pastes take either the window's own record format or CSV and
 * tab text run through the import rules. Long problem lists open a frmChList report, and the lock
 * test checks that every change is refused while copying still works.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>

#include "base/builtin_settings.h"
#include "channels/ch_mem.h"
#include "channels/ch_name.h"
#include "channels/channel_table_ops.h"
#include "channels/ui/frmChList.h"
#include "channels/ui/frmChMem.h"
#include "support/test_support.h"
#include "workspace/edit_history.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

// Group index of the right channels as passed to recordIndexOf.
constexpr int Right = 1;

// An open channel told apart by its frequency and name.
ChRecord channel(uint32_t rx, const std::string& name) {
    // Starts from a fixed byte image and then overwrites only the frequency and the name. The
    // frequency is in 10 Hz units, so 14512500 shows as 145.12500.
    ChRecord r;
    r.bytes = {0x01, 0x45, 0x12, 0x50, 0x00, 0x30, 0x13, 0x85, 0x08, 0x23, 0x20,
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x31, 0x05, 0xA4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    r.setRxFrequency(rx);
    r.setNameBytes(ChNameToIic(name));
    return r;
}

// A fresh image with channels at 05 to 07 of the left group, the window over it, nothing to undo.
struct GridBench : test::TestBench {
    GridBench() : TestBench(std::string(builtinSettingsTemplate())) {
        ws.LanguageCode = lang::English;
        LoadSoftFaceText(ws.SoftFaceText, ws.LanguageCode);
        ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
        NewFileSol(ws);
        rec(5) = channel(14512500, "FIVE");
        rec(6) = channel(14400000, "SIX");
        rec(7) = channel(14600000, "ALPHA");
        // The history is restarted after the three channels are placed, so every test starts with
        // zero undo steps.
        ws.history().restart(ws);
        window = std::make_unique<frmChMem>(ws);
        // Messages go to the bench's scripted boxes, where told() can read them.
        window->setMessageBoxes(&messages);
        window->show();
        QApplication::processEvents();
        // The clipboard is cleared so that a paste can only see what the test itself copied.
        QApplication::clipboard()->clear();
    }
    // Bounds-checked access to the workspace record at a raw table index.
    ChRecord& rec(int index) { return ws.chMem.ChInfo.at(static_cast<std::size_t>(index)); }
    QTableWidget* grid() { return window->findChild<QTableWidget*>("vsfgGridCh"); }
    // Grid rows are positions of the group shown. Column 1 shows the frequency (empty for a closed
    // channel) and column 2 shows the name.
    QString cell(int position, int column) { return grid()->item(position, column)->text(); }

    // Scrolls first so that the cell's rectangle lies inside the viewport. Then it sends a press
    // and a release to the viewport as a real click would, and the release reports no button still
    // held.
    void click(int position, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTableWidget* g = grid();
        g->scrollToItem(g->item(position, 1));
        const QPoint at = g->visualItemRect(g->item(position, 1)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, g->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              modifiers);
            QApplication::sendEvent(g->viewport(), &event);
        }
    }
    // Sent straight to the grid, so no keyboard focus is needed.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(grid(), &event);
    }
    // The ASSERT returns only from this helper, so a missing action fails the test without
    // stopping the caller.
    void menu(const char* name) {
        QAction* action = window->gridMenu()->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    // Drains the shown messages, so each call sees only the texts since the previous one.
    std::vector<std::string> told() {
        std::vector<std::string> texts;
        for (const auto& shown : messages.shown) {
            texts.push_back(shown.text);
        }
        messages.shown.clear();
        return texts;
    }
    std::unique_ptr<frmChMem> window;
};

TEST(frmChMemGrid, ShiftAndCtrlSelectRowsAndCopyPasteKeepsWholeRecords) {
    GridBench b;
    // Record 6 is closed, and the history is restarted again so the count below covers only the
    // pastes.
    b.rec(6).setClosed(true);
    b.ws.history().restart(b.ws);
    b.window->ShowChInfoPara();
    b.click(5);
    b.click(6, Qt::ShiftModifier);
    b.click(9, Qt::ControlModifier);
    // Shift extends from 5 to 6, and Ctrl adds 9. The current channel is the last one clicked.
    EXPECT_EQ(b.window->selectedPositions(), (std::vector<int>{5, 6, 9}));
    EXPECT_EQ(b.window->ChNumNow(), 9);
    b.key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat("application/x-rq810-channels"));
    // The own format carries 33 bytes per record, so three records make 99 bytes. Plain text in
    // the list layout is offered alongside for other programs.
    EXPECT_EQ(data->data("application/x-rq810-channels").size(), 3 * 33);
    EXPECT_TRUE(data->text().startsWith("group,pos,label,open,"));
    EXPECT_TRUE(data->text().contains("L,5,05,1,145.12500,")) << data->text().toStdString();
    EXPECT_TRUE(data->text().contains("L,6,06,0")) << data->text().toStdString();

    const ChTable before = b.ws.chMem.ChInfo;
    b.click(40);
    // The paste fills 40 onward in clipboard order, and the pasted rows become the selection.
    b.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(b.rec(40), before[5]);
    // The closed record keeps its bytes, and its row shows an empty frequency.
    EXPECT_EQ(b.rec(41), before[6]);  // closed, with every byte it had
    EXPECT_EQ(b.rec(42), before[9]);
    EXPECT_EQ(b.cell(40, 1), "145.12500");
    EXPECT_EQ(b.cell(40, 2), "FIVE");
    EXPECT_EQ(b.cell(41, 1), "");
    EXPECT_EQ(b.window->selectedPositions(), (std::vector<int>{40, 41, 42}));

    // Into the other group, from the row shown there.
    b.menu("mnuGridPasteOther");
    EXPECT_TRUE(b.window->findChild<QRadioButton*>("optChMemGrp_1")->isChecked());
    EXPECT_EQ(b.rec(recordIndexOf(Right, 40)), before[5]);
    EXPECT_EQ(b.cell(40, 2), "FIVE");

    // Each paste is one step.
    EXPECT_EQ(b.ws.history().undoCount(), 2u);
    ASSERT_TRUE(b.ws.history().undo(b.ws));
    EXPECT_EQ(b.rec(recordIndexOf(Right, 40)), before[recordIndexOf(Right, 40)]);
    // The grid redraws after undo and shows the right group's empty row 40.
    EXPECT_EQ(b.cell(40, 1), "");
    ASSERT_TRUE(b.ws.history().undo(b.ws));
    EXPECT_EQ(b.ws.chMem.ChInfo, before);
    ASSERT_TRUE(b.ws.history().redo(b.ws));
    EXPECT_EQ(b.rec(42), before[9]);
    EXPECT_TRUE(b.told().empty());
}

// Three records pasted at 98 fill only 98 and 99 and leave 100 alone. A paste aimed at CALL
// changes nothing, and each case is reported once.
TEST(frmChMemGrid, APastePastTheBlockOrOntoCallStopsAndSaysSo) {
    GridBench b;
    b.click(5);
    b.click(7, Qt::ShiftModifier);
    b.key(Qt::Key_C, Qt::ControlModifier);
    const ChTable before = b.ws.chMem.ChInfo;
    b.click(98);
    b.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(b.rec(98), before[5]);
    EXPECT_EQ(b.rec(99), before[6]);
    EXPECT_EQ(b.rec(100), before[100]);
    EXPECT_EQ(b.told(), std::vector<std::string>{"2 of 3 channels pasted: a paste stops at 99."});

    b.click(chpos::Call);
    b.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(b.rec(chrec::LeftCall), before[chrec::LeftCall]);
    EXPECT_EQ(b.told(), std::vector<std::string>{"0 of 3 channels pasted: a paste stops at CALL."});
}

TEST(frmChMemGrid, DeleteAndCutCloseAsTheBoxDoes) {
    GridBench b;
    const ChTable before = b.ws.chMem.ChInfo;
    b.click(5);
    b.key(Qt::Key_Delete);
    EXPECT_TRUE(b.rec(5).closed());
    // Delete only closes the record. Every other byte is kept, as the comparison with a copy
    // closed by hand shows.
    ChRecord expected = before[5];
    expected.setClosed(true);
    EXPECT_EQ(b.rec(5), expected);
    EXPECT_EQ(b.cell(5, 1), "");

    b.click(6);
    // Cut copies the record to the clipboard in the own format, then closes it.
    b.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(b.rec(6).closed());
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("application/x-rq810-channels"));
    b.click(chpos::Call);
    // Delete on CALL leaves it open and records no step, so the two steps are the delete and the
    // cut.
    b.key(Qt::Key_Delete);
    EXPECT_FALSE(b.rec(chrec::LeftCall).closed());

    EXPECT_EQ(b.ws.history().undoCount(), 2u);
    ASSERT_TRUE(b.ws.history().undo(b.ws));
    ASSERT_TRUE(b.ws.history().undo(b.ws));
    EXPECT_EQ(b.ws.chMem.ChInfo, before);
    EXPECT_EQ(b.cell(5, 2), "FIVE");
}

TEST(frmChMemGrid, CtrlUpAndDownMoveTheRowsAndTheShownChannelFollows) {
    GridBench b;
    const ChTable before = b.ws.chMem.ChInfo;
    b.click(6);
    b.click(7, Qt::ShiftModifier);
    // The selected rows 6 and 7 move up and the row above them drops to 7. The current channel and
    // the selection follow the moved rows.
    b.key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(b.rec(5), before[6]);
    EXPECT_EQ(b.rec(6), before[7]);
    EXPECT_EQ(b.rec(7), before[5]);
    EXPECT_EQ(b.window->ChNumNow(), 6);
    EXPECT_EQ(b.window->selectedPositions(), (std::vector<int>{5, 6}));
    EXPECT_EQ(b.cell(5, 2), "SIX");
    // Each move is its own step. The selection is 5 and 6 after the move up, 6 and 7 after the
    // first move down, and 7 and 8 after the second, which brings record 8 up to 6.
    b.key(Qt::Key_Down, Qt::ControlModifier);
    b.key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(b.rec(7), before[6]);
    EXPECT_EQ(b.rec(8), before[7]);
    EXPECT_EQ(b.rec(6), before[8]);
    EXPECT_EQ(b.ws.history().undoCount(), 3u);
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(b.ws.history().undo(b.ws));
    }
    EXPECT_EQ(b.ws.chMem.ChInfo, before);

    b.click(0);
    // Row 0 cannot move up: nothing changes and no step is recorded.
    b.key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(b.ws.chMem.ChInfo, before);
    EXPECT_EQ(b.ws.history().undoCount(), 0u);
}

TEST(frmChMemGrid, InsertOpensAnEmptyRowOnlyWhile99IsEmpty) {
    GridBench b;
    ASSERT_EQ(b.rec(99), emptyChRecord());
    const ChTable before = b.ws.chMem.ChInfo;
    b.click(5);
    // Insert at 5 opens an empty record there and shifts 5 onward down by one, which is allowed
    // only while 99 is empty.
    b.key(Qt::Key_Insert);
    EXPECT_EQ(b.rec(5), emptyChRecord());
    EXPECT_EQ(b.rec(6), before[5]);
    EXPECT_EQ(b.cell(6, 2), "FIVE");
    EXPECT_EQ(b.cell(5, 1), "");

    b.rec(99) = before[5];
    // A closed channel at 99 still counts as not empty, so the insert is refused with a message.
    b.rec(99).setClosed(true);
    const ChTable full = b.ws.chMem.ChInfo;
    b.menu("mnuGridInsert");
    EXPECT_EQ(b.ws.chMem.ChInfo, full);
    EXPECT_EQ(b.told(), std::vector<std::string>{"Channel 99 is not empty (a closed channel "
                                                 "keeps its settings): nothing was inserted."});
}

TEST(frmChMemGrid, TheContextMenuSortsAndSpeaksTheLanguage) {
    GridBench b;
    QMenu* menu = b.window->gridMenu();
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts.append(action->text());
    }
    // Menu texts carry the platform's native shortcut after a tab.
    EXPECT_TRUE(texts.contains("&Copy\t" +
                               QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText)))
        << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("&Sort"));
    // A right click outside the selection chooses its row first; inside it keeps the selection.
    b.click(5);
    b.click(6, Qt::ShiftModifier);
    const auto rightClick = [&](int position) {
        const QPoint at = b.grid()->visualItemRect(b.grid()->item(position, 1)).center();
        emit b.grid()->customContextMenuRequested(at);
        const bool shown = menu->isVisible();
        menu->hide();
        return shown;
    };
    EXPECT_TRUE(rightClick(5));
    EXPECT_EQ(b.window->selectedPositions(), (std::vector<int>{5, 6}));
    EXPECT_TRUE(rightClick(9));
    EXPECT_EQ(b.window->ChNumNow(), 9);
    EXPECT_EQ(b.window->selectedPositions(), std::vector<int>{9});
    // What the table would refuse is disabled: a move out of its block, an insert outside 00-99.
    const auto enabled = [&](const char* name) {
        return menu->findChild<QAction*>(name)->isEnabled();
    };
    const struct {
        int row;
        bool up, down, insert;
    } edges[] = {{0, false, true, true},
                 {9, true, true, true},
                 {99, true, false, true},
                 {ChMemoryCount, false, true, false},
                 {chpos::Call - 1, true, false, false}};
    for (const auto& e : edges) {
        EXPECT_TRUE(rightClick(e.row));
        EXPECT_EQ(enabled("mnuGridMoveUp"), e.up) << e.row;
        EXPECT_EQ(enabled("mnuGridMoveDown"), e.down) << e.row;
        EXPECT_EQ(enabled("mnuGridInsert"), e.insert) << e.row;
    }
    rightClick(9);
    b.ws.ChLockState = "ShowLock";
    b.window->applyChannelLock();
    // Under the lock the context menu is not shown.
    EXPECT_FALSE(rightClick(7));
    b.ws.ChLockState = "ShowNo";
    b.window->applyChannelLock();
    const ChTable before = b.ws.chMem.ChInfo;
    b.click(5);
    b.click(7, Qt::ShiftModifier);
    // Sorting by name orders the three selected rows as ALPHA, FIVE, SIX.
    b.menu("mnuGridSortName");
    EXPECT_EQ(b.rec(5), before[7]);  // ALPHA, FIVE, SIX
    EXPECT_EQ(b.rec(6), before[5]);
    EXPECT_EQ(b.rec(7), before[6]);
    b.click(0);
    // With only row 0 selected, the sort by frequency moves the channels from 05 to 07 to the top,
    // ascending, with closed rows after them.
    b.menu("mnuGridSortFrequency");
    EXPECT_EQ(b.rec(0), before[6]);  // 144.0, 145.125, 146.0, then the closed ones
    EXPECT_EQ(b.rec(1), before[5]);
    EXPECT_EQ(b.rec(2), before[7]);
    EXPECT_TRUE(b.rec(3).closed());
    EXPECT_EQ(b.cell(0, 2), "SIX");
    ASSERT_TRUE(b.ws.history().undo(b.ws));
    ASSERT_TRUE(b.ws.history().undo(b.ws));
    EXPECT_EQ(b.ws.chMem.ChInfo, before);
}

// Community CSV on the clipboard fills rows from the current row 20 in order, whatever their
// Locations. The column it cannot carry, Comment, is named in a single message, and the paste is
// one undo step.
TEST(frmChMemGrid, CsvTextFromASpreadsheetFillsFromTheCurrentRowWithTheImportRules) {
    GridBench b;
    const ChTable before = b.ws.chMem.ChInfo;
    QApplication::clipboard()->setText(
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
        "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment\n"
        "1,RPT,145.600000,-,0.600000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,High,club\n"
        "9,SIMP,145.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,,High,\n");
    b.click(20);
    b.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(b.cell(20, 1), "145.60000");
    EXPECT_EQ(b.cell(20, 2), "RPT");
    EXPECT_EQ(b.cell(21, 2), "SIMP");
    EXPECT_EQ(b.rec(0), before[0]);
    EXPECT_EQ(b.rec(8), before[8]);
    const auto words = b.told();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_NE(words[0].find("Comment"), std::string::npos) << words[0];
    ASSERT_TRUE(b.ws.history().undo(b.ws));
    EXPECT_EQ(b.ws.chMem.ChInfo, before);

    // Text that is no channel rows, and rows the import refuses, change nothing; the message
    // speaks of the clipboard.
    QApplication::clipboard()->setText("not,a,channel,list\n1,2,3,4\n");
    b.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(b.ws.chMem.ChInfo, before);
    EXPECT_EQ(b.told(), std::vector<std::string>{
                            "The clipboard holds no channel rows: rows of the channel list's "
                            "columns, separated by tabs or commas, with or without its header "
                            "line."});
    // A row in the own layout with only 5 of the 25 fields is an error, so nothing is pasted and
    // no step is recorded.
    QApplication::clipboard()->setText("L\t1\t01\t1\t999\n");
    b.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(b.ws.chMem.ChInfo, before);
    EXPECT_EQ(b.told(), std::vector<std::string>{"The clipboard rows have errors; nothing was "
                                                 "pasted.\n\nline 1: expected 25 fields, "
                                                 "found 5\n"});
    EXPECT_EQ(b.ws.history().undoCount(), 0u);
}

TEST(frmChMemGrid, RowsCopiedFromASpreadsheetPasteWithoutTheirHeader) {
    GridBench b;
    const ChTable before = b.ws.chMem.ChInfo;
    // Two rows as a spreadsheet with decimal commas copies them: tabs between the cells, our
    // column order, no header line.
    QApplication::clipboard()->setText(
        "L\t5\t05\t1\t145,6\tminus\t\t0,6\t12,5\t\t0\tOFF\t88,5\tHigh\tRPT\t0\t0\t0\tOff\t0\t0\t"
        "0\tQT/DQT\tDTMF\t0\n"
        "L\t6\t06\t1\t146,52\tsimplex\t\t\t5\t\t0\tOFF\tOFF\tHigh\tCALLS\t0\t0\t0\tOff\t0\t0\t0\t"
        "QT/DQT\tDTMF\t0\n");
    b.click(40);
    b.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(b.told(), std::vector<std::string>{});
    EXPECT_EQ(b.cell(40, 1), "145.60000");
    EXPECT_EQ(b.cell(40, 2), "RPT");
    EXPECT_EQ(b.cell(41, 1), "146.52000");
    EXPECT_EQ(b.cell(41, 2), "CALLS");
    EXPECT_EQ(b.rec(40).offset(), 60000u);
    EXPECT_EQ(b.rec(5), before[5]);
    EXPECT_EQ(b.rec(6), before[6]);
    // The first selected cell is on row 40, where the paste began.
    EXPECT_EQ(b.grid()->selectedItems().front()->row(), 40);
    ASSERT_TRUE(b.ws.history().undo(b.ws));
    EXPECT_EQ(b.ws.chMem.ChInfo, before);
}

// Up to 20 problems fit a message; more go to the import's list with their count, the rows
// named as pasted.
TEST(frmChMemGrid, ManyPasteProblemsShowTheirCountInAScrollingList) {
    GridBench b;
    const ChTable before = b.ws.chMem.ChInfo;
    const auto badRows = [](int count) {
        std::string rows;
        for (int k = 0; k < count; ++k) {
            rows += "L\t1\t01\t1\t999\n";
        }
        return rows;
    };
    // Twenty problems still fit a single message, so no report window opens.
    QApplication::clipboard()->setText(QString::fromStdString(badRows(20)));
    b.click(40);
    b.key(Qt::Key_V, Qt::ControlModifier);
    const auto words = b.told();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_NE(words[0].find("line 20: expected 25 fields"), std::string::npos);
    EXPECT_EQ(b.window->findChild<frmChList*>(), nullptr);

    // Sixty problems show no message. Instead a report titled Paste opens, listing all of them
    // with the Apply button hidden.
    QApplication::clipboard()->setText(QString::fromStdString(badRows(60)));
    b.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(b.told(), std::vector<std::string>{});
    EXPECT_EQ(b.ws.chMem.ChInfo, before);
    auto* report = b.window->findChild<frmChList*>();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->windowTitle().toStdString(), "Paste");
    EXPECT_EQ(report->findChild<QLabel*>("lblSummary")->text().toStdString(),
              "The clipboard rows have errors; nothing was pasted. Errors: 60");
    auto* list = report->findChild<QListWidget*>("listIssues");
    ASSERT_EQ(list->count(), 60);
    EXPECT_EQ(list->item(0)->text().toStdString(), "line 1: expected 25 fields, found 5");
    EXPECT_EQ(list->item(59)->text().toStdString(), "line 60: expected 25 fields, found 5");
    QApplication::processEvents();
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(report->findChild<QPushButton*>("cmdApply")->isVisible());
    report->findChild<QPushButton*>("cmdCancel")->click();
    QApplication::processEvents();
    // Deferred deletes are run so that the report closed by Cancel is really gone before the next
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(b.window->findChild<frmChList*>(), nullptr);

    // Rows that paste with many warnings: pasted, and the warnings listed with their count.
    std::string spaced;
    for (int k = 0; k < 25; ++k) {
        // Each row ends its power value with a non-breaking space. It is removed with a warning,
        // and the 25 rows are pasted at 00 to 24 with a report of the warnings.
        spaced +=
            "L\t5\t05\t1\t145,6\tminus\t\t0,6\t12,5\t\t0\tOFF\t88,5\tHigh\u00a0\tRPT\t0\t"
            "0\t0\tOff\t0\t0\t0\tQT/DQT\tDTMF\t0\n";
    }
    QApplication::clipboard()->setText(QString::fromStdString(spaced));
    b.click(0);
    b.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(b.cell(24, 2), "RPT");
    report = b.window->findChild<frmChList*>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->findChild<QLabel*>("lblSummary")->text().toStdString(),
              "Channels pasted with warnings: 25");
    list = report->findChild<QListWidget*>("listIssues");
    ASSERT_EQ(list->count(), 25);
    EXPECT_EQ(list->item(24)->text().toStdString(), "line 25: U+00A0 removed from 'power'");
    report->close();
}

TEST(frmChMemGrid, TheLockRefusesEveryChangeSaysSoAndGivesTheSelectionBack) {
    GridBench b;
    b.click(5);
    b.key(Qt::Key_C, Qt::ControlModifier);
    // With the lock on, a click only chooses a channel. Each of the five keys and five menu
    // actions below is refused and signalled once, which makes 10.
    b.ws.ChLockState = "ShowLock";
    b.window->applyChannelLock();
    QSignalSpy refused(b.window.get(), &EditorWindow::channelLockRefused);
    const ChTable before = b.ws.chMem.ChInfo;
    b.click(30);
    EXPECT_EQ(refused.size(), 0) << "choosing a channel is no change";
    for (auto [key, modifiers] :
         std::vector<std::pair<int, Qt::KeyboardModifiers>>{{Qt::Key_V, Qt::ControlModifier},
                                                            {Qt::Key_X, Qt::ControlModifier},
                                                            {Qt::Key_Delete, Qt::NoModifier},
                                                            {Qt::Key_Insert, Qt::NoModifier},
                                                            {Qt::Key_Down, Qt::ControlModifier}}) {
        b.key(key, modifiers);
    }
    for (const char* name : {"mnuGridPaste", "mnuGridDelete", "mnuGridSortName", "mnuGridInsert",
                             "mnuGridPasteOther"}) {
        b.menu(name);
    }
    EXPECT_EQ(refused.size(), 10);
    EXPECT_EQ(b.ws.chMem.ChInfo, before);
    EXPECT_EQ(b.ws.history().undoCount(), 0u);
    // After a refusal the selection is cleared.
    EXPECT_TRUE(b.grid()->selectedItems().isEmpty());

    // Copying reads only: it still works, and whole records.
    QApplication::clipboard()->clear();
    b.click(7);
    // Copying only reads, so it still works under the lock and sends no signal.
    b.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(refused.size(), 10);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->text().contains("ALPHA")) << copied->text().toStdString();

    b.ws.ChLockState = "ShowNo";
    b.window->applyChannelLock();
    // Unlocking restores extended selection, so Shift ranges work again.
    EXPECT_EQ(b.grid()->selectionMode(), QAbstractItemView::ExtendedSelection);
    b.click(31);
    b.click(33, Qt::ShiftModifier);
    EXPECT_EQ(b.window->selectedPositions(), (std::vector<int>{31, 32, 33}));
}

}  // namespace
}  // namespace rq810

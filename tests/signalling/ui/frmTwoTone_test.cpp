/*
 * Exercises the two-tone window: the 32-row encoder grid, the eight decoder sets whose tone and
 * time boxes are each paired with a vertical bar, and the combination, respond, beep and other
 * setting lists. The fixture shows a window of fixed size, so clicks, editors and visibility
 * behave as on screen. Grid edits go through the encoder rules into TwoToneEncTbl, while decoder
 * boxes, bars and lists store into TwoToneDecSet. SoftDisplay refills everything from TempData and
 * logs range notices.
 */
#include "signalling/ui/frmTwoTone.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>

#include "signalling/ui/input.h"
#include "support/test_support.h"
#include "text/ui/mnemonics.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

using Bytes = std::vector<uint8_t>;

// The field part of each decoder control name, joined with a set index from 0 to 7, as in
// txtTtAFre_0 or vscTtLongTime_6.
constexpr const char* FieldNames[] = {"AFre",  "BFre",  "CFre",      "DFre",
                                      "ATime", "BTime", "SpaceTime", "LongTime"};

class TwoToneWindow : public ::testing::Test {
  protected:
    explicit TwoToneWindow(int language = lang::English) {
        bench.ws.LanguageCode = language;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
        NewFileSol(bench.ws);
        window = std::make_unique<frmTwoTone>(bench.ws);
        // The window is sized and shown so that cell clicks land on laid-out cells and visibility
        // checks see a shown window.
        window->resize(900, 600);
        window->show();
        grid = window->findChild<QTableWidget*>("vsfgTwoToneEnc");
    }
    template <class T>
    T* w(const QString& name) {
        T* found = window->findChild<T*>(name);
        if (found == nullptr) {
            ADD_FAILURE() << "no control " << name.toStdString();
        }
        return found;
    }
    // Returns the six value texts of a grid row counted from 1, since grid column 0 holds the row
    // number.
    QStringList row(int r) {
        QStringList out;
        for (int c = 1; c <= 6; ++c) {
            out << grid->item(r - 1, c)->text();
        }
        return out;
    }
    // Returns the eight table bytes of a row counted from 1, with each row taking eight
    // consecutive bytes.
    Bytes encRow(int r) {
        const auto& bytes = bench.ws.twoTone.TwoToneEncTbl.bytes;
        const auto first = bytes.begin() + 8 * (r - 1);
        return Bytes(first, first + 8);
    }
    QModelIndex cell(int r, int c) { return grid->model()->index(r - 1, c); }
    // Returns the editor open on a cell, or null when the click opened none.
    QWidget* editor(int r, int c) { return grid->indexWidget(cell(r, c)); }
    // Clicks the cell, types text into its editor and ends the edit with Return.
    void enter(int r, int c, const QString& text) {
        test::clickCell(grid, cell(r, c));
        auto* edit = qobject_cast<QLineEdit*>(editor(r, c));
        ASSERT_NE(edit, nullptr) << "no text editor in row " << r << " column " << c;
        // Clears whatever text the editor opened with, so only the given text is entered.
        edit->clear();
        test::typeText(edit, text);
        test::pressReturnInEditor(edit);
    }
    // Replaces a decoder box's text and commits it with Return.
    void typeIntoBox(const QString& name, const QString& text) {
        QLineEdit* box = w<QLineEdit>(name);
        box->clear();
        test::typeText(box, text);
        test::pressKey(box, Qt::Key_Return);
    }

    test::TestBench bench;
    std::unique_ptr<frmTwoTone> window;
    QTableWidget* grid = nullptr;
};

// The texts of a default row and of a row whose bytes are all 0xFF.
const QStringList DefaultRow{"1500.0", "2000.0", "0.5", "0.5", "0.0", "1.0"};
const QStringList EmptyRow{"", "", "", "", "", ""};

// A new image shows the default row in all 32 rows. Each of the eight decoder sets shows the tones
// 1000.0 to 2500.0 and the times 0.5, 0.5, 0.0 and 1.0. List controls are numbered 4 * s + d for
// set s and decoder d, both counted from 0.
TEST_F(TwoToneWindow, NewImageShowsTheDefaults) {
    ASSERT_EQ(grid->columnCount(), 7);
    ASSERT_EQ(grid->rowCount(), 32);  // below the header row
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "A Tone Time[s]");
    EXPECT_EQ(grid->item(31, 0)->text(), "32");
    for (int r = 1; r <= 32; ++r) {
        EXPECT_EQ(row(r), DefaultRow) << r;
    }
    const char* tones[] = {"1000.0", "1500.0", "2000.0", "2500.0", "0.5", "0.5", "0.0", "1.0"};
    for (int s = 0; s < 8; ++s) {
        for (int f = 0; f < 8; ++f) {
            EXPECT_EQ(w<QLineEdit>(QString("txtTt%1_%2").arg(FieldNames[f]).arg(s))->text(),
                      tones[f]);
        }
        EXPECT_EQ(w<QComboBox>(QString("cboTtComb_%1").arg(4 * s))->currentText(), "B-C");
        EXPECT_EQ(w<QComboBox>(QString("cboTtComb_%1").arg(4 * s + 3))->currentText(), "A-C");
        EXPECT_EQ(w<QComboBox>(QString("cboTtRespond_%1").arg(4 * s + 1))->currentText(), "Alert");
        EXPECT_EQ(w<QComboBox>(QString("cboTtBeep_%1").arg(4 * s + 2))->currentText(), "1");
    }
    EXPECT_FALSE(w<QCheckBox>("chkTtTxTone")->isChecked());
    EXPECT_TRUE(w<QCheckBox>("chkTtTxBeep")->isChecked());
    EXPECT_EQ(w<QComboBox>("cboTtRiseDly")->currentText(), "200");
    EXPECT_EQ(w<QComboBox>("cboTtAutoRst")->currentText(), "60");
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

// Clearing the A tone blanks row 1 to 0xFF. Clearing B in row 2 keeps the A word, stored high byte
// first as 0x3A 0x98 = 15000, and the times 5, 5, 0 and 10.
TEST_F(TwoToneWindow, ClearingTonesEmptiesTheRowOrOnlyTheBTone) {
    enter(1, 1, "");
    EXPECT_EQ(row(1), EmptyRow);
    EXPECT_EQ(encRow(1), Bytes(8, 0xFF));

    enter(2, 2, "");
    EXPECT_EQ(row(2), (QStringList{"1500.0", "", "0.5", "0.5", "0.0", "1.0"}));
    EXPECT_EQ(encRow(2), (Bytes{0x3A, 0x98, 0xFF, 0xFF, 5, 5, 0, 10}));
    EXPECT_EQ(row(3), DefaultRow);
}

// Row 4 is emptied first, so the typed 1200 must bring its default times; 0x2E 0xE0 is 12000.
// Typing 100 reads 1000 tenths, below 2885, so the column's fallback 15000 is stored.
TEST_F(TwoToneWindow, ToneTypedIntoAnEmptyRowGivesTheRowItsTimes) {
    enter(4, 1, "");
    enter(4, 1, "1200");
    EXPECT_EQ(row(4), (QStringList{"1200.0", "", "0.5", "0.5", "0.0", "1.0"}));
    EXPECT_EQ(encRow(4), (Bytes{0x2E, 0xE0, 0xFF, 0xFF, 5, 5, 0, 10}));

    enter(4, 1, "100");
    EXPECT_EQ(row(4)[0], "1500.0");
    EXPECT_EQ(bench.ws.twoTone.TwoToneEncTbl.word(4, 0), 15000);
}

// Row 5 has no tone left, so clicking its A time opens no editor. In row 6 the interval cell opens
// a 21-entry list at 0.0. setCurrentIndex does not emit activated, so the test emits it as a user
// pick would. Index 0 of the 96-entry long time list stores 5. Time cells of a row with a tone are
// tinted (230, 230, 240), while those of the emptied row have no brush.
TEST_F(TwoToneWindow, TimeCellsOpenTheirListsOnlyInRowsWithATone) {
    enter(5, 1, "");
    test::clickCell(grid, cell(5, 3));
    EXPECT_EQ(editor(5, 3), nullptr);

    test::clickCell(grid, cell(6, 5));
    auto* interval = qobject_cast<QComboBox*>(editor(6, 5));
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->count(), 21);
    EXPECT_EQ(interval->currentText(), "0.0");
    interval->setCurrentIndex(20);
    emit interval->activated(20);
    EXPECT_EQ(row(6)[4], "2.0");
    EXPECT_EQ(bench.ws.twoTone.TwoToneEncTbl.at(6, 6), 20);

    test::clickCell(grid, cell(6, 6));
    auto* longTime = qobject_cast<QComboBox*>(editor(6, 6));
    ASSERT_NE(longTime, nullptr);
    EXPECT_EQ(longTime->count(), 96);
    EXPECT_EQ(longTime->itemText(95), "10.0");
    longTime->setCurrentIndex(0);
    emit longTime->activated(0);
    EXPECT_EQ(bench.ws.twoTone.TwoToneEncTbl.at(6, 7), 5);
    EXPECT_EQ(grid->item(5, 3)->background().color(), QColor(230, 230, 240));
    EXPECT_EQ(grid->item(4, 3)->background().style(), Qt::NoBrush);
}

// While ChLockState is 'ShowLock', a click opens no editor and raises no refusal. An edit opened
// from code still takes text, but committing it stores nothing and emits channelLockRefused once.
// The typed text stays in the cell until ShowTwoToneEncTbl redraws the cell from the table.
TEST_F(TwoToneWindow, NothingTypedIsStoredWhileLocked) {
    bench.ws.ChLockState = "ShowLock";
    QSignalSpy refused(window.get(), &EditorWindow::channelLockRefused);
    test::clickCell(grid, cell(1, 1));
    EXPECT_EQ(editor(1, 1), nullptr);  // a click does nothing while locked
    EXPECT_EQ(refused.size(), 0);

    grid->setCurrentIndex(cell(1, 1));
    grid->edit(cell(1, 1));
    auto* edit = qobject_cast<QLineEdit*>(editor(1, 1));
    ASSERT_NE(edit, nullptr);
    edit->clear();
    test::typeText(edit, "2100");
    test::pressReturnInEditor(edit);
    EXPECT_EQ(grid->item(0, 1)->text(), "2100");
    EXPECT_EQ(bench.ws.twoTone.TwoToneEncTbl.word(1, 0), 15000);
    EXPECT_EQ(refused.size(), 1);  // the main window shows "Interface Locked"
    window->ShowTwoToneEncTbl();
    EXPECT_EQ(grid->item(0, 1)->text(), "1500.0");
}

// A decoder box cleans its text by the entry rules and moves its bar: '100' reads below range, so
// the box shows the A tone default 1000.0. Set index s in a name is set s + 1 in the rows, so
// txtTtDFre_1 stores at set 2, offset 18. Moving a bar rewrites its box in tenths, and one single
// step on an interval bar at 0 gives 0.1.
TEST_F(TwoToneWindow, DecodeBoxesAndBarsStoreAndFollowEachOther) {
    typeIntoBox("txtTtAFre_0", "100");
    EXPECT_EQ(w<QLineEdit>("txtTtAFre_0")->text(), "1000.0");
    typeIntoBox("txtTtDFre_1", "3106");
    EXPECT_EQ(w<QLineEdit>("txtTtDFre_1")->text(), "3106.0");
    EXPECT_EQ(w<QScrollBar>("vscTtDFre_1")->value(), 31060);
    EXPECT_EQ(bench.ws.twoTone.TwoToneDecSet.sets.word(2, 18), 31060);

    w<QScrollBar>("vscTtATime_2")->setValue(20);
    EXPECT_EQ(w<QLineEdit>("txtTtATime_2")->text(), "2.0");
    EXPECT_EQ(bench.ws.twoTone.TwoToneDecSet.sets.at(3, 20), 20);
    w<QScrollBar>("vscTtSpaceTime_7")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w<QLineEdit>("txtTtSpaceTime_7")->text(), "0.1");
    EXPECT_EQ(bench.ws.twoTone.TwoToneDecSet.sets.at(8, 22), 1);
}

// Tone bars run from 2885 to 31060, time bars from 5 to 100 and the interval bar from 0 to 20, all
// in tenths. Among these bars, only vscTtAFre_0 has page step 10.
TEST_F(TwoToneWindow, BarsHaveTheirRangesAndSteps) {
    struct Case {
        const char* name;
        int min;
        int max;
        int page;
    };
    const Case cases[] = {{"vscTtAFre_0", 2885, 31060, 10}, {"vscTtAFre_1", 2885, 31060, 1},
                          {"vscTtDFre_7", 2885, 31060, 1},  {"vscTtATime_0", 5, 100, 1},
                          {"vscTtSpaceTime_3", 0, 20, 1},   {"vscTtLongTime_6", 5, 100, 1}};
    for (const Case& c : cases) {
        auto* bar = w<QScrollBar>(c.name);
        EXPECT_EQ(bar->minimum(), c.min) << c.name;
        EXPECT_EQ(bar->maximum(), c.max) << c.name;
        EXPECT_EQ(bar->pageStep(), c.page) << c.name;
        EXPECT_EQ(bar->singleStep(), 1) << c.name;
        EXPECT_EQ(bar->orientation(), Qt::Vertical) << c.name;
    }
}

// Bars moved before the open must follow their boxes afterwards. Sets lie 24 bytes apart from
// 0x1B00, so +24 + 22 is set 2's interval. Out-of-range stored values show their defaults without
// being written back, as the 0xFFFF A tone of set 1 confirms. Afterwards every bar equals its box
// times 10.
TEST_F(TwoToneWindow, AfterOpeningAFileEveryBarStandsAtItsBox) {
    w<QScrollBar>("vscTtBFre_0")->setValue(5000);
    w<QScrollBar>("vscTtLongTime_4")->setValue(77);
    MemoryImage& image = bench.ws.TempData;
    image.copyIn(0x1B00 + 12, Bytes{0xFF, 0xFF});  // set 1, tone A: no tone
    image.set(0x1B00 + 24 + 22, 21);               // set 2, interval beyond its range
    image.set(0x1B00 + 48 + 20, 42);               // set 3, first tone time 4.2 s
    SoftDisplay(bench.ws);

    EXPECT_EQ(w<QLineEdit>("txtTtAFre_0")->text(), "1000.0");
    EXPECT_EQ(bench.ws.twoTone.TwoToneDecSet.sets.word(1, 12), 0xFFFF);
    EXPECT_EQ(w<QLineEdit>("txtTtSpaceTime_1")->text(), "0.0");
    EXPECT_EQ(w<QLineEdit>("txtTtATime_2")->text(), "4.2");
    for (int s = 0; s < 8; ++s) {
        for (const char* field : FieldNames) {
            const QString box = w<QLineEdit>(QString("txtTt%1_%2").arg(field).arg(s))->text();
            const int bar = w<QScrollBar>(QString("vscTt%1_%2").arg(field).arg(s))->value();
            EXPECT_EQ(bar, qRound(box.toDouble() * 10)) << field << " " << s;
        }
    }
}

// List control n belongs to set n / 4 + 1 and decoder n % 4 + 1, so cboTtRespond_31 is set 8,
// decoder 4. The rise delay list stays hidden but keeps 19 entries and stores its index, just as
// the checks store 1 or 0.
TEST_F(TwoToneWindow, ListsAndChecksStoreTheirSettings) {
    w<QComboBox>("cboTtComb_5")->setCurrentIndex(13);
    w<QComboBox>("cboTtRespond_31")->setCurrentIndex(0);
    w<QComboBox>("cboTtBeep_2")->setCurrentIndex(4);
    const TwoToneDecRows& sets = bench.ws.twoTone.TwoToneDecSet.sets;
    EXPECT_EQ(sets.at(2, 3), 13);  // set 2, decoder 2
    EXPECT_EQ(sets.at(8, 10), 0);  // set 8, decoder 4
    EXPECT_EQ(sets.at(1, 8), 4);   // set 1, decoder 3

    w<QCheckBox>("chkTtTxTone")->setChecked(true);
    w<QCheckBox>("chkTtTxBeep")->setChecked(false);
    w<QComboBox>("cboTtAutoRst")->setCurrentIndex(0);
    auto* rise = w<QComboBox>("cboTtRiseDly");
    EXPECT_FALSE(rise->isVisibleTo(window.get()));
    EXPECT_EQ(rise->count(), 19);
    rise->setCurrentIndex(18);
    const TwoToneDecData& dec = bench.ws.twoTone.TwoToneDecSet;
    EXPECT_EQ(dec.txSideTone, 1);
    EXPECT_EQ(dec.txBeep, 0);
    EXPECT_EQ(dec.autoReset, 0);
    EXPECT_EQ(dec.txRiseDelay, 18);
}

// SoftDisplay reports each value past its list once, and each notice is found by the fill's name
// and its field's caption. The auto reset byte 251 is not reported, and all three lists show their
// defaults. Calling InitTwoToneOpt again afterwards adds no notice.
TEST_F(TwoToneWindow, RangeNoticesAreGivenOnceByTheDistribute) {
    MemoryImage& image = bench.ws.TempData;
    image.set(0x1B00, 16);   // set 1, decoder 1 combination beyond its list
    image.set(0x1BF2, 19);   // rise delay beyond its list
    image.set(0x1CE2, 251);  // auto reset: falls back silently
    SoftDisplay(bench.ws);
    const auto notices = bench.ws.log.lines();
    int comb = 0;
    int rise = 0;
    for (const std::string& line : notices) {
        comb += line.find("InitTwoToneOpt->组合方式") != std::string::npos;
        rise += line.find("InitTwoToneOpt->发射上升延迟时间[毫秒]") != std::string::npos;
    }
    EXPECT_EQ(comb, 1);
    EXPECT_EQ(rise, 1);
    EXPECT_EQ(w<QComboBox>("cboTtComb_0")->currentText(), "B-C");
    EXPECT_EQ(w<QComboBox>("cboTtRiseDly")->currentText(), "200");
    EXPECT_EQ(w<QComboBox>("cboTtAutoRst")->currentText(), "60");
    window->InitTwoToneOpt();
    EXPECT_EQ(bench.ws.log.lines(), notices);
}

// Tab 2 emits Tt_Others and tab 1 emits Tt_Dec, whether the tab is chosen by the tab bar or by
// selectTab.
TEST_F(TwoToneWindow, TabsNameTheirTreeNodes) {
    std::vector<QString> keys;
    QObject::connect(window.get(), &EditorWindow::treeNodeActivated,
                     [&](const QString& key) { keys.push_back(key); });
    w<QTabWidget>("sstabTwoTone")->setCurrentIndex(2);
    window->selectTab(1);
    EXPECT_EQ(keys, (std::vector<QString>{"Tt_Others", "Tt_Dec"}));
}

class TwoToneWindowChinese : public TwoToneWindow {
  protected:
    TwoToneWindowChinese() : TwoToneWindow(lang::SimplifiedChinese) {}
};

// Chinese texts reach the title, the grid header, the set tabs, the 16 combination entries, the
// labels and the auto reset list.
TEST_F(TwoToneWindowChinese, TextsComeFromTheWindowTable) {
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("2-Tone两音"));
    EXPECT_EQ(grid->horizontalHeaderItem(6)->text(), QString::fromUtf8("长音持续时间[秒]"));
    EXPECT_EQ(withoutMnemonic(w<QTabWidget>("sstabTwoToneDec")->tabText(7)),
              QString::fromUtf8("两音8"));
    EXPECT_EQ(w<QComboBox>("cboTtComb_9")->itemText(15), QString::fromUtf8("长C"));
    EXPECT_EQ(withoutMnemonic(w<QLabel>("lblTtSpaceTime_3")->text()),
              QString::fromUtf8("间隔时间[秒]"));
    EXPECT_EQ(w<QComboBox>("cboTtAutoRst")->itemText(0), QString::fromUtf8("关"));
}

}  // namespace
}  // namespace rq810

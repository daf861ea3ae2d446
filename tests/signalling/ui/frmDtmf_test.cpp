/*
 * Drives the DTMF window through its controls and checks what it stores in the workspace's DTMF
 * record and image. The fixture sets the language, loads its texts, runs InitDtmfFaceSeq and makes
 * a new image, and only then builds the window, so the window's first fill shows that image. Each
 * control edit goes straight into the record, while SoftDisplay and NewFileSol push image changes
 * back into the open window. SetConvIicDat fills TempData from the workspace so the stored bytes
 * can be compared. The derived fixtures rerun the same setup in other languages.
 */
#include "signalling/ui/frmDtmf.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "signalling/dtmf_face.h"
#include "signalling/ui/input.h"
#include "support/test_support.h"
#include "text/ui/mnemonics.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

using Codes = std::vector<uint8_t>;

// Copies the first count bytes of a fixed code field, which is enough to see the typed codes and
// the 0xFF after them.
template <std::size_t N>
Codes codes(const std::array<uint8_t, N>& field, std::size_t count) {
    return Codes(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(count));
}

// A started workspace with a new image, and the window built on it.
class DtmfWindow : public ::testing::Test {
  protected:
    // The language and its texts are in place before the window is constructed, so the window is
    // built with that language's captions and list entries.
    explicit DtmfWindow(int language = lang::English) {
        bench.ws.LanguageCode = language;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
        InitDtmfFaceSeq(bench.ws.dtmf, bench.ws.LanguageCode, bench.ws.log);
        NewFileSol(bench.ws);
        window = std::make_unique<frmDtmf>(bench.ws);
    }
    // Finds a child control by object name, and records a failure without stopping the test when
    // no control has that name.
    template <class T>
    T* w(const char* name) {
        T* found = window->findChild<T*>(name);
        if (found == nullptr) {
            ADD_FAILURE() << "no control " << name;
        }
        return found;
    }
    QLineEdit* box(const char* name) { return w<QLineEdit>(name); }
    QComboBox* list(const char* name) { return w<QComboBox>(name); }
    // The record that window edits are written into.
    const DtmfRecord& set() const { return bench.ws.dtmf.DtmfSet; }

    test::TestBench bench;
    std::unique_ptr<frmDtmf> window;
};

// A new image shows the list defaults and the check and option states; the auto reset list has 251
// entries with 'Off' first. Filling the options again and collecting again must give the same
// image and add no log lines, which proves that showing the values writes nothing.
TEST_F(DtmfWindow, NewImageShowsTheDefaultsAndShowingWritesNothing) {
    EXPECT_EQ(list("cboDtmfAutoRstTmr")->currentText(), "30");
    EXPECT_EQ(list("cboDtmfAutoRstTmr")->count(), 251);
    EXPECT_EQ(list("cboDtmfAutoRstTmr")->itemText(0), "Off");
    EXPECT_EQ(list("cboDtmfPause")->currentText(), "500ms");
    EXPECT_EQ(list("cboPttId")->currentText(), "Off");
    EXPECT_EQ(list("cboDtmfFirTime")->currentText(), "100");
    EXPECT_EQ(list("cboDtmfFirDly")->itemText(18), "1000");
    EXPECT_TRUE(w<QCheckBox>("chkDtmfMoni")->isChecked());
    EXPECT_TRUE(w<QCheckBox>("chkDtmfClrAutoResp")->isChecked());
    EXPECT_FALSE(w<QCheckBox>("chkDtmfLock")->isChecked());
    EXPECT_TRUE(w<QRadioButton>("optDtmfSpeed_0")->isChecked());
    EXPECT_FALSE(w<QRadioButton>("optDtmfSpeed_1")->isChecked());
    EXPECT_EQ(box("txtPttBot")->text(), "");

    SetConvIicDat(bench.ws);
    EXPECT_EQ(bench.ws.TempData.at(0x1D11), 30);
    const MemoryImage collected = bench.ws.TempData;
    window->InitDtmfOpt();
    SetConvIicDat(bench.ws);
    EXPECT_EQ(bench.ws.TempData, collected);
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

// Choice 1 enables only the BOT box, 2 only the EOT box, 3 both and 0 neither, and the chosen
// index is stored as pttId.
TEST_F(DtmfWindow, PttIdEnablesItsCodeBoxes) {
    struct Case {
        int choice;
        bool bot;
        bool eot;
    };
    const Case cases[] = {{1, true, false}, {2, false, true}, {3, true, true}, {0, false, false}};
    for (const Case& c : cases) {
        list("cboPttId")->setCurrentIndex(c.choice);
        EXPECT_EQ(set().pttId, c.choice);
        EXPECT_EQ(box("txtPttBot")->isEnabled(), c.bot) << c.choice;
        EXPECT_EQ(box("txtPttEot")->isEnabled(), c.eot) << c.choice;
    }
}

// The long code boxes turn '*' into 'E' and '#' into 'F', upper-case letters and refuse characters
// such as 'x', and the stored codes end in 0xFF. A paste is cleaned as a whole and leaves the
// caret at the end with no selection. The ID and close code boxes refuse the 'A' and the 'D' typed
// here.
TEST_F(DtmfWindow, CodeBoxesKeepOnlyTheirCharacters) {
    list("cboPttId")->setCurrentIndex(3);
    QLineEdit* bot = box("txtPttBot");
    test::typeText(bot, "*");
    EXPECT_EQ(bot->text(), "E");
    test::typeText(bot, "x");
    EXPECT_EQ(bot->text(), "E");
    EXPECT_EQ(codes(set().pttBot, 2), (Codes{0x45, 0xFF}));

    QLineEdit* eot = box("txtPttEot");
    QApplication::clipboard()->setText("12ab#");
    eot->paste();
    EXPECT_EQ(eot->text(), "12ABF");
    EXPECT_EQ(eot->cursorPosition(), 5);
    EXPECT_FALSE(eot->hasSelectedText());
    EXPECT_EQ(codes(set().pttEot, 6), (Codes{0x31, 0x32, 0x41, 0x42, 0x46, 0xFF}));

    test::typeText(box("txtDtmfIdCode"), "12A");
    EXPECT_EQ(box("txtDtmfIdCode")->text(), "12");
    EXPECT_EQ(codes(set().idCode, 3), (Codes{0x31, 0x32, 0xFF}));
    test::typeText(box("txtDtmfCloseCode"), "1D2");
    EXPECT_EQ(box("txtDtmfCloseCode")->text(), "12");
}

// A character the box does not take, typed between others, leaves the same bytes as typing the
// kept text: the cleaned text is what is encoded.
TEST_F(DtmfWindow, ARefusedCharacterBetweenOthersLeavesNoGap) {
    // Choice 3 enables both PTT boxes, so the BOT and EOT cases can be typed into.
    list("cboPttId")->setCurrentIndex(3);
    const struct {
        const char* box;
        const char* refused;
        const DtmfLongCode* longField;
        const DtmfShortCode* shortField;
    } cases[] = {{"txtPttBot", "x", &set().pttBot, nullptr},
                 {"txtPttEot", "g", &set().pttEot, nullptr},
                 {"txtAutoMem_4", "x", &set().autoMem[4], nullptr},
                 {"txtDtmfIdCode", "A", nullptr, &set().idCode},
                 {"txtDtmfCloseCode", "D", nullptr, &set().killCode}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QLineEdit* entry = box(c.box);
        // The caret is put after '1' before the refused character is typed, so a gap would show up
        // as a shifted or missing byte.
        test::typeText(entry, "123");
        test::pressKey(entry, Qt::Key_Home);
        test::pressKey(entry, Qt::Key_Right);
        test::typeText(entry, c.refused);
        EXPECT_EQ(entry->text(), "123");
        const Codes expected{0x31, 0x32, 0x33, 0xFF};
        // Each case sets exactly one of the two field pointers and leaves the other null.
        EXPECT_EQ(c.longField ? codes(*c.longField, 4) : codes(*c.shortField, 4), expected);
    }
}

// Typing 'a' at position 1 inserts 'A' there, yet the caret ends at 5, past the last character.
TEST_F(DtmfWindow, CaretGoesToTheEndAfterEveryChange) {
    QLineEdit* memory = box("txtAutoMem_0");
    test::typeText(memory, "1234");
    memory->setCursorPosition(1);
    test::typeText(memory, "a");
    EXPECT_EQ(memory->text(), "1A234");
    EXPECT_EQ(memory->cursorPosition(), 5);
}

// The kill type list is enabled once the kill code has three characters and is disabled again at
// two, whether that comes from typing or from Backspace.
TEST_F(DtmfWindow, KillTypeFollowsTheKillCodeLength) {
    QLineEdit* kill = box("txtDtmfCloseCode");
    QComboBox* type = list("cboDtmfCloseSort");
    test::typeText(kill, "12");
    EXPECT_FALSE(type->isEnabled());
    test::typeText(kill, "3");
    EXPECT_TRUE(type->isEnabled());
    test::pressKey(kill, Qt::Key_Backspace);
    EXPECT_EQ(kill->text(), "12");
    EXPECT_FALSE(type->isEnabled());
}

// Two codes written at 0x1D30 show as memory 0 after SoftDisplay. Typing into memory 4 then
// changes only its own field, so memory 0's codes and memory 9's 0xFF stay as they were.
TEST_F(DtmfWindow, MemoryEditsKeepTheOtherMemories) {
    bench.ws.TempData.copyIn(0x1D30, Codes{0x35, 0x35});
    SoftDisplay(bench.ws);
    EXPECT_EQ(box("txtAutoMem_0")->text(), "55");
    test::typeText(box("txtAutoMem_4"), "1#");
    EXPECT_EQ(box("txtAutoMem_4")->text(), "1F");
    EXPECT_EQ(codes(set().autoMem[4], 3), (Codes{0x31, 0x46, 0xFF}));
    EXPECT_EQ(codes(set().autoMem[0], 3), (Codes{0x35, 0x35, 0xFF}));
    EXPECT_EQ(codes(set().autoMem[9], 1), (Codes{0xFF}));
}

// Each control stores its index or state at once. The monitor check writes sideTone, and picking
// the second speed option sets speedSlow and clears speedFast.
TEST_F(DtmfWindow, ListsChecksAndOptionsStoreTheirFields) {
    list("cboDtmfPause")->setCurrentIndex(6);
    list("cboDtmfAutoRstTmr")->setCurrentIndex(0);
    list("cboAni")->setCurrentIndex(1);
    w<QCheckBox>("chkDtmfHold")->setChecked(true);
    w<QCheckBox>("chkDtmfMoni")->setChecked(false);
    w<QRadioButton>("optDtmfSpeed_1")->setChecked(true);
    EXPECT_EQ(set().pause, 6);
    EXPECT_EQ(set().autoRstTmr, 0);
    EXPECT_EQ(set().ani, 1);
    EXPECT_EQ(set().hold, 1);
    EXPECT_EQ(set().sideTone, 0);
    EXPECT_EQ(set().speedSlow, 1);
    EXPECT_EQ(set().speedFast, 0);
}

// The six lists and the one check named here are hidden once the window is shown, yet they keep
// their entries and still store the choices made in them.
TEST_F(DtmfWindow, SettingsOutOfSightExistAndKeepWorking) {
    window->show();
    const char* hidden[] = {"cboDtmfSpeed",  "cboDtmfFirTime",   "cboDtmfFirDly",
                            "cboDtmfXjTime", "cboDtmfCallAlarm", "cboDtmfAutoResp"};
    for (const char* name : hidden) {
        EXPECT_FALSE(list(name)->isVisibleTo(window.get())) << name;
    }
    EXPECT_FALSE(w<QCheckBox>("chkDtmfClrAutoResp")->isVisibleTo(window.get()));
    EXPECT_EQ(list("cboDtmfFirDly")->count(), 19);
    list("cboDtmfSpeed")->setCurrentIndex(3);
    list("cboDtmfAutoResp")->setCurrentIndex(2);
    EXPECT_EQ(set().speed, 3);
    EXPECT_EQ(set().autoResp, 2);
    EXPECT_TRUE(list("cboPttId")->isVisibleTo(window.get()));
}

// Text typed into a box before SoftDisplay does not survive it: the BOT box is emptied and
// disabled because the image's PTT ID choice is 2. The EOT codes read back with '*' and '#' as 'E'
// and 'F', and the three-character close code enables the kill type list. The value 251 is past
// the list's last index, 250, so the default 30 shows. NewFileSol then refills the same window
// from the new image.
TEST_F(DtmfWindow, ShowsTheImageAgainAfterADistributeAndANewImage) {
    box("txtPttBot")->setText("99");
    MemoryImage& image = bench.ws.TempData;
    image.set(0x1CF3, 2);  // PTT ID EOT
    image.copyIn(0x1DE0, Codes{0x31, 0x32, 0x2A, 0x23});
    image.copyIn(0x1D15, Codes{0x31, 0x32, 0x33});
    image.set(0x1D11, 251);
    SoftDisplay(bench.ws);
    EXPECT_EQ(list("cboPttId")->currentIndex(), 2);
    EXPECT_FALSE(box("txtPttBot")->isEnabled());
    EXPECT_TRUE(box("txtPttEot")->isEnabled());
    EXPECT_EQ(box("txtPttBot")->text(), "");
    EXPECT_EQ(box("txtPttEot")->text(), "12EF");
    EXPECT_EQ(box("txtDtmfCloseCode")->text(), "123");
    EXPECT_TRUE(list("cboDtmfCloseSort")->isEnabled());
    EXPECT_EQ(list("cboDtmfAutoRstTmr")->currentText(), "30");

    NewFileSol(bench.ws);
    EXPECT_EQ(list("cboPttId")->currentIndex(), 0);
    EXPECT_EQ(box("txtPttEot")->text(), "");
    EXPECT_FALSE(list("cboDtmfCloseSort")->isEnabled());
}

// Each tab change emits treeNodeActivated with that tab's key, whether it comes from the tab bar
// or from selectTab, and currentTreeKey reports the last key.
TEST_F(DtmfWindow, TabsNameTheirTreeNodes) {
    std::vector<QString> keys;
    QObject::connect(window.get(), &EditorWindow::treeNodeActivated,
                     [&](const QString& key) { keys.push_back(key); });
    auto* tabs = w<QTabWidget>("sstabDtmf");
    tabs->setCurrentIndex(1);
    window->selectTab(2);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(keys, (std::vector<QString>{"DTMF_Dec", "DTMF_Memory", "DTMF_Enc"}));
    EXPECT_EQ(window->currentTreeKey(), "DTMF_Enc");
}

class DtmfWindowChinese : public DtmfWindow {
  protected:
    // Reruns the DTMF fixture with Simplified Chinese texts.
    DtmfWindowChinese() : DtmfWindow(lang::SimplifiedChinese) {}
};

// Titles, tab texts, list entries and labels take their Chinese texts. withoutMnemonic strips the
// shortcut marker before comparing, and the label is checked only up to its '(&' marker.
TEST_F(DtmfWindowChinese, TextsComeFromTheWindowTable) {
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("DTMF(双音多频)"));
    EXPECT_EQ(withoutMnemonic(w<QTabWidget>("sstabDtmf")->tabText(2)),
              QString::fromUtf8("自动拨号存储器"));
    EXPECT_EQ(list("cboPttId")->itemText(1), QString::fromUtf8("发射开始(BOT)"));
    EXPECT_EQ(list("cboDtmfPause")->currentText(), QString::fromUtf8("500毫秒"));
    EXPECT_EQ(withoutMnemonic(w<QRadioButton>("optDtmfSpeed_1")->text()),
              QString::fromUtf8("慢速"));
    EXPECT_TRUE(w<QLabel>("lblDtmfCloseSort")->text().startsWith(QString::fromUtf8("遥毙类型(&")));
}

class DtmfWindowNoTexts : public DtmfWindow {
  protected:
    DtmfWindowNoTexts() : DtmfWindow(lang::TraditionalChinese) {}
};

// With Traditional Chinese the window texts are empty, yet the lists keep their four entries and
// their index defaults, so the auto reset list still shows 30.
TEST_F(DtmfWindowNoTexts, ListsKeepTheirEntriesWithoutTexts) {
    EXPECT_EQ(window->windowTitle(), "");
    EXPECT_EQ(list("cboPttId")->count(), 4);
    EXPECT_EQ(list("cboPttId")->itemText(1), "");
    EXPECT_EQ(list("cboDtmfAutoRstTmr")->currentText(), "30");
}

}  // namespace
}  // namespace rq810

/*
 * Drives the frmSysSet window through Qt widgets found by object name and checks the OptSel slots,
 * TempData bytes and error log lines it leaves behind. SysSetBench builds a workspace whose
 * defaults and selections both come from builtInOptDefaults, and open() builds the window over it.
 * The window reads the workspace when built and again after passes such as SoftDisplay and
 * NewFileSol, so tests set slots first and then open the window or run a pass. A shared scroll bar
 * edits whichever box last took focus, so tests send FocusIn before moving a bar.
 */
#include "sysset/ui/frmSysSet.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>

#include "support/test_support.h"
#include "text/ui/mnemonics.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

// Offset in TempData of the first of the six power-on message bytes.
constexpr std::size_t PwrOnMsg = 0x1C18;

// Counts every log line that contains the text anywhere, so a notice logged twice counts as 2 and
// a test can demand exactly one.
int linesWith(const ErrorLog& log, const std::string& text) {
    int n = 0;
    for (const std::string& line : log.lines()) {
        n += line.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

// A workspace in English with every slot shown in range, and the window over it.
struct SysSetBench : test::TestBench {
    // Defaults and selections start equal, so every slot is in range until a test changes one
    // before open().
    explicit SysSetBench(int language = lang::English) {
        ws.LanguageCode = language;
        ws.sysset.OptDef = builtInOptDefaults();
        ws.sysset.OptSel = builtInOptDefaults();
    }
    // The window reads the bench's workspace when it is constructed, so seeded slots must be set
    // before this call.
    std::unique_ptr<frmSysSet> open() { return std::make_unique<frmSysSet>(ws); }
    // Returns a reference, so a test can seed a slot before open() and also read what a control
    // later wrote into it.
    int16_t& slot(int i) { return ws.sysset.OptSel[i]; }
};

template <class W>
W* child(QWidget& window, const QString& name) {
    // A missing widget, or one of another type, records a failure naming it and leaves the pointer
    // null.
    W* w = window.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

void sendFocus(QWidget* w, QEvent::Type type) {
    // sendEvent delivers the event synchronously, so the window's focus handlers run without the
    // window being shown or taking real focus.
    QFocusEvent event(type, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &event);
}

QColor textColour(QLineEdit* box) {
    // The tests read this colour as the mark of the box the scroll bar edits: red for the box with
    // focus, black for the others.
    return box->palette().color(QPalette::Text);
}

QColor preview(QWidget& window, int row) {
    // The preview for a row is the label lblColorBack_<row>, and its Window palette role holds the
    // colour.
    return child<QLabel>(window, QString("lblColorBack_%1").arg(row))
        ->palette()
        .color(QPalette::Window);
}

// With OptDef[1] at 1 and slot 1 at 5, the list falls back to the default index 1 (item text "5"),
// writes 1 back into the slot and logs one out-of-range notice under the TOT caption.
TEST(frmSysSet, ListAboveItsRangeShowsTheDefaultWithOneNotice) {
    SysSetBench bench;
    bench.ws.sysset.OptDef[1] = 1;
    bench.slot(1) = 5;
    auto window = bench.open();
    auto* tot = child<QComboBox>(*window, "cboTot");
    EXPECT_EQ(tot->currentIndex(), 1);
    EXPECT_EQ(tot->currentText(), "5");
    EXPECT_EQ(bench.slot(1), 1);
    const std::string notice =
        "出错位置: frmSysSet->InitSysSetOp->超时定时器(TOT)[分钟]     错误类型: 不在范围内";
    EXPECT_EQ(linesWith(bench.ws.log, notice), 1);

    // The passes already normalise; showing again after them adds nothing.
    bench.ws.notifyDistributed();
    bench.ws.notifyRenewed();
    // The count matches on the caption alone, so a second notice for this list in any wording
    // would make it 2.
    EXPECT_EQ(linesWith(bench.ws.log, "超时定时器"), 1);
}

// The window is opened first, and SoftDisplay then pushes the TempData image into it. The
// out-of-range scan resume byte falls back to index 0 and is logged once.
TEST(frmSysSet, DistributedImageIsShownWithTheNoticesOfThePassOnly) {
    SysSetBench bench;
    auto window = bench.open();
    bench.ws.sysset.OptDef[4] = 9;            // a default the list cannot show either
    bench.ws.TempData.set(0x1CCB, 7);         // scan resume out of range
    bench.ws.TempData.set(0x1CD3, 2);         // TOT 10 min
    bench.ws.TempData.setWord(0x1C44, 3210);  // scrambler frequency 2
    bench.ws.TempData.set(0x1C60, 40);        // red level of colour 1
    bench.ws.TempData.set(0x1CE7, 14);        // PF2 LOW
    bench.ws.TempData.set(0x1CCA, 1);         // relay on
    SoftDisplay(bench.ws);
    // Each TempData value lands in its own control: the TOT byte 2 as index 2, the word at 0x1C44
    // in txtScrFre_1 and the colour byte in txtRgColor_0.
    EXPECT_EQ(child<QComboBox>(*window, "cboTot")->currentIndex(), 2);
    EXPECT_EQ(child<QComboBox>(*window, "cboScanResume")->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(*window, "txtScrFre_1")->text(), "3210");
    EXPECT_EQ(child<QLineEdit>(*window, "txtRgColor_0")->text(), "40");
    EXPECT_EQ(child<QComboBox>(*window, "cboPf_1")->currentText(), "LOW");
    EXPECT_TRUE(child<QCheckBox>(*window, "chkRelay")->isChecked());
    EXPECT_EQ(linesWith(bench.ws.log, "扫描恢复方法"), 1);
}

// Choosing the last item and then the first writes that index into the named OptSel slot at once,
// with no pass in between. Check boxes write 1 and 0 in the same way.
TEST(frmSysSet, ControlsWriteTheirSlots) {
    SysSetBench bench;
    auto window = bench.open();
    const std::pair<const char*, int> lists[] = {
        {"cboApo", 2},       {"cboSqh", 3},   {"cboLcdBackSort", 15}, {"cboLcdBackColor_2", 18},
        {"cboContrast", 72}, {"cboPf_3", 43}, {"cboCallKey", 66},     {"cboSsq", 67},
        {"cboEcho", 69},
    };
    for (auto [name, slot] : lists) {
        auto* list = child<QComboBox>(*window, name);
        const int last = list->count() - 1;
        list->setCurrentIndex(last);
        EXPECT_EQ(bench.slot(slot), last) << name;
        list->setCurrentIndex(0);
        EXPECT_EQ(bench.slot(slot), 0) << name;
    }
    const std::pair<const char*, int> checks[] = {
        {"chkTuneEnable", 6},  {"chkKeyBeep", 7},     {"chkBcl", 8},    {"chkKeyLock", 62},
        {"chkMicKeyLock", 63}, {"chk1750HzHold", 65}, {"chkRelay", 68},
    };
    for (auto [name, slot] : checks) {
        auto* box = child<QCheckBox>(*window, name);
        box->setChecked(true);
        EXPECT_EQ(bench.slot(slot), 1) << name;
        box->setChecked(false);
        EXPECT_EQ(bench.slot(slot), 0) << name;
    }
    // cboSsq holds 9 items and each PF list 18; in the backlight colour lists, item 7 reads "8".
    EXPECT_EQ(child<QComboBox>(*window, "cboSsq")->count(), 9);
    EXPECT_EQ(child<QComboBox>(*window, "cboPf_0")->count(), 18);
    EXPECT_EQ(child<QComboBox>(*window, "cboLcdBackColor_0")->itemText(7), "8");
}

// Slot 20 at 150 is outside what the box shows, so the box shows the default level 0 while the
// slot keeps 150 until the box takes focus.
TEST(frmSysSet, ColourBoxShowsTheDefaultLevelAndKeepsTheSlot) {
    SysSetBench bench;
    bench.slot(20) = 150;
    bench.slot(21) = 90;
    auto window = bench.open();
    EXPECT_EQ(child<QLineEdit>(*window, "txtRgColor_0")->text(), "0");
    EXPECT_EQ(bench.slot(20), 150);
    // The preview is built from the shown levels: red shows 0 and green shows slot 21's 90, so the
    // colour is (0, 2×90 = 180, 35).
    EXPECT_EQ(preview(*window, 0), QColor(0, 180, 35));  // from the levels shown
}

// The level boxes are read-only and change only through vscLcdColor. The preview doubles each
// level and caps it at 255: red 120 gives 240, red 200 gives 255, and green 128 gives 256, capped
// to 255. The third component, 35, comes from a value the cases leave untouched.
TEST(frmSysSet, ColourLevelsChangeOnlyThroughTheScrollBar) {
    struct Case {
        int red, green;
        QColor expected;
    };
    const Case cases[] = {
        {120, 100, QColor(240, 200, 35)},
        {200, 0, QColor(255, 0, 35)},
        {0, 128, QColor(0, 255, 35)},
    };
    for (const Case& c : cases) {
        SysSetBench bench;
        auto window = bench.open();
        auto* bar = child<QScrollBar>(*window, "vscLcdColor");
        auto* red = child<QLineEdit>(*window, "txtRgColor_6");
        auto* green = child<QLineEdit>(*window, "txtRgColor_7");
        EXPECT_TRUE(red->isReadOnly());
        // Focus picks row 3's red box (txtRgColor_6, slot 26) before the bar moves. Focusing green
        // then turns red black, so only one box is marked at a time.
        sendFocus(red, QEvent::FocusIn);
        bar->setValue(c.red);
        sendFocus(green, QEvent::FocusIn);
        EXPECT_EQ(textColour(red), QColor(Qt::black));
        EXPECT_EQ(textColour(green), QColor(Qt::red));
        bar->setValue(c.green);
        EXPECT_EQ(red->text(), QString::number(c.red));
        EXPECT_EQ(green->text(), QString::number(c.green));
        EXPECT_EQ(bench.slot(26), c.red);
        EXPECT_EQ(bench.slot(27), c.green);
        EXPECT_EQ(preview(*window, 3), c.expected);
    }
}

// Slot 45 at 100 lies below the frequency range and shows the default 3000. Focus writes that
// shown value into the slot and moves the shared bar to it; slot 22 is stored the same way as 80.
TEST(frmSysSet, FocusingABoxThatShowsADefaultStoresIt) {
    SysSetBench bench;
    bench.slot(45) = 100;  // shown as 3000
    bench.slot(22) = 180;  // shown as 80
    auto window = bench.open();
    sendFocus(child<QLineEdit>(*window, "txtScrFre_0"), QEvent::FocusIn);
    EXPECT_EQ(bench.slot(45), 3000);
    EXPECT_EQ(child<QScrollBar>(*window, "vscScrFre")->value(), 3000);
    sendFocus(child<QLineEdit>(*window, "txtRgColor_2"), QEvent::FocusIn);
    EXPECT_EQ(bench.slot(22), 80);
}

// The bar runs from 2700 to 3800, and a value set on it is rounded down to a multiple of ten. So
// 3456 becomes 3450 on the bar, in txtScrFre_2 and in slot 47 (45 + 2).
TEST(frmSysSet, FrequencyBarRoundsDownToTen) {
    SysSetBench bench;
    auto window = bench.open();
    auto* bar = child<QScrollBar>(*window, "vscScrFre");
    auto* box = child<QLineEdit>(*window, "txtScrFre_2");
    sendFocus(box, QEvent::FocusIn);
    EXPECT_EQ(textColour(box), QColor(Qt::red));
    bar->setValue(3456);
    EXPECT_EQ(bar->value(), 3450);
    EXPECT_EQ(box->text(), "3450");
    EXPECT_EQ(bench.slot(47), 3450);
    EXPECT_EQ(bar->minimum(), 2700);
    EXPECT_EQ(bar->maximum(), 3800);
}

// Both bars are moved off their defaults first. The buttons then rewrite slots 45 to 51 from
// ScrFreDef and 20 to 35 from LcdColorDef, refresh the boxes, and set each bar to the default of
// the focused box, which stays red.
TEST(frmSysSet, DefaultButtonsRestoreTheDefaults) {
    SysSetBench bench;
    auto window = bench.open();
    sendFocus(child<QLineEdit>(*window, "txtScrFre_4"), QEvent::FocusIn);
    child<QScrollBar>(*window, "vscScrFre")->setValue(2800);
    sendFocus(child<QLineEdit>(*window, "txtRgColor_9"), QEvent::FocusIn);
    child<QScrollBar>(*window, "vscLcdColor")->setValue(7);

    child<QPushButton>(*window, "cmdDefScrFre")->click();
    child<QPushButton>(*window, "cmdDefLcdColor")->click();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(bench.slot(45 + i), ScrFreDef[i]) << i;
        EXPECT_EQ(child<QLineEdit>(*window, QString("txtScrFre_%1").arg(i))->text(),
                  QString::number(ScrFreDef[i]));
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(bench.slot(20 + i), LcdColorDef[i]) << i;
    }
    EXPECT_EQ(child<QScrollBar>(*window, "vscScrFre")->value(), ScrFreDef[4]);
    EXPECT_EQ(child<QScrollBar>(*window, "vscLcdColor")->value(), LcdColorDef[9]);
    EXPECT_EQ(textColour(child<QLineEdit>(*window, "txtRgColor_9")), QColor(Qt::red));
}

// The box holds at most six characters. On focus loss the text is upper-cased and stripped of
// characters the message cannot hold, then stored from PwrOnMsg with 0xFF in the unused bytes.
TEST(frmSysSet, PowerOnMessageIsStoredOnFocusLossAndShownAsStored) {
    SysSetBench bench;
    auto window = bench.open();
    auto* box = child<QLineEdit>(*window, "txtPwrOnMsg");
    EXPECT_EQ(box->maxLength(), 6);
    box->setText("ab*1");
    sendFocus(box, QEvent::FocusOut);
    EXPECT_EQ(box->text(), "AB1");
    const uint8_t expected[] = {0x41, 0x42, 0x31, 0xFF, 0xFF, 0xFF};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(bench.ws.TempData.at(PwrOnMsg + i), expected[i]) << i;
    }

    // SoftDisplay shows these six stored bytes as a three-character text, so not every stored byte
    // becomes a character. NewFileSol then empties the box.
    const uint8_t loaded[] = {0x48, 0xFF, 0x49, 0x00, 0x21, 0x20};
    bench.ws.TempData.copyIn(PwrOnMsg, loaded);
    SoftDisplay(bench.ws);
    EXPECT_EQ(box->text(), "HI ");
    NewFileSol(bench.ws);
    EXPECT_EQ(box->text(), "");
}

// A control's object name with its expected caption in English and in simplified Chinese.
struct CaptionCase {
    const char* name;
    const char* english;
    const char* chinese;
};

// The caption's text; the mnemonic it carries is another test's concern.
QString captionOf(QWidget& window, const QString& name) {
    QObject* w = window.findChild<QObject*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    // Group boxes keep their caption as a title. Other controls are read through the "text"
    // property with the mnemonic removed, and a missing control yields an empty string after the
    // failure is recorded.
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        return box->title();
    }
    return w ? withoutMnemonic(w->property("text").toString()) : QString();
}

// Each language gets a fresh bench, because the window takes its captions, tab texts, title and
// list items when it is built.
TEST(frmSysSet, CaptionsFollowTheLanguage) {
    const CaptionCase cases[] = {
        {"lblTot", "TOT[min]", "超时定时器(TOT)[分钟]"},
        {"fraRepeater", "Repeater", "中继站"},
        {"chkBcl", "Busy Ch Lockout", "遇忙禁发"},
        {"lblPf_3", "PF4", "PF4"},
        {"lblScrFre_6", "User Fre[Hz]", "自定义频率[Hz]"},
        {"cmdDefLcdColor", "Default Lcd Light Color", "默认背光灯颜色"},
        {"lblColor_2", "Color3", "颜色3"},
        {"lblGreen_7", "Green", "绿"},
        {"lblLcdBackColor_1", "Light Color of Rx", "背光灯接收颜色"},
    };
    for (int language : {lang::English, lang::SimplifiedChinese}) {
        SysSetBench bench(language);
        auto window = bench.open();
        const bool chinese = language == lang::SimplifiedChinese;
        for (const CaptionCase& c : cases) {
            EXPECT_EQ(captionOf(*window, c.name), chinese ? c.chinese : c.english) << c.name;
        }
        auto* tabs = child<QTabWidget>(*window, "sstabSysSet");
        EXPECT_EQ(withoutMnemonic(tabs->tabText(3)), chinese ? "背光灯" : "Lcd Light");
        EXPECT_EQ(window->windowTitle(), chinese ? "可选功能" : "Optional Feature");
        EXPECT_EQ(child<QComboBox>(*window, "cboApo")->itemText(0), chinese ? "关" : "off");
    }
}

// With traditional Chinese, every title, tab, caption, button and list item is empty except the
// colour row labels and the colour list items. Lists keep their item counts, so cboPf_0 still
// holds 18 empty items.
TEST(frmSysSet, LanguageTwoShowsEmptyCaptionsAndItems) {
    SysSetBench bench(lang::TraditionalChinese);
    auto window = bench.open();
    EXPECT_TRUE(window->windowTitle().isEmpty());
    auto* tabs = child<QTabWidget>(*window, "sstabSysSet");
    ASSERT_EQ(tabs->count(), 5);
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_TRUE(tabs->tabText(i).isEmpty()) << i;
    }
    // Only the colour numbers remain: the row labels and the items of the colour lists.
    const QRegularExpression colourNumber("^[1-8]$");
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QString text = label->text();
        EXPECT_TRUE(text.isEmpty() || (label->objectName().startsWith("lblColor_") &&
                                       colourNumber.match(text).hasMatch()))
            << label->objectName().toStdString() << " " << text.toStdString();
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        EXPECT_TRUE(button->text().isEmpty()) << button->objectName().toStdString();
    }
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
        EXPECT_TRUE(frame->title().isEmpty()) << frame->objectName().toStdString();
    }
    for (QComboBox* list : window->findChildren<QComboBox*>()) {
        if (list->objectName().startsWith("cboLcdBackColor_")) {
            continue;
        }
        for (int i = 0; i < list->count(); ++i) {
            EXPECT_TRUE(list->itemText(i).isEmpty()) << list->objectName().toStdString();
        }
    }
    EXPECT_EQ(child<QComboBox>(*window, "cboPf_0")->count(), 18);
}

// selectTab and a user's tab change each emit treeNodeActivated with that tab's key. Reactivating
// the sub-window emits the current tab's key again. addSubWindow hands ownership of the window to
// the area.
TEST(frmSysSet, TabsAndActivationColourTheTree) {
    SysSetBench bench;
    QMdiArea area;
    auto* window = new frmSysSet(bench.ws);
    QStringList keys;
    QObject::connect(window, &EditorWindow::treeNodeActivated,
                     [&keys](const QString& key) { keys << key; });
    window->selectTab(2);
    auto* tabs = child<QTabWidget>(*window, "sstabSysSet");
    EXPECT_EQ(tabs->currentIndex(), 2);
    tabs->setCurrentIndex(4);
    EXPECT_EQ(keys, QStringList({"Ss_Scramble", "Ss_Others"}));

    QMdiSubWindow* sub = area.addSubWindow(window);
    area.show();
    sub->show();
    keys.clear();
    // Clearing the active sub-window first makes the next call a real change, so activation is
    // signalled.
    area.setActiveSubWindow(nullptr);
    area.setActiveSubWindow(sub);
    EXPECT_TRUE(keys.contains("Ss_Others"));

    const char* expected[] = {"Ss_Option", "Ss_KeyAssign", "Ss_Scramble", "Ss_LigBack",
                              "Ss_Others"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(frmSysSet::tabKey(i), expected[i]);
    }
    // Any index past the five tabs gives an empty key.
    EXPECT_TRUE(frmSysSet::tabKey(5).isEmpty());
}

// Tabs 0 and 4 are each shown and laid out before the checks. The priority scan box and the
// power-on display choice stay hidden and that list stays empty, while the message box is visible.
TEST(frmSysSet, HiddenControlsStayHidden) {
    SysSetBench bench;
    auto window = bench.open();
    window->show();
    for (int tab : {0, 4}) {
        window->selectTab(tab);
        QApplication::processEvents();
    }
    EXPECT_FALSE(child<QCheckBox>(*window, "chkPriScan")->isVisible());
    EXPECT_FALSE(child<QComboBox>(*window, "cboPwrOnShowSort")->isVisible());
    EXPECT_FALSE(child<QLabel>(*window, "lblPwrOnShowSort")->isVisible());
    EXPECT_TRUE(child<QLineEdit>(*window, "txtPwrOnMsg")->isVisible());
    EXPECT_EQ(child<QComboBox>(*window, "cboPwrOnShowSort")->count(), 0);
}

}  // namespace
}  // namespace rq810

/*
 * Checks the MSK window, whose lists and code boxes write straight into TempData. Each test builds
 * its own window after the fixture has made a new image, so constructing the window is itself the
 * first fill, and that fill also repairs out-of-range bytes. Call code n takes four bytes at
 * mskCodeAddress(n), padded with 0x20. SoftDisplay refills an open window from the image in the
 * same way.
 */
#include "signalling/ui/frmMsk.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "signalling/ui/input.h"
#include "support/test_support.h"
#include "text/ui/mnemonics.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

using Bytes = std::vector<uint8_t>;

class MskWindow : public ::testing::Test {
  protected:
    MskWindow() {
        bench.ws.LanguageCode = lang::English;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
        NewFileSol(bench.ws);
    }
    // Reads a control's shown text whether it is a list or a line box, and fails the test when
    // neither exists under that name.
    static QString text(frmMsk* window, const QString& name) {
        if (auto* list = window->findChild<QComboBox*>(name)) {
            return list->currentText();
        }
        if (auto* box = window->findChild<QLineEdit*>(name)) {
            return box->text();
        }
        ADD_FAILURE() << "no control " << name.toStdString();
        return {};
    }
    // Reads the four stored bytes of call code n from the image.
    Bytes code(int n) {
        Bytes out(4);
        bench.ws.TempData.copyOut(mskCodeAddress(n), out);
        return out;
    }

    test::TestBench bench;
};

// A new image shows both switches On, and the beep byte holds 1. The pre-carrier list offers 251
// entries, and the eleven code boxes start empty.
TEST_F(MskWindow, NewImageShowsTheDefaults) {
    frmMsk window(bench.ws);
    EXPECT_EQ(text(&window, "cboMskMonitor"), "On");
    EXPECT_EQ(text(&window, "cboMskBeep"), "On");
    EXPECT_EQ(bench.ws.TempData.at(0x1CF6), 1);
    EXPECT_EQ(text(&window, "cboMskResetTime"), "Off");
    EXPECT_EQ(text(&window, "cboMskPreCarrier"), "600");
    EXPECT_EQ(window.findChild<QComboBox*>("cboMskPreCarrier")->count(), 251);
    EXPECT_EQ(window.findChild<QComboBox*>("cboMskResetTime")->itemText(10), "10 min");
    for (int n = 0; n <= 10; ++n) {
        EXPECT_EQ(text(&window, QString("txtMskCallList_%1").arg(n)), "") << n;
    }
    EXPECT_EQ(window.windowTitle(), "MSK");
}

// Typed text is upper-cased, refused characters such as 'g' are dropped and the caret is left at
// the end. The four bytes are padded with 0x20, and a cleared box stores four 0x20. An untouched
// code keeps the 0xFF of a new image.
TEST_F(MskWindow, CodeBoxesStoreStraightIntoTheImage) {
    frmMsk window(bench.ws);
    auto* entry = window.findChild<QLineEdit*>("txtMskCallList_2");
    test::typeText(entry, "1a2g");
    EXPECT_EQ(entry->text(), "1A2");
    EXPECT_EQ(entry->cursorPosition(), 3);
    EXPECT_EQ(code(2), (Bytes{0x31, 0x41, 0x32, 0x20}));
    entry->clear();
    EXPECT_EQ(code(2), (Bytes{0x20, 0x20, 0x20, 0x20}));

    auto* ownId = window.findChild<QLineEdit*>("txtMskCallList_10");
    test::typeText(ownId, "beef");
    EXPECT_EQ(ownId->text(), "BEEF");
    EXPECT_EQ(bench.ws.TempData.at(0x1CA8), 0x42);
    EXPECT_EQ(code(3), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

// Each list stores its current index as one byte at the listed address, including index 250 of the
// pre-carrier list.
TEST_F(MskWindow, ListsStoreTheirByte) {
    frmMsk window(bench.ws);
    const std::pair<const char*, std::size_t> lists[] = {{"cboMskMonitor", 0x1CF5},
                                                         {"cboMskBeep", 0x1CF6},
                                                         {"cboMskResetTime", 0x1CF8},
                                                         {"cboMskPreCarrier", 0x1CAC}};
    for (auto [name, address] : lists) {
        window.findChild<QComboBox*>(name)->setCurrentIndex(0);
        EXPECT_EQ(bench.ws.TempData.at(address), 0) << name;
    }
    window.findChild<QComboBox*>("cboMskPreCarrier")->setCurrentIndex(250);
    EXPECT_EQ(bench.ws.TempData.at(0x1CAC), 250);
}

// After SoftDisplay, the reset byte 11 and the pre-carrier byte 251, both past their lists, show
// the defaults and are written back as 0 and 30. Code 9 shows 'A1': the 0xFF is skipped and the
// 0x20 padding is dropped.
TEST_F(MskWindow, ShowsTheRepairedImageAfterADistribute) {
    frmMsk window(bench.ws);
    bench.ws.TempData.set(0x1CF8, 11);
    bench.ws.TempData.set(0x1CAC, 251);
    bench.ws.TempData.copyIn(mskCodeAddress(9), Bytes{0x41, 0xFF, 0x31, 0x20});
    SoftDisplay(bench.ws);
    EXPECT_EQ(text(&window, "cboMskResetTime"), "Off");
    EXPECT_EQ(bench.ws.TempData.at(0x1CF8), 0);
    EXPECT_EQ(text(&window, "cboMskPreCarrier"), "600");
    EXPECT_EQ(bench.ws.TempData.at(0x1CAC), 30);
    EXPECT_EQ(text(&window, "txtMskCallList_9"), "A1");
}

// The constructor alone repairs the image. Each out-of-range list byte is rewritten to its
// default, and code 0 is rewritten as its shown text '12': the two bytes the box cannot show are
// removed, and the rest are moved up and padded with 0x20.
TEST_F(MskWindow, BuildingTheWindowRepairsTheImageAsItsFillShowsIt) {
    bench.ws.TempData.set(0x1CF5, 7);
    bench.ws.TempData.set(0x1CF6, 0xAA);
    bench.ws.TempData.set(0x1CF8, 11);
    bench.ws.TempData.set(0x1CAC, 251);
    bench.ws.TempData.copyIn(mskCodeAddress(0), Bytes{0x31, 0xFF, 0x32, 0x47});
    frmMsk window(bench.ws);
    EXPECT_EQ(text(&window, "cboMskMonitor"), "On");
    EXPECT_EQ(bench.ws.TempData.at(0x1CF5), 1);
    EXPECT_EQ(text(&window, "cboMskBeep"), "On");
    EXPECT_EQ(bench.ws.TempData.at(0x1CF6), 1);
    EXPECT_EQ(text(&window, "cboMskResetTime"), "Off");
    EXPECT_EQ(bench.ws.TempData.at(0x1CF8), 0);
    EXPECT_EQ(text(&window, "cboMskPreCarrier"), "600");
    EXPECT_EQ(bench.ws.TempData.at(0x1CAC), 30);
    EXPECT_EQ(text(&window, "txtMskCallList_0"), "12");
    EXPECT_EQ(code(0), (Bytes{0x31, 0x32, 0x20, 0x20}));
}

// A character without a code typed between others: the box shows the others, and the bytes hold
// them from the front as if the shown text had been typed.
TEST_F(MskWindow, ACharacterWithoutACodeLeavesNoGap) {
    frmMsk window(bench.ws);
    auto* entry = window.findChild<QLineEdit*>("txtMskCallList_0");
    // A space has no code and is dropped like any other refused character.
    test::typeText(entry, "1 23");
    EXPECT_EQ(entry->text(), "123");
    EXPECT_EQ(code(0), (Bytes{0x31, 0x32, 0x33, 0x20}));

    auto* ownId = window.findChild<QLineEdit*>("txtMskCallList_10");
    test::typeText(ownId, "123");
    test::pressKey(ownId, Qt::Key_Home);
    test::pressKey(ownId, Qt::Key_Right);
    test::typeText(ownId, "g");
    EXPECT_EQ(ownId->text(), "123");
    EXPECT_EQ(code(10), (Bytes{0x31, 0x32, 0x33, 0x20}));
}

class MskWindowChinese : public MskWindow {
  protected:
    // The base constructor has already made the new image in English. This one switches the
    // language and reloads the texts, so only windows built afterwards get Chinese captions.
    MskWindowChinese() {
        bench.ws.LanguageCode = lang::SimplifiedChinese;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
    }
};

TEST_F(MskWindowChinese, TextsComeFromTheCatalogue) {
    frmMsk window(bench.ws);
    EXPECT_EQ(withoutMnemonic(window.findChild<QLabel*>("lblMskPreCarrier")->text()),
              QString::fromUtf8("MSK预载波时间[毫秒]"));
    EXPECT_EQ(window.findChild<QComboBox*>("cboMskResetTime")->itemText(1),
              QString::fromUtf8("1 分钟"));
    EXPECT_EQ(text(&window, "cboMskMonitor"), QString::fromUtf8("开"));
}

}  // namespace
}  // namespace rq810

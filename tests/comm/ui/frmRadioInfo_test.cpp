/*
 * Tests the radio info window against a test bench workspace. InfoBench builds a fresh English
 * image for a chosen band, opens the window on it, and counts the signals the window emits. Each
 * test drives the model box, the message answers queued on the bench, or mouse events, and then
 * checks the workspace's band index, its settings, the image bytes and the window's fields. A band
 * change is gated by a question: a No restores the box, and a Yes rebuilds the image. Direct calls
 * to SoftDisplay, ShowSoftVer and ShowComDat show how the open window follows changes made outside
 * it.
 */
#include "comm/ui/frmRadioInfo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include "channels/band_table.h"
#include "comm/band.h"
#include "comm/protocol_script.h"
#include "comm/radio_info.h"
#include "support/test_support.h"
#include "text/soft_face.h"
#include "text/ui/mnemonics.h"
#include "workspace/data_file.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

struct InfoBench {
    // The order matters: the texts load before the data folder and image are made, and BandIndex
    // is set before NewFileSol builds the image. DatFilePath is set afterwards, so a test can see
    // a band change put DefaultDatFilePath back.
    explicit InfoBench(int band = 0) {
        bench.ws.LanguageCode = 3;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
        GenerateDatFolder(bench.ws);
        bench.ws.BandIndex = band;
        NewFileSol(bench.ws);
        bench.ws.DatFilePath = bench.ws.settingsFolder() / "mine.dat";
        window = std::make_unique<frmRadioInfo>(bench.ws, bench.services());
        // Each connected lambda only counts or records, so a test reads how many times a signal
        // fired since construction.
        QObject::connect(window.get(), &frmRadioInfo::datFilePathChanged,
                         [this] { ++pathChanges; });
        QObject::connect(window.get(), &frmRadioInfo::showMemoryViewer, [this] { ++viewers; });
        QObject::connect(window.get(), &EditorWindow::treeNodeActivated,
                         [this](const QString& key) { activations.push_back(key); });
    }
    template <class T>
    T* child(const char* name) {
        return window->findChild<T*>(name);
    }
    QComboBox* box() { return child<QComboBox>("cboModel"); }
    // Reads eight bytes at VfoRangeText as characters; after band 2 is chosen they read
    // "04000479".
    std::string rangeDigits() const {
        std::string digits;
        for (std::size_t i = 0; i < 8; ++i) {
            digits += static_cast<char>(bench.ws.TempData.at(addr::VfoRangeText + i));
        }
        return digits;
    }

    test::TestBench bench;
    std::unique_ptr<frmRadioInfo> window;
    int pathChanges = 0;
    int viewers = 0;
    std::vector<QString> activations;
};

// sendEvent delivers the event straight to the widget, so its handler has run before this returns
// and the test can check the effect at once.
void mouse(QWidget* w, QEvent::Type type) {
    QMouseEvent e(type, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(frmRadioInfo, ShowsTheModelTheBandsAndTheBandInForce) {
    InfoBench b(1);
    EXPECT_EQ(b.window->windowTitle(), "Radio Info");
    EXPECT_EQ(b.child<QGroupBox>("fraMain")->title(), "Radio Info");
    EXPECT_EQ(withoutMnemonic(b.child<QLabel>("lblModel")->text()), "Model Type");
    EXPECT_EQ(b.child<QLineEdit>("txtModelName")->text(), "Radio Software");
    EXPECT_TRUE(b.child<QLineEdit>("txtModelName")->isReadOnly());
    EXPECT_EQ(withoutMnemonic(b.child<QLabel>("lblRange")->text()), "Frequency[MHz]");
    EXPECT_EQ(withoutMnemonic(b.child<QLabel>("lblSoftVer")->text()), "Soft Version");
    EXPECT_EQ(withoutMnemonic(b.child<QLabel>("lblLastPc")->text()), "Write Data Last Time");
    // There are three bands; the box shows BandIndex 1, and the range fields show its low and high
    // values.
    ASSERT_EQ(b.box()->count(), 3);
    EXPECT_EQ(b.box()->itemText(0), "134.000 - 175.995MHz");
    EXPECT_EQ(b.box()->itemText(2), "400.000 - 479.995MHz");
    EXPECT_EQ(b.box()->currentIndex(), 1);
    EXPECT_EQ(b.child<QLineEdit>("txtRangeL")->text(), "340");
    EXPECT_EQ(b.child<QLineEdit>("txtRangeH")->text(), "399");
    EXPECT_TRUE(b.bench.messages.shown.empty());
}

// BandIndex 7 lies beyond the last index, 2. InitOpt clamps it to 2 and writes that back to the
// workspace, as well as to the box.
TEST(frmRadioInfo, AStoredBandAboveTheLastCountsAsTheLast) {
    InfoBench b;
    b.bench.ws.BandIndex = 7;
    b.window->InitOpt();
    EXPECT_EQ(b.bench.ws.BandIndex, 2);
    EXPECT_EQ(b.box()->currentIndex(), 2);
}

TEST(frmRadioInfo, NoToTheBandQuestionRestoresTheBoxAndChangesNothing) {
    InfoBench b;
    // The first 0x20 bytes get a known value, so a Yes shows up as erased bytes and a No as
    // untouched ones.
    b.bench.ws.TempData.fill(0, 0x20, 0x11);
    b.bench.messages.answers = {MsgAnswer::No};
    // Setting the index asks the question at once, and the queued No answers it before this call
    // returns.
    b.box()->setCurrentIndex(1);
    ASSERT_EQ(b.bench.messages.shown.size(), 1u);
    EXPECT_EQ(b.bench.messages.shown[0].text, "All data will be cleared,continue?");
    EXPECT_EQ(b.box()->currentIndex(), 0);
    EXPECT_EQ(b.bench.ws.BandIndex, 0);
    // The "unset" default tells a missing Model key apart from a stored one.
    EXPECT_EQ(b.bench.ws.setting("Model", "unset", 9), "unset");
    EXPECT_EQ(b.bench.ws.TempData.at(0), 0x11);
    EXPECT_EQ(b.bench.ws.TempData.at(addr::BandMarker), 0x5A);
    EXPECT_EQ(b.pathChanges, 0);
}

// A Yes stores the band in the setting, rewrites the marker and the range text, erases the image,
// and resets the path with exactly one datFilePathChanged.
TEST(frmRadioInfo, YesStoresTheBandAndMakesANewImage) {
    InfoBench b;
    b.bench.ws.TempData.fill(0, 0x20, 0x11);
    b.bench.messages.answers = {MsgAnswer::Yes};
    b.box()->setCurrentIndex(2);
    EXPECT_EQ(b.bench.messages.shown.size(), 1u);
    EXPECT_EQ(b.box()->currentIndex(), 2);
    EXPECT_EQ(b.bench.ws.BandIndex, 2);
    EXPECT_EQ(b.bench.ws.setting("Model", "", 9), "2");
    EXPECT_EQ(b.bench.ws.TempData.at(addr::BandMarker), 0xA5);
    EXPECT_EQ(b.rangeDigits(), "04000479");
    EXPECT_EQ(b.bench.ws.TempData.at(0), Erased);
    EXPECT_EQ(b.bench.ws.DatFilePath, b.bench.ws.DefaultDatFilePath);
    EXPECT_EQ(b.pathChanges, 1);
    EXPECT_EQ(b.child<QLineEdit>("txtRangeL")->text(), "400");
    // Rebuilding the protocol for the new band shows that the write script follows the stored
    // BandIndex.
    InitProtocol(b.bench.ws.comm.ProtocolScript, b.bench.ws.bounds, b.bench.ws.BandIndex,
                 b.bench.ws.log);
    EXPECT_EQ(b.bench.ws.comm.ProtocolScript.write.step(1).script,
              "TX50524F4752414DRX06TX521F0501RX571F0501A5TX06RX06EN");
}

// A marker set in the image and shown through SoftDisplay switches the band to 1 with no question,
// leaves the Model setting alone, and moves chMem's receive minimum.
TEST(frmRadioInfo, AnOpenedImageOfAnotherBandIsAdoptedWithoutAQuestionOrASetting) {
    InfoBench b;
    b.bench.ws.TempData.set(addr::BandMarker, 0x79);
    SoftDisplay(b.bench.ws);
    EXPECT_EQ(b.bench.ws.BandIndex, 1);
    EXPECT_EQ(b.box()->currentIndex(), 1);
    EXPECT_EQ(b.child<QLineEdit>("txtRangeL")->text(), "340");
    EXPECT_TRUE(b.bench.messages.shown.empty());
    EXPECT_EQ(b.bench.ws.setting("Model", "unset", 9), "unset");
    EXPECT_EQ(b.bench.ws.chMem.RxFreMin, 34000000);
    b.bench.messages.answers = {MsgAnswer::No};
    // The adoption must not leave the box's question disabled: a later change still asks, and the
    // No puts the box back to 1.
    b.box()->setCurrentIndex(0);
    EXPECT_EQ(b.bench.messages.shown.size(), 1u) << "the box is armed again afterwards";
    EXPECT_EQ(b.box()->currentIndex(), 1);
}

TEST(frmRadioInfo, VersionAndDateFollowTheLastRead) {
    InfoBench b;
    EXPECT_TRUE(b.child<QLineEdit>("txtSoftVer")->text().isEmpty());
    // The five version bytes show as "V1.5 --- 2009.03.15". The last byte, 0x15, is shown as the
    // day 15.
    b.bench.ws.TempData.copyIn(addr::SoftVersion, std::array<uint8_t, 5>{1, 5, 9, 3, 0x15});
    ShowSoftVer(b.bench.ws.comm.radioInfo, b.bench.ws.TempData, b.bench.ws.log);
    ShowComDat(b.bench.ws.comm.radioInfo, b.bench.ws.TempData, b.bench.ws.SoftFaceText,
               b.bench.ws.log);
    EXPECT_EQ(b.child<QLineEdit>("txtSoftVer")->text(), "V1.5 --- 2009.03.15");
    EXPECT_EQ(b.child<QLineEdit>("txtLastPc")->text(), "Unknown Time") << "a fresh image";
}

// Double-clicking the engineer label does nothing until a press on the debug label turns debugMode
// on. A second press turns it off.
TEST(frmRadioInfo, DebugModeTogglesOnTheHiddenLabelAndOpensTheSupportText) {
    InfoBench b;
    QLabel* debug = b.child<QLabel>("lblDebug");
    QLabel* engineer = b.child<QLabel>("lblSoftEngineer");
    mouse(engineer, QEvent::MouseButtonDblClick);
    EXPECT_EQ(b.viewers, 0);
    EXPECT_TRUE(engineer->text().isEmpty());
    mouse(debug, QEvent::MouseButtonPress);
    EXPECT_TRUE(b.bench.ws.comm.debugMode);
    mouse(engineer, QEvent::MouseButtonDblClick);
    EXPECT_EQ(b.viewers, 1);
    EXPECT_FALSE(engineer->text().isEmpty());
    mouse(debug, QEvent::MouseButtonPress);
    EXPECT_FALSE(b.bench.ws.comm.debugMode);
}

// The other subwindow is made active first, and the list is cleared, so activating the info frame
// is a real change and its signal is the only one counted.
TEST(frmRadioInfo, ActivationInTheMainWindowColoursItsTreeNode) {
    InfoBench b;
    QMdiArea area;
    QWidget other;
    QMdiSubWindow* infoFrame = area.addSubWindow(b.window.get());
    QMdiSubWindow* otherFrame = area.addSubWindow(&other);
    area.show();
    infoFrame->show();
    otherFrame->show();
    area.setActiveSubWindow(otherFrame);
    b.activations.clear();
    area.setActiveSubWindow(infoFrame);
    EXPECT_EQ(b.activations, std::vector<QString>{"RadioInfo"});
    // Both widgets are detached from the area and left without a parent before the area goes out
    // of scope. Otherwise the area would delete widgets that the unique_ptr and the stack already
    // own.
    area.removeSubWindow(infoFrame);
    b.window->setParent(nullptr);
    area.removeSubWindow(otherFrame);
    other.setParent(nullptr);
}

}  // namespace
}  // namespace rq810

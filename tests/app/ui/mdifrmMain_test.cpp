/*
 * Tests the main window once Form_Load has run on a test bench. They cover the language 1
 * catalogue it applies, the file-menu shortcuts, and the address panel after Save As and New. They
 * also cover what a language change does for each answer and when the setting cannot be written,
 * and where the window places itself on screen. Each setup builds the bench from a settings text,
 * then the window from the bench's workspace and services, then calls Form_Load. Answers queued in
 * bench.messages and bench.files are taken by the dialogs in turn, and bench.messages.shown
 * records each box raised.
 */
#include "app/ui/mdifrmMain.h"
#include "app/ui/window_fit.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>

#include <filesystem>

#include "base/path_text.h"
#include "support/test_support.h"

namespace rq810 {
namespace {

class MainWindow : public ::testing::Test {
  protected:
    // The settings text is the same one test::settingsFor builds, with only the Language value
    // varying.
    explicit MainWindow(const char* language = "1")
        : bench(std::string("[Setting]\nFirRun=0\nDatNum=8191\nCOM=4\nLanguage=") + language +
                "\n"),
          window(bench.ws, bench.services()) {
        // Form_Load runs in the constructor, so every test starts from a started window and
        // asserts on started itself.
        started = window.Form_Load();
    }
    // Precondition for both helpers: the name must belong to an existing child, since findChild's
    // result is dereferenced or returned unchecked.
    QString panel(const char* name) { return window.findChild<QLabel*>(name)->text(); }
    QAction* item(const char* name) { return window.findChild<QAction*>(name); }

    // Declared before window, so the bench is constructed first and window can be built from its
    // workspace and services.
    test::TestBench bench;
    mdifrmMain window;
    StartOutcome started;
};

// With Language=1 the title, menus and status panels carry the catalogue's texts, mnuLangSel0 is
// the checked entry and mnuLangSel1 is hidden.
TEST_F(MainWindow, StartUpAppliesTheCatalogue) {
    ASSERT_EQ(started, StartOutcome::Started);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Untitled.dat[*] - 车载台写频软件"));
    EXPECT_EQ(window.findChild<QMenu*>("mnuFile")->title(), QString::fromUtf8("文件(&F)"));
    EXPECT_EQ(item("mnuFileSaveAs")->text(), QString::fromUtf8("另存为(&A)"));
    EXPECT_EQ(window.findChild<QMenu*>("mnuLangSetting")->title(),
              QString::fromUtf8("语言设置(&L)"));
    EXPECT_EQ(panel("statusNotice"), QString::fromUtf8("就绪"));
    // COM4 opens nowhere here, so the probe may have chosen another port: the panel follows it.
    EXPECT_EQ(panel("statusCom"), QString("COM%1").arg(bench.ws.ComPortNo));
    // The address panel shows the full path of Untitled.dat inside the bench directory's Data
    // folder.
    const QString path = QString::fromStdString((bench.dir / "Data" / "Untitled.dat").string());
    EXPECT_EQ(panel("statusAddress"), QString::fromUtf8("文件名:") + path);
    EXPECT_TRUE(item("mnuLangSel0")->isChecked());
    EXPECT_FALSE(item("mnuLangSel2")->isChecked());
    EXPECT_FALSE(item("mnuLangSel1")->isVisible());
}

TEST_F(MainWindow, FileCommandsCarryTheirShortcuts) {
    const std::pair<const char*, const char*> shortcuts[] = {
        {"mnuFileNew", "Ctrl+N"}, {"mnuFileOpen", "Ctrl+O"}, {"mnuFileSave", "Ctrl+S"}};
    // The streamed name tells which action failed.
    for (auto [name, keys] : shortcuts) {
        EXPECT_EQ(item(name)->shortcut(), QKeySequence(keys)) << name;
    }
    EXPECT_EQ(item("mnuFileSaveAs")->shortcut(), QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(item("mnuExit")->shortcut(), QKeySequence("Ctrl+Q"));
}

// The file dialog's queued answer decides where Save As writes, and the panel then shows that
// path.
TEST_F(MainWindow, SaveAsAndNewKeepPanelThreeCurrent) {
    const auto file = bench.dir / "Data" / "mine.dat";
    bench.files.answers = {file.string()};
    item("mnuFileSaveAs")->trigger();
    // A saved data file is 8192 bytes long.
    EXPECT_EQ(test::readFile(file).size(), 8192u);
    EXPECT_EQ(panel("statusAddress"), QString::fromUtf8("文件名:" + utf8Of(file)));

    // New asks a question first; only after Yes does the panel return to Untitled.dat.
    bench.messages.answers = {MsgAnswer::Yes};
    item("mnuFileNew")->trigger();
    EXPECT_TRUE(panel("statusAddress").endsWith("Untitled.dat"));
}

// Ok acknowledges the first box and No answers the second, the exit question. The window stays up,
// yet the setting already reads 3 and mnuLangSel2 is checked, while the title keeps the old
// language's text.
TEST_F(MainWindow, LanguageChangeAnsweredNoStaysOpenInTheOldLanguage) {
    window.show();
    bench.messages.answers = {MsgAnswer::Ok, MsgAnswer::No};
    item("mnuLangSel2")->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(bench.ws.setting("Language", "-", 9), "3");
    EXPECT_TRUE(item("mnuLangSel2")->isChecked());
    EXPECT_FALSE(item("mnuLangSel0")->isChecked());
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Untitled.dat[*] - 车载台写频软件"));
    ASSERT_EQ(bench.messages.shown.size(), 2u);
    EXPECT_EQ(bench.messages.shown[1].text, "你要退出吗?");

    bench.messages.shown.clear();
    // Choosing the language already in force raises no box and leaves the check where it is.
    item("mnuLangSel2")->trigger();  // already in force
    EXPECT_TRUE(bench.messages.shown.empty());
    EXPECT_TRUE(item("mnuLangSel2")->isChecked());
}

// The settings file is turned into something no save can replace, so the language change must fail
// to store and leave everything as it was.
TEST_F(MainWindow, ALanguageThatCannotBeStoredIsToldAndTheMenuStays) {
    window.show();
    // The settings file has become something no save may replace.
    const auto file = bench.dir / "Uninstall.exe";
    // Removed first, because mkfifo and create_directory both fail on an existing path.
    std::filesystem::remove(file);
#ifdef _WIN32
    // Windows has no FIFOs: a folder of that name stands in.
    std::filesystem::create_directory(file);
    const std::string cause = ": Is a directory";
#else
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const std::string cause = ": not a regular file";
#endif
    // No answers are queued, and exactly one warning box is expected.
    item("mnuLangSel2")->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(item("mnuLangSel0")->isChecked());
    EXPECT_FALSE(item("mnuLangSel2")->isChecked());
    // LanguageCode stays 1, so the failed write leaves the language in force unchanged.
    EXPECT_EQ(bench.ws.LanguageCode, 1);
    ASSERT_EQ(bench.messages.shown.size(), 1u);
    const auto& box = bench.messages.shown[0];
    EXPECT_EQ(box.title, "提示");
    EXPECT_EQ(box.icon, MsgIcon::Warning);
    // rfind with position 0 matches only at the start, so this checks the message's prefix.
    EXPECT_EQ(box.text.rfind("设置 [Setting] Language=3 无法保存", 0), 0u) << box.text;
    // The platform-specific cause text follows the file's path in the message.
    EXPECT_NE(box.text.find(file.string() + cause), std::string::npos) << box.text;
    EXPECT_NE(bench.ws.log.lines().back().find("mdimoduMain->WriteSetting"), std::string::npos);
#ifdef _WIN32
    // The file is left as it was, so nothing replaced it.
    EXPECT_TRUE(std::filesystem::is_directory(file));
#else
    EXPECT_TRUE(std::filesystem::is_fifo(file));
#endif
}

// Ok to the first box and Yes to the exit question hide the window.
TEST_F(MainWindow, LanguageChangeAnsweredYesCloses) {
    window.show();
    bench.messages.answers = {MsgAnswer::Ok, MsgAnswer::Yes};
    item("mnuLangSel2")->trigger();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace rq810

namespace rq810 {
namespace {

// The settings hold a size and position far outside any screen; the designed size taken straight
// after Form_Load is what centreOnScreen must restore after the test shrinks and moves the window.
TEST(MainWindowPlacement, OpensCentredAtItsDesignedSizeWhateverTheSettingsHold) {
    test::TestBench bench(
        "[Setting]\nFirRun=0\nDatNum=8191\nLanguage=3\nMdiFormHeight=3000\nMdiFormWidth=2000\n"
        "MdiFormLeft=900\nMdiFormTop=700\n");
    mdifrmMain window(bench.ws, bench.services());
    ASSERT_EQ(window.Form_Load(), StartOutcome::Started);
    const QSize designed = window.size();
    window.resize(300, 200);
    window.move(5, 5);
    window.centreOnScreen();
    const QRect available = window.screen()->availableGeometry();
    const QMargins frame = windowFrame(&window);
    // The client size is capped by the available area minus the frame, since geometry() excludes
    // the frame margins.
    EXPECT_EQ(window.size(), designed.boundedTo(available.size().shrunkBy(frame)));
    const QRect outer = window.geometry().marginsAdded(frame);
    EXPECT_TRUE(available.contains(outer));
    // A Manhattan distance of up to 2 pixels allows for halving odd differences when centring.
    EXPECT_LE((outer.center() - available.center()).manhattanLength(), 2);
}

TEST(MainWindowPlacement, TheStatusBarStaysInsideTheAvailableArea) {
    test::TestBench bench("[Setting]\nFirRun=0\nDatNum=8191\nLanguage=3\n");
    mdifrmMain window(bench.ws, bench.services());
    ASSERT_EQ(window.Form_Load(), StartOutcome::Started);
    window.centreOnScreen();
    window.show();
    // Processing events lets the shown window get its final geometry before the status bar is
    // mapped to screen coordinates.
    QApplication::processEvents();
    const QRect available = window.screen()->availableGeometry();
    QStatusBar* status = window.statusBar();
    const QRect shown(status->mapToGlobal(QPoint(0, 0)), status->size());
    EXPECT_TRUE(status->isVisible());
    // On failure the message prints both bottoms to show how far the bar spills.
    EXPECT_TRUE(available.contains(shown)) << shown.bottom() << " > " << available.bottom();
}

}  // namespace
}  // namespace rq810

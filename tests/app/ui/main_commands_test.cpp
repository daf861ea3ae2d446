/*
 * Checks the main window's commands as a user reaches them: captions per language, visible menu
 * items, shortcuts, toolbar buttons, the help file per language, the About box and a channel list
 * import. StartedMain gives a started main window with a test bench whose message and file
 * services record what was asked. MainKeys replaces the read, write, port and print commands with
 * counters, so each key or button can be tied to exactly one command. UrlCatcher takes the
 * desktop's file URL handler, so help opens are recorded rather than launched.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <functional>
#include <tuple>

#include "about/ui/frmAboutSoft.h"
#include "main_window_fixture.h"

namespace rq810 {
namespace {

using test::StartedMain;

// Receives what the desktop's open action would open.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    // While registered, QDesktopServices::openUrl passes file URLs to open; the destructor removes
    // the handler so later tests are not caught.
    UrlCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;
  public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

// Names the visible menu tree, skipping hidden items and separators and recursing into sub-menus
// as name[children]. Example: a File menu showing only New and Exit gives mnuFile[mnuFileNew
// mnuExit].
QStringList visibleEntries(const QList<QAction*>& actions) {
    QStringList names;
    for (QAction* a : actions) {
        if (!a->isVisible() || a->isSeparator()) {
            continue;
        }
        if (QMenu* sub = a->menu()) {
            names << sub->objectName() + "[" + visibleEntries(sub->actions()).join(' ') + "]";
        } else {
            names << a->objectName();
        }
    }
    return names;
}

TEST(MainMenus, CaptionsFollowTheLanguage) {
    struct Case {
        const char* language;
        const char* file;
        const char* saveAs;
        const char* help;
        const char* about;
        const char* lock;
        const char* readButton;
        const char* title;
        const char* ready;
    };
    // Language code 2 expects every caption empty, so its window title ends in "- " with nothing
    // after it.
    const Case cases[] = {
        {"1", "文件(&F)", "另存为(&A)", "关于(&A)", "关于(&A)", "锁定信道界面(&L)", "读频",
         "车载台写频软件", "就绪"},
        {"3", "&File", "S&ave As", "&About", "&About", "&Lock Channel Interface", "Read",
         "Radio Software", "Ready"},
        {"2", "", "", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        StartedMain m(c.language);
        ASSERT_EQ(m.started, StartOutcome::Started);
        EXPECT_EQ(m.window.findChild<QMenu*>("mnuFile")->title(), QString::fromUtf8(c.file));
        EXPECT_EQ(m.item("mnuFileSaveAs")->text(), QString::fromUtf8(c.saveAs));
        EXPECT_EQ(m.window.findChild<QMenu*>("mnuHelp")->title(), QString::fromUtf8(c.help));
        EXPECT_EQ(m.item("mnuAboutSoft")->text(), QString::fromUtf8(c.about));
        EXPECT_EQ(m.item("mnuChLock")->text(), QString::fromUtf8(c.lock));
        EXPECT_EQ(m.item("Read")->text(), QString::fromUtf8(c.readButton));
        // The document with the modified mark's placeholder, then the tool.
        EXPECT_EQ(m.window.windowTitle(), "Untitled.dat[*] - " + QString::fromUtf8(c.title));
        EXPECT_EQ(m.panel("statusNotice"), QString::fromUtf8(c.ready));
        // The start-up probe may move off a COM4 that opens nowhere: the panel follows the port.
        EXPECT_EQ(m.panel("statusCom"), QString("COM%1").arg(m.bench.ws.ComPortNo));
    }
}

TEST(MainMenus, OnlyTheShownItemsAreOffered) {
    StartedMain m;
    // Five top-level menus, with the language menu nested inside mnuSet showing two of its
    // entries.
    EXPECT_EQ(visibleEntries(m.window.menuBar()->actions()),
              QStringList({"mnuFile[mnuFileNew mnuFileOpen mnuFileSave mnuFileSaveAs mnuPrintFile "
                           "mnuImportChannels mnuExportChannels mnuCompareFile mnuExit]",
                           "mnuEdit[mnuEditUndo mnuEditRedo]",
                           "mnuProgram[mnuReadFre mnuWriteFre mnuCompareRadio]",
                           "mnuSet[mnuCommunicate mnuLangSetting[mnuLangSel0 mnuLangSel2]]",
                           "mnuHelp[mnuAboutSoft]"}));
    // Hidden items still exist with their shortcuts.
    EXPECT_EQ(m.item("mnuReadWriteFre")->shortcut(), QKeySequence("F2"));
    EXPECT_EQ(m.item("mnuHelpTopic")->shortcut(), QKeySequence("F1"));
    EXPECT_TRUE(m.item("mnuChLock")->isCheckable());
    EXPECT_FALSE(m.item("mnuChLock")->isChecked());
}

class MainKeys : public ::testing::Test {
  protected:
    MainKeys() {
        // Command slots in order read, write, port and print, each bumping its own counter.
        m.window.setCommands(
            {[this] { ++reads; }, [this] { ++writes; }, [this] { ++ports; }, [this] { ++prints; }});
        // Help files are looked up in this folder; EngHelp.CHM is written there so F1 has a file
        // to open.
        m.window.setProgramFolder(m.bench.dir.path());
        test::writeFile(m.bench.dir / "EngHelp.CHM", "help");
        m.window.show();
        // The shortcuts need the window active; the test waits for that before the first press.
        QApplication::setActiveWindow(&m.window);
    }
    void press(const char* keys) { QTest::keySequence(&m.window, QKeySequence(keys)); }

    StartedMain m;
    UrlCatcher catcher;
    int reads = 0;
    int writes = 0;
    int ports = 0;
    int prints = 0;
};

TEST_F(MainKeys, ShortcutsReachTheirCommands) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m.window));
    press("Ctrl+N");
    // Ctrl+N and Ctrl+S each add one recorded question; the running count shows which command ran.
    ASSERT_EQ(m.bench.messages.shown.size(), 1u);
    EXPECT_EQ(m.bench.messages.shown[0].text, "All data will be cleared,continue?");
    press("Ctrl+O");
    EXPECT_EQ(m.bench.files.requests.size(), 1u);
    press("Ctrl+S");
    ASSERT_EQ(m.bench.messages.shown.size(), 2u);
    EXPECT_EQ(m.bench.messages.shown[1].text, "TempData has changed,Do you want to save it now?");
    press("Ctrl+R");
    press("Ctrl+W");
    // Two presses give two calls, so writes ends at 2 and reads at 1.
    press("Ctrl+W");
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(writes, 2);
    press("Ctrl+L");
    EXPECT_TRUE(m.item("mnuChLock")->isChecked());
    EXPECT_EQ(m.bench.ws.ChLockState, "ShowLock");
    press("Ctrl+P");
    EXPECT_EQ(prints, 1);

    // F1 reaches the help command; the shortcuts of the other hidden items do nothing.
    press("F1");
    EXPECT_EQ(catcher.urls.size(), 1);
    press("F2");
    // F2 belongs to a hidden item: no message, and read plus write stays at 3.
    EXPECT_EQ(m.bench.messages.shown.size(), 2u);
    EXPECT_EQ(reads + writes, 3);

    press("Ctrl+Shift+S");
    EXPECT_EQ(m.bench.files.requests.size(), 2u);
    EXPECT_EQ(m.bench.messages.shown.size(), 2u) << "Save As asks nothing first";
    // Answering the exit question No keeps the window open.
    m.bench.messages.answers = {MsgAnswer::No};
    press("Ctrl+Q");
    ASSERT_EQ(m.bench.messages.shown.size(), 3u);
    EXPECT_EQ(m.bench.messages.shown[2].text, "Are you sure want to exit?");
    EXPECT_TRUE(m.window.isVisible());
    EXPECT_TRUE(m.bench.ws.log.lines().empty());
}

TEST_F(MainKeys, ToolbarButtonsDispatchOnTheirKeys) {
    auto* toolbar = m.window.findChild<QToolBar*>("tlbmdifrmMain");
    const QList<QAction*> buttons = toolbar->actions();
    // 19 actions: 11 buttons and 8 separators, in the layout checked below.
    ASSERT_EQ(buttons.size(), 19);
    QStringList layout;
    for (QAction* b : buttons) {
        layout << (b->isSeparator() ? "|" : b->objectName());
    }
    EXPECT_EQ(layout.join(' '),
              "| FileNew | FileOpen FileSave | EditUndo EditRedo | Read Write | Com | Print | Help "
              "| Exit");

    const auto click = [&](const char* key) {
        qobject_cast<QToolButton*>(toolbar->widgetForAction(m.item(key)))->click();
    };
    const auto& shown = m.bench.messages.shown;
    struct Case {
        const char* key;
        std::function<bool()> reached;
    };
    // The message checks read the newest recorded message, so each must run right after its own
    // click.
    const Case cases[] = {
        {"FileNew", [&] { return shown.back().text == "All data will be cleared,continue?"; }},
        {"FileOpen", [&] { return m.bench.files.requests.size() == 1; }},
        {"FileSave",
         [&] { return shown.back().text == "TempData has changed,Do you want to save it now?"; }},
        {"Read", [&] { return reads == 1; }},
        {"Write", [&] { return writes == 1; }},
        {"Com", [&] { return ports == 1; }},
        {"Print", [&] { return prints == 1; }},
        {"Help", [&] { return catcher.urls.size() == 1; }},
        {"Exit", [&] { return shown.back().text == "Are you sure want to exit?"; }},
    };
    for (const Case& c : cases) {
        click(c.key);
        EXPECT_TRUE(c.reached()) << c.key;
    }
    EXPECT_TRUE(m.window.isVisible());  // the exit was answered No

    // Each button reached its own command only.
    EXPECT_EQ(m.bench.files.requests.size(), 1u);
    // Read, Write, Com and Print each called once; Undo and Redo are not clicked.
    EXPECT_EQ(reads + writes + ports + prints, 4);
    EXPECT_EQ(catcher.urls.size(), 1);
    EXPECT_TRUE(m.bench.ws.log.lines().empty());
}

TEST_F(MainKeys, PortCommandShowsThePortInForceAfterTheDialog) {
    // Only the port slot is set. It changes ComPortNo to 3, and the panel must read COM3 once the
    // command returns.
    m.window.setCommands({{}, {}, [this] { m.bench.ws.ComPortNo = 3; }, {}});
    m.item("mnuCommunicate")->trigger();
    EXPECT_EQ(m.panel("statusCom"), "COM3");
}

TEST(MainHelp, OpensTheLanguagesFileAndTheUserGuideWhenItIsMissing) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "ChsHelp.CHM"}, {"2", "ChtHelp.CHM"}, {"3", "EngHelp.CHM"}, {"5", "EngHelp.CHM"}};
    for (auto [language, file] : cases) {
        SCOPED_TRACE(language);
        StartedMain m(language);
        m.window.setProgramFolder(m.bench.dir.path());
        UrlCatcher catcher;
        auto* help =
            m.window.findChild<QToolBar*>("tlbmdifrmMain")->widgetForAction(m.item("Help"));
        qobject_cast<QToolButton*>(help)->click();
        // No help file here: the build's user guide opens instead.
        ASSERT_EQ(catcher.urls.size(), 1);
        // With no help file in the folder, the URL is the build's user guide, which must exist on
        // disk.
        EXPECT_TRUE(catcher.urls[0].toLocalFile().endsWith("/docs/user-guide.md"))
            << catcher.urls[0].toString().toStdString();
        EXPECT_TRUE(QFileInfo::exists(catcher.urls[0].toLocalFile()));
        catcher.urls.clear();

        // All three written, so the language alone decides which one opens.
        for (const char* name : {"ChsHelp.CHM", "ChtHelp.CHM", "EngHelp.CHM"}) {
            test::writeFile(m.bench.dir / name, "help");
        }
        qobject_cast<QToolButton*>(help)->click();
        ASSERT_EQ(catcher.urls.size(), 1);
        EXPECT_EQ(catcher.urls[0],
                  QUrl::fromLocalFile(QString::fromStdString((m.bench.dir / file).string())));
        EXPECT_TRUE(m.bench.messages.shown.empty());
        EXPECT_TRUE(m.bench.ws.log.lines().empty());
    }
}

TEST(MainHelp, WithNothingToOpenItSaysWhereTheHelpIs) {
    for (auto [language, file, text] :
         {std::tuple{"3", "EngHelp.CHM", "No program here opens the help. It is at "},
          std::tuple{"1", "ChsHelp.CHM", "本机没有可打开帮助的程序。帮助位于 "}}) {
        SCOPED_TRACE(language);
        StartedMain m(language);
        m.window.setProgramFolder(m.bench.dir.path());
        const auto help = m.bench.dir / file;
        test::writeFile(help, "help");
        QList<QUrl> asked;
        // An opener that reports failure makes the command show the help file's path in a message
        // with only an OK button.
        m.window.setDocumentOpener([&](const QUrl& url) {
            asked << url;
            return false;
        });
        m.item("mnuHelpTopic")->trigger();
        ASSERT_EQ(asked.size(), 1);
        ASSERT_EQ(m.bench.messages.shown.size(), 1u);
        EXPECT_EQ(m.bench.messages.shown[0].text, std::string(text) + help.string());
        EXPECT_EQ(m.bench.messages.shown[0].buttons, MsgButtons::Ok);
    }
}

TEST(MainAbout, OpensModallyOverTheMainWindow) {
    StartedMain m;
    m.window.show();
    QString seenTitle;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        if (auto* about = m.window.findChild<frmAboutSoft*>()) {
            seenTitle = about->windowTitle();
            // The zero-delay timer runs inside the About box's modal loop, so the box is inspected
            // while open; closing it lets trigger return.
            modal = QApplication::activeModalWidget() == about;
            about->close();
        }
    });
    m.item("mnuAboutSoft")->trigger();
    EXPECT_TRUE(modal);
    EXPECT_EQ(seenTitle, "About");
    // After closing, the About box is not kept as a registered window.
    EXPECT_EQ(m.window.registeredWindow("frmAboutSoft"), nullptr);
}

// An applied channel list import is confirmed in the status bar, with no box to close.
TEST(MainChannelLists, AnAppliedImportSaysSoInTheStatusBar) {
    StartedMain m;
    m.window.show();
    const auto path = m.bench.dir / "list.csv";
    // Two rows, for locations 3 and 4; the status text expects one imported, and ChInfo[2] is
    // checked as opened.
    test::writeFile(path,
                    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                    "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power\n"
                    "3,RPT,146.520000,,0.000000,,88.5,88.5,023,NN,023,,FM,5.00,,High\n"
                    "4,WX,162.550000,off,0.000000,,88.5,88.5,023,NN,023,,FM,5.00,,High\n");
    m.bench.files.answers.push_back(path.string());
    // The preview is modal, so Apply is clicked from a zero-delay timer running inside its loop;
    // without a preview nothing is clicked.
    QTimer::singleShot(0, [&] {
        if (auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            preview->findChild<QPushButton*>("cmdApply")->click();
        }
    });
    m.item("mnuImportChannels")->trigger();
    EXPECT_EQ(m.panel("statusNotice"), "Channels imported: 1");
    EXPECT_FALSE(m.bench.ws.chMem.ChInfo[2].closed());
    // The confirmation goes to the status panel only, with no message box.
    EXPECT_TRUE(m.bench.messages.shown.empty());
}

}  // namespace
}  // namespace rq810

#include "main_commands_test.moc"

/*
 * Drives the main window as a user would, to check how it guards unsaved edits, names the document
 * in its title and status panel, takes dropped files, keeps recent files, opens a file at start,
 * and undoes and redoes steps. Tool builds a test bench from the built-in settings, registers
 * every window, and starts with a port path that does not exist. Message boxes and file dialogs go
 * through bench.messages and bench.files: each test queues answers before it triggers an action,
 * then checks the boxes and requests those objects record, together with the workspace fields and
 * the collected image. transfer runs a read or a write through the read/write window against a
 * simulated radio and waits at most two minutes for it to end.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "app/ui/mdifrmMain.h"
#include "app/ui/window_set.h"
#include "base/builtin_settings.h"
#include "base/path_text.h"
#include "channels/ui/frmChMem.h"
#include "comm/com_date.h"
#include "comm/io/com_port.h"
#include "comm/io/qt_paths.h"
#include "comm/ui/frmCommun.h"
#include "support/sim_radio.h"
#include "support/test_support.h"
#include "workspace/edit_history.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;

using test::imageText;

// The tool as a user has it: every window registered, started in English, a port that cannot
// open (a read ends at once).
struct Tool {
    // The settings are written before Form_Load, so the window starts with them.
    Tool() : bench(std::string(builtinSettingsTemplate())), main(bench.ws, bench.services()) {
        for (auto [key, value] : {std::pair{"FirRun", "0"}, {"Language", "3"}, {"COM", "4"}}) {
            bench.ws.writeSetting(key, value);
        }
        // COM4 is mapped to a path under the bench folder that nothing creates, so opening the
        // port fails.
        bench.ws.ini.write("Ports", "COM4", (bench.dir / "no-port").string());
        registerWindows(main, bench.ws, bench.services());
        main.Form_Load();
        main.show();
    }
    Workspace& ws() { return bench.ws; }
    template <class T>
    T* child(const char* window, const char* name) {
        // Yields null when the window has no child of that type and name.
        return main.registeredWindow(window)->findChild<T*>(name);
    }
    // A choice in a list as the user makes it.
    void choose(const char* window, const char* list, int index) {
        // Any window other than frmChMem opens the SysSet node, so this helper serves only the
        // channel and system-setting windows.
        main.openNode(window == std::string("frmChMem") ? "ChInfo" : "SysSet");
        auto* box = child<QComboBox>(window, list);
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it
        // is emitted by hand for the window to take the choice as an edit.
        emit box->activated(index);
    }
    // A choice on the left VFO, open in every image: a closed channel takes no edit.
    void editChannel() {
        main.openNode("ChInfo");
        // The left VFO is shown first because a closed channel takes no edit.
        qobject_cast<frmChMem*>(main.registeredWindow("frmChMem"))->showRecord(chrec::LeftVfo);
        choose("frmChMem", "cboPower", 1);
    }
    std::string collected() { return imageText(collectedImage(bench.ws)); }
    bool unsavedAsked() const {
        // The unsaved-edits question is recognised by its Save, Discard and Cancel buttons among
        // all the boxes shown so far.
        for (const auto& box : bench.messages.shown) {
            if (box.buttons == MsgButtons::SaveDiscardCancel) {
                return true;
            }
        }
        return false;
    }

    test::TestBench bench;
    mdifrmMain main;
};

// A file dragged from the desktop and dropped on the window; whether the window took the drag.
bool dropOn(QWidget& window, const fs::path& file) {
    // The drop is sent only after the window accepts the drag enter, so the result tells whether
    // the window takes a file of that kind.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(qtPathText(file))});
    const QPoint at = window.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return true;
}

// An action that would lose the current edits: run performs it, and wentOn tells afterwards
// whether it went through.
struct DiscardingAction {
    const char* name;
    // Answers the action's own questions need once the edits are let go.
    std::vector<MsgAnswer> afterwards;
    std::function<void(Tool&)> run;
    std::function<bool(Tool&)> wentOn;
};

std::vector<DiscardingAction> actions() {
    return {
        {"Open",
         {},
         [](Tool& t) { t.main.findChild<QAction*>("mnuFileOpen")->trigger(); },
         [](Tool& t) { return t.bench.files.requests.size() == 1; }},
        {"New",
         {},
         [](Tool& t) { t.main.findChild<QAction*>("mnuFileNew")->trigger(); },
         [](Tool& t) { return !t.ws().history().canUndo(); }},
        {"Read",
         {},
         [](Tool& t) {
             // A port that cannot open ends the transfer at once, without the port dialog.
             t.ws().ComPortNo = 4;
             // The empty dialog and the port number make the read start and fail at once.
             t.main.comCommun().setPortDialog({});
             frmCommun commun(t.ws(), t.bench.services(), t.main.comCommun(), &t.main);
             bool started = false;
             // started is set only when the window signals the end of a transfer.
             QObject::connect(&commun, &frmCommun::transferFinished, [&] { started = true; });
             commun.setReadMode();
             commun.findChild<QPushButton*>("cmdRead")->click();
             // The wait lets the window handle the events of the failing read.
             QTest::qWait(50);
             // Only a transfer that ran reports its end.
             t.bench.messages.answers.clear();
             if (started) {
                 // The path is set to a marker that the check below looks for.
                 t.ws().DatFilePath = "read";
             }
         },
         [](Tool& t) { return t.ws().DatFilePath == "read"; }},
        {"Band change",
         {MsgAnswer::Yes},
         [](Tool& t) {
             t.main.openNode("RadioInfo");
             // A model change asks a question of its own, which is why Yes is queued after the
             // answer to the unsaved-edits question.
             t.child<QComboBox>("frmRadioInfo", "cboModel")->setCurrentIndex(2);
         },
         [](Tool& t) { return t.ws().BandIndex == 2; }},
        {"Drop",
         {},
         [](Tool& t) {
             const fs::path file = t.bench.dir / "dropped.dat";
             // A file of ImageSize bytes is not refused for its size, so the drop gets as far as
             // loading it.
             test::writeFile(file, std::string(ImageSize, '\xFF'));
             dropOn(t.main, file);
         },
         [](Tool& t) { return t.ws().DatFilePath.filename() == "dropped.dat"; }},
        {"Exit", {}, [](Tool& t) { t.main.close(); }, [](Tool& t) { return !t.main.isVisible(); }},
    };
}

// Each action is run in four fresh tools: with an edit answered Cancel, Discard or Save, and with
// no edit at all.
TEST(UnsavedEdits, EveryDiscardingActionAsksAndHonoursTheAnswer) {
    for (const DiscardingAction& action : actions()) {
        SCOPED_TRACE(action.name);
        {
            SCOPED_TRACE("Cancel");
            Tool t;
            t.editChannel();
            // Without the modified mark there would be nothing to ask about, and the checks below
            // would mean nothing.
            ASSERT_TRUE(t.main.isWindowModified());
            const std::string edited = t.collected();
            t.bench.messages.answers = {MsgAnswer::Cancel};
            action.run(t);
            EXPECT_TRUE(t.unsavedAsked());
            EXPECT_FALSE(action.wentOn(t));
            EXPECT_EQ(t.collected(), edited);
            EXPECT_TRUE(t.main.isWindowModified());
        }
        {
            SCOPED_TRACE("Discard");
            Tool t;
            t.editChannel();
            // Discard leads the queue because the unsaved-edits question comes before the action's
            // own questions.
            t.bench.messages.answers = {MsgAnswer::Discard};
            t.bench.messages.answers.insert(t.bench.messages.answers.end(),
                                            action.afterwards.begin(), action.afterwards.end());
            action.run(t);
            EXPECT_TRUE(t.unsavedAsked());
            EXPECT_TRUE(action.wentOn(t));
        }
        {
            SCOPED_TRACE("Save");
            Tool t;
            const fs::path file = t.bench.dir / "mine.dat";
            test::writeFile(file, t.collected());
            // Opening a real file first lets Save write to it directly, without a Save As dialog.
            t.main.openAtStart(file);
            t.editChannel();
            const std::string edited = t.collected();
            t.bench.messages.answers = {MsgAnswer::Save};
            t.bench.messages.answers.insert(t.bench.messages.answers.end(),
                                            action.afterwards.begin(), action.afterwards.end());
            action.run(t);
            EXPECT_EQ(test::readFile(file), edited);
            EXPECT_TRUE(action.wentOn(t));
            ASSERT_TRUE(t.unsavedAsked());
            // The first box shown is the unsaved-edits question, and it names the file that Save
            // would write.
            EXPECT_NE(
                t.bench.messages.shown[0].text.find("Save writes the changes to " + file.string()),
                std::string::npos);
        }
        {
            SCOPED_TRACE("unmodified");
            Tool t;
            EXPECT_FALSE(t.main.isWindowModified());
            // The questions the action always had.
            t.bench.messages.answers = {MsgAnswer::Yes};
            action.run(t);
            EXPECT_FALSE(t.unsavedAsked());
        }
    }
}

// A change of language: the restart notice, the exit question, and only after Yes the question
// about unsaved edits. The language is stored from the start, whatever the answers.
TEST(UnsavedEdits, ALanguageChangeAsksAboutEditsOnlyOnTheWayOut) {
    // One language change: whether an edit is made first, the answers queued, the boxes expected,
    // and whether the window ends up closed.
    struct Case {
        const char* name;
        bool edited;
        std::deque<MsgAnswer> answers;
        std::vector<std::string> asked;  // texts of the boxes shown, the unsaved question as "?"
        bool closes;
    };
    const std::string notice = "Language has changed, you need to restart the software.";
    const std::string exit = "Are you sure want to exit?";
    const Case cases[] = {
        {"unmodified, stay", false, {MsgAnswer::Ok, MsgAnswer::No}, {notice, exit}, false},
        {"unmodified, exit", false, {MsgAnswer::Ok, MsgAnswer::Yes}, {notice, exit}, true},
        {"edited, stay", true, {MsgAnswer::Ok, MsgAnswer::No}, {notice, exit}, false},
        {"edited, exit then cancel",
         true,
         {MsgAnswer::Ok, MsgAnswer::Yes, MsgAnswer::Cancel},
         {notice, exit, "?"},
         false},
        {"edited, exit and discard",
         true,
         {MsgAnswer::Ok, MsgAnswer::Yes, MsgAnswer::Discard},
         {notice, exit, "?"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tool t;
        if (c.edited) {
            t.editChannel();
        }
        const std::string before = t.collected();
        t.bench.messages.answers = c.answers;
        t.main.findChild<QAction*>("mnuLangSel0")->trigger();
        std::vector<std::string> asked;
        for (const auto& box : t.bench.messages.shown) {
            // The unsaved question is entered as "?" so that the expected lists need not repeat
            // its text.
            asked.push_back(box.buttons == MsgButtons::SaveDiscardCancel ? "?" : box.text);
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(t.ws().setting("Language", "", 9), "1");
        EXPECT_EQ(t.main.isVisible(), !c.closes);
        if (!c.closes) {
            // When the window stays, the edits and the modified mark survive, while the language
            // code has already changed.
            EXPECT_EQ(t.collected(), before) << "nothing is discarded";
            EXPECT_EQ(t.main.isWindowModified(), c.edited);
            EXPECT_EQ(t.ws().LanguageCode, lang::SimplifiedChinese);
        }
    }
}

// Runs a read or a write through the read/write window on the radio at device, to its end.
bool transfer(Tool& t, const std::string& device, ComOperation operation) {
    // COM4 is pointed at the simulated radio's device.
    t.ws().ini.write("Ports", "COM4", device);
    t.ws().ComPortNo = 4;
    frmCommun commun(t.ws(), t.bench.services(), t.main.comCommun(), &t.main);
    QEventLoop loop;
    std::optional<TransferOutcome> outcome;
    // The connection stores the outcome and ends the wait.
    QObject::connect(&commun, &frmCommun::transferFinished, [&](ComOperation, TransferOutcome o) {
        outcome = o;
        loop.quit();
    });
    const bool read = operation == ComOperation::Read;
    read ? commun.setReadMode() : commun.setWriteMode();
    commun.findChild<QPushButton*>(read ? "cmdRead" : "cmdWrite")->click();
    // A transfer that ended within the click has already set outcome; otherwise the loop runs
    // until the end of the transfer or until 120000 ms pass, which leaves outcome empty and counts
    // as a failure.
    if (!outcome) {
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (outcome != TransferOutcome::Succeeded) {
        // The text of each box shown is reported, so a failed transfer says why.
        for (const auto& box : t.bench.messages.shown) {
            ADD_FAILURE() << box.text;
        }
    }
    return outcome == TransferOutcome::Succeeded;
}

QString fileNamePanel(Tool& t) {
    // The status label named statusAddress is the panel that shows the document's file name.
    return t.main.findChild<QLabel*>("statusAddress")->text();
}

TEST(DocumentFile, SaveAfterAReadAsksForANameAndLeavesTheOpenedFileAlone) {
#ifdef _WIN32
    // The simulated radio is not run on Windows.
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    Tool t;
    const fs::path base = t.bench.dir / "base.dat";
    const std::string opened = t.collected();
    test::writeFile(base, opened);
    t.main.openAtStart(base);
    std::string other = opened;
    // Changing one byte of the radio's image makes what is read differ from the opened file.
    other[addr::LastWriteDay] = 9;
    test::writeFile(t.bench.dir / "radio.dat", other);
    test::SimRadio radio({"--image", QString::fromStdString((t.bench.dir / "radio.dat").string())});
    ASSERT_TRUE(transfer(t, radio.device(), ComOperation::Read));
    EXPECT_TRUE(fileNamePanel(t).endsWith(QString::fromStdString(base.string())))
        << "panel 3 keeps the name";
    EXPECT_FALSE(t.main.isWindowModified());

    // Open with unsaved edits, then Save: the Save As dialog, here cancelled, and no Open.
    t.editChannel();
    // An empty name from the file dialog cancels the Save As, so Open must not go on.
    t.bench.messages.answers = {MsgAnswer::Save};
    t.bench.files.answers = {""};
    t.main.findChild<QAction*>("mnuFileOpen")->trigger();
    EXPECT_EQ(t.bench.messages.shown.back().text,
              "The data has been changed. Save the changes first?");
    ASSERT_EQ(t.bench.files.requests.size(), 1u);
    EXPECT_EQ(t.bench.files.requests[0].defaultSuffix, "dat") << "the Save As dialog";
    EXPECT_EQ(test::readFile(base), opened);
    EXPECT_TRUE(t.main.isWindowModified());

    // Ctrl+S asks its question and goes through Save As as well.
    const fs::path copy = t.bench.dir / "copy.dat";
    t.bench.messages.answers = {MsgAnswer::Yes};
    // The question of Ctrl+S is answered Yes, and the Save As dialog is given the path of
    // copy.dat.
    t.bench.files.answers = {copy.string()};
    t.main.findChild<QAction*>("mnuFileSave")->trigger();
    EXPECT_EQ(test::readFile(copy), t.collected());
    EXPECT_EQ(test::readFile(base), opened);
    EXPECT_FALSE(t.main.isWindowModified());
    EXPECT_TRUE(fileNamePanel(t).endsWith(QString::fromStdString(copy.string())));

    // Now the image belongs to copy.dat, and the question says Save writes it.
    t.choose("frmChMem", "cboPower", 2);
    t.bench.messages.answers = {MsgAnswer::Cancel};
    t.main.findChild<QAction*>("mnuFileOpen")->trigger();
    EXPECT_EQ(t.bench.messages.shown.back().text,
              "The data has been changed. Save the changes first?\n\nSave writes the changes to " +
                  copy.string() + ".");
}

TEST(DocumentFile, AWriteKeepsTheModifiedMarkAndTheExitQuestion) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "as opened");
        Tool t;
        const fs::path file = t.bench.dir / "kbd.dat";
        const std::string opened = t.collected();
        test::writeFile(file, opened);
        t.main.openAtStart(file);
        if (edited) {
            t.editChannel();
        }
        // A radio with no image argument, which accepts the write.
        test::SimRadio radio(QStringList{});
        ASSERT_TRUE(transfer(t, radio.device(), ComOperation::Write));
        EXPECT_EQ(t.main.isWindowModified(), edited) << "the date stamp alone is no edit";
        // A write sends the image to the radio and leaves the file on disk as it was.
        EXPECT_EQ(test::readFile(file), opened);

        // When edited, Cancel answers the unsaved-edits question; either way the window stays
        // open.
        t.bench.messages.answers = {MsgAnswer::Cancel, MsgAnswer::No};
        t.main.close();
        EXPECT_EQ(t.unsavedAsked(), edited);
        EXPECT_TRUE(t.main.isVisible());
    }
}

TEST(DocumentFile, UndoOfABandChangeShowsTheFileAgain) {
    Tool t;
    const fs::path base = t.bench.dir / "base.dat";
    test::writeFile(base, t.collected());
    t.main.openAtStart(base);
    const QString shown = fileNamePanel(t);
    ASSERT_TRUE(shown.endsWith(QString::fromStdString(base.string())));

    // Yes answers the model change's own question; the band change drops the file name, so the
    // panel shows Untitled.dat.
    t.bench.messages.answers = {MsgAnswer::Yes};
    t.main.openNode("RadioInfo");
    t.child<QComboBox>("frmRadioInfo", "cboModel")->setCurrentIndex(2);
    ASSERT_EQ(t.ws().BandIndex, 2);
    EXPECT_TRUE(fileNamePanel(t).endsWith("Untitled.dat"));

    t.main.findChild<QAction*>("mnuEditUndo")->trigger();
    EXPECT_EQ(t.ws().BandIndex, 0);
    EXPECT_EQ(fileNamePanel(t), shown);
    // Undoing the only step brings back band 0, the file name and the unmodified state.
    EXPECT_FALSE(t.main.isWindowModified());
}

TEST(UnsavedEdits, OpeningTheWindowsChangesNothing) {
    Tool t;
    for (const char* node : {"ChInfo", "SysSet", "DTMF", "2-Tone", "MSK", "RadioInfo"}) {
        t.main.openNode(node);
    }
    // A zero wait lets queued events run, so any edit that opening a window made would show up
    // now.
    QTest::qWait(0);
    EXPECT_FALSE(t.main.isWindowModified());
    EXPECT_FALSE(t.ws().history().canUndo());
    // commit returns false because there is no pending change to record.
    EXPECT_FALSE(t.ws().history().commit(t.ws()));
}

TEST(UnsavedEdits, ExitOfAnUnmodifiedImageAsksTheExitQuestionOnly) {
    Tool t;
    t.bench.messages.answers = {MsgAnswer::No};
    t.main.close();
    ASSERT_EQ(t.bench.messages.shown.size(), 1u);
    EXPECT_EQ(t.bench.messages.shown[0].text, "Are you sure want to exit?");
    EXPECT_TRUE(t.main.isVisible());
}

TEST(UndoRedo, RestoredValuesShowWithoutMovingTheEditors) {
    Tool t;
    auto* undo = t.main.findChild<QAction*>("mnuEditUndo");
    auto* redo = t.main.findChild<QAction*>("mnuEditRedo");
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(redo->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));

    // Channel 3 of the left group, then a radio-wide setting on the settings' third tab.
    t.main.openNode("ChInfo");
    auto* chMem = static_cast<frmChMem*>(t.main.registeredWindow("frmChMem"));
    auto* grid = chMem->findChild<QTableWidget*>("vsfgGridCh");
    // Double-clicking row 2 of the grid opens that channel, which is the first undo step.
    grid->scrollToItem(grid->item(2, 1));
    const QPoint cell = grid->visualItemRect(grid->item(2, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::qWait(0);
    ASSERT_TRUE(t.child<QCheckBox>("frmChMem", "chkOpenCh")->isChecked());
    const int channel = chMem->ChNumNow();
    auto* power = t.child<QComboBox>("frmChMem", "cboPower");
    const int powerBefore = power->currentIndex();
    // The new power always differs from the old one: it is 1, or 2 when the old one is already 1.
    const int powerAfter = powerBefore == 1 ? 2 : 1;
    t.choose("frmChMem", "cboPower", powerAfter);
    // This node shows the settings window on its third tab, the one the undo below must leave in
    // place.
    t.main.openNode("Ss_Scramble");
    auto* tabs = t.main.registeredWindow("frmSysSet")->findChild<QTabWidget*>();
    auto* tot = t.child<QComboBox>("frmSysSet", "cboTot");
    const int totBefore = tot->currentIndex();
    tot->setCurrentIndex(totBefore + 1);
    emit tot->activated(totBefore + 1);
    EXPECT_EQ(t.ws().history().undoCount(), 3u) << "open, power, time-out";
    EXPECT_TRUE(undo->isEnabled());

    // Undo runs in reverse order: time-out, then power, then the channel opening.
    undo->trigger();
    EXPECT_EQ(tot->currentIndex(), totBefore);
    EXPECT_EQ(tabs->currentIndex(), 2) << "the tab stays";
    undo->trigger();
    EXPECT_EQ(power->currentIndex(), powerBefore);
    EXPECT_EQ(chMem->ChNumNow(), channel) << "the channel stays";
    EXPECT_TRUE(redo->isEnabled());
    undo->trigger();
    EXPECT_FALSE(t.child<QCheckBox>("frmChMem", "chkOpenCh")->isChecked());
    EXPECT_FALSE(t.main.isWindowModified());

    // Two redos restore the opening and the power.
    redo->trigger();
    redo->trigger();
    EXPECT_EQ(power->currentIndex(), powerAfter);
    EXPECT_TRUE(t.main.isWindowModified());
    // The last log line is streamed only when the check fails.
    EXPECT_TRUE(t.ws().log.lines().empty()) << t.ws().log.lines().back();
}

TEST(UndoRedo, TheMskAndDtmfWindowsShowWhatAnUndoRestores) {
    Tool t;
    // This node shows the DTMF window on tab 1, where it must still be after the undo.
    t.main.openNode("DTMF_Dec");
    auto* dtmfTabs = t.main.registeredWindow("frmDtmf")->findChild<QTabWidget*>();
    auto* reset = t.child<QComboBox>("frmDtmf", "cboDtmfAutoRstTmr");
    const int resetBefore = reset->currentIndex();
    reset->setCurrentIndex(resetBefore + 3);
    emit reset->activated(resetBefore + 3);

    t.main.openNode("MSK");
    auto* beep = t.child<QComboBox>("frmMsk", "cboMskBeep");
    const int beepBefore = beep->currentIndex();
    // The beep choice is toggled between indexes 0 and 1.
    beep->setCurrentIndex(1 - beepBefore);
    emit beep->activated(1 - beepBefore);
    EXPECT_EQ(t.ws().history().undoCount(), 2u);

    auto* undo = t.main.findChild<QAction*>("mnuEditUndo");
    undo->trigger();
    EXPECT_EQ(beep->currentIndex(), beepBefore);
    undo->trigger();
    EXPECT_EQ(reset->currentIndex(), resetBefore);
    EXPECT_EQ(dtmfTabs->currentIndex(), 1);
    EXPECT_FALSE(t.main.isWindowModified());
}

TEST(UndoRedo, OneVisitToATextBoxIsOneStep) {
    Tool t;
    t.main.openNode("SysSet");
    // The window is made active so that the text box can take keyboard focus.
    QApplication::setActiveWindow(&t.main);
    auto* box = t.child<QLineEdit>("frmSysSet", "txtPwrOnMsg");
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QTest::keyClicks(box, "ABC");
    // Leaving the box ends the visit, and all three letters become one step.
    box->clearFocus();
    QTest::qWait(0);
    EXPECT_EQ(t.ws().history().undoCount(), 1u);
    ASSERT_TRUE(t.main.isWindowModified());
    t.main.findChild<QAction*>("EditUndo")->trigger();
    EXPECT_EQ(box->text(), "");
    EXPECT_FALSE(t.main.isWindowModified());
}

TEST(UndoRedo, TheCommandsNameTheirStep) {
    Tool t;
    auto* item = t.main.findChild<QAction*>("mnuEditUndo");
    auto* button = t.main.findChild<QAction*>("EditUndo");
    auto* redoItem = t.main.findChild<QAction*>("mnuEditRedo");
    EXPECT_EQ(item->text(), "&Undo");
    EXPECT_EQ(button->toolTip(), "Undo");

    // A name is changed directly in the workspace; finishEdit records it as a step named after
    // channel L 05.
    t.ws().chMem.ChInfo.at(5).setNameBytes({'X', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    t.main.finishEdit();
    EXPECT_EQ(item->text(), "&Undo: channel L 05 name");
    EXPECT_EQ(button->toolTip(), "Undo: channel L 05 name");
    item->trigger();
    EXPECT_EQ(item->text(), "&Undo");
    EXPECT_EQ(redoItem->text(), "&Redo: channel L 05 name");
    EXPECT_EQ(t.main.findChild<QAction*>("EditRedo")->toolTip(), "Redo: channel L 05 name");
}

TEST(UndoRedo, UndoingAStepOfAWindowNotInFrontBringsItForward) {
    Tool t;
    // finishEdit records the time-out choice as a step before another window is brought to the
    // front.
    t.choose("frmSysSet", "cboTot", 2);
    t.main.finishEdit();
    t.main.openNode("DTMF");
    QMdiArea* area = t.main.mdiArea();
    ASSERT_NE(area->activeSubWindow()->widget(), t.main.registeredWindow("frmSysSet"));
    t.main.findChild<QAction*>("mnuEditUndo")->trigger();
    EXPECT_EQ(area->activeSubWindow()->widget(), t.main.registeredWindow("frmSysSet"));

    // Redo as well, and a window that was closed comes back.
    t.main.registeredWindow("frmSysSet")->parentWidget()->close();
    t.main.findChild<QAction*>("mnuEditRedo")->trigger();
    EXPECT_TRUE(t.main.registeredWindow("frmSysSet")->isVisible());
    EXPECT_EQ(area->activeSubWindow()->widget(), t.main.registeredWindow("frmSysSet"));
}

TEST(UndoRedo, TheEditMenuAndItsButtonsFollowTheLanguage) {
    Tool t;
    auto* menu = t.main.findChild<QMenu*>("mnuEdit");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "&Edit");
    EXPECT_EQ(t.main.findChild<QAction*>("mnuEditUndo")->text(), "&Undo");
    EXPECT_EQ(t.main.findChild<QAction*>("EditRedo")->text(), "Redo");
    // The title holds Qt's [*] placeholder, which shows the modified mark.
    EXPECT_TRUE(t.main.windowTitle().contains("[*]"));
}

TEST(DocumentFile, TheTitleNamesTheDocumentWithItsModifiedMark) {
    Tool t;
    // A maximised page adds its own title after the tool's, as the platform does.
    EXPECT_TRUE(t.main.windowTitle().startsWith("Untitled.dat[*] - Radio Software"));
    const fs::path file = t.bench.dir / "mine.dat";
    test::writeFile(file, t.collected());
    t.main.openAtStart(file);
    EXPECT_TRUE(t.main.windowTitle().startsWith("mine.dat[*] - Radio Software"));
    EXPECT_FALSE(t.main.isWindowModified());
    t.editChannel();
    EXPECT_TRUE(t.main.isWindowModified());
    t.bench.messages.answers = {MsgAnswer::Discard};
    t.main.findChild<QAction*>("mnuFileNew")->trigger();
    EXPECT_TRUE(t.main.windowTitle().startsWith("Untitled.dat[*] - Radio Software"));
    EXPECT_FALSE(t.main.isWindowModified());
}

// A text file is refused at the drag itself; a .DAT file in capitals is taken; a short .dat file
// is taken as a drop but refused on load, leaving the path unchanged.
TEST(DocumentFile, OnlyADataFileIsTakenFromADrop) {
    Tool t;
    const fs::path text = t.bench.dir / "notes.txt";
    test::writeFile(text, std::string(ImageSize, '\xFF'));
    EXPECT_FALSE(dropOn(t.main, text));
    const fs::path upper = t.bench.dir / "RADIO.DAT";
    test::writeFile(upper, std::string(ImageSize, '\xFF'));
    EXPECT_TRUE(dropOn(t.main, upper));
    EXPECT_EQ(t.ws().DatFilePath, upper);
    // A file of the wrong size is refused as File > Open refuses it.
    const fs::path shortFile = t.bench.dir / "short.dat";
    test::writeFile(shortFile, "xyz");
    EXPECT_TRUE(dropOn(t.main, shortFile));
    EXPECT_EQ(t.ws().DatFilePath, upper);
    ASSERT_FALSE(t.bench.messages.shown.empty());
    EXPECT_NE(t.bench.messages.shown.back().text.find("holds 3 bytes"), std::string::npos);
}

QStringList recentItems(Tool& t) {
    QStringList items;
    // Only File menu actions named mnuRecentFile_ count, taken in menu order.
    for (QAction* item : t.main.findChild<QMenu*>("mnuFile")->actions()) {
        if (item->objectName().startsWith("mnuRecentFile_")) {
            items << item->text();
        }
    }
    return items;
}

// Names in any script, in a folder with a blank: opened from the command line, dropped, saved
// under a typed name and opened again from the menu, shown and kept in the settings as typed.
TEST(RecentFiles, NamesInAnyScriptOpenSaveAndShowAsTyped) {
    Tool t;
    const fs::path folder = t.bench.dir.path() / fs::path(u8"测试 数据");
    fs::create_directories(folder);
    const fs::path station = folder / fs::path(u8"电台.dat");
    const fs::path dropped = folder / fs::path(u8"Müller.dat");
    const fs::path saved = folder / fs::path(u8"保存 Müller.dat");
    test::writeFile(station, t.collected());
    test::writeFile(dropped, t.collected());
    t.main.openAtStart(station);
    EXPECT_EQ(t.ws().DatFilePath, station);
    EXPECT_TRUE(dropOn(t.main, dropped));
    EXPECT_EQ(t.ws().DatFilePath, dropped);
    // The file dialog answers with the typed name in UTF-8.
    t.bench.files.answers = {utf8Of(saved)};
    t.main.findChild<QAction*>("mnuFileSaveAs")->trigger();
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_TRUE(t.bench.messages.shown.empty());

    // Newest first, each with its number as an accelerator: the save, then the drop, then the file
    // opened at start.
    EXPECT_EQ(recentItems(t).join(' '),
              QString::fromUtf8(u8"&1 保存 Müller.dat &2 Müller.dat &3 电台.dat"));
    const auto* first = t.main.findChild<QAction*>("mnuRecentFile_0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->toolTip(), qtPathText(saved));
    // The settings keep the third file in UTF-8, as typed.
    EXPECT_EQ(t.ws().ini.read("RecentFiles", "File3", "", 4096), utf8Of(station));
    const std::string settings = test::readFile(t.ws().ini.path());
    EXPECT_NE(settings.find("File1=" + utf8Of(saved)), std::string::npos) << settings;

    // The third item is the file opened at start; opening it again shows no box.
    t.main.findChild<QAction*>("mnuRecentFile_2")->trigger();
    EXPECT_EQ(t.ws().DatFilePath, station);
    EXPECT_TRUE(t.bench.messages.shown.empty());
}

TEST(RecentFiles, TheFileMenuKeepsTheLastEightNewestFirst) {
    Tool t;
    EXPECT_TRUE(recentItems(t).isEmpty());
    std::vector<fs::path> files;
    // Nine files are opened; with eight kept, f0 drops off. Reopening f3 moves it to the top (f3
    // f8 f7 f6 f5 f4 f2 f1), and the save puts saved.dat first, which pushes out f1.
    for (int i = 0; i < 9; ++i) {
        files.push_back(t.bench.dir / ("f" + std::to_string(i) + ".dat"));
        test::writeFile(files.back(), t.collected());
        t.main.openAtStart(files.back());
    }
    // Opening one again moves it to the top; a save remembers its file too.
    t.main.openAtStart(files[3]);
    t.bench.files.answers = {(t.bench.dir / "saved.dat").string()};
    t.main.findChild<QAction*>("mnuFileSaveAs")->trigger();
    EXPECT_EQ(recentItems(t).join(' '),
              "&1 saved.dat &2 f3.dat &3 f8.dat &4 f7.dat &5 f6.dat &6 f5.dat &7 f4.dat &8 f2.dat");
    // Kept in the settings file.
    EXPECT_EQ(t.ws().ini.read("RecentFiles", "File2", "", 4096), files[3].string());

    // f8 is now the third item; once the file is deleted, choosing it shows a notice, removes the
    // entry, leaves seven, and keeps the image.
    fs::remove(files[8]);
    const std::string image = t.collected();
    t.main.findChild<QAction*>("mnuRecentFile_2")->trigger();
    ASSERT_FALSE(t.bench.messages.shown.empty());
    EXPECT_EQ(t.bench.messages.shown.back().text,
              files[8].string() + " no longer exists; it is taken off the recent files.");
    EXPECT_EQ(recentItems(t).size(), 7);
    EXPECT_FALSE(recentItems(t).join(' ').contains("f8.dat"));
    EXPECT_EQ(t.collected(), image);

    // After the removal the second item is f3, and opening it moves it to the top.
    t.main.findChild<QAction*>("mnuRecentFile_1")->trigger();
    EXPECT_EQ(t.ws().DatFilePath, files[3]);
    EXPECT_EQ(recentItems(t).first(), "&1 f3.dat");
}

TEST(OpenAtStart, OpensTheNamedFileWithTheChecksOfOpen) {
    Tool t;
    std::string image(ImageSize, '\xFF');
    const fs::path good = t.bench.dir / "radio.dat";
    test::writeFile(good, image);
    // A file of exactly ImageSize bytes opens unmodified.
    t.main.openAtStart(good);
    EXPECT_EQ(t.ws().DatFilePath, good);
    EXPECT_FALSE(t.main.isWindowModified());

    const fs::path bad = t.bench.dir / "short.dat";
    test::writeFile(bad, "xyz");
    // The short file is refused with its size named, and the good file stays the document.
    t.main.openAtStart(bad);
    ASSERT_FALSE(t.bench.messages.shown.empty());
    EXPECT_EQ(
        t.bench.messages.shown.back().text,
        "Wrong file type!\n" + bad.string() + " holds 3 bytes; a data file holds exactly 8192.");
    EXPECT_EQ(t.ws().DatFilePath, good);

    const fs::path missing = t.bench.dir / "missing.dat";
    // A missing file is reported with the system's error text, and the notice is written to the
    // log as well.
    t.main.openAtStart(missing);
    EXPECT_EQ(t.bench.messages.shown.back().text,
              missing.string() + " was not found: No such file or directory");
    EXPECT_FALSE(t.ws().log.lines().empty()) << "the notice line as well";
}

}  // namespace
}  // namespace rq810

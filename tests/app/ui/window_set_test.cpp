/*
 * Tests how the main window's editing windows open from the tree, fit the inner MDI area, are
 * rebuilt after a close, show an opened file the same whether built before or after the open, and
 * colour their tree nodes while active. Each test follows the same order: it builds a TestBench
 * from settings text, constructs mdifrmMain, registers the windows and requires Form_Load to
 * return Started before showing the main window. The helpers controlStates and visitTextBoxes
 * reduce a window to comparable strings and replay a user tabbing through it. imageFile writes a
 * known memory image to disk for the open-file test.
 */
#include "app/ui/window_set.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>

#include "app/ui/frmTreeView.h"
#include "app/ui/mdifrmMain.h"
#include "base/builtin_settings.h"
#include "channels/channel_record.h"
#include "comm/ui/frmRadioInfo.h"
#include "signalling/dtmf.h"
#include "signalling/msk.h"
#include "support/test_support.h"
#include "workspace/data_file.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

TEST(WindowSet, TheTreeOpensEveryEditorOnItsTab) {
    // FirRun=0 lets Form_Load start normally; the same settings text is used by most tests here.
    test::TestBench bench("[Setting]\nFirRun=0\nDatNum=8191\nLanguage=3\n");
    mdifrmMain main(bench.ws, bench.services());
    registerWindows(main, bench.ws, bench.services());
    ASSERT_EQ(main.Form_Load(), StartOutcome::Started);
    main.show();

    const struct {
        const char* key;
        const char* window;
        int tab;
    } cases[] = {{"Ss_Scramble", "frmSysSet", 2},
                 {"DTMF_Memory", "frmDtmf", 2},
                 {"Tt_Dec", "frmTwoTone", 1},
                 {"MSK", "frmMsk", -1}};
    // Each tree key must open its registered window maximized in its MDI frame; a tab of -1, as
    // for MSK, means the window's tab widget is not checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        main.openNode(c.key);
        QWidget* window = main.registeredWindow(c.window);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isMaximized());
        if (c.tab >= 0) {
            auto* tabs = window->findChild<QTabWidget*>();
            ASSERT_NE(tabs, nullptr);
            EXPECT_EQ(tabs->currentIndex(), c.tab);
        }
    }
    // gtest evaluates the streamed message only on failure, so back() is reached only when the log
    // holds at least one line.
    EXPECT_TRUE(bench.ws.log.lines().empty()) << bench.ws.log.lines().back();
}

// Every editing window is whole at the size the main window opens, in both languages; one that
// does not fit gets the inner area's scroll bars.
TEST(WindowSet, EveryEditorFitsTheInnerAreaAtTheDesignedSize) {
    // Both language codes are checked because text in either language can change a window's
    // minimum size.
    for (const char* language : {"1", "3"}) {
        SCOPED_TRACE(language);
        // The full built-in settings template is used here, with only FirRun and Language
        // overwritten.
        test::TestBench bench{std::string(builtinSettingsTemplate())};
        bench.ws.ini.write("Setting", "FirRun", "0");
        bench.ws.ini.write("Setting", "Language", language);
        mdifrmMain main(bench.ws, bench.services());
        registerWindows(main, bench.ws, bench.services());
        ASSERT_EQ(main.Form_Load(), StartOutcome::Started);
        main.resize(1024, 720);
        main.show();
        QMdiArea* area = main.mdiArea();
        for (const char* key : {"ChInfo", "SysSet", "DTMF", "2-Tone", "MSK", "RadioInfo"}) {
            SCOPED_TRACE(key);
            main.openNode(key);
            // Events are processed so the new sub-window is activated and laid out before its size
            // hint and the scroll bars are read.
            QCoreApplication::processEvents();
            QMdiSubWindow* frame = area->activeSubWindow();
            ASSERT_NE(frame, nullptr);
            const QSize needed = frame->minimumSizeHint();
            const QSize room = area->viewport()->size();
            EXPECT_LE(needed.width(), room.width());
            EXPECT_LE(needed.height(), room.height());
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(area->verticalScrollBar()->isVisible());
        }
        // At 600×420 the channel window no longer fits, so both of the area's scroll bars must
        // appear.
        main.resize(600, 420);
        main.openNode("ChInfo");
        QCoreApplication::processEvents();
        EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    }
}

// The MSK window must be destroyed on close and built again from the current image on the next
// open.
TEST(WindowSet, TheMskWindowIsCreatedAfreshAfterEveryClose) {
    test::TestBench bench("[Setting]\nFirRun=0\nDatNum=8191\nLanguage=3\n");
    mdifrmMain main(bench.ws, bench.services());
    registerWindows(main, bench.ws, bench.services());
    ASSERT_EQ(main.Form_Load(), StartOutcome::Started);
    main.show();
    main.openNode("MSK");
    QPointer<QWidget> first = main.registeredWindow("frmMsk");
    ASSERT_NE(first, nullptr);
    // Closing the MDI frame, the window's parent, is what ends the window; the posted deferred
    // deletes are then flushed so the QPointer can be seen to go null.
    first->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // The image byte is changed only after the first window is gone, so "4 min" in the new combo
    // box shows that the rebuilt window read the image rather than keeping old state.
    bench.ws.TempData.set(0x1CF8, 4);
    main.openNode("MSK");
    QWidget* second = main.registeredWindow("frmMsk");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->findChild<QComboBox*>("cboMskResetTime")->currentText(), "4 min");
}

// The tool's own settings file after its first start, in English.
std::string startedSettings() {
    std::string text(builtinSettingsTemplate());
    // "FirRun=1" is 8 characters, so exactly that entry is replaced; find must succeed, or replace
    // throws std::out_of_range.
    text.replace(text.find("FirRun=1"), 8, "FirRun=0");
    // Ten characters cover "Language=" and a one-character value, so the template's value must be
    // a single character for this to give "Language=3".
    text.replace(text.find("Language="), 10, "Language=3");
    return text;
}

// Every control's state, by name: what the user sees of a window.
QStringList controlStates(QWidget* window) {
    // Each entry is the object name, then "=" or "(off)=" for a disabled control, then its value;
    // the else-if order decides which value a widget that matches several types contributes.
    QStringList states;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString at = w->objectName() + (w->isEnabled() ? "=" : "(off)=");
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            states << at + box->text();
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            states << at + QString::number(list->currentIndex()) + " " + list->currentText();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w);
                   button && button->isCheckable()) {
            states << at + (button->isChecked() ? "on" : "off");
        } else if (auto* bar = qobject_cast<QScrollBar*>(w); bar && !w->objectName().isEmpty()) {
            states << at + QString::number(bar->value());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel* m = view->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList row;
                for (int c = 0; c < m->columnCount(); ++c) {
                    row << m->index(r, c).data().toString();
                }
                states << at + row.join('|');
            }
        }
    }
    return states;
}

// The user steps through every text box of the window, as with the Tab key.
void visitTextBoxes(QWidget* window) {
    // Each box gets a FocusIn and then a FocusOut, delivered at once by sendEvent, so any handler
    // that runs on leaving a box has run before the image is collected.
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
}

std::string imageFile(const std::filesystem::path& path) {
    // A separate bench with its own workspace builds the image, so none of the benches of the test
    // that reads the file shares state with it.
    test::TestBench maker("[Setting]\nFirRun=0\nDatNum=8191\nLanguage=3\nModel=1\n");
    Workspace& ws = maker.ws;
    ws.LanguageCode = 3;
    LoadSoftFaceText(ws.SoftFaceText, ws.LanguageCode);
    ws.BandIndex = 1;
    // A new file is laid out first, and the test's values are then written over its bytes.
    NewFileSol(ws);
    SetConvIicDat(ws);
    MemoryImage& image = ws.TempData;
    image.copyIn(0x1C18, std::vector<uint8_t>{'H', 'E', 'L', 'L', 'O', 0xFF});  // power-on message
    image.copyIn(mskCodeAddress(0), std::vector<uint8_t>{'1', '2', 'A', 'B'});
    image.set(0x1CF6, 0xAA);  // MSK beep, out of range
    // The DTMF text is converted through the same TextToAscii the program uses, logging into this
    // workspace.
    const DtmfLongCode bot = TextToAscii(ws.log, "12A");
    image.copyIn(addr::DtmfBotCode, bot);
    // 12000 is what the 2-Tone grid shows as 1200.0 in the open-file test.
    image.setWord(0x1E00, 12000);  // 2-Tone row 1, A tone
    // Channel 00, shown after an open, and the left VFO: 345.125 MHz, step 12.5 kHz, simplex
    // with offset 0.6 MHz, open.
    for (int record : {0, chrec::LeftVfo}) {
        image.copyIn(
            recordAddress(record),
            std::vector<uint8_t>{0x03, 0x45, 0x12, 0x50, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00,
                                 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00});
    }
    // The whole image is written to the file and also returned as a string.
    std::string bytes(image.bytes().begin(), image.bytes().end());
    test::writeFile(path, bytes);
    return bytes;
}

// A window built after a file was opened shows it exactly as a window built before the open:
// the same controls, the same bytes once the user has stepped through it and the image is
// collected, and the file's values.
TEST(WindowSet, AWindowBuiltAfterAnOpenShowsTheFileAsOneBuiltBefore) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "image.dat";
    // The image file is written once and opened by both runs of every case.
    imageFile(file);

    const struct {
        const char* window;
        const char* node;  // empty: the memory viewer, asked for by the radio information window
        const char* control;
        QString shown;
    } cases[] = {
        {"frmSysSet", "Ss_Others", "txtPwrOnMsg", "HELLO"},
        {"frmDtmf", "DTMF_Enc", "txtPttBot", "12A"},
        {"frmTwoTone", "Tt_Enc", "vsfgTwoToneEnc", "1|1200.0|2000.0|0.5|0.5|0.0|1.0"},
        {"frmMsk", "MSK", "txtMskCallList_0", "12AB"},
        {"frmChMem", "ChInfo", "txtRxFre", "345.12500"},
        {"frmMemDat", "", "vsfgGridMemDat", "1C10H|30|33|34|30|30|33|39|39|48|45|4C|4C|4F|FF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        struct Outcome {
            QStringList controls;
            std::vector<uint8_t> collected;
        };
        // Each run uses a fresh bench and main window; builtBefore decides whether the window
        // exists before the file is opened. The window is opened again after the open in both
        // runs.
        auto run = [&](bool builtBefore) {
            test::TestBench bench(startedSettings());
            mdifrmMain main(bench.ws, bench.services());
            registerWindows(main, bench.ws, bench.services());
            EXPECT_EQ(main.Form_Load(), StartOutcome::Started);
            main.show();
            auto build = [&] {
                // An empty node means the memory viewer, which is asked for through the radio
                // information window's showMemoryViewer signal instead of the tree.
                if (*c.node) {
                    main.openNode(c.node);
                } else {
                    emit qobject_cast<frmRadioInfo*>(main.registeredWindow("frmRadioInfo"))
                        ->showMemoryViewer();
                }
            };
            if (builtBefore) {
                build();
            }
            // The image's path is supplied through bench.files before OpenFile runs.
            bench.files.answers = {file.string()};
            OpenFile(bench.ws, bench.services());
            build();
            QWidget* window = main.registeredWindow(c.window);
            Outcome out;
            // An empty Outcome is returned so the comparisons below still run and report.
            if (window == nullptr) {
                ADD_FAILURE() << "not built";
                return out;
            }
            out.controls = controlStates(window);
            const QStringList& states = out.controls;
            // The expected state is matched as a prefix, enabled or disabled, so a grid row need
            // only begin with the given cells.
            const QString wanted = QString(c.control) + "=" + c.shown;
            const QString wantedOff = QString(c.control) + "(off)=" + c.shown;
            EXPECT_TRUE(std::any_of(
                states.begin(), states.end(),
                [&](const QString& s) { return s.startsWith(wanted) || s.startsWith(wantedOff); }))
                << wanted.toStdString() << " in "
                << states.filter(c.control).join(";").toStdString();
            visitTextBoxes(window);
            // Collecting after stepping through every text box shows whether either build writes
            // different bytes back into the image.
            SetConvIicDat(bench.ws);
            out.collected.assign(bench.ws.TempData.bytes().begin(),
                                 bench.ws.TempData.bytes().end());
            // The first byte of the power-on message written by imageFile must survive collection.
            EXPECT_EQ(bench.ws.TempData.at(0x1C18), 'H');
            return out;
        };
        const Outcome before = run(true);
        const Outcome after = run(false);
        EXPECT_EQ(after.controls, before.controls);
        EXPECT_EQ(after.collected, before.collected);
    }
}

// Exactly one window's nodes are coloured: its own node red and the node of its tab dark red.
TEST(WindowSet, TheActiveWindowColoursItsNodesInTheTree) {
    test::TestBench bench("[Setting]\nFirRun=0\nDatNum=8191\nLanguage=3\n");
    mdifrmMain main(bench.ws, bench.services());
    registerWindows(main, bench.ws, bench.services());
    ASSERT_EQ(main.Form_Load(), StartOutcome::Started);
    main.show();
    auto coloured = [&] {
        QStringList nodes;
        for (QTreeWidgetItemIterator it(main.treeWindow()->findChild<QTreeWidget*>()); *it; ++it) {
            const QColor colour = (*it)->foreground(0).color();
            // Plain black counts as uncoloured; any other colour is listed as node key and colour
            // name.
            if (colour != QColor(0, 0, 0)) {
                nodes << (*it)->data(0, Qt::UserRole).toString() + " " + colour.name();
            }
        }
        return nodes.join(", ");
    };
    const struct {
        const char* node;
        const char* coloured;
    } steps[] = {
        {"Ss_Scramble", "SysSet #ff0000, Ss_Scramble #c80000"},
        {"MSK", "MSK #ff0000"},
        {"DTMF_Dec", "DTMF #ff0000, DTMF_Dec #c80000"},
        {"ChInfo", "ChInfo #ff0000"},
        {"MSK", "MSK #ff0000"},
        {"Tt_Others", "2-Tone #ff0000, Tt_Others #c80000"},
        {"RadioInfo", "RadioInfo #ff0000"},
    };
    // MSK is opened twice so the colours are checked when the tree goes back to a window opened
    // before.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.node);
        main.openNode(s.node);
        QApplication::processEvents();
        EXPECT_EQ(coloured(), s.coloured);
    }
    // Activating a window from the inner area (not the tree) does the same.
    main.mdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(main.registeredWindow("frmMsk")->parentWidget()));
    QApplication::processEvents();
    EXPECT_EQ(coloured(), "MSK #ff0000");
}

}  // namespace
}  // namespace rq810

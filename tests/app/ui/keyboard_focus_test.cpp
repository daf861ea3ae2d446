// The keyboard alone: where Enter on a tree node, a dialog and Esc in a menu leave the keys, the
// keys between tab pages, option letters, and what a dropped data file is taken as.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <map>

#include "about/ui/frmAboutSoft.h"
#include "app/ui/frmTreeView.h"
#include "app/ui/mdifrmMain.h"
#include "app/ui/window_set.h"
#include "base/builtin_settings.h"
#include "comm/ui/frmCommun.h"
#include "main_window_fixture.h"
#include "print/ui/frmPrint.h"
#include "text/ui/mnemonics.h"

namespace rq810 {
namespace {

// The real windows, started in a language, the main window active.
struct RealWindows {
    explicit RealWindows(const char* language) : bench{std::string(builtinSettingsTemplate())} {
        bench.ws.ini.write("Setting", "FirRun", "0");
        bench.ws.ini.write("Setting", "Language", language);
        main = std::make_unique<mdifrmMain>(bench.ws, bench.services());
        registerWindows(*main, bench.ws, bench.services());
        started = main->Form_Load();
        main->show();
        active = QTest::qWaitForWindowActive(main.get());
    }
    QTreeWidget* tree() { return main->findChild<QTreeWidget*>("treevMain"); }
    void enter(const char* key) {
        tree()->setFocus();
        tree()->setCurrentItem(main->treeWindow()->node(key));
        QTest::keyClick(tree(), Qt::Key_Return);
    }
    QWidget* window(const char* name) { return main->registeredWindow(name); }
    template <class W>
    W* in(const char* window, const char* name) {
        QWidget* w = main->registeredWindow(window);
        return w ? w->findChild<W*>(name) : nullptr;
    }

    test::TestBench bench;
    std::unique_ptr<mdifrmMain> main;
    StartOutcome started{};
    bool active = false;
};

class BothLanguages : public ::testing::TestWithParam<const char*> {};

// Each page's first field, whichever control of the window held the keys before.
TEST_P(BothLanguages, EnterOnATreeNodePutsTheKeysOnItsPagesFirstControl) {
    RealWindows r(GetParam());
    ASSERT_EQ(r.started, StartOutcome::Started);
    ASSERT_TRUE(r.active);
    // A window's own node keeps the page shown: each follows a node of its first page.
    const std::pair<const char*, const char*> firstControls[] = {
        {"RadioInfo", "txtModelName"},    {"ChInfo", "vsfgGridCh"},
        {"Ss_Option", "cboTot"},          {"SysSet", "cboTot"},
        {"Ss_KeyAssign", "cboPf_0"},      {"Ss_Scramble", "cmdDefScrFre"},
        {"Ss_LigBack", "cboLcdBackSort"}, {"Ss_Others", "txtPwrOnMsg"},
        {"DTMF_Enc", "cboPttId"},         {"DTMF", "cboPttId"},
        {"DTMF_Dec", "txtDtmfIdCode"},    {"DTMF_Memory", "txtAutoMem_0"},
        {"Tt_Enc", "vsfgTwoToneEnc"},     {"2-Tone", "vsfgTwoToneEnc"},
        {"Tt_Dec", "cboTtComb_0"},        {"Tt_Others", "chkTtTxTone"},
        {"MSK", "txtMskCallList_10"},
    };
    for (const auto& [key, first] : firstControls) {
        SCOPED_TRACE(key);
        for (int time = 0; time < 2; ++time) {
            r.enter(key);
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused->objectName().toStdString(), first) << time;
            // Elsewhere in the window before the next Enter.
            QTest::keyClick(focused, Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }
    // Space opens as a click does: the keys stay in the tree.
    r.tree()->setCurrentItem(r.main->treeWindow()->node("Tt_Enc"));
    QTest::keyClick(r.tree(), Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), r.tree());
}

INSTANTIATE_TEST_SUITE_P(EnglishAndChinese, BothLanguages, ::testing::Values("3", "1"));

TEST(TabPages, CtrlPageDownAndUpTurnThePagesWhereverTheKeysAre) {
    RealWindows r("3");
    ASSERT_TRUE(r.active);
    r.enter("Ss_Option");
    auto* tabs = r.in<QTabWidget>("frmSysSet", "sstabSysSet");
    ASSERT_NE(tabs, nullptr);
    // A list takes PgDn for itself; with Ctrl the page turns and the list keeps its value.
    auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    const int value = list->currentIndex();
    QTest::keyClick(list, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(list->currentIndex(), value);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Round from the first page to the last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), tabs->count() - 1);
    // Nested pages: the innermost tab widget holding the keys turns.
    r.enter("Tt_Dec");
    auto* outer = r.in<QTabWidget>("frmTwoTone", "sstabTwoTone");
    auto* inner = r.in<QTabWidget>("frmTwoTone", "sstabTwoToneDec");
    ASSERT_TRUE(outer && inner);
    const int outerPage = outer->currentIndex();
    const int innerPage = inner->currentIndex();
    ASSERT_TRUE(inner->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(inner->currentIndex(), (innerPage + 1) % inner->count());
    EXPECT_EQ(outer->currentIndex(), outerPage);
    EXPECT_TRUE(r.bench.ws.log.lines().empty());
}

TEST(TabPages, TitlesCarryLettersThatSelectThem) {
    for (const char* language : {"3", "1"}) {
        SCOPED_TRACE(language);
        RealWindows r(language);
        ASSERT_TRUE(r.active);
        r.enter("Ss_Option");
        auto* tabs = r.in<QTabWidget>("frmSysSet", "sstabSysSet");
        ASSERT_NE(tabs, nullptr);
        for (int page = tabs->count() - 1; page >= 0; --page) {
            const QChar letter = mnemonicLetter(tabs->tabText(page));
            ASSERT_FALSE(letter.isNull()) << tabs->tabText(page).toStdString();
            // Chinese titles carry it after the text, as the other captions do.
            if (QString(language) == "1") {
                EXPECT_TRUE(tabs->tabText(page).endsWith(QStringLiteral("(&%1)").arg(letter)));
            }
            QTest::keyClick(QApplication::focusWidget(), letter.toLatin1(), Qt::AltModifier);
            EXPECT_EQ(tabs->currentIndex(), page) << tabs->tabText(page).toStdString();
        }
    }
}

// A dialog, or a command that ended the edit in a text box, hands the keys back to that box.
TEST(FocusAfterCommands, ComesBackToTheControlThatHeldIt) {
    RealWindows r("3");
    ASSERT_TRUE(r.active);
    r.enter("DTMF_Dec");
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    for (const char* item : {"mnuReadFre", "mnuAboutSoft", "mnuCommunicate"}) {
        SCOPED_TRACE(item);
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                shown = true;
                dialog->close();
            }
        });
        r.main->findChild<QAction*>(item)->trigger();
        EXPECT_TRUE(shown);
        // The window's keys: its own once it is active again.
        EXPECT_EQ(r.main->focusWidget(), box);
    }
}

// Esc in a menu closes it and leaves the bar.
TEST(FocusAfterCommands, EscInAMenuLeavesTheMenuBar) {
    RealWindows r("3");
    ASSERT_TRUE(r.active);
    r.enter("DTMF_Enc");
    QWidget* box = QApplication::focusWidget();
    ASSERT_NE(box, nullptr);
    QMenu* file = r.main->findChild<QMenu*>("mnuFile");
    QTest::keyClick(box, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(file->isVisible());
    QTest::keyClick(file, Qt::Key_Escape);
    // The window's keys are the box's again, and the bar marks no menu a Down would open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return r.main->focusWidget() == box; }, 2000));
    EXPECT_EQ(r.main->menuBar()->activeAction(), nullptr);
}

// An option's letter selects it; pressed on the option already selected, it stays selected, and
// the options of the other frames keep theirs.
TEST(OptionLetters, PressedOnTheSelectedOptionKeepIt) {
    for (const char* language : {"3", "1"}) {
        SCOPED_TRACE(language);
        RealWindows r(language);
        ASSERT_TRUE(r.active);
        int pressed = 0;
        for (const char* key : {"ChInfo", "Ss_Option", "Ss_Others", "DTMF_Enc", "Tt_Others"}) {
            SCOPED_TRACE(key);
            r.enter(key);
            QWidget* window = QApplication::focusWidget()->window();
            for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
                if (w->objectName().startsWith("frm")) {
                    window = w;
                    break;
                }
            }
            for (QRadioButton* option : window->findChildren<QRadioButton*>()) {
                const QChar letter = mnemonicLetter(option->text());
                if (!option->isVisible() || !option->isEnabled() || !option->isChecked() ||
                    letter.isNull()) {
                    continue;
                }
                SCOPED_TRACE(option->objectName().toStdString());
                std::map<QRadioButton*, bool> before;
                for (QRadioButton* any : window->findChildren<QRadioButton*>()) {
                    before[any] = any->isChecked();
                }
                QSignalSpy clicked(option, &QAbstractButton::clicked);
                QTest::keyClick(QApplication::focusWidget(), letter.toLatin1(), Qt::AltModifier);
                EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; }, 1000));
                for (const auto& [any, checked] : before) {
                    EXPECT_EQ(any->isChecked(), checked) << any->objectName().toStdString();
                }
                ++pressed;
            }
        }
        EXPECT_GT(pressed, 0);
    }
}

// A dropped data file is only read: offered for a move as well, it is taken as a copy.
TEST(DroppedFiles, AreTakenAsACopyNeverAMove) {
    RealWindows r("3");
    const QString file = QString::fromStdString((r.bench.dir / "radio.dat").string());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at = r.main->rect().center();
    for (Qt::DropActions offered :
         {Qt::DropActions(Qt::CopyAction | Qt::MoveAction), Qt::DropActions(Qt::MoveAction)}) {
        SCOPED_TRACE(int(offered));
        const bool copyOffered = offered.testFlag(Qt::CopyAction);
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, {});
        enter.setDropAction(Qt::MoveAction);
        QCoreApplication::sendEvent(r.main.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), copyOffered);
        if (copyOffered) {
            EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        }
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, {});
        move.setDropAction(Qt::MoveAction);
        QCoreApplication::sendEvent(r.main.get(), &move);
        EXPECT_EQ(move.isAccepted(), copyOffered);
        if (copyOffered) {
            EXPECT_EQ(move.dropAction(), Qt::CopyAction);
        }
        QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, {});
        drop.setDropAction(Qt::MoveAction);
        QCoreApplication::sendEvent(r.main.get(), &drop);
        EXPECT_EQ(drop.isAccepted(), copyOffered);
        if (copyOffered) {
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        }
    }
}

}  // namespace
}  // namespace rq810

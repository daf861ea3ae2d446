/*
 * Checks keyboard mnemonics across the application's windows. It tests withMnemonic and
 * mnemonicLetter on sample captions, then checks each editor and dialog: labels with a buddy and
 * worded buttons and tab titles must carry a letter. No two controls seen together may share a
 * letter, and non-dialog windows must leave the main menu's letters free. expectMnemonics collects
 * a caption, letter and list of tab pages for each control; pagesOf and onOtherPages decide from
 * those pages whether two controls can be visible at once. A second test presses Alt plus each
 * letter in every editor and on every tab page, in both languages.
 */
#include "text/ui/mnemonics.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <vector>

#include "about/ui/frmAboutSoft.h"
#include "app/ui/mdifrmMain.h"
#include "app/ui/window_set.h"
#include "base/builtin_settings.h"
#include "comm/ui/frmCommun.h"
#include "diag/ui/frmMemDat.h"
#include "diag/ui/frmPartFill.h"
#include "main_window_fixture.h"
#include "print/ui/frmPrint.h"

namespace rq810 {
namespace {

// A caption needs a mnemonic only if it contains a letter; empty, digit-only or symbol-only
// captions are exempt.
bool hasWords(const QString& caption) {
    for (QChar c : caption) {
        if (c.isLetter()) {
            return true;
        }
    }
    return false;
}

// The tab pages a widget stands on, nearest first.
std::vector<const QWidget*> pagesOf(const QWidget* widget) {
    std::vector<const QWidget*> pages;
    // Walks from the widget upward; each ancestor w that some QTabWidget higher up holds as a page
    // is recorded. Example: a label on page 2 of a tab widget that itself sits on page 0 of an
    // outer one gives {page 2, page 0}.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget()) {
            if (auto* tabs = qobject_cast<const QTabWidget*>(up); tabs && tabs->indexOf(w) >= 0) {
                pages.push_back(w);
            }
        }
    }
    return pages;
}

// Two pages are alternatives when they are distinct but share a parent, the stack of one
// QTabWidget, so only one shows at a time. If either list is empty the result is false, and a
// clash is reported.
bool onOtherPages(const std::vector<const QWidget*>& a, const std::vector<const QWidget*>& b) {
    for (const QWidget* pa : a) {
        for (const QWidget* pb : b) {
            if (pa != pb && pa->parentWidget() == pb->parentWidget()) {
                return true;
            }
        }
    }
    return false;
}

// One collected mnemonic; pages is what onOtherPages compares to allow a repeated letter.
struct Mnemonic {
    QString caption;
    QChar letter;
    std::vector<const QWidget*> pages;
};

// Every label naming a control reaches it, every button has a letter, and no two controls seen
// at once share one or take the main menu's.
void expectMnemonics(QWidget* window) {
    SCOPED_TRACE(window->objectName().toStdString());
    std::vector<Mnemonic> found;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // findChildren also reaches into top-level windows parented here, such as dialogs; their
        // controls belong to those windows and are checked on their own.
        if (label->window() != window->window()) {
            continue;
        }
        const QChar letter = mnemonicLetter(label->text());
        // A buddied label must have a letter, and its buddy must be inside this window and take
        // tab focus. A label without a buddy must have none, since its letter would reach nothing.
        if (label->buddy()) {
            EXPECT_FALSE(letter.isNull()) << label->objectName().toStdString();
            EXPECT_TRUE(window->isAncestorOf(label->buddy()));
            EXPECT_TRUE(label->buddy()->focusPolicy() & Qt::TabFocus)
                << label->objectName().toStdString();
        } else {
            EXPECT_TRUE(letter.isNull()) << label->objectName().toStdString() << " reaches nothing";
        }
        if (!letter.isNull()) {
            found.push_back({label->text(), letter, pagesOf(label)});
        }
    }
    // Tool buttons, captions without letters and buttons keepsPlainCaption marks need no letter.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->window() != window->window() || qobject_cast<QToolButton*>(button) ||
            !hasWords(button->text()) || keepsPlainCaption(button)) {
            continue;
        }
        const QChar letter = mnemonicLetter(button->text());
        EXPECT_FALSE(letter.isNull()) << button->objectName().toStdString();
        found.push_back({button->text(), letter, pagesOf(button)});
    }
    // A page's title is seen with every page of its tab widget.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        for (int page = 0; page < tabs->count(); ++page) {
            if (!hasWords(tabs->tabText(page))) {
                continue;
            }
            const QChar letter = mnemonicLetter(tabs->tabText(page));
            EXPECT_FALSE(letter.isNull()) << tabs->tabText(page).toStdString();
            found.push_back({tabs->tabText(page), letter, pagesOf(tabs)});
        }
    }
    // Every pair is compared once, j starting after i.
    for (size_t i = 0; i < found.size(); ++i) {
        // A dialog holds the keyboard alone; other windows leave the main menu its letters.
        if (!qobject_cast<QDialog*>(window)) {
            EXPECT_FALSE(QString::fromLatin1(MainMenuLetters).contains(found[i].letter))
                << found[i].caption.toStdString();
        }
        for (size_t j = i + 1; j < found.size(); ++j) {
            // A repeated letter passes only when the two controls sit on alternative pages of one
            // tab widget.
            if (found[i].letter == found[j].letter) {
                EXPECT_TRUE(onOtherPages(found[i].pages, found[j].pages))
                    << found[i].caption.toStdString() << " / " << found[j].caption.toStdString();
            }
        }
    }
}

// A letter found in the caption is marked in place, otherwise it is appended as (&X), replacing an
// earlier (&A). A doubled && is a literal ampersand, not a mnemonic, and letters read back
// upper-cased, so (&f) gives F.
TEST(Mnemonics, CaptionsTakeThemInPlaceOrAppended) {
    EXPECT_EQ(withMnemonic("Save", u'S'), "&Save");
    EXPECT_EQ(withMnemonic("Priority Scan", u'S'), "Priority &Scan");
    EXPECT_EQ(withMnemonic("保存", u'S'), "保存(&S)");
    EXPECT_EQ(withMnemonic("保存(&A)", u'S'), "保存(&S)");
    EXPECT_EQ(withMnemonic("Tx && Rx", u'R'), "Tx && &Rx");
    EXPECT_EQ(withMnemonic("Scan", u'Q'), "Scan(&Q)");
    EXPECT_EQ(mnemonicLetter("Tx && Rx"), QChar());
    EXPECT_EQ(mnemonicLetter("文件(&f)"), QChar(u'F'));
}

// The editors of the inner area, by the tree node that opens each.
std::vector<std::pair<const char*, const char*>> editors() {
    // Each pair is a node key for openNode and the window name for registeredWindow.
    return {{"RadioInfo", "frmRadioInfo"}, {"ChInfo", "frmChMem"},   {"SysSet", "frmSysSet"},
            {"DTMF", "frmDtmf"},           {"2-Tone", "frmTwoTone"}, {"MSK", "frmMsk"}};
}

// The parameter is the Language setting the bench starts with.
class EveryWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryWindow, HasMnemonicsWithoutClash) {
    test::TestBench bench(test::settingsFor(GetParam()));
    mdifrmMain main(bench.ws, bench.services());
    // The windows are registered before Form_Load, so the started window can open them from their
    // nodes.
    registerWindows(main, bench.ws, bench.services());
    ASSERT_EQ(main.Form_Load(), StartOutcome::Started);
    main.show();

    // The visible menus' letters, in order, must spell MainMenuLetters exactly, which keeps that
    // constant true to the menu bar.
    QString menuLetters;
    for (QAction* menu : main.menuBar()->actions()) {
        if (menu->isVisible()) {
            menuLetters += mnemonicLetter(menu->text());
        }
    }
    EXPECT_EQ(menuLetters, QString::fromLatin1(MainMenuLetters));

    // All editors are opened first, so each is registered when looked up below.
    for (const auto& [node, name] : editors()) {
        main.openNode(node);
    }
    for (const auto& [node, name] : editors()) {
        QWidget* window = main.registeredWindow(name);
        ASSERT_NE(window, nullptr) << name;
        expectMnemonics(window);
    }
    // The dialogs outside the inner area are built directly with the main window as parent and
    // checked one by one.
    frmCommun commun(bench.ws, bench.services(), main.comCommun(), &main);
    expectMnemonics(&commun);
    frmPrint print(bench.ws, &main);
    expectMnemonics(&print);
    frmMemDat memDat(bench.ws, &main);
    expectMnemonics(&memDat);
    // frmPartFill lives inside frmMemDat and has its own window, so it is found as a child and
    // checked separately.
    auto* partFill = memDat.findChild<frmPartFill*>();
    ASSERT_NE(partFill, nullptr);
    expectMnemonics(partFill);
    frmAboutSoft about(bench.ws, &main);
    expectMnemonics(&about);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, EveryWindow, ::testing::Values("1", "3"));

// Pressed, not only listed: with every editor open behind the one shown, the shown editor's
// letters tick its check boxes and take the focus to the controls its labels name.
TEST_P(EveryWindow, LettersWorkWithTheOtherEditorsOpenBehind) {
    // The whole settings file, so the channel grid has its rows.
    test::TestBench bench{std::string(builtinSettingsTemplate())};
    bench.ws.ini.write("Setting", "FirRun", "0");
    bench.ws.ini.write("Setting", "Language", GetParam());
    mdifrmMain main(bench.ws, bench.services());
    registerWindows(main, bench.ws, bench.services());
    ASSERT_EQ(main.Form_Load(), StartOutcome::Started);
    main.show();
    // Key clicks only reach shortcuts once the main window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    for (const auto& [node, name] : editors()) {
        main.openNode(node);
    }
    // Every visible check box and every label that names an enabled control on the page shown.
    const auto pressEach = [&bench](QWidget* window) {
        int pressed = 0;
        for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
            const QChar letter = mnemonicLetter(box->text());
            if (!box->isVisible() || !box->isEnabled() || letter.isNull()) {
                continue;
            }
            SCOPED_TRACE(box->objectName().toStdString());
            QSignalSpy clicked(box, &QAbstractButton::clicked);
            // The keys go to the current focus widget, so the shortcut is resolved as for a real
            // key press in the active window; toLatin1 assumes a Latin letter.
            QTest::keyClick(QApplication::focusWidget(), letter.toLatin1(), Qt::AltModifier);
            // A button's letter clicks it as a mouse would: pressed, released a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; }, 1000));
            ++pressed;
        }
        for (QLabel* label : window->findChildren<QLabel*>()) {
            const QChar letter = mnemonicLetter(label->text());
            if (!label->isVisible() || !label->buddy() || !label->buddy()->isEnabled() ||
                letter.isNull()) {
                continue;
            }
            SCOPED_TRACE(label->objectName().toStdString());
            QTest::keyClick(QApplication::focusWidget(), letter.toLatin1(), Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), label->buddy());
            ++pressed;
        }
        // The streamed front() is evaluated only when the check fails, that is, when the log is
        // not empty.
        EXPECT_TRUE(bench.ws.log.lines().empty()) << bench.ws.log.lines().front();
        return pressed;
    };
    for (const auto& [node, name] : editors()) {
        SCOPED_TRACE(name);
        // Opening the node again brings this editor in front of the others.
        main.openNode(node);
        QWidget* window = main.registeredWindow(name);
        ASSERT_NE(window, nullptr);
        // The first visible, enabled widget that takes tab focus gets the focus, putting the
        // keyboard inside this editor.
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus();
                break;
            }
        }
        ASSERT_TRUE(window->isAncestorOf(QApplication::focusWidget()));
        int pressed = pressEach(window);
        // Each tab page is shown in turn and pressed again, since controls on hidden pages were
        // skipped.
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            for (int page = 0; page < tabs->count(); ++page) {
                SCOPED_TRACE(page);
                tabs->setCurrentIndex(page);
                pressed += pressEach(window);
            }
        }
        // Each editor must have had at least one letter to press.
        EXPECT_GT(pressed, 0);
    }
}

TEST(Mnemonics, LabelsReachTheControlTheyName) {
    test::StartedMain m("1");
    registerWindows(m.window, m.bench.ws, m.bench.services());
    m.window.openNode("SysSet");
    QWidget* sysSet = m.window.registeredWindow("frmSysSet");
    ASSERT_NE(sysSet, nullptr);
    auto* label = sysSet->findChild<QLabel*>("lblTot");
    // lblTot names cboTot, and its caption ends with ')', the form an appended (&X) letter takes.
    EXPECT_EQ(label->buddy(), sysSet->findChild<QWidget*>("cboTot"));
    EXPECT_TRUE(label->text().endsWith(')')) << label->text().toStdString();
    // The text table keeps the plain text.
    EXPECT_FALSE(QString::fromStdString(m.bench.ws.sysset.SysSetFaceText[0]).contains('&'));
}

}  // namespace
}  // namespace rq810

/*
 * Tests the notice window frmShowErr, which follows the workspace's ErrorLog. A report through
 * ShowProcErr or ShowOptErr shows the window and adds to its list, the list mirrors the log's
 * lines, and the newest line is selected. After a close, the next report reloads the list with
 * only that report's lines. The tests cover a log full enough to drop its oldest lines, a window
 * owned by another, the summary an erased image produces in each language, and the Esc key.
 */
#include "diag/ui/frmShowErr.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QWindow>

#include "base/path_text.h"
#include "diag/notice_text.h"
#include "support/test_support.h"
#include "text/fill_in.h"
#include "workspace/data_file.h"
#include "workspace/passes.h"
#include "workspace/transfers.h"

namespace rq810 {
namespace {

TEST(frmShowErr, OpensOnAReportAndReloadsEmptyAfterClose) {
    test::TestBench bench;
    bench.ws.LanguageCode = lang::SimplifiedChinese;
    ErrorLog& log = bench.ws.log;
    frmShowErr window(bench.ws);
    auto* list = window.findChild<QListWidget*>("listShowErr");
    ASSERT_NE(list, nullptr);
    // The window is built hidden: only a report opens it.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Notice");

    log.ShowProcErr("a->b", {9, "s"});
    log.ShowProcErr("c->d", {6, "s"});
    EXPECT_TRUE(window.isVisible());
    // Each report takes two rows, so two reports fill four rows and the current row is the last
    // one, 3.
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentRow(), 3);

    window.close();
    log.ShowOptErr("x");
    // After the close the list starts over: one report gives rows 0 and 1, and row 1 holds the
    // option caption in the interface language.
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("        可选功能项:   x"));
}

// The list shows what the notice list holds once it is full: a window that saw every line and one
// opened after the first lines were dropped.
TEST(frmShowErr, AFullListShowsTheNewestLinesBelowTheCountOfTheDropped) {
    test::TestBench bench;
    bench.ws.LanguageCode = lang::SimplifiedChinese;
    ErrorLog& log = bench.ws.log;
    auto expectMirror = [&](const QListWidget& list) {
        ASSERT_EQ(static_cast<std::size_t>(list.count()), log.lines().size());
        for (std::size_t row : {std::size_t{0}, std::size_t{1}, std::size_t{2},
                                log.lines().size() / 2, log.lines().size() - 1}) {
            EXPECT_EQ(list.item(static_cast<int>(row))->text().toStdString(), log.lines()[row])
                << row;
        }
        EXPECT_EQ(list.currentRow(), list.count() - 1);
    };
    frmShowErr window(bench.ws);
    auto* list = window.findChild<QListWidget*>("listShowErr");
    // Each report adds two lines, so NoticeLineLimit × 3 / 4 reports make 1.5 times the limit. The
    // log must drop its oldest lines and keep the list at the limit or below.
    for (std::size_t n = 0; n < NoticeLineLimit * 3 / 4; ++n) {
        log.ShowOptErr(std::to_string(n));
    }
    ASSERT_GT(log.dropped(), 0u);
    EXPECT_LE(static_cast<std::size_t>(list->count()), NoticeLineLimit);
    expectMirror(*list);
    // Row 0 then holds the line that counts the dropped lines.
    EXPECT_EQ(list->item(0)->text().toStdString(), droppedNoticesLine(log.dropped()));

    // This window is built after the drops, yet on the next report it loads the whole log, not
    // just the late line.
    frmShowErr late(bench.ws);
    auto* lateList = late.findChild<QListWidget*>("listShowErr");
    log.ShowOptErr("late");
    expectMirror(*lateList);
    EXPECT_EQ(lateList->item(lateList->count() - 1)->text(),
              QString::fromUtf8("        可选功能项:   late"));
}

TEST(frmShowErr, BelongsToItsOwnerOpensCentredOnItAndComesForwardOnEveryReport) {
    test::TestBench bench;
    ErrorLog& log = bench.ws.log;
    QWidget owner;
    owner.setGeometry(100, 80, 900, 700);
    owner.show();
    // The owner is passed as parent, but the window stays top-level and transient for it.
    frmShowErr window(bench.ws, &owner);
    EXPECT_EQ(window.parentWidget(), &owner);
    EXPECT_TRUE(window.isWindow());

    log.ShowProcErr("modCommun->OpenCom", {68, "COM1 -"});
    ASSERT_TRUE(window.isVisible());
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(window.windowHandle()->transientParent(), owner.windowHandle());
    // The window must be centred on the owner to within 6 pixels of Manhattan distance.
    EXPECT_LE((window.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
              6);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));

    // The user works in the owner again; the next report brings the notices forward.
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    // Every report activates the window again, not only the first one.
    log.ShowOptErr("x");
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

// An erased radio, read or opened from its file, gives a long list: its first line below the header
// says what the list means, in the interface language, and every line is in that language. The
// view opens on that line.
TEST(frmShowErr, AnErasedImageOpensWithTheCountOfItsValuesOutOfRange) {
    struct Case {
        int language;
        const char* summary;
        const char* optionCaption;
    };
    for (const Case& c : {
             Case{lang::English,
                  "        This radio's memory holds %1 values outside their ranges, shown as "
                  "their defaults: an erased or unfamiliar radio",
                  "        Option:   place: frm"},
             Case{
                 lang::SimplifiedChinese,
                 "        此电台存储器中有 %1 个值超出范围，已按默认值显示：这是已擦除或未知的电台",
                 "        可选功能项:   出错位置: frm"},
         }) {
        SCOPED_TRACE(c.language);
        test::TestBench bench;
        bench.ws.LanguageCode = c.language;
        // The interface texts are loaded for the language before NewFileSol, so the notices are
        // written in that language.
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
        NewFileSol(bench.ws);
        frmShowErr window(bench.ws);
        auto* list = window.findChild<QListWidget*>("listShowErr");
        // Checks shared by reading and opening: two rows per out-of-range notice plus the header
        // and summary rows, and every odd row from 3 on starting with the option caption.
        const auto expectCountFirst = [&] {
            ASSERT_TRUE(window.isVisible());
            const auto& notices = bench.ws.log.notices();
            const auto outOfRange =
                std::count_if(notices.begin(), notices.end(),
                              [](const Notice& n) { return n.kind == Notice::Kind::OutOfRange; });
            ASSERT_GT(outOfRange, 5);
            ASSERT_EQ(list->count(), 2 * outOfRange + 2);
            EXPECT_EQ(list->item(1)->text().toStdString(),
                      fillIn(c.summary, {std::to_string(outOfRange)}));
            for (int row = 3; row < list->count(); row += 2) {
                EXPECT_EQ(list->item(row)->text().toStdString().rfind(c.optionCaption, 0), 0u)
                    << list->item(row)->text().toStdString();
            }
            EXPECT_FALSE(
                list->findItems("frmTwoTone->InitTwoToneOpt->", Qt::MatchContains).empty());
            // The count is in view, dated by its header, though the newest line is selected.
            QCoreApplication::processEvents();
            // Row 0 stays at the top of the view, though the current row is the last.
            EXPECT_EQ(list->indexAt(QPoint(2, 2)).row(), 0);
            EXPECT_EQ(list->currentRow(), list->count() - 1);
        };

        // A default-built MemoryImage serves as the erased radio, and takeReadImage brings it in
        // as a read would.
        const MemoryImage erased;
        takeReadImage(bench.ws, erased);
        expectCountFirst();

        window.close();
        // The same image, saved to a file and opened, must give the same list.
        const auto file = bench.dir / "erased.dat";
        test::writeFile(file, test::imageText(erased));
        ASSERT_TRUE(OpenFileNamed(bench.ws, bench.services(), utf8Of(file)));
        expectCountFirst();
    }
}

TEST(frmShowErr, EscClosesItAsItsCloseBoxDoes) {
    test::TestBench bench;
    frmShowErr window(bench.ws);
    auto* list = window.findChild<QListWidget*>("listShowErr");
    bench.ws.log.ShowProcErr("a->b", {9, "s"});
    ASSERT_TRUE(window.isVisible());
    list->setFocus();
    // Shift+Esc leaves the window open; only plain Esc closes it.
    QTest::keyClick(list, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    // Esc closes the window as the close box does: the list empties, and the log no longer counts
    // the window as loaded, so the next report reloads two rows.
    EXPECT_FALSE(bench.ws.log.windowLoaded());
    EXPECT_EQ(list->count(), 0);
    bench.ws.log.ShowOptErr("x");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(list->count(), 2);
}

}  // namespace
}  // namespace rq810

#include "diag/ui/frmShowErr.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QWindow>

namespace rq810 {
namespace {

TEST(frmShowErr, OpensOnAReportAndReloadsEmptyAfterClose) {
    FixedClock clock;
    ErrorLog log(clock);
    frmShowErr window(log);
    auto* list = window.findChild<QListWidget*>("listShowErr");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Notice");

    log.ShowProcErr("a->b", {9, "s"});
    log.ShowProcErr("c->d", {6, "s"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentRow(), 3);

    window.close();
    log.ShowOptErr("x");
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("        可选功能项:   x"));
}

// The list shows what the notice list holds once it is full: a window that saw every line and one
// opened after the first lines were dropped.
TEST(frmShowErr, AFullListShowsTheNewestLinesBelowTheCountOfTheDropped) {
    FixedClock clock;
    ErrorLog log(clock);
    auto expectMirror = [&](const QListWidget& list) {
        ASSERT_EQ(static_cast<std::size_t>(list.count()), log.lines().size());
        for (std::size_t row : {std::size_t{0}, std::size_t{1}, std::size_t{2},
                                log.lines().size() / 2, log.lines().size() - 1}) {
            EXPECT_EQ(list.item(static_cast<int>(row))->text().toStdString(), log.lines()[row])
                << row;
        }
        EXPECT_EQ(list.currentRow(), list.count() - 1);
    };
    frmShowErr window(log);
    auto* list = window.findChild<QListWidget*>("listShowErr");
    for (std::size_t n = 0; n < NoticeLineLimit * 3 / 4; ++n) {
        log.ShowOptErr(std::to_string(n));
    }
    ASSERT_GT(log.dropped(), 0u);
    EXPECT_LE(static_cast<std::size_t>(list->count()), NoticeLineLimit);
    expectMirror(*list);
    EXPECT_EQ(list->item(0)->text().toStdString(), droppedNoticesLine(log.dropped()));

    frmShowErr late(log);
    auto* lateList = late.findChild<QListWidget*>("listShowErr");
    log.ShowOptErr("late");
    expectMirror(*lateList);
    EXPECT_EQ(lateList->item(lateList->count() - 1)->text(),
              QString::fromUtf8("        可选功能项:   late"));
}

TEST(frmShowErr, BelongsToItsOwnerOpensCentredOnItAndComesForwardOnEveryReport) {
    FixedClock clock;
    ErrorLog log(clock);
    QWidget owner;
    owner.setGeometry(100, 80, 900, 700);
    owner.show();
    frmShowErr window(log, &owner);
    EXPECT_EQ(window.parentWidget(), &owner);
    EXPECT_TRUE(window.isWindow());

    log.ShowProcErr("modCommun->OpenCom", {68, "COM1 -"});
    ASSERT_TRUE(window.isVisible());
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(window.windowHandle()->transientParent(), owner.windowHandle());
    EXPECT_LE((window.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
              6);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));

    // The user works in the owner again; the next report brings the notices forward.
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    log.ShowOptErr("x");
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

}  // namespace
}  // namespace rq810

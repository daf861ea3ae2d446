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

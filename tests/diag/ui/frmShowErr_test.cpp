#include "diag/ui/frmShowErr.h"

#include <gtest/gtest.h>
#include <QListWidget>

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

}  // namespace
}  // namespace rq810

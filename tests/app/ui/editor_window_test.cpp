#include "app/ui/editor_window.h"

#include <gtest/gtest.h>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "support/test_support.h"

namespace rq810 {
namespace {

TEST(EditorWindow, HidesOnCloseUntilTheExitIsConfirmed) {
    test::TestBench bench;
    QMdiArea area;
    auto* editor = new EditorWindow(bench.ws, "frmX->Form_QueryUnload");
    QMdiSubWindow* sub = area.addSubWindow(editor);
    area.show();
    sub->show();
    EXPECT_FALSE(sub->close());
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(area.subWindowList().size(), 1);  // kept, with its state

    sub->show();
    bench.ws.AppClosing = true;
    EXPECT_TRUE(sub->close());
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

}  // namespace
}  // namespace rq810

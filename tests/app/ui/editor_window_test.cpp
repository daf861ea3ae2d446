/*
 * Tests EditorWindow inside a QMdiArea through a minimal subclass whose tree key is X. Closing the
 * frame only hides it until the workspace's AppClosing flag is set. Activating the frame emits
 * treeNodeActivated with the subclass's key.
 */
#include "widgets/editor_window.h"

#include <gtest/gtest.h>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "support/test_support.h"

namespace rq810 {
namespace {

class PlainEditor : public EditorWindow {
  public:
    explicit PlainEditor(Workspace& ws)
        : EditorWindow(ws, "frmX->Form_QueryUnload", "frmX->Form_Activate") {}
    QString currentTreeKey() const override { return "X"; }
};

TEST(EditorWindow, HidesOnCloseUntilTheExitIsConfirmed) {
    test::TestBench bench;
    QMdiArea area;
    auto* editor = new PlainEditor(bench.ws);
    QMdiSubWindow* sub = area.addSubWindow(editor);
    area.show();
    sub->show();
    // With AppClosing false the close is refused: the frame is hidden but stays in the area.
    EXPECT_FALSE(sub->close());
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(area.subWindowList().size(), 1);  // kept, with its state

    sub->show();
    bench.ws.AppClosing = true;
    // Once AppClosing is set the close goes through and logs nothing.
    EXPECT_TRUE(sub->close());
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

TEST(EditorWindow, TellsTheTreeItsNodeWhenItsFrameIsActivated) {
    test::TestBench bench;
    QMdiArea area;
    area.show();
    auto* first = new PlainEditor(bench.ws);
    QStringList keys;
    QObject::connect(first, &EditorWindow::treeNodeActivated,
                     [&](const QString& key) { keys << key; });
    QMdiSubWindow* firstFrame = area.addSubWindow(first);
    firstFrame->show();
    // A second frame to switch away to; keys is cleared after, so only the switch back is counted.
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(other);
    keys.clear();
    area.setActiveSubWindow(firstFrame);
    EXPECT_EQ(keys, QStringList{"X"});
}

}  // namespace
}  // namespace rq810

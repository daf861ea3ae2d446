#include "app/ui/window_set.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>

#include "app/ui/mdifrmMain.h"
#include "support/test_support.h"

namespace rq810 {
namespace {

TEST(WindowSet, TheTreeOpensEveryEditorOnItsTab) {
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
    EXPECT_TRUE(bench.ws.log.lines().empty()) << bench.ws.log.lines().back();
}

TEST(WindowSet, TheMskWindowIsCreatedAfreshAfterEveryClose) {
    test::TestBench bench("[Setting]\nFirRun=0\nDatNum=8191\nLanguage=3\n");
    mdifrmMain main(bench.ws, bench.services());
    registerWindows(main, bench.ws, bench.services());
    ASSERT_EQ(main.Form_Load(), StartOutcome::Started);
    main.show();
    main.openNode("MSK");
    QPointer<QWidget> first = main.registeredWindow("frmMsk");
    ASSERT_NE(first, nullptr);
    first->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    bench.ws.TempData.set(0x1CF8, 4);
    main.openNode("MSK");
    QWidget* second = main.registeredWindow("frmMsk");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->findChild<QComboBox*>("cboMskResetTime")->currentText(), "4 min");
}

}  // namespace
}  // namespace rq810

#include "app/ui/window_set.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>

#include "app/builtin_settings.h"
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

// Every editing window is whole at the size the main window opens, in both languages; one that
// does not fit gets the inner area's scroll bars.
TEST(WindowSet, EveryEditorFitsTheInnerAreaAtTheDesignedSize) {
    for (const char* language : {"1", "3"}) {
        SCOPED_TRACE(language);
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
        main.resize(600, 420);
        main.openNode("ChInfo");
        QCoreApplication::processEvents();
        EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    }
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

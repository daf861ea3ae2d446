/*
 * Drives the About box and the embedded-information window through Qt. Each About case sets the
 * language, loads the catalogue, builds the window and checks every control by its object name.
 * The embedded-information test starts the main window and queues Yes answers for File > New. It
 * then follows one MDI subwindow through minimised, maximised, closed and deferred-deleted states.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "about/ui/frmAboutSoft.h"
#include "about/ui/frmEmbedInfo.h"
#include "app/ui/main_window_fixture.h"
#include "text/soft_face.h"
#include "text/ui/mnemonics.h"

namespace rq810 {
namespace {

// Looks the label up by object name. The name must exist, since the result is used without a
// check.
QString label(QWidget& w, const char* name) {
    return w.findChild<QLabel*>(name)->text();
}

TEST(AboutBox, TextsFollowTheLanguage) {
    struct Case {
        int language;
        const char* windowTitle;
        const char* title;
        const char* useRange;
        const char* version;
        const char* release;
        const char* ok;
    };
    // Language 3 reads the English catalogue and 1 the Simplified Chinese one. Language 2 shows
    // the window's designed captions, whose OK button still reads "OK".
    const Case cases[] = {
        {3, "About", "Radio Software", "For ", "Version: V1.6", "Release: 2016.03.25", "OK"},
        {1, "关于", "车载台写频软件", "用于 ", "中英文版: V1.6", "发布时间: 2016.03.25", "确定"},
        {2, "关于", "RQ-810系列对讲机编程软件", "用于 RQ-810", "中英文版：V2.0", "发布：2005.2",
         "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        test::TestBench bench;
        bench.ws.LanguageCode = c.language;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
        frmAboutSoft about(bench.ws);
        EXPECT_EQ(about.windowTitle(), QString::fromUtf8(c.windowTitle));
        EXPECT_EQ(label(about, "lblTitle"), QString::fromUtf8(c.title));
        EXPECT_EQ(label(about, "lblUseRange"), QString::fromUtf8(c.useRange));
        EXPECT_EQ(label(about, "lblVersion"), QString::fromUtf8(c.version));
        EXPECT_EQ(label(about, "lblRelease"), QString::fromUtf8(c.release));
        // The button text carries a mnemonic marker, which is stripped before comparing.
        EXPECT_EQ(withoutMnemonic(about.findChild<QPushButton*>("cmdOK")->text()),
                  QString::fromUtf8(c.ok));
        // The rights label stays visible but empty in every language.
        EXPECT_FALSE(about.findChild<QLabel*>("lblRights")->isHidden());
        EXPECT_EQ(label(about, "lblRights"), "");
        // The maker's sentence is the designed caption: only language 2 keeps it.
        EXPECT_EQ(label(about, "lblDescription").isEmpty(), c.language != 2);
        EXPECT_EQ(about.findChild<QLabel*>("lblTitle")->font().pointSizeF(), 14);
        // An empty log means building the window recorded no notice.
        EXPECT_TRUE(bench.ws.log.lines().empty());
    }
}

TEST(AboutBox, OkClosesIt) {
    test::TestBench bench;
    frmAboutSoft about(bench.ws);
    about.show();
    about.findChild<QPushButton*>("cmdOK")->click();
    EXPECT_FALSE(about.isVisible());
    // Equal minimum and maximum sizes mean the box cannot be resized.
    EXPECT_GE(about.width(), 353);
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
}

QMdiSubWindow* embedFrame(test::StartedMain& m) {
    QWidget* w = m.window.registeredWindow("frmEmbedInfo");
    // The registered widget sits inside its MDI frame, so the frame is its parent. The helper
    // gives nullptr when no window is registered.
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

TEST(EmbedInfo, EveryNewImageLoadsItMinimisedUntilItIsClosed) {
    test::StartedMain m;
    m.window.show();
    QMdiSubWindow* frame = embedFrame(m);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMinimized());
    EXPECT_EQ(frame->widget()->windowTitle(), QString::fromUtf8("嵌入信息"));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NE(frame->findChild<QLineEdit*>(QString("txtInfo_%1").arg(i)), nullptr) << i;
    }
    EXPECT_NE(frame->findChild<QPushButton*>("cmdRead"), nullptr);
    EXPECT_NE(frame->findChild<QPushButton*>("cmdWrite"), nullptr);

    // Opened from the dispatch it is maximised; a new image leaves an open one alone.
    m.window.openNode("EmbedInfo");
    EXPECT_TRUE(frame->isMaximized());
    // The queued Yes answers the message box File > New may show, so the new-image pass runs.
    m.bench.messages.answers = {MsgAnswer::Yes};
    m.item("mnuFileNew")->trigger();
    EXPECT_EQ(embedFrame(m), frame);
    EXPECT_TRUE(frame->isMaximized());

    // Closing destroys it; the next new image loads a fresh one.
    EXPECT_TRUE(frame->close());
    // Closing only schedules deletion. Flushing the posted DeferredDelete events destroys the
    // frame now, so the registry no longer finds it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(embedFrame(m), nullptr);
    m.bench.messages.answers = {MsgAnswer::Yes};
    m.item("mnuFileNew")->trigger();
    QMdiSubWindow* again = embedFrame(m);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isMinimized());
    // A single subwindow shows that the fresh frame took the closed one's place instead of being
    // added beside it.
    EXPECT_EQ(m.window.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(m.bench.ws.log.lines().empty());
}

}  // namespace
}  // namespace rq810

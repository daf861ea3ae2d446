// The settings as a run keeps them: read once, written key by key when a value changes, failures
// told once per key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/exit_question.h"
#include "base/builtin_settings.h"
#include "support/test_support.h"
#include "text/soft_face.h"
#include "workspace/language.h"
#include "workspace/passes.h"
#include "workspace/startup.h"
#include "workspace/workspace.h"

namespace rq810 {
namespace {

// The installed template, past its first start.
std::string startedTemplate() {
    // Replaces the 8 characters of "FirRun=1". If the template lacked that text, find would return
    // npos and replace would throw out_of_range.
    std::string text(builtinSettingsTemplate());
    text.replace(text.find("FirRun=1"), 8, "FirRun=0");
    return text;
}

// Backs the workspace's IniFile with a CountingStore, so tests can count loads and updates and
// read the stored text. Members are built in declaration order, so dir and clock exist before ws
// is constructed from them.
struct CountedWorkspace {
    explicit CountedWorkspace(const std::string& text)
        : store(std::make_shared<test::CountingStore>(text)),
          ws(clock, IniFile(dir / "Uninstall.exe", store)) {}
    test::TempDir dir;
    FixedClock clock;
    std::shared_ptr<test::CountingStore> store;
    Workspace ws;
};

TEST(Settings, StartUpAndNewStoreNothingThatDidNotChange) {
    CountedWorkspace counted(startedTemplate());
    StartupHooks hooks;
    ASSERT_EQ(runStartup(counted.ws, FixedLocale(), hooks), StartOutcome::Started);
    NewFileSol(counted.ws);
    NewFileSol(counted.ws);
    // One load and no update: every value read during startup and the two NewFileSol calls matched
    // the stored one.
    EXPECT_EQ(counted.store->loads, 1);
    EXPECT_EQ(counted.store->updates, 0);
    EXPECT_EQ(counted.store->text, startedTemplate());
}

TEST(Settings, TheFirstRealStartStoresOnlyTheKeysItChanges) {
    // The template already holds Language=3, which an English locale chooses again.
    CountedWorkspace counted{std::string(builtinSettingsTemplate())};
    StartupHooks hooks;
    ASSERT_EQ(runStartup(counted.ws, FixedLocale(locale_id::EnglishUs), hooks),
              StartOutcome::Started);
    // Only FirRun changes, so the store sees a single update and its text ends as startedTemplate.
    EXPECT_EQ(counted.store->updates, 1);
    EXPECT_EQ(counted.store->text, startedTemplate());
}

TEST(Settings, TwoWorkspacesOnOneFileKeepEachOthersChanges) {
    test::TempDir dir;
    const auto path = dir / "Uninstall.exe";
    test::writeFile(path, startedTemplate());
    FixedClock clock;
    // Each workspace writes a different key to the same file, and a third workspace must find
    // both. The test therefore expects each write to merge its key into the file's current text,
    // keeping the other workspace's change.
    Workspace first(clock, path);
    Workspace second(clock, path);
    StartupHooks hooks;
    ASSERT_EQ(runStartup(first, FixedLocale(), hooks), StartOutcome::Started);
    ASSERT_EQ(runStartup(second, FixedLocale(), hooks), StartOutcome::Started);
    ASSERT_TRUE(first.writeSetting("COM", "3"));
    ASSERT_TRUE(second.writeSetting("Model", "2"));
    NewFileSol(first);
    Workspace third(clock, path);
    EXPECT_EQ(third.setting("COM", "?", 9), "3");
    EXPECT_EQ(third.setting("Model", "?", 9), "2");
}

class RefusedSettings : public ::testing::Test {
  protected:
    RefusedSettings() : counted("[Setting]\nFirRun=0\nLanguage=3\n") {
        // The store refuses every update with no_space_on_device. The workspace starts in English
        // and sends settings failures to the scripted messages.
        counted.store->refusal = std::make_error_code(std::errc::no_space_on_device);
        counted.ws.LanguageCode = lang::English;
        LoadSoftFaceText(counted.ws.SoftFaceText, counted.ws.LanguageCode);
        counted.ws.setSettingsMessages(&messages);
    }
    bool change(int code) {
        return SelectLanguage(counted.ws, messages, code,
                              [&] { closed = ExitConfirmed(counted.ws, messages); });
    }
    CountedWorkspace counted;
    test::ScriptedMessages messages;
    bool closed = false;
};

TEST_F(RefusedSettings, ALanguageNotStoredIsToldAndNoRestartIsPromised) {
    // A refused Language write makes SelectLanguage return false and keep the old code. It shows
    // one warning naming the key, the file and the system's error text instead of the restart
    // notice.
    EXPECT_FALSE(change(1));
    EXPECT_EQ(counted.ws.LanguageCode, lang::English);
    EXPECT_FALSE(closed);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Notice");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(messages.shown[0].text,
              "The setting [Setting] Language=1 could not be stored; the settings file keeps its "
              "earlier value:\n" +
                  (counted.dir / "Uninstall.exe").string() + ": No space left on device");
    // The logged notice names the failing routine, the error number and the key, and the file
    // still reads Language=3.
    const auto notices = test::noticeBodies(counted.ws.log);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("mdimoduMain->WriteSetting"), std::string::npos);
    EXPECT_NE(notices[0].find("出错号:  61"), std::string::npos);
    EXPECT_NE(notices[0].find("[Setting] Language=1"), std::string::npos);
    EXPECT_EQ(counted.ws.setting("Language", "?", 9), "3");

    // Told once until the key is stored; then the change goes as it always did.
    EXPECT_FALSE(change(1));
    // The second refusal adds no box. After the store accepts again, the restart notice and the
    // exit question follow, bringing the total to three.
    EXPECT_EQ(messages.shown.size(), 1u);
    counted.store->refusal.clear();
    messages.answers = {MsgAnswer::Ok, MsgAnswer::No};
    EXPECT_TRUE(change(1));
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[1].text, "Language has changed, you need to restart the software.");
    EXPECT_EQ(counted.ws.setting("Language", "?", 9), "1");
}

}  // namespace
}  // namespace rq810

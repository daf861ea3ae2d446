/*
 * Checks how the language code is chosen and stored: the locale-to-code mapping, GetSysLang's
 * handling of the FirRun marker, the full startup path that fills the text catalogue, and
 * SelectLanguage's notice followed by the exit question. Each test builds a TestBench from a
 * settings text, runs the code against its workspace, then reads keys back through setting(),
 * whose second argument comes back when the key is missing. Message boxes are scripted: the
 * answers are taken in order and every box shown is recorded, so tests check both what was asked
 * and in which order.
 */
#include "workspace/language.h"

#include <gtest/gtest.h>

#include "app/exit_question.h"
#include "support/test_support.h"
#include "text/soft_face.h"
#include "workspace/startup.h"

namespace rq810 {
namespace {

TEST(Language, FirstStartLocaleMapping) {
    // Only 2052 yields code 1; every other locale here, including zero and a negative id, falls
    // back to 3.
    const std::pair<int, int> cases[] = {{2052, 1}, {1028, 3}, {1033, 3},
                                         {1041, 3}, {0, 3},    {-5, 3}};
    // The locale is streamed into each expectation so a failure names the case that broke.
    for (auto [locale, code] : cases) {
        EXPECT_EQ(languageForLocale(locale), code) << locale;
    }
}

// One row of the GetSysLang table: the FirRun value seeded (or none), the locale, then the
// Language and FirRun values expected afterwards and how many times the port-choice callback must
// run.
struct SysLangCase {
    const char* firRun;  // nullptr: key missing
    int locale;
    const char* languageAfter;  // "-" when not written
    const char* firRunAfter;
    int portChoices;
};

class GetSysLangTable : public ::testing::TestWithParam<SysLangCase> {};

TEST_P(GetSysLangTable, WritesMarkerAndLanguageUnlessDone) {
    const SysLangCase& c = GetParam();
    // A null firRun seeds the section without the key, so the missing-key row reaches GetSysLang
    // with nothing to read.
    test::TestBench bench(c.firRun ? std::string("[Setting]\nFirRun=") + c.firRun + "\n"
                                   : std::string("[Setting]\n"));
    bench.locale.id = c.locale;
    int choices = 0;
    // The callback only counts its calls; rows expect one call on a first run and none when FirRun
    // is 0.
    GetSysLang(bench.ws, bench.locale, [&] { ++choices; });
    EXPECT_EQ(bench.ws.setting("Language", "-", 9), c.languageAfter);
    EXPECT_EQ(bench.ws.setting("FirRun", "-", 3), c.firRunAfter);
    EXPECT_EQ(choices, c.portChoices);
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

// FirRun of 1, of 5, or missing all count as a first run here: Language is written from the locale
// and FirRun is reset to 0. Only FirRun=0 leaves Language unwritten and skips the port choice.
INSTANTIATE_TEST_SUITE_P(Table, GetSysLangTable,
                         ::testing::Values(SysLangCase{"1", 2052, "1", "0", 1},
                                           SysLangCase{"1", 1028, "3", "0", 1},
                                           SysLangCase{"1", 1033, "3", "0", 1},
                                           SysLangCase{"5", 2052, "1", "0", 1},
                                           SysLangCase{nullptr, 2052, "1", "0", 1},
                                           SysLangCase{"0", 2052, "-", "0", 0}));

// A non-numeric marker stops GetSysLang before it writes a key or calls back, and the log gains
// two lines, the second naming the failing routine.
TEST(Language, GetSysLangReportsABadMarkerAndWritesNothing) {
    test::TestBench bench("[Setting]\nFirRun=x\n");
    int choices = 0;
    GetSysLang(bench.ws, bench.locale, [&] { ++choices; });
    EXPECT_EQ(bench.ws.setting("Language", "-", 9), "-");
    EXPECT_EQ(choices, 0);
    // ASSERT rather than EXPECT, so lines()[1] below is only read when two lines exist.
    ASSERT_EQ(bench.ws.log.lines().size(), 2u);
    EXPECT_NE(bench.ws.log.lines()[1].find("mdifrmMain->GetSysLang"), std::string::npos);
}

// Overrides only the port-choice hook, counting its calls; every other hook keeps StartupHooks'
// behaviour.
struct PortHooks : StartupHooks {
    int portChoices = 0;
    void choosePortAutomatically() override { ++portChoices; }
};

TEST(Language, FirstRealStartTakesTheLocaleAndFillsTheCatalogue) {
    // Each case gets a fresh bench with FirRun=1. runStartup must store the locale's code, clear
    // FirRun, choose a port once and load catalogue entry 16 in that language.
    const std::tuple<int, int, const char*> cases[] = {
        {2052, 1, "车载台写频软件"}, {1028, 3, "Radio Software"}, {1033, 3, "Radio Software"}};
    for (auto [locale, code, title] : cases) {
        test::TestBench bench("[Setting]\nFirRun=1\nDatNum=8191\n");
        bench.locale.id = locale;
        PortHooks hooks;
        ASSERT_EQ(runStartup(bench.ws, bench.locale, hooks), StartOutcome::Started);
        EXPECT_EQ(bench.ws.LanguageCode, code);
        EXPECT_EQ(bench.ws.setting("Language", "-", 9), std::to_string(code));
        EXPECT_EQ(bench.ws.setting("FirRun", "-", 3), "0");
        EXPECT_EQ(hooks.portChoices, 1);
        EXPECT_EQ(bench.ws.SoftFaceText[16], title);
    }
}

// With FirRun=0 the stored Language=7 stays in the file, yet LanguageCode becomes 3 and English
// texts load. An unknown stored code therefore falls back to 3 in memory without the key being
// rewritten.
TEST(Language, LaterStartsKeepTheStoredLanguage) {
    test::TestBench bench("[Setting]\nFirRun=0\nDatNum=8191\nLanguage=7\n");
    bench.locale.id = 2052;
    PortHooks hooks;
    ASSERT_EQ(runStartup(bench.ws, bench.locale, hooks), StartOutcome::Started);
    EXPECT_EQ(hooks.portChoices, 0);
    EXPECT_EQ(bench.ws.LanguageCode, 3);
    EXPECT_EQ(bench.ws.SoftFaceText[73], "Are you sure want to exit?");
    EXPECT_EQ(bench.ws.setting("Language", "-", 9), "7");
}

// Every test starts in English with the catalogue loaded, so the prompts it checks are English
// texts.
class LanguageChange : public ::testing::Test {
  protected:
    LanguageChange() {
        bench.ws.LanguageCode = 3;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
    }
    // The close callback runs ExitConfirmed, so closed records whether the user agreed to quit.
    bool change(int code) {
        return SelectLanguage(bench.ws, bench.messages, code,
                              [&] { closed = ExitConfirmed(bench.ws, bench.messages); });
    }
    test::TestBench bench;
    bool closed = false;
};

TEST_F(LanguageChange, WritesTheKeyTellsOfTheRestartAndAsksToExit) {
    // The first answer dismisses the Ok notice and the second answers the Yes/No exit question.
    bench.messages.answers = {MsgAnswer::Ok, MsgAnswer::Yes};
    EXPECT_TRUE(change(1));
    EXPECT_EQ(bench.ws.setting("Language", "-", 9), "1");
    ASSERT_EQ(bench.messages.shown.size(), 2u);
    const auto& notice = bench.messages.shown[0];
    EXPECT_EQ(notice.title, "Message");
    EXPECT_EQ(notice.text, "Language has changed, you need to restart the software.");
    EXPECT_EQ(notice.icon, MsgIcon::Question);
    EXPECT_EQ(notice.buttons, MsgButtons::Ok);
    const auto& question = bench.messages.shown[1];
    EXPECT_EQ(question.title, "Notice");
    EXPECT_EQ(question.text, "Are you sure want to exit?");
    EXPECT_EQ(question.icon, MsgIcon::Question);
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_TRUE(closed);
}

// After No, the code and the key are already 1, but SelectLanguage does not reload SoftFaceText,
// so the entries stay English.
TEST_F(LanguageChange, AnsweringNoKeepsTheOldTextsButTheNewCode) {
    bench.messages.answers = {MsgAnswer::Ok, MsgAnswer::No};
    EXPECT_TRUE(change(1));
    EXPECT_FALSE(closed);
    EXPECT_EQ(bench.ws.LanguageCode, 1);
    EXPECT_EQ(bench.ws.setting("Language", "-", 9), "1");
    EXPECT_EQ(bench.ws.SoftFaceText[16], "Radio Software");
    EXPECT_EQ(bench.ws.SoftFaceText[70], "Notice");
}

// Choosing the code already in force returns false and shows nothing. The settings file's bytes
// are compared to show that nothing was written.
TEST_F(LanguageChange, TheLanguageInForceDoesNothing) {
    const std::string before = test::readFile(bench.dir / "Uninstall.exe");
    EXPECT_FALSE(change(3));
    EXPECT_TRUE(bench.messages.shown.empty());
    EXPECT_FALSE(closed);
    EXPECT_EQ(test::readFile(bench.dir / "Uninstall.exe"), before);
}

// quitWithoutAsking makes ExitConfirmed return true without a box. Once it is cleared,
// ExitConfirmed asks once and a No answer returns false.
TEST(ExitQuestion, TheFirstStartCheckSkipsIt) {
    test::TestBench bench;
    bench.ws.quitWithoutAsking = true;
    EXPECT_TRUE(ExitConfirmed(bench.ws, bench.messages));
    EXPECT_TRUE(bench.messages.shown.empty());
    bench.ws.quitWithoutAsking = false;
    bench.messages.answers = {MsgAnswer::No};
    EXPECT_FALSE(ExitConfirmed(bench.ws, bench.messages));
    EXPECT_EQ(bench.messages.shown.size(), 1u);
}

}  // namespace
}  // namespace rq810

/*
 * Exercises the startup sequence against settings text: the first-start marker FirRun, the keys
 * read with their defaults, band and language clamping, how a bad value stops the run and is
 * logged, the number and hex conversions, and where the settings file lives and when it can be
 * used. Most tests build a test::TestBench from settings text, call runStartup with
 * RecordingHooks, then check the returned outcome, the Workspace fields, the log and the order in
 * which hooks were called.
 */
#include "workspace/startup.h"
#include "workspace/places.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif
#include "base/convert.h"
#include "base/errors.h"
#include "channels/band_table.h"
#include "support/test_support.h"
#include "text/soft_face.h"

namespace rq810 {
namespace {

// Records each hook call by name, in order, so a test can see how far runStartup got before it
// stopped.
struct RecordingHooks : StartupHooks {
    std::vector<std::string> calls;
    void languageRead() override { calls.push_back("language"); }
    void showRadioInformation() override { calls.push_back("radioinfo"); }
};

// One row of the marker table: the settings text to start from, the outcome expected, and the
// FirRun value read back afterwards.
struct FirstStartCase {
    const char* settings;
    StartOutcome outcome;
    const char* firRunAfter;
};

class FirstStart : public ::testing::TestWithParam<FirstStartCase> {};

TEST_P(FirstStart, FollowsTheMarkerTable) {
    const auto& c = GetParam();
    test::TestBench bench(c.settings);
    RecordingHooks hooks;
    EXPECT_EQ(runStartup(bench.ws, bench.locale, hooks), c.outcome);
    // The "?" default shows whether FirRun is present at all: every row expects a real marker
    // value after the run.
    EXPECT_EQ(bench.ws.setting("FirRun", "?", 3), c.firRunAfter);
    EXPECT_EQ(bench.ws.quitWithoutAsking, c.outcome == StartOutcome::FirstStartQuit);
    // A first-start quit sets quitWithoutAsking and calls no hooks; a real start calls at least
    // one hook.
    EXPECT_EQ(hooks.calls.empty(), c.outcome == StartOutcome::FirstStartQuit);
}

// An empty settings text and FirRun=2 both count as a first start and leave FirRun=1; only
// FirRun=0 starts the tool and stays 0.
INSTANTIATE_TEST_SUITE_P(
    Table, FirstStart,
    ::testing::Values(FirstStartCase{"", StartOutcome::FirstStartQuit, "1"},
                      FirstStartCase{"[Setting]\nFirRun=2\n", StartOutcome::FirstStartQuit, "1"},
                      FirstStartCase{"[Setting]\nFirRun=0\n", StartOutcome::Started, "0"}));

// Without any settings file, the first start creates one holding only the marker section.
TEST(Startup, NoSettingsFileWritesTheMarkerIntoANewFile) {
    test::TempDir dir;
    FixedClock clock;
    Workspace ws(clock, dir / "Uninstall.exe");
    RecordingHooks hooks;
    EXPECT_EQ(runStartup(ws, test::FixedLocale(), hooks), StartOutcome::FirstStartQuit);
    EXPECT_EQ(test::readFile(dir / "Uninstall.exe"), "[Setting]\nFirRun=1\n");
}

// DatNum=8191 is the expected count, so nothing is logged; ReadStartAddr is read as hex, so 0010
// becomes 0x10, and the absent end addresses default to 0x1FFF.
TEST(Startup, ReadsTheSettingKeysWithTheirDefaults) {
    test::TestBench bench("[Setting]\nFirRun=0\nDatNum=8191\nCOM=3\nModel=2\nReadStartAddr=0010\n");
    RecordingHooks hooks;
    ASSERT_EQ(runStartup(bench.ws, bench.locale, hooks), StartOutcome::Started);
    EXPECT_EQ(bench.ws.LanguageCode, 2);  // Language missing
    EXPECT_EQ(bench.ws.ComPortNo, 3);
    EXPECT_EQ(bench.ws.BandIndex, 2);
    // Times New Roman is the face font chosen when the language is not the Chinese one.
    EXPECT_EQ(bench.ws.FaceFontName, "Times New Roman");
    EXPECT_EQ(bench.ws.bounds.readStart, 0x0010);
    EXPECT_EQ(bench.ws.bounds.readEnd, 0x1FFF);
    EXPECT_EQ(bench.ws.bounds.writeEnd, 0x1FFF);
    EXPECT_TRUE(bench.ws.log.lines().empty());
    // The language hook runs before the radio information hook.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"language", "radioinfo"}));
    EXPECT_EQ(bench.ws.TempData.at(0x1CAC), 30);  // the new image was made
}

// A Model below 0 clamps to band 0 and one above 2 clamps to band 2; each band writes its own byte
// at 0x1F05 and takes RxFreMin from findBand.
TEST(Startup, AModelOutsideTheBandsTakesTheNearestBand) {
    const struct {
        const char* model;
        int band;
        uint8_t bandByte;
    } cases[] = {
        {"-1", 0, 0x5A}, {"-300", 0, 0x5A}, {"1", 1, 0x79}, {"3", 2, 0xA5}, {"99", 2, 0xA5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        test::TestBench bench(std::string("[Setting]\nFirRun=0\nDatNum=8191\nModel=") + c.model +
                              "\n");
        RecordingHooks hooks;
        ASSERT_EQ(runStartup(bench.ws, bench.locale, hooks), StartOutcome::Started);
        EXPECT_EQ(bench.ws.BandIndex, c.band);
        EXPECT_EQ(bench.ws.TempData.at(0x1F05), c.bandByte);
        EXPECT_EQ(bench.ws.chMem.RxFreMin, findBand(c.band)->rxFreMin);
        // The streamed front() is evaluated only when the check fails, and then lines() is not
        // empty.
        EXPECT_TRUE(bench.ws.log.lines().empty()) << bench.ws.log.lines().front();
        // The next start reads the settings file again: nothing was written back.
        EXPECT_EQ(bench.ws.setting("Model", "", 9), c.model);
    }
}

// Language=7 is out of range and falls back to 3, which has the English DTMF caption; Language=1
// picks the Chinese face font and caption. The hooks object is shared between both runs and its
// calls are not checked.
TEST(Startup, LanguageOutOfRangeBecomesEnglishAndChineseTakesChsFont) {
    test::TestBench english("[Setting]\nFirRun=0\nDatNum=8191\nLanguage=7\n");
    RecordingHooks hooks;
    runStartup(english.ws, english.locale, hooks);
    EXPECT_EQ(english.ws.LanguageCode, 3);
    EXPECT_EQ(english.ws.dtmf.DtmfFaceText.caption, "DTMF");

    test::TestBench chinese("[Setting]\nFirRun=0\nDatNum=8191\nLanguage=1\n");
    runStartup(chinese.ws, chinese.locale, hooks);
    EXPECT_EQ(chinese.ws.FaceFontName, "宋体");
    EXPECT_EQ(chinese.ws.dtmf.DtmfFaceText.caption, "DTMF(双音多频)");
}

// ReadEndAddr=XYZ fails the hex conversion. The run ends Failed with two log lines, and the second
// carries the Form_Load label and error 13.
TEST(Startup, BadHexStopsTheSequenceWithTheLoadLabel) {
    test::TestBench bench("[Setting]\nFirRun=0\nDatNum=8191\nModel=1\nReadEndAddr=XYZ\n");
    RecordingHooks hooks;
    EXPECT_EQ(runStartup(bench.ws, bench.locale, hooks), StartOutcome::Failed);
    ASSERT_EQ(bench.ws.log.lines().size(), 2u);
    EXPECT_NE(bench.ws.log.lines()[1].find("mdifrmMain->Form_Load     出错号:  13"),
              std::string::npos);
    // Model=1 would give band 1, so band 0 shows the model step never ran; the language hook had
    // already run.
    EXPECT_EQ(bench.ws.BandIndex, 0);  // steps after the failure did not run
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"language"});
}

// With no DatNum the value 0 is logged as unexpected, yet the image is still built at the full
// 8192 bytes.
TEST(Startup, DatNumOtherThan8191IsReportedAndTheImageStaysFull) {
    test::TestBench bench("[Setting]\nFirRun=0\n");
    RecordingHooks hooks;
    EXPECT_EQ(runStartup(bench.ws, bench.locale, hooks), StartOutcome::Started);
    ASSERT_EQ(bench.ws.log.lines().size(), 2u);
    EXPECT_NE(bench.ws.log.lines()[1].find("DatNum=0"), std::string::npos);
    EXPECT_EQ(bench.ws.TempData.size(), 8192u);
    EXPECT_EQ(bench.ws.TempData.at(0x1CF5), 1);
}

TEST(Convert, NumbersAndHexFollowTheClassicRules) {
    EXPECT_EQ(toInt16(" 12 "), 12);
    EXPECT_EQ(toInt16("2.5"), 2);
    EXPECT_EQ(toInt16("3.5"), 4);
    EXPECT_THROW(toInt16("abc"), RtError);
    EXPECT_THROW(toInt16(""), RtError);
    EXPECT_THROW(toInt16("40000"), RtError);
    EXPECT_DOUBLE_EQ(toDouble(" 288.5 "), 288.5);
    EXPECT_DOUBLE_EQ(toDouble("+.5"), 0.5);
    EXPECT_DOUBLE_EQ(toDouble("-2e1"), -20.0);
    EXPECT_THROW(toDouble("1,5"), RtError);
    EXPECT_EQ(hexToWord("1fff"), 0x1FFF);
    EXPECT_EQ(hexToWord("0000"), 0);
    EXPECT_THROW(hexToWord("12G"), RtError);
    EXPECT_THROW(hexToWord("10000"), RtError);
}

// With the program folder not writable, the settings file moves under config/rq810 and is seeded
// from the program folder's copy only when it is missing; a second call leaves the edited copy
// alone.
TEST(SettingsLocation, ReadOnlyProgramFolderUsesTheSeededUserFile) {
    test::TempDir dir;
    const auto program = dir / "bin";
    std::filesystem::create_directories(program);
    test::writeFile(program / "Uninstall.exe", "[Setting]\nFirRun=1\n");
    const auto chosen = chooseSettingsFile(program, false, dir / "config");
    EXPECT_EQ(chosen, dir / "config" / "rq810" / "Uninstall.exe");
    EXPECT_EQ(test::readFile(chosen), "[Setting]\nFirRun=1\n");
    test::writeFile(chosen, "[Setting]\nFirRun=0\n");
    chooseSettingsFile(program, false, dir / "config");
    EXPECT_EQ(test::readFile(chosen), "[Setting]\nFirRun=0\n");  // never overwritten
}

// A writable program folder keeps the settings file beside the program, and settlePlaces chooses
// the same file for it.
TEST(SettingsLocation, WritableProgramFolderIsUsed) {
    test::TempDir dir;
    EXPECT_EQ(chooseSettingsFile(dir.path(), true, dir / "config"), dir / "Uninstall.exe");
    EXPECT_EQ(settlePlaces(dir.path()).settingsFile, dir / "Uninstall.exe");
}

// For each bad value the logged error names the section, key and value, carries TypeMismatch, and
// appears in the last log line. Plain StartupHooks is enough here because the calls are not
// checked.
TEST(Startup, ASettingsErrorNamesTheKeyAndTheValue) {
    for (const auto& [settings, source] : std::vector<std::pair<std::string, std::string>>{
             {"[Setting]\nFirRun=0\nDatNum=8191\nReadEndAddr=ZZZZ\n", "[Setting] ReadEndAddr=ZZZZ"},
             {"[Setting]\nFirRun=0\nDatNum=8191\nCOM=abc\n", "[Setting] COM=abc"},
             {"[Setting]\nFirRun=0\nDatNum=8191\nModel=x1\n", "[Setting] Model=x1"}}) {
        test::TestBench bench(settings);
        StartupHooks hooks;
        EXPECT_EQ(runStartup(bench.ws, bench.locale, hooks), StartOutcome::Failed);
        EXPECT_EQ(bench.ws.log.lastError().source, source);
        EXPECT_EQ(bench.ws.log.lastError().number, err::TypeMismatch);
        EXPECT_NE(bench.ws.log.lines().back().find(source), std::string::npos);
    }
}

// checkSettingsFile reports no problem for a missing file in a writable folder or for a readable
// file. A write-only file (0200) gives Unreadable, with text that includes the system's reason; a
// folder at 0555 gives NotWritable, with its Chinese text.
TEST(SettingsCheck, AnUnreadableFileOrNoWritableFolderIsToldNotUsed) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX access bits: Windows has no unreadable mode bits to set";
#else
    test::TempDir dir;
    // Opens the temporary folder fully, so the missing file counts as creatable.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const auto file = dir / "Uninstall.exe";
    EXPECT_FALSE(checkSettingsFile(file));  // missing, in a writable folder: a first start
    test::writeFile(file, "[Setting]\nFirRun=0\n");
    EXPECT_FALSE(checkSettingsFile(file));

    ::chmod(file.c_str(), 0200);
    EXPECT_TRUE(test::asUnprivileged([&] {
        const SettingsCheck check = checkSettingsFile(file);
        const std::string text = settingsProblemText(check, file, lang::English);
        return check.problem == SettingsCheck::Problem::Unreadable &&
               text.find("cannot be read") != std::string::npos &&
               text.find("Permission denied") != std::string::npos;
    }));
    ::chmod(file.c_str(), 0644);
    const auto locked = dir / "locked";
    std::filesystem::create_directories(locked);
    ::chmod(locked.c_str(), 0555);
    EXPECT_TRUE(test::asUnprivileged([&] {
        const SettingsCheck check = checkSettingsFile(locked / "Uninstall.exe");
        return check.problem == SettingsCheck::Problem::NotWritable &&
               settingsProblemText(check, locked / "Uninstall.exe", lang::SimplifiedChinese)
                       .find("没有可以写入设置文件的文件夹") != std::string::npos;
    }));
#endif
}

}  // namespace
}  // namespace rq810

/*
 * Checks how option slots get their defaults and current values from the settings file's Option
 * section, how NormaliseOptSel fits them to what the option window can show, and how the image
 * passes use them. OptNowDefSol takes a mode: 0 loads OptDef and OptSel from the keys of the
 * language's base, and 2 copies OptDef into OptSel and stores the copies. Key 0 gives the slot
 * count N; slot i's default is under base+i and its current value under base+500+i, so language 1
 * reads 1001 and 1501 for slot 1. Each test builds a fresh TestBench, so no state passes from one
 * test to the next.
 */
#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "support/test_support.h"
#include "sysset/sysset.h"
#include "workspace/passes.h"
#include "workspace/startup.h"
#include "workspace/workspace.h"

namespace rq810 {
namespace {

// Every range notice in these tests names the system-settings window and its set-up procedure, so
// only the control label varies.
std::string noticeLine(const std::string& name) {
    return test::rangeNoticeLine("frmSysSet->InitSysSetOp", name);
}

// Section Option with N = 3 and different values under each language base.
const std::string ThreeSlots =
    "[Setting]\nFirRun=0\n[Option]\n0=3\n"
    "1001=2\n1002=3\n1003=1\n1501=0\n1502=1\n1503=2\n"
    "3001=1\n3002=4\n3003=2\n3501=2\n3502=5\n3503=3\n";

// One language's expected slots 1 to 3: defaults read from base+i and current values from
// base+500+i, as ThreeSlots holds them.
struct LanguageCase {
    int language;
    std::array<int16_t, 3> defaults;
    std::array<int16_t, 3> current;
};
// Lets gtest name a failing case by its language alone.
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << "language " << c.language;
}

class OptionKeys : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(OptionKeys, LoadUnderTheBaseOfTheLanguage) {
    const LanguageCase c = GetParam();
    test::TestBench bench(ThreeSlots);
    bench.ws.LanguageCode = c.language;
    // A sentinel past N = 3: the load must leave slot 4 as it is.
    bench.ws.sysset.OptDef[4] = 77;
    OptNowDefSol(bench.ws.sysset, bench.ws.ini, bench.ws.LanguageCode, bench.ws.log, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bench.ws.sysset.OptDef[i + 1], c.defaults[i]) << "slot " << i + 1;
        EXPECT_EQ(bench.ws.sysset.OptSel[i + 1], c.current[i]) << "slot " << i + 1;
    }
    EXPECT_EQ(bench.ws.sysset.OptDef[4], 77);  // beyond N
}

// Language 1 reads the 1000 keys and 3 the 3000 keys; language 9 gets the 3000 values as well.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionKeys,
    ::testing::Values(LanguageCase{1, {2, 3, 1}, {0, 1, 2}}, LanguageCase{3, {1, 4, 2}, {2, 5, 3}},
                      LanguageCase{9, {1, 4, 2}, {2, 5, 3}},
                      // nothing is stored under 2000: every key reads its default "0"
                      LanguageCase{2, {0, 0, 0}, {0, 0, 0}}));

TEST(OptionDefaults, ResetCopiesDefaultsAndStoresThemUnderTheLanguage) {
    test::TestBench bench(ThreeSlots);
    bench.ws.LanguageCode = 1;
    // Load first so that OptDef holds 2, 3, 1 from keys 1001 to 1003.
    OptNowDefSol(bench.ws.sysset, bench.ws.ini, bench.ws.LanguageCode, bench.ws.log, 0);
    // Slot 4 lies past N = 3, so the reset must not overwrite it.
    bench.ws.sysset.OptSel[4] = 9;
    // Mode 2: OptSel[1..3] take OptDef's 2, 3, 1, and keys 1501 to 1503 are written with them.
    OptNowDefSol(bench.ws.sysset, bench.ws.ini, bench.ws.LanguageCode, bench.ws.log, 2);
    EXPECT_EQ(bench.ws.sysset.OptSel[1], 2);
    EXPECT_EQ(bench.ws.sysset.OptSel[2], 3);
    EXPECT_EQ(bench.ws.sysset.OptSel[3], 1);
    EXPECT_EQ(bench.ws.sysset.OptSel[4], 9);
    EXPECT_EQ(bench.ws.ini.read("Option", "1501", "?", 20), "2");
    EXPECT_EQ(bench.ws.ini.read("Option", "1503", "?", 20), "1");
    EXPECT_EQ(bench.ws.ini.read("Option", "3501", "?", 20), "2");  // other language untouched
    // Only N keys are written, so no 1504 is created.
    EXPECT_EQ(bench.ws.ini.read("Option", "1504", "?", 20), "?");
}

// With N = 0 neither mode touches a slot or the file.
TEST(OptionDefaults, NZeroLoadsAndResetsNothing) {
    const std::string text = "[Setting]\nFirRun=0\n[Option]\n0=0\n3001=2\n3501=1\n";
    test::TestBench bench(text);
    bench.ws.LanguageCode = 3;
    // Sentinels that both calls must leave alone.
    bench.ws.sysset.OptDef[1] = 7;
    bench.ws.sysset.OptSel[1] = 8;
    OptNowDefSol(bench.ws.sysset, bench.ws.ini, bench.ws.LanguageCode, bench.ws.log, 0);
    OptNowDefSol(bench.ws.sysset, bench.ws.ini, bench.ws.LanguageCode, bench.ws.log, 2);
    EXPECT_EQ(bench.ws.sysset.OptDef[1], 7);
    EXPECT_EQ(bench.ws.sysset.OptSel[1], 8);
    // The settings file is the bench folder's Uninstall.exe; its text must stay byte for byte what
    // was given.
    EXPECT_EQ(test::readFile(bench.dir / "Uninstall.exe"), text);
}

// The load reads slots in order and stops at the first value that is not a number.
TEST(OptionDefaults, ABadValueStopsTheLoadWithItsLabel) {
    test::TestBench bench("[Option]\n0=3\n3001=1\n3002=x\n3003=2\n");
    bench.ws.LanguageCode = 3;
    OptNowDefSol(bench.ws.sysset, bench.ws.ini, bench.ws.LanguageCode, bench.ws.log, 0);
    // Slot 1 was read before 3002=x; slot 3 keeps the bench's 0 because the load never reached it.
    EXPECT_EQ(bench.ws.sysset.OptDef[1], 1);
    EXPECT_EQ(bench.ws.sysset.OptDef[3], 0);
    const auto lines = test::noticeBodies(bench.ws.log);
    ASSERT_EQ(lines.size(), 1u);
    // The single notice names the procedure and error number 13.
    EXPECT_NE(lines[0].find("modSysSet->OptNowDefSol     出错号:  13"), std::string::npos);
}

// N = 73 asks for one slot more than the table holds.
TEST(OptionDefaults, MoreSlotsThanTheTableIsAnIndexError) {
    test::TestBench bench("[Option]\n0=73\n3072=5\n");
    bench.ws.LanguageCode = 3;
    OptNowDefSol(bench.ws.sysset, bench.ws.ini, bench.ws.LanguageCode, bench.ws.log, 0);
    // Slot 72 still loads; the load stops only at slot 73, with error number 9.
    EXPECT_EQ(bench.ws.sysset.OptDef[72], 5);
    const auto lines = test::noticeBodies(bench.ws.log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("出错号:  9"), std::string::npos);
}

// The shipped template must list 72 slots and hold each built-in value under both keys of every
// language base.
TEST(OptionDefaults, TemplateHoldsTheBuiltInValuesUnderEveryLanguage) {
    // The source tree is named by the build, not by __FILE__, which a compiler cache may make
    // relative.
    const auto templateFile =
        std::filesystem::path(RQ810_SOURCE_DIR) / "resources" / "Uninstall.exe";
    IniFile ini(templateFile);
    ASSERT_EQ(ini.read("Option", "0", "", 20), "72");
    const OptSlots& builtIn = builtInOptDefaults();
    // Keys base+i hold defaults and base+500+i current values.
    for (int base : {1000, 2000, 3000}) {
        for (int i = 1; i <= OptSlotCount; ++i) {
            EXPECT_EQ(ini.read("Option", std::to_string(base + i), "", 20),
                      std::to_string(builtIn[i]))
                << "key " << base + i;
            EXPECT_EQ(ini.read("Option", std::to_string(base + 500 + i), "", 20),
                      std::to_string(builtIn[i]))
                << "key " << base + 500 + i;
        }
    }
}

// The built-in values must pass normalising unchanged and survive an encode into the image and a
// decode back, with no notice.
TEST(OptionDefaults, BuiltInValuesAreValidForTheirOptions) {
    test::TestBench bench("");
    bench.ws.sysset.OptDef = builtInOptDefaults();
    bench.ws.sysset.OptSel = builtInOptDefaults();
    NormaliseOptSel(bench.ws.sysset, bench.ws.log);
    EXPECT_EQ(bench.ws.sysset.OptSel, builtInOptDefaults());
    // Encoding into TempData and then decoding from it is a round trip.
    OptSelToSave(bench.ws.sysset, bench.ws.TempData, bench.ws.log);
    SaveToOptSel(bench.ws.sysset, bench.ws.TempData, bench.ws.log);
    EXPECT_EQ(bench.ws.sysset.OptSel, builtInOptDefaults());
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

// Without an Option section OptDef holds the built-in values after the load, and the reset copies
// them into OptSel.
TEST(OptionDefaults, WithoutAnOptionSectionTheBuiltInValuesApplyAndNothingIsWritten) {
    test::TestBench bench("[Setting]\nFirRun=0\n");
    OptNowDefSol(bench.ws.sysset, bench.ws.ini, bench.ws.LanguageCode, bench.ws.log, 0);
    EXPECT_EQ(bench.ws.sysset.OptDef, builtInOptDefaults());
    bench.ws.sysset.OptSel[1] = 2;
    OptNowDefSol(bench.ws.sysset, bench.ws.ini, bench.ws.LanguageCode, bench.ws.log, 2);
    // Slot 1's changed 2 is replaced by its built-in default.
    EXPECT_EQ(bench.ws.sysset.OptSel, builtInOptDefaults());
    // Neither call adds an Option section to the file.
    EXPECT_EQ(test::readFile(bench.dir / "Uninstall.exe"), "[Setting]\nFirRun=0\n");
}

TEST(ShowingOptions, AnOutOfRangeListSlotTakesItsDefaultWithOneNotice) {
    test::TestBench bench;
    bench.ws.sysset.OptSel = builtInOptDefaults();
    bench.ws.sysset.OptDef = builtInOptDefaults();
    // 5 lies outside slot 1's list, so it falls back to the default 1, and a single notice names
    // its control.
    bench.ws.sysset.OptSel[1] = 5;
    bench.ws.sysset.OptDef[1] = 1;
    NormaliseOptSel(bench.ws.sysset, bench.ws.log);
    EXPECT_EQ(bench.ws.sysset.OptSel[1], 1);
    EXPECT_EQ(test::noticeBodies(bench.ws.log),
              std::vector<std::string>{noticeLine("超时定时器(TOT)[分钟]")});
}

// The PF keys come before the backlight tab by tab, after it in the window; the call key comes
// last on its tab but before the S-meter and respond lists in the window.
TEST(ShowingOptions, NoticesComeInTheWindowsOrder) {
    test::TestBench bench;
    bench.ws.sysset.OptSel = builtInOptDefaults();
    bench.ws.sysset.OptDef = builtInOptDefaults();
    // The slots are set in no particular order; the expected notices list the backlight (15), keys
    // (40), call key (66) and respond (69) controls.
    bench.ws.sysset.OptSel[40] = 18;
    bench.ws.sysset.OptSel[15] = 3;
    bench.ws.sysset.OptSel[69] = 2;
    bench.ws.sysset.OptSel[66] = 2;
    NormaliseOptSel(bench.ws.sysset, bench.ws.log);
    EXPECT_EQ(test::noticeBodies(bench.ws.log),
              (std::vector<std::string>{noticeLine("显示屏背光灯类型"), noticeLine("键设定"),
                                        noticeLine("呼叫键功能"), noticeLine("回应方式")}));
}

// One slot's value and default before normalising, the value expected after, and the label of the
// one notice expected.
struct ListCase {
    int slot;
    int16_t value;
    int16_t def;
    int16_t expected;
    const char* notice;  // empty: no notice
};
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << "slot " << c.slot << " = " << c.value;
}

class ShownList : public ::testing::TestWithParam<ListCase> {};

TEST_P(ShownList, WritesBackWhatTheWindowShows) {
    const ListCase c = GetParam();
    test::TestBench bench;
    bench.ws.sysset.OptSel = builtInOptDefaults();
    bench.ws.sysset.OptDef = builtInOptDefaults();
    bench.ws.sysset.OptSel[c.slot] = c.value;
    bench.ws.sysset.OptDef[c.slot] = c.def;
    NormaliseOptSel(bench.ws.sysset, bench.ws.log);
    EXPECT_EQ(bench.ws.sysset.OptSel[c.slot], c.expected);
    // An empty label means that no notice at all is expected.
    const std::vector<std::string> expected =
        *c.notice ? std::vector<std::string>{noticeLine(c.notice)} : std::vector<std::string>{};
    EXPECT_EQ(test::noticeBodies(bench.ws.log), expected);
}

// Values just past a list's end, as slot 4 at 3 or slot 43 at 18, take the default; slot 4 at 2
// and slot 43 at 17 lie within and are kept.
INSTANTIATE_TEST_SUITE_P(
    Table, ShownList,
    ::testing::Values(
        ListCase{4, 3, 0, 0, "扫描恢复方法"}, ListCase{4, 2, 0, 2, ""},
        ListCase{2, 6, 3, 3, "自动关机[分钟]"}, ListCase{3, 4, 0, 0, "静噪悬迟时间[毫秒]"},
        ListCase{15, 3, 1, 1, "显示屏背光灯类型"},
        ListCase{17, 8, 2, 2, "背光灯守候/接收/发射颜色"}, ListCase{72, 4, 2, 2, "对比度"},
        ListCase{39, 3, 0, 0, "面板按键背光灯类型"}, ListCase{43, 18, 5, 5, "键设定"},
        ListCase{43, 17, 5, 17, ""}, ListCase{66, 2, 0, 0, "呼叫键功能"},
        ListCase{67, 9, 1, 1, "信号强度表静噪"}, ListCase{69, 2, 1, 1, "回应方式"},
        ListCase{1, -1, 2, 2, "超时定时器(TOT)[分钟]"},
        // a default the list cannot show either: its first item
        ListCase{1, 3, 9, 0, "超时定时器(TOT)[分钟]"},
        // check boxes: 1 stays, anything else is cleared
        ListCase{6, 1, 0, 1, ""}, ListCase{7, 2, 1, 0, ""}, ListCase{68, -3, 1, 0, ""},
        // no control: carried as it is
        ListCase{44, 200, 0, 200, ""}, ListCase{64, 5, 0, 5, ""}));

TEST(ShowingOptions, ColourLevelAboveTheShownRangeIsKept) {
    test::TestBench bench;
    bench.ws.sysset.OptSel = builtInOptDefaults();
    bench.ws.sysset.OptSel[20] = 150;
    NormaliseOptSel(bench.ws.sysset, bench.ws.log);
    // Normalising keeps the stored 150 and gives no notice; only the shown value differs.
    EXPECT_EQ(bench.ws.sysset.OptSel[20], 150);
    // Index 0 of the colour levels is slot 20, and the window shows 150 as 0.
    EXPECT_EQ(shownColourLevel(bench.ws.sysset.OptSel, 0), 0);
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

// NewFileSol resets every slot to its built-in default, then sets the VFO range slots 70 and 71
// from the band and writes fixed bytes.
TEST(SysSetPasses, NewImageResetsToDefaultsWithTheBandRangeAndFixedBytes) {
    test::TestBench bench;
    bench.ws.LanguageCode = 3;
    bench.ws.BandIndex = 1;
    OptNowDefSol(bench.ws.sysset, bench.ws.ini, bench.ws.LanguageCode, bench.ws.log, 0);
    // A changed slot that the new image must reset.
    bench.ws.sysset.OptSel[2] = 4;
    NewFileSol(bench.ws);
    OptSlots expected = builtInOptDefaults();
    // Band index 1 gives the range 340 to 399.
    expected[70] = 340;
    expected[71] = 399;
    EXPECT_EQ(bench.ws.sysset.OptSel, expected);
    EXPECT_EQ(bench.ws.TempData.at(0x1F05), 0x79);
    // The VFO digits start at 0x1C10 as "03400399", so 0x1C12 holds '4'.
    EXPECT_EQ(bench.ws.TempData.at(0x1C12), '4');
    EXPECT_EQ(bench.ws.TempData.at(0x1C26), 1);
    EXPECT_EQ(bench.ws.TempData.at(0x1C79), 1);
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

TEST(SysSetPasses, CollectThenDistributeGivesTheSameSlots) {
    test::TestBench bench;
    OptNowDefSol(bench.ws.sysset, bench.ws.ini, bench.ws.LanguageCode, bench.ws.log, 0);
    NewFileSol(bench.ws);
    bench.ws.sysset.OptSel[2] = 5;
    bench.ws.sysset.OptSel[40] = 17;
    bench.ws.sysset.OptSel[49] = 3790;
    bench.ws.sysset.OptSel[60] = 3;
    const OptSlots collected = bench.ws.sysset.OptSel;
    // SetConvIicDat encodes the slots into TempData; the slots are then cleared, so SoftDisplay
    // must rebuild them from the image.
    SetConvIicDat(bench.ws);
    bench.ws.sysset.OptSel = OptSlots{};
    // Decoding leaves slot 60 as it is, so it is put back by hand for the comparison.
    bench.ws.sysset.OptSel[60] = 3;
    SoftDisplay(bench.ws);
    for (int i = 1; i <= OptSlotCount; ++i) {
        // Slots without a byte in the image cannot come back and are left out of the comparison.
        const bool stored = !(i == 5 || (i >= 9 && i <= 14) || i == 19 || (i >= 36 && i <= 38) ||
                              (i >= 52 && i <= 58) || i == 61);
        if (stored) {
            EXPECT_EQ(bench.ws.sysset.OptSel[i], collected[i]) << "slot " << i;
        }
    }
}

TEST(SysSetPasses, DistributeShowsOutOfRangeBytesAsTheirDefaults) {
    test::TestBench bench;
    OptNowDefSol(bench.ws.sysset, bench.ws.ini, bench.ws.LanguageCode, bench.ws.log, 0);
    NewFileSol(bench.ws);
    bench.ws.sysset.OptDef[6] = 3;
    // 7385 is slot 6's byte, whose range is 0 to 1, so 0x80 lies out of range.
    bench.ws.TempData.set(7385, 0x80);
    SoftDisplay(bench.ws);
    // The decoder takes the default 3, the check box shows it as cleared.
    EXPECT_EQ(bench.ws.sysset.OptSel[6], 0);
}

TEST(SysSetPasses, StartupLoadsTheOptionSectionBeforeTheNewImage) {
    test::TestBench bench("[Setting]\nFirRun=0\nLanguage=1\n[Option]\n0=2\n1001=2\n1002=4\n");
    StartupHooks hooks;
    ASSERT_EQ(runStartup(bench.ws, bench.locale, hooks), StartOutcome::Started);
    // Defaults come from keys 1001 and 1002 of Language=1, and the current slots match them.
    EXPECT_EQ(bench.ws.sysset.OptDef[1], 2);
    EXPECT_EQ(bench.ws.sysset.OptSel[1], 2);
    EXPECT_EQ(bench.ws.sysset.OptSel[2], 4);
    // Key 1502 was not in the file, so startup stored the current values under the language's
    // keys.
    EXPECT_EQ(bench.ws.ini.read("Option", "1502", "", 20), "4");
}

}  // namespace
}  // namespace rq810

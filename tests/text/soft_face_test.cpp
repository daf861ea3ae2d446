/*
 * Tests the soft-face catalogue that LoadSoftFaceText fills by language code. In these tests 1
 * gives simplified Chinese, 2 writes nothing and 3 gives English. Spot checks and a table of empty
 * ranges fix the text of every entry below AdditionsFirst. Rows from softFaceRows at or above
 * AdditionsFirst must carry both texts, and SetSoftFace must turn a filled catalogue into the main
 * window's title, status panels, menu items and tool buttons. Loading clears stale entries except
 * 136 to 139, and any unknown code is rewritten to 3.
 */
#include "text/soft_face.h"

#include <gtest/gtest.h>

#include <set>

#include "base/errors.h"
#include "support/test_support.h"
#include "workspace/data_file.h"

namespace rq810 {
namespace {

// An entry index with its expected English text (code 3) and Chinese text (code 1).
struct EntryCase {
    int entry;
    const char* english;
    const char* chinese;
};

class CatalogueEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(CatalogueEntry, HoldsItsTextInBothLanguages) {
    const EntryCase& c = GetParam();
    // Each language gets its own bench, so the second load cannot see text left by the first.
    for (auto [code, expected] : {std::pair{3, c.english}, std::pair{1, c.chinese}}) {
        test::TestBench bench;
        bench.ws.LanguageCode = code;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
        EXPECT_EQ(bench.ws.SoftFaceText[c.entry], expected) << "language " << code;
    }
}

// Each case is named Entry<index>, so a failure names its entry. Entry 68 holds the same English
// sentence under both codes, and entry 301 is empty in both.
INSTANTIATE_TEST_SUITE_P(
    SpotChecks, CatalogueEntry,
    ::testing::Values(EntryCase{0, "New", "新建"},
                      EntryCase{16, "Radio Software", "车载台写频软件"},
                      EntryCase{20, "&File", "文件(&F)"}, EntryCase{24, "S&ave As", "另存为(&A)"},
                      EntryCase{25, "&Exit", "退出(&Q)"}, EntryCase{36, "&About", "关于"},
                      EntryCase{45, "&DTMF", "DTMF(双音多频)(&D)"},
                      EntryCase{57, "Traditional Chinese", "中文繁体(&T)"},
                      EntryCase{68, "Language has changed, you need to restart the software.",
                                "Language has changed, you need to restart the software."},
                      EntryCase{75, "Failed to open port,Please set communication port first!",
                                "通信端口未设置,请先选择 \"设置\" -> \"通信端口\" 选择串口"},
                      EntryCase{79, "Communication failed,please check commuication port!",
                                "通信出错，请检查连线及串口的选择以及机型的选择!"},
                      EntryCase{86, "Save file failed!", "写文件出错!"},
                      EntryCase{89, "Frequency range is not right，continue?",
                                "频段不符,是否继续?"},
                      EntryCase{96, "For ", "用于 "}, EntryCase{162, "MCU Ver：", "MCU版本："},
                      EntryCase{175, "Rx：Communication failed! No receive Data!",
                                "Rx：没有收到数据，请检查串口及连线！"},
                      EntryCase{191, "OFF", "无"}, EntryCase{301, "", ""},
                      EntryCase{352, "min", "分钟"}, EntryCase{406, "Write", "写入"}),
    [](const auto& info) { return "Entry" + std::to_string(info.param.entry); });

// The entries that carry no text in either language.
std::set<int> emptyEntries() {
    // Each pair gives the first and last entries, inclusive, of a run that is empty in both
    // languages.
    const std::pair<int, int> ranges[] = {
        {9, 15},    {17, 19},   {58, 59},   {65, 65},   {67, 67},   {69, 69},   {97, 99},
        {103, 104}, {107, 109}, {111, 111}, {115, 115}, {117, 119}, {125, 129}, {136, 139},
        {149, 149}, {158, 159}, {168, 169}, {173, 174}, {177, 178}, {182, 182}, {188, 190},
        {192, 291}, {293, 293}, {297, 299}, {301, 301}, {303, 304}, {308, 309}, {313, 314},
        {320, 329}, {343, 343}, {353, 404}, {407, 445}};
    std::set<int> entries;
    for (auto [first, last] : ranges) {
        for (int e = first; e <= last; ++e) {
            entries.insert(e);
        }
    }
    return entries;
}

// Below AdditionsFirst, an entry must be empty exactly when it is listed, in both languages.
// Entries 130 to 133 are skipped and may be either.
TEST(SoftFaceText, EveryEntryIsFilledOrEmptyAsListed) {
    const std::set<int> empty = emptyEntries();
    for (int code : {1, 3}) {
        test::TestBench bench;
        bench.ws.LanguageCode = code;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
        for (int e = 0; e < AdditionsFirst; ++e) {
            if (e >= 130 && e <= 133) {
                continue;  // reserved, open
            }
            EXPECT_EQ(bench.ws.SoftFaceText[e].empty(), empty.count(e) == 1)
                << "entry " << e << " language " << code;
        }
    }
}

// Entries must rise strictly and stay below SoftFaceTextCount. Every row from AdditionsFirst on
// needs non-empty English and Chinese text.
TEST(SoftFaceText, AdditionsCarryBothTextsInEntryOrder) {
    int previous = -1;
    for (const SoftFaceRow& row : softFaceRows()) {
        EXPECT_GT(row.entry, previous) << "rows out of order at " << row.entry;
        previous = row.entry;
        if (row.entry >= AdditionsFirst) {
            EXPECT_FALSE(row.english.empty()) << row.entry;
            EXPECT_FALSE(row.chinese.empty()) << row.entry;
        }
    }
    EXPECT_LT(previous, SoftFaceTextCount);
}

// Entries 9 and 445 are on the empty list and are cleared, while 135, 140 and 55 are overwritten
// with their English text. Only 136 and 139 keep the stale value.
TEST(SoftFaceText, FillClearsStaleEntriesButNeverTouches136To139) {
    test::TestBench bench;
    for (int e : {9, 55, 135, 136, 139, 140, 445}) {
        bench.ws.SoftFaceText.set(e, "stale");
    }
    bench.ws.LanguageCode = 3;
    LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
    EXPECT_EQ(bench.ws.SoftFaceText[9], "");
    EXPECT_EQ(bench.ws.SoftFaceText[445], "");
    EXPECT_EQ(bench.ws.SoftFaceText[135], "Please write test frequency to radio first!");
    EXPECT_EQ(bench.ws.SoftFaceText[140], "Occur error!");
    EXPECT_EQ(bench.ws.SoftFaceText[136], "stale");
    EXPECT_EQ(bench.ws.SoftFaceText[139], "stale");
    EXPECT_NE(bench.ws.SoftFaceText[55], "stale");
}

// Code 2 leaves entry 70 as it was set, and entries 0 and 16, which other codes fill, stay empty.
TEST(SoftFaceText, TraditionalChineseWritesNothing) {
    test::TestBench bench;
    bench.ws.SoftFaceText.set(70, "kept");
    bench.ws.LanguageCode = 2;
    LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
    EXPECT_EQ(bench.ws.SoftFaceText[70], "kept");
    EXPECT_EQ(bench.ws.SoftFaceText[0], "");
    EXPECT_EQ(bench.ws.SoftFaceText[16], "");
}

// Codes 0, 4, 7 and -1 are all rewritten to 3 in the workspace, so entry 70 then holds the English
// text.
TEST(SoftFaceText, UnknownLanguageCodeCountsAsEnglish) {
    for (int code : {0, 4, 7, -1}) {
        test::TestBench bench;
        bench.ws.LanguageCode = code;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
        EXPECT_EQ(bench.ws.LanguageCode, 3);
        EXPECT_EQ(bench.ws.SoftFaceText[70], "Notice") << code;
    }
}

// -1 and SoftFaceTextCount, one past the last entry, make both reading and set throw RtError, and
// a read reports IndexOutOfRange.
TEST(SoftFaceText, EntryOutsideTheCatalogueIsAnIndexError) {
    SoftFaceCatalogue catalogue;
    for (int entry : {-1, SoftFaceTextCount}) {
        try {
            (void)catalogue[entry];
            ADD_FAILURE() << entry;
        } catch (const RtError& e) {
            EXPECT_EQ(e.number(), err::IndexOutOfRange);
        }
        EXPECT_THROW(catalogue.set(entry, "x"), RtError);
    }
}

// With code 1 and port 7, the face has the Chinese title and ready notice, "COM7", and a file name
// panel showing Data/Untitled.dat under the bench directory created by GenerateDatFolder. It lists
// 33 menu items and 9 tool buttons as name and text pairs, and the log stays empty.
TEST(SetSoftFace, NamesTheMainWindowTexts) {
    test::TestBench bench;
    bench.ws.LanguageCode = 1;
    bench.ws.ComPortNo = 7;
    LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
    GenerateDatFolder(bench.ws);
    const MainWindowFace face = SetSoftFace(bench.ws.SoftFaceText, bench.ws.ComPortNo,
                                            FileNamePanelText(bench.ws), bench.ws.log);
    EXPECT_EQ(face.title, "车载台写频软件");
    EXPECT_EQ(face.statusNotice, "就绪");
    EXPECT_EQ(face.statusCom, "COM7");
    EXPECT_EQ(face.statusAddress, "文件名:" + (bench.dir / "Data" / "Untitled.dat").string());
    ASSERT_EQ(face.menuItems.size(), 33u);
    ASSERT_EQ(face.toolButtons.size(), 9u);
    const std::pair<std::string, std::string> menus[] = {{"mnuFile", "文件(&F)"},
                                                         {"mnuFileSaveAs", "另存为(&A)"},
                                                         {"mnuLangSel1", "中文繁体(&T)"},
                                                         {"mnuHelp", "关于"},
                                                         {"mnuAboutSoft", "关于(&A)"}};
    for (const auto& m : menus) {
        EXPECT_NE(std::find(face.menuItems.begin(), face.menuItems.end(), m), face.menuItems.end())
            << m.first;
    }
    const std::pair<std::string, std::string> importItem{"mnuImportChannels", "导入信道(&I)..."};
    EXPECT_NE(std::find(face.menuItems.begin(), face.menuItems.end(), importItem),
              face.menuItems.end());
    const std::pair<std::string, std::string> print{"Print", "打印"};
    EXPECT_NE(std::find(face.toolButtons.begin(), face.toolButtons.end(), print),
              face.toolButtons.end());
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

}  // namespace
}  // namespace rq810

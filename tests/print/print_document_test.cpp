/*
 * Tests building the print document from a started workspace. It covers the command-line words for
 * a PrintChoice, how the choice is kept in the settings file, the channel tables in both interface
 * languages, the settings, DTMF, 2-Tone and MSK tables, and the page footer. PrintBench runs
 * start-up with the built-in settings, sets DatFilePath and writes two channels into the working
 * table. Each test then builds a document with BuildPrintDocument and finds its tables by title.
 * Language 3 gives the English texts and 1 the Chinese ones, as the expected captions show.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/builtin_settings.h"
#include "channels/ch_mem.h"
#include "channels/ctdcs.h"
#include "print/print_document.h"
#include "support/test_support.h"
#include "workspace/startup.h"

namespace rq810 {
namespace {

// A workspace after start-up in a language, with a few channels set in the working copy.
struct PrintBench {
    // FirRun and Language are written before runStartup so it starts in the chosen language. The
    // file path set afterwards yields the file text van7.dat and the name van7.
    explicit PrintBench(int language) : bench(std::string(builtinSettingsTemplate())) {
        bench.ws.writeSetting("FirRun", "0");
        bench.ws.writeSetting("Language", std::to_string(language));
        StartupHooks hooks;
        EXPECT_EQ(runStartup(bench.ws, bench.locale, hooks), StartOutcome::Started);
        bench.ws.DatFilePath = "/data/fleet/van7.dat";

        // Frequencies are in units of 10 Hz: 14512500 prints as 145.12500 and the offset 60000 as
        // 0.60000. The expected rows show decode code 0 as the off text, encode code 1 as 67.0,
        // and the 0xFF-padded name as RPT1.
        ChRecord plus;
        plus.bytes.fill(0);
        plus.setRxFrequency(14512500);
        plus.setShiftDir(shift::Plus);
        plus.setOffset(60000);
        plus.setDecodeCode(ctdcsCodeOf(0));
        plus.setEncodeCode(ctdcsCodeOf(1));
        plus.setPower(4);
        plus.setNameBytes({'R', 'P', 'T', '1', 0xFF, 0xFF});
        plus.setNarrow(true);
        plus.setLockout(true);
        table()[7] = plus;
        // Copied from plus, so the frequency, name and tones match and only the fields set below
        // differ. With no shift it prints as a split channel, with Tx 150.01250 and an empty
        // offset.
        ChRecord split = plus;
        split.setShiftDir(shift::None);
        split.setTxFrequency(15001250);
        split.setPower(7);  // outside the power list
        split.setNarrow(false);
        split.setLockout(false);
        split.setScrambler(7);
        split.setCompander(true);
        split.setTwoToneEncode(2);
        split.setTwoToneDecode(12);  // outside its list
        split.setPttIdType(1);
        split.setMskCallList(3);
        // The test expects this record as the first row of the right table, labelled L0.
        table()[recordIndexOf(1, 100)] = split;
    }
    ChTable& table() { return bench.ws.chMem.ChInfo; }
    PrintDocument document(PrintChoice choice) { return BuildPrintDocument(bench.ws, choice); }

    test::TestBench bench;
};

// Returns nullptr when no table has the title; the tests check this with ASSERT_TRUE before use.
const PrintTable* findTable(const PrintDocument& doc, const std::string& title) {
    const auto it = std::find_if(doc.tables.begin(), doc.tables.end(),
                                 [&](const PrintTable& t) { return t.title == title; });
    return it == doc.tables.end() ? nullptr : &*it;
}

// at() throws on a row shorter than c, which fails the test instead of reading past the row.
std::vector<std::string> column(const PrintTable& table, std::size_t c) {
    std::vector<std::string> cells;
    for (const auto& row : table.rows) {
        cells.push_back(row.at(c));
    }
    return cells;
}

// Returns the value of the first row whose item matches. When none does it returns (missing),
// which then shows in the failed comparison.
std::string valueOf(const PrintTable& table, const std::string& item) {
    for (const auto& row : table.rows) {
        if (row.at(0) == item) {
            return row.at(1);
        }
    }
    return "(missing)";
}

TEST(PrintChoiceWords, ReadAndWrittenAsTheCommandLineTakesThem) {
    struct Case {
        const char* words;
        std::optional<std::string> parsed;  // written back, none for a refused list
    };
    // Words are written back in a fixed order (info, left, right, all, settings, dtmf, 2tone, msk)
    // whatever order they came in. The word channels means left and right, and an empty item is
    // skipped. An unknown or upper-case word refuses the whole list.
    const Case cases[] = {
        {"info,left,right", "info,left,right"},
        {"channels", "left,right"},
        {"msk,2tone,,dtmf,settings,all,right", "right,all,settings,dtmf,2tone,msk"},
        {"", ""},
        {"left,chanels", std::nullopt},
        {"LEFT", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const auto choice = parsePrintChoice(c.words);
        ASSERT_EQ(choice.has_value(), c.parsed.has_value());
        if (choice) {
            EXPECT_EQ(printChoiceWords(*choice), *c.parsed);
        }
    }
}

TEST(PrintChoiceWords, TheLastChoiceIsKeptInTheSettingsFile) {
    PrintBench b(3);
    // The default holds info and both channel groups. Clearing info and right and adding all and
    // msk therefore stores left,all,msk under [Print] Content.
    EXPECT_EQ(loadPrintChoice(b.bench.ws), PrintChoice{});  // nothing stored yet
    PrintChoice choice;
    choice.radioInfo = false;
    choice.rightChannels = false;
    choice.allPositions = true;
    choice.msk = true;
    storePrintChoice(b.bench.ws, choice);
    EXPECT_NE(test::readFile(b.bench.ws.ini.path()).find("[Print]\nContent=left,all,msk"),
              std::string::npos);
    EXPECT_EQ(loadPrintChoice(b.bench.ws), choice);
    // A stored list that does not parse loads as the default, not as part of a choice.
    b.bench.ws.ini.write("Print", "Content", "left,bogus");
    EXPECT_EQ(loadPrintChoice(b.bench.ws), PrintChoice{});
}

TEST(PrintDocumentChannels, OpenChannelsWithTheEditorsTextsInEitherLanguage) {
    struct Case {
        int language;
        std::vector<std::string> header;
        std::string plusMode, splitMode, simplexMode, high, flags, splitFlags, offTone;
        std::string fileText, bandText;
        std::pair<std::string, std::string> titles;
    };
    const Case cases[] = {
        {3,
         {"CH", "Rx Frequency[MHz]", "Mode", "Tx Frequency[MHz]", "Offset[MHz]", "QT/DQT Dec",
          "QT/DQT Enc", "Power", "Memory Name", "Option"},
         "Plus Shift",
         "Split Channel",
         "Simplex",
         "High",
         "Lock Out, FM Narrow",
         "Scrambler Freq. User, Compand, 2-Tone Encode 2, 2-Tone Decode ?12, PTT ID Sort MSK, "
         "MSK Call List 3",
         "OFF",
         "File Name:van7.dat",
         "Frequency[MHz] 134.000 - 175.995MHz",
         {"Left Channel", "Right Channel"}},
        {1,
         {"信道号", "接收频率[MHz]", "收发方式", "发射频率[MHz]", "差频频率[MHz]", "QT/DQT解码",
          "QT/DQT编码", "功率", "信道名", "可选项"},
         "差频:正",
         "分开信道",
         "差频:无",
         "高",
         "信道锁定, 窄带",
         "扰频频率 自定义频率, 压扩, 两音(2-Tone)编码 2, 两音(2-Tone)解码 ?12, PTT ID类型 MSK, "
         "MSK呼叫列表 3",
         "无",
         "文件名:van7.dat",
         "频段[MHz] 134.000 - 175.995MHz",
         {"左信道", "右信道"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        PrintBench b(c.language);
        const PrintDocument doc = b.document({});
        EXPECT_EQ(doc.fileText, c.fileText);
        EXPECT_EQ(doc.name, "van7");
        EXPECT_EQ(doc.bandText, c.bandText);
        EXPECT_EQ(doc.dateText, "2024-03-05");
        // Tables are found by title because the titles follow the interface language.
        const PrintTable* left = findTable(doc, c.titles.first);
        const PrintTable* right = findTable(doc, c.titles.second);
        ASSERT_TRUE(left && right);
        EXPECT_EQ(left->header, c.header);
        EXPECT_EQ(left->widths.size(), c.header.size());
        // After a new image only CALL and VFO are open besides the channels set here.
        EXPECT_EQ(column(*left, 0), (std::vector<std::string>{"07", "CALL", "VFO"}));
        EXPECT_EQ(column(*right, 0), (std::vector<std::string>{"L0", "CALL", "VFO"}));
        // Power 4 shows the high text. The Tx column is empty for the shifted channel and holds
        // the frequency for the split one, where power 7 shows as ?7.
        EXPECT_EQ(left->rows[0],
                  (std::vector<std::string>{"07", "145.12500", c.plusMode, "", "0.60000", c.offTone,
                                            "67.0", c.high, "RPT1", c.flags}));
        EXPECT_EQ(right->rows[0],
                  (std::vector<std::string>{"L0", "145.12500", c.splitMode, "150.01250", "",
                                            c.offTone, "67.0", "?7", "RPT1", c.splitFlags}));
        EXPECT_EQ(left->rows[2][2], c.simplexMode);
        EXPECT_EQ(left->rows[2][8], "");  // a VFO has no name
    }
}

TEST(PrintDocumentChannels, AllPositionsListsClosedOnesWithTheirLabelOnly) {
    PrintBench b(3);
    PrintChoice choice;
    choice.radioInfo = false;
    choice.rightChannels = false;
    choice.allPositions = true;
    const PrintDocument doc = b.document(choice);
    ASSERT_EQ(doc.tables.size(), 1u);
    const PrintTable& left = doc.tables[0];
    // With info and right channels off, only the left table is built, and it lists every position.
    // Row 0 is the closed position 00 with its label and nine empty cells, and row 7 is the
    // channel set here.
    ASSERT_EQ(left.rows.size(), 106u);
    EXPECT_EQ(left.rows[0], (std::vector<std::string>{"00", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(left.rows[7][1], "145.12500");
    EXPECT_EQ(left.rows[103][0], "U1");
}

TEST(PrintDocumentSettings, ListsAndBoxesShowTheirItems) {
    PrintBench b(3);
    OptSlots& slots = b.bench.ws.sysset.OptSel;
    slots[1] = 2;   // TOT 10
    slots[4] = 9;   // scan resume beyond its list
    slots[7] = 1;   // key beep
    slots[16] = 4;  // waiting colour "5"
    slots[40] = 17;
    // The words name info last, yet the info table comes first, so table order does not follow the
    // word order.
    const PrintDocument doc = b.document(*parsePrintChoice("settings,dtmf,2tone,msk,info"));
    const PrintTable* settings = findTable(doc, "Radio Settings");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->header, (std::vector<std::string>{"Item", "Value"}));
    EXPECT_EQ(valueOf(*settings, "TOT[min]"), "10");
    // A slot value beyond its list prints as ? followed by the number, as channel fields do.
    EXPECT_EQ(valueOf(*settings, "Scan Resume"), "?9");
    EXPECT_EQ(valueOf(*settings, "Key Beep"), "On");
    EXPECT_EQ(valueOf(*settings, "Light Color of Wait"), "5");
    EXPECT_EQ(valueOf(*settings, "PF1"), "STEP");
    EXPECT_EQ(valueOf(*settings, "Fre1[Hz]"), "3000");

    const PrintTable* info = findTable(doc, "Radio Info");
    ASSERT_TRUE(info);
    EXPECT_EQ(valueOf(*info, "Model Type"), "Radio Software");
    EXPECT_EQ(valueOf(*info, "Frequency[MHz]"), "134.000 - 175.995MHz");
    EXPECT_EQ(doc.tables.front().title, "Radio Info");

    const PrintTable* dtmf = findTable(doc, "DTMF");
    ASSERT_TRUE(dtmf);
    EXPECT_EQ(valueOf(*dtmf, "Auto Reset Timer[s]"), "30");
    EXPECT_EQ(valueOf(*dtmf, "Autodial Memory 9"), "");

    const PrintTable* encode = findTable(doc, "2-Tone - Encode");
    ASSERT_TRUE(encode);
    ASSERT_EQ(encode->rows.size(), 32u);
    EXPECT_EQ(encode->header.front(), "Num");
    EXPECT_EQ(encode->rows[31],
              (std::vector<std::string>{"32", "1500.0", "2000.0", "0.5", "0.5", "0.0", "1.0"}));
    const auto decode =
        std::count_if(doc.tables.begin(), doc.tables.end(),
                      [](const PrintTable& t) { return t.title == "2-Tone - Decode"; });
    // The decode table appears twice under one title, so findTable would only ever reach the
    // first.
    EXPECT_EQ(decode, 2);

    const PrintTable* msk = findTable(doc, "MSK");
    ASSERT_TRUE(msk);
    EXPECT_EQ(valueOf(*msk, "MSK Pre Carrier Time[ms]"), "600");
    EXPECT_EQ(valueOf(*msk, "MSK Reset Time"), "Off");
}

TEST(PrintDocumentFooter, PageNumbersInEitherLanguage) {
    for (auto [language, expected] :
         {std::pair<int, const char*>{3, "Page 2 of 5"}, {1, "第2页，共5页"}}) {
        PrintBench b(language);
        EXPECT_EQ(pageFooterText(b.document({}), 2, 5), expected);
    }
}

}  // namespace
}  // namespace rq810

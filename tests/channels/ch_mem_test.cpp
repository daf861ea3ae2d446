/*
 * These tests cover the channel table and its default record. ChInfoSaveSol copies records between
 * the memory image TempData and chMem.ChInfo. Direction 1 goes from image to table and puts the
 * default record into closed call and VFO records. Direction 0 goes from table to image and sets
 * the two fixed four-byte groups. ReadChInfo reads the grid keys for the language and the
 * [ChDefDat] default record, then applies the band through BandChDefault. It stops at the first
 * bad value and logs "modChMem->ReadChInfo". The pass tests run NewFileSol, SetConvIicDat,
 * SoftDisplay, ShowFreRange and runStartup in the order the workspace uses them.
 */
#include "channels/ch_mem.h"

#include <gtest/gtest.h>

#include <random>

#include "base/builtin_settings.h"
#include "channels/band_table.h"
#include "channels/ch_name.h"
#include "channels/ctdcs.h"
#include "support/test_support.h"
#include "sysset/sysset.h"
#include "workspace/cross_subsystem.h"
#include "workspace/passes.h"
#include "workspace/startup.h"

namespace rq810 {
namespace {

// This is a minimal settings file, which the tests extend with their own sections.
constexpr const char* BaseSettings = "[Setting]\nFirRun=0\nLanguage=3\nDatNum=8191\n";

// The default record of the installed template.
const ChRecord TemplateDefault = [] {
    // The template's default record, listed byte by byte. Bytes 0, 1 and 12 are the ones the band
    // defaults overwrite.
    ChRecord d;
    d.bytes = {0x01, 0x44, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
               0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x40, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    return d;
}();

// Writes one key per record byte, keyed by its decimal index, in the form ReadChInfo parses. For
// example, byte 1 of TemplateDefault gives "1=68".
std::string chDefDatSection(const ChRecord& r) {
    std::string s = "[ChDefDat]\n";
    for (std::size_t k = 0; k < ChRecordSize; ++k) {
        s += std::to_string(k) + "=" + std::to_string(r[k]) + "\n";
    }
    return s;
}

// Matches a substring in any log line, so a label found inside a longer message still counts.
bool logged(const Workspace& ws, std::string_view label) {
    for (const std::string& line : ws.log.lines()) {
        if (line.find(label) != std::string::npos) {
            return true;
        }
    }
    return false;
}

ChRecord recordAt(const MemoryImage& image, int index) {
    ChRecord r;
    image.copyOut(recordAddress(index), r.bytes);
    return r;
}

void putRecord(MemoryImage& image, int index, const ChRecord& r) {
    image.copyIn(recordAddress(index), r.bytes);
}

ChRecord& table(Workspace& ws, int index) {
    return ws.chMem.ChInfo[static_cast<std::size_t>(index)];
}

std::array<uint8_t, 4> fixedGroup(const MemoryImage& image, std::size_t base) {
    return {image.at(base), image.at(base + 1), image.at(base + 2), image.at(base + 3)};
}

// The closed flag is set after the fill, so sample(0xFF, true) is the closed record compared
// against elsewhere.
ChRecord sample(uint8_t fill, bool closed) {
    ChRecord r;
    r.bytes.fill(fill);
    r.setClosed(closed);
    return r;
}

TEST(ImageToTable, ClosedCallAndVfoTakeTheDefaultRecordOpenOnesStayAsLoaded) {
    test::TestBench bench;
    Workspace& ws = bench.ws;
    ws.chMem.DefChInfo = TemplateDefault;
    // The five records mix open and closed, so the test shows that only closed call and VFO
    // records are replaced.
    putRecord(ws.TempData, 7, sample(0x12, false));
    putRecord(ws.TempData, chrec::LeftCall, sample(0x34, true));
    putRecord(ws.TempData, chrec::LeftVfo, sample(0x56, false));
    putRecord(ws.TempData, chrec::RightCall, sample(0x78, false));
    putRecord(ws.TempData, chrec::RightVfo, sample(0x9A, true));
    ChInfoSaveSol(ws.chMem, ws.TempData, ws.log, 1);
    EXPECT_EQ(table(ws, 7), sample(0x12, false));
    // Record 8 was never written but reads back as a closed all-0xFF record.
    EXPECT_EQ(table(ws, 8), sample(0xFF, true));
    EXPECT_EQ(table(ws, chrec::LeftCall), TemplateDefault);
    EXPECT_EQ(table(ws, chrec::LeftVfo), sample(0x56, false));
    EXPECT_EQ(table(ws, chrec::RightCall), sample(0x78, false));
    EXPECT_EQ(table(ws, chrec::RightVfo), TemplateDefault);
    EXPECT_TRUE(ws.log.lines().empty());
}

// Table to image is checked twice, and the second run must change nothing. Each record is filled
// with its own index, so a record written to the wrong place would show.
TEST(TableToImage, CollectingTwiceGivesTheSameImageWithTheFixedGroups) {
    test::TestBench bench;
    Workspace& ws = bench.ws;
    for (int i = 0; i < ChRecordCount; ++i) {
        table(ws, i).bytes.fill(static_cast<uint8_t>(i));
    }
    // The fixed groups start as 0x33 and 0x00, and the collect pass must overwrite both with 105,
    // 0, 1, 1.
    ws.TempData.fill(addr::ChFixedGroupA, 4, 0x33);
    ws.TempData.fill(addr::ChFixedGroupB, 4, 0x00);
    // The byte at ChRegionSize lies just past the record region, and it must survive the pass.
    ws.TempData.set(ChRegionSize, 0x5A);
    ChInfoSaveSol(ws.chMem, ws.TempData, ws.log, 0);
    const MemoryImage once = ws.TempData;
    ChInfoSaveSol(ws.chMem, ws.TempData, ws.log, 0);
    EXPECT_EQ(ws.TempData, once);
    for (int i = 0; i < ChRecordCount; ++i) {
        EXPECT_EQ(recordAt(ws.TempData, i), table(ws, i)) << i;
    }
    EXPECT_EQ(fixedGroup(ws.TempData, 0x1C24), (std::array<uint8_t, 4>{105, 0, 1, 1}));
    EXPECT_EQ(fixedGroup(ws.TempData, 0x1C76), (std::array<uint8_t, 4>{105, 0, 1, 1}));
    EXPECT_EQ(ws.TempData.at(ChRegionSize), 0x5A);
}

TEST(SaveSol, AnyOtherDirectionDoesNothing) {
    test::TestBench bench;
    Workspace& ws = bench.ws;
    table(ws, 3).bytes.fill(0x21);
    // Only 0 and 1 choose a direction. With 2 or -1, neither the image nor the table changes.
    for (int16_t direction : {int16_t{2}, int16_t{-1}}) {
        ChInfoSaveSol(ws.chMem, ws.TempData, ws.log, direction);
        EXPECT_EQ(ws.TempData, MemoryImage{});
        EXPECT_EQ(table(ws, 3), sample(0x21, false));
    }
}

TEST(ImageToTable, RoundTripKeepsEveryByteOutsideCallVfoAndTheFixedGroups) {
    test::TestBench bench;
    Workspace& ws = bench.ws;
    ws.chMem.DefChInfo = TemplateDefault;
    // The seed is fixed, so every run sees the same 50 random images.
    std::mt19937 gen(8192);
    for (int round = 0; round < 50; ++round) {
        for (auto& b : ws.TempData.bytes()) {
            b = static_cast<uint8_t>(gen());
        }
        const MemoryImage before = ws.TempData;
        ChInfoSaveSol(ws.chMem, ws.TempData, ws.log, 1);
        // Image to table and back again must restore every byte except two kinds. Closed call and
        // VFO records come back as the default, and the fixed groups are rewritten.
        ChInfoSaveSol(ws.chMem, ws.TempData, ws.log, 0);
        const auto inCallOrVfo = [](std::size_t a) {
            for (int index : chrec::CallAndVfo) {
                if (a >= recordAddress(index) && a < recordAddress(index) + ChRecordSize) {
                    return true;
                }
            }
            return false;
        };
        const auto inFixedGroup = [](std::size_t a) {
            return (a >= addr::ChFixedGroupA && a < addr::ChFixedGroupA + 4) ||
                   (a >= addr::ChFixedGroupB && a < addr::ChFixedGroupB + 4);
        };
        for (std::size_t a = 0; a < ImageSize; ++a) {
            if (!inCallOrVfo(a) && !inFixedGroup(a)) {
                ASSERT_EQ(ws.TempData.at(a), before.at(a)) << "round " << round << " at " << a;
            }
        }
        for (int index : chrec::CallAndVfo) {
            const ChRecord loaded = recordAt(before, index);
            EXPECT_EQ(recordAt(ws.TempData, index), loaded.closed() ? TemplateDefault : loaded);
        }
    }
    EXPECT_TRUE(ws.log.lines().empty());
}

TEST(ReadChInfo, ReadsTheDefaultRecordIntoCallVfoAndAppliesTheBand) {
    test::TestBench bench(std::string(BaseSettings) + chDefDatSection(TemplateDefault));
    Workspace& ws = bench.ws;
    // BandIndex 1 is set before the read, so the band bytes are applied to the default record.
    ws.BandIndex = 1;
    ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
    ChRecord expected = TemplateDefault;
    // Band 1 puts 0x03, 0x70 and 0x50 into bytes 0, 1 and 12 of the default. The call and VFO
    // records still receive the template record as read, so they are filled before the band is
    // applied.
    expected[0] = 0x03;
    expected[1] = 0x70;
    expected[12] = 0x50;
    EXPECT_EQ(ws.chMem.DefChInfo, expected);
    for (int index : chrec::CallAndVfo) {
        EXPECT_EQ(table(ws, index), TemplateDefault) << index;
    }
    EXPECT_EQ(ws.chMem.RxFreMin, 34000000);
    EXPECT_EQ(ws.chMem.RxFreMax, 39999999);
    EXPECT_TRUE(ws.log.lines().empty());
}

TEST(ReadChInfo, WithoutChDefDatTheDefaultHoldsOnlyTheBandBytes) {
    test::TestBench bench;
    Workspace& ws = bench.ws;
    // Without [ChDefDat], the earlier 0x77 bytes are gone. Every byte is zero except band 0's
    // 0x01, 0x44 and 0x06.
    ws.chMem.DefChInfo.bytes.fill(0x77);
    ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
    ChRecord expected;
    expected[0] = 0x01;
    expected[1] = 0x44;
    expected[12] = 0x06;
    EXPECT_EQ(ws.chMem.DefChInfo, expected);
    // These are the frequency and offset that band 0's bytes give.
    EXPECT_EQ(ws.chMem.DefChInfo.rxFrequency(), 14400000u);
    EXPECT_EQ(ws.chMem.DefChInfo.offset(), 60000u);
    // With no [ChInfo] keys, the grid falls back to 16 rows, columns 0 to 9, header "0" and width
    // 1000.
    EXPECT_EQ(ws.chMem.ChGridLayout.rowCount, 16);
    EXPECT_EQ(ws.chMem.ChGridLayout.lastColumn, 9);
    EXPECT_EQ(ws.chMem.ChGridLayout.headers, std::vector<std::string>(10, "0"));
    EXPECT_EQ(ws.chMem.ChGridLayout.columnWidths, std::vector<int>(10, 1000));
}

TEST(ReadChInfo, StopsAtTheFirstBadValue) {
    struct Case {
        const char* section;
        std::size_t badKey;
    };
    // Each bad value is "abc", 256 or -1, so a non-number, a value above a byte and a negative
    // value are all rejected.
    for (const Case& c :
         {Case{"[ChDefDat]\n0=1\n1=2\n2=3\n3=4\n4=5\n5=abc\n6=7\n", 5},
          Case{"[ChDefDat]\n0=1\n1=2\n2=3\n3=256\n4=5\n", 3}, Case{"[ChDefDat]\n0=1\n1=-1\n", 1}}) {
        test::TestBench bench(std::string(BaseSettings) + c.section);
        Workspace& ws = bench.ws;
        ws.chMem.DefChInfo.bytes.fill(0xEE);
        ws.chMem.RxFreMin = ws.chMem.RxFreMax = 1;
        ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
        for (std::size_t k = 0; k < ChRecordSize; ++k) {
            // Keys before the bad one are copied (key k holds k + 1), and later bytes keep 0xEE.
            // For example, with 3=256, bytes 0 to 2 become 1, 2, 3 and byte 3 onward stays 0xEE.
            EXPECT_EQ(ws.chMem.DefChInfo[k], k < c.badKey ? k + 1 : 0xEE) << k;
        }
        // The call and VFO records are still filled from the partly read default.
        EXPECT_EQ(table(ws, chrec::RightVfo)[0], 1);
        EXPECT_EQ(ws.chMem.RxFreMin, 1) << "band defaults not applied";
        EXPECT_TRUE(logged(ws, "modChMem->ReadChInfo"));
    }
}

// The language chooses a block of keys at language × 1000. x000 is the row count, x003 the headers
// split on '|', and x100 onward the column widths, one per header.
TEST(ReadChInfo, ReadsTheGridKeysOfTheLanguage) {
    const std::string grid =
        "[ChInfo]\n1000=1\n1001=11\n1002=0\n1003=A\n1100=111\n"
        "2000=2\n2001=22\n2002=1\n2003=B|C\n2100=221\n2101=222\n"
        "3000=106\n3001=300\n3002=2\n3003=CH|Rx|Name\n3100=700\n3101=1500\n3102=1100\n3103=9\n";
    struct Case {
        int language;
        int rows;
        std::vector<std::string> headers;
        std::vector<int> widths;
    };
    for (const Case& c : {Case{1, 1, {"A"}, {111}}, Case{2, 2, {"B", "C"}, {221, 222}},
                          Case{3, 106, {"CH", "Rx", "Name"}, {700, 1500, 1100}},
                          Case{7, 106, {"CH", "Rx", "Name"}, {700, 1500, 1100}}}) {
        test::TestBench bench(std::string(BaseSettings) + grid);
        Workspace& ws = bench.ws;
        ws.LanguageCode = c.language;
        ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
        EXPECT_EQ(ws.chMem.ChGridLayout.rowCount, c.rows) << c.language;
        EXPECT_EQ(ws.chMem.ChGridLayout.headers, c.headers) << c.language;
        EXPECT_EQ(ws.chMem.ChGridLayout.columnWidths, c.widths) << c.language;
    }
}

TEST(ReadChInfo, ABadGridValueStopsBeforeTheDefaultRecord) {
    // 3001=x is bad. The row count from 3000 is kept, and the row height stays at 240.
    test::TestBench bench(std::string(BaseSettings) + "[ChInfo]\n3000=106\n3001=x\n" +
                          chDefDatSection(TemplateDefault));
    Workspace& ws = bench.ws;
    ws.LanguageCode = 3;
    ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
    EXPECT_EQ(ws.chMem.ChGridLayout.rowCount, 106);
    EXPECT_EQ(ws.chMem.ChGridLayout.rowHeight, 240);
    // The record is all zeros, so neither the [ChDefDat] bytes nor the band bytes were applied
    // after the bad grid value.
    EXPECT_EQ(ws.chMem.DefChInfo, ChRecord{});
    EXPECT_TRUE(logged(ws, "modChMem->ReadChInfo"));
}

TEST(ReadChInfo, TheInstalledTemplateGivesAFullGridAndTheDefaultChannel) {
    for (int language : {1, 2, 3}) {
        test::TestBench bench{std::string(builtinSettingsTemplate())};
        Workspace& ws = bench.ws;
        ws.LanguageCode = language;
        ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
        const ChGridLayoutData& grid = ws.chMem.ChGridLayout;
        // The installed template gives ChGroupSize rows and three named columns with widths for
        // each of languages 1 to 3.
        EXPECT_EQ(grid.rowCount, ChGroupSize);
        EXPECT_GT(grid.rowHeight, 0);
        EXPECT_EQ(grid.lastColumn, 2);
        ASSERT_EQ(grid.headers.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_FALSE(grid.headers[k].empty());
            EXPECT_GT(grid.columnWidths[k], 0);
        }
        EXPECT_EQ(ws.chMem.DefChInfo, TemplateDefault);
        EXPECT_TRUE(ws.log.lines().empty());
    }
}

TEST(BandDefaults, EachBandSetsItsBytesAndLimitsOtherIndexesNothing) {
    for (int band : {0, 1, 2}) {
        ChMemState s;
        s.DefChInfo = TemplateDefault;
        // Each known band sets bytes 0, 1 and 12 and both receive limits from its findBand entry.
        BandChDefault(s, band);
        const BandInfo& b = *findBand(band);
        EXPECT_EQ(s.DefChInfo[0], b.defByte0);
        EXPECT_EQ(s.DefChInfo[1], b.defByte1);
        EXPECT_EQ(s.DefChInfo[12], b.defByte12);
        EXPECT_EQ(s.RxFreMin, b.rxFreMin);
        EXPECT_EQ(s.RxFreMax, b.rxFreMax);
    }
    // Before any band is applied, RxFreMin defaults to 13400000.
    EXPECT_EQ(ChMemState{}.RxFreMin, 13400000);
    ChMemState s;
    s.DefChInfo = TemplateDefault;
    s.RxFreMin = 5;
    // Bands 3 and -1 are not known, so neither the default record nor the limits change.
    BandChDefault(s, 3);
    BandChDefault(s, -1);
    EXPECT_EQ(s.DefChInfo, TemplateDefault);
    EXPECT_EQ(s.RxFreMin, 5);
    BandChDefault(s, 2);
    // Band 2's bytes give 45000000 and an offset of 500000.
    EXPECT_EQ(s.DefChInfo.rxFrequency(), 45000000u);
    EXPECT_EQ(s.DefChInfo.offset(), 500000u);
}

TEST(Passes, NewImageGivesClosedMemoriesAndDefaultCallVfo) {
    test::TestBench bench(std::string(BaseSettings) + chDefDatSection(TemplateDefault));
    Workspace& ws = bench.ws;
    ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
    ws.BandIndex = 2;
    // BandIndex 2 is set after ReadChInfo, and NewFileSol applies it before filling the table.
    NewFileSol(ws);
    EXPECT_EQ(ws.chMem.RxFreMin, 40000000);
    EXPECT_EQ(ws.chMem.DefChInfo.rxFrequency(), 45000000u);
    for (int i = 0; i < ChRecordCount; ++i) {
        // Positions from chpos::Call onward in each group take the banded default. Every other
        // record is a closed all-0xFF one.
        const bool special = i % ChGroupSize >= chpos::Call;
        EXPECT_EQ(table(ws, i), special ? ws.chMem.DefChInfo : sample(0xFF, true)) << i;
    }
    // Group A reads 0, 0, 1, 1 before the collect pass. SetConvIicDat then writes 105, 0, 1, 1
    // into both groups.
    EXPECT_EQ(fixedGroup(ws.TempData, addr::ChFixedGroupA), (std::array<uint8_t, 4>{0, 0, 1, 1}));
    SetConvIicDat(ws);
    for (int index : chrec::CallAndVfo) {
        EXPECT_EQ(recordAt(ws.TempData, index), ws.chMem.DefChInfo);
    }
    EXPECT_EQ(recordAt(ws.TempData, 0), sample(0xFF, true));
    EXPECT_EQ(fixedGroup(ws.TempData, addr::ChFixedGroupA), (std::array<uint8_t, 4>{105, 0, 1, 1}));
    EXPECT_EQ(fixedGroup(ws.TempData, addr::ChFixedGroupB), (std::array<uint8_t, 4>{105, 0, 1, 1}));
    EXPECT_FALSE(logged(ws, "modChMem"));
}

TEST(Passes, DistributeLoadsTheTableShowsTheVfoThenAdoptsTheBand) {
    test::TestBench bench(std::string(BaseSettings) + chDefDatSection(TemplateDefault));
    Workspace& ws = bench.ws;
    ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);  // band 0
    const ChRecord band0Default = ws.chMem.DefChInfo;
    // A blank image of 0xFF, with band marker 0x79, makes SoftDisplay switch to band 1.
    ws.TempData.fill(0, ImageSize, 0xFF);
    ws.TempData.set(addr::BandMarker, 0x79);
    ChRecord vfo = sample(0x00, false);
    vfo.setRxFrequency(37000000);
    vfo.setNameBytes(ChNameToIic("HOME"));
    vfo.setPower(9);
    putRecord(ws.TempData, chrec::LeftVfo, vfo);
    ChRecord named = vfo;
    putRecord(ws.TempData, 20, named);

    SoftDisplay(ws);

    EXPECT_EQ(ws.BandIndex, 1);
    EXPECT_EQ(ws.chMem.RxFreMin, 34000000);
    EXPECT_EQ(ws.chMem.RxFreMax, 39999999);
    // The default takes the VFO's frequency of 37000000, not band 1's own.
    EXPECT_EQ(ws.chMem.DefChInfo.rxFrequency(), 37000000u);
    // The VFO slots take the band 1 range as 340 and 399.
    EXPECT_EQ(ws.sysset.OptSel[slot::VfoLow], 340);
    EXPECT_EQ(ws.sysset.OptSel[slot::VfoHigh], 399);
    // The entry texts use band 1's limits. "145" gives "399.99999", and an empty offset gives
    // "5.00000".
    EXPECT_EQ(rxEntryText("145", ws.chMem.limits(ws.BandIndex)), "399.99999");
    EXPECT_EQ(offsetEntryText("", ws.chMem.limits(ws.BandIndex).band), "5.00000");
    // The closed CALL records were filled before the band changed.
    EXPECT_EQ(table(ws, chrec::LeftCall), band0Default);
    EXPECT_EQ(table(ws, chrec::RightCall), band0Default);
    // Showing the VFO cleared its name and put its power back into the list.
    ChRecord shownVfo = vfo;
    shownVfo.setNameBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    shownVfo.setPower(0);
    shownVfo.setDecodeCode(ToneOffCode);
    shownVfo.setEncodeCode(ToneOffCode);
    EXPECT_EQ(table(ws, chrec::LeftVfo), shownVfo);
    // Record 20 holds the same bytes as the VFO, yet it keeps its name and power.
    EXPECT_EQ(table(ws, 20), named);
    // Other editors may note values of their own; nothing of the channels fails.
    EXPECT_FALSE(logged(ws, "modChMem"));
}

TEST(FreRangeStep, AnImageWithoutBandByteOrVfoRangeKeepsBandAndSlots) {
    test::TestBench bench;
    Workspace& ws = bench.ws;
    ws.BandIndex = 2;
    ws.sysset.OptSel[slot::VfoLow] = 410;
    ws.sysset.OptSel[slot::VfoHigh] = 420;
    // With no band byte and no VFO range text in the image, the band and both slots stay, while
    // band 2's limits are still applied.
    ShowFreRange(ws);
    EXPECT_EQ(ws.BandIndex, 2);
    EXPECT_EQ(ws.chMem.RxFreMin, 40000000);  // the band defaults still run
    EXPECT_EQ(ws.sysset.OptSel[slot::VfoLow], 410);
    EXPECT_EQ(ws.sysset.OptSel[slot::VfoHigh], 420);

    // A usable VFO range in the image is taken even without a band byte.
    const char* digits = "01500170";
    for (std::size_t i = 0; i < 8; ++i) {
        ws.TempData.set(addr::VfoRangeText + i, static_cast<uint8_t>(digits[i]));
    }
    ShowFreRange(ws);
    EXPECT_EQ(ws.BandIndex, 2);
    EXPECT_EQ(ws.sysset.OptSel[slot::VfoLow], 150);
    EXPECT_EQ(ws.sysset.OptSel[slot::VfoHigh], 170);
}

TEST(Startup, ReadsTheChannelSettingsAfterTheBandAndGoesOnAfterABadValue) {
    // With Model=1, startup reads the channel settings under band 1, as byte 1 = 0x70 shows. Byte
    // 22 keeps the template's 0x40.
    test::TestBench good(std::string(BaseSettings) + "Model=1\n" +
                         chDefDatSection(TemplateDefault));
    StartupHooks hooks;
    ASSERT_EQ(runStartup(good.ws, good.locale, hooks), StartOutcome::Started);
    EXPECT_EQ(good.ws.chMem.DefChInfo[1], 0x70);
    EXPECT_EQ(good.ws.chMem.DefChInfo[22], 0x40);
    // The new image's VFO takes the banded default record.
    EXPECT_EQ(table(good.ws, chrec::RightVfo), good.ws.chMem.DefChInfo);

    // A bad value at key 0 is logged, but startup still finishes as Started.
    test::TestBench bad(std::string(BaseSettings) + "[ChDefDat]\n0=x\n");
    ASSERT_EQ(runStartup(bad.ws, bad.locale, hooks), StartOutcome::Started);
    EXPECT_TRUE(logged(bad.ws, "modChMem->ReadChInfo"));
    EXPECT_EQ(bad.ws.TempData.at(0x1CAC), 30);  // the new image was still made
}

}  // namespace
}  // namespace rq810

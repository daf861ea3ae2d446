// Channel lists as radio shops pass them around: whole lists over several bands and more than
// one group's positions, rows the radio cannot hold, other radios' names for power levels, names
// a spreadsheet turned into numbers, the preview of what an import changes, and what the
// community export cannot carry.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "channels/ch_name.h"
#include "channels/channel_csv.h"
#include "channels/channel_test_data.h"
#include "channels/ctdcs.h"
#include "text/soft_face.h"

namespace rq810 {
namespace {

using test::BandMax;
using test::BandMin;
using test::english;
using test::openRecord;
using test::rendered;

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(RQ810_SOURCE_DIR) + "/tests/channels/fixtures/" + name,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

const std::string Header =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n";
const std::string OldHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL\n";

// A 21-column row, at Location 1 unless given, with the given fields; the rest as the layout's
// placeholders.
struct Row {
    std::string loc = "1";
    std::string name = "A";
    std::string rx = "146.520000";
    std::string duplex;
    std::string offset = "0.000000";
    std::string tone;
    std::string dtcs = "023";
    std::string mode = "FM";
    std::string power;
    std::string text() const {
        return loc + "," + name + "," + rx + "," + duplex + "," + offset + "," + tone +
               ",88.5,88.5," + dtcs + ",NN,023,Tone->Tone," + mode + ",5.00,," + power + ",,,,,\n";
    }
};

// An image with every memory channel closed but 00, which holds "OLD".
struct Lists {
    ChTable table{};
    ChRecord def = openRecord(14400000, 0, "");

    Lists() {
        for (ChRecord& r : table) {
            r.bytes.fill(0xFF);
        }
        table[0] = openRecord(14500000, 0, "OLD");
        def.setPower(3);
    }

    ChImportResult import(const std::string& text, ChImportOptions options = {}) const {
        const ChImportInput in{table, table, def, BandMin, BandMax, 0};
        return importChannels(text, in, options);
    }
};

std::vector<int> openPositions(const ChTable& table, int group = 0) {
    std::vector<int> open;
    for (int pos = 0; pos < ChMemoryCount; ++pos) {
        if (!table[static_cast<std::size_t>(recordIndexOf(group, pos))].closed()) {
            open.push_back(pos);
        }
    }
    return open;
}

std::vector<int> range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) {
        v.push_back(i);
    }
    return v;
}

std::string nameAt(const ChImportResult& r, int pos) {
    return IicToChName(r.table[static_cast<std::size_t>(pos)].nameBytes());
}

TEST(ChannelLists, RowsPastTheGroupAreSkippedWithOneWord) {
    const Lists lists;
    std::string past;
    for (int loc = 100; loc < 150; ++loc) {
        past += (loc > 100 ? ", " : "") + std::to_string(loc);
    }
    // Locations 0-149: the file counts from 0, so 0-99 fill the group and 100-149 are left out.
    const ChImportResult whole = lists.import(fixture("list150.csv"));
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(openPositions(whole.table), range(0, 99));
    EXPECT_EQ(nameAt(whole, 99), "CH99");
    ASSERT_EQ(whole.issues.size(), 1u);
    EXPECT_EQ(whole.issues[0].line, 102);
    EXPECT_EQ(whole.issues[0].value, "50");
    EXPECT_EQ(whole.issues[0].detail, past);
    // The message quotes the Locations cut to the usual length.
    const std::string message = rendered(whole)[0];
    EXPECT_EQ(message.substr(0, 92),
              "line 102: Location: rows past the 100 positions of the group skipped: 50 (Locations "
              "100, 101");
    EXPECT_EQ(message.substr(message.size() - 14), "138, 139, ...)");
    // A base moves the window: 50-149 land at 00-99, and 0-49 are the rows left out.
    const ChImportResult later = lists.import(fixture("list150.csv"), {.locationBase = 50});
    ASSERT_TRUE(later.ok());
    EXPECT_EQ(nameAt(later, 0), "CH50");
    ASSERT_EQ(later.issues.size(), 1u);
    EXPECT_EQ(later.issues[0].value, "50");
    EXPECT_EQ(later.issues[0].line, 2);
    // Under --strict the skipped rows refuse the file.
    EXPECT_FALSE(lists.import(fixture("list150.csv"), {.strict = true}).ok());
    // A Location that is no number is still a fault of the row.
    EXPECT_FALSE(lists.import(Header + "x" + Row{}.text().substr(1)).ok());
}

TEST(ChannelLists, TheBandIsCheckedBeforeThePositionAndPackingCloses) {
    const Lists lists;
    // 48 rows over 8 bands; the 2 m, marine, weather and MURS rows (24) fit this band.
    const std::string bands = fixture("bands.csv");
    const ChImportResult kept = lists.import(bands);
    ASSERT_TRUE(kept.ok()) << rendered(kept)[0];
    std::vector<int> inBand{0};  // 00 holds a channel already
    for (int k = 0; k < 6; ++k) {
        for (int b : {1, 4, 5, 7}) {
            inBand.push_back(k * 8 + b);
        }
    }
    std::sort(inBand.begin(), inBand.end());
    EXPECT_EQ(openPositions(kept.table), inBand);

    // Packed: in file order from 00, with no gaps, and the occupied 00 replaced.
    const ChImportResult packed = lists.import(bands, {.pack = true});
    ASSERT_TRUE(packed.ok());
    EXPECT_EQ(openPositions(packed.table), range(0, 23));
    EXPECT_EQ(nameAt(packed, 0), "B1N0");
    EXPECT_EQ(nameAt(packed, 1), "B4N0");
    EXPECT_EQ(nameAt(packed, 23), "B7N5");
    EXPECT_EQ(packed.replacedRecords, std::vector<int>{0});

    // From 90: ten rows fit, the fourteen after them are named once.
    const ChImportResult late = lists.import(bands, {.pack = true, .startPosition = 90});
    ASSERT_TRUE(late.ok());
    EXPECT_EQ(openPositions(late.table),
              (std::vector<int>{0, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99}));
    const auto beyond = std::count_if(late.issues.begin(), late.issues.end(), [](const auto& i) {
        return i.reason == CsvReason::BeyondGroup;
    });
    EXPECT_EQ(beyond, 1);
    const auto& last = *std::find_if(late.issues.begin(), late.issues.end(), [](const auto& i) {
        return i.reason == CsvReason::BeyondGroup;
    });
    EXPECT_EQ(last.value, "14");
    EXPECT_EQ(last.detail, "22, 24, 26, 29, 30, 32, 34, 37, 38, 40, 42, 45, 46, 48");
    // The right group takes the same rows.
    const ChImportResult right = lists.import(bands, {.group = 1, .pack = true});
    EXPECT_EQ(openPositions(right.table, 1), range(0, 23));
}

TEST(ChannelLists, RowsTheRadioCannotHoldAreSkippedWithTheirReason) {
    const Lists lists;
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {Header + Row{.duplex = "off"}.text(),
         "line 2: Duplex: 'off' (receive only) cannot be held by this radio: row skipped"},
        {Header + Row{.rx = "146.000000", .mode = "AM"}.text(),
         "line 2: Mode: mode 'AM' is not FM or NFM: row skipped"},
        {Header + Row{.mode = "DV"}.text(),
         "line 2: Mode: mode 'DV' is not FM or NFM: row skipped"},
        {Header + Row{.duplex = "split", .offset = "446.000000"}.text(),
         "line 2: Offset: transmit frequency 446.00000 MHz is outside the band "
         "(134.000-175.995 MHz): row skipped"},
        {Header + Row{.rx = "175.500000", .duplex = "+", .offset = "0.600000"}.text(),
         "line 2: Offset: transmit frequency 176.10000 MHz is outside the band "
         "(134.000-175.995 MHz): row skipped"},
        {OldHeader + "1,A,146.52,,0,Cross,88.5,88.5,023,NN,FM,5.00,,,,,\n",
         "line 2: Tone: 'Cross' without a CrossMode column (an older file): row skipped"},
    };
    for (const Case& c : cases) {
        const ChImportResult r = lists.import(c.text);
        EXPECT_TRUE(r.ok()) << c.text;
        EXPECT_EQ(rendered(r), std::vector<std::string>{c.message}) << c.text;
        EXPECT_TRUE(r.changedRecords.empty()) << c.text;
    }
    // The weather list is receive only: every row left out, each with its word.
    const ChImportResult weather = lists.import(fixture("weather.csv"));
    EXPECT_TRUE(weather.changedRecords.empty());
    EXPECT_EQ(
        std::count_if(weather.issues.begin(), weather.issues.end(),
                      [](const auto& i) { return i.reason == CsvReason::SkippedReceiveOnly; }),
        7);

    // Values out of their lists stop the file, whatever the row's place: 25623 is no DCS code,
    // not 023 with the high digits cut off.
    const Case faults[] = {
        {Header + Row{.tone = "DTCS", .dtcs = "25623"}.text(),
         "line 2: DtcsCode: unknown tone '25623'"},
        {Header + Row{.tone = "DTCS", .dtcs = "1023"}.text(),
         "line 2: DtcsCode: unknown tone '1023'"},
        {Header + Row{.tone = "DTCS", .dtcs = "028"}.text(),
         "line 2: DtcsCode: unknown tone '028'"},
    };
    for (const Case& c : faults) {
        const ChImportResult r = lists.import(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(rendered(r), std::vector<std::string>{c.message}) << c.text;
    }
    // A code a spreadsheet shortened (023 to 23) is still the code.
    const ChImportResult shortCode =
        lists.import(Header + Row{.tone = "DTCS", .dtcs = "23"}.text());
    ASSERT_TRUE(shortCode.ok());
    EXPECT_EQ(shortCode.table[0].encodeCode(), DcsNormalLead | 0x023);
}

TEST(ChannelLists, RepeaterListOfEveryDuplexAndToneMode) {
    const Lists lists;
    const ChImportResult r = lists.import(fixture("repeaters.csv"));
    ASSERT_TRUE(r.ok()) << rendered(r)[0];
    // Twelve channels; the receive-only row 13 is the only word.
    EXPECT_EQ(openPositions(r.table), range(0, 11));
    EXPECT_EQ(rendered(r), std::vector<std::string>{"line 14: Duplex: 'off' (receive only) cannot "
                                                    "be held by this radio: row skipped"});
    EXPECT_EQ(r.table[1].shiftDir(), shift::Minus);
    EXPECT_EQ(r.table[2].shiftDir(), shift::Plus);
    EXPECT_EQ(r.table[2].power(), 0u);  // Low
    EXPECT_EQ(r.table[3].power(), 3u);  // Mid
    EXPECT_EQ(r.table[3].decodeCode(), DcsInvertedLead | 0x754);
    EXPECT_EQ(r.table[4].txFrequency(), 14610000u);
    EXPECT_TRUE(r.table[4].lockout());
    EXPECT_TRUE(r.table[5].narrow());
}

TEST(ChannelLists, OtherRadiosPowerNamesMapToOurLevels) {
    const Lists lists;
    struct Case {
        const char* given;
        unsigned level;
        bool warned;
    };
    // The default record has Mid (3).
    const Case cases[] = {
        {"Low", 0, false},  {"L", 0, false},    {"low", 0, false},  {"LOW1", 0, false},
        {"Low2", 1, false}, {"Low3", 2, false}, {"Mid", 3, false},  {"m", 3, false},
        {"High", 4, false}, {"H", 4, false},    {"high", 4, false}, {"", 3, false},
        {"5.0W", 3, true},  {"Max", 3, true},   {"Lo", 3, true},
    };
    for (const Case& c : cases) {
        const ChImportResult r = lists.import(Header + Row{.power = c.given}.text());
        ASSERT_TRUE(r.ok()) << c.given;
        EXPECT_EQ(r.table[0].power(), c.level) << c.given;
        EXPECT_EQ(rendered(r).size(), c.warned ? 1u : 0u) << c.given;
        if (c.warned) {
            EXPECT_EQ(rendered(r)[0], std::string("line 2: Power: '") + c.given +
                                          "' is no power level of this radio: the default 'Mid' "
                                          "taken");
        }
    }
}

TEST(ChannelLists, NamesASpreadsheetTurnedIntoNumbers) {
    struct Case {
        const char* held;  // the name at 00 before; empty: 00 closed
        const char* given;
        const char* stored;
        bool warned;
    };
    const Case cases[] = {
        // The number form of the name held keeps that name.
        {"007", "7", "007", false},
        {"-01", "-1", "-01", false},
        {"1E5", "100000", "1E5", false},
        {"1E5", "1.00E+05", "1E5", false},
        // Another name is an ordinary edit.
        {"007", "8", "8", false},
        {"OLD", "7", "7", false},
        // Nothing to compare with: a number-like name is taken with a word.
        {"", "7", "7", true},
        {"", "1E5", "1E5", true},
        {"", "-1", "-1", true},
        {"", "-RPT", "-RPT", true},
        {"", "A-1", "A-1", false},
        {"", "RPT7", "RPT7", false},
    };
    for (const Case& c : cases) {
        Lists lists;
        if (*c.held) {
            lists.table[0].setNameBytes(ChNameToIic(c.held));
        } else {
            lists.table[0].bytes.fill(0xFF);
        }
        const ChImportResult r = lists.import(Header + Row{.name = c.given}.text());
        ASSERT_TRUE(r.ok()) << c.given;
        EXPECT_EQ(nameAt(r, 0), c.stored) << c.held << " " << c.given;
        const std::vector<std::string> expected =
            c.warned ? std::vector<std::string>{std::string("line 2: Name: '") + c.given +
                                                "' may have been changed by a spreadsheet: "
                                                "imported as it is"}
                     : std::vector<std::string>{};
        EXPECT_EQ(rendered(r), expected) << c.held << " " << c.given;
    }
    // Our own layout: a row whose name a spreadsheet made a number is no edit at all.
    Lists lists;
    lists.table[0].setNameBytes(ChNameToIic("007"));
    std::string ours = exportChannels(lists.table, ChCsvFormat::Native);
    ours.replace(ours.find(",007,"), 5, ",7,");
    const ChImportResult r = lists.import(ours);
    ASSERT_TRUE(r.ok()) << rendered(r)[0];
    EXPECT_TRUE(r.changedRecords.empty());
    EXPECT_TRUE(r.issues.empty());
}

TEST(ChannelLists, IssuesAreListedErrorsFirst) {
    const Lists lists;
    // A file with warnings on early lines and errors on later ones: the errors come first.
    const ChImportResult bad = lists.import(
        Header + Row{.loc = "1", .power = "5W"}.text() + Row{.loc = "2", .rx = "abc"}.text() +
        Row{.loc = "3", .mode = "AM"}.text() +
        Row{.loc = "4", .tone = "DTCS", .dtcs = "99"}.text() + Row{.loc = "5", .rx = "xyz"}.text());
    EXPECT_EQ(bad.errorCount(), 3);
    std::vector<std::pair<int, bool>> order;
    for (const CsvIssue& i : bad.issues) {
        order.emplace_back(i.line, i.error);
    }
    EXPECT_EQ(order, (std::vector<std::pair<int, bool>>{
                         {3, true}, {5, true}, {6, true}, {2, false}, {4, false}}));
}

TEST(ChannelLists, MessagesQuoteHugeAndControlValuesCut) {
    const Lists lists;
    // One 4 MiB line: the header message shows its start, not the whole line.
    const std::string line(4u << 20, 'x');
    const ChImportResult huge = lists.import(line);
    ASSERT_FALSE(huge.ok());
    const std::string message = describeIssue(huge.issues[0], english());
    EXPECT_LT(message.size(), 1000u);
    EXPECT_NE(message.find(std::string(QuotedValueCap, 'x') + "..."), std::string::npos);
    EXPECT_EQ(message.find(std::string(QuotedValueCap + 1, 'x')), std::string::npos);
    // Control characters are shown escaped; a cut never splits a character.
    std::string name = "\x1b[2J";
    for (int i = 0; i < 300; ++i) {
        name += "\xe4\xb8\xad";  // 中
    }
    const ChImportResult shown = lists.import(Header + Row{.rx = name}.text());
    const std::string text = describeIssue(shown.issues[0], english());
    EXPECT_NE(text.find("\\x1b[2J"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_NE(text.find("\xe4\xb8\xad..."), std::string::npos);
}

// A header of 20,000 columns is read once: every column this radio has no place for that holds
// a value gets its one word, and the rows still import.
TEST(ChannelLists, AWideHeaderIsReadOnce) {
    const Lists lists;
    std::string header = "Location,Name,Frequency";
    std::string row = "1,WIDE,146.520000";
    for (int c = 0; c < 20000; ++c) {
        header += ",X" + std::to_string(c);
        row += c % 5000 == 0 ? ",v" : ",";
    }
    const std::string second = "2" + row.substr(1);
    const ChImportResult r = lists.import(header + "\n" + row + "\n" + second);
    ASSERT_TRUE(r.ok()) << rendered(r)[0];
    EXPECT_EQ(openPositions(r.table), (std::vector<int>{0, 1}));
    EXPECT_EQ(rendered(r), (std::vector<std::string>{
                               "line 2: X0: 'v' has no place in this radio: ignored",
                               "line 2: X5000: 'v' has no place in this radio: ignored",
                               "line 2: X10000: 'v' has no place in this radio: ignored",
                               "line 2: X15000: 'v' has no place in this radio: ignored"}));
}

TEST(ChannelLists, TheCommunityExportNamesWhatItCannotCarry) {
    Lists lists;
    ChRecord a = openRecord(14652000, 0, "A");
    a.setOffset(60000);  // a simplex channel with an offset left in it
    a.setReverse(true);
    a.setTwoToneEncode(2);
    lists.table[3] = a;
    ChRecord b = a;
    b.setReverse(false);
    b.setSpUnmute(lists.def.spUnmute() + 1);
    lists.table[5] = b;
    lists.table[recordIndexOf(0, ChMemoryCount)] = openRecord(14500000, 0, "L0");
    lists.table[recordIndexOf(1, 3)] = a;  // the other group is not this export's
    std::vector<std::string> lines =
        describeLosses(communityExportLosses(lists.table, 0, lists.def), english());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "reverse: not carried by the community layout (03)",
                         "tt_enc: not carried by the community layout (03, 05)",
                         "sp_unmute: not carried by the community layout (05)",
                         "L0-U1, CALL, VFO: not carried by the community layout (L0)"}));
    const std::string exported = exportChannels(lists.table, ChCsvFormat::Community);
    EXPECT_NE(exported.find("\r\n4,A,146.520000,,0.000000,"), std::string::npos) << exported;
    // A table of default channels loses nothing.
    ChTable plain{};
    for (ChRecord& r : plain) {
        r.bytes.fill(0xFF);
    }
    plain[7] = lists.def;
    EXPECT_TRUE(communityExportLosses(plain, 0, lists.def).empty());
}

TEST(ChannelLists, TheSummarySaysWhatWasImportedReplacedAndSkipped) {
    const Lists lists;
    // Location 1 replaces the open channel 00, 2 and 3 are new, a receive-only row, an AM row
    // and one past the group are left out.
    const ChImportResult r =
        lists.import(Header + Row{.loc = "1"}.text() + Row{.loc = "2"}.text() +
                     Row{.loc = "3"}.text() + Row{.loc = "4", .duplex = "off"}.text() +
                     Row{.loc = "5", .mode = "AM"}.text() + Row{.loc = "150"}.text());
    ASSERT_TRUE(r.ok()) << rendered(r)[0];
    EXPECT_EQ(r.rowsImported, 3);
    EXPECT_EQ(r.rowsSkipped, 3);
    EXPECT_EQ(importSummary(r, english()),
              "3 rows imported (1 replaced occupied positions), 3 skipped, 3 warnings");
}

TEST(ChannelLists, NamesPutInCapitalsAreToldOnceWithTheirLinesNeverAsAnError) {
    const Lists lists;
    const std::string file = Header + Row{.loc = "1", .name = "Taxi1"}.text() +
                             Row{.loc = "2", .name = "BASE"}.text() +
                             Row{.loc = "3", .name = "depot"}.text();
    for (const bool strict : {false, true}) {
        ChImportOptions options;
        options.strict = strict;
        const ChImportResult r = lists.import(file, options);
        ASSERT_TRUE(r.ok()) << strict;
        EXPECT_EQ(nameAt(r, 0), "TAXI1");
        EXPECT_EQ(
            rendered(r),
            std::vector<std::string>{"names put in capitals, as the radio shows them: lines 2, 4"})
            << strict;
    }
}

}  // namespace
}  // namespace rq810

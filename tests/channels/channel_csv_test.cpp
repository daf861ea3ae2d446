/*
 * Tests CSV import and export of the channel table in two layouts: a native one with a column for
 * every record field, and a community layout of 21 or 17 columns. exportChannels writes a ChTable.
 * importChannels reads text against a ChImportInput built from the table, the default record and
 * the band limits. It returns a ChImportResult with the new table, the changed and replaced record
 * indexes, and CsvIssue entries, each an error or a warning that describeIssue renders as a line
 * message. The tests round-trip exports, feed hand-written and spreadsheet-altered text, and
 * compare each message word for word.
 */
#include "channels/channel_csv.h"

#include <gtest/gtest.h>

#include <random>

#include "channels/ch_name.h"
#include "channels/channel_test_data.h"
#include "channels/ctdcs.h"
#include "channels/frequency.h"
#include "support/locale_guard.h"
#include "text/soft_face.h"

namespace rq810 {
namespace {

using test::BandMax;
using test::BandMin;
using test::english;
using test::openRecord;
using test::rendered;
using test::tone;

// A table as a radio might hold it: a few open channels of every kind, the rest closed.
struct Fixture {
    // Every record is first filled with 0xFF, which sets the closed bit, so only the channels
    // built below are open. def is the record a newly opened channel starts from.
    ChTable table{};
    ChRecord def = openRecord(14400000, 0, "");

    Fixture() {
        for (ChRecord& r : table) {
            r.bytes.fill(0xFF);
        }
        // Frequencies and offsets are in 10 Hz units: 14512500 is 145.12500 MHz and 60000 is 0.6
        // MHz. Record a carries a plus shift, an encode-only 67.0 tone and narrow.
        ChRecord a = openRecord(14512500, 3, "RPT1");
        a.setShiftDir(shift::Plus);
        a.setOffset(60000);
        a.setEncodeCode(tone("67.0"));
        a.setNarrow(true);
        table[0] = a;
        ChRecord b = openRecord(14652000, 0, "S20");
        b.setDecodeCode(tone("100.0"));
        b.setEncodeCode(tone("100.0"));
        b.setPower(3);
        table[9] = b;
        // A split channel with its own transmit step, opposite DCS polarities and lockout, at
        // index 42.
        ChRecord c = openRecord(15000000, 1, "SPLIT");
        c.setTxFrequency(15500000);
        c.setTxStep(1);
        c.setDecodeCode(tone("D023I"));
        c.setEncodeCode(tone("D023N"));
        c.setLockout(true);
        table[42] = c;
        ChRecord d = openRecord(14700000, 0, "X");
        d.setShiftDir(shift::Minus);
        d.setOffset(500000);
        d.setDecodeCode(tone("D754N"));
        d.setEncodeCode(tone("123.0"));
        // Position 5 of group 1, so both groups hold an open channel.
        table[recordIndexOf(1, 5)] = d;
        // CALL and VFO records take the default record with the bytes of an empty name.
        for (int i : chrec::CallAndVfo) {
            table[static_cast<std::size_t>(i)] = def;
            table[static_cast<std::size_t>(i)].setNameBytes(ChNameToIic(""));
        }
    }

    // Imports against the fixture's table, default record and band, leaving the fixture as it was.
    ChImportResult import(const std::string& text, ChImportOptions options = {}) const {
        const ChImportInput in{table, table, def, BandMin, BandMax, 0};
        return importChannels(text, in, options);
    }
};

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// replaced again.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos;
         at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
    return s;
}

// The 25 native columns in the order the importer requires, ended by CRLF as export writes it.
const std::string NativeHeader =
    "group,pos,label,open,rx_mhz,mode,tx_mhz,offset_mhz,rx_step_khz,tx_step_khz,reverse,dec_tone,"
    "enc_tone,power,name,lockout,beat_shift,narrow,scrambler,compander,tt_enc,tt_dec,sp_unmute,"
    "ptt_id,msk_call\r\n";

TEST(ChannelCsv, ASpreadsheetSavedExportImportsUnchanged) {
    const Fixture fx;
    const std::string exported = exportChannels(fx.table, ChCsvFormat::Native, true);
    ASSERT_EQ(exported.substr(0, NativeHeader.size()), NativeHeader);
    // What a spreadsheet makes of it: numbers without leading or trailing zeros, a byte-order
    // mark, LF line ends, other cases, blank rows at the end.
    std::string sheet = "\xEF\xBB\xBF" + exported;
    // Each rewrite copies one spreadsheet habit: label 09 becomes 9, 145.12500 becomes 145.125,
    // and keywords change case. All must read back as the same values.
    sheet = replaceAll(sheet, ",00,", ",0,");
    sheet = replaceAll(sheet, ",09,", ",9,");
    sheet = replaceAll(sheet, "67.0,", "67,");
    sheet = replaceAll(sheet, "100.0,100.0", "100,100.00");
    sheet = replaceAll(sheet, "145.12500", "145.125");
    sheet = replaceAll(sheet, "0.60000", "0.6");
    sheet = replaceAll(sheet, ",High,", ",high,");
    sheet = replaceAll(sheet, ",plus,", ",PLUS,");
    sheet = replaceAll(sheet, "QT/DQT", "qt/dqt");
    // LF line ends and trailing empty or comma-only rows must be accepted.
    sheet = replaceAll(sheet, "\r\n", "\n") + ",,,,,\n\n";
    // Proves the rewrites hit record a's row, so the import below really reads altered text.
    ASSERT_NE(sheet.find("L,0,0,1,145.125,PLUS,,0.6,12.5,,0,OFF,67,high,RPT1"), std::string::npos)
        << sheet;
    for (const std::string& text : {exported, sheet}) {
        const ChImportResult r = fx.import(text);
        EXPECT_TRUE(r.ok());
        EXPECT_TRUE(r.issues.empty()) << rendered(r)[0];
        // Every row matches its record, so nothing changes and nothing is reported.
        EXPECT_TRUE(r.changedRecords.empty());
    }
    // The label column may be left out, or left empty.
    std::string noLabel;
    std::istringstream lines(exported);
    for (std::string line; std::getline(lines, line);) {
        // first is the comma after pos, so each line, header included, loses its label column.
        const auto first = line.find(',', line.find(',') + 1);
        noLabel += line.substr(0, first) + line.substr(line.find(',', first + 1)) + "\n";
    }
    const ChImportResult r = fx.import(noLabel);
    EXPECT_TRUE(r.ok() && r.issues.empty()) << noLabel.substr(0, 300);
    // Position 42 exports label 42, and an empty label there must also pass.
    EXPECT_TRUE(fx.import(replaceAll(exported, ",42,42,", ",42,,")).issues.empty());
}

// A row or file and the single message it must render.
struct ChangeCase {
    std::string row;
    std::string message;
};

TEST(ChannelCsv, EachSilentChangeIsReportedAndStrictRefusesIt) {
    const Fixture fx;
    // Each row loses precision or a field without failing. The normal import accepts it with a
    // warning, and strict refuses it with the same text. For example, 145.1234 on a 12.5 kHz step
    // is cut to 145.11250, as typing would cut it, and the message names 145.12500 as the nearest
    // value the step holds.
    const ChangeCase cases[] = {
        {"L,1,01,1,145.1234,simplex,,,12.5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: rx_mhz: '145.1234' stored as '145.11250' (12.5 kHz step; the nearest value the "
         "step holds is 145.12500)"},
        {"L,1,01,1,145.00001,simplex,,,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: rx_mhz: '145.00001' stored as '145.00000' (5 kHz step)"},
        {"L,1,01,1,150,split,155.0031,,5,6.25,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: tx_mhz: '155.0031' stored as '155.00000' (6.25 kHz step)"},
        {"L,1,01,1,145,plus,,70,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: offset_mhz: '70' stored as '0.60000' (offsets are multiples of 0.05 MHz below "
         "70 MHz)"},
        {"L,1,01,1,145,minus,,-5,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: offset_mhz: '-5' stored as '5.00000' (offsets are multiples of 0.05 MHz below "
         "70 MHz)"},
        {"L,1,01,1,145,minus,,0.62,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: offset_mhz: '0.62' stored as '0.60000' (offsets are multiples of 0.05 MHz "
         "below 70 MHz)"},
        {"L,1,01,1,145,simplex,,,5,,0,OFF,OFF,High,REPEATER,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: name: 'REPEATER' stored as 'REPEAT' (six characters of 0-9, A-Z, -, / and "
         "space)"},
        {"L,1,01,1,145,simplex,,,5,,0,OFF,OFF,High,a#b_c,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: name: 'a#b_c' stored as 'ABC' (six characters of 0-9, A-Z, -, / and space)"},
        {"L,104,CALL,1,144,simplex,,,5,,0,OFF,OFF,High,HOME,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: name: 'HOME' ignored: CALL and VFO have no name or lockout"},
        {"R,105,VFO,1,144,simplex,,,5,,0,OFF,OFF,High,,1,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: lockout: '1' ignored: CALL and VFO have no name or lockout"},
    };
    for (const ChangeCase& c : cases) {
        const std::string text = NativeHeader + c.row + "\r\n";
        const ChImportResult r = fx.import(text);
        ASSERT_TRUE(r.ok()) << c.row << "\n" << rendered(r)[0];
        ASSERT_EQ(rendered(r), std::vector<std::string>{c.message}) << c.row;
        EXPECT_FALSE(r.issues[0].error);
        const ChImportResult strict = fx.import(text, {.strict = true});
        EXPECT_FALSE(strict.ok()) << c.row;
        EXPECT_EQ(rendered(strict), std::vector<std::string>{c.message});
    }
    // The change is made as the editor makes it.
    const ChImportResult r = fx.import(NativeHeader + cases[0].row);
    EXPECT_EQ(r.table[1].rxFrequency(), 14511250u);
    EXPECT_EQ(r.changedRecords, std::vector<int>{1});
}

TEST(ChannelCsv, EveryFaultInsideARowIsALineErrorInEnglish) {
    Fixture fx;
    // A step outside the list, exported as "?10"; the display keeps it until the step changes.
    fx.table[7] = openRecord(14500000, 10, "ODD");
    // '?10' is how export writes a step index outside the list. The first case changes only the
    // name, and the step text then fails to read as a step.
    const std::string keep =
        "L,7,07,1,145.00000,simplex,,,?10,,0,OFF,OFF,High,ODD,0,0,0,Off,0,0,"
        "0,QT/DQT,DTMF,0";
    EXPECT_NE(exportChannels(fx.table, ChCsvFormat::Native).find(keep), std::string::npos);
    // A closed row may stop after four fields, so those rows reach only their own field's check,
    // while an open row needs all 25. The quoted name with a newline stays one field, so the last
    // row counts 26.
    const ChangeCase cases[] = {
        {replaceAll(keep, "ODD", "EVEN"),
         "line 2: rx_step_khz: unknown value '?10' (one of 5, "
         "6.25, 10, 12.5, 15, 20, 25, 30, 50, 100)"},
        {"L,1,01,1,435,simplex,,,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: rx_mhz: 435 MHz is outside the band (134.000-175.995 MHz)"},
        {"L,1,01,1,abc,simplex,,,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: rx_mhz: 'abc' is not a number of MHz"},
        {"L,1,01,1,145,plus,,x,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: offset_mhz: 'x' is not a number of MHz"},
        {"L,1,01,1,145,simplex,,,5,,0,OFF,66.6,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: enc_tone: unknown tone '66.6'"},
        {"L,1,01,1,145,simplex,,,5,,2,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: reverse: '2' is not a number in 0-1"},
        {"L,1,01,1,145,simplex,,,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,9,QT/DQT,DTMF,0",
         "line 2: tt_dec: '9' is not a number in 0-8"},
        {"L,1,01,1,145,duplex,,,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: mode: unknown value 'duplex' (one of split, simplex, plus, minus)"},
        {"L,1,01,1,145,\x1b[2J,,,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0",
         "line 2: mode: unknown value '\\x1b[2J' (one of split, simplex, plus, minus)"},
        {"X,1,01,0", "line 2: group: unknown value 'X' (one of L, R)"},
        {"L,106,,0", "line 2: pos: '106' is not a number in 0-105"},
        {"L,1,02,0", "line 2: label: '02' does not match position 1"},
        {"L,104,CALL,0", "line 2: open: CALL and VFO cannot be closed"},
        {"L,1,01,1,145", "line 2: expected 25 fields, found 5"},
        {"L,1,01,1,145,simplex,,,5,,0,OFF,OFF,High,\"A\nB\",0,0,0,Off,0,0,0,QT/DQT,DTMF,0,x",
         "line 2: expected 25 fields, found 26"},
    };
    for (const ChangeCase& c : cases) {
        const ChImportResult r = fx.import(NativeHeader + c.row + "\n");
        EXPECT_FALSE(r.ok()) << c.row;
        EXPECT_EQ(rendered(r), std::vector<std::string>{c.message});
    }
    // A channel listed twice names both lines; blank rows between still count as lines.
    const std::string row = "L,3,03,0";
    const ChImportResult twice = fx.import(NativeHeader + row + "\n\n" + row + "\n");
    EXPECT_EQ(rendered(twice),
              std::vector<std::string>{"line 4: channel L 03 is listed again (first on line 2)"});
}

// A file's frequency is read digit by digit, as the entry box reads a typed one: half a unit
// below an edge of the band is on the edge, half a unit beyond it is outside. Both layouts store
// the channel the entry box's text would.
TEST(ChannelCsv, FrequenciesAreReadAsTheEntryBoxReadsThem) {
    const Fixture fx;
    const FreLimits band{BandMin, BandMax, 0};
    const auto native = [](const std::string& mhz) {
        return NativeHeader + "L,1,01,1," + mhz +
               ",simplex,,,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0\n";
    };
    // The smallest community file: eight columns, Location 2 and a 5 kHz step.
    const auto community = [](const std::string& mhz) {
        return "Location,Name,Frequency,Duplex,Offset,Tone,Mode,TStep\n2,X," + mhz +
               ",,0.000000,,FM,5.00\n";
    };
    const struct {
        std::string mhz;
        bool inBand;
    } cases[] = {
        {"175.99999499999999", true}, {"175.999994999", true},       {"175.999995", false},
        {"133.999995", true},         {"133.99999499999999", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mhz);
        // The text the entry box would hold. Importing it must store the same record as importing
        // the raw digits.
        const std::string boxText = rxEntryText(c.mhz, band);
        const ChImportResult ours = fx.import(native(c.mhz));
        const ChImportResult theirs = fx.import(community(c.mhz));
        if (!c.inBand) {
            EXPECT_EQ(rendered(ours), std::vector<std::string>{"line 2: rx_mhz: " + c.mhz +
                                                               " MHz is outside the band "
                                                               "(134.000-175.995 MHz)"});
            // The community layout skips an out-of-band row with one issue instead of refusing the
            // line, so no record changes.
            ASSERT_EQ(theirs.issues.size(), 1u);
            EXPECT_EQ(theirs.issues[0].reason, CsvReason::SkippedOutsideBand);
            EXPECT_TRUE(theirs.changedRecords.empty());
            continue;
        }
        ASSERT_TRUE(ours.ok()) << rendered(ours)[0];
        ASSERT_TRUE(theirs.ok()) << rendered(theirs)[0];
        EXPECT_EQ(ours.changedRecords, std::vector<int>{1});
        EXPECT_EQ(theirs.changedRecords, std::vector<int>{1});
        EXPECT_EQ(ours.table[1], fx.import(native(boxText)).table[1]);
        EXPECT_EQ(theirs.table[1], fx.import(community(boxText)).table[1]);
    }
}

TEST(ChannelCsv, TheHeaderMessageShowsTheWholeHeaderAndTheFirstDifference) {
    const Fixture fx;
    const std::string full =
        "group,pos,label,open,rx_mhz,mode,tx_mhz,offset_mhz,rx_step_khz,tx_step_khz,reverse,"
        "dec_tone,enc_tone,power,name,lockout,beat_shift,narrow,scrambler,compander,tt_enc,tt_dec,"
        "sp_unmute,ptt_id,msk_call";
    const std::string readAs = "line 1: read as UTF-8 with commas between fields";
    // A header failure adds a second line saying how the file was read. An empty file reports
    // column 1 as reading ''.
    EXPECT_EQ(rendered(fx.import("group,pos,label,open,rx,mode\n")),
              (std::vector<std::string>{
                  "line 1: the header must be " + full + " (column 5 reads 'rx')", readAs}));
    EXPECT_EQ(rendered(fx.import("")),
              (std::vector<std::string>{
                  "line 1: the header must be " + full + " (column 1 reads '')", readAs}));
    // The opening quote is never closed, so the field runs to the end of the text and is reported
    // on the line where it began.
    EXPECT_EQ(rendered(fx.import(NativeHeader + "L,1,\"01,1\n")),
              std::vector<std::string>{"line 2: unterminated quoted field"});
}

// Random rows: export rows with fields swapped for random texts, and rows of random fields. No
// row may escape as anything but an English line message, nor may a refused import change a
// record.
TEST(ChannelCsv, RandomRowsGiveEnglishLineMessagesOnly) {
    Fixture fx;
    // Records 7 and 8 hold values outside their lists (step index 10, frequency 999.99999 MHz,
    // two-tone 40, decode code 0x1234), so the exported rows carry out-of-list forms.
    fx.table[7] = openRecord(14500000, 10, "ODD");
    fx.table[8] = openRecord(99999999, 3, "");
    fx.table[8].setTwoToneEncode(40);
    fx.table[8].setDecodeCode(0x1234);
    const std::string exported = exportChannels(fx.table, ChCsvFormat::Native, true);
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(exported);
    std::string line;
    // The header is skipped. Each row loses its trailing CR, is split on commas and is padded or
    // cut to 25 fields.
    std::getline(lines, line);
    for (; std::getline(lines, line);) {
        line.pop_back();
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) {
            f.push_back(cell);
        }
        f.resize(25);
        rows.push_back(f);
    }
    // A mix of valid values, out-of-range, huge and non-finite numbers, other cases, and
    // characters outside the name table.
    const std::vector<std::string> tokens = {
        "",         "0",        "1",         "-1",    "99",    "106",
        "?10",      "?40",      "1e9",       "145",   "70",    "-5",
        "0.05",     "145.1234", "999.99999", "1e400", "nan",   "inf",
        "L",        "r",        "VFO",       "CALL",  "split", "PLUS",
        "OFF",      "D023N",    "d754i",     "67",    "254.1", "12.5",
        "6.25",     "High",     "low2",      "User",  "MSK",   "QT/DQT - Opt",
        "ABCDEFGH", "a b",      "#",         " "};
    std::mt19937 random(23);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // 40 files of 100 rows each. About a quarter of the rows are cut to 0-26 fields, and up to
    // three fields per row are replaced.
    for (int round = 0; round < 40; ++round) {
        std::string text = NativeHeader;
        for (int i = 0; i < 100; ++i) {
            std::vector<std::string> f = rows[pick(rows.size())];
            if (pick(4) == 0) {
                f.resize(pick(27));
            }
            for (std::size_t k = pick(4); k > 0 && !f.empty(); --k) {
                f[pick(f.size())] = tokens[pick(tokens.size())];
            }
            std::string row;
            for (std::size_t c = 0; c < f.size(); ++c) {
                row += (c ? "," : "") + f[c];
            }
            text += row + "\n";
        }
        ChImportResult r;
        // Import must not throw, no issue may be Internal, and every message must start with 'line
        // ' and hold only 7-bit characters.
        ASSERT_NO_THROW(r = fx.import(text));
        for (const CsvIssue& issue : r.issues) {
            EXPECT_NE(issue.reason, CsvReason::Internal) << describeIssue(issue, english());
            const std::string message = describeIssue(issue, english());
            EXPECT_EQ(message.rfind("line ", 0), 0u) << message;
            for (unsigned char c : message) {
                ASSERT_LT(c, 0x80) << message;
            }
        }
        // A refused file must carry at least one error-level issue to explain it.
        if (!r.ok()) {
            EXPECT_TRUE(std::any_of(r.issues.begin(), r.issues.end(),
                                    [](const CsvIssue& i) { return i.error; }));
        }
    }
}

// ---- the community layout ----

const std::string CommunityHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

TEST(ChannelCsv, OurCommunityExportImportsToTheSameChannels) {
    Fixture fx;
    // One channel for every tone combination the layout names.
    const std::pair<const char*, const char*> tones[] = {
        {"OFF", "88.5"},    {"100.0", "67.0"},  {"D023N", "100.0"}, {"OFF", "D023I"},
        {"D754I", "OFF"},   {"D065N", "D023N"}, {"110.9", "D031I"}, {"D411I", "D411N"},
        {"254.1", "254.1"}, {"OFF", "OFF"}};
    // Ten channels 0.3 MHz apart, from 144 MHz, at positions 50-59 of group 1. The step index
    // follows i, narrow is set on odd i, power is i mod 5, lockout every third, and channel 4 is
    // split to 150 MHz.
    for (int i = 0; i < 10; ++i) {
        ChRecord r =
            openRecord(14400000 + 30000 * i, static_cast<unsigned>(i), "T" + std::to_string(i));
        r.setDecodeCode(tone(tones[i].first));
        r.setEncodeCode(tone(tones[i].second));
        r.setNarrow(i % 2);
        r.setPower(static_cast<unsigned>(i % 5));
        r.setLockout(i % 3 == 0);
        if (i == 4) {
            r.setTxFrequency(15000000);
            r.setTxStep(r.rxStep());
        }
        fx.table[static_cast<std::size_t>(recordIndexOf(1, 50 + i))] = r;
    }
    const std::string exported = exportChannels(fx.table, ChCsvFormat::Community, false, 1);
    EXPECT_EQ(exported.substr(0, CommunityHeader.size()), CommunityHeader);
    // Record d, at position 5 of group 1, is Location 6. Its DCS decode and tone encode export as
    // Cross Tone->DTCS, with the encode tone in rToneFreq and the decode code in RxDtcsCode. The
    // unused tone columns hold 88.5 and 023.
    EXPECT_NE(exported.find("\r\n6,X,147.000000,-,5.000000,Cross,123.0,88.5,023,NN,754,Tone->DTCS,"
                            "FM,5.00,,High,,,,,\r\n"),
              std::string::npos)
        << exported;
    EXPECT_NE(exported.find("\r\n58,T7,146.100000,,0.000000,DTCS,88.5,88.5,411,NR,023,"),
              std::string::npos)
        << exported;
    // Group 1 is closed, so every row opens a position instead of matching one. The re-export must
    // then equal the text byte for byte.
    Fixture empty;
    for (int pos = 0; pos < ChMemoryCount; ++pos) {
        empty.table[static_cast<std::size_t>(recordIndexOf(1, pos))].bytes.fill(0xFF);
    }
    const ChImportResult r = empty.import(exported, {.group = 1});
    ASSERT_TRUE(r.ok()) << rendered(r)[0];
    EXPECT_TRUE(r.issues.empty()) << rendered(r)[0];
    EXPECT_EQ(exportChannels(r.table, ChCsvFormat::Community, false, 1), exported);
    for (int i = 0; i < 10; ++i) {
        const auto at = static_cast<std::size_t>(recordIndexOf(1, 50 + i));
        EXPECT_EQ(r.table[at].decodeCode(), fx.table[at].decodeCode()) << i;
        EXPECT_EQ(r.table[at].encodeCode(), fx.table[at].encodeCode()) << i;
    }
}

// The desktop tool runs in the user's locale (Qt sets the C locale from the environment): both
// layouts must come out as they do in C and go back in without a word.
TEST(ChannelCsv, ExportsAndImportsTheSameUnderDecimalCommaLocales) {
    const Fixture fx;
    const std::string community = exportChannels(fx.table, ChCsvFormat::Community, false, 0);
    const std::string native = exportChannels(fx.table, ChCsvFormat::Native, true);
    // The step column must carry a decimal point, which a formatter following a comma locale would
    // replace.
    ASSERT_NE(community.find(",NFM,12.50,"), std::string::npos) << community;
    // Read into closed positions, so every row is parsed rather than matched to the export.
    Fixture closed;
    for (int pos = 0; pos < ChMemoryCount; ++pos) {
        closed.table[static_cast<std::size_t>(recordIndexOf(0, pos))].bytes.fill(0xFF);
    }
    for (const std::string& name : test::CommaLocales) {
        // Each named locale is set for one pass, and the test stops early if the system lacks it.
        test::ScopedLocale locale(name);
        ASSERT_TRUE(locale.writesDecimalComma()) << name << " is missing: install locales-all";
        struct Case {
            const char* layout;
            std::string exported;
            std::string expected;
        };
        const std::vector<Case> cases = {
            {"community", exportChannels(fx.table, ChCsvFormat::Community, false, 0), community},
            {"native", exportChannels(fx.table, ChCsvFormat::Native, true), native},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(c.exported, c.expected) << name << " " << c.layout;
            const ChImportResult r = closed.import(c.exported);
            ASSERT_TRUE(r.ok()) << name << " " << c.layout << ": " << rendered(r)[0];
            EXPECT_TRUE(r.issues.empty()) << name << " " << c.layout << ": " << rendered(r)[0];
            // Rebuilding exactly the fixture's table shows that no number was written or read with
            // a decimal comma.
            EXPECT_TRUE(r.table == fx.table) << name << " " << c.layout;
        }
    }
}

TEST(ChannelCsv, AHandWrittenCommunityFileImportsEveryToneMode) {
    const Fixture fx;
    const std::string text =
        CommunityHeader +
        "1,S20,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"
        "2,Rpt "
        "Up,147.000000,+,0.600000,Tone,123.0,88.5,023,NN,023,Tone->Tone,NFM,5.00,S,Low1,,,,,\r\n"
        "3,RptDn,146.940000,-,0.600000,TSQL,88.5,100.0,023,NN,023,Tone->Tone,FM,5.00,,Mid,,,,,\r\n"
        "4,DCS,145.500000,,0.000000,DTCS,88.5,88.5,754,RN,023,Tone->Tone,FM,12.50,,,,,,,\r\n"
        "5,TT,145.550000,,0.000000,Cross,71.9,77.0,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\r\n"
        "6,TD,145.600000,,0.000000,Cross,71.9,77.0,023,NR,065,Tone->DTCS,FM,5.00,,,,,,,\r\n"
        "7,DT,145.650000,,0.000000,Cross,71.9,77.0,031,RN,065,DTCS->Tone,FM,5.00,,,,,,,\r\n"
        "8,D-,145.700000,,0.000000,Cross,71.9,77.0,031,NN,065,DTCS->,FM,5.00,,,,,,,\r\n"
        "9,RD,145.750000,,0.000000,Cross,71.9,77.0,031,NR,065,->DTCS,FM,5.00,,,,,,,\r\n"
        "10,RT,145.800000,,0.000000,Cross,71.9,77.0,031,NN,065,->Tone,FM,5.00,,,,,,,\r\n"
        "11,DD,145.850000,,0.000000,Cross,71.9,77.0,031,NR,065,DTCS->DTCS,FM,5.00,,,,,,,\r\n"
        "12,Split,145.900000,split,150.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,25.00,,,,,,,\r\n";
    const ChImportResult r = fx.import(text);
    ASSERT_TRUE(r.ok()) << rendered(r)[0];
    EXPECT_EQ(rendered(r), std::vector<std::string>{
                               "names put in capitals, as the radio shows them: lines 3, 4, 13"});
    struct Expect {
        int pos;
        uint32_t rx;
        const char* dec;
        const char* enc;
    };
    // Tone sets only the encode tone, from rToneFreq. TSQL uses cToneFreq for both. DTCS takes
    // DtcsCode, with polarity letters for transmit then receive, so RN gives encode D754I and
    // decode D754N. In Cross the CrossMode text reads transmit->receive: tones come from rToneFreq
    // (transmit) and cToneFreq (receive), codes from DtcsCode (transmit) and RxDtcsCode (receive),
    // and an empty side is OFF.
    const Expect expects[] = {
        {0, 14652000, "OFF", "OFF"},      {1, 14700000, "OFF", "123.0"},
        {2, 14694000, "100.0", "100.0"},  {3, 14550000, "D754N", "D754I"},
        {4, 14555000, "77.0", "71.9"},    {5, 14560000, "D065I", "71.9"},
        {6, 14565000, "77.0", "D031I"},   {7, 14570000, "OFF", "D031N"},
        {8, 14575000, "D065I", "OFF"},    {9, 14580000, "77.0", "OFF"},
        {10, 14585000, "D065I", "D031N"}, {11, 14590000, "OFF", "OFF"},
    };
    for (const Expect& e : expects) {
        const ChRecord& c = r.table[static_cast<std::size_t>(e.pos)];
        EXPECT_FALSE(c.closed()) << e.pos;
        EXPECT_EQ(c.rxFrequency(), e.rx) << e.pos;
        EXPECT_EQ(c.decodeCode(), tone(e.dec)) << e.pos;
        EXPECT_EQ(c.encodeCode(), tone(e.enc)) << e.pos;
    }
    // Skip S sets lockout, Low1 is power 0 and Mid is 3, and TStep 12.50 is step index 3. With
    // Duplex 'split', Offset is read as the transmit frequency, and TStep 25.00 becomes index 6
    // for both sides.
    const ChRecord& up = r.table[1];
    EXPECT_EQ(IicToChName(up.nameBytes()), "RPT UP");
    EXPECT_EQ(up.shiftDir(), shift::Plus);
    EXPECT_EQ(up.offset(), 60000u);
    EXPECT_TRUE(up.narrow());
    EXPECT_TRUE(up.lockout());
    EXPECT_EQ(up.power(), 0u);
    EXPECT_EQ(r.table[2].shiftDir(), shift::Minus);
    EXPECT_EQ(r.table[2].power(), 3u);
    EXPECT_EQ(r.table[3].rxStep(), 3u);
    EXPECT_EQ(r.table[11].txFrequency(), 15000000u);
    EXPECT_EQ(r.table[11].rxStep(), 6u);
    EXPECT_EQ(r.table[11].txStep(), 6u);
    // Channels the file does not name stay as they were.
    EXPECT_EQ(r.table[42], fx.table[42]);
}

TEST(ChannelCsv, CommunityRowsThisRadioCannotTakeAreNamed) {
    const Fixture fx;
    // An older file: 17 columns, no RxDtcsCode, CrossMode or Power; Location from 0.
    const std::string old =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL\n";
    // Comment and Skip P are only ignored with a word. Out-of-band, receive-only and AM rows are
    // skipped. TStep 9.00 is not in the list and 146.5213 fits no step, so the value is cut on the
    // nearest step, 10 kHz. 5.0W falls back to High. Because the file has a Location 0, locations
    // count from 0, and Location 100 is past the group.
    const ChangeCase cases[] = {
        {old + "0,A,146.52,,0,,88.5,88.5,023,NN,FM,5.00,,calling,,,\n",
         "line 2: Comment: 'calling' has no place in this radio: ignored"},
        {old + "0,A,446.0,,0,,88.5,88.5,023,NN,FM,5.00,,,,,\n",
         "line 2: Frequency: 446.0 MHz is outside the band (134.000-175.995 MHz): row "
         "skipped"},
        {old + "0,A,146.52,off,0,,88.5,88.5,023,NN,FM,5.00,,,,,\n",
         "line 2: Duplex: 'off' (receive only) cannot be held by this radio: row skipped"},
        {old + "0,A,146.5213,,0,,88.5,88.5,023,NN,FM,9.00,,,,,\n",
         "line 2: Frequency: '146.5213' stored as '146.52000' (10 kHz step)"},
        {old + "0,A,146.52,,0,,88.5,88.5,023,NN,FM,5.00,P,,,,\n",
         "line 2: Skip: 'P' has no place in this radio: ignored"},
        {old + "0,Repeater7,146.52,,0,,88.5,88.5,023,NN,FM,5.00,,,,,\n",
         "line 2: Name: 'Repeater7' stored as 'REPEAT' (six characters of 0-9, A-Z, -, / and "
         "space)"},
        {CommunityHeader + "1,A,146.52,,0,,88.5,88.5,023,NN,023,,FM,5.00,,5.0W,,,,,\n",
         "line 2: Power: '5.0W' is no power level of this radio: the default 'High' taken"},
        {old + "0,A,146.52,,0,TSQL-R,88.5,88.5,023,NN,FM,5.00,,,,,\n",
         "line 2: Tone: 'TSQL-R' cannot be set on this radio"},
        {old + "0,A,146.52,,0,DTCS-R,88.5,88.5,023,NN,FM,5.00,,,,,\n",
         "line 2: Tone: 'DTCS-R' cannot be set on this radio"},
        {old + "0,A,146.52,,0,Tone,88.6,88.5,023,NN,FM,5.00,,,,,\n",
         "line 2: rToneFreq: unknown tone '88.6'"},
        {old + "0,A,146.52,,0,DTCS,88.5,88.5,024,NN,FM,5.00,,,,,\n",
         "line 2: DtcsCode: unknown tone '024'"},
        {old + "0,A,146.52,,0,,88.5,88.5,023,NN,AM,5.00,,,,,\n",
         "line 2: Mode: mode 'AM' is not FM or NFM: row skipped"},
        {old + "100,A,146.52,,0,,88.5,88.5,023,NN,FM,5.00,,,,,\n0,B,146.52,,0,,88.5,88.5,023,NN,FM,"
               "5.00,,,,,\n",
         "line 2: Location: rows past the 100 positions of the group skipped: 1 (Locations "
         "100)"},
    };
    for (const ChangeCase& c : cases) {
        const ChImportResult r = fx.import(c.row);
        EXPECT_EQ(rendered(r), std::vector<std::string>{c.message}) << c.row;
    }
    // Locations from 1 unless the file has a 0, or as --location-base says.
    const std::string one =
        CommunityHeader + "1,A,146.52,,0,,88.5,88.5,023,NN,023,,FM,5.00,,,,,,,\n";
    // The file has no Location 0, so Location 1 lands on position 0. Base 0 moves it to position
    // 1, and group 1 shifts it by ChGroupSize.
    EXPECT_FALSE(fx.import(one).table[0].closed());
    EXPECT_EQ(fx.import(one).changedRecords, std::vector<int>{0});
    EXPECT_EQ(fx.import(one, {.locationBase = 0}).changedRecords, std::vector<int>{1});
    EXPECT_EQ(fx.import(one, {.group = 1}).changedRecords, std::vector<int>{ChGroupSize});
    // Under --strict a skipped row and a changed value refuse the file; an ignored column does not.
    EXPECT_FALSE(fx.import(cases[1].row, {.strict = true}).ok());
    EXPECT_FALSE(fx.import(cases[3].row, {.strict = true}).ok());
    EXPECT_TRUE(fx.import(cases[0].row, {.strict = true}).ok());
}

// Excerpts of the lists owners of that layout pass around, as their files have them.
TEST(ChannelCsv, StockCommunityListsImportIntoTheBandTheyFit) {
    const Fixture fx;
    const std::string head =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n";
    // Each row's 50W is no power level of this radio, so PowerDefault is among the tolerated
    // issues.
    const auto row = [](int loc, const std::string& name, const std::string& mhz,
                        const std::string& duplex = "", const std::string& offset = "0.000000") {
        return std::to_string(loc) + "," + name + "," + mhz + "," + duplex + "," + offset +
               ",,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\n";
    };
    const std::string marine = head + row(1, "16", "156.800000") + row(2, "06", "156.300000") +
                               row(3, "09", "156.450000") + row(4, "22A", "157.100000") +
                               row(5, "01", "160.650000", "-", "4.600000");
    const std::string murs = head + row(1, "MURS1", "151.820000") + row(2, "MURS2", "151.880000") +
                             row(3, "MURS3", "151.940000") + row(4, "Blue Dot", "154.570000") +
                             row(5, "Green Dot", "154.600000");
    const std::string weather = head + row(1, "WX1", "162.550000") + row(2, "WX2", "162.400000") +
                                row(3, "WX3", "162.475000") + row(4, "WX7", "162.525000");
    const std::string calling = head + row(1, "6m", "52.525000") + row(2, "2m", "146.520000") +
                                row(3, "1.25m", "223.500000") + row(4, "70cm", "446.000000");
    // The marine, MURS and weather frequencies lie inside the band and all open. Of the calling
    // list only 146.52 does, and the other three rows are skipped. Every opened channel keeps
    // TStep 5.00 as step index 0, which holds each of these frequencies.
    for (const auto& [list, open, skipped] :
         {std::tuple{marine, 5, 0}, std::tuple{murs, 5, 0}, std::tuple{weather, 4, 0},
          std::tuple{calling, 1, 3}}) {
        const ChImportResult r = fx.import(list);
        ASSERT_TRUE(r.ok()) << rendered(r)[0];
        int skips = 0;
        for (const CsvIssue& i : r.issues) {
            skips += i.reason == CsvReason::SkippedOutsideBand;
            EXPECT_TRUE(i.reason == CsvReason::SkippedOutsideBand ||
                        i.reason == CsvReason::PowerDefault || i.reason == CsvReason::NameStored ||
                        i.reason == CsvReason::NumberLikeName ||
                        i.reason == CsvReason::NamesInCapitals)
                << describeIssue(i, english());
        }
        EXPECT_EQ(skips, skipped);
        EXPECT_EQ(static_cast<int>(r.changedRecords.size()), open);
        for (int record : r.changedRecords) {
            EXPECT_EQ(r.table[static_cast<std::size_t>(record)].rxStep(), 0u);
        }
    }
    EXPECT_EQ(fx.import(marine).table[0].rxFrequency(), 15680000u);
    // Offset 4.600000 is stored as 460000 in 10 Hz units.
    EXPECT_EQ(fx.import(marine).table[4].offset(), 460000u);
    // Channel 22A on 12.5 kHz, as some lists give it, keeps its frequency with the step it names.
    const ChImportResult half = fx.import(
        head + "1,X,157.112500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,,,,,,,\n");
    // 157.1125 fits the named 12.5 kHz step exactly, so there is no warning.
    EXPECT_TRUE(half.issues.empty());
    EXPECT_EQ(half.table[0].rxFrequency(), 15711250u);
}

// A channel an owner of the other layout would see at the same place: every setting the file
// has no column for is what a new image opens a channel with.
TEST(ChannelCsv, ACommunityRowReplacesAnOccupiedChannelWhole) {
    Fixture fx;
    // def is changed first, so fields the layout lacks can be traced to it in the result.
    fx.def.setSpUnmute(1);
    fx.def.setPower(3);
    // busy gives every field the community layout lacks a non-default value, so any value carried
    // over into the result would show.
    ChRecord busy = fx.table[0];
    busy.setReverse(true);
    busy.setScrambler(5);
    busy.setCompander(true);
    busy.setBeatShift(true);
    busy.setTwoToneEncode(7);
    busy.setTwoToneDecode(3);
    busy.setPttIdType(1);
    busy.setMskCallList(4);
    busy.setSpUnmute(2);
    busy.setLockout(true);
    fx.table[0] = busy;
    // Position 2 is closed, so the same row there opens a new channel, and the result must equal
    // the replaced position 0.
    fx.table[2].bytes.fill(0xFF);
    // The same row over the occupied 00 and the closed 02; 01 and 09 as the file leaves them.
    const std::string row =
        ",RPT,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,,NFM,5.00,,,,,,,\n";
    // Locations 1, 3 and 10 fall on positions 0, 2 and 9. Location 10 has no name and no TStep.
    const ChImportResult r = fx.import(CommunityHeader + "1" + row + "3" + row +
                                       "10,,146.520000,,0.000000,,88.5,88.5,023,NN,023,,FM,,,,,,,"
                                       ",\n");
    ASSERT_TRUE(r.ok()) << rendered(r)[0];
    EXPECT_TRUE(r.issues.empty()) << rendered(r)[0];
    const ChRecord& replaced = r.table[0];
    EXPECT_EQ(replaced, r.table[2]);
    EXPECT_EQ(replaced.rxFrequency(), 14694000u);
    EXPECT_EQ(replaced.shiftDir(), shift::Minus);
    EXPECT_EQ(replaced.encodeCode(), tone("100.0"));
    EXPECT_TRUE(replaced.narrow());
    // Transmit and receive in their places again, and the rest from the default record.
    EXPECT_FALSE(replaced.reverse());
    EXPECT_EQ(replaced.scrambler(), 0u);
    EXPECT_FALSE(replaced.compander());
    EXPECT_FALSE(replaced.beatShift());
    EXPECT_EQ(replaced.twoToneEncode(), 0u);
    EXPECT_EQ(replaced.twoToneDecode(), 0u);
    EXPECT_EQ(replaced.pttIdType(), 0u);
    EXPECT_EQ(replaced.mskCallList(), 0u);
    EXPECT_EQ(replaced.spUnmute(), 1u);
    EXPECT_EQ(replaced.power(), 3u);
    EXPECT_FALSE(replaced.lockout());
    // A row without a name or TStep over the occupied 09: the name and step a new channel gets.
    EXPECT_EQ(IicToChName(r.table[9].nameBytes()), "CH-09");
    EXPECT_EQ(r.table[9].decodeCode(), ToneOffCode);
    EXPECT_EQ(r.table[9].power(), 3u);
    EXPECT_EQ(r.table[9].rxStep(), fx.def.rxStep());
    // changedRecords holds all three positions. replacedRecords holds only the occupied ones,
    // because opening the closed position 2 is no replacement.
    EXPECT_EQ(r.changedRecords, (std::vector<int>{0, 2, 9}));
    EXPECT_EQ(r.replacedRecords, (std::vector<int>{0, 9}));
    EXPECT_EQ(replacedNotice(r, english()), "Occupied positions, replaced whole: 00, 09");
    // Our own layout carries every field: it edits a channel, it does not replace one.
    const ChImportResult native = fx.import(exportChannels(r.table, ChCsvFormat::Native));
    EXPECT_TRUE(native.replacedRecords.empty());
    EXPECT_EQ(replacedNotice(native, english()), "");
}

// Frequencies are kept exactly by any step that holds them; TStep only says which is preferred.
TEST(ChannelCsv, CommunityFrequenciesTakeTheNearestStepThatHoldsThem) {
    const Fixture fx;
    struct Case {
        const char* rx;
        const char* duplex;
        const char* offset;
        const char* tstep;
        uint32_t storedRx;
        unsigned rxStep;
        uint32_t storedTx;  // split only
        unsigned txStep;
        const char* warning;
    };
    // Step indexes: 0 is 5 kHz, 1 is 6.25, 2 is 10, 3 is 12.5, 4 is 15, 5 is 20, 6 is 25 and 9 is
    // 100. Among the steps that hold the value, the one nearest TStep wins, and a tie goes to the
    // finer step. So 146.52 with 25.00 gets 20 over 30, and 146.505 gets 15, because only 5 and 15
    // hold it. 145.2125 is not a multiple of 5 kHz, so it takes 6.25.
    const Case cases[] = {
        // The file's own step when it holds the value.
        {"146.520000", "", "0", "5.00", 14652000, 0, 0, 0, ""},
        {"145.212500", "", "0", "6.25", 14521250, 1, 0, 0, ""},
        // 12.5 does not hold 146.52: 10 and 15 do, equally near; the finer wins.
        {"146.520000", "", "0", "12.50", 14652000, 2, 0, 0, ""},
        {"145.212500", "", "0", "5.00", 14521250, 1, 0, 0, ""},
        // 25 does not hold 146.52: 20 and 30 do, equally near; 146.505 only 5 and 15.
        {"146.520000", "", "0", "25.00", 14652000, 5, 0, 0, ""},
        {"146.505000", "", "0", "25.00", 14650500, 4, 0, 0, ""},
        // A step the radio lacks is only a preference too.
        {"146.520000", "", "0", "8.33", 14652000, 2, 0, 0, ""},
        {"144.000000", "", "0", "100.00", 14400000, 9, 0, 0, ""},
        // Split: the transmit frequency gets a step of its own.
        {"146.520000", "split", "147.006250", "12.50", 14652000, 2, 14700625, 1, ""},
        {"145.212500", "split", "146.000000", "5.00", 14521250, 1, 14600000, 0, ""},
        // No step holds it: the existing rounding to the step nearest TStep, with its word.
        // Cut down as typing it would be; the value the step holds nearest is named.
        {"146.5213", "", "0", "12.50", 14651250, 3, 0, 0,
         "line 2: Frequency: '146.5213' stored as '146.51250' (12.5 kHz step; the nearest value "
         "the step holds is 146.52500)"},
        {"145.200000", "split", "146.00010", "6.25", 14520000, 1, 14600000, 1,
         "line 2: Offset: '146.00010' stored as '146.00000' (6.25 kHz step)"},
    };
    for (const Case& c : cases) {
        const std::string text = CommunityHeader + "1,A," + c.rx + "," + c.duplex + "," + c.offset +
                                 ",,88.5,88.5,023,NN,023,,FM," + c.tstep + ",,,,,,,\n";
        const ChImportResult r = fx.import(text);
        ASSERT_TRUE(r.ok()) << text << rendered(r)[0];
        const ChRecord& ch = r.table[0];
        EXPECT_EQ(ch.rxFrequency(), c.storedRx) << text;
        EXPECT_EQ(ch.rxStep(), c.rxStep) << text;
        EXPECT_EQ(ch.txFrequency(), c.storedTx) << text;
        if (c.storedTx != 0) {
            EXPECT_EQ(ch.txStep(), c.txStep) << text;
        }
        const std::vector<std::string> expected =
            *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{};
        EXPECT_EQ(rendered(r), expected) << text;
    }
}

// Characters a spreadsheet or a web page leaves unseen at a field's ends: gone from number and
// keyword fields with one word a row, never an error, even under --strict. Inside a value they
// stay, and every message shows them escaped, as it shows a direction mark in a name.
TEST(ChannelCsv, InvisibleCharactersAreRemovedOrShownNeverHidden) {
    const Fixture fx;
    const std::string bom = "\xEF\xBB\xBF";
    const std::string zwsp = "\xE2\x80\x8B";
    const std::string nbsp = "\xC2\xA0";
    const std::string tail = ",0,0,0,Off,0,0,0,QT/DQT,DTMF,0";
    // Stray characters at a field's ends are removed with one message per row. Code points are
    // listed once each, in the order first met, and fields in column order. A no-break space
    // followed by a plain space both go.
    const ChangeCase cases[] = {
        {bom + "L,1,01,1,145.5,simplex,,,5,,0,OFF,OFF,High,A" + tail,
         "line 2: U+FEFF removed from 'group'"},
        {"L,1,01,1,145.5" + zwsp + ",simplex,,,5,,0,OFF,OFF,High,A" + tail,
         "line 2: U+200B removed from 'rx_mhz'"},
        {"L,1,01,1,145.5,simplex,,,5,,0,OFF,OFF,High" + nbsp + " ,A" + tail,
         "line 2: U+00A0 removed from 'power'"},
        {"L,1,01,1," + nbsp + "145.5" + zwsp + ",simplex,,,5,,0," + bom + "OFF,OFF,High" + zwsp +
             ",A" + tail,
         "line 2: U+00A0, U+200B, U+FEFF removed from 'rx_mhz, dec_tone, power'"},
    };
    for (const ChangeCase& c : cases) {
        // Strict accepts these rows too, with the same single message.
        for (const bool strict : {false, true}) {
            const ChImportResult r = fx.import(NativeHeader + c.row + "\r\n", {.strict = strict});
            ASSERT_TRUE(r.ok()) << c.row << "\n" << rendered(r)[0];
            EXPECT_EQ(rendered(r), std::vector<std::string>{c.message});
            EXPECT_EQ(r.table[1].rxFrequency(), 14550000u);
            // With the stray characters gone, High reads as power 4.
            EXPECT_EQ(r.table[1].power(), 4u);
        }
    }
    const ChImportResult community =
        fx.import(CommunityHeader + "1,A,146.52" + zwsp +
                  ",,0,,88.5,88.5,023,NN,023,,FM,5.00,,High" + nbsp + ",,,,,\n");
    ASSERT_TRUE(community.ok()) << rendered(community)[0];
    EXPECT_EQ(rendered(community),
              std::vector<std::string>{"line 2: U+200B, U+00A0 removed from 'Frequency, Power'"});
    EXPECT_EQ(community.table[0].rxFrequency(), 14652000u);

    // Left inside a value, or in a name, they are shown escaped: no message contradicts itself,
    // and a right-to-left mark cannot turn the line around.
    const ChangeCase shown[] = {
        {"L,1,01,1,145." + zwsp + "5,simplex,,,5,,0,OFF,OFF,High,A" + tail,
         "line 2: rx_mhz: '145.\\xe2\\x80\\x8b5' is not a number of MHz"},
        {"L,1,01,1,145.5,simplex,,,5,,0,OFF,OFF,Hi" + nbsp + "gh,A" + tail,
         "line 2: power: unknown value 'Hi" + nbsp + "gh' (one of Low1, Low2, Low3, Mid, High)"},
        {"L,1,01,1,145.5,simplex,,,5,,0,OFF,OFF,High,\xE2\x80\x8FRPT" + tail,
         "line 2: name: '\\xe2\\x80\\x8fRPT' stored as 'RPT' (six characters of 0-9, A-Z, -, / "
         "and space)"},
        {"L,1,01,1,145.5,simplex,,,5,,0,OFF,OFF,High,\xE2\x81\xA7"
         "AB\xE2\x81\xA9" +
             tail,
         "line 2: name: '\\xe2\\x81\\xa7AB\\xe2\\x81\\xa9' stored as 'AB' (six characters of "
         "0-9, A-Z, -, / and space)"},
    };
    for (const ChangeCase& c : shown) {
        EXPECT_EQ(rendered(fx.import(NativeHeader + c.row + "\r\n")),
                  std::vector<std::string>{c.message});
    }
}

// A German sheet saved with commas quotes its decimal-comma numbers: the refusal says why and
// what to do, in every number column of both layouts, and only there.
TEST(ChannelCsv, ADecimalCommaInACommaFileIsRefusedWithTheWayOut) {
    const Fixture fx;
    const std::string tail = ",0,0,0,Off,0,0,0,QT/DQT,DTMF,0";
    const std::string hint =
        " uses a decimal comma; save the sheet with semicolons, or use a decimal point";
    // Quoting keeps '145,775' as one field, so the number reader can recognise a decimal comma
    // rather than a field split. pos is no number column and gets the plain range message.
    const ChangeCase cases[] = {
        {"L,1,01,1,\"145,775\",simplex,,,5,,0,OFF,OFF,High,A" + tail,
         "line 2: rx_mhz: 145,775" + hint},
        {"L,1,01,1,145,plus,,\"0,6\",5,,0,OFF,OFF,High,A" + tail, "line 2: offset_mhz: 0,6" + hint},
        {"L,1,01,1,145,simplex,,,\"12,5\",,0,OFF,OFF,High,A" + tail,
         "line 2: rx_step_khz: 12,5" + hint},
        {"L,1,01,1,145,simplex,,,5,,0,OFF,\"88,5\",High,A" + tail, "line 2: enc_tone: 88,5" + hint},
        // Not a number column: the plain refusal.
        {"L,\"1,5\",01,1,145,simplex,,,5,,0,OFF,OFF,High,A" + tail,
         "line 2: pos: '1,5' is not a number in 0-105"},
    };
    for (const ChangeCase& c : cases) {
        const ChImportResult r = fx.import(NativeHeader + c.row + "\r\n");
        EXPECT_FALSE(r.ok()) << c.row;
        EXPECT_EQ(rendered(r), std::vector<std::string>{c.message});
    }
    EXPECT_EQ(rendered(fx.import(CommunityHeader +
                                 "1,A,\"146,52\",,0,,88.5,88.5,023,NN,023,,FM,5.00,,High,,,,,\n")),
              std::vector<std::string>{"line 2: Frequency: 146,52" + hint});
    // Saved with semicolons, the same numbers import.
    const ChImportResult semicolons = fx.import(replaceAll(
        replaceAll(NativeHeader + "L,1,01,1,145.5,plus,,0.6,12.5,,0,OFF,88.5,High,A" + tail, ",",
                   ";"),
        ".", ","));
    ASSERT_TRUE(semicolons.ok()) << rendered(semicolons)[0];
    EXPECT_EQ(semicolons.table[1].offset(), 60000u);
}

// Old Mac files end their lines in CR alone: the lines are lines, numbered as the file's.
TEST(ChannelCsv, LinesEndingInCrAloneAreLines) {
    const Fixture fx;
    const std::string row =
        "L,1,01,1,145.5,simplex,,,5,,0,OFF,OFF,High,A,0,0,0,Off,0,0,0,QT/DQT,"
        "DTMF,0";
    const std::string header = replaceAll(NativeHeader, "\r\n", "\r");
    // Header, a row, an empty line and a second row, all ended by CR alone, with none after the
    // last row.
    const ChImportResult r = fx.import(header + row + "\r\r" + replaceAll(row, "L,1,01", "L,2,02"));
    ASSERT_TRUE(r.ok()) << rendered(r)[0];
    EXPECT_EQ(r.changedRecords, (std::vector<int>{1, 2}));
    // A line break inside quotes counts as the reader counts it, CR alone included.
    EXPECT_EQ(rendered(fx.import(header + "\"L\rX\",1,01,0\rL,2,02,0\r\rL,2,02,0\r")),
              (std::vector<std::string>{"line 2: group: unknown value 'L\\x0dX' (one of L, R)",
                                        "line 6: channel L 02 is listed again (first on line 4)"}));
}

}  // namespace
}  // namespace rq810

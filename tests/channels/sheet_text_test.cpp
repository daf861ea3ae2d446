/*
 * Tests reading channel spreadsheets in whatever form a spreadsheet program saved or copied them.
 * decodeSheet finds the encoding from the byte-order mark and converts UTF-16 to UTF-8.
 * detectSeparator chooses a separator from the first line. useDecimalPoints turns decimal commas
 * into points in the number columns. importChannels then parses the result against a fixture
 * table. retargetChannelCsv rewrites pasted rows as a whole file for a chosen group and position,
 * and namePastedLines maps issue lines back to the paste. Most tests compare a variant's import
 * with that of its comma-separated UTF-8 original.
 */
#include "channels/sheet_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "channels/ch_name.h"
#include "channels/channel_csv.h"
#include "channels/channel_table_ops.h"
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
using test::tone;

// Group numbers passed to retargetChannelCsv, recordIndexOf and the import's group option.
constexpr int Left = 0;
constexpr int Right = 1;

// A few open channels whose export has every kind of number: frequencies, an offset, steps with
// decimals and tones.
struct Radio {
    // def is the default record: it fills the call and VFO slots and is passed to every import.
    ChTable table{};
    ChRecord def = openRecord(14400000, 0, "");

    // Every record is erased first, so only the two open channels and the call and VFO slots
    // appear in an export. Record 0 is a plus-shift repeater with a 0.6 MHz offset (60000 in 10 Hz
    // units). Record 42 is split with a transmit step and tones both ways.
    Radio() {
        for (ChRecord& r : table) {
            r.bytes.fill(0xFF);
        }
        ChRecord a = openRecord(14512500, 3, "RPT1");
        a.setShiftDir(shift::Plus);
        a.setOffset(60000);
        a.setEncodeCode(tone("67.0"));
        table[0] = a;
        ChRecord b = openRecord(15000000, 1, "SPLIT");
        b.setTxFrequency(15500625);
        b.setTxStep(1);
        b.setDecodeCode(tone("D023I"));
        b.setEncodeCode(tone("103.5"));
        table[42] = b;
        for (int i : chrec::CallAndVfo) {
            table[static_cast<std::size_t>(i)] = def;
            table[static_cast<std::size_t>(i)].setNameBytes(ChNameToIic(""));
        }
    }

    ChImportResult import(const std::string& text, ChImportOptions options = {}) const {
        // Every import starts from the same fixture, so results from different texts can be
        // compared directly.
        return importChannels(text, {table, table, def, BandMin, BandMax, 0}, options);
    }
};

std::string replaced(std::string s, char from, char to) {
    std::replace(s.begin(), s.end(), from, to);
    return s;
}

// ASCII and UTF-8 text as a spreadsheet saves it in the given encoding, byte-order mark first.
std::string encoded(const std::string& utf8, SheetEncoding encoding) {
    if (encoding == SheetEncoding::Utf8) {
        return utf8;
    }
    // A byte-order mark before UTF-8 text is the three bytes EF BB BF.
    if (encoding == SheetEncoding::Utf8Bom) {
        return "\xEF\xBB\xBF" + utf8;
    }
    const bool big = encoding == SheetEncoding::Utf16Be;
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    std::u32string points;
    // The input must be well-formed UTF-8, because continuation bytes are not checked. The lead
    // byte gives the length, and the mask keeps its payload bits. For example, C3 A9 gives 0x03,
    // then (0x03 << 6) | 0x29 = 0xE9.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        points += c;
        i += length;
    }
    // Appends one 16-bit unit in the chosen byte order.
    const auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        out += big ? high : low;
        out += big ? low : high;
    };
    for (char32_t c : points) {
        // Code points above the 16-bit range become a surrogate pair. For example, U+1F600 leaves
        // 0xF600, giving 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

constexpr SheetEncoding Encodings[] = {SheetEncoding::Utf8, SheetEncoding::Utf8Bom,
                                       SheetEncoding::Utf16Le, SheetEncoding::Utf16Be};

// Two rows in the other layout the import recognises: a shifted repeater, and a split channel
// whose transmit frequency is in the Offset column.
const std::string Community =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power\n"
    "1,RPT,145.600000,-,0.600000,Tone,67.0,88.5,023,NN,023,Tone->Tone,FM,12.50,,High\n"
    "2,SPLIT,145.212500,split,150.012500,TSQL,88.5,103.5,023,NN,023,Tone->Tone,NFM,6.25,,Mid\n";

TEST(SheetText, EverySeparatorEncodingAndDecimalCommaImportsAsTheCommaFile) {
    const Radio radio;
    // Our layout unchanged imports as no change; the community file as its comma original.
    const std::string native = exportChannels(radio.table, ChCsvFormat::Native);
    // Shows that the export has a decimal frequency, a shift word and a decimal step, so the
    // decimal-comma variants below are exercised.
    ASSERT_NE(native.find("145.12500,plus,,0.60000,12.5"), std::string::npos) << native;
    const ChImportResult communityOriginal = radio.import(Community);
    ASSERT_TRUE(communityOriginal.ok());
    // Location 1 and 2 land in records 0 and 1.
    ASSERT_EQ(communityOriginal.changedRecords, (std::vector<int>{0, 1}));
    for (const std::string* text : {&native, &Community}) {
        for (const char separator : {',', ';', '\t'}) {
            // Neither layout has a comma or a point other than as separator or decimal point.
            std::string sheet = replaced(*text, ',', separator);
            if (separator != ',') {
                sheet = replaced(sheet, '.', ',');
            }
            for (const SheetEncoding encoding : Encodings) {
                const ChImportResult r = radio.import(encoded(sheet, encoding));
                const auto at = testing::Message()
                                << std::string(encodingName(encoding)) << " '" << separator << "' "
                                << (rendered(r).empty() ? "" : rendered(r)[0]);
                ASSERT_TRUE(r.ok()) << at;
                EXPECT_TRUE(r.issues.empty()) << at;
                // Native text imports as the unchanged fixture table.
                EXPECT_EQ(r.table, text == &native ? radio.table : communityOriginal.table) << at;
            }
        }
    }
}

// The separator is chosen from the first non-blank line, outside quotes. In these cases a tie
// between comma and another separator goes to the comma, and a tie between semicolon and tab goes
// to the tab. A line with no separator, or empty text, gives a comma.
TEST(SheetText, TheSeparatorIsTheFirstLinesOwnQuotesAndBlankLinesAside) {
    const std::pair<std::string, char> cases[] = {
        {"a,b,c\n1;2;3;4;5\n", ','},
        {"a;b;c\n", ';'},
        {"a\tb\tc\r\n", '\t'},
        {"\"x,y,z\";b;c\n", ';'},
        {"\"x;y\"\t\"p;q\"\tc\n", '\t'},
        {"\n  \r\nq;r\n", ';'},
        {"a;b,c\n", ','},
        {"a;b\tc\n", '\t'},
        {"just text\n", ','},
        {"", ','},
    };
    for (const auto& [text, separator] : cases) {
        EXPECT_EQ(detectSeparator(text), separator) << text;
    }
}

TEST(SheetText, Utf16FilesBecomeUtf8WhateverTheyHold) {
    // Characters of two, three and four UTF-8 bytes, so UTF-16 conversion covers a surrogate pair.
    const std::string text = "name,NOTE\nA,\xE4\xB8\xAD \xF0\x9F\x93\xBB \xC3\x9F\n";
    for (const SheetEncoding encoding : Encodings) {
        const DecodedSheet d = decodeSheet(encoded(text, encoding));
        EXPECT_EQ(d.encoding, encoding);
        EXPECT_EQ(d.text, text) << encodingName(encoding);
    }
    // A lone surrogate and a last odd byte cannot be read: each shows as U+FFFD.
    EXPECT_EQ(decodeSheet(std::string("\xFF\xFE"
                                      "A\0\x00\xD8"
                                      "B\0C",
                                      9))
                  .text,
              "A\xEF\xBF\xBD"
              "B\xEF\xBF\xBD");
    // A big-endian low surrogate with no high surrogate before it.
    EXPECT_EQ(decodeSheet(std::string("\xFE\xFF\xDC\x00\0A", 6)).text,
              "\xEF\xBF\xBD"
              "A");
}

TEST(SheetText, OnlyNumberColumnsLoseTheirDecimalComma) {
    CsvText csv = parseCsv("Name;Frequency;Comment;TStep\n3,5;145,6;1,5;-0,5\n", ';');
    // The header row decides which columns are numbers: Frequency and TStep change, while Name and
    // Comment keep their commas.
    useDecimalPoints(csv, csv.records[0].fields);
    EXPECT_EQ(csv.records[1].fields, (std::vector<std::string>{"3,5", "145.6", "1,5", "-0.5"}));
    // Not numbers: left for the import to name.
    csv = parseCsv("rx_mhz;dec_tone;tx_mhz;offset_mhz\n1,2,3;D023N;145,;,\n", ';');
    useDecimalPoints(csv, csv.records[0].fields);
    // Text that is no plain decimal number keeps its commas, so the import can report the
    // original.
    EXPECT_EQ(csv.records[1].fields, (std::vector<std::string>{"1,2,3", "D023N", "145,", ","}));
}

TEST(SheetText, LinesAreNamedAsTheFileNumbersThem) {
    const Radio radio;
    const std::string native = exportChannels(radio.table, ChCsvFormat::Native);
    // The header line alone, turned into a semicolon-separated header.
    const std::string head = replaced(native.substr(0, native.find('\n') + 1), ',', ';');
    // Blank lines and line breaks inside quotes count, as in a comma file.
    EXPECT_EQ(rendered(radio.import(head + "L;3;03;0\n\n\"x\ny\";3;03;0\nL;3;03;0\n")),
              (std::vector<std::string>{"line 4: group: unknown value 'X\\x0aY' (one of L, R)",
                                        "line 6: channel L 03 is listed again (first on line 2)"}));
    EXPECT_EQ(rendered(radio.import(head + "L;3;03;0\n\nL;4;\"04;0\n")),
              std::vector<std::string>{"line 4: unterminated quoted field"});
}

TEST(SheetText, AHeaderOfNeitherLayoutNamesHowTheFileWasRead) {
    const Radio radio;
    const std::string ours =
        "group,pos,label,open,rx_mhz,mode,tx_mhz,offset_mhz,rx_step_khz,tx_step_khz,reverse,"
        "dec_tone,enc_tone,power,name,lockout,beat_shift,narrow,scrambler,compander,tt_enc,tt_dec,"
        "sp_unmute,ptt_id,msk_call";
    // Each rejected header gives two issues: the expected header with the first column as read,
    // then the encoding and separator found.
    const auto message = [&](const std::string& column, const std::string& readAs) {
        return std::vector<std::string>{
            "line 1: the header must be " + ours + " (column 1 reads '" + column + "')",
            "line 1: read as " + readAs};
    };
    EXPECT_EQ(rendered(radio.import(encoded("Kanal;Frequenz\n", SheetEncoding::Utf16Le))),
              message("Kanal", "UTF-16 LE with semicolons between fields"));
    EXPECT_EQ(rendered(radio.import(encoded("Kanal\tFrequenz\n", SheetEncoding::Utf16Be))),
              message("Kanal", "UTF-16 BE with tabs between fields"));
    EXPECT_EQ(rendered(radio.import(encoded("Kanal,Frequenz\n", SheetEncoding::Utf8Bom))),
              message("Kanal", "UTF-8 BOM with commas between fields"));
    // Empty text is read as UTF-8 with commas, and its first column is empty.
    EXPECT_EQ(rendered(radio.import("")), message("", "UTF-8 with commas between fields"));
    // A single line of megabytes: the message shows its first 200 characters, escaped.
    std::string huge = "\x1b[2J";
    // A single line of over four mebibytes, beginning with an escape sequence.
    while (huge.size() < 4 * 1024 * 1024) {
        huge +=
            "\xE4\xB8\xAD"
            "abcdefghi";
    }
    const std::vector<std::string> words = rendered(radio.import(huge + "\n"));
    ASSERT_EQ(words.size(), 2u);
    std::string shown = "\\x1b[2J";
    while (shown.size() < 400) {
        shown +=
            "\xE4\xB8\xAD"
            "abcdefghi";
    }
    // 7 + 19 * 10 characters, then three of the next ten.
    shown = shown.substr(0, 7 + 19 * 12) +
            "\xE4\xB8\xAD"
            "ab...";
    EXPECT_EQ(words[0], "line 1: the header must be " + ours + " (column 1 reads '" + shown + "')");
    EXPECT_EQ(words[1], "line 1: read as UTF-8 with commas between fields");
}

TEST(SheetText, ExcerptsCountCharactersAndNeverCutAnEscape) {
    // Text of exactly the limit gets no ellipsis.
    EXPECT_EQ(shownExcerpt("abc", 3), "abc");
    EXPECT_EQ(shownExcerpt("abcd", 3), "abc...");
    // The limit counts characters, not bytes: two three-byte characters fill a limit of 2.
    EXPECT_EQ(shownExcerpt("\xE4\xB8\xAD\xE6\x96\x87x", 2), "\xE4\xB8\xAD\xE6\x96\x87...");
    // A control character shows as \x09, which counts four characters and is dropped whole if it
    // would pass the limit. At 6 it just fits; at 7 the whole text fits.
    EXPECT_EQ(shownExcerpt("ab\tc", 4), "ab...");
    EXPECT_EQ(shownExcerpt("ab\tc", 6), "ab\\x09...");
    EXPECT_EQ(shownExcerpt("ab\tc", 7), "ab\\x09c");
}

TEST(SheetText, AFileAsGermanCalcWritesItImportsAsItsCommaOriginal) {
    // Read in binary, so the file's own bytes and line endings reach the import unchanged.
    std::ifstream in(std::filesystem::path(RQ810_SOURCE_DIR) / "tests" / "channels" / "fixtures" /
                         "calc-de-semicolon.csv",
                     std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string calc = bytes.str();
    const std::string original =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n"
        "1,DB0ABC,145.600000,-,0.600000,Tone,67.0,88.5,023,NN,023,Tone->Tone,FM,12.50,,High,"
        "Relais Marktstra\xC3\x9F"
        "e,,,,\n"
        "2,S20,145.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,,High,,,,,\n"
        "3,TSQL,146.520000,,0.000000,TSQL,88.5,103.5,023,NN,023,Tone->Tone,FM,12.50,S,High,"
        "\"Treff; abends\",,,,\n"
        "4,DCS,144.812500,+,0.600000,DTCS,88.5,88.5,754,RN,754,Tone->Tone,FM,6.25,,Mid,,,,,\n"
        "5,SPLIT,145.212500,split,150.012500,,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,"
        "\n";
    const Radio radio;
    const ChImportResult fromCalc = radio.import(calc);
    const ChImportResult fromOriginal = radio.import(original);
    ASSERT_TRUE(fromCalc.ok()) << rendered(fromCalc)[0];
    // Reading the saved file must give the same issues as the original, as well as the same table.
    EXPECT_EQ(rendered(fromCalc), rendered(fromOriginal));
    EXPECT_EQ(fromCalc.table, fromOriginal.table);
    EXPECT_EQ(fromCalc.changedRecords, (std::vector<int>{0, 1, 2, 3, 4}));
    // Values are in 10 Hz units: 145.6 MHz is 14560000, and the 0.6 MHz offset is 60000.
    EXPECT_EQ(fromCalc.table[0].rxFrequency(), 14560000u);
    EXPECT_EQ(fromCalc.table[0].offset(), 60000u);
    EXPECT_EQ(fromCalc.table[0].encodeCode(), tone("67.0"));
    EXPECT_EQ(fromCalc.table[2].decodeCode(), tone("103.5"));
    EXPECT_EQ(fromCalc.table[3].rxFrequency(), 14481250u);
    EXPECT_EQ(fromCalc.table[3].decodeCode(), tone("D754N"));
    // The split row's Offset column became its transmit frequency.
    EXPECT_EQ(fromCalc.table[4].txFrequency(), 15001250u);
}

// Rows copied from a spreadsheet: tab-separated, decimal commas, with or without our header, the
// label column in or out. Each pastes as the comma rows with our header do.
TEST(SheetText, ClipboardRowsPasteWithOrWithoutTheHeader) {
    const Radio radio;
    const std::string native = exportChannels(radio.table, ChCsvFormat::Native);
    const std::string rows = native.substr(native.find('\n') + 1);
    const std::string row0 = rows.substr(0, rows.find('\n') + 1);
    // The export row for record 42, which is the split channel.
    const std::string row42 = rows.substr(
        rows.find("L,42,"), rows.find('\n', rows.find("L,42,")) - rows.find("L,42,") + 1);
    const std::string copied = native.substr(0, native.find('\n') + 1) + row0 + row42;
    // Drops the third field, the label column, from every line: text up to the second comma, then
    // from the third comma on.
    const auto withoutLabel = [](const std::string& text) {
        std::string out;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const auto second = line.find(',', line.find(',') + 1);
            out += line.substr(0, second) + line.substr(line.find(',', second + 1)) + "\n";
        }
        return out;
    };
    // As a spreadsheet with decimal commas copies rows: commas become tabs, then points become
    // commas.
    const auto tabbed = [](const std::string& text) {
        return replaced(replaced(text, ',', '\t'), '.', ',');
    };
    const std::string header = copied.substr(0, copied.find('\n') + 1);
    const std::string body = copied.substr(header.size());
    // The comma rows with the header give the reference result; the other clips must match it.
    const ChCsvRetarget expected = retargetChannelCsv(copied, Right, 10);
    ASSERT_TRUE(expected.recognised);
    ASSERT_EQ(expected.rows, 2);
    const ChImportResult pasted = radio.import(expected.text, {.group = Right, .locationBase = 1});
    ASSERT_TRUE(pasted.ok()) << rendered(pasted)[0];
    // The two rows go to consecutive positions 10 and 11 of the Right group, whatever positions
    // they had in the export.
    EXPECT_EQ(pasted.changedRecords,
              (std::vector<int>{recordIndexOf(Right, 10), recordIndexOf(Right, 11)}));
    EXPECT_EQ(pasted.table[recordIndexOf(Right, 11)].txFrequency(), 15500625u);
    // Each variant, with or without header, tabs or label column, and one with a leading blank
    // line, must import to the same table.
    for (const std::string& clip : {tabbed(copied), tabbed(body), body, tabbed(withoutLabel(body)),
                                    withoutLabel(body), "\n" + tabbed(withoutLabel(copied))}) {
        const ChCsvRetarget r = retargetChannelCsv(clip, Right, 10);
        EXPECT_TRUE(r.recognised) << clip;
        EXPECT_EQ(r.rows, 2) << clip;
        const ChImportResult result = radio.import(r.text, {.group = Right, .locationBase = 1});
        ASSERT_TRUE(result.ok()) << clip << "\n" << r.text << "\n" << rendered(result)[0];
        EXPECT_EQ(result.table, pasted.table) << clip;
    }
    // Text that starts as no channel row is not taken for one.
    for (const char* text : {"just text", "1\t145,5\tCH1\n", "Name;Frequency\nA;145,5\n"}) {
        // Plain text, rows of another shape, and another program's header are all refused.
        EXPECT_FALSE(retargetChannelCsv(text, Left, 0).recognised) << text;
    }
    // A row with an open quote is still recognised, and the import reports the quote.
    const ChCsvRetarget open = retargetChannelCsv("L\t3\t\"03\n", Left, 0);
    EXPECT_TRUE(open.recognised);
    EXPECT_EQ(rendered(radio.import(open.text)),
              std::vector<std::string>{"line 1: unterminated quoted field"});
    // Community rows keep working through the clipboard, tab-separated with decimal commas.
    const ChCsvRetarget community = retargetChannelCsv(tabbed(Community), Left, 20);
    ASSERT_TRUE(community.recognised && community.community);
    const ChImportResult c = radio.import(community.text, {.locationBase = 1});
    ASSERT_TRUE(c.ok()) << rendered(c)[0];
    EXPECT_EQ(c.table[20].rxFrequency(), 14560000u);
    EXPECT_EQ(c.table[21].txFrequency(), 15001250u);
}

// The import reads the rows rewritten, under a header of its own: its lines are named back as
// the user pasted them, from 1, blank rows counted, a header line only when the paste had one.
TEST(SheetText, PastedRowsAreNamedByTheirLineInThePaste) {
    const Radio radio;
    const std::string native = exportChannels(radio.table, ChCsvFormat::Native);
    const std::string header = native.substr(0, native.find('\n') + 1);
    std::string lowerRow = native.substr(header.size());
    lowerRow = lowerRow.substr(0, lowerRow.find('\n') + 1);
    // Only the name is put in lower case, so the import changes nothing else in the row.
    lowerRow.replace(lowerRow.find("RPT1"), 4, "rpt1");
    struct Case {
        std::string paste;
        std::vector<std::string> messages;
    };
    // Lines are counted from 1 in the paste, with blank lines, lines inside quotes and a pasted
    // header all counted. Lower-case names on several lines come back as one message listing each
    // line.
    const Case cases[] = {
        {"L\t1\t01\t1\t999\n", {"line 1: expected 25 fields, found 5"}},
        {"\nL\t1\t01\t1\t999\n\nL\t2\t02\t1\t999\n",
         {"line 2: expected 25 fields, found 5", "line 4: expected 25 fields, found 5"}},
        {"L,1,01,1,\"a\nb\",x\nL,2,02,1,999\r",
         {"line 1: expected 25 fields, found 6", "line 3: expected 25 fields, found 5"}},
        {header + "L,1,01,1,999\n", {"line 2: expected 25 fields, found 5"}},
        {"\n\n" + lowerRow + "\n" + lowerRow,
         {"names put in capitals, as the radio shows them: lines 3, 5"}},
    };
    for (const Case& c : cases) {
        const ChCsvRetarget r = retargetChannelCsv(c.paste, Left, 10);
        ASSERT_TRUE(r.recognised) << c.paste;
        ChImportResult result = radio.import(r.text, {.locationBase = 1});
        // The issues carry the rewritten text's lines until namePastedLines maps them back to the
        // paste, so it must run before they are rendered.
        r.namePastedLines(result.issues);
        EXPECT_EQ(rendered(result), c.messages) << c.paste;
    }
}

}  // namespace
}  // namespace rq810

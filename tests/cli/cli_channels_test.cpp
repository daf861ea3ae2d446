/*
 * Drives the command-line program's channel export and import end to end through test::Cli and
 * checks exact CSV text, stderr messages and exit codes. Each case builds a data file, either with
 * knownImage, which writes two channel records straight into a MemoryImage, or with the program's
 * new command. It then exports the file with channels and feeds edited text back through
 * import-channels. Refused imports are checked to leave no output file.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "channels/channel_record.h"
#include "channels/ctdcs.h"
#include "cli/cli_support.h"

namespace rq810 {
namespace {

// Turns a tone's display text into its stored code by passing the text's index in the CtdcsName
// list to ctdcsCodeOf, so the records below hold codes for OFF and 67.0 without raw values.
uint16_t toneCodeOf(const std::string& text) {
    const auto names = CtdcsName("OFF");
    return ctdcsCodeOf(
        static_cast<int>(std::find(names.begin(), names.end(), text) - names.begin()));
}

// A data file with a few channels written straight into the record bytes.
std::string knownImage() {
    MemoryImage image;
    InitTempArray(image);
    ChRecord r;
    r.bytes.fill(0);
    // Held in tens of hertz: 14512500 is exported as 145.12500 MHz, and the offset 60000 below as
    // 0.60000.
    r.setRxFrequency(14512500);
    // Step 3 is exported as 12.5 in rx_step_khz; the split copy's tx step 1 comes out as 6.25.
    r.setRxStep(3);
    r.setShiftDir(shift::Plus);
    r.setOffset(60000);
    r.setDecodeCode(toneCodeOf("OFF"));
    r.setEncodeCode(toneCodeOf("67.0"));
    r.setPower(4);
    r.setNameBytes({'R', 'P', 'T', '1', 0xFF, 0xFF});
    r.setNarrow(true);
    r.setTwoToneEncode(40);  // outside its list: exported as stored
    image.copyIn(recordAddress(7), r.bytes);
    ChRecord split = r;
    split.setShiftDir(shift::None);
    split.setTxFrequency(15001250);
    split.setTxStep(1);
    split.setNameBytes({'A', ',', 'B', 0xFF, 0xFF, 0xFF});
    split.setTwoToneEncode(2);
    split.setScrambler(7);
    // Position 100 of group 1 is exported as row R,100 with label L0, so each group holds one open
    // channel.
    image.copyIn(recordAddress(recordIndexOf(1, 100)), split.bytes);
    return {image.bytes().begin(), image.bytes().end()};
}

TEST(CliChannels, ExportsOpenChannelsAsStored) {
    test::Cli cli;
    test::writeFile(cli.path("k.dat"), knownImage());
    auto r = cli.run("channels", {cli.path("k.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> rows;
    // getline splits on LF only, so each row keeps the CR of the export's CRLF line ends, hence
    // the trailing \r in the expected rows.
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), 7u);  // header, L07, L CALL, L VFO, R L0, R CALL, R VFO
    EXPECT_EQ(rows[0].substr(0, 24), "group,pos,label,open,rx_");
    // The stored two-tone value 40 appears as ?40, a raw value marked as outside its list; with
    // shift plus, tx_mhz and tx_step stay empty and the offset is filled.
    EXPECT_EQ(rows[1],
              "L,7,07,1,145.12500,plus,,0.60000,12.5,,0,OFF,67.0,High,RPT1,0,0,1,Off,0,?40,0,"
              "QT/DQT,DTMF,0\r");
    // The split row fills tx_mhz 150.01250 and tx step 6.25 and leaves the offset empty; scrambler
    // 7 reads User, and two-tone 2 is shown plainly.
    EXPECT_EQ(rows[4],
              "R,100,L0,1,145.12500,split,150.01250,,12.5,6.25,0,OFF,67.0,High,AB,0,0,1,User,0,2,"
              "0,QT/DQT,DTMF,0\r");

    // With --all, closed positions are exported too, with open 0 and every later field empty, as
    // row L,0 shows; R,99 shows the right group's closed rows.
    auto all = cli.run("channels", {"--all", cli.path("k.dat")});
    EXPECT_NE(all.out.find("\r\nL,0,00,0,,,,,,,,,,,,,,,,,,,,,\r\n"), std::string::npos);
    EXPECT_NE(all.out.find("\r\nR,99,99,0,"), std::string::npos);
}

std::string randomImage(std::mt19937& random) {
    std::string raw(8192, '\0');
    for (char& c : raw) {
        c = static_cast<char>(random() & 0xFF);
    }
    return raw;
}

// Replaces each occurrence of from with to; the next search starts past the inserted text, so a
// replacement is never matched again.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos;
         at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
    return s;
}

// Any image, exported and imported unchanged (or as a spreadsheet saves the export), gives the
// bytes resave writes for it.
TEST(CliChannels, AnUnchangedExportImportsToTheResavedImage) {
    test::Cli cli;
    std::mt19937 random(810);
    for (int i = 0; i < 12; ++i) {
        test::writeFile(cli.path("raw.dat"), randomImage(random));
        // resave writes the bytes the program produces for this image; a.dat is the reference the
        // import must match.
        ASSERT_EQ(cli.run("resave", {cli.path("raw.dat"), "-o", cli.path("a.dat")}).exitCode, 0);
        auto exported = cli.run("channels", {"--all", cli.path("raw.dat")});
        ASSERT_EQ(exported.exitCode, 0);
        std::string text = exported.out;
        // Odd rounds imitate a spreadsheet's save of the export: a UTF-8 byte order mark, the
        // label 00 shortened to 0, and LF line ends in place of CRLF.
        if (i % 2) {
            text = "\xEF\xBB\xBF" + replaceAll(replaceAll(text, ",00,", ",0,"), "\r\n", "\n");
        }
        test::writeFile(cli.path("a.csv"), text);
        // The export goes back into the raw image it came from, so an import that changes nothing
        // must still give exactly resave's bytes.
        auto r = cli.run("import-channels",
                         {cli.path("raw.dat"), cli.path("a.csv"), "-o", cli.path("b.dat")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Every row taken, none changed: only the summary.
        EXPECT_TRUE(std::regex_match(
            r.err, std::regex("[0-9]+ rows imported \\(0 replaced occupied positions\\), 0 "
                              "skipped, 0 warnings\n")))
            << r.err;
        EXPECT_EQ(test::readFile(cli.path("a.dat")), test::readFile(cli.path("b.dat"))) << i;
    }
}

TEST(CliChannels, ChangedValuesAreReportedAndStrictRefusesThem) {
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"-o", cli.path("n.dat")}).exitCode, 0);
    const std::string exported = cli.run("channels", {cli.path("n.dat")}).out;
    test::writeFile(cli.path("in.csv"),
                    exported.substr(0, exported.find('\n') + 1) +
                        "L,1,01,1,145.1234,simplex,,,12.5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,"
                        "QT/DQT,DTMF,0\n");
    auto r = cli.run("import-channels",
                     {cli.path("n.dat"), cli.path("in.csv"), "-o", cli.path("o.dat")});
    EXPECT_EQ(r.exitCode, 0);
    // 145.1234 MHz at a 12.5 kHz step is 11609.87 steps; the stored value keeps 11609 steps,
    // 145.11250, and the warning names the nearest held value, 11610 steps or 145.12500.
    EXPECT_EQ(r.err,
              "line 2: rx_mhz: '145.1234' stored as '145.11250' (12.5 kHz step; the nearest value "
              "the step holds is 145.12500)\n"
              "1 rows imported (0 replaced occupied positions), 0 skipped, 1 warnings\n");
    EXPECT_TRUE(std::filesystem::exists(cli.path("o.dat")));
    // Under --strict the same warning fails the import with exit 1, stderr starts with the same
    // line, and no output file is written.
    auto strict = cli.run("import-channels", {"--strict", cli.path("n.dat"), cli.path("in.csv"),
                                              "-o", cli.path("s.dat")});
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_EQ(strict.err.substr(0, r.err.find('\n') + 1), r.err.substr(0, r.err.find('\n') + 1));
    EXPECT_FALSE(std::filesystem::exists(cli.path("s.dat")));

    test::writeFile(cli.path("h.csv"), "group,pos,lable\n");
    auto header =
        cli.run("import-channels", {cli.path("n.dat"), cli.path("h.csv"), "-o", cli.path("h.dat")});
    EXPECT_EQ(header.exitCode, 1);
    EXPECT_NE(
        header.err.find("line 1: the header must be " + exported.substr(0, exported.find('\r')) +
                        " (column 3 reads 'lable')\n"),
        std::string::npos)
        << header.err;
}

TEST(CliChannels, AUtf16FileWithSemicolonsAndDecimalCommasImports) {
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"-o", cli.path("n.dat")}).exitCode, 0);
    // Semicolon-separated, with decimal commas in rx_mhz, offset_mhz, rx_step_khz and enc_tone.
    const std::string sheet =
        "group;pos;label;open;rx_mhz;mode;tx_mhz;offset_mhz;rx_step_khz;tx_step_khz;reverse;"
        "dec_tone;enc_tone;power;name;lockout;beat_shift;narrow;scrambler;compander;tt_enc;tt_dec;"
        "sp_unmute;ptt_id;msk_call\r\n"
        "L;3;03;1;145,6;minus;;0,6;12,5;;0;OFF;88,5;High;RPT;0;0;0;Off;0;0;0;QT/DQT;DTMF;0\r\n";
    // UTF-16 little-endian: the FF FE byte order mark, then each ASCII character of the sheet
    // followed by a zero byte.
    std::string utf16 = "\xFF\xFE";
    for (char c : sheet) {
        utf16 += c;
        utf16 += '\0';
    }
    test::writeFile(cli.path("de.csv"), utf16);
    auto r = cli.run("import-channels",
                     {cli.path("n.dat"), cli.path("de.csv"), "-o", cli.path("o.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "1 rows imported (0 replaced occupied positions), 0 skipped, 0 warnings\n");
    EXPECT_NE(cli.run("channels", {cli.path("o.dat")})
                  .out.find("\r\nL,3,03,1,145.60000,minus,,0.60000,12.5,,0,OFF,88.5,High,RPT,"),
              std::string::npos);

    // A semicolon header with no known column name is refused, and a second line says which
    // encoding and separator were taken.
    test::writeFile(cli.path("bad.csv"), "Kanal;Frequenz\n");
    auto bad = cli.run("import-channels",
                       {cli.path("n.dat"), cli.path("bad.csv"), "-o", cli.path("b.dat")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("(column 1 reads 'Kanal')\nline 1: read as UTF-8 with semicolons "
                           "between fields\n"),
              std::string::npos)
        << bad.err;
}

// A German sheet saved with commas on an old Mac: CR line ends, a quoted decimal comma, and a
// zero-width space from a web page. The decimal comma is refused with the way out; once fixed,
// the row imports with a word on the space, even under --strict.
TEST(CliChannels, ASheetSavedWithCommasSaysWhyItsDecimalCommaIsRefused) {
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"-o", cli.path("n.dat")}).exitCode, 0);
    const std::string exported = cli.run("channels", {cli.path("n.dat")}).out;
    const std::string header = exported.substr(0, exported.find('\r')) + "\r";
    // The quoted 145,775 carries a comma inside the comma-separated rx_mhz field, and the bytes E2
    // 80 8B after High are U+200B in UTF-8.
    const std::string row =
        "L,3,03,1,\"145,775\",simplex,,,5,,0,OFF,OFF,High\xE2\x80\x8B,RPT,0,0,"
        "0,Off,0,0,0,QT/DQT,DTMF,0\r";
    test::writeFile(cli.path("de.csv"), header + row);
    auto refused = cli.run("import-channels",
                           {cli.path("n.dat"), cli.path("de.csv"), "-o", cli.path("r.dat")});
    EXPECT_EQ(refused.exitCode, 1);
    const std::string said =
        "line 2: rx_mhz: 145,775 uses a decimal comma; save the sheet with semicolons, or use a "
        "decimal point\n"
        "line 2: U+200B removed from 'power'\n";
    // Only the start of stderr is compared: the decimal-comma refusal and the U+200B warning for
    // the same row both come before the summary.
    EXPECT_EQ(refused.err.substr(0, said.size()), said);
    EXPECT_FALSE(std::filesystem::exists(cli.path("r.dat")));

    std::string fixed = row;
    fixed.replace(fixed.find("\"145,775\""), 9, "145.775");
    test::writeFile(cli.path("fixed.csv"), header + fixed);
    // The removed U+200B stays a warning under --strict too: both runs import the row with exit 0
    // and one warning.
    for (const bool strict : {false, true}) {
        std::vector<std::string> args{cli.path("n.dat"), cli.path("fixed.csv"), "-o",
                                      cli.path("o.dat")};
        if (strict) {
            args.insert(args.begin(), "--strict");
        }
        auto r = cli.run("import-channels", args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err,
                  "line 2: U+200B removed from 'power'\n"
                  "1 rows imported (0 replaced occupied positions), 0 skipped, 1 warnings\n");
    }
    EXPECT_NE(cli.run("channels", {cli.path("o.dat")}).out.find("\r\nL,3,03,1,145.77500,simplex,"),
              std::string::npos);
}

TEST(CliChannels, TheCommunityLayoutGoesOutAndBackIn) {
    test::Cli cli;
    test::writeFile(cli.path("k.dat"), knownImage());
    // Only channel 07 becomes a row here; the next test's stderr names what is left out.
    auto left = cli.run("channels", {"--format", "chirp", cli.path("k.dat")});
    ASSERT_EQ(left.exitCode, 0) << left.err;
    // Location is the position plus one, so 07 is 8; 67.0 goes to rToneFreq in Tone mode, while
    // cToneFreq 88.5 and DtcsCode 023 fill columns the channel does not use.
    EXPECT_EQ(
        left.out,
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
        "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,"
        "RPT2CALL,DVCODE\r\n"
        "8,RPT1,145.125000,+,0.600000,Tone,67.0,88.5,023,NN,023,Tone->Tone,NFM,12.50,,High,,,,,"
        "\r\n");
    // Into the right group of a new image: channel 07 there, nothing else changed.
    ASSERT_EQ(cli.run("new", {"-o", cli.path("n.dat")}).exitCode, 0);
    test::writeFile(cli.path("l.csv"), left.out);
    // --group R sends the rows to the right group, so Location 8 lands on R07 and re-exporting
    // that group gives the same text.
    auto r = cli.run("import-channels", {"--group", "R", cli.path("n.dat"), cli.path("l.csv"), "-o",
                                         cli.path("o.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(cli.run("channels", {"--format", "chirp", "--group", "R", cli.path("o.dat")}).out,
              left.out);
    auto diff = test::runProgram("rq810-cli", {"diff", cli.path("n.dat"), cli.path("o.dat")});
    EXPECT_EQ(diff.out.substr(0, 28), "0x0E20 channel R07 FF -> 01\n") << diff.out;
    EXPECT_EQ(r.err, "1 rows imported (0 replaced occupied positions), 0 skipped, 0 warnings\n");
    // Over the channel it came from, the row replaces it whole, and says so.
    auto over = cli.run("import-channels",
                        {cli.path("k.dat"), cli.path("l.csv"), "-o", cli.path("k2.dat")});
    ASSERT_EQ(over.exitCode, 0) << over.err;
    EXPECT_EQ(over.err,
              "Occupied positions, replaced whole: 07\n"
              "1 rows imported (1 replaced occupied positions), 0 skipped, 0 warnings\n");
    // --location-base 8 puts Location 8 on channel 00.
    auto based = cli.run("import-channels", {"--location-base", "8", cli.path("n.dat"),
                                             cli.path("l.csv"), "-o", cli.path("b.dat")});
    ASSERT_EQ(based.exitCode, 0) << based.err;
    EXPECT_NE(cli.run("channels", {cli.path("b.dat")}).out.find("\r\nL,0,00,1,145.12500,plus,"),
              std::string::npos);
    EXPECT_EQ(cli.run("channels", {"--format", "csv", cli.path("k.dat")}).exitCode, 2);
}

// What the community layout cannot carry is named on stderr, once per kind; stdout is the file.
TEST(CliChannels, TheCommunityExportNamesWhatItLeavesOut) {
    test::Cli cli;
    test::writeFile(cli.path("k.dat"), knownImage());
    auto left = cli.run("channels", {"--format", "chirp", cli.path("k.dat")});
    ASSERT_EQ(left.exitCode, 0) << left.err;
    // Each kind left out is named once with the positions it touches: tt_enc for 07, which stores
    // two-tone 40, and the L0-U1, CALL and VFO positions.
    EXPECT_EQ(left.err,
              "tt_enc: not carried by the community layout (07)\n"
              "L0-U1, CALL, VFO: not carried by the community layout (CALL, VFO)\n");
    auto native = cli.run("channels", {cli.path("k.dat")});
    EXPECT_EQ(native.err, "");
}

// A list over several bands, packed from a start position: the rows of this band close up.
TEST(CliChannels, PackFillsPositionsInFileOrder) {
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"-o", cli.path("n.dat")}).exitCode, 0);
    const std::string bands = std::string(RQ810_SOURCE_DIR) + "/tests/channels/fixtures/bands.csv";
    auto r = cli.run("import-channels", {"--pack", "--start-position", "90", cli.path("n.dat"),
                                         bands, "-o", cli.path("p.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Starting at position 90 leaves positions 90 to 99 for packed rows; the 14 rows after them
    // are skipped and listed by Location.
    EXPECT_NE(r.err.find("Location: rows past the 100 positions of the group skipped: 14 "
                         "(Locations 22, 24, "),
              std::string::npos)
        << r.err;
    const std::string out = cli.run("channels", {"--format", "chirp", cli.path("p.dat")}).out;
    // Location 91 is position 90, the start; Location 100 shows the last position, 99, filled.
    EXPECT_NE(out.find("\r\n91,B1N0,146.520000,"), std::string::npos) << out;
    EXPECT_NE(out.find("\r\n100,B4N2,"), std::string::npos) << out;
    // Each set is a usage error, exit 2: a start position without --pack, a label where a number
    // is wanted, and 100, past position 99.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--start-position", "05"},
          std::vector<std::string>{"--pack", "--start-position", "L0"},
          std::vector<std::string>{"--pack", "--start-position", "100"}}) {
        std::vector<std::string> args = bad;
        args.insert(args.end(), {cli.path("n.dat"), bands, "-o", cli.path("q.dat")});
        EXPECT_EQ(cli.run("import-channels", args).exitCode, 2) << bad.back();
    }
}

// Random rows through the program: a refused file writes nothing, and stderr is English lines.
TEST(CliChannels, RandomRowsNeverWriteOnErrorNorPrintAnythingButEnglish) {
    test::Cli cli;
    std::mt19937 random(23);
    test::writeFile(cli.path("raw.dat"), randomImage(random));
    const std::string exported = cli.run("channels", {"--all", cli.path("raw.dat")}).out;
    std::vector<std::string> rows;
    std::istringstream lines(exported);
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(line);
    }
    const char* tokens[] = {"", "?10", "x", "1e300", "-5", "70", "L", "VFO", "67", "OFF", "9"};
    int refused = 0;
    for (int round = 0; round < 8; ++round) {
        std::string text = rows[0] + "\n";
        for (int i = 0; i < 200; ++i) {
            std::string row = rows[1 + random() % (rows.size() - 1)];
            for (int k = random() % 3; k > 0; --k) {
                const auto commas = std::count(row.begin(), row.end(), ',');
                std::size_t at = 0;
                // Skips a random number of commas, none to all, so at is the start of the chosen
                // field.
                for (long c = random() % (commas + 1); c > 0; --c) {
                    at = row.find(',', at) + 1;
                }
                // The field ends at the next comma or at the CR kept from the export; with
                // neither, the rest of the row is replaced.
                const auto end = row.find_first_of(",\r", at);
                row.replace(at, end == std::string::npos ? row.size() - at : end - at,
                            tokens[random() % std::size(tokens)]);
            }
            text += row + "\n";
        }
        test::writeFile(cli.path("f.csv"), text);
        // Removed before each run so a file from an earlier round cannot pass the existence check.
        std::filesystem::remove(cli.path("o.dat"));
        auto r = cli.run("import-channels",
                         {cli.path("raw.dat"), cli.path("f.csv"), "-o", cli.path("o.dat")});
        ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.err;
        EXPECT_EQ(std::filesystem::exists(cli.path("o.dat")), r.exitCode == 0);
        refused += r.exitCode == 1;
        for (unsigned char c : r.err) {
            ASSERT_LT(c, 0x80) << r.err;
        }
        std::istringstream messages(r.err);
        for (std::string m; std::getline(messages, m);) {
            EXPECT_TRUE(m.rfind("line ", 0) == 0 || m.rfind("rq810-cli import-channels: ", 0) == 0)
                << m;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(CliChannels, ImportAppliesTheEditorRules) {
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"-o", cli.path("n.dat")}).exitCode, 0);
    const std::string header = cli.run("channels", {cli.path("n.dat")}).out.substr(0, 200);
    test::writeFile(
        cli.path("in.csv"),
        header.substr(0, header.find('\n') + 1) +
            "L,42,42,1,145.1234,simplex,,,12.5,,0,OFF,D023N,Low2,a#b,1,0,0,Fre3,1,0,0,"
            "QT/DQT,MSK,3\n"
            "L,43,43,1,146,minus,,0.05,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0\n");
    auto r = cli.run("import-channels",
                     {cli.path("n.dat"), cli.path("in.csv"), "-o", cli.path("o.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string out = cli.run("channels", {cli.path("o.dat")}).out;
    // The name a#b is stored as AB, and 145.1234 is kept on the 12.5 kHz step as 145.11250; D023N,
    // Low2, Fre3, MSK and 3 come back as given.
    EXPECT_NE(out.find("L,42,42,1,145.11250,simplex,,,12.5,,0,OFF,D023N,Low2,AB,1,0,0,Fre3,1,0,0,"
                       "QT/DQT,MSK,3"),
              std::string::npos);
    // An opened unnamed channel is named after its row.
    EXPECT_NE(out.find("L,43,43,1,146.00000,minus,,0.05000,5,,0,OFF,OFF,High,CH-43,"),
              std::string::npos);
}

TEST(CliChannels, ARowThatCannotBeAppliedWritesNothing) {
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"-o", cli.path("n.dat")}).exitCode, 0);
    const std::string exported = cli.run("channels", {cli.path("n.dat")}).out;
    const std::string header = exported.substr(0, exported.find('\n') + 1);
    test::writeFile(cli.path("bad.csv"),
                    header +
                        "L,1,01,1,145,simplex,,,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0\n"
                        "L,2,02,1,435,simplex,,,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0\n"
                        "L,3,03,1,145,simplex,,,5,,0,OFF,66.6,High,,0,0,0,Off,0,0,0,QT/DQT,DTMF,0\n"
                        "L,104,CALL,0\n");
    auto r = cli.run("import-channels",
                     {cli.path("n.dat"), cli.path("bad.csv"), "-o", cli.path("o.dat")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("line 3: rx_mhz: 435 MHz is outside the band"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("line 4: enc_tone: unknown tone '66.6'"), std::string::npos);
    EXPECT_NE(r.err.find("line 5: open: CALL and VFO cannot be closed"), std::string::npos);
    EXPECT_EQ(r.err.find("line 2"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(cli.path("o.dat")));
}

}  // namespace
}  // namespace rq810

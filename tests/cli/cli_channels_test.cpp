#include <gtest/gtest.h>

#include <random>

#include "channels/channel_record.h"
#include "channels/ctdcs.h"
#include "cli/cli_support.h"

namespace rq810 {
namespace {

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
    r.setRxFrequency(14512500);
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
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), 7u);  // header, L07, L CALL, L VFO, R L0, R CALL, R VFO
    EXPECT_EQ(rows[0].substr(0, 24), "group,pos,label,open,rx_");
    EXPECT_EQ(rows[1],
              "L,7,07,1,145.12500,plus,,0.60000,12.5,,0,OFF,67.0,High,RPT1,0,0,1,Off,0,?40,0,"
              "QT/DQT,DTMF,0\r");
    EXPECT_EQ(rows[4],
              "R,100,L0,1,145.12500,split,150.01250,,12.5,6.25,0,OFF,67.0,High,AB,0,0,1,User,0,2,"
              "0,QT/DQT,DTMF,0\r");

    auto all = cli.run("channels", {"--all", cli.path("k.dat")});
    EXPECT_NE(all.out.find("\r\nL,0,00,0,,,,,,,,,,,,,,,,,,,,,\r\n"), std::string::npos);
    EXPECT_NE(all.out.find("\r\nR,99,99,0,"), std::string::npos);
}

TEST(CliChannels, ExportThenImportGivesTheSameImage) {
    test::Cli cli;
    std::mt19937 random(810);
    std::string raw(8192, '\0');
    for (char& c : raw) {
        c = static_cast<char>(random() & 0xFF);
    }
    test::writeFile(cli.path("raw.dat"), raw);
    ASSERT_EQ(cli.run("resave", {cli.path("raw.dat"), "-o", cli.path("a.dat")}).exitCode, 0);
    auto exported = cli.run("channels", {cli.path("a.dat")});
    ASSERT_EQ(exported.exitCode, 0);
    test::writeFile(cli.path("a.csv"), exported.out);
    auto r =
        cli.run("import-channels", {cli.path("a.dat"), cli.path("a.csv"), "-o", cli.path("b.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(test::readFile(cli.path("a.dat")), test::readFile(cli.path("b.dat")));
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
    EXPECT_NE(r.err.find("line 5: CALL and VFO cannot be closed"), std::string::npos);
    EXPECT_EQ(r.err.find("line 2"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(cli.path("o.dat")));
}

}  // namespace
}  // namespace rq810

/*
 * Tests the image verbs of rq810-cli by running the program and checking its exit code, output and
 * files. "new" is compared with an image built in-process from the built-in settings template.
 * "resave" is checked against a short file and a good one. "diff" is checked for its per-region
 * listing, and bad usage and help for their exit codes. Some tests run through test::Cli; the diff
 * and usage tests call runProgram directly.
 */
#include <gtest/gtest.h>

#include "base/builtin_settings.h"
#include "cli/cli_support.h"
#include "support/test_support.h"
#include "workspace/passes.h"
#include "workspace/startup.h"

namespace rq810 {
namespace {

using test::runProgram;

using test::imageText;

// The bytes the core gives for start-up in a band followed by a save, from the template.
std::string newImageFromTemplate(int band) {
    // The expected image is built by running start-up and then SetConvIicDat on a bench, with
    // FirRun written as "0" and Model as the band, and reading back TempData.
    std::string settings(builtinSettingsTemplate());
    test::TestBench bench(settings);
    bench.ws.writeSetting("FirRun", "0");
    bench.ws.writeSetting("Model", std::to_string(band));
    StartupHooks hooks;
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void, and this one returns the image text.
    EXPECT_EQ(runStartup(bench.ws, bench.locale, hooks), StartOutcome::Started);
    SetConvIicDat(bench.ws);
    return imageText(bench.ws.TempData);
}

TEST(CliNew, GivesTheImageOfStartUpAndSaveInEachBand) {
    test::Cli cli;
    for (int band : {0, 1, 2}) {
        const auto out = cli.path("new" + std::to_string(band) + ".dat");
        auto r = cli.run("new", {"--band", std::to_string(band), "-o", out});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string bytes = test::readFile(out);
        // Every image file is checked to be exactly 8192 bytes.
        ASSERT_EQ(bytes.size(), 8192u);
        EXPECT_EQ(bytes, newImageFromTemplate(band)) << "band " << band;
    }
}

TEST(CliResave, RefusesFilesThatAreNotImagesAndKeepsGoodOnes) {
    test::Cli cli;
    const auto& dir = cli.dir;
    // A 100-byte file must exit 1, give its size in the error and leave no output file behind.
    test::writeFile(dir / "short.dat", std::string(100, '\0'));
    auto r = cli.run("resave", {(dir / "short.dat").string(), "-o", (dir / "out.dat").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("100 bytes"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.dat"));

    ASSERT_EQ(cli.run("new", {"-o", (dir / "a.dat").string()}).exitCode, 0);
    r = cli.run("resave", {(dir / "a.dat").string(), "-o", (dir / "b.dat").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Resaving a freshly made image must reproduce it byte for byte.
    EXPECT_EQ(test::readFile(dir / "a.dat"), test::readFile(dir / "b.dat"));
}

TEST(CliDiff, ListsDifferencesByRegionWithExitCodes) {
    test::TempDir dir;
    // The two all-0xFF images differ in one byte in each of three regions; 0x0D20 + 31 = 0x0D3F,
    // which diff names as the channel L VFO.
    std::string a(8192, '\xFF');
    std::string b = a;
    b[0x0005] = 0x12;
    b[0x0D20 + 31] = 0x00;
    b[0x1C30] = 0x01;
    test::writeFile(dir / "a.dat", a);
    test::writeFile(dir / "b.dat", b);
    auto same =
        runProgram("rq810-cli", {"diff", (dir / "a.dat").string(), (dir / "a.dat").string()});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out, "");
    auto r = runProgram("rq810-cli", {"diff", (dir / "a.dat").string(), (dir / "b.dat").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
              "0x0005 channel L00 FF -> 12\n"
              "0x0D3F channel L VFO FF -> 00\n"
              "0x1C30 software version FF -> 01\n");
}

TEST(CliUsage, BadUsageExitsTwoAndHelpExitsZero) {
    // Exit 2 for no verb, an unknown verb, "new" without -o, --band 5, and diff with a single
    // file.
    EXPECT_EQ(runProgram("rq810-cli", {}).exitCode, 2);
    EXPECT_EQ(runProgram("rq810-cli", {"frobnicate"}).exitCode, 2);
    EXPECT_EQ(runProgram("rq810-cli", {"new"}).exitCode, 2);
    EXPECT_EQ(runProgram("rq810-cli", {"new", "--band", "5", "-o", "x"}).exitCode, 2);
    EXPECT_EQ(runProgram("rq810-cli", {"diff", "a"}).exitCode, 2);
    auto help = runProgram("rq810-cli", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("resave"), std::string::npos);
    auto verbHelp = runProgram("rq810-cli", {"new", "--help"});
    EXPECT_EQ(verbHelp.exitCode, 0);
    EXPECT_NE(verbHelp.out.find("--band"), std::string::npos);
}

}  // namespace
}  // namespace rq810

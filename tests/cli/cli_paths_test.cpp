// Paths from the command line taken as given, values echoed escaped, and the disk left alone by
// the commands that only read.

#include <gtest/gtest.h>

#include <filesystem>

#include "channels/band_table.h"
#include "cli/cli_support.h"
#include "comm/band.h"
#ifndef _WIN32
#include "support/sim_process.h"
#endif

namespace rq810 {
namespace {

namespace fs = std::filesystem;
using test::contains;

#ifndef _WIN32
using test::SimProcess;

// Simulated radio memory for one band: the InitTempArray contents with the band marker set to
// bandByte(band).
MemoryImage radioOfBand(int band) {
    MemoryImage image;
    InitTempArray(image);
    image.set(addr::BandMarker, bandByte(band));
    return image;
}
#endif

TEST(CliPaths, APortPathOpensExactlyTheDeviceNamed) {
#ifdef _WIN32
    GTEST_SKIP() << "pseudo-terminals and symbolic links to them: Windows has neither";
#else
    test::Cli cli;
    const MemoryImage radioA = radioOfBand(0);
    const MemoryImage radioB = radioOfBand(2);
    test::writeFile(cli.path("a.dat"), test::imageText(radioA));
    test::writeFile(cli.path("b.dat"), test::imageText(radioB));
    SimProcess simA({"--image", cli.path("a.dat")});
    SimProcess simB({"--image", cli.path("b.dat")});
    ASSERT_FALSE(simA.device().empty());
    ASSERT_FALSE(simB.device().empty());
    // Two radios whose names differ only by a trailing blank.
    fs::create_symlink(simA.device(), cli.dir / "radioA");
    // The second link's name is the first one plus a trailing blank, so a port path that is
    // trimmed would open the wrong radio.
    fs::create_symlink(simB.device(), cli.dir / "radioA ");
    const std::string settingsBefore = test::readFile(cli.settings);

    // The blank-suffixed name is read first and must give radio B's image, not radio A's.
    auto r = cli.run("read", {"--port", cli.path("radioA "), "-o", cli.path("out.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(test::readFile(cli.path("out.dat")) == test::imageText(radioB));
    r = cli.run("read", {"--port", cli.path("radioA"), "-o", cli.path("out.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(test::readFile(cli.path("out.dat")) == test::imageText(radioA));
    // A read must leave the settings file exactly as it was.
    EXPECT_TRUE(test::readFile(cli.settings) == settingsBefore);

    // A line break in a path is refused before anything is opened or written.
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // Each case puts a line break into a different path option; the run must exit 2 and show the
    // break as \x0a after the option's name and quote.
    const std::vector<Case> cases = {
        {{"--port", cli.path("radioA") + "\nX", "-o", cli.path("nl.dat")}, "--port '"},
        {{"--port", cli.path("radioA"), "-o", cli.path("nl\n.dat")}, "-o '"},
    };
    for (const Case& c : cases) {
        r = cli.run("read", c.args);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        // cli.path("") is the directory prefix, so this checks that the quoted path begins as
        // given.
        EXPECT_TRUE(contains(r.err, c.named + cli.path("")) && contains(r.err, "\\x0a")) << r.err;
        EXPECT_FALSE(contains(r.err, "\n.dat") || contains(r.err, "\nX")) << r.err;
    }
    // The listing must be unchanged by the refused runs: no nl.dat and no file with a line break
    // in its name.
    EXPECT_EQ(test::namesIn(cli.dir.path()),
              (std::vector<std::string>{"Data", "Uninstall.exe", "a.dat", "b.dat", "out.dat",
                                        "radioA", "radioA "}));
#endif
}

// Control bytes in file names, arguments and settings values must appear in errors only as \x
// escapes.
TEST(CliPaths, ValuesFromFilesAndArgumentsAreEchoedEscaped) {
    test::Cli cli;
    test::writeFile(cli.path("short.dat"), "\x1b]0;owned\x07");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"missing file",
         {"info", "--settings", cli.settings, cli.path("\x1b[2Jgone.dat")},
         "\\x1b[2Jgone.dat"},
        {"C1 control",
         {"info", "--settings", cli.settings, cli.path("\xc2\x9bgone.dat")},
         "\\xc2\\x9bgone.dat"},
        {"diff", {"diff", cli.path("\x1b[1m.dat"), cli.path("short.dat")}, "\\x1b[1m.dat"},
        {"unknown command", {"\x1b[5minfo"}, "'\\x1b[5minfo'"},
    };
    for (const Case& c : cases) {
        const auto r = test::runProgram("rq810-cli", c.args);
        EXPECT_NE(r.exitCode, 0) << c.name;
        EXPECT_TRUE(contains(r.err, c.shown)) << c.name << ": " << r.err;
        // Neither raw ESC nor the byte 0x9B may reach standard error.
        EXPECT_FALSE(contains(r.err, "\x1b") || contains(r.err, "\x9b")) << c.name;
    }
    // A value of the settings file named in a failure.
    test::writeFile(cli.path("a.dat"), std::string(ImageSize, '\xFF'));
    std::string settings = test::readFile(cli.settings);
    // The offset points at the newline; adding 7 (one newline plus the six characters of "Model=")
    // puts the inserted bytes at the start of the value.
    const std::size_t model = settings.find("\nModel=");
    ASSERT_NE(model, std::string::npos);
    settings.insert(model + 7, "\x1b[31m");
    test::writeFile(cli.settings, settings);
    // Info on an all-0xFF image fails with exit 1 and names the altered Model value, escaped.
    const auto r = cli.run("info", {cli.path("a.dat")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(contains(r.err, "\\x1b[31m")) << r.err;
    EXPECT_FALSE(contains(r.err, "\x1b")) << r.err;
}

// Info, channels, diff and print must not recreate the removed Data folder; resave, which writes,
// must create it.
TEST(CliPaths, CommandsThatOnlyReadCreateNoFolder) {
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"-o", cli.path("a.dat")}).exitCode, 0);
    fs::remove_all(cli.dir / "Data");
    const std::vector<std::string> before = test::namesIn(cli.dir.path());
    EXPECT_EQ(cli.run("info", {cli.path("a.dat")}).exitCode, 0);
    EXPECT_EQ(cli.run("channels", {cli.path("a.dat")}).exitCode, 0);
    EXPECT_EQ(
        test::runProgram("rq810-cli", {"diff", cli.path("a.dat"), cli.path("a.dat")}).exitCode, 0);
    // The PDF goes to a separate temporary directory so that writing it does not change the
    // listing being compared.
    test::TempDir out;
    EXPECT_EQ(cli.run("print", {cli.path("a.dat"), "-o", (out / "a.pdf").string()}).exitCode, 0);
    EXPECT_EQ(test::namesIn(cli.dir.path()), before);
    // A command that writes still prepares it.
    EXPECT_EQ(cli.run("resave", {cli.path("a.dat"), "-o", cli.path("b.dat")}).exitCode, 0);
    EXPECT_TRUE(fs::is_directory(cli.dir / "Data"));
}

}  // namespace
}  // namespace rq810

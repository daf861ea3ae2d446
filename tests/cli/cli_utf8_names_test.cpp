// Files named in any script, in a folder with a blank and Chinese characters beside the settings:
// the command line takes the names as UTF-8, writes and reads exactly those files, names them so
// in the printed page header and in its messages, and keeps its backups in that folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/builtin_settings.h"
#include "base/path_text.h"
#include "cli/cli_support.h"
#ifndef _WIN32
#include "support/sim_process.h"
#endif
#include "support/test_support.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;

using test::contains;

// The settings file in a folder with a blank and Chinese characters.
struct Utf8Folder {
    Utf8Folder() {
        fs::create_directories(folder);
        test::writeFile(settings, std::string(builtinSettingsTemplate()));
    }
    // Runs a verb with --settings added.
    test::ProgramResult run(const std::string& verb, std::vector<std::string> args) const {
        args.insert(args.begin(), {verb, "--settings", utf8Of(settings)});
        return test::runProgram("rq810-cli", args);
    }
    test::TempDir dir;
    fs::path folder = dir.path() / fs::path(u8"测试 数据");
    fs::path settings = folder / "Uninstall.exe";
};

TEST(CliUtf8Names, FilesNamedInAnyScriptAreWrittenReadAndNamedExactly) {
    const Utf8Folder f;
    const fs::path& folder = f.folder;
    auto run = [&f](const std::string& verb, const std::vector<std::string>& args) {
        return f.run(verb, args);
    };
    struct Case {
        const char8_t* stem;
        const char* shown;  // the same name as the program prints it
    };
    const std::vector<Case> cases = {{u8"电台", "电台"}, {u8"Müller", "Müller"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::u8string stem = c.stem;
        const fs::path image = folder / (stem + u8".dat");
        const fs::path csv = folder / (stem + u8".csv");
        const fs::path imported = folder / (stem + u8" 2.dat");
        const fs::path pdf = folder / (stem + u8".pdf");

        auto r = run("new", {"-o", utf8Of(image)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_TRUE(fs::exists(image));

        r = run("channels", {utf8Of(image)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        test::writeFile(csv, r.out);
        r = run("import-channels", {utf8Of(image), utf8Of(csv), "-o", utf8Of(imported)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(test::readFile(imported) == test::readFile(image));

        r = run("print", {utf8Of(image), "-o", utf8Of(pdf)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
#ifdef _WIN32
        // The pages are read back with poppler's pdftotext, a program of the Linux side.
        EXPECT_EQ(test::readFile(pdf).rfind("%PDF-", 0), 0u);
#else
        EXPECT_TRUE(contains(test::pdfText(utf8Of(pdf)), std::string(c.shown) + ".dat"));
#endif

        r = run("info", {utf8Of(folder / (stem + u8"-missing.dat"))});
        EXPECT_EQ(r.exitCode, 1);
        // Named with the system's own separator.
        const fs::path named = fs::path(u8"测试 数据") / (stem + u8"-missing.dat");
        EXPECT_TRUE(contains(r.err, utf8Of(named))) << r.err;
    }
}

// A read from a radio whose memory file has such a name; its backup lands beside the settings.
TEST(CliUtf8Names, AReadIsSavedUnderSuchANameWithItsBackupBesideTheSettings) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    const Utf8Folder f;
    const fs::path radio = f.folder / fs::path(u8"电台.dat");
    ASSERT_EQ(f.run("new", {"-o", utf8Of(radio)}).exitCode, 0);
    test::SimProcess sim({"--image", utf8Of(radio)});
    ASSERT_FALSE(sim.device().empty());
    const fs::path read = f.folder / fs::path(u8"读出 Müller.dat");
    const auto r = f.run("read", {"--port", sim.device(), "-o", utf8Of(read)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(test::readFile(read) == test::readFile(radio));
    EXPECT_EQ(test::namesIn(f.folder / "Data" / "Backups").size(), 1u);
#endif
}

}  // namespace
}  // namespace rq810

/*
 * Tests IniFile, which reads and writes Section/Key=value settings in a file or an injected store,
 * and the code page helpers it uses. Reads match section and key without regard to case, trim
 * blanks, and cut the value to one less than the given length. Writes change only the value bytes
 * of the first matching line, or add the key at the end of its section, keeping line endings.
 * Settings are loaded once and stored only when a value changes, and a write merges with what
 * another copy or process stored. A failed write returns false, goes to an optional failure
 * report, and is not kept in memory.
 */
#include "base/ini_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "base/platform.h"
#include "base/shown_text.h"
#include "support/test_support.h"

namespace rq810 {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// One read to check: file is null when no file should exist, and length is the read's size bound,
// of which at most length - 1 characters are kept.
struct ReadCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    const char* def;
    int length;
    const char* expected;
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FollowsTheReadingRule) {
    const ReadCase& c = GetParam();
    TempDir dir;
    IniFile ini(dir / "Uninstall.exe");
    // A null file leaves the path absent, so the read has to fall back to def.
    if (c.file) {
        writeFile(ini.path(), c.file);
    }
    EXPECT_EQ(ini.read(c.section, c.key, c.def, c.length), c.expected);
}

// The cut comes before the trim: with length 8, "Arial      Narrow" keeps its first 7 characters,
// "Arial  ", which trim to "Arial". A key with an empty value gives "" and not the default, and a
// section that appears twice is searched in both of its parts.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    ::testing::Values(
        ReadCase{"MissingFile", nullptr, "Setting", "COM", "1", 9, "1"},
        ReadCase{"MissingSection", "[Other]\nCOM=4\n", "Setting", "COM", "1", 9, "1"},
        ReadCase{"MissingKey", "[Setting]\nLanguage=3\n", "Setting", "COM", "1", 9, "1"},
        ReadCase{"Plain", "[Setting]\nCOM=4\n", "Setting", "COM", "1", 9, "4"},
        ReadCase{"CaseInsensitive", "[SETTING]\ncom=7\n", "Setting", "Com", "1", 9, "7"},
        ReadCase{"BlanksAroundTrimmed", "[Setting]\n  COM =  12  \n", "Setting", "COM", "", 9,
                 "12"},
        ReadCase{"CrLf", "[Setting]\r\nCOM=5\r\n", "Setting", "COM", "1", 9, "5"},
        ReadCase{"LastLineKeepsItsCr", "[Setting]\r\nCOM=6 \r", "Setting", "COM", "1", 9, "6"},
        ReadCase{"CutToLMinusOne", "[Setting]\nFirRun=1234\n", "Setting", "FirRun", "2", 3, "12"},
        ReadCase{"CutThenTrimmed", "[Setting]\nEngFont=Arial      Narrow\n", "Setting", "EngFont",
                 "", 8, "Arial"},
        ReadCase{"FortyCharsGiveTwentyNine",
                 "[Setting]\nEngFont=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn\n", "Setting",
                 "EngFont", "", 30, "ABCDEFGHIJKLMNOPQRSTUVWXYZabc"},
        ReadCase{"Utf8Value", "[Setting]\nChsFont=宋体\n", "Setting", "ChsFont", "", 30, "宋体"},
        ReadCase{"CommentIgnored", "[Setting]\n;COM=9\nCOM=3\n", "Setting", "COM", "1", 9, "3"},
        ReadCase{"KeyOfOtherSectionIgnored", "[A]\nCOM=9\n[Setting]\n", "Setting", "COM", "1", 9,
                 "1"},
        ReadCase{"EmptyValue", "[Setting]\nCOM=\n", "Setting", "COM", "1", 9, ""},
        ReadCase{"FirstOfTwoLinesCounts", "[Setting]\nCOM=2\nCOM=3\n", "Setting", "COM", "1", 9,
                 "2"},
        ReadCase{"SectionGivenTwice", "[Setting]\nA=1\n[Other]\nCOM=9\n[setting]\nCOM=4\n",
                 "Setting", "COM", "1", 9, "4"}),
    [](const auto& info) { return std::string(info.param.name); });

// The section and key are matched without regard to case, yet only the five bytes of "COM=1"
// change. The comment line, "zeta = 1", the CRLF endings and the blank line stay byte for byte.
TEST(IniWrite, ReplacesOnlyTheValueAndKeepsEveryOtherByte) {
    TempDir dir;
    IniFile ini(dir / "Uninstall.exe");
    const std::string before =
        "; comment line\r\n[Setting]\r\nzeta = "
        "1\r\nCOM=1\r\npath=C:\\dir\\x\r\n\r\n[Option]\r\n0=72\r\n";
    writeFile(ini.path(), before);
    ASSERT_TRUE(ini.write("setting", "com", "4"));
    std::string expected = before;
    expected.replace(expected.find("COM=1"), 5, "COM=4");
    EXPECT_EQ(readFile(ini.path()), expected);
    // Backslashes in a value are read as plain characters, not as escapes.
    EXPECT_EQ(ini.read("Setting", "path", "", 255), "C:\\dir\\x");
}

TEST(IniWrite, AddsKeyAtTheEndOfItsSectionKeepingLineEndings) {
    TempDir dir;
    IniFile ini(dir / "Uninstall.exe");
    writeFile(ini.path(), "[Setting]\r\nCOM=1\r\n\r\n[Option]\r\n0=72\r\n");
    ASSERT_TRUE(ini.write("Setting", "Model", "2"));
    // The new key goes after the last key of its section and before the blank line, using the CRLF
    // ending the file already has.
    EXPECT_EQ(readFile(ini.path()), "[Setting]\r\nCOM=1\r\nModel=2\r\n\r\n[Option]\r\n0=72\r\n");
}

TEST(IniWrite, CreatesFileAndSection) {
    TempDir dir;
    IniFile ini(dir / "Uninstall.exe");
    ASSERT_TRUE(ini.write("Setting", "FirRun", "1"));
    // A missing file is created with LF endings, and a missing section is appended at the end with
    // its key.
    EXPECT_EQ(readFile(ini.path()), "[Setting]\nFirRun=1\n");
    ASSERT_TRUE(ini.write("Ports", "COM1", "/dev/pts/3"));
    EXPECT_EQ(readFile(ini.path()), "[Setting]\nFirRun=1\n[Ports]\nCOM1=/dev/pts/3\n");
}

TEST(IniWrite, AppendsAfterALastLineWithoutEnding) {
    TempDir dir;
    IniFile ini(dir / "Uninstall.exe");
    writeFile(ini.path(), "[Setting]\nCOM=1");
    ASSERT_TRUE(ini.write("Setting", "Language", "3"));
    // When the last line has no ending, one is added first so the new key does not join it.
    EXPECT_EQ(readFile(ini.path()), "[Setting]\nCOM=1\nLanguage=3\n");
}

TEST(IniWrite, FailureIsReportedNotThrownAndLeavesTheFile) {
    TempDir dir;
    IniFile ini(dir / "missing-folder" / "Uninstall.exe");
    EXPECT_FALSE(ini.write("Setting", "COM", "2"));
}

TEST(IniWrite, AnUnreadableFileIsNeverWrittenAndStaysByteForByte) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX access bits and a user to drop to";
#else
    TempDir dir;
    // The directory is opened to everyone so that a user without privileges can reach the file.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    IniFile ini(dir / "Uninstall.exe");
    const std::string before = "[Setting]\nFirRun=0\nCOM=3\n[Option]\n0=72\n";
    writeFile(ini.path(), before);
    ::chmod(ini.path().c_str(), 0200);
    // A file that cannot be read gives the default on read and refuses every write, because
    // writing it would overwrite settings that were never seen.
    EXPECT_TRUE(test::asUnprivileged([&] {
        return ini.readable() == std::errc::permission_denied &&
               ini.read("Setting", "FirRun", "2", 3) == "2" && !ini.write("Setting", "FirRun", "1");
    }));
    ::chmod(ini.path().c_str(), 0600);
    EXPECT_EQ(readFile(ini.path()), before);
#endif
}

TEST(IniWrite, ALinkedOrGroupSharedFileKeepsWhatItIs) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links, POSIX access bits and groups";
#else
    TempDir dir;
    const auto real = dir / "shared.ini";
    writeFile(real, "[Setting]\nCOM=1\n");
    ::chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, dir / "Uninstall.exe");
    IniFile ini(dir / "Uninstall.exe");
    // The write goes through the link: the link stays a link, and the real file keeps its
    // group-readable mode 0640.
    ASSERT_TRUE(ini.write("Setting", "COM", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "Uninstall.exe"));
    EXPECT_EQ(readFile(real), "[Setting]\nCOM=2\n");
    struct stat st {};
    ::stat(real.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
#endif
}

TEST(IniWrite, InMemorySettingsNeverTouchTheDisk) {
    TempDir dir;
    const auto path = dir / "Uninstall.exe";
    writeFile(path, "[Setting]\nCOM=1\n");
    IniFile ini = IniFile::inMemory(path, "[Setting]\nCOM=1\n");
    // Copies of an in-memory IniFile share their settings, so a copy sees a later write, while the
    // file on disk and the directory listing stay as they were.
    const IniFile copy = ini;
    ASSERT_TRUE(ini.write("Setting", "COM", "5"));
    EXPECT_EQ(copy.read("Setting", "COM", "1", 9), "5");
    EXPECT_EQ(readFile(path), "[Setting]\nCOM=1\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(IniSettings, AreReadOnceAndStoredOnlyWhenAValueChanges) {
    // CountingStore records how often the settings are loaded and updated, so the test can check
    // both counts.
    auto store = std::make_shared<test::CountingStore>("[Setting]\nCOM=1\nModel = 0 \n");
    IniFile ini("Uninstall.exe", store);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ini.read("Setting", "COM", "?", 9), "1");
        EXPECT_EQ(ini.read("Setting", "Language", "2", 9), "2");
    }
    // A write is compared with the loaded value after trimming and without regard to key case:
    // "com"=1 and "Model"=0 match " 0 ", so nothing is stored.
    EXPECT_TRUE(ini.write("setting", "com", "1"));
    EXPECT_TRUE(ini.write("Setting", "Model", "0"));
    EXPECT_EQ(store->loads, 1);
    EXPECT_EQ(store->updates, 0);

    EXPECT_TRUE(ini.write("Setting", "COM", "4"));
    EXPECT_TRUE(ini.write("Setting", "COM", "4"));
    // Storing "4" twice updates once, and the stored text keeps the original spacing of the line
    // it did not change.
    EXPECT_EQ(store->updates, 1);
    EXPECT_EQ(store->text, "[Setting]\nCOM=4\nModel = 0 \n");
    EXPECT_EQ(ini.read("Setting", "COM", "?", 9), "4");
}

// The old Windows tool's settings file is in the system's code page ("宋体" in GBK on a Chinese
// system): its values read as their text, the file kept byte for byte until a value changes and
// then written as UTF-8. Where narrow text is UTF-8 (POSIX) the bytes stay as they are.
TEST(IniSettings, AFileInTheSystemsCodePageIsReadAsItsTextAndKeptUntilAValueChanges) {
    const std::string font = "\xCB\xCE\xCC\xE5";
    const std::string old = "[Setting]\r\nFaceFontName=" + font + "\r\nLanguage=1\r\n";
    TempDir dir;
    const std::filesystem::path file = dir / "Uninstall.exe";
    writeFile(file, old);
    // The expected text is the converted value, or the raw bytes where no conversion applies.
    const std::string shown = utf8FromCodePage(font, ansiCodePage()).value_or(font);
    {
        IniFile ini(file);
        EXPECT_EQ(ini.read("Setting", "FaceFontName", "", 255), shown);
        // Writing an unchanged value leaves the file exactly as it was, code page bytes and CRLF
        // endings included.
        EXPECT_TRUE(ini.write("Setting", "Language", "1"));
        EXPECT_EQ(readFile(file), old);
        EXPECT_TRUE(ini.write("Setting", "Language", "3"));
    }
    const std::string now = readFile(file);
    EXPECT_EQ(now, "[Setting]\r\nFaceFontName=" + shown + "\r\nLanguage=3\r\n");
    // The rewritten file is valid UTF-8 exactly when conversion changed the bytes.
    EXPECT_EQ(isValidUtf8(now), shown != font);
    EXPECT_EQ(IniFile(file).read("Setting", "FaceFontName", "", 255), shown);
}

TEST(CodePage, GbkTextIsReadAsChineseAndAStrayLeadByteIsNotText) {
    // A code page of 0 means narrow text is UTF-8, so there is nothing to convert.
    if (ansiCodePage() == 0) {
        GTEST_SKIP() << "this system's narrow text is UTF-8: it has no code pages";
    }
    EXPECT_EQ(utf8FromCodePage("\xCB\xCE\xCC\xE5 9", 936), "宋体 9");
    // A lead byte with no byte after it is not text and gives nullopt, while empty input gives an
    // empty string.
    EXPECT_EQ(utf8FromCodePage("ab\x81", 936), std::nullopt);
    EXPECT_EQ(utf8FromCodePage("", 936), "");
}

TEST(IniSettings, AWriteKeepsWhatAnotherCopyStoredMeanwhile) {
    TempDir dir;
    const auto path = dir / "Uninstall.exe";
    writeFile(path, "[Setting]\nCOM=1\nModel=0\n");
    const IniFile first(path);
    const IniFile second(path);
    EXPECT_EQ(first.read("Setting", "COM", "?", 9), "1");
    EXPECT_EQ(second.read("Setting", "Model", "?", 9), "0");
    // Each copy loaded the file before either write, yet the second write keeps the first's COM=3,
    // so a write merges with what is on disk rather than replacing it from its own loaded state.
    ASSERT_TRUE(first.write("Setting", "COM", "3"));
    ASSERT_TRUE(second.write("Setting", "Model", "2"));
    EXPECT_EQ(readFile(path), "[Setting]\nCOM=3\nModel=2\n");
    EXPECT_EQ(second.read("Setting", "COM", "?", 9), "3");
}

TEST(IniSettings, CopiesWritingAtTheSameTimeLoseNoKey) {
#ifdef _WIN32
    GTEST_SKIP() << "writers in forked processes";
#else
    TempDir dir;
    const auto path = dir / "Uninstall.exe";
    writeFile(path, "[Setting]\nFirRun=0\n");
    constexpr int Copies = 3;
    constexpr int Keys = 15;
    auto keyName = [](int copy, int k) {
        return "K" + std::to_string(copy) + "_" + std::to_string(k);
    };
    std::vector<pid_t> children;
    for (int copy = 0; copy < Copies; ++copy) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // Each child process writes its own 15 keys through its own IniFile, so only a merge of
        // concurrent writes can keep all 45.
        if (pid == 0) {
            const IniFile ini(path);
            bool ok = ini.read("Setting", "FirRun", "?", 3) == "0";
            for (int k = 0; k < Keys; ++k) {
                ok = ini.write("Setting", keyName(copy, k), "1") && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const IniFile after(path);
    for (int copy = 0; copy < Copies; ++copy) {
        for (int k = 0; k < Keys; ++k) {
            EXPECT_EQ(after.read("Setting", keyName(copy, k), "lost", 9), "1") << keyName(copy, k);
        }
    }
#endif
}

TEST(IniSettings, AFailedWriteIsReportedOnceForEachKeyAndNotKeptInMemory) {
    auto store = std::make_shared<test::CountingStore>("[Setting]\nCOM=1\n");
    const auto full = std::make_error_code(std::errc::no_space_on_device);
    // While refusal is set, the store fails every update with a full-disk error.
    store->refusal = full;
    IniFile ini("/cfg/Uninstall.exe", store);
    std::vector<SettingWriteFailure> reports;
    ini.setFailureReport([&](const SettingWriteFailure& f) { reports.push_back(f); });

    EXPECT_FALSE(ini.write("Setting", "COM", "4"));
    EXPECT_FALSE(ini.write("Setting", "COM", "5"));
    EXPECT_FALSE(ini.write("Setting", "Model", "2"));
    // Two failed writes of COM make one report and Model makes another: a key is reported once
    // until it is written successfully again.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].section, "Setting");
    EXPECT_EQ(reports[0].key, "COM");
    EXPECT_EQ(reports[0].value, "4");
    EXPECT_EQ(reports[0].file, "/cfg/Uninstall.exe");
    EXPECT_EQ(reports[0].cause, full);
    EXPECT_EQ(reports[1].key, "Model");
    // Nothing failed is kept: COM still reads its stored 1 and Model its default.
    EXPECT_EQ(ini.read("Setting", "COM", "?", 9), "1");
    EXPECT_EQ(ini.read("Setting", "Model", "?", 9), "?");

    store->refusal.clear();
    EXPECT_TRUE(ini.write("Setting", "COM", "4"));
    EXPECT_EQ(store->text, "[Setting]\nCOM=4\n");
    store->refusal = full;
    EXPECT_FALSE(ini.write("Setting", "COM", "6"));
    EXPECT_FALSE(ini.write("Setting", "Model", "2"));
    // The successful write of COM re-arms its report, so COM=6 is reported again. Model has not
    // succeeded since its failure, so it is not reported a second time.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].value, "6");
}

}  // namespace
}  // namespace rq810

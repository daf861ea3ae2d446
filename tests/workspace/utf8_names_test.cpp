// Data files named in any script, with the settings file in a folder of such a name: saved,
// opened, backed up and remembered under exactly the name typed, which the messages and the
// settings file hold as UTF-8.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/path_text.h"
#include "support/test_support.h"
#include "text/soft_face.h"
#include "workspace/backups.h"
#include "workspace/data_file.h"
#include "workspace/passes.h"
#include "workspace/recent_files.h"
#include "workspace/workspace.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;

TEST(Utf8Paths, ConversionsKeepEveryNameAndTheBytesOfOthers) {
    for (const char8_t* name : {u8"电台.dat", u8"Müller.dat", u8"测试 数据/电台.dat", u8""}) {
        const fs::path path(name);
        const std::u8string text = name;
        EXPECT_EQ(pathFromUtf8(std::string(text.begin(), text.end())), path);
        EXPECT_EQ(utf8Of(path), std::string(text.begin(), text.end()));
    }
}

// Linux names are bytes: one that is no UTF-8 survives the round trip unchanged.
TEST(Utf8Paths, ALinuxNameThatIsNoUtf8KeepsItsBytes) {
#ifdef _WIN32
    GTEST_SKIP() << "file names as bytes in no encoding: Windows names are UTF-16";
#else
    const std::string latin1 = "M\xFCller.dat";
    EXPECT_EQ(utf8Of(pathFromUtf8(latin1)), latin1);
#endif
}

TEST(Utf8Paths, DataFilesNamedInAnyScriptAreSavedOpenedBackedUpAndRemembered) {
    test::TempDir dir;
    const fs::path folder = dir.path() / fs::path(u8"测试 数据");
    fs::create_directories(folder);
    const fs::path settings = folder / "Uninstall.exe";
    test::writeFile(settings, "[Setting]\nFirRun=0\nLanguage=3\nDatNum=8191\n");
    FixedClock clock({2024, 3, 5, 10, 20, 30});
    test::ScriptedMessages messages;
    test::ScriptedFiles files;
    FixedLocale locale;
    Workspace ws(clock, settings);
    const Services services{messages, files, locale};
    ws.LanguageCode = 3;
    LoadSoftFaceText(ws.SoftFaceText, ws.LanguageCode);
    GenerateDatFolder(ws);
    NewFileSol(ws);
    ws.comm.backupFolder = folder / fs::path(u8"备份");

    for (const char8_t* name : {u8"电台.dat", u8"Müller.dat"}) {
        const fs::path file = folder / fs::path(name);
        const std::string typed = utf8Of(file);
        SCOPED_TRACE(typed);
        files.answers = {typed};
        ASSERT_TRUE(SaveAsFile(ws, services));
        EXPECT_TRUE(fs::exists(file));
        RememberRecentFile(ws, ws.DatFilePath);

        NewFileSol(ws);
        ASSERT_TRUE(OpenFileNamed(ws, services, typed));
        EXPECT_EQ(ws.DatFilePath, file);
        const std::u8string shownName = fs::path(name).u8string();
        EXPECT_EQ(DocumentName(ws), std::string(shownName.begin(), shownName.end()));

        const fs::path backup = KeepBackup(ws, BackupKind::Read, ws.TempData).written;
        EXPECT_EQ(backup.parent_path(), ws.comm.backupFolder);
        EXPECT_TRUE(fs::exists(backup));

        EXPECT_FALSE(OpenFileNamed(ws, services, typed + ".gone"));
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_NE(messages.shown.back().text.find(typed + ".gone"), std::string::npos)
            << messages.shown.back().text;
        messages.shown.clear();
    }

    // The settings file holds the names as typed, and a later start reads them back.
    const std::string text = test::readFile(settings);
    EXPECT_NE(text.find("File1=" + utf8Of(folder / fs::path(u8"Müller.dat"))), std::string::npos)
        << text;
    const Workspace later(clock, settings);
    EXPECT_EQ(RecentFiles(later), (std::vector<fs::path>{folder / fs::path(u8"Müller.dat"),
                                                         folder / fs::path(u8"电台.dat")}));
}

}  // namespace
}  // namespace rq810

/*
 * Checks settlePlaces, which decides from PlaceFacts (program folder, whether it is writable,
 * configuration and documents folders) where the settings file and the data folder live. It also
 * seeds the settings file from a template and moves an older data folder. Machine builds a
 * throwaway prefix and home, so each test can inspect the files left behind. Calling settlePlaces
 * a second time on the same machine shows which steps happen only once. Reading the documents
 * folder from XDG text, and the workspace's use of the data folder it is given, are tested on
 * their own.
 */
#include "workspace/places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/test_support.h"
#include "workspace/backups.h"
#include "workspace/data_file.h"
#include "workspace/workspace.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;

// A prefix with its programs in bin and, when installed, the template in share/rq810; a home
// with its configuration and documents folders.
struct Machine {
    // Declared first because the path members below are initialized from it, in declaration order.
    test::TempDir dir;
    fs::path bin = dir / "prefix/bin";
    fs::path config = dir / "home/.config";
    fs::path documents = dir / "home/Documents";

    // installed decides where the template lives: under prefix/share/rq810 when installed,
    // otherwise in bin beside the programs. Its FirRun=2 text is what a seeded copy must read
    // back.
    explicit Machine(bool installed) {
        fs::create_directories(bin);
        const fs::path templateFile =
            installed ? dir / "prefix/share/rq810/Uninstall.exe" : bin / "Uninstall.exe";
        fs::create_directories(templateFile.parent_path());
        test::writeFile(templateFile, "[Setting]\nFirRun=2\n");
    }
    // The program folder counts as writable, as it is for root.
    PlaceFacts facts() const { return {bin, true, config, documents}; }
};

// Builds an English catalogue for the notice tests, loading it through a local code variable.
SoftFaceCatalogue englishTexts() {
    SoftFaceCatalogue texts;
    int language = lang::English;
    LoadSoftFaceText(texts, language);
    return texts;
}

// With no template under share, settings stay beside the programs, the data folder is left empty
// and no configuration folder is created.
TEST(Places, APortableBuildKeepsEverythingBesideThePrograms) {
    Machine machine(false);
    const Places places = settlePlaces(machine.facts());
    EXPECT_FALSE(places.installed);
    EXPECT_EQ(places.settingsFile, machine.bin / "Uninstall.exe");
    EXPECT_TRUE(places.dataFolder.empty());
    EXPECT_FALSE(fs::exists(machine.config));
}

// Installed: the template is copied to config/rq810 and data goes to documents/rq810, while bin
// stays empty although the facts call it writable.
TEST(Places, AnInstalledProgramKeepsNothingInItsFolderEvenForRoot) {
    Machine machine(true);
    const Places places = settlePlaces(machine.facts());
    EXPECT_TRUE(places.installed);
    EXPECT_EQ(places.settingsFile, machine.config / "rq810/Uninstall.exe");
    EXPECT_EQ(test::readFile(places.settingsFile), "[Setting]\nFirRun=2\n");
    EXPECT_EQ(places.dataFolder, machine.documents / "rq810");
    EXPECT_EQ(places.move, DataMove::None);
    EXPECT_TRUE(fs::is_empty(machine.bin));

    // The user's file is overwritten and settled again; the FirRun=0 text must survive the second
    // call.
    test::writeFile(places.settingsFile, "[Setting]\nFirRun=0\n");
    settlePlaces(machine.facts());
    EXPECT_EQ(test::readFile(places.settingsFile), "[Setting]\nFirRun=0\n");  // never reseeded
}

// An installer's marker beside the programs (Windows) makes an installed program whose template
// is the settings file beside it, however writable its folder.
TEST(Places, AProgramFolderMarkedInstalledKeepsSettingsAndDataWithTheUser) {
    Machine machine(false);
    test::writeFile(machine.bin / InstalledMarkerName, "");
    const Places places = settlePlaces(machine.facts());
    EXPECT_TRUE(places.installed);
    EXPECT_EQ(places.settingsTemplate, machine.bin / "Uninstall.exe");
    EXPECT_EQ(places.settingsFile, machine.config / "rq810/Uninstall.exe");
    EXPECT_EQ(test::readFile(places.settingsFile), "[Setting]\nFirRun=2\n");
    EXPECT_EQ(places.dataFolder, machine.documents / "rq810");
    // Listing the program folder shows that nothing was added beside the programs: only the
    // template and the marker remain.
    std::vector<fs::path> beside;
    for (const fs::directory_entry& entry : fs::directory_iterator(machine.bin)) {
        beside.push_back(entry.path().filename());
    }
    // directory_iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<fs::path>{"Uninstall.exe", InstalledMarkerName}));
}

// The old config/rq810/Data folder is moved whole into documents/rq810 and reported as Moved, with
// a notice that names both paths. A second settle finds nothing to move, reports None and gives an
// empty notice, so the notice appears only once.
TEST(Places, TheOldDataFolderMovesOnceWithANotice) {
    Machine machine(true);
    const fs::path old = machine.config / "rq810" / "Data";
    fs::create_directories(old / "Backups");
    test::writeFile(old / "Backups/read-1.dat", "image");
    const Places places = settlePlaces(machine.facts());
    EXPECT_EQ(places.move, DataMove::Moved);
    EXPECT_EQ(places.dataFolder, machine.documents / "rq810");
    EXPECT_EQ(test::readFile(places.dataFolder / "Backups/read-1.dat"), "image");
    EXPECT_FALSE(fs::exists(old));

    const SoftFaceCatalogue texts = englishTexts();
    const std::string notice = dataMoveNotice(places, texts);
    EXPECT_NE(notice.find(old.string()), std::string::npos);
    EXPECT_NE(notice.find(places.dataFolder.string()), std::string::npos);

    const Places again = settlePlaces(machine.facts());
    EXPECT_EQ(again.move, DataMove::None);
    EXPECT_EQ(dataMoveNotice(again, texts), "");
}

// Because the target already holds a file, the old folder is Kept and stays the data folder with
// its files untouched. The notice still names the old path.
TEST(Places, AnOldDataFolderThatCannotMoveStaysInUse) {
    Machine machine(true);
    const fs::path old = machine.config / "rq810" / "Data";
    fs::create_directories(old);
    test::writeFile(old / "mine.dat", "old");
    // A folder of the same name that already holds files is never merged into.
    fs::create_directories(machine.documents / "rq810");
    test::writeFile(machine.documents / "rq810/other.txt", "other");
    const Places places = settlePlaces(machine.facts());
    EXPECT_EQ(places.move, DataMove::Kept);
    EXPECT_EQ(places.dataFolder, old);
    EXPECT_EQ(test::readFile(old / "mine.dat"), "old");

    const SoftFaceCatalogue texts = englishTexts();
    EXPECT_NE(dataMoveNotice(places, texts).find(old.string()), std::string::npos);
}

// Paths under $HOME or ${HOME} and absolute paths are accepted, and a trailing slash is kept. A
// commented-out key, a relative path, a variable that merely starts with HOME, an unquoted value
// and empty text all give an empty path.
TEST(Places, TheDocumentsFolderIsReadAsXdgUserDirReadsIt) {
    const fs::path home = "/home/ann";
    struct Case {
        const char* text;
        const char* folder;
    };
    for (const Case& c : std::vector<Case>{
             {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/ann/Documents"},
             {"# "
              "comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"${HOME}/Dokumente\"",
              "/home/ann/Dokumente"},
             {"XDG_DOCUMENTS_DIR=\"/srv/papers\"\n", "/srv/papers"},
             {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/ann/"},
             {"# XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", ""},
             {"XDG_DOCUMENTS_DIR=\"relative\"\n", ""},
             {"XDG_DOCUMENTS_DIR=\"$HOMEDIR/Documents\"\n", ""},
             {"XDG_DOCUMENTS_DIR=$HOME/Documents\n", ""},
             {"", ""}}) {
        // The source text is streamed with each check, so a failure shows the text that was
        // misread.
        EXPECT_EQ(documentsFolderIn(c.text, home), fs::path(c.folder)) << c.text;
    }
}

// Once dataFolderPath is set, GenerateDatFolder creates that folder and puts DatFilePath and the
// backup folder inside it. Nothing named DataFolderName appears beside the settings file.
TEST(Places, TheWorkspaceKeepsItsDataFilesAndBackupsInTheDataFolderGiven) {
    test::TestBench bench;
    const fs::path folder = bench.dir / "Documents/rq810";
    bench.ws.dataFolderPath = folder;
    GenerateDatFolder(bench.ws);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(bench.ws.DatFilePath.parent_path(), folder);
    EXPECT_EQ(backupFolder(bench.ws), folder / "Backups");
    EXPECT_FALSE(fs::exists(bench.ws.settingsFolder() / DataFolderName));
}

}  // namespace
}  // namespace rq810

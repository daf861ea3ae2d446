/*
 * Tests the data file commands on a workspace: creating the Data folder, File > New, Open, Save
 * and Save As. They run through a TestBench whose scripted message boxes and file dialogs take the
 * user's answers in queue order and record what was shown or asked. The DataFiles fixture loads
 * texts for language code 3, makes the Data folder and a fresh image, and registers a
 * CountingObserver so tests can tell whether an image was distributed or renewed. Failure tests
 * check the single critical box, the log line naming the failing routine, and that the image, path
 * and file on disk are unchanged. Permission tests use Unprivileged to drop root for their span
 * and skip where that is not possible.
 */
#include "workspace/data_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <cctype>
#include <chrono>
#include <csignal>

#include "base/shown_text.h"
#include "support/test_support.h"
#include "text/fill_in.h"
#include "text/soft_face.h"
#include "workspace/edit_history.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// The read-only attribute binds every user alike: there is no one to drop to.
class Unprivileged {
  public:
    Unprivileged() = default;
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;
    bool permissionsApply() const { return true; }
};
#else
// Root ignores file permissions; a test that needs them to bite drops to "nobody" meanwhile.
class Unprivileged {
  public:
    // Only the effective user id is changed, so the destructor can switch back to root; dropped_
    // records whether that switch back is owed.
    Unprivileged() {
        if (::geteuid() == 0) {
            dropped_ = ::seteuid(65534) == 0;
        }
    }
    ~Unprivileged() {
        if (dropped_) {
            (void)::seteuid(0);
        }
    }
    // Whether file permissions restrict this process now.
    bool permissionsApply() const { return ::geteuid() != 0; }
    // Not copyable, so the effective id is restored exactly once.
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

  private:
    bool dropped_ = false;
};
#endif

// Byte i is (i*7 + seed) mod 256. With seed 9, bytes 0, 1 and 37 are 9, 16 and 12, so files of
// different seeds differ throughout.
std::string pattern(std::size_t size, int seed) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed)) & 0xFF);
    }
    return data;
}

// Copies the image into a string so whole images and file contents can be compared with ==.
std::string imageBytes(const Workspace& ws) {
    const auto bytes = ws.TempData.bytes();
    return {bytes.begin(), bytes.end()};
}

// A pattern as the tool holds it once opened: distributing repairs out-of-range values, so only
// a repaired image survives an open unchanged.
std::string repairedPattern(int seed) {
    // A separate bench keeps the fixture's image, path and observer counts untouched.
    test::TestBench other;
    const std::string raw = pattern(ImageSize, seed);
    other.ws.TempData.copyIn(0, std::vector<uint8_t>(raw.begin(), raw.end()));
    SoftDisplay(other.ws);
    SetConvIicDat(other.ws);
    return imageBytes(other.ws);
}

// Counts the notifications: distributed is expected after an Open, renewed after a New.
struct CountingObserver : WorkspaceObserver {
    int distributed = 0;
    int renewed = 0;
    void imageDistributed() override { ++distributed; }
    void imageRenewed() override { ++renewed; }
};

// Needs the fixed prefix, the routine's label and a trailing space, so a label does not match a
// longer one it begins.
bool logHas(const Workspace& ws, const std::string& label) {
    for (const std::string& line : ws.log.lines()) {
        if (line.find("错误:  " + label + " ") != std::string::npos) {
            return true;
        }
    }
    return false;
}

class DataFiles : public ::testing::Test {
  protected:
    DataFiles() {
        // Language code 3 gives the English box texts the expectations use; the Chinese test below
        // sets 1 instead.
        bench.ws.LanguageCode = 3;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
        GenerateDatFolder(bench.ws);
        NewFileSol(bench.ws);
        // Registered after setup, so the counts cover only what the test itself does.
        bench.ws.addObserver(&observer);
    }
    // Removed in the destructor body, which runs before the members are destroyed; observer is
    // declared after bench and so would die first.
    ~DataFiles() override { bench.ws.removeObserver(&observer); }

    void expectOnlyBox(const char* text) {
        ASSERT_EQ(bench.messages.shown.size(), 1u);
        EXPECT_EQ(bench.messages.shown[0].title, "Notice");
        EXPECT_EQ(bench.messages.shown[0].text, text);
        EXPECT_EQ(bench.messages.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(bench.messages.shown[0].buttons, MsgButtons::Ok);
    }

    fs::path dataDir() const { return bench.dir / "Data"; }

    test::TestBench bench;
    CountingObserver observer;
};

TEST_F(DataFiles, DataFolderBesideTheSettingsFileHoldsTheDefaultPath) {
    EXPECT_TRUE(fs::is_directory(dataDir()));
    EXPECT_EQ(bench.ws.DefaultDatFilePath, dataDir() / "Untitled.dat");
    EXPECT_EQ(bench.ws.DatFilePath, bench.ws.DefaultDatFilePath);
    EXPECT_EQ(FileNamePanelText(bench.ws), "File Name:" + (dataDir() / "Untitled.dat").string());
    // Calling it again on an existing folder logs nothing.
    GenerateDatFolder(bench.ws);  // an existing folder is fine
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

TEST(DataFolder, AFileInTheWayIsReported) {
    test::TestBench bench;
    // A plain file at the folder's path must be reported and left with its contents.
    test::writeFile(bench.dir / "Data", "x");
    GenerateDatFolder(bench.ws);
    EXPECT_TRUE(logHas(bench.ws, "mdifrmMain->GenerateDatFolder"));
    EXPECT_EQ(test::readFile(bench.dir / "Data"), "x");
}

TEST_F(DataFiles, NewAsksAndNoKeepsEverything) {
    bench.ws.TempData.set(10, 0x42);
    bench.ws.DatFilePath = bench.dir / "other.dat";
    // The No answer is queued before the call. Title, text, icon and buttons are all checked so
    // the question cannot change unnoticed.
    bench.messages.answers = {MsgAnswer::No};
    NewFile(bench.ws, bench.services());
    ASSERT_EQ(bench.messages.shown.size(), 1u);
    EXPECT_EQ(bench.messages.shown[0].title, "Notice");
    EXPECT_EQ(bench.messages.shown[0].text, "All data will be cleared,continue?");
    EXPECT_EQ(bench.messages.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(bench.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(bench.ws.TempData.at(10), 0x42);
    EXPECT_EQ(bench.ws.DatFilePath, bench.dir / "other.dat");
    EXPECT_EQ(observer.renewed, 0);
}

TEST_F(DataFiles, NewYesResetsPathAndImage) {
    bench.ws.TempData.set(10, 0x42);
    bench.ws.DatFilePath = bench.dir / "other.dat";
    bench.messages.answers = {MsgAnswer::Yes};
    NewFile(bench.ws, bench.services());
    // Yes builds the image afresh, so the byte set above reads 0xFF again and fixed bytes take
    // their stored values.
    EXPECT_EQ(bench.ws.TempData.at(10), 0xFF);
    EXPECT_EQ(bench.ws.TempData.at(0x1CAC), 30);
    EXPECT_EQ(bench.ws.DatFilePath, bench.ws.DefaultDatFilePath);
    EXPECT_EQ(observer.renewed, 1);
}

TEST_F(DataFiles, OpenReadsAWholeImageAndDistributesIt) {
    const fs::path file = dataDir() / "radio.dat";
    const std::string data = repairedPattern(3);
    test::writeFile(file, data);
    const fs::path before = bench.ws.DatFilePath;
    // The queued path is what the open dialog returns. The request must start at the current path
    // and ask for no suffix.
    bench.files.answers = {file.string()};
    OpenFile(bench.ws, bench.services());
    EXPECT_TRUE(imageBytes(bench.ws) == data);
    EXPECT_EQ(bench.ws.DatFilePath, file);
    EXPECT_EQ(observer.distributed, 1);
    EXPECT_TRUE(bench.messages.shown.empty());
    ASSERT_EQ(bench.files.requests.size(), 1u);
    EXPECT_EQ(bench.files.requests[0].filter, "Data File(*.dat)|*.dat");
    EXPECT_EQ(bench.files.requests[0].initialPath, before.string());
    EXPECT_EQ(bench.files.requests[0].defaultSuffix, "");
}

TEST_F(DataFiles, OpenCancelledChangesNothing) {
    bench.ws.TempData.set(5, 1);
    // With no answer queued the dialog counts as cancelled: no box, no distribution, no log line.
    OpenFile(bench.ws, bench.services());
    EXPECT_EQ(bench.ws.TempData.at(5), 1);
    EXPECT_TRUE(bench.messages.shown.empty());
    EXPECT_EQ(observer.distributed, 0);
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

// One refusal for OpenRefuses. The sizes sit on and just either side of what the texts call a data
// file's exact size.
struct BadFileCase {
    const char* name;
    int size;  // -1: the file does not exist, -2: a folder of that name
    // The box names the cause; %1 stands for the path.
    const char* told;
};

// Runs the DataFiles fixture once for each BadFileCase below.
class OpenRefuses : public DataFiles, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(OpenRefuses, NamesTheCauseAndKeepsImageFileAndPath) {
    const BadFileCase& c = GetParam();
#ifdef _WIN32
    if (std::string_view(c.name).find('\x1b') != std::string_view::npos) {
        GTEST_SKIP() << "a control character in a file name: Windows allows none";
    }
#endif
    const fs::path file = dataDir() / c.name;
    if (c.size >= 0) {
        test::writeFile(file, pattern(static_cast<std::size_t>(c.size), 9));
    } else if (c.size == -2) {
        fs::create_directory(file);
    }
    // A byte set before opening makes the image differ from a fresh one, so an open that replaced
    // it would show.
    bench.ws.TempData.set(0x100, 0x12);
    const std::string image = imageBytes(bench.ws);
    const fs::path path = bench.ws.DatFilePath;
    bench.files.answers = {file.string()};
    OpenFile(bench.ws, bench.services());
    // The expected text has control characters in the path escaped, as the box must show them.
    expectOnlyBox(fillIn(c.told, {escapeControls(file.string())}).c_str());
    EXPECT_TRUE(logHas(bench.ws, "mdifrmMain->OpenFile"));
    EXPECT_TRUE(imageBytes(bench.ws) == image);
    EXPECT_EQ(bench.ws.DatFilePath, path);
    EXPECT_EQ(observer.distributed, 0);
    // A missing file must not be created by the attempt, and a present one must keep its bytes.
    if (c.size == -1) {
        EXPECT_FALSE(fs::exists(file));  // never created
    } else if (c.size >= 0) {
        EXPECT_TRUE(test::readFile(file) == pattern(static_cast<std::size_t>(c.size), 9));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenRefuses,
    ::testing::Values(
        BadFileCase{"missing.dat", -1, "%1 was not found: No such file or directory"},
        BadFileCase{"empty.dat", 0,
                    "Wrong file type!\n%1 holds 0 bytes; a data file holds exactly 8192."},
        BadFileCase{"short.dat", 8191,
                    "Wrong file type!\n%1 holds 8191 bytes; a data file holds exactly 8192."},
        BadFileCase{"long.dat", 8193,
                    "Wrong file type!\n%1 holds 8193 bytes; a data file holds exactly 8192."},
        BadFileCase{"folder.dat", -2, "%1 cannot be read: Is a directory"},
        // A terminal's escape sequence in the name is shown, never obeyed.
        BadFileCase{"red\x1b[31m.dat", 5,
                    "Wrong file type!\n%1 holds 5 bytes; a data file holds exactly 8192."}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Test names allow only letters, digits and underscores: "red\x1b[31m.dat" is cut at the
        // dot and stripped to red31m.
        name = name.substr(0, name.find('.'));
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

TEST_F(DataFiles, OpenNeedsNoWriteAccess) {
    const fs::path file = dataDir() / "readonly.dat";
    const std::string data = repairedPattern(5);
    test::writeFile(file, data);
    // Read-only for everyone. The open must succeed even without root, since it never asks for
    // write access.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    bench.files.answers = {file.string()};
    {
        [[maybe_unused]] Unprivileged user;
        OpenFile(bench.ws, bench.services());
    }
    EXPECT_TRUE(bench.messages.shown.empty());
    EXPECT_TRUE(imageBytes(bench.ws) == data);
    EXPECT_EQ(bench.ws.DatFilePath, file);
}

TEST_F(DataFiles, OpenOfAnUnreadableFileKeepsTheImage) {
#ifdef _WIN32
    GTEST_SKIP() << "a file that cannot be read: POSIX access bits";
#else
    const fs::path file = dataDir() / "secret.dat";
    test::writeFile(file, pattern(ImageSize, 6));
    // Write-only for the owner, so reading is denied once root is dropped.
    fs::permissions(file, fs::perms::owner_write);
    const std::string image = imageBytes(bench.ws);
    bench.files.answers = {file.string()};
    {
        Unprivileged user;
        // If root could not be dropped the read would succeed and prove nothing, so the test is
        // skipped.
        if (!user.permissionsApply()) {
            GTEST_SKIP() << "cannot drop privileges here";
        }
        OpenFile(bench.ws, bench.services());
    }
    expectOnlyBox((file.string() + " cannot be read: Permission denied").c_str());
    EXPECT_TRUE(imageBytes(bench.ws) == image);
#endif
}

TEST_F(DataFiles, SaveNoWritesNothing) {
    // No ends the command before any file dialog, so the Data folder stays empty.
    bench.messages.answers = {MsgAnswer::No};
    SaveFile(bench.ws, bench.services());
    ASSERT_EQ(bench.messages.shown.size(), 1u);
    EXPECT_EQ(bench.messages.shown[0].text, "TempData has changed,Do you want to save it now?");
    EXPECT_EQ(bench.messages.shown[0].title, "Notice");
    EXPECT_EQ(bench.messages.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(bench.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(bench.files.requests.empty());
    EXPECT_TRUE(fs::is_empty(dataDir()));
}

TEST_F(DataFiles, SaveYesThenCancelWritesNothingAndSaysNothing) {
    // Yes with no path queued cancels the Save As dialog. The one box is the question; no error
    // box follows.
    bench.messages.answers = {MsgAnswer::Yes};
    SaveFile(bench.ws, bench.services());
    EXPECT_EQ(bench.messages.shown.size(), 1u);
    EXPECT_EQ(bench.files.requests.size(), 1u);
    EXPECT_TRUE(fs::is_empty(dataDir()));
    EXPECT_EQ(bench.ws.DatFilePath, bench.ws.DefaultDatFilePath);
}

TEST_F(DataFiles, SaveYesGoesThroughTheSaveAsDialog) {
    const fs::path file = dataDir() / "saved.dat";
    bench.ws.TempData.set(0x1F05, 0xA5);
    bench.messages.answers = {MsgAnswer::Yes};
    bench.files.answers = {file.string()};
    SaveFile(bench.ws, bench.services());
    EXPECT_EQ(bench.messages.shown.size(), 1u);
    ASSERT_EQ(bench.files.requests.size(), 1u);
    EXPECT_EQ(bench.files.requests[0].filter, "Data File(*.dat)|*.dat");
    // Unlike Open, saving asks the dialog to append the dat suffix.
    EXPECT_EQ(bench.files.requests[0].defaultSuffix, "dat");
    EXPECT_EQ(bench.files.requests[0].initialPath, bench.ws.DefaultDatFilePath.string());
    EXPECT_TRUE(test::readFile(file) == imageBytes(bench.ws));
    EXPECT_EQ(bench.ws.DatFilePath, file);
    EXPECT_EQ(FileNamePanelText(bench.ws), "File Name:" + file.string());
}

TEST_F(DataFiles, SaveAsOverALongerFileLeavesExactlyTheImage) {
    const fs::path file = dataDir() / "big.dat";
    // The file is 500 bytes longer than the image, so a write that did not truncate would leave
    // its tail behind.
    test::writeFile(file, pattern(ImageSize + 500, 1));
    bench.files.answers = {file.string()};
    SaveAsFile(bench.ws, bench.services());
    EXPECT_TRUE(bench.messages.shown.empty());
    EXPECT_TRUE(test::readFile(file) == imageBytes(bench.ws));
    EXPECT_EQ(fs::directory_iterator(dataDir())->path(), file);  // no temporary left behind
}

TEST_F(DataFiles, SaveThroughALinkReplacesItsTargetAndKeepsPermissions) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links: POSIX file system links";
#else
    const fs::path target = bench.dir / "elsewhere.dat";
    test::writeFile(target, "old");
    // The target's 0600 must survive the save, and the link itself must stay a link rather than be
    // replaced by a regular file.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path link = dataDir() / "link.dat";
    fs::create_symlink(target, link);
    bench.files.answers = {link.string()};
    SaveAsFile(bench.ws, bench.services());
    EXPECT_TRUE(bench.messages.shown.empty());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(test::readFile(target) == imageBytes(bench.ws));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
#endif
}

TEST_F(DataFiles, FailedWriteShowsItsMessageAndCreatesNothing) {
    // The parent folder does not exist, and the save must not create it.
    const fs::path file = bench.dir / "no-such-folder" / "x.dat";
    bench.files.answers = {file.string()};
    SaveAsFile(bench.ws, bench.services());
    expectOnlyBox("Save file failed!");
    // The failure is logged once, by the write routine, and not again by Save As.
    EXPECT_TRUE(logHas(bench.ws, "mdifrmMain->SaveDatFile"));
    EXPECT_FALSE(logHas(bench.ws, "mdifrmMain->SaveAsFile"));
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST(DataFilesChinese, FailedWriteSpeaksTheLanguageInForce) {
    test::TestBench bench;
    // Language code 1 replaces the English box title and text with the ones expected below.
    bench.ws.LanguageCode = 1;
    LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
    bench.files.answers = {(bench.dir / "none" / "x.dat").string()};
    SaveAsFile(bench.ws, bench.services());
    ASSERT_EQ(bench.messages.shown.size(), 1u);
    EXPECT_EQ(bench.messages.shown[0].title, "提示");
    EXPECT_EQ(bench.messages.shown[0].text, "写文件出错!");
}

TEST_F(DataFiles, AFailedSaveKeepsTheOldFile) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder that cannot be written to: POSIX access bits";
#else
    const fs::path folder = dataDir() / "locked";
    fs::create_directory(folder);
    const fs::path file = folder / "old.dat";
    test::writeFile(file, "old contents");
    fs::permissions(file, fs::perms::all);  // the file itself may be written...
    // Read and search without write: the folder cannot take a new entry.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    bench.files.answers = {file.string()};
    {
        Unprivileged user;  // ...but no temporary file can be made beside it
        if (!user.permissionsApply()) {
            GTEST_SKIP() << "cannot drop privileges here";
        }
        SaveAsFile(bench.ws, bench.services());
    }
    expectOnlyBox("Save file failed!");
    EXPECT_TRUE(test::readFile(file) == "old contents");
    // The folder still holds only the old file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
#endif
}

TEST_F(DataFiles, AWriteProtectedFileIsNotReplaced) {
    const fs::path folder = dataDir() / "open";
    fs::create_directory(folder);
    // The folder is writable so a temporary could be made; the refusal must come from the file's
    // own missing write bits.
    fs::permissions(folder, fs::perms::all);
    const fs::path file = folder / "protected.dat";
    test::writeFile(file, "keep me");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    bench.files.answers = {file.string()};
    {
        Unprivileged user;
        if (!user.permissionsApply()) {
            GTEST_SKIP() << "cannot drop privileges here";
        }
        SaveAsFile(bench.ws, bench.services());
    }
    expectOnlyBox("Save file failed!");
    EXPECT_TRUE(test::readFile(file) == "keep me");
}

TEST_F(DataFiles, SaveAsOntoAFifoOrDeviceIsRefusedAndLeavesIt) {
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs and device nodes: POSIX file kinds";
#else
    const fs::path fifo = dataDir() / "pipe.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // makeDeviceNode places a character device under the Data folder, beside the 0600 FIFO.
    const fs::path device = test::makeDeviceNode(dataDir(), "null.dat");
    for (const fs::path& target : {fifo, device}) {
        // Boxes are cleared for each target so expectOnlyBox judges that round alone.
        bench.messages.shown.clear();
        bench.files.answers = {target.string()};
        SaveAsFile(bench.ws, bench.services());
        expectOnlyBox("Save file failed!");
        EXPECT_NE(bench.ws.log.lastError().source.find("not a regular file"), std::string::npos);
    }
    struct stat st {};
    // lstat, not stat, so the check sees the node itself, which must still be a FIFO.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(test::isCharDevice(device));
#endif
}

TEST_F(DataFiles, OpenOfAFifoOrAHugeFileReturnsAtOnce) {
    const fs::path huge = dataDir() / "huge.dat";
    test::writeFile(huge, "x");
    // 3 << 30 is 3221225472 bytes, set without writing data; Open must judge the file by its size
    // rather than read it all.
    fs::resize_file(huge, 3ull << 30);
    std::vector<fs::path> files = {huge};
#ifndef _WIN32
    // FIFOs are POSIX's; the huge file is the last either way.
    const fs::path fifo = dataDir() / "pipe.dat";
    // Opening a FIFO for reading normally blocks until a writer opens it, so a prompt return shows
    // Open does not wait on one.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    files.insert(files.begin(), fifo);
#endif
    const auto started = std::chrono::steady_clock::now();
    for (const fs::path& file : files) {
        bench.messages.shown.clear();
        bench.files.answers = {file.string()};
        OpenFile(bench.ws, bench.services());
        ASSERT_EQ(bench.messages.shown.size(), 1u);
        EXPECT_NE(bench.messages.shown[0].text.find(file.string()), std::string::npos);
    }
    // After the loop the remaining box is the huge file's, which must state its size.
    EXPECT_NE(bench.messages.shown[0].text.find("holds 3221225472 bytes"), std::string::npos);
    // Both opens together must finish within two seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

// A full disk reads as one: run-time error 61 with the path and the system's reason.
TEST_F(DataFiles, AFullDiskIsReportedAsCode61WithItsCause) {
#ifdef _WIN32
    GTEST_SKIP() << "a full disk stood for by a file size limit: POSIX resource limits";
#else
    const fs::path file = dataDir() / "full.dat";
    test::writeFile(file, "old");
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // Going past the file size limit raises SIGXFSZ, which ends the process by default; with the
    // signal ignored, the write fails with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // 1000 bytes is below the image size, so the new file cannot be written in full.
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    bench.files.answers = {file.string()};
    SaveAsFile(bench.ws, bench.services());
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    expectOnlyBox("Save file failed!");
    EXPECT_EQ(bench.ws.log.lastError().number, 61);
    EXPECT_EQ(bench.ws.log.lastError().source, file.string() + ": File too large");
    EXPECT_NE(bench.ws.log.lines().back().find("磁盘已满"), std::string::npos);
    // The old contents stay, and Data holds only this file, so nothing partial is left.
    EXPECT_TRUE(test::readFile(file) == "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dataDir()), fs::directory_iterator()), 1);
#endif
}

TEST_F(DataFiles, SaveThenOpenRoundTripsByteForByte) {
    const std::string data = repairedPattern(11);
    bench.ws.TempData.copyIn(0, std::vector<uint8_t>(data.begin(), data.end()));
    SoftDisplay(bench.ws);
    const fs::path first = dataDir() / "first.dat";
    const fs::path second = dataDir() / "second.dat";
    // Answers are used in order: the first Save As writes first.dat, Open reads it back, and the
    // last Save As writes second.dat.
    bench.files.answers = {first.string(), first.string(), second.string()};
    SaveAsFile(bench.ws, bench.services());
    // As File > New leaves it: a new image with nothing unsaved.
    NewFileSol(bench.ws);
    bench.ws.history().restart(bench.ws);
    // The new image must differ from the saved one, so that the Open is what restores it.
    ASSERT_FALSE(imageBytes(bench.ws) == data);
    OpenFile(bench.ws, bench.services());
    EXPECT_TRUE(imageBytes(bench.ws) == data);
    SaveAsFile(bench.ws, bench.services());
    // first.dat is read again after the Open, showing that opening left it unchanged.
    EXPECT_TRUE(test::readFile(first) == data);
    EXPECT_TRUE(test::readFile(second) == data);
    EXPECT_TRUE(bench.messages.shown.empty());
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

}  // namespace
}  // namespace rq810

/*
 * Tests saveFileSafely, loadFileCapped and LockedLog on real directories. A save writes into a
 * uniquely named file beside the target, renames it over the target, and follows links to the file
 * they name. It refuses devices, FIFOs and directories, keeps the owner and mode, and removes only
 * the leftovers of saves whose process has ended. Error codes are mapped to classic numbers and
 * readable text by errorNumberOf and fileErrorText. Exclusive mode never replaces and never
 * creates through a link, and LockedLog reads and appends while keeping the file whole on failure.
 */
#include "base/safe_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <fstream>

#include "base/errors.h"
#include "base/platform.h"
#include "support/test_support.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// The 8192-byte image matches the cap that the load tests pass, so the exact and one-byte-longer
// files fall on either side of it.
const std::string Image(8192, '\x5A');

#ifndef _WIN32
// lstat reports a link itself rather than what it points to, so the tests can check that links
// stay links.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode;
}

// A process number that belonged to a process which has ended.
pid_t deadPid() {
    // The child exits at once and is reaped, so its process number names no running process when
    // the test uses it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    return pid;
}
#endif

TEST(SafeSave, RefusesDevicesAndFifosAndLeavesThemAlone) {
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs and device nodes are POSIX files";
#else
    TempDir dir;
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link to a device is followed, and the device must be refused, not replaced by a regular
    // file.
    const fs::path device = test::makeDeviceNode(dir.path(), "null.dat");
    // A link to a device: a save follows it to the device, which must stay a device.
    const fs::path toDevice = dir / "link.dat";
    fs::create_symlink("null.dat", toDevice);

    EXPECT_EQ(saveFileSafely(fifo, Image), FileRefusal::NotRegularFile);
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
    EXPECT_EQ(saveFileSafely(device, Image), FileRefusal::NotRegularFile);
    EXPECT_EQ(saveFileSafely(toDevice, Image), FileRefusal::NotRegularFile);
    EXPECT_TRUE(test::isCharDevice(device));
    EXPECT_TRUE(S_ISLNK(modeOf(toDevice)));
    // A directory is reported with is_a_directory rather than NotRegularFile, and no file is left
    // behind by any refusal.
    EXPECT_EQ(saveFileSafely(dir.path(), Image), std::errc::is_a_directory);
    EXPECT_EQ(test::namesIn(dir.path()),
              (std::vector<std::string>{"link.dat", "null.dat", "pipe"}));
#endif
}

TEST(SafeSave, PlantedTemporaryNamesNeverLeadToAnotherFile) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links: POSIX file system links";
#else
    TempDir dir;
    const fs::path victim = dir / "victim.txt";
    writeFile(victim, "keep me");
    const fs::path target = dir / "out.dat";
    // Links under every name an attacker could guess: the old ".tmpN" scheme and this one's
    // prefix with our own process number.
    for (int i = 0; i < 50; ++i) {
        // Links that point to the victim wait under both naming patterns, with the current process
        // number and many suffixes.
        fs::create_symlink(victim, dir / ("out.dat.tmp" + std::to_string(i)));
        fs::create_symlink(victim, dir / (tempNamePrefix(target) + std::to_string(::getpid()) +
                                          "-" + std::to_string(100000 + i)));
    }
    // Ten saves in a row all succeed, so the chosen names never open one of the links, and the
    // victim keeps its text.
    for (int run = 0; run < 10; ++run) {
        ASSERT_FALSE(saveFileSafely(target, Image));
    }
    EXPECT_EQ(readFile(victim), "keep me");
    EXPECT_EQ(readFile(target), Image);
#endif
}

TEST(SafeSave, ThroughALinkReplacesWhatItPointsToAndKeepsModeAndLink) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links and POSIX access bits";
#else
    TempDir dir;
    const fs::path real = dir / "real.dat";
    // The old file is 9000 bytes and the image 8192, so any byte of the old content still in the
    // file would show in the comparison.
    writeFile(real, std::string(9000, 'x'));  // longer than the image: no stale tail may stay
    ::chmod(real.c_str(), 0640);
    const fs::path link = dir / "link.dat";
    fs::create_symlink("real.dat", link);

    ASSERT_FALSE(saveFileSafely(link, Image));
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    EXPECT_EQ(readFile(real), Image);
    EXPECT_EQ(modeOf(real) & 07777, 0640u);
    // A dangling link gets its file created where it points.
    fs::create_symlink("made.dat", dir / "dangling.dat");
    ASSERT_FALSE(saveFileSafely(dir / "dangling.dat", Image));
    EXPECT_EQ(readFile(dir / "made.dat"), Image);
    EXPECT_TRUE(S_ISLNK(modeOf(dir / "dangling.dat")));

    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    // Two links that name each other give too_many_symbolic_link_levels, and fileErrorText
    // includes the system's own message for that code.
    const std::error_code loop = saveFileSafely(dir / "loop1", Image);
    EXPECT_EQ(loop, std::errc::too_many_symbolic_link_levels);
    EXPECT_NE(fileErrorText(dir / "loop1", loop).find("Too many levels of symbolic links"),
              std::string::npos);
#endif
}

TEST(SafeSave, WriteProtectionHoldsForAnUnprivilegedUser) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX access bits and a user to drop to";
#else
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path locked = dir / "locked.dat";
    writeFile(locked, "old");
    ::chmod(locked.c_str(), 0444);
    EXPECT_TRUE(test::asUnprivileged([&] {
        const std::error_code ec = saveFileSafely(locked, Image);
        // The refusal keeps its system code and maps to err::PermissionDenied, with the file, its
        // 0444 mode and the directory listing unchanged.
        return ec == std::errc::permission_denied && errorNumberOf(ec) == err::PermissionDenied;
    }));
    EXPECT_EQ(readFile(locked), "old");
    EXPECT_EQ(modeOf(locked) & 07777, 0444u);
    EXPECT_EQ(test::namesIn(dir.path()), std::vector<std::string>{"locked.dat"});
#endif
}

TEST(SafeSave, AFailedWriteKeepsTheTargetRemovesItsTemporaryAndCountsAsDiskFull) {
#ifdef _WIN32
    GTEST_SKIP() << "a POSIX file size limit stands for the full disk";
#else
    TempDir dir;
    const fs::path target = dir / "t.dat";
    writeFile(target, "old");
    // A file size limit fails the write part-way, as a full disk does.
    std::error_code ec;
    // The 4096-byte limit stops the 8192-byte image part-way through its write.
    test::withFileSizeLimit(4096, [&] { ec = saveFileSafely(target, Image); });

    EXPECT_EQ(ec, std::errc::file_too_large);
    // Both file_too_large and no_space_on_device map to err::DiskFull.
    EXPECT_EQ(errorNumberOf(ec), err::DiskFull);
    EXPECT_EQ(errorNumberOf(std::make_error_code(std::errc::no_space_on_device)), err::DiskFull);
    EXPECT_EQ(readFile(target), "old");
    // The old content survives and the half-written file is gone, so the directory holds only the
    // target.
    EXPECT_EQ(test::namesIn(dir.path()), std::vector<std::string>{"t.dat"});
#endif
}

TEST(SafeSave, RemovesOnlyTheTemporariesOfEndedSaves) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX process numbers: a forked child's, and process 1 always alive";
#else
    TempDir dir;
    const fs::path target = dir / "t.dat";
    const std::string prefix = tempNamePrefix(target);
    // A leftover name is the target's prefix, the writing process's number, a dash and six
    // characters.
    const std::string stale = prefix + std::to_string(deadPid()) + "-AAAAAA";
    const std::string running = prefix + "1-BBBBBB";  // process 1 is alive
    const std::string other =
        ".other.dat" + std::string(".rq810-") + std::to_string(deadPid()) + "-CCCCCC";
    // Only the leftover whose process has ended goes: process 1 is still running, and the name of
    // the same shape for a different target is not this save's.
    for (const std::string& name : {stale, running, other}) {
        writeFile(dir / name, "half");
    }
    ASSERT_FALSE(saveFileSafely(target, Image));
    EXPECT_FALSE(fs::exists(dir / stale));
    EXPECT_TRUE(fs::exists(dir / running));
    EXPECT_TRUE(fs::exists(dir / other));  // another target's
    EXPECT_EQ(readFile(target), Image);
#endif
}

TEST(SafeSave, RootSavingAUsersFileLeavesItTheUsers) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX owners and groups";
#else
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    constexpr uid_t User = 4321;
    constexpr gid_t Group = 4322;
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path target = dir / "user.dat";
    writeFile(target, "old");
    ASSERT_EQ(::chown(target.c_str(), User, Group), 0);
    ::chmod(target.c_str(), 0640);

    // A save by root keeps the file's user, group and 0640 mode rather than handing the file to
    // root.
    ASSERT_FALSE(saveFileSafely(target, Image));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, User);
    EXPECT_EQ(st.st_gid, Group);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(target), Image);
    // The owner may go on saving it.
    EXPECT_TRUE(test::asUser(User, Group, [&] { return !saveFileSafely(target, "x"); }));
    EXPECT_EQ(readFile(target), "x");
#endif
}

TEST(SafeSave, NamesUpToTheLimitSaveAndKeepTheirTemporariesApart) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX name limits in bytes and forked process numbers";
#else
    TempDir dir;
    const std::size_t limit =
        static_cast<std::size_t>(::pathconf(dir.path().c_str(), _PC_NAME_MAX));
    ASSERT_GE(limit, 255u);
    const std::string umlauts = [] {
        std::string s;
        for (int i = 0; i < 127; ++i) {
            s += "\xc3\xbc";
        }
        // 127 two-byte characters and one "a" make 255 bytes, so a cut at any byte count can fall
        // inside a character.
        return s + "a";  // 255 bytes, a two-byte character across every possible cut
    }();
    for (const std::string& name : {std::string(200, 'n'), std::string(236, 'n'),
                                    std::string(250, 'n'), std::string(255, 'n'), umlauts}) {
        SCOPED_TRACE(name.size());
        const std::string prefix = tempNamePrefix(dir / name);
        // The prefix leaves room within the name limit for the process number, the dash and the
        // six-character suffix.
        EXPECT_LE(prefix.size() + 7 + 1 + 6, limit);
        ASSERT_FALSE(saveFileSafely(dir / name, Image));
        // Saving again over an existing file of the same long name also works and leaves no extra
        // name.
        ASSERT_FALSE(saveFileSafely(dir / name, Image));  // and again over the file
        EXPECT_EQ(readFile(dir / name), Image);
        EXPECT_EQ(test::namesIn(dir.path()), std::vector<std::string>{name});
        fs::remove(dir / name);
    }
    // Two long names alike in their first 250 bytes: one's stale temporary is not the other's.
    const std::string a = std::string(250, 'm') + "a.dat";
    const std::string b = std::string(250, 'm') + "b.dat";
    // Names that share their first 250 bytes still get different prefixes, so a save of a does not
    // remove b's leftover, while a save of b does.
    EXPECT_NE(tempNamePrefix(dir / a), tempNamePrefix(dir / b));
    const std::string staleOfB = tempNamePrefix(dir / b) + std::to_string(deadPid()) + "-AAAAAA";
    writeFile(dir / staleOfB, "half");
    ASSERT_FALSE(saveFileSafely(dir / a, Image));
    EXPECT_TRUE(fs::exists(dir / staleOfB));
    ASSERT_FALSE(saveFileSafely(dir / b, Image));
    EXPECT_FALSE(fs::exists(dir / staleOfB));

    // A name the file system refuses is refused as it is, with nothing left behind.
    EXPECT_EQ(saveFileSafely(dir / std::string(limit + 1, 'n'), Image),
              std::errc::filename_too_long);
    EXPECT_EQ(test::namesIn(dir.path()), (std::vector<std::string>{a, b}));
#endif
}

TEST(SafeSave, ExclusiveModeNeverReplaces) {
    TempDir dir;
    writeFile(dir / "b.dat", "first");
    // An existing target is reported with file_exists and keeps its contents.
    EXPECT_EQ(saveFileSafely(dir / "b.dat", Image, SaveMode::Exclusive), std::errc::file_exists);
    EXPECT_EQ(readFile(dir / "b.dat"), "first");
    EXPECT_FALSE(saveFileSafely(dir / "c.dat", Image, SaveMode::Exclusive));
    EXPECT_EQ(test::namesIn(dir.path()), (std::vector<std::string>{"b.dat", "c.dat"}));
}

// A size limit lets the first part of a line in and refuses the rest, as a disk that fills up
// does; the log must not keep the torn part, or the next line would be glued onto it.
TEST(LockedLog, AFailedAppendLeavesTheFileExactlyAsItWas) {
#ifdef _WIN32
    GTEST_SKIP() << "a POSIX file size limit stands for the full disk";
#else
    TempDir dir;
    const fs::path log = dir / "log.csv";
    const std::string before = "head\n" + std::string(4090, 'x') + "\n";
    writeFile(log, before);
    std::error_code ec;
    // The limit leaves 10 bytes, so only part of the longer line could be written.
    test::withFileSizeLimit(before.size() + 10, [&] {
        ec = test::appendToLog(log, "a line longer than the room left\n");
    });

    EXPECT_EQ(ec, std::errc::file_too_large);
    // The file is exactly as before, without the torn part of the line.
    EXPECT_TRUE(readFile(log) == before);
    // Once the limit is gone, the next append succeeds and lands right after the old content.
    EXPECT_FALSE(test::appendToLog(log, "next\n"));
    EXPECT_TRUE(readFile(log) == before + "next\n");
#endif
}

TEST(LockedLog, ReadsWhatItHoldsAndAppendsAfterIt) {
    TempDir dir;
    const fs::path path = dir / "new.csv";
    {
        LockedLog log;
        // Opening a missing path creates it: read gives an empty string, replacing the "x" that
        // was there.
        ASSERT_FALSE(log.open(path));
        std::string text = "x";
        ASSERT_FALSE(log.read(text, 100));
        EXPECT_EQ(text, "");
        ASSERT_FALSE(log.append("one\n"));
    }
    LockedLog log;
    ASSERT_FALSE(log.open(path));
    std::string text;
    ASSERT_FALSE(log.read(text, 100));
    EXPECT_EQ(text, "one\n");
    // Reading four bytes with a cap of 3 gives TooLarge rather than a cut-off text.
    EXPECT_EQ(log.read(text, 3), make_error_code(FileRefusal::TooLarge));
    ASSERT_FALSE(log.append("two\n"));
    EXPECT_EQ(readFile(path), "one\ntwo\n");
}

// A link planted under the name of a new file must not make the save create or fill its target,
// wherever that is: the name is refused as a link, and link and target stay as they were.
TEST(SafeSave, ExclusiveModeNeverFollowsALink) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links: POSIX file system links";
#else
    TempDir dir;
    TempDir elsewhere;
    writeFile(elsewhere / "victim.dat", "keep me");
    struct Case {
        const char* name;
        fs::path pointee;
    };
    const Case cases[] = {
        {"dangling.dat", elsewhere / "made.dat"},
        {"relative.dat", "made-here.dat"},
        {"existing.dat", elsewhere / "victim.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases cover a dangling link, a relative one and one to an existing file; each must
        // be refused before the save follows it.
        fs::create_symlink(c.pointee, dir / c.name);
        const std::error_code ec = saveFileSafely(dir / c.name, Image, SaveMode::Exclusive);
        EXPECT_EQ(ec, FileRefusal::LinkAtNewName);
        EXPECT_NE(ec, std::errc::file_exists) << "a caller trying the next name must stop";
        EXPECT_EQ(fileErrorText(dir / c.name, ec),
                  (dir / c.name).string() + ": a link (a new file is never created through one)");
        // The link still names what it named, and nothing new appears in either directory.
        EXPECT_EQ(fs::read_symlink(dir / c.name), c.pointee);
    }
    EXPECT_EQ(test::namesIn(dir.path()),
              (std::vector<std::string>{"dangling.dat", "existing.dat", "relative.dat"}));
    EXPECT_EQ(test::namesIn(elsewhere.path()), std::vector<std::string>{"victim.dat"});
    EXPECT_EQ(readFile(elsewhere / "victim.dat"), "keep me");

    // The final rename, should a link appear after the check, neither follows nor replaces it.
    writeFile(dir / "new.tmp", "new");
    // renameExclusive refuses with file_exists when the destination name is a link, even a
    // dangling one, and leaves both the link and its pointee as they were.
    EXPECT_EQ(renameExclusive(dir / "new.tmp", dir / "dangling.dat"), std::errc::file_exists);
    EXPECT_EQ(fs::read_symlink(dir / "dangling.dat"), elsewhere / "made.dat");
    EXPECT_EQ(test::namesIn(elsewhere.path()), std::vector<std::string>{"victim.dat"});
#endif
}

// A holder that waited for the lock learns whether the log was moved away meanwhile.
TEST(LockedLog, KnowsWhetherAPathStillNamesTheFileHeld) {
#ifdef _WIN32
    if (test::underWine()) {
        GTEST_SKIP() << "wine reads the volume serial of an open file renamed as 0";
    }
#endif
    TempDir dir;
    const fs::path path = dir / "log.csv";
    LockedLog log;
    ASSERT_FALSE(log.open(path));
    // namedBy compares the file held open with the file the path names, not the path strings.
    EXPECT_TRUE(log.namedBy(path));
    fs::rename(path, dir / "old.csv");
    EXPECT_TRUE(log.namedBy(dir / "old.csv"));
    EXPECT_FALSE(log.namedBy(path)) << "nothing there";
    writeFile(path, "new\n");
    // A new file at the old path is a different file, so a holder learns that the log it holds has
    // been moved.
    EXPECT_FALSE(log.namedBy(path)) << "another file";
}

TEST(SafeLoad, RefusesWhatCannotBeAFileAtOnce) {
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs and /dev/zero are POSIX files";
#else
    TempDir dir;
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path sparse = dir / "huge.dat";
    { std::ofstream(sparse).put('x'); }
    // The file is sparse: it claims 3 GiB while holding almost nothing on disk.
    fs::resize_file(sparse, 3ull << 30);

    std::string out;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(loadFileCapped(fifo, 8192, out), FileRefusal::NotRegularFile);
    EXPECT_EQ(loadFileCapped("/dev/zero", 8192, out), FileRefusal::NotRegularFile);
    EXPECT_EQ(loadFileCapped(sparse, 8192, out), FileRefusal::TooLarge);
    // All three refusals come within two seconds, so none of them reads the data first. The size
    // is checked before reading, and out stays empty.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_TRUE(out.empty());

    const std::error_code folder = loadFileCapped(dir.path(), 8192, out);
    EXPECT_NE(fileErrorText(dir.path(), folder).find("Is a directory"), std::string::npos);
    // The text for TooLarge names the cap in bytes.
    EXPECT_NE(fileErrorText(sparse, FileRefusal::TooLarge, 8192).find("limit 8192 bytes"),
              std::string::npos);
#endif
}

TEST(SafeLoad, ReadsUpToTheCapAndNamesTheCause) {
    TempDir dir;
    writeFile(dir / "exact.dat", Image);
    writeFile(dir / "one-more.dat", Image + "!");
    std::string out;
    // A file of exactly the cap loads whole, and one more byte makes it TooLarge.
    EXPECT_FALSE(loadFileCapped(dir / "exact.dat", 8192, out));
    EXPECT_EQ(out, Image);
    EXPECT_EQ(loadFileCapped(dir / "one-more.dat", 8192, out), FileRefusal::TooLarge);
    const std::error_code missing = loadFileCapped(dir / "none.dat", 8192, out);
    // A missing file maps to err::FileNotFound, and its text carries the system's message.
    EXPECT_EQ(errorNumberOf(missing), err::FileNotFound);
    EXPECT_NE(fileErrorText(dir / "none.dat", missing).find("No such file or directory"),
              std::string::npos);

#ifndef _WIN32
    // POSIX access bits.
    fs::permissions(dir.path(), fs::perms::all);
    ::chmod((dir / "exact.dat").c_str(), 0200);
    EXPECT_TRUE(test::asUnprivileged([&] {
        std::string text;
        return loadFileCapped(dir / "exact.dat", 8192, text) == std::errc::permission_denied;
    }));
#endif
}

}  // namespace
}  // namespace rq810

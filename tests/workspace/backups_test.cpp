/*
 * Tests the backup copies of the memory image. It covers how their file names encode kind, time to
 * the millisecond and a namesake number, and how those names are parsed back. It also covers which
 * folder takes the copies and how a copy prunes backups older than 365 days by the time in their
 * names. Each test builds a TestBench whose workspace and clock feed KeepBackup, then checks the
 * returned BackupResult, the folder's listing and the workspace log. Pruning runs only on a
 * folder's first copy of a day, so tests that rely on it move the clock between copies.
 */
#include "workspace/backups.h"

#include <gtest/gtest.h>

#include <set>

#include "support/test_support.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;

// Collects bare file names, not paths, one level deep, so a listing compares directly with a set
// of expected names.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(Backups, NamesCarryKindDateTimeMillisecondsAndANamesakeNumber) {
    // Every field is zero-padded: {2024, 3, 5, 9, 7, 2, 45} gives 20240305, 090702 and 045. A
    // namesake number, when given, follows after one more dash.
    EXPECT_EQ(backupFileName(BackupKind::Read, {2024, 3, 5, 9, 7, 2, 45}),
              "read-20240305-090702-045.dat");
    EXPECT_EQ(backupFileName(BackupKind::Write, {2031, 12, 31, 23, 59, 59, 999}, 2),
              "write-20311231-235959-999-2.dat");
    // Parsing accepts the shorter forms without milliseconds or without a namesake number, and
    // checks the calendar: 29 February passes in 2024.
    for (const char* name : {"write-20240229-120000.dat", "write-20240229-120000-123.dat",
                             "write-20240229-120000-123-17.dat"}) {
        const auto t = backupTime(name);
        ASSERT_TRUE(t.has_value()) << name;
        EXPECT_EQ(t->year, 2024);
        EXPECT_EQ(t->day, 29);
    }
    // Each fails on one point: 2023 has no 29 February, hour 25, a four-digit time, a letter in
    // the date, an unknown kind, a suffix after .dat, two-digit milliseconds, an empty or
    // non-numeric namesake, no date at all.
    for (const char* other :
         {"read-20230229-120000.dat", "read-20240305-250000.dat", "read-20240305-0907.dat",
          "read-2024030x-090702.dat", "mine-20240305-090702.dat", "read-20240305-090702.dat.tmp",
          "read-20240305-090702-12.dat", "read-20240305-090702-123-.dat",
          "read-20240305-090702-123-x.dat", "Untitled.dat"}) {
        EXPECT_FALSE(backupTime(other).has_value()) << other;
    }
}

TEST(Backups, WritesTheImageBesideTheSettingsAndPrunesWhatIsOlderThanAYear) {
    test::TestBench bench;
    const fs::path folder = bench.dir / "Data" / "Backups";
    EXPECT_EQ(backupFolder(bench.ws), folder);
    fs::create_directories(folder);
    // The kept set spans the age boundary and the files that are not backups, which pruning must
    // leave alone however old they look.
    const std::set<std::string> kept = {
        "read-20230306-102030.dat",  // exactly 365 days before (2024 has 29 February)
        "write-20231231-000000.dat",
        "notes.txt",          // not a backup
        "read-20230305.dat",  // not a backup name
    };
    for (const std::string& name : kept) {
        test::writeFile(folder / name, "x");
    }
    // From 2023-03-06 10:20:29 to 2024-03-05 10:20:30 is 365 days and one second, so this file
    // goes while the one a second younger stays.
    test::writeFile(folder / "write-20230306-102029.dat", "old");  // one second more
    test::writeFile(folder / "read-20200101-000000.dat", "old");

    MemoryImage image;
    image.set(0x1234, 0x5A);
    bench.clock.set({2024, 3, 5, 10, 20, 30});
    // The clock was set without milliseconds, and they still appear in the name as 000.
    const fs::path written = KeepBackup(bench.ws, BackupKind::Read, image).written;
    EXPECT_EQ(written, folder / "read-20240305-102030-000.dat");
    const std::string bytes = test::readFile(written);
    // The copy is the whole image, so its size is the image size and the byte set above sits at
    // its own offset.
    ASSERT_EQ(bytes.size(), MemoryImage::size());
    EXPECT_EQ(static_cast<uint8_t>(bytes[0x1234]), 0x5A);

    std::set<std::string> expected = kept;
    expected.insert("read-20240305-102030-000.dat");
    EXPECT_EQ(filesIn(folder), expected);
    // An empty log shows that neither the copy nor the pruning reported an error.
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

// The command line works on a private copy of the settings and names the real folder.
TEST(Backups, AGivenFolderTakesTheCopiesAndIsPrunedByTheClock) {
    test::TestBench bench;
    const fs::path elsewhere = bench.dir / "elsewhere";
    bench.ws.comm.backupFolder = elsewhere;
    EXPECT_EQ(backupFolder(bench.ws), elsewhere);
    // backupFolderIn gives the default folder under any settings directory, whatever folder the
    // workspace names.
    EXPECT_EQ(backupFolderIn(bench.dir.path()), bench.dir / "Data" / "Backups");
    fs::create_directories(elsewhere);
    // 2024 has 366 days, so 2023-12-31 23:59:59 is 365 days and one second before the clock below:
    // it goes, and the 1 January copy stays.
    test::writeFile(elsewhere / "write-20231231-235959.dat", "old");
    test::writeFile(elsewhere / "read-20240101-000000.dat", "kept");
    bench.clock.set({2024, 12, 31, 0, 0, 0});
    EXPECT_EQ(KeepBackup(bench.ws, BackupKind::Write, MemoryImage{}).written,
              elsewhere / "write-20241231-000000-000.dat");
    EXPECT_EQ(filesIn(elsewhere),
              (std::set<std::string>{"read-20240101-000000.dat", "write-20241231-000000-000.dat"}));
    // Naming a folder means the default one is never created.
    EXPECT_FALSE(fs::exists(bench.dir / "Data" / "Backups"));
}

// Transfers of several radios at the same moment: each keeps its own copy.
TEST(Backups, CopiesMadeInTheSameMillisecondAllStay) {
    test::TestBench bench;
    bench.clock.set({2024, 3, 5, 10, 20, 30, 7});
    std::set<fs::path> written;
    // Each image differs in its first byte, so the read-back below can tell whether one copy
    // overwrote another.
    for (uint8_t radio = 1; radio <= 3; ++radio) {
        MemoryImage image;
        image.set(0, radio);
        written.insert(KeepBackup(bench.ws, BackupKind::Read, image).written);
    }
    const fs::path folder = backupFolder(bench.ws);
    // The first copy takes the plain name; the later ones in the same millisecond add namesake
    // numbers 1 and 2.
    EXPECT_EQ(filesIn(folder), (std::set<std::string>{"read-20240305-102030-007.dat",
                                                      "read-20240305-102030-007-1.dat",
                                                      "read-20240305-102030-007-2.dat"}));
    std::set<char> first;
    for (const fs::path& p : written) {
        first.insert(test::readFile(p).at(0));
    }
    EXPECT_EQ(first, (std::set<char>{1, 2, 3}));
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

// The folder is listed for pruning by the first copy of a day only: a copy old enough to go that
// appears later in the day stays until the next day's first copy.
TEST(Backups, OnlyTheFirstCopyOfADayPrunesTheFolder) {
    test::TestBench bench;
    const fs::path folder = backupFolder(bench.ws);
    bench.clock.set({2024, 3, 5, 8, 0, 0});
    // This first copy of the day finds nothing old. The old file planted after it is therefore
    // left for the next day's first copy.
    KeepBackup(bench.ws, BackupKind::Read, MemoryImage{});
    test::writeFile(folder / "read-20200101-000000.dat", "old");
    bench.clock.set({2024, 3, 5, 23, 59, 59});
    KeepBackup(bench.ws, BackupKind::Write, MemoryImage{});
    EXPECT_TRUE(fs::exists(folder / "read-20200101-000000.dat"));

    // Another folder is pruned on its first copy, the same day.
    const fs::path elsewhere = bench.dir / "elsewhere";
    fs::create_directories(elsewhere);
    test::writeFile(elsewhere / "read-20200101-000000.dat", "old");
    bench.ws.comm.backupFolder = elsewhere;
    // The first-copy-of-the-day record is kept per folder, so a folder not yet used today is
    // pruned at once.
    KeepBackup(bench.ws, BackupKind::Read, MemoryImage{});
    EXPECT_FALSE(fs::exists(elsewhere / "read-20200101-000000.dat"));

    // Clearing the named folder sends copies back to the default folder.
    bench.ws.comm.backupFolder.clear();
    bench.clock.set({2024, 3, 6, 0, 0, 1});
    KeepBackup(bench.ws, BackupKind::Read, MemoryImage{});
    EXPECT_FALSE(fs::exists(folder / "read-20200101-000000.dat"));
    // Three copies remain: the two of 5 March and this one.
    EXPECT_EQ(filesIn(folder).size(), 3u);
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

TEST(Backups, AFolderThatCannotBeMadeIsReportedAndNothingElseHappens) {
    test::TestBench bench;
    const fs::path folder = bench.dir / "Data" / "Backups";
    fs::create_directories(bench.dir / "Data");
    // A plain file occupies the folder's path, so the folder cannot be created.
    test::writeFile(folder, "a file, not a folder");
    const BackupResult result = KeepBackup(bench.ws, BackupKind::Read, MemoryImage{});
    EXPECT_TRUE(result.written.empty());
    EXPECT_EQ(result.keepFailure, folder.string() + ": Not a directory");
    // Nothing was written and pruning was never reached, so pruning reports no failure of its own.
    EXPECT_EQ(result.pruneFailure, "");
    ASSERT_FALSE(bench.ws.log.lines().empty());
    EXPECT_NE(bench.ws.log.lines().back().find("modCommun->KeepBackup"), std::string::npos);
}

// A link planted under the next copy's name, dangling or not, is never written through nor
// passed over for the next free name: the copy fails and names the link.
TEST(Backups, ALinkUnderTheNextNameStopsTheCopyAndIsNamed) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links: POSIX file system links";
#else
    test::TestBench bench;
    test::TempDir elsewhere;
    const fs::path folder = backupFolder(bench.ws);
    fs::create_directories(folder);
    const fs::path link = folder / "read-20240305-102030-000.dat";
    // The target does not exist, so the link dangles. Its name is the one the bench's starting
    // time gives the first read copy, as the later tests show.
    fs::create_symlink(elsewhere / "made.dat", link);

    const BackupResult result = KeepBackup(bench.ws, BackupKind::Read, MemoryImage{});
    EXPECT_TRUE(result.written.empty());
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.keepFailure,
              link.string() + ": a link (a new file is never created through one)");
    ASSERT_FALSE(bench.ws.log.lines().empty());
    EXPECT_NE(bench.ws.log.lines().back().find(link.string()), std::string::npos);
    // The link is left pointing where it did, and nothing is created at its target.
    EXPECT_EQ(fs::read_symlink(link), elsewhere / "made.dat");
    EXPECT_EQ(filesIn(folder), std::set<std::string>{link.filename().string()});
    EXPECT_TRUE(filesIn(elsewhere.path()).empty());
#endif
}

// A folder the copy may be written into but not listed: the copy is kept, the pruning fails, and
// the result says so. Once the folder can be listed, the next day's first copy prunes it cleanly.
TEST(Backups, APruningThatFailsShowsInTheResult) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder writable but not listable: POSIX access bits";
#else
    test::TestBench bench;
    const fs::path folder = backupFolder(bench.ws);
    fs::create_directories(folder);
    test::writeFile(folder / "read-20200101-000000.dat", "old");
    // Write and search bits without read let a file be created in the folder while listing it
    // fails.
    fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec |
                                fs::perms::group_write | fs::perms::group_exec |
                                fs::perms::others_write | fs::perms::others_exec);
    // The checks run inside test::asUnprivileged and come back as one boolean, which must be true.
    EXPECT_TRUE(test::asUnprivileged([&] {
        const BackupResult result = KeepBackup(bench.ws, BackupKind::Read, MemoryImage{});
        return !result.written.empty() && result.keepFailure.empty() &&
               result.pruneFailure == folder.string() + ": Permission denied" && result.failed();
    }));
    // Read access is restored before this listing and before the next day's copy.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(filesIn(folder),
              (std::set<std::string>{"read-20200101-000000.dat", "read-20240305-102030-000.dat"}));

    // The next day's first copy lists the now-readable folder and removes the old file.
    bench.clock.set({2024, 3, 6, 0, 0, 0});
    const BackupResult result = KeepBackup(bench.ws, BackupKind::Write, MemoryImage{});
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(result.written, folder / "write-20240306-000000-000.dat");
    EXPECT_FALSE(fs::exists(folder / "read-20200101-000000.dat"));
#endif
}

}  // namespace
}  // namespace rq810

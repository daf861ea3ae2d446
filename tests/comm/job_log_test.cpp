#include "comm/job_log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <map>
#include <sstream>

#include "base/safe_file.h"
#include "comm/com_date.h"
#include "image/memory_image.h"
#include "support/locale_guard.h"
#include "support/test_support.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;

JobRecord sample() {
    JobRecord r;
    r.at = {2026, 12, 13, 6, 5, 9, 0};
    r.port = "/dev/serial/by-id/usb-FTDI_A1";
    r.bandByte = 0xA5;
    r.softVersion = "V1.6 --- 2024.05.20";
    r.result = JobResult::Written;
    r.verify = JobVerify::Matched;
    r.seconds = 11.26;
    r.imageSha256 = std::string(64, 'a');
    r.dataFile = "fleet.dat";
    r.radioId = "dtmf=0042";
    return r;
}

TEST(JobLog, LinesCarryEveryFieldAndQuoteWhatCsvNeeds) {
    JobRecord plain = sample();
    JobRecord odd = sample();
    odd.port = "/dev/odd,\"name\"";
    odd.bandByte.reset();
    odd.softVersion.clear();
    odd.result = JobResult::BandRefused;
    odd.verify = JobVerify::Off;
    odd.seconds = 0.04;
    odd.dataFile = "unsaved";
    odd.radioId.clear();
    struct Case {
        JobRecord record;
        std::string line;
    };
    const std::vector<Case> cases = {
        {plain,
         "2026-12-13 06:05:09,/dev/serial/by-id/usb-FTDI_A1,A5,V1.6 --- 2024.05.20,"
         "written,matched,11.3," +
             std::string(64, 'a') + ",fleet.dat,dtmf=0042\n"},
        {odd, "2026-12-13 06:05:09,\"/dev/odd,\"\"name\"\"\",,,band refused,off,0.0," +
                  std::string(64, 'a') + ",unsaved,\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jobLogLine(c.record), c.line);
    }
}

// The command line's transfers run an event loop, and Qt sets the C locale from the environment.
TEST(JobLog, LinesAreTheSameUnderDecimalCommaLocales) {
    JobRecord r = sample();
    r.seconds = 10.74;
    const std::string expected =
        "2026-12-13 06:05:09,/dev/serial/by-id/usb-FTDI_A1,A5,"
        "V1.6 --- 2024.05.20,written,matched,10.7," +
        std::string(64, 'a') + ",fleet.dat,dtmf=0042\n";
    for (const std::string& name : test::CommaLocales) {
        test::ScopedLocale locale(name);
        ASSERT_TRUE(locale.writesDecimalComma()) << name << " is missing: install locales-all";
        EXPECT_EQ(jobLogLine(r), expected) << name;
    }
}

TEST(JobLog, AppendsBesideTheBackupsWithOneHeaderAndNeverRewrites) {
    TempDir dir;
    const auto path = jobLogPath(dir / "Data" / "Backups");
    ASSERT_FALSE(appendJobRecord(path, sample()));
    JobRecord second = sample();
    second.result = JobResult::Failed;
    second.verify = JobVerify::NotRead;
    ASSERT_FALSE(appendJobRecord(path, second));
    EXPECT_EQ(readFile(path), jobLogHeader() + jobLogLine(sample()) + jobLogLine(second));
}

// Lines under an older header would be read with the wrong columns: that log is set aside.
TEST(JobLog, ALogWithAnotherHeaderIsRenamedAndANewOneBegun) {
    TempDir dir;
    const auto path = jobLogPath(dir.path());
    const std::string oldLog =
        "time,port,band_byte,software,result,verify,seconds,image_sha256\nold line\n";
    test::writeFile(path, oldLog);
    // A second log set aside the same day keeps the first.
    test::writeFile(dir / "jobs-old-20261213.csv", "earlier\n");
    ASSERT_FALSE(appendJobRecord(path, sample()));
    ASSERT_FALSE(appendJobRecord(path, sample()));
    EXPECT_EQ(readFile(path), jobLogHeader() + jobLogLine(sample()) + jobLogLine(sample()));
    EXPECT_EQ(readFile(dir / "jobs-old-20261213.csv"), "earlier\n");
    EXPECT_EQ(readFile(dir / "jobs-old-20261213-2.csv"), oldLog);
}

TEST(JobLog, TheIdsLoggedAreReadBackInOrderOnlyUnderThisHeader) {
    TempDir dir;
    const auto path = jobLogPath(dir.path());
    EXPECT_TRUE(loggedRadioIds(path).empty());
    JobRecord noId = sample();
    noId.radioId.clear();
    noId.port = "/dev/a,b";
    ASSERT_FALSE(appendJobRecord(path, sample()));
    ASSERT_FALSE(appendJobRecord(path, noId));
    EXPECT_EQ(loggedRadioIds(path), (std::vector<std::string>{"dtmf=0042", ""}));
    test::writeFile(path, "time,port\n1,dtmf=0042\n");
    EXPECT_TRUE(loggedRadioIds(path).empty());
}

TEST(JobLog, TheDataFileCountsAsWrittenApartFromTheDateStampOnly) {
    MemoryImage file;
    file.set(0x0100, 0x12);
    MemoryImage stamped = file;
    stamped.set(addr::LastWriteYear, 26);
    stamped.set(addr::LastWriteMonth, 12);
    stamped.set(addr::LastWriteDay, 13);
    EXPECT_TRUE(sameApartFromDateStamp(stamped, file));
    MemoryImage edited = stamped;
    edited.set(0x0100, 0x13);
    EXPECT_FALSE(sameApartFromDateStamp(edited, file));
    MemoryImage nextByte = file;
    nextByte.set(addr::LastWriteDay + 1, 1);
    EXPECT_FALSE(sameApartFromDateStamp(nextByte, file));
}

// Data of no file names one hash however often it was written: the date an earlier write
// stamped into the working image does not count.
TEST(JobLog, AnUnsavedImageNamesOneHashWhateverItsDateStamp) {
    TempDir dir;
    MemoryImage image;
    image.set(0x0100, 0x12);
    MemoryImage stamped = image;
    stamped.set(addr::LastWriteDay, 13);
    const fs::path noFile = dir / "gone.dat";
    const JobSource first = jobSource(image, noFile);
    EXPECT_EQ(first.dataFile, "unsaved");
    EXPECT_TRUE(first.bytes == jobSource(stamped, noFile).bytes);
    MemoryImage edited = image;
    edited.set(0x0100, 0x13);
    EXPECT_FALSE(first.bytes == jobSource(edited, noFile).bytes);
    // The file's own bytes, stamp and all, when the image is the file's.
    test::writeFile(noFile, std::string(ImageSize - 1, '\0'));
    EXPECT_EQ(jobSource(image, noFile).dataFile, "unsaved") << "no data file";
    MemoryImage saved = image;
    saved.set(addr::LastWriteYear, 25);
    const std::string onDisk(saved.bytes().begin(), saved.bytes().end());
    const fs::path file = dir / "fleet.dat";
    test::writeFile(file, onDisk);
    const JobSource named = jobSource(stamped, file);
    EXPECT_EQ(named.dataFile, "fleet.dat");
    EXPECT_TRUE(named.bytes == onDisk);
}

// Parallel ports append at once: every line must arrive whole, and the header only once.
TEST(JobLog, ConcurrentWritersNeverInterleaveLines) {
    TempDir dir;
    const auto path = jobLogPath(dir.path());
    constexpr int Writers = 4;
    constexpr int LinesEach = 50;
    std::vector<pid_t> children;
    for (int w = 0; w < Writers; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            JobRecord r = sample();
            r.port = "/dev/ttyUSB" + std::to_string(w) + std::string(300, 'x');
            for (int i = 0; i < LinesEach; ++i) {
                if (appendJobRecord(path, r)) {
                    _exit(1);
                }
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::istringstream in(readFile(path));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line + "\n", jobLogHeader());
    std::map<std::string, int> perPort;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        JobRecord r = sample();
        const auto start = line.find(",/dev/ttyUSB") + 1;
        r.port = line.substr(start, line.find(',', start) - start);
        ASSERT_EQ(line + "\n", jobLogLine(r));
        ++perPort[r.port];
    }
    EXPECT_EQ(lines, Writers * LinesEach);
    EXPECT_EQ(perPort.size(), static_cast<std::size_t>(Writers));
}

TEST(JobLog, RefusesWhatIsNoRegularFile) {
    TempDir dir;
    const auto fifo = dir / "fifo.csv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(appendLocked(fifo, "x\n"), make_error_code(FileRefusal::NotRegularFile));
    const auto link = dir / "link.csv";
    std::filesystem::create_symlink(dir / "target.csv", link);
    EXPECT_TRUE(appendLocked(link, "x\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "target.csv"));
}

}  // namespace
}  // namespace rq810

#include "comm/job_log.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <atomic>
#include <thread>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "base/path_text.h"
#include "base/safe_file.h"
#include "channels/csv_text.h"
#include "comm/com_date.h"
#include "image/memory_image.h"
#include "support/locale_guard.h"
#include "support/test_support.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;

// The radio_id column of every line, in order.
std::vector<std::string> radioIds(const fs::path& path) {
    std::vector<std::string> ids;
    for (const auto& row : readJobLogRows(path)) {
        ids.push_back(row.at("radio_id"));
    }
    return ids;
}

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
    r.retries = 2;
    return r;
}

TEST(JobLog, LinesCarryEveryFieldAndQuoteWhatCsvNeeds) {
    JobRecord plain = sample();
    JobRecord odd = sample();
    odd.port = "/dev/odd,\"name\"";
    odd.bandByte.reset();
    odd.softVersion.clear();
    odd.result = JobResult::BandRefused;
    odd.verify = JobVerify::NotDone;
    odd.seconds = 0.04;
    odd.dataFile = "unsaved";
    odd.radioId.clear();
    odd.retries = 0;
    struct Case {
        JobRecord record;
        std::string line;
    };
    const std::vector<Case> cases = {
        {plain,
         "2026-12-13 06:05:09,/dev/serial/by-id/usb-FTDI_A1,A5,V1.6 --- 2024.05.20,"
         "written,matched,11.3," +
             std::string(64, 'a') + ",fleet.dat,dtmf=0042,2\n"},
        {odd, "2026-12-13 06:05:09,\"/dev/odd,\"\"name\"\"\",,,band refused,not done,0.0," +
                  std::string(64, 'a') + ",unsaved,,0\n"},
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
        std::string(64, 'a') + ",fleet.dat,dtmf=0042,2\n";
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

std::string withLineEnds(std::string text, const std::string& lineEnd) {
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos;
         at += lineEnd.size()) {
        text.replace(at, 1, lineEnd);
    }
    return text;
}

// A spreadsheet saves the log with CRLF line ends, a byte-order mark, or both: the log goes on.
TEST(JobLog, ALogReSavedByASpreadsheetIsAppendedToAsItIs) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        std::string start;
        std::string lineEnd;
    };
    const std::vector<Case> cases = {{bom, "\n"}, {"", "\r\n"}, {bom, "\r\n"}};
    for (const Case& c : cases) {
        TempDir dir;
        const auto path = jobLogPath(dir.path());
        JobRecord first = sample();
        first.radioId = "dtmf=0041";
        const std::string before =
            c.start + withLineEnds(jobLogHeader() + jobLogLine(first), c.lineEnd);
        test::writeFile(path, before);
        ASSERT_FALSE(appendJobRecord(path, sample()));
        EXPECT_EQ(readFile(path), before + withLineEnds(jobLogLine(sample()), c.lineEnd));
        EXPECT_EQ(test::namesIn(dir.path()), (std::vector<std::string>{"jobs.csv"}));
        EXPECT_EQ(radioIds(path), (std::vector<std::string>{"dtmf=0041", "dtmf=0042"}));
    }
}

// A line an older crash cut off is ended before the next, which must not be glued onto it; a cut
// inside a quoted field is closed, or the field would take in every line after it.
TEST(JobLog, ALastLineCutOffIsEndedBeforeTheNext) {
    const std::string head = "2026-12-12 17:00:00,/dev/ttyUSB0,5A,V1.6,writt";
    struct Case {
        std::string torn;
        std::string ending;
        std::string tornPort;  // as read back
    };
    const std::vector<Case> cases = {
        {jobLogHeader() + head, "\n", "/dev/ttyUSB0"},
        {jobLogHeader() + "2026-12-12 17:00:00,\"/dev/a,b", "\"\n", "/dev/a,b"},
        {withLineEnds(jobLogHeader(), "\r\n") + head + "\r", "\n", "/dev/ttyUSB0"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto path = jobLogPath(dir.path());
        test::writeFile(path, c.torn);
        EXPECT_TRUE(readJobLogRows(path).empty()) << "a line without its end is not read";
        ASSERT_FALSE(appendJobRecord(path, sample()));
        const std::string lineEnd = c.torn.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        EXPECT_EQ(readFile(path), c.torn + c.ending + withLineEnds(jobLogLine(sample()), lineEnd));
        const auto rows = readJobLogRows(path);
        ASSERT_EQ(rows.size(), 2u) << c.torn;
        EXPECT_EQ(rows[0].at("port"), c.tornPort);
        EXPECT_EQ(rows[0].at("radio_id"), "");
        EXPECT_EQ(rows[1].at("port"), sample().port);
        EXPECT_EQ(rows[1].at("radio_id"), "dtmf=0042");
    }
}

// A log begun by an older tool, or rearranged in a spreadsheet, keeps its header: each line gets
// its fields by the header's names, and the columns the header lacks at the end.
TEST(JobLog, FieldsGoByTheHeadersNamesAndMissingColumnsAtTheEnd) {
    TempDir dir;
    const auto path = jobLogPath(dir.path());
    const std::string before =
        "result,time,note,port,verify,band_byte,software,seconds,image_sha256\n"
        "written,2026-12-12 17:00:00,shop 2,/dev/ttyUSB0,off,5A,V1.6,9.5,bbbb\n";
    test::writeFile(path, before);
    // Set aside later in the day, it keeps this one.
    test::writeFile(dir / "jobs-old-20261213.csv", "earlier\n");
    EXPECT_FALSE(setAsideUnreadableJobLog(path, sample().at));
    ASSERT_FALSE(appendJobRecord(path, sample()));
    EXPECT_EQ(readFile(path), before +
                                  "written,2026-12-13 06:05:09,,/dev/serial/by-id/usb-FTDI_A1,"
                                  "matched,A5,V1.6 --- 2024.05.20,11.3," +
                                  std::string(64, 'a') + ",fleet.dat,dtmf=0042,2\n");
    EXPECT_EQ(test::namesIn(dir.path()),
              (std::vector<std::string>{"jobs-old-20261213.csv", "jobs.csv"}));

    const auto rows = readJobLogRows(path);
    ASSERT_EQ(rows.size(), 2u);
    const std::map<std::string, std::string> older = {
        {"time", "2026-12-12 17:00:00"},
        {"port", "/dev/ttyUSB0"},
        {"band_byte", "5A"},
        {"software", "V1.6"},
        {"result", "written"},
        {"verify", "off"},
        {"seconds", "9.5"},
        {"image_sha256", "bbbb"},
        {"data_file", ""},
        {"radio_id", ""},
        {"retries", ""},
        {"note", "shop 2"},
    };
    EXPECT_EQ(rows[0], older);
    std::map<std::string, std::string> newer;
    const CsvText line = parseCsv(jobLogLine(sample()));
    for (std::size_t i = 0; i < jobLogColumns().size(); ++i) {
        newer[jobLogColumns()[i]] = line.records.at(0).fields.at(i);
    }
    newer["note"] = "";
    EXPECT_EQ(rows[1], newer);
}

// A first line that is no header of the tool's would put every line under wrong names: the log
// is moved aside, with a message, before a run's first radio, and a new one begun.
TEST(JobLog, AnUnreadableLogIsMovedAsideWithAMessageAndANewOneBegun) {
    const std::vector<std::string> unreadable = {
        "name,size\nx,1\n",
        "time,port,verify\n1,2,3\n",
        std::string("\x01\x00", 2) + "\xFFtime,port,result\n",
        "\n" + jobLogHeader(),
    };
    for (const std::string& content : unreadable) {
        TempDir dir;
        const auto path = jobLogPath(dir.path());
        test::writeFile(path, content);
        EXPECT_EQ(appendJobRecord(path, sample()),
                  make_error_code(JobLogRefusal::UnreadableHeader));
        EXPECT_TRUE(readFile(path) == content) << "refused untouched";
        EXPECT_TRUE(readJobLogRows(path).empty());
        test::writeFile(dir / "jobs-old-20261213.csv", "earlier\n");
        const fs::path old = dir / "jobs-old-20261213-2.csv";
        EXPECT_EQ(setAsideUnreadableJobLog(path, sample().at),
                  "the job log " + path.string() +
                      " has a first line that is no header of the tool's: moved aside to " +
                      old.string());
        EXPECT_TRUE(readFile(old) == content);
        EXPECT_EQ(readFile(dir / "jobs-old-20261213.csv"), "earlier\n");
        EXPECT_FALSE(setAsideUnreadableJobLog(path, sample().at)) << "no log";
        ASSERT_FALSE(appendJobRecord(path, sample()));
        EXPECT_EQ(readFile(path), jobLogHeader() + jobLogLine(sample()));
        EXPECT_FALSE(setAsideUnreadableJobLog(path, sample().at));
    }
}

// A file name or port may come from anyone: a spreadsheet opening the log shows it as text, and
// a terminal showing the log shows its control characters escaped. Reading gives back what the
// line holds, without the mark put before a formula.
TEST(JobLog, FieldsASpreadsheetOrTerminalWouldObeyAreWrittenAsText) {
    struct Case {
        std::string JobRecord::*field;
        std::string column;
        std::string given;
        std::string logged;  // the field as a spreadsheet reads it
        std::string read;
    };
    const std::vector<Case> cases = {
        {&JobRecord::dataFile, "data_file", "=1+1", "'=1+1", "=1+1"},
        {&JobRecord::dataFile, "data_file", "=HYPERLINK(\"http://x\",\"y\")",
         "'=HYPERLINK(\"http://x\",\"y\")", "=HYPERLINK(\"http://x\",\"y\")"},
        {&JobRecord::dataFile, "data_file", "+a.dat", "'+a.dat", "+a.dat"},
        {&JobRecord::dataFile, "data_file", "-a.dat", "'-a.dat", "-a.dat"},
        {&JobRecord::dataFile, "data_file", "@a.dat", "'@a.dat", "@a.dat"},
        {&JobRecord::dataFile, "data_file", "'=a.dat", "''=a.dat", "'=a.dat"},
        {&JobRecord::dataFile, "data_file", "\tx.dat", "\\x09x.dat", "\\x09x.dat"},
        {&JobRecord::dataFile, "data_file", "a=b, \"c\".dat", "a=b, \"c\".dat", "a=b, \"c\".dat"},
        {&JobRecord::port, "port", "/dev/tty\x1b[2JUSB0", "/dev/tty\\x1b[2JUSB0",
         "/dev/tty\\x1b[2JUSB0"},
        {&JobRecord::softVersion, "software", "V1.6\r\n=2", "V1.6\\x0d\\x0a=2", "V1.6\\x0d\\x0a=2"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto path = jobLogPath(dir.path());
        JobRecord r = sample();
        r.*c.field = c.given;
        ASSERT_FALSE(appendJobRecord(path, r));
        const CsvText csv = parseCsv(readFile(path));
        ASSERT_EQ(csv.records.size(), 2u) << c.given;
        const std::vector<std::string>& header = csv.records[0].fields;
        const auto at = std::find(header.begin(), header.end(), c.column) - header.begin();
        EXPECT_EQ(csv.records[1].fields.at(at), c.logged) << c.given;
        const auto rows = readJobLogRows(path);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].at(c.column), c.read) << c.given;
    }
}

// A disk that fills up (here a size limit) lets only part of a line in: the log is left exactly
// as it was, and the cause is returned.
TEST(JobLog, AFailedAppendLeavesTheLogAsItWasAndSaysWhy) {
#ifdef _WIN32
    GTEST_SKIP() << "a full disk stood for by a file size limit: POSIX resource limits";
#else
    TempDir dir;
    const auto path = jobLogPath(dir.path());
    const std::string before = jobLogHeader() + jobLogLine(sample());
    test::writeFile(path, before);
    std::error_code ec;
    test::withFileSizeLimit(before.size() + 10, [&] { ec = appendJobRecord(path, sample()); });
    EXPECT_EQ(ec, std::errc::file_too_large);
    EXPECT_TRUE(readFile(path) == before);
#endif
}

// Runs writeLines(w) for each of writers at once, as copies of the tool do; whether every one
// returned true.
bool allAtOnce(int writers, const std::function<bool(int)>& writeLines) {
#ifdef _WIN32
    // Windows locks a file per open handle: threads of one process contend as processes do.
    std::atomic<int> failed = 0;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            if (!writeLines(w)) {
                ++failed;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return failed == 0;
#else
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            _exit(writeLines(w) ? 0 : 1);
        }
        children.push_back(pid);
    }
    bool all = true;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        all = all && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return all;
#endif
}

JobRecord withId(const std::string& id) {
    JobRecord r = sample();
    r.radioId = id;
    return r;
}

// A spreadsheet showing the log refuses every writer: each line waits in the pending file, in
// order and in the log's own form, is read as the log's, and goes in ahead of the next line
// once the log is free.
TEST(JobLog, LinesWaitBesideALogHeldOpenAndGoInFirstOnceItIsFree) {
    struct Case {
        const char* name;
        std::string before;
        std::string lineEnd;
        std::vector<std::string> idsBefore;
    };
    const std::vector<Case> cases = {
        {"an empty log", "", "\n", {}},
        {"a log re-saved with CRLF",
         withLineEnds(jobLogHeader() + jobLogLine(withId("dtmf=0041")), "\r\n"),
         "\r\n",
         {"dtmf=0041"}},
    };
    const test::LogsHeldOpen held;
    for (const Case& c : cases) {
        TempDir dir;
        const auto path = jobLogPath(dir.path());
        test::writeFile(path, c.before);
        EXPECT_EQ(appendJobRecord(path, withId("dtmf=0042"), held), HeldOpen::ByAnotherProgram)
            << c.name;
        EXPECT_EQ(appendJobRecord(path, withId("dtmf=0043"), held), HeldOpen::ByAnotherProgram);
        const std::string waiting =
            (c.before.empty() ? jobLogHeader() : std::string()) +
            withLineEnds(jobLogLine(withId("dtmf=0042")) + jobLogLine(withId("dtmf=0043")),
                         c.lineEnd);
        EXPECT_EQ(readFile(path), c.before) << c.name;
        EXPECT_EQ(readFile(pendingLogPath(path)), waiting) << c.name;
        std::vector<std::string> ids = c.idsBefore;
        ids.insert(ids.end(), {"dtmf=0042", "dtmf=0043"});
        EXPECT_EQ(radioIds(path), ids) << c.name;

        ASSERT_FALSE(appendJobRecord(path, withId("dtmf=0044"))) << c.name;
        EXPECT_EQ(readFile(path),
                  c.before + waiting + withLineEnds(jobLogLine(withId("dtmf=0044")), c.lineEnd))
            << c.name;
        EXPECT_EQ(test::namesIn(dir.path()), (std::vector<std::string>{"jobs.csv"})) << c.name;
    }
}

// A crash after the waiting lines reached the log but before their file was removed: the next
// append removes the file without adding them twice; lines that had not reached it still go in.
TEST(JobLog, WaitingLinesGoInOnceAfterACrashInTheirReplay) {
    const std::string first = jobLogHeader() + jobLogLine(withId("dtmf=0041"));
    const std::string waiting = jobLogLine(withId("dtmf=0042"));
    for (const std::string& before : {first, first + waiting}) {
        TempDir dir;
        const auto path = jobLogPath(dir.path());
        test::writeFile(path, before);
        test::writeFile(pendingLogPath(path), waiting);
        ASSERT_FALSE(appendJobRecord(path, withId("dtmf=0043")));
        EXPECT_EQ(radioIds(path),
                  (std::vector<std::string>{"dtmf=0041", "dtmf=0042", "dtmf=0043"}));
        EXPECT_FALSE(fs::exists(pendingLogPath(path)));
    }
}

TEST(JobLog, TheWarningSaysWhetherTheLineWaitsOrIsLost) {
    const fs::path path = fs::path("Data") / "jobs.csv";
    const std::string held = jobLogWarning(path, HeldOpen::ByAnotherProgram);
    for (const std::string& part :
         {std::string("held open by another program, such as a spreadsheet"),
          "kept in " + utf8Of(pendingLogPath(path)), std::string("added when the file is free")}) {
        EXPECT_NE(held.find(part), std::string::npos) << held;
    }
    const std::string lost =
        jobLogWarning(path, std::make_error_code(std::errc::no_space_on_device));
    EXPECT_NE(lost.find("could not be written"), std::string::npos) << lost;
    EXPECT_NE(lost.find("(nothing was added to it)"), std::string::npos) << lost;
}

// Two copies of the tool while a spreadsheet opens and closes the log: each line arrives once,
// every writer's in its order, and none is left waiting after the log's next free append.
TEST(JobLog, WritersMeetingALogHeldOpenNeitherLoseNorDoubleALine) {
    TempDir dir;
    const auto path = jobLogPath(dir.path());
    test::writeFile(path, jobLogHeader());
    constexpr int Writers = 2;
    constexpr int LinesEach = 40;
    const test::LogsHeldOpen held;
    const auto writeLines = [&](int w) {
        JobRecord r = sample();
        r.port = "/dev/ttyUSB" + std::to_string(w);
        for (int i = 0; i < LinesEach; ++i) {
            r.retries = i;
            const bool heldNow = (i + w) % 3 == 0;
            const std::error_code ec =
                heldNow ? appendJobRecord(path, r, held) : appendJobRecord(path, r);
            if (ec != (heldNow ? std::error_code(HeldOpen::ByAnotherProgram) : std::error_code())) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(allAtOnce(Writers, writeLines));
    ASSERT_FALSE(appendJobRecord(path, withId("last")));
    EXPECT_FALSE(fs::exists(pendingLogPath(path)));
    std::map<std::string, std::vector<std::string>> retriesPerPort;
    for (const auto& row : readJobLogRows(path)) {
        retriesPerPort[row.at("port")].push_back(row.at("retries"));
    }
    std::vector<std::string> inOrder;
    for (int i = 0; i < LinesEach; ++i) {
        inOrder.push_back(std::to_string(i));
    }
    for (int w = 0; w < Writers; ++w) {
        EXPECT_EQ(retriesPerPort["/dev/ttyUSB" + std::to_string(w)], inOrder) << w;
    }
}

// The real thing: the log held open sharing reading only, as a spreadsheet showing it does.
TEST(JobLog, ALogASpreadsheetHoldsOpenGetsItsLinesOnceItIsFree) {
#ifndef _WIN32
    GTEST_SKIP() << "a file held open refusing writers: Windows sharing modes";
#else
    TempDir dir;
    const auto path = jobLogPath(dir.path());
    const std::string before = jobLogHeader() + jobLogLine(withId("dtmf=0041"));
    test::writeFile(path, before);
    test::HeldOpenFile spreadsheet(path);
    ASSERT_TRUE(spreadsheet.holding());
    const std::error_code ec = appendJobRecord(path, withId("dtmf=0042"));
    EXPECT_EQ(ec, HeldOpen::ByAnotherProgram);
    EXPECT_NE(jobLogWarning(path, ec).find("held open by another program"), std::string::npos);
    EXPECT_EQ(readFile(pendingLogPath(path)), jobLogLine(withId("dtmf=0042")));
    spreadsheet.release();
    ASSERT_FALSE(appendJobRecord(path, withId("dtmf=0043")));
    EXPECT_EQ(readFile(path),
              before + jobLogLine(withId("dtmf=0042")) + jobLogLine(withId("dtmf=0043")));
    EXPECT_FALSE(fs::exists(pendingLogPath(path)));
#endif
}

TEST(JobLog, TheIdsLoggedAreReadBackInOrder) {
    TempDir dir;
    const auto path = jobLogPath(dir.path());
    EXPECT_TRUE(radioIds(path).empty());
    JobRecord noId = sample();
    noId.radioId.clear();
    noId.port = "/dev/a,b";
    ASSERT_FALSE(appendJobRecord(path, sample()));
    ASSERT_FALSE(appendJobRecord(path, noId));
    EXPECT_EQ(radioIds(path), (std::vector<std::string>{"dtmf=0042", ""}));
    EXPECT_EQ(readJobLogRows(path).at(1).at("port"), "/dev/a,b");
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
    // Whether writer w appended all its lines.
    const auto writeLines = [&path](int w) {
        JobRecord r = sample();
        r.port = "/dev/ttyUSB" + std::to_string(w) + std::string(300, 'x');
        for (int i = 0; i < LinesEach; ++i) {
            if (appendJobRecord(path, r)) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(allAtOnce(Writers, writeLines));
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
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs and symbolic links: POSIX file kinds";
#else
    TempDir dir;
    const auto fifo = dir / "fifo.csv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(test::appendToLog(fifo, "x\n"), make_error_code(FileRefusal::NotRegularFile));
    const auto link = dir / "link.csv";
    std::filesystem::create_symlink(dir / "target.csv", link);
    EXPECT_TRUE(test::appendToLog(link, "x\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "target.csv"));
#endif
}

}  // namespace
}  // namespace rq810

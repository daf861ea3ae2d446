/*
 * Tests IdRecord, which gives radio IDs from a named sequence and records each one as a line of a
 * comma-separated record (sequence, id, state, port, time, note). begin checks the sequence's rule
 * against its begun line, or begins it from the job log, refuses a sequence that cannot serve the
 * ports, and reports the last ID given and the next. take gives an ID for a port and records it
 * before returning; settle records what happened to it; choose records an ID the user picked. When
 * the record is held open, new lines wait in a pending file and go into the record ahead of the
 * next line once it is free.
 */
#include "workspace/id_record.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <atomic>
#include <thread>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Every line written in these tests is stamped with this fixed clock time.
const LocalDateTime Noon{2026, 12, 13, 12, 0, 0, 0};

// Each Fixture owns its own temporary folder, and every record() call builds a new IdRecord on the
// same file, as a later run of the tool would.
struct Fixture {
    TempDir dir;
    FixedClock clock{Noon};
    fs::path file = dir / IdRecordName;
    IdRecord record(const IdSequence& ids, const std::string& name = "taxi") const {
        return IdRecord(file, name, ids, clock);
    }
};

IdSequence from0101() {
    return IdSequence::counting("0101", std::nullopt, 1);
}

// take returns an error code, so false means it succeeded; the result is the ID text, with " kept"
// when the radio keeps the ID it holds, or "-" when none was given.
std::string taken(IdRecord& r, const std::string& port, const RadioId& shown = {},
                  bool newId = false) {
    std::optional<IdRecord::Given> given;
    EXPECT_FALSE(r.take(port, shown, newId, given));
    return given ? radioIdText(given->id) + (given->how == IdState::Kept ? " kept" : "") : "-";
}

// The record as an earlier run left it, lines after the header; the sequence taxi counts from
// 0101 by 1.
std::string recordOf(const std::vector<std::string>& lines) {
    // The begun line carries the rule "start dtmf=0101 step 1", which matches from0101; any other
    // sequence rule would be refused with RuleDiffers.
    std::string text =
        idRecordHeader() + "taxi,,begun,,2026-12-12 08:00:00,start dtmf=0101 step 1\n";
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

TEST(IdRecord, TheNextIdFollowsTheHighestGivenWhateverOrderTheLinesStandIn) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string after;  // "-" when none was given
        std::string next;
    };
    const std::vector<Case> cases = {
        {"nothing given yet", {}, "-", "dtmf=0101"},
        {"parallel ports finished out of order",
         {"taxi,dtmf=0101,taken,a,,", "taxi,dtmf=0102,taken,b,,", "taxi,dtmf=0103,taken,c,,",
          "taxi,dtmf=0104,taken,d,,", "taxi,dtmf=0101,written,a,,", "taxi,dtmf=0102,written,b,,",
          "taxi,dtmf=0104,written,d,,", "taxi,dtmf=0103,written,c,,"},
         "dtmf=0104",
         "dtmf=0105"},
        {"a radio killed mid-write keeps its ID taken",
         {"taxi,dtmf=0101,taken,a,,", "taxi,dtmf=0102,taken,a,,", "taxi,dtmf=0101,written,a,,"},
         "dtmf=0102",
         "dtmf=0103"},
        {"the highest went back: it is next again",
         {"taxi,dtmf=0101,taken,a,,", "taxi,dtmf=0102,taken,b,,", "taxi,dtmf=0102,returned,b,,"},
         "dtmf=0101",
         "dtmf=0102"},
        {"an unused ID is never given again",
         {"taxi,dtmf=0101,taken,a,,", "taxi,dtmf=0102,taken,b,,", "taxi,dtmf=0101,unused,a,,",
          "taxi,dtmf=0102,failed,b,,"},
         "dtmf=0102",
         "dtmf=0103"},
        {"an ID chosen by the user is skipped, not counted from",
         {"taxi,dtmf=0101,taken,a,,", "taxi,dtmf=0102,chosen,a,,", "taxi,dtmf=0601,chosen,a,,"},
         "dtmf=0101",
         "dtmf=0103"},
        {"another sequence and other IDs do not count",
         {"bus,dtmf=0107,taken,a,,", "taxi,dtmf=101,taken,a,,", "taxi,msk=0101,taken,a,,"},
         "-",
         "dtmf=0101"},
        {"a state this version does not know counts as given",
         {"taxi,dtmf=0101,reserved,a,,"},
         "dtmf=0101",
         "dtmf=0102"},
    };
    for (const Case& c : cases) {
        Fixture f;
        writeFile(f.file, recordOf(c.lines));
        // No job log and one port: the record alone decides the next ID.
        IdRecord r = f.record(from0101());
        const SequenceStart start = r.begin({}, 1);
        EXPECT_EQ(start.after ? radioIdText(*start.after) : "-", c.after) << c.name;
        EXPECT_EQ(radioIdText(start.next), c.next) << c.name;
        // take must give exactly the ID begin reported as next.
        EXPECT_EQ(taken(r, "e"), c.next) << c.name;
    }
}

TEST(IdRecord, AnIdNoBlockCarriedGoesBackOnlyWhenNoHigherOneWasGivenSince) {
    Fixture f;
    IdRecord r = f.record(from0101());
    // Two ports: begin also checks that two more IDs fit.
    r.begin({}, 2);
    std::optional<IdRecord::Given> a;
    std::optional<IdRecord::Given> b;
    ASSERT_FALSE(r.take("a", {}, false, a));
    ASSERT_FALSE(r.take("b", {}, false, b));
    IdState settled = IdState::Taken;
    ASSERT_FALSE(r.settle("a", *a, IdOutcome::NoBlock, settled));
    // 0101 cannot go back, since handing it out again would fall below 0102, the highest given, so
    // it is marked unused for good.
    EXPECT_EQ(settled, IdState::Unused) << "0102 was given after 0101";
    ASSERT_FALSE(r.settle("b", *b, IdOutcome::NoBlock, settled));
    // 0102 is the highest given, so NoBlock returns it and it is given again next.
    EXPECT_EQ(settled, IdState::Returned);
    EXPECT_EQ(taken(r, "c"), "dtmf=0102");
    EXPECT_EQ(taken(r, "d"), "dtmf=0103");
    const std::string text = readFile(f.file);
    EXPECT_NE(
        text.find(
            "taxi,dtmf=0101,unused,a,2026-12-13 12:00:00,no block reached the radio and a higher "),
        std::string::npos)
        << text;
}

// A radio that already holds an ID this sequence gave is written with it again; one that holds
// an ID the sequence never gave, or one of another fleet, gets the next.
TEST(IdRecord, ARadioHoldingAnIdOfTheSequenceKeepsItUnlessANewOneIsAsked) {
    Fixture f;
    writeFile(f.file, recordOf({"taxi,dtmf=0101,written,a,,", "taxi,dtmf=0102,taken,a,,",
                                "taxi,dtmf=0103,returned,a,,"}));
    IdRecord r = f.record(from0101());
    r.begin({}, 1);
    // 0102 was given by this sequence, so the radio keeps it.
    EXPECT_EQ(taken(r, "a", {"0102", ""}), "dtmf=0102 kept");
    // Asking for a new ID skips keeping; 0103 was returned and is the next to give.
    EXPECT_EQ(taken(r, "a", {"0101", ""}, true), "dtmf=0103");
    EXPECT_EQ(taken(r, "a", {"0105", ""}), "dtmf=0104") << "0105 was never given";
    // A RadioId with a non-empty second part is not an ID of this sequence.
    EXPECT_EQ(taken(r, "a", {"0101", "0001"}), "dtmf=0105") << "not an ID of this sequence";
    std::optional<IdRecord::Given> kept;
    ASSERT_FALSE(r.take("a", {"0101", ""}, false, kept));
    IdState settled = IdState::Taken;
    ASSERT_FALSE(r.settle("a", *kept, IdOutcome::NoBlock, settled));
    // A kept ID settled with NoBlock stays Kept rather than going back.
    EXPECT_EQ(settled, IdState::Kept) << "a kept ID stays its radio's";
    EXPECT_EQ(taken(r, "b"), "dtmf=0106");
}

TEST(IdRecord, ASequenceIsRefusedBeforeAnyRadioWhenItCannotServe) {
    using Kind = IdRecordError::Kind;
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        IdSequence ids;
        std::size_t ports;
        Kind kind;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"another start",
         {},
         IdSequence::counting("0201", std::nullopt, 1),
         1,
         Kind::RuleDiffers,
         "sequence taxi was begun with start dtmf=0101 step 1, not start dtmf=0201 step 1"},
        {"another step",
         {},
         IdSequence::counting("0101", std::nullopt, 2),
         1,
         Kind::RuleDiffers,
         "not start dtmf=0101 step 2"},
        {"used up",
         {"taxi,dtmf=9999,taken,a,,"},
         IdSequence::counting("0101", std::nullopt, 1),
         1,
         Kind::UsedUp,
         "sequence taxi is used up: its last ID (dtmf=9999) was given"},
        {"too few for the ports",
         {"taxi,dtmf=9998,taken,a,,"},
         IdSequence::counting("0101", std::nullopt, 1),
         2,
         Kind::UsedUp,
         "outgrow the width"},
    };
    for (const Case& c : cases) {
        Fixture f;
        writeFile(f.file, recordOf(c.lines));
        const std::string before = readFile(f.file);
        try {
            f.record(c.ids).begin({}, c.ports);
            ADD_FAILURE() << c.name;
        } catch (const IdRecordError& e) {
            EXPECT_EQ(e.kind, c.kind) << c.name;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": " << e.what();
        }
        // A refused begin writes nothing to the record.
        EXPECT_EQ(readFile(f.file), before) << c.name;
    }
    // A new sequence refused leaves no rule behind to refuse the next attempt.
    Fixture f;
    // A one-digit count from 9 has no second ID for two ports; the retry under the same name with
    // start 1 is accepted, so the refused attempt left no begun line.
    EXPECT_THROW(f.record(IdSequence::counting("9", std::nullopt, 1), "new").begin({}, 2),
                 IdRecordError);
    EXPECT_EQ(
        radioIdText(f.record(IdSequence::counting("1", std::nullopt, 1), "new").begin({}, 2).next),
        "dtmf=1");
}

TEST(IdRecord, AListGoesOnAfterItsLastLineGivenAndRefusesALaterLineGivenAlready) {
    Fixture f;
    // A list gives its lines in order, not in numeric order: 0007, then 0003.
    IdRecord first = f.record(IdSequence::fromList("0007\n0003\n0005\n"), "list");
    first.begin({}, 1);
    EXPECT_EQ(taken(first, "a"), "dtmf=0007");
    EXPECT_EQ(taken(first, "a"), "dtmf=0003");
    const std::string longer = "0007\n0003\n0005\n\n0009\n";
    // The longer list goes on after 0003, the last line given, and 0005 is next.
    EXPECT_EQ(radioIdText(f.record(IdSequence::fromList(longer), "list").begin({}, 1).next),
              "dtmf=0005");
    std::optional<IdRecordLine> before;
    ASSERT_FALSE(f.record(IdSequence::fromList(longer), "list").choose("b", {"0009", ""}, before));
    try {
        f.record(IdSequence::fromList(longer), "list").begin({}, 1);
        ADD_FAILURE() << "0009 was given already";
    } catch (const IdRecordError& e) {
        EXPECT_EQ(e.kind, IdRecordError::Kind::ListedGiven);
        EXPECT_TRUE(std::string(e.what()).starts_with("line 5: dtmf=0009 was given already"))
            << e.what();
    }
    try {
        f.record(IdSequence::fromList("0005\n0007\n"), "list").begin({}, 1);
        ADD_FAILURE() << "nothing is left after the last line given";
    } catch (const IdRecordError& e) {
        EXPECT_EQ(e.kind, IdRecordError::Kind::UsedUp);
    }
}

// Upgrading: the first run of a sequence takes what the job log shows given, so the numbers
// never start over.
TEST(IdRecord, ANewSequenceStartsFromTheIdsTheJobLogShowsGiven) {
    Fixture f;
    IdRecord r = f.record(from0101());
    // Three logged IDs belong to the sequence; "42" does not, so it is left out of the count.
    const std::vector<RadioId> logged = {{"0103", ""}, {"0101", ""}, {"0102", ""}, {"42", ""}};
    const SequenceStart start = r.begin(logged, 1);
    EXPECT_EQ(start.logged, 3u);
    EXPECT_EQ(radioIdText(start.next), "dtmf=0104");
    EXPECT_EQ(sequenceStartNotes("taxi", start),
              (std::vector<std::string>{
                  "sequence taxi begun from the job log: 3 of its IDs were given, the highest "
                  "dtmf=0103",
                  "continuing sequence taxi after dtmf=0103"}));
    // Once begun, the log is not read again: its later lines come from runs the record has.
    IdRecord again = f.record(from0101());
    // The record already has the begun line, so the job log is ignored and the count goes on from
    // the record.
    EXPECT_EQ(again.begin({{"0109", ""}}, 1).logged, 0u);
    EXPECT_EQ(taken(again, "a"), "dtmf=0104");
}

TEST(IdRecord, ARecordResavedByASpreadsheetStillCounts) {
    Fixture f;
    // A byte order mark, CRLF line ends, a quoted port holding a comma and a last line without an
    // end, with a port a spreadsheet prefixed with a quote.
    writeFile(f.file,
              "\xEF\xBB\xBFsequence,id,state,port,time,note\r\n"
              "taxi,,begun,,2026-12-12 08:00:00,start dtmf=0101 step 1\r\n"
              "taxi,dtmf=0101,taken,\"/dev/a,b\",,\r\n"
              "taxi,dtmf=0102,taken,'=cmd,,");
    IdRecord r = f.record(from0101());
    EXPECT_EQ(radioIdText(r.begin({}, 1).next), "dtmf=0103");
    EXPECT_EQ(taken(r, "=x"), "dtmf=0103");
    const std::string text = readFile(f.file);
    // The port "=x" is written as '=x so a spreadsheet keeps it as text, and the torn line is
    // ended before the new one.
    EXPECT_NE(text.find("'=cmd,,\ntaxi,dtmf=0103,taken,'=x,"), std::string::npos)
        << "the torn last line is ended first, a formula-like port kept as text: " << text;
    std::vector<IdRecordLine> lines;
    ASSERT_FALSE(readIdRecord(f.file, lines));
    // Reading strips the prefix back off.
    EXPECT_EQ(lines.back().port, "=x");
    // A header that is not the record's own makes begin refuse the file.
    writeFile(f.file, "time,port\n");
    EXPECT_THROW(f.record(from0101()).begin({}, 1), IdRecordError) << "someone else's file";
}

// Two copies of the tool on one Data folder: every ID handed out once, however the takes of the
// two processes interleave, and when a spreadsheet holding the record open refuses one copy's
// takes now and then (their lines wait in the pending file) just the same.
TEST(IdRecord, TwoProcessesTakingAtOnceNeverGetTheSameId) {
    // 40 takes per process, 80 in all: 0101 to 0180.
    constexpr int TakesEach = 40;
    const test::LogsHeldOpen logsHeld;
    for (const bool sometimesHeld : {false, true}) {
        Fixture f;
        f.record(from0101()).begin({}, 1);
        // The takes that gave no ID.
        const auto takeAll = [&](const char* port) {
            IdRecord free = f.record(from0101());
            // A record built with logsHeld finds the record held open, so its lines go to the
            // pending file.
            IdRecord held(f.file, "taxi", from0101(), f.clock, logsHeld);
            int failures = 0;
            for (int i = 0; i < TakesEach; ++i) {
                // Only port a uses the held record, on its odd takes, so pending lines from one
                // copy mix with direct writes from the other.
                IdRecord& r = sometimesHeld && port[0] == 'a' && i % 2 == 1 ? held : free;
                std::optional<IdRecord::Given> given;
                failures += r.take(port, {}, false, given) || !given ? 1 : 0;
            }
            return failures;
        };
#ifdef _WIN32
        // Windows locks a file per open handle: threads of one process contend as processes do.
        std::atomic<int> failures = 0;
        std::vector<std::thread> takers;
        for (const char* port : {"a", "b"}) {
            takers.emplace_back([&, port] { failures += takeAll(port); });
        }
        for (std::thread& taker : takers) {
            taker.join();
        }
        EXPECT_EQ(failures, 0);
#else
        std::vector<pid_t> children;
        for (const char* port : {"a", "b"}) {
            // Two forked children take at once; each reports failures through its exit status.
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::_exit(takeAll(port) == 0 ? 0 : 1);
            }
            children.push_back(pid);
        }
        for (const pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
#endif
        IdRecord after = f.record(from0101());
        // The 80 IDs were 0101 to 0180, so the next one is 0181.
        EXPECT_EQ(taken(after, "c"), "dtmf=0181") << "after the 80 IDs the two copies took";
        EXPECT_FALSE(fs::exists(pendingLogPath(f.file))) << "the waiting lines went in";
        std::vector<IdRecordLine> lines;
        ASSERT_FALSE(readIdRecord(f.file, lines));
        std::set<std::string> ids;
        for (const IdRecordLine& line : lines) {
            if (line.state == IdState::Taken) {
                EXPECT_TRUE(ids.insert(line.id).second) << line.id << " given twice";
            }
        }
        // 80 takes by the two copies and the one just above make 81 distinct taken IDs.
        EXPECT_EQ(ids.size(), 2u * TakesEach + 1) << sometimesHeld;
    }
}

// While a spreadsheet holds the record open, the IDs recorded wait beside it and count as given:
// neither the same run nor a restart gives them again, and they reach the record, in order,
// ahead of the next line once it is free.
TEST(IdRecord, IdsRecordedWhileTheRecordIsHeldOpenAreNeverGivenAgain) {
    Fixture f;
    f.record(from0101()).begin({}, 1);
    const std::string before = readFile(f.file);
    const test::LogsHeldOpen held;
    IdRecord whileHeld(f.file, "taxi", from0101(), f.clock, held);
    EXPECT_EQ(taken(whileHeld, "a"), "dtmf=0101");
    EXPECT_EQ(taken(whileHeld, "b"), "dtmf=0102");
    IdState settled = IdState::Taken;
    ASSERT_FALSE(whileHeld.settle("a", {*parseRadioIdText("dtmf=0101"), IdState::Taken},
                                  IdOutcome::Written, settled));
    // While held, nothing reaches the record itself, not even the settle.
    EXPECT_EQ(readFile(f.file), before);
    EXPECT_TRUE(whileHeld.waiting());
    const std::string told = idRecordWaitingText(f.file);
    EXPECT_NE(told.find(f.file.string() + " is held open"), std::string::npos) << told;
    EXPECT_NE(told.find(pendingLogPath(f.file).string()), std::string::npos) << told;
    const std::string waiting = readFile(pendingLogPath(f.file));
    std::vector<IdRecordLine> lines;
    // Reading the record includes the pending lines, so their IDs count as given.
    ASSERT_FALSE(readIdRecord(f.file, lines));
    EXPECT_EQ(idRecordListing(lines, "taxi"),
              (std::vector<std::string>{"dtmf=0101  written  a  2026-12-13 12:00:00",
                                        "dtmf=0102  taken  b  2026-12-13 12:00:00"}));

    IdRecord restarted = f.record(from0101());
    EXPECT_EQ(taken(restarted, "c"), "dtmf=0103");
    // The first free write appends the pending lines as they were, then the new line, and removes
    // the pending file.
    EXPECT_EQ(readFile(f.file), before + waiting + "taxi,dtmf=0103,taken,c,2026-12-13 12:00:00,\n");
    EXPECT_FALSE(fs::exists(pendingLogPath(f.file)));
    EXPECT_FALSE(restarted.waiting());
}

// The real thing: the record held open sharing reading only, as a spreadsheet showing it does.
TEST(IdRecord, AnIdTakenWhileASpreadsheetHoldsTheRecordIsNotGivenAgain) {
#ifndef _WIN32
    GTEST_SKIP() << "a file held open refusing writers: Windows sharing modes";
#else
    Fixture f;
    f.record(from0101()).begin({}, 1);
    IdRecord r = f.record(from0101());
    // Holds the record open for reading only, refusing writers, as a spreadsheet does.
    test::HeldOpenFile spreadsheet(f.file);
    ASSERT_TRUE(spreadsheet.holding());
    EXPECT_EQ(taken(r, "a"), "dtmf=0101");
    EXPECT_TRUE(fs::exists(pendingLogPath(f.file)));
    EXPECT_TRUE(r.waiting());
    spreadsheet.release();
    // Once released, the next take carries the waiting line into the record first.
    EXPECT_EQ(taken(r, "b"), "dtmf=0102");
    EXPECT_FALSE(fs::exists(pendingLogPath(f.file)));
    EXPECT_FALSE(r.waiting());
    std::vector<IdRecordLine> lines;
    ASSERT_FALSE(readIdRecord(f.file, lines));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].id + " " + lines[1].port, "dtmf=0101 a");
    EXPECT_EQ(lines[2].id + " " + lines[2].port, "dtmf=0102 b");
#endif
}

// A disk that fills up while the ID is recorded: no ID is given, the record is as it was, and
// the next take gives the same ID, as no radio got it.
TEST(IdRecord, AFailedRecordGivesNoIdAndLeavesTheRecordWhole) {
#ifdef _WIN32
    GTEST_SKIP() << "a full disk stood for by a file size limit: POSIX resource limits";
#else
    Fixture f;
    IdRecord r = f.record(from0101());
    r.begin({}, 1);
    const std::string before = readFile(f.file);
    std::optional<IdRecord::Given> given;
    std::error_code ec;
    // The size limit leaves room for only 8 more bytes, too few for a new line, so the write
    // fails.
    test::withFileSizeLimit(before.size() + 8, [&] { ec = r.take("a", {}, false, given); });

    EXPECT_EQ(ec, std::errc::file_too_large);
    EXPECT_FALSE(given);
    EXPECT_EQ(readFile(f.file), before);
    // The failed take recorded nothing, so the same ID comes next.
    EXPECT_EQ(taken(r, "a"), "dtmf=0101");
#endif
}

TEST(IdRecord, ChosenIdsAreRecordedAndSayWhenTheyWereGivenBefore) {
    Fixture f;
    writeFile(f.file, recordOf({"taxi,dtmf=0105,written,/dev/a,2026-12-12 09:00:00,"}));
    IdRecord r = f.record(from0101());
    std::optional<IdRecordLine> before;
    // 0105 was written before, so before holds that earlier line.
    ASSERT_FALSE(r.choose("/dev/b", {"0105", ""}, before));
    ASSERT_TRUE(before);
    EXPECT_EQ(before->port, "/dev/a");
    EXPECT_EQ(before->state, IdState::Written);
    ASSERT_FALSE(r.choose("/dev/b", {"0601", ""}, before));
    // 0601 was never given, so before stays empty.
    EXPECT_FALSE(before);
    const std::vector<std::string> listing =
        idRecordListing(*parseIdRecord(readFile(f.file)), "taxi");
    ASSERT_EQ(listing.size(), 2u);
    EXPECT_EQ(listing[0], "dtmf=0105  chosen  /dev/b  2026-12-13 12:00:00  (given before)");
    // Without a sequence name the listing gives one summary line per sequence; both chosen lines
    // count as given.
    EXPECT_EQ(idRecordListing(*parseIdRecord(readFile(f.file)), std::nullopt),
              std::vector<std::string>{"taxi  start dtmf=0101 step 1  2 given, last 2026-12-13 "
                                       "12:00:00"});
}

TEST(IdRecord, SequenceNamesAreSafeEverywhere) {
    for (const char* good : {"taxi", "fleet-2026_A.b", "x"}) {
        EXPECT_TRUE(sequenceNameAllowed(good)) << good;
    }
    // Rejected: empty, a space, a formula start, a path step, a control character and a name of 65
    // characters.
    const std::vector<std::string> bad = {"",      "a b",      "=1+1",
                                          "../up", "taxi\x1b", std::string(65, 'a')};
    for (const std::string& name : bad) {
        EXPECT_FALSE(sequenceNameAllowed(name)) << name;
    }
    // The default name is the data file's name without folder or suffix, and "unsaved" when there
    // is no file.
    EXPECT_EQ(defaultSequenceName("/x/taxi.dat"), "taxi");
    EXPECT_EQ(defaultSequenceName(""), "unsaved");
}

}  // namespace
}  // namespace rq810

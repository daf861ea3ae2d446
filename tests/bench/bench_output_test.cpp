// Each benchmark run once with a short option: what it prints must say what it timed and under
// which conditions. Only the form of the output is checked, never a time.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace rq810 {
namespace {

// The groups of the first whole line of out that matches pattern; empty when none does.
std::vector<std::string> lineMatching(const std::string& out, const std::string& pattern) {
    // Because std::regex_match must cover the whole line, a pattern such as "load average ..."
    // only matches a line with nothing before or after it. Group 0 is the full line, so a caller's
    // index 1 is the pattern's first parenthesised group, and an empty vector means no line
    // matched at all.
    const std::regex re(pattern);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, re)) {
            return {m.begin(), m.end()};
        }
    }
    return {};
}

// Counts whole-line matches rather than stopping at the first. The tests use it where a benchmark
// must print one line per read, per shape or per simulator; for example, --reads 3 must give
// exactly 3 read lines.
int linesMatching(const std::string& out, const std::string& pattern) {
    const std::regex re(pattern);
    std::istringstream lines(out);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        count += std::regex_match(line, re) ? 1 : 0;
    }
    return count;
}

// Number needs digits on both sides of the point, so "12" or ".5" fail. Its parentheses make it a
// capture group wherever it is spliced into a pattern.
const std::string Number = R"(([0-9]+\.[0-9]+))";
// Load also accepts a lone "?", so a line whose load average is printed as unknown still matches.
const std::string Load = R"(([0-9]+\.[0-9]+|\?))";
// Wall and processor time of a series of runs: each its median and spread.
const std::string Spread =
    R"(median [0-9]+\.[0-9]+ \([0-9]+\.[0-9]+-[0-9]+\.[0-9]+ over [0-9]+ runs\))";
// Timing adds no capture groups: Spread's parentheses are escaped. A pattern built from Timing
// therefore keeps the group numbering of whatever surrounds it.
const std::string Timing = "wall " + Spread + " ms, cpu " + Spread + " ms";

// Shared checks for every benchmark: the run exits with 0, and it prints one line with the build
// type and starting load and another with the ending load. The result is returned so that each
// test can check its own lines.
test::ProgramResult runBench(const std::string& name, const std::vector<std::string>& args) {
    test::ProgramResult r = test::runProgram(name, args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto start =
        lineMatching(r.out, "build type (.+); load average " + Load + " at the start");
    EXPECT_FALSE(start.empty()) << r.out;
    if (!start.empty()) {
        // start[1] is the build type captured by (.+).
        EXPECT_NE(start[1], "") << r.out;
    }
    EXPECT_FALSE(lineMatching(r.out, "load average " + Load + " at the end").empty()) << r.out;
    return r;
}

// This test checks how the read lines and the notice count relate, and that each growth line is
// printed.
TEST(Benchmarks, NoticeListSeparatesTheDistributePassAndMeasuresGrowthFromTheSecondRead) {
    const test::ProgramResult r = runBench("bench_notice_list", {"--reads", "3"});
    const std::string read =
        R"(  read +([0-9]+): +([0-9]+) lines in the list, distribute alone +)" + Number +
        R"( ms, with the window +)" + Number +
        R"( ms \(window's work +-?[0-9]+\.[0-9]+ ms; cpu +)" + Number + R"( ms\), resident +)" +
        Number + " MB";
    // --reads 3 asks for three reads, so three read lines must appear. The first one is captured
    // below.
    EXPECT_EQ(linesMatching(r.out, read), 3) << r.out;
    const auto first = lineMatching(r.out, read);
    const auto notices = lineMatching(
        r.out, R"(each read: ([0-9]+) notices of two lines each \(without the window: ([0-9]+)\))");
    ASSERT_FALSE(first.empty()) << r.out;
    ASSERT_FALSE(notices.empty()) << r.out;
    EXPECT_GT(std::stoi(notices[1]), 0);
    // notices[2] is the count without the window; it must equal the count with it.
    EXPECT_EQ(notices[2], notices[1]);
    // Each notice is two lines, so the list on the first read holds twice the notice count. For
    // example, 400 notices give 800 lines.
    EXPECT_EQ(std::stoi(first[2]), 2 * std::stoi(notices[1]));
    for (const char* what :
         {"distribute alone", "with the window", "with the window, cpu", "resident memory"}) {
        EXPECT_FALSE(lineMatching(r.out, std::string("growth read 2 to read 3, ") + what +
                                             R"(: [+-][0-9]+\.[0-9]+ (ms|MB) per read, ratio )" +
                                             Number)
                         .empty())
            << what << "\n"
            << r.out;
    }
}

TEST(Benchmarks, MemDatRefreshSaysWhatItPaintsAndWhatItLeavesOut) {
    const test::ProgramResult r = runBench("bench_mem_dat_refresh", {"--rounds", "2"});
    // timed[1] is the number of rows painted and timed[2] the rows the model has. The row count
    // must be above zero and below the total, so only part of the rows is painted.
    const auto timed = lineMatching(
        r.out, R"(timed: compare and mark all 8192 cells, the model's change signal, paint of the )"
               R"(([0-9]+) of ([0-9]+) rows in view \(window [0-9]+x[0-9]+\))");
    ASSERT_FALSE(timed.empty()) << r.out;
    EXPECT_GT(std::stoi(timed[1]), 0);
    EXPECT_LT(std::stoi(timed[1]), std::stoi(timed[2]));
    EXPECT_FALSE(lineMatching(r.out,
                              "left out: rows out of view, the fill button's collect pass and date "
                              "stamp")
                     .empty())
        << r.out;
    // The timing line is indented by two spaces and carries a wall and a cpu spread.
    EXPECT_FALSE(lineMatching(r.out, "  " + Timing).empty()) << r.out;
}

// One block of the range: the runs are short, their form is that of the full benchmark.
TEST(Benchmarks, ChannelImportTimesEachShapeWithinTheLargestFileTheToolReads) {
    // With --kib 64, each shape's reported size must fit in 64U << 10 = 65536 bytes.
    const test::ProgramResult r = runBench("bench_channel_import", {"--kib", "64", "--runs", "2"});
    const std::string shape =
        R"(([a-z ]+): ([0-9]+) bytes, [0-9]+ issues, [0-9]+ bytes of messages)";
    // Four shapes are expected, each followed by one import timing line and one messages timing
    // line.
    EXPECT_EQ(linesMatching(r.out, shape), 4) << r.out;
    EXPECT_EQ(linesMatching(r.out, "  import:   " + Timing), 4) << r.out;
    EXPECT_EQ(linesMatching(r.out, "  messages: " + Timing), 4) << r.out;
    const auto first = lineMatching(r.out, shape);
    ASSERT_FALSE(first.empty()) << r.out;
    EXPECT_LE(std::stoul(first[2]), 64U << 10);
    // Asked for more than the tool reads, each shape stays below its limit.
    const test::ProgramResult big =
        runBench("bench_channel_import", {"--kib", "8192", "--runs", "1"});
    std::istringstream lines(big.out);
    int shapes = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, std::regex(shape))) {
            ++shapes;
            // With 8192 KiB asked for, every shape must still report fewer than 4UL << 20 =
            // 4194304 bytes.
            EXPECT_LT(std::stoul(m[2]), 4UL << 20) << line;
        }
    }
    // The size check above only runs on lines that match, so the count confirms that all four
    // shapes were seen.
    EXPECT_EQ(shapes, 4) << big.out;
}

TEST(Benchmarks, TransferTimesRunsWithoutTraceAndNamesTheFleetBaseline) {
    // This is one run under condition a with the w operation and no window.
    const test::ProgramResult a =
        runBench("bench_transfer", {"--runs", "1", "--conditions", "a", "--ops", "w", "--no-window",
                                    "--fleet", "f", "--end", "003F"});
    EXPECT_FALSE(lineMatching(a.out, ".*without --trace").empty()) << a.out;
    // Every run with the retries it said and the load it ran under.
    const auto run =
        lineMatching(a.out, "  run 1  wall +" + Number + " ms .*retries [0-9]+  load " + Number);
    const auto baseline =
        lineMatching(a.out, "fleet baseline: median of the 1 clean write\\(s\\) of condition a, " +
                                Number + " ms");
    ASSERT_FALSE(run.empty()) << a.out;
    ASSERT_FALSE(baseline.empty()) << a.out;
    // With one run, the median of one clean write is that run's own wall time, so the two captured
    // numbers must match as text.
    EXPECT_EQ(run[1], baseline[1]);

    // The floor comes from the radio's commands, and the tool's scripts need no more than that.
    EXPECT_FALSE(lineMatching(a.out,
                              "floors from the radio's commands; the tool's scripts put the "
                              "same bytes and pauses on the line")
                     .empty())
        << a.out;

    // With an empty --conditions, the baseline comes from one radio measured for this case, and no
    // traced run is printed.
    const test::ProgramResult alone = runBench(
        "bench_transfer",
        {"--runs", "1", "--conditions", "", "--no-window", "--fleet", "f", "--end", "003F"});
    EXPECT_FALSE(lineMatching(alone.out,
                              "fleet baseline: median of 1 clean write\\(s\\) of one "
                              "radio measured for this case, " +
                                  Number + " ms")
                     .empty())
        << alone.out;
    EXPECT_EQ(linesMatching(alone.out, "  apart, one run with --trace.*"), 0) << alone.out;
    // Each fleet run names every port's wake-ups and how late each simulator itself was, so a
    // restart can be laid at the right door.
    EXPECT_EQ(linesMatching(alone.out, "  run 1 wake-ups per port:( [0-9]+){4}"), 1) << alone.out;
    // Each of the four simulators must print exactly one line with its answer count, its late
    // answers and the latest delay.
    EXPECT_EQ(linesMatching(alone.out,
                            "    simulator [1-4]: [0-9]+ answers, [0-9]+ of them handed "
                            "on more than 5 ms late, the latest by " +
                                Number + " ms"),
              4)
        << alone.out;
}

TEST(Benchmarks, SettingsStartTimesEachWayOfStartingForBothFiles) {
    // This benchmark runs without arguments, so only its default settings are exercised.
    const test::ProgramResult r = runBench("bench_settings_start", {});
    for (const char* file : {"installed template", "1 MiB of short lines"}) {
        EXPECT_FALSE(lineMatching(r.out, std::string(file) + R"( \([0-9]+ bytes\):)").empty())
            << file << "\n"
            << r.out;
    }
    for (const char* what : {"core start-up", "core start-up, processor time",
                             "rq810-cli info \\(process\\)", "desktop main window, load handler"}) {
        // Each row has its name, one or more numbers, three spaces, then a spread. Every row is
        // expected on exactly two lines.
        EXPECT_EQ(linesMatching(r.out, std::string("  ") + what + R"( +( +[0-9]+\.[0-9]+)+   )" +
                                           Spread + " ms"),
                  2)
            << what << "\n"
            << r.out;
    }
}

}  // namespace
}  // namespace rq810

/*
 * Tests ErrorLog, which stamps each report with a header line taken from an injected clock and
 * follows it with one detail line per report. Each line also exists as a Notice, moves the
 * selection to the last line and calls the listener once. Reports can be held and released in
 * nested pairs, and past a line bound the oldest whole reports give way to one counting line.
 * guard and guardOr run a callable, turn any exception into a logged report and let the caller
 * carry on.
 */
#include "base/error_log.h"

#include <gtest/gtest.h>
#include <filesystem>

namespace rq810 {
namespace {

const LocalDateTime When{2026, 12, 13, 9, 5, 7};
// The header is built from the FixedClock time, zero-padded and framed by dashes, so every report
// made in these tests starts with this exact line.
const std::string Header = "---------2026-12-13 09:05:07--------";

TEST(ErrorLog, ProcErrWritesHeaderAndDetailLines) {
    FixedClock clock(When);
    ErrorLog log(clock);
    // A procedure report is two lines: the header, then the place, the error number, the source
    // and the description that ErrNumDes gives for that number.
    log.ShowProcErr("mdifrmMain->Help", {13, "rq810"});
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], Header);
    EXPECT_EQ(log.lines()[1],
              "         错误:  mdifrmMain->Help     出错号:  13     出错点:  rq810     出错描述:  "
              "类型不符合");
    EXPECT_EQ(log.selectedLine(), 1);
}

TEST(ErrorLog, UnknownCodeHasAnEmptyDescription) {
    FixedClock clock(When);
    ErrorLog log(clock);
    log.ShowProcErr("x->y", {1000, "s"});
    const std::string& line = log.lines()[1];
    const std::string tail = "     出错描述:  ";
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
    EXPECT_EQ(ErrNumDes(1000), "");
    // Descriptions come from a table of 118 entries, and a number outside it, such as 1000, gives
    // an empty description rather than failing.
    EXPECT_EQ(errNumDesCount(), 118);
}

TEST(ErrorLog, OptChAndFileNoticesAndReloadAfterClose) {
    FixedClock clock(When);
    ErrorLog log(clock);
    int notified = 0;
    // The listener counts lines, not reports: three reports of two lines each give 6 calls.
    log.setListener([&] { ++notified; });
    log.ShowOptErr("a");
    log.ShowChErr("b");
    log.ShowFileErr("f");
    EXPECT_EQ(log.lines(),
              (std::deque<std::string>{Header, "        可选功能项:   a", Header,
                                       "        信道信息:   b", Header, "        文件:   f"}));
    EXPECT_EQ(log.selectedLine(), 5);
    EXPECT_EQ(notified, 6);
    // windowClosed empties the list, so the next report starts again from its own header.
    log.windowClosed();
    log.ShowOptErr("c");
    EXPECT_EQ(log.lines(), (std::deque<std::string>{Header, "        可选功能项:   c"}));
}

// Reports beyond the bound push out the oldest whole reports; one line at the top counts the lines
// gone, and a window loaded again starts from nothing.
TEST(ErrorLog, TheListKeepsTheNewestReportsBelowTheCountOfTheDropped) {
    FixedClock clock(When);
    ErrorLog log(clock);
    // Each ShowOptErr adds two lines, so this many reports offer twice the bound and force
    // dropping.
    const std::size_t reports = NoticeLineLimit;  // twice the lines the list holds
    for (std::size_t n = 0; n < reports; ++n) {
        log.ShowOptErr(std::to_string(n));
    }
    const auto& lines = log.lines();
    EXPECT_LE(lines.size(), NoticeLineLimit);
    // Whole two-line reports are dropped and one counting line is added on top, so the kept size
    // lands just under the bound rather than exactly on it.
    EXPECT_GE(lines.size(), NoticeLineLimit - 3);
    EXPECT_EQ(log.appended(), 2 * reports);
    // Every appended line either stays or is counted as dropped, and the counting line is not
    // itself one of the appended lines.
    EXPECT_EQ(log.dropped(), log.appended() - (lines.size() - 1));
    EXPECT_EQ(log.dropped() % 2, 0u);
    EXPECT_EQ(droppedNoticesLine(4), "---------较早的 4 行已删除--------");
    EXPECT_EQ(lines[0], droppedNoticesLine(log.dropped()));
    ASSERT_EQ(log.notices().size(), lines.size());
    EXPECT_EQ(log.notices()[0].kind, Notice::Kind::Dropped);
    EXPECT_EQ(log.notices()[0].count, log.dropped());
    // Report n carried the text n and used two lines, so the first kept report is dropped / 2:
    // with 40 lines dropped, reports 0 to 19 are gone and "20" comes first.
    EXPECT_EQ(log.notices()[2].text, std::to_string(log.dropped() / 2));
    EXPECT_EQ(log.notices().back().text, std::to_string(reports - 1));
    EXPECT_EQ(lines[1], Header);
    EXPECT_EQ(lines[2], "        可选功能项:   " + std::to_string(log.dropped() / 2));
    EXPECT_EQ(lines.back(), "        可选功能项:   " + std::to_string(reports - 1));
    EXPECT_EQ(log.selectedLine(), static_cast<int>(lines.size()) - 1);

    log.windowClosed();
    log.ShowOptErr("c");
    EXPECT_EQ(log.lines(), (std::deque<std::string>{Header, "        可选功能项:   c"}));
    EXPECT_EQ(log.dropped(), 0u);
}

// Held reports wait, unseen by the window; released, those of an image with values out of range
// follow one report counting just those values. A nested hold releases nothing.
TEST(ErrorLog, HeldReportsFollowTheCountOfTheirValuesOutOfRange) {
    FixedClock clock(When);
    ErrorLog log(clock);
    int notified = 0;
    log.setListener([&] { ++notified; });
    const std::string place =
        "        可选功能项:   出错位置: frmDtmf->InitDtmfOpt->组呼码     错误类型: 不在范围内";
    // Two holds nest: the inner release shows nothing, and only the outer one lets the reports
    // through.
    log.holdReports();
    log.ShowRangeErr("frmDtmf->InitDtmfOpt", {"Group Code", "组呼码"});
    log.holdReports();
    log.ShowProcErr("x->y", {6, "s"});
    log.ShowRangeErr("frmDtmf->InitDtmfOpt", {"Group Code", "组呼码"});
    log.releaseReports();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(notified, 0);
    log.releaseReports();
    ASSERT_EQ(log.lines().size(), 8u);
    // Only the two range reports are counted, not the procedure report. The summary takes its own
    // header, so 2 lines of summary and 3 reports of 2 lines each make 8.
    EXPECT_EQ(log.lines()[1], rangeSummaryLine(2));
    EXPECT_EQ(log.lines()[1],
              "        此电台存储器中有 2 个值超出范围，已按默认值显示：这是已擦除或未知的电台");
    EXPECT_EQ(log.lines()[3], place);
    EXPECT_EQ(log.lines()[5].rfind("         错误:  x->y     出错号:  6", 0), 0u);
    EXPECT_EQ(log.lines()[7], place);
    EXPECT_EQ(notified, 8);
    ASSERT_EQ(log.notices().size(), log.lines().size());
    EXPECT_EQ(log.notices()[1].kind, Notice::Kind::RangeSummary);
    EXPECT_EQ(log.notices()[1].count, 2u);
    // The English form of a range notice joins the place with the English name of the field, while
    // the shown line uses the Chinese name.
    EXPECT_EQ(log.notices()[3].english, "frmDtmf->InitDtmfOpt->Group Code");

    // Failures alone, or nothing at all, bring no count.
    log.windowClosed();
    log.holdReports();
    log.ShowProcErr("x->y", {6, "s"});
    log.releaseReports();
    log.holdReports();
    log.releaseReports();
    // A held procedure report alone comes out without a summary, and a hold with nothing in it
    // adds no lines.
    EXPECT_EQ(log.lines().size(), 2u);
    // This release has no hold to end; the report after it still appears at once, bringing the
    // list to 4 lines.
    log.releaseReports();
    log.ShowOptErr("a");
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST(Guard, ReportsTheLabelAndTheRunGoesOn) {
    FixedClock clock(When);
    ErrorLog log(clock);
    int after = 0;
    // guard returns false when the callable throws, logs the label with the error's number (6
    // here), and returns normally so that the next statement runs.
    EXPECT_FALSE(guard(log, "modChMem->ChInfoToIicDat", [] { raiseError(err::Overflow); }));
    ++after;
    EXPECT_TRUE(guard(log, "ok", [&] { ++after; }));
    EXPECT_EQ(after, 2);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[1].find("modChMem->ChInfoToIicDat     出错号:  6"), std::string::npos);
    // guardOr gives back the fallback value when the callable throws, even for an exception that
    // carries no classic number.
    EXPECT_EQ(guardOr(log, "f", -1, []() -> int { throw std::runtime_error("x"); }), -1);
}

TEST(Guard, MapsStandardFailuresToClassicNumbers) {
    auto numberOf = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return classifyError(std::current_exception()).number;
        }
        // A thrower that does not throw would give 0, a number none of the cases below expects.
        return 0;
    };
    EXPECT_EQ(numberOf([] { (void)std::vector<int>{}.at(3); }), 9);
    EXPECT_EQ(numberOf([] { throw std::overflow_error("o"); }), 6);
    EXPECT_EQ(numberOf([] { throw std::invalid_argument("i"); }), 13);
    EXPECT_EQ(numberOf([] { throw std::bad_alloc(); }), 7);
    // Anything thrown that is not a standard exception still gets a number, 5.
    EXPECT_EQ(numberOf([] { throw 42; }), 5);
    // Filesystem errors are classified by their error code: the missing file gives 53, and a
    // permission refusal gives 70.
    EXPECT_EQ(numberOf([] { (void)std::filesystem::file_size("/nonexistent/rq810"); }), 53);
    EXPECT_EQ(numberOf([] {
                  throw std::filesystem::filesystem_error(
                      "p", std::make_error_code(std::errc::permission_denied));
              }),
              70);
}

}  // namespace
}  // namespace rq810

/*
 * Tests how logged notices read in each language. Chinese codes give the log's own stored lines,
 * and any other code gives English labels with the same values. The error codes checked in the
 * last test all have English descriptions.
 */
#include "diag/notice_text.h"

#include <gtest/gtest.h>

#include "text/soft_face.h"

namespace rq810 {
namespace {

// This is the separator line each report opens with, built from the fixed clock's time.
const std::string Header = "---------2026-12-13 09:05:07--------";

// One report of every kind, the out-of-range ones opened by their count.
ErrorLog everyKind(const Clock& clock) {
    ErrorLog log(clock);
    // Held reports are released together. The release puts one count line with its header before
    // them for the two out-of-range reports, so seven reports make 16 lines.
    log.holdReports();
    log.ShowProcErr("mdifrmMain->Help", {13, "rq810"});
    log.ShowProcErr("modCommun->OpenCom", {1000, "COM1"});
    log.ShowRangeErr("frmTwoTone->InitTwoToneOpt", {"Combo Mode", "组合方式"});
    log.ShowRangeErr("frmSysSet->InitSysSetOp", {"Contrast", "对比度"});
    log.ShowOptErr("a");
    log.ShowChErr("b");
    // In English the newline inside the file report is shown as \x0a, which keeps the report on
    // one line.
    log.ShowFileErr("moved\nto /tmp/x");
    log.releaseReports();
    return log;
}

// Both Chinese codes show the list's own lines, word for word.
TEST(NoticeText, ChineseIsTheListsOwnLine) {
    FixedClock clock({2026, 12, 13, 9, 5, 7});
    const ErrorLog log = everyKind(clock);
    ASSERT_EQ(log.lines().size(), 16u);
    for (int language : {lang::SimplifiedChinese, lang::TraditionalChinese}) {
        for (std::size_t n = 0; n < log.lines().size(); ++n) {
            EXPECT_EQ(noticeLineIn(log.notices()[n], language), log.lines()[n])
                << language << " " << n;
        }
    }
    // A dropped-lines notice in Chinese reads the same as droppedNoticesLine gives for that count.
    EXPECT_EQ(noticeLineIn({.kind = Notice::Kind::Dropped, .count = 4}, lang::SimplifiedChinese),
              droppedNoticesLine(4));
}

TEST(NoticeText, EnglishKeepsTheLabelsAndValues) {
    FixedClock clock({2026, 12, 13, 9, 5, 7});
    const ErrorLog log = everyKind(clock);
    std::vector<std::string> english;
    for (const Notice& n : log.notices()) {
        english.push_back(noticeLineIn(n, lang::English));
    }
    const std::vector<std::string> expected{
        Header,
        "        This radio's memory holds 2 values outside their ranges, shown as their "
        "defaults: an erased or unfamiliar radio",
        Header,
        "         Error:  mdifrmMain->Help     number:  13     source:  rq810     description:  "
        "Type mismatch",
        Header,
        "         Error:  modCommun->OpenCom     number:  1000     source:  COM1     description: "
        " ",
        Header,
        "        Option:   place: frmTwoTone->InitTwoToneOpt->Combo Mode     fault: out of range",
        Header,
        "        Option:   place: frmSysSet->InitSysSetOp->Contrast     fault: out of range",
        Header,
        "        Option:   a",
        Header,
        "        Channel:   b",
        Header,
        "        File:   moved\\x0ato /tmp/x",
    };
    EXPECT_EQ(english, expected);
    // Any code other than the Chinese ones counts as English, as the catalogue does.
    EXPECT_EQ(noticeLineIn(log.notices()[1], 0), english[1]);
    EXPECT_EQ(noticeLineIn({.kind = Notice::Kind::Dropped, .count = 4}, lang::English),
              "---------the 4 oldest lines were removed--------");
}

// Every failure the tool's own work raises reads in English too.
TEST(NoticeText, EveryNumberedFailureHasAnEnglishDescription) {
    for (int code :
         {err::InvalidCall, err::Overflow, err::OutOfMemory, err::IndexOutOfRange,
          err::DivisionByZero, err::TypeMismatch, err::BadFileName, err::FileNotFound,
          err::BadFileMode, err::IoError, err::FileExists, err::DiskFull, err::InputPastEnd,
          err::DeviceUnavailable, err::PermissionDenied, err::PathFileAccess, err::PathNotFound}) {
        // Each code needs both a non-empty English description and a non-empty ErrNumDes text.
        EXPECT_FALSE(errorDescriptionInEnglish(code).empty()) << code;
        EXPECT_FALSE(ErrNumDes(code).empty()) << code;
    }
}

}  // namespace
}  // namespace rq810

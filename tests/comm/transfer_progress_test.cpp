// Progress in words, alike in the window and on the command line: the phases, a port's state in a
// fleet run, and the counts of written, failed and refused radios.

#include "comm/transfer_progress.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace rq810 {
namespace {

// Only a Running stage carries a phase and a percent, and its text is the phase's words followed
// by the number.
TEST(TransferProgress, EveryPhaseAndPortStateHasItsWordsInBothLanguages) {
    const SoftFaceCatalogue english = test::catalogueIn(lang::English);
    const SoftFaceCatalogue chinese = test::catalogueIn(lang::SimplifiedChinese);
    const struct {
        PortProgress progress;
        const char* english;
        const char* chinese;
    } cases[] = {
        {{PortStage::Waiting}, "waiting for a radio", "正在等待电台"},
        {{PortStage::Found}, "found a radio", "发现电台"},
        {{PortStage::Running, TransferPhase::VersionRead, 100},
         "reading the version 100 %",
         "读取版本 100 %"},
        {{PortStage::Running, TransferPhase::Read, 3}, "reading 3 %", "读频 3 %"},
        {{PortStage::Running, TransferPhase::Write, 45}, "writing 45 %", "写频 45 %"},
        {{PortStage::Running, TransferPhase::Verify, 0}, "verifying 0 %", "校验 0 %"},
        {{PortStage::Done}, "done", "完成"},
        {{PortStage::Failed}, "failed", "失败"},
        {{PortStage::Refused}, "refused: the radio is of another band", "拒绝：电台频段不同"},
    };
    for (const auto& c : cases) {
        // Any failure is tagged with the English text of its row.
        SCOPED_TRACE(c.english);
        EXPECT_EQ(portProgressText(english, c.progress), c.english);
        EXPECT_EQ(portProgressText(chinese, c.progress), c.chinese);
    }
    // The stopped text keeps the percent the phase had reached; Chinese puts the verb after the
    // number.
    EXPECT_EQ(phaseStoppedText(english, TransferPhase::Write, 46), "writing stopped at 46 %");
    EXPECT_EQ(phaseStoppedText(chinese, TransferPhase::Verify, 12), "校验在 12 % 处停止");
}

TEST(TransferProgress, ARadioCountsAsWrittenOnlyWhenItsVerifyDidNotFail) {
    const struct {
        JobResult result;
        JobVerify verify;
        PortStage stage;
    } cases[] = {
        {JobResult::Written, JobVerify::Off, PortStage::Done},
        {JobResult::Written, JobVerify::Matched, PortStage::Done},
        {JobResult::Written, JobVerify::Differs, PortStage::Failed},
        {JobResult::Written, JobVerify::NotRead, PortStage::Failed},
        {JobResult::BandRefused, JobVerify::Off, PortStage::Refused},
        {JobResult::Failed, JobVerify::Off, PortStage::Failed},
        {JobResult::PortNotOpened, JobVerify::Off, PortStage::Failed},
    };
    FleetTally tally;
    for (const auto& c : cases) {
        JobRecord record;
        record.result = c.result;
        record.verify = c.verify;
        EXPECT_EQ(finalStage(record), c.stage)
            << jobResultText(c.result) << " " << jobVerifyText(c.verify);
        // The tallies match the final stages: 2 Done, 4 Failed and 1 Refused.
        tally.add(record);
    }
    EXPECT_EQ(tally.written, 2);
    EXPECT_EQ(tally.failed, 4);
    EXPECT_EQ(tally.refused, 1);
    // text writes the three counts in the catalogue's language.
    EXPECT_EQ(tally.text(test::catalogueIn(lang::English)), "Written: 2, failed: 4, refused: 1");
    EXPECT_EQ(tally.text(test::catalogueIn(lang::SimplifiedChinese)),
              "已写入：2，失败：4，拒绝：1");
}

}  // namespace
}  // namespace rq810

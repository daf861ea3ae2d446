/*
 * Covers the workspace passes that touch the DTMF page. NewFileSol resets the record and the code
 * boxes, and SoftDisplay decodes the image into DtmfSet and the shown code texts. NormaliseDtmfSet
 * replaces values beyond each option list with defaults, logging a notice for listed fields, and
 * SetConvIicDat collects the record back into the image. The code tests show that bytes are
 * rewritten from the shown text when that text changes, and kept as they are when it does not.
 */
#include <gtest/gtest.h>

#include "signalling/dtmf.h"
#include "support/test_support.h"
#include "workspace/passes.h"
#include "workspace/workspace.h"

namespace rq810 {
namespace {

// Builds the expected range notice naming the option that fell back to its default.
std::string noticeLine(const std::string& name) {
    return test::rangeNoticeLine("frmDtmf->InitDtmfOpt", name);
}

// NewFileSol sets the record's auto reset to 30, but the image byte at 0x1D11 stays erased until
// SetConvIicDat writes the record out.
TEST(DtmfFill, NewImageStoresAutoResetThirtyAtTheNextCollect) {
    test::TestBench bench;
    NewFileSol(bench.ws);
    EXPECT_EQ(bench.ws.dtmf.DtmfSet.autoRstTmr, 30);
    EXPECT_EQ(bench.ws.TempData.at(0x1D11), 0xFF);
    SetConvIicDat(bench.ws);
    EXPECT_EQ(bench.ws.TempData.at(0x1D11), 30);
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

struct ListCase {
    int DtmfRecord::*field;
    int value;
    int expected;
    const char* notice;  // empty: silent
};
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << "value " << c.value << " expected " << c.expected;
}

class DtmfShownList : public ::testing::TestWithParam<ListCase> {};

// Each case starts from the defaults and changes one field, so any notice logged comes from that
// field alone.
TEST_P(DtmfShownList, BeyondItsEntriesTakesTheDefault) {
    const ListCase c = GetParam();
    test::TestBench bench;
    bench.ws.dtmf.DtmfSet = dtmfDefaults();
    bench.ws.dtmf.DtmfSet.*c.field = c.value;
    NormaliseDtmfSet(bench.ws.dtmf, bench.ws.log);
    EXPECT_EQ(bench.ws.dtmf.DtmfSet.*c.field, c.expected);
    // An empty notice string means the log must hold no notice at all.
    const std::vector<std::string> expected =
        *c.notice ? std::vector<std::string>{noticeLine(c.notice)} : std::vector<std::string>{};
    EXPECT_EQ(test::noticeBodies(bench.ws.log), expected);
}

using R = DtmfRecord;
// For example speed 4 falls back to 0 with a notice, while auto reset 251 becomes 30 and ani 2
// becomes 0 silently. Auto reset 250 and 0 both stay.
INSTANTIATE_TEST_SUITE_P(
    Table, DtmfShownList,
    ::testing::Values(ListCase{&R::speed, 4, 0, "DTMF速率[数字/秒]"},
                      ListCase{&R::firTime, 4, 1, "首位数码时间[毫秒]"},
                      ListCase{&R::firDly, 19, 0, "首位数码延迟[毫秒]"},
                      ListCase{&R::firDly, 18, 18, ""}, ListCase{&R::xjTime, 4, 1, "*和#音[毫秒]"},
                      ListCase{&R::pttId, 4, 0, "PTT ID"}, ListCase{&R::grpCode, 7, 0, "组呼码"},
                      ListCase{&R::callAlarm, 2, 0, "呼叫告警"},
                      ListCase{&R::autoResp, 3, 0, "自动应答"},
                      ListCase{&R::killType, 2, 0, "遥毙类型"},
                      ListCase{&R::pause, 7, 2, "DTMF暂停"}, ListCase{&R::autoRstTmr, 251, 30, ""},
                      ListCase{&R::autoRstTmr, 250, 250, ""}, ListCase{&R::autoRstTmr, 0, 0, ""},
                      ListCase{&R::ani, 2, 0, ""},
                      // check boxes: 1 stays, anything else is cleared
                      ListCase{&R::sideTone, 1, 1, ""}, ListCase{&R::sideTone, 5, 0, ""},
                      ListCase{&R::clrAutoResp, 2, 0, ""}, ListCase{&R::lock, 3, 0, ""},
                      ListCase{&R::hold, 1, 1, ""}));

// With both flags on, the fast one wins and slow is cleared; the both-off case is not covered.
TEST(DtmfFill, SpeedFlagsFollowTheOptionButtonSet) {
    struct Case {
        int fast, slow, fastAfter, slowAfter;
    };
    for (const Case c : {Case{1, 0, 1, 0}, Case{0, 1, 0, 1}, Case{1, 1, 1, 0}}) {
        test::TestBench bench;
        bench.ws.dtmf.DtmfSet = dtmfDefaults();
        bench.ws.dtmf.DtmfSet.speedFast = c.fast;
        bench.ws.dtmf.DtmfSet.speedSlow = c.slow;
        NormaliseDtmfSet(bench.ws.dtmf, bench.ws.log);
        EXPECT_EQ(bench.ws.dtmf.DtmfSet.speedFast, c.fastAfter);
        EXPECT_EQ(bench.ws.dtmf.DtmfSet.speedSlow, c.slowAfter);
    }
}

// Bytes as an image holds them: codes from the table spread with gaps.
void putCodes(MemoryImage& image, std::size_t address, std::initializer_list<uint8_t> bytes) {
    // Writes raw bytes, gaps included, as an image may hold them, unlike TextToAscii.
    image.copyIn(address, std::vector<uint8_t>(bytes));
}

// NewFileSol leaves every shown code empty, so each decoded text counts as changed and is
// re-encoded. 31 FF 32 FF shows "12" and becomes 31 32 FF FF, while 2A 23 shows "EF" and is stored
// as 45 46.
TEST(DtmfFill, ACodeWhoseShownTextChangesIsReencoded) {
    test::TestBench bench;
    NewFileSol(bench.ws);
    putCodes(bench.ws.TempData, 0x1DD0, {0x31, 0xFF, 0x32, 0xFF});  // BOT
    putCodes(bench.ws.TempData, 0x1DE0, {0x2A, 0x23});              // EOT
    putCodes(bench.ws.TempData, 0x1D06, {0x41, 0x42, 0x33});        // ID: only digits stay
    SoftDisplay(bench.ws);
    SetConvIicDat(bench.ws);
    std::array<uint8_t, 4> bot{}, eot{}, id{};
    bench.ws.TempData.copyOut(0x1DD0, bot);
    bench.ws.TempData.copyOut(0x1DE0, eot);
    bench.ws.TempData.copyOut(0x1D06, id);
    EXPECT_EQ(bot, (std::array<uint8_t, 4>{0x31, 0x32, 0xFF, 0xFF}));
    EXPECT_EQ(eot, (std::array<uint8_t, 4>{0x45, 0x46, 0xFF, 0xFF}));
    EXPECT_EQ(id, (std::array<uint8_t, 4>{0x33, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bench.ws.dtmf.shown.pttBot, "12");
    EXPECT_EQ(bench.ws.dtmf.shown.pttEot, "EF");
    EXPECT_EQ(bench.ws.dtmf.shown.idCode, "3");
}

// The preset shown text equals what SoftDisplay decodes, so the code is not re-encoded and its
// 0xFF gap stays.
TEST(DtmfFill, ACodeWhoseShownTextStaysKeepsItsBytes) {
    test::TestBench bench;
    NewFileSol(bench.ws);
    bench.ws.dtmf.shown.pttBot = "12";
    putCodes(bench.ws.TempData, 0x1DD0, {0x31, 0xFF, 0x32, 0xFF});
    SoftDisplay(bench.ws);
    SetConvIicDat(bench.ws);
    std::array<uint8_t, 4> bot{};
    bench.ws.TempData.copyOut(0x1DD0, bot);
    EXPECT_EQ(bot, (std::array<uint8_t, 4>{0x31, 0xFF, 0x32, 0xFF}));
}

// Memories take 16 bytes each, so 0x1D30 + 80 is memory 5.
TEST(DtmfFill, MemoriesOfAnEarlierImageDoNotReturn) {
    test::TestBench bench;
    NewFileSol(bench.ws);
    putCodes(bench.ws.TempData, 0x1D30, {0x31, 0x31});       // memory 0
    putCodes(bench.ws.TempData, 0x1D30 + 80, {0x35, 0x35});  // memory 5
    SoftDisplay(bench.ws);
    EXPECT_EQ(bench.ws.dtmf.shown.autoMem[5], "55");

    // A second image changes memory 5's shown text from "55" to "77", so it is re-encoded from the
    // new bytes and nothing of the first image is written back.
    putCodes(bench.ws.TempData, 0x1D30, {0x39, 0x39});
    putCodes(bench.ws.TempData, 0x1D30 + 80, {0x37, 0xFF, 0x37});
    SoftDisplay(bench.ws);
    SetConvIicDat(bench.ws);
    std::array<uint8_t, 3> m0{}, m5{};
    bench.ws.TempData.copyOut(0x1D30, m0);
    bench.ws.TempData.copyOut(0x1D30 + 80, m5);
    EXPECT_EQ(m0, (std::array<uint8_t, 3>{0x39, 0x39, 0xFF}));
    EXPECT_EQ(m5, (std::array<uint8_t, 3>{0x37, 0x37, 0xFF}));
    EXPECT_EQ(bench.ws.dtmf.shown.autoMem[5], "77");
}

// 0x1D30 to 0x1DEF is 192 bytes, twelve 16-byte codes: the ten memories, then BOT and EOT. After
// NewFileSol the collect must write 0xFF to every one of them.
TEST(DtmfFill, NewImageEmptiesEveryCodeBoxAndField) {
    test::TestBench bench;
    bench.ws.dtmf.shown.autoMem[2] = "12";
    bench.ws.dtmf.shown.pttBot = "3";
    bench.ws.dtmf.DtmfSet.autoMem[2].fill(0x31);
    NewFileSol(bench.ws);
    EXPECT_EQ(bench.ws.dtmf.shown.autoMem[2], "");
    EXPECT_EQ(bench.ws.dtmf.shown.pttBot, "");
    SetConvIicDat(bench.ws);
    for (std::size_t a = 0x1D30; a <= 0x1DEF; ++a) {
        ASSERT_EQ(bench.ws.TempData.at(a), 0xFF) << std::hex << a;
    }
}

}  // namespace
}  // namespace rq810

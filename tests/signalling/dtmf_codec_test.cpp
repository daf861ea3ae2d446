/*
 * Exercises the DTMF codec. IicToDtmfSet decodes the image bytes from 0x1CDB to 0x1DEF into the
 * workspace's DtmfSet record, and DtmfSetToIic writes the record back. TextToAscii, AsciiToTxt,
 * DelInvalidChar and SetDtmfCodeText move code text between typed boxes, shown strings and code
 * arrays. Each test builds a DtmfBench, whose accessors reach the record and image of the same
 * workspace that the passes are given. Decoding is checked one byte at a time against each field's
 * fallback, encoding address by address and by a round trip, and the text tests pin which
 * characters survive each box.
 */
#include "signalling/dtmf.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "workspace/passes.h"
#include "workspace/workspace.h"

namespace rq810 {
namespace {

// Starts from all 0xFF so positions past the given bytes read as erased; callers pass no more
// bytes than the array holds.
DtmfLongCode longCode(std::initializer_list<uint8_t> bytes) {
    DtmfLongCode c;
    c.fill(0xFF);
    std::copy(bytes.begin(), bytes.end(), c.begin());
    return c;
}

// Same as longCode, for the shorter array used by the id and kill codes.
DtmfShortCode shortCode(std::initializer_list<uint8_t> bytes) {
    DtmfShortCode c;
    c.fill(0xFF);
    std::copy(bytes.begin(), bytes.end(), c.begin());
    return c;
}

// Both accessors return references into ws, so writes through set() are what the passes later
// read.
struct DtmfBench : test::TestBench {
    DtmfRecord& set() { return ws.dtmf.DtmfSet; }
    MemoryImage& image() { return ws.TempData; }
};

TEST(DtmfDecode, ErasedImageGivesTheFreshRadioSettings) {
    DtmfBench b;
    // Runs as at start-up before decoding; the next test shows the call rewrites DtmfDefSet even
    // after it was altered.
    GetDtmfDefSet(b.ws.dtmf, b.ws.log);
    IicToDtmfSet(b.ws.dtmf, b.ws.TempData, b.ws.log);
    const DtmfRecord& d = b.set();
    EXPECT_EQ(d.speed, 0);     // 6 digits/s
    EXPECT_EQ(d.firTime, 1);   // 100 ms
    EXPECT_EQ(d.firDly, 0);    // 100 ms
    EXPECT_EQ(d.xjTime, 1);    // 100 ms
    EXPECT_EQ(d.sideTone, 1);  // on
    EXPECT_EQ(d.grpCode, 0);   // Off
    // The auto reset byte is taken as read, so erased 0xFF decodes to 255, not the 30 that
    // NormaliseDtmfSet in the fill tests substitutes for values above 250.
    EXPECT_EQ(d.autoRstTmr, 255);
    EXPECT_EQ(d.callAlarm, 0);  // Normal
    EXPECT_EQ(d.autoResp, 0);   // Off
    EXPECT_EQ(d.clrAutoResp, 1);
    EXPECT_EQ(d.killType, 0);  // Tx Inhibit
    EXPECT_EQ(d.lock, 0);
    EXPECT_EQ(d.hold, 0);
    EXPECT_EQ(d.pause, 2);  // 500 ms
    EXPECT_EQ(d.speedFast, 1);
    EXPECT_EQ(d.speedSlow, 0);
    EXPECT_EQ(d.ani, 0);
    EXPECT_EQ(d.pttId, 0);
    // Every code array is all 0xFF here, and 0xFF is outside the decode table, so each one decodes
    // to empty text.
    EXPECT_EQ(AsciiToTxt(b.ws.log, d.idCode), "");
    EXPECT_EQ(AsciiToTxt(b.ws.log, d.killCode), "");
    EXPECT_EQ(AsciiToTxt(b.ws.log, d.pttBot), "");
    EXPECT_EQ(AsciiToTxt(b.ws.log, d.pttEot), "");
    for (const DtmfLongCode& m : d.autoMem) {
        EXPECT_EQ(AsciiToTxt(b.ws.log, m), "");
    }
}

TEST(DtmfDecode, DefaultsAreSetAgainAtStartUp) {
    DtmfBench b;
    // Altered first so the checks prove GetDtmfDefSet writes fresh values rather than keeping
    // existing ones.
    b.ws.dtmf.DtmfDefSet.pause = 9;
    b.ws.dtmf.DtmfDefSet.autoRstTmr = 0;
    GetDtmfDefSet(b.ws.dtmf, b.ws.log);
    EXPECT_EQ(b.ws.dtmf.DtmfDefSet.pause, 2);
    EXPECT_EQ(b.ws.dtmf.DtmfDefSet.autoRstTmr, 30);
}

// One image byte, the member pointer of the field it feeds, and the value that field should hold
// after decoding.
struct ByteCase {
    std::size_t address;
    uint8_t byte;
    int DtmfRecord::*field;
    int expected;
};
void PrintTo(const ByteCase& c, std::ostream* os) {
    *os << std::hex << c.address << " = " << int(c.byte);
}

class DtmfByteDecode : public ::testing::TestWithParam<ByteCase> {};

// One byte goes into an otherwise fresh image and the chosen field is read through the member
// pointer. For example 0x1D03 = 19 gives firDly 0, while 18 is kept; 0x1CDB = 2 sets speedFast and
// clears speedSlow, and 1 does the reverse.
TEST_P(DtmfByteDecode, TakesTheByteOrTheDefault) {
    const ByteCase c = GetParam();
    DtmfBench b;
    b.image().set(c.address, c.byte);
    IicToDtmfSet(b.ws.dtmf, b.ws.TempData, b.ws.log);
    EXPECT_EQ(b.set().*c.field, c.expected);
}

using R = DtmfRecord;
INSTANTIATE_TEST_SUITE_P(
    Table, DtmfByteDecode,
    ::testing::Values(ByteCase{0x1D03, 19, &R::firDly, 0}, ByteCase{0x1D03, 18, &R::firDly, 18},
                      ByteCase{0x1CDB, 2, &R::speedFast, 1}, ByteCase{0x1CDB, 2, &R::speedSlow, 0},
                      ByteCase{0x1CDB, 1, &R::speedFast, 0}, ByteCase{0x1CDB, 1, &R::speedSlow, 1},
                      ByteCase{0x1CDC, 1, &R::hold, 1}, ByteCase{0x1CDC, 2, &R::hold, 0},
                      ByteCase{0x1CDD, 6, &R::pause, 6}, ByteCase{0x1CDD, 7, &R::pause, 2},
                      ByteCase{0x1CDE, 1, &R::lock, 1}, ByteCase{0x1CDE, 2, &R::lock, 0},
                      ByteCase{0x1CDF, 0, &R::sideTone, 0}, ByteCase{0x1CDF, 7, &R::sideTone, 1},
                      ByteCase{0x1CF2, 1, &R::ani, 1}, ByteCase{0x1CF2, 2, &R::ani, 0},
                      ByteCase{0x1CF3, 3, &R::pttId, 3}, ByteCase{0x1CF3, 4, &R::pttId, 0},
                      ByteCase{0x1D01, 3, &R::speed, 3}, ByteCase{0x1D01, 4, &R::speed, 0},
                      ByteCase{0x1D02, 0, &R::firTime, 0}, ByteCase{0x1D02, 4, &R::firTime, 1},
                      ByteCase{0x1D04, 3, &R::xjTime, 3}, ByteCase{0x1D04, 4, &R::xjTime, 1},
                      ByteCase{0x1D10, 6, &R::grpCode, 6}, ByteCase{0x1D10, 7, &R::grpCode, 0},
                      ByteCase{0x1D11, 251, &R::autoRstTmr, 251},
                      ByteCase{0x1D12, 1, &R::callAlarm, 1}, ByteCase{0x1D12, 2, &R::callAlarm, 0},
                      ByteCase{0x1D13, 2, &R::autoResp, 2}, ByteCase{0x1D13, 3, &R::autoResp, 0},
                      ByteCase{0x1D14, 0, &R::clrAutoResp, 0}, ByteCase{0x1D1F, 1, &R::killType, 1},
                      ByteCase{0x1D1F, 2, &R::killType, 0}));

// Distinct in-range values, so a field written to the wrong address shows.
DtmfRecord sampleRecord() {
    // Built on the defaults, so fields not set here still hold legal values.
    DtmfRecord d = dtmfDefaults();
    d.speed = 3;
    d.firTime = 2;
    d.firDly = 17;
    d.xjTime = 0;
    d.grpCode = 5;
    d.autoRstTmr = 120;
    d.callAlarm = 1;
    d.autoResp = 2;
    d.clrAutoResp = 0;
    d.killType = 1;
    d.sideTone = 0;
    d.lock = 1;
    d.hold = 1;
    d.pause = 4;
    d.speedFast = 0;
    d.speedSlow = 1;
    d.ani = 1;
    d.pttId = 3;
    d.idCode = shortCode({0x31, 0x32, 0x33});
    d.killCode = shortCode({0x41, 0x42});
    for (std::size_t n = 0; n < DtmfAutoMemCount; ++n) {
        // Memory n starts with 0x30 + n, so memories 0 to 9 start with '0' to '9' and a memory
        // written to the wrong slot shows.
        d.autoMem[n] = longCode({static_cast<uint8_t>(0x30 + n), 0x45});
    }
    d.pttBot = longCode({0x44, 0x46});
    d.pttEot = longCode({0x20, 0x39});
    return d;
}

TEST(DtmfEncode, EveryFieldGoesToItsAddress) {
    DtmfBench b;
    b.set() = sampleRecord();
    DtmfSetToIic(b.ws.dtmf, b.ws.TempData, b.ws.log);
    // Each memory takes 16 bytes from 0x1D30, so memory 9 sits at 0x1D30 + 9·16 = 0x1DC0 and holds
    // 0x39 then 0x45. 0x1D09 is the id code's fourth byte and 0x1DEF the sixteenth byte of pttEot,
    // both still erased.
    const std::pair<std::size_t, int> expected[] = {
        {0x1CDB, 1},    {0x1CDC, 1},    {0x1CDD, 4},    {0x1CDE, 1},    {0x1CDF, 0},
        {0x1CF2, 1},    {0x1CF3, 3},    {0x1D01, 3},    {0x1D02, 2},    {0x1D03, 17},
        {0x1D04, 0},    {0x1D06, 0x31}, {0x1D08, 0x33}, {0x1D09, 0xFF}, {0x1D10, 5},
        {0x1D11, 120},  {0x1D12, 1},    {0x1D13, 2},    {0x1D14, 0},    {0x1D15, 0x41},
        {0x1D16, 0x42}, {0x1D1F, 1},    {0x1D30, 0x30}, {0x1D31, 0x45}, {0x1DC0, 0x39},
        {0x1DC1, 0x45}, {0x1DD0, 0x44}, {0x1DD1, 0x46}, {0x1DE0, 0x20}, {0x1DE1, 0x39},
        {0x1DEF, 0xFF}};
    for (const auto& [address, value] : expected) {
        EXPECT_EQ(b.image().at(address), value) << std::hex << address;
    }
}

TEST(DtmfEncode, LeavesTheBytesItDoesNotOwnAndDecodesBack) {
    DtmfBench b;
    // 0x130 bytes from 0x1CD0 cover 0x1CD0 to 0x1DFF. The probed addresses below lie in gaps
    // between fields, so any stray write turns one of them away from 0x5C.
    b.image().fill(0x1CD0, 0x130, 0x5C);
    b.set() = sampleRecord();
    DtmfSetToIic(b.ws.dtmf, b.ws.TempData, b.ws.log);
    for (std::size_t a : {0x1CDA, 0x1CE0, 0x1CF1, 0x1CF4, 0x1D00, 0x1D05, 0x1D20, 0x1D2F, 0x1DF0}) {
        EXPECT_EQ(b.image().at(a), 0x5C) << std::hex << a;
    }
    // Cleared so that every value checked next has to come from the decode.
    b.set() = DtmfRecord{};
    IicToDtmfSet(b.ws.dtmf, b.ws.TempData, b.ws.log);
    const DtmfRecord expected = sampleRecord();
    EXPECT_EQ(b.set().pause, expected.pause);
    // 1 comes back from byte 1 at 0x1CDB, which also clears speedFast.
    EXPECT_EQ(b.set().speedSlow, 1);
    EXPECT_EQ(b.set().autoMem, expected.autoMem);
    EXPECT_EQ(b.set().idCode, expected.idCode);
    EXPECT_EQ(b.set().killCode, expected.killCode);
    EXPECT_EQ(b.set().pttEot, expected.pttEot);
}

TEST(DtmfEncode, ItsLockByteWinsOverTheRadioWideSlot) {
    DtmfBench b;
    b.ws.sysset.OptSel = builtInOptDefaults();
    b.ws.sysset.OptSel[64] = 1;
    b.set() = dtmfDefaults();
    b.set().lock = 0;
    SetConvIicDat(b.ws);
    EXPECT_EQ(b.image().at(0x1CDE), 0);
    b.ws.sysset.OptSel[64] = 0;
    b.set().lock = 1;
    SetConvIicDat(b.ws);
    EXPECT_EQ(b.image().at(0x1CDE), 1);
}

TEST(DtmfText, EncodesCharactersToCodes) {
    DtmfBench b;
    // '*' and '#' are stored as 0x45 and 0x46, the same codes as 'E' and 'F', so the round trip
    // below yields "12EF" and not the typed text.
    EXPECT_EQ(TextToAscii(b.ws.log, "12*#"), longCode({0x31, 0x32, 0x45, 0x46}));
    EXPECT_EQ(TextToAscii(b.ws.log, "aBcDeF 09"),
              longCode({0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x20, 0x30, 0x39}));
    // Each character without a code, the multi-byte one included, leaves one 0xFF in its place, so
    // later codes keep their positions.
    EXPECT_EQ(TextToAscii(b.ws.log, "1x中2"), longCode({0x31, 0xFF, 0xFF, 0x32}));
    EXPECT_EQ(TextToAscii(b.ws.log, ""), longCode({}));
    EXPECT_EQ(AsciiToTxt(b.ws.log, TextToAscii(b.ws.log, "12*#")), "12EF");
    // None of these inputs is long enough to log a notice.
    EXPECT_TRUE(b.ws.log.lines().empty());
}

TEST(DtmfText, TooLongATextIsReportedAndKeepsSixteenCodes) {
    DtmfBench b;
    // Seventeen characters: only sixteen are kept, and index 15 holds the sixteenth character,
    // '5', as 0x35.
    const DtmfLongCode codes = TextToAscii(b.ws.log, "01234567890123456");
    EXPECT_EQ(codes[15], 0x35);
    const auto lines = test::noticeBodies(b.ws.log);
    ASSERT_EQ(lines.size(), 1u);
    // Exactly one notice is logged, and it carries error number 9.
    EXPECT_NE(lines[0].find("modDtmf->TextToAscii     出错号:  9"), std::string::npos);
}

TEST(DtmfText, DecodingSkipsBytesOutsideTheTable) {
    DtmfBench b;
    // Bytes outside the table are skipped, not treated as an end: 0x31 0xFF 0x32 gives "12". 0x2A
    // and 0x23 decode to '*' and '#' although TextToAscii never produces them. In the third case
    // 0x00, 0x47, 0x2F, 0x3A and 0x61 are dropped, leaving "AF ".
    const std::pair<DtmfLongCode, std::string> cases[] = {
        {longCode({0x31, 0xFF, 0x32, 0xFF}), "12"},
        {longCode({0x2A, 0x23}), "*#"},
        {longCode({0x00, 0x41, 0x47, 0x46, 0x20, 0x2F, 0x3A, 0x61}), "AF "},
        {longCode({}), ""},
    };
    for (const auto& [codes, text] : cases) {
        EXPECT_EQ(AsciiToTxt(b.ws.log, codes), text);
    }
    // The shorter id-code array decodes by the same rules.
    const DtmfShortCode idCode = shortCode({0x39, 0xFF, 0x2A});
    EXPECT_EQ(AsciiToTxt(b.ws.log, idCode), "9*");
}

struct FilterCase {
    const char* text;
    int mode;
    const char* expected;
};
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << "\"" << c.text << "\" mode " << c.mode;
}

class DtmfFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DtmfFilter, KeepsWhatTheBoxAccepts) {
    const FilterCase c = GetParam();
    DtmfBench b;
    // The mode picks the accepted set. Mode 0 keeps digits, A to F and space and turns '*' and '#'
    // into E and F. Mode 1 keeps digits and A to C and drops D, space, '*' and '#'. Mode 2 keeps
    // digits only, and mode 3 keeps nothing. Lower case is upper-cased first.
    EXPECT_EQ(DelInvalidChar(b.ws.log, c.text, c.mode), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DtmfFilter,
                         ::testing::Values(FilterCase{"a*#x d", 0, "AEF D"},
                                           FilterCase{"1d2c", 1, "12C"},
                                           FilterCase{"12A3", 2, "123"},
                                           FilterCase{"eEfFgG09", 0, "EEFF09"},
                                           FilterCase{"aAbB cC*#D", 1, "AABBCC"},
                                           FilterCase{"1中2", 0, "12"}, FilterCase{"12", 3, ""}));

TEST(DtmfCodeBoxes, TypedTextIsFilteredShownAndEncoded) {
    DtmfBench b;
    // The returned text is what the box shows after filtering. It is also stored in shown and
    // encoded into the record, so "*" becomes pttBot code 0x45.
    EXPECT_EQ(SetDtmfCodeText(b.ws.dtmf, b.ws.log, DtmfCodeBox::PttBot, "*"), "E");
    EXPECT_EQ(b.set().pttBot, longCode({0x45}));
    EXPECT_EQ(SetDtmfCodeText(b.ws.dtmf, b.ws.log, DtmfCodeBox::PttBot, "Ex"), "E");
    EXPECT_EQ(SetDtmfCodeText(b.ws.dtmf, b.ws.log, DtmfCodeBox::PttEot, "12ab#"), "12ABF");
    EXPECT_EQ(b.ws.dtmf.shown.pttEot, "12ABF");
    // The id box keeps digits only, and the kill code box drops D, matching filter modes 2 and 1.
    EXPECT_EQ(SetDtmfCodeText(b.ws.dtmf, b.ws.log, DtmfCodeBox::IdCode, "12A"), "12");
    EXPECT_EQ(SetDtmfCodeText(b.ws.dtmf, b.ws.log, DtmfCodeBox::KillCode, "1D2"), "12");
    EXPECT_EQ(b.set().killCode, shortCode({0x31, 0x32}));
}

TEST(DtmfCodeBoxes, TenDigitIdFillsItsWholeFieldAndAShorterOneLeavesErased) {
    DtmfBench b;
    b.set() = dtmfDefaults();
    // The id code starts at 7430 = 0x1D06, so ten digits fill 7430 to 7439 with 0x30 to 0x39, and
    // 7440 = 0x1D10 is the group code, default 0.
    SetDtmfCodeText(b.ws.dtmf, b.ws.log, DtmfCodeBox::IdCode, "0123456789");
    DtmfSetToIic(b.ws.dtmf, b.ws.TempData, b.ws.log);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(b.image().at(7430 + i), 0x30 + i);
    }
    EXPECT_EQ(b.image().at(7440), 0);  // the group code that follows
    // A shorter id rewrites the whole ten-byte field, so bytes 7432 to 7439 go back to 0xFF
    // instead of keeping the old digits.
    SetDtmfCodeText(b.ws.dtmf, b.ws.log, DtmfCodeBox::IdCode, "12");
    DtmfSetToIic(b.ws.dtmf, b.ws.TempData, b.ws.log);
    EXPECT_EQ(b.image().at(7431), 0x32);
    for (std::size_t i = 2; i < 10; ++i) {
        EXPECT_EQ(b.image().at(7430 + i), 0xFF);
    }
}

TEST(DtmfCodeBoxes, AMemoryChangeReencodesAllTenFromTheirBoxes) {
    DtmfBench b;
    b.ws.dtmf.shown.autoMem[3] = "77";
    b.set().autoMem[3] = longCode({0x37, 0xFF, 0x37});
    b.set().autoMem[9] = longCode({0x31});
    // Editing memory 0 re-encodes all ten memories from their shown boxes. Memory 3's box "77"
    // drops the 0xFF gap in its bytes, and memory 9, whose box is empty, becomes all 0xFF.
    SetDtmfCodeText(b.ws.dtmf, b.ws.log, DtmfCodeBox::AutoMem, "#1", 0);
    EXPECT_EQ(b.set().autoMem[0], longCode({0x46, 0x31}));
    EXPECT_EQ(b.set().autoMem[3], longCode({0x37, 0x37}));
    EXPECT_EQ(b.set().autoMem[9], longCode({}));
}

}  // namespace
}  // namespace rq810

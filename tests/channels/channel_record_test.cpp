/*
 * Tests ChRecord, the fixed-size byte record of one channel, and the helpers that map positions to
 * labels, record indexes and addresses. Field setters are checked against copies of seeded random
 * records, so a write that touches any bit outside its own field shows up as a difference.
 * Multi-byte setters start from an all-0xFF record, so any byte a setter should leave alone must
 * still read 0xFF. Getters are checked against one hand-built record whose expected values can be
 * traced byte by byte.
 */
#include "channels/channel_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace rq810 {
namespace {

// mt19937 is deterministic, so each seed always gives the same record. Each draw is truncated to
// its low byte.
ChRecord randomRecord(unsigned seed) {
    std::mt19937 gen(seed);
    ChRecord r;
    for (auto& b : r.bytes) {
        b = static_cast<uint8_t>(gen());
    }
    return r;
}

// A field written through its setter: only the bits of mask in byte may change, and they must
// end up as expected; every other bit of the record stays.
struct FieldCase {
    const char* name;
    std::function<void(ChRecord&)> write;
    std::function<unsigned(const ChRecord&)> read;
    // This is what the getter must return after the write. The case lambdas widen bool getters to
    // unsigned so one comparison serves every field.
    unsigned readBack;
    // This is the index within the record of the one byte the field lives in. The mask marks the
    // field's bits in that byte.
    std::size_t byte;
    uint8_t mask;
    uint8_t expected;  // bits of mask after the write
};

// gtest picks up this overload by lookup on the argument type and prints only the case name,
// instead of dumping the std::function members.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldWrite : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldWrite, ChangesOnlyItsOwnBits) {
    const FieldCase& c = GetParam();
    // Twenty different starting records are used, so a setter whose result depends on the bits
    // already present is unlikely to pass by chance.
    for (unsigned seed = 0; seed < 20; ++seed) {
        const ChRecord before = randomRecord(seed);
        ChRecord after = before;
        c.write(after);
        for (std::size_t i = 0; i < ChRecordSize; ++i) {
            // In the field's own byte only the bits outside mask are compared; every other byte is
            // compared whole. For rxStep (byte 5, mask 0xF0), only 0x0F of byte 5 must match.
            const uint8_t keep = i == c.byte ? static_cast<uint8_t>(~c.mask) : 0xFF;
            EXPECT_EQ(after[i] & keep, before[i] & keep) << c.name << " byte " << i;
        }
        // Whatever the random start, the field bits must come out exact. setRxStep(7) leaves 0x70
        // under mask 0xF0 of byte 5.
        EXPECT_EQ(after[c.byte] & c.mask, c.expected) << c.name;
        EXPECT_EQ(c.read(after), c.readBack) << c.name;
    }
}

// Several fields share a byte: 5 holds rxStep and shift, 22 power and pttIdType, 24 compander,
// scrambler and twoToneDecode, and 31 closed and lockout. A setter that spills into its neighbour
// therefore fails here. closed and lockout are both set and cleared. The last lambda names each
// instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldWrite,
    ::testing::Values(
        FieldCase{"rxStep", [](ChRecord& r) { r.setRxStep(7); },
                  [](const ChRecord& r) { return r.rxStep(); }, 7, 5, 0xF0, 0x70},
        FieldCase{"shift", [](ChRecord& r) { r.setShiftDir(shift::Minus); },
                  [](const ChRecord& r) { return r.shiftDir(); }, 2, 5, 0x0F, 0x02},
        FieldCase{"reverse", [](ChRecord& r) { r.setReverse(true); },
                  [](const ChRecord& r) { return unsigned(r.reverse()); }, 1, 6, 0xF0, 0x10},
        FieldCase{"mskCallList", [](ChRecord& r) { r.setMskCallList(10); },
                  [](const ChRecord& r) { return r.mskCallList(); }, 10, 6, 0x0F, 0x0A},
        FieldCase{"spUnmute", [](ChRecord& r) { r.setSpUnmute(2); },
                  [](const ChRecord& r) { return r.spUnmute(); }, 2, 11, 0xF0, 0x20},
        FieldCase{"narrow", [](ChRecord& r) { r.setNarrow(false); },
                  [](const ChRecord& r) { return unsigned(r.narrow()); }, 0, 15, 0x0F, 0x00},
        FieldCase{"beatShift", [](ChRecord& r) { r.setBeatShift(true); },
                  [](const ChRecord& r) { return unsigned(r.beatShift()); }, 1, 16, 0xF0, 0x10},
        FieldCase{"txStep", [](ChRecord& r) { r.setTxStep(9); },
                  [](const ChRecord& r) { return r.txStep(); }, 9, 21, 0x0F, 0x09},
        FieldCase{"power", [](ChRecord& r) { r.setPower(4); },
                  [](const ChRecord& r) { return r.power(); }, 4, 22, 0xF0, 0x40},
        FieldCase{"pttIdType", [](ChRecord& r) { r.setPttIdType(1); },
                  [](const ChRecord& r) { return r.pttIdType(); }, 1, 22, 0x0F, 0x01},
        FieldCase{"twoToneEncode", [](ChRecord& r) { r.setTwoToneEncode(32); },
                  [](const ChRecord& r) { return r.twoToneEncode(); }, 32, 23, 0xFF, 32},
        FieldCase{"compander", [](ChRecord& r) { r.setCompander(true); },
                  [](const ChRecord& r) { return unsigned(r.compander()); }, 1, 24, 0x80, 0x80},
        FieldCase{"scrambler", [](ChRecord& r) { r.setScrambler(5); },
                  [](const ChRecord& r) { return r.scrambler(); }, 5, 24, 0x70, 0x50},
        FieldCase{"twoToneDecode", [](ChRecord& r) { r.setTwoToneDecode(8); },
                  [](const ChRecord& r) { return r.twoToneDecode(); }, 8, 24, 0x0F, 0x08},
        FieldCase{"closed", [](ChRecord& r) { r.setClosed(true); },
                  [](const ChRecord& r) { return unsigned(r.closed()); }, 1, 31, 0x80, 0x80},
        FieldCase{"open", [](ChRecord& r) { r.setClosed(false); },
                  [](const ChRecord& r) { return unsigned(r.closed()); }, 0, 31, 0x80, 0x00},
        FieldCase{"lockout", [](ChRecord& r) { r.setLockout(true); },
                  [](const ChRecord& r) { return unsigned(r.lockout()); }, 1, 31, 0x01, 0x01},
        FieldCase{"unlock", [](ChRecord& r) { r.setLockout(false); },
                  [](const ChRecord& r) { return unsigned(r.lockout()); }, 0, 31, 0x01, 0x00}),
    [](const auto& info) { return std::string(info.param.name); });

// Multi-byte fields: the bytes they own, compared whole, with everything else unchanged.
struct SpanCase {
    const char* name;
    std::function<void(ChRecord&)> write;
    // This is the index of the first byte the setter owns. The owned span is first up to first +
    // expected.size().
    std::size_t first;
    std::vector<uint8_t> expected;  // bytes first.. after the write from an all-0xFF record
};

void PrintTo(const SpanCase& c, std::ostream* os) {
    *os << c.name;
}

class SpanWrite : public ::testing::TestWithParam<SpanCase> {};

// The 0xFF start makes kept bits visible. In tx145125, byte 16 expecting 0xF0 means its high
// nibble was left as all ones while the low nibble was written as 0.
TEST_P(SpanWrite, StoresTheBytesAndKeepsTheRest) {
    const SpanCase& c = GetParam();
    ChRecord r;
    r.bytes.fill(0xFF);
    c.write(r);
    for (std::size_t i = 0; i < ChRecordSize; ++i) {
        const bool owned = i >= c.first && i < c.first + c.expected.size();
        // Bytes outside the owned span must still hold their 0xFF.
        EXPECT_EQ(r[i], owned ? c.expected[i - c.first] : 0xFF) << c.name << " byte " << i;
    }
}

// Frequencies are packed two decimal digits per byte, most significant first. 14512500 gives
// digits 0 1 4 5 1 2 5 0 0 0, stored as 0x01 0x45 0x12 0x50 0x00. The tx frequency starts at the
// low nibble of byte 16 and ends at the high nibble of byte 21. Decode and encode codes are stored
// low byte first, so 0x0885 becomes 0x85 then 0x08 at bytes 7 and 8.
INSTANTIATE_TEST_SUITE_P(
    Fields, SpanWrite,
    ::testing::Values(
        SpanCase{"rx145125",
                 [](ChRecord& r) { r.setRxFrequency(14512500); },
                 0,
                 {0x01, 0x45, 0x12, 0x50, 0x00}},
        SpanCase{"rx4399875",
                 [](ChRecord& r) { r.setRxFrequency(43998750); },
                 0,
                 {0x04, 0x39, 0x98, 0x75, 0x00}},
        // Byte 16 keeps its high nibble (beat shift), byte 21 its low nibble (step).
        SpanCase{"tx145125",
                 [](ChRecord& r) { r.setTxFrequency(14512500); },
                 16,
                 {0xF0, 0x14, 0x51, 0x25, 0x00, 0x0F}},
        // Byte 11 keeps SP unmute, byte 15 narrow FM; the unused offset digits become 0.
        SpanCase{"offset60k",
                 [](ChRecord& r) { r.setOffset(60000); },
                 11,
                 {0xF0, 0x06, 0x00, 0x00, 0x0F}},
        SpanCase{"offset6995k",
                 [](ChRecord& r) { r.setOffset(6995000); },
                 11,
                 {0xF6, 0x99, 0x50, 0x00, 0x0F}},
        SpanCase{"decode2181", [](ChRecord& r) { r.setDecodeCode(0x0885); }, 7, {0x85, 0x08}},
        SpanCase{"encodeD754N", [](ChRecord& r) { r.setEncodeCode(0x2754); }, 9, {0x54, 0x27}},
        SpanCase{"name",
                 [](ChRecord& r) {
                     r.setNameBytes({0x41, 0x42, 0x43, 0x31, 0x32, 0x33});
                 },
                 25,
                 {0x41, 0x42, 0x43, 0x31, 0x32, 0x33}}),
    [](const auto& info) { return std::string(info.param.name); });

// Traced from the table: byte 11 is 0x20, so spUnmute is 2. Byte 22 is 0x41, giving power 4 and
// pttIdType 1. Byte 24 is 0xB3, giving compander bit 7, scrambler bits 4-6 equal to 3 and
// twoToneDecode 3. Byte 31 is 0x81, so both closed and lockout are set. Bytes 7 and 8 of 0xFF read
// back as 0xFFFF.
TEST(ChRecordRead, DecodesPackedDigits) {
    ChRecord r;
    r.bytes = {0x01, 0x45, 0x12, 0x50, 0x00, 0x31, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
               0x20, 0x06, 0x50, 0x00, 0x01, 0x10, 0x14, 0x56, 0x78, 0x90, 0x03,
               0x41, 0x07, 0xB3, 0x41, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x81};
    EXPECT_EQ(r.rxFrequency(), 14512500u);
    EXPECT_EQ(r.txFrequency(), 14567890u);
    EXPECT_EQ(r.offset(), 65000u);
    EXPECT_TRUE(r.hasTxFrequency());
    EXPECT_EQ(r.decodeCode(), 0xFFFF);
    EXPECT_EQ(r.spUnmute(), 2u);
    EXPECT_TRUE(r.narrow());
    EXPECT_TRUE(r.beatShift());
    EXPECT_EQ(r.power(), 4u);
    EXPECT_EQ(r.pttIdType(), 1u);
    EXPECT_EQ(r.twoToneEncode(), 7u);
    EXPECT_TRUE(r.compander());
    EXPECT_EQ(r.scrambler(), 3u);
    EXPECT_EQ(r.twoToneDecode(), 3u);
    EXPECT_TRUE(r.closed());
    EXPECT_TRUE(r.lockout());
    // These are the ten digit nibbles of bytes 0-4, high nibble before low.
    EXPECT_EQ(r.rxNibbles(), (FreNibbles{0, 1, 4, 5, 1, 2, 5, 0, 0, 0}));
}

// Any nonzero flag nibble reads as on, not only 1: reverse uses nibble 5 of byte 6, narrow 0xC of
// byte 15 and beatShift 2 of byte 16.
TEST(ChRecordRead, FlagNibblesReadOnWhenNonzero) {
    ChRecord r;
    r[6] = 0x50;
    r[15] = 0x0C;
    r[16] = 0x20;
    EXPECT_TRUE(r.reverse());
    EXPECT_TRUE(r.narrow());
    EXPECT_TRUE(r.beatShift());
}

// Positions 0-99 print as two digits, higher positions get names, and 106 gives an empty label.
// recordIndexOf(1, 10) = 116 puts the second group 106 records in. The addresses step by 0x20 per
// record: RightCall minus LeftCall is 0xD40 = 106 × 32, and the region is 0x1A80 = 212 × 32.
TEST(ChPositions, LabelsAndIndexes) {
    EXPECT_EQ(positionLabel(0), "00");
    EXPECT_EQ(positionLabel(7), "07");
    EXPECT_EQ(positionLabel(99), "99");
    EXPECT_EQ(positionLabel(100), "L0");
    EXPECT_EQ(positionLabel(103), "U1");
    EXPECT_EQ(positionLabel(104), "CALL");
    EXPECT_EQ(positionLabel(105), "VFO");
    EXPECT_EQ(positionLabel(106), "");
    EXPECT_EQ(recordIndexOf(1, 10), 116);
    EXPECT_EQ(recordAddress(chrec::LeftCall), 0x0D00u);
    EXPECT_EQ(recordAddress(chrec::LeftVfo), 0x0D20u);
    EXPECT_EQ(recordAddress(chrec::RightCall), 0x1A40u);
    EXPECT_EQ(recordAddress(chrec::RightVfo), 0x1A60u);
    EXPECT_EQ(ChRegionSize, 0x1A80u);
}

}  // namespace
}  // namespace rq810

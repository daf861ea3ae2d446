/*
 * Tests the tone table. GetCtdcsSeq turns a record's high and low tone bytes into an index into
 * the CtdcsName list, and ctdcsBytes turns an index back into bytes. chooseDecodeTone and
 * chooseEncodeTone store an index's bytes into a record. The cases check that unknown byte pairs
 * fall to index 0, that the names line up with the codes, and that each choice writes only its own
 * two bytes.
 */
#include "channels/ctdcs.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "channels/ch_show.h"

namespace rq810 {
namespace {

struct SeqCase {
    uint8_t high;
    uint8_t low;
    int index;
};

// Lets gtest name a failing case by its two bytes in hex instead of dumping the struct's raw
// memory.
void PrintTo(const SeqCase& c, std::ostream* os) {
    *os << std::hex << int(c.high) << " " << int(c.low);
}

class ToneSeq : public ::testing::TestWithParam<SeqCase> {};

TEST_P(ToneSeq, RecordBytesGiveTheListIndex) {
    const SeqCase& c = GetParam();
    EXPECT_EQ(GetCtdcsSeq(c.high, c.low), c.index);
}

// The cases cover off, both ends of each part of the list, and three kinds of byte pair that are
// not in the table and so read as index 0.
INSTANTIATE_TEST_SUITE_P(Cases, ToneSeq,
                         ::testing::Values(SeqCase{0xFF, 0xFF, 0},    // off
                                           SeqCase{0x00, 0x00, 0},    // not a code
                                           SeqCase{0x02, 0x9E, 1},    // 67.0 Hz
                                           SeqCase{0x08, 0x85, 44},   // 218.1 Hz
                                           SeqCase{0x09, 0xED, 50},   // 254.1 Hz
                                           SeqCase{0x20, 0x23, 51},   // D023N
                                           SeqCase{0x27, 0x54, 155},  // D754N
                                           SeqCase{0xA0, 0x23, 156},  // D023I
                                           SeqCase{0xA7, 0x54, 260},  // D754I
                                           SeqCase{0x60, 0x23, 0},    // other lead nibble
                                           SeqCase{0x20, 0x24, 0},    // no such DCS code
                                           SeqCase{0x02, 0x9F, 0}));  // no such tone

TEST(ToneTable, NamesFollowTheCodes) {
    const auto names = CtdcsName("OFF");
    // As the indexes below show, the list has OFF at 0, tones at 1-50, normal DCS codes at 51-155
    // and inverted DCS codes at 156-260.
    ASSERT_EQ(names.size(), 261u);
    EXPECT_EQ(names[0], "OFF");
    EXPECT_EQ(names[1], "67.0");
    EXPECT_EQ(names[13], "100.0");
    EXPECT_EQ(names[44], "218.1");
    EXPECT_EQ(names[50], "254.1");
    EXPECT_EQ(names[51], "D023N");
    EXPECT_EQ(names[155], "D754N");
    EXPECT_EQ(names[156], "D023I");
    EXPECT_EQ(names[260], "D754I");
    // The argument supplies only the name shown at index 0.
    EXPECT_EQ(CtdcsName("无")[0], "无");
    // Every code is distinct, so an index survives bytes -> index -> bytes.
    for (int k = 0; k < ToneCount; ++k) {
        const auto [high, low] = ctdcsBytes(k);
        EXPECT_EQ(GetCtdcsSeq(high, low), k) << names[static_cast<std::size_t>(k)];
    }
}

TEST(ToneTable, IndexToBytes) {
    // Index 0 gives FF FF, the bytes stored for off; an index outside 0-260 throws RtError instead
    // of wrapping.
    EXPECT_EQ(ctdcsBytes(0), std::make_pair(uint8_t{0xFF}, uint8_t{0xFF}));
    EXPECT_EQ(ctdcsBytes(1), std::make_pair(uint8_t{0x02}, uint8_t{0x9E}));
    EXPECT_EQ(ctdcsBytes(13), std::make_pair(uint8_t{0x03}, uint8_t{0xE8}));
    EXPECT_EQ(ctdcsBytes(155), std::make_pair(uint8_t{0x27}, uint8_t{0x54}));
    EXPECT_EQ(ctdcsBytes(156), std::make_pair(uint8_t{0xA0}, uint8_t{0x23}));
    EXPECT_THROW(ctdcsBytes(261), RtError);
    EXPECT_THROW(ctdcsBytes(-1), RtError);
}

TEST(ToneChoice, ListsWriteTheirOwnBytes) {
    ChRecord r;
    r.bytes.fill(0x11);
    chooseDecodeTone(r, 44);
    // The record keeps each code low byte first. The decode tone sits in bytes 7-8 and the encode
    // tone in 9-10, and the neighbouring bytes 6 and 11 keep their 0x11 fill.
    EXPECT_EQ(r[7], 0x85);
    EXPECT_EQ(r[8], 0x08);
    chooseEncodeTone(r, 156);
    EXPECT_EQ(r[9], 0x23);
    EXPECT_EQ(r[10], 0xA0);
    EXPECT_EQ(r[6], 0x11);
    EXPECT_EQ(r[11], 0x11);

    // Bytes 00 00 show as off; choosing off again stores FF FF.
    r[7] = r[8] = 0x00;
    // GetCtdcsSeq takes the high byte first, so the stored order is reversed here.
    chooseDecodeTone(r, GetCtdcsSeq(r[8], r[7]));
    EXPECT_EQ(r[7], 0xFF);
    EXPECT_EQ(r[8], 0xFF);

    // A decode list without a selection takes its first item; the encode list refuses.
    r[7] = r[8] = 0x12;
    // -1 is a list with no selection.
    chooseDecodeTone(r, -1);
    EXPECT_EQ(r.decodeCode(), 0xFFFF);
    EXPECT_THROW(chooseEncodeTone(r, -1), RtError);
    // The refused call left the encode bytes as index 156 set them above.
    EXPECT_EQ(r.encodeCode(), 0xA023);
}

}  // namespace
}  // namespace rq810

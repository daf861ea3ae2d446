/*
 * Checks the channel-name codec and the default labels. ChNameToIic keeps only characters found in
 * ValidCharTbl, upper-cases letters, keeps at most six and pads with NameUnused. IicToChName reads
 * the six bytes back and skips any code the table lacks, wherever it stands, so each case checks
 * both directions together.
 */
#include "channels/ch_name.h"

#include <gtest/gtest.h>

namespace rq810 {
namespace {

// Short alias for the padding byte, so each expected array shows its six slots.
constexpr uint8_t U = NameUnused;

struct NameCase {
    const char* text;
    ChNameBytes stored;
    const char* shown;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << "\"" << c.text << "\"";
}

class NameCodec : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameCodec, StoresAndShowsAsTheRadio) {
    const NameCase& c = GetParam();
    EXPECT_EQ(ChNameToIic(c.text), c.stored);
    EXPECT_EQ(IicToChName(c.stored), c.shown);
}

// 'a#b' loses '#' and is padded, so it shows as 'AB'. Both bytes of 'é' are outside the table, so
// 'é-x' keeps only '-X'. Text with no table character stores padding only and shows empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameCodec,
    ::testing::Values(NameCase{"abc123", {0x41, 0x42, 0x43, 0x31, 0x32, 0x33}, "ABC123"},
                      NameCase{"A B", {0x41, 0x20, 0x42, U, U, U}, "A B"},
                      NameCase{"a#b", {0x41, 0x42, U, U, U, U}, "AB"},
                      NameCase{"信道名", {U, U, U, U, U, U}, ""},
                      NameCase{"", {U, U, U, U, U, U}, ""},
                      NameCase{"ch-0/9", {0x43, 0x48, 0x2D, 0x30, 0x2F, 0x39}, "CH-0/9"},
                      NameCase{"é-x", {0x2D, 0x58, U, U, U, U}, "-X"},
                      // More than six usable characters: the first six are kept.
                      NameCase{"ABCDEFGH", {0x41, 0x42, 0x43, 0x44, 0x45, 0x46}, "ABCDEF"}));

TEST(NameCodec, SkipsCodesOutsideTheTableWhereverTheyStand) {
    EXPECT_EQ(IicToChName({0x41, U, 0x42, U, U, U}), "AB");
    EXPECT_EQ(IicToChName({0, 0, 0, 0, 0, 0}), "");
    // Only 0x43, 0x2F and 0x20 are table codes here, so the rest are dropped and the result keeps
    // its trailing space.
    EXPECT_EQ(IicToChName({0x61, 0x5B, 0x2E, 0x43, 0x2F, 0x20}), "C/ ");
}

TEST(NameCodec, TableHoldsTheThirtyNineCharactersInSearchOrder) {
    // Digits take indexes 0-9, letters 10-35, and '-', '/' and space 36-38. The loop then checks
    // that every code equals the character's own byte value.
    ASSERT_EQ(ValidCharTbl.size(), 39u);
    EXPECT_EQ(ValidCharTbl[0].character, '0');
    EXPECT_EQ(ValidCharTbl[10].character, 'A');
    EXPECT_EQ(ValidCharTbl[35].code, 0x5A);
    EXPECT_EQ(ValidCharTbl[36].code, 0x2D);
    EXPECT_EQ(ValidCharTbl[37].code, 0x2F);
    EXPECT_EQ(ValidCharTbl[38].code, 0x20);
    for (const ValidChar& v : ValidCharTbl) {
        EXPECT_EQ(v.code, static_cast<uint8_t>(v.character));
    }
}

TEST(NameCodec, DefaultNameOfAPosition) {
    // Positions below 100 get two digits. 103 becomes 'CH-U1', whose five table characters are
    // stored with one padding byte.
    EXPECT_EQ(defaultChName(7), "CH-07");
    EXPECT_EQ(defaultChName(42), "CH-42");
    EXPECT_EQ(defaultChName(103), "CH-U1");
    EXPECT_EQ(ChNameToIic(defaultChName(103)), (ChNameBytes{0x43, 0x48, 0x2D, 0x55, 0x31, U}));
}

}  // namespace
}  // namespace rq810

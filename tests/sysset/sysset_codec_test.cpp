/*
 * Checks the byte layout of the system-settings options in the image: OptSelToSave, or
 * OptSelSaveSol with 0, encodes OptSel into TempData, and SaveToOptSel, or OptSelSaveSol with 1,
 * decodes it back. A decoded byte outside its option's range takes the option's default, so
 * CodecBench sets every default to 100 + slot, which shows when the fallback was used. Scrambler
 * frequencies, VFO digits and colour levels follow rules of their own, and ModelRangeSol writes
 * the band's range.
 */
#include "sysset/sysset.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "workspace/workspace.h"

namespace rq810 {
namespace {

// A bench whose defaults are easy to tell from image bytes: OptDef(i) = 100 + i.
struct CodecBench : test::TestBench {
    CodecBench() {
        for (int i = 1; i <= OptSlotCount; ++i) {
            ws.sysset.OptDef[i] = static_cast<int16_t>(100 + i);
        }
    }
    SysSetState& s() { return ws.sysset; }
    MemoryImage& image() { return ws.TempData; }
};

// An option's slot, its byte's address and the highest value that byte may hold.
struct SlotByte {
    int slot;
    std::size_t address;
    int range;
};
void PrintTo(const SlotByte& c, std::ostream* os) {
    *os << "slot " << c.slot;
}

// Every option stored as one byte.
const SlotByte OneByteSlots[] = {
    {1, 7379, 2},   {2, 7376, 5},   {3, 7368, 3},   {4, 7371, 2},   {6, 7385, 1},  {7, 7382, 1},
    {8, 7380, 1},   {15, 7402, 2},  {16, 7403, 7},  {17, 7404, 7},  {18, 7405, 7}, {39, 7407, 2},
    {40, 7398, 17}, {41, 7399, 17}, {42, 7400, 17}, {43, 7401, 17}, {44, 7409, 7}, {59, 7408, 1},
    {62, 7200, 1},  {63, 7397, 1},  {64, 7390, 1},  {65, 7378, 1},  {66, 7377, 1}, {67, 7367, 8},
    {68, 7370, 1},  {69, 7373, 1},  {72, 7406, 3},
};

class OneByteOption : public ::testing::TestWithParam<SlotByte> {};

TEST_P(OneByteOption, EncodesToItsByteAndChecksItsRangeOnDecode) {
    const SlotByte c = GetParam();
    CodecBench b;
    b.s().OptSel = builtInOptDefaults();
    b.s().OptSel[c.slot] = static_cast<int16_t>(c.range);
    // Encoding the highest value writes it unchanged.
    OptSelSaveSol(b.ws.sysset, b.ws.TempData, b.ws.log, 0);
    EXPECT_EQ(b.image().at(c.address), c.range);

    b.image().set(c.address, static_cast<uint8_t>(c.range));
    // Decoding that byte keeps it.
    OptSelSaveSol(b.ws.sysset, b.ws.TempData, b.ws.log, 1);
    EXPECT_EQ(b.s().OptSel[c.slot], c.range);

    // One past the highest is out of range and decodes to the default, 100 + slot, without a
    // notice.
    b.image().set(c.address, static_cast<uint8_t>(c.range + 1));
    OptSelSaveSol(b.ws.sysset, b.ws.TempData, b.ws.log, 1);
    EXPECT_EQ(b.s().OptSel[c.slot], 100 + c.slot);
    EXPECT_TRUE(b.ws.log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, OneByteOption, ::testing::ValuesIn(OneByteSlots));

// Slot 1 has range 0 to 2: byte 3 gives OptDef[1], here 1, and byte 2 is kept.
TEST(SysSetCodec, TotByteThreeTakesTheDefaultAndTwoIsKept) {
    CodecBench b;
    b.s().OptDef[1] = 1;
    b.image().set(7379, 3);
    SaveToOptSel(b.ws.sysset, b.ws.TempData, b.ws.log);
    EXPECT_EQ(b.s().OptSel[1], 1);
    b.image().set(7379, 2);
    SaveToOptSel(b.ws.sysset, b.ws.TempData, b.ws.log);
    EXPECT_EQ(b.s().OptSel[1], 2);
}

// A scrambler slot's two image bytes and the value decoding must give.
struct ScramblerCase {
    int slot;
    uint8_t high;
    uint8_t low;
    int expected;
};
void PrintTo(const ScramblerCase& c, std::ostream* os) {
    *os << "slot " << c.slot << " " << std::hex << int(c.high) << " " << int(c.low);
}

class ScramblerDecode : public ::testing::TestWithParam<ScramblerCase> {};

TEST_P(ScramblerDecode, OutsideTheRangeTakesTheDefaultOfItsPosition) {
    const ScramblerCase c = GetParam();
    CodecBench b;
    // Slots from 45 on take two bytes apiece from 7234, high byte first: slot 46's pair is at
    // 7236.
    const std::size_t pair = 7234 + 2 * static_cast<std::size_t>(c.slot - 45);
    b.image().set(pair, c.high);
    b.image().set(pair + 1, c.low);
    SaveToOptSel(b.ws.sysset, b.ws.TempData, b.ws.log);
    EXPECT_EQ(b.s().OptSel[c.slot], c.expected);
}

// 0x0A8C = 2700 and 0x0ED8 = 3800 are kept, while 2699 and 3801 fall outside; the fallback is
// fixed per position (45 gives 3000, 46 gives 3100, 50 gives 3450, 51 gives 3300), not OptDef's
// 100 + slot.
INSTANTIATE_TEST_SUITE_P(
    Table, ScramblerDecode,
    ::testing::Values(ScramblerCase{45, 0x0A, 0x8C, 2700}, ScramblerCase{45, 0x0A, 0x8B, 3000},
                      ScramblerCase{46, 0x0E, 0xD8, 3800}, ScramblerCase{46, 0x0E, 0xD9, 3100},
                      ScramblerCase{50, 0xFF, 0xFF, 3450}, ScramblerCase{51, 0x0C, 0xE4, 3300},
                      ScramblerCase{51, 0x00, 0x00, 3300}));

TEST(SysSetCodec, ScramblerFrequenciesAreStoredHighByteFirst) {
    CodecBench b;
    b.s().OptSel = builtInOptDefaults();
    // 3450 = 0x0D7A lands at slot 50's pair, 7234 + 2 × 5 = 7244; 2710 = 0x0A96 lands at 7234.
    b.s().OptSel[50] = 3450;
    b.s().OptSel[45] = 2710;
    OptSelToSave(b.ws.sysset, b.ws.TempData, b.ws.log);
    EXPECT_EQ(b.image().at(7244), 0x0D);
    EXPECT_EQ(b.image().at(7245), 0x7A);
    EXPECT_EQ(b.image().at(7234), 0x0A);
    EXPECT_EQ(b.image().at(7235), 0x96);
}

TEST(SysSetCodec, VfoRangeIsFourAsciiDigitsAndItsLeadingByteIsIgnored) {
    CodecBench b;
    b.s().OptSel = builtInOptDefaults();
    // Slots 70 and 71 are written from 7184 as four ASCII digits each: 134 as "0134" and 479 as
    // "0479".
    b.s().OptSel[70] = 134;
    b.s().OptSel[71] = 479;
    OptSelToSave(b.ws.sysset, b.ws.TempData, b.ws.log);
    std::array<uint8_t, 8> digits{};
    b.image().copyOut(7184, digits);
    EXPECT_EQ(digits, (std::array<uint8_t, 8>{0x30, 0x31, 0x33, 0x34, 0x30, 0x34, 0x37, 0x39}));

    // Bad bytes in each group's first digit change nothing on decode, so only the last three
    // digits are read.
    b.image().set(7184, 0x39);
    b.image().set(7188, 0xFF);
    b.s().OptSel[70] = 0;
    b.s().OptSel[71] = 0;
    SaveToOptSel(b.ws.sysset, b.ws.TempData, b.ws.log);
    EXPECT_EQ(b.s().OptSel[70], 134);
    EXPECT_EQ(b.s().OptSel[71], 479);
}

TEST(SysSetCodec, ColourLevelsAreTakenUncheckedAndEncodedAsTheyAre) {
    CodecBench b;
    for (int i = 0; i < 16; ++i) {
        // The 16 colour levels, slots 20 to 35 at 7264 to 7279, decode with no range check.
        b.image().set(7264 + i, static_cast<uint8_t>(240 + i));
    }
    SaveToOptSel(b.ws.sysset, b.ws.TempData, b.ws.log);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(b.s().OptSel[20 + i], 240 + i) << "slot " << 20 + i;
    }
    b.s().OptSel[20] = 150;
    b.image().fill(7264, 16, 0);
    OptSelToSave(b.ws.sysset, b.ws.TempData, b.ws.log);
    // 150 is encoded as it is, and slot 35 keeps the 255 decoded above.
    EXPECT_EQ(b.image().at(7264), 150);
    EXPECT_EQ(b.image().at(7279), 255);
}

TEST(SysSetCodec, MarkerIsWrittenOnEveryEncoding) {
    CodecBench b;
    b.s().OptSel = builtInOptDefaults();
    // The marker bytes at 7232 and 7233 become 0x5A, 0xA5 whatever they held.
    b.image().set(7232, 0x00);
    b.image().set(7233, 0x12);
    OptSelToSave(b.ws.sysset, b.ws.TempData, b.ws.log);
    EXPECT_EQ(b.image().at(7232), 0x5A);
    EXPECT_EQ(b.image().at(7233), 0xA5);
}

TEST(SysSetCodec, EncodingLeavesTheBytesItDoesNotOwn) {
    CodecBench b;
    // Filling 0x1C00 to 0x1CFF with 0x77 makes any byte the encoder writes show; the listed
    // addresses must keep it.
    b.image().fill(0x1C00, 0x100, 0x77);
    b.s().OptSel = builtInOptDefaults();
    OptSelToSave(b.ws.sysset, b.ws.TempData, b.ws.log);
    for (std::size_t a :
         {0x1C18, 0x1C1D, 0x1C24, 0x1C30, 0x1C58, 0x1C76, 0x1CAC, 0x1CDB, 0x1CDF, 0x1CF2, 0x1CF3}) {
        EXPECT_EQ(b.image().at(a), 0x77) << std::hex << a;
    }
}

TEST(SysSetCodec, DecodingKeepsSlotSixtyAndTheSlotsNotStored) {
    CodecBench b;
    for (int i = 1; i <= OptSlotCount; ++i) {
        // Each slot gets -i, which no decoded byte gives, so a slot still holding it was left
        // alone.
        b.s().OptSel[i] = static_cast<int16_t>(-i);
    }
    SaveToOptSel(b.ws.sysset, b.ws.TempData, b.ws.log);
    for (int i : {5, 9, 10, 11, 12, 13, 14, 19, 36, 37, 38, 52, 53, 54, 55, 56, 57, 58, 60, 61}) {
        EXPECT_EQ(b.s().OptSel[i], -i) << "slot " << i;
    }
    // Slot 1 has a byte, so decoding does change it.
    EXPECT_NE(b.s().OptSel[1], -1);
}

TEST(SysSetCodec, OtherDirectionsDoNothing) {
    CodecBench b;
    b.s().OptSel = builtInOptDefaults();
    const MemoryImage before = b.image();
    const OptSlots slots = b.s().OptSel;
    // Only directions 0 and 1 act; 2 and -1 change neither image nor slots.
    OptSelSaveSol(b.ws.sysset, b.ws.TempData, b.ws.log, 2);
    OptSelSaveSol(b.ws.sysset, b.ws.TempData, b.ws.log, -1);
    EXPECT_EQ(b.image(), before);
    EXPECT_EQ(b.s().OptSel, slots);
}

TEST(SysSetCodec, ASlotBeyondAByteStopsTheEncodingWithItsLabel) {
    CodecBench b;
    b.s().OptSel = builtInOptDefaults();
    // 300 cannot fit slot 44's byte, so encoding stops there with error number 6.
    b.s().OptSel[44] = 300;
    b.s().OptSel[1] = 2;
    OptSelToSave(b.ws.sysset, b.ws.TempData, b.ws.log);
    EXPECT_EQ(b.image().at(7379), 2);     // written before the failing slot
    // The marker keeps the fresh image's 0xFF because the stop comes before it is written.
    EXPECT_EQ(b.image().at(7232), 0xFF);  // the marker comes after it
    const auto lines = test::noticeBodies(b.ws.log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("modSysSet->OptSelToSave     出错号:  6"), std::string::npos);
}

TEST(SysSetCodec, ModelRangeSetsBandByteVfoSlotsAndDigits) {
    struct Case {
        int band;
        uint8_t bandByte;
        int low;
        int high;
        const char* digits;
    };
    // Each band index gives the band byte at 0x1F05, the VFO range slots and their digits at
    // 0x1C10; index 7 gets what index 2 gets.
    for (const Case c :
         {Case{0, 0x5A, 134, 175, "01340175"}, Case{1, 0x79, 340, 399, "03400399"},
          Case{2, 0xA5, 400, 479, "04000479"}, Case{7, 0xA5, 400, 479, "04000479"}}) {
        CodecBench b;
        b.ws.BandIndex = c.band;
        ModelRangeSol(b.ws.sysset, b.ws.TempData, b.ws.BandIndex, b.ws.log);
        EXPECT_EQ(b.image().at(0x1F05), c.bandByte);
        EXPECT_EQ(b.s().OptSel[70], c.low);
        EXPECT_EQ(b.s().OptSel[71], c.high);
        std::string digits(8, '\0');
        for (std::size_t i = 0; i < 8; ++i) {
            digits[i] = static_cast<char>(b.image().at(0x1C10 + i));
        }
        EXPECT_EQ(digits, c.digits);
    }
}

TEST(SysSetCodec, DisplayRulesShowDefaultsWithoutTouchingSlots) {
    OptSlots slots{};
    slots[20] = 150;
    slots[21] = 99;
    slots[45] = 2699;
    slots[46] = 2700;
    slots[51] = 3801;
    // shownColourLevel counts from slot 20: 150 shows as 0, while 99 shows as it is.
    EXPECT_EQ(shownColourLevel(slots, 0), 0);
    EXPECT_EQ(shownColourLevel(slots, 1), 99);
    // shownScrFre counts from slot 45: 2699 lies below the range and shows slot 45's 3000, 2700 is
    // shown, and 3801 at slot 51 shows 3300.
    EXPECT_EQ(shownScrFre(slots, 0), 3000);
    EXPECT_EQ(shownScrFre(slots, 1), 2700);
    EXPECT_EQ(shownScrFre(slots, 6), 3300);
    // The display rules only compute what is shown; the slot keeps its 150.
    EXPECT_EQ(slots[20], 150);
}

}  // namespace
}  // namespace rq810

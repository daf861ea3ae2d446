/*
 * Tests the frequency panel's path into a channel record. rxEntryText, txEntryText and
 * offsetEntryText check a box's text against the band limits when focus leaves it. ChMemShowToPara
 * then rounds each frequency down to its step and writes its digits, one per nibble, into the
 * record. chooseFreMode switches between simplex, shift and split, and either clears the transmit
 * bytes or seeds them. readFreRange reads the band and range limits from a memory image. Records
 * start erased to 0xFF, so every byte the code under test leaves alone still reads FF.
 */
#include "channels/frequency.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/errors.h"
#include "channels/band_table.h"
#include "image/memory_image.h"
#include "text/soft_face.h"

namespace rq810 {
namespace {

// The band must be one the table holds, because the pointer findBand returns is dereferenced
// directly.
FreLimits bandLimits(int band) {
    const BandInfo* b = findBand(band);
    return {b->rxFreMin, b->rxFreMax, band};
}

// An all-FF record makes every byte the encoder writes stand out.
ChRecord erased() {
    ChRecord r;
    r.bytes.fill(0xFF);
    return r;
}

std::vector<uint8_t> bytesOf(const ChRecord& r, std::size_t first, std::size_t count) {
    return {r.bytes.begin() + static_cast<std::ptrdiff_t>(first),
            r.bytes.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

// A receive entry as the panel handles it: the box is checked when focus leaves it, then the
// frequency group is encoded.
struct RxCase {
    // checked is the text after the focus-leave check; stored is the text after the store has
    // rounded it down to the step.
    int band;
    const char* entry;
    int step;
    const char* checked;
    const char* stored;
    std::vector<uint8_t> bytes;  // bytes 0-4
};

void PrintTo(const RxCase& c, std::ostream* os) {
    *os << "band " << c.band << " \"" << c.entry << "\" step " << c.step;
}

class RxEntry : public ::testing::TestWithParam<RxCase> {};

TEST_P(RxEntry, IsCheckedRoundedDownAndStored) {
    const RxCase& c = GetParam();
    const FreLimits limits = bandLimits(c.band);
    FrePanel panel;
    panel.rxText = rxEntryText(c.entry, limits);
    EXPECT_EQ(panel.rxText, c.checked);
    panel.rxStep = c.step;
    // A valid offset keeps the offset group from affecting the receive result.
    panel.offsetText = "0.60000";
    ChRecord r = erased();
    ChMemShowToPara(r, panel, limits);
    EXPECT_EQ(panel.rxText, c.stored);
    EXPECT_EQ(bytesOf(r, 0, 5), c.bytes);
    EXPECT_EQ(r[5], 0xFF);  // steps and shift are not the encoder's
}

// For band 0, text that is out of range, negative or overflows is checked to the upper limit
// 175.99999, while empty or unreadable text is checked to the lower limit 134.00000. The store
// then rounds down. For example, 145.1234 at step 3 (12.5 kHz) is 11609.87 steps, so it stores
// 11609 × 12.5 kHz = 145.11250. Bytes 0-3 hold the eight digits of the 10 Hz count.
INSTANTIATE_TEST_SUITE_P(
    Cases, RxEntry,
    ::testing::Values(
        RxCase{0, "145.125", 3, "145.12500", "145.12500", {0x01, 0x45, 0x12, 0x50, 0x00}},
        RxCase{0, "145.1234", 3, "145.12340", "145.11250", {0x01, 0x45, 0x11, 0x25, 0x00}},
        RxCase{0, "100", 0, "175.99999", "175.99500", {0x01, 0x75, 0x99, 0x50, 0x00}},
        RxCase{0, "200", 0, "175.99999", "175.99500", {0x01, 0x75, 0x99, 0x50, 0x00}},
        RxCase{0, "9999999999", 0, "175.99999", "175.99500", {0x01, 0x75, 0x99, 0x50, 0x00}},
        RxCase{0, "-145", 0, "175.99999", "175.99500", {0x01, 0x75, 0x99, 0x50, 0x00}},
        RxCase{0, "", 0, "134.00000", "134.00000", {0x01, 0x34, 0x00, 0x00, 0x00}},
        RxCase{0, "abc", 0, "134.00000", "134.00000", {0x01, 0x34, 0x00, 0x00, 0x00}},
        RxCase{0, "1e999", 0, "175.99999", "175.99500", {0x01, 0x75, 0x99, 0x50, 0x00}},
        RxCase{0, "146.52", 6, "146.52000", "146.50000", {0x01, 0x46, 0x50, 0x00, 0x00}},
        RxCase{0, "146.5262", 1, "146.52620", "146.52500", {0x01, 0x46, 0x52, 0x50, 0x00}},
        RxCase{1, "370", 9, "370.00000", "370.00000", {0x03, 0x70, 0x00, 0x00, 0x00}},
        RxCase{2, "439.9875", 3, "439.98750", "439.98750", {0x04, 0x39, 0x98, 0x75, 0x00}},
        RxCase{2, "439.98751", 3, "439.98751", "439.98750", {0x04, 0x39, 0x98, 0x75, 0x00}}));

// Unlike the receive box, the transmit box turns empty, unreadable or below-limit text into the
// upper limit.
TEST(TxEntry, EmptyBoxTakesTheUpperLimitAndSplitStoresTheTransmitBytes) {
    const FreLimits limits = bandLimits(0);
    EXPECT_EQ(txEntryText("", limits), "175.99999");
    EXPECT_EQ(txEntryText("x", limits), "175.99999");
    EXPECT_EQ(txEntryText("133.99999", limits), "175.99999");
    EXPECT_EQ(txEntryText("134", limits), "134.00000");

    struct Case {
        const char* entry;
        int step;
        const char* stored;
        std::vector<uint8_t> bytes;  // bytes 16-21
    };
    // The encoder writes only the nibbles between the first and the last of each group, so the
    // outer nibbles keep the erased F. 175.99500 therefore shows as F0 17 59 95 00 0F.
    for (const Case& c : {Case{"", 0, "175.99500", {0xF0, 0x17, 0x59, 0x95, 0x00, 0x0F}},
                          Case{"145.125", 3, "145.12500", {0xF0, 0x14, 0x51, 0x25, 0x00, 0x0F}}}) {
        // Fields in order are receive text, receive step, split, transmit text, transmit step and
        // offset. With split on, the out-of-range offset is neither checked nor stored.
        FrePanel panel{"145.00000", 0, true, txEntryText(c.entry, limits), c.step, "9.99999"};
        ChRecord r = erased();
        ChMemShowToPara(r, panel, limits);
        EXPECT_EQ(panel.txText, c.stored) << c.entry;
        EXPECT_EQ(bytesOf(r, 16, 6), c.bytes) << c.entry;
        EXPECT_EQ(bytesOf(r, 11, 5), std::vector<uint8_t>(5, 0xFF)) << "offset left alone";
        EXPECT_EQ(panel.offsetText, "9.99999");
    }
}

struct OffsetCase {
    int band;
    const char* entry;
    const char* checked;
    const char* stored;
    std::vector<uint8_t> bytes;  // bytes 11-15
};

void PrintTo(const OffsetCase& c, std::ostream* os) {
    *os << "band " << c.band << " \"" << c.entry << "\"";
}

class OffsetEntry : public ::testing::TestWithParam<OffsetCase> {};

// The box check only fills empty or unreadable text with the band's default: 0.6 for band 0, 5 for
// bands 1 and 2. The store rounds an offset below 70 down to a multiple of 0.05, so 69.99 stores
// 69.95000 and 0.07 stores 0.05000. An offset of 70 or more, such as 70 or 100.5, stores the band
// default instead.
TEST_P(OffsetEntry, IsLimitedToMultiplesOfFiftyKilohertzBelowSeventy) {
    const OffsetCase& c = GetParam();
    const FreLimits limits = bandLimits(c.band);
    // With split off and no transmit text, only the offset group is written.
    FrePanel panel{"145.00000", 0, false, "", 0, offsetEntryText(c.entry, c.band)};
    EXPECT_EQ(panel.offsetText, c.checked);
    ChRecord r = erased();
    ChMemShowToPara(r, panel, limits);
    EXPECT_EQ(panel.offsetText, c.stored);
    EXPECT_EQ(bytesOf(r, 11, 5), c.bytes);
    EXPECT_EQ(bytesOf(r, 16, 6), std::vector<uint8_t>(6, 0xFF)) << "transmit left alone";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OffsetEntry,
    ::testing::Values(
        OffsetCase{0, "70", "70.00000", "0.60000", {0xF0, 0x06, 0x00, 0x00, 0x0F}},
        OffsetCase{0, "69.99", "69.99000", "69.95000", {0xF6, 0x99, 0x50, 0x00, 0x0F}},
        OffsetCase{0, "0.05", "0.05000", "0.05000", {0xF0, 0x00, 0x50, 0x00, 0x0F}},
        OffsetCase{0, "0.6", "0.60000", "0.60000", {0xF0, 0x06, 0x00, 0x00, 0x0F}},
        OffsetCase{0, "0.07", "0.07000", "0.05000", {0xF0, 0x00, 0x50, 0x00, 0x0F}},
        OffsetCase{0, "", "0.60000", "0.60000", {0xF0, 0x06, 0x00, 0x00, 0x0F}},
        OffsetCase{0, "abc", "0.60000", "0.60000", {0xF0, 0x06, 0x00, 0x00, 0x0F}},
        OffsetCase{1, "", "5.00000", "5.00000", {0xF0, 0x50, 0x00, 0x00, 0x0F}},
        OffsetCase{2, "", "5.00000", "5.00000", {0xF0, 0x50, 0x00, 0x00, 0x0F}},
        OffsetCase{2, "100.5", "100.50000", "5.00000", {0xF0, 0x50, 0x00, 0x00, 0x0F}}));

// A receive step with no selection throws before any byte is written. A transmit step with no
// selection throws only after the receive group is stored, because receive is encoded first.
TEST(Encoder, AStepListWithoutSelectionStopsWhereItIsRead) {
    const FreLimits limits = bandLimits(0);
    ChRecord r = erased();
    FrePanel panel{"145.12500", NoSelection, false, "", 0, "0.60000"};
    EXPECT_THROW(ChMemShowToPara(r, panel, limits), RtError);
    EXPECT_EQ(r, erased());

    panel = FrePanel{"145.12500", 3, true, "146.00000", NoSelection, ""};
    EXPECT_THROW(ChMemShowToPara(r, panel, limits), RtError);
    EXPECT_EQ(bytesOf(r, 0, 5), (std::vector<uint8_t>{0x01, 0x45, 0x12, 0x50, 0x00}));
    EXPECT_EQ(bytesOf(r, 16, 6), std::vector<uint8_t>(6, 0xFF));
}

// Only eight digits are read, so 1000.00000 becomes 100.00000 and is kept even though band 1
// starts at 340. 099.99999, by contrast, falls to the lower limit.
TEST(Encoder, AnUncheckedTextOutsideTheStorableRangeTakesTheLowerLimit) {
    const FreLimits limits = bandLimits(1);
    ChRecord r = erased();
    FrePanel panel{"1000.00000", 0, false, "", 0, "5.00000"};  // reads as 100.0000 MHz
    ChMemShowToPara(r, panel, limits);
    EXPECT_EQ(panel.rxText, "100.00000");
    panel.rxText = "099.99999";
    ChMemShowToPara(r, panel, limits);
    EXPECT_EQ(panel.rxText, "340.00000");
}

// A step chosen in a list reaches the frequency only at the next store; that store reports every
// frequency it moved, with the step that moved it.
TEST(Encoder, AStepChangedEarlierMovesTheFrequencyAtTheNextStoreAndSaysSo) {
    const FreLimits limits = bandLimits(0);
    ChRecord r = erased();
    FrePanel panel{"146.52000", 0, false, "", 0, "0.60000"};
    FreStepMoves moves = ChMemShowToPara(r, panel, limits);
    EXPECT_FALSE(moves.rx);
    EXPECT_FALSE(moves.tx);

    // chooseRxStep writes only the step; the frequency bytes are untouched until the next store.
    chooseRxStep(r, 3);  // 12.5 kHz: the box still reads 146.52000
    panel.rxStep = 3;
    moves = ChMemShowToPara(r, panel, limits);
    // FreStepMove holds from, to and step index in 10 Hz units: at 12.5 kHz, 14652000 rounds down
    // to 14651250.
    EXPECT_EQ(moves.rx, (FreStepMove{14652000, 14651250, 3}));
    EXPECT_FALSE(moves.tx);
    EXPECT_EQ(panel.rxText, "146.51250");
    EXPECT_EQ(r.rxFrequency(), 14651250u);

    // Split: each frequency answers to its own step list.
    panel = FrePanel{"146.51250", 3, true, "146.52000", 6, ""};
    moves = ChMemShowToPara(r, panel, limits);
    EXPECT_FALSE(moves.rx);
    // Step 6 is 25 kHz, so 146.52 rounds down to 146.50.
    EXPECT_EQ(moves.tx, (FreStepMove{14652000, 14650000, 6}));
    EXPECT_EQ(r.txFrequency(), 14650000u);

    SoftFaceCatalogue texts;
    // The same move is phrased by whichever catalogue LoadSoftFaceText loaded for the language
    // code.
    for (auto [language, notice] :
         {std::pair{lang::English, "146.52000 stored as 146.50000 (25 kHz step)"},
          std::pair{lang::SimplifiedChinese, "146.52000 已存为 146.50000（步进 25 kHz）"}}) {
        int code = language;
        LoadSoftFaceText(texts, code);
        EXPECT_EQ(stepMoveNotice(texts, *moves.tx), notice);
    }
}

TEST(TextHelpers, SeparateFreCharAndPatterns) {
    // 'A' gives 10; the point, other letters and missing places give 0.
    EXPECT_EQ(SeparateFreChar("14512500"), (std::array<int, 8>{1, 4, 5, 1, 2, 5, 0, 0}));
    EXPECT_EQ(SeparateFreChar("1A.z"), (std::array<int, 8>{1, 10, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(formatFre(13400000), "134.00000");
    // formatFre pads to three integer digits, even for zero.
    EXPECT_EQ(formatFre(0), "000.00000");
    // Band edges read as the band list writes them, whatever the limit's last digits.
    for (const BandInfo& band : Bands) {
        EXPECT_EQ(formatBandEdge(band.rxFreMin) + " - " + formatBandEdge(band.rxFreMax) + "MHz",
                  band.listText);
    }
    EXPECT_EQ(formatOffset(6995000), "69.95000");
}

// A split record: receive 145.12500 in bytes 0-4; byte 5 with the receive step in its high nibble
// and the shift in its low nibble; a 0.6 offset in bytes 11-15; transmit 146.00000 in bytes 16-21,
// with transmit step 3 in the low nibble of byte 21.
ChRecord splitRecord() {
    ChRecord r;
    r.bytes = {0x01, 0x45, 0x12, 0x50, 0x00, 0x32, 0x10, 0xFF, 0xFF, 0xFF, 0xFF,
               0x00, 0x06, 0x00, 0x00, 0x00, 0x10, 0x14, 0x60, 0x00, 0x00, 0x03,
               0x40, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    return r;
}

TEST(FreMode, OffsetModesClearTheTransmitBytes) {
    for (const auto& [mode, shiftNibble] :
         {std::pair{fremode::Simplex, 0}, {fremode::PlusShift, 1}, {fremode::MinusShift, 2}}) {
        ChRecord r = splitRecord();
        const FrePanel panel{"145.12500", 3, true, "146.00000", 3, "0.60000"};
        const FreModeShown shown = chooseFreMode(r, mode, panel);
        EXPECT_FALSE(shown.txControls);
        // The low nibble of byte 5 becomes 0, 1 or 2 for simplex, plus or minus, while the receive
        // step 3 is kept.
        EXPECT_EQ(r[5], 0x30 | shiftNibble);
        // The transmit digits and step are cleared to zero, but byte 16 keeps its high nibble 1.
        EXPECT_EQ(bytesOf(r, 16, 6), (std::vector<uint8_t>{0x10, 0, 0, 0, 0, 0}));
        EXPECT_EQ(bytesOf(r, 11, 5), bytesOf(splitRecord(), 11, 5)) << "no offset written";
    }
}

// With an empty transmit box and no transmit step, split takes both from the record's bytes. Only
// the shift nibble changes.
TEST(FreMode, SplitKeepsAUsableTransmitFrequency) {
    ChRecord r = splitRecord();
    const FrePanel panel{"145.12500", 3, false, "", NoSelection, "0.60000"};
    const FreModeShown shown = chooseFreMode(r, fremode::Split, panel);
    EXPECT_TRUE(shown.txControls);
    EXPECT_EQ(shown.txText, "146.00000");
    EXPECT_EQ(shown.txStep, 3);
    ChRecord expected = splitRecord();
    expected[5] = 0x30;
    EXPECT_EQ(r, expected);
}

TEST(FreMode, SplitSeedsTheTransmitFrequencyFromTheReceiveFrequency) {
    // With the transmit digits all 00, all 51 or all FF, and F and C in the outer nibbles, each
    // case counts as having no usable transmit frequency.
    for (uint8_t tx : {uint8_t{0x00}, uint8_t{0x51}, uint8_t{0xFF}}) {
        ChRecord r = splitRecord();
        r[16] = 0x1F;
        for (std::size_t i = 17; i <= 20; ++i) {
            r[i] = tx;
        }
        r[21] = 0xFC;
        const FrePanel panel{"145.12500", 3, false, "", NoSelection, "0.60000"};
        const FreModeShown shown = chooseFreMode(r, fremode::Split, panel);
        EXPECT_EQ(shown.txText, "145.12500");
        EXPECT_EQ(shown.txStep, 3);
        // The digits and step are copied from the receive side. Byte 16's high nibble 1 is kept,
        // and 0xFC in byte 21 becomes 0x03.
        EXPECT_EQ(bytesOf(r, 16, 6), (std::vector<uint8_t>{0x10, 0x14, 0x51, 0x25, 0x00, 0x03}));
        EXPECT_EQ(r.txFrequency(), r.rxFrequency());
    }
}

TEST(FreMode, AStoredStepOutsideTheListFollowsTheReceiveStep) {
    ChRecord r = splitRecord();
    // Step C is past the list, so the transmit step follows the panel's receive step.
    r[21] = 0x0C;
    const FrePanel panel{"145.12500", 5, false, "", NoSelection, ""};
    EXPECT_EQ(chooseFreMode(r, fremode::Split, panel).txStep, 5);
    // 4 is not a mode, so chooseFreMode throws.
    EXPECT_THROW(chooseFreMode(r, 4, panel), RtError);
}

TEST(Steps, OnlyListIndexesAreStored) {
    ChRecord r = splitRecord();
    chooseRxStep(r, 7);
    chooseTxStep(r, 9);
    // Step 7 goes into byte 5's high nibble next to shift 2; step 9 fills byte 21.
    EXPECT_EQ(r[5], 0x72);
    EXPECT_EQ(r[21], 0x09);
    // No selection and 10, which is past the list, are both ignored.
    chooseRxStep(r, NoSelection);
    chooseTxStep(r, 10);
    EXPECT_EQ(r[5], 0x72);
    EXPECT_EQ(r[21], 0x09);
}

// The range bytes of an image: band byte, range marker and words, VFO range digits.
struct RangeCase {
    const char* name;
    uint8_t marker;
    bool ranged;
    const char* vfoText;  // eight characters at 0x1C10, or nullptr for erased bytes
    std::optional<int> band;
    std::optional<RangeTexts> texts;
    std::optional<VfoRange> vfo;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class FreRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(FreRange, FollowsTheImageThenTheBandByte) {
    const RangeCase& c = GetParam();
    MemoryImage image;
    image.set(addr::BandMarker, c.marker);
    if (c.ranged) {
        image.set(addr::RangeMarker, RangeMarkerValue);
        // The range words replace the band's edges as range texts.
        image.setWord(addr::RangeLowWord, 350);
        image.setWord(addr::RangeHighWord, 390);
    }
    for (std::size_t i = 0; c.vfoText && i < 8; ++i) {
        image.set(addr::VfoRangeText + i, static_cast<uint8_t>(c.vfoText[i]));
    }
    const FreRangeFound found = readFreRange(image);
    EXPECT_EQ(found.band, c.band);
    EXPECT_EQ(found.rangeTexts, c.texts);
    EXPECT_EQ(found.vfoRange, c.vfo);
}

// In these cases, a band 0 marker gives band 0, 0x79 gives band 1 and 0xA5 gives band 2. A VFO
// text whose high end is below its low end, or whose low end is 100 in band 2, falls back to the
// band edges, while equal ends are kept. With an unknown marker the band stays empty, yet the
// range words and VFO digits still come through.
INSTANTIATE_TEST_SUITE_P(Cases, FreRange,
                         ::testing::Values(RangeCase{"band1", 0x79, false, nullptr, 1,
                                                     RangeTexts{"340", "399"}, VfoRange{340, 399}},
                                           RangeCase{"band1Ranged", 0x79, true, "03450380", 1,
                                                     RangeTexts{"350", "390"}, VfoRange{345, 380}},
                                           RangeCase{"highBelowLow", 0x5A, false, "01340120", 0,
                                                     RangeTexts{"134", "175"}, VfoRange{134, 175}},
                                           RangeCase{"equalEnds", 0xA5, false, "04400440", 2,
                                                     RangeTexts{"400", "479"}, VfoRange{440, 440}},
                                           RangeCase{"lowAtHundred", 0xA5, false, "01000479", 2,
                                                     RangeTexts{"400", "479"}, VfoRange{400, 479}},
                                           RangeCase{"unknownMarker", 0x12, false, nullptr,
                                                     std::nullopt, std::nullopt, std::nullopt},
                                           RangeCase{"unknownMarkerRanged", 0xFF, true, "01500170",
                                                     std::nullopt, RangeTexts{"350", "390"},
                                                     VfoRange{150, 170}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rq810

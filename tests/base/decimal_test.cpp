#include "base/decimal.h"

#include <gtest/gtest.h>

#include "channels/band_table.h"
#include "channels/frequency.h"
#include "signalling/twotone_rules.h"

namespace rq810 {
namespace {

TEST(ScaledDecimal, ShiftsTheDigitsThenRoundsHalvesToEven) {
    const struct {
        const char* text;
        int places;
        std::optional<int64_t> scaled;
    } cases[] = {
        // Exact halves: to the even neighbour.
        {"145.024995", 5, 14502500},
        {"145.024985", 5, 14502498},
        {"0.5", 0, 0},
        {"1.5", 0, 2},
        {"2.5", 0, 2},
        {"-2.5", 0, -2},
        {"-3.5", 0, -4},
        // Near halves: a digit beyond the half decides.
        {"145.0249950000001", 5, 14502500},
        {"145.0249849999999", 5, 14502498},
        {"145.02498500000001", 5, 14502499},
        {"2.4999999999999999", 0, 2},
        {"2.5000000000000001", 0, 3},
        // Binary doubles get these wrong: 1.005 × 100 is 100.49999999999999.
        {"1.005", 2, 100},
        {"1.015", 2, 102},
        {"1234.45", 1, 12344},
        {"1234.55", 1, 12346},
        // Forms of the same number.
        {"+145.125", 5, 14512500},
        {" 145.125 ", 5, 14512500},
        {"1.45125e2", 5, 14512500},
        {"14512500E-5", 5, 14512500},
        {".5", 1, 5},
        {"5.", 1, 50},
        {"000145.1250000", 5, 14512500},
        {"0", 5, 0},
        {"-0.000004", 5, 0},
        {"0.000005", 5, 0},
        {"0.0000051", 5, 1},
        {"1e-99999999999", 5, 0},
        // Beyond the result's reach, and no number at all.
        {"999999999999999.99", 3, 999999999999999990},
        {"1e13", 5, std::nullopt},
        {"1e99999999999", 0, std::nullopt},
        {"", 5, std::nullopt},
        {"abc", 5, std::nullopt},
        {"1.2.3", 5, std::nullopt},
        {"145,125", 5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(scaledDecimal(c.text, c.places), c.scaled);
    }
}

// Every typed decimal that becomes a stored number goes through the exact scaling.
TEST(ScaledDecimal, FrequenciesOffsetsAndTonesAreScaledExactly) {
    const BandInfo* b = findBand(0);
    const FreLimits band0{b->rxFreMin, b->rxFreMax, 0};
    EXPECT_EQ(rxEntryText("145.024995", band0), "145.02500");
    EXPECT_EQ(rxEntryText("145.024985", band0), "145.02498");
    EXPECT_EQ(rxEntryText("145.0249849", band0), "145.02498");
    EXPECT_EQ(txEntryText("145.024995", band0), "145.02500");
    // The upper limit itself stays in the band, half a unit above it does not.
    EXPECT_EQ(rxEntryText("175.999994999", band0), "175.99999");
    EXPECT_EQ(rxEntryText("133.999995", band0), "134.00000");
    EXPECT_EQ(rxEntryText("133.999994999", band0), "175.99999");
    EXPECT_EQ(rxEntryText("1e20", band0), "175.99999");

    EXPECT_EQ(offsetEntryText("0.123455", 0), "0.12346");
    EXPECT_EQ(offsetEntryText("0.123465", 0), "0.12346");
    EXPECT_EQ(offsetEntryText("0.6000049", 0), "0.60000");
    EXPECT_EQ(offsetEntryText("1e30", 1), "5.00000");

    // 2-Tone tones in tenths of a hertz: halves to even as before, now exactly.
    EXPECT_EQ(TwoToneEntryValue("1234.45", TtToneRange, 15000), 12344);
    EXPECT_EQ(TwoToneEntryValue("1234.55", TtToneRange, 15000), 12346);
    EXPECT_EQ(TwoToneEntryValue("1234.4500001", TtToneRange, 15000), 12345);
    EXPECT_EQ(TwoToneEntryValue("288.55", TtToneRange, 15000), 2886);
    EXPECT_EQ(TwoToneEntryValue("288.45", TtToneRange, 15000), 15000);  // 2884, below the range
    EXPECT_EQ(TwoToneEntryValue("0.45", TtTimeRange, 5), 5);
    EXPECT_EQ(TwoToneEntryValue("0.55", TtTimeRange, 5), 6);
}

// A file's value is kept as given only when the text holds it exactly in the units asked for.
TEST(ExactDecimal, TakesPlainDecimalsThatFitThePlaces) {
    const struct {
        const char* text;
        int places;
        std::optional<int64_t> units;
    } cases[] = {
        {"145.125", 5, 14512500},
        {"145.12500000", 5, 14512500},  // zeros beyond the places drop nothing
        {"0145.1", 5, 14510000},
        {"+.5", 1, 5},
        {"5.", 1, 50},
        {"-0.6", 5, -60000},
        {"-01", 0, -1},
        {"145.000001", 5, std::nullopt},  // a digit beyond the places
        {"175.99999499999999", 5, std::nullopt},
        {"5.5", 0, std::nullopt},
        // Only plain decimals: a spreadsheet's other forms are no value as given.
        {"1.45125e2", 5, std::nullopt},
        {" 145.125", 5, std::nullopt},
        {"145.125 ", 5, std::nullopt},
        {"1,5", 1, std::nullopt},
        {"1.2.3", 5, std::nullopt},
        {".", 0, std::nullopt},
        {"-", 0, std::nullopt},
        {"", 0, std::nullopt},
        {"10000000000000", 5, std::nullopt},  // 10^18 units
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(exactDecimal(c.text, c.places), c.units);
    }
}

}  // namespace
}  // namespace rq810

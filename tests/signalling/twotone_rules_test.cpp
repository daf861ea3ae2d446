/*
 * Checks the two-tone rules that read typed text into stored tenths, draw encoder table cells and
 * choose the value a decoder field shows. An encoder row holds eight bytes: tone words at bytes 0
 * and 2, then four time bytes at 4 to 7, and table columns 1 to 6 show them in that order. Decoder
 * sets keep their tone words at offsets 12, 14, 16 and 18 and their times at 20 to 23. The fixture
 * tests start from the default rows, edit a row or a set, then compare the shown texts or the
 * stored bytes.
 */
#include "signalling/twotone_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace rq810 {
namespace {

// Each case gives a text, the range it must land in and the value returned when it misses. Plain
// numbers are read as decimals and rounded to tenths, so '0.46' gives 5, and '10.06' gives 101,
// which is above the time range 5 to 100 and so yields the fallback 10. Text with other characters
// is read by its digits alone, without scaling: '1500.0Hz' gives 15000 and '1500Hz' gives 1500.
// Tones must lie in 2885 to 31060, and intervals typed as plain numbers must lie in 0 to 20.
TEST(TwoToneEntry, TypedTextsByTheEntryRule) {
    struct Case {
        const char* text;
        TtRange range;
        int fallback;
        int expected;
    };
    const Case cases[] = {
        {"288.5", TtToneRange, 10000, 2885},
        {"288.4", TtToneRange, 10000, 10000},
        {"3106", TtToneRange, 10000, 31060},
        {"3106.1", TtToneRange, 10000, 10000},
        {"1500Hz", TtToneRange, 10000, 10000},  // digits read 1500: below the range
        {"1500.0Hz", TtToneRange, 10000, 15000},
        {"12345678912345", TtToneRange, 10000, 10000},
        // Too large to convert: the digit reader's first nine characters give 12000.
        {"000012000000001", TtToneRange, 10000, 12000},
        {" 1200 ", TtToneRange, 10000, 12000},
        {"1.2e3", TtToneRange, 10000, 12000},
        {"-1200", TtToneRange, 10000, 10000},
        {"abc", TtToneRange, 20000, 20000},
        {"0.1s", TtIntervalRange, 0, 0},  // digits "01" read 1, not above 1
        {"0.1", TtIntervalRange, 0, 1},
        {"0.2s", TtIntervalRange, 0, 2},
        {"2.1", TtIntervalRange, 0, 0},
        {"0.46", TtTimeRange, 10, 5},
        {"0.44", TtTimeRange, 10, 10},
        {"10", TtTimeRange, 5, 100},
        {"10.04", TtTimeRange, 10, 100},
        {"10.06", TtTimeRange, 10, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TwoToneEntryValue(c.text, c.range, c.fallback), c.expected) << c.text;
    }
}

// Values are printed with one decimal, so 5 reads '0.5', 0 reads '0.0' and the largest word,
// 65535, reads '6553.5'.
TEST(TwoToneEntry, TenthsText) {
    const std::pair<int, const char*> cases[] = {{15000, "1500.0"}, {2885, "288.5"},
                                                 {5, "0.5"},        {0, "0.0"},
                                                 {100, "10.0"},     {65535, "6553.5"}};
    for (auto [value, text] : cases) {
        EXPECT_EQ(TenthsText(value), text) << value;
    }
}

// Collects the six texts that TwoToneEncCellText draws for columns 1 to 6 of one row, so a whole
// row can be compared at once.
std::vector<std::string> rowTexts(const TwoToneEncRows& enc, int row) {
    std::vector<std::string> out;
    for (int c = 1; c <= 6; ++c) {
        out.push_back(TwoToneEncCellText(enc, row, c));
    }
    return out;
}

using Texts = std::vector<std::string>;

// Each test gets a copy of the default encoder rows, in which every row shows 1500.0, 2000.0, 0.5,
// 0.5, 0.0 and 1.0. emptyRow fills all eight bytes of a row with 0xFF, which shows as blank cells.
class TwoToneEncRowsTest : public ::testing::Test {
  protected:
    void SetUp() override { enc = twoToneDefaults().enc; }
    void emptyRow(int row) {
        for (int k = 0; k < 8; ++k) {
            enc.set(row, k, 0xFF);
        }
    }
    TwoToneEncRows enc;
};

// Only values within their ranges are drawn. In row 3 the A tone 2884 is one below 2885, the A
// time 4 is below 5, the B time 101 is above 100 and the interval 21 is above 20, so those cells
// are blank, while 31060 and 100 show. Row 33 and column 7 throw RtError.
TEST_F(TwoToneEncRowsTest, DisplayShowsOnlyValuesInRange) {
    EXPECT_EQ(rowTexts(enc, 1), (Texts{"1500.0", "2000.0", "0.5", "0.5", "0.0", "1.0"}));
    emptyRow(2);
    EXPECT_EQ(rowTexts(enc, 2), (Texts{"", "", "", "", "", ""}));

    enc.setWord(3, 0, 2884);
    enc.setWord(3, 2, 31060);
    enc.set(3, 4, 4);
    enc.set(3, 5, 101);
    enc.set(3, 6, 21);
    enc.set(3, 7, 100);
    EXPECT_EQ(rowTexts(enc, 3), (Texts{"", "3106.0", "", "", "", "10.0"}));
    EXPECT_THROW(TwoToneEncCellText(enc, 33, 1), RtError);
    EXPECT_THROW(TwoToneEncCellText(enc, 1, 7), RtError);
}

// Clearing the A tone empties the whole row to 0xFF. Clearing B while A is valid only sets the B
// word to 0xFFFF and keeps the times. Row 8 shows that neighbouring rows stay as they were.
TEST_F(TwoToneEncRowsTest, ClearingTones) {
    TwoToneEncToneEntered(enc, 5, 1, "");
    EXPECT_EQ(rowTexts(enc, 5), (Texts{"", "", "", "", "", ""}));
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(enc.at(5, k), 0xFF) << k;
    }

    TwoToneEncToneEntered(enc, 6, 2, "");
    EXPECT_EQ(enc.word(6, 2), 0xFFFF);
    EXPECT_EQ(rowTexts(enc, 6), (Texts{"1500.0", "", "0.5", "0.5", "0.0", "1.0"}));

    // Without a valid A tone, clearing B empties the whole row.
    enc.setWord(7, 0, 0xFFFF);
    TwoToneEncToneEntered(enc, 7, 2, "");
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(enc.at(7, k), 0xFF) << k;
    }
    EXPECT_EQ(rowTexts(enc, 8), (Texts{"1500.0", "2000.0", "0.5", "0.5", "0.0", "1.0"}));
}

// A tone typed into an empty row also writes the default times 5, 5, 0 and 10, and leaves the
// other tone word at 0xFFFF. A tone out of range falls back by column: '100' reads 1000, below
// 2885, so column 1 stores 15000 and column 2 stores 20000.
TEST_F(TwoToneEncRowsTest, ToneInEmptyRowSetsDefaultTimes) {
    emptyRow(9);
    TwoToneEncToneEntered(enc, 9, 1, "1200");
    EXPECT_EQ(enc.word(9, 0), 12000);
    EXPECT_EQ(enc.word(9, 2), 0xFFFF);
    EXPECT_EQ(rowTexts(enc, 9), (Texts{"1200.0", "", "0.5", "0.5", "0.0", "1.0"}));

    emptyRow(10);
    TwoToneEncToneEntered(enc, 10, 1, "100");
    EXPECT_EQ(enc.word(10, 0), 15000);
    emptyRow(11);
    TwoToneEncToneEntered(enc, 11, 2, "100");
    EXPECT_EQ(enc.word(11, 2), 20000);
    EXPECT_EQ(rowTexts(enc, 11), (Texts{"", "2000.0", "0.5", "0.5", "0.0", "1.0"}));
}

// Entering a tone rewrites only the times outside their ranges. In row 12 the A time 100 and the
// interval 20 stay, while the B time 4 becomes 5 and the long time 101 becomes 10. Once the
// interval is set to 21, the next tone entry resets it to 0. Column 3 is not a tone column, so
// entering a tone there throws.
TEST_F(TwoToneEncRowsTest, ToneEntryRepairsOnlyTimesOutOfRange) {
    enc.set(12, 4, 100);
    enc.set(12, 5, 4);
    enc.set(12, 6, 20);
    enc.set(12, 7, 101);
    TwoToneEncToneEntered(enc, 12, 2, "2500");
    EXPECT_EQ(rowTexts(enc, 12), (Texts{"1500.0", "2500.0", "10.0", "0.5", "2.0", "1.0"}));
    enc.set(12, 6, 21);
    TwoToneEncToneEntered(enc, 12, 1, "1000");
    EXPECT_EQ(rowTexts(enc, 12), (Texts{"1000.0", "2500.0", "10.0", "0.5", "0.0", "1.0"}));
    EXPECT_THROW(TwoToneEncToneEntered(enc, 12, 3, "1000"), RtError);
}

// A list index maps to a stored time. In the 96-entry lists, index i stores i + 5 tenths, so index
// 10 shows 1.5; in the 21-entry interval list, index i stores i. An index outside its list, a tone
// column or a row without any tone returns false and leaves every byte as it was.
TEST_F(TwoToneEncRowsTest, TimesChosenFromTheirLists) {
    EXPECT_TRUE(TwoToneEncTimeChosen(enc, 1, 3, 0));
    EXPECT_TRUE(TwoToneEncTimeChosen(enc, 1, 4, 95));
    EXPECT_TRUE(TwoToneEncTimeChosen(enc, 1, 5, 20));
    EXPECT_TRUE(TwoToneEncTimeChosen(enc, 1, 6, 10));
    EXPECT_EQ(rowTexts(enc, 1), (Texts{"1500.0", "2000.0", "0.5", "10.0", "2.0", "1.5"}));

    const TwoToneEncRows before = enc;
    EXPECT_FALSE(TwoToneEncTimeChosen(enc, 1, 3, 96));
    EXPECT_FALSE(TwoToneEncTimeChosen(enc, 1, 5, 21));
    EXPECT_FALSE(TwoToneEncTimeChosen(enc, 1, 6, -1));
    EXPECT_FALSE(TwoToneEncTimeChosen(enc, 1, 1, 3));
    EXPECT_EQ(enc, before);
    emptyRow(2);
    const TwoToneEncRows emptied = enc;
    EXPECT_FALSE(TwoToneEncTimeChosen(enc, 2, 3, 3));
    EXPECT_EQ(enc, emptied);
}

// In an empty row only the two tone columns are editable, and a valid tone in either A or B opens
// the time cells.
TEST_F(TwoToneEncRowsTest, TimesOfARowWithoutToneCannotBeEdited) {
    emptyRow(4);
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(TwoToneEncCellEditable(enc, 4, c), c <= 2) << c;
    }
    enc.setWord(4, 2, 31060);  // a B tone alone is enough
    EXPECT_TRUE(TwoToneEncCellEditable(enc, 4, 5));
    EXPECT_TRUE(TwoToneEncCellEditable(enc, 1, 6));
}

// Columns 3, 4 and 6 share one list of 96 texts from 0.5 to 10.0 in steps of 0.1, and column 5
// lists 0.0 to 2.0. Asking for a tone column throws.
TEST(TwoToneEncLists, TimeListTexts) {
    for (int c : {3, 4, 6}) {
        const auto texts = TwoToneTimeListTexts(c);
        ASSERT_EQ(texts.size(), 96u) << c;
        EXPECT_EQ(texts.front(), "0.5");
        EXPECT_EQ(texts[5], "1.0");
        EXPECT_EQ(texts.back(), "10.0");
    }
    const auto interval = TwoToneTimeListTexts(5);
    ASSERT_EQ(interval.size(), 21u);
    EXPECT_EQ(interval.front(), "0.0");
    EXPECT_EQ(interval.back(), "2.0");
    EXPECT_THROW(TwoToneTimeListTexts(1), RtError);
}

// Each out-of-range decoder field shows a default instead: tone A shows 10000, tone C 20000, an
// interval 0, a first time 5 and a long time 10. In-range values, such as 31060 and the interval
// 20, show as stored. The last comparison proves that showing a value writes nothing back.
TEST(TwoToneDecSets, OutOfRangeValuesShowTheDefaultsWithoutChange) {
    TwoToneState tt;
    TwoToneDecRows& sets = tt.TwoToneDecSet.sets;
    sets.setWord(1, 12, 0xFFFF);  // tone A
    sets.setWord(2, 16, 2884);    // tone C
    sets.set(3, 22, 21);          // interval
    sets.set(4, 22, 20);
    sets.set(5, 20, 4);  // first tone time
    sets.set(6, 23, 101);
    sets.setWord(7, 18, 31060);  // tone D

    const TwoToneDecData stored = tt.TwoToneDecSet;
    EXPECT_EQ(TwoToneDecShownValue(tt, 1, TtDecField::ToneA), 10000);
    EXPECT_EQ(TwoToneDecShownValue(tt, 2, TtDecField::ToneC), 20000);
    EXPECT_EQ(TenthsText(TwoToneDecShownValue(tt, 3, TtDecField::Interval)), "0.0");
    EXPECT_EQ(TwoToneDecShownValue(tt, 4, TtDecField::Interval), 20);
    EXPECT_EQ(TwoToneDecShownValue(tt, 5, TtDecField::FirstTime), 5);
    EXPECT_EQ(TwoToneDecShownValue(tt, 6, TtDecField::LongTime), 10);
    EXPECT_EQ(TwoToneDecShownValue(tt, 7, TtDecField::ToneD), 31060);
    EXPECT_EQ(TwoToneDecShownValue(tt, 7, TtDecField::ToneB), 15000);
    EXPECT_EQ(tt.TwoToneDecSet, stored);
}

// An entered field is checked by the same rules, stored at its offset in the set and returned.
// SecondTime lands at offset 21, and the long time '0.4' reads 4, below 5, so it stores 10. Only
// the touched bytes differ from the defaults, and set 9, past the last set, throws.
TEST(TwoToneDecSets, EnteredValuesAreStoredAtTheirOffsets) {
    TwoToneState tt;
    EXPECT_EQ(TwoToneDecEntered(tt, 3, TtDecField::ToneB, "100"), 15000);
    EXPECT_EQ(TwoToneDecEntered(tt, 3, TtDecField::ToneD, "3106"), 31060);
    EXPECT_EQ(tt.TwoToneDecSet.sets.word(3, 18), 31060);
    EXPECT_EQ(TwoToneDecEntered(tt, 3, TtDecField::Interval, "0.1s"), 0);
    EXPECT_EQ(TwoToneDecEntered(tt, 3, TtDecField::SecondTime, "7.5"), 75);
    EXPECT_EQ(TwoToneDecEntered(tt, 3, TtDecField::LongTime, "0.4"), 10);

    TwoToneDecRows expected = twoToneDefaults().dec.sets;
    expected.setWord(3, 14, 15000);
    expected.setWord(3, 18, 31060);
    expected.set(3, 22, 0);
    expected.set(3, 21, 75);
    expected.set(3, 23, 10);
    EXPECT_EQ(tt.TwoToneDecSet.sets, expected);
    EXPECT_THROW(TwoToneDecEntered(tt, 9, TtDecField::ToneA, "1000"), RtError);
}

}  // namespace
}  // namespace rq810

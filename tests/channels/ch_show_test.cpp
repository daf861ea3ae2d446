/*
 * Tests how a channel record becomes panel values, and what showing it writes back. prepareChShow
 * reads a ChRecord into ChShowValues and rewrites any field stored outside its list with the value
 * it shows. showChRecord shows the same values but only clears an open VFO's name. chGridRow gives
 * the grid cells, and applyOpenClose, applyLockout and applyNameEntry carry out panel edits and
 * return the resulting state or text. Most tests start from the matched pair goodRecord and
 * goodValues and change one byte.
 */
#include "channels/ch_show.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "channels/ch_name.h"
#include "channels/ctdcs.h"
#include "channels/frequency.h"

namespace rq810 {
namespace {

// An ordinary channel index: the name-clearing rule for VFO records does not touch it, as the
// window test below shows.
constexpr int Ch5 = 5;

// 145.125 MHz, step 12.5 kHz, plus shift 0.6 MHz, reverse, 218.1 Hz / D023N, SP unmute 1,
// narrow, beat shift, power Mid, PTT ID MSK, 2-Tone 5 / 4, compander, scrambler 2, MSK list 3,
// name ABC.
ChRecord goodRecord() {
    ChRecord r;
    // Bytes 25-30 hold the name (three codes, then 0xFF padding). Byte 31 is zero, so the record
    // is open and not locked out: the tests close a record with bit 7 of that byte and lock it out
    // with bit 0.
    r.bytes = {0x01, 0x45, 0x12, 0x50, 0x00, 0x31, 0x13, 0x85, 0x08, 0x23, 0x20,
               0x10, 0x06, 0x00, 0x00, 0x01, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x31, 0x05, 0xA4, 0x41, 0x42, 0x43, 0xFF, 0xFF, 0xFF, 0x00};
    return r;
}

ChShowValues goodValues() {
    // decodeTone, encodeTone, rxStep and the other numbers are list indexes, not stored codes. For
    // example, rxStep 3 is the 12.5 kHz entry of the step list.
    ChShowValues v;
    v.open = true;
    v.rxText = "145.12500";
    v.rxStep = 3;
    v.txControls = false;
    v.txText = "000.00000";
    v.txStep = 0;
    v.offsetText = "0.60000";
    v.freMode = fremode::PlusShift;
    v.reverse = true;
    v.decodeTone = 44;
    v.encodeTone = 51;
    v.beatShift = true;
    v.narrow = true;
    v.power = 3;
    v.optSignal = 1;
    v.twoToneEncode = 5;
    v.twoToneDecode = 4;
    v.spUnmute = 1;
    v.pttIdType = 1;
    v.mskCallList = 3;
    v.scrambler = 2;
    v.compander = true;
    v.name = "ABC";
    return v;
}

TEST(ChShow, ShowsEveryFieldAndAnInRangeRecordStaysAsItIs) {
    ChRecord r = goodRecord();
    // An all-in-range record must come out of showing byte for byte unchanged.
    EXPECT_EQ(prepareChShow(r, Ch5), goodValues());
    EXPECT_EQ(r, goodRecord());
}

// One stored value outside its list: the panel shows the list's first item, every other value
// still comes from the record, and showing writes the shown value back.
struct OutOfRangeCase {
    const char* name;
    std::size_t byte;
    uint8_t stored;
    // shown edits goodValues into what the panel must show for the altered byte. afterShow is the
    // byte prepareChShow must leave, which reveals the nibble it reset.
    std::function<void(ChShowValues&)> shown;
    uint8_t afterShow;
};

void PrintTo(const OutOfRangeCase& c, std::ostream* os) {
    *os << c.name;
}

class OutOfRange : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(OutOfRange, ShowsTheFirstItemAndWritesItBack) {
    const OutOfRangeCase& c = GetParam();
    ChRecord r = goodRecord();
    // Only this byte differs from goodRecord, so every other expected value and byte stays as
    // goodValues and goodRecord give them.
    r[c.byte] = c.stored;
    ChShowValues expected = goodValues();
    c.shown(expected);
    EXPECT_EQ(prepareChShow(r, Ch5), expected);
    ChRecord after = goodRecord();
    after[c.byte] = c.afterShow;
    EXPECT_EQ(r, after);
}

TEST_P(OutOfRange, TheWindowShowsTheSameAndWritesNothing) {
    const OutOfRangeCase& c = GetParam();
    ChRecord r = goodRecord();
    r[c.byte] = c.stored;
    const ChRecord stored = r;
    ChShowValues expected = goodValues();
    c.shown(expected);
    // showChRecord gives the same panel values but leaves the out-of-range byte stored, since Ch5
    // is not a VFO.
    EXPECT_EQ(showChRecord(r, Ch5), expected);
    EXPECT_EQ(r, stored);
}

// Byte 5 packs two nibbles. 0x35 keeps the high nibble and resets the low shift nibble (0x30),
// while 0xC1 keeps the low nibble and resets the high step nibble (0x01). Two-tone encode keeps 32
// but resets 33 and 40. For the flag nibbles a nonzero value still shows as set and is rewritten
// as 1: 0x53 becomes 0x13, 0x0C becomes 0x01 and 0x70 becomes 0x10.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfRange,
    ::testing::Values(
        OutOfRangeCase{"shiftAboveTwo", 5, 0x35, [](auto& v) { v.freMode = fremode::Simplex; },
                       0x30},
        OutOfRangeCase{"shiftFifteen", 5, 0x3F, [](auto& v) { v.freMode = fremode::Simplex; },
                       0x30},
        OutOfRangeCase{"rxStepAboveNine", 5, 0xC1, [](auto& v) { v.rxStep = 0; }, 0x01},
        OutOfRangeCase{"txStepAboveNine", 21, 0x0E, [](auto& v) { v.txStep = 0; }, 0x00},
        OutOfRangeCase{"power", 22, 0x71, [](auto& v) { v.power = 0; }, 0x01},
        OutOfRangeCase{"signalTwo", 22, 0x32,
                       [](auto& v) {
                           // The low nibble of byte 22 feeds two lists. 2 fits the signalling list
                           // (0-2) but not the PTT ID list (0-1), so PTT ID shows 0 and 0 is
                           // written back, while optSignal still shows 2.
                           v.optSignal = 2;
                           v.pttIdType = 0;
                       },
                       0x30},
        OutOfRangeCase{"signalFive", 22, 0x35,
                       [](auto& v) {
                           // 5 is outside both lists, so both show their first item.
                           v.optSignal = 0;
                           v.pttIdType = 0;
                       },
                       0x30},
        OutOfRangeCase{"twoToneEncode40", 23, 40, [](auto& v) { v.twoToneEncode = 0; }, 0},
        OutOfRangeCase{"twoToneEncode33", 23, 33, [](auto& v) { v.twoToneEncode = 0; }, 0},
        OutOfRangeCase{"twoToneEncode32", 23, 32, [](auto& v) { v.twoToneEncode = 32; }, 32},
        OutOfRangeCase{"twoToneDecode", 24, 0xA9, [](auto& v) { v.twoToneDecode = 0; }, 0xA0},
        OutOfRangeCase{"spUnmute", 11, 0x30, [](auto& v) { v.spUnmute = 0; }, 0x00},
        OutOfRangeCase{"mskCallList", 6, 0x1B, [](auto& v) { v.mskCallList = 0; }, 0x10},
        OutOfRangeCase{"reverseNibble", 6, 0x53, [](auto&) {}, 0x13},
        OutOfRangeCase{"narrowNibble", 15, 0x0C, [](auto&) {}, 0x01},
        OutOfRangeCase{"beatShiftNibble", 16, 0x70, [](auto&) {}, 0x10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChShow, UnknownToneCodesAreShownOffAndStoredOff) {
    ChRecord r = goodRecord();
    r[8] = 0x00;  // 0x0085: no tone
    r[9] = 0x24;  // 0x2024: no DCS code
    // Codes that match no tone show as index 0, and both are stored back as ToneOffCode. Each
    // setter rewrites its whole code, so no other byte of goodRecord may change.
    const ChShowValues v = prepareChShow(r, Ch5);
    EXPECT_EQ(v.decodeTone, 0);
    EXPECT_EQ(v.encodeTone, 0);
    ChRecord expected = goodRecord();
    expected.setDecodeCode(ToneOffCode);
    expected.setEncodeCode(ToneOffCode);
    EXPECT_EQ(r, expected);
}

TEST(ChShow, TransmitControlsAndModeFollowTheTransmitLeadByte) {
    struct Case {
        uint8_t lead;
        bool txControls;
        int mode;
    };
    // Byte 17 is the transmit lead byte. Zero keeps the shift mode from byte 5, and any nonzero
    // lead in these cases shows Split. Transmit controls are enabled for 0x11, 0x14 and 0x6F, but
    // not for 0x05 or 0x70.
    for (const Case& c : {Case{0x00, false, fremode::PlusShift}, Case{0x11, true, fremode::Split},
                          Case{0x14, true, fremode::Split}, Case{0x6F, true, fremode::Split},
                          Case{0x05, false, fremode::Split}, Case{0x70, false, fremode::Split}}) {
        ChRecord r = goodRecord();
        r[17] = c.lead;
        const ChShowValues v = prepareChShow(r, Ch5);
        EXPECT_EQ(v.txControls, c.txControls) << int(c.lead);
        EXPECT_EQ(v.freMode, c.mode) << int(c.lead);
    }
    // A split record keeps its shift nibble, whatever it holds.
    ChRecord r = goodRecord();
    r[17] = 0x14;
    // On a non-split record 0x37 would be reset to 0x30, as the shiftAboveTwo case shows.
    r[5] = 0x37;
    prepareChShow(r, Ch5);
    EXPECT_EQ(r[5], 0x37);
}

TEST(ChShow, AnyOpenRecordIsShownWithinEveryListAndStoredAsShown) {
    // The fixed seed makes the 500 random records repeatable. Only the closed bit is forced, so
    // every record takes the writing path.
    std::mt19937 gen(810);
    for (int round = 0; round < 500; ++round) {
        ChRecord r;
        for (auto& b : r.bytes) {
            b = static_cast<uint8_t>(gen());
        }
        r.setClosed(false);
        const int index = static_cast<int>(gen() % ChRecordCount);
        const ChShowValues v = prepareChShow(r, index);
        EXPECT_TRUE(v.rxStep >= 0 && v.rxStep < StepCount);
        EXPECT_TRUE(v.txStep >= 0 && v.txStep < StepCount);
        EXPECT_TRUE(v.freMode >= 0 && v.freMode <= 3);
        EXPECT_TRUE(v.decodeTone >= 0 && v.decodeTone < ToneCount);
        EXPECT_TRUE(v.encodeTone >= 0 && v.encodeTone < ToneCount);
        EXPECT_LT(v.power, 5);
        EXPECT_LT(v.optSignal, 3);
        EXPECT_LT(v.twoToneEncode, 33);
        EXPECT_LT(v.twoToneDecode, 9);
        EXPECT_LT(v.spUnmute, 3);
        EXPECT_LT(v.pttIdType, 2);
        EXPECT_LT(v.mskCallList, 11);
        // The record now holds what was shown; the hidden signalling option alone keeps showing
        // the nibble as it was before the PTT ID list rewrote it.
        ChShowValues again = chShowValues(r, index);
        again.optSignal = v.optSignal;
        EXPECT_EQ(again, v);
        // A second showing of the rewritten record must change nothing.
        const ChRecord shown = r;
        prepareChShow(r, index);
        EXPECT_EQ(r, shown);
    }
}

TEST(ChShow, AVfoLosesItsNameWhenShownOtherRecordsKeepTheirs) {
    for (int index : {chrec::LeftVfo, chrec::RightVfo}) {
        ChRecord r = goodRecord();
        // Showing a VFO record sets all six name bytes to 0xFF and shows no name. The RightCall
        // record keeps both its name and its bytes.
        EXPECT_EQ(prepareChShow(r, index).name, "");
        EXPECT_EQ(r.nameBytes(), (ChNameBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    }
    ChRecord call = goodRecord();
    EXPECT_EQ(prepareChShow(call, chrec::RightCall).name, "ABC");
    EXPECT_EQ(call, goodRecord());
}

TEST(ChShow, TheWindowClearsOnlyAnOpenVfosName) {
    for (int index : {chrec::LeftVfo, chrec::RightVfo}) {
        ChRecord r = goodRecord();
        r[22] = 0x99;  // power out of range stays stored
        ChRecord expected = r;
        expected.setNameBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        EXPECT_EQ(showChRecord(r, index).name, "");
        EXPECT_EQ(r, expected);
        r = goodRecord();
        // A closed VFO record is left wholly as stored, name included.
        r.setClosed(true);
        const ChRecord closed = r;
        showChRecord(r, index);
        EXPECT_EQ(r, closed);
    }
    for (int index : {chrec::LeftCall, chrec::RightCall, Ch5}) {
        ChRecord r = goodRecord();
        EXPECT_EQ(showChRecord(r, index).name, "ABC");
        EXPECT_EQ(r, goodRecord());
    }
}

TEST(ChShow, AClosedRecordIsShownWithoutWritingAndWithoutName) {
    ChRecord r = goodRecord();
    // Bit 7 of byte 31 closes the record. The out-of-range power and shift bytes beside it must
    // also stay, since nothing is written.
    r[31] = 0x80;
    r[22] = 0x99;
    r[5] = 0xFF;
    const ChRecord stored = r;
    const ChShowValues v = prepareChShow(r, chrec::LeftVfo);
    EXPECT_FALSE(v.open);
    EXPECT_EQ(v.name, "");
    EXPECT_EQ(r, stored);
    // A closed record gives empty grid cells. Reopening the same bytes shows frequency and name,
    // so the closed bit alone decides.
    EXPECT_TRUE(chGridRow(r).frequency.empty());
    EXPECT_TRUE(chGridRow(r).name.empty());
    r.setClosed(false);
    EXPECT_EQ(chGridRow(r).frequency, "145.12500");
    EXPECT_EQ(chGridRow(r).name, "ABC");
}

// Builds the record a new channel starts from, with all six name bytes set to nameByte. With 0xFF
// opening gives the position's label, while 0x00 bytes are kept and show as an empty name.
ChRecord defaultRecord(uint8_t nameByte) {
    ChRecord d;
    d.bytes = {0x01, 0x44, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
               0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x40, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (std::size_t i = 25; i <= 30; ++i) {
        d[i] = nameByte;
    }
    return d;
}

TEST(OpenClose, CallAndVfoCannotBeClosed) {
    for (int position : {chpos::Call, chpos::Vfo}) {
        ChRecord r = goodRecord();
        // Call and Vfo ignore a close request: the result says the box stays ticked, and the
        // record is untouched.
        EXPECT_TRUE(applyOpenClose(r, defaultRecord(0xFF), position, false));
        EXPECT_EQ(r, goodRecord());
    }
}

TEST(OpenClose, OpeningWithoutAFrequencyTakesTheDefaultAndItsName) {
    struct Case {
        uint8_t byte0;
        uint8_t defaultName;
        int position;
        const char* name;
    };
    // With byte 0 set to 0xFF, 0x00 or 0x06, the closed record is replaced by the default. An
    // unnamed default gets the position's label, so 100 gives 'CH-L0'. A default with zero name
    // bytes keeps them and shows nothing.
    for (const Case& c : {Case{0xFF, 0xFF, 42, "CH-42"}, Case{0x00, 0xFF, 100, "CH-L0"},
                          Case{0x06, 0xFF, 7, "CH-07"}, Case{0xFF, 0x00, 42, ""}}) {
        ChRecord r = goodRecord();
        r[0] = c.byte0;
        r[31] = 0x80;
        EXPECT_TRUE(applyOpenClose(r, defaultRecord(c.defaultName), c.position, true));
        ChRecord expected = defaultRecord(c.defaultName);
        if (c.defaultName == 0xFF) {
            expected.setNameBytes(ChNameToIic(c.name));
        }
        EXPECT_EQ(r, expected) << c.position;
        EXPECT_EQ(IicToChName(r.nameBytes()), c.name);
    }
}

TEST(OpenClose, OpeningAChannelWithAFrequencyChangesOnlyTheClosedBitAndTheName) {
    ChRecord r = goodRecord();
    r[0] = 0x04;
    r[31] = 0xFE;  // closed, bits 6-1 set, not locked out
    r.setNameBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    // Byte 0 of 0x04 keeps the record, so opening only clears bit 7 (0xFE becomes 0x7E). Because
    // the name is all 0xFF, the label for position 103 is written.
    applyOpenClose(r, defaultRecord(0xFF), 103, true);
    ChRecord expected = goodRecord();
    expected[0] = 0x04;
    expected[31] = 0x7E;
    expected.setNameBytes(ChNameToIic("CH-U1"));
    EXPECT_EQ(r, expected);
}

TEST(OpenClose, ClosingSetsOnlyBitSevenAndReopeningBringsTheChannelBack) {
    ChRecord r = goodRecord();
    r[31] = 0x41;
    // Closing sets bit 7 of byte 31 (0x41 becomes 0xC1), and reopening clears it while keeping the
    // other bits.
    EXPECT_FALSE(applyOpenClose(r, defaultRecord(0xFF), 12, false));
    ChRecord closed = goodRecord();
    closed[31] = 0xC1;
    EXPECT_EQ(r, closed);
    EXPECT_TRUE(applyOpenClose(r, defaultRecord(0xFF), 12, true));
    ChRecord reopened = goodRecord();
    reopened[31] = 0x41;
    EXPECT_EQ(r, reopened);  // named already: the name stays

    // Ticking an open unnamed channel again gives it no name.
    r.setNameBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    applyOpenClose(r, defaultRecord(0xFF), 12, true);
    EXPECT_EQ(IicToChName(r.nameBytes()), "");
}

TEST(Lockout, CallAndVfoCannotBeLockedOutOthersFollowTheBox) {
    for (int position : {chpos::Call, chpos::Vfo}) {
        ChRecord r = goodRecord();
        r[31] = 0x7F;
        // For Call and Vfo the lockout bit (bit 0 of byte 31) is cleared even when the box asks to
        // set it, and false is returned.
        EXPECT_FALSE(applyLockout(r, position, true));
        EXPECT_EQ(r[31], 0x7E);
    }
    ChRecord r = goodRecord();
    r[31] = 0x7E;
    EXPECT_TRUE(applyLockout(r, 3, true));
    EXPECT_EQ(r[31], 0x7F);
    EXPECT_FALSE(applyLockout(r, 3, false));
    EXPECT_EQ(r[31], 0x7E);
}

TEST(NameEntry, StoresWhatTheRadioShowsAndNothingForCallAndVfo) {
    ChRecord r = goodRecord();
    // The returned text is the name as stored and shown, after the same filtering as ChNameToIic.
    // CALL and VFO records get all 0xFF and an empty result.
    EXPECT_EQ(applyNameEntry(r, 116, "a#b"), "AB");
    EXPECT_EQ(r.nameBytes(), (ChNameBytes{0x41, 0x42, 0xFF, 0xFF, 0xFF, 0xFF}));
    for (int index : chrec::CallAndVfo) {
        ChRecord special = goodRecord();
        EXPECT_EQ(applyNameEntry(special, index, "HOME"), "");
        EXPECT_EQ(special.nameBytes(), (ChNameBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    }
}

}  // namespace
}  // namespace rq810

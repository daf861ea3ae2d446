/*
 * Turns 2-Tone encode grid cells and decode set fields into stored values and back. Values are
 * kept in tenths: a tone of 15000 shows as "1500.0" and a time of 5 as "0.5". Typed text is parsed
 * by TwoToneEntryValue and replaced by a fallback when it cannot be parsed or lies outside its
 * TtRange. The encode helpers also keep a row's time bytes valid once it has a tone, and erase the
 * row when its tone is cleared.
 */
#include "signalling/twotone_rules.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "base/decimal.h"
#include "base/digit_reader.h"
#include "image/memory_image.h"

namespace rq810 {

namespace {

// Marks a cleared B tone in a row whose A tone stays.
constexpr uint16_t NoTone = 0xFFFF;
constexpr int TimeListOffset = 5;  // list position 0 is 0.5 s

// Ten times a decimal number, rounded; nothing when the text is no number or the result would
// not fit a 32-bit integer.
std::optional<int> decimalTenths(std::string_view text) {
    const std::optional<int64_t> tenths = scaledDecimal(text, 1);
    // A 64-bit result outside the int32 range is rejected, so the cast below cannot wrap.
    if (!tenths || *tenths < std::numeric_limits<int32_t>::min() ||
        *tenths > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*tenths);
}

void checkColumn(int column) {
    if (column < ttcol::ATone || column > ttcol::LongTime) {
        raiseError(err::IndexOutOfRange);
    }
}

struct EncColumn {
    int offset;
    TtRange range;
    int fallback;
};

// Each grid column maps to its byte offset in the row, its range and its ttdef fallback. After
// checkColumn, any column not matched by an earlier case takes the long time entry.
EncColumn encColumn(int column) {
    checkColumn(column);
    switch (column) {
        case ttcol::ATone:
            return {ttenc::ATone, TtToneRange, ttdef::EncATone};
        case ttcol::BTone:
            return {ttenc::BTone, TtToneRange, ttdef::EncBTone};
        case ttcol::ATime:
            return {ttenc::ATime, TtTimeRange, ttdef::ATime};
        case ttcol::BTime:
            return {ttenc::BTime, TtTimeRange, ttdef::BTime};
        case ttcol::Interval:
            return {ttenc::Interval, TtIntervalRange, ttdef::Interval};
        default:
            return {ttenc::LongTime, TtTimeRange, ttdef::LongTime};
    }
}

bool isToneColumn(int column) {
    return column == ttcol::ATone || column == ttcol::BTone;
}

int encValue(const TwoToneEncRows& enc, int row, int column) {
    const EncColumn c = encColumn(column);
    // Tone columns span two bytes, read high byte first; time columns use one byte.
    return isToneColumn(column) ? enc.word(row, c.offset) : enc.at(row, c.offset);
}

void clearRow(TwoToneEncRows& enc, int row) {
    for (int k = 0; k < TwoToneEncRows::rowSize; ++k) {
        enc.set(row, k, Erased);
    }
}

}  // namespace

bool TwoToneEncRowEmpty(const TwoToneEncRows& enc, int row) {
    for (int k = 0; k < TwoToneEncRows::rowSize; ++k) {
        // A row counts as empty only when all eight of its bytes are Erased.
        if (enc.at(row, k) != Erased) {
            return false;
        }
    }
    return true;
}

namespace {

struct DecField {
    int offset;
    bool tone;
    TtRange range;
    int fallback;
};

DecField decField(TtDecField field) {
    switch (field) {
        case TtDecField::ToneA:
            return {ttdec::tone(0), true, TtToneRange, ttdef::DecTones[0]};
        case TtDecField::ToneB:
            return {ttdec::tone(1), true, TtToneRange, ttdef::DecTones[1]};
        case TtDecField::ToneC:
            return {ttdec::tone(2), true, TtToneRange, ttdef::DecTones[2]};
        case TtDecField::ToneD:
            return {ttdec::tone(3), true, TtToneRange, ttdef::DecTones[3]};
        case TtDecField::FirstTime:
            return {ttdec::FirstTime, false, TtTimeRange, ttdef::ATime};
        case TtDecField::SecondTime:
            return {ttdec::SecondTime, false, TtTimeRange, ttdef::BTime};
        case TtDecField::Interval:
            return {ttdec::Interval, false, TtIntervalRange, ttdef::Interval};
        case TtDecField::LongTime:
            return {ttdec::LongTime, false, TtTimeRange, ttdef::LongTime};
    }
    // Reached only for a TtDecField value outside the listed enumerators.
    raiseError(err::IndexOutOfRange);
}

int decValue(const TwoToneDecRows& sets, int set, const DecField& f) {
    return f.tone ? sets.word(set, f.offset) : sets.at(set, f.offset);
}

}  // namespace

std::string TenthsText(int value) {
    const int whole = value / 10;
    const int tenth = std::abs(value % 10);
    // Integer division truncates toward zero, so -5 gives a whole part of 0 and needs the sign
    // added to show "-0.5". By the same rule, -15 gives "-1.5" and 15000 gives "1500.0".
    std::string text = (value < 0 && whole == 0) ? "-" : "";
    return text + std::to_string(whole) + "." + std::to_string(tenth);
}

int TwoToneEntryValue(std::string_view text, TtRange range, int fallback) {
    const std::optional<int> tenths = decimalTenths(text);
    // Text that is not a decimal number goes to GetStrDat with the fallback. Either way the result
    // is still range checked, so "1.2" becomes 12 only if the range holds 12.
    const int value = tenths ? *tenths : GetStrDat(text, fallback);
    return range.contains(value) ? value : fallback;
}

std::string TwoToneEncCellText(const TwoToneEncRows& enc, int row, int column) {
    const int value = encValue(enc, row, column);
    // Erased or out-of-range values show as an empty cell rather than a number.
    return encColumn(column).range.contains(value) ? TenthsText(value) : std::string();
}

bool TwoToneEncCellEditable(const TwoToneEncRows& enc, int row, int column) {
    checkColumn(column);
    if (isToneColumn(column)) {
        return true;
    }
    // Time cells become editable only once the row has a valid A or B tone.
    return TtToneRange.contains(enc.word(row, ttenc::ATone)) ||
           TtToneRange.contains(enc.word(row, ttenc::BTone));
}

std::vector<std::string> TwoToneTimeListTexts(int column) {
    // encColumn first rejects columns outside the grid, so only tone columns need the second
    // check.
    const TtRange range = encColumn(column).range;
    if (isToneColumn(column)) {
        raiseError(err::IndexOutOfRange);
    }
    std::vector<std::string> texts;
    // Position p of the list shows range.min + p, written in tenths.
    for (int v = range.min; v <= range.max; ++v) {
        texts.push_back(TenthsText(v));
    }
    return texts;
}

void TwoToneEncToneEntered(TwoToneEncRows& enc, int row, int column, std::string_view text) {
    if (!isToneColumn(column)) {
        raiseError(err::IndexOutOfRange);
    }
    const EncColumn tone = encColumn(column);
    if (text.empty()) {
        // Clearing B while A holds a valid tone keeps the row and sets B to 0xFFFF. Clearing A, or
        // clearing B in a row without a valid A, erases all eight bytes.
        const bool keepRow =
            column == ttcol::BTone && TtToneRange.contains(enc.word(row, ttenc::ATone));
        if (keepRow) {
            enc.setWord(row, ttenc::BTone, NoTone);
        } else {
            clearRow(enc, row);
        }
        return;
    }
    enc.setWord(row, tone.offset,
                static_cast<uint16_t>(TwoToneEntryValue(text, tone.range, tone.fallback)));
    // A row that has just received a tone must have usable times. Any time byte outside its range
    // becomes 5, 5, 0 or 10 for A time, B time, interval and long time respectively.
    for (int c = ttcol::ATime; c <= ttcol::LongTime; ++c) {
        const EncColumn time = encColumn(c);
        if (!time.range.contains(enc.at(row, time.offset))) {
            enc.set(row, time.offset, static_cast<uint8_t>(time.fallback));
        }
    }
}

bool TwoToneEncTimeChosen(TwoToneEncRows& enc, int row, int column, int position) {
    if (isToneColumn(column) || !TwoToneEncCellEditable(enc, row, column)) {
        return false;
    }
    const EncColumn time = encColumn(column);
    // Time lists start at 0.5 s, so position 3 in the A time column stores 8. The interval list
    // has no offset, so position 3 there stores 3.
    const int value = position + (column == ttcol::Interval ? 0 : TimeListOffset);
    // Returns false and leaves the row unchanged for a negative position or one past the end of
    // the range.
    if (position < 0 || !time.range.contains(value)) {
        return false;
    }
    enc.set(row, time.offset, static_cast<uint8_t>(value));
    return true;
}

int TwoToneDecShownValue(const TwoToneState& tt, int set, TtDecField field) {
    const DecField f = decField(field);
    const int value = decValue(tt.TwoToneDecSet.sets, set, f);
    // An out-of-range stored value shows the same field of the default set instead, and the
    // working copy is not changed.
    return f.range.contains(value) ? value : decValue(tt.TwoToneDefSet.dec.sets, set, f);
}

int TwoToneDecEntered(TwoToneState& tt, int set, TtDecField field, std::string_view text) {
    const DecField f = decField(field);
    // Unlike the shown value, a bad entry falls back to the ttdef constant and is written into the
    // working copy. The stored value is returned for display.
    const int value = TwoToneEntryValue(text, f.range, f.fallback);
    if (f.tone) {
        tt.TwoToneDecSet.sets.setWord(set, f.offset, static_cast<uint16_t>(value));
    } else {
        tt.TwoToneDecSet.sets.set(set, f.offset, static_cast<uint8_t>(value));
    }
    return value;
}

}  // namespace rq810

/*
 * Converts channel frequencies between panel text, whole units of 10 Hz (100000 per MHz), and the
 * forms a record stores: eight decimal digit nibbles, an offset and step indexes. The entry-text
 * functions normalise typed text first. ChMemShowToPara then writes the panel into a record and
 * rewrites the panel texts to what was stored. The notice functions compare the typed text with
 * the stored value to explain why they differ. readFreRange takes band and range limits from a
 * memory image, falling back on the band table.
 */
#include "channels/frequency.h"

#include <cmath>
#include <cstdio>

#include "base/ascii_text.h"
#include "base/convert.h"
#include "base/decimal.h"
#include "base/digit_reader.h"
#include "base/errors.h"
#include "channels/band_table.h"
#include "image/memory_image.h"
#include "text/fill_in.h"
#include "text/soft_face.h"

namespace rq810 {

namespace {

constexpr int32_t UnitsPerMhz = 100000;
constexpr int64_t BandEdgeStep = 500;  // 5 kHz
constexpr int64_t UnitsPerKhz = 100;
constexpr int64_t KhzPerMhz = 1000;
constexpr int64_t LongMax = 2147483647;
constexpr int64_t LongMin = -2147483648;
constexpr std::size_t FreChars = 8;
constexpr int VfoRangeLowest = 100;  // exclusive bounds of a usable VFO range
constexpr int VfoRangeHighest = 500;

// The sign is printed apart from the magnitude, so formatOffset(-60000) gives -0.60000.
std::string formatMhz(int64_t v, const char* pattern) {
    const char* sign = v < 0 ? "-" : "";
    const int64_t a = v < 0 ? -v : v;
    char buf[40];
    std::snprintf(buf, sizeof buf, pattern, sign, static_cast<long long>(a / UnitsPerMhz),
                  static_cast<long long>(a % UnitsPerMhz));
    return buf;
}

std::string frequencyEntry(std::string_view text, const FreLimits& limits, int32_t emptyValue) {
    if (!isNumeric(text)) {
        return formatFre(emptyValue);
    }
    // An entry too large for 32 bits counts as below the band and so also gets the upper limit.
    // With limits 136.00000 to 174.00000, "100" gives 174.00000.
    const int64_t v = enteredUnits(text).value_or(int64_t{limits.rxFreMin} - 10);
    if (v < limits.rxFreMin || v > limits.rxFreMax) {
        // An entry below the band takes the upper limit as well.
        return formatFre(limits.rxFreMax);
    }
    return formatFre(v);
}

int32_t stepUnits(int index) {
    if (index < 0 || index >= StepCount) {
        raiseError(err::IndexOutOfRange);
    }
    return StepUnits[static_cast<std::size_t>(index)];
}

// The frequency of a box as stored: out of the storable range it becomes the lower limit, then
// it is cut down to the step. A cut is reported in moved.
int32_t storedFrequency(std::string_view text, int step, const FreLimits& limits,
                        std::optional<FreStepMove>& moved) {
    int32_t v = GetStrDat(text, limits.rxFreMin);
    if (v > StoredFreMax || v < StoredFreMin) {
        v = limits.rxFreMin;
    }
    const int32_t s = stepUnits(step);
    // Integer division cuts down: with a step of s = 1250 units, 14551000 becomes 14550000 and the
    // move is reported.
    const int32_t stored = v / s * s;
    if (stored != v) {
        moved = FreStepMove{v, stored, step};
    }
    return stored;
}

FreNibbles frequencyNibbles(int32_t v) {
    char digits[16];
    // The value is written as eight zero-padded decimal digits, such as 14550000, and only the
    // first eight characters are read. They fill nibbles 1 to 8, and nibble 0 stays 0.
    std::snprintf(digits, sizeof digits, "%08d", v);
    const std::array<int, 8> d = SeparateFreChar(digits);
    FreNibbles n{};
    for (std::size_t i = 0; i < d.size(); ++i) {
        n[i + 1] = static_cast<uint8_t>(d[i]);
    }
    return n;
}

int asciiNumber(const MemoryImage& image, std::size_t address) {
    int v = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // The three bytes are taken as ASCII decimal digits, so '1','3','6' gives 136; they are
        // not checked to be digits.
        v = v * 10 + (image.at(address + i) - '0');
    }
    return v;
}

}  // namespace

int32_t defaultOffset(int band) {
    // Band 0 gets 60000 units (0.6 MHz), any other band 500000 (5 MHz).
    return band == 0 ? 60000 : 500000;
}

std::optional<int64_t> enteredUnits(std::string_view text) {
    const std::optional<int64_t> scaled = scaledDecimal(text, MhzPlaces);
    // Values that do not fit a signed 32-bit number count as not entered.
    if (!scaled || *scaled < LongMin || *scaled > LongMax) {
        return std::nullopt;
    }
    return scaled;
}

int64_t nearestOnStep(int64_t v, int step) {
    const int64_t s = stepUnits(step);
    const int64_t below = v - v % s;
    // A tie rounds up: with s = 1250, 14550625 is 625 from either neighbour and gives 14551250.
    return v - below < below + s - v ? below : below + s;
}

std::string formatFre(int64_t v) {
    return formatMhz(v, "%s%03lld.%05lld");
}

std::string formatOffset(int64_t v) {
    return formatMhz(v, "%s%lld.%05lld");
}

std::string formatBandEdge(int64_t v) {
    // Cuts down to a 5 kHz multiple, then prints MHz with three kHz digits: 13612345 becomes
    // 13612000, which is 136120 kHz, printed as "136.120".
    const int64_t khz = (v - v % BandEdgeStep) / UnitsPerKhz;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%03lld.%03lld", static_cast<long long>(khz / KhzPerMhz),
                  static_cast<long long>(khz % KhzPerMhz));
    return buf;
}

std::array<int, 8> SeparateFreChar(std::string_view text) {
    std::array<int, 8> d{};
    for (std::size_t i = 0; i < FreChars && i < text.size(); ++i) {
        const char c = text[i];
        // A character whose digit value is negative counts as 0, and positions past the end of
        // text stay 0.
        d[i] = std::max(hexDigitValue(c), 0);
    }
    return d;
}

// A non-numeric receive entry becomes the lower limit; a transmit entry (below) becomes the upper
// limit.
std::string rxEntryText(std::string_view text, const FreLimits& limits) {
    return frequencyEntry(text, limits, limits.rxFreMin);
}

std::string txEntryText(std::string_view text, const FreLimits& limits) {
    return frequencyEntry(text, limits, limits.rxFreMax);
}

std::string offsetEntryText(std::string_view text, int band) {
    if (!isNumeric(text)) {
        return formatOffset(defaultOffset(band));
    }
    // An offset of 10^13 MHz or more would be stored as the default anyway.
    const std::optional<int64_t> v = scaledDecimal(text, MhzPlaces);
    // No range check is made here; an offset above OffsetMax is replaced by the band default only
    // when ChMemShowToPara stores it.
    return formatOffset(v ? *v : defaultOffset(band));
}

std::string freEntryNotice(const SoftFaceCatalogue& texts, std::string_view typed, int64_t stored,
                           int step, const FreLimits& limits) {
    // The checks run in order and the first that applies gives the notice. The text is empty only
    // when the typed value equals the stored one and has no extra decimal places.
    const std::string storedText = formatFre(stored);
    if (!isNumeric(typed)) {
        return fillIn(texts[text::EntryNotANumber], {storedText});
    }
    const int64_t v = enteredUnits(typed).value_or(int64_t{limits.rxFreMin} - 10);
    if (v < limits.rxFreMin || v > limits.rxFreMax) {
        return fillIn(texts[text::EntryOutsideBand],
                      {trimmed(typed), formatBandEdge(limits.rxFreMin),
                       formatBandEdge(limits.rxFreMax), storedText});
    }
    // A step outside the list skips the step check.
    if (step >= 0 && step < StepCount && v % StepUnits[static_cast<std::size_t>(step)] != 0) {
        return fillIn(texts[text::EntryOffStep],
                      {trimmed(typed), storedText, StepTexts[static_cast<std::size_t>(step)]});
    }
    // Typed text with more than MhzPlaces decimals is reported even when its value equals stored.
    if (v != stored || !fitsDecimalPlaces(typed, MhzPlaces)) {
        return fillIn(texts[text::EntryStoredAs], {trimmed(typed), storedText});
    }
    return {};
}

std::string offsetEntryNotice(const SoftFaceCatalogue& texts, std::string_view typed,
                              int64_t stored) {
    const std::string storedText = formatOffset(stored);
    if (!isNumeric(typed)) {
        return fillIn(texts[text::EntryNotANumber], {storedText});
    }
    const std::optional<int64_t> v = scaledDecimal(typed, MhzPlaces);
    if (!v || *v > OffsetMax) {
        return fillIn(texts[text::EntryOffsetTooLarge], {trimmed(typed), storedText});
    }
    // Negative offsets skip the step check. The step is shown in kHz, as OffsetStep / 100, since
    // 100 units make 1 kHz.
    if (*v >= 0 && *v % OffsetStep != 0) {
        return fillIn(texts[text::EntryOffStep],
                      {trimmed(typed), storedText, std::to_string(OffsetStep / 100)});
    }
    if (*v != stored || !fitsDecimalPlaces(typed, MhzPlaces)) {
        return fillIn(texts[text::EntryStoredAs], {trimmed(typed), storedText});
    }
    return {};
}

std::string stepMoveNotice(const SoftFaceCatalogue& texts, const FreStepMove& move) {
    return fillIn(texts[text::EntryOffStep], {formatFre(move.before), formatFre(move.after),
                                              StepTexts.at(static_cast<std::size_t>(move.step))});
}

FreStepMoves ChMemShowToPara(ChRecord& record, FrePanel& panel, const FreLimits& limits) {
    // The receive frequency is stored every time. A split channel also stores its transmit
    // frequency and leaves the offset alone; any other channel stores the offset instead. The
    // panel texts are rewritten so the panel shows what the record holds.
    FreStepMoves moves;
    const int32_t rx = storedFrequency(panel.rxText, panel.rxStep, limits, moves.rx);
    panel.rxText = formatFre(rx);
    record.setRxNibbles(frequencyNibbles(rx));
    if (panel.split) {
        const int32_t tx = storedFrequency(panel.txText, panel.txStep, limits, moves.tx);
        panel.txText = formatFre(tx);
        record.setTxNibbles(frequencyNibbles(tx));
        return moves;
    }
    // Unlike the frequencies, a cut offset is not reported in moves.
    int32_t offset = GetStrDat(panel.offsetText, 0) / OffsetStep * OffsetStep;
    if (offset > OffsetMax) {
        offset = defaultOffset(limits.band);
    }
    panel.offsetText = formatOffset(offset);
    record.setOffset(static_cast<uint32_t>(offset));
    return moves;
}

FreModeShown chooseFreMode(ChRecord& record, int mode, const FrePanel& panel) {
    // The range test relies on the mode constants running from Split to MinusShift.
    if (mode < fremode::Split || mode > fremode::MinusShift) {
        raiseError(err::IndexOutOfRange);
    }
    record.setShiftDir(mode == fremode::PlusShift    ? shift::Plus
                       : mode == fremode::MinusShift ? shift::Minus
                                                     : shift::None);
    if (mode != fremode::Split) {
        // Leaving split clears the stored transmit frequency and step. The panel's transmit text
        // and step come back unchanged, with false.
        record.setTxFrequency(0);
        record.setTxStep(0);
        return {false, panel.txText, panel.txStep};
    }
    FreModeShown shown{true, panel.txText, panel.txStep};
    const uint32_t t = record.txFrequency();
    // A stored transmit frequency inside KeptTxMin to KeptTxMax is shown with its step. Any other
    // value takes the receive frequency and step, which are copied into the record as well.
    if (t >= KeptTxMin && t <= KeptTxMax) {
        shown.txText = formatFre(t);
        shown.txStep =
            record.txStep() < StepCount ? static_cast<int>(record.txStep()) : NoSelection;
    } else {
        shown.txText = panel.rxText;
        shown.txStep = panel.rxStep;
        record.setTxNibbles(record.rxNibbles());
        record.setTxStep(record.rxStep());
    }
    // A stored step outside the list falls back to the panel's receive step.
    if (shown.txStep == NoSelection) {
        shown.txStep = panel.rxStep;
    }
    return shown;
}

// Only steps that divide frequency evenly are candidates, and the one whose size is closest to
// wanted units wins. The result is none when no step divides it.
std::optional<int> exactStep(int64_t frequency, double wanted) {
    std::optional<int> best;
    double bestDistance = 0;
    // The list runs from fine to coarse, so a tie keeps the finer step found first.
    for (int i = 0; i < StepCount; ++i) {
        const int32_t units = StepUnits[static_cast<std::size_t>(i)];
        const double distance = std::abs(units - wanted);
        if (frequency % units == 0 && (!best || distance < bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void chooseRxStep(ChRecord& record, int index) {
    // Indexes outside the list leave the record unchanged.
    if (index >= 0 && index < StepCount) {
        record.setRxStep(static_cast<unsigned>(index));
    }
}

void chooseTxStep(ChRecord& record, int index) {
    if (index >= 0 && index < StepCount) {
        record.setTxStep(static_cast<unsigned>(index));
    }
}

FreRangeFound readFreRange(const MemoryImage& image) {
    FreRangeFound found;
    const uint8_t marker = image.at(addr::BandMarker);
    found.band = bandOfMarker(marker);
    const BandInfo* band = found.band ? findBand(*found.band) : nullptr;

    // Range texts come from the image's two words when the range marker is set, else from the band
    // table, else there are none.
    if (image.at(addr::RangeMarker) == RangeMarkerValue) {
        found.rangeTexts = RangeTexts{std::to_string(image.word(addr::RangeLowWord)),
                                      std::to_string(image.word(addr::RangeHighWord))};
    } else if (band) {
        found.rangeTexts =
            RangeTexts{std::to_string(band->rangeLowMhz), std::to_string(band->rangeHighMhz)};
    }

    const int low = asciiNumber(image, addr::VfoRangeLowDigits);
    const int high = asciiNumber(image, addr::VfoRangeHighDigits);
    const auto usable = [](int v) { return v > VfoRangeLowest && v < VfoRangeHighest; };
    // Both VFO bounds must lie strictly between 100 and 500, with high not below low (for example
    // 136 and 174). Otherwise the band's range is used, or none when the band is unknown.
    if (usable(low) && usable(high) && high >= low) {
        found.vfoRange = VfoRange{low, high};
    } else if (band) {
        found.vfoRange = VfoRange{band->rangeLowMhz, band->rangeHighMhz};
    }
    return found;
}

}  // namespace rq810

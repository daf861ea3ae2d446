#pragma once
// Frequency entry of the channel panel: typed texts checked against the band, rounded down to the
// step and encoded into a record; the transmit mode, step and reverse choices; the band and the
// frequency ranges found in an image. All frequencies are in 10 Hz units.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "channels/channel_record.h"

namespace rq810 {

class MemoryImage;
class SoftFaceCatalogue;

constexpr int StepCount = 10;
constexpr std::array<int32_t, StepCount> StepUnits{500,  625,  1000, 1250, 1500,
                                                   2000, 2500, 3000, 5000, 10000};
constexpr std::array<const char*, StepCount> StepTexts{"5",  "6.25", "10", "12.5", "15",
                                                       "20", "25",   "30", "50",   "100"};
// A list without a selection.
constexpr int NoSelection = -1;
// Decimals of a MHz text in 10 Hz units.
constexpr int MhzPlaces = 5;

// The encoder stores only frequencies in this range; anything else becomes the lower limit.
constexpr int32_t StoredFreMin = 10000000;
constexpr int32_t StoredFreMax = 99900000;
// Offsets are multiples of 50 kHz below 70 MHz.
constexpr int32_t OffsetStep = 5000;
constexpr int32_t OffsetMax = 6999500;
// A split record whose transmit frequency lies in this range keeps it when split is chosen.
constexpr int32_t KeptTxMin = 10000000;
constexpr int32_t KeptTxMax = 50000000;

// Transmit modes, the four option buttons in order.
namespace fremode {
constexpr int Split = 0;
constexpr int Simplex = 1;
constexpr int PlusShift = 2;
constexpr int MinusShift = 3;
}  // namespace fremode

struct FreLimits {
    int32_t rxFreMin;
    int32_t rxFreMax;
    int band;
};

// 0.6 MHz for band 0, 5 MHz otherwise.
int32_t defaultOffset(int band);

// "000.00000" and "0.00000" in MHz.
std::string formatFre(int64_t v);
std::string formatOffset(int64_t v);
// A band edge in messages, as the band list writes it ("175.995"): three decimals, on the 5 kHz
// step at or below it.
std::string formatBandEdge(int64_t v);

// A typed frequency or offset in 10 Hz units as the entry boxes read it: the digits scaled
// exactly, halves rounded to even. Missing for a text that is no number or a value beyond 32 bits.
std::optional<int64_t> enteredUnits(std::string_view text);

// The first eight characters as hexadecimal digit values; others and missing ones give 0.
std::array<int, 8> SeparateFreChar(std::string_view text);

// The multiple of the step (a step list index) nearest to v, the higher one on a tie: what a
// user meant by a frequency the radio cuts down to its step.
int64_t nearestOnStep(int64_t v, int step);

// The text a frequency or offset box takes when focus leaves it.
std::string rxEntryText(std::string_view text, const FreLimits& limits);
std::string txEntryText(std::string_view text, const FreLimits& limits);
std::string offsetEntryText(std::string_view text, int band);

// Catalogue entries telling the user what became of a typed frequency or offset.
namespace text {
constexpr int EntryOffStep = 490;         // "%1 stored as %2 (%3 kHz step)"
constexpr int EntryOutsideBand = 491;     // "%1 is outside the band %2 - %3 MHz: stored as %4"
constexpr int EntryNotANumber = 492;      // "Not a number: stored as %1"
constexpr int EntryOffsetTooLarge = 493;  // "%1 is 70 MHz or more: stored as the default offset %2"
constexpr int EntryStoredAs = 494;        // "%1 stored as %2"
}  // namespace text

// What a box's typed text became once stored, in the catalogue's words; empty when the stored
// value is the typed number itself. stored is in 10 Hz units, step the step list index.
std::string freEntryNotice(const SoftFaceCatalogue& texts, std::string_view typed, int64_t stored,
                           int step, const FreLimits& limits);
std::string offsetEntryNotice(const SoftFaceCatalogue& texts, std::string_view typed,
                              int64_t stored);

// The frequency group of the panel as the encoder reads and rewrites it.
struct FrePanel {
    std::string rxText;
    int rxStep = NoSelection;
    bool split = false;
    std::string txText;
    int txStep = NoSelection;
    std::string offsetText;
};

// A frequency the encoder cut down to its step: the value it read, the value stored and the step
// list index.
struct FreStepMove {
    int32_t before;
    int32_t after;
    int step;
    bool operator==(const FreStepMove&) const = default;
};

// The frequencies one run of the encoder moved because of their step. A step chosen in a list
// reaches the frequency only here, so this is where the user learns of it.
struct FreStepMoves {
    std::optional<FreStepMove> rx;  // governed by the receive step list
    std::optional<FreStepMove> tx;  // by the transmit step list
};

// Encodes the panel into the record and rewrites its texts with the stored values. A step list
// without a selection raises index out of range; what was stored before stays stored.
FreStepMoves ChMemShowToPara(ChRecord& record, FrePanel& panel, const FreLimits& limits);

// "before stored as after (step kHz step)", in the catalogue's words.
std::string stepMoveNotice(const SoftFaceCatalogue& texts, const FreStepMove& move);

struct FreModeShown {
    bool txControls;  // transmit box and step shown, else the offset box
    std::string txText;
    int txStep;
};
// A transmit mode option chosen: the record's shift and transmit bytes, and what the transmit
// controls then show. Choosing split on a record without a usable transmit frequency seeds it
// from the receive frequency and step.
FreModeShown chooseFreMode(ChRecord& record, int mode, const FrePanel& panel);

// The step that holds a frequency (10 Hz units) exactly: the wanted step size (10 Hz units, need
// not be in the list) when it does, else the holding step nearest to it, of two equally near the
// finer. None when no step of the list holds the frequency.
std::optional<int> exactStep(int64_t frequency, double wanted);

// A step list choice; only indexes 0 to 9 are stored.
void chooseRxStep(ChRecord& record, int index);
void chooseTxStep(ChRecord& record, int index);

struct VfoRange {
    int low;
    int high;
    bool operator==(const VfoRange&) const = default;
};
struct RangeTexts {
    std::string low;
    std::string high;
    bool operator==(const RangeTexts&) const = default;
};

// What an image says about its band: the band of its band byte, the range texts and the VFO
// range. Each is missing when neither the image nor its band byte gives it.
struct FreRangeFound {
    std::optional<int> band;
    std::optional<RangeTexts> rangeTexts;
    std::optional<VfoRange> vfoRange;
};
FreRangeFound readFreRange(const MemoryImage& image);

}  // namespace rq810

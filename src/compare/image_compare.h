#pragma once
// Two images compared in words: every field the editors show, decoded from both images, with the
// bits it occupies. Each differing bit falls to exactly one entry: the field that holds it, the
// date stamp, a whole list slot that is empty on one side, the band, or a run of bytes no editor
// owns.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rq810 {

class ErrorLog;
class MemoryImage;
class SoftFaceCatalogue;

enum class CompareArea { Channel, Settings, Dtmf, TwoTone, Msk, RadioInfo, Unowned };
constexpr int CompareAreaCount = 7;

// Bits of one byte: the address and a mask of the bits that belong to the entry.
struct CompareBits {
    std::size_t address = 0;
    uint8_t mask = 0;
    bool operator==(const CompareBits&) const = default;
};

enum class CompareKind {
    Field,
    // A channel record or a 2-Tone encode row empty on one side: the whole slot at once.
    WholeRecord,
    // The images are for radios of two bands.
    Band,
};

struct CompareEntry {
    CompareArea area = CompareArea::Unowned;
    // The channel's record index for a channel entry, else -1.
    int record = -1;
    std::string areaText;
    std::string item;
    std::string field;
    std::string valueA;
    std::string valueB;
    // Every bit of the field, whether or not it differs; the differing ones are those whose
    // values differ between the images.
    std::vector<CompareBits> bits;
    // The field is a per-radio ID (DTMF ID code, MSK own ID) or the date of the last write.
    bool radioId = false;
    bool dateStamp = false;
    CompareKind kind = CompareKind::Field;
    // What a band entry adds: the images are for different radios.
    std::string note;
};

struct CompareOptions {
    bool ignoreIds = false;
    bool ignoreDate = false;
    // Also the differences nobody sees: the bytes of channels closed on both sides and of MSK
    // codes empty on both sides, and everything besides the band when the bands differ.
    bool all = false;
};

// The differences of a against b, in image order of areas: channels, settings, DTMF, 2-Tone,
// MSK, radio information, bytes no editor owns; the band first when the images are of two bands.
// Names and values in the catalogue's language (languageCode picks the windows' own captions the
// same way); the DTMF code decoder reports to log.
std::vector<CompareEntry> compareImages(const MemoryImage& a, const MemoryImage& b,
                                        const SoftFaceCatalogue& texts, int languageCode,
                                        ErrorLog& log, const CompareOptions& options = {});

// The bits of the entries copied from `from` into `to`: the other image's values taken.
void takeEntryBits(MemoryImage& to, const MemoryImage& from, std::span<const CompareEntry> entries);

// Why the entries' bits cannot be taken from `from` into `to`, in the catalogue's language, or
// nothing when they can: a CALL or VFO channel cannot be closed, and a channel left open must
// receive within the band the image is for afterwards.
std::optional<std::string> takeRefusal(const MemoryImage& to, const MemoryImage& from,
                                       std::span<const CompareEntry> entries,
                                       const SoftFaceCatalogue& texts);

// The caption of an area in the catalogue's language.
std::string compareAreaText(const SoftFaceCatalogue& texts, CompareArea area);

// "channel L 05: receive frequency 145.50000 -> 145.52500", "channel L 05: empty -> 145.50000
// MHz, TAXI, CTCSS 88.5, High", "band: 134-175.995 MHz -> 400-479.995 MHz: the images are for
// different radios"
std::string explainLine(const CompareEntry& entry);

// The differing bits of an entry as "0x0001:F0 0x0002:FF".
std::string entryBitsText(const CompareEntry& entry, const MemoryImage& a, const MemoryImage& b);

// Catalogue entries of the comparison.
namespace cmptext {
constexpr int FirstArea = 700;  // channel .. bytes no editor owns, in CompareArea order
constexpr int FirstChannelField = 707;
constexpr int LastWriteDate = 729;
constexpr int SoftwareVersion = 730;
constexpr int BandBytes = 731;
constexpr int EncodeRow = 732;  // "row %1"
constexpr int CompareWithFile = 733;
constexpr int CompareWithRadio = 734;
constexpr int WindowTitle = 735;
constexpr int AreaColumn = 736;
constexpr int ItemColumn = 737;
constexpr int FieldColumn = 738;
constexpr int ThisDocument = 739;
constexpr int TheOther = 740;
constexpr int AllAreas = 741;
constexpr int Count = 742;  // "Differences: %1"
constexpr int TakeOther = 743;
constexpr int SameAs = 744;  // "same as %1"
constexpr int TakeUndoName = 745;
constexpr int ReadFailed = 746;
constexpr int Empty = 810;
constexpr int Band = 811;
constexpr int DifferentRadios = 812;
constexpr int ShowAll = 813;
constexpr int WholeChannel = 814;
constexpr int WholeRow = 815;
constexpr int TakeRefused = 816;  // "Not taken: %1"
constexpr int CannotClose = 817;  // "channel %1 cannot be closed"
constexpr int OutsideBand = 818;  // "channel %1 would receive %2 MHz, outside %3"
constexpr int Megahertz = 819;    // "%1 MHz"
}  // namespace cmptext

}  // namespace rq810

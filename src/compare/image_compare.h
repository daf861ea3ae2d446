#pragma once
// Two images compared in words: every field the editors show, decoded from both images, with the
// bits it occupies. Each differing bit falls to exactly one entry: the field that holds it, the
// date stamp, or a run of bytes no editor owns.

#include <cstddef>
#include <cstdint>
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
};

struct CompareOptions {
    bool ignoreIds = false;
    bool ignoreDate = false;
};

// The differences of a against b, in image order of areas: channels, settings, DTMF, 2-Tone,
// MSK, radio information, bytes no editor owns. Names and values in the catalogue's language
// (languageCode picks the windows' own captions the same way); the DTMF code decoder reports to
// log.
std::vector<CompareEntry> compareImages(const MemoryImage& a, const MemoryImage& b,
                                        const SoftFaceCatalogue& texts, int languageCode,
                                        ErrorLog& log, const CompareOptions& options = {});

// The bits of the entries copied from `from` into `to`: the other image's values taken.
void takeEntryBits(MemoryImage& to, const MemoryImage& from, std::span<const CompareEntry> entries);

// The caption of an area in the catalogue's language.
std::string compareAreaText(const SoftFaceCatalogue& texts, CompareArea area);

// "channel L 05: receive frequency 145.50000 -> 145.52500"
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
constexpr int Close = 747;
}  // namespace cmptext

}  // namespace rq810

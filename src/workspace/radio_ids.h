#pragma once
// Per-radio IDs of a fleet write: the DTMF ID code and the MSK own ID each radio gets in the
// copy written to it (never in the document), counted from a start value or taken from a list.
// The width of the start value is kept, so a sequence that would outgrow it is refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "signalling/msk.h"

namespace rq810 {

class MemoryImage;

namespace addr {
constexpr std::size_t MskOwnId = MskCodes + MskCodeLength * MskOwnIdCode;
}  // namespace addr

constexpr std::size_t DtmfIdMaxDigits = 10;
constexpr std::size_t MskIdLength = MskCodeLength;

// The IDs one radio gets; either may be absent.
struct RadioId {
    std::string dtmf;  // decimal digits
    std::string msk;   // 0-9, A-F
    bool empty() const { return dtmf.empty() && msk.empty(); }
    bool operator==(const RadioId&) const = default;
};

// "dtmf=0042 msk=00A1", the parts present; empty when no ID. The job log's radio_id column.
std::string radioIdText(const RadioId& id);

// A byte range the ID occupies and the bytes it puts there.
struct ImagePatch {
    std::size_t address = 0;
    std::vector<uint8_t> bytes;
};

// The bytes of id at the DTMF ID code (unused places 0xFF) and the MSK own ID; only the parts
// present.
std::vector<ImagePatch> radioIdPatches(const RadioId& id);
// The ID fields as the image holds them, as a radio's short read brings them back.
RadioId radioIdIn(const MemoryImage& image);

// "DTMF ID 0042, MSK ID 00A1", the parts present, as result lines name a radio's ID.
std::string radioIdWords(const RadioId& id);
// The ID of a radioIdText; none when the text holds no part or another word.
std::optional<RadioId> parseRadioIdText(std::string_view text);

// The ID of the n-th radio (0 first), or nothing once the sequence has run out.
class IdSequence {
  public:
    // Counting: dtmfStart and mskStart each optional (at least one given), step >= 1. Throws
    // std::invalid_argument with the reason when a start is no ID of its kind.
    static IdSequence counting(std::optional<std::string> dtmfStart,
                               std::optional<std::string> mskStart, uint64_t step);
    // A list, one radio a line: "DTMF", "DTMF,MSK" or ",MSK"; blank lines are skipped. Throws
    // std::invalid_argument naming the line that holds no ID, or the two lines that hold the
    // same one.
    static IdSequence fromList(std::string_view text);

    std::optional<RadioId> at(std::size_t n) const;
    // How many IDs there are before the sequence outgrows its width (or the list ends).
    std::size_t size() const;
    // The position of id in the sequence, if it is one of its IDs.
    std::optional<std::size_t> indexOf(const RadioId& id) const;
    // The line of a list that holds the n-th ID; 0 for a counting sequence.
    std::size_t lineOf(std::size_t n) const;
    bool isList() const { return isList_; }
    // What makes the sequence the same one when begun again: "start dtmf=0101 step 1", "list".
    std::string rule() const;

  private:
    struct Counter {
        uint64_t start = 0;
        std::size_t width = 0;
        unsigned base = 10;
    };
    std::optional<Counter> dtmf_;
    std::optional<Counter> msk_;
    uint64_t step_ = 1;
    std::vector<RadioId> list_;
    std::vector<std::size_t> lines_;
    bool isList_ = false;
};

}  // namespace rq810

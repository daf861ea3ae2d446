#pragma once
// Verify after write: the range written, read back from the radio and compared byte by byte.
// The read/write window and the command line word the result from the same comparison.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rq810 {

class MemoryImage;

namespace text {
constexpr int VerifyAfterWrite = 472;
constexpr int VerifyMatched = 473;
constexpr int VerifyDiffers = 474;  // %1 the count, %2 the first addresses
constexpr int VerifyNotRead = 475;
constexpr int WriteLeftMix = 476;
}  // namespace text

// Settings key of the window's "Verify after write" check box, "1" ticked.
constexpr const char* VerifyAfterWriteKey = "VerifyAfterWrite";

struct VerifyResult {
    std::size_t differing = 0;
    std::vector<uint16_t> first;  // the first ListedDifferences differing addresses
    bool matched() const { return differing == 0; }
};

constexpr std::size_t ListedDifferences = 8;

VerifyResult compareWritten(const MemoryImage& written, const MemoryImage& readBack, uint16_t start,
                            uint16_t end);

// "0x1C58 0x1C59 ..." of result.first.
std::string differingAddressText(const VerifyResult& result);
// The catalogue text of a failed verify with its count and addresses filled in.
std::string verifyDiffersText(const std::string& pattern, const VerifyResult& result);

// The command line's words for a failed verify (its output is English): "verify failed: " and the
// cause; for a read-back that differs, the count and the first addresses.
std::string verifyFailedText(const std::string& cause);
std::string verifyFailedText(const VerifyResult& result);

}  // namespace rq810

/*
 * Compares the written and read-back images over a range and words the result, once from a
 * catalogue pattern and once in the command line's English.
 */
#include "comm/verify.h"

#include <cstdio>

#include "image/memory_image.h"
#include "text/fill_in.h"

namespace rq810 {

VerifyResult compareWritten(const MemoryImage& written, const MemoryImage& readBack, uint16_t start,
                            uint16_t end) {
    VerifyResult result;
    // The range is inclusive and capped at ImageSize; the size_t counter lets end 0xFFFF finish
    // instead of wrapping, and start above end gives a match. Ten differing bytes give differing
    // 10 with eight addresses kept.
    for (std::size_t a = start; a <= end && a < ImageSize; ++a) {
        if (written.at(a) == readBack.at(a)) {
            continue;
        }
        ++result.differing;
        if (result.first.size() < ListedDifferences) {
            result.first.push_back(static_cast<uint16_t>(a));
        }
    }
    return result;
}

std::string differingAddressText(const VerifyResult& result) {
    std::string text;
    for (uint16_t a : result.first) {
        char one[8];
        std::snprintf(one, sizeof one, "0x%04X", static_cast<unsigned>(a));
        text += (text.empty() ? "" : " ") + std::string(one);
    }
    return text;
}

std::string verifyDiffersText(const std::string& pattern, const VerifyResult& result) {
    return fillIn(pattern, {std::to_string(result.differing), differingAddressText(result)});
}

std::string verifyFailedText(const std::string& cause) {
    return "verify failed: " + cause;
}

std::string verifyFailedText(const VerifyResult& result) {
    // One differing byte reads "1 byte differs from what was written, first at 0x1C58".
    return verifyFailedText(std::to_string(result.differing) +
                            (result.differing == 1 ? " byte differs" : " bytes differ") +
                            " from what was written, first at " + differingAddressText(result));
}

}  // namespace rq810

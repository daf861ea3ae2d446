/*
 * Tests the check that compares written bytes with their read-back. readBackWith makes a read-back
 * by flipping chosen bytes, and compareWritten counts the differing bytes between an inclusive
 * first and last address. The text helpers turn a result or a failure message into words. The
 * address list stops at eight entries, while the count keeps every difference.
 */
#include "comm/verify.h"

#include <gtest/gtest.h>

#include "image/memory_image.h"

namespace rq810 {
namespace {

// The read-back of a write with the given addresses changed.
MemoryImage readBackWith(const MemoryImage& written, std::initializer_list<std::size_t> changed) {
    MemoryImage back = written;
    for (std::size_t a : changed) {
        // XOR with a nonzero constant always changes the byte, whatever its value.
        back.set(a, static_cast<uint8_t>(written.at(a) ^ 0x5A));
    }
    return back;
}

TEST(VerifyAfterWrite, CountsOnlyTheWrittenRangeAndListsTheFirstAddresses) {
    const MemoryImage written;
    const MemoryImage back =
        readBackWith(written, {0x00FF, 0x0100, 0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106,
                               0x0107, 0x0108, 0x0109, 0x0200});
    // Of the twelve changed addresses, 0x00FF and 0x0200 lie outside 0x0100–0x01FF, which leaves
    // ten. The text lists only the first eight of them.
    const VerifyResult r = compareWritten(written, back, 0x0100, 0x01FF);
    EXPECT_EQ(r.differing, 10u);
    EXPECT_EQ(differingAddressText(r), "0x0100 0x0101 0x0102 0x0103 0x0104 0x0105 0x0106 0x0107");
    // Starting at 0x0110 leaves every change below the range, so the result matches.
    EXPECT_TRUE(compareWritten(written, back, 0x0110, 0x01FF).matched());
}

TEST(VerifyAfterWrite, CommandLineWordsForEachFailure) {
    const MemoryImage written;
    struct Case {
        std::initializer_list<std::size_t> changed;
        const char* words;
    };
    const Case cases[] = {
        {{0x1C58}, "verify failed: 1 byte differs from what was written, first at 0x1C58"},
        {{0x1C58, 0x1C5A},
         "verify failed: 2 bytes differ from what was written, first at 0x1C58 0x1C5A"},
    };
    for (const Case& c : cases) {
        const VerifyResult r =
            compareWritten(written, readBackWith(written, c.changed), 0x0000, 0x1FFF);
        EXPECT_EQ(verifyFailedText(r), c.words);
    }
    // The string overload words a failure that produced no comparison.
    EXPECT_EQ(verifyFailedText(std::string("the radio did not answer")),
              "verify failed: the radio did not answer");
}

TEST(VerifyAfterWrite, CatalogueTextTakesCountAndAddresses) {
    const MemoryImage written;
    const VerifyResult r = compareWritten(written, readBackWith(written, {0x0010}), 0, 0xFF);
    // %1 takes the count and %2 the address list.
    EXPECT_EQ(verifyDiffersText("%1 differ, first at %2.", r), "1 differ, first at 0x0010.");
}

}  // namespace
}  // namespace rq810

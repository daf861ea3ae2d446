/*
 * Tests the MemoryImage byte store and the helpers around it: the fresh image from InitTempArray,
 * accessors that throw RtError with IndexOutOfRange past its 8192 bytes, word and bit-field
 * access, FormatByteDat, SeparateChar and NewFileSol.
 */
#include "image/memory_image.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "support/test_support.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

TEST(MemoryImage, InitTempArrayWritesTheFreshImage) {
    MemoryImage image;
    // The image is zeroed first, so every 0xFF counted comes from InitTempArray.
    image.fill(0, ImageSize, 0x00);
    InitTempArray(image);
    int erased = 0;
    for (uint8_t b : image.bytes()) {
        erased += b == 0xFF;
    }
    EXPECT_EQ(erased, 8189);
    EXPECT_EQ(image.at(7340), 0x1E);
    EXPECT_EQ(image.at(7413), 0x01);
    EXPECT_EQ(image.at(7416), 0x00);
}

TEST(MemoryImage, AccessorsCheckTheRangeAndKeepOtherBits) {
    MemoryImage image;
    EXPECT_THROW(image.at(8192), RtError);
    // A word needs two bytes, so word(8191) fails on the byte at 8192.
    EXPECT_THROW(image.word(8191), RtError);
    // High byte first: 0x0D7A puts 0x0D at 0x1C20 and 0x7A at 0x1C21.
    image.setWord(0x1C20, 0x0D7A);
    EXPECT_EQ(image.at(0x1C20), 0x0D);
    EXPECT_EQ(image.at(0x1C21), 0x7A);
    image.set(31, 0b1011'0110);
    // Setting bit 0 and clearing bit 7 of 0b1011'0110 gives 0b0011'0111, and bits 1 to 3 of that
    // read 011.
    image.setBits(31, 0, 1, 1);
    image.setBits(31, 7, 1, 0);
    EXPECT_EQ(image.at(31), 0b0011'0111);
    EXPECT_EQ(image.bits(31, 1, 3), 0b011);
    try {
        image.set(9000, 1);
        FAIL();
    } catch (const RtError& e) {
        EXPECT_EQ(e.number(), err::IndexOutOfRange);
    }
}

TEST(HexHelpers, FormatByteDat) {
    const std::pair<int, const char*> cases[] = {{0, "00"},  {5, "05"},   {10, "0A"},
                                                 {26, "1A"}, {154, "9A"}, {255, "FF"}};
    for (auto [value, text] : cases) {
        EXPECT_EQ(FormatByteDat(value), text) << value;
    }
    EXPECT_THROW(FormatByteDat(256), RtError);
}

TEST(HexHelpers, SeparateChar) {
    using D = std::array<int, 4>;
    // Digits come back least significant first, padded with 0 to four. Hex is read in either case,
    // and a character that is not hex counts as 0.
    EXPECT_EQ(SeparateChar("0670"), (D{0, 7, 6, 0}));
    EXPECT_EQ(SeparateChar("23"), (D{3, 2, 0, 0}));
    EXPECT_EQ(SeparateChar("a1Fz"), (D{0, 15, 1, 10}));
    EXPECT_EQ(SeparateChar(""), (D{0, 0, 0, 0}));
}

TEST(Passes, NewImageErasesAndWritesTheFixedGroups) {
    test::TestBench bench;
    bench.ws.TempData.fill(0, ImageSize, 0x12);
    NewFileSol(bench.ws);
    EXPECT_EQ(bench.ws.TempData.at(0), 0xFF);
    for (std::size_t base : {0x1C24u, 0x1C76u}) {
        EXPECT_EQ(bench.ws.TempData.at(base), 0);
        EXPECT_EQ(bench.ws.TempData.at(base + 1), 0);
        EXPECT_EQ(bench.ws.TempData.at(base + 2), 1);
        EXPECT_EQ(bench.ws.TempData.at(base + 3), 1);
    }
}

}  // namespace
}  // namespace rq810

/*
 * Tests the MSK code helpers and passes. mskCodeAddress places code n at 0x1C80 + 4·n for n from 0
 * to 10, and MskStringToCode and MskCodeToString map one character to one byte and back.
 * MskCodeBoxChanged filters typed text into a code slot and returns what the box shows, and
 * MskFillWriteBack repairs option bytes and re-encodes codes that show text. NewFileSol and
 * SoftDisplay are checked for the same image results.
 */
#include "signalling/msk.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/memory_image.h"
#include "support/test_support.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes codeBytes(const MemoryImage& image, int n) {
    Bytes out(4);
    image.copyOut(mskCodeAddress(n), out);
    return out;
}

TEST(MskCode, CharactersAndBytes) {
    // Only one character from 0 to 9 or A to F gives its own byte; lower case, other letters,
    // multi-byte or longer text and empty text all give 0x20.
    const std::pair<const char*, uint8_t> toCode[] = {
        {"0", 0x30}, {"9", 0x39}, {"A", 0x41}, {"F", 0x46}, {"G", 0x20},
        {"a", 0x20}, {" ", 0x20}, {"", 0x20},  {"é", 0x20}, {"12", 0x20}};
    for (auto [text, code] : toCode) {
        EXPECT_EQ(MskStringToCode(text), code) << text;
    }
    // Only 0x30 to 0x39 and 0x41 to 0x46 decode to text, so 0x20 and 0xFF both show as empty.
    const std::pair<uint8_t, const char*> toText[] = {
        {0x30, "0"}, {0x39, "9"}, {0x41, "A"}, {0x46, "F"}, {0x2F, ""}, {0x3A, ""},
        {0x40, ""},  {0x47, ""},  {0x20, ""},  {0x61, ""},  {0xC1, ""}, {0xFF, ""}};
    for (auto [code, text] : toText) {
        EXPECT_EQ(MskCodeToString(code), text) << int{code};
    }
}

TEST(MskCode, CodeAddresses) {
    EXPECT_EQ(mskCodeAddress(0), 0x1C80u);
    EXPECT_EQ(mskCodeAddress(2), 0x1C88u);   // call list entry 3
    EXPECT_EQ(mskCodeAddress(10), 0x1CA8u);  // own ID
    // Slots run from 0 to 10; 11 and -1 throw RtError.
    EXPECT_THROW(mskCodeAddress(11), RtError);
    EXPECT_THROW(mskCodeAddress(-1), RtError);
}

TEST(MskCodeBox, TypedTextIsUpperCasedEncodedAndShownAgain) {
    struct Case {
        const char* typed;
        const char* shown;
        Bytes stored;
    };
    // The first four typed characters are taken, those without a code are dropped, and the shown
    // text is re-encoded and padded with 0x20. So "1g234" keeps "1g23", shows "123" and stores 31
    // 32 33 20.
    const Case cases[] = {
        {"1a2g", "1A2", {0x31, 0x41, 0x32, 0x20}},
        {"ab", "AB", {0x41, 0x42, 0x20, 0x20}},
        {"", "", {0x20, 0x20, 0x20, 0x20}},
        {"12345", "1234", {0x31, 0x32, 0x33, 0x34}},
        // Characters without a code leave no gap: the shown text is encoded again.
        {"g1 f", "1F", {0x31, 0x46, 0x20, 0x20}},
        {"€1€2e", "12", {0x31, 0x32, 0x20, 0x20}},
        {"1 23", "123", {0x31, 0x32, 0x33, 0x20}},
        {"1g234", "123", {0x31, 0x32, 0x33, 0x20}},
    };
    for (const Case& c : cases) {
        MemoryImage image;
        EXPECT_EQ(MskCodeBoxChanged(image, 2, c.typed), c.shown) << c.typed;
        EXPECT_EQ(codeBytes(image, 2), c.stored) << c.typed;
        // 0x1C87 is the last byte of code 1 and 0x1C8C the first of code 3, so both staying 0xFF
        // proves the write stays within its four bytes.
        EXPECT_EQ(image.at(0x1C87), 0xFF);
        EXPECT_EQ(image.at(0x1C8C), 0xFF);
        EXPECT_EQ(MskCodeText(image, 2), c.shown);
    }
    MemoryImage image;
    // Slot 10 takes the same rules; lower-case hex letters are upper-cased.
    EXPECT_EQ(MskCodeBoxChanged(image, 10, "beef"), "BEEF");
    EXPECT_EQ(codeBytes(image, 10), (Bytes{0x42, 0x45, 0x45, 0x46}));
}

TEST(MskFill, NewImageGivesTheDefaultOptions) {
    test::TestBench bench;
    NewFileSol(bench.ws);
    const MemoryImage& image = bench.ws.TempData;
    EXPECT_EQ(image.at(0x1CF5), 1);   // monitor on
    EXPECT_EQ(image.at(0x1CF6), 1);   // beep: erased byte taken as on
    EXPECT_EQ(image.at(0x1CF8), 0);   // reset time off
    EXPECT_EQ(image.at(0x1CAC), 30);  // pre-carrier 600 ms
    // Every code is left erased, so each shows empty text.
    for (int n = 0; n < MskCodeCount; ++n) {
        EXPECT_EQ(MskCodeText(image, n), "") << n;
        EXPECT_EQ(codeBytes(image, n), (Bytes{0xFF, 0xFF, 0xFF, 0xFF})) << n;
    }
}

TEST(MskFill, OutOfRangeOptionsAreRepaired) {
    struct Case {
        std::size_t address;
        uint8_t before;
        uint8_t after;
    };
    // Values beyond a limit are reset: 0x1CF5 above 1 becomes 1, 0x1CF6 at 0xFF becomes 1, 0x1CF8
    // above 10 becomes 0, and 0x1CAC above 250 becomes 30.
    const Case cases[] = {
        {0x1CF5, 0, 0},  {0x1CF5, 5, 1},     {0x1CF6, 0, 0},    {0x1CF6, 0xFF, 1}, {0x1CF8, 10, 10},
        {0x1CF8, 11, 0}, {0x1CAC, 250, 250}, {0x1CAC, 251, 30}, {0x1CAC, 0, 0},
    };
    for (const Case& c : cases) {
        MemoryImage image;
        InitTempArray(image);
        image.set(c.address, c.before);
        MskFillWriteBack(image);
        EXPECT_EQ(image.at(c.address), c.after) << std::hex << c.address << " " << int{c.before};
    }
}

TEST(MskFill, CodesShowingTextAreReencoded) {
    MemoryImage image;
    // Code 0 shows "12", so its gap and the trailing 0x47 are rewritten as 31 32 20 20. Code 1
    // stays erased because it shows nothing, and codes 5 and 10 already match their text.
    image.copyIn(mskCodeAddress(0), Bytes{0x31, 0xFF, 0x32, 0x47});
    image.copyIn(mskCodeAddress(5), Bytes{0x20, 0x20, 0x20, 0x20});
    image.copyIn(mskCodeAddress(10), Bytes{0x41, 0x42, 0x43, 0x44});
    MskFillWriteBack(image);
    EXPECT_EQ(codeBytes(image, 0), (Bytes{0x31, 0x32, 0x20, 0x20}));
    EXPECT_EQ(codeBytes(image, 5), (Bytes{0x20, 0x20, 0x20, 0x20}));
    EXPECT_EQ(codeBytes(image, 1), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(codeBytes(image, 10), (Bytes{0x41, 0x42, 0x43, 0x44}));
}

TEST(MskFill, DistributeRepairsTheImage) {
    test::TestBench bench;
    // SoftDisplay runs the same repair on the workspace image itself, before any collect.
    bench.ws.TempData.set(0x1CF8, 11);
    bench.ws.TempData.set(0x1CAC, 251);
    SoftDisplay(bench.ws);
    EXPECT_EQ(bench.ws.TempData.at(0x1CF8), 0);
    EXPECT_EQ(bench.ws.TempData.at(0x1CAC), 30);
}

}  // namespace
}  // namespace rq810

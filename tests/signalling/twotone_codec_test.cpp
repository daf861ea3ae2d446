/*
 * Tests the two-tone tables. InitTwoTonePara resets both the in-memory TwoToneState and its image
 * blocks. IicToTwoToneSet copies image bytes into TwoToneEncTbl and TwoToneDecSet without range
 * checks, and TwoToneSetToIic writes them back to the same addresses. TwoToneFillWriteBack
 * replaces values beyond their lists with defaults, logging notices for some of them. The pass
 * tests check how NewFileSol, SoftDisplay and SetConvIicDat apply this in a workspace.
 */
#include <gtest/gtest.h>

#include <vector>

#include "signalling/twotone.h"
#include "support/test_support.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes imageBytes(const MemoryImage& image, std::size_t first, std::size_t count) {
    Bytes out(count);
    image.copyOut(first, out);
    return out;
}

// Reset contents of one 8-byte encode row and one 24-byte decode set, compared byte for byte.
const Bytes DefaultEncRow{0x3A, 0x98, 0x4E, 0x20, 0x05, 0x05, 0x00, 0x0A};
const Bytes DefaultDecSet{0x05, 0x01, 0x00, 0x04, 0x01, 0x00, 0x03, 0x01, 0x00, 0x02, 0x01, 0x00,
                          0x27, 0x10, 0x3A, 0x98, 0x4E, 0x20, 0x61, 0xA8, 0x05, 0x05, 0x00, 0x0A};

TEST(TwoToneCodec, ResetWritesItsBlocksAndNothingElse) {
    test::TestBench bench;
    MemoryImage& image = bench.ws.TempData;
    // Every byte starts at 0x12 so untouched bytes can be counted, and the state is altered so the
    // checks prove the reset rewrites it too.
    image.fill(0, ImageSize, 0x12);
    bench.ws.twoTone.TwoToneEncTbl.set(4, 0, 0x77);
    bench.ws.twoTone.TwoToneDecSet.txBeep = 9;

    InitTwoTonePara(bench.ws.twoTone, bench.ws.TempData, bench.ws.log);

    // 32 encode rows of 8 bytes start at 0x1E00, and 8 decode sets of 24 bytes at 0x1B00.
    for (int r = 0; r < 32; ++r) {
        EXPECT_EQ(imageBytes(image, 0x1E00 + 8 * r, 8), DefaultEncRow) << "row " << r + 1;
    }
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(imageBytes(image, 0x1B00 + 24 * s, 24), DefaultDecSet) << "set " << s + 1;
    }
    // A 64-byte block at 0x1BC0 is all zero except 0x1BF1 to 0x1BF3; 0x1BF2 holds the rise delay
    // 2.
    Bytes block(64, 0x00);
    block[0x30] = 0x00;
    block[0x31] = 0x01;
    block[0x32] = 0x02;
    block[0x33] = 0x3C;
    EXPECT_EQ(imageBytes(image, 0x1BC0, 64), block);
    EXPECT_EQ(imageBytes(image, 0x1DFC, 4), (Bytes{0x55, 0xAA, 0x5A, 0xA5}));

    int untouched = 0;
    for (uint8_t b : image.bytes()) {
        untouched += b == 0x12;
    }
    // 8192 − 256 − 192 − 64 − 4 = 7676 bytes keep 0x12, so the reset writes nothing beyond its
    // four blocks. The bytes at 0x1CE2 to 0x1CE4 are among those left alone.
    EXPECT_EQ(untouched, 8192 - 256 - 192 - 64 - 4);
    EXPECT_EQ(imageBytes(image, 0x1CE2, 3), (Bytes{0x12, 0x12, 0x12}));

    const TwoToneState& tt = bench.ws.twoTone;
    EXPECT_EQ(tt.TwoToneEncTbl.at(4, 0), 0x3A);
    EXPECT_EQ(tt.TwoToneDecSet.txSideTone, 0);
    EXPECT_EQ(tt.TwoToneDecSet.txBeep, 1);
    EXPECT_EQ(tt.TwoToneDecSet.txRiseDelay, 2);
    EXPECT_EQ(tt.TwoToneDecSet.autoReset, 60);
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

// NewFileSol writes the tables, but the auto reset, side tone and beep bytes stay erased until
// SetConvIicDat writes them.
TEST(TwoToneCodec, NewImageLeavesFurtherSettingsErasedUntilCollect) {
    test::TestBench bench;
    NewFileSol(bench.ws);
    MemoryImage& image = bench.ws.TempData;
    EXPECT_EQ(imageBytes(image, 0x1E00, 8), DefaultEncRow);
    EXPECT_EQ(imageBytes(image, 0x1DFC, 4), (Bytes{0x55, 0xAA, 0x5A, 0xA5}));
    EXPECT_EQ(imageBytes(image, 0x1CE2, 3), (Bytes{0xFF, 0xFF, 0xFF}));

    SetConvIicDat(bench.ws);
    // Auto reset 60, side tone off, beep on.
    EXPECT_EQ(imageBytes(image, 0x1CE2, 3), (Bytes{0x3C, 0x00, 0x01}));
    EXPECT_EQ(image.at(0x1BF2), 2);
}

TEST(TwoToneCodec, DecodeCopiesUncheckedAndEncodeWritesBackToTheSameAddresses) {
    test::TestBench source;
    MemoryImage& image = source.ws.TempData;
    // Because 7 is odd, a·7 + 3 gives 256 consecutive addresses 256 different bytes, so a copy
    // shifted by any offset shows.
    for (std::size_t a = 0x1B00; a < 0x1F00; ++a) {
        image.set(a, static_cast<uint8_t>(a * 7 + 3));
    }
    image.set(0x1B00, 0x63);  // combination far beyond its list: copied as it is
    image.set(0x1CE3, 2);
    image.set(0x1CE4, 0);
    image.set(0x1BF2, 40);
    image.set(0x1CE2, 251);

    IicToTwoToneSet(source.ws.twoTone, source.ws.TempData, source.ws.log);
    const TwoToneState& tt = source.ws.twoTone;
    // Rows and sets are numbered from 1. Set 8 column 23 is 0x1B00 + 7·24 + 23 = 0x1BBF, and row
    // 32 starts at 0x1EF8, so word(32, 2) reads 0x1EFA.
    EXPECT_EQ(tt.TwoToneDecSet.sets.at(1, 0), 0x63);
    EXPECT_EQ(tt.TwoToneEncTbl.word(32, 2), image.word(0x1EFA));
    EXPECT_EQ(tt.TwoToneDecSet.sets.at(8, 23), image.at(0x1BBF));
    EXPECT_EQ(tt.TwoToneDecSet.txSideTone, 2);
    EXPECT_EQ(tt.TwoToneDecSet.txBeep, 0);
    EXPECT_EQ(tt.TwoToneDecSet.txRiseDelay, 40);
    EXPECT_EQ(tt.TwoToneDecSet.autoReset, 251);

    // A fresh target image shows which bytes the encoder owns, since every other byte must stay
    // 0xFF.
    test::TestBench target;
    target.ws.twoTone = source.ws.twoTone;
    TwoToneSetToIic(target.ws.twoTone, target.ws.TempData, target.ws.log);
    const MemoryImage& out = target.ws.TempData;
    EXPECT_EQ(imageBytes(out, 0x1E00, 256), imageBytes(image, 0x1E00, 256));
    EXPECT_EQ(imageBytes(out, 0x1B00, 192), imageBytes(image, 0x1B00, 192));
    for (std::size_t a : {0x1CE2u, 0x1CE3u, 0x1CE4u, 0x1BF2u}) {
        EXPECT_EQ(out.at(a), image.at(a)) << std::hex << a;
    }
    for (std::size_t a = 0; a < ImageSize; ++a) {
        const bool owned = (a >= 0x1B00 && a < 0x1BC0) || (a >= 0x1E00 && a < 0x1F00) ||
                           (a >= 0x1CE2 && a <= 0x1CE4) || a == 0x1BF2;
        if (!owned) {
            ASSERT_EQ(out.at(a), 0xFF) << std::hex << a;
        }
    }
}

std::string notice(const char* item) {
    return test::rangeNoticeLine("frmTwoTone->InitTwoToneOpt", item);
}

std::vector<std::string> detailLines(const ErrorLog& log) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i < log.lines().size(); i += 2) {
        out.push_back(log.lines()[i]);
    }
    return out;
}

TEST(TwoToneFill, ValuesBeyondTheirListsTakeDefaultsWithNotices) {
    test::TestBench bench;
    TwoToneState& tt = bench.ws.twoTone;
    TwoToneDecRows& sets = tt.TwoToneDecSet.sets;
    // Each decoder takes three columns of a set, so column 4 is decoder 2's response and column 11
    // decoder 4's hint tone.
    sets.set(3, 0, 16);  // set 3, decoder 1 combination
    sets.set(3, 4, 2);   // set 3, decoder 2 response
    sets.set(8, 11, 5);  // set 8, decoder 4 hint tone
    sets.set(8, 9, 15);  // last entries of their lists stay
    sets.set(8, 10, 0);
    sets.set(2, 5, 4);
    tt.TwoToneDecSet.txSideTone = 2;
    tt.TwoToneDecSet.txBeep = 0xFF;
    tt.TwoToneDecSet.txRiseDelay = 19;
    tt.TwoToneDecSet.autoReset = 251;

    // Combination 16 becomes 5, response 2 becomes 1, hint tone 5 becomes 0 and rise delay 19
    // becomes 2, each with a notice. Side tone, beep and auto reset are repaired without one.
    TwoToneFillWriteBack(bench.ws.twoTone, bench.ws.log);

    EXPECT_EQ(sets.at(3, 0), 5);
    EXPECT_EQ(sets.at(3, 4), 1);
    EXPECT_EQ(sets.at(8, 11), 0);
    EXPECT_EQ(sets.at(8, 9), 15);
    EXPECT_EQ(sets.at(8, 10), 0);
    EXPECT_EQ(sets.at(2, 5), 4);
    EXPECT_EQ(tt.TwoToneDecSet.txSideTone, 0);
    EXPECT_EQ(tt.TwoToneDecSet.txBeep, 1);
    EXPECT_EQ(tt.TwoToneDecSet.txRiseDelay, 2);
    EXPECT_EQ(tt.TwoToneDecSet.autoReset, 60);
    EXPECT_EQ(detailLines(bench.ws.log),
              (std::vector<std::string>{notice("组合方式"), notice("响应方式"), notice("提示音"),
                                        notice("发射上升延迟时间[毫秒]")}));

    // A second run over the repaired values must change nothing and log nothing.
    const auto before = bench.ws.log.lines().size();
    const TwoToneDecData repaired = tt.TwoToneDecSet;
    TwoToneFillWriteBack(bench.ws.twoTone, bench.ws.log);
    EXPECT_EQ(tt.TwoToneDecSet, repaired);
    EXPECT_EQ(bench.ws.log.lines().size(), before);
}

TEST(TwoToneFill, LastListEntriesAndOnValuesStay) {
    test::TestBench bench;
    TwoToneDecData& dec = bench.ws.twoTone.TwoToneDecSet;
    dec.txSideTone = 1;
    dec.txBeep = 0;
    // 18 and 250 are the highest values kept, matching the fallbacks that 19 and 251 trigger.
    dec.txRiseDelay = 18;
    dec.autoReset = 250;
    TwoToneFillWriteBack(bench.ws.twoTone, bench.ws.log);
    EXPECT_EQ(dec.txSideTone, 1);
    EXPECT_EQ(dec.txBeep, 0);
    EXPECT_EQ(dec.txRiseDelay, 18);
    EXPECT_EQ(dec.autoReset, 250);
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

TEST(TwoTonePasses, OpenedImageIsRepairedAndCollectedBack) {
    test::TestBench bench;
    MemoryImage& image = bench.ws.TempData;
    image.set(0x1CE2, 255);  // auto reset
    image.set(0x1CE4, 7);    // beep
    image.setWord(0x1B0C, 0xFFFF);
    // SoftDisplay repairs auto reset and beep in the state, and SetConvIicDat writes the repaired
    // values back.
    SoftDisplay(bench.ws);
    SetConvIicDat(bench.ws);
    EXPECT_EQ(image.at(0x1CE2), 60);
    EXPECT_EQ(image.at(0x1CE4), 1);
    // A tone out of range is only shown as its default; the byte stays until edited.
    EXPECT_EQ(image.word(0x1B0C), 0xFFFF);
}

}  // namespace
}  // namespace rq810

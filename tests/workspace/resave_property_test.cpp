// Opening and saving an arbitrary image changes only bytes the codecs own, and saving the result
// again changes nothing.

#include <gtest/gtest.h>

#include <random>

#include "base/builtin_settings.h"
#include "image/regions.h"
#include "support/test_support.h"
#include "workspace/passes.h"
#include "workspace/startup.h"

namespace rq810 {
namespace {

// Distribute with every fill's write-back, then collect: what File > Open then Save writes.
MemoryImage resave(Workspace& ws, const MemoryImage& image) {
    // TempData is both input and output: it is replaced by the image, read by SoftDisplay, rebuilt
    // by SetConvIicDat, then returned by value.
    ws.TempData = image;
    SoftDisplay(ws);
    SetConvIicDat(ws);
    return ws.TempData;
}

TEST(ImageRegions, OwnersOfKnownBytes) {
    // regionOwner names the codec that owns an address, or gives null for bytes that no codec
    // touches. Every region must also be non-empty and lie inside the image.
    const std::vector<std::pair<std::size_t, const char*>> cases = {
        {0x0000, "channels"}, {0x1A7F, "channels"},
        {0x1C24, "channels"}, {0x1C18, "power-on message"},
        {0x1CDE, "DTMF"},     {0x1CE2, "2-Tone"},
        {0x1CAC, "MSK"},      {0x1E00, "2-Tone"},
        {0x1F05, "band"},     {0x1C30, nullptr},
        {0x1C58, nullptr},    {0x1F00, nullptr},
        {0x1CC9, nullptr},    {0x1D05, nullptr},
        {0x1FFF, nullptr},
    };
    for (const auto& [address, owner] : cases) {
        const char* found = regionOwner(address);
        EXPECT_EQ(found ? std::string(found) : "none", owner ? std::string(owner) : "none")
            << std::hex << address;
    }
    for (const ImageRegion& r : imageRegions()) {
        EXPECT_LE(r.first, r.last);
        EXPECT_LT(r.last, ImageSize);
    }
}

TEST(ResaveProperty, ArbitraryImagesChangeOnlyOwnedBytesAndSettleAfterOneSave) {
    test::TestBench bench{std::string(builtinSettingsTemplate())};
    // FirRun=0 sends runStartup down the later-start path, so the workspace is loaded before any
    // image is resaved.
    bench.ws.writeSetting("FirRun", "0");
    StartupHooks hooks;
    ASSERT_EQ(runStartup(bench.ws, bench.locale, hooks), StartOutcome::Started);

    // A fixed seed makes every round reproducible, so a failing round number can be run again.
    std::mt19937 random(810);
    // Uniform bytes, erased and zeroed stretches, and small values that fall inside most lists.
    const std::vector<std::function<uint8_t()>> kinds = {
        [&] { return static_cast<uint8_t>(random()); },
        [&] {
            // About one byte in three is random; the rest are split between 0xFF and 0x00.
            return random() % 3 == 0 ? static_cast<uint8_t>(random())
                                     : (random() % 2 ? 0xFF : 0x00);
        },
        [&] { return static_cast<uint8_t>(random() % 12); },
    };
    for (int round = 0; round < 300; ++round) {
        MemoryImage image;
        // Rounds cycle through the three kinds, so each kind gets 100 of the 300 rounds.
        const auto& next = kinds[static_cast<std::size_t>(round) % kinds.size()];
        for (std::size_t a = 0; a < ImageSize; ++a) {
            image.set(a, next());
        }
        const MemoryImage once = resave(bench.ws, image);
        // First property: any byte that changed must fall inside some owned region.
        for (std::size_t a = 0; a < ImageSize; ++a) {
            if (once.at(a) != image.at(a)) {
                ASSERT_NE(regionOwner(a), nullptr)
                    << "round " << round << ": byte 0x" << std::hex << a << " (" << regionName(a)
                    << ") changed without an owner";
            }
        }
        // Second property: resaving the result must reproduce it byte for byte, so each codec's
        // write-back has to read back as itself.
        const MemoryImage twice = resave(bench.ws, once);
        for (std::size_t a = 0; a < ImageSize; ++a) {
            ASSERT_EQ(twice.at(a), once.at(a)) << "round " << round << ": a second save changed 0x"
                                               << std::hex << a << " (" << regionName(a) << ")";
        }
    }
}

}  // namespace
}  // namespace rq810

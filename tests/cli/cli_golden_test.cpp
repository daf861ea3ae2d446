// The bytes new and resave write, pinned: seeded random images go through the built program and
// each output's SHA-256 must match the one recorded when these tests were written. A change to
// any codec, pass or start-up step that moves a byte shows here, with the first addresses at
// which the image differs from the one recorded in fixtures/golden_images.txt.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "channels/band_table.h"
#include "channels/channel_record.h"
#include "cli/cli_support.h"
#include "image/memory_image.h"
#include "support/test_support.h"

namespace rq810 {
namespace {

// Computes the SHA-256 digest of data as 64 lowercase hex characters, using only code shown here,
// by padding the message and then folding each 64-byte block into the eight-word state h.
std::string sha256(const std::string& data) {
    // The per-round constants: round i adds k[i] into t1, so the table must hold exactly 64
    // entries in order.
    static constexpr std::array<uint32_t, 64> k = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
        0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
        0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
        0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
        0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
        0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
        0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
        0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
        0xc67178f2};
    // The running hash state. Each block adds its compressed result into it, and its eight words,
    // printed in order, are the digest.
    std::array<uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::string msg = data;
    // Padding appends 0x80, then zeros until the length is 56 mod 64, then the 8-byte bit length.
    // Every message therefore ends on a 64-byte boundary. "abc" gives 3+1 bytes, zeros to 56, plus
    // 8 for one block; 56 bytes of input give 57, zeros to 120, plus 8 for two blocks.
    msg.push_back('\x80');
    while (msg.size() % 64 != 56) {
        msg.push_back('\0');
    }
    const uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
    // The bit length goes in big-endian, most significant byte first.
    for (int i = 7; i >= 0; --i) {
        msg.push_back(static_cast<char>(bits >> (8 * i)));
    }
    // Every call passes n between 2 and 25, so the left shift by 32-n never reaches 32.
    const auto rotr = [](uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
    for (std::size_t block = 0; block < msg.size(); block += 64) {
        std::array<uint32_t, 64> w{};
        // Each of the first 16 schedule words is four message bytes read big-endian. The uint8_t
        // cast keeps a char above 0x7F from sign-extending into the upper bits.
        for (std::size_t i = 0; i < 16; ++i) {
            for (std::size_t b = 0; b < 4; ++b) {
                w[i] = (w[i] << 8) | static_cast<uint8_t>(msg[block + 4 * i + b]);
            }
        }
        // Expands the 16 loaded words to the 64 that the rounds consume.
        for (std::size_t i = 16; i < 64; ++i) {
            const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // Working copies of the state, so that h stays unchanged until the block's rounds are
        // done.
        auto [a, b, c, d, e, f, g, hh] = h;
        for (std::size_t i = 0; i < 64; ++i) {
            const uint32_t t1 =
                hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const uint32_t t2 =
                (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // The block's result is added into h word by word, with unsigned wraparound.
        const std::array<uint32_t, 8> add = {a, b, c, d, e, f, g, hh};
        for (std::size_t i = 0; i < 8; ++i) {
            h[i] += add[i];
        }
    }
    std::string hex;
    for (uint32_t v : h) {
        char part[9];
        // Each word prints as exactly eight hex digits, with leading zeros kept; part has room for
        // those eight and the terminator.
        std::snprintf(part, sizeof part, "%08x", v);
        hex += part;
    }
    return hex;
}

// The three inputs cover an empty message, one short block, and 1000 bytes. The 1000 bytes pad to
// 1024, so 16 blocks are chained.
TEST(Sha256, KnownDigests) {
    EXPECT_EQ(sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256(std::string(1000, 'a')),
              "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

// The runs of bytes in which image differs from base, as "ADDRESS:BYTES ..." in hexadecimal.
std::string runsFrom(const std::string& base, const std::string& image) {
    // Only image's bytes are walked. A byte past base's end always counts as differing, and bytes
    // that base has beyond image's end are not reported.
    std::string runs;
    char hex[24];
    for (std::size_t a = 0; a < image.size(); ++a) {
        if (a < base.size() && image[a] == base[a]) {
            continue;
        }
        // A run opens at the first differing byte after a matching one, or at address 0. In the
        // test, base 00..05 against image 00 FF FE 03 04 AA opens runs at 0001 and 0005.
        const bool first = a == 0 || (a - 1 < base.size() && image[a - 1] == base[a - 1]);
        if (first) {
            // The address is uppercase hex with at least four digits. A space goes before every
            // run but the first, and that separator is what applyRuns splits on.
            std::snprintf(hex, sizeof hex, "%s%04zX:", runs.empty() ? "" : " ", a);
            runs += hex;
        }
        std::snprintf(hex, sizeof hex, "%02X", static_cast<uint8_t>(image[a]));
        runs += hex;
    }
    return runs;
}

// base with the runs of runsFrom() written over it; empty if a run is malformed or out of range.
std::string applyRuns(std::string base, const std::string& runs) {
    // Runs are read as whitespace-separated tokens, so an empty runs string returns base
    // unchanged.
    std::istringstream in(runs);
    std::string run;
    while (in >> run) {
        const std::size_t colon = run.find(':');
        // A run needs a colon and an even number of hex digits after it; "0001:F" fails here.
        if (colon == std::string::npos || (run.size() - colon - 1) % 2 != 0) {
            return {};
        }
        std::size_t a = std::stoul(run.substr(0, colon), nullptr, 16);
        for (std::size_t i = colon + 1; i < run.size(); i += 2, ++a) {
            // A byte that would land past base's end rejects the whole string. "0005:AABB" on a
            // 6-byte base writes 0005 and then fails at 0006.
            if (a >= base.size()) {
                return {};
            }
            base[a] = static_cast<char>(std::stoul(run.substr(i, 2), nullptr, 16));
        }
    }
    return base;
}

// The first addresses at which written differs from recorded, one "0xAAAA 0xRR -> 0xWW" line each,
// then how many bytes differ in all.
std::string firstDifferences(const std::string& recorded, const std::string& written) {
    // Only the first eight differences get a line of their own; the count goes on past them.
    constexpr int Shown = 8;
    std::string text;
    int count = 0;
    char line[40];
    // Only the common prefix is compared. A size mismatch gets its own line, and bytes past the
    // shorter string do not enter the count.
    for (std::size_t a = 0; a < std::min(recorded.size(), written.size()); ++a) {
        // count rises for every differing byte. The short-circuit then limits output to lines for
        // differences 1 through 8.
        if (recorded[a] != written[a] && ++count <= Shown) {
            std::snprintf(line, sizeof line, "0x%04zX 0x%02X -> 0x%02X\n", a,
                          static_cast<uint8_t>(recorded[a]), static_cast<uint8_t>(written[a]));
            text += line;
        }
    }
    if (recorded.size() != written.size()) {
        text += std::to_string(recorded.size()) + " bytes recorded, " +
                std::to_string(written.size()) + " written\n";
    }
    return text + std::to_string(count) + " bytes differ\n";
}

TEST(GoldenRecord, RunsRebuildTheImageAndNameTheFirstDifferences) {
    // Explicit lengths are needed because the strings hold a zero byte, which the char-pointer
    // constructor would stop at.
    const std::string base("\x00\x01\x02\x03\x04\x05", 6);
    const std::string image("\x00\xFF\xFE\x03\x04\xAA", 6);
    EXPECT_EQ(runsFrom(base, image), "0001:FFFE 0005:AA");
    EXPECT_EQ(applyRuns(base, runsFrom(base, image)), image);
    EXPECT_EQ(firstDifferences(base, image),
              "0x0001 0x01 -> 0xFF\n0x0002 0x02 -> 0xFE\n0x0005 0x05 -> 0xAA\n3 bytes differ\n");
    EXPECT_EQ(applyRuns(base, "0005:AABB"), "");
    EXPECT_EQ(applyRuns(base, "0001:F"), "");

    // Past the first eight only the count.
    const std::string erased(ImageSize, '\xFF');
    std::string written = erased;
    // Zeroes the 20 bytes 0x1F00 to 0x1F13. Lines appear for 0x1F00 to 0x1F07, followed by "20
    // bytes differ".
    for (std::size_t a = 0x1F00; a < 0x1F14; ++a) {
        written[a] = 0;
    }
    const std::string listed = firstDifferences(erased, written);
    EXPECT_NE(listed.find("0x1F07 0xFF -> 0x00\n20 bytes differ\n"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("0x1F08"), std::string::npos) << listed;
    EXPECT_EQ(applyRuns(erased, runsFrom(erased, written)), written);
}

// The recorded images by name, as fixtures/golden_images.txt lists their runs.
const std::map<std::string, std::string>& recordedRuns() {
    // The fixture is parsed once, on the first call. Each line is "NAME RUNS": empty lines and
    // lines starting with '#' are skipped, a later line with the same name replaces an earlier
    // one, and a name with no space maps to no runs, meaning the recorded image is base itself.
    static const std::map<std::string, std::string> runs = [] {
        std::map<std::string, std::string> m;
        std::istringstream in(test::readFile(std::filesystem::path(RQ810_SOURCE_DIR) / "tests" /
                                             "cli" / "fixtures" / "golden_images.txt"));
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t space = line.find(' ');
            if (!line.empty() && line[0] != '#') {
                m[line.substr(0, space)] =
                    space == std::string::npos ? std::string() : line.substr(space + 1);
            }
        }
        return m;
    }();
    return runs;
}

// The written image against its digest. On a difference: the first addresses at which it
// differs from the recorded image, and the line that would record it. The record itself must
// give the digest, so it never drifts from the digests it explains.
::testing::AssertionResult matchesRecord(const std::string& name, const std::string& base,
                                         const std::string& written, const std::string& digest) {
    // An unknown name, or runs that applyRuns rejects, leaves recorded empty, and that is reported
    // through the digest check below.
    const auto entry = recordedRuns().find(name);
    const std::string recorded =
        entry == recordedRuns().end() ? std::string() : applyRuns(base, entry->second);
    // The fixture is checked first. Any differences listed later therefore compare against an
    // image that really has the expected digest.
    if (sha256(recorded) != digest) {
        return ::testing::AssertionFailure()
               << name << ": its line in fixtures/golden_images.txt does not give " << digest;
    }
    // Success rests on the digest alone; the bytes are compared only when building a failure
    // message.
    if (sha256(written) == digest) {
        return ::testing::AssertionSuccess();
    }
    // The failure text gives the written digest, up to eight differing addresses, and a
    // replacement fixture line with the written image as runs over base.
    return ::testing::AssertionFailure()
           << name << " written with SHA-256 " << sha256(written) << ", recorded " << digest
           << "; first differing addresses (recorded -> written):\n"
           << firstDifferences(recorded, written) << "its line for fixtures/golden_images.txt:\n"
           << name << " " << runsFrom(base, written);
}

// Image i of the set: pure noise, noise of small values (most list indexes are valid), or an
// erased image with a band byte and channel records of in-band frequencies, names and small
// field values, so the codecs' paths for sound data run as well as their repairs.
std::string inputImage(std::mt19937& random, int i) {
    // Starts erased at 0xFF, so any byte that case 2 leaves alone stays 0xFF.
    std::string image(ImageSize, '\xFF');
    // i % 3 cycles through the three kinds. All images share one generator, so each image depends
    // on every draw made before it: changing one draw here moves every later image and its digest.
    switch (i % 3) {
        case 0:
            for (char& c : image) {
                c = static_cast<char>(random());
            }
            break;
        case 1:
            for (char& c : image) {
                // Byte values stay within 0 to 11.
                c = static_cast<char>(random() % 12);
            }
            break;
        default: {
            const BandInfo& band = Bands[random() % BandCount];
            image[addr::BandMarker] = static_cast<char>(band.marker);
            // From ChRegionSize to the end, each byte has a one-in-two chance of becoming a value
            // from 0 to 15; the rest stay 0xFF.
            for (std::size_t a = ChRegionSize; a < ImageSize; ++a) {
                if (random() % 2) {
                    image[a] = static_cast<char>(random() % 16);
                }
            }
            for (int r = 0; r < ChRecordCount; ++r) {
                // About a third of the records are skipped and stay erased.
                if (random() % 3 == 0) {
                    continue;
                }
                ChRecord record;
                // Every record byte starts at a value from 0 to 7; the frequency and name setters
                // then overwrite their fields.
                for (auto& b : record.bytes) {
                    b = static_cast<uint8_t>(random() % 8);
                }
                const auto span = static_cast<uint32_t>(band.rxFreMax - band.rxFreMin);
                // rx lies in [rxFreMin, rxFreMax), rounded down to a multiple of 500 above the
                // minimum. With a span of 10000 and a draw of 7321, the offset is 7000.
                const uint32_t rx =
                    static_cast<uint32_t>(band.rxFreMin) + (random() % span) / 500 * 500;
                record.setRxFrequency(rx);
                // Half the time tx equals rx; otherwise it is rx plus 60000.
                record.setTxFrequency(random() % 2 ? rx : rx + 60000);
                ChNameBytes name;
                for (auto& c : name) {
                    // Each name byte is an uppercase letter three times in four, and otherwise
                    // 0xFF. A letter costs a second draw.
                    c = static_cast<uint8_t>(random() % 4 ? 'A' + random() % 26 : 0xFF);
                }
                record.setNameBytes(name);
                // The finished record's bytes are copied into the image at its record address.
                for (std::size_t b = 0; b < ChRecordSize; ++b) {
                    image[recordAddress(r) + b] = static_cast<char>(record.bytes[b]);
                }
            }
            break;
        }
    }
    return image;
}

TEST(CliGolden, NewWritesTheRecordedImageOfEachBand) {
    // One digest per band index, in band order.
    const std::array<const char*, BandCount> expected = {
        "bd099c5178e3f4b85e75c1e5bd21eb025e31af47fd65dbc044abfea70982cfee",
        "8430960e536dd39c15187c5bc9a4d2e0b6f3618fd1a0f298abfe50138089563e",
        "6f29e63871aab2763bb6f84ff6a36781f5797710bcd991faf4969ad6a77995cf",
    };
    test::Cli cli;
    for (int band = 0; band < BandCount; ++band) {
        // The same output path is reused for every band, and each run overwrites the last.
        const auto out = cli.path("new.dat");
        const auto r = cli.run("new", {"--band", std::to_string(band), "-o", out});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Runs for new are relative to an all-0xFF image, so the fixture only lists the bytes that
        // new sets.
        EXPECT_TRUE(matchesRecord("new-band" + std::to_string(band), std::string(ImageSize, '\xFF'),
                                  test::readFile(out), expected[static_cast<std::size_t>(band)]));
    }
}

TEST(CliGolden, ResaveWritesTheRecordedImageOfSeededInputs) {
    // Digest i belongs to input i, drawn from the seed-27 stream. Adding or reordering entries
    // changes which input each digest must match.
    const std::array<const char*, 40> expected = {
        "69ee635fea630dd93750209e2df0db628183a104e1fea21877b435e2fa8d4feb",
        "45f9a72055ace107d0f5e8973b55a6d78bd7d73b080d9b4dcf62da14bc983f22",
        "70313e889232fb3f10745e6d43631cc289628dc45047f8a7d0d7922a5c91468d",
        "b4aea6c9e740be7f4368c2824d268c47bc94827cbd0494ff7f4605f0f7c7678d",
        "98f4b155dae850b3ff90f89105fe9995e8a5c6ee586712f8893a1a672ae20b89",
        "39a47371354130fa3b4d84578990f2c5ca14f68c47c212a64440f5a0e0c4cb61",
        "d92624f24b257ac597c699838d3611ef983838e99de975fbb4d562fedb4fc79c",
        "50776a7482c095d72abd90c7bfa3ff2bf02570eef2ba9f0370a2a9036c187555",
        "56bcaeb53dc14a150613fd2ef42d9910dc6147bd14b280019256361d6837d27c",
        "1cb64f0918531375288bbaccff84f59d519705e05e7427ee2637e4fb89558da0",
        "278896474e68464207f34704c8159a713d3621abf37bff3ce6816acc87d0f424",
        "c4850ed20be296d65e81469eb8a162c7861234adf1c8142f3ea5d9e08206b214",
        "ccf5209d962198089041a5f5219908444254d73af0aaeec156d420db959cd11d",
        "e1e20e559a1deb7ac25f171e7aa757bd8e0ce19876e4f98c439c2ddbfd76a4be",
        "a75fee6789280dcbc199f4e8cd6a66b2508c5390c85f58def017730db9c350ac",
        "73904ef49cbc7612e7ecd96e17cff45de8467a34bb587b9165f7df0741fbe762",
        "82e05f03d41ef49bd75fa34adf60a19b02fbefb974375e49827247135e187f7f",
        "74a5b8e79ae4256448f2c0f0f19f3fc2cb365ef4b7de3b0c5619298851eae733",
        "1ad55fd9a9b476e5adecf48c3f98e6197e3b83dc88fe483242b26a91db61de2e",
        "5b1ff2a81512e6d72155b79ec807f512d54b110455459cacf859abc611310437",
        "a4da7bf6c0aa97a1a3ec606472e2818d5c410579b7464cb19adf2318d60fa669",
        "3118a1be4fc5294d1044bb49b7101c56e891ff0a35768aae9232268ef1ed17cc",
        "578914fa85ff211e3c7cfd3f45da25bc3e1860220db66cec4b74c9b767789e46",
        "d7e81148a19a1c666d594d60a06f6f7471c2d7d1c428b226ad4b08debfcd6114",
        "7a28acd1de7b8d32646adee68ece18f56ed34b2df560451a997837a96eda1798",
        "bc29dc842054d082c9a71fc36da5278b3b8d3e4f3cac793133498e34e896a263",
        "7bfaf856246aead0e107a642548a7a54e1cc1363f0f3bf43aca46bb5ebf65d2c",
        "b3e88b6186cda881330ebadf1f09d7e33b00331f8e3f5e86266340f94a2c6c9e",
        "e7ae2d310aa19ea5c9d6e0cd91b7fb1effa9c06a98f23ee3023f7b725460b742",
        "adddaace337788c3ef66a980b5562acbe759d17cf4a9f0fa72f98fceaed9cfe4",
        "151a82fb5cb567211c46a0d79395d4a7b8117cef061b3f5c88c812fcd4615e67",
        "87a45725c826b971eeba787ad8c8a069d5c983e03dd23672ee420ef746bb9b42",
        "fda912fc4ca2c528aaa86f06746df150528137385bdef45459ec37a093133bf0",
        "b5ffa387583544325332da68201f970e135b72c01ac3e192a0c35f12c9c51003",
        "96960836390d5968aec7f1cd226840c86c96d8f526f3e402a679504e83296192",
        "63994ed781b49765191ae5392bf28f6b997203e35d4debb6463feeed62448824",
        "aef872fa7b1daa0efa0670ca069e7246a416c357c0cf71c1bd6c3761242d7016",
        "028dc857408a99cb0b553b8d49674a7be5792d9ab1304b4154a745d11c0758d9",
        "a30ec1cf7ca519585da846439f148fa90f55065000fd90fc888826a50ce3394a",
        "206963e4796cb79b4c4cf9f63514d06e89714cb46551aeb5a5f7db12ed1943d7",
    };
    test::Cli cli;
    // std::mt19937's output sequence is fixed by the C++ standard, and only its raw output with %
    // is used, so the inputs come out the same on every platform.
    std::mt19937 random(27);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Inputs must be generated in index order so that each one gets the same draws as when it
        // was recorded.
        const std::string input = inputImage(random, static_cast<int>(i));
        test::writeFile(cli.path("in.dat"), input);
        const auto r = cli.run("resave", {cli.path("in.dat"), "-o", cli.path("out.dat")});
        // A failing run stops the loop, since later inputs would be checked against output that
        // was never written.
        ASSERT_EQ(r.exitCode, 0) << "image " << i << ": " << r.err;
        // Runs here are relative to the input image, and the input's own digest is added to
        // identify it.
        EXPECT_TRUE(matchesRecord("resave-" + std::to_string(i), input,
                                  test::readFile(cli.path("out.dat")), expected[i]))
            << "input " << sha256(input);
    }
}

}  // namespace
}  // namespace rq810

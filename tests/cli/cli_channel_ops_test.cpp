/*
 * Tests the channels-move, channels-copy and channels-sort verbs by writing a fixed image, running
 * each verb into a fresh output file and comparing that file with a resaved copy of the image.
 * OpsBench builds that resaved baseline once per test, so each expectation is a list of
 * target/source record pairs over it. Failing runs are expected to leave no output file at all.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "channels/ch_name.h"
#include "channels/channel_record.h"
#include "cli/cli_support.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

// Left 03, 05 and 12 hold open channels 145.0, 144.0 and 146.0 MHz named C, A and B.
std::string opsImage() {
    MemoryImage image;
    InitTempArray(image);
    const std::tuple<int, uint32_t, const char*> channels[] = {
        {3, 14500000, "C"}, {5, 14400000, "A"}, {12, 14600000, "B"}};
    for (auto [pos, rx, name] : channels) {
        ChRecord r;
        // Zeroing the record first makes its bytes depend only on the frequency and name set
        // below.
        r.bytes.fill(0);
        r.setRxFrequency(rx);
        r.setNameBytes(ChNameToIic(name));
        image.copyIn(recordAddress(pos), r.bytes);
    }
    return {image.bytes().begin(), image.bytes().end()};
}

std::string recordAt(const std::string& file, int index) {
    return file.substr(recordAddress(index), ChRecordSize);
}

struct OpsBench {
    test::Cli cli;
    std::string resaved;
    OpsBench() {
        test::writeFile(cli.path("k.dat"), opsImage());
        // Comparing against a resaved file rather than the raw image keeps any change that saving
        // itself makes from counting as the verb's effect.
        EXPECT_EQ(cli.run("resave", {cli.path("k.dat"), "-o", cli.path("a.dat")}).exitCode, 0);
        resaved = test::readFile(cli.path("a.dat"));
    }
    // Runs the verb on k.dat into out.dat; the file written, empty when none was.
    std::string run(const std::string& verb, std::vector<std::string> args, int status = 0) {
        args.push_back("-o");
        args.push_back(cli.path("out.dat"));
        // Removing the previous output lets an empty return show that a failing run wrote nothing.
        std::filesystem::remove(cli.path("out.dat"));
        auto r = cli.run(verb, args);
        EXPECT_EQ(r.exitCode, status) << r.err;
        return std::filesystem::exists(cli.path("out.dat")) ? test::readFile(cli.path("out.dat"))
                                                            : std::string();
    }
    // out equals the resaved file except for the records given, which hold those of sources.
    void expectRecords(const std::string& out, const std::vector<std::pair<int, int>>& moved) {
        ASSERT_EQ(out.size(), resaved.size());
        std::string expected = resaved;
        for (auto [target, source] : moved) {
            // Sources are read from the baseline, not from expected, so shifts and rotations such
            // as 3 from 12 and 4 from 3 still see the records as they were before the move.
            expected.replace(recordAddress(target), ChRecordSize, recordAt(resaved, source));
        }
        EXPECT_EQ(out, expected);
    }
};

TEST(CliChannelOps, MoveTakesARecordOutAndPutsItInElsewhere) {
    OpsBench b;
    const std::string k = b.cli.path("k.dat");
    // Moving 12 to 03 puts the old 12 at 3 and shifts 03 through 11 up one place, so 4 gets 3 and
    // 12 gets 11.
    std::vector<std::pair<int, int>> moved{{3, 12}};
    for (int p = 4; p <= 12; ++p) {
        moved.push_back({p, p - 1});
    }
    b.expectRecords(b.run("channels-move", {k, "12", "03"}), moved);
    const int r = ChGroupSize;
    // The expectations place L0 at group offset 100 and u1 at 103; moving L0 to u1 rotates those
    // four records down one place.
    b.expectRecords(
        b.run("channels-move", {"--group", "R", k, "L0", "u1"}),
        {{r + 100, r + 101}, {r + 101, r + 102}, {r + 102, r + 103}, {r + 103, r + 100}});
    EXPECT_EQ(b.run("channels-move", {k, "99", "L0"}, 1), "");
    EXPECT_EQ(b.run("channels-move", {k, "CALL", "3"}, 1), "");
    // A malformed position exits with status 2, while the refused positions above exit with 1.
    EXPECT_EQ(b.run("channels-move", {k, "3", "100x"}, 2), "");
}

TEST(CliChannelOps, CopyWritesWholeRecordsAndRefusesWhatDoesNotFit) {
    OpsBench b;
    const std::string k = b.cli.path("k.dat");
    const int r = ChGroupSize;
    // Three records starting at 3 land at 97, 98 and 99 of group R.
    b.expectRecords(b.run("channels-copy", {"--to-group", "R", "--count", "3", k, "3", "97"}),
                    {{r + 97, 3}, {r + 98, 4}, {r + 99, 5}});
    // Starting at 98, the third record would fall past 99, so the whole copy is refused.
    EXPECT_EQ(b.run("channels-copy", {"--count", "3", k, "3", "98"}, 1), "");
    EXPECT_EQ(b.run("channels-copy", {k, "3", "CALL"}, 1), "");
    // VFO is copied to the same slot of the other group.
    b.expectRecords(b.run("channels-copy", {"--to-group", "R", k, "VFO", "VFO"}),
                    {{r + chpos::Vfo, chpos::Vfo}});
}

TEST(CliChannelOps, SortByFrequencyOrNameWithClosedLast) {
    OpsBench b;
    const std::string k = b.cli.path("k.dat");
    // 03 C 145.0, 05 A 144.0, 12 B 146.0; the closed positions keep their order after them.
    std::vector<std::pair<int, int>> byFrequency{{0, 5}, {1, 3}, {2, 12}};
    std::vector<std::pair<int, int>> byName{{0, 5}, {1, 12}, {2, 3}};
    int next = 3;
    // Every closed position from 0 to 15 follows the three open ones in its original order, the
    // same for both keys.
    for (int p = 0; p <= 15; ++p) {
        if (p != 3 && p != 5 && p != 12) {
            byFrequency.push_back({next, p});
            byName.push_back({next, p});
            ++next;
        }
    }
    // --from is left out here, and the expectations still start at 0.
    b.expectRecords(b.run("channels-sort", {"--to", "15", k}), byFrequency);
    b.expectRecords(b.run("channels-sort", {"--by", "name", "--from", "0", "--to", "15", k}),
                    byName);
    EXPECT_EQ(b.run("channels-sort", {"--from", "90", "--to", "L0", k}, 1), "");
    // An unknown sort key exits with status 2, like the malformed position in the move test.
    EXPECT_EQ(b.run("channels-sort", {"--by", "power", k}, 2), "");
}

}  // namespace
}  // namespace rq810

// diff --explain and audit: two images, or a data file and radios, compared in words.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "channels/channel_record.h"
#include "cli/cli_support.h"
#include "comm/band.h"
#include "comm/job_log.h"
#include "image/memory_image.h"
#ifndef _WIN32
#include "support/sim_process.h"
#endif

namespace rq810 {
namespace {

namespace fs = std::filesystem;
#ifndef _WIN32
using test::SimProcess;
#endif

// Address of a byte that fleetImage sets to 0, so images built from it agree there.
constexpr std::size_t TotAddress = 0x1CD3;

std::string imageBytes(const MemoryImage& image) {
    return {image.bytes().begin(), image.bytes().end()};
}

// A radio's image of the first band with channel L 05 on 145.50000 MHz.
MemoryImage fleetImage() {
    MemoryImage image;
    InitTempArray(image);
    // bandByte(0) marks the image for the band the diff names 134-175.995 MHz.
    image.set(addr::BandMarker, bandByte(0));
    ChRecord r;
    // A zeroed record at L05 with only the receive frequency set, 14550000 for 145.50000 MHz.
    r.bytes.fill(0);
    r.setRxFrequency(14550000);
    image.copyIn(recordAddress(5), r.bytes);
    image.set(TotAddress, 0);
    return image;
}

// Takes the image by value and changes only L05's receive frequency to 145.52500, which touches
// two bytes, 0x00A2 and 0x00A3.
MemoryImage retuned(MemoryImage image) {
    ChRecord r;
    image.copyOut(recordAddress(5), r.bytes);
    r.setRxFrequency(14552500);
    image.copyIn(recordAddress(5), r.bytes);
    return image;
}

// diff reads no settings file.
test::ProgramResult diff(std::vector<std::string> args) {
    args.insert(args.begin(), "diff");
    return test::runProgram("rq810-cli", args);
}

// cli is declared after the constructor, but as a member it is built before the constructor body
// runs, so cli.path is ready when both files are written.
struct ComparePair {
    ComparePair() {
        test::writeFile(cli.path("a.dat"), imageBytes(fleetImage()));
        test::writeFile(cli.path("b.dat"), imageBytes(retuned(fleetImage())));
    }
    test::Cli cli;
};

TEST(CliCompare, DiffExplainsInWordsAndPlainDiffKeepsItsLines) {
    ComparePair files;
    const auto words = diff({"--explain", files.cli.path("a.dat"), files.cli.path("b.dat")});
    // diff exits 1 when the images differ and 0 when they match, as the same-file case below
    // shows.
    EXPECT_EQ(words.exitCode, 1) << words.err;
    EXPECT_EQ(words.out, "channel L 05: receive frequency 145.50000 -> 145.52500\n");

    const auto plain = diff({files.cli.path("a.dat"), files.cli.path("b.dat")});
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_EQ(plain.out, "0x00A2 channel L05 50 -> 52\n0x00A3 channel L05 00 -> 50\n");

    const auto csv =
        diff({"--explain", "--format", "csv", files.cli.path("a.dat"), files.cli.path("b.dat")});
    // The bits column gives, for each changed byte, the bits that differ: 0x50 -> 0x52 is 02 and
    // 0x00 -> 0x50 is 50.
    EXPECT_EQ(csv.out,
              "area,item,field,a,b,bits\r\n"
              "channel,L 05,receive frequency,145.50000,145.52500,0x00A2:02 0x00A3:50\r\n");

    const auto chinese =
        diff({"--explain", "--language", "zh", files.cli.path("a.dat"), files.cli.path("b.dat")});
    EXPECT_EQ(chinese.out, "信道 L 05: 接收频率 145.50000 -> 145.52500\n");

    const auto same = diff({"--explain", files.cli.path("a.dat"), files.cli.path("a.dat")});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out, "");
    const auto xml =
        diff({"--explain", "--format", "xml", files.cli.path("a.dat"), files.cli.path("b.dat")});
    // Only text and csv are accepted for --format; anything else is a usage error, exit 2.
    EXPECT_EQ(xml.exitCode, 2);
    EXPECT_NE(xml.err.find("--format must be text or csv"), std::string::npos) << xml.err;
}

TEST(CliCompare, DiffLeavesOutTheDateAndIdsOnRequest) {
    ComparePair files;
    MemoryImage stamped = fleetImage();
    stamped.set(0x1C58, 24);
    stamped.set(0x1D06, 0x31);  // DTMF ID code
    test::writeFile(files.cli.path("c.dat"), imageBytes(stamped));
    const auto all = diff({"--explain", files.cli.path("a.dat"), files.cli.path("c.dat")});
    // The two changed bytes give two explained lines.
    EXPECT_EQ(test::lines(all.out).size(), 2u) << all.out;
    const auto none = diff({"--explain", "--ignore-date", "--ignore-ids", files.cli.path("a.dat"),
                            files.cli.path("c.dat")});
    EXPECT_EQ(none.exitCode, 0) << none.out;
    EXPECT_EQ(none.out, "");
}

// A radio of another band is one line first; the rest follows with --all. A channel closed in one
// file and open in the other is one line, and a file pair that differs only where nobody looks
// still differs.
TEST(CliCompare, DiffTellsTwoBandsAndClosedChannelsInALine) {
    ComparePair files;
    MemoryImage other = retuned(fleetImage());
    // bandByte(2) gives the 400-479.995 MHz band, so the other file is for a different radio.
    other.set(addr::BandMarker, bandByte(2));
    test::writeFile(files.cli.path("c.dat"), imageBytes(other));
    const std::string band =
        "band: 134-175.995 MHz -> 400-479.995 MHz: the images are for different radios\n";
    const auto first = diff({"--explain", files.cli.path("a.dat"), files.cli.path("c.dat")});
    EXPECT_EQ(first.exitCode, 1) << first.err;
    // Without --all the band line stands alone and hides the L05 change that --all adds after it.
    EXPECT_EQ(first.out, band);
    const auto all = diff({"--explain", "--all", files.cli.path("a.dat"), files.cli.path("c.dat")});
    EXPECT_EQ(all.out, band + "channel L 05: receive frequency 145.50000 -> 145.52500\n");

    MemoryImage closed = fleetImage();
    // Byte 31 of L05's record set to 0xFF makes L05 read as empty, so its whole entry is one line.
    closed.set(recordAddress(5) + 31, 0xFF);
    closed.set(recordAddress(9), 0x12);  // L 09 closed in both
    test::writeFile(files.cli.path("d.dat"), imageBytes(closed));
    const auto channel = diff({"--explain", files.cli.path("d.dat"), files.cli.path("a.dat")});
    EXPECT_EQ(channel.exitCode, 1);
    // The fixture's tone bytes are no tone: raw, as a value outside its list shows.
    EXPECT_EQ(channel.out, "channel L 05: empty -> 145.50000 MHz, ?0, Low1\n");
    test::writeFile(files.cli.path("e.dat"), imageBytes(closed));
    closed.set(recordAddress(9), 0x34);
    test::writeFile(files.cli.path("f.dat"), imageBytes(closed));
    // e.dat and f.dat differ only in L09, closed in both, so diff still exits 1 but explains
    // nothing unless --all is given, which shows one line.
    const auto unseen = diff({"--explain", files.cli.path("e.dat"), files.cli.path("f.dat")});
    EXPECT_EQ(unseen.exitCode, 1);
    EXPECT_EQ(unseen.out, "");
    EXPECT_EQ(
        test::lines(
            diff({"--explain", "--all", files.cli.path("e.dat"), files.cli.path("f.dat")}).out)
            .size(),
        1u);
}

#ifndef _WIN32
// The job log's lines after the header.
std::vector<std::string> jobLines(const fs::path& log) {
    // A missing log counts as no lines, so the counts below start from zero.
    if (!fs::exists(log)) {
        return {};
    }
    const std::vector<std::string> all = test::lines(test::readFile(log));
    return {all.begin() + 1, all.end()};
}

std::string lineOf(const std::vector<std::string>& lines, const std::string& device) {
    // Returns the first line holding the device between commas, or an empty string when none does,
    // so a failed find prints an empty line.
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find("," + device + ",") != std::string::npos;
    });
    return it == lines.end() ? std::string() : *it;
}
#endif

// Three radios at once: one as the file, one retuned, one that goes silent.
TEST(CliCompare, AuditsEveryRadioAgainstTheFile) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    test::Cli cli;
    test::writeFile(cli.path("fleet.dat"), imageBytes(fleetImage()));
    test::writeFile(cli.path("retuned.dat"), imageBytes(retuned(fleetImage())));
    SimProcess same({"--image", cli.path("fleet.dat")});
    SimProcess changed({"--image", cli.path("retuned.dat")});
    const fs::path backups = cli.dir / "Data" / "Backups";

    const auto two = cli.run(
        "audit", {"--port", same.device(), "--port", changed.device(), cli.path("fleet.dat")});
    EXPECT_EQ(two.exitCode, 1) << two.err;
    const std::vector<std::string> out = test::lines(two.out);
    ASSERT_EQ(out.size(), 3u) << two.out;
    EXPECT_EQ(out[0], same.device() + ": same as " + cli.path("fleet.dat"));
    EXPECT_EQ(out[1], changed.device() + ": 1 difference from " + cli.path("fleet.dat") +
                          " (file -> radio)");
    EXPECT_EQ(out[2], "  channel L 05: receive frequency 145.50000 -> 145.52500");

    // Each audited radio adds one log line and one read backup.
    std::vector<std::string> log = jobLines(backups / JobLogName);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(lineOf(log, same.device()).find(",audited: same,off,"), std::string::npos)
        << lineOf(log, same.device());
    EXPECT_NE(lineOf(log, changed.device()).find(",audited: differs 1,off,"), std::string::npos)
        << lineOf(log, changed.device());
    const auto reads = std::count_if(fs::directory_iterator(backups), fs::directory_iterator(),
                                     [](const fs::directory_entry& e) {
                                         return e.path().filename().string().starts_with("read");
                                     });
    EXPECT_EQ(reads, 2);

    const auto one = cli.run("audit", {"--port", same.device(), cli.path("fleet.dat")});
    EXPECT_EQ(one.exitCode, 0) << one.err;

    // This radio stops answering after 20 commands, so its read fails while the other is still
    // audited.
    SimProcess silent({"--silent-after", "20"});
    const auto lost = cli.run("audit", {"--port", same.device(), "--port", silent.device(),
                                        "--ignore-date", cli.path("retuned.dat")});
    // Exit 2 marks a radio that could not be read, above the exit 1 for a difference.
    EXPECT_EQ(lost.exitCode, 2) << lost.out;
    EXPECT_NE(lost.out.find(silent.device() + ": Communication failed"), std::string::npos)
        << lost.out;
    log = jobLines(backups / JobLogName);
    // Two lines from the first run, one from the single-radio run and two from this one make five;
    // the last is the silent radio's.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_NE(log[4].find(",failed,off,"), std::string::npos) << log[4];
#endif
}

}  // namespace
}  // namespace rq810

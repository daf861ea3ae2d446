// info, read and write through the real binary, the transfers against rq810-sim.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "channels/band_table.h"
#include "channels/channel_record.h"
#include "cli/cli_support.h"
#include "comm/band.h"
#include "comm/com_date.h"
#ifndef _WIN32
#include "support/sim_process.h"
#endif

namespace rq810 {
namespace {

namespace fs = std::filesystem;
#ifndef _WIN32
using test::SimProcess;

// Matched against standard error character for character, so the text must stay exactly as the
// program prints it.
const std::string CommFailed = "Communication failed,please check commuication port!";

// Every byte differs from its neighbours and from an erased image; the band byte is band's.
MemoryImage radioPattern(int band) {
    // Each address gets (a * 7 + 3) & 0x7F: address 0 holds 3, address 1 holds 10, and address 18
    // wraps from 129 to 1. Neighbours always differ by 7 modulo 128, so a byte shifted by one
    // address shows up in a comparison.
    MemoryImage image;
    for (std::size_t a = 0; a < ImageSize; ++a) {
        image.set(a, static_cast<uint8_t>((a * 7 + 3) & 0x7F));
    }
    // The band marker is set after the loop so that this one address holds the band byte rather
    // than the pattern value.
    image.set(addr::BandMarker, bandByte(band));
    return image;
}

// Collects the entries of a folder in sorted name order.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    // Errors go to ec rather than throwing, so a missing folder gives an empty list.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Keeps the files whose name starts with the prefix, such as "read-" or "write-", so read and
// write backups can be counted apart in one folder.
std::vector<fs::path> backupsStarting(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const fs::path& p : filesIn(folder)) {
        if (p.filename().string().starts_with(prefix)) {
            found.push_back(p);
        }
    }
    return found;
}
#endif

TEST(CliInfo, FourLinesFromTheImage) {
    MemoryImage known;
    InitTempArray(known);
    // The expected text below reads this marker as band 1 and its 340 to 399.995 MHz range.
    known.set(addr::BandMarker, 0x79);
    known.copyIn(addr::SoftVersion, std::vector<uint8_t>{0x01, 0x05, 0x09, 0x03, 0x15});
    // Year, month and day bytes; the expected line shows 24, 3, 5 as 2024.3.5.
    known.copyIn(addr::LastWriteYear, std::vector<uint8_t>{24, 3, 5});
    // A record with every byte zero except its receive frequency is enough to count as a channel.
    ChRecord open;
    open.bytes.fill(0);
    open.setRxFrequency(34512500);
    // Left 00, 42 and L0 count; CALL is never counted. Right U1 counts.
    for (int record : {0, 42, 100, chrec::LeftCall, recordIndexOf(1, 103)}) {
        known.copyIn(recordAddress(record), open.bytes);
    }
    // Same channels as known, so the counts stay at 3 and 1, but with a marker and a month of 13
    // that info must report as unknown rather than reject.
    MemoryImage odd = known;
    odd.set(addr::BandMarker, 0x12);
    odd.copyIn(addr::LastWriteYear, std::vector<uint8_t>{24, 13, 5});

    struct Case {
        const char* name;
        MemoryImage image;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"known", known,
         "band: 1 (340.000 - 399.995MHz)\nsoftware: V1.5 --- 2009.03.15\n"
         "last write: 2024.3.5\nchannels: left 3, right 1\n"},
        {"unknown band and date", odd,
         "band: unknown (0x12)\nsoftware: V1.5 --- 2009.03.15\n"
         "last write: Unknown Time\nchannels: left 3, right 1\n"},
    };
    test::Cli cli;
    for (const Case& c : cases) {
        // The same file name is reused; each case overwrites it before running info.
        test::writeFile(cli.path("i.dat"), test::imageText(c.image));
        const auto r = cli.run("info", {cli.path("i.dat")});
        EXPECT_EQ(r.exitCode, 0) << c.name << r.err;
        EXPECT_EQ(r.out, c.expected) << c.name;
    }
}

TEST(CliRead, WritesTheRadioImageKeepsABackupAndPrunesOldOnes) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    test::Cli cli;
    const MemoryImage radio = radioPattern(2);
    test::writeFile(cli.path("radio.dat"), test::imageText(radio));
    SimProcess sim({"--image", cli.path("radio.dat")});
    // An empty device name means the simulator did not get a pseudo-terminal, and nothing after
    // this could talk to it.
    ASSERT_FALSE(sim.device().empty());
    // COM3 through the settings' port table; the settings file itself is never written.
    test::writeFile(cli.settings,
                    test::readFile(cli.settings) + "\n[Ports]\nCOM3=" + sim.device() + "\n");
    // Snapshot taken after the port table is added, so the check at the end shows the read itself
    // left the settings untouched.
    const std::string settingsBefore = test::readFile(cli.settings);
    const fs::path backups = cli.dir / "Data" / "Backups";
    fs::create_directories(backups);
    // A read backup dated long ago, which the read must prune, and a write backup that must
    // survive.
    test::writeFile(backups / "read-20000101-000000.dat", "old");
    test::writeFile(backups / "write-29991231-000000.dat", "kept");

    auto r = cli.run("read", {"--port", "COM3", "-o", cli.path("out.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(test::readFile(cli.path("out.dat")) == test::imageText(radio));
    const auto reads = backupsStarting(backups, "read-");
    // One read backup left: the old one removed, the new one added by this read.
    ASSERT_EQ(reads.size(), 1u) << "the year-old copy is pruned, the new one kept";
    EXPECT_NE(reads[0].filename(), "read-20000101-000000.dat");
    EXPECT_TRUE(test::readFile(reads[0]) == test::imageText(radio));
    EXPECT_TRUE(fs::exists(backups / "write-29991231-000000.dat"));
    EXPECT_TRUE(test::readFile(cli.settings) == settingsBefore);

    // A range reads only its own bytes; --trace shows the traffic.
    r = cli.run("read", {"--port", sim.device(), "-o", cli.path("part.dat"), "--start", "40",
                         "--end", "7f", "--trace"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string part = test::readFile(cli.path("part.dat"));
    // A range read still writes a file of full image size.
    ASSERT_EQ(part.size(), ImageSize);
    EXPECT_TRUE(part.substr(0x40, 0x40) == test::imageText(radio).substr(0x40, 0x40));
    // The bytes just outside 0x40..0x7F differ from the radio's, so nothing beyond the range was
    // copied.
    EXPECT_NE(part[0x3F], test::imageText(radio)[0x3F]);
    EXPECT_NE(part[0x80], test::imageText(radio)[0x80]);
    // The single 64-byte block request of the range, 0x40 to 0x7F, and its reply, in the trace.
    EXPECT_NE(r.out.find("Tx: 52 00 40 40 \nRx: 57 00 40 40 \n"), std::string::npos) << r.out;
    // Each exchange is timed below its bytes: since the start, and its wait against the allowed.
    const std::regex timed(
        R"(\n    at \d+\.\d ms: reply after \d+\.\d ms \(allowed 131 ms\)\nTx: )");
    // Four timed exchanges: three for the wake-up handshake and one for the block.
    EXPECT_EQ(std::distance(std::sregex_iterator(r.out.begin(), r.out.end(), timed),
                            std::sregex_iterator()),
              4)
        << "the wake-up's handshake (three exchanges) and the one block, before the end: " << r.out;
#endif
}

TEST(CliWrite, WritesStampsVerifiesAndCatchesACorruptedMemory) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"--band", "1", "-o", cli.path("new.dat")}).exitCode, 0);
    const std::string file = test::readFile(cli.path("new.dat"));
    // The radio holds the pattern of the same band as new.dat, so the write is accepted and its
    // effect is visible.
    const std::string radio = test::imageText(radioPattern(1));
    test::writeFile(cli.path("radio.dat"), radio);
    const fs::path backups = cli.dir / "Data" / "Backups";
    {
        SimProcess sim({"--image", cli.path("radio.dat"), "--save", cli.path("saved.dat")});
        auto r = cli.run("write", {"--port", sim.device(), cli.path("new.dat"), "--verify"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Stopped before saved.dat is read, so the simulator has written its memory out.
        sim.stop();
        // The radio holds the copy kept before the write, collected and date-stamped, over the
        // settings' write range, the whole image.
        const auto writes = backupsStarting(backups, "write-");
        ASSERT_EQ(writes.size(), 1u);
        const std::string sent = test::readFile(writes[0]);
        EXPECT_TRUE(test::readFile(cli.path("saved.dat")) == sent);
        // The stamped write date differs from the file's, while the check below shows new.dat on
        // disk keeps its own.
        EXPECT_NE(sent.substr(addr::LastWriteYear, 3), file.substr(addr::LastWriteYear, 3));
        EXPECT_TRUE(test::readFile(cli.path("new.dat")) == file)
            << "the file itself is not stamped";
        EXPECT_TRUE(backupsStarting(backups, "read-").empty())
            << "the verify's read-back is no read of the radio";
    }
    {
        // A fresh simulator starts from the radio pattern again and overwrites saved.dat.
        SimProcess sim({"--image", cli.path("radio.dat"), "--save", cli.path("saved.dat")});
        auto r = cli.run("write", {"--port", sim.device(), cli.path("new.dat"), "--start", "40",
                                   "--end", "7F", "--verify"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        sim.stop();
        const std::string saved = test::readFile(cli.path("saved.dat"));
        // Only 0x40..0x7F comes from the file; both sides keep the radio's bytes.
        EXPECT_TRUE(saved.substr(0x40, 0x40) == file.substr(0x40, 0x40));
        EXPECT_TRUE(saved.substr(0, 0x40) == radio.substr(0, 0x40));
        EXPECT_TRUE(saved.substr(0x80) == radio.substr(0x80));
    }
    // Every fifth block is stored wrong but acknowledged: --verify notices.
    SimProcess flaky({"--band", "1", "--store-corrupt", "5"});
    auto r = cli.run("write", {"--port", flaky.device(), cli.path("new.dat"), "--verify"});
    EXPECT_EQ(r.exitCode, 1);
    // The listed addresses step by 0x140, five 64-byte blocks, matching one corrupt block in every
    // five.
    EXPECT_EQ(r.err,
              "rq810-cli write: verify failed: 25 bytes differ from what was written, first at "
              "0x0100 0x0240 0x0380 0x04C0 0x0600 0x0740 0x0880 0x09C0\n");
#endif
}

TEST(CliTransfer, FailuresExitOneWithOneLineAndUsageTwo) {
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"-o", cli.path("new.dat")}).exitCode, 0);
    // Later cases read into this file, and the last check shows a failed transfer left it as it
    // was.
    test::writeFile(cli.path("keep.dat"), "not touched");
    struct Case {
        const char* name;
        test::ProgramResult result;
        int exitCode;
        std::string err;
    };
    // Usage errors such as a missing port, COM17, a start without an end or a start above the end
    // exit 2; failures against a port or a radio exit 1.
    std::vector<Case> cases = {
        {"missing device",
         cli.run("read", {"--port", cli.path("nothing"), "-o", cli.path("x.dat")}), 1,
         "rq810-cli read: Failed to open port! " + cli.path("nothing") +
             ": no such device. Connect the programming cable, or choose another port.\n"},
        {"COM16 without a usable device",
         cli.run("read", {"--port", "COM16", "-o", cli.path("x.dat")}), 1, ""},
        {"no port", cli.run("read", {"-o", cli.path("x.dat")}), 2, ""},
        {"port out of range", cli.run("read", {"--port", "COM17", "-o", cli.path("x.dat")}), 2, ""},
        {"start alone", cli.run("write", {"--port", "COM1", "--start", "10", cli.path("new.dat")}),
         2, ""},
        {"address not hexadecimal",
         cli.run("read", {"--port", "COM1", "-o", "x", "--start", "0", "--end", "2000"}), 2, ""},
        {"start above end",
         cli.run("read", {"--port", "COM1", "-o", "x", "--start", "20", "--end", "10"}), 2, ""},
    };
#ifndef _WIN32
    // The radios are pseudo-terminals, which Windows has none of.
    SimProcess silent({"--silent-after", "0"});
    // A radio of band 2, while new.dat is band 0, so a write to it must be refused.
    SimProcess otherBand({"--band", "2"});
    std::string settingsText = test::readFile(cli.settings);
    // The length 16 is that of "ReadEndAddr=1FFF", so the whole setting is replaced; if the text
    // were absent, find would give npos and replace would throw.
    settingsText.replace(settingsText.find("ReadEndAddr=1FFF"), 16, "ReadEndAddr=2000");
    const std::string beyond = cli.path("beyond.ini");
    test::writeFile(beyond, settingsText);
    // Both programs are started before either is waited on, so the silent read's retries and the
    // refused write run side by side.
    test::RunningProgram abandonedRead("rq810-cli", {"read", "--settings", cli.settings, "--port",
                                                     silent.device(), "-o", cli.path("keep.dat")});
    test::RunningProgram refusedWrite("rq810-cli", {"write", "--settings", cli.settings, "--port",
                                                    otherBand.device(), cli.path("new.dat")});
    const std::vector<Case> radioCases = {
        {"silent radio", abandonedRead.wait(), 1,
         "rq810-cli read: " + CommFailed + " (the read gave up after 12 failed attempts)\n"},
        {"radio of another band", refusedWrite.wait(), 1,
         "rq810-cli write: Frequency range is not right! radio: 400-479.995 MHz, data: "
         "134-175.995 MHz\n"},
        {"image of another band",
         cli.run("write", {"--port", otherBand.device(), "--band", "2", cli.path("new.dat")}), 1,
         "rq810-cli write: " + cli.path("new.dat") +
             " is an image of band 0 (0x5A at 0x1F05), not band 2\n"},
        {"no file", cli.run("read", {"--port", silent.device()}), 2, ""},
        {"end address of the settings beyond the memory",
         test::RunningProgram("rq810-cli", {"read", "--settings", beyond, "--port", silent.device(),
                                            "-o", cli.path("x.dat")})
             .wait(),
         1,
         "rq810-cli read: The end address of the read or write lies beyond the radio's memory "
         "(0000 to 1FFF H). Nothing was transferred: correct the address.\n"},
    };
    // Appended after the cases that need no radio, so the same checks below cover both.
    cases.insert(cases.end(), radioCases.begin(), radioCases.end());
#endif
    // The retries a transfer said come before the line that names the cause.
    const std::regex retry(
        R"(retrying (block 0x[0-9A-F]{4}|the handshake) \(retry \d+ of 11\): .+\n)");
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.exitCode, c.exitCode) << c.name << ": " << c.result.err;
        // What is left after removing the retry lines must be the one line naming the cause.
        const std::string cause = std::regex_replace(c.result.err, retry, "");
        const auto retries =
            std::distance(std::sregex_iterator(c.result.err.begin(), c.result.err.end(), retry),
                          std::sregex_iterator());
        // Only the silent radio retries, and it uses all 11 before giving up.
        EXPECT_EQ(retries, std::string(c.name) == "silent radio" ? 11 : 0) << c.name;
        EXPECT_EQ(std::count(cause.begin(), cause.end(), '\n'), 1) << c.name;
        // The cause comes last, after any retries.
        EXPECT_TRUE(c.result.err.ends_with(cause)) << c.name;
        // An empty expected text checks only the exit code and the one-line shape.
        if (!c.err.empty()) {
            EXPECT_EQ(cause, c.err) << c.name;
        }
    }
    EXPECT_TRUE(test::readFile(cli.path("keep.dat")) == "not touched");
    // No failing case created the output file it was given.
    EXPECT_FALSE(fs::exists(cli.path("x.dat")));
}

}  // namespace
}  // namespace rq810

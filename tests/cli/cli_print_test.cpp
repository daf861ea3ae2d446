/*
 * Tests the print verb on a crowded image spread over several pages. The PDFs, in English on A4
 * and Chinese on Letter, are read back with pdftotext and split at form feeds. The text must show
 * every open channel's frequency and then its name, in the same order the image was built. Each
 * page must carry the column title, the file label and the band range, and page one must give the
 * total page count. A second test checks that bad options exit 2 and file errors exit 1, each with
 * its message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "channels/channel_record.h"
#include "channels/frequency.h"
#include "cli/cli_support.h"

namespace rq810 {
namespace {

// One channel as it should appear on paper: the formatFre text of its frequency and its
// five-character name.
struct Channel {
    std::string frequency;
    std::string name;
};

// A data file with many open channels in both groups, enough for several pages; every channel
// has its own frequency and name so their order on paper can be followed.
std::string crowdedImage(std::vector<Channel>& open) {
    MemoryImage image;
    InitTempArray(image);
    for (int group = 0; group < 2; ++group) {
        // Group 0 takes every position and group 1 every third, so both groups are present and the
        // output spans at least three pages.
        for (int pos = 0; pos < ChMemoryCount; pos += (group == 0 ? 1 : 3)) {
            ChRecord r;
            r.bytes.fill(0);
            // Every channel gets a distinct frequency; for example, group 1 position 3 gives
            // 14400000 + 100000 + 3750 = 14503750.
            const uint32_t fre = 14400000 + static_cast<uint32_t>(group * 100000 + pos * 1250);
            r.setRxFrequency(fre);
            r.setShiftDir(pos % 2 ? shift::Minus : shift::None);
            r.setOffset(60000);
            r.setPower(static_cast<unsigned>(pos % 5));
            char name[16];
            // This gives names such as "N007L". The five characters go into the record followed by
            // 0xFF.
            std::snprintf(name, sizeof name, "N%03d%c", pos, group == 0 ? 'L' : 'R');
            r.setNameBytes({static_cast<uint8_t>(name[0]), static_cast<uint8_t>(name[1]),
                            static_cast<uint8_t>(name[2]), static_cast<uint8_t>(name[3]),
                            static_cast<uint8_t>(name[4]), 0xFF});
            // Channels are pushed onto open in group order and then position order, which is the
            // order expected in the printed text.
            image.copyIn(recordAddress(recordIndexOf(group, pos)), r.bytes);
            open.push_back({formatFre(fre), std::string(name, 5)});
        }
    }
    return {image.bytes().begin(), image.bytes().end()};
}

// Anything after the last form feed is not counted as a page.
std::vector<std::string> pagesOf(const std::string& text) {
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
        pages.push_back(text.substr(start, end - start));
    }
    return pages;
}

TEST(CliPrint, EveryOpenChannelOnPaperInOrderAcrossPages) {
    struct Case {
        const char* language;
        const char* paper;
        const char* columnTitle;
        const char* pageOne;
        const char* fileLabel;
    };
    const Case cases[] = {
        {"en", "a4", "Power", "Page 1 of ", "File Name:crowded.dat"},
        {"zh", "letter", "功率", "第1页，共", "文件名:crowded.dat"},
    };
    test::Cli cli;
    std::vector<Channel> open;
    test::writeFile(cli.path("crowded.dat"), crowdedImage(open));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const std::string pdf = cli.path(std::string(c.language) + ".pdf");
        const auto r = cli.run("print", {"--what", "channels", "--language", c.language, "--paper",
                                         c.paper, cli.path("crowded.dat"), "-o", pdf});
        ASSERT_EQ(r.exitCode, 0) << r.err;
#ifdef _WIN32
        // The pages are read back with poppler's pdftotext, a program of the Linux side.
        EXPECT_EQ(test::readFile(pdf).rfind("%PDF-", 0), 0u);
        continue;
#endif
        const std::string text = test::pdfText(pdf);
        const std::vector<std::string> pages = pagesOf(text);
        ASSERT_GE(pages.size(), 3u) << text;

        // Frequency, then name, channel after channel, whatever page each lands on.
        std::size_t at = 0;
        // The search for each frequency starts from where the previous name was found, and each
        // name is searched from its own frequency, so any channel out of order fails.
        for (const Channel& ch : open) {
            const std::size_t fre = text.find(ch.frequency, at);
            ASSERT_NE(fre, std::string::npos) << ch.frequency << " after offset " << at;
            at = text.find(ch.name, fre);
            ASSERT_NE(at, std::string::npos) << ch.name;
        }
        for (std::size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(p);
            const std::string& page = pages[p];
            EXPECT_NE(page.find(c.columnTitle), std::string::npos);  // column titles on every page
            EXPECT_NE(page.find(c.fileLabel), std::string::npos);
            EXPECT_NE(page.find("134.000 - 175.995MHz"), std::string::npos);
        }
        // Page one must read, for example, "Page 1 of 4" when the PDF has four pages.
        EXPECT_NE(pages[0].find(c.pageOne + std::to_string(pages.size())), std::string::npos);
    }
#ifdef _WIN32
    GTEST_SKIP() << "the PDFs are made, but pdftotext, which reads their pages, is a Linux program";
#endif
}

// Misspelled or unsupported values for -o, --what, --paper and --language exit 2 and name the
// option; an unwritable output or missing input exits 1.
TEST(CliPrint, RefusesBadRequestsAndUnwritableFiles) {
    test::Cli cli;
    std::vector<Channel> open;
    test::writeFile(cli.path("crowded.dat"), crowdedImage(open));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{cli.path("crowded.dat")}, 2, "-o FILE is required"},
        {{"--what", "chanels", cli.path("crowded.dat"), "-o", cli.path("x.pdf")}, 2, "--what"},
        {{"--paper", "a5", cli.path("crowded.dat"), "-o", cli.path("x.pdf")}, 2, "--paper"},
        {{"--language", "fr", cli.path("crowded.dat"), "-o", cli.path("x.pdf")}, 2, "--language"},
        {{cli.path("crowded.dat"), "-o", cli.path("missing/dir/x.pdf")}, 1, "cannot write"},
        {{cli.path("nothing.dat"), "-o", cli.path("x.pdf")}, 1, "cannot read"},
    };
    for (const Case& c : cases) {
        const auto r = cli.run("print", c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace rq810

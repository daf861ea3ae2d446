/*
 * Tests the radio information texts and the band choice. softVersionText and comDateText format
 * bytes of a memory image, and ShowSoftVer and ShowComDat hand those texts to the radio info model
 * and its listener. ChooseBand asks before replacing the image for another band. The English bench
 * loads the interface text for language code 3.
 */
#include "comm/radio_info.h"

#include <gtest/gtest.h>

#include "channels/band_table.h"
#include "comm/band.h"
#include "comm/com_date.h"
#include "support/test_support.h"
#include "text/soft_face.h"
#include "workspace/cross_subsystem.h"
#include "workspace/data_file.h"

namespace rq810 {
namespace {

struct English : test::TestBench {
    English() {
        ws.LanguageCode = 3;
        LoadSoftFaceText(ws.SoftFaceText, ws.LanguageCode);
    }
};

TEST(RadioInfo, SoftwareVersionInHexadecimal) {
    struct Case {
        std::array<uint8_t, 5> bytes;
        const char* shown;
    };
    // Bytes print as their hex digits. The two version bytes have no leading zero, while year,
    // month and day keep two digits after "20", so 0x0A, 0x10 give A.10.
    const Case cases[] = {
        {{0x01, 0x05, 0x09, 0x03, 0x15}, "V1.5 --- 2009.03.15"},
        {{0x0A, 0x10, 0x24, 0x12, 0x01}, "VA.10 --- 2024.12.01"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "VFF.FF --- 20FF.FF.FF"},
        {{0x00, 0x00, 0x00, 0x00, 0x00}, "V0.0 --- 2000.00.00"},
    };
    for (const Case& c : cases) {
        MemoryImage image;
        image.copyIn(addr::SoftVersion, c.bytes);
        EXPECT_EQ(softVersionText(image), c.shown);
    }
}

TEST(RadioInfo, LastWriteDateOrUnknownTime) {
    English e;
    struct Case {
        uint8_t y, m, d;
        const char* shown;
    };
    // The rows set the limits at year 50, month 12 and day 31, each refused one step above. Month
    // and day print without leading zeros.
    const Case cases[] = {
        {24, 3, 5, "2024.3.5"},
        {9, 12, 31, "2009.12.31"},
        {50, 1, 1, "2050.1.1"},
        {51, 1, 1, "Unknown Time"},
        {24, 13, 1, "Unknown Time"},
        {24, 1, 32, "Unknown Time"},
        {0xFF, 0xFF, 0xFF, "Unknown Time"},
    };
    for (const Case& c : cases) {
        e.ws.TempData.set(addr::LastWriteYear, c.y);
        e.ws.TempData.set(addr::LastWriteMonth, c.m);
        e.ws.TempData.set(addr::LastWriteDay, c.d);
        EXPECT_EQ(comDateText(e.ws.TempData, e.ws.SoftFaceText), c.shown) << int(c.y);
    }
    // The fallback text comes from the loaded catalogue, so it becomes Chinese after code 1 is
    // loaded.
    e.ws.LanguageCode = 1;
    LoadSoftFaceText(e.ws.SoftFaceText, e.ws.LanguageCode);
    EXPECT_EQ(comDateText(e.ws.TempData, e.ws.SoftFaceText), "未知时间");
}

TEST(RadioInfo, ShowingAfterAReadReachesTheListener) {
    English e;
    int heard = 0;
    e.ws.comm.radioInfo.setListener([&] { ++heard; });
    e.ws.TempData.copyIn(addr::SoftVersion, std::array<uint8_t, 5>{1, 6, 0x24, 5, 0x20});
    WriteComDat(e.ws.TempData, e.ws.clock, e.ws.log);  // 2024-03-05 from the bench clock
    ShowSoftVer(e.ws.comm.radioInfo, e.ws.TempData, e.ws.log);
    ShowComDat(e.ws.comm.radioInfo, e.ws.TempData, e.ws.SoftFaceText, e.ws.log);
    EXPECT_EQ(e.ws.comm.radioInfo.softVersion(), "V1.6 --- 2024.05.20");
    EXPECT_EQ(e.ws.comm.radioInfo.lastWrite(), "2024.3.5");
    // Each Show call reaches the listener once.
    EXPECT_EQ(heard, 2);
}

struct BandBench : English {
    BandBench() {
        // The custom path and the 0x11 fill let a test see whether ChooseBand reset the file path
        // or erased the channel region.
        GenerateDatFolder(ws);
        ws.DatFilePath = ws.settingsFolder() / "mine.dat";
        ws.TempData.fill(0x0000, 0x0020, 0x11);
    }
};

TEST(ChooseBand, NoKeepsBandImageAndSettings) {
    BandBench b;
    b.messages.answers = {MsgAnswer::No};
    // Asking for band 1 from band 0 with the box armed shows the question; No keeps band 0 and
    // reports 0 shown.
    const BandChoice choice = ChooseBand(b.ws, b.services(), 1, true);
    EXPECT_EQ(choice.shown, 0);
    EXPECT_FALSE(choice.renewed);
    EXPECT_EQ(b.ws.BandIndex, 0);
    ASSERT_EQ(b.messages.shown.size(), 1u);
    EXPECT_EQ(b.messages.shown[0].text, "All data will be cleared,continue?");
    EXPECT_EQ(b.messages.shown[0].title, "Notice");
    EXPECT_EQ(b.messages.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(b.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(b.ws.TempData.at(0x0000), 0x11);
    EXPECT_EQ(b.ws.setting("Model", "unset", 9), "unset");
    EXPECT_EQ(b.ws.DatFilePath.filename(), "mine.dat");
}

TEST(ChooseBand, YesStoresTheBandAndMakesANewImageForIt) {
    BandBench b;
    b.messages.answers = {MsgAnswer::Yes};
    // Yes stores band 2 in BandIndex and the Model setting and resets the data path to the
    // default. It also builds a fresh image whose marker, VFO range text and receive limits all
    // follow band 2.
    const BandChoice choice = ChooseBand(b.ws, b.services(), 2, true);
    EXPECT_EQ(choice.shown, 2);
    EXPECT_TRUE(choice.renewed);
    EXPECT_EQ(b.ws.BandIndex, 2);
    EXPECT_EQ(b.ws.setting("Model", "", 9), "2");
    EXPECT_EQ(b.ws.DatFilePath, b.ws.DefaultDatFilePath);
    EXPECT_EQ(b.ws.TempData.at(addr::BandMarker), 0xA5);
    std::string digits;
    for (std::size_t i = 0; i < 8; ++i) {
        digits += static_cast<char>(b.ws.TempData.at(addr::VfoRangeText + i));
    }
    EXPECT_EQ(digits, "04000479");
    EXPECT_EQ(b.ws.TempData.at(0x0000), Erased) << "channel region erased";
    EXPECT_EQ(b.ws.chMem.RxFreMin, 40000000);
    EXPECT_EQ(b.ws.chMem.RxFreMax, 47999999);
}

TEST(ChooseBand, NothingIsAskedForTheSameBandOrAnUnarmedBox) {
    BandBench b;
    b.ws.chMem.RxFreMin = 0;
    EXPECT_EQ(ChooseBand(b.ws, b.services(), 0, true).shown, 0);
    // Band defaults apply even when nothing is asked, and band 0 gives 13400000.
    EXPECT_EQ(b.ws.chMem.RxFreMin, 13400000) << "the band defaults apply in every case";
    // With the last argument false, even another band is taken without a question, and the band
    // stays 0.
    EXPECT_EQ(ChooseBand(b.ws, b.services(), 2, false).shown, 0);
    EXPECT_TRUE(b.messages.shown.empty());
    EXPECT_EQ(b.ws.TempData.at(0x0000), 0x11);
}

}  // namespace
}  // namespace rq810

/*
 * WriteComDat is checked against three clock readings. It must write the year's last two decimal
 * digits (2100 gives 0), the month and the day into bytes 0x1C58 to 0x1C5A of the workspace's
 * TempData, and leave every other byte as it was.
 */
#include "comm/com_dat.h"

#include <gtest/gtest.h>

#include "image/workspace.h"
#include "support/test_support.h"

namespace rq810 {
namespace {

TEST(WriteComDat, StampsTwoDigitYearMonthAndDayFromTheClock) {
    struct Case {
        LocalDateTime now;
        uint8_t year, month, day;
    };
    const Case cases[] = {
        {{2024, 3, 5, 10, 20, 30}, 24, 3, 5},
        {{1999, 12, 31, 23, 59, 59}, 99, 12, 31},
        {{2100, 1, 1, 0, 0, 0}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        test::TestBench bench;
        bench.clock.set(c.now);
        const MemoryImage before = bench.ws.TempData;
        WriteComDat(bench.ws);
        EXPECT_EQ(bench.ws.TempData.at(0x1C58), c.year);
        EXPECT_EQ(bench.ws.TempData.at(0x1C59), c.month);
        EXPECT_EQ(bench.ws.TempData.at(0x1C5A), c.day);
        MemoryImage others = bench.ws.TempData;
        // The equality below also requires a fresh TempData to hold 0xFF in these three bytes,
        // since the copy is filled with 0xFF there before comparing.
        others.copyIn(0x1C58, std::array<uint8_t, 3>{0xFF, 0xFF, 0xFF});
        EXPECT_EQ(others, before) << "only the three date bytes change";
    }
}

}  // namespace
}  // namespace rq810

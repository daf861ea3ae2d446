/*
 * The overload that takes the image, clock and log separately must write 26, 12 and 13 for the
 * given date. Sentinel bytes on both sides must keep 0x77, and year 2100 must give 0.
 */
#include "comm/com_date.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace rq810 {
namespace {

TEST(WriteComDat, StampsYearDigitsMonthAndDayAsBinary) {
    test::TestBench bench;
    bench.clock.set({2026, 12, 13, 23, 59, 59});
    bench.ws.TempData.set(0x1C57, 0x77);
    bench.ws.TempData.set(0x1C5B, 0x77);
    WriteComDat(bench.ws.TempData, bench.ws.clock, bench.ws.log);
    EXPECT_EQ(bench.ws.TempData.at(0x1C58), 26);
    EXPECT_EQ(bench.ws.TempData.at(0x1C59), 12);
    EXPECT_EQ(bench.ws.TempData.at(0x1C5A), 13);
    EXPECT_EQ(bench.ws.TempData.at(0x1C57), 0x77);
    EXPECT_EQ(bench.ws.TempData.at(0x1C5B), 0x77);
    // Only the date fields are given; the later ones are left to their defaults.
    bench.clock.set({2100, 1, 5});
    WriteComDat(bench.ws.TempData, bench.ws.clock, bench.ws.log);
    EXPECT_EQ(bench.ws.TempData.at(0x1C58), 0);
}

}  // namespace
}  // namespace rq810

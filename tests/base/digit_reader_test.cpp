/*
 * GetStrDat joins the digits among a text's first nine characters, each Chinese character counting
 * as one; no digit, or digits making 1 as in "1" and "0.1s", give the default -7.
 */
#include "base/digit_reader.h"

#include <gtest/gtest.h>

namespace rq810 {
namespace {

TEST(GetStrDat, ReadsTheDigitsOfTheFirstNineCharacters) {
    const std::pair<const char*, int> cases[] = {
        {"1500.0Hz", 15000},
        {"1500Hz", 1500},
        {"2", 2},
        {"1", -7},
        {"0.1s", -7},
        {"", -7},
        {"abc", -7},
        {"12345678912345", 123456789},
        {"1 2 3 4 5 6", 12345},
        {"频率1500", 1500},
        {"一二三四五六七八9", 9},
        {"一二三四五六七八九10", -7},
    };
    for (auto [text, value] : cases) {
        EXPECT_EQ(GetStrDat(text, -7), value) << text;
    }
}

}  // namespace
}  // namespace rq810

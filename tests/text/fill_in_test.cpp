#include "text/fill_in.h"

#include <gtest/gtest.h>

namespace rq810 {
namespace {

TEST(FillIn, ReplacesNumberedPlaceholdersOnly) {
    EXPECT_EQ(fillIn("%2 and %1, 100%", {"a", "b"}), "b and a, 100%");
    EXPECT_EQ(fillIn("%3 stays", {"a"}), "%3 stays");
}

TEST(FillIn, ReplacesEveryPlaceholderOnceAndLeavesTheRest) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string> args;
        const char* filled;
    };
    const Case cases[] = {
        {"%1 of %2", {"3", "9"}, "3 of 9"},
        {"%1, again %1", {"x"}, "x, again x"},
        {"%0 %1 %", {"a"}, "%0 a %"},
        {"%%1", {"a"}, "%a"},
        {"", {"a"}, ""},
        {"%9", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, "nine"},
        // A value is put in as it is: a file name with "%2" in it does not take the next value.
        {"%1 / %2", {"C:\\%2.csv", "b"}, "C:\\%2.csv / b"},
        {"%2 / %1", {"%1", "%2"}, "%2 / %1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fillIn(c.pattern, c.args), c.filled) << c.pattern;
    }
}

}  // namespace
}  // namespace rq810

/*
 * Checks the ASCII text helpers: trimming removes only spaces and tabs at the ends, case changes
 * touch only A–Z and a–z, so UTF-8 bytes pass unchanged, the any-case comparison needs equal
 * length, and joining puts the separator only between items.
 */
#include "base/ascii_text.h"

#include <gtest/gtest.h>

namespace rq810 {
namespace {

TEST(AsciiText, TrimsSpacesAndTabsOnly) {
    const struct {
        std::string_view text;
        std::string_view trimmed;
    } cases[] = {
        {" \t145.125\t ", "145.125"},
        {"Blue Dot", "Blue Dot"},  // blanks inside stay
        {" \t \t", ""},
        {"", ""},
        {"\r\nA\n", "\r\nA\n"},  // line ends are characters of a quoted field
        {"\xc2\xa0X\xc2\xa0", "\xc2\xa0X\xc2\xa0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimmedView(c.text), c.trimmed) << c.text;
        EXPECT_EQ(trimmed(c.text), c.trimmed) << c.text;
    }
}

TEST(AsciiText, ChangesTheCaseOfAsciiLettersOnly) {
    // The bytes of other characters stay as they are: a name in UTF-8 keeps every byte.
    const std::string mixed = "QT/dqt - Opt \xc3\x84\xc3\xa4 \xe5\xae\x8b";
    EXPECT_EQ(lowerCase(mixed), "qt/dqt - opt \xc3\x84\xc3\xa4 \xe5\xae\x8b");
    EXPECT_EQ(upperCase(mixed), "QT/DQT - OPT \xc3\x84\xc3\xa4 \xe5\xae\x8b");
    // These characters lie next to the letter ranges and must not change.
    EXPECT_EQ(lowerCase("@[`{"), "@[`{");
    EXPECT_EQ(upperCase("@[`{"), "@[`{");

    EXPECT_TRUE(sameTextAnyCase("TSQL", "tsql"));
    EXPECT_TRUE(sameTextAnyCase("", ""));
    EXPECT_FALSE(sameTextAnyCase("Tone", "Tone "));
    EXPECT_FALSE(sameTextAnyCase("Tone", "Ton"));
    EXPECT_FALSE(sameTextAnyCase("\xc3\x84", "\xc3\xa4"));
    // "@" and "`" differ as an upper and lower letter would, but neither is a letter.
    EXPECT_FALSE(sameTextAnyCase("@", "`"));
}

TEST(AsciiText, JoinsItemsWithTheSeparatorBetween) {
    // The default separator is ", "; an empty list joins to an empty string.
    EXPECT_EQ(joined({"01", "09", "U1"}), "01, 09, U1");
    EXPECT_EQ(joined({"group", "pos"}, ","), "group,pos");
    EXPECT_EQ(joined({"only"}), "only");
    EXPECT_EQ(joined({}), "");
}

}  // namespace
}  // namespace rq810

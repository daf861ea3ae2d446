#include "base/shown_text.h"

#include <gtest/gtest.h>

namespace rq810 {
namespace {

TEST(EscapeControls, ShowsControlsAndBrokenBytesAndKeepsEveryCharacter) {
    struct Case {
        std::string_view text;
        std::string_view shown;
    };
    const std::vector<Case> cases = {
        {"/home/ann/radio 1.dat", "/home/ann/radio 1.dat"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {std::string_view("a\0b\n\r\t\x7f", 7), "a\\x00b\\x0a\\x0d\\x09\\x7f"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},                          // C1 CSI as UTF-8
        {"\xc2\xa0\xc3\xbc", "\xc2\xa0\xc3\xbc"},  // no-break space, u umlaut
        {"宋体 文件名:", "宋体 文件名:"},
        {"\xf0\x9f\x93\xbb", "\xf0\x9f\x93\xbb"},  // four bytes
        {"\x9b\xff\xc3", "\\x9b\\xff\\xc3"},       // stray bytes, a cut-off character
        {"\xc0\xaf", "\\xc0\\xaf"},                // overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},       // surrogate
        {"\xc3"
         "a",
         "\\xc3a"},  // lead byte without its follower
        {"back\\slash", "back\\slash"},
        // Invisible characters and direction marks: a value shows what it holds, in its order.
        {"ab\xe2\x80\x8f", "ab\\xe2\\x80\\x8f"},  // U+200F right-to-left mark
        {"\xe2\x80\xaeTX", "\\xe2\\x80\\xaeTX"},  // U+202E right-to-left override
        {"\xe2\x81\xa9", "\\xe2\\x81\\xa9"},      // U+2069 pop isolate
        {"145.\xe2\x80\x8b"
         "5",
         "145.\\xe2\\x80\\x8b"
         "5"},                                                     // U+200B zero-width space
        {"\xef\xbb\xbfL", "\\xef\\xbb\\xbfL"},                     // U+FEFF byte-order mark
        {"\xe2\x80\x8d\xe2\x80\x90", "\xe2\x80\x8d\xe2\x80\x90"},  // U+200D, U+2010 stay
    };
    for (const Case& c : cases) {
        const std::string shown = escapeControls(c.text);
        EXPECT_EQ(shown, c.shown) << c.shown;
        EXPECT_EQ(escapeControls(shown), shown) << "escaping twice changes nothing";
    }
}

TEST(ValidUtf8, HoldsForEveryCharacterAndFailsOnAnyBrokenByte) {
    for (const std::string_view valid :
         {std::string_view(), std::string_view("abc \x1b\x7f"), std::string_view("宋体 文件名"),
          std::string_view("\xf0\x9f\x93\xbb\xc2\xa0")}) {
        EXPECT_TRUE(isValidUtf8(valid)) << valid;
    }
    for (const std::string_view broken :
         {std::string_view("\xcb\xce\xcc\xe5"), std::string_view("ok\xc3"),
          std::string_view("\xc0\xaf"), std::string_view("\xed\xa0\x80"), std::string_view("\x9b"),
          std::string_view("\xf4\x90\x80\x80")}) {
        EXPECT_FALSE(isValidUtf8(broken)) << escapeControls(broken);
    }
}

}  // namespace
}  // namespace rq810

#pragma once
// Blanks and letter case of the texts files and command lines give: spaces and tabs around a
// value, and case as the 26 ASCII letters have it. Bytes beyond ASCII stay as they are, whatever
// locale the process runs in (Qt sets it from the environment).

#include <string>
#include <string_view>
#include <vector>

namespace rq810 {

// text without the spaces and tabs around it.
std::string_view trimmedView(std::string_view text);
std::string trimmed(std::string_view text);

std::string lowerCase(std::string text);
std::string upperCase(std::string text);
// Whether a and b are the same text, case aside.
bool sameTextAnyCase(std::string_view a, std::string_view b);

// The items with separator between them: "a, b, c".
std::string joined(const std::vector<std::string>& items, std::string_view separator = ", ");

}  // namespace rq810

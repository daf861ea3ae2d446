#pragma once
// Paths and their text. Every file name here travels as UTF-8 text (the command line, the
// settings file, the windows, messages), but std::filesystem::path built from a narrow string,
// and its string(), read and write narrow text in the system's code page: UTF-8 on Linux, the
// ANSI code page on Windows, where "Müller.dat" or "电台.dat" would turn into another name.
// These two are the only crossings between a path and narrow text; they go through char8_t,
// which every system reads as UTF-8.

#include <filesystem>
#include <string>
#include <string_view>

namespace rq810 {

std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8Of(const std::filesystem::path& path);

}  // namespace rq810

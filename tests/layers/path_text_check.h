#pragma once
// Paths and narrow text, checked. A std::filesystem::path turned into a std::string, or built from
// one, reads the text in the system's code page: UTF-8 on Linux, the ANSI code page on Windows.
// Every such crossing in src/ goes through base/path_text (pathFromUtf8, utf8Of) or, for Qt's
// text, comm/io/qt_paths. The check reads the sources without comments and string literals and
// finds, outside those two files and the Linux device lock files (comm/io/device_lock.cpp):
//   .string() and .generic_string()        a path as text in the code page
//   .u8string(), .generic_u8string(), u8path   crossings of their own beside the two functions
//   fs::path(x) or std::filesystem::path{x}    a path built from anything but a literal
//   a path declared from toStdString() or argv[...]
// What it cannot see: a std::string handed to a parameter, a member or a container of paths,
// which converts without a word at the call (the type is not in the text).

#include <filesystem>
#include <string>
#include <vector>

namespace rq810::layers {

// The sources of a file as the compiler reads them, comments and literals blanked, lines kept.
std::string codeOnly(const std::string& source);

// One line per fault ("file:line: what"), in the order of the files' paths; empty when every
// crossing goes through the conversions.
std::vector<std::string> checkPathText(const std::filesystem::path& src);

}  // namespace rq810::layers

#pragma once
// Paths in Qt's text, for every Qt program here. A QString is Unicode; it crosses to and from a
// path through the core's UTF-8 conversions, never through the system's code page.

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

namespace rq810 {

QString qtPathText(const std::filesystem::path& path);
std::filesystem::path pathOfQt(const QString& text);

// The command line after the program's name, as UTF-8. Linux hands the program its bytes as
// typed; Windows hands narrow argv over in its ANSI code page, so there the arguments come from
// the wide command line through Qt (with a QCoreApplication of its own when none runs yet).
std::vector<std::string> utf8Arguments(int argc, char* argv[]);

}  // namespace rq810

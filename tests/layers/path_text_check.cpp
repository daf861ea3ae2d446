/*
 * Scans a source tree for places where a std::filesystem::path meets narrow text outside the
 * conversion files. checkPathText gathers the .h and .cpp files, sorts their relative paths and
 * skips UncheckedFiles. It runs each remaining file through codeOnly, then tests every line
 * against every Rule. codeOnly turns comments and the insides of literals into spaces but keeps
 * each newline, so the line numbers in a fault match the file as written.
 */
#include "layers/path_text_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string_view>

namespace rq810::layers {
namespace {

namespace fs = std::filesystem;

// The conversions themselves, and the lock files of Linux's serial devices (/var/lock, /dev),
// which a Windows build does not use: it opens its COM ports exclusively instead.
constexpr std::array<std::string_view, 3> UncheckedFiles = {
    "base/path_text.cpp", "comm/io/qt_paths.cpp", "comm/io/device_lock.cpp"};

struct Rule {
    std::regex pattern;
    const char* what;
};

const std::vector<Rule>& rules() {
    // Built once on first use and then kept. Spaces are allowed around the dot and the
    // parentheses, so p . string ( ) is caught. The third pattern needs a character other than a
    // space, ')' or '}' after the bracket, so an empty fs::path() passes.
    static const std::vector<Rule> list = {
        {std::regex(R"((\.|->)\s*(generic_)?string\s*\(\s*\))"),
         "a path as narrow text in the system's code page (utf8Of)"},
        {std::regex(R"((\.|->)\s*(generic_)?u8string\s*\(\s*\)|\bu8path\s*\()"),
         "a path crossing to text outside base/path_text"},
        {std::regex(R"(\b(fs|filesystem)::path\s*[({]\s*[^\s)}])"),
         "a path built from narrow text in the system's code page (pathFromUtf8)"},
        {std::regex(R"(\bpath\s+\w+\s*[=({][^;]*(toStdString\s*\(|\bargv\s*\[))"),
         "a path declared from narrow text in the system's code page (pathOfQt, pathFromUtf8)"},
    };
    return list;
}

// A literal left whole (its quotes and nothing inside) still fills an argument: fs::path(".")
// reads as fs::path("").
bool onlyLiterals(const std::string& line, const std::smatch& m) {
    // This is the match's last character. Only the third rule can end on a quote: after blanking,
    // fs::path(".") reads fs::path(" "), and the opening quote follows the bracket directly.
    const std::size_t after = static_cast<std::size_t>(m.position(0) + m.length(0)) - 1;
    return line[after] == '"' || line[after] == '\'';
}

bool isSource(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".cpp";
}

}  // namespace

std::string codeOnly(const std::string& source) {
    std::string out = source;
    std::size_t i = 0;
    const std::size_t n = source.size();
    // Writes spaces over [from, to) but leaves newlines, so out keeps the length and line breaks
    // of source.
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < n; ++k) {
            if (out[k] != '\n') {
                out[k] = ' ';
            }
        }
    };
    while (i < n) {
        if (source.compare(i, 2, "//") == 0) {
            const std::size_t end = source.find('\n', i);
            blank(i, end == std::string::npos ? n : end);
            i = end == std::string::npos ? n : end;
        } else if (source.compare(i, 2, "/*") == 0) {
            const std::size_t end = source.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? n : end + 2;
            blank(i, stop);
            i = stop;
        } else if (source.compare(i, 2, "R\"") == 0) {
            // For R"x(a)x" the closer is )x". The R" and the final quote stay, and everything
            // between them is blanked.
            const std::size_t open = source.find('(', i + 2);
            const std::string close =
                ")" + source.substr(i + 2, open - i - 2) + "\"";  // )delimiter"
            const std::size_t end = source.find(close, open);
            const std::size_t stop = end == std::string::npos ? n : end + close.size();
            blank(i + 2, stop - 1);
            i = stop;
        } else if (source[i] == '"' ||
                   (source[i] == '\'' &&
                    (i == 0 || std::isdigit(static_cast<unsigned char>(source[i - 1])) == 0))) {
            // A quote right after a digit is a separator, as in 1'000'000, not a literal. Inside a
            // literal a backslash skips the next character, and an unclosed literal stops at the
            // newline.
            const char quote = source[i];
            std::size_t k = i + 1;
            while (k < n && source[k] != quote && source[k] != '\n') {
                k += source[k] == '\\' ? 2 : 1;
            }
            blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<std::string> checkPathText(const fs::path& src) {
    std::vector<fs::path> files;  // below src
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (entry.is_regular_file() && isSource(entry.path())) {
            files.push_back(entry.path().lexically_relative(src));
        }
    }
    // Sorted so faults come out in path order whatever order the walk yields.
    std::ranges::sort(files);
    std::vector<std::string> faults;
    for (const fs::path& file : files) {
        const std::string name = file.generic_string();
        // generic_string gives forward slashes on every platform, matching how UncheckedFiles is
        // written.
        if (std::ranges::find(UncheckedFiles, name) != UncheckedFiles.end()) {
            continue;
        }
        std::ifstream in(src / file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::istringstream lines(codeOnly(text.str()));
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            // Each rule is tried separately, so one line can give several faults, but a rule
            // reports a given line only once.
            for (const Rule& rule : rules()) {
                std::smatch m;
                if (std::regex_search(line, m, rule.pattern) && !onlyLiterals(line, m)) {
                    faults.push_back(name + ":" + std::to_string(number) + ": " + rule.what);
                }
            }
        }
    }
    return faults;
}

}  // namespace rq810::layers

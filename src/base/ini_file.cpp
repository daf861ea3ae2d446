#include "base/ini_file.h"

#include <vector>

#include "base/errors.h"
#include "base/safe_file.h"

namespace rq810 {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// One line of the file, its ending kept apart so rewriting keeps it.
struct Line {
    std::string text;
    std::string eol;
};

std::vector<Line> splitLines(const std::string& data) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t nl = data.find('\n', pos);
        if (nl == std::string::npos) {
            lines.push_back({data.substr(pos), ""});
            break;
        }
        std::size_t end = nl;
        std::string eol = "\n";
        if (end > pos && data[end - 1] == '\r') {
            --end;
            eol = "\r\n";
        }
        lines.push_back({data.substr(pos, end - pos), eol});
        pos = nl + 1;
    }
    return lines;
}

// The section name of a "[name]" line, or nothing.
bool sectionName(std::string_view line, std::string& name) {
    std::string t = trimBlanks(line);
    if (t.size() < 2 || t.front() != '[') {
        return false;
    }
    std::size_t close = t.find(']');
    if (close == std::string::npos) {
        return false;
    }
    name = trimBlanks(std::string_view(t).substr(1, close - 1));
    return true;
}

// Splits "key=value"; comment lines and lines without '=' have no key.
bool keyValue(std::string_view line, std::string& key, std::size_t& valueStart) {
    std::string t = trimBlanks(line);
    if (t.empty() || t.front() == ';') {
        return false;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return false;
    }
    key = trimBlanks(line.substr(0, eq));
    valueStart = eq + 1;
    while (valueStart < line.size() && isBlank(line[valueStart])) {
        ++valueStart;
    }
    return true;
}

}  // namespace

std::string trimBlanks(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && isBlank(text[b])) {
        ++b;
    }
    while (e > b && (isBlank(text[e - 1]) || text[e - 1] == '\r')) {
        --e;
    }
    return std::string(text.substr(b, e - b));
}

std::string cutUtf8(std::string_view text, int maxChars) {
    if (maxChars <= 0) {
        return {};
    }
    std::size_t i = 0;
    int count = 0;
    while (i < text.size() && count < maxChars) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 1;
        i = std::min(text.size(), i + len);
        ++count;
    }
    return std::string(text.substr(0, i));
}

void raiseSettingError(std::string_view section, std::string_view key, const std::string& value) {
    const ErrorInfo cause = classifyError(std::current_exception());
    raiseError(cause.number, "[" + std::string(section) + "] " + std::string(key) + "=" + value);
}

IniFile IniFile::inMemory(std::filesystem::path path, std::string text) {
    IniFile ini(std::move(path));
    ini.memory_ = std::make_shared<std::string>(std::move(text));
    return ini;
}

bool IniFile::load(std::string& text, std::error_code& ec) const {
    ec.clear();
    if (memory_) {
        text = *memory_;
        return true;
    }
    ec = loadFileCapped(path_, SettingsFileCap, text);
    if (ec == std::errc::no_such_file_or_directory) {
        ec.clear();
        text.clear();
    }
    return !ec;
}

std::error_code IniFile::readable() const {
    std::string text;
    std::error_code ec;
    load(text, ec);
    return ec;
}

std::string IniFile::read(std::string_view section, std::string_view key, std::string_view def,
                          int bufferLength) const {
    auto finish = [bufferLength](std::string_view v) {
        return trimBlanks(cutUtf8(v, bufferLength - 1));
    };
    std::string data;
    std::error_code ec;
    if (!load(data, ec)) {
        return finish(def);
    }
    bool inSection = false;
    for (const Line& line : splitLines(data)) {
        std::string name;
        if (sectionName(line.text, name)) {
            inSection = equalsNoCase(name, section);
            continue;
        }
        std::string k;
        std::size_t valueStart = 0;
        if (inSection && keyValue(line.text, k, valueStart) && equalsNoCase(k, key)) {
            return finish(trimBlanks(std::string_view(line.text).substr(valueStart)));
        }
    }
    return finish(def);
}

bool IniFile::write(std::string_view section, std::string_view key, std::string_view value) const {
    std::string data;
    std::error_code ec;
    if (!load(data, ec)) {
        return false;
    }
    std::vector<Line> lines = splitLines(data);
    const std::string eol = data.find("\r\n") != std::string::npos ? "\r\n" : "\n";

    bool inSection = false;
    bool sectionFound = false;
    std::size_t insertAt = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        if (sectionName(lines[i].text, name)) {
            if (inSection) {
                break;
            }
            inSection = equalsNoCase(name, section);
            if (inSection) {
                sectionFound = true;
                insertAt = i + 1;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        std::string k;
        std::size_t valueStart = 0;
        if (keyValue(lines[i].text, k, valueStart) && equalsNoCase(k, key)) {
            lines[i].text = lines[i].text.substr(0, valueStart) + std::string(value);
            insertAt = lines.size() + 1;
            break;
        }
        if (!trimBlanks(lines[i].text).empty()) {
            insertAt = i + 1;
        }
    }

    std::string newLine = std::string(key) + "=" + std::string(value);
    if (!sectionFound) {
        if (!lines.empty() && lines.back().eol.empty()) {
            lines.back().eol = eol;
        }
        lines.push_back({"[" + std::string(section) + "]", eol});
        lines.push_back({newLine, eol});
    } else if (insertAt <= lines.size()) {
        if (insertAt > 0 && lines[insertAt - 1].eol.empty()) {
            lines[insertAt - 1].eol = eol;
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), Line{newLine, eol});
    }

    std::string out;
    for (const Line& line : lines) {
        out += line.text;
        out += line.eol;
    }
    if (memory_) {
        *memory_ = std::move(out);
        return true;
    }
    return !saveFileSafely(path_, out);
}

}  // namespace rq810

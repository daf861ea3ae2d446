#include "base/ini_file.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "base/ascii_text.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/platform.h"
#include "base/safe_file.h"
#include "base/shown_text.h"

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

// A line without the blanks around it; a carriage return at its end counts as a blank, since
// the last line of a file written elsewhere may keep one with no line feed after it.
std::string_view lineTrimmed(std::string_view line) {
    std::string_view t = trimmedView(line);
    while (!t.empty() && t.back() == '\r') {
        t = trimmedView(t.substr(0, t.size() - 1));
    }
    return t;
}

// The section name of a "[name]" line, or nothing.
bool sectionName(std::string_view line, std::string& name) {
    const std::string_view t = lineTrimmed(line);
    if (t.size() < 2 || t.front() != '[') {
        return false;
    }
    std::size_t close = t.find(']');
    if (close == std::string_view::npos) {
        return false;
    }
    name = lineTrimmed(t.substr(1, close - 1));
    return true;
}

// Splits "key=value"; comment lines and lines without '=' have no key.
bool keyValue(std::string_view line, std::string& key, std::size_t& valueStart) {
    const std::string_view t = lineTrimmed(line);
    if (t.empty() || t.front() == ';') {
        return false;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return false;
    }
    key = lineTrimmed(line.substr(0, eq));
    valueStart = eq + 1;
    while (valueStart < line.size() && isBlank(line[valueStart])) {
        ++valueStart;
    }
    return true;
}

// Calls fn with every line of data, without its ending.
template <class Fn>
void forEachLine(std::string_view data, Fn&& fn) {
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t nl = data.find('\n', pos);
        if (nl == std::string_view::npos) {
            fn(data.substr(pos));
            return;
        }
        std::size_t end = nl;
        if (end > pos && data[end - 1] == '\r') {
            --end;
        }
        fn(data.substr(pos, end - pos));
        pos = nl + 1;
    }
}

// Section and key as one look-up name, regardless of case.
std::string indexName(std::string_view section, std::string_view key) {
    std::string name = lowerCase(std::string(section));
    name += '\0';
    name += lowerCase(std::string(key));
    return name;
}

using Index = std::unordered_map<std::string, std::string>;

// Every key of every section with its trimmed value; the first line of a key counts, as a read
// of the file from the top would find it.
Index buildIndex(std::string_view data) {
    Index index;
    index.reserve(static_cast<std::size_t>(std::count(data.begin(), data.end(), '\n')));
    std::string section;
    bool inSection = false;
    forEachLine(data, [&](std::string_view line) {
        std::string name;
        if (sectionName(line, name)) {
            section = lowerCase(name);
            inSection = true;
            return;
        }
        std::string key;
        std::size_t valueStart = 0;
        if (inSection && keyValue(line, key, valueStart)) {
            std::string at = section;
            at += '\0';
            at += lowerCase(key);
            index.try_emplace(std::move(at), std::string(lineTrimmed(line.substr(valueStart))));
        }
    });
    return index;
}

// The settings text with the key set to value: its line changed in place, else added at the end
// of its section, else in a new section at the end.
std::string withKey(const std::string& data, std::string_view section, std::string_view key,
                    std::string_view value) {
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
        if (!lineTrimmed(lines[i].text).empty()) {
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
    out.reserve(data.size() + newLine.size() + eol.size());
    for (const Line& line : lines) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

// Settings of one run that never reach a file.
class MemoryStore : public SettingsStore {
  public:
    explicit MemoryStore(std::string text) : text_(std::move(text)) {}
    std::error_code load(std::string& text) override {
        text = text_;
        return {};
    }
    std::error_code update(const std::function<bool(std::string&)>& edit) override {
        std::string text = text_;
        if (edit(text)) {
            text_ = std::move(text);
        }
        return {};
    }

  private:
    std::string text_;
};

}  // namespace

std::string cutUtf8(std::string_view text, int maxChars) {
    if (maxChars <= 0) {
        return {};
    }
    std::size_t i = 0;
    int count = 0;
    while (i < text.size() && count < maxChars) {
        i = std::min(text.size(), i + utf8LeadLength(static_cast<unsigned char>(text[i])));
        ++count;
    }
    return std::string(text.substr(0, i));
}

void raiseSettingError(std::string_view section, std::string_view key, const std::string& value) {
    const ErrorInfo cause = classifyError(std::current_exception());
    raiseError(cause.number, "[" + std::string(section) + "] " + std::string(key) + "=" + value);
}

std::error_code SettingsFileStore::load(std::string& text) {
    std::error_code ec = loadFileCapped(path_, SettingsFileCap, text);
    if (ec == std::errc::no_such_file_or_directory) {
        ec.clear();
        text.clear();
    }
    // The old Windows tool wrote its file in the system's code page ("宋体" in GBK): read as that
    // text, and kept so until a value changes, when the whole file is written as UTF-8.
    if (!ec && !isValidUtf8(text)) {
        if (std::optional<std::string> converted = utf8FromCodePage(text, ansiCodePage())) {
            text = std::move(*converted);
        }
    }
    return ec;
}

std::error_code SettingsFileStore::update(const std::function<bool(std::string&)>& edit) {
    // Every writer of the file locks the same place, whatever link it was reached through.
    std::error_code ec;
    std::filesystem::path target = finalTarget(path_, ec);
    if (ec) {
        return ec;
    }
    target += ".lock";
    // Closing the lock file, on every way out, lets the lock go.
    SystemFile lock;
    ec = lock.open(target, SystemFile::Purpose::Lock);
    if (!ec) {
        ec = lock.lock();
    }
    if (ec) {
        return ec;
    }
    std::string text;
    ec = load(text);
    if (ec) {
        return ec;
    }
    if (!edit(text)) {
        return {};
    }
    return saveFileSafely(path_, text);
}

struct IniFile::State {
    std::filesystem::path path;
    std::shared_ptr<SettingsStore> store;
    bool loaded = false;
    std::error_code loadError;
    Index index;
    // Keys whose last write failed and was reported.
    std::set<std::string> failing;
    std::function<void(const SettingWriteFailure&)> report;
};

IniFile::IniFile(const std::filesystem::path& path)
    : IniFile(path, std::make_shared<SettingsFileStore>(path)) {}

IniFile::IniFile(std::filesystem::path path, std::shared_ptr<SettingsStore> store)
    : state_(std::make_shared<State>()) {
    state_->path = std::move(path);
    state_->store = std::move(store);
}

IniFile IniFile::inMemory(std::filesystem::path path, std::string text) {
    return IniFile(std::move(path), std::make_shared<MemoryStore>(std::move(text)));
}

IniFile::State& IniFile::loaded() const {
    State& s = *state_;
    if (!s.loaded) {
        std::string text;
        s.loadError = s.store->load(text);
        s.index = s.loadError ? Index{} : buildIndex(text);
        s.loaded = true;
    }
    return s;
}

const std::filesystem::path& IniFile::path() const {
    return state_->path;
}

std::error_code IniFile::readable() const {
    return loaded().loadError;
}

std::string IniFile::read(std::string_view section, std::string_view key, std::string_view def,
                          int bufferLength) const {
    const State& s = loaded();
    auto found = s.index.find(indexName(section, key));
    const std::string_view value = found == s.index.end() ? def : std::string_view(found->second);
    return std::string(lineTrimmed(cutUtf8(value, bufferLength - 1)));
}

bool IniFile::write(std::string_view section, std::string_view key, std::string_view value) const {
    State& s = loaded();
    const std::string name = indexName(section, key);
    auto found = s.index.find(name);
    if (!s.loadError && found != s.index.end() && found->second == lineTrimmed(value)) {
        return true;
    }
    std::error_code ec = s.loadError;
    if (!ec) {
        std::optional<std::string> stored;
        ec = s.store->update([&](std::string& text) {
            std::string changed = withKey(text, section, key, value);
            const bool differs = changed != text;
            text = std::move(changed);
            stored = text;
            return differs;
        });
        if (!ec) {
            // The text now stored, changes of other copies of the tool included.
            if (stored) {
                s.index = buildIndex(*stored);
            }
            s.failing.erase(name);
            return true;
        }
    }
    if (s.failing.insert(name).second && s.report) {
        s.report({std::string(section), std::string(key), std::string(value), s.path, ec});
    }
    return false;
}

void IniFile::setFailureReport(std::function<void(const SettingWriteFailure&)> report) const {
    state_->report = std::move(report);
}

}  // namespace rq810

#pragma once
// The settings file: an INI text read once into memory and looked up there, each key written on
// its own when its value changes. Writing replaces only the value concerned; every other line,
// comment and line ending stays byte for byte.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "base/platform.h"

namespace rq810 {

// The settings file on disk. An update holds an exclusive lock on the sibling file NAME.lock
// while it re-reads the file, edits it and saves it safely, so two running copies of the tool
// never lose each other's changes.
class SettingsFileStore : public SettingsStore {
  public:
    explicit SettingsFileStore(std::filesystem::path path) : path_(std::move(path)) {}
    std::error_code load(std::string& text) override;
    std::error_code update(const std::function<bool(std::string&)>& edit) override;

  private:
    std::filesystem::path path_;
};

// A key that could not be stored, and why.
struct SettingWriteFailure {
    std::string section;
    std::string key;
    std::string value;
    std::filesystem::path file;
    std::error_code cause;
};

class IniFile {
  public:
    // The settings file at path.
    explicit IniFile(const std::filesystem::path& path);
    // Settings kept by store; path is where they belong (its folder still places the data
    // folder).
    IniFile(std::filesystem::path path, std::shared_ptr<SettingsStore> store);
    // Settings that live only in memory for the run, starting from text.
    static IniFile inMemory(std::filesystem::path path, std::string text);
    // Copies share the settings, the failures and the report.

    const std::filesystem::path& path() const;

    // Whether the settings can be read: a missing file is fine (every key takes its default);
    // a file that exists but cannot be read is not, and is then never written either.
    std::error_code readable() const;

    // The stored value cut to bufferLength - 1 characters, then trimmed of blanks; def when the
    // file, section or key is missing. Section and key names match regardless of case. The
    // settings are read on the first look-up and kept; only a write reads them again.
    std::string read(std::string_view section, std::string_view key, std::string_view def,
                     int bufferLength) const;

    // Stores the key when its value differs from the one in memory, creating file, section and
    // key as needed. True when the key holds value afterwards. A failure leaves the settings in
    // memory as they were and goes to the report, once for each key until one of its writes
    // succeeds.
    bool write(std::string_view section, std::string_view key, std::string_view value) const;

    // Where failed writes are reported.
    void setFailureReport(std::function<void(const SettingWriteFailure&)> report) const;

  private:
    struct State;
    State& loaded() const;
    std::shared_ptr<State> state_;
};

// A settings value converted by convert; a value convert refuses raises the same error with
// "[section] key=value" as its source, so every report names the key and what it held.
template <class Convert>
auto convertSetting(std::string_view section, std::string_view key, const std::string& value,
                    Convert&& convert) -> decltype(convert(value));
// Cuts text to at most maxChars UTF-8 characters, never inside a character.
std::string cutUtf8(std::string_view text, int maxChars);

[[noreturn]] void raiseSettingError(std::string_view section, std::string_view key,
                                    const std::string& value);

template <class Convert>
auto convertSetting(std::string_view section, std::string_view key, const std::string& value,
                    Convert&& convert) -> decltype(convert(value)) {
    try {
        return convert(value);
    } catch (...) {
        raiseSettingError(section, key, value);
    }
}

}  // namespace rq810

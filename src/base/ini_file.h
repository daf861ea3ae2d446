#pragma once
// The settings file: an INI text read and written one key at a time. Writing replaces only the
// value concerned; every other line, comment and line ending stays byte for byte.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace rq810 {

class IniFile {
  public:
    IniFile() = default;
    explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}
    // Settings that live only in memory for the run, starting from text; path is where they came
    // from (its folder still places the data folder). Copies share the text.
    static IniFile inMemory(std::filesystem::path path, std::string text);

    const std::filesystem::path& path() const { return path_; }
    bool isInMemory() const { return memory_ != nullptr; }

    // Whether the settings can be read: a missing file is fine (every key takes its default);
    // a file that exists but cannot be read is not, and is then never written either.
    std::error_code readable() const;

    // The stored value cut to bufferLength - 1 characters, then trimmed of blanks; def when the
    // file, section or key is missing. Section and key names match regardless of case.
    std::string read(std::string_view section, std::string_view key, std::string_view def,
                     int bufferLength) const;

    // Creates file, section and key as needed. Returns false when the file could not be written;
    // an existing file that cannot be read is left as it is.
    bool write(std::string_view section, std::string_view key, std::string_view value) const;

  private:
    // The current text; false with ec set when an existing file cannot be read.
    bool load(std::string& text, std::error_code& ec) const;

    std::filesystem::path path_;
    std::shared_ptr<std::string> memory_;
};

// A settings value converted by convert; a value convert refuses raises the same error with
// "[section] key=value" as its source, so every report names the key and what it held.
template <class Convert>
auto convertSetting(std::string_view section, std::string_view key, const std::string& value,
                    Convert&& convert) -> decltype(convert(value));
// Cuts text to at most maxChars UTF-8 characters, never inside a character.
std::string cutUtf8(std::string_view text, int maxChars);
std::string trimBlanks(std::string_view text);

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

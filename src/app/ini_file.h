#pragma once
// The settings file: an INI text read and written one key at a time. Writing replaces only the
// value concerned; every other line, comment and line ending stays byte for byte.

#include <filesystem>
#include <string>
#include <string_view>

namespace rq810 {

class IniFile {
  public:
    IniFile() = default;
    explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }

    // The stored value cut to bufferLength - 1 characters, then trimmed of blanks; def when the
    // file, section or key is missing. Section and key names match regardless of case.
    std::string read(std::string_view section, std::string_view key, std::string_view def,
                     int bufferLength) const;

    // Creates file, section and key as needed. Returns false when the file could not be written.
    bool write(std::string_view section, std::string_view key, std::string_view value) const;

  private:
    std::filesystem::path path_;
};

// Whole-file helpers shared by the settings file and the data files.
bool readWholeFile(const std::filesystem::path& path, std::string& out);
// Writes through a temporary file in the same folder, renamed over the target, so a failed write
// never leaves a damaged or half-old file behind.
bool writeWholeFileAtomic(const std::filesystem::path& path, std::string_view data);

// Cuts text to at most maxChars UTF-8 characters, never inside a character.
std::string cutUtf8(std::string_view text, int maxChars);
std::string trimBlanks(std::string_view text);

}  // namespace rq810

#pragma once
// The one way every program here saves and loads a file. Saving never damages the target: the
// new bytes go to a private temporary file beside it, reach the disk, and then replace it in one
// rename; anything but a regular file the user may write is refused untouched. Loading never
// blocks on a device or a FIFO and never reads more than the caller can use.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "base/platform.h"

namespace rq810 {

// Refusals that have no operating-system error number of their own.
enum class FileRefusal {
    NotRegularFile = 1,
    TooLarge,
    LinkAtNewName,  // an exclusive save met a link, dangling or not, where its file was to be
};
const std::error_category& fileRefusalCategory();
std::error_code make_error_code(FileRefusal refusal);

enum class SaveMode {
    Replace,    // an existing target is replaced
    Exclusive,  // a new file only: an existing target is left alone and the save fails with
                // "File exists"; a link at the name is never followed (LinkAtNewName)
};

// Follows links to the final target (in Replace mode), refuses what is not a regular file or
// cannot be written, writes data through an exclusive hidden temporary file (0600 while written,
// then the old file's owner, group and mode as far as the process may set them), syncs it, renames
// it over the target and syncs the folder. On failure the temporary file is removed and the target
// is as it was. A success also removes the temporary files of this target left behind by saves
// whose process has ended.
std::error_code saveFileSafely(const std::filesystem::path& requested, std::string_view data,
                               SaveMode mode = SaveMode::Replace);

// Reads a regular file of at most maxBytes into out. Devices, FIFOs and folders are refused
// before they are opened; a longer file is refused as TooLarge after reading maxBytes + 1.
std::error_code loadFileCapped(const std::filesystem::path& path, std::size_t maxBytes,
                               std::string& out);

// A log file held open under an exclusive lock (flock) while its holder reads it whole and appends
// to it, so what is appended follows from what was read, with no writer of another thread or
// process in between. Nothing already there is ever rewritten, and a failed append leaves the
// file exactly as it was: a torn line would be read later as a line of its own.
class LockedLog {
  public:
    // Opens the log, creating it 0644 when missing, and waits for the lock. Devices, FIFOs and
    // links are refused like in a save.
    std::error_code open(const std::filesystem::path& path);
    // The whole file; TooLarge beyond cap bytes.
    std::error_code read(std::string& out, std::size_t cap) const;
    std::error_code size(std::uintmax_t& bytes) const;
    // text in one write, then synced. On failure the file is cut back to its length before, and
    // the cause returned.
    std::error_code append(std::string_view text) const;
    // Whether path still names the file held: another holder may have renamed it meanwhile.
    bool namedBy(const std::filesystem::path& path) const;

  private:
    SystemFile file_;
};

// Upper bounds that no real file of the kind reaches.
constexpr std::size_t SettingsFileCap = 1 << 20;
constexpr std::size_t CsvFileCap = 4 << 20;

// The path where a save through links ends up; the path itself when it is no link.
std::filesystem::path finalTarget(const std::filesystem::path& path, std::error_code& ec);

// Whether a path the user typed or chose (command line, file dialog) may be used as it is: it
// is never trimmed or otherwise changed, and one with a newline or NUL is refused instead.
bool typedPathAllowed(std::string_view path);

// "PATH: reason", with the limit named when the file was too large and the path's control
// characters escaped.
std::string fileErrorText(const std::filesystem::path& path, std::error_code ec,
                          std::size_t cap = 0);

// The run-time error number of a file failure (61 disk full, 70 permission denied, ...).
int errorNumberOf(std::error_code ec);
// Raises the failure with its number, and the path and reason as its source.
[[noreturn]] void raiseFileError(const std::filesystem::path& path, std::error_code ec);

// Name prefix of the temporary files a save of target creates (hidden, beside it). A name too
// long for the temporary to fit the file system's name limit is cut and marked with its hash.
std::string tempNamePrefix(const std::filesystem::path& target);

}  // namespace rq810

template <>
struct std::is_error_code_enum<rq810::FileRefusal> : std::true_type {};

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
    // Opens an existing log for reading only, under the same lock: a log another program holds
    // open refusing writers can still be read with no writer in between.
    std::error_code openForReading(const std::filesystem::path& path);
    // The whole file; TooLarge beyond cap bytes.
    std::error_code read(std::string& out, std::size_t cap) const;
    std::error_code size(std::uintmax_t& bytes) const;
    // text in one write, then synced. On failure the file is cut back to its length before, and
    // the cause returned.
    std::error_code append(std::string_view text) const;
    // Whether path still names the file held: another holder may have renamed it meanwhile.
    bool namedBy(const std::filesystem::path& path) const;

  private:
    std::error_code openAs(const std::filesystem::path& path, SystemFile::Purpose purpose);

    SystemFile file_;
};

// How a log is opened for appending: by the system, or in tests as by a system on which another
// program holds the log open.
class LogOpening {
  public:
    virtual ~LogOpening() = default;
    virtual std::error_code openForAppending(LockedLog& log,
                                             const std::filesystem::path& path) const {
        return log.open(path);
    }
};
const LogOpening& systemLogOpening();

// Where the lines of a log wait while another program holds the log open: beside it, its name
// and ".pending".
std::filesystem::path pendingLogPath(const std::filesystem::path& log);

// A log that another program (a spreadsheet) may hold open, refusing writers, while lines are to
// be added. Its lines then wait in the pending file, in the order given, and go to the log at its
// next open that may write, ahead of anything else. Every holder, whether it may write or only
// read, holds the log's lock, so the pending file is written, replayed and removed by one holder
// at a time. The replay appends the pending text and then removes the file: a holder that finds
// the log already ending with that text (a crash came in between) only removes it.
class KeptLog {
  public:
    // Opens and locks the log, creating it when missing, reads it whole, and replays its
    // pending lines when it may write to it. When another program holds it (HeldOpen), it is
    // locked for reading and the pending file opened instead.
    std::error_code open(const std::filesystem::path& path,
                         const LogOpening& opening = systemLogOpening());
    // The log as it will read once every line has reached it: its text, then the pending text.
    std::error_code read(std::string& out, std::size_t cap) const;
    // As LockedLog::append, to the pending file while the log is held.
    std::error_code append(std::string_view text);
    // Whether appends go to the pending file.
    bool held() const { return held_; }
    bool namedBy(const std::filesystem::path& path) const { return log_.namedBy(path); }

  private:
    std::error_code replay(const std::filesystem::path& path);

    LockedLog log_;
    LockedLog pending_;
    bool held_ = false;
    // What read gives, read once when opened: a LockedLog reads its file only once.
    std::string text_;
};

// The log at path as KeptLog::read gives it, read without its lock; empty when missing.
std::error_code loadKeptLog(const std::filesystem::path& path, std::size_t cap, std::string& out);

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

/*
 * Names, writes and prunes the copies of a memory image kept around transfers. backupFileName
 * builds a name from a kind prefix, a stamp to the millisecond and an optional counter, and
 * backupTime parses such names back. KeepBackup writes a copy under the first free counter and,
 * once per day and folder, calls PruneBackups to remove copies whose names show a time older than
 * BackupKeepDays. Each failure becomes text in the result and goes to raiseFileError under guard.
 */
#include "workspace/backups.h"

#include <chrono>
#include <cstdio>
#include <system_error>
#include <vector>

#include "base/path_text.h"
#include "base/safe_file.h"
#include "workspace/data_file.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

constexpr const char* BackupFolderName = "Backups";
constexpr const char* ReadPrefix = "read-";
constexpr const char* WritePrefix = "write-";
constexpr const char* Suffix = ".dat";
constexpr std::size_t StampLength = 15;       // YYYYMMDD-HHMMSS
constexpr std::size_t MillisecondLength = 4;  // -mmm
// Parallel transfers in the same millisecond take the next free number instead.
constexpr int MaxNamesakes = 1000;

// Counts the local fields as if they were UTC. Both sides of the prune comparison are converted
// the same way, so only their difference matters.
std::chrono::sys_seconds toSeconds(const LocalDateTime& t) {
    using namespace std::chrono;
    const sys_days day{year{t.year} / month{static_cast<unsigned>(t.month)} /
                       std::chrono::day{static_cast<unsigned>(t.day)}};
    return day + hours{t.hour} + minutes{t.minute} + seconds{t.second};
}

// Callers first make sure that from + count lies inside s, and any non-digit gives none.
std::optional<int> digits(const std::string& s, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (s[i] - '0');
    }
    return value;
}

}  // namespace

std::filesystem::path backupFolderIn(const std::filesystem::path& settingsFolder) {
    return settingsFolder / DataFolderName / BackupFolderName;
}

std::filesystem::path backupFolder(const Workspace& ws) {
    return ws.comm.backupFolder.empty() ? dataFolder(ws) / BackupFolderName : ws.comm.backupFolder;
}

std::string backupFileName(BackupKind kind, const LocalDateTime& at, int counter) {
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%03d", at.year, at.month, at.day,
                  at.hour, at.minute, at.second, at.millisecond);
    // Counter 0 adds nothing, so the first copy of a millisecond has the plain name, and counter 2
    // adds "-2".
    const std::string more = counter > 0 ? "-" + std::to_string(counter) : std::string();
    return std::string(kind == BackupKind::Read ? ReadPrefix : WritePrefix) + stamp + more + Suffix;
}

std::optional<LocalDateTime> backupTime(const std::string& fileName) {
    std::size_t at = 0;
    if (fileName.starts_with(ReadPrefix)) {
        at = std::char_traits<char>::length(ReadPrefix);
    } else if (fileName.starts_with(WritePrefix)) {
        at = std::char_traits<char>::length(WritePrefix);
    } else {
        return std::nullopt;
    }
    // The shortest name accepted is the prefix, the 15-character stamp and ".dat". Position 8 of
    // the stamp must be the dash between date and time.
    if (fileName.size() < at + StampLength + std::char_traits<char>::length(Suffix) ||
        !fileName.ends_with(Suffix) || fileName[at + 8] != '-') {
        return std::nullopt;
    }
    // What follows the second: nothing (older names), or "-mmm" and perhaps "-N".
    const std::string tail =
        fileName.substr(at + StampLength, fileName.size() - at - StampLength -
                                              std::char_traits<char>::length(Suffix));
    // Example: the tail "-123-2" has milliseconds "-123" and counter "-2", while "-12" or "-123-"
    // is refused. The milliseconds are checked but not returned.
    if (!tail.empty()) {
        const bool ms = tail.size() >= MillisecondLength && tail[0] == '-' &&
                        digits(tail, 1, MillisecondLength - 1).has_value();
        const std::string counter = ms ? tail.substr(MillisecondLength) : std::string();
        const bool counterOk =
            counter.empty() || (counter.size() > 1 && counter[0] == '-' &&
                                digits(counter, 1, counter.size() - 1).has_value());
        if (!ms || !counterOk) {
            return std::nullopt;
        }
    }
    const auto y = digits(fileName, at, 4);
    const auto mo = digits(fileName, at + 4, 2);
    const auto d = digits(fileName, at + 6, 2);
    const auto h = digits(fileName, at + 9, 2);
    const auto mi = digits(fileName, at + 11, 2);
    const auto s = digits(fileName, at + 13, 2);
    if (!y || !mo || !d || !h || !mi || !s) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{*y},
                                           std::chrono::month{static_cast<unsigned>(*mo)},
                                           std::chrono::day{static_cast<unsigned>(*d)}};
    // Rejects impossible dates such as month 13 or day 31 of a 30-day month, so such a name is
    // never pruned.
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) {
        return std::nullopt;
    }
    return LocalDateTime{*y, *mo, *d, *h, *mi, *s};
}

BackupResult KeepBackup(Workspace& ws, BackupKind kind, const MemoryImage& image) {
    BackupResult result;
    const std::filesystem::path folder = backupFolder(ws);
    auto fail = [&](const std::filesystem::path& path, std::error_code ec) {
        result.keepFailure = fileErrorText(path, ec);
        raiseFileError(path, ec);
    };
    guard(ws.log, "modCommun->KeepBackup", [&] {
        std::error_code ec;
        // An existing folder is not an error here.
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            fail(folder, ec);
        }
        const LocalDateTime at = ws.clock.now();
        const auto bytes = image.bytes();
        const std::string data(bytes.begin(), bytes.end());
        // Up to MaxNamesakes names are tried for the same stamp. Only an existing file moves on to
        // the next counter, and any other error goes to fail.
        for (int counter = 0; counter < MaxNamesakes; ++counter) {
            const std::filesystem::path path =
                folder / pathFromUtf8(backupFileName(kind, at, counter));
            // Created exclusively: a backup of a parallel transfer is never replaced, and a link
            // planted under the name is reported rather than followed or passed over.
            ec = saveFileSafely(path, data, SaveMode::Exclusive);
            if (ec == std::errc::file_exists) {
                continue;
            }
            if (ec) {
                fail(path, ec);
            }
            result.written = path;
            return;
        }
        // When every name is taken, the failure names the next counter's path with the last error,
        // file_exists.
        fail(folder / pathFromUtf8(backupFileName(kind, at, MaxNamesakes)), ec);
    });
    const LocalDateTime now = ws.clock.now();
    // Example: day 7 of month 3 gives year*10000 + 307, and a new day or another folder brings a
    // prune.
    const int today = now.year * 10000 + now.month * 100 + now.day;
    // The day and folder are recorded before pruning, so a failed prune is not retried until one
    // of them changes.
    if (ws.comm.backupsPrunedDay != today || ws.comm.backupsPrunedFolder != folder) {
        ws.comm.backupsPrunedDay = today;
        ws.comm.backupsPrunedFolder = folder;
        result.pruneFailure = PruneBackups(ws);
    }
    return result;
}

std::string PruneBackups(Workspace& ws) {
    const std::filesystem::path folder = backupFolder(ws);
    // The cutoff is now less BackupKeepDays whole days, and a copy stamped exactly at the cutoff
    // stays.
    const auto limit = toSeconds(ws.clock.now()) - std::chrono::days{BackupKeepDays};
    std::string failure;
    auto fail = [&](const std::filesystem::path& path, std::error_code ec) {
        if (failure.empty()) {
            failure = fileErrorText(path, ec);
        }
        raiseFileError(path, ec);
    };
    // Paths are collected first and removed after the listing, so the directory is not changed
    // while it is iterated.
    std::vector<std::filesystem::path> old;
    guard(ws.log, "modCommun->PruneBackups", [&] {
        std::error_code ec;
        // A missing folder means there is nothing to prune, and no failure is reported.
        if (!std::filesystem::is_directory(folder, ec)) {
            return;
        }
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            // An entry whose kind cannot be read counts as not a regular file and is kept.
            std::error_code unknownKind;
            const std::optional<LocalDateTime> t = backupTime(utf8Of(it->path().filename()));
            if (t && toSeconds(*t) < limit && it->is_regular_file(unknownKind)) {
                old.push_back(it->path());
            }
        }
        if (ec) {
            fail(folder, ec);
        }
    });
    for (const std::filesystem::path& path : old) {
        // Each removal has its own guard call, and fail keeps the text of the first failure only.
        guard(ws.log, "modCommun->PruneBackups", [&] {
            std::error_code ec;
            std::filesystem::remove(path, ec);
            if (ec) {
                fail(path, ec);
            }
        });
    }
    return failure;
}

}  // namespace rq810

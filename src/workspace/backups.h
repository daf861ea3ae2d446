#pragma once
// Copies of the image kept around every transfer: after each complete read and before each
// write, so a radio's configuration can be recovered after a mistake. They lie in Backups in the
// data folder (or in ws.comm.backupFolder when set) and are pruned after a year.

#include <filesystem>
#include <optional>
#include <string>

#include "base/platform.h"

namespace rq810 {

class MemoryImage;
class Workspace;

enum class BackupKind { Read, Write };

constexpr int BackupKeepDays = 365;

// Data/Backups inside the folder of a settings file.
std::filesystem::path backupFolderIn(const std::filesystem::path& settingsFolder);
// ws.comm.backupFolder when set, else Backups in the workspace's data folder.
std::filesystem::path backupFolder(const Workspace& ws);
// "read-YYYYMMDD-HHMMSS-mmm.dat" or "write-...", with "-N" before ".dat" for the N-th namesake.
std::string backupFileName(BackupKind kind, const LocalDateTime& at, int counter = 0);
// The time in a backup file name (also of the older names without milliseconds); none for any
// other name.
std::optional<LocalDateTime> backupTime(const std::string& fileName);

// What a backup came to. A failure never stops a transfer; it has been reported to the notice
// list, and a caller that must tell the user looks here.
struct BackupResult {
    // The copy written; empty when none could be.
    std::filesystem::path written;
    // Why no copy was written: the folder or copy and the cause ("PATH: reason").
    std::string keepFailure;
    // Copies older than BackupKeepDays were due to go and the folder could not be read or one of
    // them not removed: the first that failed and the cause ("PATH: reason"); empty otherwise.
    std::string pruneFailure;
    bool failed() const { return written.empty() || !pruneFailure.empty(); }
};

// Writes the copy stamped with ws.clock under a name no other copy has; the first copy of a day
// (and the first in another folder) then removes copies older than BackupKeepDays. A copy that
// cannot be written or removed is reported to the notice list and nothing else happens.
BackupResult KeepBackup(Workspace& ws, BackupKind kind, const MemoryImage& image);
// Empty when every copy due to go went; else the folder that could not be read or the first old
// copy that could not be removed, and the cause ("PATH: reason"). Each failure is reported.
std::string PruneBackups(Workspace& ws);

}  // namespace rq810

#pragma once
// One device, one user. A port is held through a lock on the device itself, taken before the
// serial layer touches it: whatever name opened it (a /dev/serial/by-id link or the device), the
// lock falls on the same device, and unlike the terminal's exclusive mode it binds root too.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"

namespace rq810 {

class DeviceLock {
  public:
    enum class Result {
        Locked,      // held until release()
        Busy,        // another program holds the device
        Unopenable,  // no lock taken: the device cannot be opened here; the serial layer says why
        BySystem,    // no lock taken: the system's own open of the device is exclusive
    };

    DeviceLock() = default;
    ~DeviceLock() { release(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    // Resolves path through its links and locks the device it names.
    Result acquire(const std::string& path);
    void release();
    bool held() const { return deviceFile_.isOpen(); }
    // The device itself, once acquire() has resolved it; else the name as given.
    const std::string& device() const { return device_; }

  private:
    SystemFile deviceFile_;
    std::string device_;
};

// The serial layer leaves a lock file LCK..<device> in the system's lock folder while it holds a
// port; a program that was killed leaves its file behind. The owner named in such a file: its
// process and, when the file names one, its host.
struct LockFileOwner {
    ProcessId pid = 0;
    std::string host;
};
std::optional<LockFileOwner> lockFileOwner(std::string_view content);

// Removes the LCK..* files in dir whose process has ended on this host; returns their names.
std::vector<std::string> removeStaleLockFiles(const std::filesystem::path& dir);
// The folders the serial layer puts its lock files in; none where the system's open of a device
// is exclusive.
std::vector<std::filesystem::path> systemLockFolders();

}  // namespace rq810

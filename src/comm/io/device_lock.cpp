#include "comm/io/device_lock.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace rq810 {

namespace {

constexpr std::string_view LockFilePrefix = "LCK..";
// Lock files are a few lines; anything longer is no lock file of a serial port.
constexpr std::size_t LockFileMaxBytes = 4096;

}  // namespace

DeviceLock::Result DeviceLock::acquire(const std::string& path) {
    release();
    device_ = path;
    if (serialOpenIsExclusive()) {
        return Result::BySystem;
    }
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
    if (ec) {
        return Result::Unopenable;
    }
    device_ = resolved.string();
    if (const std::error_code why = deviceFile_.open(resolved, SystemFile::Purpose::Device)) {
        // A terminal in exclusive mode refuses every other opener but root.
        return why == std::errc::device_or_resource_busy ? Result::Busy : Result::Unopenable;
    }
    if (const std::error_code why = deviceFile_.tryLock()) {
        deviceFile_.close();
        return why == std::errc::operation_would_block ? Result::Busy : Result::Unopenable;
    }
    return Result::Locked;
}

void DeviceLock::release() {
    deviceFile_.close();
}

std::optional<LockFileOwner> lockFileOwner(std::string_view content) {
    // The first line holds the process id, padded with blanks in the classic format; the serial
    // layer's own format adds the program's name and the host on the next lines.
    std::vector<std::string_view> lines;
    while (!content.empty() && lines.size() < 3) {
        const std::size_t end = content.find('\n');
        lines.push_back(content.substr(0, end));
        content = end == std::string_view::npos ? std::string_view{} : content.substr(end + 1);
    }
    if (lines.empty()) {
        return std::nullopt;
    }
    std::string_view first = lines[0];
    first.remove_prefix(std::min(first.find_first_not_of(' '), first.size()));
    long pid = 0;
    const auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), pid);
    if (ec != std::errc{} || end != first.data() + first.size() || pid <= 0 || pid > INT_MAX) {
        return std::nullopt;
    }
    return LockFileOwner{static_cast<ProcessId>(pid),
                         lines.size() >= 3 ? std::string(lines[2]) : ""};
}

std::vector<std::string> removeStaleLockFiles(const std::filesystem::path& dir) {
    std::vector<std::string> removed;
    std::error_code ec;
    const std::string host = hostName();
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(LockFilePrefix) || !entry.is_regular_file(ec) ||
            entry.file_size(ec) > LockFileMaxBytes) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        const std::optional<LockFileOwner> owner = lockFileOwner(content.str());
        // A file of another host (a shared folder) or one that cannot be read is left alone.
        if (!owner || (!owner->host.empty() && owner->host != host) || processAlive(owner->pid)) {
            continue;
        }
        if (std::filesystem::remove(entry.path(), ec)) {
            removed.push_back(name);
        }
    }
    return removed;
}

std::vector<std::filesystem::path> systemLockFolders() {
    if (serialOpenIsExclusive()) {
        return {};
    }
    // The serial layer's list, in its order.
    return {"/var/lock", "/etc/locks",        "/var/spool/locks", "/var/spool/uucp",
            "/tmp",      "/var/lock/lockdev", "/run/lock"};
}

}  // namespace rq810

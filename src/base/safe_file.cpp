#include "base/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill() is POSIX, declared here
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/shown_text.h"

namespace rq810 {

namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int MaxLinkDepth = 40;
constexpr const char* TempTag = ".rq810-";
constexpr mode_t ModeBits = 07777;
constexpr mode_t NewFileMode = 0666;
// What a temporary name adds to the prefix: a process number (at most 7 digits on Linux), "-"
// and the six characters mkostemp fills in.
constexpr std::size_t TempSuffixRoom = 7 + 1 + 6;
// Hexadecimal digits of the target name's hash that keep a shortened prefix its own.
constexpr std::size_t NameHashDigits = 16;

class RefusalCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "rq810-file"; }
    std::string message(int value) const override {
        switch (static_cast<FileRefusal>(value)) {
            case FileRefusal::NotRegularFile:
                return "not a regular file (a device, FIFO or socket is never read or replaced)";
            case FileRefusal::TooLarge:
                return "larger than any file of its kind";
        }
        return "file refused";
    }
};

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Closes a descriptor on every way out.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

std::error_code writeAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

void syncFolder(const fs::path& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
}

// The longest name the folder's file system takes; NAME_MAX where it cannot say.
std::size_t nameLimit(const fs::path& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// The first bytes of name, at most max of them, never ending inside a UTF-8 character.
std::string_view leadingBytes(std::string_view name, std::size_t max) {
    if (name.size() <= max) {
        return name;
    }
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

// FNV-1a: stable across runs and builds, so a later save finds the temporaries of an earlier one.
std::string nameHash(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    char text[NameHashDigits + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool processAlive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Temporary files of target left by saves whose process has ended. A running save holds a lock
// on its file, so neither a reused process number nor another save of this process loses one.
void removeStaleTemps(const fs::path& target) {
    const fs::path folder = folderOf(target);
    const std::string prefix = tempNamePrefix(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!name.starts_with(prefix)) {
            continue;
        }
        const std::string rest = name.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos) {
            continue;
        }
        pid_t pid = 0;
        try {
            pid = static_cast<pid_t>(std::stol(rest.substr(0, dash)));
        } catch (const std::exception&) {
            continue;
        }
        if (pid == ::getpid() || processAlive(pid)) {
            continue;
        }
        stale.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        const fs::path path = folder / name;
        Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.get() < 0) {
            continue;
        }
        struct stat st {};
        if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
    }
}

// Puts the finished temporary file in place of target.
std::error_code putInPlace(const fs::path& temp, const fs::path& target, SaveMode mode) {
    if (mode == SaveMode::Replace) {
        return ::rename(temp.c_str(), target.c_str()) == 0 ? std::error_code{} : lastError();
    }
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return lastError();
    }
    // File systems without an exclusive rename: a hard link fails just as atomically on a name
    // that exists.
    if (::link(temp.c_str(), target.c_str()) != 0) {
        return lastError();
    }
    ::unlink(temp.c_str());
    return {};
}

}  // namespace

const std::error_category& fileRefusalCategory() {
    static const RefusalCategory category;
    return category;
}

std::error_code make_error_code(FileRefusal refusal) {
    return {static_cast<int>(refusal), fileRefusalCategory()};
}

std::string tempNamePrefix(const fs::path& target) {
    const std::string name = target.filename().string();
    std::string whole = "." + name + TempTag;
    const std::size_t limit = nameLimit(folderOf(target));
    if (whole.size() + TempSuffixRoom <= limit) {
        return whole;
    }
    // A name near the limit keeps its start, and the hash of the whole name tells it from other
    // long names with the same start.
    const std::size_t fixed = 1 + 1 + NameHashDigits + std::string_view(TempTag).size();
    const std::size_t room = limit > fixed + TempSuffixRoom ? limit - fixed - TempSuffixRoom : 0;
    return "." + std::string(leadingBytes(name, room)) + "~" + nameHash(name) + TempTag;
}

fs::path finalTarget(const fs::path& path, std::error_code& ec) {
    ec.clear();
    fs::path current = path;
    for (int depth = 0; depth <= MaxLinkDepth; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                return current;  // a new file, or the missing end of a dangling link
            }
            ec = lastError();
            return current;
        }
        if (!S_ISLNK(st.st_mode)) {
            return current;
        }
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n < 0) {
            ec = lastError();
            return current;
        }
        const fs::path link(std::string(buffer.data(), static_cast<std::size_t>(n)));
        current = link.is_absolute() ? link : folderOf(current) / link;
    }
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return current;
}

std::error_code saveFileSafely(const fs::path& requested, std::string_view data, SaveMode mode) {
    std::error_code ec;
    const fs::path target = finalTarget(requested, ec);
    if (ec) {
        return ec;
    }
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT) {
        return lastError();
    }
    if (existed) {
        if (mode == SaveMode::Exclusive) {
            return std::make_error_code(std::errc::file_exists);
        }
        if (S_ISDIR(old.st_mode)) {
            return std::make_error_code(std::errc::is_a_directory);
        }
        if (!S_ISREG(old.st_mode)) {
            return FileRefusal::NotRegularFile;
        }
        // A rename would get past the old file's own write protection; honour it.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            return lastError();
        }
    }

    const fs::path folder = folderOf(target);
    std::string pattern =
        (folder / tempNamePrefix(target)).string() + std::to_string(::getpid()) + "-XXXXXX";
    Fd fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return lastError();
    }
    const fs::path temp = pattern;
    auto fail = [&](std::error_code why) {
        fd.reset();
        ::unlink(temp.c_str());
        return why;
    };
    // Marks the file as in use for the stale-file cleanup of other saves.
    ::flock(fd.get(), LOCK_EX | LOCK_NB);
    if (existed) {
        // Owner and group before the mode: changing them may clear mode bits. Root saving a
        // user's file leaves it the user's; others may give it only a group they are in, and
        // otherwise it stays their own.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
                (void)::fchown(fd.get(), static_cast<uid_t>(-1), old.st_gid);
            }
        }
        if (::fchmod(fd.get(), old.st_mode & ModeBits) != 0) {
            return fail(lastError());
        }
    } else if (::fchmod(fd.get(), NewFileMode & ~currentUmask()) != 0) {
        return fail(lastError());
    }
    if (std::error_code why = writeAll(fd.get(), data)) {
        return fail(why);
    }
    if (::fsync(fd.get()) != 0) {
        return fail(lastError());
    }
    if (std::error_code why = putInPlace(temp, target, mode)) {
        return fail(why);
    }
    if (::close(fd.release()) != 0) {
        // The data reached the disk with the fsync above; a late close error changes nothing.
    }
    syncFolder(folder);
    removeStaleTemps(target);
    return {};
}

std::error_code loadFileCapped(const fs::path& path, std::size_t maxBytes, std::string& out) {
    out.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return lastError();
    }
    if (S_ISDIR(st.st_mode)) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    if (!S_ISREG(st.st_mode)) {
        return FileRefusal::NotRegularFile;
    }
    // Not blocking, in case the name was swapped for a FIFO since the check above.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        return lastError();
    }
    if (::fstat(fd.get(), &st) != 0) {
        return lastError();
    }
    if (!S_ISREG(st.st_mode)) {
        return FileRefusal::NotRegularFile;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        return FileRefusal::TooLarge;
    }
    // One byte more than allowed tells a file that grew since the check.
    out.resize(maxBytes + 1);
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const std::error_code why = lastError();
            out.clear();
            return why;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        out.clear();
        return FileRefusal::TooLarge;
    }
    out.resize(got);
    return {};
}

std::string fileErrorText(const fs::path& path, std::error_code ec, std::size_t cap) {
    std::string text = escapeControls(path.string()) + ": " + ec.message();
    if (ec == FileRefusal::TooLarge && cap > 0) {
        text += " (limit " + std::to_string(cap) + " bytes)";
    }
    return text;
}

bool typedPathAllowed(std::string_view path) {
    return path.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos;
}

int errorNumberOf(std::error_code ec) {
    if (ec.category() == fileRefusalCategory()) {
        return ec == FileRefusal::TooLarge ? err::BadFileMode : err::PathFileAccess;
    }
    return errorNumberForCode(ec);
}

std::error_code appendLocked(const fs::path& path, std::string_view text, std::string_view header) {
    // A FIFO or device is refused before it is opened: opening one may block or reach hardware.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return make_error_code(FileRefusal::NotRegularFile);
    }
    Fd fd(::open(path.c_str(),
                 O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                 0644));
    if (fd.get() < 0) {
        return errno == ELOOP ? make_error_code(FileRefusal::NotRegularFile) : lastError();
    }
    if (::fstat(fd.get(), &st) != 0) {
        return lastError();
    }
    if (!S_ISREG(st.st_mode)) {
        return make_error_code(FileRefusal::NotRegularFile);
    }
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return lastError();
        }
    }
    // The size is looked at only under the lock: two first writers must not both add a header.
    if (::fstat(fd.get(), &st) != 0) {
        return lastError();
    }
    std::string data;
    if (st.st_size == 0) {
        data.append(header);
    }
    data.append(text);
    std::string_view rest = data;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd.get(), rest.data(), rest.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(fd.get()) != 0) {
        return lastError();
    }
    return {};
}

void raiseFileError(const fs::path& path, std::error_code ec) {
    raiseError(errorNumberOf(ec), fileErrorText(path, ec));
}

}  // namespace rq810

// The platform's services on POSIX systems (Linux first).

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "base/platform.h"

namespace rq810 {

namespace {

// The three signals StopSignalPipe catches; State::old keeps one earlier action for each, at the
// same index.
constexpr std::size_t SignalsCaught = 3;
constexpr std::array<int, SignalsCaught> StopSignalNumbers = {SIGINT, SIGTERM, SIGHUP};
// Read and write for owner, group and others before the process's umask takes its bits away.
constexpr mode_t AllReadWrite = 0666;
// The owner writes and everyone reads; the umask still applies when open creates the file.
constexpr mode_t AppendFileMode = 0644;
// Room for ptsname_r's answer; a longer slave name makes it fail, and PseudoTerminal::open returns
// that error.
constexpr std::size_t PtyNameRoom = 256;

// Must run right after the failing call, before anything else can change errno; the generic
// category lets callers compare it with std::errc.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Keeps the setuid, setgid and sticky bits with the access bits, and drops the file-type bits from
// permissions.
FileFacts factsOf(const struct stat& st) {
    FileFacts f;
    f.kind = S_ISREG(st.st_mode)   ? FileKind::Regular
             : S_ISDIR(st.st_mode) ? FileKind::Directory
             : S_ISLNK(st.st_mode) ? FileKind::Link
                                   : FileKind::Other;
    // st_size is a signed off_t; a negative value counts as 0.
    f.size = st.st_size > 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
    f.owner = st.st_uid;
    f.group = st.st_gid;
    f.permissions = st.st_mode & 07777;
    f.device = static_cast<std::uint64_t>(st.st_dev);
    f.number = static_cast<std::uint64_t>(st.st_ino);
    return f;
}

// A SystemFile keeps its descriptor in a handle wide enough for any system's.
int descriptorOf(std::intptr_t handle) {
    return static_cast<int>(handle);
}

// A volatile sig_atomic_t, so the termination handler may set it and ordinary code may read it.
volatile std::sig_atomic_t terminationFlag = 0;
// The write end of the one StopSignalPipe alive, for its handler.
volatile std::sig_atomic_t stopPipeWriteFd = -1;

}  // namespace

// localtime_r fills a caller-owned tm. tm_year counts from 1900 and tm_mon from 0, hence the
// additions; 123456789 ns gives 123 ms.
LocalDateTime SystemClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    return {tm.tm_year + 1900,
            tm.tm_mon + 1,
            tm.tm_mday,
            tm.tm_hour,
            tm.tm_min,
            tm.tm_sec,
            static_cast<int>(ts.tv_nsec / 1000000)};
}

ProcessId currentProcessId() {
    return ::getpid();
}

// Signal 0 only checks that the process exists. EPERM means it exists but belongs to another user;
// errno is read only when kill failed.
bool processAlive(ProcessId pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::string hostName() {
    // The buffer is zero-filled and gethostname is given one byte less, so a truncated name still
    // ends with a NUL.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    return name;
}

std::filesystem::path executablePath() {
    std::error_code ec;
    // /proc/self/exe is the Linux link to the running program; any error gives an empty path.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

std::filesystem::path accountHomeFolder() {
    // The account is looked up by the real user id, so HOME is never consulted. A missing record
    // or home gives an empty path.
    const passwd* account = ::getpwuid(::getuid());
    return account && account->pw_dir ? account->pw_dir : "";
}

std::size_t memoryPageSize() {
    return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::optional<UserFolders> systemUserFolders() {
    // No system-specific folders here, so callers fall back to the XDG rules.
    return std::nullopt;
}

std::error_code fileFacts(const std::filesystem::path& path, bool followLinks, FileFacts& facts) {
    struct stat st {};
    // stat reports on a link's target, lstat on the link itself.
    const int result = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (result != 0) {
        return lastError();
    }
    facts = factsOf(st);
    return {};
}

std::error_code readLink(const std::filesystem::path& link, std::filesystem::path& target) {
    struct stat st {};
    if (::lstat(link.c_str(), &st) != 0) {
        return lastError();
    }
    // lstat's size of a link is its target's length, and 4096 is used when it reports none. One
    // spare byte is added; readlink writes no NUL, so the text is cut to the n bytes returned. For
    // example, "/tmp/a" gives a buffer of 7 and n of 6.
    std::string buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n < 0) {
        return lastError();
    }
    buffer.resize(static_cast<std::size_t>(n));
    target = buffer;
    return {};
}

std::error_code checkAccess(const std::filesystem::path& path, Access access) {
    const int mode = access == Access::Write ? W_OK : R_OK | W_OK;
    // AT_EACCESS checks against the effective user and group ids rather than the real ones.
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0 ? std::error_code{}
                                                                      : lastError();
}

std::size_t longestFileName(const std::filesystem::path& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 when there is no limit or on error, and NAME_MAX is used then.
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

std::uint32_t newFilePermissions() {
    // The umask can only be read by setting it, so it is set to 0 and put straight back. With
    // umask 022 the result is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return AllReadWrite & ~mask;
}

std::error_code renameReplacing(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code{} : lastError();
}

std::error_code renameExclusive(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    // RENAME_NOREPLACE fails with EEXIST when to exists. EINVAL (a file system without the flag)
    // and ENOSYS (a kernel without renameat2) fall through to the link method.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return lastError();
    }
    // File systems without an exclusive rename: a hard link fails just as atomically on a name
    // that exists.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return lastError();
    }
    ::unlink(from.c_str());
    return {};
}

// Errors are ignored, a missing file included.
void removeFile(const std::filesystem::path& path) {
    ::unlink(path.c_str());
}

void syncFolder(const std::filesystem::path& folder) {
    // fsync on the folder's own descriptor makes a rename or a new entry durable. If the folder
    // cannot be opened, nothing happens.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::error_code SystemFile::open(const std::filesystem::path& path, Purpose purpose) {
    // Closes any earlier descriptor first, so reopening never leaks one. O_CLOEXEC keeps every
    // descriptor out of child processes.
    close();
    int flags = O_CLOEXEC;
    mode_t mode = 0;
    switch (purpose) {
        case Purpose::Read:
            // O_NONBLOCK returns at once on a FIFO with no writer, and O_NOCTTY keeps a terminal
            // from becoming the controlling one.
            flags |= O_RDONLY | O_NONBLOCK | O_NOCTTY;
            break;
        case Purpose::Inspect:
            flags |= O_RDONLY | O_NOFOLLOW | O_NONBLOCK;
            break;
        case Purpose::Append:
            // O_NOFOLLOW makes the open fail with ELOOP when the last name is a symbolic link.
            flags |= O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
            mode = AppendFileMode;
            break;
        case Purpose::Log:
            flags |= O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
            mode = AppendFileMode;
            break;
        case Purpose::Lock:
            flags |= O_RDWR | O_CREAT | O_NOFOLLOW;
            mode = AllReadWrite;
            break;
        case Purpose::Device:
            flags |= O_RDWR | O_NOCTTY | O_NONBLOCK;
            break;
    }
    // mode is only used when O_CREAT creates the file.
    handle_ = ::open(path.c_str(), flags, mode);
    return isOpen() ? std::error_code{} : lastError();
}

std::error_code SystemFile::createUnique(const std::string& prefix,
                                         std::filesystem::path& created) {
    close();
    std::string pattern = prefix + "XXXXXX";
    // mkostemp replaces the six X's in pattern itself and creates the file exclusively with mode
    // 0600. A prefix of "/tmp/s." gives a name such as "/tmp/s.Ab12Cd".
    handle_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (!isOpen()) {
        return lastError();
    }
    created = pattern;
    return {};
}

std::error_code SystemFile::facts(FileFacts& facts) const {
    struct stat st {};
    if (::fstat(descriptorOf(handle_), &st) != 0) {
        return lastError();
    }
    facts = factsOf(st);
    return {};
}

std::error_code SystemFile::read(char* data, std::size_t size, std::size_t& got) const {
    got = 0;
    for (;;) {
        // A signal restarts the read. A nonblocking descriptor with nothing to read fails with
        // EAGAIN rather than giving 0.
        const ssize_t n = ::read(descriptorOf(handle_), data, size);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return {};
        }
        if (errno != EINTR) {
            return lastError();
        }
    }
}

std::error_code SystemFile::writeAll(std::string_view data) const {
    return writeToDescriptor(descriptorOf(handle_), data.data(), data.size());
}

std::error_code SystemFile::sync() const {
    return ::fsync(descriptorOf(handle_)) == 0 ? std::error_code{} : lastError();
}

std::error_code SystemFile::truncate(std::uintmax_t size) const {
    // Retried only when a signal interrupts it.
    while (::ftruncate(descriptorOf(handle_), static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) {
            return lastError();
        }
    }
    return {};
}

std::error_code SystemFile::lock() const {
    // flock's lock belongs to the open file and lasts until it is closed. A signal that breaks the
    // wait makes it wait again.
    while (::flock(descriptorOf(handle_), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return lastError();
        }
    }
    return {};
}

std::error_code SystemFile::tryLock() const {
    // With LOCK_NB a lock held elsewhere fails at once with EWOULDBLOCK.
    return ::flock(descriptorOf(handle_), LOCK_EX | LOCK_NB) == 0 ? std::error_code{} : lastError();
}

void SystemFile::takeOwnerOf(const FileFacts& other) const {
    // Nothing to do when the file already has this process's effective owner and group.
    if (other.owner == ::geteuid() && other.group == ::getegid()) {
        return;
    }
    if (::fchown(descriptorOf(handle_), other.owner, other.group) == 0) {
        return;
    }
    // A user who is not root may not give the file away, yet may keep its group: a best effort,
    // the file is usable either way.
    [[maybe_unused]] const int groupKept =
        ::fchown(descriptorOf(handle_), static_cast<uid_t>(-1), other.group);
}

std::error_code SystemFile::setPermissions(std::uint32_t permissions) const {
    return ::fchmod(descriptorOf(handle_), permissions) == 0 ? std::error_code{} : lastError();
}

// The handle is cleared before ::close, so the object counts as closed whatever close returns.
std::error_code SystemFile::close() {
    if (!isOpen()) {
        return {};
    }
    const int fd = descriptorOf(handle_);
    handle_ = NoHandle;
    return ::close(fd) == 0 ? std::error_code{} : lastError();
}

// write may take fewer bytes than asked, so the loop moves on by what it took. For 10 bytes where
// write takes 4, the next call gets the remaining 6.
std::error_code writeToDescriptor(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(descriptor, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code closeDescriptor(int descriptor) {
    return ::close(descriptor) == 0 ? std::error_code{} : lastError();
}

bool isTerminal(int descriptor) {
    return ::isatty(descriptor) != 0;
}

int terminalColumns(int descriptor) {
    winsize size{};
    // A descriptor that is not a terminal fails the ioctl, which gives 0.
    return ::ioctl(descriptor, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

unsigned ansiCodePage() {
    // Narrow text here is UTF-8, so there is no separate code page.
    return 0;
}

// There are no code pages to convert from on this system, so every call gives nullopt.
std::optional<std::string> utf8FromCodePage(std::string_view text, unsigned codePage) {
    static_cast<void>(text);
    static_cast<void>(codePage);
    return std::nullopt;
}

unsigned useUtf8Console() {
    // The terminal takes UTF-8 bytes as they are, so there is nothing to switch and nothing to put
    // back.
    return 0;
}

void restoreConsole(unsigned previousPage) {
    static_cast<void>(previousPage);
}

void makeTerminalExclusive(std::intptr_t handle) {
    // TIOCEXCL makes further opens of the terminal fail with EBUSY for anyone but root. A negative
    // handle is skipped.
    if (handle >= 0) {
        ::ioctl(descriptorOf(handle), TIOCEXCL);
    }
}

std::string systemComDevice(int comNo) {
    // POSIX does not number serial ports, so COMn goes through the device listing.
    static_cast<void>(comNo);
    return {};
}

bool serialOpenIsExclusive() {
    // The system lets several programs open one serial device, so callers need lock files.
    return false;
}

// Either end is closed only if open got that far.
PseudoTerminal::~PseudoTerminal() {
    if (master_ >= 0) {
        ::close(master_);
    }
    if (slave_ >= 0) {
        ::close(slave_);
    }
}

std::error_code PseudoTerminal::open() {
    // grantpt and unlockpt must succeed before the slave can be opened. If a step fails, the
    // descriptors opened so far stay for the destructor.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        return lastError();
    }
    char name[PtyNameRoom] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        return lastError();
    }
    // The slave stays open here so the line does not hang up while no other program holds it.
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0) {
        return lastError();
    }
    // cfmakeraw works on a zeroed termios and turns off echo, line editing and translation.
    // TCSAFLUSH drops any input that is pending.
    termios raw{};
    ::cfmakeraw(&raw);
    ::cfsetispeed(&raw, B9600);
    ::cfsetospeed(&raw, B9600);
    if (::tcsetattr(slave_, TCSAFLUSH, &raw) != 0) {
        return lastError();
    }
    // path_ is set only once every step has succeeded. Making the master nonblocking afterwards
    // keeps read and write from ever waiting.
    path_ = name;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    return {};
}

std::error_code PseudoTerminal::wait(bool forWriting, std::chrono::nanoseconds timeout,
                                     Ready& ready) const {
    constexpr long NanosecondsPerSecond = 1000000000;
    // Readiness to read is always asked for, and readiness to write only on request.
    pollfd fd{master_, static_cast<short>(POLLIN | (forWriting ? POLLOUT : 0)), 0};
    // The timeout is split into seconds and nanoseconds; 1.5 s becomes {1, 500000000}.
    const timespec limit{static_cast<time_t>(timeout.count() / NanosecondsPerSecond),
                         static_cast<long>(timeout.count() % NanosecondsPerSecond)};
    // A null signal mask keeps the current one, so a signal ends the wait with EINTR. A timeout
    // leaves both flags false.
    if (::ppoll(&fd, 1, &limit, nullptr) < 0) {
        return lastError();
    }
    ready.readable = (fd.revents & POLLIN) != 0;
    ready.writable = (fd.revents & POLLOUT) != 0;
    return {};
}

std::size_t PseudoTerminal::read(std::uint8_t* data, std::size_t size) const {
    // An error, nothing waiting (EAGAIN) and a hang-up all give 0.
    const ssize_t n = ::read(master_, data, size);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::size_t PseudoTerminal::write(const std::uint8_t* data, std::size_t size) const {
    const ssize_t n = ::write(master_, data, size);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// Ignoring SIGPIPE makes a write to a closed pipe fail with EPIPE.
void ignoreBrokenPipes() {
    ::signal(SIGPIPE, SIG_IGN);
}

void catchTerminationRequests() {
    struct sigaction action {};
    // A capture-free lambda converts to a plain handler. sa_flags stays 0, with no SA_RESTART, so
    // a blocked call returns EINTR and the wait ends.
    action.sa_handler = [](int) { terminationFlag = 1; };
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

bool terminationRequested() {
    return terminationFlag != 0;
}

// writeFd is the pipe's write end. old holds each earlier action, indexed like StopSignalNumbers.
struct StopSignalPipe::State {
    int writeFd = -1;
    std::array<struct sigaction, SignalsCaught> old{};
};

StopSignalPipe::StopSignalPipe() {
    int fds[2] = {-1, -1};
    // Both ends are nonblocking. A full pipe drops a signal number instead of blocking the
    // handler, and an empty pipe ends take's loop. If pipe2 fails, wake_ stays NoHandle and no
    // handler is installed.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    wake_ = fds[0];
    state_ = std::make_unique<State>();
    state_->writeFd = fds[1];
    // The handler can reach only this global, which is why one object is allowed at a time.
    stopPipeWriteFd = fds[1];
    struct sigaction sa {};
    sa.sa_handler = [](int signal) {
        // Each signal is written as one byte holding its number; SIGHUP, SIGINT and SIGTERM all
        // fit.
        const auto c = static_cast<unsigned char>(signal);
        [[maybe_unused]] const auto n = ::write(stopPipeWriteFd, &c, 1);
    };
    ::sigemptyset(&sa.sa_mask);
    for (std::size_t i = 0; i < SignalsCaught; ++i) {
        ::sigaction(StopSignalNumbers[i], &sa, &state_->old[i]);
    }
}

StopSignalPipe::~StopSignalPipe() {
    if (!watching()) {
        return;
    }
    // The earlier actions are put back before the pipe closes, so no handler writes to a closed
    // descriptor.
    for (std::size_t i = 0; i < SignalsCaught; ++i) {
        ::sigaction(StopSignalNumbers[i], &state_->old[i], nullptr);
    }
    ::close(descriptorOf(wake_));
    ::close(state_->writeFd);
}

std::vector<int> StopSignalPipe::take() const {
    std::vector<int> signals;
    unsigned char c;
    // Reads one byte at a time until the pipe is empty (EAGAIN), giving the numbers in the order
    // they came.
    while (::read(descriptorOf(wake_), &c, 1) == 1) {
        signals.push_back(c);
    }
    return signals;
}

}  // namespace rq810

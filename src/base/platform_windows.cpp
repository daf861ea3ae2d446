// The platform's services on Windows. Every path reaches the system as UTF-16 (path.c_str() is
// wchar_t here), never through the ANSI code page.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, whose types these use.
#include <fcntl.h>
#include <io.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <limits>
#include <mutex>
#include <utility>

#include "base/path_text.h"
#include "base/platform.h"

namespace rq810 {

namespace {

constexpr std::uint32_t ReadWriteAll = 0666;
constexpr std::uint32_t ReadOnlyAll = 0444;
constexpr std::uint32_t FolderBits = 0777;
constexpr std::uint32_t WriteBits = 0222;
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr std::size_t DefaultNameMax = 255;
constexpr DWORD ExecutablePathRoom = 512;
constexpr int UniqueNameTries = 100;
constexpr int UniqueNameLetters = 6;
// The lock stands on one byte far past any end of file: it excludes the other lockers only, as
// the advisory locks of POSIX do, and leaves the file itself readable to everyone.
constexpr DWORD LockOffsetLow = 0xFFFFFFFE;
constexpr DWORD LockOffsetHigh = 0x7FFFFFFF;
// Offset of a write that goes to the end of the file whatever the file pointer says.
constexpr DWORD EndOfFileOffset = 0xFFFFFFFF;
constexpr DWORD ChunkMax = 1U << 30U;
// Windows has no SIGHUP; the console's close, logoff and shutdown are two termination requests.
constexpr int CloseSignal = SIGTERM;

std::errc errcOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_BAD_UNIT:
            return std::errc::no_such_file_or_directory;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_CANNOT_MAKE:
        case ERROR_NETWORK_ACCESS_DENIED:
            return std::errc::permission_denied;
        case ERROR_PRIVILEGE_NOT_HELD:
            return std::errc::operation_not_permitted;
        case ERROR_SHARING_VIOLATION:
        case ERROR_BUSY:
        case ERROR_PIPE_BUSY:
            return std::errc::device_or_resource_busy;
        case ERROR_LOCK_VIOLATION:
        case ERROR_IO_PENDING:
            return std::errc::operation_would_block;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return std::errc::file_exists;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::errc::no_space_on_device;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return std::errc::not_enough_memory;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_PARAMETER:
        case ERROR_INVALID_HANDLE:
            return std::errc::invalid_argument;
        case ERROR_FILENAME_EXCED_RANGE:
            return std::errc::filename_too_long;
        case ERROR_DIR_NOT_EMPTY:
            return std::errc::directory_not_empty;
        case ERROR_DIRECTORY:
            return std::errc::not_a_directory;
        case ERROR_NOT_SAME_DEVICE:
            return std::errc::cross_device_link;
        case ERROR_TOO_MANY_OPEN_FILES:
            return std::errc::too_many_files_open;
        case ERROR_NOT_SUPPORTED:
        case ERROR_CALL_NOT_IMPLEMENTED:
        case ERROR_INVALID_FUNCTION:
            return std::errc::function_not_supported;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
            return std::errc::broken_pipe;
        case ERROR_OPERATION_ABORTED:
            return std::errc::operation_canceled;
        case ERROR_CANT_RESOLVE_FILENAME:
            return std::errc::too_many_symbolic_link_levels;
        case ERROR_FILE_TOO_LARGE:
            return std::errc::file_too_large;
        default:
            return std::errc::io_error;
    }
}

std::error_code errorOf(DWORD error) {
    return std::make_error_code(errcOf(error));
}

std::error_code lastError() {
    return errorOf(::GetLastError());
}

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t numberOf(HANDLE handle) {
    return reinterpret_cast<std::intptr_t>(handle);
}

// A handle closed on every way out.
class OwnedHandle {
  public:
    explicit OwnedHandle(HANDLE h) : h_(h) {}
    ~OwnedHandle() {
        if (valid()) {
            ::CloseHandle(h_);
        }
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE get() const { return h_; }

  private:
    HANDLE h_;
};

std::string utf8Of(const wchar_t* text, int length) {
    if (length <= 0) {
        return {};
    }
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

FileFacts factsOf(HANDLE h, std::error_code& ec) {
    FileFacts f;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) {
        // Consoles, pipes and devices have no file information.
        f.kind = FileKind::Other;
        ec = ::GetFileType(h) == FILE_TYPE_UNKNOWN ? lastError() : std::error_code{};
        return f;
    }
    const DWORD attributes = info.dwFileAttributes;
    f.kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? FileKind::Link
             : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? FileKind::Directory
             : ::GetFileType(h) == FILE_TYPE_DISK             ? FileKind::Regular
                                                              : FileKind::Other;
    f.size = (static_cast<std::uintmax_t>(info.nFileSizeHigh) << 32U) | info.nFileSizeLow;
    f.permissions = f.kind == FileKind::Directory                 ? FolderBits
                    : (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? ReadOnlyAll
                                                                  : ReadWriteAll;
    f.device = info.dwVolumeSerialNumber;
    f.number = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32U) | info.nFileIndexLow;
    ec.clear();
    return f;
}

// Opens path for its facts alone: a folder too, and a link itself unless followLinks.
HANDLE openForFacts(const std::filesystem::path& path, bool followLinks, DWORD access) {
    const DWORD flags =
        FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return ::CreateFileW(path.c_str(), access, ShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
}

bool isReparsePoint(HANDLE h) {
    FILE_BASIC_INFO info{};
    return ::GetFileInformationByHandleEx(h, FileBasicInfo, &info, sizeof info) &&
           (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The folder the shell knows by id; empty when it does not say.
std::filesystem::path knownFolder(REFKNOWNFOLDERID id) {
    PWSTR folder = nullptr;
    std::filesystem::path found;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &folder))) {
        found = folder;
    }
    ::CoTaskMemFree(folder);
    return found;
}

std::atomic<bool> terminationFlag{false};

}  // namespace

LocalDateTime SystemClock::now() const {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

ProcessId currentProcessId() {
    return static_cast<ProcessId>(::GetCurrentProcessId());
}

bool processAlive(ProcessId pid) {
    const OwnedHandle process(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid)));
    if (!process.valid()) {
        // A process of another user that this one may not look at still runs.
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD code = 0;
    return ::GetExitCodeProcess(process.get(), &code) && code == STILL_ACTIVE;
}

std::string hostName() {
    DWORD size = 0;
    ::GetComputerNameExW(ComputerNameDnsHostname, nullptr, &size);
    if (size == 0) {
        return {};
    }
    std::wstring name(size, L'\0');
    if (!::GetComputerNameExW(ComputerNameDnsHostname, name.data(), &size)) {
        return {};
    }
    return utf8Of(name.data(), static_cast<int>(size));
}

std::filesystem::path executablePath() {
    std::wstring buffer(ExecutablePathRoom, L'\0');
    for (;;) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return {};
        }
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::filesystem::path accountHomeFolder() {
    return knownFolder(FOLDERID_Profile);
}

std::optional<UserFolders> systemUserFolders() {
    return UserFolders{knownFolder(FOLDERID_RoamingAppData), knownFolder(FOLDERID_Documents)};
}

std::size_t memoryPageSize() {
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return info.dwPageSize;
}

std::error_code fileFacts(const std::filesystem::path& path, bool followLinks, FileFacts& facts) {
    const OwnedHandle h(openForFacts(path, followLinks, FILE_READ_ATTRIBUTES));
    if (!h.valid()) {
        return lastError();
    }
    std::error_code ec;
    facts = factsOf(h.get(), ec);
    return ec;
}

// Where the link finally leads: Windows names the end of the chain, not its next step.
std::error_code readLink(const std::filesystem::path& link, std::filesystem::path& target) {
    const OwnedHandle h(openForFacts(link, true, FILE_READ_ATTRIBUTES));
    if (!h.valid()) {
        return lastError();
    }
    const DWORD size = ::GetFinalPathNameByHandleW(h.get(), nullptr, 0, FILE_NAME_NORMALIZED);
    if (size == 0) {
        return lastError();
    }
    std::wstring name(size, L'\0');
    const DWORD n = ::GetFinalPathNameByHandleW(h.get(), name.data(), size, FILE_NAME_NORMALIZED);
    if (n == 0 || n >= size) {
        return lastError();
    }
    name.resize(n);
    // The long-path prefix the system puts first.
    const std::wstring_view longPrefix = L"\\\\?\\";
    if (name.compare(0, longPrefix.size(), longPrefix) == 0) {
        name.erase(0, longPrefix.size());
    }
    target = name;
    return {};
}

std::error_code checkAccess(const std::filesystem::path& path, Access access) {
    // The same bits ask for a folder's right to take new entries (FILE_ADD_FILE) and to be
    // listed (FILE_LIST_DIRECTORY).
    const DWORD wanted =
        access == Access::Write ? FILE_WRITE_DATA : FILE_READ_DATA | FILE_WRITE_DATA;
    const OwnedHandle h(openForFacts(path, true, wanted));
    if (!h.valid()) {
        return lastError();
    }
    // A read-only file binds every user, an administrator too. Asked of the file itself, since an
    // open for writing is not refused everywhere (wine run by root grants it).
    FILE_BASIC_INFO info{};
    if (access == Access::Write &&
        ::GetFileInformationByHandleEx(h.get(), FileBasicInfo, &info, sizeof info) &&
        (info.FileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ==
            FILE_ATTRIBUTE_READONLY) {
        return std::make_error_code(std::errc::permission_denied);
    }
    return {};
}

std::size_t longestFileName(const std::filesystem::path& folder) {
    std::array<wchar_t, MAX_PATH + 1> volume{};
    DWORD longest = 0;
    if (!::GetVolumePathNameW(folder.c_str(), volume.data(), static_cast<DWORD>(volume.size())) ||
        !::GetVolumeInformationW(volume.data(), nullptr, 0, nullptr, &longest, nullptr, nullptr,
                                 0) ||
        longest == 0) {
        return DefaultNameMax;
    }
    return longest;
}

std::uint32_t newFilePermissions() {
    return ReadWriteAll;
}

std::error_code renameReplacing(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    return ::MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? std::error_code{}
               : lastError();
}

// Without MOVEFILE_REPLACE_EXISTING the move fails on any name that exists, a link included,
// which it neither replaces nor follows.
std::error_code renameExclusive(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) ? std::error_code{}
                                                                           : lastError();
}

void removeFile(const std::filesystem::path& path) {
    ::DeleteFileW(path.c_str());
}

// The renames above are written through, so the folder's entries are on the disk already.
void syncFolder(const std::filesystem::path& folder) {
    static_cast<void>(folder);
}

std::error_code SystemFile::open(const std::filesystem::path& path, Purpose purpose) {
    close();
    DWORD access = GENERIC_READ;
    DWORD share = ShareAll;
    DWORD disposition = OPEN_EXISTING;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    bool refuseLinks = false;
    switch (purpose) {
        case Purpose::Read:
            break;
        case Purpose::Inspect:
            flags |= FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;
            break;
        case Purpose::Append:
            access = FILE_APPEND_DATA | SYNCHRONIZE;
            disposition = OPEN_ALWAYS;
            refuseLinks = true;
            break;
        case Purpose::Log:
        case Purpose::Lock:
            access = GENERIC_READ | GENERIC_WRITE;
            disposition = OPEN_ALWAYS;
            refuseLinks = true;
            break;
        case Purpose::Device:
            access = GENERIC_READ | GENERIC_WRITE;
            share = 0;
            break;
    }
    if (refuseLinks) {
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    }
    const HANDLE h =
        ::CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A spreadsheet showing the file shares reading only: a writer is refused until it closes.
        const bool writesFile =
            purpose == Purpose::Append || purpose == Purpose::Log || purpose == Purpose::Lock;
        if (writesFile && (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)) {
            return HeldOpen::ByAnotherProgram;
        }
        return errorOf(error);
    }
    handle_ = numberOf(h);
    if (refuseLinks && isReparsePoint(h)) {
        close();
        return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    }
    return {};
}

// Opened sharing deletion, so the safe save may rename the file while it is still open; created
// new, so a link at the name is never followed. The prefix is UTF-8 text, as every file name here.
std::error_code SystemFile::createUnique(const std::string& prefix,
                                         std::filesystem::path& created) {
    close();
    constexpr std::wstring_view Letters = L"abcdefghijklmnopqrstuvwxyz0123456789";
    LARGE_INTEGER seed{};
    ::QueryPerformanceCounter(&seed);
    auto state = static_cast<std::uint64_t>(seed.QuadPart) ^ ::GetCurrentProcessId();
    for (int attempt = 0; attempt < UniqueNameTries; ++attempt) {
        std::filesystem::path name = pathFromUtf8(prefix);
        std::wstring end;
        for (int i = 0; i < UniqueNameLetters; ++i) {
            // A linear congruential step is enough: CREATE_NEW settles every clash.
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            end.push_back(Letters[(state >> 33U) % Letters.size()]);
        }
        name += end;
        const HANDLE h =
            ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = numberOf(h);
            created = name;
            return {};
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return errorOf(error);
        }
    }
    return std::make_error_code(std::errc::file_exists);
}

std::error_code SystemFile::facts(FileFacts& facts) const {
    std::error_code ec;
    facts = factsOf(handleOf(handle_), ec);
    return ec;
}

std::error_code SystemFile::read(char* data, std::size_t size, std::size_t& got) const {
    got = 0;
    DWORD n = 0;
    const DWORD chunk = size < ChunkMax ? static_cast<DWORD>(size) : ChunkMax;
    if (!::ReadFile(handleOf(handle_), data, chunk, &n, nullptr)) {
        const DWORD error = ::GetLastError();
        // The other end of a pipe closed: its end of file.
        return error == ERROR_BROKEN_PIPE ? std::error_code{} : errorOf(error);
    }
    got = n;
    return {};
}

// Every write goes to the end of the file: the files this door writes are logs appended to and
// new files written once, and a log's appends must stay whole whatever was read before them.
std::error_code SystemFile::writeAll(std::string_view data) const {
    while (!data.empty()) {
        OVERLAPPED at{};
        at.Offset = EndOfFileOffset;
        at.OffsetHigh = EndOfFileOffset;
        const DWORD chunk = data.size() < ChunkMax ? static_cast<DWORD>(data.size()) : ChunkMax;
        DWORD n = 0;
        if (!::WriteFile(handleOf(handle_), data.data(), chunk, &n, &at)) {
            return lastError();
        }
        data.remove_prefix(n);
    }
    return {};
}

std::error_code SystemFile::sync() const {
    return ::FlushFileBuffers(handleOf(handle_)) ? std::error_code{} : lastError();
}

std::error_code SystemFile::truncate(std::uintmax_t size) const {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFileInformationByHandle(handleOf(handle_), FileEndOfFileInfo, &end, sizeof end)
               ? std::error_code{}
               : lastError();
}

std::error_code SystemFile::lock() const {
    OVERLAPPED at{};
    at.Offset = LockOffsetLow;
    at.OffsetHigh = LockOffsetHigh;
    return ::LockFileEx(handleOf(handle_), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)
               ? std::error_code{}
               : lastError();
}

std::error_code SystemFile::tryLock() const {
    OVERLAPPED at{};
    at.Offset = LockOffsetLow;
    at.OffsetHigh = LockOffsetHigh;
    return ::LockFileEx(handleOf(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                        1, 0, &at)
               ? std::error_code{}
               : lastError();
}

// A new file takes its access rights from its folder; there is no owner to hand on.
void SystemFile::takeOwnerOf(const FileFacts& other) const {
    static_cast<void>(other);
}

// Of the access bits Windows keeps one: a file without any write bit is read-only.
std::error_code SystemFile::setPermissions(std::uint32_t permissions) const {
    FILE_BASIC_INFO info{};
    const HANDLE h = handleOf(handle_);
    if (!::GetFileInformationByHandleEx(h, FileBasicInfo, &info, sizeof info)) {
        return lastError();
    }
    const DWORD before = info.FileAttributes;
    if ((permissions & WriteBits) == 0) {
        info.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    } else {
        info.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    }
    if (info.FileAttributes == before) {
        return {};
    }
    return ::SetFileInformationByHandle(h, FileBasicInfo, &info, sizeof info) ? std::error_code{}
                                                                              : lastError();
}

std::error_code SystemFile::close() {
    if (!isOpen()) {
        return {};
    }
    const HANDLE h = handleOf(handle_);
    handle_ = NoHandle;
    return ::CloseHandle(h) ? std::error_code{} : lastError();
}

// The bytes go out as given: in the C runtime's text mode, which the standard descriptors start in,
// every line end would gain a carriage return and output piped to a file would differ from POSIX's.
std::error_code writeToDescriptor(int descriptor, const char* data, std::size_t size) {
    ::_setmode(descriptor, _O_BINARY);
    while (size > 0) {
        const unsigned chunk = size < ChunkMax ? static_cast<unsigned>(size) : ChunkMax;
        const int n = ::_write(descriptor, data, chunk);
        if (n < 0) {
            return {errno, std::generic_category()};
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code closeDescriptor(int descriptor) {
    return ::_close(descriptor) == 0 ? std::error_code{}
                                     : std::error_code{errno, std::generic_category()};
}

// A console, not the null device, which the C runtime also calls a terminal.
bool isTerminal(int descriptor) {
    DWORD mode = 0;
    return ::GetConsoleMode(handleOf(::_get_osfhandle(descriptor)), &mode) != 0;
}

int terminalColumns(int descriptor) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(handleOf(::_get_osfhandle(descriptor)), &info)) {
        return 0;
    }
    return info.srWindow.Right - info.srWindow.Left + 1;
}

unsigned ansiCodePage() {
    return ::GetACP();
}

std::optional<std::string> utf8FromCodePage(std::string_view text, unsigned codePage) {
    if (text.empty()) {
        return std::string();
    }
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    const int length = static_cast<int>(text.size());
    const int size =
        ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (size <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), size);
    return utf8Of(wide.data(), size);
}

unsigned useUtf8Console() {
    const UINT page = ::GetConsoleOutputCP();
    // 0: no console. A change refused leaves nothing to put back.
    if (page == 0 || page == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8)) {
        return 0;
    }
    return page;
}

void restoreConsole(unsigned previousPage) {
    if (previousPage != 0) {
        ::SetConsoleOutputCP(previousPage);
    }
}

// A port opened on Windows is exclusive already.
void makeTerminalExclusive(std::intptr_t handle) {
    static_cast<void>(handle);
}

bool serialOpenIsExclusive() {
    return true;
}

// The device namespace's name: the plain COMn names only COM1 to COM9.
std::string systemComDevice(int comNo) {
    return "\\\\.\\COM" + std::to_string(comNo);
}

PseudoTerminal::~PseudoTerminal() = default;

std::error_code PseudoTerminal::open() {
    return std::make_error_code(std::errc::function_not_supported);
}

std::error_code PseudoTerminal::wait(bool forWriting, std::chrono::nanoseconds timeout,
                                     Ready& ready) const {
    static_cast<void>(forWriting);
    static_cast<void>(timeout);
    ready = {};
    return std::make_error_code(std::errc::function_not_supported);
}

std::size_t PseudoTerminal::read(std::uint8_t* data, std::size_t size) const {
    static_cast<void>(data);
    static_cast<void>(size);
    return 0;
}

std::size_t PseudoTerminal::write(const std::uint8_t* data, std::size_t size) const {
    static_cast<void>(data);
    static_cast<void>(size);
    return 0;
}

// Windows has no SIGPIPE: a write to a reader that went away fails already.
void ignoreBrokenPipes() {}

void catchTerminationRequests() {
    ::SetConsoleCtrlHandler(
        [](DWORD) -> BOOL {
            terminationFlag = true;
            return TRUE;
        },
        TRUE);
}

bool terminationRequested() {
    return terminationFlag;
}

struct StopSignalPipe::State {
    std::mutex mutex;
    std::vector<int> pending;
    HANDLE event = nullptr;

    void post(int signal, int times) {
        {
            const std::lock_guard<std::mutex> hold(mutex);
            pending.insert(pending.end(), static_cast<std::size_t>(times), signal);
        }
        ::SetEvent(event);
    }
};

namespace {

// The one StopSignalPipe alive, for the console's handler, which runs on a thread of its own.
std::atomic<StopSignalPipe::State*> stopState{nullptr};

BOOL WINAPI onConsoleEvent(DWORD event) {
    StopSignalPipe::State* const state = stopState;
    if (state == nullptr) {
        return FALSE;
    }
    switch (event) {
        case CTRL_C_EVENT:
            state->post(SIGINT, 1);
            return TRUE;
        case CTRL_BREAK_EVENT:
            state->post(SIGBREAK, 1);
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            state->post(CloseSignal, 2);
            // Returning would let the system end the program at once; waiting leaves the run
            // its few seconds to stop at the next block, send the end command and log the radio.
            ::Sleep(INFINITE);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

StopSignalPipe::StopSignalPipe() {
    auto state = std::make_unique<State>();
    state->event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (state->event == nullptr) {
        return;
    }
    stopState = state.get();
    if (!::SetConsoleCtrlHandler(onConsoleEvent, TRUE)) {
        stopState = nullptr;
        ::CloseHandle(state->event);
        return;
    }
    wake_ = numberOf(state->event);
    state_ = std::move(state);
}

StopSignalPipe::~StopSignalPipe() {
    if (!watching()) {
        return;
    }
    ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    stopState = nullptr;
    ::CloseHandle(state_->event);
}

std::vector<int> StopSignalPipe::take() const {
    const std::lock_guard<std::mutex> hold(state_->mutex);
    return std::exchange(state_->pending, {});
}

}  // namespace rq810

#pragma once
// The one door to the platform. First the small interfaces through which the core reaches it: the
// clock, questions to the user, file dialogs and the system locale; the desktop tool implements
// them with Qt, tests script them. Then the operating system's own services (files, processes,
// terminals, signals): every call into the system goes through them, and each system has its own
// implementation file beside this header (platform_posix.cpp, platform_windows.cpp), so a port
// touches that file alone.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace rq810 {

struct LocalDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

// The local date and time of the machine.
class SystemClock : public Clock {
  public:
    LocalDateTime now() const override;
};

// A clock that shows whatever it was set to.
class FixedClock : public Clock {
  public:
    explicit FixedClock(LocalDateTime t = {}) : time_(t) {}
    LocalDateTime now() const override { return time_; }
    void set(LocalDateTime t) { time_ = t; }

  private:
    LocalDateTime time_;
};

enum class MsgIcon { None, Information, Question, Warning, Critical };
enum class MsgButtons { Ok, YesNo, OkCancel, YesNoCancel, SaveDiscardCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Save, Discard };

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    virtual MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon,
                           MsgButtons buttons) = 0;
    // As show, with the buttons' captions in the interface language, in the order of the kind
    // (Save, Discard, Cancel). An empty caption keeps the platform's own text.
    virtual MsgAnswer ask(const std::string& title, const std::string& text, MsgIcon icon,
                          MsgButtons buttons, const std::vector<std::string>& captions) {
        static_cast<void>(captions);
        return show(title, text, icon, buttons);
    }
};

struct FileDialogRequest {
    std::string filter = "Data File(*.dat)|*.dat";
    std::string initialPath;
    std::string defaultSuffix;
};

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // An empty result means the user cancelled.
    virtual std::string openFileName(const FileDialogRequest& request) = 0;
    virtual std::string saveFileName(const FileDialogRequest& request) = 0;
};

// The system's locale identifier (2052 Simplified Chinese, 1028 Traditional Chinese, 1033 US
// English, anything else otherwise).
class LocaleSource {
  public:
    virtual ~LocaleSource() = default;
    virtual int localeId() const = 0;
};

// The serial devices of the system (their paths, in no set order). Every call lists them anew,
// which costs a walk over the system's devices.
class SerialDevices {
  public:
    virtual ~SerialDevices() = default;
    virtual std::vector<std::string> list() const = 0;
};

class FixedLocale : public LocaleSource {
  public:
    explicit FixedLocale(int localeId = 1033) : id(localeId) {}
    int localeId() const override { return id; }
    int id;
};

// Where the settings are kept between runs: the tools keep them in the settings file, tests
// replace the store to count or refuse what is stored.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The stored text; a store that holds nothing yet gives empty text.
    virtual std::error_code load(std::string& text) = 0;
    // Stores what edit makes of the latest stored text, with no other writer of the store in
    // between. edit returns false when the text needs no change: nothing is stored then.
    virtual std::error_code update(const std::function<bool(std::string&)>& edit) = 0;
};

}  // namespace rq810

namespace rq810 {

// The platform pieces a window or a command may need, handed over together.
struct Services {
    MessageBoxes& messages;
    FileDialogs& files;
    const LocaleSource& locale;
};

}  // namespace rq810

// The operating system's services. Failures come as std::error_code of the generic category, so
// callers compare them with std::errc whatever the system; the one cause that has no errno of its
// own comes in a category of its own, equal to the std::errc it is nearest to.
namespace rq810 {

// A file another program holds open while it lets no other program write to it (Windows: a
// spreadsheet showing a log, a sharing or lock violation). Compares equal to "device or resource
// busy". POSIX never refuses an open so.
enum class HeldOpen { ByAnotherProgram = 1 };

class HeldOpenCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "rq810-held-open"; }
    std::string message(int value) const override {
        static_cast<void>(value);
        return "held open by another program, such as a spreadsheet, that lets no other program "
               "write to it";
    }
    std::error_condition default_error_condition(int value) const noexcept override {
        static_cast<void>(value);
        return std::errc::device_or_resource_busy;
    }
};

inline const std::error_category& heldOpenCategory() {
    static const HeldOpenCategory category;
    return category;
}

inline std::error_code make_error_code(HeldOpen held) {
    return {static_cast<int>(held), heldOpenCategory()};
}

// Processes.
using ProcessId = int;
ProcessId currentProcessId();
// Whether a process of that number runs, one of another user included.
bool processAlive(ProcessId pid);
// This machine's network name; empty when the system does not say.
std::string hostName();
// The running program's executable; empty when the system does not say.
std::filesystem::path executablePath();
// The home folder of the account the program runs under, whatever the environment says.
std::filesystem::path accountHomeFolder();
// The size of a page of memory in bytes.
std::size_t memoryPageSize();
// Where the system itself keeps a user's settings and documents, where it says (Windows: the
// roaming application data and the Documents folder); on POSIX the XDG rules of the caller decide.
struct UserFolders {
    std::filesystem::path settings;
    std::filesystem::path documents;
};
std::optional<UserFolders> systemUserFolders();

// Files.
enum class FileKind { Regular, Directory, Link, Other };
struct FileFacts {
    FileKind kind = FileKind::Other;
    std::uintmax_t size = 0;
    // Owner, group and access bits, where the system has them.
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t permissions = 0;
    // Which file it is: two names with the same device and number are one file.
    std::uint64_t device = 0;
    std::uint64_t number = 0;
};
// The facts of the file at path; of a link itself, not its target, when followLinks is false.
std::error_code fileFacts(const std::filesystem::path& path, bool followLinks, FileFacts& facts);
std::error_code readLink(const std::filesystem::path& link, std::filesystem::path& target);
enum class Access { Write, ReadWrite };
// Whether this process may use path so; the reason when not.
std::error_code checkAccess(const std::filesystem::path& path, Access access);
// The longest file name the folder's file system takes.
std::size_t longestFileName(const std::filesystem::path& folder);
// The access bits of a file created now: all reading and writing, less what the process withholds.
std::uint32_t newFilePermissions();
std::error_code renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// As renameReplacing, but fails with "File exists", atomically, when to exists: a link there too,
// dangling or not, which is never followed.
std::error_code renameExclusive(const std::filesystem::path& from, const std::filesystem::path& to);
void removeFile(const std::filesystem::path& path);
// Brings the folder's entries (a rename, a new file) to the disk.
void syncFolder(const std::filesystem::path& folder);

// An open file or device, closed on every way out. Reads and writes carry on after a signal.
class SystemFile {
  public:
    enum class Purpose {
        Read,     // reading, never blocking on a FIFO or taking a terminal
        Inspect,  // reading a name that may be anything, a link not followed
        Append,   // appending, created when missing; a link is refused ("too many links")
        Log,      // reading whole and appending, created when missing; a link is refused
        Lock,     // a lock file, created when missing; a link is refused
        Device,   // reading and writing a device without blocking or taking it as a terminal
    };

    SystemFile() = default;
    ~SystemFile() { close(); }
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;

    // A file that takes writes (Append, Log, Lock) held open by another program that lets no
    // other write to it fails with HeldOpen::ByAnotherProgram.
    std::error_code open(const std::filesystem::path& path, Purpose purpose);
    // A new file named prefix and a unique end, open to its owner alone; created is its path.
    std::error_code createUnique(const std::string& prefix, std::filesystem::path& created);
    bool isOpen() const { return handle_ != NoHandle; }
    std::error_code facts(FileFacts& facts) const;
    // Up to size bytes; got 0 at the end of the file.
    std::error_code read(char* data, std::size_t size, std::size_t& got) const;
    std::error_code writeAll(std::string_view data) const;
    std::error_code sync() const;
    // Cuts the file back to size bytes.
    std::error_code truncate(std::uintmax_t size) const;
    // An exclusive lock on the whole file, held until it is closed: waited for, or tried only
    // (failing with "operation would block" while another holds it).
    std::error_code lock() const;
    std::error_code tryLock() const;
    // The owner and group of another file; where the process may not give the owner, the group
    // alone, and failing that none.
    void takeOwnerOf(const FileFacts& other) const;
    std::error_code setPermissions(std::uint32_t permissions) const;
    std::error_code close();

  private:
    // The system's handle of the open file: a descriptor on POSIX, a HANDLE on Windows.
    static constexpr std::intptr_t NoHandle = -1;
    std::intptr_t handle_ = NoHandle;
};

// Descriptors the C runtime numbers: standard output and error, and the ends of pipes.
constexpr int StandardOutput = 1;
constexpr int StandardError = 2;
// Writes all of data, carrying on after a signal.
std::error_code writeToDescriptor(int descriptor, const char* data, std::size_t size);
std::error_code closeDescriptor(int descriptor);

// Narrow text of the system. Windows keeps a code page for programs that do not speak UTF-8 (the
// ANSI code page: 936, GBK, on a Chinese system), and files such programs wrote are in it; 0 where
// the system's narrow text is UTF-8 (POSIX).
unsigned ansiCodePage();
// text of code page codePage as UTF-8; nullopt when the bytes are not text of that page or the
// system has no such page.
std::optional<std::string> utf8FromCodePage(std::string_view text, unsigned codePage);

// Terminals.
bool isTerminal(int descriptor);
// The width of the terminal in characters; 0 when it does not say.
int terminalColumns(int descriptor);
// Every text the programs write is UTF-8. A Windows console shows bytes in its own code page:
// this makes the program's console take UTF-8 and returns the page to put back, 0 when there is
// nothing to put back (no console, one in UTF-8 already, or a terminal that takes the bytes as
// they are, as on POSIX).
unsigned useUtf8Console();
void restoreConsole(unsigned previousPage);
// An open terminal no other user may open until it is closed; handle is the system's (a
// descriptor on POSIX).
void makeTerminalExclusive(std::intptr_t handle);
// Whether the system itself refuses a serial device to every other program while one has it
// open (Windows): then neither lock files nor a lock on the device are needed, and a second open
// of the device before the serial layer's own would fail it.
bool serialOpenIsExclusive();
// The device of port COMn where the system numbers its serial ports itself (Windows: \\.\COMn,
// n above 9 included); empty where it does not, and COMn takes a device of the system's listing.
std::string systemComDevice(int comNo);

// A pseudo-terminal, raw at 9600 baud. This side never blocks; the other side is held open too,
// so the line does not hang up while no program has it open. Windows has none: open() fails there
// with "function not supported".
class PseudoTerminal {
  public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    std::error_code open();
    // The device a program opens for the other side.
    const std::string& path() const { return path_; }
    struct Ready {
        bool readable = false;
        bool writable = false;
    };
    // Waits until bytes can be read (or written, when asked) or timeout has passed. A signal that
    // comes in ends the wait with "interrupted".
    std::error_code wait(bool forWriting, std::chrono::nanoseconds timeout, Ready& ready) const;
    // What could be taken or handed on at once; 0 on failure.
    std::size_t read(std::uint8_t* data, std::size_t size) const;
    std::size_t write(const std::uint8_t* data, std::size_t size) const;

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

// Signals. On Windows the console's events stand for them: Ctrl+C for SIGINT, Ctrl+Break for
// SIGBREAK, and the console's close, the user's logoff and the system's shutdown for two SIGTERMs,
// since the system ends the program a few seconds later whatever it does.
// A reader of standard output or error that goes away makes the write fail, not the program end.
void ignoreBrokenPipes();
// From now on a termination request or Ctrl+C (SIGTERM, SIGINT) only sets a flag, and ends a wait.
void catchTerminationRequests();
bool terminationRequested();

// While it lives, every Ctrl+C, termination request or hang-up of the terminal (SIGINT, SIGTERM,
// SIGHUP) is kept as its signal number, and the wake-up an event loop waits on is set; the
// handlers met are put back after. One at a time.
class StopSignalPipe {
  public:
    StopSignalPipe();
    ~StopSignalPipe();
    StopSignalPipe(const StopSignalPipe&) = delete;
    StopSignalPipe& operator=(const StopSignalPipe&) = delete;

    // False when the wake-up could not be made: then no signal is caught.
    bool watching() const { return wake_ != NoHandle; }
    // What to wait on: on POSIX the read end of a pipe, readable once a signal came in; on
    // Windows an event, set then.
    std::intptr_t wakeHandle() const { return wake_; }
    // The signals that came in since the last call, in order.
    std::vector<int> take() const;

    // What the system's own handlers share with the object.
    struct State;

  private:
    static constexpr std::intptr_t NoHandle = -1;
    std::intptr_t wake_ = NoHandle;
    std::unique_ptr<State> state_;
};

}  // namespace rq810

template <>
struct std::is_error_code_enum<rq810::HeldOpen> : std::true_type {};

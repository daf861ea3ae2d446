/*
 * Shared helpers for the tests: temporary folders that remove themselves, whole-file reads and
 * writes, line splitting, sorted folder listings, and shell command output, including pdftotext.
 * It also holds scripted message boxes and file dialogs that record each request and answer from
 * queues, a settings store that counts its calls and can refuse them, and a bench that writes its
 * settings file. RunningProgram starts a built program with its standard output and error sent to
 * files in its own folder; wait reaps it and reads both files. On POSIX, further helpers lower the
 * file size limit, run code as another user in a child process, and make character-device nodes.
 */
#include "support/test_support.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>

#include "base/path_text.h"
#include "base/safe_file.h"
#include "text/soft_face.h"

namespace rq810::test {

// The name joins two random_device draws, so parallel tests are unlikely to share a folder.
TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("rq810-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

// Owner rights are added back first, so a folder a test made unreadable or unwritable can still be
// removed; the error_code overloads keep the destructor from throwing.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

// rfind with position 0 is a prefix test: lines starting with nine dashes are separators and are
// dropped.
std::vector<std::string> noticeBodies(const ErrorLog& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.lines()) {
        if (line.rfind("---------", 0) != 0) {
            out.push_back(line);
        }
    }
    return out;
}

// Builds the notice line exactly as the log writes it, spacing included, with where and name
// joined by "->".
std::string rangeNoticeLine(const std::string& where, const std::string& name) {
    return "        可选功能项:   出错位置: " + where + "->" + name + "     错误类型: 不在范围内";
}

// Binary mode keeps line ends as stored; a file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

// getline drops each '\n', so "a\nb\n" gives {"a", "b"} with no empty last entry; a '\r' stays on
// its line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    // directory_iterator has no fixed order, so the names are sorted to compare equal between
    // runs.
    std::sort(names.begin(), names.end());
    return names;
}

// A failed popen leaves pipe null and returns empty text; fgets reads in 4096-byte pieces, so a
// long line comes in several; the exit status is dropped by pclose.
std::string commandOutput(const std::string& command) {
#ifdef _WIN32
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::_popen(command.c_str(), "r"), ::_pclose);
#else
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
#endif
    std::string text;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) {
        text += buffer;
    }
    return text;
}

std::string pdfText(const std::string& pdf) {
    // The single quotes keep spaces in the path together; 2>&1 puts pdftotext's errors into the
    // returned text, and "-" sends the text to standard output.
    return commandOutput("pdftotext -layout '" + pdf + "' - 2>&1");
}

MsgAnswer ScriptedMessages::show(const std::string& title, const std::string& text, MsgIcon icon,
                                 MsgButtons buttons) {
    // Every call is recorded; once the scripted answers run out, Yes/No questions get No and
    // everything else gets Ok.
    shown.push_back({title, text, icon, buttons});
    if (answers.empty()) {
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::No
                                                                                  : MsgAnswer::Ok;
    }
    MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
}

std::string ScriptedFiles::openFileName(const FileDialogRequest& request) {
    requests.push_back(request);
    if (answers.empty()) {
        // With no answer left, an empty name is returned.
        return {};
    }
    std::string a = answers.front();
    answers.pop_front();
    return a;
}

std::string ScriptedFiles::saveFileName(const FileDialogRequest& request) {
    // Save requests share the open queue and record, so a test scripts both kinds in call order.
    return openFileName(request);
}

std::error_code CountingStore::load(std::string& out) {
    ++loads;
    out = text;
    return {};
}

// Refused calls still count, and edit is never run for them; edit works on a copy, so text changes
// only when it returns true.
std::error_code CountingStore::update(const std::function<bool(std::string&)>& edit) {
    ++updates;
    if (refusal) {
        return refusal;
    }
    std::string changed = text;
    if (edit(changed)) {
        text = std::move(changed);
    }
    return {};
}

SoftFaceCatalogue catalogueIn(int language) {
    SoftFaceCatalogue texts;
    LoadSoftFaceText(texts, language);
    return texts;
}

TestBench::TestBench() : TestBench("[Setting]\nFirRun=0\nLanguage=3\nDatNum=8191\n") {}

// dir and clock are used to build ws, so they must be declared before it; the settings file is
// written only after ws is built.
TestBench::TestBench(const std::string& settingsText) : ws(clock, dir / "Uninstall.exe") {
    writeFile(dir / "Uninstall.exe", settingsText);
}

std::string imageText(const MemoryImage& image) {
    const auto bytes = image.bytes();
    return {bytes.begin(), bytes.end()};
}

// RQ810_BIN_DIR comes from the build; no extension is added here, and the Windows RunningProgram
// appends ".exe" itself.
std::filesystem::path programPath(const std::string& name) {
    return std::filesystem::path(RQ810_BIN_DIR) / name;
}

std::error_code appendToLog(const std::filesystem::path& path, std::string_view text) {
    LockedLog log;
    const std::error_code ec = log.open(path);
    // The log is opened on every call, and append runs only after open succeeded; the first error
    // is returned.
    return ec ? ec : log.append(text);
}

std::error_code LogsHeldOpen::openForAppending(LockedLog& log,
                                               const std::filesystem::path& path) const {
    // Its arguments are ignored: every call reports the log held open by another program.
    static_cast<void>(log);
    static_cast<void>(path);
    return HeldOpen::ByAnotherProgram;
}

#ifdef _WIN32
HeldOpenFile::HeldOpenFile(const std::filesystem::path& path) {
    // Only read sharing is granted, so other openers that want to write fail while this is held;
    // when the open fails, handle_ is left unchanged.
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        handle_ = reinterpret_cast<std::intptr_t>(h);
    }
}

void HeldOpenFile::release() {
    // Runs the close only once; later calls find -1.
    if (handle_ != -1) {
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = -1;
    }
}
#endif

#ifdef _WIN32

namespace {

// One argument as the C runtime of the child splits its command line again.
std::wstring quotedArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
        return arg;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are doubled only before a quote or the closing quote. For a\"b, the
        // backslash becomes three before the quote, giving "a\\\"b"; an empty argument becomes "".
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

HANDLE inheritableFile(const std::filesystem::path& path) {
    // The handle must be inheritable to serve as the child's standard output or error;
    // CREATE_ALWAYS empties any earlier file.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

RunningProgram::RunningProgram(const std::string& name, const std::vector<std::string>& args) {
    std::filesystem::path program = programPath(name);
    program += ".exe";
    // Arguments are UTF-8, as the programs take them.
    std::wstring commandLine = quotedArgument(program.wstring());
    for (const std::string& a : args) {
        commandLine += L' ';
        // Going through u8string treats each argument as UTF-8 when it is widened.
        commandLine +=
            quotedArgument(std::filesystem::path(std::u8string(a.begin(), a.end())).wstring());
    }
    const HANDLE out = inheritableFile(dir_ / "out");
    const HANDLE err = inheritableFile(dir_ / "err");
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = out;
    start.hStdError = err;
    PROCESS_INFORMATION started{};
    // Inheriting handles must be allowed, or the child gets no out and err handles.
    if (::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         nullptr, &start, &started)) {
        ::CloseHandle(started.hThread);
        process_ = reinterpret_cast<std::intptr_t>(started.hProcess);
        pid_ = static_cast<ProcessId>(started.dwProcessId);
    } else {
        // The failure text is kept for wait to return as err.
        startFailure_ = "could not start " + utf8Of(program) + ": Windows error " +
                        std::to_string(::GetLastError());
    }
    ::CloseHandle(out);
    ::CloseHandle(err);
}

// A process still running is ended with exit code 1, then reaped to close its handle.
RunningProgram::~RunningProgram() {
    if (process_ != -1) {
        ::TerminateProcess(reinterpret_cast<HANDLE>(process_), 1);
        wait();
    }
}

ProgramResult RunningProgram::wait() {
    ProgramResult r;
    // Without a process, only the start failure is filled in.
    if (process_ == -1) {
        r.err = startFailure_;
        return r;
    }
    const auto process = reinterpret_cast<HANDLE>(process_);
    ::WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process, &code)) {
        r.exitCode = static_cast<int>(code);
    }
    ::CloseHandle(process);
    process_ = -1;
    pid_ = -1;
    r.out = readFile(dir_ / "out");
    r.err = readFile(dir_ / "err");
    return r;
}

bool underWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    // Wine's ntdll exports wine_get_version, and Windows's does not.
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Windows binds the one user the tests run as by the same rights: there is no one to give up.
bool asUnprivileged(const std::function<bool()>& body) {
    return body();
}

#else

void withFileSizeLimit(std::uintmax_t limit, const std::function<void()>& body) {
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
    // process; only the soft limit is lowered, and limit and handler are restored after body.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);
    body();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
}

// RLIM_INFINITY means no file size limit is set in the child.
RunningProgram::RunningProgram(const std::string& name, const std::vector<std::string>& args)
    : RunningProgram(name, args, RLIM_INFINITY) {}

RunningProgram::RunningProgram(const std::string& name, const std::vector<std::string>& args,
                               std::uintmax_t fileSizeLimit) {
    const auto outPath = dir_ / "out";
    const auto errPath = dir_ / "err";
    const std::string program = programPath(name).string();
    // In the child, argv points into args and program, which the fork copied. Exit code 127 means
    // a redirection or exec failure, and 126 means the limit could not be set.
    pid_ = fork();
    if (pid_ == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) {
            _exit(127);
        }
        if (fileSizeLimit != RLIM_INFINITY) {
            // Ignored signals stay ignored across exec.
            std::signal(SIGXFSZ, SIG_IGN);
            // The soft and hard limits are both set, so the child cannot raise its own limit
            // again.
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(126);
            }
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
}

RunningProgram::~RunningProgram() {
    if (pid_ > 0) {
        // The program gets SIGTERM and is reaped, so no child is left behind.
        kill(pid_, SIGTERM);
        wait();
    }
}

ProgramResult RunningProgram::wait() {
    ProgramResult r;
    if (pid_ <= 0) {
        return r;
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A program ended by a signal reports -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(dir_ / "out");
    r.err = readFile(dir_ / "err");
    return r;
}

#endif

ProgramResult runProgram(const std::string& name, const std::vector<std::string>& args) {
    // wait clears pid_, so the destructor sends no signal.
    return RunningProgram(name, args).wait();
}

#ifndef _WIN32

bool asUnprivileged(const std::function<bool()>& body) {
    // Outside root, body runs in this process; as root it runs in a child as the user Nobody.
    if (::geteuid() != 0) {
        return body();
    }
    constexpr uid_t Nobody = 65534;
    return asUser(Nobody, Nobody, body);
}

// body runs in a forked child, so its result comes back only through the exit status, and its
// changes to memory are lost. Groups are cleared and the group set before setuid, while rights
// remain; a failure exits with 2, which reads as false.
bool asUser(uid_t user, gid_t group, const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) {
            ::_exit(2);
        }
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::filesystem::path makeDeviceNode(const std::filesystem::path& dir, const std::string& name) {
    const std::filesystem::path path = dir / name;
    constexpr unsigned NullMajor = 1;
    constexpr unsigned NullMinor = 3;
    // Only root can make a device node; otherwise, or when mknod fails, a symlink to /dev/null
    // takes its place.
    if (::geteuid() != 0 ||
        ::mknod(path.c_str(), S_IFCHR | 0666, makedev(NullMajor, NullMinor)) != 0) {
        std::filesystem::create_symlink("/dev/null", path);
    }
    return path;
}

bool isCharDevice(const std::filesystem::path& path) {
    struct stat st {};
    // stat follows symlinks, so the /dev/null link made by makeDeviceNode also counts as a
    // character device.
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

#endif

}  // namespace rq810::test

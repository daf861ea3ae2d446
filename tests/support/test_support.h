#pragma once
// Shared fixtures: a temporary folder, scripted platform answers and a fresh workspace.

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/safe_file.h"
#include "workspace/workspace.h"

namespace rq810::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
// The image's bytes as a string, as a data file holds them.
std::string imageText(const MemoryImage& image);
void writeFile(const std::filesystem::path& path, const std::string& data);
// The lines of text, without their line ends.
std::vector<std::string> lines(const std::string& text);
// The names in folder, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);
// What a shell command prints on standard output (and what it sends there of standard error).
std::string commandOutput(const std::string& command);
// The text of a PDF as pdftotext lays it out.
std::string pdfText(const std::string& pdf);

// Answers questions from a queue and records every box shown.
class ScriptedMessages : public MessageBoxes {
  public:
    struct Shown {
        std::string title;
        std::string text;
        MsgIcon icon;
        MsgButtons buttons;
    };
    std::deque<MsgAnswer> answers;
    std::vector<Shown> shown;
    MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon,
                   MsgButtons buttons) override;
};

class ScriptedFiles : public FileDialogs {
  public:
    std::deque<std::string> answers;
    std::vector<FileDialogRequest> requests;
    std::string openFileName(const FileDialogRequest& request) override;
    std::string saveFileName(const FileDialogRequest& request) override;
};

using rq810::FixedLocale;

// Settings kept in memory that count what is asked of them; while refusal is set, every update
// fails with it and changes nothing.
class CountingStore : public SettingsStore {
  public:
    explicit CountingStore(std::string text = {}) : text(std::move(text)) {}
    std::error_code load(std::string& out) override;
    std::error_code update(const std::function<bool(std::string&)>& edit) override;
    std::string text;
    int loads = 0;
    int updates = 0;
    std::error_code refusal;
};

// The notice list's lines without their time headers.
std::vector<std::string> noticeBodies(const ErrorLog& log);
// The line an option window's range notice gives for the control named name, where being the
// window and procedure ("frmDtmf->InitDtmfOpt").
std::string rangeNoticeLine(const std::string& where, const std::string& name);

// The catalogue as the tool loads it for a language.
SoftFaceCatalogue catalogueIn(int language);

// A workspace whose settings file lives in its own temporary folder.
struct TestBench {
    TestBench();
    explicit TestBench(const std::string& settingsText);
    TempDir dir;
    FixedClock clock{{2024, 3, 5, 10, 20, 30}};
    ScriptedMessages messages;
    ScriptedFiles files;
    FixedLocale locale;
    Workspace ws;
    Services services() { return {messages, files, locale}; }
};

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// A built program started with args, running beside the test until wait(); stdout and stderr
// are captured. Several can run at once.
class RunningProgram {
  public:
    RunningProgram(const std::string& name, const std::vector<std::string>& args);
#ifndef _WIN32
    // As above, the program limited to files of at most fileSizeLimit bytes, as a disk that is
    // full: a write past it fails with "File too large" (SIGXFSZ ignored) instead of ending it.
    RunningProgram(const std::string& name, const std::vector<std::string>& args,
                   std::uintmax_t fileSizeLimit);
#endif
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ProgramResult wait();
    ProcessId pid() const {
        return pid_;
    }

  private:
    TempDir dir_;
    ProcessId pid_ = -1;
#ifdef _WIN32
    // The process's handle, which its exit code is read from.
    std::intptr_t process_ = -1;
    // Why the process did not start, for the result's err.
    std::string startFailure_;
#endif
};

#ifndef _WIN32
// Runs body with every file of this process limited to limit bytes, as a disk that fills up: a
// write past it fails with "File too large" (SIGXFSZ ignored meanwhile) instead of ending the
// test; the limit and the signal's handling are put back after.
void withFileSizeLimit(std::uintmax_t limit, const std::function<void()>& body);
#endif

// Appends text to the log at path as the tool's logs do, through a LockedLog.
std::error_code appendToLog(const std::filesystem::path& path, std::string_view text);

// Opens every log as a system does while another program (a spreadsheet) holds it open refusing
// writers: POSIX never refuses an open so, and this stands in for it there.
class LogsHeldOpen : public LogOpening {
  public:
    std::error_code openForAppending(LockedLog& log,
                                     const std::filesystem::path& path) const override;
};

// Runs a built program with args and waits for it; stdout and stderr are captured.
ProgramResult runProgram(const std::string& name, const std::vector<std::string>& args);

// Runs body as an unprivileged user (nobody) in a child process when the tests run as root, where
// permission bits bind nobody; else (and on Windows) directly. True when body returned true. Files
// body touches must be reachable for that user.
bool asUnprivileged(const std::function<bool()>& body);
#ifndef _WIN32
// Runs body in a child process as user and group (root only); whether it returned true.
bool asUser(uid_t user, gid_t group, const std::function<bool()>& body);

// A character device (the null device) at dir/name for tests of what must never be replaced: a
// node of its own when the tests run as root, so a faulty save can only ever replace that copy;
// else a link to /dev/null, which an ordinary user cannot replace anyway.
std::filesystem::path makeDeviceNode(const std::filesystem::path& dir, const std::string& name);
bool isCharDevice(const std::filesystem::path& path);
#endif

#ifdef _WIN32
// Whether the tests run under wine, whose few departures from Windows a test may name.
bool underWine();

// The file at path held open, as a spreadsheet showing it does, sharing reading only: every
// other program's open for writing fails until release().
class HeldOpenFile {
  public:
    explicit HeldOpenFile(const std::filesystem::path& path);
    ~HeldOpenFile() { release(); }
    HeldOpenFile(const HeldOpenFile&) = delete;
    HeldOpenFile& operator=(const HeldOpenFile&) = delete;
    bool holding() const { return handle_ != -1; }
    void release();

  private:
    std::intptr_t handle_ = -1;
};

// Why a test that talks to rq810-sim's radio skips on Windows.
inline constexpr const char* NoPseudoTerminal =
    "the simulated radio is a pseudo-terminal, which Windows has none of";
#endif

// Path of a built program (rq810-sim, rq810-cli) for end-to-end tests.
std::filesystem::path programPath(const std::string& name);

}  // namespace rq810::test

#include "support/test_support.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace rq810::test {

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("rq810-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

MsgAnswer ScriptedMessages::show(const std::string& title, const std::string& text, MsgIcon icon,
                                 MsgButtons buttons) {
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
        return {};
    }
    std::string a = answers.front();
    answers.pop_front();
    return a;
}

std::string ScriptedFiles::saveFileName(const FileDialogRequest& request) {
    return openFileName(request);
}

TestBench::TestBench() : TestBench("[Setting]\nFirRun=0\nLanguage=3\nDatNum=8191\n") {}

TestBench::TestBench(const std::string& settingsText) : ws(clock, dir / "Uninstall.exe") {
    writeFile(dir / "Uninstall.exe", settingsText);
}

std::filesystem::path programPath(const std::string& name) {
    return std::filesystem::path(RQ810_BIN_DIR) / name;
}

ProgramResult runProgram(const std::string& name, const std::vector<std::string>& args) {
    TempDir dir;
    const auto outPath = dir / "out";
    const auto errPath = dir / "err";
    const std::string program = programPath(name).string();
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) {
            _exit(127);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ProgramResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    return r;
}

}  // namespace rq810::test

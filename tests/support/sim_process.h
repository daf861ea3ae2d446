#pragma once
// Programs of the build started from tests and benchmarks without Qt (RQ810_BIN_DIR names the
// folder they are built into), and rq810-sim for the length of a test or a benchmark run:
// device() is the pseudo-terminal to open, stop() ends it (with --save it writes its memory
// first). Its standard error goes to errorFile when one is given; a nice value other than 0 sets
// its priority.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <charconv>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rq810::test {

// Starts the program name of the build's folder with args; out and err, when not -1, become its
// standard output and error. Returns its process id.
inline pid_t spawnProgram(const std::string& name, std::vector<std::string> args, int out = -1,
                          int err = -1) {
    const std::string program = (std::filesystem::path(RQ810_BIN_DIR) / name).string();
    const pid_t pid = fork();
    if (pid == 0) {
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
        }
        if (err >= 0) {
            dup2(err, STDERR_FILENO);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

class SimProcess {
  public:
    explicit SimProcess(std::vector<std::string> args, std::string errorFile = {}, int nice = 0)
        : errorFile_(std::move(errorFile)) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        const int err = errorFile_.empty() ? -1
                                           : open(errorFile_.c_str(),
                                                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        pid_ = spawnProgram("rq810-sim", std::move(args), out[1], err);
        close(out[1]);
        if (err >= 0) {
            close(err);
        }
        if (nice != 0 && pid_ > 0) {
            setpriority(PRIO_PROCESS, static_cast<id_t>(pid_), nice);
        }
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') {
            device_ += c;
        }
        close(out[0]);
    }
    ~SimProcess() { stop(); }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Ends the simulator with SIGTERM; returns its exit status (-1 when it did not exit).
    int stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return status_;
    }
    const std::string& device() const { return device_; }
    pid_t pid() const { return pid_; }

    // With --latency-ms: the total wait of the answers' last bytes for their bursts, as the
    // simulator reports it on standard error at exit (after stop(); 0 without an error file).
    double burstWaitMs() const {
        std::ifstream in(errorFile_);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::size_t at = text.find("waited ");
        return at == std::string::npos ? 0.0 : leadingNumber(text.substr(at + 7));
    }

    // The number at the start of text; from_chars, because a Qt test process runs under the
    // environment's numeric locale and the simulator writes a point.
    static double leadingNumber(const std::string& text) {
        double value = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }

  private:
    std::string errorFile_;
    pid_t pid_ = -1;
    int status_ = -1;
    std::string device_;
};

}  // namespace rq810::test

#pragma once
// rq810-sim started for the length of a test without Qt: device() is the pseudo-terminal to
// open, stop() ends it (with --save it writes its memory first). Its standard error goes to
// errorFile when one is given.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace rq810::test {

class SimProcess {
  public:
    explicit SimProcess(std::vector<std::string> args, const std::string& errorFile = {}) {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        const std::string program = programPath("rq810-sim").string();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            if (!errorFile.empty()) {
                const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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
        close(out[1]);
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

  private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::string device_;
};

}  // namespace rq810::test

// Transfer speed at the real line rate: full reads and writes by rq810-cli against rq810-sim
// --pace, three runs each, then one read and one write by the read/write window (offscreen),
// each set against the floor the protocol allows: the bytes the tool must receive (the echo of
// what it sends, which travels back while it is sent, and the radio's answers) at 10 bits a byte
// and 9600 baud, plus the 5 ms pauses before every section and script end.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/builtin_settings.h"
#include "app/ini_file.h"
#include "app/safe_file.h"
#include "app/startup.h"
#include "comm/band.h"
#include "comm/interpreter.h"
#include "comm/io/com_port.h"
#include "comm/protocol_script.h"
#include "comm/ui/frmCommun.h"
#include "comm/wire.h"
#include "image/passes.h"
#include "image/workspace.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Runs = 3;
constexpr double BitsPerByte = 10.0;
constexpr double Baud = 9600.0;
constexpr uint16_t FullEnd = 0x1FFF;

// What the protocol puts on the line for one operation, and the least time that takes.
struct LineLoad {
    long toRadio = 0;
    long toTool = 0;  // echo included
    long pauses = 0;
    double floorMs() const {
        return toTool * BitsPerByte / Baud * 1000.0 + pauses * rq810::SectionPauseMs;
    }
};

LineLoad lineLoad(const rq810::ProtocolOperation& operation) {
    LineLoad load;
    // The wake-up: PROGRAM, its echo and the radio's acknowledgement.
    load.toRadio += static_cast<long>(rq810::wire::Program.size());
    load.toTool += static_cast<long>(rq810::wire::Program.size()) + 1;
    for (const rq810::ProtocolStep& step : operation.steps) {
        bool sending = false;
        for (const std::string& token : rq810::ConvComCode(step.script)) {
            if (token == "TX") {
                sending = true;
                ++load.pauses;
            } else if (token == "RX") {
                sending = false;
            } else if (token == "EN") {
                ++load.pauses;
                break;
            } else if (sending) {
                ++load.toRadio;
                ++load.toTool;
            } else {
                ++load.toTool;
            }
        }
    }
    return load;
}

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;
    bool ok = false;
};

double ms(const timeval& t) {
    return t.tv_sec * 1000.0 + t.tv_usec / 1000.0;
}

fs::path programFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// rq810-sim with its device read from its first line of output.
class Sim {
  public:
    explicit Sim(std::vector<std::string> args) {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        const std::string program = (programFolder() / "rq810-sim").string();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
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
    ~Sim() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& device() const { return device_; }

  private:
    pid_t pid_ = -1;
    std::string device_;
};

// One run of rq810-cli: wall time from start to exit and the processor time it used.
Sample runCli(std::vector<std::string> args) {
    const std::string program = (programFolder() / "rq810-cli").string();
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Sample s;
    s.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    s.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    double ratio = 0;
    double cpuPercent = 0;
};

Figures report(const char* title, const LineLoad& load, const std::vector<Sample>& samples) {
    std::vector<double> walls;
    double wallSum = 0;
    double cpuSum = 0;
    bool allOk = true;
    for (const Sample& s : samples) {
        walls.push_back(s.wallMs);
        wallSum += s.wallMs;
        cpuSum += s.cpuMs;
        allOk = allOk && s.ok;
    }
    const Figures f{median(walls) / load.floorMs(), 100.0 * cpuSum / wallSum};
    std::printf("%s\n", title);
    std::printf("  bytes on the line   tool -> radio %ld, radio -> tool %ld (echo included)\n",
                load.toRadio, load.toTool);
    std::printf("  floor               %ld x 10 bit / 9600 baud + %ld pauses x 5 ms = %.1f ms\n",
                load.toTool, load.pauses, load.floorMs());
    std::printf("  wall               ");
    for (const Sample& s : samples) {
        std::printf(" %.1f", s.wallMs);
    }
    std::printf(" ms, median %.1f ms%s\n", median(walls), allOk ? "" : "  (A RUN FAILED)");
    std::printf("  ratio               %.3f\n", f.ratio);
    std::printf("  cpu                 %.1f ms in %zu runs, %.2f %% of wall time\n", cpuSum,
                samples.size(), f.cpuPercent);
    return f;
}

class SilentBoxes : public rq810::MessageBoxes {
  public:
    rq810::MsgAnswer show(const std::string&, const std::string& text, rq810::MsgIcon,
                          rq810::MsgButtons) override {
        std::fprintf(stderr, "window message: %s\n", text.c_str());
        return rq810::MsgAnswer::Ok;
    }
};
class NoFiles : public rq810::FileDialogs {
  public:
    std::string openFileName(const rq810::FileDialogRequest&) override { return {}; }
    std::string saveFileName(const rq810::FileDialogRequest&) override { return {}; }
};
class NoWindows : public rq810::StartupHooks {};

double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// One transfer by the read/write window, clicked as a user would, in this process.
Sample runWindow(const fs::path& settings, const std::string& device, bool read,
                 const fs::path& image) {
    rq810::SystemClock clock;
    rq810::Workspace ws(clock, settings);
    ws.writeSetting("FirRun", "0");
    NoWindows hooks;
    rq810::runStartup(ws, rq810::FixedLocale(), hooks);
    ws.ini.write(rq810::PortsSection, "COM1", device);
    ws.ComPortNo = 1;
    if (!read) {
        std::string bytes;
        rq810::loadFileCapped(image, rq810::ImageSize, bytes);
        ws.TempData.copyIn(0, std::span(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        std::min(bytes.size(), rq810::ImageSize)));
        rq810::SoftDisplay(ws);
    }
    SilentBoxes boxes;
    NoFiles files;
    rq810::FixedLocale locale;
    rq810::ComPort port(ws);
    rq810::frmCommun window(ws, rq810::Services{boxes, files, locale}, port);
    read ? window.setReadMode() : window.setWriteMode();
    window.show();
    QApplication::processEvents();

    QEventLoop loop;
    Sample s;
    QObject::connect(&window, &rq810::frmCommun::transferFinished,
                     [&](rq810::ComOperation, rq810::TransferOutcome outcome) {
                         s.ok = outcome == rq810::TransferOutcome::Succeeded;
                         loop.quit();
                     });
    const double cpuBefore = processCpuMs();
    const auto start = Clock::now();
    window.findChild<QPushButton*>(read ? "cmdRead" : "cmdWrite")->click();
    loop.exec();
    s.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    s.cpuMs = processCpuMs() - cpuBefore;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::random_device rd;
    const fs::path dir =
        fs::temp_directory_path() / ("rq810-bench-transfer-" + std::to_string(rd()));
    fs::create_directories(dir);
    const std::string settings = (dir / "Uninstall.exe").string();
    rq810::saveFileSafely(settings, rq810::builtinSettingsTemplate());

    // The radio's memory for the reads: arbitrary bytes of band 0.
    std::mt19937 random(810);
    std::string radio(rq810::ImageSize, '\0');
    for (char& c : radio) {
        c = static_cast<char>(random() & 0xFF);
    }
    radio[rq810::addr::BandMarker] = static_cast<char>(rq810::bandByte(0));
    const std::string radioFile = (dir / "radio.dat").string();
    const std::string newFile = (dir / "new.dat").string();
    rq810::saveFileSafely(radioFile, radio);
    if (!runCli({"new", "--settings", settings, "-o", newFile}).ok) {
        std::fprintf(stderr, "bench: rq810-cli new failed\n");
        return 1;
    }

    const LineLoad readLoad = lineLoad(rq810::buildReadOperation(0, FullEnd));
    const LineLoad writeLoad = lineLoad(rq810::buildWriteOperation(0, FullEnd, 0));
    std::printf("transfer speed at 9600 baud, rq810-sim --pace, full image 0000-1FFF\n\n");

    std::vector<Sample> reads;
    std::vector<Sample> writes;
    for (int run = 0; run < Runs; ++run) {
        Sim sim({"--pace", "--image", radioFile});
        reads.push_back(runCli({"read", "--settings", settings, "--port", sim.device(), "-o",
                                (dir / "read.dat").string()}));
    }
    for (int run = 0; run < Runs; ++run) {
        Sim sim({"--pace", "--band", "0"});
        writes.push_back(
            runCli({"write", "--settings", settings, "--port", sim.device(), newFile}));
    }
    const Figures r = report("rq810-cli read", readLoad, reads);
    const Figures w = report("rq810-cli write", writeLoad, writes);

    if (argc < 2 || std::string(argv[1]) != "--no-window") {
        Sample windowRead;
        Sample windowWrite;
        {
            Sim sim({"--pace", "--image", radioFile});
            windowRead = runWindow(settings, sim.device(), true, {});
        }
        {
            Sim sim({"--pace", "--band", "0"});
            windowWrite = runWindow(settings, sim.device(), false, newFile);
        }
        report("read/write window, read (offscreen, 1 run)", readLoad, {windowRead});
        report("read/write window, write (offscreen, 1 run)", writeLoad, {windowWrite});
    }

    std::error_code ec;
    fs::remove_all(dir, ec);
    double cpuMs = 0;
    double wallMs = 0;
    for (const std::vector<Sample>* set : {&reads, &writes}) {
        for (const Sample& s : *set) {
            cpuMs += s.cpuMs;
            wallMs += s.wallMs;
        }
    }
    const double cpu = 100.0 * cpuMs / wallMs;
    std::printf("\nread ratio %.3f, write ratio %.3f, cpu %.2f%%\n", r.ratio, w.ratio, cpu);
    return 0;
}

// Transfer speed at the real line rate against rq810-sim --pace, every run printed. Each run is
// set against the floor the protocol allows: the bytes the tool must receive (the echo of what it
// sends, which travels back while it is sent, and the radio's answers) at 10 bits a byte and 9600
// baud, plus the 5 ms pauses before every section and script end.
//
// Conditions, each for a read and a write by rq810-cli:
//   a  clean
//   b  the radio stalls once for 25 ms halfway through
//   c  two busy processes load both cores, the simulators at normal priority (goal 1.10 x the
//      floor: a late reply costs its own retry, not the progress made)
//   d  the bytes reach the tool in bursts every 16 ms, as a USB serial adapter's latency timer
//      delivers them; the simulator runs at a higher priority (a real radio is not slowed by the
//      PC). A stop-and-wait protocol waits for each answer's last burst, so these runs are set
//      against the floor plus the burst wait the simulator reports at exit.
// Then the read/write window inside the main window (notice window shown), clean, against
// rq810-cli's clean runs (goals: median wall within 1.01 x, median processor time within 2 x).
// Then the fleet cases: f, one rq810-cli write to 4 paced simulators at once, set against one
// radio's write (goal: 1.05 x, below 5 % of one core per port); p, rq810-cli write --repeat
// --verify on one device path while 5 simulators are connected behind it one after another (each
// written once, 5 job log lines); s, the same with per-radio IDs and each radio swapped for the
// next the moment its line is logged, as radios per hour against the line's limit (goal: 0.97).
//
// The runs of rq810-cli are as a user runs it, without --trace; each run's retries are the retry
// lines it said on stderr, and each run is printed with the load average at its end. The fleet
// case's baseline is the median of the clean single writes (condition a, or as many measured for
// it when a is not run).
//
// Options: --runs N (3), --conditions abcd, --ops rwv (read, write, write --verify; the window
// runs r and w), --no-window, --fleet fps, --no-fleet,
// --fleet-busy (the fleet cases with two busy processes on both cores and the simulators at
// nice -10), --end HEX (last address of the range, 1FFF; a shorter range checks the benchmark
// quickly).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/mdifrmMain.h"
#include "app/ui/window_set.h"
#include "base/builtin_settings.h"
#include "base/ini_file.h"
#include "base/safe_file.h"
#include "bench/conditions.h"
#include "bench/figures.h"
#include "comm/band.h"
#include "comm/interpreter.h"
#include "comm/io/com_port.h"
#include "comm/job_log.h"
#include "comm/ports.h"
#include "comm/protocol_script.h"
#include "comm/transfer_sequence.h"
#include "comm/ui/frmCommun.h"
#include "comm/wire.h"
#include "diag/ui/frmShowErr.h"
#include "support/sim_process.h"
#include "workspace/passes.h"
#include "workspace/workspace.h"

namespace {

namespace fs = std::filesystem;
using Sim = rq810::test::SimProcess;
using Clock = std::chrono::steady_clock;

constexpr double BitsPerByte = 10.0;
constexpr double Baud = 9600.0;
constexpr int StallMs = 25;
constexpr int AdapterLatencyMs = 16;
constexpr int BusyProcesses = 2;
constexpr int SimNice = -10;
constexpr double FloorGoal = 1.05;
// Both cores busy and the simulators at normal priority: replies come late and steps fail; each
// retry must cost only its own exchange again, not the progress made.
constexpr double LoadedGoal = 1.10;
constexpr double WindowGoal = 1.01;
constexpr double WindowCpuGoal = 2.0;
constexpr double SwapGoal = 0.97;
constexpr int FleetPorts = 4;
constexpr int RepeatRadios = 5;
// The line rq810-cli says on stderr for each retry, traced or not (the settings are English).
const std::string RetryMark = "retrying ";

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

bool operator==(const LineLoad& a, const LineLoad& b) {
    return a.toRadio == b.toRadio && a.toTool == b.toTool && a.pauses == b.pauses;
}

// The same load worked out from the commands the radio understands, not from the tool's scripts:
// a longer script must not raise the floor it is measured against.
constexpr long BlockBytes = 64;
constexpr long BlockCommand = 4;  // "R" or "W", address high and low byte, length
constexpr long Acknowledge = 1;
constexpr long IdentifyReply = 8;
constexpr long BandRead = 4;        // a read command for the one band byte
constexpr long BandReply = 4 + 1;   // its header and the byte
constexpr long EndCommand = 1 + 6;  // "E" and the guard
constexpr long ProgramBytes = 7;

LineLoad protocolLoad(bool read, long start, long end) {
    LineLoad load;
    const auto exchange = [&load](long sent, long answered) {
        load.toRadio += sent;
        load.toTool += sent + answered;  // the cable echoes what the tool sends
        ++load.pauses;                   // each burst sent
    };
    // The wake-up: PROGRAM and its acknowledgement, sent as one with the first handshake.
    load.toRadio += ProgramBytes;
    load.toTool += ProgramBytes + Acknowledge;
    // The handshake, one step: enter programming, then identify (read) or the band byte (write),
    // then acknowledge.
    exchange(ProgramBytes, Acknowledge);
    read ? exchange(1, IdentifyReply) : exchange(BandRead, BandReply);
    exchange(Acknowledge, Acknowledge);
    ++load.pauses;  // each step's end
    for (long a = start; a <= end; a += BlockBytes) {
        const long n = std::min(BlockBytes, end - a + 1);
        read ? exchange(BlockCommand, BlockCommand + n) : exchange(BlockCommand + n, Acknowledge);
        ++load.pauses;
    }
    exchange(EndCommand, 0);
    ++load.pauses;
    return load;
}

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;
    int retries = 0;
    double floorMs = 0;  // the line floor, plus the burst wait in condition d
    bool ok = false;
    std::string load;  // the load average when the run ended
    double ratio() const { return wallMs / floorMs; }
};

double ms(const timeval& t) {
    return t.tv_sec * 1000.0 + t.tv_usec / 1000.0;
}

// Processes that keep a core busy until they are ended.
class BusyLoad {
  public:
    explicit BusyLoad(int processes) {
        for (int i = 0; i < processes; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long spin = 0;
                for (;;) {
                    spin = spin + 1;
                }
            }
            pids_.push_back(pid);
        }
    }
    ~BusyLoad() {
        for (pid_t pid : pids_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

  private:
    std::vector<pid_t> pids_;
};

// One run of rq810-cli: wall time from start to exit, the processor time it used and the
// retries it said.
Sample runCli(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    const auto start = Clock::now();
    const pid_t pid = rq810::test::spawnProgram("rq810-cli", std::move(args), out[1], out[1]);
    close(out[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Sample s;
    s.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    s.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    s.load = rq810::bench::loadAverage();
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        s.retries += line.find(RetryMark) != std::string::npos ? 1 : 0;
    }
    return s;
}

struct Summary {
    double medianWall = 0;
    double medianCpu = 0;
    double maxRatio = 0;
    int retries = 0;
    bool ok = true;
};

// Every run, then the median and spread of the wall and processor time and of the ratio.
Summary report(const std::string& title, const std::vector<Sample>& samples) {
    std::printf("%s\n", title.c_str());
    Summary sum;
    std::vector<double> walls;
    std::vector<double> cpus;
    std::vector<double> ratios;
    std::vector<rq810::bench::Timing> timings;
    bool counted = true;
    int run = 0;
    for (const Sample& s : samples) {
        // The window's runs count their retries in the sequence; a run that cannot says "-".
        const std::string retries = s.retries < 0 ? "-" : std::to_string(s.retries);
        std::printf(
            "  run %d  wall %8.1f ms  floor %8.1f ms  ratio %.3f  cpu %6.1f ms  retries %s  "
            "load %s%s\n",
            ++run, s.wallMs, s.floorMs, s.ratio(), s.cpuMs, retries.c_str(),
            s.load.empty() ? "-" : s.load.c_str(), s.ok ? "" : "  FAILED");
        walls.push_back(s.wallMs);
        cpus.push_back(s.cpuMs);
        ratios.push_back(s.ratio());
        timings.push_back({s.wallMs, s.cpuMs});
        sum.maxRatio = std::max(sum.maxRatio, s.ratio());
        sum.retries += std::max(s.retries, 0);
        counted = counted && s.retries >= 0;
        sum.ok = sum.ok && s.ok;
    }
    std::printf("  %s\n  ratio %s; retries %s\n", rq810::bench::timingText(timings).c_str(),
                rq810::bench::spreadText(ratios, 3).c_str(),
                counted ? std::to_string(sum.retries).c_str() : "-");
    sum.medianWall = rq810::bench::median(walls);
    sum.medianCpu = rq810::bench::median(cpus);
    return sum;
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

double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The desktop tool as its program builds it, with the notice window shown.
class Tool {
  public:
    Tool(const fs::path& settings, uint16_t end)
        : ws_(clock_, settings), main_(ws_, {boxes_, files_, locale_}) {
        ws_.writeSetting("FirRun", "0");
        for (const char* key : {"ReadEndAddr", "WriteEndAddr"}) {
            ws_.writeSetting(key,
                             rq810::FormatByteDat(end >> 8) + rq810::FormatByteDat(end & 0xFF));
        }
        rq810::registerWindows(main_, ws_, {boxes_, files_, locale_});
        main_.Form_Load();
        main_.show();
        main_.noticeWindow()->show();
        QApplication::processEvents();
    }

    // Program > Read or Write from the menu; the button is clicked once the window is up.
    Sample run(const std::string& device, bool read) {
        ws_.ini.write(rq810::PortsSection, "COM1", device);
        ws_.ComPortNo = 1;
        Sample s;
        double cpuBefore = 0;
        Clock::time_point start;
        QObject listening;
        QTimer::singleShot(0, &listening, [&] {
            auto* window = qobject_cast<rq810::frmCommun*>(main_.registeredWindow("frmCommun"));
            QObject::connect(
                window, &rq810::frmCommun::transferFinished, &listening,
                [&, window](rq810::ComOperation, rq810::TransferOutcome outcome) {
                    s.wallMs =
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    s.cpuMs = processCpuMs() - cpuBefore;
                    s.ok = outcome == rq810::TransferOutcome::Succeeded;
                    const rq810::TransferSequence* sequence = window->controller().sequence();
                    s.retries = sequence ? sequence->retryCount() : -1;
                    s.load = rq810::bench::loadAverage();
                    window->accept();
                });
            cpuBefore = processCpuMs();
            start = Clock::now();
            window->findChild<QPushButton*>(read ? "cmdRead" : "cmdWrite")->click();
        });
        main_.findChild<QAction*>(read ? "mnuReadFre" : "mnuWriteFre")->trigger();
        return s;
    }

  private:
    rq810::SystemClock clock_;
    SilentBoxes boxes_;
    NoFiles files_;
    rq810::FixedLocale locale_;
    rq810::Workspace ws_;
    rq810::mdifrmMain main_;
};

struct Options {
    int runs = 3;
    std::string conditions = "abcd";
    std::string ops = "rwv";
    bool window = true;
    std::string fleet = "fps";
    bool fleetBusy = false;
    uint16_t end = 0x1FFF;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--no-window") {
            o.window = false;
        } else if (arg == "--no-fleet") {
            o.fleet.clear();
        } else if (arg == "--fleet-busy") {
            o.fleetBusy = true;
        } else if (arg == "--fleet") {
            o.fleet = value;
            ++i;
        } else if (arg == "--runs") {
            o.runs = std::max(1, std::stoi(value));
            ++i;
        } else if (arg == "--conditions") {
            o.conditions = value;
            ++i;
        } else if (arg == "--ops") {
            o.ops = value;
            ++i;
        } else if (arg == "--end") {
            o.end = static_cast<uint16_t>(std::min(std::stoul(value, nullptr, 16), 0x1FFFul));
            ++i;
        } else {
            std::fprintf(stderr, "bench_transfer: unknown option %s\n", arg.c_str());
            std::exit(2);
        }
    }
    return o;
}

const char* conditionTitle(char c) {
    switch (c) {
        case 'a':
            return "a clean";
        case 'b':
            return "b one 25 ms stall of the radio halfway";
        case 'c':
            return "c two busy processes on both cores, simulator at normal priority";
        default:
            return "d 16 ms adapter latency, simulator at nice -10";
    }
}

// The job log's lines after its header.
std::vector<std::string> jobLogLines(const fs::path& log) {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    if (!lines.empty()) {
        lines.erase(lines.begin());
    }
    return lines;
}

// What a simulator said at exit about its own lateness (--report-late), without its name.
std::string simLateness(const std::string& errorFile) {
    std::ifstream in(errorFile);
    for (std::string line; std::getline(in, line);) {
        if (const std::size_t at = line.find(" answers, "); at != std::string::npos) {
            const std::size_t from = line.find(": ");
            return from == std::string::npos ? line : line.substr(from + 2);
        }
    }
    return "-";
}

// The number of lines that say word in a simulator's command log.
int commandCount(const fs::path& log, const std::string& word) {
    std::ifstream in(log);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        n += line == word ? 1 : 0;
    }
    return n;
}

// The fleet case: one rq810-cli write to several paced simulators at once, set against one
// radio's write; the processor time is shared out per port. Loaded (busy), two busy processes
// keep both cores occupied and the simulators run at a higher priority, as a radio is not slowed
// by the PC; each run then shows every port's wake-ups (a write without a restart wakes the
// radio four times: twice for the short read before it, twice for the write) and how late the
// simulators themselves were.
bool fleetCase(const std::vector<std::string>& base, const std::string& image, int ports,
               double oneWriteMs, const fs::path& simErrors, int runs, bool busy) {
    std::vector<Sample> samples;
    std::vector<std::string> details;
    for (int run = 0; run < runs; ++run) {
        std::vector<std::unique_ptr<Sim>> sims;
        std::vector<std::string> args{"write"};
        args.insert(args.end(), base.begin(), base.end());
        const auto errors = [&](int i) { return simErrors.string() + "." + std::to_string(i); };
        const auto commands = [&](int i) { return errors(i) + ".commands"; };
        for (int i = 0; i < ports; ++i) {
            fs::remove(commands(i));
            sims.push_back(std::make_unique<Sim>(
                std::vector<std::string>{"--pace", "--band", "0", "--report-late", "--log-commands",
                                         commands(i)},
                errors(i), busy ? SimNice : 0));
            args.insert(args.end(), {"--port", sims.back()->device()});
        }
        args.push_back(image);
        std::optional<BusyLoad> load;
        if (busy) {
            load.emplace(BusyProcesses);
        }
        Sample s = runCli(args);
        load.reset();
        s.floorMs = oneWriteMs;
        samples.push_back(s);
        std::string detail = "  run " + std::to_string(run + 1) + " wake-ups per port:";
        for (int i = 0; i < ports; ++i) {
            sims[static_cast<std::size_t>(i)]->stop();
            detail += " " + std::to_string(commandCount(commands(i), "program"));
        }
        details.push_back(detail);
        for (int i = 0; i < ports; ++i) {
            details.push_back("    simulator " + std::to_string(i + 1) + ": " +
                              simLateness(errors(i)));
        }
    }
    char title[200];
    std::snprintf(title, sizeof title,
                  "rq810-cli write to %d paced simulators at once%s (ratio: to one radio's write, "
                  "%.1f ms)",
                  ports, busy ? ", two busy processes on both cores" : "", oneWriteMs);
    const Summary sum = report(title, samples);
    for (const std::string& line : details) {
        std::printf("%s\n", line.c_str());
    }
    double cpu = 0;
    double wall = 0;
    for (const Sample& s : samples) {
        cpu += s.cpuMs;
        wall += s.wallMs;
    }
    const double perPort = 100.0 * cpu / wall / ports;
    std::printf("  cpu %.2f %% of one core per port (goal: below 5 %%); wall goal: ratio <= %.2f\n",
                perPort, FloorGoal);
    return sum.ok && sum.maxRatio <= FloorGoal && perPort < 5.0;
}

// The repeat case: one rq810-cli write --repeat on a stable device path while radios (paced
// simulators behind that path) are connected one after another, each left connected until its
// job log line appears and then away long enough to count as gone before the next.
bool repeatCase(const std::vector<std::string>& base, const std::string& image, const fs::path& dir,
                int radios, bool busy) {
    constexpr auto Away = std::chrono::milliseconds(4500);
    constexpr auto Patience = std::chrono::seconds(60);
    const fs::path link = dir / "radio-link";
    const fs::path log = dir / "Data" / "Backups" / rq810::JobLogName;
    const std::size_t before = jobLogLines(log).size();
    std::vector<std::string> args{"write"};
    args.insert(args.end(), base.begin(), base.end());
    args.insert(args.end(), {"--port", link.string(), "--repeat", "--verify", image});
    const int out = open((dir / "repeat-out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const auto start = Clock::now();
    std::optional<BusyLoad> load;
    if (busy) {
        load.emplace(BusyProcesses);
    }
    const pid_t cli = rq810::test::spawnProgram("rq810-cli", args, out);
    close(out);
    std::printf("rq810-cli write --repeat --verify, %d paced simulators connected in turn%s\n",
                radios, busy ? ", two busy processes on both cores" : "");
    bool ok = true;
    double wokenMs = 0;
    for (int radio = 1; radio <= radios && ok; ++radio) {
        const fs::path saved = dir / ("radio-" + std::to_string(radio) + ".dat");
        Sim sim({"--pace", "--band", "0", "--link", link.string(), "--save", saved.string()}, {},
                busy ? SimNice : 0);
        const auto connected = Clock::now();
        while (jobLogLines(log).size() < before + static_cast<std::size_t>(radio) &&
               Clock::now() - connected < Patience) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const double tookMs =
            std::chrono::duration<double, std::milli>(Clock::now() - connected).count();
        sim.stop();
        const std::vector<std::string> lines = jobLogLines(log);
        ok = lines.size() == before + static_cast<std::size_t>(radio) &&
             lines.back().find(",written,matched,") != std::string::npos && fs::exists(saved);
        std::printf("  radio %d  connected to logged %8.1f ms%s\n", radio, tookMs,
                    ok ? "" : "  FAILED");
        wokenMs += tookMs;
        std::this_thread::sleep_for(Away);
    }
    kill(cli, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(cli, &status, 0, &usage);
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const std::size_t logged = jobLogLines(log).size() - before;
    ok = ok && logged == static_cast<std::size_t>(radios) && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
    std::printf(
        "  %zu log lines for %d radios; mean connected to logged %.1f ms; rq810-cli cpu "
        "%.2f %% of its %.1f s%s\n",
        logged, radios, wokenMs / radios, 100.0 * (ms(usage.ru_utime) + ms(usage.ru_stime)) / wall,
        wall / 1000.0, ok ? "" : "  FAILED");
    return ok;
}

// Radios swapped at once with their own IDs ('s'): each paced simulator is taken away the moment
// its job line appears and the next is connected at once, as a shop works through a fleet. The
// figure is radios per hour against the limit the line sets (one write with verify per radio).
bool swapCase(const std::vector<std::string>& base, const std::string& image, const fs::path& dir,
              int radios, double limitPerHour) {
    constexpr auto Patience = std::chrono::seconds(90);
    const fs::path link = dir / "swap-link";
    const fs::path log = dir / "Data" / "Backups" / rq810::JobLogName;
    const std::size_t before = jobLogLines(log).size();
    std::vector<std::string> args{"write"};
    args.insert(args.end(), base.begin(), base.end());
    args.insert(args.end(), {"--port", link.string(), "--repeat", "--verify", "--sequence",
                             "bench-swap", "--new-id", "--dtmf-id", "0101", image});
    const int out = open((dir / "swap-out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t cli = rq810::test::spawnProgram("rq810-cli", args, out);
    close(out);
    std::printf(
        "rq810-cli write --repeat --verify --dtmf-id, %d paced simulators swapped at once\n",
        radios);
    bool ok = true;
    const auto start = Clock::now();
    for (int radio = 1; radio <= radios && ok; ++radio) {
        const fs::path saved = dir / ("swap-" + std::to_string(radio) + ".dat");
        Sim sim({"--pace", "--band", "0", "--link", link.string(), "--save", saved.string()}, {});
        const auto connected = Clock::now();
        while (jobLogLines(log).size() < before + static_cast<std::size_t>(radio) &&
               Clock::now() - connected < Patience) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const std::vector<std::string> lines = jobLogLines(log);
        ok = lines.size() == before + static_cast<std::size_t>(radio) &&
             lines.back().find(",written,matched,") != std::string::npos;
        std::printf("  radio %d  logged after %8.1f ms%s\n", radio,
                    std::chrono::duration<double, std::milli>(Clock::now() - connected).count(),
                    ok ? "" : "  FAILED");
    }
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    kill(cli, SIGTERM);
    int status = 0;
    waitpid(cli, &status, 0);
    const double perHour = 3600.0 * 1000.0 * radios / wall;
    std::printf("  %.1f s per radio, %.1f radios per hour, %.3f of the limit %.1f (goal %.2f)%s\n",
                wall / 1000.0 / radios, perHour, perHour / limitPerHour, limitPerHour, SwapGoal,
                ok ? "" : "  FAILED");
    return ok && perHour / limitPerHour >= SwapGoal;
}

std::string hex4(uint16_t v) {
    return rq810::FormatByteDat(v >> 8) + rq810::FormatByteDat(v & 0xFF);
}

// What every case runs against: the folder, the settings, the radio's memory and the file to
// write, and the line load of a read and a write of the range.
struct Setup {
    fs::path dir;
    std::string settings;
    std::string radioFile;
    std::string newFile;
    std::string end;
    LineLoad readLoad;
    LineLoad writeLoad;
    bool scriptsAgree = false;
    fs::path simErrors;
};

// What the cases report to the ones after them and to the summary.
struct Totals {
    bool goalsMet = true;
    double cliReadMedian = 0;
    double cliWriteMedian = 0;
    double cliReadCpu = 0;
    double cliWriteCpu = 0;
    double cliCpu = 0;
    double cliWall = 0;
};

std::optional<Setup> prepare(const Options& o) {
    Setup b;
    std::random_device rd;
    b.dir = fs::temp_directory_path() / ("rq810-bench-transfer-" + std::to_string(rd()));
    fs::create_directories(b.dir);
    b.settings = (b.dir / "Uninstall.exe").string();
    rq810::saveFileSafely(b.settings, rq810::builtinSettingsTemplate());

    // The radio's memory for the reads: arbitrary bytes of band 0.
    std::mt19937 random(810);
    std::string radio(rq810::ImageSize, '\0');
    for (char& c : radio) {
        c = static_cast<char>(random() & 0xFF);
    }
    radio[rq810::addr::BandMarker] = static_cast<char>(rq810::bandByte(0));
    b.radioFile = (b.dir / "radio.dat").string();
    b.newFile = (b.dir / "new.dat").string();
    rq810::saveFileSafely(b.radioFile, radio);
    if (!runCli({"new", "--settings", b.settings, "-o", b.newFile}).ok) {
        std::fprintf(stderr, "bench: rq810-cli new failed\n");
        return std::nullopt;
    }
    b.end = hex4(o.end);
    b.readLoad = protocolLoad(true, 0, o.end);
    b.writeLoad = protocolLoad(false, 0, o.end);
    b.scriptsAgree = lineLoad(rq810::buildReadOperation(0, o.end)) == b.readLoad &&
                     lineLoad(rq810::buildWriteOperation(0, o.end, 0)) == b.writeLoad;
    b.simErrors = b.dir / "sim-stderr.txt";
    return b;
}

void printHeading(const Options& o, const Setup& b) {
    std::printf("transfer speed at 9600 baud, rq810-sim --pace, range 0000-%s, %d run(s) each\n",
                b.end.c_str(), o.runs);
    for (const auto& [name, load] :
         {std::pair{"read", b.readLoad}, std::pair{"write", b.writeLoad}}) {
        std::printf(
            "%s floor: %ld bytes to the tool (echo included) x 10 bit / 9600 baud + %ld "
            "pauses x 5 ms = %.1f ms\n",
            name, load.toTool, load.pauses, load.floorMs());
    }
    std::printf("floors from the radio's commands; the tool's scripts %s\n",
                b.scriptsAgree ? "put the same bytes and pauses on the line"
                               : "put MORE on the line than the commands need");
    std::printf("rq810-cli times run from its start to its exit, without --trace\n");
    rq810::bench::printStartConditions();
    std::printf("\n");
}

// rq810-cli reads, writes and writes with verify under each line condition.
void cliCases(const Options& o, const Setup& b, Totals& t) {
    for (char condition : o.conditions) {
        for (char op : o.ops) {
            const bool read = op == 'r';
            const bool verify = op == 'v';
            // A verify reads back the range it wrote.
            LineLoad load = read ? b.readLoad : b.writeLoad;
            if (verify) {
                load.toRadio += b.readLoad.toRadio;
                load.toTool += b.readLoad.toTool;
                load.pauses += b.readLoad.pauses;
            }
            std::vector<std::string> simArgs{"--pace"};
            if (read) {
                simArgs.insert(simArgs.end(), {"--image", b.radioFile});
            } else {
                simArgs.insert(simArgs.end(), {"--band", "0"});
            }
            if (condition == 'b') {
                simArgs.insert(simArgs.end(), {"--stall-at-byte", std::to_string(load.toTool / 2),
                                               "--stall-ms", std::to_string(StallMs)});
            }
            if (condition == 'd') {
                simArgs.insert(simArgs.end(), {"--latency-ms", std::to_string(AdapterLatencyMs)});
            }
            std::vector<Sample> samples;
            {
                std::optional<BusyLoad> busy;
                if (condition == 'c') {
                    busy.emplace(BusyProcesses);
                }
                for (int run = 0; run < o.runs; ++run) {
                    Sim sim(simArgs, b.simErrors.string(), condition == 'd' ? SimNice : 0);
                    std::vector<std::string> args{read ? "read" : "write",
                                                  "--settings",
                                                  b.settings,
                                                  "--port",
                                                  sim.device(),
                                                  "--start",
                                                  "0000",
                                                  "--end",
                                                  b.end};
                    if (read) {
                        args.insert(args.end(), {"-o", (b.dir / "read.dat").string()});
                    } else {
                        args.push_back(b.newFile);
                    }
                    if (verify) {
                        args.push_back("--verify");
                    }
                    Sample s = runCli(args);
                    sim.stop();
                    s.floorMs = load.floorMs() + (condition == 'd' ? sim.burstWaitMs() : 0.0);
                    samples.push_back(s);
                    t.cliCpu += s.cpuMs;
                    t.cliWall += s.wallMs;
                }
            }
            const Summary sum = report(std::string("rq810-cli ") +
                                           (read     ? "read"
                                            : verify ? "write --verify"
                                                     : "write") +
                                           ", " + conditionTitle(condition),
                                       samples);
            const double goal = condition == 'c' ? LoadedGoal : FloorGoal;
            std::printf("  goal: every ratio <= %.2f%s\n", goal,
                        condition == 'd' ? " and no retry" : "");
            t.goalsMet = t.goalsMet && sum.ok && sum.maxRatio <= goal &&
                         (condition != 'd' || sum.retries == 0);
            if (condition == 'a' && !verify) {
                (read ? t.cliReadMedian : t.cliWriteMedian) = sum.medianWall;
                (read ? t.cliReadCpu : t.cliWriteCpu) = sum.medianCpu;
            }
        }
    }
}

// The read/write window in the main window, against the command line's clean median.
void windowCases(const Options& o, const Setup& b, Totals& t) {
    Tool tool(b.settings, o.end);
    for (char op : o.ops) {
        if (op == 'v') {
            continue;
        }
        const bool read = op == 'r';
        const LineLoad& load = read ? b.readLoad : b.writeLoad;
        std::vector<Sample> samples;
        for (int run = 0; run < o.runs; ++run) {
            Sim sim(read ? std::vector<std::string>{"--pace", "--image", b.radioFile}
                         : std::vector<std::string>{"--pace", "--band", "0"},
                    b.simErrors.string(), 0);
            Sample s = tool.run(sim.device(), read);
            s.floorMs = load.floorMs();
            samples.push_back(s);
        }
        const Summary sum = report(std::string("read/write window in the main window, ") +
                                       (read ? "read" : "write") + ", a clean",
                                   samples);
        const double cli = read ? t.cliReadMedian : t.cliWriteMedian;
        const double cliCpu = read ? t.cliReadCpu : t.cliWriteCpu;
        if (cli > 0 && cliCpu > 0) {
            const double versus = sum.medianWall / cli;
            const double cpuVersus = sum.medianCpu / cliCpu;
            std::printf(
                "  median wall %.1f ms, %.3f x rq810-cli's (goal %.2f); median cpu %.1f ms, "
                "%.2f x rq810-cli's (goal %.1f)\n",
                sum.medianWall, versus, WindowGoal, sum.medianCpu, cpuVersus, WindowCpuGoal);
            t.goalsMet = t.goalsMet && versus <= WindowGoal && cpuVersus <= WindowCpuGoal;
        }
        t.goalsMet = t.goalsMet && sum.ok && sum.maxRatio <= FloorGoal;
    }
}

// Several radios written at once ('f') and one after another on one port ('p').
void fleetCases(const Options& o, const Setup& b, Totals& t) {
    const std::vector<std::string> base{"--settings", b.settings, "--start",
                                        "0000",       "--end",    b.end};
    if (o.fleet.find('f') != std::string::npos) {
        std::printf("\n");
        if (t.cliWriteMedian == 0) {
            std::vector<double> walls;
            for (int run = 0; run < o.runs; ++run) {
                Sim sim({"--pace", "--band", "0"}, b.simErrors.string());
                std::vector<std::string> args{"write"};
                args.insert(args.end(), base.begin(), base.end());
                args.insert(args.end(), {"--port", sim.device(), b.newFile});
                walls.push_back(runCli(args).wallMs);
            }
            t.cliWriteMedian = rq810::bench::median(walls);
            std::printf(
                "fleet baseline: median of %d clean write(s) of one radio measured for "
                "this case, %.1f ms\n",
                o.runs, t.cliWriteMedian);
        } else {
            std::printf(
                "fleet baseline: median of the %d clean write(s) of condition a, "
                "%.1f ms\n",
                o.runs, t.cliWriteMedian);
        }
        t.goalsMet = fleetCase(base, b.newFile, FleetPorts, t.cliWriteMedian, b.simErrors, o.runs,
                               o.fleetBusy) &&
                     t.goalsMet;
    }
    if (o.fleet.find('p') != std::string::npos) {
        std::printf("\n");
        t.goalsMet = repeatCase(base, b.newFile, b.dir, RepeatRadios, o.fleetBusy) && t.goalsMet;
    }
    if (o.fleet.find('s') != std::string::npos) {
        std::printf("\n");
        // A write with verify puts a write and a read on the line.
        const double limit = 3600.0 * 1000.0 / (b.writeLoad.floorMs() + b.readLoad.floorMs());
        t.goalsMet = swapCase(base, b.newFile, b.dir, RepeatRadios, limit) && t.goalsMet;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const std::optional<Setup> b = prepare(o);
    if (!b) {
        return 1;
    }
    printHeading(o, *b);
    Totals t;
    cliCases(o, *b, t);
    if (o.window) {
        windowCases(o, *b, t);
    }
    if (!o.fleet.empty()) {
        fleetCases(o, *b, t);
    }
    std::error_code ec;
    fs::remove_all(b->dir, ec);
    const double cpu = t.cliWall > 0 ? 100.0 * t.cliCpu / t.cliWall : 0.0;
    if (t.cliWall > 0) {
        std::printf("\nrq810-cli cpu %.2f %% of wall over the runs of conditions %s\n", cpu,
                    o.conditions.c_str());
    }
    std::printf("\ngoals %s\n", t.goalsMet && cpu < 5.0 ? "met" : "NOT met");
    rq810::bench::printEndConditions();
    return 0;
}

// read, write: the radio's memory over a serial port, with every rule of the read/write window.

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <array>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>

#include "base/convert.h"
#include "base/shown_text.h"
#include "channels/band_table.h"
#include "cli/cli.h"
#include "comm/comm_texts.h"
#include "comm/exchange_timing.h"
#include "comm/io/com_port.h"
#include "comm/io/fleet_station.h"
#include "comm/io/transfer_controller.h"
#include "comm/job_log.h"
#include "comm/ports.h"
#include "comm/stop_request.h"
#include "comm/transfer_messages.h"
#include "comm/transfer_sequence.h"
#include "comm/verify.h"
#include "workspace/backups.h"
#include "workspace/passes.h"

namespace rq810::cli {

namespace {

constexpr uint16_t HighestAddress = ImageSize - 1;
constexpr int BarWidth = 40;

struct Range {
    uint16_t start;
    uint16_t end;
};

uint16_t parseAddress(const std::string& text, const char* option) {
    const bool hex = !text.empty() && text.size() <= 4 &&
                     std::all_of(text.begin(), text.end(),
                                 [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!hex || hexToWord(text) > HighestAddress) {
        throw UsageError(std::string(option) + " must be a hexadecimal address from 0 to 1FFF");
    }
    return hexToWord(text);
}

std::optional<Range> takeRange(std::vector<std::string>& args) {
    const auto start = takeOption(args, "--start");
    const auto end = takeOption(args, "--end");
    if (!start && !end) {
        return std::nullopt;
    }
    if (!start || !end) {
        throw UsageError("--start and --end go together");
    }
    const Range r{parseAddress(*start, "--start"), parseAddress(*end, "--end")};
    if (r.start > r.end) {
        throw UsageError("--start must not be above --end");
    }
    return r;
}

// The serial layer needs an event loop, and the event loop an application object.
class EventLoop {
  public:
    EventLoop() : app_(argc_, argv_) {
        // A reader of stdout or stderr that goes away must not end the process with a radio in
        // programming mode: the write fails instead, and the exit status tells of it.
        std::signal(SIGPIPE, SIG_IGN);
    }

  private:
    static inline int argc_ = 1;
    static inline char name_[] = "rq810-cli";
    static inline char* argv_[] = {name_, nullptr};
    QCoreApplication app_;
};

// COMn takes its device from the settings' [Ports] section or the system's serial devices; a
// device path is opened exactly as given.
std::string selectPort(Workspace& ws, ComPort& port, const std::string& dev) {
    typedPath(dev, "--port");
    const bool comName = dev.size() > 3 && (dev.rfind("COM", 0) == 0 || dev.rfind("com", 0) == 0) &&
                         std::all_of(dev.begin() + 3, dev.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; });
    if (comName) {
        const int n = dev.size() <= 5 ? std::stoi(dev.substr(3)) : 0;
        if (n < 1 || n > ComPortCount) {
            throw UsageError("--port COMn must be COM1 to COM16");
        }
        ws.ComPortNo = n;
        const std::string device = port.deviceName(n);
        if (device.empty()) {
            throw Failure("COM" + std::to_string(n) +
                          " has no device: map it in the [Ports] section of the settings file "
                          "(COM" +
                          std::to_string(n) + "=/dev/ttyUSB0) or give the device path");
        }
        return device;
    }
    port.mapDevice(ws.ComPortNo, dev);
    return dev;
}

// Progress as a bar on stderr when it is a terminal, and the trace lines on stdout when asked.
class Console : public QObject {
  public:
    Console(TransferController& controller, bool trace) : bar_(isatty(STDERR_FILENO) != 0) {
        connect(&controller, &TransferController::progress, this, &Console::onProgress);
        connect(&controller, &TransferController::tryCount, this, &Console::onTryCount);
        if (trace) {
            connect(&controller, &TransferController::traceLine, this, &Console::onTraceLine);
            connect(&controller, &TransferController::exchangeTimed, this,
                    &Console::onExchangeTimed);
        }
    }
    ~Console() override { endBar(); }

    void begin(const char* what) {
        what_ = what;
        percent_ = 0;
        failures_ = 0;
        draw();
    }
    void endBar() {
        if (drawn_) {
            std::fputc('\n', stderr);
            drawn_ = false;
        }
    }

  private:
    void onProgress(int percent) {
        percent_ = percent;
        draw();
    }
    void onTryCount(int failures) {
        failures_ = failures;
        draw();
    }
    void onTraceLine(const QString& line) {
        if (drawn_) {
            std::fputs("\r\033[K", stderr);
        }
        std::cout << line.toStdString() << '\n';
        if (drawn_) {
            std::cout.flush();
            draw();
        }
    }
    void onExchangeTimed(const ExchangeTiming& timing) {
        onTraceLine(QString::fromStdString(exchangeTimingLine(timing)));
    }
    void draw() {
        if (!bar_) {
            return;
        }
        const int filled = percent_ * BarWidth / 100;
        std::fprintf(stderr, "\r%-6s [%s%s] %3d %%", what_, std::string(filled, '#').c_str(),
                     std::string(BarWidth - filled, '.').c_str(), percent_);
        if (failures_ > 0) {
            std::fprintf(stderr, "  failures: %d", failures_);
        }
        std::fflush(stderr);
        drawn_ = true;
    }

    bool bar_;
    bool drawn_ = false;
    const char* what_ = "";
    int percent_ = 0;
    int failures_ = 0;
};

// One session's port, controller and console.
// The event loop is the caller's.
struct Station {
    Station(Workspace& ws, const std::string& dev, bool trace)
        : ws(ws),
          port(ws),
          device(selectPort(ws, port, dev)),
          controller(ws, port),
          console(controller, trace) {}
    Workspace& ws;
    ComPort port;
    std::string device;
    TransferController controller;
    Console console;
};

// A write that stored blocks before it failed has changed the radio: say so.
std::string mixNote(TransferController& controller) {
    return controller.operation() == ComOperation::Write && controller.blocksStored()
               ? " " + englishTexts()[text::WriteLeftMix]
               : std::string();
}

// Why a transfer did not succeed, as one line.
std::string outcomeMessage(TransferOutcome outcome, TransferController& controller, ComPort& port,
                           const Workspace& ws, const std::string& what) {
    switch (outcome) {
        case TransferOutcome::Succeeded:
            break;
        case TransferOutcome::PortNotOpened:
            return englishTexts()[text::PortOpenFailed] + " " +
                   portOpenDetail(englishTexts(), port.lastOpenFailure());
        case TransferOutcome::BandMismatch:
            return englishTexts()[text::BandMismatch] + " " +
                   bandMismatchDetail(englishTexts(), controller.radioBand(), ws.BandIndex);
        case TransferOutcome::Abandoned:
            return englishTexts()[text::CommFailed] + " (the " + what + " gave up after " +
                   std::to_string(TransferSequence::AbandonAbove + 1) + " failed attempts)" +
                   mixNote(controller);
        case TransferOutcome::Failed:
            return englishTexts()[text::CommFailed] + " (the " + what +
                   " stopped: the port failed or an error occurred)" + mixNote(controller);
        case TransferOutcome::EndBeyondMemory:
            return englishTexts()[text::EndBeyondMemory];
        case TransferOutcome::Stopped:
            return "the " + what + " was stopped at a block boundary and the end command sent." +
                   mixNote(controller);
    }
    return {};
}

// SIGINT, SIGTERM and SIGHUP reach the event loop through a pipe and become stop requests; the
// run decides with StopRequests what each one stops, so no radio is left in programming mode.
class StopSignals {
  public:
    explicit StopSignals(std::function<void(int signal)> stop) : stop_(std::move(stop)) {
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
            throw Failure("cannot watch for SIGINT, SIGTERM and SIGHUP");
        }
        writeFd_ = fds_[1];
        notifier_.emplace(fds_[0], QSocketNotifier::Read);
        QObject::connect(&*notifier_, &QSocketNotifier::activated, [this] {
            unsigned char c;
            while (::read(fds_[0], &c, 1) == 1) {
                stop_(c);
            }
        });
        struct sigaction sa {};
        sa.sa_handler = [](int signal) {
            const auto c = static_cast<unsigned char>(signal);
            [[maybe_unused]] const auto n = ::write(writeFd_, &c, 1);
        };
        ::sigemptyset(&sa.sa_mask);
        for (std::size_t i = 0; i < Caught.size(); ++i) {
            ::sigaction(Caught[i], &sa, &old_[i]);
        }
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < Caught.size(); ++i) {
            ::sigaction(Caught[i], &old_[i], nullptr);
        }
        notifier_.reset();
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    static constexpr std::array<int, 3> Caught = {SIGINT, SIGTERM, SIGHUP};
    static inline int writeFd_ = -1;
    int fds_[2] = {-1, -1};
    std::function<void(int)> stop_;
    std::optional<QSocketNotifier> notifier_;
    std::array<struct sigaction, 3> old_{};
};

// Said at once on the first request, so the operator knows the run heard it.
void acknowledgeStop(const StopRequests& requests, StopTarget target) {
    if (requests.count() != 1) {
        return;
    }
    // On a terminal the line replaces the progress bar, which is drawn again below it.
    if (isatty(STDERR_FILENO) != 0) {
        std::cerr << "\r\033[K";
    }
    std::cerr << (target == StopTarget::WriteJob
                      ? "finishing the radio being written; Ctrl+C again stops at once and "
                        "leaves it holding a mix\n"
                      : "stopping the read at the next block; no file is written\n")
              << std::flush;
}

// A read, a write, or the read-back of what was written (no backup, the image untouched).
enum class Pass { Read, Write, Verify };

// A one-port transfer that a stop request ended, with the line that says how.
struct StoppedRun {
    std::string message;
};

void run(Station& s, Pass pass) {
    const char* what = pass == Pass::Read ? "read" : pass == Pass::Write ? "write" : "verify";
    s.console.begin(what);
    const TransferOutcome outcome =
        pass == Pass::Verify ? runVerify(s.controller)
                             : runTransfer(s.controller, pass == Pass::Read ? ComOperation::Read
                                                                            : ComOperation::Write);
    s.console.endBar();
    if (outcome == TransferOutcome::Stopped) {
        throw StoppedRun{outcomeMessage(outcome, s.controller, s.port, s.ws, what)};
    }
    if (outcome != TransferOutcome::Succeeded) {
        throw Failure(outcomeMessage(outcome, s.controller, s.port, s.ws, what));
    }
}

// A stop request during a one-port transfer: a read stops at once, a write is finished first.
StopSignals stopOneStation(Station& station, StopRequests& requests, StopTarget target) {
    return StopSignals([&station, &requests, target](int signal) {
        requests.request(signal);
        acknowledgeStop(requests, target);
        if (requests.cutsAtBlock(target)) {
            station.controller.stopAtBlock();
        }
    });
}

// The exit status of a one-port run a stop request ended, once the end command has gone out.
int stoppedStatus(const char* verb, const StoppedRun& stopped, const StopRequests& requests) {
    std::cerr << "rq810-cli " << verb << ": " << stopped.message << "\n";
    return requests.exitStatus(false, requests.count() > 1);
}

// A backup that could not be kept never stops a transfer, but the user hears of it.
void warnAboutBackups(const Workspace& ws, const char* verb) {
    for (const std::string& line : ws.log.lines()) {
        if (line.find("modCommun->KeepBackup") != std::string::npos ||
            line.find("modCommun->PruneBackups") != std::string::npos) {
            std::cerr << "rq810-cli " << verb << ": warning: a backup copy in "
                      << escapeControls(backupFolder(ws).string())
                      << " could not be kept or pruned\n";
            return;
        }
    }
}

void verifyRange(const MemoryImage& written, const MemoryImage& readBack, Range range) {
    const VerifyResult result = compareWritten(written, readBack, range.start, range.end);
    if (result.matched()) {
        return;
    }
    throw Failure("verify failed: " + std::to_string(result.differing) +
                  (result.differing == 1 ? " byte differs" : " bytes differ") +
                  " from what was written, first at " + differingAddressText(result));
}

}  // namespace

namespace {

// Every "--port X" given, in order.
std::vector<std::string> takePorts(std::vector<std::string>& args) {
    std::vector<std::string> ports;
    while (auto port = takeOption(args, "--port")) {
        ports.push_back(std::move(*port));
    }
    return ports;
}

// radio.dat read from the n-th of several ports is kept as radio-n.dat beside it.
std::filesystem::path numberedFile(const std::filesystem::path& out, std::size_t n) {
    std::filesystem::path name = out.stem();
    name += "-" + std::to_string(n);
    name += out.extension();
    return out.parent_path() / name;
}

// One port of a read from several: its own session, port, retries and backups.
struct ReadPort {
    std::unique_ptr<Session> session;
    std::unique_ptr<ComPort> port;
    std::unique_ptr<TransferController> controller;
    std::string device;
    std::filesystem::path file;
    std::optional<TransferOutcome> outcome;
};

// Every port read in parallel in one event loop; a failure on one never stops another, and
// each image read completely is saved. Exit status 0 only when every port succeeded.
int readSeveral(const std::vector<std::string>& devs, const std::filesystem::path& out,
                std::optional<int> band, const std::optional<std::string>& settings,
                std::optional<Range> range) {
    EventLoop loop;
    std::vector<ReadPort> ports;
    std::vector<std::string> devices;
    for (std::size_t i = 0; i < devs.size(); ++i) {
        ReadPort p;
        p.session = std::make_unique<Session>(band, settings);
        Workspace& ws = p.session->ws();
        if (range) {
            ws.bounds.readStart = range->start;
            ws.bounds.readEnd = range->end;
        }
        p.port = std::make_unique<ComPort>(ws);
        p.device = selectPort(ws, *p.port, devs[i]);
        if (std::find(devices.begin(), devices.end(), p.device) != devices.end()) {
            throw UsageError("--port " + devs[i] + " names the device " + p.device + " twice");
        }
        devices.push_back(p.device);
        p.controller = std::make_unique<TransferController>(ws, *p.port);
        p.file = numberedFile(out, i + 1);
        ports.push_back(std::move(p));
    }
    QEventLoop wait;
    std::size_t running = ports.size();
    for (ReadPort& p : ports) {
        QObject::connect(p.controller.get(), &TransferController::finished,
                         [&p, &running, &wait](TransferOutcome outcome) {
                             p.outcome = outcome;
                             if (--running == 0) {
                                 wait.quit();
                             }
                         });
    }
    StopRequests requests;
    const StopSignals stopOnSignal([&ports, &requests](int signal) {
        requests.request(signal);
        acknowledgeStop(requests, StopTarget::Read);
        for (ReadPort& p : ports) {
            p.controller->stopAtBlock();
        }
    });
    for (ReadPort& p : ports) {
        if (!p.controller->start(ComOperation::Read)) {
            p.outcome = TransferOutcome::Failed;
            --running;
        }
    }
    if (running > 0) {
        wait.exec();
    }
    int failed = 0;
    bool cutShort = false;
    for (ReadPort& p : ports) {
        std::string line = p.device + ": ";
        if (p.outcome == TransferOutcome::Succeeded) {
            try {
                saveImage(p.file, p.controller->imageRead());
                line += "read into " + p.file.string();
            } catch (const Failure& e) {
                line += e.what();
                ++failed;
            }
        } else {
            line += outcomeMessage(p.outcome.value_or(TransferOutcome::Failed), *p.controller,
                                   *p.port, p.session->ws(), "read");
            ++failed;
        }
        std::cout << line << std::endl;
        warnAboutBackups(p.session->ws(), "read");
        cutShort = cutShort || p.outcome == TransferOutcome::Stopped;
    }
    return requests.exitStatus(failed == 0, cutShort && requests.count() > 1);
}

}  // namespace

int runRead(std::vector<std::string> args) {
    const std::vector<std::string> devs = takePorts(args);
    const auto out = takeOption(args, "-o");
    const auto band = takeOption(args, "--band");
    const auto settings = takeOption(args, "--settings");
    const auto range = takeRange(args);
    const bool trace = takeFlag(args, "--trace");
    expectPositionals(args, 0);
    if (devs.empty() || !out) {
        throw UsageError(devs.empty() ? "--port DEV is required" : "-o FILE is required");
    }
    // Refused before the radio is touched, not after a whole read.
    typedPath(*out, "-o");
    if (trace && *out == StdoutName) {
        throw UsageError("--trace and -o - would both write to standard output");
    }
    const std::optional<int> chosen = band ? std::optional<int>(parseBand(band)) : std::nullopt;
    if (devs.size() > 1) {
        if (trace || *out == StdoutName) {
            throw UsageError(trace ? "--trace takes one port" : "-o - takes one port");
        }
        return readSeveral(devs, *out, chosen, settings, range);
    }
    Session session(chosen, settings);
    Workspace& ws = session.ws();
    if (range) {
        ws.bounds.readStart = range->start;
        ws.bounds.readEnd = range->end;
    }
    EventLoop loop;
    Station station(ws, devs.front(), trace);
    StopRequests requests;
    const StopSignals stopOnSignal = stopOneStation(station, requests, StopTarget::Read);
    try {
        run(station, Pass::Read);
    } catch (const StoppedRun& stopped) {
        return stoppedStatus("read", stopped, requests);
    }
    saveImage(*out, station.controller.imageRead());
    warnAboutBackups(ws, "read");
    return 0;
}

namespace {

// One line per radio on standard output: port, result, verify, seconds.
std::string jobLine(FleetStation& station, const Workspace& ws, const JobRecord& r) {
    std::string line = r.port + ": ";
    const std::string seconds = " (" + fixedText(r.seconds, 1) + " s)";
    switch (r.result) {
        case JobResult::Written:
            line += "written";
            if (r.verify == JobVerify::Matched) {
                line += ", verified";
            } else if (r.verify == JobVerify::Differs) {
                const VerifyResult& v = station.lastVerify();
                line += ", verify failed: " + std::to_string(v.differing) +
                        (v.differing == 1 ? " byte differs" : " bytes differ") +
                        " from what was written, first at " + differingAddressText(v);
            } else if (r.verify == JobVerify::NotRead) {
                line += ", verify failed: " + outcomeMessage(station.lastOutcome(),
                                                             station.controller(), station.port(),
                                                             ws, "verify");
            }
            break;
        case JobResult::BandRefused:
        case JobResult::PortNotOpened:
        case JobResult::Failed:
            line += outcomeMessage(station.lastOutcome(), station.controller(), station.port(), ws,
                                   station.lastStep());
            break;
    }
    return line + seconds;
}

struct FleetPort {
    std::unique_ptr<Session> session;
    std::unique_ptr<FleetStation> station;
};

int runFleet(const std::vector<std::string>& devs, const MemoryImage& image,
             std::optional<int> band, const std::optional<std::string>& settings,
             std::optional<Range> range, FleetOptions options) {
    EventLoop loop;
    options.imageSha256 = imageSha256(image);
    std::vector<FleetPort> ports;
    std::vector<std::string> devices;
    for (const std::string& dev : devs) {
        FleetPort p;
        p.session = std::make_unique<Session>(band, settings);
        Workspace& ws = p.session->ws();
        ws.TempData = image;
        SoftDisplay(ws);
        if (range) {
            ws.bounds.writeStart = range->start;
            ws.bounds.writeEnd = range->end;
        }
        ComPort resolver(ws);
        const std::string device = selectPort(ws, resolver, dev);
        if (std::find(devices.begin(), devices.end(), device) != devices.end()) {
            throw UsageError("--port " + dev + " names the device " + device + " twice");
        }
        devices.push_back(device);
        options.jobLog = jobLogPath(backupFolder(ws));
        p.station = std::make_unique<FleetStation>(ws, device, options);
        ports.push_back(std::move(p));
    }
    const bool several = ports.size() > 1;
    QEventLoop wait;
    std::size_t running = ports.size();
    for (FleetPort& p : ports) {
        FleetStation& station = *p.station;
        const Workspace& ws = p.session->ws();
        QObject::connect(&station, &FleetStation::jobDone,
                         [&station, &ws](const JobRecord& r, const QString& logError) {
                             std::cout << jobLine(station, ws, r) << std::endl;
                             if (!logError.isEmpty()) {
                                 std::cerr << "rq810-cli write: warning: the job log could not "
                                              "be written: "
                                           << escapeControls(logError.toStdString()) << "\n";
                             }
                         });
        QObject::connect(&station, &FleetStation::readyForNext, [&station, several] {
            std::cout << (several ? station.device() + ": " : std::string())
                      << englishTexts()[text::ConnectNextRadio] << std::endl;
        });
        QObject::connect(&station, &FleetStation::finished, [&] {
            if (--running == 0) {
                wait.quit();
            }
        });
    }
    StopRequests requests;
    const StopSignals stopOnSignal([&ports, &requests](int signal) {
        requests.request(signal);
        acknowledgeStop(requests, StopTarget::WriteJob);
        for (FleetPort& p : ports) {
            p.station->stop();
            if (requests.cutsAtBlock(StopTarget::WriteJob)) {
                p.station->controller().stopAtBlock();
            }
        }
    });
    for (FleetPort& p : ports) {
        p.station->start();
    }
    wait.exec();
    int failed = 0;
    bool cutShort = false;
    for (FleetPort& p : ports) {
        failed += p.station->unsuccessful();
        cutShort = cutShort || p.station->lastOutcome() == TransferOutcome::Stopped;
        warnAboutBackups(p.session->ws(), "write");
    }
    return requests.exitStatus(failed == 0, cutShort);
}

}  // namespace

int runWrite(std::vector<std::string> args) {
    const std::vector<std::string> devs = takePorts(args);
    const auto band = takeOption(args, "--band");
    const auto settings = takeOption(args, "--settings");
    const auto range = takeRange(args);
    const bool trace = takeFlag(args, "--trace");
    const bool verify = takeFlag(args, "--verify");
    const bool repeat = takeFlag(args, "--repeat");
    const bool again = takeFlag(args, "--again");
    expectPositionals(args, 1);
    if (devs.empty()) {
        throw UsageError("--port DEV is required");
    }
    if (again && !repeat) {
        throw UsageError("--again goes with --repeat");
    }
    const bool fleet = devs.size() > 1 || repeat;
    if (fleet && trace) {
        throw UsageError("--trace takes one port without --repeat");
    }
    const std::optional<int> chosen = band ? std::optional<int>(parseBand(band)) : std::nullopt;
    const MemoryImage image = loadImage(args[0]);
    const uint8_t marker = image.at(addr::BandMarker);
    const std::optional<int> fileBand = bandOfMarker(marker);
    // The band decides the handshake; an image of one band must not reach a radio of another.
    if (chosen && fileBand && *chosen != *fileBand) {
        throw Failure(args[0] + " is an image of band " + std::to_string(*fileBand) + " (" + "0x" +
                      FormatByteDat(marker) + " at 0x1F05), not band " + std::to_string(*chosen));
    }
    if (!chosen && !fileBand) {
        throw Failure(args[0] + " carries no band byte at 0x1F05 (" + "0x" + FormatByteDat(marker) +
                      "); give --band 0, 1 or 2");
    }
    if (fleet) {
        FleetOptions options;
        options.verify = verify;
        options.repeat = repeat;
        options.again = again;
        return runFleet(devs, image, chosen ? chosen : fileBand, settings, range, options);
    }
    Session session(chosen ? chosen : fileBand, settings);
    Workspace& ws = session.ws();
    // Opened as the desktop tool opens a file, so the write's collect gives back its bytes.
    ws.TempData = image;
    SoftDisplay(ws);
    if (range) {
        ws.bounds.writeStart = range->start;
        ws.bounds.writeEnd = range->end;
    }
    EventLoop loop;
    Station station(ws, devs.front(), trace);
    StopRequests requests;
    const StopSignals stopOnSignal = stopOneStation(station, requests, StopTarget::WriteJob);
    try {
        run(station, Pass::Write);
        if (verify) {
            run(station, Pass::Verify);
            verifyRange(ws.TempData, station.controller.imageRead(),
                        {ws.bounds.writeStart, ws.bounds.writeEnd});
        }
    } catch (const StoppedRun& stopped) {
        warnAboutBackups(ws, "write");
        return stoppedStatus("write", stopped, requests);
    }
    warnAboutBackups(ws, "write");
    return 0;
}

}  // namespace rq810::cli

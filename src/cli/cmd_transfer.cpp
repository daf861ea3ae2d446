// read, write: the radio's memory over a serial port, with every rule of the read/write window.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>

#include "base/convert.h"
#include "base/safe_file.h"
#include "base/shown_text.h"
#include "channels/band_table.h"
#include "cli/cli.h"
#include "cli/progress_lines.h"
#include "comm/comm_texts.h"
#include "comm/exchange_timing.h"
#include "comm/io/com_port.h"
#include "comm/io/fleet_station.h"
#include "comm/io/transfer_controller.h"
#include "comm/job_log.h"
#include "comm/ports.h"
#include "comm/radio_info.h"
#include "comm/stop_request.h"
#include "comm/transfer_messages.h"
#include "comm/transfer_sequence.h"
#include "comm/verify.h"
#include "compare/image_compare.h"
#include "workspace/backups.h"
#include "workspace/passes.h"
#include "workspace/radio_ids.h"

namespace rq810::cli {

namespace {

// This is the last address of the image. parseAddress refuses anything above it.
constexpr uint16_t HighestAddress = ImageSize - 1;
// This is the bar's width in characters. draw scales the percent to it: 50 % gives 20 '#' and 20
// '.'.
constexpr int BarWidth = 40;
// An ID list of a few thousand radios; anything larger is no list of IDs.
constexpr std::size_t MaxIdListBytes = 1 << 20;

// Both ends are inclusive. takeRange makes sure start is never above end.
struct Range {
    uint16_t start;
    uint16_t end;
};

// Accepts one to four hex digits in either case, with no prefix: "1f0" gives 0x1F0. "0x10" fails
// because 'x' is no hex digit, and empty text fails too. The length check bounds the text before
// hexToWord ever sees it.
uint16_t parseAddress(const std::string& text, const char* option) {
    const bool hex = !text.empty() && text.size() <= 4 &&
                     std::all_of(text.begin(), text.end(),
                                 [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!hex || hexToWord(text) > HighestAddress) {
        throw UsageError(std::string(option) + " must be a hexadecimal address from 0 to 1FFF");
    }
    return hexToWord(text);
}

// With neither option there is no range, and one option alone is a usage error. Equal values are
// allowed, giving a range of one address.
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
    // QCoreApplication keeps using the argc and argv it is given for as long as it lives. Static
    // members keep them alive for every EventLoop.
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
    // Only "COM" or "com" followed by at least one digit counts as a COM name. "COM" alone, "Com3"
    // or "COM3a" are opened as device paths.
    const bool comName = dev.size() > 3 && (dev.rfind("COM", 0) == 0 || dev.rfind("com", 0) == 0) &&
                         std::all_of(dev.begin() + 3, dev.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; });
    if (comName) {
        // More than two digits give n = 0 and a usage error, so std::stoi never sees a long digit
        // string. "COM07" gives 7; "COM123" is refused.
        const int n = dev.size() <= 5 ? std::stoi(dev.substr(3)) : 0;
        if (n < 1 || n > ComPortCount) {
            throw UsageError("--port COMn must be COM1 to COM16");
        }
        // The chosen number is stored in the workspace before its device is looked up.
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
    // A device path is mapped to the workspace's current COM number and returned unchanged. This
    // is why Station's byPath compares equal for paths.
    port.mapDevice(ws.ComPortNo, dev);
    return dev;
}

// Progress as a bar on stderr when it is a terminal, and the trace lines on stdout when asked.
class Console : public QObject {
  public:
    // The bar is drawn only when stderr is a terminal. Trace lines and exchange timings are
    // connected only when tracing was asked for.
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

    // Each phase starts with a fresh percent and failure count, and its name is taken from the
    // English texts. An empty bar is drawn at once.
    void begin(TransferPhase phase) {
        what_ = englishTexts()[phaseEntry(phase)].c_str();
        percent_ = 0;
        failures_ = 0;
        draw();
    }
    // Ends the bar's line with a newline, so the next output starts on a clean line. Nothing is
    // written when no bar was drawn.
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
    // A carriage return and the erase-line escape clear the bar first. The trace line goes to
    // stdout, which is flushed before the bar is redrawn, so the bar stays below the trace.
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
        // Integer division rounds down: 37 % gives 37 * 40 / 100 = 14 '#' and 26 '.'.
        const int filled = percent_ * BarWidth / 100;
        // The carriage return redraws over the same line. The phase name is padded to 9 columns so
        // the bar does not shift between phases.
        std::fprintf(stderr, "\r%-9s [%s%s] %3d %%", what_, std::string(filled, '#').c_str(),
                     std::string(BarWidth - filled, '.').c_str(), percent_);
        if (failures_ > 0) {
            std::fprintf(stderr, "  failures: %d", failures_);
        }
        std::fflush(stderr);
        drawn_ = true;
    }

    bool bar_;
    // drawn_ records whether a bar line is open on stderr, which endBar and onTraceLine need to
    // know.
    bool drawn_ = false;
    const char* what_ = "";
    int percent_ = 0;
    int failures_ = 0;
};

// One session's port, controller and console.
// The event loop is the caller's.
struct Station {
    // Members are built in declaration order. The port exists before selectPort resolves the
    // device, and the controller needs the port. The console connects to the controller, so it
    // must come last.
    Station(Workspace& ws, const std::string& dev, bool trace)
        : ws(ws),
          port(ws),
          device(selectPort(ws, port, dev)),
          byPath(device == dev),
          controller(ws, port),
          console(controller, trace) {}
    Workspace& ws;
    ComPort port;
    std::string device;
    // Given as a device path, not COMn: messages name the device alone.
    bool byPath;
    TransferController controller;
    Console console;
    // run overwrites this with each pass's result. It is also what SingleWriteLog reads to
    // classify a failed write.
    TransferOutcome outcome = TransferOutcome::Succeeded;
};

// A write that stored blocks before it failed has changed the radio: say so.
std::string mixNote(TransferController& controller) {
    // The note is added only for a write that had stored at least one block. Reads and untouched
    // radios get an empty string.
    return controller.operation() == ComOperation::Write && controller.blocksStored()
               ? " " + englishTexts()[text::WriteLeftMix]
               : std::string();
}

// Why a transfer did not succeed, as one line.
// deviceOnly: the port is named by its device (given as a path, or one of several ports).
std::string outcomeMessage(TransferOutcome outcome, TransferController& controller, ComPort& port,
                           const Workspace& ws, const std::string& what, bool deviceOnly = true) {
    // Each outcome other than Succeeded returns its own line. Succeeded falls through to an empty
    // string.
    switch (outcome) {
        case TransferOutcome::Succeeded:
            break;
        case TransferOutcome::PortNotOpened:
            return englishTexts()[text::PortOpenFailed] + " " +
                   portOpenDetail(englishTexts(), port.lastOpenFailure(), deviceOnly);
        case TransferOutcome::BandMismatch:
            return englishTexts()[text::BandMismatch] + " " +
                   bandMismatchDetail(englishTexts(), controller.radioBand(), ws.BandIndex);
        case TransferOutcome::Abandoned:
            // The count given is AbandonAbove + 1: the transfer gives up only after more failures
            // than AbandonAbove.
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
    // The signal handler only writes the signal number as one byte to a pipe. The notifier reads
    // it inside the event loop and calls stop_ there, so the stop logic never runs inside the
    // handler.
    explicit StopSignals(std::function<void(int signal)> stop) : stop_(std::move(stop)) {
        // Non-blocking ends lets the drain loop stop when the pipe is empty, and keeps the handler
        // from ever blocking on a full pipe.
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
            throw Failure("cannot watch for SIGINT, SIGTERM and SIGHUP");
        }
        // writeFd_ is static because the handler is a plain function with no object. It holds the
        // write end of the most recently constructed StopSignals.
        writeFd_ = fds_[1];
        notifier_.emplace(fds_[0], QSocketNotifier::Read);
        QObject::connect(&*notifier_, &QSocketNotifier::activated, [this] {
            unsigned char c;
            // Every byte waiting in the pipe is drained, and each one becomes its own stop
            // request.
            while (::read(fds_[0], &c, 1) == 1) {
                stop_(c);
            }
        });
        struct sigaction sa {};
        // A lambda with no capture converts to the plain function pointer that sigaction takes.
        sa.sa_handler = [](int signal) {
            const auto c = static_cast<unsigned char>(signal);
            // The result is ignored. If the pipe is full, that one signal's byte is lost.
            [[maybe_unused]] const auto n = ::write(writeFd_, &c, 1);
        };
        ::sigemptyset(&sa.sa_mask);
        // The previous handlers are saved, one per caught signal, so the destructor can put them
        // back.
        for (std::size_t i = 0; i < Caught.size(); ++i) {
            ::sigaction(Caught[i], &sa, &old_[i]);
        }
    }
    // Handlers are restored first, so no signal can write to the pipe while the notifier is
    // removed and both ends are closed.
    ~StopSignals() {
        for (std::size_t i = 0; i < Caught.size(); ++i) {
            ::sigaction(Caught[i], &old_[i], nullptr);
        }
        notifier_.reset();
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    // Copying is deleted because the notifier's lambda captures this. stopOneStation returns by
    // value, which relies on guaranteed copy elision.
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
    // Only the first request is announced. Later ones print nothing here.
    if (requests.count() != 1) {
        return;
    }
    // On a terminal the line replaces the progress bar, which is drawn again below it.
    if (isatty(STDERR_FILENO) != 0) {
        std::cerr << "\r\033[K";
    }
    // A write is finished before it stops; a read stops at the next block.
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

// Runs one pass to its end, then turns any outcome other than Succeeded into an exception. A stop
// becomes StoppedRun so callers can return the stop status; everything else becomes Failure.
void run(Station& s, Pass pass) {
    const char* what = pass == Pass::Read ? "read" : pass == Pass::Write ? "write" : "verify";
    s.console.begin(pass == Pass::Read    ? TransferPhase::Read
                    : pass == Pass::Write ? TransferPhase::Write
                                          : TransferPhase::Verify);
    const TransferOutcome outcome =
        pass == Pass::Verify ? runVerify(s.controller)
                             : runTransfer(s.controller, pass == Pass::Read ? ComOperation::Read
                                                                            : ComOperation::Write);
    // The bar is closed before any message is thrown, so the message starts on its own line.
    s.console.endBar();
    s.outcome = outcome;
    if (outcome == TransferOutcome::Stopped) {
        throw StoppedRun{outcomeMessage(outcome, s.controller, s.port, s.ws, what, s.byPath)};
    }
    if (outcome != TransferOutcome::Succeeded) {
        throw Failure(outcomeMessage(outcome, s.controller, s.port, s.ws, what, s.byPath));
    }
}

// A stop request during a one-port transfer: a read stops at once, a write is finished first.
StopSignals stopOneStation(Station& station, StopRequests& requests, StopTarget target) {
    // The station and the requests are captured by reference and must outlive the returned object.
    // In runRead and runWrite, both are declared before it.
    return StopSignals([&station, &requests, target](int signal) {
        requests.request(signal);
        acknowledgeStop(requests, target);
        // cutsAtBlock decides from the requests so far. For a write, the first request lets the
        // radio finish, and a later request cuts at the next block.
        if (requests.cutsAtBlock(target)) {
            station.controller.stopAtBlock();
        }
    });
}

// The exit status of a one-port run a stop request ended, once the end command has gone out.
int stoppedStatus(const char* verb, const StoppedRun& stopped, const StopRequests& requests) {
    std::cerr << "rq810-cli " << verb << ": " << stopped.message << "\n";
    // The run is always reported as unsuccessful. The second argument tells exitStatus whether
    // more than one request came.
    return requests.exitStatus(false, requests.count() > 1);
}

// A backup that could not be kept never stops a transfer, but the user hears of it.
void warnAboutBackups(const Workspace& ws, const char* verb) {
    // The workspace log is searched for lines from the backup keeping and pruning steps. At most
    // one warning is printed, however many such lines there are.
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

// Only the addresses from range.start to range.end are compared. A mismatch becomes a Failure
// carrying verifyFailedText.
void verifyRange(const MemoryImage& written, const MemoryImage& readBack, Range range) {
    const VerifyResult result = compareWritten(written, readBack, range.start, range.end);
    if (result.matched()) {
        return;
    }
    throw Failure(verifyFailedText(result));
}

}  // namespace

namespace {

// Every "--port X" given, in order.
std::vector<std::string> takePorts(std::vector<std::string>& args) {
    std::vector<std::string> ports;
    // takeOption is called until it finds no more --port, keeping the order the ports were given
    // in.
    while (auto port = takeOption(args, "--port")) {
        ports.push_back(std::move(*port));
    }
    return ports;
}

// radio.dat read from the n-th of several ports is kept as radio-n.dat beside it.
std::filesystem::path numberedFile(const std::filesystem::path& out, std::size_t n) {
    // Example: out "data/radio.dat" and n 3 give "data/radio-3.dat". A path with no extension only
    // gets "-3" added.
    std::filesystem::path name = out.stem();
    name += "-" + std::to_string(n);
    name += out.extension();
    return out.parent_path() / name;
}

// One port of a read from several: its own session, port, retries and backups.
struct ReadPort {
    // Each member is held by unique_ptr so its address stays fixed when the ReadPort moves into
    // the vector. The controller keeps references to the workspace and the port.
    std::unique_ptr<Session> session;
    std::unique_ptr<ComPort> port;
    std::unique_ptr<TransferController> controller;
    std::string device;
    std::filesystem::path file;
    // This stays empty until the controller's finished signal arrives, or until start fails.
    std::optional<TransferOutcome> outcome;
    // started and seconds time one port's read, from its start to its finished signal.
    std::chrono::steady_clock::time_point started;
    double seconds = 0;
};

// A session, port and controller for every device; a device named twice is bad usage.
std::vector<ReadPort> openReadPorts(const std::vector<std::string>& devs, std::optional<int> band,
                                    const std::optional<std::string>& settings,
                                    std::optional<Range> range) {
    std::vector<ReadPort> ports;
    std::vector<std::string> devices;
    for (std::size_t i = 0; i < devs.size(); ++i) {
        ReadPort p;
        // Each port gets its own Session, so bounds, log and backups are never shared between
        // ports.
        p.session = std::make_unique<Session>(band, settings);
        Workspace& ws = p.session->ws();
        if (range) {
            ws.bounds.readStart = range->start;
            ws.bounds.readEnd = range->end;
        }
        p.port = std::make_unique<ComPort>(ws);
        p.device = selectPort(ws, *p.port, devs[i]);
        // The check compares resolved devices. For example, --port COM1 --port /dev/ttyUSB0
        // collide when COM1 is mapped to /dev/ttyUSB0.
        if (std::find(devices.begin(), devices.end(), p.device) != devices.end()) {
            throw UsageError("--port " + devs[i] + " names the device " + p.device + " twice");
        }
        devices.push_back(p.device);
        p.controller = std::make_unique<TransferController>(ws, *p.port);
        // If an exception is thrown partway, ports already built are destroyed with the local
        // vector.
        ports.push_back(std::move(p));
    }
    return ports;
}

// Every port read in parallel in one event loop; a failure on one never stops another. Returns
// the stop requests that came in.
void readAll(std::vector<ReadPort>& ports, StopRequests& requests) {
    QEventLoop wait;
    // running counts down on each finished signal, and the wait ends when it reaches zero.
    std::size_t running = ports.size();
    for (ReadPort& p : ports) {
        // The lambda holds a reference into the vector, so ports must not be resized after this.
        QObject::connect(p.controller.get(), &TransferController::finished,
                         [&p, &running, &wait](TransferOutcome outcome) {
                             p.outcome = outcome;
                             p.seconds = std::chrono::duration<double>(
                                             std::chrono::steady_clock::now() - p.started)
                                             .count();
                             if (--running == 0) {
                                 wait.quit();
                             }
                         });
    }
    // Every signal asks every read to stop at its next block, whatever the request count.
    const StopSignals stopOnSignal([&ports, &requests](int signal) {
        requests.request(signal);
        acknowledgeStop(requests, StopTarget::Read);
        for (ReadPort& p : ports) {
            p.controller->stopAtBlock();
        }
    });
    for (ReadPort& p : ports) {
        p.started = std::chrono::steady_clock::now();
        // A port that does not start is marked Failed and counted as done straight away.
        if (!p.controller->start(ComOperation::Read)) {
            p.outcome = TransferOutcome::Failed;
            --running;
        }
    }
    // If no port started, exec is skipped, since nothing would ever call quit.
    if (running > 0) {
        wait.exec();
    }
}

// Each image read completely is saved. Exit status 0 only when every port succeeded.
int readSeveral(const std::vector<std::string>& devs, const std::filesystem::path& out,
                std::optional<int> band, const std::optional<std::string>& settings,
                std::optional<Range> range) {
    // Built before the ports are opened, because the serial layer needs the application object.
    EventLoop loop;
    std::vector<ReadPort> ports = openReadPorts(devs, band, settings, range);
    for (std::size_t i = 0; i < ports.size(); ++i) {
        // Files are numbered from 1, in the order the ports were given.
        ports[i].file = numberedFile(out, i + 1);
    }
    StopRequests requests;
    readAll(ports, requests);
    // Failed reads and failed saves both count against the exit status.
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
            // A port with no outcome is reported as Failed.
            line += outcomeMessage(p.outcome.value_or(TransferOutcome::Failed), *p.controller,
                                   *p.port, p.session->ws(), "read");
            ++failed;
        }
        std::cout << line << std::endl;
        warnAboutBackups(p.session->ws(), "read");
        cutShort = cutShort || p.outcome == TransferOutcome::Stopped;
    }
    // The run counts as cut short only when some port was stopped and more than one stop request
    // came.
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
    // A missing port is reported before a missing -o.
    if (devs.empty() || !out) {
        throw UsageError(devs.empty() ? "--port DEV is required" : "-o FILE is required");
    }
    // Refused before the radio is touched, not after a whole read.
    typedPath(*out, "-o");
    // Trace lines go to standard output, so the image cannot go there too.
    if (trace && *out == StdoutName) {
        throw UsageError("--trace and -o - would both write to standard output");
    }
    const std::optional<int> chosen = band ? std::optional<int>(parseBand(band)) : std::nullopt;
    // Several ports each write their own numbered file, so standard output and a trace stream
    // cannot be shared.
    if (devs.size() > 1) {
        if (trace || *out == StdoutName) {
            throw UsageError(trace ? "--trace takes one port" : "-o - takes one port");
        }
        return readSeveral(devs, *out, chosen, settings, range);
    }
    Session session(chosen, settings);
    Workspace& ws = session.ws();
    // The range only narrows the read bounds; without it, the workspace's own bounds stay.
    if (range) {
        ws.bounds.readStart = range->start;
        ws.bounds.readEnd = range->end;
    }
    EventLoop loop;
    Station station(ws, devs.front(), trace);
    StopRequests requests;
    // Signals are hooked before the read starts. A stopped read returns here, and no file is
    // written.
    const StopSignals stopOnSignal = stopOneStation(station, requests, StopTarget::Read);
    try {
        run(station, Pass::Read);
    } catch (const StoppedRun& stopped) {
        return stoppedStatus("read", stopped, requests);
    }
    // This line is reached only after a complete read.
    saveImage(*out, station.controller.imageRead());
    warnAboutBackups(ws, "read");
    return 0;
}

namespace {

// Audit exit codes: 0 when every radio matched, 1 when any differed, 2 when the file or any radio
// could not be read.
constexpr int AuditSame = 0;
constexpr int AuditDiffers = 1;
constexpr int AuditTrouble = 2;

// The job log line of one audited radio; the image named is the file the radio was held to.
void logAudit(ReadPort& p, const std::string& fileSha, const MemoryImage* read,
              std::optional<std::size_t> differences) {
    // Only a radio that was read successfully is logged as Written, with the band byte and
    // software version from its own image. An unread radio is logged as Failed. The hash is always
    // the file's, not the radio's.
    Workspace& ws = p.session->ws();
    JobRecord record;
    record.at = ws.clock.now();
    record.port = p.device;
    if (read) {
        record.bandByte = read->at(addr::BandMarker);
        record.softVersion = softVersionText(*read);
    }
    record.result = read ? JobResult::Written : JobResult::Failed;
    record.verify = JobVerify::Off;
    record.seconds = p.seconds;
    record.imageSha256 = fileSha;
    record.auditDifferences = differences;
    // A job log that cannot be written only brings a warning. The audit goes on.
    if (const std::error_code ec = appendJobRecord(jobLogPath(backupFolder(ws)), record)) {
        std::cerr << "rq810-cli audit: warning: the job log could not be written: "
                  << escapeControls(ec.message()) << "\n";
    }
}

}  // namespace

// Every radio read at once and held to the file: per port "same as FILE" or its differences in
// words, a job log line and the read's backup.
int runAudit(std::vector<std::string> args) {
    const std::vector<std::string> devs = takePorts(args);
    const auto band = takeOption(args, "--band");
    const auto settings = takeOption(args, "--settings");
    CompareOptions options;
    options.ignoreDate = takeFlag(args, "--ignore-date");
    options.ignoreIds = takeFlag(args, "--ignore-ids");
    expectPositionals(args, 1);
    if (devs.empty()) {
        throw UsageError("--port DEV is required");
    }
    // An unreadable file gives status 2 and a message, instead of an exception.
    MemoryImage file;
    try {
        file = loadImage(args[0]);
    } catch (const Failure& e) {
        std::cerr << "rq810-cli audit: " << escapeControls(e.what()) << "\n";
        return AuditTrouble;
    }
    // The file name is escaped once for every line that names it.
    const std::string fileName = escapeControls(args[0]);
    const std::string fileSha = imageSha256(file);
    const std::optional<int> chosen = band ? std::optional<int>(parseBand(band)) : std::nullopt;
    EventLoop loop;
    // No range is passed, so each radio is read with its workspace's bounds.
    std::vector<ReadPort> ports = openReadPorts(devs, chosen, settings, std::nullopt);
    StopRequests requests;
    readAll(ports, requests);
    bool unread = false;
    bool differs = false;
    for (ReadPort& p : ports) {
        Workspace& ws = p.session->ws();
        const std::string head = escapeControls(p.device) + ": ";
        // A radio that was not read gets its line and a Failed log entry. It also skips the
        // comparison and the backup warning.
        if (p.outcome != TransferOutcome::Succeeded) {
            std::cout << head
                      << outcomeMessage(p.outcome.value_or(TransferOutcome::Failed), *p.controller,
                                        *p.port, ws, "read")
                      << std::endl;
            logAudit(p, fileSha, nullptr, std::nullopt);
            unread = true;
            continue;
        }
        const MemoryImage& read = p.controller->imageRead();
        // Messages are in English. options can leave out date and ID differences.
        const std::vector<CompareEntry> entries =
            compareImages(file, read, englishTexts(), lang::English, ws.log, options);
        if (entries.empty()) {
            std::cout << head << "same as " << fileName << std::endl;
        } else {
            std::cout << head << entries.size()
                      << (entries.size() == 1 ? " difference" : " differences") << " from "
                      << fileName << " (file -> radio)\n";
            for (const CompareEntry& e : entries) {
                std::cout << "  " << escapeControls(explainLine(e)) << "\n";
            }
            std::cout.flush();
            differs = true;
        }
        // The difference count is logged even when it is zero.
        logAudit(p, fileSha, &read, entries.size());
        warnAboutBackups(ws, "audit");
    }
    // Any stop request takes priority over every comparison result.
    if (requests.requested()) {
        return requests.exitStatus(false, true);
    }
    // Trouble beats difference: one unread radio and one differing radio give 2.
    return unread ? AuditTrouble : differs ? AuditDiffers : AuditSame;
}

namespace {

// One line per radio on standard output: port, result, verify, seconds.
std::string jobLine(FleetStation& station, const Workspace& ws, const JobRecord& r) {
    // The result comes first, then the verify state for written radios, and the seconds in
    // parentheses always last.
    std::string line = r.port + ": ";
    const std::string seconds = " (" + fixedText(r.seconds, 1) + " s)";
    switch (r.result) {
        case JobResult::Written:
            line += "written";
            if (r.verify == JobVerify::Matched) {
                line += ", verified";
            } else if (r.verify == JobVerify::Differs) {
                line += ", " + verifyFailedText(station.lastVerify());
            } else if (r.verify == JobVerify::NotRead) {
                // A verify read that did not finish is described by its transfer outcome, passed
                // through verifyFailedText.
                line += ", " +
                        verifyFailedText(outcomeMessage(station.lastOutcome(), station.controller(),
                                                        station.port(), ws, "verify"));
            }
            break;
        case JobResult::BandRefused:
        case JobResult::PortNotOpened:
        case JobResult::Failed:
            // A refused or failed job names the step the station was in when it stopped.
            line += outcomeMessage(station.lastOutcome(), station.controller(), station.port(), ws,
                                   station.lastStep());
            break;
    }
    return line + seconds;
}

// The job line of a one-port write, as a fleet run gives one for each radio.
class SingleWriteLog {
  public:
    // Timing starts at construction. In runWrite, that is after the signals are hooked and before
    // the write pass.
    SingleWriteLog(Station& station, const std::filesystem::path& dataFile)
        : station_(station), dataFile_(dataFile) {
        clock_.start();
    }
    void append(bool written, JobVerify verify) const {
        const Workspace& ws = station_.ws;
        const TransferController& c = station_.controller;
        JobRecord r;
        r.at = ws.clock.now();
        r.port = station_.device;
        r.seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
        r.verify = verify;
        // The checks run in order: written first, then a band refusal, then an unopened port, and
        // anything else counts as a failure.
        r.result = written                                              ? JobResult::Written
                   : station_.outcome == TransferOutcome::BandMismatch  ? JobResult::BandRefused
                   : station_.outcome == TransferOutcome::PortNotOpened ? JobResult::PortNotOpened
                                                                        : JobResult::Failed;
        // A refused radio is logged with its own band. A written or partly stored radio is logged
        // with the workspace's band. Otherwise no band byte is set.
        if (r.result == JobResult::BandRefused) {
            r.bandByte = bandByte(c.radioBand());
        } else if (written || c.blocksStored()) {
            r.bandByte = bandByte(ws.BandIndex);
        }
        // A port that never opened left the image uncollected: the file's image was meant.
        nameJobSource(
            r, r.result == JobResult::PortNotOpened ? ws.TempData : c.imageCollectedUnstamped(),
            dataFile_);
        // A failed append brings a warning only, and the write's result stands.
        const std::filesystem::path path = jobLogPath(backupFolder(ws));
        if (const std::error_code ec = appendJobRecord(path, r)) {
            std::cerr << "rq810-cli write: warning: the job log could not be written: "
                      << escapeControls(path.string() + ": " + ec.message()) << "\n";
        }
    }

  private:
    Station& station_;
    std::filesystem::path dataFile_;
    QElapsedTimer clock_;
};

struct FleetPort {
    // Held by pointer so each workspace stays at a fixed address while its FleetStation uses it.
    std::unique_ptr<Session> session;
    std::unique_ptr<FleetStation> station;
};

// The per-radio IDs asked for on the command line.
struct IdOptions {
    std::optional<std::string> dtmfStart;
    std::optional<std::string> mskStart;
    std::optional<std::string> step;
    std::optional<std::string> listFile;
    // The step alone does not count, since takeIdOptions refuses it without a start value.
    bool given() const { return dtmfStart || mskStart || listFile; }
};

IdOptions takeIdOptions(std::vector<std::string>& args) {
    IdOptions o;
    o.dtmfStart = takeOption(args, "--dtmf-id");
    o.mskStart = takeOption(args, "--msk-id");
    o.step = takeOption(args, "--id-step");
    o.listFile = takeOption(args, "--ids");
    // A list file excludes the counted options.
    if (o.listFile && (o.dtmfStart || o.mskStart || o.step)) {
        throw UsageError(
            "--ids takes the IDs from its file: not with --dtmf-id, --msk-id or "
            "--id-step");
    }
    // --id-step alone is refused.
    if (o.step && !o.dtmfStart && !o.mskStart) {
        throw UsageError("--id-step goes with --dtmf-id or --msk-id");
    }
    return o;
}

IdSequence idSequence(const IdOptions& o) {
    try {
        if (o.listFile) {
            typedPath(*o.listFile, "--ids");
            std::string text;
            // The file is read only up to MaxIdListBytes.
            if (const std::error_code ec = loadFileCapped(*o.listFile, MaxIdListBytes, text)) {
                throw Failure("cannot read " + fileErrorText(*o.listFile, ec));
            }
            return IdSequence::fromList(text);
        }
        uint64_t step = 1;
        if (o.step) {
            // Only 1 to 6 digits are taken as a step. Any other text becomes 0 and is passed on as
            // it is.
            const bool digits = !o.step->empty() && o.step->size() <= 6 &&
                                std::all_of(o.step->begin(), o.step->end(),
                                            [](unsigned char c) { return std::isdigit(c) != 0; });
            step = digits ? std::stoull(*o.step) : 0;
        }
        return IdSequence::counting(o.dtmfStart, o.mskStart, step);
    } catch (const std::invalid_argument& e) {
        throw UsageError(std::string(o.listFile ? "--ids " + *o.listFile + ": " : "") + e.what());
    }
}

// Refused before the first radio: a run that could not give every port's radio its own ID, or
// whose log shows the sequence already given out.
IdPool idPool(const IdSequence& sequence, const std::filesystem::path& jobLog,
              std::size_t radiosAtOnce) {
    // next is the index of the first ID of the sequence that the job log does not show as given.
    const std::size_t next = nextIdIndex(sequence, loggedRadioIds(jobLog));
    if (next > 0) {
        std::cerr << "rq810-cli write: " << escapeControls(jobLog.string())
                  << " shows IDs of this sequence as given: continuing with "
                  << radioIdText(sequence.at(next).value_or(RadioId{})) << "\n";
    }
    // Example: 10 IDs, 8 already logged, 3 ports: 8 + 3 > 10 is refused. With next at 10 the IDs
    // are used up; with next below 10 the width message is given.
    if (next + radiosAtOnce > sequence.size()) {
        throw Failure(next >= sequence.size()
                          ? "the IDs are used up: " + escapeControls(jobLog.string()) +
                                " shows the last one as given"
                          : "the IDs would outgrow the width of their start value before every "
                            "port's radio had one");
    }
    return IdPool(sequence, next);
}

constexpr int DefaultColumns = 80;

int terminalColumns() {
    winsize size{};
    // The width is asked of stderr. If it is not a terminal or reports 0 columns, 80 is used.
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col
                                                                             : DefaultColumns;
}

void writeProgress(const std::string& text) {
    // Empty text is skipped, so nothing is written or flushed for no change.
    if (!text.empty()) {
        std::cerr << text << std::flush;
    }
}

// Other output on the terminal goes above the progress lines, which are drawn again below it.
class Aside {
  public:
    // The constructor clears the progress lines, and the destructor draws them again once the
    // other output is written.
    explicit Aside(ProgressLines& lines) : lines_(lines) { writeProgress(lines_.aside()); }
    ~Aside() { writeProgress(lines_.restore()); }
    Aside(const Aside&) = delete;
    Aside& operator=(const Aside&) = delete;

  private:
    ProgressLines& lines_;
};

// The port's line follows its station: found, each phase with its progress, how the job ended.
void showProgressLines(ProgressLines& lines, std::size_t i, FleetStation& station) {
    // Each port starts with an empty line before its station reports anything.
    writeProgress(lines.update(i, {}));
    QObject::connect(&station, &FleetStation::jobStarted,
                     [&lines, i] { writeProgress(lines.update(i, {PortStage::Found})); });
    QObject::connect(&station, &FleetStation::phaseStarted, [&lines, i](TransferPhase phase) {
        writeProgress(lines.update(i, {PortStage::Running, phase, 0}));
    });
    QObject::connect(&station, &FleetStation::jobProgress, [&lines, i, &station](int percent) {
        // jobProgress carries only the percent, so the phase is read from the station.
        writeProgress(lines.update(i, {PortStage::Running, station.phase(), percent}));
    });
    QObject::connect(&station, &FleetStation::jobDone, [&lines, i](const JobRecord& r) {
        writeProgress(lines.update(i, {finalStage(r)}));
    });
}

int runFleet(const std::vector<std::string>& devs, const MemoryImage& image,
             std::optional<int> band, const std::optional<std::string>& settings,
             std::optional<Range> range, FleetOptions options,
             const std::optional<IdSequence>& ids) {
    EventLoop loop;
    std::optional<IdPool> pool;
    std::vector<FleetPort> ports;
    std::vector<std::string> devices;
    for (const std::string& dev : devs) {
        FleetPort p;
        // Each port gets its own session, loaded with the image and displayed as for one write.
        p.session = std::make_unique<Session>(band, settings);
        Workspace& ws = p.session->ws();
        ws.TempData = image;
        SoftDisplay(ws);
        if (range) {
            ws.bounds.writeStart = range->start;
            ws.bounds.writeEnd = range->end;
        }
        // This ComPort only resolves the name into a device. The station gets the device string.
        ComPort resolver(ws);
        const std::string device = selectPort(ws, resolver, dev);
        if (std::find(devices.begin(), devices.end(), device) != devices.end()) {
            throw UsageError("--port " + dev + " names the device " + device + " twice");
        }
        devices.push_back(device);
        // Reassigned for each port before that port's station is built, from that port's backup
        // folder.
        options.jobLog = jobLogPath(backupFolder(ws));
        if (ids && !pool) {
            // Several ports at once need as many IDs; a repeat run at least one.
            pool.emplace(idPool(*ids, options.jobLog, devs.size()));
            // The stations hold a pointer into pool. pool is declared before ports, so it outlives
            // every station.
            options.ids = &*pool;
        }
        p.station = std::make_unique<FleetStation>(ws, device, options);
        ports.push_back(std::move(p));
    }
    // With several ports, each message is prefixed with its device.
    const bool several = ports.size() > 1;
    ProgressLines lines(devices, englishTexts(), isatty(STDERR_FILENO) != 0, terminalColumns());
    QEventLoop wait;
    std::size_t running = ports.size();
    for (std::size_t i = 0; i < ports.size(); ++i) {
        FleetPort& p = ports[i];
        FleetStation& station = *p.station;
        const Workspace& ws = p.session->ws();
        showProgressLines(lines, i, station);
        // jobDone is connected twice: once for the progress line, and once here for the result
        // line and any log warning.
        QObject::connect(&station, &FleetStation::jobDone,
                         [&station, &ws, &lines](const JobRecord& r, const QString& logError) {
                             const Aside aside(lines);
                             std::cout << jobLine(station, ws, r) << std::endl;
                             if (!logError.isEmpty()) {
                                 std::cerr << "rq810-cli write: warning: the job log could not "
                                              "be written: "
                                           << escapeControls(logError.toStdString()) << "\n";
                             }
                         });
        QObject::connect(&station, &FleetStation::readyForNext, [&station, several, &lines] {
            const Aside aside(lines);
            std::cout << (several ? station.device() + ": " : std::string())
                      << englishTexts()[text::ConnectNextRadio] << std::endl;
        });
        QObject::connect(&station, &FleetStation::stillOnCable, [&station, several, &lines] {
            const Aside aside(lines);
            std::cout << (several ? station.device() + ": " : std::string())
                      << englishTexts()[text::JustWrittenOnCable] << std::endl;
        });
        QObject::connect(&station, &FleetStation::idsRunOut, [&station, &lines] {
            const Aside aside(lines);
            std::cerr << "rq810-cli write: " << station.device() << ": "
                      << englishTexts()[text::IdsRunOut] << "\n";
        });
        // When the last station finishes, the wait ends.
        QObject::connect(&station, &FleetStation::finished, [&] {
            if (--running == 0) {
                wait.quit();
            }
        });
    }
    StopRequests requests;
    // Every signal stops each station from starting another radio. Only when cutsAtBlock allows
    // does the radio being written stop at its next block.
    const StopSignals stopOnSignal([&ports, &requests, &lines](int signal) {
        requests.request(signal);
        {
            const Aside aside(lines);
            acknowledgeStop(requests, StopTarget::WriteJob);
        }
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
    // runWrite never passes an empty device list, so some station will always finish the wait.
    wait.exec();
    // The final progress lines are drawn before the summary work.
    writeProgress(lines.finish());
    int failed = 0;
    bool cutShort = false;
    for (FleetPort& p : ports) {
        // Unsuccessful jobs are summed over all stations.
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
    const IdOptions idOptions = takeIdOptions(args);
    expectPositionals(args, 1);
    if (devs.empty()) {
        throw UsageError("--port DEV is required");
    }
    // --again needs --repeat.
    if (again && !repeat) {
        throw UsageError("--again goes with --repeat");
    }
    // Several ports or --repeat run as a fleet.
    const bool fleet = devs.size() > 1 || repeat;
    if (idOptions.given() && !fleet) {
        throw UsageError("--dtmf-id, --msk-id and --ids go with --repeat or several --port");
    }
    // A fleet refuses --trace.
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
        options.dataFile = args[0];
        std::optional<IdSequence> ids;
        if (idOptions.given()) {
            ids = idSequence(idOptions);
        }
        // The chosen band wins, otherwise the file's band is used.
        return runFleet(devs, image, chosen ? chosen : fileBand, settings, range, options, ids);
    }
    Session session(chosen ? chosen : fileBand, settings);
    Workspace& ws = session.ws();
    // Opened as the desktop tool opens a file, so the write's collect gives back its bytes.
    ws.TempData = image;
    // SoftDisplay runs on the image before the write, as for the fleet's sessions.
    SoftDisplay(ws);
    if (range) {
        ws.bounds.writeStart = range->start;
        ws.bounds.writeEnd = range->end;
    }
    EventLoop loop;
    Station station(ws, devs.front(), trace);
    StopRequests requests;
    // The write target lets the first request finish the radio being written.
    const StopSignals stopOnSignal = stopOneStation(station, requests, StopTarget::WriteJob);
    // Built after the signals are hooked, so its clock covers the whole write and verify.
    const SingleWriteLog log(station, args[0]);
    bool written = false;
    JobVerify verified = JobVerify::Off;
    try {
        run(station, Pass::Write);
        written = true;
        if (verify) {
            // The state is set before each step. Whichever step throws leaves the state the log
            // must record: NotRead, Differs, or Matched once the compare passes.
            verified = JobVerify::NotRead;
            run(station, Pass::Verify);
            verified = JobVerify::Differs;
            // Only the written range is compared against the read-back.
            verifyRange(ws.TempData, station.controller.imageRead(),
                        {ws.bounds.writeStart, ws.bounds.writeEnd});
            verified = JobVerify::Matched;
        }
    } catch (const StoppedRun& stopped) {
        // A stopped run is logged, warns about backups, and returns the stop status.
        log.append(written, verified);
        warnAboutBackups(ws, "write");
        return stoppedStatus("write", stopped, requests);
    } catch (const Failure&) {
        // A failure is logged, then rethrown without the backup warning.
        log.append(written, verified);
        throw;
    }
    log.append(written, verified);
    warnAboutBackups(ws, "write");
    return 0;
}

}  // namespace rq810::cli

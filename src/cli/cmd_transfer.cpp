// read, write: the radio's memory over a serial port, with every rule of the read/write window.

#include <unistd.h>

#include <QCoreApplication>
#include <cctype>
#include <cstdio>
#include <iostream>

#include "app/convert.h"
#include "channels/band_table.h"
#include "cli/cli.h"
#include "comm/backups.h"
#include "comm/comm_texts.h"
#include "comm/io/com_port.h"
#include "comm/io/transfer_controller.h"
#include "comm/ports.h"
#include "comm/transfer_messages.h"
#include "comm/transfer_sequence.h"
#include "comm/verify.h"
#include "image/passes.h"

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
    EventLoop() : app_(argc_, argv_) {}

  private:
    static inline int argc_ = 1;
    static inline char name_[] = "rq810-cli";
    static inline char* argv_[] = {name_, nullptr};
    QCoreApplication app_;
};

// COMn takes its device from the settings' [Ports] section or the system's serial devices; a
// device path becomes the mapping of the port in force in the session's private settings copy.
std::string selectPort(Workspace& ws, ComPort& port, const std::string& dev) {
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
    if (!ws.ini.write(PortsSection, "COM" + std::to_string(ws.ComPortNo), dev)) {
        throw Failure("cannot prepare the port " + dev);
    }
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
struct Station {
    Station(Workspace& ws, const std::string& dev, bool trace)
        : ws(ws),
          port(ws),
          device(selectPort(ws, port, dev)),
          controller(ws, port),
          console(controller, trace) {}
    Workspace& ws;
    EventLoop loop;
    ComPort port;
    std::string device;
    TransferController controller;
    Console console;
};

// A write that stored blocks before it failed has changed the radio: say so.
std::string mixNote(Station& s) {
    return s.controller.operation() == ComOperation::Write && s.controller.blocksStored()
               ? " " + englishTexts()[text::WriteLeftMix]
               : std::string();
}

void run(Station& s, ComOperation operation, const char* what) {
    s.console.begin(what);
    const TransferOutcome outcome = runTransfer(s.controller, operation);
    s.console.endBar();
    switch (outcome) {
        case TransferOutcome::Succeeded:
            return;
        case TransferOutcome::PortNotOpened:
            throw Failure(englishTexts()[text::PortOpenFailed] + " " +
                          portOpenDetail(englishTexts(), s.port.lastOpenFailure()));
        case TransferOutcome::BandMismatch:
            throw Failure(
                englishTexts()[text::BandMismatch] + " " +
                bandMismatchDetail(englishTexts(), s.controller.radioBand(), s.ws.BandIndex));
        case TransferOutcome::Abandoned:
            throw Failure(englishTexts()[text::CommFailed] + " (the " + what + " gave up after " +
                          std::to_string(TransferSequence::AbandonAbove + 1) + " failed attempts)" +
                          mixNote(s));
        case TransferOutcome::Failed:
            throw Failure(englishTexts()[text::CommFailed] + " (the " + what +
                          " stopped: the port failed or an error occurred)" + mixNote(s));
        case TransferOutcome::EndBeyondMemory:
            throw Failure(englishTexts()[text::EndBeyondMemory]);
    }
}

// A backup that could not be kept never stops a transfer, but the user hears of it.
void warnAboutBackups(const Workspace& ws, const char* verb) {
    for (const std::string& line : ws.log.lines()) {
        if (line.find("modCommun->KeepBackup") != std::string::npos ||
            line.find("modCommun->PruneBackups") != std::string::npos) {
            std::cerr << "rq810-cli " << verb << ": warning: a backup copy in "
                      << backupFolder(ws).string() << " could not be kept or pruned\n";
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

int runRead(std::vector<std::string> args) {
    const auto dev = takeOption(args, "--port");
    const auto out = takeOption(args, "-o");
    const auto band = takeOption(args, "--band");
    const auto settings = takeOption(args, "--settings");
    const auto range = takeRange(args);
    const bool trace = takeFlag(args, "--trace");
    expectPositionals(args, 0);
    if (!dev || !out) {
        throw UsageError(!dev ? "--port DEV is required" : "-o FILE is required");
    }
    if (trace && *out == StdoutName) {
        throw UsageError("--trace and -o - would both write to standard output");
    }
    Session session(band ? std::optional<int>(parseBand(band)) : std::nullopt, settings);
    Workspace& ws = session.ws();
    if (range) {
        ws.bounds.readStart = range->start;
        ws.bounds.readEnd = range->end;
    }
    Station station(ws, *dev, trace);
    run(station, ComOperation::Read, "read");
    saveImage(*out, station.controller.imageRead());
    warnAboutBackups(ws, "read");
    return 0;
}

int runWrite(std::vector<std::string> args) {
    const auto dev = takeOption(args, "--port");
    const auto band = takeOption(args, "--band");
    const auto settings = takeOption(args, "--settings");
    const auto range = takeRange(args);
    const bool trace = takeFlag(args, "--trace");
    const bool verify = takeFlag(args, "--verify");
    expectPositionals(args, 1);
    if (!dev) {
        throw UsageError("--port DEV is required");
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
    Session session(chosen ? chosen : fileBand, settings);
    Workspace& ws = session.ws();
    // Opened as the desktop tool opens a file, so the write's collect gives back its bytes.
    ws.TempData = image;
    SoftDisplay(ws);
    if (range) {
        ws.bounds.writeStart = range->start;
        ws.bounds.writeEnd = range->end;
    }
    Station station(ws, *dev, trace);
    run(station, ComOperation::Write, "write");
    if (verify) {
        const MemoryImage written = ws.TempData;
        const Range checked{ws.bounds.writeStart, ws.bounds.writeEnd};
        ws.bounds.readStart = checked.start;
        ws.bounds.readEnd = checked.end;
        run(station, ComOperation::Read, "verify");
        verifyRange(written, station.controller.imageRead(), checked);
    }
    warnAboutBackups(ws, "write");
    return 0;
}

}  // namespace rq810::cli

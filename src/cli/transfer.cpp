/*
 * Turns command-line options into checked address ranges and port lists, resolves a --port
 * argument to a device, and drives one pass on one station. run starts the console phase, runs the
 * read, write or verify on the station's controller, closes the progress bar, and turns any
 * outcome other than success into a StoppedRun or Failure carrying the line outcomeMessage builds.
 * stopOneStation connects signals to the shared StopRequests and the station's controller, so a
 * stop is acknowledged at once and cuts the transfer at a block only when the requests say so. The
 * remaining helpers write warnings and a stopped run's line to standard error.
 */
#include "cli/transfer.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "base/convert.h"
#include "base/path_text.h"
#include "base/platform.h"
#include "base/shown_text.h"
#include "cli/cli.h"
#include "comm/comm_texts.h"
#include "comm/job_log.h"
#include "comm/ports.h"
#include "comm/transfer_messages.h"
#include "comm/transfer_sequence.h"
#include "comm/verify.h"
#include "workspace/backups.h"

namespace rq810::cli {

namespace {

// This is the top of the range the options accept; parseAddress checks against it, and its message
// names 1FFF as that top.
constexpr uint16_t HighestAddress = ImageSize - 1;

// Takes one to four hexadecimal digits with no 0x prefix: '0x10' fails because x is no hex digit,
// and '12345' fails on its length before any conversion. An empty text fails the same way. option
// names the flag in the usage message.
uint16_t parseAddress(const std::string& text, const char* option) {
    const bool hex = !text.empty() && text.size() <= 4 &&
                     std::all_of(text.begin(), text.end(),
                                 [](unsigned char c) { return std::isxdigit(c) != 0; });
    // The || short-circuits, so hexToWord only runs on text that passed the digit and length
    // checks; a four-digit value such as '2000' still fails here when it is above HighestAddress.
    if (!hex || hexToWord(text) > HighestAddress) {
        throw UsageError(std::string(option) + " must be a hexadecimal address from 0 to 1FFF");
    }
    return hexToWord(text);
}

// A write that stored blocks before it failed has changed the radio: say so.
std::string mixNote(TransferController& controller) {
    // blocksStored is only asked of a write, so a read or a write that stored nothing gets no
    // note. The note starts with a space so it can be appended straight after a sentence.
    return controller.operation() == ComOperation::Write && controller.blocksStored()
               ? " " + englishTexts()[text::WriteLeftMix]
               : std::string();
}

}  // namespace

// Both options are taken before either is checked. A start equal to the end is allowed; '--start
// 10 --end 0F' is refused.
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

// Returns an empty vector when no --port is given; repeated options keep their command-line order.
std::vector<std::string> takePorts(std::vector<std::string>& args) {
    std::vector<std::string> ports;
    while (auto port = takeOption(args, "--port")) {
        ports.push_back(std::move(*port));
    }
    return ports;
}

// QCoreApplication keeps argc and argv for its whole life, hence the static storage of argc_,
// name_ and argv_ rather than locals.
EventLoop::EventLoop() : app_(argc_, argv_) {
    // A reader of stdout or stderr that goes away must not end the process with a radio in
    // programming mode: the write fails instead, and the exit status tells of it.
    ignoreBrokenPipes();
}

std::string selectPort(Workspace& ws, ComPort& port, const std::string& dev) {
    typedPath(dev, "--port");
    // Only 'COM' or 'com' followed by digits alone counts as a COM name; 'Com3' or a bare 'COM'
    // goes on as a device path.
    const bool comName = dev.size() > 3 && (dev.rfind("COM", 0) == 0 || dev.rfind("com", 0) == 0) &&
                         std::all_of(dev.begin() + 3, dev.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; });
    if (comName) {
        // At most two digits reach std::stoi, so it cannot overflow: 'COM3' gives 3, while
        // 'COM007' or 'COM123' fall to 0 and get the range error.
        const int n = dev.size() <= 5 ? std::stoi(dev.substr(3)) : 0;
        if (n < 1 || n > ComPortCount) {
            throw UsageError("--port COMn must be COM1 to COM16");
        }
        ws.ComPortNo = n;
        std::string device = port.deviceName(n);
        // An empty device name means the number has no device, so the message offers both ways
        // out.
        if (device.empty()) {
            throw Failure("COM" + std::to_string(n) +
                          " has no device: map it in the [Ports] section of the settings file "
                          "(COM" +
                          std::to_string(n) + "=/dev/ttyUSB0) or give the device path");
        }
        return device;
    }
    // A path binds the workspace's current port number to it, and the path comes back unchanged;
    // Station's byPath relies on that equality.
    port.mapDevice(ws.ComPortNo, dev);
    return dev;
}

// what is placed into sentences such as 'the read ...'; passing 'version read' selects the
// keeps-its-data wording for a stop. The attempt count shown is AbandonAbove + 1.
std::string outcomeMessage(TransferOutcome outcome, TransferController& controller, ComPort& port,
                           const Workspace& ws, const std::string& what, bool deviceOnly) {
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
            return englishTexts()[text::CommFailed] + " (the " + what + " gave up after " +
                   std::to_string(TransferSequence::AbandonAbove + 1) + " failed attempts)" +
                   mixNote(controller);
        case TransferOutcome::Failed:
            return englishTexts()[text::CommFailed] + " (the " + what +
                   " stopped: the port failed or an error occurred)" + mixNote(controller);
        case TransferOutcome::EndBeyondMemory:
            return englishTexts()[text::EndBeyondMemory];
        // A write counts as untouched only until blocksBegun. After that, the stop landed at a
        // block boundary, and mixNote adds its note if blocks were stored.
        case TransferOutcome::Stopped:
            // Before the write's first block the radio still holds its own data.
            if (what == "version read" ||
                (controller.operation() == ComOperation::Write && !controller.blocksBegun())) {
                return "the " + what +
                       " was stopped before any block was written and the end command sent; the "
                       "radio keeps its own data.";
            }
            return "the " + what + " was stopped at a block boundary and the end command sent." +
                   mixNote(controller);
    }
    // Reached only for a value outside the listed enumerators; the caller then gets an empty
    // message.
    return {};
}

void run(Station& s, Pass pass) {
    const char* what = pass == Pass::Read ? "read" : pass == Pass::Write ? "write" : "verify";
    s.console.begin(pass == Pass::Read    ? TransferPhase::Read
                    : pass == Pass::Write ? TransferPhase::Write
                                          : TransferPhase::Verify);
    // A verify goes through runVerify; read and write pick their ComOperation.
    const TransferOutcome outcome =
        pass == Pass::Verify ? runVerify(s.controller)
                             : runTransfer(s.controller, pass == Pass::Read ? ComOperation::Read
                                                                            : ComOperation::Write);
    // The bar is closed before any exception is thrown, and s.outcome is set first, so a caller
    // that catches it can still read how the pass ended.
    s.console.endBar();
    s.outcome = outcome;
    // A stop gets its own exception type, apart from Failure, so callers can report it with
    // stoppedStatus.
    if (outcome == TransferOutcome::Stopped) {
        throw StoppedRun{outcomeMessage(outcome, s.controller, s.port, s.ws, what, s.byPath)};
    }
    if (outcome != TransferOutcome::Succeeded) {
        throw Failure(outcomeMessage(outcome, s.controller, s.port, s.ws, what, s.byPath));
    }
}

void warnOfUnreadableJobLog(const Workspace& ws, const char* verb) {
    // Nothing is printed when no value comes back; otherwise the returned text is printed as it
    // is.
    if (const auto moved = setAsideUnreadableJobLog(jobLogPath(backupFolder(ws)), ws.clock.now())) {
        std::cerr << "rq810-cli " << verb << ": warning: " << *moved << "\n";
    }
}

// The lambda captures station and requests by reference, so both must outlive the returned
// StopSignals. It is returned by value although StopSignals cannot be copied, because C++17's
// guaranteed elision builds it directly in the caller.
StopSignals stopOneStation(Station& station, StopRequests& requests, StopTarget target) {
    return StopSignals([&station, &requests, target](int signal) {
        // The signal is recorded first, so acknowledgeStop, which speaks only on the first
        // request, and cutsAtBlock both see it.
        requests.request(signal);
        const TransferController& c = station.controller;
        // A write that has sent no block yet has nothing worth finishing.
        const StopTarget met = target == StopTarget::WriteJob && c.running() &&
                                       c.operation() == ComOperation::Write && !c.blocksBegun()
                                   ? StopTarget::BeforeBlocks
                                   : target;
        acknowledgeStop(requests, met);
        // Whether the controller is cut at the next block is left to requests, given the target
        // actually met.
        if (requests.cutsAtBlock(met)) {
            station.controller.stopAtBlock();
        }
    });
}

int stoppedStatus(const char* verb, const StoppedRun& stopped, const StopRequests& requests) {
    std::cerr << "rq810-cli " << verb << ": " << stopped.message << "\n";
    // The exit code comes from requests, not from the message.
    return requests.exitStatus(false, true);
}

void warnAboutBackups(const TransferController& controller, const Workspace& ws, const char* verb) {
    // This stays silent unless the controller reports a backup failure.
    if (!controller.backupFailed()) {
        return;
    }
    const std::string warning = std::string("rq810-cli ") + verb + ": warning: ";
    const std::string& keep = controller.backupKeepFailure();
    const std::string& prune = controller.backupPruneFailure();
    if (!keep.empty()) {
        std::cerr << warning << "the backup copy could not be kept: " << keep << "\n";
    }
    if (!prune.empty()) {
        std::cerr << warning << "old backup copies could not be pruned: " << prune << "\n";
    }
    // A failure with neither detail still gets a line, naming the backup folder with its control
    // characters escaped.
    if (keep.empty() && prune.empty()) {
        std::cerr << warning << "a backup copy in " << escapeControls(utf8Of(backupFolder(ws)))
                  << " could not be kept\n";
    }
}

}  // namespace rq810::cli

#pragma once
// What the transfer verbs (read, audit, write) share: the address range and ports of the command
// line, the event loop, one port's station, and the words for how a transfer ended.

#include <QCoreApplication>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/progress_bar.h"
#include "cli/stop_signals.h"
#include "comm/io/com_port.h"
#include "comm/io/transfer_controller.h"
#include "comm/stop_request.h"
#include "workspace/workspace.h"

namespace rq810::cli {

struct Range {
    uint16_t start;
    uint16_t end;
};

// "--start A --end B", both or neither.
std::optional<Range> takeRange(std::vector<std::string>& args);
// Every "--port X" given, in order.
std::vector<std::string> takePorts(std::vector<std::string>& args);

// The serial layer needs an event loop, and the event loop an application object.
class EventLoop {
  public:
    EventLoop();

  private:
    static inline int argc_ = 1;
    static inline char name_[] = "rq810-cli";
    static inline char* argv_[] = {name_, nullptr};
    QCoreApplication app_;
};

// COMn takes its device from the settings' [Ports] section or the system's serial devices; a
// device path is opened exactly as given.
std::string selectPort(Workspace& ws, ComPort& port, const std::string& dev);

// One session's port, controller and console.
// The event loop is the caller's.
struct Station {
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
    TransferOutcome outcome = TransferOutcome::Succeeded;
};

// Why a transfer did not succeed, as one line.
// deviceOnly: the port is named by its device (given as a path, or one of several ports).
std::string outcomeMessage(TransferOutcome outcome, TransferController& controller, ComPort& port,
                           const Workspace& ws, const std::string& what, bool deviceOnly = true);

// A read, a write, or the read-back of what was written (no backup, the image untouched).
enum class Pass { Read, Write, Verify };

// A one-port transfer that a stop request ended, with the line that says how.
struct StoppedRun {
    std::string message;
};

// Throws StoppedRun when a stop request ended the pass, Failure when it failed.
void run(Station& s, Pass pass);

// Before a run's first radio: a job log whose header cannot be read is moved aside, and the user
// told on standard error.
void warnOfUnreadableJobLog(const Workspace& ws, const char* verb);

// A stop request during a one-port transfer: a read stops at once, a write is finished first.
StopSignals stopOneStation(Station& station, StopRequests& requests, StopTarget target);

// The exit status of a one-port run a stop request ended, once the end command has gone out.
int stoppedStatus(const char* verb, const StoppedRun& stopped, const StopRequests& requests);

// A backup copy that could not be kept, or old copies that could not be pruned, never stop a
// transfer, but the user hears which and why.
void warnAboutBackups(const TransferController& controller, const Workspace& ws, const char* verb);

}  // namespace rq810::cli

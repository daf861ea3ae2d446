#pragma once
// SIGINT, SIGTERM and SIGHUP (on Windows the console's Ctrl+C, Ctrl+Break and close) reach the
// event loop through the platform's wake-up and become stop requests; the run decides with
// StopRequests what each one stops, so no radio is left in programming mode.

#include <QObject>
#include <functional>
#include <memory>

#include "base/platform.h"
#include "comm/stop_request.h"

namespace rq810::cli {

class StopSignals {
  public:
    // stop is called in the event loop with each signal that came in. One at a time.
    explicit StopSignals(std::function<void(int signal)> stop);
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    StopSignalPipe pipe_;
    std::function<void(int)> stop_;
    // Qt's watcher of the wake-up: of a descriptor on POSIX, of an event on Windows.
    std::unique_ptr<QObject> notifier_;
};

// Said at once on the first request, so the operator knows the run heard it.
void acknowledgeStop(const StopRequests& requests, StopTarget target);

}  // namespace rq810::cli

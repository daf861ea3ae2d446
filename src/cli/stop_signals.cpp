#include "cli/stop_signals.h"

#include <QtGlobal>
#include <iostream>
#ifdef Q_OS_WIN
#include <QWinEventNotifier>
#else
#include <QSocketNotifier>
#endif

#include "cli/cli.h"

namespace rq810::cli {

StopSignals::StopSignals(std::function<void(int signal)> stop) : stop_(std::move(stop)) {
    if (!pipe_.watching()) {
        throw Failure("cannot watch for SIGINT, SIGTERM and SIGHUP");
    }
    auto heard = [this] {
        for (const int signal : pipe_.take()) {
            stop_(signal);
        }
    };
#ifdef Q_OS_WIN
    auto notifier =
        std::make_unique<QWinEventNotifier>(reinterpret_cast<Qt::HANDLE>(pipe_.wakeHandle()));
    QObject::connect(notifier.get(), &QWinEventNotifier::activated, heard);
#else
    auto notifier = std::make_unique<QSocketNotifier>(static_cast<qintptr>(pipe_.wakeHandle()),
                                                      QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, heard);
#endif
    notifier_ = std::move(notifier);
}

namespace {

// What the first request does to what it meets.
const char* stopSaid(StopTarget target) {
    switch (target) {
        case StopTarget::Read:
            return "stopping the read at the next block; no file is written";
        case StopTarget::BeforeBlocks:
            return "stopping before the first block is written; the radio keeps its own data";
        case StopTarget::WriteJob:
            return "finishing the radio being written; Ctrl+C again stops at once and leaves it "
                   "holding a mix";
        case StopTarget::Nothing:
            break;
    }
    return "stopping: no radio is being written";
}

}  // namespace

// Said at once on the first request, so the operator knows the run heard it.
void acknowledgeStop(const StopRequests& requests, StopTarget target) {
    if (requests.count() != 1) {
        return;
    }
    // On a terminal the line replaces the progress bar, which is drawn again below it.
    if (isTerminal(StandardError)) {
        std::cerr << "\r\033[K";
    }
    std::cerr << stopSaid(target) << "\n" << std::flush;
}

}  // namespace rq810::cli

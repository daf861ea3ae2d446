/*
 * openReadPorts gives each device its own session, with any read range in its bounds, a ComPort,
 * the resolved device name and a TransferController; a device named twice is a UsageError. readAll
 * prints each controller's retries with its device and wires a stop handler. It then starts every
 * read and waits in a nested QEventLoop until each controller has finished, storing each port's
 * outcome and elapsed seconds. A controller that fails to start is marked Failed and counted out
 * at once.
 */
#include "cli/read_ports.h"

#include <QEventLoop>
#include <algorithm>
#include <iostream>

#include "base/shown_text.h"
#include "comm/retry_notice.h"

namespace rq810::cli {

std::vector<ReadPort> openReadPorts(const std::vector<std::string>& devs, std::optional<int> band,
                                    const std::optional<std::string>& settings,
                                    std::optional<Range> range) {
    std::vector<ReadPort> ports;
    std::vector<std::string> devices;
    for (const std::string& dev : devs) {
        ReadPort p;
        p.session = std::make_unique<Session>(band, settings);
        Workspace& ws = p.session->ws();
        if (range) {
            ws.bounds.readStart = range->start;
            ws.bounds.readEnd = range->end;
        }
        p.port = std::make_unique<ComPort>(ws);
        p.device = selectPort(ws, *p.port, dev);
        if (std::find(devices.begin(), devices.end(), p.device) != devices.end()) {
            // The duplicate check throws before any controller exists, so no read has begun.
            throw UsageError("--port " + dev + " names the device " + p.device + " twice");
        }
        devices.push_back(p.device);
        // The controller refers to the workspace and port, which are both heap objects, so moving
        // p into the vector leaves those references valid.
        p.controller = std::make_unique<TransferController>(ws, *p.port);
        ports.push_back(std::move(p));
    }
    return ports;
}

void readAll(std::vector<ReadPort>& ports, StopRequests& requests) {
    QEventLoop wait;
    std::size_t running = ports.size();
    for (ReadPort& p : ports) {
        QObject::connect(p.controller.get(), &TransferController::retrying,
                         [&p](const RetryNotice& notice) {
                             std::cerr << escapeControls(p.device) << ": "
                                       << retryText(englishTexts(), notice) << std::endl;
                         });
        QObject::connect(p.controller.get(), &TransferController::finished,
                         [&p, &running, &wait](TransferOutcome outcome) {
                             p.outcome = outcome;
                             // Elapsed seconds run from the moment this port's start was called.
                             p.seconds = std::chrono::duration<double>(
                                             std::chrono::steady_clock::now() - p.started)
                                             .count();
                             if (--running == 0) {
                                 wait.quit();
                             }
                         });
    }
    // A stop reaches every port: each controller stops at its next block.
    const StopSignals stopOnSignal([&ports, &requests](int signal) {
        requests.request(signal);
        acknowledgeStop(requests, StopTarget::Read);
        for (ReadPort& p : ports) {
            p.controller->stopAtBlock();
        }
    });
    for (ReadPort& p : ports) {
        p.started = std::chrono::steady_clock::now();
        // A read that fails to start will send no finished signal, so it is counted out here.
        if (!p.controller->start(ComOperation::Read)) {
            p.outcome = TransferOutcome::Failed;
            --running;
        }
    }
    // When no read started, exec would never return.
    if (running > 0) {
        wait.exec();
    }
}

}  // namespace rq810::cli

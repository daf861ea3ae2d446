#pragma once
// Reads of several ports at once (read with several --port, audit): each port its own session,
// port, controller and backups, all in one event loop.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/transfer.h"

namespace rq810::cli {

// One port of a read from several: its own session, port, retries and backups.
struct ReadPort {
    std::unique_ptr<Session> session;
    std::unique_ptr<ComPort> port;
    std::unique_ptr<TransferController> controller;
    std::string device;
    std::filesystem::path file;
    std::optional<TransferOutcome> outcome;
    std::chrono::steady_clock::time_point started;
    double seconds = 0;
};

// A session, port and controller for every device; a device named twice is bad usage.
std::vector<ReadPort> openReadPorts(const std::vector<std::string>& devs, std::optional<int> band,
                                    const std::optional<std::string>& settings,
                                    std::optional<Range> range);

// Every port read in parallel in one event loop; a failure on one never stops another. Stop
// requests that come in are counted in requests.
void readAll(std::vector<ReadPort>& ports, StopRequests& requests);

}  // namespace rq810::cli

// read: the radio's memory into a data file, from one port or from several at once.

#include <iostream>

#include "base/path_text.h"
#include "cli/cli.h"
#include "cli/read_ports.h"
#include "cli/transfer.h"

namespace rq810::cli {

namespace {

// radio.dat read from the n-th of several ports is kept as radio-n.dat beside it.
std::filesystem::path numberedFile(const std::filesystem::path& out, std::size_t n) {
    // Example: out "data/radio.dat" and n 2 give stem "radio", then "-2", then ".dat", so the
    // result is "data/radio-2.dat". A path with no extension only gets "-2" added.
    std::filesystem::path name = out.stem();
    name += pathFromUtf8("-" + std::to_string(n));
    name += out.extension();
    return out.parent_path() / name;
}

// Each image read completely is saved. Exit status 0 only when every port succeeded.
int readSeveral(const std::vector<std::string>& devs, const std::filesystem::path& out,
                std::optional<int> band, const std::optional<std::string>& settings,
                std::optional<Range> range) {
    // Built before the ports are opened, because the serial layer needs the application object
    // that it holds.
    EventLoop loop;
    std::vector<ReadPort> ports = openReadPorts(devs, band, settings, range);
    for (std::size_t i = 0; i < ports.size(); ++i) {
        // Files are numbered from 1, in the order the --port options were given.
        ports[i].file = numberedFile(out, i + 1);
    }
    StopRequests requests;
    readAll(ports, requests);
    // failed counts two kinds of port alike: ports that did not succeed, and successful reads
    // whose file could not be saved.
    int failed = 0;
    bool cutShort = false;
    for (ReadPort& p : ports) {
        std::string line = p.device + ": ";
        if (p.outcome == TransferOutcome::Succeeded) {
            try {
                // A save that fails becomes that port's line, and the remaining ports are still
                // reported.
                saveImage(p.file, p.controller->imageRead());
                line += "read into " + utf8Of(p.file);
            } catch (const Failure& e) {
                line += e.what();
                ++failed;
            }
        } else {
            // A port that never reported an outcome is described as Failed.
            line += outcomeMessage(p.outcome.value_or(TransferOutcome::Failed), *p.controller,
                                   *p.port, p.session->ws(), "read");
            ++failed;
        }
        std::cout << line << std::endl;
        warnAboutBackups(*p.controller, p.session->ws(), "read");
        cutShort = cutShort || p.outcome == TransferOutcome::Stopped;
    }
    // StopRequests gives the overall status. It is told whether every port succeeded and whether
    // any port was stopped.
    return requests.exitStatus(failed == 0, cutShort);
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
    // Trace lines go to standard output, so the image cannot also be written there.
    if (trace && *out == StdoutName) {
        throw UsageError("--trace and -o - would both write to standard output");
    }
    const std::optional<int> chosen = band ? std::optional<int>(parseBand(band)) : std::nullopt;
    // Each of several ports writes its own numbered file, so neither standard output nor a single
    // trace stream can be shared between them.
    if (devs.size() > 1) {
        if (trace || *out == StdoutName) {
            throw UsageError(trace ? "--trace takes one port" : "-o - takes one port");
        }
        return readSeveral(devs, pathFromUtf8(*out), chosen, settings, range);
    }
    Session session(chosen, settings);
    Workspace& ws = session.ws();
    // The range only narrows the read bounds. Without it, the workspace keeps its own bounds.
    if (range) {
        ws.bounds.readStart = range->start;
        ws.bounds.readEnd = range->end;
    }
    EventLoop loop;
    Station station(ws, devs.front(), trace);
    StopRequests requests;
    // Signals are hooked before the read starts. A stopped read returns straight away, and no file
    // is written.
    const StopSignals stopOnSignal = stopOneStation(station, requests, StopTarget::Read);
    try {
        run(station, Pass::Read);
    } catch (const StoppedRun& stopped) {
        return stoppedStatus("read", stopped, requests);
    }
    // This line is reached only after a complete read.
    saveImage(pathFromUtf8(*out), station.controller.imageRead());
    warnAboutBackups(station.controller, ws, "read");
    return 0;
}

}  // namespace rq810::cli

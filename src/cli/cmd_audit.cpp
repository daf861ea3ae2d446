// audit: every radio read at once and held to a data file.

#include <algorithm>
#include <iostream>

#include "base/path_text.h"
#include "base/shown_text.h"
#include "cli/cli.h"
#include "cli/read_ports.h"
#include "cli/transfer.h"
#include "comm/io/fleet_station.h"
#include "comm/job_log.h"
#include "comm/radio_info.h"
#include "compare/image_compare.h"
#include "workspace/backups.h"
#include "workspace/radio_ids.h"

namespace rq810::cli {

namespace {

constexpr int AuditSame = 0;
constexpr int AuditDiffers = 1;
constexpr int AuditTrouble = 2;

// The job log line of one audited radio; the image named is the file the radio was held to.
void logAudit(ReadPort& p, const std::string& fileName, const std::string& fileSha,
              const MemoryImage* read, std::optional<std::size_t> differences) {
    Workspace& ws = p.session->ws();
    JobRecord record;
    record.at = ws.clock.now();
    record.port = p.device;
    if (read) {
        record.bandByte = read->at(addr::BandMarker);
        record.softVersion = softVersionText(*read);
        record.radioId = radioIdText(radioIdIn(*read));
    }
    record.dataFile = fileName;
    record.result = read ? JobResult::Written : JobResult::Failed;
    record.verify = JobVerify::Off;
    record.seconds = p.seconds;
    record.retries = p.controller->retries();
    record.imageSha256 = fileSha;
    record.auditDifferences = differences;
    const std::filesystem::path path = jobLogPath(backupFolder(ws));
    if (const std::error_code ec = appendJobRecord(path, record)) {
        std::cerr << "rq810-cli audit: warning: " << jobLogWarning(path, ec) << "\n";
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
    options.all = takeFlag(args, "--all");
    CompareOptions every = options;
    every.all = true;
    expectPositionals(args, 1);
    if (devs.empty()) {
        throw UsageError("--port DEV is required");
    }
    MemoryImage file;
    try {
        file = loadImage(pathFromUtf8(args[0]));
    } catch (const Failure& e) {
        std::cerr << "rq810-cli audit: " << escapeControls(e.what()) << "\n";
        return AuditTrouble;
    }
    const std::string fileName = escapeControls(args[0]);
    const std::string fileSha = imageSha256(file);
    // Named as a write's line names its data file.
    const std::string logName = utf8Of(pathFromUtf8(args[0]).filename());
    const std::optional<int> chosen = band ? std::optional<int>(parseBand(band)) : std::nullopt;
    EventLoop loop;
    std::vector<ReadPort> ports = openReadPorts(devs, chosen, settings, std::nullopt);
    warnOfUnreadableJobLog(ports.front().session->ws(), "audit");
    StopRequests requests;
    readAll(ports, requests);
    bool unread = false;
    bool differs = false;
    for (ReadPort& p : ports) {
        Workspace& ws = p.session->ws();
        const std::string head = escapeControls(p.device) + ": ";
        if (p.outcome != TransferOutcome::Succeeded) {
            std::cout << head
                      << outcomeMessage(p.outcome.value_or(TransferOutcome::Failed), *p.controller,
                                        *p.port, ws, "read")
                      << std::endl;
            logAudit(p, logName, fileSha, nullptr, std::nullopt);
            unread = true;
            continue;
        }
        const MemoryImage& read = p.controller->imageRead();
        // Every difference counts, and the job log holds their number; the lines show those asked.
        const std::vector<CompareEntry> entries =
            compareImages(file, read, englishTexts(), lang::English, ws.log, every);
        const std::vector<CompareEntry> shown =
            options.all ? entries
                        : compareImages(file, read, englishTexts(), lang::English, ws.log, options);
        if (entries.empty()) {
            std::cout << head << "same as " << fileName << std::endl;
        } else {
            std::cout << head << shown.size()
                      << (shown.size() == 1 ? " difference" : " differences") << " from "
                      << fileName << " (file -> radio)";
            if (shown.size() < entries.size()) {
                std::cout << ", " << entries.size() - shown.size() << " more with --all";
            }
            std::cout << "\n";
            for (const CompareEntry& e : shown) {
                std::cout << "  " << escapeControls(explainLine(e)) << "\n";
            }
            std::cout.flush();
            differs = true;
        }
        logAudit(p, logName, fileSha, &read, entries.size());
        warnAboutBackups(*p.controller, ws, "audit");
    }
    // A stopped read is a radio not read; its port's line says it was stopped.
    if (std::any_of(ports.begin(), ports.end(),
                    [](const ReadPort& p) { return p.outcome == TransferOutcome::Stopped; })) {
        std::cerr << "rq810-cli audit: stopped: not every radio was read\n";
    }
    return unread ? AuditTrouble : differs ? AuditDiffers : AuditSame;
}

}  // namespace rq810::cli

#include "comm/job_log.h"

#include <cstdio>

#include "base/convert.h"
#include "base/safe_file.h"
#include "image/memory_image.h"

namespace rq810 {

namespace fs = std::filesystem;

namespace {

// A port name or version text is the user's or the radio's: quoted when CSV needs it.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

}  // namespace

const std::string& jobLogHeader() {
    static const std::string header =
        "time,port,band_byte,software,result,verify,seconds,image_sha256\n";
    return header;
}

const char* jobResultText(JobResult result) {
    switch (result) {
        case JobResult::Written:
            return "written";
        case JobResult::BandRefused:
            return "band refused";
        case JobResult::PortNotOpened:
            return "port not opened";
        case JobResult::Failed:
            break;
    }
    return "failed";
}

const char* jobVerifyText(JobVerify verify) {
    switch (verify) {
        case JobVerify::Matched:
            return "matched";
        case JobVerify::Differs:
            return "differs";
        case JobVerify::NotRead:
            return "not read";
        case JobVerify::Off:
            break;
    }
    return "off";
}

std::string jobLogLine(const JobRecord& r) {
    char time[32];
    std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", r.at.year, r.at.month,
                  r.at.day, r.at.hour, r.at.minute, r.at.second);
    const std::string seconds = fixedText(r.seconds, 1);
    const std::string band = r.bandByte ? FormatByteDat(*r.bandByte) : std::string();
    const std::string result = !r.auditDifferences ? std::string(jobResultText(r.result))
                               : *r.auditDifferences == 0
                                   ? std::string("audited: same")
                                   : "audited: differs " + std::to_string(*r.auditDifferences);
    return std::string(time) + "," + csvField(r.port) + "," + band + "," + csvField(r.softVersion) +
           "," + result + "," + jobVerifyText(r.verify) + "," + seconds + "," + r.imageSha256 +
           "\n";
}

fs::path jobLogPath(const fs::path& backupFolder) {
    return backupFolder / JobLogName;
}

std::error_code appendJobRecord(const fs::path& path, const JobRecord& record) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        return ec;
    }
    return appendLocked(path, jobLogLine(record), jobLogHeader());
}

}  // namespace rq810

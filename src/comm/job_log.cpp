#include "comm/job_log.h"

#include <cstdio>

#include <fstream>

#include "base/convert.h"
#include "base/safe_file.h"
#include "channels/csv_text.h"
#include "comm/com_date.h"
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
        "time,port,band_byte,software,result,verify,seconds,image_sha256,data_file,radio_id\n";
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
           "," + csvField(r.dataFile) + "," + csvField(r.radioId) + "\n";
}

std::vector<std::string> loggedRadioIds(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line + "\n" != jobLogHeader()) {
        return {};
    }
    // An ID has no comma or quote, so it is the text after the line's last comma.
    std::vector<std::string> ids;
    while (std::getline(in, line)) {
        const std::size_t comma = line.rfind(',');
        ids.push_back(comma == std::string::npos ? std::string() : line.substr(comma + 1));
    }
    return ids;
}

std::vector<std::map<std::string, std::string>> readJobLogRows(const fs::path& path) {
    std::string text;
    if (loadFileCapped(path, CsvFileCap * 16, text)) {
        return {};
    }
    const CsvText csv = parseCsv(text);
    std::vector<std::map<std::string, std::string>> rows;
    if (csv.records.empty()) {
        return rows;
    }
    const std::vector<std::string>& names = csv.records.front().fields;
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        std::map<std::string, std::string> row;
        for (std::size_t c = 0; c < names.size() && c < csv.records[r].fields.size(); ++c) {
            row[names[c]] = csv.records[r].fields[c];
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

fs::path jobLogPath(const fs::path& backupFolder) {
    return backupFolder / JobLogName;
}

bool sameApartFromDateStamp(const MemoryImage& collected, const MemoryImage& fileImage) {
    for (std::size_t a = 0; a < ImageSize; ++a) {
        const bool stamp = a >= addr::LastWriteYear && a <= addr::LastWriteDay;
        if (!stamp && collected.at(a) != fileImage.at(a)) {
            return false;
        }
    }
    return true;
}

JobSource jobSource(const MemoryImage& collected, const fs::path& dataFile) {
    std::string onDisk;
    if (!dataFile.empty() && !loadFileCapped(dataFile, ImageSize, onDisk) &&
        onDisk.size() == ImageSize) {
        MemoryImage fileImage;
        fileImage.copyIn(0,
                         std::span(reinterpret_cast<const uint8_t*>(onDisk.data()), onDisk.size()));
        if (sameApartFromDateStamp(collected, fileImage)) {
            return {dataFile.filename().string(), std::move(onDisk)};
        }
    }
    // The working image keeps the date an earlier write stamped into it: without those bytes
    // every write of the same data names the same hash, the first and the later ones.
    MemoryImage unstamped = collected;
    for (std::size_t a = addr::LastWriteYear; a <= addr::LastWriteDay; ++a) {
        unstamped.set(a, 0);
    }
    const auto bytes = unstamped.bytes();
    return {UnsavedImageName, std::string(bytes.begin(), bytes.end())};
}

namespace {

// A log whose first line is another header is moved aside under the first free old name.
std::error_code setAsideOtherLog(const fs::path& path, const LocalDateTime& at) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::string first;
    std::getline(in, first);
    in.close();
    if (first.empty() || first + "\n" == jobLogHeader()) {
        return {};
    }
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", at.year, at.month, at.day);
    const std::string stem = std::string("jobs-old-") + date;
    std::error_code ec;
    for (int n = 1;; ++n) {
        const fs::path old =
            path.parent_path() / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".csv");
        if (!fs::exists(old, ec)) {
            fs::rename(path, old, ec);
            // Another writer may have moved it first: then the new log is already begun.
            return ec && !fs::exists(path) ? std::error_code() : ec;
        }
    }
}

}  // namespace

std::error_code appendJobRecord(const fs::path& path, const JobRecord& record) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        return ec;
    }
    if ((ec = setAsideOtherLog(path, record.at))) {
        return ec;
    }
    return appendLocked(path, jobLogLine(record), jobLogHeader());
}

}  // namespace rq810

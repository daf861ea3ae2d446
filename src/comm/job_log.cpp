#include "comm/job_log.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "base/convert.h"
#include "base/path_text.h"
#include "base/safe_file.h"
#include "base/shown_text.h"
#include "channels/csv_text.h"
#include "comm/com_date.h"
#include "image/memory_image.h"

namespace rq810 {

namespace fs = std::filesystem;

namespace {

std::string timeField(const JobRecord& r) {
    return dateTimeText(r.at);
}

std::string resultField(const JobRecord& r) {
    if (!r.auditDifferences) {
        return jobResultText(r.result);
    }
    return *r.auditDifferences == 0 ? std::string("audited: same")
                                    : "audited: differs " + std::to_string(*r.auditDifferences);
}

// The tool's columns: their names in the header and each record's field, in the order of a new
// log. A column added later goes at the end: older logs get it at the end of their new lines.
struct JobColumn {
    std::string_view name;
    std::string (*field)(const JobRecord&);
};
constexpr JobColumn JobColumns[] = {
    {"time", timeField},
    {"port", [](const JobRecord& r) { return r.port; }},
    {"band_byte",
     [](const JobRecord& r) { return r.bandByte ? FormatByteDat(*r.bandByte) : std::string(); }},
    {"software", [](const JobRecord& r) { return r.softVersion; }},
    {"result", resultField},
    {"verify", [](const JobRecord& r) { return std::string(jobVerifyText(r.verify)); }},
    {"seconds", [](const JobRecord& r) { return fixedText(r.seconds, 1); }},
    {"image_sha256", [](const JobRecord& r) { return r.imageSha256; }},
    {"data_file", [](const JobRecord& r) { return r.dataFile; }},
    {"radio_id", [](const JobRecord& r) { return r.radioId; }},
    {"retries", [](const JobRecord& r) { return std::to_string(r.retries); }},
};

// Without these a line cannot say when, where and how a radio was written: a first line
// lacking any of them is no header of the tool's.
constexpr std::string_view RequiredColumns[] = {"time", "port", "result"};

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The log's effective columns and the line end its lines take, from its first line.
struct LogHeader {
    std::vector<std::string> columns;
    std::string lineEnd;
};

std::optional<LogHeader> readHeader(std::string_view text) {
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    std::string_view line = text.substr(0, text.find('\n'));
    const bool crlf = line.ends_with('\r');
    if (crlf) {
        line.remove_suffix(1);
    }
    // A binary file's first bytes are no text.
    if (escapeControls(line) != line) {
        return std::nullopt;
    }
    const CsvText csv = parseCsv(line);
    if (csv.unterminatedLine != 0 || csv.records.size() != 1) {
        return std::nullopt;
    }
    LogHeader header{csv.records.front().fields, crlf ? "\r\n" : "\n"};
    auto has = [&header](std::string_view name) {
        return std::find(header.columns.begin(), header.columns.end(), name) !=
               header.columns.end();
    };
    if (!std::all_of(std::begin(RequiredColumns), std::end(RequiredColumns), has)) {
        return std::nullopt;
    }
    for (const JobColumn& c : JobColumns) {
        if (!has(c.name)) {
            header.columns.emplace_back(c.name);
        }
    }
    return header;
}

// The record's line under columns: the tool's field under the first column of each of its names,
// an empty field under any other.
std::string lineFor(const std::vector<std::string>& columns, const JobRecord& record,
                    std::string_view lineEnd) {
    std::vector<std::string> fields;
    for (auto column = columns.begin(); column != columns.end(); ++column) {
        const auto tool = std::find_if(std::begin(JobColumns), std::end(JobColumns),
                                       [&](const JobColumn& c) { return c.name == *column; });
        const bool first = std::find(columns.begin(), column, *column) == column;
        fields.push_back(tool != std::end(JobColumns) && first
                             ? spreadsheetCell(tool->field(record))
                             : std::string());
    }
    return csvLine(fields, lineEnd);
}

std::string oldLogName(const LocalDateTime& at, int n) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", at.year, at.month, at.day);
    return std::string("jobs-old-") + date + (n == 1 ? "" : "-" + std::to_string(n)) + ".csv";
}

class JobLogRefusalCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "job log"; }
    std::string message(int value) const override {
        switch (static_cast<JobLogRefusal>(value)) {
            case JobLogRefusal::UnreadableHeader:
                return "its first line is no header of the tool's";
        }
        return "job log refused";
    }
};

}  // namespace

const std::error_category& jobLogRefusalCategory() {
    static const JobLogRefusalCategory category;
    return category;
}

std::error_code make_error_code(JobLogRefusal refusal) {
    return {static_cast<int>(refusal), jobLogRefusalCategory()};
}

const std::vector<std::string>& jobLogColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> names;
        for (const JobColumn& c : JobColumns) {
            names.emplace_back(c.name);
        }
        return names;
    }();
    return columns;
}

const std::string& jobLogHeader() {
    static const std::string header = csvLine(jobLogColumns(), "\n");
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
        case JobVerify::NotDone:
            return "not done";
        case JobVerify::Off:
            break;
    }
    return "off";
}

std::string jobLogLine(const JobRecord& record) {
    return lineFor(jobLogColumns(), record, "\n");
}

std::vector<std::map<std::string, std::string>> readJobLogRows(const fs::path& path) {
    std::string text;
    if (loadKeptLog(path, JobLogCap, text)) {
        return {};
    }
    const std::optional<LogHeader> header = readHeader(text);
    if (!header) {
        return {};
    }
    text.resize(text.rfind('\n') + 1);  // npos + 1: the header alone, and no line
    const CsvText csv = parseCsv(text);
    std::vector<std::map<std::string, std::string>> rows;
    // The first record is the header: its line has no control character, so no line break.
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        const std::vector<std::string>& fields = csv.records[r].fields;
        std::map<std::string, std::string>& row = rows.emplace_back();
        for (std::size_t i = 0; i < header->columns.size(); ++i) {
            row.emplace(header->columns[i], i < fields.size() ? spreadsheetValue(fields[i]) : "");
        }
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
            return {utf8Of(dataFile.filename()), std::move(onDisk)};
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

std::optional<std::string> setAsideUnreadableJobLog(const fs::path& path, const LocalDateTime& at) {
    // A missing log is not created here, nor anything but a regular file opened.
    FileFacts facts;
    if (fileFacts(path, false, facts) || facts.kind != FileKind::Regular || facts.size == 0) {
        return std::nullopt;
    }
    // Held locked, so no writer appends to it meanwhile; one that waited for it finds it moved.
    LockedLog log;
    std::string text;
    if (log.open(path) || log.read(text, JobLogCap) || text.empty() || readHeader(text) ||
        !log.namedBy(path)) {
        return std::nullopt;
    }
    const std::string what =
        "the job log " + utf8Of(path) + " has a first line that is no header of the tool's";
    for (int n = 1;; ++n) {
        const fs::path old = path.parent_path() / pathFromUtf8(oldLogName(at, n));
        const std::error_code ec = renameExclusive(path, old);
        if (!ec) {
            syncFolder(path.parent_path());
            return escapeControls(what + ": moved aside to " + utf8Of(old));
        }
        if (ec != std::errc::file_exists) {
            return escapeControls(what + " and could not be moved aside: " + ec.message() +
                                  " (no line is added to it)");
        }
    }
}

std::error_code appendJobRecord(const fs::path& path, const JobRecord& record,
                                const LogOpening& opening) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        return ec;
    }
    // A second try when the log was moved aside while this writer waited for it.
    for (int attempt = 0;; ++attempt) {
        KeptLog log;
        std::string text;
        if ((ec = log.open(path, opening)) || (ec = log.read(text, JobLogCap))) {
            return ec;
        }
        const auto appended = [&log](const std::string& data) -> std::error_code {
            if (const std::error_code why = log.append(data)) {
                return why;
            }
            return log.held() ? make_error_code(HeldOpen::ByAnotherProgram) : std::error_code();
        };
        // The header goes out with the first line in the same write: two first writers cannot
        // both add one, and a failed write leaves the log empty.
        if (text.empty()) {
            return appended(jobLogHeader() + jobLogLine(record));
        }
        const std::optional<LogHeader> header = readHeader(text);
        if (!header) {
            if (attempt == 0 && !log.namedBy(path)) {
                continue;
            }
            return JobLogRefusal::UnreadableHeader;
        }
        return appended(endOfTornCsvLine(text, header->lineEnd) +
                        lineFor(header->columns, record, header->lineEnd));
    }
}

std::string heldLogWarning(std::string_view what, const fs::path& path, std::string_view kept) {
    return escapeControls(
        std::string(what) + " " + utf8Of(path) +
        " is held open by another program, such as a spreadsheet: " + std::string(kept) +
        " kept in " + utf8Of(pendingLogPath(path)) + " and will be added when the file is free");
}

std::string jobLogWarning(const fs::path& path, std::error_code ec) {
    if (ec == HeldOpen::ByAnotherProgram) {
        return heldLogWarning("the job log", path, "the line is");
    }
    return escapeControls("the job log could not be written: " + utf8Of(path) + ": " +
                          ec.message() + " (nothing was added to it)");
}

}  // namespace rq810

#pragma once
// The job log of unattended writes: one CSV line per radio written or audited, appended beside
// the backups, so a shop can show which radio got which image, when, and with what result. Several
// ports write at once, so every line goes out as one locked append and the file is never
// rewritten. Shops open and save it in spreadsheets: it is read by column names, and what a
// spreadsheet would evaluate is written as text.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/platform.h"
#include "base/safe_file.h"
#include "comm/band.h"

namespace rq810 {

class MemoryImage;

namespace text {
constexpr int ConnectNextRadio = 600;
constexpr int JustWrittenOnCable = 611;
constexpr int IdsRunOut = 612;
}  // namespace text

constexpr const char* JobLogName = "jobs.csv";

// The radio's software version and date bytes (0x1C30 .. 0x1C34) are read in one short read
// before the write, because the write replaces them with the image's bytes.
constexpr uint16_t VersionReadStart = static_cast<uint16_t>(addr::SoftVersion);
constexpr uint16_t VersionReadEnd =
    static_cast<uint16_t>(addr::SoftVersion + addr::SoftVersionLength - 1);

enum class JobResult { Written, BandRefused, Failed, PortNotOpened };
// NotDone: a verify was asked for, but the job ended before it.
enum class JobVerify { Off, Matched, Differs, NotRead, NotDone };

struct JobRecord {
    LocalDateTime at;
    std::string port;
    std::optional<uint8_t> bandByte;  // the radio's answer in the write handshake
    std::string softVersion;          // "V1.6 --- 2024.05.20"; empty when the read failed
    JobResult result = JobResult::Failed;
    JobVerify verify = JobVerify::Off;
    double seconds = 0;
    std::string imageSha256;  // lowercase hexadecimal
    // Set by an audit, which reads the radio and compares it with the file instead of writing:
    // the result then reads "audited: same" or "audited: differs N" with this count.
    std::optional<std::size_t> auditDifferences;
    std::string dataFile;  // the data file's name, or "unsaved"
    std::string radioId;   // the ID given to this radio; empty without IDs
    int retries = 0;       // the failed steps its transfers went on after
};

// The job log names the data file only when the image written is that file's, apart from the
// date stamp (and a per-radio ID put in afterwards); otherwise it is "unsaved".
constexpr const char* UnsavedImageName = "unsaved";
// Whether the image collected for a write equals the data file's image apart from the date
// stamp the write puts in.
bool sameApartFromDateStamp(const MemoryImage& collected, const MemoryImage& fileImage);

// What a job line names for a write: the data file's name and its bytes as they are on disk when
// the image collected (before the date stamp) is that file's; otherwise "unsaved" and the
// collected image's bytes with the date-stamp bytes cleared. The caller hashes the bytes.
struct JobSource {
    std::string dataFile;
    std::string bytes;
};
JobSource jobSource(const MemoryImage& collected, const std::filesystem::path& dataFile);

// The tool's columns, in the tool's order; one table holds them (job_log.cpp).
const std::vector<std::string>& jobLogColumns();
// The tool's header line: "time,port,band_byte,software,result,verify,seconds,image_sha256,
// data_file,radio_id,retries\n".
const std::string& jobLogHeader();
// One line under the tool's own header, with its newline. A field is quoted when it holds a comma,
// quote or line break; its control characters are escaped (\xNN), and one a spreadsheet would take
// for a formula (beginning with =, +, -, @, tab or CR) or for text marked so (') gets a leading '.
std::string jobLogLine(const JobRecord& record);
const char* jobResultText(JobResult result);
const char* jobVerifyText(JobVerify verify);

// No job log is read or appended to beyond this size.
constexpr std::size_t JobLogCap = std::size_t{64} << 20;

// A log's header goes by column names: a line appended has a field for each of the header's
// names (empty for a name the tool does not know), then one for each of the tool's columns the
// header lacks, in the tool's order. These are the log's effective columns. A header is
// unreadable when its first line is no text or lacks any of the time, port and result columns.

// The lines of the log at path, each a map from column name to field (effective columns as
// above); none when the log is missing or its header cannot be read. A byte-order mark, CRLF line
// ends and quoted fields are read as a spreadsheet writes them; the ' put before a formula-like
// field is dropped; a line with fewer fields has the rest empty. A last line without its line end
// is being written or was cut off, and is left out.
std::vector<std::map<std::string, std::string>> readJobLogRows(const std::filesystem::path& path);

std::filesystem::path jobLogPath(const std::filesystem::path& backupFolder);

// A log whose header cannot be read is moved aside to jobs-old-YYYYMMDD.csv (the date of at),
// or -2, -3, ... when taken, never replacing a file; the message to show when it was (or could
// not be) moved. Nothing happens to a missing, empty or readable log. Called before a run's first
// radio, so that its lines are not refused.
std::optional<std::string> setAsideUnreadableJobLog(const std::filesystem::path& path,
                                                    const LocalDateTime& at);

enum class JobLogRefusal {
    UnreadableHeader = 1,
};
const std::error_category& jobLogRefusalCategory();
std::error_code make_error_code(JobLogRefusal refusal);

// Appends the record as one line in one write, synced, under the log's lock; creates the folder
// when missing. A new or empty log gets the tool's header first; otherwise the line follows the
// header's columns and line end (CRLF when the header ends so), and a last line left without its
// line end by an older crash is ended first. A log whose header cannot be read is refused
// (UnreadableHeader). On any failure the log is as it was, and the cause is returned. While
// another program holds the log open, the line waits in its pending file to be added at the
// log's next append (KeptLog), and HeldOpen::ByAnotherProgram is returned.
std::error_code appendJobRecord(const std::filesystem::path& path, const JobRecord& record,
                                const LogOpening& opening = systemLogOpening());

// What to tell the user when appendJobRecord returned ec: why the line is not in the log, and
// where it waits when it does.
std::string jobLogWarning(const std::filesystem::path& path, std::error_code ec);

// What to tell the user when another program holds the log at path (what names it, "the job
// log") open: where what was recorded (kept, "the line is") waits until the file is free.
std::string heldLogWarning(std::string_view what, const std::filesystem::path& path,
                           std::string_view kept);

}  // namespace rq810

template <>
struct std::is_error_code_enum<rq810::JobLogRefusal> : std::true_type {};

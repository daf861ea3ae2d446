#pragma once
// The job log of unattended writes: one CSV line per radio written, appended beside the backups,
// so a shop can show which radio got which image, when, and with what result. Several ports
// write at once, so every line goes out as one locked append and the file is never rewritten.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/platform.h"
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
enum class JobVerify { Off, Matched, Differs, NotRead };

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

// "time,port,band_byte,software,result,verify,seconds,image_sha256,data_file,radio_id\n"
const std::string& jobLogHeader();
// One line with its newline; fields with a comma, quote or line break are quoted.
std::string jobLogLine(const JobRecord& record);
const char* jobResultText(JobResult result);
const char* jobVerifyText(JobVerify verify);

// The radio_id column of every line of the log at path, in order; empty when the log is missing
// or begun under another header.
std::vector<std::string> loggedRadioIds(const std::filesystem::path& path);

// The lines of the log at path, each a map from column name to field; none when the log is
// missing or its header cannot be read.
std::vector<std::map<std::string, std::string>> readJobLogRows(const std::filesystem::path& path);

std::filesystem::path jobLogPath(const std::filesystem::path& backupFolder);
// Appends the record (the header first into a new file); creates the folder when missing. A log
// begun with another header is renamed jobs-old-YYYYMMDD.csv (the record's date) and a new one
// begun, so no line stands under a header that does not describe it.
std::error_code appendJobRecord(const std::filesystem::path& path, const JobRecord& record);

}  // namespace rq810

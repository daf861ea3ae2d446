#pragma once
// Failures carry the classic run-time error numbers, so the notice lines read as users know them.

#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>

namespace rq810 {

namespace err {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int IndexOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int IoError = 57;
constexpr int FileExists = 58;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
}  // namespace err

// A failure with its run-time error number and the component that raised it.
class RtError : public std::runtime_error {
  public:
    RtError(int number, std::string source, const std::string& message = {});
    int number() const { return number_; }
    const std::string& source() const { return source_; }

  private:
    int number_;
    std::string source_;
};

[[noreturn]] void raiseError(int number, const std::string& source = "rq810",
                             const std::string& message = {});

struct ErrorInfo {
    int number = 0;
    std::string source;
};

// The run-time error number of a system error code (53 file not found, 61 disk full, 70
// permission denied, ...).
int errorNumberForCode(const std::error_code& ec);

// Maps a caught failure to its run-time error number: index out of range 9, overflow 6, type
// mismatch 13, file not found 53, permission denied 70, path not found 76, and so on.
ErrorInfo classifyError(std::exception_ptr error);

// Chinese description of a run-time error number; empty for numbers outside the table.
std::string ErrNumDes(int code);

// Number of codes the description table knows.
int errNumDesCount();

}  // namespace rq810

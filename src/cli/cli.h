#pragma once
// Shared pieces of the command-line verbs: argument handling, the workspace in force, image files.

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/platform.h"
#include "text/soft_face.h"
#include "workspace/workspace.h"

namespace rq810::cli {

// Bad usage: exit status 2.
class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A failed command: exit status 1, the message as one line on stderr.
class Failure : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Verb {
    const char* name;
    const char* summary;
    const char* help;
    int (*run)(std::vector<std::string> args);
};

const std::vector<Verb>& verbs();

// Takes "--name VALUE" out of args; nothing when absent.
std::optional<std::string> takeOption(std::vector<std::string>& args, const std::string& name);
// Takes "--name" out of args.
bool takeFlag(std::vector<std::string>& args, const std::string& name);
// The remaining arguments must be exactly count positionals.
void expectPositionals(const std::vector<std::string>& args, std::size_t count);
int parseBand(const std::optional<std::string>& text);
// A path from the command line is used exactly as given; one holding a newline or NUL is bad
// usage, named by what (the option or argument it came with).
void typedPath(const std::string& path, const std::string& what);

// A workspace as the desktop tool has it right after start-up, from the settings in force (the
// program folder's, else the per-user one, else the built-in template). The settings file itself
// is never written: the run works on a private copy in memory. A settings file that exists but
// cannot be read, or a value start-up cannot use, is a Failure naming the file, key and value.
// What a run may leave on disk besides its output: a command that only reads creates no folder.
enum class DiskUse { MayCreate, ReadOnly };

class Session {
  public:
    // band, when given, is the band in force instead of the settings' Model.
    // settings, when given, is the settings file to start from instead of the one in force.
    explicit Session(std::optional<int> band = std::nullopt,
                     const std::optional<std::string>& settings = std::nullopt,
                     DiskUse disk = DiskUse::MayCreate);
    Workspace& ws() { return *ws_; }

  private:
    SystemClock clock_;
    std::unique_ptr<Workspace> ws_;
};

// "--language en|zh" as a language code; inForce without the option.
int parseLanguage(const std::optional<std::string>& text, int inForce);

// The command line speaks English whatever language the settings choose.
const SoftFaceCatalogue& englishTexts();

// Reads a data file; anything but 8192 bytes is refused.
MemoryImage loadImage(const std::filesystem::path& path);
// "-o -": the image goes to standard output.
constexpr const char* StdoutName = "-";
// Writes through the safe save, where a Failure names the cause, or to standard output for "-",
// whose failure the program's exit reports.
void saveImage(const std::filesystem::path& path, const MemoryImage& image);

}  // namespace rq810::cli

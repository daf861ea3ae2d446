// rq810-cli import-channels on arbitrary CSV text over a new image: no crash, and a failure is
// always one of the command's own reports.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/builtin_settings.h"
#include "base/safe_file.h"
#include "cli/cli.h"
#include "workspace/passes.h"

namespace rq810::cli {
int runImportChannels(std::vector<std::string> args);
}

namespace {

namespace fs = std::filesystem;

// Removed at exit; constructed before any scratch folder, so it outlives the exit handler.
fs::path leftBehind;

struct Scratch {
    fs::path folder;
    std::string settings, image, csv, out;
};

const Scratch& scratch() {
    static const Scratch s = [] {
        Scratch x;
        x.folder = fs::temp_directory_path() / ("rq810-fuzz-csv-" + std::to_string(getpid()));
        fs::create_directories(x.folder);
        x.settings = (x.folder / "Uninstall.exe").string();
        x.image = (x.folder / "in.dat").string();
        x.csv = (x.folder / "in.csv").string();
        x.out = (x.folder / "out.dat").string();
        rq810::saveFileSafely(x.settings, rq810::builtinSettingsTemplate());
        rq810::cli::Session session(0, x.settings);
        rq810::SetConvIicDat(session.ws());
        const auto bytes = session.ws().TempData.bytes();
        rq810::saveFileSafely(x.image, std::string(bytes.begin(), bytes.end()));
        leftBehind = x.folder;
        std::atexit([] { fs::remove_all(leftBehind); });
        return x;
    }();
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Scratch& s = scratch();
    if (rq810::saveFileSafely(s.csv, std::string(reinterpret_cast<const char*>(data), size))) {
        return 0;
    }
    // The rows' reports would only slow the run down; a crash report still reaches stderr.
    std::ostringstream quiet;
    std::streambuf* const err = std::cerr.rdbuf(quiet.rdbuf());
    try {
        rq810::cli::runImportChannels({"--settings", s.settings, s.image, s.csv, "-o", s.out});
    } catch (const rq810::cli::Failure&) {
        // A refused file or row: the command's own report.
    }
    std::cerr.rdbuf(err);
    return 0;
}

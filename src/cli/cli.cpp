#include "cli/cli.h"

#include <algorithm>
#include <random>

#include "app/builtin_settings.h"
#include "app/ini_file.h"
#include "app/startup.h"
#include "comm/backups.h"

namespace rq810::cli {

std::optional<std::string> takeOption(std::vector<std::string>& args, const std::string& name) {
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) {
        return std::nullopt;
    }
    if (it + 1 == args.end()) {
        throw UsageError(name + " needs a value");
    }
    std::string value = *(it + 1);
    args.erase(it, it + 2);
    return value;
}

bool takeFlag(std::vector<std::string>& args, const std::string& name) {
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) {
        return false;
    }
    args.erase(it);
    return true;
}

void expectPositionals(const std::vector<std::string>& args, std::size_t count) {
    for (const std::string& a : args) {
        if (a.size() > 1 && a[0] == '-') {
            throw UsageError("unknown option " + a);
        }
    }
    if (args.size() != count) {
        throw UsageError(args.size() < count ? "missing argument" : "too many arguments");
    }
}

int parseBand(const std::optional<std::string>& text) {
    if (!text) {
        return 0;
    }
    if (*text == "0" || *text == "1" || *text == "2") {
        return (*text)[0] - '0';
    }
    throw UsageError("--band must be 0, 1 or 2");
}

namespace {

std::filesystem::path programFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// Start-up steps that belong to windows do nothing here.
class NoWindows : public StartupHooks {};

}  // namespace

Session::Session(std::optional<int> band, const std::optional<std::string>& settings) {
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("rq810-cli-" + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
    std::string text;
    const std::filesystem::path inForce =
        settings ? std::filesystem::path(*settings) : resolveSettingsFile(programFolder());
    if (settings) {
        if (!readWholeFile(*settings, text)) {
            throw Failure("cannot read the settings file " + *settings);
        }
    } else if (!readWholeFile(inForce, text)) {
        text = std::string(builtinSettingsTemplate());
    }
    const auto copy = folder_ / SettingsFileName;
    writeWholeFileAtomic(copy, text);
    ws_ = std::make_unique<Workspace>(clock_, copy);
    // Backups go where the desktop tool keeps them: beside the settings file in force.
    ws_->comm.backupFolder = backupFolderIn(std::filesystem::absolute(inForce).parent_path());
    // The command line is never a first start: no marker, no language question.
    ws_->writeSetting("FirRun", "0");
    if (band) {
        ws_->writeSetting("Model", std::to_string(*band));
    }
    NoWindows hooks;
    if (runStartup(*ws_, FixedLocale(), hooks) != StartOutcome::Started) {
        throw Failure(
            "the settings in force could not be loaded: " +
            (ws_->log.lines().empty() ? std::string("unknown error") : ws_->log.lines().back()));
    }
}

Session::~Session() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

const SoftFaceCatalogue& englishTexts() {
    static const SoftFaceCatalogue texts = [] {
        SoftFaceCatalogue c;
        for (const SoftFaceRow& row : softFaceRows()) {
            c.set(row.entry, std::string(row.english));
        }
        return c;
    }();
    return texts;
}

MemoryImage loadImage(const std::filesystem::path& path) {
    std::string data;
    if (!readWholeFile(path, data)) {
        throw Failure("cannot read " + path.string());
    }
    if (data.size() != ImageSize) {
        throw Failure(path.string() + " is not a data file: " + std::to_string(data.size()) +
                      " bytes, expected " + std::to_string(ImageSize));
    }
    MemoryImage image;
    image.copyIn(0, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    return image;
}

void saveImage(const std::filesystem::path& path, const MemoryImage& image) {
    const auto bytes = image.bytes();
    if (!writeWholeFileAtomic(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        throw Failure("cannot write " + path.string());
    }
}

}  // namespace rq810::cli

#include "cli/cli.h"

#include <algorithm>
#include <iostream>

#include "base/builtin_settings.h"
#include "base/ini_file.h"
#include "base/path_text.h"
#include "base/safe_file.h"
#include "base/shown_text.h"
#include "workspace/backups.h"
#include "workspace/places.h"
#include "workspace/startup.h"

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

void typedPath(const std::string& path, const std::string& what) {
    if (!typedPathAllowed(path)) {
        throw UsageError(what + " '" + escapeControls(path) +
                         "': a path with a newline or NUL is refused");
    }
}

namespace {

std::filesystem::path programFolder() {
    const std::filesystem::path exe = executablePath();
    return exe.empty() ? std::filesystem::current_path() : exe.parent_path();
}

// Start-up steps that belong to windows do nothing here.
class NoWindows : public StartupHooks {
  public:
    explicit NoWindows(DiskUse disk) : disk_(disk) {}
    bool mayCreateDataFolder() override { return disk_ == DiskUse::MayCreate; }

  private:
    DiskUse disk_;
};

}  // namespace

namespace {

std::string englishErrorText(int number) {
    switch (number) {
        case err::Overflow:
            return "out of range";
        case err::TypeMismatch:
            return "not a number";
        case err::IndexOutOfRange:
            return "index out of range";
        case err::FileNotFound:
            return "file not found";
        case err::DiskFull:
            return "disk full";
        case err::PermissionDenied:
            return "permission denied";
        default:
            return "error " + std::to_string(number);
    }
}

}  // namespace

Session::Session(std::optional<int> band, const std::optional<std::string>& settings,
                 DiskUse disk) {
    if (settings) {
        typedPath(*settings, "--settings");
    }
    // With --settings the data folder lies beside that file, as in a portable build.
    const Places places = settings ? Places{} : settlePlaces(programFolder());
    const std::filesystem::path inForce = settings ? pathFromUtf8(*settings) : places.settingsFile;
    std::string text;
    if (const std::error_code ec = loadFileCapped(inForce, SettingsFileCap, text)) {
        // Only a settings file that does not exist yet gives way to the template; one that
        // cannot be read would otherwise be silently replaced by other settings.
        if (settings || ec != std::errc::no_such_file_or_directory) {
            throw Failure("cannot read the settings file " +
                          fileErrorText(inForce, ec, SettingsFileCap));
        }
        text = std::string(builtinSettingsTemplate());
    }
    // The run's own settings live in memory: changes (the port of --port, the band of --band)
    // never reach the settings file, and nothing is left behind however the run ends.
    ws_ = std::make_unique<Workspace>(clock_, IniFile::inMemory(inForce, std::move(text)));
    // No notice window here: a key that could not be kept is said on stderr.
    ws_->ini.setFailureReport([](const SettingWriteFailure& failure) {
        std::cerr << "rq810-cli: " << settingNotStoredText(englishTexts(), failure) << "\n";
    });
    // Backups go where the desktop tool keeps them: in the data folder of the settings in force.
    ws_->dataFolderPath = places.dataFolder;
    ws_->comm.backupFolder = std::filesystem::absolute(backupFolder(*ws_));
    if (const std::string notice = dataMoveNotice(places, englishTexts()); !notice.empty()) {
        std::cerr << "rq810-cli: " << notice << "\n";
    }
    // The command line is never a first start: no marker, no language question.
    ws_->writeSetting("FirRun", "0");
    if (band) {
        ws_->writeSetting("Model", std::to_string(*band));
    }
    NoWindows hooks(disk);
    if (runStartup(*ws_, FixedLocale(), hooks) != StartOutcome::Started) {
        const ErrorInfo& e = ws_->log.lastError();
        throw Failure("the settings in force (" + escapeControls(utf8Of(inForce)) +
                      ") could not be loaded: " + e.source + ": " + englishErrorText(e.number));
    }
}

int parseLanguage(const std::optional<std::string>& text, int inForce) {
    if (!text) {
        return inForce;
    }
    if (*text == "en") {
        return lang::English;
    }
    if (*text == "zh") {
        return lang::SimplifiedChinese;
    }
    throw UsageError("--language must be en or zh");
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
    typedPath(utf8Of(path), "file");
    std::string data;
    if (const std::error_code ec = loadFileCapped(path, ImageSize, data)) {
        if (ec == FileRefusal::TooLarge) {
            throw Failure(escapeControls(utf8Of(path)) + " is not a data file: larger than " +
                          std::to_string(ImageSize) + " bytes");
        }
        throw Failure("cannot read " + fileErrorText(path, ec));
    }
    if (data.size() != ImageSize) {
        throw Failure(escapeControls(utf8Of(path)) +
                      " is not a data file: " + std::to_string(data.size()) + " bytes, expected " +
                      std::to_string(ImageSize));
    }
    MemoryImage image;
    image.copyIn(0, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    return image;
}

void saveImage(const std::filesystem::path& path, const MemoryImage& image) {
    const auto bytes = image.bytes();
    const std::string data(bytes.begin(), bytes.end());
    typedPath(utf8Of(path), "file");
    if (path == StdoutName) {
        // Checked with all other output when the program ends, cause and all.
        std::cout.write(data.data(), static_cast<std::streamsize>(data.size()));
        return;
    }
    if (const std::error_code ec = saveFileSafely(path, data)) {
        throw Failure("cannot write " + fileErrorText(path, ec));
    }
}

}  // namespace rq810::cli

/*
 * Decides where the settings file and the Data folder live. findPlaceFacts gathers what the system
 * says: whether the program folder is writable, the config home and the documents folder. It asks
 * systemUserFolders first, else HOME, XDG_CONFIG_HOME and the user-dirs file. settlePlaces turns
 * those facts into Places. A copy that is not installed lets chooseSettingsFile pick its settings
 * file. An installed one keeps its settings under the config home, seeded from the template. It
 * also renames a Data folder found beside those settings into the documents folder. dataMoveNotice
 * turns the outcome of that move into text for the user.
 */
#include "workspace/places.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "base/path_text.h"
#include "base/platform.h"
#include "base/safe_file.h"
#include "base/shown_text.h"
#include "text/fill_in.h"
#include "workspace/data_file.h"
#include "workspace/startup.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace fs = std::filesystem;

namespace {
constexpr const char* AppFolderName = "rq810";
constexpr const char* InstalledShareFolder = "share";
constexpr const char* UserDirsFileName = "user-dirs.dirs";
constexpr std::string_view DocumentsKey = "XDG_DOCUMENTS_DIR=";
constexpr std::string_view HomeVariables[] = {"$HOME", "${HOME}"};
// A user-dirs.dirs file is a few lines; anything larger is not one.
constexpr std::size_t UserDirsCap = 64 * 1024;

// Copies the template to a settings file that does not exist yet. Exclusive: a file another
// start created meanwhile is never replaced.
void seedSettings(const fs::path& settingsFile, const fs::path& templateFile) {
    std::error_code ec;
    // Errors are ignored here; a folder that cannot be made makes the save below fail instead.
    fs::create_directories(settingsFile.parent_path(), ec);
    std::string seed;
    // The negated load is true only when the template was read, so a missing or unreadable
    // template leaves no settings file.
    if (!fs::exists(settingsFile, ec) && !loadFileCapped(templateFile, SettingsFileCap, seed)) {
        saveFileSafely(settingsFile, seed, SaveMode::Exclusive);
    }
}

// An unset variable and an empty one both give "", and callers treat "" as absent.
std::string envOr(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

// For example, a program in /usr/bin gets its template under /usr/share/rq810.
fs::path installedTemplate(const fs::path& programDir) {
    return programDir.parent_path() / InstalledShareFolder / AppFolderName / SettingsFileName;
}

// The last XDG_DOCUMENTS_DIR line with a quoted value decides, because found is cleared for each
// one. For example, "$HOME/Docs" with home /home/a gives /home/a/Docs. A relative value gives an
// empty path.
fs::path documentsFolderIn(std::string_view userDirs, const fs::path& home) {
    fs::path found;
    while (!userDirs.empty()) {
        const std::size_t end = userDirs.find('\n');
        std::string_view line = userDirs.substr(0, end);
        userDirs = end == std::string_view::npos ? std::string_view() : userDirs.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        if (!line.starts_with(DocumentsKey)) {
            continue;
        }
        line.remove_prefix(DocumentsKey.size());
        if (line.size() < 2 || line.front() != '"' || line.find('"', 1) == std::string_view::npos) {
            continue;
        }
        std::string_view value = line.substr(1, line.find('"', 1) - 1);
        found.clear();
        for (std::string_view variable : HomeVariables) {
            // min keeps substr in range when the value is shorter than the variable.
            const std::string_view rest = value.substr(std::min(variable.size(), value.size()));
            // The variable must end the value or be followed by '/', so "$HOMEX" is not read as
            // $HOME.
            if (value.starts_with(variable) && (rest.empty() || rest.front() == '/')) {
                value = rest;
                // Leading slashes go first: home / "/Docs" would drop home and give /Docs.
                while (value.starts_with('/')) {
                    value.remove_prefix(1);
                }
                found = home / value;
            }
        }
        if (found.empty() && value.starts_with('/')) {
            found = value;
        }
    }
    return found;
}

Places settlePlaces(const PlaceFacts& facts) {
    Places places;
    const fs::path shared = installedTemplate(facts.programDir);
    std::error_code ec;
    const bool sharedTemplate = fs::is_regular_file(shared, ec);
    places.settingsTemplate = sharedTemplate ? shared : facts.programDir / SettingsFileName;
    // A shared template or a marker file beside the program both mean installed.
    places.installed =
        sharedTemplate || fs::is_regular_file(facts.programDir / InstalledMarkerName, ec);
    if (!places.installed) {
        places.settingsFile =
            chooseSettingsFile(facts.programDir, facts.programFolderWritable, facts.configHome);
        return places;
    }
    if (facts.configHome.empty()) {
        // No home to write to: the template serves, and the settings check refuses to start.
        places.settingsFile = places.settingsTemplate;
        return places;
    }
    places.settingsFile = facts.configHome / AppFolderName / SettingsFileName;
    seedSettings(places.settingsFile, places.settingsTemplate);
    if (facts.documents.empty()) {
        return places;
    }
    places.dataFolder = facts.documents / AppFolderName;
    const fs::path old = places.settingsFile.parent_path() / DataFolderName;
    // A symlinked old folder is not moved; the documents folder is still the one used.
    if (!fs::is_directory(old, ec) || fs::is_symlink(old, ec)) {
        return places;
    }
    places.movedFrom = old;
    // The rename needs the documents folder as an existing parent.
    fs::create_directories(facts.documents, ec);
    // A rename keeps everything as it was; across file systems, or onto a folder that already
    // holds files, it fails and the old folder stays in use rather than two being merged.
    fs::rename(old, places.dataFolder, ec);
    if (ec) {
        places.dataFolder = old;
        places.move = DataMove::Kept;
    } else {
        places.move = DataMove::Moved;
    }
    return places;
}

PlaceFacts findPlaceFacts(const fs::path& programDir) {
    PlaceFacts facts;
    facts.programDir = programDir;
    std::error_code ec;
    const fs::path local = programDir / SettingsFileName;
    // checkAccess gives an error when access is refused. A settings file already in the folder
    // must be writable too.
    facts.programFolderWritable = !checkAccess(programDir, Access::Write);
    if (facts.programFolderWritable && fs::exists(local, ec)) {
        facts.programFolderWritable = !checkAccess(local, Access::Write);
    }
    // When the system names its folders, the environment is not consulted.
    if (const std::optional<UserFolders> known = systemUserFolders()) {
        facts.configHome = known->settings;
        facts.documents = known->documents;
        return facts;
    }
    // Without HOME (a service started without one), the account's home folder.
    fs::path home = envOr("HOME");
    if (home.empty()) {
        home = accountHomeFolder();
    }
    if (const std::string xdg = envOr("XDG_CONFIG_HOME"); !xdg.empty()) {
        facts.configHome = xdg;
    } else if (!home.empty()) {
        facts.configHome = home / ".config";
    }
    // As xdg-user-dir DOCUMENTS answers: the user-dirs file, then the environment, then home.
    std::string userDirs;
    // An absent or unreadable user-dirs file just leaves documents to the fallbacks below.
    if (!facts.configHome.empty() &&
        !loadFileCapped(facts.configHome / UserDirsFileName, UserDirsCap, userDirs)) {
        facts.documents = documentsFolderIn(userDirs, home);
    }
    if (facts.documents.empty()) {
        // Only an absolute XDG_DOCUMENTS_DIR counts; otherwise home is used, and an empty home
        // leaves no data folder.
        if (const std::string env = envOr("XDG_DOCUMENTS_DIR"); env.starts_with('/')) {
            facts.documents = env;
        } else {
            facts.documents = home;
        }
    }
    return facts;
}

Places settlePlaces(const fs::path& programDir) {
    return settlePlaces(findPlaceFacts(programDir));
}

// Paths are escaped of control characters before they go into the text; no move gives an empty
// string.
std::string dataMoveNotice(const Places& places, const SoftFaceCatalogue& texts) {
    switch (places.move) {
        case DataMove::Moved:
            return fillIn(texts[text::DataFolderMoved],
                          {escapeControls(utf8Of(places.movedFrom)),
                           escapeControls(utf8Of(places.dataFolder))});
        case DataMove::Kept:
            return fillIn(texts[text::DataFolderKept], {escapeControls(utf8Of(places.dataFolder))});
        case DataMove::None:
            break;
    }
    return {};
}

}  // namespace rq810

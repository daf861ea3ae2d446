#pragma once
// Where a run keeps its settings file and its Data folder (data files, backups, job log).
//
// A portable build (the settings template beside the programs) keeps both beside the programs, or
// in the per-user configuration folder when the program folder cannot be written. An installed
// program (the template under PREFIX/share/rq810, or the installer's marker beside the programs)
// never writes its program folder, whoever runs it: the settings file is per user in the
// configuration folder and the Data folder is in the user's documents folder, where a file
// manager shows it.

#include <filesystem>
#include <string>
#include <string_view>

#include "text/soft_face.h"

namespace rq810 {

namespace text {
constexpr int DataFolderMoved = 790;
constexpr int DataFolderKept = 791;
}  // namespace text

// What the choice depends on, read from the disk and the environment by findPlaceFacts.
struct PlaceFacts {
    std::filesystem::path programDir;
    bool programFolderWritable = false;
    // $XDG_CONFIG_HOME, else ~/.config; empty without a home. Where the system names its own
    // folder for a user's settings (Windows), that one.
    std::filesystem::path configHome;
    // The documents folder as xdg-user-dir DOCUMENTS names it; the home folder when none is set.
    // Where the system names its own documents folder (Windows), that one.
    std::filesystem::path documents;
};

// How the Data folder came to its place at this start.
enum class DataMove {
    None,   // it was there already, or there was nothing to move
    Moved,  // the Data folder of the old place was moved to the documents folder
    Kept,   // the old Data folder could not be moved and stays in use there
};

struct Places {
    bool installed = false;
    std::filesystem::path settingsFile;
    // The template a new settings file is seeded from.
    std::filesystem::path settingsTemplate;
    // Empty: the Data folder lies beside the settings file.
    std::filesystem::path dataFolder;
    DataMove move = DataMove::None;
    std::filesystem::path movedFrom;
};

// The installed template: PREFIX/share/rq810 for programs in PREFIX/bin.
std::filesystem::path installedTemplate(const std::filesystem::path& programDir);
// Where programs are installed without a share folder (Windows: one folder under Program Files),
// the installer puts this file beside them; the template is then the settings file beside them.
// Whether the folder can be written says nothing: an administrator can write Program Files.
constexpr const char* InstalledMarkerName = "rq810.installed";
// The folder XDG_DOCUMENTS_DIR names in the text of a user-dirs.dirs file ("$HOME/..." or an
// absolute path); empty when the text names none.
std::filesystem::path documentsFolderIn(std::string_view userDirs,
                                        const std::filesystem::path& home);

// The places for the facts given. Seeds a missing settings file from the template and, when
// installed, moves a Data folder left in the configuration folder by an earlier version.
Places settlePlaces(const PlaceFacts& facts);
// The same with the facts of this process.
PlaceFacts findPlaceFacts(const std::filesystem::path& programDir);
Places settlePlaces(const std::filesystem::path& programDir);

// The notice for a moved or kept Data folder, saying where it is now; empty when there is
// nothing to say.
std::string dataMoveNotice(const Places& places, const SoftFaceCatalogue& texts);

}  // namespace rq810

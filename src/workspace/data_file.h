#pragma once
// Data files: the memory image written byte for byte, kept in the data folder beside the settings
// file, and the four file commands of the main window.

#include <filesystem>
#include <optional>
#include <string>

#include "image/memory_image.h"

namespace rq810 {

class Workspace;
struct Services;

namespace text {
constexpr int SaveFailed = 84;
constexpr int OpenFileMissing = 462;
constexpr int OpenFileUnreadable = 463;
constexpr int OpenFileWrongSize = 464;
}  // namespace text

constexpr const char* DataFolderName = "Data";
constexpr const char* DefaultDatFileName = "Untitled.dat";
constexpr const char* DatFileFilter = "Data File(*.dat)|*.dat";
constexpr const char* DatFileSuffix = "dat";

std::filesystem::path dataFolder(const Workspace& ws);

// Start-up: creates the data folder if it is missing and points both file paths at the default
// file in it.
void GenerateDatFolder(Workspace& ws);

// Status bar panel 3: "File Name:" and the current file path.
std::string FileNamePanelText(const Workspace& ws);

// The file the image belongs to: the one it was opened from or last saved to. None after New,
// a read or a change of band, whatever panel 3 names.
std::optional<std::filesystem::path> imageFile(const Workspace& ws);
// The name the title bar gives the image: its file's name, or the untitled name while it belongs
// to no file.
std::string DocumentName(const Workspace& ws);
// New, a change of band: the default path, and the image belongs to no file.
void ResetDatFile(Workspace& ws);
// A read: panel 3 and the dialogs keep the path, but the image belongs to no file.
void DetachDatFile(Workspace& ws);

// File > New: after a Yes (or, with unsaved edits, after Save or Discard), the default path and
// a new image.
void NewFile(Workspace& ws, const Services& services);
// File > Open: unsaved edits are asked about first. A file of exactly one image size replaces the
// image and is distributed; anything else is refused, with the cause (missing, not readable,
// wrong size) and the system's reason, and leaves image and editors as they were. The file is
// only read.
void OpenFile(Workspace& ws, const Services& services);
// The checks and the loading of File > Open for a file already chosen (the command line names
// one at start). Returns whether the image was replaced.
bool OpenFileNamed(Workspace& ws, const Services& services, const std::string& name);
// File > Compare with File: a data file the user picks, checked as Open checks it, read into an
// image of its own; the document stays as it is. Nothing when cancelled or refused (the refusal
// shown as Open shows it).
struct PickedImage {
    std::filesystem::path path;
    MemoryImage image;
};
std::optional<PickedImage> PickCompareFile(Workspace& ws, const Services& services);
// A file chosen outside the Open dialog (dropped on the main window, or from the recent files):
// the question and the checks of File > Open. Returns whether the image was replaced.
bool OpenChosenFile(Workspace& ws, const Services& services, const std::string& name);
// File > Save: asks first, then goes through Save As. Returns whether the image was written.
bool SaveFile(Workspace& ws, const Services& services);
// File > Save As: the chosen name becomes the current path and the image is written there.
// Returns whether it was written; a cancelled dialog writes nothing.
bool SaveAsFile(Workspace& ws, const Services& services);
// Collects the editors and writes the image to the current path through a temporary file, so
// the target afterwards holds exactly the image or, after a failure, what it held before. A
// written file is the one the image belongs to. Returns whether the file was written.
bool SaveDatFile(Workspace& ws);

}  // namespace rq810

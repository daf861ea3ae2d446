#pragma once
// Data files: the memory image written byte for byte, kept in the data folder beside the settings
// file, and the four file commands of the main window.

#include <filesystem>
#include <string>

namespace rq810 {

class Workspace;
struct Services;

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

// File > New: after a Yes (or, with unsaved edits, after Save or Discard), the default path and
// a new image.
void NewFile(Workspace& ws, const Services& services);
// File > Open: unsaved edits are asked about first. A file of exactly one image size replaces the
// image and is distributed; anything else is refused with "Wrong file type!" and leaves image and
// editors as they were. The file is only read.
void OpenFile(Workspace& ws, const Services& services);
// The checks and the loading of File > Open for a file already chosen (the command line names
// one at start). Returns whether the image was replaced.
bool OpenFileNamed(Workspace& ws, const Services& services, const std::string& name);
// File > Save: asks first, then goes through Save As. Returns whether the image was written.
bool SaveFile(Workspace& ws, const Services& services);
// File > Save As: the chosen name becomes the current path and the image is written there.
// Returns whether it was written; a cancelled dialog writes nothing.
bool SaveAsFile(Workspace& ws, const Services& services);
// Collects the editors and writes the image to the current path through a temporary file, so
// the target afterwards holds exactly the image or, after a failure, what it held before.
// Returns whether the file was written.
bool SaveDatFile(Workspace& ws);

}  // namespace rq810

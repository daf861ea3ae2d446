#pragma once
// The data files used last, newest first, kept in the settings file for the File menu.

#include <filesystem>
#include <string>
#include <vector>

namespace rq810 {

class Workspace;
struct Services;

constexpr int RecentFileCount = 8;
constexpr const char* RecentFilesSection = "RecentFiles";

namespace text {
constexpr int RecentFileMissing = 750;
}  // namespace text

// The files of the list, newest first, without blanks or repeats.
std::vector<std::filesystem::path> RecentFiles(const Workspace& ws);
// The image's file was opened or saved: it heads the list; the ninth goes.
void RememberRecentFile(Workspace& ws, const std::filesystem::path& file);
// Takes a file off the list.
void ForgetRecentFile(Workspace& ws, const std::filesystem::path& file);

// A file chosen from the list: a missing one is told and taken off the list; any other goes
// through the question and checks of File > Open. Returns whether the image was replaced.
bool OpenRecentFile(Workspace& ws, const Services& services, const std::filesystem::path& file);

}  // namespace rq810

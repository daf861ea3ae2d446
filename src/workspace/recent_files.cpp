/*
 * Keeps the recent-file list in settings section RecentFiles under keys File1 to File8, each
 * holding one path in UTF-8. Every change reads the whole list, edits it in memory and writes
 * every slot back, blanking the slots past its end. The list therefore stays dense and newest
 * first.
 */
#include "workspace/recent_files.h"

#include <algorithm>
#include <system_error>

#include "base/path_text.h"
#include "base/platform.h"
#include "base/shown_text.h"
#include "text/fill_in.h"
#include "text/soft_face_entries.h"
#include "workspace/data_file.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

constexpr int PathBufferLength = 4096;

// Slot 0 is written as "File1".
std::string keyOf(int slot) {
    return "File" + std::to_string(slot + 1);
}

// All RecentFileCount keys are written, the unused ones as empty text, so a list that has shrunk
// leaves no old entries behind.
void store(Workspace& ws, const std::vector<std::filesystem::path>& files) {
    for (int slot = 0; slot < RecentFileCount; ++slot) {
        const auto k = static_cast<std::size_t>(slot);
        ws.ini.write(RecentFilesSection, keyOf(slot), k < files.size() ? utf8Of(files[k]) : "");
    }
}

}  // namespace

// Blank slots and repeats are skipped, so a file holding File1=a and File3=b gives [a, b].
std::vector<std::filesystem::path> RecentFiles(const Workspace& ws) {
    std::vector<std::filesystem::path> files;
    for (int slot = 0; slot < RecentFileCount; ++slot) {
        const std::string name = ws.ini.read(RecentFilesSection, keyOf(slot), "", PathBufferLength);
        const std::filesystem::path file = pathFromUtf8(name);
        if (!name.empty() && std::find(files.begin(), files.end(), file) == files.end()) {
            files.push_back(file);
        }
    }
    return files;
}

// When the file already heads the list, nothing is written. Otherwise any older entry for it is
// removed, it goes first, and the list is cut to RecentFileCount.
void RememberRecentFile(Workspace& ws, const std::filesystem::path& file) {
    std::vector<std::filesystem::path> files = RecentFiles(ws);
    if (!files.empty() && files.front() == file) {
        return;
    }
    std::erase(files, file);
    files.insert(files.begin(), file);
    if (files.size() > static_cast<std::size_t>(RecentFileCount)) {
        files.resize(RecentFileCount);
    }
    store(ws, files);
}

void ForgetRecentFile(Workspace& ws, const std::filesystem::path& file) {
    std::vector<std::filesystem::path> files = RecentFiles(ws);
    if (std::erase(files, file) > 0) {
        store(ws, files);
    }
}

// exists() with an error code returns false on an error too, so a file that cannot be checked is
// treated like a missing one.
bool OpenRecentFile(Workspace& ws, const Services& services, const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        ForgetRecentFile(ws, file);
        services.messages.show(
            ws.SoftFaceText[text::NoticeTitle],
            fillIn(ws.SoftFaceText[text::RecentFileMissing], {escapeControls(utf8Of(file))}),
            MsgIcon::Warning, MsgButtons::Ok);
        return false;
    }
    return OpenChosenFile(ws, services, utf8Of(file));
}

}  // namespace rq810

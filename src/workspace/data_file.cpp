#include "workspace/data_file.h"

#include <string_view>
#include <system_error>
#include <vector>

#include "base/errors.h"
#include "base/platform.h"
#include "base/safe_file.h"
#include "workspace/edit_history.h"
#include "workspace/passes.h"
#include "workspace/unsaved_edits.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

constexpr int NoticeTitleEntry = 70;
constexpr int NewFileQuestionEntry = 74;
constexpr int SaveQuestionEntry = 82;
constexpr int WrongFileTypeEntry = 83;
constexpr int SaveFailedEntry = 84;
constexpr int WriteFailedEntry = 86;
constexpr int FileNameEntry = 85;

void showError(Workspace& ws, const Services& services, int entry) {
    services.messages.show(ws.SoftFaceText[NoticeTitleEntry], ws.SoftFaceText[entry],
                           MsgIcon::Critical, MsgButtons::Ok);
}

FileDialogRequest datFileRequest(const Workspace& ws, std::string_view suffix) {
    FileDialogRequest request;
    request.filter = DatFileFilter;
    request.initialPath = ws.DatFilePath.string();
    request.defaultSuffix = suffix;
    return request;
}

// The whole file, read without asking for write access; raises with the cause when it cannot
// be read. Never more than one byte past an image is read.
std::string readImageFile(const std::filesystem::path& path) {
    std::string data;
    if (const std::error_code ec = loadFileCapped(path, ImageSize, data)) {
        raiseFileError(path, ec);
    }
    return data;
}

}  // namespace

std::filesystem::path dataFolder(const Workspace& ws) {
    return ws.settingsFolder() / DataFolderName;
}

void GenerateDatFolder(Workspace& ws) {
    guard(ws.log, "mdifrmMain->GenerateDatFolder", [&] {
        const std::filesystem::path folder = dataFolder(ws);
        if (!std::filesystem::is_directory(folder)) {
            std::filesystem::create_directory(folder);
        }
        ws.DefaultDatFilePath = folder / DefaultDatFileName;
        ws.DatFilePath = ws.DefaultDatFilePath;
    });
}

std::string FileNamePanelText(const Workspace& ws) {
    return ws.SoftFaceText[FileNameEntry] + ws.DatFilePath.string();
}

void NewFile(Workspace& ws, const Services& services) {
    guard(ws.log, "mdifrmMain->NewFile", [&] {
        // Unsaved edits get the question that offers to save them; it says the data will be
        // cleared, so the plain question is not asked after it.
        ws.history().commit(ws);
        if (ws.history().modified(ws)) {
            if (!MayDiscardEdits(ws, services, DiscardKind::Clear)) {
                return;
            }
        } else if (services.messages.show(ws.SoftFaceText[NoticeTitleEntry],
                                          ws.SoftFaceText[NewFileQuestionEntry], MsgIcon::Question,
                                          MsgButtons::YesNo) != MsgAnswer::Yes) {
            return;
        }
        ws.DatFilePath = ws.DefaultDatFilePath;
        NewFileSol(ws);
        ws.history().restart(ws);
    });
}

void OpenFile(Workspace& ws, const Services& services) {
    std::string name;
    guard(ws.log, "mdifrmMain->OpenFile", [&] {
        if (MayDiscardEdits(ws, services, DiscardKind::Replace)) {
            name = services.files.openFileName(datFileRequest(ws, {}));
        }
    });
    if (!name.empty()) {
        OpenFileNamed(ws, services, name);
    }
}

bool OpenFileNamed(Workspace& ws, const Services& services, const std::string& name) {
    const bool ok = guard(ws.log, "mdifrmMain->OpenFile", [&] {
        const std::string data = readImageFile(name);
        if (data.size() != ImageSize) {
            raiseError(data.size() < ImageSize ? err::InputPastEnd : err::BadFileMode);
        }
        ws.TempData.copyIn(0, std::vector<uint8_t>(data.begin(), data.end()));
        SoftDisplay(ws);
        ws.DatFilePath = name;
        ws.history().restart(ws);
    });
    if (!ok) {
        showError(ws, services, WrongFileTypeEntry);
    }
    return ok;
}

bool SaveFile(Workspace& ws, const Services& services) {
    bool written = false;
    const bool ok = guard(ws.log, "mdifrmMain->SaveFile", [&] {
        const MsgAnswer answer = services.messages.show(ws.SoftFaceText[NoticeTitleEntry],
                                                        ws.SoftFaceText[SaveQuestionEntry],
                                                        MsgIcon::Question, MsgButtons::YesNo);
        if (answer == MsgAnswer::Yes) {
            written = SaveAsFile(ws, services);
        }
    });
    if (!ok) {
        showError(ws, services, SaveFailedEntry);
    }
    return ok && written;
}

bool SaveAsFile(Workspace& ws, const Services& services) {
    bool chosen = false;
    bool written = false;
    const bool ok = guard(ws.log, "mdifrmMain->SaveAsFile", [&] {
        const std::string name = services.files.saveFileName(datFileRequest(ws, DatFileSuffix));
        if (name.empty()) {
            return;
        }
        chosen = true;
        ws.DatFilePath = name;
        written = SaveDatFile(ws);
    });
    if (!ok || (chosen && !written)) {
        showError(ws, services, WriteFailedEntry);
    }
    return ok && written;
}

bool SaveDatFile(Workspace& ws) {
    return guard(ws.log, "mdifrmMain->SaveDatFile", [&] {
        // Edits still open are a step of their own; the collect is none.
        ws.history().commit(ws);
        SetConvIicDat(ws);
        const auto bytes = ws.TempData.bytes();
        const std::string data(bytes.begin(), bytes.end());
        if (const std::error_code ec = saveFileSafely(ws.DatFilePath, data)) {
            raiseFileError(ws.DatFilePath, ec);
        }
        ws.history().written(ws);
    });
}

}  // namespace rq810

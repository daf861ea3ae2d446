/*
 * Reads and writes the data file that holds the memory image, and runs the file commands that
 * replace, compare or save that image. Each command runs its body through guard with the log and a
 * name, and turns a reported failure into a critical notice. readImageFile fills in a refusal text
 * before it raises, so the notice can give the cause. DatFilePath says which path the panel and
 * dialogs use, and DatFileHoldsImage says whether the image belongs to that path. Opening, saving
 * and New also restart or mark the edit history, so the modified test compares against what is now
 * on disk.
 */
#include "workspace/data_file.h"

#include <string_view>
#include <system_error>
#include <vector>

#include "base/errors.h"
#include "base/path_text.h"
#include "base/platform.h"
#include "base/safe_file.h"
#include "base/shown_text.h"
#include "text/fill_in.h"
#include "text/soft_face_entries.h"
#include "workspace/edit_history.h"
#include "workspace/passes.h"
#include "workspace/unsaved_edits.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

// Positions in the soft-face text table for the questions and notices below; the texts themselves
// come from ws.SoftFaceText.
constexpr int NewFileQuestionEntry = 74;
constexpr int SaveQuestionEntry = 82;
constexpr int WrongFileTypeEntry = 83;
constexpr int WriteFailedEntry = 86;

// Every error notice uses the same title entry, the critical icon and an OK button only.
void showError(Workspace& ws, const Services& services, const std::string& message) {
    services.messages.show(ws.SoftFaceText[text::NoticeTitle], message, MsgIcon::Critical,
                           MsgButtons::Ok);
}

void showError(Workspace& ws, const Services& services, int entry) {
    showError(ws, services, ws.SoftFaceText[entry]);
}

// Open and Save As both start the dialog at the current data path with the .dat filter. Only Save
// As passes a suffix; Open passes an empty one.
FileDialogRequest datFileRequest(const Workspace& ws, std::string_view suffix) {
    FileDialogRequest request;
    request.filter = DatFileFilter;
    request.initialPath = utf8Of(ws.DatFilePath);
    request.defaultSuffix = suffix;
    return request;
}

// What a refused file is told with: the file's own size where the system gives it, else the
// bytes read (one past an image at most).
std::string wrongSizeText(const Workspace& ws, const std::filesystem::path& path,
                          std::size_t read) {
    // The error_code overload is used, so a failing file_size sets ec instead of throwing, and the
    // count of bytes read is shown in its place.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ws.SoftFaceText[WrongFileTypeEntry] + "\n" +
           fillIn(ws.SoftFaceText[text::OpenFileWrongSize],
                  {escapeControls(utf8Of(path)), std::to_string(ec ? read : size),
                   std::to_string(ImageSize)});
}

// The whole file, read without asking for write access, and exactly one image long. Anything
// else raises, with what the user is told in refusal. Never more than one byte past an image is
// read.
std::string readImageFile(const Workspace& ws, const std::filesystem::path& path,
                          std::string& refusal) {
    std::string data;
    // The cap is ImageSize. A longer file comes back as FileRefusal::TooLarge, which gets the size
    // text rather than a system-error text.
    const std::error_code ec = loadFileCapped(path, ImageSize, data);
    if (ec == FileRefusal::TooLarge) {
        refusal = wrongSizeText(ws, path, data.size());
    } else if (ec) {
        // A missing file and any other system error get different texts. Both carry the escaped
        // path and the system's own message.
        const int entry = ec == std::errc::no_such_file_or_directory ? text::OpenFileMissing
                                                                     : text::OpenFileUnreadable;
        refusal = fillIn(ws.SoftFaceText[entry], {escapeControls(utf8Of(path)), ec.message()});
    } else if (data.size() != ImageSize) {
        // A short file reads without an error code, so this size check is what refuses it. Raising
        // here stops the caller before the image is touched.
        refusal = wrongSizeText(ws, path, data.size());
        raiseError(err::InputPastEnd);
    }
    // This is reached for TooLarge as well as for system errors, so every refusal that has an
    // error code raises after its text is set.
    if (ec) {
        raiseFileError(path, ec);
    }
    return data;
}

}  // namespace

// An empty dataFolderPath means no folder was set, and the Data folder under the settings folder
// is used instead.
std::filesystem::path dataFolder(const Workspace& ws) {
    return ws.dataFolderPath.empty() ? ws.settingsFolder() / DataFolderName : ws.dataFolderPath;
}

void GenerateDatFolder(Workspace& ws) {
    guard(ws.log, "mdifrmMain->GenerateDatFolder", [&] {
        const std::filesystem::path folder = dataFolder(ws);
        // The throwing overload is used, so a failure ends the body before the default path is
        // set.
        if (!std::filesystem::is_directory(folder)) {
            std::filesystem::create_directories(folder);
        }
        // This must be set before ResetDatFile, which copies it into DatFilePath.
        ws.DefaultDatFilePath = folder / DefaultDatFileName;
        ResetDatFile(ws);
    });
}

std::string FileNamePanelText(const Workspace& ws) {
    return ws.SoftFaceText[text::FileName] + escapeControls(utf8Of(ws.DatFilePath));
}

std::optional<std::filesystem::path> imageFile(const Workspace& ws) {
    if (!ws.DatFileHoldsImage) {
        return std::nullopt;
    }
    return ws.DatFilePath;
}

std::string DocumentName(const Workspace& ws) {
    const std::optional<std::filesystem::path> file = imageFile(ws);
    return escapeControls(file ? utf8Of(file->filename()) : std::string(DefaultDatFileName));
}

void ResetDatFile(Workspace& ws) {
    ws.DatFilePath = ws.DefaultDatFilePath;
    ws.DatFileHoldsImage = false;
}

void DetachDatFile(Workspace& ws) {
    ws.DatFileHoldsImage = false;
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
        } else if (services.messages.show(ws.SoftFaceText[text::NoticeTitle],
                                          ws.SoftFaceText[NewFileQuestionEntry], MsgIcon::Question,
                                          MsgButtons::YesNo) != MsgAnswer::Yes) {
            return;
        }
        // The order matters. The path is reset and the new image made before restart, so the
        // history's mark and baseline capture the fresh image and the default path, and nothing is
        // left to undo.
        ResetDatFile(ws);
        NewFileSol(ws);
        ws.history().restart(ws);
    });
}

void OpenFile(Workspace& ws, const Services& services) {
    std::string name;
    guard(ws.log, "mdifrmMain->OpenFile", [&] {
        // The dialog appears only after the unsaved edits have been dealt with. If the user
        // cancels either the question or the dialog, name stays empty and nothing is loaded.
        if (MayDiscardEdits(ws, services, DiscardKind::Replace)) {
            name = services.files.openFileName(datFileRequest(ws, {}));
        }
    });
    if (!name.empty()) {
        // Loading runs outside the first guard, so that its own guard can show the refusal.
        OpenFileNamed(ws, services, name);
    }
}

bool OpenFileNamed(Workspace& ws, const Services& services, const std::string& name) {
    std::string refusal;
    const bool ok = guard(ws.log, "mdifrmMain->OpenFile", [&] {
        // Nothing in the workspace changes until the whole file is read and checked. A raise from
        // readImageFile leaves the image, the path and the history as they were.
        const std::filesystem::path file = pathFromUtf8(name);
        const std::string data = readImageFile(ws, file, refusal);
        ws.TempData.copyIn(0, std::vector<uint8_t>(data.begin(), data.end()));
        // The image is distributed before the path is set and restart is called, so the new mark
        // and baseline take the state as the editors now hold it.
        SoftDisplay(ws);
        ws.DatFilePath = file;
        ws.DatFileHoldsImage = true;
        ws.history().restart(ws);
    });
    if (!ok) {
        // A failure with no refusal text, meaning something other than the file checks raised,
        // falls back to the generic wrong-file-type notice.
        showError(ws, services, refusal.empty() ? ws.SoftFaceText[WrongFileTypeEntry] : refusal);
    }
    return ok;
}

std::optional<PickedImage> PickCompareFile(Workspace& ws, const Services& services) {
    std::string name;
    guard(ws.log, "mdifrmMain->CompareFile",
          [&] { name = services.files.openFileName(datFileRequest(ws, {})); });
    if (name.empty()) {
        return std::nullopt;
    }
    std::optional<PickedImage> picked;
    std::string refusal;
    // The workspace is left untouched here; the bytes go into an image of their own in p.
    const bool ok = guard(ws.log, "mdifrmMain->CompareFile", [&] {
        const std::filesystem::path file = pathFromUtf8(name);
        const std::string data = readImageFile(ws, file, refusal);
        PickedImage p{file, {}};
        p.image.copyIn(0, std::vector<uint8_t>(data.begin(), data.end()));
        // picked is set only as the last step, so a refused file returns nullopt.
        picked = std::move(p);
    });
    if (!ok) {
        showError(ws, services, refusal.empty() ? ws.SoftFaceText[WrongFileTypeEntry] : refusal);
    }
    return picked;
}

bool OpenChosenFile(Workspace& ws, const Services& services, const std::string& name) {
    bool asked = false;
    guard(ws.log, "mdifrmMain->OpenFile",
          [&] { asked = MayDiscardEdits(ws, services, DiscardKind::Replace); });
    return asked && OpenFileNamed(ws, services, name);
}

bool SaveFile(Workspace& ws, const Services& services) {
    bool written = false;
    const bool ok = guard(ws.log, "mdifrmMain->SaveFile", [&] {
        const MsgAnswer answer = services.messages.show(ws.SoftFaceText[text::NoticeTitle],
                                                        ws.SoftFaceText[SaveQuestionEntry],
                                                        MsgIcon::Question, MsgButtons::YesNo);
        // Any answer other than Yes writes nothing and returns false, with no notice shown.
        if (answer == MsgAnswer::Yes) {
            written = SaveAsFile(ws, services);
        }
    });
    if (!ok) {
        showError(ws, services, text::SaveFailed);
    }
    return ok && written;
}

bool SaveAsFile(Workspace& ws, const Services& services) {
    bool chosen = false;
    bool written = false;
    const bool ok = guard(ws.log, "mdifrmMain->SaveAsFile", [&] {
        // An empty name means the dialog was cancelled. chosen stays false, so no error is shown
        // and false is returned.
        const std::string name = services.files.saveFileName(datFileRequest(ws, DatFileSuffix));
        if (name.empty()) {
            return;
        }
        chosen = true;
        // The new name is no edit of its own; the image belongs to it once it is written there.
        ws.history().adopt(ws, [&] {
            ws.DatFilePath = pathFromUtf8(name);
            // The flag is cleared because nothing has been written to the new path yet.
            // SaveDatFile sets it again only after a successful write.
            ws.DatFileHoldsImage = false;
        });
        written = SaveDatFile(ws);
    });
    // A chosen name that could not be written is reported even when the guard itself succeeded. A
    // cancelled dialog is not reported.
    if (!ok || (chosen && !written)) {
        showError(ws, services, WriteFailedEntry);
    }
    return ok && written;
}

bool SaveDatFile(Workspace& ws) {
    return guard(ws.log, "mdifrmMain->SaveDatFile", [&] {
        // Edits still open are a step of their own; the collect is none.
        ws.history().commit(ws);
        // SetConvIicDat collects the editors' values into TempData, so the bytes taken next are
        // the ones written.
        SetConvIicDat(ws);
        const auto bytes = ws.TempData.bytes();
        const std::string data(bytes.begin(), bytes.end());
        // saveFileSafely returns an error code rather than raising. It is turned into a raise, so
        // the flag and the history below stay unchanged and the guard reports failure.
        if (const std::error_code ec = saveFileSafely(ws.DatFilePath, data)) {
            raiseFileError(ws.DatFilePath, ec);
        }
        // Only after a successful write does the path own the image. saved then makes this state
        // the new baseline for the modified test.
        ws.DatFileHoldsImage = true;
        ws.history().saved(ws);
    });
}

}  // namespace rq810

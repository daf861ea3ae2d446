/*
 * Wraps a FileDialogs object and passes each chosen name through checked, which hands it on
 * unchanged or refuses it.
 */
#include "app/typed_path_dialogs.h"

#include "base/safe_file.h"
#include "base/shown_text.h"
#include "text/soft_face.h"
#include "text/soft_face_entries.h"

namespace rq810 {

namespace {}  // namespace

std::string TypedPathDialogs::openFileName(const FileDialogRequest& request) {
    return checked(dialogs_.openFileName(request));
}

std::string TypedPathDialogs::saveFileName(const FileDialogRequest& request) {
    return checked(dialogs_.saveFileName(request));
}

std::string TypedPathDialogs::checked(std::string path) {
    if (typedPathAllowed(path)) {
        return path;
    }
    // escapeControls makes the newline or NUL visible in the message; the empty return reads as a
    // cancelled dialog.
    messages_.show(texts_[text::NoticeTitle],
                   texts_[text::PathWithLineBreak] + "\n" + escapeControls(path), MsgIcon::Warning,
                   MsgButtons::Ok);
    return {};
}

}  // namespace rq810

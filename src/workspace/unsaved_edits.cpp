/*
 * Asks before unsaved edits are thrown away, and carries out a Save answer. MayDiscardEdits first
 * commits any edit still open so that it counts. It returns true at once when nothing is modified.
 * Otherwise it asks with three named buttons. A Save answer goes through SaveEdits, which writes
 * the image's own file when it has one and otherwise falls back to Save As. A failed write shows a
 * critical notice and keeps the action from going on.
 */
#include "workspace/unsaved_edits.h"

#include <string>

#include "base/path_text.h"
#include "base/platform.h"
#include "base/shown_text.h"
#include "text/fill_in.h"
#include "text/soft_face_entries.h"
#include "workspace/data_file.h"
#include "workspace/edit_history.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

// Maps the action to the catalogue entry for its question. The return after the switch covers a
// value outside the three enumerators and falls back to the Replace question.
int questionEntry(DiscardKind kind) {
    switch (kind) {
        case DiscardKind::Replace:
            return text::UnsavedReplaceQuestion;
        case DiscardKind::Clear:
            return text::UnsavedClearQuestion;
        case DiscardKind::Exit:
            return text::UnsavedExitQuestion;
    }
    return text::UnsavedReplaceQuestion;
}

// The question, with the file that Save would write without asking.
std::string questionText(const Workspace& ws, DiscardKind kind) {
    std::string question = ws.SoftFaceText[questionEntry(kind)];
    const std::string& writes = ws.SoftFaceText[text::UnsavedSaveWritesFile];
    // The file line is added only when the image belongs to a file and the catalogue entry is not
    // empty. The path is turned into UTF-8 and its control characters are escaped before it fills
    // the entry's placeholder.
    if (const auto file = imageFile(ws); file && !writes.empty()) {
        question += "\n\n" + fillIn(writes, {escapeControls(utf8Of(*file))});
    }
    return question;
}

}  // namespace

bool SaveEdits(Workspace& ws, const Services& services) {
    if (!imageFile(ws)) {
        return SaveAsFile(ws, services);
    }
    if (SaveDatFile(ws)) {
        return true;
    }
    services.messages.show(ws.SoftFaceText[text::NoticeTitle], ws.SoftFaceText[text::SaveFailed],
                           MsgIcon::Critical, MsgButtons::Ok);
    return false;
}

bool MayDiscardEdits(Workspace& ws, const Services& services, DiscardKind kind) {
    // Committing first turns an edit still open in a window into a recorded step, so the modified
    // check below sees it.
    ws.history().commit(ws);
    if (!ws.history().modified(ws)) {
        return true;
    }
    const MsgAnswer answer = services.messages.ask(
        ws.SoftFaceText[text::NoticeTitle], questionText(ws, kind), MsgIcon::Question,
        MsgButtons::SaveDiscardCancel,
        {ws.SoftFaceText[text::UnsavedSaveButton], ws.SoftFaceText[text::UnsavedDiscardButton],
         ws.SoftFaceText[text::UnsavedCancelButton]});
    switch (answer) {
        case MsgAnswer::Discard:
            return true;
        case MsgAnswer::Save:
            return SaveEdits(ws, services);
        default:
            return false;
    }
}

}  // namespace rq810

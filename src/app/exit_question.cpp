/*
 * Decides whether the tool may end, combining the quit-without-asking flag, the exit question and
 * the unsaved-edits question.
 */
#include "app/exit_question.h"

#include "base/platform.h"
#include "text/soft_face_entries.h"
#include "workspace/edit_history.h"
#include "workspace/unsaved_edits.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {
constexpr int ExitQuestionEntry = 73;
}  // namespace

bool ExitConfirmed(Workspace& ws, MessageBoxes& messages) {
    // The flag skips every question, including the one about unsaved edits.
    if (ws.quitWithoutAsking) {
        return true;
    }
    return messages.show(ws.SoftFaceText[text::NoticeTitle], ws.SoftFaceText[ExitQuestionEntry],
                         MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

bool ExitAllowed(Workspace& ws, const Services& services) {
    if (ws.quitWithoutAsking) {
        return true;
    }
    // The commit records open edits as a step first, so modified sees them.
    ws.history().commit(ws);
    if (ws.history().modified(ws)) {
        return MayDiscardEdits(ws, services, DiscardKind::Exit);
    }
    return ExitConfirmed(ws, services.messages);
}

bool ExitAfterLanguageChange(Workspace& ws, const Services& services) {
    if (!ExitConfirmed(ws, services.messages)) {
        return false;
    }
    ws.history().commit(ws);
    // After Yes, an unmodified image exits at once; otherwise the discard question decides.
    return !ws.history().modified(ws) || MayDiscardEdits(ws, services, DiscardKind::Exit);
}

}  // namespace rq810

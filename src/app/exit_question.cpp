#include "app/exit_question.h"

#include "app/platform.h"
#include "image/workspace.h"

namespace rq810 {

namespace {
constexpr int NoticeTitleEntry = 70;
constexpr int ExitQuestionEntry = 73;
}  // namespace

bool ExitConfirmed(Workspace& ws, MessageBoxes& messages) {
    if (ws.quitWithoutAsking) {
        return true;
    }
    return messages.show(ws.SoftFaceText[NoticeTitleEntry], ws.SoftFaceText[ExitQuestionEntry],
                         MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

}  // namespace rq810

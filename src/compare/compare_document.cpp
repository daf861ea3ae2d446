#include "compare/compare_document.h"

#include "workspace/edit_history.h"
#include "workspace/passes.h"
#include "workspace/workspace.h"

namespace rq810 {

std::vector<CompareEntry> compareDocument(Workspace& ws, const MemoryImage& other) {
    return compareImages(collectedImage(ws), other, ws.SoftFaceText, ws.LanguageCode, ws.log);
}

void takeOtherValues(Workspace& ws, const MemoryImage& other,
                     std::span<const CompareEntry> entries) {
    if (entries.empty()) {
        return;
    }
    // The collect is no user edit; the bits taken and what showing them writes back are one step.
    ws.history().adopt(ws, [&ws] { SetConvIicDat(ws); });
    takeEntryBits(ws.TempData, other, entries);
    SoftDisplay(ws);
    ws.history().commit(ws);
    ws.notifyRestored();
}

}  // namespace rq810

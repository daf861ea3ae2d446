#include "compare/compare_document.h"

#include "workspace/edit_history.h"
#include "workspace/passes.h"
#include "workspace/workspace.h"

namespace rq810 {

std::vector<CompareEntry> compareDocument(Workspace& ws, const MemoryImage& other, bool all) {
    return compareImages(collectedImage(ws), other, ws.SoftFaceText, ws.LanguageCode, ws.log,
                         {.all = all});
}

std::optional<std::string> takeOtherValues(Workspace& ws, const MemoryImage& other,
                                           std::span<const CompareEntry> entries) {
    if (entries.empty()) {
        return std::nullopt;
    }
    if (std::optional<std::string> refusal =
            takeRefusal(collectedImage(ws), other, entries, ws.SoftFaceText)) {
        return refusal;
    }
    // The collect is no user edit; the bits taken and what showing them writes back are one step.
    ws.history().adopt(ws, [&ws] { SetConvIicDat(ws); });
    takeEntryBits(ws.TempData, other, entries);
    SoftDisplay(ws);
    ws.history().commit(ws);
    ws.notifyRestored();
    return std::nullopt;
}

}  // namespace rq810

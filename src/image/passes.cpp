#include "image/passes.h"

#include "image/workspace.h"

namespace rq810 {

void SetConvIicDat(Workspace& ws) {
    OptSelSaveSol(ws, 0);
    // After the radio-wide settings, so the DTMF lock byte they share holds the DTMF value.
    DtmfSetToIic(ws);
}

void SoftDisplay(Workspace& ws) {
    OptSelSaveSol(ws, 1);
    NormaliseOptSel(ws);
    IicToDtmfSet(ws);
    NormaliseDtmfSet(ws);
    ws.notifyDistributed();
}

void NewFileSol(Workspace& ws) {
    ClearDtmfAutoMemTexts(ws);
    guard(ws.log, "mdifrmMain->InitTempArray", [&] { InitTempArray(ws.TempData); });
    OptNowDefSol(ws, 2);
    NormaliseOptSel(ws);
    IicToDtmfSet(ws);
    NormaliseDtmfSet(ws);
    ModelRangeSol(ws);
    OthersParaSol(ws);
    ws.notifyRenewed();
}

}  // namespace rq810

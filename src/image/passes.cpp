#include "image/passes.h"

#include "channels/ch_mem.h"
#include "image/workspace.h"
#include "signalling/dtmf.h"
#include "signalling/msk.h"
#include "signalling/twotone.h"
#include "sysset/sysset.h"

namespace rq810 {

void SetConvIicDat(Workspace& ws) {
    ChInfoSaveSol(ws, 0);
    OptSelSaveSol(ws, 0);
    // After the radio-wide settings, so the DTMF lock byte they share holds the DTMF value.
    DtmfSetToIic(ws);
    TwoToneSetToIic(ws);
}

// The windows' fills write their repairs back; doing it here gives a re-save without any window
// the same bytes.
void SoftDisplay(Workspace& ws) {
    guard(ws.log, "modChMem->SoftDisplay", [&] {
        ChInfoSaveSol(ws, 1);
        OptSelSaveSol(ws, 1);
        NormaliseOptSel(ws);
        IicToDtmfSet(ws);
        NormaliseDtmfSet(ws);
        IicToTwoToneSet(ws);
        TwoToneFillWriteBack(ws);
        MskFillWriteBack(ws.TempData);
        showVfoRecord(ws);
        ShowFreRange(ws);
        ws.notifyDistributed();
    });
}

void NewFileSol(Workspace& ws) {
    ClearDtmfAutoMemTexts(ws);
    BandChDefault(ws);
    guard(ws.log, "mdifrmMain->InitTempArray", [&] { InitTempArray(ws.TempData); });
    ChInfoSaveSol(ws, 1);
    OptNowDefSol(ws, 2);
    NormaliseOptSel(ws);
    IicToDtmfSet(ws);
    NormaliseDtmfSet(ws);
    InitTwoTonePara(ws);
    TwoToneFillWriteBack(ws);
    MskFillWriteBack(ws.TempData);
    showVfoRecord(ws);
    ModelRangeSol(ws);
    OthersParaSol(ws);
    ws.notifyRenewed();
}

}  // namespace rq810

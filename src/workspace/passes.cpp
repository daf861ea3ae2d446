#include "workspace/passes.h"

#include "channels/ch_mem.h"
#include "signalling/dtmf.h"
#include "signalling/msk.h"
#include "signalling/twotone.h"
#include "sysset/sysset.h"
#include "workspace/cross_subsystem.h"
#include "workspace/workspace.h"

namespace rq810 {

void SetConvIicDat(Workspace& ws) {
    ChInfoSaveSol(ws.chMem, ws.TempData, ws.log, 0);
    OptSelSaveSol(ws.sysset, ws.TempData, ws.log, 0);
    // After the radio-wide settings, so the DTMF lock byte they share holds the DTMF value.
    DtmfSetToIic(ws.dtmf, ws.TempData, ws.log);
    TwoToneSetToIic(ws.twoTone, ws.TempData, ws.log);
}

// The windows' fills write their repairs back; doing it here gives a re-save without any window
// the same bytes. The notices of one image come together, opened by the count of its values out
// of range: an erased radio's list then says first what all of it means.
void SoftDisplay(Workspace& ws) {
    ws.log.holdReports();
    guard(ws.log, "modChMem->SoftDisplay", [&] {
        ChInfoSaveSol(ws.chMem, ws.TempData, ws.log, 1);
        OptSelSaveSol(ws.sysset, ws.TempData, ws.log, 1);
        NormaliseOptSel(ws.sysset, ws.log);
        IicToDtmfSet(ws.dtmf, ws.TempData, ws.log);
        NormaliseDtmfSet(ws.dtmf, ws.log);
        IicToTwoToneSet(ws.twoTone, ws.TempData, ws.log);
        TwoToneFillWriteBack(ws.twoTone, ws.log);
        MskFillWriteBack(ws.TempData);
        showOpenedChannels(ws.chMem, ws.log);
        ShowFreRange(ws);
        ws.notifyDistributed();
    });
    ws.log.releaseReports();
}

void NewFileSol(Workspace& ws) {
    ClearDtmfAutoMemTexts(ws.dtmf);
    BandChDefault(ws.chMem, ws.BandIndex);
    guard(ws.log, "mdifrmMain->InitTempArray", [&] { InitTempArray(ws.TempData); });
    ChInfoSaveSol(ws.chMem, ws.TempData, ws.log, 1);
    OptNowDefSol(ws.sysset, ws.ini, ws.LanguageCode, ws.log, 2);
    NormaliseOptSel(ws.sysset, ws.log);
    IicToDtmfSet(ws.dtmf, ws.TempData, ws.log);
    NormaliseDtmfSet(ws.dtmf, ws.log);
    InitTwoTonePara(ws.twoTone, ws.TempData, ws.log);
    TwoToneFillWriteBack(ws.twoTone, ws.log);
    MskFillWriteBack(ws.TempData);
    showVfoRecord(ws.chMem, ws.log);
    ModelRangeSol(ws.sysset, ws.TempData, ws.BandIndex, ws.log);
    OthersParaSol(ws.TempData, ws.log);
    ws.notifyRenewed();
}

}  // namespace rq810

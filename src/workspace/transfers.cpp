/*
 * Does the two image hand-offs of a radio transfer. collectForWrite gathers the edits into
 * TempData within one history step and returns the image to write. takeReadImage puts a read image
 * in place, backs it up, refreshes the displays, detaches the data file and restarts the history.
 */
#include "workspace/transfers.h"

#include "comm/com_date.h"
#include "comm/radio_info.h"
#include "workspace/data_file.h"
#include "workspace/edit_history.h"
#include "workspace/passes.h"
#include "workspace/workspace.h"

namespace rq810 {

MemoryImage collectForWrite(Workspace& ws) {
    MemoryImage collected;
    ws.history().adopt(ws, [&] {
        SetConvIicDat(ws);
        // The copy is taken before WriteComDat, so the returned image does not carry what
        // WriteComDat changes in TempData.
        collected = ws.TempData;
        WriteComDat(ws.TempData, ws.clock, ws.log);
    });
    return collected;
}

BackupResult takeReadImage(Workspace& ws, const MemoryImage& read) {
    ws.TempData = read;
    BackupResult backup = KeepBackup(ws, BackupKind::Read, ws.TempData);
    SoftDisplay(ws);
    ShowSoftVer(ws.comm.radioInfo, ws.TempData, ws.log);
    ShowComDat(ws.comm.radioInfo, ws.TempData, ws.SoftFaceText, ws.log);
    DetachDatFile(ws);
    ws.history().restart(ws);
    return backup;
}

}  // namespace rq810

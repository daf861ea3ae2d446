#include "image/passes.h"

#include "image/workspace.h"
#include "signalling/msk.h"
#include "signalling/twotone.h"

namespace rq810 {

namespace addr {
// Fixed bytes 0, 0, 1, 1 that every new image carries twice.
constexpr std::size_t FixedGroupA = 0x1C24;
constexpr std::size_t FixedGroupB = 0x1C76;
}  // namespace addr

namespace {
void writeFixedGroups(MemoryImage& image) {
    for (std::size_t base : {addr::FixedGroupA, addr::FixedGroupB}) {
        image.set(base, 0);
        image.set(base + 1, 0);
        image.set(base + 2, 1);
        image.set(base + 3, 1);
    }
}
}  // namespace

void SetConvIicDat(Workspace& ws) {
    TwoToneSetToIic(ws);
}

void SoftDisplay(Workspace& ws) {
    IicToTwoToneSet(ws);
    // The windows' fills write these repairs back; doing it here gives a re-save without any
    // window the same bytes.
    TwoToneFillWriteBack(ws);
    MskFillWriteBack(ws.TempData);
    ws.notifyDistributed();
}

void NewFileSol(Workspace& ws) {
    guard(ws.log, "mdifrmMain->InitTempArray", [&] { InitTempArray(ws.TempData); });
    InitTwoTonePara(ws);
    TwoToneFillWriteBack(ws);
    MskFillWriteBack(ws.TempData);
    guard(ws.log, "mdifrmMain->NewFileSol", [&] { writeFixedGroups(ws.TempData); });
    ws.notifyRenewed();
}

}  // namespace rq810

// The distribute and collect passes on arbitrary images, each in a fresh workspace so no input
// depends on what an earlier one left behind: no crash, and a second collect after a distribute
// changes nothing further. The seed corpus holds real images of every band.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "fresh_workspace.h"
#include "workspace/passes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<rq810::Workspace> fresh = rq810::fuzz::freshWorkspace();
    rq810::Workspace& ws = *fresh;
    ws.TempData.fill(0, rq810::ImageSize, rq810::Erased);
    ws.TempData.copyIn(0, std::span(data, std::min(size, rq810::ImageSize)));
    rq810::SoftDisplay(ws);
    rq810::SetConvIicDat(ws);
    const rq810::MemoryImage once = ws.TempData;
    rq810::SoftDisplay(ws);
    rq810::SetConvIicDat(ws);
    if (!(ws.TempData == once)) {
        std::abort();
    }
    return 0;
}

#include "comm/com_date.h"

#include "image/workspace.h"

namespace rq810 {

void WriteComDat(Workspace& ws) {
    guard(ws.log, "modCommun->WriteComDat", [&] {
        const LocalDateTime today = ws.clock.now();
        ws.TempData.set(addr::LastWriteYear, static_cast<uint8_t>(today.year % 100));
        ws.TempData.set(addr::LastWriteMonth, static_cast<uint8_t>(today.month));
        ws.TempData.set(addr::LastWriteDay, static_cast<uint8_t>(today.day));
    });
}

}  // namespace rq810

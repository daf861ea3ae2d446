/*
 * Stamps today's date from the workspace clock into the three last-write bytes of TempData, inside
 * a guard that logs any error under the modCommun label.
 */
#include "comm/com_dat.h"

#include "image/workspace.h"

namespace rq810 {

void WriteComDat(Workspace& ws) {
    guard(ws.log, "modCommun->WriteComDat", [&] {
        const LocalDateTime today = ws.clock.now();
        // Only the year's last two digits are kept, so the value fits one byte.
        ws.TempData.set(addr::LastWriteDate, static_cast<uint8_t>(today.year % 100));
        ws.TempData.set(addr::LastWriteDate + 1, static_cast<uint8_t>(today.month));
        ws.TempData.set(addr::LastWriteDate + 2, static_cast<uint8_t>(today.day));
    });
}

}  // namespace rq810

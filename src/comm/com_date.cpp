/*
 * Writes today's date from the given clock into the year, month and day bytes of the image, with
 * each value stored as a plain binary number. The guard reports any error to the given log.
 */
#include "comm/com_date.h"

#include "base/error_log.h"
#include "base/platform.h"
#include "image/memory_image.h"

namespace rq810 {

void WriteComDat(MemoryImage& TempData, const Clock& clock, ErrorLog& log) {
    guard(log, "modCommun->WriteComDat", [&] {
        const LocalDateTime today = clock.now();
        // The year modulo 100 is stored, so the century is dropped and the value stays within
        // 0..99.
        TempData.set(addr::LastWriteYear, static_cast<uint8_t>(today.year % 100));
        TempData.set(addr::LastWriteMonth, static_cast<uint8_t>(today.month));
        TempData.set(addr::LastWriteDay, static_cast<uint8_t>(today.day));
    });
}

}  // namespace rq810

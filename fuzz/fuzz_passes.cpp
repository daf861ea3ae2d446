// The distribute and collect passes on arbitrary images, each in a fresh workspace so no input
// depends on what an earlier one left behind: no crash, and a second collect after a distribute
// changes nothing further. The seed corpus holds real images of every band.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "app/builtin_settings.h"
#include "app/ini_file.h"
#include "app/startup.h"
#include "image/passes.h"
#include "image/workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const rq810::FixedClock clock;
    // Settings in memory: a fresh copy per input and nothing written to disk.
    rq810::Workspace ws(clock,
                        rq810::IniFile::inMemory("fuzz/Uninstall.exe",
                                                 std::string(rq810::builtinSettingsTemplate())));
    ws.writeSetting("FirRun", "0");
    rq810::StartupHooks hooks;
    rq810::runStartup(ws, rq810::FixedLocale(), hooks);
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

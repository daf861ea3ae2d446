// The distribute and collect passes on arbitrary images (short inputs over an erased image): no
// crash, and a second collect after a distribute changes nothing further.
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "app/builtin_settings.h"
#include "app/ini_file.h"
#include "app/startup.h"
#include "image/passes.h"
#include "image/workspace.h"

namespace {

rq810::Workspace& workspace() {
    static rq810::FixedClock clock;
    static const std::filesystem::path settings =
        std::filesystem::temp_directory_path() / ("rq810-fuzz-passes-" + std::to_string(getpid()));
    static rq810::Workspace* ws = [] {
        rq810::writeWholeFileAtomic(settings, rq810::builtinSettingsTemplate());
        auto* w = new rq810::Workspace(clock, settings);
        w->writeSetting("FirRun", "0");
        rq810::StartupHooks hooks;
        rq810::runStartup(*w, rq810::FixedLocale(), hooks);
        return w;
    }();
    return *ws;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rq810::Workspace& ws = workspace();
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

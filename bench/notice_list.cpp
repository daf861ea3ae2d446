// Time the notice window needs to take in and redisplay the range notices of one read, over eight
// reads of an erased radio in a row: the list grows with every read, the time per read must not.
// --variable-rows shows the list as it was laid out before, every row measured on its own.
#include <QApplication>
#include <QListWidget>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/builtin_settings.h"
#include "channels/ch_mem.h"
#include "diag/ui/frmShowErr.h"
#include "image/memory_image.h"
#include "text/soft_face.h"
#include "workspace/passes.h"
#include "workspace/workspace.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const bool variableRows = argc > 1 && std::strcmp(argv[1], "--variable-rows") == 0;
    QApplication app(argc, argv);
    const std::filesystem::path settings =
        std::filesystem::temp_directory_path() / "rq810-bench-notices.ini";
    std::ofstream(settings) << rq810::builtinSettingsTemplate();
    rq810::FixedClock clock;
    rq810::Workspace ws(clock, settings);
    ws.LanguageCode = rq810::lang::English;
    rq810::LoadSoftFaceText(ws.SoftFaceText, ws.LanguageCode);
    rq810::ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
    QWidget owner;
    owner.resize(1024, 720);
    owner.show();
    rq810::frmShowErr notices(ws.log, &owner);
    auto* list = notices.findChild<QListWidget*>("listShowErr");
    list->setUniformItemSizes(!variableRows);

    constexpr int Reads = 8;
    std::vector<double> ms;
    std::printf("notice window, %d reads of an erased radio in a row%s\n", Reads,
                variableRows ? " (rows of their own heights)" : "");
    for (int read = 1; read <= Reads; ++read) {
        ws.TempData = rq810::MemoryImage{};
        const auto start = std::chrono::steady_clock::now();
        rq810::SoftDisplay(ws);
        QApplication::processEvents();
        list->viewport()->repaint();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        std::printf("  read %d: %5d lines in the list, %8.1f ms\n", read, list->count(), ms.back());
    }
    std::printf("  eighth read / first read: %.2f\n", ms.back() / ms.front());
    std::filesystem::remove(settings);
    return 0;
}

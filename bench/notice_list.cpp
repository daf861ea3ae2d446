// Time and memory of reads of an erased radio in a row while the notice window is open: every
// read raises the same range notices, the list grows until it holds its most lines, and the time
// and memory per read must stay flat. Each read is timed twice: the distribute pass alone (the
// same image in a second workspace that has no window) and the pass with the window taking in
// the notices, laying out and painting its list; the difference is the window's work. Read 1
// includes the window's first layout, so growth is measured from read 2.
// Times are wall clock; the pass with the window also gives its processor time.
// Options: --reads N (40), --variable-rows (each row measured on its own, as the list once was).
#include <QApplication>
#include <QListWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/builtin_settings.h"
#include "base/platform.h"
#include "bench/conditions.h"
#include "bench/figures.h"
#include "channels/ch_mem.h"
#include "diag/ui/frmShowErr.h"
#include "image/memory_image.h"
#include "text/soft_face.h"
#include "workspace/passes.h"
#include "workspace/workspace.h"

namespace {

// Resident memory of the process in MB.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(rq810::memoryPageSize()) / 1e6;
}

using rq810::bench::timeMs;
using rq810::bench::Timing;

void prepare(rq810::Workspace& ws) {
    ws.LanguageCode = rq810::lang::English;
    rq810::LoadSoftFaceText(ws.SoftFaceText, ws.LanguageCode);
    rq810::ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    bool variableRows = false;
    int reads = 40;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--variable-rows") == 0) {
            variableRows = true;
        } else if (std::strcmp(argv[i], "--reads") == 0 && i + 1 < argc) {
            reads = std::max(2, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "bench_notice_list: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    rq810::bench::printStartConditions();
    const std::filesystem::path settings =
        std::filesystem::temp_directory_path() / "rq810-bench-notices.ini";
    std::ofstream(settings) << rq810::builtinSettingsTemplate();
    rq810::FixedClock clock;
    rq810::Workspace ws(clock, settings);
    rq810::Workspace bare(clock, settings);
    prepare(ws);
    prepare(bare);
    QWidget owner;
    owner.resize(1024, 720);
    owner.show();
    rq810::frmShowErr notices(ws, &owner);
    auto* list = notices.findChild<QListWidget*>("listShowErr");
    list->setUniformItemSizes(!variableRows);

    std::printf(
        "notice window, %d reads of an erased radio in a row%s; the list holds at most "
        "%zu lines\n",
        reads, variableRows ? " (rows of their own heights)" : "", rq810::NoticeLineLimit);
    std::printf(
        "timed per read: the distribute pass alone (no window), and the pass with the "
        "window taking in the notices, laying out and painting its list\n");
    std::vector<double> alone;
    std::vector<double> withWindow;
    std::vector<double> withWindowCpu;
    std::vector<double> memory;
    std::vector<int> counts;
    std::size_t linesPerRead = 0;
    std::size_t bareLines = 0;
    for (int read = 1; read <= reads; ++read) {
        bare.TempData = rq810::MemoryImage{};
        const std::size_t bareBefore = bare.log.appended();
        alone.push_back(timeMs([&] { rq810::SoftDisplay(bare); }).wall);
        bareLines = bare.log.appended() - bareBefore;
        ws.TempData = rq810::MemoryImage{};
        const std::size_t before = ws.log.appended();
        const Timing t = timeMs([&] {
            rq810::SoftDisplay(ws);
            QApplication::processEvents();
            list->viewport()->repaint();
        });
        withWindow.push_back(t.wall);
        withWindowCpu.push_back(t.cpu);
        linesPerRead = ws.log.appended() - before;
        memory.push_back(residentMb());
        counts.push_back(list->count());
        std::printf(
            "  read %3d: %5d lines in the list, distribute alone %7.1f ms, with the window "
            "%7.1f ms (window's work %7.1f ms; cpu %7.1f ms), resident %6.1f MB\n",
            read, list->count(), alone.back(), withWindow.back(), withWindow.back() - alone.back(),
            withWindowCpu.back(), memory.back());
    }
    std::printf("each read: %zu notices of two lines each (without the window: %zu)\n",
                linesPerRead / 2, bareLines / 2);
    const auto growth = [&](int from, const char* what, const std::vector<double>& v,
                            const char* unit) {
        const double base = v[static_cast<std::size_t>(from - 1)];
        // The slope through every read from `from` on, not the difference of two of them.
        const double perRead = rq810::bench::slope({v.begin() + (from - 1), v.end()});
        std::printf("growth read %d to read %d, %s: %+.2f %s per read, ratio %.2f\n", from, reads,
                    what, perRead, unit, base > 0 ? v.back() / base : 0.0);
    };
    growth(2, "distribute alone", alone, "ms");
    growth(2, "with the window", withWindow, "ms");
    growth(2, "with the window, cpu", withWindowCpu, "ms");
    growth(2, "resident memory", memory, "MB");
    // Once the list holds its most lines, every read drops as many as it adds.
    const auto full = std::adjacent_find(counts.begin(), counts.end());
    if (full == counts.end() || full + 1 == counts.end() - 1) {
        std::printf("the list is not yet full two reads before the last\n");
    } else {
        const int from = static_cast<int>(full - counts.begin()) + 2;
        std::printf("the list stays full from read %d on\n", from);
        growth(from, "with the window, cpu", withWindowCpu, "ms");
        growth(from, "resident memory", memory, "MB");
    }
    rq810::bench::printEndConditions();
    std::filesystem::remove(settings);
    return 0;
}

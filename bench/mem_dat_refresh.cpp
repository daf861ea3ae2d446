// Time of a refresh of the memory data viewer in a shown window after every byte of the 8 KiB image
// changed: the core compares and marks all cells, the model announces the change and the view
// paints the rows it shows (not the rows scrolled out of sight). The fill button's collect pass and
// date stamp, which precede its refresh, are not timed. Options: --rounds N (50).
#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "bench/conditions.h"
#include "bench/figures.h"
#include "diag/ui/frmMemDat.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int rounds = 50;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "bench_mem_dat_refresh: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    rq810::bench::printStartConditions();
    rq810::FixedClock clock;
    rq810::Workspace ws(clock, std::filesystem::temp_directory_path() / "rq810-bench-none.ini");
    rq810::frmMemDat viewer(ws);
    viewer.resize(700, 900);
    viewer.show();
    auto* view = viewer.findChild<QTableView*>("vsfgGridMemDat");

    std::mt19937 random(810);
    std::vector<rq810::bench::Timing> runs;
    for (int round = 0; round < rounds; ++round) {
        for (uint8_t& byte : ws.TempData.bytes()) {
            byte = static_cast<uint8_t>(random());
        }
        runs.push_back(rq810::bench::timeMs([&] {
            viewer.TableFreDat();
            view->viewport()->repaint();
            QApplication::processEvents();
        }));
    }
    const int rows = view->model()->rowCount();
    const int first = view->rowAt(0);
    const int last = view->rowAt(view->viewport()->height() - 1);
    const int painted = (last < 0 ? rows - 1 : last) - std::max(first, 0) + 1;
    std::printf("memory data viewer, refresh after every byte changed (%d rounds)\n", rounds);
    std::printf(
        "timed: compare and mark all %zu cells, the model's change signal, paint of the "
        "%d of %d rows in view (window %dx%d)\n",
        rq810::MemoryImage::size(), painted, rows, viewer.width(), viewer.height());
    std::printf("left out: rows out of view, the fill button's collect pass and date stamp\n");
    std::printf("  %s\n", rq810::bench::timingText(runs).c_str());
    rq810::bench::printEndConditions();
    return 0;
}

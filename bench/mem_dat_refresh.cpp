// Time of a full refresh of the memory data viewer: every cell of a 8 KiB image read, compared,
// marked and drawn again in a shown window.
#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "diag/ui/frmMemDat.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    rq810::FixedClock clock;
    rq810::Workspace ws(clock, std::filesystem::temp_directory_path() / "rq810-bench-none.ini");
    rq810::frmMemDat viewer(ws);
    viewer.resize(700, 900);
    viewer.show();
    auto* view = viewer.findChild<QTableView*>("vsfgGridMemDat");

    std::mt19937 random(810);
    constexpr int Rounds = 50;
    std::vector<double> ms;
    for (int round = 0; round < Rounds; ++round) {
        for (uint8_t& byte : ws.TempData.bytes()) {
            byte = static_cast<uint8_t>(random());
        }
        const auto start = std::chrono::steady_clock::now();
        viewer.TableFreDat();
        view->viewport()->repaint();
        QApplication::processEvents();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("memory data viewer, full refresh of %d rows with every byte changed (%d rounds)\n",
                viewer.findChild<QTableView*>("vsfgGridMemDat")->model()->rowCount(), Rounds);
    std::printf("  median %.2f ms   max %.2f ms\n", ms[ms.size() / 2], ms.back());
    return 0;
}

// Start-up time from a settings file of 1 MiB of short lines (blank lines and short keys in
// section Setting, after the installed template's keys), next to the installed template alone:
// the start-up of the core as the command line runs it, `rq810-cli info` as a whole process, and
// the desktop tool's main window up to the end of its load handler (offscreen).
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ui/mdifrmMain.h"
#include "app/ui/window_set.h"
#include "base/builtin_settings.h"
#include "bench/conditions.h"
#include "bench/figures.h"
#include "widgets/qt_platform.h"
#include "workspace/startup.h"
#include "workspace/workspace.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t PaddedSize = 1 << 20;
constexpr int Runs = 5;

std::string startedTemplate() {
    std::string text(rq810::builtinSettingsTemplate());
    text.replace(text.find("FirRun=1"), 8, "FirRun=0");
    return text;
}

// The template with short lines after the keys of section Setting, up to exactly PaddedSize.
std::string paddedSettings() {
    const std::string text = startedTemplate();
    const std::size_t at = text.find("\n[", text.find("[Setting]")) + 1;
    std::string filler;
    const std::size_t room = PaddedSize - text.size();
    for (int n = 0; filler.size() + 16 < room; ++n) {
        filler += n % 2 == 0 ? "\n" : "k" + std::to_string(n) + "=1\n";
    }
    filler.append(room - filler.size(), '\n');
    return text.substr(0, at) + filler + text.substr(at);
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void printRow(const char* what, std::vector<double> ms) {
    std::printf("  %-36s", what);
    for (double m : ms) {
        std::printf(" %8.1f", m);
    }
    std::printf("   %s ms\n", rq810::bench::spreadText(std::move(ms)).c_str());
}

class NoWindows : public rq810::StartupHooks {};

// Wall time; cpuMs gets the processor time the start-up took.
double coreStart(const fs::path& settings, double& cpuMs) {
    const std::clock_t cpuStart = std::clock();
    const auto start = Clock::now();
    rq810::FixedClock clock;
    rq810::Workspace ws(clock, settings);
    NoWindows hooks;
    if (rq810::runStartup(ws, rq810::FixedLocale(), hooks) != rq810::StartOutcome::Started) {
        std::fprintf(stderr, "start-up failed\n");
        std::exit(1);
    }
    const double wall = msSince(start);
    cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return wall;
}

double cliInfo(const fs::path& cli, const fs::path& settings, const fs::path& image) {
    const std::string command = cli.string() + " info --settings '" + settings.string() + "' '" +
                                image.string() + "' > /dev/null";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "%s failed\n", command.c_str());
        std::exit(1);
    }
    return msSince(start);
}

double desktopStart(const fs::path& settings) {
    const auto start = Clock::now();
    rq810::SystemClock clock;
    rq810::Workspace ws(clock, settings);
    rq810::QtMessageBoxes messages;
    rq810::QtFileDialogs files;
    rq810::QtLocaleSource locale;
    rq810::mdifrmMain main(ws, {messages, files, locale});
    rq810::registerWindows(main, ws, {messages, files, locale});
    if (main.Form_Load() != rq810::StartOutcome::Started) {
        std::fprintf(stderr, "desktop start-up failed\n");
        std::exit(1);
    }
    return msSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // --cli PATH times another build of the command line (an earlier version, say).
    fs::path cliProgram = fs::path(RQ810_BIN_DIR) / "rq810-cli";
    const QStringList args = QCoreApplication::arguments();
    if (const qsizetype at = args.indexOf("--cli"); at > 0 && at + 1 < args.size()) {
        cliProgram = args[at + 1].toStdString();
    }
    const fs::path dir = fs::temp_directory_path() / "rq810-bench-settings";
    fs::create_directories(dir);
    const fs::path image = dir / "erased.dat";
    std::ofstream(image, std::ios::binary) << std::string(8192, '\xFF');

    const std::pair<const char*, std::string> files[] = {
        {"installed template", startedTemplate()},
        {"1 MiB of short lines", paddedSettings()},
    };
    rq810::bench::printStartConditions();
    std::printf("start-up times in ms, %d runs each; command line: %s\n", Runs, cliProgram.c_str());
    for (const auto& [name, text] : files) {
        const fs::path settings = dir / "Uninstall.exe";
        std::ofstream(settings, std::ios::binary | std::ios::trunc) << text;
        std::printf("%s (%zu bytes):\n", name, text.size());
        std::vector<double> core, coreCpu, cli, desktop;
        for (int run = 0; run < Runs; ++run) {
            double cpu = 0;
            core.push_back(coreStart(settings, cpu));
            coreCpu.push_back(cpu);
            cli.push_back(cliInfo(cliProgram, settings, image));
            desktop.push_back(desktopStart(settings));
        }
        printRow("core start-up", core);
        printRow("core start-up, processor time", coreCpu);
        printRow("rq810-cli info (process)", cli);
        printRow("desktop main window, load handler", desktop);
    }
    fs::remove_all(dir);
    rq810::bench::printEndConditions();
    return 0;
}

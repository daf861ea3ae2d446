/*
 * Shows a single transfer's progress on standard error as one bar line, fed by the controller's
 * progress and try-count signals. Retry notices, and trace lines when asked for, are written
 * without garbling the bar: the bar's line is cleared, the message written, and the bar drawn
 * again. begin resets the bar for a new phase; endBar, also run on destruction, ends the bar's
 * line. When standard error is not a terminal, draw does nothing, but retry and trace lines are
 * still written.
 */
#include "cli/progress_bar.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "base/platform.h"
#include "cli/cli.h"
#include "comm/comm_texts.h"
#include "comm/retry_notice.h"

namespace rq810::cli {

namespace {
constexpr int BarWidth = 40;
}  // namespace

// Trace and timing signals are connected only when trace is asked for.
Console::Console(TransferController& controller, bool trace) : bar_(isTerminal(StandardError)) {
    connect(&controller, &TransferController::progress, this, &Console::onProgress);
    connect(&controller, &TransferController::tryCount, this, &Console::onTryCount);
    connect(&controller, &TransferController::retrying, this, &Console::onRetrying);
    if (trace) {
        connect(&controller, &TransferController::traceLine, this, &Console::onTraceLine);
        connect(&controller, &TransferController::exchangeTimed, this, &Console::onExchangeTimed);
    }
}

Console::~Console() {
    endBar();
}

void Console::begin(TransferPhase phase) {
    // The phase's name from the English catalogue labels the bar; the percent and failures restart
    // at zero.
    what_ = englishTexts()[phaseEntry(phase)].c_str();
    percent_ = 0;
    failures_ = 0;
    draw();
}

void Console::endBar() {
    if (drawn_) {
        std::fputc('\n', stderr);
        drawn_ = false;
    }
}

void Console::onProgress(int percent) {
    percent_ = percent;
    draw();
}

void Console::onTryCount(int failures) {
    failures_ = failures;
    draw();
}

// Above the bar, which is drawn again below it.
void Console::onRetrying(const RetryNotice& notice) {
    if (drawn_) {
        // A carriage return and an erase to the end of line clear the bar before the retry line
        // takes its place.
        std::fputs("\r\033[K", stderr);
    }
    std::fputs((retryText(englishTexts(), notice) + "\n").c_str(), stderr);
    if (drawn_) {
        draw();
    } else {
        // With no bar to redraw, the retry line still needs its flush.
        std::fflush(stderr);
    }
}

void Console::onTraceLine(const QString& line) {
    if (drawn_) {
        std::fputs("\r\033[K", stderr);
    }
    // Trace goes to standard output. With a bar shown, standard output is flushed before the
    // redraw, so the trace line lands above the bar.
    std::cout << line.toStdString() << '\n';
    if (drawn_) {
        std::cout.flush();
        draw();
    }
}

void Console::onExchangeTimed(const ExchangeTiming& timing) {
    onTraceLine(QString::fromStdString(exchangeTimingLine(timing)));
}

void Console::draw() {
    if (!bar_) {
        return;
    }
    // For example, 37 percent gives 37 * 40 / 100 = 14 '#' and 26 '.'; %-9s pads the phase name to
    // nine columns.
    const int filled = percent_ * BarWidth / 100;
    std::fprintf(stderr, "\r%-9s [%s%s] %3d %%", what_, std::string(filled, '#').c_str(),
                 std::string(BarWidth - filled, '.').c_str(), percent_);
    if (failures_ > 0) {
        std::fprintf(stderr, "  failures: %d", failures_);
    }
    std::fflush(stderr);
    drawn_ = true;
}

}  // namespace rq810::cli

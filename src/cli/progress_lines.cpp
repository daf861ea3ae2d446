/*
 * Keeps each port's progress state and returns the text to write, leaving the writing to the
 * caller. On a terminal, draw rewrites the whole block in place from its first line; aside erases
 * it before other output, and restore draws it again after. Elsewhere, update returns one plain
 * line only on a first showing, on a change of stage or phase, or when a running phase crosses a
 * 25 percent step.
 */
#include "cli/progress_lines.h"

#include <algorithm>

#include "base/shown_text.h"

namespace rq810::cli {

namespace {

constexpr const char* ClearLine = "\033[K";
constexpr const char* ClearBelow = "\033[J";
constexpr int NarrowestColumns = 20;

// An empty string for zero: a cursor-up sequence with parameter 0 still moves one line, and a
// one-port block needs no move.
std::string cursorUp(std::size_t lines) {
    return lines == 0 ? std::string() : "\033[" + std::to_string(lines) + "A";
}

// Cut to at most `width` bytes without splitting a UTF-8 character.
std::string cut(std::string text, std::size_t width) {
    // Steps back over UTF-8 continuation bytes, 10xxxxxx. With width 5 and a two-byte character in
    // bytes 4 and 5, text[5] is a continuation byte, so the text is cut to 4 bytes.
    if (text.size() <= width) {
        return text;
    }
    std::size_t end = width;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    return text;
}

}  // namespace

ProgressLines::ProgressLines(std::vector<std::string> ports, const SoftFaceCatalogue& texts,
                             bool terminal, int columns)
    : ports_(std::move(ports)),
      states_(ports_.size()),
      shown_(ports_.size(), false),
      texts_(texts),
      terminal_(terminal),
      // The last column stays free: a line that fills it makes some terminals wrap early.
      columns_(static_cast<std::size_t>(std::max(columns, NarrowestColumns) - 1)) {}

std::string ProgressLines::line(std::size_t port) const {
    // A port name is the user's: a terminal escape in it is shown, never carried out.
    return escapeControls(ports_[port]) + ": " + portProgressText(texts_, states_[port]);
}

std::string ProgressLines::update(std::size_t port, const PortProgress& progress) {
    const PortProgress before = states_[port];
    states_[port] = progress;
    const bool first = !shown_[port];
    shown_[port] = true;
    if (terminal_) {
        // On a terminal the whole block is redrawn on a port's first showing, on any change, or
        // after aside left it erased.
        return first || progress != before || !drawn_ ? draw() : std::string();
    }
    const bool sameStep = progress.stage == before.stage && progress.phase == before.phase;
    // For example, 30 then 45 percent gives 30 / 25 = 1 and 45 / 25 = 1, so no line; 52 gives 2,
    // so a line is written.
    if (!first && sameStep &&
        (progress.stage != PortStage::Running ||
         progress.percent / PlainStepPercent <= before.percent / PlainStepPercent)) {
        return {};
    }
    return line(port) + "\n";
}

std::string ProgressLines::draw() {
    std::string out;
    // The block's last line ends without a newline, so the cursor is on it; moving up ports - 1
    // lines reaches the first line.
    if (drawn_) {
        out += "\r" + cursorUp(ports_.size() - 1);
    }
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        out += ClearLine + cut(line(i), columns_) + (i + 1 < ports_.size() ? "\n" : "");
    }
    drawn_ = true;
    return out;
}

std::string ProgressLines::aside() {
    if (!drawn_) {
        return {};
    }
    drawn_ = false;
    // Back to the block's first line, with everything below it erased.
    return "\r" + cursorUp(ports_.size() - 1) + ClearBelow;
}

std::string ProgressLines::restore() {
    return terminal_ && !drawn_ ? draw() : std::string();
}

std::string ProgressLines::finish() {
    if (!drawn_) {
        return {};
    }
    // The block's last line had no newline; this one puts the cursor below it.
    drawn_ = false;
    return "\n";
}

}  // namespace rq810::cli

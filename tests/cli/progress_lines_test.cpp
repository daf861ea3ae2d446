// The per-port progress lines of a fleet run: redrawn in place on a terminal (checked on a small
// terminal model that obeys the few control sequences used), plain lines in a pipe or a log.

#include "cli/progress_lines.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace rq810::cli {
namespace {

// Loads the English soft-face texts into a test bench's workspace and returns the catalogue by
// value, so the bench can go out of scope.
SoftFaceCatalogue english() {
    test::TestBench b;
    b.ws.LanguageCode = lang::English;
    LoadSoftFaceText(b.ws.SoftFaceText, b.ws.LanguageCode);
    return b.ws.SoftFaceText;
}

// What a terminal shows after the bytes: carriage return, line feed (as a tty's output does, to
// the start of the next line), cursor up, erase to the end of the line or of the screen.
class Screen {
  public:
    // Bytes are taken one at a time, so a character of several UTF-8 bytes fills as many columns.
    // For "\033[2A" the digits give n = 2 and the cursor goes up two rows. An ASSERT or FAIL
    // inside this void method only ends the feed; the test still records the failure.
    void feed(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c == '\r') {
                col_ = 0;
            } else if (c == '\n') {
                ++row_;
                col_ = 0;
            } else if (c == '\033') {
                // at() throws rather than reading past the end when a sequence is cut off.
                ASSERT_EQ(bytes.at(i + 1), '[');
                std::size_t end = i + 2;
                int n = 0;
                while (std::isdigit(static_cast<unsigned char>(bytes.at(end))) != 0) {
                    n = n * 10 + (bytes[end++] - '0');
                }
                switch (bytes.at(end)) {
                    case 'A':
                        // A missing count gives n = 0, and this treats it as one row, so "\033[A"
                        // moves up one row.
                        row_ -= std::max(n, 1);
                        ASSERT_GE(row_, 0);
                        break;
                    case 'K':
                        // Taking the minimum means erasing with the cursor past the end of the
                        // text never lengthens the line.
                        line().resize(std::min(line().size(), col_));
                        break;
                    case 'J':
                        line().resize(std::min(line().size(), col_));
                        // Unlike K, J also drops every row below the cursor.
                        rows_.resize(static_cast<std::size_t>(row_) + 1);
                        break;
                    default:
                        FAIL() << "unexpected sequence " << bytes.substr(i, end - i + 1);
                }
                // Leaves i on the final letter, so the loop's ++i resumes after the sequence.
                i = end;
            } else {
                std::string& l = line();
                // Writing past the end of the text pads the gap with blanks first.
                if (l.size() <= col_) {
                    l.resize(col_ + 1, ' ');
                }
                l[col_++] = c;
            }
        }
    }
    // The lines with text, top to bottom.
    std::vector<std::string> shown() const {
        // Trailing empty rows are dropped, such as the one a final line feed opens.
        std::vector<std::string> out = rows_;
        while (!out.empty() && out.back().empty()) {
            out.pop_back();
        }
        return out;
    }
    int row() const { return row_; }

  private:
    // Rows are created only when the cursor reaches them.
    std::string& line() {
        if (rows_.size() <= static_cast<std::size_t>(row_)) {
            rows_.resize(static_cast<std::size_t>(row_) + 1);
        }
        return rows_[static_cast<std::size_t>(row_)];
    }
    std::vector<std::string> rows_;
    int row_ = 0;
    std::size_t col_ = 0;
};

using Lines = std::vector<std::string>;

// Terminal mode at 80 columns. Each update returns the bytes to draw, and the screen model shows
// what they leave behind.
TEST(ProgressLines, OnATerminalEachPortKeepsOneLineUpdatedInPlace) {
    const SoftFaceCatalogue texts = english();
    ProgressLines lines({"/dev/ttyUSB0", "/dev/ttyUSB1"}, texts, true, 80);
    Screen screen;
    screen.feed(lines.update(0, {}));
    screen.feed(lines.update(1, {}));
    EXPECT_EQ(screen.shown(),
              (Lines{"/dev/ttyUSB0: waiting for a radio", "/dev/ttyUSB1: waiting for a radio"}));

    // Only the state left after these updates is checked: 34 write steps for port 1 leave it on
    // its last line, and port 0's change redraws its own line.
    screen.feed(lines.update(1, {PortStage::Found}));
    screen.feed(lines.update(1, {PortStage::Running, TransferPhase::Write, 3}));
    screen.feed(lines.update(0, {PortStage::Found}));
    for (int p = 3; p <= 100; p += 3) {
        screen.feed(lines.update(1, {PortStage::Running, TransferPhase::Write, p}));
    }
    screen.feed(lines.update(1, {PortStage::Running, TransferPhase::Verify, 12}));
    EXPECT_EQ(screen.shown(),
              (Lines{"/dev/ttyUSB0: found a radio", "/dev/ttyUSB1: verifying 12 %"}));
    // The same state again yields no bytes at all.
    EXPECT_TRUE(lines.update(1, {PortStage::Running, TransferPhase::Verify, 12}).empty())
        << "nothing is drawn again when nothing changed";

    // A job line goes above the block, which is drawn again below it.
    screen.feed(lines.update(1, {PortStage::Done}));
    // aside() clears the block so a plain job line can be printed, and restore() draws the block
    // again below that line.
    screen.feed(lines.aside());
    screen.feed("/dev/ttyUSB1: written, verified (14.2 s)\n");
    screen.feed(lines.restore());
    screen.feed(lines.update(0, {PortStage::Refused}));
    EXPECT_EQ(screen.shown(),
              (Lines{"/dev/ttyUSB1: written, verified (14.2 s)",
                     "/dev/ttyUSB0: refused: the radio is of another band", "/dev/ttyUSB1: done"}));
    screen.feed(lines.finish());
    // After finish() the cursor sits on row 3, just under the two block lines and the job line
    // above them.
    EXPECT_EQ(screen.row(), 3) << "the shell's prompt comes below the block";
}

// The path holds Ü and ï as two bytes each, at byte offsets 22 and 25. Widths 23 to 28 allow 22 to
// 27 bytes, so the cut falls before, inside and after those letters. For example, 24 columns would
// allow 23 bytes, which would split Ü, so 22 must be shown.
TEST(ProgressLines, ALineLongerThanTheTerminalIsCutSoTheBlockStaysInPlace) {
    const SoftFaceCatalogue texts = english();
    const std::string path = "/dev/serial/by-id/usb-Ünïcode_Adapter-if00-port0";
    for (int columns : {23, 24, 25, 26, 27, 28}) {
        SCOPED_TRACE(columns);
        ProgressLines lines({path, "/dev/ttyS0"}, texts, true, columns);
        Screen screen;
        screen.feed(lines.update(0, {PortStage::Running, TransferPhase::Write, 50}));
        // A second redraw of the same line must replace it in place; two lines shown means the
        // block did not drift.
        screen.feed(lines.update(0, {PortStage::Running, TransferPhase::Write, 53}));
        const Lines shown = screen.shown();
        ASSERT_EQ(shown.size(), 2u);
        // At least one column is always left free.
        EXPECT_LT(shown[0].size(), static_cast<std::size_t>(columns));
        EXPECT_EQ(shown[0], path.substr(0, shown[0].size()));
        // The first byte left out must not be a UTF-8 continuation byte (10xxxxxx), so the cut
        // never falls inside a character.
        EXPECT_NE(static_cast<unsigned char>(path.at(shown[0].size())) & 0xC0, 0x80)
            << "no character is split";
        EXPECT_EQ(shown[1], std::string("/dev/ttyS0: waiting for a radio")
                                .substr(0, static_cast<std::size_t>(columns) - 1));
    }
}

// In pipe mode, a progress line is printed only when the value enters a new quarter band (0-24,
// 25-49, 50-74, 75-99, 100). Of 0, 10, 24, 25, 49, 50, 99 and 100 that prints 0, 25, 50, 99 and
// 100. A new phase starts again at 0 %.
TEST(ProgressLines, ElsewhereEachChangeIsOnePlainLineAndProgressEveryQuarter) {
    const SoftFaceCatalogue texts = english();
    ProgressLines lines({"/dev/ttyUSB0"}, texts, false, 80);
    std::string out = lines.update(0, {});
    out += lines.update(0, {PortStage::Found});
    for (TransferPhase phase : {TransferPhase::VersionRead, TransferPhase::Write}) {
        for (int p : {0, 10, 24, 25, 49, 50, 99, 100}) {
            out += lines.update(0, {PortStage::Running, phase, p});
        }
    }
    out += lines.update(0, {PortStage::Failed});
    // In this mode aside, restore and finish add nothing.
    out += lines.aside() + lines.restore() + lines.finish();
    EXPECT_EQ(out,
              "/dev/ttyUSB0: waiting for a radio\n"
              "/dev/ttyUSB0: found a radio\n"
              "/dev/ttyUSB0: reading the version 0 %\n"
              "/dev/ttyUSB0: reading the version 25 %\n"
              "/dev/ttyUSB0: reading the version 50 %\n"
              "/dev/ttyUSB0: reading the version 99 %\n"
              "/dev/ttyUSB0: reading the version 100 %\n"
              "/dev/ttyUSB0: writing 0 %\n"
              "/dev/ttyUSB0: writing 25 %\n"
              "/dev/ttyUSB0: writing 50 %\n"
              "/dev/ttyUSB0: writing 99 %\n"
              "/dev/ttyUSB0: writing 100 %\n"
              "/dev/ttyUSB0: failed\n");
}

}  // namespace
}  // namespace rq810::cli

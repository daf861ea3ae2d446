/*
 * Implements the memory viewer's byte conversions, the grid of shown bytes and the part fill. The
 * conversions turn a cell's hexadecimal text into binary digits, a bit list and a decimal value
 * for CellTipHint. For each address, MemDatGrid keeps the byte last shown (or Empty) and a red
 * mark. refresh compares the image with those bytes, while editCell and showRange update them
 * without marking. PartFill reads the dialog's fields through readPartFill, fills the image and
 * shows the filled range.
 */
#include "diag/mem_dat.h"

#include <algorithm>
#include <cstdio>

#include "base/ascii_text.h"
#include "base/convert.h"
#include "base/error_log.h"

namespace rq810 {

namespace {

// The cap for B_To_D; a value above it is reported as an overflow.
constexpr int Int16Max = 32767;
constexpr int ByteMax = 255;

// The number a text of digits of the given base stands for, held at limit once it gets there;
// empty when the text is empty or holds anything else.
std::optional<int> readDigits(std::string_view text, int base, int limit) {
    text = trimmedView(text);
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0 || digit >= base) {
            return std::nullopt;
        }
        value = std::min(limit, value * base + digit);
    }
    return value;
}

// An unknown format gives 0, which readPartFill takes as unreadable.
int baseOfFormat(std::string_view format) {
    if (format == "H") {
        return 16;
    }
    if (format == "D") {
        return 10;
    }
    if (format == "B") {
        return 2;
    }
    return 0;
}

}  // namespace

std::string H_To_B(std::string_view text) {
    std::string bits;
    for (char c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0) {
            continue;
        }
        // Bits go from high to low, so 'A' (10) gives "1010".
        for (int bit = 3; bit >= 0; --bit) {
            bits += ((digit >> bit) & 1) ? '1' : '0';
        }
    }
    return bits;
}

int B_To_D(ErrorLog& log, std::string_view bits) {
    int value = 0;
    guard(log, "frmMemDat->B_To_D", [&] {
        for (char c : bits) {
            // A non-digit adds 0, and a digit above 1 adds its own value, so "12" gives 2*1+2 = 4.
            const int next = 2 * value + ((c >= '0' && c <= '9') ? c - '0' : 0);
            if (next > Int16Max) {
                // Leaves the guard before value takes next, so the value returned is the last one
                // within range.
                raiseError(err::Overflow);
            }
            value = next;
        }
    });
    return value;
}

std::string B_To_BitShow(std::string_view bits) {
    std::string show;
    const int n = static_cast<int>(bits.size());
    // i counts bit positions down from n-1 while bits is read from its front, so bits[0] is
    // labelled B(n-1). For "00001010" the result runs B7:0 to B4:0, two extra blanks, then B3:1
    // B2:0 B1:1 B0:0.
    for (int i = n - 1; i >= 0; --i) {
        show += "B" + std::to_string(i) + ":" + bits[static_cast<std::size_t>(n - 1 - i)] + " ";
        if (i == 4) {
            show += "  ";
        }
    }
    return show;
}

std::string CellTipHint(ErrorLog& log, int address, std::string_view cellText) {
    return guardOr(log, "frmMemDat->CellTipHint", std::string{}, [&] {
        char addressText[8];
        std::snprintf(addressText, sizeof addressText, "%04X", static_cast<unsigned>(address));
        const std::string bits = H_To_B(cellText);
        // The labels around the values are fixed text. The decimal value comes from the binary
        // digits, so an empty cell shows 0.
        return "地址为: 0x" + std::string(addressText) + "    二进制:" + bits + "    " +
               B_To_BitShow(bits) + "    十进制" + std::to_string(B_To_D(log, bits)) + "    \r\n";
    });
}

// The address is clamped to 0..DatNum, and both vectors get one slot per address, so a negative
// argument still gives one cell.
MemDatGrid::MemDatGrid(int highestAddress)
    : highest_(std::clamp(highestAddress, 0, DatNum)),
      shown_(static_cast<std::size_t>(highest_) + 1, Empty),
      red_(static_cast<std::size_t>(highest_) + 1, false) {}

std::string MemDatGrid::rowLabel(int row) {
    char label[8];
    // Row r starts at address r*16, so row 3 gives "0030H".
    std::snprintf(label, sizeof label, "%04XH", static_cast<unsigned>(row * MemDatColumns));
    return label;
}

std::string MemDatGrid::cellText(int address) const {
    if (!hasCell(address)) {
        return {};
    }
    const int16_t value = shown_[static_cast<std::size_t>(address)];
    // Empty (-1), not 0, marks a cell never shown, since int16_t holds every byte value and -1 as
    // well.
    return value == Empty ? std::string{} : FormatByteDat(value);
}

bool MemDatGrid::isRed(int address) const {
    return hasCell(address) && red_[static_cast<std::size_t>(address)];
}

int MemDatGrid::refresh(const MemoryImage& image) {
    // The marks of the previous refresh are cleared first, so red shows only this refresh's
    // changes.
    setDefaultColour();
    int lastChanged = -1;
    for (int i = 0; i <= highest_; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const uint8_t byte = image.at(index);
        // A cell that was Empty takes its byte without turning red, so the first refresh marks
        // nothing.
        if (shown_[index] != Empty && shown_[index] != byte) {
            red_[index] = true;
            lastChanged = i;
        }
        shown_[index] = byte;
    }
    return lastChanged;
}

void MemDatGrid::setDefaultColour() {
    std::fill(red_.begin(), red_.end(), false);
}

bool MemDatGrid::editCell(MemoryImage& image, int address, std::string_view text) {
    text = trimmedView(text);
    // Trimmed before the size check, so " 7F " is accepted.
    if (!hasCell(address) || text.size() > 2) {
        return false;
    }
    const std::optional<int> value = readDigits(text, 16, ByteMax);
    if (!value) {
        return false;
    }
    image.set(static_cast<std::size_t>(address), static_cast<uint8_t>(*value));
    // Also stored in shown_, so the next refresh does not mark this edit red.
    shown_[static_cast<std::size_t>(address)] = static_cast<int16_t>(*value);
    return true;
}

void MemDatGrid::showRange(const MemoryImage& image, int first, int last) {
    // Both ends are clamped to the grid; nothing turns red here.
    for (int i = std::max(first, 0); i <= std::min(last, highest_); ++i) {
        shown_[static_cast<std::size_t>(i)] = image.at(static_cast<std::size_t>(i));
    }
}

int TableFreDat(const MemoryImage& TempData, ErrorLog& log, MemDatGrid& grid) {
    // guardOr gives -1 when the refresh fails, the same value as no change.
    return guardOr(log, "modMemDat->TableFreDat", -1, [&] { return grid.refresh(TempData); });
}

std::optional<PartFillRange> readPartFill(const PartFillFields& fields) {
    const int base = baseOfFormat(fields.format);
    if (base == 0) {
        return std::nullopt;
    }
    const std::optional<int> value = readDigits(fields.value, base, ByteMax);
    // Start is held at DatNum+1, one past the last address, so a start beyond the image lies above
    // any end and the fill writes nothing.
    const std::optional<int> start = readDigits(fields.start, 16, DatNum + 1);
    const std::optional<int> end = readDigits(fields.end, 16, DatNum);
    if (!value || !start || !end) {
        return std::nullopt;
    }
    return PartFillRange{static_cast<uint8_t>(*value), *start, *end};
}

bool PartFill(MemoryImage& TempData, ErrorLog& log, MemDatGrid& grid,
              const PartFillFields& fields) {
    bool ran = false;
    guard(log, "frmPartFill->cmdFillData_Click", [&] {
        const std::optional<PartFillRange> fill = readPartFill(fields);
        if (!fill) {
            // Leaves the guard before ran is set, so the caller sees false.
            raiseError(err::TypeMismatch, "frmPartFill");
        }
        // A reversed range is not an error: it writes nothing yet still counts as run.
        if (fill->start <= fill->end) {
            const auto count = static_cast<std::size_t>(fill->end - fill->start + 1);
            TempData.fill(static_cast<std::size_t>(fill->start), count, fill->value);
            grid.showRange(TempData, fill->start, fill->end);
        }
        ran = true;
    });
    return ran;
}

}  // namespace rq810

#pragma once
// The memory data viewer's rules: the hexadecimal dump of the image as of the last refresh with
// its changed-byte marks, the byte explanations of the cell tip, and the part fill.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_log.h"
#include "image/memory_image.h"

namespace rq810 {

class ErrorLog;

// Four binary digits for each hexadecimal digit of text, in order; other characters give none.
std::string H_To_B(std::string_view text);
// A binary text, most significant first, as a number; a digit character adds its own value, any
// other character 0. Stops at a 16-bit overflow, reports it and returns the value reached.
int B_To_D(ErrorLog& log, std::string_view bits);
// "B<i>:<bit> " for each bit from the most significant down, with two more blanks after B4.
std::string B_To_BitShow(std::string_view bits);
// The tip over a cell: address, binary digits, bit list, decimal value and a line break.
std::string CellTipHint(ErrorLog& log, int address, std::string_view cellText);

constexpr int MemDatColumns = 16;

// The cells of the viewer: one row per 16 addresses from 0 to the highest address, each cell
// empty until the first refresh and then the byte it last showed.
class MemDatGrid {
  public:
    // A highest address beyond the image is taken as the image's last address.
    explicit MemDatGrid(int highestAddress);

    int highestAddress() const { return highest_; }
    int rowCount() const { return highest_ / MemDatColumns + 1; }
    static std::string rowLabel(int row);

    // Two uppercase hexadecimal digits, or empty.
    std::string cellText(int address) const;
    bool hasCell(int address) const { return address >= 0 && address <= highest_; }
    bool isRed(int address) const;

    // Shows every byte of the image; the bytes that differ from a shown cell turn red. Returns
    // the last such address, or -1.
    int refresh(const MemoryImage& image);
    void setDefaultColour();
    // An edited cell of one or two hexadecimal digits goes into the image; other texts change
    // nothing. Returns whether the byte was stored.
    bool editCell(MemoryImage& image, int address, std::string_view text);
    // Shows the image's bytes first .. last in their cells.
    void showRange(const MemoryImage& image, int first, int last);

  private:
    static constexpr int16_t Empty = -1;
    int highest_;
    std::vector<int16_t> shown_;
    std::vector<bool> red_;
};

// Refreshes the grid, reporting a failure as "modMemDat->TableFreDat".
int TableFreDat(const MemoryImage& TempData, ErrorLog& log, MemDatGrid& grid);

// The fields of the part-fill dialog as typed.
struct PartFillFields {
    std::string value;
    std::string format;  // "H", "D" or "B"
    std::string start;   // hexadecimal
    std::string end;     // hexadecimal
};

struct PartFillRange {
    uint8_t value;
    int start;
    int end;
};

// The fill the fields ask for: values of 256 or more become 255, an end beyond the image is the
// image's last address. Empty when a field cannot be read (empty, not a number of its format).
std::optional<PartFillRange> readPartFill(const PartFillFields& fields);

// Writes the value from start to end into the image and shows those bytes; nothing when start
// is above end. Unreadable fields write nothing and are reported as a type mismatch. Returns
// whether the fill ran.
bool PartFill(MemoryImage& TempData, ErrorLog& log, MemDatGrid& grid, const PartFillFields& fields);

}  // namespace rq810

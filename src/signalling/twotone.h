#pragma once
// 2-Tone signalling: the encode table (32 tone pairs a channel can send), eight decode sets (tones
// and decoders a channel can listen for) and four further settings. The window edits working
// copies of them; the collect pass writes the copies into the image.

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/errors.h"
#include "signalling/twotone_face.h"

namespace rq810 {

class ErrorLog;
class MemoryImage;

namespace addr {
constexpr std::size_t TwoToneDecSets = 0x1B00;  // 8 sets of 24 bytes
// 0x1BC0 .. 0x1BFF is written only by the reset; 0x1BF2 within it is the rise delay.
constexpr std::size_t TwoToneResetBlock = 0x1BC0;
constexpr std::size_t TwoToneRiseDelay = 0x1BF2;
constexpr std::size_t TwoToneAutoReset = 0x1CE2;
constexpr std::size_t TwoToneTxSideTone = 0x1CE3;
constexpr std::size_t TwoToneTxBeep = 0x1CE4;
constexpr std::size_t TwoToneMarker = 0x1DFC;    // 55 AA 5A A5, just below the encode table
constexpr std::size_t TwoToneEncTable = 0x1E00;  // 32 rows of 8 bytes
}  // namespace addr

// Rows numbered from 1, each a run of RowSize bytes; tones stored high byte first.
template <int Rows, int RowSize>
class TwoToneRows {
  public:
    static constexpr int rows = Rows;
    static constexpr int rowSize = RowSize;
    static constexpr std::size_t byteCount = std::size_t{Rows} * RowSize;

    uint8_t at(int row, int offset) const { return bytes[index(row, offset)]; }
    void set(int row, int offset, uint8_t value) { bytes[index(row, offset)] = value; }
    uint16_t word(int row, int offset) const {
        return static_cast<uint16_t>(at(row, offset) << 8 | at(row, offset + 1));
    }
    void setWord(int row, int offset, uint16_t value) {
        set(row, offset, static_cast<uint8_t>(value >> 8));
        set(row, offset + 1, static_cast<uint8_t>(value & 0xFF));
    }

    std::array<uint8_t, byteCount> bytes{};
    bool operator==(const TwoToneRows&) const = default;

  private:
    static std::size_t index(int row, int offset) {
        if (row < 1 || row > Rows || offset < 0 || offset >= RowSize) {
            raiseError(err::IndexOutOfRange);
        }
        return static_cast<std::size_t>(row - 1) * RowSize + static_cast<std::size_t>(offset);
    }
};

using TwoToneEncRows = TwoToneRows<32, 8>;
using TwoToneDecRows = TwoToneRows<8, 24>;

// Offsets within an encode row.
namespace ttenc {
constexpr int ATone = 0;
constexpr int BTone = 2;
constexpr int ATime = 4;
constexpr int BTime = 5;
constexpr int Interval = 6;
constexpr int LongTime = 7;
}  // namespace ttenc

// Offsets within a decode set. Decoder k (0..3) holds combination, response and hint tone at
// 3k, 3k + 1 and 3k + 2; tone t (0 = A .. 3 = D) lies at 12 + 2t.
namespace ttdec {
constexpr int Decoders = 4;
constexpr int Combination = 0;
constexpr int Response = 1;
constexpr int HintTone = 2;
constexpr int decoderItem(int decoder, int item) {
    return 3 * decoder + item;
}
constexpr int Tones = 4;
constexpr int tone(int t) {
    return 12 + 2 * t;
}
constexpr int FirstTime = 20;
constexpr int SecondTime = 21;
constexpr int Interval = 22;
constexpr int LongTime = 23;
// Entries of the combination, response and hint tone lists.
constexpr std::array<int, 3> ListSizes{16, 2, 5};
}  // namespace ttdec

// The lists of the 2-Tone window whose entries are numbers in every language.
namespace ttlist {
constexpr int RiseDelayLast = 18;
constexpr int AutoResetLast = 250;  // entry 0 is off, entry n is n s
}  // namespace ttlist

constexpr int twoToneRiseDelayMs(int entry) {
    return 100 + 50 * entry;
}

// Decode sets and the four further settings, each setting one byte of the image.
struct TwoToneDecData {
    TwoToneDecRows sets;
    uint8_t txSideTone = 0;   // 0 off, 1 on
    uint8_t txBeep = 0;       // 0 off, any other value on
    uint8_t txRiseDelay = 0;  // list index: 100 + 50 x index ms
    uint8_t autoReset = 0;    // 0 off, 1..250 seconds
    bool operator==(const TwoToneDecData&) const = default;
};

struct TwoToneDefaults {
    TwoToneEncRows enc;
    TwoToneDecData dec;
};

// The values of a new image; also what the entry rule falls back to.
namespace ttdef {
constexpr uint16_t EncATone = 15000;
constexpr uint16_t EncBTone = 20000;
constexpr std::array<uint16_t, 4> DecTones{10000, 15000, 20000, 25000};
constexpr uint8_t ATime = 5;  // first tone time in decode sets
constexpr uint8_t BTime = 5;  // second tone time in decode sets
constexpr uint8_t Interval = 0;
constexpr uint8_t LongTime = 10;
constexpr std::array<uint8_t, 4> Combinations{5, 4, 3, 2};  // B-C, B-A, A-D, A-C
constexpr uint8_t Response = 1;                             // Alert
constexpr uint8_t HintTone = 0;                             // "1"
constexpr uint8_t TxSideTone = 0;
constexpr uint8_t TxBeep = 1;
constexpr uint8_t TxRiseDelay = 2;  // 200 ms
constexpr uint8_t AutoReset = 60;
}  // namespace ttdef

TwoToneDefaults twoToneDefaults();

// The 2-Tone working copies of one run.
struct TwoToneState {
    TwoToneEncRows TwoToneEncTbl = twoToneDefaults().enc;
    TwoToneDecData TwoToneDecSet = twoToneDefaults().dec;
    TwoToneDefaults TwoToneDefSet = twoToneDefaults();
    TwoToneFace TwoToneFaceText;
};

// Encode grid layout in twips: header row, data rows, and the widths of columns 0..6.
namespace ttgrid {
constexpr int HeaderRowHeight = 400;
constexpr int DataRowHeight = 320;
constexpr std::array<int, 7> ColumnWidths{600, 1300, 1300, 1575, 1575, 1550, 1700};
}  // namespace ttgrid

void GetTwoToneDefSet(TwoToneState& twoTone, ErrorLog& log);
// Working copies and the image's 2-Tone blocks back to the defaults (new image).
void InitTwoTonePara(TwoToneState& twoTone, MemoryImage& TempData, ErrorLog& log);
// Image into the working copies, unchanged; out-of-range values are the display's concern.
void IicToTwoToneSet(TwoToneState& twoTone, const MemoryImage& TempData, ErrorLog& log);
// Working copies into the image (last step of collect).
void TwoToneSetToIic(const TwoToneState& twoTone, MemoryImage& TempData, ErrorLog& log);

// What the window's fill writes back into the working copies: a decoder value beyond its list
// becomes its default with a range notice, the side tone becomes 0 or 1, a non-zero beep 1, a
// rise delay beyond its list 2 with a notice, an auto reset above 250 becomes 60. Running it
// twice changes nothing more, so the window may run it again on its own fill.
void TwoToneFillWriteBack(TwoToneState& twoTone, ErrorLog& log);

}  // namespace rq810

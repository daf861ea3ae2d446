#pragma once
// DTMF signalling: the working copy of the settings, their defaults, the codec between the copy
// and the image (0x1CDB .. 0x1CDF, 0x1CF2, 0x1CF3 and 0x1D01 .. 0x1DEF), and the conversions of
// code strings between their stored codes and editable text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "signalling/dtmf_face.h"

namespace rq810 {

class ErrorLog;
class MemoryImage;

constexpr std::size_t DtmfShortCodeLength = 10;  // ID code and kill code
constexpr std::size_t DtmfLongCodeLength = 16;   // BOT, EOT and the autodial memories
constexpr std::size_t DtmfAutoMemCount = 10;

using DtmfShortCode = std::array<uint8_t, DtmfShortCodeLength>;
using DtmfLongCode = std::array<uint8_t, DtmfLongCodeLength>;

namespace addr {
constexpr std::size_t DtmfSendSpeed = 0x1CDB;
constexpr std::size_t DtmfHold = 0x1CDC;
constexpr std::size_t DtmfPause = 0x1CDD;
constexpr std::size_t DtmfLock = 0x1CDE;  // shared with the radio-wide settings; DTMF writes last
constexpr std::size_t DtmfSideTone = 0x1CDF;
constexpr std::size_t DtmfAni = 0x1CF2;
constexpr std::size_t DtmfPttId = 0x1CF3;
constexpr std::size_t DtmfSpeed = 0x1D01;
constexpr std::size_t DtmfFirstDigitTime = 0x1D02;
constexpr std::size_t DtmfFirstDigitDelay = 0x1D03;
constexpr std::size_t DtmfStarHashTime = 0x1D04;
constexpr std::size_t DtmfIdCode = 0x1D06;
constexpr std::size_t DtmfGroupCode = 0x1D10;
constexpr std::size_t DtmfAutoResetTimer = 0x1D11;
constexpr std::size_t DtmfCallAlert = 0x1D12;
constexpr std::size_t DtmfAutoResponse = 0x1D13;
constexpr std::size_t DtmfClearAutoResponse = 0x1D14;
constexpr std::size_t DtmfKillCode = 0x1D15;
constexpr std::size_t DtmfKillType = 0x1D1F;
constexpr std::size_t DtmfAutoMem = 0x1D30;  // memory n at + 16 n
constexpr std::size_t DtmfBotCode = 0x1DD0;
constexpr std::size_t DtmfEotCode = 0x1DE0;
}  // namespace addr

// The lists of the DTMF window whose entries are numbers in every language.
namespace dtmflist {
constexpr std::array<std::string_view, 4> Speed{"6", "8", "10", "15"};
// The first digit time and the * and # tone.
constexpr std::array<std::string_view, 4> DigitTime{"0", "100", "500", "1000"};
constexpr int FirstDelayLast = 18;
constexpr int AutoResetLast = 250;  // entry 0 is off, entry n is n s
}  // namespace dtmflist

constexpr int dtmfFirstDelayMs(int entry) {
    return 100 + 50 * entry;
}

// One value per field; list fields hold the index of the chosen entry.
struct DtmfRecord {
    int speed = 0;    // 6, 8, 10, 15 digits/s
    int firTime = 0;  // first digit time 0, 100, 500, 1000 ms
    int firDly = 0;   // first digit delay 100 + 50 x index ms
    int xjTime = 0;   // * and # tone 0, 100, 500, 1000 ms
    DtmfShortCode idCode{};
    int grpCode = 0;      // Off, A, B, C, D, *, #
    int autoRstTmr = 0;   // 0 off, 1 .. 250 s
    int callAlarm = 0;    // Normal, Continuous
    int autoResp = 0;     // Off, Alert, ID Code
    int clrAutoResp = 0;  // flag
    DtmfShortCode killCode{};
    int killType = 0;  // Tx Inhibit, Tx/Rx Inhibit
    std::array<DtmfLongCode, DtmfAutoMemCount> autoMem{};
    DtmfLongCode pttBot{};
    DtmfLongCode pttEot{};
    int sideTone = 0;   // flag
    int lock = 0;       // flag
    int hold = 0;       // flag
    int pause = 0;      // 100, 250, 500, 750, 1000, 1500, 2000 ms
    int speedFast = 0;  // the two choices of the send speed; only Slow is stored
    int speedSlow = 0;
    int ani = 0;    // Off, On
    int pttId = 0;  // Off, BOT, EOT, Both
    bool operator==(const DtmfRecord&) const = default;
};

// The code boxes of the DTMF window, by the field each one edits.
enum class DtmfCodeBox { PttBot, PttEot, IdCode, KillCode, AutoMem };

// The texts the code boxes show. A box changes its field only when its text changes, so these
// texts decide what showing the settings writes back.
struct DtmfShownCodes {
    std::string pttBot;
    std::string pttEot;
    std::string idCode;
    std::string killCode;
    std::array<std::string, DtmfAutoMemCount> autoMem;
    bool operator==(const DtmfShownCodes&) const = default;
};

// The defaults of every field; code fields empty.
DtmfRecord dtmfDefaults();

struct DtmfState {
    DtmfRecord DtmfSet;
    // Set again at start-up; holding the defaults from the start keeps a workspace that skipped
    // start-up (the command line, tests) from decoding against zeros.
    DtmfRecord DtmfDefSet = dtmfDefaults();
    DtmfShownCodes shown;
    DtmfFace DtmfFaceText;
};

void GetDtmfDefSet(DtmfState& dtmf, ErrorLog& log);
// Out-of-range list and flag bytes take their defaults; the auto reset timer and the code fields
// are copied as they are.
void IicToDtmfSet(DtmfState& dtmf, const MemoryImage& TempData, ErrorLog& log);
// Every field to its address; 0x1D00, 0x1D05 and 0x1D20 .. 0x1D2F keep what the image holds.
void DtmfSetToIic(const DtmfState& dtmf, MemoryImage& TempData, ErrorLog& log);

// Text to 16 code positions, unused ones 0xFF. A text of more than 16 characters is reported and
// keeps its first 16 codes.
DtmfLongCode TextToAscii(ErrorLog& log, std::string_view text);
// Code positions to text; bytes outside the code table are skipped wherever they stand.
std::string AsciiToTxt(ErrorLog& log, std::span<const uint8_t> codes);
// Mode 0: BOT, EOT and memories; 1: kill code; 2: ID code.
std::string DelInvalidChar(ErrorLog& log, std::string_view text, int mode);

// A code box's text changed (typed, pasted, or set by showing the settings): the text is
// filtered for the box, kept as the box's text and encoded into its field; a memory change
// re-encodes all ten memories from their boxes. Returns the text the box shows.
std::string SetDtmfCodeText(DtmfState& dtmf, ErrorLog& log, DtmfCodeBox box, std::string_view text,
                            std::size_t memory = 0);

// What showing the settings writes back: lists beyond their entries take their defaults (with a
// range notice, except the auto reset timer and ANI), flags become 0 or 1, the two speed flags
// agree, and every code box whose shown text changes re-encodes its field.
void NormaliseDtmfSet(DtmfState& dtmf, ErrorLog& log);

// A new image empties the ten memory boxes before anything is shown.
void ClearDtmfAutoMemTexts(DtmfState& dtmf);

}  // namespace rq810

#pragma once
// Radio-wide settings: 72 option slots held as small integers, their defaults from the settings
// file, and the codec between the slots and the image region 0x1C10 .. 0x1CF1.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rq810 {

class ErrorLog;
class IniFile;
class MemoryImage;

constexpr int OptSlotCount = 72;
// Slot 0 is never used, so slot numbers index the array directly.
using OptSlots = std::array<int16_t, OptSlotCount + 1>;

// Scrambler frequencies 1 to 6 and the user frequency, in Hz.
constexpr std::array<int16_t, 7> ScrFreDef{3000, 3100, 3200, 3300, 3400, 3450, 3300};
constexpr int ScrFreMin = 2700;
constexpr int ScrFreMax = 3800;
constexpr int ScrFreStep = 10;  // the settings window moves a frequency by whole tens of Hz
// (red, green) levels of the eight backlight colours.
constexpr std::array<int16_t, 16> LcdColorDef{0,  255, 80,  255, 85,  255, 90,  255,
                                              95, 255, 100, 255, 120, 255, 120, 100};
constexpr int LcdColourCount = static_cast<int>(LcdColorDef.size() / 2);

namespace slot {
constexpr int FirstColourLevel = 20;
constexpr int FirstScrFre = 45;
constexpr int VfoLow = 70;
constexpr int VfoHigh = 71;
}  // namespace slot

namespace addr {
constexpr std::size_t OptVfoRange = 0x1C10;  // "0lll" then "0hhh", ASCII digits
constexpr std::size_t OptPwrOnMsg = 0x1C18;  // six name codes, 0xFF padded
constexpr std::size_t OptMarker = 0x1C40;    // 0x5A, 0xA5 on every encoding
constexpr std::size_t OptScrFre = 0x1C42;    // seven 16-bit values, high byte first
constexpr std::size_t OptColourLevels = 0x1C60;
constexpr std::size_t OptFixedGroupA = 0x1C24;
constexpr std::size_t OptFixedGroupB = 0x1C76;
}  // namespace addr

constexpr std::size_t PwrOnMsgLength = 6;

constexpr int SysSetFaceTextCount = 154;
using SysSetFaceTable = std::array<std::string, SysSetFaceTextCount>;

struct SysSetState {
    OptSlots OptSel{};
    OptSlots OptDef{};
    // Captions of the settings window for the language in force (InitSysSetFaceSeq).
    SysSetFaceTable SysSetFaceText{};
};

// The values the installed settings template carries for every language, used when the settings
// file has no option section at all.
const OptSlots& builtInOptDefaults();

// 0 encodes the slots into the image, 1 decodes the image into the slots; other values do nothing.
void OptSelSaveSol(SysSetState& sysset, MemoryImage& TempData, ErrorLog& log, int direction);
void OptSelToSave(const SysSetState& sysset, MemoryImage& TempData, ErrorLog& log);
// Image bytes above their option's range take the default slot; slot 60 and the slots that are
// not stored keep their values.
void SaveToOptSel(SysSetState& sysset, const MemoryImage& TempData, ErrorLog& log);

// 0 loads OptDef and OptSel from section Option; 2 resets OptSel to OptDef and stores it there.
void OptNowDefSol(SysSetState& sysset, const IniFile& ini, int LanguageCode, ErrorLog& log,
                  int mode);

// The bytes a new image carries at 0x1C24 and 0x1C76.
void OthersParaSol(MemoryImage& TempData, ErrorLog& log);

// The image address of a slot stored as one byte; raises error 9 for a slot stored otherwise.
std::size_t optSlotAddress(int slot);

// The band in force decides the band byte, the VFO range slots and their ASCII digits.
void ModelRangeSol(SysSetState& sysset, MemoryImage& TempData, int BandIndex, ErrorLog& log);

// What showing the settings writes back: every slot shown in a list holds an index of that list
// (an out-of-range slot takes its default, with a range notice), every slot shown as a check box
// holds 0 or 1. The passes run it after every decode and reset, so the window only mirrors slots.
void NormaliseOptSel(SysSetState& sysset, ErrorLog& log);

// What the colour box i (0..15) and the frequency box i (0..6) show for the slots; the slots
// themselves keep out-of-range values until the user edits them.
int shownColourLevel(const OptSlots& slots, int i);
int shownScrFre(const OptSlots& slots, int i);

}  // namespace rq810

/*
 * Converts the option slots to and from their image bytes and loads defaults and current values
 * from the settings file. Three OptByte tables describe most one-byte options and drive the
 * encoder, the decoder and optSlotAddress alike. Scrambler frequencies, colour levels and the VFO
 * range have layouts of their own. OptSelToSave writes the tables in order with the other regions
 * between them. SaveToOptSel reads everything back, and NormaliseOptSel brings list and check-box
 * slots into what the window can show.
 */
#include "sysset/sysset.h"

#include <algorithm>
#include <span>
#include <string>

#include "base/convert.h"
#include "base/error_log.h"
#include "base/ini_file.h"
#include "comm/band.h"
#include "image/memory_image.h"
#include "sysset/sysset_lists.h"
#include "text/soft_face.h"

namespace rq810 {

namespace {

constexpr const char* OptionSection = "Option";
constexpr int OptionKeyLength = 20;
// Defaults sit at keys base + i and current values at base + 500 + i. With base 1000, slot 3's
// current value is key 1503.
constexpr int CurrentValueKeyOffset = 500;

// One option stored as one byte holding the slot value; the decoder accepts 0 .. range.
struct OptByte {
    // Index into OptSel and OptDef.
    std::size_t slot;
    std::size_t address;
    // The largest byte the decoder accepts; anything above takes the default.
    int range;
};

// A slot the window shows in a list or a check box accepts what that control can show.
constexpr OptByte listByte(const SysSetList& list, std::size_t address) {
    // A list of four items accepts bytes 0 to 3.
    return {static_cast<std::size_t>(list.slot), address, list.itemCount - 1};
}
constexpr OptByte checkByte(const SysSetCheck& check, std::size_t address) {
    // A check box accepts 0 or 1.
    return {static_cast<std::size_t>(check.slot), address, 1};
}

// The three groups are written in this order, with other bytes between them. Slots 44, 59 and
// 64 have no control in the settings window.
constexpr OptByte TimingAndKeyBytes[] = {
    listByte(sslist::Tot, 0x1CD3),
    listByte(sslist::Apo, 0x1CD0),
    listByte(sslist::SquelchHang, 0x1CC8),
    listByte(sslist::ScanResume, 0x1CCB),
    checkByte(sslist::TuneEnable, 0x1CD9),
    checkByte(sslist::KeyBeep, 0x1CD6),
    checkByte(sslist::BusyLockout, 0x1CD4),
    listByte(sslist::PfKeys[0], 0x1CE6),
    listByte(sslist::PfKeys[1], 0x1CE7),
    listByte(sslist::PfKeys[2], 0x1CE8),
    listByte(sslist::PfKeys[3], 0x1CE9),
    {44, 0x1CF1, 7},
    {59, 0x1CF0, 1},
};
constexpr OptByte BacklightBytes[] = {
    listByte(sslist::LcdLightSort, 0x1CEA), listByte(sslist::Colours[0], 0x1CEB),
    listByte(sslist::Colours[1], 0x1CEC),   listByte(sslist::Colours[2], 0x1CED),
    listByte(sslist::Contrast, 0x1CEE),     listByte(sslist::KeyLightSort, 0x1CEF),
};
constexpr OptByte OtherBytes[] = {
    checkByte(sslist::KeyLock, 0x1C20),
    checkByte(sslist::MicKeyLock, 0x1CE5),
    {64, 0x1CDE, 1},
    checkByte(sslist::ToneHold, 0x1CD2),
    listByte(sslist::CallKey, 0x1CD1),
    listByte(sslist::SMeterSquelch, 0x1CC7),
    checkByte(sslist::Relay, 0x1CCA),
    listByte(sslist::Respond, 0x1CCD),
};
// The decoder and optSlotAddress walk the tables through this list; only the encoder depends on
// their order.
constexpr std::span<const OptByte> OptByteGroups[] = {TimingAndKeyBytes, BacklightBytes,
                                                      OtherBytes};

constexpr std::size_t ColourLevelCount = LcdColorDef.size();
constexpr std::size_t ScrFreCount = ScrFreDef.size();
constexpr uint8_t AsciiZero = 0x30;
// The marker pair written on every encode.
constexpr uint8_t MarkerFirst = 0x5A;
constexpr uint8_t MarkerSecond = 0xA5;

// A slot value as an image byte; values beyond a byte are an overflow, as the window never
// produces them.
uint8_t toByte(int value) {
    // Out-of-range values raise Overflow rather than being truncated; 300 would otherwise store
    // 44.
    if (value < 0 || value > 0xFF) {
        raiseError(err::Overflow);
    }
    return static_cast<uint8_t>(value);
}

void writeOptBytes(const SysSetState& s, MemoryImage& image, std::span<const OptByte> group) {
    for (const OptByte& o : group) {
        image.set(o.address, toByte(s.OptSel[o.slot]));
    }
}

// "0" and the three decimal digits of a value of whole MHz.
void writeRangeDigits(MemoryImage& image, std::size_t address, int mhz) {
    // For 136 MHz the four bytes are "0136": 136 / 100 % 10 is 1, 136 / 10 % 10 is 3 and 136 % 10
    // is 6. Values of 1000 or more keep only their last three digits.
    image.set(address, AsciiZero);
    image.set(address + 1, toByte(mhz / 100 % 10 + AsciiZero));
    image.set(address + 2, toByte(mhz / 10 % 10 + AsciiZero));
    image.set(address + 3, toByte(mhz % 10 + AsciiZero));
}

// The three digits after the leading one; no digit test, as the radio never stores others.
int16_t readRangeDigits(const MemoryImage& image, std::size_t address) {
    // The reverse of writeRangeDigits: '1', '3', '6' give 100 + 30 + 6 = 136; the leading byte is
    // not read.
    return static_cast<int16_t>(100 * (image.at(address + 1) - AsciiZero) +
                                10 * (image.at(address + 2) - AsciiZero) +
                                (image.at(address + 3) - AsciiZero));
}

int16_t& slotAt(OptSlots& slots, int i) {
    // at() checks the index, so a slot count from the file above 72 throws std::out_of_range
    // inside the caller's guard.
    return slots.at(static_cast<std::size_t>(i));
}

int optionBase(int LanguageCode) {
    return 1000 * normalLanguage(LanguageCode);
}

int16_t readOptionKey(const IniFile& ini, int key) {
    // A missing key reads as "0", so the slot becomes 0.
    return toInt16(ini.read(OptionSection, std::to_string(key), "0", OptionKeyLength));
}

// N from key 0; false when the file does not give it.
bool readSlotCount(const IniFile& ini, int& count) {
    // The empty default tells a missing key apart from a stored 0. A negative count simply makes
    // the callers' loops run zero times.
    std::string text = ini.read(OptionSection, "0", "", OptionKeyLength);
    if (text.empty()) {
        return false;
    }
    count = toInt16(text);
    return true;
}

}  // namespace

std::size_t optSlotAddress(int slot) {
    // Searches the three tables and returns the first match. Colour-level, scrambler and VFO slots
    // are not in any table and raise IndexOutOfRange.
    for (std::span<const OptByte> group : OptByteGroups) {
        for (const OptByte& o : group) {
            if (o.slot == static_cast<std::size_t>(slot)) {
                return o.address;
            }
        }
    }
    raiseError(err::IndexOutOfRange);
}

const OptSlots& builtInOptDefaults() {
    // Built on the first call and shared afterwards; slots not set here stay 0.
    static const OptSlots defaults = [] {
        OptSlots d{};
        d[1] = 1;    // TOT 5 min
        d[7] = 1;    // key beep on
        d[15] = 2;   // display backlight auto
        d[17] = 1;   // receive in colour 2
        d[18] = 7;   // transmit in colour 8
        d[39] = 2;   // key backlight auto
        d[41] = 8;   // PF2 SQL
        d[42] = 14;  // PF3 LOW
        d[43] = 16;  // PF4 LOCK
        // Colour levels fill slots 20 to 35 and scrambler frequencies slots 45 to 51.
        for (std::size_t i = 0; i < ColourLevelCount; ++i) {
            d[slot::FirstColourLevel + i] = LcdColorDef[i];
        }
        for (std::size_t i = 0; i < ScrFreCount; ++i) {
            d[slot::FirstScrFre + i] = ScrFreDef[i];
        }
        // The VFO range comes from the first band.
        d[slot::VfoLow] = static_cast<int16_t>(Bands[0].rangeLowMhz);
        d[slot::VfoHigh] = static_cast<int16_t>(Bands[0].rangeHighMhz);
        d[72] = 2;  // contrast level 2
        return d;
    }();
    return defaults;
}

void OptSelSaveSol(SysSetState& sysset, MemoryImage& TempData, ErrorLog& log, int direction) {
    guard(log, "modSysSet->OptSelSaveSol", [&] {
        if (direction == 0) {
            OptSelToSave(sysset, TempData, log);
        } else if (direction == 1) {
            SaveToOptSel(sysset, TempData, log);
        }
    });
}

void OptSelToSave(const SysSetState& sysset, MemoryImage& TempData, ErrorLog& log) {
    guard(log, "modSysSet->OptSelToSave", [&] {
        const SysSetState& s = sysset;
        MemoryImage& image = TempData;
        writeOptBytes(s, image, TimingAndKeyBytes);
        // The marker goes between the first table and the scrambler frequencies, matching the
        // layout.
        image.set(addr::OptMarker, MarkerFirst);
        image.set(addr::OptMarker + 1, MarkerSecond);
        for (std::size_t i = 0; i < ScrFreCount; ++i) {
            const int value = s.OptSel[slot::FirstScrFre + i];
            // Stored high byte first: 3300 gives 0x0C, 0xE4. A negative value makes toByte raise.
            image.set(addr::OptScrFre + 2 * i, toByte(value / 256));
            image.set(addr::OptScrFre + 2 * i + 1, toByte(value % 256));
        }
        writeOptBytes(s, image, BacklightBytes);
        for (std::size_t i = 0; i < ColourLevelCount; ++i) {
            // One byte per level; a level above 255 raises Overflow.
            image.set(addr::OptColourLevels + i, toByte(s.OptSel[slot::FirstColourLevel + i]));
        }
        writeOptBytes(s, image, OtherBytes);
        writeRangeDigits(image, addr::OptVfoRange, s.OptSel[slot::VfoLow]);
        writeRangeDigits(image, addr::OptVfoRange + 4, s.OptSel[slot::VfoHigh]);
    });
}

void SaveToOptSel(SysSetState& sysset, const MemoryImage& TempData, ErrorLog& log) {
    guard(log, "modSysSet->SaveToOptSel", [&] {
        SysSetState& s = sysset;
        const MemoryImage& image = TempData;
        for (std::span<const OptByte> group : OptByteGroups) {
            for (const OptByte& o : group) {
                const uint8_t byte = image.at(o.address);
                // For example, a four-item list reading 7 takes its OptDef value.
                s.OptSel[o.slot] = byte > o.range ? s.OptDef[o.slot] : byte;
            }
        }
        for (std::size_t i = 0; i < ScrFreCount; ++i) {
            const int value = image.word(addr::OptScrFre + 2 * i);
            // Out-of-range frequencies take the built-in default, not OptDef.
            s.OptSel[slot::FirstScrFre + i] = (value < ScrFreMin || value > ScrFreMax)
                                                  ? ScrFreDef[i]
                                                  : static_cast<int16_t>(value);
        }
        for (std::size_t i = 0; i < ColourLevelCount; ++i) {
            // Levels are copied unchecked; shownColourLevel hides large values on screen.
            s.OptSel[slot::FirstColourLevel + i] = image.at(addr::OptColourLevels + i);
        }
        s.OptSel[slot::VfoLow] = readRangeDigits(image, addr::OptVfoRange);
        s.OptSel[slot::VfoHigh] = readRangeDigits(image, addr::OptVfoRange + 4);
    });
}

void OptNowDefSol(SysSetState& sysset, const IniFile& ini, int LanguageCode, ErrorLog& log,
                  int mode) {
    guard(log, "modSysSet->OptNowDefSol", [&] {
        // Modes other than 0 and 2 change nothing.
        if (mode != 0 && mode != 2) {
            return;
        }
        SysSetState& s = sysset;
        const int base = optionBase(LanguageCode);
        int count = 0;
        const bool counted = readSlotCount(ini, count);
        if (mode == 0) {
            // With no count in the file, both arrays come from the built-in values.
            if (!counted) {
                s.OptDef = builtInOptDefaults();
                s.OptSel = builtInOptDefaults();
                return;
            }
            // Only slots 1 to count are read; later slots keep what they held.
            for (int i = 1; i <= count; ++i) {
                slotAt(s.OptDef, i) = readOptionKey(ini, base + i);
            }
            for (int i = 1; i <= count; ++i) {
                slotAt(s.OptSel, i) = readOptionKey(ini, base + CurrentValueKeyOffset + i);
            }
        } else {
            if (!counted) {
                // Without a count, the whole of OptSel is reset and nothing is written to the
                // file.
                s.OptSel = s.OptDef;
                return;
            }
            for (int i = 1; i <= count; ++i) {
                slotAt(s.OptSel, i) = slotAt(s.OptDef, i);
            }
            // The reset values are stored as the current values so the file matches the slots.
            for (int i = 1; i <= count; ++i) {
                ini.write(OptionSection, std::to_string(base + CurrentValueKeyOffset + i),
                          std::to_string(slotAt(s.OptSel, i)));
            }
        }
    });
}

void OthersParaSol(MemoryImage& TempData, ErrorLog& log) {
    guard(log, "modSysSet->OthersParaSol", [&] {
        // Both fixed groups get the bytes 0, 0, 1, 1.
        for (std::size_t group : {addr::OptFixedGroupA, addr::OptFixedGroupB}) {
            TempData.set(group, 0);
            TempData.set(group + 1, 0);
            TempData.set(group + 2, 1);
            TempData.set(group + 3, 1);
        }
    });
}

void ModelRangeSol(SysSetState& sysset, MemoryImage& TempData, int BandIndex, ErrorLog& log) {
    guard(log, "modSysSet->ModelRangeSol", [&] {
        // A negative index is refused before normalBand sees it.
        if (BandIndex < 0) {
            raiseError(err::IndexOutOfRange);
        }
        const BandInfo& band = Bands[static_cast<std::size_t>(normalBand(BandIndex))];
        TempData.set(addr::BandMarker, band.marker);
        // The slots and their ASCII digits are set together so an encode or decode keeps them in
        // step.
        sysset.OptSel[slot::VfoLow] = static_cast<int16_t>(band.rangeLowMhz);
        sysset.OptSel[slot::VfoHigh] = static_cast<int16_t>(band.rangeHighMhz);
        writeRangeDigits(TempData, addr::OptVfoRange, band.rangeLowMhz);
        writeRangeDigits(TempData, addr::OptVfoRange + 4, band.rangeHighMhz);
    });
}

void NormaliseOptSel(SysSetState& sysset, ErrorLog& log) {
    guard(log, "frmSysSet->InitSysSetOpt", [&] {
        SysSetState& s = sysset;
        for (const SysSetList& l : SysSetListsShown) {
            int16_t& value = slotAt(s.OptSel, l.slot);
            // A value from 0 to itemCount - 1 is kept as it is.
            if (value >= 0 && value < l.itemCount) {
                continue;
            }
            log.ShowRangeErr("frmSysSet->InitSysSetOp", l.noticeName);
            const int16_t def = slotAt(s.OptDef, l.slot);
            // A default that the list cannot show either leaves the list at its first item.
            value = (def >= 0 && def < l.itemCount) ? def : 0;
        }
        for (const SysSetCheck& c : SysSetChecks) {
            int16_t& value = slotAt(s.OptSel, c.slot);
            // Any value other than 1, such as 2 or -1, becomes 0.
            value = value == 1 ? 1 : 0;
        }
    });
}

int shownColourLevel(const OptSlots& slots, int i) {
    const int value = slots.at(static_cast<std::size_t>(slot::FirstColourLevel + i));
    // A level above 99 shows the built-in level; a negative one passes through unchanged.
    return value > 99 ? LcdColorDef.at(static_cast<std::size_t>(i)) : value;
}

int shownScrFre(const OptSlots& slots, int i) {
    const int value = slots.at(static_cast<std::size_t>(slot::FirstScrFre + i));
    // A frequency outside 2700 to 3800 shows the built-in value for that box.
    return (value < ScrFreMin || value > ScrFreMax) ? ScrFreDef.at(static_cast<std::size_t>(i))
                                                    : value;
}

}  // namespace rq810

#include "image/regions.h"

#include <cstdio>

namespace rq810 {

namespace {

constexpr std::size_t RecordSize = 32;
constexpr std::size_t RecordsPerGroup = 106;
constexpr std::size_t ChannelRegionEnd = 2 * RecordsPerGroup * RecordSize;  // 0x1A80
constexpr std::size_t MemoryChannels = 100;

constexpr const char* Channels = "channels";
constexpr const char* Settings = "radio-wide settings";
constexpr const char* PowerOn = "power-on message";
constexpr const char* Dtmf = "DTMF";
constexpr const char* TwoTone = "2-Tone";
constexpr const char* Msk = "MSK";
constexpr const char* Band = "band";

// Sub-ranges come first so they win over the enclosing range. The radio-wide settings interleave
// the option bytes of several codecs; the DTMF lock byte 0x1CDE is written by both the settings
// and DTMF, DTMF last.
constexpr ImageRegion Regions[] = {
    {0x0000, ChannelRegionEnd - 1, "channel records", Channels},
    {0x1B00, 0x1BBF, "2-Tone decode", TwoTone},
    // The rise delay at 0x1BF2; a new image writes the whole block.
    {0x1BC0, 0x1BFF, "2-Tone reserved", TwoTone},
    {0x1C24, 0x1C27, "channel table fixed bytes", Channels},
    {0x1C76, 0x1C79, "channel table fixed bytes", Channels},
    {0x1C30, 0x1C34, "software version", nullptr},
    // Stamped by a write to the radio, never by a codec.
    {0x1C58, 0x1C5A, "last write date", nullptr},
    {0x1C80, 0x1CAB, "MSK call list", Msk},
    {0x1C10, 0x1C17, "system settings", Settings},  // VFO range digits
    {0x1C18, 0x1C1D, "system settings", PowerOn},
    {0x1C20, 0x1C20, "system settings", Settings},
    {0x1C40, 0x1C4F, "system settings", Settings},  // marker and scrambler frequencies
    {0x1C60, 0x1C6F, "system settings", Settings},  // backlight colour levels
    {0x1CAC, 0x1CAC, "system settings", Msk},       // pre-carrier
    {0x1CC7, 0x1CC8, "system settings", Settings},
    {0x1CCA, 0x1CCB, "system settings", Settings},
    {0x1CCD, 0x1CCD, "system settings", Settings},
    {0x1CD0, 0x1CD4, "system settings", Settings},
    {0x1CD6, 0x1CD6, "system settings", Settings},
    {0x1CD9, 0x1CD9, "system settings", Settings},
    {0x1CDB, 0x1CDF, "system settings", Dtmf},
    {0x1CE2, 0x1CE4, "system settings", TwoTone},
    {0x1CE5, 0x1CF1, "system settings", Settings},
    {0x1CF2, 0x1CF3, "system settings", Dtmf},
    {0x1CF5, 0x1CF6, "system settings", Msk},  // monitor, beep
    {0x1CF8, 0x1CF8, "system settings", Msk},  // reset time
    {0x1C00, 0x1CFF, "system settings", nullptr},
    {0x1D01, 0x1D04, "DTMF", Dtmf},
    {0x1D06, 0x1D1F, "DTMF", Dtmf},  // ID code, single bytes, kill code
    {0x1D30, 0x1DEF, "DTMF", Dtmf},  // autodial memories, BOT and EOT codes
    {0x1D00, 0x1DEF, "DTMF", nullptr},
    {0x1DFC, 0x1DFF, "2-Tone markers", TwoTone},
    {0x1E00, 0x1EFF, "2-Tone encode", TwoTone},
    {0x1F05, 0x1F05, "frequency range and band", Band},
    // Written by the radio; the tool only reads the range.
    {0x1F00, 0x1F05, "frequency range and band", nullptr},
    {0x0000, 0x1FFF, "unused", nullptr},
};

std::string channelLabel(std::size_t position) {
    static constexpr const char* Specials[] = {"L0", "U0", "L1", "U1", "CALL", "VFO"};
    if (position < MemoryChannels) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02zu", position);
        return buf;
    }
    return std::string(" ") + Specials[position - MemoryChannels];
}

const ImageRegion* regionOf(std::size_t address) {
    for (const ImageRegion& r : Regions) {
        if (address >= r.first && address <= r.last) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace

std::span<const ImageRegion> imageRegions() {
    return Regions;
}

std::string regionName(std::size_t address) {
    if (address < ChannelRegionEnd) {
        const std::size_t record = address / RecordSize;
        const char group = record < RecordsPerGroup ? 'L' : 'R';
        return std::string("channel ") + group + channelLabel(record % RecordsPerGroup);
    }
    const ImageRegion* r = regionOf(address);
    return r ? r->name : "outside the image";
}

const char* regionOwner(std::size_t address) {
    const ImageRegion* r = regionOf(address);
    return r ? r->owner : nullptr;
}

}  // namespace rq810

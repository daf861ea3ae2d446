#include "image/regions.h"

#include <array>
#include <cstdio>

namespace rq810 {

namespace {

constexpr std::size_t RecordSize = 32;
constexpr std::size_t RecordsPerGroup = 106;
constexpr std::size_t ChannelRegionEnd = 2 * RecordsPerGroup * RecordSize;  // 0x1A80
constexpr std::size_t MemoryChannels = 100;

// Sub-ranges inside the radio-wide settings come first so they win over the enclosing range.
constexpr std::array<ImageRegion, 13> Regions{{
    {0x1B00, 0x1BBF, "2-Tone decode"},
    {0x1BC0, 0x1BFF, "2-Tone reserved"},
    {0x1C24, 0x1C27, "channel table fixed bytes"},
    {0x1C76, 0x1C79, "channel table fixed bytes"},
    {0x1C30, 0x1C34, "software version"},
    {0x1C58, 0x1C5A, "last write date"},
    {0x1C80, 0x1CAB, "MSK call list"},
    {0x1C00, 0x1CFF, "system settings"},
    {0x1D00, 0x1DEF, "DTMF"},
    {0x1DFC, 0x1DFF, "2-Tone markers"},
    {0x1E00, 0x1EFF, "2-Tone encode"},
    {0x1F00, 0x1F05, "frequency range and band"},
    {0x0000, 0x1FFF, "unused"},
}};

std::string channelLabel(std::size_t position) {
    static constexpr const char* Specials[] = {"L0", "U0", "L1", "U1", "CALL", "VFO"};
    if (position < MemoryChannels) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02zu", position);
        return buf;
    }
    return std::string(" ") + Specials[position - MemoryChannels];
}

}  // namespace

std::string regionName(std::size_t address) {
    if (address < ChannelRegionEnd) {
        const std::size_t record = address / RecordSize;
        const char group = record < RecordsPerGroup ? 'L' : 'R';
        return std::string("channel ") + group + channelLabel(record % RecordsPerGroup);
    }
    for (const ImageRegion& r : Regions) {
        if (address >= r.first && address <= r.last) {
            return r.name;
        }
    }
    return "outside the image";
}

}  // namespace rq810

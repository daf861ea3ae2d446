#pragma once
// The 261 sub-audible signalling choices: off, 50 CTCSS tones, 105 DCS codes in normal and in
// inverted polarity. A choice is a tone index; the record stores its 16-bit code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rq810 {

constexpr int CtcssCount = 50;
constexpr int DcsCount = 105;
constexpr int ToneCount = 1 + CtcssCount + 2 * DcsCount;  // 261
constexpr int FirstCtcss = 1;
constexpr int FirstDcsNormal = FirstCtcss + CtcssCount;      // 51
constexpr int FirstDcsInverted = FirstDcsNormal + DcsCount;  // 156
constexpr uint16_t ToneOffCode = 0xFFFF;

// CTCSS tones in 0.1 Hz units, in index order.
constexpr std::array<uint16_t, CtcssCount> CtcssTenths{
    670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000,
    1035, 1072, 1109, 1148, 1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567,
    1598, 1622, 1655, 1679, 1713, 1738, 1773, 1799, 1835, 1862, 1899, 1928, 1966,
    1995, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541};

// DCS codes, their three octal digits written as three hexadecimal nibbles (023 -> 0x023).
constexpr std::array<uint16_t, DcsCount> DcsDigits{
    0x023, 0x025, 0x026, 0x031, 0x032, 0x036, 0x043, 0x047, 0x051, 0x053, 0x054, 0x065,
    0x071, 0x072, 0x073, 0x074, 0x114, 0x115, 0x116, 0x122, 0x125, 0x131, 0x132, 0x134,
    0x143, 0x145, 0x152, 0x155, 0x156, 0x162, 0x165, 0x172, 0x174, 0x205, 0x212, 0x223,
    0x225, 0x226, 0x243, 0x244, 0x245, 0x246, 0x251, 0x252, 0x255, 0x261, 0x263, 0x265,
    0x266, 0x271, 0x274, 0x306, 0x311, 0x315, 0x325, 0x331, 0x332, 0x343, 0x346, 0x351,
    0x356, 0x364, 0x365, 0x371, 0x411, 0x412, 0x413, 0x423, 0x431, 0x432, 0x445, 0x446,
    0x452, 0x454, 0x455, 0x462, 0x464, 0x465, 0x466, 0x503, 0x506, 0x516, 0x523, 0x526,
    0x532, 0x546, 0x565, 0x606, 0x612, 0x624, 0x627, 0x631, 0x632, 0x645, 0x654, 0x662,
    0x664, 0x703, 0x712, 0x723, 0x731, 0x732, 0x734, 0x743, 0x754};

constexpr uint16_t DcsNormalLead = 0x2000;
constexpr uint16_t DcsInvertedLead = 0xA000;

constexpr std::array<uint16_t, ToneCount> makeCtdcsCode() {
    std::array<uint16_t, ToneCount> code{};
    code[0] = ToneOffCode;
    for (std::size_t i = 0; i < CtcssTenths.size(); ++i) {
        code[FirstCtcss + i] = CtcssTenths[i];
    }
    for (std::size_t i = 0; i < DcsDigits.size(); ++i) {
        code[FirstDcsNormal + i] = static_cast<uint16_t>(DcsNormalLead | DcsDigits[i]);
        code[FirstDcsInverted + i] = static_cast<uint16_t>(DcsInvertedLead | DcsDigits[i]);
    }
    return code;
}

// The code stored in a record for each tone index; the high byte goes to byte 8 or 10.
constexpr std::array<uint16_t, ToneCount> CtdcsCode = makeCtdcsCode();

// Display texts of the tone indexes; offText is the text of index 0 in the language in force.
std::vector<std::string> CtdcsName(std::string_view offText);

// Two record bytes to a tone index; a code that is not in the table gives 0 (off).
int16_t GetCtdcsSeq(uint8_t high, uint8_t low);
// The tone index of a stored code; none when the table has no such code.
std::optional<int> ctdcsIndexOf(uint16_t code);
// The display text of a stored code taken from names (CtdcsName), or "?" and the code as a
// decimal number when the table has no such code, as exports and printouts show raw values.
std::string ctdcsText(const std::vector<std::string>& names, uint16_t code);

// The code of a tone index; raises index out of range outside 0 to 260.
uint16_t ctdcsCodeOf(int index);
// The two record bytes (high, low) of a tone index.
std::pair<uint8_t, uint8_t> ctdcsBytes(int index);

}  // namespace rq810

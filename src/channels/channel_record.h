#pragma once
// One 32-byte channel record and where the 212 records lie in the image. Every field of a record
// is read and written through the accessors below; each knows its bits and keeps all others.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace rq810 {

constexpr std::size_t ChRecordSize = 32;
constexpr int ChGroupSize = 106;  // records per group: 100 memories, L0 U0 L1 U1, CALL, VFO
constexpr int ChRecordCount = 2 * ChGroupSize;
constexpr int ChMemoryCount = 100;
constexpr std::size_t ChRegionSize = ChRecordSize * ChRecordCount;  // 6784 bytes from address 0

// Positions inside a group and the record indexes of the special records.
namespace chpos {
constexpr int Call = 104;
constexpr int Vfo = 105;
}  // namespace chpos
namespace chrec {
constexpr int LeftCall = chpos::Call;
constexpr int LeftVfo = chpos::Vfo;
constexpr int RightCall = ChGroupSize + chpos::Call;
constexpr int RightVfo = ChGroupSize + chpos::Vfo;
constexpr std::array<int, 4> CallAndVfo{LeftCall, LeftVfo, RightCall, RightVfo};
}  // namespace chrec

constexpr std::size_t recordAddress(int recordIndex) {
    return ChRecordSize * static_cast<std::size_t>(recordIndex);
}
constexpr int recordIndexOf(int group, int position) {
    return group * ChGroupSize + position;
}
constexpr int positionOf(int recordIndex) {
    return recordIndex % ChGroupSize;
}
constexpr bool isCallOrVfoPosition(int position) {
    return position == chpos::Call || position == chpos::Vfo;
}
constexpr bool isVfoRecord(int recordIndex) {
    return recordIndex == chrec::LeftVfo || recordIndex == chrec::RightVfo;
}

// Row label of a position: "00" to "99", "L0", "U0", "L1", "U1", "CALL", "VFO".
std::string positionLabel(int position);

constexpr std::size_t ChNameLength = 6;
using ChNameBytes = std::array<uint8_t, ChNameLength>;
// Ten nibbles of a stored frequency: a lead nibble, eight decimal digits, a tail nibble.
using FreNibbles = std::array<uint8_t, 10>;

// Transmit offset directions (the shift nibble).
namespace shift {
constexpr unsigned None = 0;
constexpr unsigned Plus = 1;
constexpr unsigned Minus = 2;
}  // namespace shift

class ChRecord {
  public:
    std::array<uint8_t, ChRecordSize> bytes{};

    uint8_t& operator[](std::size_t i) { return bytes[i]; }
    uint8_t operator[](std::size_t i) const { return bytes[i]; }
    bool operator==(const ChRecord&) const = default;

    // Receive frequency: bytes 0-4, 10 Hz units. Setting writes lead and tail nibbles 0.
    FreNibbles rxNibbles() const;
    void setRxNibbles(const FreNibbles& n);
    uint32_t rxFrequency() const;
    void setRxFrequency(uint32_t v);

    // Transmit frequency: byte 16 low nibble to byte 21 high nibble. Byte 17 zero means none.
    FreNibbles txNibbles() const;
    void setTxNibbles(const FreNibbles& n);
    uint32_t txFrequency() const;
    void setTxFrequency(uint32_t v);
    bool hasTxFrequency() const;
    uint8_t txLeadByte() const;

    // Offset: four digits from byte 11 low nibble, 10 kHz resolution, in 10 Hz units. Setting
    // also clears the unused digits up to byte 15 high nibble.
    uint32_t offset() const;
    void setOffset(uint32_t v);

    unsigned rxStep() const;
    void setRxStep(unsigned index);
    unsigned txStep() const;
    void setTxStep(unsigned index);
    unsigned shiftDir() const;
    void setShiftDir(unsigned dir);
    bool reverse() const;
    void setReverse(bool on);
    unsigned mskCallList() const;
    void setMskCallList(unsigned entry);

    // Tone codes as 16-bit words, high byte first: decode bytes 8/7, encode bytes 10/9.
    uint16_t decodeCode() const;
    void setDecodeCode(uint16_t code);
    uint16_t encodeCode() const;
    void setEncodeCode(uint16_t code);

    unsigned spUnmute() const;
    void setSpUnmute(unsigned value);
    bool narrow() const;
    void setNarrow(bool on);
    bool beatShift() const;
    void setBeatShift(bool on);
    // Raw flag nibbles; a flag reads on when nonzero and is written as 0 or 1.
    unsigned reverseNibble() const;
    unsigned narrowNibble() const;
    unsigned beatShiftNibble() const;

    unsigned power() const;
    void setPower(unsigned value);
    unsigned pttIdType() const;
    void setPttIdType(unsigned value);
    unsigned twoToneEncode() const;
    void setTwoToneEncode(unsigned entry);
    bool compander() const;
    void setCompander(bool on);
    unsigned scrambler() const;
    void setScrambler(unsigned value);
    unsigned twoToneDecode() const;
    void setTwoToneDecode(unsigned set);

    ChNameBytes nameBytes() const;
    void setNameBytes(const ChNameBytes& name);

    bool closed() const;
    void setClosed(bool closed);
    bool lockout() const;
    void setLockout(bool on);
};

using ChTable = std::array<ChRecord, ChRecordCount>;

}  // namespace rq810

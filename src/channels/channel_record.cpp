/*
 * Reads and writes the fields of a 32-byte channel record and names the positions in a group. Bit
 * fields are described by a Field and go through get and put, which touch only that field's bits.
 * Frequencies and the offset are runs of decimal nibbles counted from byte 0 high nibble. Tone
 * codes are byte pairs, and the name is six raw bytes.
 */
#include "channels/channel_record.h"

#include <cstdio>

#include "image/memory_image.h"

namespace rq810 {

namespace {

// One bit field: the byte it lies in, its lowest bit and its width in bits.
struct Field {
    std::size_t byte;
    unsigned lsb;
    unsigned width;
};

// The record layout: every field that is not a digit run, once.
namespace field {
// Pairs such as RxStep and Shift share a byte as high and low nibble, so writing one must leave
// the other as it is.
constexpr Field RxStep{5, 4, 4};
constexpr Field Shift{5, 0, 4};
constexpr Field Reverse{6, 4, 4};
constexpr Field MskCallList{6, 0, 4};
constexpr Field SpUnmute{11, 4, 4};
constexpr Field Narrow{15, 0, 4};
constexpr Field BeatShift{16, 4, 4};
constexpr Field TxStep{21, 0, 4};
constexpr Field Power{22, 4, 4};
constexpr Field PttIdType{22, 0, 4};
constexpr Field TwoToneEncode{23, 0, 8};
// Byte 24 holds three fields: compander in bit 7, scrambler in bits 4-6, two-tone decode in bits
// 0-3.
constexpr Field Compander{24, 7, 1};
constexpr Field Scrambler{24, 4, 3};
constexpr Field TwoToneDecode{24, 0, 4};
// Byte 31 carries the closed flag in bit 7 and the lockout flag in bit 0; the bits between are not
// touched here.
constexpr Field Closed{31, 7, 1};
constexpr Field Lockout{31, 0, 1};
}  // namespace field

// Digit runs, counted in nibbles from byte 0 high nibble (nibble n lies in byte n / 2, the high
// nibble when n is even).
constexpr std::size_t RxFirstNibble = 0;       // byte 0 high .. byte 4 low
// Nibble 33 is the low nibble of byte 16; the ten nibbles end at nibble 42, the high nibble of
// byte 21.
constexpr std::size_t TxFirstNibble = 33;      // byte 16 low .. byte 21 high
// Nibble 23 is the low nibble of byte 11; the eight nibbles reach nibble 30, the high nibble of
// byte 15.
constexpr std::size_t OffsetFirstNibble = 23;  // byte 11 low: four digits, then four unused
constexpr std::size_t OffsetDigits = 4;
constexpr std::size_t OffsetNibbles = 8;
// Four stored digits 0600 read as 600 * 1000 = 600000 units of 10 Hz, that is 6 MHz.
constexpr uint32_t OffsetUnit = 1000;  // weight of the last stored offset digit, 10 Hz units
// Byte 17 holds transmit nibbles 34 and 35, the first two digits after the lead nibble.
constexpr std::size_t TxLeadByte = 17;
constexpr std::size_t DecodeLow = 7;
constexpr std::size_t DecodeHigh = 8;
constexpr std::size_t EncodeLow = 9;
constexpr std::size_t EncodeHigh = 10;
constexpr std::size_t NameFirst = 25;

unsigned get(const ChRecord& r, Field f) {
    return bitsOf(r[f.byte], f.lsb, f.width);
}
void put(ChRecord& r, Field f, unsigned v) {
    r[f.byte] = withBits(r[f.byte], f.lsb, f.width, v);
}

// Even nibble numbers are high nibbles: nibble 23 lies in byte 11 (23 / 2) and is the low nibble
// because 23 is odd.
uint8_t nibble(const ChRecord& r, std::size_t n) {
    return bitsOf(r[n / 2], n % 2 == 0 ? 4 : 0, 4);
}
void setNibble(ChRecord& r, std::size_t n, unsigned v) {
    r[n / 2] = withBits(r[n / 2], n % 2 == 0 ? 4 : 0, 4, v);
}

// Ten consecutive nibbles from first, crossing byte boundaries as needed.
FreNibbles nibblesFrom(const ChRecord& r, std::size_t first) {
    FreNibbles n{};
    for (std::size_t i = 0; i < n.size(); ++i) {
        n[i] = nibble(r, first + i);
    }
    return n;
}
void nibblesTo(ChRecord& r, std::size_t first, const FreNibbles& n) {
    for (std::size_t i = 0; i < n.size(); ++i) {
        setNibble(r, first + i, n[i]);
    }
}

// The eight digit nibbles between lead and tail, read as one decimal number.
uint32_t digitsValue(const FreNibbles& n) {
    uint32_t v = 0;
    for (std::size_t i = 1; i <= 8; ++i) {
        v = v * 10 + n[i];
    }
    return v;
}
// Fills the digits from n[8] back to n[1], lowest first. Lead and tail stay 0, and anything above
// eight digits is dropped, so 123456789 keeps 23456789.
FreNibbles digitsOf(uint32_t v) {
    FreNibbles n{};
    for (std::size_t i = 8; i >= 1; --i) {
        n[i] = static_cast<uint8_t>(v % 10);
        v /= 10;
    }
    return n;
}

}  // namespace

// Positions 0-99 become two digits ("07"), 100-105 become the special labels in order, and
// anything else becomes an empty string.
std::string positionLabel(int position) {
    static constexpr const char* Specials[] = {"L0", "U0", "L1", "U1", "CALL", "VFO"};
    if (position >= 0 && position < ChMemoryCount) {
        char buf[4];
        // Two digits and the terminator fit the four-byte buffer.
        std::snprintf(buf, sizeof buf, "%02d", position);
        return buf;
    }
    if (position >= ChMemoryCount && position < ChGroupSize) {
        return Specials[position - ChMemoryCount];
    }
    return {};
}

FreNibbles ChRecord::rxNibbles() const {
    return nibblesFrom(*this, RxFirstNibble);
}
void ChRecord::setRxNibbles(const FreNibbles& n) {
    nibblesTo(*this, RxFirstNibble, n);
}
uint32_t ChRecord::rxFrequency() const {
    return digitsValue(rxNibbles());
}
void ChRecord::setRxFrequency(uint32_t v) {
    setRxNibbles(digitsOf(v));
}

FreNibbles ChRecord::txNibbles() const {
    return nibblesFrom(*this, TxFirstNibble);
}
void ChRecord::setTxNibbles(const FreNibbles& n) {
    nibblesTo(*this, TxFirstNibble, n);
}
uint32_t ChRecord::txFrequency() const {
    return digitsValue(txNibbles());
}
void ChRecord::setTxFrequency(uint32_t v) {
    setTxNibbles(digitsOf(v));
}
// Only byte 17 is consulted, not the rest of the transmit nibbles.
bool ChRecord::hasTxFrequency() const {
    return txLeadByte() != 0;
}
uint8_t ChRecord::txLeadByte() const {
    return bytes[TxLeadByte];
}

// Reads four digits from nibble 23 onwards, most significant first, and scales them by OffsetUnit;
// the four unused nibbles after them are ignored.
uint32_t ChRecord::offset() const {
    uint32_t v = 0;
    for (std::size_t i = 0; i < OffsetDigits; ++i) {
        v = v * 10 + nibble(*this, OffsetFirstNibble + i);
    }
    return v * OffsetUnit;
}
// Walks nibbles 7 down to 0. Indexes 4-7 are cleared, and indexes 3 down to 0 take the digits,
// lowest first. 600000 gives the digits 600, stored as 0 6 0 0; a remainder below 1000 and any
// digits beyond four are dropped.
void ChRecord::setOffset(uint32_t v) {
    uint32_t digits = v / OffsetUnit;
    for (std::size_t i = OffsetNibbles; i-- > 0;) {
        const bool stored = i < OffsetDigits;
        setNibble(*this, OffsetFirstNibble + i, stored ? digits % 10 : 0);
        if (stored) {
            digits /= 10;
        }
    }
}

unsigned ChRecord::rxStep() const {
    return get(*this, field::RxStep);
}
void ChRecord::setRxStep(unsigned index) {
    put(*this, field::RxStep, index);
}
unsigned ChRecord::txStep() const {
    return get(*this, field::TxStep);
}
void ChRecord::setTxStep(unsigned index) {
    put(*this, field::TxStep, index);
}
unsigned ChRecord::shiftDir() const {
    return get(*this, field::Shift);
}
void ChRecord::setShiftDir(unsigned dir) {
    put(*this, field::Shift, dir);
}
// Any nonzero nibble reads as on; the setter writes only 0 or 1.
bool ChRecord::reverse() const {
    return reverseNibble() != 0;
}
void ChRecord::setReverse(bool on) {
    put(*this, field::Reverse, on ? 1 : 0);
}
unsigned ChRecord::reverseNibble() const {
    return get(*this, field::Reverse);
}
unsigned ChRecord::mskCallList() const {
    return get(*this, field::MskCallList);
}
void ChRecord::setMskCallList(unsigned entry) {
    put(*this, field::MskCallList, entry);
}

// Byte 8 is the high byte and byte 7 the low: 0x12 at byte 8 and 0x34 at byte 7 read as 0x1234.
uint16_t ChRecord::decodeCode() const {
    return static_cast<uint16_t>(bytes[DecodeHigh] << 8 | bytes[DecodeLow]);
}
void ChRecord::setDecodeCode(uint16_t code) {
    bytes[DecodeHigh] = static_cast<uint8_t>(code >> 8);
    bytes[DecodeLow] = static_cast<uint8_t>(code & 0xFF);
}
uint16_t ChRecord::encodeCode() const {
    return static_cast<uint16_t>(bytes[EncodeHigh] << 8 | bytes[EncodeLow]);
}
void ChRecord::setEncodeCode(uint16_t code) {
    bytes[EncodeHigh] = static_cast<uint8_t>(code >> 8);
    bytes[EncodeLow] = static_cast<uint8_t>(code & 0xFF);
}

unsigned ChRecord::spUnmute() const {
    return get(*this, field::SpUnmute);
}
void ChRecord::setSpUnmute(unsigned value) {
    put(*this, field::SpUnmute, value);
}
bool ChRecord::narrow() const {
    return narrowNibble() != 0;
}
void ChRecord::setNarrow(bool on) {
    put(*this, field::Narrow, on ? 1 : 0);
}
unsigned ChRecord::narrowNibble() const {
    return get(*this, field::Narrow);
}
bool ChRecord::beatShift() const {
    return beatShiftNibble() != 0;
}
void ChRecord::setBeatShift(bool on) {
    put(*this, field::BeatShift, on ? 1 : 0);
}
unsigned ChRecord::beatShiftNibble() const {
    return get(*this, field::BeatShift);
}

unsigned ChRecord::power() const {
    return get(*this, field::Power);
}
void ChRecord::setPower(unsigned value) {
    put(*this, field::Power, value);
}
unsigned ChRecord::pttIdType() const {
    return get(*this, field::PttIdType);
}
void ChRecord::setPttIdType(unsigned value) {
    put(*this, field::PttIdType, value);
}
unsigned ChRecord::twoToneEncode() const {
    return get(*this, field::TwoToneEncode);
}
// Two-tone encode is the whole of byte 23.
void ChRecord::setTwoToneEncode(unsigned entry) {
    put(*this, field::TwoToneEncode, entry);
}
bool ChRecord::compander() const {
    return get(*this, field::Compander) != 0;
}
void ChRecord::setCompander(bool on) {
    put(*this, field::Compander, on ? 1 : 0);
}
unsigned ChRecord::scrambler() const {
    return get(*this, field::Scrambler);
}
void ChRecord::setScrambler(unsigned value) {
    put(*this, field::Scrambler, value);
}
unsigned ChRecord::twoToneDecode() const {
    return get(*this, field::TwoToneDecode);
}
void ChRecord::setTwoToneDecode(unsigned set) {
    put(*this, field::TwoToneDecode, set);
}

// Bytes 25-30 are copied as stored, with no character conversion.
ChNameBytes ChRecord::nameBytes() const {
    ChNameBytes n{};
    for (std::size_t i = 0; i < n.size(); ++i) {
        n[i] = bytes[NameFirst + i];
    }
    return n;
}
void ChRecord::setNameBytes(const ChNameBytes& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        bytes[NameFirst + i] = name[i];
    }
}

bool ChRecord::closed() const {
    return get(*this, field::Closed) != 0;
}
void ChRecord::setClosed(bool closed) {
    put(*this, field::Closed, closed ? 1 : 0);
}
bool ChRecord::lockout() const {
    return get(*this, field::Lockout) != 0;
}
void ChRecord::setLockout(bool on) {
    put(*this, field::Lockout, on ? 1 : 0);
}

}  // namespace rq810

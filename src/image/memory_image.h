#pragma once
// The radio's EEPROM as one byte image, read and written by address.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rq810 {

constexpr std::size_t ImageSize = 8192;
constexpr int DatNum = static_cast<int>(ImageSize) - 1;  // highest address
constexpr uint8_t Erased = 0xFF;

namespace addr {
// Bytes the fresh image carries besides the erased pattern.
constexpr std::size_t MskPreCarrier = 0x1CAC;
constexpr std::size_t MskMonitor = 0x1CF5;
constexpr std::size_t MskResetTime = 0x1CF8;
}  // namespace addr

// The value of bits lsb .. lsb + width - 1 of a byte, and the byte with those bits replaced.
constexpr uint8_t bitsOf(uint8_t byte, unsigned lsb, unsigned width) {
    return static_cast<uint8_t>((unsigned{byte} >> lsb) & ((1u << width) - 1u));
}
constexpr uint8_t withBits(uint8_t byte, unsigned lsb, unsigned width, unsigned value) {
    const unsigned mask = ((1u << width) - 1u) << lsb;
    return static_cast<uint8_t>((unsigned{byte} & ~mask) | ((value << lsb) & mask));
}

// The ranges of the image a run works on: the memory viewer's last address, and what a read and
// a write move.
struct AddressBounds {
    uint16_t tableMax = 0x1FFF;
    uint16_t readStart = 0x0000;
    uint16_t readEnd = 0x1FFF;
    uint16_t writeStart = 0x0000;
    uint16_t writeEnd = 0x1FFF;
};

class MemoryImage {
  public:
    MemoryImage() { bytes_.fill(Erased); }

    // Out-of-range addresses raise error 9 (index out of range).
    uint8_t at(std::size_t address) const;
    void set(std::size_t address, uint8_t value);

    // 16-bit values are stored high byte first.
    uint16_t word(std::size_t address) const;
    void setWord(std::size_t address, uint16_t value);

    uint8_t bits(std::size_t address, unsigned lsb, unsigned width) const {
        return bitsOf(at(address), lsb, width);
    }
    void setBits(std::size_t address, unsigned lsb, unsigned width, unsigned value) {
        set(address, withBits(at(address), lsb, width, value));
    }

    void fill(std::size_t first, std::size_t count, uint8_t value);
    void copyIn(std::size_t address, std::span<const uint8_t> data);
    void copyOut(std::size_t address, std::span<uint8_t> out) const;

    std::span<const uint8_t> bytes() const { return bytes_; }
    std::span<uint8_t> bytes() { return bytes_; }
    static constexpr std::size_t size() { return ImageSize; }

    bool operator==(const MemoryImage&) const = default;

  private:
    std::array<uint8_t, ImageSize> bytes_;
};

// Writes the fresh image: all erased, then the three MSK bytes.
void InitTempArray(MemoryImage& image);

// A byte as exactly two uppercase hexadecimal digits.
std::string FormatByteDat(int value);

// Hexadecimal digits of a text of up to four characters, least significant first; characters
// that are not hexadecimal digits, and missing positions, read as 0.
std::array<int, 4> SeparateChar(std::string_view text);

}  // namespace rq810

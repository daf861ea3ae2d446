/*
 * Bounds-checked access to the fixed-size byte image, with the fresh-image pattern and two
 * hexadecimal text helpers. Every accessor checks the whole span it will touch before touching any
 * of it, so a call that raises an error leaves the image unchanged.
 */
#include "image/memory_image.h"

#include <algorithm>

#include "base/convert.h"
#include "base/errors.h"

namespace rq810 {

namespace {
void checkRange(std::size_t address, std::size_t count) {
    // Ordered so that nothing can wrap: the address is checked first, then the count against the
    // room left. Address 8191 with count 2 fails because 2 > 8192 - 8191 = 1. Address 8192 with
    // count 0 passes.
    if (address > ImageSize || count > ImageSize - address) {
        raiseError(err::IndexOutOfRange);
    }
}
}  // namespace

uint8_t MemoryImage::at(std::size_t address) const {
    checkRange(address, 1);
    return bytes_[address];
}

void MemoryImage::set(std::size_t address, uint8_t value) {
    checkRange(address, 1);
    bytes_[address] = value;
}

uint16_t MemoryImage::word(std::size_t address) const {
    checkRange(address, 2);
    // High byte first: bytes 0x12 then 0x34 read as 0x1234.
    return static_cast<uint16_t>(bytes_[address] << 8 | bytes_[address + 1]);
}

void MemoryImage::setWord(std::size_t address, uint16_t value) {
    checkRange(address, 2);
    bytes_[address] = static_cast<uint8_t>(value >> 8);
    bytes_[address + 1] = static_cast<uint8_t>(value & 0xFF);
}

void MemoryImage::fill(std::size_t first, std::size_t count, uint8_t value) {
    checkRange(first, count);
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(first), count, value);
}

void MemoryImage::copyIn(std::size_t address, std::span<const uint8_t> data) {
    checkRange(address, data.size());
    std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(address));
}

void MemoryImage::copyOut(std::size_t address, std::span<uint8_t> out) const {
    checkRange(address, out.size());
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(address), out.size(), out.begin());
}

void InitTempArray(MemoryImage& image) {
    // The erased fill comes first, so the three bytes set after it are the image's only non-erased
    // bytes.
    image.fill(0, ImageSize, Erased);
    image.set(addr::MskPreCarrier, 30);
    image.set(addr::MskMonitor, 1);
    image.set(addr::MskResetTime, 0);
}

std::string FormatByteDat(int value) {
    if (value < 0 || value > 255) {
        raiseError(err::Overflow);
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    // High nibble, then low nibble: 171 gives "AB".
    return {digits[value >> 4], digits[value & 0xF]};
}

std::array<int, 4> SeparateChar(std::string_view text) {
    std::array<int, 4> out{0, 0, 0, 0};
    // Reads from the end of the text, so "1A3" gives {3, 10, 1, 0}. Only the last four characters
    // of a longer text count.
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i) {
        char c = text[text.size() - 1 - i];
        out[i] = std::max(hexDigitValue(c), 0);
    }
    return out;
}

}  // namespace rq810

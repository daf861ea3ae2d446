#pragma once
// MSK signalling: the own ID code, a call list of ten codes and four options. There is no working
// copy: the window reads and writes the image directly, so the fill's repairs land in the image.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rq810 {

class MemoryImage;

namespace addr {
// Eleven codes of four bytes: call list entries 1..10, then the own ID code.
constexpr std::size_t MskCodes = 0x1C80;
constexpr std::size_t MskBeep = 0x1CF6;
}  // namespace addr

constexpr int MskCodeCount = 11;
constexpr int MskCodeLength = 4;
constexpr int MskOwnIdCode = 10;  // index of the own ID among the codes
constexpr uint8_t MskNoCharacter = 0x20;

// Address of code n (0..9 call list entries 1..10, 10 the own ID); error 9 for any other n.
std::size_t mskCodeAddress(int n);

// One character to its byte: "0".."9" and "A".."F" to their ASCII codes, anything else 0x20.
uint8_t MskStringToCode(std::string_view character);
// One byte to its character, or to nothing for a byte that is no code.
std::string MskCodeToString(uint8_t code);

// The text of code n as its box shows it.
std::string MskCodeText(const MemoryImage& image, int n);
// Code n is empty: its box shows nothing (four 0xFF or four 0x20 bytes, or any other bytes that
// are no characters).
bool MskCodeEmpty(const MemoryImage& image, int n);
// A code box's text changed: upper case, its first four characters encoded into code n (0x20
// beyond the text), and the text the box shows afterwards returned, with the characters that
// have no code dropped. That shown text is encoded again, as its own change would be, so the
// bytes always hold the shown characters from the front.
std::string MskCodeBoxChanged(MemoryImage& image, int n, std::string_view text);

// The lists of the MSK window whose entries are numbers: entry 0 is off in both.
namespace msklist {
constexpr int ResetTimeLast = 10;  // entry n is n minutes
constexpr int PreCarrierLast = 250;
}  // namespace msklist

constexpr int mskPreCarrierMs(int entry) {
    return 20 * entry;
}

// The list positions of the four options as the fill leaves them, read without changing the image.
struct MskOptions {
    int monitor = 0;
    int beep = 0;
    int resetTime = 0;
    int preCarrier = 0;
};
MskOptions MskShownOptions(const MemoryImage& image);

// What the window's fill writes into the image: monitor and beep non-zero become 1, a reset time
// above 10 becomes 0, a pre-carrier time above 250 becomes 30, and every code that shows a
// non-empty text is re-encoded from it as its box would be. It reports nothing.
void MskFillWriteBack(MemoryImage& image) noexcept;

}  // namespace rq810

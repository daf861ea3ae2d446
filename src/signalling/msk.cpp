/*
 * Reads and writes the MSK codes and options directly in the image. Each code is four bytes, each
 * holding one ASCII digit or A..F; any other byte shows as nothing. MskCodeText decodes a code,
 * and MskCodeBoxChanged encodes typed text, repeating until the bytes and the shown text agree.
 * MskShownOptions maps the stored option bytes to list positions without writing anything, and
 * MskFillWriteBack stores those positions and repacks every non-empty code.
 */
#include "signalling/msk.h"

#include "base/errors.h"
#include "base/ini_file.h"
#include "image/memory_image.h"

namespace rq810 {

namespace {

// Shown and stored in place of a pre-carrier byte above 250.
constexpr uint8_t PreCarrierDefault = 30;  // 600 ms

bool hasCode(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

std::string upperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        // Only ASCII letters change. The bytes of multi-byte UTF-8 characters pass through
        // untouched, so such characters later encode as 0x20.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// The length in bytes of the UTF-8 character that starts text.
std::size_t firstCharacterLength(std::string_view text) {
    return cutUtf8(text, 1).size();
}

}  // namespace

std::size_t mskCodeAddress(int n) {
    if (n < 0 || n >= MskCodeCount) {
        raiseError(err::IndexOutOfRange);
    }
    return addr::MskCodes + static_cast<std::size_t>(MskCodeLength * n);
}

uint8_t MskStringToCode(std::string_view character) {
    return character.size() == 1 && hasCode(character[0]) ? static_cast<uint8_t>(character[0])
                                                          : MskNoCharacter;
}

std::string MskCodeToString(uint8_t code) {
    const char c = static_cast<char>(code);
    // Bytes from 0x80 up, such as 0xFF, are rejected before the character test, and 0x20 fails
    // hasCode, so both decode to nothing.
    return code < 0x80 && hasCode(c) ? std::string(1, c) : std::string();
}

std::string MskCodeText(const MemoryImage& image, int n) {
    const std::size_t base = mskCodeAddress(n);
    std::string text;
    for (int i = 0; i < MskCodeLength; ++i) {
        // Undecodable bytes leave no gap: the bytes '1', 0x20, '2', 0xFF give "12".
        text += MskCodeToString(image.at(base + static_cast<std::size_t>(i)));
    }
    return text;
}

bool MskCodeEmpty(const MemoryImage& image, int n) {
    return MskCodeText(image, n).empty();
}

std::string MskCodeBoxChanged(MemoryImage& image, int n, std::string_view text) {
    const std::size_t base = mskCodeAddress(n);
    std::string typed = upperAscii(text);
    // The box then shows the decoded bytes, and that changed text is encoded in its turn: a
    // character without a code between others leaves no gap. The shown text has only codes, so
    // the second pass is the last.
    for (;;) {
        std::string_view rest = typed;
        for (int i = 0; i < MskCodeLength; ++i) {
            const std::size_t length = firstCharacterLength(rest);
            // Once rest is empty, substr yields an empty view, which encodes as 0x20. A multi-byte
            // character is taken whole and also becomes 0x20.
            image.set(base + static_cast<std::size_t>(i), MskStringToCode(rest.substr(0, length)));
            rest.remove_prefix(length);
        }
        std::string shown = MskCodeText(image, n);
        if (shown == typed) {
            return shown;
        }
        typed = std::move(shown);
    }
}

MskOptions MskShownOptions(const MemoryImage& image) {
    MskOptions o;
    o.monitor = image.at(addr::MskMonitor) != 0 ? 1 : 0;
    o.beep = image.at(addr::MskBeep) != 0 ? 1 : 0;
    const uint8_t reset = image.at(addr::MskResetTime);
    o.resetTime = reset > msklist::ResetTimeLast ? 0 : reset;
    const uint8_t preCarrier = image.at(addr::MskPreCarrier);
    o.preCarrier = preCarrier > msklist::PreCarrierLast ? PreCarrierDefault : preCarrier;
    return o;
}

void MskFillWriteBack(MemoryImage& image) noexcept {
    // A failure ends the fill silently: the MSK window reports nothing.
    try {
        const MskOptions shown = MskShownOptions(image);
        image.set(addr::MskMonitor, static_cast<uint8_t>(shown.monitor));
        image.set(addr::MskBeep, static_cast<uint8_t>(shown.beep));
        image.set(addr::MskResetTime, static_cast<uint8_t>(shown.resetTime));
        image.set(addr::MskPreCarrier, static_cast<uint8_t>(shown.preCarrier));
        for (int n = 0; n < MskCodeCount; ++n) {
            // Empty codes keep whatever bytes they hold. Other codes are repacked to the front, so
            // 0xFF, 'A', 0x20, 'B' becomes 'A', 'B', 0x20, 0x20.
            if (!MskCodeEmpty(image, n)) {
                MskCodeBoxChanged(image, n, MskCodeText(image, n));
            }
        }
    } catch (...) {
        return;
    }
}

}  // namespace rq810

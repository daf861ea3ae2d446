/*
 * Turns bytes of the memory image into the two texts of the radio information window, the software
 * version and the date of the last write, and stores them in RadioInfoTexts, whose setters call
 * its listener after each change. ShowSoftVer and ShowComDat build each text under guard with the
 * log, and the setter is reached only once the text has been built.
 */
#include "comm/radio_info.h"

#include <cstdio>

#include "base/error_log.h"
#include "comm/band.h"
#include "comm/com_date.h"
#include "image/memory_image.h"
#include "text/soft_face.h"

namespace rq810 {

namespace {

constexpr int LastDay = 31;
constexpr int LastMonth = 12;
constexpr int LastYear = 50;

// Prints the byte in uppercase hex with no padding: 0x05 gives "5" and 0x1A gives "1A". Two digits
// and the terminator fill the buffer.
std::string hexWithoutZero(uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

}  // namespace

std::string softVersionText(const MemoryImage& image) {
    const std::size_t at = addr::SoftVersion;
    return "V" + hexWithoutZero(image.at(at)) + "." + hexWithoutZero(image.at(at + 1)) + " --- 20" +
           FormatByteDat(image.at(at + 2)) + "." + FormatByteDat(image.at(at + 3)) + "." +
           FormatByteDat(image.at(at + 4));
}

std::string comDateText(const MemoryImage& image, const SoftFaceCatalogue& texts) {
    const int year = image.at(addr::LastWriteYear);
    const int month = image.at(addr::LastWriteMonth);
    const int day = image.at(addr::LastWriteDay);
    // Year 9, month 3 and day 5 pass and give "2009", "3" and "5", since only the year is
    // zero-padded.
    if (day > LastDay || month > LastMonth || year > LastYear) {
        return texts[text::UnknownTime];
    }
    char yy[3];
    std::snprintf(yy, sizeof yy, "%02d", year);
    return "20" + std::string(yy) + texts[text::DateSeparatorMonth] + std::to_string(month) +
           texts[text::DateSeparatorDay] + std::to_string(day) + texts[text::DateSuffix];
}

void RadioInfoTexts::setSoftVersion(std::string text) {
    softVersion_ = std::move(text);
    if (listener_) {
        listener_();
    }
}

void RadioInfoTexts::setLastWrite(std::string text) {
    lastWrite_ = std::move(text);
    if (listener_) {
        listener_();
    }
}

void ShowSoftVer(RadioInfoTexts& radioInfo, const MemoryImage& TempData, ErrorLog& log) {
    guard(log, "modCommun->ShowSoftVer",
          [&] { radioInfo.setSoftVersion(softVersionText(TempData)); });
}

void ShowComDat(RadioInfoTexts& radioInfo, const MemoryImage& TempData,
                const SoftFaceCatalogue& SoftFaceText, ErrorLog& log) {
    guard(log, "modCommun->ShowComDat",
          [&] { radioInfo.setLastWrite(comDateText(TempData, SoftFaceText)); });
}

}  // namespace rq810

#pragma once
// What the radio information window shows and decides: the radio's software version and the date
// of its last write as read from the image, and the run-wide debug switch.

#include <functional>
#include <optional>
#include <string>

#include "text/soft_face_entries.h"

namespace rq810 {

class MemoryImage;
class ErrorLog;
class SoftFaceCatalogue;

namespace text {
constexpr int ClearAllQuestion = 72;
constexpr int UnknownTime = 179;
constexpr int DateSeparatorMonth = 180;
constexpr int DateSeparatorDay = 181;
constexpr int DateSuffix = 182;
}  // namespace text

// "V1.5 --- 2009.03.15" from the version bytes at addr::SoftVersion.
std::string softVersionText(const MemoryImage& image);
// "2024.3.5" from the date of the last write, or the "Unknown Time" entry when a byte is out of
// range (day 32 and above, month above 12, year above 50).
std::string comDateText(const MemoryImage& image, const SoftFaceCatalogue& texts);

// The two texts the last complete read brought; the window mirrors them.
class RadioInfoTexts {
  public:
    const std::string& softVersion() const { return softVersion_; }
    const std::string& lastWrite() const { return lastWrite_; }
    void setSoftVersion(std::string text);
    void setLastWrite(std::string text);
    void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

  private:
    std::string softVersion_;
    std::string lastWrite_;
    std::function<void()> listener_;
};

// After a complete read: the version and the date from the image into radioInfo. A failure is
// reported and leaves the text shown before.
void ShowSoftVer(RadioInfoTexts& radioInfo, const MemoryImage& TempData, ErrorLog& log);
void ShowComDat(RadioInfoTexts& radioInfo, const MemoryImage& TempData,
                const SoftFaceCatalogue& SoftFaceText, ErrorLog& log);

}  // namespace rq810

#pragma once
// What the radio information window shows and decides: the radio's software version and the date
// of its last write as read from the image, the band choice with its question, and the run-wide
// debug switch.

#include <functional>
#include <optional>
#include <string>

namespace rq810 {

class MemoryImage;
class MessageBoxes;
class SoftFaceCatalogue;
class Workspace;
struct Services;

namespace text {
constexpr int RadioSoftware = 16;
constexpr int NoticeTitle = 70;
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

// After a complete read: the version and the date from ws.TempData into ws.comm.radioInfo. A
// failure is reported and leaves the text shown before.
void ShowSoftVer(Workspace& ws);
void ShowComDat(Workspace& ws);

// The user picked `selection` in the band box. When the box is armed and the band differs,
// unsaved edits are asked about first (Cancel keeps the band), then the question is asked; Yes
// makes it the band in force, stores key Model, points the file path at the default file and makes
// a new image. Then the band defaults apply for the band in force. Returns the band the box must
// show; renewed tells whether a new image was made.
struct BandChoice {
    int shown;
    bool renewed;
};
BandChoice ChooseBand(Workspace& ws, const Services& services, int selection, bool armed);

}  // namespace rq810

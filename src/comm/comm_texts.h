#pragma once
// The interface texts this subsystem shows, by catalogue entry: the port dialog's captions and
// the trace line of a failed receive. Until the text catalogue serves them, each has its English
// and Simplified Chinese text here.

#include <string>

namespace rq810 {

namespace text {
constexpr int PortDialogCaption = 60;
constexpr int PortFrameCaption = 61;
constexpr int PortLabel = 62;
constexpr int OkButton = 63;
constexpr int CancelButton = 64;
constexpr int RxFailed = 175;
}  // namespace text

// Entries the catalogue serves (SoftFaceText).
namespace text {
constexpr int CommFailed = 79;
constexpr int ReadButton = 100;
constexpr int WriteButton = 101;
constexpr int CommunCaption = 102;
constexpr int CommunFrame = 156;
constexpr int EndBeyondMemory = 500;
}  // namespace text

// The entry's text for the language code: empty for Traditional Chinese, which carries no texts,
// and for an entry this subsystem does not use.
std::string commText(int LanguageCode, int entry);

}  // namespace rq810

#pragma once
// The power-on message: six places at 0x1C18 drawn from the channel-name character set, written
// straight into the image by the settings window.

#include <string>
#include <string_view>

namespace rq810 {

class MemoryImage;

// Stores text as the radio keeps it: letters made capitals, characters outside the set dropped,
// the rest closing up from the first place, unused places 0xFF; characters beyond the sixth kept
// one are not stored.
void SetPowerOnMessage(MemoryImage& TempData, std::string_view text);

// The stored message as text; codes outside the set are skipped wherever they stand.
std::string PowerOnMessageText(const MemoryImage& TempData);

}  // namespace rq810

/*
 * Stores and reads the power-on message with the channel-name codec: text becomes name codes
 * copied to OptPwrOnMsg, and reading copies the codes back and decodes them.
 */
#include "sysset/power_on_message.h"

#include "channels/ch_name.h"
#include "image/memory_image.h"
#include "sysset/sysset.h"

namespace rq810 {

static_assert(PwrOnMsgLength == ChNameLength, "the message uses the channel name codec");

void SetPowerOnMessage(MemoryImage& TempData, std::string_view text) {
    const ChNameBytes codes = ChNameToIic(text);
    TempData.copyIn(addr::OptPwrOnMsg, codes);
}

std::string PowerOnMessageText(const MemoryImage& TempData) {
    ChNameBytes codes;
    TempData.copyOut(addr::OptPwrOnMsg, codes);
    return IicToChName(codes);
}

}  // namespace rq810

#include "sysset/power_on_message.h"

#include "channels/ch_name.h"
#include "image/workspace.h"
#include "sysset/sysset.h"

namespace rq810 {

static_assert(PwrOnMsgLength == ChNameLength, "the message uses the channel name codec");

void SetPowerOnMessage(Workspace& ws, std::string_view text) {
    const ChNameBytes codes = ChNameToIic(text);
    ws.TempData.copyIn(addr::OptPwrOnMsg, codes);
}

std::string PowerOnMessageText(const Workspace& ws) {
    ChNameBytes codes;
    ws.TempData.copyOut(addr::OptPwrOnMsg, codes);
    return IicToChName(codes);
}

}  // namespace rq810

#include "sysset/power_on_message.h"

#include "image/workspace.h"
#include "sysset/sysset.h"

namespace rq810 {

namespace {

constexpr uint8_t UnusedPlace = 0xFF;

// Digits, capitals, "-", "/" and space, each stored as its ASCII code.
constexpr bool inNameSet(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '-' || c == '/' || c == ' ';
}

constexpr char toCapital(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

void SetPowerOnMessage(Workspace& ws, std::string_view text) {
    std::size_t place = 0;
    for (char c : text) {
        const char capital = toCapital(c);
        if (place < PwrOnMsgLength && inNameSet(capital)) {
            ws.TempData.set(addr::OptPwrOnMsg + place, static_cast<uint8_t>(capital));
            ++place;
        }
    }
    for (; place < PwrOnMsgLength; ++place) {
        ws.TempData.set(addr::OptPwrOnMsg + place, UnusedPlace);
    }
}

std::string PowerOnMessageText(const Workspace& ws) {
    std::string text;
    for (std::size_t place = 0; place < PwrOnMsgLength; ++place) {
        const uint8_t code = ws.TempData.at(addr::OptPwrOnMsg + place);
        if (code < 0x80 && inNameSet(static_cast<char>(code))) {
            text += static_cast<char>(code);
        }
    }
    return text;
}

}  // namespace rq810

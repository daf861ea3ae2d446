#pragma once
// The lists and check boxes of the settings window, each with the slot it edits: the window binds
// its controls to these, showing the settings keeps the slots within them, and the printout and
// the comparison name the slots' values by them.

#include <array>
#include <string_view>

#include "base/error_log.h"
#include "sysset/sysset.h"

namespace rq810 {

// A list's items are captions of the settings window from firstItem on, or the numbers
// "1" .. itemCount when firstItem is NumberedItems.
constexpr int NumberedItems = -1;

struct SysSetList {
    int label;  // caption entry
    int slot;
    int firstItem;
    int itemCount;
    NoticeItem noticeName;  // what a range notice calls the list
};

struct SysSetCheck {
    int label;  // caption entry
    int slot;
};

namespace sslist {

constexpr NoticeItem ColourNotice{"Light Color of Wait/Rx/Tx", "背光灯守候/接收/发射颜色"};
constexpr NoticeItem PfKeyNotice{"PF KEY", "键设定"};

inline constexpr SysSetList Tot{2, 1, 3, 3, {"TOT[min]", "超时定时器(TOT)[分钟]"}};
inline constexpr SysSetList Apo{10, 2, 11, 6, {"APO[min]", "自动关机[分钟]"}};
inline constexpr SysSetList SquelchHang{
    20, 3, 21, 4, {"Squelch Hang Time[ms]", "静噪悬迟时间[毫秒]"}};
inline constexpr SysSetList ScanResume{45, 4, 46, 3, {"Scan Resume", "扫描恢复方法"}};
inline constexpr SysSetList LcdLightSort{31, 15, 32, 3, {"Lcd Light Sort", "显示屏背光灯类型"}};
// Standby, receive, transmit.
inline constexpr std::array<SysSetList, 3> Colours{{
    {35, 16, NumberedItems, LcdColourCount, ColourNotice},
    {36, 17, NumberedItems, LcdColourCount, ColourNotice},
    {37, 18, NumberedItems, LcdColourCount, ColourNotice},
}};
inline constexpr SysSetList Contrast{148, 72, 149, 4, {"Contrast", "对比度"}};
inline constexpr SysSetList KeyLightSort{41, 39, 32, 3, {"Key Light Sort", "面板按键背光灯类型"}};
inline constexpr std::array<SysSetList, 4> PfKeys{{
    {61, 40, 65, 18, PfKeyNotice},
    {62, 41, 65, 18, PfKeyNotice},
    {63, 42, 65, 18, PfKeyNotice},
    {64, 43, 65, 18, PfKeyNotice},
}};
inline constexpr SysSetList CallKey{131, 66, 132, 2, {"CALL Key", "呼叫键功能"}};
inline constexpr SysSetList SMeterSquelch{134, 67, 135, 9, {"S-Meter Squelch", "信号强度表静噪"}};
inline constexpr SysSetList Respond{145, 69, 146, 2, {"Respond", "回应方式"}};

inline constexpr SysSetCheck TuneEnable{51, 6};
inline constexpr SysSetCheck KeyBeep{52, 7};
inline constexpr SysSetCheck BusyLockout{53, 8};
inline constexpr SysSetCheck KeyLock{126, 62};
inline constexpr SysSetCheck MicKeyLock{127, 63};
inline constexpr SysSetCheck ToneHold{130, 65};
inline constexpr SysSetCheck Relay{144, 68};

}  // namespace sslist

// In the order the window first showed them; range notices come in this order.
inline constexpr std::array<SysSetList, 17> SysSetListsShown{
    sslist::Tot,          sslist::Apo,          sslist::SquelchHang, sslist::ScanResume,
    sslist::LcdLightSort, sslist::Colours[0],   sslist::Colours[1],  sslist::Colours[2],
    sslist::Contrast,     sslist::KeyLightSort, sslist::PfKeys[0],   sslist::PfKeys[1],
    sslist::PfKeys[2],    sslist::PfKeys[3],    sslist::CallKey,     sslist::SMeterSquelch,
    sslist::Respond,
};

// Tab by tab, each tab top to bottom: the printout's rows and the comparison's fields.
inline constexpr std::array<SysSetList, 17> SysSetListsByTab{
    sslist::Tot,          sslist::Apo,          sslist::SquelchHang,   sslist::ScanResume,
    sslist::PfKeys[0],    sslist::PfKeys[1],    sslist::PfKeys[2],     sslist::PfKeys[3],
    sslist::LcdLightSort, sslist::Colours[0],   sslist::Colours[1],    sslist::Colours[2],
    sslist::Contrast,     sslist::KeyLightSort, sslist::SMeterSquelch, sslist::Respond,
    sslist::CallKey,
};

inline constexpr std::array<SysSetCheck, 7> SysSetChecks{
    sslist::TuneEnable, sslist::KeyBeep,  sslist::BusyLockout, sslist::KeyLock,
    sslist::MicKeyLock, sslist::ToneHold, sslist::Relay,
};

}  // namespace rq810

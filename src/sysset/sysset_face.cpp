/*
 * Holds the English and Simplified Chinese captions of the settings window and copies one
 * language's captions into SysSetFaceText. Each row names its entry in the 154-place table.
 * Entries no row names are left empty after InitSysSetFaceSeq clears the table. For Traditional
 * Chinese the table is left exactly as it was.
 */
#include "sysset/sysset_face.h"

#include <string>

#include "base/error_log.h"
#include "sysset/sysset.h"
#include "text/soft_face.h"

namespace rq810 {

namespace {

// Entry numbers run upward with gaps, such as 6 to 9 and 17 to 19. The highest is 152, inside the
// 154 places, and no entry appears twice, so no row overwrites another.
constexpr SysSetFaceRow Rows[] = {
    {0, "Optional Feature", "可选功能"},
    {1, "Time", "时间相关"},
    {2, "TOT[min]", "超时定时器(TOT)[分钟]"},
    {3, "3", "3"},
    {4, "5", "5"},
    {5, "10", "10"},
    {10, "APO[min]", "自动关机[分钟]"},
    {11, "off", "关"},
    {12, "30", "30"},
    {13, "60", "60"},
    {14, "90", "90"},
    {15, "120", "120"},
    {16, "180", "180"},
    {20, "Squelch Hang Time[ms]", "静噪悬迟时间[毫秒]"},
    {21, "off", "无"},
    {22, "125ms", "125"},
    {23, "250ms", "250"},
    {24, "500ms", "500"},
    {30, "Lcd Light", "背光灯"},
    {31, "Lcd Light Sort", "显示屏背光灯类型"},
    {32, "Off", "关"},
    {33, "On", "开"},
    {34, "Auto", "自动"},
    {35, "Light Color of Wait", "背光灯守候颜色"},
    {36, "Light Color of Rx", "背光灯接收颜色"},
    {37, "Light Color of Tx", "背光灯发射颜色"},
    {38, "Color", "颜色"},
    {39, "Red", "红"},
    {40, "Green", "绿"},
    {41, "Key Light Sort", "面板按键背光灯类型"},
    {42, "Default Lcd Light Color", "默认背光灯颜色"},
    {44, "Scan", "扫描"},
    {45, "Scan Resume", "扫描恢复方法"},
    {46, "TO", "时间控制"},
    {47, "CO", "载波控制"},
    {48, "SE", "搜索控制"},
    {49, "Priority", "优先扫描"},
    {50, "RX/TX", "接收/发射"},
    {51, "Tune Enable", "调谐启用"},
    {52, "Key Beep", "哔音功能"},
    {53, "Busy Ch Lockout", "遇忙禁发"},
    {60, "PF KEY", "键设定"},
    {61, "PF1", "PF1"},
    {62, "PF2", "PF2"},
    {63, "PF3", "PF3"},
    {64, "PF4", "PF4"},
    {65, "MONI", "MONI"},
    {66, "ENTER", "ENTER"},
    {67, "1750", "1750"},
    {68, "VFO", "VFO"},
    {69, "MR", "MR"},
    {70, "CALL", "CALL"},
    {71, "MHZ", "MHZ"},
    {72, "REV", "REV"},
    {73, "SQL", "SQL"},
    {74, "M--V", "M--V"},
    {75, "M.IN", "M.IN"},
    {76, "C.IN", "C.IN"},
    {77, "MENU", "MENU"},
    {78, "SHIFT", "SHIFT"},
    {79, "LOW", "LOW"},
    {80, "CONTR", "CONTR"},
    {81, "LOCK", "LOCK"},
    {82, "STEP", "STEP"},
    {100, "Scrambler", "扰频"},
    {101, "Scrambler Freq.", "扰频频率"},
    {102, "Off", "无"},
    {103, "Fre1", "频率1"},
    {104, "Fre2", "频率2"},
    {105, "Fre3", "频率3"},
    {106, "Fre4", "频率4"},
    {107, "Fre5", "频率5"},
    {108, "Fre6", "频率6"},
    {109, "User", "自定义频率"},
    {114, "Default Scrambler Frequency", "默认扰频频率"},
    {115, "Fre1[Hz]", "频率1[Hz]"},
    {116, "Fre2[Hz]", "频率2[Hz]"},
    {117, "Fre3[Hz]", "频率3[Hz]"},
    {118, "Fre4[Hz]", "频率4[Hz]"},
    {119, "Fre5[Hz]", "频率5[Hz]"},
    {120, "Fre6[Hz]", "频率6[Hz]"},
    {121, "User Fre[Hz]", "自定义频率[Hz]"},
    {122, "Compand", "压扩"},
    {123, "Others", "其它"},
    {124, "Power-on Message", "开机消息"},
    {125, "Msg Sort", "开机显示类型"},
    {126, "Key Lock", "按键锁定"},
    {127, "Mic Key Lock", "麦克风锁定"},
    {128, "DTMF Lock", "DTMF锁定"},
    {129, "Repeater", "中继站"},
    {130, "1750Hz Tone Hold", "1750Hz音调保持"},
    {131, "CALL Key", "呼叫键功能"},
    {132, "CALL", "CALL键"},
    {133, "1750Hz Tone", "1750Hz Tone"},
    {134, "S-Meter Squelch", "信号强度表静噪"},
    {135, "Off", "关"},
    {136, "S0", "S0"},
    {137, "S1", "S1"},
    {138, "S2", "S2"},
    {139, "S3", "S3"},
    {140, "S4", "S4"},
    {141, "S5", "S5"},
    {142, "S6", "S6"},
    {143, "S7", "S7"},
    {144, "Relay On", "中转开启"},
    {145, "Respond", "回应方式"},
    {146, "Auto", "自动"},
    {147, "Manual", "手动"},
    {148, "Contrast", "对比度"},
    {149, "0", "0级"},
    {150, "1", "1级"},
    {151, "2", "2级"},
    {152, "3", "3级"},
};

}  // namespace

std::span<const SysSetFaceRow> sysSetFaceRows() {
    // The span refers to the static table, so it stays valid for the whole program.
    return Rows;
}

void InitSysSetFaceSeq(SysSetState& sysset, int LanguageCode, ErrorLog& log) {
    guard(log, "modSysSet->InitSysSetFaceSeq", [&] {
        const int language = normalLanguage(LanguageCode);
        // Returning before the fill leaves the captions of the previous language in place.
        if (language == lang::TraditionalChinese) {
            return;
        }
        SysSetFaceTable& table = sysset.SysSetFaceText;
        // Clearing first means entries without a row end up empty, not left over from another
        // language.
        table.fill({});
        for (const SysSetFaceRow& row : Rows) {
            // Every language other than Simplified Chinese gets the English captions.
            table.at(static_cast<std::size_t>(row.entry)) =
                std::string(language == lang::SimplifiedChinese ? row.chinese : row.english);
        }
    });
}

}  // namespace rq810

/*
 * Builds the channel window's caption table from a fixed list of entries, each with an English and
 * a simplified Chinese text. InitChMemFaceSeq clears ChMemFaceText, then writes each listed
 * entry's text at its index for the language in force, leaving unlisted entries empty.
 * chMemFaceRows gives other code read access to the same list.
 */
#include "channels/ch_mem_face.h"

#include <string>

#include "base/error_log.h"
#include "channels/ch_mem.h"
#include "text/soft_face.h"

namespace rq810 {

namespace {

// Each entry is an index into the 100-slot table, in ascending order with gaps. The step values 11
// to 20 read the same in both languages.
constexpr ChMemFaceRow Rows[] = {
    {4, "CH", "信道号"},
    {5, "Open/Close Channel", "开启/关闭信道"},
    {6, "Freq", "频率"},
    {7, "Rx Frequency[MHz]", "接收频率[MHz]"},
    {9, "Step[KHz]", "步进[KHz]"},
    {11, "5", "5"},
    {12, "6.25", "6.25"},
    {13, "10", "10"},
    {14, "12.5", "12.5"},
    {15, "15", "15"},
    {16, "20", "20"},
    {17, "25", "25"},
    {18, "30", "30"},
    {19, "50", "50"},
    {20, "100", "100"},
    {22, "Tx Frequency[MHz]", "发射频率[MHz]"},
    {23, "Step[KHz]", "步进[KHz]"},
    {24, "Offset[MHz]", "差频频率[MHz]"},
    {26, "Reverse", "倒频"},
    {27, "Split Channel", "分开信道"},
    {28, "Simplex", "差频:无"},
    {29, "Plus Shift", "差频:正"},
    {30, "Minus Shift", "差频:负"},
    {35, "Tone/CTCSS/DCS", "亚音"},
    {42, "QT/DQT Dec", "QT/DQT解码"},
    {43, "QT/DQT Enc", "QT/DQT编码"},
    {45, "Option", "可选项"},
    {46, "Memory Name", "信道名"},
    {47, "Lock Out", "信道锁定"},
    {48, "Beat Shift", "拍频"},
    {49, "FM Narrow", "窄带"},
    {50, "Power", "功率"},
    {51, "Low1", "低1"},
    {52, "Low2", "低2"},
    {53, "Low3", "低3"},
    {54, "Mid", "中"},
    {55, "High", "高"},
    {60, "Program VFO", "VFO范围"},
    {63, "Scrambler and Compand", "扰频压扩"},
    {70, "Left Channel", "左信道"},
    {71, "Right Channel", "右信道"},
    {85, "Opt Signal", "可选信令"},
    {86, "DTMF", "双音多频(DTMF)"},
    {87, "2-Tone", "两音(2-Tone)"},
    {88, "2-Tone Encode", "两音(2-Tone)编码"},
    {89, "2-Tone Decode", "两音(2-Tone)解码"},
    {90, "None", "无"},
};

}  // namespace

std::span<const ChMemFaceRow> chMemFaceRows() {
    return Rows;
}

void InitChMemFaceSeq(ChMemState& chMem, int LanguageCode, ErrorLog& log) {
    guard(log, "modChMem->InitChMemFaceSeq", [&] {
        const int language = normalLanguage(LanguageCode);
        // Traditional Chinese returns before the fill, so the table keeps whatever it held.
        if (language == lang::TraditionalChinese) {
            return;
        }
        ChMemFaceTable& table = chMem.ChMemFaceText;
        // Clearing first removes any text left at entries the list does not name.
        table.fill({});
        for (const ChMemFaceRow& row : Rows) {
            // at() would throw for an entry of 100 or more; every listed entry is 90 or below. Any
            // language except simplified Chinese gets the English text.
            table.at(static_cast<std::size_t>(row.entry)) =
                std::string(language == lang::SimplifiedChinese ? row.chinese : row.english);
        }
    });
}

}  // namespace rq810

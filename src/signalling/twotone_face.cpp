/*
 * Builds the 2-Tone window texts by passing English and Simplified Chinese pairs through a
 * FaceTextPicker. Language 1 gets the Chinese side, language 2 gets empty strings and any other
 * code gets English. Lists whose entries differ only by a number are made by numbered, and
 * InitTwoToneFaceSeq stores the whole result in the state's TwoToneFaceText.
 */
#include "signalling/twotone_face.h"

#include "base/error_log.h"
#include "signalling/face_text.h"
#include "signalling/twotone.h"

namespace rq810 {

namespace {

using Both = BilingualText;

// Appends the 1-based position to both stems before picking. For example, numbered<8> with
// "2-Tone" and "两音" gives "2-Tone1".."2-Tone8" or "两音1".."两音8", and eight empty strings for
// language 2.
template <std::size_t N>
std::array<std::string, N> numbered(const FaceTextPicker& t, Both stem) {
    std::array<std::string, N> out;
    for (std::size_t i = 0; i < N; ++i) {
        const std::string n = std::to_string(i + 1);
        const std::string english = std::string(stem.english) + n;
        const std::string chinese = std::string(stem.chinese) + n;
        // The pair's views point into english and chinese, which live only until the next
        // iteration. The picker copies the chosen side into a std::string before then.
        out[i] = t({english, chinese});
    }
    return out;
}

}  // namespace

TwoToneFace twoToneFaceTexts(int languageCode) {
    const FaceTextPicker t(languageCode);
    TwoToneFace f;
    f.caption = t({"2-Tone", "2-Tone两音"});
    f.outerTabs =
        t(std::array<Both, 3>{{{"Encode", "编码"}, {"Decode", "解码"}, {"Others", "其它"}}});
    f.decodeSetTabs = numbered<8>(t, {"2-Tone", "两音"});
    f.decoderFrames = numbered<4>(t, {"Decode", "解码"});
    f.lblTtComb = t({"Combo Mode", "组合方式"});
    // The order follows the stored combination value, so entry n is shown for byte n. The 16
    // entries match ttdec::ListSizes[0], and the defaults 5, 4, 3 and 2 show B-C, B-A, A-D and
    // A-C.
    f.combEntries = t(std::array<Both, 16>{{{"None", "无"},
                                            {"A-B", "A-B"},
                                            {"A-C", "A-C"},
                                            {"A-D", "A-D"},
                                            {"B-A", "B-A"},
                                            {"B-C", "B-C"},
                                            {"B-D", "B-D"},
                                            {"C-A", "C-A"},
                                            {"C-B", "C-B"},
                                            {"C-D", "C-D"},
                                            {"D-A", "D-A"},
                                            {"D-B", "D-B"},
                                            {"D-C", "D-C"},
                                            {"Long A", "长A"},
                                            {"Long B", "长B"},
                                            {"Long C", "长C"}}});
    f.lblTtRespond = t({"Response", "响应方式"});
    // Two entries, matching ttdec::ListSizes[1]; the default response of 1 shows Alert.
    f.respondEntries = t(std::array<Both, 2>{{{"None", "无"}, {"Alert", "提醒"}}});
    f.lblTtBeep = t({"Hint Tone", "提示音"});
    f.toneLabels = t(std::array<Both, 4>{{{"A Tone[Hz]", "A音[Hz]"},
                                          {"B Tone[Hz]", "B音[Hz]"},
                                          {"C Tone[Hz]", "C音[Hz]"},
                                          {"D Tone[Hz]", "D音[Hz]"}}});
    f.lblTtATime = t({"The First Tone Time[s]", "第一个音持续时间[秒]"});
    f.lblTtBTime = t({"The Second Tone Time[s]", "第二个音持续时间[秒]"});
    f.lblTtSpaceTime = t({"Interval Time[s]", "间隔时间[秒]"});
    f.lblTtLongTime = t({"Long Tone Time[s]", "长音持续时间[秒]"});
    f.chkTtTxTone = t({"Side Tone", "侧音"});
    f.chkTtTxBeep = t({"Beep", "哔音"});
    // The same pair is used as the name in the rise delay range notice in twotone.cpp.
    f.lblTtRiseDly = t({"Tx Rise Time", "发射上升延迟时间[毫秒]"});
    f.lblTtAutoRst = t({"Auto Reset Time[s]", "自动复位时间[秒]"});
    f.autoRstOff = t({"Off", "关"});
    // Seven titles, one for each encode grid column in ttgrid::ColumnWidths.
    f.gridHeader =
        t({"Num|A Tone[Hz]|B Tone[Hz]|A Tone Time[s]|B Tone Time[s]|Interval[s]|Long "
           "Time[s]",
           "编号|A音频率[Hz]|B音频率[Hz]|A音持续时间[秒]|B音持续时间[秒]|间隔时间[秒]|"
           "长音持续时间[秒]"});
    return f;
}

void InitTwoToneFaceSeq(TwoToneState& twoTone, int LanguageCode, ErrorLog& log) {
    // Replaces every text at once, so a language change leaves no text from the previous language.
    guard(log, "modTwoTone->InitTwoToneFaceSeq",
          [&] { twoTone.TwoToneFaceText = twoToneFaceTexts(LanguageCode); });
}

}  // namespace rq810

/*
 * Builds the DTMF window's captions and list entries in one language. Each bilingual pair, or
 * array of pairs, goes through a FaceTextPicker made from the language code, and the results fill
 * a DtmfFace. The entry arrays follow the index order of the DtmfRecord fields they stand for.
 * InitDtmfFaceSeq stores the result in the DTMF state inside a guard.
 */
#include "signalling/dtmf_face.h"

#include "base/error_log.h"
#include "signalling/dtmf.h"
#include "signalling/face_text.h"

namespace rq810 {

namespace {
using Both = BilingualText;
}  // namespace

DtmfFace dtmfFaceTexts(int languageCode) {
    const FaceTextPicker t(languageCode);
    DtmfFace f;
    f.caption = t({"DTMF", "DTMF(双音多频)"});
    // The three tab titles in tab order.
    f.tabs = t(std::array<Both, 3>{
        {{"Encode", "编码"}, {"Decode", "解码"}, {"Autodial Memory", "自动拨号存储器"}}});
    f.lblPttId = t({"PTT ID", "PTT ID"});
    // Four entries, so PTT ID indexes 0 to 3 match NormaliseDtmfSet's bound of 3.
    f.pttIdEntries = t(std::array<Both, 4>{
        {{"Off", "关"}, {"Bot", "发射开始(BOT)"}, {"Eot", "发射结束(EOT)"}, {"Both", "两者"}}});
    f.lblPttBot = t({"Begin of TX", "传送ID信号的开始(BOT)"});
    f.lblPttEot = t({"End of Tx", "传送ID信号的结束(EOT)"});
    f.chkDtmfMoni = t({"DTMF Side Tone", "DTMF侧音"});
    f.chkDtmfLock = t({"DTMF Lock", "DTMF锁定"});
    f.chkDtmfHold = t({"DTMF Hold", "DTMF保持"});
    f.lblDtmfPause = t({"DTMF Pause", "DTMF暂停"});
    // Seven entries for pause indexes 0 to 6; for example, the default pause 2 shows 500ms.
    f.pauseEntries = t(std::array<Both, 7>{{{"100ms", "100毫秒"},
                                            {"250ms", "250毫秒"},
                                            {"500ms", "500毫秒"},
                                            {"750ms", "750毫秒"},
                                            {"1000ms", "1000毫秒"},
                                            {"1500ms", "1500毫秒"},
                                            {"2000ms", "2000毫秒"}}});
    f.fraDtmfSpeed = t({"DTMF Speed", "DTMF发码速度"});
    // Index 0 is Fast and index 1 is Slow, in the order of speedFast and speedSlow.
    f.sendSpeedOptions = t(std::array<Both, 2>{{{"Fast", "快速"}, {"Slow", "慢速"}}});
    f.lblDtmfSpeed = t({"DTMF Speed[digit/s]", "DTMF速率[数字/秒]"});
    f.lblDtmfFirTime = t({"First Digit Time[ms]", "首位数码时间[毫秒]"});
    f.lblDtmfFirDly = t({"First Digit Delay[ms]", "首位数码延迟[毫秒]"});
    f.lblDtmfXjTime = t({"* and # Tone[ms]", "*和#音[毫秒]"});
    f.lblDtmfIdCode = t({"ID Code", "ID码"});
    f.lblDtmfGrpCode = t({"Group Code", "组呼码"});
    // Seven entries for group code indexes 0 to 6; index 5 is *.
    f.grpCodeEntries = t(std::array<Both, 7>{
        {{"Off", "关"}, {"A", "A"}, {"B", "B"}, {"C", "C"}, {"D", "D"}, {"*", "*"}, {"#", "#"}}});
    f.lblDtmfAutoRstTmr = t({"Auto Reset Timer[s]", "自动复位定时器[秒]"});
    // Only the Off caption is held here; the other auto reset entries are plain numbers in every
    // language.
    f.autoRstTmrOff = t({"Off", "关"});
    f.lblAni = t({"ANI", "自动身份识别"});
    f.aniEntries = t(std::array<Both, 2>{{{"Off", "关"}, {"On", "开"}}});
    f.lblDtmfCloseCode = t({"Stun", "遥毙码"});
    f.lblDtmfCloseSort = t({"Stun Type", "遥毙类型"});
    f.closeSortEntries =
        t(std::array<Both, 2>{{{"Tx Inhibit", "发射"}, {"Tx/Rx Inhibit", "发射/接收"}}});
    f.lblDtmfCallAlarm = t({"Call Alert", "呼叫告警"});
    f.callAlarmEntries = t(std::array<Both, 2>{{{"Normal", "常规"}, {"Continuous", "连续"}}});
    f.lblDtmfAutoResp = t({"Transpond", "自动应答"});
    f.autoRespEntries =
        t(std::array<Both, 3>{{{"Off", "关"}, {"Alert", "告警"}, {"ID Code", "ID码"}}});
    f.chkDtmfClrAutoResp = t({"Clear to Transpond", "清除自动应答"});
    return f;
}

void InitDtmfFaceSeq(DtmfState& dtmf, int LanguageCode, ErrorLog& log) {
    // If building the texts fails, the assignment never happens and the previous texts stay.
    guard(log, "modDtmf->InitDtmfFaceSeq",
          [&] { dtmf.DtmfFaceText = dtmfFaceTexts(LanguageCode); });
}

}  // namespace rq810

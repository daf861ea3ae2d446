#pragma once
// The texts of the DTMF window for the language in force: filled once at start-up, right after
// the main catalogue. Language 2 carries no texts, so every entry stays empty there.

#include <array>
#include <string>

namespace rq810 {

class ErrorLog;
struct DtmfState;

struct DtmfFace {
    std::string caption;
    std::array<std::string, 3> tabs;  // Encode, Decode, Autodial Memory
    std::string lblPttId;
    std::array<std::string, 4> pttIdEntries;
    std::string lblPttBot;
    std::string lblPttEot;
    std::string chkDtmfMoni;
    std::string chkDtmfLock;
    std::string chkDtmfHold;
    std::string lblDtmfPause;
    std::array<std::string, 7> pauseEntries;
    std::string fraDtmfSpeed;
    std::array<std::string, 2> sendSpeedOptions;  // Fast, Slow
    std::string lblDtmfSpeed;
    std::string lblDtmfFirTime;
    std::string lblDtmfFirDly;
    std::string lblDtmfXjTime;
    std::string lblDtmfIdCode;
    std::string lblDtmfGrpCode;
    std::array<std::string, 7> grpCodeEntries;
    std::string lblDtmfAutoRstTmr;
    std::string autoRstTmrOff;  // first entry of the auto reset list
    std::string lblAni;
    std::array<std::string, 2> aniEntries;
    std::string lblDtmfCloseCode;
    std::string lblDtmfCloseSort;
    std::array<std::string, 2> closeSortEntries;
    std::string lblDtmfCallAlarm;
    std::array<std::string, 2> callAlarmEntries;
    std::string lblDtmfAutoResp;
    std::array<std::string, 3> autoRespEntries;
    std::string chkDtmfClrAutoResp;
};

// The texts of one language: 1 Simplified Chinese, 3 (and any other code but 2) English, 2 none.
DtmfFace dtmfFaceTexts(int languageCode);

// Fills dtmf.DtmfFaceText for the language.
void InitDtmfFaceSeq(DtmfState& dtmf, int LanguageCode, ErrorLog& log);

}  // namespace rq810

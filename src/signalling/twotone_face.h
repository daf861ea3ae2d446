#pragma once
// The texts of the 2-Tone window for the language in force, filled when the window is created.
// Language 2 carries no texts, so every entry stays empty there.

#include <array>
#include <string>

namespace rq810 {

class ErrorLog;
struct TwoToneState;

struct TwoToneFace {
    std::string caption;
    std::array<std::string, 3> outerTabs;  // Encode, Decode, Others
    std::array<std::string, 8> decodeSetTabs;
    std::array<std::string, 4> decoderFrames;
    std::string lblTtComb;
    std::array<std::string, 16> combEntries;
    std::string lblTtRespond;
    std::array<std::string, 2> respondEntries;
    std::string lblTtBeep;
    std::array<std::string, 4> toneLabels;  // A .. D tone
    std::string lblTtATime;
    std::string lblTtBTime;
    std::string lblTtSpaceTime;
    std::string lblTtLongTime;
    std::string chkTtTxTone;
    std::string chkTtTxBeep;
    std::string lblTtRiseDly;
    std::string lblTtAutoRst;
    std::string autoRstOff;  // first entry of the auto reset list
    // The column titles of the encode grid, separated by vertical bars.
    std::string gridHeader;
};

// The texts of one language: 1 Simplified Chinese, 3 (and any other code but 2) English, 2 none.
TwoToneFace twoToneFaceTexts(int languageCode);

// Fills twoTone.TwoToneFaceText for the language.
void InitTwoToneFaceSeq(TwoToneState& twoTone, int LanguageCode, ErrorLog& log);

}  // namespace rq810

/*
 * Checks that dtmfFaceTexts and twoToneFaceTexts choose window texts by language. English and
 * Simplified Chinese each get their own strings, Traditional Chinese yields empty strings, and an
 * unlisted language number such as 7 gets the English ones.
 */
#include <gtest/gtest.h>

#include "signalling/dtmf_face.h"
#include "signalling/twotone_face.h"
#include "text/soft_face.h"

namespace rq810 {
namespace {

TEST(WindowTexts, EachLanguageTakesItsOwnForm) {
    struct Case {
        int language;
        const char* dtmfSlow;
        const char* lastSet;
        const char* firstFrame;
        const char* longC;
    };
    // Each row probes the second send speed option, the eighth decode set tab, the first decoder
    // frame and the sixteenth combination entry.
    const Case cases[] = {
        {lang::English, "Slow", "2-Tone8", "Decode1", "Long C"},
        {lang::SimplifiedChinese, "慢速", "两音8", "解码1", "长C"},
        {lang::TraditionalChinese, "", "", "", ""},
        {7, "Slow", "2-Tone8", "Decode1", "Long C"},
    };
    for (const Case& c : cases) {
        const DtmfFace dtmf = dtmfFaceTexts(c.language);
        const TwoToneFace tt = twoToneFaceTexts(c.language);
        EXPECT_EQ(dtmf.sendSpeedOptions[1], c.dtmfSlow) << c.language;
        EXPECT_EQ(tt.decodeSetTabs[7], c.lastSet) << c.language;
        EXPECT_EQ(tt.decoderFrames[0], c.firstFrame) << c.language;
        EXPECT_EQ(tt.combEntries[15], c.longC) << c.language;
    }
}

TEST(WindowTexts, GridHeaderNamesSevenColumns) {
    // The header is one string with its seven column titles separated by '|'.
    EXPECT_EQ(twoToneFaceTexts(lang::English).gridHeader,
              "Num|A Tone[Hz]|B Tone[Hz]|A Tone Time[s]|B Tone Time[s]|Interval[s]|Long Time[s]");
    EXPECT_EQ(twoToneFaceTexts(lang::SimplifiedChinese).gridHeader,
              "编号|A音频率[Hz]|B音频率[Hz]|A音持续时间[秒]|B音持续时间[秒]|间隔时间[秒]|"
              "长音持续时间[秒]");
    EXPECT_EQ(twoToneFaceTexts(lang::TraditionalChinese).gridHeader, "");
}

}  // namespace
}  // namespace rq810

/*
 * Checks the texts that InitSysSetFaceSeq writes into the sysset's SysSetFaceText table for a
 * given language code. Sampled entries must match the Samples table, entries without text stay
 * empty, and traditional Chinese leaves the table as it was. Each case builds a new TestBench, so
 * no text carries over from a fill in another language.
 */
#include "sysset/sysset_face.h"

#include <gtest/gtest.h>

#include "support/face_cases.h"
#include "support/test_support.h"
#include "workspace/workspace.h"

namespace rq810 {
namespace {

using test::FaceCase;

// Each sample holds an entry index, its English text and its simplified Chinese text; the mismatch
// report is expected to be empty when every sample matches.
constexpr FaceCase Samples[] = {
    {0, "Optional Feature", "可选功能"},
    {2, "TOT[min]", "超时定时器(TOT)[分钟]"},
    {24, "500ms", "500"},
    {82, "STEP", "STEP"},
    {121, "User Fre[Hz]", "自定义频率[Hz]"},
    {152, "3", "3级"},
};

TEST(SysSetFaceText, FillsTheLanguageInForce) {
    // 7 is a code outside the named languages and is checked against the same samples under that
    // code.
    for (int language : {lang::English, lang::SimplifiedChinese, 7}) {
        test::TestBench bench;
        bench.ws.LanguageCode = language;
        InitSysSetFaceSeq(bench.ws.sysset, bench.ws.LanguageCode, bench.ws.log);
        EXPECT_EQ(test::faceSampleMismatches(bench.ws.sysset.SysSetFaceText, language, Samples), "")
            << "language " << language;
    }
}

TEST(SysSetFaceText, EntriesWithoutTextStayEmptyAndLanguageTwoWritesNothing) {
    test::TestBench bench;
    bench.ws.LanguageCode = lang::English;
    InitSysSetFaceSeq(bench.ws.sysset, bench.ws.LanguageCode, bench.ws.log);
    // 113 of the entries carry text after an English fill, and the listed indices are among those
    // left empty.
    EXPECT_EQ(test::entriesWithText(bench.ws.sysset.SysSetFaceText), 113);
    for (int entry : {6, 9, 17, 19, 25, 29, 43, 54, 59, 83, 99, 110, 113, 153}) {
        EXPECT_TRUE(bench.ws.sysset.SysSetFaceText.at(entry).empty()) << entry;
    }

    // Filling again with traditional Chinese over an English table leaves entry 2 with its English
    // text, so this code neither writes nor clears.
    bench.ws.LanguageCode = lang::TraditionalChinese;
    InitSysSetFaceSeq(bench.ws.sysset, bench.ws.LanguageCode, bench.ws.log);
    EXPECT_EQ(bench.ws.sysset.SysSetFaceText.at(2), "TOT[min]");  // left as it was

    test::TestBench fresh;
    fresh.ws.LanguageCode = lang::TraditionalChinese;
    InitSysSetFaceSeq(fresh.ws.sysset, fresh.ws.LanguageCode, fresh.ws.log);
    for (const std::string& text : fresh.ws.sysset.SysSetFaceText) {
        EXPECT_TRUE(text.empty());
    }
}

}  // namespace
}  // namespace rq810

/*
 * These tests check InitChMemFaceSeq, which fills the channel editor's face text table from the
 * workspace's language code. Samples pairs an entry index with its English and Simplified Chinese
 * text, and test::faceSampleMismatches compares the table against them. For English, Simplified
 * Chinese and code 0, 47 entries receive text and some indexes stay empty. Traditional Chinese
 * writes nothing, so the table keeps what an earlier call left in it.
 */
#include "channels/ch_mem_face.h"

#include <gtest/gtest.h>

#include "support/face_cases.h"
#include "support/test_support.h"
#include "workspace/workspace.h"

namespace rq810 {
namespace {

using test::FaceCase;

constexpr FaceCase Samples[] = {
    {4, "CH", "信道号"},
    {14, "12.5", "12.5"},
    {28, "Simplex", "差频:无"},
    {55, "High", "高"},
    {71, "Right Channel", "右信道"},
    {90, "None", "无"},
};

TEST(ChMemFaceText, FillsTheLanguageInForce) {
    // Language code 0 is checked along with the two named languages, and it expects the same 47
    // filled entries.
    for (int language : {lang::English, lang::SimplifiedChinese, 0}) {
        test::TestBench bench;
        bench.ws.LanguageCode = language;
        InitChMemFaceSeq(bench.ws.chMem, bench.ws.LanguageCode, bench.ws.log);
        EXPECT_EQ(test::faceSampleMismatches(bench.ws.chMem.ChMemFaceText, language, Samples), "")
            << "language " << language;
        EXPECT_EQ(test::entriesWithText(bench.ws.chMem.ChMemFaceText), 47);
        for (int entry : {0, 8, 10, 21, 25, 99}) {
            EXPECT_TRUE(bench.ws.chMem.ChMemFaceText.at(entry).empty()) << entry;
        }
    }
}

TEST(ChMemFaceText, LanguageTwoWritesNothing) {
    test::TestBench bench;
    bench.ws.LanguageCode = lang::English;
    InitChMemFaceSeq(bench.ws.chMem, bench.ws.LanguageCode, bench.ws.log);
    // A second call, now with Traditional Chinese, leaves entry 5 in the English text from the
    // first call.
    bench.ws.LanguageCode = lang::TraditionalChinese;
    InitChMemFaceSeq(bench.ws.chMem, bench.ws.LanguageCode, bench.ws.log);
    EXPECT_EQ(bench.ws.chMem.ChMemFaceText.at(5), "Open/Close Channel");

    // A new bench shows that Traditional Chinese alone leaves every entry empty.
    test::TestBench fresh;
    fresh.ws.LanguageCode = lang::TraditionalChinese;
    InitChMemFaceSeq(fresh.ws.chMem, fresh.ws.LanguageCode, fresh.ws.log);
    for (const std::string& text : fresh.ws.chMem.ChMemFaceText) {
        EXPECT_TRUE(text.empty());
    }
}

}  // namespace
}  // namespace rq810

/*
 * Checks the About texts the catalogue gives for each language. English and Simplified Chinese
 * read their own texts, Traditional Chinese gets none, and an unknown code reads English.
 */
#include "about/about_texts.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "text/soft_face.h"

namespace rq810 {
namespace {

AboutTexts textsFor(test::TestBench& bench, int language) {
    bench.ws.LanguageCode = language;
    LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
    auto texts = aboutTexts(bench.ws);
    return texts.value_or(AboutTexts{"<none>", "", "", "", "", ""});
}

TEST(AboutTexts, EnglishAndChinese) {
    test::TestBench bench;
    const AboutTexts en = textsFor(bench, lang::English);
    EXPECT_EQ(en.windowTitle, "About");
    EXPECT_EQ(en.title, "Radio Software");
    EXPECT_EQ(en.ok, "OK");
    EXPECT_EQ(en.useRange, "For ");
    EXPECT_EQ(en.version, "Version: V1.6");
    EXPECT_EQ(en.release, "Release: 2016.03.25");

    const AboutTexts zh = textsFor(bench, lang::SimplifiedChinese);
    EXPECT_EQ(zh.windowTitle, "关于");
    EXPECT_EQ(zh.title, "车载台写频软件");
    EXPECT_EQ(zh.ok, "确定");
    EXPECT_EQ(zh.useRange, "用于 ");
    EXPECT_EQ(zh.version, "中英文版: V1.6");
    EXPECT_EQ(zh.release, "发布时间: 2016.03.25");
}

TEST(AboutTexts, TraditionalChineseKeepsTheDesignedCaptionsAndOthersReadEnglish) {
    test::TestBench bench;
    bench.ws.LanguageCode = lang::TraditionalChinese;
    // The catalogue is not reloaded here; the language code alone decides that no texts are given.
    EXPECT_FALSE(aboutTexts(bench.ws));
    // Code 9 matches no language and reads the English version line.
    EXPECT_EQ(textsFor(bench, 9).version, "Version: V1.6");
}

}  // namespace
}  // namespace rq810

/*
 * Checks that faceFontFamily and faceFont turn a requested family into an installed one. A missing
 * or empty name falls back to a family that draws Chinese. An installed name comes back in its
 * installed spelling, whatever the case of the request. A Latin-only family is kept only when
 * Chinese is not asked for. drawsChineseCaption is the shared probe: it asks Qt whether each glyph
 * of a fixed caption is in the font itself.
 */
#include "text/ui/face_font.h"

#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QList>
#include <QStringList>

// Readable failure output.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace rq810 {
namespace {

bool drawsChineseCaption(const QString& family) {
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);  // no silent borrowing from other fonts
    const QFontMetrics metrics(font);
    // The U"" literal includes its terminating zero, which the c != 0 test skips; without that
    // test the probe would ask for U+0000 and fail every font.
    for (char32_t c : U"文件名提示") {
        if (c != 0 && !metrics.inFontUcs4(c)) {
            return false;
        }
    }
    return true;
}

TEST(FaceFont, AMissingChineseFontFallsBackToOneThatDrawsChinese) {
    // With no Simplified Chinese family installed there is nothing to fall back to, so the test
    // stops here instead of failing every expectation below.
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        << "a CJK font (fonts-wqy-microhei) must be installed";
    for (const char* missing : {"宋体", "No Such Font 123", ""}) {
        const QString family = faceFontFamily(QString::fromUtf8(missing));
        EXPECT_TRUE(drawsChineseCaption(family)) << missing << " -> " << family.toStdString();
    }
    EXPECT_TRUE(drawsChineseCaption(faceFont("宋体", 1).family()));
}

TEST(FaceFont, AnInstalledFontIsUsedByItsName) {
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    ASSERT_FALSE(chinese.isEmpty());
    const QString installed = chinese.constLast();
    EXPECT_EQ(faceFontFamily(installed), installed);
    // An upper-cased request still yields the installed spelling, so the lookup ignores case.
    EXPECT_EQ(faceFontFamily(installed.toUpper()), installed);
}

TEST(FaceFont, ALatinOnlyFontServesEnglishButNotChinese) {
    QString latinOnly;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
        if (!QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese)) {
            latinOnly = family;
            break;
        }
    }
    if (latinOnly.isEmpty()) {
        GTEST_SKIP() << "no Latin-only font installed";
    }
    EXPECT_EQ(faceFontFamily(latinOnly, false), latinOnly);
    // section(" [", 0, 0) drops the bracketed foundry suffix Qt may append to a family name; the
    // bare name must still map back to the full family.
    EXPECT_EQ(faceFontFamily(latinOnly.section(" [", 0, 0), false), latinOnly);
    EXPECT_EQ(faceFont(latinOnly.toStdString(), 3).family(), latinOnly);
    // The boolean asks for Chinese: with true, the Latin-only family is replaced by one that can
    // draw it.
    EXPECT_NE(faceFontFamily(latinOnly, true), latinOnly);
    EXPECT_TRUE(drawsChineseCaption(faceFont(latinOnly.toStdString(), 1).family()));
}

}  // namespace
}  // namespace rq810

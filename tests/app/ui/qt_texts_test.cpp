// Qt's own dialogs in the interface language, and the file filter as the dialogs show it.

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTranslator>

#include "widgets/qt_platform.h"
#include "widgets/qt_translations.h"

namespace rq810 {
namespace {

void removeTranslations() {
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

TEST(QtTexts, SimplifiedChineseLoadsQtsOwnTranslationsAndEnglishKeepsQts) {
    // A main window started in Chinese by an earlier test has loaded them already.
    removeTranslations();
    const QString yes = QStringLiteral("&Yes");
    EXPECT_FALSE(installQtTranslations(3));
    EXPECT_FALSE(installQtTranslations(2));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);

    ASSERT_TRUE(installQtTranslations(1)) << "Debian's qt6-translations-l10n is missing";
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Save As"));
    EXPECT_TRUE(installQtTranslations(1));
    EXPECT_EQ(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 1)
        << "loaded once per run";
    removeTranslations();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
}

TEST(QtTexts, AFilterThatNamesItsPatternShowsItOnce) {
    EXPECT_EQ(qtFilter("Data File(*.dat)|*.dat"), QStringLiteral("Data File(*.dat)"));
    EXPECT_EQ(qtFilter("Text|*.txt"), QStringLiteral("Text (*.txt)"));
    EXPECT_EQ(qtFilter("Data File(*.dat)|*.dat|All|*"),
              QStringLiteral("Data File(*.dat);;All (*)"));
}

}  // namespace
}  // namespace rq810

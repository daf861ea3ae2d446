/*
 * Installs, at most once per application object, a translator for Qt's own strings when the
 * interface is Simplified Chinese.
 */
#include "widgets/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "text/soft_face.h"

namespace rq810 {

bool installQtTranslations(int languageCode) {
    QCoreApplication* app = QCoreApplication::instance();
    if (languageCode != lang::SimplifiedChinese || !app) {
        return false;
    }
    // Once per run, however often the main window starts.
    static constexpr const char* Name = "rq810QtTranslations";
    // A translator installed earlier is found again by its object name among the application's
    // direct children.
    if (app->findChild<QTranslator*>(QLatin1String(Name), Qt::FindDirectChildrenOnly)) {
        return true;
    }
    auto* translator = new QTranslator(app);
    translator->setObjectName(QLatin1String(Name));
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted rather than kept, so a later call tries the load again.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace rq810

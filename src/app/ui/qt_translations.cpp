/*
 * Installs Qt's own Chinese catalogue (qtbase, from Qt's translation folder) so that standard
 * dialogs and buttons follow the tool's language; any other language code installs nothing and
 * returns false.
 */
#include "app/ui/qt_translations.h"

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
    // Parented to the application, so it lives as long as the application does; a failed load
    // deletes it at once.
    auto* translator = new QTranslator(app);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace rq810

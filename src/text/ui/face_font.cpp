/*
 * Chooses the font family for captions and puts it on the application font. faceFontFamily tries
 * the configured name first, then the preferred Chinese families in order, then any installed
 * Simplified Chinese family, and finally the configured or default family. faceFont only wraps it.
 */
#include "text/ui/face_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

#include "text/cjk_families.h"
#include "text/soft_face.h"

namespace rq810 {

namespace {

bool drawsChinese(const QString& family) {
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
}

// A family name without the foundry suffix " [...]" some systems add.
QString bareFamily(const QString& family) {
    return family.section(QLatin1String(" ["), 0, 0).trimmed();
}

QString installedFamily(const QString& name) {
    const QString wanted = bareFamily(name);
    if (wanted.isEmpty()) {
        return {};
    }
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        // Returns the installed spelling, foundry suffix included, so "simsun" can match "SimSun
        // [x]".
        if (bareFamily(family).compare(wanted, Qt::CaseInsensitive) == 0) {
            return family;
        }
    }
    return {};
}

}  // namespace

QString faceFontFamily(const QString& configuredName, bool needsChinese) {
    QString named = installedFamily(configuredName);
    // Without needsChinese, any installed family with the configured name is accepted.
    if (!named.isEmpty() && (!needsChinese || drawsChinese(named))) {
        return named;
    }
    for (const char* preferred : ChineseFontFamilies) {
        QString family = installedFamily(QString::fromLatin1(preferred));
        if (!family.isEmpty() && drawsChinese(family)) {
            return family;
        }
    }
    // Last resort among Chinese-capable families: whichever the font database lists first.
    const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    if (!families.isEmpty()) {
        return families.constFirst();
    }
    // With no Chinese-capable family installed, keep the configured family if it is installed.
    return !named.isEmpty() ? named : QApplication::font().family();
}

QFont faceFont(const std::string& faceFontName, int languageCode) {
    QFont font = QApplication::font();
    // Only Simplified Chinese captions require a family that draws Chinese.
    font.setFamily(faceFontFamily(QString::fromStdString(faceFontName),
                                  languageCode == lang::SimplifiedChinese));
    return font;
}

}  // namespace rq810

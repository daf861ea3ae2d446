#pragma once
// The caption font of the dialogs that use FaceFontName. The configured names are those of
// another platform and are often not installed here; a missing font falls back to one that can
// draw Chinese, so no caption turns into boxes.

#include <QFont>
#include <QString>
#include <string>

namespace rq810 {

// The family to use for a configured font name: the name itself when such a family is installed
// and can draw Chinese if the caption needs it, else an installed family that can draw Chinese,
// else the application's default family.
QString faceFontFamily(const QString& configuredName, bool needsChinese = true);

// The application font with its family replaced by faceFontFamily.
QFont faceFont(const std::string& faceFontName, int languageCode);

}  // namespace rq810

#pragma once
// Qt's own texts (standard buttons, the file dialogs, their questions) in the interface language.

namespace rq810 {

// Loads Qt's translations for Simplified Chinese when languageCode is 1; the other languages keep
// Qt's English. The translator belongs to the application object. Returns whether one was loaded.
bool installQtTranslations(int languageCode);

}  // namespace rq810

#pragma once
// Choosing the interface language: from the system locale on the first real start, and from the
// language menu later. A change takes effect at the next start.

#include <functional>

namespace rq810 {

class Workspace;
class LocaleSource;
class MessageBoxes;

namespace locale_id {
constexpr int ChinesePrc = 2052;
constexpr int ChineseTaiwan = 1028;
constexpr int EnglishUs = 1033;
}  // namespace locale_id

// The language a first start picks for a system locale: Simplified Chinese for the PRC locale,
// English for every other one (a Traditional-Chinese system included).
int languageForLocale(int localeId);

// First-start language step: unless FirRun reads 0, writes FirRun = 0 and Language from the
// locale, then lets choosePort pick a serial port.
void GetSysLang(Workspace& ws, const LocaleSource& locale, const std::function<void()>& choosePort);

// Stores the new code, tells the user that a restart is needed and asks the main window to close
// (closeMainWindow runs the exit question). The texts loaded now stay until the next start. A
// code that could not be stored is reported by the settings and nothing else happens: false.
bool SwiLangFace(Workspace& ws, MessageBoxes& messages, int code,
                 const std::function<void()>& closeMainWindow);

// The click on a language menu item: nothing when the code is already in force, else the code
// takes effect for this run's later decisions and SwiLangFace runs. Returns whether it changed;
// a code that could not be stored leaves the language in force as it was.
bool SelectLanguage(Workspace& ws, MessageBoxes& messages, int code,
                    const std::function<void()>& closeMainWindow);

}  // namespace rq810

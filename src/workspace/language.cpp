/*
 * Decides the interface language and records it in the settings. GetSysLang runs its body only
 * while FirRun is not 0: it writes FirRun = 0 and a Language from the locale, so later starts skip
 * it, then lets choosePort run. SelectLanguage puts the new code in ws.LanguageCode before
 * SwiLangFace stores it, and puts the old code back when the store fails. That keeps the in-memory
 * code and the stored one from disagreeing.
 */
#include "workspace/language.h"

#include <string>

#include "base/convert.h"
#include "base/platform.h"
#include "text/soft_face.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {
// Index into ws.SoftFaceText of the notice that a restart is needed.
constexpr int RestartNoticeEntry = 68;
constexpr int FirstStartDone = 0;
}  // namespace

int languageForLocale(int localeId) {
    return localeId == locale_id::ChinesePrc ? lang::SimplifiedChinese : lang::English;
}

void GetSysLang(Workspace& ws, const LocaleSource& locale,
                const std::function<void()>& choosePort) {
    guard(ws.log, "mdifrmMain->GetSysLang", [&] {
        // A settings file without FirRun reads as "1", so it counts as a first start.
        if (toInt16(ws.setting("FirRun", "1", 3)) == FirstStartDone) {
            return;
        }
        ws.writeSetting("FirRun", std::to_string(FirstStartDone));
        ws.writeSetting("Language", std::to_string(languageForLocale(locale.localeId())));
        if (choosePort) {
            choosePort();
        }
    });
}

bool SwiLangFace(Workspace& ws, MessageBoxes& messages, int code,
                 const std::function<void()>& closeMainWindow) {
    bool stored = false;
    guard(ws.log, "mdifrmMain->SwiLangFace", [&] {
        // A key that was not stored has been reported; no restart would bring the language.
        if (!ws.writeSetting("Language", std::to_string(code))) {
            return;
        }
        stored = true;
        messages.show("Message", ws.SoftFaceText[RestartNoticeEntry], MsgIcon::Question,
                      MsgButtons::Ok);
        if (closeMainWindow) {
            closeMainWindow();
        }
    });
    return stored;
}

bool SelectLanguage(Workspace& ws, MessageBoxes& messages, int code,
                    const std::function<void()>& closeMainWindow) {
    if (ws.LanguageCode == code) {
        return false;
    }
    const int before = ws.LanguageCode;
    // Set before SwiLangFace runs, so the new code is already in force while it shows its notice
    // and closes the window.
    ws.LanguageCode = code;
    if (!SwiLangFace(ws, messages, code, closeMainWindow)) {
        ws.LanguageCode = before;
        return false;
    }
    return true;
}

}  // namespace rq810

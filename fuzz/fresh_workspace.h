#pragma once
// A workspace as start-up leaves it, new for every input so no input depends on what an earlier
// one left behind. Start-up itself (reading every settings key) runs once; each input gets a new
// workspace holding copies of what it produced.

#include <memory>
#include <string>

#include "base/builtin_settings.h"
#include "base/ini_file.h"
#include "workspace/startup.h"
#include "workspace/workspace.h"

namespace rq810::fuzz {

inline IniFile templateSettings() {
    return IniFile::inMemory("fuzz/Uninstall.exe", std::string(builtinSettingsTemplate()));
}

inline std::unique_ptr<Workspace> freshWorkspace() {
    static const FixedClock clock;
    static const std::unique_ptr<Workspace> started = [] {
        auto ws = std::make_unique<Workspace>(clock, templateSettings());
        ws->writeSetting("FirRun", "0");
        StartupHooks hooks;
        runStartup(*ws, FixedLocale(), hooks);
        return ws;
    }();
    auto ws = std::make_unique<Workspace>(clock, templateSettings());
    ws->TempData = started->TempData;
    ws->twoTone = started->twoTone;
    ws->chMem = started->chMem;
    ws->LanguageCode = started->LanguageCode;
    ws->FaceFontName = started->FaceFontName;
    ws->ComPortNo = started->ComPortNo;
    ws->BandIndex = started->BandIndex;
    ws->bounds = started->bounds;
    ws->sysset = started->sysset;
    ws->dtmf = started->dtmf;
    ws->comm = started->comm;
    ws->ChLockState = started->ChLockState;
    ws->DatFilePath = started->DatFilePath;
    ws->DefaultDatFilePath = started->DefaultDatFilePath;
    ws->SoftFaceText = started->SoftFaceText;
    return ws;
}

}  // namespace rq810::fuzz

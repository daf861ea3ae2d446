/*
 * Reads the settings the main window starts from into the workspace and runs the start-up steps in
 * a fixed order, calling back into a StartupHooks object for the window's own parts. The whole run
 * is one guarded block, so a failure anywhere inside ends it as Failed. It also picks the settings
 * file: beside the program when that folder can be written, else a per-user copy under the
 * configuration folder, seeded from the program's file.
 */
#include "app/startup.h"

#include <unistd.h>
#include <cstdlib>
#include <system_error>

#include "app/convert.h"
#include "channels/ch_mem.h"
#include "comm/band.h"
#include "comm/ports.h"
#include "comm/protocol_script.h"
#include "image/data_file.h"
#include "image/passes.h"
#include "image/workspace.h"
#include "signalling/dtmf_face.h"
#include "text/language.h"
#include "text/soft_face.h"

namespace rq810 {

namespace {
// FirRun holds FirstStartNever until the first start has been marked; any other value counts as a
// later start.
constexpr int FirstStartNever = 2;
constexpr int FirstStartMarked = 1;
}  // namespace

bool firstStartCheck(Workspace& ws) {
    int firRun = toInt16(ws.setting("FirRun", "2", 3));
    if (firRun != FirstStartNever) {
        return false;
    }
    // The first start writes FirstStartMarked and sets quitWithoutAsking; runStartup then returns
    // FirstStartQuit, and main ends with status 0 before any window is shown.
    ws.writeSetting("FirRun", std::to_string(FirstStartMarked));
    ws.quitWithoutAsking = true;
    return true;
}

void readLanguage(Workspace& ws) {
    // The code goes through normalLanguage before it is stored, so every later reader sees a
    // normalised code.
    ws.LanguageCode = normalLanguage(toInt16(ws.setting("Language", "2", 9)));
}

void readComPort(Workspace& ws) {
    ws.ComPortNo = toInt16(ws.setting("COM", "1", 9));
}

void readImageSize(Workspace& ws) {
    // The image is always 8192 bytes: every region lies below 0x2000, and a smaller image would
    // make every editor fail. Any other value is reported and ignored.
    std::string text = ws.setting("DatNum", "0", 9);
    // Text that is not numeric, or numeric but unequal to DatNum, is only reported through the
    // log; nothing here changes the workspace.
    if (!isNumeric(text) || toDouble(text) != DatNum) {
        ws.log.ShowProcErr("mdifrmMain->Form_Load",
                           {err::IndexOutOfRange, "DatNum=" + text + ", 8191 used"});
    }
}

void readFonts(Workspace& ws) {
    std::string eng = ws.setting("EngFont", "Times New Roman", 30);
    std::string chs = ws.setting("ChsFont", "宋体", 30);
    // Both fonts are read every time; language code 1 takes ChsFont, every other code EngFont.
    ws.FaceFontName = ws.LanguageCode == 1 ? chs : eng;
}

void readAddressBounds(Workspace& ws) {
    ws.bounds.tableMax = hexToWord(ws.setting("TableMaxAddr", "1FFF", 15));
    ws.bounds.readStart = hexToWord(ws.setting("ReadStartAddr", "0000", 15));
    ws.bounds.readEnd = hexToWord(ws.setting("ReadEndAddr", "1FFF", 15));
    ws.bounds.writeStart = hexToWord(ws.setting("WriteStartAddr", "0000", 15));
    ws.bounds.writeEnd = hexToWord(ws.setting("WriteEndAddr", "1FFF", 15));
}

void readModel(Workspace& ws) {
    ws.BandIndex = normalBand(toInt16(ws.setting("Model", "0", 9)));
}

StartOutcome runStartup(Workspace& ws, const LocaleSource& locale, StartupHooks& hooks) {
    // outcome stays Started unless the first-start check ends the run early; a failure caught by
    // guard overrides either value with Failed.
    StartOutcome outcome = StartOutcome::Started;
    bool ok = guard(ws.log, "mdifrmMain->Form_Load", [&] {
        if (firstStartCheck(ws)) {
            outcome = StartOutcome::FirstStartQuit;
            return;
        }
        // The locale is consulted before the language setting is read, and the callback lets it
        // ask the window to choose a port automatically.
        GetSysLang(ws, locale, [&] { hooks.choosePortAutomatically(); });
        readLanguage(ws);
        hooks.languageRead();
        LoadSoftFaceText(ws);
        InitDtmfFaceSeq(ws);
        readComPort(ws);
        // The probe is optional: hooks that return nullptr skip probing the configured port.
        if (PortProbe* probe = hooks.portProbe()) {
            probeConfiguredPort(ws, *probe);
        }
        readImageSize(ws);
        readFonts(ws);
        hooks.addressesRead();
        readAddressBounds(ws);
        readModel(ws);
        ReadChInfo(ws);
        // The navigation pane loads the option defaults as it docks.
        OptNowDefSol(ws, 0);
        hooks.dockNavigation();
        GetDtmfDefSet(ws);
        InitProtocol(ws);
        GenerateDatFolder(ws);
        hooks.applyMainWindowTexts();
        hooks.pause(5);
        hooks.layoutMemoryViewer();
        NewFileSol(ws);
        hooks.showRadioInformation();
    });
    return ok ? outcome : StartOutcome::Failed;
}

std::filesystem::path chooseSettingsFile(const std::filesystem::path& programDir,
                                         bool programFolderWritable,
                                         const std::filesystem::path& configHome) {
    namespace fs = std::filesystem;
    const fs::path local = programDir / SettingsFileName;
    // The program folder is used when it can be written, and also when there is no configuration
    // folder to fall back on.
    if (programFolderWritable || configHome.empty()) {
        return local;
    }
    std::error_code ec;
    const fs::path userDir = configHome / "rq810";
    const fs::path userFile = userDir / SettingsFileName;
    // Errors land in ec and are not reported: the user path is returned even when the folder or
    // the copy could not be made, and an existing user file is never overwritten.
    fs::create_directories(userDir, ec);
    if (!fs::exists(userFile, ec) && fs::exists(local, ec)) {
        fs::copy_file(local, userFile, ec);
    }
    return userFile;
}

std::filesystem::path resolveSettingsFile(const std::filesystem::path& programDir) {
    namespace fs = std::filesystem;
    const fs::path local = programDir / SettingsFileName;
    std::error_code ec;
    // A writable folder is not enough when the settings file exists: the file must be writable
    // too, or the settings move to the user folder.
    bool writable = ::access(programDir.c_str(), W_OK) == 0;
    if (writable && fs::exists(local, ec)) {
        writable = ::access(local.c_str(), W_OK) == 0;
    }
    fs::path configHome;
    // XDG_CONFIG_HOME is used when set and non-empty, else HOME/.config; with neither, configHome
    // stays empty and the program folder is kept.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        configHome = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        configHome = fs::path(home) / ".config";
    }
    return chooseSettingsFile(programDir, writable, configHome);
}

}  // namespace rq810

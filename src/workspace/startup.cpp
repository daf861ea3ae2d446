/*
 * Sets up a run: it reads section Setting into the workspace and chooses and checks the settings
 * file. runStartup runs its steps in order inside one guard call and reports Failed when that call
 * fails. The language is read before the texts, DTMF names and fonts that depend on it. The
 * address bounds and the model are read before the channel information and the protocol script
 * that use them. Finally a new image is made and the edit history restarts from it.
 */
#include "workspace/startup.h"

#include <system_error>

#include "base/convert.h"
#include "base/platform.h"
#include "base/safe_file.h"
#include "channels/ch_mem.h"
#include "comm/band.h"
#include "comm/ports.h"
#include "comm/protocol_script.h"
#include "signalling/dtmf_face.h"
#include "text/soft_face.h"
#include "workspace/cross_subsystem.h"
#include "workspace/data_file.h"
#include "workspace/edit_history.h"
#include "workspace/language.h"
#include "workspace/passes.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {
// FirRun 2 means the tool has never started; the first start writes 1 and ends.
constexpr int FirstStartNever = 2;
constexpr int FirstStartMarked = 1;

int16_t settingInt(const Workspace& ws, std::string_view key, std::string_view def, int length) {
    return convertSetting(SettingSection, key, ws.setting(key, def, length),
                          [](const std::string& v) { return toInt16(v); });
}

// Addresses are hex text, such as "1FFF", turned into a 16-bit word.
uint16_t settingAddress(const Workspace& ws, std::string_view key, std::string_view def) {
    constexpr int AddressLength = 15;
    return convertSetting(SettingSection, key, ws.setting(key, def, AddressLength),
                          [](const std::string& v) { return hexToWord(v); });
}
}  // namespace

// FirRun defaults to "2", so a settings file without the key counts as a first start.
bool firstStartCheck(Workspace& ws) {
    int firRun = settingInt(ws, "FirRun", "2", 3);
    if (firRun != FirstStartNever) {
        return false;
    }
    ws.writeSetting("FirRun", std::to_string(FirstStartMarked));
    // Set so that the tool ends at once, without a question, after recording the start.
    ws.quitWithoutAsking = true;
    return true;
}

void readLanguage(Workspace& ws) {
    ws.LanguageCode = normalLanguage(settingInt(ws, "Language", "2", 9));
}

void readComPort(Workspace& ws) {
    ws.ComPortNo = settingInt(ws, "COM", "1", 9);
}

void readImageSize(Workspace& ws) {
    // The image is always 8192 bytes: every region lies below 0x2000, and a smaller image would
    // make every editor fail. Any other value is reported and ignored.
    std::string text = ws.setting("DatNum", "0", 9);
    if (!isNumeric(text) || toDouble(text) != DatNum) {
        ws.log.ShowProcErr("mdifrmMain->Form_Load",
                           {err::IndexOutOfRange, "DatNum=" + text + ", 8191 used"});
    }
}

void readFonts(Workspace& ws) {
    std::string eng = ws.setting("EngFont", "Times New Roman", 30);
    std::string chs = ws.setting("ChsFont", "宋体", 30);
    // LanguageCode 1 selects the Chinese font, so this depends on readLanguage having run.
    ws.FaceFontName = ws.LanguageCode == 1 ? chs : eng;
}

void readAddressBounds(Workspace& ws) {
    ws.bounds.tableMax = settingAddress(ws, "TableMaxAddr", "1FFF");
    ws.bounds.readStart = settingAddress(ws, "ReadStartAddr", "0000");
    ws.bounds.readEnd = settingAddress(ws, "ReadEndAddr", "1FFF");
    ws.bounds.writeStart = settingAddress(ws, "WriteStartAddr", "0000");
    ws.bounds.writeEnd = settingAddress(ws, "WriteEndAddr", "1FFF");
}

void readModel(Workspace& ws) {
    ws.BandIndex = normalBand(settingInt(ws, "Model", "0", 9));
}

StartOutcome runStartup(Workspace& ws, const LocaleSource& locale, StartupHooks& hooks) {
    StartOutcome outcome = StartOutcome::Started;
    // A return from the lambda ends the steps early while still counting as success, so the
    // first-start quit is not reported as Failed.
    bool ok = guard(ws.log, "mdifrmMain->Form_Load", [&] {
        if (firstStartCheck(ws)) {
            outcome = StartOutcome::FirstStartQuit;
            return;
        }
        // The port hook is passed as a callback, so GetSysLang decides whether the port is chosen
        // automatically.
        GetSysLang(ws, locale, [&] { hooks.choosePortAutomatically(); });
        readLanguage(ws);
        hooks.languageRead();
        // The texts and DTMF names are loaded only once the language is known.
        LoadSoftFaceText(ws.SoftFaceText, ws.LanguageCode);
        InitDtmfFaceSeq(ws.dtmf, ws.LanguageCode, ws.log);
        readComPort(ws);
        if (PortProbe* probe = hooks.portProbe()) {
            probeConfiguredPort(ws, *probe);
        }
        readImageSize(ws);
        readFonts(ws);
        hooks.addressesRead();
        readAddressBounds(ws);
        readModel(ws);
        ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
        // The navigation pane loads the option defaults as it docks.
        OptNowDefSol(ws.sysset, ws.ini, ws.LanguageCode, ws.log, 0);
        hooks.dockNavigation();
        GetDtmfDefSet(ws.dtmf, ws.log);
        InitProtocol(ws.comm.ProtocolScript, ws.bounds, ws.BandIndex, ws.log);
        // A run that may not create the folder still points both file paths into it, so later
        // saves resolve to the same place.
        if (hooks.mayCreateDataFolder()) {
            GenerateDatFolder(ws);
        } else {
            ws.DefaultDatFilePath = dataFolder(ws) / DefaultDatFileName;
            ws.DatFilePath = ws.DefaultDatFilePath;
        }
        hooks.applyMainWindowTexts();
        hooks.pause(5);
        hooks.layoutMemoryViewer();
        NewFileSol(ws);
        // The history restarts after the new image, so undo cannot step back past the start-up
        // image.
        ws.history().restart(ws);
        hooks.showRadioInformation();
    });
    return ok ? outcome : StartOutcome::Failed;
}

// Returns the local file when the program folder can be written or there is no configuration home.
// Otherwise the user file is returned, whether or not creating its folder and seeding it from the
// local template succeeded; those errors stay in ec.
std::filesystem::path chooseSettingsFile(const std::filesystem::path& programDir,
                                         bool programFolderWritable,
                                         const std::filesystem::path& configHome) {
    namespace fs = std::filesystem;
    fs::path local = programDir / SettingsFileName;
    if (programFolderWritable || configHome.empty()) {
        return local;
    }
    std::error_code ec;
    const fs::path userDir = configHome / "rq810";
    fs::path userFile = userDir / SettingsFileName;
    fs::create_directories(userDir, ec);
    std::string seed;
    if (!fs::exists(userFile, ec) && !loadFileCapped(local, SettingsFileCap, seed)) {
        // Exclusive: a file another start created meanwhile is never replaced.
        saveFileSafely(userFile, seed, SaveMode::Exclusive);
    }
    return userFile;
}

SettingsCheck checkSettingsFile(const std::filesystem::path& settingsFile) {
    return checkSettingsFile(IniFile(settingsFile));
}

// An unreadable file is reported before any write check, so a file that exists but cannot be read
// is never treated as writable.
SettingsCheck checkSettingsFile(const IniFile& settings) {
    const std::filesystem::path& settingsFile = settings.path();
    SettingsCheck check;
    if (std::error_code ec = settings.readable()) {
        check.problem = SettingsCheck::Problem::Unreadable;
        check.cause = ec;
        return check;
    }
    // A save replaces the file by a rename in its folder, so the folder must be writable too.
    const std::filesystem::path folder =
        settingsFile.has_parent_path() ? settingsFile.parent_path() : ".";
    std::error_code ec;
    const bool exists = std::filesystem::exists(settingsFile, ec);
    // The folder is always checked. The file is checked only when it exists, because a missing
    // file needs only a writable folder for its first save. An error from exists() counts as
    // missing.
    for (const std::filesystem::path& p : {folder, settingsFile}) {
        if (p != folder && !exists) {
            continue;
        }
        if (const std::error_code why = checkAccess(p, Access::Write)) {
            check.problem = SettingsCheck::Problem::NotWritable;
            check.cause = why;
            return check;
        }
    }
    return check;
}

// The entry is found in the built-in rows, so no loaded workspace texts are needed. The last
// matching row wins, and when none matches only the file and cause lines remain.
std::string settingsProblemText(const SettingsCheck& check,
                                const std::filesystem::path& settingsFile, int languageCode) {
    constexpr int UnreadableEntry = 470;
    constexpr int NotWritableEntry = 471;
    const int entry =
        check.problem == SettingsCheck::Problem::Unreadable ? UnreadableEntry : NotWritableEntry;
    std::string text;
    for (const SoftFaceRow& row : softFaceRows()) {
        if (row.entry == entry) {
            text = std::string(languageCode == lang::SimplifiedChinese ? row.chinese : row.english);
        }
    }
    return text + "\n" + fileErrorText(settingsFile, check.cause, SettingsFileCap);
}

}  // namespace rq810

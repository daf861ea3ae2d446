#pragma once
// Start-up: the settings in force for the run, read in a fixed order, then a new image. The
// desktop tool runs it from its main window's load handler; the window-side steps reach it
// through StartupHooks.

#include <filesystem>
#include <string>
#include <system_error>

namespace rq810 {

class IniFile;
class PortProbe;
class Workspace;
class LocaleSource;

class StartupHooks {
  public:
    virtual ~StartupHooks() = default;
    // First real start: pick a serial port that opens.
    virtual void choosePortAutomatically() {}
    // The language in force is known: check its menu item.
    virtual void languageRead() {}
    // The serial port object that probes the configured port; none skips the probe.
    virtual PortProbe* portProbe() { return nullptr; }
    // Whether the run may create the data folder; a run that only reads leaves the disk as it is
    // and only points the file paths into the folder.
    virtual bool mayCreateDataFolder() { return true; }
    // Place the address texts into the read/write window's fields.
    virtual void addressesRead() {}
    virtual void dockNavigation() {}
    virtual void applyMainWindowTexts() {}
    // The short pause of the original start-up, with events processed.
    virtual void pause([[maybe_unused]] int ms) {}
    virtual void layoutMemoryViewer() {}
    virtual void showRadioInformation() {}
};

enum class StartOutcome {
    FirstStartQuit,  // the first start only writes the marker and ends
    Started,
    Failed,  // a step failed; the steps before it have run
};

StartOutcome runStartup(Workspace& ws, const LocaleSource& locale, StartupHooks& hooks);

// The first-start check alone: true when the tool must end at once.
bool firstStartCheck(Workspace& ws);

// Reads the keys of section Setting that start-up keeps for the run. Raises on a value that is
// not a number.
void readLanguage(Workspace& ws);
void readComPort(Workspace& ws);
void readImageSize(Workspace& ws);
void readFonts(Workspace& ws);
void readAddressBounds(Workspace& ws);
void readModel(Workspace& ws);

// Where a portable build's settings file lives: in the program folder when it can be written
// there, else in the per-user configuration folder ($XDG_CONFIG_HOME/rq810, default
// ~/.config/rq810), seeded from the template beside the executable. Never overwrites an existing
// settings file. The facts: whether the program folder (and its settings file, if any) can be
// written, and the configuration home. An installed program's choice is in places.h.
std::filesystem::path chooseSettingsFile(const std::filesystem::path& programDir,
                                         bool programFolderWritable,
                                         const std::filesystem::path& configHome);

// Whether the settings file can serve a run: one that exists but cannot be read is never
// written (its other sections would be lost), and without a place to write it the first start
// could never record itself. The tool says which and ends instead of starting.
struct SettingsCheck {
    enum class Problem { None, Unreadable, NotWritable };
    Problem problem = Problem::None;
    std::error_code cause;
    explicit operator bool() const { return problem != Problem::None; }
};
SettingsCheck checkSettingsFile(const std::filesystem::path& settingsFile);
// The same for settings already in use: the file is read once, by the check.
SettingsCheck checkSettingsFile(const IniFile& settings);
// The message for a failed check in the language given (1 Chinese, else English), the file and
// the cause on a line of their own.
std::string settingsProblemText(const SettingsCheck& check,
                                const std::filesystem::path& settingsFile, int languageCode);

}  // namespace rq810

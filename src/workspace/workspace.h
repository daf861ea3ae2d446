#pragma once
// Everything one run of the tool works on: the memory image, the working copies of the editors,
// the settings in force and the notice list. Windows and the application logic receive it and hand
// each codec only the parts it works on; nothing is global.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/error_log.h"
#include "base/ini_file.h"
#include "base/platform.h"
#include "channels/ch_mem.h"
#include "comm/comm_state.h"
#include "image/memory_image.h"
#include "signalling/dtmf.h"
#include "signalling/twotone.h"
#include "sysset/sysset.h"
#include "text/soft_face.h"

namespace rq810 {

constexpr const char* SettingsFileName = "Uninstall.exe";
constexpr const char* SettingSection = "Setting";

// Windows that show the working copies hear when a pass has replaced them.
class WorkspaceObserver {
  public:
    virtual ~WorkspaceObserver() = default;
    // After the distribute pass (a file opened, a read completed).
    virtual void imageDistributed() {}
    // After the new-image pass (start-up, File > New, a change of band).
    virtual void imageRenewed() {}
    // After an undo or a redo put earlier values back: show them again, keeping the channel
    // and the tab in view.
    virtual void workingCopiesRestored() {}
    // A step was recorded, undone or redone, or the image was opened, saved, read or made new:
    // the modified mark, the file name and the Undo and Redo commands follow.
    virtual void editHistoryChanged() {}
};

class EditHistory;

// The message box text for a settings key that could not be stored, with the file and the cause.
std::string settingNotStoredText(const SoftFaceCatalogue& SoftFaceText,
                                 const SettingWriteFailure& failure);

class Workspace {
  public:
    Workspace(const Clock& clock, const std::filesystem::path& settingsFile);
    Workspace(const Clock& clock, IniFile settings);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const Clock& clock;
    IniFile ini;
    ErrorLog log;
    MemoryImage TempData;
    TwoToneState twoTone;
    ChMemState chMem;

    int LanguageCode = 2;
    std::string FaceFontName;
    int ComPortNo = 1;
    int BandIndex = 0;
    AddressBounds bounds;
    SysSetState sysset;
    DtmfState dtmf;
    CommState comm;
    // Set only by the first-start check: the main window then closes without asking.
    bool quitWithoutAsking = false;
    // Set once the user has confirmed the exit; until then editing windows hide instead of closing.
    bool AppClosing = false;
    // "ShowLock" while the channel interface is locked, else empty.
    std::string ChLockState;
    bool channelsLocked() const { return ChLockState == "ShowLock"; }

    std::filesystem::path DatFilePath;
    std::filesystem::path DefaultDatFilePath;
    // Whether the image belongs to DatFilePath: it was opened from that file or saved to it.
    // New, a read and a change of band leave the image without a file, even while panel 3 still
    // names the one before.
    bool DatFileHoldsImage = false;

    // The interface texts of the language in force, filled once at start-up.
    SoftFaceCatalogue SoftFaceText;

    // The folder of the settings file; the data folder lies beside it unless dataFolderPath is set.
    std::filesystem::path settingsFolder() const { return ini.path().parent_path(); }
    // Where an installed program keeps its data folder; empty: beside the settings file.
    std::filesystem::path dataFolderPath;

    void addObserver(WorkspaceObserver* observer);
    void removeObserver(WorkspaceObserver* observer);
    void notifyDistributed();
    void notifyRenewed();
    void notifyRestored();
    void notifyEditHistoryChanged();

    // The edits since the last open, save, read or New, and the steps over them.
    EditHistory& history() { return *history_; }

    std::string setting(std::string_view key, std::string_view def, int bufferLength) const {
        return ini.read(SettingSection, key, def, bufferLength);
    }
    // True when the key holds value afterwards; a failure is reported (settingNotStored).
    bool writeSetting(std::string_view key, std::string_view value) const {
        return ini.write(SettingSection, key, value);
    }

    // A settings key that could not be stored goes to the notice list and, once messages are
    // given (the desktop tool), to a message box with its cause; nullptr leaves the box out.
    void setSettingsMessages(MessageBoxes* messages) { settingsMessages_ = messages; }

  private:
    void settingNotStored(const SettingWriteFailure& failure);

    MessageBoxes* settingsMessages_ = nullptr;
    std::vector<WorkspaceObserver*> observers_;
    std::unique_ptr<EditHistory> history_;
};

}  // namespace rq810

/*
 * Builds the workspace, ties the settings file's write-failure report to the notice list and an
 * optional message box, and passes four workspace events to the registered observers. Each notify
 * loop walks a copy of the observer list, so an observer that adds or removes observers while it
 * is being called does not disturb the loop. Each call runs inside guard with a label that names
 * the event.
 */
#include "workspace/workspace.h"

#include <algorithm>

#include "base/safe_file.h"
#include "text/fill_in.h"
#include "text/soft_face_entries.h"
#include "workspace/edit_history.h"

namespace rq810 {

namespace {
constexpr int SettingNotStoredEntry = 485;
}  // namespace

// Wraps the path in an IniFile and hands it to the constructor that takes the settings.
Workspace::Workspace(const Clock& c, const std::filesystem::path& settingsFile)
    : Workspace(c, IniFile(settingsFile)) {}

// The failure report captures this workspace. Clearing it here, before the members are destroyed,
// keeps the settings file from calling back into a workspace that is going away.
Workspace::~Workspace() {
    ini.setFailureReport(nullptr);
}

Workspace::Workspace(const Clock& c, IniFile settings)
    : clock(c), ini(std::move(settings)), log(c), history_(std::make_unique<EditHistory>()) {
    // The report is installed only after every member, the history included, is built.
    ini.setFailureReport([this](const SettingWriteFailure& failure) { settingNotStored(failure); });
}

std::string settingNotStoredText(const SoftFaceCatalogue& SoftFaceText,
                                 const SettingWriteFailure& failure) {
    // Example: section "Setting", key "ComPort" and value "3" give "[Setting] ComPort=3". That
    // fills the entry's placeholder, and the file error text follows on a new line.
    const std::string what = "[" + failure.section + "] " + failure.key + "=" + failure.value;
    return fillIn(SoftFaceText[SettingNotStoredEntry], {what}) + "\n" +
           fileErrorText(failure.file, failure.cause);
}

void Workspace::settingNotStored(const SettingWriteFailure& failure) {
    // The notice list gets the entry every time, with the cause's error number. The message box
    // follows only after setSettingsMessages has given one.
    log.ShowProcErr("mdimoduMain->WriteSetting",
                    {errorNumberOf(failure.cause), "[" + failure.section + "] " + failure.key +
                                                       "=" + failure.value + " " +
                                                       fileErrorText(failure.file, failure.cause)});
    if (settingsMessages_) {
        settingsMessages_->show(SoftFaceText[text::NoticeTitle],
                                settingNotStoredText(SoftFaceText, failure), MsgIcon::Warning,
                                MsgButtons::Ok);
    }
}

void Workspace::addObserver(WorkspaceObserver* observer) {
    observers_.push_back(observer);
}

void Workspace::removeObserver(WorkspaceObserver* observer) {
    // Erase-remove drops every copy of the pointer. A pointer that was never added changes
    // nothing.
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Workspace::notifyDistributed() {
    for (WorkspaceObserver* o : std::vector(observers_)) {
        guard(log, "mdifrmMain->SoftDisplay", [&] { o->imageDistributed(); });
    }
}

void Workspace::notifyRenewed() {
    for (WorkspaceObserver* o : std::vector(observers_)) {
        guard(log, "mdifrmMain->NewFileSol", [&] { o->imageRenewed(); });
    }
}

void Workspace::notifyRestored() {
    for (WorkspaceObserver* o : std::vector(observers_)) {
        guard(log, "mdifrmMain->Undo", [&] { o->workingCopiesRestored(); });
    }
}

void Workspace::notifyEditHistoryChanged() {
    for (WorkspaceObserver* o : std::vector(observers_)) {
        guard(log, "mdifrmMain->EditHistory", [&] { o->editHistoryChanged(); });
    }
}

}  // namespace rq810

#include "workspace/workspace.h"

#include <algorithm>

#include "workspace/edit_history.h"

namespace rq810 {

Workspace::Workspace(const Clock& c, std::filesystem::path settingsFile)
    : clock(c), ini(std::move(settingsFile)), log(c), history_(std::make_unique<EditHistory>()) {}

Workspace::~Workspace() = default;

Workspace::Workspace(const Clock& c, IniFile settings)
    : clock(c), ini(std::move(settings)), log(c), history_(std::make_unique<EditHistory>()) {}

void Workspace::addObserver(WorkspaceObserver* observer) {
    observers_.push_back(observer);
}

void Workspace::removeObserver(WorkspaceObserver* observer) {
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

/*
 * Decides which grid actions and history moves the channel lock refuses, and runs the lock command
 * and its two timer ticks. command flips checked_ and stores the state in the settings. tick
 * starts the blink once panel 1 shows Ready or the locked text. blinkTick then alternates the
 * panel while blinkRunning_, checked_ and itemShown all hold. Unlocking clears blinkRunning_, so
 * after the next lock the blink waits for a tick.
 */
#include "app/channel_lock.h"

#include "text/soft_face_entries.h"
#include "workspace/edit_history.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {
constexpr const char* StateLocked = "ShowLock";
constexpr const char* StateUnlocked = "ShowNo";
constexpr const char* StateNoMenu = "NoMenu";
}  // namespace

bool lockRefuses(const Workspace& ws, ChGridAction action) {
    if (!ws.channelsLocked()) {
        return false;
    }
    // Copy is the only action that passes; the return after the switch covers a value outside the
    // listed enumerators.
    switch (action) {
        case ChGridAction::Copy:
            return false;
        case ChGridAction::Open:
        case ChGridAction::Paste:
        case ChGridAction::Cut:
        case ChGridAction::Delete:
        case ChGridAction::Move:
        case ChGridAction::Insert:
        case ChGridAction::Sort:
        case ChGridAction::Import:
        case ChGridAction::EncodeEdit:
            return true;
    }
    return true;
}

// A 2-Tone change counts only when its enc part differs; other 2-Tone edits pass.
bool touchesLockedTables(const EditStep& step) {
    return !step.channels.empty() ||
           (step.twoTone && step.twoTone->before.enc != step.twoTone->after.enc);
}

bool lockRefuses(Workspace& ws, HistoryMove move) {
    if (!ws.channelsLocked()) {
        return false;
    }
    EditHistory& history = ws.history();
    // The commit turns edits still open into the step that nextStep inspects.
    history.commit(ws);
    const EditStep* next = history.nextStep(move == HistoryMove::Redo);
    // With no step in that direction there is nothing to refuse.
    return next != nullptr && touchesLockedTables(*next);
}

ChLockChange ChannelLock::command(Workspace& ws, std::string& panel, std::string_view label) {
    ChLockChange change = ChLockChange::NotShown;
    guard(ws.log, label, [&] {
        // When the item is hidden, checked_ and the panel stay as they are and only the state
        // becomes NoMenu.
        if (itemShown) {
            checked_ = !checked_;
            if (checked_) {
                ws.ChLockState = StateLocked;
                panel = ws.SoftFaceText[ChLockLockedEntry];
                change = ChLockChange::Locked;
            } else {
                ws.ChLockState = StateUnlocked;
                panel = ws.SoftFaceText[text::Ready];
                blinkRunning_ = false;
                change = ChLockChange::Unlocked;
            }
        } else {
            ws.ChLockState = StateNoMenu;
            change = ChLockChange::NotShown;
        }
        // Written on every branch, NoMenu included.
        ws.writeSetting(ChLockSettingKey, ws.ChLockState);
    });
    return change;
}

void ChannelLock::tick(const Workspace& ws, std::string& panel) {
    if (!itemShown || !checked_) {
        return;
    }
    // The lock itself has just put "Interface Locked" there; the blinking takes over from it.
    if (panel == ws.SoftFaceText[text::Ready] || panel == ws.SoftFaceText[ChLockLockedEntry]) {
        panel = ws.SoftFaceText[ChLockLockedEntry];
        blinkRunning_ = true;
    }
}

void ChannelLock::blinkTick(const Workspace& ws, std::string& panel) {
    if (!blinkRunning_ || !itemShown || !checked_) {
        return;
    }
    // phase_ flips between 0 and 1 on every tick. From 0 it goes to 1 and shows the locked text;
    // the next tick goes back to 0 and shows Ready.
    phase_ = phase_ == 0 ? 1 : 0;
    const std::string& ready = ws.SoftFaceText[text::Ready];
    const std::string& locked = ws.SoftFaceText[ChLockLockedEntry];
    // A panel holding some other message is left alone, even though the phase still flips.
    if (panel == locked || panel == ready || panel.empty()) {
        panel = phase_ == 0 ? ready : locked;
    }
}

}  // namespace rq810

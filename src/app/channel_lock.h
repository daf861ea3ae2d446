#pragma once
// The lock of the channel interface. A check item toggles it, status panel 1 shows it, and two
// timers make that text blink while it is on. The timers only tick this state machine, so the
// rules run without a window or a clock. The state goes to the settings file after every toggle
// but is never read back: every run starts unlocked.

#include <string>
#include <string_view>

namespace rq810 {

class Workspace;
struct EditStep;

constexpr int ChLockTickMs = 30000;
constexpr int ChLockBlinkMs = 5000;
constexpr int ChLockLockedEntry = 116;
constexpr const char* ChLockSettingKey = "ChannelLock";

// What the user can do to the channel grid or the 2-Tone encode grid.
enum class ChGridAction {
    Copy,  // whole records to the clipboard
    Open,  // a double click on a row
    Paste,
    Cut,
    Delete,
    Move,
    Insert,
    Sort,
    Import,      // a channel list file into the table
    EncodeEdit,  // a cell of the 2-Tone encode grid
};

enum class HistoryMove { Undo, Redo };

// The lock keeps the channel table and the 2-Tone encode table as they are: it refuses every
// action that would change them and lets the reading ones through. A refused action shows
// ChLockLockedEntry in status panel 1.
bool lockRefuses(const Workspace& ws, ChGridAction action);
// Whether a step changes the channel table or the 2-Tone encode table.
bool touchesLockedTables(const EditStep& step);
// Whether the lock refuses the next Undo or Redo. Edits still open are recorded as a step
// first, as Undo and Redo do themselves. A refused step stays in the history, to be taken once
// the lock is off.
bool lockRefuses(Workspace& ws, HistoryMove move);

enum class ChLockChange {
    Locked,
    Unlocked,
    // The command ran while its item was not shown: only the grid's highlight is restored.
    NotShown,
};

class ChannelLock {
  public:
    // The lock command. panel is the text of status panel 1 and changes with the lock, as do
    // ws.ChLockState and the settings key ChannelLock. A failure is reported with label and the
    // steps after it are skipped.
    ChLockChange command(Workspace& ws, std::string& panel, std::string_view label);
    // The 30-second timer: a locked interface starts blinking.
    void tick(const Workspace& ws, std::string& panel);
    // The 5-second timer: alternates panel 1 between "Ready" and "Interface Locked".
    void blinkTick(const Workspace& ws, std::string& panel);

    bool checked() const { return checked_; }
    bool blinkRunning() const { return blinkRunning_; }
    int phase() const { return phase_; }

    // Whether the lock's menu item is shown. Its menu is hidden, but the item itself is, and its
    // shortcut reaches it.
    bool itemShown = true;

  private:
    bool checked_ = false;
    bool blinkRunning_ = false;
    int phase_ = 0;
};

}  // namespace rq810

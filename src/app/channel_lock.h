#pragma once
// The lock of the channel interface. A check item toggles it, status panel 1 shows it, and two
// timers make that text blink while it is on. The timers only tick this state machine, so the
// rules run without a window or a clock. The state goes to the settings file after every toggle
// but is never read back: every run starts unlocked.

#include <string>
#include <string_view>

namespace rq810 {

class Workspace;

constexpr int ChLockTickMs = 30000;
constexpr int ChLockBlinkMs = 5000;
constexpr int ChLockReadyEntry = 94;
constexpr int ChLockLockedEntry = 116;
constexpr const char* ChLockSettingKey = "ChannelLock";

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

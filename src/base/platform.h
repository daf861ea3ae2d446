#pragma once
// Small interfaces through which the core reaches the platform: the clock, questions to the user,
// file dialogs and the system locale. The desktop tool implements them with Qt; tests script them.

#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace rq810 {

struct LocalDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

// The local date and time of the machine.
class SystemClock : public Clock {
  public:
    LocalDateTime now() const override;
};

// A clock that shows whatever it was set to.
class FixedClock : public Clock {
  public:
    explicit FixedClock(LocalDateTime t = {}) : time_(t) {}
    LocalDateTime now() const override { return time_; }
    void set(LocalDateTime t) { time_ = t; }

  private:
    LocalDateTime time_;
};

enum class MsgIcon { None, Information, Question, Warning, Critical };
enum class MsgButtons { Ok, YesNo, OkCancel, YesNoCancel, SaveDiscardCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Save, Discard };

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    virtual MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon,
                           MsgButtons buttons) = 0;
    // As show, with the buttons' captions in the interface language, in the order of the kind
    // (Save, Discard, Cancel). An empty caption keeps the platform's own text.
    virtual MsgAnswer ask(const std::string& title, const std::string& text, MsgIcon icon,
                          MsgButtons buttons, const std::vector<std::string>& captions) {
        static_cast<void>(captions);
        return show(title, text, icon, buttons);
    }
};

struct FileDialogRequest {
    std::string filter = "Data File(*.dat)|*.dat";
    std::string initialPath;
    std::string defaultSuffix;
};

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // An empty result means the user cancelled.
    virtual std::string openFileName(const FileDialogRequest& request) = 0;
    virtual std::string saveFileName(const FileDialogRequest& request) = 0;
};

// The system's locale identifier (2052 Simplified Chinese, 1028 Traditional Chinese, 1033 US
// English, anything else otherwise).
class LocaleSource {
  public:
    virtual ~LocaleSource() = default;
    virtual int localeId() const = 0;
};

// The serial devices of the system (their paths, in no set order). Every call lists them anew,
// which costs a walk over the system's devices.
class SerialDevices {
  public:
    virtual ~SerialDevices() = default;
    virtual std::vector<std::string> list() const = 0;
};

class FixedLocale : public LocaleSource {
  public:
    explicit FixedLocale(int localeId = 1033) : id(localeId) {}
    int localeId() const override { return id; }
    int id;
};

// Where the settings are kept between runs: the tools keep them in the settings file, tests
// replace the store to count or refuse what is stored.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The stored text; a store that holds nothing yet gives empty text.
    virtual std::error_code load(std::string& text) = 0;
    // Stores what edit makes of the latest stored text, with no other writer of the store in
    // between. edit returns false when the text needs no change: nothing is stored then.
    virtual std::error_code update(const std::function<bool(std::string&)>& edit) = 0;
};

}  // namespace rq810

namespace rq810 {

// The platform pieces a window or a command may need, handed over together.
struct Services {
    MessageBoxes& messages;
    FileDialogs& files;
    const LocaleSource& locale;
};

}  // namespace rq810

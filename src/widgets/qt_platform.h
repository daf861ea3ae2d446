#pragma once
// The platform interfaces of the core, answered by Qt's dialogs.

#include <QWidget>

#include "base/platform.h"

namespace rq810 {

class QtMessageBoxes : public MessageBoxes {
  public:
    explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon,
                   MsgButtons buttons) override;
    MsgAnswer ask(const std::string& title, const std::string& text, MsgIcon icon,
                  MsgButtons buttons, const std::vector<std::string>& captions) override;

  private:
    QWidget* parent_;
};

class QtFileDialogs : public FileDialogs {
  public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    std::string openFileName(const FileDialogRequest& request) override;
    std::string saveFileName(const FileDialogRequest& request) override;

  private:
    QWidget* parent_;
};

class QtLocaleSource : public LocaleSource {
  public:
    int localeId() const override;
};

// "Data File(*.dat)|*.dat" in Qt's filter form: "Data File(*.dat) (*.dat)".
QString qtFilter(const std::string& classicFilter);

// A pause of ms milliseconds during which the event loop keeps running (timers, repaints).
void DelayNms(int ms);

}  // namespace rq810

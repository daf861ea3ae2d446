#pragma once
// The file dialogs as every command sees them: a chosen name is used exactly as given, and one
// that holds a newline or NUL is refused with a message instead, as if the dialog was cancelled.

#include <string>

#include "base/platform.h"

namespace rq810 {

class SoftFaceCatalogue;

namespace text {
constexpr int PathWithLineBreak = 660;
}

class TypedPathDialogs : public FileDialogs {
  public:
    // texts is read at each refusal, so a language change reaches the message.
    TypedPathDialogs(FileDialogs& dialogs, MessageBoxes& messages, const SoftFaceCatalogue& texts)
        : dialogs_(dialogs), messages_(messages), texts_(texts) {}

    std::string openFileName(const FileDialogRequest& request) override;
    std::string saveFileName(const FileDialogRequest& request) override;

  private:
    std::string checked(std::string path);

    FileDialogs& dialogs_;
    MessageBoxes& messages_;
    const SoftFaceCatalogue& texts_;
};

}  // namespace rq810

#pragma once
// File > Import Channels... and File > Export Channels...: the channel list commands of the main
// window, and the preview of an import with every change and refusal before it is applied.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/platform.h"
#include "channels/channel_csv.h"

namespace Ui {
class frmChList;
}

namespace rq810 {

class Workspace;

class frmChList : public QDialog {
    Q_OBJECT
  public:
    // The import of the file into a group (0 left, 1 right).
    using ImportRun = std::function<ChImportResult(int group)>;
    // Lists the issues of the import in the interface language; Apply only when nothing was
    // refused. A file in the community layout carries one group: the user picks which one it
    // goes to, and the import runs again.
    frmChList(const Workspace& ws, ImportRun run, QWidget* parent = nullptr);
    ~frmChList() override;

    // The import as last shown.
    const ChImportResult& importResult() const { return result_; }

  private:
    void showImport(ChImportResult result);

    const Workspace& ws_;
    ImportRun run_;
    ChImportResult result_;
    std::unique_ptr<Ui::frmChList> ui_;
};

// Asks for a file, reads it with the core's rules and shows the preview; applies the channels
// when the user chooses Apply. decide runs the preview (the dialog's exec by default) and says
// whether to apply. Returns whether the channels were replaced.
bool importChannelList(Workspace& ws, Services& services, QWidget* parent,
                       const std::function<bool(frmChList&)>& decide = {});

// The one place an import changes the working copy: every window showing channels is refreshed.
void applyChannelImport(Workspace& ws, const ChTable& table);

// The save dialog of an export: the file, and which filter of the request was chosen (from 0).
class ChListSaveDialog {
  public:
    virtual ~ChListSaveDialog() = default;
    virtual std::pair<std::string, int> saveFileNameAndFilter(const FileDialogRequest& request) = 0;
};

class QtChListSaveDialog : public ChListSaveDialog {
  public:
    explicit QtChListSaveDialog(QWidget* parent) : parent_(parent) {}
    std::pair<std::string, int> saveFileNameAndFilter(const FileDialogRequest& request) override;

  private:
    QWidget* parent_;
};

// Asks for a file and a layout (by the dialog's filter) and writes the channel table.
void exportChannelList(Workspace& ws, ChListSaveDialog& dialog);

}  // namespace rq810

#pragma once
// File > Import Channels... and File > Export Channels...: the channel list commands of the main
// window, and the preview of an import with every change and refusal before it is applied.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/platform.h"
#include "channels/channel_csv.h"
#include "compare/channel_words.h"

namespace Ui {
class frmChList;
}

namespace rq810 {

class Workspace;

class frmChList : public QDialog {
    Q_OBJECT
  public:
    // The import of the file with the choices of the window.
    using ImportRun = std::function<ChImportResult(const ChImportOptions& options)>;
    // Shows the positions the import changes as a table and its issues, errors first, in the
    // interface language; Apply only when nothing was refused. A file in the community layout
    // carries one group: the user picks which one it goes to, whether the rows keep their
    // Locations (from which base) or fill the positions in file order (from which position),
    // and the import runs again on each change.
    frmChList(const Workspace& ws, ImportRun run, QWidget* parent = nullptr);
    ~frmChList() override;

    // The import as last shown.
    const ChImportResult& importResult() const { return result_; }

    // The window as a report of rows taken from elsewhere, nothing to choose or apply: the title,
    // the summary in place of the file's, the list of issues and Close.
    void showAsReport(const std::string& title, const std::string& summary);

  private:
    ChImportOptions choices() const;
    void rerun();
    void showImport(ChImportResult result);

    const Workspace& ws_;
    ImportRun run_;
    ChannelWords words_;
    ChImportResult result_;
    std::unique_ptr<Ui::frmChList> ui_;
};

// Asks for a file (starting in the folder last used for channel lists, else the data folder),
// reads it with the core's rules and shows the preview; applies the channels when the user
// chooses Apply. decide runs the preview (the dialog's exec by default) and says whether to
// apply. Returns the status bar's confirmation when the channels were replaced.
std::optional<std::string> importChannelList(Workspace& ws, Services& services, QWidget* parent,
                                             const std::function<bool(frmChList&)>& decide = {});

// The issues of rows applied without the preview (a paste) in the preview's scrolling list,
// opened window-modal over parent with title and summary; the window deletes itself on close.
frmChList* showImportIssues(const Workspace& ws, ChImportResult result, const std::string& title,
                            const std::string& summary, QWidget* parent);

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

// Asks for a file and a layout (by the dialog's filter) and writes the channel table. The dialog
// starts in the folder last used for channel lists (else the data folder) with a name after the
// data file. Before the community layout is written, what it cannot carry is shown and the user
// may still decline. Returns whether the file was written.
bool exportChannelList(Workspace& ws, ChListSaveDialog& dialog, MessageBoxes& messages);

}  // namespace rq810

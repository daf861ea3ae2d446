#pragma once
// The Print command of the main window: the choice dialog, then the document in the print
// preview, from which it goes to a printer or a PDF file. Status panel 1 reads "Printing, Please
// wait..." meanwhile; a failure is reported in the notice list and in a message box.

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "print/print_document.h"

class QLabel;
class QWidget;

namespace rq810 {

class MessageBoxes;
class Workspace;

class PrintCommand : public QObject {
    Q_OBJECT
  public:
    // What the user chose, nothing when the dialog was cancelled.
    using Chooser = std::function<std::optional<PrintChoice>()>;
    // Puts the document out; false when it could not be drawn.
    using Output = std::function<bool(const PrintDocument&)>;

    PrintCommand(Workspace& ws, MessageBoxes& messages, QWidget* window, QLabel* noticePanel);

    void run();

    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    void setOutput(Output output) { output_ = std::move(output); }

  private:
    std::optional<PrintChoice> chooseWithDialog();
    bool preview(const PrintDocument& document);

    Workspace& ws_;
    MessageBoxes& messages_;
    QPointer<QWidget> window_;
    QPointer<QLabel> panel_;
    Chooser chooser_;
    Output output_;
};

}  // namespace rq810

/*
 * Runs the Print command. chooser_ yields a choice or nothing, BuildPrintDocument makes the
 * document from the workspace, and output_ puts it out while the notice panel shows the printing
 * text. By default chooser_ runs the frmPrint dialog and output_ opens a print preview whose paint
 * requests draw through renderPrintDocument. setChooser and setOutput can replace either one. A
 * drawing that fails is raised inside an inner guard and is then followed by a message box.
 */
#include "print/ui/print_command.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "print/render/print_render.h"
#include "print/ui/frmPrint.h"
#include "text/soft_face_entries.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

PrintCommand::PrintCommand(Workspace& ws, MessageBoxes& messages, QWidget* window,
                           QLabel* noticePanel)
    : QObject(window),
      ws_(ws),
      messages_(messages),
      window_(window),
      panel_(noticePanel),
      chooser_([this] { return chooseWithDialog(); }),
      output_([this](const PrintDocument& document) { return preview(document); }) {}

void PrintCommand::run() {
    guard(ws_.log, "mdifrmMain->mnuPrintFile_Click", [&] {
        const std::optional<PrintChoice> choice = chooser_();
        if (!choice) {
            return;
        }
        const QString printing = qs(ws_.SoftFaceText[printtext::Printing]);
        // The panel's text is saved to be put back afterwards; panel_ is a QPointer, so it reads
        // null once the label is deleted.
        const QString before = panel_ ? panel_->text() : QString();
        if (panel_) {
            panel_->setText(printing);
            // repaint draws the label at once, before the drawing work holds up the event loop.
            panel_->repaint();
        }
        bool printed = false;
        guard(ws_.log, "frmPrint->PrintDocument", [&] {
            printed = output_(BuildPrintDocument(ws_, *choice));
            if (!printed) {
                // Raising inside the inner guard reports the failure under the PrintDocument name,
                // while printed stays false for the message box below.
                raiseError(err::IoError, "rq810", "the document could not be drawn");
            }
        });
        // The lock's blinking leaves a text of its own alone, so the panel is as it was.
        if (panel_ && panel_->text() == printing) {
            panel_->setText(before);
        }
        if (!printed) {
            messages_.show(ws_.SoftFaceText[text::NoticeTitle],
                           ws_.SoftFaceText[printtext::PrintFailed], MsgIcon::Critical,
                           MsgButtons::Ok);
        }
    });
}

std::optional<PrintChoice> PrintCommand::chooseWithDialog() {
    frmPrint dialog(ws_, window_);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.choice();
}

bool PrintCommand::preview(const PrintDocument& document) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageMargins(QMarginsF(PrintMarginMm, PrintMarginMm, PrintMarginMm, PrintMarginMm),
                           QPageLayout::Millimeter);
    printer.setDocName(qs(document.name));
    bool drawn = true;
    QPrintPreviewDialog dialog(&printer, window_);
    dialog.setWindowTitle(qs(ws_.SoftFaceText[printtext::Print]));
    if (window_) {
        // For example, a 1000 by 700 window gives a 900 by 630 preview.
        dialog.resize(window_->size() * 9 / 10);
    }
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [&](QPrinter* target) { drawn = renderPrintDocument(document, *target) > 0 && drawn; });
    dialog.exec();
    return drawn;
}

}  // namespace rq810

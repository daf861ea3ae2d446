/*
 * Runs the part-fill dialog. Its one command passes the four field texts, unparsed, to PartFill
 * along with the workspace image, the log and the viewer's grid. It emits filled only when
 * PartFill returns true. The address fields get their defaults on the first showing only, so a
 * reopened dialog keeps what was typed.
 */
#include "diag/ui/frmPartFill.h"

#include "text/ui/mnemonics.h"
#include "ui_frmPartFill.h"
#include "workspace/workspace.h"

namespace rq810 {

frmPartFill::frmPartFill(Workspace& ws, MemDatGrid& grid, QWidget* viewer)
    : QDialog(viewer), ui_(std::make_unique<Ui::frmPartFill>()), ws_(ws), grid_(grid) {
    ui_->setupUi(this);
    assignMnemonics(this);
    connect(ui_->cmdFillData, &QPushButton::clicked, this, &frmPartFill::cmdFillData_Click);
}

frmPartFill::~frmPartFill() = default;

void frmPartFill::showEvent(QShowEvent* event) {
    if (!shownBefore_) {
        shownBefore_ = true;
        ui_->txtStartAddr->setText("0000");
        // The end address as four uppercase, zero-padded hexadecimal digits: a highest address of
        // 0x1FFF shows as "1FFF".
        ui_->txtEndAddr->setText(
            QString("%1").arg(grid_.highestAddress(), 4, 16, QChar('0')).toUpper());
    }
    QDialog::showEvent(event);
}

void frmPartFill::cmdFillData_Click() {
    const PartFillFields fields{
        ui_->txtFillData->text().toStdString(), ui_->cboFillData->currentText().toStdString(),
        ui_->txtStartAddr->text().toStdString(), ui_->txtEndAddr->text().toStdString()};
    if (PartFill(ws_.TempData, ws_.log, grid_, fields)) {
        emit filled();
    }
}

}  // namespace rq810

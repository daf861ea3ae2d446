/*
 * A dialog for choosing what to print. The constructor fills every caption from the workspace's
 * texts, shows the last stored choice and connects each check box to follow. follow enables the
 * range frame only while a channel group is ticked, and the Print button only while anything is
 * chosen. choice reads the boxes back into a PrintChoice. Print stores that choice through the
 * workspace before accepting, so the caller reads choice() after exec returns and the same choice
 * is offered next time. Cancel only rejects and stores nothing.
 */
#include "print/ui/frmPrint.h"

#include "text/ui/mnemonics.h"
#include "ui_frmPrint.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

frmPrint::frmPrint(Workspace& ws, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmPrint>()), ws_(ws) {
    ui_->setupUi(this);
    Ui::frmPrint& u = *ui_;
    const PrintChoiceCaptions c = printChoiceCaptions(ws_);
    setWindowTitle(qs(c.title));
    u.fraPrintItem->setTitle(qs(c.items));
    u.chkPrintRadioInfo->setText(qs(c.radioInfo));
    u.chkPrintLeftCh->setText(qs(c.leftChannels));
    u.chkPrintRightCh->setText(qs(c.rightChannels));
    u.optPrintOpenCh->setText(qs(c.openOnly));
    u.optPrintAllCh->setText(qs(c.allPositions));
    u.chkPrintSysSet->setText(qs(c.settings));
    u.chkPrintDtmf->setText(qs(c.dtmf));
    u.chkPrintTwoTone->setText(qs(c.twoTone));
    u.chkPrintMsk->setText(qs(c.msk));
    u.cmdPrint->setText(qs(c.print));
    u.cmdCancel->setText(qs(c.cancel));
    assignMnemonics(this);
    // Wide enough for the whole title in the window frame's caption.
    constexpr int TitleRoom = 160;
    // The frame's minimum width follows the translated title. For example, a title 200 pixels wide
    // in the dialog's font gives a frame at least 360 pixels wide.
    u.fraPrintItem->setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + TitleRoom);

    // The stored choice is shown before the toggled signals are connected, so loading it runs
    // follow once, from showChoice, not once per box.
    showChoice(loadPrintChoice(ws_));
    for (QCheckBox* box : {u.chkPrintRadioInfo, u.chkPrintLeftCh, u.chkPrintRightCh,
                           u.chkPrintSysSet, u.chkPrintDtmf, u.chkPrintTwoTone, u.chkPrintMsk}) {
        connect(box, &QCheckBox::toggled, this, &frmPrint::follow);
    }
    connect(u.cmdPrint, &QPushButton::clicked, this, &frmPrint::cmdPrint_Click);
    connect(u.cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmPrint::~frmPrint() = default;

// Open-only is never read: allPositions false stands for it.
PrintChoice frmPrint::choice() const {
    const Ui::frmPrint& u = *ui_;
    PrintChoice c;
    c.radioInfo = u.chkPrintRadioInfo->isChecked();
    c.leftChannels = u.chkPrintLeftCh->isChecked();
    c.rightChannels = u.chkPrintRightCh->isChecked();
    c.allPositions = u.optPrintAllCh->isChecked();
    c.settings = u.chkPrintSysSet->isChecked();
    c.dtmf = u.chkPrintDtmf->isChecked();
    c.twoTone = u.chkPrintTwoTone->isChecked();
    c.msk = u.chkPrintMsk->isChecked();
    return c;
}

void frmPrint::showChoice(const PrintChoice& c) {
    Ui::frmPrint& u = *ui_;
    u.chkPrintRadioInfo->setChecked(c.radioInfo);
    u.chkPrintLeftCh->setChecked(c.leftChannels);
    u.chkPrintRightCh->setChecked(c.rightChannels);
    (c.allPositions ? u.optPrintAllCh : u.optPrintOpenCh)->setChecked(true);
    u.chkPrintSysSet->setChecked(c.settings);
    u.chkPrintDtmf->setChecked(c.dtmf);
    u.chkPrintTwoTone->setChecked(c.twoTone);
    u.chkPrintMsk->setChecked(c.msk);
    // Called here because the boxes were set before any toggled signal was connected, so nothing
    // else has updated the frame and the button yet.
    follow();
}

// The range of positions only matters with a channel group ticked; nothing ticked prints nothing.
void frmPrint::follow() {
    const PrintChoice c = choice();
    ui_->fraChRange->setEnabled(c.leftChannels || c.rightChannels);
    ui_->cmdPrint->setEnabled(c.anything());
}

void frmPrint::cmdPrint_Click() {
    // Storing runs inside guard, so a failure while storing is handled there and accept still
    // follows.
    guard(ws_.log, "frmPrint->cmdPrint_Click", [&] { storePrintChoice(ws_, choice()); });
    accept();
}

}  // namespace rq810

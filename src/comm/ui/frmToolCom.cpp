/*
 * Runs the port dialog. The constructor builds the form, wires OK and Cancel, then loads it: each
 * of the ComPortCount ports is probed to set its option button's weight, state and tooltip, and
 * the port in force is selected. OK stores the first checked port in the workspace and the
 * settings. Cancel, Escape and the title-bar close button all go through cmdCancel_Click, which
 * puts back the port remembered at loading.
 */
#include "comm/ui/frmToolCom.h"

#include <QFont>
#include <QRadioButton>

#include "comm/comm_state.h"
#include "comm/comm_texts.h"
#include "comm/ports.h"
#include "text/fill_in.h"
#include "text/ui/mnemonics.h"
#include "ui_frmToolCom.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {
// Entries of the workspace's SoftFaceText catalogue for the tooltips; the held and missing texts
// are filled in with the device name.
constexpr int NoDeviceEntry = 754;
constexpr int PortHeldEntry = 880;
constexpr int PortMissingEntry = 881;
}  // namespace

frmToolCom::frmToolCom(Workspace& ws, PortProbe& probe, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::frmToolCom>()),
      ws_(ws),
      probe_(probe) {
    ui_->setupUi(this);
    connect(ui_->cmdOK, &QPushButton::clicked, this, &frmToolCom::cmdOK_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmToolCom::cmdCancel_Click);
    Form_Load();
}

frmToolCom::~frmToolCom() = default;

// Object names count from zero while ports count from one, so option(3) looks up "optCom_2"; a
// number with no such child gives nullptr.
QRadioButton* frmToolCom::option(int comNo) const {
    return findChild<QRadioButton*>(QStringLiteral("optCom_%1").arg(comNo - 1));
}

// Captions are set before assignMnemonics so it works on the final texts; the face font changes
// only the family, and an empty name keeps the dialog's own font.
void frmToolCom::applyTexts() {
    setWindowTitle(QString::fromStdString(commText(ws_.LanguageCode, text::PortDialogCaption)));
    ui_->fraCom->setTitle(
        QString::fromStdString(commText(ws_.LanguageCode, text::PortFrameCaption)));
    ui_->lblCom->setText(QString::fromStdString(commText(ws_.LanguageCode, text::PortLabel)));
    ui_->cmdOK->setText(QString::fromStdString(commText(ws_.LanguageCode, text::OkButton)));
    ui_->cmdCancel->setText(QString::fromStdString(commText(ws_.LanguageCode, text::CancelButton)));
    for (int n = 1; n <= ComPortCount; ++n) {
        keepPlainCaption(option(n));
    }
    assignMnemonics(this);
    if (!ws_.FaceFontName.empty()) {
        QFont face = font();
        face.setFamily(QString::fromStdString(ws_.FaceFontName));
        setFont(face);
    }
}

void frmToolCom::Form_Load() {
    guard(ws_.log, "frmToolCom->Form_Load", [&] {
        applyTexts();
        // The tooltips and the open tests of all sixteen ports ask one listing of the devices.
        const PortScan scan(probe_);
        // The ports the system has stand out in bold; one that will not open is greyed, and its
        // tooltip tells one the system lacks from one another program holds.
        for (int n = 1; n <= ComPortCount; ++n) {
            QRadioButton* button = option(n);
            const std::string device = probe_.deviceName(n);
            // A port with no device name starts with the no-device text as its tooltip, one with a
            // name shows the name.
            std::string tip = device.empty() ? ws_.SoftFaceText[NoDeviceEntry] : device;
            bool present = true;
            // Only a port that fails to open changes: unchecked, disabled, and bold only if it has
            // a name and the system reports it. Traced: name and device present give bold with the
            // held text; a name without a device gives plain with the missing text; no name keeps
            // the no-device tooltip, plain. A port that opens stays bold whatever its name.
            if (!probe_.canOpen(n)) {
                button->setChecked(false);
                button->setEnabled(false);
                present = !device.empty() && probe_.deviceExists(n);
                if (!device.empty()) {
                    tip = fillIn(ws_.SoftFaceText[present ? PortHeldEntry : PortMissingEntry],
                                 {device});
                }
            }
            QFont shown = button->font();
            shown.setBold(present);
            button->setFont(shown);
            button->setToolTip(QString::fromStdString(tip));
        }
        // Remembered so Cancel can put it back.
        portAtOpening_ = ws_.ComPortNo;
        QRadioButton* current = option(portAtOpening_);
        if (current == nullptr) {
            raiseError(err::IndexOutOfRange, "frmToolCom", "no option button for the port");
        }
        current->setChecked(true);
    });
}

void frmToolCom::cmdOK_Click() {
    guard(ws_.log, "frmToolCom->cmdOK_Click", [&] {
        // The first checked button wins; with none checked ComPortNo keeps its value, and that
        // value is still written under "COM".
        for (int n = 1; n <= ComPortCount; ++n) {
            if (option(n)->isChecked()) {
                ws_.ComPortNo = n;
                break;
            }
        }
        ws_.writeSetting("COM", std::to_string(ws_.ComPortNo));
    });
    accept();
}

void frmToolCom::cmdCancel_Click() {
    guard(ws_.log, "frmToolCom->cmdCancel_Click", [&] {
        // Zero is the value before Form_Load ran, so only a remembered port is restored.
        if (portAtOpening_ != 0) {
            ws_.ComPortNo = portAtOpening_;
        }
    });
    // The base reject is called by name because reject() is overridden to come here; calling
    // reject() would loop.
    QDialog::reject();
}

// Escape and the close button land here, so they restore the port exactly as the Cancel button
// does.
void frmToolCom::reject() {
    cmdCancel_Click();
}

void showPortDialog(Workspace& ws, PortProbe& probe, QWidget* parent) {
    frmToolCom dialog(ws, probe, parent);
    dialog.exec();
}

}  // namespace rq810

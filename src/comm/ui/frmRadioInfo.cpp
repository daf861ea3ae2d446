/*
 * Shows the radio's band, its frequency range, software version and last write, and lets the user
 * pick the band. The constructor builds the form, registers with the workspace as an observer and
 * as the radio-info listener, and hands clicks on two labels to eventFilter; the destructor
 * removes both registrations. showBand sets the box from the band in force with armed_ false, and
 * armed_ is passed to ChooseBand when the box changes. Workspace notices about the image re-show
 * the band, and radio-info changes refresh the version and last-write fields.
 */
#include "comm/ui/frmRadioInfo.h"

#include <QEvent>
#include <QMdiSubWindow>

#include "comm/band.h"
#include "comm/radio_info.h"
#include "text/soft_face_entries.h"
#include "text/ui/mnemonics.h"
#include "ui_frmRadioInfo.h"
#include "workspace/cross_subsystem.h"

namespace rq810 {

namespace {

const char* const SupportContact =
    "Debug mode. For support, send the notice list and the trace of the read/write window "
    "(double-click its progress frame) to the rq810 maintainers.";

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

frmRadioInfo::frmRadioInfo(Workspace& ws, const Services& services, QWidget* parent)
    : EditorWindow(ws, QStringLiteral("frmRadioInfo->Form_QueryUnload"),
                   QStringLiteral("frmRadioInfo->Form_Activate"), parent),
      ui_(std::make_unique<Ui::frmRadioInfo>()),
      services_(services) {
    guard(ws_.log, "frmRadioInfo->Form_Load:", [&] {
        ui_->setupUi(this);
        connect(ui_->cboModel, &QComboBox::currentIndexChanged, this,
                &frmRadioInfo::cboModel_Click);
        ui_->lblDebug->installEventFilter(this);
        ui_->lblSoftEngineer->installEventFilter(this);
        ws_.addObserver(this);
        // The lambda captures this, so the destructor clears the listener before the window goes
        // away.
        ws_.comm.radioInfo.setListener([this] { showRadioInfo(); });
        InitOpt();
        showRadioInfo();
    });
}

frmRadioInfo::~frmRadioInfo() {
    ws_.comm.radioInfo.setListener(nullptr);
    ws_.removeObserver(this);
}

void frmRadioInfo::InitOpt() {
    guard(ws_.log, "frmRadioInfo->InitOpt:", [&] {
        armed_ = false;
        const SoftFaceCatalogue& t = ws_.SoftFaceText;
        setWindowTitle(qs(t[text::RadioInfoCaption]));
        ui_->fraMain->setTitle(qs(t[text::RadioInfoFrame]));
        ui_->lblModel->setText(qs(t[text::ModelLabel]));
        ui_->txtModelName->setText(qs(t[text::RadioSoftware]));
        ui_->lblRange->setText(qs(t[text::RangeLabel]));
        ui_->lblSoftVer->setText(qs(t[text::SoftVersionLabel]));
        ui_->lblLastPc->setText(qs(t[text::LastWriteLabel]));
        assignMnemonics(this);
        {
            // Without the blocker, clear() and the first addItem() would each emit
            // currentIndexChanged and run cboModel_Click while the list is only half filled.
            const QSignalBlocker quiet(ui_->cboModel);
            ui_->cboModel->clear();
            for (const BandInfo& band : Bands) {
                ui_->cboModel->addItem(QString::fromLatin1(band.listText));
            }
        }
        // The normalised index is stored back, so showBand and later uses see the same value the
        // box shows.
        ws_.BandIndex = normalBand(ws_.BandIndex);
        showBand();
    });
}

// The band box and range texts follow the band in force; selecting it asks nothing.
void frmRadioInfo::showBand() {
    // setCurrentIndex below fires cboModel_Click, which then passes armed_ false to ChooseBand;
    // armed_ turns true only after the range texts are set.
    armed_ = false;
    ui_->cboModel->setCurrentIndex(normalBand(ws_.BandIndex));
    const BandInfo& band = Bands[static_cast<std::size_t>(normalBand(ws_.BandIndex))];
    ui_->txtRangeL->setText(QString::number(band.rangeLowMhz));
    ui_->txtRangeH->setText(QString::number(band.rangeHighMhz));
    armed_ = true;
}

void frmRadioInfo::showRadioInfo() {
    ui_->txtSoftVer->setText(qs(ws_.comm.radioInfo.softVersion()));
    ui_->txtLastPc->setText(qs(ws_.comm.radioInfo.lastWrite()));
}

// The distribute pass has already adopted the band of the image (without storing it); the box
// only shows it.
void frmRadioInfo::imageDistributed() {
    // All three workspace notices log under the InitOpt tag.
    guard(ws_.log, "frmRadioInfo->InitOpt:", [&] { showBand(); });
}

void frmRadioInfo::imageRenewed() {
    guard(ws_.log, "frmRadioInfo->InitOpt:", [&] { showBand(); });
}

// An undone or redone change of band brings its band back.
void frmRadioInfo::workingCopiesRestored() {
    guard(ws_.log, "frmRadioInfo->InitOpt:", [&] { showBand(); });
}

void frmRadioInfo::cboModel_Click(int index) {
    // The box reports -1 when it has no current item, and nothing is chosen then.
    if (index < 0) {
        return;
    }
    const BandChoice choice = ChooseBand(ws_, services_, index, armed_);
    // The box moves only when ChooseBand reports a different index to show than the one picked.
    if (ui_->cboModel->currentIndex() != choice.shown) {
        ui_->cboModel->setCurrentIndex(choice.shown);
    }
    // datFilePathChanged is emitted only when ChooseBand reports the image renewed.
    if (choice.renewed) {
        emit datFilePathChanged();
    }
}

void frmRadioInfo::lblDebug_Click() {
    // Each press flips debug mode.
    ws_.comm.debugMode = !ws_.comm.debugMode;
}

void frmRadioInfo::lblSoftEngineer_DblClick() {
    // Outside debug mode the double-click does nothing.
    if (!ws_.comm.debugMode) {
        return;
    }
    guard(ws_.log, "frmRadioInfo->lblSoftEngineer_DblClick", [&] {
        emit showMemoryViewer();
        ui_->lblSoftEngineer->setVisible(true);
        ui_->lblSoftEngineer->setText(QString::fromUtf8(SupportContact));
    });
}

QString frmRadioInfo::currentTreeKey() const {
    return QString::fromLatin1(TreeKey);
}

bool frmRadioInfo::eventFilter(QObject* watched, QEvent* event) {
    // Only these two events are consumed; every other event goes on to EditorWindow.
    if (watched == ui_->lblDebug && event->type() == QEvent::MouseButtonPress) {
        lblDebug_Click();
        return true;
    }
    if (watched == ui_->lblSoftEngineer && event->type() == QEvent::MouseButtonDblClick) {
        lblSoftEngineer_DblClick();
        return true;
    }
    return EditorWindow::eventFilter(watched, event);
}

}  // namespace rq810

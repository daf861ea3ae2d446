#include "comm/ui/frmCommun.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <array>
#include <utility>

#include "base/convert.h"
#include "base/path_text.h"
#include "comm/comm_texts.h"
#include "comm/io/com_port.h"
#include "comm/io/fleet_station.h"
#include "comm/radio_info.h"
#include "comm/transfer_messages.h"
#include "comm/ui/commun_entries.h"
#include "comm/ui/fleet_run.h"
#include "comm/verify.h"
#include "text/fill_in.h"
#include "text/ui/mnemonics.h"
#include "ui_frmCommun.h"
#include "workspace/backups.h"
#include "workspace/data_file.h"
#include "workspace/unsaved_edits.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

constexpr int LampMs = 100;
constexpr int LampSize = 14;
// Space below the last visible frame. The classic heights (the frames plus 550 or 600 twips)
// counted the title bar and borders, which a client height here does not.
constexpr int BottomMargin = 6;
constexpr int AddressTextLength = 15;
constexpr int MinTraceHeight = 80;
// The trace takes its lines in batches: a list that lays itself out and moves its current row for
// every line was the window's largest cost in processor time during a transfer.
constexpr int TraceFlushMs = 100;

QPixmap lampPicture() {
    QPixmap picture(LampSize, LampSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 100, 0));
    painter.setBrush(QColor(0, 200, 0));
    painter.drawEllipse(1, 1, LampSize - 2, LampSize - 2);
    return picture;
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The five address fields: the settings key each writes and the bound it sets.
struct AddressField {
    const char* name;
    const char* key;
    uint16_t AddressBounds::*bound;
    const char* label;
};

const std::array<AddressField, 5> AddressFields{{
    {"txtMaxAddr", "TableMaxAddr", &AddressBounds::tableMax, "frmCommun->txtMaxAddr_Change"},
    {"txtReadStartAddr", "ReadStartAddr", &AddressBounds::readStart,
     "frmCommun->txtReadStartAddr_Change"},
    {"txtReadEndAddr", "ReadEndAddr", &AddressBounds::readEnd, "frmCommun->txtReadEndAddr_Change"},
    {"txtWriteStartAddr", "WriteStartAddr", &AddressBounds::writeStart,
     "frmCommun->txtWriteStartAddr_Change"},
    {"txtWriteEndAddr", "WriteEndAddr", &AddressBounds::writeEnd,
     "frmCommun->txtWriteEndAddr_Change"},
}};

}  // namespace

frmCommun::frmCommun(Workspace& ws, const Services& services, ComPort& port, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::frmCommun>()),
      ws_(ws),
      services_(services),
      port_(port),
      controller_(ws, port) {
    ui_->setupUi(this);
    tmrLigGrint_.setParent(this);
    tmrLigGrint_.setObjectName(QStringLiteral("tmrLigGrint"));
    tmrLigGrint_.setInterval(LampMs);
    connect(&tmrLigGrint_, &QTimer::timeout, this, &frmCommun::tmrLigGrint_Timer);
    traceFlush_.setParent(this);
    traceFlush_.setSingleShot(true);
    traceFlush_.setInterval(TraceFlushMs);
    connect(&traceFlush_, &QTimer::timeout, this, &frmCommun::flushTrace);
    connect(ui_->cmdRead, &QPushButton::clicked, this, &frmCommun::cmdRead_Click);
    connect(ui_->cmdWrite, &QPushButton::clicked, this, &frmCommun::cmdWrite_Click);
    connect(&controller_, &TransferController::progress, this, &frmCommun::queuePercent);
    connect(&controller_, &TransferController::finished, this, &frmCommun::onFinished);
    showTransfer(controller_);
    fleet_ =
        std::make_unique<FleetRun>(ws_, services_, port_, *ui_->listRadios, *ui_->lblRepeatStatus);
    connect(fleet_.get(), &FleetRun::stationReady, this, &frmCommun::showStation);
    connect(fleet_.get(), &FleetRun::finished, this, &frmCommun::onRepeatFinished);
    for (std::size_t i = 0; i < AddressFields.size(); ++i) {
        connect(findChild<QLineEdit*>(AddressFields[i].name), &QLineEdit::textChanged, this,
                [this, i] { addressChanged(i); });
    }
    connect(ui_->chkVerify, &QCheckBox::toggled, this,
            [this](bool on) { ws_.writeSetting(VerifyAfterWriteKey, on ? "1" : "0"); });
    connect(ui_->cmdClear, &QPushButton::clicked, fleet_.get(), &FleetRun::clear);
    connect(ui_->chkRepeat, &QCheckBox::toggled, this, [this](bool on) {
        ws_.writeSetting(WriteEveryRadioKey, on ? "1" : "0");
        placeFrames(debugShown_);
    });
    connect(ui_->chkOwnId, &QCheckBox::toggled, ui_->txtFirstId, &QLineEdit::setEnabled);
    ui_->txtFirstId->setEnabled(false);
    ui_->fraOne->installEventFilter(this);
    Form_Load();
}

frmCommun::~frmCommun() = default;

bool frmCommun::running() const {
    return controller_.running() || repeatRunning();
}

bool frmCommun::repeatRunning() const {
    return fleet_->running();
}

// The retries, the collected image and the trace of a transfer, the window's own or a run's.
void frmCommun::showTransfer(TransferController& controller) {
    connect(&controller, &TransferController::tryCount, this, &frmCommun::onTryCount);
    connect(&controller, &TransferController::imageCollected, this, &frmCommun::onImageCollected);
    connect(&controller, &TransferController::traceCleared, this, [this] {
        pendingTrace_.clear();
        ui_->listRtData->clear();
    });
    connect(&controller, &TransferController::traceLine, this, [this](const QString& line) {
        pendingTrace_.append(line);
        if (!traceFlush_.isActive()) {
            traceFlush_.start();
        }
    });
}

// The lines that came since the last flush, the last of them the current row.
void frmCommun::flushTrace() {
    traceFlush_.stop();
    if (pendingTrace_.isEmpty()) {
        return;
    }
    ui_->listRtData->addItems(pendingTrace_);
    pendingTrace_.clear();
    ui_->listRtData->setCurrentRow(ui_->listRtData->count() - 1);
}

void frmCommun::Form_Load() {
    guard(ws_.log, "frmCommun->Form_Load", [&] {
        ui_->imgGreen->setPixmap(lampPicture());
        // The blinking lamp keeps its place, so nothing beside it moves.
        QSizePolicy lamp = ui_->imgGreen->sizePolicy();
        lamp.setRetainSizeWhenHidden(true);
        ui_->imgGreen->setSizePolicy(lamp);
        ui_->imgGreen->hide();
        ui_->listRtData->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // One line each in one font: the list need not measure every line it is given.
        ui_->listRtData->setUniformItemSizes(true);
        fraTwoHeight_ = ui_->fraTwo->height();
        designWidth_ = width();
        fraOneHeight_ = ui_->fraOne->height();
        fraRdWrDatTop_ = ui_->fraRdWrDat->y();
        fraTwoTop_ = ui_->fraTwo->y();
        applyTexts();
        loadAddressTexts();
        placeFrames(false);
    });
}

void frmCommun::applyTexts() {
    setWindowTitle(qs(ws_.SoftFaceText[text::CommunCaption]));
    ui_->fraOne->setTitle(qs(ws_.SoftFaceText[text::CommunFrame]));
    ui_->cmdRead->setText(qs(ws_.SoftFaceText[text::ReadButton]));
    ui_->cmdWrite->setText(qs(ws_.SoftFaceText[text::WriteButton]));
    ui_->chkVerify->setText(qs(ws_.SoftFaceText[text::VerifyAfterWrite]));
    ui_->chkRepeat->setText(qs(ws_.SoftFaceText[text::WriteEveryRadio]));
    ui_->chkOwnId->setText(qs(ws_.SoftFaceText[text::OwnIdOption]));
    if (repeatRunning()) {
        ui_->cmdWrite->setText(qs(ws_.SoftFaceText[text::StopButton]));
    }
    ui_->cmdClear->setText(qs(ws_.SoftFaceText[text::ClearButton]));
    assignMnemonics(this);
    if (!ws_.FaceFontName.empty()) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{ui_->fraOne, ui_->cmdRead, ui_->cmdWrite}) {
            QFont face = w->font();
            face.setFamily(qs(ws_.FaceFontName));
            w->setFont(face);
        }
    }
    fixControlWidths();
    if (repeatRunning()) {
        ui_->cmdWrite->setText(qs(ws_.SoftFaceText[text::StopButton]));
    }
    fleet_->applyTexts();
}

// Neither the percentage, a bold caption nor Write turning into Stop may change a width: the
// bar and the buttons stay where the pointer found them.
void frmCommun::fixControlWidths() {
    int buttonWidth = 0;
    for (QPushButton* button : {ui_->cmdRead, ui_->cmdWrite}) {
        const QString caption = button->text();
        const QFont plain = button->font();
        QFont bold = plain;
        bold.setBold(true);
        for (const QFont& face : {plain, bold}) {
            button->setFont(face);
            for (int entry : {text::ReadButton, text::WriteButton, text::StopButton}) {
                button->setText(qs(ws_.SoftFaceText[entry]));
                buttonWidth = std::max(buttonWidth, button->sizeHint().width());
            }
        }
        button->setFont(plain);
        button->setText(caption);
    }
    ui_->cmdRead->setFixedWidth(buttonWidth);
    ui_->cmdWrite->setFixedWidth(buttonWidth);
    QLabel* percent = ui_->lblComStatus;
    percent->setFixedWidth(std::max(
        percent->minimumWidth(), percent->fontMetrics().horizontalAdvance(QStringLiteral("100 %")) +
                                     2 * percent->margin() +
                                     percent->fontMetrics().averageCharWidth()));
}

void frmCommun::loadAddressTexts() {
    for (const AddressField& field : AddressFields) {
        QLineEdit* edit = findChild<QLineEdit*>(field.name);
        const QSignalBlocker quiet(edit);
        // A missing key shows the bound that start-up put in force, as four digits.
        const QString inForce =
            QString("%1").arg(ws_.bounds.*field.bound, 4, 16, QChar('0')).toUpper();
        edit->setText(qs(ws_.setting(field.key, inForce.toStdString(), AddressTextLength)));
    }
    const QSignalBlocker quiet(ui_->chkVerify);
    ui_->chkVerify->setChecked(ws_.setting(VerifyAfterWriteKey, "0", 3) == "1");
    const QSignalBlocker quietRepeat(ui_->chkRepeat);
    ui_->chkRepeat->setChecked(ws_.setting(WriteEveryRadioKey, "0", 3) == "1");
    if (shrunkHeight_ > 0) {
        placeFrames(debugShown_);
    }
}

// The text goes to the settings file as typed; only a hexadecimal one changes the bound.
void frmCommun::addressChanged(std::size_t index) {
    const AddressField& field = AddressFields[index];
    const std::string text = findChild<QLineEdit*>(field.name)->text().toStdString();
    guard(ws_.log, field.label, [&] {
        ws_.writeSetting(field.key, text);
        ws_.bounds.*field.bound = hexToWord(text);
    });
}

void frmCommun::setReadMode() {
    setMode(true);
}

void frmCommun::setWriteMode() {
    setMode(false);
}

void frmCommun::setMode(bool read) {
    ui_->cmdRead->setEnabled(read);
    ui_->cmdWrite->setEnabled(!read);
    buttonsEnabled_ = {read, !read};
    clearProgress();
}

void frmCommun::ShowComPercent(int percent) {
    guard(ws_.log, "frmCommun->ShowComPercent", [&] {
        ui_->lblComStatus->setText(QString::number(percent) + QStringLiteral(" %"));
        ui_->lblPhase->setText(qs(phaseProgressText(ws_.SoftFaceText, phase_, percent)));
        ui_->prgCommunicate->setValue(percent);
    });
}

// The bar and status line follow once the next exchange is under way: drawn before it, they would
// hold back every block by the time they take.
void frmCommun::queuePercent(int percent) {
    const bool queued = pendingPercent_ >= 0;
    pendingPercent_ = percent;
    if (!queued) {
        QTimer::singleShot(0, this, &frmCommun::showPendingPercent);
    }
}

// A percent still waiting is shown before anything that ends or restarts the progress.
void frmCommun::showPendingPercent() {
    if (pendingPercent_ >= 0) {
        ShowComPercent(std::exchange(pendingPercent_, -1));
    }
}

// Each phase has its own progress from 0, named in the status line, so a verify after a write
// does not look like the write starting over.
void frmCommun::setPhase(TransferPhase phase) {
    showPendingPercent();
    phase_ = phase;
    ui_->lblComStatus->clear();
    ui_->lblPhase->setText(qs(ws_.SoftFaceText[phaseEntry(phase)]));
    ui_->prgCommunicate->setValue(0);
}

void frmCommun::clearProgress() {
    ui_->prgCommunicate->setValue(0);
    ui_->lblComStatus->clear();
    ui_->lblPhase->clear();
}

// The bar stays where the transfer stopped, and the status line says it stopped there.
void frmCommun::showStopped() {
    ui_->lblPhase->setText(
        qs(phaseStoppedText(ws_.SoftFaceText, phase_, ui_->prgCommunicate->value())));
}

void frmCommun::cmdRead_Click() {
    // A complete read replaces the image: unsaved edits are asked about before it starts.
    if (!MayDiscardEdits(ws_, services_, DiscardKind::Replace)) {
        return;
    }
    begin(ComOperation::Read);
}

void frmCommun::cmdWrite_Click() {
    if (repeatRunning()) {
        stopRepeat();
    } else if (ui_->chkRepeat->isChecked()) {
        beginRepeat();
    } else {
        begin(ComOperation::Write);
    }
}

void frmCommun::begin(ComOperation operation) {
    if (controller_.running()) {
        return;
    }
    const bool read = operation == ComOperation::Read;
    tmrLigGrint_.start();
    jobClock_.start();
    retriesBefore_ = controller_.retries();
    lockControls(true);
    setPhase(read ? TransferPhase::Read : TransferPhase::Write);
    for (auto [button, bold] : {std::pair{ui_->cmdRead, read}, std::pair{ui_->cmdWrite, !read}}) {
        QFont f = button->font();
        f.setBold(bold);
        button->setFont(f);
    }
    controller_.start(operation);
    if (!read && ws_.comm.ProtocolScript.write.stepCount() > 0) {
        ui_->lblComPro1->setText(qs(ws_.comm.ProtocolScript.write.step(1).script));
    }
}

// While a transfer runs only what would start or change one is disabled: the lamp, the progress
// and the trace stay drawn in colour and the trace can still be scrolled.
void frmCommun::lockControls(bool running) {
    if (running) {
        buttonsEnabled_ = {ui_->cmdRead->isEnabled(), ui_->cmdWrite->isEnabled()};
    }
    ui_->cmdRead->setEnabled(!running && buttonsEnabled_.first);
    ui_->cmdWrite->setEnabled(!running && buttonsEnabled_.second);
    ui_->fraRdWrDat->setEnabled(!running);
    ui_->chkVerify->setEnabled(!running);
    ui_->chkRepeat->setEnabled(!running);
    ui_->chkOwnId->setEnabled(!running);
    ui_->txtFirstId->setEnabled(!running && ui_->chkOwnId->isChecked());
}

void frmCommun::onImageCollected() {
    if (ui_->chkShowMemDat->isChecked()) {
        emit refreshMemoryData();
    }
}

void frmCommun::onTryCount(int failures) {
    ui_->lblTryCnt->setText(failures > 0 ? QString::number(failures) : QString());
}

void frmCommun::stopLamp() {
    tmrLigGrint_.stop();
    ui_->imgGreen->hide();
}

void frmCommun::onFinished(TransferOutcome outcome) {
    flushTrace();
    showPendingPercent();
    if (controller_.verifying()) {
        onVerified(outcome);
        return;
    }
    const ComOperation operation = controller_.operation();
    if (outcome == TransferOutcome::Succeeded && operation == ComOperation::Write &&
        ui_->chkVerify->isChecked()) {
        // The window stays busy while the written range is read back.
        written_ = controller_.imageSent();
        setPhase(TransferPhase::Verify);
        controller_.startVerify();
        return;
    }
    stopLamp();
    lockControls(false);
    ui_->lblTryCnt->clear();
    if (outcome == TransferOutcome::Succeeded && operation == ComOperation::Read) {
        onImageCollected();
    }
    if (operation == ComOperation::Write && outcome != TransferOutcome::EndBeyondMemory) {
        logWrite(outcome, ui_->chkVerify->isChecked() ? JobVerify::NotDone : JobVerify::Off);
    }
    // Whatever ended it, a transfer that did not complete says so and never passes for done;
    // a write that had stored blocks also says the radio must be written again.
    if (outcome == TransferOutcome::Abandoned || outcome == TransferOutcome::Failed ||
        outcome == TransferOutcome::Stopped) {
        showStopped();
    } else if (outcome != TransferOutcome::Succeeded) {
        // Refused before anything was sent: no progress to show.
        clearProgress();
    }
    if (outcome == TransferOutcome::Abandoned || outcome == TransferOutcome::Failed) {
        std::string message = ws_.SoftFaceText[text::CommFailed];
        if (operation == ComOperation::Write && controller_.blocksStored()) {
            message += "\n\n" + ws_.SoftFaceText[text::WriteLeftMix];
        }
        services_.messages.show(ws_.SoftFaceText[text::NoticeTitle], message, MsgIcon::Warning,
                                MsgButtons::Ok);
    } else if (outcome == TransferOutcome::BandMismatch) {
        services_.messages.show(
            ws_.SoftFaceText[text::NoticeTitle],
            bandMismatchMessage(ws_.SoftFaceText, controller_.radioBand(), ws_.BandIndex),
            MsgIcon::Warning, MsgButtons::Ok);
    }
    if (outcome == TransferOutcome::EndBeyondMemory) {
        services_.messages.show(ws_.SoftFaceText[text::NoticeTitle],
                                ws_.SoftFaceText[text::EndBeyondMemory], MsgIcon::Warning,
                                MsgButtons::Ok);
    }
    emit transferFinished(operation, outcome);
}

// The end of the read-back after a write: the write counts as done only when the radio holds
// exactly what was sent.
void frmCommun::onVerified(TransferOutcome outcome) {
    stopLamp();
    lockControls(false);
    ui_->lblTryCnt->clear();
    TransferOutcome result = TransferOutcome::Failed;
    JobVerify verify = JobVerify::NotRead;
    if (outcome == TransferOutcome::Succeeded) {
        const VerifyResult check = compareWritten(written_, controller_.imageRead(),
                                                  ws_.bounds.writeStart, ws_.bounds.writeEnd);
        verify = check.matched() ? JobVerify::Matched : JobVerify::Differs;
        logWrite(TransferOutcome::Succeeded, verify);
        if (check.matched()) {
            result = TransferOutcome::Succeeded;
            services_.messages.show(ws_.SoftFaceText[text::NoticeTitle],
                                    ws_.SoftFaceText[text::VerifyMatched], MsgIcon::Information,
                                    MsgButtons::Ok);
        } else {
            services_.messages.show(ws_.SoftFaceText[text::NoticeTitle],
                                    verifyDiffersText(ws_.SoftFaceText[text::VerifyDiffers], check),
                                    MsgIcon::Warning, MsgButtons::Ok);
        }
    } else {
        showStopped();
        logWrite(TransferOutcome::Succeeded, verify);
        services_.messages.show(ws_.SoftFaceText[text::NoticeTitle],
                                ws_.SoftFaceText[text::VerifyNotRead], MsgIcon::Warning,
                                MsgButtons::Ok);
    }
    emit transferFinished(ComOperation::Write, result);
}

// One job line for a single write, as a fleet run gives one for each radio; a log that cannot be
// written is said in the status line, as the write itself was done.
void frmCommun::logWrite(TransferOutcome outcome, JobVerify verify) {
    JobRecord r;
    r.at = ws_.clock.now();
    r.port = port_.deviceName(ws_.ComPortNo);
    r.seconds = static_cast<double>(jobClock_.elapsed()) / 1000.0;
    r.retries = controller_.retries() - retriesBefore_;
    r.verify = verify;
    r.result = outcome == TransferOutcome::Succeeded       ? JobResult::Written
               : outcome == TransferOutcome::BandMismatch  ? JobResult::BandRefused
               : outcome == TransferOutcome::PortNotOpened ? JobResult::PortNotOpened
                                                           : JobResult::Failed;
    if (r.result == JobResult::BandRefused) {
        r.bandByte = bandByte(controller_.radioBand());
    } else if (r.result == JobResult::Written || controller_.blocksStored()) {
        r.bandByte = bandByte(ws_.BandIndex);
    }
    nameJobSource(
        r,
        r.result == JobResult::PortNotOpened ? ws_.TempData : controller_.imageCollectedUnstamped(),
        imageFile(ws_).value_or(std::filesystem::path()));
    const std::filesystem::path path = jobLogPath(backupFolder(ws_));
    if (const std::error_code ec = appendJobRecord(path, r)) {
        ui_->lblComStatus->setText(jobLogNote(ws_, path, ec));
    }
}

void frmCommun::beginRepeat() {
    if (running()) {
        return;
    }
    std::optional<QString> firstId;
    if (ui_->chkOwnId->isChecked()) {
        firstId = ui_->txtFirstId->text();
    }
    fleet_->start(ui_->chkVerify->isChecked(), firstId);
}

// A run about to start: the window shows each radio's job as it shows a single transfer, and
// Write becomes Stop.
void frmCommun::showStation(FleetStation* station) {
    showTransfer(station->controller());
    connect(station, &FleetStation::jobProgress, this, &frmCommun::queuePercent);
    connect(station, &FleetStation::jobStarted, this, &frmCommun::onJobStarted);
    connect(station, &FleetStation::phaseStarted, this, &frmCommun::setPhase);
    connect(station, &FleetStation::jobDone, this, &frmCommun::onJobDone);
    closeAfterStop_ = false;
    lockControls(true);
    ui_->cmdWrite->setText(qs(ws_.SoftFaceText[text::StopButton]));
    ui_->cmdWrite->setEnabled(true);
    clearProgress();
    assignMnemonics(this);
}

void frmCommun::stopRepeat() {
    if (!repeatRunning()) {
        return;
    }
    ui_->cmdWrite->setEnabled(false);
    fleet_->stop();
}

void frmCommun::onJobStarted() {
    tmrLigGrint_.start();
    clearProgress();
}

void frmCommun::onJobDone(const JobRecord& record) {
    flushTrace();
    showPendingPercent();
    stopLamp();
    ui_->lblTryCnt->clear();
    if (record.result == JobResult::BandRefused || record.result == JobResult::PortNotOpened) {
        clearProgress();
    } else if (record.result == JobResult::Failed || record.verify == JobVerify::NotRead) {
        showStopped();
    }
}

void frmCommun::onRepeatFinished() {
    stopLamp();
    lockControls(false);
    ui_->lblTryCnt->clear();
    ui_->cmdWrite->setText(qs(ws_.SoftFaceText[text::WriteButton]));
    assignMnemonics(this);
    emit repeatFinished();
    if (closeAfterStop_) {
        closeAfterStop_ = false;
        QDialog::reject();
    }
}

void frmCommun::tmrLigGrint_Timer() {
    guard(ws_.log, "frmCommun->tmrLigGrint_Timer",
          [&] { ui_->imgGreen->setVisible(!ui_->imgGreen->isVisible()); });
}

void frmCommun::fraOne_DblClick() {
    if (!ws_.comm.debugMode) {
        return;
    }
    showDebugPanel(!debugShown_);
}

void frmCommun::showDebugPanel(bool shown) {
    debugShown_ = shown;
    if (!shown) {
        // Only the list of radios has a use for more room.
        const bool resizable = ui_->chkRepeat->isChecked();
        if (resizable) {
            setMinimumSize(designWidth_, shrunkHeight_);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            if (!resizable_) {
                resize(designWidth_, shrunkHeight_);
            }
        } else {
            setFixedSize(designWidth_, shrunkHeight_);
        }
        resizable_ = resizable;
        fitFrames();
        return;
    }
    resizable_ = false;
    // The panel stays on the screen: on a low screen the trace is shorter, and a window whose
    // bottom would leave the screen moves up.
    const QRect available = screen()->availableGeometry();
    const int decoration = frameGeometry().height() - height();
    const int grown = std::min(grownHeight_, available.height() - decoration);
    ui_->fraTwo->resize(ui_->fraTwo->width(),
                        std::max(MinTraceHeight, fraTwoHeight_ - (grownHeight_ - grown)));
    setFixedSize(designWidth_, grown);
    fitFrames();
    const int bottom = y() + decoration + grown;
    if (bottom > available.bottom() + 1) {
        move(x(), std::max(available.top(), y() - (bottom - available.bottom() - 1)));
    }
}

// The frames take the window's width; a resizable window gives the progress frame, and with it
// the list of radios, all of its height. The frames below keep their distance from it.
void frmCommun::fitFrames() {
    if (fraOneHeight_ == 0) {
        return;
    }
    QGroupBox* one = ui_->fraOne;
    const int frameWidth = width() - 2 * one->x();
    const int oneHeight =
        resizable_ ? height() - one->y() - BottomMargin : fraOneHeight_ + fleetExtra_;
    one->resize(frameWidth, oneHeight);
    const int shift = oneHeight - fraOneHeight_;
    ui_->fraRdWrDat->setGeometry(ui_->fraRdWrDat->x(), fraRdWrDatTop_ + shift, frameWidth,
                                 ui_->fraRdWrDat->height());
    ui_->fraTwo->setGeometry(ui_->fraTwo->x(), fraTwoTop_ + shift, frameWidth,
                             ui_->fraTwo->height());
}

void frmCommun::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitFrames();
}

// The status line and list of radios sit in the progress frame under the check boxes while
// "Write every radio connected" is ticked; the frames below move down by as much.
void frmCommun::placeFrames(bool debugShown) {
    if (fraOneHeight_ == 0) {
        return;
    }
    const bool repeat = ui_->chkRepeat->isChecked();
    ui_->lblRepeatStatus->setVisible(repeat);
    ui_->cmdClear->setVisible(repeat);
    ui_->listRadios->setVisible(repeat);
    ui_->chkOwnId->setVisible(repeat);
    ui_->txtFirstId->setVisible(repeat);
    ui_->fraOne->layout()->activate();
    // An empty status line keeps its row, so nothing below it moves when it fills.
    for (QLabel* line : {ui_->lblPhase, ui_->lblRepeatStatus}) {
        line->setMinimumHeight(line->fontMetrics().height());
    }
    fleetExtra_ = std::max(0, ui_->fraOne->minimumSizeHint().height() - fraOneHeight_);
    shrunkHeight_ = fraOneHeight_ + fleetExtra_ + ui_->fraOne->y() + BottomMargin;
    grownHeight_ =
        std::max(fraTwoTop_ + fraTwoHeight_, fraRdWrDatTop_ + ui_->fraRdWrDat->height()) +
        fleetExtra_ + BottomMargin;
    if (resizable_ && !debugShown && repeat) {
        // Already resizable: the size the user gave it stays.
        setMinimumSize(designWidth_, shrunkHeight_);
        fitFrames();
        return;
    }
    showDebugPanel(debugShown);
}

bool frmCommun::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->fraOne && event->type() == QEvent::MouseButtonDblClick) {
        fraOne_DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmCommun::closeEvent(QCloseEvent* event) {
    if (controller_.running()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// A close of the window comes here too, through QDialog's close handling.
void frmCommun::reject() {
    if (repeatRunning()) {
        closeWhenStopped();
    } else if (!controller_.running()) {
        QDialog::reject();
    }
}

// No radio is left in programming mode: the run stops after the radio being written, and only
// then the window closes. When the tool is closing the wait happens here, before it goes.
void frmCommun::closeWhenStopped() {
    closeAfterStop_ = true;
    stopRepeat();
    if (ws_.AppClosing && repeatRunning()) {
        QEventLoop wait;
        connect(this, &frmCommun::repeatFinished, &wait, &QEventLoop::quit);
        wait.exec();
    }
}

}  // namespace rq810

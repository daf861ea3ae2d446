#include "comm/ui/frmCommun.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <array>

#include "base/convert.h"
#include "comm/comm_texts.h"
#include "comm/io/com_port.h"
#include "comm/io/fleet_station.h"
#include "comm/radio_info.h"
#include "comm/transfer_messages.h"
#include "comm/transfer_sequence.h"
#include "comm/verify.h"
#include "text/ui/mnemonics.h"
#include "ui_frmCommun.h"
#include "workspace/backups.h"
#include "workspace/edit_history.h"
#include "workspace/passes.h"
#include "workspace/unsaved_edits.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace text {
constexpr int WriteEveryRadio = 601;
constexpr int StopButton = 602;
constexpr int RepeatCounts = 603;  // %1 written, %2 not written
constexpr int WaitingForRadio = 604;
constexpr int WritingRadio = 605;
constexpr int StoppingAfterRadio = 606;
constexpr int RepeatStopped = 607;
constexpr int JobWritten = 608;
constexpr int JobVerified = 609;
constexpr int JobLogNotWritten = 610;
}  // namespace text

namespace {

constexpr int LampMs = 100;
constexpr int LampSize = 14;
// Space below the last visible frame. The classic heights (the frames plus 550 or 600 twips)
// counted the title bar and borders, which a client height here does not.
constexpr int BottomMargin = 6;
constexpr int AddressTextLength = 15;
constexpr int MinTraceHeight = 80;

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
    connect(ui_->cmdRead, &QPushButton::clicked, this, &frmCommun::cmdRead_Click);
    connect(ui_->cmdWrite, &QPushButton::clicked, this, &frmCommun::cmdWrite_Click);
    connect(&controller_, &TransferController::progress, this, &frmCommun::ShowComPercent);
    connect(&controller_, &TransferController::tryCount, this, &frmCommun::onTryCount);
    connect(&controller_, &TransferController::imageCollected, this, &frmCommun::onImageCollected);
    connect(&controller_, &TransferController::finished, this, &frmCommun::onFinished);
    connect(&controller_, &TransferController::traceCleared, ui_->listRtData, &QListWidget::clear);
    connect(&controller_, &TransferController::traceLine, this, [this](const QString& line) {
        ui_->listRtData->addItem(line);
        ui_->listRtData->setCurrentRow(ui_->listRtData->count() - 1);
    });
    for (std::size_t i = 0; i < AddressFields.size(); ++i) {
        connect(findChild<QLineEdit*>(AddressFields[i].name), &QLineEdit::textChanged, this,
                [this, i] { addressChanged(i); });
    }
    connect(ui_->chkVerify, &QCheckBox::toggled, this,
            [this](bool on) { ws_.writeSetting(VerifyAfterWriteKey, on ? "1" : "0"); });
    connect(ui_->chkRepeat, &QCheckBox::toggled, this, [this](bool on) {
        ws_.writeSetting(WriteEveryRadioKey, on ? "1" : "0");
        placeFrames(height() > shrunkHeight_);
    });
    ui_->fraOne->installEventFilter(this);
    Form_Load();
}

frmCommun::~frmCommun() = default;

bool frmCommun::running() const {
    return controller_.running() || repeatRunning();
}

bool frmCommun::repeatRunning() const {
    return station_ && !station_->idle();
}

void frmCommun::Form_Load() {
    guard(ws_.log, "frmCommun->Form_Load", [&] {
        ui_->imgGreen->setPixmap(lampPicture());
        ui_->imgGreen->hide();
        ui_->listRtData->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        fraTwoHeight_ = ui_->fraTwo->height();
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
    if (repeatRunning()) {
        ui_->cmdWrite->setText(qs(ws_.SoftFaceText[text::StopButton]));
    }
    assignMnemonics(this);
    if (!ws_.FaceFontName.empty()) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{ui_->fraOne, ui_->cmdRead, ui_->cmdWrite}) {
            QFont face = w->font();
            face.setFamily(qs(ws_.FaceFontName));
            w->setFont(face);
        }
    }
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
        placeFrames(height() > shrunkHeight_);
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
    ui_->prgCommunicate->setValue(0);
    ui_->lblComStatus->clear();
}

void frmCommun::ShowComPercent(int percent) {
    guard(ws_.log, "frmCommun->ShowComPercent", [&] {
        ui_->prgCommunicate->setValue(percent);
        ui_->lblComStatus->setText(QString::number(percent) + QStringLiteral(" %"));
    });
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
    lockControls(true);
    ui_->prgCommunicate->setValue(0);
    ui_->lblComStatus->clear();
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
    if (controller_.verifying()) {
        onVerified(outcome);
        return;
    }
    const ComOperation operation = controller_.operation();
    if (outcome == TransferOutcome::Succeeded && operation == ComOperation::Write &&
        ui_->chkVerify->isChecked()) {
        // The window stays busy while the written range is read back.
        written_ = ws_.TempData;
        ui_->prgCommunicate->setValue(0);
        ui_->lblComStatus->clear();
        controller_.startVerify();
        return;
    }
    stopLamp();
    lockControls(false);
    ui_->lblTryCnt->clear();
    if (outcome == TransferOutcome::Succeeded && operation == ComOperation::Read) {
        onImageCollected();
    }
    // Whatever ended it, a transfer that did not complete says so and never passes for done;
    // a write that had stored blocks also says the radio must be written again.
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
    if (outcome == TransferOutcome::Succeeded) {
        const VerifyResult check = compareWritten(written_, controller_.imageRead(),
                                                  ws_.bounds.writeStart, ws_.bounds.writeEnd);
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
        services_.messages.show(ws_.SoftFaceText[text::NoticeTitle],
                                ws_.SoftFaceText[text::VerifyNotRead], MsgIcon::Warning,
                                MsgButtons::Ok);
    }
    emit transferFinished(ComOperation::Write, result);
}

// The image is collected once for the run, so the job log names what the radios get; each write
// collects again (the editors cannot change meanwhile) and stamps the date as a normal write.
void frmCommun::beginRepeat() {
    if (running()) {
        return;
    }
    if (endBeyondMemory(ComOperation::Write, ws_.bounds.readEnd, ws_.bounds.writeEnd)) {
        services_.messages.show(ws_.SoftFaceText[text::NoticeTitle],
                                ws_.SoftFaceText[text::EndBeyondMemory], MsgIcon::Warning,
                                MsgButtons::Ok);
        return;
    }
    const std::string device = port_.deviceName(ws_.ComPortNo);
    if (device.empty()) {
        // Nothing to watch: the user is told and offered the port dialog as for a normal write.
        port_.OpenCom();
        return;
    }
    FleetOptions options;
    if (!guard(ws_.log, "frmCommun->cmdWrite_Click", [&] {
            ws_.history().adopt(ws_, [this] { SetConvIicDat(ws_); });
            options.imageSha256 = imageSha256(ws_.TempData);
            options.jobLog = jobLogPath(backupFolder(ws_));
        })) {
        return;
    }
    options.verify = ui_->chkVerify->isChecked();
    options.repeat = true;
    station_ = std::make_unique<FleetStation>(ws_, device, options);
    TransferController& c = station_->controller();
    connect(&c, &TransferController::progress, this, &frmCommun::ShowComPercent);
    connect(&c, &TransferController::tryCount, this, &frmCommun::onTryCount);
    connect(&c, &TransferController::imageCollected, this, &frmCommun::onImageCollected);
    connect(&c, &TransferController::traceCleared, ui_->listRtData, &QListWidget::clear);
    connect(&c, &TransferController::traceLine, this, [this](const QString& line) {
        ui_->listRtData->addItem(line);
        ui_->listRtData->setCurrentRow(ui_->listRtData->count() - 1);
    });
    connect(station_.get(), &FleetStation::jobStarted, this, &frmCommun::onJobStarted);
    connect(station_.get(), &FleetStation::jobDone, this, &frmCommun::onJobDone);
    connect(station_.get(), &FleetStation::readyForNext, this,
            [this] { showRepeatStatus(text::ConnectNextRadio); });
    connect(station_.get(), &FleetStation::finished, this, &frmCommun::onRepeatFinished);

    repeatDevice_ = qs(device);
    closeAfterStop_ = false;
    ui_->listRadios->clear();
    lockControls(true);
    ui_->cmdWrite->setText(qs(ws_.SoftFaceText[text::StopButton]));
    ui_->cmdWrite->setEnabled(true);
    assignMnemonics(this);
    ui_->prgCommunicate->setValue(0);
    ui_->lblComStatus->clear();
    showRepeatStatus(text::WaitingForRadio);
    station_->start();
}

// The run ends after the radio being written; a run waiting for a radio ends at once.
void frmCommun::stopRepeat() {
    if (!repeatRunning()) {
        return;
    }
    ui_->cmdWrite->setEnabled(false);
    showRepeatStatus(text::StoppingAfterRadio);
    station_->stop();
}

void frmCommun::onJobStarted() {
    tmrLigGrint_.start();
    ui_->prgCommunicate->setValue(0);
    ui_->lblComStatus->clear();
    showRepeatStatus(text::WritingRadio);
}

void frmCommun::onJobDone(const JobRecord& record, const QString& logError) {
    stopLamp();
    ui_->lblTryCnt->clear();
    ui_->listRadios->addItem(jobText(record));
    if (!logError.isEmpty()) {
        ui_->listRadios->addItem(qs(ws_.SoftFaceText[text::JobLogNotWritten]).arg(logError));
    }
    ui_->listRadios->scrollToBottom();
    // A radio that was not written leaves the line on the watch; a written one says so through
    // readyForNext right after.
    showRepeatStatus(repeatState_ == text::StoppingAfterRadio ? repeatState_
                                                              : text::WaitingForRadio);
}

void frmCommun::onRepeatFinished() {
    stopLamp();
    lockControls(false);
    ui_->lblTryCnt->clear();
    ui_->cmdWrite->setText(qs(ws_.SoftFaceText[text::WriteButton]));
    assignMnemonics(this);
    showRepeatStatus(text::RepeatStopped);
    // The station may not be deleted from within its own signal.
    station_.release()->deleteLater();
    emit repeatFinished();
    if (closeAfterStop_) {
        closeAfterStop_ = false;
        QDialog::reject();
    }
}

void frmCommun::showRepeatStatus(int stateEntry) {
    repeatState_ = stateEntry;
    const int written = station_ ? station_->written() : 0;
    const int notWritten = station_ ? station_->unsuccessful() : 0;
    QString state = qs(ws_.SoftFaceText[stateEntry]);
    if (stateEntry == text::WaitingForRadio || stateEntry == text::WritingRadio) {
        state = state.arg(repeatDevice_);
    }
    const QString status = qs(ws_.SoftFaceText[text::RepeatCounts]).arg(written).arg(notWritten) +
                           QStringLiteral("  ") + state;
    // A long device path is shortened in the middle to the line's width; the whole status is in
    // the tip.
    QLabel* line = ui_->lblRepeatStatus;
    line->setToolTip(status);
    line->setText(
        line->fontMetrics().elidedText(status, Qt::ElideMiddle, ui_->listRadios->width()));
}

// One line of the list per radio: when it ended, what came of it and how long it took.
QString frmCommun::jobText(const JobRecord& record) const {
    const SoftFaceCatalogue& texts = ws_.SoftFaceText;
    std::string what;
    switch (record.result) {
        case JobResult::Written:
            switch (record.verify) {
                case JobVerify::Off:
                    what = texts[text::JobWritten];
                    break;
                case JobVerify::Matched:
                    what = texts[text::JobVerified];
                    break;
                case JobVerify::Differs:
                    what = verifyDiffersText(texts[text::VerifyDiffers], station_->lastVerify());
                    break;
                case JobVerify::NotRead:
                    what = texts[text::VerifyNotRead];
                    break;
            }
            break;
        case JobResult::BandRefused:
            what = texts[text::BandMismatch] + " " +
                   bandMismatchDetail(texts, station_->controller().radioBand(), ws_.BandIndex);
            break;
        case JobResult::PortNotOpened:
            what = texts[text::PortOpenFailed] + " " +
                   portOpenDetail(texts, station_->port().lastOpenFailure());
            break;
        case JobResult::Failed:
            what = texts[text::CommFailed];
            if (station_->controller().blocksStored()) {
                what += " " + texts[text::WriteLeftMix];
            }
            break;
    }
    return QStringLiteral("%1:%2:%3  %4 (%5 s)")
        .arg(record.at.hour, 2, 10, QChar('0'))
        .arg(record.at.minute, 2, 10, QChar('0'))
        .arg(record.at.second, 2, 10, QChar('0'))
        .arg(qs(what))
        .arg(record.seconds, 0, 'f', 1);
}

void frmCommun::tmrLigGrint_Timer() {
    guard(ws_.log, "frmCommun->tmrLigGrint_Timer",
          [&] { ui_->imgGreen->setVisible(!ui_->imgGreen->isVisible()); });
}

void frmCommun::fraOne_DblClick() {
    if (!ws_.comm.debugMode) {
        return;
    }
    showDebugPanel(height() <= ui_->fraOne->height() + ui_->fraTwo->height());
}

void frmCommun::showDebugPanel(bool shown) {
    if (!shown) {
        setFixedSize(width(), shrunkHeight_);
        return;
    }
    // The panel stays on the screen: on a low screen the trace is shorter, and a window whose
    // bottom would leave the screen moves up.
    const QRect available = screen()->availableGeometry();
    const int decoration = frameGeometry().height() - height();
    const int grown = std::min(grownHeight_, available.height() - decoration);
    ui_->fraTwo->resize(ui_->fraTwo->width(),
                        std::max(MinTraceHeight, fraTwoHeight_ - (grownHeight_ - grown)));
    setFixedSize(width(), grown);
    const int bottom = y() + decoration + grown;
    if (bottom > available.bottom() + 1) {
        move(x(), std::max(available.top(), y() - (bottom - available.bottom() - 1)));
    }
}

// The status line and list of radios sit in the progress frame under the check boxes while
// "Write every radio connected" is ticked; the frames below move down by as much.
void frmCommun::placeFrames(bool debugShown) {
    if (fraOneHeight_ == 0) {
        return;
    }
    const bool repeat = ui_->chkRepeat->isChecked();
    ui_->lblRepeatStatus->setVisible(repeat);
    ui_->listRadios->setVisible(repeat);
    int extra = 0;
    if (repeat) {
        // An empty status line keeps its row, so the frame does not change when it fills.
        ui_->lblRepeatStatus->setMinimumHeight(ui_->lblRepeatStatus->fontMetrics().height());
        ui_->fraOne->layout()->activate();
        extra = std::max(0, ui_->fraOne->sizeHint().height() - fraOneHeight_);
    }
    ui_->fraOne->resize(ui_->fraOne->width(), fraOneHeight_ + extra);
    ui_->fraRdWrDat->move(ui_->fraRdWrDat->x(), fraRdWrDatTop_ + extra);
    ui_->fraTwo->move(ui_->fraTwo->x(), fraTwoTop_ + extra);
    shrunkHeight_ = fraOneHeight_ + extra + ui_->fraOne->y() + BottomMargin;
    grownHeight_ =
        std::max(fraTwoTop_ + fraTwoHeight_, fraRdWrDatTop_ + ui_->fraRdWrDat->height()) + extra +
        BottomMargin;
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

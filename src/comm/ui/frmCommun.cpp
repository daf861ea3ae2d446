#include "comm/ui/frmCommun.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <array>

#include "base/convert.h"
#include "comm/comm_texts.h"
#include "comm/radio_info.h"
#include "comm/transfer_messages.h"
#include "comm/verify.h"
#include "ui_frmCommun.h"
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
    ui_->fraOne->installEventFilter(this);
    Form_Load();
}

frmCommun::~frmCommun() = default;

void frmCommun::Form_Load() {
    guard(ws_.log, "frmCommun->Form_Load", [&] {
        ui_->imgGreen->setPixmap(lampPicture());
        ui_->imgGreen->hide();
        ui_->listRtData->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        shrunkHeight_ = ui_->fraOne->geometry().bottom() + 1 + BottomMargin;
        fraTwoHeight_ = ui_->fraTwo->height();
        grownHeight_ =
            std::max(ui_->fraTwo->geometry().bottom(), ui_->fraRdWrDat->geometry().bottom()) + 1 +
            BottomMargin;
        setFixedSize(width(), shrunkHeight_);
        applyTexts();
        loadAddressTexts();
    });
}

void frmCommun::applyTexts() {
    setWindowTitle(qs(ws_.SoftFaceText[text::CommunCaption]));
    ui_->fraOne->setTitle(qs(ws_.SoftFaceText[text::CommunFrame]));
    ui_->cmdRead->setText(qs(ws_.SoftFaceText[text::ReadButton]));
    ui_->cmdWrite->setText(qs(ws_.SoftFaceText[text::WriteButton]));
    ui_->chkVerify->setText(qs(ws_.SoftFaceText[text::VerifyAfterWrite]));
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
    begin(ComOperation::Write);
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

void frmCommun::tmrLigGrint_Timer() {
    guard(ws_.log, "frmCommun->tmrLigGrint_Timer",
          [&] { ui_->imgGreen->setVisible(!ui_->imgGreen->isVisible()); });
}

void frmCommun::fraOne_DblClick() {
    if (!ws_.comm.debugMode) {
        return;
    }
    const bool shown = height() > ui_->fraOne->height() + ui_->fraTwo->height();
    if (shown) {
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

void frmCommun::reject() {
    if (!controller_.running()) {
        QDialog::reject();
    }
}

}  // namespace rq810

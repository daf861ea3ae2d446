/*
 * Builds the DTMF editor and ties each of its controls to one field of ws_.dtmf.DtmfSet. The
 * constructor sets up the form, collects the ten auto-memory boxes, connects the change handlers,
 * and then fills captions and values. A list stores its position, a check box stores 1 or 0, and
 * the speed buttons store two flags. A code box passes its text through SetDtmfCodeText and shows
 * back whatever text is kept. InitDtmfOpt shows the copy with each control's signals blocked, so
 * filling never writes back; it runs at load and again on each workspace notice.
 */
#include "signalling/ui/frmDtmf.h"

#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QStringList>

#include "signalling/dtmf.h"
#include "signalling/dtmf_face.h"
#include "text/ui/mnemonics.h"
#include "ui_frmDtmf.h"

namespace rq810 {

namespace {

// Copies any sequence of entries that offer data() and size() into a list, reading each entry's
// bytes as UTF-8.
template <class Entries>
QStringList texts(const Entries& entries) {
    QStringList out;
    for (const auto& e : entries) {
        out << QString::fromUtf8(e.data(), static_cast<qsizetype>(e.size()));
    }
    return out;
}

// List position equals the entry number, so the index stored by the change handler is the entry
// itself; each entry is shown as its delay in milliseconds from dtmfFirstDelayMs.
QStringList firstDelays() {
    QStringList out;
    for (int entry = 0; entry <= dtmflist::FirstDelayLast; ++entry) {
        out << QString::number(dtmfFirstDelayMs(entry));
    }
    return out;
}

// Entry 0 is off; entry n is n seconds.
QStringList autoResetTimes(const std::string& off) {
    // The off text goes first so that position 0 stores 0; for example, position 3 shows "3" and
    // stores 3.
    QStringList out{QString::fromStdString(off)};
    for (int seconds = 1; seconds <= dtmflist::AutoResetLast; ++seconds) {
        out << QString::number(seconds);
    }
    return out;
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// Every load step runs inside guard with the form's label, so a failure is logged under that
// label.
frmDtmf::frmDtmf(Workspace& ws, QWidget* parent)
    : EditorWindow(ws, "frmDtmf->Form_QueryUnload", "frmDtmf->Form_Activate", parent),
      ui_(std::make_unique<Ui::frmDtmf>()) {
    guard(ws_.log, "frmDtmf->Form_Load:", [&] {
        ui_->setupUi(this);
        // Settings the radio keeps but the user does not change from here.
        ui_->fraDtmfEncodeHidden->hide();
        ui_->fraDtmfDecodeHidden->hide();
        // Must be filled before connectHandlers, whose auto-memory loop reads these ten pointers.
        memories_ = {ui_->txtAutoMem_0, ui_->txtAutoMem_1, ui_->txtAutoMem_2, ui_->txtAutoMem_3,
                     ui_->txtAutoMem_4, ui_->txtAutoMem_5, ui_->txtAutoMem_6, ui_->txtAutoMem_7,
                     ui_->txtAutoMem_8, ui_->txtAutoMem_9};
        connectHandlers();
        InitDtmfFace();
        InitDtmfOpt();
    });
    // Registration comes after the load, so the workspace notices that call InitDtmfOpt find the
    // controls already built.
    ws_.addObserver(this);
}

frmDtmf::~frmDtmf() {
    // Unregisters so the workspace stops calling InitDtmfOpt on this window once it is destroyed.
    ws_.removeObserver(this);
}

void frmDtmf::InitDtmfFace() {
    guard(ws_.log, "frmDtmf->InitDtmfFace:", [&] {
        const DtmfFace& f = ws_.dtmf.DtmfFaceText;
        setWindowTitle(qs(f.caption));
        // Tab captions are taken by position from the face's tab list with at(), so the face must
        // hold at least as many entries as the tab widget has tabs.
        for (int i = 0; i < ui_->sstabDtmf->count(); ++i) {
            ui_->sstabDtmf->setTabText(i, qs(f.tabs.at(static_cast<std::size_t>(i))));
        }
        const std::pair<QWidget*, const std::string*> captions[] = {
            {ui_->lblPttId, &f.lblPttId},
            {ui_->lblPttBot, &f.lblPttBot},
            {ui_->lblPttEot, &f.lblPttEot},
            {ui_->chkDtmfMoni, &f.chkDtmfMoni},
            {ui_->chkDtmfLock, &f.chkDtmfLock},
            {ui_->chkDtmfHold, &f.chkDtmfHold},
            {ui_->lblDtmfPause, &f.lblDtmfPause},
            {ui_->optDtmfSpeed_0, &f.sendSpeedOptions[0]},
            {ui_->optDtmfSpeed_1, &f.sendSpeedOptions[1]},
            {ui_->lblDtmfSpeed, &f.lblDtmfSpeed},
            {ui_->lblDtmfFirTime, &f.lblDtmfFirTime},
            {ui_->lblDtmfFirDly, &f.lblDtmfFirDly},
            {ui_->lblDtmfXjTime, &f.lblDtmfXjTime},
            {ui_->lblDtmfIdCode, &f.lblDtmfIdCode},
            {ui_->lblDtmfGrpCode, &f.lblDtmfGrpCode},
            {ui_->lblDtmfAutoRstTmr, &f.lblDtmfAutoRstTmr},
            {ui_->lblAni, &f.lblAni},
            {ui_->lblDtmfCloseCode, &f.lblDtmfCloseCode},
            {ui_->lblDtmfCloseSort, &f.lblDtmfCloseSort},
            {ui_->lblDtmfCallAlarm, &f.lblDtmfCallAlarm},
            {ui_->lblDtmfAutoResp, &f.lblDtmfAutoResp},
            {ui_->chkDtmfClrAutoResp, &f.chkDtmfClrAutoResp},
        };
        // Writing the "text" property lets labels, check boxes and radio buttons share one loop
        // without a cast for each widget type.
        for (auto [widget, text] : captions) {
            widget->setProperty("text", qs(*text));
        }
        ui_->fraDtmfSpeed->setTitle(qs(f.fraDtmfSpeed));
        // Runs last, once every caption it works on has been set.
        assignMnemonics(this);
    });
}

void frmDtmf::connectHandlers() {
    using R = DtmfRecord;
    connectList(ui_->cboDtmfSpeed, &R::speed);
    connectList(ui_->cboDtmfFirTime, &R::firTime);
    connectList(ui_->cboDtmfFirDly, &R::firDly);
    connectList(ui_->cboDtmfXjTime, &R::xjTime);
    connectList(ui_->cboPttId, &R::pttId);
    connectList(ui_->cboDtmfGrpCode, &R::grpCode);
    connectList(ui_->cboDtmfAutoRstTmr, &R::autoRstTmr);
    connectList(ui_->cboAni, &R::ani);
    connectList(ui_->cboDtmfCallAlarm, &R::callAlarm);
    connectList(ui_->cboDtmfAutoResp, &R::autoResp);
    connectList(ui_->cboDtmfCloseSort, &R::killType);
    connectList(ui_->cboDtmfPause, &R::pause);
    // cboPttId has a second handler besides the one connectList adds. After the stored index
    // changes, this one enables or disables the begin and end code boxes to match.
    connect(ui_->cboPttId, &QComboBox::currentIndexChanged, this,
            [this] { guard(ws_.log, "frmDtmf->cboPttId_Click", [&] { enableCodeBoxes(); }); });

    connectCheck(ui_->chkDtmfMoni, &R::sideTone);
    connectCheck(ui_->chkDtmfLock, &R::lock);
    connectCheck(ui_->chkDtmfHold, &R::hold);
    connectCheck(ui_->chkDtmfClrAutoResp, &R::clrAutoResp);
    for (QRadioButton* option : {ui_->optDtmfSpeed_0, ui_->optDtmfSpeed_1}) {
        // Each call reads both buttons and writes both flags, so whichever button fires, the flags
        // follow what the two buttons show. Fast checked gives speedFast 1 and speedSlow 0.
        connect(option, &QRadioButton::toggled, this, [this] {
            ws_.dtmf.DtmfSet.speedFast = ui_->optDtmfSpeed_0->isChecked() ? 1 : 0;
            ws_.dtmf.DtmfSet.speedSlow = ui_->optDtmfSpeed_1->isChecked() ? 1 : 0;
        });
    }

    connectCodeBox(ui_->txtPttBot, DtmfCodeBox::PttBot);
    connectCodeBox(ui_->txtPttEot, DtmfCodeBox::PttEot);
    connectCodeBox(ui_->txtDtmfIdCode, DtmfCodeBox::IdCode);
    connectCodeBox(ui_->txtDtmfCloseCode, DtmfCodeBox::KillCode);
    for (std::size_t n = 0; n < DtmfAutoMemCount; ++n) {
        // The memory index tells SetDtmfCodeText which auto-memory slot the text belongs to; the
        // other kinds use the default 0.
        connectCodeBox(memories_[n], DtmfCodeBox::AutoMem, n);
    }

    connect(ui_->sstabDtmf, &QTabWidget::currentChanged, this,
            [this] { guard(ws_.log, "frmDtmf->sstabDtmf_Click", [&] { announceTreeNode(); }); });
}

void frmDtmf::connectList(QComboBox* list, int DtmfRecord::*field) {
    // Stores the list position itself as the field value. An index of -1 means no entry is
    // current, for example while the list is empty, and is not stored.
    connect(list, &QComboBox::currentIndexChanged, this, [this, field](int index) {
        if (index >= 0) {
            ws_.dtmf.DtmfSet.*field = index;
        }
    });
}

void frmDtmf::connectCheck(QCheckBox* check, int DtmfRecord::*field) {
    connect(check, &QCheckBox::toggled, this,
            [this, field](bool checked) { ws_.dtmf.DtmfSet.*field = checked ? 1 : 0; });
}

void frmDtmf::connectCodeBox(QLineEdit* box, DtmfCodeBox kind, std::size_t memory) {
    connect(box, &QLineEdit::textChanged, this, [this, box, kind, memory](const QString& text) {
        // SetDtmfCodeText stores the code and returns the text it kept. When that differs from
        // what was typed, the box is rewritten with its signals blocked so that this handler does
        // not run a second time on its own correction.
        const QString kept =
            qs(SetDtmfCodeText(ws_.dtmf, ws_.log, kind, text.toStdString(), memory));
        if (kept != text) {
            const QSignalBlocker quiet(box);
            box->setText(kept);
        }
        // The caret moves to the end of the kept text, so typing goes on after the last character
        // even if characters were dropped.
        box->setCursorPosition(static_cast<int>(kept.size()));
        box->deselect();
        if (kind == DtmfCodeBox::KillCode) {
            // Only the kill code's length decides whether the close-type list can be used, so it
            // is checked again after every change to that code.
            enableKillType();
        }
    });
}

// The lists are refilled with signals blocked, because clearing and adding entries would otherwise
// move the index and store it. The order of the show steps matters here. The PTT ID list is shown
// before enableCodeBoxes reads its index, and the kill code before enableKillType reads its text.
void frmDtmf::InitDtmfOpt() {
    guard(ws_.log, "frmDtmf->InitDtmfOpt:", [&] {
        using R = DtmfRecord;
        const DtmfFace& f = ws_.dtmf.DtmfFaceText;
        const DtmfShownCodes& shown = ws_.dtmf.shown;
        const std::pair<QComboBox*, QStringList> lists[] = {
            {ui_->cboDtmfSpeed, texts(dtmflist::Speed)},
            {ui_->cboDtmfFirTime, texts(dtmflist::DigitTime)},
            {ui_->cboDtmfFirDly, firstDelays()},
            {ui_->cboDtmfXjTime, texts(dtmflist::DigitTime)},
            {ui_->cboPttId, texts(f.pttIdEntries)},
            {ui_->cboDtmfGrpCode, texts(f.grpCodeEntries)},
            {ui_->cboDtmfAutoRstTmr, autoResetTimes(f.autoRstTmrOff)},
            {ui_->cboAni, texts(f.aniEntries)},
            {ui_->cboDtmfCallAlarm, texts(f.callAlarmEntries)},
            {ui_->cboDtmfAutoResp, texts(f.autoRespEntries)},
            {ui_->cboDtmfCloseSort, texts(f.closeSortEntries)},
            {ui_->cboDtmfPause, texts(f.pauseEntries)},
        };
        for (const auto& [list, entries] : lists) {
            const QSignalBlocker quiet(list);
            list->clear();
            list->addItems(entries);
        }
        showList(ui_->cboDtmfSpeed, &R::speed);
        showList(ui_->cboDtmfFirTime, &R::firTime);
        showList(ui_->cboDtmfFirDly, &R::firDly);
        showList(ui_->cboDtmfXjTime, &R::xjTime);
        showList(ui_->cboPttId, &R::pttId);
        showCodeBox(ui_->txtPttBot, shown.pttBot);
        showCodeBox(ui_->txtPttEot, shown.pttEot);
        enableCodeBoxes();
        showCheck(ui_->chkDtmfMoni, &R::sideTone);
        showCodeBox(ui_->txtDtmfIdCode, shown.idCode);
        showList(ui_->cboDtmfGrpCode, &R::grpCode);
        showList(ui_->cboDtmfAutoRstTmr, &R::autoRstTmr);
        showList(ui_->cboAni, &R::ani);
        showList(ui_->cboDtmfCallAlarm, &R::callAlarm);
        showList(ui_->cboDtmfAutoResp, &R::autoResp);
        showCheck(ui_->chkDtmfClrAutoResp, &R::clrAutoResp);
        showCodeBox(ui_->txtDtmfCloseCode, shown.killCode);
        enableKillType();
        showList(ui_->cboDtmfCloseSort, &R::killType);
        showCheck(ui_->chkDtmfLock, &R::lock);
        showCheck(ui_->chkDtmfHold, &R::hold);
        showList(ui_->cboDtmfPause, &R::pause);

        const DtmfRecord& d = ws_.dtmf.DtmfSet;
        const QSignalBlocker quietFast(ui_->optDtmfSpeed_0);
        const QSignalBlocker quietSlow(ui_->optDtmfSpeed_1);
        // Exclusive buttons cannot all be cleared, and a copy may have neither flag set.
        for (QRadioButton* option : {ui_->optDtmfSpeed_0, ui_->optDtmfSpeed_1}) {
            option->setAutoExclusive(false);
        }
        // If speedFast is 1, fast is checked whatever speedSlow holds. If speedFast is 0 and
        // speedSlow is 1, slow is checked. If both are 0, neither button is checked.
        ui_->optDtmfSpeed_0->setChecked(d.speedFast == 1);
        ui_->optDtmfSpeed_1->setChecked(d.speedFast != 1 && d.speedSlow == 1);
        for (QRadioButton* option : {ui_->optDtmfSpeed_0, ui_->optDtmfSpeed_1}) {
            option->setAutoExclusive(true);
        }

        for (std::size_t n = 0; n < DtmfAutoMemCount; ++n) {
            // The texts come from ws_.dtmf.shown, not from the record, and they are set with
            // signals blocked so that SetDtmfCodeText does not run.
            showCodeBox(memories_[n], shown.autoMem[n]);
        }
    });
}

void frmDtmf::showList(QComboBox* list, int DtmfRecord::*field) {
    // A stored value outside the list shows the default instead. For example, a value of 7 in a
    // five-entry list shows DtmfDefSet's value for the field. The default is not range-checked,
    // and because signals are blocked the stored 7 stays as it is.
    const int value = ws_.dtmf.DtmfSet.*field;
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(value >= 0 && value < list->count() ? value : ws_.dtmf.DtmfDefSet.*field);
}

void frmDtmf::showCheck(QCheckBox* check, int DtmfRecord::*field) {
    const QSignalBlocker quiet(check);
    // Only a stored 1 shows as checked; 0, 2 or any other value shows as unchecked.
    check->setChecked(ws_.dtmf.DtmfSet.*field == 1);
}

void frmDtmf::showCodeBox(QLineEdit* box, const std::string& text) {
    const QSignalBlocker quiet(box);
    box->setText(qs(text));
}

void frmDtmf::enableCodeBoxes() {
    // Reads the list's current position rather than the stored field. Position 0 disables both
    // boxes, 1 enables only the begin box, 2 enables only the end box, and 3 enables both.
    const int pttId = ui_->cboPttId->currentIndex();
    constexpr int Bot = 1;
    constexpr int Eot = 2;
    constexpr int Both = 3;
    ui_->txtPttBot->setEnabled(pttId == Bot || pttId == Both);
    ui_->txtPttEot->setEnabled(pttId == Eot || pttId == Both);
}

void frmDtmf::enableKillType() {
    // The close-type list is enabled only while the kill code has more than two characters; with
    // "12" it is disabled, and with "123" it is enabled.
    ui_->cboDtmfCloseSort->setEnabled(ui_->txtDtmfCloseCode->text().size() > 2);
}

void frmDtmf::selectTab(int index) {
    // The tab index is passed on to selectExistingTab on the outer tab widget.
    selectExistingTab(ui_->sstabDtmf, index);
}

QString frmDtmf::currentTreeKey() const {
    // The key is looked up in TreeKeys, whose order follows the tabs.
    return treeKeyOfTab(ui_->sstabDtmf, TreeKeys);
}

}  // namespace rq810

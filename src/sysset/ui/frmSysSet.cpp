/*
 * Binds each list and check box of the settings window to one OptSel slot through lists_ and
 * checks_, so a change of item or tick writes its slot at once. The sixteen colour-level boxes and
 * seven scrambler-frequency boxes are not edited directly: focusing one marks it red, makes it
 * current and hands keyboard focus to a shared scroll bar whose moves write the current box and
 * its slot. Construction fills the captions before the slots because list items are captions. As a
 * workspace observer the window reshows its slots and the power-on message when the image is
 * distributed, restored or renewed.
 */
#include "sysset/ui/frmSysSet.h"

#include <QFocusEvent>
#include <QMdiSubWindow>

#include <algorithm>

#include "sysset/power_on_message.h"
#include "sysset/sysset.h"
#include "sysset/sysset_face.h"
#include "sysset/sysset_face_entries.h"
#include "text/ui/mnemonics.h"
#include "ui_frmSysSet.h"

namespace rq810 {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Two boxes per colour row, red then green: box i belongs to row i / 2, so box 5 is the green
// level of row 2.
constexpr int ColourBoxCount = static_cast<int>(LcdColorDef.size());
constexpr int ScrFreBoxCount = static_cast<int>(ScrFreDef.size());
constexpr int ColourCount = LcdColourCount;
// Where the frequency bar rests until a frequency box is chosen.
constexpr int ScrFreBarStart = 3300;

// Caption entries.
constexpr std::array<int, 5> TabEntries{ssface::OptionalFeature, ssface::PfKey, ssface::Scrambler,
                                        ssface::LcdLight, ssface::Others};

// Indexed by tab position, like TabEntries; tabKey maps the current tab through it.
constexpr std::array<const char*, 5> TabKeys{"Ss_Option", "Ss_KeyAssign", "Ss_Scramble",
                                             "Ss_LigBack", "Ss_Others"};

// The preview of a colour row: twice each level, limited to 255, on a fixed blue.
constexpr int PreviewBlue = 35;
// Doubles a level for display and clamps it: 100 gives 200, 140 gives 255, a negative level gives
// 0.
int previewComponent(int level) {
    return std::clamp(2 * level, 0, 255);
}

// Red marks the one box the scroll bar currently edits; the focus handlers reset the others to
// black.
void setTextColour(QLineEdit* box, Qt::GlobalColor colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

}  // namespace

frmSysSet::frmSysSet(Workspace& ws, QWidget* parent)
    : EditorWindow(ws, "frmSysSet->Form_QueryUnload", "frmSysSet->Form_Activate", parent),
      ui_(std::make_unique<Ui::frmSysSet>()) {
    ui_->setupUi(this);
    const Ui::frmSysSet& u = *ui_;
    // The order here is SysSetListsShown's, and InitSysSetOpt shows lists_ by the index ranges
    // 0..3, 4..7, 8..13, 14..15 and 16, so reordering these entries changes which controls those
    // ranges reach.
    lists_ = {
        {u.cboTot, sslist::Tot},
        {u.cboApo, sslist::Apo},
        {u.cboSqh, sslist::SquelchHang},
        {u.cboScanResume, sslist::ScanResume},
        {u.cboLcdBackSort, sslist::LcdLightSort},
        {u.cboLcdBackColor_0, sslist::Colours[0]},
        {u.cboLcdBackColor_1, sslist::Colours[1]},
        {u.cboLcdBackColor_2, sslist::Colours[2]},
        {u.cboContrast, sslist::Contrast},
        {u.cboKeyBackSort, sslist::KeyLightSort},
        {u.cboPf_0, sslist::PfKeys[0]},
        {u.cboPf_1, sslist::PfKeys[1]},
        {u.cboPf_2, sslist::PfKeys[2]},
        {u.cboPf_3, sslist::PfKeys[3]},
        {u.cboCallKey, sslist::CallKey},
        {u.cboSsq, sslist::SMeterSquelch},
        {u.cboEcho, sslist::Respond},
    };
    // Shown by index as well, in the ranges 0..2, 3..5 and 6.
    checks_ = {
        {u.chkTuneEnable, sslist::TuneEnable}, {u.chkKeyBeep, sslist::KeyBeep},
        {u.chkBcl, sslist::BusyLockout},       {u.chkKeyLock, sslist::KeyLock},
        {u.chkMicKeyLock, sslist::MicKeyLock}, {u.chk1750HzHold, sslist::ToneHold},
        {u.chkRelay, sslist::Relay},
    };
    colourBoxes_ = {u.txtRgColor_0,  u.txtRgColor_1,  u.txtRgColor_2,  u.txtRgColor_3,
                    u.txtRgColor_4,  u.txtRgColor_5,  u.txtRgColor_6,  u.txtRgColor_7,
                    u.txtRgColor_8,  u.txtRgColor_9,  u.txtRgColor_10, u.txtRgColor_11,
                    u.txtRgColor_12, u.txtRgColor_13, u.txtRgColor_14, u.txtRgColor_15};
    scrFreBoxes_ = {u.txtScrFre_0, u.txtScrFre_1, u.txtScrFre_2, u.txtScrFre_3,
                    u.txtScrFre_4, u.txtScrFre_5, u.txtScrFre_6};

    QScrollBar* scrFreBar = ui_->vscScrFre;
    scrFreBar->setRange(ScrFreMin, ScrFreMax);
    scrFreBar->setSingleStep(ScrFreStep);
    scrFreBar->setPageStep(ScrFreStep);
    scrFreBar->setValue(ScrFreBarStart);

    // The handlers write through a reference to the workspace's slots; with this as the context
    // object each connection ends with the window.
    OptSlots& optSel = ws_.sysset.OptSel;
    for (const ListBinding& b : lists_) {
        connect(b.box, &QComboBox::currentIndexChanged, this,
                [&optSel, slot = b.list.slot](int index) {
                    // A box without a current item reports -1, which must not reach a slot.
                    if (index >= 0) {
                        optSel[slot] = static_cast<int16_t>(index);
                    }
                });
    }
    for (const CheckBinding& b : checks_) {
        connect(b.box, &QCheckBox::toggled, this,
                [&optSel, slot = b.check.slot](bool ticked) { optSel[slot] = ticked ? 1 : 0; });
    }
    // The boxes pass the focus on to their scroll bar, so keyboard focus steps over them.
    for (int i = 0; i < ColourBoxCount; ++i) {
        colourBoxes_[i]->setFocusPolicy(Qt::ClickFocus);
        colourBoxes_[i]->installEventFilter(this);
        // Any text change, from the scroll bar or from showing the slots, redraws the row's
        // preview; row = i / 2 pairs the red and green boxes.
        connect(colourBoxes_[i], &QLineEdit::textChanged, this,
                [this, row = i / 2] { showColourPreview(row); });
    }
    for (QLineEdit* box : scrFreBoxes_) {
        box->setFocusPolicy(Qt::ClickFocus);
        box->installEventFilter(this);
    }
    // Only FocusOut matters for this box: it stores the typed message.
    ui_->txtPwrOnMsg->installEventFilter(this);
    connect(ui_->vscLcdColor, &QScrollBar::valueChanged, this, &frmSysSet::colourScrolled);
    connect(ui_->vscScrFre, &QScrollBar::valueChanged, this, &frmSysSet::scrFreScrolled);
    connect(ui_->cmdDefScrFre, &QPushButton::clicked, this, &frmSysSet::defaultScrFre);
    connect(ui_->cmdDefLcdColor, &QPushButton::clicked, this, &frmSysSet::defaultLcdColour);
    connect(ui_->sstabSysSet, &QTabWidget::currentChanged, this, [this] {
        guard(ws_.log, "frmSysSet->sstabSysSet_Click", [&] { announceTreeNode(); });
    });

    // The boxes are still empty here, so every preview starts at level 0; the texts InitSysSetOpt
    // sets later redraw each row through textChanged.
    for (int row = 0; row < ColourCount; ++row) {
        showColourPreview(row);
    }
    // Captions first: fillList takes list items from SysSetFaceText, which InitSysSetFace fills.
    guard(ws_.log, "frmSysSet->Form_Load:", [&] {
        InitSysSetFace();
        InitSysSetOpt();
    });
    // Built after a file was opened or read, the box shows the stored message as it would had
    // the window seen the distribute pass; after a new image the stored message is empty.
    ShowPwrMsg();
    // Registered only after the first show; the destructor removes the window again.
    ws_.addObserver(this);
}

frmSysSet::~frmSysSet() {
    ws_.removeObserver(this);
}

QString frmSysSet::tabKey(int index) {
    // Any index outside the five tabs, including -1 when no tab is current, gives an empty key.
    if (index < 0 || index >= static_cast<int>(TabKeys.size())) {
        return {};
    }
    return TabKeys[static_cast<std::size_t>(index)];
}

void frmSysSet::selectTab(int index) {
    selectExistingTab(ui_->sstabSysSet, index);
}

const std::string& frmSysSet::face(int entry) const {
    return ws_.sysset.SysSetFaceText.at(static_cast<std::size_t>(entry));
}

void frmSysSet::InitSysSetFace() {
    // Refills SysSetFaceText for the current language before reading it; with language 2 the table
    // keeps what it held.
    InitSysSetFaceSeq(ws_.sysset, ws_.LanguageCode, ws_.log);
    guard(ws_.log, "frmSysSet->InitSysSetFace", [&] {
        Ui::frmSysSet& u = *ui_;
        setWindowTitle(qs(face(ssface::OptionalFeature)));
        // Each tab's caption comes from TabEntries at the tab's position.
        for (int i = 0; i < u.sstabSysSet->count(); ++i) {
            u.sstabSysSet->setTabText(i, qs(face(TabEntries[static_cast<std::size_t>(i)])));
        }
        const std::pair<QWidget*, int> captions[] = {
            {u.fraTime, 1},
            {u.lblTot, sslist::Tot.label},
            {u.lblApo, sslist::Apo.label},
            {u.lblSqh, sslist::SquelchHang.label},
            {u.fraScan, 44},
            {u.lblScanResume, sslist::ScanResume.label},
            {u.fraRxTx, 50},
            {u.chkTuneEnable, sslist::TuneEnable.label},
            {u.chkKeyBeep, sslist::KeyBeep.label},
            {u.chkBcl, sslist::BusyLockout.label},
            {u.cmdDefScrFre, 114},
            {u.lblLcdBackSort, sslist::LcdLightSort.label},
            {u.lblContrast, sslist::Contrast.label},
            {u.lblKeyBackSort, sslist::KeyLightSort.label},
            {u.cmdDefLcdColor, 42},
            {u.lblPwrOnMsg, ssface::PowerOnMessage},
            {u.lblPwrOnShowSort, 125},
            {u.lblSsq, sslist::SMeterSquelch.label},
            {u.lblEcho, sslist::Respond.label},
            {u.chkKeyLock, sslist::KeyLock.label},
            {u.chkMicKeyLock, sslist::MicKeyLock.label},
            {u.chkRelay, sslist::Relay.label},
            {u.fraRepeater, 129},
            {u.lblCallKey, sslist::CallKey.label},
            {u.chk1750HzHold, sslist::ToneHold.label},
        };
        for (auto [widget, entry] : captions) {
            // Group boxes show their caption in the title property, labels, check boxes and
            // buttons in text; setting by property name covers all of them from one table.
            widget->setProperty(widget->inherits("QGroupBox") ? "title" : "text", qs(face(entry)));
        }
        for (std::size_t i = 0; i < sslist::PfKeys.size(); ++i) {
            // Labels numbered by position are found by object name, e.g. lblPf_2 takes the caption
            // of PfKeys[2].
            findChild<QLabel*>(QString("lblPf_%1").arg(i))
                ->setText(qs(face(sslist::PfKeys[i].label)));
        }
        for (int i = 0; i < ScrFreBoxCount; ++i) {
            findChild<QLabel*>(QString("lblScrFre_%1").arg(i))
                ->setText(qs(face(ssface::FirstScrFreLabel + i)));
        }
        for (std::size_t i = 0; i < sslist::Colours.size(); ++i) {
            findChild<QLabel*>(QString("lblLcdBackColor_%1").arg(i))
                ->setText(qs(face(sslist::Colours[i].label)));
        }
        for (int k = 0; k < ColourCount; ++k) {
            // Colour rows are numbered from 1: row 0 shows the ColourRow caption followed by 1.
            findChild<QLabel*>(QString("lblColor_%1").arg(k))
                ->setText(qs(face(ssface::ColourRow)) + QString::number(k + 1));
            findChild<QLabel*>(QString("lblRed_%1").arg(k))->setText(qs(face(ssface::Red)));
            findChild<QLabel*>(QString("lblGreen_%1").arg(k))->setText(qs(face(ssface::Green)));
        }
        // Runs once every caption is in place, so it works on the final texts.
        assignMnemonics(this);
    });
}

// Signals are blocked for the whole refill, so clearing, adding items and selecting the slot's
// item never run the handler that writes the slot. Items are numbers for NumberedItems, else
// consecutive captions: Tot (firstItem 3, itemCount 3) shows entries 3, 4 and 5. The selected
// index is the slot's value, which NormaliseOptSel has already brought into 0 .. itemCount - 1.
void frmSysSet::fillList(const ListBinding& b) {
    const QSignalBlocker blocker(b.box);
    b.box->clear();
    for (int i = 0; i < b.list.itemCount; ++i) {
        b.box->addItem(b.list.firstItem == NumberedItems ? QString::number(i + 1)
                                                         : qs(face(b.list.firstItem + i)));
    }
    b.box->setCurrentIndex(ws_.sysset.OptSel[b.list.slot]);
}

void frmSysSet::InitSysSetOpt() {
    // The write-back of showing: list slots within their lists, check-box slots 0 or 1.
    NormaliseOptSel(ws_.sysset, ws_.log);
    guard(ws_.log, "frmSysSet->InitSysSetOpt", [&] {
        const OptSlots& optSel = ws_.sysset.OptSel;
        auto showLists = [&](std::size_t first, std::size_t last) {
            for (std::size_t i = first; i <= last; ++i) {
                fillList(lists_.at(i));
            }
        };
        auto showChecks = [&](std::size_t first, std::size_t last) {
            for (std::size_t i = first; i <= last; ++i) {
                const CheckBinding& b = checks_.at(i);
                const QSignalBlocker blocker(b.box);
                // Only a slot value of exactly 1 ticks the box; the blocker keeps showing from
                // writing back.
                b.box->setChecked(optSel[b.check.slot] == 1);
            }
        };
        // The ranges walk lists_ and checks_ by index in their constructor order; a binding added
        // there is shown only once a range here covers it.
        showLists(0, 3);
        showChecks(0, 2);
        showLists(4, 7);
        // Set without a blocker: each box's textChanged redraws its row's preview, while nothing
        // writes a slot from box text.
        for (int i = 0; i < ColourBoxCount; ++i) {
            colourBoxes_[i]->setText(QString::number(shownColourLevel(optSel, i)));
        }
        showLists(8, 13);
        for (int i = 0; i < ScrFreBoxCount; ++i) {
            scrFreBoxes_[i]->setText(QString::number(shownScrFre(optSel, i)));
        }
        showChecks(3, 5);
        showLists(14, 15);
        showChecks(6, 6);
        showLists(16, 16);
    });
}

// Reads the message from TempData, not from the window, so the box shows what the stored image
// holds.
void frmSysSet::ShowPwrMsg() {
    guard(ws_.log, "modSysSet->ShowPwrMsg",
          [&] { ui_->txtPwrOnMsg->setText(qs(PowerOnMessageText(ws_.TempData))); });
}

void frmSysSet::imageDistributed() {
    InitSysSetOpt();
    ShowPwrMsg();
}

void frmSysSet::workingCopiesRestored() {
    InitSysSetOpt();
    ShowPwrMsg();
}

// Clears the box instead of reading TempData, then reshows the slots.
void frmSysSet::imageRenewed() {
    ui_->txtPwrOnMsg->clear();
    InitSysSetOpt();
}

QString frmSysSet::currentTreeKey() const {
    return tabKey(ui_->sstabSysSet->currentIndex());
}

// Returns false for the handled FocusIn events so the box still receives its focus; a FocusOut of
// the message box commits it and then passes on to EditorWindow like every other event.
bool frmSysSet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < ColourBoxCount; ++i) {
            if (watched == colourBoxes_[i]) {
                colourGotFocus(i);
                return false;
            }
        }
        for (int i = 0; i < ScrFreBoxCount; ++i) {
            if (watched == scrFreBoxes_[i]) {
                scrFreGotFocus(i);
                return false;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == ui_->txtPwrOnMsg) {
        pwrOnMsgLostFocus();
    }
    return EditorWindow::eventFilter(watched, event);
}

// currentColour_ is set before the bar moves: setValue emits valueChanged and colourScrolled
// writes whichever box is current, so the reverse order would copy this box's level into the
// previously chosen box. When the bar already holds that value no signal follows and nothing is
// written.
void frmSysSet::colourGotFocus(int index) {
    guard(ws_.log, "frmSysSet->txtRgColor_GotFocus", [&] {
        for (QLineEdit* box : colourBoxes_) {
            setTextColour(box, Qt::black);
        }
        setTextColour(colourBoxes_.at(index), Qt::red);
        currentColour_ = index;
        ui_->vscLcdColor->setValue(colourBoxes_.at(index)->text().toInt());
        ui_->vscLcdColor->setFocus();
    });
}

// Writes the box and slot FirstColourLevel + currentColour_ together; the box's textChanged then
// redraws its row's preview.
void frmSysSet::colourScrolled(int value) {
    QLineEdit* box = colourBoxes_.at(currentColour_);
    box->setText(QString::number(value));
    ws_.sysset.OptSel[slot::FirstColourLevel + currentColour_] = static_cast<int16_t>(value);
    setTextColour(box, Qt::red);
}

void frmSysSet::showColourPreview(int row) {
    // Box 2 * row holds red and 2 * row + 1 green; text that is not a number reads as 0.
    const int red = colourBoxes_.at(2 * row)->text().toInt();
    const int green = colourBoxes_.at(2 * row + 1)->text().toInt();
    QLabel* preview = findChild<QLabel*>(QString("lblColorBack_%1").arg(row));
    QPalette palette = preview->palette();
    palette.setColor(QPalette::Window,
                     QColor(previewComponent(red), previewComponent(green), PreviewBlue));
    preview->setPalette(palette);
}

void frmSysSet::scrFreGotFocus(int index) {
    guard(ws_.log, "frmSysSet->txtScrFre_GotFocus", [&] {
        for (QLineEdit* box : scrFreBoxes_) {
            setTextColour(box, Qt::black);
        }
        setTextColour(scrFreBoxes_.at(index), Qt::red);
        currentScrFre_ = index;
        // As with the colour boxes, currentScrFre_ must change before setValue, whose signal
        // writes the current box.
        ui_->vscScrFre->setValue(scrFreBoxes_.at(index)->text().toInt());
        ui_->vscScrFre->setFocus();
    });
}

void frmSysSet::scrFreScrolled(int value) {
    // Integer division rounds toward zero to a multiple of ScrFreStep, e.g. 3 * ScrFreStep + 1
    // becomes 3 * ScrFreStep.
    const int rounded = value / ScrFreStep * ScrFreStep;
    if (rounded != value) {
        // Writing the rounded value back moves the bar again, and that move shows it.
        ui_->vscScrFre->setValue(rounded);
        return;
    }
    QLineEdit* box = scrFreBoxes_.at(currentScrFre_);
    box->setText(QString::number(value));
    ws_.sysset.OptSel[slot::FirstScrFre + currentScrFre_] = static_cast<int16_t>(value);
    setTextColour(box, Qt::red);
}

// Writes each default to box and slot directly, then reruns the focus handler on the current box
// so the bar moves to its new value, the box is marked red again and the bar takes the keyboard
// focus.
void frmSysSet::defaultScrFre() {
    for (int i = 0; i < ScrFreBoxCount; ++i) {
        scrFreBoxes_[i]->setText(QString::number(ScrFreDef[i]));
        ws_.sysset.OptSel[slot::FirstScrFre + i] = ScrFreDef[i];
    }
    scrFreGotFocus(currentScrFre_);
}

// The box texts redraw every colour preview through textChanged; refocusing the current box moves
// the bar to its default.
void frmSysSet::defaultLcdColour() {
    for (int i = 0; i < ColourBoxCount; ++i) {
        colourBoxes_[i]->setText(QString::number(LcdColorDef[i]));
        ws_.sysset.OptSel[slot::FirstColourLevel + i] = LcdColorDef[i];
    }
    colourGotFocus(currentColour_);
}

void frmSysSet::pwrOnMsgLostFocus() {
    guard(ws_.log, "frmSysSet->txtPwrOnMsg_LostFocus", [&] {
        // Stores the typed text and then reads the stored message back into the box, so the box
        // shows what TempData holds.
        SetPowerOnMessage(ws_.TempData, ui_->txtPwrOnMsg->text().toStdString());
        ShowPwrMsg();
    });
}

}  // namespace rq810

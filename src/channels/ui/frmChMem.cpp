/*
 * Edits the channel records of the working copy: a grid lists the positions of the group shown
 * with their frequency and name, and a panel shows every field of the one channel shown. Three
 * values have to agree: the group option, the position held by vscMemChNo, and chNumNow_, the
 * record index in ChInfo. The handlers set them together through recordIndexOf, then
 * ChMemParaToShow redraws the panel and the grid row from the record. The option lists and most
 * check boxes write their field into the record at once through fieldRecord, while the frequency
 * and name boxes store only when focus leaves them. Copy, paste, moves and the other grid commands
 * belong to ChGridActions, which calls back through the Window methods, and workspace
 * notifications redraw the window.
 */
#include "channels/ui/frmChMem.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <functional>

#include "base/convert.h"
#include "base/errors.h"
#include "channels/ch_mem.h"
#include "channels/ch_mem_face.h"
#include "channels/ch_mem_face_entries.h"
#include "channels/ch_show.h"
#include "channels/ctdcs.h"
#include "channels/frequency.h"
#include "channels/ui/ch_grid_actions.h"
#include "sysset/sysset_face.h"
#include "sysset/sysset_face_entries.h"
#include "text/soft_face_entries.h"
#include "text/ui/mnemonics.h"
#include "ui_frmChMem.h"
#include "workspace/edit_history.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

// Returned by currentTreeKey.
constexpr const char* TreeKey = "ChInfo";
// Sizes in ChGridLayout are in twips; pixels divides them by this.
constexpr int TwipsPerPixel = 15;
using chgrid::FrequencyColumn;
using chgrid::LabelColumn;
using chgrid::NameColumn;
// Group numbers as the options and recordIndexOf use them: 0 left, 1 right.
constexpr int RightGroup = 1;

// The shown row's cells take this background, while the label column keeps the colour of its
// group.
const QColor CurrentRowColour(232, 250, 184);
const QColor LeftGroupColour(246, 201, 248);
const QColor RightGroupColour(223, 243, 247);

// The hidden signalling options: "None", "DTMF", "2-Tone".
constexpr std::array<int, 3> OptSignalItems{chface::None, chface::OptSignalDtmf,
                                            chface::OptSignalTwoTone};

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Negative twips count as 0 and the division truncates: 300 twips give 20 pixels, and so do 310.
int pixels(int twips) {
    return std::max(twips, 0) / TwipsPerPixel;
}

// Index 0 is the first text and index n shows n, so an item's index is the field value: with last
// 3 the list holds four items.
void fillNumbered(QComboBox* list, const std::string& first, int last) {
    list->clear();
    list->addItem(qs(first));
    for (int n = 1; n <= last; ++n) {
        list->addItem(QString::number(n));
    }
}

// An option list found by its object name, the label its handler is guarded under, and the
// function that writes the chosen index into the record.
struct ListWrite {
    const char* control;
    const char* label;
    void (*write)(ChRecord&, int);
};

// Option lists: each writes its field of the record in the panel at once.
constexpr ListWrite ListWrites[] = {
    {"cboPower", "frmChMem->cboPower_Click",
     [](ChRecord& r, int i) { r.setPower(static_cast<unsigned>(i)); }},
    {"cboPttIdSort", "frmChMem->cboPttIdSort_Click",
     [](ChRecord& r, int i) { r.setPttIdType(static_cast<unsigned>(i)); }},
    {"cboOsTtEnc", "frmChMem->cboOsTtEnc_Click",
     [](ChRecord& r, int i) { r.setTwoToneEncode(static_cast<unsigned>(i)); }},
    {"cboOsTtDec", "frmChMem->cboOsTtDec_Click",
     [](ChRecord& r, int i) { r.setTwoToneDecode(static_cast<unsigned>(i)); }},
    {"cboScrFreSel", "frmChMem->cboScrFreSel_Click",
     [](ChRecord& r, int i) { r.setScrambler(static_cast<unsigned>(i)); }},
    {"cboSpUnmute", "frmChMem->cboSpUnmute_Click",
     [](ChRecord& r, int i) { r.setSpUnmute(static_cast<unsigned>(i)); }},
    {"cboMskCallList", "frmChMem->cboMskCallList_Click",
     [](ChRecord& r, int i) { r.setMskCallList(static_cast<unsigned>(i)); }},
    {"cboCtdcsDec", "frmChMem->cboCtdcsDec_Click", chooseDecodeTone},
    {"cboCtdcsEnc", "frmChMem->cboCtdcsEnc_Click", chooseEncodeTone},
    {"cboRxStep", "frmChMem->cboRxStep_Click", chooseRxStep},
    {"cboTxStep", "frmChMem->cboTxStep_Click", chooseTxStep},
};

// The same for check boxes: the box's new state is written.
struct CheckWrite {
    const char* control;
    const char* label;
    void (*write)(ChRecord&, bool);
};

// The capture-free lambdas convert to plain function pointers, which lets both tables be constant
// arrays that last for the whole program.
constexpr CheckWrite CheckWrites[] = {
    {"chkCompand", "frmChMem->chkCompand_Click", [](ChRecord& r, bool on) { r.setCompander(on); }},
    {"chkFmNarrow", "frmChMem->chkFmNarrow_Click", [](ChRecord& r, bool on) { r.setNarrow(on); }},
    {"chkBeatShift", "frmChMem->chkBeatShift_Click",
     [](ChRecord& r, bool on) { r.setBeatShift(on); }},
    {"chkRev", "frmChMem->chkRev_Click", [](ChRecord& r, bool on) { r.setReverse(on); }},
};

// A frequency box whose entry was changed on storing is tinted and says how, until its next
// edit or the next record shown.
constexpr const char* EntryNoticeStyle = "QLineEdit { background-color: rgb(255, 226, 160); }";

// An empty style sheet and tooltip: the box looks as the form made it.
void clearEntryNotice(QLineEdit* box) {
    box->setStyleSheet({});
    box->setToolTip({});
}

// An empty notice clears instead, so callers can pass a notice function's result as it is.
void showEntryNotice(QLineEdit* box, const std::string& notice) {
    if (notice.empty()) {
        clearEntryNotice(box);
        return;
    }
    box->setStyleSheet(EntryNoticeStyle);
    box->setToolTip(QString::fromStdString(notice));
}

// The keys that move the grid's cursor to another row; with Ctrl the arrows move channels. Home
// and End are the window's own (see eventFilter).
bool movesCursor(const QKeyEvent* event) {
    // Only these keys set cursorKeyPressed_, the flag that lets a change of the grid's cursor
    // choose a channel.
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            return !(event->modifiers() & Qt::ControlModifier);
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

// Keys of the grid for the row under its cursor: Space chooses the channel; Enter, Return or F2
// goes into it (see frmChMem::enterRow).
class ChooseKeys : public QObject {
  public:
    // choose and enter are called on the matching key; the object is a child of the grid and is
    // destroyed with it.
    ChooseKeys(QObject* parent, std::function<void()> choose, std::function<void()> enter)
        : QObject(parent), choose_(std::move(choose)), enter_(std::move(enter)) {}

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // Any modifier but the keypad's lets the key through, so Shift, Ctrl or Alt with these
        // keys keep their usual meaning.
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier) {
            return false;
        }
        // A handled key is consumed and never reaches the grid itself. Qt runs the filter
        // installed last first, so the window's own filter on the grid sees every key before this
        // one.
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Space:
                choose_();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_F2:
                enter_();
                return true;
            default:
                return false;
        }
    }

  private:
    std::function<void()> choose_;
    std::function<void()> enter_;
};

}  // namespace

// The order matters: the arrays are filled before anything indexes them, and InitChMem fills the
// captions, lists and grid before the actions are built on the grid. The window observes the
// workspace only once a record is shown.
frmChMem::frmChMem(Workspace& ws, QWidget* parent)
    : EditorWindow(ws, "frmChMem->Form_QueryUnload", "frmChMem->Form_Activate", parent),
      ui_(std::make_unique<Ui::frmChMem>()) {
    ui_->setupUi(this);
    // Indexed by group, frequency mode and signalling option number, so a number from a record
    // picks its button.
    optChMemGrp_ = {ui_->optChMemGrp_0, ui_->optChMemGrp_1};
    optFreMode_ = {ui_->optFreMode_0, ui_->optFreMode_1, ui_->optFreMode_2, ui_->optFreMode_3};
    optOptSignal_ = {ui_->optOptSignal_0, ui_->optOptSignal_1, ui_->optOptSignal_2};
    recordFrames_ = {ui_->fraFre,   ui_->fraCmx138, ui_->fraProgVfo,
                     ui_->fraCtDcs, ui_->fraOption, ui_->fraOptSignal};

    QTableWidget* grid = ui_->vsfgGridCh;
    // The headers cannot be clicked, and the sections keep the sizes SetChGrid gives them.
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A click chooses the row's channel whatever the column.
    connect(grid, &QTableWidget::cellClicked, this,
            [this](int row, int) { vsfgGridCh_Click(row); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { vsfgGridCh_DblClick(); });
    // The keyboard chooses a channel as a click does: the row under the cursor is the channel
    // shown as the arrow, page and Home/End keys move it; Space shows it again.
    grid->installEventFilter(new ChooseKeys(
        grid, [this] { vsfgGridCh_Click(ui_->vsfgGridCh->currentRow()); }, [this] { enterRow(); }));
    // Esc anywhere in the panel goes back to the grid, on the channel shown; the fields leave it
    // to their window, an open list closes itself first.
    ui_->picChPanel->installEventFilter(this);
    // Only a change made while a cursor key is down chooses a channel, and only when it leaves the
    // position shown. markRow's own setCurrentCell therefore causes no second redraw.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (cursorKeyPressed_ && row != position()) {
            vsfgGridCh_Click(row);
        }
    });
    // Tab leaves the grid for the panel; Shift+Tab comes back.
    grid->setTabKeyNavigation(false);
    // Any selection change that drops the shown row puts it back; the shown row is chNumNow_
    // modulo ChGroupSize, so ChGroupSize + 3 gives row 3. The select call raises this signal once
    // more, but the row is then selected and nothing happens.
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectShownRow(chNumNow_ % ChGroupSize); });
    grid->installEventFilter(this);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // While the channels are locked the grid offers no menu at all.
        if (ws_.channelsLocked()) {
            return;
        }
        // A right click outside the selection chooses that row first, as a left click would.
        const int row = ui_->vsfgGridCh->rowAt(at.y());
        const std::vector<int> selected = selectedPositions();
        if (row >= 0 && std::find(selected.begin(), selected.end(), row) == selected.end()) {
            vsfgGridCh_Click(row);
        }
        actions_->popUpMenu(at);
    });
    for (int k = 0; k < static_cast<int>(optChMemGrp_.size()); ++k) {
        connect(optChMemGrp_[k], &QRadioButton::clicked, this, [this, k] { optChMemGrp_Click(k); });
    }
    connect(ui_->chkOpenCh, &QCheckBox::clicked, this, &frmChMem::chkOpenCh_Click);
    connect(ui_->chkLockOut, &QCheckBox::clicked, this, &frmChMem::chkLockOut_Click);
    for (const ListWrite& w : ListWrites) {
        // The lambda holds a reference to its table entry, which stays valid for the whole
        // program. activated comes only from the user's choice, so a redraw's setCurrentIndex
        // writes nothing, and without a record from fieldRecord nothing is written either.
        connect(findChild<QComboBox*>(w.control), &QComboBox::activated, this, [this, &w](int i) {
            guard(ws_.log, w.label, [&] {
                if (ChRecord* r = fieldRecord()) {
                    w.write(*r, i);
                }
            });
        });
    }
    for (const CheckWrite& w : CheckWrites) {
        // clicked is not emitted by setChecked, so a redraw writes nothing back into the record.
        connect(findChild<QCheckBox*>(w.control), &QCheckBox::clicked, this, [this, &w](bool on) {
            guard(ws_.log, w.label, [&] {
                if (ChRecord* r = fieldRecord()) {
                    w.write(*r, on);
                }
            });
        });
    }
    for (int k = 0; k < static_cast<int>(optOptSignal_.size()); ++k) {
        // The button's index, 0 to 2 in OptSignalItems order, is the value written.
        connect(optOptSignal_[k], &QRadioButton::clicked, this, [this, k] {
            guard(ws_.log, "frmChMem->optOptSignal_Click", [&] {
                if (ChRecord* r = fieldRecord()) {
                    r->setPttIdType(static_cast<unsigned>(k));
                }
            });
        });
    }
    for (int k = 0; k < static_cast<int>(optFreMode_.size()); ++k) {
        connect(optFreMode_[k], &QRadioButton::clicked, this, [this, k] { optFreMode_Click(k); });
    }
    // textEdited comes only from typing, never from setText, so redraws neither touch the grid
    // cell nor clear a notice.
    connect(ui_->txtRxFre, &QLineEdit::textEdited, this, &frmChMem::txtRxFre_Change);
    connect(ui_->txtMemName, &QLineEdit::textEdited, this, &frmChMem::txtMemName_Change);
    for (QLineEdit* box : {ui_->txtRxFre, ui_->txtTxFre, ui_->txtOffset, ui_->txtMemName}) {
        // The window's filter stores each box when focus leaves it.
        box->installEventFilter(this);
    }
    for (QLineEdit* box : {ui_->txtRxFre, ui_->txtTxFre, ui_->txtOffset}) {
        connect(box, &QLineEdit::textEdited, box, [box] { clearEntryNotice(box); });
    }

    // InitChMem runs under guard with the load label; showPassRecord then fills the panel from the
    // record to be shown.
    guard(ws_.log, "frmChMem->Form_Load", [&] { InitChMem(); });
    actions_ = new ChGridActions(ws_, ui_->vsfgGridCh, *this, this);
    showPassRecord();
    // Notifications reach the window only after it shows a record.
    ws_.addObserver(this);
}

frmChMem::~frmChMem() {
    // Removed first, so no notification reaches a window that is partly destroyed.
    ws_.removeObserver(this);
    // Focus leaving the boxes while the window is torn down must not store anything.
    for (QLineEdit* box : {ui_->txtRxFre, ui_->txtTxFre, ui_->txtOffset, ui_->txtMemName}) {
        box->removeEventFilter(this);
    }
}

// The scroll bar's value is the position within the group.
int frmChMem::position() const {
    return ui_->vscMemChNo->value();
}

int frmChMem::group() const {
    return optChMemGrp_[RightGroup]->isChecked() ? RightGroup : 0;
}

void frmChMem::showGroup(int shownGroup) {
    // setChecked does not emit clicked, so the group handler is called directly.
    optChMemGrp_[static_cast<std::size_t>(shownGroup)]->setChecked(true);
    optChMemGrp_Click(shownGroup);
}

void frmChMem::shownMoved(int step) {
    // The position and chNumNow_ both shift by step and nothing is redrawn here: position 5 with
    // step -1 becomes 4, and the record index falls by one. The caller refills the table after.
    ui_->vscMemChNo->setValue(position() + step);
    chNumNow_ += step;
}

void frmChMem::lockRefused() {
    emit channelLockRefused();
}

void frmChMem::setMessageBoxes(MessageBoxes* messages) {
    actions_->setMessageBoxes(messages);
}

std::vector<int> frmChMem::selectedPositions() const {
    return actions_->selectedPositions();
}

QMenu* frmChMem::gridMenu() const {
    return actions_->menu();
}

// Null means the record takes no field edits; the field handlers then write nothing.
ChRecord* frmChMem::fieldRecord() {
    return fieldTarget(record());
}

// at throws when chNumNow_ lies outside ChInfo instead of reading past it.
ChRecord& frmChMem::record() {
    return ws_.chMem.ChInfo.at(static_cast<std::size_t>(chNumNow_));
}

// The channel window's captions by entry; at throws for an entry that is not loaded.
const std::string& frmChMem::face(int entry) const {
    return ws_.chMem.ChMemFaceText.at(static_cast<std::size_t>(entry));
}

const std::string& frmChMem::catalogue(int entry) const {
    return ws_.SoftFaceText[entry];
}

// The settings window's captions, loaded by InitChMem through InitSysSetFaceSeq.
const std::string& frmChMem::sysSetFace(int entry) const {
    return ws_.sysset.SysSetFaceText.at(static_cast<std::size_t>(entry));
}

void frmChMem::InitChMem() {
    // Captions load before anything uses them, the lists are filled before a record selects in
    // them, and the grid is built last.
    InitChMemFaceSeq(ws_.chMem, ws_.LanguageCode, ws_.log);
    // The scrambler captions belong to the settings window's table, which may not be filled yet.
    InitSysSetFaceSeq(ws_.sysset, ws_.LanguageCode, ws_.log);
    ChInfoInitFace();
    InitChMemList();
    GenCtdcsList();
    SetChGrid();
}

void frmChMem::ChInfoInitFace() {
    // The group, mode and signalling captions follow their entries in order from LeftGroup,
    // FirstFreMode and OptSignalItems.
    guard(ws_.log, "modChMem->ChInfoInitFace:", [&] {
        setWindowTitle(qs(catalogue(text::ChannelInfo)));
        ui_->fraChInfo->setTitle(qs(catalogue(text::ChannelInfo)));
        ui_->lblMemChNo->setText(qs(face(chface::ChannelNumber)));
        ui_->chkOpenCh->setText(qs(face(chface::OpenClose)));
        ui_->fraFre->setTitle(qs(face(chface::Frequency)));
        ui_->lblRxFre->setText(qs(face(chface::RxFrequency)));
        ui_->lblRxStep->setText(qs(face(chface::RxStep)));
        ui_->lblTxFre->setText(qs(face(chface::TxFrequency)));
        ui_->lblTxStep->setText(qs(face(chface::TxStep)));
        ui_->lblOffset->setText(qs(face(chface::Offset)));
        ui_->chkRev->setText(qs(face(chface::Reverse)));
        for (int k = 0; k < static_cast<int>(optFreMode_.size()); ++k) {
            optFreMode_[k]->setText(qs(face(chface::FirstFreMode + k)));
        }
        ui_->fraCtDcs->setTitle(qs(face(chface::Tones)));
        ui_->lblCtdcsDec->setText(qs(face(chface::DecodeTone)));
        ui_->lblCtdcsEnc->setText(qs(face(chface::EncodeTone)));
        ui_->fraOption->setTitle(qs(face(chface::Option)));
        ui_->lblMemName->setText(qs(face(chface::MemoryName)));
        ui_->chkLockOut->setText(qs(face(chface::LockOut)));
        ui_->chkBeatShift->setText(qs(face(chface::BeatShift)));
        ui_->chkFmNarrow->setText(qs(face(chface::FmNarrow)));
        ui_->lblPower->setText(qs(face(chface::Power)));
        ui_->fraProgVfo->setTitle(qs(face(chface::ProgramVfo)));
        ui_->fraCmx138->setTitle(qs(face(chface::Scrambler)));
        for (int k = 0; k < static_cast<int>(optChMemGrp_.size()); ++k) {
            optChMemGrp_[k]->setText(qs(face(chface::LeftGroup + k)));
        }
        ui_->fraOptSignal->setTitle(qs(face(chface::OptSignal)));
        for (std::size_t k = 0; k < optOptSignal_.size(); ++k) {
            optOptSignal_[k]->setText(qs(face(OptSignalItems[k])));
        }
        ui_->lblOsTtEnc->setText(qs(face(chface::TwoToneEncode)));
        ui_->lblOsTtDec->setText(qs(face(chface::TwoToneDecode)));
        ui_->lblSpUnmute->setText(qs(catalogue(text::SpUnmute)));
        ui_->lblPttIdSort->setText(qs(catalogue(text::PttIdSort)));
        ui_->lblMskCallList->setText(qs(catalogue(text::MskCallList)));
        ui_->lblScrFreSel->setText(qs(sysSetFace(ssface::ScramblerFreq)));
        ui_->chkCompand->setText(qs(sysSetFace(ssface::Compand)));
        assignMnemonics(this);
    });
}

void frmChMem::InitChMemList() {
    guard(ws_.log, "frmChMem->InitChMemList", [&] {
        ui_->cboPower->clear();
        // Each list is cleared and refilled, so a second run does not double it, and the item
        // index is the field value.
        for (unsigned k = 0; k < chlist::Power; ++k) {
            ui_->cboPower->addItem(qs(face(chface::FirstPower + static_cast<int>(k))));
        }
        // Passing the count minus one gives lists of exactly chlist::TwoToneEncode and
        // chlist::TwoToneDecode items, with None first.
        fillNumbered(ui_->cboOsTtEnc, face(chface::None), chlist::TwoToneEncode - 1);
        fillNumbered(ui_->cboOsTtDec, face(chface::None), chlist::TwoToneDecode - 1);
        ui_->cboSpUnmute->clear();
        for (unsigned k = 0; k < chlist::SpUnmute; ++k) {
            ui_->cboSpUnmute->addItem(qs(catalogue(text::FirstSpUnmute + static_cast<int>(k))));
        }
        ui_->cboPttIdSort->clear();
        ui_->cboPttIdSort->addItem(qs(catalogue(text::PttIdDtmf)));
        ui_->cboPttIdSort->addItem(qs(catalogue(text::PttIdMsk)));
        fillNumbered(ui_->cboMskCallList, catalogue(text::MskCallListNone),
                     chlist::MskCallList - 1);
        ui_->cboScrFreSel->clear();
        for (unsigned k = 0; k < chlist::Scrambler; ++k) {
            ui_->cboScrFreSel->addItem(
                qs(sysSetFace(ssface::FirstScrambler + static_cast<int>(k))));
        }
        for (QComboBox* list : {ui_->cboRxStep, ui_->cboTxStep}) {
            list->clear();
            for (int k = 0; k < StepCount; ++k) {
                list->addItem(qs(face(chface::FirstStep + k)));
            }
            // The step lists stay unselected until a record is shown, while the other lists start
            // on their first item.
            list->setCurrentIndex(NoSelection);
        }
        for (QComboBox* list : {ui_->cboPower, ui_->cboOsTtEnc, ui_->cboOsTtDec, ui_->cboSpUnmute,
                                ui_->cboPttIdSort, ui_->cboMskCallList, ui_->cboScrFreSel}) {
            list->setCurrentIndex(0);
        }
        ui_->chkCompand->setChecked(false);
    });
}

void frmChMem::GenCtdcsList() {
    guard(ws_.log, "modCtdcs->GenCtdcsList", [&] {
        QStringList names;
        // The same tone names feed both lists, with the off text handed to CtdcsName, and each
        // list starts unselected.
        for (const std::string& name : CtdcsName(catalogue(text::ToneOff))) {
            names.append(qs(name));
        }
        for (QComboBox* list : {ui_->cboCtdcsDec, ui_->cboCtdcsEnc}) {
            list->clear();
            list->addItems(names);
            list->setCurrentIndex(NoSelection);
        }
    });
}

void frmChMem::SetChGrid() {
    guard(ws_.log, "modChMem->SetChGrid", [&] {
        const ChGridLayoutData& layout = ws_.chMem.ChGridLayout;
        QTableWidget* grid = ui_->vsfgGridCh;
        // clear removes the items and header labels, and a zero row count drops the old rows, so
        // the rebuild starts empty.
        grid->clear();
        grid->setRowCount(0);
        // There is at least one column even when the layout gives none, and a header missing from
        // the layout stays empty.
        const int columns = std::max(layout.lastColumn + 1, 1);
        grid->setColumnCount(columns);
        QStringList headers;
        for (int c = 0; c < columns; ++c) {
            headers.append(c < static_cast<int>(layout.headers.size())
                               ? qs(layout.headers[static_cast<std::size_t>(c)])
                               : QString());
        }
        grid->setHorizontalHeaderLabels(headers);
        const int rowHeight = pixels(layout.rowHeight);
        grid->horizontalHeader()->setFixedHeight(rowHeight);
        const int rows = std::max(layout.rowCount, 0);
        grid->setRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            auto* label = new QTableWidgetItem(qs(positionLabel(r)));
            // Label cells cannot be selected, so a row selection covers only the frequency and
            // name cells.
            label->setFlags(Qt::ItemIsEnabled);
            label->setTextAlignment(Qt::AlignCenter);
            grid->setItem(r, LabelColumn, label);
            for (int c = LabelColumn + 1; c < columns; ++c) {
                auto* cell = new QTableWidgetItem;
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                cell->setTextAlignment(Qt::AlignCenter);
                grid->setItem(r, c, cell);
            }
            grid->setRowHeight(r, rowHeight);
        }
        // The fixed width adds both frame edges, the vertical scroll bar and every column, so no
        // horizontal scroll bar is needed.
        int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < columns; ++c) {
            // Never narrower than its header text: the widths were made for a smaller font.
            const int w = std::max(c < static_cast<int>(layout.columnWidths.size())
                                       ? pixels(layout.columnWidths[static_cast<std::size_t>(c)])
                                       : 0,
                                   grid->horizontalHeader()->sectionSizeHint(c));
            grid->setColumnWidth(c, w);
            width += w;
        }
        grid->setFixedWidth(width);
        colourGroup();
        // With no rows or no frequency column there is no cell to start on.
        if (rows > 0 && columns > FrequencyColumn) {
            grid->setCurrentCell(0, FrequencyColumn);
        }
    });
}

void frmChMem::ShowChInfoPara() {
    guard(ws_.log, "modChMem->ShowChInfoPara", [&] {
        // first is the record index of position 0 of the group shown, and row p shows record first
        // + p; setCell skips rows the grid lacks.
        const int first = recordIndexOf(group(), 0);
        for (int p = 0; p < ChGroupSize; ++p) {
            const ChGridRow row =
                chGridRow(ws_.chMem.ChInfo.at(static_cast<std::size_t>(first + p)));
            setCell(p, FrequencyColumn, row.frequency);
            setCell(p, NameColumn, row.name);
        }
        ChMemParaToShow(position());
    });
}

void frmChMem::ChMemParaToShow(int p) {
    // Notices are cleared outside the guard, so even a failed redraw never leaves the previous
    // channel's notice.
    for (QLineEdit* box : {ui_->txtRxFre, ui_->txtTxFre, ui_->txtOffset}) {
        clearEntryNotice(box);
    }
    guard(ws_.log, "modChMem->ChMemParaToShow", [&] {
        // markRow raises an error for a position with no grid row, before any field changes.
        markRow(p);
        ui_->txtMemChNo->setText(qs(positionLabel(p)));
        ui_->vscMemChNo->setValue(p);
        // showChRecord turns the record into display values; chNumNow_ is passed along with it.
        const ChShowValues v = showChRecord(record(), chNumNow_);
        if (!v.open) {
            ui_->chkOpenCh->setChecked(false);
            // Emptied before they are disabled: a box that loses the focus then has nothing to
            // store, and the record takes nothing from it anyway.
            clearFields();
            for (QGroupBox* frame : recordFrames_) {
                frame->setEnabled(false);
            }
            setCell(p, FrequencyColumn, {});
            setCell(p, NameColumn, {});
            return;
        }
        // An open channel fills every control, its name goes into both the box and the grid cell,
        // and then its frames are enabled.
        showValues(v);
        ui_->txtMemName->setText(qs(v.name));
        setCell(p, NameColumn, v.name);
        ui_->chkOpenCh->setChecked(true);
        for (QGroupBox* frame : recordFrames_) {
            frame->setEnabled(true);
        }
    });
}

// Every control takes its value by index; .at raises for a mode or signalling number beyond the
// buttons instead of indexing past them.
void frmChMem::showValues(const ChShowValues& v) {
    ui_->txtRxFre->setText(qs(v.rxText));
    // The grid cell follows the box at the scroll bar's position, the row markRow has just marked.
    setCell(position(), FrequencyColumn, v.rxText);
    ui_->cboRxStep->setCurrentIndex(v.rxStep);
    // The Tx controls are shown or hidden before their values are set.
    showTxControls(v.txControls);
    ui_->txtTxFre->setText(qs(v.txText));
    ui_->cboTxStep->setCurrentIndex(v.txStep);
    ui_->txtOffset->setText(qs(v.offsetText));
    optFreMode_.at(static_cast<std::size_t>(v.freMode))->setChecked(true);
    ui_->chkRev->setChecked(v.reverse);
    ui_->cboCtdcsDec->setCurrentIndex(v.decodeTone);
    ui_->cboCtdcsEnc->setCurrentIndex(v.encodeTone);
    ui_->chkLockOut->setChecked(v.lockout);
    ui_->chkBeatShift->setChecked(v.beatShift);
    ui_->chkFmNarrow->setChecked(v.narrow);
    ui_->cboPower->setCurrentIndex(v.power);
    optOptSignal_.at(static_cast<std::size_t>(v.optSignal))->setChecked(true);
    ui_->cboOsTtEnc->setCurrentIndex(v.twoToneEncode);
    ui_->cboOsTtDec->setCurrentIndex(v.twoToneDecode);
    ui_->cboSpUnmute->setCurrentIndex(v.spUnmute);
    ui_->cboPttIdSort->setCurrentIndex(v.pttIdType);
    ui_->cboMskCallList->setCurrentIndex(v.mskCallList);
    ui_->cboScrFreSel->setCurrentIndex(v.scrambler);
    ui_->chkCompand->setChecked(v.compander);
}

// A closed channel shows no values, rather than those of the channel shown before it.
void frmChMem::clearFields() {
    for (QLineEdit* box : {ui_->txtRxFre, ui_->txtTxFre, ui_->txtOffset, ui_->txtMemName}) {
        box->clear();
    }
    for (QComboBox* list : {ui_->cboRxStep, ui_->cboTxStep, ui_->cboCtdcsDec, ui_->cboCtdcsEnc,
                            ui_->cboPower, ui_->cboOsTtEnc, ui_->cboOsTtDec, ui_->cboSpUnmute,
                            ui_->cboPttIdSort, ui_->cboMskCallList, ui_->cboScrFreSel}) {
        list->setCurrentIndex(NoSelection);
    }
    for (QCheckBox* box :
         {ui_->chkRev, ui_->chkLockOut, ui_->chkBeatShift, ui_->chkFmNarrow, ui_->chkCompand}) {
        box->setChecked(false);
    }
    // Exclusive option buttons refuse to be all unticked unless let off for the moment.
    for (QRadioButton* option : optFreMode_) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    for (QRadioButton* option : optOptSignal_) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

void frmChMem::showTxControls(bool txControls) {
    // Split frequencies show the Tx box and step, otherwise the offset box; the two sets never
    // show together.
    for (QWidget* w :
         {static_cast<QWidget*>(ui_->txtTxFre), static_cast<QWidget*>(ui_->lblTxFre),
          static_cast<QWidget*>(ui_->lblTxStep), static_cast<QWidget*>(ui_->cboTxStep)}) {
        w->setVisible(txControls);
    }
    ui_->lblOffset->setVisible(!txControls);
    ui_->txtOffset->setVisible(!txControls);
}

void frmChMem::markRow(int p) {
    QTableWidget* grid = ui_->vsfgGridCh;
    // A position with no grid row is an error, not a mark that is skipped.
    if (p < 0 || p >= grid->rowCount()) {
        raiseError(err::IndexOutOfRange, "vsfgGridCh", "no grid row for the channel position");
    }
    // Every other row loses its background, so exactly one row is marked; label cells are skipped
    // so they keep the group colour.
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = LabelColumn + 1; c < grid->columnCount(); ++c) {
            if (QTableWidgetItem* cell = grid->item(r, c)) {
                cell->setBackground(r == p ? QBrush(CurrentRowColour) : QBrush());
            }
        }
    }
    // The grid's cursor and selection stay on the channel the panel shows.
    if (grid->columnCount() > FrequencyColumn) {
        // NoUpdate moves the cursor without touching the selection.
        grid->setCurrentCell(p, FrequencyColumn, QItemSelectionModel::NoUpdate);
        selectShownRow(p);
    }
}

void frmChMem::selectShownRow(int p) {
    QTableWidget* grid = ui_->vsfgGridCh;
    // While the lock is on no cell is shown selected.
    if (grid->selectionMode() == QAbstractItemView::NoSelection ||
        grid->columnCount() <= FrequencyColumn || p < 0 || p >= grid->rowCount()) {
        return;
    }
    // Rows picked with Shift or Ctrl stay selected as long as the shown channel is among them.
    const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
    if (std::none_of(selected.begin(), selected.end(),
                     [p](const QModelIndex& i) { return i.row() == p; })) {
        // The Rows flag widens the one index to the whole row, and ClearAndSelect drops the rows
        // picked before.
        grid->selectionModel()->select(
            grid->model()->index(p, FrequencyColumn),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void frmChMem::setCell(int p, int column, const std::string& text) {
    // A missing item, past the grid's rows or columns, is skipped.
    if (QTableWidgetItem* cell = ui_->vsfgGridCh->item(p, column)) {
        cell->setText(qs(text));
    }
}

void frmChMem::colourGroup() {
    // The label column and the position box share the group's colour, so both show which group is
    // on screen.
    const QColor colour = group() == RightGroup ? RightGroupColour : LeftGroupColour;
    QTableWidget* grid = ui_->vsfgGridCh;
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (QTableWidgetItem* label = grid->item(r, LabelColumn)) {
            label->setBackground(colour);
        }
    }
    QPalette palette = ui_->txtMemChNo->palette();
    palette.setColor(QPalette::Base, colour);
    ui_->txtMemChNo->setPalette(palette);
}

void frmChMem::applyChannelLock() {
    QTableWidget* grid = ui_->vsfgGridCh;
    // While locked a click still chooses the channel, but no cell is shown selected.
    if (ws_.channelsLocked()) {
        // The mode first: the selection of the shown channel is kept only while selecting is on.
        grid->setSelectionMode(QAbstractItemView::NoSelection);
        grid->clearSelection();
    } else {
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        selectShownRow(chNumNow_ % ChGroupSize);
    }
    // Cells are never edited in place, locked or not; changes go through the panel and the
    // actions.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void frmChMem::showLeftVfo() {
    // The VFO belongs to the left group: group 0, the VFO's grid position and the left VFO record
    // are set together before the redraw.
    optChMemGrp_[0]->setChecked(true);
    ui_->vscMemChNo->setValue(chpos::Vfo);
    chNumNow_ = chrec::LeftVfo;
    // The group colour comes first; ShowChInfoPara then fills the rows and the panel.
    colourGroup();
    showVfoRange();
    ShowChInfoPara();
    if (QTableWidgetItem* row = ui_->vsfgGridCh->item(chpos::Vfo, LabelColumn)) {
        ui_->vsfgGridCh->scrollToItem(row);
    }
}

void frmChMem::showVfoRange() {
    // The two range boxes show the settings' VFO low and high values as numbers.
    ui_->txtVfoRange_0->setText(QString::number(ws_.sysset.OptSel[slot::VfoLow]));
    ui_->txtVfoRange_1->setText(QString::number(ws_.sysset.OptSel[slot::VfoHigh]));
}

// The VFO is shown first, which clears its name as the radio does; after an open or a read the
// memory channels then come into view from channel 00. Showing a channel writes none of its
// bytes, so a save right after stores what was opened or read.
void frmChMem::showPassRecord() {
    showLeftVfo();
    // When the record passed on is the VFO itself nothing more is shown; otherwise that record is
    // shown and the grid scrolls back to its top.
    if (ws_.chMem.passShownRecord != chrec::LeftVfo) {
        showRecord(ws_.chMem.passShownRecord);
        ui_->vsfgGridCh->scrollToTop();
    }
}

// Both image notifications restart the view as the constructor does.
void frmChMem::imageDistributed() {
    showPassRecord();
}

void frmChMem::imageRenewed() {
    showPassRecord();
}

// The same group and channel, with the values an undo or a redo put back.
void frmChMem::workingCopiesRestored() {
    // The VFO range, read from the settings, is redrawn with the channels.
    showVfoRange();
    ShowChInfoPara();
}

void frmChMem::vsfgGridCh_Click(int row) {
    guard(ws_.log, "frmChMem->vsfgGridCh_Click", [&] {
        // Rows outside the group are ignored, such as -1 when the grid has no current row.
        if (row < 0 || row >= ChGroupSize) {
            return;
        }
        // The position is set first, then the record index from group and row, then the redraw;
        // scrolling last keeps the chosen row in view.
        ui_->vscMemChNo->setValue(row);
        chNumNow_ = recordIndexOf(group(), row);
        ChMemParaToShow(row);
        ui_->vsfgGridCh->scrollToItem(ui_->vsfgGridCh->item(row, LabelColumn));
    });
}

void frmChMem::vsfgGridCh_DblClick() {
    // The lock check runs before any change, and refused announces a refusal.
    if (actions_->refused(ChGridAction::Open)) {
        return;
    }
    guard(ws_.log, "frmChMem->vsfgGridCh_DblClick", [&] {
        // Only a closed channel is opened; setChecked does not emit clicked, so the handler is
        // called with true.
        if (!ui_->chkOpenCh->isChecked()) {
            ui_->chkOpenCh->setChecked(true);
            chkOpenCh_Click(true);
        }
    });
}

// Enter on a row: an empty channel is opened as ticking its open/close box does (which the lock
// may refuse); an open one is edited from its first field.
void frmChMem::enterRow() {
    // The row under the cursor is chosen first, so the check below sees that channel.
    vsfgGridCh_Click(ui_->vsfgGridCh->currentRow());
    if (!ui_->chkOpenCh->isChecked()) {
        vsfgGridCh_DblClick();
        // An opening by key is an action of its own, as a tick of the box is: undone alone,
        // not with the first edit of the channel it opened.
        guard(ws_.log, "EditHistory->Commit", [&] { ws_.history().commit(ws_); });
        return;
    }
    // Focus arrives with the tab reason, as if reached by Tab.
    ui_->txtRxFre->setFocus(Qt::TabFocusReason);
}

void frmChMem::showRecord(int recordIndex) {
    guard(ws_.log, "frmChMem->showRecord", [&] {
        // Record indices below ChGroupSize belong to the left group; positionOf gives the row, and
        // chNumNow_ is computed again from group and row.
        const int shownGroup = recordIndex < ChGroupSize ? 0 : RightGroup;
        const int row = positionOf(recordIndex);
        optChMemGrp_[static_cast<std::size_t>(shownGroup)]->setChecked(true);
        ui_->vscMemChNo->setValue(row);
        chNumNow_ = recordIndexOf(shownGroup, row);
        ShowChInfoPara();
        colourGroup();
        ui_->vsfgGridCh->scrollToItem(ui_->vsfgGridCh->item(row, LabelColumn));
    });
}

void frmChMem::optChMemGrp_Click(int index) {
    guard(ws_.log, "frmChMem->optChMemGrp_Click", [&] {
        // The position stays and only the group changes: position 7 moves from recordIndexOf(0, 7)
        // to recordIndexOf(1, 7).
        chNumNow_ = recordIndexOf(index, position());
        if (QTableWidgetItem* row = ui_->vsfgGridCh->item(position(), LabelColumn)) {
            ui_->vsfgGridCh->scrollToItem(row);
        }
        ShowChInfoPara();
        colourGroup();
    });
}

void frmChMem::chkOpenCh_Click(bool ticked) {
    guard(ws_.log, "frmChMem->chkOpenCh_Click", [&] {
        const int p = position();
        // applyOpenClose gets the default record and returns the state the record is left in,
        // which the box then shows whatever was clicked.
        ui_->chkOpenCh->setChecked(applyOpenClose(record(), ws_.chMem.DefChInfo, p, ticked));
        ChMemParaToShow(p);
    });
}

void frmChMem::chkLockOut_Click(bool ticked) {
    guard(ws_.log, "frmChMem->chkLockOut_Click", [&] {
        if (ChRecord* r = fieldRecord()) {
            // The box shows what applyLockout returns, not the click.
            ui_->chkLockOut->setChecked(applyLockout(*r, position(), ticked));
        }
    });
}

void frmChMem::txtRxFre_LostFocus() {
    guard(ws_.log, "frmChMem->txtRxFre_LostFocus", [&] {
        // Without a record for field edits, the typed text stays as it is and nothing is stored.
        if (!fieldRecord()) {
            return;
        }
        const FreLimits limits = ws_.chMem.limits(ws_.BandIndex);
        const std::string typed = ui_->txtRxFre->text().toStdString();
        // The typed text is first tidied by rxEntryText, then stored with the rest of the panel by
        // ChMemShowToPara, which also redraws.
        ui_->txtRxFre->setText(qs(rxEntryText(typed, limits)));
        ChMemShowToPara();
        const int64_t stored = record().rxFrequency();
        // The notice is given only when the box now shows the stored frequency, that is, when the
        // store worked. It says how the typed text differs and replaces any step notice on this
        // box.
        if (ui_->txtRxFre->text() == qs(formatFre(stored))) {
            showEntryNotice(ui_->txtRxFre, freEntryNotice(ws_.SoftFaceText, typed, stored,
                                                          ui_->cboRxStep->currentIndex(), limits));
        }
    });
}

void frmChMem::txtTxFre_LostFocus() {
    guard(ws_.log, "frmChMem->txtTxFre_LostFocus", [&] {
        if (!fieldRecord()) {
            return;
        }
        const FreLimits limits = ws_.chMem.limits(ws_.BandIndex);
        const std::string typed = ui_->txtTxFre->text().toStdString();
        // The same steps as the Rx box, with the Tx entry rules and the Tx step.
        ui_->txtTxFre->setText(qs(txEntryText(typed, limits)));
        ChMemShowToPara();
        const int64_t stored = record().txFrequency();
        if (ui_->txtTxFre->text() == qs(formatFre(stored))) {
            showEntryNotice(ui_->txtTxFre, freEntryNotice(ws_.SoftFaceText, typed, stored,
                                                          ui_->cboTxStep->currentIndex(), limits));
        }
    });
}

void frmChMem::txtOffset_LostFocus() {
    guard(ws_.log, "frmChMem->txtOffset_LostFocus", [&] {
        if (!fieldRecord()) {
            return;
        }
        const std::string typed = ui_->txtOffset->text().toStdString();
        // The offset's entry rules depend only on the band.
        ui_->txtOffset->setText(qs(offsetEntryText(typed, ws_.BandIndex)));
        ChMemShowToPara();
        const int64_t stored = record().offset();
        if (ui_->txtOffset->text() == qs(formatOffset(stored))) {
            showEntryNotice(ui_->txtOffset, offsetEntryNotice(ws_.SoftFaceText, typed, stored));
        }
    });
}

FrePanel frmChMem::frePanel() const {
    // A snapshot of the boxes as typed, with split read from the Split option.
    FrePanel panel;
    panel.rxText = ui_->txtRxFre->text().toStdString();
    panel.rxStep = ui_->cboRxStep->currentIndex();
    panel.split = optFreMode_[fremode::Split]->isChecked();
    panel.txText = ui_->txtTxFre->text().toStdString();
    panel.txStep = ui_->cboTxStep->currentIndex();
    panel.offsetText = ui_->txtOffset->text().toStdString();
    return panel;
}

void frmChMem::ChMemShowToPara() {
    FrePanel panel = frePanel();
    FreStepMoves moves;
    // The free function, not this member, stores the panel into the record and may rewrite the
    // panel's texts; guard returns whether it ran through.
    const bool stored = guard(ws_.log, "modChMem->ChMemShowToPara", [&] {
        moves = rq810::ChMemShowToPara(record(), panel, ws_.chMem.limits(ws_.BandIndex));
    });
    // What was stored before a failure stays stored, and its box shows it.
    ui_->txtRxFre->setText(qs(panel.rxText));
    ui_->txtTxFre->setText(qs(panel.txText));
    ui_->txtOffset->setText(qs(panel.offsetText));
    // Only a completed store redraws the panel and shows the step notices.
    if (stored) {
        ChMemParaToShow(position());
        // A step chosen earlier moves a frequency only now, whichever box was left: its box says
        // so. The box the user left then tells about its own entry.
        if (moves.rx) {
            showEntryNotice(ui_->txtRxFre, stepMoveNotice(ws_.SoftFaceText, *moves.rx));
        }
        if (moves.tx) {
            showEntryNotice(ui_->txtTxFre, stepMoveNotice(ws_.SoftFaceText, *moves.tx));
        }
    }
}

void frmChMem::optFreMode_Click(int mode) {
    guard(ws_.log, "frmChMem->optFreMode_Click", [&] {
        ChRecord* r = fieldRecord();
        if (!r) {
            return;
        }
        // chooseFreMode writes the mode into the record and returns what the Tx controls show for
        // it.
        const FreModeShown shown = chooseFreMode(*r, mode, frePanel());
        showTxControls(shown.txControls);
        ui_->txtTxFre->setText(qs(shown.txText));
        ui_->cboTxStep->setCurrentIndex(shown.txStep);
    });
}

void frmChMem::txtRxFre_Change(const QString& text) {
    guard(ws_.log, "frmChMem->txtRxFre_Change", [&] {
        // The grid follows the typing only while the text is numeric; other text leaves the cell
        // as it was.
        if (isNumeric(text.toStdString())) {
            setCell(position(), FrequencyColumn, text.toStdString());
        }
    });
}

void frmChMem::txtMemName_Change(const QString& text) {
    // The grid follows every keystroke of the name, but the record changes only when focus leaves
    // the box.
    guard(ws_.log, "frmSysSet->txtMemName_Change",
          [&] { setCell(position(), NameColumn, text.toStdString()); });
}

void frmChMem::txtMemName_LostFocus() {
    guard(ws_.log, "frmSysSet->txtMemName_LostFocus", [&] {
        ChRecord* r = fieldRecord();
        if (!r) {
            return;
        }
        // applyNameEntry returns the name actually stored, which the box and the grid then show in
        // place of the typed text.
        const std::string stored =
            applyNameEntry(*r, chNumNow_, ui_->txtMemName->text().toStdString());
        ui_->txtMemName->setText(qs(stored));
        setCell(position(), NameColumn, stored);
    });
}

QString frmChMem::currentTreeKey() const {
    return QString::fromLatin1(TreeKey);
}

bool frmChMem::eventFilter(QObject* watched, QEvent* event) {
    // Esc with no modifier in the panel returns focus to the grid; keys that a field handles
    // itself never reach the panel.
    if (watched == ui_->picChPanel && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        ui_->vsfgGridCh->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (watched == ui_->vsfgGridCh) {
        // Home and End, with or without Ctrl, go to the first and the last channel, not along
        // the row.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) &&
                (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::ControlModifier)) {
                // Home picks row 0 and End the grid's last row; vsfgGridCh_Click ignores a row
                // beyond the group.
                vsfgGridCh_Click(key->key() == Qt::Key_Home ? 0 : ui_->vsfgGridCh->rowCount() - 1);
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            // Set on a press of a cursor key and cleared by any other key event, so only the
            // cursor change caused by that key chooses a channel.
            cursorKeyPressed_ =
                event->type() == QEvent::KeyPress && movesCursor(static_cast<QKeyEvent*>(event));
        }
        // The grid's keys win over the same keys of the main window while the grid has focus.
        if (event->type() == QEvent::ShortcutOverride &&
            actions_->gridKey(static_cast<QKeyEvent*>(event), false)) {
            // Accepting the override makes Qt deliver the key to the grid as a key press instead
            // of firing the shortcut; the press then performs the action below.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress &&
            actions_->gridKey(static_cast<QKeyEvent*>(event), true)) {
            return true;
        }
        // Other grid events go to the base class, never to the field handlers below.
        return EditorWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut) {
        if (watched == ui_->txtRxFre) {
            txtRxFre_LostFocus();
        } else if (watched == ui_->txtTxFre) {
            txtTxFre_LostFocus();
        } else if (watched == ui_->txtOffset) {
            txtOffset_LostFocus();
        } else if (watched == ui_->txtMemName) {
            txtMemName_LostFocus();
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == ui_->txtRxFre) {
        // A double click in the Rx box runs the open/close handler with the box's current state,
        // which redraws the channel.
        chkOpenCh_Click(ui_->chkOpenCh->isChecked());
    }
    return EditorWindow::eventFilter(watched, event);
}

void frmChMem::showEvent(QShowEvent* event) {
    // The lock's selection mode is set each time the window is shown, before the base class
    // handles the show.
    applyChannelLock();
    EditorWindow::showEvent(event);
}

}  // namespace rq810

#include "channels/ui/frmChMem.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <functional>

#include "base/convert.h"
#include "base/errors.h"
#include "base/platform.h"
#include "channels/ch_mem.h"
#include "channels/ch_mem_face.h"
#include "channels/ch_show.h"
#include "channels/channel_csv.h"
#include "channels/channel_table_ops.h"
#include "channels/ctdcs.h"
#include "channels/frequency.h"
#include "sysset/sysset_face.h"
#include "text/ui/mnemonics.h"
#include "ui_frmChMem.h"
#include "workspace/edit_history.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

constexpr const char* TreeKey = "ChInfo";
constexpr int TwipsPerPixel = 15;
constexpr int LabelColumn = 0;
constexpr int FrequencyColumn = 1;
constexpr int NameColumn = 2;
constexpr int RightGroup = 1;

const QColor CurrentRowColour(232, 250, 184);
const QColor LeftGroupColour(246, 201, 248);
const QColor RightGroupColour(223, 243, 247);

// Entries of the window's own caption table.
namespace face {
constexpr int ChannelNumber = 4;
constexpr int OpenClose = 5;
constexpr int Frequency = 6;
constexpr int RxFrequency = 7;
constexpr int RxStep = 9;
constexpr int FirstStep = 11;
constexpr int TxFrequency = 22;
constexpr int TxStep = 23;
constexpr int Offset = 24;
constexpr int Reverse = 26;
constexpr int FirstFreMode = 27;
constexpr int Tones = 35;
constexpr int DecodeTone = 42;
constexpr int EncodeTone = 43;
constexpr int Option = 45;
constexpr int MemoryName = 46;
constexpr int LockOut = 47;
constexpr int BeatShift = 48;
constexpr int FmNarrow = 49;
constexpr int Power = 50;
constexpr int FirstPower = 51;
constexpr int ProgramVfo = 60;
constexpr int Scrambler = 63;
constexpr int FirstGroup = 70;
constexpr int OptSignal = 85;
constexpr int TwoToneEncode = 88;
constexpr int TwoToneDecode = 89;
constexpr int None = 90;
// The hidden signalling options: "None", "DTMF", "2-Tone".
constexpr std::array<int, 3> OptSignalItems{90, 86, 87};
}  // namespace face

// Catalogue entries.
namespace entry {
constexpr int ToneOff = 191;
constexpr int ChannelInfo = 292;
constexpr int MskCallList = 333;
constexpr int PttIdSort = 338;
constexpr int SpUnmute = 339;
constexpr int FirstSpUnmute = 340;
constexpr int MskCallListNone = 344;
constexpr int PttIdDtmf = 345;
constexpr int PttIdMsk = 347;
constexpr int DeleteChannel = 110;
constexpr int Cut = 590;
constexpr int Copy = 591;
constexpr int Paste = 592;
constexpr int PasteOtherGroup = 593;
constexpr int MoveUp = 594;
constexpr int MoveDown = 595;
constexpr int Insert = 596;
constexpr int Sort = 597;
constexpr int PasteStopped = 598;
constexpr int InsertRefused = 599;
constexpr int ClipboardErrors = 653;
constexpr int NoClipboardRows = 654;
}  // namespace entry

// The clipboard type of whole records; a paste prefers it to the CSV text beside it.
constexpr const char* ChannelMimeType = "application/x-rq810-channels";

std::string filled(std::string text, const std::vector<std::string>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::string mark = "%" + std::to_string(k + 1);
        if (const auto at = text.find(mark); at != std::string::npos) {
            text.replace(at, mark.size(), values[k]);
        }
    }
    return text;
}

// Entries of the system settings window's caption table.
namespace sysface {
constexpr int ScramblerFreq = 101;
constexpr int FirstScrambler = 102;
constexpr int Compand = 122;
}  // namespace sysface

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

int pixels(int twips) {
    return std::max(twips, 0) / TwipsPerPixel;
}

void fillNumbered(QComboBox* list, const std::string& first, int last) {
    list->clear();
    list->addItem(qs(first));
    for (int n = 1; n <= last; ++n) {
        list->addItem(QString::number(n));
    }
}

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

struct CheckWrite {
    const char* control;
    const char* label;
    void (*write)(ChRecord&, bool);
};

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

void clearEntryNotice(QLineEdit* box) {
    box->setStyleSheet({});
    box->setToolTip({});
}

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

// Enter, Return or Space on the grid: the channel under the keyboard cursor is chosen.
class ChooseKeys : public QObject {
  public:
    ChooseKeys(QObject* parent, std::function<void()> choose)
        : QObject(parent), choose_(std::move(choose)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) {
            return false;
        }
        choose_();
        return true;
    }

  private:
    std::function<void()> choose_;
};

}  // namespace

frmChMem::frmChMem(Workspace& ws, QWidget* parent)
    : EditorWindow(ws, "frmChMem->Form_QueryUnload", "frmChMem->Form_Activate", parent),
      ui_(std::make_unique<Ui::frmChMem>()) {
    ui_->setupUi(this);
    optChMemGrp_ = {ui_->optChMemGrp_0, ui_->optChMemGrp_1};
    optFreMode_ = {ui_->optFreMode_0, ui_->optFreMode_1, ui_->optFreMode_2, ui_->optFreMode_3};
    optOptSignal_ = {ui_->optOptSignal_0, ui_->optOptSignal_1, ui_->optOptSignal_2};
    recordFrames_ = {ui_->fraFre, ui_->fraProgVfo, ui_->fraCtDcs, ui_->fraOption,
                     ui_->fraOptSignal};

    QTableWidget* grid = ui_->vsfgGridCh;
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(grid, &QTableWidget::cellClicked, this,
            [this](int row, int) { vsfgGridCh_Click(row); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { vsfgGridCh_DblClick(); });
    // The keyboard chooses a channel as a click does: the row under the cursor is the channel
    // shown as the arrow, page and Home/End keys move it; Enter or Space shows it again.
    grid->installEventFilter(
        new ChooseKeys(grid, [this] { vsfgGridCh_Click(ui_->vsfgGridCh->currentRow()); }));
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (cursorKeyPressed_ && row != position()) {
            vsfgGridCh_Click(row);
        }
    });
    // Tab leaves the grid for the panel; Shift+Tab comes back.
    grid->setTabKeyNavigation(false);
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectShownRow(chNumNow_ % ChGroupSize); });
    grid->installEventFilter(this);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (ws_.channelsLocked()) {
            return;
        }
        // A right click outside the selection chooses that row first, as a left click would.
        const int row = ui_->vsfgGridCh->rowAt(at.y());
        const std::vector<int> selected = selectedPositions();
        if (row >= 0 && std::find(selected.begin(), selected.end(), row) == selected.end()) {
            vsfgGridCh_Click(row);
        }
        enableGridMenu();
        gridMenu_->popup(ui_->vsfgGridCh->viewport()->mapToGlobal(at));
    });
    for (int k = 0; k < static_cast<int>(optChMemGrp_.size()); ++k) {
        connect(optChMemGrp_[k], &QRadioButton::clicked, this, [this, k] { optChMemGrp_Click(k); });
    }
    connect(ui_->chkOpenCh, &QCheckBox::clicked, this, &frmChMem::chkOpenCh_Click);
    connect(ui_->chkLockOut, &QCheckBox::clicked, this, &frmChMem::chkLockOut_Click);
    for (const ListWrite& w : ListWrites) {
        connect(findChild<QComboBox*>(w.control), &QComboBox::activated, this,
                [this, &w](int i) { guard(ws_.log, w.label, [&] { w.write(record(), i); }); });
    }
    for (const CheckWrite& w : CheckWrites) {
        connect(findChild<QCheckBox*>(w.control), &QCheckBox::clicked, this,
                [this, &w](bool on) { guard(ws_.log, w.label, [&] { w.write(record(), on); }); });
    }
    for (int k = 0; k < static_cast<int>(optOptSignal_.size()); ++k) {
        connect(optOptSignal_[k], &QRadioButton::clicked, this, [this, k] {
            guard(ws_.log, "frmChMem->optOptSignal_Click",
                  [&] { record().setPttIdType(static_cast<unsigned>(k)); });
        });
    }
    for (int k = 0; k < static_cast<int>(optFreMode_.size()); ++k) {
        connect(optFreMode_[k], &QRadioButton::clicked, this, [this, k] { optFreMode_Click(k); });
    }
    connect(ui_->txtRxFre, &QLineEdit::textEdited, this, &frmChMem::txtRxFre_Change);
    connect(ui_->txtMemName, &QLineEdit::textEdited, this, &frmChMem::txtMemName_Change);
    for (QLineEdit* box : {ui_->txtRxFre, ui_->txtTxFre, ui_->txtOffset, ui_->txtMemName}) {
        box->installEventFilter(this);
    }
    for (QLineEdit* box : {ui_->txtRxFre, ui_->txtTxFre, ui_->txtOffset}) {
        connect(box, &QLineEdit::textEdited, box, [box] { clearEntryNotice(box); });
    }

    guard(ws_.log, "frmChMem->Form_Load", [&] { InitChMem(); });
    buildGridMenu();
    showLeftVfo();
    ws_.addObserver(this);
}

frmChMem::~frmChMem() {
    ws_.removeObserver(this);
    // Focus leaving the boxes while the window is torn down must not store anything.
    for (QLineEdit* box : {ui_->txtRxFre, ui_->txtTxFre, ui_->txtOffset, ui_->txtMemName}) {
        box->removeEventFilter(this);
    }
}

int frmChMem::position() const {
    return ui_->vscMemChNo->value();
}

int frmChMem::group() const {
    return optChMemGrp_[RightGroup]->isChecked() ? RightGroup : 0;
}

ChRecord& frmChMem::record() {
    return ws_.chMem.ChInfo.at(static_cast<std::size_t>(chNumNow_));
}

const std::string& frmChMem::face(int entry) const {
    return ws_.chMem.ChMemFaceText.at(static_cast<std::size_t>(entry));
}

const std::string& frmChMem::catalogue(int entry) const {
    return ws_.SoftFaceText[entry];
}

const std::string& frmChMem::sysSetFace(int entry) const {
    return ws_.sysset.SysSetFaceText.at(static_cast<std::size_t>(entry));
}

void frmChMem::InitChMem() {
    InitChMemFaceSeq(ws_.chMem, ws_.LanguageCode, ws_.log);
    // The scrambler captions belong to the settings window's table, which may not be filled yet.
    InitSysSetFaceSeq(ws_.sysset, ws_.LanguageCode, ws_.log);
    ChInfoInitFace();
    InitChMemList();
    GenCtdcsList();
    SetChGrid();
}

void frmChMem::ChInfoInitFace() {
    guard(ws_.log, "modChMem->ChInfoInitFace:", [&] {
        setWindowTitle(qs(catalogue(entry::ChannelInfo)));
        ui_->fraChInfo->setTitle(qs(catalogue(entry::ChannelInfo)));
        ui_->lblMemChNo->setText(qs(face(face::ChannelNumber)));
        ui_->chkOpenCh->setText(qs(face(face::OpenClose)));
        ui_->fraFre->setTitle(qs(face(face::Frequency)));
        ui_->lblRxFre->setText(qs(face(face::RxFrequency)));
        ui_->lblRxStep->setText(qs(face(face::RxStep)));
        ui_->lblTxFre->setText(qs(face(face::TxFrequency)));
        ui_->lblTxStep->setText(qs(face(face::TxStep)));
        ui_->lblOffset->setText(qs(face(face::Offset)));
        ui_->chkRev->setText(qs(face(face::Reverse)));
        for (int k = 0; k < static_cast<int>(optFreMode_.size()); ++k) {
            optFreMode_[k]->setText(qs(face(face::FirstFreMode + k)));
        }
        ui_->fraCtDcs->setTitle(qs(face(face::Tones)));
        ui_->lblCtdcsDec->setText(qs(face(face::DecodeTone)));
        ui_->lblCtdcsEnc->setText(qs(face(face::EncodeTone)));
        ui_->fraOption->setTitle(qs(face(face::Option)));
        ui_->lblMemName->setText(qs(face(face::MemoryName)));
        ui_->chkLockOut->setText(qs(face(face::LockOut)));
        ui_->chkBeatShift->setText(qs(face(face::BeatShift)));
        ui_->chkFmNarrow->setText(qs(face(face::FmNarrow)));
        ui_->lblPower->setText(qs(face(face::Power)));
        ui_->fraProgVfo->setTitle(qs(face(face::ProgramVfo)));
        ui_->fraCmx138->setTitle(qs(face(face::Scrambler)));
        for (int k = 0; k < static_cast<int>(optChMemGrp_.size()); ++k) {
            optChMemGrp_[k]->setText(qs(face(face::FirstGroup + k)));
        }
        ui_->fraOptSignal->setTitle(qs(face(face::OptSignal)));
        for (std::size_t k = 0; k < optOptSignal_.size(); ++k) {
            optOptSignal_[k]->setText(qs(face(face::OptSignalItems[k])));
        }
        ui_->lblOsTtEnc->setText(qs(face(face::TwoToneEncode)));
        ui_->lblOsTtDec->setText(qs(face(face::TwoToneDecode)));
        ui_->lblSpUnmute->setText(qs(catalogue(entry::SpUnmute)));
        ui_->lblPttIdSort->setText(qs(catalogue(entry::PttIdSort)));
        ui_->lblMskCallList->setText(qs(catalogue(entry::MskCallList)));
        ui_->lblScrFreSel->setText(qs(sysSetFace(sysface::ScramblerFreq)));
        ui_->chkCompand->setText(qs(sysSetFace(sysface::Compand)));
        assignMnemonics(this);
    });
}

void frmChMem::InitChMemList() {
    guard(ws_.log, "frmChMem->InitChMemList", [&] {
        ui_->cboPower->clear();
        for (unsigned k = 0; k < chlist::Power; ++k) {
            ui_->cboPower->addItem(qs(face(face::FirstPower + static_cast<int>(k))));
        }
        fillNumbered(ui_->cboOsTtEnc, face(face::None), chlist::TwoToneEncode - 1);
        fillNumbered(ui_->cboOsTtDec, face(face::None), chlist::TwoToneDecode - 1);
        ui_->cboSpUnmute->clear();
        for (unsigned k = 0; k < chlist::SpUnmute; ++k) {
            ui_->cboSpUnmute->addItem(qs(catalogue(entry::FirstSpUnmute + static_cast<int>(k))));
        }
        ui_->cboPttIdSort->clear();
        ui_->cboPttIdSort->addItem(qs(catalogue(entry::PttIdDtmf)));
        ui_->cboPttIdSort->addItem(qs(catalogue(entry::PttIdMsk)));
        fillNumbered(ui_->cboMskCallList, catalogue(entry::MskCallListNone),
                     chlist::MskCallList - 1);
        ui_->cboScrFreSel->clear();
        for (unsigned k = 0; k < chlist::Scrambler; ++k) {
            ui_->cboScrFreSel->addItem(
                qs(sysSetFace(sysface::FirstScrambler + static_cast<int>(k))));
        }
        for (QComboBox* list : {ui_->cboRxStep, ui_->cboTxStep}) {
            list->clear();
            for (int k = 0; k < StepCount; ++k) {
                list->addItem(qs(face(face::FirstStep + k)));
            }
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
        for (const std::string& name : CtdcsName(catalogue(entry::ToneOff))) {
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
        grid->clear();
        grid->setRowCount(0);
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
        if (rows > 0 && columns > FrequencyColumn) {
            grid->setCurrentCell(0, FrequencyColumn);
        }
    });
}

void frmChMem::ShowChInfoPara() {
    guard(ws_.log, "modChMem->ShowChInfoPara", [&] {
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
    for (QLineEdit* box : {ui_->txtRxFre, ui_->txtTxFre, ui_->txtOffset}) {
        clearEntryNotice(box);
    }
    guard(ws_.log, "modChMem->ChMemParaToShow", [&] {
        markRow(p);
        ui_->txtMemChNo->setText(qs(positionLabel(p)));
        ui_->vscMemChNo->setValue(p);
        const ChShowValues v = showChRecord(record(), chNumNow_);
        if (!v.open) {
            ui_->chkOpenCh->setChecked(false);
            for (QGroupBox* frame : recordFrames_) {
                frame->setEnabled(false);
            }
            setCell(p, FrequencyColumn, {});
            setCell(p, NameColumn, {});
            ui_->txtMemName->clear();
            return;
        }
        showValues(v);
        ui_->txtMemName->setText(qs(v.name));
        setCell(p, NameColumn, v.name);
        ui_->chkOpenCh->setChecked(true);
        for (QGroupBox* frame : recordFrames_) {
            frame->setEnabled(true);
        }
    });
}

void frmChMem::showValues(const ChShowValues& v) {
    ui_->txtRxFre->setText(qs(v.rxText));
    setCell(position(), FrequencyColumn, v.rxText);
    ui_->cboRxStep->setCurrentIndex(v.rxStep);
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

void frmChMem::showTxControls(bool txControls) {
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
    if (p < 0 || p >= grid->rowCount()) {
        raiseError(err::IndexOutOfRange, "vsfgGridCh", "no grid row for the channel position");
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = LabelColumn + 1; c < grid->columnCount(); ++c) {
            if (QTableWidgetItem* cell = grid->item(r, c)) {
                cell->setBackground(r == p ? QBrush(CurrentRowColour) : QBrush());
            }
        }
    }
    // The grid's cursor and selection stay on the channel the panel shows.
    if (grid->columnCount() > FrequencyColumn) {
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
        grid->selectionModel()->select(
            grid->model()->index(p, FrequencyColumn),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void frmChMem::setCell(int p, int column, const std::string& text) {
    if (QTableWidgetItem* cell = ui_->vsfgGridCh->item(p, column)) {
        cell->setText(qs(text));
    }
}

void frmChMem::colourGroup() {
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
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void frmChMem::showLeftVfo() {
    optChMemGrp_[0]->setChecked(true);
    ui_->vscMemChNo->setValue(chpos::Vfo);
    chNumNow_ = chrec::LeftVfo;
    colourGroup();
    showVfoRange();
    ShowChInfoPara();
    if (QTableWidgetItem* row = ui_->vsfgGridCh->item(chpos::Vfo, LabelColumn)) {
        ui_->vsfgGridCh->scrollToItem(row);
    }
}

void frmChMem::showVfoRange() {
    ui_->txtVfoRange_0->setText(QString::number(ws_.sysset.OptSel[slot::VfoLow]));
    ui_->txtVfoRange_1->setText(QString::number(ws_.sysset.OptSel[slot::VfoHigh]));
}

void frmChMem::imageDistributed() {
    showLeftVfo();
}

void frmChMem::imageRenewed() {
    showLeftVfo();
}

// The same group and channel, with the values an undo or a redo put back.
void frmChMem::workingCopiesRestored() {
    showVfoRange();
    ShowChInfoPara();
}

void frmChMem::vsfgGridCh_Click(int row) {
    guard(ws_.log, "frmChMem->vsfgGridCh_Click", [&] {
        if (row < 0 || row >= ChGroupSize) {
            return;
        }
        ui_->vscMemChNo->setValue(row);
        chNumNow_ = recordIndexOf(group(), row);
        ChMemParaToShow(row);
        ui_->vsfgGridCh->scrollToItem(ui_->vsfgGridCh->item(row, LabelColumn));
    });
}

void frmChMem::vsfgGridCh_DblClick() {
    if (refused(ChGridAction::Open)) {
        return;
    }
    guard(ws_.log, "frmChMem->vsfgGridCh_DblClick", [&] {
        if (!ui_->chkOpenCh->isChecked()) {
            ui_->chkOpenCh->setChecked(true);
            chkOpenCh_Click(true);
        }
    });
}

void frmChMem::showRecord(int recordIndex) {
    guard(ws_.log, "frmChMem->showRecord", [&] {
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
        ui_->chkOpenCh->setChecked(applyOpenClose(record(), ws_.chMem.DefChInfo, p, ticked));
        ChMemParaToShow(p);
    });
}

void frmChMem::chkLockOut_Click(bool ticked) {
    guard(ws_.log, "frmChMem->chkLockOut_Click",
          [&] { ui_->chkLockOut->setChecked(applyLockout(record(), position(), ticked)); });
}

void frmChMem::txtRxFre_LostFocus() {
    guard(ws_.log, "frmChMem->txtRxFre_LostFocus", [&] {
        const FreLimits limits = ws_.chMem.limits(ws_.BandIndex);
        const std::string typed = ui_->txtRxFre->text().toStdString();
        ui_->txtRxFre->setText(qs(rxEntryText(typed, limits)));
        ChMemShowToPara();
        const int64_t stored = record().rxFrequency();
        if (ui_->txtRxFre->text() == qs(formatFre(stored))) {
            showEntryNotice(ui_->txtRxFre, freEntryNotice(ws_.SoftFaceText, typed, stored,
                                                          ui_->cboRxStep->currentIndex(), limits));
        }
    });
}

void frmChMem::txtTxFre_LostFocus() {
    guard(ws_.log, "frmChMem->txtTxFre_LostFocus", [&] {
        const FreLimits limits = ws_.chMem.limits(ws_.BandIndex);
        const std::string typed = ui_->txtTxFre->text().toStdString();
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
        const std::string typed = ui_->txtOffset->text().toStdString();
        ui_->txtOffset->setText(qs(offsetEntryText(typed, ws_.BandIndex)));
        ChMemShowToPara();
        const int64_t stored = record().offset();
        if (ui_->txtOffset->text() == qs(formatOffset(stored))) {
            showEntryNotice(ui_->txtOffset, offsetEntryNotice(ws_.SoftFaceText, typed, stored));
        }
    });
}

FrePanel frmChMem::frePanel() const {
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
    const bool stored = guard(ws_.log, "modChMem->ChMemShowToPara", [&] {
        moves = rq810::ChMemShowToPara(record(), panel, ws_.chMem.limits(ws_.BandIndex));
    });
    // What was stored before a failure stays stored, and its box shows it.
    ui_->txtRxFre->setText(qs(panel.rxText));
    ui_->txtTxFre->setText(qs(panel.txText));
    ui_->txtOffset->setText(qs(panel.offsetText));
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
        const FreModeShown shown = chooseFreMode(record(), mode, frePanel());
        showTxControls(shown.txControls);
        ui_->txtTxFre->setText(qs(shown.txText));
        ui_->cboTxStep->setCurrentIndex(shown.txStep);
    });
}

void frmChMem::txtRxFre_Change(const QString& text) {
    guard(ws_.log, "frmChMem->txtRxFre_Change", [&] {
        if (isNumeric(text.toStdString())) {
            setCell(position(), FrequencyColumn, text.toStdString());
        }
    });
}

void frmChMem::txtMemName_Change(const QString& text) {
    guard(ws_.log, "frmSysSet->txtMemName_Change",
          [&] { setCell(position(), NameColumn, text.toStdString()); });
}

void frmChMem::txtMemName_LostFocus() {
    guard(ws_.log, "frmSysSet->txtMemName_LostFocus", [&] {
        const std::string stored =
            applyNameEntry(record(), chNumNow_, ui_->txtMemName->text().toStdString());
        ui_->txtMemName->setText(qs(stored));
        setCell(position(), NameColumn, stored);
    });
}

QString frmChMem::currentTreeKey() const {
    return QString::fromLatin1(TreeKey);
}

bool frmChMem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->vsfgGridCh) {
        // Home and End go to the first and the last channel, not along the row.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) &&
                key->modifiers() == Qt::NoModifier) {
                vsfgGridCh_Click(key->key() == Qt::Key_Home ? 0 : ui_->vsfgGridCh->rowCount() - 1);
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            cursorKeyPressed_ =
                event->type() == QEvent::KeyPress && movesCursor(static_cast<QKeyEvent*>(event));
        }
        // The grid's keys win over the same keys of the main window while the grid has focus.
        if (event->type() == QEvent::ShortcutOverride &&
            gridKey(static_cast<QKeyEvent*>(event), false)) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && gridKey(static_cast<QKeyEvent*>(event), true)) {
            return true;
        }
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
        chkOpenCh_Click(ui_->chkOpenCh->isChecked());
    }
    return EditorWindow::eventFilter(watched, event);
}

void frmChMem::showEvent(QShowEvent* event) {
    applyChannelLock();
    EditorWindow::showEvent(event);
}

}  // namespace rq810

namespace rq810 {

void frmChMem::buildGridMenu() {
    gridMenu_ = new QMenu(this);
    gridMenu_->setObjectName("mnuGrid");
    struct Item {
        const char* name;
        int text;
        QKeySequence keys;
        std::function<void()> run;
    };
    const Item items[] = {
        {"mnuGridCut", entry::Cut, QKeySequence::Cut, [this] { cutRows(); }},
        {"mnuGridCopy", entry::Copy, QKeySequence::Copy, [this] { copyRows(); }},
        {"mnuGridPaste", entry::Paste, QKeySequence::Paste, [this] { pasteRows(); }},
        {"mnuGridPasteOther", entry::PasteOtherGroup, {}, [this] { pasteIntoOtherGroup(); }},
        {"mnuGridDelete", entry::DeleteChannel, QKeySequence(Qt::Key_Delete),
         [this] { deleteRows(); }},
        {nullptr, 0, {}, {}},
        {"mnuGridMoveUp", entry::MoveUp, QKeySequence(Qt::CTRL | Qt::Key_Up),
         [this] { moveRows(-1); }},
        {"mnuGridMoveDown", entry::MoveDown, QKeySequence(Qt::CTRL | Qt::Key_Down),
         [this] { moveRows(1); }},
        {"mnuGridInsert", entry::Insert, QKeySequence(Qt::Key_Insert), [this] { insertRow(); }},
    };
    for (const Item& item : items) {
        if (!item.name) {
            gridMenu_->addSeparator();
            continue;
        }
        // The keys are the grid's own (see gridKey); the menu only shows them.
        QString text = qs(catalogue(item.text));
        if (!item.keys.isEmpty()) {
            text += '\t' + item.keys.toString(QKeySequence::NativeText);
        }
        QAction* action = gridMenu_->addAction(text);
        action->setObjectName(item.name);
        connect(action, &QAction::triggered, this, item.run);
    }
    QMenu* sort = gridMenu_->addMenu(qs(catalogue(entry::Sort)));
    sort->setObjectName("mnuGridSort");
    QAction* byFrequency = sort->addAction(qs(face(face::RxFrequency)));
    byFrequency->setObjectName("mnuGridSortFrequency");
    connect(byFrequency, &QAction::triggered, this, [this] { sortRows(false); });
    QAction* byName = sort->addAction(qs(face(face::MemoryName)));
    byName->setObjectName("mnuGridSortName");
    connect(byName, &QAction::triggered, this, [this] { sortRows(true); });
}

// A move or an insert the table would refuse here is shown disabled; an insert refused for an
// occupied channel 99 stays enabled, so the user hears why.
void frmChMem::enableGridMenu() {
    const std::vector<int> positions = selectedPositions();
    for (const auto& [name, step] : {std::pair{"mnuGridMoveUp", -1}, {"mnuGridMoveDown", 1}}) {
        ChTable probe = ws_.chMem.ChInfo;
        gridMenu_->findChild<QAction*>(name)->setEnabled(
            moveChannels(probe, group(), positions, step));
    }
    ChTable probe = ws_.chMem.ChInfo;
    gridMenu_->findChild<QAction*>("mnuGridInsert")
        ->setEnabled(insertChannel(probe, group(), position()) != ChInsertResult::NotMemory);
}

// Under the lock the keys stay the grid's: a copy runs, the others are refused.
bool frmChMem::gridKey(QKeyEvent* event, bool perform) {
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    std::function<void()> run;
    if (event->matches(QKeySequence::Copy)) {
        run = [this] { copyRows(); };
    } else if (event->matches(QKeySequence::Cut)) {
        run = [this] { cutRows(); };
    } else if (event->matches(QKeySequence::Paste)) {
        run = [this] { pasteRows(); };
    } else if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        run = [this] { deleteRows(); };
    } else if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        run = [this] { insertRow(); };
    } else if (ctrl && event->key() == Qt::Key_Up) {
        run = [this] { moveRows(-1); };
    } else if (ctrl && event->key() == Qt::Key_Down) {
        run = [this] { moveRows(1); };
    } else {
        return false;
    }
    if (perform) {
        run();
    }
    return true;
}

std::vector<int> frmChMem::selectedPositions() const {
    std::vector<int> rows;
    for (const QModelIndex& i : ui_->vsfgGridCh->selectionModel()->selectedIndexes()) {
        if (i.row() < ChGroupSize) {
            rows.push_back(i.row());
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        rows.push_back(position());
    }
    return rows;
}

void frmChMem::selectPositions(const std::vector<int>& positions) {
    QTableWidget* grid = ui_->vsfgGridCh;
    if (grid->selectionMode() == QAbstractItemView::NoSelection) {
        return;
    }
    QItemSelection selection;
    for (int p : positions) {
        const QModelIndex cell = grid->model()->index(p, FrequencyColumn);
        selection.select(cell, cell);
    }
    grid->selectionModel()->select(selection,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void frmChMem::tell(const std::string& text) {
    if (messages_) {
        messages_->show(catalogue(entry::ChannelInfo), text, MsgIcon::Information, MsgButtons::Ok);
    }
}

bool frmChMem::refused(ChGridAction action) {
    if (!lockRefuses(ws_, action)) {
        return false;
    }
    emit channelLockRefused();
    return true;
}

void frmChMem::gridOperation(const char* label, const std::function<void()>& operation) {
    guard(ws_.log, label, [&] {
        ws_.history().commit(ws_);
        operation();
        ws_.history().commit(ws_);
        ws_.notifyRestored();
    });
}

void frmChMem::copyRows() {
    if (refused(ChGridAction::Copy)) {
        return;
    }
    guard(ws_.log, "frmChMem->CopyChannels", [&] {
        const std::vector<int> positions = selectedPositions();
        std::vector<int> records;
        for (int p : positions) {
            records.push_back(recordIndexOf(group(), p));
        }
        const std::string raw = encodeClips(copyChannels(ws_.chMem.ChInfo, group(), positions));
        auto* data = new QMimeData;
        data->setData(ChannelMimeType, QByteArray(raw.data(), static_cast<qsizetype>(raw.size())));
        data->setText(qs(exportChannelRecords(ws_.chMem.ChInfo, records)));
        QApplication::clipboard()->setMimeData(data);
    });
}

void frmChMem::cutRows() {
    if (refused(ChGridAction::Cut)) {
        return;
    }
    copyRows();
    deleteRows();
}

void frmChMem::deleteRows() {
    if (refused(ChGridAction::Delete)) {
        return;
    }
    const std::vector<int> positions = selectedPositions();
    gridOperation("frmChMem->DeleteChannels", [&] {
        closeChannels(ws_.chMem.ChInfo, group(), positions, ws_.chMem.DefChInfo);
    });
    selectPositions(positions);
}

void frmChMem::pasteRows() {
    if (refused(ChGridAction::Paste)) {
        return;
    }
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) {
        return;
    }
    const int start = position();
    std::vector<int> written;
    const std::optional<std::vector<ChClip>> clips =
        data->hasFormat(ChannelMimeType) ? decodeClips(data->data(ChannelMimeType).toStdString())
                                         : std::nullopt;
    if (clips) {
        std::optional<int> stoppedAt;
        gridOperation("frmChMem->PasteChannels", [&] {
            const ChPasteResult r = pasteChannels(ws_.chMem.ChInfo, group(), start, *clips);
            written = r.written;
            stoppedAt = r.stoppedAt;
        });
        selectPositions(written);
        if (stoppedAt) {
            tell(filled(catalogue(entry::PasteStopped),
                        {std::to_string(written.size()), std::to_string(clips->size()),
                         positionLabel(*stoppedAt)}));
        }
        return;
    }
    if (!data->hasText()) {
        return;
    }
    // Text from elsewhere: rows from the current one down, with the import's rules and words.
    const ChCsvRetarget text = retargetChannelCsv(data->text().toStdString(), group(), start);
    if (!text.recognised) {
        tell(catalogue(entry::NoClipboardRows));
        return;
    }
    const ChMemState& ch = ws_.chMem;
    ChImportOptions options;
    options.group = group();
    options.locationBase = 1;
    const ChImportResult result = importChannels(
        text.text, {ch.ChInfo, ch.ChInfo, ch.DefChInfo, ch.RxFreMin, ch.RxFreMax, ws_.BandIndex},
        options);
    std::string words;
    for (const CsvIssue& issue : result.issues) {
        words += describeIssue(issue, ws_.SoftFaceText) + "\n";
    }
    if (!result.ok()) {
        tell(catalogue(entry::ClipboardErrors) + "\n\n" + words);
        return;
    }
    gridOperation("frmChMem->PasteChannels", [&] { ws_.chMem.ChInfo = result.table; });
    for (int k = 0; k < text.rows; ++k) {
        written.push_back(start + k);
    }
    selectPositions(written);
    if (text.dropped > 0) {
        const int last = start + text.rows - 1;
        words += filled(catalogue(entry::PasteStopped),
                        {std::to_string(text.rows), std::to_string(text.rows + text.dropped),
                         positionLabel(std::max(last, start))}) +
                 "\n";
    }
    if (!words.empty()) {
        tell(words);
    }
}

void frmChMem::pasteIntoOtherGroup() {
    if (refused(ChGridAction::Paste)) {
        return;
    }
    const int other = 1 - group();
    optChMemGrp_[static_cast<std::size_t>(other)]->setChecked(true);
    optChMemGrp_Click(other);
    pasteRows();
}

void frmChMem::moveRows(int step) {
    if (refused(ChGridAction::Move)) {
        return;
    }
    std::vector<int> positions = selectedPositions();
    bool moved = false;
    gridOperation("frmChMem->MoveChannels", [&] {
        moved = moveChannels(ws_.chMem.ChInfo, group(), positions, step);
        if (!moved) {
            return;
        }
        // The shown channel travels with its record.
        const int shown = position();
        if (std::find(positions.begin(), positions.end(), shown) != positions.end()) {
            ui_->vscMemChNo->setValue(shown + step);
            chNumNow_ += step;
        }
        for (int& p : positions) {
            p += step;
        }
    });
    if (moved) {
        ui_->vsfgGridCh->scrollToItem(ui_->vsfgGridCh->item(position(), LabelColumn));
    }
    selectPositions(positions);
}

void frmChMem::insertRow() {
    if (refused(ChGridAction::Insert)) {
        return;
    }
    ChInsertResult result = ChInsertResult::NotMemory;
    gridOperation("frmChMem->InsertChannel",
                  [&] { result = insertChannel(ws_.chMem.ChInfo, group(), position()); });
    if (result == ChInsertResult::LastOccupied) {
        tell(catalogue(entry::InsertRefused));
    }
}

void frmChMem::sortRows(bool byName) {
    if (refused(ChGridAction::Sort)) {
        return;
    }
    const std::vector<int> positions = selectedPositions();
    // A selection of one row sorts its whole block; a range sorts within the block it starts in.
    const ChBlock block = blockOf(positions.front());
    const int first = positions.size() > 1 ? positions.front() : block.first;
    const int last = positions.size() > 1 ? std::min(positions.back(), block.last) : block.last;
    gridOperation("frmChMem->SortChannels", [&] {
        sortChannels(ws_.chMem.ChInfo, group(), first, last,
                     byName ? ChSortKey::Name : ChSortKey::RxFrequency);
    });
    if (positions.size() > 1) {
        std::vector<int> range;
        for (int p = first; p <= last; ++p) {
            range.push_back(p);
        }
        selectPositions(range);
    }
}

}  // namespace rq810

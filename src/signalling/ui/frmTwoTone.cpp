/*
 * Builds the 2-Tone window from three parts: an encode grid of 32 rows, decode sets with a text
 * box and a scroll bar per field, and the decoder lists with their other settings. The numbered
 * controls are found once by name and kept in sets_ and decoders_. Grid edits go through
 * EncCellDelegate. It asks beforeEdit which editor to open and passes the result to afterEdit,
 * which applies the twotone_rules entry functions and then redraws the grid. Decode boxes and bars
 * both feed decodeEntered. InitTwoToneOpt rebuilds the grid and refills every control with signals
 * blocked, so showing the data does not store anything.
 */
#include "signalling/ui/frmTwoTone.h"

#include <QColor>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <exception>

#include "app/channel_lock.h"
#include "signalling/twotone.h"
#include "signalling/twotone_face.h"
#include "text/ui/mnemonics.h"
#include "ui_frmTwoTone.h"

namespace rq810 {

namespace {

constexpr int GridRows = TwoToneEncRows::rows;
// Seven columns: the row number, then the six value columns ttcol::ATone through ttcol::LongTime.
constexpr int GridColumns = 7;
constexpr int TwipsPerInch = 1440;
const QColor ClickedRowColour(230, 230, 240);

struct DecodeFieldInfo {
    const char* name;  // the part of the control names after the type prefix and "Tt"
    TtDecField field;
    TtRange range;
};
// The order of these entries sets the field index f used by sets_ boxes and bars, by the labels in
// InitTwoToneFace, and by decodeEntered.
constexpr std::array<DecodeFieldInfo, frmTwoTone::DecodeFields> DecodeFieldInfos{{
    {"AFre", TtDecField::ToneA, TtToneRange},
    {"BFre", TtDecField::ToneB, TtToneRange},
    {"CFre", TtDecField::ToneC, TtToneRange},
    {"DFre", TtDecField::ToneD, TtToneRange},
    {"ATime", TtDecField::FirstTime, TtTimeRange},
    {"BTime", TtDecField::SecondTime, TtTimeRange},
    {"SpaceTime", TtDecField::Interval, TtIntervalRange},
    {"LongTime", TtDecField::LongTime, TtTimeRange},
}};
// Only set 1's tone A bar pages by ten.
constexpr int WidePageStep = 10;

// The three lists of a decoder, by their part of the control names.
constexpr std::array<const char*, 3> DecoderListNames{"Comb", "Respond", "Beep"};

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

template <std::size_t N>
QStringList texts(const std::array<std::string, N>& entries) {
    QStringList out;
    for (const std::string& e : entries) {
        out << qs(e);
    }
    return out;
}

// Gives the numbers first through last inclusive, so numbers(1, 3) is "1", "2", "3"; it is empty
// when last is below first.
QStringList numbers(int first, int last) {
    QStringList out;
    for (int n = first; n <= last; ++n) {
        out << QString::number(n);
    }
    return out;
}

// List position equals the entry number; each entry is shown as its delay in milliseconds.
QStringList riseDelays() {
    QStringList out;
    for (int entry = 0; entry <= ttlist::RiseDelayLast; ++entry) {
        out << QString::number(twoToneRiseDelayMs(entry));
    }
    return out;
}

// A control of a numbered family, found by its name; a missing one is a failure of the caller.
template <class T>
T* required(const QObject* window, const QString& name) {
    // findChild also searches nested children, so controls placed on the decode set tabs are found
    // too.
    T* found = window->findChild<T*>(name);
    if (found == nullptr) {
        // A missing control raises the index error, naming both the window and the control name
        // that was looked for.
        raiseError(err::IndexOutOfRange, "frmTwoTone", name.toStdString());
    }
    return found;
}

void fillList(QComboBox* list, const QStringList& entries, int value, int fallback) {
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(entries);
    // A stored value outside the list shows the fallback, which is not checked. For example, with
    // four entries a value of 9 shows the fallback.
    list->setCurrentIndex(value >= 0 && value < list->count() ? value : fallback);
}

// Cell editors of the encode grid: typed text for the tones, lists for the times. The window
// decides which, and applies what the editor ends with.
class EncCellDelegate : public QStyledItemDelegate {
  public:
    // Keeps a reference to the window, which must outlive the delegate; the delegate is parented
    // to the grid.
    EncCellDelegate(frmTwoTone& window, QObject* parent)
        : QStyledItemDelegate(parent), window_(window) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                          const QModelIndex& index) const override {
        // The window chooses the editor. With None no editor is returned, so the cell cannot be
        // edited.
        switch (window_.beforeEdit(index.row(), index.column())) {
            case frmTwoTone::CellEditor::Text: {
                auto* edit = new QLineEdit(parent);
                edit->setAlignment(Qt::AlignCenter);
                return edit;
            }
            case frmTwoTone::CellEditor::List: {
                auto* list = new QComboBox(parent);
                list->addItems(frmTwoTone::timeListTexts(index.column()));
                // A choice ends the edit, as a click in a drop-down cell list does.
                auto* self = const_cast<EncCellDelegate*>(this);
                connect(list, &QComboBox::activated, self, [self, list] {
                    emit self->commitData(list);
                    emit self->closeEditor(list);
                });
                return list;
            }
            case frmTwoTone::CellEditor::None:
                break;
        }
        return nullptr;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data().toString();
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            // Picks the list entry whose text matches the cell. An empty cell matches nothing, so
            // findText gives -1 and no entry is chosen.
            list->setCurrentIndex(list->findText(text));
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(text);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* /*model*/,
                      const QModelIndex& index) const override {
        // The model is left alone and the window stores the value. A list passes its chosen
        // position; a text editor passes -1, because tones are read from the text.
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            window_.afterEdit(index.row(), index.column(), list->currentText(),
                              list->currentIndex());
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            window_.afterEdit(index.row(), index.column(), edit->text(), -1);
        }
    }

  private:
    frmTwoTone& window_;
};

}  // namespace

frmTwoTone::frmTwoTone(Workspace& ws, QWidget* parent)
    : EditorWindow(ws, "frmTwoTone->Form_QueryUnload", "frmTwoTone->Form_Activate", parent),
      ui_(std::make_unique<Ui::frmTwoTone>()) {
    guard(ws_.log, "frmTwoTone->Form_Load", [&] {
        ui_->setupUi(this);
        // The rise delay keeps its value but stays out of the user's sight.
        ui_->fraTtOthersHidden->hide();
        findControls();
        // The grid takes ownership of the delegate through its parent.
        ui_->vsfgTwoToneEnc->setItemDelegate(new EncCellDelegate(*this, ui_->vsfgTwoToneEnc));
        // Only keys open an editor here; a mouse click opens one through gridClicked instead.
        ui_->vsfgTwoToneEnc->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                             QAbstractItemView::AnyKeyPressed);
        ui_->vsfgTwoToneEnc->setSelectionMode(QAbstractItemView::SingleSelection);
        ui_->vsfgTwoToneEnc->verticalHeader()->hide();
        connectHandlers();
        // Called before InitTwoToneFace, which reads TwoToneFaceText from the same ws_.twoTone.
        InitTwoToneFaceSeq(ws_.twoTone, ws_.LanguageCode, ws_.log);
        InitTwoToneFace();
        InitTwoToneOpt();
    });
    ws_.addObserver(this);
}

frmTwoTone::~frmTwoTone() {
    ws_.removeObserver(this);
}

void frmTwoTone::findControls() {
    // Names are the family prefix, the field name and a set number from 0. For example, set 2's
    // interval gives "txtTtSpaceTime_2" and "vscTtSpaceTime_2".
    for (int s = 0; s < DecodeSets; ++s) {
        DecodeControls& set = sets_[static_cast<std::size_t>(s)];
        for (std::size_t f = 0; f < DecodeFieldInfos.size(); ++f) {
            const QString name = DecodeFieldInfos[f].name;
            set.boxes[f] = required<QLineEdit>(this, QString("txtTt%1_%2").arg(name).arg(s));
            set.bars[f] = required<QScrollBar>(this, QString("vscTt%1_%2").arg(name).arg(s));
        }
    }
    for (int j = 0; j < Decoders; ++j) {
        for (std::size_t item = 0; item < DecoderListNames.size(); ++item) {
            // Decoder lists are numbered across all sets in one run, for example "cboTtComb_3".
            decoders_[static_cast<std::size_t>(j)][item] =
                required<QComboBox>(this, QString("cboTt%1_%2").arg(DecoderListNames[item]).arg(j));
        }
    }
}

void frmTwoTone::connectHandlers() {
    QTableWidget* grid = ui_->vsfgTwoToneEnc;
    connect(grid, &QTableWidget::cellClicked, this, &frmTwoTone::gridClicked);

    for (int j = 0; j < Decoders; ++j) {
        for (int item = 0; item < static_cast<int>(DecoderListNames.size()); ++item) {
            QComboBox* list =
                decoders_[static_cast<std::size_t>(j)][static_cast<std::size_t>(item)];
            // j counts decoders across all sets. j / ttdec::Decoders + 1 gives the 1-based set,
            // and j % ttdec::Decoders the decoder within it. For example, j = ttdec::Decoders + 1
            // is the second decoder of set 2.
            connect(list, &QComboBox::currentIndexChanged, this, [this, j, item](int index) {
                if (index >= 0) {
                    ws_.twoTone.TwoToneDecSet.sets.set(
                        j / ttdec::Decoders + 1, ttdec::decoderItem(j % ttdec::Decoders, item),
                        static_cast<uint8_t>(index));
                }
            });
        }
    }

    for (int s = 0; s < DecodeSets; ++s) {
        const DecodeControls& set = sets_[static_cast<std::size_t>(s)];
        for (int f = 0; f < DecodeFields; ++f) {
            QLineEdit* box = set.boxes[static_cast<std::size_t>(f)];
            QScrollBar* bar = set.bars[static_cast<std::size_t>(f)];
            const QString name = DecodeFieldInfos[static_cast<std::size_t>(f)].name;
            // These labels name the failing handler in the log.
            const std::string boxLabel = "frmTwoTone->txtTt" + name.toStdString() + "_LostFocus";
            const std::string barLabel = "frmTwoTone->vscTt" + name.toStdString() + "_Change";
            connect(box, &QLineEdit::editingFinished, this, [this, s, f, box, boxLabel] {
                guard(ws_.log, boxLabel, [&] { decodeEntered(s, f, box->text()); });
            });
            // The bar's value is first written as text and then read back by the entry rule, so
            // scrolling and typing store through one path. For example, 15000 becomes "1500.0" and
            // is stored as 15000.
            connect(bar, &QScrollBar::valueChanged, this, [this, s, f, box, barLabel](int value) {
                guard(ws_.log, barLabel, [&] {
                    box->setText(qs(TenthsText(value)));
                    decodeEntered(s, f, box->text());
                });
            });
        }
    }

    connect(ui_->chkTtTxTone, &QCheckBox::toggled, this, [this](bool checked) {
        guard(ws_.log, "frmTwoTone->chkTtTxTone_Click",
              [&] { ws_.twoTone.TwoToneDecSet.txSideTone = checked ? 1 : 0; });
    });
    connect(ui_->chkTtTxBeep, &QCheckBox::toggled, this, [this](bool checked) {
        guard(ws_.log, "frmTwoTone->chkTtTxBeep_Click",
              [&] { ws_.twoTone.TwoToneDecSet.txBeep = checked ? 1 : 0; });
    });
    connect(ui_->cboTtAutoRst, &QComboBox::currentIndexChanged, this, [this](int index) {
        guard(ws_.log, "frmTwoTone->cboTtAutoRst_Click", [&] {
            if (index >= 0) {
                ws_.twoTone.TwoToneDecSet.autoReset = static_cast<uint8_t>(index);
            }
        });
    });
    connect(ui_->cboTtRiseDly, &QComboBox::currentIndexChanged, this, [this](int index) {
        guard(ws_.log, "frmTwoTone->cboTtRiseDly_Click", [&] {
            if (index >= 0) {
                ws_.twoTone.TwoToneDecSet.txRiseDelay = static_cast<uint8_t>(index);
            }
        });
    });
    connect(ui_->sstabTwoTone, &QTabWidget::currentChanged, this, [this] {
        guard(ws_.log, "frmTwoTone->sstabTwoTone_Click", [&] { announceTreeNode(); });
    });
}

void frmTwoTone::InitTwoToneFace() {
    guard(ws_.log, "frmTwoTone->InitTwoToneFace", [&] {
        const TwoToneFace& f = ws_.twoTone.TwoToneFaceText;
        setWindowTitle(qs(f.caption));
        for (int i = 0; i < ui_->sstabTwoTone->count(); ++i) {
            ui_->sstabTwoTone->setTabText(i, qs(f.outerTabs.at(static_cast<std::size_t>(i))));
        }
        for (int s = 0; s < ui_->sstabTwoToneDec->count(); ++s) {
            ui_->sstabTwoToneDec->setTabText(s,
                                             qs(f.decodeSetTabs.at(static_cast<std::size_t>(s))));
        }
        const std::array<const std::string*, 3> listLabels{&f.lblTtComb, &f.lblTtRespond,
                                                           &f.lblTtBeep};
        for (int j = 0; j < Decoders; ++j) {
            required<QGroupBox>(this, QString("fraDec_%1").arg(j))
                ->setTitle(qs(f.decoderFrames.at(static_cast<std::size_t>(j % ttdec::Decoders))));
            for (std::size_t item = 0; item < DecoderListNames.size(); ++item) {
                required<QLabel>(this, QString("lblTt%1_%2").arg(DecoderListNames[item]).arg(j))
                    ->setText(qs(*listLabels[item]));
            }
        }
        // Ordered like DecodeFieldInfos so that index k labels the matching field.
        const std::array<const std::string*, DecodeFields> fieldLabels{
            &f.toneLabels[0], &f.toneLabels[1], &f.toneLabels[2],  &f.toneLabels[3],
            &f.lblTtATime,    &f.lblTtBTime,    &f.lblTtSpaceTime, &f.lblTtLongTime};
        for (int s = 0; s < DecodeSets; ++s) {
            for (std::size_t k = 0; k < DecodeFieldInfos.size(); ++k) {
                required<QLabel>(this, QString("lblTt%1_%2").arg(DecodeFieldInfos[k].name).arg(s))
                    ->setText(qs(*fieldLabels[k]));
            }
        }
        ui_->chkTtTxTone->setText(qs(f.chkTtTxTone));
        ui_->chkTtTxBeep->setText(qs(f.chkTtTxBeep));
        ui_->lblTtRiseDly->setText(qs(f.lblTtRiseDly));
        ui_->lblTtAutoRst->setText(qs(f.lblTtAutoRst));
        assignMnemonics(this);
    });
}

int frmTwoTone::twipsToPixels(int twips) const {
    // Integer division truncates. At 96 dpi, 1440 twips give 96 pixels and 300 twips give 20.
    return twips * logicalDpiY() / TwipsPerInch;
}

void frmTwoTone::SetTwoToneGrid() {
    guard(ws_.log, "frmTwoTone->SetTwoToneGrid", [&] {
        QTableWidget* grid = ui_->vsfgTwoToneEnc;
        const QSignalBlocker quiet(grid);
        // clear() removes every item; new items are made below, and ShowTwoToneEncTbl relies on
        // them existing.
        grid->clear();
        grid->setColumnCount(GridColumns);
        grid->setRowCount(GridRows);
        QStringList header = qs(ws_.twoTone.TwoToneFaceText.gridHeader).split('|');
        // Missing titles in the '|'-separated header are padded with empty text, so there is
        // always one title for each of the seven columns.
        while (header.size() < GridColumns) {
            header << QString();
        }
        grid->setHorizontalHeaderLabels(header);
        grid->horizontalHeader()->setFixedHeight(twipsToPixels(ttgrid::HeaderRowHeight));
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->verticalHeader()->setDefaultSectionSize(twipsToPixels(ttgrid::DataRowHeight));
        for (int c = 0; c < GridColumns; ++c) {
            grid->setColumnWidth(
                c, twipsToPixels(ttgrid::ColumnWidths.at(static_cast<std::size_t>(c))));
        }
        for (int row = 0; row < GridRows; ++row) {
            auto* number = new QTableWidgetItem(QString::number(row + 1));
            // The number cell lacks ItemIsEditable, so it never opens an editor.
            number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            number->setTextAlignment(Qt::AlignCenter);
            grid->setItem(row, 0, number);
            for (int c = ttcol::ATone; c <= ttcol::LongTime; ++c) {
                auto* cell = new QTableWidgetItem;
                cell->setTextAlignment(Qt::AlignCenter);
                grid->setItem(row, c, cell);
            }
        }
        // Every rebuild puts the current cell back on row 1's A tone; workingCopiesRestored puts
        // it back where it was.
        grid->setCurrentCell(0, ttcol::ATone);
        ShowTwoToneEncTbl();
    });
}

void frmTwoTone::ShowTwoToneEncTbl() {
    guard(ws_.log, "modTwoTone->ShowTwoToneEncTbl", [&] {
        QTableWidget* grid = ui_->vsfgTwoToneEnc;
        const TwoToneEncRows& enc = ws_.twoTone.TwoToneEncTbl;
        for (int row = 0; row < GridRows; ++row) {
            for (int c = ttcol::ATone; c <= ttcol::LongTime; ++c) {
                // Grid rows count from 0 and the rules' rows from 1; an out-of-range value shows
                // as an empty cell.
                grid->item(row, c)->setText(qs(TwoToneEncCellText(enc, row + 1, c)));
            }
        }
    });
}

void frmTwoTone::gridClicked(int gridRow, int column) {
    guard(ws_.log, "frmTwoTone->vsfgTwoToneEnc_Click:", [&] {
        QTableWidget* grid = ui_->vsfgTwoToneEnc;
        // The highlight is removed from every row first, so a click is never left with a stale
        // mark, even when nothing new gets marked.
        for (int row = 0; row < GridRows; ++row) {
            for (int c = ttcol::ATone; c <= ttcol::LongTime; ++c) {
                grid->item(row, c)->setBackground(QBrush());
            }
        }
        // While channels are locked, or when the number column is clicked, no row is marked and no
        // editor opens.
        if (ws_.channelsLocked() || column < ttcol::ATone || column > ttcol::LongTime) {
            return;
        }
        for (int c = ttcol::ATone; c <= ttcol::LongTime; ++c) {
            grid->item(gridRow, c)->setBackground(ClickedRowColour);
        }
        // The clicked cell opens its own editor, so the time lists are reachable by mouse; the
        // edit rules refuse the times of a row without a tone.
        grid->edit(grid->model()->index(gridRow, column));
    });
}

frmTwoTone::CellEditor frmTwoTone::beforeEdit(int gridRow, int column) {
    return guardOr(ws_.log, "frmTwoTone->vsfgTwoToneEnc_BeforeEdit:", CellEditor::None, [&] {
        // The number column and any column past the last never get an editor.
        if (column < ttcol::ATone || column > ttcol::LongTime) {
            return CellEditor::None;
        }
        // While locked the text may be typed, but nothing of it is stored.
        if (ws_.channelsLocked()) {
            return CellEditor::Text;
        }
        // A time column of a row that has neither tone in range gets no editor.
        if (!TwoToneEncCellEditable(ws_.twoTone.TwoToneEncTbl, gridRow + 1, column)) {
            return CellEditor::None;
        }
        return column == ttcol::ATone || column == ttcol::BTone ? CellEditor::Text
                                                                : CellEditor::List;
    });
}

// The list given to the cell editor, in the same order as the positions TwoToneEncTimeChosen
// accepts.
QStringList frmTwoTone::timeListTexts(int column) {
    QStringList out;
    for (const std::string& text : TwoToneTimeListTexts(column)) {
        out << qs(text);
    }
    return out;
}

void frmTwoTone::afterEdit(int gridRow, int column, const QString& text, int position) {
    // Looked up before the try block so that the catch can empty this cell.
    QTableWidgetItem* cell = ui_->vsfgTwoToneEnc->item(gridRow, column);
    guard(ws_.log, "frmTwoTone->vsfgTwoToneEnc_AfterEdit", [&] {
        try {
            // The typed text stays in sight, but the lock refuses to store it.
            if (lockRefuses(ws_, ChGridAction::EncodeEdit)) {
                cell->setText(text);
                emit channelLockRefused();
                return;
            }
            TwoToneEncRows& enc = ws_.twoTone.TwoToneEncTbl;
            if (column == ttcol::ATone || column == ttcol::BTone) {
                // Empty text clears the row or the B tone, as the entry rule says. Other text is
                // read in tenths, and the row's out-of-range times take their defaults.
                TwoToneEncToneEntered(enc, gridRow + 1, column, text.toStdString());
            } else {
                TwoToneEncTimeChosen(enc, gridRow + 1, column, position);
            }
            // The whole grid is redrawn, because one entry can change other cells of its row.
            ShowTwoToneEncTbl();
        } catch (...) {
            // On failure the edited cell is emptied, and the error is rethrown so that guard logs
            // it.
            if (cell != nullptr) {
                cell->setText(QString());
            }
            throw;
        }
    });
}

void frmTwoTone::decodeEntered(int set, int field, const QString& text) {
    const DecodeControls& controls = sets_[static_cast<std::size_t>(set)];
    // Sets are 1-based in the rules. The stored value is returned, which is the fallback when the
    // text is out of range or not a number.
    const int value = TwoToneDecEntered(ws_.twoTone, set + 1,
                                        DecodeFieldInfos[static_cast<std::size_t>(field)].field,
                                        text.toStdString());
    QScrollBar* bar = controls.bars[static_cast<std::size_t>(field)];
    {
        // Signals are blocked so that moving the bar does not fire valueChanged and enter this
        // method again.
        const QSignalBlocker quiet(bar);
        bar->setValue(value);
    }
    // The box is rewritten in one-decimal form, so "1500.04" is stored as 15000 and shown as
    // "1500.0".
    controls.boxes[static_cast<std::size_t>(field)]->setText(qs(TenthsText(value)));
}

void frmTwoTone::InitTwoToneOpt() {
    guard(ws_.log, "frmTwoTone->InitTwoToneOpt", [&] {
        // The grid is rebuilt first, which also puts its current cell back on row 1.
        SetTwoToneGrid();

        const TwoToneState& tt = ws_.twoTone;
        const TwoToneFace& f = tt.TwoToneFaceText;
        const std::array<QStringList, 3> entries{texts(f.combEntries), texts(f.respondEntries),
                                                 numbers(1, ttdec::ListSizes[2])};
        for (int j = 0; j < Decoders; ++j) {
            const int set = j / ttdec::Decoders + 1;
            for (int item = 0; item < static_cast<int>(entries.size()); ++item) {
                const int offset = ttdec::decoderItem(j % ttdec::Decoders, item);
                fillList(decoders_[static_cast<std::size_t>(j)][static_cast<std::size_t>(item)],
                         entries[static_cast<std::size_t>(item)],
                         tt.TwoToneDecSet.sets.at(set, offset),
                         tt.TwoToneDefSet.dec.sets.at(set, offset));
            }
        }

        for (int s = 0; s < DecodeSets; ++s) {
            const DecodeControls& controls = sets_[static_cast<std::size_t>(s)];
            for (std::size_t k = 0; k < DecodeFieldInfos.size(); ++k) {
                const QSignalBlocker quiet(controls.boxes[k]);
                controls.boxes[k]->setText(
                    qs(TenthsText(TwoToneDecShownValue(tt, s + 1, DecodeFieldInfos[k].field))));
            }
        }

        const TwoToneDecData& dec = tt.TwoToneDecSet;
        {
            const QSignalBlocker quietTone(ui_->chkTtTxTone);
            const QSignalBlocker quietBeep(ui_->chkTtTxBeep);
            // The side tone shows as checked only for exactly 1, while the beep shows as checked
            // for any value other than 0.
            ui_->chkTtTxTone->setChecked(dec.txSideTone == 1);
            ui_->chkTtTxBeep->setChecked(dec.txBeep != 0);
        }
        fillList(ui_->cboTtRiseDly, riseDelays(), dec.txRiseDelay,
                 tt.TwoToneDefSet.dec.txRiseDelay);
        // Position 0 is the off text, and position n shows and stores n.
        fillList(ui_->cboTtAutoRst,
                 QStringList{qs(f.autoRstOff)} + numbers(1, ttlist::AutoResetLast), dec.autoReset,
                 tt.TwoToneDefSet.dec.autoReset);

        for (int s = 0; s < DecodeSets; ++s) {
            const DecodeControls& controls = sets_[static_cast<std::size_t>(s)];
            for (std::size_t k = 0; k < DecodeFieldInfos.size(); ++k) {
                QScrollBar* bar = controls.bars[k];
                const QSignalBlocker quiet(bar);
                // The range is set before the value, so the value is not clamped to an old range.
                // Both stay within the field's range.
                bar->setRange(DecodeFieldInfos[k].range.min, DecodeFieldInfos[k].range.max);
                bar->setSingleStep(1);
                // Only set 0's first field, tone A, pages by ten; every other bar moves by 1.
                bar->setPageStep(s == 0 && k == 0 ? WidePageStep : 1);
                bar->setValue(TwoToneDecShownValue(tt, s + 1, DecodeFieldInfos[k].field));
            }
        }
    });
}

// The encode grid keeps its cell and its scroll position.
void frmTwoTone::workingCopiesRestored() {
    QTableWidget* grid = ui_->vsfgTwoToneEnc;
    // Saved before InitTwoToneOpt rebuilds the grid and moves its current cell to row 1. A row or
    // column of -1 means there was no current cell, and the rebuilt one is kept.
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    const int scrolled = grid->verticalScrollBar()->value();
    InitTwoToneOpt();
    if (row >= 0 && column >= 0) {
        grid->setCurrentCell(row, column);
    }
    grid->verticalScrollBar()->setValue(scrolled);
}

void frmTwoTone::selectTab(int index) {
    // The tab index is passed on to selectExistingTab on the outer tab widget.
    selectExistingTab(ui_->sstabTwoTone, index);
}

QString frmTwoTone::currentTreeKey() const {
    // The key is looked up in TreeKeys, whose order follows the outer tabs.
    return treeKeyOfTab(ui_->sstabTwoTone, TreeKeys);
}

}  // namespace rq810

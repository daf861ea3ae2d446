/*
 * Builds the comparison window in code. It compares the workspace's document with the other image
 * and lists the differing entries in a five-column table, filtered by area. refresh recomputes
 * entries_ and rebuilds the area list, then fillTable filters entries_ into shown_. Because shown_
 * maps table rows back to entries, the selection, the take and the double-click all read it by
 * row. As a workspace observer, the window reruns refresh on each notification, and refreshing_
 * stops a notification that arrives during a refresh from starting another. filling_ and taken_
 * together keep Take disabled after a take until the user changes the selection.
 */
#include "compare/ui/frmCompare.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "base/error_log.h"
#include "compare/compare_document.h"
#include "text/fill_in.h"
#include "text/soft_face_entries.h"
#include "text/ui/tab_order.h"

namespace rq810 {

namespace {

// Item data of the combo's first entry, meaning no area filter; real areas are numbered from 0 up,
// so -1 cannot clash with one.
constexpr int AllAreas = -1;
// Fits a 1024 x 720 screen with the main window's frame around it.
constexpr int WindowWidth = 960;
constexpr int WindowHeight = 560;
// Area, item, field, this document's value and the other's value; the header labels, the cell
// array and the width array all use this count.
constexpr int ColumnCount = 5;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// What names an entry across comparisons, whatever its values.
auto entryKey(const CompareEntry& e) {
    // std::tie builds a tuple of references, so two keys compare member by member with ==. The
    // values are left out, so an entry still matches after its values change.
    return std::tie(e.area, e.record, e.item, e.field, e.kind);
}

}  // namespace

frmCompare::frmCompare(Workspace& ws, const MemoryImage& other, QString otherName, QWidget* parent)
    : QWidget(parent, Qt::Window), ws_(ws), other_(other), otherName_(std::move(otherName)) {
    setObjectName(QStringLiteral("frmCompare"));
    // Closing destroys the window, and the destructor then removes it from the workspace's
    // observers.
    setAttribute(Qt::WA_DeleteOnClose);
    cboArea_ = new QComboBox(this);
    cboArea_->setObjectName(QStringLiteral("cboArea"));
    chkShowAll_ = new QCheckBox(this);
    chkShowAll_->setObjectName(QStringLiteral("chkShowAll"));
    lblCount_ = new QLabel(this);
    lblCount_->setObjectName(QStringLiteral("lblCount"));
    // Starts with no rows; fillTable sets the row count.
    grdCompare_ = new QTableWidget(0, ColumnCount, this);
    grdCompare_->setObjectName(QStringLiteral("grdCompare"));
    grdCompare_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCompare_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCompare_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdCompare_->verticalHeader()->hide();
    grdCompare_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grdCompare_->horizontalHeader()->setStretchLastSection(true);
    cmdTakeOther_ = new QPushButton(this);
    cmdTakeOther_->setObjectName(QStringLiteral("cmdTakeOther"));
    cmdClose_ = new QPushButton(this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    lblNotice_ = new QLabel(this);
    lblNotice_->setObjectName(QStringLiteral("lblNotice"));

    auto* top = new QHBoxLayout;
    top->addWidget(cboArea_);
    top->addWidget(chkShowAll_);
    top->addStretch();
    top->addWidget(lblCount_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdTakeOther_);
    bottom->addWidget(lblNotice_);
    bottom->addStretch();
    bottom->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdCompare_);
    layout->addLayout(bottom);
    resize(WindowWidth, WindowHeight);
    keepTabOrderByLayout(this);

    // A new area only refilters entries_, while toggling Show all compares again, because its flag
    // is passed to compareDocument.
    connect(cboArea_, &QComboBox::currentIndexChanged, this, &frmCompare::fillTable);
    connect(chkShowAll_, &QCheckBox::toggled, this, &frmCompare::refresh);
    connect(grdCompare_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmCompare::selectionChanged);
    // The column is dropped; a double-click anywhere on a row acts on that row's entry.
    connect(grdCompare_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { grdCompare_DblClick(row); });
    connect(cmdTakeOther_, &QPushButton::clicked, this, &frmCompare::cmdTakeOther_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
    // Registered before the first refresh so no workspace change is missed; the destructor removes
    // it.
    ws_.addObserver(this);
    refresh();
    // Widths are set after the first refresh; with the last section stretching, the last column
    // takes any width left over.
    const int widths[ColumnCount] = {140, 110, 230, 190, 190};
    for (int c = 0; c < ColumnCount; ++c) {
        grdCompare_->setColumnWidth(c, widths[c]);
    }
}

frmCompare::~frmCompare() {
    ws_.removeObserver(this);
}

void frmCompare::applyTexts() {
    const SoftFaceCatalogue& t = ws_.SoftFaceText;
    // The title carries the other image's name after the translated text.
    setWindowTitle(qs(t[cmptext::WindowTitle]) + QStringLiteral(" - ") + otherName_);
    grdCompare_->setHorizontalHeaderLabels(
        {qs(t[cmptext::AreaColumn]), qs(t[cmptext::ItemColumn]), qs(t[cmptext::FieldColumn]),
         qs(t[cmptext::ThisDocument]), qs(t[cmptext::TheOther])});
    cmdTakeOther_->setText(qs(t[cmptext::TakeOther]));
    chkShowAll_->setText(qs(t[cmptext::ShowAll]));
    cmdClose_->setText(qs(t[text::CloseButton]));
}

void frmCompare::refresh() {
    // Taking values runs passes that notify again; one refresh at a time.
    if (refreshing_) {
        return;
    }
    refreshing_ = true;
    guard(ws_.log, "frmCompare->refresh", [&] {
        applyTexts();
        // Recomputed in full each time; the Show all box decides what compareDocument returns.
        entries_ = compareDocument(ws_, other_, chkShowAll_->isChecked());
        // The area chosen before the rebuild is read first so it can be restored. Before the combo
        // has any item, currentData is invalid and all areas is assumed.
        const int chosen =
            cboArea_->currentData().isValid() ? cboArea_->currentData().toInt() : AllAreas;
        // Blocks currentIndexChanged while the combo is cleared and refilled, which would
        // otherwise call fillTable on every change; fillTable runs once at the end instead.
        const QSignalBlocker quiet(cboArea_);
        cboArea_->clear();
        cboArea_->addItem(qs(ws_.SoftFaceText[cmptext::AllAreas]), AllAreas);
        for (int area = 0; area < CompareAreaCount; ++area) {
            const bool present =
                std::any_of(entries_.begin(), entries_.end(),
                            [area](const auto& e) { return static_cast<int>(e.area) == area; });
            // An area is listed only when some entry has it, except the chosen one. That area
            // stays listed even with no entries left, so the user's choice survives a take that
            // removes its last difference.
            if (present || area == chosen) {
                cboArea_->addItem(
                    qs(compareAreaText(ws_.SoftFaceText, static_cast<CompareArea>(area))), area);
            }
        }
        // findData gives -1 when the chosen value is absent, and max turns that into index 0, all
        // areas.
        cboArea_->setCurrentIndex(std::max(0, cboArea_->findData(chosen)));
    });
    // Reset after guard returns, so later notifications refresh again.
    refreshing_ = false;
    // Runs outside the flag and once per refresh, with the combo's signal no longer blocked.
    fillTable();
}

void frmCompare::fillTable() {
    const int area = cboArea_->currentData().isValid() ? cboArea_->currentData().toInt() : AllAreas;
    // The selection follows its entries, not the row numbers they had.
    std::vector<CompareEntry> selected;
    // Selected rows are mapped through shown_ as it stood before this refill; a row past its end
    // is skipped.
    for (const QModelIndex& index : grdCompare_->selectionModel()->selectedRows()) {
        if (index.row() < static_cast<int>(shown_.size())) {
            selected.push_back(shown_[static_cast<std::size_t>(index.row())]);
        }
    }
    // Makes selectionChanged ignore the clearing and reselection below, so taken_ and the notice
    // stay as they are.
    filling_ = true;
    grdCompare_->clearSelection();
    shown_.clear();
    for (const CompareEntry& e : entries_) {
        if (area == AllAreas || static_cast<int>(e.area) == area) {
            shown_.push_back(e);
        }
    }
    grdCompare_->setRowCount(static_cast<int>(shown_.size()));
    for (int row = 0; row < static_cast<int>(shown_.size()); ++row) {
        const CompareEntry& e = shown_[static_cast<std::size_t>(row)];
        // The band row says what it means, as the command line's line does.
        const std::string field = e.note.empty() ? e.field : e.field + ": " + e.note;
        const std::string cells[ColumnCount] = {e.areaText, e.item, field, e.valueA, e.valueB};
        for (int c = 0; c < ColumnCount; ++c) {
            grdCompare_->setItem(row, c, new QTableWidgetItem(qs(cells[c])));
        }
        // An entry that was selected before is selected again wherever it now lands, matched by
        // entryKey. Entries that are no longer listed are simply not reselected.
        if (std::any_of(selected.begin(), selected.end(),
                        [&e](const CompareEntry& s) { return entryKey(s) == entryKey(e); })) {
            grdCompare_->selectionModel()->select(
                grdCompare_->model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    filling_ = false;
    lblCount_->setText(
        qs(fillIn(ws_.SoftFaceText[cmptext::Count], {std::to_string(shown_.size())})));
    // Take is enabled from the restored selection and taken_.
    enableTake();
}

void frmCompare::selectionChanged() {
    if (filling_) {
        return;
    }
    // A selection made by the user clears the taken state and the notice, making Take available
    // again.
    taken_ = false;
    lblNotice_->clear();
    enableTake();
}

void frmCompare::enableTake() {
    cmdTakeOther_->setEnabled(!taken_ && grdCompare_->selectionModel()->hasSelection());
}

void frmCompare::cmdTakeOther_Click() {
    guard(ws_.log, "frmCompare->cmdTakeOther_Click", [&] {
        // A set gives quick membership tests for the row loop below.
        QSet<int> rows;
        for (const QModelIndex& index : grdCompare_->selectionModel()->selectedRows()) {
            rows.insert(index.row());
        }
        std::vector<CompareEntry> chosen;
        // Walking shown_ in order puts the chosen entries in table order, not in the order they
        // were selected.
        for (int row = 0; row < static_cast<int>(shown_.size()); ++row) {
            if (rows.contains(row)) {
                chosen.push_back(shown_[static_cast<std::size_t>(row)]);
            }
        }
        // An empty result means no refusal, and the notice is cleared.
        const std::optional<std::string> refusal = takeOtherValues(ws_, other_, chosen);
        lblNotice_->setText(qs(refusal.value_or(std::string())));
        // Keeps Take disabled through the refresh, because the reselection runs under filling_.
        taken_ = true;
    });
    // Runs after guard returns, so the table and the area list are rebuilt from the changed
    // document.
    refresh();
}

void frmCompare::grdCompare_DblClick(int row) {
    // Rejects rows outside shown_, such as those from a stale signal.
    if (row < 0 || row >= static_cast<int>(shown_.size())) {
        return;
    }
    const CompareEntry& e = shown_[static_cast<std::size_t>(row)];
    // Only entries with a record of 0 or more name a channel; the others do nothing on
    // double-click.
    if (e.record >= 0) {
        emit showChannel(e.record);
    }
}

}  // namespace rq810

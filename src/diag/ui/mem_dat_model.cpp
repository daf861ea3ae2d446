/*
 * Maps the grid onto a Qt table. Column 0 holds each row's label, and columns 1 to MemDatColumns
 * hold one byte each, so a cell's address is its row times MemDatColumns plus its column less one.
 * Text, colour and tip are asked of the grid on every data call, and none of them is kept here. An
 * edit goes through the grid into the workspace image. cellsChanged tells attached views to redraw
 * all byte cells after the grid has changed by some other path.
 */
#include "diag/ui/mem_dat_model.h"

#include <QColor>

namespace rq810 {

namespace {
constexpr int LabelColumn = 0;
// The label column plus one column per byte.
constexpr int ColumnCount = MemDatColumns + 1;
}  // namespace

MemDatModel::MemDatModel(Workspace& ws, MemDatGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), ws_(ws), grid_(grid) {}

int MemDatModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.rowCount();
}

int MemDatModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

int MemDatModel::addressAt(const QModelIndex& index) const {
    if (!index.isValid() || index.column() == LabelColumn) {
        return -1;
    }
    // With 16 byte columns, row 2, column 5 gives 2 * 16 + 5 - 1 = 36 (0x24). Cells of the last
    // row past the grid's end get -1 through hasCell.
    const int address = index.row() * MemDatColumns + index.column() - 1;
    return grid_.hasCell(address) ? address : -1;
}

QModelIndex MemDatModel::indexOf(int address) const {
    // The inverse of addressAt: address 36 with 16 byte columns gives row 2, column 5.
    return index(address / MemDatColumns, address % MemDatColumns + 1);
}

QVariant MemDatModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignCenter);
    }
    if (index.column() == LabelColumn) {
        return role == Qt::DisplayRole ? QString::fromStdString(MemDatGrid::rowLabel(index.row()))
                                       : QVariant{};
    }
    const int address = addressAt(index);
    if (address < 0) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString::fromStdString(grid_.cellText(address));
        case Qt::ForegroundRole:
            // Bytes the grid reports as changed draw red, and all others draw black.
            return QColor(grid_.isRed(address) ? QColor(255, 0, 0) : QColor(0, 0, 0));
        case Qt::ToolTipRole: {
            const std::string text = grid_.cellText(address);
            // An empty cell gets no tip, so CellTipHint is only asked about cells that show a
            // value.
            if (text.empty()) {
                return {};
            }
            return QString::fromStdString(CellTipHint(ws_.log, address, text));
        }
        default:
            return {};
    }
}

QVariant MemDatModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section == LabelColumn) {
        return QStringLiteral("Addr");
    }
    // A byte column is headed by its offset in the row, in uppercase hexadecimal: section 11 is
    // headed "A".
    return QString::number(section - 1, 16).toUpper();
}

Qt::ItemFlags MemDatModel::flags(const QModelIndex& index) const {
    if (index.column() == LabelColumn) {
        // Labels can be neither selected nor edited.
        return Qt::ItemIsEnabled;
    }
    if (addressAt(index) < 0) {
        // Cells past the grid's end are inert: not enabled, not selectable, not editable.
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool MemDatModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int address = addressAt(index);
    if (role != Qt::EditRole || address < 0) {
        return false;
    }
    // The edit runs under guardOr, tagged with the viewer's edit handler name and with false as
    // its fallback. Only an edit the grid stored redraws the cell and reports success to the view.
    const bool stored = guardOr(ws_.log, "frmMemDat->vsfgGridMemDat_AfterEdit", false, [&] {
        return grid_.editCell(ws_.TempData, address, value.toString().toStdString());
    });
    if (stored) {
        emit dataChanged(index, index);
    }
    return stored;
}

void MemDatModel::cellsChanged() {
    if (rowCount() > 0) {
        // Covers the first byte column of the first row through the last column of the last row.
        // It is skipped on an empty grid, where row -1 would give an invalid index.
        emit dataChanged(index(0, 1), index(rowCount() - 1, ColumnCount - 1));
    }
}

}  // namespace rq810

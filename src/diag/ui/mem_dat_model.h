#pragma once
// The viewer's table: a label column and 16 byte columns over the grid's cells, so a refresh of
// the whole image is one model reset of the changed range instead of thousands of items.

#include <QAbstractTableModel>

#include "diag/mem_dat.h"
#include "workspace/workspace.h"

namespace rq810 {

class MemDatModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    MemDatModel(Workspace& ws, MemDatGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The address of a byte cell; -1 for the label column and cells past the highest address.
    int addressAt(const QModelIndex& index) const;
    QModelIndex indexOf(int address) const;
    // The grid's cells changed: every byte cell is drawn again.
    void cellsChanged();

  private:
    Workspace& ws_;
    MemDatGrid& grid_;
};

}  // namespace rq810

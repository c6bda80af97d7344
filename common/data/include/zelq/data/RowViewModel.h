#pragma once
// The item model of a result table seen through a TRowView: one row per view row, one column
// per shown field, for QTableView and QTreeView (flat: no row has children). Cells are read on
// demand from the shared table or the view's group rows; nothing is copied per cell, and no
// size hint is given per row, so the views keep fixed row heights (uniformRowHeights,
// QHeaderView::Fixed). User-interface thread only.
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

#include "zelq/data/RowView.h"

namespace zelq::data {

class TRowViewModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum {
    GroupRole = Qt::UserRole + 1,  // bool: a group or total row
    RecordRole,                    // int: the record behind a data row, -1 for group rows
    LevelRole,                     // int: 0 total, 1 … group levels; data rows below them
    NumberRole,                    // double: the cell as a number
  };
  // How a shown column reads its field.
  struct TColumn {
    int Field = -1;
    QString Header;
    TViewKind Kind = vkText;
    bool ShowInGroups = true;               // number columns that are not summed show nothing in group rows
    std::function<QString(double)> Format;  // number columns; empty: the general format
  };

  using QAbstractTableModel::QAbstractTableModel;

  // Shows the rows the view holds now; after each Load of the view, call it again (it resets the
  // model). The view must outlive the model or be replaced by another call. Without columns,
  // one column per field, headed by its name.
  void SetView(const TRowView* iView, std::vector<TColumn> iColumns = {});
  const TRowView* View() const { return FView; }
  const std::vector<TColumn>& Columns() const { return FColumns; }
  // The shown text of a cell, as the grid, the print and the exports show it.
  QString CellText(int iRow, int iColumn) const;

  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole = Qt::DisplayRole) const override;

private:
  const TRowView* FView = nullptr;
  std::vector<TColumn> FColumns;
};

}  // namespace zelq::data

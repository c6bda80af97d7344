/*
 * Shows a source model with its axes swapped: a source column becomes a row here and a source
 * record becomes a column. An optional summary record stands as one extra last column, whose cells
 * come from FCells instead of the source. Mapping and cell access compare the column with
 * SummaryColumn(), which is -1 while no summary is set. Source signals are connected in
 * setSourceModel and passed on as resets or with their positions swapped.
 */
#include "zelq/data/TransposeModel.h"

#include "zelq/data/RowViewModel.h"

namespace zelq::data {

void TTransposeProxy::setSourceModel(QAbstractItemModel* iSource) {
  beginResetModel();
  // The connections to the previous source are dropped first; otherwise its signals would go on
  // resetting this model after it has been replaced.
  for (const auto& c : FConnections) disconnect(c);
  FConnections.clear();
  QAbstractProxyModel::setSourceModel(iSource);
  if (iSource) {
    auto reset = [this] { SourceReset(); };
    // Every structural change is a reset: records and fields swap axes, so a row inserted into
    // the source is a column here, and a reset is the one signal that needs no mapping.
    FConnections.push_back(
        connect(iSource, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); }));
    FConnections.push_back(connect(iSource, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); }));
    auto* s = iSource;
    FConnections.push_back(connect(s, &QAbstractItemModel::rowsInserted, this, reset));
    FConnections.push_back(connect(s, &QAbstractItemModel::rowsRemoved, this, reset));
    FConnections.push_back(connect(s, &QAbstractItemModel::columnsInserted, this, reset));
    FConnections.push_back(connect(s, &QAbstractItemModel::columnsRemoved, this, reset));
    FConnections.push_back(connect(s, &QAbstractItemModel::rowsMoved, this, reset));
    FConnections.push_back(connect(s, &QAbstractItemModel::columnsMoved, this, reset));
    FConnections.push_back(connect(iSource, &QAbstractItemModel::layoutChanged, this, reset));
    FConnections.push_back(connect(iSource, &QAbstractItemModel::dataChanged, this, &TTransposeProxy::SourceChanged));
    FConnections.push_back(connect(
        iSource, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int iFirst, int iLast) {
          // What is a horizontal section in the source is a vertical one here; the section numbers
          // stay the same.
          emit headerDataChanged(o == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal, iFirst, iLast);
        }));
  }
  endResetModel();
}

void TTransposeProxy::SourceReset() {
  beginResetModel();
  endResetModel();
}

void TTransposeProxy::SourceChanged(const QModelIndex& iTopLeft, const QModelIndex& iBottomRight,
                                    const QList<int>& iRoles) {
  if (!iTopLeft.isValid() || !iBottomRight.isValid()) return;
  // Row and column change places: a source change from row 2, column 5 to row 4, column 6 goes out
  // as row 5, column 2 to row 6, column 4.
  emit dataChanged(index(iTopLeft.column(), iTopLeft.row()), index(iBottomRight.column(), iBottomRight.row()), iRoles);
}

void TTransposeProxy::SetSummary(std::vector<TSummaryCell> iCells, const QString& iHeader) {
  beginResetModel();
  FCells = std::move(iCells);
  FHeader = iHeader;
  FSummary = true;
  endResetModel();
}

// Replaces the values without a reset, so views keep their selection and scroll position; the
// header text stays. Does nothing until SetSummary has added the column.
void TTransposeProxy::UpdateSummary(std::vector<TSummaryCell> iCells) {
  if (!FSummary) return;
  FCells = std::move(iCells);
  const int column = SummaryColumn(), rows = rowCount();
  if (rows > 0) emit dataChanged(index(0, column), index(rows - 1, column));
}

void TTransposeProxy::ClearSummary() {
  if (!FSummary) return;
  beginResetModel();
  FSummary = false;
  FCells.clear();
  FHeader.clear();
  endResetModel();
}

// The summary follows the last record: with 10 source records it is column 10. Without a summary,
// or without a source, the result is -1, which no valid index has as its column.
int TTransposeProxy::SummaryColumn() const { return FSummary ? columnCount() - 1 : -1; }

QModelIndex TTransposeProxy::mapToSource(const QModelIndex& iProxy) const {
  // A summary cell has no source cell, so it maps to an invalid index; setData relies on this to
  // refuse it.
  if (!iProxy.isValid() || !sourceModel() || iProxy.column() == SummaryColumn()) return {};
  return sourceModel()->index(iProxy.column(), iProxy.row());
}

QModelIndex TTransposeProxy::mapFromSource(const QModelIndex& iSource) const {
  if (!iSource.isValid()) return {};
  return index(iSource.column(), iSource.row());
}

QModelIndex TTransposeProxy::index(int iRow, int iColumn, const QModelIndex& iParent) const {
  if (iParent.isValid() || iRow < 0 || iColumn < 0 || iRow >= rowCount() || iColumn >= columnCount()) return {};
  return createIndex(iRow, iColumn);
}

QModelIndex TTransposeProxy::parent(const QModelIndex&) const { return {}; }

int TTransposeProxy::rowCount(const QModelIndex& iParent) const {
  return iParent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

int TTransposeProxy::columnCount(const QModelIndex& iParent) const {
  if (iParent.isValid() || !sourceModel()) return 0;
  return sourceModel()->rowCount() + (FSummary ? 1 : 0);
}

QVariant TTransposeProxy::data(const QModelIndex& iIndex, int iRole) const {
  if (!iIndex.isValid() || iIndex.model() != this) return {};
  if (iIndex.column() != SummaryColumn()) {
    if (iRole == SummaryRole) return false;
    return sourceModel()->data(mapToSource(iIndex), iRole);
  }
  if (iRole == SummaryRole) return true;
  // FCells is indexed by the row here, that is by source column. A shorter list leaves the
  // remaining rows empty.
  const std::size_t row = std::size_t(iIndex.row());
  if (row >= FCells.size()) return {};
  if (iRole == Qt::DisplayRole) return FCells[row].Display;
  if (iRole == TRowViewModel::NumberRole) return FCells[row].Number;
  // The alignment is borrowed from the same field in the source's first record, so the summary
  // lines up with the values beside it.
  if (iRole == Qt::TextAlignmentRole) return sourceModel()->data(sourceModel()->index(0, iIndex.row()), iRole);
  return {};
}

bool TTransposeProxy::setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole) {
  const QModelIndex source = mapToSource(iIndex);
  return source.isValid() && sourceModel()->setData(source, iValue, iRole);
}

Qt::ItemFlags TTransposeProxy::flags(const QModelIndex& iIndex) const {
  if (!iIndex.isValid()) return Qt::NoItemFlags;
  // The summary record is shown, never edited.
  if (iIndex.column() == SummaryColumn()) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return sourceModel()->flags(mapToSource(iIndex));
}

QVariant TTransposeProxy::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (!sourceModel()) return {};
  if (iOrientation == Qt::Horizontal && iSection == SummaryColumn())
    return iRole == Qt::DisplayRole ? QVariant(FHeader) : iRole == SummaryRole ? QVariant(true) : QVariant();
  if (iRole == SummaryRole) return false;
  return sourceModel()->headerData(iSection, iOrientation == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal, iRole);
}

}  // namespace zelq::data

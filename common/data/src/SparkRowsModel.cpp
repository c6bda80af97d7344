/*
 * Shows TSparkData as a Qt table through FSource, which maps each shown column to a data column or
 * to the chart; nothing is cached, so Reset has to follow a change of the source for views to read
 * it again.
 */
#include "zelq/data/SparkRowsModel.h"

#include "zelq/client/TextHelpers.h"

namespace zelq::data {

void TSparkRowsModel::Reset() {
  beginResetModel();
  endResetModel();
}

int TSparkRowsModel::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : FSource.Data().RowCount(); }

int TSparkRowsModel::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : FSource.ColumnCount(); }

QVariant TSparkRowsModel::data(const QModelIndex& i, int iRole) const {
  const TSparkData& d = FSource.Data();
  if (!i.isValid() || i.row() >= d.RowCount() || i.column() >= columnCount()) return {};
  const int item = FSource.DataIndex(i.column());
  // A negative index marks the chart column, whose text comes from an optional callback.
  if (item < 0)
    return iRole == Qt::DisplayRole && FSource.ChartText ? QVariant(FSource.ChartText(i.row())) : QVariant();
  if (iRole == Qt::DisplayRole) return QString::fromStdString(client::ValueOrText(d.Item(i.row(), item)));
  if (iRole == FullTextRole) return QString::fromStdString(d.Item(i.row(), item));
  return {};
}

QVariant TSparkRowsModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iRole != Qt::DisplayRole || iOrientation != Qt::Horizontal || iSection < 0 || iSection >= columnCount())
    return {};
  return FSource.Header(iSection);
}

}  // namespace zelq::data

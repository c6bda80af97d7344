#pragma once
// The rows of a spark grid (TSparkData) as a table model: one column per column the grid shows,
// a text column showing the value part of its item (the whole text under FullTextRole), the
// chart column its ChartText when the grid gives one (its cells are painted from the row's
// series). The grid that owns the
// model answers which columns it shows; Reset rereads everything. User-interface thread only.
#include <QAbstractTableModel>
#include <functional>

#include "zelq/data/SparkData.h"

namespace zelq::data {

class TSparkRowsModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum { FullTextRole = Qt::UserRole + 1 };
  struct TSource {
    std::function<const TSparkData&()> Data;
    std::function<int()> ColumnCount;
    // The shown column's place among the data's text columns; -1: the chart column or none.
    std::function<int(int)> DataIndex;
    std::function<QVariant(int)> Header;
    // The text of a row's chart cell, for readers of the model (the chart itself is painted);
    // none: the chart cell has no text.
    std::function<QString(int)> ChartText{};
  };
  explicit TSparkRowsModel(TSource iSource) : QAbstractTableModel(nullptr), FSource(std::move(iSource)) {}
  void Reset();
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole = Qt::DisplayRole) const override;

private:
  TSource FSource;
};

}  // namespace zelq::data

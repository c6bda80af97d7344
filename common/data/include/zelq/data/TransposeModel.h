#pragma once
// The vertical table's grid model: a proxy that turns a table model on its side (the source's
// rows become columns, its columns rows: records as columns, fields as rows) and, when asked,
// appends one more column after the last record, the summary record, whose cells the owner
// hands over as they are shown. The proxy copies nothing per cell: every cell of a record is
// read from the source when it is drawn, so painting the last record costs what painting the
// first does. A structural change of the source (reset, rows or columns added or taken away,
// layout) resets the proxy; changed cells are passed on turned.
//
// The source's vertical header gives the record columns' headers, its horizontal header the
// field rows' headers. User-interface thread only.
#include <QAbstractProxyModel>
#include <QVariant>
#include <vector>

namespace zelq::data {

class TTransposeProxy : public QAbstractProxyModel {
  Q_OBJECT
public:
  // The summary column's role: true for its cells and its header.
  enum { SummaryRole = Qt::UserRole + 40 };
  using QAbstractProxyModel::QAbstractProxyModel;

  void setSourceModel(QAbstractItemModel* iSource) override;

  // The summary record after the last record: one cell a source column (a field row), as
  // shown (display) and as a number; iHeader heads its column. Empty cells: none.
  struct TSummaryCell {
    QVariant Display, Number;
  };
  void SetSummary(std::vector<TSummaryCell> iCells, const QString& iHeader);
  // Only the cells change (the column stays): one dataChanged over the column.
  void UpdateSummary(std::vector<TSummaryCell> iCells);
  void ClearSummary();
  bool HasSummary() const { return FSummary; }
  // The proxy column of the summary record, -1 without one.
  int SummaryColumn() const;

  QModelIndex mapToSource(const QModelIndex& iProxy) const override;
  QModelIndex mapFromSource(const QModelIndex& iSource) const override;
  QModelIndex index(int iRow, int iColumn, const QModelIndex& iParent = {}) const override;
  QModelIndex parent(const QModelIndex& iChild) const override;
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole = Qt::DisplayRole) const override;

private:
  void SourceReset();
  void SourceChanged(const QModelIndex& iTopLeft, const QModelIndex& iBottomRight, const QList<int>& iRoles);
  std::vector<QMetaObject::Connection> FConnections;
  std::vector<TSummaryCell> FCells;
  QString FHeader;
  bool FSummary = false;
};

}  // namespace zelq::data

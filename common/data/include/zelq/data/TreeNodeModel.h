#pragma once
// The item model of a tree reply (CONSOLIDATE TREE: fields "TreeLevel", "TreeKind", "TreeItem",
// then the values) for QTreeView: one node per record that makes one, hung as
// client::TreeParents says, its cells read on demand from the shared result table (nothing is
// copied per cell, and no size hint is given, so the view keeps uniform row heights). A node
// is known by its record number; records that make no node are skipped. Building is one pass
// over the records plus one over the parents. User-interface thread only.
#include <QAbstractItemModel>
#include <QHash>
#include <functional>
#include <memory>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/data/Export.h"

namespace zelq::data {

class TTreeNodeModel : public QAbstractItemModel {
  Q_OBJECT
public:
  enum {
    RecordRole = Qt::UserRole + 1,  // int: the record of the node
    SumRole,                        // bool: a sum node
    LevelRole,                      // int: its "TreeLevel"
    NumberRole,                     // double: the cell as a number (numeric columns)
  };
  enum TColumnKind { ckNode, ckText, ckNumber };
  // How a shown column reads its field.
  struct TColumn {
    int Field = -1;  // -1: the column's cells stay empty
    QString Header;
    TColumnKind Kind = ckText;
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
    std::function<QString(double)> Format;  // ckNumber; empty: the general format
    // ckNode: put before the node's text (a custom style's prefix); empty: nothing.
    std::function<QString(int iRecord)> Prefix;
    std::function<bool(int iRecord)> Editable;  // the cell of that node may be typed into; empty: none
  };

  using QAbstractItemModel::QAbstractItemModel;

  // Hangs the records of the table (null: no nodes) and shows the columns; resets the model.
  // With iIndent and without iSumsBottom the nodes nest; the node texts of a flat tree with
  // sums at the bottom are indented by blanks.
  void SetTable(std::shared_ptr<const client::TCommandTable> iTable, bool iIndent, bool iSumsBottom,
                std::vector<TColumn> iColumns);
  void SetColumns(std::vector<TColumn> iColumns);
  // The siblings of every node in the order of these columns' values (numbers as numbers,
  // texts without regard to case; ties keep the reply's order); none: the reply's order. The
  // nodes keep their indexes' identity (a layout change, not a reset); later SetTable calls sort
  // by the same keys.
  struct TSortKey {
    int Column = 0;
    bool Descending = false;
  };
  void SetSort(std::vector<TSortKey> iKeys);
  // Only the nodes that pass (by their record), with every node above one that passes, are
  // shown; empty: all. Like the sort a layout change, kept by later SetTable calls.
  void SetFilter(std::function<bool(int iRecord)> iPasses);
  bool Filtered() const { return bool(FFilter); }
  // Whether a node's cells hold a text, as the find panel looks (trimmed, letters a-z without
  // case; numbers by their digits as the table's find sees them, the node column by its text
  // and prefix). The first find after new nodes, columns or typed values writes every
  // record's texts out once; every further one only searches them.
  class TFinder {
  public:
    TFinder(const TTreeNodeModel& iModel, const QString& iText);
    bool Finds(int iRecord) const;

  private:
    const TTreeNodeModel& FModel;
    std::string FNeedle;
  };
  // The shown texts of a column over every node (shown or filtered out), trimmed, once each,
  // in order: numbers by value, texts without regard to case.
  QStringList DistinctTexts(int iColumn) const;
  const std::shared_ptr<const client::TCommandTable>& Table() const { return FTable; }
  const std::vector<TColumn>& Columns() const { return FColumns; }
  // Whether any node has a parent (the view's root lines).
  bool Nested() const { return FNested; }
  int NodeCount() const { return int(FRecord.size()); }
  // -1 for an invalid index.
  int RecordOf(const QModelIndex& iIndex) const;
  bool IsSum(int iRecord) const;
  int LevelOf(int iRecord) const;
  // The node of a record (invalid when the record makes none).
  QModelIndex IndexOfRecord(int iRecord, int iColumn = 0) const;
  // Every node that has children (column 0), in record order.
  QModelIndexList ParentNodes() const;
  // The shown text of a cell, as the tree, the print and the export show it.
  QString CellText(int iRecord, int iColumn) const;
  // A typed value shown in a cell until the next build (the write went through; nothing is
  // read again).
  void SetShownValue(int iRecord, int iColumn, const QString& iText);

  QModelIndex index(int iRow, int iColumn, const QModelIndex& iParent = {}) const override;
  QModelIndex parent(const QModelIndex& iIndex) const override;
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  bool hasChildren(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override;

private:
  int NodeOf(const QModelIndex& iIndex) const { return iIndex.isValid() ? int(iIndex.internalId()) : -1; }
  void Build(bool iIndent, bool iSumsBottom);
  void Sort();
  void Filter();
  void MakeFindTexts() const;
  mutable std::string FFindTexts;             // every record's shown texts, folded
  mutable std::vector<std::int32_t> FFindAt;  // per record, where its texts start
  mutable bool FFindReady = false;
  // iSorted: the order of the siblings stays (only the filter changes).
  void ChangeLayout(const std::function<void()>& iChange, bool iSorted);
  std::vector<TSortKey> FSort;
  std::function<bool(int)> FFilter;
  std::vector<bool> FHidden;  // per node
  // The sorted nodes before the filter took some out, for a new filter.
  std::vector<std::int32_t> FSortedTop, FSortedChildren, FSortedChildCount, FSortedRow;

  std::shared_ptr<const client::TCommandTable> FTable;
  std::vector<TColumn> FColumns;
  bool FIndent = true, FSumsBottom = false, FNested = false;
  // Per node (in record order): its record, its parent node (-1 top), its row under its
  // parent, and its children as a range of FChildren.
  std::vector<std::int32_t> FRecord, FParent, FRow, FFirstChild, FChildCount;
  std::vector<std::int32_t> FChildren, FTop;
  std::vector<std::int32_t> FNodeOfRecord;  // -1: no node
  std::vector<std::int32_t> FLevel;         // per record
  std::vector<bool> FSum;                   // per record
  QHash<qint64, QString> FShown;            // record × column count + column → typed text
};

// The nodes of a tree model as an export reads them: every node depth first (collapsed or
// not), its level its depth, sums as group rows, the cells as the tree shows them (numbers kept
// as numbers). The model must outlive the source and not change while it is read.
class TTreeNodeExportSource : public IExportSource {
public:
  explicit TTreeNodeExportSource(const TTreeNodeModel& iModel);
  int ColumnCount() const override { return FModel.columnCount(); }
  std::string Header(int iColumn) const override;
  bool IsNumber(int iColumn) const override;
  int RowCount() const override { return int(FRecords.size()); }
  TExportRowKind RowKind(int iRow) const override;
  int RowLevel(int iRow) const override { return FDepths[std::size_t(iRow)]; }
  std::string_view Text(int iRow, int iColumn, std::string& iScratch) const override;
  bool Number(int iRow, int iColumn, double& oValue) const override;

private:
  const TTreeNodeModel& FModel;
  std::vector<int> FRecords, FDepths;
};

}  // namespace zelq::data

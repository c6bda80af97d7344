#pragma once
// The item model of a TGroupTree for the banded table view's QTreeView: group rows hold their
// subgroups or records and, when group footers are on, a last footer row of their summaries;
// the top level holds the fixed records, then the groups (or the records when nothing groups).
// Cells are read on demand from the shared table and the tree; nothing is copied per cell, no
// size hint is given, and records report ItemNeverHasChildren, so that expanding every group
// of half a million records costs the view one pass. The model is read-only: typed cells go to
// the view's owner. User-interface thread only.
#include <QAbstractItemModel>
#include <functional>
#include <vector>

#include "zelq/data/GroupTree.h"

namespace zelq::data {

class TGroupTreeModel : public QAbstractItemModel {
  Q_OBJECT
public:
  enum {
    GroupRole = Qt::UserRole + 1,  // bool: a group row or a group footer row
    RecordRole,                    // int: the record of a data row, -1 otherwise
    LevelRole,                     // int: a group's level (1 …); data rows one below their group
    NumberRole,                    // double: a number cell, or the summary a group cell shows
    FooterRole,                    // bool: a group footer row
    FixedRole,                     // bool: a record fixed at the top
    NodeRole,                      // int: the group of a group or footer row, -1 otherwise
  };
  struct TColumn {
    int Field = -1;
    QString Header;
    TViewKind Kind = vkText;
    bool Check = false;                     // a Boolean field: a check box, no text
    std::function<QString(double)> Format;  // numbers; empty: the general format
  };
  // Where a group summary item shows: its column, in the group row or the group footer row.
  struct TShownSummary {
    int Item = -1;
    int Column = -1;
    bool InFooterRow = true;
    std::function<QString(double)> Format;  // empty: the column's
  };

  using QAbstractItemModel::QAbstractItemModel;

  // Shows the tree as it is now (the model resets). After each Load of the tree, call Reset.
  void SetTree(const TGroupTree* iTree, std::vector<TColumn> iColumns, std::vector<TShownSummary> iSummaries = {},
               bool iGroupFooters = false);
  void Reset();
  // Record cells editable; iColumn, when given, says which columns are.
  void SetEditable(bool iEditable, std::function<bool(int)> iColumn = {}) {
    FEditable = iEditable;
    FEditableColumn = std::move(iColumn);
  }
  const TGroupTree* Tree() const { return FTree; }
  const std::vector<TColumn>& Columns() const { return FColumns; }
  std::vector<TColumn>& MutableColumns() { return FColumns; }  // formats; repaint after
  const std::vector<TShownSummary>& Summaries() const { return FSummaries; }
  std::vector<TShownSummary>& MutableSummaries() { return FSummaries; }
  bool GroupFooters() const { return FGroupFooters; }
  // The column whose group rows hold the group's caption (the first shown one); a summary of
  // that column shown in group rows follows the caption.
  void SetGroupTextColumn(int iColumn) { FGroupTextColumn = iColumn; }
  int GroupTextColumn() const { return FGroupTextColumn; }

  // The group of a group or footer row, -1 for others; the record of a data row, -1 for others.
  int NodeOf(const QModelIndex& iIndex) const;
  int RecordOf(const QModelIndex& iIndex) const;
  bool IsFooterRow(const QModelIndex& iIndex) const;
  QModelIndex IndexOfNode(int iNode, int iColumn = 0) const;
  // The group whose row holds the index (0: the top level), -1 for none; the index of a row of
  // a group without asking for the group's own index (invalid past its rows).
  int ParentNodeOf(const QModelIndex& iIndex) const;
  QModelIndex IndexIn(int iNode, int iRow, int iColumn) const;
  // The rows of a group's own before its records: the fixed records (top level) and the
  // subgroups; and whether it ends in a footer row.
  int RowsBeforeMembers(int iNode) const;
  int FooterRowCount(int iNode) const { return FooterRows(iNode); }
  // The index of a record's row (fixed or in its group), invalid when it did not pass.
  QModelIndex IndexOfRecord(int iRecord, int iColumn = 0) const;
  // A column's text of a data row's record (as shown).
  QString RecordText(int iRecord, int iColumn) const;
  QString NumberText(int iColumn, double iValue) const;

  QModelIndex index(int iRow, int iColumn, const QModelIndex& iParent = {}) const override;
  QModelIndex parent(const QModelIndex& iChild) const override;
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  bool hasChildren(const QModelIndex& iParent = {}) const override;
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole = Qt::DisplayRole) const override;

private:
  enum TItemKind { ikNone, ikFixed, ikGroup, ikRecord, ikFooter };
  // What the row of a node holds: a fixed record, a child group, a member record or the footer.
  TItemKind KindAt(int iNode, int iRow, int& oValue) const;
  int FooterRows(int iNode) const { return FGroupFooters && iNode > 0 ? 1 : 0; }
  int RowOfNode(int iNode) const;
  int GroupOf(const QModelIndex& iIndex) const;  // the group of a group row, -1 for others
  int RowsOf(int iNode) const;
  QVariant GroupData(int iNode, bool iFooterRow, int iColumn, int iRole) const;

  const TGroupTree* FTree = nullptr;
  std::vector<TColumn> FColumns;
  std::vector<TShownSummary> FSummaries;
  std::vector<int> FRecordNode;  // the group of each record that passed, -2 when fixed, -1 none
  // The group of the last parent index() was asked about: a view lays its rows out child by
  // child of one parent, and looking the parent's kind up again for every row doubled the cost
  // of expanding every group.
  mutable quintptr FLastParentId = 0;
  mutable int FLastParentRow = -1, FLastParentNode = -1;
  // The rows of the records of the last node flags() was asked about: the view asks two or
  // three times for every row it lays out.
  mutable int FFlagsNode = -1, FFlagsFirst = 0, FFlagsEnd = 0;
  bool FGroupFooters = false, FEditable = false;
  std::function<bool(int)> FEditableColumn;
  int FGroupTextColumn = 0;
};

}  // namespace zelq::data

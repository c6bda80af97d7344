/*
 * Presents a group tree over a record table as a Qt item model, with groups as expandable rows.
 * Every index stores the node number of its parent group in its internal id, so that id and the
 * row together are enough to find out what the row is. Under a node the rows run in a fixed order:
 * pinned records (root node 0 only), child groups, member records, footers. KindAt decodes that
 * order, while RowsOf, RowOfNode, flags and IndexOfRecord compute from it, so they have to change
 * together. Small caches speed up index, flags and IndexOfRecord, and they hold only until the
 * next SetTree or Reset.
 */
#include "zelq/data/GroupTreeModel.h"

#include <cmath>

#include "TextKeys.h"

namespace zelq::data {

namespace {

// An index's internal id is its parent group, scrambled: the views keep expanded groups as
// persistent indexes in a hash of row, column and internal id, and plain group numbers would
// pack the children of neighbouring groups into one run of buckets, making every look-up a
// long probe (collapsing 10,000 groups took seconds).
constexpr quint32 kScramble = 0x9E3779B1u, kUnscramble = 0x0E8B2F51u;
// The two factors are inverses modulo 2^32, so each 32-bit node number survives the round trip and
// no two share an id. Changing one factor means finding the matching other one.
static_assert(quint32(kScramble * kUnscramble) == 1u);
// Unsigned arithmetic makes the overflow wrap instead of being undefined. Node 0 stays 0, node 1
// becomes 0x9E3779B1 and node 2 becomes 0x3C6EF362.
quintptr IdOf(int iNode) { return quintptr(quint32(quint32(iNode) * kScramble)); }
int NodeOfId(quintptr iId) { return int(quint32(quint32(iId) * kUnscramble)); }

}  // namespace

// Keeps only the pointer to the tree, so the tree has to stay alive while the model uses it. A
// null tree gives an empty model.
void TGroupTreeModel::SetTree(const TGroupTree* iTree, std::vector<TColumn> iColumns,
                              std::vector<TShownSummary> iSummaries, bool iGroupFooters) {
  beginResetModel();
  FTree = iTree;
  FColumns = std::move(iColumns);
  FSummaries = std::move(iSummaries);
  FGroupFooters = iGroupFooters;
  // The caches hold node numbers and rows of the previous tree, so they are dropped before
  // endResetModel, when views start asking again. Setting the row to -1 is enough to void the
  // parent cache, because a valid index never has that row.
  FRecordNode.clear();
  FLastParentRow = FFlagsNode = -1;
  endResetModel();
}

// For a tree whose content has changed behind the same pointer: columns and summaries stay, while
// views drop their indexes and the caches are emptied.
void TGroupTreeModel::Reset() {
  beginResetModel();
  FRecordNode.clear();
  FLastParentRow = FFlagsNode = -1;
  endResetModel();
}

// Subtracts the size of each block of rows in turn until the rest falls inside one. With 2 fixed
// records and 3 child groups at the root, row 4 leaves r = 2 and gives the third child group.
// oValue receives a record number for ikRecord and ikFixed, a node number for ikGroup and
// ikFooter, and is left untouched for ikNone.
TGroupTreeModel::TItemKind TGroupTreeModel::KindAt(int iNode, int iRow, int& oValue) const {
  if (!FTree || iNode < 0 || iNode >= FTree->NodeCount() || iRow < 0) return ikNone;
  int r = iRow;
  if (iNode == 0) {
    if (r < FTree->FixedCount()) {
      oValue = FTree->Fixed(r);
      return ikFixed;
    }
    r -= FTree->FixedCount();
  }
  if (r < FTree->ChildCount(iNode)) {
    oValue = FTree->Child(iNode, r);
    return ikGroup;
  }
  r -= FTree->ChildCount(iNode);
  if (r < FTree->MemberCount(iNode)) {
    oValue = FTree->Member(iNode, r);
    return ikRecord;
  }
  r -= FTree->MemberCount(iNode);
  if (r < FooterRows(iNode)) {
    oValue = iNode;
    return ikFooter;
  }
  return ikNone;
}

// The reverse of KindAt for groups. Needs a tree and a node other than the root, which has no row.
int TGroupTreeModel::RowOfNode(int iNode) const {
  const int parent = FTree->Parent(iNode);
  return (parent == 0 ? FTree->FixedCount() : 0) + FTree->ChildIndex(iNode);
}

QModelIndex TGroupTreeModel::index(int iRow, int iColumn, const QModelIndex& iParent) const {
  // Called once a row whenever the view lays its rows out: one look at the parent, no more.
  if (!FTree || iColumn < 0 || iColumn >= int(FColumns.size()) || iRow < 0) return {};
  int node = 0;
  if (iParent.isValid()) {
    if (iParent.model() != this) return {};
    // Row and internal id identify the parent completely, since GroupOf ignores the column. A
    // parent that is no group is cached as -1 and refused below.
    if (iParent.row() != FLastParentRow || iParent.internalId() != FLastParentId) {
      FLastParentNode = GroupOf(iParent);
      FLastParentRow = iParent.row();
      FLastParentId = iParent.internalId();
    }
    node = FLastParentNode;
  }
  if (node < 0 || iRow >= RowsOf(node)) return {};
  return createIndex(iRow, iColumn, IdOf(node));
}

QModelIndex TGroupTreeModel::parent(const QModelIndex& iChild) const {
  if (!iChild.isValid() || !FTree) return {};
  // The child's id already names its parent group. That group's own index then needs its row and,
  // as id, the grandparent. Node 0 is the invisible root, so its rows have no parent.
  const int node = NodeOfId(iChild.internalId());
  if (node <= 0 || node >= FTree->NodeCount()) return {};
  return createIndex(RowOfNode(node), 0, IdOf(FTree->Parent(node)));
}

int TGroupTreeModel::rowCount(const QModelIndex& iParent) const {
  if (!FTree) return 0;
  if (!iParent.isValid()) return RowsOf(0);
  // Following Qt's convention, only the first column of a row has children.
  if (iParent.column() != 0) return 0;
  const int node = GroupOf(iParent);
  return node < 0 ? 0 : RowsOf(node);
}

// The node a row opens into, or -1 for records and footers, which have nothing below them.
int TGroupTreeModel::GroupOf(const QModelIndex& iIndex) const {
  if (iIndex.model() != this) return -1;
  int value = -1;
  return KindAt(NodeOfId(iIndex.internalId()), iIndex.row(), value) == ikGroup ? value : -1;
}

// The caller has to ensure that a tree is set and the node exists.
int TGroupTreeModel::RowsOf(int iNode) const {
  return (iNode == 0 ? FTree->FixedCount() : 0) + FTree->ChildCount(iNode) + FTree->MemberCount(iNode) +
         FooterRows(iNode);
}

int TGroupTreeModel::columnCount(const QModelIndex&) const { return FTree ? int(FColumns.size()) : 0; }

bool TGroupTreeModel::hasChildren(const QModelIndex& iParent) const { return rowCount(iParent) > 0; }

int TGroupTreeModel::NodeOf(const QModelIndex& iIndex) const {
  if (!iIndex.isValid() || !FTree || iIndex.model() != this) return -1;
  int value = -1;
  const TItemKind k = KindAt(NodeOfId(iIndex.internalId()), iIndex.row(), value);
  // A footer answers with the group it belongs to, so callers can treat both rows of a group
  // alike.
  return k == ikGroup || k == ikFooter ? value : -1;
}

int TGroupTreeModel::RecordOf(const QModelIndex& iIndex) const {
  if (!iIndex.isValid() || !FTree || iIndex.model() != this) return -1;
  int value = -1;
  const TItemKind k = KindAt(NodeOfId(iIndex.internalId()), iIndex.row(), value);
  return k == ikRecord || k == ikFixed ? value : -1;
}

bool TGroupTreeModel::IsFooterRow(const QModelIndex& iIndex) const {
  if (!iIndex.isValid() || !FTree) return false;
  int value;
  return KindAt(NodeOfId(iIndex.internalId()), iIndex.row(), value) == ikFooter;
}

QModelIndex TGroupTreeModel::IndexOfNode(int iNode, int iColumn) const {
  if (!FTree || iNode <= 0 || iNode >= FTree->NodeCount() || iColumn < 0 || iColumn >= columnCount()) return {};
  return createIndex(RowOfNode(iNode), iColumn, IdOf(FTree->Parent(iNode)));
}

// Returns the group that contains the row, where NodeOf returns the group the row stands for. Rows
// at the top level give 0, not -1.
int TGroupTreeModel::ParentNodeOf(const QModelIndex& iIndex) const {
  if (!iIndex.isValid() || !FTree || iIndex.model() != this) return -1;
  const int node = NodeOfId(iIndex.internalId());
  return node >= 0 && node < FTree->NodeCount() ? node : -1;
}

QModelIndex TGroupTreeModel::IndexIn(int iNode, int iRow, int iColumn) const {
  if (!FTree || iNode < 0 || iNode >= FTree->NodeCount() || iColumn < 0 || iColumn >= columnCount() || iRow < 0 ||
      iRow >= RowsOf(iNode))
    return {};
  return createIndex(iRow, iColumn, IdOf(iNode));
}

int TGroupTreeModel::RowsBeforeMembers(int iNode) const {
  return (iNode == 0 ? FTree->FixedCount() : 0) + FTree->ChildCount(iNode);
}

QModelIndex TGroupTreeModel::IndexOfRecord(int iRecord, int iColumn) const {
  if (!FTree || !FTree->Table() || iRecord < 0 || iRecord >= FTree->Table()->RecordCount() || iColumn < 0 ||
      iColumn >= columnCount())
    return {};
  if (FRecordNode.empty()) {
    // Built on the first look-up after a reset: one pass over the tree.
    auto& map = const_cast<std::vector<int>&>(FRecordNode);
    map.assign(std::size_t(FTree->Table()->RecordCount()), -1);
    // Fixed rows are stored as -2 - i to keep them apart from -1 (not in the tree) and from node
    // numbers: fixed row 3 becomes -5, and -2 - (-5) gives 3 again. Groups are entered afterwards,
    // so a record that is both fixed and a member is found at its member row.
    for (int i = 0; i < FTree->FixedCount(); ++i) map[std::size_t(FTree->Fixed(i))] = -2 - i;
    for (int g = 0; g < FTree->NodeCount(); ++g)
      for (int m = 0; m < FTree->MemberCount(g); ++m) map[std::size_t(FTree->Member(g, m))] = g;
  }
  // The map was sized by the record count at the time it was built, so a change of that count
  // needs a Reset before the next look-up.
  const int node = FRecordNode[std::size_t(iRecord)];
  if (node <= -2) return createIndex(-2 - node, iColumn, IdOf(0));
  if (node < 0) return {};
  // The map stores only the group, so the position is searched for and the cost grows with the
  // size of that group.
  for (int m = 0; m < FTree->MemberCount(node); ++m)
    if (FTree->Member(node, m) == iRecord)
      return createIndex((node == 0 ? FTree->FixedCount() : 0) + FTree->ChildCount(node) + m, iColumn, IdOf(node));
  return {};
}

Qt::ItemFlags TGroupTreeModel::flags(const QModelIndex& iIndex) const {
  if (!iIndex.isValid() || !FTree) return Qt::NoItemFlags;
  // Without an FEditableColumn callback, FEditable alone decides for all columns.
  const bool editable = FEditable && (!FEditableColumn || FEditableColumn(iIndex.column()));
  const int node = NodeOfId(iIndex.internalId());
  // Remembers the range of member rows of the last group asked about, so neighbouring records skip
  // KindAt. With 2 fixed records, 3 child groups and 10 members at the root, the range is rows 5
  // to 14 and FFlagsEnd is 15. Fixed, group and footer rows take the longer way below.
  if (node != FFlagsNode && node >= 0 && node < FTree->NodeCount()) {
    FFlagsNode = node;
    FFlagsFirst = (node == 0 ? FTree->FixedCount() : 0) + FTree->ChildCount(node);
    FFlagsEnd = FFlagsFirst + FTree->MemberCount(node);
  }
  if (node == FFlagsNode && iIndex.row() >= FFlagsFirst && iIndex.row() < FFlagsEnd)
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren |
           (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
  int value;
  const TItemKind k = KindAt(NodeOfId(iIndex.internalId()), iIndex.row(), value);
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (k == ikRecord || k == ikFixed) {
    f |= Qt::ItemNeverHasChildren;
    if (editable) f |= Qt::ItemIsEditable;
  } else if (k == ikFooter) {
    f |= Qt::ItemNeverHasChildren;
  }
  return f;
}

QString TGroupTreeModel::NumberText(int iColumn, double iValue) const {
  // NaN stands for no value and shows as an empty cell.
  if (std::isnan(iValue)) return {};
  const TColumn& c = FColumns[std::size_t(iColumn)];
  return c.Format ? c.Format(iValue) : QString::fromStdString(client::TValue(iValue).AsString());
}

QString TGroupTreeModel::RecordText(int iRecord, int iColumn) const {
  const client::TCommandTable* t = FTree ? FTree->Table() : nullptr;
  if (!t || iColumn < 0 || iColumn >= columnCount()) return {};
  const TColumn& c = FColumns[std::size_t(iColumn)];
  // Check columns have no text, as their state is delivered through Qt::CheckStateRole.
  if (c.Field < 0 || c.Field >= t->FieldCount() || t->IsNull(iRecord, c.Field) || c.Check) return {};
  if (c.Kind == vkNumber) return NumberText(iColumn, t->Number(iRecord, c.Field));
  // The buffer is handed to AsText along with the view it returns, so it has to live until
  // fromUtf8 has copied the characters.
  std::string s;
  std::string_view v = t->AsText(iRecord, c.Field, s);
  if (c.Kind == vkDimension) v = keys::CaptionPart(v);
  return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

// Serves group rows and footer rows. The caption appears only in the FGroupTextColumn cell of a
// group row; other cells show a summary or nothing.
QVariant TGroupTreeModel::GroupData(int iNode, bool iFooterRow, int iColumn, int iRole) const {
  if (iRole == GroupRole) return true;
  if (iRole == FooterRole) return iFooterRow;
  if (iRole == NodeRole) return iNode;
  if (iRole == RecordRole) return -1;
  if (iRole == FixedRole) return false;
  if (iRole == LevelRole) return FTree->Level(iNode);
  const bool caption = !iFooterRow && iColumn == FGroupTextColumn;
  QString summary;
  bool hasSummary = false;
  // The first summary matching both column and row kind wins. NumberRole gets the raw value, so it
  // never depends on the formatting.
  for (const TShownSummary& s : FSummaries)
    if (s.Column == iColumn && s.InFooterRow == iFooterRow) {
      const double v = FTree->GroupSummary(iNode, s.Item);
      if (iRole == NumberRole) return std::isnan(v) ? QVariant() : QVariant(v);
      if (iRole == Qt::TextAlignmentRole && !caption) return int(Qt::AlignRight | Qt::AlignVCenter);
      summary = std::isnan(v) ? QString() : s.Format ? s.Format(v) : NumberText(iColumn, v);
      hasSummary = true;
      break;
    }
  if (iRole == Qt::TextAlignmentRole && caption) return int(Qt::AlignLeft | Qt::AlignVCenter);
  if (iRole != Qt::DisplayRole) return {};
  if (!caption) return hasSummary ? QVariant(summary) : QVariant();
  // The group's caption: the grouping column's header, its value and the records below.
  const TGroupTree& t = *FTree;
  // Levels of groups count from 1 and grouping fields from 0, so a group at level 2 takes its
  // field from GroupField(1).
  const int field = t.GroupField(t.Level(iNode) - 1);
  QString header;
  TViewKind kind = vkText;
  for (const TColumn& k : FColumns)
    if (k.Field == field) {
      header = k.Header;
      kind = k.Kind;
      break;
    }
  // Reached when no column shows the grouping field or its header is empty; the table's field name
  // is used instead.
  if (header.isEmpty()) header = QString::fromStdString(t.Table()->Fields()[std::size_t(field)].Name);
  std::string s;
  std::string_view key = t.KeyText(iNode, s);
  if (kind == vkDimension) key = keys::CaptionPart(key);
  // Gives, for example, "Region: North (12)", followed by two spaces and the summary if there is
  // one. The arg call applies only to the bracketed part, so a percent sign in the header or key
  // is left alone.
  QString text =
      header + ": " + QString::fromUtf8(key.data(), qsizetype(key.size())) + QString(" (%1)").arg(t.RecordCount(iNode));
  if (hasSummary && !summary.isEmpty()) text += "  " + summary;
  return text;
}

QVariant TGroupTreeModel::data(const QModelIndex& iIndex, int iRole) const {
  if (!iIndex.isValid() || !FTree || iIndex.column() >= columnCount()) return {};
  int value = -1;
  const TItemKind k = KindAt(NodeOfId(iIndex.internalId()), iIndex.row(), value);
  if (k == ikNone) return {};
  if (k == ikGroup || k == ikFooter) return GroupData(value, k == ikFooter, iIndex.column(), iRole);
  const TColumn& c = FColumns[std::size_t(iIndex.column())];
  const client::TCommandTable& t = *FTree->Table();
  const bool field = c.Field >= 0 && c.Field < t.FieldCount();
  switch (iRole) {
    case Qt::DisplayRole: return RecordText(value, iIndex.column());
    case Qt::EditRole: {
      // Null gives an empty string, not an invalid variant, so an editor still receives text.
      // Numbers come without the column's Format, unlike in DisplayRole.
      if (!field || t.IsNull(value, c.Field)) return QString();
      std::string s;
      std::string_view v = t.AsText(value, c.Field, s);
      if (c.Kind == vkDimension) v = keys::CaptionPart(v);
      return QString::fromUtf8(v.data(), qsizetype(v.size()));
    }
    case Qt::CheckStateRole:
      // An invalid variant makes views draw no check box, so other columns stay without one.
      if (!c.Check || !field) return {};
      return t.Value(value, c.Field).AsBoolean() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: return int((c.Kind == vkNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case NumberRole:
      if (!field || c.Kind != vkNumber || t.IsNull(value, c.Field)) return {};
      return t.Number(value, c.Field);
    case GroupRole:
    case FooterRole: return false;
    case FixedRole: return k == ikFixed;
    case RecordRole: return value;
    case NodeRole: return -1;
    // Records sit one level below the deepest group: with 2 grouping levels they report 3. Fixed
    // records stand outside the grouping and report 0.
    case LevelRole: return k == ikFixed ? 0 : FTree->LevelCount() + 1;
    default: return {};
  }
}

QVariant TGroupTreeModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iOrientation != Qt::Horizontal || iSection < 0 || iSection >= columnCount()) return {};
  if (iRole == Qt::DisplayRole) return FColumns[std::size_t(iSection)].Header;
  // Uses the same rule as the record cells, so a header lines up with the values beneath it.
  if (iRole == Qt::TextAlignmentRole)
    return int((FColumns[std::size_t(iSection)].Kind == vkNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  return {};
}

}  // namespace zelq::data

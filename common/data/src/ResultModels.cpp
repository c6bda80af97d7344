/*
 * Presents a client::TCommandTable to Qt views, as a flat grid and as a two-column tree built from
 * records that carry a level number. The grid model shares the table and reads each cell on
 * demand, while the tree model's Load copies what it needs into nodes, so it does not depend on
 * the table afterwards. Tree indexes carry a raw node pointer, which is why Clear and Load change
 * the nodes only between beginResetModel and endResetModel. NodeOf leads from an index back to its
 * node, with the invalid index standing for FRoot.
 */
#include "zelq/data/ResultModels.h"

#include "zelq/model/Language.h"

namespace zelq::data {

void TCommandTableModel::SetTable(std::shared_ptr<const client::TCommandTable> iTable) {
  beginResetModel();
  // A null table is replaced by an empty one, because the other methods use FTable without a
  // check.
  FTable = iTable ? std::move(iTable) : std::make_shared<client::TCommandTable>();
  endResetModel();
}

void TCommandTableModel::SetTable(const client::TCommandTable& iTable) {
  SetTable(std::make_shared<const client::TCommandTable>(iTable));
}

int TCommandTableModel::rowCount(const QModelIndex& iParent) const {
  // A grid cell has no children; a non-zero count here would make a view treat the grid as a tree.
  return iParent.isValid() ? 0 : FTable->RecordCount();
}

int TCommandTableModel::columnCount(const QModelIndex& iParent) const {
  return iParent.isValid() ? 0 : FTable->FieldCount();
}

QVariant TCommandTableModel::data(const QModelIndex& iIndex, int iRole) const {
  if (!iIndex.isValid() || (iRole != Qt::DisplayRole && iRole != Qt::EditRole)) return {};
  const client::TValue v = FTable->Value(iIndex.row(), iIndex.column());
  if (v.IsNull()) return {};
  return QString::fromStdString(v.AsString());
}

QVariant TCommandTableModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iRole != Qt::DisplayRole) return {};
  if (iOrientation == Qt::Horizontal) {
    if (iSection < 0 || iSection >= FTable->FieldCount()) return {};
    return QString::fromStdString(FTable->Fields()[std::size_t(iSection)].Name);
  }
  return iSection + 1;
}

TDatabaseTreeModel::~TDatabaseTreeModel() = default;

// iFixed matters for "Dimension" alone: 180 when fixed, else 44. A kind that is not listed gives
// -1.
int TDatabaseTreeModel::ImageIndex(const QString& k, bool iFixed) {
  if (k == "Tree") return 157;
  if (k == "Table") return 72;
  if (k == "Subtree") return 183;
  if (k == "Subtable") return 182;
  if (k == "String") return 213;
  if (k == "Script") return 134;
  if (k == "HeaderTables" || k == "HeaderDimensions" || k == "HeaderDimensionsCustom" || k == "HeaderDimensionsFixed" ||
      k == "HeaderCalculations" || k == "HeaderScripts")
    return 178;
  if (k == "Double") return 212;
  if (k == "Distribution") return 181;
  if (k == "Calculation") return 130;
  if (k == "Dimension") return iFixed ? 180 : 44;
  return -1;
}

void TDatabaseTreeModel::Clear() {
  beginResetModel();
  FRoot.Children.clear();
  endResetModel();
}

// Returns false when one of the four columns is not found; the model is then left empty, not with
// its former nodes.
bool TDatabaseTreeModel::Load(const client::TCommandTable& iTable) {
  beginResetModel();
  FRoot.Children.clear();
  const int level = iTable.FindIndex("Level"), kind = iTable.FindIndex("Kind"), name = iTable.FindIndex("Name"),
            fixed = iTable.FindIndex("Fixed");
  const bool ok = level >= 0 && kind >= 0 && name >= 0 && fixed >= 0;
  if (ok) {
    std::vector<TNode*> latest;  // the node most recently added at each level
    for (int r = 0; r < iTable.RecordCount(); ++r) {
      const int l = iTable.Value(r, level).AsInteger();
      // A record of level l hangs under the latest node of level l - 1, kept at latest[l - 2].
      // With levels 1, 2, 2 both later records go under the first. With levels 1, 3 there is no
      // level 2 yet, so the second goes under the root; the gap it leaves in latest is a null,
      // which the last test catches.
      TNode* parent = l > 1 && std::size_t(l - 1) <= latest.size() && latest[std::size_t(l - 2)]
                          ? latest[std::size_t(l - 2)]
                          : &FRoot;
      auto node = std::make_unique<TNode>();
      node->Kind = QString::fromStdString(iTable.Value(r, kind).AsString());
      node->Name = QString::fromStdString(iTable.Value(r, name).AsString());
      node->Fixed = iTable.Value(r, fixed).AsBoolean();
      node->Parent = parent;
      // The raw pointer stays valid after the move below, since only the unique_ptr moves and the
      // node keeps its place on the heap.
      TNode* raw = node.get();
      parent->Children.push_back(std::move(node));
      const std::size_t at = std::size_t(std::max(l, 1) - 1);
      if (latest.size() <= at) latest.resize(at + 1, nullptr);
      latest[at] = raw;
    }
  }
  endResetModel();
  return ok;
}

TDatabaseTreeModel::TNode* TDatabaseTreeModel::NodeOf(const QModelIndex& iIndex) const {
  return iIndex.isValid() ? static_cast<TNode*>(iIndex.internalPointer()) : const_cast<TNode*>(&FRoot);
}

// Must not be called for the root, whose Parent is null; parent() returns before that can happen.
int TDatabaseTreeModel::RowOf(const TNode* iNode) const {
  const TNode* p = iNode->Parent;
  for (std::size_t i = 0; i < p->Children.size(); ++i)
    if (p->Children[i].get() == iNode) return int(i);
  return -1;
}

QModelIndex TDatabaseTreeModel::index(int iRow, int iColumn, const QModelIndex& iParent) const {
  // Children hang on column 0 only, and parent() answers with column 0 to match.
  if (iColumn < 0 || iColumn >= 2 || (iParent.isValid() && iParent.column() != 0)) return {};
  TNode* p = NodeOf(iParent);
  if (iRow < 0 || std::size_t(iRow) >= p->Children.size()) return {};
  // Both columns of a row carry the same node pointer.
  return createIndex(iRow, iColumn, p->Children[std::size_t(iRow)].get());
}

QModelIndex TDatabaseTreeModel::parent(const QModelIndex& iChild) const {
  if (!iChild.isValid()) return {};
  TNode* p = NodeOf(iChild)->Parent;
  if (!p || p == &FRoot) return {};
  return createIndex(RowOf(p), 0, p);
}

int TDatabaseTreeModel::rowCount(const QModelIndex& iParent) const {
  if (iParent.isValid() && iParent.column() != 0) return 0;
  return int(NodeOf(iParent)->Children.size());
}

int TDatabaseTreeModel::columnCount(const QModelIndex&) const { return 2; }

QVariant TDatabaseTreeModel::data(const QModelIndex& iIndex, int iRole) const {
  if (!iIndex.isValid()) return {};
  const TNode* n = NodeOf(iIndex);
  const bool header = n->Kind.startsWith("Header", Qt::CaseInsensitive);
  switch (iRole) {
    case Qt::DisplayRole:
      if (iIndex.column() == 1) return n->Kind;
      // Header names are translated for display only; NameRole keeps the name as loaded.
      return header ? model::LnStr(n->Name) : n->Name;
    case KindRole: return n->Kind;
    case NameRole: return n->Name;
    case ImageRole: return ImageIndex(n->Kind, n->Fixed);
    case FixedRole: return n->Fixed;
    default: return {};
  }
}

QVariant TDatabaseTreeModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iOrientation != Qt::Horizontal || iRole != Qt::DisplayRole) return {};
  return model::LnStr(iSection == 0 ? QString("Name") : QString("Kind"));
}

TDatabaseTreeModel::TNodePath TDatabaseTreeModel::NodePath(const QModelIndex& iIndex) const {
  TNodePath path;
  if (!iIndex.isValid()) return path;
  const TNode* n = NodeOf(iIndex.sibling(iIndex.row(), 0));
  path.Kind = n->Kind;
  path.Name = n->Name;
  static const QStringList owned{"Calculation", "Dimension", "Distribution", "Double",
                                 "String",      "Tree",      "Subtable",     "Subtree"};
  auto ownerOf = [](const TNode* iNode) {
    const TNode* p = iNode ? iNode->Parent : nullptr;
    // A parent that is the root (it has no parent itself) or a header is no owner and gives an
    // empty name.
    if (!p || !p->Parent || p->Kind.startsWith("Header", Qt::CaseInsensitive)) return QString();
    return p->Name;
  };
  if (owned.contains(n->Kind)) path.Owner = ownerOf(n);
  // For a "Subtree" under node A, itself under node B, Owner becomes A and OwnerOwner B, unless A
  // or B is a header or the root.
  if (n->Kind == "Subtree" && !path.Owner.isEmpty()) path.OwnerOwner = ownerOf(n->Parent);
  return path;
}

}  // namespace zelq::data

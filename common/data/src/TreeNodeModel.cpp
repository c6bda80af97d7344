/*
 * Presents a command table as a tree whose nodes are records. Build numbers the nodes in record
 * order and stores the tree in flat arrays; Sort reorders siblings; Filter saves that sorted order
 * and then closes the gaps left by hidden nodes. They must run in this order, because each works
 * on what the one before left behind. An index carries its node number as internal id, so it can
 * be traced to its record after rows move. Texts set by SetShownValue override the table for
 * display and search, and the export source walks the finished tree depth first.
 */
#include "zelq/data/TreeNodeModel.h"

#include "zelq/client/TreeLines.h"
#include "zelq/client/Value.h"

#include "TextKeys.h"

namespace zelq::data {

void TTreeNodeModel::SetTable(std::shared_ptr<const client::TCommandTable> iTable, bool iIndent, bool iSumsBottom,
                              std::vector<TColumn> iColumns) {
  beginResetModel();
  FTable = std::move(iTable);
  FColumns = std::move(iColumns);
  FIndent = iIndent;
  FSumsBottom = iSumsBottom;
  // FShown is keyed by record and column of the old table, so it cannot outlive it; the find texts
  // are rebuilt on the next search. FSort and FFilter stay and apply to the new table.
  FShown.clear();
  FFindReady = false;
  Build(iIndent, iSumsBottom);
  Sort();
  Filter();
  endResetModel();
}

void TTreeNodeModel::ChangeLayout(const std::function<void()>& iChange, bool iSorted) {
  // The nodes stay (a node is its record): only the rows of siblings change, so the views keep
  // what is expanded and selected; a node filtered out loses its index.
  emit layoutAboutToBeChanged();
  // Taken after the signal, because views may create persistent indexes while handling it.
  const QModelIndexList old = persistentIndexList();
  iChange();
  if (iSorted) {
    // The order stays: the nodes as sorted, before any filter, filtered anew.
    FTop = FSortedTop;
    FChildren = FSortedChildren;
    FChildCount = FSortedChildCount;
    for (std::size_t n = 0; n < FRow.size(); ++n) FRow[n] = FSortedRow[n];
  } else {
    // The reply's order first, so that the keys sort from it.
    Build(FIndent, FSumsBottom);
    Sort();
  }
  Filter();
  QModelIndexList now;
  // Build gives the same numbers for the same table and flags, so the node number in an old index
  // still names the same record; just its row has to be looked up again.
  for (const QModelIndex& i : old) {
    const int node = NodeOf(i);
    now << (node >= 0 && node < NodeCount() && !FHidden[std::size_t(node)]
                ? createIndex(FRow[std::size_t(node)], i.column(), quintptr(node))
                : QModelIndex());
  }
  changePersistentIndexList(old, now);
  emit layoutChanged();
}

void TTreeNodeModel::SetSort(std::vector<TSortKey> iKeys) {
  ChangeLayout([this, &iKeys] { FSort = std::move(iKeys); }, false);
}

void TTreeNodeModel::SetFilter(std::function<bool(int)> iPasses) {
  ChangeLayout([this, &iPasses] { FFilter = std::move(iPasses); }, true);
}

// Hides nodes that neither pass nor have a passing descendant. A parent that passes does not bring
// its children along: they are tested on their own.
void TTreeNodeModel::Filter() {
  const std::size_t nodes = FRecord.size();
  FHidden.assign(nodes, false);
  // Saved before anything is closed up, so that the next SetFilter can start from the full sorted
  // order without building or sorting again.
  FSortedTop = FTop;
  FSortedChildren = FChildren;
  FSortedChildCount = FChildCount;
  FSortedRow = FRow;
  if (!FFilter || nodes == 0) return;
  // Children come after their parents: from the last node up, a node that passes or has a
  // shown child keeps its parent.
  std::vector<bool> keep(nodes, false);
  // Going down in node number lets a mark travel up several levels in one pass: with the chain 0,
  // 3, 5, a match at 5 marks 3, and 3 then marks 0.
  for (std::size_t n = nodes; n-- > 0;) {
    if (!keep[n]) keep[n] = FFilter(FRecord[n]);
    if (keep[n] && FParent[n] >= 0) keep[std::size_t(FParent[n])] = true;
  }
  // Moves the kept nodes to the front of their own range and renumbers them. From children 4, 5, 7
  // with 5 dropped, the range reads 4, 7, 7, the rows are 0 and 1, and the result is 2. The
  // leftover slot is not read, as the smaller FChildCount ends the range before it; FFirstChild
  // need not change.
  auto compact = [this, &keep](std::vector<std::int32_t>::iterator iBegin, std::vector<std::int32_t>::iterator iEnd) {
    std::int32_t row = 0;
    auto out = iBegin;
    for (auto it = iBegin; it != iEnd; ++it)
      if (keep[std::size_t(*it)]) {
        FRow[std::size_t(*it)] = row++;
        *out++ = *it;
      }
    return row;
  };
  FTop.resize(std::size_t(compact(FTop.begin(), FTop.end())));
  for (std::size_t n = 0; n < nodes; ++n) {
    // A hidden node keeps an outdated FRow, so FHidden must be checked before an index is made
    // from it.
    FHidden[n] = !keep[n];
    if (FChildCount[n] > 0)
      FChildCount[n] = compact(FChildren.begin() + FFirstChild[n], FChildren.begin() + FFirstChild[n] + FChildCount[n]);
  }
}

TTreeNodeModel::TFinder::TFinder(const TTreeNodeModel& iModel, const QString& iText)
    : FModel(iModel), FNeedle(keys::FoldedText(iText.trimmed().toStdString())) {}

bool TTreeNodeModel::TFinder::Finds(int iRecord) const {
  const auto& t = FModel.FTable;
  if (!t || iRecord < 0 || iRecord >= t->RecordCount()) return false;
  if (FNeedle.empty()) return true;
  FModel.MakeFindTexts();
  // The slice runs to the start of the next record's texts; FFindAt has one entry more than there
  // are records, so the last record has an end too.
  const std::int32_t from = FModel.FFindAt[std::size_t(iRecord)], to = FModel.FFindAt[std::size_t(iRecord) + 1];
  return keys::ContainsFoldedText(std::string_view(FModel.FFindTexts).substr(std::size_t(from), std::size_t(to - from)),
                                  FNeedle);
}

void TTreeNodeModel::MakeFindTexts() const {
  // Once a table and its columns: a record's shown texts, folded, one after the other (a
  // line break between, which no needle holds), so that each typed character only searches.
  if (FFindReady || !FTable) return;
  const client::TCommandTable& t = *FTable;
  const int n = t.RecordCount();
  FFindTexts.clear();
  FFindTexts.reserve(std::size_t(n) * std::size_t(std::max(1, columnCount())) * 12);
  FFindAt.assign(std::size_t(n) + 1, 0);
  std::string scratch;
  for (int r = 0; r < n; ++r) {
    FFindAt[std::size_t(r)] = std::int32_t(FFindTexts.size());
    for (int c = 0; c < columnCount(); ++c) {
      const TColumn& column = FColumns[std::size_t(c)];
      if (column.Field < 0 || column.Field >= t.FieldCount()) continue;
      const std::size_t at = FFindTexts.size();
      // The key counts cells record by record: with 5 columns, record 2 and column 3 give 13. An
      // overriding text replaces the prefix and the table text alike.
      const auto shown = FShown.isEmpty() ? FShown.constEnd() : FShown.constFind(qint64(r) * columnCount() + c);
      if (shown != FShown.constEnd()) {
        FFindTexts += shown->toStdString();
      } else {
        std::string_view text = keys::ShownText(t, r, column.Field, scratch);
        if (column.Kind == ckNode) {
          // The search sees a node as CellText shows it: the part after the first "=", with the
          // prefix ahead of it. The indent is left out.
          if (const auto eq = text.find('='); eq != std::string_view::npos) text.remove_prefix(eq + 1);
          if (column.Prefix) FFindTexts += column.Prefix(r).toStdString();
        }
        FFindTexts += text;
      }
      // A number's digits hold no letters to fold.
      if (column.Kind != ckNumber || shown != FShown.constEnd())
        for (std::size_t i = at; i < FFindTexts.size(); ++i)
          FFindTexts[i] = char(keys::Fold(static_cast<unsigned char>(FFindTexts[i])));
      FFindTexts += '\n';
    }
  }
  FFindAt[std::size_t(n)] = std::int32_t(FFindTexts.size());
  FFindReady = true;
}

// Goes through FRecord, which the filter does not shorten, so values of hidden nodes are offered
// too. Neighbouring texts that differ just in case collapse to the first one.
QStringList TTreeNodeModel::DistinctTexts(int iColumn) const {
  QStringList out;
  if (iColumn < 0 || iColumn >= columnCount()) return out;
  const bool number = FColumns[std::size_t(iColumn)].Kind == ckNumber;
  std::vector<std::pair<double, QString>> texts;
  for (const std::int32_t r : FRecord) {
    const QString t = CellText(r, iColumn).trimmed();
    texts.emplace_back(number && FTable && !FTable->IsNull(r, FColumns[std::size_t(iColumn)].Field)
                           ? FTable->Number(r, FColumns[std::size_t(iColumn)].Field)
                           : 0.0,
                       t);
  }
  std::stable_sort(texts.begin(), texts.end(), [number](const auto& a, const auto& b) {
    return number ? a.first < b.first : a.second.compare(b.second, Qt::CaseInsensitive) < 0;
  });
  for (const auto& [value, text] : texts)
    if (out.isEmpty() || out.last().compare(text, Qt::CaseInsensitive) != 0) out << text;
  // Needed for numbers, where different texts can share a sort value: a null, a zero and another
  // null, in this record order, all sort as 0, and comparing neighbours alone would list the empty
  // text twice.
  out.removeDuplicates();
  return out;
}

// Sorts siblings within their own range, so no node changes its parent. Without a usable key the
// order of Build stays.
void TTreeNodeModel::Sort() {
  std::vector<TSortKey> keys;
  for (const TSortKey& k : FSort)
    if (k.Column >= 0 && k.Column < columnCount() && FColumns[std::size_t(k.Column)].Field >= 0) keys.push_back(k);
  if (keys.empty() || !FTable) return;
  const auto less = [this, &keys](std::int32_t a, std::int32_t b) {
    const int ra = FRecord[std::size_t(a)], rb = FRecord[std::size_t(b)];
    for (const TSortKey& k : keys) {
      const TColumn& c = FColumns[std::size_t(k.Column)];
      int order = 0;
      if (c.Kind == ckNumber) {
        const double va = FTable->Number(ra, c.Field), vb = FTable->Number(rb, c.Field);
        order = va < vb ? -1 : va > vb ? 1 : 0;
      } else {
        order = CellText(ra, k.Column).compare(CellText(rb, k.Column), Qt::CaseInsensitive);
      }
      // Descending turns the comparison round but not the ties: records equal in all keys stay in
      // the order they had, thanks to the stable sort.
      if (order != 0) return k.Descending ? order > 0 : order < 0;
    }
    return false;
  };
  auto sortRange = [&](std::vector<std::int32_t>::iterator iBegin, std::vector<std::int32_t>::iterator iEnd) {
    std::stable_sort(iBegin, iEnd, less);
    // FRow has to follow, since parent() and IndexOfRecord() build indexes from it.
    for (auto it = iBegin; it != iEnd; ++it) FRow[std::size_t(*it)] = std::int32_t(it - iBegin);
  };
  sortRange(FTop.begin(), FTop.end());
  for (std::size_t n = 0; n < FRecord.size(); ++n)
    if (FChildCount[n] > 0)
      sortRange(FChildren.begin() + FFirstChild[n], FChildren.begin() + FFirstChild[n] + FChildCount[n]);
}

void TTreeNodeModel::SetColumns(std::vector<TColumn> iColumns) {
  beginResetModel();
  FColumns = std::move(iColumns);
  // The keys in FShown depend on the number of columns, so old entries would point to other cells.
  // The nodes are kept.
  FShown.clear();
  FFindReady = false;
  endResetModel();
}

// Leaves FHidden alone, so Filter has to run before indexes are made. Without a usable table the
// model ends up empty.
void TTreeNodeModel::Build(bool iIndent, bool iSumsBottom) {
  FRecord.clear();
  FParent.clear();
  FRow.clear();
  FFirstChild.clear();
  FChildCount.clear();
  FChildren.clear();
  FTop.clear();
  FNodeOfRecord.clear();
  FLevel.clear();
  FSum.clear();
  FNested = false;
  // A table of fewer than three fields makes no nodes.
  if (!FTable || FTable->FieldCount() < 3) return;
  const client::TCommandTable& t = *FTable;
  const int n = t.RecordCount();
  std::vector<client::TTreeRowKind> kinds(std::size_t(n), client::trNone);
  FLevel.resize(std::size_t(n));
  FSum.resize(std::size_t(n));
  std::string scratch;
  for (int r = 0; r < n; ++r) {
    // The first field is the level and the second the row kind; a null level counts as 0.
    FLevel[std::size_t(r)] = t.IsNull(r, 0) ? 0 : std::int32_t(t.Number(r, 0));
    kinds[std::size_t(r)] = client::TreeRowKindOf(t.AsText(r, 1, scratch));
    FSum[std::size_t(r)] = kinds[std::size_t(r)] == client::trSum;
  }
  const std::vector<std::int32_t> parents = client::TreeParents(FLevel, kinds, iIndent, iSumsBottom);
  FNodeOfRecord.assign(std::size_t(n), -1);
  for (int r = 0; r < n; ++r) {
    const std::int32_t p = parents[std::size_t(r)];
    if (p == client::kTreeNoNode) continue;
    const auto node = std::int32_t(FRecord.size());
    FNodeOfRecord[std::size_t(r)] = node;
    FRecord.push_back(r);
    // The parent's record must already have its node here, so it has to precede the child's
    // record.
    FParent.push_back(p == client::kTreeTop ? -1 : FNodeOfRecord[std::size_t(p)]);
  }
  const std::size_t nodes = FRecord.size();
  FRow.resize(nodes);
  FFirstChild.assign(nodes, 0);
  FChildCount.assign(nodes, 0);
  // Parents come before their children, so counting then placing keeps the reply's order.
  for (std::size_t i = 0; i < nodes; ++i)
    if (FParent[i] >= 0) {
      FRow[i] = FChildCount[std::size_t(FParent[i])]++;
      FNested = true;
    } else {
      FRow[i] = std::int32_t(FTop.size());
      FTop.push_back(std::int32_t(i));
    }
  // Running totals give each parent its slice of FChildren. Say nodes 1 and 2 are below 0, and 3
  // is below 1: the counts 2, 1, 0, 0 give the starts 0, 2, 3, 3, and FChildren becomes 1, 2, 3.
  std::int32_t at = 0;
  for (std::size_t i = 0; i < nodes; ++i) {
    FFirstChild[i] = at;
    at += FChildCount[i];
  }
  FChildren.resize(std::size_t(at));
  for (std::size_t i = 0; i < nodes; ++i)
    if (FParent[i] >= 0) FChildren[std::size_t(FFirstChild[std::size_t(FParent[i])] + FRow[i])] = std::int32_t(i);
}

int TTreeNodeModel::RecordOf(const QModelIndex& iIndex) const {
  const int node = NodeOf(iIndex);
  return node >= 0 && node < NodeCount() ? FRecord[std::size_t(node)] : -1;
}

bool TTreeNodeModel::IsSum(int iRecord) const {
  return iRecord >= 0 && iRecord < int(FSum.size()) && FSum[std::size_t(iRecord)];
}

int TTreeNodeModel::LevelOf(int iRecord) const {
  return iRecord >= 0 && iRecord < int(FLevel.size()) ? FLevel[std::size_t(iRecord)] : 0;
}

// Gives an invalid index for a record without a node or one the filter hides.
QModelIndex TTreeNodeModel::IndexOfRecord(int iRecord, int iColumn) const {
  if (iRecord < 0 || iRecord >= int(FNodeOfRecord.size()) || iColumn < 0 || iColumn >= columnCount()) return {};
  const std::int32_t node = FNodeOfRecord[std::size_t(iRecord)];
  return node < 0 || FHidden[std::size_t(node)] ? QModelIndex()
                                                : createIndex(FRow[std::size_t(node)], iColumn, quintptr(node));
}

QModelIndexList TTreeNodeModel::ParentNodes() const {
  QModelIndexList l;
  for (std::size_t n = 0; n < FRecord.size(); ++n)
    if (FChildCount[n] > 0 && !FHidden[n]) l.append(createIndex(FRow[n], 0, quintptr(n)));
  return l;
}

QString TTreeNodeModel::CellText(int iRecord, int iColumn) const {
  if (!FTable || iRecord < 0 || iRecord >= FTable->RecordCount() || iColumn < 0 || iColumn >= columnCount()) return {};
  // An override wins even where the table holds a null or the column has no field.
  if (!FShown.isEmpty()) {
    const auto shown = FShown.constFind(qint64(iRecord) * columnCount() + iColumn);
    if (shown != FShown.constEnd()) return *shown;
  }
  const TColumn& c = FColumns[std::size_t(iColumn)];
  if (c.Field < 0 || c.Field >= FTable->FieldCount() || FTable->IsNull(iRecord, c.Field)) return {};
  std::string scratch;
  switch (c.Kind) {
    case ckNode: {
      // As client::TreeNodeText, without a copy on the way: the part after the first "=".
      std::string_view item = FTable->AsText(iRecord, c.Field, scratch);
      if (const auto at = item.find('='); at != std::string_view::npos) item.remove_prefix(at + 1);
      QString text = QString::fromUtf8(item.data(), qsizetype(item.size()));
      const int level = LevelOf(iRecord);
      // Three spaces for each level below the first: level 3 gets 6. The prefix, added after, ends
      // up in front of the indent.
      if (FIndent && FSumsBottom && level > 1) text.prepend(QString(3 * (level - 1), ' '));
      if (c.Prefix) text.prepend(c.Prefix(iRecord));
      return text;
    }
    case ckNumber: {
      const double v = FTable->Number(iRecord, c.Field);
      return c.Format ? c.Format(v) : QString::fromStdString(client::FloatToText(v));
    }
    case ckText: break;
  }
  return QString::fromUtf8(FTable->AsText(iRecord, c.Field, scratch));
}

// Changes what is shown, not the table: sorting by number, NumberRole and the export's Number()
// still use the table's value. Ignored for a record that has no index now.
void TTreeNodeModel::SetShownValue(int iRecord, int iColumn, const QString& iText) {
  const QModelIndex i = IndexOfRecord(iRecord, iColumn);
  if (!i.isValid()) return;
  FShown.insert(qint64(iRecord) * columnCount() + iColumn, iText);
  FFindReady = false;
  emit dataChanged(i, i);
}

QModelIndex TTreeNodeModel::index(int iRow, int iColumn, const QModelIndex& iParent) const {
  if (iRow < 0 || iColumn < 0 || iColumn >= columnCount()) return {};
  const int parent = NodeOf(iParent);
  if (parent < 0) {
    if (iParent.isValid() || iRow >= int(FTop.size())) return {};
    return createIndex(iRow, iColumn, quintptr(FTop[std::size_t(iRow)]));
  }
  // Children hang on column 0, as Qt views expect; rowCount and parent keep the same rule.
  if (iParent.column() != 0 || iRow >= FChildCount[std::size_t(parent)]) return {};
  return createIndex(iRow, iColumn, quintptr(FChildren[std::size_t(FFirstChild[std::size_t(parent)] + iRow)]));
}

QModelIndex TTreeNodeModel::parent(const QModelIndex& iIndex) const {
  const int node = NodeOf(iIndex);
  if (node < 0 || node >= NodeCount()) return {};
  const std::int32_t p = FParent[std::size_t(node)];
  return p < 0 ? QModelIndex() : createIndex(FRow[std::size_t(p)], 0, quintptr(p));
}

int TTreeNodeModel::rowCount(const QModelIndex& iParent) const {
  if (!iParent.isValid()) return int(FTop.size());
  if (iParent.column() != 0) return 0;
  const int node = NodeOf(iParent);
  return node >= 0 && node < NodeCount() ? FChildCount[std::size_t(node)] : 0;
}

int TTreeNodeModel::columnCount(const QModelIndex&) const { return int(FColumns.size()); }

bool TTreeNodeModel::hasChildren(const QModelIndex& iParent) const { return rowCount(iParent) > 0; }

QVariant TTreeNodeModel::data(const QModelIndex& iIndex, int iRole) const {
  const int record = RecordOf(iIndex);
  if (record < 0 || iIndex.column() >= columnCount()) return {};
  const TColumn& c = FColumns[std::size_t(iIndex.column())];
  switch (iRole) {
    case Qt::DisplayRole: return CellText(record, iIndex.column());
    case Qt::EditRole: {
      if (c.Kind != ckNumber) return CellText(record, iIndex.column());
      // An override is edited as shown; otherwise the editor gets the number without the column's
      // Format.
      const auto shown = FShown.constFind(qint64(record) * columnCount() + iIndex.column());
      if (shown != FShown.constEnd()) return *shown;
      if (c.Field < 0 || c.Field >= FTable->FieldCount() || FTable->IsNull(record, c.Field)) return QString();
      return QString::fromStdString(client::FloatToText(FTable->Number(record, c.Field)));
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(c.Align);
    case RecordRole: return record;
    case SumRole: return IsSum(record);
    case LevelRole: return LevelOf(record);
    case NumberRole:
      if (c.Kind != ckNumber || c.Field < 0 || c.Field >= FTable->FieldCount()) return {};
      return FTable->IsNull(record, c.Field) ? 0.0 : FTable->Number(record, c.Field);
    default: return {};
  }
}

QVariant TTreeNodeModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iOrientation != Qt::Horizontal || iSection < 0 || iSection >= columnCount()) return {};
  if (iRole == Qt::DisplayRole) return FColumns[std::size_t(iSection)].Header;
  if (iRole == Qt::TextAlignmentRole) return QVariant::fromValue(FColumns[std::size_t(iSection)].Align);
  return {};
}

Qt::ItemFlags TTreeNodeModel::flags(const QModelIndex& iIndex) const {
  if (RecordOf(iIndex) < 0) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  // Asked of column 0, because rowCount gives 0 for the other columns.
  if (hasChildren(iIndex.siblingAtColumn(0))) f &= ~Qt::ItemNeverHasChildren;
  const TColumn& c = FColumns[std::size_t(iIndex.column())];
  if (c.Editable && c.Editable(RecordOf(iIndex))) f |= Qt::ItemIsEditable;
  return f;
}

// ---- export ----

TTreeNodeExportSource::TTreeNodeExportSource(const TTreeNodeModel& iModel) : FModel(iModel) {
  // The rows are fixed here, with hidden nodes left out; a later sort or filter of the model does
  // not reach them. The model must outlive this object.
  std::vector<std::pair<QModelIndex, int>> stack;
  for (int r = iModel.rowCount() - 1; r >= 0; --r) stack.emplace_back(iModel.index(r, 0), 0);
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    FRecords.push_back(iModel.RecordOf(node));
    FDepths.push_back(depth);
    // Pushed last to first, so the first child is popped next: A with children A1 and A2, then B,
    // comes out as A, A1, A2, B with depths 0, 1, 1, 0.
    for (int r = iModel.rowCount(node) - 1; r >= 0; --r) stack.emplace_back(iModel.index(r, 0, node), depth + 1);
  }
}

std::string TTreeNodeExportSource::Header(int iColumn) const {
  return FModel.headerData(iColumn, Qt::Horizontal).toString().toStdString();
}

bool TTreeNodeExportSource::IsNumber(int iColumn) const {
  return FModel.Columns()[std::size_t(iColumn)].Kind == TTreeNodeModel::ckNumber;
}

TExportRowKind TTreeNodeExportSource::RowKind(int iRow) const {
  return FModel.IsSum(FRecords[std::size_t(iRow)]) ? erGroup : erData;
}

// The view points into iScratch and holds until the caller changes it.
std::string_view TTreeNodeExportSource::Text(int iRow, int iColumn, std::string& iScratch) const {
  iScratch = FModel.CellText(FRecords[std::size_t(iRow)], iColumn).toStdString();
  return iScratch;
}

// On false oValue is left as it was; a null is no number here.
bool TTreeNodeExportSource::Number(int iRow, int iColumn, double& oValue) const {
  const TTreeNodeModel::TColumn& c = FModel.Columns()[std::size_t(iColumn)];
  const auto& t = FModel.Table();
  const int record = FRecords[std::size_t(iRow)];
  if (c.Kind != TTreeNodeModel::ckNumber || !t || c.Field < 0 || c.Field >= t->FieldCount() ||
      t->IsNull(record, c.Field))
    return false;
  oValue = t->Number(record, c.Field);
  return true;
}

}  // namespace zelq::data

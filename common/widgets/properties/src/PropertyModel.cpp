/*
 * Presents the properties of one target as a two-column tree of names and values, in a studio or a
 * presenter style. Load calls Build, which makes a provisional tree from the dotted property
 * names, then filters, sorts and flattens it into FNodes. Model indexes carry a position in FNodes
 * as their internal id, with 0 for the invisible root, so a rebuild must stay inside a model
 * reset. Edits enter through setData and Write, which pass the value to the target, refresh the
 * rows and emit Written; changes made elsewhere arrive through the component's Changed signal.
 */
#include "zelq/properties/PropertyModel.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "zelq/model/Language.h"

namespace zelq::inspector {

using model::TPropertyInfo;

QString TranslateWithName(const QString& iName) {
  const QString translated = model::LnStr(iName);
  return translated == iName ? iName : iName + " (" + translated + ")";
}

// Only the first equals sign is replaced: A=B=C becomes A: B=C.
QString InspectorValueText(const QString& iText) {
  const qsizetype at = iText.indexOf('=');
  return at < 0 ? iText : iText.left(at) + ": " + iText.mid(at + 1);
}

// Hides properties of charts and chart series whose path contains one of the listed words, so
// Title.Gradient.Visible is refused. A series also loses the paths containing ParentChart. Targets
// of other classes pass untouched.
bool ChartRuleRefuses(const QStringList& iClasses, const QString& iPath) {
  static const char* const kChart[] = {"Emboss", "Gradient", "Shadow", "SubGradient"};
  const bool series = iClasses.contains("TChartSeries");
  if (!series && !iClasses.contains("TChart")) return false;
  for (const char* word : kChart)
    if (iPath.contains(QLatin1String(word))) return true;
  return series && iPath.contains(QLatin1String("ParentChart"));
}

namespace {

bool ContainsCi(const QStringList& iList, const QString& iText) { return iList.contains(iText, Qt::CaseInsensitive); }

// A number as the inspectors write it: the shortest text that reads back, exponents as "E".
QString FloatText(double iValue) {
  // Fifteen digits write 0.1 as 0.1, but the sum of 0.1 and 0.2 does not read back from them and
  // needs seventeen: 0.30000000000000004.
  QString s = QString::number(iValue, 'g', 15);
  if (s.toDouble() != iValue) s = QString::number(iValue, 'g', 17);
  // For example, 1e+20 becomes 1E20 and 1e-07 becomes 1E-07.
  s.replace("e+", "E").replace("e-", "E-");
  return s;
}

bool IsComponentName(const TPropertyInfo& iInfo) { return iInfo.TypeName == QLatin1String("TComponentName"); }

}  // namespace

TInspectorModel::TInspectorModel(TInspectorStyle iStyle, const widgets::TGuiRegistry* iGui, QObject* iParent)
    : QAbstractItemModel(iParent), FStyle(iStyle), FGui(iGui) {
  // Node 0 is the root and has to exist at all times, because index and rowCount look it up even
  // before the first Load.
  FNodes.resize(1);
}

void TInspectorModel::Load(const model::TInspectorTarget& iTarget, const QStringList& iFilter) {
  beginResetModel();
  // The previous component is let go first, otherwise its later changes would refresh the rows of
  // the new target.
  disconnect(FChanged);
  disconnect(FDestroyed);
  FTarget = iTarget;
  FFilter = iFilter;
  Build();
  if (model::TComponent* c = FTarget.Component()) {
    // Changes made elsewhere (an editor, a dialog, the designer) show on the next loop turn.
    auto later = [this] { QTimer::singleShot(0, this, [this] { Refresh(); }); };
    FChanged = connect(c, &model::TComponent::Changed, this, later);
    // A freed component takes its rows with it (undo, delete, a worksheet closed).
    FDestroyed = connect(c, &QObject::destroyed, this, later);
  }
  endResetModel();
}

// Going through Load also drops the connections and resets the attached views.
void TInspectorModel::Clear() { Load({}, {}); }

// Decides whether a row may be shown; the chart rule comes first and no list overrides it. The
// studio compares full paths with one filter at every depth, so a nested row also needs its
// parents' paths in that filter. The presenter compares the plain name with the list of its level.
// In both styles an empty list lets everything through.
bool TInspectorModel::Accepts(const QString& iPath, const QString& iName, const QStringList& iLevelList) const {
  if (ChartRuleRefuses(FTarget.Classes(), iPath)) return false;
  if (FStyle == isStudio) return FFilter.isEmpty() || ContainsCi(FFilter, iPath);
  return iLevelList.isEmpty() || ContainsCi(iLevelList, iName);
}

// A property with a getter but no setter cannot be written, except one of type TComponentName.
// Group rows have no Info and count as not writable.
bool TInspectorModel::Writable(const TNode& iNode) const {
  const TPropertyInfo* info = iNode.Info;
  if (!info || info->ReadOnly) return false;
  return !(info->Get && !info->Set) || IsComponentName(*info);
}

void TInspectorModel::Build() {
  FNodes.clear();
  FNodes.resize(1);
  if (!FTarget.Valid()) return;
  // A provisional tree first: children by name, so that a nested row finds its parent.
  struct TTemp {
    TNode Node;
    std::vector<std::unique_ptr<TTemp>> Children;
  };
  TTemp root;
  // Set member rows are passed over, so a member is not mistaken for the parent of a nested
  // property with the same name.
  auto childNamed = [](TTemp& iParent, const QString& iName) -> TTemp* {
    for (auto& c : iParent.Children)
      if (c->Node.Member.isEmpty() && c->Node.Name == iName) return c.get();
    return nullptr;
  };
  for (const TPropertyInfo& p : FTarget.Properties()) {
    if (!p.Shown) continue;
    if (FStyle == isStudio && p.Kind != model::pkCollection && p.Kind != model::pkStrings) {
      TNode probe;
      probe.Info = &p;
      // The studio shows no property that cannot be written, except object-typed ones.
      if (!Writable(probe)) continue;
    }
    const QStringList parts = p.Name.split('.');
    TTemp* at = &root;
    QString path;
    // Font.Size first creates Font without Info and then Size below it. If a property Font comes
    // later, it finds that node and fills in its Info, so the order of the properties does not
    // matter.
    for (int i = 0; i < parts.size(); ++i) {
      path = i == 0 ? parts[i] : path + "." + parts[i];
      TTemp* next = childNamed(*at, parts[i]);
      if (!next) {
        auto t = std::make_unique<TTemp>();
        t->Node.Name = parts[i];
        t->Node.Path = path;
        t->Node.Group = FTarget.GroupClass(path);
        next = t.get();
        at->Children.push_back(std::move(t));
      }
      at = next;
    }
    // Nodes made on the way stay groups unless a property with their own path turns up. Info is
    // the address of an entry in the target's property list, so that list must stay in place as
    // long as the nodes are used.
    at->Node.Info = &p;
    // The studio gives each member a row with a check box; the presenter shows the set as a single
    // row.
    if (FStyle == isStudio && p.Kind == model::pkSet)
      for (const QString& member : p.Values) {
        auto t = std::make_unique<TTemp>();
        t->Node.Name = member;
        t->Node.Member = member;
        t->Node.Path = p.Name + "." + member;
        t->Node.Info = &p;
        at->Children.push_back(std::move(t));
      }
  }
  // For the presenter the filter applies to the top level only, and FAll lifts it. The studio's
  // filter is applied inside Accepts instead.
  const QStringList top = FStyle == isPresenter && !FAll ? FFilter : QStringList();
  const QStringList classes = FTarget.Classes();
  // The list a nested object's rows are chosen by: the presenter's list of its class.
  auto listBelow = [&](const TTemp& iTemp) {
    // Staying empty means no restriction on the level below.
    QStringList list;
    if (FStyle == isPresenter && !FAll && !iTemp.Node.Group.isEmpty() && FLevelLists)
      list = FLevelLists({iTemp.Node.Group});
    return list;
  };
  // A nested object none of whose rows is shown has no row either: it would open onto nothing.
  std::function<bool(const TTemp&, const QStringList&)> showsRows = [&](const TTemp& iTemp, const QStringList& iList) {
    // A row with Info counts by itself; a pure group counts only if something below it, at
    // whatever depth, would be shown.
    for (const auto& c : iTemp.Children)
      if (Accepts(c->Node.Path, c->Node.Name, iList) && (c->Node.Info || showsRows(*c, listBelow(*c)))) return true;
    return false;
  };
  // Accepted rows in order, flattened; a refused row takes its branch with it.
  std::function<void(TTemp&, int, const QStringList&)> flatten = [&](TTemp& iTemp, int iIndex,
                                                                     const QStringList& iList) {
    std::vector<TTemp*> kept;
    for (auto& c : iTemp.Children)
      if (Accepts(c->Node.Path, c->Node.Name, iList) && (c->Node.Info || showsRows(*c, listBelow(*c))))
        kept.push_back(c.get());
    std::stable_sort(kept.begin(), kept.end(), [](const TTemp* a, const TTemp* b) {
      // Set members compare as equal, so the stable sort leaves them in their declared order.
      if (!a->Node.Member.isEmpty() || !b->Node.Member.isEmpty()) return false;
      return a->Node.Name.compare(b->Node.Name, Qt::CaseInsensitive) < 0;
    });
    for (TTemp* c : kept) {
      // The node is appended before the recursion, so a parent stands ahead of its children and
      // its index stays fixed. push_back may move the vector's contents, so elements are addressed
      // by index each time and no reference to one is kept.
      const int index = int(FNodes.size());
      c->Node.Parent = iIndex;
      c->Node.Row = int(FNodes[std::size_t(iIndex)].Children.size());
      FNodes[std::size_t(iIndex)].Children.push_back(index);
      FNodes.push_back(c->Node);
      flatten(*c, index, listBelow(*c));
    }
  };
  flatten(root, 0, top);
}

void TInspectorModel::Refresh() {
  // Rows change with the object only: a freed component or an item gone rebuilds them.
  if (FTarget.Component() == nullptr && FNodes.size() > 1) {
    // The size test above keeps a model that is already empty from being reset again at each later
    // refresh.
    Clear();
    return;
  }
  if (FTarget.IsItem() && !FTarget.Valid()) {
    Clear();
    return;
  }
  // A dataChanged range can cover only siblings, so each parent with children gets a signal of its
  // own, spanning both columns.
  for (std::size_t i = 0; i < FNodes.size(); ++i) {
    const TNode& n = FNodes[i];
    if (n.Children.empty()) continue;
    const QModelIndex parent = i == 0 ? QModelIndex() : createIndex(n.Row, 0, quintptr(i));
    emit dataChanged(index(0, 0, parent), index(int(n.Children.size()) - 1, 1, parent));
  }
}

// An invalid index, one of another model and one whose id lies beyond the nodes all give 0, the
// root. NodeAt turns that into null, so callers treat all of them as no row.
int TInspectorModel::NodeOf(const QModelIndex& iIndex) const {
  if (!iIndex.isValid() || iIndex.model() != this) return 0;
  const auto i = std::size_t(iIndex.internalId());
  return i < FNodes.size() ? int(i) : 0;
}

const TInspectorModel::TNode* TInspectorModel::NodeAt(const QModelIndex& iIndex) const {
  const int n = NodeOf(iIndex);
  return n == 0 ? nullptr : &FNodes[std::size_t(n)];
}

QModelIndex TInspectorModel::index(int iRow, int iColumn, const QModelIndex& iParent) const {
  if (iColumn < 0 || iColumn > 1 || iRow < 0) return {};
  const TNode& parent = FNodes[std::size_t(NodeOf(iParent))];
  // Only column 0 has children, here and in rowCount; a value cell is a leaf.
  if (iParent.isValid() && iParent.column() != 0) return {};
  if (iRow >= int(parent.Children.size())) return {};
  return createIndex(iRow, iColumn, quintptr(parent.Children[std::size_t(iRow)]));
}

QModelIndex TInspectorModel::parent(const QModelIndex& iIndex) const {
  const int n = NodeOf(iIndex);
  if (n == 0) return {};
  const int p = FNodes[std::size_t(n)].Parent;
  // A top-level row has the root as its parent, which is shown to views as an invalid index.
  if (p <= 0) return {};
  return createIndex(FNodes[std::size_t(p)].Row, 0, quintptr(p));
}

int TInspectorModel::rowCount(const QModelIndex& iParent) const {
  if (iParent.isValid() && iParent.column() != 0) return 0;
  return int(FNodes[std::size_t(NodeOf(iParent))].Children.size());
}

int TInspectorModel::columnCount(const QModelIndex&) const { return 2; }

// Finds a row by its path in any case; a set member is found as property and member joined by a
// dot. Rows that were filtered out have no node and give an invalid index.
QModelIndex TInspectorModel::IndexOf(const QString& iPath, int iColumn) const {
  for (std::size_t i = 1; i < FNodes.size(); ++i)
    if (FNodes[i].Path.compare(iPath, Qt::CaseInsensitive) == 0)
      return createIndex(FNodes[i].Row, iColumn, quintptr(i));
  return {};
}

// Lists a parent before its children, which is the order of a fully expanded tree, whatever a view
// has open.
QModelIndexList TInspectorModel::AllRows() const {
  QModelIndexList list;
  std::function<void(int)> walk = [&](int iNode) {
    for (int c : FNodes[std::size_t(iNode)].Children) {
      list << createIndex(FNodes[std::size_t(c)].Row, 0, quintptr(c));
      walk(c);
    }
  };
  walk(0);
  return list;
}

const TPropertyInfo* TInspectorModel::InfoOf(const QModelIndex& iIndex) const {
  const TNode* n = NodeAt(iIndex);
  return n ? n->Info : nullptr;
}

// Looks for the editor registered for a row, the most specific match first: the target's classes
// with the full path, then the class of a nested object with the rest of the path, then the
// registry's general match, and last the rows for TCollection. Groups and set members have no
// editor.
const widgets::TEditorRow* TInspectorModel::EditorOf(const QModelIndex& iIndex) const {
  const TNode* n = NodeAt(iIndex);
  if (!n || !n->Info || !n->Member.isEmpty() || !FGui) return nullptr;
  const QString path = n->Info->Name;
  for (const QString& cls : FTarget.Classes())
    for (const widgets::TEditorRow& row : FGui->Editors())
      if (row.ClassName == cls && row.Property == path) return &row;
  // A property of a nested object: the nested object's class and the rest of the path.
  const QStringList parts = path.split('.');
  // The longest group is tried first: for A.B.C that is the class of A.B with C, then the class of
  // A with B.C.
  for (qsizetype k = parts.size() - 1; k >= 1; --k) {
    const QString group = FTarget.GroupClass(parts.mid(0, k).join('.'));
    if (group.isEmpty()) continue;
    const QString rest = parts.mid(k).join('.');
    for (const widgets::TEditorRow& row : FGui->Editors())
      if (row.ClassName == group && row.Property == rest) return &row;
  }
  if (const widgets::TEditorRow* row = FGui->FindEditor(QStringList(), *n->Info)) return row;
  // A collection of a class of its own that no row names is still a collection: the rows of
  // the collection type serve it, as they serve every descendant of that class.
  if (n->Info->Kind != model::pkCollection) return nullptr;
  for (const widgets::TEditorRow& row : FGui->Editors())
    if (row.ClassName.isEmpty() && row.TypeName == QLatin1String("TCollection")) return &row;
  return nullptr;
}

// Gives the text of a row whose editor supplies none. Simple kinds show their value, while string
// lists, collections and binary data show a placeholder in parentheses. A set member shows
// nothing, since its check box carries the state.
QString TInspectorModel::DefaultText(const TNode& iNode) const {
  if (!iNode.Member.isEmpty()) return {};
  if (!iNode.Info) {
    if (FStyle == isPresenter) return "(" + model::LnStr("Details") + ")";
    return iNode.Group.isEmpty() ? QString() : "(" + iNode.Group + ")";
  }
  const TPropertyInfo& info = *iNode.Info;
  const QVariant v = FTarget.Value(info.Name);
  switch (info.Kind) {
    case model::pkInteger: return QString::number(v.toLongLong());
    case model::pkFloat: return FloatText(v.toDouble());
    case model::pkBool: return v.toBool() ? "True" : "False";
    case model::pkIdent:
    case model::pkString:
    case model::pkReference: return v.toString();
    case model::pkSet: {
      const QString members = v.toStringList().join(',');
      return FStyle == isStudio ? "[" + members + "]" : members;
    }
    case model::pkStrings: return FStyle == isStudio ? "(TStrings)" : "(Strings)";
    case model::pkCollection: return FStyle == isStudio ? "(TCollection)" : "(Collection)";
    case model::pkBinary:
      if (FStyle == isStudio) return "(" + model::TypeNameOf(info) + ")";
      // For a path ending in Picture.Data the presenter writes Data, followed by the type name in
      // parentheses.
      return info.Name.section('.', -1) + " (" + model::TypeNameOf(info) + ")";
  }
  return {};
}

QString TInspectorModel::ValueText(const QModelIndex& iIndex) const {
  const TNode* n = NodeAt(iIndex);
  if (!n) return {};
  if (const widgets::TEditorRow* row = EditorOf(iIndex); row && row->Text) {
    // Info can be used without a test, because EditorOf gives no row for a group.
    const widgets::TEditorCall call{FTarget, *n->Info, FTarget.Value(n->Info->Name)};
    return row->Text(call);
  }
  return DefaultText(*n);
}

QVariant TInspectorModel::data(const QModelIndex& iIndex, int iRole) const {
  const TNode* n = NodeAt(iIndex);
  if (!n) return {};
  const bool member = !n->Member.isEmpty();
  switch (iRole) {
    case Qt::DisplayRole:
      if (iIndex.column() == 0) return member ? n->Member : TranslateWithName(n->Name);
      return ValueText(iIndex);
    case Qt::EditRole:
      if (iIndex.column() == 0) return n->Name;
      return n->Info && !member ? FTarget.Value(n->Info->Name) : QVariant();
    case Qt::CheckStateRole:
      if (iIndex.column() != 0 || !member) return {};
      // The state is read from the set's present value and not stored in the node, so a refresh is
      // enough to show a change.
      return FTarget.Value(n->Info->Name).toStringList().contains(n->Member) ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole: return iIndex.column() == 0 ? n->Path : QVariant();
    case PathRole: return n->Path;
    case NameRole: return member ? n->Member : n->Name;
    // Groups report -1, which the delegate takes as a reason not to write.
    case KindRole: return n->Info ? int(n->Info->Kind) : -1;
    case TypeRole: return n->Info ? model::TypeNameOf(*n->Info) : n->Group;
    case EditorRole: {
      const widgets::TEditorRow* row = EditorOf(iIndex);
      return row ? row->Editor : QString();
    }
    case DialogRole: {
      const widgets::TEditorRow* row = EditorOf(iIndex);
      return row && row->Open != nullptr;
    }
    // Decides through flags whether a view may open an editor in the value cell. A registered
    // editor row has the say by its InPlace; without one, only the kinds that fit into a line of
    // text or a choice qualify.
    case InPlaceRole: {
      if (!n->Info || member || !Writable(*n)) return false;
      const widgets::TEditorRow* row = EditorOf(iIndex);
      if (row) return row->InPlace;
      switch (n->Info->Kind) {
        case model::pkInteger:
        case model::pkFloat:
        case model::pkBool:
        case model::pkIdent:
        case model::pkString:
        case model::pkReference: return true;
        default: return false;
      }
    }
    case ReadOnlyRole: return !Writable(*n);
    case MemberRole: return n->Member;
    case GroupRole: return n->Info == nullptr;
  }
  return {};
}

QVariant TInspectorModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iOrientation != Qt::Horizontal || iRole != Qt::DisplayRole) return {};
  return model::LnStr(iSection == 0 ? "Property" : "Value");
}

// A set member is changed by its check box in column 0, any other row by an editor in column 1.
Qt::ItemFlags TInspectorModel::flags(const QModelIndex& iIndex) const {
  const TNode* n = NodeAt(iIndex);
  if (!n) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!n->Member.isEmpty()) {
    if (iIndex.column() == 0 && Writable(*n)) f |= Qt::ItemIsUserCheckable;
    return f;
  }
  if (iIndex.column() == 1 && data(iIndex, InPlaceRole).toBool()) f |= Qt::ItemIsEditable;
  return f;
}

// Single entry for edits to a row. It returns false without a signal for a read-only row, a member
// already in the wanted state, a number outside the int range, or a value the target refuses.
bool TInspectorModel::Write(const QModelIndex& iIndex, const QVariant& iValue) {
  const TNode* n = NodeAt(iIndex);
  if (!n || !n->Info || !Writable(*n)) return false;
  bool ok;
  // Copied because Refresh may rebuild the nodes, after which n must not be used, while Written
  // still needs the path.
  const QString path = n->Info->Name;
  if (!n->Member.isEmpty()) {
    QStringList members = FTarget.Value(path).toStringList();
    const bool on = iValue.toBool();
    if (on == members.contains(n->Member)) return false;
    // With A, B and C declared and A and C set, switching B on writes A, B, C and not A, C, B.
    QStringList next;
    // The members in their declared order.
    for (const QString& m : n->Info->Values)
      if (m == n->Member ? on : members.contains(m)) next << m;
    ok = FTarget.Write(path, next);
  } else {
    // Whole-number rows hold what an Integer holds; the row refuses the rest.
    if (n->Info->Kind == model::pkInteger) {
      // A value that does not convert to a number is refused here, before the target sees it.
      bool isNumber = false;
      const qlonglong v = iValue.toLongLong(&isNumber);
      if (!isNumber || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    }
    ok = FTarget.Write(path, iValue);
  }
  if (!ok) return false;
  // Comes before the signal, so the rows are already up to date for whoever handles Written.
  Refresh();
  emit Written(path);
  return true;
}

// Accepts a check state on a member's name cell and an edited value on the value cell of any other
// row; other combinations change nothing.
bool TInspectorModel::setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole) {
  const TNode* n = NodeAt(iIndex);
  if (!n) return false;
  if (iRole == Qt::CheckStateRole && iIndex.column() == 0 && !n->Member.isEmpty())
    return Write(iIndex, iValue.toInt() == Qt::Checked);
  if (iRole == Qt::EditRole && iIndex.column() == 1 && n->Member.isEmpty()) return Write(iIndex, iValue);
  return false;
}

}  // namespace zelq::inspector

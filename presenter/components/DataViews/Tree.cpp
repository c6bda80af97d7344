/*
 * Shows one table's values along a dimension's tree of sums, turning column settings into a
 * request and the reply into grid rows. Connect sends the request, gives each column its result
 * field, puts the records in shown order into FRows and lets RebuildModel bind the visible columns
 * to them. A shown row is not a record number: the row helpers go through FRows.Record before they
 * read FResult. Property changes arrive in AfterSet and ColumnChanged, which choose between a new
 * request and a mere rebuild of the model. FDrilldown stays off while Connect swaps the rows, so
 * selection changes in that time reach no filter.
 */
#include "Tree.h"

#include <cmath>

#include "DataInput.h"
#include "DataShared/ColumnKind.h"
#include "DataShared/EditScope.h"
#include "DataShared/GridViews.h"
#include "DataWindows.h"
#include "Table/BindingProperties.h"
#include "Table/Drilldown.h"
#include "Tree/TreeRequest.h"
#include "Tree/TreeRows.h"
#include "zelq/client/DirectValue.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/client/TreeLines.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::presenter {

using namespace zelq::model;

const char* const kTreeIntOptions =
    "ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,"
    "ioDropToTile,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioEditLine,ioLayout,ioObjectCustomize,"
    "ioObjectPrint,ioObjectLine,ioOverview,ioPopup";

namespace {

// The tree's grid: the fixed column's entries indented by their level, editable item rows and,
// where the column lets them, sum rows.
class TTreeModel : public data::TRowViewModel {
public:
  explicit TTreeModel(TIntTree& iTree) : data::TRowViewModel(&iTree), FTree(iTree) {}
  // A cell is editable when the tree's Options hold "Editing", its column is a value column of
  // kind double or string, Enabled and not ReadOnly, and, on a sum row, SumEditing is not seNone.
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    Qt::ItemFlags f = data::TRowViewModel::flags(i);
    if (!i.isValid()) return f;
    const TIntTreeColumn* c = FTree.ShownColumn(i.column());
    if (!c || c->Fixed() || !FTree.Value("Options").toStringList().contains("Editing") ||
        !c->Value("Enabled").toBool() || c->Value("ReadOnly").toBool())
      return f;
    if (c->Kind() != client::fkDouble && c->Kind() != client::fkString) return f;
    if (FTree.RowKind(i.row()) == "Sum" && c->SumEditing() == client::seNone) return f;
    return f | Qt::ItemIsEditable;
  }
  QVariant data(const QModelIndex& i, int iRole) const override {
    if (!i.isValid()) return {};
    const TIntTreeColumn* c = FTree.ShownColumn(i.column());
    // The indent exists in the displayed text alone; the edit role below never carries the leading
    // spaces.
    if (iRole == Qt::DisplayRole && c && c->Fixed() && FTree.Value("Indent").toBool()) {
      const QString text = CellText(i.row(), i.column());
      if (text.isEmpty()) return text;
      // Three spaces a level below the first: level 1 gives 0, level 3 gives 6. The lower bound
      // keeps level 0, which RowLevel returns without a record or field, from asking for a
      // negative length.
      return QString(3 * std::max(0, FTree.RowLevel(i.row()) - 1), ' ') + text;
    }
    if (iRole == Qt::EditRole) {
      const TColumn& m = Columns()[std::size_t(i.column())];
      // A column bound to no field and a null value both open an empty editor, so a missing number
      // is not offered as a 0 that could be written back.
      if (m.Field < 0 || !View() || View()->Value(i.row(), m.Field).IsNull()) return QString();
      // The editor starts from the number itself, not from the formatted cell: 1234.5 under
      // "#,##0" is displayed without its decimals, and confirming that text would lose them.
      if (m.Kind == data::vkNumber)
        return QString::fromStdString(client::FloatToText(View()->Number(i.row(), m.Field)));
      return CellText(i.row(), i.column());
    }
    return data::TRowViewModel::data(i, iRole);
  }

private:
  TIntTree& FTree;
};

std::vector<TPropertyInfo> ColumnProperties() {
  std::vector<TPropertyInfo> p = GridColumnVocabulary(true);
  TPropertyInfo fixed = BoolProperty("Fixed");
  fixed.Stored = srAlways;
  Append(p, {StringProperty("UID"), ColumnVisibleProperty(), Typed(FloatProperty("ColumnWidth"), "Single"), fixed});
  Append(p, components::BindingProperties(client::fkDouble, GroupsProperty(), false));
  p.push_back(AlignProperty("HeaderHorzAlign"));
  p.push_back(Typed(EnumProperty("SumEditing", client::SumEditingNames(), client::seNone), "TSumEditing"));
  Append(p, components::CellLookProperties([](const QString& iName) { return ColorProperty(iName); }));
  Append(p, {StringsProperty("SparkFields"), GridVisualScriptProperty()});
  return p;
}

std::vector<TPropertyInfo> TreeProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfPresenter, false));
  Append(p, MarginProperties());
  Append(p, GridProperties());
  TPropertyInfo expand = BoolProperty("SubtreeExpand");
  expand.Stored = srAlways;
  // Derived on each read from the part of Tree before the first "=": "Region=Sales" gives
  // "Region". Without an "=" the whole text is the dimension.
  TPropertyInfo dimension = ComputedProperty("Dimension", pkString, "String", [](const TComponent& c) {
    return QVariant(c.Value("Tree").toString().section('=', 0, 0));
  });
  Append(p, {BoolProperty("Active"),
             Typed(StringProperty("Table"), "TTableName"),
             Typed(StringProperty("Subtable"), "TSubtableName"),
             Typed(StringProperty("Tree"), "TTreeReference"),
             Typed(StringProperty("Subtree"), "TSubtreeName"),
             expand,
             dimension,
             IntegerProperty("Level"),
             BoolProperty("Nulls"),
             BoolProperty("Invisibles"),
             BoolProperty("Indent", true),
             BoolProperty("SumsBold", true),
             BoolProperty("SumsBottom"),
             BoolProperty("SumsOnly"),
             BoolProperty("TopFromFilter", true),
             FiltersProperty(),
             BoolProperty("GroupsToFilters"),
             BoolProperty("Threads", true),
             StringsProperty("VisualScript"),
             BoolProperty("ColumnAutoWidth"),
             Typed(StringProperty("DrilldownFilter"), "TDrilldownFilter"),
             BoolProperty("LoadSaveSettings", true),
             BoolProperty("Printable", true),
             StringProperty("PrinterCaption"),
             PrinterOrientationProperty()});
  return p;
}

}  // namespace

// ---- columns ----

TIntTree* TIntTreeColumn::Tree() const { return qobject_cast<TIntTree*>(parent()); }

// The position in SumEditingNames is cast straight to the enum, so the names must stay in the
// order of the enum's values.
client::TSumEditing TIntTreeColumn::SumEditing() const {
  return client::TSumEditing(
      client::NameIndex(client::SumEditingNames(), Value("SumEditing").toString().toStdString(), client::seNone));
}

// The values are written through TComponent::SetValue, past this class's checks and past
// ColumnChanged, so a half-described column causes no request.
void TIntTreeColumn::Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                          const QString& iCaption) {
  TComponent::SetValue("UID", QString::fromStdString(client::NewUID()));
  TComponent::SetValue("Kind", KindName(iKind));
  TComponent::SetValue("FieldCalc", CalcName(iCalc));
  TComponent::SetValue("Field", iField);
  TComponent::SetValue("Enabled", false);
  TComponent::SetValue("ColumnWidth", 80.0);
  // The one setter here that reports to the tree. It comes after kind, calculation and field, so a
  // request it leads to already describes the new column.
  SetValue("FieldCaption", iCaption.isEmpty() ? iField : iCaption);
  if (client::IsDoubleKind(iKind)) TComponent::SetValue("Format", "#,##0");
}

// The copies bypass this class's SetValue, so the tree hears nothing of them through
// ColumnChanged; whoever calls this has to bring the request and the model up to date.
void TIntTreeColumn::Assign(const TIntTreeColumn& iSource) {
  static const char* const kCopied[] = {"Enabled",   "Visible",      "ColumnWidth",  "Fixed",         "Kind",
                                        "Field",     "FieldCalc",    "Format",       "DateCalc",      "DateOffset",
                                        "Groups",    "GroupCaption", "Division",     "DivisionFixed", "Layout",
                                        "TextColor", "GreaterArrow", "GreaterColor", "GreaterValue",  "LessArrow",
                                        "LessColor", "LessValue",    "SparkFields"};
  for (const char* name : kCopied) TComponent::SetValue(name, iSource.Value(name));
}

// The header is a derived value, stored directly so that refreshing it inside Connect does not
// lead back into ColumnChanged.
void TIntTreeColumn::CheckHeader() {
  const QVariantMap v = ValuesOf(*this);
  TComponent::SetValue("Header", GroupCaptionText(this, FieldCaption(), GroupCaptionOf(v), v.value("Groups").toList()));
}

bool TIntTreeColumn::SetValue(const QString& iName, const QVariant& iValue) {
  // While loading, values are stored as they come: the checks below depend on Kind, which may not
  // have been read yet, and the tree is not told of single properties.
  if (Loading()) return TComponent::SetValue(iName, iValue);
  QVariant v = iValue;
  const client::TFieldKind kind = Kind();
  const bool number = client::IsDoubleKind(kind);
  if (iName == "ColumnWidth") {
    v = FittedWidth(v);
  } else if (iName == "Layout") {
    // False refuses the value and leaves the old one. A column that is not a number takes no
    // layout but "clText", and no division at all.
    if (!number && v.toString() != "clText") return false;
  } else if (iName == "Division" || iName == "DivisionFixed") {
    if (!number) return false;
  } else if (iName == "FieldCalc" || iName == "DateCalc" || iName == "DateOffset") {
    if (kind != client::fkDouble && kind != client::fkString) return false;
  } else if (iName == "FieldCaption") {
    // Captions have their own path and return before the comparison below, so an accepted caption
    // is reported to the tree even when it is the same as before.
    if (!TakeCaption(v.toString())) return false;
    if (TIntTree* tree = Tree()) tree->ColumnChanged(*this, iName);
    return true;
  }
  const QVariant old = Value(iName);
  if (!TComponent::SetValue(iName, v)) return false;
  // Compared after storing, so a value that ends up equal to the old one, such as a width fitted
  // back to it, counts as accepted but costs no request.
  if (old == Value(iName)) return true;
  if (TIntTree* tree = Tree()) tree->ColumnChanged(*this, iName);
  return true;
}

// ---- the tree ----

TIntTree::TIntTree(const TComponentClass& iClass, QObject* iParent)
    : TDataComponent(iClass, iParent, "TIntTreeColumn"), FModel(std::make_unique<TTreeModel>(*this)) {}

TIntTree::~TIntTree() {
  // Set before the model lets go of FRows, so that whatever the detaching sets off finds the tree
  // already marked as ending.
  FDestroying = true;
  FModel->SetView(nullptr);
}

QString TIntTree::Dimension() const { return components::TreeDimension(*this); }
QString TIntTree::TreeName() const { return components::TreeName(*this); }

// Negative when there is no result or no such field; callers must test for that before reading a
// value.
int TIntTree::FieldOf(const char* iName) const { return FResult ? FResult->FindIndex(iName) : -1; }

// The row is translated to its record first. With SumsBottom, a sum in record 0 over items in
// records 1 and 2 is shown as 1, 2, 0, so row 0 reads record 1.
int TIntTree::RowLevel(int iRow) const {
  const int f = FieldOf("TreeLevel");
  const int record = FRows.Record(iRow);
  return f < 0 || record < 0 ? 0 : int(FResult->Value(record, f).AsInteger());
}

// Empty without a record or field, so comparisons with "Sum" or "Item" simply fail.
QString TIntTree::RowKind(int iRow) const {
  const int f = FieldOf("TreeKind");
  const int record = FRows.Record(iRow);
  return f < 0 || record < 0 ? QString() : QString::fromStdString(FResult->Value(record, f).AsString());
}

QString TIntTree::RowItem(int iRow) const {
  const int f = FieldOf("TreeItem");
  const int record = FRows.Record(iRow);
  return f < 0 || record < 0 ? QString() : QString::fromStdString(FResult->Value(record, f).AsString());
}

bool TIntTree::SumRow(int iRow) const {
  return Value("SumsBold").toBool() && !Value("SumsOnly").toBool() && RowKind(iRow) == "Sum";
}

bool TIntTree::SetValue(const QString& iName, const QVariant& iValue) {
  if (Loading()) return TComponent::SetValue(iName, iValue);
  QVariant v = iValue;
  if (iName == "Tree" || iName == "Subtree" || iName == "DrilldownFilter") v = v.toString().trimmed();
  // A negative level becomes 0, but not while loading; Connect therefore bounds it once more.
  if (iName == "Level" && v.toLongLong() < 0) v = qlonglong(0);
  return TDataComponent::SetValue(iName, v);
}

// A new table drops the result, since it belongs to the old one. Properties that shape the request
// go to CheckConnect, DrilldownFilter changes nothing shown, and the others need just a rebuild.
void TIntTree::AfterSet(const QString& iName, const QVariant&) {
  static const QStringList kRequest{
      "Subtable",   "Tree",     "Subtree",       "SubtreeExpand",   "Level",   "Nulls",        "Invisibles", "Indent",
      "SumsBottom", "SumsOnly", "TopFromFilter", "GroupsToFilters", "Threads", "VisualScript", "Filters"};
  if (iName == "Table")
    Disconnect();
  else if (kRequest.contains(iName))
    CheckConnect();
  else if (iName != "DrilldownFilter") {
    RebuildModel();
    emit ViewChanged();
  }
}

void TIntTree::ColumnChanged(TIntTreeColumn& iColumn, const QString& iName) {
  static const QStringList kRequest{"Kind",       "Field",        "FieldCalc", "FieldCaption", "DateCalc",
                                    "DateOffset", "GroupCaption", "Groups",    "SparkFields"};
  // The fixed column's Format travels in the request line Connect builds, so changing it needs new
  // data; on a value column it is handled by the rebuild below. Division and HeaderHorzAlign are
  // left out while the column's Update flag is set.
  if (kRequest.contains(iName) || (iName == "Format" && iColumn.Fixed()) ||
      ((iName == "Division" || iName == "HeaderHorzAlign") && !iColumn.Update)) {
    CheckConnect();
    // Connect ends with the same rebuild and signal, so an active tree is finished here. An
    // inactive one still has to show the changed column.
    if (FActive) return;
  }
  RebuildModel();
  emit ViewChanged();
}

// FShown must stay parallel to the model's columns, because ShownColumn finds a table column by
// model index. With the second of three columns hidden, model column 1 is the third column.
void TIntTree::RebuildModel() {
  std::vector<data::TRowViewModel::TColumn> columns;
  FShown.clear();
  for (TIntTreeColumn* c : TreeColumns()) {
    if (!c->ColumnVisible()) continue;
    // Without an active result the field is -1: FieldIndex may still hold a position from an
    // earlier reply. Fixed is tested before the number kind, so the tree column is a dimension
    // whatever its Kind.
    columns.push_back(ModelColumn(*c, FActive ? c->FieldIndex : -1,
                                  c->Fixed()      ? data::vkDimension
                                  : c->IsDouble() ? data::vkNumber
                                                  : data::vkText));
    FShown.emplace_back(c);
  }
  // Handed over last, since a grid that is reset may ask flags and data at once, and both look
  // their column up in FShown.
  FModel->SetView(&FRows, std::move(columns));
}

void TIntTree::Connect() {
  FDrilldown = false;
  // Remembered before the place is reset, so that KeepPlace can return to it once the new rows are
  // known.
  const int top = FTopRow, current = FCurrentRow;
  ClearResult();
  FRows.Clear();
  FTopRow = FCurrentRow = -1;
  // Detaches the visible columns from the old fields before the query runs, so the grid does not
  // read a result that is gone.
  RebuildModel();
  std::vector<TIntTreeColumn*> columns = TreeColumns();
  // The problem text is matched literally to pick a translatable message; any text other than the
  // first two shows as "No tree.". A problem or a tree without columns still runs through to the
  // rebuild below and shows no rows.
  const QString problem = QString::fromStdString(
      client::TreeReferenceProblem(Table().toStdString(), Value("Tree").toString().toStdString()));
  if (!problem.isEmpty()) {
    // The three messages of an incomplete tree, through the translation.
    ShowDataMessage(problem == "No table."       ? LnStr("No table.")
                    : problem == "No dimension." ? LnStr("No dimension.")
                                                 : LnStr("No tree."));
  } else if (!columns.empty()) {
    client::TTreeHead head = components::TreeHead(*this);
    head.Level = std::max(0, head.Level);
    std::vector<client::TTreeColumnLine> lines;
    // One line a column, in column order, because the field indexes returned are matched by
    // position. The fixed column contributes its format alone, the others a full binding.
    for (TIntTreeColumn* c : columns) {
      client::TTreeColumnLine line;
      line.Fixed = c->Fixed();
      if (line.Fixed)
        line.Binding.Format = c->Value("Format").toString().toStdString();
      else
        line.Binding = BindingOf(ValuesOf(*c), client::fkDouble, this);
      lines.push_back(std::move(line));
    }
    client::TTreeRequest request = client::TreeRequestLines(head, lines);
    // A fixed column followed by two value columns gets 2, 3 and 4. The test for more than 2
    // refreshes the headers of bound value columns and leaves the fixed and unbound ones as they
    // are.
    for (std::size_t i = 0; i < columns.size(); ++i) {
      columns[i]->FieldIndex = request.FieldIndexes[i];
      if (request.FieldIndexes[i] > 2) columns[i]->CheckHeader();
    }
    // Another Connect may start before this returns. After a dropped run, FRows, the model and
    // FDrilldown belong to that later call and must not be touched here.
    const TQueryRun run = RunQuery(std::move(request.Lines));
    if (run == qrDropped) return;  // a later request of this view (or its end) took over
    if (run == qrDone) {
      // The result table itself is not sorted; FRows gets a list of record numbers. The place is
      // restored afterwards because it is checked against the new row count.
      FRows.LoadOrder(FResult, components::TreeRowOrder(*FResult, Value("SumsBottom").toBool()));
      KeepPlace(FRows.RowCount(), top, current);
    }
  }
  // The first rebuild had no result to bind to; this one gives the visible columns their new
  // FieldIndex.
  RebuildModel();
  emit ViewChanged();
  SendDirectRefresh();
  FDrilldown = true;
}

void TIntTree::SelectionChanged(int iRow) {
  // Stored even when no drill-down follows, since a later direct call of Drilldown reads it.
  FCurrentRow = iRow;
  if (!DataHost().Phone && iRow >= 0 && Value("Options").toStringList().contains("RowSelect")) Drilldown();
}

void TIntTree::CellTyped(int iRow, int iModelColumn, const QString& iText) {
  if (TIntTreeColumn* c = ShownColumn(iModelColumn)) CheckTreeInputValue(*this, *c, iRow, iText);
}

widgets::TCellLook TIntTree::ColumnLook(TComponent& iColumn, bool iPrinting) {
  return TableColumnLook(*this, iColumn, iPrinting);
}

// Takes a record number, not a shown row, and needs a result to be present. No value means another
// dimension or a record that is not an item; an empty string means the reply lacks the tree
// fields.
std::optional<QString> TIntTree::RecordItem(int iRecord, const QString& iDimension) const {
  if (Dimension().trimmed().compare(iDimension.trimmed(), Qt::CaseInsensitive) != 0) return std::nullopt;
  const client::TCommandTable* t = Result().get();
  const int kind = t->FindIndex("TreeKind"), item = t->FindIndex("TreeItem");
  if (kind < 0 || item < 0) return QString();
  if (t->Value(iRecord, kind).AsString() == "Item") return QString::fromStdString(t->Value(iRecord, item).AsString());
  return std::nullopt;
}

void TIntTree::Drilldown() {
  if (!FDrilldown) return;
  TComponent* target = nullptr;
  IFilter* filter = components::DrilldownFilter(*this, &target);
  if (!filter) return;
  // Without a current row the entry stays empty and is still passed on to the filter. A reply
  // without the tree fields returns before the filter is touched.
  QString text;
  if (FActive && FCurrentRow >= 0 && FCurrentRow < FRows.RowCount()) {
    if (FieldOf("TreeKind") < 0 || FieldOf("TreeItem") < 0) return;
    text = components::TreeDrilldownEntry(*filter, *target, RowKind(FCurrentRow), RowItem(FCurrentRow));
  }
  components::DrilldownTreeInto(*filter, Dimension(), Value("Tree").toString(), {text});
}

void TIntTree::ColumnMoved(int iFrom, int iTo) {
  TIntTreeColumn* from = ShownColumn(iFrom);
  TIntTreeColumn* to = ShownColumn(iTo);
  if (!from || !to || from == to) return;
  // Grid positions count visible columns, child positions count hidden ones too. With the second
  // of three columns hidden, dragging model column 1 to 0 becomes MoveColumn(2, 0).
  MoveColumn(ColumnIndex(from), ColumnIndex(to));
  if (IsDesignMode() && DataHost().ChangeEditors) DataHost().ChangeEditors();
}

void TIntTree::SetTreeSubtree(const QString& iTree, const QString& iSubtree) {
  const QString tree = iTree.trimmed(), subtree = iSubtree.trimmed();
  if (tree == Value("Tree").toString() && subtree == Value("Subtree").toString()) return;
  // Both values are stored before the single CheckConnect. Setting them one after the other
  // through SetValue could ask for the new tree with the old subtree.
  TEditScope edit(*this);
  Store("Tree", tree);
  Store("Subtree", subtree);
  CheckConnect();
}

TIntTreeColumn* TIntTree::AddColumn(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                                    const QString& iCaption) {
  return AddColumnAs<TIntTreeColumn>(iKind, iCalc, iField, iCaption);
}

TIntTreeColumn* TIntTree::CopyColumn(TIntTreeColumn* iColumn, const QString& iCaption) {
  return CopyColumnOf(iColumn, iCaption);
}

void TIntTree::DeleteColumn(int iIndex) {
  TIntTreeColumn* column = Column(iIndex);
  if (!column) return;
  TEditScope edit(*this);
  // Read before ClearResult, because it decides whether to ask again. The remaining columns need a
  // new request: their field indexes counted the deleted column.
  const bool was = FActive;
  ClearResult();
  FRows.Clear();
  RemoveColumn(column, true);
  RebuildModel();
  if (was) Connect();
  emit ViewChanged();
}

// Needs no new request: each column keeps its FieldIndex, so two value columns on fields 3 and 4
// that change places go on reading their own fields.
void TIntTree::MoveColumn(int iFrom, int iTo) {
  TEditScope edit(*this);
  if (!ReorderColumn(iFrom, iTo)) return;
  RebuildModel();
  emit ViewChanged();
}

void TIntTree::CopyDrilldownName(QStringList& ioList, const QString& iColor) const {
  AddColorEntry(ioList, Value("DrilldownFilter").toString(), iColor);
}

// ---- settings ----

void TIntTree::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool()) return;
  // Disconnected first, so the stored level and column settings are not applied to a result they
  // do not fit. A missing "Level" keeps the present one, and a negative one becomes 0.
  Disconnect();
  const std::string section = GridSection().toStdString();
  if (iStore.SectionExists(section))
    Store("Level", qlonglong(std::max(0, iStore.ReadInteger(section, "Level", int(Value("Level").toLongLong())))));
  LoadColumnSettings(iStore);
}

void TIntTree::SaveSettings(client::TIniStore& ioStore) const {
  if (!Value("LoadSaveSettings").toBool()) return;
  // Section and key must stay the same as in LoadSettings, or the saved level is not found again.
  ioStore.WriteInteger(GridSection().toStdString(), "Level", int(Value("Level").toLongLong()));
  SaveColumnSettings(ioStore);
}

// ---- direct values ----

client::TValue TIntTree::DirectValue(client::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                                     bool iUseNames) const {
  std::vector<std::string> filters;
  for (const QString& f : iFilters) filters.push_back(f.toStdString());
  // An inactive tree passes no table, so a value is never taken from a result that is no longer
  // shown.
  return client::DirectTreeValue(FActive ? FResult.get() : nullptr, iKind, iField.toStdString(), filters, iUseNames);
}

client::TValue TIntTree::DirectRecord(const QString& iCaption, int iRecord) const {
  // An unknown caption is not an error here: it goes on as field -1 together with the caption. A
  // number outside the rows is passed on unchanged.
  const auto* column = qobject_cast<const TIntTreeColumn*>(FindColumn(iCaption));
  // Records count in the order shown (sums at the bottom too).
  const int record = iRecord >= 0 && iRecord < FRows.RowCount() ? FRows.Record(iRecord) : iRecord;
  client::TValue v =
      client::DirectRecord(FActive ? FResult.get() : nullptr, column ? column->FieldIndex : -1, iCaption.toStdString(),
                           record, column && column->Kind() == client::fkDimension);
  // An invalid number names the record as it was asked for.
  if (v.Type() == client::ftString && v.AsString().rfind(client::kDirectInvalidNumber, 0) == 0)
    return client::TValue(std::string(client::kDirectInvalidNumber) + std::to_string(iRecord + 1));
  return v;
}

// ---- the designer ----

void TIntTree::Init(IDesignHost&) {
  InitGrid();
  if (TComponent* c = NewChild("TIntTreeColumn")) {
    auto* column = static_cast<TIntTreeColumn*>(c);
    // Fixed must be set before Init, whose caption setter reports to the tree; otherwise the
    // column would be handled as a value column at that moment.
    column->TComponent::SetValue("Fixed", true);
    column->Init(client::fkDimension, client::fcSum, LnStr("Tree"), {});
  }
}

void TIntTree::AfterDrop(IDesignHost& iHost, bool iData) {
  if (!iHost.OpenEditorWindow("TEditorTableReferenceForm", *this)) return;
  // The fitting filters come whatever the tree picker answered.
  const bool tree = iHost.OpenEditorWindow("TEditorTreeReferenceForm", *this);
  if (iData) TakeTableFilters();
  // Fields are offered only after the tree picker has succeeded, while the table's filters above
  // do not depend on it.
  if (tree) iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this);
}

void TIntTree::AddPicked(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                         const QString& iCaption) {
  AddColumn(iKind, iCalc, iField, iCaption);
}

bool TIntTree::OpenEditor(IDesignHost& iHost) {
  return iHost.DesignMode() && iHost.OpenEditorWindow("TEditorTreeForm", *this);
}

bool TIntTree::AcceptsDrop(const TDropSource& iSource) const {
  return AcceptsNodeOrFilter(iSource,
                             QStringList{"Dimension", "Double", "String", "Subtable", "Subtree", "Table", "Tree"});
}

bool TIntTree::DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString& iOwnerOwner) {
  // The fixed column already names the tree's entries, so a dropped dimension becomes a number
  // column that counts its items.
  if (iKind == "Dimension") return AddColumn(client::fkDouble, client::fcCountItems, iName, {}) != nullptr;
  if (iKind == "Double") return AddColumn(client::fkDouble, client::fcSum, iName, {}) != nullptr;
  if (iKind == "String") return AddColumn(client::fkString, client::fcSum, iName, {}) != nullptr;
  if (iKind == "Subtree") {
    // A subtree hangs two levels below its dimension: iOwnerOwner "Region", iOwner "Sales" and
    // iName "North" give the tree "Region=Sales" with the subtree "North".
    SetTreeSubtree(iOwnerOwner + "=" + iOwner, iName);
    return true;
  }
  if (iKind == "Tree") {
    // Dropping the tree already in use, compared without regard to case and outer spaces, reports
    // false and sends nothing.
    if (iOwner.trimmed().toUpper() + "=" + iName.trimmed().toUpper() == Value("Tree").toString().trimmed().toUpper())
      return false;
    TEditScope edit(*this);
    return SetValue("Tree", iOwner + "=" + iName);
  }
  return DropShared(iKind, iName, iOwner);
}

// ---- kinds ----

widgets::TKindDescriptor TreeKind() {
  return DataGridKind<TIntTree>("TIntTree", "Tree", kTreeIntOptions, TreeProperties(), 15, 203, MakeTreeView);
}

// The class name has to match the one given to the TDataComponent constructor and to NewChild in
// Init, which create columns by that name.
widgets::TKindDescriptor TreeColumnKind() {
  return DataColumnKind<TIntTreeColumn>("TIntTreeColumn", "Tree Column", ColumnProperties());
}

}  // namespace zelq::presenter

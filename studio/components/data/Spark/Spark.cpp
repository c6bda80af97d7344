/*
 * Implements a holder, its view and the view's columns, which show table data with a small chart
 * per row, and registers the three as component kinds. The view turns its columns and its Values
 * list into a request, keeps that request, and uses it to read the result into FData, from which
 * the grid model draws. Columns write back into the view: a changed property ends in a reconnect
 * or a rebuild, and a focused row drills down through the columns into filters. BeforeConnect,
 * RequestLines and Fill share FRequest, FKeepFocused and FColors, so they depend on running in
 * that order. Structural edits disconnect or recheck the connection, because the positions written
 * to the columns belong to one particular request.
 */
#include "Spark.h"

#include <algorithm>
#include <optional>

#include "Groups/Groups.h"
#include "Spark/SparkRequest.h"
#include "Spark/SparkRows.h"
#include "Table/BindingProperties.h"
#include "Table/Drilldown.h"
#include "Value/ValueItems.h"
#include "zelq/base/NumberText.h"
#include "zelq/client/Colors.h"
#include "zelq/client/ComponentTexts.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/ComponentTexts.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/EditorHelpers.h"

namespace zelq::studio {

using namespace zelq::model;

// The adjacent literals join into one comma-separated string, so the comma ending a line is what
// separates its last option from the first one on the next line.
const char* const kSparkIntOptions =
    "ioData,ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,"
    "ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioLayout,ioObject,ioObjectCustomize,ioObjectPrint,"
    "ioObjectExport,ioObjectExpandCollapse,ioObjectBestFit,ioOverview";

namespace {

constexpr qlonglong kDefaultColor = client::kColorDefault;

QStringList ToQ(const std::vector<std::string>& iNames) {
  QStringList l;
  for (const std::string& n : iNames) l << QString::fromStdString(n);
  return l;
}

// The default is given as an index but stored as the name at that index, which is also how values
// are kept in the items. The index isn't checked, so iDefault must lie inside iNames.
TPropertyInfo Enum(const QString& iName, const std::vector<std::string>& iNames, int iDefault, const QString& iType) {
  return Typed(IdentProperty(iName, QString::fromStdString(iNames[std::size_t(iDefault)]), ToQ(iNames)), iType);
}

// Enumerations are stored as text, so reading one means looking its name up in the list. iDefault
// is passed along as the answer for text that matches no name, which includes a key the item
// doesn't have.
int EnumOf(const QVariantMap& iItem, const QString& iName, const std::vector<std::string>& iNames, int iDefault) {
  return client::NameIndex(iNames, iItem.value(iName).toString().toStdString(), iDefault);
}
int EnumOf(const TComponent& iComponent, const QString& iName, const std::vector<std::string>& iNames, int iDefault) {
  return client::NameIndex(iNames, iComponent.Value(iName).toString().toStdString(), iDefault);
}
// The way back from EnumOf, turning an index into the name that is stored. There is no range
// check, so iIndex must be a valid position in iNames.
QString NameOf(const std::vector<std::string>& iNames, int iIndex) {
  return QString::fromStdString(iNames[std::size_t(iIndex)]);
}

// An item without a Kind is read as fkDouble, so a value counts as a plain number unless it says
// otherwise.
client::TFieldKind KindOf(const QVariantMap& iItem) {
  return client::TFieldKind(EnumOf(iItem, "Kind", client::FieldKindNames(), client::fkDouble));
}

std::vector<TPropertyInfo> ItemProperties() {
  TPropertyInfo groups = components::GroupsProperty();
  groups.ItemClass = "TIntGroupItem";
  std::vector<TPropertyInfo> p{StringProperty("UID"), BoolProperty("CustomizeDialog", true)};
  // The helper gets a factory for colour properties: they are integers whose type name is TColor
  // and whose default is kDefaultColor.
  Append(p, components::SparkValueProperties(
                groups, [](const QString& iName) { return Typed(IntegerProperty(iName, kDefaultColor), "TColor"); }));
  return p;
}

std::vector<TPropertyInfo> ColumnProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  // The filter is stored as a list of strings, but its type name is replaced so that it is
  // presented as TIntFilterCriteria. It has to be changed before it is copied into the list below.
  TPropertyInfo filter = StringsProperty("DataFilter");
  filter.TypeName = "TIntFilterCriteria";
  Append(p,
         {StringProperty("Caption"),
          IntegerProperty("Width"),
          BoolProperty("Visible", true),
          IntegerProperty("GroupIndex", -1),
          IntegerProperty("SortIndex", -1),
          Enum("SortOrder", client::SortOrderNames(), client::soNone, "TSortOrder"),
          Typed(IdentProperty("HeaderAlignmentHorz", "taLeftJustify", {"taLeftJustify", "taRightJustify", "taCenter"}),
                "TAlignment"),
          BoolProperty("Options.Editing", true),
          BoolProperty("Options.CellMerging"),
          Typed(IdentProperty("Properties.Alignment.Horz", "taLeftJustify",
                              {"taLeftJustify", "taRightJustify", "taCenter"}),
                "TAlignment"),
          filter,
          StringProperty("UID"),
          BoolProperty("Active", true),
          BoolProperty("CustomizeDialog", true),
          StringProperty("Field"),
          StringProperty("FieldCaption"),
          Enum("FieldSort", client::SortOrderNames(), client::soNone, "TSortOrder"),
          Typed(StringProperty("Format"), "string"),
          BoolProperty("Chart"),
          Typed(StringProperty("DrilldownFilter"), "string")});
  return p;
}

// The columns in a new order without an edit (settings are the user's, not a change of the
// worksheet): taken out and put back, as a parent keeps its children in the order they came.
void Reorder(const std::vector<TIntSparkColumn*>& iOrder, TIntSparkView& iView) {
  for (TIntSparkColumn* c : iOrder) {
    // Qt ignores setParent when the parent is already the same, so the column must be detached
    // first. Attaching it again puts it last among the children, and doing this in turn leaves the
    // columns in the order of iOrder.
    c->setParent(nullptr);
    c->setParent(&iView);
  }
}

std::vector<TPropertyInfo> ViewProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  // Each entry of Values has the shape described by ItemProperties. The item class and type name
  // are set on the local copies here, before they are added to the list further down.
  TPropertyInfo values = CollectionProperty("Values", ItemProperties());
  values.ItemClass = "TIntSparkItem";
  values.TypeName = "TIntSparkCollection";
  TPropertyInfo filters = CollectionProperty("Filters", {StringProperty("Name")});
  filters.ItemClass = "TIntFilterItem";
  filters.TypeName = "TIntFilterCollection";
  Append(p, HolderShownProperties());
  Append(p, {BoolProperty("OptionsView.ColumnAutoWidth"),
             IntegerProperty("OptionsView.DataRowHeight"),
             Typed(IdentProperty("OptionsView.GridLines", "glBoth", {"glBoth", "glNone", "glVertical", "glHorizontal"}),
                   "TIntGridLines"),
             BoolProperty("OptionsView.GroupByBox", true),
             BoolProperty("OptionsView.HeaderAutoHeight"),
             BoolProperty("OptionsView.Indicator"),
             Typed(IdentProperty("FilterBox.Visible", "fvNonEmpty", {"fvAlways", "fvNever", "fvNonEmpty"}),
                   "TIntFilterBoxVisible"),
             Typed(IdentProperty("FilterBox.Position", "fpBottom", {"fpTop", "fpBottom"}), "TIntFilterBoxPosition"),
             BoolProperty("FilterRow.Visible"),
             Typed(IdentProperty("FilterRow.ApplyChanges", "fracOnCellExit", {"fracOnCellExit", "fracDelayed"}),
                   "TIntFilterRowApplyMode"),
             BoolProperty("FilterRow.OperatorCustomization"),
             Typed(IdentProperty("FindPanel.DisplayMode", "fpdmNever", {"fpdmNever", "fpdmManual", "fpdmAlways"}),
                   "TIntFindPanelDisplayMode"),
             IntegerProperty("FindPanel.MRUItemsListCount"),
             Typed(IdentProperty("OptionsView.FixedDataRowPinVisibility", "fdrpvRowHotTrack",
                                 {"fdrpvNever", "fdrpvAlways", "fdrpvRowHotTrack"}),
                   "TIntRowPinVisibility"),
             BoolProperty("OptionsBehavior.FixedGroups"),
             BoolProperty("OptionsCustomize.DataRowFixing"),
             BoolProperty("OptionsCustomize.ColumnsQuickCustomization"),
             BoolProperty("OptionsCustomize.GroupBySorting"),
             BoolProperty("OptionsData.Editing", true),
             BoolProperty("OptionsData.Deleting"),
             BoolProperty("OptionsData.Inserting"),
             BoolProperty("DataController.AnsiSort"),
             BoolProperty("OptionsSelection.MultiSelect")});
  Append(p,
         {BoolProperty("Active"), Typed(StringProperty("Table"), "string"), Typed(StringProperty("Subtable"), "string"),
          values, filters, BoolProperty("GroupsToFilters"), BoolProperty("Nulls", true), BoolProperty("Threads", true),
          StringsProperty("VisualScript"), IntegerProperty("MaxRecords", 500000), BoolProperty("MultiCustomize", true),
          Typed(IdentProperty("Layout", "stBar", widgets::SparkSeriesTypeNames()), "TIntSparkSeriesType"),
          BoolProperty("LoadSaveSettings", true), StringProperty("PrinterCaption")});
  return p;
}

QString Trimmed(const QVariant& v) { return v.toString().trimmed(); }
bool SameName(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

}  // namespace

// ---- columns ----

TIntSparkView* TIntSparkColumn::SparkView() const { return qobject_cast<TIntSparkView*>(parent()); }

// Writes through the base setter, which skips ColumnChanged, so a half-filled column causes no
// rebuild or reconnect. AddColumn does both once this is finished.
void TIntSparkColumn::Init(const QString& iField, const QString& iCaption) {
  TComponent::SetValue("UID", QString::fromStdString(client::NewUID()));
  TComponent::SetValue("Field", iField);
  TComponent::SetValue("Options.Editing", false);
  TComponent::SetValue("Width", 80);
  // An empty caption falls back to the field name: field "City" with no caption gives "City" for
  // both FieldCaption and Caption.
  const QString caption = iCaption.isEmpty() ? iField : iCaption;
  TComponent::SetValue("FieldCaption", caption);
  TComponent::SetValue("Caption", caption);
}

// Outside loading, a write passes through checks, then the base setter, then the properties that
// follow from it, and at last the view is told. False means that the value was refused; writing an
// equal value counts as success.
bool TIntSparkColumn::SetValue(const QString& iName, const QVariant& iValue) {
  // While the component is being read, values are taken as they come. Following up here would let
  // Active overwrite a Visible or GroupIndex that was already read.
  if (Reading()) return TComponent::SetValue(iName, iValue);
  QVariant v = iValue;
  if (iName == "DrilldownFilter") v = Trimmed(v);
  if (iName == "Width" && v.toLongLong() < 0) return false;
  const QVariant old = Value(iName);
  if (!TComponent::SetValue(iName, v)) return false;
  // Compares the stored value before and after, not the input, so a write that changes nothing
  // doesn't reach the view and can't cause a reconnect.
  if (old == Value(iName)) return true;
  // A new FieldCaption replaces the visible Caption too, so a caption set by hand must be written
  // after it to survive.
  if (iName == "FieldCaption") TComponent::SetValue("Caption", v);
  // Visible follows Active in both directions. Switching off also takes the column out of grouping
  // with GroupIndex -1, while switching on again doesn't restore the earlier group.
  if (iName == "Active") {
    TComponent::SetValue("Visible", v.toBool());
    if (!v.toBool()) TComponent::SetValue("GroupIndex", -1);
  }
  if (TIntSparkView* view = SparkView()) view->ColumnChanged(*this, iName);
  return true;
}

// Passes this column's values from the selected rows to its drill-down filter. A chart column is
// skipped, and so is one with a negative DataIndex, since it has no position in the loaded data.
void TIntSparkColumn::Drilldown() {
  TIntSparkView* view = SparkView();
  if (!view || !Active() || Chart() || DataIndex < 0) return;
  TComponent* target = nullptr;
  IFilter* filter = components::DrilldownFilter(*this, &target);
  if (!filter) return;
  const bool tree = filter->FilterKind() == fkTreeFilter;
  std::vector<int> rows = view->SelectedRows();
  // Without a selection the focused row stands in for it, so simply moving through the grid still
  // drills down.
  if (rows.empty() && view->FocusedRow() >= 0) rows.push_back(view->FocusedRow());
  QStringList items;
  for (int r : rows) {
    if (r < 0 || r >= view->Data().RowCount()) continue;
    const QString text = components::DrilldownText(QString::fromStdString(view->Data().Item(r, DataIndex)), tree);
    // Several rows may carry the same value, and the filter gets it once. Rows reading B, A, B
    // produce the sorted list A, B, independent of the order of selection.
    if (!items.contains(text)) items << text;
  }
  items.sort();
  components::DrilldownInto(*filter, *target, Field(), items);
}

// ---- the view ----

TIntSparkView::TIntSparkView(const TComponentClass& iClass, QObject* iParent)
    : TDataView(iClass, iParent, "TIntSparkColumn") {
  // The model holds no data of its own but asks the view through these functions. They capture
  // this, which works because the view owns the model, and the data is handed out by reference, so
  // a refill needs a model reset to be seen.
  TSparkModel::TSource source;
  source.Data = [this]() -> const data::TSparkData& { return FData; };
  source.ColumnCount = [this] { return int(FShown.size()); };
  source.DataIndex = [this](int i) {
    const TIntSparkColumn* c = ShownColumn(i);
    // The chart column has no data column behind it, so it reports -1 like a missing one; its text
    // comes from ChartText instead.
    return c && !c->Chart() ? c->DataIndex : -1;
  };
  source.Header = [this](int i) {
    const TIntSparkColumn* c = ShownColumn(i);
    return c ? c->Value("Caption") : QVariant();
  };
  source.ChartText = [this](int iRow) { return ChartText(iRow); };
  FModel = std::make_unique<TSparkModel>(std::move(source));
}

QString TIntSparkView::ChartText(int iRow) const { return QString::fromStdString(FData.ChartText(iRow)); }

// Gives a column's position in FRowsTable, or -1 if it has none. The chart comes right after the
// data columns: with three of them the positions are 0 to 2 and the chart is 3. A DataIndex of -1
// passes through unchanged, and one past the end becomes -1.
int TIntSparkView::RowsField(const TIntSparkColumn& iColumn) const {
  if (!FRowsTable) return -1;
  return iColumn.Chart() ? FData.ColumnCount() : iColumn.DataIndex < FData.ColumnCount() ? iColumn.DataIndex : -1;
}

TIntSparkView::~TIntSparkView() = default;

widgets::TSparkSeriesType TIntSparkView::Layout() const {
  // indexOf gives -1 for a name that isn't in the list, and max turns that into 0, the first
  // series type, so the cast never receives a negative number.
  return widgets::TSparkSeriesType(
      std::max(0, int(widgets::SparkSeriesTypeNames().indexOf(Value("Layout").toString()))));
}

std::vector<TIntSparkColumn*> TIntSparkView::SparkColumns() const {
  std::vector<TIntSparkColumn*> columns;
  for (TComponent* c : Columns())
    if (auto* s = qobject_cast<TIntSparkColumn*>(c)) columns.push_back(s);
  return columns;
}

// Counts all spark columns, hidden ones included. Don't mix this index with the one ShownColumn
// takes: if the first of three columns is hidden, Column(1) and ShownColumn(0) are the same
// column.
TIntSparkColumn* TIntSparkView::Column(int iIndex) const {
  const auto columns = SparkColumns();
  return iIndex >= 0 && iIndex < int(columns.size()) ? columns[std::size_t(iIndex)] : nullptr;
}

int TIntSparkView::ColumnIndex(const TIntSparkColumn* iColumn) const { return TDataView::ColumnIndex(iColumn); }

// Takes a position in the model, where hidden columns have no place, and depends on the list made
// by the last Rebuild. The result can be null, which the model's functions test for.
TIntSparkColumn* TIntSparkView::ShownColumn(int iModelColumn) const {
  return iModelColumn >= 0 && iModelColumn < int(FShown.size()) ? FShown[std::size_t(iModelColumn)].data() : nullptr;
}

// The first match is enough, because ColumnChanged clears the flag on the other columns when one
// becomes the chart.
TIntSparkColumn* TIntSparkView::FindChartColumn() const {
  for (TIntSparkColumn* c : SparkColumns())
    if (c->Chart()) return c;
  return nullptr;
}

// FShown must be complete before the model is reset, as the model reads its column count and
// headers from it. ViewChanged goes out last, so listeners find the new state.
void TIntSparkView::Rebuild() {
  FShown.clear();
  for (TIntSparkColumn* c : SparkColumns())
    if (c->Value("Visible").toBool()) FShown.emplace_back(c);
  FModel->Reset();
  emit ViewChanged();
}

// Drops everything that refers to loaded rows, including focus and selection, whose row numbers
// mean nothing without the data. It doesn't notify anyone; callers follow it with Rebuild or a new
// Fill.
void TIntSparkView::ClearData() {
  FData.Clear();
  FRowsTable.reset();
  FColors.clear();
  FFocused = -1;
  FSelected.clear();
}

client::TSparkRequest TIntSparkView::BuildRequest() {
  const auto columns = SparkColumns();
  client::TSparkRequest r = components::SparkRequest(RecordsHead(), columns, Values(), components::spStudio, this);
  // ColumnFields and DataIndexes run parallel to the columns passed in, so entry i belongs to
  // column i. Storing them on the columns is what lets drill-down and the model find their data
  // later.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    columns[i]->FieldIndex = r.ColumnFields[i];
    columns[i]->DataIndex = r.DataIndexes[i];
  }
  return r;
}

void TIntSparkView::BeforeConnect() {
  // The focused row has to be saved first, because ClearData resets it to -1. Fill then tries to
  // restore it.
  FKeepFocused = FFocused;
  ClearData();
}

std::vector<std::string> TIntSparkView::RequestLines() {
  // The request is kept as a member because Fill needs the same one to know which result field
  // belongs to which column or value.
  FRequest = BuildRequest();
  return FRequest.Lines;
}

// Loads the rows, then the rows table, the series colours and the focus, and rebuilds at the end.
// It appends to FColors without emptying it, relying on the ClearData in BeforeConnect.
void TIntSparkView::Fill() {
  components::LoadSparkRows(FData, Result(), FRequest);
  std::vector<std::string> names;
  // A missing result or a field number outside it gives an empty name instead of being skipped, so
  // the names stay in step with the data columns.
  for (int f : FRequest.DataFields)
    names.push_back(Result() && f >= 0 && f < Result()->FieldCount() ? Result()->Fields()[std::size_t(f)].Name
                                                                     : std::string());
  FRowsTable = FData.RowsTable(names, true, "Chart");
  for (const components::TSparkSeries& s : components::SparkSeriesColors(Values(), FRequest, components::spStudio))
    FColors.push_back({s.Color, s.Min, s.Max, s.Negative});
  const int rows = FData.RowCount();
  // Restores the earlier row if it still exists. With 5 rows, a kept row 3 stays 3, while a kept
  // row 7 or -1 becomes 0; with no rows the focus is -1.
  FFocused = rows > 0 ? (FKeepFocused > 0 && FKeepFocused < rows ? FKeepFocused : 0) : -1;
  Rebuild();
}

bool TIntSparkView::ConnectPicked() {
  Connect();
  return IsActive();
}

// Does nothing on an inactive view, so callers may call it freely, but they must read IsActive
// beforehand if they want to reconnect later. The closing Rebuild makes the model show the emptied
// data.
void TIntSparkView::Disconnect() {
  if (!IsActive()) return;
  ClearData();
  TDataView::Disconnect();
  Rebuild();
}

bool TIntSparkView::SetValue(const QString& iName, const QVariant& iValue) {
  // Values are normalised against the current list before they are stored, since the comparison
  // needs the old captions. While loading they go in unchanged, so reading a view doesn't rewrite
  // its script.
  if (!Reading() && iName == "Values") return TDataView::SetValue(iName, NormalisedValues(Values(), iValue.toList()));
  return TDataView::SetValue(iName, iValue);
}

bool TIntSparkView::Reconnects(const QString& iName) const {
  // Layout and Values are added to the base class's list because both feed the request or its
  // series, so a redraw alone wouldn't be enough.
  return TDataView::Reconnects(iName) || iName == "Layout" || iName == "Values";
}

void TIntSparkView::AfterSet(const QString& iName, const QVariant& iOld) {
  TDataView::AfterSet(iName, iOld);
  // Properties that reconnect are left out here, as Fill ends with its own Rebuild. The rest
  // affect just the display and need a rebuild at once.
  if (!Reconnects(iName) && iName != "Active" && iName != "Table") Rebuild();
}

// Compares old and new items by position, corrects kinds, trims fields, and carries changed
// captions over into VisualScript, whose groups go by caption. Returns the list to store; the
// script is written from here.
QVariantList TIntSparkView::NormalisedValues(const QVariantList& iOld, const QVariantList& iNew) const {
  QVariantList out = iNew;
  QStringList script = VisualScript();
  bool renamed = false;
  for (qsizetype i = 0; i < out.size(); ++i) {
    QVariantMap item = out[i].toMap();
    const QVariantMap old = i < iOld.size() ? iOld[i].toMap() : QVariantMap();
    const client::TFieldKind kind = KindOf(item);
    // Only number kinds are taken; anything else keeps what the item had.
    if (!client::IsDoubleKind(kind)) item.insert("Kind", NameOf(client::FieldKindNames(), KindOf(old)));
    if (item.contains("Field")) item.insert("Field", Trimmed(item.value("Field")));
    const QString was = old.value("FieldCaption").toString(), now = item.value("FieldCaption").toString();
    // A changed caption is a rename only if the item at this place has the same UID. Without that
    // test, moving or inserting an item would look like a rename. If "Sales" becomes "Revenue"
    // under one UID, the script group "Sales" is renamed to match.
    if (i < iOld.size() && was != now && old.value("UID") == item.value("UID")) {
      client::TVisualLines lines;
      for (const QString& l : script) lines.push_back(l.toStdString());
      client::RenameVisualGroup(lines, was.toStdString(), now.toStdString());
      script = ToQ(lines);
      renamed = true;
    }
    out[i] = item;
  }
  // Written once after the loop, so several renames in one change build on each other. Store is
  // used on the view itself although the method is const, so a call does change the view.
  if (renamed) const_cast<TIntSparkView*>(this)->Store("VisualScript", script);
  return out;
}

// Receives column changes that really altered a value. The base setter is used on the other
// columns, because their own SetValue would call back into this method for each cleared flag.
void TIntSparkView::ColumnChanged(TIntSparkColumn& iColumn, const QString& iName) {
  if (iName == "Chart" && iColumn.Chart())
    for (TIntSparkColumn* c : SparkColumns())
      if (c != &iColumn) c->TComponent::SetValue("Chart", false);
  // These properties change what is requested. Others, such as Width, get a rebuild, and so does a
  // property in this list while the view is inactive.
  static const QStringList kReconnect{"Active", "Field", "FieldCaption", "FieldSort", "Format", "Chart"};
  if (kReconnect.contains(iName) && IsActive())
    iColumn.CheckConnect();
  else
    Rebuild();
}

// ---- columns and values ----

TIntSparkColumn* TIntSparkView::AddColumn(const QString& iField, const QString& iCaption) {
  TEditScope edit(*this);
  // Must be read before Disconnect, which makes the view inactive. The connection is renewed at
  // the end so that a fresh request gives the new column its data position.
  const bool was = IsActive();
  Disconnect();
  TIntSparkColumn* column = nullptr;
  if (auto* f = qobject_cast<TFrame*>(FrameOf(this)))
    column = qobject_cast<TIntSparkColumn*>(f->CreateComponent("TIntSparkColumn", *this, Name() + "Column"));
  if (!column) return nullptr;
  column->Init(iField, iCaption);
  Rebuild();
  if (was) Connect();
  MarkModified();
  return column;
}

void TIntSparkView::DeleteColumn(int iIndex) {
  TIntSparkColumn* c = Column(iIndex);
  if (!c) return;
  TEditScope edit(*this);
  const bool was = IsActive();
  Disconnect();
  // In a frame, the frame creates and removes components, so the deletion goes through it. A view
  // without a frame deletes the column directly, and Qt takes it out of the parent's children.
  if (auto* f = qobject_cast<TFrame*>(FrameOf(this)))
    f->DeleteComponent(c);
  else
    delete c;
  // Comes before the reconnect so that the list of shown columns no longer names the deleted one.
  Rebuild();
  if (was) Connect();
  MarkModified();
}

// iTo is the column's final index. Columns keep their data positions when they move, so no
// reconnect is needed. Returns false if an index is out of range or nothing would move.
bool TIntSparkView::MoveColumn(int iFrom, int iTo) {
  TIntSparkColumn* c = Column(iFrom);
  const int count = int(SparkColumns().size());
  if (!c || iTo < 0 || iTo >= count || iFrom == iTo) return false;
  // The place among all children: the columns are the view's only children.
  TEditScope edit(*this);
  if (auto* f = qobject_cast<TFrame*>(FrameOf(this))) {
    if (!f->MoveComponent(*c, iTo)) return false;
  } else {
    std::vector<TIntSparkColumn*> order = SparkColumns();
    // Removing first makes iTo the final place: moving index 0 to 2 in A, B, C, D leaves B, C, D
    // and then gives B, C, A, D.
    order.erase(order.begin() + iFrom);
    order.insert(order.begin() + iTo, c);
    Reorder(order, *this);
  }
  Rebuild();
  MarkModified();
  return true;
}

// Accepts an order only if it holds exactly the present columns, without gaps or duplicates. Both
// lists are sorted by pointer for that test, so the order itself doesn't matter to it. Unlike
// MoveColumn it doesn't mark the worksheet modified.
bool TIntSparkView::ArrangeColumns(const std::vector<TIntSparkColumn*>& iOrder) {
  std::vector<TIntSparkColumn*> now = SparkColumns(), sorted = iOrder;
  std::sort(now.begin(), now.end());
  std::sort(sorted.begin(), sorted.end());
  if (now != sorted) return false;
  if (iOrder == SparkColumns()) return true;
  Reorder(iOrder, *this);
  Rebuild();
  return true;
}

// Appends a value and returns its index, or -1 if the kind isn't a number kind. It goes through
// SetValue, so the new item is normalised and the change follows the usual path of Values.
int TIntSparkView::AddValue(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                            const QString& iCaption) {
  if (!client::IsDoubleKind(iKind)) return -1;
  TEditScope edit(*this);
  QVariantList items = Values();
  items << QVariantMap{{"UID", QString::fromStdString(client::NewUID())},
                       {"Kind", NameOf(client::FieldKindNames(), iKind)},
                       {"FieldCalc", NameOf(client::FieldCalcNames(), iCalc)},
                       {"Field", iField.trimmed()},
                       {"FieldCaption", iCaption.isEmpty() ? iField : iCaption}};
  SetValue("Values", items);
  MarkModified();
  return int(items.size()) - 1;
}

int TIntSparkView::CopyValue(int iIndex, const QString& iCaption) {
  QVariantList items = Values();
  if (iIndex < 0 || iIndex >= items.size()) return -1;
  TEditScope edit(*this);
  const bool was = IsActive();
  Disconnect();
  const QVariantMap old = items[iIndex].toMap();
  QVariantMap copy;
  // Copies the listed settings, and just those the source has, so absent ones keep their defaults.
  // UID and caption are left out because the copy needs its own; the UID is what tells renames and
  // saved settings apart.
  for (const char* name : {"CustomizeDialog", "Kind", "Field", "FieldCalc", "DateCalc", "DateOffset", "Groups",
                           "Division", "DivisionFixed", "Color", "Visible"})
    if (old.contains(name)) copy.insert(name, old.value(name));
  copy.insert("UID", QString::fromStdString(client::NewUID()));
  copy.insert("FieldCaption", iCaption);
  items << copy;
  // Items and script are stored together while disconnected, so no request is built with a value
  // whose script group is still missing.
  Store("Values", items);
  Store("VisualScript", components::CopyScriptGroup(Value("VisualScript").toStringList(),
                                                    old.value("FieldCaption").toString(), iCaption));
  if (was) Connect();
  MarkModified();
  return int(items.size()) - 1;
}

void TIntSparkView::DeleteValue(int iIndex) {
  QVariantList items = Values();
  if (iIndex < 0 || iIndex >= items.size()) return;
  TEditScope edit(*this);
  // The script group is found by caption, so it is removed while the item is still in the list.
  Store("VisualScript", components::DeleteScriptGroup(Value("VisualScript").toStringList(),
                                                      items[iIndex].toMap().value("FieldCaption").toString()));
  items.removeAt(iIndex);
  Store("Values", items);
  CheckConnect();
  MarkModified();
}

bool TIntSparkView::MoveValue(int iFrom, int iTo) {
  QVariantList items = Values();
  if (iFrom < 0 || iFrom >= items.size() || iTo < 0 || iTo >= items.size() || iFrom == iTo) return false;
  TEditScope edit(*this);
  items.move(iFrom, iTo);
  Store("Values", items);
  CheckConnect();
  MarkModified();
  return true;
}

void TIntSparkView::AddColumnOrValue(client::TFieldKind iKind, const QString& iField, const QString& iCaption) {
  // A dimension becomes a column, and a number kind becomes a summed value. Any other kind is
  // ignored.
  if (iKind == client::fkDimension)
    AddColumn(iField, iCaption);
  else if (client::IsDoubleKind(iKind))
    AddValue(iKind, client::fcSum, iField, iCaption);
}

void TIntSparkView::AddColumn(const QString& iKind, const QString& iCalc, const QString& iField,
                              const QString& iCaption) {
  // Takes names instead of enumerators. An unknown kind falls back to fkNone and an unknown
  // calculation to fcSum.
  const auto kind =
      client::TFieldKind(client::NameIndex(client::FieldKindNames(), iKind.toStdString(), client::fkNone));
  if (kind == client::fkDimension)
    AddColumn(iField, iCaption);
  else if (client::IsDoubleKind(kind))
    AddValue(kind, client::TFieldCalc(client::NameIndex(client::FieldCalcNames(), iCalc.toStdString(), client::fcSum)),
             iField, iCaption);
}

void TIntSparkView::AddColumnOrValue(const QString& iKind, const QString& iField, const QString& iCaption) {
  AddColumnOrValue(client::TFieldKind(client::NameIndex(client::FieldKindNames(), iKind.toStdString(), client::fkNone)),
                   iField, iCaption);
}

// Makes the first column with a date or time field the chart, widens it and moves it to the end.
// With an empty list or no matching field the view stays as it is.
void TIntSparkView::InitChartColumn(const QStringList& iDateTimeDimensions) {
  for (TIntSparkColumn* c : SparkColumns()) {
    if (!iDateTimeDimensions.contains(c->Field().trimmed(), Qt::CaseInsensitive)) continue;
    TEditScope edit(*this);
    // Goes through the column's SetValue, so ColumnChanged clears the flag on an earlier chart
    // column.
    c->SetValue("Chart", true);
    c->SetValue("Width", 240);
    MoveColumn(ColumnIndex(c), int(SparkColumns().size()) - 1);
    return;
  }
}

namespace {
// Gives a new field to the first column that is, or isn't, the chart, as iChart says. If the name
// is already the same, apart from case and outer spaces, nothing happens and the connection stays.
void ChangeField(TIntSparkView& iView, bool iChart, const QString& iDimension) {
  for (TIntSparkColumn* c : iView.SparkColumns()) {
    if (c->Chart() != iChart) continue;
    if (SameName(c->Field(), iDimension)) return;
    TEditScope edit(iView);
    const bool was = iView.IsActive();
    iView.Disconnect();
    // The three base writes skip ColumnChanged, so the field and both captions change together and
    // the view reconnects once. The signal below is needed because an inactive view gets no
    // rebuild from this path.
    c->TComponent::SetValue("Field", iDimension);
    c->TComponent::SetValue("FieldCaption", iDimension);
    c->TComponent::SetValue("Caption", iDimension);
    if (was) iView.Connect();
    emit iView.ViewChanged();
    return;
  }
}
}  // namespace

void TIntSparkView::ChangeDimension(const QString& iDimension) { ChangeField(*this, false, iDimension); }

void TIntSparkView::ChangeSparkDimension(const QString& iDimension) { ChangeField(*this, true, iDimension); }

void TIntSparkView::ChangeDivision(client::TDivision iDivision) {
  QVariantList items = Values();
  // Works on a copy of the list; if the helper reports no change, nothing is stored and the
  // worksheet isn't marked modified.
  if (!components::ChangeValueDivision(items, iDivision)) return;
  TEditScope edit(*this);
  Store("Values", items);
  CheckConnect();
  MarkModified();
}

bool TIntSparkView::UsesFilter(const QString& iName) const { return ItemGroupsUseFilter("Values", iName); }

bool TIntSparkView::RemoveFilter(const QString& iName) { return ItemGroupsRemoveFilter("Values", iName); }

void TIntSparkView::Drilldown() {
  for (TIntSparkColumn* c : SparkColumns()) c->Drilldown();
}

// Collects filter names with a colour as "name=colour" lines. If another entry has given the same
// name a different colour, the line turns Yellow: "Region=Red" plus Region in Blue becomes
// "Region=Yellow", with no second line.
void TIntSparkView::CopyDrilldownNames(QStringList& ioList, const QString& iColor) const {
  for (TIntSparkColumn* c : SparkColumns()) {
    const QString name = c->Value("DrilldownFilter").toString();
    if (name.isEmpty()) continue;
    const QString line = name + "=" + iColor;
    if (ioList.contains(line)) continue;
    bool other = false;
    for (QString& l : ioList)
      if (l.section('=', 0, 0) == name) {
        l = name + "=Yellow";
        other = true;
      }
    if (!other) ioList << line;
  }
}

void TIntSparkView::SetFocusedRow(int iRow, const std::vector<int>& iSelected) {
  // Compared before the members are overwritten, so reporting the same focus and selection twice
  // doesn't drill down twice. The members are then set before Drilldown, which reads them.
  const bool changed = iRow != FFocused || iSelected != FSelected;
  FFocused = iRow;
  FSelected = iSelected;
  if (changed && IsActive() && iRow >= 0) Drilldown();
}

// ---- settings ----

namespace {
// A snapshot of the column's present state. SaveSettings writes it, and LoadSettings uses it as
// the starting point that stored values are read into.
client::TSparkColumnSettings SettingsOf(const TIntSparkColumn& c, int iIndex) {
  client::TSparkColumnSettings s;
  s.Active = c.Active();
  s.Chart = c.Chart();
  s.Field = c.Field().toStdString();
  s.FieldCaption = c.FieldCaption().toStdString();
  s.Index = iIndex;
  s.Group = int(c.Value("GroupIndex").toLongLong());
  s.Sort = int(c.Value("SortIndex").toLongLong());
  s.SortOrder = client::TSortOrder(EnumOf(c, "SortOrder", client::SortOrderNames(), client::soNone));
  s.Visible = c.Value("Visible").toBool();
  s.Width = int(c.Value("Width").toLongLong());
  return s;
}
}  // namespace

// Sections are named by view, table and UID, so settings survive a changed field or caption and
// stay separate per table. Nothing is written if LoadSaveSettings is off.
void TIntSparkView::SaveSettings(client::TIniStore& ioStore) const {
  if (!Value("LoadSaveSettings").toBool()) return;
  const std::string view = Name().toStdString(), table = Table().toStdString();
  const auto columns = SparkColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const TIntSparkColumn& c = *columns[i];
    const client::TSparkColumnSettings s = SettingsOf(c, int(i));
    client::SaveSparkColumn(ioStore, client::SparkColumnSection(view, table, c.Value("UID").toString().toStdString()),
                            s);
  }
  for (const QVariant& v : Values()) {
    const QVariantMap item = v.toMap();
    client::SaveSparkValue(
        ioStore, client::SparkValueSection(view, table, item.value("UID").toString().toStdString()),
        {item.value("Field").toString().toStdString(), item.value("FieldCaption").toString().toStdString()});
  }
}

void TIntSparkView::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool()) return;
  // Done first so that the setters below don't trigger a request per property. The view is left
  // disconnected at the end.
  Disconnect();
  const std::string view = Name().toStdString(), table = Table().toStdString();
  const auto columns = SparkColumns();
  std::vector<std::pair<int, int>> moves;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    TIntSparkColumn& c = *columns[i];
    client::TSparkColumnSettings s = SettingsOf(c, int(i));
    if (!client::LoadSparkColumn(iStore,
                                 client::SparkColumnSection(view, table, c.Value("UID").toString().toStdString()),
                                 int(columns.size()), s))
      continue;
    // Through the setters, but no reconnect: the view stays inactive until its next connect.
    c.SetValue("Active", s.Active);
    c.SetValue("Chart", s.Chart);
    c.SetValue("Field", QString::fromStdString(s.Field));
    c.SetValue("FieldCaption", QString::fromStdString(s.FieldCaption));
    // These follow the setters above on purpose, as Active changes Visible and GroupIndex. A
    // column saved as active but hidden is first shown by Active and then hidden again here.
    c.TComponent::SetValue("GroupIndex", s.Group);
    c.TComponent::SetValue("SortIndex", s.Sort);
    c.TComponent::SetValue("SortOrder", NameOf(client::SortOrderNames(), s.SortOrder));
    c.TComponent::SetValue("Visible", s.Visible);
    c.TComponent::SetValue("Width", s.Width);
    // Places are collected and applied after the loop, so each index refers to the same original
    // order. Columns without saved settings add no move.
    moves.emplace_back(int(i), s.Index);
  }
  std::vector<TIntSparkColumn*> order;
  for (int i : client::SettingsOrder(int(columns.size()), moves)) order.push_back(columns[std::size_t(i)]);
  ArrangeColumns(order);
  QVariantList items = Values();
  bool changed = false;
  for (QVariant& v : items) {
    QVariantMap item = v.toMap();
    client::TSparkValueSettings s{item.value("Field").toString().toStdString(),
                                  item.value("FieldCaption").toString().toStdString()};
    if (!client::LoadSparkValue(iStore,
                                client::SparkValueSection(view, table, item.value("UID").toString().toStdString()), s))
      continue;
    item.insert("Field", QString::fromStdString(s.Field));
    item.insert("FieldCaption", QString::fromStdString(s.FieldCaption));
    v = item;
    changed = true;
  }
  // Uses SetValue, not Store, so a caption taken from the settings also renames its group in
  // VisualScript.
  if (changed) SetValue("Values", items);
  // Needed because the base setters above told nobody about widths, visibility and captions.
  Rebuild();
}

// ---- the holder ----

TIntSparkView* TIntSpark::View() const {
  for (TComponent* c : Children())
    if (auto* v = qobject_cast<TIntSparkView*>(c)) return v;
  return nullptr;
}

void TIntSpark::Init(IDesignHost&) {
  SetValue("Align", "alClient");
  TIntSparkView* view = View();
  // An existing view is reused, so Init never adds a second one. Without a frame nothing can
  // create the view, and the defaults below are skipped.
  if (!view) {
    auto* f = qobject_cast<TFrame*>(FrameOf(this));
    view = f ? qobject_cast<TIntSparkView*>(f->CreateComponent("TIntSparkView", *this, "Spark")) : nullptr;
  }
  if (!view) return;
  // Starting values for a new spark that differ from the declared property defaults: Editing is
  // declared true but set to false here, and DataRowHeight becomes 100. A view made without Init
  // keeps the declared ones.
  for (const auto& [name, value] :
       std::vector<std::pair<QString, QVariant>>{{"DataController.AnsiSort", true},
                                                 {"FilterBox.Position", "fpTop"},
                                                 {"FilterRow.ApplyChanges", "fracDelayed"},
                                                 {"FilterRow.OperatorCustomization", true},
                                                 {"FindPanel.MRUItemsListCount", 20},
                                                 {"OptionsCustomize.GroupBySorting", true},
                                                 {"OptionsCustomize.ColumnsQuickCustomization", true},
                                                 {"OptionsData.Editing", false},
                                                 {"OptionsView.ColumnAutoWidth", true},
                                                 {"OptionsView.DataRowHeight", 100},
                                                 {"OptionsView.Indicator", true},
                                                 {"OptionsView.GroupByBox", false}})
    view->SetValue(name, value);
}

// Runs the steps after a drop in order: choose the table, add fitting filters, choose the fields,
// pick the chart column. The table comes first because the filters are looked up for it; if that
// window returns false, the rest is skipped.
void TIntSpark::AfterDrop(IDesignHost& iHost, bool iData) {
  TIntSparkView* view = View();
  if (!view || !iHost.OpenEditorWindow("TEditorTableReferenceForm", *view)) return;
  const bool lookups = DataHost().Runner && DataHost().Connection;
  TFrame* frame = view->Frame();
  if (iData && lookups && frame) {
    // The worksheet's filters that fit the table.
    const QVariantList filters =
        inspector::AddTableFilters({*DataHost().Runner, *DataHost().Connection, inspector::hpStudioRules}, *frame,
                                   view->Value("Filters").toList(), view->Table());
    frame->SetProperty(*view, "Filters", filters);
  }
  if (iHost.OpenEditorWindow("TEditorFieldReferenceForm", *view)) {
    // Without a runner and a connection the list stays empty, and InitChartColumn then leaves the
    // columns alone.
    QStringList dates;
    if (lookups) {
      const auto [day, time] =
          inspector::LoadDateTimeDimensions({*DataHost().Runner, *DataHost().Connection, inspector::hpStudioRules});
      dates << day << time;
    }
    view->InitChartColumn(dates);
  }
}

bool TIntSpark::OpenEditor(IDesignHost& iHost) {
  TIntSparkView* view = View();
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  // The editor opens only in design mode, with a view present and the frame not locked. The tests
  // run left to right, so the window isn't opened if one of them fails.
  return view && iHost.DesignMode() && !(f && f->Locked()) && iHost.OpenEditorWindow("TEditorSparkForm", *view);
}

// ---- kinds ----

widgets::TKindDescriptor SparkKind(const widgets::TKindTable& iTable) {
  TComponentClass c = KindFromCatalogue(iTable, "TIntSpark", "Spark");
  c.IntOptions = kSparkIntOptions;
  c.Properties = HolderProperties();
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntSpark(cls, p); };
  c.Palette.FollowUp = "AfterDropData";
  c.HeldView = "TIntSparkView";
  const widgets::TKindDescriptor* row = iTable.Find("TIntSpark");
  // The presenter is taken from a row already in the table, if there is one, so registering the
  // kind keeps it.
  return {"TIntSpark", std::move(c), row ? row->Presenter : std::nullopt, MakeStudioSparkView};
}

widgets::TKindDescriptor SparkViewKind(const widgets::TKindTable& iTable) {
  TComponentClass c = KindFromCatalogue(iTable, "TIntSparkView", "Spark");
  c.Properties = ViewProperties();
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntSparkView(cls, p); };
  c.SettingsHolder = true;
  // Empties the palette entry; a view is made by its holder's Init, not dropped on its own.
  c.Palette = {};
  const widgets::TKindDescriptor* row = iTable.Find("TIntSparkView");
  return {"TIntSparkView", std::move(c), row ? row->Presenter : std::nullopt, nullptr};
}

widgets::TKindDescriptor SparkColumnKind(const widgets::TKindTable& iTable) {
  TComponentClass c = KindFromCatalogue(iTable, "TIntSparkColumn", "Spark Column");
  c.Properties = ColumnProperties();
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntSparkColumn(cls, p); };
  c.Image = -1;
  c.Palette = {};
  const widgets::TKindDescriptor* row = iTable.Find("TIntSparkColumn");
  return {"TIntSparkColumn", std::move(c), row ? row->Presenter : std::nullopt, nullptr};
}

// Each descriptor is built completely before Add runs, so it can still read the row that the table
// holds for that kind.
void AddSparkKinds(widgets::TKindTable& ioTable) {
  ioTable.Add(SparkKind(ioTable));
  ioTable.Add(SparkViewKind(ioTable));
  ioTable.Add(SparkColumnKind(ioTable));
}

}  // namespace zelq::studio

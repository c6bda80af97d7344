/*
 * Implements the studio's table from three parts: a holder control, the view inside it that reads
 * records from the server, and the columns that describe the fields to read. For a connect the
 * view clears its rows, joins one line per column into a request, and notes in FieldIndex where
 * each column's values stand in the result; filling then loads the records and rebuilds the grid
 * model. Column edits pass through the column's setter, which fixes dependent properties and tells
 * the view whether to read again or just redraw. Focusing a record sends its items to the
 * drilldown filters, and a cell write goes to the server before the held result is patched. The
 * functions at the end describe the three classes to the studio.
 */
#include "Table.h"

#include "TableGrid.h"
#include "zelq/model/FilterHost.h"
#include "zelq/studio/WinCustomizeForm.h"
#include "zelq/studio/WinInputForm.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

#include "Groups/Groups.h"
#include "Table/BindingProperties.h"
#include "Table/CellSpark.h"
#include "Table/Drilldown.h"
#include "Table/RecordItem.h"
#include "Table/TableModel.h"
#include "Table/TableRows.h"
#include "zelq/client/DirectValue.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/ComponentTexts.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::studio {

using namespace zelq::model;

const char* const kTableIntOptions =
    "ioData,ioDataConnect,ioDataDisconnect,ioDataFlowChart,ioDataRichEdit,ioDataSpreadSheet,ioDropToButton,"
    "ioDropToFlowChart,ioDropToFrame,ioDropToGrid,ioDropToPage,ioDropToRichEdit,ioDropToSpreadSheet,ioEdit,"
    "ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioEditConditional,ioHelp,ioLayout,ioObject,"
    "ioObjectCustomize,ioObjectPrint,ioObjectExport,ioObjectExpandCollapse,ioObjectBestFit,ioOverview";

namespace {

std::string S(const QString& iText) { return iText.toStdString(); }
QString Q(std::string_view iText) { return QString::fromUtf8(iText.data(), qsizetype(iText.size())); }

// Turns a property that holds an enumeration name into the enum value by its position in iNames,
// so the list must stand in the order of the enum. iDefault is handed to the lookup as the
// fallback.
template <class TEnum>
TEnum EnumOf(const TComponent& iComponent, const char* iName, const std::vector<std::string>& iNames, TEnum iDefault) {
  return TEnum(client::NameIndex(iNames, S(iComponent.Value(iName).toString()), iDefault));
}

// These names are what FooterText compares as plain strings, so a kind added here also needs its
// branch there; without one it would show the record count.
const QStringList kSummaryKinds{"skNone", "skSum", "skMin", "skMax", "skCount", "skAverage"};

// The footer list and the group list share this shape. Column holds the name of a column
// component, not its field, so DeleteColumn has to remove the items that name the deleted column.
TPropertyInfo SummaryItems(const QString& iPath) {
  TPropertyInfo p = CollectionProperty(
      iPath, {IdentProperty("Kind", "skNone", kSummaryKinds), ReferenceProperty("Column"), StringProperty("Format"),
              IdentProperty("Position", "spGroup", {"spGroup", "spFooter"}), BoolProperty("Sorted")});
  p.ItemClass = "TIntTableSummaryItem";
  p.TypeName = "TIntSummaryCollection";
  return p;
}

std::vector<TPropertyInfo> ColumnProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  // The grid column's own, by the names the inspector and the editors use.
  TPropertyInfo script = ComputedProperty("VisualScript", pkStrings, "TStrings", [](const TComponent& c) {
    // The script belongs to the view, and a column just reads it from its parent. Being read-only
    // and not stored, it stays in one place and a saved column carries no second copy.
    return c.ParentComponent() ? c.ParentComponent()->Value("VisualScript") : QVariant();
  });
  script.ReadOnly = true;
  script.Stored = srNever;
  Append(p,
         {StringProperty("Caption"), IntegerProperty("Position.BandIndex"), IntegerProperty("Position.ColIndex", -1),
          IntegerProperty("Position.RowIndex"), IntegerProperty("Position.LineCount", 1), IntegerProperty("Width"),
          BoolProperty("Visible", true), IntegerProperty("GroupIndex", -1), IntegerProperty("SortIndex", -1),
          IdentProperty("SortOrder", "soNone", {"soNone", "soAscending", "soDescending"}),
          BoolProperty("Options.Editing", true), BoolProperty("Options.CellMerging"),
          IdentProperty("HeaderAlignmentHorz", "taLeftJustify", {"taLeftJustify", "taRightJustify", "taCenter"}),
          StringProperty("PropertiesClassName"),
          IdentProperty("Properties.Alignment.Horz", "taLeftJustify", {"taLeftJustify", "taRightJustify", "taCenter"}),
          StringProperty("Properties.DisplayFormat"), StringsProperty("DataFilter")});
  Append(p, {StringProperty("UID"), BoolProperty("Active", true), BoolProperty("CustomizeDialog", true)});
  Append(p, components::BindingProperties(client::fkDimension, components::GroupsProperty()));
  Append(p, TThresholdRule::Properties());
  Append(p,
         {StringsProperty("SparkFields"), StringsProperty("SummaryCalc"), StringProperty("DrilldownFilter"), script});
  return p;
}

// The view's font is its holder's, shown and written through the view.
TPropertyInfo Forwarded(const QString& iName, TPropKind iKind) {
  // Both accessors capture the property name by value because they outlive this call. Without a
  // parent the read gives an invalid QVariant and the write returns false.
  TPropertyInfo p = ComputedProperty(
      iName, iKind,
      iKind == pkInteger   ? "Integer"
      : iKind == pkStrings ? "TStrings"
                           : "string",
      [iName](const TComponent& c) { return c.ParentComponent() ? c.ParentComponent()->Value(iName) : QVariant(); },
      [iName](TComponent& c, const QVariant& v) {
        return c.ParentComponent() && c.ParentComponent()->SetValue(iName, v);
      });
  p.Stored = srNever;
  return p;
}

// The holder forwards Table and Subtable to its view, so that a drop of a database table that
// names the holder's class fills the view.
TPropertyInfo Forwarded(const QString& iName) {
  TPropertyInfo p = ComputedProperty(
      iName, pkString, "string",
      [iName](const TComponent& c) {
        // The view is looked up at each access, since the holder may exist before Init has created
        // it. Until then the property reads as an empty string and a write is refused.
        auto* t = qobject_cast<const TIntTable*>(&c);
        return t && t->GetView() ? t->GetView()->Value(iName) : QVariant(QString());
      },
      [iName](TComponent& c, const QVariant& v) {
        auto* t = qobject_cast<TIntTable*>(&c);
        return t && t->GetView() && t->GetView()->SetValue(iName, v);
      });
  p.Stored = srNever;
  p.Shown = false;
  return p;
}

std::vector<TPropertyInfo> ViewProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  TPropertyInfo bands = CollectionProperty(
      "Bands", {StringProperty("Caption"), IdentProperty("FixedKind", "fkNone", {"fkNone", "fkLeft", "fkRight"}),
                BoolProperty("Visible", true), IntegerProperty("Width")});
  bands.ItemClass = "TIntTableBand";
  bands.TypeName = "TIntBandCollection";
  // The grid's border is the holder's; the view shows and writes it.
  TPropertyInfo border = ComputedProperty(
      "Border", pkBool, "Boolean",
      [](const TComponent& c) {
        // Every style other than cbsNone counts as a border, and a view without a holder reports
        // one as well. Writing maps the flag back to exactly cbsSingle or cbsNone.
        return c.ParentComponent() ? c.ParentComponent()->Value("BorderStyle") != "cbsNone" : true;
      },
      [](TComponent& c, const QVariant& v) {
        return c.ParentComponent() &&
               c.ParentComponent()->SetValue("BorderStyle", v.toBool() ? "cbsSingle" : "cbsNone");
      });
  border.Stored = srNever;
  Append(p,
         {border, Forwarded("Font.Name", pkString), Forwarded("Font.Size", pkInteger), Forwarded("Help", pkStrings)});
  Append(p, {bands,
             SummaryItems("Summary.DefaultGroupSummaryItems"),
             SummaryItems("Summary.FooterSummaryItems"),
             BoolProperty("OptionsView.BandHeaders", true),
             BoolProperty("OptionsView.CellAutoHeight"),
             BoolProperty("OptionsView.ColumnAutoWidth"),
             BoolProperty("OptionsView.DataRowHeight"),
             BoolProperty("OptionsView.Footer"),
             IdentProperty("OptionsView.GridLines", "glBoth", {"glBoth", "glNone"}),
             BoolProperty("OptionsView.GroupByBox", true),
             IdentProperty("OptionsView.GroupFooters", "gfInvisible",
                           {"gfInvisible", "gfVisibleWhenExpanded", "gfAlwaysVisible"}),
             BoolProperty("OptionsView.HeaderAutoHeight"),
             BoolProperty("OptionsView.Indicator"),
             BoolProperty("OptionsData.Editing", true),
             IdentProperty("OptionsBehavior.EditMode", "emInplace", {"emInplace", "emInplaceEditForm"}),
             BoolProperty("OptionsBehavior.FixedGroups"),
             BoolProperty("OptionsCustomize.DataRowFixing"),
             BoolProperty("OptionsCustomize.ColumnSorting", true),
             IdentProperty("FilterBox.Visible", "fvNonEmpty", {"fvNever", "fvNonEmpty", "fvAlways"}),
             BoolProperty("FilterRow.Visible"),
             IdentProperty("FindPanel.DisplayMode", "fpdmNever", {"fpdmNever", "fpdmManual", "fpdmAlways"}),
             border});
  // The shared data view properties are appended in two runs so that MultiCustomize falls between
  // MaxRecords and CommandText in the resulting list.
  for (const char* name :
       {"Active", "Table", "Subtable", "Filters", "GroupsToFilters", "Nulls", "Threads", "VisualScript", "MaxRecords"})
    p.push_back(TDataView::Property(name));
  p.push_back(BoolProperty("MultiCustomize", true));
  for (const char* name : {"CommandText", "CommandStatistic", "LoadSaveSettings", "PrinterCaption"})
    p.push_back(TDataView::Property(name));
  return p;
}

std::vector<TPropertyInfo> TableProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, true));
  Append(p, {IdentProperty("BorderStyle", "cbsSingle", {"cbsNone", "cbsSingle"}), StringProperty("Printer"),
             StringsProperty("Help"), Forwarded("Table"), Forwarded("Subtable")});
  return p;
}

data::TViewKind ViewKind(const TIntTableColumn& iColumn) { return components::ViewKindOf(iColumn); }

}  // namespace

// ---- columns ----

TIntTableView* TIntTableColumn::TableView() const { return qobject_cast<TIntTableView*>(parent()); }

// Prepares a fresh column while AddColumn has the view disconnected. The values go straight to
// TComponent::SetValue, past this class's own setter, so its refusals do not apply and the view is
// not told about each one. The caption comes last because it is built from FieldCaption, which
// falls back to the field name when no caption is given.
void TIntTableColumn::Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                           const QString& iCaption) {
  InitField(iKind, iCalc, iField);
  TComponent::SetValue("Options.Editing", false);
  TComponent::SetValue("Width", 80);
  TComponent::SetValue("FieldCaption", iCaption.isEmpty() ? iField : iCaption);
  TComponent::SetValue("PropertiesClassName", KindProperties());
  // This must follow the general PropertiesClassName above, since NumberSetUp replaces it with the
  // number editor and also right-aligns header and cells.
  if (client::IsDoubleKind(iKind)) NumberSetUp();
  CheckCaption();
}

// Used for new number columns and for a dimension that SetValue turns into an item count. Format
// is what the model and the footer read, while Properties.DisplayFormat belongs to the cell
// editor, so both are set alike.
void TIntTableColumn::NumberSetUp() {
  TComponent::SetValue("PropertiesClassName", kDoubleProperties);
  TComponent::SetValue("Format", "#,##0");
  TComponent::SetValue("Properties.DisplayFormat", "#,##0");
  TComponent::SetValue("HeaderAlignmentHorz", "taRightJustify");
  TComponent::SetValue("Properties.Alignment.Horz", "taRightJustify");
}

// Copies the field and the layout but leaves out what must differ or would clash between two
// columns: the list holds no UID, Position.ColIndex, GroupIndex or SortIndex. CopyColumn then sets
// a new UID and caption.
void TIntTableColumn::Assign(const TIntTableColumn& iSource) {
  AssignField(iSource);
  static const char* const kCopied[] = {"Position.BandIndex",
                                        "Position.RowIndex",
                                        "Position.LineCount",
                                        "Width",
                                        "Visible",
                                        "Options.Editing",
                                        "HeaderAlignmentHorz",
                                        "PropertiesClassName",
                                        "Properties.Alignment.Horz",
                                        "Properties.DisplayFormat",
                                        "Active",
                                        "FieldSort",
                                        "SummaryCalc"};
  // Stored as they are: the setters' rules held for the source already.
  for (const char* name : kCopied) TComponent::SetValue(name, iSource.Value(name));
}

// Caption is derived from FieldCaption, the GroupCaption mode and Groups, so it has to be computed
// again after one of them changes. It is stored through the base setter, which keeps this from
// running back into ColumnChanged.
void TIntTableColumn::CheckCaption() {
  const auto mode = TGroupCaption(
      client::NameIndex(client::GroupCaptionNames(), S(Value("GroupCaption").toString()), client::gcFilter));
  TComponent::SetValue("Caption", GroupCaptionText(qobject_cast<TFrame*>(FrameOf(this)), FieldCaption(), mode,
                                                   Value("Groups").toList()));
}

// Builds this column's part of the view's request. GroupCount and GroupTexts come from the same
// list, so their lengths agree; a column with two groups gives a count of 2 and two texts.
client::TTableColumnLine TIntTableColumn::Line() const {
  client::TTableColumnLine l;
  l.Active = ColumnActive();
  client::TBinding& b = l.Binding;
  b = BaseBinding();
  b.Sort = EnumOf(*this, "FieldSort", client::SortOrderNames(), client::soNone);
  b.Division = EnumOf(*this, "Division", client::DivisionNames(), client::dvDefault);
  const QVariantList groups = Value("Groups").toList();
  b.GroupCount = int(groups.size());
  for (const QVariant& g : groups) b.GroupTexts.push_back(S(GroupItemCommandText(g.toMap(), this)));
  return l;
}

// Sends the items of the given records to the filter this column drills into. It needs an active
// dimension column with a place in the current result. An empty record list is not stopped here:
// the filter then receives an empty item list.
void TIntTableColumn::Drilldown(const std::vector<int>& iRecords) {
  TIntTableView* view = TableView();
  if (!IsDimension() || !ColumnActive() || !view || !view->Result() || FieldIndex < 0) return;
  TComponent* target = nullptr;
  IFilter* filter = components::DrilldownFilter(*this, &target);
  if (!filter) return;
  const bool tree = filter->FilterKind() == fkTreeFilter;
  QStringList items;
  std::string scratch;
  for (int record : iRecords) {
    if (record < 0 || record >= view->Result()->RecordCount()) continue;
    const QString text = components::DrilldownText(Q(view->Result()->AsText(record, FieldIndex, scratch)), tree);
    // Several records can carry the same item, and the filter should name it once: records showing
    // North, South and North give North and South.
    if (!items.contains(text)) items << text;
  }
  items.sort();
  components::DrilldownInto(*filter, *target, Field(), items);
}

// Checks a change, stores it, carries it into dependent properties and tells the view. False means
// the change was refused. While the component is loading the value is stored as it is, because
// these checks look at other properties that may not have been read yet.
bool TIntTableColumn::SetValue(const QString& iName, const QVariant& iValue) {
  if (Loading()) return TComponent::SetValue(iName, iValue);
  const client::TFieldKind kind = Kind();
  // The two tests differ on purpose: number covers every kind IsDoubleKind accepts, while
  // valueKind is the plain double or string field, which can take a calculation and a date shift.
  const bool number = client::IsDoubleKind(kind), valueKind = kind == client::fkDouble || kind == client::fkString;
  const QVariant old = Value(iName);
  QVariant value = iValue;
  // Active can be switched on dimension columns, and setting it to the value it already has is
  // refused, not reported as done.
  if (iName == "Active" && (!IsDimension() || old == value)) return false;
  if ((iName == "DateCalc" || iName == "DateOffset") && !valueKind) return false;
  if ((iName == "Division" || iName == "DivisionFixed" || iName == "Layout") && !number) return false;
  if (iName == "DrilldownFilter") value = value.toString().trimmed();
  // The cells' kind is the column's: other edit properties would take texts into a number field.
  if (iName == "PropertiesClassName" && !value.toString().isEmpty() && value.toString() != KindProperties())
    return false;
  if (iName == "FieldCalc") {
    // Counting the items of a dimension makes the column a number column. The view is disconnected
    // first because its result was read for the old kind. The base setter skips ColumnChanged, so
    // the reconnect below stands in for it, and a view that was inactive stays so.
    if (value.toString() == "fcCountItems" && IsDimension()) {
      TIntTableView* view = TableView();
      const bool wasActive = view && view->IsActive();
      if (view) view->Disconnect();
      TComponent::SetValue("Kind", "fkDouble");
      TComponent::SetValue("FieldCalc", "fcCountItems");
      NumberSetUp();
      if (view && wasActive) view->Connect();
      return true;
    }
    if (!valueKind) return false;
  }
  // The visual script refers to columns by caption, so its lines are renamed while the old caption
  // is still known. Without this, rules written for the old caption would no longer match the
  // column.
  if (iName == "FieldCaption" && old.toString() != value.toString()) {
    if (TIntTableView* view = TableView()) {
      client::TVisualLines script;
      for (const QString& l : view->VisualScript()) script.push_back(S(l));
      client::RenameVisualGroup(script, S(old.toString()), S(value.toString()));
      QStringList renamed;
      for (const std::string& l : script) renamed << Q(l);
      view->TComponent::SetValue("VisualScript", renamed);
    }
  }
  if (!TComponent::SetValue(iName, value)) return false;
  // A set that leaves the stored value as it was counts as success but does not reach the view,
  // which avoids a needless new request.
  if (old == Value(iName)) return true;
  if (iName == "Format" && Value("PropertiesClassName").toString() == kDoubleProperties)
    TComponent::SetValue("Properties.DisplayFormat", value);
  if (iName == "Active") {
    // Visibility follows activity, and a column that goes inactive also leaves the grouping.
    // Switching off a dimension with GroupIndex 0 thus ends with Visible false and GroupIndex -1;
    // switching it on again shows it but does not group by it.
    TComponent::SetValue("Visible", value.toBool());
    if (!value.toBool()) TComponent::SetValue("GroupIndex", -1);
  }
  // The view is told last, because it may rebuild its model at once and then reads Visible and the
  // other dependent values set above.
  if (TIntTableView* view = TableView()) view->ColumnChanged(*this, iName);
  return true;
}

// ---- the view ----

TIntTableView::TIntTableView(const TComponentClass& iClass, QObject* iParent)
    : TDirectDataView(iClass, iParent, "TIntTableColumn"),
      FModel(std::make_unique<components::TTableGridModel>(this, components::tpStudio, [this](int iRow, int iColumn) {
        // A focused record's value columns, where the view's and the column's Editing allow.
        const TIntTableColumn* c = ShownColumn(iColumn);
        // ShownColumn gives null for a model column that has no table column behind it, and such a
        // cell is not editable.
        return c && Editable(iRow, *c);
      })) {}

std::vector<TIntTableColumn*> TIntTableView::TableColumns() const { return ColumnsOf<TIntTableColumn>(); }

TIntTableColumn* TIntTableView::Column(int iIndex) const { return ColumnOf<TIntTableColumn>(iIndex); }

// Model columns count just the shown columns in band order, so a model column index must not be
// used with Column, which counts the view's column list. ModelColumnOf goes the other way.
TIntTableColumn* TIntTableView::ShownColumn(int iModelColumn) const { return FShown.At(iModelColumn); }

int TIntTableView::ModelColumnOf(const TIntTableColumn* iColumn) const { return FShown.IndexOf(iColumn); }

QObject* TIntTableView::DirectSender() {
  // The holder control stands for the view on the worksheet.
  return parent() ? parent() : this;
}

void TIntTableView::BeforeConnect() {
  // The focus is put aside before it is reset, so that Fill can bring it back. Rows are cleared
  // and the model rebuilt before new data arrives, so the grid does not go on showing records of
  // the former result.
  FKeptFocus = FFocusedRecord;
  FFocusedRow = FFocusedRecord = -1;
  FRows.Clear();
  RebuildModel();
}

// Writes the request and at the same time fixes how its answer is read. TableViewRequest fills
// fields in the order of the lines, one entry per column, and a negative entry marks a column
// without a place in the result. Code that reads cells by column therefore checks FieldIndex
// first.
std::vector<std::string> TIntTableView::RequestLines() {
  const client::TRecordsHead head = RecordsHead();
  std::vector<client::TTableColumnLine> lines;
  const auto columns = TableColumns();
  for (TIntTableColumn* c : columns) lines.push_back(c->Line());
  std::vector<int> fields;
  std::vector<std::string> request = client::TableViewRequest(head, lines, fields);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    columns[i]->FieldIndex = fields[i];
    if (fields[i] >= 0) columns[i]->CheckCaption();
  }
  return request;
}

void TIntTableView::PrepareSummaries() {
  // Summaries of text and dimension columns count their records.
  for (const char* path : {"Summary.FooterSummaryItems", "Summary.DefaultGroupSummaryItems"}) {
    QVariantList items = Value(path).toList();
    bool changed = false;
    for (QVariant& item : items) {
      QVariantMap m = item.toMap();
      // The item names its column by component name, which could belong to something outside this
      // view, hence the parent check. An item whose column is not found keeps its kind.
      auto* c = qobject_cast<TIntTableColumn*>(FindComponent(m.value("Column").toString()));
      if (c && c->parent() == this && !c->IsNumberColumn() && m.value("Kind").toString() != "skCount") {
        m["Kind"] = "skCount";
        // The map is a copy of the list's entry, so the changed one must be put back. A skSum on a
        // text column ends up stored as skCount here.
        item = m;
        changed = true;
      }
    }
    if (changed) Store(path, items);
  }
}

void TIntTableView::Fill() {
  // The summary kinds are corrected first, because UpdateRows ends in ViewChanged and whoever
  // answers that signal should read the final kinds.
  PrepareSummaries();
  UpdateRows();
  // The focused record stays where it was when the new result still has it.
  if (FKeptFocus >= 0 && FKeptFocus < Result()->RecordCount()) FFocusedRecord = FKeptFocus;
  // A first visible record beyond the new result is forgotten: with FTopRecord at 40 and 40
  // records, the last index is 39, so it becomes -1.
  if (FTopRecord >= Result()->RecordCount()) FTopRecord = -1;
}

void TIntTableView::UpdateRows() {
  // The records in their result order: grouping, sums, filtering and sorting are the banded
  // view's, which shows them; a second grouping here would double the cost of every connect.
  components::LoadTableRows(FRows, Result(), TableColumns(), {components::tpStudio});
  RebuildModel();
}

// Works out the shown columns anew and gives them to the grid model. Call it after a change to a
// column's visibility, order, caption or format; it uses the rows already loaded and asks the
// server for nothing.
void TIntTableView::RebuildModel() {
  std::vector<TIntTableColumn*> shown;
  for (TIntTableColumn* c : TableColumns())
    if (c->Value("Visible").toBool() && (!c->IsDimension() || c->ColumnActive())) shown.push_back(c);
  // Bands left to right, then the columns' order within their band.
  std::stable_sort(shown.begin(), shown.end(), [](const TIntTableColumn* a, const TIntTableColumn* b) {
    return a->Value("Position.BandIndex").toLongLong() < b->Value("Position.BandIndex").toLongLong();
  });
  // FShown and the columns vector below are filled from the same list in the same order.
  // ShownColumn relies on this to turn a model column into its table column.
  FShown.Clear();
  for (TIntTableColumn* c : shown) FShown.Add(c);
  std::vector<data::TRowViewModel::TColumn> columns;
  for (TIntTableColumn* c : shown) {
    data::TRowViewModel::TColumn m;
    m.Field = c->FieldIndex;
    m.Header = c->Value("Caption").toString().isEmpty() ? c->FieldCaption() : c->Value("Caption").toString();
    m.Kind = ViewKind(*c);
    // Once records are loaded, number columns show in group rows if the rows hold sums; text and
    // dimension columns show there regardless.
    m.ShowInGroups = !c->IsNumberColumn() || !FRows.Table() || FRows.SumCount() > 0;
    if (c->IsNumberColumn()) {
      const std::string format = S(c->Value("Format").toString());
      // The format is captured by value because the model keeps this function after the loop
      // variable is gone. A later change of Format needs another rebuild to be seen.
      m.Format = [format](double v) { return Q(client::FormatFloat(format, v)); };
    }
    columns.push_back(std::move(m));
  }
  // The model gets the address of FRows, not a copy, so FRows has to stay in place while the model
  // uses it.
  FModel->SetView(&FRows, std::move(columns));
  emit ViewChanged();
}

// Collects the small chart of one cell from the fields named in SparkFields, each value coloured
// by the column's threshold rule with iDefault as the base. oSpark is emptied and given its
// default colour even when the result is false, so a reused object keeps nothing from another
// cell.
bool TIntTableView::LoadSpark(const TIntTableColumn& iColumn, int iRecord, const QColor& iDefault,
                              TGridSpark& oSpark) const {
  oSpark.Clear();
  oSpark.Color = iDefault;
  const client::TCommandTable* t = Result().get();
  if (!t || iRecord < 0 || iRecord >= t->RecordCount()) return false;
  const TThresholdRule rule = TThresholdRule::Of(iColumn);
  components::AddFieldSparks(
      *t, iColumn.Value("SparkFields").toStringList(), [&](int f) { return t->Number(iRecord, f); },
      [&](double v) { return rule.SparkColor(v, iDefault); }, oSpark);
  return !oSpark.Empty();
}

// Computes the footer of one shown column from the loaded rows. The first summary item that names
// the column decides, and later ones for the same column are not looked at. An empty text means
// there is no column, no result or no summary to show.
QString TIntTableView::FooterText(int iModelColumn) const {
  const TIntTableColumn* c = ShownColumn(iModelColumn);
  if (!c || c->FieldIndex < 0 || !FRows.Table()) return {};
  for (const QVariant& v : Value("Summary.FooterSummaryItems").toList()) {
    const QVariantMap item = v.toMap();
    if (item.value("Column").toString().compare(c->Name(), Qt::CaseInsensitive) != 0) continue;
    const QString kind = item.value("Kind").toString();
    double sum = 0, low = 0, high = 0;
    int count = 0;
    for (int r = 0; r < FRows.RowCount(); ++r) {
      // Group rows are left out, as they stand for records that are counted on their own.
      if (FRows.IsGroup(r)) continue;
      const double x = FRows.Number(r, c->FieldIndex);
      // The first value seeds both limits. Starting from 0 instead would give a minimum of 0 for
      // the values 10 and 5. For 10, 5 and -4 the loop ends with sum 11, low -4, high 10 and count
      // 3.
      low = count == 0 ? x : std::min(low, x);
      high = count == 0 ? x : std::max(high, x);
      sum += x;
      ++count;
    }
    // Kinds not named here, skCount among them, give the record count. With no records, the
    // average is set to 0 to avoid a division by zero.
    double value = kind == "skSum"       ? sum
                   : kind == "skMin"     ? low
                   : kind == "skMax"     ? high
                   : kind == "skAverage" ? (count ? sum / count : 0)
                                         : double(count);
    if (kind == "skNone") return {};
    // An item without a format takes the column's, except for a count: the column's format is made
    // for its values, say with decimals, and would not suit a number of records.
    const QString format = item.value("Format").toString().isEmpty() && kind != "skCount"
                               ? c->Value("Format").toString()
                               : item.value("Format").toString();
    return Q(client::FormatFloat(S(format), value));
  }
  return {};
}

// The row is stored before FocusRecord runs, because that method compares the row's record with
// the new one and would otherwise drop a matching row. A row out of range becomes -1.
void TIntTableView::FocusRow(int iRow) {
  FFocusedRow = iRow >= 0 && iRow < FRows.RowCount() ? iRow : -1;
  FocusRecord(FRows.Record(FFocusedRow));
}

// Focuses a record by its index in the result; an index outside it means no focus. Stopping when
// the record is unchanged keeps repeated focus events from sending the same drilldown again.
void TIntTableView::FocusRecord(int iRecord) {
  const int record = Result() && iRecord >= 0 && iRecord < Result()->RecordCount() ? iRecord : -1;
  if (record == FFocusedRecord) return;
  FFocusedRecord = record;
  // A record can be focused without going through its row. If the remembered row shows a different
  // record it no longer applies, so it is cleared.
  if (FRows.Record(FFocusedRow) != record) FFocusedRow = -1;
  Drilldown();
}

// Gives at most one record here, the focused one. Drilldown takes its records from this method, so
// the two stay in step.
std::vector<int> TIntTableView::SelectedRecords() const {
  std::vector<int> records;
  if (const int r = FocusedRecord(); r >= 0) records.push_back(r);
  return records;
}

// Runs for an empty selection too, which lets the columns pass on that no item is chosen.
void TIntTableView::Drilldown() {
  const std::vector<int> records = SelectedRecords();
  for (TIntTableColumn* c : TableColumns()) c->Drilldown(records);
}

void TIntTableView::AfterSet(const QString& iName, const QVariant& iOld) {
  // Summaries are worked out from rows already loaded, so a new list needs a rebuilt model but no
  // new request.
  if (iName == "Summary.FooterSummaryItems" || iName == "Summary.DefaultGroupSummaryItems") {
    RebuildModel();
    return;
  }
  // The filter row and box are the grid's; the filter references are the request's.
  if (iName.startsWith("Options") || iName.startsWith("FilterBox") || iName.startsWith("FilterRow") ||
      iName.startsWith("FindPanel") || iName == "Bands") {
    emit ViewChanged();
    return;
  }
  TDataView::AfterSet(iName, iOld);
}

// Decides what a column edit costs. Properties in kRequest shape the request or its captions and
// go to CheckConnect; others, such as Width or Visible, need just a new model.
void TIntTableView::ColumnChanged(TIntTableColumn& iColumn, const QString& iName) {
  static const QStringList kRequest{"Active",       "Kind",      "Field",       "FieldCaption",
                                    "FieldCalc",    "FieldSort", "DateCalc",    "DateOffset",
                                    "GroupCaption", "Division",  "SummaryCalc", "Groups"};
  if (iName == "FieldCaption" || iName == "GroupCaption") iColumn.CheckCaption();
  // A number column's Format is applied by the model and so falls through to a rebuild, while on
  // other columns it takes the way of a request change.
  if (iName == "Format" && !iColumn.IsNumberColumn()) {
    iColumn.CheckConnect();
  } else if (kRequest.contains(iName)) {
    iColumn.CheckConnect();
    // Without an active connection no new result is on its way that would rebuild the model, so it
    // is done here.
    if (!IsActive()) RebuildModel();
  } else {
    RebuildModel();
  }
}

// ---- columns ----

TIntTableColumn* TIntTableView::AddColumn(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                                          const QString& iCaption) {
  // The state is read before Disconnect, which ends it. The view connects again after the column
  // is set up, so the request already contains it, and a view that was inactive stays inactive.
  const bool wasActive = IsActive();
  TEditScope edit(*this);
  Disconnect();
  auto* c = qobject_cast<TIntTableColumn*>(NewChild("TIntTableColumn"));
  if (!c) return nullptr;
  c->Init(iKind, iCalc, iField, iCaption);
  if (wasActive) Connect();
  RebuildModel();
  MarkModified();
  return c;
}

// Places a second column with the same field beside the given one, under its own caption. A null
// column or one of another view is refused before anything changes.
TIntTableColumn* TIntTableView::CopyColumn(TIntTableColumn* iColumn, const QString& iCaption) {
  if (!iColumn || iColumn->parent() != this) return nullptr;
  const bool wasActive = IsActive();
  TEditScope edit(*this);
  Disconnect();
  auto* c = qobject_cast<TIntTableColumn*>(NewChild("TIntTableColumn"));
  if (!c) return nullptr;
  c->Assign(*iColumn);
  // Saved settings are found by UID, so two columns sharing one would read and overwrite the same
  // section.
  c->TComponent::SetValue("UID", Q(client::NewUID()));
  c->TComponent::SetValue("FieldCaption", iCaption);
  c->CheckCaption();
  // The copy goes directly after its source: for a source at index 1 the target is 2.
  MoveColumn(ColumnIndex(c), ColumnIndex(iColumn) + 1);
  client::TVisualLines script;
  for (const QString& l : VisualScript()) script.push_back(S(l));
  // The source's visual rules are repeated under the new caption, because the script tells columns
  // apart by caption.
  client::CopyVisualGroup(script, S(iColumn->FieldCaption()), S(iCaption));
  QStringList copied;
  for (const std::string& l : script) copied << Q(l);
  Store("VisualScript", copied);
  if (wasActive) Connect();
  RebuildModel();
  MarkModified();
  return c;
}

void TIntTableView::DeleteColumn(int iIndex) {
  TIntTableColumn* c = Column(iIndex);
  if (!c) return;
  TEditScope edit(*this);
  // Script lines and summary items are cleaned up before the column goes, since its caption and
  // name are needed to find them.
  client::TVisualLines script;
  for (const QString& l : VisualScript()) script.push_back(S(l));
  client::DeleteVisualGroup(script, S(c->FieldCaption()));
  QStringList kept;
  for (const std::string& l : script) kept << Q(l);
  Store("VisualScript", kept);
  for (const char* path : {"Summary.FooterSummaryItems", "Summary.DefaultGroupSummaryItems"}) {
    QVariantList items = Value(path).toList();
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const QVariant& v) {
                                 return v.toMap().value("Column").toString().compare(c->Name(), Qt::CaseInsensitive) ==
                                        0;
                               }),
                items.end());
    Store(path, items);
  }
  // A column within a frame is removed through the frame, otherwise it is deleted directly. Either
  // way c must not be used after this point.
  if (TFrame* f = Frame())
    f->DeleteComponent(c);
  else
    delete c;
  CheckConnect();
  // The rebuild takes the deleted column out of FShown and out of the model, so it must follow the
  // deletion.
  RebuildModel();
  MarkModified();
}

// Column gives null for an unknown index, and a negative target is ignored as well, so a bad move
// changes nothing.
void TIntTableView::MoveColumn(int iFrom, int iTo) {
  TIntTableColumn* c = Column(iFrom);
  if (!c || iTo < 0) return;
  MoveToIndexes(*this, {{c, iTo}});
  RebuildModel();
}

// Switches the first dimension column to another dimension and leaves further ones alone. If that
// column already has the dimension, the method returns before the view is disconnected or marked
// as modified.
void TIntTableView::ChangeDimension(const QString& iDimension) {
  for (TIntTableColumn* c : TableColumns()) {
    if (!c->IsDimension()) continue;
    if (c->Field() == iDimension) return;
    const bool wasActive = IsActive();
    TEditScope edit(*this);
    Disconnect();
    c->TComponent::SetValue("Field", iDimension);
    // The caption is replaced along with the field, so a caption chosen for the former dimension
    // does not stay above the new one's items.
    c->TComponent::SetValue("FieldCaption", iDimension);
    c->CheckCaption();
    if (wasActive) Connect();
    MarkModified();
    return;
  }
}

// Sets one division on the number columns, passing over those that have it already or are marked
// DivisionFixed. Returns false, without a new request, when no column needed the change.
bool TIntTableView::ChangeDivision(client::TDivision iDivision) {
  const QString name = Q(client::DivisionNames()[std::size_t(iDivision)]);
  bool changed = false;
  TEditScope edit(*this);
  for (TIntTableColumn* c : TableColumns()) {
    if (!c->IsNumberColumn() || c->Value("Division").toString() == name || c->Value("DivisionFixed").toBool()) continue;
    // Update is held just around the setter, and the one CheckConnect after the loop serves the
    // whole batch, whether one column changed or ten.
    c->Update = true;
    c->SetValue("Division", name);
    c->Update = false;
    changed = true;
  }
  if (!changed) return false;
  CheckConnect();
  MarkModified();
  return true;
}

// ---- cell writes ----

bool TIntTableView::Editable(int iRow, const TIntTableColumn& iColumn) const {
  // Editing must be on in both the view and the column. TIntTable::Init and the column's Init
  // switch it off, so new tables are read-only until both are changed. The row must also stand for
  // a record, and the column must have a field in the result.
  const client::TFieldKind kind = iColumn.Kind();
  return Value("OptionsData.Editing").toBool() && iColumn.Value("Options.Editing").toBool() &&
         (kind == client::fkDouble || kind == client::fkString) && FRows.Record(iRow) >= 0 && iColumn.FieldIndex >= 0;
}

bool TIntTableView::WriteCell(int iRow, TIntTableColumn& iColumn, const QString& iText) {
  return WriteRecordCell(FRows.Record(iRow), iColumn, iText);
}

// Writes one cell to the server and then into the held result. The record is named by the items of
// its dimension columns, together with lines from filters and from the column's groups. False
// means nothing was changed locally.
bool TIntTableView::WriteRecordCell(int iRecord, TIntTableColumn& iColumn, const QString& iText) {
  const int record = iRecord;
  if (!FCommand || record < 0 || record >= FCommand->Table().RecordCount() || iColumn.Update || iColumn.FieldIndex < 0)
    return false;
  std::string value = S(iText);
  if (iColumn.NumberCells()) {
    // The text is both input and output: on success value holds the number in the form the server
    // request and InputNumber below use. Refused input is shown to the user and also signalled, so
    // that the grid can react.
    if (!client::TypedNumber(value, value)) {
      ShowInfo("Invalid number.");
      emit WriteRefused(LnStr("Invalid number."));
      return false;
    }
  } else {
    client::CheckInputValue(false, value);
  }
  client::TCellWrite write;
  write.Table = S(Table());
  write.Subtable = S(Subtable());
  write.Field = S(iColumn.Field());
  write.Value = value;
  auto* frame = qobject_cast<TComponent*>(FrameOf(this));
  // The view's filters give their input lines, except those on a dimension the record names.
  for (const QString& name : FilterNames()) {
    const IFilter* f = frame ? FilterOf(frame->FindComponent(name)) : nullptr;
    if (!f || (f->FilterKind() != fkItemsFilter && f->FilterKind() != fkTreeFilter)) continue;
    // A dimension that is a column of this view is already fixed by the record's own item. The
    // filter's lines for it could name several items where the write needs one.
    if (FindDimension(f->FilterDimension()) >= 0) continue;
    for (const QString& l : f->InputQuery()) write.FilterLines.push_back(S(l));
  }
  std::string scratch;
  // These pairs of dimension and item say which record is meant. Inactive dimensions are not part
  // of the result and have no text to give.
  for (TIntTableColumn* c : TableColumns())
    if (c->IsDimension() && c->ColumnActive() && c->FieldIndex >= 0)
      write.Items.emplace_back(S(c->Field()), std::string(Result()->AsText(record, c->FieldIndex, scratch)));
  if (iColumn.HasGroups()) {
    for (const QVariant& g : iColumn.Value("Groups").toList()) {
      const QVariantMap m = g.toMap();
      // A group entry with a Tree adds no line. Other entries may give a fixed item, the input
      // lines of a filter, or both.
      if (!m.value("Tree").toString().isEmpty()) continue;
      if (!m.value("Item").toString().isEmpty())
        write.GroupLines.push_back(client::ItemLine(S(m.value("Dimension").toString()), S(m.value("Item").toString())));
      if (const IFilter* f = frame ? FilterOf(frame->FindComponent(m.value("Filter").toString())) : nullptr)
        for (const QString& l : f->InputQuery()) write.GroupLines.push_back(S(l));
    }
    write.DateOffset = int(iColumn.Value("DateOffset").toLongLong());
  }
  // The write runs as a command of its own, so FCommand keeps the records on show and can be
  // patched afterwards.
  client::TCommand command = NewCommand();
  command.Input() = client::TableViewWriteRequest(write);
  if (!RunCommand(command)) {
    if (model::Dropped(command)) return false;  // a later request of the view (or its end) took over
    // An empty text tells listeners that the write failed without a message from this method; a
    // number that cannot be read sends its text instead.
    emit WriteRefused(QString());
    return false;
  }
  // The shown value becomes the written one; nothing is read again.
  client::TCommandTable& table = FCommand->Table();
  // A number cell gets the parsed number and not the typed text, so the column's number format can
  // be applied to it.
  if (iColumn.NumberCells())
    table.SetValue(record, iColumn.FieldIndex, client::TValue(client::InputNumber(value)));
  else
    table.SetValue(record, iColumn.FieldIndex, client::TValue(value));
  // The whole grid is reported as changed, since one value can also show in other cells, such as
  // sums or charts. With no rows the lower corner would be an invalid index, hence the check.
  if (FModel->rowCount() > 0)
    emit FModel->dataChanged(FModel->index(0, 0), FModel->index(FModel->rowCount() - 1, FModel->columnCount() - 1));
  emit CellsChanged();
  return true;
}

// ---- settings ----

QString TIntTableView::SectionPrefix() const { return "Table_" + Name() + "_" + Table() + "_"; }

// Writes the layout in sections that start with the view's name and table. Bands are numbered by
// position, as in Table_Sales1_Sales_Band_0 for a view Sales1 on table Sales. Columns go by UID,
// so their settings are found again after a move or a new caption.
void TIntTableView::SaveSettings(client::TIniStore& ioStore) const {
  if (!Value("LoadSaveSettings").toBool()) return;
  const std::string prefix = S(SectionPrefix());
  const QVariantList bands = Value("Bands").toList();
  for (int i = 0; i < bands.size(); ++i) {
    const QVariantMap b = bands[i].toMap();
    const std::string section = prefix + "Band_" + std::to_string(i);
    ioStore.WriteBool(section, "Visible", b.value("Visible", true).toBool());
    ioStore.WriteInteger(section, "Width", b.value("Width", 0).toInt());
  }
  const auto columns = TableColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const TIntTableColumn& c = *columns[i];
    const std::string section = prefix + "Column_" + S(c.Value("UID").toString());
    const QString order = c.Value("SortOrder").toString();
    ioStore.WriteBool(section, "Active", c.ColumnActive());
    ioStore.WriteInteger(section, "Band", int(c.Value("Position.BandIndex").toLongLong()));
    // Col is the place in the column list and not Position.ColIndex; LoadSettings gives it to
    // MoveToIndexes as the target.
    ioStore.WriteInteger(section, "Col", int(i));
    ioStore.WriteString(section, "Field", S(c.Field()));
    ioStore.WriteString(section, "FieldCaption", S(c.FieldCaption()));
    ioStore.WriteInteger(section, "Lines", int(c.Value("Position.LineCount").toLongLong()));
    ioStore.WriteInteger(section, "Group", int(c.Value("GroupIndex").toLongLong()));
    ioStore.WriteInteger(section, "Row", int(c.Value("Position.RowIndex").toLongLong()));
    ioStore.WriteInteger(section, "Sort", int(c.Value("SortIndex").toLongLong()));
    ioStore.WriteString(section, "SortOrder",
                        order == "soAscending"    ? "Ascending"
                        : order == "soDescending" ? "Descending"
                                                  : "None");
    ioStore.WriteBool(section, "Visible", c.Value("Visible").toBool());
    ioStore.WriteInteger(section, "Width", int(c.Value("Width").toLongLong()));
  }
}

// Reads back what SaveSettings wrote. A band or column without a section stays as it is, and
// numbers outside their range are skipped one by one, so the rest of a section still counts. The
// view is disconnected first, as fields may change, and this method does not call Connect itself.
void TIntTableView::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool()) return;
  Disconnect();
  const std::string prefix = S(SectionPrefix());
  QVariantList bands = Value("Bands").toList();
  for (int i = 0; i < bands.size(); ++i) {
    const std::string section = prefix + "Band_" + std::to_string(i);
    if (!iStore.SectionExists(section)) continue;
    QVariantMap b = bands[i].toMap();
    b["Visible"] = iStore.ReadBool(section, "Visible", b.value("Visible", true).toBool());
    // A file is input: a width that is no width leaves the band as it was.
    if (const int w = iStore.ReadInteger(section, "Width", 0); w > 0) b["Width"] = w;
    bands[i] = b;
  }
  Store("Bands", bands);
  const auto columns = TableColumns();
  const int bandCount = int(bands.size()), columnCount = int(columns.size());
  std::vector<std::pair<TComponent*, int>> moves;
  for (TIntTableColumn* c : columns) {
    const std::string section = prefix + "Column_" + S(c->Value("UID").toString());
    if (!iStore.SectionExists(section)) continue;
    c->Update = true;
    // Active comes before Group and Visible because its setter writes both of those properties. In
    // the opposite order it could overwrite what was just read from the file.
    c->SetValue("Active", iStore.ReadBool(section, "Active", c->ColumnActive()));
    const int band = iStore.ReadInteger(section, "Band", int(c->Value("Position.BandIndex").toLongLong()));
    // Band 0 is accepted even when the view has no bands. With three bands the range is 0 to 2.
    if (band >= 0 && band < std::max(1, bandCount)) c->TComponent::SetValue("Position.BandIndex", band);
    const int col = iStore.ReadInteger(section, "Col", -1);
    // Moves are gathered and made together after the loop; moving columns one at a time would
    // shift the indexes that later targets refer to.
    if (col >= 0 && col < columnCount) moves.emplace_back(c, col);
    c->SetValue("Field", Q(iStore.ReadString(section, "Field", S(c->Field()))));
    // This uses the column's own setter, so the visual script follows the caption from the file.
    c->SetValue("FieldCaption", Q(iStore.ReadString(section, "FieldCaption", S(c->FieldCaption()))));
    const int group = iStore.ReadInteger(section, "Group", int(c->Value("GroupIndex").toLongLong()));
    // -1 means not grouped and is allowed. With four columns the accepted values run from -1 to 3,
    // and SortIndex below follows the same rule.
    if (group >= -1 && group < columnCount) c->TComponent::SetValue("GroupIndex", group);
    if (const int lines = iStore.ReadInteger(section, "Lines", 1); lines > 0)
      c->TComponent::SetValue("Position.LineCount", lines);
    if (const int row = iStore.ReadInteger(section, "Row", 0); row >= 0)
      c->TComponent::SetValue("Position.RowIndex", row);
    const int sort = iStore.ReadInteger(section, "Sort", int(c->Value("SortIndex").toLongLong()));
    if (sort >= -1 && sort < columnCount) c->TComponent::SetValue("SortIndex", sort);
    // Compared in upper case, so Ascending as written by SaveSettings matches, and so does a
    // hand-edited ascending. Other words mean no sorting.
    const std::string order = client::UpperTrim(iStore.ReadString(section, "SortOrder", "None"));
    c->TComponent::SetValue("SortOrder", order == "ASCENDING"    ? "soAscending"
                                         : order == "DESCENDING" ? "soDescending"
                                                                 : "soNone");
    c->TComponent::SetValue("Visible", iStore.ReadBool(section, "Visible", c->Value("Visible").toBool()));
    if (const int w = iStore.ReadInteger(section, "Width", 0); w > 0) c->TComponent::SetValue("Width", w);
    c->Update = false;
  }
  MoveToIndexes(*this, std::move(moves));
  RebuildModel();
}

// ---- direct values ----

const TDataViewColumn* TIntTableView::DirectColumn(const QString& iField, bool& oItems) const {
  // A field without a column gives null and leaves oItems false, so callers must test the pointer
  // before using the flag.
  auto* c = qobject_cast<TIntTableColumn*>(FindColumn(iField));
  oItems = c && c->IsDimension();
  return c;
}

// Lists the columns with their texts in the focused record. Without a focused record it returns
// false and adds nothing. A column that has no place in the result is still listed, with an empty
// text.
bool TIntTableView::DirectColumns(std::vector<TDirectColumn>& oColumns) const {
  const int record = FocusedRecord();
  if (record < 0) return false;
  std::string scratch;
  for (TIntTableColumn* c : TableColumns())
    oColumns.push_back({c->Value("Kind").toString(), c->ColumnActive(), c->FieldCaption(),
                        c->FieldIndex >= 0 ? Q(Result()->AsText(record, c->FieldIndex, scratch)) : QString()});
  return true;
}

// ---- windows ----

void TIntTableView::Customize() {
  auto* dialog = new TWinCustomizeForm(DataHost().Runner, DataHost().Connection, model::DataHost().Window);
  dialog->LoadCustomize(this);
  // This object lives until the method returns, so it spans the whole modal run of the dialog and
  // the edits made in it.
  const model::TViewChange view(*this, InDesignMode());
  dialog->exec();
}

QString TIntTableView::RecordItem(const QString& iDimension) const {
  // Uses the focused record; where no item is found for the dimension the answer is an empty text.
  return components::ColumnRecordItem(*this, FFocusedRecord, iDimension).value_or(QString());
}

void TIntTableView::OpenInput() {
  TDataHost& host = DataHost();
  // The input form is built on the host's prompt, so without one there is nothing to open.
  if (!host.Prompt) return;
  TWinInputForm dialog(*host.Prompt, host.Runner, host.Connection, model::DataHost().Window);
  TRecordSource source;
  // Both functions read the view when the form calls them. The form is a local object run modally,
  // so it does not outlive the view's call that they capture.
  source.Item = [this](const QString& iDimension) { return RecordItem(iDimension); };
  source.Shows = [this](const QString& iField) {
    for (TIntTableColumn* c : TableColumns())
      if (c->Field().compare(iField, Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  dialog.LoadTable(this, Table(), source);
  // Accepted input may have changed records on the server, so the view checks its connection to
  // show them; a cancelled form leaves the result alone.
  if (dialog.exec() == QDialog::Accepted) CheckConnect();
}

bool TIntTableView::DesignCommand(IDesignHost&, const QString& iCommand) {
  if (iCommand != "Customize") return false;
  Customize();
  return true;
}

// ---- the field picker ----

void TIntTableView::AddColumn(const QString& iKind, const QString& iCalc, const QString& iField,
                              const QString& iCaption) {
  AddColumn(PickedKind(iKind), PickedCalc(iCalc), iField, iCaption);
}

// Connects after fields were picked and reports whether the view really became active, since
// Connect's own outcome is not looked at.
bool TIntTableView::ConnectPicked() {
  Connect();
  return IsActive();
}

// ---- the designer ----

bool TIntTableView::OpenEditor(IDesignHost& iHost) {
  return iHost.DesignMode() && iHost.OpenEditorWindow("TEditorTableForm", *this);
}

bool TIntTableView::AcceptsDrop(const TDropSource& iSource) const {
  // The node kinds listed here are the ones DropNode tells apart by name. A component is accepted
  // if its class is a filter.
  if (iSource.Kind == dkDatabaseObject)
    return QStringList{"Dimension", "Double", "String", "Subtable", "Table"}.contains(iSource.NodeKind);
  return iSource.Kind == dkComponent && iSource.Class && iSource.Class->Filter;
}

// Turns a dropped node into a column, a table setting or a filter. For a Subtable, iOwner names
// the table it belongs to. Whatever is not matched by name is taken as the name of a filter.
bool TIntTableView::DropNode(const QString& iKind, const QString& iName, const QString& iOwner) {
  static const QStringList kColumns{"Dimension", "Double", "String"};
  // The position in kColumns is added to fkDimension, so the list must follow the order of the
  // field kinds: Double is at index 1 and becomes fkDimension + 1.
  if (const int k = int(kColumns.indexOf(iKind)); k >= 0)
    return AddColumn(client::TFieldKind(client::fkDimension + k), client::fcSum, iName, QString()) != nullptr;
  if (iKind == "Subtable") return SetTableSubtable(iOwner, iName);
  if (iKind == "Table") return SetTableSubtable(iName, QString());
  return AddFilter(iName) >= 0;
}

// ---- the holder ----

TIntTableView* TIntTable::GetView() const {
  // The first view among the children counts. The result is null before Init has run, which is why
  // the callers here test it.
  for (TComponent* c : Children())
    if (auto* v = qobject_cast<TIntTableView*>(c)) return v;
  return nullptr;
}

// Gives a new holder its view with the studio's starting options. An existing view is kept with
// its settings, so a second call just sets the alignment again.
void TIntTable::Init(IDesignHost&) {
  SetValue("Align", "alClient");
  if (GetView()) return;
  auto* frame = qobject_cast<TFrame*>(FrameOf(this));
  // The frame creates the view as a child of this holder; a holder outside a frame is left without
  // one.
  auto* view = frame ? qobject_cast<TIntTableView*>(frame->CreateComponent("TIntTableView", *this, "Table")) : nullptr;
  if (!view) return;
  const std::pair<const char*, QVariant> settings[] = {
      {"FilterRow.Visible", false},       {"FindPanel.DisplayMode", "fpdmNever"}, {"OptionsView.Indicator", true},
      {"OptionsView.BandHeaders", false}, {"OptionsView.GroupByBox", false},      {"OptionsData.Editing", false},
      {"FilterBox.Visible", "fvNonEmpty"}};
  for (const auto& [name, value] : settings) view->TComponent::SetValue(name, value);
  // One band exists from the start even though band headers are off.
  view->TComponent::SetValue("Bands", QVariantList{QVariantMap{{"Caption", LnStr("Standard")}}});
}

// Leads through the setup after a drop: first the table, then the fitting filters if iData is set,
// then the fields. If the table window returns false the chain ends, as the later steps need a
// table.
void TIntTable::AfterDrop(IDesignHost& iHost, bool iData) {
  TIntTableView* view = GetView();
  if (!view || !iHost.OpenEditorWindow("TEditorTableReferenceForm", *view)) return;
  if (iData) iHost.OpenEditorWindow("AddTableFilters", *view);
  iHost.OpenEditorWindow("TEditorFieldReferenceForm", *view);
}

bool TIntTable::OpenEditor(IDesignHost& iHost) {
  TIntTableView* view = GetView();
  return view && view->OpenEditor(iHost);
}

bool TIntTable::DesignCommand(IDesignHost& iHost, const QString& iCommand) {
  TIntTableView* view = GetView();
  // A table dragged from the database tree: the worksheet's fitting filters, then its fields.
  if (iCommand == "TableConnect" && view) {
    iHost.OpenEditorWindow("AddTableFilters", *view);
    return iHost.OpenEditorWindow("TEditorFieldReferenceForm", *view);
  }
  return view && view->DesignCommand(iHost, iCommand);
}

// ---- kinds ----

widgets::TKindDescriptor TableKind() {
  // Of the three kinds described here, the holder's is the one with a grid factory, as it is the
  // control on the worksheet. The view and the column pass nullptr, being parts that show through
  // it.
  widgets::TKindDescriptor k{"TIntTable", {}, {}, MakeTableGrid};
  TComponentClass c{"TIntTable", "Table", kTableIntOptions, TableProperties(),
                    [](const TComponentClass& cls, QObject* p) { return new TIntTable(cls, p); }};
  c.Container = false;
  c.Image = 72;
  // From the palette it is named "IntTable", from the database tree after its class.
  c.Palette = {"Data", "Table", "Table", 201, 3, "IntTable", "AfterDropData"};
  c.InspectorList = StudioListColumn("TIntTable");
  c.HeldView = "TIntTableView";
  // The class description is moved into the descriptor, so everything set on c has to come before
  // this line.
  k.Studio = std::move(c);
  k.ReportLink = widgets::TableReportLink();
  return k;
}

widgets::TKindDescriptor TableViewKind() {
  widgets::TKindDescriptor k{"TIntTableView", {}, {}, nullptr};
  TComponentClass c{"TIntTableView", "Table", "", ViewProperties(),
                    [](const TComponentClass& cls, QObject* p) { return new TIntTableView(cls, p); }};
  c.Image = 72;
  c.InspectorList = StudioListColumn("TIntTableView");
  c.SettingsHolder = true;
  // The view is the target for drops; AcceptsDrop and DropNode above decide what a dropped node
  // does.
  c.Drops = {"DropToTable", false, true};
  k.Studio = std::move(c);
  return k;
}

widgets::TKindDescriptor TableColumnKind() {
  widgets::TKindDescriptor k{"TIntTableColumn", {}, {}, nullptr};
  TComponentClass c{"TIntTableColumn", "Table Column", "", ColumnProperties(),
                    [](const TComponentClass& cls, QObject* p) { return new TIntTableColumn(cls, p); }};
  c.InspectorList = StudioListColumn("TIntTableColumn");
  k.Studio = std::move(c);
  return k;
}

}  // namespace zelq::studio

/*
 * Shows a tree from the server as a grid of nodes and columns. The property tables describe tree
 * and column, RequestLines turns their values into a request, and Fill hands the result to the
 * node model FNodes. Changes pass through SetValue to AfterSet or ColumnChanged, which choose
 * between a new request and a local RebuildColumns. FShown maps model column numbers to columns
 * and is rewritten by ModelColumns, while FieldIndex maps a column to its field in FResult and is
 * set as the request is built. Node states are saved by a signal before the nodes are reset and
 * restored by another afterwards, with FKeepStates carrying that intent across a disconnect.
 */
#include "Tree.h"

#include <algorithm>
#include <optional>

#include "Groups/Groups.h"
#include "Table/BindingProperties.h"
#include "Table/Drilldown.h"
#include "Table/RecordItem.h"
#include "Tree/TreeRequest.h"
#include "Tree/TreeRows.h"
#include "zelq/client/ComponentTexts.h"
#include "zelq/client/DirectValue.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/data/RowView.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/ComponentTexts.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/studio/WinCustomizeForm.h"
#include "zelq/studio/WinInputForm.h"
#include "zelq/widgets/grid/GridFinding.h"

namespace zelq::studio {

using namespace zelq::model;

// One comma-separated list made of adjacent literals, which the compiler joins without a
// separator. A literal followed by another must therefore end with its comma, or two option names
// run together.
const char* const kTreeIntOptions =
    "ioData,ioDataConnect,ioDataDisconnect,ioDataFlowChart,ioDataRichEdit,ioDataSpreadSheet,ioDropToButton,"
    "ioDropToFlowChart,ioDropToFrame,ioDropToGrid,ioDropToPage,ioDropToRichEdit,ioDropToSpreadSheet,ioEdit,"
    "ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioEditConditional,ioHelp,ioLayout,ioObject,"
    "ioObjectCustomize,ioObjectPrint,ioObjectExport,ioObjectExpandCollapse,ioObjectLevel,ioObjectBestFit,"
    "ioOverview";

namespace {

constexpr qlonglong kClDefault = 0x20000000;

std::string Std(const QString& iText) { return iText.toStdString(); }
QString Q(const std::string& iText) { return QString::fromStdString(iText); }

QStringList Names(const std::vector<std::string>& iNames) {
  QStringList l;
  for (const std::string& n : iNames) l << Q(n);
  return l;
}

// iDefault is an unchecked index into iValues and must lie within it. The default is kept by name,
// so reordering a name list changes which name the index picks.
TPropertyInfo Enum(const QString& iName, const std::vector<std::string>& iValues, int iDefault, const QString& iType) {
  return Typed(IdentProperty(iName, Q(iValues[std::size_t(iDefault)]), Names(iValues)), iType);
}

TPropertyInfo Color(const QString& iName) { return Typed(IntegerProperty(iName, kClDefault), "TColor"); }

// Takes the info by value and returns the changed copy, so it can wrap a property builder inside
// an initializer list.
TPropertyInfo Always(TPropertyInfo iInfo) {
  iInfo.Stored = srAlways;
  return iInfo;
}

// Callers cast the result straight to an enum, so a name list must keep the same order as the
// values of its enum.
int Index(const std::vector<std::string>& iNames, const QVariant& iValue, int iDefault) {
  return client::NameIndex(iNames, Std(iValue.toString()), iDefault);
}

// Case and outer blanks do not count: " Region" and "region " are the same, and so are two empty
// texts.
bool SameText(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

client::TVisualLines VisualLines(const QStringList& iLines) {
  client::TVisualLines l;
  for (const QString& s : iLines) l.push_back(Std(s));
  return l;
}
QStringList FromVisualLines(const client::TVisualLines& iLines) {
  QStringList l;
  for (const std::string& s : iLines) l << Q(s);
  return l;
}

std::vector<TPropertyInfo> ColumnProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  // A column has no script of its own: reading and writing go to the tree that is its parent. A
  // column without parent reads an invalid value and refuses the write. Stored is set to srNever
  // because the script belongs to the tree, which has the property itself.
  TPropertyInfo script = ComputedProperty(
      "VisualScript", pkStrings, "TStrings",
      [](const TComponent& c) { return c.ParentComponent() ? c.ParentComponent()->Value("VisualScript") : QVariant(); },
      [](TComponent& c, const QVariant& v) {
        return c.ParentComponent() && c.ParentComponent()->SetValue("VisualScript", v.toStringList());
      });
  script.Stored = srNever;
  const QStringList align{"taLeftJustify", "taRightJustify", "taCenter"};
  Append(
      p,
      {// The pack's column properties the worksheet keeps.
       StringProperty("Caption.Text"), IdentProperty("Caption.AlignHorz", "taLeftJustify", align),
       StringProperty("DataBinding.ValueType"), StringProperty("PropertiesClassName"),
       IdentProperty("Properties.Alignment.Horz", "taLeftJustify", align), BoolProperty("Options.Editing", true),
       IntegerProperty("Position.BandIndex"), Always(IntegerProperty("Position.ColIndex")),
       IntegerProperty("Position.RowIndex"), IntegerProperty("Position.LineCount", 1), IntegerProperty("SortIndex", -1),
       IdentProperty("SortOrder", "soNone", {"soNone", "soAscending", "soDescending"}), BoolProperty("Visible", true),
       Always(IntegerProperty("Width", 100)), StringsProperty("DataFilter"),
       // Its own.
       StringProperty("UID"), Always(BoolProperty("Fixed")), BoolProperty("CustomizeDialog", true)});
  Append(p, components::BindingProperties(client::fkDimension, components::GroupsProperty(), false));
  p.push_back(Enum("SumEditing", client::SumEditingNames(), client::seNone, "TSumEditing"));
  Append(p, TThresholdRule::Properties());
  Append(p, {StringsProperty("SparkFields"), script});
  return p;
}

TPropertyInfo StylesProperty() {
  std::vector<TPropertyInfo> item{
      StringsProperty("Items"),   StringProperty("Prefix"),       Color("Color"),
      Color("TextColor"),         IntegerProperty("FontSize", 8), BoolProperty("FontBold"),
      BoolProperty("FontItalic"), BoolProperty("FontUnderline"),  BoolProperty("FontStrikeOut")};
  for (TPropertyInfo& i : item) i.Stored = srAlways;
  TPropertyInfo p = CollectionProperty("CustomStyles", std::move(item));
  p.ItemClass = "TIntStyle";
  p.TypeName = "TIntStyleCollection";
  return p;
}

std::vector<TPropertyInfo> TreeProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, true));
  TPropertyInfo bands =
      CollectionProperty("Bands", {StringProperty("Caption"),
                                   IdentProperty("FixedKind", "tlbfNone", {"tlbfNone", "tlbfLeft", "tlbfRight"}),
                                   BoolProperty("Visible", true), IntegerProperty("Width")});
  bands.ItemClass = "TIntTreeBand";
  // A boolean face of BorderStyle: a style other than "cxcbsNone" reads as true, and true writes
  // "cxcbsDefault". It is marked srNever because BorderStyle already holds the state.
  TPropertyInfo border = ComputedProperty(
      "Border", pkBool, "Boolean", [](const TComponent& c) { return c.Value("BorderStyle").toString() != "cxcbsNone"; },
      [](TComponent& c, const QVariant& v) {
        return c.SetValue("BorderStyle", v.toBool() ? "cxcbsDefault" : "cxcbsNone");
      });
  border.Stored = srNever;
  // A second name for OptionsBehavior.Sorting. The write goes through SetValue under the option's
  // full name, which is the name AfterSet tests for when it clears the sort orders.
  TPropertyInfo sorting = ComputedProperty(
      "Sorting", pkBool, "Boolean", [](const TComponent& c) { return c.Value("OptionsBehavior.Sorting"); },
      [](TComponent& c, const QVariant& v) { return c.SetValue("OptionsBehavior.Sorting", v.toBool()); });
  sorting.Stored = srNever;
  Append(p, {IdentProperty("BorderStyle", "cxcbsDefault", {"cxcbsDefault", "cxcbsNone"}), bands,
             BoolProperty("OptionsView.Bands"), BoolProperty("OptionsView.CellAutoHeight"),
             BoolProperty("OptionsView.ColumnAutoWidth"),
             IdentProperty("OptionsView.GridLines", "tlglNone", {"tlglNone", "tlglHorz", "tlglVert", "tlglBoth"}),
             BoolProperty("OptionsView.HeaderAutoHeight"), BoolProperty("OptionsView.Indicator"),
             IdentProperty("OptionsView.TreeLineStyle", "tllsDot", {"tllsNone", "tllsDot", "tllsSolid"}),
             BoolProperty("OptionsData.Editing", true), BoolProperty("OptionsBehavior.Sorting", true),
             BoolProperty("OptionsBehavior.ExpandOnDblClick", true),
             BoolProperty("OptionsCustomizing.ColumnsQuickCustomization"),
             IdentProperty("FindPanel.DisplayMode", "fpdmNever", {"fpdmNever", "fpdmManual", "fpdmAlways"}),
             IntegerProperty("FindPanel.MRUItemsListCount", 10), BoolProperty("FindPanel.ShowClearButton", true),
             BoolProperty("FindPanel.ShowFindButton", true),
             IdentProperty("FilterBox.Position", "fpBottom", {"fpBottom", "fpTop"}),
             IdentProperty("FilterBox.Visible", "fvNonEmpty", {"fvNever", "fvNonEmpty", "fvAlways"}),
             IdentProperty("Filtering.ColumnPopupMode", "fpmDefault", {"fpmDefault", "fpmClassic", "fpmExcel"}), border,
             // Its own, in the class's order.
             TDataView::Property("Active"), TDataView::Property("Table"), TDataView::Property("Subtable"),
             StringProperty("Tree"), StringProperty("Subtree"), BoolProperty("SubtreeExpand"), IntegerProperty("Level"),
             TDataView::Property("Nulls", false), BoolProperty("Collapsible", true), BoolProperty("Invisibles"),
             Always(BoolProperty("ShowImages", true)), sorting, BoolProperty("Indent", true), StylesProperty(),
             BoolProperty("SumsBold", true), BoolProperty("SumsBottom"), BoolProperty("SumsOnly"),
             BoolProperty("TopFromFilter", true), TDataView::Property("Filters"),
             TDataView::Property("GroupsToFilters"), TDataView::Property("Threads"), StringProperty("DrilldownFilter"),
             TDataView::Property("VisualScript"), TDataView::Property("CommandText"),
             TDataView::Property("CommandStatistic"), TDataView::Property("LoadSaveSettings"),
             StringProperty("Printer"), TDataView::Property("PrinterCaption"), StringsProperty("Help")});
  return p;
}

}  // namespace

std::vector<TPropertyInfo> TreePropertyTable() { return TreeProperties(); }
std::vector<TPropertyInfo> TreeColumnPropertyTable() { return ColumnProperties(); }

// ---- columns ----

TIntTree* TIntTreeColumn::Tree() const { return qobject_cast<TIntTree*>(parent()); }

client::TSumEditing TIntTreeColumn::SumEditing() const {
  return client::TSumEditing(Index(client::SumEditingNames(), Value("SumEditing"), client::seNone));
}
client::TDivision TIntTreeColumn::Division() const {
  return client::TDivision(Index(client::DivisionNames(), Value("Division"), client::dvDefault));
}

// An arrow name missing from ArrowNames becomes -1, as indexOf returns it. Colours are stored as
// 64-bit integers and cut to their low 32 bits here.
client::TThresholds TIntTreeColumn::Thresholds() const {
  client::TThresholds t;
  t.GreaterValue = Value("GreaterValue").toDouble();
  t.LessValue = Value("LessValue").toDouble();
  t.Division = Division();
  t.GreaterArrow = int(ArrowNames().indexOf(Value("GreaterArrow").toString()));
  t.LessArrow = int(ArrowNames().indexOf(Value("LessArrow").toString()));
  t.TextColor = std::uint32_t(Value("TextColor").toLongLong());
  t.GreaterColor = std::uint32_t(Value("GreaterColor").toLongLong());
  t.LessColor = std::uint32_t(Value("LessColor").toLongLong());
  t.SparkLines = Value("Layout").toString() == "clSparkLines";
  return t;
}

// The column's part of the request, gathered by RequestLines. GroupCount and GroupTexts come from
// the same list and must stay equally long, so a group is not skipped here even if its text is
// empty.
client::TTreeColumnLine TIntTreeColumn::RequestLine() const {
  client::TTreeColumnLine l;
  l.Fixed = Fixed();
  client::TBinding& b = l.Binding;
  b = BaseBinding();
  b.Division = Division();
  const QVariantList groups = Value("Groups").toList();
  b.GroupCount = int(groups.size());
  for (const QVariant& g : groups) b.GroupTexts.push_back(Std(components::GroupCommandText(g.toMap(), this)));
  return l;
}

// Prepares a new column by kind. Most values go in through TComponent::SetValue, past this class's
// own SetValue, because that would report them to the tree one by one and could start a request or
// a rebuild for each.
void TIntTreeColumn::Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                          const QString& iCaption) {
  InitField(iKind, iCalc, iField);
  TComponent::SetValue("Options.Editing", false);
  TComponent::SetValue("Width", 80);
  // This one does use the class's own SetValue, so that Caption.Text and the visual script follow
  // the caption. Without a caption the field name serves: field "Sales" and caption "" give
  // "Sales".
  SetValue("FieldCaption", iCaption.isEmpty() ? iField : iCaption);
  if (client::IsDoubleKind(iKind)) {
    TComponent::SetValue("DataBinding.ValueType", "Float");
    TComponent::SetValue("PropertiesClassName", "TIntDoubleProperties");
    TComponent::SetValue("Format", "#,##0");
    TComponent::SetValue("Properties.Alignment.Horz", "taRightJustify");
  } else {
    TComponent::SetValue("DataBinding.ValueType", "String");
    TComponent::SetValue("PropertiesClassName", "TIntStringProperties");
  }
}

// Copies the field through AssignField and then the listed properties, without telling the tree.
// Position.ColIndex is not in the list, since CopyColumn gives the copy its own place after the
// others.
void TIntTreeColumn::Assign(const TIntTreeColumn& iSource) {
  AssignField(iSource);
  static const char* const kCopied[] = {
      "Fixed", "Options.Editing",   "DataBinding.ValueType", "PropertiesClassName", "Properties.Alignment.Horz",
      "Width", "Position.BandIndex"};
  for (const char* name : kCopied) TComponent::SetValue(name, iSource.Value(name));
}

// Writes only the shown header, Caption.Text. FieldCaption stays, because the visual script and
// FindTreeColumn go by it. Going through TComponent::SetValue matters: RequestLines calls this
// while it builds a request, and a report to the tree would cause work for a column that is just
// being asked for.
void TIntTreeColumn::CheckCaption() {
  auto* frame = qobject_cast<TFrame*>(FrameOf(this));
  const auto mode = model::TGroupCaption(Index(client::GroupCaptionNames(), Value("GroupCaption"), client::gcFilter));
  TComponent::SetValue("Caption.Text", GroupCaptionText(frame, FieldCaption(), mode, Value("Groups").toList()));
}

// Returns false when a value is refused or unchanged. While loading, values are stored unchecked,
// because the checks below look at Kind, and Kind may be read later than the property that depends
// on it.
bool TIntTreeColumn::SetValue(const QString& iName, const QVariant& iValue) {
  TIntTree* tree = Tree();
  if (Loading()) return TComponent::SetValue(iName, iValue);
  const client::TFieldKind kind = Kind();
  if ((iName == "FieldCalc" || iName == "DateCalc" || iName == "DateOffset") && kind != client::fkDouble &&
      kind != client::fkString)
    return false;
  // Division and layout have a meaning for number columns only. The kind is the one the column has
  // now, so a caller that changes both must set the kind first.
  if ((iName == "Division" || iName == "DivisionFixed" || iName == "Layout") && !client::IsDoubleKind(kind))
    return false;
  if (iName == "GreaterValue" || iName == "LessValue") {
    // A NaN counts as different, so it is stored whatever was there.
    const double v = iValue.toDouble();
    if (v == Value(iName).toDouble()) return false;
  }
  const QVariant old = Value(iName);
  if (iName == "FieldCaption") {
    const QString caption = iValue.toString();
    if (caption == old.toString()) return false;
    // The visual script knows a column by its caption, so its group is renamed from the old
    // caption to the new one along with the property. The script is written past the tree's own
    // SetValue; the ColumnChanged call below then covers both changes at once.
    if (tree) {
      client::TVisualLines lines = VisualLines(tree->Value("VisualScript").toStringList());
      client::RenameVisualGroup(lines, Std(old.toString()), Std(caption));
      tree->TComponent::SetValue("VisualScript", FromVisualLines(lines));
    }
    TComponent::SetValue("FieldCaption", caption);
    TComponent::SetValue("Caption.Text", caption);
    if (tree) tree->ColumnChanged(*this, iName);
    return true;
  }
  // The value is read back and compared with the old one, so storing an equal value again causes
  // neither a request nor a rebuild.
  if (!TComponent::SetValue(iName, iValue)) return false;
  if (old != Value(iName) && tree) tree->ColumnChanged(*this, iName);
  return true;
}

// ---- the tree ----

TIntTree::TIntTree(const TComponentClass& iClass, QObject* iParent)
    : TDirectDataView(iClass, iParent, "TIntTreeColumn") {}

QString TIntTree::Dimension() const { return components::TreeDimension(*this); }
QString TIntTree::TreeName() const { return components::TreeName(*this); }

std::vector<TIntTreeColumn*> TIntTree::TreeColumns() const { return ColumnsOf<TIntTreeColumn>(); }

TIntTreeColumn* TIntTree::Column(int iIndex) const { return ColumnOf<TIntTreeColumn>(iIndex); }

// Gives the place of the first fixed column among all columns, hidden ones included, so it is not
// a model column number. The callers use it to ask whether there is a node column at all; without
// one no node states are saved.
int TIntTree::FixedColumn() const {
  const auto l = TreeColumns();
  for (std::size_t i = 0; i < l.size(); ++i)
    if (l[i]->Fixed()) return int(i);
  return -1;
}

TIntTreeColumn* TIntTree::FindTreeColumn(const QString& iFieldCaption) const {
  return qobject_cast<TIntTreeColumn*>(FindColumn(iFieldCaption));
}

// Hidden columns give -1. The number counts shown columns in display order: with A, a hidden B and
// then C, column C is 1 here but 2 for Column().
int TIntTree::ModelColumnOf(const TIntTreeColumn* iColumn) const {
  const auto at = std::find(FShown.begin(), FShown.end(), iColumn);
  return at == FShown.end() ? -1 : int(at - FShown.begin());
}

TIntTreeColumn* TIntTree::ColumnAt(int iModelColumn) const {
  return iModelColumn >= 0 && iModelColumn < int(FShown.size()) ? FShown[std::size_t(iModelColumn)] : nullptr;
}

// Gives -1 without a result as well as for an unknown field. RecordKind and RecordItem test this
// before they touch FResult, so the test for a negative field is also their null check and has to
// come first.
int TIntTree::FieldOf(const char* iName) const { return FResult ? FResult->FindIndex(iName) : -1; }

QString TIntTree::RecordKind(int iRecord) const {
  const int f = FieldOf("TreeKind");
  if (f < 0 || iRecord < 0 || iRecord >= FResult->RecordCount()) return {};
  return Q(FResult->Value(iRecord, f).AsString());
}

QString TIntTree::RecordItem(int iRecord) const {
  const int f = FieldOf("TreeItem");
  if (f < 0 || iRecord < 0 || iRecord >= FResult->RecordCount()) return {};
  return Q(FResult->Value(iRecord, f).AsString());
}

// The shown columns: the visible ones by band, then by their place in the band, then in column
// order; columns without band last.
std::vector<data::TTreeNodeModel::TColumn> TIntTree::ModelColumns() const {
  // Although const, the method rewrites FShown, so that it matches the columns returned to the
  // caller. A caller must hand the returned list to FNodes, or model column numbers and FShown
  // drift apart.
  auto* self = const_cast<TIntTree*>(this);
  self->FShown.clear();
  std::vector<TIntTreeColumn*> columns = TreeColumns();
  std::vector<std::pair<std::tuple<qlonglong, qlonglong, int>, TIntTreeColumn*>> order;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    TIntTreeColumn* c = columns[i];
    if (!c->Value("Visible").toBool()) continue;
    qlonglong band = c->Value("Position.BandIndex").toLongLong();
    if (band < 0) band = std::numeric_limits<qlonglong>::max();
    // The column's own place is the last part of the key, so two columns with the same band and
    // ColIndex keep their column order. Positions (0,1), (0,0) and (-1,0) are shown as (0,0),
    // (0,1), (-1,0).
    order.push_back({{band, c->Value("Position.ColIndex").toLongLong(), int(i)}, c});
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The functions below are kept by the node model. Through the guard they answer with nothing or
  // false once the tree is gone.
  QPointer<TIntTree> guard(self);
  std::vector<data::TTreeNodeModel::TColumn> m;
  for (const auto& [key, c] : order) {
    data::TTreeNodeModel::TColumn col;
    // FieldIndex may still hold the number from an earlier request, so an inactive tree gives the
    // model no field.
    col.Field = FActive ? c->FieldIndex : -1;
    col.Header = c->Value("Caption.Text").toString();
    if (col.Header.isEmpty()) col.Header = c->FieldCaption();
    // The fixed column shows the nodes even if its kind is a number, so it gets neither the number
    // kind nor a number format.
    const bool number = c->IsDouble() && !c->Fixed();
    col.Kind = c->Fixed() ? data::TTreeNodeModel::ckNode
               : number   ? data::TTreeNodeModel::ckNumber
                          : data::TTreeNodeModel::ckText;
    const QString horz = c->Value("Properties.Alignment.Horz").toString();
    col.Align = (horz == "taRightJustify" ? Qt::AlignRight
                 : horz == "taCenter"     ? Qt::AlignHCenter
                                          : Qt::AlignLeft) |
                Qt::AlignVCenter;
    if (number) {
      // The pattern is copied into the function, so a changed Format shows only after the columns
      // are built anew. ColumnChanged sees to that.
      const std::string pattern = Std(c->Value("Format").toString());
      col.Format = [pattern](double v) { return Q(client::FormatFloat(pattern, v)); };
    }
    if (c->Fixed() && !FStyles.IsEmpty()) {
      // The style is looked up when the prefix is asked for, by the name part of the node's item,
      // and a node without a style gets no prefix.
      col.Prefix = [guard](int iRecord) -> QString {
        if (!guard) return {};
        const TIntStyle* style = guard->FStyles.FindStyle(Q(client::NameOfPair(Std(guard->RecordItem(iRecord)))));
        return style ? style->Prefix : QString();
      };
    }
    TIntTreeColumn* column = c;
    // The column is held as a plain pointer, which the guard on the tree does not cover.
    // DeleteColumn therefore empties the model's columns before it deletes the component.
    col.Editable = [guard, column](int iRecord) { return guard && guard->CanEdit(*column, iRecord); };
    m.push_back(std::move(col));
    // Filled in step with the returned list: the same index means the same column in both.
    self->FShown.push_back(c);
  }
  return m;
}

void TIntTree::RebuildColumns() {
  // New columns reset the nodes, which closes them: they open again as they were.
  const bool keep = FActive && FixedColumn() >= 0;
  if (keep) emit SaveNodeStates();
  // ModelColumns has to run before SortKeys and ApplyNodeFilter, because both work with model
  // column numbers taken from the FShown it has just filled.
  FNodes.SetColumns(ModelColumns());
  FNodes.SetSort(SortKeys());
  // The columns' places may have changed under the filters.
  if (FNodes.Filtered()) ApplyNodeFilter();
  emit ViewChanged();
  if (keep) emit RestoreNodeStates(!Value("Collapsible").toBool());
}

// The shown columns with a sort order, by their sort index; none while Sorting is off.
std::vector<data::TTreeNodeModel::TSortKey> TIntTree::SortKeys() const {
  std::vector<std::pair<qlonglong, data::TTreeNodeModel::TSortKey>> keys;
  if (!Value("OptionsBehavior.Sorting").toBool()) return {};
  for (std::size_t c = 0; c < FShown.size(); ++c) {
    const QString order = FShown[c]->Value("SortOrder").toString();
    if (order == "soNone") continue;
    // The key holds the model column number, which is why the loop runs over FShown. A hidden
    // column therefore does not sort.
    keys.push_back({FShown[c]->Value("SortIndex").toLongLong(), {int(c), order == "soDescending"}});
  }
  // Ordered by SortIndex alone; columns with equal indexes, such as several still at -1, keep
  // their shown order. Index 1 on A and 0 on B sorts by B first and by A within it.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<data::TTreeNodeModel::TSortKey> l;
  for (const auto& [index, key] : keys) l.push_back(key);
  return l;
}

void TIntTree::SortByColumn(int iModelColumn) {
  TIntTreeColumn* column = ColumnAt(iModelColumn);
  if (!column || !Value("OptionsBehavior.Sorting").toBool()) return;
  // Read before the loop below clears the orders. An unsorted or descending column becomes
  // ascending and an ascending one descending.
  const bool descending = column->Value("SortOrder").toString() == "soAscending";
  // Sorting by a header leaves a single sort column. The values are written past ColumnChanged,
  // which would rebuild the columns for each of them; the one SetSort at the end is enough.
  for (TIntTreeColumn* c : TreeColumns()) {
    c->TComponent::SetValue("SortOrder", "soNone");
    c->TComponent::SetValue("SortIndex", -1);
  }
  column->TComponent::SetValue("SortOrder", descending ? "soDescending" : "soAscending");
  column->TComponent::SetValue("SortIndex", 0);
  FNodes.SetSort(SortKeys());
}

bool TIntTree::SetValue(const QString& iName, const QVariant& iValue) {
  if (iName == "CustomStyles") {
    // A style keeps its items sorted, also as read from a worksheet.
    const QVariantList styles = TIntStyleCollection::Normalized(iValue);
    // FStyles is the parsed form of the property and must change together with it. It is replaced
    // first, so that a rebuild caused by the new value already finds the new styles. This happens
    // while loading too, as the test for that comes later.
    FStyles = TIntStyleCollection::FromValue(styles);
    return TDataView::SetValue(iName, styles);
  }
  if (Loading()) return TDataView::SetValue(iName, iValue);
  QVariant v = iValue;
  // Stored without outer blanks, so that comparisons with trimmed text, as in SetTreeSubtree,
  // hold.
  if (iName == "Tree" || iName == "Subtree" || iName == "DrilldownFilter") v = v.toString().trimmed();
  if (iName == "VisualScript" && v.toStringList() == Value(iName).toStringList()) return false;
  return TDataView::SetValue(iName, v);
}

// Names the properties that shape the request or the order of its result. AfterSet leaves these to
// the base class; a new property of this sort has to be listed here, or changing it only rebuilds
// the columns over the old result.
bool TIntTree::Reconnects(const QString& iName) const {
  static const QStringList kRequest{"Tree",       "Subtree", "SubtreeExpand", "Level",    "Collapsible",
                                    "Invisibles", "Indent",  "SumsBottom",    "SumsOnly", "TopFromFilter"};
  return kRequest.contains(iName) || TDataView::Reconnects(iName);
}

void TIntTree::AfterSet(const QString& iName, const QVariant& iOld) {
  if (iName == "Active" || iName == "Table" || Reconnects(iName)) {
    TDataView::AfterSet(iName, iOld);
  } else if (iName == "OptionsBehavior.Sorting") {
    // Switching sorting off also clears what the columns remember, so an old order does not return
    // when it is switched on again. Writing past ColumnChanged leaves a single rebuild for the
    // whole change.
    if (!Value(iName).toBool())
      for (TIntTreeColumn* c : TreeColumns()) {
        c->TComponent::SetValue("SortOrder", "soNone");
        c->TComponent::SetValue("SortIndex", -1);
      }
    RebuildColumns();
  } else if (iName == "CustomStyles") {
    // The styles' dialog ends with a reconnect of the tree.
    RebuildColumns();
    CheckConnect();
  } else if (iName != "DrilldownFilter") {
    // The remaining properties only change the display, so the columns are built again without a
    // request. DrilldownFilter is left out, since Drilldown reads it when a node is focused and
    // nothing shown depends on it.
    RebuildColumns();
  }
}

void TIntTree::ColumnChanged(TIntTreeColumn& iColumn, const QString& iName) {
  static const QStringList kRequest{"Kind",     "Field",      "FieldCaption", "FieldCalc",
                                    "DateCalc", "DateOffset", "GroupCaption", "Groups"};
  // A numeric column's format only changes how it looks; the fixed column's asks the server.
  if (kRequest.contains(iName) || (iName == "Format" && !iColumn.IsDouble()) ||
      (iName == "Division" && !iColumn.Update)) {
    // ChangeDivision holds Update at true while it sets the columns, so their changes skip this
    // call and one CheckConnect at its end serves them all.
    iColumn.CheckConnect();
    // An active tree has had its columns passed to the nodes on the way through the connect. An
    // inactive one still needs the rebuild below to show the change.
    if (FActive) return;
  }
  RebuildColumns();
}

void TIntTree::Disconnect() {
  // Leaving early also protects FKeepStates: a second Disconnect neither overwrites the intent of
  // the first nor saves the states of an empty tree.
  if (!FActive) return;
  // The next connect shows the nodes as they were (a column added in between keeps them open).
  FKeepStates = FixedColumn() >= 0;
  if (FKeepStates) emit SaveNodeStates();
  // Focus and selection are record numbers of the result being given up and would mean other nodes
  // in the next one.
  FFocused = -1;
  FSelected.clear();
  // The nodes let go of the result before the base class disconnects.
  FNodes.SetTable(nullptr, true, false, ModelColumns());
  TDataView::Disconnect();
}

void TIntTree::BeforeConnect() {
  // A reconnect of an active tree comes here without a Disconnect, so the states are saved now. An
  // inactive tree keeps the FKeepStates that its Disconnect left behind.
  if (FActive && FixedColumn() >= 0) {
    FKeepStates = true;
    emit SaveNodeStates();
  }
  FNodes.SetTable(nullptr, true, false, ModelColumns());
}

bool TIntTree::CanConnect() {
  // An empty text means that table and tree fit together. Otherwise the user sees the problem and
  // the connect is declined before a request is built.
  const QString problem = Q(client::TreeReferenceProblem(Std(Table()), Std(Value("Tree").toString())));
  if (!problem.isEmpty()) {
    ShowInfo(problem);
    return false;
  }
  return true;
}

std::vector<std::string> TIntTree::RequestLines() {
  client::TTreeHead head = components::TreeHead(*this);
  head.Dimension = Std(Dimension().trimmed());
  head.Tree = Std(TreeName().trimmed());
  const std::vector<TIntTreeColumn*> columns = TreeColumns();
  std::vector<client::TTreeColumnLine> lines;
  for (TIntTreeColumn* c : columns) lines.push_back(c->RequestLine());
  client::TTreeRequest request = client::TreeRequestLines(head, lines);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // FieldIndexes runs parallel to the lines, and those to the columns, so entry i belongs to
    // columns[i]. The list is read once at the top to keep both loops in the same order.
    columns[i]->FieldIndex = request.FieldIndexes[i];
    if (request.FieldIndexes[i] > 2) columns[i]->CheckCaption();
  }
  // A member of a local variable is not moved on its own when returned; without the explicit move
  // the lines would be copied.
  return std::move(request.Lines);
}

void TIntTree::Fill() {
  // The sums go below their rows in the result itself, so that every record number (nodes,
  // direct values, input) means the order shown.
  if (Value("SumsBottom").toBool() && FCommand) {
    bool moved = false;
    const std::vector<std::int32_t> order = components::TreeRowOrder(FCommand->Table(), true, &moved);
    if (moved) FCommand->Table().Reorder(order);
  }
  // ModelColumns runs in this call and fills FShown, which SortKeys and ApplyNodeFilter below
  // depend on, so the table is set first.
  FNodes.SetTable(FResult, Value("Indent").toBool(), Value("SumsBottom").toBool(), ModelColumns());
  if (const auto keys = SortKeys(); !keys.empty()) FNodes.SetSort(keys);
  // Column filters read from the worksheet apply from the first nodes on.
  if (!FNodes.Filtered() && !FilterText().isEmpty()) ApplyNodeFilter();
}

void TIntTree::AfterConnect() {
  // The argument is true when there are no saved states to go by or the tree is not collapsible.
  // The flag is cleared even after a failed connect, so that old states are not applied to a later
  // result.
  if (FActive) emit RestoreNodeStates(!FKeepStates || !Value("Collapsible").toBool());
  FKeepStates = false;
}

TIntTreeColumn* TIntTree::AddColumn(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                                    const QString& iCaption) {
  TEditScope edit(*this);
  // Remembers whether the tree was connected, because only then is it connected again at the end.
  // Disconnect comes before the new child, as the present result has no field for it, and it saves
  // the node states.
  const bool was = FActive;
  Disconnect();
  auto* column = qobject_cast<TIntTreeColumn*>(NewChild("TIntTreeColumn"));
  if (!column) return nullptr;
  column->Init(iKind, iCalc, iField, iCaption);
  // The new column is already counted, hence the minus one: with three columns before, it gets
  // index 3.
  column->TComponent::SetValue("Position.ColIndex", qlonglong(TreeColumns().size()) - 1);
  // The columns first, so that the nodes the connect fills stay as it restores them.
  RebuildColumns();
  if (was) Connect();
  MarkModified();
  return column;
}

TIntTreeColumn* TIntTree::CopyColumn(TIntTreeColumn* iOld, const QString& iCaption) {
  // Refuses null and columns that are not this tree's.
  if (!iOld || ColumnIndex(iOld) < 0) return nullptr;
  TEditScope edit(*this);
  const bool was = FActive;
  Disconnect();
  auto* column = qobject_cast<TIntTreeColumn*>(NewChild("TIntTreeColumn"));
  if (!column) return nullptr;
  // The copy needs a UID of its own, because ColumnSection builds the name of the layout section
  // from it. With a shared one both columns would write to the same section.
  column->TComponent::SetValue("UID", Q(client::NewUID()));
  column->Assign(*iOld);
  column->TComponent::SetValue("Position.ColIndex", qlonglong(TreeColumns().size()) - 1);
  column->SetValue("FieldCaption", iCaption);
  client::TVisualLines lines = VisualLines(Value("VisualScript").toStringList());
  client::CopyVisualGroup(lines, Std(iOld->FieldCaption()), Std(iCaption));
  Store("VisualScript", FromVisualLines(lines));
  // The columns first, so that the nodes the connect fills stay as it restores them.
  RebuildColumns();
  if (was) Connect();
  MarkModified();
  return column;
}

void TIntTree::DeleteColumn(int iIndex) {
  TIntTreeColumn* column = Column(iIndex);
  if (!column) return;
  TEditScope edit(*this);
  client::TVisualLines lines = VisualLines(Value("VisualScript").toStringList());
  // Has to happen while the column still exists, since its caption names the group to remove.
  client::DeleteVisualGroup(lines, Std(column->FieldCaption()));
  Store("VisualScript", FromVisualLines(lines));
  // The model's functions hold plain pointers to the columns, so both lists are emptied before the
  // component goes. RebuildColumns fills them again from the columns that are left.
  FShown.clear();
  FNodes.SetColumns({});
  // Within a frame the deletion is left to the frame. Without one the column is deleted directly,
  // and the QObject destructor takes it out of the tree's children.
  if (model::TFrame* f = Frame())
    f->DeleteComponent(column);
  else
    delete column;
  CheckConnect();
  RebuildColumns();
  MarkModified();
}

bool TIntTree::SetTreeSubtree(const QString& iTree, const QString& iSubtree) {
  const QString tree = iTree.trimmed(), subtree = iSubtree.trimmed();
  if (tree == Value("Tree").toString() && subtree == Value("Subtree").toString()) return false;
  TEditScope edit(*this);
  // Both values are stored before the one CheckConnect, so that no request combines the new tree
  // with the old subtree.
  Store("Tree", tree);
  Store("Subtree", subtree);
  CheckConnect();
  MarkModified();
  return true;
}

// ---- bands ----

std::vector<TIntTreeColumn*> TIntTree::BandColumns(int iBand) const {
  // Band -1 gives the columns without band. Hidden columns are included, so they keep their place
  // in the numbering and reappear where they were.
  std::vector<TIntTreeColumn*> l;
  for (TIntTreeColumn* c : TreeColumns())
    if (c->Value("Position.BandIndex").toLongLong() == iBand) l.push_back(c);
  std::stable_sort(l.begin(), l.end(), [](const TIntTreeColumn* a, const TIntTreeColumn* b) {
    return a->Value("Position.ColIndex").toLongLong() < b->Value("Position.ColIndex").toLongLong();
  });
  return l;
}

namespace {
// Turns a sequence into gapless places: indexes 2, 5 and 9 become 0, 1 and 2. It writes past
// ColumnChanged, so the caller has to call RebuildColumns once afterwards.
void Renumber(const std::vector<TIntTreeColumn*>& iColumns) {
  for (std::size_t i = 0; i < iColumns.size(); ++i)
    iColumns[i]->TComponent::SetValue("Position.ColIndex", qlonglong(i));
}
}  // namespace

bool TIntTree::MoveColumnInBand(TIntTreeColumn& iColumn, int iIndex) {
  std::vector<TIntTreeColumn*> band = BandColumns(int(iColumn.Value("Position.BandIndex").toLongLong()));
  const auto at = std::find(band.begin(), band.end(), &iColumn);
  // A column already at iIndex counts as no move, so the document is not marked as modified for
  // nothing.
  if (at == band.end() || iIndex < 0 || iIndex >= int(band.size()) || at - band.begin() == iIndex) return false;
  TEditScope edit(*this);
  band.erase(at);
  // iIndex is the place after the move, as the column has been taken out before: moving A to 2 in
  // A B C D gives B C A D. The last allowed index equals the shortened length and so inserts at
  // the end.
  band.insert(band.begin() + iIndex, &iColumn);
  Renumber(band);
  RebuildColumns();
  MarkModified();
  return true;
}

bool TIntTree::SetColumnBand(TIntTreeColumn& iColumn, int iBand) {
  const int old = int(iColumn.Value("Position.BandIndex").toLongLong());
  // Band -1 takes the column out of its band. Other values must name an existing band, and the
  // band it is in already is no change.
  if (iBand < -1 || iBand >= int(Value("Bands").toList().size()) || old == iBand) return false;
  TEditScope edit(*this);
  std::vector<TIntTreeColumn*> before = BandColumns(old);
  // iColumn must belong to this tree, as the erase relies on finding it in its old band.
  // Renumbering closes the gap it leaves.
  before.erase(std::find(before.begin(), before.end(), &iColumn));
  Renumber(before);
  // Read before the column gets its new band; afterwards the list would already contain it and the
  // push_back would add it twice. The column becomes the last of its new band.
  std::vector<TIntTreeColumn*> after = BandColumns(iBand);
  iColumn.TComponent::SetValue("Position.BandIndex", iBand);
  after.push_back(&iColumn);
  Renumber(after);
  RebuildColumns();
  MarkModified();
  return true;
}

int TIntTree::AddBand(const QString& iCaption) {
  TEditScope edit(*this);
  QVariantList bands = Value("Bands").toList();
  bands.append(QVariantMap{{"Caption", iCaption}});
  Store("Bands", bands);
  RebuildColumns();
  MarkModified();
  // The new band is the last one, so the band indexes the columns hold stay valid. The returned
  // index can be passed to SetColumnBand.
  return int(bands.size()) - 1;
}

void TIntTree::DeleteBand(int iIndex) {
  QVariantList bands = Value("Bands").toList();
  if (iIndex < 0 || iIndex >= bands.size()) return;
  TEditScope edit(*this);
  bands.removeAt(iIndex);
  Store("Bands", bands);
  for (TIntTreeColumn* c : TreeColumns()) {
    // The band is read once, so that the second test does not see a value the first has written.
    // Deleting band 1 of four sends its columns to -1, turns 2 into 1 and 3 into 2, and leaves
    // band 0 alone.
    const qlonglong band = c->Value("Position.BandIndex").toLongLong();
    if (band == iIndex) c->TComponent::SetValue("Position.BandIndex", -1);
    if (band > iIndex) c->TComponent::SetValue("Position.BandIndex", band - 1);
  }
  // The freed columns join those without band and bring places that may be taken there, so this
  // group is numbered anew. The other bands keep their members and need nothing.
  Renumber(BandColumns(-1));
  RebuildColumns();
  MarkModified();
}

bool TIntTree::MoveBand(int iFrom, int iTo) {
  QVariantList bands = Value("Bands").toList();
  const int n = int(bands.size());
  if (iFrom < 0 || iFrom >= n || iTo < 0 || iTo >= n || iFrom == iTo) return false;
  TEditScope edit(*this);
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[std::size_t(i)] = i;
  order.erase(order.begin() + iFrom);
  // Repeats on plain numbers what bands.move does below, to learn where each band goes. With four
  // bands and a move from 0 to 2, order becomes 1, 2, 0, 3.
  order.insert(order.begin() + iTo, iFrom);
  // order[new place] = old place; the columns follow their band.
  std::vector<int> placeOf(static_cast<std::size_t>(n));
  // The inverse of order. In that example placeOf is 2, 0, 1, 3: band 0 goes to place 2, band 1 to
  // 0, band 2 to 1, and band 3 stays.
  for (int i = 0; i < n; ++i) placeOf[std::size_t(order[std::size_t(i)])] = i;
  bands.move(iFrom, iTo);
  Store("Bands", bands);
  for (TIntTreeColumn* c : TreeColumns()) {
    const qlonglong band = c->Value("Position.BandIndex").toLongLong();
    // Columns without band keep their -1, which must not be used as an index.
    if (band >= 0 && band < n) c->TComponent::SetValue("Position.BandIndex", placeOf[std::size_t(band)]);
  }
  RebuildColumns();
  MarkModified();
  return true;
}

bool TIntTree::ChangeDivision(client::TDivision iDivision) {
  const QString name = Q(client::DivisionNames()[std::size_t(iDivision)]);
  bool changed = false;
  for (TIntTreeColumn* c : TreeColumns()) {
    if (!c->IsDouble() || c->Value("DivisionFixed").toBool() || c->Division() == iDivision) continue;
    // Update makes ColumnChanged skip the request for this column, so a change over many columns
    // asks the server once, below. It must be reset afterwards, because WriteValue refuses input
    // while it is set.
    c->Update = true;
    c->SetValue("Division", name);
    c->Update = false;
    changed = true;
  }
  if (changed) {
    CheckConnect();
    MarkModified();
  }
  return changed;
}

void TIntTree::CopyDrilldownName(QStringList& ioList, const QString& iColor) const {
  const QString name = Value("DrilldownFilter").toString();
  if (name.isEmpty()) return;
  for (QString& line : ioList)
    if (line.section('=', 0, 0).compare(name, Qt::CaseInsensitive) == 0) {
      if (line != name + "=" + iColor) line = line.section('=', 0, 0) + "=Yellow";
      return;
    }
  ioList << name + "=" + iColor;
}

// ---- focus, drill-down and value input ----

void TIntTree::FocusChanged(int iRecord, const std::vector<int>& iSelected) {
  FFocused = iRecord;
  FSelected = iSelected;
  // The focus and selection are stored first, since Drilldown reads them. Without a focused record
  // the filter keeps its last choice.
  if (iRecord >= 0) Drilldown();
}

void TIntTree::Drilldown() {
  if (!FActive || !Value("Visible").toBool()) return;
  TComponent* target = nullptr;
  IFilter* filter = components::DrilldownFilter(*this, &target);
  // The entries are made from TreeKind and TreeItem, so a result that lacks one of them cannot
  // drive the filter.
  if (!filter || FieldOf("TreeKind") < 0 || FieldOf("TreeItem") < 0) return;
  std::vector<int> records = FSelected;
  // Without a selection the focused record alone counts.
  if (records.empty() && FFocused >= 0) records.push_back(FFocused);
  QStringList entries;
  for (int r : records)
    if (QString e = components::TreeDrilldownEntry(*filter, *target, RecordKind(r), RecordItem(r)); !e.isEmpty())
      entries << e;
  // Duplicates go and the rest is sorted, so the same nodes give the same list in whatever order
  // they were selected.
  entries.removeDuplicates();
  entries.sort();
  components::DrilldownTreeInto(*filter, Dimension(), Value("Tree").toString(), entries);
}

bool TIntTree::CanEdit(const TIntTreeColumn& iColumn, int iRecord) const {
  // The tree and the column must both allow editing. The same test serves the model's Editable
  // function and WriteValue, so a cell that is offered for input is also accepted on writing.
  if (!FActive || !Value("OptionsData.Editing").toBool() || !iColumn.Value("Options.Editing").toBool()) return false;
  const client::TFieldKind kind = iColumn.Kind();
  if (iColumn.Fixed() || (kind != client::fkDouble && kind != client::fkString)) return false;
  if (iRecord < 0 || FieldOf("TreeKind") < 0) return false;
  // A sum stands for the rows it adds up, so it takes input only if the column says by SumEditing
  // how to treat it.
  return RecordKind(iRecord) != "Sum" || iColumn.SumEditing() != client::seNone;
}

bool TIntTree::WriteValue(TIntTreeColumn& iColumn, int iRecord, const QString& iText) {
  if (iColumn.Update || !CanEdit(iColumn, iRecord)) return false;
  std::string value = Std(iText);
  // An empty number is the store's empty value.
  if (iColumn.IsDouble() && iText.trimmed().isEmpty()) value = "0";
  if (!client::CheckInputValue(iColumn.IsDouble(), value)) {
    ShowInfo("Invalid number.");
    return false;
  }
  client::TTreeWrite w;
  w.Table = Std(Table());
  w.Subtable = Std(Subtable());
  w.Dimension = Std(Dimension().trimmed());
  w.Tree = Std(TreeName().trimmed());
  w.Field = Std(iColumn.Field());
  // A number is parsed and written out again, so the server gets one notation whatever the user
  // typed. A text goes as entered.
  w.Value = iColumn.IsDouble() ? client::FloatToText(client::InputNumber(value)) : value;
  w.Sum = RecordKind(iRecord) == "Sum";
  w.SumEditing = iColumn.SumEditing();
  w.Node = client::NameOfPair(Std(RecordItem(iRecord)));
  w.DateOffset = int(iColumn.Value("DateOffset").toLongLong());
  const QStringList filters = FilterNames();
  TFrame* frame = Frame();
  // The tree is narrowed by filters that cannot be found without a frame. The write is refused,
  // since without their lines it would not be held to the records shown.
  if (!filters.isEmpty() && !frame) return false;
  for (const QString& name : filters) {
    const IFilter* f = FilterOf(frame->FindComponent(name));
    // Names that lead to no filter, and filters of other kinds, add no lines.
    if (!f || (f->FilterKind() != fkItemsFilter && f->FilterKind() != fkTreeFilter)) continue;
    // A tree filter on this very tree is left out: the node to write to is already given in
    // w.Node.
    if (f->FilterKind() == fkTreeFilter && SameText(f->FilterReference(), Value("Tree").toString())) continue;
    for (const QString& l : f->InputQuery()) w.FilterLines.push_back(Std(l));
  }
  if (iColumn.HasGroups())
    for (const QVariant& g : iColumn.Value("Groups").toList()) {
      const QVariantMap group = g.toMap();
      // Groups that refer to a tree add nothing to the write. The others can give an item line,
      // the lines of their filter, or both.
      if (!group.value("Tree").toString().isEmpty()) continue;
      if (!group.value("Item").toString().isEmpty())
        w.GroupLines.push_back(
            client::ItemLine(Std(group.value("Dimension").toString()), Std(group.value("Item").toString())));
      const QString filter = group.value("Filter").toString();
      if (!filter.isEmpty() && frame)
        if (const IFilter* f = FilterOf(frame->FindComponent(filter)))
          for (const QString& l : f->InputQuery()) w.GroupLines.push_back(Std(l));
    }
  const client::TLines lines = client::TreeWriteLines(w);
  // No lines means that there is nothing to send for this input, and the cell keeps its text.
  if (lines.empty()) return false;
  client::TCommand command = NewCommand();
  command.Input() = lines;
  if (!RunCommand(command)) return false;
  // Reached only after the command has run, so a failed write leaves the shown value alone. A
  // hidden column has no cell to update.
  const int column = ModelColumnOf(&iColumn);
  if (column >= 0) {
    const QString shown =
        iColumn.IsDouble() ? Q(client::FormatFloat(Std(iColumn.Value("Format").toString()), client::InputNumber(value)))
                           : Q(value);
    // Only this cell gets its new text. No request is made here, so other rows keep what they show
    // until the tree connects again.
    FNodes.SetShownValue(iRecord, column, shown);
  }
  return true;
}

// ---- the record input window ----

QString TIntTree::RecordItem(int iRecord, const QString& iDimension) const {
  if (!FResult || iRecord < 0 || iRecord >= FResult->RecordCount()) return {};
  if (SameText(iDimension, Dimension())) {
    if (FieldOf("TreeKind") < 0 || FieldOf("TreeItem") < 0) return {};
    // A plain record answers for the tree's own dimension with its own item. A sum has no single
    // item to give and falls through to the filters, as do other dimensions.
    if (RecordKind(iRecord) != "Sum") return RecordItem(iRecord);
  }
  return components::FilterRecordItem(*this, iDimension);
}

int TIntTree::FindValueField(const QString& iField) const {
  // Returns the field number in the result, not the column's place. The field name must match
  // exactly, and the first of several columns on the same field wins.
  for (TIntTreeColumn* c : TreeColumns())
    if ((c->Kind() == client::fkDouble || c->Kind() == client::fkString) && c->Field() == iField) return c->FieldIndex;
  return -1;
}

void TIntTree::OpenInput() {
  model::TDataHost& host = DataHost();
  if (!host.Prompt) return;
  TWinInputForm dialog(*host.Prompt, host.Runner, host.Connection, model::DataHost().Window);
  TRecordSource source;
  QPointer<TIntTree> self(this);
  // Taken once, so the window stays with the record focused when it was opened, even if the focus
  // moves meanwhile.
  const int record = FFocused;
  source.Item = [self, record](const QString& iDimension) { return self ? self->RecordItem(record, iDimension) : ""; };
  source.Shows = [self](const QString& iField) { return self && self->FindValueField(iField) >= 0; };
  dialog.LoadTable(this, Table(), source);
  if (dialog.exec() == QDialog::Accepted) CheckConnect();
}

// ---- the customize window ----

void TIntTree::Customize() {
  auto* dialog = new TWinCustomizeForm(DataHost().Runner, DataHost().Connection, model::DataHost().Window);
  dialog->LoadCustomize(this);
  const model::TViewChange view(*this, InDesignMode());
  dialog->exec();
}

// ---- custom styles ----

bool TIntTree::NodeStyle(int iRecord, const QFont& iBase, widgets::TCellStyle& oStyle) const {
  if (iRecord < 0) return false;
  if (!FStyles.IsEmpty()) {
    // A custom style decides the look completely: a sum that has one is not made bold in addition.
    if (const TIntStyle* s = FStyles.FindStyle(Q(client::NameOfPair(Std(RecordItem(iRecord)))))) {
      oStyle.Background = s->Background();
      oStyle.Text = s->Text();
      oStyle.Font = s->Font(iBase);
      return true;
    }
  }
  if (Value("SumsBold").toBool() && !Value("SumsOnly").toBool() && FNodes.IsSum(iRecord)) {
    // Reset first, so that colours the caller may have left in oStyle do not show on the sum.
    // False, below, means that the node has no look of its own.
    oStyle = {};
    oStyle.Font = iBase;
    oStyle.Font.setBold(true);
    return true;
  }
  return false;
}

// ---- finding and filtering ----

void TIntTree::SetFindText(const QString& iText) {
  if (iText == FFindText) return;
  FFindText = iText;
  ApplyNodeFilter();
}

// A column keeps its chosen values in its DataFilter, one line each: caption, tab, "Equal",
// tab, value (the worksheet keeps them; other lines are left to whoever wrote them).
void TIntTree::SetColumnFilter(TIntTreeColumn& iColumn, const QStringList& iValues) {
  // An unchanged choice neither rewrites the property nor filters again.
  if (iValues == ColumnFilter(iColumn)) return;
  QStringList lines;
  for (const QString& l : iColumn.Value("DataFilter").toStringList())
    if (l.section('\t', 1, 1) != "Equal") lines << l;
  for (const QString& v : iValues) lines << iColumn.FieldCaption() + "\tEqual\t" + v;
  iColumn.TComponent::SetValue("DataFilter", lines);
  // Kept as one text with the caption first, such as "Region: North, South". RecentFilters finds a
  // column's entries by that prefix, so both must build it in the same way.
  if (!iValues.isEmpty()) widgets::AddRecent(FRecentFilters, iColumn.FieldCaption() + ": " + iValues.join(", "), 20);
  ApplyNodeFilter();
}

QStringList TIntTree::ColumnFilter(const TIntTreeColumn& iColumn) const {
  QStringList values;
  // A line counts if it has exactly three parts with "Equal" in the middle. The caption in the
  // first part is not compared, so a filter still works after its column is renamed.
  for (const QString& l : iColumn.Value("DataFilter").toStringList())
    if (const QStringList parts = l.split('\t'); parts.size() == 3 && parts[1] == "Equal") values << parts[2];
  return values;
}

QStringList TIntTree::DistinctValues(const TIntTreeColumn& iColumn) const {
  return FNodes.DistinctTexts(ModelColumnOf(&iColumn));
}

QStringList TIntTree::RecentFilters(const TIntTreeColumn& iColumn) const {
  const QString prefix = iColumn.FieldCaption() + ": ";
  QStringList l;
  for (const QString& r : FRecentFilters)
    if (r.startsWith(prefix)) l << r.mid(prefix.size());
  return l;
}

// Fill takes an empty text to mean that no column filter is set.
QString TIntTree::FilterText() const {
  QStringList parts;
  for (TIntTreeColumn* c : TreeColumns())
    if (const QStringList values = ColumnFilter(*c); !values.isEmpty())
      parts << widgets::ChosenValuesText(c->FieldCaption(), values);
  return parts.join(" " + LnStr("and") + " ");
}

void TIntTree::ClearFilter() {
  bool any = false;
  for (TIntTreeColumn* c : TreeColumns())
    if (!ColumnFilter(*c).isEmpty()) {
      QStringList lines;
      for (const QString& l : c->Value("DataFilter").toStringList())
        if (l.section('\t', 1, 1) != "Equal") lines << l;
      c->TComponent::SetValue("DataFilter", lines);
      any = true;
    }
  if (any) ApplyNodeFilter();
}

void TIntTree::ApplyNodeFilter() {
  // Columns that went, or are not shown, filter nothing.
  std::vector<std::pair<int, QStringList>> chosen;
  for (TIntTreeColumn* c : TreeColumns())
    if (const int m = ModelColumnOf(c); m >= 0)
      if (QStringList values = ColumnFilter(*c); !values.isEmpty()) chosen.emplace_back(m, std::move(values));
  const QString find = FFindText.trimmed();
  // This signal and NodesFiltered enclose the change on both paths, so a listener that prepares on
  // the first can rely on the second.
  emit NodesFiltering();
  if (chosen.empty() && find.isEmpty()) {
    // An empty function takes the filter off altogether.
    FNodes.SetFilter({});
  } else {
    const data::TTreeNodeModel* nodes = &FNodes;
    // Held by a shared pointer, so that copies of the function below use the same finder.
    auto finder = std::make_shared<data::TTreeNodeModel::TFinder>(FNodes, find);
    FNodes.SetFilter([nodes, chosen, finder](int iRecord) {
      // Columns combine with "and", the values of one column with "or": with North and South
      // chosen for the region and 2020 for the year, North in 2020 stays and North in 2021 goes.
      // The find text must match as well.
      for (const auto& [column, values] : chosen)
        if (!values.contains(nodes->CellText(iRecord, column).trimmed(), Qt::CaseInsensitive)) return false;
      return finder->Finds(iRecord);
    });
  }
  emit NodesFiltered();
}

// ---- per-user layout ----

QString TIntTree::ColumnSection(const TIntTreeColumn& iColumn) const {
  // With name "Tree1", table "Sales" and UID "7" the section is "Tree_Tree1_Sales_Column_7". A
  // layout thus belongs to one table; after a change of table or name the old section is no longer
  // found.
  return "Tree_" + Name() + "_" + Table() + "_Column_" + iColumn.Value("UID").toString();
}

void TIntTree::SaveSettings(client::TIniStore& ioStore) const {
  if (!Value("LoadSaveSettings").toBool()) return;
  const auto columns = TreeColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const TIntTreeColumn* c = columns[i];
    const std::string s = Std(ColumnSection(*c));
    ioStore.WriteInteger(s, "Band", int(c->Value("Position.BandIndex").toLongLong()));
    // The column's place among the tree's columns, not its Position.ColIndex, which is not saved.
    // LoadSettings uses it to restore the order of the children.
    ioStore.WriteInteger(s, "Col", int(i));
    ioStore.WriteString(s, "Field", Std(c->Field()));
    ioStore.WriteString(s, "FieldCaption", Std(c->FieldCaption()));
    ioStore.WriteInteger(s, "Lines", int(c->Value("Position.LineCount").toLongLong()));
    ioStore.WriteInteger(s, "Row", int(c->Value("Position.RowIndex").toLongLong()));
    ioStore.WriteInteger(s, "Sort", int(c->Value("SortIndex").toLongLong()));
    const QString order = c->Value("SortOrder").toString();
    // Written without the "so" prefix. LoadSettings must know the same words, which it compares in
    // lower case.
    ioStore.WriteString(s, "SortOrder",
                        order == "soAscending"    ? "Ascending"
                        : order == "soDescending" ? "Descending"
                                                  : "None");
    ioStore.WriteBool(s, "Visible", c->Value("Visible").toBool());
    ioStore.WriteInteger(s, "Width", int(c->Value("Width").toLongLong()));
  }
}

void TIntTree::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool()) return;
  // The tree stays disconnected after loading, because fields may change below; connecting again
  // is up to the caller. The node states saved here wait for that connect.
  Disconnect();
  const auto columns = TreeColumns();
  const int count = int(columns.size());
  const int bands = int(Value("Bands").toList().size());
  std::vector<std::pair<int, TIntTreeColumn*>> moves;
  for (TIntTreeColumn* c : columns) {
    const std::string s = Std(ColumnSection(*c));
    // A column without a section keeps its layout. Within a section, a missing entry falls back to
    // the present value, except for SortOrder, where it means no sorting.
    if (!iStore.SectionExists(s)) continue;
    // A layout file is input: places out of range and widths of nothing are not applied.
    const int band = iStore.ReadInteger(s, "Band", int(c->Value("Position.BandIndex").toLongLong()));
    // A tree without bands still accepts band 0, which is why at least one is assumed.
    if (band >= -1 && band < std::max(bands, 1)) c->TComponent::SetValue("Position.BandIndex", band);
    const int col = iStore.ReadInteger(s, "Col", ColumnIndex(c));
    const QString field = Q(iStore.ReadString(s, "Field", Std(c->Field())));
    if (field != c->Field()) c->TComponent::SetValue("Field", field);
    const QString caption = Q(iStore.ReadString(s, "FieldCaption", Std(c->FieldCaption())));
    // Goes through the column's own SetValue, unlike the other values, so that Caption.Text and
    // the visual script take on the new caption.
    if (caption != c->FieldCaption()) c->SetValue("FieldCaption", caption);
    const int lines = iStore.ReadInteger(s, "Lines", int(c->Value("Position.LineCount").toLongLong()));
    if (lines >= 1) c->TComponent::SetValue("Position.LineCount", lines);
    const int row = iStore.ReadInteger(s, "Row", int(c->Value("Position.RowIndex").toLongLong()));
    if (row >= 0) c->TComponent::SetValue("Position.RowIndex", row);
    const int sort = iStore.ReadInteger(s, "Sort", int(c->Value("SortIndex").toLongLong()));
    if (sort >= -1 && sort < count) c->TComponent::SetValue("SortIndex", sort);
    c->TComponent::SetValue("Visible", iStore.ReadBool(s, "Visible", c->Value("Visible").toBool()));
    const int width = iStore.ReadInteger(s, "Width", int(c->Value("Width").toLongLong()));
    if (width > 0) c->TComponent::SetValue("Width", width);
    const QString order = Q(iStore.ReadString(s, "SortOrder", "")).trimmed().toLower();
    c->TComponent::SetValue("SortOrder", order == "ascending"    ? "soAscending"
                                         : order == "descending" ? "soDescending"
                                                                 : "soNone");
    if (col >= 0 && col < count) moves.emplace_back(col, c);
  }
  // The saved order: by the kept index, as five-digit text, each moved to its index in turn.
  std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) {
    // The fixed width makes text order agree with number order: "00002" comes before "00010",
    // while "2" would come after "10".
    return QString::asprintf("%05d", a.first) < QString::asprintf("%05d", b.first);
  });
  for (const auto& [col, c] : moves) {
    std::vector<TComponent*> order = Children();
    // Each column is taken out and put in at its saved index, lowest index first. With A, B, C and
    // saved places 2, 0, 1 the steps give B A C, then B C A, and the last move leaves that as it
    // is.
    order.erase(std::find(order.begin(), order.end(), c));
    // Children that are no columns (none so far) keep their places before the columns.
    order.insert(order.begin() + std::min<std::ptrdiff_t>(col, std::ptrdiff_t(order.size())), c);
    for (TComponent* child : order) {
      // Qt appends a child to its new parent's list, so detaching and attaching the children one
      // after another puts them in exactly this order.
      child->setParent(nullptr);
      child->setParent(this);
    }
  }
  RebuildColumns();
}

// ---- direct values ----

client::TValue TIntTree::DirectValue(TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                                     bool iUseName) const {
  std::vector<std::string> filters;
  for (const QString& f : iFilters) filters.push_back(Std(f));
  // An inactive tree passes no result, even if FResult should still hold one.
  return client::DirectTreeValue(FActive ? FResult.get() : nullptr, iKind, Std(iField), filters, iUseName);
}

const TDataViewColumn* TIntTree::DirectColumn(const QString& iField, bool& oItems) const {
  const TIntTreeColumn* column = FindTreeColumn(iField);
  // Without a matching column oItems is false and the result null.
  oItems = column && column->Fixed();
  return column;
}

bool TIntTree::DirectColumns(std::vector<TDirectColumn>& oColumns) const {
  if (FFocused < 0) return false;
  // The fixed column stands for the node; the value columns give the fields.
  for (TIntTreeColumn* c : TreeColumns()) {
    // Dimension columns other than the fixed one are left out, since they give neither the node
    // nor a value field.
    if (c->Kind() == client::fkDimension && !c->Fixed()) continue;
    TDirectColumn d;
    d.Kind = c->Value("Kind").toString();
    d.FieldCaption = c->FieldCaption();
    if (c->Fixed()) {
      d.Kind = "fkDimension";
      const QString item = RecordItem(FFocused);
      // The value is expected as a pair, so an item without an equals sign gets one in front: "N1"
      // becomes "=N1", while "N1=North" stays.
      d.Value = item.contains('=') ? item : "=" + item;
    }
    oColumns.push_back(d);
  }
  return true;
}

// ---- the designer ----

void TIntTree::Init(IDesignHost&) {
  // Start values for a newly placed tree, several of them different from the defaults in the
  // property table. Changing them here affects new trees only. They are set past AfterSet, and one
  // RebuildColumns at the end shows them all.
  TComponent::SetValue("Align", "alClient");
  TComponent::SetValue("OptionsBehavior.ExpandOnDblClick", false);
  TComponent::SetValue("OptionsBehavior.Sorting", false);
  TComponent::SetValue("OptionsCustomizing.ColumnsQuickCustomization", true);
  TComponent::SetValue("OptionsData.Editing", false);
  TComponent::SetValue("OptionsView.GridLines", "tlglBoth");
  TComponent::SetValue("OptionsView.Indicator", true);
  TComponent::SetValue("FindPanel.MRUItemsListCount", 20);
  TComponent::SetValue("FindPanel.ShowClearButton", false);
  TComponent::SetValue("FindPanel.ShowFindButton", false);
  TComponent::SetValue("FilterBox.Position", "fpTop");
  TComponent::SetValue("Filtering.ColumnPopupMode", "fpmExcel");
  TComponent::SetValue("Bands", QVariantList{QVariantMap{{"Caption", LnStr("Standard")}}});
  if (TComponent* c = NewChild("TIntTreeColumn")) {
    auto* column = static_cast<TIntTreeColumn*>(c);
    // This is the column FixedColumn looks for. It shows the nodes, and without it their open
    // states are not kept over a reconnect.
    column->TComponent::SetValue("Fixed", true);
    column->TComponent::SetValue("FieldCaption", LnStr("Tree"));
    column->TComponent::SetValue("Caption.Text", LnStr("Tree"));
    column->TComponent::SetValue("DataBinding.ValueType", "String");
    column->TComponent::SetValue("PropertiesClassName", "TIntStringProperties");
    column->TComponent::SetValue("Width", 200);
  }
  RebuildColumns();
}

void TIntTree::AfterDrop(IDesignHost& iHost, bool iData) {
  // The windows build on each other. Without a table nothing else is asked; without a tree the
  // matching filters are still offered after a data drop, but the fields are not.
  if (!iHost.OpenEditorWindow("TEditorTableReferenceForm", *this)) return;
  const bool tree = iHost.OpenEditorWindow("TEditorTreeReferenceForm", *this);
  if (iData) iHost.OpenEditorWindow("AddMatchingFilters", *this);
  if (tree) iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this);
}

bool TIntTree::OpenEditor(IDesignHost& iHost) {
  if (!iHost.DesignMode()) return false;
  if (TFrame* f = Frame(); f && f->Locked()) return false;
  return iHost.OpenEditorWindow("TEditorTreeForm", *this);
}

bool TIntTree::DesignCommand(IDesignHost& iHost, const QString& iCommand) {
  if (iCommand == "TreeReference") return iHost.OpenEditorWindow("TEditorTreeReferenceForm", *this);
  if (iCommand == "Customize") {
    Customize();
    return true;
  }
  // The component menu's Expand, Collapse, Level and Best Fit act on the shown nodes only;
  // nothing is asked of the server.
  if (!FView) return false;
  const bool collapsible = Value("Collapsible").toBool();
  if (iCommand == "Expand") {
    FView->expandAll();
    return true;
  }
  if (iCommand == "Collapse") {
    // For a tree that is not collapsible the command counts as handled but leaves the nodes open.
    if (collapsible) FView->collapseAll();
    return true;
  }
  // "Level0" shows the top nodes only, "Level1" their children too, and so on.
  if (iCommand.startsWith("Level")) {
    bool number = false;
    const int level = iCommand.mid(5).toInt(&number);
    // "Level" without digits or with other text after it is not a command of this tree.
    if (!number || level < 0) return false;
    if (collapsible) FView->collapseAll();
    // Qt counts the depth from 0 for the top nodes, so "Level1" expands to depth 0, which shows
    // their children. "Level0" expands nothing.
    if (level > 0) FView->expandToDepth(level - 1);
    return true;
  }
  if (iCommand == "BestFit") {
    for (int c = 0; c < FView->model()->columnCount(); ++c) FView->resizeColumnToContents(c);
    return true;
  }
  return false;
}

bool TIntTree::AcceptsDrop(const TDropSource& iSource) const {
  // The kinds accepted here must also be handled by DropNode, or a drop would be offered and then
  // do nothing.
  if (iSource.Kind == dkDatabaseObject)
    return QStringList{"Dimension", "Double", "String", "Subtable", "Subtree", "Table", "Tree"}.contains(
        iSource.NodeKind);
  return iSource.Kind == dkComponent && iSource.Class && iSource.Class->IntOptions.contains("ioDropToTree");
}

void TIntTree::AddColumn(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) {
  AddColumn(PickedKind(iKind), PickedCalc(iCalc), iField, iCaption);
}

bool TIntTree::ConnectPicked() {
  Connect();
  // Connect returns nothing that is used here, so success is read from the state afterwards.
  return IsActive();
}

bool TIntTree::DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString& iOwnerOwner) {
  if (iKind == "Double") return AddColumn(client::fkDouble, client::fcSum, iName, {}) != nullptr;
  // A dropped dimension becomes a number column that counts its items, not a column listing them.
  if (iKind == "Dimension") return AddColumn(client::fkDouble, client::fcCountItems, iName, {}) != nullptr;
  if (iKind == "String") return AddColumn(client::fkString, client::fcSum, iName, {}) != nullptr;
  if (iKind == "Table") return SetTableSubtable(iName, {});
  if (iKind == "Subtable") return SetTableSubtable(iOwner, iName);
  // A tree is referred to together with its owner: tree "Main" under "Region" gives "Region=Main".
  // For a subtree the same pair comes from the two levels above it, and iName is the subtree
  // itself.
  if (iKind == "Tree") return SetTreeSubtree(iOwner + "=" + iName, {});
  if (iKind == "Subtree") return SetTreeSubtree(iOwnerOwner + "=" + iOwner, iName);
  if (iKind == "Filter") return AddFilter(iName) >= 0;
  return false;
}

}  // namespace zelq::studio

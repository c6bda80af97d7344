/*
 * Turns a studio data view's properties and columns into a server request, runs it and keeps the
 * result, and holds what the views share: threshold looks, property descriptions, printing, filter
 * clean-up and direct links. SetValue tidies a new property value, and AfterSet decides whether it
 * connects, disconnects or asks for a reconnect. Connect drops the old result, gathers the request
 * lines, sends them and stores the outcome before it announces the change. Columns ask their view
 * to reconnect through CheckConnect, which their Update flag holds back. The stored Active value
 * follows FActive, never the reverse.
 */
#include "zelq/studio/DataView.h"

#include "zelq/client/DirectValue.h"

#include "Groups/Groups.h"
#include "Table/BindingProperties.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/ComponentTexts.h"
#include "zelq/model/Filter.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/grid/BandedView.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::studio {

using namespace zelq::model;

// ---- thresholds ----

namespace {

// The match is exact, and a missing or empty name gives iDefault. Callers cast the index to an
// enum, so each name list must stay in the order of its enum.
int IndexIn(const QStringList& iNames, const QString& iName, int iDefault) {
  const int i = int(iNames.indexOf(iName));
  return i < 0 ? iDefault : i;
}

std::uint32_t ColorOf(const TComponent& iColumn, const char* iName) {
  return std::uint32_t(iColumn.Value(iName).toLongLong());
}

}  // namespace

TThresholdRule TThresholdRule::Of(const TComponent& iColumn) {
  TThresholdRule r;
  const client::TDivision division = client::TDivision(client::NameIndex(
      client::DivisionNames(), iColumn.Value("Division").toString().toStdString(), client::dvDefault));
  // Both limits go through the column's own Division here, once, so Arrow and FontColor compare
  // with the converted limits and not with the numbers stored in the column.
  r.Greater = client::ApplyDivision(division, iColumn.Value("GreaterValue").toDouble());
  r.Less = client::ApplyDivision(division, iColumn.Value("LessValue").toDouble());
  r.GreaterArrow = TArrow(IndexIn(ArrowNames(), iColumn.Value("GreaterArrow").toString(), arUp));
  r.LessArrow = TArrow(IndexIn(ArrowNames(), iColumn.Value("LessArrow").toString(), arDown));
  r.TextColor = ColorOf(iColumn, "TextColor");
  r.GreaterColor = ColorOf(iColumn, "GreaterColor");
  r.LessColor = ColorOf(iColumn, "LessColor");
  r.Layout = TColumnLayout(IndexIn(ColumnLayoutNames(), iColumn.Value("Layout").toString(), clText));
  return r;
}

TArrow TThresholdRule::Arrow(double iValue) const {
  // The upper limit is tested first and belongs to the greater side. With Greater 100 and Less 50,
  // 100 gives GreaterArrow, 75 none and 50 LessArrow. With both limits 0, as InitField sets them,
  // 0 already counts as greater and no number is left without an arrow. The negated test also puts
  // a NaN on the greater side.
  if (!(iValue < Greater)) return GreaterArrow;
  return iValue <= Less ? LessArrow : arNone;
}

QColor TThresholdRule::FontColor(double iValue, const QColor& iDefault) const {
  // The column's text colour is the fallback for both threshold colours, and iDefault is the
  // fallback for the text colour. The tests must stay the same as in Arrow, or a cell's colour and
  // arrow would disagree.
  const QColor base = StudioColor(TextColor, iDefault);
  if (!(iValue < Greater)) return StudioColor(GreaterColor, base);
  return iValue <= Less ? StudioColor(LessColor, base) : base;
}

QColor TThresholdRule::SparkColor(double iValue, const QColor& iDefault) const {
  // With the spark line layout the thresholds do not colour the value; it keeps the text colour
  // whatever its size.
  return Layout == clSparkLines ? StudioColor(TextColor, iDefault) : FontColor(iValue, iDefault);
}

std::vector<TPropertyInfo> TThresholdRule::Properties() {
  return components::CellLookProperties(
      [](const QString& iName) { return Typed(IntegerProperty(iName, kDefaultColor), "TColor"); });
}

// ---- columns ----

TDataView* TDataViewColumn::View() const { return qobject_cast<TDataView*>(parent()); }

void TDataViewColumn::CheckConnect() {
  // A column outside a view, one being loaded and one with Update set ask for nothing. Code that
  // changes several values sets Update around them and reconnects once itself, as the customize
  // window does.
  if (TDataView* v = View(); v && !Loading() && !Update) v->CheckConnect();
}

// ---- the view ----

TDataView::TDataView(const TComponentClass& iClass, QObject* iParent, const QString& iColumnClass)
    : TQueryComponent(iClass, iParent, iColumnClass) {}

namespace {

QVariant LinesOf(const std::vector<std::string>& iLines) {
  QStringList list;
  for (const std::string& l : iLines) list << QString::fromStdString(l);
  return list;
}

// The getter is passed as a member pointer, so one helper serves both the command's text and its
// statistic. The lines are read from the component at each access and are never stored; a
// component of another class shows an empty list.
TPropertyInfo ReadOnlyLines(const QString& iName, const std::vector<std::string>& (TQueryComponent::*iLines)() const) {
  TPropertyInfo p = ComputedProperty(iName, pkStrings, "TStrings", [iLines](const TComponent& c) {
    auto* v = qobject_cast<const TQueryComponent*>(&c);
    return v ? LinesOf((v->*iLines)()) : QVariant(QStringList());
  });
  p.ReadOnly = true;
  p.Stored = srNever;
  return p;
}

}  // namespace

// Names are matched one by one, and whatever is not listed falls through to a plain switch. A new
// property that is no boolean therefore needs its own line above the last return. The default of
// Nulls is the caller's, since it differs between views.
TPropertyInfo TDataView::Property(const QString& iName, bool iNulls) {
  if (iName == "Active") return BoolProperty("Active");
  if (iName == "Table" || iName == "Subtable" || iName == "PrinterCaption") return StringProperty(iName);
  if (iName == "Filters") return FiltersProperty();
  if (iName == "Nulls") return BoolProperty("Nulls", iNulls);
  if (iName == "Threads" || iName == "LoadSaveSettings") return BoolProperty(iName, true);
  if (iName == "VisualScript") return StringsProperty(iName);
  if (iName == "MaxRecords") return IntegerProperty("MaxRecords", 500000);
  if (iName == "CommandText") return ReadOnlyLines(iName, &TQueryComponent::CommandText);
  if (iName == "CommandStatistic") return ReadOnlyLines(iName, &TQueryComponent::CommandStatistic);
  return BoolProperty(iName);  // GroupsToFilters and the other plain switches
}

// A date calculation or a date offset counts as grouping even when the Groups list is empty.
bool TDataViewColumn::HasGroups() const {
  return !Value("Groups").toList().isEmpty() || Value("DateCalc").toString() != "dcNone" ||
         Value("DateOffset").toLongLong() != 0;
}

void TDataViewColumn::InitField(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField) {
  // The qualified calls go straight to TComponent::SetValue and so pass by any override in the
  // column classes; filling a new column does not run their reactions. The kind and calculation
  // are stored by name, looked up by enum value.
  TComponent::SetValue("UID", QString::fromStdString(client::NewUID()));
  TComponent::SetValue("Kind", QString::fromStdString(client::FieldKindNames()[std::size_t(iKind)]));
  TComponent::SetValue("FieldCalc", QString::fromStdString(client::FieldCalcNames()[std::size_t(iCalc)]));
  TComponent::SetValue("Field", iField);
  TComponent::SetValue("GreaterValue", 0.0);
  TComponent::SetValue("LessValue", 0.0);
}

client::TBinding TDataViewColumn::BaseBinding() const {
  const auto name = [this](const char* iName) { return Value(iName).toString().toStdString(); };
  client::TBinding b;
  b.Kind = Kind();
  b.Field = Field().toStdString();
  b.Caption = FieldCaption().toStdString();
  b.Format = name("Format");
  // A calculation name that is not known falls back to the sum, and an unknown date calculation to
  // none, so a binding can be built from incomplete values too.
  b.Calc = client::TFieldCalc(client::NameIndex(client::FieldCalcNames(), name("FieldCalc"), client::fcSum));
  b.DateCalc = client::TDateCalc(client::NameIndex(client::DateCalcNames(), name("DateCalc"), client::dcNone));
  b.DateOffset = int(Value("DateOffset").toLongLong());
  return b;
}

void TDataViewColumn::AssignField(const TDataViewColumn& iSource) {
  // The list decides what a copied column takes over. UID and FieldCaption are not in it, so the
  // target keeps its own identity and caption. A new property that belongs to the field must be
  // added here, or copies lose it.
  static const char* const kCopied[] = {"CustomizeDialog", "Kind",      "Field",        "FieldCalc",    "DateCalc",
                                        "DateOffset",      "Groups",    "GroupCaption", "Format",       "Division",
                                        "DivisionFixed",   "Layout",    "TextColor",    "GreaterArrow", "GreaterColor",
                                        "GreaterValue",    "LessArrow", "LessColor",    "LessValue",    "SparkFields"};
  for (const char* name : kCopied) TComponent::SetValue(name, iSource.Value(name));
}

client::TRecordsHead TDataView::RecordsHead() const {
  client::TRecordsHead head;
  head.Table = Table().toStdString();
  head.Subtable = Subtable().toStdString();
  head.MaxRecords = MaxRecords();
  head.Nulls = Nulls();
  head.GroupsToFilters = GroupsToFilters();
  head.Threads = Threads();
  return head;
}

// An empty iKinds means no restriction: the captions of all view columns are returned, in column
// order.
QStringList TDataView::FieldCaptions(const QStringList& iKinds) const {
  QStringList l;
  for (TDataViewColumn* c : ViewColumns())
    if (iKinds.isEmpty() || iKinds.contains(c->Value("Kind").toString())) l << c->FieldCaption();
  return l;
}

// Columns of other classes are left out, so a position in this list can differ from the one in
// Columns(). An index taken from here must be used with this list again.
std::vector<TDataViewColumn*> TDataView::ViewColumns() const {
  std::vector<TDataViewColumn*> list;
  for (TComponent* c : Columns())
    if (auto* d = qobject_cast<TDataViewColumn*>(c)) list.push_back(d);
  return list;
}

client::TCommand TDataView::NewCommand() { return DataCommand(); }

bool TDataView::RunCommand(client::TCommand& ioCommand) { return RunDataRequest(ioCommand, true, this); }

void TDataView::ShowInfo(const QString& iText) { ShowDataMessage(LnStr(iText)); }

widgets::TPageSetup TDataView::PrinterSetup(const TComponent& iHolder) {
  widgets::TPageSetup setup;
  setup.FromText(iHolder.Value("Printer").toString().toStdString());
  return setup;
}

// False means there were no pages to show; otherwise the result is true however the user left the
// preview.
bool TDataView::PreviewPages(TComponent& iHolder, const widgets::IPageSource* iPages) {
  if (!iPages) return false;
  widgets::TPageSetup setup = PrinterSetup(iHolder);
  widgets::Preview(*iPages, setup, model::DataHost().Window, widgets::ComponentPrintTexts(iHolder.Name()));
  // Kept as the user left it: the setup is part of the worksheet.
  TEditScope edit(iHolder);
  iHolder.TComponent::SetValue("Printer", QString::fromStdString(setup.ToText()));
  if (auto* f = qobject_cast<TFrame*>(FrameOf(&iHolder))) f->AddModified();
  return true;
}

// Unlike the preview, this only reads the holder's printer setup and stores nothing back. Missing
// pages give false without a message, while a failed write shows the writer's error text.
bool TDataView::WritePdfPages(const TComponent& iHolder, const widgets::IPageSource* iPages, const QString& iFile,
                              const QString& iOptions) {
  if (!iPages) return false;
  QString error;
  if (widgets::WritePdf(*iPages, iFile, PrinterSetup(iHolder), widgets::TPdfOptions::FromText(iOptions), &error,
                        widgets::ComponentPrintTexts(iHolder.Name())))
    return true;
  ShowInfo(error);
  return false;
}

bool TDataView::CanConnect() {
  if (Table().trimmed().isEmpty()) {
    ShowInfo("No table.");
    return false;
  }
  // A view without columns is refused silently; only the missing table is reported.
  return !Columns().empty();
}

void TDataView::Connect() {
  BeforeConnect();
  // Read before ClearResult, which drops what it tests. Listeners are told of the removal at once,
  // so the old data is gone even when CanConnect refuses below.
  const bool wasShowing = FResult != nullptr;
  ClearResult();
  if (wasShowing) emit ViewChanged();
  if (!CanConnect()) return;
  // The command belongs to this call until SetResult takes it over, so it can still be asked below
  // whether it was dropped, even if the view has ended meanwhile.
  auto command = std::make_unique<client::TCommand>(NewCommand());
  std::vector<std::string>& lines = command->Input();
  lines = RequestLines();
  for (const QString& line : VisualScriptRequestLines(*this, VisualScript())) lines.push_back(line.toStdString());
  // When the filter lines cannot be added, nothing is sent, yet the command is still handed to
  // SetResult as a failed one.
  const bool ok = AddFilterLines(lines) && RunCommand(*command);
  // This test must come before any use of the view's members: a dropped command must not replace
  // the newer result, nor reach a view that is gone.
  if (model::Dropped(*command)) return;  // a later request of this view (or its end) took over
  SetResult(std::move(command), ok);
  // Filled before ViewChanged is emitted, so listeners find the new rows in place. After a failure
  // Fill is skipped, but the signal and the steps after it still run.
  if (ok) Fill();
  emit ViewChanged();
  AfterConnect();
  SendDirectRefresh();
  if (model::DataHost().CheckRefresh) model::DataHost().CheckRefresh(this);
}

void TDataView::Disconnect() {
  // Does nothing for an inactive view, so AfterSet may call it freely when Table changes or Active
  // is switched off.
  if (!FActive) return;
  TQueryComponent::Disconnect();
  if (model::DataHost().CheckRefresh) model::DataHost().CheckRefresh(this);
}

bool TDataView::SetTableSubtable(const QString& iTable, const QString& iSubtable) {
  const QString table = iTable.trimmed(), subtable = iSubtable.trimmed();
  // Compared after trimming, so " Sales " for a view on "Sales" is no change: nothing is stored,
  // marked or reconnected.
  if (table == Table() && subtable == Subtable()) return false;
  TEditScope edit(*this);
  // Both names are stored before the single CheckConnect, so a reconnect asks for the new pair and
  // never for the new table with the old subtable.
  Store("Table", table);
  Store("Subtable", subtable);
  CheckConnect();
  MarkModified();
  return true;
}

bool TDataView::SetValue(const QString& iName, const QVariant& iValue) {
  if (iName == "Table" || iName == "Subtable") return TQueryComponent::SetValue(iName, iValue.toString().trimmed());
  // A negative limit becomes 0, for example -5 is stored as 0. A value that cannot be converted to
  // a number is passed on unchanged.
  if (iName == "MaxRecords" && iValue.canConvert<qlonglong>())
    return TQueryComponent::SetValue(iName, std::max<qlonglong>(0, iValue.toLongLong()));
  return TQueryComponent::SetValue(iName, iValue);
}

// Table is missing on purpose of the list's use: AfterSet disconnects the view for a new table
// instead of reconnecting it.
bool TDataView::Reconnects(const QString& iName) const {
  static const QStringList names{"Subtable", "Filters",      "GroupsToFilters", "Nulls",
                                 "Threads",  "VisualScript", "MaxRecords"};
  return names.contains(iName);
}

void TDataView::AfterSet(const QString& iName, const QVariant&) {
  if (iName == "Active") {
    // The stored value follows the state: the request decides whether the view is active.
    const bool wanted = Value("Active").toBool();
    Store("Active", FActive);
    if (wanted && !FActive)
      Connect();
    else if (!wanted)
      Disconnect();
  } else if (iName == "Table") {
    Disconnect();
  } else if (Reconnects(iName)) {
    CheckConnect();
  }
}

bool TDataView::GroupsUseFilter(const QVariantList& iGroups, const QString& iFilter) const {
  return components::FindGroupFilter(iGroups, iFilter);
}

bool TDataView::GroupsRemoveFilter(QVariantList& ioGroups, const QString& iFilter) const {
  return components::DeleteGroupFilter(ioGroups, iFilter);
}

bool TDataView::ItemGroupsUseFilter(const QString& iItems, const QString& iFilter) const {
  // The qualified call asks the base rule directly, so a view class can call this helper from its
  // own UsesFilter override without calling itself again.
  if (TDataView::UsesFilter(iFilter)) return true;
  for (const QVariant& v : Value(iItems).toList())
    if (GroupsUseFilter(v.toMap().value("Groups").toList(), iFilter)) return true;
  return false;
}

bool TDataView::ItemGroupsRemoveFilter(const QString& iItems, const QString& iFilter) {
  const bool removed = TDataView::RemoveFilter(iFilter);
  QVariantList items = Value(iItems).toList();
  bool groups = false;
  for (QVariant& v : items) {
    // The map and its list are copies; a changed one has to be put back into the item and the item
    // into the list, or the removal would be lost. Store runs once at the end, and only if some
    // item lost the filter.
    QVariantMap item = v.toMap();
    QVariantList g = item.value("Groups").toList();
    if (!GroupsRemoveFilter(g, iFilter)) continue;
    item.insert("Groups", g);
    v = item;
    groups = true;
  }
  if (groups) Store(iItems, items);
  return removed || groups;
}

QString TDataViewColumn::KindProperties() const {
  return client::IsDoubleKind(Kind()) ? kDoubleProperties : kStringProperties;
}

// An explicit choice in the named property wins over the column's kind; only an empty one leaves
// the decision to the kind. Any other text than kDoubleProperties means text cells.
bool TDataViewColumn::NumberCells(const QString& iClassProperty) const {
  const QString properties = Value(iClassProperty).toString();
  return properties.isEmpty() ? client::IsDoubleKind(Kind()) : properties == kDoubleProperties;
}

// ---- direct links ----

client::TValue TDirectDataView::DirectValue(model::TDirectKind iKind, const QString& iField,
                                            const QStringList& iFilters, bool iUseName) const {
  std::vector<std::string> filters;
  for (const QString& f : iFilters) filters.push_back(f.toStdString());
  return client::DirectTableValue(ActiveResult(), iKind, iField.trimmed().toStdString(), filters, iUseName);
}

client::TValue TDirectDataView::DirectRecord(const QString& iField, int iRecord) const {
  bool items = false;
  const TDataViewColumn* c = DirectColumn(iField, items);
  // DirectColumn fills in the items flag, so it has to run first. An unknown field is passed on as
  // index -1 with its name, and the flag then counts as false.
  return client::DirectRecord(ActiveResult(), c ? c->FieldIndex : -1, iField.toStdString(), iRecord, c && items);
}

client::TValue TDirectDataView::DirectRecordCount() const { return client::DirectRecordCount(ActiveResult()); }

void TDirectDataView::OpenDirect(model::TDirectTarget iTarget, const QString& iSender, int iX, int iY) {
  std::vector<model::TDirectColumn> columns;
  // Without an active result or linkable columns no window opens.
  if (!ActiveResult() || !DirectColumns(columns)) return;
  model::TDirectWindow w{iTarget, iSender, iX, iY, this, {}, {}, {}};
  model::DirectWindowParts(columns, w);
  model::OpenDirectWindow(w);
}

namespace {
// One of the holder's rows shown as the view's own.
TPropertyInfo Forwarded(const QString& iName, TPropKind iKind, const QString& iType) {
  TPropertyInfo p = ComputedProperty(
      iName, iKind, iType,
      [iName](const TComponent& c) {
        const TComponent* holder = c.ParentComponent();
        return holder ? holder->Value(iName) : QVariant();
      },
      [iName](TComponent& c, const QVariant& v) {
        TComponent* holder = c.ParentComponent();
        return holder && holder->SetValue(iName, v);
      });
  p.Stored = srNever;
  return p;
}
}  // namespace

std::vector<TPropertyInfo> HolderShownProperties() {
  TPropertyInfo border = ComputedProperty(
      "Border", pkBool, "Boolean",
      [](const TComponent& c) {
        const TComponent* holder = c.ParentComponent();
        // Only "bsNone" reads as no border; a view without a holder shows one.
        return !holder || holder->Value("BorderStyle").toString() != "bsNone";
      },
      [](TComponent& c, const QVariant& v) {
        TComponent* holder = c.ParentComponent();
        return holder && holder->SetValue("BorderStyle", v.toBool() ? "bsSingle" : "bsNone");
      });
  border.Stored = srNever;
  return {border, Forwarded("Font.Name", pkString, "TFontName"), Forwarded("Font.Size", pkInteger, "Integer"),
          Forwarded("Help", pkStrings, "TStrings")};
}

std::vector<TPropertyInfo> HolderProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, true));
  Append(p, {Typed(IdentProperty("BorderStyle", "bsSingle", {"bsNone", "bsSingle"}), "TIntBorderStyle"),
             StringProperty("Printer"), StringsProperty("Help")});
  return p;
}

TComponentClass KindFromCatalogue(const widgets::TKindTable& iTable, const QString& iClass, const QString& iCaption) {
  const widgets::TKindDescriptor* row = iTable.Find(iClass);
  TComponentClass c;
  // The catalogue's description is taken as the base. The class name is then always set, while
  // caption and inspector list are filled in only where the catalogue left them empty.
  if (row && row->Studio) c = *row->Studio;
  c.ClassName = iClass;
  if (c.Caption.isEmpty()) c.Caption = iCaption;
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn(iClass);
  return c;
}

// A name that is no known kind is taken as a dimension.
client::TFieldKind PickedKind(const QString& iKind) {
  return client::TFieldKind(client::NameIndex(client::FieldKindNames(), iKind.toStdString(), client::fkDimension));
}

client::TFieldCalc PickedCalc(const QString& iCalc) {
  return client::TFieldCalc(client::NameIndex(client::FieldCalcNames(), iCalc.toStdString(), client::fcSum));
}

void TakeBandedLayout(model::TComponent& ioColumn, const widgets::TBandedColumn& iShown, const QStringList& iSortNames,
                      bool iWidth, bool iVisible) {
  ioColumn.TComponent::SetValue("GroupIndex", iShown.GroupIndex);
  ioColumn.TComponent::SetValue("SortIndex", iShown.SortIndex);
  // The number is an index into iSortNames, which must list none, ascending, descending. A shorter
  // list leaves the stored order alone: descending gives 2, and with two names SortOrder is not
  // written.
  const int order = iShown.SortOrder == data::vsAsc ? 1 : iShown.SortOrder == data::vsDesc ? 2 : 0;
  if (order < iSortNames.size()) ioColumn.TComponent::SetValue("SortOrder", iSortNames[order]);
  if (iWidth) ioColumn.TComponent::SetValue("Width", iShown.Width);
  if (iVisible) ioColumn.TComponent::SetValue("Visible", iShown.Visible);
}

}  // namespace zelq::studio

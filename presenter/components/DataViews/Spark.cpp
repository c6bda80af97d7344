/*
 * Holds the spark grid: text columns from dimensions, and a chart column that draws a row's
 * values. Connect turns the columns and the Values list into a request, runs it and fills FData
 * and FSeries, which the views read through the model, Data and Series. A property set from
 * outside passes through SetValue, then AfterSet or ColumnChanged, which ask for new data where
 * the request depends on it and send ViewChanged. Edits made here often write with
 * TComponent::SetValue, past those steps, and then renew the data or the view themselves. FShown
 * lists the visible columns for the model and is refilled by Rebuild.
 */
#include "Spark.h"

#include <cmath>

#include "DataShared/ColumnKind.h"
#include "DataShared/EditScope.h"
#include "DataShared/GridViews.h"
#include "DataWindows.h"
#include "Spark/SparkRequest.h"
#include "Table/BindingProperties.h"
#include "Table/Drilldown.h"
#include "zelq/client/SparkLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/widgets/grid/SparkChart.h"

namespace zelq::presenter {

using namespace zelq::model;

const char* const kSparkIntOptions =
    "ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,"
    "ioDropToTile,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioEditLine,ioLayout,ioObjectCustomize,"
    "ioObjectPrint,ioObjectLine,ioOverview,ioPopup";

namespace {

std::vector<TPropertyInfo> ItemProperties() {
  std::vector<TPropertyInfo> p{StringProperty("UID")};
  Append(p,
         components::SparkValueProperties(GroupsProperty(), [](const QString& iName) { return ColorProperty(iName); }));
  return p;
}

TPropertyInfo SparkLayoutProperty() {
  return Typed(IdentProperty("Layout", "slBars", SparkLayoutNames()), "TSparkLayout");
}

std::vector<TPropertyInfo> ColumnProperties() {
  std::vector<TPropertyInfo> p = GridColumnVocabulary(false);
  // How the grid's charts are drawn, seen from its column: the grid's own Layout, read and
  // written there (one value for all charts of the grid, stored with the grid).
  TPropertyInfo layout = SparkLayoutProperty();
  // A column that isn't in a grid has no layout to read and shows slBars.
  layout.Get = [](const TComponent& c) {
    const TIntSpark* s = static_cast<const TIntSparkColumn&>(c).Spark();
    return s ? s->Value("Layout") : QVariant(SparkLayoutNames()[slBars]);
  };
  // Without a grid nothing is set and the result is false. With one, the grid's own SetValue runs
  // and asks for the data again.
  layout.Set = [](TComponent& c, const QVariant& v) {
    TIntSpark* s = static_cast<TIntSparkColumn&>(c).Spark();
    return s && s->SetValue("Layout", v);
  };
  layout.Stored = srNever;
  Append(p, {StringProperty("UID"), ColumnVisibleProperty(), layout, Typed(FloatProperty("ColumnWidth"), "Single"),
             StringProperty("Field"), StringProperty("FieldCaption"),
             Typed(EnumProperty("FieldSort", client::SortOrderNames(), client::soNone), "TSortOrder"),
             StringProperty("Format"), AlignProperty("HeaderHorzAlign"), BoolProperty("Chart"),
             BoolProperty("Sorting", true),
             Typed(EnumProperty("SortOrder", client::SortOrderNames(), client::soNone), "TSortOrder"),
             ColorProperty("TextColor"), Typed(StringProperty("DrilldownFilter"), "TDrilldownFilter")});
  return p;
}

std::vector<TPropertyInfo> SparkProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfPresenter, false));
  Append(p, MarginProperties());
  Append(p, GridProperties());
  TPropertyInfo values = CollectionProperty("Values", ItemProperties());
  values.ItemClass = "TIntSparkItem";
  values.TypeName = "TIntSparkCollection";
  Append(p, {BoolProperty("Active"), Typed(StringProperty("Table"), "TTableName"),
             Typed(StringProperty("Subtable"), "TSubtableName"), SparkLayoutProperty(), values, FiltersProperty(),
             BoolProperty("GroupsToFilters"), BoolProperty("Threads", true), BoolProperty("Nulls", true),
             StringsProperty("VisualScript"), IntegerProperty("MaxRecords", 10000), BoolProperty("ColumnAutoWidth"),
             BoolProperty("Printable", true), StringProperty("PrinterCaption"), PrinterOrientationProperty(),
             BoolProperty("LoadSaveSettings", true)});
  return p;
}

}  // namespace

// ---- columns ----

TIntSpark* TIntSparkColumn::Spark() const { return qobject_cast<TIntSpark*>(parent()); }

bool TIntSparkColumn::SetValue(const QString& iName, const QVariant& iValue) {
  // While loading, values are taken as stored: no fitting, no clearing of other charts, no
  // request.
  if (Loading()) return TComponent::SetValue(iName, iValue);
  QVariant v = iValue;
  if (iName == "ColumnWidth") {
    v = FittedWidth(v);
  } else if (iName == "DrilldownFilter") {
    v = v.toString().trimmed();
  }
  // The stored values are compared, not the one passed in, because fitting or the property itself
  // may change it. Setting what is there already succeeds without a new request.
  const QVariant old = Value(iName);
  if (!TComponent::SetValue(iName, v)) return false;
  if (old == Value(iName)) return true;
  // A new caption replaces the header too, even one that was set by hand.
  if (iName == "FieldCaption") TComponent::SetValue("Header", v);
  // At most one column is the chart, so turning it on clears the others. They are written past
  // their own SetValue, or each would report a change and start a request of its own.
  if (iName == "Chart" && v.toBool())
    if (TIntSpark* s = Spark())
      for (TIntSparkColumn* c : s->SparkColumns())
        if (c != this) c->TComponent::SetValue("Chart", false);
  // Comes last, so that the request already sees the new header and the single chart.
  if (TIntSpark* s = Spark()) s->ColumnChanged(*this, iName);
  return true;
}

// ---- the grid ----

TIntSpark::TIntSpark(const TComponentClass& iClass, QObject* iParent)
    : TDataComponent(iClass, iParent, "TIntSparkColumn"),
      FModel(std::make_unique<TSparkModel>(TSparkModel::TSource{[this]() -> const data::TSparkData& { return FData; },
                                                                [this] { return int(FShown.size()); },
                                                                [this](int i) {
                                                                  // The chart column has no text in the data; -1 tells
                                                                  // the model so, and the cell is painted by its look.
                                                                  const TIntSparkColumn* c = ShownColumn(i);
                                                                  return c && !c->Chart() ? c->DataIndex : -1;
                                                                },
                                                                [this](int i) -> QVariant {
                                                                  // An empty header falls back to the caption of the
                                                                  // field.
                                                                  const TIntSparkColumn* c = ShownColumn(i);
                                                                  if (!c) return {};
                                                                  const QString header = c->Value("Header").toString();
                                                                  return header.isEmpty() ? c->FieldCaption() : header;
                                                                }})) {}

TIntSpark::~TIntSpark() { FDestroying = true; }

TSparkLayout TIntSpark::Layout() const {
  // The list of names must stay in the order of TSparkLayout, as the position is cast to the
  // value. An unknown text gives slBars.
  const qsizetype i = SparkLayoutNames().indexOf(Value("Layout").toString());
  return i < 0 ? slBars : TSparkLayout(i);
}

// The list is filled before the model is reset, because views that answer the reset ask for the
// column count, which is the size of FShown.
void TIntSpark::Rebuild() {
  FShown.clear();
  for (TIntSparkColumn* c : SparkColumns())
    if (c->ColumnVisible()) FShown.emplace_back(c);
  FModel->Reset();
}

// Brings a new Values list into shape before it is stored. Old and new entries are paired by
// position, and the visual script follows renamed captions.
QVariantList TIntSpark::NormalisedValues(const QVariantList& iOld, const QVariantList& iNew) {
  QVariantList out = iNew;
  QStringList script = VisualScript();
  for (qsizetype i = 0; i < out.size(); ++i) {
    QVariantMap item = out[i].toMap();
    const QVariantMap old = i < iOld.size() ? iOld[i].toMap() : QVariantMap();
    const client::TFieldKind kind = KindOf(item, client::fkDouble);
    // Only the two number kinds are allowed. Another kind is replaced by the one the entry at this
    // position had before, or by fkDouble for an added entry.
    if (kind != client::fkDouble && kind != client::fkCalcDouble)
      item.insert("Kind", old.isEmpty() ? KindName(client::fkDouble) : Get(old, "Kind", "fkDouble"));
    if (item.contains("Field")) item.insert("Field", item.value("Field").toString().trimmed());
    const QString before = Get(old, "FieldCaption").toString(), after = Get(item, "FieldCaption").toString();
    // The script names a value by its caption, so a group must be renamed with it: the same UID
    // going from Sales to Turnover renames the group Sales. After a move the UIDs at a position
    // differ, and the different captions are then no renaming.
    if (!old.isEmpty() && before != after && Get(old, "UID") == Get(item, "UID"))
      script = RenameVisualGroup(script, before, after);
    out[i] = item;
  }
  // Written before the caller stores the values, so that the request they cause uses the new
  // names. It goes past SetValue to save a request for the script alone.
  if (script != VisualScript()) TComponent::SetValue("VisualScript", script);
  return out;
}

bool TIntSpark::SetValue(const QString& iName, const QVariant& iValue) {
  if (Loading()) return TComponent::SetValue(iName, iValue);
  QVariant v = iValue;
  if (iName == "MaxRecords" && v.toLongLong() < 0) v = qlonglong(0);
  if (iName == "Values") v = NormalisedValues(Values(), v.toList());
  return TDataComponent::SetValue(iName, v);
}

// ViewChanged goes out for any property, as fonts, options and colors also live in the component's
// values and the widget reads them in Renew.
void TIntSpark::AfterSet(const QString& iName, const QVariant&) {
  static const QStringList kRequest{"Subtable",   "Layout",       "GroupsToFilters", "Nulls",  "Threads",
                                    "MaxRecords", "VisualScript", "Values",          "Filters"};
  // The data on show belongs to the old table and is dropped at once; no new request is made here.
  if (iName == "Table") {
    Disconnect();
    FData.Clear();
    Rebuild();
  } else if (kRequest.contains(iName)) {
    CheckConnect();
  }
  emit ViewChanged();
}

void TIntSpark::ColumnChanged(TIntSparkColumn&, const QString& iName) {
  // Only what goes into the request is listed. Width, text color or visibility change the view
  // alone, and the data stays.
  static const QStringList kRequest{"Field",     "FieldSort",    "Format", "HeaderHorzAlign",
                                    "SortOrder", "FieldCaption", "Chart"};
  if (kRequest.contains(iName)) CheckConnect();
  // The change can also have cleared Chart in other columns, so open editors have to read their
  // values again.
  if (iName == "Chart" && IsDesignMode() && DataHost().ChangeEditors) DataHost().ChangeEditors();
  Rebuild();
  emit ViewChanged();
}

// Asks for the data again and shows it. The old result is dropped first, so if the query fails the
// grid is empty and doesn't show rows that no longer fit its columns.
void TIntSpark::Connect() {
  // Drilldown is off while the rows are exchanged, since selection changes on the way come from
  // the renewing and not from the user.
  FDrilldown = false;
  // Remembered before the reset below, so that KeepPlace can bring the user back to the same rows.
  const int top = FTopRow, current = FCurrentRow;
  ClearResult();
  FData.Clear();
  FSeries.clear();
  FTopRow = FCurrentRow = -1;
  // The views are emptied before the query runs; otherwise they could go on asking for rows that
  // FData no longer has.
  Rebuild();
  const auto columns = SparkColumns();
  if (Table().trimmed().isEmpty()) {
    ShowDataMessage(LnStr("No table."));
  } else if (!columns.empty()) {
    const QVariantList items = Values();
    // The first chart column is the chart; a sorted one sends its sort line.
    const client::TSparkRequest request =
        components::SparkRequest(RecordsSettings(), columns, items, components::spPresenter, this);
    // The request says where each column lies in the result and in the loaded data. The model and
    // Drilldown read texts by DataIndex, so it must be set before the rows are shown.
    for (std::size_t i = 0; i < columns.size(); ++i) {
      columns[i]->FieldIndex = request.ColumnFields[i];
      columns[i]->DataIndex = request.DataIndexes[i];
    }
    FSeries = components::SparkSeriesColors(items, request, components::spPresenter);
    // The grid may have been deleted or connected anew while the query ran, so no member may be
    // touched before the test for qrDropped.
    const TQueryRun run = RunQuery(request.Lines);
    if (run == qrDropped) return;  // a later request of this view (or its end) took over
    if (run == qrDone) {
      components::LoadSparkRows(FData, FResult, request);
      KeepPlace(FData.RowCount(), top, current);
    }
  }
  // Runs again after a failed query or without a table, so the views match FData in those cases
  // too.
  Rebuild();
  emit ViewChanged();
  // Set after ViewChanged, in which the grid puts its current row back; from here on a selection
  // is the user's.
  FDrilldown = true;
}

void TIntSpark::SelectionChanged(int iRow) {
  FCurrentRow = iRow;
  // On the phone selecting a row starts no drilldown. A row of -1, as after a reset, starts none
  // either.
  if (!DataHost().Phone && iRow >= 0 && Value("Options").toStringList().contains("RowSelect")) Drilldown();
}

// The look of one column for the screen or a print. A color of 0xFF000000 counts as not set: the
// print then uses black, the screen the grid's font color. A chart column is painted with the data
// and series the grid has at that moment, through a guarded pointer.
widgets::TCellLook TIntSpark::ColumnLook(TComponent& iColumn, bool iPrinting) {
  widgets::TCellLook look;
  if (!iPrinting) look.Align = Qt::AlignLeft | GridVerticalAlign(*this);
  const auto text = std::uint32_t(iColumn.Value("TextColor").toLongLong());
  const QColor color = text != 0xFF000000 ? QColor::fromRgba(QRgb(text))
                       : iPrinting        ? QColor(0, 0, 0)
                                          : GridFontColor(*this);
  look.Color = [color](const QModelIndex&) { return color; };
  auto* column = qobject_cast<TIntSparkColumn*>(&iColumn);
  if (column && column->Chart()) {
    // The print's cells are smaller than the grid's: a thinner margin.
    const qreal margin = iPrinting ? 1 : 2;
    QPointer<TIntSpark> p(this);
    look.Paint = [p, margin](QPainter& iPainter, const QRectF& iRect, const QModelIndex& i) {
      if (!p) return;
      std::vector<widgets::TSparkSeriesColors> colors;
      for (const TSeries& x : p->Series()) colors.push_back({x.Color, x.Min, x.Max, x.Negative});
      widgets::DrawSparkRow(iPainter, iRect.adjusted(margin, margin, -margin, -margin), p->Data(), i.row(), p->Layout(),
                            colors);
    };
  }
  return look;
}

void TIntSpark::Drilldown() {
  if (!FDrilldown || !FActive) return;
  // A row left from a longer result counts as none. The filters then get an empty text, so they
  // don't stay on the value of a row that is gone.
  const int row = FCurrentRow >= 0 && FCurrentRow < FData.RowCount() ? FCurrentRow : -1;
  for (TIntSparkColumn* c : SparkColumns()) {
    // The chart column stands for a whole series, not for one value to filter by.
    if (c->Chart()) continue;
    TComponent* target = nullptr;
    IFilter* filter = components::DrilldownFilter(*c, &target);
    // Columns without a reachable filter are passed over. The loop goes on after a hit, so one row
    // can set several filters.
    if (!filter) continue;
    const QString text = row >= 0 ? components::DrilldownText(QString::fromStdString(FData.Item(row, c->DataIndex)),
                                                              filter->FilterKind() == fkTreeFilter)
                                  : QString();
    components::DrilldownInto(*filter, *target, c->Field(), {text});
  }
}

// The numbers count shown columns and are turned into places among all columns. With A shown, B
// hidden and C shown, dragging C to the front comes as 1 to 0 and moves column 2 to 0.
void TIntSpark::ColumnMoved(int iFrom, int iTo) {
  TIntSparkColumn* from = ShownColumn(iFrom);
  TIntSparkColumn* to = ShownColumn(iTo);
  if (!from || !to || from == to) return;
  MoveColumn(ColumnIndex(from), ColumnIndex(to));
  if (IsDesignMode() && DataHost().ChangeEditors) DataHost().ChangeEditors();
}

// ---- columns and values ----

TIntSparkColumn* TIntSpark::AddColumn(const QString& iField, const QString& iCaption) {
  // The base setter is used so that five values don't report five changes. An empty caption is
  // replaced by the field's name, for the header as well.
  return qobject_cast<TIntSparkColumn*>(NewColumn([&](TComponent& c) {
    c.TComponent::SetValue("UID", QString::fromStdString(client::NewUID()));
    c.TComponent::SetValue("Field", iField);
    c.TComponent::SetValue("ColumnWidth", 80.0);
    c.TComponent::SetValue("FieldCaption", iCaption.isEmpty() ? iField : iCaption);
    c.TComponent::SetValue("Header", iCaption.isEmpty() ? iField : iCaption);
  }));
}

void TIntSpark::DeleteColumn(int iIndex) {
  TIntSparkColumn* c = Column(iIndex);
  if (!c) return;
  TEditScope edit(*this);
  // Noted before the result is cleared, to know at the end whether to ask for the data again.
  const bool was = FActive;
  // The remaining columns' DataIndex values fit only the old request, so result and data go before
  // the column does.
  ClearResult();
  FData.Clear();
  RemoveColumn(c, false);
  Rebuild();
  if (was) Connect();
  emit ViewChanged();
}

// No request is needed: a column carries its DataIndex along, so the loaded rows still fit after
// the move.
void TIntSpark::MoveColumn(int iFrom, int iTo) {
  TEditScope edit(*this);
  if (!ReorderColumn(iFrom, iTo)) return;
  Rebuild();
  emit ViewChanged();
}

int TIntSpark::AddValue(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                        const QString& iCaption) {
  // Only number kinds can be values; -1 tells the caller that nothing was added.
  if (!client::IsDoubleKind(iKind)) return -1;
  TEditScope edit(*this);
  QVariantList items = Values();
  items << QVariantMap{{"UID", QString::fromStdString(client::NewUID())},
                       {"Kind", KindName(iKind)},
                       {"FieldCalc", CalcName(iCalc)},
                       {"Field", iField.trimmed()},
                       {"FieldCaption", iCaption.isEmpty() ? iField : iCaption}};
  TComponent::SetValue("Values", items);
  CheckConnect();
  // The new entry is the last: with three values before, this returns 3.
  return int(items.size()) - 1;
}

int TIntSpark::CopyValue(int iItem, const QString& iCaption) {
  QVariantList items = Values();
  if (iItem < 0 || iItem >= items.size()) return -1;
  TEditScope edit(*this);
  const bool was = FActive;
  Disconnect();
  const QVariantMap old = items[iItem].toMap();
  QVariantMap copy;
  // Only these keys are copied, and only if the old entry has them, so a property left at its
  // default stays unset in the copy. UID and caption must be the copy's own.
  for (const char* name : {"Kind", "Field", "FieldCalc", "DateCalc", "DateOffset", "Groups", "Division",
                           "DivisionFixed", "Color", "Visible"})
    if (old.contains(name)) copy.insert(name, old.value(name));
  copy.insert("UID", QString::fromStdString(client::NewUID()));
  copy.insert("FieldCaption", iCaption);
  items << copy;
  TComponent::SetValue("Values", items);
  // The script finds groups by caption, so the copy needs its own group under the new caption to
  // look like the original.
  TComponent::SetValue("VisualScript", CopyVisualGroup(VisualScript(), Get(old, "FieldCaption").toString(), iCaption));
  if (was) Connect();
  return int(items.size()) - 1;
}

void TIntSpark::DeleteValue(int iIndex) {
  QVariantList items = Values();
  if (iIndex < 0 || iIndex >= items.size()) return;
  TEditScope edit(*this);
  // Done first, while the entry and with it the caption of its group can still be read.
  TComponent::SetValue("VisualScript",
                       DeleteVisualGroup(VisualScript(), Get(items[iIndex].toMap(), "FieldCaption").toString()));
  items.removeAt(iIndex);
  TComponent::SetValue("Values", items);
  CheckConnect();
}

void TIntSpark::MoveValue(int iFrom, int iTo) {
  QVariantList items = Values();
  if (iFrom < 0 || iFrom >= items.size() || iTo < 0 || iTo >= items.size() || iFrom == iTo) return;
  TEditScope edit(*this);
  // The entry is taken out and put in again at the target: moving 0 to 2 turns a, b, c into b, c,
  // a.
  items.move(iFrom, iTo);
  TComponent::SetValue("Values", items);
  // The request is built from the list in its order, so the loaded series no longer fit and are
  // asked for again.
  CheckConnect();
}

void TIntSpark::AddColumnOrValue(client::TFieldKind iKind, const QString& iField, const QString& iCaption) {
  // A dimension becomes a column and a number a summed value; other kinds are ignored.
  if (iKind == client::fkDimension)
    AddColumn(iField, iCaption);
  else if (client::IsDoubleKind(iKind))
    AddValue(iKind, client::fcSum, iField, iCaption);
}

// Makes the first column with a date or time dimension the chart, widens it and moves it to the
// end. Without a connection the dimensions can't be looked up, and the columns stay as they are.
void TIntSpark::InitChartColumn() {
  if (!DataHost().Runner || !DataHost().Connection) return;
  const inspector::TLookup lookup{*DataHost().Runner, *DataHost().Connection, inspector::hpPresenterRules};
  const auto [dates, times] = inspector::LoadDateTimeDimensions(lookup);
  for (TIntSparkColumn* c : SparkColumns()) {
    auto is = [&](const QStringList& l) { return l.contains(c->Field(), Qt::CaseInsensitive); };
    if (!is(dates) && !is(times)) continue;
    TEditScope edit(*this);
    // Set through the column's own SetValue, which also takes Chart off the other columns.
    c->SetValue("Chart", true);
    c->SetValue("ColumnWidth", 240.0);
    const auto columns = SparkColumns();
    MoveColumn(ColumnIndex(c), int(columns.size()) - 1);
    return;
  }
}

void TIntSpark::ChangeDimension(const QString& iDimension) { ChangeColumnDimension(false, iDimension); }

void TIntSpark::ChangeSparkDimension(const QString& iDimension) { ChangeColumnDimension(true, iDimension); }

void TIntSpark::ChangeColumnDimension(bool iChart, const QString& iDimension) {
  for (TIntSparkColumn* c : SparkColumns()) {
    if (c->Chart() != iChart) continue;
    // The same field apart from case and outer spaces is no change and saves the request.
    if (c->Field().trimmed().compare(iDimension.trimmed(), Qt::CaseInsensitive) == 0) return;
    TEditScope edit(*this);
    const bool was = FActive;
    Disconnect();
    // Written past the column's SetValue, so the three values lead to one request at the end, and
    // only if the grid was active.
    c->TComponent::SetValue("Field", iDimension);
    c->TComponent::SetValue("FieldCaption", iDimension);
    c->TComponent::SetValue("Header", iDimension);
    Rebuild();
    if (was) Connect();
    return;
  }
}

int TIntSpark::NumberBindingCount() const {
  int n = 0;
  // The test counts as 0 or 1. An entry without a kind counts as fkDouble.
  for (const QVariant& v : Values()) n += client::IsDoubleKind(KindOf(v.toMap(), client::fkDouble));
  return n;
}

void TIntSpark::ChangeDivision(client::TDivision iDivision) {
  QVariantList items = Values();
  bool changed = false;
  for (QVariant& v : items) {
    QVariantMap item = v.toMap();
    // An entry that doesn't say DivisionFixed counts as fixed and keeps its division; only those
    // with an explicit false follow the change.
    if (!client::IsDoubleKind(KindOf(item, client::fkDouble)) || DivisionOf(item) == iDivision ||
        Get(item, "DivisionFixed", true).toBool())
      continue;
    item.insert("Division", DivisionName(iDivision));
    v = item;
    changed = true;
  }
  // Nothing to change means no edit, no request and no modified mark.
  if (!changed) return;
  TEditScope edit(*this);
  TComponent::SetValue("Values", items);
  CheckConnect();
  MarkModified();
}

bool TIntSpark::UsesFilter(const QString& iName) const {
  if (TDataComponent::UsesFilter(iName)) return true;
  // A value can name filters in its own groups, besides those the base class looks through.
  for (const QVariant& v : Values())
    if (GroupsFindFilter(v.toMap().value("Groups").toList(), iName)) return true;
  return false;
}

bool TIntSpark::RemoveFilter(const QString& iName) {
  bool removed = TDataComponent::RemoveFilter(iName);
  QVariantList items = Values();
  for (QVariant& v : items) {
    QVariantMap item = v.toMap();
    QVariantList groups = item.value("Groups").toList();
    // The list is changed in place, but it is a copy taken out of the entry, so it has to be put
    // back into the entry and the entry into the list.
    if (GroupsDeleteFilter(groups, iName)) {
      item.insert("Groups", groups);
      v = item;
      removed = true;
    }
  }
  // Stored past the grid's SetValue, so removing a filter starts no request here.
  if (removed) TComponent::SetValue("Values", items);
  return removed;
}

// ---- settings ----

void TIntSpark::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool()) return;
  // The columns' sorting is part of the request, so the old data goes before it changes.
  Disconnect();
  LoadColumnSettings(iStore, [&](TDataColumn& c, const std::string& iSection) {
    // The present order is the default for reading, so a store without this key leaves the sorting
    // as it is.
    const std::string sort =
        iStore.ReadString(iSection, "Sort", client::SortOrderToCommandText(SortOf(ValuesOf(c), "SortOrder")));
    c.TComponent::SetValue("SortOrder", SortName(client::CommandTextToSortOrder(sort)));
  });
}

void TIntSpark::SaveSettings(client::TIniStore& ioStore) const {
  if (!Value("LoadSaveSettings").toBool()) return;
  SaveColumnSettings(ioStore, [&](const TDataColumn& c, const std::string& iSection) {
    // Written as the same command text that LoadSettings turns back into an order.
    ioStore.WriteString(iSection, "Sort", client::SortOrderToCommandText(SortOf(ValuesOf(c), "SortOrder")));
  });
}

// ---- the designer ----

void TIntSpark::Init(IDesignHost&) {
  InitGrid();
  SetValue("ColumnAutoWidth", true);
  // Rows start at 100 pixels, against the 21 the widget uses without a height, so that the charts
  // have room.
  SetValue("RowHeight", 100.0);
}

// The picked calculation is not used: a number added this way is summed.
void TIntSpark::AddPicked(client::TFieldKind iKind, client::TFieldCalc, const QString& iField,
                          const QString& iCaption) {
  AddColumnOrValue(iKind, iField, iCaption);
}

void TIntSpark::AfterDrop(IDesignHost& iHost, bool iData) {
  // If the table or the field window is declined, the grid stays as it is and isn't connected.
  if (!AskTable(iHost, iData)) return;
  if (iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this)) {
    // Has to follow the field window, which supplies the columns it searches, and precede Connect,
    // so that the chart is in the request.
    InitChartColumn();
    Connect();
  }
}

bool TIntSpark::OpenEditor(IDesignHost& iHost) {
  return iHost.DesignMode() && iHost.OpenEditorWindow("TEditorSparkForm", *this);
}

bool TIntSpark::AcceptsDrop(const TDropSource& iSource) const {
  return AcceptsNodeOrFilter(iSource, QStringList{"Dimension", "Double", "String", "Subtable", "Table"});
}

// A dimension becomes a column and a number a summed value, both captioned with their own name;
// the other kinds go to the handling all data components share.
bool TIntSpark::DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) {
  if (iKind == "Dimension") return AddColumn(iName, {}) != nullptr;
  if (iKind == "Double") return AddValue(client::fkDouble, client::fcSum, iName, {}) >= 0;
  return DropShared(iKind, iName, iOwner);
}

// ---- kinds ----

widgets::TKindDescriptor SparkKind() {
  return DataGridKind<TIntSpark>("TIntSpark", "Spark", kSparkIntOptions, SparkProperties(), 48, 205, MakeSparkView);
}

widgets::TKindDescriptor SparkColumnKind() {
  return DataColumnKind<TIntSparkColumn>("TIntSparkColumn", "Spark Column", ColumnProperties());
}

}  // namespace zelq::presenter

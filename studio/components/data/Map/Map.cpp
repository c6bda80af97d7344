/*
 * Shows the records of a table as markers on a map, one for each record whose location can be
 * read. The component turns its properties into request lines, remembers which reply column
 * belongs to which value item, and builds marker data from the reply; a signal then makes the view
 * replace its markers. Selections travel the other way: the view hands record numbers to the
 * component, which passes the matching cells to a drilldown filter. Zoom and centre live in the
 * component's properties, and the view writes them back when the user moves the map. The last
 * function registers component and view as one kind.
 */
#include "Map.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

#include "Groups/Groups.h"
#include "Shared/Shared.h"
#include "Table/Drilldown.h"
#include "Value/ValueItems.h"
#include "zelq/client/MapLines.h"
#include "zelq/data/Export.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using namespace zelq::model;

const char* const kMapIntOptions =
    "ioData,ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,"
    "ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioLayout,ioObject,ioObjectCustomize,ioObjectPrint,ioObjectExport,"
    "ioObjectZoom,ioOverview";

namespace {

// Serves twice: as the declared default of an item's Color and as the fallback when UpdateMap
// meets an item without one.
constexpr qlonglong kDefaultColor = 536870912;

QStringList Names(const std::vector<std::string>& iNames) {
  QStringList l;
  for (const std::string& n : iNames) l << QString::fromStdString(n);
  return l;
}

TPropertyInfo Ident(const QString& iName, const QString& iDefault, const QStringList& iValues, const QString& iType) {
  return Typed(IdentProperty(iName, iDefault, iValues), iType);
}

TPropertyInfo Float(const QString& iName, double iDefault) {
  TPropertyInfo p = FloatProperty(iName);
  p.Default = iDefault;
  return p;
}

// The value items' rows: the value's without Format, with Active and CustomizeDialog after the
// UID and the marker colour last.
std::vector<TPropertyInfo> MapItemProperties() {
  TPropertyInfo groups = components::GroupsProperty();
  groups.ItemClass = "TIntGroupItem";
  std::vector<TPropertyInfo> base = components::ValueItemProperties(components::vpStudio, groups), p;
  // Walks the shared rows in their order, so the map's own rows land at fixed places. Kind
  // defaults to fkDimension here, matching the fallback in ActiveOnlyForNumbers: an item without a
  // Kind counts as a dimension and is inactive.
  for (TPropertyInfo& row : base) {
    if (row.Name == "Format") continue;
    if (row.Name == "Kind") row.Default = "fkDimension";
    p.push_back(row);
    if (row.Name == "UID") {
      p.push_back(BoolProperty("Active", true));
      p.push_back(BoolProperty("CustomizeDialog", true));
    }
  }
  p.push_back(Typed(IntegerProperty("Color", kDefaultColor), "TColor"));
  return p;
}

std::vector<TPropertyInfo> MapProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, false));
  TPropertyInfo values = CollectionProperty("Values", MapItemProperties());
  values.ItemClass = "TIntMapValueItem";
  values.TypeName = "TIntMapValueCollection";
  // Border is only another face of BorderStyle: setting it to false stores bsNone. It is never
  // stored itself, so a file cannot hold two values that contradict each other.
  TPropertyInfo border = ComputedProperty(
      "Border", pkBool, "Boolean", [](const TComponent& c) { return c.Value("BorderStyle").toString() != "bsNone"; },
      [](TComponent& c, const QVariant& v) { return c.SetValue("BorderStyle", v.toBool() ? "bsSingle" : "bsNone"); });
  border.Stored = srNever;
  // Property() returns a row by value here, so the map's default of 5000 changes this copy alone.
  TPropertyInfo maxRecords = TDataView::Property("MaxRecords");
  maxRecords.Default = 5000;
  Append(p, {Ident("BorderStyle", "bsSingle", {"bsNone", "bsSingle"}, "TcxControlBorderStyle"),
             Float("ZoomLevel", 1),
             Float("CenterPoint.Latitude", 0),
             Float("CenterPoint.Longitude", 0),
             BoolProperty("NavigationPanel.Visible", true),
             IntegerProperty("NavigationPanel.Height", 0),
             BoolProperty("NavigationPanel.ShowCoordinates", true),
             TDataView::Property("Active"),
             border,
             TDataView::Property("Table"),
             TDataView::Property("Subtable"),
             StringProperty("Reference"),
             StringProperty("ReferenceFormat"),
             StringProperty("LocationFormat"),
             values,
             TDataView::Property("Filters"),
             TDataView::Property("GroupsToFilters"),
             TDataView::Property("Nulls"),
             TDataView::Property("Threads"),
             StringProperty("DrilldownFilter"),
             TDataView::Property("VisualScript"),
             maxRecords,
             TDataView::Property("CommandText"),
             TDataView::Property("CommandStatistic"),
             TDataView::Property("LoadSaveSettings"),
             BoolProperty("ItemBorder", true),
             Ident("ItemStyle", "isPushpin", Names(client::ItemStyleNames()), "TItemStyle"),
             Ident("ItemSize", "is32", Names(client::ItemSizeNames()), "TItemSize"),
             StringProperty("Printer"),
             TDataView::Property("PrinterCaption"),
             StringsProperty("Help")});
  return p;
}

// An item whose kind is no number is never active.
QVariantList ActiveOnlyForNumbers(QVariantList iItems) {
  for (QVariant& v : iItems) {
    QVariantMap item = v.toMap();
    const auto kind = client::TFieldKind(
        client::NameIndex(client::FieldKindNames(), item.value("Kind").toString().toStdString(), client::fkDimension));
    // A missing Active is filled in first, so two lists compare equal whether or not the flag was
    // written out. The second insert overwrites: a fkDimension item with Active true becomes
    // false, while a number item keeps its own setting.
    if (!item.contains("Active")) item.insert("Active", true);
    if (!client::IsDoubleKind(kind)) item.insert("Active", false);
    v = item;
  }
  return iItems;
}

// The lists equal but for the items' colours.
bool OnlyColours(const QVariantList& iOld, const QVariantList& iNew) {
  // Items are compared by position, so a changed order counts as more than a colour. Identical
  // lists also return true; the caller has to tell that case apart.
  if (iOld.size() != iNew.size()) return false;
  for (qsizetype i = 0; i < iOld.size(); ++i) {
    QVariantMap a = iOld[i].toMap(), b = iNew[i].toMap();
    a.remove("Color");
    b.remove("Color");
    if (a != b) return false;
  }
  return true;
}

QImage TransparentGround(QImage iImage) {
  // The drawing routines paint on fuchsia, their transparent colour.
  iImage = iImage.convertToFormat(QImage::Format_ARGB32);
  // qRgb sets alpha to 255, and the comparison is exact: only fully opaque fuchsia is cleared,
  // while a blended pixel one step away stays. The conversion above guarantees 32-bit pixels,
  // without which the QRgb pointer would misread the lines.
  const QRgb fuchsia = qRgb(255, 0, 255);
  for (int y = 0; y < iImage.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(iImage.scanLine(y));
    for (int x = 0; x < iImage.width(); ++x)
      if (line[x] == fuchsia) line[x] = 0;
  }
  return iImage;
}

}  // namespace

TIntMap::TIntMap(const TComponentClass& iClass, QObject* iParent)
    : TValueComponent(iClass, iParent, components::vpStudio) {}

// The table is checked first, so with both missing only the table is reported. Blanks alone count
// as empty.
bool TIntMap::CanConnect() {
  if (Table().trimmed().isEmpty()) {
    ShowInfo("No table.");
    return false;
  }
  if (Reference().trimmed().isEmpty()) {
    ShowInfo("No dimension.");
    return false;
  }
  return true;
}

std::vector<std::string> TIntMap::RequestLines() {
  client::TMapHead h;
  h.Records = RecordsHead();
  h.Reference = Reference().trimmed().toStdString();
  h.ReferenceFormat = Value("ReferenceFormat").toString().toStdString();
  h.LocationFormat = Value("LocationFormat").toString().toStdString();
  client::TMapRequest r = client::MapRequestLines(h, components::ValueBindings(Values(), this));
  // Entry i is the reply column of value item i. UpdateMap relies on this pairing, so FFields has
  // to be renewed with every request built from Values().
  FFields = r.Fields;
  return r.Lines;
}

void TIntMap::Disconnect() {
  if (!IsActive()) return;
  // The base disconnects first, so that UpdateMap already sees the new state. An inactive map
  // returns above without emitting anything.
  TDataView::Disconnect();
  UpdateMap();
}

// These properties shape the reply. ItemStyle, ItemSize and ItemBorder are absent because AfterSet
// only redraws for them, and Reference is absent because SetValue handles it.
bool TIntMap::Reconnects(const QString& iName) const {
  return iName == "Subtable" || iName == "Filters" || iName == "GroupsToFilters" || iName == "Threads" ||
         iName == "Nulls" || iName == "VisualScript" || iName == "Values" || iName == "MaxRecords" ||
         iName == "ReferenceFormat" || iName == "LocationFormat";
}

bool TIntMap::SetValue(const QString& iName, const QVariant& iValue) {
  // While Reading() holds, values pass to the base as they come, without the normalising, trimming
  // and zoom clamping below.
  if (Reading()) return TDataView::SetValue(iName, iValue);
  if (iName == "Values") {
    // Both sides get their Active flags completed before the comparison; otherwise a flag that is
    // merely missing from one list would look like a real change.
    const QVariantList old = ActiveOnlyForNumbers(Values());
    const QVariantList items = ActiveOnlyForNumbers(NormalisedValues(iValue.toList()));
    if (OnlyColours(old, items)) {
      // A colour redraws the markers; the values stay those of the last reply.
      if (old == items) return false;
      // Store avoids TDataView::SetValue, where a change of Values is one of those Reconnects()
      // names.
      Store("Values", items);
      UpdateMap();
      return true;
    }
    return TDataView::SetValue(iName, items);
  }
  if (iName == "Reference" || iName == "DrilldownFilter") {
    const QString value = iValue.toString().trimmed();
    if (value == Value(iName).toString()) return false;
    Store(iName, value);
    if (iName == "Reference") {
      // The markers belong to the old dimension, so the map is deactivated and emptied. A new
      // DrilldownFilter leaves data and markers alone, because it is read only when a selection is
      // made.
      TDataView::SetValue("Active", false);
      FMarkers.clear();
      FHasRect = false;
      emit MarkersChanged();
    }
    return true;
  }
  // Zoom levels are whole numbers held in a float property: 3.6 is rounded to 4 and then clamped
  // to the permitted range.
  if (iName == "ZoomLevel") return TDataView::SetValue(iName, double(map::ClampZoom(qRound(iValue.toDouble()))));
  return TDataView::SetValue(iName, iValue);
}

void TIntMap::AfterSet(const QString& iName, const QVariant& iOld) {
  TDataView::AfterSet(iName, iOld);
  if (iName == "ItemBorder" || iName == "ItemStyle" || iName == "ItemSize") UpdateMap();
}

void TIntMap::Messenger(const TMessenger& iNotice) {
  TDataView::Messenger(iNotice);
  // After the worksheet is shown: the markers all in view (the view has its size by then).
  if (iNotice.Kind == mkFrameLoaded)
    QTimer::singleShot(0, this, [self = QPointer<TIntMap>(this)] {
      if (self) self->DoZoom();
    });
}

// ---- the markers ----

void TIntMap::UpdateMap() {
  // Clearing comes first, so that the early return leaves an empty map. The reply needs at least
  // two columns: column 0 gives the caption, column 1 the location.
  FMarkers.clear();
  FHasRect = false;
  const client::TCommandTable* table = ActiveTable();
  if (!table || table->FieldCount() < 2) {
    emit MarkersChanged();
    return;
  }
  FUpdating = true;
  // An unknown style name falls back to index 0, which draws no picture and needs no value
  // columns. An unknown size falls back to index 2.
  const int style = client::NameIndex(client::ItemStyleNames(), Value("ItemStyle").toString().toStdString(), 0);
  const int edge =
      client::ItemSizePixels(client::NameIndex(client::ItemSizeNames(), Value("ItemSize").toString().toStdString(), 2));
  const bool border = Value("ItemBorder").toBool();
  std::vector<int> columns;
  std::vector<std::uint32_t> colours;
  if (style != 0) {
    const QVariantList items = Values();
    for (qsizetype i = 0; i < items.size() && i < qsizetype(FFields.size()); ++i) {
      const QVariantMap item = items[i].toMap();
      const int column = FFields[std::size_t(i)];
      // Skips items without a usable column and inactive ones. Columns and colours are pushed
      // together and stay parallel, so each bar or slice keeps its item's colour.
      if (column < 0 || column >= table->FieldCount() || !item.value("Active", true).toBool()) continue;
      columns.push_back(column);
      colours.push_back(std::uint32_t(item.value("Color", kDefaultColor).toLongLong()));
    }
  }
  double low = 0, high = 0;
  // This style draws against one range shared by all records, so the range must be known before
  // the first picture. The first value seeds both ends: 5 and 9 give 5 to 9, not 0 to 9. Records
  // without a readable location count too, though they get no marker.
  if (style == 2 && !columns.empty()) {
    bool first = true;
    for (int r = 0; r < table->RecordCount(); ++r)
      for (int c : columns) {
        const double v = table->Number(r, c);
        low = first ? v : std::min(low, v);
        high = first ? v : std::max(high, v);
        first = false;
      }
  }
  std::string scratch;
  std::vector<double> values(columns.size());
  FMarkers.reserve(std::size_t(table->RecordCount()));
  for (int r = 0; r < table->RecordCount(); ++r) {
    // The scratch buffer is shared by all text reads, so the place is fully parsed before the
    // caption is fetched.
    const auto place = client::ReadLocation(table->AsText(r, 1, scratch));
    if (!place) continue;
    TMapMarkerData m;
    m.Place = {place->Latitude, place->Longitude};
    m.Caption = QString::fromUtf8(client::CellValuePart(table->AsText(r, 0, scratch)));
    // Keeps the row number, because skipped records make marker positions differ from rows: if row
    // 1 has no place, row 2 becomes the second marker but still carries 2.
    m.Record = r;
    if (style != 0) {
      for (std::size_t c = 0; c < columns.size(); ++c) values[c] = table->Number(r, columns[c]);
      const QSize size(edge, edge);
      m.Picture = TransparentGround(style == 1   ? DrawMiniBars(size, border, values, colours)
                                    : style == 2 ? DrawMiniBarsRange(size, border, values, low, high, colours)
                                                 : DrawMiniPie(size, border, values, colours));
    }
    // The first place starts the rectangle and later ones widen it. Widening from an unset
    // rectangle would draw a point into view that no record has.
    if (!FHasRect)
      FRect = map::TGeoRect::Of(m.Place);
    else
      FRect.Widen(m.Place);
    FHasRect = true;
    FMarkers.push_back(std::move(m));
  }
  // FUpdating stays set during the signal. The view clears and refills its markers in response,
  // and a selection change caused by that must not start a drilldown.
  emit MarkersChanged();
  FUpdating = false;
}

void TIntMap::DoZoom() {
  if (IsActive() && !FMarkers.empty()) emit ZoomRequested();
}

void TIntMap::DrilldownRecords(const std::vector<int>& iRecords) {
  const client::TCommandTable* table = ActiveTable();
  if (FUpdating || !table || iRecords.empty() || Value("DrilldownFilter").toString().isEmpty()) return;
  TComponent* target = nullptr;
  IFilter* filter = components::DrilldownFilter(*this, &target);
  if (!filter) return;
  // The cells are copied into strings of their own, since the next AsText call may reuse the
  // scratch buffer. Row numbers outside the current table are dropped.
  std::vector<std::string> cells;
  std::string scratch;
  for (int r : iRecords)
    if (r >= 0 && r < table->RecordCount()) cells.emplace_back(table->AsText(r, 0, scratch));
  QStringList entries;
  for (const std::string& e : client::DrilldownItems(cells, filter->FilterKind() == fkTreeFilter))
    entries << QString::fromStdString(e);
  components::DrilldownInto(*filter, *target, Reference(), entries);
}

void TIntMap::Drilldown() { DrilldownRecords(FSelected); }

bool TIntMap::Export(bool iDialog, const QString& iFile) {
  // Picture is set by the view, so a map without a view has nothing to export.
  if (!Picture) return false;
  QPointer<TIntMap> self(this);
  // The QPointer lets the function notice that the map has gone while a dialog was open. Extension
  // and picture are checked before an existing file is removed, so a refused kind such as
  // "plan.svg" leaves the old file in place.
  auto write = [self](const QString& iName) {
    const QString ext = QFileInfo(iName).suffix().toLower();
    if (!self || !self->Picture || (ext != "png" && ext != "bmp")) return data::esUnknownKind;
    if (QFileInfo::exists(iName) && !QFile::remove(iName)) return data::esDeleteFailed;
    return data::WriteImageFile(self->Picture(), iName) ? data::esWritten : data::esWriteFailed;
  };
  auto show = [](const QString& iMessage) { ShowInfo(iMessage); };
  if (iFile.isEmpty() && iDialog) {
    // SVG is taken off the list because write accepts only png and bmp.
    std::vector<data::TExportKind> kinds;
    for (const data::TExportKind& k : data::ExportKinds(data::erChart))
      if (k.Extension != ".svg") kinds.push_back(k);
    return widgets::ExportWithSaveDialog(DataHost().Window, kinds, Name(), write, show);
  }
  if (iFile.isEmpty()) return false;
  // With a file name given, no save dialog opens; iDialog then only decides whether the outcome
  // goes to ShowExportFailure.
  const data::TExportStatus status = write(iFile);
  if (iDialog) widgets::ShowExportFailure(status, iFile, show);
  return status == data::esWritten;
}

QStringList TIntMap::DirectFields(const QStringList& iKinds) const {
  QStringList fields;
  // The reference counts as a field of kind fkDimension and comes before the values. An empty kind
  // list asks for all fields.
  if (iKinds.isEmpty() || iKinds.contains("fkDimension")) fields << Reference();
  return fields + components::ValueCaptions(Values(), iKinds);
}

// ---- settings ----

void TIntMap::SaveSettings(client::TIniStore& ioStore) const {
  if (!Value("LoadSaveSettings").toBool()) return;
  // Settings are kept per map name, table and item UID, so the same map on another table has its
  // own set.
  const std::string name = Name().toStdString(), table = Table().toStdString();
  components::SaveValueItemSettings(
      ioStore, Values(), [&](const QString& iUID) { return client::MapItemSection(name, table, iUID.toStdString()); });
}

void TIntMap::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool()) return;
  // Disconnects before the items change, since markers and FFields still describe the old ones.
  // Store then writes them without SetValue's handling, and the map stays disconnected even when
  // no settings were found.
  Disconnect();
  const std::string name = Name().toStdString(), table = Table().toStdString();
  QVariantList items = Values();
  if (components::LoadValueItemSettings(
          iStore, items, [&](const QString& iUID) { return client::MapItemSection(name, table, iUID.toStdString()); }))
    Store("Values", ActiveOnlyForNumbers(NormalisedValues(items)));
}

// ---- the designer ----

void TIntMap::Init(IDesignHost&) {
  Store("Align", "alClient");
  // The property's own default is true, so this applies only to maps set up through Init; a file
  // that omits the property still reads true.
  Store("NavigationPanel.ShowCoordinates", false);
}

void TIntMap::AfterDrop(IDesignHost& iHost, bool iData) {
  // The steps build on each other: the table chosen here supplies the filters, and only then is
  // the dimension asked for. Declining an editor ends the sequence, but what earlier steps set
  // stays.
  if (!iHost.OpenEditorWindow("TEditorTableReferenceForm", *this)) return;
  TFrame* frame = Frame();
  if (iData && frame && DataHost().Runner && DataHost().Connection)
    frame->SetProperty(
        *this, "Filters",
        inspector::AddTableFilters({*DataHost().Runner, *DataHost().Connection, inspector::hpStudioRules}, *frame,
                                   Value("Filters").toList(), Table()));
  if (!iHost.OpenEditorWindow("TEditorTableDimensionReferenceForm", *this)) return;
  iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this);
}

bool TIntMap::OpenEditor(IDesignHost& iHost) {
  TFrame* f = Frame();
  // A map without a frame counts as unlocked.
  return iHost.DesignMode() && !(f && f->Locked()) && iHost.OpenEditorWindow("TEditorMapForm", *this);
}

bool TIntMap::AcceptsDrop(const TDropSource& iSource) const {
  if (iSource.Kind == dkDatabaseObject)
    return QStringList{"Dimension", "Double", "Subtable", "Table"}.contains(iSource.NodeKind);
  // A component decides for itself whether it may land on a map, through ioDropToMap among its
  // class's options.
  if (iSource.Kind == dkComponent) return iSource.Class && iSource.Class->IntOptions.contains("ioDropToMap");
  return false;
}

// ---- the view ----

std::unique_ptr<map::ITileSource> SettingsTileSource() {
  const client::TIniStore store = DataStore();
  const auto read = [&store](const char* iKey) { return QString::fromStdString(store.ReadString("Map", iKey, "")); };
  const QString temp =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/CalverinStudio/Temp/MapTiles";
  return map::MakeTileSource(read("TileSource"), read("TileFolder"), read("TileUrl"), temp);
}

TIntMapView::TIntMapView(TIntMap& iMap, QWidget* iParent) : TMapView(iParent), FMap(&iMap) {
  setObjectName(iMap.Name());
  SetTileSource(SettingsTileSource());
  // The lambda holds a bare pointer to this view, which is why the destructor takes it back.
  iMap.Picture = [this] { return TMapView::Picture(); };
  connect(&iMap, &TIntMap::MarkersChanged, this, &TIntMapView::Rebuild);
  connect(&iMap, &TIntMap::ZoomRequested, this, [this] {
    // A hidden map (a page not shown yet) has no size to fit: it zooms when it is shown.
    FZoomPending = !isVisible();
    if (!FZoomPending && FMap && FMap->HasPlaces()) ZoomToGeoRect(FMap->PlacesRect());
  });
  connect(&iMap, &TIntMap::ViewChanged, this, [this] {
    if (!FMap) return;
    // Applying properties may move the view; the flag keeps TakeView from writing such a move back
    // into the component.
    FApplying = true;
    SetNavigationPanelVisible(FMap->Value("NavigationPanel.Visible").toBool());
    NavigationPanel().SetShowCoordinates(FMap->Value("NavigationPanel.ShowCoordinates").toBool());
    FApplying = false;
  });
  connect(this, &TMapView::SelectionChanged, this, [this] {
    // Only a selection in a visible view, outside a marker rebuild, leads to a drilldown. The
    // records are stored first because Drilldown() reads them from the component.
    if (!FMap || FMap->Updating() || !isVisible()) return;
    std::vector<int> records;
    for (const map::TMapMarker* m : SelectedMarkers()) records.push_back(m->Tag());
    FMap->SetSelectedRecords(records);
    FMap->Drilldown();
  });
  connect(this, &TMapView::UserMoved, this, [this] { TakeView(); });
  SetNavigationPanelVisible(iMap.Value("NavigationPanel.Visible").toBool());
  NavigationPanel().SetShowCoordinates(iMap.Value("NavigationPanel.ShowCoordinates").toBool());
  SetZoomLevel(int(iMap.Value("ZoomLevel").toDouble()));
  SetCenterPoint({iMap.Value("CenterPoint.Latitude").toDouble(), iMap.Value("CenterPoint.Longitude").toDouble()});
  // The signals were connected only just now, so markers built before this view existed have to be
  // fetched once by hand.
  Rebuild();
}

TIntMapView::~TIntMapView() {
  // Without this, a later Export would call into a destroyed view; with it, Export returns false.
  if (FMap) FMap->Picture = nullptr;
}

void TIntMapView::showEvent(QShowEvent* iEvent) {
  TMapView::showEvent(iEvent);
  if (!FMap) return;
  // A postponed fit to the markers takes precedence over the stored centre. The centre is set
  // again only at the first showing, so coming back to a page keeps the place the user moved to.
  if (FZoomPending && FMap->HasPlaces()) {
    FZoomPending = false;
    ZoomToGeoRect(FMap->PlacesRect());
  } else if (!FShown) {
    // Made before it had its size: the centre again, now that the middle is where it will be.
    SetCenterPoint({FMap->Value("CenterPoint.Latitude").toDouble(), FMap->Value("CenterPoint.Longitude").toDouble()});
  }
  FShown = true;
}

// Where a user looks is kept in the component without a worksheet edit: the file then holds
// the view as it was left, and looking around marks nothing modified.
void TIntMapView::TakeView() {
  if (!FMap || FApplying) return;
  const map::TGeoPoint c = CenterPoint();
  // The qualified calls go past the SetValue overrides of TIntMap and TDataView, so the values are
  // kept as the view reports them.
  FMap->TComponent::SetValue("ZoomLevel", double(ZoomLevel()));
  FMap->TComponent::SetValue("CenterPoint.Latitude", c.Latitude);
  FMap->TComponent::SetValue("CenterPoint.Longitude", c.Longitude);
}

void TIntMapView::Rebuild() {
  // Old markers go even when the component no longer exists. The record number passed last to
  // AddMarker comes back as the marker's tag when it is selected.
  ClearMarkers();
  if (!FMap) return;
  for (const TMapMarkerData& m : FMap->MarkerData()) AddMarker(m.Place, m.Caption, m.Picture, m.Record);
}

namespace {
QWidget* MakeMapView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* m = qobject_cast<TIntMap*>(&iComponent);
  // Another kind of component gets a plain widget, so the caller always receives something it can
  // place.
  QWidget* w = m ? static_cast<QWidget*>(new TIntMapView(*m, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}
}  // namespace

widgets::TKindDescriptor MapKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prStudio, "TIntMap");
  c.IntOptions = kMapIntOptions;
  c.Properties = MapProperties();
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntMap(cls, p); };
  c.SettingsHolder = true;
  c.Palette.FollowUp = "AfterDropData";
  // The catalogue's own inspector list wins; the studio's column only fills an empty one.
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn("TIntMap");
  return widgets::ProgramRow(iTable, widgets::prStudio, std::move(c), MakeMapView);
}

}  // namespace zelq::studio

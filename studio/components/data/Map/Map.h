#pragma once
// The studio's geographic map TIntMap: the items of one dimension as markers at their places.
// One CONSOLIDATE RECORDS brings a record per item with its caption (column 0), its location
// text (column 1) and a column per number value item; every record whose location reads as a
// place becomes a marker: a pushpin, or a picture of mini bars, scaled mini bars or a mini pie
// of its active items' values. A selection of markers hands their items to the worksheet's
// filter that DrilldownFilter names.
//
// The component keeps what the markers are (TMapMarkerData) and the rectangle around them; the
// view (TIntMapView) shows them over the tile source the program's settings name (section
// "Map": TileSource None|Folder|Url, TileFolder, TileUrl), never one the worksheet names. The
// worksheet keeps the view's ZoomLevel, CenterPoint and NavigationPanel.
// User-interface thread only; a request blocks it from sending to reply.
#include <QImage>
#include <QPointer>
#include <vector>

#include "Value/ValueComponent.h"
#include "zelq/map/MapView.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/studio/DataView.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::studio {

struct TMapMarkerData {
  map::TGeoPoint Place;
  QString Caption;
  QImage Picture;  // null: a pushpin
  int Record = -1;
};

class TIntMap : public components::TValueComponent<TDataView>,
                public model::ISettingsHolder,
                public model::IDrilldownTarget,
                public model::IExportable {
  Q_OBJECT
  Q_INTERFACES(
      zelq::model::IDirectValueSource zelq::model::IDivisionTarget zelq::model::ISettingsHolder
          zelq::model::IFieldTarget zelq::model::INodeDropTarget zelq::model::IDrilldownTarget zelq::model::IExportable)
public:
  TIntMap(const model::TComponentClass& iClass, QObject* iParent);

  QString Reference() const { return Value("Reference").toString(); }
  // What the markers are since the last rebuild, and whether any place was found.
  const std::vector<TMapMarkerData>& MarkerData() const { return FMarkers; }
  bool HasPlaces() const { return FHasRect; }
  const map::TGeoRect& PlacesRect() const { return FRect; }
  // On while the markers are rebuilt: a selection then is none of the user's.
  bool Updating() const { return FUpdating; }

  // Rebuilds the markers from the last reply (none while inactive); the view follows.
  void UpdateMap();
  // When active with markers: the view zooms to their rectangle.
  void DoZoom();
  // The selected markers' records hand their items to the DrilldownFilter.
  void DrilldownRecords(const std::vector<int>& iRecords);
  void Drilldown() override;
  // The markers' records selected in the view (as the view reports them).
  void SetSelectedRecords(std::vector<int> iRecords) { FSelected = std::move(iRecords); }

  // The map as shown, written as PNG or BMP: with iDialog and no file through the save dialog,
  // a failure then shown; false without a shown map or for another kind of file.
  bool Export(bool iDialog, const QString& iFile);
  void ExportWithDialog() override { Export(true, {}); }
  // What the shown map looks like (set by its view while it lives).
  std::function<QImage()> Picture;
  // Reference (when dimensions are asked for) before the value items' captions.
  QStringList DirectFields(const QStringList& iKinds) const override;

  // ---- settings ----
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;

  // ---- the designer ----
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;

  bool SetValue(const QString& iName, const QVariant& iValue) override;
  void Disconnect() override;
  void Messenger(const model::TMessenger& iNotice) override;

signals:
  void MarkersChanged();
  void ZoomRequested();

protected:
  bool CanConnect() override;
  std::vector<std::string> RequestLines() override;
  void AfterConnect() override { UpdateMap(); }
  bool Reconnects(const QString& iName) const override;
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  bool TakeTable(const QString& iTable, const QString& iSubtable) override {
    return SetTableSubtable(iTable, iSubtable);
  }

private:
  std::vector<TMapMarkerData> FMarkers;
  std::vector<int> FSelected;
  map::TGeoRect FRect;
  bool FHasRect = false;
  bool FUpdating = false;
};

// The map over the program's tile source, its markers those of the component. A user's
// selection goes to the component's drill-down; the view's zoom, centre and panel are the
// component's ZoomLevel, CenterPoint and NavigationPanel.
class TIntMapView : public map::TMapView {
  Q_OBJECT
public:
  TIntMapView(TIntMap& iMap, QWidget* iParent);
  ~TIntMapView() override;
  void Rebuild();

protected:
  void showEvent(QShowEvent* iEvent) override;

private:
  void TakeView();
  QPointer<TIntMap> FMap;
  bool FApplying = false;
  bool FZoomPending = false, FShown = false;
};

// The tile source of the program's settings (the data store's section "Map").
std::unique_ptr<map::ITileSource> SettingsTileSource();

widgets::TKindDescriptor MapKind(const widgets::TKindTable& iTable);
extern const char* const kMapIntOptions;

}  // namespace zelq::studio

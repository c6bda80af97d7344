#pragma once
// The geographic map: a QGraphicsView whose scene is the world in pixels of the current zoom
// level. The tile layer is the view's background, painted from the tile source tile by tile;
// the marker layer holds pushpins with captions and picture markers, each at its place and
// moved when the zoom changes. A click selects a marker, Ctrl+click adds or removes one, a drag
// with Shift (or Ctrl) held spans a rubber band over markers; a plain drag pans, the wheel zooms
// around the pointer, and the navigation panel pans and zooms by buttons. Every change of the
// selection that a user makes emits SelectionChanged once; building markers emits nothing.
//
// User-interface thread only.
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImage>
#include <QPointer>
#include <memory>
#include <vector>

#include "zelq/map/Mercator.h"
#include "zelq/map/TileSource.h"
#include "zelq/widgets/UiTestDriver.h"

class QLabel;
class QToolButton;

namespace zelq::map {

// One marker: a pushpin (no picture) or a picture centred on its place, with its caption, and
// the tag its owner gives (the record number).
class TMapMarker : public QGraphicsItem {
public:
  TMapMarker(const TGeoPoint& iPlace, QString iCaption, QImage iPicture, int iTag);
  const TGeoPoint& Place() const { return FPlace; }
  const QString& Caption() const { return FCaption; }
  const QImage& Picture() const { return FPicture; }
  int Tag() const { return FTag; }
  QRectF boundingRect() const override { return FBounds; }
  QPainterPath shape() const override;
  // Markers are painted by the map's marker layer, not one by one by the scene.
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
  // The marker as it shows (selected or not), painted once and kept: its top left corner is
  // boundingRect()'s.
  const QImage& Look();

private:
  void PaintLook(QPainter& iPainter) const;
  TGeoPoint FPlace;
  QString FCaption;
  QImage FPicture;
  int FTag;
  QRectF FBounds, FMark, FText;
  QImage FLook;
  bool FLookSelected = false;
};

class TMapView;

// The panel over the map's top left corner: four pan buttons, zoom in and out, the zoom level,
// and (when shown) the place under the pointer.
class TMapNavigationPanel : public QWidget {
  Q_OBJECT
public:
  explicit TMapNavigationPanel(TMapView& iMap);
  void SetShowCoordinates(bool iShow);
  bool ShowCoordinates() const { return FShowCoordinates; }
  void Refresh();
  void ShowPlace(const TGeoPoint& iPlace);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QToolButton* Button(const char* iName, const QString& iText, const QString& iTip);
  TMapView& FMap;
  QLabel* FZoom = nullptr;
  QLabel* FPlace = nullptr;
  bool FShowCoordinates = true;
};

class TMapView : public QGraphicsView, public widgets::IShownData {
  Q_OBJECT
public:
  explicit TMapView(QWidget* iParent = nullptr);
  ~TMapView() override;

  // ---- the tile layer ----
  void SetTileSource(std::unique_ptr<ITileSource> iSource);
  ITileSource& TileSource() const { return *FSource; }

  // ---- where the map looks ----
  int ZoomLevel() const { return FZoom; }
  void SetZoomLevel(int iZoom);
  TGeoPoint CenterPoint() const;
  void SetCenterPoint(const TGeoPoint& iCenter);
  // The largest zoom at which the rectangle (and the markers at its corners) shows whole, centred.
  void ZoomToGeoRect(const TGeoRect& iRect);
  // Moves the view by pixels (the pan buttons, a drag).
  void Pan(int iDx, int iDy);
  // Zoom one level in or out keeping the place under iAnchor (viewport pixels) where it is.
  void ZoomStep(int iSteps, QPoint iAnchor);
  // The place under a viewport pixel, and the viewport pixel of a place.
  TGeoPoint PlaceAt(QPoint iViewport) const;
  QPointF ViewportPoint(const TGeoPoint& iPlace) const;

  // ---- the marker layer ----
  void ClearMarkers();
  TMapMarker* AddMarker(const TGeoPoint& iPlace, const QString& iCaption, const QImage& iPicture, int iTag);
  const std::vector<TMapMarker*>& Markers() const { return FMarkers; }
  std::vector<TMapMarker*> SelectedMarkers() const;
  // Selects exactly these markers, as a user would (SelectionChanged follows once).
  void SelectMarkers(const std::vector<TMapMarker*>& iMarkers);

  TMapNavigationPanel& NavigationPanel() const { return *FPanel; }
  void SetNavigationPanelVisible(bool iVisible);

  // The map as shown (without the panel) written as PNG or BMP by the file's extension; false
  // with a message in oError for another extension or a failed write.
  bool ExportPicture(const QString& iFile, QString* oError = nullptr) const;
  QImage Picture() const;

  // {"tileSource", "zoom", "markers": [{"caption", "lat", "lon", "selected", "x", "y"}]}, x and
  // y the marker's place in the map's pixels.
  QJsonObject ShownData() const override;

signals:
  void SelectionChanged();
  void ZoomChanged(int iZoom);
  // A user moved or zoomed the map (a drag, the wheel, the panel's buttons).
  void UserMoved();

protected:
  void drawBackground(QPainter* iPainter, const QRectF& iRect) override;
  // The marker layer: each marker's kept picture, in the order they were added.
  void drawForeground(QPainter* iPainter, const QRectF& iRect) override;
  void wheelEvent(QWheelEvent* iEvent) override;
  void mousePressEvent(QMouseEvent* iEvent) override;
  void mouseMoveEvent(QMouseEvent* iEvent) override;
  void mouseReleaseEvent(QMouseEvent* iEvent) override;
  void resizeEvent(QResizeEvent* iEvent) override;

private:
  void ApplyZoom(int iZoom, const TGeoPoint& iKeep, QPointF iAt);
  void PlaceMarkers();
  void TakeSelection();
  std::unique_ptr<ITileSource> FSource;
  QGraphicsScene* FScene = nullptr;
  TMapNavigationPanel* FPanel = nullptr;
  std::vector<TMapMarker*> FMarkers;
  int FZoom = 3;
  bool FQuiet = false;  // markers are being built or selected by the program
  bool FPressSelection = false;
  QList<QGraphicsItem*> FSelectionBefore;
  QPoint FPressAt;
  bool FPressOnGround = false;
};

}  // namespace zelq::map

/*
 * Draws a pannable world map with markers and turns mouse and wheel input into view changes and
 * selections. The scene is the world in pixels at the current zoom and the view itself is never
 * scaled, so ApplyZoom makes a zoom by resizing the scene, moving the markers and centring again.
 * Painting takes tiles from the source in drawBackground and kept marker pictures in
 * drawForeground. FQuiet and FPressSelection hold back the scene's own selection signals, so that
 * a click, a drag or a call of SelectMarkers ends in at most one SelectionChanged.
 */
#include "zelq/map/MapView.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

namespace zelq::map {

namespace {

const QColor kOutside(200, 206, 212);
const QColor kGround(236, 232, 220);
const QColor kSelected(0, 120, 215);

// A local static, so the application's font is read at the first call and not at program start,
// before a QApplication exists. A later change of that font does not reach the captions.
const QFont& CaptionFont() {
  static const QFont font = [] {
    QFont f = QApplication::font();
    f.setPointSizeF(8);
    return f;
  }();
  return font;
}

const QFontMetricsF& CaptionMetrics() {
  static const QFontMetricsF metrics(CaptionFont());
  return metrics;
}

}  // namespace

// ---- the marker ----

TMapMarker::TMapMarker(const TGeoPoint& iPlace, QString iCaption, QImage iPicture, int iTag)
    : FPlace(iPlace), FCaption(std::move(iCaption)), FPicture(std::move(iPicture)), FTag(iTag) {
  setFlag(ItemIsSelectable);
  // The scene only finds and selects markers; the map's marker layer paints them, each from a
  // picture kept for it, so that thousands cost a copy each and no per-item drawing.
  setFlag(ItemHasNoContents);
  const QFontMetricsF& m = CaptionMetrics();
  const QSizeF text = FCaption.isEmpty() ? QSizeF() : QSizeF(m.horizontalAdvance(FCaption) + 6, m.height() + 2);
  if (FPicture.isNull()) {
    // The pin's tip is the place; the caption beside its head.
    FMark = QRectF(-7, -28, 14, 28);
    // Rectangles are relative to the place at (0, 0). The box is centred on the pin's head at y =
    // -21: a text height of 15 runs from -28.5 to -13.5.
    FText = text.isEmpty() ? QRectF() : QRectF(QPointF(9, -21 - text.height() / 2), text);
  } else {
    const QSizeF s = FPicture.size();
    FMark = QRectF(QPointF(-s.width() / 2, -s.height() / 2), s);
    FText = text.isEmpty() ? QRectF() : QRectF(QPointF(-text.width() / 2, s.height() / 2 + 1), text);
  }
  // The 2 pixels on each side hold the selection frame: PaintLook draws it 1 pixel outside FMark
  // with a pen 2 wide, which reaches exactly 2 out. Look's image is cut to these bounds, so a
  // wider pen needs a wider margin.
  FBounds = FMark.united(FText).adjusted(-2, -2, 2, 2);
}

// The scene tests this shape for clicks and the rubber band. As two rectangles it leaves out the
// strip between the pin (up to x = 7) and its caption (from x = 9), which the bounds include.
QPainterPath TMapMarker::shape() const {
  QPainterPath p;
  p.addRect(FMark);
  if (!FText.isEmpty()) p.addRect(FText);
  return p;
}

// Paints on the first call and again only when the selection state has changed since. Caption,
// picture and bounds are fixed by the constructor, so nothing else can make the kept image stale.
const QImage& TMapMarker::Look() {
  const bool selected = isSelected();
  if (!FLook.isNull() && FLookSelected == selected) return FLook;
  // toSize rounds, so a width of 40.4 gives 40; the added pixel keeps the fraction from being cut
  // off.
  const QSize size = FBounds.size().toSize() + QSize(1, 1);
  FLook = QImage(size, QImage::Format_ARGB32_Premultiplied);
  FLook.fill(Qt::transparent);
  QPainter p(&FLook);
  p.translate(-FBounds.topLeft());
  PaintLook(p);
  FLookSelected = selected;
  return FLook;
}

void TMapMarker::PaintLook(QPainter& iPainter) const {
  QPainter* p = &iPainter;
  const bool selected = isSelected();
  p->setRenderHint(QPainter::Antialiasing);
  if (FPicture.isNull()) {
    p->setPen(QPen(QColor(60, 60, 60), 2));
    p->drawLine(QPointF(0, -16), QPointF(0, 0));
    p->setPen(QPen(selected ? kSelected : QColor(120, 0, 0), selected ? 2.5 : 1));
    p->setBrush(selected ? QColor(255, 170, 0) : QColor(220, 30, 30));
    p->drawEllipse(QPointF(0, -21), 6, 6);
  } else {
    p->drawImage(FMark.topLeft(), FPicture);
    if (selected) {
      p->setPen(QPen(kSelected, 2));
      p->setBrush(Qt::NoBrush);
      p->drawRect(FMark.adjusted(-1, -1, 1, 1));
    }
  }
  if (FText.isEmpty()) return;
  p->setPen(selected ? QPen(kSelected, 1.5) : QPen(QColor(0, 0, 0, 90), 1));
  p->setBrush(QColor(255, 255, 255, 225));
  p->drawRoundedRect(FText, 3, 3);
  p->setFont(CaptionFont());
  p->setPen(Qt::black);
  p->drawText(FText, Qt::AlignCenter, FCaption);
}

// ---- the navigation panel ----

TMapNavigationPanel::TMapNavigationPanel(TMapView& iMap) : QWidget(&iMap), FMap(iMap) {
  setObjectName("NavigationPanel");
  struct Row {
    const char* Name;
    const char* Text;
    const char* Tip;
    int X, Y;
  };
  const Row rows[] = {{"ButtonPanUp", "▲", "Up", 30, 4},        {"ButtonPanLeft", "◀", "Left", 4, 30},
                      {"ButtonPanRight", "▶", "Right", 56, 30}, {"ButtonPanDown", "▼", "Down", 30, 56},
                      {"ButtonZoomIn", "+", "Zoom in", 90, 4},  {"ButtonZoomOut", "−", "Zoom out", 90, 56}};
  for (const Row& r : rows) Button(r.Name, QString::fromUtf8(r.Text), r.Tip)->move(r.X, r.Y);
  FZoom = new QLabel(this);
  FZoom->setObjectName("LabelZoom");
  FZoom->setAlignment(Qt::AlignCenter);
  FZoom->setGeometry(84, 30, 36, 24);
  FPlace = new QLabel(this);
  FPlace->setObjectName("LabelCoordinates");
  FPlace->setGeometry(4, 84, 116, 18);
  // Pan emits nothing, as it also serves ApplyZoom's last correction, so the pan buttons report
  // the user's move themselves. The zoom buttons need not: ZoomStep emits UserMoved.
  const auto pan = [this](int dx, int dy) {
    return [this, dx, dy] {
      FMap.Pan(dx, dy);
      emit FMap.UserMoved();
    };
  };
  const int step = 128;
  connect(findChild<QToolButton*>("ButtonPanUp"), &QToolButton::clicked, this, pan(0, -step));
  connect(findChild<QToolButton*>("ButtonPanDown"), &QToolButton::clicked, this, pan(0, step));
  connect(findChild<QToolButton*>("ButtonPanLeft"), &QToolButton::clicked, this, pan(-step, 0));
  connect(findChild<QToolButton*>("ButtonPanRight"), &QToolButton::clicked, this, pan(step, 0));
  const auto zoom = [this](int iSteps) {
    return [this, iSteps] { FMap.ZoomStep(iSteps, FMap.viewport()->rect().center()); };
  };
  connect(findChild<QToolButton*>("ButtonZoomIn"), &QToolButton::clicked, this, zoom(1));
  connect(findChild<QToolButton*>("ButtonZoomOut"), &QToolButton::clicked, this, zoom(-1));
  SetShowCoordinates(true);
  Refresh();
}

QToolButton* TMapNavigationPanel::Button(const char* iName, const QString& iText, const QString& iTip) {
  auto* b = new QToolButton(this);
  b->setObjectName(iName);
  b->setText(iText);
  b->setToolTip(iTip);
  b->setAccessibleName(iTip);
  b->setAutoRaise(true);
  b->setFixedSize(24, 24);
  return b;
}

void TMapNavigationPanel::SetShowCoordinates(bool iShow) {
  FShowCoordinates = iShow;
  FPlace->setVisible(iShow);
  resize(124, iShow ? 104 : 84);
}

void TMapNavigationPanel::Refresh() { FZoom->setText(QString::number(FMap.ZoomLevel())); }

void TMapNavigationPanel::ShowPlace(const TGeoPoint& iPlace) {
  if (!FShowCoordinates) return;
  FPlace->setText(QString("%1, %2").arg(iPlace.Latitude, 0, 'f', 4).arg(iPlace.Longitude, 0, 'f', 4));
}

void TMapNavigationPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0, 0, 0, 60));
  p.setBrush(QColor(255, 255, 255, 200));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// ---- the map ----

TMapView::TMapView(QWidget* iParent) : QGraphicsView(iParent), FSource(std::make_unique<TNoTileSource>()) {
  FScene = new QGraphicsScene(this);
  setScene(FScene);
  // Hidden, but still in use: the scroll bars hold the view's position. Pan moves them, and their
  // range stops it at the world's edge.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTransformationAnchor(NoAnchor);
  setResizeAnchor(AnchorViewCenter);
  setDragMode(ScrollHandDrag);
  setRubberBandSelectionMode(Qt::IntersectsItemShape);
  setViewportUpdateMode(SmartViewportUpdate);
  setOptimizationFlags(DontSavePainterState | DontAdjustForAntialiasing);
  setFrameShape(QFrame::NoFrame);
  setMouseTracking(true);
  // The panel must exist before the ApplyZoom below, which calls its Refresh.
  FPanel = new TMapNavigationPanel(*this);
  FPanel->move(8, 8);
  // During a press with the left button this only repaints; mouseReleaseEvent compares the
  // selection before and after and emits once.
  connect(FScene, &QGraphicsScene::selectionChanged, this, [this] {
    // The marker layer shows the selection, not the markers themselves.
    viewport()->update();
    if (!FQuiet && !FPressSelection) emit SelectionChanged();
  });
  ApplyZoom(FZoom, {}, viewport()->rect().center());
}

TMapView::~TMapView() {
  // The markers go with the scene; nothing of the view may hear of it.
  disconnect(FScene, nullptr, this, nullptr);
  FQuiet = true;
  FMarkers.clear();
}

// A null source becomes the plain ground, so FSource is never null and TileSource() may
// dereference it. The source it replaces is destroyed, and its connections go with it.
void TMapView::SetTileSource(std::unique_ptr<ITileSource> iSource) {
  FSource = iSource ? std::move(iSource) : std::make_unique<TNoTileSource>();
  connect(FSource.get(), &ITileSource::TileReady, this, [this](int iZoom, int iX, int iY) {
    // A tile of another level is asked for again when that level is painted. For the shown level
    // just its square is repainted: tile x = 5, y = 2 covers x 1280 to 1536 and y 512 to 768.
    if (iZoom != FZoom) return;
    FScene->invalidate(QRectF(iX * kTileSize, iY * kTileSize, kTileSize, kTileSize), QGraphicsScene::BackgroundLayer);
  });
  FScene->invalidate(FScene->sceneRect(), QGraphicsScene::BackgroundLayer);
}

TGeoPoint TMapView::PlaceAt(QPoint iViewport) const { return ToGeo(mapToScene(iViewport), FZoom); }

QPointF TMapView::ViewportPoint(const TGeoPoint& iPlace) const { return QPointF(mapFromScene(ToWorld(iPlace, FZoom))); }

TGeoPoint TMapView::CenterPoint() const { return PlaceAt(viewport()->rect().center()); }

void TMapView::SetCenterPoint(const TGeoPoint& iCenter) { centerOn(ToWorld(iCenter, FZoom)); }

void TMapView::SetZoomLevel(int iZoom) { ApplyZoom(ClampZoom(iZoom), CenterPoint(), viewport()->rect().center()); }

// The scene's size is set first because it gives the scroll range that centerOn works in.
// ZoomChanged goes out even when the level stays the same, as it can in ZoomToGeoRect.
void TMapView::ApplyZoom(int iZoom, const TGeoPoint& iKeep, QPointF iAt) {
  FZoom = ClampZoom(iZoom);
  const double size = WorldSize(FZoom);
  FScene->setSceneRect(0, 0, size, size);
  PlaceMarkers();
  // iKeep goes to iAt: the viewport's centre moves by the offset between them.
  const QPointF world = ToWorld(iKeep, FZoom);
  // With iAt 100 pixels right of the centre, the view is centred 100 pixels left of the place,
  // which then shows where it should.
  const QPointF offset = iAt - QPointF(viewport()->rect().center());
  centerOn(world - offset);
  // centerOn rounds to the scroll bars' pixels its own way: the rest of the way by hand.
  const QPoint rest = mapFromScene(world) - iAt.toPoint();
  // If the place landed at x = 401 and 400 was wanted, the rest is 1, and scrolling by 1 moves the
  // ground left onto it.
  if (!rest.isNull()) Pan(rest.x(), rest.y());
  FPanel->Refresh();
  emit ZoomChanged(FZoom);
}

// At the first or last level nothing moves and no signal goes out. PlaceAt depends on FZoom, so
// the anchor's place has to be read before ApplyZoom changes the level, as it is here in the
// argument.
void TMapView::ZoomStep(int iSteps, QPoint iAnchor) {
  const int zoom = ClampZoom(FZoom + iSteps);
  if (zoom == FZoom) return;
  ApplyZoom(zoom, PlaceAt(iAnchor), iAnchor);
  emit UserMoved();
}

void TMapView::ZoomToGeoRect(const TGeoRect& iRect) {
  // Room for a marker's picture or pin and its caption on every side.
  int margin = 32;
  for (const TMapMarker* m : FMarkers) {
    const QRectF b = m->boundingRect();
    // The farthest reach of a marker from its place: a pin without a caption reaches 30 up, which
    // makes the margin 34.
    margin = std::max(margin, int(std::max({-b.left(), b.right(), -b.top(), b.bottom()})) + 4);
  }
  const QSize view = viewport()->size().isEmpty() ? size() : viewport()->size();
  // Capping the margin at a quarter of the shorter side leaves at least half of a small view for
  // the rectangle: a view 100 pixels high gets 25 at most.
  ApplyZoom(FitZoom(iRect, view, std::min(margin, std::min(view.width(), view.height()) / 4)), iRect.Center(),
            viewport()->rect().center());
}

void TMapView::Pan(int iDx, int iDy) {
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + iDx);
  verticalScrollBar()->setValue(verticalScrollBar()->value() + iDy);
}

void TMapView::PlaceMarkers() {
  for (TMapMarker* m : FMarkers) m->setPos(ToWorld(m->Place(), FZoom));
}

// Deleting a selected item makes the scene signal a change, which FQuiet keeps from the owner. The
// handler's update() only schedules a paint, so drawForeground does not meet the deleted pointers
// before the list is emptied. Pointers that AddMarker returned are dead afterwards.
void TMapView::ClearMarkers() {
  FQuiet = true;
  for (TMapMarker* m : FMarkers) delete m;
  FMarkers.clear();
  FQuiet = false;
}

// The scene owns the marker. Its position in FMarkers decides the painting order, later ones on
// top.
TMapMarker* TMapView::AddMarker(const TGeoPoint& iPlace, const QString& iCaption, const QImage& iPicture, int iTag) {
  auto* m = new TMapMarker(iPlace, iCaption, iPicture, iTag);
  m->setPos(ToWorld(iPlace, FZoom));
  FScene->addItem(m);
  FMarkers.push_back(m);
  return m;
}

std::vector<TMapMarker*> TMapView::SelectedMarkers() const {
  std::vector<TMapMarker*> s;
  for (TMapMarker* m : FMarkers)
    if (m->isSelected()) s.push_back(m);
  return s;
}

// Both lists come out in the order of FMarkers and compare directly, so choosing the same markers
// in another order, or one of them twice, emits nothing.
void TMapView::SelectMarkers(const std::vector<TMapMarker*>& iMarkers) {
  const std::vector<TMapMarker*> before = SelectedMarkers();
  FQuiet = true;
  FScene->clearSelection();
  for (TMapMarker* m : iMarkers) m->setSelected(true);
  FQuiet = false;
  if (SelectedMarkers() != before) emit SelectionChanged();
}

void TMapView::SetNavigationPanelVisible(bool iVisible) { FPanel->setVisible(iVisible); }

// The painter works in scene pixels, so a tile goes to 256 times its x and y: with x from 200 to
// 600 exposed, columns 0 to 2 are painted. Asking for a tile here is also what makes a URL source
// fetch it.
void TMapView::drawBackground(QPainter* p, const QRectF& iRect) {
  p->fillRect(iRect, kOutside);
  const QRectF world = FScene->sceneRect().intersected(iRect);
  if (world.isEmpty()) return;
  const QRect tiles = TilesOf(world, FZoom);
  for (int y = tiles.top(); y <= tiles.bottom(); ++y)
    for (int x = tiles.left(); x <= tiles.right(); ++x) {
      const QPointF at(x * kTileSize, y * kTileSize);
      const QImage tile = FSource->Tile(FZoom, x, y);
      if (tile.isNull())
        p->fillRect(QRectF(at, QSizeF(kTileSize, kTileSize)), kGround);
      else
        p->drawImage(at, tile);
    }
}

void TMapView::drawForeground(QPainter* p, const QRectF& iRect) {
  for (TMapMarker* m : FMarkers) {
    const QRectF at = m->boundingRect().translated(m->pos());
    if (at.intersects(iRect)) p->drawImage(at.topLeft(), m->Look());
  }
}

void TMapView::wheelEvent(QWheelEvent* iEvent) {
  // Only the sign of the vertical turn counts: one level for each event, whatever its size.
  const int steps = iEvent->angleDelta().y() > 0 ? 1 : iEvent->angleDelta().y() < 0 ? -1 : 0;
  if (steps) ZoomStep(steps, iEvent->position().toPoint());
  iEvent->accept();
}

void TMapView::mousePressEvent(QMouseEvent* iEvent) {
  if (iEvent->button() == Qt::LeftButton) {
    const bool band = iEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    // The mode must be set before the base class gets the press, since that starts the hand drag
    // or the band by it. Over a marker the band stays off, so Ctrl+click reaches the marker and
    // toggles it.
    setDragMode(band && !itemAt(iEvent->pos()) ? RubberBandDrag : ScrollHandDrag);
    FSelectionBefore = FScene->selectedItems();
    FPressSelection = true;
    FPressAt = iEvent->pos();
    FPressOnGround = !itemAt(iEvent->pos());
  }
  QGraphicsView::mousePressEvent(iEvent);
}

void TMapView::mouseMoveEvent(QMouseEvent* iEvent) {
  // The base class scrolls the view during a pan, so the place under the pointer is read after it.
  QGraphicsView::mouseMoveEvent(iEvent);
  FPanel->ShowPlace(PlaceAt(iEvent->pos()));
}

void TMapView::mouseReleaseEvent(QMouseEvent* iEvent) {
  QGraphicsView::mouseReleaseEvent(iEvent);
  if (iEvent->button() != Qt::LeftButton || !FPressSelection) return;
  FPressSelection = false;
  // A pan keeps what was selected; only a click on the ground clears it.
  if (dragMode() == ScrollHandDrag && FPressOnGround && (iEvent->pos() - FPressAt).manhattanLength() > 3) {
    // A move of 2 right and 1 down makes 3 and still counts as a click; 2 and 2 make 4, a pan. The
    // base class may have cleared the selection by now, so it is set again.
    FQuiet = true;
    for (QGraphicsItem* i : std::as_const(FSelectionBefore)) i->setSelected(true);
    FQuiet = false;
    emit UserMoved();
  }
  setDragMode(ScrollHandDrag);
  QList<QGraphicsItem*> now = FScene->selectedItems();
  auto before = FSelectionBefore;
  // The scene promises no order for its selected items; sorted by address, the two lists compare
  // as sets.
  std::sort(now.begin(), now.end());
  std::sort(before.begin(), before.end());
  FSelectionBefore.clear();
  if (now != before && !FQuiet) emit SelectionChanged();
}

void TMapView::resizeEvent(QResizeEvent* iEvent) {
  const TGeoPoint center = CenterPoint();
  QGraphicsView::resizeEvent(iEvent);
  SetCenterPoint(center);
}

QImage TMapView::Picture() const {
  QImage image(viewport()->size(), QImage::Format_RGB32);
  image.fill(kOutside);
  QPainter p(&image);
  // render draws background, items and foreground but no child widgets, which keeps the panel out.
  // Tiles not yet at hand come out as plain ground.
  const_cast<TMapView*>(this)->render(&p, QRectF(), viewport()->rect());
  return image;
}

bool TMapView::ExportPicture(const QString& iFile, QString* oError) const {
  const QString suffix = QFileInfo(iFile).suffix().toLower();
  if (suffix != "png" && suffix != "bmp") {
    if (oError) *oError = "The map is written as PNG or BMP.";
    return false;
  }
  QImageWriter writer(iFile, suffix.toLatin1());
  if (writer.write(Picture())) return true;
  if (oError) *oError = writer.errorString();
  return false;
}

QJsonObject TMapView::ShownData() const {
  QJsonArray markers;
  for (const TMapMarker* m : FMarkers) {
    const QPointF at = ViewportPoint(m->Place());
    markers.append(QJsonObject{{"caption", m->Caption()},
                               {"lat", m->Place().Latitude},
                               {"lon", m->Place().Longitude},
                               {"selected", m->isSelected()},
                               {"x", qRound(at.x())},
                               {"y", qRound(at.y())}});
  }
  return {{"tileSource", FSource->KindName()}, {"zoom", FZoom}, {"markers", markers}};
}

}  // namespace zelq::map

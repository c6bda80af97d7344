/*
 * Draws and edits one calculation as boxes and wires on a graphics scene. The scene owns both;
 * FItems adds the order of the boxes, while wires are found by searching the scene. Wires are the
 * truth about connections: the input ids inside the boxes are rewritten from them by InputIds
 * before a calculation is saved, copied or checked, and LinkItems goes the other way after loading
 * or pasting. Mouse handling is a small state machine in FMoveState, set by a press and cleared by
 * the release. Edits announce themselves through Changed.
 */
#include "zelq/visual/VisualGroup.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTabWidget>
#include <QTimer>
#include <cmath>

#include "zelq/client/TextHelpers.h"

namespace zelq::visual {
namespace {

QString Q(const std::string& iText) { return QString::fromStdString(iText); }
std::string S(const QString& iText) { return iText.toStdString(); }

QColor TextColor() { return QApplication::palette().color(QPalette::WindowText); }
QColor PanelColor() { return QApplication::palette().color(QPalette::Button); }

QRectF Moved(const client::TVisualRect& iRect, const QPointF& iBy) {
  return QRectF(iRect.Left + iBy.x(), iRect.Top + iBy.y(), iRect.Right - iRect.Left, iRect.Bottom - iRect.Top);
}

int RoundToGrid(int iValue) {
  // Halves go to the even multiple, as the default rounding mode does.
  return static_cast<int>(std::nearbyint(iValue / double(client::kVisualGrid))) * client::kVisualGrid;
}

// The first input of a box at a link point.
int InputAt(const client::TVisualItem& iItem, int iPoint, const client::TVisualRules& iRules) {
  // The reverse of VisualInputPoint, found by trying the inputs in turn, because the point of an
  // input depends on how many inputs the box has.
  for (int i = 0; i < iItem.Count; ++i)
    if (client::VisualInputPoint(iItem.Count, i, iRules) == iPoint) return i;
  return -1;
}

// The eight points of a box's rectangle that a presenter's band tests: corners and the edges'
// middles, half-open like the band itself.
bool RectHitsSelection(const QRectF& iBand, const QRectF& iRect) {
  // Only these points count, so a band drawn wholly inside a box picks nothing. For a rectangle of
  // 100 by 40 at the origin, a band from (40,-5) to (60,5) holds the top middle (50,0) and picks
  // it; one from (10,10) to (40,30) does not.
  const double cx = iRect.left() + iRect.width() / 2, cy = iRect.top() + iRect.height() / 2;
  const QPointF points[8] = {
      {iRect.left(), iRect.top()},     {cx, iRect.top()},    {iRect.right(), iRect.top()},   {iRect.right(), cy},
      {iRect.right(), iRect.bottom()}, {cx, iRect.bottom()}, {iRect.left(), iRect.bottom()}, {iRect.left(), cy}};
  for (const QPointF& p : points)
    if (p.x() >= iBand.left() && p.x() < iBand.right() && p.y() >= iBand.top() && p.y() < iBand.bottom()) return true;
  return false;
}

// Zero stands for "no fixed colour" and selects the palette's.
QColor Fixed(std::uint32_t iArgb, const QColor& iPalette) { return iArgb ? QColor::fromRgba(iArgb) : iPalette; }

}  // namespace

// ---- box ----

TVisualItem::TVisualItem(client::TVisualItem iData, const client::TVisualRules& iRules)
    : FData(std::move(iData)), FRules(&iRules) {
  // The flags come before setPos: without ItemSendsGeometryChanges, itemChange would not hear of
  // moves, and the stored place and the wires would fall behind the box.
  setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
  // A box is opaque over its whole rectangle, so its pixels kept from the last paint blit back
  // unchanged; laying out its text again on every paint made a full canvas cost far more than the
  // boxes in view warrant. Whoever changes what a box shows calls update().
  setCacheMode(DeviceCoordinateCache);
  setPos(FData.Left, FData.Top);
}

QPointF TVisualItem::LinkedPoint(int iPoint) const {
  int x = 0, y = 0;
  client::VisualLinkPointOffset(iPoint, x, y, *FRules);
  return pos() + QPointF(x, y);
}

int TVisualItem::HitIndex(const QPointF& iScenePoint) const {
  const QPointF at = iScenePoint - pos();
  // Floor rather than a plain cast, so that a point just left of or above the box, such as -0.4,
  // becomes -1 and not 0, which would lie inside.
  return FData.HitIndex(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())), *FRules);
}

QRectF TVisualItem::boundingRect() const {
  // The output's click rectangle reaches one pixel below the box.
  return QRectF(0, 0, client::kVisualItemWidth + 1, client::kVisualItemHeight + 1);
}

void TVisualItem::paint(QPainter* iPainter, const QStyleOptionGraphicsItem*, QWidget*) {
  const QRectF r = boundingRect();
  const bool colored = FData.Color != client::mcDefault;
  const bool fixed = FRules->DefaultFill != 0;
  // A program with a fixed box colour draws its boxes in black on it, whatever the palette.
  const QColor text = fixed ? QColor(Qt::black) : TextColor();
  iPainter->fillRect(
      r, colored ? QColor::fromRgb(client::MainColorToRgb(FData.Color)) : Fixed(FRules->DefaultFill, PanelColor()));
  const int frame = isSelected() ? 3 : 1;
  iPainter->fillRect(QRectF(r.left(), r.top(), r.width(), frame), text);
  iPainter->fillRect(QRectF(r.left(), r.bottom() - frame, r.width(), frame), text);
  iPainter->fillRect(QRectF(r.left(), r.top(), frame, r.height()), text);
  iPainter->fillRect(QRectF(r.right() - frame, r.top(), frame, r.height()), text);
  const QChar decimal = QLocale().decimalPoint().front(), thousands = QLocale().groupSeparator().front();
  // A locale without a group separator falls back to a comma.
  QString shown =
      Q(FData.DisplayText(decimal.unicode(), thousands.isNull() ? U',' : char32_t(thousands.unicode()), *FRules));
  shown.replace("\r\n", "\n");
  // Keeps the text clear of the connectors: 7 pixels at the bottom for the output, and 8 more at
  // the top only when the box has inputs.
  const QRectF textRect(r.left(), r.top() + (FData.Count > 0 ? 8 : 0), r.width() + 1,
                        r.height() - 7 - (FData.Count > 0 ? 8 : 0));
  iPainter->setPen(colored ? QColor(Qt::white) : text);
  iPainter->drawText(textRect, Qt::AlignCenter, shown);
  iPainter->setPen(Qt::NoPen);
  iPainter->setBrush(text);
  iPainter->setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < FData.Count; ++i) {
    const QRectF d =
        Moved(client::VisualConnectorDrawRect(client::VisualInputPoint(FData.Count, i, *FRules), *FRules), {});
    // A triangle pointing down into the box marks an input; the output below is a plain rectangle.
    const QPointF corners[3] = {d.topLeft(), d.topRight(), QPointF(d.left() + 8, d.bottom())};
    iPainter->drawPolygon(corners, 3);
  }
  iPainter->fillRect(Moved(client::VisualConnectorDrawRect(FRules->OutputPoint, *FRules), {}), text);
}

QVariant TVisualItem::itemChange(GraphicsItemChange iChange, const QVariant& iValue) {
  if (iChange == ItemPositionHasChanged) {
    // The formula's box stores whole pixels, so the place is written back on each move. This also
    // runs for the setPos in the constructor, when there is no scene yet, hence the test below.
    FData.Left = static_cast<int>(std::lround(pos().x()));
    FData.Top = static_cast<int>(std::lround(pos().y()));
    if (scene())
      for (QGraphicsItem* i : scene()->items())
        if (i->type() == TVisualLink::Type) {
          auto* l = static_cast<TVisualLink*>(i);
          // Wires cache their line and are not children of the boxes, so the moved box must
          // refresh those at either end.
          if (l->From() == this || l->To() == this) l->Adjust();
        }
  }
  // The pixels are cached, and the frame is 3 wide when selected and 1 otherwise, so a change of
  // selection has to ask for a repaint.
  if (iChange == ItemSelectedHasChanged) update();
  return QGraphicsItem::itemChange(iChange, iValue);
}

// ---- wire ----

TVisualLink::TVisualLink(TVisualItem* iFrom, TVisualItem* iTo, int iToPoint)
    : FFrom(iFrom), FTo(iTo), FToPoint(iToPoint), FLine(Ends()) {
  setFlags(ItemIsSelectable);
  // Drawn over the boxes, so a wire that crosses one stays visible.
  setZValue(1);
}

// Also called from the constructor's initializer list to fill FLine, which is why FLine must stay
// declared after FFrom, FTo and FToPoint.
QLineF TVisualLink::Ends() const {
  return QLineF(FFrom->LinkedPoint(FFrom->Rules().OutputPoint), FTo->LinkedPoint(FToPoint));
}

void TVisualLink::Adjust() {
  // Has to come before FLine changes: boundingRect is derived from it, and the scene must take
  // note of the old rectangle before it is replaced.
  prepareGeometryChange();
  FLine = Ends();
}

QRectF TVisualLink::boundingRect() const {
  const QLineF l = Line();
  // A level wire has no height of its own, so 4 pixels are added on each side. From (100,50) to
  // (40,50) this gives x from 36 to 104 and y from 46 to 54, room for the 6 pixel strip of shape.
  return QRectF(l.p1(), l.p2()).normalized().adjusted(-4, -4, 4, 4);
}

QPainterPath TVisualLink::shape() const {
  QPainterPath p;
  p.moveTo(Line().p1());
  p.lineTo(Line().p2());
  // Hit tests use this strip, which makes a thin wire easy to click without its whole bounding
  // rectangle reacting.
  QPainterPathStroker stroker;
  stroker.setWidth(6);
  return stroker.createStroke(p);
}

void TVisualLink::paint(QPainter* iPainter, const QStyleOptionGraphicsItem*, QWidget*) {
  const client::TVisualRules& rules = FFrom->Rules();
  const QColor c = isSelected()        ? QApplication::palette().color(QPalette::Highlight)
                   : rules.DefaultFill ? QColor(Qt::black)
                                       : TextColor();
  iPainter->setRenderHint(QPainter::Antialiasing);
  iPainter->setPen(QPen(c, isSelected() ? rules.LinkWidth + 1 : rules.LinkWidth));
  iPainter->drawLine(Line());
}

// ---- canvas ----

TVisualGroup::TVisualGroup(TVisualHost iHost, QWidget* iParent)
    : QGraphicsView(iParent), FScene(new QGraphicsScene(this)), FHost(std::move(iHost)) {
  setObjectName("VisualGroup");
  setScene(FScene);
  // Keeps the canvas origin in the top left corner when the contents are smaller than the view;
  // the default would centre them.
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setFrameShape(QFrame::NoFrame);
  setRenderHint(QPainter::Antialiasing);
  setAcceptDrops(true);
  setDragMode(NoDrag);
  setFocusPolicy(Qt::StrongFocus);
  FScene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
  UpdateSceneRect();
  connect(FScene, &QGraphicsScene::changed, this, [this] { UpdateSceneRect(); });
}

TVisualGroup::~TVisualGroup() = default;

std::vector<std::string>& TVisualGroup::Clipboard() {
  static std::vector<std::string> lines;
  return lines;
}

void TVisualGroup::SetInPrint(bool iOn) {
  FInPrint = iOn;
  viewport()->update();
}

void TVisualGroup::UpdateSceneRect() {
  // The rectangle starts at the origin and grows with the contents plus one grid step. Boxes
  // reaching to (300,200) give a scene of 324 by 224. Uniting with one pixel gives an empty canvas
  // a valid rectangle too.
  QRectF r = FScene->itemsBoundingRect().united(QRectF(0, 0, 1, 1));
  r.setTopLeft(QPointF(0, 0));
  FScene->setSceneRect(r.adjusted(0, 0, client::kVisualGrid, client::kVisualGrid));
}

// Returns a snapshot, so callers may delete wires while they walk the result. The pointers are
// good only until the next deletion.
std::vector<TVisualLink*> TVisualGroup::Links() const {
  std::vector<TVisualLink*> links;
  for (QGraphicsItem* i : FScene->items(Qt::AscendingOrder))
    if (i->type() == TVisualLink::Type) links.push_back(static_cast<TVisualLink*>(i));
  return links;
}

QList<TVisualItem*> TVisualGroup::SelectedItems() const {
  QList<TVisualItem*> out;
  for (TVisualItem* i : FItems)
    if (i->isSelected()) out << i;
  return out;
}

TVisualItem* TVisualGroup::AddItem(const client::TVisualItemCommand& iCommand) {
  client::TVisualItem data;
  auto tr = [this](const char* iText) { return FHost.Translate ? S(FHost.Translate(iText)) : std::string(iText); };
  // Without a Translate callback the English words are used as they stand.
  data.Init(iCommand.Name, iCommand.Caption, iCommand.Count, tr("Table"), tr("Field"), tr("Text"));
  return AddItem(std::move(data));
}

TVisualItem* TVisualGroup::AddItem(client::TVisualItem iData) {
  auto* item = new TVisualItem(std::move(iData), Rules());
  FScene->addItem(item);
  // The scene owns the box; FItems only refers to it. The order here is the order in which the
  // boxes are saved.
  FItems.push_back(item);
  emit Changed();
  return item;
}

void TVisualGroup::DeleteLink(TVisualLink* iLink) {
  FScene->removeItem(iLink);
  delete iLink;
}

void TVisualGroup::DeleteItem(TVisualItem* iItem) {
  // The wires go first, because they hold bare pointers to both boxes and read them when adjusting
  // and painting.
  for (TVisualLink* l : Links())
    if (l->From() == iItem || l->To() == iItem) DeleteLink(l);
  std::erase(FItems, iItem);
  FScene->removeItem(iItem);
  delete iItem;
  emit Changed();
}

// Adds to what the canvas already holds; nothing is cleared here.
void TVisualGroup::LoadCalculation(const client::TVisualCalculation& iCalculation) {
  FField = Q(iCalculation.Field);
  // Splitting an empty string would give a list with one empty entry, so no infos are turned into
  // an empty list directly.
  FInfos = iCalculation.Infos.empty() ? QStringList() : Q(iCalculation.Infos).split("\r\n");
  for (const client::TVisualItem& item : iCalculation.Items) AddItem(item);
  // Only after the last box is in place, since an input may name a box that comes later in the
  // list.
  LinkItems();
}

void TVisualGroup::InputIds() {
  const std::vector<TVisualLink*> links = Links();
  for (TVisualItem* item : FItems) {
    client::TVisualItem& d = item->Data();
    for (int i = 0; i < d.Count; ++i) {
      // Clearing first leaves an input without a wire empty, so the id of a removed wire does not
      // survive in the saved lines.
      d.Inputs[i].clear();
      const int point = client::VisualInputPoint(d.Count, i, Rules());
      for (TVisualLink* l : links)
        if (l->To() == item && l->ToPoint() == point && l->From() != item) {
          d.Inputs[i] = l->From()->Data().Id;
          break;
        }
    }
  }
}

client::TVisualCalculation TVisualGroup::Calculation() const {
  // Input ids are a cache of the wires, refreshed here although the method is const. Callers such
  // as ShownData and ItemsToList rely on this.
  const_cast<TVisualGroup*>(this)->InputIds();
  client::TVisualCalculation c;
  c.Field = S(FField);
  c.Infos = S(FInfos.join("\r\n"));
  // Items keeps the order of FItems; ItemsToList and ShownData use the same index for both.
  for (const TVisualItem* item : FItems) c.Items.push_back(item->Data());
  return c;
}

void TVisualGroup::SaveVisual(std::vector<std::string>& ioLines) const { Calculation().SaveVisual(ioLines); }

void TVisualGroup::LinkItems() {
  // Allows one wire per pair of boxes and direction. This lets LinkItems run again after a paste
  // without doubling the wires that are there.
  auto wired = [&](TVisualItem* iFrom, TVisualItem* iTo) {
    for (TVisualLink* l : Links())
      if (l->From() == iFrom && l->To() == iTo) return true;
    return false;
  };
  for (TVisualItem* item : FItems) {
    const client::TVisualItem& d = item->Data();
    for (int i = 0; i < static_cast<int>(d.Inputs.size()); ++i) {
      if (d.Inputs[i].empty()) continue;
      TVisualItem* from = nullptr;
      for (TVisualItem* k : FItems)
        if (k->Data().Id == d.Inputs[i]) {
          from = k;
          break;
        }
      // Ids that match no box are skipped silently, as happens when a copied box was fed by one
      // that was not copied.
      if (!from || from == item || wired(from, item)) continue;
      FScene->addItem(new TVisualLink(from, item, client::VisualInputPoint(d.Count, i, Rules())));
    }
  }
}

void TVisualGroup::ChangeIds() {
  InputIds();
  // New ids for the boxes already here let pasted lines keep theirs: a pasted input can then match
  // only a pasted box and not the original it was copied from.
  for (TVisualItem* item : FItems) item->Data().Id = client::NewGUIDText();
  // Carries the new ids into the inputs, which still name the old ones at this point.
  InputIds();
}

int TVisualGroup::OutputCount() const {
  const std::vector<TVisualLink*> links = Links();
  int n = 0;
  // Counts the boxes whose output feeds nothing. A chain A to B to C gives 1; with the wire from B
  // to C removed, B and C both end open and it gives 2. An empty canvas gives 0.
  for (TVisualItem* item : FItems)
    if (std::none_of(links.begin(), links.end(), [&](TVisualLink* l) { return l->From() == item; })) ++n;
  return n;
}

QStringList TVisualGroup::UsedFields() const {
  QStringList out;
  for (const std::string& f : Calculation().UsedFields()) out << Q(f);
  return out;
}

bool TVisualGroup::FindUsedField(const QString& iField) const {
  return UsedFields().contains(iField.trimmed(), Qt::CaseInsensitive);
}

bool TVisualGroup::ConnectItems(TVisualItem* iStart, int iStartPoint, TVisualItem* iEnd, int iEndPoint) {
  // A wire released over empty canvas or beside a connector arrives here as a null box or as -1
  // and is refused.
  if (!iStart || !iEnd || iStart == iEnd || iStartPoint < 0 || iEndPoint < 0) return false;
  const bool startOut = iStartPoint == Rules().OutputPoint, endOut = iEndPoint == Rules().OutputPoint;
  if (startOut == endOut) return false;
  // The wire may be drawn from either end; from here on it runs from output to input.
  TVisualItem* from = startOut ? iStart : iEnd;
  TVisualItem* to = startOut ? iEnd : iStart;
  const int toPoint = startOut ? iEndPoint : iStartPoint;
  bool same = false;
  for (TVisualLink* l : Links())
    if (l->From() == from && l->To() == to && l->ToPoint() == toPoint) {
      DeleteLink(l);
      same = true;
    }
  // Removing a wire counts as a change but not as a connection: Changed is emitted and the result
  // is still false.
  if (same) {
    emit Changed();
    return false;
  }
  for (TVisualLink* l : Links())
    if (l->From() == from || (l->To() == to && l->ToPoint() == toPoint)) DeleteLink(l);
  FScene->addItem(new TVisualLink(from, to, toPoint));
  emit Changed();
  return true;
}

TVisualItem* TVisualGroup::DropRow(const QString& iSource, const QString& iName, const QString& iCaption, int iCount,
                                   const QPoint& iAt) {
  TVisualItem* item = nullptr;
  if (iSource == "field") {
    item = AddItem(client::TVisualItemCommand{"Field", "Field", 0, {}});
    item->Data().Field = S(iName);
  } else {
    item = AddItem(client::TVisualItemCommand{S(iName), S(iCaption), iCount, {}});
  }
  const QPointF at = mapToScene(iAt);
  // Centres the box on the pointer, but not beyond the left or top edge of the canvas.
  item->setPos(std::max(0, int(at.x()) - client::kVisualItemWidth / 2),
               std::max(0, int(at.y()) - client::kVisualItemHeight / 2));
  setFocus();
  FScene->clearSelection();
  // The new box becomes the only selected one, so the alignment that follows moves nothing else.
  item->setSelected(true);
  if (FHost.AutomaticAlign && FHost.AutomaticAlign()) AlignToGrid(true);
  if (iSource != "field") {
    // The dialog opens once the drop is over; a box freed meanwhile opens nothing.
    QTimer::singleShot(0, this, [this, item] {
      if (std::find(FItems.begin(), FItems.end(), item) != FItems.end()) OpenDialog(item, true);
    });
  }
  return item;
}

void TVisualGroup::OpenDialog(TVisualItem* iItem, bool iNew) {
  if (!FHost.ItemDialog) return;
  if (FHost.ItemDialog(*this, *iItem, iNew)) {
    // The box is painted from cached pixels and would go on showing its old text without this.
    iItem->update();
    emit Changed();
  }
}

void TVisualGroup::SelectByRect(const QRect& iRect) {
  setFocus();
  FScene->clearSelection();
  // normalized allows a band that was drawn up or to the left.
  const QRectF band = QRectF(iRect).normalized();
  if (Rules().BandByPoints) {
    for (TVisualItem* item : FItems) {
      const QRectF r(item->pos(), QSizeF(client::kVisualItemWidth, client::kVisualItemHeight));
      if (item->isVisible() && RectHitsSelection(band, r)) item->setSelected(true);
    }
    // Under this rule a band picks boxes only; the wires further down are left alone.
    return;
  }
  for (TVisualItem* item : FItems) {
    const QRectF r(item->pos(), QSizeF(client::kVisualItemWidth, client::kVisualItemHeight));
    // Touching counts: a band that only grazes a corner selects the box.
    if (item->isVisible() && band.left() <= r.right() && band.right() >= r.left() && band.top() <= r.bottom() &&
        band.bottom() >= r.top())
      item->setSelected(true);
  }
  for (TVisualLink* l : Links()) {
    const QLineF line = l->Line();
    // A wire wholly inside the band crosses no edge, so its ends are tested; one that runs right
    // through has both ends outside and is found by the edges below.
    bool hit = band.contains(line.p1()) || band.contains(line.p2());
    const QLineF edges[4] = {{band.topLeft(), band.topRight()},
                             {band.topRight(), band.bottomRight()},
                             {band.bottomRight(), band.bottomLeft()},
                             {band.bottomLeft(), band.topLeft()}};
    for (const QLineF& e : edges) hit = hit || line.intersects(e, nullptr) == QLineF::BoundedIntersection;
    if (l->isVisible() && hit) l->setSelected(true);
  }
}

void TVisualGroup::SelectAll() {
  setFocus();
  for (QGraphicsItem* i : FScene->items()) i->setSelected(true);
}

void TVisualGroup::AlignToGrid(bool iSelected) {
  if (iSelected && SelectedItems().isEmpty()) return;
  for (TVisualItem* item : FItems) {
    if (iSelected && !item->isSelected()) continue;
    item->setPos(RoundToGrid(int(item->pos().x())), RoundToGrid(int(item->pos().y())));
    // Two boxes may round to the same place, and the one just aligned then gives way. From (50,50)
    // and (40,40) both round to (48,48); the first stays there and the second goes on to (72,72).
    CheckPosition(item);
  }
}

void TVisualGroup::CheckPosition(TVisualItem* iItem) {
  int left = std::max(0, int(iItem->pos().x())), top = std::max(0, int(iItem->pos().y()));
  // Starts over after each step, as the next place may be taken as well. With boxes at (48,48) and
  // (72,72), a third at (48,48) ends at (96,96). It ends because each step goes further down and
  // right past a finite number of boxes.
  for (bool taken = true; taken;) {
    taken = false;
    for (TVisualItem* other : FItems)
      if (other != iItem && int(other->pos().x()) == left && int(other->pos().y()) == top) {
        left += client::kVisualGrid;
        top += client::kVisualGrid;
        taken = true;
        break;
      }
  }
  iItem->setPos(left, top);
}

void TVisualGroup::CheckPosition() {
  for (TVisualItem* item : SelectedItems()) CheckPosition(item);
}

// Input ids of boxes outside the selection stay in the lines; they find no partner when pasted.
void TVisualGroup::ItemsToList(std::vector<std::string>& oLines) const {
  const client::TVisualCalculation c = Calculation();
  oLines.clear();
  for (std::size_t k = 0; k < FItems.size(); ++k)
    if (FItems[k]->isSelected()) c.Items[k].SaveVisual(oLines);
}

void TVisualGroup::ListToItems(const std::vector<std::string>& iLines) {
  if (iLines.empty()) return;
  // Must come before the pasted boxes are added: these carry the ids from the clipboard, which may
  // be the ids of the very boxes they were copied from.
  ChangeIds();
  FScene->clearSelection();
  const auto find = [this](std::string_view n) {
    return FHost.FindCommand ? FHost.FindCommand(n) : std::optional<client::TVisualItemCommand>();
  };
  for (client::TVisualItem& data : client::ReadVisualItems(iLines, find)) AddItem(std::move(data))->setSelected(true);
  // Pasted boxes are the only selected ones and often land exactly on their originals, so they are
  // shifted by grid steps before being wired.
  CheckPosition();
  LinkItems();
}

void TVisualGroup::DoCopy() {
  // With no box selected the clipboard keeps what it had.
  if (!SelectedItems().isEmpty()) ItemsToList(Clipboard());
}

void TVisualGroup::DoCut() {
  // Cutting needs at least one box; a selected wire alone does nothing here. Unlike DoClear, no
  // question is asked.
  if (SelectedItems().isEmpty()) return;
  ItemsToList(Clipboard());
  DeleteSelection();
}

void TVisualGroup::DoPaste() { ListToItems(Clipboard()); }

void TVisualGroup::DoDuplicate() {
  if (SelectedItems().isEmpty()) return;
  // Goes through the shared clipboard and replaces its contents.
  DoCopy();
  DoPaste();
}

void TVisualGroup::DeleteSelection() {
  // Selected wires go before the boxes. DeleteItem searches the scene afresh for each box, so it
  // does not meet a wire that was deleted here.
  for (TVisualLink* l : Links())
    if (l->isSelected()) DeleteLink(l);
  for (TVisualItem* item : SelectedItems()) DeleteItem(item);
  // DeleteItem has signalled for each box; this one is needed when only wires were selected.
  emit Changed();
}

void TVisualGroup::DoClear() {
  // Boxes and wires are counted together to choose between the two questions. Without an Ask
  // callback the deletion goes ahead.
  int n = SelectedItems().size();
  for (TVisualLink* l : Links()) n += l->isSelected() ? 1 : 0;
  if (n == 0) return;
  if (FHost.Ask && !FHost.Ask(n == 1 ? tr("Delete item?") : tr("Delete items?"))) return;
  DeleteSelection();
}

void TVisualGroup::DoColor(client::TMainColor iColor) {
  const QList<TVisualItem*> selected = SelectedItems();
  if (selected.isEmpty()) return;
  for (TVisualItem* item : selected) {
    item->Data().Color = iColor;
    item->update();
  }
  emit Changed();
}

void TVisualGroup::drawBackground(QPainter* iPainter, const QRectF& iRect) {
  if (FInPrint) return;
  iPainter->fillRect(iRect, palette().color(QPalette::Base));
  if (!FHost.GridVisible || !FHost.GridVisible()) return;
  // The grid stands at multiples of 24 in the canvas's coordinates, whatever the scroll.
  iPainter->setPen(QPen(QColor::fromRgba(Rules().GridLine), 0));
  const int g = client::kVisualGrid;
  const double d = Rules().GridOffset;
  // Starts at the multiple at or before the exposed strip: 50 gives 48, and floor makes -10 start
  // at -24, where a cast would give 0 and miss a line.
  for (int x = int(std::floor(iRect.left() / g)) * g; x <= iRect.right(); x += g)
    iPainter->drawLine(QLineF(x + d, iRect.top(), x + d, iRect.bottom()));
  for (int y = int(std::floor(iRect.top() / g)) * g; y <= iRect.bottom(); y += g)
    iPainter->drawLine(QLineF(iRect.left(), y + d, iRect.right(), y + d));
}

TVisualItem* TVisualGroup::ItemAt(const QPoint& iViewPoint) const {
  // The view lists the topmost item first. Wires and the rubber band lie above the boxes, so other
  // types are passed over to find a box beneath them.
  for (QGraphicsItem* i : items(iViewPoint))
    if (i->type() == TVisualItem::Type) return static_cast<TVisualItem*>(i);
  return nullptr;
}

void TVisualGroup::mousePressEvent(QMouseEvent* iEvent) {
  // The right button is left to the context menu, and a second button pressed during a drag does
  // not start another.
  if (iEvent->button() == Qt::RightButton || FMoveState != msNone) return;
  const QPointF at = mapToScene(iEvent->position().toPoint());
  TVisualItem* item = ItemAt(iEvent->position().toPoint());
  const int hit = item ? item->HitIndex(at) : -1;
  // A connector wins over the box it belongs to, so a press there starts a wire and does not
  // select or move the box.
  if (item && hit != -1) {
    FLinkItem = item;
    FLinkPoint = hit;
    const QPointF p = item->LinkedPoint(hit);
    FLink = FScene->addLine(QLineF(p, at), QPen(TextColor(), 2));
    viewport()->setCursor(Qt::CrossCursor);
    FMoveState = msLink;
    return;
  }
  if (item && Rules().PressAddsToSelection) {
    if (iEvent->modifiers() & Qt::ShiftModifier) {
      item->setSelected(!item->isSelected());
      return;
    }
    // Pressing an unselected box replaces a selection of one but joins a selection of two or more,
    // so that a group can be extended without Shift.
    if (SelectedItems().size() <= 1 && !item->isSelected()) FScene->clearSelection();
    item->setSelected(true);
    FMovePoint = at;
    FMoveState = msItem;
    // The view's own handler is bypassed in this mode; mouseMoveEvent moves the selection itself.
    return;
  }
  if (item) {
    // Selecting and dragging are done by QGraphicsView in this mode; the state only tells the
    // release to align afterwards. A press on a wire sets no state and is simply passed on.
    FMoveState = msItem;
  } else if (items(iEvent->position().toPoint()).isEmpty()) {
    FSelectPoint = at.toPoint();
    FSelectRect = QRect(-1, -1, -1, -1);
    viewport()->setCursor(Qt::CrossCursor);
    FMoveState = msSelect;
  }
  QGraphicsView::mousePressEvent(iEvent);
}

void TVisualGroup::mouseMoveEvent(QMouseEvent* iEvent) {
  const QPointF at = mapToScene(iEvent->position().toPoint());
  if (FMoveState == msItem && Rules().PressAddsToSelection) {
    const QPointF delta = at - FMovePoint;
    if (!delta.isNull())
      for (TVisualItem* item : SelectedItems()) item->moveBy(delta.x(), delta.y());
    // Each move is measured from the last one, so the point must advance or the boxes would run
    // ahead of the pointer.
    FMovePoint = at;
    return;
  }
  if (FMoveState == msLink && FLink) {
    FLink->setLine(QLineF(FLink->line().p1(), at));
  } else if (FMoveState == msSelect) {
    FSelectRect = QRect(FSelectPoint, at.toPoint()).normalized();
    // The band is created by the first move, so a plain click shows none. Its Z value keeps it
    // above the wires, which are at 1.
    if (!FBand) {
      FBand = FScene->addRect(QRectF(), QPen(Qt::black, 0, Qt::DotLine));
      FBand->setZValue(10);
    }
    FBand->setRect(FSelectRect);
    return;
  }
  QGraphicsView::mouseMoveEvent(iEvent);
}

void TVisualGroup::mouseReleaseEvent(QMouseEvent* iEvent) {
  const QPointF at = mapToScene(iEvent->position().toPoint());
  const TMoveState state = FMoveState;
  // Cleared before the work below, so the canvas is already idle when listeners of Changed are
  // called.
  FMoveState = msNone;
  viewport()->unsetCursor();
  if (state == msItem) {
    // The view has to finish its own drag before the boxes are snapped to the grid.
    QGraphicsView::mouseReleaseEvent(iEvent);
    if (FHost.AutomaticAlign && FHost.AutomaticAlign()) AlignToGrid(true);
    emit Changed();
    return;
  }
  if (state == msLink) {
    // Deleting a graphics item also takes it out of its scene.
    delete FLink;
    FLink = nullptr;
    TVisualItem* end = ItemAt(iEvent->position().toPoint());
    ConnectItems(FLinkItem, FLinkPoint, end, end ? end->HitIndex(at) : -1);
    FLinkItem = nullptr;
    FLinkPoint = -1;
    return;
  }
  if (state == msSelect) {
    delete FBand;
    FBand = nullptr;
    FSelectRect = QRect(FSelectPoint, at.toPoint()).normalized();
    // Selecting waits until this event is done, so the view's release handling below cannot
    // disturb the result. The rectangle is copied because a new press may reset FSelectRect.
    QTimer::singleShot(0, this, [this, r = FSelectRect] { SelectByRect(r); });
  }
  QGraphicsView::mouseReleaseEvent(iEvent);
}

void TVisualGroup::mouseDoubleClickEvent(QMouseEvent* iEvent) {
  TVisualItem* item = ItemAt(iEvent->position().toPoint());
  if (!item) return;
  // Ends a wire that may have been started on a connector, so no drag is pending while the dialog
  // is open.
  delete FLink;
  FLink = nullptr;
  FMoveState = msNone;
  OpenDialog(item, false);
}

void TVisualGroup::contextMenuEvent(QContextMenuEvent* iEvent) {
  // A click on an unselected box makes it the whole selection, while a click on a selected one
  // keeps the group, so the menu acts on what was clicked.
  if (TVisualItem* item = ItemAt(iEvent->pos()); item && !item->isSelected()) {
    FScene->clearSelection();
    item->setSelected(true);
  }
  if (FHost.Menu) FHost.Menu->popup(iEvent->globalPos());
}

void TVisualGroup::dragEnterEvent(QDragEnterEvent* iEvent) {
  if (iEvent->mimeData()->hasFormat(kVisualRowMime)) iEvent->acceptProposedAction();
}

// Accepted here as well as on entering: the view's default passes moves to the scene, which
// refuses them where no item takes drops.
void TVisualGroup::dragMoveEvent(QDragMoveEvent* iEvent) {
  if (iEvent->mimeData()->hasFormat(kVisualRowMime)) iEvent->acceptProposedAction();
}

void TVisualGroup::dropEvent(QDropEvent* iEvent) {
  const QJsonObject row = QJsonDocument::fromJson(iEvent->mimeData()->data(kVisualRowMime)).object();
  // Data that is not a JSON object parses to an empty one and is ignored. A missing count reads as
  // 0.
  if (row.isEmpty()) return;
  iEvent->acceptProposedAction();
  DropRow(row["source"].toString(), row["name"].toString(), row["caption"].toString(), row["count"].toInt(),
          iEvent->position().toPoint());
}

void TVisualGroup::RenderTo(QPainter& iPainter, const QRectF& iTarget) {
  const bool was = FInPrint;
  FInPrint = true;
  // Selected boxes and wires are drawn differently, so the selection is dropped; it is not
  // restored afterwards.
  FScene->clearSelection();
  // A printer gets the boxes' text as text, not as the screen's pixels.
  for (TVisualItem* item : FItems) item->setCacheMode(QGraphicsItem::NoCache);
  FScene->render(&iPainter, iTarget, FScene->itemsBoundingRect());
  for (TVisualItem* item : FItems) item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
  FInPrint = was;
}

QJsonObject TVisualGroup::ShownData() const {
  const client::TVisualCalculation c = Calculation();
  QJsonArray boxes, wires;
  for (std::size_t k = 0; k < FItems.size(); ++k) {
    // x and y below are canvas coordinates as saved, while rect is in viewport pixels and changes
    // with scrolling. The text uses fixed separators, so it does not depend on the locale.
    const TVisualItem* item = FItems[k];
    const client::TVisualItem& d = c.Items[k];
    const QRect r = mapFromScene(item->sceneBoundingRect()).boundingRect();
    QJsonArray inputs;
    for (const std::string& id : d.Inputs) inputs.append(Q(id));
    boxes.append(QJsonObject{{"id", Q(d.Id)},
                             {"kind", Q(d.Name)},
                             {"caption", Q(d.Caption)},
                             {"text", Q(d.DisplayText(U'.', U',', Rules()))},
                             {"x", d.Left},
                             {"y", d.Top},
                             {"color", Q(client::MainColorToText(d.Color))},
                             {"selected", item->isSelected()},
                             {"rect", QJsonArray{r.x(), r.y(), r.width(), r.height()}},
                             {"inputs", inputs}});
  }
  for (const TVisualLink* l : Links())
    wires.append(QJsonObject{{"from", Q(l->From()->Data().Id)},
                             {"to", Q(l->To()->Data().Id)},
                             {"input", InputAt(l->To()->Data(), l->ToPoint(), Rules())}});
  return {{"field", FField}, {"boxes", boxes}, {"wires", wires}};
}

// ---- shared by the editors ----

std::optional<client::TVisualItemCommand> FindVisualCommand(const std::vector<client::TVisualItemCommand>& iCommands,
                                                            std::string_view iName) {
  // The first match wins and is returned as a copy, so it stays valid if the catalogue changes.
  const std::string k = client::UpperTrim(iName);
  for (const client::TVisualItemCommand& c : iCommands)
    if (client::UpperTrim(c.Name) == k) return c;
  return std::nullopt;
}

QString FindVisualField(const QStringList& iFields, const QString& iField) {
  const QString f = iField.trimmed();
  // Returns the list's own spelling: " amount " finds "Amount".
  for (const QString& field : iFields)
    if (field.trimmed().compare(f, Qt::CaseInsensitive) == 0) return field;
  return {};
}

bool CheckVisualTabs(QTabWidget& iTabs, const QStringList& iFields, const TVisualCheckTexts& iTexts) {
  std::vector<client::TVisualCalculation> calcs;
  std::vector<std::vector<client::TVisualLink>> links;
  for (int t = 0; t < iTabs.count(); ++t)
    if (auto* g = qobject_cast<TVisualGroup*>(iTabs.widget(t))) {
      // Each calculation is taken from its canvas as it stands now, with the wires just written
      // into the inputs.
      calcs.push_back(g->Calculation());
      links.push_back(calcs.back().LinkItems());
    }
  const client::TVisualCheckResult r = client::CheckVisualCalculations(
      calcs, links, [&](std::string_view f) { return S(FindVisualField(iFields, Q(std::string(f)))); },
      [&](const std::string& f, const std::string& by) {
        return iTexts.Ask(
            iTexts.Translate("Field \"%S\" is used before in calculation \"%S\". Save anyway?", {Q(f), Q(by)}));
      });
  // A used-before result means the question was answered with no, so the check fails without a
  // further message or a change of tab.
  if (r.Check == client::vcOK || r.Check == client::vcUsedBefore) return r.Check == client::vcOK;
  iTabs.setCurrentIndex(r.Index);
  if (r.Check == client::vcInvalidField)
    iTexts.Show(iTexts.Translate("Invalid field \"%S\".", {Q(calcs[r.Index].Field)}));
  if (r.Check == client::vcEmpty) iTexts.Show(iTexts.Translate("Empty visual script.", {}));
  if (r.Check == client::vcInvalid) iTexts.Show(iTexts.Translate(iTexts.Invalid, {}));
  return false;
}

}  // namespace zelq::visual

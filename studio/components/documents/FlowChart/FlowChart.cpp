/*
 * Shows, edits and prints a flow chart whose boxes and arrows are kept as one text in the property
 * "Items". Diagram() parses that text into a cache; SetDiagram() writes a whole changed diagram
 * back and emits ViewChanged, on which the view throws its scene away and builds it anew. Mouse
 * edits therefore copy the diagram, change the copy and set it. The values in bound boxes come
 * from other components of the worksheet and are refreshed in the cache alone. Screen and print
 * share the same scene items.
 */
#include "FlowChart/FlowChart.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

#include "Button/Button.h"
#include "Button/ButtonActions.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/widgets/WorksheetView.h"
#include "zelq/widgets/print/DrawingPageSource.h"

namespace zelq::studio {

using namespace zelq::model;

// Used by both FlowChartClass and FlowChartKind, so the class behaves the same whichever of them
// described it.
const char* const kFlowChartIntOptions =
    "ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioObject,"
    "ioObjectPrint,ioLayout";

// The palette is asked at every call, so a changed application palette shows at the next paint.
QColor FlowPanelColor() { return QApplication::palette().color(QPalette::Button); }
QColor FlowTextColor() { return QApplication::palette().color(QPalette::WindowText); }

namespace {

// The general component and control properties come first, then the chart's own. "Items" carries
// the whole diagram as bytes and is kept out of sight with Shown off.
std::vector<TPropertyInfo> FlowChartProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, true));
  TPropertyInfo items = StringProperty("Items");
  items.Kind = pkBinary;
  items.Default = QByteArray();
  items.Shown = false;
  // Border is BorderStyle seen as a switch, never written itself.
  TPropertyInfo border = ComputedProperty(
      "Border", pkBool, "Boolean", [](const TComponent& c) { return c.Value("BorderStyle").toString() == "bsSingle"; },
      [](TComponent& c, const QVariant& v) { return c.SetValue("BorderStyle", v.toBool() ? "bsSingle" : "bsNone"); });
  border.Stored = srNever;
  Append(p, {BoolProperty("Antialiasing", true),
             Typed(IdentProperty("BorderStyle", "bsSingle", {"bsNone", "bsSingle"}), "TBorderStyle"), border,
             Typed(SetProperty("Options", {"fcoCanDelete", "fcoCanDrag", "fcoCanSelect", "fcoMultiSelect",
                                           "fcoHideSelection", "fcoDelOnClick", "fcoDynamicSizing", "fcoDynamicMoving",
                                           "fcoPreventAddingElbowConnections"}),
                   "TdxFcOptions"),
             IntegerProperty("Zoom", 100), IntegerProperty("DefaultItemHeight", flow::kDefaultItemHeight),
             IntegerProperty("DefaultItemWidth", flow::kDefaultItemWidth), StringProperty("Printer"),
             StringProperty("PrinterCaption"), StringsProperty("Help"), items});
  return p;
}

// ---- the scene's items ----

// The scale below which boxes leave out their text and arrows their smoothing.
constexpr double kDetailLevel = 0.4;

// Draws one box. It holds the chart and an index and reads the box at each paint, so fill, text
// and selection are current. The rectangle is taken once in the constructor: a moved box needs a
// new item, which Rebuild provides.
class TBoxItem : public QGraphicsItem {
public:
  TBoxItem(const TIntFlowChart& iChart, int iIndex) : FChart(&iChart), FIndex(iIndex) {
    // One unit is added at the right and bottom: a 120 x 48 box is drawn 121 x 49.
    if (const flow::TFlowBox* b = Box()) FRect = QRectF(b->Rect.adjusted(0, 0, 1, 1));
    // Later boxes lie above earlier ones, and box 0 at height 1 is still above the arrows' lines
    // at 0.
    setZValue(1 + iIndex);
  }
  // Null once the diagram no longer holds it (read again before the scene is rebuilt).
  const flow::TFlowBox* Box() const {
    const flow::TFlowDiagram& d = FChart->Diagram();
    return FIndex < int(d.Boxes.size()) ? &d.Boxes[std::size_t(FIndex)] : nullptr;
  }
  // The margin leaves room for the connection marks, which are moved outwards from the box.
  // Whatever paint draws must stay inside this rectangle, or the scene leaves traces of it behind.
  QRectF boundingRect() const override { return FRect.adjusted(-8, -8, 8, 8); }
  void paint(QPainter* p, const QStyleOptionGraphicsItem* iOption, QWidget*) override {
    const flow::TFlowBox* box = Box();
    if (!box) return;
    const flow::TFlowBox& b = *box;
    // Far out (showing all of a large chart) a caption would be a few pixels high: the box
    // shows its fill and frame only.
    const bool detail = !iOption || iOption->levelOfDetailFromTransform(p->worldTransform()) >= kDetailLevel;
    const client::TMainColor fill = flow::FillColor(b);
    const QColor text = FlowTextColor();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->fillRect(FRect, fill == client::mcDefault ? FlowPanelColor() : QColor::fromRgb(client::MainColorToRgb(fill)));
    // The selection is shown by the frame's thickness alone, growing inwards.
    const int frame = b.Selected ? 3 : 1;
    p->setPen(Qt::NoPen);
    p->setBrush(text);
    const QRectF r = FRect;
    // Four filled strips instead of an outline: a pen would run along the middle of the edge and
    // lie half outside the box.
    p->drawRect(QRectF(r.left(), r.top(), r.width(), frame));
    p->drawRect(QRectF(r.left(), r.bottom() - frame, r.width(), frame));
    p->drawRect(QRectF(r.left(), r.top(), frame, r.height()));
    p->drawRect(QRectF(r.right() - frame, r.top(), frame, r.height()));
    // Far out, the expand mark and the connection marks are left out as well as the text.
    if (!detail) return;
    // A box with a fill of its own gets white text; the panel colour gets the palette's text
    // colour.
    p->setPen(fill == client::mcDefault ? text : QColor(Qt::white));
    p->setBrush(Qt::NoBrush);
    p->drawText(r.adjusted(frame + 2, frame + 1, -frame - 2, -frame - 1), Qt::AlignCenter | Qt::TextWordWrap,
                flow::BoxText(b));
    if (!b.FileName.isEmpty()) {
      // The expand mark: a small plus box near the top right corner.
      const QRectF mark(r.right() - 12, r.top() + 4, 8, 8);
      p->setPen(QPen(text, 1));
      p->drawRect(mark.adjusted(0, 0, -1, -1));
      p->drawLine(QPointF(mark.left() + 2, mark.center().y()), QPointF(mark.right() - 3, mark.center().y()));
      p->drawLine(QPointF(mark.center().x(), mark.top() + 2), QPointF(mark.center().x(), mark.bottom() - 3));
    }
    // Only while an arrow's end is being dragged in the editor: each box shows the four points it
    // can be joined at. Entry i of shift moves point i up, right, down or left, so its order must
    // follow that of flow::ConnectionPoint.
    if (FChart->Editor && FChart->FlowMove == fmPoint) {
      const QPoint shift[] = {{0, -3}, {3, 0}, {0, 3}, {-3, 0}};
      for (int i = 0; i < 4; ++i) {
        const QPointF c = flow::ConnectionPoint(b.Rect, i) + shift[i];
        p->fillRect(QRectF(c.x() - 2, c.y() - 2, 5, 5), text);
      }
    }
  }

private:
  const TIntFlowChart* FChart;
  int FIndex;
  QRectF FRect;
};

// One arrow: its line, or (iHeads) its ends' heads above the boxes.
class TLinkItem : public QGraphicsItem {
public:
  // An arrow needs two items, because its line runs below the boxes and its heads lie above them.
  // The index must be valid here; only paint allows for a diagram that has shrunk since. The end
  // points are fixed at construction.
  TLinkItem(const TIntFlowChart& iChart, int iIndex, bool iHeads) : FChart(&iChart), FIndex(iIndex), FHeads(iHeads) {
    const flow::TFlowDiagram& d = iChart.Diagram();
    const flow::TFlowLink& l = d.Links[std::size_t(iIndex)];
    FFrom = d.EndPoint(l.Source);
    FTo = d.EndPoint(l.Destination);
    // Box heights are 1 plus the index, so 1e7 is above them all for any realistic number of
    // boxes.
    setZValue(iHeads ? 1e7 : 0);
  }
  // An arrow may run to the left or upwards, which gives a negative size until normalized. The
  // margin covers line width and heads, and keeps a level or upright arrow from having an empty
  // rectangle.
  QRectF boundingRect() const override { return QRectF(FFrom, FTo).normalized().adjusted(-16, -16, 16, 16); }
  void paint(QPainter* p, const QStyleOptionGraphicsItem* iOption, QWidget*) override {
    // A repaint can come after links were removed and before the scene is rebuilt.
    if (FIndex >= int(FChart->Diagram().Links.size())) return;
    const flow::TFlowLink& l = FChart->Diagram().Links[std::size_t(FIndex)];
    const QColor color = FlowTextColor();
    const bool detail = !iOption || iOption->levelOfDetailFromTransform(p->worldTransform()) >= kDetailLevel;
    p->setRenderHint(QPainter::Antialiasing, detail);
    if (!FHeads) {
      p->setPen(QPen(color, l.Selected ? 3 : 2));
      p->drawLine(FFrom, FTo);
      return;
    }
    // Each head points outwards along the line: the one at the source is drawn as if coming from
    // the destination.
    Head(*p, l.Source, FTo, FFrom, color);
    Head(*p, l.Destination, FFrom, FTo, color);
  }

private:
  static void Head(QPainter& p, const flow::TFlowEnd& iEnd, QPointF iFrom, QPointF iAt, const QColor& iColor) {
    // Without length the line has no direction to turn the head to.
    if (iEnd.Arrow == flow::atNone || iFrom == iAt) return;
    const double angle = qAtan2(iAt.y() - iFrom.y(), iAt.x() - iFrom.x());
    const double h = iEnd.ArrowHeight, w = iEnd.ArrowWidth / 2.0;
    p.save();
    // The painter is moved and turned so that the tip is at (0, 0) and the head lies on the
    // negative x axis. For a line straight down the angle is 90 degrees, and the point (-h, 0)
    // comes to lie h above the tip, back on the line.
    p.translate(iAt);
    p.rotate(qRadiansToDegrees(angle));
    p.setPen(QPen(iColor, 1));
    p.setBrush(iColor);
    if (iEnd.Arrow == flow::atArrow)
      p.drawPolygon(QPolygonF{QPointF(0, 0), QPointF(-h, -w), QPointF(-h, w)});
    else if (iEnd.Arrow == flow::atEllipse)
      p.drawEllipse(QRectF(-h, -w, h, 2 * w));
    else
      p.drawRect(QRectF(-h, -w, h, 2 * w));
    p.restore();
  }
  const TIntFlowChart* FChart;
  int FIndex;
  bool FHeads;
  QPointF FFrom, FTo;
};

// The drawing's viewport: in design mode the designer leaves it a plain press on a box that
// links to a worksheet, so that the click opens it there too.
class TFlowViewport : public QWidget, public widgets::IOwnPress {
public:
  explicit TFlowViewport(TFlowChartView& iView) : FView(iView) {}
  // iAt is a viewport point; mapToScene takes out zoom and scrolling. In the editor the answer is
  // no, since a press there selects or moves. A press owned here is the one mousePressEvent
  // answers by opening the file.
  bool OwnsPress(const QPoint& iAt) const override {
    const TIntFlowChart* chart = FView.Chart();
    if (!chart || chart->Editor) return false;
    const int box = chart->Diagram().BoxAt(FView.mapToScene(iAt).toPoint());
    return box >= 0 && !chart->Diagram().Boxes[std::size_t(box)].FileName.isEmpty();
  }

private:
  TFlowChartView& FView;
};

}  // namespace

// ---- the component ----

TIntFlowChart::TIntFlowChart(const TComponentClass& iClass, QObject* iParent) : TComponent(iClass, iParent) {}

// Const for callers, yet it brings the cached diagram up to date with "Items". The reference
// points into that cache and its content changes with the next different text, so whoever wants to
// edit takes a copy.
const flow::TFlowDiagram& TIntFlowChart::Diagram() const {
  const QByteArray items = Value("Items").toByteArray();
  // The default sizes are set at every call and before parsing, as they can change while the text
  // stays the same.
  FDiagram.DefaultHeight = int(Value("DefaultItemHeight").toLongLong());
  FDiagram.DefaultWidth = int(Value("DefaultItemWidth").toLongLong());
  // The text is shared with what was parsed last while it stays the same: compare the bytes
  // only when it is another text (paints ask for the diagram for every box).
  const bool same =
      FHasParsed && ((items.constData() == FParsed.constData() && items.size() == FParsed.size()) || items == FParsed);
  if (!same) {
    // A text that is no flow chart shows an empty diagram and stays as it was read.
    if (!FDiagram.ReadItems(items, FError)) {
      // Whatever a failed read left behind is dropped, so that no half-read chart is shown.
      FDiagram.Boxes.clear();
      FDiagram.Links.clear();
      FError = model::LnStr(FError);
    }
    FParsed = items;
    // Set after a failed read too, so bad bytes are not parsed again at every paint. The flag is
    // also needed for a chart not yet parsed, whose empty FParsed would otherwise equal an empty
    // "Items".
    FHasParsed = true;
  }
  return FDiagram;
}

void TIntFlowChart::SetDiagram(const flow::TFlowDiagram& iDiagram) {
  const QByteArray items = iDiagram.ItemsText();
  FDiagram = iDiagram;
  // The cache is filled before the property is written: a view that redraws on the change calls
  // Diagram(), finds the same bytes and uses the diagram given here instead of parsing the text
  // again.
  FParsed = items;
  FHasParsed = true;
  // On a worksheet the change goes through the frame as an edit of that worksheet. With Editor set
  // it goes straight to the property, so the many small steps of a mouse drag do not pass through
  // the frame.
  if (auto* frame = qobject_cast<TFrame*>(FrameOf(this)); frame && !Editor)
    frame->SetProperty(*this, "Items", items);
  else
    TComponent::SetValue("Items", items);
  // Sent even if the text stayed the same, where SetValue would keep quiet.
  emit ViewChanged();
}

// Fetches the value of one box from the component it names. A box without a name is left alone.
// Failures become the value itself, as a text starting with "#", so the box shows what is wrong.
void TIntFlowChart::UpdateValue(flow::TFlowBox& ioBox) {
  if (ioBox.Name.isEmpty()) return;
  // The frame is that of SourceFlowChart(), which need not be this object. Without a parent there
  // is no frame to search.
  auto* frame = qobject_cast<TFrame*>(SourceFlowChart()->parent() ? FrameOf(SourceFlowChart()) : nullptr);
  if (!frame) {
    ioBox.Value = client::TValue("#NotFrame");
    return;
  }
  // During loading the source may not have been created yet; the box keeps its value instead of
  // turning to "#NotFound".
  if (frame->Loading()) return;
  TComponent* source = frame->FindComponent(ioBox.Name.trimmed());
  if (!source) {
    ioBox.Value = client::TValue(("#NotFound: " + ioBox.Name).toStdString());
    return;
  }
  const IDirectValueSource* direct = DirectSourceOf(source);
  // The component exists but cannot answer for single cells.
  if (!direct) {
    ioBox.Value = client::TValue(("#Invalid: " + ioBox.Name).toStdString());
    return;
  }
  ioBox.Value = direct->DirectValue(ioBox.Kind, ioBox.Field, ioBox.Filters, ioBox.UseName);
}

void TIntFlowChart::UpdateItems() {
  // Called for its effect: FDiagram must match "Items" before values are put into it. Those values
  // go into the cache only, so a refresh is no edit of the worksheet.
  Diagram();
  for (flow::TFlowBox& b : FDiagram.Boxes) UpdateValue(b);
  emit ViewChanged();
}

void TIntFlowChart::Assign(const TIntFlowChart& iSource) {
  // Zoom, Options and the other properties remain the target's own. The base class's SetValue is
  // used so that a single ViewChanged at the end covers the whole copy.
  for (const char* name : {"DefaultItemHeight", "DefaultItemWidth", "Printer"})
    TComponent::SetValue(name, iSource.Value(name));
  // Diagram and bytes are taken over together, so the next Diagram() finds them matching and keeps
  // the values already fetched by the source.
  FDiagram = iSource.Diagram();
  FParsed = iSource.Value("Items").toByteArray();
  FHasParsed = true;
  TComponent::SetValue("Items", FParsed);
  emit ViewChanged();
}

// The two default sizes are brought into their allowed range, so 0 or a text that is no number
// ends up as flow::kMinItemSize. Of the others, only "Items" and "Zoom" make the views rebuild,
// and not while the component is being read.
bool TIntFlowChart::SetValue(const QString& iName, const QVariant& iValue) {
  if (iName == "DefaultItemHeight" || iName == "DefaultItemWidth")
    return TComponent::SetValue(iName,
                                diagram::Clamp(int(iValue.toLongLong()), flow::kMinItemSize, flow::kMaxItemSize));
  const bool changed = TComponent::SetValue(iName, iValue);
  if (changed && (iName == "Items" || iName == "Zoom") && !Reading()) emit ViewChanged();
  return changed;
}

// Measures from the origin to the far edge, not just the area in use. A single 120 x 48 box at
// (140, 76) gives 264 x 128, with 4 units to spare. Parts left of or above the origin do not
// count, and an empty diagram gives 1 x 1.
QSize TIntFlowChart::DiagramSize() const {
  QRect bounds;
  const flow::TFlowDiagram& d = Diagram();
  for (const flow::TFlowBox& b : d.Boxes) bounds |= b.Rect.adjusted(0, 0, 4, 4);
  for (const flow::TFlowLink& l : d.Links)
    bounds |= QRect(d.EndPoint(l.Source), d.EndPoint(l.Destination)).normalized().adjusted(-16, -16, 16, 16);
  return QSize(std::max(1, bounds.right() + 1), std::max(1, bounds.bottom() + 1));
}

// Draws through a scene that lives for this call only and deletes its items at the end. Source and
// target rectangle are equal, so one drawing unit is one painter unit and any scaling is up to the
// caller's painter.
void TIntFlowChart::PaintDiagram(QPainter& iPainter) const {
  QGraphicsScene scene;
  const flow::TFlowDiagram& d = Diagram();
  for (int i = 0; i < int(d.Links.size()); ++i) {
    scene.addItem(new TLinkItem(*this, i, false));
    scene.addItem(new TLinkItem(*this, i, true));
  }
  for (int i = 0; i < int(d.Boxes.size()); ++i) scene.addItem(new TBoxItem(*this, i));
  const QRectF all(QPointF(0, 0), QSizeF(DiagramSize()));
  scene.setSceneRect(all);
  // The scene has no ground: a print shows the paper.
  scene.render(&iPainter, all, all);
}

std::unique_ptr<widgets::IPageSource> TIntFlowChart::PrintPages() {
  // The pages may be drawn after the chart is gone: the guarded pointer turns null and the page
  // stays blank. The size, however, is fixed now, when the pages are made.
  QPointer<TIntFlowChart> self(this);
  return std::make_unique<widgets::TDrawingPageSource>(
      QSizeF(DiagramSize()),
      [self](QPainter& p) {
        if (!self) return;
        // Set only while the page is drawn; a view rebuilt in that time takes it over as Printing.
        self->InPrint = true;
        self->PaintDiagram(p);
        self->InPrint = false;
      },
      Value("PrinterCaption").toString());
}

widgets::TPageSetup TIntFlowChart::PrintSetup() const {
  widgets::TPageSetup setup;
  setup.FromText(Value("Printer").toString().toStdString());
  return setup;
}

void TIntFlowChart::PrintComponent(bool iDialog) {
  // Brings the cache up to date, then clears the selection in it, so that the print has no thick
  // frames. "Items" is not written, so printing does not modify the worksheet.
  Diagram();
  FDiagram.ClearSelection();
  emit ViewChanged();
  const std::unique_ptr<widgets::IPageSource> pages = PrintPages();
  widgets::Print(*pages, PrintSetup(), iDialog, DataHost().Window, widgets::ComponentPrintTexts(Name()));
}

bool TIntFlowChart::PDF(const QString& iFile, const QString& iOptions) {
  const std::unique_ptr<widgets::IPageSource> pages = PrintPages();
  QString error;
  if (widgets::WritePdf(*pages, iFile, PrintSetup(), widgets::TPdfOptions::FromText(iOptions), &error,
                        widgets::ComponentPrintTexts(Name())))
    return true;
  // On failure the reason is shown if there is a prompt; the caller gets false either way.
  if (DataHost().Prompt) DataHost().Prompt->ShowMessage(error);
  return false;
}

void TIntFlowChart::Messenger(const TMessenger& iNotice) {
  if (iNotice.Kind != mkDirectRefresh) return;
  auto* frame = qobject_cast<TFrame*>(FrameOf(this));
  // While the frame is loading there are no values to fetch; without a frame the refresh still
  // runs, and bound boxes then show "#NotFrame".
  if (!(frame && frame->Loading())) UpdateItems();
}

void TIntFlowChart::Init(IDesignHost&) {
  TComponent::SetValue("Align", "alClient");
  TComponent::SetValue("Options", QStringList{"fcoPreventAddingElbowConnections"});
}

bool TIntFlowChart::OpenEditor(IDesignHost& iHost) {
  auto* frame = qobject_cast<TFrame*>(FrameOf(this));
  // The editor window is asked for last, after design mode and the lock were checked, so false
  // means that one of the three declined. A chart without a frame counts as unlocked.
  return iHost.DesignMode() && !(frame && frame->Locked()) && iHost.OpenEditorWindow("TEditorFlowChartForm", *this);
}

// Answers only whether a drop is possible, from the dragged class's options. DropComponent checks
// the options again and also needs a source that can give cell values.
bool TIntFlowChart::AcceptsDrop(const TDropSource& iSource) const {
  auto* frame = qobject_cast<TFrame*>(FrameOf(const_cast<TIntFlowChart*>(this)));
  if (frame && frame->Locked()) return false;
  return iSource.Kind == dkComponent && iSource.Class && iSource.Class->IntOptions.contains("ioDropToFlowChart");
}

bool TIntFlowChart::DropComponent(TComponent& iDropped, int iX, int iY) {
  // What is dropped may be a holder, such as a table, while the view inside it has the focused
  // record and answers for the cell.
  TComponent* held = HeldViewOf(&iDropped);
  IDirectValueSource* direct = DirectSourceOf(held);
  if (!direct || !iDropped.IntOptions().contains("ioDropToFlowChart")) return false;
  // The chart's name goes along as the sender, so the window offers this chart first. True means
  // the drop was taken; whether a box is added depends on what is chosen in the window.
  direct->OpenDirect(dtFlowChart, Name(), iX, iY);
  return true;
}

// ---- the view ----

TFlowChartView::TFlowChartView(TIntFlowChart& iChart, QWidget* iParent)
    : TDiagramView(iParent), FChart(&iChart), FScene(new QGraphicsScene(this)) {
  setObjectName(iChart.Name());
  setViewport(new TFlowViewport(*this));
  setScene(FScene);
  FScene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
  // The chart's colour, the window's base colour while it has none of its own.
  const qlonglong color = iChart.Value("Color").toLongLong();
  Ground = color == 0x20000000 || color < 0 ? palette().color(QPalette::Base)
                                            : QColor::fromRgb(client::SwapRGB(std::uint32_t(color)));
  setFrameShape(iChart.Value("BorderStyle").toString() == "bsSingle" ? QFrame::Box : QFrame::NoFrame);
  setRenderHint(QPainter::Antialiasing, iChart.Value("Antialiasing").toBool());
  connect(&iChart, &TIntFlowChart::ViewChanged, this, &TFlowChartView::Rebuild);
  connect(this, &TDiagramView::BandSelected, this, [this](const QRect& iRect) {
    if (!FChart) return;
    // Edits follow this pattern throughout the view: copy, change, set. SetDiagram then writes the
    // property and has the scene rebuilt.
    flow::TFlowDiagram d = FChart->Diagram();
    d.SelectByRect(iRect);
    FChart->SetDiagram(d);
  });
  // The view itself takes drops only in the editor. Elsewhere a dropped component reaches the
  // chart through DropComponent.
  setAcceptDrops(iChart.Editor);
  Rebuild();
}

// Runs at each ViewChanged, during a drag at every mouse step. All items are deleted and made
// again so that their indexes fit the diagram; a pointer to a scene item must not be kept across
// it.
void TFlowChartView::Rebuild() {
  FScene->clear();
  if (!FChart) return;
  Editing = FChart->Editor;
  Printing = FChart->InPrint;
  SetZoom(int(FChart->Value("Zoom").toLongLong()));
  const flow::TFlowDiagram& d = FChart->Diagram();
  for (int i = 0; i < int(d.Links.size()); ++i) {
    FScene->addItem(new TLinkItem(*FChart, i, false));
    FScene->addItem(new TLinkItem(*FChart, i, true));
  }
  for (int i = 0; i < int(d.Boxes.size()); ++i) FScene->addItem(new TBoxItem(*FChart, i));
  FitScene();
  viewport()->update();
}

// Gives the box in window coordinates, with zoom and scrolling applied, or an empty rectangle for
// an index without a box. At 200 % and unscrolled, a 120 x 48 box measures 240 x 96.
QRect TFlowChartView::BoxRect(int iIndex) const {
  if (!FChart || iIndex < 0 || iIndex >= int(FChart->Diagram().Boxes.size())) return {};
  const QRect r = viewportTransform().mapRect(QRectF(FChart->Diagram().Boxes[std::size_t(iIndex)].Rect)).toRect();
  return QRect(viewport()->mapTo(window(), r.topLeft()), r.size());
}

void TFlowChartView::drawForeground(QPainter* iPainter, const QRectF& iRect) {
  TDiagramView::drawForeground(iPainter, iRect);
  const QString error = FChart ? FChart->ItemsError() : QString();
  if (error.isEmpty()) return;
  // What the worksheet holds stays as it was read; the view says why it shows nothing.
  iPainter->save();
  // Back to viewport pixels, so the message is centred and readable at any zoom or scroll
  // position.
  iPainter->resetTransform();
  iPainter->setPen(FlowTextColor());
  iPainter->drawText(viewport()->rect(), Qt::AlignCenter, error);
  iPainter->restore();
}

// Describes what is on screen. For a box, left, top, width and height are in drawing units, while
// "rect" is its place in the view after zoom and scrolling. A link names its boxes by index, with
// -1 for an end that is joined to none.
QJsonObject TFlowChartView::ShownData() const {
  QJsonObject o;
  if (!FChart) return o;
  if (!FChart->ItemsError().isEmpty()) o["error"] = FChart->ItemsError();
  const QPoint scroll = ScrollOffset();
  o["scroll"] = QJsonArray{scroll.x(), scroll.y()};
  const flow::TFlowDiagram& d = FChart->Diagram();
  QJsonArray boxes, links;
  for (const flow::TFlowBox& b : d.Boxes) {
    const client::TMainColor fill = flow::FillColor(b);
    const QColor color = fill == client::mcDefault ? FlowPanelColor() : QColor::fromRgb(client::MainColorToRgb(fill));
    const QRect shown = viewportTransform().mapRect(QRectF(b.Rect)).toRect();
    const QPoint at = viewport()->mapTo(this, shown.topLeft());
    boxes.append(QJsonObject{{"caption", b.Caption},
                             {"text", flow::BoxText(b)},
                             {"color", color.name().toUpper()},
                             {"left", b.Rect.x()},
                             {"top", b.Rect.y()},
                             {"width", b.Rect.width()},
                             {"height", b.Rect.height()},
                             {"rect", QJsonArray{at.x(), at.y(), shown.width(), shown.height()}},
                             {"fileName", b.FileName},
                             {"selected", b.Selected}});
  }
  for (const flow::TFlowLink& l : d.Links) {
    const QPoint from = d.EndPoint(l.Source), to = d.EndPoint(l.Destination);
    links.append(QJsonObject{{"source", l.Source.Box},
                             {"destination", l.Destination.Box},
                             {"sourceArrow", flow::ArrowTypeToText(l.Source.Arrow)},
                             {"destinationArrow", flow::ArrowTypeToText(l.Destination.Arrow)},
                             {"points", QJsonArray{QJsonArray{from.x(), from.y()}, QJsonArray{to.x(), to.y()}}},
                             {"selected", l.Selected}});
  }
  o["boxes"] = boxes;
  o["links"] = links;
  return o;
}

// Decides what a drag will do and records it in FlowMove, which the move and release handlers go
// by: an arrow's end, the rubber band or the selected boxes.
void TFlowChartView::EditPress(QMouseEvent* iEvent) {
  const QPoint at = mapToScene(iEvent->position().toPoint()).toPoint();
  flow::TFlowDiagram d = FChart->Diagram();
  // An arrow's end near the press: it follows the mouse, and the boxes show their points.
  bool destination = false;
  // Ends are tried before boxes, because a joined end lies at a box and the box would otherwise
  // take the press. The reach of 6 is in drawing units, so it covers 12 pixels at 200 %.
  const int end = d.EndAt(at, 6, destination);
  if (end >= 0) {
    d.ClearSelection();
    d.Links[std::size_t(end)].Selected = true;
    FEndLink = end;
    FEndDestination = destination;
    FChart->FlowMove = fmPoint;
    FChart->SetDiagram(d);
    return;
  }
  const int box = d.BoxAt(at);
  if (box < 0) {
    // Empty ground: the rubber band.
    FChart->FlowMove = fmSelect;
    TDiagramView::mousePressEvent(iEvent);
    return;
  }
  // With Ctrl the box changes its state and the others keep theirs. Without it, a press on a box
  // that is already selected leaves the selection alone, so that a group can be dragged by any of
  // its boxes.
  if (iEvent->modifiers() & Qt::ControlModifier)
    d.Boxes[std::size_t(box)].Selected = !d.Boxes[std::size_t(box)].Selected;
  else if (!d.Boxes[std::size_t(box)].Selected)
    d.SelectOnly(box);
  FChart->FlowMove = fmItem;
  FDragFrom = at;
  FChart->SetDiagram(d);
}

void TFlowChartView::mouseMoveEvent(QMouseEvent* iEvent) {
  if (FChart && FChart->Editor && FChart->FlowMove == fmPoint) {
    flow::TFlowDiagram d = FChart->Diagram();
    if (FEndLink >= 0 && FEndLink < int(d.Links.size())) {
      flow::TFlowEnd& e =
          FEndDestination ? d.Links[std::size_t(FEndLink)].Destination : d.Links[std::size_t(FEndLink)].Source;
      // The end is taken off its box and follows the mouse as a free point until the release
      // settles it.
      e.Box = -1;
      e.Free = mapToScene(iEvent->position().toPoint()).toPoint();
      FChart->SetDiagram(d);
    }
    return;
  }
  if (!FChart || !FChart->Editor || FChart->FlowMove != fmItem) {
    TDiagramView::mouseMoveEvent(iEvent);
    return;
  }
  const QPoint at = mapToScene(iEvent->position().toPoint()).toPoint();
  // Points are whole drawing units, so when zoomed in a small movement may not change them.
  // FDragFrom then stays, and the movement counts towards the next step.
  if (at == FDragFrom) return;
  flow::TFlowDiagram d = FChart->Diagram();
  for (flow::TFlowBox& b : d.Boxes)
    if (b.Selected) b.Rect.translate(at - FDragFrom);
  // Each step moves by the distance since the last one: from x 10 to 13 is 3, then on to 15 is 2.
  // Without this line the whole distance would be added again each time.
  FDragFrom = at;
  FChart->SetDiagram(d);
}

void TFlowChartView::mouseReleaseEvent(QMouseEvent* iEvent) {
  if (FChart && FChart->Editor && FChart->FlowMove == fmPoint) {
    flow::TFlowDiagram d = FChart->Diagram();
    d.MoveEnd(FEndLink, FEndDestination, mapToScene(iEvent->position().toPoint()).toPoint());
    // Ended before the diagram is set, so the redraw that follows no longer shows the connection
    // points.
    FChart->FlowMove = fmNone;
    FEndLink = -1;
    FChart->SetDiagram(d);
    return;
  }
  if (FChart && FChart->Editor && FChart->FlowMove == fmItem) {
    // The hook may be unset, which means no alignment. Aligning waits for the release; doing it at
    // each step would pull the boxes back while they are dragged.
    if (AutomaticAlign && AutomaticAlign()) {
      flow::TFlowDiagram d = FChart->Diagram();
      d.AlignToGrid(true);
      FChart->SetDiagram(d);
    }
    FChart->FlowMove = fmNone;
    return;
  }
  if (FChart) FChart->FlowMove = fmNone;
  TDiagramView::mouseReleaseEvent(iEvent);
}

void TFlowChartView::mouseDoubleClickEvent(QMouseEvent* iEvent) {
  if (!FChart || !FChart->Editor) return TDiagramView::mouseDoubleClickEvent(iEvent);
  const int box = FChart->Diagram().BoxAt(mapToScene(iEvent->position().toPoint()).toPoint());
  if (box >= 0) emit BoxDoubleClicked(box);
}

void TFlowChartView::contextMenuEvent(QContextMenuEvent* iEvent) {
  if (!FChart || !FChart->Editor || !PopupMenu) return TDiagramView::contextMenuEvent(iEvent);
  const int box = FChart->Diagram().BoxAt(mapToScene(iEvent->pos()).toPoint());
  // A right click on an unselected box selects just that one, so the menu applies to what is under
  // the mouse. On a selected box or on empty ground the selection stays.
  if (box >= 0 && !FChart->Diagram().Boxes[std::size_t(box)].Selected) {
    flow::TFlowDiagram d = FChart->Diagram();
    d.SelectOnly(box);
    FChart->SetDiagram(d);
  }
  PopupMenu->popup(iEvent->globalPos());
}

void TFlowChartView::dragEnterEvent(QDragEnterEvent* iEvent) {
  // Without the AcceptsObject hook, drags are refused.
  if (AcceptsObject && AcceptsObject())
    iEvent->acceptProposedAction();
  else
    iEvent->ignore();
}

void TFlowChartView::dragMoveEvent(QDragMoveEvent* iEvent) {
  if (AcceptsObject && AcceptsObject())
    iEvent->acceptProposedAction();
  else
    iEvent->ignore();
}

void TFlowChartView::dropEvent(QDropEvent* iEvent) {
  if (!(AcceptsObject && AcceptsObject())) return iEvent->ignore();
  iEvent->acceptProposedAction();
  // The point is in viewport coordinates; the receiver has to map it into the drawing itself.
  emit ObjectDropped(iEvent->position().toPoint());
}

void TFlowChartView::mousePressEvent(QMouseEvent* iEvent) {
  if (FChart && FChart->Editor && iEvent->button() == Qt::LeftButton) return EditPress(iEvent);
  // Outside the editor the base class gets the press first. A plain left click on a box with a
  // file name then opens that file as well.
  TDiagramView::mousePressEvent(iEvent);
  if (!FChart || FChart->Editor || iEvent->button() != Qt::LeftButton) return;
  auto* view = qobject_cast<widgets::TWorksheetView*>([this] {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
      if (qobject_cast<widgets::TWorksheetView*>(w)) return static_cast<QObject*>(w);
    return static_cast<QObject*>(nullptr);
  }());
  // Without a worksheet view among the parents, design mode counts as off. In design mode a press
  // the designer claims must not open a worksheet.
  if (components::DesignerTakesPress(view && view->DesignMode(), iEvent->button(), iEvent->modifiers())) return;
  const int box = FChart->Diagram().BoxAt(mapToScene(iEvent->position().toPoint()).toPoint());
  if (box < 0) return;
  // A copy of the name, which stays valid whatever opening the file does to this chart.
  const QString file = FChart->Diagram().Boxes[std::size_t(box)].FileName;
  if (file.isEmpty()) return;
  // The view's own hook comes before the surrounding action host; with neither of them the click
  // does nothing.
  if (OpenFile)
    OpenFile(file);
  else if (components::TActionHost* host = components::ActionHostOf(this))
    host->OpenWorksheet(file);
}

namespace {
QWidget* MakeFlowChartView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* chart = qobject_cast<TIntFlowChart*>(&iComponent);
  // A component of another class gets an empty widget, so the caller has a widget to place in
  // every case.
  QWidget* w = chart ? static_cast<QWidget*>(new TFlowChartView(*chart, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}
}  // namespace

// Describes the component without a kind table. Built at the first call and kept, so the reference
// is valid from then on.
const TComponentClass& FlowChartClass() {
  static const TComponentClass c = [] {
    TComponentClass k{"TIntFlowChart", "Flow Chart", kFlowChartIntOptions, FlowChartProperties(), nullptr};
    k.Create = [](const TComponentClass& cls, QObject* p) { return new TIntFlowChart(cls, p); };
    return k;
  }();
  return c;
}

widgets::TKindDescriptor FlowChartKind(const widgets::TKindTable& iTable) {
  // Starts from the catalogue's entry and replaces options, properties and creation with those
  // defined here. The inspector list is filled in only if the catalogue has none.
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prStudio, "TIntFlowChart");
  c.IntOptions = kFlowChartIntOptions;
  c.Properties = FlowChartProperties();
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntFlowChart(cls, p); };
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn("TIntFlowChart");
  return widgets::ProgramRow(iTable, widgets::prStudio, std::move(c), MakeFlowChartView);
}

}  // namespace zelq::studio

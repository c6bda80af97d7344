#pragma once
// The studio's flow chart TIntFlowChart: a diagram of boxes and arrows (FlowItems.h) kept in the
// worksheet as its "Items" text. On the worksheet it is read-only: a click on a box that links
// to a worksheet opens it (a page already showing it is focused). Bound boxes show the value a
// data component of the same worksheet answers (DirectValue, nothing sent) and take their
// threshold colours from it; the values are fetched again on every mkDirectRefresh. The same
// class is the working copy of the flow chart editor (Editor), whose boxes are looked up on the
// edited chart's worksheet (SourceFlowChart).
//
// User-interface thread only.
#include <QPointer>

#include "FlowChart/FlowItems.h"
#include "zelq/diagram/DiagramView.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Messenger.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/UiTestDriver.h"
#include "zelq/widgets/print/Printing.h"

class QGraphicsScene;
class QMenu;

namespace zelq::studio {

enum TFlowMove { fmNone, fmItem, fmPoint, fmSelect };

class TIntFlowChart : public model::TComponent,
                      public model::IMessengerReceiver,
                      public model::IPrintable,
                      public widgets::IPrintPages {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver zelq::model::IPrintable zelq::widgets::IPrintPages)
public:
  TIntFlowChart(const model::TComponentClass& iClass, QObject* iParent);

  // The diagram as "Items" holds it, with the values last fetched.
  const flow::TFlowDiagram& Diagram() const;
  // Why "Items" shows no diagram ("Invalid flowchart."), empty while it reads.
  QString ItemsError() const {
    Diagram();
    return FError;
  }
  // The diagram into "Items" (one edit of the worksheet when it has one); its values kept.
  void SetDiagram(const flow::TFlowDiagram& iDiagram);

  bool Editor = false;
  bool InPrint = false;
  TFlowMove FlowMove = fmNone;
  // The chart an editor's working copy edits; null: itself.
  QPointer<TIntFlowChart> Source;
  TIntFlowChart* SourceFlowChart() { return Source ? Source.data() : this; }

  // Every bound box's value again, then a repaint.
  void UpdateItems();
  // The value of one box: "#NotFrame", "#NotFound: " or "#Invalid: " and its name, or what
  // the data component answers; unchanged while the worksheet loads.
  void UpdateValue(flow::TFlowBox& ioBox);
  // The diagram, default sizes and printer settings of another chart.
  void Assign(const TIntFlowChart& iSource);

  // The drawing as one page, without ground and grid; Print clears the selection first. PDF
  // shows a failure and gives false.
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  widgets::TPageSetup PrintSetup() const override;
  void PrintComponent(bool iDialog) override;
  bool PDF(const QString& iFile, const QString& iOptions);
  // Paints the diagram from (0, 0) as the view shows it, without ground and grid.
  void PaintDiagram(QPainter& iPainter) const;
  QSize DiagramSize() const;

  void Messenger(const model::TMessenger& iNotice) override;
  void Init(model::IDesignHost& iHost) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  bool SetValue(const QString& iName, const QVariant& iValue) override;
  // A table, tree or vertical table dropped at (iX, iY): its cell window for this chart.
  bool DropComponent(model::TComponent& iDropped, int iX, int iY);

signals:
  void ViewChanged();

private:
  mutable flow::TFlowDiagram FDiagram;
  mutable QByteArray FParsed;
  mutable bool FHasParsed = false;
  mutable QString FError;
};

// Paints the diagram of a flow chart on a diagram view: an item per box and per arrow (its line
// under the boxes, its heads above them).
class TFlowChartView : public diagram::TDiagramView, public widgets::IShownData {
  Q_OBJECT
public:
  TFlowChartView(TIntFlowChart& iChart, QWidget* iParent);
  // The test driver's view of the drawing: the scroll offsets, every box (its caption, shown
  // text, fill, place in diagram pixels and in widget coordinates, worksheet, selection) and
  // every arrow (its boxes by index, -1 free, its heads and end points).
  QJsonObject ShownData() const override;
  TIntFlowChart* Chart() const { return FChart; }
  // The scene again from the chart's diagram.
  void Rebuild();
  // Box iIndex in the coordinates of the view's window.
  QRect BoxRect(int iIndex) const;
  // The worksheet pages: a click on a box that links opens its worksheet through here (the
  // program's action host when null).
  std::function<void(const QString&)> OpenFile;
  // The editor's: whether a drag from its objects tree may be dropped, whether boxes moved
  // with the mouse go to the grid, and the pop-up menu.
  std::function<bool()> AcceptsObject;
  std::function<bool()> AutomaticAlign;
  QMenu* PopupMenu = nullptr;

signals:
  void ObjectDropped(const QPoint& iPoint);
  void BoxDoubleClicked(int iBox);

protected:
  void drawForeground(QPainter* iPainter, const QRectF& iRect) override;
  void mousePressEvent(QMouseEvent* iEvent) override;
  void mouseMoveEvent(QMouseEvent* iEvent) override;
  void mouseReleaseEvent(QMouseEvent* iEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* iEvent) override;
  void contextMenuEvent(QContextMenuEvent* iEvent) override;
  void dragEnterEvent(QDragEnterEvent* iEvent) override;
  void dragMoveEvent(QDragMoveEvent* iEvent) override;
  void dropEvent(QDropEvent* iEvent) override;

private:
  void EditPress(QMouseEvent* iEvent);
  QPointer<TIntFlowChart> FChart;
  QGraphicsScene* FScene;
  QPoint FDragFrom;   // where a box drag was last, in diagram pixels
  int FEndLink = -1;  // the arrow whose end is dragged
  bool FEndDestination = false;
};

// The colours a box is painted in.
QColor FlowPanelColor();
QColor FlowTextColor();

// The class of a chart that stands on no worksheet (the editor's working copy).
const model::TComponentClass& FlowChartClass();

widgets::TKindDescriptor FlowChartKind(const widgets::TKindTable& iTable);
extern const char* const kFlowChartIntOptions;

}  // namespace zelq::studio

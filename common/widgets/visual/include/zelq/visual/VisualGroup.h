#pragma once
// The canvas of one calculation of a visual formula: boxes wired output to input on a graphics
// scene, with the wiring rules (an input and an output carry one wire each, never a box to
// itself), a 24-pixel snap grid, a rubber band, a clipboard of box lines shared by every canvas
// of the program, and the calculation's part of the formula lines. The editor that owns the
// canvas answers through TVisualHost: its box catalogue, its grid switches, the dialogs of the
// boxes and its canvas menu. User-interface thread only.
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "zelq/client/VisualFormula.h"
#include "zelq/widgets/UiTestDriver.h"

class QMenu;
class QTabWidget;

namespace zelq::visual {

class TVisualGroup;
class TVisualItem;
class TVisualLink;

// The MIME type of a row dragged from the editor's trees onto a canvas: JSON {"source":
// "field"|"command", "name", "caption", "count"}.
inline constexpr const char* kVisualRowMime = "application/x-zelq-visual-row";

struct TVisualHost {
  std::function<std::optional<client::TVisualItemCommand>(std::string_view)> FindCommand;
  std::function<bool()> GridVisible;
  std::function<bool()> AutomaticAlign;
  // The dialog of a box (iNew: just dropped from a tree); true when it changed the box.
  std::function<bool(TVisualGroup&, TVisualItem&, bool iNew)> ItemDialog;
  // A Yes/No question ("Delete item?"); true for Yes.
  std::function<bool(const QString&)> Ask;
  QPointer<QMenu> Menu;
  // The translated "Table", "Field", "Text" that new Lookup and Text boxes show.
  std::function<QString(const char*)> Translate;
  // The program's geometry and rules (link points, connectors, number format, band, colours).
  const client::TVisualRules* Rules = &client::StudioVisualRules();
};

// One box: the formula's box (client::TVisualItem) drawn at its place.
class TVisualItem : public QGraphicsItem {
public:
  explicit TVisualItem(client::TVisualItem iData, const client::TVisualRules& iRules = client::StudioVisualRules());
  const client::TVisualRules& Rules() const { return *FRules; }
  client::TVisualItem& Data() { return FData; }
  const client::TVisualItem& Data() const { return FData; }
  // A link point (the rules' numbering) in scene coordinates.
  QPointF LinkedPoint(int iPoint) const;
  // The connector under a scene point: an input's link point, the output point, -1 for none.
  int HitIndex(const QPointF& iScenePoint) const;
  QRectF boundingRect() const override;
  void paint(QPainter* iPainter, const QStyleOptionGraphicsItem* iOption, QWidget* iWidget) override;
  enum { Type = UserType + 1 };
  int type() const override { return Type; }

protected:
  QVariant itemChange(GraphicsItemChange iChange, const QVariant& iValue) override;

private:
  client::TVisualItem FData;
  const client::TVisualRules* FRules;
};

// A wire from the output of From into the input of To at link point ToPoint.
class TVisualLink : public QGraphicsItem {
public:
  TVisualLink(TVisualItem* iFrom, TVisualItem* iTo, int iToPoint);
  TVisualItem* From() const { return FFrom; }
  TVisualItem* To() const { return FTo; }
  int ToPoint() const { return FToPoint; }
  // The line as of the last Adjust(): the scene asks for it several times on every paint.
  QLineF Line() const { return FLine; }
  void Adjust();
  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  void paint(QPainter* iPainter, const QStyleOptionGraphicsItem* iOption, QWidget* iWidget) override;
  enum { Type = UserType + 2 };
  int type() const override { return Type; }

private:
  TVisualItem* FFrom;
  TVisualItem* FTo;
  int FToPoint;
  QLineF FLine;
  QLineF Ends() const;
};

class TVisualGroup : public QGraphicsView, public widgets::IShownData {
  Q_OBJECT
public:
  TVisualGroup(TVisualHost iHost, QWidget* iParent = nullptr);
  ~TVisualGroup() override;

  // The program-wide clipboard of box lines.
  static std::vector<std::string>& Clipboard();

  const client::TVisualRules& Rules() const { return *FHost.Rules; }
  QString Field() const { return FField; }
  void SetField(const QString& iField) { FField = iField; }
  QStringList& Infos() { return FInfos; }
  const QStringList& Infos() const { return FInfos; }
  bool InPrint() const { return FInPrint; }
  void SetInPrint(bool iOn);
  QObject* Component() const { return FComponent; }
  void SetComponent(QObject* iComponent) { FComponent = iComponent; }

  // The boxes in the order of objects, and the wires.
  const std::vector<TVisualItem*>& Items() const { return FItems; }
  std::vector<TVisualLink*> Links() const;
  QList<TVisualItem*> SelectedItems() const;

  // A new box of the catalogue's entry (none for an unknown kind), at its place.
  TVisualItem* AddItem(const client::TVisualItemCommand& iCommand);
  TVisualItem* AddItem(client::TVisualItem iData);
  void DeleteItem(TVisualItem* iItem);
  // The boxes and wires of a calculation read from formula lines.
  void LoadCalculation(const client::TVisualCalculation& iCalculation);
  // The calculation as it stands, with the boxes' input ids and places.
  client::TVisualCalculation Calculation() const;
  void SaveVisual(std::vector<std::string>& ioLines) const;
  void LinkItems();
  void InputIds();
  void ChangeIds();
  int OutputCount() const;
  QStringList UsedFields() const;
  bool FindUsedField(const QString& iField) const;

  // A wire between two connectors (an input's link point or the output) by the wiring rules: refused
  // (false) for the same box, two inputs, two outputs; drawing an existing wire removes it;
  // else the wires at both connectors are replaced.
  bool ConnectItems(TVisualItem* iStart, int iStartPoint, TVisualItem* iEnd, int iEndPoint);

  // A row of the editor's trees dropped at a point of the canvas (viewport coordinates).
  TVisualItem* DropRow(const QString& iSource, const QString& iName, const QString& iCaption, int iCount,
                       const QPoint& iAt);
  // The boxes (and, by the studio's rules, wires) a band picks; the selection before is cleared.
  void SelectByRect(const QRect& iSceneRect);
  void SelectAll();
  void AlignToGrid(bool iSelected);
  void CheckPosition();
  void CheckPosition(TVisualItem* iItem);
  void DoCopy();
  void DoCut();
  void DoPaste();
  void DoDuplicate();
  void DoClear();
  void DoColor(client::TMainColor iColor);

  // Every box and wire painted into iPainter, for printing (background and grid left out).
  void RenderTo(QPainter& iPainter, const QRectF& iTarget);
  QJsonObject ShownData() const override;

signals:
  void Changed();

protected:
  void drawBackground(QPainter* iPainter, const QRectF& iRect) override;
  void mousePressEvent(QMouseEvent* iEvent) override;
  void mouseMoveEvent(QMouseEvent* iEvent) override;
  void mouseReleaseEvent(QMouseEvent* iEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* iEvent) override;
  void contextMenuEvent(QContextMenuEvent* iEvent) override;
  void dragEnterEvent(QDragEnterEvent* iEvent) override;
  void dragMoveEvent(QDragMoveEvent* iEvent) override;
  void dropEvent(QDropEvent* iEvent) override;

private:
  enum TMoveState { msNone, msItem, msLink, msSelect };
  TVisualItem* ItemAt(const QPoint& iViewPoint) const;
  void DeleteSelection();
  void DeleteLink(TVisualLink* iLink);
  void ListToItems(const std::vector<std::string>& iLines);
  void ItemsToList(std::vector<std::string>& oLines) const;
  void OpenDialog(TVisualItem* iItem, bool iNew);
  void UpdateSceneRect();
  QGraphicsScene* FScene;
  TVisualHost FHost;
  QPointer<QObject> FComponent;
  bool FInPrint = false;
  TMoveState FMoveState = msNone;
  QPoint FSelectPoint;
  QPointF FMovePoint;  // the last point of a move, by the presenter's press
  QRect FSelectRect{-1, -1, -1, -1};
  QGraphicsRectItem* FBand = nullptr;
  QGraphicsLineItem* FLink = nullptr;  // the wire being drawn
  TVisualItem* FLinkItem = nullptr;
  int FLinkPoint = -1;
  QString FField;
  QStringList FInfos;
  std::vector<TVisualItem*> FItems;
};

// What both editors of formulas share around their canvases.
// The catalogue's entry of a kind (the name upper-cased and trimmed), nullopt when it lacks it.
std::optional<client::TVisualItemCommand> FindVisualCommand(const std::vector<client::TVisualItemCommand>& iCommands,
                                                            std::string_view iName);
// The entry of iFields equal to iField without regard to case after trimming; empty when none.
QString FindVisualField(const QStringList& iFields, const QString& iField);
// The check before a formula is written, over the canvases of the tabs in their order: a
// failing tab becomes the current one and its message is shown ("Invalid field "%S".", "Empty
// visual script.", iInvalid); a field that an earlier tab reads is asked about (the used-before
// question, true to go on). iTranslate gives a text's translation. True when all pass.
struct TVisualCheckTexts {
  std::function<QString(const QString& iText, const QStringList& iArgs)> Translate;
  std::function<void(const QString&)> Show;
  std::function<bool(const QString&)> Ask;
  QString Invalid;
};
bool CheckVisualTabs(QTabWidget& iTabs, const QStringList& iFields, const TVisualCheckTexts& iTexts);

}  // namespace zelq::visual

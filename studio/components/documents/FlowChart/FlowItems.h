#pragma once
// The diagram of a flow chart: boxes in paint order (the last on top) and arrows between them,
// the editing operations of the flow chart editor, and the text forms they are kept in. A box
// carries a caption, a main colour, a worksheet it links to and the binding of a live value
// (data component, kind, field, filters, number format, threshold colours). An arrow's end is
// attached to a box at one of its four connection points (edge midpoints, 0 to 3 clockwise from
// the top) or free at a point; each end has an arrow head of a type and size.
//
// Text forms: a box or an arrow is a block of key=value lines opened by "Item" or "Link" (the
// clipboard form, which ties arrows to boxes by UID); the worksheet's "Items" is "FlowChart=1"
// and every box's block numbered from 1 in paint order, then every arrow's block naming those
// numbers, with the point of a free end. Every value is escaped before the lines are joined
// ("<CRLF>", "<CR>", "<LF>", "<TAB>"), so a caption with line breaks stays one value. Pure;
// any thread.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/Palette.h"
#include "zelq/client/Value.h"
#include "zelq/diagram/Diagram.h"

namespace zelq::studio::flow {

using client::TMainColor;

inline constexpr int kMinItemSize = 24, kMaxItemSize = 1024;
inline constexpr int kDefaultItemHeight = 48, kDefaultItemWidth = 120;
inline constexpr int kDefaultArrowSize = 12;

struct TFlowBox {
  QRect Rect;
  QString UID;
  QString Caption;
  TMainColor Color = client::mcDefault;
  QString FileName;
  QString Name;
  client::TDirectKind Kind = client::dkNone;
  QString Field;
  QStringList Filters;
  bool UseName = false;
  QString Format;
  TMainColor GreaterColor = client::mcDefault;
  double GreaterValue = 0;
  TMainColor LowerColor = client::mcDefault;
  double LowerValue = 0;
  // Not kept: the last value fetched and whether the box is selected.
  client::TValue Value;
  bool Selected = false;
};

// The arrow types: 0 "None", 1 "Arrow", 2 "Ellipse", 3 "Rectangle".
enum TArrowType { atNone, atArrow, atEllipse, atRectangle };
QString ArrowTypeToText(int iType);         // "None" for any other number
int TextToArrowType(const QString& iText);  // exact; atNone for any other name

struct TFlowEnd {
  int Box = -1;   // the box's index, -1: free
  int Point = 0;  // its connection point
  QPoint Free;    // where a free end is
  int Arrow = atNone;
  int ArrowHeight = kDefaultArrowSize, ArrowWidth = kDefaultArrowSize;
};

struct TFlowLink {
  TFlowEnd Source, Destination;
  bool Selected = false;
};

// Connection point iPoint of a box (another number reads 0).
QPoint ConnectionPoint(const QRect& iBox, int iPoint);

// The escapes of one value and back.
QString EscapeValue(const QString& iText);
QString UnescapeValue(const QString& iText);

// The fill colour of a box by its value: Color, GreaterColor when set and a numeric value is at
// least GreaterValue, then LowerColor when set and it is at most LowerValue (it wins).
TMainColor FillColor(const TFlowBox& iBox);
// Its text: the caption, and for a bound box with a value text a line break and that text (a
// number by Format when it has one).
QString BoxText(const TFlowBox& iBox);

class TFlowDiagram {
public:
  std::vector<TFlowBox> Boxes;
  std::vector<TFlowLink> Links;
  int DefaultHeight = kDefaultItemHeight, DefaultWidth = kDefaultItemWidth;

  bool Empty() const { return Boxes.empty() && Links.empty(); }
  QPoint EndPoint(const TFlowEnd& iEnd) const;

  // ---- text forms ----
  // A box's lines; with iClipboard first "Item", its place and size and "UID=".
  void BoxToList(const TFlowBox& iBox, QStringList& ioList, bool iClipboard) const;
  // A box's lines after its opening line; unreadable numbers fall back to 0, the default sizes
  // and 0 thresholds.
  void BoxFromList(TFlowBox& ioBox, const QStringList& iList) const;
  void LinkToList(const TFlowLink& iLink, QStringList& ioList) const;
  // Ends name boxes by UID; an end whose box is not found stays free.
  void LinkFromList(TFlowLink& ioLink, const QStringList& iList) const;
  int FindUID(const QString& iUID) const;  // -1 for an empty or unknown UID
  void ClearUIDs();

  // The worksheet's "Items" text (UTF-8, lines joined by CR LF); empty for an empty diagram.
  QByteArray ItemsText() const;
  // False, the diagram unchanged, and "Invalid flowchart." for a text that is not one; an
  // empty text is an empty diagram.
  bool ReadItems(const QByteArray& iText, QString& oError);

  // ---- the clipboard ----
  // The selected boxes, and the selected arrows whose both ends are selected boxes; empty when
  // no box is selected.
  QStringList CopySelection() const;
  // The blocks of iLines added and selected, the rest unselected; each added box moved off the
  // corners taken; the number of boxes and arrows added.
  int Paste(const QStringList& iLines);

  // ---- editing (the boxes: the selected, or all when none is) ----
  bool AnyBoxSelected() const;
  bool AnyLinkSelected() const;
  void SelectOnly(int iBox);
  void ClearSelection();
  void SelectAll();
  // Every box and arrow inside iRect selected, the others not.
  void SelectByRect(const QRect& iRect);
  // Deleted boxes take their arrows' ends along (those ends become free where they were).
  void DeleteSelection();
  QPoint DefaultPosition() const;
  // A box of the default size centred on iCenter, raised to 0, the only selection; its index.
  int AddItem(const QPoint& iCenter);
  // A free arrow from iPoint less half the default size (raised to 0) to that plus the default
  // size; the only selection; its index.
  int AddLink(const QPoint& iPoint, int iSourceArrow, int iDestinationArrow);
  void DoColor(TMainColor iColor);
  // Top and left of the boxes (of the selected only when iSelected, nothing when none is) to the
  // grid, then each off any other box with the same corner.
  void AlignToGrid(bool iSelected);
  void DoDefaultSize();
  void DoSize(int iHeight, int iWidth);
  void DoPosition(int iTop, int iLeft);
  void DoOrder(bool iFront);
  void DoAlignment(diagram::TAlignment iAlign);
  void DoArrow(int iBegin, int iEnd);
  // The selected boxes each moved off any other box with its corner.
  void CheckPosition();
  // The topmost box at iPoint, -1 when none.
  int BoxAt(const QPoint& iPoint) const;
  // The arrow end within iReach pixels of iPoint (the selected arrows first): the arrow's index
  // and true for its destination; -1 when none.
  int EndAt(const QPoint& iPoint, int iReach, bool& oDestination) const;
  // Puts an arrow's end at iPoint: on the box there, at its nearest connection point, else free.
  void MoveEnd(int iLink, bool iDestination, const QPoint& iPoint);

private:
  std::vector<int> Targets() const;  // the boxes the editing commands act on
};

}  // namespace zelq::studio::flow

/*
 * Keeps a flow chart as two lists, boxes and links, and converts it to and from lines of key=value
 * text for storage and for the clipboard. A link end holds the index of its box in the box list,
 * so code that removes or reorders boxes has to renumber the link ends as well. In text the same
 * tie is written as a UID, which is set just before writing, turned back into an index on reading
 * and then cleared. Selection flags on boxes and links steer the editing commands, and hit testing
 * feeds the dragging of link ends.
 */
#include "FlowItems.h"

#include <QRegularExpression>
#include <algorithm>

#include "zelq/client/TextHelpers.h"
#include "zelq/model/Direct.h"

namespace zelq::studio::flow {

namespace {

// The position in this table is the arrow number held by a link end, so reordering the entries
// would change the meaning of both conversions below.
const char* const kArrowTypes[] = {"None", "Arrow", "Ellipse", "Rectangle"};

QString ColorText(TMainColor iColor) { return QString::fromStdString(client::MainColorToText(iColor)); }
TMainColor TextColor(const QString& iText) { return client::TextToMainColor(iText.toStdString()); }

// Fixed exchange settings: "." as decimal point whatever the machine's locale.
QString NumberText(double iValue) { return QString::number(iValue, 'g', 15); }
// Text that does not parse as a whole, the empty text included, gives iDefault, so a damaged value
// never stops the reading.
double TextNumber(const QString& iText, double iDefault) {
  bool ok = false;
  const double v = iText.trimmed().toDouble(&ok);
  return ok ? v : iDefault;
}
// A fraction counts as unreadable here: "12.5" gives iDefault, not 12.
int TextInteger(const QString& iText, int iDefault) {
  bool ok = false;
  const int v = iText.trimmed().toInt(&ok);
  return ok ? v : iDefault;
}

// One line: its key before the first "=", its value after it (a line without "=" is all key).
void Split(const QString& iLine, QString& oKey, QString& oValue) {
  // Later equals signs stay in the value: "Caption=a=b" splits into the key "Caption" and the
  // value "a=b".
  const qsizetype eq = iLine.indexOf('=');
  oKey = eq < 0 ? iLine : iLine.left(eq);
  oValue = eq < 0 ? QString() : UnescapeValue(iLine.mid(eq + 1));
}

// Escaping keeps each value on a single line, which the reading relies on because it cuts the text
// at line breaks.
QString Line(const QString& iKey, const QString& iValue) { return iKey + "=" + EscapeValue(iValue); }

// The blocks of lines opened by "Item" or "Link"; lines before the first are dropped.
struct TBlock {
  bool Link = false;
  QStringList Lines;
};
std::vector<TBlock> Blocks(const QStringList& iLines) {
  std::vector<TBlock> blocks;
  for (const QString& line : iLines) {
    // Only a line that is exactly one of these words opens a block. A box captioned "Link" is
    // written as "Caption=Link" and so cannot be taken for an opening line.
    if (line == "Item" || line == "Link")
      blocks.push_back({line == "Link", {}});
    else if (!blocks.empty())
      blocks.back().Lines << line;
  }
  return blocks;
}

// Writes one end of a link, with iSide as the prefix of each key. The key spellings have to match
// those LinkFromList compares with, since unknown keys are passed over silently.
void EndToList(const TFlowDiagram& iDiagram, const QString& iSide, const TFlowEnd& iEnd, QStringList& ioList) {
  const bool attached = iEnd.Box >= 0 && iEnd.Box < int(iDiagram.Boxes.size());
  ioList << Line(iSide + "ArrowTypen", ArrowTypeToText(iEnd.Arrow))
         << Line(iSide + "ArrowHeight", QString::number(iEnd.ArrowHeight))
         << Line(iSide + "ArrowWidth", QString::number(iEnd.ArrowWidth))
         << Line(iSide + "UID", attached ? iDiagram.Boxes[std::size_t(iEnd.Box)].UID : QString())
         << Line(iSide + "Point", QString::number(iEnd.Point));
  // An attached end gets its place from its box and point number, so coordinates are written only
  // for a loose end.
  if (!attached)
    ioList << Line(iSide + "X", QString::number(iEnd.Free.x())) << Line(iSide + "Y", QString::number(iEnd.Free.y()));
}

}  // namespace

// A number outside the table is written as "None" instead of reading past its end.
QString ArrowTypeToText(int iType) { return iType >= 0 && iType < 4 ? kArrowTypes[iType] : kArrowTypes[0]; }

int TextToArrowType(const QString& iText) {
  for (int i = 0; i < 4; ++i)
    if (iText == kArrowTypes[i]) return i;
  return atNone;
}

// Points run clockwise from the top: 0 top, 1 right, 2 bottom, 3 left, and other numbers fall back
// to the top. For a box at (10, 20) of size 100 by 50 they are (60, 20), (110, 45), (60, 70) and
// (10, 45). The right edge is x plus width because QRect::right() lies one less.
QPoint ConnectionPoint(const QRect& iBox, int iPoint) {
  const int cx = iBox.x() + iBox.width() / 2, cy = iBox.y() + iBox.height() / 2;
  switch (iPoint) {
    case 1: return {iBox.x() + iBox.width(), cy};
    case 2: return {cx, iBox.y() + iBox.height()};
    case 3: return {iBox.x(), cy};
    default: return {cx, iBox.y()};
  }
}

QString EscapeValue(const QString& iText) {
  if (!iText.contains('\r') && !iText.contains('\n') && !iText.contains('\t')) return iText;
  QString s = iText;
  // The pair of carriage return and line feed goes first, so that it becomes one mark and not two.
  s.replace("\r\n", "<CRLF>").replace("\r", "<CR>").replace("\n", "<LF>").replace("\t", "<TAB>");
  return s;
}

QString UnescapeValue(const QString& iText) {
  if (!iText.contains('<')) return iText;
  QString s = iText;
  s.replace("<CRLF>", "\r\n").replace("<CR>", "\r").replace("<LF>", "\n").replace("<TAB>", "\t");
  return s;
}

namespace {
bool Numeric(const client::TValue& iValue) {
  const client::TFieldType t = iValue.Type();
  return t == client::ftDouble || t == client::ftInt64 || t == client::ftInteger;
}
}  // namespace

// Both limits are inclusive, and a limit whose colour is mcDefault is switched off. The lower test
// runs last and wins when both hold: with GreaterValue 10, LowerValue 20 and a value of 15, the
// box takes LowerColor. A value that is not a number leaves the plain colour.
TMainColor FillColor(const TFlowBox& iBox) {
  TMainColor color = iBox.Color;
  if (!Numeric(iBox.Value)) return color;
  const double v = iBox.Value.AsDouble();
  if (iBox.GreaterColor != client::mcDefault && v >= iBox.GreaterValue) color = iBox.GreaterColor;
  if (iBox.LowerColor != client::mcDefault && v <= iBox.LowerValue) color = iBox.LowerColor;
  return color;
}

// A box without a Name shows its caption alone. Otherwise the value follows on a second line,
// formatted only when it is numeric and a Format is set, and an empty value adds no blank line.
QString BoxText(const TFlowBox& iBox) {
  if (iBox.Name.isEmpty()) return iBox.Caption;
  const QString value = Numeric(iBox.Value) && !iBox.Format.isEmpty()
                            ? model::FormatDisplayNumber(iBox.Format, iBox.Value.AsDouble())
                            : QString::fromStdString(iBox.Value.AsString());
  return value.isEmpty() ? iBox.Caption : iBox.Caption + "\n" + value;
}

QPoint TFlowDiagram::EndPoint(const TFlowEnd& iEnd) const {
  // An index outside the list counts as loose, so an end always has a position.
  if (iEnd.Box >= 0 && iEnd.Box < int(Boxes.size()))
    return ConnectionPoint(Boxes[std::size_t(iEnd.Box)].Rect, iEnd.Point);
  return iEnd.Free;
}

// ---- text forms ----

void TFlowDiagram::BoxToList(const TFlowBox& iBox, QStringList& ioList, bool iClipboard) const {
  // The opening line, the rectangle and the UID go out only with iClipboard. Stored text needs
  // them too, so ItemsText also passes true.
  if (iClipboard)
    ioList << "Item" << Line("Top", QString::number(iBox.Rect.y())) << Line("Left", QString::number(iBox.Rect.x()))
           << Line("Height", QString::number(iBox.Rect.height())) << Line("Width", QString::number(iBox.Rect.width()))
           << Line("UID", iBox.UID);
  ioList << Line("Caption", iBox.Caption) << Line("Color", ColorText(iBox.Color)) << Line("FileName", iBox.FileName)
         << Line("Kind", model::DirectKindToText(iBox.Kind)) << Line("Name", iBox.Name) << Line("Field", iBox.Field)
         << Line("Format", iBox.Format) << Line("UseName", iBox.UseName ? "True" : "False")
         << Line("GreaterColor", ColorText(iBox.GreaterColor)) << Line("GreaterValue", NumberText(iBox.GreaterValue))
         << Line("LowerColor", ColorText(iBox.LowerColor)) << Line("LowerValue", NumberText(iBox.LowerValue));
  // There is one line per filter, in order, and BoxFromList appends them in that same order.
  for (const QString& f : iBox.Filters) ioList << Line("Filter", f);
}

// Sets only what the lines mention: absent keys keep what ioBox held, unknown keys are ignored,
// and filters are added to those already there. The order of the rectangle keys does not matter,
// as moving a QRect keeps its size and resizing it keeps its top left corner.
void TFlowDiagram::BoxFromList(TFlowBox& ioBox, const QStringList& iList) const {
  QString key, value;
  for (const QString& line : iList) {
    Split(line, key, value);
    if (key == "Top")
      ioBox.Rect.moveTop(TextInteger(value, 0));
    else if (key == "Left")
      ioBox.Rect.moveLeft(TextInteger(value, 0));
    else if (key == "Height")
      ioBox.Rect.setHeight(TextInteger(value, DefaultHeight));
    else if (key == "Width")
      ioBox.Rect.setWidth(TextInteger(value, DefaultWidth));
    else if (key == "UID")
      ioBox.UID = value;
    else if (key == "Caption")
      ioBox.Caption = value;
    else if (key == "Color")
      ioBox.Color = TextColor(value);
    else if (key == "FileName")
      ioBox.FileName = value;
    else if (key == "Kind")
      ioBox.Kind = model::TextToDirectKind(value);
    else if (key == "Name")
      ioBox.Name = value;
    else if (key == "Field")
      ioBox.Field = value;
    else if (key == "Filter")
      ioBox.Filters << value;
    else if (key == "Format")
      ioBox.Format = value;
    else if (key == "UseName")
      ioBox.UseName = client::TextToBool(value.toStdString());
    else if (key == "GreaterColor")
      ioBox.GreaterColor = TextColor(value);
    else if (key == "GreaterValue")
      ioBox.GreaterValue = TextNumber(value, 0);
    else if (key == "LowerColor")
      ioBox.LowerColor = TextColor(value);
    else if (key == "LowerValue")
      ioBox.LowerValue = TextNumber(value, 0);
  }
}

void TFlowDiagram::LinkToList(const TFlowLink& iLink, QStringList& ioList) const {
  ioList << "Link";
  EndToList(*this, "Source", iLink.Source, ioList);
  EndToList(*this, "Destination", iLink.Destination, ioList);
}

// Looks up the UIDs among this diagram's boxes, so the boxes a link refers to must already be in
// the list. An end whose UID is empty or not found becomes loose.
void TFlowDiagram::LinkFromList(TFlowLink& ioLink, const QStringList& iList) const {
  QString key, value, uid[2];
  for (const QString& line : iList) {
    Split(line, key, value);
    const int side = key.startsWith("Source") ? 0 : key.startsWith("Destination") ? 1 : -1;
    if (side < 0) continue;
    TFlowEnd& end = side == 0 ? ioLink.Source : ioLink.Destination;
    // 6 and 11 are the lengths of the two prefixes, so "DestinationPoint" leaves "Point".
    const QString k = key.mid(side == 0 ? 6 : 11);
    if (k == "ArrowTypen")
      end.Arrow = TextToArrowType(value);
    else if (k == "ArrowHeight")
      end.ArrowHeight = TextInteger(value, kDefaultArrowSize);
    else if (k == "ArrowWidth")
      end.ArrowWidth = TextInteger(value, kDefaultArrowSize);
    else if (k == "UID")
      uid[side] = value;
    else if (k == "Point")
      end.Point = TextInteger(value, 0);
    else if (k == "X")
      end.Free.setX(TextInteger(value, 0));
    else if (k == "Y")
      end.Free.setY(TextInteger(value, 0));
  }
  // The lookup waits until all lines are read, and runs for both ends even when no UID line came.
  for (int side = 0; side < 2; ++side) {
    TFlowEnd& end = side == 0 ? ioLink.Source : ioLink.Destination;
    end.Box = FindUID(uid[side]);
  }
}

// The first match wins, so UIDs left over from an earlier operation could tie a link to the wrong
// box. An empty UID never matches, although most boxes may carry one.
int TFlowDiagram::FindUID(const QString& iUID) const {
  if (iUID.isEmpty()) return -1;
  for (std::size_t i = 0; i < Boxes.size(); ++i)
    if (Boxes[i].UID == iUID) return int(i);
  return -1;
}

void TFlowDiagram::ClearUIDs() {
  for (TFlowBox& b : Boxes) b.UID.clear();
}

// Numbers the boxes from 1 in a copy, leaving the diagram itself unchanged. A link from the box at
// index 0 is thus written with the source UID "1". An empty diagram gives empty text, which
// ReadItems accepts as an empty chart.
QByteArray TFlowDiagram::ItemsText() const {
  if (Empty()) return {};
  TFlowDiagram numbered = *this;
  for (std::size_t i = 0; i < numbered.Boxes.size(); ++i) numbered.Boxes[i].UID = QString::number(i + 1);
  QStringList lines{"FlowChart=1"};
  for (const TFlowBox& b : numbered.Boxes) numbered.BoxToList(b, lines, true);
  for (const TFlowLink& l : numbered.Links) numbered.LinkToList(l, lines);
  return lines.join("\r\n").toUtf8();
}

bool TFlowDiagram::ReadItems(const QByteArray& iText, QString& oError) {
  oError.clear();
  if (iText.isEmpty()) {
    Boxes.clear();
    Links.clear();
    return true;
  }
  static const QRegularExpression kBreak("\r\n|\n");
  const QStringList lines = QString::fromUtf8(iText).split(kBreak);
  if (lines.isEmpty() || lines.first() != "FlowChart=1") {
    oError = "Invalid flowchart.";
    return false;
  }
  // Reading goes into a separate diagram that inherits the default sizes, and this one is replaced
  // only at the end. A wrong first line therefore leaves the present chart as it was.
  TFlowDiagram read;
  read.DefaultHeight = DefaultHeight;
  read.DefaultWidth = DefaultWidth;
  const std::vector<TBlock> blocks = Blocks(lines.mid(1));
  // Boxes are read in a first pass and links in a second, so a link may stand before its boxes in
  // the text.
  for (const TBlock& b : blocks)
    if (!b.Link) {
      TFlowBox box;
      box.Rect = QRect(0, 0, DefaultWidth, DefaultHeight);
      read.BoxFromList(box, b.Lines);
      read.Boxes.push_back(std::move(box));
    }
  for (const TBlock& b : blocks)
    if (b.Link) {
      TFlowLink link;
      read.LinkFromList(link, b.Lines);
      read.Links.push_back(link);
    }
  // The links now hold indices, so the UIDs have done their work.
  read.ClearUIDs();
  Boxes = std::move(read.Boxes);
  Links = std::move(read.Links);
  return true;
}

// ---- the clipboard ----

QStringList TFlowDiagram::CopySelection() const {
  // Links alone are not copied: without a selected box the result is empty.
  if (!AnyBoxSelected()) return {};
  TFlowDiagram marked = *this;
  // Fresh UIDs go on a copy of the diagram, so copying does not alter the chart.
  for (TFlowBox& b : marked.Boxes)
    if (b.Selected) b.UID = QString::fromStdString(client::NewGUIDText());
  QStringList lines;
  for (const TFlowBox& b : marked.Boxes)
    if (b.Selected) marked.BoxToList(b, lines, true);
  auto selectedBox = [&](int i) { return i >= 0 && i < int(Boxes.size()) && Boxes[std::size_t(i)].Selected; };
  // A link is taken only if both its ends sit on selected boxes, because a UID of a box left
  // behind would find nothing on pasting.
  for (const TFlowLink& l : marked.Links)
    if (l.Selected && selectedBox(l.Source.Box) && selectedBox(l.Destination.Box)) marked.LinkToList(l, lines);
  return lines;
}

// Adds the lines' boxes and links as the new selection and returns how many were added. Blocks are
// handled in a single pass, so boxes must precede their links, as CopySelection writes them.
int TFlowDiagram::Paste(const QStringList& iLines) {
  ClearSelection();
  // Old UIDs are cleared first so that pasted links can find only the boxes pasted with them.
  ClearUIDs();
  int added = 0;
  for (const TBlock& b : Blocks(iLines)) {
    if (!b.Link) {
      TFlowBox box;
      box.Rect = QRect(0, 0, DefaultWidth, DefaultHeight);
      BoxFromList(box, b.Lines);
      box.Selected = true;
      Boxes.push_back(std::move(box));
    } else {
      TFlowLink link;
      LinkFromList(link, b.Lines);
      link.Selected = true;
      Links.push_back(link);
    }
    ++added;
  }
  // Works on selected boxes, which at this point are exactly the pasted ones, so the older boxes
  // stay where they are.
  CheckPosition();
  ClearUIDs();
  return added;
}

// ---- editing ----

bool TFlowDiagram::AnyBoxSelected() const {
  return std::any_of(Boxes.begin(), Boxes.end(), [](const TFlowBox& b) { return b.Selected; });
}

bool TFlowDiagram::AnyLinkSelected() const {
  return std::any_of(Links.begin(), Links.end(), [](const TFlowLink& l) { return l.Selected; });
}

void TFlowDiagram::ClearSelection() {
  for (TFlowBox& b : Boxes) b.Selected = false;
  for (TFlowLink& l : Links) l.Selected = false;
}

void TFlowDiagram::SelectOnly(int iBox) {
  ClearSelection();
  if (iBox >= 0 && iBox < int(Boxes.size())) Boxes[std::size_t(iBox)].Selected = true;
}

void TFlowDiagram::SelectAll() {
  for (TFlowBox& b : Boxes) b.Selected = true;
  for (TFlowLink& l : Links) l.Selected = true;
}

// Replaces the selection. A box must lie wholly inside the rectangle, and a link needs both its
// end points inside.
void TFlowDiagram::SelectByRect(const QRect& iRect) {
  for (TFlowBox& b : Boxes) b.Selected = iRect.contains(b.Rect);
  for (TFlowLink& l : Links) l.Selected = iRect.contains(EndPoint(l.Source)) && iRect.contains(EndPoint(l.Destination));
}

void TFlowDiagram::DeleteSelection() {
  // Maps old box indices to new ones, with -1 for a deleted box. Deleting the middle one of three
  // boxes gives 0, -1, 1.
  std::vector<int> index(Boxes.size(), -1);
  std::vector<TFlowBox> kept;
  for (std::size_t i = 0; i < Boxes.size(); ++i)
    if (!Boxes[i].Selected) {
      index[i] = int(kept.size());
      kept.push_back(Boxes[i]);
    }
  std::vector<TFlowLink> links;
  for (TFlowLink l : Links) {
    if (l.Selected) continue;
    for (TFlowEnd* e : {&l.Source, &l.Destination})
      if (e->Box >= 0 && e->Box < int(index.size())) {
        // A link that loses its box survives with a loose end at the same spot. The point has to
        // be taken before the index is overwritten and while the old box list is still in place.
        if (index[std::size_t(e->Box)] < 0) e->Free = EndPoint(*e);
        e->Box = index[std::size_t(e->Box)];
      }
    links.push_back(l);
  }
  Boxes = std::move(kept);
  Links = std::move(links);
}

QPoint TFlowDiagram::DefaultPosition() const {
  diagram::TCorners corners;
  for (const TFlowBox& b : Boxes) corners.Add(b.Rect.topLeft());
  return corners.Free({diagram::kGridStep, diagram::kGridStep});
}

int TFlowDiagram::AddItem(const QPoint& iCenter) {
  TFlowBox box;
  // The box is centred on the point but held at zero or above: with a width of 100, a centre at x
  // 30 gives a left edge of 0, not -20.
  box.Rect = QRect(std::max(0, iCenter.x() - DefaultWidth / 2), std::max(0, iCenter.y() - DefaultHeight / 2),
                   DefaultWidth, DefaultHeight);
  Boxes.push_back(box);
  SelectOnly(int(Boxes.size()) - 1);
  return int(Boxes.size()) - 1;
}

// The new link runs along the diagonal of the default-sized rectangle around iPoint and becomes
// the whole selection.
int TFlowDiagram::AddLink(const QPoint& iPoint, int iSourceArrow, int iDestinationArrow) {
  TFlowLink link;
  const QPoint first(std::max(0, iPoint.x() - DefaultWidth / 2), std::max(0, iPoint.y() - DefaultHeight / 2));
  link.Source.Free = first;
  link.Destination.Free = first + QPoint(DefaultWidth, DefaultHeight);
  link.Source.Arrow = iSourceArrow;
  link.Destination.Arrow = iDestinationArrow;
  ClearSelection();
  link.Selected = true;
  Links.push_back(link);
  return int(Links.size()) - 1;
}

// The selected boxes, or all of them when none is selected. Sizing, moving and alignment use this
// rule, while DoColor, DoOrder and DoArrow act on the selection alone.
std::vector<int> TFlowDiagram::Targets() const {
  std::vector<int> targets;
  const bool any = AnyBoxSelected();
  for (std::size_t i = 0; i < Boxes.size(); ++i)
    if (!any || Boxes[i].Selected) targets.push_back(int(i));
  return targets;
}

void TFlowDiagram::DoColor(TMainColor iColor) {
  for (TFlowBox& b : Boxes)
    if (b.Selected) b.Color = iColor;
}

void TFlowDiagram::AlignToGrid(bool iSelected) {
  if (iSelected && !AnyBoxSelected()) return;
  diagram::TCorners corners;
  for (const TFlowBox& b : Boxes) corners.Add(b.Rect.topLeft());
  for (TFlowBox& b : Boxes) {
    if (iSelected && !b.Selected) continue;
    // The box's own corner is taken out before the search so that it does not block itself, and
    // the new one is added so that later boxes take account of it.
    corners.Remove(b.Rect.topLeft());
    b.Rect.moveTopLeft(corners.Free({diagram::SnapToGrid(b.Rect.x()), diagram::SnapToGrid(b.Rect.y())}));
    corners.Add(b.Rect.topLeft());
  }
}

void TFlowDiagram::DoDefaultSize() {
  for (int i : Targets()) Boxes[std::size_t(i)].Rect.setSize({DefaultWidth, DefaultHeight});
}

// Both arguments are changes, not final sizes: a width of 100 with iWidth -8 becomes 92, within
// the item size limits. QRect takes the width first, the reverse of the parameter order.
void TFlowDiagram::DoSize(int iHeight, int iWidth) {
  for (int i : Targets()) {
    QRect& r = Boxes[std::size_t(i)].Rect;
    r.setSize({diagram::Clamp(r.width() + iWidth, kMinItemSize, kMaxItemSize),
               diagram::Clamp(r.height() + iHeight, kMinItemSize, kMaxItemSize)});
  }
}

void TFlowDiagram::DoPosition(int iTop, int iLeft) {
  for (int i : Targets()) Boxes[std::size_t(i)].Rect.translate(iLeft, iTop);
}

// Later boxes count as further in front. Two passes gather one group after the other, so each
// group keeps its inner order. Bringing B forward in A, B, C, D gives A, C, D, B and the index map
// 0, 3, 1, 2, by which the link ends are renumbered.
void TFlowDiagram::DoOrder(bool iFront) {
  if (!AnyBoxSelected()) return;
  std::vector<int> order;
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < Boxes.size(); ++i)
      if (Boxes[i].Selected == (iFront ? pass == 1 : pass == 0)) order.push_back(int(i));
  std::vector<int> index(Boxes.size());
  std::vector<TFlowBox> boxes;
  for (int i : order) {
    index[std::size_t(i)] = int(boxes.size());
    boxes.push_back(Boxes[std::size_t(i)]);
  }
  for (TFlowLink& l : Links)
    for (TFlowEnd* e : {&l.Source, &l.Destination})
      if (e->Box >= 0 && e->Box < int(index.size())) e->Box = index[std::size_t(e->Box)];
  Boxes = std::move(boxes);
}

void TFlowDiagram::DoAlignment(diagram::TAlignment iAlign) {
  const std::vector<int> targets = Targets();
  std::vector<QRect> rects;
  for (int i : targets) rects.push_back(Boxes[std::size_t(i)].Rect);
  diagram::AlignRects(rects, iAlign);
  // The rectangles go back by position, so AlignRects must keep their number and order.
  for (std::size_t k = 0; k < targets.size(); ++k) Boxes[std::size_t(targets[k])].Rect = rects[k];
}

void TFlowDiagram::DoArrow(int iBegin, int iEnd) {
  for (TFlowLink& l : Links)
    if (l.Selected) {
      l.Source.Arrow = iBegin;
      l.Destination.Arrow = iEnd;
    }
}

void TFlowDiagram::CheckPosition() {
  diagram::TCorners corners;
  for (const TFlowBox& b : Boxes) corners.Add(b.Rect.topLeft());
  for (TFlowBox& b : Boxes) {
    if (!b.Selected) continue;
    corners.Remove(b.Rect.topLeft());
    b.Rect.moveTopLeft(corners.Free(b.Rect.topLeft()));
    corners.Add(b.Rect.topLeft());
  }
}

int TFlowDiagram::BoxAt(const QPoint& iPoint) const {
  // Searches from the last box so that the front one wins. The extra pixel makes the right and
  // bottom edges count, where ConnectionPoint puts its points.
  for (int i = int(Boxes.size()) - 1; i >= 0; --i)
    if (Boxes[std::size_t(i)].Rect.adjusted(0, 0, 1, 1).contains(iPoint)) return i;
  return -1;
}

// Selected links are tried before the others, later links before earlier ones, and the destination
// before the source. Distance is horizontal plus vertical: with iReach 4 an offset of (2, 2) hits
// and (3, 2) misses. When nothing is hit, oDestination stays untouched.
int TFlowDiagram::EndAt(const QPoint& iPoint, int iReach, bool& oDestination) const {
  for (int pass = 0; pass < 2; ++pass)
    for (int i = int(Links.size()) - 1; i >= 0; --i) {
      const TFlowLink& l = Links[std::size_t(i)];
      if (l.Selected != (pass == 0)) continue;
      for (bool destination : {true, false}) {
        const QPoint d = EndPoint(destination ? l.Destination : l.Source) - iPoint;
        if (d.manhattanLength() <= iReach) {
          oDestination = destination;
          return i;
        }
      }
    }
  return -1;
}

// Dropping an end on a box attaches it to the nearest of the four connection points, and anywhere
// else leaves it loose with coordinates held at zero or above.
void TFlowDiagram::MoveEnd(int iLink, bool iDestination, const QPoint& iPoint) {
  if (iLink < 0 || iLink >= int(Links.size())) return;
  TFlowEnd& end = iDestination ? Links[std::size_t(iLink)].Destination : Links[std::size_t(iLink)].Source;
  const int box = BoxAt(iPoint);
  if (box < 0) {
    end.Box = -1;
    end.Free = QPoint(std::max(0, iPoint.x()), std::max(0, iPoint.y()));
    return;
  }
  int best = 0;
  // The comparison is strict, so on a tie the lower point number stays.
  for (int p = 1; p < 4; ++p)
    if ((ConnectionPoint(Boxes[std::size_t(box)].Rect, p) - iPoint).manhattanLength() <
        (ConnectionPoint(Boxes[std::size_t(box)].Rect, best) - iPoint).manhattanLength())
      best = p;
  end.Box = box;
  end.Point = best;
}

}  // namespace zelq::studio::flow

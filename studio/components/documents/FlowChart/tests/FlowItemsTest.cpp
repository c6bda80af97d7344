/*
 * Holds the flow chart's data model to its text forms and its editing rules, with no window and no
 * server. The text cases write a sample diagram, compare it byte for byte with stored files and
 * read it back, then feed the reader damaged lines. The editing cases build a small diagram from
 * helper boxes and arrows, run one command or a short chain of them, and compare exact
 * coordinates, indexes and selection flags. Arrows name their boxes by index, with -1 for a free
 * end, so the cases that reorder, delete or paste boxes also check those indexes.
 */
#include <QFile>
#include <QTest>

#include "FlowChart/FlowItems.h"

using namespace zelq;
using namespace zelq::studio::flow;

namespace {

// A file that cannot be opened gives an empty array, so a caller has to tell a missing file from a
// real difference; itemsTextIsGolden does so before it compares.
QByteArray Golden(const QString& iName) {
  QFile f(QString(ZELQ_SOURCE_DIR) + "/tests/data/flowchart/" + iName);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

TFlowBox Box(int iLeft, int iTop, int iWidth = 120, int iHeight = 48, bool iSelected = false) {
  TFlowBox b;
  b.Rect = QRect(iLeft, iTop, iWidth, iHeight);
  b.Selected = iSelected;
  return b;
}

// Point 2 is the middle of the source box's lower edge, which deletingBoxFreesArrowEnd relies on
// for its expected free end. A destination of -1 makes a free end, whose place the caller then
// sets in Free.
TFlowLink Between(int iSource, int iDestination, bool iSelected = false) {
  TFlowLink l;
  l.Source.Box = iSource;
  l.Source.Point = 2;
  l.Destination.Box = iDestination;
  l.Destination.Arrow = atArrow;
  l.Selected = iSelected;
  return l;
}

// Two boxes (the first bound, with thresholds and filters, its caption holding every escaped
// break), an arrow between them and one with a free end.
TFlowDiagram Sample() {
  TFlowDiagram d;
  TFlowBox a = Box(24, 48, 144, 72);
  a.Caption = "Plan\r\nSales\tQ1\rend\nnow";
  a.Color = client::mcTeal;
  a.Name = "TableView1";
  a.Kind = client::dkSum;
  a.Field = "Revenue";
  a.Filters = QStringList{"Region=North", "Year=2026"};
  a.UseName = true;
  a.Format = "#,##0.00";
  a.GreaterColor = client::mcGreen;
  a.GreaterValue = 1000.5;
  a.LowerColor = client::mcRed;
  a.LowerValue = -2.25;
  TFlowBox b = Box(240, 48);
  b.Caption = "Review";
  b.FileName = "Studio\\Sales";
  d.Boxes = {a, b};
  TFlowLink free = Between(1, -1);
  free.Source.Point = 3;
  free.Source.Arrow = atEllipse;
  free.Destination.Free = QPoint(400, 300);
  free.Destination.Arrow = atRectangle;
  free.Destination.ArrowHeight = 8;
  free.Destination.ArrowWidth = 10;
  d.Links = {Between(0, 1), free};
  return d;
}

}  // namespace

class FlowItemsTest : public QObject {
  Q_OBJECT
private slots:
  // Writing, reading and writing again must all meet at the same bytes. Comparing only the two
  // writings would miss a value that is lost in both, so captions, filters and arrow ends are also
  // checked one by one after reading.
  void itemsTextIsGolden() {
    const QByteArray golden = Golden("Items.txt");
    QVERIFY(!golden.isEmpty());
    QCOMPARE(Sample().ItemsText(), golden);
    TFlowDiagram read;
    QString error;
    QVERIFY(read.ReadItems(golden, error));
    QCOMPARE(read.ItemsText(), golden);
    QCOMPARE(read.Boxes[0].Caption, QString("Plan\r\nSales\tQ1\rend\nnow"));
    QCOMPARE(read.Boxes[0].Filters, (QStringList{"Region=North", "Year=2026"}));
    QCOMPARE(read.Links[0].Source.Box, 0);
    QCOMPARE(read.Links[0].Destination.Box, 1);
    QCOMPARE(read.Links[1].Destination.Box, -1);
    QCOMPARE(read.Links[1].Destination.Free, QPoint(400, 300));
    // Numbers only tie arrows to boxes while reading.
    QVERIFY(read.Boxes[0].UID.isEmpty());
  }

  void clipboardTextIsGolden() {
    TFlowDiagram d = Sample();
    // The second arrow stays unselected, so the copy holds both boxes and the one arrow between
    // them.
    d.Boxes[0].Selected = d.Boxes[1].Selected = d.Links[0].Selected = true;
    QStringList lines = d.CopySelection();
    // The UIDs are fresh each copy: compare them as the numbers of their boxes.
    const QString first = lines.filter(QRegularExpression("^UID=")).value(0).mid(4);
    // The pattern is anchored at the line's start, which keeps SourceUID= and DestinationUID=
    // lines out; mid(4) cuts off "UID=".
    const QString second = lines.filter(QRegularExpression("^UID=")).value(1).mid(4);
    QVERIFY(first.startsWith('{') && second.startsWith('{') && first != second);
    // The replacement runs over the whole text, so the arrow's references to its boxes turn into 1
    // and 2 together with the boxes' own lines.
    const QString text = lines.join("\r\n").replace(first, "1").replace(second, "2");
    QCOMPARE(text.toUtf8(), Golden("Clipboard.txt"));
    // Copying leaves no UID behind in the diagram itself.
    QVERIFY(d.Boxes[0].UID.isEmpty());
  }

  void emptyDiagramWritesNothing() {
    TFlowDiagram d;
    QVERIFY(d.ItemsText().isEmpty());
    QString error;
    // Starting from a filled diagram shows that reading an empty text succeeds and clears what was
    // there, unlike a text without the right first line, which is refused.
    d = Sample();
    QVERIFY(d.ReadItems({}, error));
    QVERIFY(d.Empty());
  }

  // Unreadable values fall back; a text that is no flow chart is refused and nothing is lost.
  void readsBadLines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");
    const QByteArray head = "FlowChart=1\r\n";
    // A size that is no number falls back to the default box of 120 by 48, not to zero.
    QTest::newRow("height no integer") << head + "Item\r\nHeight=tall\r\nWidth=x"
                                       << "size"
                                       << "120x48";
    QTest::newRow("top no integer") << head + "Item\r\nTop=up\r\nLeft=7"
                                    << "corner"
                                    << "7,0";
    // Caption=Lost comes before any Item line, so there is no record to take it and it must not
    // leak into the next one.
    QTest::newRow("lines before a record") << head + "Caption=Lost\r\nItem\r\nCaption=Kept"
                                           << "caption"
                                           << "Kept";
    QTest::newRow("line without equals") << head + "Item\r\nCaption\r\nColor=Red"
                                         << "color"
                                         << "Red";
    QTest::newRow("unknown colour") << head + "Item\r\nColor=Pink"
                                    << "color"
                                    << "Default";
    // The value counts without the spaces around it, and the word yes stands for true.
    QTest::newRow("use name by word") << head + "Item\r\nUseName= yes "
                                      << "usename"
                                      << "true";
    QTest::newRow("threshold no number") << head + "Item\r\nGreaterValue=much"
                                         << "greater"
                                         << "0";
    // Only the first equals sign parts key from value; the rest belongs to the filter, which needs
    // its own.
    QTest::newRow("value after first equals") << head + "Item\r\nFilter=Region=A=B"
                                              << "filters"
                                              << "Region=A=B";
    QTest::newRow("bare line feeds") << QByteArray("FlowChart=1\nItem\nCaption=LF") << "caption"
                                     << "LF";
    // UID 1 is found and becomes box index 0, and the unreadable point becomes 0. UID 9 belongs to
    // no box, so that end is free at the given X of 50, with 0 for the Y that was not given.
    QTest::newRow("unknown destination")
        << head + "Item\r\nUID=1\r\nLink\r\nSourceUID=1\r\nSourcePoint=x\r\nDestinationUID=9\r\nDestinationX=50"
        << "link"
        << "0:0 -1:50,0";
    // The arrow type is read from the key that ends in "Typen"; the destination's line lacks that
    // n and leaves its type at 0. The unreadable height falls back to 12.
    QTest::newRow("arrow sizes and types")
        << head + "Link\r\nSourceArrowTypen=Arrow\r\nSourceArrowHeight=big\r\nDestinationArrowType=Arrow"
        << "arrows"
        << "1 12 0";
    QTest::newRow("no flow chart") << QByteArray("Item\r\nCaption=A") << "error"
                                   << "Invalid flowchart.";
    QTest::newRow("wrong version") << QByteArray("FlowChart=2\r\nItem") << "error"
                                   << "Invalid flowchart.";
  }
  void readsBadLines() {
    QFETCH(QByteArray, text);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    // The diagram is filled beforehand so that a refused text can be seen to leave it as it was,
    // and an accepted one to replace it.
    TFlowDiagram d = Sample();
    QString error;
    const bool ok = d.ReadItems(text, error);
    QString got;
    if (check == "error") {
      QVERIFY(!ok);
      QCOMPARE(d.ItemsText(), Sample().ItemsText());
      got = error;
    } else {
      QVERIFY(ok);
      // If no box was read, a default one stands in, so a row about boxes fails on its comparison
      // and not on an index out of range.
      const TFlowBox b = d.Boxes.empty() ? TFlowBox() : d.Boxes[0];
      if (check == "size") got = QString("%1x%2").arg(b.Rect.width()).arg(b.Rect.height());
      if (check == "corner") got = QString("%1,%2").arg(b.Rect.x()).arg(b.Rect.y());
      if (check == "caption") got = b.Caption;
      if (check == "color") got = QString::fromStdString(client::MainColorToText(b.Color));
      if (check == "usename") got = b.UseName ? "true" : "false";
      if (check == "greater") got = QString::number(b.GreaterValue);
      if (check == "filters") got = b.Filters.join("|");
      if (check == "link") {
        const TFlowLink& l = d.Links.at(0);
        got = QString("%1:%2 %3:%4,%5")
                  .arg(l.Source.Box)
                  .arg(l.Source.Point)
                  .arg(l.Destination.Box)
                  .arg(l.Destination.Free.x())
                  .arg(l.Destination.Free.y());
      }
      if (check == "arrows") {
        const TFlowLink& l = d.Links.at(0);
        got = QString("%1 %2 %3").arg(l.Source.Arrow).arg(l.Source.ArrowHeight).arg(l.Destination.Arrow);
      }
    }
    QCOMPARE(got, expected);
  }

  void fillFollowsThresholds_data() {
    QTest::addColumn<client::TValue>("value");
    QTest::addColumn<int>("fill");
    // Greater: Green at 100 and above; lower: Red at 10 and below; base colour Blue.
    QTest::newRow("between") << client::TValue(50.0) << int(client::mcBlue);
    // Both limits belong to their ranges: 100 is already green and 10 is already red.
    QTest::newRow("exactly greater") << client::TValue(100.0) << int(client::mcGreen);
    QTest::newRow("above greater") << client::TValue(std::int64_t(500)) << int(client::mcGreen);
    QTest::newRow("exactly lower") << client::TValue(std::int32_t(10)) << int(client::mcRed);
    // The text "500" would pass the upper limit as a number, but only numeric values are compared.
    QTest::newRow("text never colours") << client::TValue("500") << int(client::mcBlue);
    QTest::newRow("marker text") << client::TValue("#Inactive") << int(client::mcBlue);
    // Null is not taken as 0, which would lie under the lower limit of 10 and turn the box red.
    QTest::newRow("null") << client::TValue() << int(client::mcBlue);
  }
  void fillFollowsThresholds() {
    QFETCH(client::TValue, value);
    QFETCH(int, fill);
    TFlowBox b;
    b.Color = client::mcBlue;
    b.GreaterColor = client::mcGreen;
    b.GreaterValue = 100;
    b.LowerColor = client::mcRed;
    b.LowerValue = 10;
    b.Value = value;
    QCOMPARE(int(FillColor(b)), fill);
  }

  void lowerWinsWhenBothHold() {
    TFlowBox b;
    b.GreaterColor = client::mcGreen;
    b.LowerColor = client::mcRed;
    // With both limits at 5, the value 5 meets both rules, so the result shows which one is
    // preferred.
    b.GreaterValue = b.LowerValue = 5;
    b.Value = client::TValue(5.0);
    QCOMPARE(FillColor(b), client::mcRed);
    // A default colour is no rule.
    b.LowerColor = client::mcDefault;
    QCOMPARE(FillColor(b), client::mcGreen);
  }

  void boxTextShowsValue_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<client::TValue>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // An empty Name means the box is bound to nothing, so its value is not shown even though one
    // is set.
    QTest::newRow("plain box") << "" << client::TValue(5.0) << ""
                               << "Sales";
    // A marker text is shown as it is, although a number format is set.
    QTest::newRow("inactive") << "Table1" << client::TValue("#Inactive") << "0"
                              << "Sales\n#Inactive";
    QTest::newRow("no value yet") << "Table1" << client::TValue() << ""
                                  << "Sales";
    QTest::newRow("number as text") << "Table1" << client::TValue(12.5) << ""
                                    << "Sales\n12.5";
    // The expected text comes from the default locale, since a formatted number takes that
    // locale's decimal sign; the unformatted 12.5 above keeps its point.
    QTest::newRow("formatted") << "Table1" << client::TValue(12.5) << "0.00"
                               << "Sales\n" + QLocale().toString(12.5, 'f', 2);
  }
  void boxTextShowsValue() {
    QFETCH(QString, name);
    QFETCH(client::TValue, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    TFlowBox b;
    b.Caption = "Sales";
    b.Name = name;
    b.Value = value;
    b.Format = format;
    QCOMPARE(BoxText(b), text);
  }

  void connectionPoints() {
    // The points run clockwise from the top middle. The right edge counts as left plus width, 10 +
    // 100 = 110, where QRect::right() would give 109. A number outside 0 to 3 falls back to point
    // 0.
    const QRect r(10, 20, 100, 40);
    QCOMPARE(ConnectionPoint(r, 0), QPoint(60, 20));
    QCOMPARE(ConnectionPoint(r, 1), QPoint(110, 40));
    QCOMPARE(ConnectionPoint(r, 2), QPoint(60, 60));
    QCOMPARE(ConnectionPoint(r, 3), QPoint(10, 40));
    QCOMPARE(ConnectionPoint(r, 7), QPoint(60, 20));
  }

  // ---- the clipboard ----

  void copiesOnlyArrowsBetweenCopiedBoxes() {
    // The arrow is selected, but its destination box is not, so it is left out of the copy. With
    // nothing selected the copy has no lines at all.
    TFlowDiagram d;
    d.Boxes = {Box(0, 0, 120, 48, true), Box(200, 0)};
    d.Links = {Between(0, 1, true)};
    const QStringList lines = d.CopySelection();
    QCOMPARE(lines.count("Item"), 1);
    QCOMPARE(lines.count("Link"), 0);
    d.ClearSelection();
    QVERIFY(d.CopySelection().isEmpty());
  }

  void pastingTwiceShiftsTheSecondCopy() {
    TFlowDiagram d;
    d.Boxes = {Box(24, 24, 120, 48, true), Box(240, 24, 120, 48, true)};
    d.Links = {Between(0, 1, true)};
    const QStringList lines = d.CopySelection();
    // The result counts pasted boxes and arrows together, here two and one. Both boxes move by the
    // same 24 pixels, which keeps their distance of 216.
    QCOMPARE(d.Paste(lines), 3);
    QCOMPARE(d.Boxes[2].Rect.topLeft(), QPoint(48, 48));
    QCOMPARE(d.Boxes[3].Rect.topLeft(), QPoint(264, 48));
    // The pasted arrow joins the pasted boxes; only the pasted things are selected.
    QCOMPARE(d.Links[1].Source.Box, 2);
    QCOMPARE(d.Links[1].Destination.Box, 3);
    QVERIFY(!d.Boxes[0].Selected && d.Boxes[2].Selected && d.Links[1].Selected && !d.Links[0].Selected);
    // The same lines again land one step further, as the corner at 48,48 is now taken.
    d.Paste(lines);
    QCOMPARE(d.Boxes[4].Rect.topLeft(), QPoint(72, 72));
    QCOMPARE(d.Boxes[5].Rect.topLeft(), QPoint(288, 72));
    for (const TFlowBox& b : d.Boxes) QVERIFY(b.UID.isEmpty());
  }

  void pastedArrowWithUnknownBoxKeepsFreeEnd() {
    TFlowDiagram d;
    // Pasted lines may start right at Item, without the FlowChart line that ReadItems insists on.
    d.Paste({"Item", "UID=A", "Link", "SourceUID=A", "DestinationUID=B", "DestinationX=9", "DestinationY=8"});
    QCOMPARE(d.Links[0].Source.Box, 0);
    QCOMPARE(d.Links[0].Destination.Box, -1);
    QCOMPARE(d.Links[0].Destination.Free, QPoint(9, 8));
  }

  // ---- editing ----

  void alignsToGridAndOffTakenCorners_data() {
    QTest::addColumn<QList<QPoint>>("before");
    QTest::addColumn<QList<QPoint>>("after");
    // The grid is 24 wide and a half step goes to the even multiple: 36 / 24 = 1.5 gives 2, so 48,
    // while 12 / 24 = 0.5 gives 0.
    QTest::newRow("36 to 48, 12 to 0") << QList<QPoint>{{36, 12}} << QList<QPoint>{{48, 0}};
    QTest::newRow("two on one corner") << QList<QPoint>{{20, 20}, {26, 26}} << QList<QPoint>{{24, 24}, {48, 48}};
    // 50,47 rounds to 48,48, where the first box already stands, so the second goes one grid step
    // on in both directions.
    QTest::newRow("onto a box left alone") << QList<QPoint>{{48, 48}, {50, 47}} << QList<QPoint>{{48, 48}, {72, 72}};
  }
  void alignsToGridAndOffTakenCorners() {
    QFETCH(QList<QPoint>, before);
    QFETCH(QList<QPoint>, after);
    TFlowDiagram d;
    for (const QPoint& p : before) d.Boxes.push_back(Box(p.x(), p.y()));
    d.AlignToGrid(false);
    QList<QPoint> got;
    for (const TFlowBox& b : d.Boxes) got << b.Rect.topLeft();
    QCOMPARE(got, after);
  }

  // Asked for selected boxes only, the command does nothing when none is selected; it does not
  // fall back to all boxes as the commands in commandsActOnSelectionOrAll do.
  void alignToGridOfSelectedNeedsSelection() {
    TFlowDiagram d;
    d.Boxes = {Box(36, 36)};
    d.AlignToGrid(true);
    QCOMPARE(d.Boxes[0].Rect.topLeft(), QPoint(36, 36));
  }

  void sizesStayInBounds_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("result");
    // Width and height are held between 24 and 1024: 30 - 8 = 22 is raised to 24, and 1020 + 8 =
    // 1028 is cut to 1024.
    QTest::newRow("30 minus 8") << 30 << -8 << 24;
    QTest::newRow("1020 plus 8") << 1020 << 8 << 1024;
    QTest::newRow("100 plus 8") << 100 << 8 << 108;
  }
  void sizesStayInBounds() {
    QFETCH(int, width);
    QFETCH(int, change);
    QFETCH(int, result);
    TFlowDiagram d;
    d.Boxes = {Box(0, 0, width, width)};
    d.DoSize(change, change);
    QCOMPARE(d.Boxes[0].Rect.width(), result);
    QCOMPARE(d.Boxes[0].Rect.height(), result);
  }

  void commandsActOnSelectionOrAll() {
    TFlowDiagram d;
    d.Boxes = {Box(0, 0, 100, 40), Box(200, 100, 50, 20)};
    // Nothing is selected, so both boxes take part. Together they span 0 to 250 with the centre at
    // 125, which puts the 100 wide box at 75 and the 50 wide one at 100.
    d.DoAlignment(diagram::faCenter);
    QCOMPARE(d.Boxes[0].Rect.x(), 75);
    QCOMPARE(d.Boxes[1].Rect.x(), 100);
    d.Boxes[1].Selected = true;
    // The arguments are subtracted: 1 moves the box left and -1 moves it down, from 100,100 to
    // 99,101.
    d.DoPosition(1, -1);
    QCOMPARE(d.Boxes[0].Rect.topLeft(), QPoint(75, 0));
    QCOMPARE(d.Boxes[1].Rect.topLeft(), QPoint(99, 101));
    d.DoDefaultSize();
    QCOMPARE(d.Boxes[1].Rect.size(), QSize(120, 48));
    QCOMPARE(d.Boxes[0].Rect.size(), QSize(100, 40));
    d.DoColor(client::mcOrange);
    QCOMPARE(d.Boxes[0].Color, client::mcDefault);
    QCOMPARE(d.Boxes[1].Color, client::mcOrange);
  }

  void orderKeepsArrowsOnTheirBoxes() {
    TFlowDiagram d;
    d.Boxes = {Box(0, 0), Box(200, 0), Box(400, 0)};
    d.Boxes[0].Caption = "A";
    d.Boxes[2].Caption = "C";
    d.Links = {Between(0, 2)};
    d.Boxes[0].Selected = true;
    // A moves from the start of the list to its end, so the arrow's source index goes from 0 to 2
    // and its destination C slides from 2 to 1. Captions are compared because the indexes
    // themselves change.
    d.DoOrder(true);
    QCOMPARE(d.Boxes[2].Caption, QString("A"));
    QCOMPARE(d.Boxes[d.Links[0].Source.Box].Caption, QString("A"));
    QCOMPARE(d.Boxes[d.Links[0].Destination.Box].Caption, QString("C"));
    d.DoOrder(false);
    QCOMPARE(d.Boxes[0].Caption, QString("A"));
    QCOMPARE(d.Boxes[d.Links[0].Destination.Box].Caption, QString("C"));
  }

  void deletingBoxFreesArrowEnd() {
    TFlowDiagram d;
    d.Boxes = {Box(0, 0, 100, 40, true), Box(200, 0, 100, 40)};
    d.Links = {Between(0, 1)};
    d.DeleteSelection();
    QCOMPARE(int(d.Boxes.size()), 1);
    QCOMPARE(d.Links[0].Source.Box, -1);
    // The freed end stays where it was joined, at the middle of the lower edge of the deleted 100
    // by 40 box. The other end's index drops from 1 to 0 as its box moves up in the list.
    QCOMPARE(d.Links[0].Source.Free, QPoint(50, 40));
    QCOMPARE(d.Links[0].Destination.Box, 0);
  }

  void selectsInsideRectangle() {
    TFlowDiagram d;
    d.Boxes = {Box(10, 10, 50, 20), Box(100, 10, 50, 20)};
    d.Links = {Between(0, 1)};
    // The arrow starts inside the rectangle but ends on a box beginning at x 100, so being partly
    // inside is not enough.
    d.SelectByRect(QRect(0, 0, 80, 80));
    QVERIFY(d.Boxes[0].Selected && !d.Boxes[1].Selected && !d.Links[0].Selected);
    d.SelectByRect(QRect(0, 0, 300, 300));
    QVERIFY(d.Boxes[1].Selected && d.Links[0].Selected);
  }

  void addsAtDefaultPlaces() {
    TFlowDiagram d;
    QCOMPARE(d.DefaultPosition(), QPoint(24, 24));
    d.Boxes = {Box(24, 24), Box(48, 48)};
    QCOMPARE(d.DefaultPosition(), QPoint(72, 72));
    const int i = d.AddItem(QPoint(30, 300));
    // The point is the new box's centre: 300 - 24 = 276, while 30 - 60 = -30 is held at 0.
    QCOMPARE(d.Boxes[std::size_t(i)].Rect, QRect(0, 276, 120, 48));
    QVERIFY(d.Boxes[std::size_t(i)].Selected && !d.Boxes[0].Selected);
    const int l = d.AddLink(QPoint(100, 10), atNone, atArrow);
    // A new arrow runs across a box of default size centred on the point. The corner is held at 0
    // first (10 - 24 = -14), then the size is added, so the far end is at 0 + 48 and not at 10 +
    // 24.
    QCOMPARE(d.Links[std::size_t(l)].Source.Free, QPoint(40, 0));
    QCOMPARE(d.Links[std::size_t(l)].Destination.Free, QPoint(160, 48));
    QVERIFY(d.Links[std::size_t(l)].Selected && !d.Boxes[std::size_t(i)].Selected);
    d.DoArrow(atArrow, atArrow);
    QCOMPARE(d.Links[std::size_t(l)].Source.Arrow, int(atArrow));
    // Boxes are found by position whatever is selected; at this moment the selection is on the
    // arrow.
    QCOMPARE(d.BoxAt(QPoint(60, 300)), i);
    QCOMPARE(d.BoxAt(QPoint(500, 500)), -1);
  }
};

QTEST_MAIN(FlowItemsTest)
#include "FlowItemsTest.moc"

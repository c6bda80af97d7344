// The chart view as the user sees it: what it says it shows (ShownData, point rectangles), the
// pixels where colours are fixed, clicks back to points, pictures at other sizes and in files,
// and replies too large to draw point by point.
#include <zelq/charts/ChartView.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include "../src/ChartLayout.h"

using namespace zelq;
using namespace zelq::charts;

// Tests build a TChartModel with fixed colours through Series and Model, hand it to a view,
// usually through TShown, and ask the view for its point rectangles. Those rectangles say where to
// sample the picture, click or hover, so a check holds without fixed pixel positions for bars or
// lines. Two tests call LayOut directly to read the axis texts without a widget. Slots ending in
// _data fill tables whose rows run the slot of the same name. Screenshots are saved for people to
// look at and are not compared with anything.
Q_DECLARE_METATYPE(zelq::charts::TChartModel)

namespace {

// Ground is slightly off white, so finding it in a picture shows that the model's background was
// painted and not some white default. The colours are opaque and far apart, which lets Count
// compare them exactly and CountNear use a wide tolerance.
const QColor Ground(0xFF, 0xFF, 0xF0);
const QColor Ink(0x20, 0x20, 0x60);
const QColor Red(0xC0, 0x00, 0x00);
const QColor Green(0x00, 0xA0, 0x00);
const QColor Blue(0x00, 0x40, 0xE0);
// A null travels as an ordinary double in Values. It is expected back as null in the JSON and as a
// null rectangle from PointRects.
const double N = NullValue();

// Leaving out iColor gives an invalid QColor, and the view is then expected to choose from the
// palette by the position of the series, as the PaletteQColor(1) row of shownData_data checks for
// the second series.
TChartSeries Series(const QString& iCaption, TSeriesKind iKind, std::vector<double> iValues, QColor iColor = {}) {
  TChartSeries s;
  s.Caption = iCaption;
  s.Kind = iKind;
  s.Values = std::move(iValues);
  s.Color = iColor;
  return s;
}

// Text and Border share Ink, so a search for Ink finds axis lines as well as letters. Tests
// looking for a text must therefore pick a strip that no line crosses.
TChartModel Model(QStringList iCategories, std::vector<TChartSeries> iSeries, bool iStacked = false) {
  TChartModel m;
  m.Categories = std::move(iCategories);
  m.Series = std::move(iSeries);
  m.Stacked = iStacked;
  m.Background = Ground;
  m.Text = Ink;
  m.Border = Ink;
  return m;
}

// Names count from zero, so the text C7 belongs to point index 7.
QStringList Names(int iCount) {
  QStringList names;
  for (int i = 0; i < iCount; ++i) names << QString("C%1").arg(i);
  return names;
}

// The sine swings between 100 and 900 and the sawtooth adds 0 to 60, so values stay between 100
// and 960 and are always positive. The sawtooth makes neighbouring points differ, so many points
// falling on one pixel do not share one value.
std::vector<double> Wave(int iCount) {
  std::vector<double> v(static_cast<std::size_t>(iCount));
  for (int i = 0; i < iCount; ++i) v[static_cast<std::size_t>(i)] = 500 + 400 * std::sin(i / 700.0) + (i % 7) * 10;
  return v;
}

QPoint Centre(const QRectF& r) { return r.center().toPoint(); }

// The point is rounded to the nearest pixel and must lie inside the image, because pixelColor
// gives an invalid colour outside it.
QColor At(const QImage& i, const QPointF& p) { return i.pixelColor(p.toPoint()); }

// How many pixels of the rectangle (inset by a pixel) have the colour.
int Count(const QImage& iImage, const QRectF& iRect, const QColor& iColor) {
  int n = 0;
  // Growing to whole pixels and then insetting drops edge pixels that the shape covers only in
  // part. A span from 10.4 to 20.6 becomes pixels 10 to 20 and is counted from 11 to 19. QRect's
  // right and bottom are inclusive, hence the <= in the loops.
  const QRect r = iRect.toAlignedRect().adjusted(1, 1, -1, -1);
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (iImage.pixelColor(x, y) == iColor) ++n;
  return n;
}

// How many pixels of the rectangle are within iTolerance of the colour in every channel (for
// smoothed lines and texts).
int CountNear(const QImage& iImage, const QRectF& iRect, const QColor& iColor, int iTolerance = 60) {
  int n = 0;
  // There is no inset here, unlike in Count, because callers pass strips and boxes down to a
  // single pixel, which an inset would leave empty.
  const QRect r = iRect.toAlignedRect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = iImage.pixelColor(x, y);
      if (std::abs(c.red() - iColor.red()) <= iTolerance && std::abs(c.green() - iColor.green()) <= iTolerance &&
          std::abs(c.blue() - iColor.blue()) <= iTolerance)
        ++n;
    }
  return n;
}

// Whether a smoothed line passes within two pixels of the point.
bool LineAt(const QImage& iImage, const QPointF& iAt, const QColor& iColor) {
  // The box is four pixels square around the point and grows to whole pixels, so a thin line is
  // found even when rounding moves it by a pixel.
  return CountNear(iImage, QRectF(iAt - QPointF(2, 2), QSizeF(4, 4)), iColor) > 0;
}

// QVERIFY returns from this helper only. A failed save marks the running test as failed, but the
// caller carries on with its next statement.
void Shoot(const QImage& iImage, const QString& iName) {
  const QString folder = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots/charts");
  // QImage::save does not create folders, so the path has to exist first.
  QDir().mkpath(folder);
  QVERIFY(iImage.save(folder + "/" + iName + ".png"));
}

// Holds a view that is laid out and drawn without being shown. The size is set before the model,
// so the model arrives at a widget that already has its final size. Tests that need real window
// events call View.show() themselves.
struct TShown {
  TChartView View;
  explicit TShown(const TChartModel& m, QSize iSize = {600, 400}) {
    View.resize(iSize);
    View.SetModel(m);
  }
  // The picture has the size of the view, so rectangles from PointRects can be used on it as pixel
  // positions without any conversion.
  QImage Grab() { return View.Picture(View.size()); }
};

// A parent that notes the presses its child chart passed on.
class TOwner : public QWidget {
public:
  int Presses = 0;

protected:
  // Qt hands a mouse press to the parent when the child ignores it, so the counter rises just for
  // presses the chart did not keep. Accepting ends the journey here.
  void mousePressEvent(QMouseEvent* e) override {
    ++Presses;
    e->accept();
  }
};

}  // namespace

// QtTest finds the private slots through the meta-object and runs them in the order declared. A
// slot with a _data partner runs once for each row and reads the row with QFETCH, so the column
// names and types in both must match.
class ChartsTest : public QObject {
  Q_OBJECT

private slots:
  void shownData_data();
  void shownData();
  void driverShowsTheData();
  void transparentStackKeepsItsPlace();
  void waterfallStacksPointColoursMarksAndStairs();
  void hatchShowsPatternAndGround_data();
  void hatchShowsPatternAndGround();
  void nullsAreGaps();
  void stackedAreasAddUp();
  void axisSeriesSharePiesBeside();
  void hits_data();
  void hits();
  void pressesOffPointsReachTheOwner();
  void hintsAndMarks();
  void renderLaysOutAnew();
  void picturesRoundTrip_data();
  void picturesRoundTrip();
  void badPicturesFail();
  void printsKeepTheScreenSizes();
  void pagesOfCategories();
  void categoryTextsThinned();
  void valueTextsTellTicksApart();
  void largeRepliesDrawPerPixel_data();
  void largeRepliesDrawPerPixel();
  void skinColours();
  void oddModelsDrawAndAnswer();
  void screenshots();
};

void ChartsTest::shownData_data() {
  // A column of this type works because TChartModel is declared as a metatype at the top.
  QTest::addColumn<TChartModel>("model");
  QTest::addColumn<QString>("json");
  // Rectangles are left out of the expectation (they are checked by the pixel tests); what
  // is checked of them is which are empty.
  TChartModel bars =
      Model({"North", "South", "East"}, {Series("Amount", skBar, {10, N, 30}, Red), Series("Count", skBar, {5, 6, 7})});
  bars.Diagram = "Column";
  // Count has no colour of its own, so the expected text is built from palette entry 1, its index
  // in the model. The name is put in capitals because ShownData writes its hex digits that way.
  QTest::newRow("a null bar draws nothing, a palette colour")
      << bars
      << R"({"diagram":"Column","categories":["North","South","East"],"series":[)"
         R"({"caption":"Amount","kind":"Bar","color":"#C00000","points":[10,null,30],"drawn":[1,0,1]},)"
         R"({"caption":"Count","kind":"Bar","color":")" +
             model::PaletteQColor(1).name().toUpper() + R"(","points":[5,6,7],"drawn":[1,1,1]}]})";
  TChartModel line = Model({"A", "B", "C", "D"}, {Series("L", skLine, {1, 2, N, 4}, Blue)});
  line.Diagram = "Line";
  QTest::newRow("a line gap")
      << line
      << R"({"diagram":"Line","categories":["A","B","C","D"],"series":[)"
         R"({"caption":"L","kind":"Line","color":"#0040E0","points":[1,2,null,4],"drawn":[1,1,0,1]}]})";
  TChartModel hidden = Model({"A", "B"}, {Series("H", skArea, {1, 2}, Green), Series("P", skPie, {3, -1}, Red)});
  // A hidden series must still be listed with its kind, colour and values. Only its rectangles are
  // empty, which gives drawn [0,0]. The slice of -1 likewise keeps its value in points but has no
  // rectangle.
  hidden.Series[0].Visible = false;
  QTest::newRow("a hidden series and a negative slice")
      << hidden
      << R"({"diagram":"","categories":["A","B"],"series":[)"
         R"({"caption":"H","kind":"Area","color":"#00A000","points":[1,2],"drawn":[0,0]},)"
         R"({"caption":"P","kind":"Pie","color":"#C00000","points":[3,-1],"drawn":[1,0]}]})";
  TChartModel horizontal =
      Model({"A", "B"}, {Series("X", skHorizBar, {3, 0}, Red), Series("T", skHorizBar, {1, 1}, Blue)}, true);
  // A transparent bar counts as drawn because it keeps its place in the stack. The zero in
  // category B also counts, since its rectangle still has a position and is not four zeros.
  horizontal.Series[0].Transparent = true;
  QTest::newRow("horizontal stack, a transparent place and a zero")
      << horizontal
      << R"({"diagram":"","categories":["A","B"],"series":[)"
         R"({"caption":"X","kind":"HorizBar","color":"#C00000","points":[3,0],"drawn":[1,1]},)"
         R"({"caption":"T","kind":"HorizBar","color":"#0040E0","points":[1,1],"drawn":[1,1]}]})";
}

// Replaces each list of rectangles by a list of 1 and 0 flags before comparing the whole object,
// so the expected JSON does not depend on fonts or margins, while an unexpected key still fails
// the test.
void ChartsTest::shownData() {
  QFETCH(TChartModel, model);
  QFETCH(QString, json);
  TShown shown(model);
  QJsonObject data = shown.View.ShownData();
  QJsonArray series = data["series"].toArray();
  for (int s = 0; s < series.size(); ++s) {
    QJsonObject one = series[s].toObject();
    QJsonArray drawn;
    const QJsonArray rects = one["rects"].toArray();
    // There must be one rectangle for every value, with empty ones for points not drawn. The flags
    // would otherwise shift against the points.
    QCOMPARE(rects.size(), one["points"].toArray().size());
    for (const auto& r : rects) {
      const QJsonArray xywh = r.toArray();
      QCOMPARE(xywh.size(), 4);
      drawn.append(xywh != QJsonArray{0, 0, 0, 0} ? 1 : 0);
    }
    one.remove("rects");
    one["drawn"] = drawn;
    // toObject and toArray return copies, so the changed object goes back into the array here, and
    // the array goes back into data after the loop. Without both steps the comparison would still
    // see the rectangles.
    series[s] = one;
  }
  data["series"] = series;
  QCOMPARE(data, QJsonDocument::fromJson(json.toUtf8()).object());
}

// Compares the data part of the UI test driver's description with ShownData itself. The extra look
// at the diagram name keeps two empty objects from passing as equal.
void ChartsTest::driverShowsTheData() {
  TChartModel m = Model({"North", "South"}, {Series("Amount", skBar, {1, N}, Red)});
  m.Diagram = "Column";
  TShown shown(m);
  shown.View.setObjectName("ChartView1");
  const QJsonObject described = widgets::TUiTestDriver::Describe(&shown.View);
  QCOMPARE(described["data"].toObject(), shown.View.ShownData());
  QCOMPARE(described["data"].toObject()["diagram"].toString(), QString("Column"));
}

// In category A the base of 50 must hold up the top of 30 although nothing of the base is painted.
// The test runs for both directions, since a column stack grows upwards and a horizontal one to
// the right.
void ChartsTest::transparentStackKeepsItsPlace() {
  for (const TSeriesKind kind : {skBar, skHorizBar}) {
    TChartModel m = Model({"A", "B"}, {Series("Base", kind, {50, 20}, Red), Series("Top", kind, {30, 40}, Blue)}, true);
    m.Series[0].Transparent = true;
    TShown shown(m);
    const QImage image = shown.Grab();
    const auto base = shown.View.PointRects(0), top = shown.View.PointRects(1);
    for (int i = 0; i < 2; ++i) {
      QVERIFY(!base[i].isEmpty());
      // The ground colour at the centre, together with a rectangle that is not empty, shows that
      // the place is reserved but left unpainted.
      QCOMPARE(At(image, base[i].center()), Ground);
      QCOMPARE(At(image, top[i].center()), Blue);
      // y grows downwards, so the upper column's bottom edge meets the lower one's top edge. In a
      // horizontal stack the left edge meets the right edge. The small tolerance allows for
      // floating-point rounding.
      if (kind == skBar)
        QVERIFY(std::abs(top[i].bottom() - base[i].top()) < 0.01);
      else
        QVERIFY(std::abs(top[i].left() - base[i].right()) < 0.01);
      // A click on a transparent bar counts as a click on nothing.
      QVERIFY(!shown.View.HitTest(Centre(base[i])).Valid());
    }
    // Out of a stack a transparent series draws as any other.
    m.Stacked = false;
    shown.View.SetModel(m);
    QCOMPARE(At(shown.Grab(), shown.View.PointRects(0)[0].center()), Red);
  }
}

// The pieces a waterfall is made of: invisible bases under bars of their own colours, a text at
// the end of the bar that reaches the new total, and a stairs line along the totals.
void ChartsTest::waterfallStacksPointColoursMarksAndStairs() {
  const QColor none(Qt::transparent), Gold(0xD0, 0xA0, 0x00);
  // Totals 100, 70, 130: the second step falls from 100 to 70 on a base of 70.
  TChartSeries base = Series("Base", skBar, {0, 70, 100});
  base.Transparent = true;
  base.Colors = {none, none, none};
  TChartSeries bar = Series("Bar", skBar, {100, 30, 30}, Green);
  // The invalid first colour means no colour for this point, so the bar falls back to the series'
  // Green. Red and Gold apply to the second and third bars.
  bar.Colors = {QColor(), Red, Gold};
  bar.Captions = {"100", "", "+30"};
  TChartSeries total = Series("Total", skLine, {100, 70, 130}, Ink);
  total.Stairs = true;
  total.LineWidth = 1;
  // The order fixes the indices used below: 0 is the line of totals, 1 the bases and 2 the visible
  // bars.
  TChartModel m = Model({"A", "B", "C"}, {total, base, bar}, true);
  m.Legend = false;
  // The colors, marks and active entries read below are not in the JSON that shownData expects
  // from models without this flag.
  m.PointData = true;
  TShown shown(m);
  const QImage image = shown.Grab();
  Shoot(image, "waterfall-pieces");
  const auto bars = shown.View.PointRects(2), bases = shown.View.PointRects(1), line = shown.View.PointRects(0);
  // Beside the centres, where the stairs' steps run.
  const QPointF aside(bars[0].width() / 4, 0);
  QCOMPARE(At(image, bars[0].center() + aside), Green);
  QCOMPARE(At(image, bars[1].center() + aside), Red);
  QCOMPARE(At(image, bars[2].center() + aside), Gold);
  QCOMPARE(At(image, bases[1].center()), Ground);
  QVERIFY(std::abs(bars[1].bottom() - bases[1].top()) < 0.01);
  // The marks sit above each bar's end; a point without a text shows none.
  QVERIFY(CountNear(image, QRectF(bars[0].left(), bars[0].top() - 16, bars[0].width(), 14), Ink) > 0);
  // Bar B also ends at 100, where the level part of the stairs arrives, so the strip again stops
  // short of it. The narrower sides and the lower tolerance keep out smoothed pixels from the
  // neighbourhood.
  QCOMPARE(CountNear(image, QRectF(bars[1].left() + 2, bars[1].top() - 16, bars[1].width() - 4, 14), Ink, 30), 0);
  // Stairs: level from A to B at A's total, then the step down; never the slanted line between.
  const QPointF a = line[0].center(), b = line[1].center();
  // Halfway between A and B the stairs are still at 100. A slanted line would be at 85 there,
  // which is the second point probed.
  QVERIFY(LineAt(image, QPointF((a.x() + b.x()) / 2, a.y()), Ink));
  QVERIFY(!LineAt(image, (a + b) / 2, Ink));
  const QJsonArray series = shown.View.ShownData()["series"].toArray();
  // Fully transparent point colours are reported as null, while an invalid colour is reported as
  // the series colour the bar really gets, hence #00A000 first in the next check.
  QCOMPARE(series[1].toObject()["colors"].toArray(), (QJsonArray{QJsonValue(), QJsonValue(), QJsonValue()}));
  QCOMPARE(series[2].toObject()["colors"].toArray(), (QJsonArray{"#00A000", "#C00000", "#D0A000"}));
  QCOMPARE(series[2].toObject()["marks"].toArray(), (QJsonArray{"100", "", "+30"}));
  QVERIFY(series[0].toObject()["colors"].isNull());
  QCOMPARE(series[0].toObject()["active"].toBool(), true);
  // Without axes the value axis' line is gone and the bars stay where they were.
  const auto axisInk = [&](const QImage& iImage) {
    int ink = 0;
    // Scans from the left edge of the picture to just before the first bar, at half that bar's
    // height, where the value axis has to be crossed.
    for (int x = 0; x < int(bars[0].left()) - 2; ++x)
      ink += CountNear(iImage, QRectF(x, bars[0].center().y(), 1, 1), Ink, 30);
    return ink;
  };
  // Finding ink here first shows that the scan does meet the axis. Without this, the zero expected
  // after switching the axes off would prove nothing.
  QVERIFY(axisInk(image) > 0);
  m.Axes = false;
  shown.View.SetModel(m);
  QCOMPARE(axisInk(shown.Grab()), 0);
  QCOMPARE(shown.View.PointRects(2)[0], bars[0]);
}

void ChartsTest::hatchShowsPatternAndGround_data() {
  // The pattern travels as an int, so the column needs no metatype for the enum. The test casts it
  // back.
  QTest::addColumn<int>("pattern");
  // Tells which colour must cover more of the bar: true when ink is the filling and the ground
  // makes the lines.
  QTest::addColumn<bool>("inkGround");
  QTest::newRow("cross: ink hatch on the ground") << int(model::ptCross) << false;
  QTest::newRow("dark cross: ground hatch on ink") << int(model::ptCrossDark) << true;
  QTest::newRow("diagonals") << int(model::ptDiagonalCross) << false;
  QTest::newRow("dark verticals") << int(model::ptVerticalDark) << true;
}

void ChartsTest::hatchShowsPatternAndGround() {
  QFETCH(int, pattern);
  QFETCH(bool, inkGround);
  TChartModel m = Model({"A", "B"}, {Series("S", skBar, {80, 60}, Red)});
  m.Series[0].Pattern = static_cast<model::TPattern>(pattern);
  TShown shown(m);
  const QImage image = shown.Grab();
  const QRectF bar = shown.View.PointRects(0)[0];
  const int ink = Count(image, bar, Ink), ground = Count(image, bar, Ground), red = Count(image, bar, Red);
  // With a pattern the series' own colour must not appear at all, because the hatch is made of the
  // model's Text and Background alone.
  QCOMPARE(red, 0);
  // Both colours must appear clearly. A bar filled plainly with one of them could still satisfy
  // the comparison that follows.
  QVERIFY2(ink > 20 && ground > 20, qPrintable(QString("ink %1 ground %2").arg(ink).arg(ground)));
  QCOMPARE(ink > ground, inkGround);
  // A pattern has no say in lines.
  m.Series[0].Kind = skLine;
  shown.View.SetModel(m);
  const QImage line = shown.Grab();
  const auto points = shown.View.PointRects(0);
  QVERIFY(LineAt(line, (points[0].center() + points[1].center()) / 2, Red));
}

void ChartsTest::nullsAreGaps() {
  // A line of 1, 2, null, 4, 5: drawn between the first two and the last two, not across.
  TChartModel m = Model(Names(5), {Series("L", skLine, {1, 2, N, 4, 5}, Blue)});
  TShown shown(m);
  QImage image = shown.Grab();
  auto p = shown.View.PointRects(0);
  QVERIFY(p[2].isNull());
  QVERIFY(LineAt(image, (p[0].center() + p[1].center()) / 2, Blue));
  QVERIFY(LineAt(image, (p[3].center() + p[4].center()) / 2, Blue));
  // This midpoint lies at the x of the missing point and at the value 3, exactly where a line
  // bridging the gap from 2 to 4 would pass.
  QVERIFY(!LineAt(image, (p[1].center() + p[3].center()) / 2, Blue));
  // An area breaks the same way: its foot under the gap is bare.
  m.Series[0].Kind = skArea;
  shown.View.SetModel(m);
  image = shown.Grab();
  p = shown.View.PointRects(0);
  // Twenty pixels below the height of the value 4, an area drawn across the gap would be filled.
  // The next check looks at the same height five pixels past the point, where the filling has to
  // start again.
  QCOMPARE(At(image, QPointF(p[2].center().x(), p[3].center().y() + 20)), Ground);
  QCOMPARE(At(image, QPointF(p[3].center().x() + 5, p[3].center().y() + 20)), Blue);
  // A null bar is missing; the others stand.
  m.Series[0].Kind = skBar;
  shown.View.SetModel(m);
  image = shown.Grab();
  p = shown.View.PointRects(0);
  QVERIFY(p[2].isNull());
  QCOMPARE(At(image, p[1].center()), Blue);
  // The x is that of category 2 and the height is the middle of the bar for 2, that is the value
  // 1, so a bar standing in the null's place would be hit unless it were lower than that.
  QCOMPARE(At(image, QPointF(p[1].center().x() + (p[3].center().x() - p[1].center().x()) / 2, p[1].center().y())),
           Ground);
}

void ChartsTest::stackedAreasAddUp() {
  TChartModel m =
      Model(Names(3), {Series("A", skArea, {10, 20, 10}, Red), Series("B", skArea, {30, 20, N}, Blue)}, true);
  TShown shown(m);
  const auto a = shown.View.PointRects(0), b = shown.View.PointRects(1);
  // Heights above the axis: A 10 and B on it to 40, in one scale.
  const double unit = (a[1].center().y() - a[0].center().y()) / (10 - 20);
  QVERIFY(std::abs((a[0].center().y() - b[0].center().y()) / unit - 30) < 0.01);
  QVERIFY(std::abs((a[1].center().y() - b[1].center().y()) / unit - 20) < 0.01);
  QVERIFY(b[2].isNull());
  const QImage image = shown.Grab();
  // Probes a little to the right of the first point, inside the areas and away from their left
  // edge: halfway between the two curves belongs to B, and just under A's curve belongs to A.
  QCOMPARE(At(image, QPointF(b[0].center().x() + 3, (a[0].center().y() + b[0].center().y()) / 2)), Blue);
  QCOMPARE(At(image, QPointF(a[0].center().x() + 3, a[0].center().y() + 10)), Red);
}

void ChartsTest::axisSeriesSharePiesBeside() {
  TChartModel m = Model(Names(4), {Series("Bars", skBar, {4, 3, 2, 1}, Red), Series("Line", skLine, {1, 2, 3, 4}, Blue),
                                   Series("Pie1", skPie, {1, 1, 2, 0}), Series("Pie2", skPie, {3, 1, 1, 1})});
  m.Legend = false;
  TShown shown(m, {900, 400});
  const auto bars = shown.View.PointRects(0), line = shown.View.PointRects(1);
  // Bars and line use the same categories, so points with the same index must sit at the same x.
  for (int i = 0; i < 4; ++i) QVERIFY(std::abs(bars[i].center().x() - line[i].center().x()) < 0.01);
  const auto pie1 = shown.View.PointRects(2), pie2 = shown.View.PointRects(3);
  QVERIFY(pie1[3].isNull());  // a zero slice is left out
  double pieLeft = 1e9, pie1Right = 0, pie2Left = 1e9;
  // The fourth slice is left out because its null rectangle has a left edge of 0, which would pull
  // the minimum to the edge of the view.
  for (int i = 0; i < 3; ++i) {
    pieLeft = std::min(pieLeft, pie1[i].left());
    pie1Right = std::max(pie1Right, pie1[i].right());
  }
  for (const auto& r : pie2) pie2Left = std::min(pie2Left, r.left());
  // The series with axes stay in the left 600 of 900 pixels and the two pies stand in the
  // remaining 300, the second to the right of the first.
  QVERIFY(pieLeft >= 900.0 * 2 / 3);
  QVERIFY(pie2Left >= pie1Right);
  for (const auto& r : bars) QVERIFY(r.right() < 900.0 * 2 / 3);
  // Pies alone fill the width between them.
  m.Series.erase(m.Series.begin(), m.Series.begin() + 2);
  shown.View.SetModel(m);
  double left = 1e9;
  // Null rectangles are skipped, since their left edge of 0 would satisfy the check without a pie
  // being there.
  for (const auto& r : shown.View.PointRects(0)) left = r.isNull() ? left : std::min(left, r.left());
  QVERIFY(left < 450);
}

void ChartsTest::hits_data() {
  QTest::addColumn<TChartModel>("model");
  // Where to click: the centre of a point's rectangle, or a share of the way from it to the
  // centre of another point's, moved by a shift.
  QTest::addColumn<int>("series");
  QTest::addColumn<int>("point");
  // Below zero there is no second point, and share has no effect.
  QTest::addColumn<int>("towards");
  QTest::addColumn<double>("share");
  QTest::addColumn<QPointF>("shift");
  QTest::addColumn<int>("hitSeries");
  QTest::addColumn<int>("hitPoint");
  QTest::addColumn<int>("hitRecord");
  TChartModel stack = Model(
      Names(3), {Series("Low", skBar, {10, 20, 30}), Series("High", skBar, {5, 5, 5}), Series("Mid", skBar, {})}, true);
  // The records differ from the point indices, so a test can tell one from the other. A series
  // without Records reports the point index as its record, as the row for the upper bar expects.
  stack.Series[0].Records = {7, 8, 9};
  QTest::newRow("upper bar of a stack") << stack << 1 << 2 << -1 << 0.0 << QPointF() << 1 << 2 << 2;
  QTest::newRow("lower bar of a stack, its record") << stack << 0 << 1 << -1 << 0.0 << QPointF() << 0 << 1 << 8;
  QTest::newRow("above the stack") << stack << 1 << 0 << -1 << 0.0 << QPointF(0, -80) << -1 << -1 << -1;
  TChartModel line = Model(Names(6), {Series("L", skLine, {1, 2, N, 4, 6, 8})});
  line.Series[0].Records = {100, 101, 102, 103, 104, 105};
  // The click is slightly off the point and must still find it. Point 3 keeps its own index
  // although point 2 is null, so the record is 103 and not 102.
  QTest::newRow("a point after the gap") << line << 0 << 3 << -1 << 0.0 << QPointF(2, -1) << 0 << 3 << 103;
  // At 0.7 of the way from point 3 to point 4 the nearer end is point 4, so the whole segment can
  // be clicked and not just its ends.
  QTest::newRow("on a segment, nearer its right end") << line << 0 << 3 << 4 << 0.7 << QPointF() << 0 << 4 << 104;
  QTest::newRow("on a segment, nearer its left end") << line << 0 << 4 << 5 << 0.2 << QPointF() << 0 << 4 << 104;
  // Halfway from point 1 to point 3 lies in the gap, where no segment is drawn, so the hit must be
  // empty.
  QTest::newRow("across the gap is nothing") << line << 0 << 1 << 3 << 0.5 << QPointF() << -1 << -1 << -1;
  TChartModel pie = Model({"A", "B", "C", "D"}, {Series("P", skPie, {1, N, 1, 2})});
  QTest::newRow("a slice after a null") << pie << 0 << 3 << -1 << 0.0 << QPointF() << 0 << 3 << 3;
  QTest::newRow("first slice") << pie << 0 << 0 << -1 << 0.0 << QPointF() << 0 << 0 << 0;
  QTest::newRow("outside the pie") << pie << 0 << 0 << -1 << 0.0 << QPointF(-300, 0) << -1 << -1 << -1;
  TChartModel horizontal = Model(Names(3), {Series("H", skHorizBar, {3, -2, 5})});
  QTest::newRow("a negative horizontal bar") << horizontal << 0 << 1 << -1 << 0.0 << QPointF() << 0 << 1 << 1;
  TChartModel area = Model(Names(4), {Series("A", skArea, {10, 20, 30, 40})});
  // Forty pixels under the curve is still in the filled area, which answers with the point of its
  // category.
  QTest::newRow("inside an area") << area << 0 << 2 << -1 << 0.0 << QPointF(0, 40) << 0 << 2 << 2;
  TChartModel over = Model(Names(3), {Series("Bars", skBar, {10, 10, 10}), Series("Line", skLine, {5, 5, 5})});
  // The line at 5 runs through the middle of bars 10 high, so the click lies on both series. The
  // bars come first in the model and win, although the position was taken from the line.
  QTest::newRow("the first series in order decides") << over << 1 << 1 << -1 << 0.0 << QPointF() << 0 << 1 << 1;
}

void ChartsTest::hits() {
  QFETCH(TChartModel, model);
  QFETCH(int, series);
  QFETCH(int, point);
  QFETCH(int, towards);
  QFETCH(double, share);
  QFETCH(QPointF, shift);
  QFETCH(int, hitSeries);
  QFETCH(int, hitPoint);
  QFETCH(int, hitRecord);
  TShown shown(model);
  const auto rects = shown.View.PointRects(series);
  QPointF at = rects[point].center();
  // Moves along the straight line between the two centres: a share of 0 stays at the first and 1
  // reaches the other.
  if (towards >= 0) at = at * (1 - share) + rects[towards].center() * share;
  const THit hit = shown.View.HitTest((at + shift).toPoint());
  QCOMPARE(hit.Series, hitSeries);
  QCOMPARE(hit.Point, hitPoint);
  QCOMPARE(hit.Record, hitRecord);
}

void ChartsTest::pressesOffPointsReachTheOwner() {
  TOwner owner;
  owner.resize(600, 400);
  // The view belongs to its parent, which deletes it when the test returns.
  auto* view = new TChartView(&owner);
  view->setGeometry(0, 0, 600, 400);
  TChartModel m = Model({"A", "B"}, {Series("S", skBar, {10, 20})});
  m.Series[0].Records = {40, 41};
  view->SetModel(m);
  owner.show();
  QVERIFY(QTest::qWaitForWindowExposed(&owner));
  QSignalSpy clicked(view, &TChartView::PointClicked), doubled(view, &TChartView::PointDoubleClicked);
  // A right click with Shift held, so that the signal can be seen to carry the real button and
  // modifiers and not a plain left click.
  QTest::mouseClick(view, Qt::RightButton, Qt::ShiftModifier, Centre(view->PointRects(0)[1]));
  QCOMPARE(clicked.size(), 1);
  const auto hit = clicked[0][0].value<THit>();
  QCOMPARE(hit.Record, 41);
  QCOMPARE(clicked[0][1].value<Qt::MouseButton>(), Qt::RightButton);
  QCOMPARE(clicked[0][2].value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
  // A press on a point is kept by the chart and must not also reach the owner. The next click, in
  // the empty top right corner, must do the opposite: no signal, one press for the owner.
  QCOMPARE(owner.Presses, 0);
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(590, 10));
  QCOMPARE(clicked.size(), 1);
  QCOMPARE(owner.Presses, 1);
  QTest::mouseDClick(view, Qt::LeftButton, {}, Centre(view->PointRects(0)[0]));
  QCOMPARE(doubled.size(), 1);
  QCOMPARE(doubled[0][0].value<THit>().Point, 0);
}

void ChartsTest::hintsAndMarks() {
  TChartModel m = Model({"North", "South"}, {Series("S", skBar, {1234.5, -20}, Red)});
  // In the format the comma and the dot only mark places. The characters shown come from Decimal
  // and Thousands, so 1234.5 reads 1.234,5.
  m.Series[0].Format = "#,##0.0";
  m.Decimal = ',';
  m.Thousands = '.';
  TShown shown(m);
  QCOMPARE(shown.View.HintText({0, 0, 0}), QString("North: 1.234,5"));
  QCOMPARE(shown.View.HintText({0, 1, 1}), QString("South: -20,0"));
  QCOMPARE(shown.View.HintText({}), QString());
  // The hint shows over a point, and only with hints on.
  auto hover = [&](const QPoint& at) {
    QHelpEvent help(QEvent::ToolTip, at, shown.View.mapToGlobal(at));
    QApplication::sendEvent(&shown.View, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  shown.View.show();
  QVERIFY(QTest::qWaitForWindowExposed(&shown.View));
  QCOMPARE(hover(Centre(shown.View.PointRects(0)[0])), QString("North: 1.234,5"));
  hover(QPoint(2, 2));
  // Qt hides a tooltip after a short delay, so the check waits. The tooltip has to be gone before
  // hints are switched off, or the old one could be taken for a new one.
  QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 2000);
  m.Hints = false;
  shown.View.SetModel(m);
  hover(Centre(shown.View.PointRects(0)[0]));
  QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 2000);
  m.Hints = true;
  // Marks and captions draw in the text colour beside the bar's end; without them nothing.
  const QRectF bar = shown.View.PointRects(0)[0];
  const QRectF above(bar.left(), bar.top() - 16, bar.width(), 15);
  // The strip must be bare before marks are switched on, or the counts that follow could come from
  // something else.
  QCOMPARE(CountNear(shown.Grab(), above, Ink), 0);
  m.Series[0].Marks = true;
  shown.View.SetModel(m);
  QVERIFY(CountNear(shown.Grab(), above, Ink) > 10);
  m.Series[0].Marks = false;
  // Captions must show even with Marks off.
  m.Series[0].Captions = {"Up", ""};
  shown.View.SetModel(m);
  const QImage captioned = shown.Grab();
  QVERIFY(CountNear(captioned, above, Ink) > 5);
  // The value is -20, so this bar hangs below zero and its end is its bottom edge. Its empty
  // caption must leave that side bare.
  const QRectF below = shown.View.PointRects(0)[1];
  QCOMPARE(CountNear(captioned, QRectF(below.left(), below.bottom() + 1, below.width(), 15), Ink), 0);
}

void ChartsTest::renderLaysOutAnew() {
  TChartModel m = Model(Names(4), {Series("S", skBar, {10, 20, 30, 40}, Red)});
  TShown shown(m, {400, 300});
  auto runs = [](const QImage& i) {
    // The first red run along the middle row: where the first bar starts and how wide it is.
    const int y = i.height() - 60;
    int start = -1, width = 0;
    for (int x = 0; x < i.width(); ++x) {
      const bool red = i.pixelColor(x, y) == Red;
      if (red && start < 0) start = x;
      if (red) ++width;
      if (!red && start >= 0) break;
    }
    return std::pair(start, width);
  };
  const auto [start1, width1] = runs(shown.View.Picture({400, 300}));
  const auto [start2, width2] = runs(shown.View.Picture({800, 300}));
  QVERIFY(width1 > 0);
  // The bars take twice the width; the axis texts before them keep theirs (not stretched).
  QVERIFY2(std::abs(width2 - 2.2 * width1) < 0.25 * width1 + 2, qPrintable(QString("%1 %2").arg(width1).arg(width2)));
  // A stretched picture would begin its first bar at twice the old position. A start well short of
  // that shows that the margin kept its width.
  QVERIFY2(start2 < 2 * start1 - 10, qPrintable(QString("%1 %2").arg(start1).arg(start2)));
  // Rendering elsewhere leaves the widget's own layout alone.
  const QRectF before = shown.View.PointRects(0)[0];
  QImage big(1200, 900, QImage::Format_ARGB32);
  // Starting fully transparent makes every pixel that Render touches visible, so the pixel at (50,
  // 50), outside the target rectangle, must still be 0.
  big.fill(Qt::transparent);
  QPainter painter(&big);
  shown.View.Render(painter, QRect(100, 100, 1000, 700));
  painter.end();
  QCOMPARE(shown.View.PointRects(0)[0], before);
  QCOMPARE(big.pixel(50, 50), 0u);
  QCOMPARE(big.pixelColor(110, 110), Ground);
}

void ChartsTest::picturesRoundTrip_data() {
  QTest::addColumn<QString>("type");
  // The last row checks that the file type is recognised in capitals as well.
  for (const char* t : {"png", "bmp", "jpg", "svg", "PNG"}) QTest::newRow(t) << QString(t);
}

void ChartsTest::picturesRoundTrip() {
  QFETCH(QString, type);
  QTemporaryDir dir;
  TChartModel m = Model(Names(3), {Series("S", skBar, {1, 2, 3}, Red), Series("L", skLine, {3, 1, 2}, Blue)});
  m.Title = "Sales";
  TShown shown(m, {300, 200});
  const QString file = dir.filePath("chart." + type);
  QString error;
  // The file's size differs from the view's 300 by 200, so the picture has to be made for the size
  // asked for and not copied from the widget.
  QVERIFY2(shown.View.SavePicture(file, {640, 480}, error), qPrintable(error));
  if (type == "svg") {
    QSvgRenderer svg(file);
    QVERIFY(svg.isValid());
    QCOMPARE(svg.defaultSize(), QSize(640, 480));
    QImage drawn(640, 480, QImage::Format_ARGB32);
    // The drawing starts on a transparent image, so the red counted afterwards can come only from
    // the file.
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    svg.render(&p);
    p.end();
    QVERIFY(Count(drawn, QRectF(0, 0, 640, 480), Red) > 100);
    return;
  }
  const QImage back(file);
  QCOMPARE(back.size(), QSize(640, 480));
  const QImage picture = shown.View.Picture({640, 480});
  if (type.toLower() != "jpg") {
    // A file may load in another pixel format than the one drawn. Converting both to RGB32 leaves
    // just the colours to compare.
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
  } else {
    // JPEG loses detail, so a single pixel of plain background near the corner is compared, with
    // some room.
    const QColor c = back.pixelColor(5, 5);
    QVERIFY(std::abs(c.red() - Ground.red()) < 8 && std::abs(c.blue() - Ground.blue()) < 8);
  }
}

void ChartsTest::badPicturesFail() {
  QTemporaryDir dir;
  TShown shown(Model(Names(2), {Series("S", skBar, {1, 2})}));
  QString error;
  QVERIFY(!shown.View.SavePicture(dir.filePath("chart.wmf"), {100, 100}, error));
  // The message must name the refused type and at least one that works, so the user knows what to
  // choose.
  QVERIFY2(error.contains(".wmf") && error.contains(".png"), qPrintable(error));
  QVERIFY(!QFile::exists(dir.filePath("chart.wmf")));
  error.clear();
  QVERIFY(!shown.View.SavePicture(dir.filePath("chart"), {100, 100}, error));
  QVERIFY(!error.isEmpty());
  for (const char* type : {"png", "svg"}) {
    error.clear();
    // The folder does not exist, so opening the file has to fail. Both types are tried because a
    // raster file and an SVG are written by different Qt classes.
    const QString missing = dir.filePath(QString("no/such/chart.") + type);
    QVERIFY(!shown.View.SavePicture(missing, {100, 100}, error));
    QVERIFY2(error.contains(missing), qPrintable(error));
  }
  error.clear();
  QVERIFY(!shown.View.SavePicture(dir.filePath("empty.png"), {0, 100}, error));
  QVERIFY(!error.isEmpty());
}

void ChartsTest::printsKeepTheScreenSizes() {
  // A page at 1200 dots an inch: laid out in screen pixels and scaled, the chart reads as on
  // the screen (a bar where the screen has it, texts not blown up to cover the plot).
  const QString tool = QStandardPaths::findExecutable("pdftoppm");
  if (tool.isEmpty()) QSKIP("pdftoppm is not installed");
  QTemporaryDir dir;
  TChartModel m = Model(Names(3), {Series("S", skBar, {10, 20, 30}, Red)});
  m.Title = "Printed";
  TShown shown(m, {400, 300});
  QPdfWriter pdf(dir.filePath("chart.pdf"));
  pdf.setResolution(1200);
  // 400 by 300 pixels at 96 to the inch. In the printer's dots the target below is 5000 by 3750,
  // and rasterising at 96 brings it back to 400 by 300.
  pdf.setPageSize(QPageSize(QSizeF(400 / 96.0, 300 / 96.0), QPageSize::Inch));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&pdf);
  shown.View.Render(painter, QRect(0, 0, 400 * 1200 / 96, 300 * 1200 / 96));
  // The PDF is finished only when painting ends, so this has to come before the tool reads the
  // file.
  painter.end();
  // With -singlefile the tool adds no page number, so the result is page.png.
  QProcess::execute(tool, {"-r", "96", "-png", "-singlefile", dir.filePath("chart.pdf"), dir.filePath("page")});
  const QImage page(dir.filePath("page.png"));
  QVERIFY(!page.isNull());
  QCOMPARE(page.size(), QSize(400, 300));
  // Each bar where the screen has it, to a pixel: margins, axis texts and gaps took the same
  // room on the page.
  for (const QRectF& bar : shown.View.PointRects(0)) {
    // Three pixels above the foot of the bar, a row that low bars cross as well.
    const int y = static_cast<int>(bar.bottom()) - 3;
    int left = -1;
    for (int x = 0; x < page.width() && left < 0; ++x) {
      const QColor c = page.pixelColor(x, y);
      // The search starts six pixels before the expected edge, so the bars further left are not
      // taken for this one. The colour test is loose because rasterising blends the edge. If
      // nothing is found, left stays -1.
      if (x >= bar.left() - 6 && std::abs(c.red() - Red.red()) < 40 && c.blue() < 60 && c.green() < 60) left = x;
    }
    QVERIFY2(std::abs(left - bar.left()) <= 1.5, qPrintable(QString("%1 %2").arg(left).arg(bar.left())));
  }
}

void ChartsTest::pagesOfCategories() {
  TChartModel m = Model(Names(10), {Series("S", skBar, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, Red)});
  // Four of ten categories fit a page, so the first category can move from 0 to 6, which is the
  // scroll bar's maximum.
  m.CategoriesPerPage = 4;
  TChartView view;
  view.resize(600, 400);
  view.SetModel(m);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  auto* bar = view.findChild<QScrollBar*>("ScrollBarCategories");
  QVERIFY(bar && bar->isVisible());
  QCOMPARE(bar->orientation(), Qt::Horizontal);
  QCOMPARE(bar->maximum(), 6);
  // Points on other pages have null rectangles. The list keeps ten entries, and indices always
  // count from the start of the model.
  auto shownPoints = [&] {
    QList<int> points;
    const auto rects = view.PointRects(0);
    for (int i = 0; i < 10; ++i)
      if (!rects[i].isNull()) points << i;
    return points;
  };
  QCOMPARE(shownPoints(), QList<int>({0, 1, 2, 3}));
  bar->setValue(6);
  QCOMPARE(shownPoints(), QList<int>({6, 7, 8, 9}));
  // Scrolling is written back into the view's model, so reading the model tells which page is
  // shown.
  QCOMPARE(view.Model().FirstCategory, 6);
  QCOMPARE(view.HitTest(Centre(view.PointRects(0)[7])).Point, 7);
  // The bars of a page stay as wide as they were, not squeezed by the other pages.
  QVERIFY(view.PointRects(0)[6].width() > 50);
  for (const auto& r : view.PointRects(0))
    if (!r.isNull()) QVERIFY(r.bottom() <= bar->geometry().top());
  // Horizontal bars page along a vertical bar.
  m.Series[0].Kind = skHorizBar;
  // The same scroll bar object must be turned round, since the test keeps using its pointer. A
  // page size of 0 then switches paging off and hides it.
  view.SetModel(m);
  QCOMPARE(bar->orientation(), Qt::Vertical);
  m.CategoriesPerPage = 0;
  view.SetModel(m);
  QVERIFY(!bar->isVisible());
  QCOMPARE(shownPoints().size(), 10);
}

void ChartsTest::categoryTextsThinned() {
  for (const bool horizontal : {false, true}) {
    TChartModel m = Model(Names(5000), {Series("S", horizontal ? skHorizBar : skBar, Wave(5000))});
    // Calls the layout directly, because the widget does not hand out its texts. With 5000
    // categories on 800 or 600 pixels, most texts must be dropped.
    const TChartLayout l = LayOut(m, QRectF(0, 0, 800, 600), QApplication::font());
    QVERIFY(l.CategoryTexts.size() >= 5);
    QVERIFY(l.CategoryTexts.size() < 200);
    QCOMPARE(l.CategoryTexts.front().Text, QString("C0"));
    for (std::size_t i = 1; i < l.CategoryTexts.size(); ++i)
      QVERIFY(!l.CategoryTexts[i].Rect.intersects(l.CategoryTexts[i - 1].Rect));
    // The texts are spread over the whole axis, each at its own category.
    const QRectF& last = l.CategoryTexts.back().Rect;
    // The last text must be near the end of the axis, so thinning may not simply stop after the
    // first few. The allowance is larger across the width because texts are wider than they are
    // high.
    QVERIFY(horizontal ? last.bottom() > l.Plot.bottom() - 40 : last.right() > l.Plot.right() - 80);
  }
}

void ChartsTest::valueTextsTellTicksApart() {
  struct TCase {
    std::vector<double> Values;
    QString Format;
    QString Form;  // every text
  };
  // With steps below one, the format #,##0 would write neighbouring ticks such as 0.2 and 0.4 both
  // as 0, so decimals must be added until they differ. Values from 1000 to 5000 need none, and the
  // percent format already has enough.
  for (const TCase& c : {TCase{{0.2, 0.9}, "#,##0", R"(^\d\.\d$)"}, TCase{{0.02, 0.09}, "#,##0", R"(^0\.\d\d$)"},
                         TCase{{1000, 5000}, "#,##0", R"(^\d(,000)?$)"}, TCase{{0.2, 0.9}, "0.0 %", R"(^\d+\.\d %$)"},
                         TCase{{0.2, 0.7}, "0", R"(^\d\.\d$)"}}) {
    TChartModel m = Model(Names(2), {Series("S", skBar, c.Values)});
    m.AxisFormat = c.Format;
    const TChartLayout l = LayOut(m, QRectF(0, 0, 400, 300), QApplication::font());
    QStringList texts;
    for (const auto& t : l.ValueTexts) texts << t.Text;
    QVERIFY(texts.size() >= 3);
    for (qsizetype i = 0; i < texts.size(); ++i) {
      QVERIFY2(QRegularExpression(c.Form).match(texts[i]).hasMatch(), qPrintable(texts.join(" ")));
      // Comparing neighbours is enough, because the ticks run in order along the axis and equal
      // texts would stand side by side.
      if (i > 0) QVERIFY2(texts[i] != texts[i - 1], qPrintable(texts.join(" ")));
    }
  }
}

void ChartsTest::largeRepliesDrawPerPixel_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("stacked");
  QTest::newRow("lines") << int(skLine) << false;
  QTest::newRow("stacked areas") << int(skArea) << true;
  QTest::newRow("columns") << int(skBar) << false;
  QTest::newRow("stacked bars") << int(skHorizBar) << true;
}

void ChartsTest::largeRepliesDrawPerPixel() {
  QFETCH(int, kind);
  QFETCH(bool, stacked);
  const int count = 100000;
  std::vector<double> a = Wave(count), b = Wave(count);
  // Turns the wave upside down and keeps it positive: 100 becomes 920 and 960 becomes 232.
  for (auto& v : b) v = 1000 - v * 0.8;
  // Nulls at 0, 997, 1994 and so on, 101 in all, scatter gaps through the first series. The second
  // has none, which is why the clicks below use it.
  for (int i = 0; i < count; i += 997) a[static_cast<std::size_t>(i)] = N;
  TChartModel m =
      Model(Names(count), {Series("A", TSeriesKind(kind), a, Red), Series("B", TSeriesKind(kind), b, Blue)}, stacked);
  TShown shown(m, {1600, 900});
  const QImage image = shown.Grab();
  QVERIFY(Count(image, QRectF(0, 0, 1600, 900), Blue) > 1000);
  // A click resolves to the point under it, through the pixel column.
  const auto rects = shown.View.PointRects(1);
  for (const int i : {1, 50001, 99998}) {
    const THit hit = shown.View.HitTest(Centre(rects[static_cast<std::size_t>(i)]));
    QVERIFY(hit.Valid());
    // Several points share a pixel, at least 62 across 1600 pixels and 111 down 900, so an exact
    // index cannot be expected. An error of 200 points is about three columns or two rows.
    QVERIFY2(std::abs(hit.Point - i) < 200, qPrintable(QString("%1 for %2").arg(hit.Point).arg(i)));
  }
  QTemporaryDir dir;
  QString error;
  QVERIFY2(shown.View.SavePicture(dir.filePath("large.svg"), {1600, 900}, error), qPrintable(error));
  // The bound on the size shows that the file does not hold a shape for every one of the 200000
  // values.
  QVERIFY(QFileInfo(dir.filePath("large.svg")).size() < 5 * 1024 * 1024);
  Shoot(image, QString("large-") + QTest::currentDataTag());
}

void ChartsTest::skinColours() {
  QColor background, border, text;
  // No main window exists yet, so the plain defaults are expected: white ground, black border and
  // text.
  GetSkinColors(background, border, text);
  QCOMPARE(background, QColor(Qt::white));
  QCOMPARE(border, QColor(Qt::black));
  QCOMPARE(text, QColor(Qt::black));
  // The window is neither shown nor passed to GetSkinColors, yet its palette must be found from
  // here on.
  QMainWindow window;
  // The standard palette set on purpose is still no look.
  window.setPalette(QApplication::style()->standardPalette());
  GetSkinColors(background, border, text);
  QCOMPARE(background, QColor(Qt::white));
  QCOMPARE(border, QColor(Qt::black));
  // A look that changes other colours only is a look: its border is its Mid.
  QPalette colourful = QApplication::style()->standardPalette();
  // Just the Window role differs from the standard palette, and that must be enough to count as a
  // look.
  colourful.setColor(QPalette::Window, QColor(243, 243, 243));
  window.setPalette(colourful);
  GetSkinColors(background, border, text);
  QCOMPARE(border, colourful.color(QPalette::Mid));
  QCOMPARE(text, colourful.color(QPalette::Text));
  QPalette dark = window.palette();
  dark.setColor(QPalette::Base, QColor(37, 37, 38));
  dark.setColor(QPalette::Mid, QColor(60, 60, 60));
  dark.setColor(QPalette::Text, QColor(241, 241, 241));
  window.setPalette(dark);
  GetSkinColors(background, border, text);
  // In a look the background is the palette's Base, the border its Mid and the text its Text.
  QCOMPARE(background, QColor(37, 37, 38));
  QCOMPARE(border, QColor(60, 60, 60));
  QCOMPARE(text, QColor(241, 241, 241));
  QCOMPARE(GetSkinTextColor(), QColor(241, 241, 241));
}

void ChartsTest::oddModelsDrawAndAnswer() {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<TChartModel> models;
  // More values than categories, fewer records, captions and colours than points.
  TChartSeries longer = Series("Long", skBar, {1, 2, 3, 4, 5});
  longer.Records = {9};
  longer.Captions = {"a"};
  longer.Colors = {QColor()};
  longer.Marks = true;
  models.push_back(Model({"A"}, {longer, Series("Short", skLine, {})}));
  // Infinite values must not spoil the scale or be offered as hits. The checks below accept finite
  // values only.
  models.push_back(Model({"A", "B", "C"}, {Series("Inf", skArea, {1, inf, -inf}), Series("Pie", skPie, {inf, 2, N})}));
  models.push_back(Model({}, {}));
  models.push_back(Model({"A", "B"}, {Series("Nulls", skBar, {N, N}), Series("Nulls", skPie, {N, N})}, true));
  TChartModel paged = Model(Names(3), {Series("S", skHorizBar, {1, 2, 3})});
  paged.CategoriesPerPage = 2;
  // Far past the last page, whose first category is 1 with two of three shown.
  paged.FirstCategory = 99;
  models.push_back(paged);
  // The empty size and the tiny one leave no room for a plot after margins and texts, so the
  // layout has to cope with no space at all.
  for (const QSize size : {QSize(0, 0), QSize(12, 9), QSize(300, 200)})
    for (const auto& m : models) {
      TShown shown(m, size);
      // The result is not looked at. Drawing at this small size just has to return.
      shown.View.Picture({50, 40});
      QVERIFY(!shown.View.Picture(QSize(300, 200)).isNull());
      for (int x = 0; x < size.width(); x += 7)
        for (int y = 0; y < size.height(); y += 7) {
          // Probes a grid of points seven pixels apart. Any hit must name an existing, finite
          // value and have a hint.
          const THit hit = shown.View.HitTest({x, y});
          if (!hit.Valid()) continue;
          const auto& series = m.Series[static_cast<std::size_t>(hit.Series)];
          QVERIFY(hit.Point < static_cast<int>(series.Values.size()));
          QVERIFY(std::isfinite(series.Values[static_cast<std::size_t>(hit.Point)]));
          QVERIFY(!shown.View.HintText(hit).isEmpty());
        }
      const QJsonArray series = shown.View.ShownData()["series"].toArray();
      // Even values beyond the last category must have an entry in rects, so the list stays as
      // long as Values.
      for (int s = 0; s < series.size(); ++s)
        QCOMPARE(series[s].toObject()["rects"].toArray().size(),
                 static_cast<int>(m.Series[static_cast<std::size_t>(s)].Values.size()));
    }
  // Point 0 has the record 9. Point 3 has no entry in Records and falls back to its own index.
  QCOMPARE(models[0].Series[0].RecordOf(0), 9);
  QCOMPARE(models[0].Series[0].RecordOf(3), 3);
}

// Checks hardly more than that the pictures can be drawn and saved. The null in amount puts a
// missing point into most of the diagram kinds.
void ChartsTest::screenshots() {
  const QStringList regions{"North", "South", "East", "West", "Centre", "Islands"};
  const std::vector<double> amount{120, 80, 150, N, 95, 60}, count{40, 70, 30, 55, 65, 20},
      share{30, 45, 20, 35, 50, 15};
  struct TShot {
    const char* Name;
    TSeriesKind Kind;
    bool Stacked;
  };
  for (const TShot& shot :
       {TShot{"Area", skArea, false}, TShot{"Bar", skHorizBar, false}, TShot{"Column", skBar, false},
        TShot{"Line", skLine, false}, TShot{"Pie", skPie, false}, TShot{"StackedArea", skArea, true},
        TShot{"StackedBar", skHorizBar, true}, TShot{"StackedColumn", skBar, true}}) {
    TChartModel m = Model(
        regions,
        {Series("Amount", shot.Kind, amount), Series("Count", shot.Kind, count), Series("Share", shot.Kind, share)},
        shot.Stacked);
    m.Background = Qt::white;
    m.Text = Qt::black;
    m.Title = QString("%1 by region").arg(shot.Name);
    // One pie is enough for the picture, so the other two series are dropped, and just the pie
    // carries marks.
    if (shot.Kind == skPie) m.Series.resize(1);
    m.Series[0].Marks = shot.Kind == skPie;
    TShown shown(m, {640, 400});
    Shoot(shown.Grab(), QString("diagram-") + shot.Name);
  }
  TChartModel hatch =
      Model(regions, {Series("Plain", skBar, count), Series("Cross", skBar, amount), Series("Dark", skBar, share)});
  hatch.Series[1].Pattern = model::ptCross;
  hatch.Series[2].Pattern = model::ptBDiagonalDark;
  hatch.Series[0].Marks = true;
  // The temporary view lives until the end of the statement, and Grab returns the image by value,
  // so the picture stays valid while it is saved.
  Shoot(TShown(hatch, {640, 400}).Grab(), "hatch");
  // The dark look: light texts and hatches on the dark ground.
  hatch.Background = QColor(37, 37, 38);
  hatch.Text = QColor(241, 241, 241);
  hatch.Title = "Dark look";
  Shoot(TShown(hatch, {640, 400}).Grab(), "hatch-dark");
  TChartModel stack = Model(
      regions,
      {Series("Base", skBar, count, Red), Series("Rise", skBar, share, Blue), Series("Top", skBar, amount, Green)},
      true);
  stack.Series[0].Transparent = true;
  // These texts repeat the values of share, the series they label.
  stack.Series[1].Captions = {"+30", "+45", "+20", "+35", "+50", "+15"};
  Shoot(TShown(stack, {640, 400}).Grab(), "transparent-stack");
  TChartModel multi =
      Model(regions, {Series("Amount", skBar, amount), Series("Count", skLine, count), Series("Share", skArea, share),
                      Series("Pie", skPie, count), Series("Pie 2", skPie, share)});
  multi.Title = "Multi chart";
  Shoot(TShown(multi, {900, 420}).Grab(), "multi");
  TChartModel gaps =
      Model(regions, {Series("Line", skLine, {5, 7, N, 6, 8, N}), Series("Area", skArea, {2, N, 3, 4, N, 2})});
  Shoot(TShown(gaps, {640, 400}).Grab(), "gaps");
  TChartModel paged = Model(Names(40), {Series("S", skBar, Wave(40))});
  paged.CategoriesPerPage = 12;
  TChartView view;
  view.resize(640, 400);
  view.SetModel(paged);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  // Taken with grab and not with Picture, so that the scroll bar, a child widget, is in the shot
  // too.
  Shoot(view.grab().toImage(), "paged");
}

// Creates the QApplication that widgets and fonts need before the slots run. The moc file is
// included afterwards because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(ChartsTest)
#include "ChartsTest.moc"

// The gauge kit as the user sees it: the style names, where values land on each kind of scale,
// the digit forms, the pixels of needles, ranges, level bars and segments, the animation, and a
// picture of every scale kind and every style for people to look at.
#include <zelq/gauge/GaugeView.h>

#include <QDir>
#include <QtTest>
#include <cmath>

using namespace zelq::gauge;

namespace {

// Adds up the differences of the three channels and ignores alpha. The tolerance leaves room for
// blended edges, but it also makes two similar reds count as equal, so a test has to sample where
// no similar colour is drawn.
bool Near(const QColor& a, const QColor& b, int iTolerance = 40) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= iTolerance;
}

QImage Paint(const std::vector<TGaugeScale>& iScales, QSize iSize = {400, 400}) {
  QImage image(iSize, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so whatever the gauge leaves unpainted needs a known
  // colour.
  image.fill(Qt::white);
  QPainter p(&image);
  PaintGauge(p, iSize, iScales);
  return image;
}

QColor At(const QImage& iImage, QPointF iPoint) { return iImage.pixelColor(iPoint.toPoint()); }

void Save(const QImage& iImage, const QString& iName) {
  const QString folder = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots/gauge");
  QDir().mkpath(folder);
  // QVERIFY returns from this helper only: a failed save marks the test as failed, yet the calling
  // test runs on.
  QVERIFY(iImage.save(folder + "/" + iName + ".png"));
}

// Ticks and labels are off so that they cannot cover a sampled pixel. Shown is set along with
// Value because no view is there to bring it up to date.
TGaugeScale Plain(TScaleKind iKind, double iValue, TGaugeStyle iStyle = ssClassic) {
  TGaugeScale s = NewScale(iKind, "Scale1");
  s.Style = iStyle;
  s.ShowTicks = false;
  s.ShowLabels = false;
  s.Value = s.Shown = iValue;
  return s;
}

}  // namespace

class GaugeTest : public QObject {
  Q_OBJECT
private slots:
  // Runs before each test function. The animation time is global, so the 300 left behind by
  // ValueChangesAnimate would otherwise carry over into later tests.
  void init() { SetAnimationTime(0); }

  void StyleNamesMapBothWays() {
    QCOMPARE(StyleNames().size(), StyleIdentifiers().size());
    for (int i = 0; i <= ssWhite; ++i) {
      QCOMPARE(StyleOfName(NameOfStyle(TGaugeStyle(i))), TGaugeStyle(i));
      QCOMPARE(StyleIdentifiers()[i], "ss" + (i == 0 ? QString("Default") : NameOfStyle(TGaugeStyle(i))));
    }
    const struct {
      const char* Name;
      TGaugeStyle Style;
    } cases[] = {{"CleanWhite", ssCleanWhite}, {"cleanwhite", ssDefault},
                 {"Default", ssDefault},       {"", ssDefault},
                 {"iStyle", ssiStyle},         {"IStyle", ssDefault},
                 {"White ", ssDefault},        {"YellowSubmarine", ssYellowSubmarine}};
    for (const auto& c : cases) QCOMPARE(StyleOfName(c.Name), c.Style);
    QCOMPARE(NameOfStyle(ssWhite), QString("White"));
    QVERIFY(NameOfStyle(ssDefault).isEmpty());
    // Every style is a palette of its own.
    for (int i = 1; i <= ssWhite; ++i)
      for (int j = 0; j < i; ++j)
        QVERIFY2(StylePalette(TGaugeStyle(i)).Face != StylePalette(TGaugeStyle(j)).Face ||
                     StylePalette(TGaugeStyle(i)).Needle != StylePalette(TGaugeStyle(j)).Needle,
                 qPrintable(StyleNames()[i] + " = " + StyleNames()[j]));
  }

  void ValuesLandWithinTheArc() {
    TGaugeScale half = NewScale(skCircularHalf);
    // The expected angles fix the edge cases: values outside the range stop at its ends, while an
    // empty range and NAN give the start angle. A reversed range counts backwards: from 100 to 0,
    // the value 25 is 0.75 of the way, and 180 - 0.75 * 180 is 45.
    const struct {
      double Min, Max, Value, Angle;
    } cases[] = {{0, 100, 0, 180},  {0, 100, 100, 0}, {0, 100, 50, 90}, {0, 100, -10, 180}, {0, 100, 150, 0},
                 {50, 50, 70, 180}, {100, 0, 25, 45}, {-50, 50, 0, 90}, {0, 100, NAN, 180}};
    for (const auto& c : cases) {
      half.MinValue = c.Min;
      half.MaxValue = c.Max;
      // The fuzzy comparison of doubles is relative to their size, so an expected angle of 0 has
      // to be met exactly.
      QCOMPARE(ValueAngle(half, c.Value), c.Angle);
    }
    // Each kind starts at its own arc.
    const struct {
      TScaleKind Kind;
      double Start, End;
    } arcs[] = {{skCircularQuarterLeft, 180, 90}, {skCircularQuarterRight, 90, 0}, {skCircularWide, 150, 30}};
    for (const auto& a : arcs) {
      const TGaugeScale s = NewScale(a.Kind);
      QCOMPARE(s.AngleStart, a.Start);
      QCOMPARE(s.AngleEnd, a.End);
    }
  }

  void DigitsTakeTheirCells() {
    const struct {
      char Char;
      unsigned Bits;
    } forms[] = {{'8', 0x7F}, {'1', 0x06}, {'0', 0x3F}, {'4', 0x66}, {'-', 0x40}, {'e', 0x79}, {'x', 0}, {' ', 0}};
    // One bit stands for one segment. '-' lights the middle one alone, 0x40, and '0' is '8'
    // without it: 0x7F - 0x40 = 0x3F. A character without a form gives 0, just like a blank.
    for (const auto& f : forms) QCOMPARE(SevenSegments(QChar(f.Char)), f.Bits);
    // Writes each cell's point right behind its character, so the expected strings show which cell
    // carries it.
    const auto text = [](const std::vector<TDigitCell>& iCells) {
      QString s;
      for (const TDigitCell& c : iCells) s += QString(c.Char) + (c.Point ? "." : "");
      return s;
    };
    // A comma counts as a point, and a point shares the cell of the character before it; with none
    // free to carry it, it gets a blank cell, as in "1..2". Short text is padded on the left. Text
    // that is too long loses decimals first and leading characters next: "-12345.6" in 4 cells
    // drops ".6", then "-1", and leaves "2345".
    const struct {
      const char* Text;
      int Count;
      const char* Cells;
    } cases[] = {{"1234,5", 8, "   1234.5"},
                 {"1234.5", 5, "1234.5"},
                 {"123456789", 4, "6789"},
                 {",5", 3, "  .5"},
                 {"1..2", 4, " 1. .2"},
                 {"", 2, "  "},
                 {"7", 0, "7"},
                 {"41.2345678", 4, "41.23"},
                 {"1234.5", 4, "1234"},
                 {"-12345.6", 4, "2345"},
                 {"5", -3, "5"}};
    for (const auto& c : cases) QCOMPARE(text(DigitCells(c.Text, c.Count)), QString(c.Cells));
    // A count below 1 still gave one cell above; here a huge one is cut to kMaxDigits.
    QCOMPARE(int(DigitCells("1", 1 << 30).size()), kMaxDigits);
  }

  void NeedleAndRangesSitWhereTheValuesAre() {
    const TGaugePalette& palette = StylePalette(ssClassic);
    // A half scale centred in 400×400 turns about a point below the box's centre.
    for (const auto& [value, dx] : {std::pair{0.0, -1.0}, std::pair{100.0, 1.0}}) {
      const TGaugeScale s = Plain(skCircularHalf, value);
      const QImage image = Paint({s});
      const QRectF box = ScaleBox(s, QSizeF(400, 400));
      // The pivot lies 0.4 of the half width below the middle of the box, which is 80 pixels for a
      // box 400 wide. Value 0 points left from there and 100 points right, hence the sign of dx.
      const QPointF centre = box.center() + QPointF(0, 0.4 * box.width() / 2);
      const double r = box.width() / 2;
      QVERIFY2(Near(At(image, centre + QPointF(dx * 0.5 * r, 0)), palette.Needle), qPrintable(QString::number(value)));
      QVERIFY(!Near(At(image, centre + QPointF(-dx * 0.5 * r, 0)), palette.Needle));
    }
    // A range from 0 to 50 on the full circle: red on its half, the face beyond it.
    TGaugeScale full = Plain(skCircular, 100);
    // The needle at 100 points to -60 degrees, well away from both sampled spots. That matters
    // because its #b00000 is only 24 away from this red, and Near would accept it.
    full.Ranges.push_back({0, 50, 0.1, 0.8, 0.5, QColor(200, 0, 0)});
    const QImage image = Paint({full});
    const QRectF box = ScaleBox(full, QSizeF(400, 400));
    const auto onArc = [&](double v) {
      // Value 25 falls at 165 degrees and 75 at 15, on either side of the range's end at 90. The
      // sine is negated below because y grows downwards in an image.
      const double a = qDegreesToRadians(ValueAngle(full, v)), r = 0.8 * box.width() / 2;
      return box.center() + QPointF(r * std::cos(a), -r * std::sin(a));
    };
    QVERIFY(Near(At(image, onArc(25)), QColor(200, 0, 0)));
    QVERIFY(!Near(At(image, onArc(75)), QColor(200, 0, 0)));
    Save(image, "range");
  }

  void LevelBarFollowsTheValue() {
    const TGaugePalette& palette = StylePalette(ssSmart);
    for (const double rotation : {0.0, 90.0}) {
      TGaugeScale s = Plain(skLinear, 50, ssSmart);
      s.RotationAngle = rotation;
      const QImage image = Paint({s});
      const QRectF box = ScaleBox(s, QSizeF(400, 400));
      // Along the bar: 7 % margins at each end, the track at 0.38 … 0.54 of the breadth.
      const auto point = [&](double share) {
        const bool upright = rotation == 90;
        const double length = upright ? box.height() : box.width(), breadth = upright ? box.width() : box.height();
        // Measured from the centre of the box. With a length of 200, a share of 0.25 gives -100 +
        // 14 + 43 = -43; 0.46 is the middle of the track's breadth.
        const double along = -length / 2 + 0.07 * length + 0.86 * length * share,
                     across = -breadth / 2 + 0.46 * breadth;
        // Turned by 90 degrees the bar fills from the bottom up, so the way along it becomes a
        // negative y.
        return upright ? box.center() + QPointF(across, -along) : box.center() + QPointF(along, across);
      };
      QVERIFY2(Near(At(image, point(0.25)), palette.Level), qPrintable(QString::number(rotation)));
      QVERIFY(!Near(At(image, point(0.75)), palette.Level));
      s.ShowLevelBar = false;
      // The same spot without the bar shows that the colour came from the bar and not from the
      // face.
      QVERIFY(!Near(At(Paint({s}), point(0.25)), palette.Level));
    }
  }

  void SegmentsLightByTheDigit() {
    const TGaugePalette& palette = StylePalette(ssDarkNight);
    TGaugeScale s = Plain(skDigital, 0, ssDarkNight);
    s.DigitCount = 1;
    const QRectF box = ScaleBox(s, QSizeF(400, 400));
    const double pad = 0.14 * box.height();
    const QRectF cell = box.adjusted(pad, pad, -pad, -pad);
    // The digit starts at 0.06 of the cell and is 0.78 wide, so its middle is at 0.06 + 0.39 =
    // 0.45. The next point sits just inside the right edge, halfway up the upper half.
    const QPointF middle(cell.left() + 0.06 * cell.width() + 0.39 * cell.width(), cell.center().y());
    const QPointF upperRight(cell.left() + 0.06 * cell.width() + 0.78 * cell.width() - 0.07 * 0.78 * cell.width(),
                             cell.top() + cell.height() / 4);
    const struct {
      const char* Text;
      bool Middle, UpperRight;
    } cases[] = {{"8", true, true}, {"1", false, true}, {"-", true, false}, {"0", false, true}, {"6", true, false}};
    for (const auto& c : cases) {
      s.Text = c.Text;
      const QImage image = Paint({s});
      QCOMPARE(Near(At(image, middle), palette.DigitOn), c.Middle);
      // An unlit segment is still drawn, in its own colour, so not being lit is not enough here.
      QCOMPARE(Near(At(image, middle), palette.DigitOff), !c.Middle);
      QCOMPARE(Near(At(image, upperRight), palette.DigitOn), c.UpperRight);
    }
  }

  void AbsurdSettingsPaintWithinBounds() {
    // A worksheet's numbers beyond reason are drawn at the kit's bounds: no hang, no crash.
    std::vector<TGaugeScale> scales;
    for (int k = 0; k <= skLinear; ++k) {
      TGaugeScale s = NewScale(TScaleKind(k));
      s.MajorTickCount = 1 << 30;
      s.MinorTickCount = 1 << 30;
      s.DigitCount = 1 << 30;
      // The span of these limits, -2e308, is beyond what a double holds and becomes infinite, so a
      // share computed from it cannot be relied on.
      s.MinValue = 1e308;
      s.MaxValue = -1e308;
      s.Value = s.Shown = NAN;
      s.RadiusFactor = -2;
      s.WidthFactor = 1e9;
      s.Text = QString(100000, '8');
      scales.push_back(s);
    }
    const QImage image = Paint(scales);
    QVERIFY(!image.isNull());
  }

  void ValueChangesAnimate() {
    TGaugeView view;
    view.resize(300, 300);
    TGaugeScale s = NewScale(skCircularHalf);
    // Sets the starting point: a scale the view has not seen before appears at its value without
    // moving, so only the second call can animate.
    view.SetScales({s});
    s.Value = 80;
    SetAnimationTime(300);
    view.SetScales({s});
    QVERIFY(view.Animating());
    QVERIFY(view.Scales()[0].Shown < 80);
    // Keeps the event loop running while it waits; without that the animation would get no steps.
    QTRY_VERIFY_WITH_TIMEOUT(!view.Animating(), 2000);
    QCOMPARE(view.Scales()[0].Shown, 80.0);
    // Without animation time, or with the scale's animation off, the value is there at once.
    s.Value = 20;
    s.Animate = false;
    view.SetScales({s});
    QVERIFY(!view.Animating());
    QCOMPARE(view.Scales()[0].Shown, 20.0);
    SetAnimationTime(0);
    s.Animate = true;
    s.Value = 60;
    view.SetScales({s});
    QCOMPARE(view.Scales()[0].Shown, 60.0);
    // A digital scale shows its text at once, whatever the time.
    SetAnimationTime(300);
    TGaugeScale d = NewScale(skDigital);
    d.Text = "42";
    view.SetScales({d});
    QVERIFY(!view.Animating());
    QCOMPARE(view.Picture({300, 100}).size(), QSize(300, 100));
  }

  void PictureOfEveryKind() {
    for (int k = 0; k <= skLinear; ++k) {
      TGaugeScale s = NewScale(TScaleKind(k), "Scale1");
      s.Style = ssCleanWhite;
      s.Value = s.Shown = 65;
      s.Text = "1234,5";
      s.DigitCount = 8;
      s.Ranges = {{0, 60, 0.08, 0.9, 0.3, QColor(0, 176, 80)},
                  {60, 85, 0.08, 0.9, 0.3, QColor(255, 192, 0)},
                  {85, 100, 0.08, 0.9, 0.3, QColor(220, 40, 40)}};
      s.Captions = {{"Sales", 0.5, k == skDigital ? 0.08 : 0.72, {}, 10, {}, 0}};
      // Relies on the enum order: skCircularWide, skDigital and skLinear get the broad picture,
      // the other kinds a square one.
      const QImage image = Paint({s}, k >= skCircularWide ? QSize(480, 240) : QSize(320, 320));
      Save(image, "kind-" + ScaleKindNames()[k]);
    }
  }

  void PictureOfEveryStyle() {
    for (int i = 0; i <= ssWhite; ++i) {
      std::vector<TGaugeScale> scales;
      TGaugeScale dial = NewScale(skCircular);
      dial.CenterPositionFactorX = 0.25;
      dial.RadiusFactor = 0.45;
      dial.Value = dial.Shown = 70;
      TGaugeScale digits = NewScale(skDigital);
      digits.CenterPositionFactorX = 0.75;
      digits.CenterPositionFactorY = 0.25;
      digits.WidthFactor = 0.45;
      digits.HeightFactor = 0.3;
      digits.Text = "-12.5";
      TGaugeScale bar = NewScale(skLinear);
      bar.CenterPositionFactorX = 0.75;
      bar.CenterPositionFactorY = 0.72;
      bar.WidthFactor = 0.45;
      bar.HeightFactor = 0.4;
      bar.Value = bar.Shown = 40;
      // The style is set through the pointer before the scale is copied into the list; the other
      // way round the copy would keep its old style.
      for (TGaugeScale* s : {&dial, &digits, &bar}) {
        s->Style = TGaugeStyle(i);
        scales.push_back(*s);
      }
      // Identifiers name the files because the default style's own name is empty.
      Save(Paint(scales, {480, 240}), "style-" + StyleIdentifiers()[i]);
    }
  }
};

// Supplies main with the application object that TGaugeView needs as a widget.
QTEST_MAIN(GaugeTest)
#include "GaugeTest.moc"

/*
 * Paints gauge scales and holds the arithmetic behind them. PaintGauge takes the scales in order,
 * finds a scale's box and palette, hands both to the painter of its kind and lays the captions on
 * top. ValueShare turns a value into a share of the range; the arcs use it through ValueAngle and
 * the bar directly, so ticks, bands and pointer agree on where a value lies. Lengths within a
 * scale are mostly fractions of its radius, breadth or height, so the parts grow with the box. No
 * state is kept between calls.
 */
#include <QFontMetricsF>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "zelq/gauge/Gauge.h"

namespace zelq::gauge {

double ValueShare(const TGaugeScale& iScale, double iValue) {
  const double span = iScale.MaxValue - iScale.MinValue;
  // The negated comparison also catches a span that is not a number. A value that is not a number
  // needs its own test, because clamp would pass it on.
  if (!(std::abs(span) > 0) || std::isnan(iValue)) return 0;
  // A falling range works because both differences change sign: from 100 to 0 the value 75 gives
  // -25 / -100 = 0.25.
  return std::clamp((iValue - iScale.MinValue) / span, 0.0, 1.0);
}

double ValueAngle(const TGaugeScale& iScale, double iValue) {
  // With angles 225 to -45 and a range of 0 to 100, the value 50 gives 225 - 270 * 0.5 = 90,
  // straight up.
  return iScale.AngleStart + (iScale.AngleEnd - iScale.AngleStart) * ValueShare(iScale, iValue);
}

unsigned SevenSegments(QChar iChar) {
  static const struct {
    char Char;
    unsigned Bits;
  } kForms[] = {{'0', 0x3F}, {'1', 0x06}, {'2', 0x5B}, {'3', 0x4F}, {'4', 0x66}, {'5', 0x6D}, {'6', 0x7D},
                {'7', 0x07}, {'8', 0x7F}, {'9', 0x6F}, {'-', 0x40}, {'A', 0x77}, {'b', 0x7C}, {'C', 0x39},
                {'d', 0x5E}, {'E', 0x79}, {'F', 0x71}, {'H', 0x76}, {'L', 0x38}, {'n', 0x54}, {'o', 0x5C},
                {'P', 0x73}, {'r', 0x50}, {'U', 0x3E}, {'_', 0x08}};
  for (const auto& f : kForms)
    if (iChar == QLatin1Char(f.Char)) return f.Bits;
  // The lower-case letters that have no form of their own take the capital's.
  const QChar upper = iChar.toUpper();
  // A character that is its own upper case was already looked up above. So 'a' takes the form of
  // 'A', while 'b' was found with its own.
  if (upper != iChar)
    for (const auto& f : kForms)
      if (upper == QLatin1Char(f.Char)) return f.Bits;
  return 0;
}

// "12.345" in four cells becomes "12.34". "1234.5" in three loses the decimal, then the point,
// then the leading 1 and shows "234".
std::vector<TDigitCell> DigitCells(const QString& iText, int iDigitCount) {
  std::vector<TDigitCell> cells;
  for (const QChar c : iText) {
    if (c == '.' || c == ',') {
      // A point with no free character before it gets a blank cell to sit on, so ".5" takes two
      // cells.
      if (cells.empty() || cells.back().Point) cells.push_back({' ', false});
      cells.back().Point = true;
      continue;
    }
    cells.push_back({c, false});
  }
  // At least one cell results, which lets PaintDigital divide by the number of cells.
  const auto count = std::size_t(std::clamp(iDigitCount, 1, kMaxDigits));
  // Decimals give way first, so the whole part stays readable.
  const auto point = std::find_if(cells.begin(), cells.end(), [](const TDigitCell& c) { return c.Point; });
  if (point != cells.end()) {
    // The number of cells up to and including the one that carries the point; trimming decimals
    // stops there.
    const auto whole = std::size_t(point - cells.begin()) + 1;
    while (cells.size() > std::max(count, whole)) cells.pop_back();
    // With the decimals gone and no cell to spare, the point would end the number, so "12.34" in
    // two cells shows "12".
    if (cells.size() == whole && cells.size() >= count) cells.back().Point = false;
  }
  if (cells.size() > count) cells.erase(cells.begin(), cells.end() - std::ptrdiff_t(count));
  // The line above has cut the cells to count at most, so this unsigned difference cannot wrap
  // around.
  cells.insert(cells.begin(), count - cells.size(), TDigitCell{});
  return cells;
}

namespace {

// The largest rectangle of the given aspect inside iBox, centred. A box of 200 by 50 with aspect 2
// would need a height of 100, so the height decides and the result is 100 by 50.
QRectF Fit(const QRectF& iBox, double iAspect) {  // iAspect = width / height
  QSizeF s(iBox.width(), iBox.width() / iAspect);
  if (s.height() > iBox.height()) s = QSizeF(iBox.height() * iAspect, iBox.height());
  QRectF r(QPointF(), s);
  r.moveCenter(iBox.center());
  return r;
}

bool Upright(double iRotation) {
  // Half turns do not matter for the direction of the bar: 270 and -90 both fold to 90 and count
  // as upright, while exactly 45 does not.
  const double a = std::fmod(std::abs(iRotation), 180.0);
  return a > 45 && a < 135;
}

}  // namespace

QRectF ScaleBox(const TGaugeScale& iScale, QSizeF iSize) {
  const QPointF centre(iScale.CenterPositionFactorX * iSize.width(), iScale.CenterPositionFactorY * iSize.height());
  if (IsCircular(iScale.Kind) && iScale.Kind != skCircularWide) {
    // RadiusFactor 0.5 in a control of 300 by 200 gives a square with side 200. Stretch and the
    // width and height factors have no effect on these kinds.
    const double side = 2 * iScale.RadiusFactor * std::min(iSize.width(), iSize.height());
    QRectF r(0, 0, side, side);
    r.moveCenter(centre);
    return r;
  }
  QRectF box(0, 0, iScale.WidthFactor * iSize.width(), iScale.HeightFactor * iSize.height());
  box.moveCenter(centre);
  if (iScale.Stretch) return box;
  switch (iScale.Kind) {
    case skCircularWide: return Fit(box, 2.0);
    // The digit count is clamped as in DigitCells, so the box suits the cells that are painted:
    // five digits give an aspect of 0.62 * 5 + 0.3 = 3.4.
    case skDigital: return Fit(box, 0.62 * std::clamp(iScale.DigitCount, 1, kMaxDigits) + 0.3);
    default: return Fit(box, Upright(iScale.RotationAngle) ? 0.3 : 1 / 0.3);
  }
}

namespace {

QPointF OnCircle(QPointF iCentre, double iRadius, double iDegrees) {
  const double a = qDegreesToRadians(iDegrees);
  // Angles count counter-clockwise but y grows downwards on the device, hence the minus: 90
  // degrees lies above the centre.
  return {iCentre.x() + iRadius * std::cos(a), iCentre.y() - iRadius * std::sin(a)};
}

QFont ScaleFont(const QString& iName, double iPixels) {
  QFont f;
  if (!iName.isEmpty()) f.setFamily(iName);
  // QFont accepts only pixel sizes above zero, so a tiny scale must not round its font down to
  // nothing.
  f.setPixelSize(int(std::lround(std::clamp(iPixels, 6.0, 400.0))));
  return f;
}

QColor Or(const QColor& iColor, const QColor& iDefault) { return iColor.isValid() ? iColor : iDefault; }

QString Label(double iValue) {
  const double r = std::round(iValue);
  // The tolerance hides rounding left over from the tick arithmetic: 30.000000000000004 reads
  // "30", while 2.5 keeps its decimal.
  return std::abs(iValue - r) < 1e-9 ? QString::number(qint64(r)) : QString::number(iValue, 'g', 4);
}

// The values of the major ticks, and whether each is drawn (the first and last by their flags).
std::vector<std::pair<double, bool>> Majors(const TGaugeScale& iScale) {
  std::vector<std::pair<double, bool>> m;
  // Two ticks at least, so the division by n - 1 below and those by the number of gaps in the
  // painters are defined.
  const int n = std::clamp(iScale.MajorTickCount, 2, kMaxMajorTicks);
  for (int i = 0; i < n; ++i) {
    // A hidden end tick stays in the list, because the minor ticks next to it and the counting of
    // labels still need its value.
    const bool shown = (i > 0 || iScale.ShowFirstTick) && (i < n - 1 || iScale.ShowLastTick);
    m.emplace_back(iScale.MinValue + (iScale.MaxValue - iScale.MinValue) * i / (n - 1), shown);
  }
  return m;
}

// Every how many major ticks a label fits, given the room between two ticks.
int LabelStep(const TGaugeScale& iScale, const QFont& iFont, double iRoom) {
  const QFontMetricsF m(iFont);
  const double wide =
      std::max(m.horizontalAdvance(Label(iScale.MinValue)), m.horizontalAdvance(Label(iScale.MaxValue)));
  // One average character is added as the gap between neighbouring labels.
  const double need = wide + m.averageCharWidth();
  // A need of 30 pixels with room for 12 gives ceil(2.5) = 3, a label at every third major tick.
  // Without room the step is 1, which avoids dividing by zero.
  return iRoom > 0 ? std::max(1, int(std::ceil(need / iRoom))) : 1;
}

void PaintCaptions(QPainter& p, const TGaugeScale& iScale, const QRectF& iBox, const TGaugePalette& iPalette) {
  for (const TGaugeCaption& c : iScale.Captions) {
    if (c.Text.isEmpty()) continue;
    p.save();
    // The origin moves to the caption's centre before the rotation, so the text turns about its
    // own middle and not about the box's corner.
    p.translate(iBox.left() + c.CenterPositionFactorX * iBox.width(),
                iBox.top() + c.CenterPositionFactorY * iBox.height());
    // QPainter turns clockwise for positive angles; the minus makes RotationAngle count
    // counter-clockwise like the scale angles.
    p.rotate(-c.RotationAngle);
    // Points become pixels at 96 per inch: size 10 gives 13.3, rounded to 13.
    QFont f = ScaleFont(c.FontName, c.FontSize * 96.0 / 72.0);
    p.setFont(f);
    p.setPen(Or(c.FontColor, iPalette.Text));
    // Twice the box's width around the origin, so a long text stays centred on its point.
    const QRectF r(-iBox.width(), -f.pixelSize(), 2 * iBox.width(), 2 * f.pixelSize());
    p.drawText(r, Qt::AlignCenter, c.Text);
    p.restore();
  }
}

// ---- the arcs ----

struct TArc {
  // The point the needle turns about, which for the half, quarter and wide kinds is not the middle
  // of the box.
  QPointF Centre;
  double Radius;
};

TArc ArcOf(const TGaugeScale& iScale, const QRectF& iBox) {
  if (iScale.Kind != skCircularWide) {
    // ScaleBox gives these kinds a square, so half the width is the radius that fits.
    const double r = iBox.width() / 2;
    switch (iScale.Kind) {
      // The quarters turn about the corner their arc leaves free, so the arc fills the box.
      case skCircularQuarterLeft: return {iBox.center() + QPointF(0.45 * r, 0.45 * r), 1.4 * r};
      case skCircularQuarterRight: return {iBox.center() + QPointF(-0.45 * r, 0.45 * r), 1.4 * r};
      // The half face reaches 1.06 r above its centre and 0.18 r below it. Moved down by 0.4 r, it
      // spans from 0.66 r above the box's middle to 0.58 r below, roughly centred.
      case skCircularHalf: return {iBox.center() + QPointF(0, 0.4 * r), r};
      default: return {iBox.center(), r};
    }
  }
  const QPointF c(iBox.center().x(), iBox.bottom() - 0.12 * iBox.height());
  // The first limit keeps points 30 degrees above the horizontal within 0.46 of the width on
  // either side, the second keeps the top of the arc inside the box. A box of 200 by 100 allows
  // 106 and 84, so the radius is 84.
  const double r = std::min(0.46 * iBox.width() / std::cos(qDegreesToRadians(30.0)), 0.84 * iBox.height());
  return {c, r};
}

QPainterPath FacePath(const TGaugeScale& iScale, const QRectF& iBox, const TArc& iArc) {
  QPainterPath p;
  const QPointF c = iArc.Centre;
  // The face reaches a little beyond the arc. The strip e below the centre holds the hub (0.07 of
  // the radius) and the needle's tail (0.12).
  const double r = iArc.Radius * 1.06, e = 0.18 * iArc.Radius;
  const QRectF disc(c.x() - r, c.y() - r, 2 * r, 2 * r);
  switch (iScale.Kind) {
    case skCircularHalf:
      p.arcMoveTo(disc, 0);
      p.arcTo(disc, 0, 180);
      p.lineTo(c.x() - r, c.y() + e);
      p.lineTo(c.x() + r, c.y() + e);
      break;
    case skCircularQuarterLeft:
      p.moveTo(c.x() + e, c.y() + e);
      p.lineTo(c.x() + e, c.y() - r);
      p.lineTo(c.x(), c.y() - r);
      // arcTo draws a line from the current point to the arc's start; the path already stands
      // there, at 90 degrees, so none appears. The positive sweep runs counter-clockwise to the
      // left, and the right quarter uses -90.
      p.arcTo(disc, 90, 90);
      p.lineTo(c.x() - r, c.y() + e);
      break;
    case skCircularQuarterRight:
      p.moveTo(c.x() - e, c.y() + e);
      p.lineTo(c.x() - e, c.y() - r);
      p.lineTo(c.x(), c.y() - r);
      p.arcTo(disc, 90, -90);
      p.lineTo(c.x() + r, c.y() + e);
      break;
    case skCircularThreeFourth:
      p.arcMoveTo(disc, -45);
      p.arcTo(disc, -45, 270);
      break;
    case skCircularWide: p.addRoundedRect(iBox, 0.08 * iBox.height(), 0.08 * iBox.height()); return p;
    default: p.addEllipse(disc); return p;
  }
  p.closeSubpath();
  return p;
}

void PaintCircular(QPainter& p, const TGaugeScale& s, const QRectF& iBox, const TGaugePalette& iPalette) {
  const TArc arc = ArcOf(s, iBox);
  const double r = arc.Radius;
  // A radius below two pixels, or a negative one, draws no scale; PaintGauge still paints its
  // captions.
  if (r < 2) return;
  if (s.ShowBackground) {
    const QPainterPath face = FacePath(s, iBox, arc);
    QRadialGradient g(arc.Centre, 1.1 * r);
    g.setColorAt(0, iPalette.Face.lighter(104));
    g.setColorAt(1, iPalette.Face.darker(108));
    p.setPen(QPen(iPalette.Rim, std::max(1.5, 0.05 * r)));
    p.setBrush(g);
    p.drawPath(face);
  }
  const auto arcRect = [&](double iRadius) {
    return QRectF(arc.Centre.x() - iRadius, arc.Centre.y() - iRadius, 2 * iRadius, 2 * iRadius);
  };
  // The colour ranges under the ticks.
  for (const TGaugeRange& range : s.Ranges) {
    const double a0 = ValueAngle(s, range.ValueStart), a1 = ValueAngle(s, range.ValueEnd);
    const double width = std::max(1.0, range.WidthFactor * r);
    // The flat cap ends the band exactly at its values; QPen's default square cap would lengthen
    // it by half its width at both ends.
    p.setPen(QPen(range.Color, width, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, and a negative span runs clockwise. On the default
    // scale a range from 0 to 10 starts at 225 * 16 = 3600 and spans -27 * 16 = -432.
    p.drawArc(arcRect(range.RadiusFactor * r), int(std::lround(a0 * 16)), int(std::lround((a1 - a0) * 16)));
  }
  const auto majors = Majors(s);
  if (s.ShowTicks) {
    p.setPen(QPen(iPalette.Ticks, std::max(1.0, 0.02 * r), Qt::SolidLine, Qt::FlatCap));
    for (const auto& [v, shown] : majors)
      if (shown)
        p.drawLine(OnCircle(arc.Centre, 0.92 * r, ValueAngle(s, v)), OnCircle(arc.Centre, 0.78 * r, ValueAngle(s, v)));
    p.setPen(QPen(iPalette.Ticks, std::max(1.0, 0.008 * r)));
    const int minor = std::clamp(s.MinorTickCount, 0, kMaxMinorTicks);
    for (std::size_t i = 0; i + 1 < majors.size(); ++i)
      for (int k = 1; k <= minor; ++k) {
        // Dividing by minor + 1 leaves out both major ticks: four minor ticks between 0 and 10 lie
        // at 2, 4, 6 and 8.
        const double v = majors[i].first + (majors[i + 1].first - majors[i].first) * k / (minor + 1);
        p.drawLine(OnCircle(arc.Centre, 0.92 * r, ValueAngle(s, v)), OnCircle(arc.Centre, 0.85 * r, ValueAngle(s, v)));
      }
  }
  if (s.ShowLabels) {
    // The font grows with the radius up to 16 pixels but does not fall below the chosen size. Size
    // 8 is 10.7 pixels: radius 50 keeps that, radius 200 gives 16.
    const QFont font = ScaleFont(s.FontName, std::max(s.FontSize * 96.0 / 72.0, std::min(0.1 * r, 16.0)));
    p.setFont(font);
    p.setPen(Or(s.FontColor, iPalette.Text));
    // Without ticks the labels move outwards into the free ring.
    const double lr = s.ShowTicks ? 0.64 * r : 0.78 * r;
    const double sweep = qDegreesToRadians(std::abs(s.AngleEnd - s.AngleStart));
    // The room is the arc length between two major ticks on the label circle. With r = 100, ticks
    // shown, a sweep of 270 degrees and 11 ticks it is 64 * 4.71 / 10, about 30 pixels.
    const int step = LabelStep(s, font, lr * sweep / double(majors.size() - 1));
    for (std::size_t i = 0; i < majors.size(); ++i) {
      const auto& [v, shown] = majors[i];
      if (!shown || i % std::size_t(step) != 0) continue;
      const double a = ValueAngle(s, v);
      const QPointF at = OnCircle(arc.Centre, lr, a);
      p.save();
      p.translate(at);
      if (s.LabelOrientation == loRadial) p.rotate(-a);
      // The text's top points away from the centre: at 90 degrees it stands upright, at 180 it is
      // turned a quarter counter-clockwise.
      if (s.LabelOrientation == loCircular) p.rotate(90 - a);
      p.drawText(QRectF(-0.3 * r, -0.1 * r, 0.6 * r, 0.2 * r), Qt::AlignCenter, Label(v));
      p.restore();
    }
  }
  // The needle and its hub.
  const double a = ValueAngle(s, s.Shown);
  p.setPen(QPen(iPalette.Needle, std::max(2.0, 0.035 * r), Qt::SolidLine, Qt::RoundCap));
  // The angle comes from Shown and not Value, so the needle follows a running animation. The short
  // tail passes behind the centre, where the hub then covers the needle.
  p.drawLine(OnCircle(arc.Centre, -0.12 * r, a), OnCircle(arc.Centre, 0.82 * r, a));
  p.setPen(Qt::NoPen);
  p.setBrush(iPalette.Needle.darker(130));
  p.drawEllipse(arc.Centre, 0.07 * r, 0.07 * r);
}

// ---- the linear bar ----

void PaintLinear(QPainter& p, const TGaugeScale& s, const QRectF& iBox, const TGaugePalette& iPalette) {
  const bool upright = Upright(s.RotationAngle);
  const double length = upright ? iBox.height() : iBox.width(), breadth = upright ? iBox.width() : iBox.height();
  // This return must stay before save, or the painter's state stack would be left unbalanced.
  if (length < 4 || breadth < 4) return;
  p.save();
  p.translate(iBox.center());
  // From here on the bar is drawn lying, from left to right about the origin. The rotation puts it
  // in place, and at 90 degrees the left end comes to the bottom.
  p.rotate(-s.RotationAngle);
  const QRectF local(-length / 2, -breadth / 2, length, breadth);
  if (s.ShowBackground) {
    p.setPen(QPen(iPalette.Rim, std::max(1.0, 0.03 * breadth)));
    p.setBrush(iPalette.Face);
    p.drawRoundedRect(local, 0.12 * breadth, 0.12 * breadth);
  }
  const double x0 = local.left() + 0.07 * length, x1 = local.right() - 0.07 * length;
  // ValueShare clamps, so level bar, marker and bands stop at the track's ends for values outside
  // the range.
  const auto at = [&](double v) { return x0 + (x1 - x0) * ValueShare(s, v); };
  const double trackY = local.top() + 0.38 * breadth, trackH = 0.16 * breadth;
  // The bands come before the track, which covers them where they overlap.
  for (const TGaugeRange& range : s.Ranges) {
    const double h = std::max(1.0, range.WidthFactor * breadth);
    const double y = local.top() + range.CenterPositionFactor * breadth - h / 2;
    p.fillRect(QRectF(QPointF(at(range.ValueStart), y), QPointF(at(range.ValueEnd), y + h)), range.Color);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(iPalette.Face.darker(115));
  p.drawRect(QRectF(x0, trackY, x1 - x0, trackH));
  if (s.ShowLevelBar) {
    p.setBrush(iPalette.Level);
    // The bar grows from the MinValue end and not from zero: in a range of -50 to 50 the value 0
    // fills half the track.
    p.drawRect(QRectF(x0, trackY, at(s.Shown) - x0, trackH));
  }
  const auto majors = Majors(s);
  // The parts are stacked across the breadth: track from 0.38 to 0.54, major ticks from 0.58 to
  // 0.70, labels from 0.72 to 0.94. Changing one of these factors means checking the others.
  const double tickY = trackY + trackH + 0.04 * breadth;
  if (s.ShowTicks) {
    p.setPen(QPen(iPalette.Ticks, std::max(1.0, 0.015 * breadth)));
    for (const auto& [v, shown] : majors)
      if (shown) p.drawLine(QPointF(at(v), tickY), QPointF(at(v), tickY + 0.12 * breadth));
    const int minor = std::clamp(s.MinorTickCount, 0, kMaxMinorTicks);
    for (std::size_t i = 0; i + 1 < majors.size(); ++i)
      for (int k = 1; k <= minor; ++k) {
        const double v = majors[i].first + (majors[i + 1].first - majors[i].first) * k / (minor + 1);
        p.drawLine(QPointF(at(v), tickY), QPointF(at(v), tickY + 0.06 * breadth));
      }
  }
  if (s.ShowLabels) {
    const QFont font = ScaleFont(s.FontName, std::max(s.FontSize * 96.0 / 72.0, std::min(0.14 * breadth, 16.0)));
    p.setFont(font);
    p.setPen(Or(s.FontColor, iPalette.Text));
    const double y = tickY + (s.ShowTicks ? 0.14 : 0.02) * breadth;
    const int step = LabelStep(s, font, (x1 - x0) / double(majors.size() - 1));
    for (std::size_t i = 0; i < majors.size(); ++i)
      if (const auto& [v, shown] = majors[i]; shown && i % std::size_t(step) == 0)
        p.drawText(QRectF(at(v) - 0.1 * length, y, 0.2 * length, 0.22 * breadth), Qt::AlignHCenter | Qt::AlignTop,
                   Label(v));
  }
  // The marker over the track.
  const double mx = at(s.Shown), mh = 0.14 * breadth;
  // The tip touches the track's upper edge at the shown value, with the body above it, so the
  // marker does not hide the level bar.
  QPolygonF marker{{mx, trackY}, {mx - mh * 0.6, trackY - mh}, {mx + mh * 0.6, trackY - mh}};
  p.setPen(Qt::NoPen);
  p.setBrush(iPalette.Needle);
  p.drawPolygon(marker);
  p.restore();
}

// ---- the digits ----

void PaintSegments(QPainter& p, const QRectF& iCell, unsigned iBits, bool iPoint, const TGaugePalette& iPalette) {
  // The character keeps to the left of the cell to leave room for the point: in a cell 100 wide it
  // spans 6 to 84, and the point is centred at 93.
  const double w = iCell.width() * 0.78, h = iCell.height();
  const double t = std::max(1.5, 0.14 * w), g = 0.12 * t;
  const double x = iCell.left() + 0.06 * iCell.width(), y = iCell.top(), m = y + h / 2;
  // Segments are hexagons with pointed ends, shortened by g, so neighbours meet at the corners
  // with a thin gap.
  const auto horizontal = [&](double cy) {
    return QPolygonF{{x + g, cy},     {x + t / 2 + g, cy - t / 2},     {x + w - t / 2 - g, cy - t / 2},
                     {x + w - g, cy}, {x + w - t / 2 - g, cy + t / 2}, {x + t / 2 + g, cy + t / 2}};
  };
  const auto vertical = [&](double cx, double top, double bottom) {
    return QPolygonF{{cx, top + g},    {cx + t / 2, top + t / 2 + g},    {cx + t / 2, bottom - t / 2 - g},
                     {cx, bottom - g}, {cx - t / 2, bottom - t / 2 - g}, {cx - t / 2, top + t / 2 + g}};
  };
  const double l = x + t / 2, r = x + w - t / 2, top = y + t / 2, bottom = y + h - t / 2;
  // The order must match the bits of SevenSegments, because the loop below tests bit i for segment
  // i.
  const QPolygonF segments[7] = {horizontal(top),    vertical(r, top, m),    vertical(r, m, bottom),
                                 horizontal(bottom), vertical(l, m, bottom), vertical(l, top, m),
                                 horizontal(m)};
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 7; ++i) {
    // Unlit segments are painted too, so an empty cell shows a dark digit.
    p.setBrush((iBits >> i) & 1u ? iPalette.DigitOn : iPalette.DigitOff);
    p.drawPolygon(segments[i]);
  }
  p.setBrush(iPoint ? iPalette.DigitOn : iPalette.DigitOff);
  p.drawEllipse(QPointF(iCell.right() - 0.07 * iCell.width(), bottom), t * 0.55, t * 0.55);
}

void PaintDigital(QPainter& p, const TGaugeScale& s, const QRectF& iBox, const TGaugePalette& iPalette) {
  if (iBox.width() < 4 || iBox.height() < 4) return;
  if (s.ShowBackground) {
    p.setPen(QPen(iPalette.Rim, std::max(1.0, 0.03 * iBox.height())));
    p.setBrush(iPalette.DigitFace);
    p.drawRoundedRect(iBox, 0.1 * iBox.height(), 0.1 * iBox.height());
  }
  const std::vector<TDigitCell> cells = DigitCells(s.Text, s.DigitCount);
  const double pad = 0.14 * iBox.height();
  const QRectF inner = iBox.adjusted(pad, pad, -pad, -pad);
  const double cw = inner.width() / double(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const QRectF cell(inner.left() + cw * double(i), inner.top(), cw, inner.height());
    if (s.DisplayMode == sdmSevenSegment) {
      PaintSegments(p, cell, SevenSegments(cells[i].Char), cells[i].Point, iPalette);
      continue;
    }
    // The other modes show the character itself in a fixed-pitch face.
    QFont f("DejaVu Sans Mono");
    // A tiny cell still gets a pixel size QFont accepts.
    f.setPixelSize(std::max(6, int(cell.height() * 0.9)));
    p.setFont(f);
    p.setPen(iPalette.DigitOn);
    // The point shares its character's cell, so the number of cells stays the same as in the
    // segment mode.
    p.drawText(cell, Qt::AlignCenter, QString(cells[i].Char) + (cells[i].Point ? "." : ""));
  }
}

}  // namespace

void PaintGauge(QPainter& iPainter, QSizeF iSize, const std::vector<TGaugeScale>& iScales, const QColor& iBackground) {
  // The pair of save and restore gives the caller back its own render hints, pen, brush and font.
  iPainter.save();
  iPainter.setRenderHint(QPainter::Antialiasing);
  iPainter.setRenderHint(QPainter::TextAntialiasing);
  if (iBackground.isValid()) iPainter.fillRect(QRectF(QPointF(), iSize), iBackground);
  for (const TGaugeScale& s : iScales) {
    const TGaugePalette& palette = StylePalette(s.Style);
    const QRectF box = ScaleBox(s, iSize);
    if (s.Kind == skDigital)
      PaintDigital(iPainter, s, box, palette);
    else if (s.Kind == skLinear)
      PaintLinear(iPainter, s, box, palette);
    else
      PaintCircular(iPainter, s, box, palette);
    PaintCaptions(iPainter, s, box, palette);
  }
  iPainter.restore();
}

}  // namespace zelq::gauge

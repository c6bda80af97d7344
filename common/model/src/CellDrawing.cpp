/*
 * Paints the small figures of grid cells with the caller's painter, translates stored colour
 * integers to and from QColor, and builds small chart, pattern and placeholder images. A cell
 * figure first gets its area from CellSquare or BarRect, which apply the Studio rules (whole
 * pixels, inset) or the Presenter rules (the given rectangle, fractions kept), and then fills it
 * in one colour. A TGridSpark is filled with Add before DrawGridSpark scales it, since the scale
 * needs the range of the whole series. The mini charts return an image of their own on a fuchsia
 * ground and take their colours by the position of the value.
 */
#include "zelq/model/CellDrawing.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "zelq/client/Colors.h"
#include "zelq/client/Palette.h"

namespace zelq::model {

namespace {

// Half pixels go to the even neighbour (2.5 gives 2, 3.5 gives 4), not up, so that a bar of a
// given share has the one width that the studio's cells have always drawn it with.
int RoundEven(double iValue) { return static_cast<int>(std::nearbyint(iValue)); }

// Saves the painter on entry and restores it on every way out, so an early return leaves the
// caller's pen, brush and render hints as they were. It keeps a reference, so the painter has to
// outlive it.
struct TStateGuard {
  explicit TStateGuard(QPainter& iPainter) : P(iPainter) { P.save(); }
  ~TStateGuard() { P.restore(); }
  QPainter& P;
};

// Rounds position and size each on its own, so that cells of one size keep one size wherever they
// lie. The right edge may then differ from its own rounding: x 0.4 with width 10.4 gives 0 to 10,
// though 10.8 would round to 11.
QRect WholePixels(const QRectF& iRect) {
  return QRect(qRound(iRect.x()), qRound(iRect.y()), qRound(iRect.width()), qRound(iRect.height()));
}

// An empty or negative size paints nothing, so callers may pass a bar of length 0 without a test
// of their own.
void Fill(QPainter& iPainter, const QRectF& iRect, const QColor& iColor) {
  if (iRect.width() > 0 && iRect.height() > 0) iPainter.fillRect(iRect, iColor);
}

// Leaves its pen and brush set in the painter; the callers hold a TStateGuard that takes them
// back.
void FillPolygon(QPainter& iPainter, const QPolygonF& iPolygon, const QColor& iColor) {
  iPainter.setPen(Qt::NoPen);
  iPainter.setBrush(iColor);
  iPainter.drawPolygon(iPolygon);
}

// Whole-number division cuts the fraction: 255 gives 191. The alpha is not carried over, so the
// result is opaque.
QColor Darker75(const QColor& iColor) {
  return QColor(iColor.red() * 75 / 100, iColor.green() * 75 / 100, iColor.blue() * 75 / 100);
}

// A position past the end of the list counts as the default colour, and the default becomes the
// palette colour of that position. A short or empty colour list is therefore enough for any number
// of values.
QColor MarkerColor(const std::vector<std::uint32_t>& iColors, std::size_t iIndex) {
  const std::uint32_t c = iIndex < iColors.size() ? iColors[iIndex] : client::kColorDefault;
  if (c == client::kColorDefault) return PaletteQColor(static_cast<int>(iIndex));
  // The palette colour goes along as the fallback for a system colour that StudioColor does not
  // map.
  return StudioColor(c, PaletteQColor(static_cast<int>(iIndex)));
}

// A negative size is raised to 0, which makes a null image. The chart functions test for that
// before they open a painter on it.
QImage FuchsiaGround(const QSize& iSize) {
  QImage image(iSize.expandedTo(QSize(0, 0)), QImage::Format_ARGB32);
  image.fill(QColor(255, 0, 255));
  return image;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid; the
// other name lists work the same way.
const QStringList& ColumnLayoutNames() {
  static const QStringList k{"clText",
                             "clArrow",
                             "clCircle",
                             "clPercent",
                             "clPercentPoint",
                             "clPercentPositive",
                             "clPercentPositivePoint",
                             "clSparkBars",
                             "clSparkLines"};
  return k;
}
const QStringList& ArrowNames() {
  static const QStringList k{"arNone", "arUp", "arDown", "arLeft", "arRight"};
  return k;
}
const QStringList& ArrowPositionNames() {
  static const QStringList k{"apNone", "apLeft", "apRight"};
  return k;
}
const QStringList& ArrowSizeNames() {
  static const QStringList k{"as16", "as24", "as32", "as40", "as48", "as56", "as64"};
  return k;
}
const QStringList& PatternNames() {
  static const QStringList k{
      "ptNone",      "ptCross",         "ptCrossDark",      "ptBDiagonal",         "ptBDiagonalDark",
      "ptFDiagonal", "ptFDiagonalDark", "ptDiagonalCross",  "ptDiagonalCrossDark", "ptEmpty",
      "ptFilled",    "ptHorizontal",    "ptHorizontalDark", "ptVertical",          "ptVerticalDark"};
  return k;
}
const QStringList& SparkLayoutNames() {
  static const QStringList k{"slAreas", "slBars", "slLines", "slStackedBars"};
  return k;
}

// The two special values are tested first, then a high byte of FF marks a system colour whose
// number is the low byte. Anything else is a plain colour with red lowest: 0x00FF8000 reads as red
// 0, green 128, blue 255.
QColor StudioColor(std::uint32_t iColor, const QColor& iDefault) {
  if (iColor == client::kColorDefault) return iDefault;
  if (iColor == client::kColorNone) return QColor(Qt::transparent);
  if ((iColor >> 24) == 0xFF) {
    // Fetched at each call, so a change of the application's palette shows at the next painting.
    const QPalette palette = QGuiApplication::palette();
    switch (iColor & 0xFF) {
      case 5: return palette.color(QPalette::Base);
      case 8: return palette.color(QPalette::Text);
      case 13: return palette.color(QPalette::Highlight);
      case 14: return palette.color(QPalette::HighlightedText);
      case 15: return palette.color(QPalette::Button);
      default: return iDefault;
    }
  }
  return QColor(int(iColor & 0xFF), int(iColor >> 8 & 0xFF), int(iColor >> 16 & 0xFF));
}

// The alpha is dropped, so a transparent colour comes back as a plain one and not as kColorNone.
std::uint32_t ToStudioColor(const QColor& iColor) {
  return client::RGBColor(unsigned(iColor.red()), unsigned(iColor.green()), unsigned(iColor.blue()));
}

// Opaque black means "not set" and yields the default, so it cannot be asked for as a colour;
// black with any other alpha passes through unchanged.
QColor PresenterColor(std::uint32_t iArgb, const QColor& iDefault) {
  if (iArgb == 0xFF000000u) return iDefault;
  return QColor::fromRgba(iArgb);
}

std::uint32_t ToPresenterColor(const QColor& iColor) { return iColor.rgba(); }

QColor PaletteQColor(int iIndex) { return QColor::fromRgb(0xFF000000u | client::PaletteRgb(iIndex)); }

// Takes 5 percent of the shorter side off each edge and returns that margin. A cell of 100 by 20
// loses 1 pixel per edge and becomes 98 by 18; one of 100 by 50 has a margin of 2.5, which rounds
// to the even 2.
int InsetCellRect(QRect& iRect) {
  const int m = RoundEven(std::min(iRect.height(), iRect.width()) * 0.05);
  iRect.adjust(m, m, -m, -m);
  return m;
}

int ArrowSizePixels(int iSize) {
  switch (iSize) {
    case as16: return 16;
    case as24: return 24;
    case as40: return 40;
    case as48: return 48;
    case as56: return 56;
    case as64: return 64;
    // as32 and any value outside the list share this size.
    default: return 32;
  }
}

namespace {

// The centred square of a cell: left, top, side.
struct TSquare {
  double X0, Y0, S;
};

// Presenter rules centre the square exactly and ignore iMargin. Studio rules stay on whole pixels:
// a cell of 30 by 21 at the origin is inset by 1 to 28 by 19, so the side is 19, the left 1 + 9 /
// 2 = 5 and the top 1.
TSquare CellSquare(const QRectF& iRect, TCellRules iRules, bool iMargin) {
  if (iRules == TCellRules::Presenter) {
    const double s = std::min(iRect.width(), iRect.height());
    return {iRect.left() + (iRect.width() - s) / 2, iRect.top() + (iRect.height() - s) / 2, s};
  }
  QRect r = WholePixels(iRect);
  if (iMargin) InsetCellRect(r);
  // In a cell too small for its margin the sides could turn negative; 0 tells the callers to draw
  // nothing.
  const int s = std::max(0, std::min(r.width(), r.height()));
  return {double(r.left() + (r.width() - s) / 2), double(r.top() + (r.height() - s) / 2), double(s)};
}

// The rectangle a bar figure works in, and whether it draws at all.
bool BarRect(const QRectF& iRect, double iValue, TCellRules iRules, QRectF& oRect) {
  // Zero has no bar under either rule. A NaN ends here for the presenter, while for the studio it
  // goes on to ClampPercent and becomes the low end of the range.
  if (iValue == 0 || (iRules == TCellRules::Presenter && std::isnan(iValue))) return false;
  if (iRules == TCellRules::Presenter) {
    oRect = iRect;
  } else {
    QRect r = WholePixels(iRect);
    InsetCellRect(r);
    oRect = QRectF(r);
  }
  return oRect.width() > 0 && oRect.height() > 0;
}

double ClampPercent(double iValue, double iLow) {
  // std::clamp would hand a NaN back, and RoundEven must not turn a NaN into an int, so it is
  // replaced first.
  if (std::isnan(iValue)) return iLow;
  return std::clamp(iValue, iLow, 100.0);
}

// The thin bar of the point figures: its top and height.
void ThinBar(const QRectF& iRect, TCellRules iRules, double& oTop, double& oHeight) {
  // The bar is the middle fifth of the height: 20 pixels give an offset of 8 and a height of 4.
  // The studio rounds the offset and takes it off twice, which keeps the bar centred on whole
  // pixels: a height of 18 gives 7 and 4, where the presenter has 7.2 and 3.6.
  if (iRules == TCellRules::Presenter) {
    oTop = iRect.top() + 0.4 * iRect.height();
    oHeight = iRect.height() - 0.8 * iRect.height();
  } else {
    const int a = RoundEven(iRect.height() * 0.4);
    oTop = iRect.top() + a;
    oHeight = iRect.height() - 2 * a;
  }
}

}  // namespace

// The triangle fills the centred square, with its tip in the middle of one side. iMargin counts
// under Studio rules only.
void DrawArrow(QPainter& iPainter, const QRectF& iRect, const QColor& iColor, TArrow iArrow, TCellRules iRules,
               bool iMargin) {
  TStateGuard guard(iPainter);
  const TSquare q = CellSquare(iRect, iRules, iRules == TCellRules::Studio && iMargin);
  if (q.S <= 0) return;
  const double x0 = q.X0, y0 = q.Y0, x1 = q.X0 + q.S, y1 = q.Y0 + q.S;
  // The studio's tip falls on a whole pixel: a side of 19 puts it at 9, the presenter's at 9.5.
  const double h = iRules == TCellRules::Studio ? std::floor(q.S / 2) : q.S / 2;
  switch (iArrow) {
    case arUp: FillPolygon(iPainter, QPolygonF({{x0, y1}, {x0 + h, y0}, {x1, y1}}), iColor); break;
    case arDown: FillPolygon(iPainter, QPolygonF({{x0, y0}, {x0 + h, y1}, {x1, y0}}), iColor); break;
    case arLeft: FillPolygon(iPainter, QPolygonF({{x1, y0}, {x0, y0 + h}, {x1, y1}}), iColor); break;
    case arRight: FillPolygon(iPainter, QPolygonF({{x0, y0}, {x1, y0 + h}, {x0, y1}}), iColor); break;
    // arNone, like any unknown value, fills the whole square.
    default: Fill(iPainter, QRectF(x0, y0, q.S, q.S), iColor); break;
  }
}

// Under Studio rules the circle is always inset, unlike the arrow, whose caller chooses.
void DrawCircle(QPainter& iPainter, const QRectF& iRect, const QColor& iColor, TCellRules iRules) {
  TStateGuard guard(iPainter);
  const TSquare q = CellSquare(iRect, iRules, true);
  if (q.S <= 0) return;
  iPainter.setRenderHint(QPainter::Antialiasing, true);
  iPainter.setPen(Qt::NoPen);
  iPainter.setBrush(iColor);
  iPainter.drawEllipse(QRectF(q.X0, q.Y0, q.S, q.S));
}

// The bar starts at the centre and runs right for a positive value, left for a negative one; 100
// percent is half the width. For -50 in a cell of 200 by 20 at the origin the presenter fills 50
// to 100. The studio insets by 1, has a half of 99 and a length of 49.5 rounded to 50, and with
// its centre at 100 covers the same span.
void DrawPercentBar(QPainter& iPainter, const QRectF& iRect, const QColor& iColor, double iValue, TCellRules iRules) {
  QRectF r;
  if (!BarRect(iRect, iValue, iRules, r)) return;
  TStateGuard guard(iPainter);
  const double p = ClampPercent(iValue, -100);
  double half, length;
  if (iRules == TCellRules::Presenter) {
    half = RoundEven(r.width() / 2);
    length = std::abs(p) * half / 100;
  } else {
    half = std::floor(r.width() / 2);
    length = RoundEven(half * std::abs(p) / 100);
  }
  const double centre = r.left() + half;
  Fill(iPainter,
       p >= 0 ? QRectF(centre, r.top(), length, r.height()) : QRectF(centre - length, r.top(), length, r.height()),
       iColor);
}

// Like DrawPercentBar, but with a thin bar that carries a square at its far end. For 50 in a
// presenter cell of 200 by 20 the bar runs from 100 to 150 with a height of 4, and the square of
// side 12 covers 138 to 150.
void DrawPercentPoint(QPainter& iPainter, const QRectF& iRect, const QColor& iColor, double iValue, TCellRules iRules) {
  QRectF r;
  if (!BarRect(iRect, iValue, iRules, r)) return;
  TStateGuard guard(iPainter);
  const double p = ClampPercent(iValue, -100);
  double half, length;
  if (iRules == TCellRules::Presenter) {
    half = RoundEven(r.width() / 2);
    length = std::abs(p) * half / 100;
  } else {
    half = std::floor(r.width() / 2);
    length = RoundEven(half * std::abs(p) / 100);
  }
  const double centre = r.left() + half;
  double top, height;
  ThinBar(r, iRules, top, height);
  const QRectF bar = p >= 0 ? QRectF(centre, top, length, height) : QRectF(centre - length, top, length, height);
  Fill(iPainter, bar, iColor);
  // Three bar heights, begun one height above the bar, centre the square on it. Its outer edge
  // lies at the value, so with a short bar it reaches back over the centre.
  const double side = 3 * height;
  const double left = p >= 0 ? bar.right() - side : bar.left();
  Fill(iPainter, QRectF(left, top - height, side, side), iColor);
}

// The bar starts at the left edge and 100 percent is the full width. Negative values clamp to 0
// and paint nothing.
void DrawPositiveBar(QPainter& iPainter, const QRectF& iRect, const QColor& iColor, double iValue, TCellRules iRules) {
  QRectF r;
  if (!BarRect(iRect, iValue, iRules, r)) return;
  TStateGuard guard(iPainter);
  const double p = ClampPercent(iValue, 0);
  const double length = iRules == TCellRules::Presenter ? r.width() * p / 100 : RoundEven(r.width() * p / 100);
  Fill(iPainter, QRectF(r.left(), r.top(), length, r.height()), iColor);
}

void DrawPositivePoint(QPainter& iPainter, const QRectF& iRect, const QColor& iColor, double iValue,
                       TCellRules iRules) {
  QRectF r;
  if (!BarRect(iRect, iValue, iRules, r)) return;
  TStateGuard guard(iPainter);
  const double p = ClampPercent(iValue, 0);
  const double length = iRules == TCellRules::Presenter ? r.width() * p / 100 : RoundEven(r.width() * p / 100);
  double top, height;
  ThinBar(r, iRules, top, height);
  Fill(iPainter, QRectF(r.left(), top, length, height), iColor);
  const double side = 3 * height;
  // Keeps the square inside the cell when the bar is shorter than the square. At 5 percent of a
  // presenter cell of 100 by 20 the length is 5 and the side 12, so the left would be -7 and
  // becomes 0.
  const double left = std::max(r.left(), r.left() + length - side);
  Fill(iPainter, QRectF(left, top - height, side, side), iColor);
}

// Color, which the zero line uses, is left as it is.
void TGridSpark::Clear() {
  FItems.clear();
  FEmpty = true;
  FMin = FMax = 0;
}

void TGridSpark::Add(double iValue, const QColor& iColor) {
  // The first value starts the range instead of 0, so Min and Max are those of the data;
  // DrawGridSpark itself widens them to include 0.
  if (FItems.empty()) {
    FMin = FMax = iValue;
  } else {
    FMin = std::min(FMin, iValue);
    FMax = std::max(FMax, iValue);
  }
  FItems.push_back({iValue, iColor});
  // A series of nothing but zeros stays empty.
  if (iValue != 0) FEmpty = false;
}

void DrawGridSpark(const TGridSpark& iSpark, TColumnLayout iLayout, QPainter& iPainter, const QRectF& iRect) {
  // The line layout divides by n - 1, so at least two items are needed.
  if (iSpark.Empty() || iSpark.Count() < 2 || iRect.height() <= 0 || iRect.width() <= 0) return;
  TStateGuard guard(iPainter);
  // The range always includes 0, which places the zero line y0 inside the rectangle. Values 30 and
  // -10 in a height of 40 give 10 below and 30 above the line.
  const double lo = std::min(iSpark.Min(), 0.0), hi = std::max(iSpark.Max(), 0.0);
  const double h = iRect.height(), w = iRect.width();
  const double below = hi - lo == 0 ? 0 : h * std::abs(lo) / (hi - lo);
  const double above = h - below;
  const double y0 = iRect.bottom() - below;
  // Signed height of a value, positive upwards. Each side is scaled by its own extreme, and the
  // tests for 0 keep a side without values from dividing by zero.
  auto height = [&](double v) {
    if (v >= 0) return hi == 0 ? 0.0 : v * above / hi;
    return lo == 0 ? 0.0 : -(v * below / lo);
  };
  const int n = iSpark.Count();
  if (iLayout == clSparkBars) {
    // Bars share 60 percent of the width and the n + 1 gaps, one at each edge included, share 40.
    // Four items in 100 pixels give bars of 15 and gaps of 8: 60 + 40.
    const double b = 0.6 * w / n, g = 0.4 * w / (n + 1);
    for (int i = 0; i < n; ++i) {
      const double x = iRect.left() + (i + 1) * g + i * b;
      const double hv = height(iSpark.Item(i).Value);
      // For a negative value y0 - hv lies below the line, so the smaller of the two is the top in
      // both directions.
      Fill(iPainter, QRectF(x, std::min(y0, y0 - hv), b, std::abs(hv)), iSpark.Item(i).Color);
    }
  } else if (iLayout == clSparkLines) {
    iPainter.setRenderHint(QPainter::Antialiasing, true);
    const double step = w / (n - 1);
    for (int i = 1; i < n; ++i) {
      // A segment takes the colour of the item it leads to, so the first item's colour does not
      // show.
      iPainter.setPen(QPen(iSpark.Item(i).Color, 2, Qt::SolidLine, Qt::FlatCap));
      iPainter.drawLine(QPointF(iRect.left() + (i - 1) * step, y0 - height(iSpark.Item(i - 1).Value)),
                        QPointF(iRect.left() + i * step, y0 - height(iSpark.Item(i).Value)));
    }
  }
  // Without negative values the zero line would lie on the bottom edge, so it is left out. It
  // comes last, to stay visible over the bars, and without antialiasing, to stay sharp.
  if (iSpark.Min() < 0) {
    iPainter.setRenderHint(QPainter::Antialiasing, false);
    iPainter.setPen(QPen(iSpark.Color, 1, Qt::SolidLine, Qt::FlatCap));
    iPainter.drawLine(QPointF(iRect.left(), y0), QPointF(iRect.right(), y0));
  }
}

void DrawColumnHeader(QPainter& iPainter, const QRectF& iRect, const QString& iText, const QColor& iTextColor,
                      TSortMark iSort, Qt::Alignment iHorzAlign, bool iWrap) {
  TStateGuard guard(iPainter);
  iPainter.fillRect(iRect, QColor(0xD3, 0xD3, 0xD3));
  const double h = iRect.height();
  QRectF text(iRect.left() + 4, iRect.top(), iRect.width() - 8, h);
  // Makes room for the sort mark. With a height of 24 the text ends 16 pixels before the right
  // edge and the triangle of side 8 begins 12 before it, which leaves a gap of 4.
  if (iSort != smNone) text.setRight(text.right() - h / 2);
  // In a column too narrow for text the sort mark is still drawn.
  if (text.width() > 0) {
    iPainter.setPen(iTextColor);
    // Only a single line is shortened with an ellipsis; wrapped text is passed on whole.
    const QString shown = iWrap ? iText : iPainter.fontMetrics().elidedText(iText, Qt::ElideRight, int(text.width()));
    iPainter.drawText(
        text, int((iHorzAlign & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | (iWrap ? Qt::TextWordWrap : 0)), shown);
  }
  if (iSort != smNone) {
    const double s = h / 3;
    const double right = iRect.right() - 4, top = iRect.top() + (h - s) / 2;
    const double left = right - s;
    QPolygonF t = iSort == smAsc ? QPolygonF({{left, top + s}, {left + s / 2, top}, {right, top + s}})
                                 : QPolygonF({{left, top}, {left + s / 2, top + s}, {right, top}});
    iPainter.setRenderHint(QPainter::Antialiasing, true);
    FillPolygon(iPainter, t, QColor(0x80, 0x80, 0x80));
  }
}

// One tile of 8 by 8. The plain patterns are thin black lines on white, the dark ones white lines
// of full width on black; ptNone stays transparent.
QImage CreatePatternBitmap(TPattern iPattern) {
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  if (iPattern == ptNone) return image;
  // ptFilled is listed for its black ground only. Like ptEmpty, which stays white, it reaches the
  // default of the switch and gets no lines.
  const bool dark = iPattern == ptCrossDark || iPattern == ptBDiagonalDark || iPattern == ptFDiagonalDark ||
                    iPattern == ptDiagonalCrossDark || iPattern == ptHorizontalDark || iPattern == ptVerticalDark ||
                    iPattern == ptFilled;
  image.fill(dark ? Qt::black : Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(dark ? Qt::white : Qt::black, dark ? 1.0 : 0.5, Qt::SolidLine, Qt::FlatCap));
  auto line = [&](double x1, double y1, double x2, double y2) { p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); };
  switch (iPattern) {
    case ptCross:
    case ptCrossDark:
      line(4, 0, 4, 8);
      line(0, 4, 8, 4);
      break;
    case ptBDiagonal:
    case ptBDiagonalDark: line(8, 0, 0, 8); break;
    case ptFDiagonal:
    case ptFDiagonalDark: line(0, 0, 8, 8); break;
    case ptDiagonalCross:
    case ptDiagonalCrossDark:
      line(8, 0, 0, 8);
      line(0, 0, 8, 8);
      break;
    case ptHorizontal:
    case ptHorizontalDark: line(0, 4, 8, 4); break;
    case ptVertical:
    case ptVerticalDark: line(4, 0, 4, 8); break;
    default: break;
  }
  return image;
}

// Paints the rectangle at once; the painter's own brush is unchanged afterwards. ptNone leaves
// what was there.
void SetPatternBrush(QPainter& iPainter, TPattern iPattern, const QRect& iRect, const QColor& iForeground,
                     const QColor& iBackground) {
  if (iPattern == ptNone) return;
  TStateGuard guard(iPainter);
  if (iPattern == ptEmpty || iPattern == ptFilled) {
    iPainter.fillRect(iRect, iPattern == ptEmpty ? iBackground : iForeground);
    return;
  }
  // Serves ptCross and ptCrossDark, which have no case below.
  Qt::BrushStyle style = Qt::CrossPattern;
  switch (iPattern) {
    case ptBDiagonal:
    case ptBDiagonalDark: style = Qt::BDiagPattern; break;
    case ptFDiagonal:
    case ptFDiagonalDark: style = Qt::FDiagPattern; break;
    case ptDiagonalCross:
    case ptDiagonalCrossDark: style = Qt::DiagCrossPattern; break;
    case ptHorizontal:
    case ptHorizontalDark: style = Qt::HorPattern; break;
    case ptVertical:
    case ptVerticalDark: style = Qt::VerPattern; break;
    default: break;
  }
  const bool dark = iPattern == ptCrossDark || iPattern == ptBDiagonalDark || iPattern == ptFDiagonalDark ||
                    iPattern == ptDiagonalCrossDark || iPattern == ptHorizontalDark || iPattern == ptVerticalDark;
  // A Qt pattern brush paints just its lines, so the ground has to be filled first. The dark
  // patterns swap the two colours.
  iPainter.fillRect(iRect, dark ? iForeground : iBackground);
  iPainter.fillRect(iRect, QBrush(dark ? iBackground : iForeground, style));
}

// A grey cross on a transparent ground. The ends lie 12 pixels inside so that the corners of the
// strokes, 16 wide, are not cut off.
QImage MissingImageBitmap() {
  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 16, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(12, 12), QPointF(52, 52));
  p.drawLine(QPointF(52, 12), QPointF(12, 52));
  return image;
}

void ConvertBitmapColors(QImage& iImage, bool iWhiteToTransparent, bool iMakeOdd) {
  if (iImage.width() <= 0 || iImage.height() <= 0) return;
  // The loop reads a pixel as one 32-bit ARGB value, which other formats do not guarantee.
  if (iImage.format() != QImage::Format_ARGB32) iImage = iImage.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < iImage.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(iImage.scanLine(y));
    for (int x = 0; x < iImage.width(); ++x) {
      QRgb& c = line[x];
      // A pixel of 0 is already transparent and must stay 0; iMakeOdd would turn it into 1.
      if (c == 0) continue;
      // Only fully opaque white is cleared, and a pixel cleared here is not made odd afterwards.
      // iMakeOdd sets the lowest bit of blue: 0xFF102030 becomes 0xFF102031.
      if (iWhiteToTransparent && c == 0xFFFFFFFFu)
        c = 0;
      else if (iMakeOdd && (c & 1) == 0)
        c |= 1;
    }
  }
}

// Cuts the blank rows off the bottom, up to the last row holding a pixel that is neither 0 nor
// opaque white. Blank rows further up stay.
void CropBitmapBottom(QImage& iImage) {
  if (iImage.isNull()) return;
  const QImage argb = iImage.format() == QImage::Format_ARGB32 || iImage.format() == QImage::Format_RGB32
                          ? iImage
                          : iImage.convertToFormat(QImage::Format_ARGB32);
  const bool opaque = argb.format() == QImage::Format_RGB32;
  int keep = argb.height();
  while (keep > 0) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(keep - 1));
    bool blank = true;
    for (int x = 0; x < argb.width() && blank; ++x) {
      // The top byte of an RGB32 pixel carries no meaning, so it is set before the comparison;
      // otherwise white could go unrecognised.
      const QRgb c = opaque ? (line[x] | 0xFF000000u) : line[x];
      blank = c == 0 || c == 0xFFFFFFFFu;
    }
    if (!blank) break;
    --keep;
  }
  // With nothing to cut the image is untouched. An image that is blank throughout becomes null,
  // and a shortened one keeps its own format, since the converted copy serves only the search.
  if (keep == iImage.height()) return;
  iImage = keep == 0 ? QImage() : iImage.copy(0, 0, iImage.width(), keep);
}

// Draws up to ten values as adjoining bars on a scale taken from the values and 0. For 30 and -10
// in a height of 40 the zero line is at 30: the first bar fills the 30 pixels above it, the second
// the 10 below.
QImage DrawMiniBars(const QSize& iSize, bool iBorder, const std::vector<double>& iValues,
                    const std::vector<std::uint32_t>& iColors) {
  QImage image = FuchsiaGround(iSize);
  const std::size_t n = std::min<std::size_t>(iValues.size(), 10);
  if (n == 0 || image.isNull()) return image;
  const int W = image.width(), H = image.height();
  double mn = iValues[0], mx = iValues[0];
  for (std::size_t i = 0; i < n; ++i) {
    mn = std::min(mn, iValues[i]);
    mx = std::max(mx, iValues[i]);
  }
  const double hi = std::max(mx, 0.0), lo = std::isnan(mn) ? 0.0 : std::min(mn, 0.0);
  const int y0 = hi - lo != 0 ? H - RoundEven(std::abs(lo) / (hi - lo) * H) : H;
  const int up = y0, down = H - y0;
  // Whole pixels per bar; the rest stays ground at the right. Ten bars in a width of 64 take 6
  // each and leave 4.
  const int w = W / int(n);
  QPainter p(&image);
  for (std::size_t i = 0; i < n; ++i) {
    const double v = iValues[i];
    int top, bottom;
    if (v >= 0 || std::isnan(v)) {
      const double d = hi == 0 || std::isnan(v) ? 0 : std::floor(v * up / hi);
      top = y0 - int(d);
      bottom = y0;
    } else {
      const double d = lo == 0 ? 0 : std::floor(v * down / lo);
      top = y0;
      bottom = y0 + int(d);
    }
    // A QRect made from two corners includes both, hence the - 1. A bar of height 0 is then empty
    // and is passed over below.
    const QRect bar =
        QRect(QPoint(int(i) * w, top), QPoint((int(i) + 1) * w - 1, bottom - 1)).intersected(image.rect());
    const QColor c = MarkerColor(iColors, i);
    if (bar.isEmpty()) continue;
    p.fillRect(bar, c);
    if (iBorder) {
      p.setPen(Darker75(c));
      p.setBrush(Qt::NoBrush);
      // A pen one pixel wide draws the right and bottom edges just outside the given size, so the
      // rectangle is made one smaller to keep the frame on the bar.
      p.drawRect(bar.adjusted(0, 0, -1, -1));
    }
  }
  return image;
}

// Like DrawMiniBars, but on a scale the caller gives, so that several images can be compared. The
// bounds may come in either order; two zeros leave the bare ground.
QImage DrawMiniBarsRange(const QSize& iSize, bool iBorder, const std::vector<double>& iValues, double iBoundA,
                         double iBoundB, const std::vector<std::uint32_t>& iColors) {
  QImage image = FuchsiaGround(iSize);
  const std::size_t n = std::min<std::size_t>(iValues.size(), 10);
  if (n == 0 || (iBoundA == 0 && iBoundB == 0) || image.isNull()) return image;
  const int W = image.width(), H = image.height();
  const double hi = std::max(iBoundA, iBoundB), lo = std::min(iBoundA, iBoundB);
  double span, y0;
  // The scale always reaches to 0. Bounds of the same sign put the zero line at the bottom or the
  // top edge; bounds of -10 and 30 in a height of 40 put it at 30.
  if (lo >= 0)
    span = hi;
  else if (hi >= 0)
    span = hi - lo;
  else
    span = std::abs(lo);
  const double scale = span == 0 ? 0 : H / span;
  if (lo >= 0)
    y0 = std::floor(hi * scale);
  else if (hi >= 0)
    y0 = std::floor(hi * H / span);
  else
    y0 = 0;
  const int w = W / int(n);
  QPainter p(&image);
  for (std::size_t i = 0; i < n; ++i) {
    // A NaN counts as 0, and values outside the bounds are drawn at the bound: with 20 and 80 in a
    // height of 40, a value of 10 gets the bar of 20, which is 10 pixels.
    const double v = std::clamp(std::isnan(iValues[i]) ? 0.0 : iValues[i], lo, hi);
    const int r = int(std::floor(v * scale));
    const int top = v >= 0 ? int(y0) - r : int(y0), bottom = v >= 0 ? int(y0) : int(y0) + std::abs(r);
    const QRect bar =
        QRect(QPoint(int(i) * w, top), QPoint((int(i) + 1) * w - 1, bottom - 1)).intersected(image.rect());
    const QColor c = MarkerColor(iColors, i);
    if (bar.isEmpty()) continue;
    p.fillRect(bar, c);
    if (iBorder) {
      p.setPen(Darker75(c));
      p.setBrush(Qt::NoBrush);
      p.drawRect(bar.adjusted(0, 0, -1, -1));
    }
  }
  return image;
}

QImage DrawMiniPie(const QSize& iSize, bool iBorder, const std::vector<double>& iValues,
                   const std::vector<std::uint32_t>& iColors) {
  QImage image = FuchsiaGround(iSize);
  const std::size_t n = std::min<std::size_t>(iValues.size(), 10);
  if (n == 0 || image.isNull()) return image;
  const int W = image.width(), H = image.height();
  double total = 0;
  for (std::size_t i = 0; i < n; ++i) total += iValues[i];
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Without a usable total there are no shares, so one full ellipse in the first palette colour is
  // drawn, framed whatever iBorder says.
  if (total == 0 || !std::isfinite(total)) {
    const QColor c = PaletteQColor(0);
    p.setPen(Darker75(c));
    p.setBrush(c);
    p.drawEllipse(QRectF(0, 0, W - 1, H - 1));
    return image;
  }
  const int r = W / 2, cx = W / 2, cy = H / 2;
  const QRectF circle(cx - r, cy - r, 2 * r, 2 * r);
  double a = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double v = iValues[i];
    if (v == 0 || std::isnan(v)) continue;
    // The value's share in degrees: 1, 1 and 2 give 90, 90 and 180, starting at 0, 90 and 180.
    const double sweep = v * 360 / total;
    const auto point = [&](double d) {
      const double rad = d * M_PI / 180;
      // Angles run counter-clockwise from three o'clock, while y grows downwards, hence the minus.
      return QPoint(cx + int(std::lround(r * std::cos(rad))), cy - int(std::lround(r * std::sin(rad))));
    };
    // A slice whose two ends fall on the same pixel is too thin to show. A full circle also ends
    // where it starts, so it is exempt.
    if (point(a) == point(a + sweep) && std::abs(sweep) < 360) continue;
    const QColor c = MarkerColor(iColors, i);
    p.setPen(iBorder ? Darker75(c) : c);
    p.setBrush(c);
    // drawPie counts in sixteenths of a degree: 90 degrees are 1440.
    p.drawPie(circle, int(std::lround(a * 16)), int(std::lround(sweep * 16)));
    a += sweep;
  }
  return image;
}

}  // namespace zelq::model

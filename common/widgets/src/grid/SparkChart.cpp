/*
 * Draws one row of spark data into a cell as lines, areas, points, bars or stacked bars. ScaleOf
 * first fits the row's smallest and largest numbers into the rectangle around a zero line, and
 * every shape then measures its height from that line. DrawSparkSeries hands lines, areas and bars
 * to DrawSparkRow and adds the points itself, on the same scale and steps, so that they meet the
 * line.
 */
#include "zelq/widgets/grid/SparkChart.h"

#include <QPainterPath>
#include <cmath>

namespace zelq::widgets {

namespace {

// Y0 is the zero line's position, Above and Below the room on either side of it. Lo is at most 0
// and Hi at least 0, so a zero on either means that side has no values and its height is 0 instead
// of a division by zero.
struct TScale {
  double Y0 = 0, Above = 0, Below = 0, Hi = 0, Lo = 0;
  // The signed height of a value: positive rises above the zero line.
  double Height(double v) const {
    if (v >= 0) return Hi == 0 ? 0 : v * Above / Hi;
    return Lo == 0 ? 0 : -(v * Below / Lo);
  }
};

// A layout with a single key has no gaps to share, so a zero divisor gives 0.
double Divide(double a, double b) { return b == 0 ? 0 : a / b; }

// The row's scale: its numbers between the top and the bottom of the cell, the zero line where
// both signs meet.
TScale ScaleOf(const QRectF& r, double iMin, double iMax) {
  TScale s;
  // Zero is always inside the range, so bars start from a true zero. In a cell 40 high, -10 to 30
  // leaves 10 below the line and 30 above; 15 then rises 15, and -5 goes down 5. A row of nothing
  // but zeros puts the line at the bottom.
  s.Lo = std::min(iMin, 0.0);
  s.Hi = std::max(iMax, 0.0);
  s.Below = s.Hi - s.Lo == 0 ? 0 : r.height() * std::fabs(s.Lo) / (s.Hi - s.Lo);
  s.Above = r.height() - s.Below;
  s.Y0 = r.bottom() - s.Below;
  return s;
}

// A series without colours of its own takes one from the palette for all four uses, which leaves
// its negative, smallest and largest values unmarked.
TSparkSeriesColors ColorsAt(const std::vector<TSparkSeriesColors>& iColors, int i) {
  if (i < int(iColors.size())) return iColors[std::size_t(i)];
  const QColor c = model::PaletteQColor(i);
  return TSparkSeriesColors{c, c, c, c};
}

}  // namespace

void DrawSparkRow(QPainter& p, const QRectF& r, const data::TSparkData& iData, int iRow, model::TSparkLayout iLayout,
                  const std::vector<TSparkSeriesColors>& iColors, const QColor& iZeroLine) {
  const int series = iData.SeriesCount(), keys = iData.KeyCount();
  if (iRow < 0 || iRow >= iData.RowCount() || series == 0) return;
  const data::TSparkData::TRow& row = iData.Row(iRow);
  const bool stacked = iLayout == model::slStackedBars;
  // Stacked bars pile up, so they need the range of the sums; the single values' range would let
  // them leave the cell.
  const TScale s = ScaleOf(r, stacked ? row.StackedMin : row.Min, stacked ? row.StackedMax : row.Max);
  const double w = r.width();
  auto colors = [&](int i) { return ColorsAt(iColors, i); };
  // The bar rules: negative, then the row's smallest and largest of the series (later wins).
  auto barColor = [&](int i, double v) {
    // An extreme's colour equal to the series' own counts as not set, and so does not hide the
    // negative colour. If a series has one value, it is both smallest and largest, and the
    // largest's colour stays.
    const TSparkSeriesColors c = colors(i);
    QColor out = c.Color;
    if (v < 0) out = c.Negative;
    if (v == iData.SeriesMin(iRow, i) && c.Min != c.Color) out = c.Min;
    if (v == iData.SeriesMax(iRow, i) && c.Max != c.Color) out = c.Max;
    return out;
  };
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const int n = keys, m = series;
  switch (iLayout) {
    case model::slAreas:
    case model::slLines: {
      // The first and last key lie on the cell's edges: 4 keys over 90 are 30 apart. A lone key
      // sits at the left.
      const double step = n < 2 ? 0 : w / (n - 1);
      for (int i = 0; i < m; ++i) {
        const QColor c = colors(i).Color;
        QPolygonF line;
        for (int k = 0; k < n; ++k) line << QPointF(r.left() + k * step, s.Y0 - s.Height(iData.Value(iRow, i, k)));
        if (iLayout == model::slAreas) {
          QPolygonF area;
          // The line is closed along the zero line, so negative parts fill upwards to it and
          // positive parts down to it.
          area << QPointF(r.left(), s.Y0) << line << QPointF(r.right(), s.Y0) << QPointF(r.left(), s.Y0);
          p.setPen(Qt::NoPen);
          p.setOpacity(0.5);
          p.setBrush(c);
          p.drawPolygon(area);
        }
        p.setOpacity(iLayout == model::slAreas ? 0.75 : 1);
        p.setPen(QPen(c, 2, Qt::SolidLine));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(line);
        p.setOpacity(1);
      }
      break;
    }
    case model::slBars: {
      // The groups take 80 percent of the width and the gaps the rest. At 100 wide, 5 keys of 2
      // series give groups of 16, bars of 8 and gaps of 5, and the last group ends at 4 * 21 + 16
      // = 100.
      const double group = Divide(0.8 * w, n), bar = Divide(group, m), gap = Divide(0.2 * w, n - 1);
      for (int i = 0; i < m; ++i)
        for (int k = 0; k < n; ++k) {
          const double v = iData.Value(iRow, i, k), height = s.Height(v);
          const double x = r.left() + k * (group + gap) + i * bar;
          // A negative height puts the first corner below the zero line; normalizing turns the box
          // upright so that it is filled.
          const QRectF box = QRectF(QPointF(x, s.Y0 - height), QPointF(x + bar, s.Y0)).normalized();
          p.fillRect(box, barColor(i, v));
        }
      break;
    }
    case model::slStackedBars: {
      const double bar = Divide(0.8 * w, n), gap = Divide(0.2 * w, n - 1);
      for (int k = 0; k < n; ++k) {
        const double x = r.left() + k * (bar + gap);
        // Positive and negative values pile up apart, each from the zero line. From 30, heights of
        // 10, -5 and 8 fill 30 to 20, 30 to 35 and 20 to 12, as y grows downwards.
        double up = s.Y0, down = s.Y0;
        for (int i = 0; i < m; ++i) {
          const double v = iData.Value(iRow, i, k), height = s.Height(v);
          QRectF box;
          if (height >= 0) {
            box = QRectF(QPointF(x, up - height), QPointF(x + bar, up));
            up -= height;
          } else {
            box = QRectF(QPointF(x, down), QPointF(x + bar, down - height));
            down -= height;
          }
          p.fillRect(box.normalized(), barColor(i, v));
        }
      }
      break;
    }
  }
  // The zero line is drawn last, over the shapes, and only when the row has both signs; otherwise
  // it would run along the cell's edge. Smoothing is off to keep it one sharp pixel.
  if (row.Min < 0 && row.Max > 0) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(iZeroLine, 1, Qt::SolidLine));
    p.drawLine(QPointF(r.left(), s.Y0), QPointF(r.right(), s.Y0));
  }
  p.restore();
}

const QStringList& SparkSeriesTypeNames() {
  static const QStringList k{"stLine", "stPoint", "stArea", "stBar"};
  return k;
}

void DrawSparkSeries(QPainter& p, const QRectF& r, const data::TSparkData& iData, int iRow, TSparkSeriesType iType,
                     const std::vector<TSparkSeriesColors>& iColors, const QColor& iZeroLine) {
  if (iType == stBar || iType == stArea || iType == stLine) {
    DrawSparkRow(p, r, iData, iRow,
                 iType == stBar    ? model::slBars
                 : iType == stArea ? model::slAreas
                                   : model::slLines,
                 iColors, iZeroLine);
    // Bars and areas are finished here, while a line goes on to get its marked points.
    if (iType != stLine) return;
  }
  const int series = iData.SeriesCount(), keys = iData.KeyCount();
  if (iRow < 0 || iRow >= iData.RowCount() || series == 0 || keys == 0) return;
  const data::TSparkData::TRow& row = iData.Row(iRow);
  const TScale s = ScaleOf(r, row.Min, row.Max);
  const double step = keys < 2 ? 0 : r.width() / (keys - 1);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < series; ++i) {
    const TSparkSeriesColors c = ColorsAt(iColors, i);
    for (int k = 0; k < keys; ++k) {
      const double v = iData.Value(iRow, i, k);
      // A line marks only the points whose colour differs from the line's.
      QColor dot = iType == stPoint ? c.Color : QColor();
      if (v < 0 && c.Negative != c.Color) dot = c.Negative;
      if (v == iData.SeriesMin(iRow, i) && c.Min != c.Color) dot = c.Min;
      if (v == iData.SeriesMax(iRow, i) && c.Max != c.Color) dot = c.Max;
      // For a line, a point without a special colour is still invalid here and is left out; a
      // fully transparent colour hides a point in either type.
      if (!dot.isValid() || dot.alpha() == 0) continue;
      p.setBrush(dot);
      p.drawEllipse(QPointF(r.left() + k * step, s.Y0 - s.Height(v)), 2.5, 2.5);
    }
  }
  // For a line DrawSparkRow has already drawn the zero line, so only the points need it here.
  if (iType == stPoint && row.Min < 0 && row.Max > 0) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(iZeroLine, 1, Qt::SolidLine));
    p.drawLine(QPointF(r.left(), s.Y0), QPointF(r.right(), s.Y0));
  }
  p.restore();
}

}  // namespace zelq::widgets

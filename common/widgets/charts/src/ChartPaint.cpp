// Painting a laid-out chart, and finding the point under the mouse in the same layout.
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "ChartLayout.h"

namespace zelq::charts {

namespace {

std::size_t Z(int i) { return static_cast<std::size_t>(i); }

// A gap carries NaN in its x, so testing x alone is enough.
bool Valid(const QPointF& p) { return !std::isnan(p.x()); }

// In a horizontal layout lines and areas are drawn as bars too. PaintChart leaves them out of its
// area and line passes there, so no series is painted twice; painting, marks and hit testing all
// ask here and so agree.
bool IsBarKind(const TChartLayout& l, TSeriesKind k) {
  return k == skBar || k == skHorizBar || (l.Horizontal && k != skPie);
}

// The 8 × 8 tile of a hatch: the pattern in the text colour over the background, as cells and
// bars draw it, so a hatched bar reads the same in a grid and in a chart.
QBrush PatternBrush(model::TPattern iPattern, const QColor& iText, const QColor& iBackground) {
  QImage tile(8, 8, QImage::Format_ARGB32);
  tile.fill(iBackground);
  QPainter p(&tile);
  model::SetPatternBrush(p, iPattern, QRect(0, 0, 8, 8), iText, iBackground);
  // The painter must let go of the tile before the image is handed to the brush.
  p.end();
  return QBrush(tile);
}

// iPoint -1 asks for the colour of the whole series. A hatch takes precedence over point colours,
// but only where the series is drawn as bars: a line with a pattern keeps its plain colour.
QBrush SeriesBrush(const TChartLayout& l, const TChartModel& m, int s, int iPoint) {
  const auto& series = m.Series[Z(s)];
  if (series.Pattern != model::ptNone && IsBarKind(l, series.Kind))
    return m.PictureHatch ? QBrush(model::CreatePatternBitmap(series.Pattern))
                          : PatternBrush(series.Pattern, m.Text, m.Background);
  return QBrush(iPoint >= 0 ? PointColor(m, s, iPoint) : m.SeriesColor(s));
}

bool Skipped(const TChartModel& m, const TChartSeries& s) {
  // Transparent series keep their place in a stack but draw nothing there.
  return s.Transparent && StacksIn(m, s.Kind);
}

// Takes the half-open range [iFrom, iTo), the same form in which ForEachRun reports its runs.
QPolygonF RunPolygon(const std::vector<QPointF>& iPoints, int iFrom, int iTo) {
  QPolygonF poly;
  poly.reserve(iTo - iFrom);
  for (int p = iFrom; p < iTo; ++p) poly << iPoints[Z(p)];
  return poly;
}

void PaintArea(QPainter& p, const TChartLayout& l, const TChartModel& m, int s) {
  const auto& sl = l.Series[Z(s)];
  p.setPen(Qt::NoPen);
  p.setBrush(m.SeriesColor(s));
  if (l.Decimated()) {
    for (const QRect& r : sl.Columns) p.fillRect(r, m.SeriesColor(s));
    return;
  }
  // Each run becomes a closed shape of its own, so a gap in the values stays open instead of being
  // bridged.
  ForEachRun(l, sl, [&](int from, int to) {
    QPolygonF top = RunPolygon(sl.Points, from, to);
    std::vector<QPointF> feet;
    feet.reserve(Z(to - from));
    for (int i = from; i < to; ++i) feet.emplace_back(sl.Points[Z(i)].x(), sl.Feet[Z(i)]);
    QPolygonF foot = RunPolygon(feet, 0, static_cast<int>(feet.size()));
    if (top.size() == 1) {
      // A lone point between gaps: a thin upright so that it is not lost.
      p.fillRect(QRectF(top[0].x() - 1, std::min(top[0].y(), foot[0].y()), 2, std::abs(foot[0].y() - top[0].y())),
                 m.SeriesColor(s));
      return;
    }
    // The feet are added backwards so that the outline goes out along the top and returns along
    // the foot: two points give top 0, top 1, foot 1, foot 0. In forward order the outline would
    // cross itself.
    for (auto it = foot.rbegin(); it != foot.rend(); ++it) top << *it;
    p.drawPolygon(top);
  });
}

// Each point's level held to the next point, then the step to its value: a running total reads
// as the level it stood at until the next change.
QPolygonF Stairs(const QPolygonF& iPoints) {
  // The points (0, 10) and (5, 4) become (0, 10), (5, 10), (5, 4). Every point but the first adds
  // a corner, so n points give 2n - 1, which the reserve covers.
  QPolygonF out;
  out.reserve(iPoints.size() * 2);
  for (qsizetype i = 0; i < iPoints.size(); ++i) {
    if (i > 0) out << QPointF(iPoints[i].x(), iPoints[i - 1].y());
    out << iPoints[i];
  }
  return out;
}

void PaintLine(QPainter& p, const TChartLayout& l, const TChartModel& m, int s) {
  const auto& series = m.Series[Z(s)];
  const auto& sl = l.Series[Z(s)];
  const QColor color = m.SeriesColor(s);
  if (l.Decimated()) {
    for (const QRect& r : sl.Columns) p.fillRect(r, color);
    return;
  }
  // Runs are stroked one by one, so no line is drawn across a gap. A run of a single point has no
  // line to stroke and is shown as a dot instead.
  ForEachRun(l, sl, [&](int from, int to) {
    const QPolygonF poly = RunPolygon(sl.Points, from, to);
    if (poly.size() == 1) {
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      p.drawEllipse(poly[0], 2.5, 2.5);
      return;
    }
    // Width 0 would mean a cosmetic pen to Qt, which ignores scaling, hence at least 1. Flat caps
    // and mitred joins keep the corners of stairs square and end them exactly at their points.
    p.setPen(QPen(color, std::max(1, series.LineWidth), Qt::SolidLine, series.Stairs ? Qt::FlatCap : Qt::RoundCap,
                  series.Stairs ? Qt::MiterJoin : Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(series.Stairs ? Stairs(poly) : poly);
  });
}

void PaintBars(QPainter& p, const TChartLayout& l, const TChartModel& m, int s) {
  const auto& series = m.Series[Z(s)];
  if (Skipped(m, series)) return;
  const auto& sl = l.Series[Z(s)];
  // A series may have fewer values than the chart has categories, so the end is the smaller of the
  // two.
  const int end = std::min(l.First + l.Count, static_cast<int>(sl.Rects.size()));
  // Point colours count only without a pattern, since a hatch is drawn in the text and background
  // colours.
  const bool own = !series.Colors.empty() && series.Pattern == model::ptNone;
  if (!l.Decimated()) {
    const QBrush brush = SeriesBrush(l, m, s, -1);
    // A hatch needs its bar's outline, or its lines run out into the ground.
    const bool outline = series.Pattern != model::ptNone && l.Slot >= 4;
    // Pen and brush serve the outline alone, as fillRect uses neither. Without NoBrush, drawRect
    // could cover the fill just painted.
    p.setPen(QPen(m.Text, 1));
    p.setBrush(Qt::NoBrush);
    for (int i = l.First; i < end; ++i) {
      const QRectF& r = sl.Rects[Z(i)];
      if (r.isEmpty()) continue;
      p.fillRect(r, own ? QBrush(PointColor(m, s, i)) : brush);
      // A one-pixel outline reaches one pixel beyond the width and height given to drawRect, so
      // both shrink by one to stay on the bar.
      if (outline) p.drawRect(r.toAlignedRect().adjusted(0, 0, -1, -1));
    }
    return;
  }
  // One pixel column can stand for many bars, so it takes the brush of the series and not the
  // colour of a single point.
  const QBrush brush = SeriesBrush(l, m, s, -1);
  for (const QRect& r : sl.Columns) p.fillRect(r, brush);
}

void PaintPie(QPainter& p, const TChartModel& m, const TPieLayout& pie) {
  const QRectF box(pie.Center.x() - pie.Radius, pie.Center.y() - pie.Radius, 2 * pie.Radius, 2 * pie.Radius);
  p.setPen(Qt::NoPen);
  // Slices far narrower than a pixel of the rim are drawn together, in the first one's colour,
  // so that a pie of a large reply costs about what a small one does.
  const double least = std::max(0.05, 45.0 / std::max(1.0, pie.Radius));
  const auto draw = [&](int iPoint, double iStart, double iSpan) {
    p.setBrush(PointColor(m, pie.Series, iPoint));
    // A full turn is drawn as an ellipse because a pie shape would add its two radius edges. Other
    // slices are given in Qt's sixteenths of a degree: 90 degrees become 1440.
    if (std::abs(iSpan) >= 359.999)
      p.drawEllipse(box);
    else
      p.drawPie(box, static_cast<int>(std::lround(iStart * 16)), static_cast<int>(std::lround(iSpan * 16)));
  };
  // The run collects neighbouring slices too narrow to draw alone; runPoint -1 means that none is
  // open.
  int runPoint = -1;
  double runStart = 0, runSpan = 0;
  for (const auto& slice : pie.Slices) {
    // At a radius of 100 the limit is 45 / 100 = 0.45 degrees, about 0.8 pixel along the rim. From
    // a radius of 900 on, the floor of 0.05 degrees takes over; the inner maximum keeps a tiny
    // radius from blowing up the division.
    if (std::abs(slice.Span) >= least) {
      // An open run must be closed before a wide slice. Otherwise later narrow slices would be
      // added to a run that starts before the wide one, and their colour would land on it.
      if (runPoint >= 0) draw(runPoint, runStart, runSpan);
      runPoint = -1;
      draw(slice.Point, slice.Start, slice.Span);
      continue;
    }
    if (runPoint < 0) {
      runPoint = slice.Point;
      runStart = slice.Start;
      runSpan = 0;
    }
    runSpan += slice.Span;
    // With a limit of 0.45, slices of 0.1 degrees are drawn five at a time: four add up to 0.4,
    // the fifth reaches 0.5.
    if (std::abs(runSpan) >= least) {
      draw(runPoint, runStart, runSpan);
      runPoint = -1;
    }
  }
  // The rest is drawn even below the limit, or a sliver of background would show at the end of the
  // pie.
  if (runPoint >= 0) draw(runPoint, runStart, runSpan);
}

// The texts at the points: a point's own caption, else with marks on its value (a pie's
// category).
void PaintMarks(QPainter& p, const TChartLayout& l, const TChartModel& m, int s) {
  const auto& series = m.Series[Z(s)];
  // Captions of a series' points are shown even when its marks are off, so both must be missing to
  // stop here.
  if (!series.Marks && series.Captions.empty()) return;
  if (Skipped(m, series)) return;
  const auto& sl = l.Series[Z(s)];
  const QFontMetricsF fm(l.Font);
  const double h = fm.height();
  auto text = [&](int i) { return MarkText(m, s, i); };
  p.setPen(m.Text);
  if (series.Kind == skPie) {
    for (const auto& pie : l.Pies) {
      if (pie.Series != s) continue;
      for (const auto& slice : pie.Slices) {
        const QString t = text(slice.Point);
        if (t.isEmpty()) continue;
        // Outside the slice's middle, the text's near side towards the pie.
        const double a = (slice.Start + slice.Span / 2) * M_PI / 180;
        const double w = fm.horizontalAdvance(t) + 2;
        // The text's centre lies 4 pixels beyond the rim plus half the text's size in that
        // direction. At 0 degrees that is Radius + 4 + w / 2, so the text's left edge is 4 pixels
        // from the pie. The sine is subtracted because angles turn counter-clockwise while y grows
        // downwards.
        const QPointF at(pie.Center.x() + (pie.Radius + 4) * std::cos(a) + std::cos(a) * w / 2,
                         pie.Center.y() - (pie.Radius + 4) * std::sin(a) - std::sin(a) * h / 2);
        p.drawText(QRectF(at.x() - w / 2, at.y() - h / 2, w, h), Qt::AlignCenter, t);
      }
    }
    return;
  }
  // Categories under two pixels wide leave no room for texts. Pies returned above, as their texts
  // do not depend on the slot.
  if (l.Decimated()) return;
  const int end = std::min(l.First + l.Count, static_cast<int>(sl.Rects.size()));
  const bool bar = IsBarKind(l, series.Kind);
  for (int i = l.First; i < end; ++i) {
    const QRectF& r = sl.Rects[Z(i)];
    // isNull asks for both width and height to be zero. A bar with a width but no height therefore
    // still gets its text, although PaintBars fills nothing for it.
    if (r.isNull()) continue;
    const QString t = text(i);
    if (t.isEmpty()) continue;
    const double w = fm.horizontalAdvance(t) + 2;
    const bool negative = series.Values[Z(i)] < 0;
    QRectF box;
    // Beside a horizontal bar the text stands 2 pixels past its end: to the right, or to the left
    // for a negative value.
    if (bar && l.Horizontal)
      box = negative ? QRectF(r.left() - w - 2, r.center().y() - h / 2, w, h)
                     : QRectF(r.right() + 2, r.center().y() - h / 2, w, h);
    else if (bar)
      // At the bar's end; inside it where the end meets the plot's edge, so that the text
      // keeps clear of the category texts and the title.
      box = negative
                ? (r.bottom() + 1 + h > l.Plot.bottom() + 1 ? QRectF(r.center().x() - w / 2, r.bottom() - h - 1, w, h)
                                                            : QRectF(r.center().x() - w / 2, r.bottom() + 1, w, h))
                : QRectF(r.center().x() - w / 2, r.top() - h - 1, w, h);
    else
      box = QRectF(r.center().x() - w / 2, r.top() - h, w, h);
    p.drawText(box, Qt::AlignCenter, t);
  }
}

void PaintAxes(QPainter& p, const TChartLayout& l, const TChartModel& m) {
  // Charts made of pies alone have an empty plot and so no axes.
  if (l.Plot.isEmpty() || !m.Axes) return;
  const QFontMetricsF fm(l.Font);
  p.setPen(QPen(m.Text, 1));
  const QRectF& r = l.Plot;
  p.drawLine(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom()));
  p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
  for (std::size_t t = 0; t < l.Ticks.size(); ++t) {
    // Ticks are three pixels long and point out of the plot: downwards when values run
    // horizontally, to the left otherwise.
    const double at = l.ValuePixel(l.Ticks[t]);
    if (l.Horizontal)
      p.drawLine(QPointF(at, r.bottom()), QPointF(at, r.bottom() + 3));
    else
      p.drawLine(QPointF(r.left() - 3, at), QPointF(r.left(), at));
  }
  for (const auto& v : l.ValueTexts) p.drawText(v.Rect, Qt::AlignRight | Qt::AlignVCenter, v.Text);
  // Beside horizontal bars the category texts end at the axis; under columns they are centred and
  // hang from it. The rectangles come from the layout, and a text too long for its own is cut with
  // an ellipsis.
  const Qt::Alignment align = l.Horizontal ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignHCenter | Qt::AlignTop;
  for (const auto& c : l.CategoryTexts)
    p.drawText(c.Rect, align, fm.elidedText(c.Text, Qt::ElideRight, c.Rect.width()));
}

void PaintLegend(QPainter& p, const TChartLayout& l, const TChartModel& m) {
  const QFontMetricsF fm(l.Font);
  for (const auto& e : l.Legend) {
    // The same colour functions as for the slices and bars are used, so a mark cannot differ from
    // what it explains.
    const QBrush brush = e.Point >= 0 ? QBrush(PointColor(m, e.Series, e.Point)) : SeriesBrush(l, m, e.Series, -1);
    p.fillRect(e.Mark, brush);
    // Entries of single slices are never hatched and need no outline.
    if (m.Series[Z(e.Series)].Pattern != model::ptNone && e.Point < 0) {
      p.setPen(m.Text);
      p.setBrush(Qt::NoBrush);
      p.drawRect(e.Mark.adjusted(0, 0, -1, -1));
    }
    p.setPen(m.Text);
    p.drawText(e.Text, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(e.Caption, Qt::ElideRight, e.Text.width()));
  }
}

// The distance from a point to a segment, not to the endless line through it. From (0, 0) to (10,
// 0), a point at (12, 0) has t = 1.2, clamped to 1, and so a distance of 2. Where both ends
// coincide, t is 0 and the distance to that point counts.
double Distance(const QPointF& a, const QPointF& b, const QPointF& at) {
  const QPointF d = b - a;
  const double len = d.x() * d.x() + d.y() * d.y();
  double t = len > 0 ? ((at.x() - a.x()) * d.x() + (at.y() - a.y()) * d.y()) / len : 0;
  t = std::clamp(t, 0.0, 1.0);
  const QPointF q = a + t * d - at;
  return std::sqrt(q.x() * q.x() + q.y() * q.y());
}

int PieSliceAt(const TPieLayout& pie, const QPointF& at) {
  // dy is turned round so that atan2 gives angles counter-clockwise, as the slices have them.
  const double dx = at.x() - pie.Center.x(), dy = pie.Center.y() - at.y();
  if (dx * dx + dy * dy > pie.Radius * pie.Radius) return -1;
  const double a = std::atan2(dy, dx) * 180 / M_PI;
  for (const auto& slice : pie.Slices) {
    // How far clockwise from the slice's start the point lies, in [0, 360).
    const double turned = std::fmod(std::fmod(slice.Start - a, 360) + 360, 360);
    // Spans are expected to be zero or negative, that is clockwise. For a slice from 90 with a
    // span of -90, a point at 45 degrees has turned 45 and is inside; one at 100 gives -10,
    // wrapped to 350, and is outside.
    if (turned <= -slice.Span) return slice.Point;
  }
  return -1;
}

}  // namespace

// The layout must have been made from this very model, because series and point numbers index
// both. The order of the steps decides what covers what.
void PaintChart(QPainter& p, const TChartLayout& l, const TChartModel& m) {
  p.save();
  p.setFont(l.Font);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(l.Bounds, m.Background);
  if (!l.Title.isEmpty()) {
    QFont bold = l.Font;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(m.Text);
    p.drawText(l.Title, Qt::AlignCenter, QFontMetricsF(bold).elidedText(m.Title, Qt::ElideRight, l.Title.width()));
    p.setFont(l.Font);
  }
  PaintAxes(p, l, m);
  const int n = static_cast<int>(m.Series.size());
  if (!l.Plot.isEmpty()) {
    // An inner save, so that the clip ends with the plot: marks, pies and legend lie partly or
    // wholly outside it. The clip leaves 8 pixels above the plot and one on the other sides for
    // strokes that reach past its edge.
    p.save();
    p.setClipRect(l.Plot.adjusted(-1, -8, 1, 1));
    // Areas behind bars, bars behind lines, as the eye expects of a mixed chart. Pixel columns
    // are whole pixels: smoothing them only costs.
    const bool smooth = !l.Decimated();
    p.setRenderHint(QPainter::Antialiasing, smooth);
    for (int s = 0; s < n; ++s)
      if (l.Series[Z(s)].Shown && m.Series[Z(s)].Kind == skArea && !l.Horizontal) PaintArea(p, l, m, s);
    // Bars are filled without smoothing to keep their edges sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int s = 0; s < n; ++s)
      if (l.Series[Z(s)].Shown && IsBarKind(l, m.Series[Z(s)].Kind)) PaintBars(p, l, m, s);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    for (int s = 0; s < n; ++s)
      if (l.Series[Z(s)].Shown && m.Series[Z(s)].Kind == skLine && !l.Horizontal) PaintLine(p, l, m, s);
    p.restore();
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  for (const auto& pie : l.Pies) PaintPie(p, m, pie);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Marks follow after all series, so that no series painted later hides the text of an earlier
  // one.
  for (int s = 0; s < n; ++s)
    if (l.Series[Z(s)].Shown) PaintMarks(p, l, m, s);
  PaintLegend(p, l, m);
  if (m.Frame) {
    p.setPen(m.Border);
    p.setBrush(Qt::NoBrush);
    // Drawn last, and one pixel smaller so that the right and bottom edges stay within the bounds.
    p.drawRect(l.Bounds.adjusted(0, 0, -1, -1));
  }
  p.restore();
}

// Series are asked in the model's order and the first with a point there wins, whatever the order
// of painting. A hidden series is passed over.
TPlace PlaceAt(const TChartLayout& l, const TChartModel& m, const QPointF& at) {
  const int n = static_cast<int>(m.Series.size());
  for (int s = 0; s < n; ++s) {
    const auto& series = m.Series[Z(s)];
    const auto& sl = l.Series[Z(s)];
    if (!sl.Shown) continue;
    if (series.Kind == skPie) {
      for (const auto& pie : l.Pies)
        if (pie.Series == s)
          if (const int point = PieSliceAt(pie, at); point >= 0) return {s, point};
      continue;
    }
    // A margin of 4 pixels keeps points on the plot's edge within reach. The test of Slot also
    // guards the division that follows.
    if (l.Plot.isEmpty() || l.Slot <= 0 || !l.Plot.adjusted(-4, -4, 4, 4).contains(at)) continue;
    // Counted in categories from the first one shown: with the plot's left at 50 and a slot of 20,
    // x = 115 gives 3.25, which is category First + 3.
    const double along = (l.Horizontal ? at.y() - l.Plot.top() : at.x() - l.Plot.left()) / l.Slot;
    const int size = std::min(l.First + l.Count, static_cast<int>(sl.Rects.size()));
    // Valid only while size is greater than First, since std::clamp needs its bounds in order; the
    // check below must stay ahead of the first call.
    auto clampPoint = [&](double v) {
      return std::clamp(l.First + static_cast<int>(std::floor(v)), l.First, size - 1);
    };
    if (size <= l.First) continue;
    if (IsBarKind(l, series.Kind)) {
      // What is not painted cannot be hit either.
      if (Skipped(m, series)) continue;
      // Bars narrower than a pixel are hit through the pixel column that shows them.
      const double reach = l.Decimated() ? 1.0 / l.Slot : 0;
      int best = -1;
      double bestDistance = 1e300;
      // Normally the reach is 0 and a single category is tried. At a slot of 0.1 pixel it is 10,
      // so ten categories on either side are tried.
      for (int i = clampPoint(along - reach); i <= clampPoint(along + reach); ++i) {
        QRectF r = sl.Rects[Z(i)];
        if (r.isNull()) continue;
        if (l.Decimated()) r = l.Horizontal ? r.adjusted(0, -1, 0, 1) : r.adjusted(-1, 0, 1, 0);
        // Flat or very thin bars grow by half a pixel each way so that the mouse can still meet
        // them.
        if (r.height() < 1) r.adjust(0, -0.5, 0, 0.5);
        if (r.width() < 1) r.adjust(-0.5, 0, 0.5, 0);
        if (!r.contains(at)) continue;
        // Widened bars overlap, so the one whose category centre is nearest to the mouse is taken.
        const double d = std::abs(l.CategoryCentre(i) - (l.Horizontal ? at.y() : at.x()));
        if (d < bestDistance) {
          bestDistance = d;
          best = i;
        }
      }
      if (best >= 0) return {s, best};
      continue;
    }
    // Lines and areas: a point's square, else near the line between two points (the nearer
    // point), else, for areas, inside the area at the nearest category.
    const double reach = 4 / l.Slot + 1;
    int best = -1;
    double bestDistance = 1e300;
    // The range reaches 4 pixels plus one category each way: 1.2 categories at a slot of 20, 3 at
    // a slot of 2.
    for (int i = clampPoint(along - reach); i <= clampPoint(along + reach); ++i) {
      if (!Valid(sl.Points[Z(i)]) || !sl.Rects[Z(i)].contains(at)) continue;
      const QPointF d = sl.Points[Z(i)] - at;
      // Squared distances order the points just as well and save the root.
      const double dist = d.x() * d.x() + d.y() * d.y();
      if (dist < bestDistance) {
        bestDistance = dist;
        best = i;
      }
    }
    if (best >= 0) return {s, best};
    // Category centres lie half a slot in, so half is taken off to find the point before the
    // mouse: 3.25 becomes 2.75, hence the line from point 2 to point 3.
    const int left = clampPoint(along - 0.5);
    const int right = std::min(left + 1, size - 1);
    // Both ends must exist and differ: there is no line into a gap, nor one after the last point.
    if (Valid(sl.Points[Z(left)]) && Valid(sl.Points[Z(right)]) && left != right &&
        Distance(sl.Points[Z(left)], sl.Points[Z(right)], at) <= 3) {
      const double dl = std::abs(sl.Points[Z(left)].x() - at.x()), dr = std::abs(sl.Points[Z(right)].x() - at.x());
      return {s, dl <= dr ? left : right};
    }
    if (series.Kind == skArea) {
      // The level of the category under the mouse counts for its whole slot, without following the
      // slope between points. Minimum and maximum are needed because the top may lie below the
      // foot.
      const int i = clampPoint(along);
      if (Valid(sl.Points[Z(i)])) {
        const double top = sl.Points[Z(i)].y(), foot = sl.Feet[Z(i)];
        if (at.y() >= std::min(top, foot) && at.y() <= std::max(top, foot)) return {s, i};
      }
    }
  }
  return {};
}

}  // namespace zelq::charts

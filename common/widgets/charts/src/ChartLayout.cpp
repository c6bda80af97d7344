/*
 * Turns a TChartModel and a rectangle into a TChartLayout: pixel rectangles, points, ticks and
 * texts, with nothing painted here. LayOut runs the steps in a fixed order, title, legend, then
 * axes and pies, because the title and the legend cut their room off the area the later steps get.
 * LayOutAxes goes from value range to ticks to plot to slot width and only then to points, since
 * ValuePixel and CategoryCentre read Plot, Min, Max, First and Slot from the layout being filled.
 * The layout's Series run parallel to the model's, one entry at the same index.
 */
#include "ChartLayout.h"

#include <zelq/client/DataLines.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zelq::charts {

namespace {

constexpr double Outer = 8;       // the chart's own margin
constexpr double Gap = 4;         // between a text and what it labels
constexpr double MarkSize = 10;   // a legend entry's colour square
constexpr double PointHalf = 4;   // half the square round a line or area point
constexpr double BarShare = 0.7;  // of a category's slot that its bars take
// In pixels; longer category texts count as this wide when room is measured, so one long name
// cannot eat the plot.
constexpr double MaxCategoryText = 150;

// A negative index would wrap to a huge one, so the range is settled before the cast.
std::size_t Z(int i) { return static_cast<std::size_t>(i); }

// A value the axes can place: an infinite one is as good as none.
double ValueAt(const TChartSeries& iSeries, int iPoint) {
  // A series may hold fewer values than there are categories; the missing ones count as gaps. Only
  // the upper end is checked, so iPoint must not be negative.
  const double v = iPoint < static_cast<int>(iSeries.Values.size()) ? iSeries.Values[Z(iPoint)] : NullValue();
  return std::isfinite(v) ? v : NullValue();
}

// A step of 1, 2, 2.5 or 5 times a power of ten near iRaw.
double NiceStep(double iRaw) {
  // Zero, negative, infinite and NaN input has no usable logarithm; a step of 1 keeps the later
  // divisions valid.
  if (!(iRaw > 0) || !std::isfinite(iRaw)) return 1;
  // For 37 the power is 10 and 37 <= 5 * 10, so the step is 50; for 230 the power is 100 and the
  // step 250; 70 goes up to 100.
  const double power = std::pow(10.0, std::floor(std::log10(iRaw)));
  for (const double f : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (iRaw <= f * power) return f * power;
  // Reached only when rounding in log10 or pow leaves the power a shade too small.
  return 10 * power;
}

// The series kind as the axes place it: horizontal bars among columns or lines stand up.
TSeriesKind PlacedKind(TSeriesKind iKind, bool iHorizontal) {
  if (!iHorizontal && iKind == skHorizBar) return skBar;
  return iKind;
}

// Any tells "no value yet" from a real zero: the first value replaces the initial 0 instead of
// widening from it, so 90 and 100 give 90 to 100, not 0 to 100.
struct TRange {
  double Min = 0, Max = 0;
  bool Any = false;
  void Add(double v) {
    if (!std::isfinite(v)) return;
    if (!Any) {
      Min = Max = v;
      Any = true;
    } else {
      Min = std::min(Min, v);
      Max = std::max(Max, v);
    }
  }
};

// The values the value axis must hold over the shown categories: each value, or each stack's
// running sums where series stack.
TRange ValueRange(const TChartModel& m, bool iHorizontal, int iFirst, int iCount) {
  TRange r;
  bool zero = false;
  std::vector<double> pos, neg;
  for (const TSeriesKind stackKind : {skBar, skHorizBar, skArea}) {
    if (!StacksIn(m, stackKind)) continue;
    // The sums start afresh for each kind, since bars and areas do not stack on each other.
    pos.assign(Z(iCount), 0);
    neg.assign(Z(iCount), 0);
    bool any = false;
    for (const auto& s : m.Series) {
      if (!s.Visible || !IsAxisKind(s.Kind) || PlacedKind(s.Kind, iHorizontal) != stackKind) continue;
      any = true;
      for (int i = 0; i < iCount; ++i) {
        const double v = ValueAt(s, iFirst + i);
        if (IsNull(v)) continue;
        // Areas stack on the running sum whatever its sign; bars stack away from the axis.
        double& sum = stackKind == skArea || v >= 0 ? pos[Z(i)] : neg[Z(i)];
        sum += v;
        // Each running sum is added, not just the last: areas of 5 and -8 reach 5 and then -3, and
        // the axis must hold both. The same bars keep two sums, 5 and -8.
        r.Add(sum);
      }
    }
    if (any) zero = true;
  }
  for (const auto& s : m.Series) {
    if (!s.Visible || !IsAxisKind(s.Kind)) continue;
    const TSeriesKind kind = PlacedKind(s.Kind, iHorizontal);
    // Bars and areas are drawn from zero, so the axis must include it; a chart of lines alone may
    // start elsewhere.
    if (kind != skLine) zero = true;
    // Stacked values have already gone in as sums; alone they would say nothing about where they
    // are drawn.
    if (StacksIn(m, kind)) continue;
    for (int i = 0; i < iCount; ++i) r.Add(ValueAt(s, iFirst + i));
  }
  if (zero) r.Add(0);
  // With no finite value at all the range is 0 to 0, which Ticks widens to 0 to 1.
  if (!r.Any) r.Add(0);
  return r;
}

// Sets Min, Max and Ticks to multiples of one round step that enclose the range. A range of 0 to
// 93 over 300 pixels with 40 a text wants 7 steps; 93 / 7 is about 13.3, so the step is 20 and the
// axis runs from 0 to 100.
void Ticks(TChartLayout& l, const TRange& r, double iLength, double iTextExtent) {
  double lo = r.Min, hi = r.Max;
  if (hi - lo <= 0) {
    // A single value gets a tenth of itself on either side, so 50 gives 45 to 55; zero alone gives
    // 0 to 1.
    const double pad = lo == 0 ? 1 : std::abs(lo) * 0.1;
    hi += pad;
    if (lo != 0) lo -= pad;
  }
  const double wanted = std::max(2.0, std::floor(iLength / std::max(iTextExtent, 1.0)));
  const double step = NiceStep((hi - lo) / wanted);
  // The small tolerance keeps a limit that is a multiple of the step but for rounding from gaining
  // a needless step: 0.3 / 0.1 comes out just under 3 and would otherwise floor to 2.
  l.Min = std::floor(lo / step + 1e-9) * step;
  l.Max = std::ceil(hi / step - 1e-9) * step;
  // ValuePixel divides by Max - Min, so the two must differ.
  if (l.Max <= l.Min) l.Max = l.Min + step;
  l.Ticks.clear();
  // The ticks are counted first and each is computed from its index, so rounding errors do not add
  // up and the last tick is not lost.
  const auto ticks = static_cast<long>(std::floor((l.Max - l.Min) / step + 1e-6));
  for (long i = 0; i <= ticks; ++i) {
    const double t = l.Min + static_cast<double>(i) * step;
    // A tick meant to be zero can come out as a tiny remainder, as in -0.3 + 3 * 0.1; it is set to
    // exactly 0.
    l.Ticks.push_back(std::abs(t) < step * 1e-9 ? 0 : t);
  }
}

// The value axis' texts in its format; where a format without decimals would show two ticks
// alike (a range below one), with as many decimals as tell them apart.
QStringList TickTexts(const TChartModel& m, const std::vector<double>& iTicks) {
  std::string pattern = m.AxisFormat.toStdString();
  // Only a pattern without decimals, sections, exponents or quoted text can take decimals at its
  // end; any other is used once as it stands.
  const bool plain = pattern.find_first_of(".;Ee\"'") == std::string::npos;
  QStringList texts;
  for (int decimals = 0; decimals <= 6; ++decimals) {
    texts.clear();
    for (const double t : iTicks)
      texts << QString::fromStdString(client::FormatFloat(pattern, t, m.Decimal.unicode(), m.Thousands.unicode()));
    bool distinct = true;
    // Ticks rise, so equal texts can only be neighbours.
    for (qsizetype i = 1; i < texts.size() && distinct; ++i) distinct = texts[i] != texts[i - 1];
    // Ticks 0, 0.5 and 1 in "#,##0" cannot all differ, so the pattern becomes "#,##0.0" and they
    // do. After six decimals the texts are taken even if alike.
    if (distinct || !plain) break;
    pattern += decimals == 0 ? ".0" : "0";
  }
  return texts;
}

double TextWidth(const QFontMetricsF& fm, const QString& t) { return fm.horizontalAdvance(t); }

// The widest of the shown category texts, sampled where there are many.
double WidestCategory(const TChartModel& m, const QFontMetricsF& fm, int iFirst, int iCount) {
  double widest = 0;
  // Below 800 categories each text is measured; 1000 give a step of 2 and 500 measured texts. A
  // skipped text may therefore be wider than the result.
  const int step = std::max(1, iCount / 400);
  for (int i = 0; i < iCount; i += step) widest = std::max(widest, TextWidth(fm, CategoryText(m, iFirst + i)));
  return std::min(widest, MaxCategoryText);
}

// Places the entries at the bottom of ioArea and cuts their height off it, so it must run before
// the plot and the pies are laid out. Without entries ioArea stays whole.
void LayOutLegend(TChartLayout& l, const TChartModel& m, QRectF& ioArea, const QFontMetricsF& fm) {
  std::vector<TLegendEntry> entries;
  int axisSeries = 0, pies = 0, onlyPie = -1;
  for (int s = 0; s < static_cast<int>(m.Series.size()); ++s) {
    const auto& series = m.Series[Z(s)];
    if (!series.Visible) continue;
    if (series.Kind == skPie) {
      ++pies;
      onlyPie = s;
    } else {
      ++axisSeries;
    }
  }
  if (axisSeries == 0 && pies == 1) {
    // A lone pie's legend names its slices, as its colours tell them apart.
    const auto& pie = m.Series[Z(onlyPie)];
    for (int i = 0; i < static_cast<int>(pie.Values.size()); ++i) {
      const double v = ValueAt(pie, i);
      // The same values LayOutPies leaves out, so the legend names no slice that is not there.
      if (IsNull(v) || v <= 0) continue;
      entries.push_back({onlyPie, i, {}, {}, CategoryText(m, i)});
      // Slices after the 64th entry are still drawn, but not named.
      if (entries.size() >= 64) break;
    }
  } else {
    // A transparent series in a stack is drawn nowhere, so it has no colour to name.
    for (int s = 0; s < static_cast<int>(m.Series.size()); ++s) {
      const auto& series = m.Series[Z(s)];
      // The -1 in place of a point index marks an entry that stands for the whole series.
      if (series.Visible && !(series.Transparent && StacksIn(m, series.Kind)))
        entries.push_back({s, -1, {}, {}, series.Caption});
    }
  }
  if (entries.empty()) return;
  const double line = std::max(fm.height(), MarkSize) + 2;
  const double width = ioArea.width();
  // Rows of entries, each row centred; at most a third of the height.
  std::vector<std::vector<std::size_t>> rows(1);
  std::vector<double> rowWidths(1, 0);
  for (std::size_t e = 0; e < entries.size(); ++e) {
    // A caption counts for at most half the width: at 400 pixels a caption of 300 is held to 200,
    // and the entry takes 10 + 4 + 200 + 12 = 226.
    const double w = MarkSize + Gap + std::min(TextWidth(fm, entries[e].Caption), width / 2) + 3 * Gap;
    // The first entry of a row is taken even when it is too wide, so no row stays empty.
    if (!rows.back().empty() && rowWidths.back() + w > width) {
      rows.emplace_back();
      rowWidths.push_back(0);
    }
    rows.back().push_back(e);
    rowWidths.back() += w;
  }
  const int maxRows = std::max(1, static_cast<int>(ioArea.height() / 3 / line));
  // Rows beyond the limit are dropped with their entries, but one row is kept however low the
  // chart is.
  if (static_cast<int>(rows.size()) > maxRows) rows.resize(Z(maxRows));
  const double height = static_cast<double>(rows.size()) * line;
  double y = ioArea.bottom() - height;
  for (std::size_t r = 0; r < rows.size(); ++r, y += line) {
    double x = ioArea.left() + std::max(0.0, (width - rowWidths[r]) / 2);
    for (const std::size_t e : rows[r]) {
      TLegendEntry entry = entries[e];
      // Must be cut as in the row widths above, or the rows would no longer be centred.
      const double textW = std::min(TextWidth(fm, entry.Caption), width / 2);
      entry.Mark = QRectF(x, y + (line - MarkSize) / 2, MarkSize, MarkSize);
      entry.Text = QRectF(x + MarkSize + Gap, y, textW + 1, line);
      l.Legend.push_back(entry);
      x += MarkSize + Gap + textW + 3 * Gap;
    }
  }
  ioArea.setBottom(ioArea.bottom() - height - Gap);
}

// The box holds the centre and points along the arc at most 10 degrees apart, so a bulge between
// two points is missed by less than half a percent of the radius. Angles run counterclockwise from
// three o'clock while pixels grow downwards, hence the minus on y. From 90 with a span of -90 it
// is the upper right quarter.
QRectF SliceBox(const QPointF& c, double r, double iStart, double iSpan) {
  double left = c.x(), right = c.x(), top = c.y(), bottom = c.y();
  const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(iSpan) / 10)));
  for (int k = 0; k <= steps; ++k) {
    const double a = (iStart + iSpan * k / steps) * M_PI / 180;
    const double x = c.x() + r * std::cos(a), y = c.y() - r * std::sin(a);
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void LayOutPies(TChartLayout& l, const TChartModel& m, const QRectF& iArea, const QFontMetricsF& fm) {
  std::vector<int> pies;
  for (int s = 0; s < static_cast<int>(m.Series.size()); ++s)
    if (m.Series[Z(s)].Visible && m.Series[Z(s)].Kind == skPie) pies.push_back(s);
  if (pies.empty() || iArea.width() <= 0 || iArea.height() <= 0) return;
  // Several pies stand side by side in cells of equal width.
  const double cell = iArea.width() / static_cast<double>(pies.size());
  for (std::size_t p = 0; p < pies.size(); ++p) {
    const int s = pies[p];
    const auto& series = m.Series[Z(s)];
    auto& sl = l.Series[Z(s)];
    sl.Shown = true;
    // Left-out slices keep an empty rectangle, so the indexes still match the values.
    sl.Rects.assign(series.Values.size(), QRectF());
    TPieLayout pie;
    pie.Series = s;
    const QRectF box(iArea.left() + cell * static_cast<double>(p), iArea.top(), cell, iArea.height());
    pie.Center = box.center();
    // Room round the pie for the texts at its slices.
    double across = 0;
    // The texts are chosen as MarkText does, a caption before the category; only the first 200 are
    // measured, and they get at most a quarter of the cell on each side.
    if (series.Marks || !series.Captions.empty()) {
      for (int i = 0; i < static_cast<int>(series.Values.size()) && i < 200; ++i) {
        const QString text = i < static_cast<int>(series.Captions.size()) && !series.Captions[Z(i)].isEmpty()
                                 ? series.Captions[Z(i)]
                             : series.Marks ? CategoryText(m, i)
                                            : QString();
        across = std::max(across, TextWidth(fm, text));
      }
      across = std::min(across, box.width() / 4);
    }
    const double roomY = across > 0 ? fm.height() + Gap * 2 : Gap;
    const double roomX = across > 0 ? across + Gap * 2 : Gap;
    // A cell of 300 by 200 with texts 50 wide and 15 high leaves 150 - 58 = 92 across and 100 - 23
    // = 77 upwards, so the radius is 77. It stays at least 1 where there is no room.
    pie.Radius = std::max(1.0, std::min(box.width() / 2 - roomX, box.height() / 2 - roomY));
    double total = 0;
    for (int i = 0; i < static_cast<int>(series.Values.size()); ++i)
      if (const double v = ValueAt(series, i); !IsNull(v) && v > 0) total += v;
    // Without a positive value there is nothing to divide by; the pie is still recorded, with no
    // slices.
    if (total > 0) {
      // Slices begin at twelve o'clock and go clockwise, hence the negative spans: values 1 and 3
      // give -90 from 90, then -270 from 0.
      double start = 90;
      for (int i = 0; i < static_cast<int>(series.Values.size()); ++i) {
        const double v = ValueAt(series, i);
        if (IsNull(v) || v <= 0) continue;
        const double span = -360 * v / total;
        pie.Slices.push_back({i, start, span});
        sl.Rects[Z(i)] = SliceBox(pie.Center, pie.Radius, start, span);
        start += span;
      }
    }
    l.Pies.push_back(std::move(pie));
  }
}

// Per pixel column of a run: the span from the highest to the lowest pixel its points reach
// (for an area down to its foot), joined to the column before so that the run stays whole.
template <class F>
void ForEachColumn(const TSeriesLayout& sl, int iFrom, int iTo, bool iArea, F&& iSpan) {
  // The lowest int stands for "no column yet". A column is handed on when the next point falls
  // into another one, so the points must come in order of x and without gaps.
  int column = std::numeric_limits<int>::min();
  double lo = 0, hi = 0, last = NullValue();
  for (int p = iFrom; p < iTo; ++p) {
    const QPointF& pt = sl.Points[Z(p)];
    const int c = static_cast<int>(std::floor(pt.x()));
    const double top = pt.y(), bottom = iArea ? sl.Feet[Z(p)] : pt.y();
    if (c != column) {
      if (column != std::numeric_limits<int>::min()) iSpan(column, lo, hi);
      column = c;
      lo = std::min(top, bottom);
      hi = std::max(top, bottom);
      // A line is stretched to the last point of the column before: after y 100, a column reaching
      // from 20 to 40 becomes 20 to 100. Areas are not, as each column is filled to its foot.
      if (!iArea && !std::isnan(last)) {
        lo = std::min(lo, last);
        hi = std::max(hi, last);
      }
    } else {
      lo = std::min({lo, top, bottom});
      hi = std::max({hi, top, bottom});
    }
    last = pt.y();
  }
  // No change of column follows the last one, so it is handed on here.
  if (column != std::numeric_limits<int>::min()) iSpan(column, lo, hi);
}

// The pixel columns of every shown series where categories are narrower than two pixels.
void Decimate(TChartLayout& l, const TChartModel& m) {
  // Reads the finished Points, Feet and Rects, so it can only run once all series are placed.
  for (int s = 0; s < static_cast<int>(m.Series.size()); ++s) {
    const auto& series = m.Series[Z(s)];
    auto& sl = l.Series[Z(s)];
    if (!sl.Shown || !IsAxisKind(series.Kind)) continue;
    const TSeriesKind kind = PlacedKind(series.Kind, l.Horizontal);
    if (kind == skLine || kind == skArea) {
      const bool area = kind == skArea;
      ForEachRun(l, sl, [&](int from, int to) {
        ForEachColumn(sl, from, to, area, [&](int c, double lo, double hi) {
          // A line is two pixels wide, as drawn point by point.
          const int top = static_cast<int>(std::floor(lo)) - (area ? 0 : 1);
          const int bottom = static_cast<int>(std::ceil(hi)) + (area ? 0 : 1);
          // At least one pixel high, so that an area lying flat on its foot still shows.
          sl.Columns.emplace_back(c, top, area ? 1 : 2, std::max(1, bottom - top));
        });
      });
      continue;
    }
    // Bars: how far the bars in each column reach.
    const double origin = l.Horizontal ? l.Plot.top() : l.Plot.left();
    const int columns = static_cast<int>(std::ceil(l.Horizontal ? l.Plot.height() : l.Plot.width())) + 1;
    // The limits start crossed, so a column that no bar touches is known later by hi < lo.
    std::vector<double> lo(Z(columns), 1e300), hi(Z(columns), -1e300);
    const int end = std::min(l.First + l.Count, static_cast<int>(sl.Rects.size()));
    for (int i = l.First; i < end; ++i) {
      const QRectF& r = sl.Rects[Z(i)];
      // A missing value has a null rectangle. A bar of value zero still has its width, so it is
      // not null and gets one pixel below.
      if (r.isNull()) continue;
      // The category's centre picks the column, not the bar's own place, so bars standing side by
      // side in one category fall into the same column. The clamp holds rounding at the far edge.
      const int c = std::clamp(static_cast<int>(l.CategoryCentre(i) - origin), 0, columns - 1);
      lo[Z(c)] = std::min(lo[Z(c)], l.Horizontal ? r.left() : r.top());
      hi[Z(c)] = std::max(hi[Z(c)], l.Horizontal ? r.right() : r.bottom());
    }
    for (int c = 0; c < columns; ++c) {
      if (hi[Z(c)] < lo[Z(c)]) continue;
      const int at = static_cast<int>(std::floor(origin)) + c;
      const int from = static_cast<int>(std::floor(lo[Z(c)]));
      const int extent = std::max(1, static_cast<int>(std::ceil(hi[Z(c)])) - from);
      sl.Columns.push_back(l.Horizontal ? QRect(from, at, extent, 1) : QRect(at, from, 1, extent));
    }
  }
}

void LayOutAxes(TChartLayout& l, const TChartModel& m, const QRectF& iArea, const QFontMetricsF& fm) {
  bool any = false, allHorizontal = true;
  for (const auto& s : m.Series)
    if (s.Visible && IsAxisKind(s.Kind)) {
      any = true;
      // The chart lies only when all visible axis series are horizontal bars; one column, line or
      // area makes it stand.
      allHorizontal = allHorizontal && s.Kind == skHorizBar;
    }
  if (!any || iArea.width() <= 8 || iArea.height() <= 8) return;
  l.Horizontal = allHorizontal;
  int n = static_cast<int>(m.Categories.size());
  // Hidden series and pies count too, so hiding a series does not change the number of categories.
  for (const auto& s : m.Series) n = std::max(n, static_cast<int>(s.Values.size()));
  l.Categories = n;
  if (m.CategoriesPerPage > 0 && m.CategoriesPerPage < n) {
    l.Count = m.CategoriesPerPage;
    // With 10 categories and 4 a page, a first category of 9 becomes 6, so the last page is always
    // full.
    l.First = std::clamp(m.FirstCategory, 0, n - l.Count);
  } else {
    l.First = 0;
    l.Count = n;
  }
  // Only the shown categories count, so the value axis can change as the page moves.
  const TRange range = ValueRange(m, l.Horizontal, l.First, l.Count);
  const double lineH = fm.height();
  // The value texts' extent decides the plot, the plot the ticks: a first guess of the ticks
  // along the whole area, then once more along the plot.
  Ticks(l, range, l.Horizontal ? iArea.width() : iArea.height(), l.Horizontal ? 80 : lineH * 2.5);
  double widestValue = 0;
  for (const QString& text : TickTexts(m, l.Ticks)) widestValue = std::max(widestValue, TextWidth(fm, text));
  const double widestCategory = WidestCategory(m, fm, l.First, l.Count);
  QRectF plot = iArea;
  if (l.Horizontal) {
    plot.setLeft(plot.left() + std::min(widestCategory, iArea.width() / 3) + Gap * 2);
    plot.setBottom(plot.bottom() - lineH - Gap);
    // The text of the last tick is centred on it and may stick out by half its width; standing
    // charts leave half a line at the top for the same reason.
    plot.setRight(plot.right() - widestValue / 2);
  } else {
    plot.setLeft(plot.left() + widestValue + Gap * 2);
    plot.setBottom(plot.bottom() - lineH - Gap);
    plot.setTop(plot.top() + lineH / 2);
    plot.setRight(plot.right() - Gap);
  }
  if (plot.width() <= 2 || plot.height() <= 2) return;
  l.Plot = plot;
  // This second pass sets the final Min, Max and Ticks, and ValuePixel is right only from here on.
  // The texts are made again below because the step may have changed.
  Ticks(l, range, l.Horizontal ? plot.width() : plot.height(), l.Horizontal ? widestValue + 3 * Gap : lineH * 2.5);
  const QStringList tickTexts = TickTexts(m, l.Ticks);
  for (std::size_t k = 0; k < l.Ticks.size(); ++k) {
    const QString& text = tickTexts[static_cast<qsizetype>(k)];
    const double at = l.ValuePixel(l.Ticks[k]);
    const double w = TextWidth(fm, text);
    if (l.Horizontal)
      l.ValueTexts.push_back({QRectF(at - w / 2, plot.bottom() + Gap, w + 1, lineH), text});
    else
      l.ValueTexts.push_back({QRectF(plot.left() - Gap * 2 - w, at - lineH / 2, w + 1, lineH), text});
  }
  const double length = l.Horizontal ? plot.height() : plot.width();
  l.Slot = l.Count > 0 ? length / l.Count : length;
  // Category texts that fit: every step-th, so that none overlaps the next.
  const double extent = l.Horizontal ? lineH + 2 : widestCategory + 2 * Gap;
  // Texts needing 60 pixels over slots of 25 give 60 / 25 = 2.4, so every third category is named.
  const int step = std::max(1, static_cast<int>(std::ceil(extent / std::max(l.Slot, 1e-9))));
  for (int i = 0; i < l.Count; i += step) {
    const double centre = l.CategoryCentre(l.First + i);
    const QString text = CategoryText(m, l.First + i);
    if (l.Horizontal) {
      const double w = std::min(widestCategory, iArea.width() / 3);
      l.CategoryTexts.push_back({QRectF(iArea.left(), centre - lineH / 2, w, lineH), text});
    } else {
      // A text may use the slots of the categories skipped after it, less a gap.
      const double w = std::min(l.Slot * step - Gap, MaxCategoryText + Gap);
      l.CategoryTexts.push_back({QRectF(centre - w / 2, plot.bottom() + Gap, w, lineH), text});
    }
  }
  // The points.
  std::vector<int> bars;
  for (int s = 0; s < static_cast<int>(m.Series.size()); ++s) {
    const auto& series = m.Series[Z(s)];
    if (series.Visible && IsAxisKind(series.Kind) && PlacedKind(series.Kind, l.Horizontal) != skLine &&
        PlacedKind(series.Kind, l.Horizontal) != skArea)
      bars.push_back(s);
  }
  // Looking at the first bar series is enough: in a lying chart all bars are skHorizBar, and in a
  // standing one PlacedKind makes them all skBar.
  const bool stackBars = !bars.empty() && StacksIn(m, PlacedKind(m.Series[Z(bars[0])].Kind, l.Horizontal));
  // Slots below three pixels have no room for space between categories. A slot of 30 gives a group
  // of 21; three series side by side get bars of 7, starting at -10.5, -3.5 and 3.5 from the
  // centre.
  const double group = l.Slot >= 3 ? l.Slot * BarShare : l.Slot;
  const double barWidth = stackBars || bars.empty() ? group : group / static_cast<double>(bars.size());
  // Counted from the first shown category (i), while Rects and Points go by the whole series (p).
  // The sums carry over from one series to the next, so the model's order is the order in the
  // stack.
  std::vector<double> pos(Z(l.Count), 0), neg(Z(l.Count), 0), areaSum(Z(l.Count), 0);
  const double zero = l.ValuePixel(0);
  int barPlace = 0;
  for (int s = 0; s < static_cast<int>(m.Series.size()); ++s) {
    const auto& series = m.Series[Z(s)];
    if (!series.Visible || !IsAxisKind(series.Kind)) continue;
    auto& sl = l.Series[Z(s)];
    sl.Shown = true;
    sl.Rects.assign(series.Values.size(), QRectF());
    const TSeriesKind kind = PlacedKind(series.Kind, l.Horizontal);
    if (kind == skBar || kind == skHorizBar) {
      const double offset = stackBars ? -group / 2 : -group / 2 + barWidth * barPlace++;
      for (int i = 0; i < l.Count; ++i) {
        const int p = l.First + i;
        const double v = ValueAt(series, p);
        // This also keeps p inside Rects, since ValueAt gives null past the end of the values.
        if (IsNull(v)) continue;
        double from = 0, to = v;
        if (stackBars) {
          // Positive and negative values grow apart from zero: 3, -2 and 4 give bars from 0 to 3,
          // 0 to -2 and 3 to 7.
          double& sum = v >= 0 ? pos[Z(i)] : neg[Z(i)];
          from = sum;
          to = sum += v;
        }
        const double a = l.ValuePixel(from), b = l.ValuePixel(to);
        const double c = l.CategoryCentre(p) + offset;
        sl.Rects[Z(p)] = l.Horizontal ? QRectF(std::min(a, b), c, std::abs(b - a), barWidth)
                                      : QRectF(c, std::min(a, b), barWidth, std::abs(b - a));
      }
      continue;
    }
    // Points of missing values, and of categories off the page, stay NaN.
    sl.Points.assign(series.Values.size(), QPointF(NullValue(), NullValue()));
    if (kind == skArea) sl.Feet.assign(series.Values.size(), zero);
    const bool stackArea = kind == skArea && StacksIn(m, skArea);
    for (int i = 0; i < l.Count; ++i) {
      const int p = l.First + i;
      const double v = ValueAt(series, p);
      if (IsNull(v)) continue;
      double top = v;
      if (stackArea) {
        // The foot is read before the sum grows, so it is the top of the area below. A missing
        // value adds nothing, and the next series rests on the same sum.
        sl.Feet[Z(p)] = l.ValuePixel(areaSum[Z(i)]);
        top = areaSum[Z(i)] += v;
      }
      const QPointF at(l.CategoryCentre(p), l.ValuePixel(top));
      sl.Points[Z(p)] = at;
      sl.Rects[Z(p)] = QRectF(at.x() - PointHalf, at.y() - PointHalf, 2 * PointHalf, 2 * PointHalf);
    }
  }
  if (l.Decimated()) Decimate(l, m);
}

}  // namespace

bool IsAxisKind(TSeriesKind iKind) { return iKind != skPie; }

bool StacksIn(const TChartModel& iModel, TSeriesKind iKind) {
  return iModel.Stacked && (iKind == skBar || iKind == skHorizBar || iKind == skArea);
}

// With Min 0, Max 100 and a plot 200 high whose bottom is at 300, the value 25 lies at 250.
// Nothing is clamped: a value outside the axis lands outside the plot.
double TChartLayout::ValuePixel(double iValue) const {
  const double f = (iValue - Min) / (Max - Min);
  return Horizontal ? Plot.left() + f * Plot.width() : Plot.bottom() - f * Plot.height();
}

double TChartLayout::CategoryCentre(int iCategory) const {
  // With First 4 and Slot 20, category 6 is centred 2.5 * 20 = 50 pixels into the plot.
  const double along = (static_cast<double>(iCategory - First) + 0.5) * Slot;
  return Horizontal ? Plot.top() + along : Plot.left() + along;
}

QString CategoryText(const TChartModel& iModel, int iCategory) {
  // A series may have more values than there are categories; the extra ones have no name.
  return iCategory >= 0 && iCategory < iModel.Categories.size() ? iModel.Categories[iCategory] : QString();
}

QString ValueText(const TChartModel& iModel, const TChartSeries& iSeries, double iValue) {
  return QString::fromStdString(
      client::FormatFloat(iSeries.Format.toStdString(), iValue, iModel.Decimal.unicode(), iModel.Thousands.unicode()));
}

QString MarkText(const TChartModel& iModel, int iSeries, int iPoint) {
  const auto& s = iModel.Series[Z(iSeries)];
  if (iPoint < 0 || iPoint >= static_cast<int>(s.Values.size())) return {};
  // A point's own caption comes before all else: it needs no Marks and shows even where the value
  // is null.
  if (iPoint < static_cast<int>(s.Captions.size()) && !s.Captions[Z(iPoint)].isEmpty()) return s.Captions[Z(iPoint)];
  if (!s.Marks || IsNull(s.Values[Z(iPoint)])) return {};
  if (s.Kind == skPie) return CategoryText(iModel, iPoint);
  return ValueText(iModel, s, s.Values[Z(iPoint)]);
}

QColor PointColor(const TChartModel& iModel, int iSeries, int iPoint) {
  const auto& s = iModel.Series[Z(iSeries)];
  // A fully transparent colour is still a valid one, so it is kept and does not fall back to the
  // series colour.
  if (iPoint >= 0 && iPoint < static_cast<int>(s.Colors.size()) && s.Colors[Z(iPoint)].isValid())
    return s.Colors[Z(iPoint)];
  if (s.Kind != skPie) return iModel.SeriesColor(iSeries);
  if (iModel.Palette.empty()) return model::PaletteQColor(iPoint);
  // Slices take the palette by their place and start over at its end: with 5 colours, slice 7 gets
  // colour 2.
  return iModel.Palette[Z(iPoint) % iModel.Palette.size()];
}

TChartLayout LayOut(const TChartModel& iModel, const QRectF& iBounds, const QFont& iFont) {
  TChartLayout l;
  l.Bounds = iBounds;
  // In pixels, so that a picture, a print and the screen measure and draw texts alike whatever
  // their dots an inch.
  l.Font = iFont;
  // Qt reports no positive pixel size for a font set in points, so the size in use is taken from
  // QFontInfo.
  if (l.Font.pixelSize() <= 0) l.Font.setPixelSize(std::max(1, QFontInfo(iFont).pixelSize()));
  // LayOutAxes and LayOutPies write here by the model's index, so the entries must exist even for
  // series that are never shown.
  l.Series.resize(iModel.Series.size());
  const QFontMetricsF fm(l.Font);
  QRectF area = iBounds.adjusted(Outer, Outer, -Outer, -Outer);
  // Nothing is left within the margins; the caller still gets the font and one entry for each
  // series.
  if (area.width() <= 0 || area.height() <= 0) return l;
  if (!iModel.Title.isEmpty()) {
    QFont bold = l.Font;
    bold.setBold(true);
    const double h = QFontMetricsF(bold).height() * 1.3;
    l.Title = QRectF(area.left(), area.top(), area.width(), h);
    area.setTop(area.top() + h + Gap);
  }
  if (iModel.Legend) LayOutLegend(l, iModel, area, fm);
  bool axes = false, pies = false;
  for (const auto& s : iModel.Series)
    if (s.Visible) (s.Kind == skPie ? pies : axes) = true;
  QRectF axisArea = area, pieArea = area;
  if (axes && pies) {
    // Beside axis series the pies take the right third.
    axisArea.setWidth(area.width() * 2 / 3);
    // Of 600 pixels the axis series keep 400, and the pies get the 196 that remain after the gap.
    pieArea.setLeft(axisArea.right() + Gap);
  }
  if (axes) LayOutAxes(l, iModel, axisArea, fm);
  if (pies) LayOutPies(l, iModel, pieArea, fm);
  return l;
}

}  // namespace zelq::charts

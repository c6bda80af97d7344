#pragma once
// Where every part of a chart goes at one size: plot, axes, category labels, each point's
// rectangle, pies, legend and title. The view lays a model out once per size and model, paints
// from it and answers clicks from it, so a click or a rectangle never asks the painter, and a
// picture at another size is a layout of its own, not a stretched copy.
#include <zelq/charts/ChartModel.h>

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <cmath>
#include <vector>

class QPainter;

namespace zelq::charts {

struct TAxisText {
  QRectF Rect;
  QString Text;
};

struct TPieSlice {
  int Point = -1;
  // Qt's angles in degrees: from three o'clock, counter-clockwise; a negative span turns clockwise.
  double Start = 0;
  double Span = 0;
};

struct TPieLayout {
  int Series = -1;
  QPointF Center;
  double Radius = 0;
  std::vector<TPieSlice> Slices;
};

struct TSeriesLayout {
  bool Shown = false;
  // One a value: a bar's rectangle, the square round a line or area point, a slice's bounding
  // box; empty where nothing is drawn (null, hidden, outside the shown categories).
  std::vector<QRectF> Rects;
  // Lines and areas: the point (NaN for a gap) and, for areas, the pixel of the area's foot.
  std::vector<QPointF> Points;
  std::vector<double> Feet;
  // Where the categories are narrower than two pixels: what each pixel column of the series
  // shows (the reach of its bars, of its line, of its area), made once with the layout so that
  // painting a large reply costs no more than a small one.
  std::vector<QRect> Columns;
};

struct TLegendEntry {
  int Series = -1;
  int Point = -1;  // a slice of the only pie; -1 for a series
  QRectF Mark;
  QRectF Text;
  QString Caption;
};

struct TChartLayout {
  QRectF Bounds;
  QRectF Title;
  QRectF Plot;  // empty without axis series
  bool Horizontal = false;
  int First = 0;
  int Count = 0;
  int Categories = 0;
  double Slot = 0;  // pixels a category takes along the category axis
  double Min = 0;
  double Max = 1;
  std::vector<double> Ticks;
  std::vector<TAxisText> ValueTexts;
  std::vector<TAxisText> CategoryTexts;
  std::vector<TSeriesLayout> Series;
  std::vector<TPieLayout> Pies;
  std::vector<TLegendEntry> Legend;
  QFont Font;

  // Categories narrower than two pixels are drawn per pixel column (their minimum and maximum).
  bool Decimated() const { return Slot < 2.0; }
  // The pixel of a value along the value axis.
  double ValuePixel(double iValue) const;
  // The centre of a category along the category axis.
  double CategoryCentre(int iCategory) const;
};

// The runs of points between gaps, in category order.
template <class F>
void ForEachRun(const TChartLayout& l, const TSeriesLayout& sl, F&& iRun) {
  int start = -1;
  const int end = l.First + l.Count;
  for (int p = l.First; p <= end; ++p) {
    const bool ok =
        p < end && p < static_cast<int>(sl.Points.size()) && !std::isnan(sl.Points[static_cast<std::size_t>(p)].x());
    if (ok && start < 0) start = p;
    if (!ok && start >= 0) {
      iRun(start, p);
      start = -1;
    }
  }
}

// Which series draw where (areas, bars, lines against the axes; pies beside them).
bool IsAxisKind(TSeriesKind iKind);
bool StacksIn(const TChartModel& iModel, TSeriesKind iKind);

TChartLayout LayOut(const TChartModel& iModel, const QRectF& iBounds, const QFont& iFont);
// Draws the laid-out model; the painter is left as it was.
void PaintChart(QPainter& iPainter, const TChartLayout& iLayout, const TChartModel& iModel);

// The series and point under iAt: the first series in order that has a point there.
struct TPlace {
  int Series = -1;
  int Point = -1;
};
TPlace PlaceAt(const TChartLayout& iLayout, const TChartModel& iModel, const QPointF& iAt);

// The value text of hints and marks.
QString ValueText(const TChartModel& iModel, const TChartSeries& iSeries, double iValue);
QString CategoryText(const TChartModel& iModel, int iCategory);
// The text drawn at a point: its own caption, else with marks on its value (a pie's category);
// empty where nothing is drawn.
QString MarkText(const TChartModel& iModel, int iSeries, int iPoint);
// A slice's colour: its own, else the palette's colour of its place.
QColor PointColor(const TChartModel& iModel, int iSeries, int iPoint);

}  // namespace zelq::charts

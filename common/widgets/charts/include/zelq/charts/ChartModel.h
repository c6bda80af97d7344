#pragma once
// What a chart shows, filled by every chart of both programs from its reply: categories, and
// series of one value a category. The view lays it out and draws it; nothing here knows a reply.
#include <zelq/model/CellDrawing.h>

#include <QColor>
#include <QString>
#include <QStringList>
#include <cmath>
#include <limits>
#include <vector>

namespace zelq::charts {

// How a series draws its values. Bars stand up (columns), HorizBar bars lie.
enum TSeriesKind { skArea, skBar, skHorizBar, skLine, skPie };

// The names the file forms and the driver use: "Area", "Bar", "HorizBar", "Line", "Pie".
QString SeriesKindName(TSeriesKind iKind);
// False when iName is none of the five (compared exactly).
bool SeriesKindOf(const QString& iName, TSeriesKind& oKind);

inline double NullValue() { return std::numeric_limits<double>::quiet_NaN(); }
inline bool IsNull(double iValue) { return std::isnan(iValue); }

struct TChartSeries {
  QString Caption;
  TSeriesKind Kind = skBar;
  // Invalid: the model's palette colour of the series' place.
  QColor Color;
  model::TPattern Pattern = model::ptNone;
  // In stacked bars and columns: neither brush nor pen, but its place in the stack is kept.
  bool Transparent = false;
  bool Visible = true;
  // Each point's value text drawn beside it, in the model's text colour.
  bool Marks = false;
  // The FormatFloat pattern of hints and marks.
  QString Format = QStringLiteral("#,##0");
  // One value a category; NullValue() is a gap (lines and areas break, bars and slices are left out).
  std::vector<double> Values;
  // The reply record of each point; empty: the point's index.
  std::vector<int> Records;
  // Optional, one a point: a caption drawn at the point in place of the value mark.
  std::vector<QString> Captions;
  // Optional, one a point: the point's own colour (an invalid one keeps the series colour, a
  // fully transparent one paints nothing there).
  std::vector<QColor> Colors;
  // Lines: from each point level to the next category, then straight up or down to its value.
  bool Stairs = false;
  int LineWidth = 2;

  // A point past the records (or every point without them) is its own record.
  int RecordOf(int iPoint) const {
    return iPoint >= 0 && static_cast<std::size_t>(iPoint) < Records.size() ? Records[static_cast<std::size_t>(iPoint)]
                                                                            : iPoint;
  }
};

struct TChartModel {
  // A name the driver shows for the layout ("Bar", "StackedColumn", "Multi" …); the view does
  // not read it.
  QString Diagram;
  QStringList Categories;
  std::vector<TChartSeries> Series;
  // Series of one kind (bars, horizontal bars, areas) stack on each other.
  bool Stacked = false;
  QString Title;
  bool Legend = true;
  // The hint ("category: value") of the point under the mouse.
  bool Hints = true;
  // A line round the whole chart in the Border colour.
  bool Frame = false;
  // The axes' lines, ticks and texts; off, the plot keeps its place.
  bool Axes = true;
  // 0: all categories at once; else the count shown, from FirstCategory, with a scroll bar.
  int CategoriesPerPage = 0;
  int FirstCategory = 0;
  QString AxisFormat = QStringLiteral("#,##0");
  QChar Decimal = QLatin1Char('.');
  QChar Thousands = QLatin1Char(',');
  // The look's colours (GetSkinColors).
  QColor Background = Qt::white;
  QColor Border = Qt::black;
  QColor Text = Qt::black;
  // Series colours by place, for series without their own.
  std::vector<QColor> Palette;
  // Hatches as the presenter draws them: its black-on-white pictures (CreatePatternBitmap), not
  // the text colour over the background.
  bool PictureHatch = false;
  // The driver's data also names, per series, whether it is active and each point's colour and
  // text (the charts whose points differ from their series: waterfalls).
  bool PointData = false;

  QColor SeriesColor(int iSeries) const;
};

}  // namespace zelq::charts

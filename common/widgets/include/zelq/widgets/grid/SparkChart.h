#pragma once
// The chart of one row of a spark grid (TSparkData), drawn into a cell or a printed cell: one
// series per value item over the row's keys, as areas, bars, lines or stacked bars, with the
// zero line when the row has values of both signs. Pure function; any thread that owns the
// painter.
#include <QColor>
#include <QPainter>
#include <QStringList>
#include <vector>

#include "zelq/data/SparkData.h"
#include "zelq/model/CellDrawing.h"

namespace zelq::widgets {

// A series' colours, each resolved already (none is "unset" here).
struct TSparkSeriesColors {
  QColor Color, Min, Max, Negative;
};

// Nothing for a row out of range or without series. The colours come in series order; a
// series without an entry is drawn in the palette colour of its position.
void DrawSparkRow(QPainter& iPainter, const QRectF& iRect, const data::TSparkData& iData, int iRow,
                  model::TSparkLayout iLayout, const std::vector<TSparkSeriesColors>& iColors,
                  const QColor& iZeroLine = QColor(0, 0, 0));

// The studio's series types ("stLine", "stPoint", "stArea", "stBar"): lines, points (a dot
// at each key), areas and bars. Points and lines mark a series' smallest and largest value and
// its negative values in their own colours where those differ from the series' colour.
enum TSparkSeriesType { stLine, stPoint, stArea, stBar };
const QStringList& SparkSeriesTypeNames();
void DrawSparkSeries(QPainter& iPainter, const QRectF& iRect, const data::TSparkData& iData, int iRow,
                     TSparkSeriesType iType, const std::vector<TSparkSeriesColors>& iColors,
                     const QColor& iZeroLine = QColor(0, 0, 0));

}  // namespace zelq::widgets

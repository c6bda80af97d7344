/*
 * Maps series kinds to and from their names through one table, and picks a series' colour: its
 * own, else one from the model's palette, else a shared default.
 */
#include <zelq/charts/ChartModel.h>

#include <array>

namespace zelq::charts {

namespace {
// Indexed by the enum's value both ways, so the order here must follow TSeriesKind.
constexpr std::array<const char*, 5> KindNames{"Area", "Bar", "HorizBar", "Line", "Pie"};
}

QString SeriesKindName(TSeriesKind iKind) { return QString::fromLatin1(KindNames[static_cast<std::size_t>(iKind)]); }

// An exact, case-sensitive match; oKind keeps its old value when none fits.
bool SeriesKindOf(const QString& iName, TSeriesKind& oKind) {
  for (std::size_t i = 0; i < KindNames.size(); ++i)
    if (iName == QLatin1String(KindNames[i])) {
      oKind = static_cast<TSeriesKind>(i);
      return true;
    }
  return false;
}

QColor TChartModel::SeriesColor(int iSeries) const {
  const auto& series = Series[static_cast<std::size_t>(iSeries)];
  if (series.Color.isValid()) return series.Color;
  if (Palette.empty()) return model::PaletteQColor(iSeries);
  // Wraps round: with three colours, series 4 takes entry 1.
  return Palette[static_cast<std::size_t>(iSeries) % Palette.size()];
}

}  // namespace zelq::charts

#include "zelq/client/PresenterChartLines.h"

#include <limits>

namespace zelq::client {

TChartPoints ChartPoints(const TCommandTable& iTable, const TChartRequest& iRequest, bool iNulls) {
  TChartData data = ReadChartData(iTable, iRequest, iNulls);
  TChartPoints p;
  const std::size_t records = data.Categories.size();
  p.Categories = std::move(data.Categories);
  std::size_t sent = 0;
  for (const int f : iRequest.SeriesFields) {
    std::vector<double>& values = p.Values.emplace_back(records, std::numeric_limits<double>::quiet_NaN());
    if (f < 0) continue;
    const std::vector<std::optional<double>>& points = data.Points[sent++];
    for (std::size_t r = 0; r < records; ++r)
      if (points[r]) values[r] = *points[r];
  }
  return p;
}

}  // namespace zelq::client

#include "zelq/client/PresenterChartLines.h"

#include <limits>

namespace zelq::client {

TChartPoints ChartPoints(const TCommandTable& iTable, const TChartRequest& iRequest, bool iNulls) {
  TChartPoints p;
  const int records = iTable.RecordCount(), fields = iTable.FieldCount();
  const double gap = std::numeric_limits<double>::quiet_NaN();
  TChartRequest labels;
  labels.LabelFields = iRequest.LabelFields;
  p.Categories = ReadChartData(iTable, labels, iNulls).Categories;
  // Calverin reads an empty cell as the number 0, which only a chart without Nulls leaves out.
  for (const int f : iRequest.SeriesFields) {
    std::vector<double>& values = p.Values.emplace_back(std::size_t(records), gap);
    if (f < 0 || f >= fields) continue;
    for (int r = 0; r < records; ++r) {
      const double v = iTable.Number(r, f);
      values[std::size_t(r)] = iNulls || v != 0 ? v : gap;
    }
  }
  return p;
}

}  // namespace zelq::client

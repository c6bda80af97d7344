/*
 * Builds the request lines of a chart and turns the reply table into categories and series values.
 * ChartRequestLines records which reply field belongs to each label and series, and ChartPoints
 * needs that same record to read the reply.
 */
#include "zelq/client/PresenterChartLines.h"

#include <limits>

#include "zelq/client/TextHelpers.h"

namespace zelq::client {
inline namespace presenter_chart {

TChartRequest ChartRequestLines(const TRecordsHead& iHead, const std::vector<TChartLabelLine>& iLabels,
                                const std::vector<TBinding>& iSeries) {
  TChartRequest r;
  r.Lines = ConsolidateRecordsHead(iHead);
  // Counts fields, not lines, as sort lines add no field. Two labels and the series double, text,
  // double give LabelFields {0, 1} and SeriesFields {2, -1, 3}.
  int field = 0;
  for (const TChartLabelLine& l : iLabels) {
    TBinding b;
    b.Kind = fkDimension;
    b.Field = l.Field;
    b.Caption = l.Caption;
    b.Format = l.Format;
    b.Sort = l.Sort;
    r.Lines.push_back(BindingLine(b));
    if (std::string sort = SortLine(b); !sort.empty()) r.Lines.push_back(std::move(sort));
    r.LabelFields.push_back(field++);
  }
  for (const TBinding& s : iSeries) {
    if (!IsDoubleKind(s.Kind)) {
      // The -1 keeps SeriesFields parallel to iSeries.
      r.SeriesFields.push_back(-1);
      continue;
    }
    r.Lines.push_back(BindingLine(s));
    if (std::string sort = SortLine(s); !sort.empty()) r.Lines.push_back(std::move(sort));
    r.SeriesFields.push_back(field++);
  }
  return r;
}

TChartPoints ChartPoints(const TCommandTable& iTable, const TChartRequest& iRequest, bool iNulls) {
  TChartPoints p;
  const int records = iTable.RecordCount(), fields = iTable.FieldCount();
  const double gap = std::numeric_limits<double>::quiet_NaN();
  p.Categories.reserve(std::size_t(records));
  std::string scratch;
  for (int r = 0; r < records; ++r) {
    std::string category;
    for (std::size_t l = 0; l < iRequest.LabelFields.size(); ++l) {
      if (l > 0) category += '/';
      const int f = iRequest.LabelFields[l];
      if (f >= 0 && f < fields) category += ValueOrText(iTable.AsText(r, f, scratch));
    }
    p.Categories.push_back(std::move(category));
  }
  for (const int f : iRequest.SeriesFields) {
    std::vector<double>& values = p.Values.emplace_back(std::size_t(records), gap);
    // A series without a field stays in the result as a full row of gaps, so later series keep
    // their positions.
    if (f < 0 || f >= fields) continue;
    for (int r = 0; r < records; ++r) {
      const double v = iTable.Number(r, f);
      // Without iNulls a zero is shown as a gap (NaN); with it, zero stays a value.
      values[std::size_t(r)] = iNulls || v != 0 ? v : gap;
    }
  }
  return p;
}

}  // namespace presenter_chart
}  // namespace zelq::client

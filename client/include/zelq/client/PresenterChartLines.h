#pragma once
// What Calverin's chart sends and how its reply becomes points, without Qt: the CONSOLIDATE
// RECORDS lines up to the visual formula and filter lines, the place of every label and series
// in the reply, and the categories and values read back from it. Pure functions of their
// arguments; any thread.
#include <string>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/DataLines.h"

namespace zelq::client {

// The studio's charts have types of these names of their own (ChartLines.h): this inline
// namespace keeps the two programs' types apart where one binary holds both, while callers
// still name them client::TChartRequest.
inline namespace presenter_chart {

struct TChartLabelLine {
  std::string Field, Caption, Format;
  TSortOrder Sort = soNone;
};

struct TChartRequest {
  TLines Lines;
  // Per label and per series: its field in the reply; -1 for a series that sends no number
  // line (a kind other than a number or a calculated number).
  std::vector<int> LabelFields, SeriesFields;
};

// The head, a DIMENSION line (and a SORT line when sorted) per label, then a number line (and a
// SORT line when sorted) per number series, in list order; the fields counted as sent.
TChartRequest ChartRequestLines(const TRecordsHead& iHead, const std::vector<TChartLabelLine>& iLabels,
                                const std::vector<TBinding>& iSeries);

struct TChartPoints {
  // One category a record, in reply order.
  std::vector<std::string> Categories;
  // Per series one value a record; a gap is NaN (so is every value of a series without a field).
  std::vector<std::vector<double>> Values;
};

// A record's category: each label's value reduced to its caption part (after the first "="),
// the parts joined by "/". A value is its field's number; without iNulls a 0 is a gap.
TChartPoints ChartPoints(const TCommandTable& iTable, const TChartRequest& iRequest, bool iNulls);

}  // namespace presenter_chart
}  // namespace zelq::client

#pragma once
// How Calverin's chart reads its reply: the request and the reply's records are the studio's
// chart lines (ChartLines.h); Calverin's series keep one value a record, a gap as NaN, and a
// series that sent no number line keeps a gap in every record. Pure functions; any thread.
#include <string>
#include <vector>

#include "zelq/client/ChartLines.h"

namespace zelq::client {

struct TChartPoints {
  // One category a record, in reply order.
  std::vector<std::string> Categories;
  // Per series one value a record; a gap is NaN (so is every value of a series without a field).
  std::vector<std::vector<double>> Values;
};

// A record's category: each label's value reduced to its caption part (after the first "="),
// the parts joined by "/". A value is its field's number; without iNulls a 0 is a gap.
TChartPoints ChartPoints(const TCommandTable& iTable, const TChartRequest& iRequest, bool iNulls);

}  // namespace zelq::client

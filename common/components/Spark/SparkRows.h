#pragma once
// What both programs' spark grids read from their CONSOLIDATE RECORDS reply and their Values
// collection: the rows of the reshaped reply, and the colours of every series the reply holds (a
// visible number value each). A colour left unset takes the palette colour of its value's place
// in Values, and the lowest, highest and negative points take the series colour. Where the
// programs differ is the spark grid's program: the studio stores its colours as TColor (unset:
// clDefault), Calverin as TAlphaColor (unset: black).
// User-interface thread only.
#include <memory>
#include <vector>

#include <QColor>
#include <QVariantList>

#include "zelq/client/SparkLines.h"
#include "zelq/data/SparkData.h"

namespace zelq::components {

enum TSparkProgram { spStudio, spPresenter };

struct TSparkSeries {
  int Item = -1;  // its value's place in Values
  QColor Color, Min, Max, Negative;
};

// The reply's rows by the places the request gave its chart, text and series fields; gives the
// number of rows (none without a reply).
int LoadSparkRows(data::TSparkData& oData, const std::shared_ptr<const client::TCommandTable>& iReply,
                  const client::TSparkRequest& iRequest);

// One entry per series of the request, in series order.
std::vector<TSparkSeries> SparkSeriesColors(const QVariantList& iValues, const client::TSparkRequest& iRequest,
                                            TSparkProgram iProgram);

}  // namespace zelq::components

#pragma once
// What the data windows read of the items filters their callers hand them: the dimensions
// with their chosen item names for the requests, and the lines a print is headed by.
// User-interface thread only.
#include <QStringList>
#include <vector>

#include "zelq/client/PreviewLines.h"

namespace zelq::model {
class TItemsFilter;
}

namespace zelq::studio {

std::vector<client::TPreviewFilter> FilterItems(const std::vector<model::TItemsFilter*>& iFilters);
// From the last filter to the first, each with a choice: its dimension and its entries.
QStringList FilterPrintLines(const std::vector<model::TItemsFilter*>& iFilters);

}  // namespace zelq::studio

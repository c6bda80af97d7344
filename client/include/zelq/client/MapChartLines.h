#pragma once
// What the map charts of both programs send and read, without Qt: the CONSOLIDATE RECORDS lines
// of one record per item of the reference dimension (the reference first, the number items
// after it, no sort), the colouring column the shown Value resolves to, the reply reduced to
// reference texts and numbers, the direct values, and the studio editor's item list with the
// rule that keeps areas when that list is not the whole dimension. Pure functions; any thread.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/DataLines.h"

namespace zelq::client {

struct TMapChartRequest {
  TLines Lines;
  // Per item: its field in the reply (1, 2 … after the reference at 0), -1 when it sends nothing.
  std::vector<int> Fields;
};

// The head, DIMENSION=[reference].[reference].[format] (field 0), then one line per number item
// in order; an item of another kind sends nothing and takes no field.
TMapChartRequest MapChartRequestLines(const TRecordsHead& iHead, std::string_view iReference,
                                      std::string_view iReferenceFormat, const std::vector<TBinding>& iItems);

// The column that colours the areas. Field -1: none (every area then has no record).
struct TMapChartColumn {
  int Field = -1;
  TDivision Division = dvDefault;
  std::string Format;  // the label format
};
// iValue empty (trimmed): the studio takes the first item (its field, division and format);
// Calverin reads field 1 with the first item's format and no division. Otherwise the item whose
// caption equals iValue (any case), else none. Without items there is none. The studio's labels
// fall back to "#,###0.00" where no item gives a format.
TMapChartColumn MapChartColumn(std::string_view iValue, const std::vector<TBinding>& iItems,
                               const std::vector<int>& iFields, bool iPresenter);

// The reply as the map chart reads it: field 0's text and iField's number per record (NaN for a
// null); empty without a result or a column.
struct TMapChartReply {
  std::vector<std::string> References;
  std::vector<double> Values;
};
TMapChartReply MapChartReply(const TCommandTable* iResult, int iField);

// A direct value: iField must be a result field unless iKind is dkCount; only the first filter
// line counts, its value part filtering the reference (field 0) whatever name it holds.
TValue DirectMapChartValue(const TCommandTable* iResult, TDirectKind iKind, std::string_view iField,
                           const std::vector<std::string>& iFilterLines, bool iUseNames);

// ---- the studio editor's items ----

inline constexpr int kMapChartItemsLimit = 10000;
// SHOW ITEMS, DIMENSION=[reference], MAXRECORDS=10000.
TLines MapChartItemsLines(std::string_view iReference);
// Whether an item list may drop the areas of the items it lacks: only a list that came back
// (iLoaded) and holds fewer than the limit is the whole dimension.
inline bool ItemsAreComplete(bool iLoaded, std::size_t iCount) {
  return iLoaded && iCount < std::size_t(kMapChartItemsLimit);
}

}  // namespace zelq::client

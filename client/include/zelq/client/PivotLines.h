#pragma once
// What the studio's pivot grid sends and keeps as text: CONSOLIDATE RECORDS with one line for
// every field in field order (hidden ones too: the user may show them again without a request),
// the words of its areas in the settings file, the section of a field there, and the order in
// which saved area indexes are given back. No SORT line is sent: the grid sorts by itself.
// Pure functions; any thread.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/DataLines.h"

namespace zelq::client {

// Ordinal order is that of the worksheet text's identifiers (PivotAreaNames).
enum TPivotFieldArea { faColumn, faRow, faFilter, faData };
// "faColumn", "faRow", "faFilter", "faData".
const std::vector<std::string>& PivotAreaNames();
// "Column", "Row", "Data"; faFilter and anything else "Filter".
std::string PivotAreaToText(TPivotFieldArea iArea);
// Trimmed, without case: "Column", "Row", "Data"; any other text (the empty one too) faFilter.
TPivotFieldArea TextToPivotArea(std::string_view iText);

// The head, then one line per field in order; field i of the result is the i-th field. A text
// field is asked for its greatest value (MAX), whatever its calculation and groups say.
TLines PivotRequest(const TRecordsHead& iHead, const std::vector<TBinding>& iFields);

// "Pivot_" + pivot + "_" + table + "_Field_" + uid.
std::string PivotFieldSection(std::string_view iPivot, std::string_view iTable, std::string_view iUid);

// The positions of iAreaIndexes in the order their indexes are to be set: sorted by the index
// written with five digits (a negative one with its sign first), equal texts in given order.
// Setting them one after the other in this order puts every field at its saved place.
std::vector<std::size_t> AreaIndexOrder(const std::vector<int>& iAreaIndexes);

}  // namespace zelq::client

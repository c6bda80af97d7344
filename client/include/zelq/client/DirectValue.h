#pragma once
// The values that tiles and direct links ask of a data component, read from the component's
// result table (all records, not what its view shows). A failure is reported in the value
// itself, as a text: "#Inactive" when the component holds no result (a null table),
// "#FieldNotFound: " and the name when no field or binding has that name, "#WrongField: " and
// the name when a filter field is not a text field, "#InvalidNumber: " and the 1-based record
// number when the record is outside the result. Pure functions; any thread that may read the
// table.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"

namespace zelq::client {

inline constexpr std::string_view kDirectInactive = "#Inactive";
inline constexpr std::string_view kDirectFieldNotFound = "#FieldNotFound: ";
inline constexpr std::string_view kDirectWrongField = "#WrongField: ";
inline constexpr std::string_view kDirectInvalidNumber = "#InvalidNumber: ";

// The data table's rule: iField must be a result field unless iKind is dkCount; each filter
// line (field name, "=", value) names a text field of the result.
TValue DirectTableValue(const TCommandTable* iTable, TDirectKind iKind, std::string_view iField,
                        const std::vector<std::string>& iFilterLines, bool iUseNames);
// The data tree's rule: only the first filter line counts, its value part filtering the field
// "TreeItem" (field 2) whatever name the line holds.
TValue DirectTreeValue(const TCommandTable* iTable, TDirectKind iKind, std::string_view iField,
                       const std::vector<std::string>& iFilterLines, bool iUseNames);
// One record's value of the field bound to the column with caption iCaption; iFieldIndex is
// that column's field, -1 when no column has that caption. iDimension gives the part after the
// first "=" (dimension values arrive as name=caption).
TValue DirectRecord(const TCommandTable* iTable, int iFieldIndex, std::string_view iCaption, int iRecord,
                    bool iDimension);
// The number of records as an Integer.
TValue DirectRecordCount(const TCommandTable* iTable);

}  // namespace zelq::client

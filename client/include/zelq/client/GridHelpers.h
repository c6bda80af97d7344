#pragma once
// Small routines that editors and administration windows use around their grids and dimension
// lists, Qt-free. Pure functions, except IsDateDimension, which sends one request.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/Session.h"

namespace zelq::client {

// Every string of iSource1 that iReference does not hold, then every such string of iSource2,
// in source order (a string in both sources comes twice). Strings are compared as the lists of
// the windows compare them: ASCII letters without case.
std::vector<std::string> AddMissingStrings(const std::vector<std::string>& iReference,
                                           const std::vector<std::string>& iSource1,
                                           const std::vector<std::string>& iSource2);

// The request that asks about a dimension: SHOW DIMENSION and its name.
std::vector<std::string> ShowDimensionRequest(std::string_view iDimension);
// True when a SHOW DIMENSION reply names a calendar dimension: its first record's
// "OriginalName" is exactly "Day", "Week", "Month", "Quarter", "HalfYear", "Year" or
// "OffsetYear".
bool IsDateDimensionReply(const TCommandTable& iTable);
// Sends the request without showing a failure; false on any failure.
bool IsDateDimension(IRequestRunner& iRunner, TConnection& iConnection, std::string_view iDimension);

}  // namespace zelq::client

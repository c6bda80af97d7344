#pragma once
// Periods derived from calendar items for query selections: an item shifted by an offset
// of its own units and widened to its year, year to date, rolling twelve months, offset
// year or offset year to date. Works on item numbers of one calendar kind; the dimension
// layer maps them to items (DimensionList.h). No state; any thread.
#include <cstdint>
#include <string_view>
#include <vector>

#include "zelq/dimensions/Calendar.h"

namespace zelq::dimensions {

enum TDateCalc { dcNone, dcYear, dcYearToDate, dcRolling, dcOffsetYear, dcOffsetYearToDate };

// NONE, YEAR, YEARTODATE, ROLLING, OFFSETYEAR, OFFSETYEARTODATE (trimmed, any case); false
// and dcNone for anything else.
bool ParseDateCalc(std::string_view iText, TDateCalc& oCalc);

// The numbers of the period of one item of a main calendar kind (Day .. OffsetYear), in
// the order of the period, limited to the calendar range, each once. Numbers of other
// kinds, and numbers that are no date of their kind, give just themselves (other kinds) or
// nothing (unreadable dates). The caller drops numbers that have no item.
void ExpandDateNumber(TDimensionKind iKind, std::int32_t iNumber, std::int32_t iOffset, TDateCalc iCalc,
                      std::int32_t iOffsetMonth, std::vector<std::int32_t>& ioNumbers);

}  // namespace zelq::dimensions

#pragma once
// The request lines of the calculation windows: the dimension list a calculation asks filters
// for (shown, set, moved), the run with its chosen items, a step's record, order and filters,
// the filter buttons' grid and the ".filter" file of a run's selections. Pure functions of their
// arguments; any thread may call them.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/Requests.h"

namespace zelq::client {

class TIniStore;

// A dimension of a calculation's list.
struct TCalculationDimension {
  std::string Name;
  bool Needed = false, Unique = false;
  bool operator==(const TCalculationDimension&) const = default;
};

// A filter's dimension with the item names chosen in it, in its order.
struct TCalculationFilter {
  std::string Dimension;
  std::vector<std::string> Items;
};

// "SHOW CALCULATION DIMENSIONS", "CALCULATION=[name]".
TLines CalculationDimensionsRequest(std::string_view iCalculation);
// "SET CALCULATION DIMENSIONS", the calculation, then "DIMENSION=[d].[True].[False]" a row.
TLines SetCalculationDimensionsRequest(std::string_view iCalculation, const std::vector<TCalculationDimension>& iRows);
// The rows of a reply's records in order: a dimension found in iDimensions (without regard to
// case) as iDimensions spells it; one that is not there is skipped.
std::vector<TCalculationDimension> KnownDimensions(const std::vector<TCalculationDimension>& iRecords,
                                                   const std::vector<std::string>& iDimensions);
// iRows with the names of iAdded appended as not needed and not unique, each one not yet a row
// (compared without regard to case, those appended a moment before too). oLast: the row of the
// last one appended, -1 when none was.
std::vector<TCalculationDimension> AddDimensions(std::vector<TCalculationDimension> iRows,
                                                 const std::vector<std::string>& iAdded, int& oLast);

// "RUN CALCULATION", the calculation, then "FILTER=[dimension].[item]" by filter and item in
// order; a filter without items adds nothing.
TLines RunCalculationRequest(std::string_view iCalculation, const std::vector<TCalculationFilter>& iFilters);
// The request as the run dialog shows it: its lines by line breaks, without a session line.
std::string CommandText(const TLines& iLines);

// The grid of a panel of n filter buttons: min(n, 6) columns, ceil(n / 6) rows (none for 0).
struct TButtonGrid {
  int Columns = 0, Rows = 0;
};
TButtonGrid FilterButtonGrid(int iCount);

// The ".filter" file: a section "Filter__" + dimension a button, its "Items" the selected item
// lines joined by tabs.
std::string FilterFileSection(std::string_view iDimension);
void WriteFilterFile(TIniStore& ioFile, const std::string& iDimension, const std::vector<std::string>& iLines);
// The lines of a button's section; false (nothing) when the file has no such section.
bool ReadFilterFile(const TIniStore& iFile, const std::string& iDimension, std::vector<std::string>& oLines);

// ---- steps ----

struct TStepTexts {
  std::string Name;
  std::vector<std::string> Captions;  // 1 … 10; missing ones empty
  std::string Table;
  bool CreateRecords = false;
};
// CREATE STEP "CALCULATION=[c]" "STEP=[name]", or EDIT STEP "CALCULATION=[c]" "STEP=[old]"
// "NAME=[name]"; then CAPTION1 … CAPTION10, "TABLE=[t]" and "CREATERECORDS=True"/"False".
// Texts as typed.
TLines StepRequest(bool iNew, std::string_view iCalculation, std::string_view iOld, const TStepTexts& iTexts);
// "MOVE STEP", the calculation, "STEP=[s]", "DIRECTION=[UP]" or "[DOWN]".
TLines MoveStepRequest(std::string_view iCalculation, std::string_view iStep, bool iUp);
// "SHOW STEP FILTERS", the calculation and the step.
TLines StepFiltersRequest(std::string_view iCalculation, std::string_view iStep);
// "SET STEP FILTERS", the calculation, the step, "FILTER=[dimension].[item]" by filter and item
// in order, then "DIMENSION=[d]" a dimension added from the run dialog, in order.
TLines SetStepFiltersRequest(std::string_view iCalculation, std::string_view iStep,
                             const std::vector<TCalculationFilter>& iFilters,
                             const std::vector<std::string>& iDimensions);

// A record of SHOW STEP FILTERS.
struct TStepFilterRecord {
  std::string Kind, Param1, Param2, Caption;
};
// The item lines ("item=caption") of the records of kind "Item" whose dimension is exactly
// iDimension, in reply order.
std::vector<std::string> StepFilterItems(const std::vector<TStepFilterRecord>& iRecords, std::string_view iDimension);
// Some record of kind "Dimension" names iDimension (trimmed, without regard to case).
bool StepAddsDimension(const std::vector<TStepFilterRecord>& iRecords, std::string_view iDimension);

}  // namespace zelq::client

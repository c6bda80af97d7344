/*
 * Builds the line lists that the calculation and step commands send, and converts rows, filters
 * and saved selections to and from the forms around them. Each request starts from the same two
 * lines, the command text and the CALCULATION name, and then appends its own lines in a fixed
 * order. No state is kept between calls: rows and filters come in as arguments and results go out
 * as new values, while the filter file functions work on the store that the caller hands in.
 */
#include "zelq/client/CalculationLines.h"

#include <algorithm>

#include "zelq/client/AdminLines.h"
#include "zelq/client/CommandTable.h"
#include "zelq/client/FilterLines.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/TextHelpers.h"

namespace zelq::client {

namespace {

TLines Head(std::string_view iCommand, std::string_view iCalculation) {
  return {std::string(iCommand), NameLine("CALCULATION", iCalculation)};
}

// One line is written for each item, so a filter without items leaves no trace in the request.
// Dimension A with the items x and y gives FILTER=[A].[x] and FILTER=[A].[y].
void AddFilterLines(TLines& ioLines, const std::vector<TCalculationFilter>& iFilters) {
  for (const TCalculationFilter& f : iFilters)
    for (const std::string& item : f.Items) ioLines.push_back("FILTER=[" + f.Dimension + "].[" + item + "]");
}

}  // namespace

TLines CalculationDimensionsRequest(std::string_view iCalculation) {
  return Head("SHOW CALCULATION DIMENSIONS", iCalculation);
}

TLines SetCalculationDimensionsRequest(std::string_view iCalculation, const std::vector<TCalculationDimension>& iRows) {
  TLines lines = Head("SET CALCULATION DIMENSIONS", iCalculation);
  for (const TCalculationDimension& r : iRows)
    lines.push_back("DIMENSION=[" + r.Name + "].[" + BoolToText(r.Needed) + "].[" + BoolToText(r.Unique) + "]");
  return lines;
}

// The result follows the order of iRecords but takes the spelling of the names from iDimensions.
// Records whose name is not in iDimensions are dropped.
std::vector<TCalculationDimension> KnownDimensions(const std::vector<TCalculationDimension>& iRecords,
                                                   const std::vector<std::string>& iDimensions) {
  std::vector<TCalculationDimension> rows;
  for (const TCalculationDimension& r : iRecords)
    for (const std::string& d : iDimensions)
      if (SameTextNoTrim(d, r.Name)) {
        rows.push_back({d, r.Needed, r.Unique});
        // Stops at the first match, so a name that occurs twice in iDimensions still gives one row
        // per record.
        break;
      }
  return rows;
}

// Works on its own copy of the rows. oLast is the index of the last row appended, or -1 when
// nothing was new.
std::vector<TCalculationDimension> AddDimensions(std::vector<TCalculationDimension> iRows,
                                                 const std::vector<std::string>& iAdded, int& oLast) {
  oLast = -1;
  for (const std::string& name : iAdded) {
    bool listed = false;
    // Looks through the growing list, so a name repeated within iAdded is appended once. With the
    // row A and the added names B, B, A, only B is appended and oLast is 1.
    for (const TCalculationDimension& r : iRows) listed = listed || SameTextNoTrim(r.Name, name);
    if (listed) continue;
    iRows.push_back({name, false, false});
    oLast = int(iRows.size()) - 1;
  }
  return iRows;
}

TLines RunCalculationRequest(std::string_view iCalculation, const std::vector<TCalculationFilter>& iFilters) {
  TLines lines = Head("RUN CALCULATION", iCalculation);
  AddFilterLines(lines, iFilters);
  return lines;
}

std::string CommandText(const TLines& iLines) {
  std::string text;
  for (const std::string& l : iLines) {
    // Lines that begin with exactly "UID=" stay out of the text; the same letters further along a
    // line do not count.
    if (l.rfind("UID=", 0) == 0) continue;
    if (!text.empty()) text += '\n';
    text += l;
  }
  return text;
}

// The first value is the count capped at six, the second the count divided by six and rounded up.
// A count of 13 gives 6 and (13 + 5) / 6 = 3, a count of 4 gives 4 and 1.
TButtonGrid FilterButtonGrid(int iCount) {
  if (iCount <= 0) return {};
  return {std::min(iCount, 6), (iCount + 5) / 6};
}

// Both WriteFilterFile and ReadFilterFile take the section name from here, which keeps them on the
// same section.
std::string FilterFileSection(std::string_view iDimension) { return StudioFilterSection("", iDimension); }

void WriteFilterFile(TIniStore& ioFile, const std::string& iDimension, const std::vector<std::string>& iLines) {
  ioFile.WriteString(FilterFileSection(iDimension), "Items", SelectionToSetting(iLines));
}

// oLines is emptied first, so a missing section returns false together with an empty list and not
// the caller's old lines.
bool ReadFilterFile(const TIniStore& iFile, const std::string& iDimension, std::vector<std::string>& oLines) {
  oLines.clear();
  const std::string section = FilterFileSection(iDimension);
  if (!iFile.SectionExists(section)) return false;
  oLines = SettingToSelection(iFile.ReadString(section, "Items", ""));
  return true;
}

// ---- steps ----

TLines StepRequest(bool iNew, std::string_view iCalculation, std::string_view iOld, const TStepTexts& iTexts) {
  TLines lines = Head(iNew ? "CREATE STEP" : "EDIT STEP", iCalculation);
  // A new step is named by STEP itself. For an existing one STEP carries the old name, which
  // identifies it, and NAME the new one; iOld is not used for a new step.
  if (iNew) {
    lines.push_back(NameLine("STEP", iTexts.Name));
  } else {
    lines.push_back(NameLine("STEP", iOld));
    lines.push_back(NameLine("NAME", iTexts.Name));
  }
  // Writes exactly kCaptionCount lines, numbered from 1. Captions missing from the texts are sent
  // empty, and any beyond the count are not sent.
  for (int i = 0; i < kCaptionCount; ++i)
    lines.push_back(NameLine("CAPTION" + std::to_string(i + 1),
                             std::size_t(i) < iTexts.Captions.size() ? iTexts.Captions[std::size_t(i)] : ""));
  lines.push_back(NameLine("TABLE", iTexts.Table));
  lines.push_back("CREATERECORDS=" + BoolToText(iTexts.CreateRecords));
  return lines;
}

TLines MoveStepRequest(std::string_view iCalculation, std::string_view iStep, bool iUp) {
  TLines lines = Head("MOVE STEP", iCalculation);
  lines.push_back(NameLine("STEP", iStep));
  lines.push_back(NameLine("DIRECTION", iUp ? "UP" : "DOWN"));
  return lines;
}

TLines StepFiltersRequest(std::string_view iCalculation, std::string_view iStep) {
  TLines lines = Head("SHOW STEP FILTERS", iCalculation);
  lines.push_back(NameLine("STEP", iStep));
  return lines;
}

TLines SetStepFiltersRequest(std::string_view iCalculation, std::string_view iStep,
                             const std::vector<TCalculationFilter>& iFilters,
                             const std::vector<std::string>& iDimensions) {
  TLines lines = Head("SET STEP FILTERS", iCalculation);
  lines.push_back(NameLine("STEP", iStep));
  AddFilterLines(lines, iFilters);
  for (const std::string& d : iDimensions) lines.push_back(NameLine("DIMENSION", d));
  return lines;
}

// The dimension must match exactly, including case. An item with Param2 "N1" and Caption "North"
// becomes "N1=North".
std::vector<std::string> StepFilterItems(const std::vector<TStepFilterRecord>& iRecords, std::string_view iDimension) {
  std::vector<std::string> lines;
  for (const TStepFilterRecord& r : iRecords)
    if (r.Kind == "Item" && r.Param1 == iDimension) lines.push_back(r.Param2 + "=" + r.Caption);
  return lines;
}

bool StepAddsDimension(const std::vector<TStepFilterRecord>& iRecords, std::string_view iDimension) {
  for (const TStepFilterRecord& r : iRecords)
    if (r.Kind == "Dimension" && SameTrimmedText(r.Param1, iDimension)) return true;
  return false;
}

}  // namespace zelq::client

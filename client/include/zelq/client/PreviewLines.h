#pragma once
// What the data preview window sends, Qt-free: the stored records of a table under its filters
// (SHOW RECORDS), one edited cell (SET RECORD), the focused record or every record under the
// filters deleted (DELETE RECORDS), and whether a reply fits the window's columns.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/DataLines.h"

namespace zelq::client {

// One filter of the window: its dimension and its chosen item names, sorted.
struct TPreviewFilter {
  std::string Dimension;
  std::vector<std::string> Items;
};

// The filter lines: for each filter in order, one FILTER line a chosen item.
TLines PreviewFilterLines(const std::vector<TPreviewFilter>& iFilters);

TLines PreviewRequest(std::string_view iTable, std::string_view iMaxRecords, bool iNulls,
                      const std::vector<TPreviewFilter>& iFilters, const std::vector<std::string>& iDimensions,
                      const std::vector<std::string>& iDoubles, const std::vector<std::string>& iStrings);

// The reply fits when it has the dimensions, the numbers and the texts in that order, one field
// each, the dimensions and texts as text fields and the numbers as number fields.
bool PreviewReplyFits(const TCommandTable& iReply, std::size_t iDimensions, std::size_t iDoubles, std::size_t iStrings);

// The part of a dimension value ("name=caption") before the first "=".
std::string_view ItemName(std::string_view iValue);

// iItems: the item name of each dimension of the record, in the order of iDimensions. iValue
// is written as it stands (numbers already in the exchange format).
TLines PreviewSetRecord(std::string_view iTable, const std::vector<std::string>& iDimensions,
                        const std::vector<std::string>& iItems, std::string_view iField, std::string_view iValue);
TLines PreviewDeleteRecord(std::string_view iTable, const std::vector<std::string>& iDimensions,
                           const std::vector<std::string>& iItems);
TLines PreviewDeleteRecords(std::string_view iTable, const std::vector<TPreviewFilter>& iFilters);

// ---- the modify and sums windows ----

// What a row of the modify window does to its field.
enum TModifyKind { mkNone, mkValue, mkFactor, mkPercent, mkTarget, mkDistribution, mkCopy };
struct TModifyRow {
  std::string Field;
  bool Number = true;  // a numeric field; else a text field
  TModifyKind Modify = mkNone;
  double Value = 0;  // the numeric rows' number (a percent as typed: 250 for 2.5)
  std::string Text;  // the text rows' value, and the field a copy comes from
};
// Nothing when no row does anything.
TLines ModifyRequest(std::string_view iTable, const std::vector<TPreviewFilter>& iFilters,
                     const std::vector<TModifyRow>& iRows);
TLines SumsRequest(std::string_view iTable, const std::vector<TPreviewFilter>& iFilters,
                   const std::vector<std::string>& iDoubles);

// The copy window's destination rows, one a field of the destination table.
enum TCopyFieldKind { cfDimension, cfDouble, cfString };
enum TCopyDimension { cdAdopt, cdFixed, cdDistribution };
enum TCopyModify { cmNone, cmSum, cmFactor, cmPercent, cmTarget, cmMin, cmMax, cmCount };
struct TCopyRecordsRow {
  std::string Field;
  TCopyFieldKind Kind = cfDimension;
  TCopyDimension Dimension = cdAdopt;  // dimension rows
  std::string Source;                  // numeric and text rows: the source field; empty: none
  TCopyModify Modify = cmNone;
  std::string Item;   // dimension rows: the fixed item or the distribution, as the cell holds it
  double Number = 0;  // a factor, a target, or a percent as typed (50 for a factor of 0.5)
};
// COPY RECORDS from the source's records under the filters into the destination; a row that
// takes nothing, or a modification its kind does not allow, adds no line.
TLines CopyRequest(std::string_view iSource, std::string_view iDestination, bool iAdd, int iDateOffset,
                   const std::vector<TPreviewFilter>& iFilters, const std::vector<TCopyRecordsRow>& iRows);

}  // namespace zelq::client

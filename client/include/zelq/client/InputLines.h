#pragma once
// What the data input window sends, Qt-free: the rows of one dimension of a table under one
// chosen item per other dimension (SHOW DIMENSION RECORDS), one typed cell (SET RECORD), the
// stored records of selected rows or every record under the chosen items (DELETE RECORDS), the
// check of a reply against the window's columns and the texts of its cells.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/DataLines.h"

namespace zelq::client {

// One single-item button of the window: its dimension and the chosen item's name (empty: none
// chosen).
struct TInputFilter {
  std::string Dimension, Item;
};

// False (and no lines) while a filter has no item: nothing is sent then.
bool InputFilterLines(const std::vector<TInputFilter>& iFilters, const char* iKey, TLines& ioLines);

bool InputRecordsRequest(std::string_view iTable, std::string_view iDimension, std::string_view iFind,
                         std::string_view iMaxRecords, const std::vector<TInputFilter>& iFilters, TLines& oLines);

// iValue as it is written: a number already in the exchange format.
bool InputSetRecord(std::string_view iTable, std::string_view iDimension, std::string_view iItem,
                    const std::vector<TInputFilter>& iFilters, std::string_view iField, std::string_view iValue,
                    TLines& oLines);

// The request without row lines deletes every record under the filters; iItems are the rows'
// item names (rows without a stored record already left out).
bool InputDeleteRecords(std::string_view iTable, const std::vector<TInputFilter>& iFilters, std::string_view iDimension,
                        const std::vector<std::string>& iItems, TLines& oLines);

// The reply fits the window's columns when it holds "RecordExists" (Boolean) and "Item" (text)
// first, then the numbers and the texts in that order, one field each, of their types.
bool InputReplyFits(const TCommandTable& iReply, std::size_t iDoubles, std::size_t iStrings);

// A typed number: the exchange text of what the user's locale read (iParsed), "0" for an
// emptied cell. False for a text that is no finite number.
bool InputNumberText(bool iEmpty, bool iParsed, double iValue, std::string& oText);

// The grid's text of an "Item" value ("name=caption"): the name alone without caption, the
// caption alone when one begins with the other (any case), else "name (caption)".
std::string InputItemText(std::string_view iValue);

}  // namespace zelq::client

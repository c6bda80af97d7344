#pragma once
// The workbook's stored text: UTF-8 lines ending in CR LF, "ZELQBOOK 1" first, then one record a
// line. A record is TAB-separated fields, its fixed fields first, then Key=value settings; "\\",
// "\t", "\r" and "\n" escape those characters inside a field. Settings at their defaults are not
// written; records and keys this version does not know are skipped when read.
#include <cstddef>
#include <string>
#include <string_view>

#include "zelq/sheet/Workbook.h"

namespace zelq::sheet {

struct TBookReadReport {
  std::size_t Records = 0;  // records taken in
  std::size_t Skipped = 0;  // records left out: unknown, malformed or out of the sheet
};

// Replaces the workbook's sheets, names and options with the text's. False, the workbook left
// as it was, when the text does not start with the header line. Otherwise every sound record
// is read and the rest skipped; formulas are recalculated at the end.
bool ReadBookData(std::string_view iText, TWorkbook& ioBook, TBookReadReport* oReport = nullptr);

// The stored text: the bytes read when the workbook still writes what it wrote after reading
// them, else a fresh text.
std::string WriteBookData(const TWorkbook& iBook);

// Always the fresh text of the model as it is.
std::string BookDataText(const TWorkbook& iBook);

}  // namespace zelq::sheet

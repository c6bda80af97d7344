#pragma once
// The workbook's files: XLSX, XLTX, ODS and CSV read through orcus into a workbook (the
// OpenFormula references of ODS converted to A1), XLS and XLT values through freexl; XLSX and
// XLTX written through libxlsxwriter (values, formulas in the "," grammar with their results,
// number formats, fonts and fills, merges, names, comments, pictures), and the active sheet's used range
// as TXT, CSV, HTML or XML texts. Standard C++ only; no global state, any thread.
#include <string>

#include "zelq/sheet/Workbook.h"

namespace zelq::sheetio {

enum TFileKind { fkUnknown, fkXlsx, fkXltx, fkOds, fkCsv, fkXls, fkXlt, fkTxt, fkHtml, fkXml };

// By the extension, any case.
TFileKind FileKindOf(const std::string& iPath);
bool CanImport(TFileKind iKind);
bool CanExport(TFileKind iKind);

// The file's sheets, cells, formulas, styles, merges, names and (XLSX, ODS) comments in place
// of the workbook's. The workbook
// changes only when the whole file was read: otherwise it is left as it was and oError holds
// the reason ("Unable to import file" and the reader's words).
bool ImportFile(const std::string& iPath, sheet::TWorkbook& ioBook, std::string& oError);

// Writes the workbook (XLSX, XLTX) or its active sheet's used range as shown texts (TXT: tab
// separated, CSV: "," with quotes where needed, HTML: a table, XML: rows of cells). A file that
// cannot be written gives false and the reason.
bool ExportFile(const sheet::TWorkbook& iBook, const std::string& iPath, std::string& oError);

// The text a cell's value shows in the exchange texts: numbers in up to 15 digits, TRUE/FALSE,
// error literals, "" for empty.
std::string ShownText(const sheet::TValue& iValue);

// The text the cell shows: its number under the cell's number format (dates in English words,
// "." decimals), nothing for a zero while the workbook hides zeros, other values as above.
std::string ShownText(const sheet::TWorkbook& iBook, std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn);

}  // namespace zelq::sheetio

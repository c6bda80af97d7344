#pragma once
// The workbook's files: XLSX, XLTX, ODS and CSV read through orcus into a workbook (the
// OpenFormula references of ODS converted to A1), XLS and XLT values through freexl; XLSX and
// XLTX written through libxlsxwriter (values, formulas in the "," grammar with their results,
// number formats, fonts and fills, merges, names, comments, pictures, column widths and row
// heights with the hidden ones), and the active sheet's used range
// as TXT, CSV, HTML or XML texts. Standard C++ only; no global state, any thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "zelq/sheet/Workbook.h"

namespace zelq::sheetio {

enum TFileKind { fkUnknown, fkXlsx, fkXltx, fkOds, fkCsv, fkXls, fkXlt, fkTxt, fkHtml, fkXml };

// How the exchange texts (TXT, CSV, HTML, XML) spell a cell and read a number. The workbook
// files themselves never depend on it. Empty members: the invariant form below ("." decimals,
// English date words); the program gives the user's (zelq/sheetio/UserTexts.h).
struct TExchangeTexts {
  // The text the cell shows.
  std::function<std::string(const sheet::TWorkbook&, std::int32_t, std::int32_t, std::int32_t)> Shown;
  // A number as the user writes it; nothing when the text is none. A CSV field it does not
  // read is read as typed into a cell in the invariant form.
  std::function<std::optional<double>(std::string_view)> Number;
};

// By the extension, any case.
TFileKind FileKindOf(const std::string& iPath);
bool CanImport(TFileKind iKind);
bool CanExport(TFileKind iKind);

// The file's sheets, cells, formulas, styles, merges, names, column widths and row heights
// with the hidden ones, and (XLSX, ODS) comments in place of the workbook's; a CSV field the
// texts' Number reads is that number. The workbook
// changes only when the whole file was read: otherwise it is left as it was and oError holds
// the reason ("Unable to import file" and the reader's words).
bool ImportFile(const std::string& iPath, sheet::TWorkbook& ioBook, std::string& oError,
                const TExchangeTexts& iTexts = {});

// Writes the workbook (XLSX, XLTX) or its active sheet's used range as shown texts (TXT: tab
// separated, CSV: "," with quotes where needed, HTML: a table, XML: rows of cells). A file that
// cannot be written gives false and the reason.
bool ExportFile(const sheet::TWorkbook& iBook, const std::string& iPath, std::string& oError,
                const TExchangeTexts& iTexts = {});

// The text a cell's value shows in the exchange texts: numbers in up to 15 digits, TRUE/FALSE,
// error literals, "" for empty.
std::string ShownText(const sheet::TValue& iValue);

// The text the cell shows: its number under the cell's number format (dates in English words,
// "." decimals), nothing for a zero while the workbook hides zeros, other values as above.
std::string ShownText(const sheet::TWorkbook& iBook, std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn);

}  // namespace zelq::sheetio

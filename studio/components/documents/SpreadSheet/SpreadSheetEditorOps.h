#pragma once
// What the spreadsheet editor computes itself, apart from its window: reference texts for the
// formula line, the F4 cycle, the edits of the fill, Sum, Convert to values and number format
// commands, and the insertion of a function call into the line. Everything here works on a
// workbook and a line's text, so the rules are tested without a window.
//
// User-interface thread only (it shares the editor's workbook).
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "zelq/sheet/Workbook.h"

namespace zelq::studio::sheetedit {

// Flags of a reference text: the column absolute, the row absolute, the sheet's name in front.
inline constexpr int rfAbsColumn = 1;
inline constexpr int rfAbsRow = 2;
inline constexpr int rfSheet = 4;

// The area as the formula line writes it: one cell alone, two corners with ":", the sheet's
// caption in single quotes and "!" in front with rfSheet; in R1C1 seen from iHost.
QString ReferenceText(const sheet::TArea& iArea, int iFlags, const QString& iSheetCaption = {}, bool iR1C1 = false,
                      sheet::TCell iHost = {});

// An area over whole columns ends at the sheet's last used row, one over whole rows at its last
// used column; nothing when the sheet has no cell there.
std::optional<sheet::TArea> LimitAreaToUsedRange(const sheet::TSheet& iSheet, const sheet::TArea& iArea);

// A text in the line with its selection.
struct TLineText {
  QString Text;
  int Start = 0;
  int Length = 0;
};

// F4: the cell reference at the selection cycles A1, $A$1, A$1, $A1, A1. Nothing for a sheet's
// name (a "!" follows), for a token that is no cell reference, or with R1C1 references.
std::optional<TLineText> ToggleAbsoluteReference(const TLineText& iLine, bool iR1C1);

// A click on a cell during editing writes its reference only in a formula (the line starts with
// "=") where an operator or an opening parenthesis stands before the caret.
bool ReferenceExpected(const QString& iText, int iCaret);

// Writes iInsert over the selection, "=" first when the line is then empty; oLength is how many
// characters went in, the "=" counted.
TLineText InsertIntoLine(const TLineText& iLine, const QString& iInsert, int& oLength);

// Writes what the designer typed into a cell: "=" starts a formula (read in R1C1 when the
// workbook shows R1C1), other texts become numbers, logicals, errors or texts. A formula that
// does not read is kept as its text, so nothing typed is lost; false with oMessage then.
bool WriteInput(sheet::TWorkbook& ioBook, int iSheet, int iRow, int iColumn, const QString& iText, bool iR1C1,
                QString& oMessage);

enum TFillDirection { fdDown, fdRight, fdUp, fdLeft };
// Copies the area's first row (column) over the others, formulas cloned with their relative
// references moved, conditional formats grown over them. False with the message for more than
// one area.
bool Fill(sheet::TWorkbook& ioBook, int iSheet, const std::vector<sheet::TArea>& iAreas, TFillDirection iDirection,
          QString& oMessage);

// Conditional formats go with the cells they cover. On the clipboard each rule over the copied
// area is one line after the cells' lines: "Rule", its part of the area, its kind, operator,
// operands (seen from that part's top-left cell), fill, font colour and bold.
QStringList CopiedRules(const sheet::TWorkbook& iBook, int iSheet, const sheet::TArea& iCopied);
bool IsRuleLine(const QString& iLine);
// Pasting the clipboard's lines (the first is its head, "ZELQCELLS 1" and the copied area's
// top, left, bottom and right) at iAt: the rules that covered the pasted cells go, the copied ones
// cover them with their relative references moved along. Lines that do not read are passed over.
void PasteRules(sheet::TWorkbook& ioBook, int iSheet, const QStringList& iLines, sheet::TCell iAt);
// Clear Formats, Clear All, Cut: the rules leave the areas (a rule partly over them keeps the rest).
void ClearRules(sheet::TWorkbook& ioBook, int iSheet, const std::vector<sheet::TArea>& iAreas);

// The Sum button's family: one row gets the function over the numbers above each cell, several
// rows get it in the cell below each column. iName is the function's name ("SUM").
void InsertAutoFunction(sheet::TWorkbook& ioBook, int iSheet, const std::vector<sheet::TArea>& iAreas,
                        const QString& iName, bool iR1C1);

// Every formula of the areas becomes its current value.
void ConvertToValues(sheet::TWorkbook& ioBook, int iSheet, const std::vector<sheet::TArea>& iAreas);

// The cells of the selection that a style change reaches, each area cut to the used range;
// false when more than iLimit cells would be touched.
bool SelectedCells(const sheet::TWorkbook& iBook, int iSheet, const std::vector<sheet::TArea>& iAreas,
                   std::vector<sheet::TCell>& oCells, std::size_t iLimit = 1000000);

// Changes the style of every selected cell (missing cells included) through iChange. False when
// the selection is too big, nothing changed then.
bool ChangeStyles(sheet::TWorkbook& ioBook, int iSheet, const std::vector<sheet::TArea>& iAreas,
                  const std::function<void(sheet::TStyle&)>& iChange);
bool SetFormatCode(sheet::TWorkbook& ioBook, int iSheet, const std::vector<sheet::TArea>& iAreas, const QString& iCode);

// The Number button's codes by item name ("MenuNumberDecimal2"); the currencies come from
// CurrencyFormat, Custom from its dialog: both give an empty text here.
QString NumberFormatCode(const QString& iItem);
// The currency template (0 symbol before, 1 after, 2 before with a blank, 3 after with a
// blank, others as 0) with iDecimals (0 … 2), "?" replaced by the symbol.
QString CurrencyFormat(int iCurrencyFormat, int iDecimals, const QString& iSymbol);

// The font size box's text as a size: 11 for no number, held to 1 … 256.
int FontSizeOf(const QString& iText);

// The selection's common font and colours: a mixed name is empty, a mixed size -1, mixed or
// missing colours kNoColor.
using sheet::kNoColor;  // the styles' own "no colour"
struct TFontState {
  QString Name;
  int Size = 0;
  std::uint32_t BackColor = kNoColor;
  std::uint32_t FontColor = kNoColor;
};
TFontState CommonFont(const sheet::TWorkbook& iBook, int iSheet, sheet::TCell iFocused,
                      const std::vector<sheet::TArea>& iAreas, const QString& iDefaultFont, int iDefaultSize);

// Every row (column) of the selected areas, each cut to the used range, gets the size.
void SetSelectionRowColumnSize(sheet::TSheet& ioSheet, const std::vector<sheet::TArea>& iAreas, bool iRows, int iSize);

// A picture's area from its top left cell over iColumns and iRows, held to the sheet's end
// (at least one cell).
sheet::TArea PictureArea(sheet::TCell iFrom, int iColumns, int iRows);
// The columns and rows from iFrom that the shown sizes need to cover iWidth x iHeight pixels
// (the picture at its own size); at least one each, at most up to the sheet's end.
std::pair<int, int> PictureSpan(const sheet::TSheet& iSheet, sheet::TCell iFrom, int iWidth, int iHeight);
// The shown width and height of an area in pixels (hidden rows and columns count nothing).
std::pair<int, int> AreaPixels(const sheet::TSheet& iSheet, const sheet::TArea& iArea);

// A colour gallery's custom colours as the settings keep them: Windows colour values
// (blue-green-red) joined by ","; reading skips what is no colour and keeps at most iLimit.
QString CustomColorsText(const std::vector<std::uint32_t>& iColors);
std::vector<std::uint32_t> CustomColorsOf(const QString& iText, int iLimit);
// iColor put first among the custom colours, an earlier equal one dropped, the oldest beyond
// iLimit gone.
void AddCustomColor(std::vector<std::uint32_t>& ioColors, std::uint32_t iColor, int iLimit);

// The link wizard's call. The kind comes from the function's localizer key.
enum TLinkKind { lkValue, lkRecord, lkSum, lkCount };
TLinkKind LinkKindOf(const QString& iKey);
struct TLinkFilter {
  QString Field;  // a dimension field's caption, in the component's order
  bool Active = true;
};
struct TLinkChoice {
  QString Function;  // XVALUE ...
  TLinkKind Kind = lkValue;
  QString Object;
  QString Value;         // empty when none is focused
  bool MapLike = false;  // a map, map chart or tree: positional filters
  std::vector<TLinkFilter> Filters;
  QString RowText;  // the record function's placeholder for the row
};
// XVALUE("Table";"Amount";"Region";"?") and the like: quoted texts joined by ";".
QString LinkCall(const TLinkChoice& iChoice);

}  // namespace zelq::studio::sheetedit

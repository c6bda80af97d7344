#pragma once
// A workbook: sheets of sparse cells, names, styles and the recalculation of formulas. Setting
// a cell marks what depends on it; Recalculate evaluates those formulas only, each after the
// formulas it reads. A formula that reads itself, however indirectly, gives #REF!.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zelq/sheet/BookExtras.h"
#include "zelq/sheet/Conditional.h"
#include "zelq/sheet/Formula.h"
#include "zelq/sheet/Functions.h"
#include "zelq/sheet/Layout.h"

namespace zelq::sheet {

class TWorkbook;
struct TFormulaCell;
struct TEvaluationStacks;

struct TCellData {
  TValue Value;  // a formula's last result
  std::uint32_t Style = 0;
  std::unique_ptr<TFormulaCell> Formula;
};

class TSheet {
public:
  TSheet(std::int32_t iId, std::string iCaption);
  std::int32_t Id() const { return FId; }
  const std::string& Caption() const { return FCaption; }
  bool Hidden = false;
  TSheetExtras Extras;
  // Conditional formats in order: the first rule that matches a cell gives its overrides.
  std::vector<TConditionalRule> Rules;

  TSizeTree& Rows() { return FRows; }
  TSizeTree& Columns() { return FColumns; }
  const TSizeTree& Rows() const { return FRows; }
  const TSizeTree& Columns() const { return FColumns; }
  TMerges& Merges() { return FMerges; }
  const TMerges& Merges() const { return FMerges; }

  const TCellData* Find(std::int32_t iRow, std::int32_t iColumn) const;
  // The used cells: the smallest area holding every cell entry; nothing when there is none.
  std::optional<TArea> UsedArea() const;
  std::size_t CellCount() const;
  // Visits the cell entries of the area column by column.
  template <typename F>
  void ForEach(const TArea& iArea, F&& iVisit) const;

private:
  friend class TWorkbook;
  struct TEntry {
    std::int32_t Row;
    TCellData Data;
  };
  struct TColumn {
    std::vector<TEntry> Cells;  // by row
    std::int32_t Formulas = 0;
  };
  TCellData* FindMutable(std::int32_t iRow, std::int32_t iColumn);
  TCellData& Ensure(std::int32_t iRow, std::int32_t iColumn);
  void Erase(std::int32_t iRow, std::int32_t iColumn);

  std::int32_t FId;
  std::string FCaption;
  std::vector<TColumn> FColumnCells;
  TSizeTree FRows{kRowCount, 20};
  TSizeTree FColumns{kColumnCount, 64};
  TMerges FMerges;
};

template <typename F>
void TSheet::ForEach(const TArea& iArea, F&& iVisit) const {
  const std::int32_t last = std::min<std::int32_t>(iArea.Right, static_cast<std::int32_t>(FColumnCells.size()) - 1);
  for (std::int32_t c = iArea.Left; c <= last; ++c) {
    const auto& cells = FColumnCells[c].Cells;
    auto it = std::lower_bound(cells.begin(), cells.end(), iArea.Top,
                               [](const TEntry& e, std::int32_t r) { return e.Row < r; });
    for (; it != cells.end() && it->Row <= iArea.Bottom; ++it) iVisit(it->Row, c, it->Data);
  }
}

struct TName {
  std::string Caption;
  std::int32_t ScopeSheetId = kOwnSheet;  // kOwnSheet: the whole workbook
  std::int32_t SheetId = kOwnSheet;       // kOwnSheet: the target is gone (#REF!)
  TArea Area;
};

enum class TNameResult { Ok, InvalidName, Exists, InvalidReference };

class TWorkbook {
public:
  explicit TWorkbook(const TFunctionRegistry* iFunctions = &DefaultFunctions());
  ~TWorkbook();
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  // Sheets ------------------------------------------------------------------------------
  std::int32_t SheetCount() const { return static_cast<std::int32_t>(FSheets.size()); }
  TSheet& Sheet(std::int32_t iIndex) { return *FSheets.at(iIndex); }
  const TSheet& Sheet(std::int32_t iIndex) const { return *FSheets.at(iIndex); }
  // Adds a sheet at the end and returns its index; an empty or taken caption gives -1.
  std::int32_t AddSheet(std::string iCaption);
  bool RenameSheet(std::int32_t iIndex, std::string iCaption);
  // Moves a sheet to another place among the tabs; formulas keep their sheets.
  bool MoveSheet(std::int32_t iFrom, std::int32_t iTo);
  // References to a removed sheet become #REF!, names pointing at it too.
  void RemoveSheet(std::int32_t iIndex);
  // Index of the sheet with the caption (trimmed, case-insensitive), -1 when none.
  std::int32_t FindSheet(std::string_view iCaption) const;
  std::int32_t SheetIndexOfId(std::int32_t iId) const;

  // Cells --------------------------------------------------------------------------------
  // Sets a value (an empty value with the default style removes the cell).
  void SetValue(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn, TValue iValue);
  // Sets a formula; false with oError set when the text is no formula (the cell stays).
  bool SetFormula(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn, std::string_view iText,
                  TParseError* oError = nullptr);
  // What a user types: "=" starts a formula; numbers, TRUE/FALSE and error literals become
  // those values, everything else text. A leading "'" keeps the rest as text.
  bool SetInput(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn, std::string_view iText,
                TParseError* oError = nullptr);
  void SetStyle(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn, std::uint32_t iStyle);
  void Clear(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn);
  TValue Value(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const;
  bool HasFormula(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const;
  // The formula's text with "=", empty when the cell holds none.
  std::string FormulaText(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn, bool iR1C1 = false,
                          char iSeparator = ',') const;
  // The cell's formula tree, its references pointing at the cell's own targets (a cell of a
  // shared block takes a tree of its own for it).
  const TFormula* Formula(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const;
  // The tree the cell evaluates, as kept: for a cell of a shared block, the block's one, whose
  // references are those of the block's first cell. Its calls and operators are the cell's.
  const TFormula* StoredFormula(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const;
  bool HasSharedFormula(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const;
  // Copies a cell to another place: a formula is cloned with its relative references moved.
  void CopyCell(std::int32_t iSheet, TCell iFrom, std::int32_t iToSheet, TCell iTo);
  // Copies a cell into every cell of an area of its sheet (the source itself left out), as
  // CopyCell would one by one; a formula is kept once for all copies, each reading it moved by
  // its distance from the source. Editing a copy later gives that cell a formula of its own.
  void FillCells(std::int32_t iSheet, TCell iFrom, const TArea& iTo);

  // Inserts iCount cells at iRow in the columns iLeft..iRight, moving the cells below down;
  // every formula and name follows. False (nothing changed) when a non-empty cell would be
  // pushed past the last row.
  bool InsertCells(std::int32_t iSheet, std::int32_t iRow, std::int32_t iCount, std::int32_t iLeft,
                   std::int32_t iRight);
  // Deletes the cells and moves the cells below up; references to deleted cells become #REF!.
  void DeleteCells(std::int32_t iSheet, std::int32_t iRow, std::int32_t iCount, std::int32_t iLeft,
                   std::int32_t iRight);
  // The same sideways: iCount cells at iColumn in the rows iTop..iBottom, the cells to the right
  // moving right (false, nothing changed, when a non-empty cell would pass the last column) or,
  // deleting, left. Whole columns (rows 0 to the last) carry their widths and styles along.
  bool InsertCellsRight(std::int32_t iSheet, std::int32_t iColumn, std::int32_t iCount, std::int32_t iTop,
                        std::int32_t iBottom);
  void DeleteCellsLeft(std::int32_t iSheet, std::int32_t iColumn, std::int32_t iCount, std::int32_t iTop,
                       std::int32_t iBottom);

  // Names --------------------------------------------------------------------------------
  // iReference is "=" sheet "!" area (the sheet quoted or not, the area in A1 or R1C1).
  TNameResult AddName(std::string_view iCaption, std::string_view iReference, std::int32_t iScopeSheetId = kOwnSheet);
  TNameResult SetNameReference(std::string_view iCaption, std::string_view iReference);
  bool RemoveName(std::string_view iCaption);
  const TName* FindName(std::string_view iCaption) const;
  const std::vector<TName>& Names() const { return FNames; }
  // "='Sheet 1'!$A$1:$B$4" ("='Sheet 1'!R1C1:R4C2" in R1C1), "=#REF!" and the area once the
  // sheet is gone.
  std::string NameReference(const TName& iName, bool iR1C1 = false) const;
  // Reads "=" sheet "!" area; false when the text holds #REF!, the sheet is unknown or the
  // area unreadable.
  bool ParseSheetReference(std::string_view iText, std::int32_t& oSheet, TArea& oArea) const;

  // Conditional formats -------------------------------------------------------------------
  // Reads a rule's operand or formula as seen from the area's top-left cell.
  bool ParseRuleOperand(std::int32_t iSheet, const TArea& iArea, std::string_view iText, TFormula& oFormula,
                        TParseError* oError = nullptr) const;
  std::string RuleOperandText(std::int32_t iSheet, const TConditionalRule& iRule, std::size_t iIndex) const;
  // The overrides of the sheet's first rule that matches the cell, from the last results.
  TConditionalStyle ConditionalStyle(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const;
  // The style a cell is shown in: iStyle, or a copy in ioScratch with the overrides of its
  // matching rule laid over it.
  const TStyle& ShownStyle(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn, std::uint32_t iStyle,
                           TStyle& ioScratch) const;
  // Joins rules of the sheet that read as one (after a paste or fill beside a rule): the same
  // test and look, areas that make a rectangle together, operands that are the first's moved to
  // the second's corner, and no rule between the two in the order over the later one's cells, so
  // every cell keeps the rule it shows.
  void JoinRules(std::int32_t iSheet);
  // A formula's result as if it stood in the cell, from the last results.
  TValue EvaluateAt(std::int32_t iSheet, TCell iHost, const TFormula& iFormula) const;

  // Recalculation --------------------------------------------------------------------------
  // When on (the default), every change recalculates what it made dirty at once.
  bool AutoCalc = true;
  void Recalculate();
  void RecalculateAll();
  std::size_t DirtyCount() const { return FDirty.size(); }
  // Formulas evaluated by the last recalculation, in order (kept only while tracing).
  bool Trace = false;
  std::vector<TCell> Evaluated;

  TStyleTable& Styles() { return FStyles; }
  const TStyleTable& Styles() const { return FStyles; }
  TBookExtras Extras;
  const TFunctionRegistry& Functions() const { return *FFunctions; }
  TFormulaContext Context(std::int32_t iSheet, TCell iHost) const;
  // The current time for TODAY and NOW; tests pin it.
  double NowSerial = 0;

private:
  friend class TEvaluation;
  TCellData* MutableCell(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn);
  void PutFormula(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn, TFormula iFormula);
  TCellData& NewFormulaCell(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn);
  void NamesMoved();
  void Changed(std::int32_t iSheetId, std::int32_t iRow, std::int32_t iColumn);
  void MarkDirty(TFormulaCell* iCell);
  void Register(TFormulaCell* iCell);
  void Unregister(TFormulaCell* iCell);
  void RebuildGraph();
  void AfterStructureChange();
  bool ShiftBand(std::int32_t iSheet, TBandShift iShift);
  void Evaluate(TFormulaCell* iCell);
  void RewriteAll(const std::function<bool(std::int32_t, std::int32_t&, TArea&)>& iVisit);
  void ShiftRules(TSheet& ioSheet, const TBandShift& iShift);
  std::vector<TFormulaCell*> AllFormulas();

  const TFunctionRegistry* FFunctions;
  std::vector<std::unique_ptr<TSheet>> FSheets;
  std::int32_t FNextSheetId = 1;
  std::vector<TName> FNames;
  TStyleTable FStyles;

  struct TAreaDependent {
    std::int32_t Top, Bottom;
    TFormulaCell* Cell;
  };
  struct TWideDependent {
    std::int32_t SheetId;
    TArea Area;
    TFormulaCell* Cell;
  };
  std::unordered_map<std::uint64_t, std::vector<TFormulaCell*>> FCellDependents;
  std::unordered_map<std::uint64_t, std::vector<TAreaDependent>> FColumnDependents;
  std::vector<TWideDependent> FWideDependents;
  std::vector<TFormulaCell*> FVolatile;
  std::vector<TFormulaCell*> FDirty;
  std::vector<TFormulaCell*> FMarking;
  // The argument lists of the calls being evaluated, one per depth of nesting.
  mutable std::vector<std::unique_ptr<std::vector<TOperand>>> FArguments;
  mutable std::size_t FCallDepth = 0;
  std::vector<std::unique_ptr<TEvaluationStacks>> FEvaluationStacks;
  std::size_t FEvaluationDepth = 0;
};

}  // namespace zelq::sheet

#pragma once
// The formula language: a parser for A1 and R1C1 texts ("," or ";" between arguments, "."
// decimals, "$", quoted sheets, whole rows and columns, names, error literals), the tree it
// makes, the writer back to text and the reference rewrites that moving cells needs.
//
// References keep the cells they point at, not offsets: a formula that moves with its cell
// keeps its targets, and a clone shifts its relative parts (Shifted).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/sheet/Reference.h"
#include "zelq/sheet/Value.h"

namespace zelq::sheet {

struct TFunction;
class TFunctionRegistry;

enum class TNodeKind : std::uint8_t { Literal, Reference, Name, Call, Unary, Binary, Paren, Missing };

enum class TOperator : std::uint8_t {
  Add,
  Subtract,
  Multiply,
  Divide,
  Power,
  Concat,
  Equal,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  Negate,
  Plus,
  Percent
};

// Sheet ids are the workbook's stable numbers of its sheets; kOwnSheet is the formula's own.
inline constexpr std::int32_t kOwnSheet = -1;

struct TNode {
  TNodeKind Kind = TNodeKind::Literal;
  TOperator Operator = TOperator::Add;
  TValue Literal;                       // Literal
  TArea Area;                           // Reference
  std::int32_t SheetId = kOwnSheet;     // Reference
  bool Range = false;                   // Reference: written as an area ("A1:A1" stays an area)
  std::string Name;                     // Name; Call: the function name as written, upper-cased
  const TFunction* Function = nullptr;  // Call: nullptr when no function has that name
  std::vector<TNode> Children;
};

// What the parser and the writer need to know of the workbook.
struct TFormulaContext {
  const TFunctionRegistry* Functions = nullptr;
  // The id of the sheet with this caption (trimmed, case-insensitive), -1 when there is none.
  std::function<std::int32_t(std::string_view)> SheetIdOf;
  // The caption of a sheet id, empty when the sheet is gone.
  std::function<std::string(std::int32_t)> SheetCaption;
  TCell Host;  // the formula's cell: R1C1 offsets are seen from it
  bool R1C1 = false;
  char Separator = ',';  // written between arguments; both are read
};

struct TParseError {
  std::size_t Position = 0;
  std::string Message;
};

class TFormula {
public:
  // Reads iText with or without its leading "="; false with oError set when it is no formula.
  static bool Parse(std::string_view iText, const TFormulaContext& iContext, TFormula& oFormula,
                    TParseError* oError = nullptr);

  // The text with its leading "=".
  std::string Text(const TFormulaContext& iContext) const;

  const TNode& Root() const { return FRoot; }
  TNode& Root() { return FRoot; }

  // Calls iVisit for every reference; iVisit returns false when the target is gone, and the
  // reference becomes #REF!. True when some reference changed or was lost.
  bool RewriteReferences(const std::function<bool(std::int32_t& ioSheetId, TArea& ioArea)>& iVisit);
  void ForEachReference(const std::function<void(std::int32_t iSheetId, const TArea& iArea)>& iVisit) const;
  void ForEachName(const std::function<void(const std::string& iName)>& iVisit) const;

  // A copy for a cell iRows below and iColumns right of this one: relative parts move, "$"
  // parts stay, targets pushed off the sheet become #REF!.
  TFormula Shifted(std::int32_t iRows, std::int32_t iColumns) const;

  // True when some call is of a function with one of the flags.
  bool CallsFunctionWith(std::uint32_t iFlags) const;

private:
  TNode FRoot;
};

// Whether a caption can name a range: a letter, "_" or "\" first, then letters, digits, "_",
// ".", "\" or "/", and nothing that reads as a cell address or a logical.
bool ValidName(std::string_view iCaption);

// An area as a copy iRows below and iColumns right of its formula reads it (what Shifted does
// to every reference); false when a moved part leaves the sheet.
bool ShiftArea(TArea& ioArea, std::int32_t iRows, std::int32_t iColumns);

// How a reference follows cells inserted or deleted in a band of its sheet. False when every
// cell it pointed at was deleted or pushed off the sheet. Areas that the band cuts through
// sideways stay, and so do whole columns when rows move and whole rows when columns move.
bool AdjustForShift(TArea& ioArea, const TBandShift& iShift);
// The same for cells inserted (iCount > 0) or deleted (iCount < 0) at iRow in iLeft..iRight.
bool AdjustForRowShift(TArea& ioArea, std::int32_t iRow, std::int32_t iCount, std::int32_t iLeft, std::int32_t iRight);

}  // namespace zelq::sheet

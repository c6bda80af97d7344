#pragma once
// The function registry: each function has a name, an accepted argument count, an evaluator
// and flags of its own. A call with a count outside the range gives #VALUE!; a name that no
// function has gives #NAME?. The program's own functions carry kOwnFunction, which is how a
// formula that uses one is told apart (not by a number range).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/sheet/Reference.h"
#include "zelq/sheet/Value.h"

namespace zelq::sheet {

inline constexpr std::uint32_t kOwnFunction = 1u << 0;  // the program's own (XVALUE and the others)
inline constexpr std::uint32_t kVolatile = 1u << 1;     // recalculated with every recalculation

// One argument as the evaluator receives it: a value, or the area a reference points at.
struct TOperand {
  bool IsArea = false;
  bool Missing = false;  // an empty place between separators, as in IF(A1,,2)
  TValue Value;
  std::int32_t Sheet = 0;  // sheet index of the area
  TArea Area;
};

// What an evaluator may read of the workbook.
class TCallContext {
public:
  virtual ~TCallContext() = default;
  virtual TValue CellValue(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const = 0;
  // The non-empty cells of the area, column by column, rows ascending.
  virtual void ForEachCell(std::int32_t iSheet, const TArea& iArea,
                           const std::function<void(std::int32_t, std::int32_t, const TValue&)>& iVisit) const = 0;
  // The area cut to the sheet's used cells (whole columns to the last used row).
  virtual TArea UsedPart(std::int32_t iSheet, const TArea& iArea) const = 0;
  virtual TCell Host() const = 0;
  virtual std::int32_t HostSheet() const = 0;
  // The current date and time as a serial, for TODAY and NOW.
  virtual double Now() const = 0;
  // Reads a reference text ("B2", "'My Sheet'!A1:C3") as the formula language does, in A1 or
  // R1C1 seen from the host; false when it is none.
  virtual bool ReadReference(std::string_view iText, bool iR1C1, TOperand& oArea) const = 0;
  // The formula of a cell as typed, with "=" (empty when the cell holds none), for FORMULATEXT.
  virtual std::string FormulaText(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const = 0;

  // A single value of an operand: an area gives the cell it crosses in the host's row or
  // column (one cell gives itself), #VALUE! when it crosses none.
  TValue Scalar(const TOperand& iOperand) const;
};

struct TFunction;
using TEvaluator = std::function<TValue(const TFunction&, std::vector<TOperand>&, TCallContext&)>;
// A function whose result is a reference (OFFSET, INDIRECT): its area goes on to the caller.
using TReferenceEvaluator = std::function<TOperand(const TFunction&, std::vector<TOperand>&, TCallContext&)>;

struct TFunction {
  std::string Name;  // upper case
  int MinArgs = 0;
  int MaxArgs = 0;  // -1: unlimited
  std::uint32_t Flags = 0;
  TEvaluator Evaluate;
  TReferenceEvaluator Reference;  // instead of Evaluate; such functions should be volatile, since
                                  // the cells they read are known only when they run
};

class TFunctionRegistry {
public:
  // Adds or replaces the function of that name (case-insensitive).
  const TFunction& Register(TFunction iFunction);
  const TFunction* Find(std::string_view iName) const;
  std::vector<std::string> Names() const;

private:
  std::map<std::string, std::unique_ptr<TFunction>> FFunctions;
};

// The built-in functions: math, logic, text, dates (the 1900 system, serial 60 is 29 Feb
// 1900), working days, lookup, information, the Sum family, statistics, annuities and the
// probability distributions.
void RegisterBuiltins(TFunctionRegistry& ioRegistry);

// The program's own functions with their argument counts. Their values come from data
// components the engine knows nothing of, so the evaluation goes to iHook with the
// arguments as scalars; without a hook a call gives an empty value.
using TOwnFunctionHook = std::function<TValue(const TFunction&, const std::vector<TValue>&, TCallContext&)>;
void RegisterOwnFunctions(TFunctionRegistry& ioRegistry, TOwnFunctionHook iHook);

// A registry with the built-ins and the own functions (no hook), made once.
const TFunctionRegistry& DefaultFunctions();

// Dates: serial numbers of the 1900 system and back (serial 60 is the 29 Feb 1900 that the
// system counts; serial 0 reads as 0 Jan 1900).
double DateSerial(int iYear, int iMonth, int iDay);
void SerialDate(double iSerial, int& oYear, int& oMonth, int& oDay);

}  // namespace zelq::sheet

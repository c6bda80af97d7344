#pragma once
// What every built-in function's body shares: the reader of its arguments and the
// registration through it. Private to the engine.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "zelq/sheet/Functions.h"

namespace zelq::sheet::detail {

using TArgs = std::vector<TOperand>;

inline std::string Upper(std::string_view iText) {
  std::string text(iText);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

// Reads the arguments of one call.
class TReader {
public:
  TReader(TArgs& iArgs, TCallContext& iContext) : A(iArgs), C(iContext) {}
  std::size_t Count() const { return A.size(); }
  bool Has(std::size_t i) const { return i < A.size() && !A[i].Missing; }
  TValue Scalar(std::size_t i) const { return Has(i) ? C.Scalar(A[i]) : TValue(); }
  bool Number(std::size_t i, double& o) {
    const TValue v = Scalar(i);
    if (v.IsNumber()) return o = v.Number(), true;
    if (v.IsEmpty()) return o = 0, true;
    if (v.IsLogical()) return o = v.Logical() ? 1 : 0, true;
    if (v.IsError()) return Fail(v);
    if (ParseNumber(v.Text(), o)) return true;
    return Fail(TValue(TError::Value));
  }
  bool Number(std::size_t i, double& o, double iDefault) {
    if (!Has(i)) return o = iDefault, true;
    return Number(i, o);
  }
  bool Integer(std::size_t i, double& o, double iDefault) {
    if (!Number(i, o, iDefault)) return false;
    o = std::trunc(o);
    return true;
  }
  bool Text(std::size_t i, std::string& o) {
    const TValue v = Scalar(i);
    if (v.IsError()) return Fail(v);
    o = v.ToText();
    return true;
  }
  bool Logical(std::size_t i, bool& o, bool iDefault) {
    if (!Has(i)) return o = iDefault, true;
    const TValue v = Scalar(i);
    if (v.IsLogical()) return o = v.Logical(), true;
    if (v.IsNumber()) return o = v.Number() != 0, true;
    if (v.IsEmpty()) return o = false, true;
    if (v.IsError()) return Fail(v);
    if (Upper(v.Text()) == "TRUE") return o = true, true;
    if (Upper(v.Text()) == "FALSE") return o = false, true;
    return Fail(TValue(TError::Value));
  }
  bool Fail(TValue iError) {
    Error = std::move(iError);
    return false;
  }
  // Every value of the arguments: areas give their non-empty cells, direct values themselves.
  template <typename F>
  void Each(F&& iVisit, std::size_t iFrom = 0, std::size_t iTo = SIZE_MAX) {
    for (std::size_t i = iFrom; i < A.size() && i < iTo; ++i) {
      if (A[i].Missing) continue;
      if (A[i].IsArea) {
        C.ForEachCell(A[i].Sheet, A[i].Area, [&](std::int32_t, std::int32_t, const TValue& v) { iVisit(v, true); });
      } else {
        iVisit(A[i].Value, false);
      }
    }
  }
  // The numbers of the arguments: in areas only numbers count, direct logicals and number
  // texts count too; the first error met is the result.
  bool Numbers(std::vector<double>& o, std::size_t iFrom = 0, std::size_t iTo = SIZE_MAX) {
    bool ok = true;
    Each(
        [&](const TValue& v, bool inArea) {
          if (!ok) return;
          if (v.IsError()) {
            ok = Fail(v);
          } else if (v.IsNumber()) {
            o.push_back(v.Number());
          } else if (!inArea) {
            double x = 0;
            if (v.IsLogical())
              o.push_back(v.Logical() ? 1 : 0);
            else if (v.IsEmpty())
              o.push_back(0);
            else if (ParseNumber(v.Text(), x))
              o.push_back(x);
            else
              ok = Fail(TValue(TError::Value));
          }
        },
        iFrom, iTo);
    return ok;
  }
  // The cells of an area operand row by row (empty ones too), cut to the used cells.
  bool Area(std::size_t i, std::int32_t& oSheet, TArea& oArea) const {
    if (!Has(i) || !A[i].IsArea) return false;
    oSheet = A[i].Sheet;
    oArea = A[i].Area;
    return true;
  }
  TValue Cell(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const {
    return C.CellValue(iSheet, iRow, iColumn);
  }

  TArgs& A;
  TCallContext& C;
  TValue Error;
};

// Registers a function whose body reads its arguments through a TReader. A body that gives
// a TOperand yields a reference (OFFSET, INDIRECT) and is volatile, since the cells it reads
// are known only when it runs.
template <typename TResult>
void Register(TFunctionRegistry& r, const char* iName, int iMin, int iMax, TResult (*iBody)(TReader&),
              std::uint32_t iFlags) {
  TFunction f;
  f.Name = iName;
  f.MinArgs = iMin;
  f.MaxArgs = iMax;
  f.Flags = iFlags;
  auto run = [iBody](const TFunction&, TArgs& args, TCallContext& context) {
    TReader reader(args, context);
    return iBody(reader);
  };
  if constexpr (std::is_same_v<TResult, TOperand>)
    f.Reference = run;
  else
    f.Evaluate = run;
  r.Register(std::move(f));
}

inline void Add(TFunctionRegistry& r, const char* iName, int iMin, int iMax, TValue (*iBody)(TReader&),
                std::uint32_t iFlags = 0) {
  Register(r, iName, iMin, iMax, iBody, iFlags);
}

inline void AddReference(TFunctionRegistry& r, const char* iName, int iMin, int iMax, TOperand (*iBody)(TReader&)) {
  Register(r, iName, iMin, iMax, iBody, kVolatile);
}

inline TValue Checked(double x) { return std::isfinite(x) ? TValue(x) : TValue(TError::Num); }

// Variance of a sample (iSample) or of a whole population, or its root; #DIV/0! when too
// few values. SUBTOTAL shares it with the statistics.
TValue Variance(const std::vector<double>& v, bool iSample, bool iRoot);

// The groups of built-ins kept in their own files.
void RegisterStatistics(TFunctionRegistry& ioRegistry);
void RegisterFinancial(TFunctionRegistry& ioRegistry);
void RegisterDistributions(TFunctionRegistry& ioRegistry);
void RegisterArithmetic(TFunctionRegistry& ioRegistry);
void RegisterWorkingDays(TFunctionRegistry& ioRegistry);
void RegisterAreas(TFunctionRegistry& ioRegistry);

}  // namespace zelq::sheet::detail

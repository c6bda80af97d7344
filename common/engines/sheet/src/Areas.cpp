// Functions that read an area as a whole: the formula of a cell, the product of two
// matrices and the transposed area. The engine has no array formulas, so a function whose
// result is an array shows its first element, as a single cell of an array result does.
#include <cmath>
#include <string>
#include <vector>

#include "Arguments.h"

namespace zelq::sheet::detail {

namespace {

// The numbers of an area (or of one direct value) row by row; #VALUE! for anything else.
bool Matrix(TReader& r, std::size_t i, std::int32_t& oRows, std::int32_t& oColumns, std::vector<double>& o) {
  std::int32_t sheet;
  TArea area;
  if (!r.Area(i, sheet, area)) {
    const TValue v = r.Scalar(i);
    if (v.IsError()) return r.Fail(v);
    if (!v.IsNumber()) return r.Fail(TValue(TError::Value));
    oRows = oColumns = 1;
    o.assign(1, v.Number());
    return true;
  }
  oRows = area.Bottom - area.Top + 1;
  oColumns = area.Right - area.Left + 1;
  // A whole column of numbers cannot be: the empty cells below the used ones fail anyway.
  if (area.CellCount() > 1000000) return r.Fail(TValue(TError::Value));
  o.clear();
  for (std::int32_t row = area.Top; row <= area.Bottom; ++row) {
    for (std::int32_t column = area.Left; column <= area.Right; ++column) {
      const TValue v = r.Cell(sheet, row, column);
      if (v.IsError()) return r.Fail(v);
      if (!v.IsNumber()) return r.Fail(TValue(TError::Value));
      o.push_back(v.Number());
    }
  }
  return true;
}

TValue MatrixProduct(TReader& r) {
  std::int32_t rowsA, columnsA, rowsB, columnsB;
  std::vector<double> a, b;
  if (!Matrix(r, 0, rowsA, columnsA, a) || !Matrix(r, 1, rowsB, columnsB, b)) return r.Error;
  if (columnsA != rowsB) return TValue(TError::Value);
  double first = 0;
  for (std::int32_t k = 0; k < columnsA; ++k) first += a[k] * b[static_cast<std::size_t>(k) * columnsB];
  return Checked(first);
}

TValue Transpose(TReader& r) {
  std::int32_t sheet;
  TArea area;
  if (!r.Area(0, sheet, area)) return r.Scalar(0);
  return r.Cell(sheet, area.Top, area.Left);
}

TValue FormulaText(TReader& r) {
  std::int32_t sheet;
  TArea area;
  if (!r.Area(0, sheet, area)) return TValue(TError::NA);
  const std::string text = r.C.FormulaText(sheet, area.Top, area.Left);
  if (text.empty()) return TValue(TError::NA);
  return TValue(text);
}

}  // namespace

void RegisterAreas(TFunctionRegistry& r) {
  Add(r, "MMULT", 2, 2, MatrixProduct);
  Add(r, "TRANSPOSE", 1, 1, Transpose);
  Add(r, "FORMULATEXT", 1, 1, FormulaText);
}

}  // namespace zelq::sheet::detail

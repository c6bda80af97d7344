#pragma once
// A workbook with two sheets and helpers that address cells by their A1 text.
#include <string>

#include "zelq/sheet/Workbook.h"

namespace zelq::sheet::test {

// How a value reads in the tables: numbers as written, texts after "'", logicals and errors
// as their literals, "<empty>" for nothing.
struct TCase {
  const char* Formula;  // or a cell, or a typed input
  const char* Shown;
};

inline std::string Show(const TValue& iValue) {
  if (iValue.IsEmpty()) return "<empty>";
  if (iValue.IsText()) return "'" + iValue.Text();
  return iValue.ToText();
}

class TBook {
public:
  TBook() {
    Book.AddSheet("Sheet1");
    Book.AddSheet("My Sheet");
  }
  static TCell At(const std::string& iRef) {
    const auto area = ParseAreaA1(iRef);
    return area ? TCell{area->Top, area->Left} : TCell{};
  }
  bool Set(const std::string& iRef, const std::string& iInput, std::int32_t iSheet = 0) {
    const TCell c = At(iRef);
    return Book.SetInput(iSheet, c.Row, c.Column, iInput);
  }
  std::string Get(const std::string& iRef, std::int32_t iSheet = 0) const {
    const TCell c = At(iRef);
    return Show(Book.Value(iSheet, c.Row, c.Column));
  }
  std::string FormulaOf(const std::string& iRef, std::int32_t iSheet = 0, bool iR1C1 = false) const {
    const TCell c = At(iRef);
    return Book.FormulaText(iSheet, c.Row, c.Column, iR1C1);
  }
  // The value of a formula entered in a scratch cell far from the data.
  std::string Eval(const std::string& iFormula) {
    if (!Book.SetFormula(0, 999, 99, iFormula)) return "<parse error>";
    const std::string shown = Show(Book.Value(0, 999, 99));
    Book.Clear(0, 999, 99);
    return shown;
  }
  TWorkbook Book;
};

}  // namespace zelq::sheet::test

#pragma once
// A chart request's items as the chart line tests write them: a label or a series on a field,
// captioned by the field's name.
#include <string>

#include "zelq/client/ChartLines.h"

namespace zelq::client::test {

inline TChartLabelLine Label(const std::string& iField, TSortOrder iSort = soNone, bool iActive = true) {
  TChartLabelLine l;
  l.Field = iField;
  l.Caption = iField;
  l.Sort = iSort;
  l.Active = iActive;
  return l;
}

inline TBinding Series(TFieldKind iKind, const std::string& iField, TFieldCalc iCalc = fcSum) {
  TBinding b;
  b.Kind = iKind;
  b.Field = iField;
  b.Caption = iField;
  b.Calc = iCalc;
  return b;
}

}  // namespace zelq::client::test

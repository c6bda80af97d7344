/*
 * Builds the property rows that a column or a Values item is declared with, as lists whose order
 * is the order of the rows. Rows that choose from a set of names mostly go through one helper,
 * which turns a client name table and a default into a typed row. What differs between callers
 * comes in from outside: a finished groups row, and a function that makes the colour row for a
 * given name. Nothing is kept between calls.
 */
#include "BindingProperties.h"

#include "zelq/model/CellDrawing.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::components {

namespace {

// iDefault picks the default's name by position, so it must be a valid index and the name table
// must stand in the order of the enumeration's values.
model::TPropertyInfo Enum(const QString& iName, const std::vector<std::string>& iNames, int iDefault,
                          const QString& iType) {
  QStringList names;
  for (const std::string& n : iNames) names << QString::fromStdString(n);
  return model::Typed(model::IdentProperty(iName, names[iDefault], names), iType);
}

}  // namespace

std::vector<model::TPropertyInfo> BindingProperties(client::TFieldKind iKind, const model::TPropertyInfo& iGroups,
                                                    bool iFieldSort) {
  std::vector<model::TPropertyInfo> p{Enum("Kind", client::FieldKindNames(), iKind, "TFieldKind"),
                                      model::StringProperty("Field"), model::StringProperty("FieldCaption"),
                                      Enum("FieldCalc", client::FieldCalcNames(), client::fcSum, "TFieldCalc")};
  if (iFieldSort) p.push_back(Enum("FieldSort", client::SortOrderNames(), client::soNone, "TSortOrder"));
  // FieldSort is added before this run because its place is between FieldCalc and DateCalc. The
  // temporary vector lives until the loop ends, so its rows can be moved out.
  for (model::TPropertyInfo& r : std::vector<model::TPropertyInfo>{
           Enum("DateCalc", client::DateCalcNames(), client::dcNone, "TDateCalc"), model::IntegerProperty("DateOffset"),
           iGroups, Enum("GroupCaption", client::GroupCaptionNames(), client::gcFilter, "TGroupCaption"),
           model::StringProperty("Format"), Enum("Division", client::DivisionNames(), client::dvDefault, "TDivision"),
           model::BoolProperty("DivisionFixed", true)})
    p.push_back(std::move(r));
  return p;
}

// Unlike in BindingProperties the default kind is fixed at fkDouble, and there are no rows for
// FieldSort, GroupCaption and Format.
std::vector<model::TPropertyInfo> SparkValueProperties(
    const model::TPropertyInfo& iGroups, const std::function<model::TPropertyInfo(const QString&)>& iColorRow) {
  return {Enum("Kind", client::FieldKindNames(), client::fkDouble, "TFieldKind"),
          model::StringProperty("Field"),
          model::StringProperty("FieldCaption"),
          Enum("FieldCalc", client::FieldCalcNames(), client::fcSum, "TFieldCalc"),
          Enum("DateCalc", client::DateCalcNames(), client::dcNone, "TDateCalc"),
          model::IntegerProperty("DateOffset"),
          iGroups,
          Enum("Division", client::DivisionNames(), client::dvDefault, "TDivision"),
          model::BoolProperty("DivisionFixed", true),
          iColorRow("Color"),
          iColorRow("MinColor"),
          iColorRow("MaxColor"),
          iColorRow("NegativeColor"),
          model::BoolProperty("Visible", true)};
}

std::vector<model::TPropertyInfo> CellLookProperties(
    const std::function<model::TPropertyInfo(const QString&)>& iColorRow) {
  // These defaults are given as names, not positions, so they must be spelled as in the name
  // lists.
  return {model::Typed(model::IdentProperty("Layout", "clText", model::ColumnLayoutNames()), "TColumnLayout"),
          iColorRow("TextColor"),
          model::Typed(model::IdentProperty("GreaterArrow", "arUp", model::ArrowNames()), "TArrow"),
          iColorRow("GreaterColor"),
          model::FloatProperty("GreaterValue"),
          model::Typed(model::IdentProperty("LessArrow", "arDown", model::ArrowNames()), "TArrow"),
          iColorRow("LessColor"),
          model::FloatProperty("LessValue")};
}

}  // namespace zelq::components

/*
 * Keeps one table of the formula item kinds and serves it to lookups and to a listing command. The
 * constructor fills in the descriptive columns of the rows, and the Register functions of the item
 * groups then attach a factory to the row of the same name. That happens once, inside the first
 * call of VisualKinds(), which from then on hands out the finished table as const. The two Find
 * methods return pointers into that table or null, and ShowVisualCommands writes the rows that fit
 * a requested context into a reply.
 */
#include "zelq/formulas/VisualKinds.h"

#include <stdexcept>
#include <string>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ReplyWriter.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::formulas {

// A new kind needs a row here as well as a Register call with exactly the same name. The listing
// keeps the order of the rows, since nothing sorts them. Lookups compare the first column only, so
// the second one, with the trailing blanks of Value, matters just for the reply.
TVisualKindTable::TVisualKindTable() {
  // Name, listed name, caption, inputs an editor offers, editor group, contexts.
  FRows = {
      {"Abs", "Abs", "Abs", 1, "Math", "ALL"},
      {"Addition", "Addition", "+", 2, "Math", "ALL"},
      {"And", "And", "And", 2, "Logic", "ALL"},
      {"Between", "Between", "Between", 3, "Math", "ALL"},
      {"Case", "Case", "Case", 2, "Text", "ALL"},
      {"Ceil", "Ceil", "Ceil", 1, "Math", "ALL"},
      {"CompareText", "CompareText", "Compare Text", 2, "Text", "ALL"},
      {"Concat", "Concat", "Concat", 3, "Text", "ALL"},
      {"ConcatWithSpace", "ConcatWithSpace", "Concat With Space", 3, "Text", "ALL"},
      {"Copy", "Copy", "Copy", 3, "Text", "ALL"},
      {"CumulatedIndex", "CumulatedIndex", "Cumulated Index", 0, "Query", "SELECT"},
      {"CumulatedSum", "CumulatedSum", "Cumulated Sum", 0, "Query", "SELECT"},
      {"Date", "Date", "Date", 0, "Date and Time", "ALL"},
      {"DaysBetween", "DaysBetween", "Days Between", 2, "Date and Time", "ALL"},
      {"Delete", "Delete", "Delete", 3, "Text", "ALL"},
      {"Division", "Division", "/", 2, "Math", "ALL"},
      {"Equal", "Equal", "=", 2, "Logic", "ALL"},
      {"Field", "Field", "Field", 0, "Query", "ALL"},
      {"FieldMax", "FieldMax", "Field Max", 0, "Query", "SELECT"},
      {"FieldMin", "FieldMin", "Field Min", 0, "Query", "SELECT"},
      {"FieldSum", "FieldSum", "Field Sum", 0, "Query", "SELECT"},
      {"Filter", "Filter", "Filter", 0, "Query", "SELECT"},
      {"FillSum", "FillSum", "Fill Sum", 1, "Tree", "SELECT"},
      {"Floor", "Floor", "Floor", 1, "Math", "ALL"},
      {"FormatFloat", "FormatFloat", "Format Float", 2, "Convert", "ALL"},
      {"Frac", "Frac", "Frac", 1, "Math", "ALL"},
      {"Greater", "Greater", ">", 2, "Logic", "ALL"},
      {"GreaterEqual", "GreaterEqual", ">=", 2, "Logic", "ALL"},
      {"GUID", "GUID", "GUID", 0, "System", "ALL"},
      {"IfThenElse", "IfThenElse", "If Then Else", 3, "Logic", "ALL"},
      {"In", "In", "In", 1, "Text", "ALL"},
      {"InDateFilter", "InDateFilter", "In Date Filter", 1, "Query", "SELECT"},
      {"Int", "Int", "Int", 1, "Math", "ALL"},
      {"Invert", "Invert", "* -1", 1, "Math", "ALL"},
      {"IsSum", "IsSum", "Is Sum", 0, "Tree", "SELECT"},
      {"Length", "Length", "Length", 1, "Text", "ALL"},
      {"Level", "Level", "Level", 0, "Tree", "SELECT"},
      {"Lookup", "Lookup", "Lookup", 1, "Query", "SELECT,STEP"},
      {"Lower", "Lower", "<", 2, "Logic", "ALL"},
      {"LowerCase", "LowerCase", "Lower Case", 1, "Text", "ALL"},
      {"LowerEqual", "LowerEqual", "<=", 2, "Logic", "ALL"},
      {"Max", "Max", "Max", 2, "Math", "ALL"},
      {"Min", "Min", "Min", 2, "Math", "ALL"},
      {"Mod", "Mod", "Mod", 2, "Math", "ALL"},
      {"Multiplication", "Multiplication", "*", 2, "Math", "ALL"},
      {"New", "New", "New", 0, "Query", "TABLE"},
      {"Not", "Not", "Not", 1, "Logic", "ALL"},
      {"NullDiv", "NullDiv", "Null Div", 3, "Math", "ALL"},
      {"Number", "Number", "Number", 0, "Math", "ALL"},
      {"NumberChars", "NumberChars", "Number Chars", 1, "Convert", "ALL"},
      {"Or", "Or", "Or", 2, "Logic", "ALL"},
      {"Percent", "Percent", "Percent", 3, "Math", "ALL"},
      {"PercentDeviation", "PercentDeviation", "Percent Deviation", 3, "Math", "ALL"},
      {"Pos", "Pos", "Pos", 2, "Text", "ALL"},
      {"Records", "Records", "Records", 0, "Query", "SELECT"},
      {"Round", "Round", "Round", 1, "Math", "ALL"},
      {"RoundTo", "RoundTo", "Round To", 2, "Math", "ALL"},
      {"Subtraction", "Subtraction", "-", 2, "Math", "ALL"},
      {"Sum", "Sum", "Sum", 3, "Math", "ALL"},
      {"Text", "Text", "Text", 0, "Text", "ALL"},
      {"Trunc", "Trunc", "Trunc", 1, "Math", "ALL"},
      {"Unequal", "Unequal", "<>", 2, "Logic", "ALL"},
      {"UpperCase", "UpperCase", "Upper Case", 1, "Text", "ALL"},
      {"Value", "Value   ", "Value", 0, "Query", "ALL"},
      {"VarToDate", "VarToDate", "Var To Date", 3, "Convert", "ALL"},
      {"VarToFloat", "VarToFloat", "Var To Float", 1, "Convert", "ALL"},
      {"VarToStr", "VarToStr", "Var To Str", 1, "Convert", "ALL"},
  };
}

// Attaches a factory to an existing row and never adds one. The name must match to the letter,
// unlike in the Find methods. Registering a name twice leaves the later factory in place.
void TVisualKindTable::Register(std::string_view iName, TVisualItemFactory iFactory) {
  for (auto& row : FRows)
    if (row.Name == iName) {
      row.Factory = iFactory;
      return;
    }
  // A kind without a row is a programming error, so it stops the building of the table instead of
  // being skipped.
  throw std::logic_error("No formula item kind " + std::string(iName));
}

// Normalises both sides, so a row matches whenever the two names have the same normalised form.
// The first such row wins.
const TVisualKindRow* TVisualKindTable::FindNormalised(std::string_view iName) const {
  const std::string name = core::NormaliseCommandName(iName);
  for (const auto& row : FRows)
    if (core::NormaliseCommandName(row.Name) == name) return &row;
  return nullptr;
}

// Compares the name as given by SameText, without the normalising step of FindNormalised. The
// pointer stays good as long as the table does.
const TVisualKindRow* TVisualKindTable::FindValid(std::string_view iName) const {
  for (const auto& row : FRows)
    if (core::SameText(row.Name, iName)) return &row;
  return nullptr;
}

const TVisualKindTable& VisualKinds() {
  // The language runs this initialiser once even when several threads make the first call
  // together. If a registration throws, the table counts as not built and the next call tries
  // again.
  static const TVisualKindTable table = [] {
    TVisualKindTable t;
    // The order of these calls does not matter as long as no two of them register the same name,
    // because each one looks up its own rows.
    RegisterQueryItems(t);
    RegisterLookupItem(t);
    RegisterTreeItems(t);
    RegisterLogicItems(t);
    RegisterMathItems(t);
    RegisterTextItems(t);
    RegisterConvertItems(t);
    return t;
  }();
  return table;
}

void ShowVisualCommands(core::TCommand& iCommand) {
  try {
    std::string filter = core::UpperTrim(iCommand.Input().Values("FILTER"));
    // A missing or blank FILTER means SELECT.
    if (filter.empty()) filter = "SELECT";
    if (filter != "SELECT" && filter != "STEP" && filter != "TABLE") {
      iCommand.Output().Error(errors::kInvalidFilter);
      // Gives back the trimmed, upper-cased filter, not the text as it was sent.
      iCommand.Output().Value("Filter", filter);
      return;
    }
    static constexpr auto kFields = core::TReplySchema(
        {{"Name", core::fkString}, {"Caption", core::fkString}, {"Count", core::fkInteger}, {"Group", core::fkString}});
    auto records = iCommand.Records(kFields);
    // The filter is one of three words here and none is part of another, so a plain search in the
    // comma list is enough: Lookup with "SELECT,STEP" shows up for SELECT and STEP but not for
    // TABLE. The first call of VisualKinds() may happen here, inside the try, so a failed
    // registration is reported by the handler below.
    for (const auto& row : VisualKinds().Rows())
      if (row.Contexts == "ALL" || row.Contexts.find(filter) != std::string_view::npos)
        records.Add(row.ListName, row.Caption, row.Count, row.Group);
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowVisualCommands);
  }
}

}  // namespace zelq::formulas

/*
 * Writes the lines of data commands, such as CONSOLIDATE and SET, from bindings and head records,
 * and formats numbers for display by a pattern. Enum values turn into command words through small
 * tables indexed by the value, with a fallback for values out of range. The line builders only
 * join texts, with no check of the names they put between brackets; an empty string or list means
 * that there is nothing to send. FormatFloat picks a section of the pattern, ReadPattern takes
 * that section apart, and Fixed supplies the rounded digits. Separators come in as arguments, so
 * the result does not depend on the locale.
 */
#include "zelq/client/DataLines.h"

#include <array>
#include <charconv>
#include <cmath>

#include "zelq/base/NumberText.h"
#include "zelq/base/UTF8.h"
#include "zelq/client/FilterLines.h"
#include "zelq/client/TextHelpers.h"

namespace zelq::client {

// The lists from here to GroupCaptionNames hold enum names, and NameIndex turns a name into its
// position. Reordering or inserting a name changes the number a caller gets for it.
const std::vector<std::string>& FieldKindNames() {
  static const std::vector<std::string> k{"fkNone",   "fkDimension",  "fkDouble",
                                          "fkString", "fkCalcDouble", "fkCalcString"};
  return k;
}
const std::vector<std::string>& FieldCalcNames() {
  static const std::vector<std::string> k{"fcCount", "fcCountItems", "fcMax", "fcMin", "fcSum"};
  return k;
}
const std::vector<std::string>& SortOrderNames() {
  static const std::vector<std::string> k{"soNone", "soAsc", "soDesc"};
  return k;
}
const std::vector<std::string>& DateCalcNames() {
  static const std::vector<std::string> k{"dcNone",    "dcYear",       "dcYearToDate",
                                          "dcRolling", "dcOffsetYear", "dcOffsetYearToDate"};
  return k;
}
const std::vector<std::string>& DivisionNames() {
  static const std::vector<std::string> k{"dvDefault",         "dvThousand", "dvTenThousand",
                                          "dvHundredThousand", "dvMillion",  "dvBillion"};
  return k;
}
const std::vector<std::string>& SumEditingNames() {
  static const std::vector<std::string> k{"seNone",  "seTarget",     "seDistribution", "seDistributionCreate",
                                          "seValue", "seValueCreate"};
  return k;
}
const std::vector<std::string>& GroupCaptionNames() {
  static const std::vector<std::string> k{"gcCaption", "gcCaptionFilter", "gcFilter"};
  return k;
}

// The match is exact, case included. An unknown name gives iDefault, which may lie outside the
// list.
int NameIndex(const std::vector<std::string>& iNames, std::string_view iName, int iDefault) {
  for (std::size_t i = 0; i < iNames.size(); ++i)
    if (iNames[i] == iName) return int(i);
  return iDefault;
}

// The range test comes before the table access, so a value outside the enum gives SUM and not a
// read past the array. With iGroup, "SUM" becomes "GROUPSUM".
std::string FieldCalcToText(TFieldCalc iCalc, bool iGroup) {
  static const std::array<const char*, 5> kWords{"COUNT", "COUNTITEMS", "MAX", "MIN", "SUM"};
  const std::string word = iCalc >= fcCount && iCalc <= fcSum ? kWords[std::size_t(iCalc)] : "SUM";
  return iGroup ? "GROUP" + word : word;
}

// The short words of the commands. ComponentTexts.cpp has a separate pair that uses "Ascending"
// and "Descending"; neither reader understands the other's words.
std::string SortOrderToCommandText(TSortOrder iSort) {
  return iSort == soAsc ? "Asc" : iSort == soDesc ? "Desc" : "None";
}

TSortOrder CommandTextToSortOrder(std::string_view iText) {
  const std::string t = UpperTrim(iText);
  return t == "ASC" ? soAsc : t == "DESC" ? soDesc : soNone;
}

std::string DateCalcToText(TDateCalc iCalc) {
  static const std::array<const char*, 6> kWords{"None",    "Year",       "YearToDate",
                                                 "Rolling", "OffsetYear", "OffsetYearToDate"};
  return iCalc >= dcNone && iCalc <= dcOffsetYearToDate ? kWords[std::size_t(iCalc)] : "None";
}

namespace {
// These two arrays run in parallel, indexed by TDivision: "10000" and 1e4 share position 2. A new
// division needs an entry in both, at the same place.
constexpr std::array<const char*, 6> kDivisionWords{"Default", "1000", "10000", "100000", "1000000", "1000000000"};
constexpr std::array<double, 6> kDivisors{1, 1e3, 1e4, 1e5, 1e6, 1e9};
}  // namespace

std::string DivisionToText(TDivision iDivision) {
  return iDivision >= dvDefault && iDivision <= dvBillion ? kDivisionWords[std::size_t(iDivision)] : "Default";
}

// Needs the exact word: "1000" gives dvThousand, while "1,000" gives dvDefault.
TDivision TextToDivision(std::string_view iText) {
  for (std::size_t i = 0; i < kDivisionWords.size(); ++i)
    if (iText == kDivisionWords[i]) return TDivision(i);
  return dvDefault;
}

double DivisionDivisor(TDivision iDivision) {
  return iDivision >= dvDefault && iDivision <= dvBillion ? kDivisors[std::size_t(iDivision)] : 1;
}

// Without groups, a summed field Amount with caption Sales gives "SUM=[Amount].[Sales].[Default]".
// With groups the word gains GROUP, and the date offset and date calculation follow, as in
// "GROUPSUM=[Amount].[Sales].[Default],[-1].[Year]".
std::string BindingLine(const TBinding& b) {
  const std::string division = DivisionToText(b.Division);
  switch (b.Kind) {
    case fkDimension: return "DIMENSION=[" + b.Field + "].[" + b.Caption + "].[" + b.Format + "]";
    case fkDouble:
    case fkString: {
      if (!b.HasGroups()) return FieldCalcToText(b.Calc) + "=[" + b.Field + "].[" + b.Caption + "].[" + division + "]";
      std::string line = FieldCalcToText(b.Calc, true) + "=[" + b.Field + "].[" + b.Caption + "].[" + division + "],[" +
                         std::to_string(b.DateOffset) + "].[" + DateCalcToText(b.DateCalc) + "]";
      // Appended with nothing between them, so each group text must bring its own separator.
      for (const std::string& g : b.GroupTexts) line += g;
      return line;
    }
    case fkCalcDouble: return "CALCDOUBLE=[" + b.Field + "].[" + b.Caption + "].[" + division + "]";
    case fkCalcString: return "CALCSTRING=[" + b.Field + "].[" + b.Caption + "].[" + division + "]";
    // Other kinds, fkNone among them, have no line.
    default: return {};
  }
}

// Sorts by the caption when there is one, since the binding's line names the column by it, and by
// the field otherwise.
std::string SortLine(const TBinding& b) {
  if (b.Sort != soAsc && b.Sort != soDesc) return {};
  return "SORT=[" + (b.Caption.empty() ? b.Field : b.Caption) + "].[" + SortOrderToCommandText(b.Sort) + "]";
}

TLines ConsolidateRecordsHead(const TRecordsHead& h) {
  TLines l{"CONSOLIDATE RECORDS", "TABLE=[" + h.Table + "]"};
  if (!h.Subtable.empty()) l.push_back("SUBTABLE=[" + h.Subtable + "]");
  l.push_back("MAXRECORDS=" + std::to_string(h.MaxRecords));
  // NULLS is left out altogether unless SendNulls is set, so "not sent" and "sent as false" are
  // different requests. ConsolidateTreeHead sends it in every case.
  if (h.SendNulls) l.push_back("NULLS=" + BoolToText(h.Nulls));
  l.push_back("GROUPSTOFILTERS=" + BoolToText(h.GroupsToFilters));
  l.push_back("THREADS=" + BoolToText(h.Threads));
  return l;
}

TLines ConsolidateTreeHead(const TTreeHead& h) {
  TLines l{"CONSOLIDATE TREE", "TABLE=[" + h.Table + "]"};
  if (!h.Subtable.empty()) l.push_back("SUBTABLE=[" + h.Subtable + "]");
  l.push_back("TREE=[" + h.Dimension + "].[" + h.Tree + "]");
  // The expand flag belongs to the subtree and is sent only along with it.
  if (!h.Subtree.empty()) {
    l.push_back("SUBTREE=[" + h.Subtree + "]");
    l.push_back("SUBTREEEXPAND=" + BoolToText(h.SubtreeExpand));
  }
  l.push_back("LEVEL=" + std::to_string(h.Level));
  l.push_back("NULLS=" + BoolToText(h.Nulls));
  l.push_back("INVISIBLES=" + BoolToText(h.Invisibles));
  l.push_back("SUMSONLY=" + BoolToText(h.SumsOnly));
  l.push_back("GROUPSTOFILTERS=" + BoolToText(h.GroupsToFilters));
  l.push_back("THREADS=" + BoolToText(h.Threads));
  return l;
}

// Expects the tree as "dimension=tree" and returns the first thing missing, or an empty text when
// all three are there. "Geo=" with a table gives "No tree.". Blanks alone count as missing.
std::string TreeReferenceProblem(std::string_view iTable, std::string_view iTree) {
  std::string dimension, tree;
  SplitAtChar(iTree, '=', dimension, tree);
  if (Trim(iTable).empty()) return "No table.";
  if (Trim(dimension).empty()) return "No dimension.";
  if (Trim(tree).empty()) return "No tree.";
  return {};
}

// Changes the value even when it returns false. Line breaks and tabs are removed, not replaced by
// a space, because the value must fit on one command line.
bool CheckInputValue(bool iDouble, std::string& ioValue) {
  std::string t;
  t.reserve(ioValue.size());
  for (char c : ioValue)
    if (c != '\r' && c != '\n' && c != '\t') t += c;
  ioValue = std::move(t);
  if (!iDouble) return true;
  // A comma is read as the decimal sign, never as a thousands separator: "1,5" becomes "1.5" and
  // "1,234" becomes "1.234".
  for (char& c : ioValue)
    if (c == ',') c = '.';
  double v;
  return ParseExchangeNumber(ioValue, v);
}

// A text that is no number gives 0, just as "0" does; use CheckInputValue first where the
// difference matters.
double InputNumber(std::string_view iValue) {
  double v = 0;
  return ParseExchangeNumber(iValue, v) ? v : 0;
}

TLines SetRecordHead(std::string_view iTable, std::string_view iField, std::string_view iValue,
                     std::string_view iSubtable) {
  TLines l{"SET RECORD", "TABLE=[" + std::string(iTable) + "]",
           "VALUE=[" + std::string(iField) + "].[" + std::string(iValue) + "]"};
  // A subtable of blanks counts as none, but any other is sent with its blanks untouched.
  if (!Trim(iSubtable).empty()) l.push_back("SUBTABLE=[" + std::string(iSubtable) + "]");
  return l;
}

// Both create modes share the key of their plain mode; SumEditingCreates carries the difference in
// the CREATE line.
std::string SumEditingKey(TSumEditing iMode) {
  switch (iMode) {
    case seTarget: return "TARGET";
    case seDistribution:
    case seDistributionCreate: return "DISTRIBUTION";
    case seValue:
    case seValueCreate: return "VALUE";
    default: return {};
  }
}

bool SumEditingCreates(TSumEditing iMode) { return iMode == seDistributionCreate || iMode == seValueCreate; }

TLines SetTreeRecordsHead(std::string_view iTable, TSumEditing iMode, std::string_view iField, std::string_view iValue,
                          std::string_view iSubtable) {
  const std::string key = SumEditingKey(iMode);
  // A mode without a key, such as seNone, gives an empty list, so the caller must test for that
  // before adding more lines.
  if (key.empty()) return {};
  TLines l{"SET TREE RECORDS", "TABLE=[" + std::string(iTable) + "]",
           key + "=[" + std::string(iField) + "].[" + std::string(iValue) + "]",
           "CREATE=" + BoolToText(SumEditingCreates(iMode))};
  if (!Trim(iSubtable).empty()) l.push_back("SUBTABLE=[" + std::string(iSubtable) + "]");
  return l;
}

std::string ItemLine(std::string_view iDimension, std::string_view iItem) {
  return "ITEM=[" + std::string(iDimension) + "].[" + std::string(iItem) + "]";
}

std::string TreeItemLine(std::string_view iDimension, std::string_view iTree, std::string_view iItem) {
  return "ITEM=[" + std::string(iDimension) + "].[" + std::string(iTree) + "].[" + std::string(iItem) + "]";
}

// No offset gives an empty string and not "DATEOFFSET=0".
std::string DateOffsetLine(int iOffset) {
  return iOffset == 0 ? std::string() : "DATEOFFSET=" + std::to_string(iOffset);
}

// ---- number formats ----

namespace {

// One section of a number pattern, taken apart. The zeros are the digits shown at least,
// FracHashes the further decimals shown only if needed. Placeholders is false for a section made
// of literals alone.
struct TPattern {
  std::string Prefix, Suffix;
  int IntZeros = 0, FracZeros = 0, FracHashes = 0, ExpDigits = 0;
  bool Thousands = false, Scientific = false, ExpPlus = false, Placeholders = false;
};

// Walks the section once. Literals before the first placeholder go to Prefix, later ones to
// Suffix, and once Suffix has text, digit signs are literals too. "#,##0.00 kg" gives Thousands,
// IntZeros 1, FracZeros 2 and the suffix " kg".
TPattern ReadPattern(std::string_view p) {
  TPattern r;
  bool decimal = false, seen = false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '"' || c == '\'') {
      std::size_t end = p.find(c, i + 1);
      // An unclosed quote runs to the end of the section.
      if (end == std::string_view::npos) end = p.size();
      (seen ? r.Suffix : r.Prefix) += p.substr(i + 1, end - i - 1);
      i = end;
      continue;
    }
    if (!r.Scientific && (c == '0' || c == '#') && r.Suffix.empty()) {
      seen = true;
      if (decimal)
        ++(c == '0' ? r.FracZeros : r.FracHashes);
      else if (c == '0')
        ++r.IntZeros;
      continue;
    }
    if (!r.Scientific && c == '.' && r.Suffix.empty() && !decimal) {
      decimal = seen = true;
      continue;
    }
    // A comma groups only after a digit sign and before the decimal point; elsewhere it is a
    // literal.
    if (!r.Scientific && c == ',' && !decimal && seen && r.Suffix.empty()) {
      r.Thousands = true;
      continue;
    }
    if ((c == 'E' || c == 'e') && seen && i + 1 < p.size() && (p[i + 1] == '+' || p[i + 1] == '-')) {
      r.Scientific = true;
      r.ExpPlus = p[i + 1] == '+';
      // Steps over the sign; the loop below then counts the zeros as the least number of exponent
      // digits.
      ++i;
      while (i + 1 < p.size() && p[i + 1] == '0') {
        ++r.ExpDigits;
        ++i;
      }
      continue;
    }
    (seen ? r.Suffix : r.Prefix) += c;
  }
  r.Placeholders = seen;
  // The limits bound the output: at most 18 decimals in all, with zeros taking precedence over
  // hashes.
  r.FracZeros = std::min(r.FracZeros, 18);
  r.FracHashes = std::min(r.FracHashes, 18 - r.FracZeros);
  r.IntZeros = std::min(r.IntZeros, 40);
  r.ExpDigits = std::min(r.ExpDigits, 4);
  return r;
}

// Fixed digits, halves away from zero, without the locale.
std::string Fixed(double iValue, int iDigits) {
  double v = iValue;
  // Scaling first makes halves round up in size: 0.125 with two digits becomes 12.5, then 13, then
  // 0.13, where to_chars alone would settle the tie as 0.12. Larger values skip this and go to
  // to_chars as they are.
  if (std::fabs(v) < 1e15) {
    const double scale = std::pow(10.0, iDigits);
    const double scaled = std::round(v * scale);
    if (std::isfinite(scaled)) v = scaled / scale;
  }
  // The largest double has 309 digits before the point. With a sign, the point and 18 decimals
  // that makes 329 characters, so the buffer is large enough.
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, iDigits);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

// The separators are strings because one character may take several bytes, as a no-break space
// does.
std::string Utf8(char32_t c) {
  std::string s;
  base::AppendUTF8(s, c);
  return s;
}

}  // namespace

// A pattern has up to three sections split by ";", for positive, negative and zero values. With
// "0.0;(0.0);-", -1.5 gives "(1.5)" and 0 gives "-". An empty or missing section falls back to the
// first.
std::string FormatFloat(std::string_view iPattern, double iValue, char32_t iDecimal, char32_t iThousands) {
  const std::string dec = Utf8(iDecimal), sep = Utf8(iThousands);
  if (!std::isfinite(iValue)) return base::FloatToText(iValue);
  if (Trim(iPattern).empty()) {
    std::string t = base::FloatToText(iValue);
    if (const std::size_t dot = t.find('.'); dot != std::string::npos) t.replace(dot, 1, dec);
    return t;
  }
  std::vector<std::string> sections(1);
  for (std::size_t i = 0; i < iPattern.size(); ++i) {
    const char c = iPattern[i];
    if (c == '"' || c == '\'') {
      std::size_t end = iPattern.find(c, i + 1);
      if (end == std::string_view::npos) end = iPattern.size() - 1;
      // The quotes are kept so that ReadPattern still sees the literal, and a ";" inside them
      // splits nothing.
      sections.back().append(iPattern.substr(i, end - i + 1));
      i = end;
    } else if (c == ';' && sections.size() < 3) {
      sections.emplace_back();
    } else {
      sections.back() += c;
    }
  }
  std::string pattern = sections[0];
  bool minus = iValue < 0;
  if (iValue == 0 && sections.size() >= 3 && !sections[2].empty()) {
    pattern = sections[2];
    minus = false;
  } else if (iValue < 0 && sections.size() >= 2 && !sections[1].empty()) {
    pattern = sections[1];
    // The negative section shows the sign in its own way, so no minus is added.
    minus = false;
  }
  const TPattern p = ReadPattern(pattern);
  // A section of literals alone shows them instead of the number.
  if (!p.Placeholders) return p.Prefix;
  const double value = std::fabs(iValue);
  const int fracDigits = p.FracZeros + p.FracHashes;
  std::string number;
  // Drops trailing zeros down to the decimals the pattern demands: with "0.0##", "500" becomes
  // "5".
  auto trimFraction = [&](std::string& ioFrac) {
    while (int(ioFrac.size()) > p.FracZeros && !ioFrac.empty() && ioFrac.back() == '0') ioFrac.pop_back();
  };
  if (p.Scientific) {
    const int intDigits = std::max(1, p.IntZeros);
    // Chosen so that the mantissa has intDigits digits before the point. Zero is handled apart
    // because its logarithm is minus infinity.
    int exponent = value == 0 ? 0 : int(std::floor(std::log10(value))) - (intDigits - 1);
    std::string digits = Fixed(value / std::pow(10.0, exponent), fracDigits);
    // Rounding can add a digit: 9.999 with "0.00E+00" gives "10.00". The exponent then goes up by
    // one and the digits are made anew from the value, giving "1.00E+01".
    if (digits.find('.') == std::size_t(intDigits + 1) ||
        (digits.find('.') == std::string::npos && int(digits.size()) > intDigits)) {
      ++exponent;
      digits = Fixed(value / std::pow(10.0, exponent), fracDigits);
    }
    std::string intPart = digits, frac;
    if (const std::size_t dot = digits.find('.'); dot != std::string::npos) {
      intPart = digits.substr(0, dot);
      frac = digits.substr(dot + 1);
    }
    trimFraction(frac);
    number = intPart + (frac.empty() ? "" : dec + frac);
    std::string exp = std::to_string(std::abs(exponent));
    if (int(exp.size()) < p.ExpDigits) exp.insert(0, std::size_t(p.ExpDigits) - exp.size(), '0');
    number += "E" + std::string(exponent < 0 ? "-" : (p.ExpPlus ? "+" : "")) + exp;
  } else {
    const std::string digits = Fixed(value, fracDigits);
    std::string intPart = digits, frac;
    if (const std::size_t dot = digits.find('.'); dot != std::string::npos) {
      intPart = digits.substr(0, dot);
      frac = digits.substr(dot + 1);
    }
    trimFraction(frac);
    // Without a zero before the point, 0.5 shows as ".50" for "#.00".
    if (intPart == "0" && p.IntZeros == 0) intPart.clear();
    // Padding comes before grouping, so the added zeros are grouped too: 7 with "0,000" gives
    // "0,007".
    if (int(intPart.size()) < p.IntZeros) intPart.insert(0, std::size_t(p.IntZeros) - intPart.size(), '0');
    if (p.Thousands && intPart.size() > 3) {
      std::string grouped;
      // The digits of the first, shorter group. For 1234567 it is 1, so separators go before
      // positions 1 and 4; the test i > 0 prevents one in front when it is 0.
      const std::size_t lead = intPart.size() % 3;
      for (std::size_t i = 0; i < intPart.size(); ++i) {
        if (i > 0 && i >= lead && (i - lead) % 3 == 0) grouped += sep;
        grouped += intPart[i];
      }
      intPart = std::move(grouped);
    }
    number = intPart + (frac.empty() ? "" : dec + frac);
    // "#" would show nothing at all for zero.
    if (number.empty()) number = "0";
    // A value that rounds to zero loses its sign: -0.004 with "0.00" gives "0.00".
    if (intPart.find_first_not_of('0') == std::string::npos && frac.find_first_not_of('0') == std::string::npos)
      minus = false;
  }
  // The minus goes before the prefix: -1.5 with "$0.00" gives "-$1.50".
  return (minus ? "-" : "") + p.Prefix + number + p.Suffix;
}

}  // namespace zelq::client

// The built-in functions. Arguments arrive as operands: references stay areas until a
// function reads them, so SUM can skip the texts of a range while SUM("x") fails.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <type_traits>

#include "Arguments.h"
#include "zelq/sheet/DateFormat.h"

namespace zelq::sheet {

namespace {

using namespace detail;

// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters lie outside 'A' to 'Z' and
// pass through unchanged.
std::string Lower(std::string_view iText) {
  std::string text(iText);
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

// Code points of UTF-8 text: the text functions count characters, not bytes.
std::vector<std::size_t> CharStarts(const std::string& iText) {
  // Holds the byte offset of each character's first byte. Continuation bytes have the form
  // 10xxxxxx and are passed over, so the size of the result is the length in characters.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < iText.size(); ++i)
    if ((static_cast<unsigned char>(iText[i]) & 0xC0) != 0x80) starts.push_back(i);
  return starts;
}
// Cuts iCount characters from the zero-based character iFirst, turning both ends into byte offsets
// so that no multi-byte character is split. A start past the end gives empty text, and a count
// past the end takes what is left.
std::string Chars(const std::string& iText, std::size_t iFirst, std::size_t iCount) {
  const auto starts = CharStarts(iText);
  if (iFirst >= starts.size()) return std::string();
  const std::size_t begin = starts[iFirst];
  const std::size_t endIndex = iFirst + iCount;
  const std::size_t end = endIndex >= starts.size() ? iText.size() : starts[endIndex];
  return iText.substr(begin, end - begin);
}

// Both sides are raised to upper case first, so "abc" and "ABC" compare as equal.
int CompareText(const std::string& a, const std::string& b) {
  const std::string x = Upper(a), y = Upper(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Lookup order: numbers, texts, logicals; texts without letter case.
int CompareValues(const TValue& a, const TValue& b) {
  // Empty cells and errors share rank 3: they sort after everything else and count as equal to one
  // another. The number 5 against the text "5" is decided by rank alone, so the text is greater.
  const auto rank = [](const TValue& v) { return v.IsNumber() ? 0 : v.IsText() ? 1 : v.IsLogical() ? 2 : 3; };
  if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
  if (a.IsNumber()) return a.Number() < b.Number() ? -1 : a.Number() > b.Number() ? 1 : 0;
  if (a.IsText()) return CompareText(a.Text(), b.Text());
  if (a.IsLogical()) return a.Logical() == b.Logical() ? 0 : (a.Logical() ? 1 : -1);
  return 0;
}

// "*" any run, "?" one character, "~" takes the next literally; no letter case.
bool WildcardMatch(std::string_view p, std::string_view t) {
  // star remembers the last "*" and mark where its run ends in the text. On a mismatch the run
  // grows by one character and matching resumes after the star. With "a*c" and "abcc" the star
  // first takes "b", then "bc", and the final "c" matches. One remembered star is enough, because
  // lengthening an earlier one could not help.
  std::size_t pi = 0, ti = 0, star = std::string_view::npos, mark = 0;
  const auto eq = [](char a, char b) {
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    return a == b;
  };
  while (ti < t.size()) {
    // An escaped character has to match itself. If it does not, control falls to the star fallback
    // below and not to the "*" or "?" branches. A "~" at the very end of the pattern has nothing
    // to escape and is compared as an ordinary character.
    if (pi < p.size() && p[pi] == '~' && pi + 1 < p.size()) {
      if (eq(p[pi + 1], t[ti])) {
        pi += 2, ++ti;
        continue;
      }
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ti;
      continue;
    } else if (pi < p.size() && (p[pi] == '?' || eq(p[pi], t[ti]))) {
      ++pi, ++ti;
      continue;
    }
    // No star to lengthen, so the mismatch is final.
    if (star == std::string_view::npos) return false;
    pi = star + 1;
    ti = ++mark;
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // The text is used up here, so the rest of the pattern may hold nothing but stars, which match
  // an empty run.
  return pi == p.size();
}

// "~" counts as well: a pattern such as "~*" has to go through WildcardMatch for its escape to be
// undone, as a plain comparison would look for the tilde itself.
bool HasWildcard(std::string_view p) { return p.find_first_of("*?~") != std::string_view::npos; }

// Lets the functions registered with AddReference return an error or a plain value where an area
// would otherwise go.
TOperand ValueOperand(TValue iValue) {
  TOperand operand;
  operand.Value = std::move(iValue);
  return operand;
}

// Numbers of one argument, one double in, one out.
template <double (*F)(double)>
TValue Unary(TReader& r) {
  // The function is a template argument, so every instance is a plain function that can be
  // registered without a wrapper. A failed read returns the error the reader has stored.
  double x;
  if (!r.Number(0, x)) return r.Error;
  return Checked(F(x));
}

// "Up" means away from zero and "down" towards it, so -2.1 at 0 digits gives -3 with mode 1 and -2
// with mode -1. Negative digits round left of the point: 1234 at -2 is scaled to 12.34, rounded to
// 12 and divided back to 1200.
double RoundTo(double x, double digits, int iMode) {  // 0 half away from zero, 1 up, -1 down
  const double factor = std::pow(10.0, digits);
  double scaled = x * factor;
  // Guard against 2.675 being 2.67499999: round the scaled value to 15 digits first.
  char buffer[64];
  // For example 1.005 times 100 is held as 100.49999999999999. Printed with 15 digits it reads
  // 100.5, which rounds to 101 and gives 1.01 where the raw product would give 1.
  std::snprintf(buffer, sizeof buffer, "%.15g", scaled);
  scaled = std::strtod(buffer, nullptr);
  double r;
  if (iMode == 0)
    r = std::round(scaled);
  else if (iMode > 0)
    r = scaled < 0 ? std::floor(scaled) : std::ceil(scaled);
  else
    r = std::trunc(scaled);
  return r / factor;
}

// Criteria of COUNTIF and the others: "<5", ">=x", "<>", "a*", a number or a logical.
struct TCriterion {
  enum Op { Eq, Ne, Lt, Le, Gt, Ge } Operator = Eq;
  TValue Operand;
  bool Matches(const TValue& v) const {
    // An empty text operand asks about blankness: Eq takes empty cells and cells with empty text,
    // Ne takes the rest, and the ordering operators match nothing.
    if (Operand.IsText() && Operand.Text().empty()) {
      const bool empty = v.IsEmpty() || (v.IsText() && v.Text().empty());
      return Operator == Eq ? empty : Operator == Ne ? !empty : false;
    }
    int c;
    // Against a number, a text cell is converted only for Eq, so the text "5" meets the criterion
    // 5 but not ">4". Other cells that are not numbers meet Ne alone. An empty cell is therefore
    // not equal to 0 here.
    if (Operand.IsNumber()) {
      double x = 0;
      if (v.IsNumber())
        x = v.Number();
      else if (v.IsText() && Operator == Eq && ParseNumber(v.Text(), x)) {
      } else
        return Operator == Ne;
      c = x < Operand.Number() ? -1 : x > Operand.Number() ? 1 : 0;
    } else if (Operand.IsLogical()) {
      if (!v.IsLogical()) return Operator == Ne;
      c = v.Logical() == Operand.Logical() ? 0 : (v.Logical() ? 1 : -1);
    } else if (Operand.IsError()) {
      const bool same = v.IsError() && v.Error() == Operand.Error();
      return Operator == Eq ? same : Operator == Ne ? !same : false;
    } else {
      // Wildcards work only for Eq and Ne. "<>a*" also accepts numbers and empty cells, because
      // they are no matching text. The ordering operators below take the pattern literally and
      // compare without letter case.
      if (Operator == Eq || Operator == Ne) {
        const bool match = v.IsText() && WildcardMatch(Operand.Text(), v.Text());
        return Operator == Eq ? match : !match;
      }
      if (!v.IsText()) return false;
      c = CompareText(v.Text(), Operand.Text());
    }
    // c is the order of the cell against the operand, cell first, so ">5" on a cell holding 7 has
    // c = 1 and matches.
    switch (Operator) {
      case Eq: return c == 0;
      case Ne: return c != 0;
      case Lt: return c < 0;
      case Le: return c <= 0;
      case Gt: return c > 0;
      case Ge: return c >= 0;
    }
    return false;
  }
};

TCriterion MakeCriterion(const TValue& iValue) {
  TCriterion c;
  if (!iValue.IsText()) {
    // A criterion taken from an empty cell looks for the number 0, not for blank cells.
    c.Operand = iValue.IsEmpty() ? TValue(0.0) : iValue;
    return c;
  }
  std::string_view text = iValue.Text();
  // The two-character operators are tried before "<" and ">". Otherwise "<=5" would be read as "<"
  // with the text "=5".
  if (text.rfind("<>", 0) == 0)
    c.Operator = TCriterion::Ne, text.remove_prefix(2);
  else if (text.rfind("<=", 0) == 0)
    c.Operator = TCriterion::Le, text.remove_prefix(2);
  else if (text.rfind(">=", 0) == 0)
    c.Operator = TCriterion::Ge, text.remove_prefix(2);
  else if (text.rfind("<", 0) == 0)
    c.Operator = TCriterion::Lt, text.remove_prefix(1);
  else if (text.rfind(">", 0) == 0)
    c.Operator = TCriterion::Gt, text.remove_prefix(1);
  else if (text.rfind("=", 0) == 0)
    c.Operator = TCriterion::Eq, text.remove_prefix(1);
  double number = 0;
  TError error;
  // What follows the operator is tried as a number, a logical and an error, and stays text only
  // when none of them fits. ">=10" thus compares numerically, and "TRUE" finds logicals in any
  // letter case.
  if (ParseNumber(text, number))
    c.Operand = TValue(number);
  else if (Upper(text) == "TRUE" || Upper(text) == "FALSE")
    c.Operand = TValue(Upper(text) == "TRUE");
  else if (ParseError(text, error))
    c.Operand = TValue(error);
  else
    c.Operand = TValue(std::string(text));
  return c;
}

// The ranges and criteria of SUMIFS and the others: every range the size of the first;
// visits the offsets (row, column inside the area) where all criteria hold.
template <typename F>
bool EachMatch(TReader& r, std::size_t iFirstPair, std::int32_t& oSheet, TArea& oShape, F&& iVisit) {
  struct TPair {
    std::int32_t Sheet;
    TArea Area;
    TCriterion Criterion;
  };
  // The arguments from iFirstPair on must be complete range and criterion pairs. The callers see
  // to that, by a fixed argument count or a parity check, because r.Scalar(i + 1) is read without
  // a test here.
  std::vector<TPair> pairs;
  for (std::size_t i = iFirstPair; i < r.Count(); i += 2) {
    TPair p;
    if (!r.Area(i, p.Sheet, p.Area)) return r.Fail(TValue(TError::Value));
    const TValue criterion = r.Scalar(i + 1);
    if (criterion.IsError()) return r.Fail(criterion);
    p.Criterion = MakeCriterion(criterion);
    pairs.push_back(p);
  }
  if (pairs.empty()) return r.Fail(TValue(TError::Value));
  // Only height and width have to agree. The ranges may start at different cells or be on
  // different sheets, since matching works with offsets from each range's own corner.
  const TArea first = pairs[0].Area;
  for (const TPair& p : pairs)
    if (p.Area.Bottom - p.Area.Top != first.Bottom - first.Top ||
        p.Area.Right - p.Area.Left != first.Right - first.Left)
      return r.Fail(TValue(TError::Value));
  // Both outputs are filled before the first visit, because visitors such as the one in SUMIF read
  // them through references while the walk is running.
  oSheet = pairs[0].Sheet;
  oShape = first;
  const TArea used = r.C.UsedPart(pairs[0].Sheet, first);
  // Criteria that an empty cell meets need every row; others only the used part.
  bool emptyMatches = true;
  // An empty TValue stands for a cell beyond the used part. COUNTIF over ten rows with "<>5" has
  // to count the blank ones too, so such a walk covers the whole range.
  for (const TPair& p : pairs) emptyMatches = emptyMatches && p.Criterion.Matches(TValue());
  const TArea span = emptyMatches ? first : used;
  // Counted from first.Top even when span is the used part, so that dr and dc remain offsets from
  // the range's corner and fit every other range.
  for (std::int32_t dr = 0; dr <= span.Bottom - first.Top; ++dr) {
    for (std::int32_t dc = 0; dc <= span.Right - first.Left; ++dc) {
      bool all = true;
      for (const TPair& p : pairs) {
        if (!p.Criterion.Matches(r.Cell(p.Sheet, p.Area.Top + dr, p.Area.Left + dc))) {
          all = false;
          break;
        }
      }
      if (all) iVisit(dr, dc);
    }
  }
  return true;
}

// The aggregates of SUBTOTAL and the plain functions.
TValue Aggregate(int iKind, const std::vector<double>& v, std::size_t iCountA) {
  // The numbers are the function codes of SUBTOTAL, and the plain functions pass the same ones.
  // Without numbers the average is a division by zero, while maximum and minimum give 0. iCountA
  // serves kind 3 only.
  switch (iKind) {
    case 1:
      if (v.empty()) return TValue(TError::Div0);
      return TValue(std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()));
    case 2: return TValue(static_cast<double>(v.size()));
    case 3: return TValue(static_cast<double>(iCountA));
    case 4: return TValue(v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()));
    case 5: return TValue(v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()));
    case 6: {
      double p = 1;
      for (double x : v) p *= x;
      return Checked(p);
    }
    case 7: return Variance(v, true, true);
    case 8: return Variance(v, false, true);
    case 10: return Variance(v, true, false);
    case 11: return Variance(v, false, false);
    case 9: return Checked(std::accumulate(v.begin(), v.end(), 0.0));
    default: return TValue(TError::Value);
  }
}

// Reads all arguments as numbers and stops at the first failure. It passes 0 as the count of
// values, so it must not be used for kind 3.
TValue NumbersThen(TReader& r, int iKind) {
  std::vector<double> v;
  if (!r.Numbers(v)) return r.Error;
  return Aggregate(iKind, v, 0);
}

// Lookup: the offset of the value in a row or column of cells.
std::int32_t FindIn(TReader& r, std::int32_t iSheet, const TArea& iArea, bool iColumn, const TValue& iValue,
                    int iMatchType) {
  const std::int32_t count = iColumn ? iArea.Bottom - iArea.Top + 1 : iArea.Right - iArea.Left + 1;
  const TArea used = r.C.UsedPart(iSheet, iArea);
  // Counted from the start of iArea, not of the used part, so it stays comparable with the
  // offsets. It is held at 0 when the used part ends before the area begins.
  const std::int32_t usedCount = std::max(0, iColumn ? used.Bottom - iArea.Top + 1 : used.Right - iArea.Left + 1);
  const auto at = [&](std::int32_t i) {
    return iColumn ? r.Cell(iSheet, iArea.Top + i, iArea.Left) : r.Cell(iSheet, iArea.Top, iArea.Left + i);
  };
  const std::int32_t n = std::min(count, usedCount);
  if (iMatchType == 0) {
    // Wildcards apply to exact matching only. A wildcard pattern is held against text cells alone,
    // while other values need CompareValues to give 0, which requires the same kind.
    const bool wild = iValue.IsText() && HasWildcard(iValue.Text());
    for (std::int32_t i = 0; i < n; ++i) {
      const TValue v = at(i);
      if (wild ? (v.IsText() && WildcardMatch(iValue.Text(), v.Text())) : CompareValues(v, iValue) == 0) return i;
    }
    return -1;
  }
  // Sorted data: the last cell not past the value (ascending) or not before it (descending).
  std::int32_t found = -1;
  // A walk from the start, not a binary search. For 25 in 10, 20, 30 the first two cells move
  // found to 1 and 30 ends the loop, so the result is offset 1. With unsorted data the first cell
  // past the value ends the search, whatever follows it.
  for (std::int32_t i = 0; i < n; ++i) {
    const TValue v = at(i);
    // Empty cells, errors and values of another kind are stepped over without ending the search,
    // so a text heading above a column of numbers does no harm.
    if (v.IsEmpty() || v.IsError()) continue;
    const bool sameKind =
        (v.IsNumber() && iValue.IsNumber()) || (v.IsText() && iValue.IsText()) || (v.IsLogical() && iValue.IsLogical());
    if (!sameKind) continue;
    const int c = CompareValues(v, iValue);
    if (iMatchType > 0) {
      // Equal cells keep moving found forward, so among duplicates the last one is returned.
      if (c <= 0)
        found = i;
      else
        break;
    } else {
      if (c >= 0)
        found = i;
      else
        break;
    }
  }
  return found;
}

// VLOOKUP and HLOOKUP in one: iVertical searches the first column and answers from the same row,
// otherwise the first row is searched and the answer comes from the same column.
TValue Lookup(TReader& r, bool iVertical) {
  const TValue value = r.Scalar(0);
  if (value.IsError()) return value;
  std::int32_t sheet;
  TArea table;
  if (!r.Area(1, sheet, table)) return TValue(TError::Value);
  double index;
  if (!r.Integer(2, index, 0)) return r.Error;
  // When the fourth argument is left out the search is approximate and expects ascending data.
  bool approximate;
  if (!r.Logical(3, approximate, true)) return r.Error;
  const std::int32_t span = iVertical ? table.Right - table.Left + 1 : table.Bottom - table.Top + 1;
  // An index below 1 is a wrong value, one beyond the table a wrong reference. Both are tested
  // while index is still a double, ahead of the cast further down.
  if (index < 1) return TValue(TError::Value);
  if (index > span) return TValue(TError::Ref);
  // Narrowed to the first column or row, so that FindIn sees the keys alone.
  TArea key = table;
  if (iVertical)
    key.Right = key.Left;
  else
    key.Bottom = key.Top;
  const std::int32_t at = FindIn(r, sheet, key, iVertical, value, approximate ? 1 : 0);
  if (at < 0) return TValue(TError::NA);
  // The index counts from 1 and the cell offsets from 0: index 3 reads the column at Left + 2.
  const std::int32_t k = static_cast<std::int32_t>(index) - 1;
  return iVertical ? r.Cell(sheet, table.Top + at, table.Left + k) : r.Cell(sheet, table.Top + k, table.Left + at);
}

std::string Replaced(const std::string& iText, const std::string& iOld, const std::string& iNew, double iInstance) {
  // Empty text is found at every position without moving pos forward, so the loop below would not
  // end.
  if (iOld.empty()) return iText;
  std::string out;
  std::size_t pos = 0;
  int n = 0;
  for (;;) {
    const std::size_t at = iText.find(iOld, pos);
    if (at == std::string::npos) break;
    ++n;
    out += iText.substr(pos, at - pos);
    // Instance 0 replaces every occurrence. Otherwise only the one with that number changes, and
    // the others are copied back as they were.
    out += (iInstance == 0 || n == iInstance) ? iNew : iOld;
    // The search goes on behind the old text and never looks into the new one, so replacing "a" by
    // "aa" ends. Occurrences do not overlap: "aaa" holds "aa" once.
    pos = at + iOld.size();
  }
  return out + iText.substr(pos);
}

// TEXT's number formats: digits ("0", "#", ",", "." and "%"), quoted or escaped literals.
// Anything else is copied; dates and times go through FormatDateTime.
std::string FormatValue(double x, const std::string& iFormat) {
  // Numbers: split the format around its digit placeholders.
  const std::size_t firstDigit = iFormat.find_first_of("0#");
  // Without a digit placeholder the format is returned as it stands, quotes included. FormatNumber
  // deals with such sections itself before it calls this function.
  if (firstDigit == std::string::npos) return iFormat;
  const std::size_t lastDigit = iFormat.find_last_of("0#");
  // Text around the digits as it reads: quotes and escapes gone.
  auto literal = [](std::string_view iText) {
    std::string out;
    for (std::size_t i = 0; i < iText.size(); ++i)
      if (iText[i] == '\\' && i + 1 < iText.size())
        out += iText[++i];
      else if (iText[i] != '"')
        out += iText[i];
    return out;
  };
  // For 1234.5 and "$#,##0.00" the prefix is "$", the body "#,##0.00" and the suffix empty. The
  // body splits at the point into "#,##0" and "00", which gives grouping, one required whole digit
  // and two decimals, and the result is "$1,234.50".
  const std::string prefix = literal(iFormat.substr(0, firstDigit));
  std::string suffix = literal(iFormat.substr(lastDigit + 1));
  const std::string body = iFormat.substr(firstDigit, lastDigit - firstDigit + 1);
  const bool percent = iFormat.find('%') != std::string::npos;
  // The sign itself stays in the text around the digits: 0.256 with "0.0%" becomes 25.6 and is
  // shown as "25.6%".
  if (percent) x *= 100;
  const std::size_t point = body.find('.');
  const std::string fraction = point == std::string::npos ? std::string() : body.substr(point + 1);
  const std::string whole = point == std::string::npos ? body : body.substr(0, point);
  const bool grouping = whole.find(',') != std::string::npos;
  const int decimals =
      static_cast<int>(std::count_if(fraction.begin(), fraction.end(), [](char c) { return c == '0' || c == '#'; }));
  const int minWhole = static_cast<int>(std::count(whole.begin(), whole.end(), '0'));
  char buffer[400];
  // Rounded by RoundTo first, because printf works on the exact binary value and would show 1.005
  // with two decimals as 1.00. The sign is taken off here and put back at the end, in front of the
  // prefix.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(RoundTo(x, decimals, 0)));
  std::string digits = buffer;
  std::string intPart = digits.substr(0, digits.find('.'));
  std::string fracPart = digits.find('.') == std::string::npos ? std::string() : digits.substr(digits.find('.') + 1);
  // With no "0" before the point a zero whole part vanishes, so 0.5 with "#.00" shows ".50". With
  // "000" the line below fills 7 up to "007".
  if (intPart == "0" && minWhole == 0) intPart.clear();
  while (static_cast<int>(intPart.size()) < minWhole) intPart.insert(intPart.begin(), '0');
  // Optional "#" places drop trailing zeros.
  for (int i = decimals - 1; i >= 0 && !fracPart.empty(); --i) {
    if (fraction.size() > static_cast<std::size_t>(i) && fraction[i] == '#' && fracPart.back() == '0')
      fracPart.pop_back();
    else
      break;
  }
  if (grouping) {
    std::string grouped;
    for (std::size_t i = 0; i < intPart.size(); ++i) {
      // A comma goes in where the digits still to come are a multiple of three: in "1234567"
      // before the second and the fifth digit. Grouping runs after the zero fill, so added zeros
      // are grouped too.
      if (i > 0 && (intPart.size() - i) % 3 == 0) grouped += ',';
      grouped += intPart[i];
    }
    intPart = grouped;
  }
  // The minus depends on the rounded digits, so -0.001 with "0.00" shows "0.00" and not "-0.00".
  std::string out = (x < 0 && (std::stod(digits) != 0) ? "-" : "") + prefix + intPart;
  if (!fracPart.empty())
    out += "." + fracPart;
  else if (point != std::string::npos && decimals > 0 && fraction.find('0') != std::string::npos)
    out += ".";
  return out + suffix;
}

// For 0 and 1 the loop does not run and the result is 1.
double Fact(double n) {
  double f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

// Euclid's method on doubles. A zero second argument returns the first unchanged, which lets GCD
// start its fold from 0.
double Gcd(double a, double b) {
  while (b != 0) {
    const double t = std::fmod(a, b);
    a = b;
    b = t;
  }
  return a;
}

double Sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
double Degrees(double x) { return x * 180 / M_PI; }
double Radians(double x) { return x * M_PI / 180; }
// Rounds towards minus infinity, not towards zero: -2.5 gives -3.
double IntPart(double x) { return std::floor(x); }
// Works on the size of the number and restores the sign, so values move away from zero: 1.5 goes
// to 2 and then 3, -2 goes to -3. Zero counts as even and gives 1.
double Odd(double x) {
  double r = std::ceil(std::fabs(x));
  if (std::fmod(r, 2) == 0) r += 1;
  return x < 0 ? -r : r;
}
double Even(double x) {
  double r = std::ceil(std::fabs(x));
  if (std::fmod(r, 2) != 0) r += 1;
  return x < 0 ? -r : r;
}

// The sign is tested before the root is taken, so a negative number gives the Num error.
TValue SqrtChecked(TReader& r) {
  double x;
  if (!r.Number(0, x)) return r.Error;
  return x < 0 ? TValue(TError::Num) : TValue(std::sqrt(x));
}

// Divides two natural logarithms. The base is not tested here: LOG rejects bases of 0 or less, and
// 1, whose logarithm of 0 would be the divisor. The other callers pass fixed bases.
TValue LogOf(TReader& r, double iBase) {
  double x;
  if (!r.Number(0, x)) return r.Error;
  if (x <= 0) return TValue(TError::Num);
  return TValue(std::log(x) / std::log(iBase));
}

// Hands the value to the test even when it is an error, so that ISERROR can answer TRUE instead of
// passing the error on.
TValue ErrorCheck(TReader& r, bool (*iTest)(const TValue&)) { return TValue(iTest(r.Scalar(0))); }

// Accepts year-month-day with "-" or "/" and day.month.year with ".". oSerial is written only on
// success.
bool ParseIsoDate(const std::string& iText, double& oSerial) {
  int y = 0, m = 0, d = 0;
  char sep1 = 0, sep2 = 0;
  int consumed = 0;
  // %n stores how many characters were read. Comparing it with the length rejects trailing text
  // such as a time, and both separators have to be the same.
  if (std::sscanf(iText.c_str(), "%d%c%d%c%d%n", &y, &sep1, &m, &sep2, &d, &consumed) == 5 &&
      consumed == static_cast<int>(iText.size()) && sep1 == sep2 && (sep1 == '-' || sep1 == '/' || sep1 == '.')) {
    // "24.12.2020" is first read with y = 24 and d = 2020, so the two change places before the
    // ranges are tested.
    if (sep1 == '.') std::swap(y, d);  // d.m.yyyy
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1900 || y > 9999) return false;
    oSerial = DateSerial(y, m, d);
    return true;
  }
  return false;
}

// The two numbers after each name are the fewest and the most arguments, with -1 for no upper
// limit. The functions share one pattern: read the arguments, return the reader's error if that
// fails, refuse values outside the domain, then compute.
void Math(TFunctionRegistry& r) {
  Add(r, "ABS", 1, 1, Unary<std::fabs>);
  Add(r, "INT", 1, 1, Unary<IntPart>);
  Add(r, "SIGN", 1, 1, Unary<Sign>);
  Add(r, "EXP", 1, 1, Unary<std::exp>);
  Add(r, "SIN", 1, 1, Unary<std::sin>);
  Add(r, "COS", 1, 1, Unary<std::cos>);
  Add(r, "TAN", 1, 1, Unary<std::tan>);
  Add(r, "ATAN", 1, 1, Unary<std::atan>);
  Add(r, "DEGREES", 1, 1, Unary<Degrees>);
  Add(r, "RADIANS", 1, 1, Unary<Radians>);
  Add(r, "ODD", 1, 1, Unary<Odd>);
  Add(r, "EVEN", 1, 1, Unary<Even>);
  Add(r, "SQRT", 1, 1, SqrtChecked);
  Add(r, "LN", 1, 1, [](TReader& a) { return LogOf(a, M_E); });
  Add(r, "LOG10", 1, 1, [](TReader& a) { return LogOf(a, 10); });
  Add(r, "LOG", 1, 2, [](TReader& a) {
    double base;
    // The third argument of the read is the default for an omitted argument, so LOG with one
    // argument uses base 10.
    if (!a.Number(1, base, 10)) return a.Error;
    if (base <= 0 || base == 1) return TValue(TError::Num);
    return LogOf(a, base);
  });
  Add(r, "ASIN", 1, 1, [](TReader& a) {
    double x;
    if (!a.Number(0, x)) return a.Error;
    return std::fabs(x) > 1 ? TValue(TError::Num) : TValue(std::asin(x));
  });
  Add(r, "ACOS", 1, 1, [](TReader& a) {
    double x;
    if (!a.Number(0, x)) return a.Error;
    return std::fabs(x) > 1 ? TValue(TError::Num) : TValue(std::acos(x));
  });
  Add(r, "ATAN2", 2, 2, [](TReader& a) {
    double x, y;
    if (!a.Number(0, x) || !a.Number(1, y)) return a.Error;
    if (x == 0 && y == 0) return TValue(TError::Div0);
    // The sheet function takes x first, while std::atan2 wants y first.
    return TValue(std::atan2(y, x));
  });
  Add(r, "PI", 0, 0, [](TReader&) { return TValue(M_PI); });
  Add(r, "MOD", 2, 2, [](TReader& a) {
    double x, y;
    if (!a.Number(0, x) || !a.Number(1, y)) return a.Error;
    if (y == 0) return TValue(TError::Div0);
    // floor makes the result take the sign of the divisor, unlike std::fmod: MOD(-3, 2) is -3 - 2
    // * -2 = 1.
    return Checked(x - y * std::floor(x / y));
  });
  Add(r, "QUOTIENT", 2, 2, [](TReader& a) {
    double x, y;
    if (!a.Number(0, x) || !a.Number(1, y)) return a.Error;
    if (y == 0) return TValue(TError::Div0);
    // Cuts towards zero, so -7 by 2 gives -3, while the floor used in MOD would give -4.
    return TValue(std::trunc(x / y));
  });
  Add(r, "POWER", 2, 2, [](TReader& a) {
    double x, y;
    if (!a.Number(0, x) || !a.Number(1, y)) return a.Error;
    // std::pow would answer 1 for 0 to the power 0. Here it is an error, and it is told apart from
    // zero to a negative power, which is a division by zero.
    if (x == 0 && y == 0) return TValue(TError::Num);
    if (x == 0 && y < 0) return TValue(TError::Div0);
    return Checked(std::pow(x, y));
  });
  Add(r, "ROUND", 2, 2, [](TReader& a) {
    double x, d;
    if (!a.Number(0, x) || !a.Integer(1, d, 0)) return a.Error;
    return Checked(RoundTo(x, d, 0));
  });
  Add(r, "ROUNDUP", 2, 2, [](TReader& a) {
    double x, d;
    if (!a.Number(0, x) || !a.Integer(1, d, 0)) return a.Error;
    return Checked(RoundTo(x, d, 1));
  });
  Add(r, "ROUNDDOWN", 2, 2, [](TReader& a) {
    double x, d;
    if (!a.Number(0, x) || !a.Integer(1, d, 0)) return a.Error;
    return Checked(RoundTo(x, d, -1));
  });
  Add(r, "TRUNC", 1, 2, [](TReader& a) {
    double x, d;
    if (!a.Number(0, x) || !a.Integer(1, d, 0)) return a.Error;
    return Checked(RoundTo(x, d, -1));
  });
  Add(r, "CEILING", 1, 2, [](TReader& a) {
    double x, s;
    if (!a.Number(0, x) || !a.Number(1, s, 1)) return a.Error;
    if (s == 0) return TValue(0.0);
    if (x > 0 && s < 0) return TValue(TError::Num);
    // The quotient is rounded up, so the sign of the step sets the direction for negative numbers:
    // -2.5 with step 2 gives -1 * 2 = -2, but with step -2 it gives 2 * -2 = -4.
    return Checked(std::ceil(x / s) * s);
  });
  Add(r, "FLOOR", 1, 2, [](TReader& a) {
    double x, s;
    if (!a.Number(0, x) || !a.Number(1, s, 1)) return a.Error;
    // A step of 0 is a division by zero here, while CEILING answers 0.
    if (s == 0) return TValue(TError::Div0);
    if (x > 0 && s < 0) return TValue(TError::Num);
    return Checked(std::floor(x / s) * s);
  });
  Add(r, "FACT", 1, 1, [](TReader& a) {
    double x;
    if (!a.Number(0, x)) return a.Error;
    if (x < 0) return TValue(TError::Num);
    return Checked(Fact(std::floor(x)));
  });
  Add(r, "GCD", 1, -1, [](TReader& a) {
    std::vector<double> v;
    if (!a.Numbers(v)) return a.Error;
    double g = 0;
    for (double x : v) {
      if (x < 0) return TValue(TError::Num);
      g = Gcd(std::floor(x), g);
    }
    return TValue(g);
  });
  Add(r, "LCM", 1, -1, [](TReader& a) {
    std::vector<double> v;
    if (!a.Numbers(v)) return a.Error;
    double l = 1;
    for (double x : v) {
      x = std::floor(x);
      if (x < 0) return TValue(TError::Num);
      if (x == 0) return TValue(0.0);
      // Dividing before multiplying keeps the intermediate value small: for 4 and 6 it is 4 / 2 *
      // 6 = 12. Zeros have returned already, so l stays positive.
      l = l / Gcd(l, x) * x;
    }
    return Checked(l);
  });
  Add(
      r, "RAND", 0, 0,
      [](TReader& a) {
        // Deterministic per recalculation moment and cell, so tests can pin it.
        const double seed = a.C.Now() * 1e5 + a.C.Host().Row * 16384.0 + a.C.Host().Column;
        // The seed joins the time with the cell's row and column, and the fraction of the scaled
        // sine is the result, at least 0 and below 1. RANDBETWEEN uses the same formula, so both
        // must change together if they are to stay alike.
        const double x = std::sin(seed) * 43758.5453;
        return TValue(x - std::floor(x));
      },
      kVolatile);
  Add(r, "MROUND", 2, 2, [](TReader& a) {
    double x, m;
    if (!a.Number(0, x) || !a.Number(1, m)) return a.Error;
    if (m == 0) return TValue(0.0);
    // Number and multiple must have the same sign. Zero goes with either.
    if ((x > 0 && m < 0) || (x < 0 && m > 0)) return TValue(TError::Num);
    // Uses RoundTo for the quotient so that halves go away from zero: MROUND(10, 3) rounds 3.33 to
    // 3 and gives 9.
    return Checked(RoundTo(x / m, 0, 0) * m);
  });
  const auto choose = [](TReader& a, bool iOrder) -> TValue {
    double n, k;
    if (!a.Integer(0, n, 0) || !a.Integer(1, k, 0)) return a.Error;
    if (n < 0 || k < 0 || k > n) return TValue(TError::Num);
    double v = 1;
    // For COMBIN every step multiplies before it divides, which leaves a whole number each time:
    // for 5 over 2 it is 5 / 1 = 5, then 5 * 4 / 2 = 10. PERMUT leaves the division out and gets
    // 20.
    for (double i = 0; i < k; ++i) v = iOrder ? v * (n - i) : v * (n - i) / (i + 1);
    return Checked(std::round(v));
  };
  // Static, because the registered lambdas can then use it without a capture. The other shared
  // lambdas in these functions are kept the same way.
  static const auto sChoose = choose;
  Add(r, "COMBIN", 2, 2, [](TReader& a) { return sChoose(a, false); });
  Add(r, "PERMUT", 2, 2, [](TReader& a) { return sChoose(a, true); });
  Add(
      r, "RANDBETWEEN", 2, 2,
      [](TReader& a) {
        double low, high;
        if (!a.Number(0, low) || !a.Number(1, high)) return a.Error;
        // The bounds are drawn inwards to whole numbers, so 1.2 to 3.8 allows 2 and 3. A range
        // without a whole number, such as 1.2 to 1.8, ends up with low above high and is an error.
        low = std::ceil(low), high = std::floor(high);
        if (low > high) return TValue(TError::Num);
        const double seed = a.C.Now() * 1e5 + a.C.Host().Row * 16384.0 + a.C.Host().Column;
        const double x = std::sin(seed) * 43758.5453;
        // The + 1 makes the upper bound reachable: between 1 and 6 a fraction of 0.99 gives 1 +
        // floor(5.94) = 6.
        return TValue(low + std::floor((x - std::floor(x)) * (high - low + 1)));
      },
      kVolatile);
}

void SumFamily(TFunctionRegistry& r) {
  // The second argument of NumbersThen picks the case in Aggregate, so these numbers and the cases
  // there have to agree.
  Add(r, "SUM", 1, -1, [](TReader& a) { return NumbersThen(a, 9); });
  Add(r, "PRODUCT", 1, -1, [](TReader& a) { return NumbersThen(a, 6); });
  Add(r, "AVERAGE", 1, -1, [](TReader& a) { return NumbersThen(a, 1); });
  Add(r, "MIN", 1, -1, [](TReader& a) { return NumbersThen(a, 5); });
  Add(r, "MAX", 1, -1, [](TReader& a) { return NumbersThen(a, 4); });
  Add(r, "SUMSQ", 1, -1, [](TReader& a) {
    std::vector<double> v;
    if (!a.Numbers(v)) return a.Error;
    double s = 0;
    for (double x : v) s += x * x;
    return Checked(s);
  });
  Add(r, "COUNT", 1, -1, [](TReader& a) {
    double n = 0;
    a.Each([&](const TValue& v, bool inArea) {
      double x;
      // Inside an area only real numbers count. Logicals and texts that read as numbers count when
      // they are written as arguments. Errors are not counted and do not make the function fail.
      if (v.IsNumber() || (!inArea && (v.IsLogical() || (v.IsText() && ParseNumber(v.Text(), x))))) ++n;
    });
    return TValue(n);
  });
  Add(r, "COUNTA", 1, -1, [](TReader& a) {
    double n = 0;
    for (std::size_t i = 0; i < a.Count(); ++i) {
      // An argument left out between separators adds nothing, while any other single argument
      // counts as one, an error included.
      if (a.A[i].Missing) continue;
      if (!a.A[i].IsArea) {
        ++n;
        continue;
      }
      a.C.ForEachCell(a.A[i].Sheet, a.A[i].Area, [&](std::int32_t, std::int32_t, const TValue&) { ++n; });
    }
    return TValue(n);
  });
  Add(r, "COUNTBLANK", 1, 1, [](TReader& a) {
    std::int32_t sheet;
    TArea area;
    if (!a.Area(0, sheet, area)) return TValue(TError::Value);
    double filled = 0;
    a.C.ForEachCell(sheet, area, [&](std::int32_t, std::int32_t, const TValue& v) {
      // Cells with empty text are treated as blank. With ten cells of which four are visited and
      // one of those holds empty text, filled is 3 and the result 7.
      if (!(v.IsText() && v.Text().empty())) ++filled;
    });
    return TValue(static_cast<double>(area.CellCount()) - filled);
  });
  Add(r, "COUNTIF", 2, 2, [](TReader& a) {
    std::int32_t sheet;
    TArea shape;
    double n = 0;
    if (!EachMatch(a, 0, sheet, shape, [&](std::int32_t, std::int32_t) { ++n; })) return a.Error;
    return TValue(n);
  });
  Add(r, "COUNTIFS", 2, -1, [](TReader& a) {
    std::int32_t sheet;
    TArea shape;
    double n = 0;
    // An odd count would leave the last range without its criterion, and EachMatch relies on
    // complete pairs.
    if (a.Count() % 2 != 0) return TValue(TError::Value);
    if (!EachMatch(a, 0, sheet, shape, [&](std::int32_t, std::int32_t) { ++n; })) return a.Error;
    return TValue(n);
  });
  // SUMIF(range, criterion, [sum range]) and AVERAGEIF: the sum range starts at its own
  // top-left cell and takes the shape of the range.
  const auto conditional = [](TReader& a, bool iAverage) -> TValue {
    std::int32_t sheet;
    TArea shape;
    std::int32_t sumSheet = 0;
    TArea sum;
    // Without a third argument the tested range itself is summed.
    const bool own = a.Has(2);
    if (own && !a.Area(2, sumSheet, sum)) return TValue(TError::Value);
    double total = 0, n = 0;
    TValue error;
    // EachMatch reads pairs up to the last argument and would take the sum range for the start of
    // another pair, so it gets a reader with the first two arguments only. A failure is then
    // stored in inner, not in a.
    TArgs pair{a.A[0], a.A[1]};
    TReader inner(pair, a.C);
    if (!EachMatch(inner, 0, sheet, shape, [&](std::int32_t dr, std::int32_t dc) {
          const TValue v =
              own ? a.Cell(sumSheet, sum.Top + dr, sum.Left + dc) : a.Cell(sheet, shape.Top + dr, shape.Left + dc);
          // The first error among the matching cells is kept and becomes the result after the
          // walk. Errors in cells that do not match have no effect.
          if (v.IsError() && error.IsEmpty()) error = v;
          if (v.IsNumber()) total += v.Number(), ++n;
        }))
      return inner.Error;
    if (!error.IsEmpty()) return error;
    if (iAverage) return n == 0 ? TValue(TError::Div0) : TValue(total / n);
    return TValue(total);
  };
  static const auto sConditional = conditional;
  Add(r, "SUMIF", 2, 3, [](TReader& a) { return sConditional(a, false); });
  Add(r, "AVERAGEIF", 2, 3, [](TReader& a) { return sConditional(a, true); });
  const auto multi = [](TReader& a, bool iAverage) -> TValue {
    std::int32_t sumSheet;
    TArea sum;
    // The sum range comes first here, so the pairs start at argument 1 and the total count has to
    // be odd.
    if (!a.Area(0, sumSheet, sum) || a.Count() % 2 != 1) return TValue(TError::Value);
    std::int32_t sheet;
    TArea shape;
    double total = 0, n = 0;
    TValue error;
    if (!EachMatch(a, 1, sheet, shape, [&](std::int32_t dr, std::int32_t dc) {
          const TValue v = a.Cell(sumSheet, sum.Top + dr, sum.Left + dc);
          if (v.IsError() && error.IsEmpty()) error = v;
          if (v.IsNumber()) total += v.Number(), ++n;
        }))
      return a.Error;
    // The shape is known only after EachMatch has run, so the sum range is compared afterwards and
    // a total built from differing shapes is thrown away.
    if (shape.Bottom - shape.Top != sum.Bottom - sum.Top || shape.Right - shape.Left != sum.Right - sum.Left)
      return TValue(TError::Value);
    if (!error.IsEmpty()) return error;
    if (iAverage) return n == 0 ? TValue(TError::Div0) : TValue(total / n);
    return TValue(total);
  };
  static const auto sMulti = multi;
  Add(r, "SUMIFS", 3, -1, [](TReader& a) { return sMulti(a, false); });
  Add(r, "AVERAGEIFS", 3, -1, [](TReader& a) { return sMulti(a, true); });
  Add(r, "SUMPRODUCT", 1, -1, [](TReader& a) {
    std::vector<std::pair<std::int32_t, TArea>> areas;
    for (std::size_t i = 0; i < a.Count(); ++i) {
      std::int32_t sheet;
      TArea area;
      if (!a.Area(i, sheet, area)) {
        // A single value counts as a one-cell array.
        const TValue v = a.Scalar(i);
        if (v.IsError()) return v;
        // A single value is accepted only as the sole argument. It cannot be combined with areas
        // or with other values.
        if (!areas.empty() || a.Count() > 1) return TValue(TError::Value);
        return v.IsNumber() ? v : TValue(0.0);
      }
      if (!areas.empty() && (area.Bottom - area.Top != areas[0].second.Bottom - areas[0].second.Top ||
                             area.Right - area.Left != areas[0].second.Right - areas[0].second.Left))
        return TValue(TError::Value);
      areas.emplace_back(sheet, area);
    }
    // Beyond the used part of the first area its factor is 0, so those products add nothing to the
    // total.
    const TArea used = a.C.UsedPart(areas[0].first, areas[0].second);
    double total = 0;
    for (std::int32_t dr = 0; dr <= used.Bottom - areas[0].second.Top; ++dr) {
      for (std::int32_t dc = 0; dc <= used.Right - areas[0].second.Left; ++dc) {
        double p = 1;
        for (const auto& [sheet, area] : areas) {
          const TValue v = a.Cell(sheet, area.Top + dr, area.Left + dc);
          if (v.IsError()) return v;
          // Texts, logicals and empty cells count as 0 and cancel their product. The columns 1, 2
          // and 3, 4 give 1 * 3 + 2 * 4 = 11.
          p *= v.IsNumber() ? v.Number() : 0;
        }
        total += p;
      }
    }
    return Checked(total);
  });
  Add(r, "SUBTOTAL", 2, -1, [](TReader& a) {
    double kind;
    if (!a.Integer(0, kind, 0)) return a.Error;
    int k = static_cast<int>(kind);
    // Codes above 100 behave like their lower partners: 109 sums just as 9 does.
    if (k > 100) k -= 100;
    std::vector<double> v;
    std::size_t countA = 0;
    bool ok = true;
    a.Each(
        [&](const TValue& x, bool) {
          if (!ok) return;
          // Counts every value the walk delivers, texts included, for kind 3. An error stops the
          // collecting, whatever the kind.
          ++countA;
          if (x.IsError())
            ok = a.Fail(x);
          else if (x.IsNumber())
            v.push_back(x.Number());
        },
        1);
    if (!ok) return a.Error;
    return Aggregate(k, v, countA);
  });
}

void Logic(TFunctionRegistry& r) {
  Add(r, "TRUE", 0, 0, [](TReader&) { return TValue(true); });
  Add(r, "FALSE", 0, 0, [](TReader&) { return TValue(false); });
  Add(r, "IF", 1, 3, [](TReader& a) {
    bool condition;
    if (!a.Logical(0, condition, false)) return a.Error;
    // Only the chosen branch is read, so an error in the other one does not show. A branch that is
    // present but left empty gives 0, and one that is absent gives the condition's own value.
    if (condition) return a.Count() > 1 ? (a.Has(1) ? a.Scalar(1) : TValue(0.0)) : TValue(true);
    return a.Count() > 2 ? (a.Has(2) ? a.Scalar(2) : TValue(0.0)) : TValue(false);
  });
  Add(r, "NOT", 1, 1, [](TReader& a) {
    bool x;
    if (!a.Logical(0, x, false)) return a.Error;
    return TValue(!x);
  });
  const auto fold = [](TReader& a, int iKind) -> TValue {  // 0 and, 1 or, 2 xor
    int seen = 0, trues = 0;
    bool ok = true;
    // Every value is looked at, with no early end once the answer is clear, so an error further on
    // still wins over an OR that already holds.
    a.Each([&](const TValue& v, bool inArea) {
      if (!ok) return;
      if (v.IsError()) {
        ok = a.Fail(v);
        return;
      }
      bool b;
      if (v.IsLogical())
        b = v.Logical();
      else if (v.IsNumber())
        b = v.Number() != 0;
      else if (inArea || v.IsEmpty())
        return;
      else if (Upper(v.Text()) == "TRUE" || Upper(v.Text()) == "FALSE")
        b = Upper(v.Text()) == "TRUE";
      else {
        ok = a.Fail(TValue(TError::Value));
        return;
      }
      ++seen;
      trues += b;
    });
    if (!ok) return a.Error;
    // If nothing usable was seen the result is an error, not the TRUE that an empty AND would
    // give.
    if (seen == 0) return TValue(TError::Value);
    // All three answers come from the two counts. For TRUE, 3, 0 there are 3 seen and 2 true: AND
    // is FALSE, OR is TRUE and XOR, which needs an odd count, is FALSE.
    if (iKind == 0) return TValue(trues == seen);
    if (iKind == 1) return TValue(trues > 0);
    return TValue(trues % 2 == 1);
  };
  static const auto sFold = fold;
  Add(r, "AND", 1, -1, [](TReader& a) { return sFold(a, 0); });
  Add(r, "OR", 1, -1, [](TReader& a) { return sFold(a, 1); });
  Add(r, "XOR", 1, -1, [](TReader& a) { return sFold(a, 2); });
  Add(r, "IFERROR", 2, 2, [](TReader& a) {
    const TValue v = a.Scalar(0);
    // The replacement is read only if the first value is an error.
    return v.IsError() ? a.Scalar(1) : v;
  });
  Add(r, "IFNA", 2, 2, [](TReader& a) {
    const TValue v = a.Scalar(0);
    return v.IsError() && v.Error() == TError::NA ? a.Scalar(1) : v;
  });
}

void Text(TFunctionRegistry& r) {
  Add(r, "LEN", 1, 1, [](TReader& a) {
    std::string s;
    if (!a.Text(0, s)) return a.Error;
    return TValue(static_cast<double>(CharStarts(s).size()));
  });
  Add(r, "LEFT", 1, 2, [](TReader& a) {
    std::string s;
    double n;
    if (!a.Text(0, s) || !a.Integer(1, n, 1)) return a.Error;
    if (n < 0) return TValue(TError::Value);
    return TValue(Chars(s, 0, static_cast<std::size_t>(n)));
  });
  Add(r, "RIGHT", 1, 2, [](TReader& a) {
    std::string s;
    double n;
    if (!a.Text(0, s) || !a.Integer(1, n, 1)) return a.Error;
    if (n < 0) return TValue(TError::Value);
    const std::size_t length = CharStarts(s).size();
    // Capped at the length, since length - count is unsigned and would wrap round. RIGHT("abc", 5)
    // gives count 3 and starts at 0.
    const std::size_t count = std::min<std::size_t>(length, static_cast<std::size_t>(n));
    return TValue(Chars(s, length - count, count));
  });
  Add(r, "MID", 3, 3, [](TReader& a) {
    std::string s;
    double start, n;
    if (!a.Text(0, s) || !a.Integer(1, start, 1) || !a.Integer(2, n, 0)) return a.Error;
    if (start < 1 || n < 0) return TValue(TError::Value);
    // The start counts from 1 and Chars from 0: MID("hello", 2, 3) takes three characters from
    // index 1, "ell". A start behind the end gives empty text.
    return TValue(Chars(s, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(n)));
  });
  Add(r, "UPPER", 1, 1, [](TReader& a) {
    std::string s;
    if (!a.Text(0, s)) return a.Error;
    return TValue(Upper(s));
  });
  Add(r, "LOWER", 1, 1, [](TReader& a) {
    std::string s;
    if (!a.Text(0, s)) return a.Error;
    return TValue(Lower(s));
  });
  Add(r, "PROPER", 1, 1, [](TReader& a) {
    std::string s;
    if (!a.Text(0, s)) return a.Error;
    // A letter is raised when the character before it is not a letter and lowered otherwise, so
    // "o'neil" becomes "O'Neil" and "2nd" becomes "2Nd".
    bool start = true;
    for (char& c : s) {
      const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
      if (letter)
        c = static_cast<char>(start ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
      start = !letter;
    }
    return TValue(s);
  });
  Add(r, "TRIM", 1, 1, [](TReader& a) {
    std::string s;
    if (!a.Text(0, s)) return a.Error;
    std::string out;
    for (char c : s) {
      // Drops leading spaces and all but the first of each run. At most one space can then remain
      // at the end, so a single pop_back is enough.
      if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
      out += c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return TValue(out);
  });
  const auto concat = [](TReader& a) -> TValue {
    std::string out;
    bool ok = true;
    a.Each([&](const TValue& v, bool) {
      if (!ok) return;
      if (v.IsError())
        ok = a.Fail(v);
      else
        out += v.ToText();
    });
    if (!ok) return a.Error;
    return TValue(out);
  };
  static const auto sConcat = concat;
  Add(r, "CONCATENATE", 1, -1, [](TReader& a) { return sConcat(a); });
  Add(r, "CONCAT", 1, -1, [](TReader& a) { return sConcat(a); });
  Add(r, "REPT", 2, 2, [](TReader& a) {
    std::string s;
    double n;
    if (!a.Text(0, s) || !a.Integer(1, n, 0)) return a.Error;
    // n is a double, so the product is one too and cannot wrap as an integer product could. It is
    // tested before any text is built.
    if (n < 0 || s.size() * n > 32767) return TValue(TError::Value);
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return TValue(out);
  });
  const auto find = [](TReader& a, bool iSearch) -> TValue {
    std::string what, in;
    double start;
    if (!a.Text(0, what) || !a.Text(1, in) || !a.Integer(2, start, 1)) return a.Error;
    const auto starts = CharStarts(in);
    // A start one past the last character is allowed and means the empty end of the text, so
    // looking for empty text there succeeds.
    if (start < 1 || start > static_cast<double>(starts.size()) + 1) return TValue(TError::Value);
    const std::size_t from =
        start > static_cast<double>(starts.size()) ? in.size() : starts[static_cast<std::size_t>(start) - 1];
    std::size_t at = std::string::npos;
    if (!iSearch) {
      at = in.find(what, from);
    } else {
      const std::string& pattern = what;
      // WildcardMatch tests a whole text, so each substring from i on is offered to it, shortest
      // first. Only the starting position matters, and the first one that fits ends both loops.
      // This makes SEARCH much more costly on long texts than FIND.
      for (std::size_t i = from; i <= in.size(); ++i) {
        for (std::size_t len = 0; i + len <= in.size(); ++len) {
          if (WildcardMatch(pattern, std::string_view(in).substr(i, len))) {
            at = i;
            break;
          }
        }
        if (at != std::string::npos) break;
      }
    }
    if (at == std::string::npos) return TValue(TError::Value);
    // Turns the byte offset back into a character number from 1. In "éa" the characters start at
    // bytes 0 and 2, so an "a" found at byte 2 is character 2.
    return TValue(static_cast<double>(std::lower_bound(starts.begin(), starts.end(), at) - starts.begin() + 1));
  };
  static const auto sFind = find;
  Add(r, "FIND", 2, 3, [](TReader& a) { return sFind(a, false); });
  Add(r, "SEARCH", 2, 3, [](TReader& a) { return sFind(a, true); });
  Add(r, "SUBSTITUTE", 3, 4, [](TReader& a) {
    std::string s, o, n;
    double instance;
    if (!a.Text(0, s) || !a.Text(1, o) || !a.Text(2, n) || !a.Integer(3, instance, 0)) return a.Error;
    // An instance that was left out reads as 0, which tells Replaced to change all. One that was
    // given must be at least 1, so a written 0 is refused.
    if (a.Has(3) && instance < 1) return TValue(TError::Value);
    return TValue(Replaced(s, o, n, instance));
  });
  Add(r, "REPLACE", 4, 4, [](TReader& a) {
    std::string s, n;
    double start, count;
    if (!a.Text(0, s) || !a.Integer(1, start, 1) || !a.Integer(2, count, 0) || !a.Text(3, n)) return a.Error;
    if (start < 1 || count < 0) return TValue(TError::Value);
    const std::size_t first = static_cast<std::size_t>(start) - 1;
    const std::size_t length = CharStarts(s).size();
    // The whole length is asked for the tail, which is more than needed, as Chars stops at the
    // end. REPLACE("abcdef", 2, 3, "X") joins "a", "X" and "ef".
    return TValue(Chars(s, 0, first) + n + Chars(s, first + static_cast<std::size_t>(count), length));
  });
  Add(r, "EXACT", 2, 2, [](TReader& a) {
    std::string x, y;
    if (!a.Text(0, x) || !a.Text(1, y)) return a.Error;
    // Compares bytes, so letter case counts, unlike in the lookup functions.
    return TValue(x == y);
  });
  Add(r, "VALUE", 1, 1, [](TReader& a) {
    const TValue v = a.Scalar(0);
    if (v.IsError() || v.IsNumber()) return v;
    double x;
    if (v.IsEmpty()) return TValue(0.0);
    // Numbers are tried before dates, and a date gives its serial number. Logicals reach the error
    // below.
    if (v.IsText() && (ParseNumber(v.Text(), x) || ParseIsoDate(v.Text(), x))) return TValue(x);
    return TValue(TError::Value);
  });
  Add(r, "TEXT", 2, 2, [](TReader& a) {
    const TValue v = a.Scalar(0);
    std::string format;
    if (v.IsError()) return v;
    if (!a.Text(1, format)) return a.Error;
    double x;
    // Text that is no number is returned unchanged, before a.Number could turn it into an error.
    if (v.IsText() && !ParseNumber(v.Text(), x)) return v;
    if (!a.Number(0, x)) return a.Error;
    // Formulas spell dates the same in every language.
    if (IsDateTimeFormat(format)) {
      std::string shown;
      if (!FormatDateTime(x, format, EnglishDateWords(), shown)) return TValue(TError::Value);
      return TValue(shown);
    }
    return TValue(FormatValue(x, format));
  });
  Add(r, "FIXED", 1, 3, [](TReader& a) {
    double x, decimals;
    bool noCommas;
    if (!a.Number(0, x) || !a.Integer(1, decimals, 2) || !a.Logical(2, noCommas, false)) return a.Error;
    std::string format = noCommas ? "0" : "#,##0";
    // The number of zeros sets the decimals that FormatValue shows, and it is capped at 127.
    if (decimals > 0) format += "." + std::string(static_cast<std::size_t>(std::min(decimals, 127.0)), '0');
    // Rounded beforehand because the format cannot express negative decimals: FIXED(1234.5, -2)
    // turns into 1200 here and is shown as "1,200".
    return TValue(FormatValue(RoundTo(x, decimals, 0), format));
  });
  Add(r, "CHAR", 1, 1, [](TReader& a) {
    double x;
    if (!a.Integer(0, x, 0)) return a.Error;
    if (x < 1 || x > 255) return TValue(TError::Value);
    const unsigned c = static_cast<unsigned>(x);
    std::string s;
    // Codes from 128 on are written as two UTF-8 bytes: 233 becomes 0xC3 0xA9.
    if (c < 0x80)
      s += static_cast<char>(c);
    else
      s += static_cast<char>(0xC0 | (c >> 6)), s += static_cast<char>(0x80 | (c & 0x3F));
    return TValue(s);
  });
  Add(r, "CODE", 1, 1, [](TReader& a) {
    std::string s;
    if (!a.Text(0, s)) return a.Error;
    if (s.empty()) return TValue(TError::Value);
    const unsigned char c = static_cast<unsigned char>(s[0]);
    if (c < 0x80 || s.size() < 2) return TValue(static_cast<double>(c));
    return TValue(static_cast<double>(((c & 0x1F) << 6) | (static_cast<unsigned char>(s[1]) & 0x3F)));
  });
  Add(r, "T", 1, 1, [](TReader& a) {
    const TValue v = a.Scalar(0);
    // Errors are passed on, and anything else that is not text becomes empty text.
    return v.IsText() || v.IsError() ? v : TValue(std::string());
  });
  Add(r, "TEXTJOIN", 3, -1, [](TReader& a) {
    std::string separator, out;
    bool skipEmpty;
    if (!a.Text(0, separator) || !a.Logical(1, skipEmpty, true)) return a.Error;
    bool ok = true, first = true;
    for (std::size_t i = 2; i < a.Count() && ok; ++i) {
      const auto add = [&](const TValue& v) {
        if (!ok) return;
        if (v.IsError()) {
          ok = a.Fail(v);
          return;
        }
        const std::string t = v.ToText();
        // Skipped before the separator is added, so that empty values leave no double separators.
        if (skipEmpty && t.empty()) return;
        // Uses a flag and not out.empty(), because with empty values kept the first piece may
        // itself be empty and still needs a separator after it: "" and "b" joined by "," give
        // ",b".
        if (!first) out += separator;
        out += t;
        first = false;
      };
      std::int32_t sheet;
      TArea area;
      if (a.Area(i, sheet, area)) {
        const TArea used = a.C.UsedPart(sheet, area);
        // Goes by rows and asks for every cell up to the end of the used part, so empty cells
        // between filled ones reach add too.
        for (std::int32_t row = area.Top; row <= used.Bottom; ++row)
          for (std::int32_t column = area.Left; column <= used.Right; ++column) add(a.Cell(sheet, row, column));
      } else {
        add(a.Scalar(i));
      }
    }
    if (!ok) return a.Error;
    return TValue(out);
  });
  Add(r, "CLEAN", 1, 1, [](TReader& a) {
    std::string s;
    if (!a.Text(0, s)) return a.Error;
    // The cast matters where char is signed: the bytes of multi-byte characters would be negative,
    // count as below 32 and be removed.
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }), s.end());
    return TValue(s);
  });
  Add(r, "NUMBERVALUE", 1, 3, [](TReader& a) {
    std::string s, decimal = ".", group = ",";
    if (!a.Text(0, s)) return a.Error;
    if (a.Has(1) && !a.Text(1, decimal)) return a.Error;
    if (a.Has(2) && !a.Text(2, group)) return a.Error;
    if (decimal.empty() || group.empty()) return TValue(TError::Value);
    std::string plain;
    for (char c : s) {
      // Only the first byte of each separator is used. The group separator and spaces are dropped
      // and the decimal one becomes a point, so "1.234,5" with "," and "." is parsed as "1234.5".
      // If both are the same, the group rule wins.
      if (c == group[0] || c == ' ') continue;
      plain += c == decimal[0] ? '.' : c;
    }
    double x;
    if (plain.empty()) return TValue(0.0);
    if (!ParseNumber(plain, x)) return TValue(TError::Value);
    return TValue(x);
  });
  Add(r, "UNICHAR", 1, 1, [](TReader& a) {
    double x;
    if (!a.Integer(0, x, 0)) return a.Error;
    // The range 0xD800 to 0xDFFF is kept for UTF-16 surrogates, which are no characters of their
    // own and may not appear in UTF-8.
    if (x < 1 || x > 0x10FFFF || (x >= 0xD800 && x <= 0xDFFF)) return TValue(TError::Value);
    const auto c = static_cast<std::uint32_t>(x);
    std::string s;
    // The size of the code decides between one and four bytes, each continuation byte carrying six
    // bits. 0x20AC takes three: 0xE2 0x82 0xAC.
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (c >> 18));
      s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return TValue(s);
  });
  Add(r, "UNICODE", 1, 1, [](TReader& a) {
    std::string s;
    if (!a.Text(0, s)) return a.Error;
    if (s.empty()) return TValue(TError::Value);
    // Gives the six payload bits of a following byte, or 0 past the end, so a text cut inside a
    // character is not read beyond its size.
    const auto b = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) & 0x3Fu : 0u; };
    const unsigned char c = static_cast<unsigned char>(s[0]);
    std::uint32_t code = c;
    // Tested from the longest form down, since each lead byte also passes the lower limits of the
    // shorter forms. 0xE2 0x82 0xAC gives 2 << 12, 2 << 6 and 0x2C, together 0x20AC.
    if (c >= 0xF0)
      code = ((c & 0x07u) << 18) | (b(1) << 12) | (b(2) << 6) | b(3);
    else if (c >= 0xE0)
      code = ((c & 0x0Fu) << 12) | (b(1) << 6) | b(2);
    else if (c >= 0xC0)
      code = ((c & 0x1Fu) << 6) | b(1);
    return TValue(static_cast<double>(code));
  });
  Add(r, "DOLLAR", 1, 2, [](TReader& a) {
    double x, decimals;
    if (!a.Number(0, x) || !a.Integer(1, decimals, 2)) return a.Error;
    std::string format = "#,##0";
    if (decimals > 0) format += "." + std::string(static_cast<std::size_t>(std::min(decimals, 127.0)), '0');
    // Formatted without its sign, because negative amounts are shown in brackets: -1234.567
    // becomes "($1,234.57)".
    const std::string shown = FormatValue(std::fabs(RoundTo(x, decimals, 0)), format);
    return TValue(x < 0 ? "($" + shown + ")" : "$" + shown);
  });
}

void Dates(TFunctionRegistry& r) {
  Add(r, "DATE", 3, 3, [](TReader& a) {
    double y, m, d;
    if (!a.Integer(0, y, 0) || !a.Integer(1, m, 0) || !a.Integer(2, d, 0)) return a.Error;
    // 99 becomes 1999 and 120 becomes 2020. A year that is still below 1900, as from -1, is
    // refused in the next line.
    if (y < 1900) y += 1900;  // two-digit and small years count from 1900
    // Months and days may lie outside the calendar and are left to DateSerial. The wide limits
    // keep the casts to int within range.
    if (y < 1900 || y > 9999 || std::fabs(m) > 1e6 || std::fabs(d) > 1e8) return TValue(TError::Num);
    const double serial = DateSerial(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
    if (serial < 0 || serial > 2958465) return TValue(TError::Num);
    return TValue(serial);
  });
  const auto part = [](TReader& a, int iPart) -> TValue {
    double x;
    if (!a.Number(0, x)) return a.Error;
    // The same upper limit as in DATE, with a fraction added so that a time of day on the last
    // date is still accepted.
    if (x < 0 || x > 2958465.99999) return TValue(TError::Num);
    int y, m, d;
    SerialDate(x, y, m, d);
    return TValue(static_cast<double>(iPart == 0 ? y : iPart == 1 ? m : d));
  };
  static const auto sPart = part;
  Add(r, "YEAR", 1, 1, [](TReader& a) { return sPart(a, 0); });
  Add(r, "MONTH", 1, 1, [](TReader& a) { return sPart(a, 1); });
  Add(r, "DAY", 1, 1, [](TReader& a) { return sPart(a, 2); });
  const auto clock = [](TReader& a, int iPart) -> TValue {
    double x;
    if (!a.Number(0, x)) return a.Error;
    if (x < 0) return TValue(TError::Num);
    // Rounded to whole seconds before it is split, as the fraction of a time is seldom exact and
    // cutting could show a minute too few. A fraction that rounds up to 86400 wraps to 0, the
    // start of a day.
    const long seconds = std::lround((x - std::floor(x)) * 86400) % 86400;
    return TValue(static_cast<double>(iPart == 0 ? seconds / 3600 : iPart == 1 ? seconds / 60 % 60 : seconds % 60));
  };
  static const auto sClock = clock;
  Add(r, "HOUR", 1, 1, [](TReader& a) { return sClock(a, 0); });
  Add(r, "MINUTE", 1, 1, [](TReader& a) { return sClock(a, 1); });
  Add(r, "SECOND", 1, 1, [](TReader& a) { return sClock(a, 2); });
  Add(r, "TIME", 3, 3, [](TReader& a) {
    double h, m, s;
    if (!a.Integer(0, h, 0) || !a.Integer(1, m, 0) || !a.Integer(2, s, 0)) return a.Error;
    const double total = h * 3600 + m * 60 + s;
    // Only the sum must not be negative, so TIME(1, -30, 0) is half an hour. Sums over a day wrap:
    // 25 hours leave 3600 seconds, or 1/24.
    if (total < 0) return TValue(TError::Num);
    return TValue(std::fmod(total, 86400) / 86400);
  });
  Add(r, "WEEKDAY", 1, 2, [](TReader& a) {
    double x, type;
    if (!a.Number(0, x) || !a.Integer(1, type, 1)) return a.Error;
    if (x < 0) return TValue(TError::Num);
    // Serial 1 is a Sunday in this system (it counts 29 Feb 1900).
    const long long day = static_cast<long long>(std::floor(x));
    const int sunday0 = static_cast<int>((day + 6) % 7);  // 0 Sunday … 6 Saturday
    if (type == 1) return TValue(static_cast<double>(sunday0 + 1));
    // Adding 6 modulo 7 moves the start of the week from Sunday to Monday: a Sunday goes from 0 to
    // 6 and is shown as 7 for type 2, or as 6 for type 3.
    if (type == 2) return TValue(static_cast<double>((sunday0 + 6) % 7 + 1));
    if (type == 3) return TValue(static_cast<double>((sunday0 + 6) % 7));
    return TValue(TError::Num);
  });
  Add(r, "DATEVALUE", 1, 1, [](TReader& a) {
    std::string s;
    if (!a.Text(0, s)) return a.Error;
    double serial;
    if (!ParseIsoDate(s, serial)) return TValue(TError::Value);
    return TValue(serial);
  });
  Add(r, "EDATE", 2, 2, [](TReader& a) {
    double x, months;
    if (!a.Number(0, x) || !a.Integer(1, months, 0)) return a.Error;
    if (x < 0) return TValue(TError::Num);
    int y, m, d;
    SerialDate(x, y, m, d);
    const int target = m + static_cast<int>(months);
    // Day 0 of the month after the target is the last day of the target month. From 31 January one
    // month on, ld is 28 or 29, and the smaller of d and ld keeps the result in February.
    // DateSerial has to accept months outside 1 to 12 for this.
    const double last = DateSerial(y, target + 1, 0);
    int ly, lm, ld;
    SerialDate(last, ly, lm, ld);
    return TValue(DateSerial(y, target, std::min(d, ld)));
  });
  Add(r, "EOMONTH", 2, 2, [](TReader& a) {
    double x, months;
    if (!a.Number(0, x) || !a.Integer(1, months, 0)) return a.Error;
    if (x < 0) return TValue(TError::Num);
    int y, m, d;
    SerialDate(x, y, m, d);
    // Day 0 again, here of the month after the one wanted. The day of the start date plays no
    // part.
    return TValue(DateSerial(y, m + static_cast<int>(months) + 1, 0));
  });
  Add(r, "DAYS", 2, 2, [](TReader& a) {
    double end, start;
    if (!a.Number(0, end) || !a.Number(1, start)) return a.Error;
    // Both ends lose their time of day first, so the result is a whole number of dates. The end
    // comes before the start in the arguments.
    return TValue(std::floor(end) - std::floor(start));
  });
  Add(
      r, "TODAY", 0, 0, [](TReader& a) { return TValue(std::floor(a.C.Now())); }, kVolatile);
  Add(
      r, "NOW", 0, 0, [](TReader& a) { return TValue(a.C.Now()); }, kVolatile);
  Add(r, "WEEKNUM", 1, 2, [](TReader& a) {
    double x, type;
    if (!a.Number(0, x) || !a.Integer(1, type, 1)) return a.Error;
    if (x < 0 || (type != 1 && type != 2)) return TValue(TError::Num);
    int y, m, d;
    SerialDate(x, y, m, d);
    const double first = DateSerial(y, 1, 1);
    const long long firstDay = static_cast<long long>(first);
    int weekday = static_cast<int>((firstDay + 6) % 7);  // 0 Sunday
    if (type == 2) weekday = (weekday + 6) % 7;          // 0 Monday
    // Week 1 is the one that holds 1 January, and weekday shifts the count to the start of that
    // week. If 1 January is a Saturday with type 1, weekday is 6: that day gives floor(6 / 7) + 1
    // = 1 and the next one floor(7 / 7) + 1 = 2.
    return TValue(std::floor((std::floor(x) - first + weekday) / 7) + 1);
  });
  Add(r, "DATEDIF", 3, 3, [](TReader& a) {
    double start, end;
    std::string unit;
    if (!a.Number(0, start) || !a.Number(1, end) || !a.Text(2, unit)) return a.Error;
    if (start > end || start < 0) return TValue(TError::Num);
    int y1, m1, d1, y2, m2, d2;
    SerialDate(start, y1, m1, d1);
    SerialDate(end, y2, m2, d2);
    int months = (y2 - y1) * 12 + (m2 - m1);
    // The last month counts only once its day is reached: from 31 January to 1 March gives 2 - 1 =
    // 1.
    if (d2 < d1) --months;
    unit = Upper(unit);
    if (unit == "D") return TValue(std::floor(end) - std::floor(start));
    if (unit == "M") return TValue(static_cast<double>(months));
    if (unit == "Y") return TValue(static_cast<double>(months / 12));
    if (unit == "YM") return TValue(static_cast<double>(months % 12));
    if (unit == "MD") {
      if (d2 >= d1) return TValue(static_cast<double>(d2 - d1));
      // From the same day of the month before, cut to that month's length (never negative).
      int py, pm, last;
      SerialDate(DateSerial(y2, m2, 0), py, pm, last);
      // From 31 January to 1 March 2021 the month before has 28 days, so the count runs from 28
      // February and gives 1.
      return TValue(std::floor(end) - DateSerial(y2, m2 - 1, std::min(d1, last)));
    }
    if (unit == "YD") {
      double anniversary = DateSerial(y2, m1, d1);
      // The start's day and month are placed in the end's year, or in the year before if that lies
      // after the end. From 20 December 2020 to 10 January 2021 the count starts in 2020 and gives
      // 21.
      if (anniversary > std::floor(end)) anniversary = DateSerial(y2 - 1, m1, d1);
      return TValue(std::floor(end) - anniversary);
    }
    return TValue(TError::Num);
  });
}

void Lookups(TFunctionRegistry& r) {
  Add(r, "VLOOKUP", 3, 4, [](TReader& a) { return Lookup(a, true); });
  Add(r, "HLOOKUP", 3, 4, [](TReader& a) { return Lookup(a, false); });
  Add(r, "MATCH", 2, 3, [](TReader& a) {
    const TValue value = a.Scalar(0);
    if (value.IsError()) return value;
    std::int32_t sheet;
    TArea area;
    if (!a.Area(1, sheet, area)) return TValue(TError::NA);
    double type;
    if (!a.Integer(2, type, 1)) return a.Error;
    const bool column = area.Left == area.Right;
    // The area has to be a single row or column. A single cell counts as a column.
    if (!column && area.Top != area.Bottom) return TValue(TError::NA);
    // Only the sign of the type matters: positive for ascending data, negative for descending, 0
    // for an exact match.
    const std::int32_t at = FindIn(a, sheet, area, column, value, type > 0 ? 1 : type < 0 ? -1 : 0);
    return at < 0 ? TValue(TError::NA) : TValue(static_cast<double>(at + 1));
  });
  Add(r, "LOOKUP", 2, 3, [](TReader& a) {
    const TValue value = a.Scalar(0);
    if (value.IsError()) return value;
    std::int32_t sheet;
    TArea area;
    if (!a.Area(1, sheet, area)) return TValue(TError::NA);
    // An area at least as tall as it is wide is searched down its first column, a wider one along
    // its first row. The search is always the approximate one for ascending data.
    const bool column = area.Bottom - area.Top >= area.Right - area.Left;
    TArea key = area;
    if (column)
      key.Right = key.Left;
    else
      key.Bottom = key.Top;
    const std::int32_t at = FindIn(a, sheet, key, column, value, 1);
    if (at < 0) return TValue(TError::NA);
    std::int32_t resultSheet = sheet;
    TArea result = area;
    if (a.Has(2)) {
      if (!a.Area(2, resultSheet, result)) return TValue(TError::NA);
      // The result range chooses its own direction, so a key found in a column may be answered
      // from a row. The offset is used without comparing the lengths of the two.
      const bool resultColumn = result.Bottom - result.Top >= result.Right - result.Left;
      return resultColumn ? a.Cell(resultSheet, result.Top + at, result.Left)
                          : a.Cell(resultSheet, result.Top, result.Left + at);
    }
    // Without a result range the answer comes from the last column or row of the searched area.
    return column ? a.Cell(sheet, area.Top + at, area.Right) : a.Cell(sheet, area.Bottom, area.Left + at);
  });
  Add(r, "INDEX", 2, 3, [](TReader& a) {
    std::int32_t sheet;
    TArea area;
    if (!a.Area(0, sheet, area)) return TValue(TError::Value);
    double row, column;
    if (!a.Integer(1, row, 0) || !a.Integer(2, column, 0)) return a.Error;
    const std::int32_t rows = area.Bottom - area.Top + 1, columns = area.Right - area.Left + 1;
    // One row or column: the single index walks along it.
    if (!a.Has(2) && rows == 1 && columns > 1) std::swap(row, column), row = 1;
    // An index of 0 is accepted only where there is a single row or column to choose. Elsewhere it
    // ends in the Value error below.
    if (row == 0 && rows == 1) row = 1;
    if (column == 0 && columns == 1) column = 1;
    if (row < 1 || column < 1) return TValue(TError::Value);
    if (row > rows || column > columns) return TValue(TError::Ref);
    return a.Cell(sheet, area.Top + static_cast<std::int32_t>(row) - 1,
                  area.Left + static_cast<std::int32_t>(column) - 1);
  });
  Add(r, "CHOOSE", 2, -1, [](TReader& a) {
    double index;
    if (!a.Integer(0, index, 0)) return a.Error;
    // Count includes the index itself, so with two choices it is 3 and the valid indexes are 1 and
    // 2. The index is then also the position of the chosen argument.
    if (index < 1 || index >= static_cast<double>(a.Count())) return TValue(TError::Value);
    return a.Scalar(static_cast<std::size_t>(index));
  });
  Add(r, "ROW", 0, 1, [](TReader& a) {
    std::int32_t sheet;
    TArea area;
    if (!a.Has(0)) return TValue(static_cast<double>(a.C.Host().Row + 1));
    if (!a.Area(0, sheet, area)) return TValue(TError::Value);
    return TValue(static_cast<double>(area.Top + 1));
  });
  Add(r, "COLUMN", 0, 1, [](TReader& a) {
    std::int32_t sheet;
    TArea area;
    if (!a.Has(0)) return TValue(static_cast<double>(a.C.Host().Column + 1));
    if (!a.Area(0, sheet, area)) return TValue(TError::Value);
    return TValue(static_cast<double>(area.Left + 1));
  });
  Add(r, "ROWS", 1, 1, [](TReader& a) {
    std::int32_t sheet;
    TArea area;
    // A value that is no area counts as one row, but an error is passed on.
    if (!a.Area(0, sheet, area)) return a.Scalar(0).IsError() ? a.Scalar(0) : TValue(1.0);
    return TValue(static_cast<double>(area.Bottom - area.Top + 1));
  });
  Add(r, "COLUMNS", 1, 1, [](TReader& a) {
    std::int32_t sheet;
    TArea area;
    if (!a.Area(0, sheet, area)) return a.Scalar(0).IsError() ? a.Scalar(0) : TValue(1.0);
    return TValue(static_cast<double>(area.Right - area.Left + 1));
  });
  Add(r, "ADDRESS", 2, 5, [](TReader& a) {
    double row, column, kind;
    bool a1;
    std::string sheet;
    if (!a.Integer(0, row, 0) || !a.Integer(1, column, 0) || !a.Integer(2, kind, 1) || !a.Logical(3, a1, true))
      return a.Error;
    if (a.Has(4) && !a.Text(4, sheet)) return a.Error;
    if (row < 1 || row > kRowCount || column < 1 || column > kColumnCount || kind < 1 || kind > 4)
      return TValue(TError::Value);
    TArea area = CellArea(static_cast<std::int32_t>(row) - 1, static_cast<std::int32_t>(column) - 1);
    // Kind 1 fixes both parts, 2 the row only, 3 the column only and 4 neither. ADDRESS(2, 3, 2)
    // in R1C1 form therefore gives "R2C[3]".
    area.AbsTop = area.AbsBottom = kind == 1 || kind == 2;
    area.AbsLeft = area.AbsRight = kind == 1 || kind == 3;
    // In R1C1 the relative parts are the numbers themselves, as offsets ("R[2]C[3]").
    const auto part = [](char letter, double index, bool absolute) {
      const std::string n = std::to_string(static_cast<long>(index));
      return std::string(1, letter) + (absolute ? n : "[" + n + "]");
    };
    const std::string text = a1 ? AreaTextA1(area) : part('R', row, area.AbsTop) + part('C', column, area.AbsLeft);
    return TValue(sheet.empty() ? text : QuotedSheet(sheet) + "!" + text);
  });
  // Registered as a reference function, so its result stays an area and SUM or ROWS can work on it
  // as if it had been written out.
  AddReference(r, "OFFSET", 3, 5, [](TReader& a) {
    std::int32_t sheet;
    TArea area;
    double rows, columns, height, width;
    if (!a.Area(0, sheet, area)) return ValueOperand(TValue(TError::Value));
    // Height and width default to the size of the given area, so moving a range keeps its shape.
    if (!a.Integer(1, rows, 0) || !a.Integer(2, columns, 0) || !a.Integer(3, height, area.Bottom - area.Top + 1) ||
        !a.Integer(4, width, area.Right - area.Left + 1))
      return ValueOperand(a.Error);
    // Computed in doubles, so that huge offsets are caught by the limits below before anything is
    // cast to 32 bits. From A1 with 2 rows and 1 column, top is 2 and left is 1, which is B3.
    const double top = area.Top + rows, left = area.Left + columns;
    const double bottom = top + height - 1, right = left + width - 1;
    if (height < 1 || width < 1 || top < 0 || left < 0 || bottom > kLastRow || right > kLastColumn)
      return ValueOperand(TValue(TError::Ref));
    TOperand result;
    result.IsArea = true;
    result.Sheet = sheet;
    result.Area = TArea{static_cast<std::int32_t>(top), static_cast<std::int32_t>(left),
                        static_cast<std::int32_t>(bottom), static_cast<std::int32_t>(right)};
    return result;
  });
  AddReference(r, "INDIRECT", 1, 2, [](TReader& a) {
    std::string text;
    bool a1;
    if (!a.Text(0, text) || !a.Logical(1, a1, true)) return ValueOperand(a.Error);
    TOperand result;
    // ReadReference takes the opposite flag, TRUE for R1C1 notation, hence the negation.
    if (!a.C.ReadReference(text, !a1, result)) return ValueOperand(TValue(TError::Ref));
    return result;
  });
  Add(r, "HYPERLINK", 1, 2, [](TReader& a) { return a.Has(1) ? a.Scalar(1) : a.Scalar(0); });
  // Looks at the operand itself and does not read its cells. ISREF does the same.
  Add(r, "AREAS", 1, 1, [](TReader& a) { return a.Has(0) && a.A[0].IsArea ? TValue(1.0) : TValue(TError::Value); });
}

void Information(TFunctionRegistry& r) {
  Add(r, "ISBLANK", 1, 1, [](TReader& a) { return ErrorCheck(a, [](const TValue& v) { return v.IsEmpty(); }); });
  Add(r, "ISERROR", 1, 1, [](TReader& a) { return ErrorCheck(a, [](const TValue& v) { return v.IsError(); }); });
  Add(r, "ISERR", 1, 1,
      [](TReader& a) { return ErrorCheck(a, [](const TValue& v) { return v.IsError() && v.Error() != TError::NA; }); });
  Add(r, "ISNA", 1, 1,
      [](TReader& a) { return ErrorCheck(a, [](const TValue& v) { return v.IsError() && v.Error() == TError::NA; }); });
  Add(r, "ISNUMBER", 1, 1, [](TReader& a) { return ErrorCheck(a, [](const TValue& v) { return v.IsNumber(); }); });
  Add(r, "ISTEXT", 1, 1, [](TReader& a) { return ErrorCheck(a, [](const TValue& v) { return v.IsText(); }); });
  Add(r, "ISNONTEXT", 1, 1, [](TReader& a) { return ErrorCheck(a, [](const TValue& v) { return !v.IsText(); }); });
  Add(r, "ISLOGICAL", 1, 1, [](TReader& a) { return ErrorCheck(a, [](const TValue& v) { return v.IsLogical(); }); });
  Add(r, "ISREF", 1, 1, [](TReader& a) { return TValue(a.Has(0) && a.A[0].IsArea); });
  const auto parity = [](TReader& a, bool iEven) -> TValue {
    double x;
    if (!a.Number(0, x)) return a.Error;
    // The fraction and the sign are dropped first, so -3.5 is tested as 3 and is odd.
    return TValue((std::fmod(std::fabs(std::trunc(x)), 2) == 0) == iEven);
  };
  static const auto sParity = parity;
  Add(r, "ISEVEN", 1, 1, [](TReader& a) { return sParity(a, true); });
  Add(r, "ISODD", 1, 1, [](TReader& a) { return sParity(a, false); });
  Add(r, "NA", 0, 0, [](TReader&) { return TValue(TError::NA); });
  Add(r, "N", 1, 1, [](TReader& a) {
    const TValue v = a.Scalar(0);
    if (v.IsNumber() || v.IsError()) return v;
    return TValue(v.IsLogical() && v.Logical() ? 1.0 : 0.0);
  });
  Add(r, "TYPE", 1, 1, [](TReader& a) {
    const TValue v = a.Scalar(0);
    // Whatever is not a text, logical or error falls through to 1, so empty cells are reported
    // like numbers.
    return TValue(v.IsText() ? 2.0 : v.IsLogical() ? 4.0 : v.IsError() ? 16.0 : 1.0);
  });
  Add(r, "ERROR.TYPE", 1, 1, [](TReader& a) {
    const TValue v = a.Scalar(0);
    if (!v.IsError()) return TValue(TError::NA);
    // The result depends on the order of the TError values: moving or inserting one there changes
    // the numbers users see.
    return TValue(static_cast<double>(static_cast<int>(v.Error()) + 1));
  });
}

}  // namespace

// Shows a number by a cell format of up to three sections, for positive, negative and zero values.
// It picks the section, sends dates to FormatDateTime, removes bracketed parts and leaves the
// digits to FormatValue.
std::string FormatNumber(double iNumber, std::string_view iFormat, const TDateWords& iWords) {
  // The sections, split outside quotes and escapes.
  std::vector<std::string> sections(1);
  bool quoted = false;
  for (std::size_t i = 0; i < iFormat.size(); ++i) {
    const char c = iFormat[i];
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
    // The escaped character is copied together with its backslash, so an escaped ";" does not
    // split and an escaped quote does not open a literal.
    if (c == '\\' && i + 1 < iFormat.size()) sections.back() += iFormat[++i];
  }
  std::string section = sections[0];
  double x = iNumber;
  if (iNumber < 0 && sections.size() > 1) {
    // The negative section spells its own sign.
    section = sections[1];
    // The sign is dropped only when there is a negative section: -5 with "0.00;(0.00)" shows
    // "(5.00)". With a single section x stays negative and FormatValue writes the minus.
    x = -iNumber;
  } else if (iNumber == 0 && sections.size() > 2) {
    section = sections[2];
  }
  // Tested while the brackets are still in place, since they are removed for number sections only.
  // A date that cannot be shown falls back to the plain number.
  if (IsDateTimeFormat(section)) {
    std::string shown;
    return FormatDateTime(x, section, iWords, shown) ? shown : TValue(iNumber).ToText();
  }
  // Colours and conditions in brackets show nothing.
  std::string plain;
  quoted = false;
  for (std::size_t i = 0; i < section.size(); ++i) {
    if (section[i] == '"') quoted = !quoted;
    if (!quoted && section[i] == '[') {
      const std::size_t end = section.find(']', i);
      // A bracket that is never closed hides the rest of the section.
      if (end == std::string::npos) break;
      i = end;
      continue;
    }
    plain += section[i];
  }
  // Nothing is left, for instance after a section with only a colour, or the general format was
  // named. Either way the number appears in its plain form.
  if (plain.empty() || plain == "General" || plain == "general") return TValue(x).ToText();
  if (plain.find_first_of("0#") == std::string::npos) {
    // A section of literals alone ("none") shows them, quotes and escapes gone.
    if (plain.find('@') != std::string::npos) return TValue(x).ToText();
    std::string literal;
    for (std::size_t i = 0; i < plain.size(); ++i)
      if (plain[i] == '\\' && i + 1 < plain.size())
        literal += plain[++i];
      else if (plain[i] != '"')
        literal += plain[i];
    return literal;
  }
  return FormatValue(x, plain);
}

// Fills one registry group by group. A function added to an existing group needs no change here,
// while a new group has to be called from here to be available.
void RegisterBuiltins(TFunctionRegistry& ioRegistry) {
  Math(ioRegistry);
  SumFamily(ioRegistry);
  Logic(ioRegistry);
  Text(ioRegistry);
  Dates(ioRegistry);
  Lookups(ioRegistry);
  Information(ioRegistry);
  detail::RegisterStatistics(ioRegistry);
  detail::RegisterFinancial(ioRegistry);
  detail::RegisterDistributions(ioRegistry);
  detail::RegisterArithmetic(ioRegistry);
  detail::RegisterWorkingDays(ioRegistry);
  detail::RegisterAreas(ioRegistry);
}

}  // namespace zelq::sheet

/*
 * Turns filter selections into display texts, query lines and command requests, and parses dates
 * and numbers on the way. A selection is a list of "Name=Caption" lines; SplitEntry and
 * ParseTreeEntry take such a line apart, and the query functions rebuild it as bracketed paths
 * like "[Country].[DE]". Those query lines are either joined with commas into a single text or
 * handed as iFilters to the table requests, which insert them unchanged. The functions share no
 * mutable state: the two static tables are filled on first use and are constant afterwards.
 */
#include "zelq/client/FilterLines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "TextRules.h"
#include "zelq/base/NumberText.h"
#include "zelq/client/TextHelpers.h"

namespace zelq::client {

using detail::SameTextAscii;
using detail::TrimView;
using detail::UpperAscii;

namespace {

// The length test must come first so that the piece cut from iText is as long as iStart. An empty
// iStart matches whatever iText is, which ItemDisplayText relies on for entries without a name.
bool BeginsText(std::string_view iText, std::string_view iStart) {
  return iText.size() >= iStart.size() && SameTextAscii(iText.substr(0, iStart.size()), iStart);
}

// The parts "Country" and "DE" give "[Country].[DE]". Testing s for emptiness is enough to find
// the first part, because even an empty part has already added "[]".
std::string Path(std::initializer_list<std::string_view> iParts) {
  std::string s;
  for (std::string_view p : iParts) {
    if (!s.empty()) s += '.';
    s += '[';
    s += p;
    s += ']';
  }
  return s;
}

std::string Bracketed(std::string_view iKey, std::string_view iValue) {
  std::string s(iKey);
  s += "=[";
  s += iValue;
  s += ']';
  return s;
}

// Drops the keyword in front of '=' and keeps the paths: "FILTER=[Country].[DE]" and
// "FILTER=[Country].[FR]" become "[Country].[DE],[Country].[FR]".
std::string Joined(const TLines& iLines) {
  std::string s;
  for (const std::string& l : iLines) {
    if (!s.empty()) s += ',';
    s += ValueOfPair(l);
  }
  return s;
}

}  // namespace

// ---- one entry ----

std::string ItemDisplayText(TFilterFormat iFormat, std::string_view iName, std::string_view iCaption) {
  const std::string_view name = TrimView(iName), caption = TrimView(iCaption);
  // Without a caption the name is shown whatever format was asked for, so no empty parentheses
  // appear.
  TFilterFormat format = caption.empty() ? ffName : iFormat;
  // When one text begins with the other, showing both would repeat it: name "DE" with caption "DE
  // Germany" gives "DE Germany", not "DE (DE Germany)". An empty name ends here too and leaves the
  // bare caption.
  if ((format == ffNameCaption || format == ffCaptionName) && (BeginsText(caption, name) || BeginsText(name, caption)))
    format = ffCaption;
  switch (format) {
    case ffCaption: return std::string(caption);
    case ffNameCaption: return std::string(name) + " (" + std::string(caption) + ")";
    case ffCaptionName: return std::string(caption) + " (" + std::string(name) + ")";
    case ffName: break;
  }
  return std::string(name);
}

// An index outside 0 to kCaptionCount - 1 falls back to the first caption. The result refers into
// iCaptions, so it must not outlive that array.
const std::string& SelectCaption(int iIndex, const TCaptions& iCaptions) {
  return iIndex >= 0 && iIndex < kCaptionCount ? iCaptions[std::size_t(iIndex)] : iCaptions[0];
}

// Bit 0 selects the name and bit i + 1 selects iCaptions[i], so bits 0 and 2 together give the
// name and the second caption. Parts that are blank after trimming are left out along with their
// comma.
std::string ItemDetailText(TFilterDetails iDetails, std::string_view iName, const TCaptions& iCaptions) {
  std::string s;
  auto add = [&](std::string_view iPart) {
    const std::string_view part = TrimView(iPart);
    if (part.empty()) return;
    if (!s.empty()) s += ", ";
    s += part;
  };
  if (iDetails & DetailBit(0)) add(iName);
  for (int i = 0; i < kCaptionCount; ++i)
    if (iDetails & DetailBit(i + 1)) add(iCaptions[std::size_t(i)]);
  return s;
}

TFilterEntry SplitEntry(std::string_view iLine) {
  TFilterEntry e;
  SplitAtChar(iLine, '=', e.Name, e.Caption);
  return e;
}

// Splits at '=' first and then reads the kind from the start of the name: "SUM:Europe=All of
// Europe" becomes kind tkSum, name "Europe", caption "All of Europe". A name without either prefix
// stays whole and Kind keeps its initial value, which TreeFilterQuery then passes over unless that
// is a sum or an item.
TTreeEntry ParseTreeEntry(std::string_view iLine) {
  TTreeEntry e;
  SplitAtChar(iLine, '=', e.Name, e.Caption);
  if (BeginsText(e.Name, "SUM:")) {
    e.Kind = tkSum;
    // 4 is the length of "SUM:", as 5 below is that of "ITEM:"; a changed prefix needs its number
    // changed as well.
    e.Name.erase(0, 4);
  } else if (BeginsText(e.Name, "ITEM:")) {
    e.Kind = tkItem;
    e.Name.erase(0, 5);
  }
  return e;
}

const char* TreeKindWord(TTreeEntryKind iKind) {
  switch (iKind) {
    case tkSum: return "Sum";
    case tkItem: return "Item";
    case tkNone: break;
  }
  return "";
}

// The dots appear only if something was cut off: with separator ", " and cap 2, the texts a, b, c
// give "a, b...", while a and b alone give "a, b". Cap 0 with a filled list gives just "...".
std::string JoinShown(const std::vector<std::string>& iTexts, std::string_view iSeparator, std::size_t iCap) {
  std::string s;
  const std::size_t n = std::min(iTexts.size(), iCap);
  for (std::size_t i = 0; i < n; ++i) {
    if (i) s += iSeparator;
    s += iTexts[i];
  }
  if (iTexts.size() > iCap) s += "...";
  return s;
}

// ---- operators ----

const std::vector<TFilterOperator>& FilterOperators() {
  // The last value of a row tells whether the operator is also offered for numbers; the four text
  // searches are not. The order here is the order in which OperatorWords lists them.
  static const std::vector<TFilterOperator> kOperators{
      {"Equal", "Equal", true},         {"Unequal", "Unequal", true},
      {"Contains", "Contains", false},  {"NotContains", "Not contains", false},
      {"Starts", "Starts with", false}, {"Ends", "Ends with", false},
      {"Greater", "Greater", true},     {"GreaterEqual", "Greater or equal", true},
      {"Less", "Less", true},           {"LessEqual", "Less or equal", true}};
  return kOperators;
}

// fkText gets the ten operators, other kinds the six marked as Number. Positions in this list
// therefore differ from those in FilterOperators().
std::vector<std::string> OperatorWords(TFilterValueKind iKind) {
  std::vector<std::string> words;
  for (const TFilterOperator& o : FilterOperators())
    if (iKind == fkText || o.Number) words.emplace_back(o.Word);
  return words;
}

std::string OperatorCaptionText(std::string_view iWord) {
  const std::string_view word = TrimView(iWord);
  for (const TFilterOperator& o : FilterOperators())
    if (SameTextAscii(word, o.Word)) return o.Caption;
  return {};
}

// The index counts within iWords, not within FilterOperators(): in the number list "Greater" is at
// 2, in the full table at 6. An unknown word gives -1, which the caller must test before indexing.
int FindOperator(const std::vector<std::string>& iWords, std::string_view iWord) {
  const std::string_view word = TrimView(iWord);
  for (std::size_t i = 0; i < iWords.size(); ++i)
    if (SameTextAscii(word, iWords[i])) return int(i);
  return -1;
}

// ---- days ----

bool IsValidDate(const TDate& d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month has to be checked before it serves as an index into kDays below.
  if (d.Year < 1 || d.Year > 9999 || d.Month < 1 || d.Month > 12 || d.Day < 1) return false;
  // Gregorian rule: 1900 is no leap year, 2000 is one, so 2000-02-29 passes and 1900-02-29 does
  // not.
  const bool leap = (d.Year % 4 == 0 && d.Year % 100 != 0) || d.Year % 400 == 0;
  return d.Day <= kDays[d.Month - 1] + (d.Month == 2 && leap ? 1 : 0);
}

// Accepts exactly "YYYY-MM-DD" with leading zeros and without surrounding blanks. oDate is written
// only after every test has passed, so on failure the caller keeps its old value.
bool TextToDate(std::string_view iText, TDate& oDate) {
  if (iText.size() != 10 || iText[4] != '-' || iText[7] != '-') return false;
  // Reads digits by hand so that signs and blanks are refused. The size test above guarantees that
  // the positions read exist.
  auto number = [&](std::size_t iFrom, std::size_t iCount, int& oValue) {
    oValue = 0;
    for (std::size_t i = iFrom; i < iFrom + iCount; ++i) {
      if (iText[i] < '0' || iText[i] > '9') return false;
      oValue = oValue * 10 + (iText[i] - '0');
    }
    return true;
  };
  TDate d;
  if (!number(0, 4, d.Year) || !number(5, 2, d.Month) || !number(8, 2, d.Day) || !IsValidDate(d)) return false;
  oDate = d;
  return true;
}

std::string DateToText(const TDate& iDate) {
  char buffer[32];
  // Writes from the last digit to the first and thereby pads with zeros: 7 in width 2 gives "07".
  // It neither checks the range nor adds a terminator, hence the clamping below and the explicit
  // length 10 at the return.
  auto put = [&](char* p, int iValue, int iWidth) {
    for (int i = iWidth - 1; i >= 0; --i) {
      p[i] = char('0' + iValue % 10);
      iValue /= 10;
    }
  };
  const int year = std::clamp(iDate.Year, 0, 9999);
  put(buffer, year, 4);
  buffer[4] = '-';
  put(buffer + 5, std::clamp(iDate.Month, 0, 99), 2);
  buffer[7] = '-';
  put(buffer + 8, std::clamp(iDate.Day, 0, 99), 2);
  return std::string(buffer, 10);
}

long DayNumber(const TDate& iDate) {
  // Days from the civil calendar (Howard Hinnant's algorithm), counted from 0001-01-01.
  const long y = iDate.Year - (iDate.Month <= 2 ? 1 : 0);
  // Years start in March here, which puts the leap day at the end of the year. Subtracting 399 for
  // negative years makes the division round down instead of toward zero.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // March becomes 0 and February 11; (153 * mp + 2) / 5 is then the number of days before that
  // month.
  const long mp = (iDate.Month + 9) % 12;
  const long doy = (153 * mp + 2) / 5 + iDate.Day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years. The 306 shifts the origin: for 0001-01-01, y is 0,
  // mp is 10 and doy is 306, so the result is 0.
  return era * 146097 + doe - 306;
}

// The inverse of DayNumber: 0 gives z = 306, mp = 10, day 1, month 1 and year 1, so 0001-01-01
// again. The 306 must be the same in both functions.
TDate DateOfDayNumber(long iNumber) {
  const long z = iNumber + 306;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // Takes out the leap days passed so far before dividing by 365; otherwise the last days of a
  // long cycle would be counted into the next year.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  TDate d;
  d.Day = int(doy - (153 * mp + 2) / 5 + 1);
  d.Month = int(mp < 10 ? mp + 3 : mp - 9);
  d.Year = int(yoe + era * 400 + (d.Month <= 2 ? 1 : 0));
  return d;
}

// Shortens a run of days to "first .. last". It needs at least three lines, each starting with a
// valid date one day after the line before: 2024-02-28, 2024-02-29, 2024-03-01 qualifies, two days
// do not. When it returns false, oText is empty and the caller has to show the entries another
// way.
bool DateRangeText(const std::vector<std::string>& iLines, TFilterFormat iFormat, std::string& oText) {
  oText.clear();
  if (iLines.size() <= 2) return false;
  long previous = 0;
  for (std::size_t i = 0; i < iLines.size(); ++i) {
    const std::string_view line = iLines[i];
    TDate d;
    // For a line without '=' find returns npos, and substr then takes the whole line.
    if (!TextToDate(line.substr(0, line.find('=')), d)) return false;
    const long n = DayNumber(d);
    // Holds for ascending order only: an unsorted list, a gap or a repeated day ends the search
    // for a range.
    if (i > 0 && n != previous + 1) return false;
    previous = n;
  }
  const TFilterEntry first = SplitEntry(iLines.front()), last = SplitEntry(iLines.back());
  oText =
      ItemDisplayText(iFormat, first.Name, first.Caption) + " .. " + ItemDisplayText(iFormat, last.Name, last.Caption);
  return true;
}

// ---- query lines ----

TLines ItemsFilterQuery(std::string_view iDimension, const std::vector<std::string>& iLines) {
  TLines lines;
  lines.reserve(iLines.size());
  // The caption is dropped: for dimension "Country" the line "DE=Germany" gives
  // "FILTER=[Country].[DE]".
  for (const std::string& l : iLines) lines.push_back("FILTER=" + Path({iDimension, NameOfPair(l)}));
  return lines;
}

std::string ItemsFilterQueryLine(std::string_view iDimension, const std::vector<std::string>& iLines) {
  return Joined(ItemsFilterQuery(iDimension, iLines));
}

// An input needs one definite item, so an empty or a multiple selection yields no line at all.
TLines ItemsFilterInput(std::string_view iDimension, const std::vector<std::string>& iLines) {
  if (iLines.size() != 1) return {};
  return {"ITEM=" + Path({iDimension, NameOfPair(iLines[0])})};
}

// The comma depends on the position, not on the text so far, so an entry with an empty name still
// keeps its place in the list.
std::string ItemsFilterNames(const std::vector<std::string>& iLines) {
  std::string s;
  for (std::size_t i = 0; i < iLines.size(); ++i) {
    if (i) s += ',';
    s += NameOfPair(iLines[i]);
  }
  return s;
}

// A tree reference is itself a pair with the dimension as its name and the tree as its value; this
// function and the next are where it is taken apart.
std::string ReferenceDimension(std::string_view iReference) { return NameOfPair(iReference); }
std::string ReferenceTree(std::string_view iReference) { return ValueOfPair(iReference); }

TLines TreeFilterQuery(std::string_view iReference, const std::vector<std::string>& iLines) {
  const std::string dimension = ReferenceDimension(iReference), tree = ReferenceTree(iReference);
  TLines lines;
  lines.reserve(iLines.size());
  for (const std::string& l : iLines) {
    const TTreeEntry e = ParseTreeEntry(l);
    // A sum needs the tree in its path, an item does not: with the reference "Country=Regions",
    // "SUM:Europe" gives "FILTERTREE=[Country].[Regions].[Europe]" and "ITEM:DE" gives
    // "FILTER=[Country].[DE]". Entries of neither kind add no line, so the result can be shorter
    // than iLines.
    if (e.Kind == tkSum)
      lines.push_back("FILTERTREE=" + Path({dimension, tree, e.Name}));
    else if (e.Kind == tkItem)
      lines.push_back("FILTER=" + Path({dimension, e.Name}));
  }
  return lines;
}

std::string TreeFilterQueryLine(std::string_view iReference, const std::vector<std::string>& iLines) {
  return Joined(TreeFilterQuery(iReference, iLines));
}

TLines TreeFilterInput(std::string_view iReference, const std::vector<std::string>& iLines) {
  if (iLines.size() != 1) return {};
  const TTreeEntry e = ParseTreeEntry(iLines[0]);
  // A sum stands for several items and so cannot be the target of an input.
  if (e.Kind != tkItem) return {};
  return {"ITEM=" + Path({ReferenceDimension(iReference), e.Name})};
}

// The lines are not run through ParseTreeEntry, so the names keep their "SUM:" or "ITEM:" prefix.
std::string TreeFilterNames(const std::vector<std::string>& iLines) { return ItemsFilterNames(iLines); }

TLines FieldFilterQuery(std::string_view iField, std::string_view iLine) {
  if (iLine.empty()) return {};
  const TFilterEntry e = SplitEntry(iLine);
  // Here the entry holds an operator word and a value: "Greater=100" for the field "Price" gives
  // "FILTERFIELD=[Price].[Greater].[100]".
  return {"FILTERFIELD=" + Path({iField, e.Name, e.Caption})};
}

std::string FieldFilterQueryLine(std::string_view iField, std::string_view iLine) {
  return Joined(FieldFilterQuery(iField, iLine));
}

TLines AttributesFilterQuery(std::string_view iDimension, const std::vector<std::string>& iLines) {
  TLines lines;
  for (const std::string& l : iLines) {
    const TFilterEntry e = SplitEntry(l);
    TStringArray values;
    // The caption part is a comma list, and its values become one line each: "Color=red,blue"
    // gives two FILTERATTRIBUTE lines. An entry with an empty side or a list that cannot be parsed
    // is skipped, and the others still count.
    if (e.Name.empty() || e.Caption.empty() || !ParseCommaList(e.Caption, values)) continue;
    for (const std::string& v : values) lines.push_back("FILTERATTRIBUTE=" + Path({iDimension, e.Name, v}));
  }
  return lines;
}

std::string AttributesFilterQueryLine(std::string_view iDimension, const std::vector<std::string>& iLines) {
  return Joined(AttributesFilterQuery(iDimension, iLines));
}

std::string QueryLineOf(const TLines& iLines) { return Joined(iLines); }

// ---- requests ----

TLines ShowItemsRequest(std::string_view iDimension, std::string_view iFind, std::string_view iMaxRecords) {
  // The command word has to be the first line. FIND and MAXRECORDS go without brackets, unlike the
  // names.
  return {"SHOW ITEMS", Bracketed("DIMENSION", iDimension), "FIND=" + std::string(iFind),
          "MAXRECORDS=" + std::string(iMaxRecords)};
}

TLines ShowTableItemsRequest(std::string_view iTable, std::string_view iSubtable, std::string_view iDimension,
                             const TLines& iFilters, std::string_view iFind, std::string_view iMaxRecords) {
  TLines lines{"SHOW TABLE ITEMS", Bracketed("TABLE", iTable)};
  if (!iSubtable.empty()) lines.push_back(Bracketed("SUBTABLE", iSubtable));
  lines.push_back("DIMENSION=" + Path({iDimension, "Item", "Name"}));
  // Captions count from 1 on the wire and from 0 in TCaptions. Each one is requested as a column
  // named after itself, such as "DIMENSION=[Country].[Caption1].[Caption1]".
  for (int i = 1; i <= kCaptionCount; ++i) {
    const std::string caption = "Caption" + std::to_string(i);
    lines.push_back("DIMENSION=" + Path({iDimension, caption, caption}));
  }
  lines.insert(lines.end(), iFilters.begin(), iFilters.end());
  lines.push_back("FIND=" + std::string(iFind));
  lines.push_back("MAXRECORDS=" + std::string(iMaxRecords));
  return lines;
}

namespace {
// Both tree requests end with these three lines, so a new option added here reaches both.
void TreeOptions(TLines& ioLines, int iLevel, bool iSumsOnly, bool iInvisibles) {
  ioLines.push_back("LEVEL=" + std::to_string(iLevel));
  ioLines.push_back("SUMSONLY=" + BoolToText(iSumsOnly));
  ioLines.push_back("INVISIBLES=" + BoolToText(iInvisibles));
}
}  // namespace

TLines ShowTreeItemsRequest(std::string_view iDimension, std::string_view iTree, std::string_view iSubtree, int iLevel,
                            bool iSumsOnly, bool iInvisibles) {
  TLines lines{"SHOW TREE ITEMS", Bracketed("DIMENSION", iDimension), Bracketed("TREE", iTree)};
  if (!iSubtree.empty()) lines.push_back(Bracketed("SUBTREE", iSubtree));
  TreeOptions(lines, iLevel, iSumsOnly, iInvisibles);
  return lines;
}

TLines ShowTableTreeRequest(std::string_view iTable, std::string_view iSubtable, std::string_view iDimension,
                            std::string_view iTree, std::string_view iSubtree, const TLines& iFilters, int iLevel,
                            bool iSumsOnly, bool iInvisibles) {
  TLines lines{"SHOW TABLE TREE", Bracketed("TABLE", iTable)};
  if (!iSubtable.empty()) lines.push_back(Bracketed("SUBTABLE", iSubtable));
  // Dimension and tree share one path here, while ShowTreeItemsRequest sends them as two lines.
  lines.push_back("TREE=" + Path({iDimension, iTree}));
  if (!iSubtree.empty()) lines.push_back(Bracketed("SUBTREE", iSubtree));
  lines.insert(lines.end(), iFilters.begin(), iFilters.end());
  TreeOptions(lines, iLevel, iSumsOnly, iInvisibles);
  return lines;
}

TLines ShowActualItemRequest(std::string_view iDimension, int iOffset) {
  return {"SHOW ACTUAL ITEM", Bracketed("DIMENSION", iDimension), "OFFSET=" + std::to_string(iOffset)};
}

TLines ShowDistributionsRequest(std::string_view iDimension, std::string_view iFind, std::string_view iMaxRecords) {
  return {"SHOW DISTRIBUTIONS", Bracketed("DIMENSION", iDimension), "FIND=" + std::string(iFind),
          "MAXRECORDS=" + std::string(iMaxRecords)};
}

TLines CreateItemRequest(std::string_view iDimension, std::string_view iItem, const TCaptions& iCaptions) {
  TLines lines{"CREATE ITEM", Bracketed("DIMENSION", iDimension), Bracketed("ITEM", iItem)};
  // Empty captions are sent too, as "CAPTION2=[]" for example, so the request has the same number
  // of lines for each item.
  for (int i = 0; i < kCaptionCount; ++i)
    lines.push_back(Bracketed("CAPTION" + std::to_string(i + 1), iCaptions[std::size_t(i)]));
  return lines;
}

const std::vector<std::string>& MaxRecordsChoices() {
  static const std::vector<std::string> kChoices{"100", "500", "1000", "5000"};
  return kChoices;
}

// ---- values ----

std::string WithoutRefused(std::string_view iText) {
  std::string s;
  s.reserve(iText.size());
  // Tests byte by byte. The cast to unsigned char keeps a byte such as 0xE4 at 228; a signed char
  // would turn it into a huge char32_t.
  for (char c : iText)
    if (!RefusedInValue(char32_t(static_cast<unsigned char>(c)))) s += c;
  return s;
}

std::string ExchangeNumber(double iValue) { return base::FloatToText(iValue); }

bool ParseExchangeNumber(std::string_view iText, double& oValue) {
  const std::string_view t = TrimView(iText);
  if (t.empty()) return false;
  // from_chars also accepts words such as "inf" and "nan"; this character test keeps them out.
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) return false;
  const char* b = t.data();
  const char* e = t.data() + t.size();
  // from_chars knows no leading plus, so one is skipped by hand. The sign test after it refuses
  // "+-5", which would otherwise be read as -5.
  if (*b == '+') {
    ++b;
    if (b == e || *b == '+' || *b == '-') return false;
  }
  double v = 0;
  const auto [p, ec] = std::from_chars(b, e, v, std::chars_format::general);
  // p != e refuses leftovers, as in "1.5.2", and ec reports values out of range, such as "1e999".
  // oValue stays untouched in these cases.
  if (ec != std::errc() || p != e || !std::isfinite(v)) return false;
  oValue = v;
  return true;
}

// ---- settings ----

std::string StudioFilterSection(std::string_view iName, std::string_view iReference) {
  return "Filter_" + std::string(iName) + "_" + std::string(iReference);
}

std::string PresenterFilterSection(std::string_view iKind, std::string_view iName, std::string_view iReference) {
  return std::string(iKind) + "_" + std::string(iName) + "_" + std::string(iReference);
}

// The tab is the separator, so an entry must not contain one, or SettingToSelection would read it
// back as two.
std::string SelectionToSetting(const std::vector<std::string>& iLines) {
  std::string text;
  for (std::size_t i = 0; i < iLines.size(); ++i) {
    if (i) text += '\t';
    text += iLines[i];
  }
  return std::string(TrimView(text));
}

std::vector<std::string> SettingToSelection(std::string_view iValue) {
  std::vector<std::string> lines;
  if (TrimView(iValue).empty()) return lines;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = iValue.find('\t', from);
    // Empty entries between two tabs are kept as empty lines, so later entries keep their
    // positions.
    lines.emplace_back(iValue.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
    if (tab == std::string_view::npos) break;
    from = tab + 1;
  }
  // Drops a single empty entry after a closing tab: "A\tB\t" gives A and B.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Sorts by the uppercase form and keeps one line of those that differ only in case. The original
// text breaks ties, so of "de" and "DE" it is "DE" that stays, whatever the incoming order.
void SortSelection(std::vector<std::string>& ioLines) {
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(ioLines.size());
  // std::move is just a cast here; the text leaves l when the pair is built, after UpperAscii has
  // read it.
  for (std::string& l : ioLines) keyed.emplace_back(UpperAscii(l), std::move(l));
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : a.second < b.second; });
  ioLines.clear();
  // Only second is moved out, so the key of the previous pair is still intact for this comparison.
  for (std::size_t i = 0; i < keyed.size(); ++i)
    if (i == 0 || keyed[i].first != keyed[i - 1].first) ioLines.push_back(std::move(keyed[i].second));
}

}  // namespace zelq::client

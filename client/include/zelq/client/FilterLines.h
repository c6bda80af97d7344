#pragma once
// What the filter components of both programs give as text, without Qt: the request lines of
// their selections (FILTER, FILTERTREE, FILTERFIELD, FILTERATTRIBUTE, the ITEM line of value
// input), the list requests of their dialogs, the texts that show a selection (an entry by its
// format, the detail line under it, the operator captions, runs of days, the caps of 50 entries
// on a button and 25 in a print line) and the keys under which a selection is kept per user.
// Pure functions of their arguments; any thread.
//
// A selection is a list of lines: items filter "<item>=<caption>", tree filter
// "<Sum|Item>:<node>=<caption>", field filter one "<operator>=<value>", attributes filter
// "<attribute>=<values>" (a comma list whose parts may be bracketed). Names go between the
// square brackets as they stand: the server reads its own brackets and nothing else escapes.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::client {

using TLines = std::vector<std::string>;

enum TFilterFormat { ffName, ffCaption, ffNameCaption, ffCaptionName };
enum TFilterValueKind { fkNumber, fkText };
enum TFilterOrientation { foHorizontal, foVertical };

inline constexpr int kCaptionCount = 10;
using TCaptions = std::array<std::string, kCaptionCount>;

// The parts of an entry's detail line: bit 0 its name (fdName), bit N its caption N
// (fdCaption1 ... fdCaption10).
using TFilterDetails = unsigned;
inline constexpr TFilterDetails DetailBit(int iPart) { return 1u << iPart; }

// How many entries a button shows, and a print line or an information text.
inline constexpr std::size_t kShownEntries = 50;
inline constexpr std::size_t kInfoEntries = 25;

// ---- one entry ----

// Trimmed name and caption: an empty caption shows the name; with ffNameCaption and
// ffCaptionName a text that begins the other (letters without case) shows the caption alone.
std::string ItemDisplayText(TFilterFormat iFormat, std::string_view iName, std::string_view iCaption);
// Caption iIndex + 1 (0..9); the first for any other index.
const std::string& SelectCaption(int iIndex, const TCaptions& iCaptions);
// The trimmed, non-empty parts of the set in the order name, caption 1 ... caption 10, joined
// by ", "; empty for an empty set.
std::string ItemDetailText(TFilterDetails iDetails, std::string_view iName, const TCaptions& iCaptions);

struct TFilterEntry {
  std::string Name, Caption;
};
// At the first "="; without one the whole line is the name.
TFilterEntry SplitEntry(std::string_view iLine);

enum TTreeEntryKind { tkNone, tkSum, tkItem };
struct TTreeEntry {
  TTreeEntryKind Kind = tkNone;
  std::string Name;  // without its "SUM:" or "ITEM:" (read in any case)
  std::string Caption;
};
TTreeEntry ParseTreeEntry(std::string_view iLine);
// "Sum" and "Item": the kind as the server names it and lines begin with.
const char* TreeKindWord(TTreeEntryKind iKind);

// The first iCap texts joined by iSeparator, then "..." directly when there are more.
std::string JoinShown(const std::vector<std::string>& iTexts, std::string_view iSeparator, std::size_t iCap);

// ---- the field filter's operators ----

struct TFilterOperator {
  const char* Word;     // as it stands in the selection and the FILTERFIELD line
  const char* Caption;  // English, translated when shown
  bool Number;          // offered for number fields too
};
// In the order a text field's dialog offers them: Equal, Unequal, Contains, NotContains, Starts,
// Ends, Greater, GreaterEqual, Less, LessEqual (each once).
const std::vector<TFilterOperator>& FilterOperators();
// The words a dialog offers for the kind, in its order.
std::vector<std::string> OperatorWords(TFilterValueKind iKind);
// The English caption of a word (trimmed, letters without case); empty for an unknown word.
std::string OperatorCaptionText(std::string_view iWord);
// The first position of the word in the list (trimmed, letters without case), -1 when none.
int FindOperator(const std::vector<std::string>& iWords, std::string_view iWord);

// ---- days ----

struct TDate {
  int Year = 0, Month = 0, Day = 0;
  bool operator==(const TDate&) const = default;
};
// Exactly "YYYY-MM-DD" of digits and a valid day.
bool TextToDate(std::string_view iText, TDate& oDate);
// The year padded to four digits, so that TextToDate reads every text it writes back.
std::string DateToText(const TDate& iDate);
bool IsValidDate(const TDate& iDate);
// Days since 1 January 1 (proleptic Gregorian), and back.
long DayNumber(const TDate& iDate);
TDate DateOfDayNumber(long iNumber);
// More than two lines whose names are days, each the day after the one before: the first and
// the last shown by the format, " .. " between them.
bool DateRangeText(const std::vector<std::string>& iLines, TFilterFormat iFormat, std::string& oText);

// ---- the lines a selection adds to a request ----

// One FILTER=[d].[i] per line, in order.
TLines ItemsFilterQuery(std::string_view iDimension, const std::vector<std::string>& iLines);
std::string ItemsFilterQueryLine(std::string_view iDimension, const std::vector<std::string>& iLines);
// ITEM=[d].[i] when exactly one line is selected.
TLines ItemsFilterInput(std::string_view iDimension, const std::vector<std::string>& iLines);
// The item names joined by ",".
std::string ItemsFilterNames(const std::vector<std::string>& iLines);

// iReference "<dimension>=<tree>". A sum entry gives FILTERTREE=[d].[t].[n], an item entry
// FILTER=[d].[n], a line of neither kind nothing.
TLines TreeFilterQuery(std::string_view iReference, const std::vector<std::string>& iLines);
std::string TreeFilterQueryLine(std::string_view iReference, const std::vector<std::string>& iLines);
// ITEM=[d].[n] when the only line is an item entry.
TLines TreeFilterInput(std::string_view iReference, const std::vector<std::string>& iLines);
// The name parts (their kind included) joined by ",".
std::string TreeFilterNames(const std::vector<std::string>& iLines);
// The parts of a reference: before and after its first "=".
std::string ReferenceDimension(std::string_view iReference);
std::string ReferenceTree(std::string_view iReference);

// FILTERFIELD=[field].[operator].[value] from a line "<operator>=<value>"; nothing for an
// empty line.
TLines FieldFilterQuery(std::string_view iField, std::string_view iLine);
std::string FieldFilterQueryLine(std::string_view iField, std::string_view iLine);

// One FILTERATTRIBUTE=[d].[a].[v] per value of each line whose attribute and value are both
// not empty, lines in order and values in list order.
TLines AttributesFilterQuery(std::string_view iDimension, const std::vector<std::string>& iLines);
std::string AttributesFilterQueryLine(std::string_view iDimension, const std::vector<std::string>& iLines);

// Every line's path without its key ("FILTER=[d].[i]" gives "[d].[i]"), joined by ",".
std::string QueryLineOf(const TLines& iLines);

// ---- the dialogs' list requests ----

TLines ShowItemsRequest(std::string_view iDimension, std::string_view iFind, std::string_view iMaxRecords);
// The panel's table and subtable, the item and the ten captions of the dimension as fields, the
// lines of the panel's other filters, the search and the limit.
TLines ShowTableItemsRequest(std::string_view iTable, std::string_view iSubtable, std::string_view iDimension,
                             const TLines& iFilters, std::string_view iFind, std::string_view iMaxRecords);
TLines ShowTreeItemsRequest(std::string_view iDimension, std::string_view iTree, std::string_view iSubtree, int iLevel,
                            bool iSumsOnly, bool iInvisibles);
TLines ShowTableTreeRequest(std::string_view iTable, std::string_view iSubtable, std::string_view iDimension,
                            std::string_view iTree, std::string_view iSubtree, const TLines& iFilters, int iLevel,
                            bool iSumsOnly, bool iInvisibles);
// (SHOW DIMENSION is GridHelpers.h's ShowDimensionRequest.)
TLines ShowActualItemRequest(std::string_view iDimension, int iOffset);
TLines ShowDistributionsRequest(std::string_view iDimension, std::string_view iFind, std::string_view iMaxRecords);
// All ten caption lines, empty ones too.
TLines CreateItemRequest(std::string_view iDimension, std::string_view iItem, const TCaptions& iCaptions);

// The Max. Records choices of the studio's pickers, and the presenter's fixed limit.
const std::vector<std::string>& MaxRecordsChoices();
inline constexpr const char* kPresenterMaxRecords = "1000";

// ---- values typed into edits ----

// "=", "[" and "]" would end a bracketed request value: edits refuse them.
inline bool RefusedInValue(char32_t c) { return c == U'=' || c == U'[' || c == U']'; }
std::string WithoutRefused(std::string_view iText);

// A number in the fixed exchange format: up to 15 significant digits, "." as separator.
std::string ExchangeNumber(double iValue);
// Blanks around, a sign, digits with one ".", an exponent; false for anything else and for a
// value that is not finite.
bool ParseExchangeNumber(std::string_view iText, double& oValue);

// ---- selections per user ----

// The studio's section "Filter_<name>_<reference>" and the presenter's "<Kind>_<name>_<reference>"
// (ItemsFilter, TreeFilter, FieldFilter, AttributesFilter).
std::string StudioFilterSection(std::string_view iName, std::string_view iReference);
std::string PresenterFilterSection(std::string_view iKind, std::string_view iName, std::string_view iReference);
// The lines as one value: the whole text trimmed, its line breaks as tabs; and back.
std::string SelectionToSetting(const std::vector<std::string>& iLines);
std::vector<std::string> SettingToSelection(std::string_view iValue);

// A sorted selection: letters compared without case (ties in byte order), each line once
// (lines equal without case count as one).
void SortSelection(std::vector<std::string>& ioLines);

}  // namespace zelq::client

#pragma once
// What the data components of both programs send, without Qt: the words of their field kinds,
// calculations, sorts, date calculations and divisions, the parameter line of one field
// binding, the head lines of CONSOLIDATE RECORDS and CONSOLIDATE TREE, the check of a value a
// user typed, the lines that write it back (SET RECORD, SET TREE RECORDS) and the number
// formats of the shown values. Pure functions of their arguments; any thread.
//
// Names go between the square brackets as they stand: the server reads its own brackets, and
// the editors refuse "=", "[" and "]" where a name is typed.
#include <string>
#include <string_view>
#include <vector>

namespace zelq::client {

using TLines = std::vector<std::string>;

// Ordinal order is that of the worksheet text's identifiers (the ...Names lists below).
enum TFieldKind { fkNone, fkDimension, fkDouble, fkString, fkCalcDouble, fkCalcString };
enum TFieldCalc { fcCount, fcCountItems, fcMax, fcMin, fcSum };
enum TSortOrder { soNone, soAsc, soDesc };
enum TDateCalc { dcNone, dcYear, dcYearToDate, dcRolling, dcOffsetYear, dcOffsetYearToDate };
enum TDivision { dvDefault, dvThousand, dvTenThousand, dvHundredThousand, dvMillion, dvBillion };
enum TSumEditing { seNone, seTarget, seDistribution, seDistributionCreate, seValue, seValueCreate };
enum TGroupCaption { gcCaption, gcCaptionFilter, gcFilter };

// The identifiers as the worksheet text writes them ("fkDimension", "fcSum" ...).
const std::vector<std::string>& FieldKindNames();
const std::vector<std::string>& FieldCalcNames();
const std::vector<std::string>& SortOrderNames();
const std::vector<std::string>& DateCalcNames();
const std::vector<std::string>& DivisionNames();
const std::vector<std::string>& SumEditingNames();
const std::vector<std::string>& GroupCaptionNames();
// The position of an identifier in its list (exact), iDefault when it is none.
int NameIndex(const std::vector<std::string>& iNames, std::string_view iName, int iDefault);

inline bool IsDoubleKind(TFieldKind iKind) { return iKind == fkDouble || iKind == fkCalcDouble; }
inline bool IsStringKind(TFieldKind iKind) { return iKind == fkString || iKind == fkCalcString; }

// "COUNT", "COUNTITEMS", "MAX", "MIN", "SUM"; with iGroup "GROUPCOUNT" ... "GROUPSUM".
std::string FieldCalcToText(TFieldCalc iCalc, bool iGroup = false);
// "None", "Asc", "Desc".
std::string SortOrderToCommandText(TSortOrder iSort);
// "Asc" or "Desc" (trimmed, any case); anything else soNone.
TSortOrder CommandTextToSortOrder(std::string_view iText);
// "None", "Year", "YearToDate", "Rolling", "OffsetYear", "OffsetYearToDate".
std::string DateCalcToText(TDateCalc iCalc);
// "Default", "1000", "10000", "100000", "1000000", "1000000000".
std::string DivisionToText(TDivision iDivision);
// Exact; any other text dvDefault.
TDivision TextToDivision(std::string_view iText);
double DivisionDivisor(TDivision iDivision);
inline double ApplyDivision(TDivision iDivision, double iValue) { return iValue / DivisionDivisor(iDivision); }

// One field binding as its request line sees it. GroupTexts are the command texts of its group
// items, each beginning with its own ",", empty for a group that adds nothing.
struct TBinding {
  TFieldKind Kind = fkNone;
  std::string Field, Caption, Format;
  TFieldCalc Calc = fcSum;
  TSortOrder Sort = soNone;
  TDateCalc DateCalc = dcNone;
  int DateOffset = 0;
  TDivision Division = dvDefault;
  int GroupCount = 0;  // items of its Groups collection
  std::vector<std::string> GroupTexts;
  // Groups, a date calculation or a date offset: the grouped form of the line.
  bool HasGroups() const { return GroupCount > 0 || DateCalc != dcNone || DateOffset != 0; }
};
// DIMENSION=[f].[c].[format]; SUM=[f].[c].[division]; GROUPSUM=[f].[c].[division],[offset].[datecalc]
// and the group texts; CALCDOUBLE= and CALCSTRING= with the division. Empty for fkNone.
std::string BindingLine(const TBinding& iBinding);
// SORT=[caption, or the field when it is empty].[Asc|Desc]; empty for soNone.
std::string SortLine(const TBinding& iBinding);

struct TRecordsHead {
  std::string Table, Subtable;
  int MaxRecords = 10000;
  bool Nulls = true, GroupsToFilters = false, Threads = true;
  bool SendNulls = true;  // the scheduler leaves the NULLS line out
};
// CONSOLIDATE RECORDS, TABLE, SUBTABLE (when not empty), MAXRECORDS, NULLS (unless left out),
// GROUPSTOFILTERS, THREADS.
TLines ConsolidateRecordsHead(const TRecordsHead& iHead);

struct TTreeHead {
  std::string Table, Subtable, Dimension, Tree, Subtree;
  bool SubtreeExpand = false;
  int Level = 0;
  bool Nulls = false, Invisibles = false, SumsOnly = false, GroupsToFilters = false, Threads = true;
};
// CONSOLIDATE TREE, TABLE, SUBTABLE, TREE=[d].[t], SUBTREE and SUBTREEEXPAND (with a subtree),
// LEVEL, NULLS, INVISIBLES, SUMSONLY, GROUPSTOFILTERS, THREADS.
TLines ConsolidateTreeHead(const TTreeHead& iHead);
// The split of a Tree property "<dimension>=<tree>" at its first "="; without one the whole
// text is the dimension. The message a data tree shows for an empty part, or "".
std::string TreeReferenceProblem(std::string_view iTable, std::string_view iTree);

// A value typed into a cell or an input field: every CR LF, tab, LF and CR removed; a number
// ("," read as ".") must convert in the fixed exchange format. False for a number that does
// not (the caller says "Invalid number."); the cleaned text is what is sent.
bool CheckInputValue(bool iDouble, std::string& ioValue);
// The cleaned text as a number (0 when it is none).
double InputNumber(std::string_view iValue);

// SET RECORD's lines up to the filters: TABLE, VALUE=[field].[value], SUBTABLE when set.
TLines SetRecordHead(std::string_view iTable, std::string_view iField, std::string_view iValue,
                     std::string_view iSubtable);
// SET TREE RECORDS: TABLE, <mode key>=[field].[value], CREATE=, SUBTABLE when set; empty for
// seNone.
TLines SetTreeRecordsHead(std::string_view iTable, TSumEditing iMode, std::string_view iField, std::string_view iValue,
                          std::string_view iSubtable);
// The mode key of a sum row's write ("TARGET", "DISTRIBUTION", "VALUE"; "" for seNone) and
// whether it creates records.
std::string SumEditingKey(TSumEditing iMode);
bool SumEditingCreates(TSumEditing iMode);
std::string ItemLine(std::string_view iDimension, std::string_view iItem);
std::string TreeItemLine(std::string_view iDimension, std::string_view iTree, std::string_view iItem);
std::string DateOffsetLine(int iOffset);  // empty for 0

// A value shown by a pattern of "0", "#", ".", ",", "E+"/"E-", quoted literals and up to three
// ";" sections (positive;negative;zero), with the user's separators. An empty pattern gives the
// general format (up to 15 significant digits) with the decimal separator.
std::string FormatFloat(std::string_view iPattern, double iValue, char32_t iDecimal = U'.', char32_t iThousands = U',');

}  // namespace zelq::client

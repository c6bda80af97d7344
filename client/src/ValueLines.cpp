/*
 * Requests the figures of a value display, turns the single record of the reply into text, arrow
 * and colours, and stores an item's field choice in an ini section. ValueRequestLines returns a
 * field list parallel to the items; ValueDisplay needs that same list with the same items to find
 * the numbers in the reply. Captions link the look to the items, without regard to ASCII case.
 */
#include "zelq/client/ValueLines.h"

#include <cmath>

namespace zelq::client {

// A double, a dimension and another double item give the fields 0, -1, 1: an item that is not sent
// takes no number, so the count matches the binding lines in the request.
TValueRequest ValueRequestLines(const TValueHead& iHead, const std::vector<TBinding>& iItems) {
  TValueRequest r;
  r.Lines = {"CONSOLIDATE RECORDS", "TABLE=[" + iHead.Table + "]"};
  if (!iHead.Subtable.empty()) r.Lines.push_back("SUBTABLE=[" + iHead.Subtable + "]");
  r.Lines.push_back(std::string("GROUPSTOFILTERS=") + (iHead.GroupsToFilters ? "True" : "False"));
  r.Lines.push_back(std::string("THREADS=") + (iHead.Threads ? "True" : "False"));
  int field = 0;
  for (const TBinding& b : iItems) {
    if (!IsDoubleKind(b.Kind)) {
      r.Fields.push_back(-1);
      continue;
    }
    r.Lines.push_back(BindingLine(b));
    r.Fields.push_back(field++);
  }
  return r;
}

namespace {

bool SameCaption(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The item's value of the one record; Null, a text that is no number or a missing field give 0.
double ItemNumber(const TCommandTable& iResult, int iField) {
  // Reads record 0 without checking that it exists; ValueDisplay calls this only when there is
  // exactly one record.
  if (iField < 0 || iField >= iResult.FieldCount() || iResult.IsNull(0, iField)) return 0;
  const double v = iResult.Number(0, iField);
  return std::isnan(v) ? 0 : v;
}

}  // namespace

// The first match wins when captions repeat; -1 means none.
int FindValueCaption(const std::vector<TBinding>& iItems, std::string_view iCaption) {
  for (std::size_t i = 0; i < iItems.size(); ++i)
    if (SameCaption(iItems[i].Caption, iCaption)) return int(i);
  return -1;
}

TValueShown ValueDisplay(const TValueLook& iLook, const TCommandTable* iResult, const std::vector<TBinding>& iItems,
                         const std::vector<int>& iFields, char32_t iDecimal, char32_t iThousands) {
  TValueShown s;
  const bool one = iResult && iResult->RecordCount() == 1;
  // A field list shorter than the items gives -1, which ItemNumber turns into 0.
  const auto fieldOf = [&](int i) { return i >= 0 && i < int(iFields.size()) ? iFields[std::size_t(i)] : -1; };
  if (one)
    if (const int i = FindValueCaption(iItems, iLook.Value); i >= 0)
      s.ValueText =
          Trim(FormatFloat(iItems[std::size_t(i)].Format, ItemNumber(*iResult, fieldOf(i)), iDecimal, iThousands));
  TDivision division = dvDefault;
  if (one)
    if (const int i = FindValueCaption(iItems, iLook.ColorValue.empty() ? iLook.Value : iLook.ColorValue); i >= 0) {
      s.ColorNumber = ItemNumber(*iResult, fieldOf(i));
      division = iItems[std::size_t(i)].Division;
    }
  s.TextColor = iLook.TextColor;
  s.ArrowColor = iLook.ArrowColor;
  // A reply with no record or several still passes through the limits, with the initial
  // ColorNumber and dvDefault; without a reply the plain colours stay and no limit is tested.
  if (iResult) {
    const double x = s.ColorNumber;
    const double greater = ApplyDivision(division, iLook.GreaterValue);
    // Written as a negation so that a limit that is NaN counts as reached. A value that meets both
    // limits takes the greater look.
    if (!(x < greater)) {
      s.Arrow = iLook.GreaterArrow;
      s.ArrowColor = iLook.GreaterArrowColor;
      if (iLook.GreaterTextColor != iLook.Unset) s.TextColor = iLook.GreaterTextColor;
    } else if (x <= ApplyDivision(division, iLook.LessValue)) {
      s.Arrow = iLook.LessArrow;
      s.ArrowColor = iLook.LessArrowColor;
      if (iLook.LessTextColor != iLook.Unset) s.TextColor = iLook.LessTextColor;
    }
  }
  s.Text = iLook.Header;
  // The break goes in only between two texts: Sales and 12 give two lines, an empty header gives
  // just 12.
  if (!iLook.Header.empty() && !s.ValueText.empty()) s.Text += "\r\n";
  s.Text += s.ValueText;
  return s;
}

// Name N, table T and UID U give Value_N_T_Value_U. Settings saved under one pattern are not found
// by LoadValueItem under another.
std::string ValueItemSection(std::string_view iName, std::string_view iTable, std::string_view iUID) {
  std::string s = "Value_";
  s.append(iName).append("_").append(iTable).append("_Value_").append(iUID);
  return s;
}

void SaveValueItem(TIniStore& ioStore, std::string_view iSection, const TValueItemSettings& iItem) {
  ioStore.WriteString(iSection, "Field", iItem.Field);
  ioStore.WriteString(iSection, "FieldCaption", iItem.FieldCaption);
}

// A missing section gives false and leaves ioItem untouched. The current values are passed as
// fallbacks, so the caller should fill ioItem with its defaults first.
bool LoadValueItem(const TIniStore& iStore, std::string_view iSection, TValueItemSettings& ioItem) {
  if (!iStore.SectionExists(iSection)) return false;
  ioItem.Field = iStore.ReadString(iSection, "Field", ioItem.Field);
  ioItem.FieldCaption = iStore.ReadString(iSection, "FieldCaption", ioItem.FieldCaption);
  return true;
}

}  // namespace zelq::client

/*
 * Handles calculations drawn as linked boxes: it reads and writes their line-based text, places
 * their connectors and checks them. ReadVisualLines and ReadVisualItems pass each box line to
 * ApplyItemLine, which hands inputs to AddInput by position; SaveVisual writes the inputs in that
 * same order, so the two must change together. Connections exist in two forms, as box ids in
 * Inputs and as index-based TVisualLink lists, and LinkItems and InputIds convert between them.
 * CheckVisualCalculations works on the link lists. The geometry functions take a TVisualRules, so
 * one code serves different connector layouts.
 */
#include "zelq/client/VisualFormula.h"

#include <charconv>
#include <cmath>

#include "zelq/client/DataLines.h"
#include "zelq/client/TextHelpers.h"

namespace zelq::client {
namespace {

struct TKindName {
  const char* Name;
  TVisualKind Kind;
};
// Names stand in upper case because VisualKindOf compares them with its trimmed upper-case
// argument.
constexpr TKindName kKinds[] = {{"CASE", vkCase},         {"CUMULATEDSUM", vkCumulatedSum},
                                {"FIELD", vkField},       {"FIELDMAX", vkFieldMax},
                                {"FIELDMIN", vkFieldMin}, {"FIELDSUM", vkFieldSum},
                                {"FILTER", vkFilter},     {"IN", vkIn},
                                {"LOOKUP", vkLookup},     {"NUMBER", vkNumber},
                                {"TEXT", vkText}};

bool IsFieldKind(TVisualKind iKind) {
  return iKind == vkCumulatedSum || iKind == vkField || iKind == vkFieldMax || iKind == vkFieldMin ||
         iKind == vkFieldSum;
}

// The fixed exchange form of a number: "." and nothing else around it; 0 for anything else.
double ExchangeNumber(std::string_view iText) {
  // "1.5" gives 1.5, but "1,5" stops at the comma and "inf" is not finite, so both give 0.
  // from_chars ignores the locale, so a stored number reads the same under every regional setting.
  const std::string t = Trim(iText);
  double v = 0;
  const char* end = t.data() + t.size();
  auto [p, ec] = std::from_chars(t.data(), end, v);
  return ec == std::errc() && p == end && std::isfinite(v) ? v : 0;
}

// Reading past the end gives an empty id, and SetInputId drops such a write, so callers can use
// the fixed slots of a kind even when Count is smaller.
std::string InputId(const TVisualItem& iItem, int iInput) {
  return iInput < static_cast<int>(iItem.Inputs.size()) ? iItem.Inputs[iInput] : std::string();
}

void SetInputId(TVisualItem& ioItem, int iInput, std::string_view iValue) {
  if (iInput < static_cast<int>(ioItem.Inputs.size())) ioItem.Inputs[iInput] = std::string(iValue);
}

// The line's name trimmed in upper case, and its value (all after the first "=").
void SplitLine(std::string_view iLine, std::string& oName, std::string_view& oValue) {
  // The first "=" separates, so "ITEMINPUT=a=b" has the value "a=b"; without one the whole line is
  // the name. The value is not trimmed and points into iLine, so it must not outlive that text.
  const std::size_t eq = iLine.find('=');
  oName = UpperTrim(iLine.substr(0, eq));
  oValue = eq == std::string_view::npos ? std::string_view() : iLine.substr(eq + 1);
}

// The box lines of a calculation or of the clipboard onto the current box.
void ApplyItemLine(const std::string& iName, std::string_view iValue, std::vector<TVisualItem>& ioItems,
                   TVisualItem*& ioCurrent, const TVisualFindCommand& iFindCommand) {
  // ioCurrent points into ioItems, and a growing vector may move its boxes, so the pointer is set
  // anew at every ITEM. After an unknown command it stays null, and the lines up to the next ITEM
  // are dropped.
  if (iName == "ITEM") {
    ioCurrent = nullptr;
    if (const std::optional<TVisualItemCommand> c = iFindCommand(Trim(iValue))) {
      ioItems.emplace_back().Init(c->Name, c->Caption, c->Count);
      ioCurrent = &ioItems.back();
    }
    return;
  }
  if (!ioCurrent) return;
  int n = 0;
  if (iName == "ITEMCOLOR") {
    ioCurrent->Color = TextToMainColor(iValue);
  } else if (iName == "ITEMID") {
    // Replaces the id made by the constructor, so that inputs of other boxes naming the stored id
    // still find this one.
    ioCurrent->Id = std::string(iValue);
  } else if (iName == "ITEMINPUT") {
    ioCurrent->AddInput(iValue);
  } else if (iName == "ITEMX") {
    ioCurrent->Left = TryTextToInt(iValue, n) ? n : 0;
  } else if (iName == "ITEMY") {
    ioCurrent->Top = TryTextToInt(iValue, n) ? n : 0;
  }
}

}  // namespace

TVisualKind VisualKindOf(std::string_view iName) {
  const std::string n = UpperTrim(iName);
  for (const TKindName& k : kKinds)
    if (n == k.Name) return k.Kind;
  return vkOther;
}

const TVisualRules& StudioVisualRules() {
  // The member defaults of TVisualRules are this rule set. It is built on the first call, and the
  // reference stays valid afterwards.
  static const TVisualRules rules;
  return rules;
}

const TVisualRules& PresenterVisualRules() {
  static const TVisualRules rules = [] {
    TVisualRules r;
    // Inputs take points 0 to 2 and the output takes 3, so the point number alone tells them
    // apart.
    r.FirstInputPoint = 0;
    r.OutputPoint = 3;
    r.ManyInputsPosition = 2;
    // Rectangles are offsets from the connector's point. Those of the output mirror those of the
    // inputs vertically, as inputs sit on the top edge and the output on the bottom edge. The
    // click areas are 28 wide against 16 drawn, which makes a connector easier to hit.
    r.InputDraw = {-8, -1, 8, 7};
    r.InputClick = {-14, -1, 14, 13};
    r.OutputDraw = {-8, -7, 8, 1};
    r.OutputClick = {-14, -13, 14, 1};
    r.NumberFormat = "#,##0.####";
    r.BandByPoints = true;
    r.DefaultFill = 0xFFE1E1E1;
    r.GridLine = 0xFF000000;
    r.GridOffset = 0.5;
    r.LinkWidth = 1.5;
    r.PressAddsToSelection = true;
    return r;
  }();
  return rules;
}

// Positions 0, 1 and 2 are left, centre and right. One input takes the centre, two take the outer
// places and three take one each; with four or more, all share ManyInputsPosition. Under the
// presenter rules the second of two inputs gets 0 + 2 = 2.
int VisualInputPoint(int iCount, int iInput, const TVisualRules& iRules) {
  int position = iRules.ManyInputsPosition;
  if (iCount == 1) position = 1;
  if (iCount == 2) position = iInput == 0 ? 0 : 2;
  if (iCount == 3) position = iInput;
  return iRules.FirstInputPoint + position;
}

void VisualLinkPointOffset(int iPoint, int& oX, int& oY, const TVisualRules& iRules) {
  // Offsets count from the top left corner of the box. The output is recognised by its point
  // number and goes to the middle of the bottom edge, whatever position the subtraction gives.
  const bool output = iPoint == iRules.OutputPoint;
  const int position = iPoint - iRules.FirstInputPoint;
  oY = output ? kVisualItemHeight : 0;
  oX = !output && position == 0   ? kVisualItemWidth / 4
       : !output && position == 2 ? kVisualItemWidth - kVisualItemWidth / 4
                                  : kVisualItemWidth / 2;
}

namespace {
TVisualRect AroundPoint(int iPoint, const TVisualRules& iRules, bool iClick) {
  int x = 0, y = 0;
  VisualLinkPointOffset(iPoint, x, y, iRules);
  const bool output = iPoint == iRules.OutputPoint;
  const TVisualRect& r =
      output ? (iClick ? iRules.OutputClick : iRules.OutputDraw) : (iClick ? iRules.InputClick : iRules.InputDraw);
  return {x + r.Left, y + r.Top, x + r.Right, y + r.Bottom};
}
}  // namespace

TVisualRect VisualConnectorDrawRect(int iPoint, const TVisualRules& iRules) {
  return AroundPoint(iPoint, iRules, false);
}

TVisualRect VisualConnectorClickRect(int iPoint, const TVisualRules& iRules) {
  return AroundPoint(iPoint, iRules, true);
}

// A fresh id lets a new box be linked before it was ever saved.
TVisualItem::TVisualItem() : Id(NewGUIDText()) {}

void TVisualItem::Init(std::string_view iName, std::string_view iCaption, int iCount, std::string_view iTable,
                       std::string_view iField, std::string_view iText) {
  Name = std::string(iName);
  Caption = std::string(iCaption);
  // A negative count becomes 0, and Inputs gets exactly Count empty ids, which sets how many
  // inputs LinkItems and InputIds visit.
  Count = iCount < 0 ? 0 : iCount;
  Inputs.assign(Count, std::string());
  const TVisualKind k = Kind();
  // The remaining boxes need no further fields; DisplayText shows their Caption instead of
  // TextHeader.
  if (k == vkOther) return;
  TextHeader = Caption;
  if (k == vkLookup) {
    Table = std::string(iTable);
    Field = std::string(iField);
    Rule = "Sum";
    DateOffset = 0;
  } else if (k == vkNumber) {
    Double = 0;
  } else if (k == vkText) {
    String = std::string(iText);
  }
}

void TVisualItem::AddInput(std::string_view iValue) {
  // The counter advances on every call, even for a slot that is ignored below, so the place of an
  // input among its box's lines alone decides its meaning.
  const int n = LastInput++;
  switch (Kind()) {
    case vkCase:
      // The first two inputs are box ids that can become links; the rest are plain list texts.
      if (n < 2) {
        SetInputId(*this, n, iValue);
      } else {
        List.emplace_back(iValue);
      }
      break;
    case vkCumulatedSum:
    case vkField:
    case vkFieldMax:
    case vkFieldMin:
    case vkFieldSum:
      if (n == 0) Field = std::string(iValue);
      if (n == 1) Format = std::string(iValue);
      break;
    case vkFilter:
      if (n == 3) Filter = std::string(iValue);
      break;
    case vkIn:
      if (n == 0) {
        SetInputId(*this, 0, iValue);
      } else {
        List.emplace_back(iValue);
      }
      break;
    case vkLookup:
      if (n == 0) SetInputId(*this, 0, iValue);
      if (n == 3) Table = std::string(iValue);
      if (n == 4) Field = std::string(iValue);
      if (n == 5) Rule = std::string(iValue);
      // Text that is no integer gives 0 instead of rejecting the box.
      if (n == 6 && !TryTextToInt(iValue, DateOffset)) DateOffset = 0;
      if (n == 7) Fields = std::string(iValue);
      if (n == 8) Items = std::string(iValue);
      if (n == 9) Filters = std::string(iValue);
      break;
    case vkNumber:
      if (n == 0) Double = ExchangeNumber(iValue);
      break;
    case vkText:
      if (n == 0) String = std::string(iValue);
      break;
    case vkOther:
      if (n < Count) SetInputId(*this, n, iValue);
      break;
  }
}

void TVisualItem::SaveVisual(std::vector<std::string>& ioLines) const {
  // ITEM has to come first, because ApplyItemLine ignores the other box lines until it has a
  // current box.
  ioLines.push_back("ITEM=" + Name);
  ioLines.push_back("ITEMID=" + Id);
  auto input = [&](std::string_view v) { ioLines.push_back("ITEMINPUT=" + std::string(v)); };
  const TVisualKind k = Kind();
  if (k == vkCase) {
    input(InputId(*this, 0));
    input(InputId(*this, 1));
    for (const std::string& v : List) input(v);
  } else if (k == vkField) {
    input(Field);
    input(Format);
  } else if (IsFieldKind(k)) {
    input(Field);
  } else if (k == vkFilter) {
    // Three blanks fill slots 0 to 2, since AddInput takes the filter from slot 3.
    input("");
    input("");
    input("");
    input(Filter);
  } else if (k == vkIn) {
    input(InputId(*this, 0));
    for (const std::string& v : List) input(v);
  } else if (k == vkLookup) {
    // Ten inputs match AddInput's slots 0 to 9. The two blanks hold slots 1 and 2; without them
    // Table would arrive in slot 1 and be lost.
    input(InputId(*this, 0));
    input("");
    input("");
    input(Table);
    input(Field);
    input(Rule);
    input(std::to_string(DateOffset));
    input(Fields);
    input(Items);
    input(Filters);
  } else if (k == vkNumber) {
    input(FormatFloat("", Double));
  } else if (k == vkText) {
    input(String);
  } else {
    for (int i = 0; i < Count; ++i) input(InputId(*this, i));
  }
  if (Color != mcDefault) ioLines.push_back("ITEMCOLOR=" + MainColorToText(Color));
  ioLines.push_back("ITEMX=" + std::to_string(Left));
  ioLines.push_back("ITEMY=" + std::to_string(Top));
}

std::string TVisualItem::DisplayText(char32_t iDecimal, char32_t iThousands, const TVisualRules& iRules) const {
  const std::string head = TextHeader + ":";
  switch (Kind()) {
    case vkCase:
    case vkIn:
      // With the header "In" and the entries A and B this shows "In: A...", the dots standing for
      // further entries.
      if (List.empty()) return head;
      return head + " " + List.front() + (List.size() > 1 ? "..." : "");
    case vkCumulatedSum:
    case vkField:
    case vkFieldMax:
    case vkFieldMin:
    case vkFieldSum: return head + "\r\n" + Field;
    case vkFilter: return head + "\r\n" + Filter;
    case vkLookup: {
      std::string t = head + "\r\n" + Table;
      // The slash appears when both parts are filled; a field without a table stands alone.
      if (!Field.empty()) t += (Table.empty() ? "" : "/") + Field;
      return t;
    }
    case vkNumber: return head + "\r\n" + FormatFloat(iRules.NumberFormat, Double, iDecimal, iThousands);
    case vkText: return head + "\r\n" + String;
    case vkOther: break;
  }
  return Caption;
}

int TVisualItem::HitIndex(int iX, int iY, const TVisualRules& iRules) const {
  // Returns the connector point, not the input's index, and -1 for a miss: the single input of a
  // box gives 1 under the presenter rules. Inputs are tested before the output, so they win where
  // areas overlap.
  for (int i = 0; i < Count; ++i) {
    const int point = VisualInputPoint(Count, i, iRules);
    if (VisualConnectorClickRect(point, iRules).Contains(iX, iY)) return point;
  }
  return VisualConnectorClickRect(iRules.OutputPoint, iRules).Contains(iX, iY) ? iRules.OutputPoint : -1;
}

void TVisualCalculation::SaveVisual(std::vector<std::string>& ioLines) const {
  ioLines.push_back("GROUP=" + Field);
  // Line breaks are encoded because each entry must fit on one line; ReadVisualLines decodes them.
  ioLines.push_back("GROUPINFOS=" + EncodeLineBreaks(Trim(Infos)));
  for (const TVisualItem& item : Items) item.SaveVisual(ioLines);
}

std::vector<TVisualLink> TVisualCalculation::LinkItems() const {
  std::vector<TVisualLink> links;
  for (int to = 0; to < static_cast<int>(Items.size()); ++to) {
    const TVisualItem& item = Items[to];
    for (int i = 0; i < static_cast<int>(item.Inputs.size()); ++i) {
      // An empty input is open and must not be matched against ids.
      if (item.Inputs[i].empty()) continue;
      int from = -1;
      // Stops at the first box with that id. An id that no box has, or the box's own id, yields no
      // link.
      for (int k = 0; k < static_cast<int>(Items.size()) && from < 0; ++k)
        if (Items[k].Id == item.Inputs[i]) from = k;
      if (from < 0 || from == to) continue;
      bool exists = false;
      // Two boxes share at most one link. If box 1 takes box 0 on inputs 0 and 1, the result is
      // the single link {0, 1, 0}, the lower input winning.
      for (const TVisualLink& l : links) exists = exists || (l.From == from && l.To == to);
      if (!exists) links.push_back({from, to, i});
    }
  }
  return links;
}

void TVisualCalculation::InputIds(const std::vector<TVisualLink>& iLinks) {
  for (int to = 0; to < static_cast<int>(Items.size()); ++to) {
    TVisualItem& item = Items[to];
    for (int i = 0; i < static_cast<int>(item.Inputs.size()); ++i) {
      // Links replace whatever ids were there, so an input without a matching link ends up empty.
      // The first link for an input wins, and links from the box itself or from an index out of
      // range are passed over.
      item.Inputs[i].clear();
      for (const TVisualLink& l : iLinks) {
        if (l.To == to && l.Input == i && l.From != to && l.From >= 0 && l.From < static_cast<int>(Items.size())) {
          item.Inputs[i] = Items[l.From].Id;
          break;
        }
      }
    }
  }
}

int TVisualCalculation::OutputCount(const std::vector<TVisualLink>& iLinks) const {
  int n = 0;
  for (int k = 0; k < static_cast<int>(Items.size()); ++k) {
    // A box that feeds no other is an output. The chain 0 to 1 to 2 gives 1, two unconnected boxes
    // give 2, and a closed ring or an empty calculation gives 0.
    bool feeds = false;
    for (const TVisualLink& l : iLinks) feeds = feeds || l.From == k;
    if (!feeds) ++n;
  }
  return n;
}

std::vector<std::string> TVisualCalculation::UsedFields() const {
  std::vector<std::string> used;
  for (const TVisualItem& item : Items) {
    // Counts plain field boxes, not the sum, minimum, maximum or cumulated kinds, and leaves out
    // the field this calculation itself fills.
    if (item.Kind() != vkField || UpperTrim(item.Field) == UpperTrim(Field)) continue;
    if (!ListContainsText(item.Field, used)) used.push_back(item.Field);
  }
  SortStrings(used, false, true);
  return used;
}

bool TVisualCalculation::FindUsedField(std::string_view iField) const {
  for (const std::string& f : UsedFields())
    if (SameTextNoTrim(f, iField)) return true;
  return false;
}

std::vector<TVisualCalculation> ReadVisualLines(const std::vector<std::string>& iLines,
                                                const TVisualFindField& iFindField,
                                                const TVisualFindCommand& iFindCommand) {
  std::vector<TVisualCalculation> out;
  TVisualCalculation* current = nullptr;
  TVisualItem* item = nullptr;
  std::string name;
  std::string_view value;
  for (const std::string& line : iLines) {
    SplitLine(line, name, value);
    if (name == "GROUP") {
      // Both pointers lead into out, which may move its elements when it grows, so they are
      // cleared before a new calculation is added.
      item = nullptr;
      current = nullptr;
      const std::string field = iFindField(value);
      // For an unknown field current stays null, and everything up to the next GROUP is skipped. A
      // known one is stored as written in the line, not as iFindField returned it.
      if (!field.empty()) {
        current = &out.emplace_back();
        current->Field = std::string(value);
      }
    } else if (!current) {
      continue;
    } else if (name == "GROUPINFOS") {
      // Several GROUPINFOS lines add up to one text with line breaks between them.
      if (!current->Infos.empty()) current->Infos += "\r\n";
      current->Infos += DecodeLineBreaks(value);
    } else {
      ApplyItemLine(name, value, current->Items, item, iFindCommand);
    }
  }
  return out;
}

std::vector<TVisualItem> ReadVisualItems(const std::vector<std::string>& iLines,
                                         const TVisualFindCommand& iFindCommand) {
  std::vector<TVisualItem> items;
  TVisualItem* current = nullptr;
  std::string name;
  std::string_view value;
  for (const std::string& line : iLines) {
    // Lines other than box lines, GROUP among them, have no branch in ApplyItemLine and pass
    // without effect. Box ids are kept as written.
    SplitLine(line, name, value);
    ApplyItemLine(name, value, items, current, iFindCommand);
  }
  return items;
}

std::vector<std::string> WriteVisualLines(const std::vector<TVisualCalculation>& iCalculations) {
  std::vector<std::string> lines;
  for (const TVisualCalculation& c : iCalculations) c.SaveVisual(lines);
  return lines;
}

TVisualCheckResult CheckVisualCalculations(
    const std::vector<TVisualCalculation>& iCalculations, const std::vector<std::vector<TVisualLink>>& iLinks,
    const TVisualFindField& iFindField, const std::function<bool(const std::string&, const std::string&)>& iAskUsed) {
  // Stops at the first failure and reports its index k. The field is checked first, then the
  // presence of boxes, then the links, so a later fault shows up once the earlier ones are gone.
  std::vector<int> accepted;
  for (int k = 0; k < static_cast<int>(iCalculations.size()); ++k) {
    const TVisualCalculation& c = iCalculations[k];
    if (iFindField(c.Field).empty()) return {vcInvalidField, k, {}};
    if (c.Items.empty()) return {vcEmpty, k, {}};
    const std::vector<TVisualLink> none;
    // iLinks runs parallel to iCalculations. A calculation without an entry counts as unlinked, so
    // it passes the next test with exactly one box.
    const std::vector<TVisualLink>& links = k < static_cast<int>(iLinks.size()) ? iLinks[k] : none;
    if (c.OutputCount(links) != 1) return {vcInvalid, k, {}};
    for (int a : accepted) {
      // Looks for an earlier calculation that reads the field this one fills. If "Total" uses
      // "Net" and "Net" is calculated after it, iAskUsed gets ("Net", "Total"), and a refusal ends
      // the check.
      if (!iCalculations[a].FindUsedField(c.Field)) continue;
      if (!iAskUsed(c.Field, iCalculations[a].Field)) return {vcUsedBefore, k, iCalculations[a].Field};
      // One agreement is enough, even if further earlier calculations use the field.
      break;
    }
    accepted.push_back(k);
  }
  return {};
}

std::vector<TVisualFunction> VisualFamily(std::string_view iName) {
  // A name belongs to one family, and the whole family comes back, itself included: "Greater"
  // gives all six comparisons. Case matters, and an unknown name gives an empty list.
  static const std::vector<std::vector<TVisualFunction>> kFamilies = {
      {{"Addition", "+"}, {"Subtraction", "-"}, {"Multiplication", "*"}, {"Division", "/"}},
      {{"Percent", "Percent"}, {"PercentDeviation", "Percent Deviation"}},
      {{"Equal", "="},
       {"Unequal", "<>"},
       {"Greater", ">"},
       {"GreaterEqual", ">="},
       {"Lower", "<"},
       {"LowerEqual", "<="}},
      {{"And", "And"}, {"Or", "Or"}}};
  for (const std::vector<TVisualFunction>& family : kFamilies)
    for (const TVisualFunction& f : family)
      if (f.Name == iName) return family;
  return {};
}

std::string TLookupRow::KindText() const {
  // Indexed by Kind, so the order must follow the enum's values.
  static const char* const kNames[] = {"Field", "Item", "Tree", "Filter"};
  return kNames[Kind];
}

std::string TLookupRow::Caption() const {
  switch (Kind) {
    case lkItem: return Param1 + "/" + Param2;
    case lkTree: return Param1 + "/" + Param2 + " (" + Param3 + ")";
    case lkField:
    case lkFilter: break;
  }
  return Param1;
}

bool TLookupRow::Same(const TLookupRow& iOther) const {
  // Rows are equal regardless of case and outer blanks.
  return Kind == iOther.Kind && UpperTrim(Param1) == UpperTrim(iOther.Param1) &&
         UpperTrim(Param2) == UpperTrim(iOther.Param2) && UpperTrim(Param3) == UpperTrim(iOther.Param3);
}

std::vector<TLookupRow> ParseLookupRows(std::string_view iFields, std::string_view iItems, std::string_view iFilters) {
  std::vector<TLookupRow> rows;
  TStringArray parts;
  // When parsing fails, no row is made from this list, though the other lists are still read.
  if (ParseCommaList(iFields, parts))
    for (const std::string& p : parts) rows.push_back({lkField, p, {}, {}});
  TParseArray items;
  ParseDotCommaList(iItems, items);
  for (const TStringArray& p : items) {
    // The number of parts decides the kind: "[Region].[North]" becomes an item, three parts become
    // a tree, and any other count is skipped.
    if (p.size() == 2) rows.push_back({lkItem, p[0], p[1], {}});
    if (p.size() == 3) rows.push_back({lkTree, p[0], p[1], p[2]});
  }
  // The array is reused, and a field left in it must not come back as a filter.
  parts.clear();
  if (ParseCommaList(iFilters, parts))
    for (const std::string& p : parts) rows.push_back({lkFilter, p, {}, {}});
  return rows;
}

void BuildLookupLists(const std::vector<TLookupRow>& iRows, std::string& oFields, std::string& oItems,
                      std::string& oFilters) {
  oFields.clear();
  oItems.clear();
  oFilters.clear();
  auto add = [](std::string& ioList, const std::string& iPart) {
    if (!ioList.empty()) ioList += ",";
    ioList += iPart;
  };
  // The counterpart of ParseLookupRows. Items and trees share oItems and keep their relative
  // order, but the order between fields, items and filters is lost, so rows read again come
  // grouped.
  for (const TLookupRow& r : iRows) {
    switch (r.Kind) {
      case lkField: add(oFields, "[" + r.Param1 + "]"); break;
      case lkItem: add(oItems, "[" + r.Param1 + "].[" + r.Param2 + "]"); break;
      case lkTree: add(oItems, "[" + r.Param1 + "].[" + r.Param2 + "].[" + r.Param3 + "]"); break;
      case lkFilter: add(oFilters, "[" + r.Param1 + "]"); break;
    }
  }
}

}  // namespace zelq::client

#pragma once
// The boxes of a visual formula and the formula lines in which formulas travel between the
// studio's visual editor, the server and the worksheet components: GROUP, GROUPINFOS, then per
// box ITEM, ITEMID, ITEMINPUT…, ITEMCOLOR, ITEMX, ITEMY. The editor knows the kinds of boxes only
// from the server's catalogue (SHOW VISUAL COMMANDS) and a few special kinds that carry
// parameters of their own. Also the Qt-free rules of the editor's dialogs: the operator families,
// the lookup conditions and the check that runs before a formula is sent. Pure values and
// functions; any thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/Palette.h"

namespace zelq::client {

// One entry of the box catalogue: the kind, the caption, the number of wired inputs, the group.
struct TVisualItemCommand {
  std::string Name;
  std::string Caption;
  int Count = 0;
  std::string Group;
};

// The kinds that carry parameters; recognised without regard to case after trimming.
enum TVisualKind {
  vkOther,
  vkCase,
  vkCumulatedSum,
  vkField,
  vkFieldMax,
  vkFieldMin,
  vkFieldSum,
  vkFilter,
  vkIn,
  vkLookup,
  vkNumber,
  vkText
};
TVisualKind VisualKindOf(std::string_view iName);

// Box geometry: 120 × 48; link points 1 to 3 on the top edge, 10 in the middle of the bottom.
inline constexpr int kVisualItemWidth = 120;
inline constexpr int kVisualItemHeight = 48;
inline constexpr int kVisualOutputPoint = 10;
inline constexpr int kVisualGrid = 24;
// The link point of input iInput of a box of iCount inputs: 2 for one, 1 and 3 for two, 1 to 3
// for three, 2 for every input of four or more.
int VisualInputPoint(int iCount, int iInput);
// The offset of a link point from the box's top left corner (x, y).
void VisualLinkPointOffset(int iPoint, int& oX, int& oY);

struct TVisualRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(int iX, int iY) const { return iX >= Left && iX < Right && iY >= Top && iY < Bottom; }
};
// The connector's drawn and clickable rectangles relative to the box, for an input's link point
// or the output (point 10).
TVisualRect VisualConnectorDrawRect(int iPoint);
TVisualRect VisualConnectorClickRect(int iPoint);

// One box. Inputs holds, per wired input, the Id of the box wired into it ("" when none).
struct TVisualItem {
  std::string Name;
  std::string Caption;
  std::string Id;
  TMainColor Color = mcDefault;
  int Count = 0;
  std::vector<std::string> Inputs;
  std::string Filter, Table, Field, Format, Rule;
  int DateOffset = 0;
  std::string Fields, Items, Filters;
  std::vector<std::string> List;
  double Double = 0;
  std::string String;
  std::string TextHeader;
  int LastInput = 0;
  int Left = 0, Top = 0;
  bool Selected = false;

  // A box with a new GUID id.
  TVisualItem();
  // Kind, caption, inputs and the defaults of the special kinds. iTable, iField and iText are the
  // translated "Table", "Field" and "Text" that a new Lookup or Text box shows.
  void Init(std::string_view iName, std::string_view iCaption, int iCount, std::string_view iTable = "Table",
            std::string_view iField = "Field", std::string_view iText = "Text");
  TVisualKind Kind() const { return VisualKindOf(Name); }
  // The next ITEMINPUT value, by kind; every value counts, an ignored one too.
  void AddInput(std::string_view iValue);
  // ITEM, ITEMID, the ITEMINPUT lines, ITEMCOLOR (not for the default colour), ITEMX, ITEMY.
  void SaveVisual(std::vector<std::string>& ioLines) const;
  // The text the box shows (CR LF breaks lines); a Number box's constant by "#,##0.########"
  // with the given separators.
  std::string DisplayText(char32_t iDecimal = U'.', char32_t iThousands = U',') const;
  // The connector under a point relative to the box's top left corner: an input's link point, 10
  // for the output, -1 for none.
  int HitIndex(int iX, int iY) const;
};

// A wire: the output of box From into input Input (0-based) of box To; indexes into the boxes.
struct TVisualLink {
  int From = -1;
  int To = -1;
  int Input = 0;
  bool operator==(const TVisualLink&) const = default;
};

// One calculation: its target field, its description (lines joined by CR LF) and its boxes.
struct TVisualCalculation {
  std::string Field;
  std::string Infos;
  std::vector<TVisualItem> Items;

  // GROUP=, GROUPINFOS= (the description trimmed, line breaks and tabs encoded), the boxes' lines.
  void SaveVisual(std::vector<std::string>& ioLines) const;
  // The wires the boxes' input ids describe: for every input with an id, the first other box of
  // that id, unless a wire from it to this box exists already.
  std::vector<TVisualLink> LinkItems() const;
  // The boxes' input ids from wires (each input the first wire into it, else "").
  void InputIds(const std::vector<TVisualLink>& iLinks);
  // The number of boxes whose output feeds no wire.
  int OutputCount(const std::vector<TVisualLink>& iLinks) const;
  // The fields read by the Field boxes, once each, but the calculation's own field (no case).
  std::vector<std::string> UsedFields() const;
  bool FindUsedField(std::string_view iField) const;
};

// The target field that a name stands for (as the editor keeps it), "" when none.
using TVisualFindField = std::function<std::string(std::string_view iField)>;
// The catalogue's entry of a kind, nullopt when the catalogue lacks it.
using TVisualFindCommand = std::function<std::optional<TVisualItemCommand>(std::string_view iName)>;

// The calculations of formula lines. Names are read without regard to case after trimming; a
// GROUP whose field FindField refuses and an ITEM the catalogue lacks skip their lines; lines of
// other names are ignored.
std::vector<TVisualCalculation> ReadVisualLines(const std::vector<std::string>& iLines,
                                                const TVisualFindField& iFindField,
                                                const TVisualFindCommand& iFindCommand);
// The boxes of clipboard lines (ITEM … ITEMY without GROUP lines).
std::vector<TVisualItem> ReadVisualItems(const std::vector<std::string>& iLines,
                                         const TVisualFindCommand& iFindCommand);
std::vector<std::string> WriteVisualLines(const std::vector<TVisualCalculation>& iCalculations);

// The check before a formula is sent, calculation after calculation: the first failing one.
enum TVisualCheck { vcOK, vcInvalidField, vcEmpty, vcInvalid, vcUsedBefore };
struct TVisualCheckResult {
  TVisualCheck Check = vcOK;
  int Index = -1;      // the failing calculation
  std::string UsedBy;  // vcUsedBefore: the field of the earlier calculation that reads it
};
// iAskUsed is asked (field, earlier calculation's field) for a calculation whose field an
// earlier one reads; false stops with vcUsedBefore. iLinks gives each calculation's wires.
TVisualCheckResult CheckVisualCalculations(const std::vector<TVisualCalculation>& iCalculations,
                                           const std::vector<std::vector<TVisualLink>>& iLinks,
                                           const TVisualFindField& iFindField,
                                           const std::function<bool(const std::string&, const std::string&)>& iAskUsed);

// ---- the change dialog's operator families ----
struct TVisualFunction {
  std::string Name;
  std::string Function;
};
// The family of a kind (compared exactly); empty for a kind outside the operator families.
std::vector<TVisualFunction> VisualFamily(std::string_view iName);

// ---- the lookup dialog's conditions ----
enum TLookupKind { lkField, lkItem, lkTree, lkFilter };
struct TLookupRow {
  TLookupKind Kind = lkField;
  std::string Param1, Param2, Param3;
  // "Field", "Item", "Tree", "Filter".
  std::string KindText() const;
  // field; dimension/item; dimension/tree (sum); filter.
  std::string Caption() const;
  // Same kind and parameters, without regard to case after trimming.
  bool Same(const TLookupRow& iOther) const;
};
// The rows of a Lookup box's lists: a Field row per part of Fields, an Item row per two-part and
// a Tree row per three-part entry of Items (others dropped), a Filter row per part of Filters.
std::vector<TLookupRow> ParseLookupRows(std::string_view iFields, std::string_view iItems, std::string_view iFilters);
// The three lists from rows in their order; a list without rows is empty.
void BuildLookupLists(const std::vector<TLookupRow>& iRows, std::string& oFields, std::string& oItems,
                      std::string& oFilters);

}  // namespace zelq::client

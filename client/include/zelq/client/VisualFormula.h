#pragma once
// The boxes of a visual formula and the formula lines in which formulas travel between the
// studio's visual editor, the server and the worksheet components: GROUP, GROUPINFOS, then per
// box ITEM, ITEMID, ITEMINPUT…, ITEMCOLOR, ITEMX, ITEMY. The editor knows the kinds of boxes only
// from the server's catalogue (SHOW VISUAL COMMANDS) and a few special kinds that carry
// parameters of their own. Also the Qt-free rules of the editor's dialogs: the operator families,
// the lookup conditions and the check that runs before a formula is sent. Pure values and
// functions; any thread.
#include <cstdint>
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

// Box geometry: 120 × 48 and the 24-pixel grid, the same in both programs.
inline constexpr int kVisualItemWidth = 120;
inline constexpr int kVisualItemHeight = 48;
inline constexpr int kVisualGrid = 24;

struct TVisualRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(int iX, int iY) const { return iX >= Left && iX < Right && iY >= Top && iY < Bottom; }
};

// What each program draws and answers differently on the same boxes: how its link points are
// numbered, the connectors' rectangles around a link point, how a Number box shows its constant,
// how a rubber band picks boxes and the canvas's colours. One row per program; the studio's is the
// default everywhere.
struct TVisualRules {
  // The link points of the top edge are FirstInputPoint, +1, +2 (left quarter, middle, right
  // quarter); the output in the middle of the bottom edge is OutputPoint.
  int FirstInputPoint = 1;
  int OutputPoint = 10;
  // The top-edge position (0 left quarter, 1 middle, 2 right quarter) of every input of a box with
  // more than three inputs.
  int ManyInputsPosition = 1;
  // Connector rectangles relative to their link point.
  TVisualRect InputDraw{-8, 1, 8, 9}, InputClick{-14, 1, 14, 15};
  TVisualRect OutputDraw{-8, -8, 8, 1}, OutputClick{-14, -14, 14, 1};
  const char* NumberFormat = "#,##0.########";
  // True: a band picks a box when one of eight points of its rectangle (corners and edge middles)
  // lies in the band, and never a wire. False: any overlap picks a box, and wires the band crosses.
  bool BandByPoints = false;
  // Fixed colours (0xAARRGGBB; 0: the palette's): a plain box's fill, the grid's lines.
  std::uint32_t DefaultFill = 0;
  std::uint32_t GridLine = 0xFFE0E0E0;
  // Where a grid line stands past its multiple of 24: 0.5 puts a one-pixel line on one pixel.
  double GridOffset = 0;
  // The stroke of a wire.
  double LinkWidth = 2;
  // True: Shift and a press on a box toggle it and move nothing; a press on an unselected box
  // clears the selection only while at most one box is selected, so that a third box pressed
  // joins two and all three move. False: the scene's own selection by press (Ctrl adds).
  bool PressAddsToSelection = false;
};
const TVisualRules& StudioVisualRules();
// The presenter's: inputs 0 to 2 and the output 3, inputs of larger boxes at the right quarter,
// narrower connectors, "#,##0.####", eight-point bands, black grid on a grey box.
const TVisualRules& PresenterVisualRules();

// The studio's output point, kept for its callers.
inline constexpr int kVisualOutputPoint = 10;
// The link point of input iInput of a box of iCount inputs; by the studio's rules: 2 for one, 1
// and 3 for two, 1 to 3 for three, 2 for every input of four or more.
int VisualInputPoint(int iCount, int iInput, const TVisualRules& iRules = StudioVisualRules());
// The offset of a link point from the box's top left corner (x, y).
void VisualLinkPointOffset(int iPoint, int& oX, int& oY, const TVisualRules& iRules = StudioVisualRules());

// The connector's drawn and clickable rectangles relative to the box, for an input's link point
// or the output.
TVisualRect VisualConnectorDrawRect(int iPoint, const TVisualRules& iRules = StudioVisualRules());
TVisualRect VisualConnectorClickRect(int iPoint, const TVisualRules& iRules = StudioVisualRules());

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
  // The text the box shows (CR LF breaks lines); a Number box's constant by the rules' format
  // with the given separators.
  std::string DisplayText(char32_t iDecimal = U'.', char32_t iThousands = U',',
                          const TVisualRules& iRules = StudioVisualRules()) const;
  // The connector under a point relative to the box's top left corner: an input's link point, the
  // output point, -1 for none.
  int HitIndex(int iX, int iY, const TVisualRules& iRules = StudioVisualRules()) const;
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

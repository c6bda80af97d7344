#pragma once
// The kind table of the formula items: the 67 kinds with the name that files, ITEM lines
// and the display use, the name SHOW VISUAL COMMANDS lists, the editor's caption, the
// number of inputs an editor offers, the editor's group and the settings an editor offers
// the kind in ("ALL", "SELECT", "STEP", "TABLE", "SELECT,STEP"). CreateItem and SHOW
// VISUAL COMMANDS read it.
//
// Each family of kinds fills in its factories with one registration function, called once
// when the table is built; a kind left without a factory is known but not available yet
// (its ITEM line answers "Not implemented."):
//   void RegisterMathItems(TVisualKindTable& ioKinds) {
//     ioKinds.Register("Abs", &MakeVisualItem<TVisualItemAbs>);
//     ...
//   }
//
// The table is built on first use and is constant afterwards: any thread may read it.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "zelq/formulas/Visual.h"

namespace zelq::core {
class TCommand;
}

namespace zelq::formulas {

using TVisualItemFactory = std::unique_ptr<TVisualItem> (*)();

template <class T>
std::unique_ptr<TVisualItem> MakeVisualItem() {
  return std::make_unique<T>();
}

struct TVisualKindRow {
  std::string_view Name;      // files, ITEM lines, GetName ("Value")
  std::string_view ListName;  // SHOW VISUAL COMMANDS ("Value   ")
  std::string_view Caption;
  std::int32_t Count = 0;
  std::string_view Group;
  std::string_view Contexts;
  TVisualItemFactory Factory = nullptr;
};

class TVisualKindTable {
public:
  TVisualKindTable();
  // Gives the kind of that name (exact) its factory; an unknown name is a fault of the
  // caller and throws std::logic_error.
  void Register(std::string_view iName, TVisualItemFactory iFactory);
  std::span<const TVisualKindRow> Rows() const { return FRows; }
  // The row whose name equals iName normalised like a command name (upper-cased, only A
  // to Z and 0 to 9 kept), or null.
  const TVisualKindRow* FindNormalised(std::string_view iName) const;
  // The row whose name equals iName without regard to case (blanks count), or null: the
  // valid names of the visual text.
  const TVisualKindRow* FindValid(std::string_view iName) const;

private:
  std::vector<TVisualKindRow> FRows;
};

// The table, built once with every family registered.
const TVisualKindTable& VisualKinds();

// The families. Each lives in a source file of its own.
void RegisterQueryItems(TVisualKindTable& ioKinds);    // Field, Value, New, and the query kinds
void RegisterLookupItem(TVisualKindTable& ioKinds);    // Lookup
void RegisterTreeItems(TVisualKindTable& ioKinds);     // IsSum, Level, FillSum
void RegisterLogicItems(TVisualKindTable& ioKinds);    // And ... IfThenElse
void RegisterMathItems(TVisualKindTable& ioKinds);     // Abs ... Trunc
void RegisterTextItems(TVisualKindTable& ioKinds);     // Case ... UpperCase
void RegisterConvertItems(TVisualKindTable& ioKinds);  // conversion, date and system kinds

// SHOW VISUAL COMMANDS: FILTER ("SELECT" when empty; "SELECT", "STEP" or "TABLE", else
// "Invalid filter." and Filter=), then Name, Caption, Count, Group of every kind offered
// there, "Records" and "OK".
void ShowVisualCommands(core::TCommand& iCommand);

}  // namespace zelq::formulas

#pragma once
// TVisual: a formula graph that computes fields of one record (or output row) at a time.
// It is a list of groups (TVisualGroup); each group has one target (a double field, a
// string field, or one of twenty variables) and a small graph of items (TVisualItem, one
// class per kind, VisualKinds.h). The one item of a group that feeds no other is its
// result; a run computes the groups in order and writes each result into its target.
//
// Three outside forms: the visual text (request lines GROUP, GROUPINFOS, ITEM, ITEMID,
// ITEMINPUT, ITEMCOLOR, ITEMX, ITEMY, also with the prefix VISUAL) read by Parse; the
// display records (Name, Value) of ShowVisual; the values of the storage file's "Visual"
// section (SaveFile, LoadFile).
//
// Running. Linking compiles each group into a flat program: its reachable items in post
// order, each reading the values of its inputs from the slots that the program keeps and
// reuses from record to record (nothing is allocated per item per record for numbers).
// An item that reads only some of its inputs (IfThenElse, NullDiv ...) says so with
// LazyInputs(): the program then computes an input's items only when the item asks for it.
// An item raises (TVisualArithmeticError or any exception) to end the run: the groups run
// before keep what they wrote, this group and the later ones write nothing, nothing is
// reported.
//
// Writing an item kind (the contract every kind keeps):
//   class TVisualItemAbs : public TVisualItem {
//   public:
//     TVisualItemAbs() : TVisualItem(1) {}          // the number of input slots
//     std::string_view GetName() const override { return "Abs"; }
//     void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
//       oResult.SetDouble(std::fabs(ValueToFloat(iInputs[0])));
//     }
//   };
// and its row in the kind table is given the factory (VisualKinds.h). A plain kind keeps
// the base's AddInput (one ITEMINPUT line a slot, "Too many inputs." beyond), ShowVisual
// (one "ItemInput" record a slot), SaveFile and LoadFile (one String a slot). Kinds whose
// ITEMINPUT lines are settings override those four.
//
// Owner and threads: the owner (a table's storage, a command, a step) owns the visual; the
// visual owns its groups, a group its items. A visual keeps per-run state (the current
// record, the variables) and is used by one thread at a time, under the database lock of
// the command that runs it; it takes no lock.
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zelq/formulas/VisualValue.h"

namespace zelq::core {
class TCommand;
class TFileReader;
class TFileWriter;
class TRecordWriter;
}  // namespace zelq::core
namespace zelq::dimensions {
class TItem;
}
namespace zelq::tables {
struct TTreeAxisValue;
}

namespace zelq::tables {
struct TRowTotals;
}

namespace zelq::formulas {

class TVisual;
class TVisualGroup;
class TVisualItem;

enum TVisualSource { vsTable, vsSelect, vsTreeSelect };

// The kind of a field reference; its text form is VisualKindName.
enum TVisualKind { vkDimension, vkDouble, vkNone, vkString, vkVariable };
// "Dimension", "Double", "None", "String", "Variable".
std::string_view VisualKindName(TVisualKind iKind);
// Exact (case matters); vkNone for any other text.
TVisualKind VisualKindFromName(std::string_view iName);

inline constexpr std::int32_t VisualVariablesCount = 20;

// One field of the record being computed: a dimension (its position in the record's items),
// a double or string field (its position among them), a variable (0 to 19) or nothing.
struct TVisualField {
  TVisualKind Kind = vkNone;
  std::int32_t Index = -1;
  std::string Format;  // display format of a dimension reference (not stored in files)
};
void ClearVisualField(TVisualField& ioField);
// Follows a swap of the fields iOld and iNew of iKind.
void MoveVisualField(TVisualField& ioField, TVisualKind iKind, std::int32_t iOld, std::int32_t iNew);
// Follows the deletion of field iIndex of iKind: higher indexes move down, iIndex clears.
void DeleteVisualField(TVisualField& ioField, TVisualKind iKind, std::int32_t iIndex);
// The display records (iLabel, name) of a reference; returns their number.
std::int32_t ShowVisualField(const TVisual& iVisual, const TVisualField& iField, core::TRecordWriter& ioRecords,
                             std::string_view iLabel);

// One display record of ShowVisual.
void ShowVisualRecord(core::TRecordWriter& ioRecords, std::string_view iName, std::string_view iValue);

// The running and total values that a consolidating query gives the graph of its rows
// (tables::TRowTotals); outside such a query there are none and the items that read them
// give 0.
using TVisualTotals = tables::TRowTotals;

// What a visual knows of its setting: the names of the record's fields and the texts of its
// items. The table's own visual and the record commands' visuals get a table's; queries
// give their output selection's.
class IVisualReference {
public:
  virtual ~IVisualReference() = default;
  // A dimension, double or string field by name (trimmed, any case).
  virtual bool FindField(std::string_view iName, TVisualKind& oKind, std::int32_t& oIndex) const = 0;
  // The name of a dimension, double or string field ("" when there is none).
  virtual std::string FieldName(TVisualKind iKind, std::int32_t iIndex) const = 0;
  // The display text of item number iItem at record position iLevel with a format (empty
  // or NAME the name, DRILLDOWN the first caption, ATTRIBUTE=name, or a pattern).
  virtual std::string ItemText(std::int32_t iLevel, std::int32_t iItem, std::string_view iFormat) const = 0;
  // A field that a link writes into this table ("Link is active." for GROUP).
  virtual bool IsDestinationLinkField(std::string_view iName) const {
    (void)iName;
    return false;
  }
  // Whether ShowVisual shows this visual (only visuals of a table are shown).
  virtual bool IsTableStorage() const { return true; }
  // The item of the record or row being computed at dimension position iLevel whose
  // number is iItem (null when there is none).
  virtual const dimensions::TItem* RowItem(std::int32_t iLevel, std::int32_t iItem) const {
    (void)iLevel, (void)iItem;
    return nullptr;
  }
};

// An input slot: the id of the feeding item of the same group (empty: unconnected), and
// that item once linked.
struct TVisualInput {
  std::string Name;
  TVisualItem* Item = nullptr;
};

// What an item's Run reads its inputs through: the value of a slot, Null when the slot is
// unconnected. For an item with LazyInputs the slot's items are computed on the read;
// otherwise they were computed before the item. Read each slot you need once.
class TVisualInputs {
public:
  const TVisualValue& operator[](std::size_t iSlot);
  std::size_t Count() const { return FCount; }

private:
  friend class TVisualGroup;
  TVisualGroup* FGroup = nullptr;
  std::int32_t FStep = 0;
  std::size_t FCount = 0;
};

class TVisualItem {
public:
  // iInputs slots, each with an empty name and no item; colour "Default", position 0, 0.
  explicit TVisualItem(std::int32_t iInputs = 0);
  virtual ~TVisualItem();
  TVisualItem(const TVisualItem&) = delete;
  TVisualItem& operator=(const TVisualItem&) = delete;

  // The kind name of the files and the display ("Abs", "Field" ...).
  virtual std::string_view GetName() const = 0;
  // Structure changes of the record (items holding a field reference follow them).
  virtual void MoveField(TVisualKind iKind, std::int32_t iOld, std::int32_t iNew) {
    (void)iKind, (void)iOld, (void)iNew;
  }
  virtual void DeleteField(TVisualKind iKind, std::int32_t iIndex) { (void)iKind, (void)iIndex; }
  // The item's field reference, when it holds one (a loaded file's references are checked
  // against the record's fields).
  virtual const TVisualField* FieldReference() const { return nullptr; }
  // One ITEMINPUT line. Plain: CheckInput with the slot count, then the value names slot
  // LastInput() (the id of the feeding item). False after writing the error.
  virtual bool AddInput(core::TCommand& iCommand, std::string_view iValue);
  // The item's value into oResult (which holds whatever it held last; set it wholly).
  virtual void Run(TVisualInputs& iInputs, TVisualValue& oResult) = 0;
  // Whether Run reads only some of its inputs: they are then computed on demand.
  virtual bool LazyInputs() const { return false; }
  // The item's own display records; returns their number. Plain: ("ItemInput", slot
  // name) a slot.
  virtual std::int32_t ShowVisual(core::TRecordWriter& ioRecords) const;
  // The item's own values in the file. Plain: one String a slot. iVersion is the file's.
  virtual void LoadFile(core::TFileReader& iReader, std::int32_t iVersion);
  virtual void SaveFile(core::TFileWriter& iWriter) const;
  // The file version that SaveFile needs: a kind that writes more than older files held
  // asks for a newer one and reads the addition only from files of that version (the
  // storage file is version 11; 12 keeps the third input of Percent and PercentDeviation,
  // tables::StorageFileNewestVersion).
  virtual std::int32_t FileVersion() const;

  TVisual* Visual() const { return FVisual; }
  TVisualGroup* Group() const { return FGroup; }
  void SetOwners(TVisual* iVisual, TVisualGroup* iGroup) {
    FVisual = iVisual;
    FGroup = iGroup;
  }
  const std::string& Name() const { return FName; }
  const std::string& Id() const { return FId; }
  // An item of a group stays found by its new id.
  void SetId(std::string iId);
  const std::string& Color() const { return FColor; }
  void SetColor(std::string iColor) { FColor = std::move(iColor); }
  std::int32_t X() const { return FX; }
  std::int32_t Y() const { return FY; }
  void SetX(std::int32_t iX) { FX = iX; }
  void SetY(std::int32_t iY) { FY = iY; }
  std::vector<TVisualInput>& Inputs() { return FInputs; }
  const std::vector<TVisualInput>& Inputs() const { return FInputs; }
  std::int32_t LastInput() const { return FLastInput; }
  bool Linked() const { return FLinked; }
  void SetLinked(bool iLinked) { FLinked = iLinked; }

protected:
  void InitInputs(std::int32_t iCount);
  // True while fewer than iMax ITEMINPUT lines were taken; else "Too many inputs." with
  // Name= (empty) and Id=.
  bool CheckInput(core::TCommand& iCommand, std::int32_t iMax);
  // Counts one ITEMINPUT line that a kind took as a setting.
  void CountInput() { ++FLastInput; }
  // Plain slots in the file (for kinds that add values of their own around them).
  void SaveInputs(core::TFileWriter& iWriter, std::size_t iCount) const;
  void LoadInputs(core::TFileReader& iReader, std::size_t iCount);

private:
  friend class TVisualGroup;
  TVisual* FVisual = nullptr;
  TVisualGroup* FGroup = nullptr;
  std::string FName;
  std::string FId;
  std::int32_t FPosition = -1;  // in its group's items
  std::string FColor = "Default";
  std::int32_t FX = 0;
  std::int32_t FY = 0;
  std::vector<TVisualInput> FInputs;
  std::int32_t FLastInput = 0;
  bool FLinked = false;
};

class TVisualGroup {
public:
  explicit TVisualGroup(TVisual& iVisual);
  ~TVisualGroup();
  TVisualGroup(const TVisualGroup&) = delete;
  TVisualGroup& operator=(const TVisualGroup&) = delete;

  TVisual& Visual() const { return FVisual; }
  const std::string& Infos() const { return FInfos; }
  void SetInfos(std::string iInfos) { FInfos = std::move(iInfos); }
  TVisualField& Field() { return FField; }
  const TVisualField& Field() const { return FField; }
  std::int32_t ItemsCount() const { return static_cast<std::int32_t>(FItems.size()); }
  TVisualItem& Item(std::int32_t iIndex) const { return *FItems[static_cast<std::size_t>(iIndex)]; }
  TVisualItem* LastItem() const { return FItems.empty() ? nullptr : FItems.back().get(); }
  // The first item with that id (any case), or null; by the group's index of ids.
  TVisualItem* FindItem(std::string_view iId) const;
  TVisualItem* RunItem() const { return FRunItem; }
  bool HasLookup() const { return FHasLookup; }
  bool TreeSum() const { return FTreeSum; }

  void AddItem(std::unique_ptr<TVisualItem> iItem);
  // Links the slots by id ("Invalid name.", "Item always linked."); with a null command
  // nothing is written.
  bool LinkItems(core::TCommand* iCommand);
  // The one unlinked item becomes the result ("Too many results.", "No result."), and the
  // group's program is built.
  bool LinkRunItem(core::TCommand* iCommand);
  // Computes the result and writes it into the target (raises what an item raises).
  void Run();
  void MoveField(TVisualKind iKind, std::int32_t iOld, std::int32_t iNew);
  void DeleteField(TVisualKind iKind, std::int32_t iIndex);
  void LoadTreeSum();
  std::int32_t ShowVisual(core::TRecordWriter& ioRecords) const;
  void SaveFile(core::TFileWriter& iWriter) const;

private:
  friend class TVisualInputs;
  struct TStep {
    TVisualItem* Item = nullptr;
    std::int32_t First = 0;    // the first step of the item's subtree
    std::int32_t Inputs = 0;   // its slots' steps in FSlots (-1 for an unconnected slot)
    bool Lazy = false;         // the item computes its inputs on demand
    std::int32_t Double = -1;  // a Field of a double field: read straight from the record
  };
  friend class TVisualItem;
  // The index of ids follows an item's id from iOld to its id now.
  void IdChanged(TVisualItem& iItem, const std::string& iOld);
  std::int32_t CompileItem(TVisualItem& iItem, std::int32_t iDepth);
  void RunSteps(std::int32_t iFrom, std::int32_t iTo);
  static void RefreshStep(TStep& ioStep);

  TVisual& FVisual;
  std::string FInfos;
  TVisualField FField;
  std::vector<std::unique_ptr<TVisualItem>> FItems;
  // Upper-cased id -> the positions of the items with that id, ascending.
  std::unordered_map<std::string, std::vector<std::int32_t>> FIds;
  bool FHasLookup = false;
  bool FTreeSum = false;
  TVisualItem* FRunItem = nullptr;
  std::vector<TStep> FSteps;
  std::vector<std::int32_t> FSlots;
  std::vector<TVisualValue> FValues;
};

class TVisual {
public:
  TVisual(TVisualSource iSource, const IVisualReference* iReference);
  ~TVisual();
  TVisual(const TVisual&) = delete;
  TVisual& operator=(const TVisual&) = delete;

  TVisualSource Source() const { return FSource; }
  const IVisualReference* Reference() const { return FReference; }
  // Every visual line that Parse took, whole, in order.
  const std::vector<std::string>& Text() const { return FText; }
  std::int32_t GroupsCount() const { return static_cast<std::int32_t>(FGroups.size()); }
  TVisualGroup& Group(std::int32_t iIndex) const { return *FGroups[static_cast<std::size_t>(iIndex)]; }
  TVisualGroup* LastGroup() const { return FGroups.empty() ? nullptr : FGroups.back().get(); }
  bool HasLookup() const { return FHasLookup; }
  void SetHasLookup() { FHasLookup = true; }
  bool TreeSum() const { return FTreeSum; }
  const std::string& TreeDimension() const { return FTreeDimension; }
  void SetTreeDimension(std::string iName) { FTreeDimension = std::move(iName); }
  // A table's own visual refuses a Lookup item at parse time.
  bool RefusesLookup() const { return FRefusesLookup; }
  void SetRefusesLookup(bool iRefuses) { FRefusesLookup = iRefuses; }

  // Reads the visual text of the command's lines, then links. False after the error of
  // the first failing line or group; the caller then drops the visual.
  bool Parse(core::TCommand& iCommand);
  bool LinkGroups(core::TCommand& iCommand);
  // A new item of the kind named (normalised like a command name), or null.
  static std::unique_ptr<TVisualItem> CreateItem(std::string_view iName);
  // A field name in the visual's setting; "Var1" to "Var20" name the variables.
  bool FindField(std::string_view iField, TVisualKind& oKind, std::int32_t& oIndex) const;
  // The first group whose target is the double or string field of that name, or null.
  TVisualGroup* FindGroup(std::string_view iName) const;

  void MoveField(TVisualKind iKind, std::int32_t iOld, std::int32_t iNew);
  // Removes the groups that target the field; the others and their items follow.
  void DeleteField(TVisualKind iKind, std::int32_t iIndex);
  // Indexes ascending; applied from the last to the first.
  void DeleteFields(TVisualKind iKind, std::span<const std::int32_t> iIndexes);
  void LoadTreeSum();

  // ---- the record or row being computed ----
  // A record of a columnar store: its item numbers, the store's field columns and the
  // record's offset in them.
  void BindColumns(const std::int32_t* iItems, std::vector<double>* iDoubles, std::vector<std::string>* iStrings,
                   std::int32_t iOffset, bool iNew) {
    FItems = iItems;
    FDoubleColumns = iDoubles;
    FStringColumns = iStrings;
    FOffset = iOffset;
    FDoubles = nullptr;
    FStrings = nullptr;
    FNew = iNew;
  }
  // A row held as arrays (an output row of a query).
  void BindRow(const std::int32_t* iItems, double* iDoubles, std::string* iStrings) {
    FItems = iItems;
    FDoubles = iDoubles;
    FStrings = iStrings;
    FDoubleColumns = nullptr;
    FStringColumns = nullptr;
    FOffset = 0;
    FNew = false;
  }
  const std::int32_t* Items() const { return FItems; }
  bool New() const { return FNew; }
  double GetDouble(std::int32_t iIndex) const {
    return FDoubleColumns ? FDoubleColumns[iIndex][static_cast<std::size_t>(FOffset)] : FDoubles[iIndex];
  }
  // A record of a store keeps a value that is not finite out, as the store's own writes do.
  void SetDouble(std::int32_t iIndex, double iValue) {
    if (!FDoubleColumns)
      FDoubles[iIndex] = iValue;
    else if (std::isfinite(iValue)) [[likely]]
      FDoubleColumns[iIndex][static_cast<std::size_t>(FOffset)] = iValue;
  }
  const std::string& GetString(std::int32_t iIndex) const {
    return FStringColumns ? FStringColumns[iIndex][static_cast<std::size_t>(FOffset)] : FStrings[iIndex];
  }
  std::string& StringRef(std::int32_t iIndex) {
    return FStringColumns ? FStringColumns[iIndex][static_cast<std::size_t>(FOffset)] : FStrings[iIndex];
  }
  // The running and total values of the row being run (null: none); the caller keeps them.
  const TVisualTotals* Totals() const { return FTotals; }
  void SetTotals(const TVisualTotals* iTotals) { FTotals = iTotals; }
  // The calendar items that the query's own filter lines named, any case.
  void AddFilterDates(const std::vector<std::string>& iNames);
  bool InFilterDates(std::string_view iName) const;
  // The axis row of a tree output being computed (vsTreeSelect; null elsewhere): its sum
  // or tree item, level and Empty flag, which a tree-sum group's non-zero result clears.
  tables::TTreeAxisValue* TreeRow() const { return FTreeRow; }
  void SetTreeRow(tables::TTreeAxisValue* iRow) { FTreeRow = iRow; }
  // Null outside 0 to 19; a store outside is ignored.
  const TVisualValue& GetVariables(std::int32_t iIndex) const;
  void SetVariables(std::int32_t iIndex, const TVisualValue& iValue);

  // Runs the groups on the bound record or row (iAll false passes over the tree-sum groups
  // of a tree output). Never raises: a failing item ends the run silently.
  void Run(bool iAll = true);

  // ---- outside forms ----
  // Name and Value records, "Records" and "OK".
  void ShowVisual(core::TCommand& iCommand) const;
  void SaveFile(core::TFileWriter& iWriter) const;
  // Appends the groups of a file. An unknown item kind or a group that does not link
  // throws core::TValueFileError (the load reports it and fails; the reader never reads on
  // out of step).
  void LoadFile(std::int32_t iVersion, core::TFileReader& iReader);
  // The newest file version any item needs (the value file version otherwise).
  std::int32_t FileVersion() const;
  // All groups freed and the text emptied.
  void Clear();

private:
  TVisualSource FSource;
  const IVisualReference* FReference;
  std::vector<std::string> FText;
  std::vector<std::unique_ptr<TVisualGroup>> FGroups;
  bool FHasLookup = false;
  bool FTreeSum = false;
  bool FRefusesLookup = false;
  std::string FTreeDimension;
  const std::int32_t* FItems = nullptr;
  std::vector<double>* FDoubleColumns = nullptr;
  std::vector<std::string>* FStringColumns = nullptr;
  std::int32_t FOffset = 0;
  double* FDoubles = nullptr;
  std::string* FStrings = nullptr;
  bool FNew = false;
  tables::TTreeAxisValue* FTreeRow = nullptr;
  TVisualValue FVariables[VisualVariablesCount];
  const TVisualTotals* FTotals = nullptr;
  std::vector<std::string> FFilterDates;  // upper case, sorted, unique
};

}  // namespace zelq::formulas

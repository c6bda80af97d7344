/*
 * Builds and runs formula graphs. TVisual::Parse or LoadFile creates groups of items; each group
 * links its items by id into a tree and compiles that tree into a flat list of steps, inputs
 * before the item that uses them. A run goes through the groups in order, computes each group's
 * steps into value slots and writes the last value to the group's field, so a later group can use
 * what an earlier one wrote. Field references are kind and index pairs, which have to be moved or
 * deleted along with the fields they name. Links, steps and slots must be complete before the
 * first run.
 */
#include "zelq/formulas/Visual.h"

#include <algorithm>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ReplyWriter.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/core/ValueFile.h"
#include "zelq/core/ValueText.h"
#include "zelq/formulas/VisualKinds.h"
#include "zelq/tables/TreeAxis.h"

namespace zelq::formulas {

namespace {

// Deeper item chains than this are refused when a group links: running them would need a
// deep stack, and no editor makes them.
constexpr std::int32_t kMaxDepth = 1000;
// More items than this in one group of a request are refused as they come, before any is
// linked: every record would run them all, and no editor makes them either.
constexpr std::int32_t kMaxItems = 10000;

// One shared value that stands for an unconnected input or an index out of range. It is static, so
// references to it stay valid.
const TVisualValue& NullValue() {
  static const TVisualValue value;
  return value;
}

using core::Fail;

constexpr auto kShowFields = core::TReplySchema({{"Name", core::fkString}, {"Value", core::fkString}});

}  // namespace

// ---- kinds and field references ----

std::string_view VisualKindName(TVisualKind iKind) {
  switch (iKind) {
    case vkDimension: return "Dimension";
    case vkDouble: return "Double";
    case vkString: return "String";
    case vkVariable: return "Variable";
    default: return "None";
  }
}

// Reads back the names VisualKindName writes to the file, with exact case. Whatever is not one of
// the four, "None" included, becomes vkNone, so the two functions have to change together.
TVisualKind VisualKindFromName(std::string_view iName) {
  if (iName == "Dimension") return vkDimension;
  if (iName == "Double") return vkDouble;
  if (iName == "String") return vkString;
  if (iName == "Variable") return vkVariable;
  return vkNone;
}

void ClearVisualField(TVisualField& ioField) {
  ioField.Kind = vkNone;
  ioField.Index = -1;
}

// Swaps two positions and shifts nothing between them: for 2 and 5, a reference to 2 becomes 5,
// one to 5 becomes 2, and 3 stays.
void MoveVisualField(TVisualField& ioField, TVisualKind iKind, std::int32_t iOld, std::int32_t iNew) {
  if (ioField.Kind != iKind) return;
  if (ioField.Index == iOld)
    ioField.Index = iNew;
  else if (ioField.Index == iNew)
    ioField.Index = iOld;
}

// Follows the removal of one column: with column 2 deleted, index 5 becomes 4, index 2 is cleared
// and index 1 stays.
void DeleteVisualField(TVisualField& ioField, TVisualKind iKind, std::int32_t iIndex) {
  if (ioField.Kind != iKind) return;
  if (ioField.Index > iIndex)
    --ioField.Index;
  else if (ioField.Index == iIndex)
    ClearVisualField(ioField);
}

void ShowVisualRecord(core::TRecordWriter& ioRecords, std::string_view iName, std::string_view iValue) {
  ioRecords.Add(iName, iValue);
}

// Returns the number of records written, which the group adds to its own count. A dimension takes
// two records under the same label, its name and then its format; variables are shown counted from
// 1.
std::int32_t ShowVisualField(const TVisual& iVisual, const TVisualField& iField, core::TRecordWriter& ioRecords,
                             std::string_view iLabel) {
  const IVisualReference* reference = iVisual.Reference();
  switch (iField.Kind) {
    case vkDimension:
      ShowVisualRecord(ioRecords, iLabel, reference ? reference->FieldName(vkDimension, iField.Index) : "");
      ShowVisualRecord(ioRecords, iLabel, iField.Format);
      return 2;
    case vkDouble:
    case vkString:
      ShowVisualRecord(ioRecords, iLabel, reference ? reference->FieldName(iField.Kind, iField.Index) : "");
      return 1;
    case vkVariable: ShowVisualRecord(ioRecords, iLabel, "Var" + std::to_string(iField.Index + 1)); return 1;
    default: ShowVisualRecord(ioRecords, iLabel, "None"); return 1;
  }
}

// ---- inputs ----

const TVisualValue& TVisualInputs::operator[](std::size_t iSlot) {
  if (iSlot >= FCount) return NullValue();
  const TVisualGroup::TStep& step = FGroup->FSteps[static_cast<std::size_t>(FStep)];
  const std::int32_t input = FGroup->FSlots[static_cast<std::size_t>(step.Inputs) + iSlot];
  if (input < 0) return NullValue();
  // A lazy item's input has not been computed yet. Its steps run now, from the first one belonging
  // to it up to its own, and they run again on every further read. Inputs of other items were
  // computed earlier in the same pass.
  if (step.Lazy) FGroup->RunSteps(FGroup->FSteps[static_cast<std::size_t>(input)].First, input + 1);
  return FGroup->FValues[static_cast<std::size_t>(input)];
}

// ---- items ----

TVisualItem::TVisualItem(std::int32_t iInputs) { InitInputs(iInputs); }

TVisualItem::~TVisualItem() = default;

void TVisualItem::SetId(std::string iId) {
  // The old id is kept because the group's index is still filed under it. An item not yet placed
  // in a group only stores the new id; AddItem files it later.
  std::string old = std::exchange(FId, std::move(iId));
  if (FGroup && FPosition >= 0) FGroup->IdChanged(*this, old);
}

void TVisualItem::InitInputs(std::int32_t iCount) { FInputs.assign(static_cast<std::size_t>(std::max(0, iCount)), {}); }

// Writes the error together with the item's name and id, so the caller only has to return false.
bool TVisualItem::CheckInput(core::TCommand& iCommand, std::int32_t iMax) {
  if (FLastInput < iMax) return true;
  iCommand.Output().Error(errors::kTooManyInputs);
  iCommand.Output().Value("Name", FName);
  iCommand.Output().Value("Id", FId);
  return false;
}

// Fills the next free slot, so the order of the input lines decides which input is which. An item
// with two slots refuses a third line. An empty value uses up its slot and leaves that input
// unconnected.
bool TVisualItem::AddInput(core::TCommand& iCommand, std::string_view iValue) {
  if (!CheckInput(iCommand, static_cast<std::int32_t>(FInputs.size()))) return false;
  FInputs[static_cast<std::size_t>(FLastInput)].Name = std::string(iValue);
  ++FLastInput;
  return true;
}

std::int32_t TVisualItem::ShowVisual(core::TRecordWriter& ioRecords) const {
  for (const auto& input : FInputs) ShowVisualRecord(ioRecords, "ItemInput", input.Name);
  return static_cast<std::int32_t>(FInputs.size());
}

// Writes names only; the links are rebuilt from them by LinkItems after loading. LoadInputs must
// be called with the same count, since the number of names is not written.
void TVisualItem::SaveInputs(core::TFileWriter& iWriter, std::size_t iCount) const {
  for (std::size_t i = 0; i < iCount && i < FInputs.size(); ++i) iWriter.WriteString(FInputs[i].Name);
}

void TVisualItem::LoadInputs(core::TFileReader& iReader, std::size_t iCount) {
  for (std::size_t i = 0; i < iCount && i < FInputs.size(); ++i) FInputs[i].Name = iReader.ReadString();
}

void TVisualItem::SaveFile(core::TFileWriter& iWriter) const { SaveInputs(iWriter, FInputs.size()); }

void TVisualItem::LoadFile(core::TFileReader& iReader, std::int32_t iVersion) {
  (void)iVersion;
  LoadInputs(iReader, FInputs.size());
}

std::int32_t TVisualItem::FileVersion() const { return core::ValueFileVersion; }

// ---- groups ----

TVisualGroup::TVisualGroup(TVisual& iVisual) : FVisual(iVisual) {}

TVisualGroup::~TVisualGroup() = default;

TVisualItem* TVisualGroup::FindItem(std::string_view iId) const {
  const auto found = FIds.find(core::UpperCase(iId));
  // The positions are kept in ascending order, so when items share an id the first one added is
  // found. A list emptied by a renaming stays in the map and counts as not found.
  return found == FIds.end() || found->second.empty() ? nullptr
                                                      : FItems[static_cast<std::size_t>(found->second.front())].get();
}

void TVisualGroup::IdChanged(TVisualItem& iItem, const std::string& iOld) {
  if (!iOld.empty()) {
    auto& positions = FIds[core::UpperCase(iOld)];
    std::erase(positions, iItem.FPosition);
  }
  if (iItem.Id().empty()) return;
  auto& positions = FIds[core::UpperCase(iItem.Id())];
  // Inserted in order, because FindItem takes the front entry.
  positions.insert(std::lower_bound(positions.begin(), positions.end(), iItem.FPosition), iItem.FPosition);
}

void TVisualGroup::AddItem(std::unique_ptr<TVisualItem> iItem) {
  // The owners and the position are set before the item is stored; from then on a change of its id
  // goes through IdChanged.
  iItem->SetOwners(&FVisual, this);
  iItem->FPosition = static_cast<std::int32_t>(FItems.size());
  // The new position is the highest so far, so adding it at the back keeps the list ascending.
  if (!iItem->Id().empty()) FIds[core::UpperCase(iItem->Id())].push_back(iItem->FPosition);
  if (iItem->GetName() == "Lookup") {
    FHasLookup = true;
    FVisual.SetHasLookup();
  }
  FItems.push_back(std::move(iItem));
}

// Turns the input names into item pointers, once all items of the group are present, so an input
// may name an item that comes later. Each item may feed only one input, which makes the result a
// tree. It is meant to run once per group: a second pass would find the items already marked as
// linked and fail.
bool TVisualGroup::LinkItems(core::TCommand* iCommand) {
  for (const auto& item : FItems)
    for (auto& input : item->Inputs()) {
      if (input.Name.empty()) continue;
      TVisualItem* found = FindItem(input.Name);
      if (!found) return Fail(iCommand, errors::kInvalidName, "Item", input.Name);
      if (found->Linked()) return Fail(iCommand, errors::kItemAlwaysLinked, "Item", input.Name);
      input.Item = found;
      found->SetLinked(true);
    }
  return true;
}

// The result of a group is the one item that feeds no other. Two such items are an error, and so
// is none, which happens when the items form a ring. A ring beside a valid result item cannot be
// reached from it, because its items are already taken by each other, so CompileItem does not
// loop. A group without items is accepted and does nothing.
bool TVisualGroup::LinkRunItem(core::TCommand* iCommand) {
  FRunItem = nullptr;
  for (const auto& item : FItems) {
    if (item->Linked()) continue;
    if (FRunItem) {
      FRunItem = nullptr;
      return Fail(iCommand, errors::kTooManyResults);
    }
    FRunItem = item.get();
  }
  if (!FRunItem && !FItems.empty()) return Fail(iCommand, errors::kNoResult);
  if (!FRunItem) return true;
  FSteps.clear();
  FSlots.clear();
  // A chain too deep leaves part of the steps behind; they are cleared together with the run item
  // so that Run sees an empty group.
  if (CompileItem(*FRunItem, 0) < 0) {
    FRunItem = nullptr;
    FSteps.clear();
    return Fail(iCommand, errors::kTooManyItems);
  }
  // One slot per step, sized here and not during a run, so a reference to an input's value stays
  // valid while an item uses it.
  FValues.assign(FSteps.size(), TVisualValue());
  return true;
}

// Post order: an item's inputs' items come before it. A lazy item's region opens with a
// jump to the item itself, so a run in order passes over its inputs, which the item then
// computes when it reads them.
std::int32_t TVisualGroup::CompileItem(TVisualItem& iItem, std::int32_t iDepth) {
  // The depth of the item tree becomes the depth of this recursion, and for lazy items also that
  // of a run.
  if (iDepth > kMaxDepth) return -1;
  const auto first = static_cast<std::int32_t>(FSteps.size());
  const bool lazy = iItem.LazyInputs();
  // Placeholder for the jump; its target is known only after the inputs are compiled. For a lazy
  // item with two simple inputs it is step 0, the inputs are steps 1 and 2 and the item is step 3.
  if (lazy) FSteps.push_back({});
  std::vector<std::int32_t> roots;
  roots.reserve(iItem.Inputs().size());
  for (const auto& input : iItem.Inputs()) {
    if (!input.Item) {
      roots.push_back(-1);
      continue;
    }
    const std::int32_t root = CompileItem(*input.Item, iDepth + 1);
    if (root < 0) return -1;
    roots.push_back(root);
  }
  const auto slots = static_cast<std::int32_t>(FSlots.size());
  // The slots of one item must lie together, so they are added after all its inputs are compiled;
  // the recursion adds slots of its own meanwhile.
  FSlots.insert(FSlots.end(), roots.begin(), roots.end());
  const auto self = static_cast<std::int32_t>(FSteps.size());
  FSteps.push_back({&iItem, first, slots, lazy});
  RefreshStep(FSteps.back());
  // Addressed by index, since the steps added in between may have moved the vector.
  if (lazy) FSteps[static_cast<std::size_t>(first)].Inputs = self;
  return self;
}

void TVisualGroup::RunSteps(std::int32_t iFrom, std::int32_t iTo) {
  // Local to the call, as a lazy item starts a nested run in the middle of its own and its step
  // and count must survive that.
  TVisualInputs inputs;
  inputs.FGroup = this;
  for (std::int32_t pc = iFrom; pc < iTo; ++pc) {
    const TStep& step = FSteps[static_cast<std::size_t>(pc)];
    if (!step.Item) {
      // The loop adds 1, so with the item at step 3 this sets 2 and goes on with 3.
      pc = step.Inputs - 1;  // over a lazy item's inputs, to the item
      continue;
    }
    // Reads the double straight from the bound record, without calling the item.
    if (step.Double >= 0) {
      FValues[static_cast<std::size_t>(pc)].SetDouble(FVisual.GetDouble(step.Double));
      continue;
    }
    inputs.FStep = pc;
    inputs.FCount = step.Item->Inputs().size();
    step.Item->Run(inputs, FValues[static_cast<std::size_t>(pc)]);
  }
}

void TVisualGroup::Run() {
  if (!FRunItem) return;
  RunSteps(0, static_cast<std::int32_t>(FSteps.size()));
  // The result item is compiled last, so its value is in the last slot.
  const TVisualValue& value = FValues.back();
  // What a tree-sum group writes on a tree row is a value of that row: the row is no
  // longer empty (not-a-number counts as a value).
  tables::TTreeAxisValue* row = FTreeSum ? FVisual.TreeRow() : nullptr;
  switch (FField.Kind) {
    case vkDouble: {
      const double number = ValueToFloat(value);
      FVisual.SetDouble(FField.Index, number);
      if (row && number != 0.0) row->Empty = false;
      break;
    }
    case vkString: {
      std::string& text = FVisual.StringRef(FField.Index);
      ValueToString(value, text);
      if (row && !text.empty()) row->Empty = false;
      break;
    }
    case vkVariable: FVisual.SetVariables(FField.Index, value); break;
    // A dimension or a cleared field takes no value: the items have run, but the result is
    // dropped.
    default: break;
  }
}

// The commonest item, a Field of a double, needs no call of its own: its step reads the
// record itself, and follows the item's reference when the fields move.
void TVisualGroup::RefreshStep(TStep& ioStep) {
  const TVisualField* f = ioStep.Item ? ioStep.Item->FieldReference() : nullptr;
  // A deleted field has its reference cleared, which sets this to -1 and sends the step back to
  // the item's own Run.
  ioStep.Double = f && f->Kind == vkDouble && ioStep.Item->GetName() == "Field" ? f->Index : -1;
}

void TVisualGroup::MoveField(TVisualKind iKind, std::int32_t iOld, std::int32_t iNew) {
  MoveVisualField(FField, iKind, iOld, iNew);
  for (const auto& item : FItems) item->MoveField(iKind, iOld, iNew);
  // The steps hold their own copy of the double's index, so they must be refreshed after the items
  // or they would go on reading the old column.
  for (auto& step : FSteps) RefreshStep(step);
}

// Leaves the group's own field alone, because TVisual::DeleteField has already shifted it; doing
// it here as well would shift it twice.
void TVisualGroup::DeleteField(TVisualKind iKind, std::int32_t iIndex) {
  for (const auto& item : FItems) item->DeleteField(iKind, iIndex);
  for (auto& step : FSteps) RefreshStep(step);
}

void TVisualGroup::LoadTreeSum() {
  FTreeSum = false;
  for (const auto& item : FItems)
    if (item->GetName() == "FillSum") FTreeSum = true;
}

// Returns the number of records written. A group on a double with a single item of two plain
// inputs gives 1 for the field, 1 for the infos, 2 for name and id, 2 for the inputs and 3 for
// color and place: 9.
std::int32_t TVisualGroup::ShowVisual(core::TRecordWriter& ioRecords) const {
  std::int32_t n = ShowVisualField(FVisual, FField, ioRecords, "Group");
  ShowVisualRecord(ioRecords, "GroupInfos", FInfos);
  ++n;
  for (const auto& item : FItems) {
    ShowVisualRecord(ioRecords, "Item", item->GetName());
    ShowVisualRecord(ioRecords, "ItemId", item->Id());
    n += 2 + item->ShowVisual(ioRecords);
    ShowVisualRecord(ioRecords, "ItemColor", item->Color());
    ShowVisualRecord(ioRecords, "ItemX", std::to_string(item->X()));
    ShowVisualRecord(ioRecords, "ItemY", std::to_string(item->Y()));
    n += 3;
  }
  return n;
}

// The order of the values is the file format, and TVisual::LoadFile reads them back in this order.
// An item's own data comes last, so its LoadFile must read exactly what its SaveFile wrote.
void TVisualGroup::SaveFile(core::TFileWriter& iWriter) const {
  iWriter.WriteString(FInfos);
  iWriter.WriteString(VisualKindName(FField.Kind));
  iWriter.WriteInteger(FField.Index);
  iWriter.WriteInteger(static_cast<std::int32_t>(FItems.size()));
  for (const auto& item : FItems) {
    iWriter.WriteString(item->GetName());
    iWriter.WriteString(item->Id());
    iWriter.WriteString(item->Color());
    iWriter.WriteInteger(item->X());
    iWriter.WriteInteger(item->Y());
    item->SaveFile(iWriter);
  }
}

// ---- the visual ----

TVisual::TVisual(TVisualSource iSource, const IVisualReference* iReference)
    : FSource(iSource), FReference(iReference) {}

TVisual::~TVisual() = default;

void TVisual::Clear() {
  FGroups.clear();
  FText.clear();
  FHasLookup = false;
  FTreeSum = false;
}

// Gives null for an unknown name and for a known kind without a factory; callers have to check.
std::unique_ptr<TVisualItem> TVisual::CreateItem(std::string_view iName) {
  const TVisualKindRow* row = VisualKinds().FindNormalised(iName);
  return row && row->Factory ? row->Factory() : nullptr;
}

bool TVisual::FindField(std::string_view iField, TVisualKind& oKind, std::int32_t& oIndex) const {
  // A tree row holds one item, the tree dimension's: its name (any case, blanks count)
  // names it before the columns' captions.
  if (FSource == vsTreeSelect && !FTreeDimension.empty() &&
      core::UpperCase(iField) == core::UpperCase(FTreeDimension)) {
    oKind = vkDimension;
    oIndex = 0;
    return true;
  }
  // Fields come before variables, so a column called Var1 hides the variable of that name. A
  // reference that answers true with a cleared field also ends the search here.
  if (FReference && FReference->FindField(iField, oKind, oIndex)) return true;
  const std::string name = core::UpperTrim(iField);
  if (name.size() > 3 && name.starts_with("VAR")) {
    std::int32_t n = 0;
    const std::string digits = name.substr(3);
    // Only digits are let through, so a sign or a blank after VAR makes the name unknown. "var3"
    // gives index 2, and 0 or a number above the last variable is refused.
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        core::TryTextToInt(digits, n) && n >= 1 && n <= VisualVariablesCount) {
      oKind = vkVariable;
      oIndex = n - 1;
      return true;
    }
  }
  return false;
}

// Finds the first group that writes the named double or string of a stored table. Names are
// compared trimmed and without regard to case; groups on variables or dimensions are not
// considered.
TVisualGroup* TVisual::FindGroup(std::string_view iName) const {
  if (!FReference || !FReference->IsTableStorage()) return nullptr;
  const std::string name = core::Trim(iName);
  for (const auto& group : FGroups) {
    const TVisualField& f = group->Field();
    if ((f.Kind == vkDouble || f.Kind == vkString) &&
        core::SameText(core::Trim(FReference->FieldName(f.Kind, f.Index)), name))
      return group.get();
  }
  return nullptr;
}

// Reads the lines as a sequence: a group line opens a group, an item line adds to the last group,
// and the lines after it describe that last item. On an error the groups read so far remain, so
// the visual should then be discarded.
bool TVisual::Parse(core::TCommand& iCommand) {
  auto& input = iCommand.Input();
  for (std::size_t i = 1; i < input.Count(); ++i) {
    const std::string& line = input[i];
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string_view name = std::string_view(line).substr(0, equals);
    const std::string_view value = std::string_view(line).substr(equals + 1);
    // The prefix is optional, so VISUALITEM and ITEM mean the same.
    if (name.starts_with("VISUAL")) name.remove_prefix(6);
    TVisualGroup* group = LastGroup();
    TVisualItem* item = group ? group->LastItem() : nullptr;
    if (name == "GROUP") {
      TVisualKind kind = vkNone;
      std::int32_t index = -1;
      if (!FindField(value, kind, index)) return Fail(&iCommand, errors::kFieldNotFound, "Field", value);
      if (FReference && FReference->IsDestinationLinkField(value))
        return Fail(&iCommand, errors::kLinkIsActive, "Field", value);
      auto fresh = std::make_unique<TVisualGroup>(*this);
      fresh->Field().Kind = kind;
      fresh->Field().Index = index;
      FGroups.push_back(std::move(fresh));
    } else if (name == "GROUPINFOS") {
      if (!group) return Fail(&iCommand, errors::kNoActiveGroup);
      group->SetInfos(std::string(value));
    } else if (name == "ITEM") {
      if (!group) return Fail(&iCommand, errors::kNoActiveGroup);
      const TVisualKindRow* row = VisualKinds().FindValid(value);
      if (!row) return Fail(&iCommand, errors::kInvalidCommand, "Command", value);
      if (FRefusesLookup && row->Name == "Lookup") return Fail(&iCommand, errors::kInvalidItem, "Item", value);
      if (group->ItemsCount() >= kMaxItems) return Fail(&iCommand, errors::kTooManyItems);
      std::unique_ptr<TVisualItem> created = CreateItem(value);
      // A kind that is known but has no factory is reported as not implemented, while a factory
      // that gives nothing is reported as an invalid item.
      if (!created)
        return Fail(&iCommand, row->Factory ? errors::kInvalidItem : errors::kNotImplemented, "Item", value);
      group->AddItem(std::move(created));
    } else if (name == "ITEMID") {
      if (!group) return Fail(&iCommand, errors::kNoActiveGroup);
      if (!item) return Fail(&iCommand, errors::kNoActiveItem);
      if (value.empty()) return Fail(&iCommand, errors::kNameIsEmpty, "Item", "");
      // Ids are compared without regard to case, and the item's own id counts too, so a second id
      // line repeating the same id is refused.
      if (group->FindItem(value)) return Fail(&iCommand, errors::kNameAlreadyExists, "Name", value);
      item->SetId(std::string(value));
    } else if (name == "ITEMINPUT") {
      if (!group) return Fail(&iCommand, errors::kNoActiveGroup);
      if (!item) return Fail(&iCommand, errors::kNoActiveItem);
      if (!item->AddInput(iCommand, value)) return false;
    } else if (name == "ITEMCOLOR") {
      if (!group) return Fail(&iCommand, errors::kNoActiveGroup);
      if (!item) return Fail(&iCommand, errors::kNoActiveItem);
      item->SetColor(std::string(value));
    } else if (name == "ITEMX" || name == "ITEMY") {
      if (!group) return Fail(&iCommand, errors::kNoActiveGroup);
      if (!item) return Fail(&iCommand, errors::kNoActiveItem);
      std::int32_t n = 0;
      // A position that is not a number becomes 0 and does not fail the request.
      if (!core::TryTextToInt(value, n)) n = 0;
      if (name == "ITEMX")
        item->SetX(n);
      else
        item->SetY(n);
    } else {
      // Lines with other names belong to the rest of the command; they are skipped without an
      // error and not kept in the text.
      continue;
    }
    FText.push_back(line);
  }
  return LinkGroups(iCommand);
}

bool TVisual::LinkGroups(core::TCommand& iCommand) {
  for (const auto& group : FGroups)
    if (!group->LinkItems(&iCommand) || !group->LinkRunItem(&iCommand)) return false;
  return true;
}

void TVisual::MoveField(TVisualKind iKind, std::int32_t iOld, std::int32_t iNew) {
  for (const auto& group : FGroups) group->MoveField(iKind, iOld, iNew);
}

void TVisual::DeleteField(TVisualKind iKind, std::int32_t iIndex) {
  // Goes backwards so that erasing a group does not skip the next one. A group whose target is
  // deleted goes as a whole, while an item that refers to the field stays and handles the loss in
  // its own DeleteField.
  for (std::size_t g = FGroups.size(); g-- > 0;) {
    TVisualField& f = FGroups[g]->Field();
    if (f.Kind == iKind && f.Index == iIndex) {
      FGroups.erase(FGroups.begin() + static_cast<std::ptrdiff_t>(g));
      continue;
    }
    if (f.Kind == iKind && f.Index > iIndex) --f.Index;
    FGroups[g]->DeleteField(iKind, iIndex);
  }
}

void TVisual::DeleteFields(TVisualKind iKind, std::span<const std::int32_t> iIndexes) {
  // Takes ascending indexes from the end, so that a deletion does not shift those still to come.
  // For 1 and 3, a reference to 4 becomes 3 and then 2.
  for (std::size_t i = iIndexes.size(); i-- > 0;) DeleteField(iKind, iIndexes[i]);
}

void TVisual::LoadTreeSum() {
  FTreeSum = false;
  for (const auto& group : FGroups) {
    group->LoadTreeSum();
    if (group->TreeSum()) FTreeSum = true;
  }
}

const TVisualValue& TVisual::GetVariables(std::int32_t iIndex) const {
  return iIndex >= 0 && iIndex < VisualVariablesCount ? FVariables[iIndex] : NullValue();
}

void TVisual::SetVariables(std::int32_t iIndex, const TVisualValue& iValue) {
  if (iIndex >= 0 && iIndex < VisualVariablesCount) FVariables[iIndex] = iValue;
}

void TVisual::AddFilterDates(const std::vector<std::string>& iNames) {
  // Upper case, sorted order and no duplicates are what InFilterDates relies on for its binary
  // search. The sort covers the whole list, so names can be added in several calls.
  for (const std::string& name : iNames) FFilterDates.push_back(core::UpperCase(name));
  std::sort(FFilterDates.begin(), FFilterDates.end());
  FFilterDates.erase(std::unique(FFilterDates.begin(), FFilterDates.end()), FFilterDates.end());
}

bool TVisual::InFilterDates(std::string_view iName) const {
  return !FFilterDates.empty() && std::binary_search(FFilterDates.begin(), FFilterDates.end(), core::UpperCase(iName));
}

void TVisual::Run(bool iAll) {
  try {
    for (const auto& group : FGroups) {
      // The sums over the tree wait for a run with iAll true. The flag is set by LoadTreeSum, not
      // by Parse.
      if (!iAll && FSource == vsTreeSelect && group->TreeSum()) continue;
      group->Run();
    }
  } catch (...) {
    // A failing item ends the run of this record: what ran stays, nothing is reported.
  }
}

void TVisual::ShowVisual(core::TCommand& iCommand) const {
  auto records = iCommand.Records(kShowFields);
  for (const auto& group : FGroups) group->ShowVisual(records);
  records.Finish();
  iCommand.Output().OK();
}

void TVisual::SaveFile(core::TFileWriter& iWriter) const {
  iWriter.WriteInteger(static_cast<std::int32_t>(FGroups.size()));
  for (const auto& group : FGroups) group->SaveFile(iWriter);
}

// Appends to the groups already there, so a caller that wants to replace them clears first. It
// does not fill the request text and does not check indexes against the table; the table graph
// does that afterwards.
void TVisual::LoadFile(std::int32_t iVersion, core::TFileReader& iReader) {
  const std::int32_t groups = iReader.ReadCount(1000000);
  for (std::int32_t g = 0; g < groups; ++g) {
    auto group = std::make_unique<TVisualGroup>(*this);
    group->SetInfos(iReader.ReadString());
    group->Field().Kind = VisualKindFromName(iReader.ReadString());
    group->Field().Index = iReader.ReadInteger();
    // A reference without a kind gets the one index that means none, whatever the file holds.
    if (group->Field().Kind == vkNone) group->Field().Index = -1;
    const std::int32_t items = iReader.ReadCount(1000000);
    for (std::int32_t i = 0; i < items; ++i) {
      const std::string name = iReader.ReadString();
      std::unique_ptr<TVisualItem> item = CreateItem(name);
      // The next line uses the item, so the code counts on Fail not returning.
      if (!item) iReader.Fail("Unknown formula item kind \"" + name + "\"");
      item->SetOwners(this, group.get());
      item->SetId(iReader.ReadString());
      // Versions up to 5 have no color text; reading one there would shift every value after it.
      item->SetColor(iVersion > 5 ? iReader.ReadString() : std::string());
      item->SetX(iReader.ReadInteger());
      item->SetY(iReader.ReadInteger());
      item->LoadFile(iReader, iVersion);
      // Added only when its id is set, so that AddItem files it in the group's index, where
      // LinkItems looks for it.
      group->AddItem(std::move(item));
    }
    if (!group->LinkItems(nullptr) || !group->LinkRunItem(nullptr))
      iReader.Fail("Formula group " + std::to_string(g + 1) + " does not link");
    FGroups.push_back(std::move(group));
  }
  LoadTreeSum();
}

// The highest version that any item asks for, and at least the base version. SaveFile does not
// write it, so the caller has to keep it and hand it to LoadFile.
std::int32_t TVisual::FileVersion() const {
  std::int32_t version = core::ValueFileVersion;
  for (const auto& group : FGroups)
    for (std::int32_t i = 0; i < group->ItemsCount(); ++i) version = std::max(version, group->Item(i).FileVersion());
  return version;
}

}  // namespace zelq::formulas

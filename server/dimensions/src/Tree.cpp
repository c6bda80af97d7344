/*
 * Keeps a dimension's items in a hierarchy of sums, answers requests about it, and saves and loads
 * it. FSums owns the sums and FItemStore the item placements, while the list of each sum holds
 * plain pointers to both, so a node has to leave its parent's list before its storage goes. Sums
 * are found by a normalized name and placements by item number, and each change to the hierarchy
 * must keep these indexes in step. Traversals go through WalkBelow, whose callback chooses between
 * entering a node and passing on. A load fills a separate tree first and then swaps its containers
 * in.
 */
#include "zelq/dimensions/Tree.h"

#include <algorithm>
#include <unordered_set>

#include "MemberListFile.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/Item.h"

namespace zelq::dimensions {

using namespace zelq::core;

// Appends to ioItems without clearing it. An item placed twice below this sum is listed twice.
void TTreeSum::GetItems(TIdentifierArray& ioItems) const {
  WalkBelow(*this, [&](const TTreeSum&, const TTreeNode& iChild, std::int32_t) {
    if (iChild.IsSum()) return tsBelow;
    ioItems.push_back(static_cast<const TTreeItem&>(iChild).Item());
    return tsNext;
  });
}

// Copies the sum's own values, not its children. The name is set without touching the tree's
// FSumHash, so a sum that is in the hash may only get a name with the same key. Assign sees to
// that by adding the copy under the source's name first.
void TTreeSum::AssignValues(const TTreeSum& iSum) {
  SetName(iSum.Name());
  SetCaptionsOf(*this, CaptionsOf(iSum));
  SetFactor(iSum.Factor());
  SetInvisible(iSum.Invisible());
}

// The top is held apart from FSums and is not entered in FSumHash. Clear and TakeHierarchy change
// its list but keep the object, so pointers to it last as long as the tree.
TTree::TTree(TDimension* iDimension)
    : FDimension(iDimension), FTop(std::make_unique<TTreeSum>(this)), FSubtrees(std::make_unique<TSubtreeList>(this)) {}

TTree::~TTree() = default;

TDatabase* TTree::Database() const { return FDimension ? FDimension->Database() : nullptr; }

void TTree::SetAddNewItems(bool iValue) {
  // On a fixed dimension the call is ignored without an error. LoadFile sets the flag through here
  // too, so a saved value doesn't get round this.
  if (FDimension && FDimension->IsFixed()) return;
  FAddNewItems = iValue;
}

// " Total " and "TOTAL" both give "TOTAL". Every access to FSumHash has to use this key, or a sum
// is not found or is entered twice.
std::string TTree::SumKey(std::string_view iName) { return UpperCase(Trim(iName)); }

void TTree::Register(TTreeItem* iItem) {
  const std::int32_t number = iItem->Item()->Number();
  // The first placement of an item goes to FFirstItems and further ones to FMoreItems. Item 5 at
  // slots 2 and 9 gives 5 to 2 in the first and 5 to 9 in the second. FSlot and the item must be
  // set before this call.
  if (!FFirstItems.emplace(number, iItem->FSlot).second) FMoreItems.emplace(number, iItem->FSlot);
}

// Takes a placement out of the index and frees its slot, but leaves the pointer in the parent's
// list to the caller. An item with placements left always keeps one in FFirstItems, which FindItem
// relies on.
void TTree::Unregister(TTreeItem* iItem) {
  const std::int32_t number = iItem->Item()->Number();
  const auto first = FFirstItems.find(number);
  if (first != FFirstItems.end() && first->second == iItem->FSlot) {
    const auto more = FMoreItems.find(number);
    if (more == FMoreItems.end()) {
      FFirstItems.erase(first);
    } else {
      // Another placement of the item stays found.
      first->second = more->second;
      FMoreItems.erase(more);
    }
  } else {
    auto [from, to] = FMoreItems.equal_range(number);
    for (auto i = from; i != to; ++i)
      if (i->second == iItem->FSlot) {
        FMoreItems.erase(i);
        break;
      }
  }
  // The node stays in FItemStore, since erasing it would shift the slots of others. AddItem may
  // hand it out again, so the parent's list must drop the pointer before the next AddItem.
  FFreeSlots.push_back(iItem->FSlot);
  // DeleteItemsBelow knows a removed placement by this null. It comes last because the item's
  // number is needed above.
  iItem->FItem = nullptr;
}

// Sum names are unique in the whole tree, not just below one parent. A duplicate gives null and
// changes nothing. The depth limit is not checked here; the import and the load check it
// themselves.
TTreeSum* TTree::AddSum(TTreeSum& iParent, std::string iName) {
  const std::string key = SumKey(iName);
  if (FSumHash.count(key)) return nullptr;
  auto sum = std::make_unique<TTreeSum>(this);
  sum->SetName(std::move(iName));
  sum->FDepth = iParent.FDepth + 1;
  TTreeSum* result = sum.get();
  FSumHash.emplace(key, result);
  FSums.push_back(std::move(sum));
  iParent.FList.push_back(result);
  return result;
}

// Reuses a freed slot before the store grows. An item may be placed more than once, so nothing is
// checked for duplicates. Factor and flag are set in both cases, because a reused node still
// carries those of its former placement.
TTreeItem* TTree::AddItem(TTreeSum& iParent, TItem* iItem, double iFactor, bool iInvisible) {
  TTreeItem* node;
  if (!FFreeSlots.empty()) {
    node = &FItemStore[FFreeSlots.back()];
    FFreeSlots.pop_back();
    node->FItem = iItem;
  } else {
    node = &FItemStore.emplace_back(iItem);
    // The slot is the node's index in FItemStore, so the first node gets 0. The lists keep the
    // address of the node, which means that the store must grow without moving its elements.
    node->FSlot = static_cast<std::uint32_t>(FItemStore.size() - 1);
  }
  node->SetFactor(iFactor);
  node->SetInvisible(iInvisible);
  Register(node);
  iParent.FList.push_back(node);
  return node;
}

TTreeSum* TTree::FindSum(std::string_view iName, bool iTop) const {
  const std::string key = SumKey(iName);
  // With iTop, an empty name or "top" in any case means the top, and this is tested before the
  // hash. Without iTop the top is not found, as it has no entry there.
  if (iTop && (key.empty() || key == "TOP")) return FTop.get();
  const auto i = FSumHash.find(key);
  return i == FSumHash.end() ? nullptr : i->second;
}

TTreeItem* TTree::FindItem(std::int32_t iNumber) const {
  const auto i = FFirstItems.find(iNumber);
  return i == FFirstItems.end() ? nullptr : const_cast<TTreeItem*>(&FItemStore[i->second]);
}

// Null both for an unknown name and for an item that has no placement in this tree.
TTreeItem* TTree::FindItem(std::string_view iName) const {
  const TItem* item = FDimension ? FDimension->Items().FindItem(iName) : nullptr;
  return item ? FindItem(item->Number()) : nullptr;
}

// The placement that FindItem gives comes first, then the others in the order of FMoreItems, which
// need not be that of the tree.
std::vector<TTreeItem*> TTree::FindItems(std::int32_t iNumber) const {
  std::vector<TTreeItem*> r;
  if (TTreeItem* first = FindItem(iNumber)) r.push_back(first);
  auto [from, to] = FMoreItems.equal_range(iNumber);
  for (auto i = from; i != to; ++i) r.push_back(const_cast<TTreeItem*>(&FItemStore[i->second]));
  return r;
}

// The top keeps its name, captions, factor and flag, and the subtrees are not touched. Its list is
// emptied first, as it points into the containers cleared after it.
void TTree::Clear() {
  FTop->FList.clear();
  FSumHash.clear();
  FSums.clear();
  FItemStore.clear();
  FFreeSlots.clear();
  FFirstItems.clear();
  FMoreItems.clear();
}

// Adds to what the tree already holds, so call Clear first where a plain copy is wanted. The
// copies point to the same TItem objects as the source. Subtrees and the AddNewItems flag are not
// copied.
void TTree::Assign(const TTree& iTree) {
  FTop->AssignValues(*iTree.FTop);
  // The copy of each sum the walk is below, the top's first.
  std::vector<TTreeSum*> targets{FTop.get()};
  WalkBelow(
      *iTree.FTop,
      [&](const TTreeSum&, const TTreeNode& iChild, std::int32_t) {
        if (!iChild.IsSum()) {
          const auto& t = static_cast<const TTreeItem&>(iChild);
          AddItem(*targets.back(), t.Item(), t.Factor(), t.Invisible());
          return tsNext;
        }
        const auto& s = static_cast<const TTreeSum&>(iChild);
        TTreeSum* copy = AddSum(*targets.back(), s.Name());
        // A sum whose name is already taken is left out with everything below it. The walk doesn't
        // enter it, so nothing is pushed for the closing callback to pop.
        if (!copy) return tsNext;
        copy->AssignValues(s);
        targets.push_back(copy);
        return tsBelow;
      },
      [&](const TTreeSum&) { targets.pop_back(); });
}

void TTree::TakeHierarchy(TTree& iTree) {
  // Moving the containers moves no node: every pointer into them stays valid.
  Clear();
  // Only the list of the top is swapped, not its name, captions, factor or flag. A caller that
  // wants those too has to use AssignValues, as LoadFile does.
  std::swap(FTop->FList, iTree.FTop->FList);
  std::swap(FSums, iTree.FSums);
  std::swap(FItemStore, iTree.FItemStore);
  std::swap(FFreeSlots, iTree.FFreeSlots);
  std::swap(FSumHash, iTree.FSumHash);
  std::swap(FFirstItems, iTree.FFirstItems);
  std::swap(FMoreItems, iTree.FMoreItems);
  // Each sum points back to its tree. Without this the sums would still refer to iTree, which in
  // LoadFile is a local that is gone on return.
  for (auto& sum : FSums) sum->FTree = this;
}

// A null iItems removes every placement below the sum, a set only those of its items. Sums stay,
// even when they end up empty.
void TTree::DeleteItemsBelow(TTreeSum& iSum, const std::unordered_set<const TIdentifier*>* iItems) {
  // Placements leave the index in the order of the tree; a sum's list closes up once the
  // walk is done below it (a placement that left has no item any more).
  WalkBelow(
      iSum,
      [&](TTreeSum&, TTreeNode& iChild, std::int32_t) {
        if (iChild.IsSum()) return tsBelow;
        auto& t = static_cast<TTreeItem&>(iChild);
        if (!iItems || iItems->count(t.Item()) > 0) Unregister(&t);
        return tsNext;
      },
      [](TTreeSum& iDone) {
        std::erase_if(iDone.FList,
                      [](const TTreeNode* n) { return !n->IsSum() && !static_cast<const TTreeItem*>(n)->Item(); });
      });
}

// Empties everything below iSum but destroys no sum, since the walk still stands on them. They are
// collected in ioSums for the caller to erase from FSums. The key of iSum itself stays in the hash
// and is also the caller's to remove.
void TTree::DeleteBelow(TTreeSum& iSum, std::unordered_set<const TTreeSum*>& ioSums) {
  WalkBelow(
      iSum,
      [&](TTreeSum&, TTreeNode& iChild, std::int32_t) {
        if (!iChild.IsSum()) {
          Unregister(static_cast<TTreeItem*>(&iChild));
          return tsNext;
        }
        auto& sum = static_cast<TTreeSum&>(iChild);
        FSumHash.erase(SumKey(sum.Name()));
        ioSums.insert(&sum);
        return tsBelow;
      },
      [](TTreeSum& iDone) { iDone.FList.clear(); });
}

void TTree::DeleteChild(TTreeSum& iParent, std::int32_t iIndex) {
  if (iIndex < 0 || iIndex >= iParent.Count()) return;
  TTreeNode* node = iParent.FList[static_cast<std::size_t>(iIndex)];
  // The node outlives its list entry, as FSums or FItemStore owns it, so it can still be used
  // below.
  iParent.FList.erase(iParent.FList.begin() + iIndex);
  if (!node->IsSum()) {
    Unregister(static_cast<TTreeItem*>(node));
    return;
  }
  auto& sum = static_cast<TTreeSum&>(*node);
  std::unordered_set<const TTreeSum*> gone{&sum};
  DeleteBelow(sum, gone);
  // Must come before the erase from FSums, which destroys the sum and its name.
  FSumHash.erase(SumKey(sum.Name()));
  std::erase_if(FSums, [&](const std::unique_ptr<TTreeSum>& s) { return gone.count(s.get()) > 0; });
}

void TTree::DeleteItems() {
  DeleteItemsBelow(*FTop, nullptr);
  // The sums' lists have dropped their placements by now, so the whole store can go at once
  // instead of keeping every slot on the free list.
  FItemStore.clear();
  FFreeSlots.clear();
  FFirstItems.clear();
  FMoreItems.clear();
  FSubtrees->DeleteItems();
}

void TTree::DeleteItems(const TIdentifierArray& iItems) {
  // An empty array means that nothing is deleted. Deleting all items is the overload without an
  // argument.
  if (iItems.empty()) return;
  const std::unordered_set<const TIdentifier*> gone(iItems.begin(), iItems.end());
  DeleteItemsBelow(*FTop, &gone);
  FSubtrees->DeleteItems(iItems);
}

// ---- answers ----

void TTree::WriteListValues(TRecordWriter& ioRecords) const {
  ioRecords.Add(Number(), Name(), TCaptionValues{*this}, SubtreeCount(), FAddNewItems);
}

void TTree::ShowTree(TCommand& iCommand) const { ShowMember(iCommand, *this, core::ueTreeShowTree); }

namespace {

// Writes the records of ShowTreeItems and holds its filters: level limit, sums only, invisible
// nodes and what the user may see. The user filter applies to items; sums are written without it.
struct TTreeItemsWriter {
  TRecordWriter& Records;
  const TUserRecords Visible;
  std::int32_t MaxLevel;
  bool SumsOnly;
  bool Invisibles;

  // A limit of 2 shows levels 1 and 2; zero or less shows all levels.
  bool LevelShown(std::int32_t iLevel) const { return MaxLevel <= 0 || iLevel <= MaxLevel; }
  void WriteSum(const TTreeSum& iSum, std::int32_t iLevel) {
    if (!LevelShown(iLevel)) return;
    Records.Add(iLevel, "Sum", iSum.Number(), iSum.Name(), TCaptionValues{iSum}, "", iSum.Factor(), iSum.Invisible());
  }
  void WriteItem(const TTreeItem& iNode, std::int32_t iLevel) {
    if ((!Invisibles && iNode.Invisible()) || SumsOnly || !LevelShown(iLevel)) return;
    const TItem& item = *iNode.Item();
    if (!Visible.Sees(&item)) return;
    Records.Add(iLevel, "Item", item.Number(), item.Name(), TCaptionValues{item}, AttributesToText(AttributesOf(item)),
                iNode.Factor(), iNode.Invisible());
  }
  // An invisible sum is left out with everything below it; nothing deeper than the level
  // limit is written, so the walk need not go there.
  void Walk(const TTreeSum& iTop) {
    if (!Invisibles && iTop.Invisible()) return;
    WalkBelow(iTop, [&](const TTreeSum&, const TTreeNode& iChild, std::int32_t iDepth) {
      if (!iChild.IsSum()) {
        WriteItem(static_cast<const TTreeItem&>(iChild), iDepth);
        return tsNext;
      }
      const auto& sum = static_cast<const TTreeSum&>(iChild);
      if (!Invisibles && sum.Invisible()) return tsNext;
      WriteSum(sum, iDepth);
      // With a limit of 2, a sum at depth 2 is written but not entered.
      return MaxLevel > 0 && iDepth >= MaxLevel ? tsNext : tsBelow;
    });
  }
};

}  // namespace

void TTree::ShowTreeItems(TCommand& iCommand, std::int32_t iMaxLevel, bool iSumsOnly, bool iInvisibles,
                          const TSubtree* iSubtree) const {
  static constexpr auto kSchema =
      TReplySchema({{"Level", fkInteger}, {"Type", fkString}, {"Number", fkInteger}, {"Name", fkString}}) +
      kCaptionFields + TReplySchema({{"Attributes", fkString}, {"Factor", fkDouble}, {"Invisible", fkBoolean}});
  auto records = iCommand.Records(kSchema);
  TTreeItemsWriter writer{records, FDimension->Items().Visibility(iCommand.User().get()), iMaxLevel, iSumsOnly,
                          iInvisibles};
  if (!iSubtree) {
    writer.Walk(*FTop);
  } else {
    // The subtree's entries, flat at level 1, in its order.
    for (const auto& e : iSubtree->Items()) {
      if (e.Kind == skSum) {
        const TTreeSum* sum = FindSum(e.Sum);
        // WriteSum doesn't look at the invisible flag, so it is tested here; WriteItem does its
        // own test.
        if (sum && (iInvisibles || !sum->Invisible())) writer.WriteSum(*sum, 1);
      } else if (const TTreeItem* t = FindItem(e.Item)) {
        // An item with several placements appears once, with the factor and flag of the placement
        // that FindItem gives.
        writer.WriteItem(*t, 1);
      }
    }
  }
  records.Finish();
  iCommand.Output().OK();
}

// Lists only the items directly below the sum; child sums are skipped and not entered. Invisible
// placements are included, with their flag in the record. An empty name or "TOP" asks for the top.
void TTree::ShowTreeSumItems(TCommand& iCommand, std::string_view iSumName) const {
  const TTreeSum* sum = FindSum(iSumName, true);
  if (!sum) {
    iCommand.Output().Error(errors::kSumNotFound);
    iCommand.Output().Value("Sum", iSumName);
    return;
  }
  static constexpr auto kSchema = TReplySchema({{"Number", fkInteger}, {"Name", fkString}}) + kCaptionFields +
                                  TReplySchema({{"Factor", fkDouble}, {"Invisible", fkBoolean}});
  auto records = iCommand.Records(kSchema);
  const TUserRecords visible = FDimension->Items().Visibility(iCommand.User().get());
  for (std::int32_t i = 0; i < sum->Count(); ++i) {
    const TTreeNode* child = sum->Child(i);
    if (child->IsSum()) continue;
    const auto& node = static_cast<const TTreeItem&>(*child);
    const TItem& item = *node.Item();
    if (!visible.Sees(&item)) continue;
    records.Add(item.Number(), item.Name(), TCaptionValues{item}, node.Factor(), node.Invisible());
  }
  records.Finish();
  iCommand.Output().OK();
}

// ---- the tree file ----

std::string TTree::FileName() const {
  return std::to_string(FDimension->Number()) + "_" + std::to_string(Number()) + ".qdat";
}

namespace {

// The head ends with the number of children, which is how the reader knows where a sum ends, as
// there is no closing mark. A top holding sum A, which holds item 5, is written as top with count
// 1, A with count 1, then item 5. LoadFile must read the fields in this same order.
void WriteSumHead(TFileWriter& iWriter, const TTreeSum& iSum) {
  iWriter.WriteString("Sum");
  iWriter.WriteString(iSum.Name());
  for (int c = 0; c < CaptionCount; ++c) iWriter.WriteString(CaptionOf(iSum, c));
  iWriter.WriteDouble(iSum.Factor());
  iWriter.WriteBoolean(iSum.Invisible());
  iWriter.WriteInteger(iSum.Count());
}

// A sum, then each child in order, a sum's children right after its head.
void WriteSum(TFileWriter& iWriter, const TTreeSum& iSum) {
  WriteSumHead(iWriter, iSum);
  WalkBelow(iSum, [&](const TTreeSum&, const TTreeNode& iChild, std::int32_t) {
    if (iChild.IsSum()) {
      WriteSumHead(iWriter, static_cast<const TTreeSum&>(iChild));
      return tsBelow;
    }
    const auto& t = static_cast<const TTreeItem&>(iChild);
    iWriter.WriteString("Item");
    iWriter.WriteInteger(t.Item()->Number());
    iWriter.WriteDouble(t.Factor());
    iWriter.WriteBoolean(t.Invisible());
    return tsNext;
  });
}

}  // namespace

// The list of subtrees is written only if the tree's own file succeeded.
bool TTree::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) const {
  return iSave.WriteValueFile(iCommand, "Trees", FileName(), [this](TFileWriter& iWriter) {
    iWriter.WriteCaptions(CaptionsOf(*this));
    iWriter.WriteString("AddNewItems");
    iWriter.WriteBoolean(FAddNewItems);
    iWriter.WriteString("Tree");
    WriteSum(iWriter, *FTop);
  }) && FSubtrees->SaveFile(iCommand, iSave);
}

bool TTree::LoadFile(TCommand& iCommand) {
  const std::string path = DatabaseFilePath(Database()->Directory(), "Trees", FileName());
  // Read apart and adopted only when the whole file was read.
  TTree loaded(FDimension);
  // These start with the present values, so a file without the section leaves them unchanged.
  TCaptionArray captions = CaptionsOf(*this);
  bool addNew = FAddNewItems;
  const TItemList& items = FDimension->Items();
  // The body of a sum: its factor, flag and children, sums read on a stack of their own
  // (the sums still being read and how many children each has left).
  struct TOpen {
    TTreeSum* Sum;
    std::int32_t Left;
  };
  std::vector<TOpen> open;
  auto readBody = [&](TFileReader& iReader, TTreeSum& iSum) {
    if (iSum.Depth() > MaxDepth) iReader.Fail("Tree too deep");
    iSum.SetFactor(iReader.ReadDouble());
    // Files up to version 8 hold no flag here. Reading one anyway would take the child count for
    // it and put the rest of the file out of step.
    if (iReader.Version() > 8) iSum.SetInvisible(iReader.ReadBoolean());
    open.push_back({&iSum, iReader.ReadCount()});
  };
  auto readTree = [&](TFileReader& iReader, TTreeSum& iTop) {
    open.clear();
    readBody(iReader, iTop);
    while (!open.empty()) {
      TOpen& at = open.back();
      if (at.Left == 0) {
        open.pop_back();
        continue;
      }
      // Counted down before the child is read. Reading a sum pushes onto the stack, which can move
      // its entries and leave "at" dangling, while "parent" refers to the sum itself and stays
      // valid.
      --at.Left;
      TTreeSum& parent = *at.Sum;
      const std::string tag = iReader.ReadString();
      if (tag == "Sum") {
        std::string name = iReader.ReadString();
        TCaptionArray c;
        for (auto& caption : c) caption = iReader.ReadString();
        TTreeSum* child = loaded.AddSum(parent, name);
        // The next line uses the child, so this depends on Fail not returning.
        if (!child) iReader.Fail("Sum already exists: " + name);
        SetCaptionsOf(*child, c);
        readBody(iReader, *child);
      } else {
        // All fields are read before the item is looked up, so that a dropped item still leaves
        // the reader at the next child.
        const std::int32_t number = iReader.ReadInteger();
        const double factor = iReader.ReadDouble();
        const bool invisible = iReader.Version() > 8 ? iReader.ReadBoolean() : false;
        // Items deleted since the save are dropped.
        if (TItem* item = items.FindItemNumber(number)) loaded.AddItem(parent, item, factor, invisible);
      }
    }
  };
  const bool read = LoadValueFile(iCommand, path, [&](TFileReader& iReader, const std::string& iSection) {
    if (iSection == "Captions") {
      iReader.ReadCaptions(captions);
    } else if (iSection == "AddNewItems") {
      addNew = iReader.ReadBoolean();
    } else if (iSection == "Tree") {
      // Skips the "Sum" tag that WriteSumHead puts before the top as before any other sum. The
      // top's name then follows and is set directly, since the top is not added through AddSum.
      iReader.ReadString();
      TTreeSum& top = loaded.Top();
      top.SetName(iReader.ReadString());
      TCaptionArray c;
      for (auto& caption : c) caption = iReader.ReadString();
      SetCaptionsOf(top, c);
      readTree(iReader, top);
    }
    // Sections of later versions are passed over.
    return true;
  });
  // Up to here only locals were filled, so a failed read leaves the tree as it was.
  if (!read) return false;
  SetCaptionsOf(*this, captions);
  SetAddNewItems(addNew);
  FTop->AssignValues(loaded.Top());
  TakeHierarchy(loaded);
  // Comes after the hierarchy is in place, because subtree entries refer to its sums and items. If
  // it fails, the result is false although the tree itself has already been replaced.
  return FSubtrees->LoadFile(iCommand);
}

}  // namespace zelq::dimensions

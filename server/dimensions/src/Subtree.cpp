/*
 * Holds a subtree as an ordered list of entries picked from one tree, sums by name and items by
 * number, and edits, lists, saves and loads it. Entries carry no pointers, so showing them looks
 * them up in FTree again, and ChangeTree drops those the tree no longer has. SetSubtreeItems and
 * LoadFile build a separate list and move it into FItems at the end, so a failure leaves the old
 * entries in place. LoadFile checks entries against the tree, whose contents must therefore be
 * there first.
 */
#include "zelq/dimensions/Subtree.h"

#include <unordered_set>

#include "MemberListFile.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/Tree.h"

namespace zelq::dimensions {

using namespace zelq::core;

namespace {
bool Present(const TTree& iTree, const TSubtreeItem& iEntry) {
  return iEntry.Kind == skSum ? iTree.FindSum(iEntry.Sum) != nullptr : iTree.FindItem(iEntry.Item) != nullptr;
}
}  // namespace

void TSubtree::ChangeTree() {
  std::erase_if(FItems, [this](const TSubtreeItem& e) { return !Present(*FTree, e); });
}

void TSubtree::DeleteItems() {
  std::erase_if(FItems, [](const TSubtreeItem& e) { return e.Kind == skItem; });
}

// Matches by number against a set, so one pass over FItems is enough; sum entries stay.
void TSubtree::DeleteItems(const TIdentifierArray& iItems) {
  if (iItems.empty()) return;
  std::unordered_set<std::int32_t> gone;
  for (const TIdentifier* i : iItems) gone.insert(i->Number());
  std::erase_if(FItems, [&](const TSubtreeItem& e) { return e.Kind == skItem && gone.count(e.Item); });
}

// Replaces the whole list: entries follow the order of the arguments, repeats are kept, and a
// command with neither ITEM nor SUM empties the subtree. The first unknown name ends it with an
// error.
void TSubtree::SetSubtreeItems(TCommand& iCommand) {
  TSubtreeItemArray entries;
  const TItemList& items = FTree->Dimension()->Items();
  for (const TArgument& argument : TArguments(iCommand)) {
    const bool isItem = argument.Name == "ITEM";
    if (!isItem && argument.Name != "SUM") continue;
    TStringArray names;
    ParseCommaList(argument.Value, names);
    for (const auto& n : names) {
      if (isItem) {
        const TItem* item = items.FindItem(n);
        if (!item || !FTree->FindItem(item->Number())) {
          iCommand.Output().Error(errors::kItemNotFound);
          iCommand.Output().Value("Item", n);
          return;
        }
        entries.push_back({skItem, {}, item->Number()});
      } else {
        const TTreeSum* sum = FTree->FindSum(n);
        if (!sum) {
          iCommand.Output().Error(errors::kSumNotFound);
          iCommand.Output().Value("Sum", n);
          return;
        }
        entries.push_back({skSum, sum->Name(), -1});
      }
    }
  }
  FItems = std::move(entries);
  iCommand.Statistic().Value("Records", static_cast<std::int32_t>(FItems.size()));
  iCommand.Output().OK();
}

// The count covers all entries, so it can exceed the records ShowSubtreeItems writes, which leaves
// out items the user may not see.
void TSubtree::WriteListValues(TRecordWriter& ioRecords) const {
  ioRecords.Add(Number(), Name(), TCaptionValues{*this}, static_cast<std::int32_t>(FItems.size()));
}

void TSubtree::ShowSubtree(TCommand& iCommand) const { ShowMember(iCommand, *this, core::ueSubtreeShowSubtree); }

void TSubtree::ShowSubtreeItems(TCommand& iCommand, bool iSumsOnly) const {
  static constexpr auto kSchema =
      TReplySchema({{"Type", fkString}, {"Number", fkInteger}, {"Name", fkString}}) + kCaptionFields;
  auto records = iCommand.Records(kSchema);
  const TUserRecords visible = FTree->Dimension()->Items().Visibility(iCommand.User().get());
  for (const auto& e : FItems) {
    const TIdentifier* shown = nullptr;
    if (e.Kind == skSum) {
      shown = FTree->FindSum(e.Sum);
    } else if (!iSumsOnly) {
      const TTreeItem* t = FTree->FindItem(e.Item);
      if (t && visible.Sees(t->Item())) shown = t->Item();
    }
    // Null here means an entry gone from the tree, an item hidden from the user, or an item when
    // just sums were asked for; it is passed over without an error.
    if (!shown) continue;
    records.Add(e.Kind == skSum ? "Sum" : "Item", shown->Number(), shown->Name(), TCaptionValues{*shown});
  }
  records.Finish();
  iCommand.Output().OK();
}

// Dimension 1001, tree 1002 and subtree 1003 give 1001_1002_1003.qdat. The name needs the number,
// so LoadMemberList sets that before it calls LoadFile.
std::string TSubtree::FileName() const {
  return std::to_string(FTree->Dimension()->Number()) + "_" + std::to_string(FTree->Number()) + "_" +
         std::to_string(Number()) + ".qdat";
}

bool TSubtree::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) const {
  return iSave.WriteValueFile(iCommand, "Subtrees", FileName(), [this](TFileWriter& iWriter) {
    iWriter.WriteCaptions(CaptionsOf(*this));
    iWriter.WriteString("Items");
    iWriter.WriteInteger(static_cast<std::int32_t>(FItems.size()));
    for (const auto& e : FItems) {
      if (e.Kind == skSum) {
        iWriter.WriteString("Sum");
        iWriter.WriteString(e.Sum);
      } else {
        iWriter.WriteString("Item");
        iWriter.WriteInteger(e.Item);
      }
    }
  });
}

bool TSubtree::LoadFile(TCommand& iCommand) {
  const std::string path = DatabaseFilePath(FTree->Database()->Directory(), "Subtrees", FileName());
  // Starting from the present values means a section absent from the file leaves its part
  // unchanged.
  TCaptionArray captions = CaptionsOf(*this);
  TSubtreeItemArray entries = FItems;
  const bool read = LoadValueFile(iCommand, path, [&](TFileReader& iReader, const std::string& iSection) {
    if (iSection == "Captions") {
      iReader.ReadCaptions(captions);
    } else if (iSection == "Items") {
      entries.clear();
      const std::int32_t n = iReader.ReadCount();
      for (std::int32_t i = 0; i < n; ++i) {
        TSubtreeItem e;
        // Tag and value must be read in the order SaveFile wrote them; any tag but "Sum" is taken
        // as an item followed by its number.
        if (iReader.ReadString() == "Sum") {
          e.Kind = skSum;
          e.Sum = iReader.ReadString();
        } else {
          e.Kind = skItem;
          e.Item = iReader.ReadInteger();
        }
        // What the tree has lost since the save is dropped.
        if (Present(*FTree, e)) entries.push_back(std::move(e));
      }
    }
    return true;
  });
  if (!read) return false;
  SetCaptionsOf(*this, captions);
  FItems = std::move(entries);
  return true;
}

}  // namespace zelq::dimensions

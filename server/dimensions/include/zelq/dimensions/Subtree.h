#pragma once
// A subtree: a named, ordered selection of sums (by name) and items (by number) of one
// tree, shown or queried as one flat list. It holds references only; readers skip
// entries that the tree no longer has and ChangeTree drops them. The subtree list of its
// tree owns it (SubtreeList.h). Not locked: used under the lock of the database.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "zelq/core/Identifier.h"

namespace zelq::core {
class TCommand;
class TDatabaseSave;
}  // namespace zelq::core

namespace zelq::dimensions {

class TTree;

enum TSubtreeKind : std::uint8_t { skSum, skItem };

struct TSubtreeItem {
  TSubtreeKind Kind = skSum;
  std::string Sum;         // skSum: the sum's own spelling
  std::int32_t Item = -1;  // skItem: the item's number
};
using TSubtreeItemArray = std::vector<TSubtreeItem>;

class TSubtree : public core::TIdentifier {
public:
  explicit TSubtree(TTree* iTree) : FTree(iTree) {}
  TTree* Tree() const { return FTree; }
  const TSubtreeItemArray& Items() const { return FItems; }
  void Assign(const TSubtree& iSubtree) { FItems = iSubtree.FItems; }
  void Clear() { FItems.clear(); }
  void ChangeTree();
  void DeleteItems();
  void DeleteItems(const core::TIdentifierArray& iItems);

  void SetSubtreeItems(core::TCommand& iCommand);
  static void WriteListFields(core::TCommand& iCommand);
  void WriteListValues(core::TCommand& iCommand) const;
  void ShowSubtree(core::TCommand& iCommand) const;
  void ShowSubtreeItems(core::TCommand& iCommand, bool iSumsOnly) const;

  std::string FileName() const;
  bool LoadFile(core::TCommand& iCommand);
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) const;

private:
  TTree* FTree;
  TSubtreeItemArray FItems;
};

}  // namespace zelq::dimensions

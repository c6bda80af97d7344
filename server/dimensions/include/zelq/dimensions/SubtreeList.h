#pragma once
// The subtrees of one tree, numbered from 1000 within the tree and found by name (key
// "Subtree"). The tree list hands it the subtree commands after it found the dimension,
// checked the user's right and found the tree; it keeps
// "Subtrees/<dimension>_<tree>_List.qdat" beside each subtree's own file.
// Not locked: used under the lock of the database.
#include <cstdint>

#include "zelq/core/IdentifierList.h"
#include "zelq/dimensions/Subtree.h"

namespace zelq::dimensions {

class TSubtreeList : public core::TOwnedList<TSubtree> {
public:
  explicit TSubtreeList(TTree* iTree);
  TTree* Tree() const { return FTree; }

  void ChangeTree();
  void DeleteItems();
  void DeleteItems(const core::TIdentifierArray& iItems);

  void ClearSubtree(core::TCommand& iCommand);
  TSubtree* CopySubtree(core::TCommand& iCommand);
  TSubtree* CreateSubtree(core::TCommand& iCommand, bool iShow);
  void DeleteSubtree(core::TCommand& iCommand);
  void EditSubtree(core::TCommand& iCommand);
  void SetSubtreeItems(core::TCommand& iCommand);
  void ShowSubtree(core::TCommand& iCommand);
  void ShowSubtreeItems(core::TCommand& iCommand);
  void ShowSubtrees(core::TCommand& iCommand);

  bool LoadFile(core::TCommand& iCommand);
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave);

private:
  TTree* FTree;
};

}  // namespace zelq::dimensions

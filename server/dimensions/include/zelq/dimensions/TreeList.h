#pragma once
// The trees of one dimension, numbered from 1000 within the dimension and found by name
// (key "Tree"). The dimension list hands it the tree commands after it found the dimension
// and checked the user's right; it finds the tree of the request and runs the command on
// it. It carries item creation and deletion of the dimension into every tree, tells the
// rest of the model when a tree changed or went (the table list through the database's
// part, the item restrictions through the item list), and keeps
// "Trees/<dimension>_List.qdat" beside each tree's own file.
// Not locked: used under the lock of the database; loading and saving of different
// dimensions run at once and touch only their own list.
#include <cstdint>

#include "zelq/core/IdentifierList.h"
#include "zelq/dimensions/Tree.h"

namespace zelq::dimensions {

class TTreeList : public core::TOwnedList<TTree> {
public:
  explicit TTreeList(TDimension* iDimension);

  TDimension* Dimension() const;
  core::TDatabase* Database() const;
  TTree* Tree(std::int32_t iIndex) const { return Item(iIndex); }
  TTree* FindTree(std::string_view iName) const { return Find(iName); }
  TTree* FindTreeNumber(std::int32_t iNumber) const { return FindNumber(iNumber); }

  // An item was created in the dimension: it goes under the top sum of every tree that
  // takes new items (except iExcept, which an import is rebuilding).
  void AddNewItem(TItem* iItem, const TTree* iExcept = nullptr);
  void DeleteItems();
  void DeleteItems(const core::TIdentifierArray& iItems);
  // What a changed or cleared tree tells the others: its item restrictions and tables.
  void ChangeTree(TTree& iTree);

  TTree* CreateTree(core::TCommand& iCommand, bool iShow);
  void EditTree(core::TCommand& iCommand);
  TTree* CopyTree(core::TCommand& iCommand);
  void DeleteTree(core::TCommand& iCommand);
  void ClearTree(core::TCommand& iCommand);
  void SetTreeItems(core::TCommand& iCommand);
  void ShowTree(core::TCommand& iCommand);
  void ShowTrees(core::TCommand& iCommand);
  void ShowTreeItems(core::TCommand& iCommand);
  void ShowTreeSumItems(core::TCommand& iCommand);
  void ExportTree(core::TCommand& iCommand);
  void ImportTree(core::TCommand& iCommand);
  // The subtree commands: the tree of TREE, then its subtree list (SubtreeList.h).
  void ClearSubtree(core::TCommand& iCommand);
  void CopySubtree(core::TCommand& iCommand);
  void CreateSubtree(core::TCommand& iCommand);
  void DeleteSubtree(core::TCommand& iCommand);
  void EditSubtree(core::TCommand& iCommand);
  void SetSubtreeItems(core::TCommand& iCommand);
  void ShowSubtree(core::TCommand& iCommand);
  void ShowSubtreeItems(core::TCommand& iCommand);
  void ShowSubtrees(core::TCommand& iCommand);

  bool LoadFile(core::TCommand& iCommand);
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave);

private:
  TTree* RouteTree(core::TCommand& iCommand);
};

}  // namespace zelq::dimensions

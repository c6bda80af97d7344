/*
 * Runs the tree commands of one dimension: a handler finds the tree or trees the command names,
 * and the tree itself or a shared member helper does the work. The list belongs to its dimension
 * and reaches the items and the database's tables through it. A change to a tree has to be passed
 * on to both, so handlers that alter or delete trees end with these notices. Handlers with a try
 * block answer an exception with an error code of their own, so it does not leave the method. The
 * same list is saved and loaded as one file named after the dimension's number.
 */
#include "zelq/dimensions/TreeList.h"

#include <algorithm>

#include "MemberListFile.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabasePart.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/MemberCommands.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/Dimension.h"

namespace zelq::dimensions {

using namespace zelq::core;

TTreeList::TTreeList(TDimension* iDimension) : TOwnedList(iDimension, "Tree", 1024) {}

// The cast holds because the constructor accepts nothing but a TDimension as parent.
TDimension* TTreeList::Dimension() const { return static_cast<TDimension*>(Parent()); }
TDatabase* TTreeList::Database() const { return Dimension()->Database(); }

// Puts a new item under the top of those trees that have asked for new items. With a null iExcept
// no tree is skipped.
void TTreeList::AddNewItem(TItem* iItem, const TTree* iExcept) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    TTree* tree = Tree(i);
    if (tree != iExcept && tree->AddNewItems()) tree->AddItem(tree->Top(), iItem);
  }
}

void TTreeList::DeleteItems() {
  for (std::int32_t i = 0; i < Count(); ++i) Tree(i)->DeleteItems();
}

void TTreeList::DeleteItems(const TIdentifierArray& iItems) {
  for (std::int32_t i = 0; i < Count(); ++i) Tree(i)->DeleteItems(iItems);
}

// The tree is told first, then the items, then the tables. A dimension without a database, or a
// database without a table list, simply has no tables to tell.
void TTreeList::ChangeTree(TTree& iTree) {
  iTree.ChangeTree();
  Dimension()->Items().ChangeTrees();
  if (TDatabase* database = Database())
    if (ITableList* tables = database->Tables()) tables->ChangeTree(iTree);
}

// On null the handlers here return without writing anything, so the error answer is left to
// ParseIdentifier.
TTree* TTreeList::RouteTree(TCommand& iCommand) {
  TTree* found = nullptr;
  return ParseIdentifier(iCommand, false, found) ? found : nullptr;
}

TTree* TTreeList::CreateTree(TCommand& iCommand, bool iShow) {
  try {
    TTree* result = CreateMember(*this, iCommand, [&] {
      auto tree = std::make_unique<TTree>(Dimension());
      // Only the exact text TRUE switches this on; any other value leaves the new tree without
      // automatic items.
      tree->SetAddNewItems(iCommand.Value("ADDNEWITEMS") == "TRUE");
      return tree;
    });
    if (result && iShow) result->ShowTree(iCommand);
    return result;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCreateTree);
    return nullptr;
  }
}

void TTreeList::EditTree(TCommand& iCommand) {
  try {
    TTree* tree = EditMember(*this, iCommand);
    if (!tree) return;
    // The flag is touched only if the command carries the name, so an edit of something else keeps
    // it. If the name is there with a value other than TRUE, the flag is switched off.
    if (iCommand.Input().IndexOfName("ADDNEWITEMS") >= 0) tree->SetAddNewItems(iCommand.Value("ADDNEWITEMS") == "TRUE");
    tree->ShowTree(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueEditTree);
  }
}

TTree* TTreeList::CopyTree(TCommand& iCommand) {
  try {
    // The first callback makes an empty tree of this dimension, the second fills it: captions in a
    // step of their own, then the content through Assign.
    TTree* result = CopyMember(
        *this, iCommand, [&] { return std::make_unique<TTree>(Dimension()); },
        [](TTree& iCopy, const TTree& iSource) {
          SetCaptionsOf(iCopy, CaptionsOf(iSource));
          iCopy.Assign(iSource);
        });
    if (result) result->ShowTree(iCommand);
    return result;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCopyTree);
    return nullptr;
  }
}

void TTreeList::DeleteTree(TCommand& iCommand) {
  try {
    const auto tablesLoseThem = [&](const TIdentifierArray& iTrees) {
      if (TDatabase* database = Database())
        if (ITableList* tables = database->Tables()) tables->DeleteTree(iTrees);
    };
    // A negative result ends the command without an OK and without a notice to the items; zero
    // still counts as success.
    if (DeleteMembers(*this, iCommand, false, tablesLoseThem) < 0) return;
    Dimension()->Items().ChangeTrees();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueDeleteTree);
  }
}

void TTreeList::ClearTree(TCommand& iCommand) {
  try {
    TIdentifierArray trees;
    // The whole list of names is resolved before the first tree is cleared, so a wrong name leaves
    // every tree as it was.
    if (!ParseIdentifiers(iCommand, false, trees)) return;
    for (TIdentifier* tree : trees) {
      static_cast<TTree*>(tree)->Clear();
      // The same notices as an import: nothing may keep a sum that is gone.
      ChangeTree(*static_cast<TTree*>(tree));
    }
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueClearTree);
  }
}

void TTreeList::SetTreeItems(TCommand& iCommand) {
  // Set only for a tree made by this call and declared outside the try, so that both failure paths
  // can remove it again while a tree that existed before is never deleted.
  TTree* created = nullptr;
  try {
    const std::string name = iCommand.Value("TREE");
    TTree* tree = FindTree(name);
    if (!tree) {
      if (iCommand.Value("CREATE") != "TRUE") {
        iCommand.Output().Error(errors::kTreeNotFound);
        iCommand.Output().Value("Tree", name);
        return;
      }
      // Called with iShow false, so the new tree is not written to the output ahead of the answer
      // for its items.
      tree = created = CreateTree(iCommand, false);
      if (!tree) return;
    }
    tree->SetTreeItems(iCommand);
    // The outcome is read from the command itself, because errors are reported there and not by a
    // return value.
    if (created && !Succeeded(iCommand)) DeleteIdentifier(created);
  } catch (const std::exception& e) {
    if (created) DeleteIdentifier(created);
    iCommand.UnexpectedError(e.what(), core::ueSetTreeItems);
  }
}

void TTreeList::ShowTree(TCommand& iCommand) {
  if (TTree* tree = RouteTree(iCommand)) tree->ShowTree(iCommand);
}

void TTreeList::ShowTrees(TCommand& iCommand) {
  try {
    ShowMembers<TTree>(iCommand, *this);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowTrees);
  }
}

void TTreeList::ShowTreeItems(TCommand& iCommand) {
  try {
    TTree* tree = RouteTree(iCommand);
    if (!tree) return;
    const TArguments arguments(iCommand);
    const bool invisibles = arguments.Bool("INVISIBLES", true), sumsOnly = arguments.Bool("SUMSONLY", false);
    const std::int32_t level = arguments.Int("LEVEL", 0);
    const TSubtree* subtree = nullptr;
    // Each SUBTREE value must exist; the last one found is used. Without any, the pointer stays
    // null and no subtree is passed on.
    for (const std::string_view value : arguments.All("SUBTREE")) {
      subtree = tree->Subtrees().Find(value);
      if (!subtree) {
        iCommand.Output().Error(errors::kSubtreeNotFound);
        iCommand.Output().Value("Subtree", value);
        return;
      }
    }
    tree->ShowTreeItems(iCommand, level, sumsOnly, invisibles, subtree);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowTreeItems);
  }
}

void TTreeList::ShowTreeSumItems(TCommand& iCommand) {
  try {
    if (TTree* tree = RouteTree(iCommand)) tree->ShowTreeSumItems(iCommand, iCommand.Value("SUM"));
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowTreeSumItems);
  }
}

void TTreeList::ExportTree(TCommand& iCommand) {
  try {
    if (TTree* tree = RouteTree(iCommand)) tree->ExportTree(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueExportTree);
  }
}

void TTreeList::ImportTree(TCommand& iCommand) {
  try {
    if (TTree* tree = RouteTree(iCommand)) tree->ImportTree(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueImportTree);
  }
}

// ---- subtree commands: the tree of TREE, then its subtree list ----

#define ZELQ_SUBTREE_ROUTE(Method)                                            \
  void TTreeList::Method(TCommand& iCommand) {                                \
    if (TTree* tree = RouteTree(iCommand)) tree->Subtrees().Method(iCommand); \
  }
// Each line defines one forwarding method. If the tree is not found, nothing is forwarded.
ZELQ_SUBTREE_ROUTE(ClearSubtree)
ZELQ_SUBTREE_ROUTE(CopySubtree)
ZELQ_SUBTREE_ROUTE(DeleteSubtree)
ZELQ_SUBTREE_ROUTE(EditSubtree)
ZELQ_SUBTREE_ROUTE(SetSubtreeItems)
ZELQ_SUBTREE_ROUTE(ShowSubtree)
ZELQ_SUBTREE_ROUTE(ShowSubtreeItems)
ZELQ_SUBTREE_ROUTE(ShowSubtrees)
#undef ZELQ_SUBTREE_ROUTE

void TTreeList::CreateSubtree(TCommand& iCommand) {
  // Written out because the call takes a second argument, which the macro has no place for.
  if (TTree* tree = RouteTree(iCommand)) tree->Subtrees().CreateSubtree(iCommand, true);
}

// ---- the list file ----

bool TTreeList::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) {
  // Uses the dimension's number, so renaming a dimension does not lose its trees: number 1000
  // gives 1000_List.qdat. LoadFile builds the same name, and the two must stay equal.
  return SaveMemberList(iCommand, iSave, "Trees", std::to_string(Dimension()->Number()) + "_List.qdat", "Trees", *this);
}

// Needs a dimension that belongs to a database, since the directory comes from there.
bool TTreeList::LoadFile(TCommand& iCommand) {
  const std::string path =
      DatabaseFilePath(Database()->Directory(), "Trees", std::to_string(Dimension()->Number()) + "_List.qdat");
  return LoadMemberList(iCommand, path, "Trees", *this, [this] { return std::make_unique<TTree>(Dimension()); });
}

}  // namespace zelq::dimensions

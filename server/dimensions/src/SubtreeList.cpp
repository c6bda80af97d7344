/*
 * Runs the commands on the subtrees of one tree and saves and loads the file that lists them. A
 * handler finds or makes its subtree through the shared member helpers, then lets the subtree do
 * the work and answer on the command. Exceptions become an UnexpectedError with the command's own
 * code, except in ShowSubtree, which has no handler of its own. When items are deleted or the tree
 * changes, the news is passed on to each subtree in the list.
 */
#include "zelq/dimensions/SubtreeList.h"

#include "MemberListFile.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/MemberCommands.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/Tree.h"

namespace zelq::dimensions {

using namespace zelq::core;

TSubtreeList::TSubtreeList(TTree* iTree) : TOwnedList(iTree, "Subtree", 1024), FTree(iTree) {}

void TSubtreeList::ChangeTree() {
  for (TSubtree* s : *this) s->ChangeTree();
}
void TSubtreeList::DeleteItems() {
  for (TSubtree* s : *this) s->DeleteItems();
}
void TSubtreeList::DeleteItems(const TIdentifierArray& iItems) {
  for (TSubtree* s : *this) s->DeleteItems(iItems);
}

// Null means that no subtree was made, whether CreateMember gave none or something threw.
// SetSubtreeItems passes false for iShow, as it goes on to fill the new subtree before anything is
// answered about it.
TSubtree* TSubtreeList::CreateSubtree(TCommand& iCommand, bool iShow) {
  try {
    TSubtree* result = CreateMember(*this, iCommand, [&] { return std::make_unique<TSubtree>(FTree); });
    if (result && iShow) result->ShowSubtree(iCommand);
    return result;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCreateSubtree);
    return nullptr;
  }
}

void TSubtreeList::EditSubtree(TCommand& iCommand) {
  try {
    if (TSubtree* subtree = EditMember(*this, iCommand)) subtree->ShowSubtree(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueEditSubtree);
  }
}

TSubtree* TSubtreeList::CopySubtree(TCommand& iCommand) {
  try {
    TSubtree* result = CopyMember(
        *this, iCommand, [&] { return std::make_unique<TSubtree>(FTree); },
        [](TSubtree& iCopy, const TSubtree& iSource) {
          SetCaptionsOf(iCopy, CaptionsOf(iSource));
          iCopy.Assign(iSource);
        });
    if (result) result->ShowSubtree(iCommand);
    return result;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCopySubtree);
    return nullptr;
  }
}

void TSubtreeList::DeleteSubtree(TCommand& iCommand) {
  try {
    // Only a negative count holds back the OK; a count of 0 is still answered with it.
    if (DeleteMembers(*this, iCommand, false) >= 0) iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueDeleteSubtree);
  }
}

void TSubtreeList::ClearSubtree(TCommand& iCommand) {
  try {
    TIdentifierArray subtrees;
    // The whole list of names is parsed before the first Clear, so a name that fails leaves every
    // subtree as it was.
    if (!ParseIdentifiers(iCommand, false, subtrees)) return;
    for (TIdentifier* s : subtrees) static_cast<TSubtree*>(s)->Clear();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueClearSubtree);
  }
}

void TSubtreeList::SetSubtreeItems(TCommand& iCommand) {
  // Set only when this call makes the subtree, and declared outside the try so that the handler
  // can still delete it. A subtree that was there before is never deleted here.
  TSubtree* created = nullptr;
  try {
    const std::string name = iCommand.Value("SUBTREE");
    TSubtree* subtree = Find(name);
    if (!subtree) {
      if (iCommand.Value("CREATE") != "TRUE") {
        iCommand.Output().Error(errors::kSubtreeNotFound);
        iCommand.Output().Value("Subtree", name);
        return;
      }
      subtree = created = CreateSubtree(iCommand, false);
      if (!subtree) return;
    }
    subtree->SetSubtreeItems(iCommand);
    // The filling reports failure on the command and not by a return value, so the command is
    // asked. Without this a failed request would leave its new subtree behind.
    if (created && !Succeeded(iCommand)) DeleteIdentifier(created);
  } catch (const std::exception& e) {
    if (created) DeleteIdentifier(created);
    iCommand.UnexpectedError(e.what(), core::ueSetSubtreeItems);
  }
}

void TSubtreeList::ShowSubtree(TCommand& iCommand) {
  TSubtree* subtree = nullptr;
  if (ParseIdentifier(iCommand, false, subtree)) subtree->ShowSubtree(iCommand);
}

void TSubtreeList::ShowSubtreeItems(TCommand& iCommand) {
  try {
    TSubtree* subtree = nullptr;
    if (ParseIdentifier(iCommand, false, subtree))
      subtree->ShowSubtreeItems(iCommand, iCommand.Value("SUMSONLY") == "TRUE");
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowSubtreeItems);
  }
}

void TSubtreeList::ShowSubtrees(TCommand& iCommand) {
  try {
    ShowMembers<TSubtree>(iCommand, *this);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowSubtrees);
  }
}

namespace {
std::string ListFileName(const TTree& iTree) {
  // Dimension 3 and tree 7 give "3_7_List.qdat". Saving and loading both take the name from here,
  // so they can't drift apart.
  return std::to_string(iTree.Dimension()->Number()) + "_" + std::to_string(iTree.Number()) + "_List.qdat";
}
}  // namespace

bool TSubtreeList::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) {
  return SaveMemberList(iCommand, iSave, "Subtrees", ListFileName(*FTree), "Subtrees", *this);
}

bool TSubtreeList::LoadFile(TCommand& iCommand) {
  const std::string path = DatabaseFilePath(FTree->Database()->Directory(), "Subtrees", ListFileName(*FTree));
  return LoadMemberList(iCommand, path, "Subtrees", *this, [this] { return std::make_unique<TSubtree>(FTree); });
}

}  // namespace zelq::dimensions

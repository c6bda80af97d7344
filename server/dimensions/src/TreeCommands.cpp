/*
 * Passes the tree and subtree commands on to the dimension that the request is for. Each handler
 * calls RouteDimension with the access check and the error code of its command, then hands the
 * same command to that dimension's list of trees, which does the work and answers. Commands that
 * create, edit, copy, delete, clear or set ask for ckWriteCheck, and those that show ask for
 * ckReadCheck. Nothing is kept here between commands.
 */
#include "zelq/dimensions/DimensionList.h"

#include "DimensionCommon.h"

namespace zelq::dimensions {

using namespace zelq::core;

void TDimensionList::CreateTree(TCommand& iCommand) {
  // A null result ends the command at this level with no further answer added, so a handler must
  // not go on without a dimension.
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueCreateTree))
    d->Trees().CreateTree(iCommand, true);
}
void TDimensionList::EditTree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueEditTree)) d->Trees().EditTree(iCommand);
}
void TDimensionList::CopyTree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueCopyTree)) d->Trees().CopyTree(iCommand);
}
void TDimensionList::DeleteTree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueDeleteTree))
    d->Trees().DeleteTree(iCommand);
}
void TDimensionList::ClearTree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueClearTree)) d->Trees().ClearTree(iCommand);
}
void TDimensionList::SetTreeItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueSetTreeItems))
    d->Trees().SetTreeItems(iCommand);
}
void TDimensionList::ShowTree(TCommand& iCommand) {
  // The code differs from the ueTreeShowTree that TTree::ShowTree uses, which keeps an error in
  // routing apart from one in showing the tree.
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueDimensionListShowTree))
    d->Trees().ShowTree(iCommand);
}
void TDimensionList::ShowTrees(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowTrees)) d->Trees().ShowTrees(iCommand);
}
void TDimensionList::ShowTreeItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowTreeItems))
    d->Trees().ShowTreeItems(iCommand);
}
void TDimensionList::ShowTreeSumItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowTreeSumItems))
    d->Trees().ShowTreeSumItems(iCommand);
}
void TDimensionList::ExportTree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckNoCheck, core::ueExportTree)) d->Trees().ExportTree(iCommand);
}
void TDimensionList::ImportTree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckNoCheck, core::ueImportTree)) d->Trees().ImportTree(iCommand);
}

void TDimensionList::ClearSubtree(TCommand& iCommand) {
  // Subtree commands go through the trees as well, since each tree has its own list of subtrees.
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueClearSubtree))
    d->Trees().ClearSubtree(iCommand);
}
void TDimensionList::CopySubtree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueCopySubtree))
    d->Trees().CopySubtree(iCommand);
}
void TDimensionList::CreateSubtree(TCommand& iCommand) {
  // TSubtreeList::CreateSubtree reports under this same code, so it tells which command failed but
  // not at which level.
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueCreateSubtree))
    d->Trees().CreateSubtree(iCommand);
}
void TDimensionList::DeleteSubtree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueDeleteSubtree))
    d->Trees().DeleteSubtree(iCommand);
}
void TDimensionList::EditSubtree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueEditSubtree))
    d->Trees().EditSubtree(iCommand);
}
void TDimensionList::SetSubtreeItems(TCommand& iCommand) {
  // The write check also covers the subtree that this command may create when the request has
  // CREATE set to TRUE.
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueSetSubtreeItems))
    d->Trees().SetSubtreeItems(iCommand);
}
void TDimensionList::ShowSubtree(TCommand& iCommand) {
  // This code belongs to the routing alone; TSubtreeList::ShowSubtree catches nothing and reports
  // no code of its own.
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueDimensionListShowSubtree))
    d->Trees().ShowSubtree(iCommand);
}
void TDimensionList::ShowSubtreeItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowSubtreeItems))
    d->Trees().ShowSubtreeItems(iCommand);
}
void TDimensionList::ShowSubtrees(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowSubtrees))
    d->Trees().ShowSubtrees(iCommand);
}

}  // namespace zelq::dimensions

/*
 * Passes the distribution commands on to the distribution list of the dimension they address. Each
 * method lets RouteDimension find the dimension and does nothing more when it returns null.
 * Commands that create, clear, copy, delete, edit or set items ask for ckWriteCheck, those that
 * show something for ckReadCheck. The error code handed over is specific to the command, so a new
 * command needs its own.
 */
#include "zelq/dimensions/DimensionList.h"

#include "DimensionCommon.h"

namespace zelq::dimensions {

using namespace zelq::core;

void TDimensionList::CreateDistribution(TCommand& iCommand) {
  // The flag true makes the new distribution the reply of the command; when SetDistributionItems
  // creates one on the way, it passes false.
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueCreateDistribution))
    d->Distributions().CreateDistribution(iCommand, true);
}
void TDimensionList::ClearDistribution(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueClearDistribution))
    d->Distributions().ClearDistribution(iCommand);
}
void TDimensionList::CopyDistribution(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueCopyDistribution))
    d->Distributions().CopyDistribution(iCommand);
}
void TDimensionList::DeleteDistribution(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueDeleteDistribution))
    d->Distributions().DeleteDistribution(iCommand);
}
void TDimensionList::EditDistribution(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueEditDistribution))
    d->Distributions().EditDistribution(iCommand);
}
void TDimensionList::SetDistributionItems(TCommand& iCommand) {
  // The distribution need not exist yet: with CREATE set to TRUE the list creates it first.
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueSetDistributionItems))
    d->Distributions().SetDistributionItems(iCommand);
}
void TDimensionList::ShowDistribution(TCommand& iCommand) {
  // This code differs from the one TDistribution::ShowDistribution reports, which tells the two
  // levels apart.
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueDimensionListShowDistribution))
    d->Distributions().ShowDistribution(iCommand);
}
void TDimensionList::ShowDistributionItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowDistributionItems))
    d->Distributions().ShowDistributionItems(iCommand);
}
void TDimensionList::ShowDistributions(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowDistributions))
    d->Distributions().ShowDistributions(iCommand);
}
void TDimensionList::ExportDistribution(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckNoCheck, core::ueExportDistribution))
    d->Distributions().ExportDistribution(iCommand);
}
void TDimensionList::ImportDistribution(TCommand& iCommand) {
  // Unlike SetDistributionItems, this fills a distribution that already exists and never creates
  // one.
  if (TDimension* d = RouteDimension(iCommand, false, ckNoCheck, core::ueImportDistribution))
    d->Distributions().ImportDistribution(iCommand);
}

}  // namespace zelq::dimensions

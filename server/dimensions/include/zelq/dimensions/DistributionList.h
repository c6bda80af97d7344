#pragma once
// The distributions of one dimension, numbered from 1000 within the dimension and found by
// name (key "Distribution"). The dimension list hands it the distribution commands after it
// found the dimension and checked the user's right; it passes item deletions on to every
// distribution and keeps "Distributions/<dimension>_List.qdat" beside each distribution's
// own file. Not locked: used under the lock of the database.
#include <cstdint>

#include "zelq/core/IdentifierList.h"
#include "zelq/dimensions/Distribution.h"

namespace zelq::dimensions {

class TDistributionList : public core::TOwnedList<TDistribution> {
public:
  explicit TDistributionList(TDimension* iDimension);
  TDimension* Dimension() const;

  void DeleteItems();
  void DeleteItems(const core::TIdentifierArray& iItems);

  void ClearDistribution(core::TCommand& iCommand);
  TDistribution* CopyDistribution(core::TCommand& iCommand);
  TDistribution* CreateDistribution(core::TCommand& iCommand, bool iShow);
  void DeleteDistribution(core::TCommand& iCommand);
  void EditDistribution(core::TCommand& iCommand);
  void SetDistributionItems(core::TCommand& iCommand);
  void ShowDistribution(core::TCommand& iCommand);
  void ShowDistributionItems(core::TCommand& iCommand);
  void ShowDistributions(core::TCommand& iCommand);
  void ExportDistribution(core::TCommand& iCommand);
  void ImportDistribution(core::TCommand& iCommand);

  bool LoadFile(core::TCommand& iCommand);
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave);

private:
  TDistribution* Route(core::TCommand& iCommand);
};

}  // namespace zelq::dimensions

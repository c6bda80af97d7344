#pragma once
// A distribution: a named list of weighted items of one dimension, used to spread one value
// over its items (each gets value × factor / Sum, and every item 0 when Sum is 0). Sum is
// recomputed from the entries after every change, and a Sum within rounding of zero
// (|Sum| <= 1e-12 × the sum of |factors|) is 0: factors that cancel must not leave a
// residue that a spread would divide by. The distribution list of its dimension owns it
// (DistributionList.h). Not locked: used under the lock of the database.
#include <cstdint>
#include <string>
#include <vector>

#include "zelq/core/Identifier.h"

namespace zelq::core {
class TCommand;
class TDatabaseSave;
}  // namespace zelq::core

namespace zelq::dimensions {

class TDimension;
class TItem;

struct TDistributionItem {
  TItem* Item = nullptr;
  double Factor = 0;
};
using TDistributionItemArray = std::vector<TDistributionItem>;

class TDistribution : public core::TIdentifier {
public:
  explicit TDistribution(TDimension* iDimension) : FDimension(iDimension) {}
  TDimension* Dimension() const { return FDimension; }
  const TDistributionItemArray& List() const { return FList; }
  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  double Sum() const { return FSum; }

  // False (nothing changed) when the item has an entry already.
  bool AddItem(TItem* iItem, double iFactor);
  // The same for a caller that knows the item has no entry yet (an import keeps its own
  // index, so that a long list is not searched once a line).
  void AppendItem(TItem* iItem, double iFactor);
  void DeleteItems();
  void DeleteItems(const core::TIdentifierArray& iItems);
  // The entries of another distribution, shifted by iDateOffset on the calendar
  // dimensions; entries that land on one item are merged by adding their factors.
  void Assign(const TDistribution& iDistribution, std::int32_t iDateOffset);
  // Takes the entries of iDistribution (built apart by an import); it is left empty.
  void TakeEntries(TDistribution& iDistribution);

  void SetDistributionItems(core::TCommand& iCommand);
  static void WriteListFields(core::TCommand& iCommand);
  void WriteListValues(core::TCommand& iCommand) const;
  void ShowDistribution(core::TCommand& iCommand) const;
  void ShowDistributionItems(core::TCommand& iCommand) const;
  void ImportDistribution(core::TCommand& iCommand);
  void ExportDistribution(core::TCommand& iCommand) const;

  std::string FileName() const;
  bool LoadFile(core::TCommand& iCommand);
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) const;

private:
  void UpdateSum();
  TDimension* FDimension;
  TDistributionItemArray FList;
  double FSum = 0;
  // The plain sum of the factors and of their magnitudes, in list order, so that an
  // appended entry costs no walk.
  double FTotal = 0, FMagnitude = 0;
};

}  // namespace zelq::dimensions

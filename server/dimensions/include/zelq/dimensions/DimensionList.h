#pragma once
// The dimensions of one database: the 21 fixed calendar and clock dimensions (numbers 100
// to 212, built and linked when the database is made) and the user dimensions (from 1000).
// It is the database's part dpDimensions (DatabasePart.h) and the door of every dimension
// and item command: it resolves DIMENSION, refuses fixed dimensions where a command may not
// touch them, checks the user's read or write right, and then works itself or hands the
// command to the dimension's item list. It also resolves item, range, tree-sum and change
// paths for the layers above, converts and shifts calendar items, keeps dimension and item
// permissions in step with copied and deleted roles and users, and loads and saves
// "Dimensions/List.qdat" with every dimension's files (saved in parallel, loaded in
// parallel when the server's Parallel setting is on).
//
// Threads: used under the database's lock (commands hold it for their whole run); the
// parallel load and save workers each touch one dimension and collect their error lines,
// which are appended to the command's output in dimension order after the loop.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/DatabasePart.h"
#include "zelq/core/IdentifierList.h"
#include "zelq/core/UnexpectedErrors.h"
#include "zelq/dimensions/DateInfo.h"
#include "zelq/dimensions/Dimension.h"

namespace zelq::core {
class TServerContext;
}

namespace zelq::dimensions {

class TTreeSum;
using TItemArray = core::TIdentifierArray;
using TTreeSumArray = std::vector<TTreeSum*>;

struct TChange {
  TDimension* Dimension = nullptr;
  TItem* Old = nullptr;  // null for a change without an old item
  TItem* New = nullptr;
  std::int32_t Index = 0;
};
using TChangeArray = std::vector<TChange>;

class TDimensionList : public core::TOwnedList<TDimension>, public core::TDatabasePart {
public:
  explicit TDimensionList(core::TDatabase& iDatabase);
  ~TDimensionList() override;

  TDimension* Dimension(std::int32_t iIndex) const { return Item(iIndex); }
  TDimension* FindDimension(std::string_view iName) const { return Find(iName); }
  // The fixed dimension of a kind (Day .. MinuteOfHour), never null for those kinds.
  TDimension* FixedDimension(TDimensionKind iKind) const;
  TDimension* DayDimension() const { return FixedDimension(dkDay); }

  void CreateFixed();
  void CreateFixedLinks();

  // ---- calendar items ----
  TItem* ConvertItem(const TItem* iItem, const TDimension* iTarget) const;
  std::int32_t ConvertItemNumber(const TItem* iItem, const TDimension* iTarget) const;
  TItem* OffsetItem(TItem* iItem, std::int32_t iOffset) const;
  // The item iOffset units away as OffsetItem finds it, but nullptr where the shift leaves the
  // calendar or lands on no item, for a copy that must not put two records on one day.
  TItem* ShiftedItem(TItem* iItem, std::int32_t iOffset) const;
  void ExpandDateItems(const TItemArray& iItems, std::int32_t iOffset, TDateCalc iCalc, TItemArray& oItems) const;

  // ---- arguments of other commands ----
  bool CheckDimension(core::TCommand& iCommand, TDimension*& oDimension);
  bool CheckDimension(core::TCommand& iCommand, std::string_view iName, TDimension*& oDimension);
  bool CheckWrite(core::TCommand& iCommand, const core::TIdentifierArray& iDimensions);
  bool ParseItem(core::TCommand& iCommand, const core::TStringArray& iPath, TItem*& oItem);
  bool ParseItems(core::TCommand& iCommand, std::string_view iText, TItemArray& ioItems);
  bool ParseItems(core::TCommand& iCommand, const core::TParseArray& iPaths, TItemArray& ioItems);
  bool ParseItems(core::TCommand& iCommand, const core::TStringArray& iPath, TItemArray& ioItems);
  bool ParseRange(core::TCommand& iCommand, const core::TStringArray& iPath, TItemArray& ioItems);
  bool ParseTreeSum(core::TCommand& iCommand, const core::TStringArray& iPath, TTreeSum*& oSum);
  bool ParseTreeSums(core::TCommand& iCommand, std::string_view iText, TTreeSumArray& ioSums);
  bool ParseTreeSums(core::TCommand& iCommand, const core::TParseArray& iPaths, TTreeSumArray& ioSums);
  bool ParseTreeSums(core::TCommand& iCommand, const core::TStringArray& iPath, TTreeSumArray& ioSums);
  bool ParseTreeSumItems(core::TCommand& iCommand, const core::TStringArray& iPath, TItemArray& ioItems);
  bool ParseChanges(core::TCommand& iCommand, std::string_view iText, TChangeArray& ioChanges);
  bool ParseChanges(core::TCommand& iCommand, const core::TParseArray& iPaths, TChangeArray& ioChanges);
  bool ParseChanges(core::TCommand& iCommand, const core::TStringArray& iPath, TChangeArray& ioChanges);

  // ---- commands ----
  TDimension* CreateDimension(core::TCommand& iCommand);
  void CreateDimensions(core::TCommand& iCommand);
  void EditDimension(core::TCommand& iCommand);
  void DeleteDimension(core::TCommand& iCommand);
  void CleanDimension(core::TCommand& iCommand);
  void ClearDimension(core::TCommand& iCommand);
  void ShowDimension(core::TCommand& iCommand);
  void ShowDimensions(core::TCommand& iCommand);
  void ShowDimensionTables(core::TCommand& iCommand);
  void ShowItemTables(core::TCommand& iCommand);
  void ShowActualItem(core::TCommand& iCommand);
  void ShowOffsetItem(core::TCommand& iCommand);
  void ExportDimension(core::TCommand& iCommand);
  void ImportDimension(core::TCommand& iCommand);
  TItem* CreateItem(core::TCommand& iCommand);
  void CreateItems(core::TCommand& iCommand);
  void DeleteItem(core::TCommand& iCommand);
  void EditItem(core::TCommand& iCommand);
  void SetAttribute(core::TCommand& iCommand);
  void ShowItem(core::TCommand& iCommand);
  void ShowItems(core::TCommand& iCommand);
  void SetDimensionRolePermission(core::TCommand& iCommand);
  void SetDimensionUserPermission(core::TCommand& iCommand);
  void SetItemRolePermission(core::TCommand& iCommand);
  void SetItemUserPermission(core::TCommand& iCommand);
  void ShowDimensionRolePermissions(core::TCommand& iCommand);
  void ShowDimensionUserPermissions(core::TCommand& iCommand);
  void ShowItemRolePermissions(core::TCommand& iCommand);
  void ShowItemUserPermissions(core::TCommand& iCommand);
  // The tree commands: the dimension of DIMENSION with the right the command needs, then
  // its tree list (TreeList.h).
  void CreateTree(core::TCommand& iCommand);
  void EditTree(core::TCommand& iCommand);
  void CopyTree(core::TCommand& iCommand);
  void DeleteTree(core::TCommand& iCommand);
  void ClearTree(core::TCommand& iCommand);
  void SetTreeItems(core::TCommand& iCommand);
  void ShowTree(core::TCommand& iCommand);
  void ShowTrees(core::TCommand& iCommand);
  void ShowTreeItems(core::TCommand& iCommand);
  void ShowTreeSumItems(core::TCommand& iCommand);
  void ExportTree(core::TCommand& iCommand);
  void ImportTree(core::TCommand& iCommand);
  void ClearSubtree(core::TCommand& iCommand);
  void CopySubtree(core::TCommand& iCommand);
  void CreateSubtree(core::TCommand& iCommand);
  void DeleteSubtree(core::TCommand& iCommand);
  void EditSubtree(core::TCommand& iCommand);
  void SetSubtreeItems(core::TCommand& iCommand);
  void ShowSubtree(core::TCommand& iCommand);
  void ShowSubtreeItems(core::TCommand& iCommand);
  void ShowSubtrees(core::TCommand& iCommand);
  // The distribution commands, handed to the dimension's distribution list.
  void CreateDistribution(core::TCommand& iCommand);
  void ClearDistribution(core::TCommand& iCommand);
  void CopyDistribution(core::TCommand& iCommand);
  void DeleteDistribution(core::TCommand& iCommand);
  void EditDistribution(core::TCommand& iCommand);
  void SetDistributionItems(core::TCommand& iCommand);
  void ShowDistribution(core::TCommand& iCommand);
  void ShowDistributionItems(core::TCommand& iCommand);
  void ShowDistributions(core::TCommand& iCommand);
  void ExportDistribution(core::TCommand& iCommand);
  void ImportDistribution(core::TCommand& iCommand);

  // ---- the database part ----
  bool LoadFile(core::TCommand& iCommand) override;
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) override;
  core::TIdentifierListBase* Identifiers() override { return this; }
  void CopyUser(const core::TIdentifier& iUser, const core::TIdentifier& iCopy) override;
  void CopyRole(const core::TIdentifier& iRole, const core::TIdentifier& iCopy) override;
  void DeleteUser(const core::TIdentifierArray& iUsers) override;
  void DeleteRole(const core::TIdentifierArray& iRoles) override;
  void DatabaseTree(std::vector<core::TDatabaseTreeRecord>& ioRecords) const override;
  void OffsetMonthChanged() override { CreateFixedLinks(); }

private:
  // The one dimension of DIMENSION with the check; null after writing the error.
  TDimension* RouteDimension(core::TCommand& iCommand, bool iRefuseFixed, int iCheck, core::TUnexpectedID iID);
  // iWork on every dimension of DIMENSION (the write right checked), the sum of what it
  // returns answered as the statistic's Records.
  void CountOverDimensions(core::TCommand& iCommand, std::int32_t (TDimension::*iWork)(), core::TUnexpectedID iID);
  void SetDimensionPermission(core::TCommand& iCommand, bool iUsers);
  void ShowDimensionPermissions(core::TCommand& iCommand, bool iUsers);
  core::TIdentifierListBase* MemberList(bool iUsers) const;

  std::array<TDimension*, DimensionKindCount> FFixed{};
};

// The dimension list of a database, or null.
TDimensionList* DimensionListOf(const core::TDatabase& iDatabase);
// Makes every database created afterwards own a dimension list. Called once at start-up.
void RegisterDimensionDatabasePart(core::TServerContext& iContext);
// The dimension list of the command's database when the command's user is still one of
// its users; otherwise "Not connected." (or, in a server built without this layer's
// registration, "Not implemented.") and null. Called after the database's lock is taken.
TDimensionList* SessionDimensionList(core::TCommand& iCommand);

}  // namespace zelq::dimensions

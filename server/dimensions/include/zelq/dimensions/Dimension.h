#pragma once
// One dimension of a database: a named, numbered axis whose members are items. It owns
// its item list, the role and user permissions on it (None, Read, Write), and, for the
// fixed calendar and clock dimensions, the link rows of its items. The dimension list owns
// every dimension (DimensionList.h). Kind, group and the flags never change after
// construction. Not locked: used under the lock of the database; SaveFile / LoadFile of
// different dimensions run at once and touch only their own dimension.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelq/access/PermissionList.h"
#include "zelq/core/Identifier.h"
#include "zelq/core/IdentifierFields.h"
#include "zelq/dimensions/Calendar.h"
#include "zelq/dimensions/DistributionList.h"
#include "zelq/dimensions/ItemList.h"
#include "zelq/dimensions/TreeList.h"

namespace zelq::dimensions {

class TDimensionList;

class TDimension : public core::TIdentifier {
public:
  TDimension(core::TDatabase* iDatabase, TDimensionKind iKind, std::int32_t iHashSize);
  ~TDimension() override;

  core::TDatabase* Database() const { return FDatabase; }
  TDimensionList* Dimensions() const;
  TDimensionKind Kind() const { return FKind; }
  const std::string& OriginalName() const { return FOriginalName; }
  void SetOriginalName(std::string iName) { FOriginalName = std::move(iName); }
  const std::string& Group() const { return FGroup; }
  void SetGroup(std::string iGroup) { FGroup = std::move(iGroup); }
  bool IsDate() const { return IsDateKind(FKind); }
  bool IsDateMain() const { return IsDateMainKind(FKind); }
  bool IsDateNumber() const { return IsDateNumberKind(FKind); }
  bool IsTime() const { return IsTimeKind(FKind); }
  bool IsTimeMain() const { return IsTimeMainKind(FKind); }
  bool IsTimeNumber() const { return IsTimeNumberKind(FKind); }
  bool IsDateTime() const { return IsDate() || IsTime(); }
  bool IsDateTimeMain() const { return IsDateMain() || IsTimeMain(); }
  bool IsDateTimeNumber() const { return IsDateNumber() || IsTimeNumber(); }

  TItemList& Items() { return FItems; }
  const TItemList& Items() const { return FItems; }
  access::TRolePermissionList& RolePermissions() { return FRolePermissions; }
  access::TUserPermissionList& UserPermissions() { return FUserPermissions; }
  const access::TRolePermissionList& RolePermissions() const { return FRolePermissions; }
  const access::TUserPermissionList& UserPermissions() const { return FUserPermissions; }
  core::TStringArray StandardAttributeNames;
  const core::TStringArray* StandardAttributes() const override { return &StandardAttributeNames; }
  std::int32_t LastItemNumber() const;
  TTreeList& Trees() { return FTrees; }
  const TTreeList& Trees() const { return FTrees; }
  std::int32_t TreeCount() const { return FTrees.Count(); }
  TDistributionList& Distributions() { return FDistributions; }
  const TDistributionList& Distributions() const { return FDistributions; }
  std::int32_t DistributionCount() const { return FDistributions.Count(); }

  // Permission checks of the command's user; a refusal writes its error and Dimension=.
  bool CheckRead(core::TCommand& iCommand) const;
  bool CheckWrite(core::TCommand& iCommand) const;
  std::string PermissionString(core::TCommand& iCommand) const;

  std::int32_t Clean();
  std::int32_t Clear();
  // The fields of SHOW DIMENSION(S) and one record's values, its permission that of the
  // command's user.
  static constexpr auto kDimensionFields = core::TReplySchema({{"Number", core::fkInteger},
                                                               {"Dimension", core::fkString},
                                                               {"OriginalName", core::fkString},
                                                               {"Group", core::fkString}}) +
                                           core::kCaptionFields + core::kCaptionTextFields +
                                           core::TReplySchema({{"StandardAttributes", core::fkString},
                                                               {"Items", core::fkInteger},
                                                               {"Trees", core::fkInteger},
                                                               {"Distributions", core::fkInteger},
                                                               {"Fixed", core::fkBoolean},
                                                               {"Permission", core::fkString}});
  void WriteDimensionValues(core::TCommand& iCommand, core::TRecordWriter& ioRecords) const;
  void ShowDimension(core::TCommand& iCommand) const;
  void ExportDimension(core::TCommand& iCommand);
  void ImportDimension(core::TCommand& iCommand);

  bool LoadFile(core::TCommand& iCommand);
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave);

  // Fixed calendar dimensions: the link row of every item (positions of the related items in
  // the fixed dimensions, in the order of DateLinkKinds), rebuilt by the list. Clock items
  // have none: their links are worked out from their numbers.
  std::vector<TLinkIndex>& LinkRows() { return FLinkRows; }
  const std::vector<TLinkIndex>& LinkRows() const { return FLinkRows; }

private:
  core::TDatabase* FDatabase;
  TDimensionKind FKind;
  std::string FOriginalName;
  std::string FGroup;
  access::TRolePermissionList FRolePermissions;
  access::TUserPermissionList FUserPermissions;
  TItemList FItems;
  TTreeList FTrees;  // after the items: trees point at them and go first
  TDistributionList FDistributions;
  std::vector<TLinkIndex> FLinkRows;
};

// Links of calendar items, and of clock items, in their row order.
inline constexpr TDimensionKind DateLinkKinds[] = {
    dkDay,       dkWeek,       dkMonth,     dkQuarter,    dkHalfYear,    dkYear,          dkOffsetYear,
    dkDayOfWeek, dkDayOfMonth, dkDayOfYear, dkWeekOfYear, dkMonthOfYear, dkQuarterOfYear, dkHalfYearOfYear};
inline constexpr TDimensionKind TimeLinkKinds[] = {dkSecond,         dkMinute,       dkHour,        dkHalfDay,
                                                   dkSecondOfMinute, dkSecondOfHour, dkMinuteOfHour};

}  // namespace zelq::dimensions

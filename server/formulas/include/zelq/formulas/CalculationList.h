#pragma once
// The calculations of one database: its part dpCalculations (DatabasePart.h) and the door of
// the calculation commands. A calculation is a named sequence of steps that a user with run
// permission runs with filter parameters; it declares which run filters it needs or allows
// only once (its dimensions) and carries run permissions per role and per user.
//
// Files: "Calculations/List.qdat" (numbers and names) and "Calculations/<number>.qdat"
// (captions, declared dimensions, permissions) per calculation. Files of deleted calculations
// are left for the database's save to remove.
//
// Threads: used under the database's lock.
#include <cstdint>
#include <string>
#include <vector>

#include "zelq/access/PermissionList.h"
#include "zelq/core/DatabasePart.h"
#include "zelq/core/IdentifierList.h"
#include "zelq/core/UnexpectedErrors.h"
#include "zelq/formulas/StepList.h"

namespace zelq::core {
class TFileReader;
class TFileWriter;
class TServerContext;
}  // namespace zelq::core

namespace zelq::formulas {

// One declared dimension: a run must filter it (Needed) or may filter at most one item of
// it and no tree sum at all (Unique).
struct TCalculationDimension {
  std::string Dimension;
  bool Needed = false;
  bool Unique = false;
};
using TCalculationDimensionArray = std::vector<TCalculationDimension>;

class TCalculation : public core::TIdentifier {
public:
  explicit TCalculation(core::TDatabase& iDatabase);

  core::TDatabase& Database() const { return FDatabase; }
  access::TRolePermissionList& RolePermissions() { return FRolePermissions; }
  access::TUserPermissionList& UserPermissions() { return FUserPermissions; }
  const TCalculationDimensionArray& Dimensions() const { return FDimensions; }
  std::int32_t DimensionsCount() const { return static_cast<std::int32_t>(FDimensions.size()); }
  std::int32_t StepsCount() const { return FSteps.Count(); }
  TStepList& Steps() { return FSteps; }
  const TStepList& Steps() const { return FSteps; }

  // Takes the captions and copies of the steps of iCalculation (dimensions and permissions
  // stay as they are).
  void Assign(const TCalculation& iCalculation);

  // "Run" or "None" for the command's user; CheckRun writes "No run permission." when not.
  std::string PermissionString(core::TCommand& iCommand) const;
  bool CheckRun(core::TCommand& iCommand) const;

  void ShowCalculation(core::TCommand& iCommand) const;
  void ShowCalculationDimensions(core::TCommand& iCommand) const;
  void SetCalculationDimensions(core::TCommand& iCommand);
  void RunCalculation(core::TCommand& iCommand);

  // The calculation's own file (sections after the version).
  void WriteFile(core::TFileWriter& iWriter) const;
  bool ReadSection(core::TFileReader& iReader, const std::string& iSection);

private:
  bool RunStep(core::TCommand& iCommand, const TStep& iStep, const TStepFilterList& iFilters);

  core::TDatabase& FDatabase;
  access::TRolePermissionList FRolePermissions;
  access::TUserPermissionList FUserPermissions;
  TCalculationDimensionArray FDimensions;
  TStepList FSteps;
};

class TCalculationList : public core::TOwnedList<TCalculation>, public core::ICalculationList {
public:
  explicit TCalculationList(core::TDatabase& iDatabase);
  ~TCalculationList() override;

  // ---- commands ----
  TCalculation* CreateCalculation(core::TCommand& iCommand);
  void EditCalculation(core::TCommand& iCommand);
  void CopyCalculation(core::TCommand& iCommand);
  void DeleteCalculation(core::TCommand& iCommand);
  void ShowCalculation(core::TCommand& iCommand);
  void ShowCalculations(core::TCommand& iCommand);
  void ShowCalculationDimensions(core::TCommand& iCommand);
  void SetCalculationDimensions(core::TCommand& iCommand);
  void SetCalculationRolePermission(core::TCommand& iCommand) { SetPermission(iCommand, false); }
  void SetCalculationUserPermission(core::TCommand& iCommand) { SetPermission(iCommand, true); }
  void ShowCalculationRolePermissions(core::TCommand& iCommand) { ShowPermissions(iCommand, false); }
  void ShowCalculationUserPermissions(core::TCommand& iCommand) { ShowPermissions(iCommand, true); }
  void RunCalculation(core::TCommand& iCommand);
  void CreateStep(core::TCommand& iCommand);
  void EditStep(core::TCommand& iCommand);
  void CopyStep(core::TCommand& iCommand);
  void DeleteStep(core::TCommand& iCommand);
  void MoveStep(core::TCommand& iCommand);
  void SetStepFilters(core::TCommand& iCommand);
  void ShowStepFilters(core::TCommand& iCommand);
  void SetStepVisual(core::TCommand& iCommand);
  void ShowStepVisual(core::TCommand& iCommand);
  void ShowStep(core::TCommand& iCommand);
  void ShowSteps(core::TCommand& iCommand);

  // ---- the database part ----
  bool LoadFile(core::TCommand& iCommand) override;
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) override;
  core::TIdentifierListBase* Identifiers() override { return this; }
  void CopyUser(const core::TIdentifier& iUser, const core::TIdentifier& iCopy) override;
  void CopyRole(const core::TIdentifier& iRole, const core::TIdentifier& iCopy) override;
  void DeleteUser(const core::TIdentifierArray& iUsers) override;
  void DeleteRole(const core::TIdentifierArray& iRoles) override;
  void DatabaseTree(std::vector<core::TDatabaseTreeRecord>& ioRecords) const override;

private:
  // The calculation named by CALCULATION= ("Not found."), then iWork; exceptions get iID.
  template <typename F>
  void OnCalculation(core::TCommand& iCommand, core::TUnexpectedID iID, F&& iWork);
  void SetPermission(core::TCommand& iCommand, bool iUsers);
  void ShowPermissions(core::TCommand& iCommand, bool iUsers);
};

// The calculation list of a database, or null.
TCalculationList* CalculationListOf(const core::TDatabase& iDatabase);
// Makes every database created afterwards own a calculation list. Called once at start-up.
void RegisterCalculationDatabasePart(core::TServerContext& iContext);
// The calculation list of the command's database when the command's user is still one of its
// users; otherwise the error and null. Called after the database's lock is taken.
TCalculationList* SessionCalculationList(core::TCommand& iCommand);

}  // namespace zelq::formulas

#pragma once
// The stored scripts of a database: TScript (program text in Pascal or Basic, result field
// names, ten captions, run permissions per role and user) and TScriptList, the database's
// part dpScripts, which loads and saves "Scripts/List.qdat" and one "<number>.qdat" per
// script and carries out every script command.
//
// Threads: the list and its scripts are read and changed under the database's lock, which
// the script commands take as their rows declare. RUN SCRIPT holds no database lock for its
// run: it takes the read lock only to copy what the run needs (text, language, result names,
// the user's right) into the run, so the run never touches the stored script, and the
// inputs it is given belong to that one run.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/access/PermissionList.h"
#include "zelq/core/DatabasePart.h"
#include "zelq/core/IdentifierList.h"

namespace zelq::core {
class TServerContext;
}

namespace zelq::commands {

enum TLanguage { laBasic = 0, laPascal = 1 };
std::string LanguageToText(TLanguage iLanguage);
TLanguage TextToLanguage(std::string_view iText);
// A LANGUAGE line as the check left it: "BASIC" or "PASCAL"; otherwise "Invalid language.".
bool ParseLanguage(core::TCommand& iCommand, std::string_view iValue, TLanguage& oLanguage);

inline constexpr int ScriptInputCount = 50;
using TDoubleInputs = std::array<double, ScriptInputCount>;
using TStringInputs = std::array<std::string, ScriptInputCount>;

class TScript : public core::TIdentifier {
public:
  explicit TScript(core::TDatabase& iDatabase, std::string iName = {});

  core::TDatabase& Database() const { return FDatabase; }
  access::TRolePermissionList& RolePermissions() { return FRolePermissions; }
  access::TUserPermissionList& UserPermissions() { return FUserPermissions; }
  const access::TRolePermissionList& RolePermissions() const { return FRolePermissions; }
  const access::TUserPermissionList& UserPermissions() const { return FUserPermissions; }
  TLanguage Language() const { return FLanguage; }
  void SetLanguage(TLanguage iLanguage) { FLanguage = iLanguage; }
  // The program text, one item a line.
  const core::TStringArray& Text() const { return FText; }
  void SetText(core::TStringArray iText) { FText = std::move(iText); }
  const core::TStringArray& DoubleOutputs() const { return FDoubleOutputs; }
  const core::TStringArray& StringOutputs() const { return FStringOutputs; }
  void SetOutputs(core::TStringArray iDoubles, core::TStringArray iStrings) {
    FDoubleOutputs = std::move(iDoubles);
    FStringOutputs = std::move(iStrings);
  }

  // Language, text, result names and captions (not name, number or permissions).
  void Assign(const TScript& iScript);
  // The calling user's run right: "Run" or "None".
  std::string PermissionString(core::TCommand& iCommand) const;
  bool HasRun(core::TCommand& iCommand) const;
  // "No run permission." with Script= when the user may not run it.
  bool CheckRun(core::TCommand& iCommand) const;

  void ShowScript(core::TCommand& iCommand) const;
  void ShowScriptFields(core::TCommand& iCommand) const;
  void GetScript(core::TCommand& iCommand) const;
  void SetScript(core::TCommand& iCommand);
  void CheckScript(core::TCommand& iCommand) const;

  bool LoadFile(core::TCommand& iCommand);
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) const;

private:
  core::TDatabase& FDatabase;
  access::TRolePermissionList FRolePermissions;
  access::TUserPermissionList FUserPermissions;
  TLanguage FLanguage = laPascal;
  core::TStringArray FText;
  core::TStringArray FDoubleOutputs;
  core::TStringArray FStringOutputs;
};

class TScriptList : public core::TOwnedList<TScript>, public core::IScriptList {
public:
  explicit TScriptList(core::TDatabase& iDatabase);

  TScript* CreateScript(core::TCommand& iCommand);
  void EditScript(core::TCommand& iCommand);
  void EditScriptFields(core::TCommand& iCommand);
  void CopyScript(core::TCommand& iCommand);
  void DeleteScript(core::TCommand& iCommand);
  void ShowScript(core::TCommand& iCommand);
  void ShowScriptFields(core::TCommand& iCommand);
  void ShowScripts(core::TCommand& iCommand);
  void ShowScriptRolePermissions(core::TCommand& iCommand);
  void ShowScriptUserPermissions(core::TCommand& iCommand);
  void SetScriptRolePermission(core::TCommand& iCommand);
  void SetScriptUserPermission(core::TCommand& iCommand);
  void GetScript(core::TCommand& iCommand);
  void SetScript(core::TCommand& iCommand);
  void CheckScript(core::TCommand& iCommand);

  bool LoadFile(core::TCommand& iCommand) override;
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) override;
  core::TIdentifierListBase* Identifiers() override { return this; }
  void CopyUser(const core::TIdentifier& iUser, const core::TIdentifier& iCopy) override;
  void CopyRole(const core::TIdentifier& iRole, const core::TIdentifier& iCopy) override;
  void DeleteUser(const core::TIdentifierArray& iUsers) override;
  void DeleteRole(const core::TIdentifierArray& iRoles) override;
  void DatabaseTree(std::vector<core::TDatabaseTreeRecord>& ioRecords) const override;

private:
  void SetPermission(core::TCommand& iCommand, bool iUsers);
  void ShowPermissions(core::TCommand& iCommand, bool iUsers);
};

// What one run needs of its stored script, copied under the database's read lock.
struct TScriptRunCopy {
  TLanguage Language = laPascal;
  std::string Source;
  core::TStringArray DoubleOutputs;
  core::TStringArray StringOutputs;
};

// The script list of a database, or null.
TScriptList* ScriptListOf(const core::TDatabase& iDatabase);
// The script list of the command's database when its user is still one of its users;
// otherwise the error and null. Called after the database's lock is taken.
TScriptList* SessionScriptList(core::TCommand& iCommand);
// Makes every database created afterwards own a script list. Called once at start-up.
void RegisterScriptDatabasePart(core::TServerContext& iContext);

}  // namespace zelq::commands

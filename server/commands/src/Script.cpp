#include "zelq/commands/Script.h"

#include <exception>

#include "ScriptRun.h"
#include "zelq/access/PermissionCommands.h"
#include "zelq/access/Role.h"
#include "zelq/access/User.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/MemberCommands.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ReplyWriter.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/core/UnexpectedErrors.h"

namespace zelq::commands {

using namespace zelq::core;
using access::TUser;

std::string LanguageToText(TLanguage iLanguage) { return iLanguage == laBasic ? "Basic" : "Pascal"; }

TLanguage TextToLanguage(std::string_view iText) { return UpperCase(Trim(iText)) == "BASIC" ? laBasic : laPascal; }

bool ParseLanguage(TCommand& iCommand, std::string_view iValue, TLanguage& oLanguage) {
  if (iValue == "BASIC") {
    oLanguage = laBasic;
    return true;
  }
  if (iValue == "PASCAL") {
    oLanguage = laPascal;
    return true;
  }
  iCommand.Output().Error(errors::kInvalidLanguage);
  iCommand.Output().Value("Language", iValue);
  return false;
}

namespace {

const TUser* CommandUser(TCommand& iCommand) { return dynamic_cast<const TUser*>(iCommand.User().get()); }

// The language and the two result name lists of CREATE SCRIPT and EDIT SCRIPT FIELDS, in
// request order; nothing is given back unless every line passed.
bool ParseFields(TCommand& iCommand, TLanguage& ioLanguage, TStringArray& oDoubles, TStringArray& oStrings) {
  oDoubles.clear();
  oStrings.clear();
  for (const TArgument& argument : TArguments(iCommand)) {
    const std::string_view name = argument.Name, value = argument.Value;
    if (name == "LANGUAGE") {
      if (!ParseLanguage(iCommand, value, ioLanguage)) return false;
      continue;
    }
    if (name != "DOUBLE" && name != "STRING") continue;
    TStringArray& target = name == "DOUBLE" ? oDoubles : oStrings;
    TStringArray parts;
    ParseCommaList(value, parts);
    for (const std::string& part : parts) {
      if (IsInvalidName(iCommand, "Field", part)) return false;
      for (const std::string& known : target) {
        if (SameText(Trim(known), Trim(part))) {
          iCommand.Output().Error(errors::kFieldAlreadyExists);
          iCommand.Output().Value("Field", part);
          return false;
        }
      }
      target.push_back(part);
    }
  }
  return true;
}

// The record of SHOW SCRIPT and SHOW SCRIPTS, and, with the role or user in place of the
// number, of the permission listings.
constexpr TReplySchema<14> ScriptSchema(std::string_view iKey, TFieldKind iKind) {
  return TReplySchema<14>({{iKey, iKind},
                           {"Script", fkString},
                           {"Caption1", fkString},
                           {"Caption2", fkString},
                           {"Caption3", fkString},
                           {"Caption4", fkString},
                           {"Caption5", fkString},
                           {"Caption6", fkString},
                           {"Caption7", fkString},
                           {"Caption8", fkString},
                           {"Caption9", fkString},
                           {"Caption10", fkString},
                           {"Language", fkString},
                           {"Permission", fkString}});
}
constexpr auto kScriptSchema = ScriptSchema("Number", fkInteger);
constexpr auto kRoleSchema = ScriptSchema("Role", fkString);
constexpr auto kUserSchema = ScriptSchema("User", fkString);

template <typename TKey>
void AddScriptRecord(TRecordWriter& ioRecords, const TKey& iKey, const TScript& iScript,
                     const std::string& iPermission) {
  ioRecords.Add(iKey, iScript.Name(), iScript.Caption(0), iScript.Caption(1), iScript.Caption(2), iScript.Caption(3),
                iScript.Caption(4), iScript.Caption(5), iScript.Caption(6), iScript.Caption(7), iScript.Caption(8),
                iScript.Caption(9), LanguageToText(iScript.Language()), iPermission);
}

// Runs an operation; an exception escaping it is answered with its id.
template <typename TWork>
void Guard(TCommand& iCommand, TUnexpectedID iID, TWork&& iWork) {
  try {
    iWork();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iID);
  }
}

}  // namespace

// ---- TScript ----

TScript::TScript(TDatabase& iDatabase, std::string iName)
    : TIdentifier(std::move(iName)),
      FDatabase(iDatabase),
      FRolePermissions(this, &iDatabase),
      FUserPermissions(this, &iDatabase) {}

void TScript::Assign(const TScript& iScript) {
  FLanguage = iScript.FLanguage;
  FText = iScript.FText;
  FDoubleOutputs = iScript.FDoubleOutputs;
  FStringOutputs = iScript.FStringOutputs;
  SetCaptions(iScript.Captions());
}

bool TScript::HasRun(TCommand& iCommand) const {
  const TUser* user = CommandUser(iCommand);
  return user && access::UserCanRun(FRolePermissions, FUserPermissions, *user);
}

std::string TScript::PermissionString(TCommand& iCommand) const {
  const TUser* user = CommandUser(iCommand);
  return user ? access::UserRunName(FRolePermissions, FUserPermissions, *user) : "None";
}

bool TScript::CheckRun(TCommand& iCommand) const {
  if (HasRun(iCommand)) return true;
  iCommand.Output().Error(errors::kNoRunPermission);
  iCommand.Output().Value("Script", Name());
  return false;
}

void TScript::ShowScript(TCommand& iCommand) const {
  auto records = iCommand.Records(kScriptSchema);
  AddScriptRecord(records, Number(), *this, PermissionString(iCommand));
  records.Finish();
  iCommand.Output().OK();
}

void TScript::ShowScriptFields(TCommand& iCommand) const {
  static constexpr TReplySchema kSchema({{"Kind", fkString}, {"Name", fkString}});
  auto records = iCommand.Records(kSchema);
  for (const auto& name : FDoubleOutputs) records.Add("Double", name);
  for (const auto& name : FStringOutputs) records.Add("String", name);
  records.Finish();
  iCommand.Output().OK();
}

void TScript::GetScript(TCommand& iCommand) const {
  static constexpr TReplySchema kSchema({{"Text", fkString}});
  auto records = iCommand.Records(kSchema);
  for (const auto& line : FText) records.Add(line);
  records.Finish();
  iCommand.Output().OK();
}

namespace {
// The TEXT lines joined with CR LF, trailing blanks and line breaks removed, as lines.
TStringArray CollectText(TCommand& iCommand) {
  std::string text;
  bool first = true;
  for (const std::string_view line : TArguments(iCommand).All("TEXT")) {
    if (!first) text += "\r\n";
    text += line;
    first = false;
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '\t'))
    text.pop_back();
  return SplitLines(text);
}
}  // namespace

using script::ForEachLine;

TStringArray SplitLines(std::string_view iText) {
  // Counted first, so that the list is made once, at its size.
  std::size_t count = 0;
  ForEachLine(iText, [&](std::string_view) { ++count; });
  TStringArray lines;
  lines.reserve(count);
  ForEachLine(iText, [&](std::string_view iLine) { lines.emplace_back(iLine); });
  return lines;
}

std::uint64_t SplitLinesMemory(std::string_view iText) {
  std::uint64_t bytes = 0;
  ForEachLine(iText, [&](std::string_view iLine) { bytes += TextMemory(iLine); });
  return bytes;
}

std::string JoinLines(const TStringArray& iLines) {
  std::string text;
  for (const auto& line : iLines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void TScript::SetScript(TCommand& iCommand) {
  FText = CollectText(iCommand);
  iCommand.Output().OK();
}

void TScript::CheckScript(TCommand& iCommand) const {
  TScriptRunCopy copy;
  copy.Language = FLanguage;
  copy.DoubleOutputs = FDoubleOutputs;
  copy.StringOutputs = FStringOutputs;
  std::string source;
  bool any = false;
  for (const std::string_view line : TArguments(iCommand).All("TEXT")) {
    source += line;
    source += "\r\n";
    any = true;
  }
  if (!any) {
    iCommand.Output().OK();
    return;
  }
  copy.Source = std::move(source);
  TScripter scripter(iCommand, copy, TDoubleInputs{}, TStringInputs{});
  if (scripter.CompileScript(iCommand)) iCommand.Output().OK();
}

bool TScript::LoadFile(TCommand& iCommand) {
  const std::string path = DatabaseFilePath(FDatabase.Directory(), "Scripts", std::to_string(Number()) + ".qdat");
  TCaptionArray captions = Captions();
  TLanguage language = laPascal;
  TStringArray doubles, strings, text;
  access::TRolePermissionList roles(this, &FDatabase);
  access::TUserPermissionList users(this, &FDatabase);
  const bool loaded = LoadValueFile(iCommand, path, [&](TFileReader& iReader, const std::string& iSection) {
    if (iSection == "Captions") {
      iReader.ReadCaptions(captions);
    } else if (iSection == "Language") {
      language = TextToLanguage(iReader.ReadString());
    } else if (iSection == "DoubleOutputs" || iSection == "StringOutputs") {
      TStringArray& target = iSection == "DoubleOutputs" ? doubles : strings;
      target.clear();
      const std::int32_t count = iReader.ReadCount(1000000);
      for (std::int32_t i = 0; i < count; ++i) target.push_back(iReader.ReadString());
    } else if (iSection == "Text") {
      text = SplitLines(iReader.ReadString());
      // The writer ends every line with CR LF: the last break opens no line of its own.
      if (!text.empty() && text.back().empty()) text.pop_back();
    } else if (iSection == "RolePermissions") {
      roles.ReadSection(iReader, true);
    } else if (iSection == "UserPermissions" || iSection == "Permissions") {
      users.ReadSection(iReader, true);
    } else {
      return false;
    }
    return true;
  });
  if (!loaded) return false;
  SetCaptions(captions);
  FLanguage = language;
  FDoubleOutputs = std::move(doubles);
  FStringOutputs = std::move(strings);
  FText = std::move(text);
  FRolePermissions.Clear();
  for (const auto& e : roles.List())
    FRolePermissions.SetEntry(e.Member, e.Permission == access::pmRun ? e.Permission : access::pmNone);
  FUserPermissions.Clear();
  for (const auto& e : users.List())
    FUserPermissions.SetEntry(e.Member, e.Permission == access::pmRun ? e.Permission : access::pmNone);
  return true;
}

bool TScript::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) const {
  return iSave.WriteValueFile(iCommand, "Scripts", std::to_string(Number()) + ".qdat", [this](TFileWriter& iWriter) {
    iWriter.WriteCaptions(Captions());
    iWriter.WriteString("Language");
    iWriter.WriteString(LanguageToText(FLanguage));
    iWriter.WriteString("DoubleOutputs");
    iWriter.WriteInteger(static_cast<std::int32_t>(FDoubleOutputs.size()));
    for (const auto& name : FDoubleOutputs) iWriter.WriteString(name);
    iWriter.WriteString("StringOutputs");
    iWriter.WriteInteger(static_cast<std::int32_t>(FStringOutputs.size()));
    for (const auto& name : FStringOutputs) iWriter.WriteString(name);
    iWriter.WriteString("Text");
    iWriter.WriteString(JoinLines(FText));
    FRolePermissions.WriteSection(iWriter);
    FUserPermissions.WriteSection(iWriter);
  });
}

// ---- TScriptList ----

TScriptList::TScriptList(TDatabase& iDatabase)
    : TOwnedList<TScript>(&iDatabase, "Script", 1024), IScriptList(iDatabase) {}

TScript* TScriptList::CreateScript(TCommand& iCommand) {
  TScript* created = nullptr;
  Guard(iCommand, ueCreateScript, [&] {
    std::string name;
    TCaptionArray captions;
    if (!ParseCreate(iCommand, name, captions)) return;
    TLanguage language = laPascal;
    TStringArray doubles, strings;
    if (!ParseFields(iCommand, language, doubles, strings)) return;
    auto script = std::make_unique<TScript>(Database(), name);
    script->SetCaptions(captions);
    script->SetLanguage(language);
    script->SetOutputs(std::move(doubles), std::move(strings));
    created = &Insert(std::move(script));
    created->ShowScript(iCommand);
  });
  return created;
}

void TScriptList::EditScript(TCommand& iCommand) {
  Guard(iCommand, ueEditScript, [&] {
    std::string name;
    TCaptionArray captions;
    TScript* script = nullptr;
    TIdentifier* found = nullptr;
    if (!ParseEdit(iCommand, name, captions, found)) return;
    script = static_cast<TScript*>(found);
    if (name != script->Name()) script->SetName(name);
    script->SetCaptions(captions);
    script->ShowScript(iCommand);
  });
}

void TScriptList::EditScriptFields(TCommand& iCommand) {
  Guard(iCommand, ueEditScriptFields, [&] {
    std::string name;
    TCaptionArray captions;
    TIdentifier* found = nullptr;
    if (!ParseEdit(iCommand, name, captions, found)) return;
    auto* script = static_cast<TScript*>(found);
    TLanguage language = script->Language();
    TStringArray doubles, strings;
    if (!ParseFields(iCommand, language, doubles, strings)) return;
    if (name != script->Name()) script->SetName(name);
    script->SetCaptions(captions);
    script->SetLanguage(language);
    script->SetOutputs(std::move(doubles), std::move(strings));
    script->ShowScript(iCommand);
  });
}

void TScriptList::CopyScript(TCommand& iCommand) {
  Guard(iCommand, ueCopyScript, [&] {
    TScript* source = nullptr;
    if (!ParseIdentifier(iCommand, iCommand.Value("SCRIPT"), source)) return;
    TIdentifier* clash = nullptr;
    const std::string copyName = iCommand.Value("COPY");
    if (!ParseCopy(iCommand, copyName, clash)) return;
    auto script = std::make_unique<TScript>(Database(), Trim(copyName));
    script->Assign(*source);
    TScript& copy = Insert(std::move(script));
    copy.ShowScript(iCommand);
  });
}

void TScriptList::DeleteScript(TCommand& iCommand) {
  Guard(iCommand, ueDeleteScript, [&] {
    if (DeleteMembers(*this, iCommand, true) >= 0) iCommand.Output().OK();
  });
}

void TScriptList::ShowScript(TCommand& iCommand) {
  Guard(iCommand, ueShowScript, [&] {
    TScript* script = nullptr;
    if (!ParseIdentifier(iCommand, false, script) || !script->CheckRun(iCommand)) return;
    script->ShowScript(iCommand);
  });
}

void TScriptList::ShowScriptFields(TCommand& iCommand) {
  Guard(iCommand, ueShowScriptFields, [&] {
    TScript* script = nullptr;
    if (ParseIdentifier(iCommand, false, script)) script->ShowScriptFields(iCommand);
  });
}

void TScriptList::ShowScripts(TCommand& iCommand) {
  Guard(iCommand, ueShowScripts, [&] {
    const core::TListingOptions options = core::ReadListingOptions(iCommand);
    auto records = iCommand.Records(kScriptSchema);
    std::int32_t written = 0;
    for (TScript* script : *this) {
      if (!script->CheckFind(options.Find)) continue;
      AddScriptRecord(records, script->Number(), *script, script->PermissionString(iCommand));
      if (options.MaxRecords > 0 && ++written >= options.MaxRecords) break;
    }
    records.Finish();
    iCommand.Output().OK();
  });
}

void TScriptList::ShowPermissions(TCommand& iCommand, bool iUsers) {
  Guard(iCommand, iUsers ? ueShowScriptUserPermissions : ueShowScriptRolePermissions, [&] {
    TIdentifierListBase* members = access::MemberListOf(Database(), iUsers);
    TIdentifierArray named;
    if (!members || !members->ParseIdentifiers(iCommand, false, named)) return;
    auto records = iUsers ? iCommand.Records(kUserSchema) : iCommand.Records(kRoleSchema);
    for (TIdentifier* member : named) {
      for (TScript* script : *this) {
        AddScriptRecord(records, member->Name(), *script,
                        access::MemberPermissionName(*script, *member, iUsers, access::plRun));
      }
    }
    records.Finish();
    iCommand.Output().OK();
  });
}

void TScriptList::ShowScriptRolePermissions(TCommand& iCommand) { ShowPermissions(iCommand, false); }
void TScriptList::ShowScriptUserPermissions(TCommand& iCommand) { ShowPermissions(iCommand, true); }

void TScriptList::SetPermission(TCommand& iCommand, bool iUsers) {
  Guard(iCommand, iUsers ? ueSetScriptUserPermission : ueSetScriptRolePermission, [&] {
    access::TPermission permission = access::pmNone;
    if (!access::ReadPermissionValue(iCommand, access::plRun, permission)) return;
    access::SetObjectPermissions<TScript>(iCommand, *this, Database(), iUsers, permission);
  });
}

void TScriptList::SetScriptRolePermission(TCommand& iCommand) { SetPermission(iCommand, false); }
void TScriptList::SetScriptUserPermission(TCommand& iCommand) { SetPermission(iCommand, true); }

void TScriptList::GetScript(TCommand& iCommand) {
  Guard(iCommand, ueGetScript, [&] {
    TScript* script = nullptr;
    if (ParseIdentifier(iCommand, false, script)) script->GetScript(iCommand);
  });
}

void TScriptList::SetScript(TCommand& iCommand) {
  Guard(iCommand, ueSetScript, [&] {
    TScript* script = nullptr;
    if (ParseIdentifier(iCommand, false, script)) script->SetScript(iCommand);
  });
}

void TScriptList::CheckScript(TCommand& iCommand) {
  Guard(iCommand, ueCheckScript, [&] {
    TScript* script = nullptr;
    if (ParseIdentifier(iCommand, false, script) && script->CheckRun(iCommand)) script->CheckScript(iCommand);
  });
}

bool TScriptList::LoadFile(TCommand& iCommand) {
  const std::string path = DatabaseFilePath(Database().Directory(), "Scripts", "List.qdat");
  std::vector<std::pair<std::int32_t, std::string>> entries;
  if (!LoadNumberedNames(iCommand, path, "Scripts", entries, true)) return false;
  for (auto& [number, name] : entries) {
    auto script = std::make_unique<TScript>(Database(), name);
    script->SetNumber(number);
    if (!Add(std::move(script))) {
      iCommand.Output().Error(errors::kReadingFile);
      iCommand.Output().Value("File", path);
      iCommand.Output().Value("Message", "Script " + std::to_string(number) + " is listed twice.");
      return false;
    }
  }
  // Scripts are small: read one by one, stopping at the first failure.
  for (TScript* script : *this)
    if (!script->LoadFile(iCommand)) return false;
  return true;
}

bool TScriptList::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) {
  const bool saved = iSave.WriteValueFile(iCommand, "Scripts", "List.qdat", [this](TFileWriter& iWriter) {
    iWriter.WriteString("Scripts");
    iWriter.WriteInteger(Count());
    for (TScript* script : *this) {
      iWriter.WriteInteger(script->Number());
      iWriter.WriteString(script->Name());
    }
  });
  if (!saved) return false;
  bool ok = true;
  for (TScript* script : *this)
    if (!script->SaveFile(iCommand, iSave)) ok = false;
  return ok;
}

void TScriptList::CopyUser(const TIdentifier& iUser, const TIdentifier& iCopy) {
  access::CopyUserPermissions(*this, iUser, iCopy);
}
void TScriptList::CopyRole(const TIdentifier& iRole, const TIdentifier& iCopy) {
  access::CopyRolePermissions(*this, iRole, iCopy);
}
void TScriptList::DeleteUser(const TIdentifierArray& iUsers) { access::DeleteUserPermissions(*this, iUsers); }
void TScriptList::DeleteRole(const TIdentifierArray& iRoles) { access::DeleteRolePermissions(*this, iRoles); }

void TScriptList::DatabaseTree(std::vector<TDatabaseTreeRecord>& ioRecords) const {
  if (Count() == 0) return;
  ioRecords.push_back({1, "HeaderScripts", -1, "Scripts", false});
  for (const TIdentifier* script : IdentifiersByName(*this))
    ioRecords.push_back({2, "Script", script->Number(), script->Name(), false});
}

TScriptList* ScriptListOf(const TDatabase& iDatabase) { return dynamic_cast<TScriptList*>(iDatabase.Part(dpScripts)); }

TScriptList* SessionScriptList(TCommand& iCommand) {
  if (!access::SessionUserList(iCommand)) return nullptr;
  if (TScriptList* list = ScriptListOf(*iCommand.Database())) return list;
  iCommand.Output().Error(errors::kNotImplemented);
  iCommand.Output().Value("Command", iCommand.Input().Empty() ? std::string() : iCommand.Input()[0]);
  return nullptr;
}

void RegisterScriptDatabasePart(TServerContext& iContext) {
  iContext.RegisterDatabasePart(dpScripts,
                                [](TDatabase& iDatabase) { return std::make_unique<TScriptList>(iDatabase); });
}

}  // namespace zelq::commands

/*
 * Keeps one database as a set of parts and runs loading, saving, copying of users and roles, and
 * the database listings over them. The constructor asks the server context for each part and
 * stores it at the index of its kind, and loading and saving go through the parts in that order. A
 * load recovers the directory before the first part reads. A save writes the control file and then
 * the parts through one TDatabaseSave, which is committed last. Both stop at the first step that
 * fails.
 */
#include "zelq/core/Database.h"

#include <ctime>
#include <filesystem>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/FilePaths.h"
#include "zelq/core/IdentifierList.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

namespace fs = std::filesystem;

// Text is in local time. A time at exactly midnight is written as the date alone, and
// TryTextToDateTime reads both forms back.
std::string DateTimeToText(TDateTime iValue) {
  if (iValue == NoDateTime) return "1899-12-30";
  const std::time_t t = std::chrono::system_clock::to_time_t(iValue);
  std::tm tm{};
  // localtime_r fills the caller's own struct, so threads formatting at once do not share a
  // buffer.
  localtime_r(&t, &tm);
  char text[32];
  if (tm.tm_hour == 0 && tm.tm_min == 0 && tm.tm_sec == 0)
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  else
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

// Takes a date alone or a date with a full time, in local time. oValue is written only on success.
bool TryTextToDateTime(std::string_view iText, TDateTime& oValue) {
  const std::string text = Trim(iText);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  // The last conversion catches anything after the seconds: n is then 7 and the text is refused.
  // Hours without minutes and seconds give 4 and are refused as well.
  const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
  if (!(n == 3 || n == 6)) return false;
  // A date followed by stray text also gives 3, so the length must be exactly that of a full date.
  // This refuses one-digit months and days too.
  if (n == 3 && text.size() != 10) return false;
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return false;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // A negative flag lets mktime work out whether daylight saving applied at that time.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return false;
  oValue = std::chrono::system_clock::from_time_t(t);
  return true;
}

namespace {
// Whole seconds, as the control file keeps them, so a loaded time equals the saved one.
TDateTime Now() { return std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()); }
}  // namespace

TDatabase::TDatabase(TServerContext& iContext) : TDatabase(iContext, Now(), 1) {}

TDatabase::TDatabase(TServerContext& iContext, TDateTime iSaved, std::int32_t iOffsetMonth)
    : FContext(iContext), FOffsetMonth(iOffsetMonth), FSaved(iSaved) {
  // The parts receive *this, so they are created only after the context, month and save time are
  // in place.
  CreateParts();
}

// Parts are released one by one in this order, roles and users first. Left to FParts, the order
// would follow the positions of the elements instead. A new part kind needs its place in this
// list.
TDatabase::~TDatabase() {
  for (TDatabasePartKind kind : {dpRoles, dpUsers, dpLinks, dpTables, dpDimensions, dpCalculations, dpScripts,
                                 dpFilePermissions})
    FParts[static_cast<std::size_t>(kind)].reset();
}

// The loop turns each index into a kind, so the kinds must run from 0 to DatabasePartCount - 1
// without gaps.
void TDatabase::CreateParts() {
  for (int k = 0; k < DatabasePartCount; ++k)
    FParts[static_cast<std::size_t>(k)] = FContext.CreateDatabasePart(static_cast<TDatabasePartKind>(k), *this);
}

// The directory is kept with forward slashes; ShowLoadedFiles relies on that when it compares path
// prefixes.
void TDatabase::SetDirectory(std::string iDirectory) {
  for (char& c : iDirectory)
    if (c == '\\') c = '/';
  FDirectory = std::move(iDirectory);
}

void TDatabase::SetOffsetMonth(std::int32_t iMonth) {
  // A month out of range or equal to the present one is ignored without an error; SetOffset does
  // the reporting for commands.
  if (iMonth < 1 || iMonth > 12 || iMonth == FOffsetMonth) return;
  // Stored before the parts are told, so a part that asks for the month in OffsetMonthChanged gets
  // the new one.
  FOffsetMonth = iMonth;
  for (auto& part : FParts)
    if (part) part->OffsetMonthChanged();
}

// These accessors give null when the part does not implement the interface, so callers have to
// test the result.
ITableList* TDatabase::Tables() const { return dynamic_cast<ITableList*>(Part(dpTables)); }
ILinkList* TDatabase::Links() const { return dynamic_cast<ILinkList*>(Part(dpLinks)); }
ICalculationList* TDatabase::Calculations() const { return dynamic_cast<ICalculationList*>(Part(dpCalculations)); }
IScriptList* TDatabase::Scripts() const { return dynamic_cast<IScriptList*>(Part(dpScripts)); }
IFilePermissions* TDatabase::FilePermissions() const { return dynamic_cast<IFilePermissions*>(Part(dpFilePermissions)); }

// User and role changes go to every part, whatever its kind. There is no null test here, so all
// parts must have been created.
void TDatabase::CopyUser(const TIdentifier& iUser, const TIdentifier& iCopy) {
  for (auto& part : FParts) part->CopyUser(iUser, iCopy);
}
void TDatabase::CopyRole(const TIdentifier& iRole, const TIdentifier& iCopy) {
  for (auto& part : FParts) part->CopyRole(iRole, iCopy);
}
void TDatabase::DeleteUser(const TIdentifierArray& iUsers) {
  for (auto& part : FParts) part->DeleteUser(iUsers);
}
void TDatabase::DeleteRole(const TIdentifierArray& iRoles) {
  for (auto& part : FParts) part->DeleteRole(iRoles);
}

void TDatabase::SetOffset(TCommand& iCommand) {
  try {
    const std::string text = iCommand.Value("MONTH");
    std::int32_t month = FOffsetMonth;
    // The month is set back after a failed parse in case the attempt changed it. With a present
    // month of 4, "MONTH=abc" therefore keeps 4 and answers OK, while "MONTH=13" is an error that
    // names the text as sent.
    if (!TryTextToInt(Trim(text), month)) month = FOffsetMonth;
    if (month < 1 || month > 12) {
      iCommand.Output().Error(errors::kInvalidDatabaseOffset);
      iCommand.Output().Value("Month", text);
      return;
    }
    SetOffsetMonth(month);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueSetOffset);
  }
}

// Opening the table is separate from writing a row, so one table can take the rows of several
// databases. The field order must match the arguments of Add in WriteDatabaseValues.
TRecordWriter TDatabase::DatabaseRecords(TCommand& iCommand) {
  static constexpr TReplySchema kSchema({{"Database", fkString},
                                         {"Directory", fkString},
                                         {"OffsetMonth", fkInteger},
                                         {"Loaded", fkString},
                                         {"Saved", fkString},
                                         {"SaveEnabled", fkBoolean},
                                         {"Dimensions", fkInteger},
                                         {"Tables", fkInteger},
                                         {"Links", fkInteger},
                                         {"Calculations", fkInteger},
                                         {"Scripts", fkInteger},
                                         {"TotalUsers", fkInteger},
                                         {"ActiveUsers", fkInteger},
                                         {"Roles", fkInteger},
                                         {"Connections", fkInteger}});
  return iCommand.Records(kSchema);
}

void TDatabase::WriteDatabaseValues(TRecordWriter& ioRecords) {
  auto count = [this](TDatabasePartKind iKind) -> std::int32_t {
    // A part without an identifier list counts as 0.
    TIdentifierListBase* list = Part(iKind)->Identifiers();
    return list ? list->Count() : 0;
  };
  std::int32_t totalUsers = 0, activeUsers = 0;
  if (TIdentifierListBase* users = Part(dpUsers)->Identifiers()) {
    for (std::int32_t i = 0; i < users->Count(); ++i) {
      const TIdentifier* user = users->Identifier(i);
      // Fixed users are left out of both counts: with one fixed user, two active and one inactive,
      // the total is 3 and the active count 2.
      if (user->IsFixed()) continue;
      ++totalUsers;
      if (!user->Options().Has(ioInactive)) ++activeUsers;
    }
  }
  std::int32_t connections = 0;
  // Without a session directory the connection count stays 0.
  if (ISessionDirectory* sessions = FContext.SessionDirectory()) connections = sessions->DatabaseSessionCount(*this);
  ioRecords.Add(Name(), FDirectory, FOffsetMonth, DateTimeToText(FLoaded), DateTimeToText(FSaved), FSaveEnabled,
                count(dpDimensions), count(dpTables), count(dpLinks), count(dpCalculations), count(dpScripts),
                totalUsers, activeUsers, count(dpRoles), connections);
}

void TDatabase::ShowDatabase(TCommand& iCommand) {
  try {
    auto records = DatabaseRecords(iCommand);
    WriteDatabaseValues(records);
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowDatabase);
  }
}

void TDatabase::ShowDatabaseTree(TCommand& iCommand) {
  try {
    const TArguments arguments(iCommand);
    // A switch that is absent counts as true, so a plain request shows all four kinds and
    // "TABLES=FALSE" leaves the tables out.
    const bool tables = arguments.Bool("TABLES", true), dimensions = arguments.Bool("DIMENSIONS", true),
               calculations = arguments.Bool("CALCULATIONS", true), scripts = arguments.Bool("SCRIPTS", true);
    // The records are gathered before the reply table is opened, so an exception in a part comes
    // before any of the table is written.
    std::vector<TDatabaseTreeRecord> records;
    if (tables) Part(dpTables)->DatabaseTree(records);
    if (dimensions) Part(dpDimensions)->DatabaseTree(records);
    if (calculations) Part(dpCalculations)->DatabaseTree(records);
    if (scripts) Part(dpScripts)->DatabaseTree(records);
    static constexpr TReplySchema kSchema(
        {{"Level", fkInteger}, {"Kind", fkString}, {"Number", fkInteger}, {"Name", fkString}, {"Fixed", fkBoolean}});
    auto table = iCommand.Records(kSchema);
    for (const auto& r : records) table.Add(r.Level, r.Kind, r.Number, r.Name, r.Fixed);
    table.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowDatabaseTree);
  }
}

std::string TDatabase::ControlFileText() const {
  // The text starts with the UTF-8 byte order mark.
  std::string text = "\xEF\xBB\xBF";
  // A database without a name of its own gets no Database line.
  if (FHasName) text += "Database=" + Name() + "\r\n";
  text += "OffsetMonth=" + std::to_string(FOffsetMonth) + "\r\n";
  text += "Saved=" + DateTimeToText(FSaved) + "\r\n";
  text += "Version=" + std::to_string(DatabaseVersion) + "\r\n";
  return text;
}

bool TDatabase::SaveControlFile(TCommand& iCommand, TDatabaseSave& iSave) {
  const std::string text = ControlFileText();
  return iSave.WriteFile(iCommand, "", ControlFileName, [&](std::ostream& out) { out << text; });
}

bool TDatabase::LoadFile(TCommand& iCommand) {
  // Marks where this load's output begins, so that ShowLoadedFiles leaves earlier lines alone.
  const std::size_t outputBefore = iCommand.Output().Count();
  const std::string shown = FContext.ShownPath(FDirectory);
  bool ok = false;
  try {
    FLoaded = Now();
    // An interrupted save may have left the directory half changed, so it is recovered before any
    // part reads a file. If that fails, no part is loaded.
    ok = RecoverDatabaseDirectory(iCommand, FDirectory, shown);
    for (int k = 0; ok && k < DatabasePartCount; ++k) ok = FParts[static_cast<std::size_t>(k)]->LoadFile(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueLoadDatabaseFile);
  }
  // Runs after a failure or an exception too, since that is when the output may name files.
  ShowLoadedFiles(iCommand, outputBefore, shown);
  return ok;
}

void TDatabase::ShowLoadedFiles(TCommand& iCommand, std::size_t iFrom, const std::string& iShown) const {
  // The parts name a file they could not read by its path (they read on threads of their
  // own and know no server folder); the answer names it as the server shows paths.
  const std::string prefix = "File=" + FDirectory + (FDirectory.ends_with('/') ? "" : "/");
  auto& lines = iCommand.Output().Lines();
  // With the directory "/srv/db" shown as "db", the line "File=/srv/db/tables/a" becomes
  // "File=db\tables\a". Lines without the prefix stay as they are.
  for (std::size_t i = iFrom; i < lines.size(); ++i)
    if (lines[i].starts_with(prefix))
      lines[i] = "File=" + iShown + "\\" + SlashToBackslash(std::string_view(lines[i]).substr(prefix.size()));
}

bool TDatabase::SaveFile(TCommand& iCommand) {
  if (!FSaveEnabled) {
    iCommand.Output().Error(errors::SaveDatabaseDisabled(Name()));
    return false;
  }
  // Set before anything is written, because the control file text takes its Saved line from this
  // field.
  FSaved = Now();
  // The guard is held until the function returns, so saves of the same database do not overlap. If
  // it is not entered, nothing is written.
  TWriteGuard saveLock(FSaveLock);
  if (!saveLock.Entered()) return false;
  const std::size_t outputBefore = iCommand.Output().Count();
  try {
    bool ok = true;
    // All subdirectories must exist before the parts write their files; the first that cannot be
    // created ends the save.
    for (const auto& s : DatabaseSubdirectories) {
      const std::string folder = DatabaseFilePath(FDirectory, s, "");
      if (!base::EnsureDirectories(folder)) {
        iCommand.Output().Error(errors::kDirectoryNotCreated);
        iCommand.Output().Value("Directory", FContext.ShownPath(folder));
        return false;
      }
    }
    // An earlier save that a crash cut short is finished first, so that this one starts
    // from a whole state and its sweep sees the right files.
    const std::string shown = FContext.ShownPath(FDirectory);
    ok = RecoverDatabaseDirectory(iCommand, FDirectory, shown);
    if (ok) {
      TDatabaseSave save(FDirectory, shown);
      ok = SaveControlFile(iCommand, save);
      for (int k = 0; ok && k < DatabasePartCount; ++k) ok = FParts[static_cast<std::size_t>(k)]->SaveFile(iCommand, save);
      // Commit is reached only when the control file and every part were written; after a failure
      // save goes out of scope uncommitted.
      if (ok) ok = save.Commit(iCommand);
    }
    // A step may fail without adding a line to the output. The general error is added only when
    // the line count has not changed, so it never covers a more exact message.
    if (!ok && iCommand.Output().Count() == outputBefore) {
      iCommand.Output().Error(errors::kDatabaseNotSaved);
      iCommand.Output().Value("Database", Name());
    }
    return ok;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueSaveDatabaseFile);
    return false;
  }
}

}  // namespace zelq::core

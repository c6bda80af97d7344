#include "zelq/core/DatabaseList.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/FileRepository.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

namespace fs = std::filesystem;

namespace {

TDateTime Now() { return std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()); }

// The NAME=VALUE lines of a control file (names upper-cased); false when it cannot be read.
bool ReadControlFile(const std::string& iPath, std::vector<std::pair<std::string, std::string>>& oLines) {
  std::string text, message;
  if (!base::ReadWholeFile(iPath, text, message)) return false;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  TStringArray lines;
  std::string line;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  for (const auto& l : lines) {
    const auto p = l.find('=');
    if (p == std::string::npos) continue;
    oLines.emplace_back(UpperTrim(l.substr(0, p)), l.substr(p + 1));
  }
  return true;
}

const std::string* ControlValue(const std::vector<std::pair<std::string, std::string>>& iLines, const char* iName) {
  for (const auto& l : iLines)
    if (l.first == iName) return &l.second;
  return nullptr;
}

bool IsDatabaseDirectory(const std::string& iDirectory) {
  std::vector<std::pair<std::string, std::string>> lines;
  const std::string control = DatabaseFilePath(iDirectory, "", ControlFileName);
  std::error_code ec;
  return fs::is_regular_file(control, ec) && ReadControlFile(control, lines) && ControlValue(lines, "VERSION");
}

std::string SlashPath(std::string iPath) {
  for (char& c : iPath)
    if (c == '\\') c = '/';
  return iPath;
}

}  // namespace

TDatabaseList::TDatabaseList(TServerContext& iContext)
    : TSharedList<TDatabase>(nullptr, "Database", 1024), FContext(iContext) {}

TDatabaseList::~TDatabaseList() { Clear(); }

void TDatabaseList::Clear() {
  FLock.Stop();
  // The stopped list lock keeps everyone else out; the databases' own locks let running
  // commands finish first.
  for (std::int32_t i = Count(); i-- > 0;) {
    auto database = SharedItem(i);
    database->Lock().Stop();
    DeleteIndex(i);
  }
}

std::shared_ptr<TDatabase> TDatabaseList::FindDatabase(std::string_view iName) {
  TReadGuard guard(FLock);
  if (!guard.Entered()) return nullptr;
  return FindShared(iName);
}

std::vector<std::shared_ptr<TDatabase>> TDatabaseList::Databases() {
  std::vector<std::shared_ptr<TDatabase>> result;
  TReadGuard guard(FLock);
  if (!guard.Entered()) return result;
  for (std::int32_t i = 0; i < Count(); ++i) result.push_back(SharedItem(i));
  return result;
}

bool TDatabaseList::DirectoryLoaded(const std::string& iDirectory) {
  TReadGuard guard(FLock);
  return guard.Entered() && DirectoryLoadedLocked(iDirectory);
}

bool TDatabaseList::DirectoryLoadedLocked(const std::string& iDirectory) {
  // A directory inside a loaded database's one (or around it) counts as loaded: the outer
  // database's Files would expose the inner one's users file to the outer's designers, and
  // deleting that folder would destroy a loaded database.
  for (const TDatabase* database : *this) {
    const std::string loaded = database->Directory();
    if (PathIsInside(iDirectory, loaded) || PathIsInside(loaded, iDirectory)) return true;
  }
  return false;
}

void TDatabaseList::RemoveDatabase(const std::shared_ptr<TDatabase>& iDatabase) {
  if (FindShared(iDatabase.get()) != iDatabase) return;
  iDatabase->Lock().Stop();
  if (ISessionDirectory* sessions = FContext.SessionDirectory()) sessions->EndDatabaseSessions(*iDatabase);
  DeleteIdentifier(iDatabase.get());
}

std::shared_ptr<TDatabase> TDatabaseList::CreateDatabase(TCommand& iCommand) {
  TWriteGuard guard(FLock);
  if (!guard.Entered()) return nullptr;
  try {
    const std::string directory = SlashPath(iCommand.Value("DIRECTORY"));
    const bool createDirectory = iCommand.BoolValue("CREATEDIRECTORY");
    std::int32_t offsetMonth = 7;
    if (!TryTextToInt(Trim(iCommand.Value("OFFSETMONTH")), offsetMonth)) offsetMonth = 7;
    std::string name;
    TCaptionArray captions;
    TCaptionTextArray captionTexts;
    TAttributeArray attributes;
    TStringArray standardAttributes;
    if (!ParseCreate(iCommand, name, captions, captionTexts, attributes, standardAttributes)) return nullptr;
    if (offsetMonth < 1 || offsetMonth > 12) {
      iCommand.Output().Error(errors::kInvalidDatabaseOffset);
      iCommand.Output().Value("Month", offsetMonth);
      return nullptr;
    }
    // The directory is named as the request gave it (it tells the caller nothing new).
    auto directoryError = [&](std::string_view iText) {
      iCommand.Output().Error(iText);
      iCommand.Output().Value("Directory", iCommand.Value("DIRECTORY"));
      return nullptr;
    };
    // An empty name is a directory that does not exist and cannot be made.
    if (Trim(directory).empty())
      return directoryError(createDirectory ? errors::kDirectoryNotCreated : errors::kDirectoryNotFound);
    if (DirectoryLoadedLocked(directory)) return directoryError(errors::kDatabaseDirectoryAlreadyLoaded);
    std::error_code ec;
    const bool exists = fs::exists(directory, ec);
    if (!exists && !createDirectory) return directoryError(errors::kDirectoryNotFound);
    if (exists && (!fs::is_directory(directory, ec) || !DirectoryIsEmpty(directory)))
      return directoryError(errors::kNotEmpty);
    if (!exists && !EnsureDirectory(directory)) return directoryError(errors::kDirectoryNotCreated);
    auto database = std::make_shared<TDatabase>(FContext, Now(), offsetMonth);
    database->SetName(name);
    database->SetCaptions(captions);
    database->SetDirectory(directory);
    if (!database->SaveFile(iCommand)) return nullptr;
    InsertIdentifier(database);
    database->ShowDatabase(iCommand);
    return database;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCreateDatabase);
    return nullptr;
  }
}

std::shared_ptr<TDatabase> TDatabaseList::LoadDatabase(TCommand& iCommand, const std::string& iShown) {
  TWriteGuard guard(FLock);
  if (!guard.Entered()) return nullptr;
  try {
    return LoadDatabaseLocked(iCommand, iShown);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueLoadDatabase);
    return nullptr;
  }
}

std::shared_ptr<TDatabase> TDatabaseList::LoadDatabaseLocked(TCommand& iCommand, const std::string& iShown) {
  std::int32_t offsetMonth = 1, version = 1;
  TDateTime saved = Now();
  bool hasName = true;
  const std::string directory = SlashPath(iCommand.Value("DIRECTORY"));
  auto& input = iCommand.Input();
  const bool requestNamed = input.IndexOfName("DATABASE", 1) >= 0;
  std::error_code ec;
  const std::string control = DatabaseFilePath(directory, "", ControlFileName);
  // The directory is checked before anything in it is read or repaired: a directory of a
  // loaded database belongs to that database.
  // The directory is named as the request gave it (it tells the caller nothing new).
  const std::string given = iShown.empty() ? iCommand.Value("DIRECTORY") : iShown;
  if (Trim(directory).empty() || !fs::is_directory(directory, ec)) {
    iCommand.Output().Error(errors::kDirectoryNotFound);
    iCommand.Output().Value("Directory", given);
    return nullptr;
  }
  const std::string shown = FContext.ShownPath(directory);
  if (DirectoryLoadedLocked(directory)) {
    iCommand.Output().Error(errors::kDatabaseDirectoryAlreadyLoaded);
    iCommand.Output().Value("Directory", given);
    return nullptr;
  }
  // A save cut short may have left the control file of the new state beside the old one.
  if (!RecoverDatabaseDirectory(iCommand, directory, shown)) return nullptr;
  if (fs::exists(control, ec)) {
    std::vector<std::pair<std::string, std::string>> lines;
    if (!ReadControlFile(control, lines)) {
      iCommand.Output().Error(errors::kReadingFile);
      iCommand.Output().Value("File", shown + "\\" + ControlFileName);
      iCommand.Output().Value("Message", "Cannot open file");
      return nullptr;
    }
    if (!requestNamed) {
      std::string name;
      if (const std::string* value = ControlValue(lines, "DATABASE")) {
        name = *value;
      } else {
        const auto p = directory.rfind('/');
        name = p == std::string::npos ? directory : directory.substr(p + 1);
        hasName = false;
      }
      input.Add("DATABASE=" + name);
    }
    if (const std::string* value = ControlValue(lines, "OFFSETMONTH")) {
      if (!TryTextToInt(Trim(*value), offsetMonth) || offsetMonth < 1 || offsetMonth > 12) offsetMonth = 7;
    }
    if (const std::string* value = ControlValue(lines, "SAVED")) {
      if (!TryTextToDateTime(*value, saved)) saved = Now();
    }
    if (const std::string* value = ControlValue(lines, "VERSION")) {
      if (!TryTextToInt(Trim(*value), version)) version = 1;
    }
  }
  if (version > DatabaseVersion) {
    iCommand.Output().Error(errors::kInvalidDatabaseVersion);
    iCommand.Output().Value("Found", version);
    iCommand.Output().Value("Expected", DatabaseVersion);
    return nullptr;
  }
  std::string name;
  TCaptionArray captions;
  TCaptionTextArray captionTexts;
  TAttributeArray attributes;
  TStringArray standardAttributes;
  if (!ParseCreate(iCommand, name, captions, captionTexts, attributes, standardAttributes)) return nullptr;
  auto database = std::make_shared<TDatabase>(FContext, saved, offsetMonth);
  database->SetName(name);
  database->SetCaptions(captions);
  database->SetDirectory(directory);
  database->SetHasName(hasName);
  if (!database->LoadFile(iCommand)) return nullptr;
  InsertIdentifier(database);
  iCommand.Output().OK();
  return database;
}

void TDatabaseList::SaveDatabase(TCommand& iCommand) {
  TReadGuard guard(FLock);
  if (!guard.Entered()) return;
  try {
    const auto database = iCommand.Database();
    if (!database) return;
    if (database->SaveFile(iCommand)) iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueSaveDatabase);
  }
}

void TDatabaseList::SaveDatabases(TCommand& iCommand) {
  try {
    // Each database is saved under its own lock, taken after the list's is let go (the
    // order database, then list, is the one commands on a database keep).
    const auto databases = Databases();
    if (FLock.Stopped()) return;
    for (const auto& database : databases) {
      TReadGuard lock(database->Lock());
      if (!lock.Entered()) continue;  // unloaded meanwhile
      database->SaveFile(iCommand);
    }
    if (iCommand.Output().Empty()) iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueSaveDatabases);
  }
}

void TDatabaseList::UnloadDatabase(TCommand& iCommand) {
  TWriteGuard guard(FLock);
  if (!guard.Entered()) return;
  try {
    UnloadDatabaseLocked(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueUnloadDatabase);
  }
}

void TDatabaseList::UnloadDatabaseLocked(TCommand& iCommand) {
  const auto database = iCommand.Database();
  if (!database) return;
  if (iCommand.BoolValue("SAVE") && !database->SaveFile(iCommand)) return;
  RemoveDatabase(database);
  iCommand.Output().OK();
}

void TDatabaseList::ReloadDatabase(TCommand& iCommand) {
  try {
    const auto database = iCommand.Database();
    if (!database) return;
    const std::string name = database->Name(), directory = database->Directory();
    auto& input = iCommand.Input();
    const std::string first = input.Empty() ? std::string() : input[0];
    input.Assign({first, "SAVE=False"});
    iCommand.Output().Clear();
    UnloadDatabase(iCommand);
    if (iCommand.Output().Empty() || iCommand.Output()[0] != "OK") return;
    input.Assign({first, "DATABASE=" + name, "DIRECTORY=" + directory});
    iCommand.Output().Clear();
    LoadDatabase(iCommand, FContext.ShownPath(directory));
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueReloadDatabase);
  }
}

void TDatabaseList::UnloadDatabases(TCommand& iCommand) {
  try {
    const bool save = iCommand.BoolValue("SAVE");
    const auto databases = Databases();
    if (FLock.Stopped()) return;
    for (auto it = databases.rbegin(); it != databases.rend(); ++it) {
      const auto& database = *it;
      TWriteGuard lock(database->Lock());
      if (!lock.Entered()) continue;  // unloaded meanwhile
      if (save && !database->SaveFile(iCommand)) continue;
      TWriteGuard list(FLock);
      if (!list.Entered()) return;
      RemoveDatabase(database);
    }
    std::int32_t loaded = 0;
    {
      TReadGuard list(FLock);
      if (!list.Entered()) return;
      loaded = Count();
    }
    iCommand.Statistic().Value("Records", loaded);
    if (iCommand.Output().Empty()) iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueUnloadDatabases);
  }
}

void TDatabaseList::ShowDatabases(TCommand& iCommand) {
  try {
    const TListingOptions options = ReadListingOptions(iCommand);
    const auto databases = Databases();
    if (FLock.Stopped()) return;
    auto records = TDatabase::DatabaseRecords(iCommand);
    for (const auto& database : databases) {
      if (options.MaxRecords > 0 && records.Records() >= options.MaxRecords) break;
      // Read under the database's own lock: a writer may be changing its lists.
      TReadGuard lock(database->Lock());
      if (!lock.Entered()) continue;
      if (!database->CheckFind(options.Find)) continue;
      database->WriteDatabaseValues(records);
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowDatabases);
  }
}

void TDatabaseList::CopyDatabaseDirectory(TCommand& iCommand) {
  TWriteGuard guard(FLock);
  if (!guard.Entered()) return;
  try {
    const auto database = iCommand.Database();
    if (!database) return;
    const bool clear = iCommand.BoolValue("CLEAR"), save = iCommand.BoolValue("SAVE");
    const std::string target = SlashPath(iCommand.Value("DIRECTORY"));
    const std::string source = database->Directory();
    // The target is named as the request gave it; the database's own folder as the server
    // shows paths, never absolutely.
    auto notCopied = [&] {
      iCommand.Output().Error(errors::kDirectoryNotCopied);
      iCommand.Output().Value("Source", FContext.ShownPath(source));
      iCommand.Output().Value("Destination", iCommand.Value("DIRECTORY"));
    };
    if (Trim(target).empty()) return notCopied();
    // Only Sys copies wherever the server may write; a database administrator copies into
    // the backup folder, so that neither the server's own files nor another database's
    // folder can be overwritten through this command.
    const auto& user = iCommand.User();
    if (!(user && user->IsSys())) {
      const std::string backups = FContext.BackupDirectory();
      if (!backups.empty()) {
        if (!PathIsInside(target, backups) || CanonicalDirectory(target) == CanonicalDirectory(backups))
          return notCopied();
        if (!EnsureDirectory(backups)) return notCopied();
      }
    }
    // A copy into or over a loaded database (its own included) would destroy it or copy
    // itself without end.
    for (const TDatabase* loadedDatabase : *this) {
      const std::string loaded = loadedDatabase->Directory();
      if (PathIsInside(target, loaded) || PathIsInside(loaded, target)) return notCopied();
    }
    std::error_code ec;
    if (fs::exists(target, ec)) {
      const bool empty = fs::is_directory(target, ec) && DirectoryIsEmpty(target);
      // CLEAR removes only what a copy made before: an empty folder or a database folder.
      if (!empty && (!clear || !fs::is_directory(target, ec) || !IsDatabaseDirectory(target))) {
        iCommand.Output().Error(errors::kDirectoryNotEmpty);
        iCommand.Output().Value("Directory", iCommand.Value("DIRECTORY"));
        return;
      }
    }
    if (save && !database->SaveFile(iCommand)) return;
    // No save of this database may write while it is copied.
    TReadGuard saveLock(database->SaveLock());
    if (!saveLock.Entered() || !CopyDirectory(source, target)) return notCopied();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCopyDatabaseDirectory);
  }
}

}  // namespace zelq::core

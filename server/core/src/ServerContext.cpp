#include "zelq/core/ServerContext.h"

#include "zelq/base/Files.h"
#include "zelq/core/DatabaseList.h"
#include "zelq/core/FilePaths.h"

namespace zelq::core {

TServerContext::TServerContext() : FDatabases(std::make_unique<TDatabaseList>(*this)) {}

// Reset by hand so that the databases go while the other members, such as the mutex, still exist.
TServerContext::~TServerContext() { FDatabases.reset(); }

void TServerContext::RegisterDatabasePart(TDatabasePartKind iKind, TDatabasePartFactory iFactory) {
  std::lock_guard l(FMutex);
  FFactories[static_cast<std::size_t>(iKind)] = std::move(iFactory);
}

std::unique_ptr<TDatabasePart> TServerContext::CreateDatabasePart(TDatabasePartKind iKind, TDatabase& iDatabase) {
  TDatabasePartFactory factory;
  {
    // The factory is copied under the mutex but called outside it, so it may use methods here that
    // lock.
    std::lock_guard l(FMutex);
    factory = FFactories[static_cast<std::size_t>(iKind)];
  }
  if (factory) {
    if (auto part = factory(iDatabase)) return part;
  }
  return CreateStandInPart(iKind, iDatabase);
}

void TServerContext::SetServerFolder(std::string iFolder) {
  std::lock_guard l(FMutex);
  FServerFolder = base::CanonicalDirectory(iFolder);
}

void TServerContext::SetBackupDirectorySetting(std::string iSetting) {
  std::lock_guard l(FMutex);
  FBackupSetting = std::move(iSetting);
}

std::string TServerContext::BackupDirectory() const {
  std::lock_guard l(FMutex);
  if (FServerFolder.empty()) return {};
  std::string setting = FBackupSetting;
  for (char& c : setting)
    if (c == '\\') c = '/';
  while (!setting.empty() && static_cast<unsigned char>(setting.back()) <= ' ') setting.pop_back();
  while (!setting.empty() && static_cast<unsigned char>(setting.front()) <= ' ') setting.erase(0, 1);
  // With folder "/srv/z", the setting " data\old " gives "/srv/z/data/old" and a blank one
  // "/srv/z/Backups"; a leading slash bypasses the folder.
  if (setting.empty()) setting = "Backups";
  return setting.front() == '/' ? setting : FServerFolder + "/" + setting;
}

std::string TServerContext::ShownPath(const std::string& iPath) const {
  std::string folder;
  {
    std::lock_guard l(FMutex);
    folder = FServerFolder;
  }
  const std::string path = base::CanonicalDirectory(iPath);
  if (path.empty()) return {};
  // Inside "/srv/z", the path "/srv/z/data/a" shows as "data\a". The root folder already ends in
  // its slash, hence 1 instead of size + 1.
  if (!folder.empty() && base::PathIsInside(path, folder))
    return path.size() == folder.size() ? "." : SlashToBackslash(path.substr(folder == "/" ? 1 : folder.size() + 1));
  // Outside the folder only the last name is shown, so the rest of the path stays hidden.
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos || slash + 1 == path.size() ? std::string(".") : path.substr(slash + 1);
}

}  // namespace zelq::core

#include "zelq/core/ServerContext.h"

#include "zelq/base/Files.h"
#include "zelq/core/DatabaseList.h"

namespace zelq::core {

TServerContext::TServerContext() : FDatabases(std::make_unique<TDatabaseList>(*this)) {}

TServerContext::~TServerContext() { FDatabases.reset(); }

void TServerContext::RegisterDatabasePart(TDatabasePartKind iKind, TDatabasePartFactory iFactory) {
  std::lock_guard l(FMutex);
  FFactories[static_cast<std::size_t>(iKind)] = std::move(iFactory);
}

std::unique_ptr<TDatabasePart> TServerContext::CreateDatabasePart(TDatabasePartKind iKind, TDatabase& iDatabase) {
  TDatabasePartFactory factory;
  {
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
  if (setting.empty()) setting = "Backups";
  return setting.front() == '/' ? setting : FServerFolder + "/" + setting;
}

}  // namespace zelq::core

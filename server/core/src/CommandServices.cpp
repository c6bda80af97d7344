/*
 * Holds the process-wide session directory, command log and folder settings. The two pointers are
 * atomics that a setter overwrites and nothing here deletes, so their objects must outlive their
 * use. The two folder texts share one mutex, so BackupDirectory reads both as one state.
 */
#include "zelq/core/CommandServices.h"

#include <atomic>
#include <mutex>

#include "zelq/base/Files.h"

namespace zelq::core {

namespace {
std::atomic<ISessionDirectory*> GSessions{nullptr};
std::atomic<ICommandLog*> GLog{nullptr};
std::mutex GFoldersMutex;
std::string GServerFolder, GBackupSetting;
}  // namespace

void SetServerFolder(std::string iFolder) {
  std::lock_guard l(GFoldersMutex);
  GServerFolder = base::CanonicalDirectory(iFolder);
}

void SetBackupDirectorySetting(std::string iSetting) {
  std::lock_guard l(GFoldersMutex);
  GBackupSetting = std::move(iSetting);
}

// Gives an empty text until a server folder is set. With the folder "/srv/z" the setting "old\day"
// gives "/srv/z/old/day", a blank setting gives "/srv/z/Backups", and one that starts with a slash
// is taken as it is.
std::string BackupDirectory() {
  std::lock_guard l(GFoldersMutex);
  if (GServerFolder.empty()) return {};
  std::string setting = GBackupSetting;
  for (char& c : setting)
    if (c == '\\') c = '/';
  while (!setting.empty() && static_cast<unsigned char>(setting.back()) <= ' ') setting.pop_back();
  while (!setting.empty() && static_cast<unsigned char>(setting.front()) <= ' ') setting.erase(0, 1);
  if (setting.empty()) setting = "Backups";
  return setting.front() == '/' ? setting : GServerFolder + "/" + setting;
}

void SetSessionDirectory(ISessionDirectory* iDirectory) { GSessions = iDirectory; }
ISessionDirectory* SessionDirectory() { return GSessions; }
void SetCommandLog(ICommandLog* iLog) { GLog = iLog; }
ICommandLog* CommandLog() { return GLog; }

}  // namespace zelq::core

/*
 * Lists, loads, saves and deletes the settings files of one folder, while FFrame reads and writes
 * their content. The folder path and the frame are the shared state, and the list is read afresh
 * from disk on a call to Names.
 */
#include "zelq/filters/SettingsFilesController.h"

#include <QDir>
#include <QFile>

#include "zelq/model/FilterHost.h"
#include "zelq/model/Language.h"

namespace zelq::filters {

using model::LnStr;

QStringList TSettingsFilesController::Names() const {
  QStringList names = QDir(FFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return names;
}

bool TSettingsFilesController::Load(const QString& iName, bool iRefresh) {
  return FFrame.LoadSettings(QDir(FFolder).filePath(iName), iRefresh);
}

bool TSettingsFilesController::Save(const QString& iName) {
  // The trimmed name is both checked and used, so " a " is saved as "a".
  const QString name = iName.trimmed();
  if (name.isEmpty()) {
    model::ShowDataMessage(LnStr("File name is empty."));
    return false;
  }
  for (QChar c : name)
    if (c.unicode() < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|' || name == "." || name == "..") {
      model::ShowDataMessage(LnStr("Invalid file name."));
      return false;
    }
  // The folder may not exist before the first save.
  QDir().mkpath(FFolder);
  return FFrame.SaveSettings(QDir(FFolder).filePath(name));
}

void TSettingsFilesController::Delete(const QString& iName) {
  // An empty name would give the path of the folder itself.
  if (!iName.isEmpty()) QFile::remove(QDir(FFolder).filePath(iName));
}

}  // namespace zelq::filters

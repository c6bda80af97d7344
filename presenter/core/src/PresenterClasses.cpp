/*
 * Builds the presenter's folder paths under the user's generic data location and, in a separate
 * step, creates the folders.
 */
#include "zelq/presenter/PresenterClasses.h"

#include <QDir>
#include <QStandardPaths>

namespace zelq::presenter {

using namespace zelq::model;

TFolders PresenterFolders() {
  TFolders f;
  f.AppFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/CalverinApp";
  f.SettingsFolder = f.AppFolder + "/Settings";
  f.WorksheetsFolder = f.AppFolder + "/Worksheets";
  f.SettingsFile = f.AppFolder + "/Settings.ini";
  return f;
}

void CreateFolders(const TFolders& f) {
  // mkpath also makes missing parents and accepts existing folders, so repeated calls do no harm.
  for (const QString& dir : {f.AppFolder, f.SettingsFolder, f.WorksheetsFolder}) QDir().mkpath(dir);
}

}  // namespace zelq::presenter

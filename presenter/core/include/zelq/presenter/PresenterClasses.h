#pragma once
// The paths of the presenter's settings file and folders (its worksheet classes are
// registered by PresenterKinds.h).
#include <QString>
#include <memory>

#include "zelq/model/Frame.h"

namespace zelq::presenter {

struct TFolders {
  QString AppFolder, SettingsFolder, WorksheetsFolder, SettingsFile;
};
TFolders PresenterFolders();
void CreateFolders(const TFolders& iFolders);

}  // namespace zelq::presenter

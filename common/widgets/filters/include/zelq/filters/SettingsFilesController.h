#pragma once
// The logic of the presenter's settings file dialogs (no widgets here): the names of the files
// in the Settings folder (sorted without case; none when the folder is missing), and loading,
// saving and deleting one by the frame's own settings routines. A name is checked before a
// save: empty after trimming, or holding a character no file name may hold ("/", "\", a control
// character ...). User-interface thread only.
#include <QString>
#include <QStringList>

#include "zelq/model/Frame.h"

namespace zelq::filters {

class TSettingsFilesController {
public:
  TSettingsFilesController(model::TFrame& iFrame, const QString& iFolder) : FFrame(iFrame), FFolder(iFolder) {}
  model::TFrame& Frame() const { return FFrame; }
  QString Folder() const { return FFolder; }
  QStringList Names() const;
  // False when the frame read nothing (a file of another worksheet version).
  bool Load(const QString& iName, bool iRefresh = true);
  // "File name is empty.", "Invalid file name." (translated, through the filters' prompt) and
  // false; else the file is written (an older one of that name replaced).
  bool Save(const QString& iName);
  // A failure is ignored: the file stays and stays listed.
  void Delete(const QString& iName);

private:
  model::TFrame& FFrame;
  QString FFolder;
};

}  // namespace zelq::filters

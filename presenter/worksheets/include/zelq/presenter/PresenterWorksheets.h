#pragma once
// The presenter's worksheet windows over the shared kits: its rules for the server's files
// (below "App", Back and Root, paths below the top folder, "File already exists."), the files
// tree TWorkFiles with its bar MenuBarFiles and path label LabelFilesPath, the dialogs
// TDesignLoadFileForm, TDesignSaveFileForm and TDesignRenameFileForm, the objects finder and the
// overview TDesktopOverviewForm. User-interface thread only.
#include <QMimeData>
#include <functional>

#include "zelq/dialogs/ObjectsWindow.h"
#include "zelq/dialogs/OverviewWindow.h"
#include "zelq/files/FileDialogs.h"
#include "zelq/files/FilesPane.h"

namespace zelq::presenter {

files::TFilesRules PresenterFileRules(std::function<QIcon(int)> iPicture = {},
                                      std::function<QMimeData*(const files::TServerFile&, const QString&)> iDrag = {},
                                      const QString& iDragMimeType = {});

// The bar, path label and tree that fill the main window's PanelFiles below its label.
files::TServerFilesPane* NewWorkFiles(const files::TFilesRules& iRules, files::TServerAccess iAccess,
                                      files::TFilesPaneHooks iHooks, QWidget* iParent = nullptr);

// The objects finder: iSelect selects the component (null: the worksheet itself).
dialogs::TObjectsRules PresenterObjectsRules(std::function<QIcon(int)> iPicture, model::IUserPrompt* iPrompt,
                                             std::function<void(model::TFrame&, model::TComponent*)> iSelect,
                                             std::function<client::TIniStore()> iLoadStore,
                                             std::function<void(const client::TIniStore&)> iSaveStore);
dialogs::TOverviewRules PresenterOverviewRules();

}  // namespace zelq::presenter

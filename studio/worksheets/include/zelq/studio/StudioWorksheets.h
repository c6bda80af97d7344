#pragma once
// The studio's worksheet windows over the shared kits: its rules for the server's files (below
// "Studio", a breadcrumb, paths with the top folder, "Name already exists."), the files pane
// TWorkFilesFrame, the open and save dialogs TDesignLoadFileForm and TDesignSaveFileForm, the
// rename dialog TDatabaseRenameFileForm, the objects window, the overview TWinOverviewForm and
// the guided help. User-interface thread only.
#include <QMimeData>
#include <functional>

#include "zelq/dialogs/ObjectsWindow.h"
#include "zelq/dialogs/OverviewWindow.h"
#include "zelq/files/FileDialogs.h"
#include "zelq/files/FilesPane.h"

namespace zelq::studio {

// iPicture: the studio's picture list; iDrag: what a node dragged out of the files pane carries.
files::TFilesRules StudioFileRules(std::function<QIcon(int)> iPicture = {},
                                   std::function<QMimeData*(const files::TServerFile&, const QString&)> iDrag = {},
                                   const QString& iDragMimeType = {});

// The files pane TWorkFilesFrame: iRules must outlive it.
files::TServerFilesPane* NewWorkFilesFrame(const files::TFilesRules& iRules, files::TServerAccess iAccess,
                                           files::TFilesPaneHooks iHooks, QWidget* iParent = nullptr);

// The objects window's rules: iSelect places the worksheet's component (or, for null, the
// worksheet itself) in the designer's selection.
dialogs::TObjectsRules StudioObjectsRules(std::function<QIcon(int)> iPicture, model::IUserPrompt* iPrompt,
                                          std::function<void(model::TFrame&, model::TComponent*)> iSelect,
                                          std::function<client::TIniStore()> iLoadStore,
                                          std::function<void(const client::TIniStore&)> iSaveStore);
dialogs::TOverviewRules StudioOverviewRules();

}  // namespace zelq::studio

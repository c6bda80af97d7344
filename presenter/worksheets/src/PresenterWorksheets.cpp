/*
 * Supplies what the presenter adds to the shared file, objects and overview windows, mostly as
 * plain rule values. The functions keep no state and call no server; a caller passes the file
 * rules on to NewWorkFiles, which builds the pane around them.
 */
#include "zelq/presenter/PresenterWorksheets.h"

#include "PageControl/PageControl.h"

namespace zelq::presenter {

files::TFilesRules PresenterFileRules(std::function<QIcon(int)> iPicture,
                                      std::function<QMimeData*(const files::TServerFile&, const QString&)> iDrag,
                                      const QString& iDragMimeType) {
  files::TFilesRules r;
  r.Look = files::flPresenter;
  r.Top = "App";
  // Paths leave out the top folder: the server's App\Tour\Containers is Tour\Containers here.
  r.PathsWithTop = false;
  r.FormSubKeys = false;
  // The worksheet test expects both texts word for word.
  r.ExistsText = "File already exists.";
  r.OverwriteText = "File already exists. Overwrite?";
  // The "Menus" pictures of a folder and of a file.
  r.FolderPicture = 41;
  r.FilePicture = 17;
  r.ActionPictures = {{"MenuFilesBack", 24},  {"MenuFilesNew", 17}, {"MenuFilesRename", 65},
                      {"MenuFilesDelete", 5}, {"MenuBack", 24},     {"MenuRoot", 20}};
  // Left out by the caller, this and Drag are empty functions, which throw when called, so test
  // them first.
  r.Picture = std::move(iPicture);
  r.Drag = std::move(iDrag);
  r.DragMimeType = iDragMimeType;
  return r;
}

files::TServerFilesPane* NewWorkFiles(const files::TFilesRules& iRules, files::TServerAccess iAccess,
                                      files::TFilesPaneHooks iHooks, QWidget* iParent) {
  return new files::TServerFilesPane(iRules, std::move(iAccess), std::move(iHooks), "WorkFilesPane", iParent);
}

dialogs::TObjectsRules PresenterObjectsRules(std::function<QIcon(int)> iPicture, model::IUserPrompt* iPrompt,
                                             std::function<void(model::TFrame&, model::TComponent*)> iSelect,
                                             std::function<client::TIniStore()> iLoadStore,
                                             std::function<void(const client::TIniStore&)> iSaveStore) {
  // Fills all of r, so the presenter's own settings must come after it.
  dialogs::TObjectsRules r = dialogs::ObjectsRules(false, std::move(iPicture), iPrompt, std::move(iSelect),
                                                   std::move(iLoadStore), std::move(iSaveStore));
  r.ExpandPicture = 68;
  // The pages of a tabs control are listed by their captions.
  r.IsPage = components::IsPage;
  return r;
}

dialogs::TOverviewRules PresenterOverviewRules() {
  dialogs::TOverviewRules r;
  r.Studio = false;
  // The worksheet test passes this same name to its --ui-test run; change both together.
  r.FormName = "DesktopOverviewForm";
  return r;
}

}  // namespace zelq::presenter

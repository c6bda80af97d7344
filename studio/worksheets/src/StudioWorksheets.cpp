/*
 * Adapts the shared file, objects and overview windows to the studio. Each function fills in a
 * rules value or builds a pane from one, and keeps no state of its own, so what differs for the
 * studio is settled here and the behaviour stays in the shared kits.
 */
#include "zelq/studio/StudioWorksheets.h"

#include "PageControl/PageControl.h"

namespace zelq::studio {

files::TFilesRules StudioFileRules(std::function<QIcon(int)> iPicture,
                                   std::function<QMimeData*(const files::TServerFile&, const QString&)> iDrag,
                                   const QString& iDragMimeType) {
  files::TFilesRules r;
  r.Look = files::flStudio;
  r.Top = "Studio";
  r.PathsWithTop = true;
  r.FormSubKeys = true;
  r.ExistsText = "Name already exists.";
  r.OverwriteText = "Name already exists. Overwrite?";
  // A folder, and a worksheet as the frame's own picture.
  r.FolderPicture = 178;
  r.FilePicture = 210;
  // Keyed by the actions' names; the numbers, like the two above, are looked up through Picture.
  r.ActionPictures = {{"MenuFilesNew", 17}, {"MenuFilesOpen", 18}, {"MenuFilesDelete", 5}};
  r.Picture = std::move(iPicture);
  r.Drag = std::move(iDrag);
  r.DragMimeType = iDragMimeType;
  return r;
}

// iRules goes on by reference while the access and the hooks are moved in. The pane belongs to
// iParent or, without one, to the caller.
files::TServerFilesPane* NewWorkFilesFrame(const files::TFilesRules& iRules, files::TServerAccess iAccess,
                                           files::TFilesPaneHooks iHooks, QWidget* iParent) {
  return new files::TServerFilesPane(iRules, std::move(iAccess), std::move(iHooks), "WorkFilesFrame", iParent);
}

dialogs::TObjectsRules StudioObjectsRules(std::function<QIcon(int)> iPicture, model::IUserPrompt* iPrompt,
                                          std::function<void(model::TFrame&, model::TComponent*)> iSelect,
                                          std::function<client::TIniStore()> iLoadStore,
                                          std::function<void(const client::TIniStore&)> iSaveStore) {
  // Starts from the shared rules and then adds the studio's own test for pages.
  dialogs::TObjectsRules r = dialogs::ObjectsRules(true, std::move(iPicture), iPrompt, std::move(iSelect),
                                                   std::move(iLoadStore), std::move(iSaveStore));
  // The pages of a tabs control are listed by their captions.
  r.IsPage = components::IsPage;
  return r;
}

dialogs::TOverviewRules StudioOverviewRules() {
  dialogs::TOverviewRules r;
  r.Studio = true;
  r.FormName = "WinOverviewForm";
  return r;
}

}  // namespace zelq::studio

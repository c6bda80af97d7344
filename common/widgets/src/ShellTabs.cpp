/*
 * Keeps worksheets as tabs and opens, creates, saves and closes them, with FRules deciding
 * wherever programs differ. Commands act on the focused frame, so SaveAll and CloseAll make a tab
 * current before they call Save or Close. File names pass through FileNameOf before IndexOf looks
 * for an open tab, and ServerPathOf turns such a name into the path used for loading and saving.
 * Results are true when the caller may go on, which includes having nothing to close.
 */
#include "zelq/client/TextHelpers.h"
#include "zelq/data/WaitCursor.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/Shell.h"

namespace zelq::widgets {

// Each call reads the file anew into a separate store, so a change lasts only once it is handed to
// SaveStore.
client::TIniStore TShellGlobals::LoadStore() const {
  client::TIniStore store;
  store.LoadFile(SettingsFile.toStdString());
  return store;
}

void TShellGlobals::SaveStore(const client::TIniStore& iStore) const { iStore.SaveFile(SettingsFile.toStdString()); }

TShellTabs::TShellTabs(TShellGlobals& iGlobals, TTabRules iRules, const TGuiRegistry& iGui, QWidget* iParent)
    : TWorksheetTabs(iParent, iGui), FGlobals(iGlobals), FRules(std::move(iRules)) {}

// With the folder "Forms\" in file names, "Start" becomes "Forms\Start", and a second pass leaves
// that as it is. CommandNew relies on this, as New converts the name again.
QString TShellTabs::FileNameOf(const QString& iFile) const {
  const QString file = QString::fromStdString(client::SlashToBackslash(iFile.trimmed().toStdString()));
  if (!FRules.FolderInFileName || file.startsWith(FRules.Folder, Qt::CaseInsensitive)) return file;
  return FRules.Folder + file;
}

QString TShellTabs::ServerPathOf(const QString& iFileName) const {
  return FRules.FolderInFileName ? iFileName : FRules.Folder + iFileName;
}

QString TShellTabs::SettingsFileOf(const model::TFrame& iFrame) const {
  return model::TFrame::SettingsFile(FGlobals.WorksheetsFolder, QString::fromStdString(FGlobals.Connection.Database),
                                     iFrame.FileName());
}

bool TShellTabs::Load(const QString& iFile, bool iStart) {
  const QString file = FileNameOf(iFile);
  // An open file is not read again: its tab comes to the front, and iStart has no effect on it.
  if (const int open = IndexOf(file); open >= 0) {
    setCurrentIndex(open);
    return true;
  }
  std::unique_ptr<data::TKeptWait> wait;  // through every request of the load
  if (FRules.KeepWaitWhileLoading) wait = std::make_unique<data::TKeptWait>();
  auto frame = FRules.NewFrame();
  frame->SetFileName(file);
  // Taken before the move, which leaves the unique_ptr empty.
  model::TFrame* raw = frame.get();
  const int index = AddFrame(std::move(frame));
  data::TLoadSteps steps;
  steps.Prepare = FRules.Prepare;
  steps.UpdateCharts = FRules.UpdateCharts;
  steps.DirectRefreshClasses = FRules.DirectClasses;
  steps.AdoptName = [this, raw](const QString& iName) { return NameFree(raw, iName); };
  steps.LoadSettings = [this](model::TFrame& iFrame) { iFrame.LoadSettings(SettingsFileOf(iFrame), false); };
  if (!data::LoadFrameFile(*raw, ServerPathOf(file), FGlobals.Connection, FGlobals.Runner, FGlobals.Prompt, steps)) {
    RemoveAt(index);
    return false;
  }
  // Set before Loaded goes out, so its receivers already see the mark that Close tests later.
  raw->SetStart(iStart);
  emit Loaded(raw);
  return true;
}

bool TShellTabs::New(const QString& iFile) {
  const QString file = FileNameOf(iFile);
  if (const int open = IndexOf(file); open >= 0) {
    setCurrentIndex(open);
    return true;
  }
  auto frame = FRules.NewFrame();
  frame->SetFileName(file);
  if (FRules.InitNew) FRules.InitNew(*frame);
  model::TFrame* raw = frame.get();
  AddFrame(std::move(frame));
  emit raw->Rebuilt();
  // Save works on the focused frame, so this needs the new tab to be current. If saving fails, the
  // tab stays open.
  return Save();
}

bool TShellTabs::Save() {
  model::TFrame* f = FocusedFrame();
  if (!f) return false;
  if (!data::SaveFrameFile(*f, ServerPathOf(f->FileName()), FGlobals.Connection, FGlobals.Runner, FGlobals.Prompt))
    return false;
  // Cleared only after a successful write, so that Close still asks about a worksheet whose save
  // failed.
  f->SetModified(false);
  emit Saved();
  return true;
}

bool TShellTabs::SaveAs(const QString& iFile) {
  model::TFrame* f = FocusedFrame();
  if (!f) return false;
  const QString file = FileNameOf(iFile);
  if (!FRules.SaveAsOwnNameSaves && IndexOf(file) == currentIndex()) return true;
  return !RenameFocused(file) || Save();
}

bool TShellTabs::SaveAll() {
  const int keep = currentIndex();
  bool ok = true;
  for (int i = 0; i < count(); ++i) {
    setCurrentIndex(i);
    // Save stands first: with "ok && Save()" one failure would skip the saving of the remaining
    // tabs.
    ok = Save() && ok;  // a failure changes nothing for the others
  }
  setCurrentIndex(keep);
  return ok;
}

bool TShellTabs::Close(TCloseKind iKind) {
  model::TFrame* f = FocusedFrame();
  if (!f) return true;
  // True although the start worksheet stays open, so that CloseAll goes on with the other tabs.
  if (f->Start() && (iKind == ckNoStart || (iKind == ckDesigner && !FRules.StartClosesForDesigner()))) return true;
  if (f->Modified() && iKind != ckNoAsk && FRules.AsksToSave()) {
    // Answer 2 keeps the tab and stops a CloseAll, 0 saves first, and any other answer closes
    // without saving.
    const int answer = FGlobals.Prompt->Ask(model::LnStr(FRules.SaveQuestion), true);
    if (answer == 2) return false;
    if (answer == 0 && !Save() && FRules.StopWhenSaveFails) return false;
  }
  const int index = currentIndex();
  if (f->Value("LoadSaveSettings").toBool()) f->SaveSettings(SettingsFileOf(*f));
  RemoveAt(index);
  // Closing tab 3 activates tab 2; closing tab 0 activates the tab that moved into its place.
  if (FRules.ActivateTabBefore && count()) setCurrentIndex(std::max(0, index - 1));
  return true;
}

bool TShellTabs::CloseAll(TCloseKind iKind) {
  // From the last tab to the first, so that a removal does not shift the indexes still to come.
  // Tabs closed before a refusal stay closed.
  for (int i = count() - 1; i >= 0; --i) {
    setCurrentIndex(i);
    if (!Close(iKind)) return false;
  }
  return true;
}

void TShellTabs::AddModified() {
  if (model::TFrame* f = FocusedFrame()) f->AddModified();  // the frame's own rule decides
}
void TShellTabs::AddUndo() {
  if (model::TFrame* f = FocusedFrame()) f->AddUndo();
}
// The components an undo or a redo makes anew read their data again, as on Refresh.
void TShellTabs::Undo() {
  if (model::TFrame* f = FocusedFrame(); f && f->Undo()) f->Refresh(FRules.DirectClasses);
}
void TShellTabs::Redo() {
  if (model::TFrame* f = FocusedFrame(); f && f->Redo()) f->Refresh(FRules.DirectClasses);
}

}  // namespace zelq::widgets

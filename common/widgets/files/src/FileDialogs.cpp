/*
 * Runs the dialogs that choose, store and rename files in the server's folders. The open and save
 * dialogs share a base that builds the tree, leaves all folder moves to a TFolderBrowser and
 * converts between the paths callers use and the server's paths. LoadFile sets the starting folder
 * and fills the list, so it comes before exec(); after an accepted exec() the caller reads
 * Result(). The rename dialog has no tree and sends its request itself. TWorksheetDialogs wraps
 * this sequence for callers that only want a file path.
 */
#include "zelq/files/FileDialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "zelq/client/Requests.h"
#include "zelq/files/Breadcrumb.h"
#include "zelq/files/FolderBrowser.h"
#include "zelq/files/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::files {

using model::LnStr;
using widgets::Named;

// Tells whether a name may be sent to the server, and shows the reason when it may not. Without a
// prompt the refusal is silent, so callers must act on the returned value.
bool AcceptFileName(const QString& iName, model::IUserPrompt* iPrompt) {
  // Stays null for a result that the switch does not list; such a name is refused without a
  // message.
  const char* refusal = nullptr;
  switch (client::CheckFileName(iName.toStdString())) {
    case client::fnEmpty: refusal = "File name is empty."; break;
    case client::fnInvalid: refusal = "Invalid file name."; break;
    case client::fnOK: return true;
  }
  if (iPrompt && refusal) iPrompt->ShowMessage(LnStr(refusal));
  return false;
}

namespace {

QPushButton* Button(const char* iName, const char* iCaption, QWidget* iParent) {
  return Named(new QPushButton(LnStr(iCaption), iParent), iName, iCaption);
}

}  // namespace

// ---- both browsing dialogs ----

TServerFileDialog::TServerFileDialog(const TFilesRules& iRules, TServerAccess iAccess, const QString& iFormName,
                                     QWidget* iParent)
    : QDialog(iParent), FRules(iRules), FAccess(std::move(iAccess)), FFormName(iFormName) {
  // The look decides which path display exists: the studio gets the breadcrumb bar, the other look
  // a tool bar and a read-only path line.
  const bool studio = FRules.Look == flStudio;
  setObjectName(iFormName);
  FLayout = new QVBoxLayout(this);
  if (studio) {
    EditDirectory = new TBreadcrumbBar(this);
    FLayout->addWidget(EditDirectory);
  } else {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The menu bar's two entries with their pictures and captions.
    MenuBar = Named(new QToolBar(this), "MenuBar");
    MenuBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    MenuBar->setIconSize(QSize(16, 16));
    MenuBack = MenuBar->addAction(LnStr("Back"));
    MenuBack->setObjectName("MenuBack");
    MenuRoot = MenuBar->addAction(LnStr("Root"));
    MenuRoot->setObjectName("MenuRoot");
    SetPicture(FRules, MenuBack);
    SetPicture(FRules, MenuRoot);
    connect(MenuBack, &QAction::triggered, this, &TServerFileDialog::GoBack);
    connect(MenuRoot, &QAction::triggered, this, &TServerFileDialog::GoRoot);
    FLayout->setMenuBar(MenuBar);
    EditPath = Named(new QLineEdit(this), "EditPath", "Path");
    EditPath->setEnabled(false);
    EditPath->setAlignment(Qt::AlignCenter);
    FLayout->addWidget(EditPath);
  }
  Tree = Named(new QTreeView(this), studio ? "Tree" : "TreeView");
  Tree->setSelectionMode(QAbstractItemView::SingleSelection);
  // The browser needs the tree and the bar to exist already, and it installs the model on the
  // tree. The path callback tests EditPath because the studio look does not create it.
  FBrowser = new TFolderBrowser(
      FRules, FAccess, *Tree, EditDirectory,
      [this](const QString& iPath) {
        if (EditPath) EditPath->setText(iPath);
      },
      this);
  FModel = FBrowser->Model();
  connect(Tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) { DoubleClicked(i); });
  FLayout->addWidget(Tree, 1);
  FButtons = new QHBoxLayout;
  FButtons->addStretch(1);
  ButtonOK = Button("ButtonOK", "OK", this);
  ButtonCancel = Button("ButtonCancel", "Cancel", this);
  ButtonOK->setDefault(true);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  FButtons->addWidget(ButtonOK);
  FButtons->addWidget(ButtonCancel);
  FLayout->addLayout(FButtons);
  // This size holds only while the store has no section for the form; LoadFormPlace below replaces
  // it otherwise.
  resize(studio ? 560 : 420, studio ? 420 : 480);
  if (FAccess.LoadStore) {
    const client::TIniStore store = FAccess.LoadStore();
    LoadFormPlace(*this, store, PlaceSection(FFormName, FRules.FormSubKeys));
    // Column widths can be restored only now, because the columns come from the model that the
    // browser has installed.
    if (FRules.FormSubKeys) LoadTreeLayout(*Tree, FModel->ColumnNames(), store, TreeSection(FFormName, "Tree"));
  }
}

TServerFileDialog::~TServerFileDialog() = default;

// OK, Cancel and closing the window all end here, so the placement is stored whatever the outcome.
// The store is loaded afresh and written back whole, which keeps entries that others have changed
// while the dialog was open.
void TServerFileDialog::done(int iResult) {
  if (FAccess.LoadStore && FAccess.SaveStore) {
    client::TIniStore store = FAccess.LoadStore();
    SaveFormPlace(*this, store, PlaceSection(FFormName, FRules.FormSubKeys));
    if (FRules.FormSubKeys) SaveTreeLayout(*Tree, FModel->ColumnNames(), store, TreeSection(FFormName, "Tree"));
    FAccess.SaveStore(store);
  }
  QDialog::done(iResult);
}

const TFolderPath& TServerFileDialog::Folder() const { return FBrowser->Folder(); }
void TServerFileDialog::ListFolder() { FBrowser->List(); }
void TServerFileDialog::EnterFolder(const QString& iName) { FBrowser->Enter(iName); }
void TServerFileDialog::GoBack() { FBrowser->Up(); }
void TServerFileDialog::GoRoot() { FBrowser->Top(); }
void TServerFileDialog::BreadcrumbSelected(int iIndex) { FBrowser->CutBelow(iIndex); }
const TServerFile* TServerFileDialog::Focused() const { return FBrowser->Focused(); }

// Moves to the folder that holds iPath, without listing it, and returns the last part of the path.
// With an empty path and iRoot false the current folder stays as it is; with iRoot true it becomes
// the top.
QString TServerFileDialog::TakeFolderOf(const QString& iPath, bool iRoot) {
  if (iRoot) FBrowser->Folder().Clear();
  QString name;
  if (!iPath.isEmpty()) FBrowser->Folder().SetToFolderOf(iPath, &name);
  return name;
}

// Builds the path handed to the caller. With Top "Work", folder "A" and name "x", it is "Work\A\x"
// when PathsWithTop is set and "A\x" when it is not.
QString TServerFileDialog::ResultOf(const QString& iName) const {
  const QString relative = FBrowser->Folder().RelativePath(iName);
  return FRules.PathsWithTop ? FRules.Top + "\\" + relative : relative;
}

// Takes a path in the form ResultOf gives and adds the top folder only if it is not yet there, so
// both forms above lead to "Work\A\x".
QString TServerFileDialog::ServerPathOf(const QString& iRelative) const {
  return FRules.PathsWithTop ? iRelative : FRules.Top + "\\" + iRelative;
}

// ---- open ----

TOpenFileDialog::TOpenFileDialog(const TFilesRules& iRules, TServerAccess iAccess, QWidget* iParent)
    : TServerFileDialog(iRules, std::move(iAccess), "DesignLoadFileForm", iParent) {
  setWindowTitle(LnStr("Open"));
  setAccessibleName("Open");
  ButtonNone = Button("ButtonNone", "None", this);
  FButtons->insertWidget(0, ButtonNone);
  connect(ButtonNone, &QPushButton::clicked, this, &TOpenFileDialog::DoNone);
  connect(ButtonOK, &QPushButton::clicked, this, &TOpenFileDialog::DoOK);
}

// iNone keeps the button that accepts with no file. Without it the button is deleted for good, so
// a later call on the same dialog cannot bring it back.
void TOpenFileDialog::LoadFile(const QString& iFocused, bool iRoot, bool iNone) {
  TakeFolderOf(iFocused, iRoot);
  if (!iNone && ButtonNone) {
    delete ButtonNone;
    ButtonNone = nullptr;
  }
  ListFolder();
}

void TOpenFileDialog::DoOK() {
  const TServerFile* e = Focused();
  if (!e) {
    if (FAccess.Prompt) FAccess.Prompt->ShowMessage(LnStr("Nothing selected."));
    return;
  }
  // OK on a folder does nothing; folders are entered by a double click.
  if (e->Folder) return;
  // The result must be set before accept(), because the caller reads it as soon as exec() returns.
  // PathOf already adds the top folder where the rules ask for it.
  FResult = FModel->PathOf(*e);
  accept();
}

// An empty result with an accepted dialog means "no file", which the caller can tell from Cancel
// by the dialog code.
void TOpenFileDialog::DoNone() {
  FResult.clear();
  accept();
}

void TOpenFileDialog::DoubleClicked(const QModelIndex& iIndex) {
  const TServerFile* e = FModel->Entry(iIndex);
  if (!e) return;
  if (e->Folder) {
    EnterFolder(e->Name);
    return;
  }
  // DoOK reads the tree's current entry, so the clicked row is made current first.
  Tree->setCurrentIndex(iIndex);
  DoOK();
}

// ---- save ----

TSaveFileDialog::TSaveFileDialog(const TFilesRules& iRules, TServerAccess iAccess, QWidget* iParent)
    : TServerFileDialog(iRules, std::move(iAccess), "DesignSaveFileForm", iParent) {
  setWindowTitle(LnStr("Save"));
  setAccessibleName("Save");
  auto* row = new QHBoxLayout;
  LabelName = Named(new QLabel(LnStr("Name"), this), "LabelName", "Name");
  EditName = Named(new QLineEdit(this), "EditName", "Name");
  LabelName->setBuddy(EditName);
  row->addWidget(LabelName);
  row->addWidget(EditName, 1);
  // The button row is the last item of the layout, so the name row goes in just above it.
  FLayout->insertLayout(FLayout->count() - 1, row);
  connect(ButtonOK, &QPushButton::clicked, this, &TSaveFileDialog::DoOK);
  // In the studio look the name follows the current row, so the arrow keys change it too; in the
  // other look only a click does. The selection model belongs to the installed model, so this
  // connection relies on the base constructor having created the browser.
  if (FRules.Look == flStudio)
    connect(Tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) { EntryChosen(i); });
  else
    connect(Tree, &QTreeView::clicked, this, [this](const QModelIndex& i) {
      EntryChosen(i);
      if (FModel->Entry(i) && !FModel->Entry(i)->Folder) EditName->setFocus();
    });
}

// iSaveAs does more than choose the caption: it lets DoOK offer to overwrite an existing file and
// lets a double click on a file store at once. An empty iPath leaves the name empty.
void TSaveFileDialog::LoadFile(const QString& iPath, bool iSaveAs, bool iRoot) {
  FSaveAs = iSaveAs;
  const char* caption = iSaveAs ? "Save As" : "New";
  setWindowTitle(LnStr(caption));
  setAccessibleName(caption);
  EditName->setText(TakeFolderOf(iPath, iRoot));
  ListFolder();
  // The whole proposed name is selected, so typing replaces it.
  EditName->selectAll();
  EditName->setFocus();
}

void TSaveFileDialog::EntryChosen(const QModelIndex& iIndex) {
  const TServerFile* e = FModel->Entry(iIndex);
  // A folder leaves the name alone, so a typed name survives browsing.
  if (e && !e->Folder) EditName->setText(e->Name);
}

void TSaveFileDialog::DoubleClicked(const QModelIndex& iIndex) {
  const TServerFile* e = FModel->Entry(iIndex);
  if (!e) return;
  if (e->Folder) {
    EnterFolder(e->Name);
    return;
  }
  // For a new file an existing name would be refused anyway, so a double click only leaves that
  // name in the edit.
  if (!FSaveAs) return;
  Tree->setCurrentIndex(iIndex);
  DoOK();
}

// Checks the name locally, then asks the server whether it is taken, and accepts only when the
// name is free or the user agrees to overwrite. Each other way out leaves the dialog open with the
// typed name.
void TSaveFileDialog::DoOK() {
  // Outer spaces are cut before the check, so " x " is stored as "x" and a name of spaces counts
  // as empty.
  const QString name = EditName->text().trimmed();
  model::IUserPrompt* prompt = FAccess.Prompt;
  auto refuse = [&](const QString& iText) {
    if (prompt) prompt->ShowMessage(LnStr(iText));
    EditName->setFocus();
  };
  if (!AcceptFileName(name, prompt)) {
    EditName->setFocus();
    return;
  }
  const QString result = ResultOf(name);
  if (!FAccess.Connection || !FAccess.Runner) return;
  client::TCommand check(*FAccess.Connection, true);
  check.Input() = client::CheckFileRequest(ServerPathOf(result).toStdString());
  // Whether the name is taken must be known: a failed check (shown by the runner) stores nothing.
  if (!FAccess.Runner->RunFor(check, true, model::RequestSourceOf(this))) return;
  if (check.Table().Value(0, "Exists").AsBoolean()) {
    if (!FSaveAs) {
      refuse(FRules.ExistsText);
      return;
    }
    // Only the answer 0 means consent. Without a prompt nobody can agree, so an existing file is
    // not overwritten.
    if (!prompt || prompt->Ask(LnStr(FRules.OverwriteText), false) != 0) return;
  }
  FResult = result;
  accept();
}

// ---- rename ----

TRenameFileDialog::TRenameFileDialog(const TFilesRules& iRules, TServerAccess iAccess, const QString& iFormName,
                                     QWidget* iParent)
    : QDialog(iParent), FRules(iRules), FAccess(std::move(iAccess)), FFormName(iFormName) {
  Named(this, iFormName, "Rename");
  setWindowTitle(LnStr("Rename"));
  if (FRules.Look == flPresenter) setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Makes one label and edit pair, hands both back through the reference parameters and places
  // them in the given grid row.
  auto row = [&](int iRow, QLabel*& oLabel, QLineEdit*& oEdit, const char* iLabel, const char* iLabelText,
                 const char* iEdit) {
    oLabel = Named(new QLabel(LnStr(iLabelText), this), iLabel, iLabelText);
    oEdit = Named(new QLineEdit(this), iEdit, iLabelText);
    oLabel->setBuddy(oEdit);
    grid->addWidget(oLabel, iRow, 0);
    grid->addWidget(oEdit, iRow, 1);
  };
  row(0, LabelDirectory, EditDirectory, "LabelDirectory", "Directory", "EditDirectory");
  row(1, LabelOld, EditOld, "LabelOld", "Old Name", "EditOld");
  row(2, LabelNew, EditNew, "LabelNew", "New Name", "EditNew");
  EditDirectory->setEnabled(false);
  EditOld->setEnabled(false);
  // The characters that the request lines use for their own purposes cannot be typed.
  EditNew->setValidator(new QRegularExpressionValidator(QRegularExpression("[^=\\[\\]]*"), EditNew));
  layout->addLayout(grid);
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ButtonOK = Button("ButtonOK", "OK", this);
  ButtonCancel = Button("ButtonCancel", "Cancel", this);
  ButtonOK->setDefault(true);
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons);
  connect(ButtonOK, &QPushButton::clicked, this, &TRenameFileDialog::DoOK);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(420, 170);
  if (FAccess.LoadStore) LoadFormPlace(*this, FAccess.LoadStore(), PlaceSection(FFormName, FRules.FormSubKeys));
}

// Splits the path at its last separator: "A/B/x" gives directory "A\B" and old name "x", and a
// bare "x" gives an empty directory. FFile keeps the full path with backslashes for the request.
void TRenameFileDialog::LoadFile(const QString& iFile) {
  FFile = QString(iFile).replace('/', '\\');
  const int cut = FFile.lastIndexOf('\\');
  FDirectory = cut < 0 ? QString() : FFile.left(cut);
  const QString name = cut < 0 ? FFile : FFile.mid(cut + 1);
  EditDirectory->setText(FDirectory);
  EditOld->setText(name);
  EditNew->setText(name);
  EditNew->selectAll();
  EditNew->setFocus();
}

void TRenameFileDialog::DoOK() {
  ButtonOK->setFocus();
  const QString name = EditNew->text().trimmed();
  if (!AcceptFileName(name, FAccess.Prompt)) return;
  if (!FAccess.Connection || !FAccess.Runner) return;
  // The request takes the full server path of the old file but only the bare new name, so a rename
  // stays in the same folder.
  const QString server = FRules.PathsWithTop ? FFile : FRules.Top + "\\" + FFile;
  client::TCommand rename(*FAccess.Connection, true);
  rename.Input() = client::RenameFileRequest(server.toStdString(), name.toStdString());
  if (!FAccess.Runner->RunFor(rename, true, model::RequestSourceOf(this))) return;
  int file = -1;
  // The path reported by the server wins when the reply is exactly one record with a "File"
  // column. Otherwise the path is put together here: directory "A" and name "y" give "A\y", and
  // with no directory it is just "y".
  FResult = rename.Table().RecordCount() == 1 && rename.Table().FindIndex("File", file)
                ? QString::fromStdString(rename.Table().Value(0, file).AsString())
                : (FDirectory.isEmpty() ? name : FDirectory + "\\" + name);
  accept();
}

// Saves the placement on OK and on Cancel alike. There is no tree here, so only the form's section
// is written.
void TRenameFileDialog::done(int iResult) {
  if (FAccess.LoadStore && FAccess.SaveStore) {
    client::TIniStore store = FAccess.LoadStore();
    SaveFormPlace(*this, store, PlaceSection(FFormName, FRules.FormSubKeys));
    FAccess.SaveStore(store);
  }
  QDialog::done(iResult);
}

}  // namespace zelq::files

namespace zelq::files {

// Returns false on Cancel and leaves oFile untouched. The flags choose the "New" behaviour, where
// a taken name is refused, and start from the top folder when the proposal is empty.
bool TWorksheetDialogs::AskNew(const QString& iProposal, QString& oFile) {
  TSaveFileDialog dialog(FRules, FAccess, FWindow);
  dialog.LoadFile(iProposal, false, true);
  if (dialog.exec() != QDialog::Accepted) return false;
  oFile = dialog.Result();
  return true;
}

// Differs from AskNew in the first flag: an existing file may be overwritten after a question.
bool TWorksheetDialogs::AskSaveAs(const QString& iFocused, QString& oFile) {
  TSaveFileDialog dialog(FRules, FAccess, FWindow);
  dialog.LoadFile(iFocused, true, true);
  if (dialog.exec() != QDialog::Accepted) return false;
  oFile = dialog.Result();
  return true;
}

bool TWorksheetDialogs::AskOpen(const QString& iFocused, QString& oFile) {
  TOpenFileDialog dialog(FRules, FAccess, FWindow);
  // The last flag removes the "None" button, so an accepted dialog here stands for a chosen file.
  dialog.LoadFile(iFocused, true, false);
  if (dialog.exec() != QDialog::Accepted) return false;
  oFile = dialog.Result();
  return true;
}

}  // namespace zelq::files

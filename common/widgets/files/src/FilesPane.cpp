/*
 * Shows the server's files in a pane with a tool bar and a tree, and lets the user open, create,
 * rename, delete and drag them. Opening and creating go out through the hooks, while renaming and
 * deleting send requests to the server and then list the folder again. The folder and its list
 * belong to a TFolderBrowser, which the pane steers. Messenger ties the pane to the connection:
 * logon and updates list the folder, logoff empties the tree. The look in the rules decides which
 * controls exist, so members of the other look are tested before use.
 */
#include "zelq/files/FilesPane.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "zelq/client/Requests.h"
#include "zelq/files/Breadcrumb.h"
#include "zelq/files/FileDialogs.h"
#include "zelq/files/FolderBrowser.h"
#include "zelq/files/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::files {

using model::LnStr;
using widgets::Named;

TServerFilesPane::TServerFilesPane(const TFilesRules& iRules, TServerAccess iAccess, TFilesPaneHooks iHooks,
                                   const QString& iName, QWidget* iParent)
    : QWidget(iParent), FRules(iRules), FAccess(std::move(iAccess)), FHooks(std::move(iHooks)) {
  const bool studio = FRules.Look == flStudio;
  Named(this, iName, "Worksheets");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  MenuBar = Named(new QToolBar(this), studio ? "BarFiles" : "MenuBarFiles", "Files");
  MenuBar->setIconSize(QSize(16, 16));
  // The four captions fit the pane's width side by side.
  MenuBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Creates one tool bar entry. The object name is set before SetPicture, which uses it to find
  // the picture.
  auto add = [this](const char* iAction, const char* iCaption, void (TServerFilesPane::*iSlot)()) {
    QAction* a = MenuBar->addAction(LnStr(iCaption));
    a->setObjectName(iAction);
    a->setToolTip(LnStr(iCaption));
    SetPicture(FRules, a);
    connect(a, &QAction::triggered, this, iSlot);
    return a;
  };
  if (!studio) MenuFilesBack = add("MenuFilesBack", "Back", &TServerFilesPane::DeletePath);
  MenuFilesNew = add("MenuFilesNew", "New", &TServerFilesPane::NewFile);
  if (studio) MenuFilesOpen = add("MenuFilesOpen", "Open", &TServerFilesPane::OpenFile);
  MenuFilesRename = add("MenuFilesRename", "Rename", &TServerFilesPane::RenameFile);
  MenuFilesDelete = add("MenuFilesDelete", "Delete", &TServerFilesPane::DeleteFile);
  layout->addWidget(MenuBar);
  if (studio) {
    EditDirectory = new TBreadcrumbBar(this);
    layout->addWidget(EditDirectory);
  } else {
    LabelFilesPath = Named(new QLabel(FRules.Top, this), "LabelFilesPath", "Path");
    layout->addWidget(LabelFilesPath);
  }
  Tree = Named(new QTreeView(this), studio ? "Tree" : "WorkFiles");
  // The browser installs the model on the tree, so the column widths below can be restored only
  // after it. It accepts a missing bar in the look that shows the path in a label instead.
  FBrowser = new TFolderBrowser(
      FRules, FAccess, *Tree, EditDirectory,
      [this](const QString& iPath) {
        if (LabelFilesPath) LabelFilesPath->setText(iPath);
      },
      this);
  FModel = FBrowser->Model();
  Tree->setSelectionMode(studio ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  // Nodes go out onto worksheets; nothing is rearranged inside the tree.
  Tree->setDragEnabled(bool(FRules.Drag));
  Tree->setDragDropMode(FRules.Drag ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
  if (studio) {
    PopupFiles = Named(new QMenu(this), "PopupFiles");
    for (const auto& [name, caption, slot] :
         {std::tuple{"PopupFilesRename", "Rename", &TServerFilesPane::RenameFile},
          std::tuple{"PopupFilesDelete", "Delete", &TServerFilesPane::DeleteFile}}) {
      QAction* a = PopupFiles->addAction(LnStr(caption));
      a->setObjectName(name);
      connect(a, &QAction::triggered, this, slot);
    }
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested point is in viewport coordinates, so it is mapped from the viewport and not
    // from the tree.
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& iAt) { PopupFiles->popup(Tree->viewport()->mapToGlobal(iAt)); });
    if (FAccess.LoadStore)
      LoadTreeLayout(*Tree, FModel->ColumnNames(), FAccess.LoadStore(), "Frame\\" + objectName() + "\\Tree");
  }
  connect(Tree, &QTreeView::doubleClicked, this, &TServerFilesPane::NodeDoubleClicked);
  layout->addWidget(Tree, 1);
  UpdateButtons();
}

TServerFilesPane::~TServerFilesPane() = default;

// Writes into the caller's store and does not save it; the caller does that. The section contains
// the pane's object name and must match the one the constructor reads.
void TServerFilesPane::SaveLayout(client::TIniStore& ioStore) const {
  if (FRules.Look == flStudio)
    SaveTreeLayout(*Tree, FModel->ColumnNames(), ioStore, "Frame\\" + objectName() + "\\Tree");
}

const TFolderPath& TServerFilesPane::Folder() const { return FBrowser->Folder(); }

void TServerFilesPane::UpdateFiles() { FBrowser->List(); }

bool TServerFilesPane::FocusedKind(QString& oKind) const {
  QString name, file;
  return FocusedKindName(oKind, name, file);
}

// Describes the current entry and returns false with all three outputs emptied when there is none.
// oFile has the form callers use, which may lack the top folder; ServerPathOf turns it into the
// server's path.
bool TServerFilesPane::FocusedKindName(QString& oKind, QString& oName, QString& oFile) const {
  const TServerFile* e = FBrowser->Focused();
  if (!e) {
    oKind.clear();
    oName.clear();
    oFile.clear();
    return false;
  }
  oKind = e->Folder ? "Directory" : "File";
  oName = e->Name;
  oFile = FModel->PathOf(*e);
  return true;
}

QString TServerFilesPane::ServerPathOf(const QString& iPath) const {
  return FRules.PathsWithTop ? iPath : FRules.Top + "\\" + iPath;
}

// Proposes a translated "New" in the current folder and leaves the rest to the hook. With Top
// "Work" and folder "A" the proposal is "A\New", or "Work\A\New" when PathsWithTop is set.
void TServerFilesPane::NewFile() {
  if (!FHooks.New) return;
  const QString relative = FBrowser->Folder().RelativePath(LnStr("New"));
  FHooks.New(FRules.PathsWithTop ? FRules.Top + "\\" + relative : relative);
}

void TServerFilesPane::OpenFile() {
  const TServerFile* e = FBrowser->Focused();
  // A folder is ignored here, unlike in NodeDoubleClicked, which enters it.
  if (e && !e->Folder && FHooks.Open) FHooks.Open(FModel->PathOf(*e));
}

void TServerFilesPane::RenameFile() {
  // Outside the studio look the current row counts only while it is also selected, so a row that
  // merely kept the focus is not renamed.
  const QModelIndex focused = FRules.Look == flStudio || Tree->selectionModel()->isSelected(Tree->currentIndex())
                                  ? Tree->currentIndex()
                                  : QModelIndex();
  const TServerFile* e = FModel->Entry(focused);
  if (!e) return;
  TRenameFileDialog dialog(FRules, FAccess, FRules.Look == flStudio ? "DatabaseRenameFileForm" : "DesignRenameFileForm",
                           window());
  // The entry points into the model's list, which a new listing replaces, so its path is taken
  // before the dialog runs and the pointer is not used afterwards.
  dialog.LoadFile(FModel->PathOf(*e));
  if (dialog.exec() == QDialog::Accepted) UpdateFiles();
}

void TServerFilesPane::DeleteFile() {
  std::vector<std::string> files;
  QModelIndexList rows = Tree->selectionModel()->selectedRows();
  // The selection model does not promise row order. Sorting sends the files in the order shown:
  // rows selected as 5, then 2, go out as 2, 5.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  for (const QModelIndex& i : rows)
    if (const TServerFile* e = FModel->Entry(i)) files.push_back(ServerPathOf(FModel->PathOf(*e)).toStdString());
  // The paths are collected as strings before the question, so a list that changes while it is
  // open does not change what gets deleted.
  if (files.empty() || !FAccess.Prompt || !FAccess.Connection || !FAccess.Runner) return;
  if (FAccess.Prompt->Ask(LnStr("Delete file/directory?"), false) != 0) return;
  client::TCommand command(*FAccess.Connection, true);
  // All selected entries travel in one request, and the tree is listed again only when it
  // succeeds.
  command.Input() = client::DeleteFilesRequest(files);
  if (FAccess.Runner->RunFor(command, true, model::RequestSourceOf(this))) UpdateFiles();
}

// Removes the last name from the shown path, going one folder up; nothing is deleted on the
// server.
void TServerFilesPane::DeletePath() { FBrowser->Up(); }

void TServerFilesPane::ClearPath() { FBrowser->Top(); }

void TServerFilesPane::NodeDoubleClicked(const QModelIndex& iIndex) {
  const TServerFile* e = FModel->Entry(iIndex);
  if (!e) return;
  if (e->Folder) {
    FBrowser->Enter(e->Name);
    return;
  }
  if (FHooks.Open) FHooks.Open(FModel->PathOf(*e));
}

// Reads the designer state and the connection at the moment of the call, so a change in either
// shows only after another call. A missing Designer hook counts as not being a designer. Only the
// studio look hides its entries; both looks disable them without an active connection.
void TServerFilesPane::UpdateButtons() {
  const bool designer = FHooks.Designer && FHooks.Designer();
  const bool on = FAccess.Connection && FAccess.Connection->Active();
  for (QAction* a : MenuBar->actions()) {
    if (FRules.Look == flStudio && a->isVisible() != designer) a->setVisible(designer);
    if (a->isEnabled() != on) a->setEnabled(on);
  }
}

void TServerFilesPane::Messenger(const model::TMessenger& iNotice) {
  // Outside designer mode notices are ignored, so the tree is neither filled nor emptied by them.
  if (!FHooks.Designer || !FHooks.Designer()) return;
  switch (iNotice.Kind) {
    case model::mkDatabaseLogon:
      UpdateButtons();
      // The bar exists only in the studio look, which starts again at the top on logon; the other
      // look lists the folder it was in. The folder must be set before UpdateFiles, which asks for
      // the current one.
      if (EditDirectory) FBrowser->Folder().Clear();
      UpdateFiles();
      break;
    case model::mkDatabaseLogoff:
      FModel->Clear();
      UpdateButtons();
      if (EditDirectory) {
        FBrowser->Folder().Clear();
        // Only the path display is refreshed, since after logoff there is no server to list from.
        FBrowser->ShowFolder();
      }
      break;
    case model::mkDatabaseUpdate: UpdateFiles(); break;
    default: break;
  }
}

}  // namespace zelq::files

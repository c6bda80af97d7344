#pragma once
// The files pane of the main window: the worksheet files below the program's top folder, one
// folder at a time, for users with designer rights. The studio's TWorkFilesFrame has the bar
// "Files" (New, Open, Rename, Delete), the breadcrumb bar and a tree of several columns with
// several nodes selectable; the presenter's has the bar MenuBarFiles (Back, New, Rename,
// Delete), the path label LabelFilesPath and the tree TWorkFiles. A double click enters a
// folder or opens a file; nodes are dragged onto worksheets with the data the rules give.
// Log-on lists the folder, log-off empties the tree, mkDatabaseUpdate lists it again.
// User-interface thread only.
#include <QWidget>
#include <functional>

#include "zelq/files/ServerFiles.h"
#include "zelq/model/Messenger.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QTreeView;

namespace zelq::files {

class TBreadcrumbBar;
class TFolderBrowser;

// What the pane asks of its window.
struct TFilesPaneHooks {
  std::function<void(const QString& iProposal)> New;  // a new worksheet, proposed folder and name
  std::function<void(const QString& iFile)> Open;     // open a worksheet file
  std::function<bool()> Designer;                     // the user has designer rights
};

class TServerFilesPane : public QWidget, public model::IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  // iName: the pane's objectName, also where the studio keeps its tree's layout ("Frame\" +
  // iName).
  TServerFilesPane(const TFilesRules& iRules, TServerAccess iAccess, TFilesPaneHooks iHooks, const QString& iName,
                   QWidget* iParent = nullptr);
  ~TServerFilesPane() override;
  const TFolderPath& Folder() const;
  TServerFilesModel* Model() const { return FModel; }

  // Lists the folder shown again.
  void UpdateFiles();
  // The tree's layout into the store, where the pane reads it when made (the studio's); the
  // window calls it when it closes.
  void SaveLayout(client::TIniStore& ioStore) const;
  // The focused node's kind ("Directory", "File"); false when none is focused.
  bool FocusedKind(QString& oKind) const;
  // Kind, name and path of the focused node; false (all empty) when none.
  bool FocusedKindName(QString& oKind, QString& oName, QString& oFile) const;

  // The commands.
  void NewFile();
  void OpenFile();
  void RenameFile();
  void DeleteFile();
  // One folder up (nothing at the top) or to the top, listed again.
  void DeletePath();
  void ClearPath();
  void NodeDoubleClicked(const QModelIndex& iIndex);

  void Messenger(const model::TMessenger& iNotice) override;

  QToolBar* MenuBar = nullptr;  // "BarFiles" (the studio) or "MenuBarFiles"
  QAction *MenuFilesBack = nullptr, *MenuFilesNew = nullptr, *MenuFilesOpen = nullptr, *MenuFilesRename = nullptr,
          *MenuFilesDelete = nullptr;
  QMenu* PopupFiles = nullptr;  // the studio's: Rename, Delete
  TBreadcrumbBar* EditDirectory = nullptr;
  QLabel* LabelFilesPath = nullptr;
  QTreeView* Tree = nullptr;

private:
  void UpdateButtons();
  QString ServerPathOf(const QString& iPath) const;
  const TFilesRules& FRules;
  TServerAccess FAccess;
  TFilesPaneHooks FHooks;
  TFolderBrowser* FBrowser = nullptr;
  TServerFilesModel* FModel = nullptr;
};

}  // namespace zelq::files

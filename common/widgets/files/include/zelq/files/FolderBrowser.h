#pragma once
// The folder that a files pane or a browsing dialog shows, with its tree: listing it, moving
// into a folder, one level up, to the top, or to a node of the studio's breadcrumb bar, and
// showing where it is (the breadcrumb's nodes, or the presenter's path text). The pane and the
// dialogs own their widgets; the browser sets the tree up and drives it. User-interface thread
// only.
#include <QObject>
#include <functional>

#include "zelq/files/ServerFiles.h"

class QTreeView;

namespace zelq::files {

class TBreadcrumbBar;

class TFolderBrowser : public QObject {
  Q_OBJECT
public:
  // iBar: the studio's breadcrumb (null for the presenter); iShowPath: shows the server path of
  // the folder after every listing (the presenter's path box or label; may be null).
  TFolderBrowser(const TFilesRules& iRules, TServerAccess iAccess, QTreeView& iTree, TBreadcrumbBar* iBar,
                 std::function<void(const QString&)> iShowPath, QObject* iParent);
  TFolderPath& Folder() { return FFolder; }
  const TFolderPath& Folder() const { return FFolder; }
  TServerFilesModel* Model() const { return FModel; }
  const TServerFilesModel& Files() const { return *FModel; }

  // Lists the folder shown again (emptied while it reads).
  void List();
  void Enter(const QString& iName);
  void Up();
  void Top();
  // The breadcrumb's node iLevel chosen: the nodes below it go and that folder is listed;
  // nothing when it was the deepest.
  void CutBelow(int iLevel);
  // The entry of the tree's current node; null when none.
  const TServerFile* Focused() const;
  // The breadcrumb follows the folder (after the folder was set by other means).
  void ShowFolder();

private:
  // The breadcrumb's top node.
  QString TopText() const;
  const TFilesRules& FRules;
  TServerAccess FAccess;
  QTreeView& FTree;
  TBreadcrumbBar* FBar;
  std::function<void(const QString&)> FShowPath;
  TFolderPath FFolder;
  TServerFilesModel* FModel;
};

}  // namespace zelq::files

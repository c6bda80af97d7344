#pragma once
// The item permission windows TDatabaseItemUserPermissionsForm and
// TDatabaseItemRolePermissionsForm: they restrict the permission of users (roles) on one
// dimension to a list of items and tree sums, picked from the dimension's items or one of its
// trees by double click or drag, and send the list for every name with one request on OK. With
// several names the list starts empty, and OK on a list nobody touched sends nothing (each
// name keeps its own entries); with one name a list that could not be loaded is not sent back
// (OK stays off). User-interface thread only.
#include <QDialog>

#include "zelq/client/AccessLines.h"
#include "zelq/studio/AdminFrame.h"

class QActionGroup;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelq::studio {

class TItemPermissionsForm : public QDialog {
  Q_OBJECT
public:
  TItemPermissionsForm(client::TPermissionOwner iOwner, const QString& iName, QWidget* iParent);
  void LoadPermissions(const QString& iDimension, const QStringList& iNames);
  // The number of entries the list held when OK closed the window.
  int DialogResultNumber() const { return FResultNumber; }
  // The entries in the list's order.
  std::vector<client::TPermissionEntry> Entries() const;

  // The item grid's and the tree's selections as entries.
  void AddItems();
  void AddNodes();
  bool LoadItems();
  void LoadTree();
  void MenuItemsNewClick();
  void MenuPermissionsDeleteClick();
  void ChooseTree(const QString& iTree);
  void ChooseMaxRecords(int iIndex);
  void ButtonOKClick();

  QTabWidget* PageControlItems;
  QSplitter* Splitter;
  QToolBar *BarItems, *BarTrees, *BarPermissions;
  QAction *MenuItemsNew, *MenuItemsRefresh, *MenuTreesExpand, *MenuTreesCollapse, *MenuPermissionsDelete;
  QToolButton *MenuItemsMaxRecords, *MenuTrees;
  QMenu *PopupMaxRecords, *PopupTrees, *PopupPermissions;
  QActionGroup* MaxRecordsGroup;
  QLineEdit* EditFind;
  QTreeWidget *GridItems, *TreeItems, *TreePermissions;
  QPushButton *ButtonOK, *ButtonCancel;
  QString Tree() const { return FTree; }
  bool Fixed() const { return FFixed; }

protected:
  void done(int iResult) override;
  void keyPressEvent(QKeyEvent* iEvent) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  QString Section() const { return "Form\\" + objectName(); }
  void LoadTrees();
  void LoadEntries();
  void UpdateTreesMenu();
  // Adds the entry unless the list holds it; the entry, or null when it was there.
  QTreeWidgetItem* Add(const client::TPermissionEntry& iEntry, const QStringList& iCaptions);
  void Added(QTreeWidgetItem* iLast);
  client::TPermissionOwner FOwner;
  QString FDimension, FTree;
  QStringList FNames, FTrees;
  bool FFixed = false, FTouched = false;
  int FMaxRecords = 2, FResultNumber = 0;
};

class TDatabaseItemUserPermissionsForm : public TItemPermissionsForm {
  Q_OBJECT
public:
  explicit TDatabaseItemUserPermissionsForm(QWidget* iParent = nullptr)
      : TItemPermissionsForm(client::poUser, "DatabaseItemUserPermissionsForm", iParent) {}
};

class TDatabaseItemRolePermissionsForm : public TItemPermissionsForm {
  Q_OBJECT
public:
  explicit TDatabaseItemRolePermissionsForm(QWidget* iParent = nullptr)
      : TItemPermissionsForm(client::poRole, "DatabaseItemRolePermissionsForm", iParent) {}
};

// A new window of the owner's twin.
TItemPermissionsForm* NewItemPermissionsForm(client::TPermissionOwner iOwner, QWidget* iParent);
// "DatabaseItemUserPermissionsForm.LoadPermissions" and the role's (the dimension, then the
// names); on OK the number of entries is in DialogResultText.
void InstallItemPermissionsWindows();

}  // namespace zelq::studio

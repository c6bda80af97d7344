#pragma once
// What the database objects pane (the main window's tree "WorkDatabaseFrame") does with its
// nodes: the context menu PopupDatabase by the focused node's kind (an administrator's only),
// the double click (and Enter) by kind, Ctrl+Up and Ctrl+Down that move a table's fields and
// dimensions, and the tool bar's Expand and Collapse. The structure commands it sends itself
// (clean, empty, delete, move, a field's new name); every window goes through the opener table,
// and an item whose window is not installed is disabled. After an action the tree is reloaded
// with its state kept (Reload). User-interface thread only.
#include <QObject>
#include <QString>
#include <functional>
#include <map>

#include "zelq/client/AdminLines.h"

class QAction;
class QMenu;
class QModelIndex;
class QToolBar;
class QTreeView;
class QWidget;

namespace zelq::data {
class TDatabaseTreeModel;
}

namespace zelq::studio {

class TDatabasePane : public QObject {
  Q_OBJECT
public:
  TDatabasePane(QTreeView& iTree, data::TDatabaseTreeModel& iModel, QWidget* iWindow);
  // The items by their caption ("Visual Script"); named "MenuPopupDatabase" + caption without blanks.
  QAction* Item(const QString& iCaption) const;
  QMenu* PopupDatabase;
  QToolBar* BarDatabase;
  QAction *MenuDatabaseExpand, *MenuDatabaseCollapse;

  // The focused node as the requests name it.
  client::TDatabaseNode FocusedNode() const;
  // Shows and enables the items for the focused node; false when there is no menu (not logged
  // on, no administrator, no node or no kind of the tree).
  bool PrepareMenu();
  // An item's action on the focused node (the menu's handlers).
  void RunItem(const QString& iItem);
  // A double click or Enter on a node: by its kind, for an administrator.
  void NodeActivated(const QModelIndex& iIndex);
  // Expand and Collapse are enabled while logged on.
  void SetLoggedOn(bool iOn);

  // The tree loaded anew keeping its state; the window's.
  std::function<void()> Reload;

protected:
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  bool Allowed() const;
  // Sends the lines (their refusal shown); true when the server took them.
  bool Send(const client::TLines& iLines);
  QTreeView& FTree;
  data::TDatabaseTreeModel& FModel;
  QWidget* FWindow;
  std::map<QString, QAction*> FItems;
};

}  // namespace zelq::studio

#pragma once
// The database manager TToolDatabaseForm ("Manager"): one page a family of the logged-on
// database's objects (Dimensions, Tables, Links, Calculations, Scripts, Users, Roles, Files),
// each filled by one listing, under the tool bar "Database" (Save Database, Refresh). Non-modal
// and single: ShowToolDatabasePage opens it or brings the open one forward on the page of a
// kind. Users and Roles are an administrator's only. Its close posts the database-update
// notice, delivered once it is gone. User-interface thread only.
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <array>

#include "zelq/studio/AdminFrame.h"

class QStandardItemModel;
class QTabWidget;
class QTreeView;

namespace zelq::studio {

class TToolDatabaseForm : public QWidget {
  Q_OBJECT
public:
  explicit TToolDatabaseForm(QWidget* iParent = nullptr);
  ~TToolDatabaseForm() override;

  // Fills the pages in order (a failed listing stops the rest), restores the place and page,
  // then shows the page of the kind; iName is the record to focus on the Dimensions (kind
  // "Dimension") or Tables ("Table") page.
  void LoadDatabase(const QString& iKind = {}, const QString& iName = {});
  // The page of the kind; an empty or unknown kind changes nothing.
  void LoadPageControl(const QString& iKind);
  // Reloads one page keeping iName (else the focused record) focused; false when the listing
  // failed. Users and Roles do nothing for a non-administrator and answer true.
  bool UpdatePage(client::TManagerPage iPage, const QString& iName = {});
  bool UpdateFiles(const QString& iPath = {});
  // The focused record of a page from the server, for the object DialogResultText names.
  bool UpdateRecord(client::TManagerPage iPage);
  void UpdateRoleChoices();
  const QStringList& RoleChoices() const { return FRoleChoices; }
  // Every page anew, each keeping its focused record.
  void UpdateAll();
  void PostEdits();

  TAdminGrid* Grid(client::TManagerPage iPage) const { return FGrids[std::size_t(iPage)]; }
  QTabWidget* PageControl;
  QTreeView* TreeFiles = nullptr;
  QStandardItemModel* FilesModel;
  QToolBar* BarDatabase;
  QAction *MenuDatabaseSave, *MenuDatabaseRefresh;
  QPushButton* ButtonClose;

  // A page's entry ("New", "Clean" …) as its bar and its context menu run it; the entry's
  // action by name is "Menu" + page + entry without blanks ("MenuDimensionsCreateseveral").
  void RunAction(client::TManagerPage iPage, const QString& iItem);
  // The entry clicked, when it is enabled (a double click, Enter, the Delete key).
  void RunEntry(client::TManagerPage iPage, const QString& iItem);
  QAction* Entry(client::TManagerPage iPage, const QString& iItem) const { return FEntries[iPage].value(iItem); }
  // Entries enable as their windows are installed.
  void UpdateEntries();

  // The Files page: its entries ("New", "Edit", "Rename", "Delete", "New Directory",
  // "Permissions", "Expand", "Collapse") as its bar and context menu run them.
  void RunFilesAction(const QString& iItem);
  void RunFilesEntry(const QString& iItem);
  QAction* FilesEntry(const QString& iItem) const { return FFilesEntries.value(iItem); }
  // The focused file node from the server, for the path DialogResultText names.
  bool UpdateFile();
  // The node's Name cell renamed on the server; false refuses the new name.
  bool RenameNode(const QModelIndex& iNode, const QString& iName);
  // The dragged nodes dropped on iTarget: a directory takes the dragged files (not directories)
  // by MOVE FILE, and the tree is listed anew with the directory selected and open.
  void TreeFilesMoveTo(const QModelIndex& iTarget, const QModelIndexList& iDragged);
  // The same for the nodes of those paths, as a drop names them.
  void MoveToPaths(const QString& iTarget, const QStringList& iDragged);
  // The first cell of the focused node; invalid when none.
  QModelIndex FocusedNode() const;

  void MenuDatabaseSaveClick();
  void MenuDatabaseRefreshClick() { UpdateAll(); }
  void ButtonCloseClick() { close(); }

protected:
  void closeEvent(QCloseEvent* iEvent) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  // A typed cell of Dimensions, Tables or Links: the EDIT request, its refusal shown.
  bool EditCell(client::TManagerPage iPage, int iRecord, int iColumn, const QString& iText);
  // The choice cells of a page (Active, Kind, Role) drop down their texts.
  void ChoiceCells(client::TManagerPage iPage);
  // A user whose Fixed cell is true.
  bool FixedRecord(client::TManagerPage iPage, int iRecord) const;
  int KindColumn(client::TManagerPage iPage) const;
  std::array<TAdminGrid*, client::mpFiles> FGrids{};
  std::array<QMap<QString, QAction*>, client::mpFiles> FEntries, FPopupEntries;
  QMap<QString, QAction*> FFilesEntries, FFilesPopupEntries;
  friend void CloseToolForms();
  QStringList FRoleChoices;
  bool FPost = false;
  bool FQuiet = false;  // closed by CloseToolForms: no update notice
};

// The open manager (null when none).
TToolDatabaseForm* ManagerForm();
// While true, drops elsewhere take a drag from the manager's grids.
bool ManagerOpen();
// Tools > Manager and the pane's headers: nothing outside the designer mode; "Not connected."
// when ALIVE fails; else the open manager on the kind's page, brought forward, or a new one.
void ShowToolDatabasePage(const QString& iKind, QWidget* iParent);
// Closes the manager (and the other tool windows as they come) before the session changes or
// the designer mode ends; such a close sends no update notice.
void CloseToolForms();

}  // namespace zelq::studio

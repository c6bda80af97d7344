#pragma once
// The windows over the plain files of the database's file repository: the text file editor
// TDatabaseFileForm, the directory dialog TDatabaseNewDirectoryForm (it names a new directory
// and leaves its creation to the caller), and the permission window TDatabaseFilePermissionForm
// that ticks the users and roles who may use one file. Their results go to DialogResultText.
// InstallFileWindows puts them, and the repository's save and rename dialogs, in the opener
// table. User-interface thread only.
#include <QDialog>
#include <functional>

#include "zelq/files/ServerFiles.h"
#include "zelq/studio/AdminFrame.h"

class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTreeView;

namespace zelq::files {
class TBreadcrumbBar;
}

namespace zelq::studio {

// A text file of the repository in a memo: GET FILE fills it, OK sends it back line by line.
class TDatabaseFileForm : public TAdminMemoWindow {
  Q_OBJECT
public:
  explicit TDatabaseFileForm(QWidget* iParent = nullptr);
  // A file that does not load (the request refused, or no "Text" in the reply) leaves OK off,
  // so that an empty memo never overwrites it.
  void LoadFile(const QString& iFile);
  void ButtonOKClick() override;
  const QString& File() const { return FFile; }

private:
  QString FFile;
};

// The directories of one repository directory, walked by double clicks and the breadcrumb bar;
// OK hands back the current directory joined with the typed name, once the server says it is
// not taken.
class TDatabaseNewDirectoryForm : public QDialog {
  Q_OBJECT
public:
  explicit TDatabaseNewDirectoryForm(QWidget* iParent = nullptr);
  // Opens at the directory chain of iFocused without its last part; empty: at the top.
  void LoadDirectory(const QString& iFocused);
  // The current directory, "\" between the parts; empty at the top.
  QString Directory() const;
  void ListDirectories();
  void EnterDirectory(const QString& iName);
  // As a click on the bar's node does.
  void BreadcrumbSelected(int iIndex);
  void ButtonOKClick();
  void done(int iResult) override;

  files::TBreadcrumbBar* EditDirectory;
  QTreeView* Tree;
  QStandardItemModel* Directories;
  QLineEdit* EditName;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;
};

// The users (administrators left out: they may use every file) and roles ticked for one file;
// OK replaces the file's whole permission list.
class TDatabaseFilePermissionForm : public QDialog {
  Q_OBJECT
public:
  explicit TDatabaseFilePermissionForm(QWidget* iParent = nullptr);
  // A permission that does not load leaves both grids empty and OK off: sending then would take
  // every permission away from the file.
  void LoadFile(const QString& iFile);
  // Every row the find box shows of the tab's grid ticked (All) or unticked (Delete).
  void TickShown(bool iRoles, bool iTick);
  void ButtonOKClick();
  void done(int iResult) override;
  // The ticked names of a grid in row order.
  QStringList Ticked(bool iRoles) const;

  QTabWidget* PageControl;
  QTableView *GridUsersView, *GridRolesView;
  QStandardItemModel *Users, *Roles;
  QSortFilterProxyModel *UsersShown, *RolesShown;
  QLineEdit *FindUsers, *FindRoles;
  QAction *MenuUsersAll, *MenuUsersDelete, *MenuRolesAll, *MenuRolesDelete;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  QString FFile;
};

// Installs "DatabaseFileForm.LoadFile", "DatabaseNewDirectoryForm.LoadDirectory",
// "DatabaseFilePermissionForm.LoadFile", and the repository's "DatabaseRenameFileForm.LoadFile"
// and "DesignSaveFileForm.LoadFile" (the New form, not at the top folder) over the rules and
// access the program gives when a window opens.
void InstallFileWindows(std::function<const files::TFilesRules*()> iRules,
                        std::function<files::TServerAccess()> iAccess);

}  // namespace zelq::studio

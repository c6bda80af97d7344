#pragma once
// The object permission windows TDatabaseUserPermissionsForm and TDatabaseRolePermissionsForm:
// what one or more users (roles) may do with every dimension, table, calculation and script,
// one tab and grid per kind, a permission cell per object; OK sends the grids back, a request
// per kind and level. With several names every cell starts at "No change", which leaves that
// object's permission of every name as it is. From a dimension row the item permission window
// restricts the permission to items and tree sums. User-interface thread only.
#include <QDialog>
#include <array>

#include "zelq/client/AccessLines.h"
#include "zelq/studio/AdminFrame.h"

class QTabWidget;

namespace zelq::studio {

class TPermissionsForm : public QDialog {
  Q_OBJECT
public:
  TPermissionsForm(client::TPermissionOwner iOwner, const QString& iName, QWidget* iParent);
  void LoadPermissions(const QStringList& iNames);

  // The level into the permission cell of every selected row of the kind's grid.
  void SetLevel(client::TPermissionKind iKind, const QString& iLevel);
  void MenuDimensionsItemsClick();
  void ButtonOKClick();
  // A grid's permission cell of a record, its value (an untranslated level or "NoChange").
  QString Level(client::TPermissionKind iKind, int iRecord) const;

  QTabWidget* PageControl;
  std::array<TAdminGrid*, client::pkPermissionKindCount> Grids{};
  std::array<QToolBar*, client::pkPermissionKindCount> Bars{};
  std::array<QMenu*, client::pkPermissionKindCount> Popups{};
  QPushButton *ButtonOK, *ButtonCancel;

  // Columns: the name, the permission, (dimensions) the number of items and trees; the
  // captions; (dimensions) Fixed, (scripts) Language.
  static constexpr int kName = 0, kPermission = 1, kItems = 2;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;
  void keyPressEvent(QKeyEvent* iEvent) override;

private:
  QString Section() const { return "Form\\" + objectName(); }
  int FixedColumn() const;
  client::TPermissionOwner FOwner;
  QStringList FNames;
};

class TDatabaseUserPermissionsForm : public TPermissionsForm {
  Q_OBJECT
public:
  explicit TDatabaseUserPermissionsForm(QWidget* iParent = nullptr)
      : TPermissionsForm(client::poUser, "DatabaseUserPermissionsForm", iParent) {}
};

class TDatabaseRolePermissionsForm : public TPermissionsForm {
  Q_OBJECT
public:
  explicit TDatabaseRolePermissionsForm(QWidget* iParent = nullptr)
      : TPermissionsForm(client::poRole, "DatabaseRolePermissionsForm", iParent) {}
};

// "DatabaseUserPermissionsForm.LoadPermissions" and "DatabaseRolePermissionsForm.LoadPermissions"
// (the names in selection order), and the item permission windows.
void InstallPermissionsWindows();

}  // namespace zelq::studio

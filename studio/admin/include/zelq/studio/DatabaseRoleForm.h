#pragma once
// The role window TDatabaseRoleForm: makes a role, or changes an existing role's kind and start
// worksheet (its copy is the frame's TDatabaseCopyForm). The kind is one choice of the three
// role kinds, sent as the two flags the server keeps. On OK the role's name as the server wrote
// it is in DialogResultText; a role that could not be loaded is not sent back (OK stays off).
// User-interface thread only.
#include <QComboBox>

#include "zelq/studio/AdminFrame.h"

namespace zelq::studio {

// A choice of the three role kinds: each entry's data the untranslated word, its text the
// translated one; 20 rows dropped down. Added to the dialog's client panel as "Kind".
QComboBox* AddRoleKindBox(TAdminDialog& ioDialog);
// Chooses the entry of the kind of the two flags.
void ChooseRoleKind(QComboBox& ioBox, bool iAdmin, bool iDesigner);
// The chosen entry's flags.
void ChosenRoleKind(const QComboBox& iBox, bool& oAdmin, bool& oDesigner);
// The kind as the user sees it ("Admin" in the studio's language) and back: what a kind cell
// of the manager's lists shows and what its edit sends.
QString ShownRoleKind(bool iAdmin, bool iDesigner);
void ShownTextToRoleKind(const QString& iText, bool& oAdmin, bool& oDesigner);

class TDatabaseRoleForm : public TAdminDialog {
  Q_OBJECT
public:
  explicit TDatabaseRoleForm(QWidget* iParent = nullptr);
  void LoadNewRole();
  void LoadEditRole(const QString& iRole);

  QLineEdit* EditRole;
  QComboBox* EditKind;
  QLineEdit* EditWorksheet;

protected:
  client::TLines Request() override;
  std::string ResultField() const override { return "Role"; }

private:
  QString FRole;
  bool FNew = true;
};

// "DatabaseRoleForm.LoadNewRole" (no names) and "DatabaseRoleForm.LoadEditRole" (role).
void InstallRoleWindows();

}  // namespace zelq::studio

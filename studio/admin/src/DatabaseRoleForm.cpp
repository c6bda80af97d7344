/*
 * Edits one database role in a dialog and builds the request that stores it. The admin and
 * designer flags appear as a single choice: each box item keeps the untranslated kind word as its
 * data and shows the translated word, and the free functions convert between word, shown text and
 * the two flags. LoadNewRole or LoadEditRole has to run before Request, because they set FNew and,
 * when editing, FRole. InstallRoleWindows registers both loaders under their names.
 */
#include "zelq/studio/DatabaseRoleForm.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "zelq/client/AccessLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

QComboBox* AddRoleKindBox(TAdminDialog& ioDialog) {
  auto* box = Named(new QComboBox(&ioDialog), "EditKind", "Kind");
  box->setMaxVisibleItems(20);
  for (const std::string& kind : client::RoleKinds()) {
    const QString word = QString::fromStdString(kind);
    box->addItem(LnStr(word), word);
  }
  ioDialog.Client()->addRow(Named(new QLabel(LnStr("Kind"), &ioDialog), "LabelKind", "Kind"), box);
  return box;
}

void ChooseRoleKind(QComboBox& ioBox, bool iAdmin, bool iDesigner) {
  // The lookup goes by item data, so it works in whatever language the box shows. A word that is
  // not in the box gives index -1, which leaves nothing selected.
  ioBox.setCurrentIndex(ioBox.findData(QString::fromStdString(client::RoleKindToText(iAdmin, iDesigner))));
}

void ChosenRoleKind(const QComboBox& iBox, bool& oAdmin, bool& oDesigner) {
  client::ValueToRoleKind(iBox.currentData().toString().toStdString(), oAdmin, oDesigner);
}

QString ShownRoleKind(bool iAdmin, bool iDesigner) {
  return LnStr(QString::fromStdString(client::RoleKindToText(iAdmin, iDesigner)));
}

void ShownTextToRoleKind(const QString& iText, bool& oAdmin, bool& oDesigner) {
  // The lambda maps a kind word to its shown text just as ShownRoleKind does; the two must keep
  // using the same translation to stay a pair.
  client::TextToRoleKind(
      iText.toStdString(), [](const std::string& iKind) { return LnStr(QString::fromStdString(iKind)).toStdString(); },
      oAdmin, oDesigner);
}

TDatabaseRoleForm::TDatabaseRoleForm(QWidget* iParent) : TAdminDialog("DatabaseRoleForm", "Role", iParent) {
  EditRole = AddEdit("EditRole", "Role");
  EditKind = AddRoleKindBox(*this);
  EditWorksheet = AddEdit("EditWorksheet", "Worksheet");
  filters::CentreOnScreen(*this);
}

void TDatabaseRoleForm::LoadNewRole() {
  FNew = true;
  setWindowTitle(LnStr("New Role"));
  ChooseRoleKind(*EditKind, false, false);
}

void TDatabaseRoleForm::LoadEditRole(const QString& iRole) {
  FRole = iRole;
  FNew = false;
  setWindowTitle(LnStr("Edit Role"));
  EditRole->setEnabled(false);
  QPointer<TDatabaseRoleForm> self(this);
  QStringList values;
  bool dropped = false;
  const bool loaded =
      LoadRecord(this, client::RecordRequest(client::AdminKind(client::akRole), {}, iRole.toStdString()),
                 {"Role", "Admin", "Designer", "Worksheet"}, values, dropped);
  // The form can be gone once LoadRecord returns, so self is tested before any member is touched.
  if (!self || dropped) return;
  if (!loaded) {
    NotLoaded(*ButtonOK);
    return;
  }
  EditRole->setText(values[0]);
  ChooseRoleKind(*EditKind, client::TextToBool(values[1].toStdString()), client::TextToBool(values[2].toStdString()));
  EditWorksheet->setText(values[3]);
}

client::TLines TDatabaseRoleForm::Request() {
  bool admin = false, designer = false;
  ChosenRoleKind(*EditKind, admin, designer);
  return client::RoleRequest(FNew, FRole.toStdString(), EditRole->text().toStdString(), admin, designer,
                             EditWorksheet->text().toStdString());
}

void InstallRoleWindows() {
  SetNewEditOpeners("DatabaseRoleForm.LoadNewRole", &TDatabaseRoleForm::LoadNewRole, "DatabaseRoleForm.LoadEditRole",
                    &TDatabaseRoleForm::LoadEditRole);
}

}  // namespace zelq::studio

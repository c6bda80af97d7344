#include "zelq/studio/DatabaseTreeForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "zelq/client/FilterLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminListWindow.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

TDatabaseTreeForm::TDatabaseTreeForm(QWidget* iParent) : TAdminDialog("DatabaseTreeForm", "Tree", iParent) {
  EditTree = AddEdit("EditTree", "Tree");
  // Captions 1 to 5 on the left, 6 to 10 on the right.
  auto* columns = new QWidget(this);
  auto* across = new QHBoxLayout(columns);
  across->setContentsMargins(0, 0, 0, 0);
  QFormLayout* sides[2] = {new QFormLayout, new QFormLayout};
  for (int i = 1; i <= client::kCaptionCount; ++i) {
    const QString n = QString::number(i);
    auto* edit = Named(new QLineEdit(columns), "EditCaption" + n, "Caption " + n);
    NameKeys(*edit);
    sides[i > 5]->addRow(Named(new QLabel(LnStr("Caption") + " " + n, columns), "LabelCaption" + n, "Caption " + n),
                         edit);
    EditCaptions << edit;
  }
  across->addLayout(sides[0]);
  across->addLayout(sides[1]);
  Client()->addRow(columns);
  EditAddNewItems = Named(new QCheckBox(LnStr("Add new items"), this), "EditAddNewItems", "Add new items");
  Client()->addRow(EditAddNewItems);
  filters::CentreOnScreen(*this);
}

void TDatabaseTreeForm::LoadNewTree(const QString& iDimension) {
  FDimension = iDimension;
  FNew = true;
  setWindowTitle(LnStr("New Tree"));
}

void TDatabaseTreeForm::LoadEditTree(const QString& iDimension, const QString& iTree) {
  FDimension = iDimension;
  FTree = iTree;
  FNew = false;
  setWindowTitle(LnStr("Edit Tree"));
  QPointer<TDatabaseTreeForm> self(this);
  QStringList values;
  bool dropped = false;
  const bool loaded = LoadRecord(
      this, client::RecordRequest(client::AdminKind(client::akTree), {iDimension.toStdString()}, iTree.toStdString()),
      WithCaptions({"Tree", "AddNewItems"}), values, dropped);
  if (!self || dropped) return;
  if (!loaded) {
    NotLoaded(*ButtonOK);
    return;
  }
  EditTree->setText(values[0]);
  EditAddNewItems->setChecked(client::TextToBool(values[1].toStdString()));
  for (int i = 0; i < client::kCaptionCount; ++i) EditCaptions[i]->setText(values[2 + i]);
}

client::TLines TDatabaseTreeForm::Request() {
  std::vector<std::string> captions;
  for (QLineEdit* e : EditCaptions) captions.push_back(e->text().toStdString());
  return client::TreeRequest(FNew, FDimension.toStdString(), FTree.toStdString(), EditTree->text().toStdString(),
                             captions, EditAddNewItems->isChecked());
}

TListWindowRow TreesWindowRow() {
  std::vector<TAdminColumn> columns = NameAndCaptions("Tree", "Tree");
  columns[1].Hidden = false;  // the first caption shows at first
  columns.push_back({"Subtrees", "Subtrees", ctCount});
  columns.push_back({"AddNewItems", "Add new items", ctYesNo, true, false, "AddNewItems"});
  TListWindowRow row;
  row.Kind = client::akTree;
  row.Window = "DatabaseTreesForm";
  row.Plural = "Trees";
  row.Question = "Delete tree?";
  row.Columns = columns;
  row.NewWindow = "DatabaseTreeForm.LoadNewTree";
  row.EditWindow = "DatabaseTreeForm.LoadEditTree";
  row.CopyWindow = "DatabaseCopyTreeForm.LoadTree";
  row.MembersWindow = "DatabaseTreeItemsForm.LoadTree";
  row.Extras = {{"Subtrees", "DatabaseSubtreesForm.LoadTree", true},
                {"Import", "DatabaseImportTreeForm.LoadTree", true, true, true},
                {"Export", "DatabaseExportForm.ExportTree", false, false}};
  return row;
}

void InstallTreeWindows() {
  SetOpener("DatabaseTreeForm.LoadNewTree", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    auto* form = new TDatabaseTreeForm(iParent);
    form->LoadNewTree(iNames.front());
    return form->exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseTreeForm.LoadEditTree", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.size() < 2) return false;
    QPointer<TDatabaseTreeForm> form = new TDatabaseTreeForm(iParent);
    form->LoadEditTree(iNames[0], iNames[1]);
    return form && form->exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseTreesForm.LoadDimension", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    QPointer<TAdminListWindow> window = new TAdminListWindow(TreesWindowRow(), iParent);
    window->LoadOwners({iNames.front()});
    return window && window->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio

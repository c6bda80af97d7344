/*
 * Edits the name and captions of one subtree, describes the window that lists a tree's subtrees,
 * and registers openers for both. An opener checks its names, creates the window, loads it and
 * runs it modally, returning true when it was accepted. The load methods store the owner names and
 * FNew, which Request() later combines with the edited texts, so one of them has to run before the
 * request is built.
 */
#include "zelq/studio/DatabaseSubtreeForm.h"

#include <QLineEdit>
#include <QPushButton>

#include "zelq/client/FilterLines.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminListWindow.h"
#include "zelq/studio/AdminOpeners.h"

namespace zelq::studio {

using model::LnStr;

TDatabaseSubtreeForm::TDatabaseSubtreeForm(QWidget* iParent) : TAdminDialog("DatabaseSubtreeForm", "Subtree", iParent) {
  EditSubtree = AddEdit("EditSubtree", "Subtree");
  // Captions are numbered from 1 for the user but held from 0: EditCaption1 is EditCaptions[0].
  for (int i = 1; i <= client::kCaptionCount; ++i)
    EditCaptions << AddEdit("EditCaption" + QString::number(i), "Caption " + QString::number(i));
  filters::CentreOnScreen(*this);
}

void TDatabaseSubtreeForm::LoadNewSubtree(const QString& iDimension, const QString& iTree) {
  FDimension = iDimension;
  FTree = iTree;
  FNew = true;
  setWindowTitle(LnStr("New Subtree"));
}

void TDatabaseSubtreeForm::LoadEditSubtree(const QString& iDimension, const QString& iTree, const QString& iSubtree) {
  FDimension = iDimension;
  FTree = iTree;
  FSubtree = iSubtree;
  FNew = false;
  setWindowTitle(LnStr("Edit Subtree"));
  QPointer<TDatabaseSubtreeForm> self(this);
  QStringList values;
  bool dropped = false;
  const bool loaded =
      LoadRecord(this,
                 client::RecordRequest(client::AdminKind(client::akSubtree),
                                       {iDimension.toStdString(), iTree.toStdString()}, iSubtree.toStdString()),
                 WithCaptions({"Subtree"}), values, dropped);
  // self turns null if the form is destroyed while the record is being fetched; no member may be
  // touched after that.
  if (!self || dropped) return;
  if (!loaded) {
    NotLoaded(*ButtonOK);
    return;
  }
  // The values come in the order asked for: the name at 0, then caption 1 at 1, so EditCaptions[i]
  // takes values[1 + i].
  EditSubtree->setText(values[0]);
  for (int i = 0; i < client::kCaptionCount; ++i) EditCaptions[i]->setText(values[1 + i]);
}

// FSubtree holds the name the form was opened with and EditSubtree the name as typed, so a rename
// carries both. LoadNewSubtree() leaves FSubtree alone; FNew marks that case.
client::TLines TDatabaseSubtreeForm::Request() {
  std::vector<std::string> captions;
  for (QLineEdit* e : EditCaptions) captions.push_back(e->text().toStdString());
  return client::NamedRequest(client::AdminKind(client::akSubtree), {FDimension.toStdString(), FTree.toStdString()},
                              FNew, FSubtree.toStdString(), EditSubtree->text().toStdString(), captions);
}

TListWindowRow SubtreesWindowRow() {
  std::vector<TAdminColumn> columns = NameAndCaptions("Subtree", "Subtree");
  columns[1].Hidden = false;
  columns.push_back({"Items", "Items", ctCount});
  TListWindowRow row;
  row.Kind = client::akSubtree;
  row.Window = "DatabaseSubtreesForm";
  row.Plural = "Subtrees";
  row.Question = "Delete subtree?";
  row.Columns = columns;
  row.NewWindow = "DatabaseSubtreeForm.LoadNewSubtree";
  row.EditWindow = "DatabaseSubtreeForm.LoadEditSubtree";
  row.CopyWindow = "DatabaseCopySubtreeForm.LoadSubtree";
  row.MembersWindow = "DatabaseSubtreeItemsForm.LoadSubtree";
  // The members' editor changes their count.
  row.MembersReload = true;
  return row;
}

void InstallSubtreeWindows() {
  SetOpener("DatabaseSubtreeForm.LoadNewSubtree", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.size() < 2) return false;
    // A plain pointer is enough here because LoadNewSubtree() sends no request. LoadEditSubtree()
    // does, so its opener tests a QPointer before exec().
    auto* form = new TDatabaseSubtreeForm(iParent);
    form->LoadNewSubtree(iNames[0], iNames[1]);
    return form->exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseSubtreeForm.LoadEditSubtree", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.size() < 3) return false;
    QPointer<TDatabaseSubtreeForm> form = new TDatabaseSubtreeForm(iParent);
    form->LoadEditSubtree(iNames[0], iNames[1], iNames[2]);
    return form && form->exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseSubtreesForm.LoadTree", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.size() < 2) return false;
    QPointer<TAdminListWindow> window = new TAdminListWindow(SubtreesWindowRow(), iParent);
    window->LoadOwners({iNames[0], iNames[1]});
    return window && window->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio

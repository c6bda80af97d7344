/*
 * Serves the New and Edit dialogs of four kinds of named database object with one class, the
 * differences coming from a constant table row chosen by kind. Openers registered under names such
 * as "DatabaseSubtreeForm.LoadEditSubtree" split the passed names into owners and object name,
 * build the dialog, load it and run it. The load sets the owners, the old name and the new-or-edit
 * flag from which Request later builds its lines, so it has to come before exec. Subtrees and
 * subtables also get a list window, whose row refers to the dialogs by those same opener names.
 */
#include "zelq/studio/DatabaseNamedForm.h"

#include <QLineEdit>
#include <QPushButton>

#include "zelq/client/FilterLines.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminListWindow.h"
#include "zelq/studio/AdminOpeners.h"

namespace zelq::studio {

using model::LnStr;

namespace {

// A kind: its object kind, its windows and the loads of the opener table.
struct TNamedRow {
  client::TAdminKindId Kind;
  const char* Form;      // "DatabaseSubtreeForm"
  const char* List;      // "DatabaseSubtreesForm"
  const char* Word;      // "Subtree": the caption, the box, the loads
  const char* Plural;    // "Subtrees"
  // Joined to List with a dot for the opener's name, as in "DatabaseSubtreesForm.LoadTree"; Copy
  // and Items already hold the whole name.
  const char* ListLoad;  // "LoadTree"
  const char* Copy;      // the copy window's load
  const char* Items;     // the members' editor's load
  // How many leading names of an opener's list are owners. With 2, the names a, b, c mean owners a
  // and b and the object c.
  int Owners;
  const char* NewCaption;
  const char* EditCaption;
};

// The kind is used as the index with no range check, so the rows must stand in the order of
// TNamedKind. The table is static, which keeps the returned reference valid after the call.
const TNamedRow& Row(TNamedKind iKind) {
  static const TNamedRow kRows[] = {
      {client::akSubtree, "DatabaseSubtreeForm", "DatabaseSubtreesForm", "Subtree", "Subtrees", "LoadTree",
       "DatabaseCopySubtreeForm.LoadSubtree", "DatabaseSubtreeItemsForm.LoadSubtree", 2, "New Subtree", "Edit Subtree"},
      {client::akSubtable, "DatabaseSubtableForm", "DatabaseSubtablesForm", "Subtable", "Subtables", "LoadTable",
       "DatabaseCopySubtableForm.LoadSubtable", "DatabaseSubtableItemsForm.LoadSubtable", 1, "New Subtable",
       "Edit Subtable"},
      {client::akDistribution, "DatabaseDistributionForm", "DatabaseDistributionsForm", "Distribution", "Distributions",
       "LoadDimension", "DatabaseCopyDistributionForm.LoadDistribution",
       "DatabaseDistributionItemsForm.LoadDistribution", 1, "New Distribution", "Edit Distribution"},
      // A calculation has no list window of its own: the manager lists them.
      {client::akCalculation, "DatabaseCalculationForm", "", "Calculation", "Calculations", "",
       "DatabaseCopyCalculationForm.LoadCalculation", "", 0, "New Calculation", "Edit Calculation"},
  };
  return kRows[iKind];
}

std::vector<std::string> Names(const QStringList& iNames) {
  std::vector<std::string> names;
  for (const QString& n : iNames) names.push_back(n.toStdString());
  return names;
}

}  // namespace

// The base is built before FKind is set, so its arguments look the row up by iKind.
TDatabaseNamedForm::TDatabaseNamedForm(TNamedKind iKind, QWidget* iParent)
    : TAdminDialog(Row(iKind).Form, Row(iKind).Word, iParent), FKind(iKind) {
  EditName = AddEdit(QString("Edit") + Row(iKind).Word, Row(iKind).Word);
  // Object names and captions count from 1 while the list counts from 0: "EditCaption1" is
  // EditCaptions[0].
  for (int i = 1; i <= client::kCaptionCount; ++i)
    EditCaptions << AddEdit("EditCaption" + QString::number(i), "Caption " + QString::number(i));
  filters::CentreOnScreen(*this);
}

const client::TAdminKind& TDatabaseNamedForm::Kind() const { return client::AdminKind(Row(FKind).Kind); }

std::string TDatabaseNamedForm::ResultField() const { return Kind().Field; }

void TDatabaseNamedForm::LoadNew(const QStringList& iOwners) {
  FOwners = Names(iOwners);
  FNew = true;
  setWindowTitle(LnStr(Row(FKind).NewCaption));
}

void TDatabaseNamedForm::LoadEdit(const QStringList& iOwners, const QString& iName) {
  FOwners = Names(iOwners);
  FName = iName;
  FNew = false;
  setWindowTitle(LnStr(Row(FKind).EditCaption));
  // The form can be destroyed while the request runs, so it is watched from here.
  QPointer<TDatabaseNamedForm> self(this);
  QStringList values;
  bool dropped = false;
  const bool loaded = LoadRecord(this, client::RecordRequest(Kind(), FOwners, iName.toStdString()),
                                 WithCaptions({Kind().Field}), values, dropped);
  // Tested before any member is touched; a dropped load leaves the boxes as they were.
  if (!self || dropped) return;
  if (!loaded) {
    NotLoaded(*ButtonOK);
    return;
  }
  // The values are read in the order the fields were asked for: the name at 0, caption 1 at 1,
  // caption 2 at 2.
  EditName->setText(values[0]);
  for (int i = 0; i < client::kCaptionCount; ++i) EditCaptions[i]->setText(values[1 + i]);
}

// Passes both the name as loaded and the name now in the box, so a changed name can still be
// matched to its object. FNew tells whether there is an old one.
client::TLines TDatabaseNamedForm::Request() {
  std::vector<std::string> captions;
  for (QLineEdit* e : EditCaptions) captions.push_back(e->text().toStdString());
  return client::NamedRequest(Kind(), FOwners, FNew, FName.toStdString(), EditName->text().toStdString(), captions);
}

TListWindowRow NamedListRow(TNamedKind iKind) {
  const TNamedRow& r = Row(iKind);
  std::vector<TAdminColumn> columns = NameAndCaptions(r.Word, r.Word);
  // Shows the second column, so NameAndCaptions has to return at least two.
  columns[1].Hidden = false;
  columns.push_back({"Items", "Items", ctCount});
  TListWindowRow row;
  row.Kind = r.Kind;
  row.Window = r.List;
  row.Plural = r.Plural;
  row.Question = QString("Delete ") + QString(r.Word).toLower() + "?";
  row.Columns = columns;
  // This and EditWindow must be spelled as InstallNamedDialogs registers them, or the list window
  // finds no opener.
  row.NewWindow = QString(r.Form) + ".LoadNew" + r.Word;
  row.EditWindow = QString(r.Form) + ".LoadEdit" + r.Word;
  row.CopyWindow = r.Copy;
  row.MembersWindow = r.Items;
  // The members' editor changes their count.
  row.MembersReload = true;
  return row;
}

// The handlers outlive this call, so they capture the kind and the owner count by value.
void InstallNamedDialogs(TNamedKind iKind) {
  const TNamedRow& r = Row(iKind);
  const int owners = r.Owners;
  SetOpener(QString(r.Form) + ".LoadNew" + r.Word, [iKind, owners](const QStringList& iNames, QWidget* iParent) {
    // Further names are ignored. A calculation has 0 owners, so its New dialog opens even with an
    // empty list.
    if (iNames.size() < owners) return false;
    auto* form = new TDatabaseNamedForm(iKind, iParent);
    form->LoadNew(iNames.mid(0, owners));
    return form->exec() == QDialog::Accepted;
  });
  SetOpener(QString(r.Form) + ".LoadEdit" + r.Word, [iKind, owners](const QStringList& iNames, QWidget* iParent) {
    // Editing needs one name more than the owners: a subtree takes at least 3 names, a calculation
    // at least 1.
    if (iNames.size() <= owners) return false;
    // LoadEdit runs a request during which the form may go, hence the guarded pointer; LoadNew
    // sends nothing and does without.
    QPointer<TDatabaseNamedForm> form = new TDatabaseNamedForm(iKind, iParent);
    form->LoadEdit(iNames.mid(0, owners), iNames[owners]);
    return form && form->exec() == QDialog::Accepted;
  });
}

void InstallNamedWindows() {
  for (const TNamedKind kind : {nkSubtree, nkSubtable}) {
    const TNamedRow& r = Row(kind);
    const int owners = r.Owners;
    InstallNamedDialogs(kind);
    // Gives "DatabaseSubtreesForm.LoadTree" with two owners and "DatabaseSubtablesForm.LoadTable"
    // with one.
    SetOpener(QString(r.List) + "." + r.ListLoad, [kind, owners](const QStringList& iNames, QWidget* iParent) {
      if (iNames.size() < owners) return false;
      QPointer<TAdminListWindow> window = new TAdminListWindow(NamedListRow(kind), iParent);
      window->LoadOwners(iNames.mid(0, owners));
      return window && window->exec() == QDialog::Accepted;
    });
  }
}

}  // namespace zelq::studio

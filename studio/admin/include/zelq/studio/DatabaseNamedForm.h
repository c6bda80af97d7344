#pragma once
// The windows of an object that has a name and ten captions and nothing more: the subtree
// window TDatabaseSubtreeForm (of a dimension's tree), the subtable window
// TDatabaseSubtableForm (of a table) and the distribution window TDatabaseDistributionForm (of a
// dimension), one class whose kind row tells them apart. On OK the
// object's name as the server wrote it is in DialogResultText; one that could not be loaded
// keeps OK off. And the list windows of both. The calculation window TDatabaseCalculationForm
// (DatabaseCalculationForm.h) is the same dialog with no owner. User-interface thread only.
#include "zelq/studio/AdminFrame.h"

namespace zelq::studio {

struct TListWindowRow;

enum TNamedKind { nkSubtree, nkSubtable, nkDistribution, nkCalculation };

class TDatabaseNamedForm : public TAdminDialog {
  Q_OBJECT
public:
  explicit TDatabaseNamedForm(TNamedKind iKind, QWidget* iParent = nullptr);
  // iOwners in the kind's order: a subtree's dimension and tree, a subtable's table.
  void LoadNew(const QStringList& iOwners);
  void LoadEdit(const QStringList& iOwners, const QString& iName);

  QLineEdit* EditName;             // EditSubtree, EditSubtable, EditDistribution
  QList<QLineEdit*> EditCaptions;  // EditCaption1 … EditCaption10

protected:
  client::TLines Request() override;
  std::string ResultField() const override;

private:
  const client::TAdminKind& Kind() const;
  TNamedKind FKind;
  std::vector<std::string> FOwners;
  QString FName;
  bool FNew = true;
};

// The list window's row of the kind (TDatabaseSubtreesForm, TDatabaseSubtablesForm,
// TDatabaseDistributionsForm).
TListWindowRow NamedListRow(TNamedKind iKind);
// The kind's window in the opener table: "<Form>.LoadNew<Word>" (the owners) and
// "<Form>.LoadEdit<Word>" (the owners and the name).
void InstallNamedDialogs(TNamedKind iKind);
// The opener table's rows: "DatabaseSubtreesForm.LoadTree" (dimension, tree),
// "DatabaseSubtreeForm.LoadNewSubtree" (dimension, tree), ".LoadEditSubtree" (… subtree);
// "DatabaseSubtablesForm.LoadTable" (table), "DatabaseSubtableForm.LoadNewSubtable" (table),
// ".LoadEditSubtable" (table, subtable).
void InstallNamedWindows();

}  // namespace zelq::studio

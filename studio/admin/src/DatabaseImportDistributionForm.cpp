/*
 * Opens the import dialog for one distribution of a dimension. The opener needs two names,
 * dimension then distribution, checks the admin right, has the form load its rows from the
 * dimension and runs it modally, returning true only when the dialog ends as accepted.
 */
#include "zelq/studio/DatabaseImportDistributionForm.h"

#include "zelq/studio/AdminOpeners.h"

namespace zelq::studio {

TDatabaseImportDistributionForm::TDatabaseImportDistributionForm(QWidget* iParent)
    : TDatabaseImportForm(client::ikDistribution, iParent) {}

void TDatabaseImportDistributionForm::LoadDistribution(const QString& iDimension, const QString& iDistribution) {
  LoadTarget({iDimension, iDistribution}, iDimension + "/" + iDistribution, DimensionRows(iDimension));
}

void InstallImportDistributionWindow() {
  SetOpener("DatabaseImportDistributionForm.LoadDistribution", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.size() < 2 || !ImportAllowed()) return false;
    QPointer<TDatabaseImportDistributionForm> form = new TDatabaseImportDistributionForm(iParent);
    form->LoadDistribution(iNames[0], iNames[1]);
    return form && form->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio

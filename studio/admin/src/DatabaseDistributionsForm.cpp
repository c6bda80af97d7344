#include "zelq/studio/DatabaseDistributionsForm.h"

#include <QPointer>

#include "zelq/client/DistributionAdminLines.h"
#include "zelq/files/FileDialogs.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminListWindow.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseDistributionItemsForm.h"
#include "zelq/studio/DatabaseImportDistributionForm.h"
#include "zelq/studio/DatabaseImportForm.h"
#include "zelq/studio/DatabaseNamedForm.h"

namespace zelq::studio {

TListWindowRow DistributionsWindowRow() {
  TListWindowRow row = NamedListRow(nkDistribution);
  // The items editor changes the count only when it saved.
  row.MembersReloadOnOK = true;
  row.Extras = {{"Import", "DatabaseImportDistributionForm.LoadDistribution", true, true, true, true},
                {"Export", "DatabaseExportForm.ExportDistribution", false, false, false, true}};
  return row;
}

TRepositoryFileChooser& ExportFileChooser() {
  static TRepositoryFileChooser chooser;
  return chooser;
}

namespace {

QString ChooseExportFile(const QString& iProposal, QWidget* iParent) {
  if (ExportFileChooser()) return ExportFileChooser()(iProposal, iParent);
  QPointer<files::TSaveFileDialog> dialog = new files::TSaveFileDialog(RepositoryRules(), RepositoryAccess(), iParent);
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  dialog->setObjectName("DatabaseExportDistributionForm");
  dialog->LoadFile(iProposal, true, true);
  const bool ok = dialog->exec() == QDialog::Accepted;
  if (!dialog) return {};
  QString file = ok ? dialog->Result() : QString();
  delete dialog;
  // The repository has no top folder of its own: its paths start below it.
  while (file.startsWith('\\')) file.remove(0, 1);
  return file;
}

bool ExportDistribution(const QString& iDimension, const QString& iDistribution, QWidget* iParent) {
  const QString file = ChooseExportFile(iDistribution + ".txt", iParent);
  if (file.isEmpty()) return false;
  client::TCommand command = model::DataCommand();
  command.Input() =
      client::DistributionExportRequest(iDimension.toStdString(), iDistribution.toStdString(), file.toStdString());
  return model::RunDataRequest(command, true, iParent);
}

}  // namespace

void InstallDistributionWindows() {
  InstallNamedDialogs(nkDistribution);
  InstallDistributionItemsWindow();
  InstallImportDistributionWindow();
  SetOpener("DatabaseDistributionsForm.LoadDimension", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    QPointer<TAdminListWindow> window = new TAdminListWindow(DistributionsWindowRow(), iParent);
    window->LoadOwners({iNames.front()});
    return window && window->exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseExportForm.ExportDistribution", [](const QStringList& iNames, QWidget* iParent) {
    return iNames.size() >= 2 && ExportDistribution(iNames[0], iNames[1], iParent);
  });
}

}  // namespace zelq::studio

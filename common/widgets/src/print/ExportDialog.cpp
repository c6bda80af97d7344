/*
 * Asks for an export file, passes the name to the caller's writer and reports a failed status
 * through a callback. An empty name means that nothing was chosen, and then nothing is written or
 * reported. The filter selected in the dialog decides which export kind completes the file name.
 */
#include "zelq/widgets/print/ExportDialog.h"

#include <QFileDialog>

#include "zelq/model/Language.h"

namespace zelq::widgets {

QString AskExportFile(QWidget* iParent, const std::vector<data::TExportKind>& iKinds, const QString& iProposal) {
  QStringList filters;
  for (const data::TExportKind& k : iKinds) filters << model::LnStr(k.Name) + " (*" + k.Extension + ")";
  QFileDialog dialog(iParent, model::LnStr("Export"));
  dialog.setObjectName("SaveDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  if (!iProposal.isEmpty()) dialog.selectFile(iProposal);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  QString file = dialog.selectedFiles().first();
  // Without kinds there is no entry to take an extension from, so the name goes back as chosen.
  if (file.isEmpty() || iKinds.empty()) return file;
  // The filters stand in the order of iKinds, so one index serves both. A filter that is not found
  // gives -1, which becomes 0, the first kind.
  const qsizetype kind = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
  return data::WithKindExtension(file, iKinds[std::size_t(kind)]);
}

void ShowExportFailure(data::TExportStatus iStatus, const QString& iFile,
                       const std::function<void(const QString&)>& iShow) {
  if (!iShow) return;
  if (iStatus == data::esDeleteFailed) iShow(model::LnFormat("Unable to delete file \"%S\".", {iFile}));
  if (iStatus == data::esWriteFailed) iShow(model::LnFormat("Unable to export file \"%S\".", {iFile}));
}

bool ExportWithSaveDialog(QWidget* iParent, const std::vector<data::TExportKind>& iKinds, const QString& iProposal,
                          const std::function<data::TExportStatus(const QString&)>& iWrite,
                          const std::function<void(const QString&)>& iShow) {
  const QString file = AskExportFile(iParent, iKinds, iProposal);
  if (file.isEmpty() || !iWrite) return false;
  const data::TExportStatus status = iWrite(file);
  ShowExportFailure(status, file, iShow);
  return status == data::esWritten;
}

}  // namespace zelq::widgets

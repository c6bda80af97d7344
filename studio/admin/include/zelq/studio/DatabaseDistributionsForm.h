#pragma once
// The distributions of one dimension TDatabaseDistributionsForm: the administration list window
// (new, edit, copy, delete, renamed and captioned in the grid) with the distribution's items
// editor, its import and its export into the server's file repository; the distribution window
// TDatabaseDistributionForm is the named objects' window of its kind. User-interface thread
// only.
#include <QString>
#include <functional>

class QWidget;

namespace zelq::studio {

struct TListWindowRow;

TListWindowRow DistributionsWindowRow();

// The file of the repository an export writes (the save dialog over the repository, iProposal
// proposed); empty when cancelled. Null: the save dialog.
using TRepositoryFileChooser = std::function<QString(const QString& iProposal, QWidget* iParent)>;
TRepositoryFileChooser& ExportFileChooser();

// Installs "DatabaseDistributionsForm.LoadDimension" (dimension),
// "DatabaseDistributionForm.LoadNewDistribution" (dimension), ".LoadEditDistribution"
// (dimension, distribution), "DatabaseDistributionItemsForm.LoadDistribution" and
// "DatabaseImportDistributionForm.LoadDistribution" (dimension, distribution) and
// "DatabaseExportForm.ExportDistribution" (dimension, distribution: the file chosen, EXPORT DISTRIBUTION sent, its
// refusal shown).
void InstallDistributionWindows();

}  // namespace zelq::studio

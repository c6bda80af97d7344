#pragma once
// The import of one distribution TDatabaseImportDistributionForm: the import window of the
// other kinds with the distribution's options and rows (the item, its ten captions as the
// dimension names them, its attribute and its factor), sending IMPORT DISTRIBUTION.
// User-interface thread only.
#include "zelq/studio/DatabaseImportForm.h"

namespace zelq::studio {

class TDatabaseImportDistributionForm : public TDatabaseImportForm {
  Q_OBJECT
public:
  explicit TDatabaseImportDistributionForm(QWidget* iParent = nullptr);
  void LoadDistribution(const QString& iDimension, const QString& iDistribution);
};

// Installs "DatabaseImportDistributionForm.LoadDistribution" (dimension, distribution), for an
// administrator only.
void InstallImportDistributionWindow();

}  // namespace zelq::studio

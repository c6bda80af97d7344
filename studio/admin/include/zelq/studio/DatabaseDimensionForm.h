#pragma once
// The dimension window TDatabaseDimensionForm: makes one dimension or changes one, with its
// name, its ten captions, its standard attributes (one a line) and the ten caption texts of its
// items. Shown modally by its opener; on OK the dimension's name as the server wrote it is in
// DialogResultText. A dimension that could not be loaded is not sent back half empty: OK stays
// off. User-interface thread only.
#include <QTableWidget>

#include "zelq/studio/AdminFrame.h"

class QTabWidget;

namespace zelq::studio {

class TDatabaseDimensionForm : public TAdminDialog {
  Q_OBJECT
public:
  explicit TDatabaseDimensionForm(QWidget* iParent = nullptr);
  // A new dimension, iDimension proposed as its name; nothing is sent.
  void LoadNewDimension(const QString& iDimension = {});
  // SHOW DIMENSION fills the window; a refused or incomplete reply leaves it empty, OK off.
  void LoadEditDimension(const QString& iDimension);
  bool New() const { return FNew; }

  QLineEdit* EditDimension;
  QList<QLineEdit*> EditCaptions;  // EditCaption1 … EditCaption10
  QTabWidget* PageControl;
  TAdminMemo* MemoAttributes;
  QTableWidget* GridTextsView;  // Name (hidden), Caption, Text: ten rows

protected:
  client::TLines Request() override;
  std::string ResultField() const override { return "Dimension"; }
  void done(int iResult) override;

private:
  void FillTexts(const QStringList& iTexts);
  QString FDimension;
  bool FNew = true;
};

// Installs "DatabaseDimensionForm.LoadNewDimension" (an optional proposed name) and
// "DatabaseDimensionForm.LoadEditDimension" (the dimension) in the opener table.
void InstallDimensionWindows();

}  // namespace zelq::studio

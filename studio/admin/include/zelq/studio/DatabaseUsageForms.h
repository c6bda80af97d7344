#pragma once
// The two read-only windows of where things are used: TDatabaseDimensionTablesForm, the tables
// that hold each of some dimensions, and TDatabaseItemTablesForm, the tables that hold data of
// each of some items of a dimension. One grid, its Export, Close. User-interface thread only.
#include <QDialog>

#include "zelq/studio/AdminFrame.h"

namespace zelq::studio {

class TDatabaseUsageForm : public QDialog {
  Q_OBJECT
public:
  TAdminGrid& Grid() const { return *FGrid; }
  void MenuExportClick();
  void ButtonCloseClick() { done(QDialog::Accepted); }

  QToolBar* BarItems;
  QAction* MenuExport;
  QPushButton* ButtonClose;

protected:
  TDatabaseUsageForm(const QString& iName, const QString& iGrid, std::vector<TAdminColumn> iColumns, QWidget* iParent);
  void Load(const client::TLines& iRequest);
  void done(int iResult) override;
  QString FProposal;  // the export's file name

private:
  QString Section() const { return "Form\\" + objectName(); }
  TAdminGrid* FGrid;
};

class TDatabaseDimensionTablesForm : public TDatabaseUsageForm {
  Q_OBJECT
public:
  explicit TDatabaseDimensionTablesForm(QWidget* iParent = nullptr);
  void LoadDimensions(const QStringList& iDimensions);
};

class TDatabaseItemTablesForm : public TDatabaseUsageForm {
  Q_OBJECT
public:
  explicit TDatabaseItemTablesForm(QWidget* iParent = nullptr);
  void LoadItems(const QString& iDimension, const QStringList& iItems);
};

// Installs "DatabaseDimensionTablesForm.LoadDimensions" (the dimensions) and
// "DatabaseItemTablesForm.LoadItems" (the dimension, then its items).
void InstallUsageWindows();

}  // namespace zelq::studio

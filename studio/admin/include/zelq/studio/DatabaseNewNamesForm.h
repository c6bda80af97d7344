#pragma once
// The "Create several" windows TDatabaseNewDimensionsForm and TDatabaseNewItemsForm: one
// dimension (or item of a dimension) a line of the memo, its name and up to ten captions cut at
// the chosen separator, all sent in one CREATE DIMENSIONS (CREATE ITEMS) request. Each window
// keeps its place and its separator under its own name. User-interface thread only.
#include <QDialog>

#include "zelq/studio/AdminFrame.h"

class QActionGroup;

namespace zelq::studio {

class TDatabaseNewNamesForm : public TAdminMemoWindow {
  Q_OBJECT
public:
  // iItems: the items window (LoadDimension names its dimension), else the dimensions'.
  explicit TDatabaseNewNamesForm(bool iItems, QWidget* iParent = nullptr);
  void LoadDimension(const QString& iDimension);
  // The separator's row (client::SeparatorRows) whose button is down.
  int Separator() const;
  void ButtonOKClick() override;

  QList<QAction*> MenuSeparators;  // in the rows' order

protected:
  void done(int iResult) override;

private:
  bool FItems;
  QString FDimension;
};

// Installs "DatabaseNewDimensionsForm" and "DatabaseNewItemsForm.LoadDimension" (the dimension)
// in the opener table; both answer whether the request went through.
void InstallNewNamesWindows();

}  // namespace zelq::studio

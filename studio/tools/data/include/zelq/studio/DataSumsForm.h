#pragma once
// The sums window TDataSumsForm ("Sums"): the sum of every numeric field of a table under its
// caller's items filters, from one CONSOLIDATE RECORDS request, printed or exported. Modal; the
// filters are not owned. User-interface thread only.
#include <QDialog>
#include <vector>

#include "zelq/studio/ToolConsoleForm.h"
#include "zelq/widgets/print/PageSetup.h"

class QComboBox;
class QPushButton;
class QToolBar;

namespace zelq::model {
class TItemsFilter;
}

namespace zelq::studio {

class TDataSumsForm : public QDialog {
  Q_OBJECT
public:
  TDataSumsForm(TToolHost iHost, QWidget* iParent = nullptr);
  // iDecimalPlaces: an entry of "Decimal Places" to take, else the remembered one.
  void LoadSums(const QString& iTable, const std::vector<model::TItemsFilter*>& iFilters, int iDecimalPlaces = -1);
  // Sends the request; false (the sums kept) when it failed or the table has no numbers.
  bool LoadFieldSums();
  // The sum shown for a field; NaN without one.
  double Sum(const QString& iField) const;
  void MenuPrintClick();
  void MenuExportClick();
  void MenuDecimalPlacesClick();
  std::function<void(const widgets::IPageSource&, widgets::TPageSetup&)> ShowPreview;
  std::function<QString(const QString& iFilter)> SaveFileName;

  QToolBar* BarFields = nullptr;
  QAction *MenuPrint = nullptr, *MenuExport = nullptr, *MenuRefresh = nullptr;
  QComboBox* MenuDecimalPlaces = nullptr;
  widgets::TBandedView* GridFieldsView = nullptr;
  QPushButton* ButtonClose = nullptr;

protected:
  void done(int iResult) override;

private:
  void ApplyFormat();
  void ShowSums(const std::vector<double>& iSums);
  TToolHost FHost;
  QString FTable;
  QStringList FDimensions, FDoubles, FStrings;
  std::vector<model::TItemsFilter*> FFilters;
  widgets::TPageSetup FPrintSetup;
  bool FClosed = false;
};

}  // namespace zelq::studio

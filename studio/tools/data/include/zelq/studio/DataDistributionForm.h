#pragma once
// The distribution window TDataDistributionForm ("Distribution"): how the values of one numeric
// field of a table spread over the items of one dimension under the filters of the window that
// opened it, as a table of item and value (count and sum in the footer) and as a chart of the
// same numbers, and from there the spread saved as a distribution of the dimension
// (DataDistributionSaveForm.h). Modal; one request (CONSOLIDATE RECORDS) serves every field of
// the table, so choosing another field redraws without asking again. The callers' filters are
// not owned and must outlive the window. User-interface thread only.
#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

#include "zelq/client/Command.h"
#include "zelq/studio/ToolConsoleForm.h"
#include "zelq/widgets/print/PageSetup.h"

class QComboBox;
class QPushButton;
class QTabWidget;
class QToolBar;
class QTreeWidget;

namespace zelq::model {
class TItemsFilter;
}
namespace zelq::charts {
class TChartView;
}

namespace zelq::studio {

class TDataDistributionForm : public QDialog {
  Q_OBJECT
public:
  TDataDistributionForm(TToolHost iHost, QWidget* iParent = nullptr);
  ~TDataDistributionForm() override;

  void LoadDistribution(const QString& iTable, const QString& iDimension,
                        const std::vector<model::TItemsFilter*>& iFilters);

  QString Table() const { return FTable; }
  QString Dimension() const { return FDimension; }
  // The focused field of the list; empty without one.
  QString Field() const;
  const client::TCommand* Command() const { return FCommand.get(); }

  // The bars' handlers.
  void MenuRefreshClick();
  void MenuTablePrintClick();
  void MenuTableExportClick();
  void MenuChartPrintClick();
  void MenuChartExportClick();
  void MenuTableDecimalPlacesClick();
  void MenuChartMaxRecordsClick();
  void MenuChartDiagramClick();
  // Opens the save dialog for the focused field (modal); the dialog is handed to iShow in place
  // of its modal loop when set (tests).
  void MenuSaveDistributionClick();
  std::function<void(QDialog&)> ShowSave;
  // Where the previews go (empty: the print kit's preview window) and where an export asks for
  // its file (empty: the save dialog). Tests set them.
  std::function<void(const widgets::IPageSource&, widgets::TPageSetup&)> ShowPreview;
  std::function<QString(const QString& iFilter, const QString& iProposal)> SaveFileName;

  QTreeWidget* GridFieldsView = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget *TabTable = nullptr, *TabChart = nullptr;
  widgets::TBandedView* GridTableView = nullptr;
  charts::TChartView* GridChartView = nullptr;
  QComboBox* ToolBoxDiagram = nullptr;
  QToolBar *BarTable = nullptr, *BarChart = nullptr;
  QAction *MenuTablePrint = nullptr, *MenuTableExport = nullptr, *MenuTableSaveDistribution = nullptr,
          *MenuTableRefresh = nullptr;
  QAction *MenuChartPrint = nullptr, *MenuChartExport = nullptr, *MenuChartSaveDistribution = nullptr,
          *MenuChartRefresh = nullptr;
  QComboBox *MenuTableDecimalPlaces = nullptr, *MenuChartMaxRecords = nullptr;
  QPushButton* ButtonClose = nullptr;

protected:
  void done(int iResult) override;
  void closeEvent(QCloseEvent* iEvent) override;

private:
  void FormCreate();
  void FormClose();
  void LoadDistributionFields();
  bool RunDistribution();
  void ShowFieldDistribution();
  void ApplyDecimalPlaces();
  void ApplyMaxRecords();
  QString PrintCaption() const;
  QStringList PrintFilterLines() const;
  void ExportRows(const QString& iTitle);
  TToolHost FHost;
  QString FTable, FDimension;
  QStringList FDimensions, FDoubles, FStrings;
  std::vector<model::TItemsFilter*> FFilters;
  std::unique_ptr<client::TCommand> FCommand;
  widgets::TPageSetup FPrintSetup;
  bool FClosed = false;
};

}  // namespace zelq::studio

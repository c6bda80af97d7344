#pragma once
// The data preview window TDataPreviewForm ("Preview"): the stored records of one table, a grid
// row a record, narrowed by one items filter per dimension of the table and per calendar or
// clock dimension it converts to ("Converts"). Numbers and texts are edited in place, each
// change written at once (SET RECORD); the focused record or every record under the filters is
// deleted; the record input, distribution and filters dialogs open from it. Modal; frees itself
// when closed. The filters belong to a worksheet of the window's own, so their buttons and
// dialogs are the worksheets' ones. User-interface thread only.
#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

#include "zelq/client/Command.h"
#include "zelq/client/PreviewLines.h"
#include "zelq/studio/TableFilters.h"
#include "zelq/studio/ToolConsoleForm.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace zelq::model {
class TFrame;
class TItemsFilter;
}  // namespace zelq::model

namespace zelq::studio {

class TDataPreviewForm : public QDialog, public TTableBar {
  Q_OBJECT
public:
  TDataPreviewForm(TToolHost iHost, QWidget* iParent = nullptr);
  ~TDataPreviewForm() override;

  // The remembered table when the list holds it (else the first of the list).
  void LoadTable();
  // The table as the list spells it; nothing when the list lacks it.
  void LoadTable(const QString& iTable);
  void CheckUpdate();
  // Sends SHOW RECORDS and fills the grid (regardless of Automatic Update).
  void LoadRecords();

  QString Table() const { return FTable; }
  bool ValidTable() const;
  const std::vector<model::TItemsFilter*>& Filters() const;
  QStringList Converts() const { return FConverts; }
  const client::TCommand* Command() const { return FCommand.get(); }
  // The shown value of a grid cell (the dimensions as "name (caption)").
  QString CellText(int iRecord, int iColumn) const;
  int RecordCount() const;

  // The menus' handlers.
  void MenuTablesListClick(int iIndex);
  void MenuFiltersDeleteRecordsClick();
  void MenuFiltersModifyRecordsClick();
  void MenuInfosSumsClick();
  void MenuFiltersHorizontalTextClick();
  void MenuResetClick();
  void MenuInfosDistributionClick(int iIndex);
  void MenuEditInputClick();
  void MenuEditDeleteRecordClick();
  void MenuFilterClick();
  void MenuDecimalPlacesClick();
  void MenuMaxRecordsClick();
  void MenuPrintClick();
  void MenuExportClick();
  // A typed cell (the grid's commit): false keeps the cell in editing, nothing sent.
  bool WriteCell(int iRecord, int iColumn, const QString& iText);

  // In place of the modal loops of the dialogs the window opens (tests): the dialog is handed
  // over unshown, and its result is what the function returns.
  std::function<int(QDialog&)> ShowDialog;

  // The bar "Table" is TTableBar's Bar.
  QToolBar* BarRecords = nullptr;
  QToolButton* MenuEdit = nullptr;
  QMenu *MenuEditItems = nullptr, *PopupRecords = nullptr;
  QAction *MenuEditInput = nullptr, *MenuEditDeleteRecord = nullptr, *MenuFilter = nullptr, *MenuRefresh = nullptr,
          *MenuViewShowNulls = nullptr, *MenuViewAutomaticUpdate = nullptr;
  QComboBox *MenuDecimalPlaces = nullptr, *MenuMaxRecords = nullptr;
  QLabel* LabelCount = nullptr;
  QTabWidget* PageControlFilters = nullptr;
  QWidget *TabDimensions = nullptr, *TabConverts = nullptr, *PanelDimensions = nullptr, *PanelConverts = nullptr;
  QSplitter* SplitterFilters = nullptr;
  widgets::TBandedView* GridRecordsView = nullptr;
  TRecordsTools* Records = nullptr;
  QPushButton* ButtonClose = nullptr;

protected:
  void done(int iResult) override;
  void closeEvent(QCloseEvent* iEvent) override;

private:
  void FormCreate();
  void FormClose();
  void LoadTables();
  void ChooseTable();
  void RebuildColumns();
  void ApplyDecimalPlaces();
  void EndEditing();
  // The record's item name of each dimension of the table; false when a dimension is no field
  // of the reply.
  bool RecordItems(int iRecord, std::vector<std::string>& oItems) const;
  int Exec(QDialog& iDialog);
  TToolHost FHost;
  QString FTable;
  QStringList FTables, FDimensions, FConverts, FDoubles, FStrings;
  TTableFilters* FTableFilters = nullptr;
  std::unique_ptr<client::TCommand> FCommand;
  bool FClosed = false;
};

// The dialog TDataPreviewFiltersForm ("Filters"): ticked dimension filters take the items of
// one record of the preview's reply.
class TDataPreviewFiltersForm : public QDialog {
  Q_OBJECT
public:
  TDataPreviewFiltersForm(TToolHost iHost, QWidget* iParent = nullptr);
  void LoadFilters(const std::vector<model::TItemsFilter*>& iFilters, const client::TCommand& iCommand, int iRecord);
  void ButtonAllClick() { Tick(true); }
  void ButtonDeleteClick() { Tick(false); }
  void ButtonOKClick();

  QTreeWidget* GridFiltersView = nullptr;
  QPushButton *ButtonAll = nullptr, *ButtonDelete = nullptr, *ButtonOK = nullptr, *ButtonCancel = nullptr;

protected:
  void done(int iResult) override;

private:
  void Tick(bool iOn);
  TToolHost FHost;
  // The filter of each row and the record's value of its dimension.
  std::vector<std::pair<QPointer<model::TItemsFilter>, QString>> FRows;
};

// The data windows' rows of the opener table ("DataPreviewForm.LoadTable" with the table's
// name; "DataSumsForm.LoadSums" with the table and "DataDistributionForm.LoadDistribution" with
// the table and the dimension, each followed by its entries for EntryFilters), each window
// getting the studio's services from iHost when it opens.
void InstallDataWindows(std::function<TToolHost()> iHost);

}  // namespace zelq::studio

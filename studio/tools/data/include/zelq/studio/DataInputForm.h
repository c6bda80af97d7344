#pragma once
// The data input window TDataInputForm ("Input"): a grid row for every item of one dimension of
// a table (the row dimension), one single-item button for every other dimension; the chosen
// items and a row's item name one record. Every typed cell is written at once (SET RECORD),
// numbers in the exchange format whatever the user's locale; selected rows, or every record under
// the chosen items, are deleted. Modal; frees itself when closed. User-interface thread only;
// its requests block it while they run.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "zelq/client/Command.h"
#include "zelq/client/InputLines.h"
#include "zelq/studio/ToolConsoleForm.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class QToolButton;

namespace zelq::studio {

class TIntItemFilter;

class TDataInputForm : public QDialog {
  Q_OBJECT
public:
  TDataInputForm(TToolHost iHost, QWidget* iParent = nullptr);
  ~TDataInputForm() override;

  // The remembered table when the list holds it; nothing otherwise.
  void LoadTable();
  // The table as the list spells it; nothing when the list lacks it.
  void LoadTable(const QString& iTable);
  // With table and row dimension valid: the records again (Automatic Update), else an empty grid.
  void CheckUpdate();
  // Sends SHOW DIMENSION RECORDS and fills the grid (regardless of Automatic Update).
  void LoadRecords();

  QString Table() const { return FTable; }
  QString Dimension() const { return FDimension; }
  bool ValidTable() const;
  bool ValidDimension() const;
  const std::vector<TIntItemFilter*>& Filters() const { return FFilters; }
  const client::TCommand* Command() const { return FCommand.get(); }
  int RecordCount() const;
  // The shown text of a grid cell by record and column ("1"/"0" for the Exists column).
  QString CellText(int iRecord, int iColumn) const;

  // The menus' handlers.
  void MenuTablesListClick(int iIndex);
  void MenuDimensionsListClick(int iIndex);
  void MenuFiltersDeleteRecordsClick();
  void MenuEditDeleteRecordsClick();
  void MenuEditSelectAllClick();
  void MenuDecimalPlacesClick();
  void MenuMaxRecordsClick();
  void MenuPrintClick();
  void MenuExportClick();
  // A typed cell (the grid's commit): false keeps the cell in editing with the typed text.
  bool WriteCell(int iRecord, int iColumn, const QString& iText);

  QToolBar *BarFilters = nullptr, *BarRecords = nullptr;
  QToolButton *MenuTables = nullptr, *MenuFilters = nullptr, *MenuDimensions = nullptr, *MenuEdit = nullptr;
  QMenu *MenuTablesItems = nullptr, *MenuFiltersItems = nullptr, *MenuDimensionsItems = nullptr,
        *MenuEditItems = nullptr, *PopupRecords = nullptr;
  QAction *MenuFiltersDeleteRecords = nullptr, *MenuEditDeleteRecords = nullptr, *MenuEditSelectAll = nullptr,
          *MenuViewAutomaticUpdate = nullptr, *MenuRefresh = nullptr;
  QComboBox *MenuDecimalPlaces = nullptr, *MenuMaxRecords = nullptr;
  QLineEdit* EditFind = nullptr;
  QWidget* PanelDimensions = nullptr;
  QSplitter* SplitterDimensions = nullptr;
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
  void ChooseDimension();
  void RebuildFilters();
  void RebuildColumns();
  void ApplyDecimalPlaces();
  void EndEditing();
  void SaveFilterSettings();
  std::vector<client::TInputFilter> FilterItems() const;
  // The item name of a record of the last reply; false when the reply has no "Item".
  bool RecordItem(int iRecord, std::string& oItem) const;
  client::TCommandTable* Shown() const;
  TToolHost FHost;
  QString FTable, FDimension;
  QStringList FTables, FDimensions, FDoubles, FStrings;
  std::vector<TIntItemFilter*> FFilters;
  std::unique_ptr<client::TCommand> FCommand;
  std::shared_ptr<client::TCommandTable> FShown;
  bool FClosed = false;
};

// The window's row of the opener table ("DataInputForm.LoadTable" with the table's name, or
// without: the remembered table), the window getting the studio's services from iHost.
void InstallDataInputWindow(std::function<TToolHost()> iHost);

}  // namespace zelq::studio

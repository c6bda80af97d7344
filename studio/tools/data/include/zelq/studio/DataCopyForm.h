#pragma once
// The data copy window TDataCopyForm ("Copy Data"): the records of a source table under its
// items filters copied into a destination table by one COPY RECORDS request. A grid row a
// destination field says where its values come from: a dimension adopts the source item, takes
// one fixed item or is spread by a distribution; a number or a text takes a source field,
// summed, scaled or otherwise aggregated. The sums, distribution and modify windows and the
// deletion of the filtered records work on the source. Modal; frees itself when closed; the
// chosen tables are remembered. User-interface thread only.
#include <QDialog>
#include <functional>

#include "zelq/client/PreviewLines.h"
#include "zelq/studio/TableFilters.h"
#include "zelq/studio/ToolConsoleForm.h"

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace zelq::studio {

class TDataCopyForm : public QDialog, public TTableBar {
  Q_OBJECT
public:
  enum TColumn { gcField, gcKind, gcSource, gcModify, gcValue };
  TDataCopyForm(TToolHost iHost, QWidget* iParent = nullptr);
  ~TDataCopyForm() override;

  QString SourceTable() const { return FSourceTable; }
  QString DestinationTable() const { return FDestinationTable; }
  const std::vector<model::TItemsFilter*>& SourceFilters() const { return FSource->Filters(); }
  // A destination row's "Source" choice: for dimensions "Adopt", "Fixed" or "Distribution",
  // for numbers and texts a source field or empty for none. Setting it applies its defaults.
  QString Source(int iRow) const;
  void SetSource(int iRow, const QString& iSource);
  client::TCopyModify Modify(int iRow) const;
  void SetModify(int iRow, client::TCopyModify iModify);
  QString Value(int iRow) const;
  void SetValue(int iRow, const QString& iText);
  // The lines of the rows; empty (after telling why) without a source or a destination.
  client::TLines BuildRequest();

  void MenuSourceTablesListClick(int iIndex);
  void MenuDestinationTablesListClick(int iIndex);
  void MenuInfosSumsClick();
  void MenuInfosDistributionClick(int iIndex);
  void MenuFiltersModifyRecordsClick();
  void MenuFiltersDeleteRecordsClick();
  void MenuFiltersHorizontalTextClick();
  void MenuResetClick();
  void MenuPercentClick();
  void MenuShowCommandClick();
  void ButtonRunClick();
  // The value button of a row: the item or the distribution picker.
  void ValueButtonClick(int iRow);

  // In place of the modal loops of the dialogs the window opens (tests): the dialog is handed
  // over unshown, and its result is what the function returns.
  std::function<int(QDialog&)> ShowDialog;

  QLabel *LabelSource = nullptr, *LabelDestination = nullptr;
  // The source's bar "Source" is TTableBar's Bar, its "Tables" MenuTables.
  QToolBar* BarDestination = nullptr;
  QToolButton* MenuDestinationTables = nullptr;
  QMenu* MenuDestinationTablesItems = nullptr;
  QAction *MenuPercent = nullptr, *MenuShowCommand = nullptr;
  QTabWidget* PageControlSource = nullptr;
  QWidget *TabDimensions = nullptr, *TabConverts = nullptr;
  QSplitter* SplitterSource = nullptr;
  QSpinBox* EditDateOffset = nullptr;
  QCheckBox* CheckAdd = nullptr;
  QTableWidget* GridDestinationView = nullptr;
  QPushButton *ButtonRun = nullptr, *ButtonClose = nullptr;

protected:
  void done(int iResult) override;

private:
  void FormCreate();
  void FormClose();
  void LoadTables();
  void ChooseSource(const QString& iTable);
  void ChooseDestination(const QString& iTable);
  void FillSourceChoices(int iRow);
  void DefaultRow(int iRow);
  void ModifyChanged(int iRow);
  void EndEditing();
  bool SameTables() const { return FSourceTable == FDestinationTable; }
  client::TCopyFieldKind Kind(int iRow) const;
  int Exec(QDialog& iDialog);
  TToolHost FHost;
  QString FSourceTable, FDestinationTable;
  QStringList FTables, FDestinationDimensions, FDestinationDoubles, FDestinationStrings;
  TTableFilters* FSource = nullptr;
  bool FClosed = false;
};

void InstallDataCopyWindow(std::function<TToolHost()> iHost);

}  // namespace zelq::studio

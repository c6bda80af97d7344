#pragma once
// The windows a worksheet's dataset opens from the system window: the preview
// (TDatasetPreviewForm, "Preview") of its records with the sums of its number fields, and New
// Table (TDatasetTableForm, "New Table"), which makes a server table of its fields and, when
// asked, a table import of the dataset into it. Both read the dataset only through
// model::IDataset. InstallDatasetOpeners puts them in the studio's opener table
// ("DatasetPreviewForm.LoadDataset", "DatasetTableForm.LoadDataset", each taking the worksheet's
// file name and the component's name). User-interface thread only; requests block it from
// sending to reply.
#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

#include "zelq/client/CommandTable.h"
#include "zelq/model/Component.h"
#include "zelq/model/Dataset.h"
#include "zelq/model/UserPrompt.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTableWidget;

namespace zelq::studio {

class TFilterBox;
class TFilterRowHeader;
class TFixedGroupBar;
class TFixedRows;
class TGroupByBox;
class TRowPins;

// "#,##0" for no places, else "#,##0." and that many zeros, as numbers are shown here.
QString DecimalFormat(int iPlaces);
QString FormatNumber(double iValue, int iPlaces);

class TDatasetPreviewForm : public QDialog {
  Q_OBJECT
public:
  TDatasetPreviewForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  ~TDatasetPreviewForm() override;
  void LoadDataset(model::TComponent& iComponent);
  // 0, 1, 2, 4, 6 or 8 places: every number column and its sum.
  void SetDecimalPlaces(int iIndex);
  // The text of a cell and of a column's sum as shown (the dataset's record and field).
  QString CellText(int iRow, int iColumn) const;
  QString SumText(int iColumn) const;
  // A memory table's records: an empty one after the last, and the focused one deleted (no
  // question); a cell typed in (false with the reason shown when the text does not fit).
  void NewRecord();
  void DeleteRecord();
  bool SetCellText(int iRow, int iColumn, const QString& iText);
  // The grid printed under the dataset's name, through the print preview (or ZELQ_PRINT_TO).
  void Print();
  // The View menu's switches, as they are kept between two previews.
  void SetFindPanel(bool iOn);
  void SetColumnAutoWidth(bool iOn);
  void SetCellAutoHeight(bool iOn);
  void BestFitColumns();
  // The filter row under the header; Fixed Rows lets a row's header pin its record to the top
  // (a second click unpins it).
  void SetFilterRow(bool iOn);
  void SetFixedRows(bool iOn);
  void TogglePin(int iRow);
  QList<int> PinnedRecords() const;
  // A shown row's cell as the grid shows it (group rows and their sums included).
  QString RowText(int iRow, int iColumn) const;
  // The rows shown (behind the find panel's text; group rows included).
  int ShownRows() const;

  QTableView* GridRecordsView;
  QTableWidget* GridSumsView;
  QComboBox* EditDecimalPlaces;
  QLineEdit* FindPanel;
  QWidget* BarRecords;
  QLabel* LabelCount;
  QPushButton *MenuExport, *MenuPrint, *MenuView, *MenuRecordsNew, *MenuRecordsDelete, *ButtonClose;
  QAction *MenuViewFindPanel, *MenuViewColumnAutoWidth, *MenuViewCellAutoHeight, *MenuViewBestFit;
  QAction *MenuViewGroupByBox, *MenuViewFilterBox, *MenuViewExpand, *MenuViewCollapse;
  QAction *MenuViewFilterRow, *MenuViewFixedGroups, *MenuViewFixedRows;
  TGroupByBox* GroupByBox;
  TFilterBox* FilterBox;
  TFilterRowHeader* FilterRow;
  TFixedGroupBar* FixedGroup;
  TRowPins* Pins;
  TFixedRows* FixedRows;
  // The shown rows anew by the grouping and filter boxes; every group opened or closed.
  void Regroup();
  void ExpandGroups(bool iExpand);

protected:
  void done(int iResult) override;

private:
  void FillSums();
  void AlignSums();
  void ShowCount();
  void KeepSettings(bool iSave);
  model::IUserPrompt& FPrompt;
  model::TComponent* FComponent = nullptr;
  model::IDataset* FDataset = nullptr;
  class TModel;
  TModel* FModel = nullptr;
  QSortFilterProxyModel* FShown = nullptr;
};

class TDatasetTableForm : public QDialog {
  Q_OBJECT
public:
  TDatasetTableForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadDataset(model::TComponent& iComponent);
  // The CREATE TABLE lines of what the fields say now.
  std::vector<std::string> CommandLines() const;
  void MoveRow(int iStep);
  // "New Dimension" of a row: the dimension dialog with the field's name proposed; on OK the
  // choices are listed again and the row takes the new dimension.
  void NewDimension(int iRow);
  // Sends CREATE TABLE; on success asks "Create import?" and makes the import on Yes. The
  // import's name is left in the dialogs' result text (empty when none was made).
  bool Create();
  QLineEdit* EditTable;
  std::vector<QLineEdit*> EditCaptions;
  QTableWidget* GridFieldsView;
  QPushButton *MenuShowCommand, *MenuFieldsUp, *MenuFieldsDown, *ButtonOK, *ButtonCancel;

private:
  void FillChoices(QComboBox& ioBox, const QString& iValue) const;
  void LoadDimensions();
  model::IUserPrompt& FPrompt;
  model::TComponent* FComponent = nullptr;
  model::IDataset* FDataset = nullptr;
  QStringList FDimensions;
};

void InstallDatasetOpeners();

// The maker of New Table's import: for the dataset, the new table and its mappings (each line
// "dimension or field<Tab>dataset field"), the import made on the dataset's worksheet as one
// edit, or null. The imports set it when they join the kinds; unset, New Table makes no import.
using TTableImportMaker = std::function<model::TComponent*(model::TComponent& iDataset, const QString& iTable,
                                                           const QStringList& iDimensions, const QStringList& iFields)>;
TTableImportMaker& TableImportMaker();

}  // namespace zelq::studio

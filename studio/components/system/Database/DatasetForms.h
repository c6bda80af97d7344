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

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace zelq::studio {

// "#,##0" for no places, else "#,##0." and that many zeros, as numbers are shown here.
QString DecimalFormat(int iPlaces);
QString FormatNumber(double iValue, int iPlaces);

class TDatasetPreviewForm : public QDialog {
  Q_OBJECT
public:
  TDatasetPreviewForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadDataset(model::TComponent& iComponent);
  // 0, 1, 2, 4, 6 or 8 places: every number column and its sum.
  void SetDecimalPlaces(int iIndex);
  // The text of a cell and of a column's sum as shown.
  QString CellText(int iRow, int iColumn) const;
  QString SumText(int iColumn) const;
  QTableView* GridRecordsView;
  QTableWidget* GridSumsView;
  QComboBox* EditDecimalPlaces;
  QLabel* LabelCount;
  QPushButton *MenuExport, *ButtonClose;

private:
  void FillSums();
  model::IUserPrompt& FPrompt;
  model::TComponent* FComponent = nullptr;
  model::IDataset* FDataset = nullptr;
  class TModel;
  TModel* FModel = nullptr;
};

class TDatasetTableForm : public QDialog {
  Q_OBJECT
public:
  TDatasetTableForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadDataset(model::TComponent& iComponent);
  // The CREATE TABLE lines of what the fields say now.
  std::vector<std::string> CommandLines() const;
  void MoveRow(int iStep);
  // Sends CREATE TABLE; on success asks "Create import?" and makes the import on Yes. The
  // import's name is left in the dialogs' result text (empty when none was made).
  bool Create();
  QLineEdit* EditTable;
  std::vector<QLineEdit*> EditCaptions;
  QTableWidget* GridFieldsView;
  QPushButton *MenuShowCommand, *MenuFieldsUp, *MenuFieldsDown, *ButtonOK, *ButtonCancel;

private:
  void FillChoices(QComboBox& ioBox, const QString& iValue) const;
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

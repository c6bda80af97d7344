#pragma once
// The table window TDatabaseTableForm: a table's name, ten captions and its fields (dimensions,
// numbers, texts, always grouped in that order). A new table is put together here and sent
// whole on OK; an existing table's fields change on the server one action at a time, the grid
// read again after each, and OK then sends its name and captions only. Dimensions come from the
// tree on the left by double click or drag. User-interface thread only.
#include <QDialog>

#include "zelq/studio/AdminFrame.h"

class QComboBox;
class QSplitter;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelq::studio {

class TDatabaseTableForm : public QDialog {
  Q_OBJECT
public:
  explicit TDatabaseTableForm(QWidget* iParent = nullptr);
  void LoadNewTable();
  void LoadEditTable(const QString& iTable);
  bool IsNew() const { return FNew; }
  // The grid's rows: kind code and name.
  const std::vector<client::TFieldRow>& Fields() const { return FRows; }
  int FocusedField() const;

  void ButtonOKClick();
  void ButtonCancelClick() { reject(); }
  // The dimension of the tree's focused node as a field.
  void AddDimension();
  void MenuFieldsNewNumbersClick() { AddNames(2); }
  void MenuFieldsNewTextsClick() { AddNames(3); }
  void MenuFieldsEditClick();
  void MenuFieldsDeleteClick();
  void MenuFieldsUpClick() { Move(true); }
  void MenuFieldsDownClick() { Move(false); }
  void MenuFieldsExportClick();
  void MenuFieldsCopyChange(int iIndex);
  void MenuDimensionsNewClick();

  QLineEdit* EditTable;
  QList<QLineEdit*> EditCaptions;
  QWidget* PanelLeft;
  QSplitter* Splitter;
  QToolBar *BarDimensions, *BarFields;
  QAction *MenuDimensionsNew, *MenuFieldsNewNumbers, *MenuFieldsNewTexts, *MenuFieldsEdit, *MenuFieldsDelete,
      *MenuFieldsExport, *MenuFieldsUp, *MenuFieldsDown;
  QAction* MenuFieldsCopyAction;
  QComboBox* MenuFieldsCopy;  // "Copy": the names of all tables (a new table only)
  QTreeWidget* TreeDimensions = nullptr;
  QTableWidget* GridFieldsView = nullptr;
  QMenu* PopupFields;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  QString Section() const { return "Form\\DatabaseTableForm"; }
  void LoadDimensions();
  QTreeWidgetItem* AddDimensionNode(const QString& iName, bool iFixed);
  // SHOW TABLE FIELDS of iTable; the field named iFocus focused, else the first.
  bool LoadFields(const QString& iTable, const QString& iFocus);
  void AddRow(int iCode, const QString& iName);
  void ShowRows(int iFocus);
  void AddNames(int iCode);
  void Move(bool iUp);
  // An existing table's field action; the grid is read again on success.
  bool Send(const client::TLines& iRequest, const QString& iFocus);
  bool FNew = true;
  QString FTable;
  std::vector<client::TFieldRow> FRows;
};

// Installs "DatabaseTableForm.LoadNewTable" and "DatabaseTableForm.LoadEditTable".
void InstallTableWindows();

}  // namespace zelq::studio

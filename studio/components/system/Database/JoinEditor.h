#pragma once
// The join editor TEditorADOJoinForm ("ADO Join"): the design of a join query (the editor's
// model, zelq/sqljoin/JoinDesign.h) on a canvas of table windows (TEditorADOJoinTableForm,
// sub-windows of a QMdiArea whose viewport paints the connectors), with the grids of its
// tables, fields and joins and the options of its SQL. OK writes the design into the join's
// Tables, Fields and Joins, its options and the built SQL into Text; Cancel writes nothing.
//
// A double click on a database table places its window; a double click on a field adds it, a
// drag of a field onto a field of another window toggles a join. The grids are views of the
// design: every edit goes into it at once, so "Show SQL" and OK see what the grids show.
// User-interface thread only.
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <map>

#include "Database.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/sqljoin/JoinDesign.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QTableWidget;

namespace zelq::studio {

class TEditorADOJoinForm;

// One table's window: its columns, those that take part in a join drawn bold.
class TEditorADOJoinTableForm : public QMdiSubWindow {
  Q_OBJECT
public:
  TEditorADOJoinTableForm(TEditorADOJoinForm& iForm, QWidget* iParent);
  void LoadTable(TIntADODatabase* iDatabase, const QString& iTable);
  QListWidgetItem* FindField(const QString& iField) const;
  QString Table() const { return FTable; }
  QListWidget* ListFields;
  QLabel* LabelStatus;

protected:
  void closeEvent(QCloseEvent* iEvent) override;
  void moveEvent(QMoveEvent* iEvent) override;
  void resizeEvent(QResizeEvent* iEvent) override;

private:
  TEditorADOJoinForm& FForm;
  QString FTable;
};

// The canvas: the table windows and the connectors between the fields of a join.
class TJoinCanvas : public QMdiArea {
  Q_OBJECT
public:
  explicit TJoinCanvas(TEditorADOJoinForm& iForm);

protected:
  void paintEvent(QPaintEvent* iEvent) override;
  // Rows of the database tables list dropped here are placed where they fall.
  void dragEnterEvent(QDragEnterEvent* iEvent) override;
  void dragMoveEvent(QDragMoveEvent* iEvent) override;
  void dropEvent(QDropEvent* iEvent) override;

private:
  TEditorADOJoinForm& FForm;
};

class TEditorADOJoinForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorADOJoinForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  // Binds the dialog to the join and loads its definition; iWrite stores a property.
  void LoadJoin(TIntADOJoin& iJoin, std::function<bool(const QString&, const QVariant&)> iWrite);

  // The editor's operations (the grids, the windows and their menus call them).
  bool AddTable(const QString& iTable, const QString& iOuterJoin = "None", int iTop = 16, int iLeft = 16,
                int iHeight = -1, int iWidth = -1);
  void DeleteTable(const QString& iTable);
  // iFind: a field already there is added only when the designer says so.
  void AddField(const QString& iTable, const QString& iField, bool iFind);
  void AddFields(const QString& iTable, const QStringList& iFields);
  void AddJoin(const QString& iTableA, const QString& iFieldA, const QString& iTableB, const QString& iFieldB);
  // The selected database tables dropped at a point of the canvas's viewport.
  void DropTables(const QPoint& iAt);
  // The grids' First/Up/Down/Last of a page's focused row: 0 first, 1 up, 2 down, 3 last.
  void MoveRow(QTableWidget* iGrid, int iWhere);
  // The selected rows of a grid go (tables with their windows, fields and joins).
  void DeleteRows(QTableWidget* iGrid);
  QStringList BuildSQL() const;
  void ShowSQL();
  void DoOK() override;

  const sqljoin::TJoinDesign& Design() const { return FDesign; }
  TEditorADOJoinTableForm* TableWindow(const QString& iTable) const;
  std::vector<TEditorADOJoinTableForm*> TableWindows() const;
  TJoinCanvas* Canvas;
  QTableWidget *GridDatabaseTablesView, *GridTablesView, *GridFieldsView, *GridJoinsView;
  QLineEdit* FindPanel;
  QTabWidget* PageControl;
  QCheckBox *EditDistinct, *EditFromBrackets;
  QComboBox* EditEscapeChars;
  QPushButton* MenuJoinShowSQL;
  bool Moving() const { return FMove; }
  void SetMoving(bool iMove);
  // The canvas beside the database tables list, and the two above the pages.
  QSplitter *SplitterTables, *SplitterPages;

protected:
  void done(int iResult) override;
  void showEvent(QShowEvent* iEvent) override;

private:
  friend class TEditorADOJoinTableForm;
  void FillGrids();
  void FillTables();
  void FillFields();
  void FillJoins();
  void TakeOptions();
  void Repaint();
  QWidget* Bar(QTableWidget* iGrid);
  // The window, the grids' columns, the list's width, the pages' height and the page shown,
  // kept for the next time the dialog opens.
  void KeepLayout(bool iSave);
  TIntADOJoin* FJoin = nullptr;
  TIntADODatabase* FDatabase = nullptr;
  std::function<bool(const QString&, const QVariant&)> FWrite;
  sqljoin::TJoinDesign FDesign;
  bool FMove = false;
  bool FFilling = false;
  int FStoredWidth = 0, FStoredHeight = 0;
  bool FSized = false;
};

// The dialog over iParent for the join; true when it ended with OK.
bool EditJoin(TIntADOJoin& iJoin, model::IUserPrompt& iPrompt, QWidget* iParent,
              std::function<bool(const QString&, const QVariant&)> iWrite);

}  // namespace zelq::studio

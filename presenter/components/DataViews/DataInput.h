#pragma once
// Values a user types back into the server's table: in a cell of a data table or data tree
// (one SET RECORD, or SET TREE RECORDS on a tree's sum row, whose success changes the value in
// the component's result table in place, without a new query), and in the data input window
// (one item a dimension, preset from the selected record; SHOW RECORDS loads the addressed
// record, every changed value is one SET RECORD).
//
// The window is one controller (TInputController: state, requests, rules; no widgets) and two
// views: TDesktopInputForm (modal) and TAppInputForm (the phone's, non-modal, freeing itself).
// User-interface thread only; each request blocks it until its reply is read.
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "Table.h"
#include "Tree.h"

class QAbstractButton;
class QAction;
class QDoubleSpinBox;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTreeWidget;
class QToolBar;

namespace zelq::presenter {

// The text of a cell of a view row (table) or row (tree); false when nothing was sent or the
// server refused it (the value stays).
bool CheckTableInputValue(TIntTable& iTable, TIntTableColumn& iColumn, int iViewRow, const QString& iText);
bool CheckTreeInputValue(TIntTree& iTree, TIntTreeColumn& iColumn, int iRow, const QString& iText);
// The item of a dimension that a record of a table or tree addresses ("" when none).
QString GetRecordItem(const TDataComponent& iComponent, int iRecord, const QString& iDimension);
// The result field of the component's column that shows a stored number or text field; -1.
int FindValueFieldIndex(const TDataComponent& iComponent, const QString& iField);

class TInputController {
public:
  struct TItem {
    QString Dimension;
    QString Item;  // name, "=", caption (or a bare name); empty: none
    QString Name() const { return Item.section('=', 0, 0); }
  };
  struct TEditor {
    QString Field;
    bool Number = false;
    QString Text;  // what it shows
  };
  // The window that shows the record: a reply of its read that comes when it has read again,
  // or of any request when it is gone, is dropped and leaves everything as it is. Each editor's
  // writes are asked apart, so a write never drops a read.
  void SetSource(const QObject* iSource) { FSource = iSource; }
  // Fills the lists, the items and the editors, then UpdateRecord.
  void LoadTable(TDataComponent* iComponent, const QString& iTable, int iRecord);
  // Every item set: the record of the items loaded (SHOW RECORDS) into the editors.
  void UpdateRecord();
  // The value of an editor written (SET RECORD); false when nothing was sent.
  bool Write(int iEditor, const QString& iValue);
  bool Enabled() const;
  void SetItem(int iIndex, const QString& iItem);

  QString Caption() const;
  const std::vector<TItem>& Items() const { return FItems; }
  const std::vector<TEditor>& Editors() const { return FEditors; }
  const QStringList& Dimensions() const { return FDimensions; }
  bool Modified() const { return FModified; }
  bool Updating() const { return FUpdate; }
  TDataComponent* Component() const { return FComponent; }
  // The number a number editor's value is written as: general format, 15 digits, ".".
  static QString NumberText(double iValue);
  // Called after the editors' texts changed (a view shows them again).
  std::function<void()> Changed;

private:
  QPointer<TDataComponent> FComponent;
  const QObject* FSource = nullptr;
  unsigned FReads = 0;  // reads sent; a write's reply after a later read leaves the editors to it
  QString FTable;
  int FRecord = -1;
  QStringList FDimensions, FDoubles, FStrings;
  std::vector<TItem> FItems;
  std::vector<TEditor> FEditors;
  bool FUpdate = false;
  bool FModified = false;
};

// The dimension buttons and the value tree both views show.
class TInputPanels : public QObject {
  Q_OBJECT
public:
  TInputPanels(TInputController& iController, QWidget* iDimensions, QTreeWidget* iTree, int iMargin);
  void Build();
  void Show();
  // The item of a dimension chosen (a dialog of the host, else the input item dialog).
  void Pick(int iIndex);
  std::vector<QPushButton*> Buttons;

private:
  TInputController& FController;
  QWidget* FDimensions;
  QTreeWidget* FTree;
  int FMargin;
  std::vector<QWidget*> FEditors;
};

class TDesktopInputForm : public QDialog {
  Q_OBJECT
public:
  explicit TDesktopInputForm(QWidget* iParent = nullptr);
  ~TDesktopInputForm() override;
  void LoadTable(TDataComponent* iComponent, const QString& iTable, int iRecord);
  TInputController Controller;
  QWidget* PanelDimensions;
  QWidget* SplitterTree;
  QTreeWidget* Tree;
  QMenuBar* MenuBar;
  QAction* MenuRefresh;
  QPushButton* ButtonClose;
  TInputPanels* Panels = nullptr;

protected:
  void done(int iResult) override;
};

class TAppInputForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppInputForm(QWidget* iParent = nullptr);
  void LoadTable(TDataComponent* iComponent, const QString& iTable, int iRecord);
  TInputController Controller;
  QToolBar* ToolBar;
  QPushButton* ButtonFilters;
  QPushButton* ButtonRefresh;
  QPushButton* ButtonOK;
  QWidget* GridPanel;
  QWidget* PanelDimensions;
  QTreeWidget* Tree;
  TInputPanels* Panels = nullptr;
  void ButtonFiltersClick();

protected:
  void closeEvent(QCloseEvent* iEvent) override;

private:
  bool FFiltersShown = true;
};

// Opens the window of the platform on a component's record (-1: none).
void OpenInputWindow(TDataComponent& iComponent, int iRecord);

}  // namespace zelq::presenter

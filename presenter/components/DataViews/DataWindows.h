#pragma once
// The run-time windows of the presenter's data components: the customize windows of the table
// (TDesktopTableForm, TAppTableForm), the tree (TDesktopTreeForm, TAppTreeForm) and the spark
// grid (TDesktopSparkForm, TAppSparkForm), the phone's tree chooser (TAppTreeReferenceForm) and
// division chooser (TAppDivisionForm); the zoom windows and the prints are below the kinds
// (DataShared/DataPrint.h). Every change a window makes goes to the component at once, through
// the worksheet's edit API; there is no cancel. Desktop windows are modal and freed by their
// caller; phone windows free themselves. User-interface thread only.
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>

#include "DataShared/DataPrint.h"
#include "Spark.h"
#include "Table.h"
#include "Tree.h"
#include "zelq/widgets/print/Printing.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolBar;
class QTreeWidget;

namespace zelq::presenter {

// ---- the table ----

class TDesktopTableForm : public QDialog {
  Q_OBJECT
public:
  explicit TDesktopTableForm(QWidget* iParent = nullptr);
  void LoadTable(TIntTable* iTable);
  void MenuUpClick();
  void MenuDownClick();
  void Fill();
  QMenuBar* MenuBar;
  QAction *MenuUp, *MenuDown, *MenuRefresh;
  QTreeWidget* TreeView;
  QPushButton* ButtonClose;

private:
  QPointer<TIntTable> FTable;
  QPointer<TIntTableColumn> FFocus;
};

class TAppTableForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppTableForm(QWidget* iParent = nullptr);
  void LoadTable(TIntTable* iTable);
  void Fill();
  void ShowColumn();
  QToolBar* ToolBar;
  QPushButton *ButtonUp, *ButtonDown, *ButtonRefresh, *ButtonOK;
  QCheckBox *EditVisible, *EditGroup, *EditSum;
  QSpinBox* EditWidth;
  QComboBox* EditSort;
  QListWidget* ListView;

protected:
  void closeEvent(QCloseEvent* iEvent) override;

private:
  TIntTableColumn* Selected() const;
  void Move(int iBy);
  QPointer<TIntTable> FTable;
  QPointer<TIntTableColumn> FFocus;
  bool FUpdate = false;
};

class TAppDivisionForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppDivisionForm(QWidget* iParent = nullptr);
  void LoadDivision(model::TComponent* iSender, const QString& iName);
  void ButtonOKClick();
  QListWidget* ListView;
  QPushButton *ButtonCancel, *ButtonOK;

private:
  QPointer<model::TComponent> FSender;
  QString FName;
};

// ---- the tree ----

// The eleven level entries: "All Levels", "Level 1" … "Level 10" (translated).
QStringList LevelTexts();

class TDesktopTreeForm : public QDialog {
  Q_OBJECT
public:
  explicit TDesktopTreeForm(QWidget* iParent = nullptr);
  void LoadTree(TIntTree* iTree);
  void FillColumns();
  void MenuColumnsUpClick();
  void MenuColumnsDownClick();
  QWidget* PanelBottom;
  QPushButton* ButtonClose;
  QTabWidget* TabControl;
  QWidget *TabLevels, *TabColumns;
  QListWidget* ListViewLevels;
  QTreeWidget* TreeViewColumns;
  QMenuBar* MenuBarColumns;
  QAction *MenuColumnsUp, *MenuColumnsDown, *MenuColumnsRefresh;

private:
  QPointer<TIntTree> FTree;
  QPointer<TIntTreeColumn> FFocus;
  bool FUpdate = false;
};

class TAppTreeForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppTreeForm(QWidget* iParent = nullptr);
  void LoadTree(TIntTree* iTree);
  void FillColumns();
  void ButtonOKClick();
  QPushButton* ButtonOK;
  QTabWidget* TabControl;
  QWidget *TabLevels, *TabColumns;
  QListWidget* ListViewLevels;
  QPushButton *ButtonColumnsUp, *ButtonColumnsDown;
  QLabel *LabelColumnsColumnVisible, *LabelColumnsColumnWidth;
  QCheckBox* EditColumnsColumnVisible;
  QSpinBox* EditColumnsColumnWidth;
  QListWidget* ListViewColumns;

private:
  void Move(int iBy);
  QPointer<TIntTree> FTree;
  QPointer<TIntTreeColumn> FFocus;
  bool FUpdate = false;
};

class TAppTreeReferenceForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppTreeReferenceForm(QWidget* iParent = nullptr);
  void LoadTree(TIntTree* iTree, QObject* iSender);
  void ListViewDimensionsChange();
  void ButtonOKClick();
  QLineEdit *EditDimension, *EditTree;
  QListWidget *ListViewDimensions, *ListViewTrees;
  QPushButton *ButtonCancel, *ButtonOK;

private:
  QPointer<TIntTree> FTree;
  QPointer<QObject> FSender;
};

// ---- the spark grid ----

class TDesktopSparkForm : public QDialog {
  Q_OBJECT
public:
  explicit TDesktopSparkForm(QWidget* iParent = nullptr);
  void LoadSpark(TIntSpark* iSpark);
  void Fill();
  void MenuUpClick();
  void MenuDownClick();
  QMenuBar* MenuBar;
  QAction *MenuUp, *MenuDown, *MenuRefresh;
  QTreeWidget* TreeView;
  QPushButton* ButtonClose;

private:
  QPointer<TIntSpark> FSpark;
  QPointer<TIntSparkColumn> FFocus;
};

class TAppSparkForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppSparkForm(QWidget* iParent = nullptr);
  void LoadSpark(TIntSpark* iSpark);
  void Fill();
  QToolBar* ToolBar;
  QPushButton *ButtonUp, *ButtonDown, *ButtonRefresh, *ButtonOK;
  QCheckBox* EditColumnVisible;
  QSpinBox* EditColumnWidth;
  QListWidget* ListView;

private:
  void Move(int iBy);
  void ShowColumn();
  QPointer<TIntSpark> FSpark;
  QPointer<TIntSparkColumn> FFocus;
  bool FUpdate = false;
};

}  // namespace zelq::presenter

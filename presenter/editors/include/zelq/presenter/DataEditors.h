#pragma once
// The presenter's editors of its data views: the frame every non-modal component editor stands
// on (TEditorFrame: its registration with the inspector, its place, its refill under FUpdate,
// the selected entry shown in the inspector, the neighbour shown after a delete, moves), the
// editors of the table (TEditorTableForm), the tree (TEditorTreeForm), the spark grid
// (TEditorSparkForm), the grid layout (TEditorGridForm) and the table filter panel
// (TEditorTableFilterForm), and the modal dialogs of a table's view filter, of a binding's
// groups, of a column's spark fields and summary calculation, and of a tile's colours and spark
// link. Editors hold no copy of a component's data: every change goes into the component at
// once, through the worksheet's edit API, and every refill reads it anew.
// User-interface thread only; the lookups block it while their request runs.
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "DataViews/Spark.h"
#include "DataViews/Table.h"
#include "DataViews/Tree.h"
#include "zelq/designer/DragData.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/properties/PropertyListener.h"
#include "zelq/properties/WorkPropertyView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelq::presenter {

// "Dimension", "Number", "Text", "Calculated Number", "Calculated Text" (translated), else
// "Unknown".
QString FieldKindCaption(client::TFieldKind iKind);
// The list line of a binding: caption, " (", kind, "/Group" with groups, ")".
QString BindingText(const QVariantMap& iValues, client::TFieldKind iDefault);
// The lookups of the editors over the data host's connection.
inspector::TLookup EditorLookup();
// The row that First (0), Up (1), Down (2) or Last (3) moves iRow of iCount rows to; -1 when
// it stays.
int MovedRow(int iHow, int iRow, int iCount);
// The caption of a new calculated entry or a copy: the one-line text dialog with iDefault (an
// empty text refused), or iGiven when a test or a script gives it; false when cancelled.
bool AskCaption(QWidget* iParent, const QString& iDefault, const QString& iGiven, QString& oCaption);
// A sub-menu named iName; and a menu's entries, one a name, each running iRun with its name
// (the menu disabled when there is none).
QMenu* SubMenu(QMenu* iParent, const QString& iName, const QString& iCaption);
void FillMenu(QMenu* iMenu, const QStringList& iNames, const std::function<void(const QString&)>& iRun);

// What every component editor builds its pages of: the caption a new calculated entry or a
// copy takes (the one-line text dialog, an empty text refused; iGiven when a test or a script
// gives it), an item of a component's collection moved without reconnecting it, a named
// submenu, a menu of names each running iRun (disabled when empty), and the Properties tab.
bool AskCaption(QWidget* iParent, const QString& iDefault, const QString& iGiven, QString& oCaption);
void MoveItem(model::TComponent& iComponent, const QString& iCollection, int iFrom, int iTo);
QMenu* SubMenu(QMenu* iParent, const QString& iName, const QString& iCaption);
void FillMenu(QMenu* iMenu, const QStringList& iNames, const std::function<void(const QString&)>& iRun);
QWidget* PropertiesTab(QTabWidget* iTabs);
// A drag of a filter of the component's own worksheet.
bool IsOwnFilterDrag(const model::TComponent* iComponent, const designer::TDragData& iData);

class TEditorFrame : public QWidget, public inspector::IInspectorListener {
  Q_OBJECT
  Q_INTERFACES(zelq::inspector::IInspectorListener)
public:
  TEditorFrame(const QString& iFormName, inspector::TWorkInspector& iInspector);
  ~TEditorFrame() override;

  // A tab with a menu bar over a list of the component's entries.
  struct TList {
    QWidget* Tab = nullptr;
    QMenuBar* Bar = nullptr;
    QListWidget* List = nullptr;
    std::function<QStringList()> Texts;
    std::function<model::TInspectorTarget(int)> Target;
    std::function<void(int)> Delete;
    // To place iTo of the entry at iFrom.
    std::function<void(int, int)> Move;
    std::function<void(int)> DoubleClick;
  };

  QTabWidget* TabControl;
  QPushButton* ButtonClose;

  void InspectorClose() override;
  void InspectorChange(const model::TInspectorTarget& iShown) override;
  bool ClosedByInspector() const { return FInspectorClose; }
  // The component it edits; null once that is gone.
  model::TComponent* EditedComponent() const { return Edited(); }
  // Every check box and list from the component, with FUpdate set.
  void Refill();
  void RefillList(int iList);
  // The entry in the inspector (the designer's selection emptied).
  void Show(const model::TInspectorTarget& iTarget);
  // After an add that gave an entry: shown, refilled, the worksheet marked modified.
  void Added(const model::TInspectorTarget& iTarget);
  // After a delete at iIndex of a list: the inspector emptied, the entry now at that index (or
  // the last) shown, refilled, marked modified.
  void Deleted(int iList, int iIndex);
  // First (0), Up (1), Down (2), Last (3) on the selected entry of a list.
  void MoveSelected(int iList, int iHow);
  int SelectedRow(int iList) const;
  const TList& List(int iIndex) const { return FLists[std::size_t(iIndex)]; }
  QAction* MenuAction(int iList, const QString& iName) const;

protected:
  int AddList(const QString& iTabName, const QString& iCaption, const QString& iListName, TList iList);
  QCheckBox* AddCheck(QWidget* iTab, const QString& iName, const QString& iCaption, std::function<bool()> iGet,
                      std::function<void(bool)> iSet);
  QAction* AddMenu(int iList, const QString& iName, const QString& iCaption, std::function<void()> iRun);
  // A check box of a Boolean property of the component, and one of grid options all set.
  QCheckBox* AddValueCheck(QWidget* iTab, const QString& iName, const QString& iCaption,
                           std::function<model::TComponent*()> iComponent, const QString& iProperty);
  QCheckBox* AddOptionsCheck(QWidget* iTab, const QString& iName, const QString& iCaption,
                             std::function<model::TComponent*()> iComponent, const QStringList& iOptions);
  // A row of a Properties page: the check box of a Boolean Property, or (Property null) of
  // grid Options all set.
  struct TCheckRow {
    const char* Name;
    const char* Caption;
    const char* Property;
    QStringList Options;
  };
  void AddChecks(QWidget* iTab, const std::function<model::TComponent*()>& iComponent,
                 const std::vector<TCheckRow>& iRows);
  // First, Up, Down and Last on a list, named iPrefix and the move ("MenuColumnsFirst").
  void AddMoveMenus(int iList, const QString& iPrefix);
  // Delete on a list: its selected entry deleted.
  void AddDeleteMenu(int iList, const QString& iName);
  // A data grid's column list (to become list iList): an entry shown in the inspector,
  // deleted, moved, and its Format edited on a double click; the caller gives the texts.
  template <class TGrid>
  TList GridColumnList(std::function<TGrid*()> iGrid, int iList);
  // Delete, Format, Visual Script (with iScript) and the moves of a data grid's column list.
  template <class TGrid>
  void AddColumnMenus(int iList, std::function<TGrid*()> iGrid, bool iScript);
  // The inspector on a column with its item iItem edited; nothing without a column.
  void EditItemOf(model::TComponent* iColumn, const QString& iItem);
  // A loaded component's caption and the editor's place stored for its class.
  void PlaceFor(const model::TComponent& iComponent);
  // The Filters page of a data component's editor (it must become list iList): the filter
  // references with New (the menu given back, filled by FillFilters), Delete, Find and the moves.
  QMenu* AddFiltersPage(int iList, const std::function<model::TQueryComponent*()>& iComponent);
  // The New menu of the Filters page: the worksheet's filters, each added when chosen.
  void FillFilters(QMenu* iMenu, model::TQueryComponent* iComponent);
  void AddFilterOf(model::TQueryComponent* iComponent, const QString& iName);
  // The designer selects the filter of the list's selected row.
  void FindFilterOf(const model::TQueryComponent* iComponent, int iList) const;
  virtual model::TComponent* Edited() const = 0;
  virtual void RefillOwn() {}
  void MarkModified();
  // A drag over, or a drop on, the viewport of one of the lists: iTakes decides, iDrop takes the
  // drop. False when iWatched is no list's viewport or the event no drag.
  bool ListDragEvent(QObject* iWatched, QEvent* iEvent,
                     const std::function<bool(int, const designer::TDragData&)>& iTakes,
                     const std::function<void(int, const designer::TDragData&)>& iDrop);
  void closeEvent(QCloseEvent* iEvent) override;
  bool event(QEvent* iEvent) override;
  QPointer<inspector::TWorkInspector> FInspector;
  bool FUpdate = false;
  bool FInspectorClose = false;
  std::vector<TList> FLists;
  std::vector<std::pair<QCheckBox*, std::function<bool()>>> FChecks;
};

// Finds the open editor of a class for a component (the component it edits) and brings it to
// the front; null when none.
template <class E>
E* OpenedEditor(model::TComponent* iComponent);

class TEditorTableForm : public TEditorFrame {
  Q_OBJECT
public:
  explicit TEditorTableForm(inspector::TWorkInspector& iInspector);
  void LoadTable(TIntTable* iTable);
  TIntTable* Table() const { return FTable; }
  // The New entries: a column of the kind on the field, no caption.
  void NewColumn(client::TFieldKind iKind, const QString& iField);
  // A calculated column after the caption dialog (iCaption given: that caption).
  void NewCalculation(client::TFieldKind iKind, const QString& iCaption = {});
  void CopyColumn(const QString& iCaption = {});
  void NewFilter(const QString& iName);
  void FindFilter();
  QMenu *MenuNewDimension, *MenuNewNumber, *MenuNewText, *MenuNewConvert, *MenuNewFilter;
  enum { tlColumns, tlFilters };

protected:
  model::TComponent* Edited() const override { return FTable; }

private:
  QPointer<TIntTable> FTable;
};

class TEditorTreeForm : public TEditorFrame {
  Q_OBJECT
public:
  explicit TEditorTreeForm(inspector::TWorkInspector& iInspector);
  void LoadTree(TIntTree* iTree);
  TIntTree* Tree() const { return FTree; }
  void NewColumn(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField);
  void NewCalculation(client::TFieldKind iKind, const QString& iCaption = {});
  void CopyColumn(const QString& iCaption = {});
  void NewFilter(const QString& iName);
  QMenu *MenuNewDimension, *MenuNewNumber, *MenuNewText, *MenuNewConvert, *MenuNewFilter;
  enum { tlColumns, tlFilters };

protected:
  model::TComponent* Edited() const override { return FTree; }

private:
  QPointer<TIntTree> FTree;
};

class TEditorSparkForm : public TEditorFrame {
  Q_OBJECT
public:
  explicit TEditorSparkForm(inspector::TWorkInspector& iInspector);
  void LoadSpark(TIntSpark* iSpark);
  TIntSpark* Spark() const { return FSpark; }
  void NewColumn(const QString& iField);
  void NewValue(client::TFieldCalc iCalc, const QString& iField);
  void NewCalculation(const QString& iCaption = {});
  void CopyValue(const QString& iCaption = {});
  void NewFilter(const QString& iName);
  QMenu *MenuNewColumn, *MenuNewConvert, *MenuNewDimension, *MenuNewNumber, *MenuNewConvertCount, *MenuNewFilter;
  enum { tlColumns, tlValues, tlFilters };

protected:
  model::TComponent* Edited() const override { return FSpark; }

private:
  QPointer<TIntSpark> FSpark;
};

class TEditorGridForm : public TEditorFrame {
  Q_OBJECT
public:
  explicit TEditorGridForm(inspector::TWorkInspector& iInspector);
  void LoadGrid(model::TComponent* iGrid);
  model::TComponent* Grid() const { return FGrid; }
  // New, Delete and Same Percent Value of the columns (0) or rows (1).
  void NewItem(int iList);
  void SamePercent(int iList);
  // "1 - Percent: 33.33".
  static QString ItemText(int iPosition, const QVariantMap& iItem);

protected:
  model::TComponent* Edited() const override { return FGrid; }

private:
  QString Collection(int iList) const { return iList == 0 ? "ColumnCollection" : "RowCollection"; }
  QPointer<model::TComponent> FGrid;
};

// What the table filter panel editors ask of a panel (the panel kind implements it).
class ITableFilterPanel {
public:
  virtual ~ITableFilterPanel() = default;
  virtual QString PanelTable() const = 0;
  // Its filters in cell order.
  virtual std::vector<model::TComponent*> PanelFilters() const = 0;
  virtual int FindPanelFilter(const QString& iDimension) const = 0;
  virtual model::TComponent* AddPanelFilter(const QString& iDimension, const QString& iTree) = 0;
  virtual bool DeletePanelFilter(int iIndex) = 0;
  virtual bool MovePanelFilter(int iIndex, bool iUp) = 0;
};

class TEditorTableFilterForm : public TEditorFrame {
  Q_OBJECT
public:
  TEditorTableFilterForm(inspector::TWorkInspector& iInspector, ITableFilterPanel& iPanel,
                         model::TComponent* iComponent);
  void LoadTableFilter();
  // A dropped node: "Filter already exists.", "Dimension not in table." or the new filter.
  bool AddFilter(const QString& iDimension, const QString& iTree);
  void New();
  ITableFilterPanel& Panel() const { return FPanel; }

protected:
  model::TComponent* Edited() const override { return FComponent; }

private:
  ITableFilterPanel& FPanel;
  QPointer<model::TComponent> FComponent;
};

// The modal dialog of the dimensions and converts a panel gets filters for.
class TEditorTableFilterReferenceForm : public QDialog {
  Q_OBJECT
public:
  TEditorTableFilterReferenceForm(ITableFilterPanel& iPanel, QWidget* iParent = nullptr);
  void LoadTableFilter();
  // The tree of a line (the chooser's answer); empty: the bare dimension again.
  void SetTree(int iTab, int iRow, const QString& iTree);
  void CheckAll(int iTab, bool iOn);
  void ButtonOKClick();
  QTabWidget* TabControl;
  QListWidget *ListDimensions, *ListConverts;
  model::TComponent* LastCreated() const { return FLast; }

private:
  ITableFilterPanel& FPanel;
  QPointer<model::TComponent> FLast;
};

class TEditorViewFilterForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorViewFilterForm(QWidget* iParent = nullptr);
  void LoadTable(TIntTable* iTable);
  // The operator keys in the order offered.
  static const QStringList& OperatorKeys();
  void NewRow();
  void DeleteRow();
  void MoveRow(int iHow);  // 0 First, 1 Up, 2 Down, 3 Last
  void ButtonOKClick();
  QStringList Lines() const;
  QTreeWidget* GridFilters;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  void SetRow(QTreeWidgetItem* iItem, const QString& iField, const QString& iOperator, const QString& iValue);
  QPointer<TIntTable> FTable;
  QStringList FFields;
};

class TEditorGroupsForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorGroupsForm(QWidget* iParent = nullptr);
  ~TEditorGroupsForm() override;
  // The groups of a binding of iObject (its owner component); written on OK only.
  void LoadGroups(model::TComponent* iObject, const QVariantList& iGroups);
  void ChooseDimension(const QString& iDimension);
  void ChooseTree(const QString& iTree);
  void ReloadItems();
  // Adds the group of a source node (items 0, trees 1, filters 2); false when nothing was added.
  bool AddSource(int iSource, QTreeWidgetItem* iNode);
  void DeleteSelected();
  // The groups as the rows give them.
  QVariantList Groups() const;
  void ButtonOKClick();
  QLabel* LabelDimension;
  QTabWidget* TabControlDimensions;
  QLineEdit* EditItemsFind;
  QTreeWidget *TreeViewItems, *TreeViewTrees, *TreeViewFilters, *TreeViewGroups;
  QMenu *MenuDimensions, *MenuConverts, *MenuTrees;
  QPushButton *ButtonOK, *ButtonCancel;
  QString Dimension() const { return FDimension; }
  QString Tree() const { return FTree; }

private:
  bool DimensionValid() const;
  void AddRow(const QStringList& iTag);
  void FillTrees();
  QPointer<model::TComponent> FObject;
  QString FTable, FDimension, FTree;
  QStringList FDimensions, FConverts, FTrees;
  QVariantList FGroups;
};

class TEditorSparkFieldsForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorSparkFieldsForm(QWidget* iParent = nullptr);
  void LoadSparkFields(model::TComponent* iColumn, const QString& iName, const QStringList& iStrings);
  void AddNode(QTreeWidgetItem* iNode);
  void AddAll();
  void DeleteSelected();
  void MoveSelected(int iHow);  // 0 First, 1 Up, 2 Down, 3 Last
  bool ButtonOKClick();
  QStringList Rows() const;
  QTreeWidget* TreeViewFields;
  QListWidget* ListViewSparks;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  QPointer<model::TComponent> FObject;
  QString FName;
};

class TEditorSummaryCalcForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorSummaryCalcForm(QWidget* iParent = nullptr);
  void LoadSummaryCalc(model::TComponent* iColumn, const QString& iName, const QStringList& iStrings);
  bool ButtonOKClick();
  void ButtonNoneClick();
  QComboBox *EditColumn1, *EditCalculation, *EditColumn2;
  QPushButton *ButtonNone, *ButtonOK, *ButtonCancel;
  static const QStringList& CalculationKeys();

private:
  QPointer<model::TComponent> FObject;
  QString FName;
};

// The twenty tile colours, row by row (ARGB).
const std::vector<std::uint32_t>& TileColors();

class TEditorTileColorForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorTileColorForm(QWidget* iParent = nullptr);
  // iNone: "None" is offered (GreaterColor, LessColor).
  void LoadColor(std::uint32_t iColor, bool iNone);
  std::uint32_t Color() const { return FColor; }
  void ChooseSquare(int iIndex);
  void ButtonNoneClick();
  QPushButton *ButtonNone, *ButtonCancel;
  std::vector<QPushButton*> Squares;

private:
  std::uint32_t FColor = 0xFF000000;
};

class TEditorTileSparkForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorTileSparkForm(QWidget* iParent = nullptr);
  void LoadTile(model::TComponent* iTile);
  void FillFields();
  bool ButtonOKClick();
  void ButtonNoneClick();
  QListWidget *ListViewTables, *ListViewFields;
  QPushButton *ButtonNone, *ButtonOK, *ButtonCancel;

private:
  QPointer<model::TComponent> FTile;
  QString FField;
};

// The editor windows by their names, as the components' OpenEditor asks for them: opens (or
// brings to the front) the editor of the component; false when the name is none of them. The
// tab editor asks its new tabs' captions through iPrompt, and opens only with one.
bool OpenPresenterEditor(const QString& iEditor, model::TComponent& iComponent, model::IUserPrompt* iPrompt = nullptr);
// The data views' rows of the GUI registry: the view filter, groups, spark fields, summary
// calculation and tile dialogs; and the host's editor hooks.
void RegisterDataEditors(widgets::TGuiRegistry& ioGui);

}  // namespace zelq::presenter

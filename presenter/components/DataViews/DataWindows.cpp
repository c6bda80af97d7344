/*
 * Builds the run-time windows in which a user customizes a table, tree or spark grid, picks a
 * division or picks a tree, and the component methods that open them. Each window keeps the
 * component it was loaded with, fills its controls from it and writes changes straight back as
 * property changes. List rows carry a column's index, so after a move the list is filled again and
 * the moved column is found by pointer. Filling must not be taken for input: values are set before
 * signals are connected, or a flag holds the handlers back. Desktop windows run modally, phone
 * windows are shown and free themselves.
 */
#include "DataWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "DataInput.h"
#include "DataShared/EditScope.h"
#include "DataShared/GridViews.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/data/Export.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/widgets/WorksheetTabs.h"
#include "zelq/widgets/grid/SparkChart.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::presenter {

using namespace zelq::model;
using widgets::Named;

namespace {

QSpinBox* WidthBox(QWidget* iParent, const QString& iName) {
  auto* box = Named(new QSpinBox(iParent), iName, LnStr("Width"));
  // A width outside 10 to 1000 is shown as the nearer bound, so a column of width 5 appears as 10.
  // The range has to be set before a value, or the spin box would cut the value to its default
  // range.
  box->setRange(10, 1000);
  box->setSingleStep(10);
  return box;
}

QComboBox* SortBox(QWidget* iParent, const QString& iName) {
  auto* box = Named(new QComboBox(iParent), iName, LnStr("Sort"));
  // The positions are cast to and from client::TSortOrder, so these entries have to stay in the
  // order of that type's values.
  box->addItems({LnStr("None"), LnStr("Asc"), LnStr("Desc")});
  return box;
}

QLabel* Dash(QWidget* iParent) { return new QLabel(" -", iParent); }

// A phone window's row controls, high enough for a finger, the switches' boxes too.
void FingerSized(std::initializer_list<QWidget*> iControls) {
  for (QWidget* c : iControls) {
    c->setMinimumHeight(48);
    // The minimum height enlarges only the control as a whole. The square that shows the check
    // mark keeps its size unless the style sets it.
    if (qobject_cast<QCheckBox*>(c)) c->setStyleSheet("QCheckBox::indicator { width: 32px; height: 32px; }");
  }
}

QPushButton* Button(const QString& iName, const QString& iCaption, QWidget* iParent = nullptr) {
  return Named(new QPushButton(LnStr(iCaption), iParent), iName, LnStr(iCaption));
}

QAction* MenuEntry(QMenuBar* iBar, const QString& iName, const QString& iCaption) {
  QAction* a = iBar->addAction(LnStr(iCaption));
  a->setObjectName(iName);
  return a;
}

// The column after a move of iBy places, or none.
int Moved(int iIndex, int iBy, int iCount) {
  // Of five columns, index 4 moved by 1 would land on 5 and gives -1, and so does index 0 moved by
  // -1. A negative start index also counts as no move.
  const int to = iIndex + iBy;
  return iIndex < 0 || to < 0 || to >= iCount ? -1 : to;
}

// The current row's column moved by iBy places, kept in focus; false when it stays.
template <class TGrid, class TColumn>
bool MoveCurrentColumn(QTreeWidget* iView, TGrid* iGrid, int iBy, QPointer<TColumn>& ioFocus) {
  QTreeWidgetItem* item = iView->currentItem();
  if (!iGrid || !item) return false;
  // The row's data is handed on as an index into the grid's own columns, so the list has to be
  // filled in the same order as Columns().
  const int i = item->data(0, Qt::UserRole).toInt(), to = Moved(i, iBy, int(iGrid->Columns().size()));
  if (to < 0) return false;
  // Taken before the move, while the index still belongs to this column. The caller fills the list
  // again and uses the pointer to make the same column current at its new place.
  ioFocus = iGrid->Column(i);
  iGrid->MoveColumn(i, to);
  return true;
}

// A column list's row of column iIndex: its caption, the index as data.
QTreeWidgetItem* ColumnRow(QTreeWidget* iView, const QString& iCaption, int iIndex) {
  auto* item = new QTreeWidgetItem(iView, {iCaption});
  item->setData(0, Qt::UserRole, iIndex);
  item->setSizeHint(0, QSize(0, 26));
  return item;
}

// A check box in cell iAt of a column list's row that shows iChecked and sets the column's
// boolean iProperty.
template <class TColumn>
void CheckCell(QTreeWidgetItem* iItem, int iAt, QObject* iContext, const QPointer<TColumn>& iColumn,
               const QString& iName, const char* iCaption, const char* iProperty, bool iChecked) {
  QTreeWidget* view = iItem->treeWidget();
  auto* box = Named(new QCheckBox(view), iName, LnStr(iCaption));
  // Set before the signal is connected, so showing the column's state does not write it back as a
  // change.
  box->setChecked(iChecked);
  // The name of the property is kept as a plain pointer and has to outlive the box, which holds
  // for string literals. The column is kept as a guarded pointer, so a click after its deletion
  // does nothing.
  QObject::connect(box, &QCheckBox::toggled, iContext, [iColumn, iProperty](bool on) {
    if (iColumn) ChangeValue(*iColumn, iProperty, on);
  });
  view->setItemWidget(iItem, iAt, box);
}

// The width box in cell iAt of a column list's row, changing the column's ColumnWidth.
template <class TColumn>
void WidthCell(QTreeWidgetItem* iItem, int iAt, QObject* iContext, const QPointer<TColumn>& iColumn,
               const QString& iName) {
  QTreeWidget* view = iItem->treeWidget();
  auto* width = WidthBox(view, iName);
  // The value is set first and the signal connected after it, so a width that was rounded or cut
  // for display is not written to the column.
  width->setValue(ShownWidth(iColumn->Value("ColumnWidth").toDouble()));
  // The context object ends the connection when the window goes, even if the box should still send
  // a signal.
  QObject::connect(width, &QSpinBox::valueChanged, iContext, [iColumn](int w) {
    if (iColumn) ChangeValue(*iColumn, "ColumnWidth", double(w));
  });
  view->setItemWidget(iItem, iAt, width);
}

// A column list's rows: caption, a visible box and a width box, each changing its column.
template <class TColumn>
void FillColumnRows(QTreeWidget* iView, QObject* iContext, const std::vector<TColumn*>& iColumns,
                    const QPointer<TColumn>& iFocus) {
  // Cells 1 and 2 are the Visible and Width headings the window gave to ColumnsTree, so the two
  // lists have to change together. Row 0 gets controls named CheckVisible0 and EditWidth0.
  for (int i = 0; i < int(iColumns.size()); ++i) {
    QPointer<TColumn> c = iColumns[std::size_t(i)];
    QTreeWidgetItem* item = ColumnRow(iView, c->FieldCaption(), i);
    const QString n = QString::number(i);
    CheckCell(item, 1, iContext, c, "CheckVisible" + n, "Visible", "ColumnVisible", c->ColumnVisible());
    WidthCell(item, 2, iContext, c, "EditWidth" + n);
    // No row becomes current when there is no focused column, since a listed column never equals a
    // null pointer.
    if (c == iFocus) iView->setCurrentItem(item);
  }
}

// A run-time window's name and caption: a desktop one stays on top, a phone one frees itself
// when it closes.
void SetUpWindow(QWidget& ioWindow, const QString& iName, const QString& iCaption) {
  Named(&ioWindow, iName, LnStr(iCaption));
  ioWindow.setWindowTitle(LnStr(iCaption));
  // The window's class decides: a QDialog lives on the caller's stack and must not delete itself,
  // while any other window is made with new and relies on being freed when it closes.
  if (qobject_cast<QDialog*>(&ioWindow))
    ioWindow.setWindowFlag(Qt::WindowStaysOnTopHint);
  else
    ioWindow.setAttribute(Qt::WA_DeleteOnClose);
}

// The desktop column list's menu bar of Up, Down and Refresh, named iPrefix and the entry.
QMenuBar* MoveMenuBar(QWidget* iParent, const QString& iBarName, const QString& iPrefix, QAction*& oUp, QAction*& oDown,
                      QAction*& oRefresh) {
  auto* bar = Named(new QMenuBar(iParent), iBarName, "Menu");
  // The entries are handed back unconnected, since each window has its own handlers for them.
  oUp = MenuEntry(bar, iPrefix + "Up", "Up");
  oDown = MenuEntry(bar, iPrefix + "Down", "Down");
  oRefresh = MenuEntry(bar, iPrefix + "Refresh", "Refresh");
  return bar;
}

// The phone's 48-high tool bar of Up, Down and a Refresh kept hidden.
QToolBar* MoveToolBar(QWidget* iParent, QPushButton*& oUp, QPushButton*& oDown, QPushButton*& oRefresh) {
  auto* bar = Named(new QToolBar(iParent), "ToolBar", "Tool Bar");
  bar->setFixedHeight(48);
  oUp = Button("ButtonUp", "Up");
  oDown = Button("ButtonDown", "Down");
  oRefresh = Button("ButtonRefresh", "Refresh");
  for (QPushButton* b : {oUp, oDown, oRefresh}) b->setFixedSize(96, 44);
  bar->addWidget(oUp);
  bar->addWidget(oDown);
  // A widget in a tool bar is shown or hidden through the action that addWidget returns. Hiding
  // the button itself would not work there.
  bar->addWidget(oRefresh)->setVisible(false);
  return bar;
}

// The phone's OK button at the bottom, 48 high.
QPushButton* BottomOK(QVBoxLayout* iLayout) {
  QPushButton* ok = Button("ButtonOK", "OK");
  ok->setFixedHeight(48);
  iLayout->addWidget(ok);
  return ok;
}

// The phone's Cancel and OK buttons side by side at the bottom, 48 high.
void BottomCancelOK(QVBoxLayout* iLayout, QPushButton*& oCancel, QPushButton*& oOK) {
  auto* row = new QHBoxLayout;
  oCancel = Button("ButtonCancel", "Cancel");
  oOK = Button("ButtonOK", "OK");
  for (QPushButton* b : {oCancel, oOK}) {
    b->setFixedHeight(48);
    row->addWidget(b);
  }
  iLayout->addLayout(row);
}

// The column of a phone's column list's current row, or none.
template <class TGrid>
auto ListedColumn(TGrid* iGrid, QListWidget* iList) -> decltype(iGrid->Column(0)) {
  // Null if the grid is gone or no row is current, so one test on the result covers both cases for
  // the callers.
  return iGrid && iList->currentItem() ? iGrid->Column(iList->currentItem()->data(Qt::UserRole).toInt()) : nullptr;
}

// The current row's column of a phone's column list moved by iBy places, kept in focus; false
// when it stays.
template <class TGrid, class TColumn>
bool MoveListedColumn(QListWidget* iList, TGrid* iGrid, int iBy, QPointer<TColumn>& ioFocus) {
  // The counterpart of MoveCurrentColumn for a plain list. It only moves the column and notes the
  // focus, so the caller has to fill the list again when it gets true.
  if (!iGrid || !iList->currentItem()) return false;
  const int i = iList->currentItem()->data(Qt::UserRole).toInt();
  const int to = Moved(i, iBy, int(iGrid->Columns().size()));
  if (to < 0) return false;
  ioFocus = iGrid->Column(i);
  iGrid->MoveColumn(i, to);
  return true;
}

// A phone's column list: one row a column, its index as data, the focused column current.
template <class TColumn>
void FillColumnList(QListWidget* iList, const std::vector<TColumn*>& iColumns, const QPointer<TColumn>& iFocus) {
  for (int i = 0; i < int(iColumns.size()); ++i) {
    auto* item = new QListWidgetItem(iColumns[std::size_t(i)]->FieldCaption(), iList);
    item->setData(Qt::UserRole, i);
    // Making the row current sends the list's row signal, which is how a window's boxes come to
    // show the moved column after a refill.
    if (iColumns[std::size_t(i)] == iFocus) iList->setCurrentItem(item);
  }
}

// A phone's Visible and Width boxes change the selected column (not while the window fills
// them).
template <class TSelected>
void ConnectVisibleWidth(QWidget* iWindow, QCheckBox* iVisible, QSpinBox* iWidth, const bool& iUpdate,
                         TSelected iSelected) {
  // The flag is held by reference to see its value at the time of the click, so it has to be a
  // member of iWindow. The connection ends with that window, before the reference could go stale.
  QObject::connect(iVisible, &QCheckBox::toggled, iWindow, [&iUpdate, iSelected](bool on) {
    if (!iUpdate)
      if (auto* c = iSelected()) ChangeValue(*c, "ColumnVisible", on);
  });
  QObject::connect(iWidth, &QSpinBox::valueChanged, iWindow, [&iUpdate, iSelected](int w) {
    // Setting the box to another column's width also sends this signal. Without the flag, just
    // selecting a row would write the displayed width into that column.
    if (!iUpdate)
      if (auto* c = iSelected()) ChangeValue(*c, "ColumnWidth", double(w));
  });
}

QTreeWidget* ColumnsTree(QWidget* iParent, const QString& iName, const QStringList& iHeads) {
  auto* tree = Named(new QTreeWidget(iParent), iName, iName);
  // One column more than there are headings: column 0 holds the caption under an empty heading, so
  // the first name in iHeads belongs to cell 1.
  tree->setColumnCount(int(iHeads.size()) + 1);
  QStringList heads{QString()};
  for (const QString& h : iHeads) heads << LnStr(h);
  tree->setHeaderLabels(heads);
  tree->setRootIsDecorated(false);
  tree->setUniformRowHeights(true);
  tree->header()->setStretchLastSection(false);
  // The caption column takes the room the others leave, so the fixed widths set by the windows
  // stay as they are when the window is resized.
  tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  return tree;
}

}  // namespace

// ---- the table's customize windows ----

TDesktopTableForm::TDesktopTableForm(QWidget* iParent) : QDialog(iParent) {
  SetUpWindow(*this, "DesktopTableForm", "Customize");
  auto* layout = new QVBoxLayout(this);
  MenuBar = MoveMenuBar(this, "MenuBar", "Menu", MenuUp, MenuDown, MenuRefresh);
  layout->setMenuBar(MenuBar);
  TreeView = ColumnsTree(this, "TreeView", {"Visible", "Group", "Sum", "Width", "Sort"});
  // Three check columns of 64 and two wider ones of 96 take 384 of the window's 624, and the
  // caption gets what is left.
  for (int c = 1; c <= 5; ++c) TreeView->header()->resizeSection(c, c <= 3 ? 64 : 96);
  layout->addWidget(TreeView);
  ButtonClose = Button("ButtonClose", "Close", this);
  layout->addWidget(ButtonClose, 0, Qt::AlignRight);
  resize(624, 394);
  connect(MenuUp, &QAction::triggered, this, &TDesktopTableForm::MenuUpClick);
  connect(MenuDown, &QAction::triggered, this, &TDesktopTableForm::MenuDownClick);
  connect(MenuRefresh, &QAction::triggered, this, &TDesktopTableForm::Fill);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TDesktopTableForm::LoadTable(TIntTable* iTable) {
  // The table is held by a pointer that Fill tests first, so a Refresh after the table is gone
  // shows an empty list.
  FTable = iTable;
  Fill();
}

void TDesktopTableForm::Fill() {
  TreeView->clear();
  if (!FTable) return;
  const auto columns = FTable->TableColumns();
  for (int i = 0; i < int(columns.size()); ++i) {
    // A guarded pointer for each row, copied into the handlers below, because the window can
    // outlast a column.
    QPointer<TIntTableColumn> c = columns[std::size_t(i)];
    QTreeWidgetItem* item = ColumnRow(TreeView, c->FieldCaption(), i);
    const QString n = QString::number(i);
    CheckCell(item, 1, this, c, "CheckVisible" + n, "Visible", "ColumnVisible", c->ColumnVisible());
    // A number column sums, any other groups; the other cell shows a dash.
    if (c->IsDouble()) {
      TreeView->setItemWidget(item, 2, Dash(TreeView));
      CheckCell(item, 3, this, c, "CheckSum" + n, "Sum", "IsSum", c->IsSum());
    } else {
      CheckCell(item, 2, this, c, "CheckGroup" + n, "Group", "IsGroup", c->IsGroup());
      TreeView->setItemWidget(item, 3, Dash(TreeView));
    }
    WidthCell(item, 4, this, c, "EditWidth" + n);
    auto* sort = SortBox(TreeView, "EditSort" + n);
    // The index is the sort order's number, which relies on the order of the entries in SortBox.
    // It is set before connecting, so nothing is written here.
    sort->setCurrentIndex(int(c->SortOrder()));
    // A column that does not allow sorting still shows its order, but the user can't change it.
    sort->setEnabled(c->Value("Sorting").toBool());
    connect(sort, &QComboBox::currentIndexChanged, this, [c](int s) {
      if (c && s >= 0) ChangeValue(*c, "SortOrder", SortName(client::TSortOrder(s)));
    });
    TreeView->setItemWidget(item, 5, sort);
    // After a move this finds the moved column again, so pressing Up or Down repeatedly keeps
    // moving the same one.
    if (c == FFocus) TreeView->setCurrentItem(item);
  }
}

void TDesktopTableForm::MenuUpClick() {
  // The list is filled again only after a real move. At the first row, or without a current row,
  // the list and its focus stay as they are.
  if (MoveCurrentColumn(TreeView, FTable.data(), -1, FFocus)) Fill();
}

void TDesktopTableForm::MenuDownClick() {
  if (MoveCurrentColumn(TreeView, FTable.data(), 1, FFocus)) Fill();
}

TAppTableForm::TAppTableForm(QWidget* iParent) : QWidget(iParent, Qt::Window) {
  SetUpWindow(*this, "AppTableForm", "Customize");
  auto* layout = new QVBoxLayout(this);
  ToolBar = MoveToolBar(this, ButtonUp, ButtonDown, ButtonRefresh);
  layout->addWidget(ToolBar);
  auto* panel = new QWidget(this);
  auto* form = new QFormLayout(panel);
  EditVisible = Named(new QCheckBox(panel), "EditVisible", LnStr("Visible"));
  EditGroup = Named(new QCheckBox(panel), "EditGroup", LnStr("Group"));
  EditSum = Named(new QCheckBox(panel), "EditSum", LnStr("Sum"));
  EditWidth = WidthBox(panel, "EditWidth");
  EditSort = SortBox(panel, "EditSort");
  form->addRow(LnStr("Visible"), EditVisible);
  form->addRow(LnStr("Group"), EditGroup);
  form->addRow(LnStr("Sum"), EditSum);
  form->addRow(LnStr("Width"), EditWidth);
  form->addRow(LnStr("Sort"), EditSort);
  FingerSized({EditVisible, EditGroup, EditSum, EditWidth, EditSort});
  layout->addWidget(panel);
  ListView = Named(new QListWidget(this), "ListView", "List");
  layout->addWidget(ListView, 1);
  ButtonOK = BottomOK(layout);
  resize(496, 528);
  connect(ButtonOK, &QPushButton::clicked, this, &QWidget::close);
  connect(ButtonUp, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(ButtonDown, &QPushButton::clicked, this, [this] { Move(1); });
  connect(ListView, &QListWidget::currentRowChanged, this, [this] { ShowColumn(); });
  // One handler for all five controls: it drops signals sent while ShowColumn fills them and looks
  // up the selected column at the time of the change, so it always writes to the row now current.
  auto change = [this](const char* iName, const QVariant& iValue) {
    if (FUpdate) return;
    if (TIntTableColumn* c = Selected()) ChangeValue(*c, iName, iValue);
  };
  connect(EditVisible, &QCheckBox::toggled, this, [change](bool on) { change("ColumnVisible", on); });
  connect(EditGroup, &QCheckBox::toggled, this, [change](bool on) { change("IsGroup", on); });
  connect(EditSum, &QCheckBox::toggled, this, [change](bool on) { change("IsSum", on); });
  connect(EditWidth, &QSpinBox::valueChanged, this, [change](int w) { change("ColumnWidth", double(w)); });
  connect(EditSort, &QComboBox::currentIndexChanged, this, [change](int s) {
    // A combo box reports -1 when nothing is selected, which is no sort order and must not be cast
    // to one.
    if (s >= 0) change("SortOrder", SortName(client::TSortOrder(s)));
  });
}

void TAppTableForm::LoadTable(TIntTable* iTable) {
  FTable = iTable;
  Fill();
  if (ListView->count() > 0) ListView->setCurrentRow(0);
  // Called directly as well, because selecting row 0 sends no signal when it is already current.
  ShowColumn();
}

void TAppTableForm::Fill() {
  FUpdate = true;
  ListView->clear();
  if (FTable) FillColumnList(ListView, FTable->TableColumns(), FFocus);
  FUpdate = false;
}

TIntTableColumn* TAppTableForm::Selected() const { return ListedColumn(FTable.data(), ListView); }

void TAppTableForm::ShowColumn() {
  TIntTableColumn* c = Selected();
  // Without a selected column the controls keep what they showed, and the change handler finds no
  // column to write to.
  if (!c) return;
  FUpdate = true;
  EditVisible->setChecked(c->ColumnVisible());
  // Only one of the two boxes is offered: Sum for a number column, Group for any other. The hidden
  // one is also unchecked, so it keeps no state from the column shown before.
  EditGroup->setVisible(!c->IsDouble());
  EditGroup->setChecked(!c->IsDouble() && c->IsGroup());
  EditSum->setVisible(c->IsDouble());
  EditSum->setChecked(c->IsDouble() && c->IsSum());
  EditWidth->setValue(ShownWidth(c->Value("ColumnWidth").toDouble()));
  EditSort->setCurrentIndex(int(c->SortOrder()));
  EditSort->setEnabled(c->Value("Sorting").toBool());
  FUpdate = false;
}

void TAppTableForm::Move(int iBy) {
  TIntTableColumn* c = Selected();
  if (!c) return;
  // The table needs no test of its own here, since a selected column is only found while the table
  // exists.
  const int i = FTable->ColumnIndex(c);
  const int to = Moved(i, iBy, int(FTable->TableColumns().size()));
  if (to < 0) return;
  // Remembered by pointer, because after the reordering the old index belongs to another column.
  FFocus = c;
  {
    // The view is made anew when the window closes.
    TEditScope edit(*FTable);
    FTable->ReorderColumn(i, to);
  }
  Fill();
  ShowColumn();
}

void TAppTableForm::closeEvent(QCloseEvent* iEvent) {
  // Makes good the view update that Move leaves out. It runs on every close, with or without a
  // move.
  if (FTable) FTable->UpdateView();
  QWidget::closeEvent(iEvent);
}

// ---- the phone's division chooser ----

TAppDivisionForm::TAppDivisionForm(QWidget* iParent) : QWidget(iParent, Qt::Window) {
  Named(this, "AppDivisionForm", LnStr("Load"));
  setWindowTitle(LnStr("Load"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  ListView = Named(new QListWidget(this), "ListView", "List");
  layout->addWidget(ListView, 1);
  BottomCancelOK(layout, ButtonCancel, ButtonOK);
  resize(496, 394);
  connect(ButtonCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(ButtonOK, &QPushButton::clicked, this, &TAppDivisionForm::ButtonOKClick);
}

void TAppDivisionForm::LoadDivision(TComponent* iSender, const QString& iName) {
  FSender = iSender;
  FName = iName.trimmed();
  ListView->clear();
  // Counts through the divisions by number, so the values between the two bounds have to follow
  // each other without gaps. A division added beyond the upper one would not be listed.
  for (int d = client::dvDefault; d <= client::dvBillion; ++d) {
    auto* item = new QListWidgetItem(DivisionToCaption(client::TDivision(d)), ListView);
    // The row keeps the division's text form as data, apart from the translated caption, so the
    // choice can be read back in any language.
    item->setData(Qt::UserRole, QString::fromStdString(client::DivisionToText(client::TDivision(d))));
  }
}

void TAppDivisionForm::ButtonOKClick() {
  QListWidgetItem* item = ListView->currentItem();
  if (!item) {
    ShowDataMessage(LnStr("Nothing selected."));
    // The window stays open after the message, so the user can still choose or cancel.
    return;
  }
  const client::TDivision d = client::TextToDivision(item->data(Qt::UserRole).toString().toStdString());
  ChangeComponentDivision(FSender, FName, d);
  // A button that opened the window can show the choice as its own text, in square brackets, if
  // its ReplaceText is set. Other senders keep their text.
  if (FSender && FSender->ClassName() == "TIntButton" && FSender->Value("ReplaceText").toBool())
    ChangeValue(*FSender, "Text", "[" + item->text() + "]");
  close();
}

// ---- the tree's windows ----

QStringList LevelTexts() {
  // Eleven entries, so that the position equals the level: 0 is all levels and position 3 is
  // "Level 3". Putting anything in front would shift every level.
  QStringList l{LnStr("All Levels")};
  for (int i = 1; i <= 10; ++i) l << LnFormat("Level %s", {QString::number(i)});
  return l;
}

namespace {
// A tree window's tab control with its pages Levels (their list) and Columns (its layout given
// back to be filled); the pages join the tabs once filled.
QVBoxLayout* TreeTabs(QWidget* iWindow, QTabWidget*& oTabs, QWidget*& oLevels, QListWidget*& oLevelList,
                      QWidget*& oColumns) {
  oTabs = Named(new QTabWidget(iWindow), "TabControl", "Tabs");
  // Both pages are made without a parent and belong to the tab control only after the caller's
  // addTab.
  oLevels = Named(new QWidget, "TabLevels", LnStr("Levels"));
  auto* levels = new QVBoxLayout(oLevels);
  oLevelList = Named(new QListWidget(oLevels), "ListViewLevels", LnStr("Levels"));
  levels->addWidget(oLevelList);
  oColumns = Named(new QWidget, "TabColumns", LnStr("Columns"));
  return new QVBoxLayout(oColumns);
}

void FillLevels(QListWidget* iList, int iLevel) {
  iList->clear();
  const QStringList texts = LevelTexts();
  for (int i = 0; i < texts.size(); ++i) {
    auto* item = new QListWidgetItem(texts[i], iList);
    item->setData(Qt::UserRole, i);
    item->setSizeHint(QSize(0, 24));
    // A level above 10 matches no row, so the list then has no current entry and the tree keeps
    // its level until the user picks one.
    if (i == iLevel) iList->setCurrentItem(item);
  }
}
}  // namespace

TDesktopTreeForm::TDesktopTreeForm(QWidget* iParent) : QDialog(iParent) {
  SetUpWindow(*this, "DesktopTreeForm", "Customize");
  auto* layout = new QVBoxLayout(this);
  QVBoxLayout* columns = TreeTabs(this, TabControl, TabLevels, ListViewLevels, TabColumns);
  MenuBarColumns =
      MoveMenuBar(TabColumns, "MenuBarColumns", "MenuColumns", MenuColumnsUp, MenuColumnsDown, MenuColumnsRefresh);
  columns->setMenuBar(MenuBarColumns);
  TreeViewColumns = ColumnsTree(TabColumns, "TreeViewColumns", {"Visible", "Width"});
  TreeViewColumns->header()->resizeSection(1, 64);
  TreeViewColumns->header()->resizeSection(2, 96);
  columns->addWidget(TreeViewColumns);
  // The pages are added in this order after their contents exist, and Levels, being first, is the
  // page shown at the start.
  TabControl->addTab(TabLevels, LnStr("Levels"));
  TabControl->addTab(TabColumns, LnStr("Columns"));
  layout->addWidget(TabControl);
  PanelBottom = Named(new QWidget(this), "PanelBottom", "Bottom");
  PanelBottom->setFixedHeight(40);
  auto* bottom = new QHBoxLayout(PanelBottom);
  ButtonClose = Button("ButtonClose", "Close", PanelBottom);
  bottom->addStretch();
  bottom->addWidget(ButtonClose);
  layout->addWidget(PanelBottom);
  resize(368, 394);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(MenuColumnsUp, &QAction::triggered, this, &TDesktopTreeForm::MenuColumnsUpClick);
  connect(MenuColumnsDown, &QAction::triggered, this, &TDesktopTreeForm::MenuColumnsDownClick);
  connect(MenuColumnsRefresh, &QAction::triggered, this, &TDesktopTreeForm::FillColumns);
  connect(ListViewLevels, &QListWidget::currentRowChanged, this, [this](int iLevel) {
    // A row of -1 comes from clearing the list, and the tree's present level needs no change. On
    // the desktop a chosen level takes effect at once, while the phone's window waits for OK.
    if (FUpdate || !FTree || iLevel < 0 || iLevel == FTree->Value("Level").toInt()) return;
    ChangeValue(*FTree, "Level", qlonglong(iLevel));
  });
}

void TDesktopTreeForm::LoadTree(TIntTree* iTree) {
  FTree = iTree;
  // Clearing and filling the level list moves its current row. The flag keeps those steps from
  // reaching the tree as a new level.
  FUpdate = true;
  FillLevels(ListViewLevels, iTree ? int(iTree->Value("Level").toLongLong()) : 0);
  FUpdate = false;
  FillColumns();
}

void TDesktopTreeForm::FillColumns() {
  TreeViewColumns->clear();
  if (!FTree) return;
  const auto columns = FTree->TreeColumns();
  // Visible and width changes go from the rows to the columns by themselves. This window only has
  // to fill the list again after a move or a Refresh.
  FillColumnRows(TreeViewColumns, this, columns, FFocus);
}

void TDesktopTreeForm::MenuColumnsUpClick() {
  if (MoveCurrentColumn(TreeViewColumns, FTree.data(), -1, FFocus)) FillColumns();
}

void TDesktopTreeForm::MenuColumnsDownClick() {
  if (MoveCurrentColumn(TreeViewColumns, FTree.data(), 1, FFocus)) FillColumns();
}

TAppTreeForm::TAppTreeForm(QWidget* iParent) : QWidget(iParent, Qt::Window) {
  SetUpWindow(*this, "AppTreeForm", "Customize");
  auto* layout = new QVBoxLayout(this);
  QVBoxLayout* columns = TreeTabs(this, TabControl, TabLevels, ListViewLevels, TabColumns);
  auto* bar = new QHBoxLayout;
  ButtonColumnsUp = Button("ButtonColumnsUp", "Up");
  ButtonColumnsDown = Button("ButtonColumnsDown", "Down");
  for (QPushButton* b : {ButtonColumnsUp, ButtonColumnsDown}) {
    b->setFixedWidth(96);
    bar->addWidget(b);
  }
  bar->addStretch();
  columns->addLayout(bar);
  auto* panel = new QFormLayout;
  LabelColumnsColumnVisible = Named(new QLabel(LnStr("Visible")), "LabelColumnsColumnVisible", LnStr("Visible"));
  LabelColumnsColumnWidth = Named(new QLabel(LnStr("Width")), "LabelColumnsColumnWidth", LnStr("Width"));
  EditColumnsColumnVisible = Named(new QCheckBox, "EditColumnsColumnVisible", LnStr("Visible"));
  EditColumnsColumnWidth = WidthBox(nullptr, "EditColumnsColumnWidth");
  panel->addRow(LabelColumnsColumnVisible, EditColumnsColumnVisible);
  panel->addRow(LabelColumnsColumnWidth, EditColumnsColumnWidth);
  FingerSized({EditColumnsColumnVisible, EditColumnsColumnWidth});
  columns->addLayout(panel);
  ListViewColumns = Named(new QListWidget(TabColumns), "ListViewColumns", LnStr("Columns"));
  columns->addWidget(ListViewColumns, 1);
  TabControl->addTab(TabLevels, LnStr("Levels"));
  TabControl->addTab(TabColumns, LnStr("Columns"));
  layout->addWidget(TabControl, 1);
  ButtonOK = BottomOK(layout);
  resize(496, 394);
  connect(ButtonOK, &QPushButton::clicked, this, &TAppTreeForm::ButtonOKClick);
  connect(ButtonColumnsUp, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(ButtonColumnsDown, &QPushButton::clicked, this, [this] { Move(1); });
  // Looks the column up each time it is called, so the handlers follow the current row and get
  // null once the tree is gone.
  auto selected = [this] { return ListedColumn(FTree.data(), ListViewColumns); };
  connect(ListViewColumns, &QListWidget::currentRowChanged, this, [this, selected] {
    TIntTreeColumn* c = selected();
    if (!c) return;
    // Set around both boxes, because the handlers connected below would otherwise write the shown
    // values back to the column.
    FUpdate = true;
    EditColumnsColumnVisible->setChecked(c->ColumnVisible());
    EditColumnsColumnWidth->setValue(ShownWidth(c->Value("ColumnWidth").toDouble()));
    FUpdate = false;
  });
  ConnectVisibleWidth(this, EditColumnsColumnVisible, EditColumnsColumnWidth, FUpdate, selected);
}

void TAppTreeForm::LoadTree(TIntTree* iTree) {
  FTree = iTree;
  // No handler watches this list, so filling it needs no flag. The chosen row is read when OK is
  // pressed.
  FillLevels(ListViewLevels, iTree ? int(iTree->Value("Level").toLongLong()) : 0);
  FillColumns();
  // Selecting the first row sends the row signal, which fills the Visible and Width boxes.
  if (ListViewColumns->count() > 0) ListViewColumns->setCurrentRow(0);
}

void TAppTreeForm::FillColumns() {
  ListViewColumns->clear();
  if (FTree) FillColumnList(ListViewColumns, FTree->TreeColumns(), FFocus);
}

void TAppTreeForm::Move(int iBy) {
  // The refill makes the moved column current again, and through the row signal the boxes keep
  // showing that column.
  if (MoveListedColumn(ListViewColumns, FTree.data(), iBy, FFocus)) FillColumns();
}

void TAppTreeForm::ButtonOKClick() {
  // Only the level waits for OK. Column changes were written as they were made, so closing the
  // window in another way drops the new level but keeps those.
  if (FTree && ListViewLevels->currentItem()) {
    const int level = ListViewLevels->currentItem()->data(Qt::UserRole).toInt();
    if (level != FTree->Value("Level").toInt()) ChangeValue(*FTree, "Level", qlonglong(level));
  }
  close();
}

TAppTreeReferenceForm::TAppTreeReferenceForm(QWidget* iParent) : QWidget(iParent, Qt::Window) {
  Named(this, "AppTreeReferenceForm", LnStr("Tree"));
  setWindowTitle(LnStr("Tree"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  EditDimension = Named(new QLineEdit(LnStr("Dimension")), "EditDimension", LnStr("Dimension"));
  EditTree = Named(new QLineEdit(LnStr("Tree")), "EditTree", LnStr("Tree"));
  for (QLineEdit* e : {EditDimension, EditTree}) {
    // The two line edits serve as headings above their lists and take no input.
    e->setEnabled(false);
    e->setAlignment(Qt::AlignCenter);
    e->setFixedHeight(33);
  }
  ListViewDimensions = Named(new QListWidget, "ListViewDimensions", LnStr("Dimension"));
  ListViewTrees = Named(new QListWidget, "ListViewTrees", LnStr("Tree"));
  layout->addWidget(EditDimension);
  layout->addWidget(ListViewDimensions, 1);
  layout->addWidget(EditTree);
  layout->addWidget(ListViewTrees, 1);
  BottomCancelOK(layout, ButtonCancel, ButtonOK);
  resize(496, 394);
  connect(ButtonCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(ButtonOK, &QPushButton::clicked, this, &TAppTreeReferenceForm::ButtonOKClick);
  connect(ListViewDimensions, &QListWidget::currentRowChanged, this, &TAppTreeReferenceForm::ListViewDimensionsChange);
}

void TAppTreeReferenceForm::LoadTree(TIntTree* iTree, QObject* iSender) {
  FTree = iTree;
  FSender = iSender;
  ListViewDimensions->clear();
  // Without a tree, a runner or a connection there is nothing to look up, and OK then answers that
  // no dimension is selected.
  if (!iTree || !DataHost().Runner || !DataHost().Connection) return;
  const inspector::TLookup lookup{*DataHost().Runner, *DataHost().Connection, inspector::hpPresenterRules};
  QStringList dimensions = inspector::LoadTableDimensionsAndDates(lookup, iTree->Table(), true);
  dimensions.sort(Qt::CaseInsensitive);
  {
    // Signals are blocked while the rows are added, so making the tree's dimension current does
    // not ask the server for its trees before the list is complete.
    QSignalBlocker block(ListViewDimensions);
    for (const QString& d : dimensions) {
      auto* item = new QListWidgetItem(d, ListViewDimensions);
      item->setSizeHint(QSize(0, 24));
      if (d == iTree->Dimension()) ListViewDimensions->setCurrentItem(item);
    }
  }
  // Called by hand because the signals were blocked. It has to come before the loop below, which
  // looks for the tree's name in the list filled here.
  ListViewDimensionsChange();
  for (int i = 0; i < ListViewTrees->count(); ++i)
    if (ListViewTrees->item(i)->text() == iTree->TreeName()) ListViewTrees->setCurrentRow(i);
}

void TAppTreeReferenceForm::ListViewDimensionsChange() {
  ListViewTrees->clear();
  QListWidgetItem* d = ListViewDimensions->currentItem();
  // Without a current dimension the tree list stays empty, so trees of a dimension chosen earlier
  // can't be picked by mistake.
  if (!d || !DataHost().Runner || !DataHost().Connection) return;
  const inspector::TLookup lookup{*DataHost().Runner, *DataHost().Connection, inspector::hpPresenterRules};
  for (const QString& t : inspector::LoadTrees(lookup, d->text()))
    (new QListWidgetItem(t, ListViewTrees))->setSizeHint(QSize(0, 24));
}

void TAppTreeReferenceForm::ButtonOKClick() {
  // The dimension is tested first because the trees depend on it. Either message leaves the window
  // open and the tree unchanged.
  if (!ListViewDimensions->currentItem()) {
    ShowDataMessage(LnStr("No dimension selected."));
    return;
  }
  if (!ListViewTrees->currentItem()) {
    ShowDataMessage(LnStr("No tree selected."));
    return;
  }
  const QString tree = ListViewTrees->currentItem()->text();
  // Both parts are joined into one value, such as "Product=Main", and set in one change, so the
  // tree never holds a new dimension with an old tree name.
  if (FTree) ChangeValue(*FTree, "Tree", ListViewDimensions->currentItem()->text() + "=" + tree);
  // The sender is asked for its class because any object may have opened the window. Only a button
  // with ReplaceText set takes the tree's name as its text.
  if (auto* button = qobject_cast<TComponent*>(FSender.data());
      button && button->ClassName() == "TIntButton" && button->Value("ReplaceText").toBool())
    ChangeValue(*button, "Text", tree);
  close();
}

// ---- the spark grid's windows ----

TDesktopSparkForm::TDesktopSparkForm(QWidget* iParent) : QDialog(iParent) {
  SetUpWindow(*this, "DesktopSparkForm", "Customize");
  auto* layout = new QVBoxLayout(this);
  MenuBar = MoveMenuBar(this, "MenuBar", "Menu", MenuUp, MenuDown, MenuRefresh);
  layout->setMenuBar(MenuBar);
  TreeView = ColumnsTree(this, "TreeView", {"Visible", "Width"});
  // The columns beside the caption are Visible and Width, in the order in which FillColumnRows
  // places its boxes.
  TreeView->header()->resizeSection(1, 64);
  TreeView->header()->resizeSection(2, 96);
  layout->addWidget(TreeView);
  ButtonClose = Button("ButtonClose", "Close", this);
  layout->addWidget(ButtonClose, 0, Qt::AlignRight);
  resize(272, 394);
  connect(MenuUp, &QAction::triggered, this, &TDesktopSparkForm::MenuUpClick);
  connect(MenuDown, &QAction::triggered, this, &TDesktopSparkForm::MenuDownClick);
  connect(MenuRefresh, &QAction::triggered, this, &TDesktopSparkForm::Fill);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TDesktopSparkForm::LoadSpark(TIntSpark* iSpark) {
  FSpark = iSpark;
  Fill();
}

void TDesktopSparkForm::Fill() {
  TreeView->clear();
  if (!FSpark) return;
  const auto columns = FSpark->SparkColumns();
  FillColumnRows(TreeView, this, columns, FFocus);
}

void TDesktopSparkForm::MenuUpClick() {
  if (MoveCurrentColumn(TreeView, FSpark.data(), -1, FFocus)) Fill();
}

void TDesktopSparkForm::MenuDownClick() {
  if (MoveCurrentColumn(TreeView, FSpark.data(), 1, FFocus)) Fill();
}

TAppSparkForm::TAppSparkForm(QWidget* iParent) : QWidget(iParent, Qt::Window) {
  SetUpWindow(*this, "AppSparkForm", "Customize");
  auto* layout = new QVBoxLayout(this);
  ToolBar = MoveToolBar(this, ButtonUp, ButtonDown, ButtonRefresh);
  layout->addWidget(ToolBar);
  auto* form = new QFormLayout;
  EditColumnVisible = Named(new QCheckBox, "EditColumnVisible", LnStr("Visible"));
  EditColumnWidth = WidthBox(nullptr, "EditColumnWidth");
  form->addRow(LnStr("Visible"), EditColumnVisible);
  form->addRow(LnStr("Width"), EditColumnWidth);
  FingerSized({EditColumnVisible, EditColumnWidth});
  layout->addLayout(form);
  ListView = Named(new QListWidget(this), "ListView", "List");
  layout->addWidget(ListView, 1);
  ButtonOK = BottomOK(layout);
  resize(496, 394);
  connect(ButtonOK, &QPushButton::clicked, this, &QWidget::close);
  connect(ButtonUp, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(ButtonDown, &QPushButton::clicked, this, [this] { Move(1); });
  connect(ListView, &QListWidget::currentRowChanged, this, [this] { ShowColumn(); });
  // The shared handlers call this on each change, so the window needs no record of the selected
  // column beyond the list's current row.
  auto selected = [this] { return ListedColumn(FSpark.data(), ListView); };
  ConnectVisibleWidth(this, EditColumnVisible, EditColumnWidth, FUpdate, selected);
}

void TAppSparkForm::LoadSpark(TIntSpark* iSpark) {
  FSpark = iSpark;
  Fill();
  if (ListView->count() > 0) ListView->setCurrentRow(0);
  // Covers the case in which row 0 was current already and the selection sent no signal.
  ShowColumn();
}

void TAppSparkForm::Fill() {
  FUpdate = true;
  ListView->clear();
  if (FSpark) FillColumnList(ListView, FSpark->SparkColumns(), FFocus);
  FUpdate = false;
}

void TAppSparkForm::ShowColumn() {
  TIntSparkColumn* c = ListedColumn(FSpark.data(), ListView);
  if (!c) return;
  // The displayed width can differ from the stored one, so it must not reach the column unless the
  // user edits it.
  FUpdate = true;
  EditColumnVisible->setChecked(c->ColumnVisible());
  // The width the grid gives the column now (it differs from ColumnWidth when it fits them).
  const std::vector<int> widths = FSpark->ColumnWidths(500);
  const int i = FSpark->ColumnIndex(c);
  // 80 is shown when the grid has no width for this column, which also covers an index of -1.
  EditColumnWidth->setValue(i >= 0 && i < int(widths.size()) ? widths[std::size_t(i)] : 80);
  FUpdate = false;
}

void TAppSparkForm::Move(int iBy) {
  if (MoveListedColumn(ListView, FSpark.data(), iBy, FFocus)) Fill();
}

// ---- the components' windows ----

namespace {

// A grid's customize window of the platform: the phone's shows and frees itself, the desktop's
// is modal.
template <class TApp, class TDesktop, class TGrid>
void OpenCustomize(TGrid* iGrid, void (TApp::*iAppLoad)(TGrid*), void (TDesktop::*iDesktopLoad)(TGrid*)) {
  // The two loaders are passed as member pointers, so one function serves all three grids although
  // their Load methods have different names.
  if (DataHost().Phone) {
    auto* form = new TApp(DataHost().Window);
    (form->*iAppLoad)(iGrid);
    // Inside the phone's screen (the main window), no larger than it, centred.
    if (QWidget* screen = DataHost().Window ? DataHost().Window->window() : nullptr) {
      const QRect area = screen->geometry();
      // On a 400 by 800 screen at the origin, a 496 by 394 window is cut to 400 by 394. Its centre
      // (199, 399) gives the corner (-1, 202), and the final intersection trims the column left of
      // the screen.
      const QSize size = form->size().boundedTo(area.size());
      form->setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size).intersected(area));
    }
    form->show();
    return;
  }
  TDesktop form(DataHost().Window);
  (form.*iDesktopLoad)(iGrid);
  // Made after the window was loaded and alive until the modal run has ended, so it spans the
  // user's changes. The phone's branch returns while its window is still open and has no such
  // span.
  const model::TViewChange view(*iGrid, IsDesignMode());
  form.exec();
}

}  // namespace

void TIntTable::Customize() { OpenCustomize(this, &TAppTableForm::LoadTable, &TDesktopTableForm::LoadTable); }

bool TIntTable::DesignCommand(model::IDesignHost& iHost, const QString& iCommand) {
  // Filter is the one command handled here and the base class gets all others. It counts as
  // handled even if the user cancels the editor.
  if (iCommand != "Filter") return TDataComponent::DesignCommand(iHost, iCommand);
  Filter();
  return true;
}

void TIntTable::Filter() {
  // Does nothing when the host has installed no filter editor. The view is updated only if the
  // editor reports a change by returning true.
  if (DataHost().ViewFilterEditor && DataHost().ViewFilterEditor(*this)) UpdateView();
}

void TIntTable::OpenInput() {
  // Without a selected row the window opens as on a group row: no items, nothing loaded.
  const int record = FView.Record(FCurrentRow);
  OpenInputWindow(*this, record);
}

void TIntTree::Customize() { OpenCustomize(this, &TAppTreeForm::LoadTree, &TDesktopTreeForm::LoadTree); }

bool TIntTree::TreeReference(model::TComponent* iSender) {
  if (DataHost().Phone) {
    // The phone's shows without waiting and sets the tree itself.
    auto* form = new TAppTreeReferenceForm(DataHost().Window);
    // The sender goes along so that the window can put the chosen tree's name on the button that
    // opened it.
    form->LoadTree(this, iSender);
    form->show();
    // False because nothing has been chosen yet when this returns. A caller must not take it to
    // mean that the user cancelled.
    return false;
  }
  // On the desktop the host's chooser decides the result, and without one the answer is false.
  return DataHost().TreeReferenceChooser && DataHost().TreeReferenceChooser(*this, iSender);
}

// The current row is turned into a record of the result first, since the input window presets its
// items from a record and not from a row of the tree.
void TIntTree::OpenInput() { OpenInputWindow(*this, FRows.Record(FCurrentRow)); }

void TIntSpark::Customize() { OpenCustomize(this, &TAppSparkForm::LoadSpark, &TDesktopSparkForm::LoadSpark); }

}  // namespace zelq::presenter

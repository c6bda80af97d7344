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
#include "EditScope.h"
#include "GridViews.h"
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
  box->setRange(10, 1000);
  box->setSingleStep(10);
  return box;
}

QComboBox* SortBox(QWidget* iParent, const QString& iName) {
  auto* box = Named(new QComboBox(iParent), iName, LnStr("Sort"));
  box->addItems({LnStr("None"), LnStr("Asc"), LnStr("Desc")});
  return box;
}

QLabel* Dash(QWidget* iParent) { return new QLabel(" -", iParent); }

// A phone window's row controls, high enough for a finger, the switches' boxes too.
void FingerSized(std::initializer_list<QWidget*> iControls) {
  for (QWidget* c : iControls) {
    c->setMinimumHeight(48);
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
  const int to = iIndex + iBy;
  return iIndex < 0 || to < 0 || to >= iCount ? -1 : to;
}

// The current row's column moved by iBy places, kept in focus; false when it stays.
template <class TGrid, class TColumn>
bool MoveCurrentColumn(QTreeWidget* iView, TGrid* iGrid, int iBy, QPointer<TColumn>& ioFocus) {
  QTreeWidgetItem* item = iView->currentItem();
  if (!iGrid || !item) return false;
  const int i = item->data(0, Qt::UserRole).toInt(), to = Moved(i, iBy, int(iGrid->Columns().size()));
  if (to < 0) return false;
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
  box->setChecked(iChecked);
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
  width->setValue(ShownWidth(iColumn->Value("ColumnWidth").toDouble()));
  QObject::connect(width, &QSpinBox::valueChanged, iContext, [iColumn](int w) {
    if (iColumn) ChangeValue(*iColumn, "ColumnWidth", double(w));
  });
  view->setItemWidget(iItem, iAt, width);
}

// A column list's rows: caption, a visible box and a width box, each changing its column.
template <class TColumn>
void FillColumnRows(QTreeWidget* iView, QObject* iContext, const std::vector<TColumn*>& iColumns,
                    const QPointer<TColumn>& iFocus) {
  for (int i = 0; i < int(iColumns.size()); ++i) {
    QPointer<TColumn> c = iColumns[std::size_t(i)];
    QTreeWidgetItem* item = ColumnRow(iView, c->FieldCaption(), i);
    const QString n = QString::number(i);
    CheckCell(item, 1, iContext, c, "CheckVisible" + n, "Visible", "ColumnVisible", c->ColumnVisible());
    WidthCell(item, 2, iContext, c, "EditWidth" + n);
    if (c == iFocus) iView->setCurrentItem(item);
  }
}

// A run-time window's name and caption: a desktop one stays on top, a phone one frees itself
// when it closes.
void SetUpWindow(QWidget& ioWindow, const QString& iName, const QString& iCaption) {
  Named(&ioWindow, iName, LnStr(iCaption));
  ioWindow.setWindowTitle(LnStr(iCaption));
  if (qobject_cast<QDialog*>(&ioWindow))
    ioWindow.setWindowFlag(Qt::WindowStaysOnTopHint);
  else
    ioWindow.setAttribute(Qt::WA_DeleteOnClose);
}

// The desktop column list's menu bar of Up, Down and Refresh, named iPrefix and the entry.
QMenuBar* MoveMenuBar(QWidget* iParent, const QString& iBarName, const QString& iPrefix, QAction*& oUp, QAction*& oDown,
                      QAction*& oRefresh) {
  auto* bar = Named(new QMenuBar(iParent), iBarName, "Menu");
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
  return iGrid && iList->currentItem() ? iGrid->Column(iList->currentItem()->data(Qt::UserRole).toInt()) : nullptr;
}

// The current row's column of a phone's column list moved by iBy places, kept in focus; false
// when it stays.
template <class TGrid, class TColumn>
bool MoveListedColumn(QListWidget* iList, TGrid* iGrid, int iBy, QPointer<TColumn>& ioFocus) {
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
    if (iColumns[std::size_t(i)] == iFocus) iList->setCurrentItem(item);
  }
}

// A phone's Visible and Width boxes change the selected column (not while the window fills
// them).
template <class TSelected>
void ConnectVisibleWidth(QWidget* iWindow, QCheckBox* iVisible, QSpinBox* iWidth, const bool& iUpdate,
                         TSelected iSelected) {
  QObject::connect(iVisible, &QCheckBox::toggled, iWindow, [&iUpdate, iSelected](bool on) {
    if (!iUpdate)
      if (auto* c = iSelected()) ChangeValue(*c, "ColumnVisible", on);
  });
  QObject::connect(iWidth, &QSpinBox::valueChanged, iWindow, [&iUpdate, iSelected](int w) {
    if (!iUpdate)
      if (auto* c = iSelected()) ChangeValue(*c, "ColumnWidth", double(w));
  });
}

QTreeWidget* ColumnsTree(QWidget* iParent, const QString& iName, const QStringList& iHeads) {
  auto* tree = Named(new QTreeWidget(iParent), iName, iName);
  tree->setColumnCount(int(iHeads.size()) + 1);
  QStringList heads{QString()};
  for (const QString& h : iHeads) heads << LnStr(h);
  tree->setHeaderLabels(heads);
  tree->setRootIsDecorated(false);
  tree->setUniformRowHeights(true);
  tree->header()->setStretchLastSection(false);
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
  FTable = iTable;
  Fill();
}

void TDesktopTableForm::Fill() {
  TreeView->clear();
  if (!FTable) return;
  const auto columns = FTable->TableColumns();
  for (int i = 0; i < int(columns.size()); ++i) {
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
    sort->setCurrentIndex(int(c->SortOrder()));
    sort->setEnabled(c->Value("Sorting").toBool());
    connect(sort, &QComboBox::currentIndexChanged, this, [c](int s) {
      if (c && s >= 0) ChangeValue(*c, "SortOrder", SortName(client::TSortOrder(s)));
    });
    TreeView->setItemWidget(item, 5, sort);
    if (c == FFocus) TreeView->setCurrentItem(item);
  }
}

void TDesktopTableForm::MenuUpClick() {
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
  auto change = [this](const char* iName, const QVariant& iValue) {
    if (FUpdate) return;
    if (TIntTableColumn* c = Selected()) ChangeValue(*c, iName, iValue);
  };
  connect(EditVisible, &QCheckBox::toggled, this, [change](bool on) { change("ColumnVisible", on); });
  connect(EditGroup, &QCheckBox::toggled, this, [change](bool on) { change("IsGroup", on); });
  connect(EditSum, &QCheckBox::toggled, this, [change](bool on) { change("IsSum", on); });
  connect(EditWidth, &QSpinBox::valueChanged, this, [change](int w) { change("ColumnWidth", double(w)); });
  connect(EditSort, &QComboBox::currentIndexChanged, this, [change](int s) {
    if (s >= 0) change("SortOrder", SortName(client::TSortOrder(s)));
  });
}

void TAppTableForm::LoadTable(TIntTable* iTable) {
  FTable = iTable;
  Fill();
  if (ListView->count() > 0) ListView->setCurrentRow(0);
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
  if (!c) return;
  FUpdate = true;
  EditVisible->setChecked(c->ColumnVisible());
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
  const int i = FTable->ColumnIndex(c);
  const int to = Moved(i, iBy, int(FTable->TableColumns().size()));
  if (to < 0) return;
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
  for (int d = client::dvDefault; d <= client::dvBillion; ++d) {
    auto* item = new QListWidgetItem(DivisionToCaption(client::TDivision(d)), ListView);
    item->setData(Qt::UserRole, QString::fromStdString(client::DivisionToText(client::TDivision(d))));
  }
}

void TAppDivisionForm::ButtonOKClick() {
  QListWidgetItem* item = ListView->currentItem();
  if (!item) {
    ShowDataMessage(LnStr("Nothing selected."));
    return;
  }
  const client::TDivision d = client::TextToDivision(item->data(Qt::UserRole).toString().toStdString());
  ChangeComponentDivision(FSender, FName, d);
  if (FSender && FSender->ClassName() == "TIntButton" && FSender->Value("ReplaceText").toBool())
    ChangeValue(*FSender, "Text", "[" + item->text() + "]");
  close();
}

// ---- the tree's windows ----

QStringList LevelTexts() {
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
    if (FUpdate || !FTree || iLevel < 0 || iLevel == FTree->Value("Level").toInt()) return;
    ChangeValue(*FTree, "Level", qlonglong(iLevel));
  });
}

void TDesktopTreeForm::LoadTree(TIntTree* iTree) {
  FTree = iTree;
  FUpdate = true;
  FillLevels(ListViewLevels, iTree ? int(iTree->Value("Level").toLongLong()) : 0);
  FUpdate = false;
  FillColumns();
}

void TDesktopTreeForm::FillColumns() {
  TreeViewColumns->clear();
  if (!FTree) return;
  const auto columns = FTree->TreeColumns();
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
  auto selected = [this] { return ListedColumn(FTree.data(), ListViewColumns); };
  connect(ListViewColumns, &QListWidget::currentRowChanged, this, [this, selected] {
    TIntTreeColumn* c = selected();
    if (!c) return;
    FUpdate = true;
    EditColumnsColumnVisible->setChecked(c->ColumnVisible());
    EditColumnsColumnWidth->setValue(ShownWidth(c->Value("ColumnWidth").toDouble()));
    FUpdate = false;
  });
  ConnectVisibleWidth(this, EditColumnsColumnVisible, EditColumnsColumnWidth, FUpdate, selected);
}

void TAppTreeForm::LoadTree(TIntTree* iTree) {
  FTree = iTree;
  FillLevels(ListViewLevels, iTree ? int(iTree->Value("Level").toLongLong()) : 0);
  FillColumns();
  if (ListViewColumns->count() > 0) ListViewColumns->setCurrentRow(0);
}

void TAppTreeForm::FillColumns() {
  ListViewColumns->clear();
  if (FTree) FillColumnList(ListViewColumns, FTree->TreeColumns(), FFocus);
}

void TAppTreeForm::Move(int iBy) {
  if (MoveListedColumn(ListViewColumns, FTree.data(), iBy, FFocus)) FillColumns();
}

void TAppTreeForm::ButtonOKClick() {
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
  if (!iTree || !DataHost().Runner || !DataHost().Connection) return;
  const inspector::TLookup lookup{*DataHost().Runner, *DataHost().Connection, inspector::hpPresenterRules};
  QStringList dimensions = inspector::LoadTableDimensionsAndDates(lookup, iTree->Table(), true);
  dimensions.sort(Qt::CaseInsensitive);
  {
    QSignalBlocker block(ListViewDimensions);
    for (const QString& d : dimensions) {
      auto* item = new QListWidgetItem(d, ListViewDimensions);
      item->setSizeHint(QSize(0, 24));
      if (d == iTree->Dimension()) ListViewDimensions->setCurrentItem(item);
    }
  }
  ListViewDimensionsChange();
  for (int i = 0; i < ListViewTrees->count(); ++i)
    if (ListViewTrees->item(i)->text() == iTree->TreeName()) ListViewTrees->setCurrentRow(i);
}

void TAppTreeReferenceForm::ListViewDimensionsChange() {
  ListViewTrees->clear();
  QListWidgetItem* d = ListViewDimensions->currentItem();
  if (!d || !DataHost().Runner || !DataHost().Connection) return;
  const inspector::TLookup lookup{*DataHost().Runner, *DataHost().Connection, inspector::hpPresenterRules};
  for (const QString& t : inspector::LoadTrees(lookup, d->text()))
    (new QListWidgetItem(t, ListViewTrees))->setSizeHint(QSize(0, 24));
}

void TAppTreeReferenceForm::ButtonOKClick() {
  if (!ListViewDimensions->currentItem()) {
    ShowDataMessage(LnStr("No dimension selected."));
    return;
  }
  if (!ListViewTrees->currentItem()) {
    ShowDataMessage(LnStr("No tree selected."));
    return;
  }
  const QString tree = ListViewTrees->currentItem()->text();
  if (FTree) ChangeValue(*FTree, "Tree", ListViewDimensions->currentItem()->text() + "=" + tree);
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
  auto selected = [this] { return ListedColumn(FSpark.data(), ListView); };
  ConnectVisibleWidth(this, EditColumnVisible, EditColumnWidth, FUpdate, selected);
}

void TAppSparkForm::LoadSpark(TIntSpark* iSpark) {
  FSpark = iSpark;
  Fill();
  if (ListView->count() > 0) ListView->setCurrentRow(0);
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
  FUpdate = true;
  EditColumnVisible->setChecked(c->ColumnVisible());
  // The width the grid gives the column now (it differs from ColumnWidth when it fits them).
  const std::vector<int> widths = FSpark->ColumnWidths(500);
  const int i = FSpark->ColumnIndex(c);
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
  if (DataHost().Phone) {
    auto* form = new TApp(DataHost().Window);
    (form->*iAppLoad)(iGrid);
    // Inside the phone's screen (the main window), no larger than it, centred.
    if (QWidget* screen = DataHost().Window ? DataHost().Window->window() : nullptr) {
      const QRect area = screen->geometry();
      const QSize size = form->size().boundedTo(area.size());
      form->setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size).intersected(area));
    }
    form->show();
    return;
  }
  TDesktop form(DataHost().Window);
  (form.*iDesktopLoad)(iGrid);
  const model::TViewChange view(*iGrid, IsDesignMode());
  form.exec();
}

}  // namespace

void TIntTable::Customize() { OpenCustomize(this, &TAppTableForm::LoadTable, &TDesktopTableForm::LoadTable); }

bool TDataComponent::DesignCommand(model::IDesignHost&, const QString& iCommand) {
  if (iCommand == "Customize") {
    Customize();
    return true;
  }
  if (iCommand == "Print") return Print(true);
  return false;
}

bool TIntTable::DesignCommand(model::IDesignHost& iHost, const QString& iCommand) {
  if (iCommand != "Filter") return TDataComponent::DesignCommand(iHost, iCommand);
  Filter();
  return true;
}

void TIntTable::Filter() {
  if (DataHost().ViewFilterEditor && DataHost().ViewFilterEditor(*this)) UpdateView();
}

void TIntTable::OpenInput() {
  // Without a selected row the window opens as on a group row: no items, nothing loaded.
  const int record = FView.Record(FCurrentRow);
  OpenInputWindow(*this, record);
}

void TIntTree::Customize() { OpenCustomize(this, &TAppTreeForm::LoadTree, &TDesktopTreeForm::LoadTree); }

void TIntTree::TreeReference(QObject* iSender) {
  if (DataHost().Phone) {
    auto* form = new TAppTreeReferenceForm(DataHost().Window);
    form->LoadTree(this, iSender);
    form->show();
    return;
  }
  if (DataHost().TreeReferenceChooser) DataHost().TreeReferenceChooser(*this, iSender);
}

void TIntTree::OpenInput() { OpenInputWindow(*this, FRows.Record(FCurrentRow)); }

void TIntSpark::Customize() { OpenCustomize(this, &TAppSparkForm::LoadSpark, &TDesktopSparkForm::LoadSpark); }

// ---- the zoom windows ----

namespace {

// A chart drawn for the window's size, over the window's ground (its own background may be
// transparent).
QPixmap Rendered(const std::function<QImage(const QSize&)>& iRender, const QSize& iSize, const QColor& iGround) {
  QImage image(iSize.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(iGround);
  QPainter p(&image);
  p.drawImage(QPoint(0, 0), iRender(image.size()));
  p.end();
  return QPixmap::fromImage(image);
}

}  // namespace

TDesktopZoomForm::TDesktopZoomForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "DesktopZoomForm", LnStr("Zoom"));
  setWindowTitle(LnStr("Zoom"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  Image = Named(new QLabel(this), "Image", "Image");
  Image->setAlignment(Qt::AlignCenter);
  Image->setMinimumSize(1, 1);
  Image->setScaledContents(true);
  layout->addWidget(Image, 1);
  auto* bottom = new QWidget(this);
  bottom->setFixedHeight(40);
  auto* row = new QHBoxLayout(bottom);
  ButtonClose = Button("ButtonClose", "Close", bottom);
  ButtonClose->setFixedSize(81, 25);
  row->addStretch(1);
  row->addWidget(ButtonClose);
  layout->addWidget(bottom);
  resize(800, 600);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TDesktopZoomForm::LoadZoom(std::function<QImage(const QSize&)> iRender, const QImage& iPicture) {
  FRender = std::move(iRender);
  FPicture = iPicture;
  UpdateZoom();
}

void TDesktopZoomForm::UpdateZoom() {
  // A chart is drawn anew for the image's size; a picture is only stretched.
  if (FRender)
    Image->setPixmap(Rendered(FRender, Image->size(), QColor::fromRgba(0xFFE1E1E1)));
  else
    Image->setPixmap(QPixmap::fromImage(FPicture));
}

void TDesktopZoomForm::resizeEvent(QResizeEvent* iEvent) {
  QDialog::resizeEvent(iEvent);
  if (FRender) UpdateZoom();
}

TAppZoomForm::TAppZoomForm(QWidget* iParent) : QWidget(iParent, Qt::Window) {
  Named(this, "AppZoomForm", LnStr("Zoom"));
  setWindowTitle(LnStr("Zoom"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Image = Named(new QLabel(this), "Image", "Image");
  Image->setAlignment(Qt::AlignCenter);
  Image->setMinimumSize(1, 1);
  layout->addWidget(Image);
  resize(480, 854);
}

void TAppZoomForm::LoadZoom(std::function<QImage(const QSize&)> iRender, const QImage& iPicture) {
  FRender = std::move(iRender);
  FPicture = iPicture;
  UpdateZoom();
}

void TAppZoomForm::UpdateZoom() {
  if (FRender)
    Image->setPixmap(Rendered(FRender, Image->size(), Qt::white));
  else
    Image->setPixmap(QPixmap::fromImage(FPicture.scaled(Image->size(), Qt::KeepAspectRatio)));
}

void TAppZoomForm::resizeEvent(QResizeEvent* iEvent) {
  QWidget::resizeEvent(iEvent);
  UpdateZoom();
}

void TAppZoomForm::mousePressEvent(QMouseEvent*) { close(); }

void OpenZoom(std::function<QImage(const QSize&)> iRender, const QImage& iPicture, QWidget* iCaller) {
  if (DataHost().Phone) {
    const QPointer<QWidget> caller(iCaller);
    const bool enabled = caller && caller->isEnabled();
    if (caller) caller->setEnabled(false);
    auto* form = new TAppZoomForm(DataHost().Window);
    form->LoadZoom(std::move(iRender), iPicture);
    form->show();
    if (caller) caller->setEnabled(enabled);
    return;
  }
  TDesktopZoomForm form(DataHost().Window);
  form.setWindowState(Qt::WindowMaximized);
  form.LoadZoom(std::move(iRender), iPicture);
  form.exec();
}

// ---- printing and pictures ----

namespace {

class TComponentPageSource : public widgets::IPageSource {
public:
  explicit TComponentPageSource(TDataComponent& iComponent) {
    FTable = qobject_cast<TIntTable*>(&iComponent);
    FTree = qobject_cast<TIntTree*>(&iComponent);
    FSpark = qobject_cast<TIntSpark*>(&iComponent);
    FModel = FTable  ? static_cast<QAbstractItemModel*>(&FTable->Model())
             : FTree ? static_cast<QAbstractItemModel*>(&FTree->Model())
                     : static_cast<QAbstractItemModel*>(&FSpark->Model());
    const std::vector<int> widths =
        iComponent.ColumnWidths(iComponent.Value("Width").toInt() > 0 ? iComponent.Value("Width").toInt() : 800);
    const auto columns = iComponent.Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i]->Value("Visible").toBool()) {
        FColumns.push_back(columns[i]);
        FWidths.push_back(std::max(1, widths[i]));
        FLooks.push_back(FSpark ? widgets::TCellLook{} : TableColumnLook(iComponent, *columns[i], true));
      }
    FCaption = iComponent.Value("PrinterCaption").toString();
    FFilters = PrintFilterLines(iComponent);
  }
  QString Caption() const override { return FCaption; }
  QStringList FilterLines() const override { return FFilters; }
  int ColumnCount() const override { return int(FColumns.size()); }
  QString Header(int c) const override { return FModel->headerData(c, Qt::Horizontal).toString(); }
  double ColumnWidth(int c) const override { return FWidths[std::size_t(c)]; }
  bool IsNumber(int c) const override {
    auto* d = qobject_cast<TDataColumn*>(FColumns[std::size_t(c)].data());
    return !FSpark && d && d->IsDouble() && !d->Value("Fixed").toBool();
  }
  int RowCount() const override { return FModel->rowCount(); }
  bool IsGroupRow(int r) const override { return FTable && FTable->View().IsGroup(r); }
  QString Text(int r, int c) const override { return FModel->index(r, c).data().toString(); }
  QColor TextColor(int r, int c) const override {
    if (FSpark) {
      const auto color = std::uint32_t(FColumns[std::size_t(c)]->Value("TextColor").toLongLong());
      return color == 0xFF000000 ? QColor(0, 0, 0) : QColor::fromRgba(QRgb(color));
    }
    const widgets::TCellLook& look = FLooks[std::size_t(c)];
    const QColor color = look.Color ? look.Color(FModel->index(r, c)) : QColor();
    return color.isValid() ? color : QColor(0, 0, 0);
  }
  bool Bold(int r, int) const override { return FTree && FTree->SumRow(r); }
  double RowHeight(double iText) const override { return FSpark ? 4 * iText : iText * 1.2; }
  bool PaintCell(QPainter& p, const QRectF& iRect, int r, int c) const override {
    if (FSpark) {
      auto* column = qobject_cast<TIntSparkColumn*>(FColumns[std::size_t(c)].data());
      if (!column || !column->Chart()) return false;
      std::vector<widgets::TSparkSeriesColors> colors;
      for (const TIntSpark::TSeries& x : FSpark->Series()) colors.push_back({x.Color, x.Min, x.Max, x.Negative});
      widgets::DrawSparkRow(p, iRect.adjusted(1, 1, -1, -1), FSpark->Data(), r, FSpark->Layout(), colors);
      return true;
    }
    const widgets::TCellLook& look = FLooks[std::size_t(c)];
    if (look.Layout == clText) return false;
    p.save();
    const QModelIndex i = FModel->index(r, c);
    const double v = i.data(data::TRowViewModel::NumberRole).toDouble();
    const QColor color = TextColor(r, c);
    switch (look.Layout) {
      case clArrow: DrawArrow(p, iRect, color, look.Arrow ? look.Arrow(i) : arNone, TCellRules::Presenter); break;
      case clCircle: DrawCircle(p, iRect, color, TCellRules::Presenter); break;
      case clPercent: DrawPercentBar(p, iRect, color, v, TCellRules::Presenter); break;
      case clPercentPoint: DrawPercentPoint(p, iRect, color, v, TCellRules::Presenter); break;
      case clPercentPositive: DrawPositiveBar(p, iRect, color, v, TCellRules::Presenter); break;
      case clPercentPositivePoint: DrawPositivePoint(p, iRect, color, v, TCellRules::Presenter); break;
      case clSparkBars:
      case clSparkLines: {
        TGridSpark spark;
        if (look.Spark && look.Spark(i, spark)) DrawGridSpark(spark, look.Layout, p, iRect);
        break;
      }
      default: break;
    }
    p.restore();
    return true;
  }

private:
  TIntTable* FTable = nullptr;
  TIntTree* FTree = nullptr;
  TIntSpark* FSpark = nullptr;
  QAbstractItemModel* FModel = nullptr;
  std::vector<QPointer<TComponent>> FColumns;
  std::vector<double> FWidths;
  std::vector<widgets::TCellLook> FLooks;
  QString FCaption;
  QStringList FFilters;
};

}  // namespace

QStringList PrintFilterLines(const TDataComponent& iComponent) {
  QStringList lines;
  auto* frame = qobject_cast<TComponent*>(FrameOf(const_cast<TDataComponent*>(&iComponent)));
  if (!frame) return lines;
  for (const QString& name : iComponent.FilterNames()) {
    const IFilter* f = FilterOf(frame->FindComponent(name));
    QString text;
    if (f && f->PrintsFilter() && f->ItemsText(true, text) && !text.isEmpty()) lines << text;
  }
  return lines;
}

std::unique_ptr<widgets::IPageSource> PageSource(TDataComponent& iComponent) {
  return std::make_unique<TComponentPageSource>(iComponent);
}

widgets::TPageSetup PageSetupOf(const TDataComponent& iComponent) {
  widgets::TPageSetup s;
  s.Orientation = iComponent.Value("PrinterOrientation").toString() == "poPortrait" ? widgets::TPageSetup::poPortrait
                                                                                    : widgets::TPageSetup::poLandscape;
  return s;
}

bool RenderPicture(TDataComponent& iComponent, QImage& oImage, QString* oError) {
  const std::unique_ptr<widgets::IPageSource> source = PageSource(iComponent);
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  const QFontMetricsF metrics(font);
  const double T = metrics.height();
  const double rowHeight = iComponent.Value("RowHeight").toDouble();
  const double R = T * (rowHeight > 0 ? rowHeight : 21) / 21;
  double W = 0;
  for (int c = 0; c < source->ColumnCount(); ++c) W += source->ColumnWidth(c);
  const double H = R + 1.5 * R + 1.5 * R * (iComponent.FilterNames().size() + 1) + R * source->RowCount() + 2 * R;
  auto tooLarge = [&] {
    if (oError)
      *oError = LnFormat("The picture is too large (%s by %s pixels).",
                         {QString::number(qint64(W)), QString::number(qint64(H))});
    return false;
  };
  // A picture beyond what an image can hold is refused before anything is drawn.
  if (W < 1 || H > 65535 || W > 65535 || W * H * 4 > 256.0 * 1024 * 1024) return tooLarge();
  QImage image(int(W), int(H), QImage::Format_ARGB32);
  if (image.isNull()) return tooLarge();
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  double y = 0;
  const QString caption = source->Caption().trimmed();
  if (!caption.isEmpty()) {
    QFont big = font;
    big.setPixelSize(18);
    p.setFont(big);
    p.setPen(Qt::black);
    const double h = QFontMetricsF(big).height();
    p.drawText(QRectF(0, y, W, h), int(Qt::AlignHCenter | Qt::AlignTop), caption);
    y += h;
    p.setFont(font);
  }
  for (const QString& line : source->FilterLines()) {
    p.setPen(Qt::black);
    p.drawText(QRectF(0, y, W, T), int(Qt::AlignLeft | Qt::AlignTop), line);
    y += T;
  }
  if (!source->FilterLines().isEmpty()) y += T / 2;
  std::vector<double> lefts;
  double x = 0;
  for (int c = 0; c < source->ColumnCount(); ++c) {
    lefts.push_back(x);
    x += source->ColumnWidth(c);
  }
  auto cell = [&](int r, int c, double top, double height, bool inverse) {
    const QRectF box(lefts[std::size_t(c)], top, source->ColumnWidth(c), height);
    if (inverse) p.fillRect(box, Qt::black);
    if (r >= 0 && !inverse && source->PaintCell(p, box, r, c)) return;
    const QString text = r < 0 ? source->Header(c) : source->Text(r, c);
    if (text.isEmpty()) return;
    QFont f = font;
    f.setBold(r >= 0 && source->Bold(r, c));
    p.setFont(f);
    p.setPen(inverse ? QColor(Qt::white) : source->TextColor(r, c));
    const QRectF t = box.adjusted(2, -2, -2, 0);
    p.drawText(t, int((source->IsNumber(c) && r >= 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter),
               metrics.elidedText(text, Qt::ElideRight, t.width()));
  };
  for (int c = 0; c < source->ColumnCount(); ++c) cell(-1, c, y, T, true);
  y += T;
  for (int r = 0; r < source->RowCount(); ++r) {
    const bool group = source->IsGroupRow(r);
    for (int c = 0; c < source->ColumnCount(); ++c) cell(r, c, y, R, group);
    y += R;
  }
  p.end();
  CropBitmapBottom(image);
  oImage = std::move(image);
  return true;
}

namespace {

bool PrintComponent(TDataComponent& iComponent, bool iDialog) {
  if (DataHost().Phone || !iComponent.IsActive()) return false;
  const std::unique_ptr<widgets::IPageSource> source = PageSource(iComponent);
  return widgets::Print(*source, PageSetupOf(iComponent), iDialog, DataHost().Window,
                        widgets::ComponentPrintTexts(iComponent.Name()));
}

bool ShareComponent(TDataComponent& iComponent) {
  QImage image;
  QString error;
  if (!RenderPicture(iComponent, image, &error)) {
    ShowDataMessage(error);
    return false;
  }
  const QString filter = LnStr("JPEG File") + " (*.jpg)";
  QString file;
  const QString proposal = iComponent.Value("PrinterCaption").toString();
  if (DataHost().SaveFileName) {
    file = DataHost().SaveFileName(proposal, filter);
  } else {
    file = widgets::AskExportFile(DataHost().Window, {{"JPEG File", ".jpg"}}, proposal);
  }
  if (file.isEmpty()) return false;
  if (QFileInfo(file).suffix().isEmpty()) file += ".jpg";
  return data::WriteImageFile(image, file);
}

}  // namespace

bool TIntTable::Print(bool iDialog) { return PrintComponent(*this, iDialog); }
bool TIntTable::SharePicture() { return ShareComponent(*this); }
bool TIntTree::Print(bool iDialog) { return PrintComponent(*this, iDialog); }
bool TIntTree::SharePicture() { return ShareComponent(*this); }
bool TIntSpark::Print(bool iDialog) { return PrintComponent(*this, iDialog); }
bool TIntSpark::SharePicture() { return ShareComponent(*this); }

}  // namespace zelq::presenter

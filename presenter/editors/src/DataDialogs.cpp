/*
 * Edits the settings of worksheet tables, columns, tiles and filter panels in small dialogs, and
 * registers most of them with the inspector's editor registry. A caller builds a dialog, passes
 * the object to its Load method and runs it. On OK most dialogs write the value into that object
 * with ChangeValue; the groups and tile colour dialogs only hold a result that the registered
 * callback writes, and the filter reference dialog adds filters to its panel. Column widths, tabs
 * and last choices come from the settings store. RegisterDataEditors at the end ties dialogs to
 * property types and classes, and sets two hooks of the data host.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "DataShared/EditScope.h"
#include "zelq/client/FilterLines.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/pickers/PickerWindows.h"
#include "zelq/presenter/DataEditors.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using model::DataCommand;
using model::DataHost;
using model::DataStore;
using model::LnFormat;
using model::LnStr;
using model::RunDataRequest;
using model::SaveDataStore;
using model::ShowDataMessage;
using model::TComponent;
using model::TInspectorTarget;
using widgets::Named;

namespace {

// iCaption is the untranslated text: it is translated here, so callers must not pass it through
// LnStr first.
QPushButton* Button(const QString& iName, const QString& iCaption, QWidget* iParent) {
  return Named(new QPushButton(LnStr(iCaption), iParent), iName, LnStr(iCaption));
}

QHBoxLayout* Buttons(QBoxLayout* iLayout, std::initializer_list<QPushButton*> iButtons) {
  // The stretch comes before the buttons and pushes them to the right edge.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* b : iButtons) row->addWidget(b);
  iLayout->addLayout(row);
  return row;
}

QAction* Entry(QMenuBar* iBar, const QString& iName, const QString& iCaption) {
  // The action sits directly on the bar, so one click runs it without opening a menu.
  QAction* a = iBar->addAction(LnStr(iCaption));
  a->setObjectName(iName);
  return a;
}

// A dialog's row of buttons at the bottom right: None (when asked for), OK and Cancel.
void OKCancel(QDialog* iDialog, QBoxLayout* iLayout, QPushButton*& oOK, QPushButton*& oCancel,
              QPushButton** oNone = nullptr) {
  if (oNone) *oNone = Button("ButtonNone", "None", iDialog);
  oOK = Button("ButtonOK", "OK", iDialog);
  oCancel = Button("ButtonCancel", "Cancel", iDialog);
  if (oNone)
    Buttons(iLayout, {*oNone, oOK, oCancel});
  else
    Buttons(iLayout, {oOK, oCancel});
}

// First, Up, Down and Last on a menu bar, each moving the selected row (iMove's 0 to 3).
void MoveEntries(QMenuBar* iBar, QObject* iContext, const std::function<void(int)>& iMove) {
  // The position in this array is the number handed to iMove, and each word serves both as the
  // object name, as in "MenuUp", and as the text to translate.
  const char* const moves[] = {"First", "Up", "Down", "Last"};
  for (int how = 0; how < 4; ++how)
    QObject::connect(Entry(iBar, QString("Menu") + moves[how], moves[how]), &QAction::triggered, iContext,
                     [iMove, how] { iMove(how); });
}

// The Delete entry of a list's context menu.
QAction* PopupDelete(QWidget* iList) {
  auto* popup = new QAction(LnStr("Delete"), iList);
  popup->setObjectName("PopupDelete");
  // An action added to a widget appears as its context menu only under Qt::ActionsContextMenu,
  // which the callers set on the list themselves.
  iList->addAction(popup);
  return popup;
}

// The worksheet component that owns a binding (a column's grid, or the component itself).
TDataComponent* OwnerOf(TComponent* iObject) {
  // qobject_cast takes a null pointer and returns null, so a null object falls through to the
  // check below. A column is not a data component and leads to its parent.
  if (auto* d = qobject_cast<TDataComponent*>(iObject)) return d;
  return iObject ? qobject_cast<TDataComponent*>(iObject->parent()) : nullptr;
}

}  // namespace

// ---- the view filter editor ----

const QStringList& TEditorViewFilterForm::OperatorKeys() {
  // These untranslated keys are what the filter lines store; SetRow shows their translation. The
  // first one is the operator of a new row, and LoadTable drops lines whose operator is not listed
  // here.
  static const QStringList k{"Equal",   "Not equal",        "Less",     "Less or equal",
                             "Greater", "Greater or equal", "Contains", "Not contains"};
  return k;
}

TEditorViewFilterForm::TEditorViewFilterForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "EditorViewFilterForm", LnStr("Filter"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = Named(new QMenuBar(this), "MenuBar", "Menu");
  QAction* fresh = Entry(bar, "MenuNew", "New");
  QAction* del = Entry(bar, "MenuDelete", "Delete");
  MoveEntries(bar, this, [this](int iHow) { MoveRow(iHow); });
  layout->setMenuBar(bar);
  GridFilters = Named(new QTreeWidget(this), "GridFilters", LnStr("Filter"));
  GridFilters->setRootIsDecorated(false);
  GridFilters->setHeaderLabels({LnStr("Field"), LnStr("Operator"), LnStr("Value")});
  GridFilters->header()->setSectionResizeMode(QHeaderView::Stretch);
  GridFilters->setContextMenuPolicy(Qt::ActionsContextMenu);
  QAction* popup = PopupDelete(GridFilters);
  layout->addWidget(GridFilters, 1);
  OKCancel(this, layout, ButtonOK, ButtonCancel);
  resize(496, 314);
  connect(fresh, &QAction::triggered, this, &TEditorViewFilterForm::NewRow);
  connect(del, &QAction::triggered, this, &TEditorViewFilterForm::DeleteRow);
  connect(popup, &QAction::triggered, this, &TEditorViewFilterForm::DeleteRow);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorViewFilterForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives a row new controls and matching texts. Qt deletes a cell's old control when another takes
// its place, so this also serves to overwrite an existing row, as DeleteRow and MoveRow do.
// FFields must be filled before, since the field box takes its entries from it.
void TEditorViewFilterForm::SetRow(QTreeWidgetItem* iItem, const QString& iField, const QString& iOperator,
                                   const QString& iValue) {
  auto* field = Named(new QComboBox(GridFilters), "EditField", LnStr("Field"));
  field->addItems(FFields);
  field->setCurrentText(iField);
  auto* op = Named(new QComboBox(GridFilters), "EditOperator", LnStr("Operator"));
  for (const QString& k : OperatorKeys()) op->addItem(LnStr(k), k);
  // indexOf gives -1 for an unknown operator, which becomes 0 and selects "Equal".
  op->setCurrentIndex(std::max(0, int(OperatorKeys().indexOf(iOperator))));
  auto* value = Named(new QLineEdit(iValue, GridFilters), "EditValue", LnStr("Value"));
  GridFilters->setItemWidget(iItem, 0, field);
  GridFilters->setItemWidget(iItem, 1, op);
  GridFilters->setItemWidget(iItem, 2, value);
  // The signals are connected further down, after the controls got their first values, so the
  // texts have to be set here by hand.
  iItem->setText(0, iField);
  iItem->setText(1, iOperator);
  iItem->setText(2, iValue);
  // The cells' texts follow the controls: they are what is written and exchanged.
  connect(field, &QComboBox::currentTextChanged, this, [iItem](const QString& t) { iItem->setText(0, t); });
  // Takes the key kept as the entry's data and not the shown text, which depends on the language.
  connect(op, &QComboBox::currentIndexChanged, this,
          [iItem, op](int) { iItem->setText(1, op->currentData().toString()); });
  connect(value, &QLineEdit::textChanged, this, [iItem](const QString& t) { iItem->setText(2, t); });
}

// Reads the stored lines of field, operator and value split by tabs, such as "Price", "Less",
// "10". A line without exactly three parts, or with a field or operator not known now, gets no row
// and is therefore also missing from what OK writes back. A null table leaves an empty grid.
void TEditorViewFilterForm::LoadTable(TIntTable* iTable) {
  FTable = iTable;
  setWindowTitle(LnStr("Filter") + ": " + (iTable ? iTable->Name() : QString()));
  FFields.clear();
  if (iTable)
    for (TIntTableColumn* c : iTable->TableColumns()) FFields << c->FieldCaption();
  GridFilters->clear();
  if (!iTable) return;
  for (const QString& line : iTable->Value("ViewFilter").toStringList()) {
    const QStringList parts = line.split('\t');
    if (parts.size() != 3 || !FFields.contains(parts[0]) || !OperatorKeys().contains(parts[1])) continue;
    SetRow(new QTreeWidgetItem(GridFilters), parts[0], parts[1], parts[2]);
  }
}

void TEditorViewFilterForm::NewRow() {
  auto* item = new QTreeWidgetItem(GridFilters);
  // A new row starts with the first field, "Equal" and no value; a table without columns gives an
  // empty field.
  SetRow(item, FFields.isEmpty() ? QString() : FFields[0], OperatorKeys()[0], QString());
  GridFilters->setCurrentItem(item);
  GridFilters->scrollToItem(item);
}

// Keeps the row items in place and shifts their contents up by one. With rows A, B, C and B
// current, row 1 takes the texts of C, the third item is deleted, and row 0 with A becomes
// current. Deleting the top row selects the new top row.
void TEditorViewFilterForm::DeleteRow() {
  QTreeWidgetItem* item = GridFilters->currentItem();
  if (!item) return;
  const int row = GridFilters->indexOfTopLevelItem(item);
  // The rows below move up, the last one goes.
  const int count = GridFilters->topLevelItemCount();
  for (int r = row; r + 1 < count; ++r) {
    QTreeWidgetItem* a = GridFilters->topLevelItem(r);
    QTreeWidgetItem* b = GridFilters->topLevelItem(r + 1);
    SetRow(a, b->text(0), b->text(1), b->text(2));
  }
  delete GridFilters->topLevelItem(count - 1);
  if (GridFilters->topLevelItemCount() > 0)
    GridFilters->setCurrentItem(GridFilters->topLevelItem(std::max(0, row - 1)));
}

// Exchanges the contents of the current row and the target row, so rows between the two keep their
// places. MovedRow works out the target for First, Up, Down or Last; a negative answer means there
// is nothing to move.
void TEditorViewFilterForm::MoveRow(int iHow) {
  QTreeWidgetItem* item = GridFilters->currentItem();
  const int count = GridFilters->topLevelItemCount();
  if (!item) return;
  const int row = GridFilters->indexOfTopLevelItem(item);
  const int to = MovedRow(iHow, row, count);
  if (to < 0) return;
  QTreeWidgetItem* other = GridFilters->topLevelItem(to);
  // Both rows are copied before either is written, because the first SetRow overwrites the texts
  // the second one needs.
  const QStringList a{item->text(0), item->text(1), item->text(2)}, b{other->text(0), other->text(1), other->text(2)};
  SetRow(item, b[0], b[1], b[2]);
  SetRow(other, a[0], a[1], a[2]);
  GridFilters->setCurrentItem(other);
}

// Builds the lines in the form LoadTable reads. The cell texts are current at any time, because
// each control writes its changes into them.
QStringList TEditorViewFilterForm::Lines() const {
  QStringList lines;
  for (int r = 0; r < GridFilters->topLevelItemCount(); ++r) {
    const QTreeWidgetItem* i = GridFilters->topLevelItem(r);
    lines << i->text(0) + "\t" + i->text(1) + "\t" + i->text(2);
  }
  return lines;
}

void TEditorViewFilterForm::ButtonOKClick() {
  // Without a table the dialog still closes as accepted and writes nothing. The edit scope spans
  // the change and the frame's modified mark, and ends before the dialog closes.
  if (FTable) {
    TEditScope edit(*FTable);
    ChangeValue(*FTable, "ViewFilter", Lines());
    if (auto* f = FTable->Frame()) f->AddModified();
  }
  accept();
}

// ---- the groups editor ----

TEditorGroupsForm::TEditorGroupsForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "EditorGroupsForm", LnStr("Groups"));
  setWindowTitle(LnStr("Groups"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* splitter = Named(new QSplitter(this), "SplitterLeft", "Splitter");
  auto* left = Named(new QWidget(splitter), "PanelDimensions", LnStr("Dimensions"));
  left->setMinimumWidth(100);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* leftBar = Named(new QMenuBar(left), "MenuBarDimensions", "Menu");
  MenuDimensions = leftBar->addMenu(LnStr("Dimensions"));
  MenuDimensions->setObjectName("MenuDimensions");
  MenuConverts = leftBar->addMenu(LnStr("Converts"));
  MenuConverts->setObjectName("MenuConverts");
  leftLayout->setMenuBar(leftBar);
  LabelDimension = Named(new QLabel(left), "LabelDimension", LnStr("Dimension"));
  LabelDimension->setAlignment(Qt::AlignCenter);
  LabelDimension->setEnabled(false);
  leftLayout->addWidget(LabelDimension);
  TabControlDimensions = Named(new QTabWidget(left), "TabControlDimensions", "Tabs");
  auto* items = Named(new QWidget, "TabItems", LnStr("Items"));
  auto* itemsLayout = new QVBoxLayout(items);
  EditItemsFind = Named(new QLineEdit(items), "EditItemsFind", LnStr("Find"));
  TreeViewItems = Named(new QTreeWidget(items), "TreeViewItems", LnStr("Items"));
  itemsLayout->addWidget(EditItemsFind);
  itemsLayout->addWidget(TreeViewItems);
  auto* trees = Named(new QWidget, "TabTrees", LnStr("Trees"));
  auto* treesLayout = new QVBoxLayout(trees);
  auto* treesBar = Named(new QMenuBar(trees), "MenuBarTrees", "Menu");
  MenuTrees = treesBar->addMenu(LnStr("Trees"));
  MenuTrees->setObjectName("MenuTrees");
  QAction* expand = Entry(treesBar, "MenuTreesExpand", "Expand");
  QAction* collapse = Entry(treesBar, "MenuTreesCollapse", "Collapse");
  treesLayout->setMenuBar(treesBar);
  TreeViewTrees = Named(new QTreeWidget(trees), "TreeViewTrees", LnStr("Trees"));
  treesLayout->addWidget(TreeViewTrees);
  auto* filters = Named(new QWidget, "TabFilters", LnStr("Filters"));
  auto* filtersLayout = new QVBoxLayout(filters);
  TreeViewFilters = Named(new QTreeWidget(filters), "TreeViewFilters", LnStr("Filters"));
  filtersLayout->addWidget(TreeViewFilters);
  TabControlDimensions->addTab(items, LnStr("Items"));
  TabControlDimensions->addTab(trees, LnStr("Trees"));
  TabControlDimensions->addTab(filters, LnStr("Filters"));
  leftLayout->addWidget(TabControlDimensions, 1);
  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* rightBar = Named(new QMenuBar(right), "MenuBarGroups", "Menu");
  QAction* del = Entry(rightBar, "MenuDelete", "Delete");
  rightLayout->setMenuBar(rightBar);
  TreeViewGroups = Named(new QTreeWidget(right), "TreeViewGroups", LnStr("Groups"));
  // Several groups can be selected at once; DeleteSelected removes them together.
  TreeViewGroups->setSelectionMode(QAbstractItemView::ExtendedSelection);
  TreeViewGroups->setContextMenuPolicy(Qt::ActionsContextMenu);
  QAction* popup = PopupDelete(TreeViewGroups);
  rightLayout->addWidget(TreeViewGroups);
  for (QTreeWidget* t : {TreeViewItems, TreeViewTrees, TreeViewFilters, TreeViewGroups}) t->setHeaderHidden(true);
  // The tree of trees keeps its expand marks, as it is the one list with nested nodes.
  for (QTreeWidget* t : {TreeViewItems, TreeViewFilters, TreeViewGroups}) t->setRootIsDecorated(false);
  splitter->addWidget(left);
  splitter->addWidget(right);
  layout->addWidget(splitter, 1);
  OKCancel(this, layout, ButtonOK, ButtonCancel);
  resize(496, 394);
  const client::TIniStore store = DataStore();
  // A stored index outside the three tabs is pulled back to the nearest one.
  TabControlDimensions->setCurrentIndex(std::clamp(store.ReadInteger("TabControlDimensions", "Index", 0), 0, 2));
  splitter->setSizes(
      {int(std::clamp(store.ReadFloat("EditorGroupsForm", "DimensionsWidth", 244), 100.0, 2000.0)), 250});
  // The last dimension and tree are only remembered here. Whether the loaded object offers them is
  // checked in LoadGroups, once the lists of its table are known.
  FDimension = QString::fromStdString(store.ReadString("EditorGroupsForm", "Dimension", ""));
  FTree = QString::fromStdString(store.ReadString("EditorGroupsForm", "Tree", ""));
  connect(EditItemsFind, &QLineEdit::textChanged, this, [this] {
    // Text set before the dialog is shown sends no request.
    if (isVisible()) ReloadItems();
  });
  connect(expand, &QAction::triggered, TreeViewTrees, &QTreeWidget::expandAll);
  connect(collapse, &QAction::triggered, TreeViewTrees, &QTreeWidget::collapseAll);
  // The number s tells AddSource which list was double-clicked: 0 items, 1 trees, 2 filters.
  for (int s = 0; s < 3; ++s) {
    QTreeWidget* source = s == 0 ? TreeViewItems : s == 1 ? TreeViewTrees : TreeViewFilters;
    connect(source, &QTreeWidget::itemDoubleClicked, this, [this, s](QTreeWidgetItem* i) { AddSource(s, i); });
  }
  connect(del, &QAction::triggered, this, &TEditorGroupsForm::DeleteSelected);
  connect(popup, &QAction::triggered, this, &TEditorGroupsForm::DeleteSelected);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorGroupsForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Saves on destruction, so the layout and last choices are kept after Cancel as well as OK. The
// child widgets still exist at this point, as Qt deletes them after this body. The width saved is
// that of the whole left panel, the parent of the tabs.
TEditorGroupsForm::~TEditorGroupsForm() {
  client::TIniStore store = DataStore();
  store.WriteInteger("TabControlDimensions", "Index", TabControlDimensions->currentIndex());
  store.WriteFloat("EditorGroupsForm", "DimensionsWidth", TabControlDimensions->parentWidget()->width());
  store.WriteString("EditorGroupsForm", "Dimension", FDimension.toStdString());
  store.WriteString("EditorGroupsForm", "Tree", FTree.toStdString());
  SaveDataStore(store);
}

// Guards the requests and AddSource: a remembered dimension may belong to another table and be in
// neither list.
bool TEditorGroupsForm::DimensionValid() const {
  return !FDimension.isEmpty() && (FDimensions.contains(FDimension) || FConverts.contains(FDimension));
}

// Fills the dialog for one object. The dimension lists must be loaded before ChooseDimension,
// which checks the remembered dimension against them and then loads items and trees. An object
// whose class has no Table property gets an empty table name.
void TEditorGroupsForm::LoadGroups(TComponent* iObject, const QVariantList& iGroups) {
  FObject = iObject;
  FGroups = iGroups;
  FTable = iObject && iObject->Class().Find("Table") ? iObject->Value("Table").toString() : QString();
  FDimensions = inspector::LoadTableDimensions(EditorLookup(), FTable);
  FConverts = inspector::LoadTableDateDimensions(EditorLookup(), FTable);
  for (auto [menu, list] : {std::pair{MenuDimensions, &FDimensions}, std::pair{MenuConverts, &FConverts}}) {
    menu->clear();
    for (const QString& d : *list) {
      QAction* a = menu->addAction(d);
      a->setObjectName(menu->objectName() + "_" + d);
      a->setCheckable(true);
      connect(a, &QAction::triggered, this, [this, d] { ChooseDimension(d); });
    }
  }
  ChooseDimension(FDimension);
  // Filters: the worksheet's items and tree filters.
  TreeViewFilters->clear();
  if (auto* frame = iObject ? qobject_cast<TComponent*>(model::FrameOf(iObject)) : nullptr)
    for (TComponent* c : frame->Tree()) {
      const model::IFilter* f = model::FilterOf(c);
      if (!f || (f->FilterKind() != model::fkItemsFilter && f->FilterKind() != model::fkTreeFilter)) continue;
      auto* node = new QTreeWidgetItem(TreeViewFilters, {c->Name() + " (" + f->FilterReference() + ")"});
      // The row shows name and reference, while the plain name kept here is what goes into a
      // group.
      node->setData(0, Qt::UserRole, c->Name());
    }
  TreeViewGroups->clear();
  for (const QVariant& g : iGroups) {
    const QVariantMap m = g.toMap();
    const QString d = m.value("Dimension").toString(), t = m.value("Tree").toString(), i = m.value("Item").toString(),
                  f = m.value("Filter").toString();
    // The order of the tests matters: a tree group also carries an item, so testing Item first
    // would turn it into an item group and lose the tree. An entry with none of the three gets no
    // row.
    if (!t.isEmpty())
      AddRow({"Tree", d, t, i});
    else if (!i.isEmpty())
      AddRow({"Item", d, i, ""});
    else if (!f.isEmpty())
      AddRow({"Filter", f, "", ""});
  }
  // AddRow makes each row current as it goes in, so the selection is cleared once all are loaded.
  TreeViewGroups->clearSelection();
}

// Changes the dimension for the whole left side. The menu entries toggle on their own when
// clicked, so all marks are set again here, which leaves the chosen one marked. For a dimension
// that is not valid the label is empty and both lists stay empty.
void TEditorGroupsForm::ChooseDimension(const QString& iDimension) {
  FDimension = iDimension.trimmed();
  for (QMenu* m : {MenuDimensions, MenuConverts})
    for (QAction* a : m->actions()) a->setChecked(a->text().trimmed().compare(FDimension, Qt::CaseInsensitive) == 0);
  LabelDimension->setText(DimensionValid() ? FDimension : QString());
  ReloadItems();
  FillTrees();
}

// Asks for the items of the dimension that match the find text, at most 1000. A failed request or
// a result without the two expected columns leaves the list empty.
void TEditorGroupsForm::ReloadItems() {
  TreeViewItems->clear();
  if (!DimensionValid()) return;
  client::TCommand c = DataCommand();
  c.Input() = {"SHOW ITEMS", "DIMENSION=[" + FDimension.toStdString() + "]",
               "FIND=" + EditItemsFind->text().trimmed().toStdString(), "MAXRECORDS=1000"};
  if (!RunDataRequest(c, false, TreeViewItems)) return;  // a later list, or the form gone, leaves it
  const int item = c.Table().FindIndex("Item"), caption = c.Table().FindIndex("Caption1");
  if (item < 0 || caption < 0) return;
  for (int r = 0; r < c.Table().RecordCount(); ++r) {
    const QString name = QString::fromStdString(c.Table().Value(r, item).AsString());
    const QString cap = QString::fromStdString(c.Table().Value(r, caption).AsString());
    // An item "10" with the caption "Bikes" is shown as "10 (Bikes)", and the node's data keeps
    // "10" for AddSource.
    auto* node = new QTreeWidgetItem(TreeViewItems, {cap.isEmpty() ? name : name + " (" + cap + ")"});
    node->setData(0, Qt::UserRole, name);
  }
}

// Rebuilds the tree menu for the dimension and shows a tree. The trees shown belong to the
// dimension, so everything is cleared even when there is no valid one.
void TEditorGroupsForm::FillTrees() {
  TreeViewTrees->clear();
  MenuTrees->clear();
  FTrees.clear();
  if (!DimensionValid()) return;
  FTrees = inspector::LoadTrees(EditorLookup(), FDimension);
  for (const QString& t : FTrees) {
    QAction* a = MenuTrees->addAction(t);
    a->setObjectName("MenuTrees_" + t);
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, t] { ChooseTree(t); });
  }
  // Falls back to the first tree when the remembered one does not exist in this dimension. Without
  // trees the remembered name stays and ChooseTree shows nothing.
  if (!FTrees.contains(FTree) && !FTrees.isEmpty()) FTree = FTrees[0];
  ChooseTree(FTree);
}

// Shows one tree of the current dimension. The result is a flat list in which each record has a
// level, and the loop below rebuilds the nesting from that level and the order of the records.
void TEditorGroupsForm::ChooseTree(const QString& iTree) {
  FTree = iTree;
  for (QAction* a : MenuTrees->actions()) a->setChecked(a->text() == FTree);
  TreeViewTrees->clear();
  if (FTree.isEmpty() || !FTrees.contains(FTree)) return;
  client::TCommand c = DataCommand();
  c.Input() = {"SHOW TREE ITEMS", "DIMENSION=[" + FDimension.toStdString() + "]", "TREE=[" + FTree.toStdString() + "]"};
  if (!RunDataRequest(c, false, TreeViewTrees)) return;
  const int level = c.Table().FindIndex("Level"), type = c.Table().FindIndex("Type"),
            name = c.Table().FindIndex("Name");
  if (level < 0 || type < 0 || name < 0) return;
  // A node of level n hangs below the latest of level n - 1; one whose parent level is missing
  // below the nearest shallower node.
  std::vector<QTreeWidgetItem*> last;
  // last[n - 1] holds the latest node of level n. With levels 1, 3, 2, 3 the first 3 hangs below
  // the 1 as level 2 is missing, the 2 also hangs below the 1, and the second 3 hangs below the 2.
  for (int r = 0; r < c.Table().RecordCount(); ++r) {
    // Levels below 1 count as 1, which keeps the index l - 1 from going negative.
    const int l = std::max(1, int(c.Table().Value(r, level).AsInteger()));
    const QString kind = QString::fromStdString(c.Table().Value(r, type).AsString());
    QTreeWidgetItem* parent = nullptr;
    // Walks up from the level just above until it finds a node; missing levels are null entries
    // and are skipped. Without any the node goes to the top.
    for (int p = std::min(l - 1, int(last.size())); p >= 1 && !parent; --p) parent = last[std::size_t(p - 1)];
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeViewTrees);
    node->setText(0, QString::fromStdString(c.Table().Value(r, name).AsString()));
    // The type is kept as data because AddSource treats "Sum" nodes differently; the name stays in
    // the text.
    node->setData(0, Qt::UserRole, kind);
    if (int(last.size()) < l) last.resize(std::size_t(l), nullptr);
    last[std::size_t(l - 1)] = node;
    // Drops the deeper levels of the branch just left, so later records cannot hang below a node
    // from there.
    last.resize(std::size_t(l));
  }
  TreeViewTrees->expandAll();
}

// Adds a group row unless the same one is there. iTag needs four parts: the kind, then dimension,
// tree and item for "Tree", dimension and item for "Item", or the filter name for "Filter", with
// empty strings to fill up. The tag is kept joined by tabs in the row's data, and Groups reads it
// back.
void TEditorGroupsForm::AddRow(const QStringList& iTag) {
  QString text;
  if (iTag[0] == "Item") text = iTag[1] + ": " + iTag[2];
  if (iTag[0] == "Tree") text = iTag[1] + ": " + iTag[2] + " (" + iTag[3] + ")";
  if (iTag[0] == "Filter") text = iTag[1];
  for (int r = 0; r < TreeViewGroups->topLevelItemCount(); ++r) {
    const QStringList tag = TreeViewGroups->topLevelItem(r)->data(0, Qt::UserRole).toString().split('\t');
    // Two rows are the same when all four parts match without regard to case and outer spaces. A
    // duplicate is dropped silently, which AddSource notices by the unchanged count.
    bool same = tag.size() == 4;
    for (int p = 0; p < 4 && same; ++p) same = tag[p].trimmed().compare(iTag[p].trimmed(), Qt::CaseInsensitive) == 0;
    if (same) return;
  }
  int at = TreeViewGroups->topLevelItemCount();
  // Goes in before the first row with a greater text, so the list stays sorted and Groups returns
  // the groups in this order, not in the one loaded.
  for (int r = 0; r < TreeViewGroups->topLevelItemCount(); ++r)
    if (TreeViewGroups->topLevelItem(r)->text(0).compare(text, Qt::CaseInsensitive) > 0) {
      at = r;
      break;
    }
  auto* row = new QTreeWidgetItem({text});
  row->setData(0, Qt::UserRole, iTag.join('\t'));
  TreeViewGroups->insertTopLevelItem(at, row);
  TreeViewGroups->clearSelection();
  TreeViewGroups->setCurrentItem(row);
}

// Turns a double-clicked node into a group and returns whether a row was added; a duplicate, a
// null node or a dimension that is not valid gives false.
bool TEditorGroupsForm::AddSource(int iSource, QTreeWidgetItem* iNode) {
  if (!iNode) return false;
  const int before = TreeViewGroups->topLevelItemCount();
  if (iSource == 0 && DimensionValid()) AddRow({"Item", FDimension, iNode->data(0, Qt::UserRole).toString(), ""});
  if (iSource == 1 && DimensionValid() && FTrees.contains(FTree)) {
    // A "Sum" node becomes a tree group, with the node as the item inside the tree. Other nodes
    // become plain item groups of the dimension, as if picked from the Items tab.
    if (iNode->data(0, Qt::UserRole).toString() == "Sum")
      AddRow({"Tree", FDimension, FTree, iNode->text(0)});
    else
      AddRow({"Item", FDimension, iNode->text(0), ""});
  }
  if (iSource == 2) AddRow({"Filter", iNode->data(0, Qt::UserRole).toString(), "", ""});
  return TreeViewGroups->topLevelItemCount() > before;
}

void TEditorGroupsForm::DeleteSelected() {
  const QList<QTreeWidgetItem*> selected = TreeViewGroups->selectedItems();
  if (selected.isEmpty()) return;
  int top = TreeViewGroups->topLevelItemCount();
  // The topmost selected row is found before anything is deleted, as the indexes shift afterwards.
  // With rows 2 and 4 selected, top is 2 and row 1 becomes current.
  for (QTreeWidgetItem* i : selected) top = std::min(top, TreeViewGroups->indexOfTopLevelItem(i));
  for (QTreeWidgetItem* i : selected) delete i;
  TreeViewGroups->clearSelection();
  if (top > 0) TreeViewGroups->setCurrentItem(TreeViewGroups->topLevelItem(top - 1));
}

// The reverse of LoadGroups: each kind writes just the keys it uses, so the map can be recognised
// when it is loaded again. Empty parts survive the split, so a filter tag still has four parts;
// tags with another count are left out.
QVariantList TEditorGroupsForm::Groups() const {
  QVariantList groups;
  for (int r = 0; r < TreeViewGroups->topLevelItemCount(); ++r) {
    const QStringList t = TreeViewGroups->topLevelItem(r)->data(0, Qt::UserRole).toString().split('\t');
    if (t.size() != 4) continue;
    if (t[0] == "Tree") groups << QVariantMap{{"Dimension", t[1]}, {"Tree", t[2]}, {"Item", t[3]}};
    if (t[0] == "Item") groups << QVariantMap{{"Dimension", t[1]}, {"Item", t[2]}};
    if (t[0] == "Filter") groups << QVariantMap{{"Filter", t[1]}};
  }
  return groups;
}

// Writes nothing itself; the caller reads Groups after the dialog was accepted.
void TEditorGroupsForm::ButtonOKClick() { accept(); }

// ---- spark fields ----

TEditorSparkFieldsForm::TEditorSparkFieldsForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "EditorSparkFieldsForm", LnStr("Spark Field"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(this);
  auto* left = new QWidget(splitter);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* leftBar = Named(new QMenuBar(left), "MenuBarFields", "Menu");
  QAction* all = Entry(leftBar, "MenuAll", "All");
  leftLayout->setMenuBar(leftBar);
  TreeViewFields = Named(new QTreeWidget(left), "TreeViewFields", LnStr("Field"));
  TreeViewFields->setHeaderHidden(true);
  TreeViewFields->setRootIsDecorated(false);
  leftLayout->addWidget(TreeViewFields);
  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* rightBar = Named(new QMenuBar(right), "MenuBarSparks", "Menu");
  QAction* del = Entry(rightBar, "MenuDelete", "Delete");
  MoveEntries(rightBar, this, [this](int iHow) { MoveSelected(iHow); });
  rightLayout->setMenuBar(rightBar);
  ListViewSparks = Named(new QListWidget(right), "ListViewSparks", LnStr("Spark Field"));
  rightLayout->addWidget(ListViewSparks);
  layout->addWidget(splitter, 1);
  OKCancel(this, layout, ButtonOK, ButtonCancel);
  resize(496, 394);
  const client::TIniStore store = DataStore();
  splitter->setSizes({int(std::clamp(store.ReadFloat("EditorSparkFieldsForm", "LeftWidth", 244), 60.0, 2000.0)), 250});
  connect(TreeViewFields, &QTreeWidget::itemDoubleClicked, this, &TEditorSparkFieldsForm::AddNode);
  connect(all, &QAction::triggered, this, &TEditorSparkFieldsForm::AddAll);
  connect(del, &QAction::triggered, this, &TEditorSparkFieldsForm::DeleteSelected);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorSparkFieldsForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Offers the sibling columns whose kind passes IsDoubleKind and lists the stored names on the
// right as they are. A stored name may no longer match a column; ButtonOKClick checks that.
void TEditorSparkFieldsForm::LoadSparkFields(TComponent* iColumn, const QString& iName, const QStringList& iStrings) {
  FObject = iColumn;
  FName = iName;
  setWindowTitle(LnStr("Spark Field") + ": " + (iColumn ? iColumn->Value("FieldCaption").toString() : QString()));
  TreeViewFields->clear();
  if (TDataComponent* owner = OwnerOf(iColumn))
    for (TComponent* c : owner->Columns())
      if (client::IsDoubleKind(KindOf(ValuesOf(*c), client::fkDimension)))
        new QTreeWidgetItem(TreeViewFields, {c->Value("FieldCaption").toString()});
  ListViewSparks->clear();
  ListViewSparks->addItems(iStrings);
}

QStringList TEditorSparkFieldsForm::Rows() const {
  QStringList rows;
  for (int r = 0; r < ListViewSparks->count(); ++r) rows << ListViewSparks->item(r)->text();
  return rows;
}

void TEditorSparkFieldsForm::AddNode(QTreeWidgetItem* iNode) {
  if (!iNode) return;
  // Ignores case and outer spaces, so a field cannot be added twice by double clicks.
  for (const QString& r : Rows())
    if (r.trimmed().compare(iNode->text(0).trimmed(), Qt::CaseInsensitive) == 0) return;
  ListViewSparks->addItem(iNode->text(0));
  ListViewSparks->setCurrentRow(ListViewSparks->count() - 1);
}

void TEditorSparkFieldsForm::AddAll() {
  const int before = ListViewSparks->count();
  for (int i = 0; i < TreeViewFields->topLevelItemCount(); ++i) {
    const QString t = TreeViewFields->topLevelItem(i)->text(0);
    // Rows is read again for each field, so two columns with the same caption add one line between
    // them.
    if (!Rows().contains(t, Qt::CaseInsensitive)) ListViewSparks->addItem(t);
  }
  if (ListViewSparks->count() > before) ListViewSparks->setCurrentRow(ListViewSparks->count() - 1);
}

void TEditorSparkFieldsForm::DeleteSelected() {
  const int row = ListViewSparks->currentRow();
  if (row < 0) return;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete ListViewSparks->takeItem(row);
  if (row > 0) ListViewSparks->setCurrentRow(row - 1);
}

// Exchanges the texts of the current row and the target row; the items themselves stay, and the
// current row follows the moved text. Fewer than two rows leave nothing to move.
void TEditorSparkFieldsForm::MoveSelected(int iHow) {
  const int row = ListViewSparks->currentRow(), count = ListViewSparks->count();
  if (row < 0 || count < 2) return;
  const int to = MovedRow(iHow, row, count);
  if (to < 0) return;
  const QString a = ListViewSparks->item(row)->text();
  ListViewSparks->item(row)->setText(ListViewSparks->item(to)->text());
  ListViewSparks->item(to)->setText(a);
  ListViewSparks->setCurrentRow(to);
}

// Checks all the rows before writing. The first name that matches no offered field, apart from
// case and outer spaces, is reported and keeps the dialog open with the object unchanged. Returns
// whether the dialog was accepted.
bool TEditorSparkFieldsForm::ButtonOKClick() {
  QStringList nodes;
  for (int i = 0; i < TreeViewFields->topLevelItemCount(); ++i)
    nodes << TreeViewFields->topLevelItem(i)->text(0).trimmed();
  for (const QString& r : Rows())
    if (!nodes.contains(r.trimmed(), Qt::CaseInsensitive)) {
      ShowDataMessage(LnFormat("Invalid field \"%S\".", {r}));
      return false;
    }
  if (FObject) ChangeValue(*FObject, FName, Rows());
  accept();
  return true;
}

// ---- summary calculation ----

const QStringList& TEditorSummaryCalcForm::CalculationKeys() {
  // The stored names of the calculations. Their order has to match the list of shown texts in the
  // constructor, which pairs the two by index.
  static const QStringList k{"Addition", "Subtraction", "Multiplication", "Division", "Percent", "PercentDeviation"};
  return k;
}

TEditorSummaryCalcForm::TEditorSummaryCalcForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "EditorSummaryCalcForm", LnStr("Calculation"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  EditColumn1 = Named(new QComboBox(this), "EditColumn1", LnStr("Column"));
  EditCalculation = Named(new QComboBox(this), "EditCalculation", LnStr("Calculation"));
  EditColumn2 = Named(new QComboBox(this), "EditColumn2", LnStr("Column"));
  const QStringList shown{"+", "-", "*", "/", LnStr("Percent"), LnStr("Percent Deviation")};
  for (int i = 0; i < shown.size(); ++i) EditCalculation->addItem(shown[i], CalculationKeys()[i]);
  // Starts on "Percent"; LoadSummaryCalc changes this only when a known calculation is stored.
  EditCalculation->setCurrentIndex(4);
  for (QComboBox* b : {EditColumn1, EditCalculation, EditColumn2}) b->setMaxVisibleItems(20);
  grid->addWidget(new QLabel(LnStr("Column")), 0, 0);
  grid->addWidget(new QLabel(LnStr("Calculation")), 0, 1);
  grid->addWidget(new QLabel(LnStr("Column")), 0, 2);
  grid->addWidget(EditColumn1, 1, 0);
  grid->addWidget(EditCalculation, 1, 1);
  grid->addWidget(EditColumn2, 1, 2);
  layout->addLayout(grid);
  OKCancel(this, layout, ButtonOK, ButtonCancel, &ButtonNone);
  resize(312, 151);
  connect(ButtonNone, &QPushButton::clicked, this, &TEditorSummaryCalcForm::ButtonNoneClick);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorSummaryCalcForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills both column boxes from the columns of the owner that pass IsDoubleKind, then reads three
// lines by position: "Column=", "Calculation=" and "Column=". A line that is missing, has another
// name or holds an unknown value leaves its box as it was set before.
void TEditorSummaryCalcForm::LoadSummaryCalc(TComponent* iColumn, const QString& iName, const QStringList& iStrings) {
  FObject = iColumn;
  FName = iName;
  setWindowTitle(LnStr("Calculation") + ": " + (iColumn ? iColumn->Value("FieldCaption").toString() : QString()));
  for (QComboBox* b : {EditColumn1, EditColumn2}) {
    b->clear();
    if (TDataComponent* owner = OwnerOf(iColumn))
      for (TComponent* c : owner->Columns())
        if (client::IsDoubleKind(KindOf(ValuesOf(*c), client::fkDimension)))
          b->addItem(c->Value("FieldCaption").toString());
    // A box selects its first entry when it is filled; -1 undoes that, so ButtonOKClick can tell
    // that no column was chosen.
    b->setCurrentIndex(-1);
  }
  auto nameIs = [](const QString& iLine, const char* iName) {
    return iLine.section('=', 0, 0).trimmed().compare(iName, Qt::CaseInsensitive) == 0;
  };
  // Takes everything after the first equals sign, so a caption that contains one stays whole:
  // "Column=A=B" gives "A=B".
  auto value = [](const QString& iLine) { return iLine.section('=', 1); };
  if (iStrings.size() > 0 && nameIs(iStrings[0], "Column")) {
    const int i = EditColumn1->findText(value(iStrings[0]));
    if (i >= 0) EditColumn1->setCurrentIndex(i);
  }
  if (iStrings.size() > 1 && nameIs(iStrings[1], "Calculation")) {
    const int i = EditCalculation->findData(value(iStrings[1]).trimmed());
    if (i >= 0) EditCalculation->setCurrentIndex(i);
  }
  if (iStrings.size() > 2 && nameIs(iStrings[2], "Column")) {
    const int i = EditColumn2->findText(value(iStrings[2]));
    if (i >= 0) EditColumn2->setCurrentIndex(i);
  }
}

// Both columns are required; otherwise a message is shown and the dialog stays open. The lines are
// written in the order that LoadSummaryCalc expects, with the calculation as its key and not as
// shown.
bool TEditorSummaryCalcForm::ButtonOKClick() {
  if (EditColumn1->currentIndex() < 0 || EditColumn2->currentIndex() < 0) {
    ShowDataMessage(LnStr("Column is empty."));
    return false;
  }
  if (FObject)
    ChangeValue(
        *FObject, FName,
        QStringList{"Column=" + EditColumn1->currentText(), "Calculation=" + EditCalculation->currentData().toString(),
                    "Column=" + EditColumn2->currentText()});
  accept();
  return true;
}

void TEditorSummaryCalcForm::ButtonNoneClick() {
  // An empty list removes the calculation. The dialog ends as accepted, so the caller treats it as
  // a change.
  if (FObject) ChangeValue(*FObject, FName, QStringList());
  accept();
}

// ---- the tile's dialogs ----

const std::vector<std::uint32_t>& TileColors() {
  // Twenty opaque colours in the order of the squares, five to a row. The constructor and
  // ChooseSquare use the same index.
  static const std::vector<std::uint32_t> k{0xFFA4C400, 0xFF60A917, 0xFF008A00, 0xFF00ABA9, 0xFF1BA1E2,
                                            0xFF0050EF, 0xFF6A00FF, 0xFFAA00FF, 0xFFF472D0, 0xFFD80073,
                                            0xFFA20025, 0xFFE51400, 0xFFFA6800, 0xFFF0A30A, 0xFFE3C800,
                                            0xFF825A2C, 0xFF6D8764, 0xFF647687, 0xFF76608A, 0xFF87794E};
  return k;
}

TEditorTileColorForm::TEditorTileColorForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "EditorTileColorForm", LnStr("Color"));
  setWindowTitle(LnStr("Color"));
  setFixedSize(248, 248);
  for (int i = 0; i < 20; ++i) {
    auto* square = Named(new QPushButton(this), "Square" + QString::number(i), LnStr("Color"));
    // Placed by hand at 48 pixels apart. Square 7 is in column 2 of row 1, at x 104 and y 56; the
    // last row ends at 193, above the buttons at 206.
    square->setGeometry(8 + (i % 5) * 48, 8 + (i / 5) * 48, 41, 41);
    // The style sheet needs six hex digits, so the alpha is masked off and zeros are filled in on
    // the left: 0xFF008A00 gives "008a00", which would otherwise come out too short.
    square->setStyleSheet(QString("background-color: #%1; border: 1px solid #808080;")
                              .arg(TileColors()[std::size_t(i)] & 0xFFFFFF, 6, 16, QChar('0')));
    connect(square, &QPushButton::clicked, this, [this, i] { ChooseSquare(i); });
    Squares.push_back(square);
  }
  ButtonNone = Button("ButtonNone", "None", this);
  ButtonCancel = Button("ButtonCancel", "Cancel", this);
  ButtonNone->setGeometry(8, 206, 112, 30);
  ButtonCancel->setGeometry(128, 206, 112, 30);
  connect(ButtonNone, &QPushButton::clicked, this, &TEditorTileColorForm::ButtonNoneClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// iNone decides whether the None button can be seen. The fixed positions leave its place empty
// when it is hidden.
void TEditorTileColorForm::LoadColor(std::uint32_t iColor, bool iNone) {
  FColor = iColor;
  ButtonNone->setVisible(iNone);
}

void TEditorTileColorForm::ChooseSquare(int iIndex) {
  // One click on a square is the whole choice; there is no OK button.
  FColor = TileColors()[std::size_t(iIndex)];
  accept();
}

void TEditorTileColorForm::ButtonNoneClick() {
  // None is stored as opaque black and accepted like any other colour, so the caller writes it.
  FColor = 0xFF000000;
  accept();
}

TEditorTileSparkForm::TEditorTileSparkForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "EditorTileSparkForm", LnStr("Tree"));
  setWindowTitle(LnStr("Tree"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(this);
  auto* left = new QWidget(splitter);
  auto* leftLayout = new QVBoxLayout(left);
  auto* tables = new QLineEdit(LnStr("Table"), left);
  // These disabled lines serve as headings above the lists.
  tables->setEnabled(false);
  ListViewTables = Named(new QListWidget(left), "ListViewTables", LnStr("Table"));
  leftLayout->addWidget(tables);
  leftLayout->addWidget(ListViewTables);
  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  auto* fields = new QLineEdit(LnStr("Field"), right);
  fields->setEnabled(false);
  ListViewFields = Named(new QListWidget(right), "ListViewFields", LnStr("Field"));
  rightLayout->addWidget(fields);
  rightLayout->addWidget(ListViewFields);
  layout->addWidget(splitter, 1);
  OKCancel(this, layout, ButtonOK, ButtonCancel, &ButtonNone);
  resize(496, 400);
  const client::TIniStore store = DataStore();
  splitter->setSizes({int(std::clamp(store.ReadFloat("EditorTileSparkForm", "TablesWidth", 244), 60.0, 2000.0)), 250});
  connect(ListViewTables, &QListWidget::currentRowChanged, this, [this] {
    // The remembered field belongs to the table selected before, so it is dropped and FillFields
    // selects the first one.
    FField.clear();
    FillFields();
  });
  connect(ListViewFields, &QListWidget::itemDoubleClicked, this, &TEditorTileSparkForm::ButtonOKClick);
  connect(ButtonNone, &QPushButton::clicked, this, &TEditorTileSparkForm::ButtonNoneClick);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorTileSparkForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Splits a link such as "Table1=Sales" into the table to select and the field to select within it.
// A link without an equals sign leaves no field.
void TEditorTileSparkForm::LoadTile(TComponent* iTile) {
  FTile = iTile;
  const QString link = iTile ? iTile->Value("SparkLink").toString() : QString();
  const QString name = link.section('=', 0, 0);
  FField = link.contains('=') ? link.section('=', 1) : QString();
  // Filling and selecting would otherwise send currentRowChanged, whose handler clears FField
  // before FillFields at the end could use it.
  QSignalBlocker block(ListViewTables);
  ListViewTables->clear();
  if (auto* frame = iTile ? qobject_cast<TComponent*>(model::FrameOf(iTile)) : nullptr) {
    QStringList rows;
    for (TComponent* c : frame->Tree())
      if (qobject_cast<TIntTable*>(c)) rows << c->Name() + " (" + c->Value("Table").toString() + ")";
    rows.sort(Qt::CaseInsensitive);
    for (const QString& r : rows) {
      auto* item = new QListWidgetItem(r, ListViewTables);
      // The row reads "Table1 (Orders)", and the part before the first space is taken as the
      // component's name. This relies on component names having no spaces.
      item->setData(Qt::UserRole, r.section(' ', 0, 0));
      if (r.section(' ', 0, 0) == name) ListViewTables->setCurrentItem(item);
    }
  }
  FillFields();
}

// Lists the columns of the selected table that are IsDouble. The table is looked up by name in the
// tile's frame; without a tile, frame or selected table the list stays empty. The field of the
// link is selected when found, otherwise the first.
void TEditorTileSparkForm::FillFields() {
  ListViewFields->clear();
  QListWidgetItem* t = ListViewTables->currentItem();
  auto* frame = FTile ? qobject_cast<TComponent*>(model::FrameOf(FTile)) : nullptr;
  auto* table = t && frame ? qobject_cast<TIntTable*>(frame->FindComponent(t->data(Qt::UserRole).toString())) : nullptr;
  if (!table) return;
  for (TIntTableColumn* c : table->TableColumns())
    if (c->IsDouble()) {
      auto* item = new QListWidgetItem(c->FieldCaption(), ListViewFields);
      if (c->FieldCaption() == FField) ListViewFields->setCurrentItem(item);
    }
  if (!ListViewFields->currentItem() && ListViewFields->count() > 0) ListViewFields->setCurrentRow(0);
}

// A table and a field are both needed before anything is written. The link is the component name,
// an equals sign and the field caption, the form that LoadTile splits.
bool TEditorTileSparkForm::ButtonOKClick() {
  if (!ListViewTables->currentItem()) {
    ShowDataMessage(LnStr("No table selected."));
    return false;
  }
  if (!ListViewFields->currentItem()) {
    ShowDataMessage(LnStr("No field selected."));
    return false;
  }
  if (FTile)
    ChangeValue(
        *FTile, "SparkLink",
        ListViewTables->currentItem()->data(Qt::UserRole).toString() + "=" + ListViewFields->currentItem()->text());
  accept();
  return true;
}

void TEditorTileSparkForm::ButtonNoneClick() {
  // An empty link takes the spark off the tile, and the dialog counts as accepted.
  if (FTile) ChangeValue(*FTile, "SparkLink", QString());
  accept();
}

// ---- the table filter panel's editors ----

TEditorTableFilterForm::TEditorTableFilterForm(inspector::TWorkInspector& iInspector, ITableFilterPanel& iPanel,
                                               TComponent* iComponent)
    : TEditorFrame("EditorTableFilterForm", iInspector), FPanel(iPanel), FComponent(iComponent) {
  // The list is described by callbacks that ask the panel afresh on each call, with row i standing
  // for entry i of PanelFilters. Each callback tests FComponent first and does nothing, or returns
  // an empty result, when it is null.
  TList filters;
  filters.Texts = [this] {
    QStringList l;
    if (!FComponent) return l;
    for (TComponent* c : FPanel.PanelFilters()) {
      if (!c) {
        // The empty row must stay in the list: leaving it out would shift the rows after it
        // against the panel's indexes used by the other callbacks.
        l << QString();  // a cell without a filter
        continue;
      }
      const model::IFilter* f = model::FilterOf(c);
      QString text = c->Name();
      // An items filter named Filter1 with the reference Region reads "Filter1 (Region)". A tree
      // filter shows its dimension and the part of its reference after the equals sign, as in
      // "Filter2 (Region, Sales)".
      if (f && f->FilterKind() == model::fkItemsFilter && !f->FilterReference().isEmpty())
        text += " (" + f->FilterReference() + ")";
      if (f && f->FilterKind() == model::fkTreeFilter && !f->FilterDimension().isEmpty())
        text += " (" + f->FilterDimension() + ", " + f->FilterReference().section('=', 1) + ")";
      l << text;
    }
    return l;
  };
  filters.Target = [this](int i) {
    const auto list = FComponent ? FPanel.PanelFilters() : std::vector<TComponent*>{};
    // A row outside the list and an empty cell both give a target without a component.
    return TInspectorTarget(i >= 0 && i < int(list.size()) ? list[std::size_t(i)] : nullptr);
  };
  filters.Delete = [this](int i) {
    if (!FComponent) return;
    // The inspector is cleared before the panel deletes the filter, as that filter may be the
    // object it is showing.
    if (FInspector) FInspector->ClearAll();
    FPanel.DeletePanelFilter(i);
    Deleted(0, i);
  };
  // Up and Down exchange two neighbouring cells of the panel.
  filters.Move = [this](int iFrom, int iTo) {
    // The second argument is true for a move up: from row 3 to row 2 passes 3 and true. Moves over
    // more than one row are ignored.
    if (FComponent && std::abs(iFrom - iTo) == 1) FPanel.MovePanelFilter(iFrom, iTo < iFrom);
  };
  AddList("TabFilters", "Filters", "ListViewFilters", filters);
  AddMenu(0, "MenuNew", "New", [this] { New(); });
  AddMenu(0, "MenuDelete", "Delete", [this] {
    if (SelectedRow(0) >= 0) FLists[0].Delete(SelectedRow(0));
  });
  // 1 and 2 stand for Up and Down. There are no entries for First and Last because the panel
  // exchanges only neighbours.
  AddMenu(0, "MenuUp", "Up", [this] { MoveSelected(0, 1); });
  AddMenu(0, "MenuDown", "Down", [this] { MoveSelected(0, 2); });
}

void TEditorTableFilterForm::LoadTableFilter() {
  if (!FComponent) return;
  setWindowTitle(FComponent->Name());
  inspector::LoadEditorPosition(inspector::hpPresenterRules, *this, FComponent->ClassName(), TabControl);
  Refill();
}

// Adds one filter without the dialog. It is refused with a message when the panel already has the
// dimension or the table has no such dimension or date; the table check ignores case. If the panel
// creates nothing, false is returned without a message.
bool TEditorTableFilterForm::AddFilter(const QString& iDimension, const QString& iTree) {
  if (!FComponent) return false;
  if (FPanel.FindPanelFilter(iDimension) != -1) {
    ShowDataMessage(LnStr("Filter already exists."));
    return false;
  }
  if (!inspector::LoadTableDimensionsAndDates(EditorLookup(), FPanel.PanelTable(), true)
           .contains(iDimension, Qt::CaseInsensitive)) {
    ShowDataMessage(LnStr("Dimension not in table."));
    return false;
  }
  TComponent* c = FPanel.AddPanelFilter(iDimension, iTree);
  if (!c) return false;
  Added(TInspectorTarget(c));
  return true;
}

// The dialog adds the filters to the panel itself when OK is pressed; this method then shows the
// last one created, or clears the inspector if there was none, and refills the list.
void TEditorTableFilterForm::New() {
  if (!FComponent) return;
  TEditorTableFilterReferenceForm dialog(FPanel, this);
  dialog.LoadTableFilter();
  if (dialog.exec() != QDialog::Accepted) return;
  if (dialog.LastCreated())
    Show(TInspectorTarget(dialog.LastCreated()));
  else if (FInspector)
    FInspector->ClearAll();
  Refill();
  MarkModified();
}

// Builds two tabs of the same layout in one loop. The number t, 0 for dimensions and 1 for
// converts, is passed on to SetTree and CheckAll, which use it to find the list again.
TEditorTableFilterReferenceForm::TEditorTableFilterReferenceForm(ITableFilterPanel& iPanel, QWidget* iParent)
    : QDialog(iParent), FPanel(iPanel) {
  Named(this, "EditorTableFilterReferenceForm", LnStr("Table"));
  auto* layout = new QVBoxLayout(this);
  TabControl = Named(new QTabWidget(this), "TabControl", "Tabs");
  for (int t = 0; t < 2; ++t) {
    auto* tab = Named(new QWidget, t == 0 ? "TabDimensions" : "TabConverts", LnStr(t == 0 ? "Dimensions" : "Converts"));
    auto* l = new QVBoxLayout(tab);
    auto* bar = Named(new QMenuBar(tab), t == 0 ? "MenuBarDimensions" : "MenuBarConverts", "Menu");
    QAction* tree = Entry(bar, t == 0 ? "MenuDimensionsTree" : "MenuConvertsTree", "Tree");
    QAction* all = Entry(bar, t == 0 ? "MenuDimensionsAll" : "MenuConvertsAll", "All");
    QAction* none = Entry(bar, t == 0 ? "MenuDimensionsDelete" : "MenuConvertsDelete", "Delete");
    l->setMenuBar(bar);
    auto* list = Named(new QListWidget(tab), t == 0 ? "ListDimensions" : "ListConverts", LnStr("Dimensions"));
    l->addWidget(list);
    (t == 0 ? ListDimensions : ListConverts) = list;
    TabControl->addTab(tab, LnStr(t == 0 ? "Dimensions" : "Converts"));
    connect(all, &QAction::triggered, this, [this, t] { CheckAll(t, true); });
    connect(none, &QAction::triggered, this, [this, t] { CheckAll(t, false); });
    connect(tree, &QAction::triggered, this, [this, t, list] {
      if (!list->currentItem()) {
        ShowDataMessage(LnStr("Nothing selected."));
        return;
      }
      // The tree chooser of the line's dimension; without one installed, the current tree.
      QString tree = list->currentItem()->data(Qt::UserRole + 1).toString();
      model::TRecordingPrompt nobody;
      model::IUserPrompt& prompt = DataHost().Prompt ? *DataHost().Prompt : nobody;
      // The prompt edits the local copy of the tree name, and SetTree runs only when it returns
      // true, so a cancelled question leaves the line alone.
      if (prompt.AskText(LnStr("Tree"), list->currentItem()->data(Qt::UserRole).toString(), tree))
        SetTree(t, list->currentRow(), tree);
    });
  }
  TabControl->setCurrentIndex(0);
  layout->addWidget(TabControl, 1);
  QPushButton *ok, *cancel;
  OKCancel(this, layout, ok, cancel);
  resize(496, 394);
  connect(ok, &QPushButton::clicked, this, &TEditorTableFilterReferenceForm::ButtonOKClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Lists what the panel can still get: dimensions it has no filter for, and dates and times
// likewise. Each line keeps the plain dimension as its data and the chosen tree, empty at first,
// in the role after it, so the shown text can change freely. Converts hides its tab when it has no
// lines.
void TEditorTableFilterReferenceForm::LoadTableFilter() {
  FLast = nullptr;
  const QString table = FPanel.PanelTable();
  setWindowTitle(LnStr("Table") + (table.isEmpty() ? QString() : ": " + table));
  const inspector::TTableFields fields = inspector::LoadTableFields(EditorLookup(), table, true, false);
  auto fill = [this](QListWidget* iList, const QStringList& iNames) {
    iList->clear();
    for (const QString& d : iNames) {
      auto* item = new QListWidgetItem(d, iList);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
      item->setData(Qt::UserRole, d);
      item->setData(Qt::UserRole + 1, QString());
    }
  };
  QStringList dimensions, converts;
  for (const QString& d : fields.Dimensions)
    if (FPanel.FindPanelFilter(d) == -1) dimensions << d;
  for (const QString& d : fields.Dates + fields.Times)
    if (!fields.Dimensions.contains(d) && FPanel.FindPanelFilter(d) == -1) converts << d;
  fill(ListDimensions, dimensions);
  fill(ListConverts, converts);
  TabControl->setTabVisible(1, !converts.isEmpty());
}

// Sets the tree of one line and shows it, as in "Region (Sales)". Choosing a tree also checks the
// line; an empty tree restores the plain text and leaves the check mark as it is. A row outside
// the list is ignored.
void TEditorTableFilterReferenceForm::SetTree(int iTab, int iRow, const QString& iTree) {
  QListWidget* list = iTab == 0 ? ListDimensions : ListConverts;
  QListWidgetItem* item = list->item(iRow);
  if (!item) return;
  item->setData(Qt::UserRole + 1, iTree);
  const QString dimension = item->data(Qt::UserRole).toString();
  if (iTree.isEmpty()) {
    item->setText(dimension);
  } else {
    item->setText(dimension + " (" + iTree + ")");
    item->setCheckState(Qt::Checked);
  }
}

// Also serves the "Delete" entry, which only removes the check marks and keeps the lines.
void TEditorTableFilterReferenceForm::CheckAll(int iTab, bool iOn) {
  QListWidget* list = iTab == 0 ? ListDimensions : ListConverts;
  for (int r = 0; r < list->count(); ++r) list->item(r)->setCheckState(iOn ? Qt::Checked : Qt::Unchecked);
}

// The panel is changed only here, so Cancel leaves it alone. Converts are added before dimensions,
// and FLast ends up as the last filter created, which makes it a dimension whenever one was
// created. A line for which the panel returns null is passed over.
void TEditorTableFilterReferenceForm::ButtonOKClick() {
  for (QListWidget* list : {ListConverts, ListDimensions})
    for (int r = 0; r < list->count(); ++r) {
      QListWidgetItem* item = list->item(r);
      if (item->checkState() != Qt::Checked) continue;
      if (TComponent* c =
              FPanel.AddPanelFilter(item->data(Qt::UserRole).toString(), item->data(Qt::UserRole + 1).toString()))
        FLast = c;
    }
  accept();
}

// ---- the registry's rows ----

void RegisterDataEditors(widgets::TGuiRegistry& ioGui) {
  using widgets::TEditorCall;
  // Makes the function that gives a property's display text when it does not depend on the value.
  // It keeps the pointer only, so the text has to be a literal.
  auto fixed = [](const char* iText) { return [iText](const TEditorCall&) { return QString(iText); }; };
  ioGui.RegisterEditor({"TStrings", "TIntTable", "ViewFilter", "TIntTable.Filter",
                        [](const TEditorCall& c) {
                          auto* table = qobject_cast<TIntTable*>(c.Target.Component());
                          if (!table || c.Target.IsItem()) return false;
                          TEditorViewFilterForm dialog(c.Parent);
                          dialog.LoadTable(table);
                          if (dialog.exec() != QDialog::Accepted) return false;
                          // The dialog has written the filter lines into the table by now; this
                          // makes the view follow them. It runs after OK only.
                          table->UpdateView();
                          return true;
                        },
                        fixed("(Filter)")});
  for (const char* cls : {"TIntTableColumn", "TIntTreeColumn"})
    ioGui.RegisterEditor({"TStrings", cls, "SparkFields", "TEditorSparkFieldsForm",
                          [](const TEditorCall& c) {
                            // The dialog writes to the component itself, so an item of a
                            // collection or a target without a component is refused before
                            // anything is shown.
                            if (c.Target.IsItem() || !c.Target.Component()) return false;
                            TEditorSparkFieldsForm dialog(c.Parent);
                            dialog.LoadSparkFields(c.Target.Component(), c.Info.Name, c.Value.toStringList());
                            return dialog.exec() == QDialog::Accepted;
                          },
                          fixed("(Fields)")});
  ioGui.RegisterEditor({"TStrings", "TIntTableColumn", "SummaryCalc", "TEditorSummaryCalcForm",
                        [](const TEditorCall& c) {
                          if (c.Target.IsItem() || !c.Target.Component()) return false;
                          TEditorSummaryCalcForm dialog(c.Parent);
                          dialog.LoadSummaryCalc(c.Target.Component(), c.Info.Name, c.Value.toStringList());
                          return dialog.exec() == QDialog::Accepted;
                        },
                        fixed("(Calc)")});
  ioGui.RegisterEditor(
      {"TIntGroupCollection", "", "", "TEditorGroupsForm",
       [](const TEditorCall& c) {
         // Only number and text bindings take groups.
         const client::TFieldKind kind = KindOf(QVariantMap{{"Kind", c.Target.Value("Kind")}}, client::fkDouble);
         if (kind != client::fkDouble && kind != client::fkString) return false;
         TComponent* owner = c.Target.Component();
         TEditorGroupsForm dialog(c.Parent);
         // For an item the component itself is loaded. For a column it is the component that owns
         // it, or the object itself when no owner is found, since LoadGroups reads the Table
         // property from what it gets.
         dialog.LoadGroups(c.Target.IsItem() ? owner : (OwnerOf(owner) ? OwnerOf(owner) : owner), c.Value.toList());
         if (dialog.exec() != QDialog::Accepted) return false;
         // The groups form leaves the writing to this callback, and the result of the write is
         // what the registry gets back.
         const bool written = c.Target.Write(c.Info.Name, dialog.Groups());
         if (inspector::TWorkInspector* main = inspector::TWorkInspector::Main()) main->ChangeEditors();
         return written;
       },
       fixed("(Groups)")});
  for (const char* property : {"Color", "GreaterColor", "LessColor"})
    ioGui.RegisterEditor({"TAlphaColor", "TIntTile", property, "TEditorTileColorForm",
                          [property](const TEditorCall& c) {
                            TEditorTileColorForm dialog(c.Parent);
                            // Only GreaterColor and LessColor offer None; the tile's main colour
                            // has to be one of the squares.
                            dialog.LoadColor(std::uint32_t(c.Value.toLongLong()), QString(property) != "Color");
                            if (dialog.exec() != QDialog::Accepted) return false;
                            // The value is stored as a signed 32-bit number, so 0xFFA4C400 is
                            // written as -5979136. The cast to an unsigned 32-bit number when the
                            // dialog is loaded turns it back.
                            return c.Target.Write(c.Info.Name, qlonglong(qint32(dialog.Color())));
                          },
                          [](const TEditorCall& c) { return QString::number(qint32(c.Value.toLongLong())); }});
  ioGui.RegisterEditor({"String", "TIntTile", "SparkLink", "TEditorTileSparkForm",
                        [](const TEditorCall& c) {
                          if (c.Target.IsItem() || !c.Target.Component()) return false;
                          TEditorTileSparkForm dialog(c.Parent);
                          dialog.LoadTile(c.Target.Component());
                          return dialog.exec() == QDialog::Accepted;
                        },
                        [](const TEditorCall& c) { return c.Value.toString(); }});
  // The host can open the filter editor without the registry. The hook returns whether OK was
  // pressed and, unlike the registered row above, does not call UpdateView here.
  DataHost().ViewFilterEditor = [](TComponent& iTable) {
    auto* table = qobject_cast<TIntTable*>(&iTable);
    if (!table) return false;
    TEditorViewFilterForm dialog(DataHost().Window);
    dialog.LoadTable(table);
    return dialog.exec() == QDialog::Accepted;
  };
  DataHost().TreeReferenceChooser = [](TComponent& iTree, QObject* iSender) {
    // A sender that is not a component becomes null in the cast.
    return pickers::OpenTreeReference(pickers::dpPresenter, iTree, qobject_cast<TComponent*>(iSender),
                                      DataHost().Window);
  };
}

}  // namespace zelq::presenter

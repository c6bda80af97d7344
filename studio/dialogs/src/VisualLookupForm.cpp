/*
 * Edits a lookup: a table, a field, a calculation, a date offset and the conditions that narrow it
 * down. The left pages offer fields, items, tree nodes and filters, and a double click turns the
 * selected rows into conditions in the grid on the right. The chosen table drives the rest: it
 * decides the fields and dimensions, the dimension decides the items and trees, and the tree its
 * rows, so a change has to be passed down in that order. LoadLookup comes after the constructor
 * and fills everything from a TVisualItem. That item is written only by ButtonOKClick, so Cancel
 * leaves it as it was.
 */
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "VisualParts.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/VisualScriptForm.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

using namespace visualparts;

namespace {

// The lookup grid's columns: what is shown, the parameters, the order of adding, the sort key.
enum { lcKind, lcCaption, lcParam1, lcParam2, lcParam3, lcOrder, lcSort, lcCount };

// The window place is kept under this name, the last record limit and dimension under its "Menu"
// subsection.
constexpr const char* kSection = "Form\\EditorVisualLookupForm";

// Takes the untranslated kind that AddRow keeps in the user data, not the translated cell text.
// Any other text, "Field" included, counts as a field.
client::TLookupKind KindOf(const QString& iText) {
  if (iText == "Item") return client::lkItem;
  if (iText == "Tree") return client::lkTree;
  if (iText == "Filter") return client::lkFilter;
  return client::lkField;
}

}  // namespace

TEditorVisualLookupForm::TEditorVisualLookupForm(model::IUserPrompt& iPrompt, TGroupsServer iServer, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt), FServer(iServer) {
  Named(this, "EditorVisualLookupForm", "Lookup");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(LnStr("Lookup"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  resize(720, 460);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = Named(new QSplitter(Qt::Horizontal, this), "Splitter");
  layout->addWidget(splitter, 1);

  // The pages the conditions come from.
  auto* panel = Named(new QWidget(splitter), "PanelDimensions");
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* bar = Named(new QToolBar(panel), "BarDimensions", "Dimensions");
  MenuDimensions = BarMenu(bar, "MenuDimensionsDimensions", "Dimensions");
  MenuConverts = BarMenu(bar, "MenuDimensionsConverts", "Converts");
  LabelDimension = Named(new QLabel(bar), "LabelDimension");
  bar->addWidget(LabelDimension);
  panelLayout->addWidget(bar);
  PageControlDimensions = Named(new QTabWidget(panel), "PageControlDimensions");
  GridFieldsView = List("GridFieldsView", {"Field"}, PageControlDimensions, true);
  PageControlDimensions->addTab(GridFieldsView, LnStr("Fields"));
  auto* items = Named(new QWidget(PageControlDimensions), "TabItems");
  auto* itemsLayout = new QVBoxLayout(items);
  itemsLayout->setContentsMargins(0, 0, 0, 0);
  auto* itemsBar = Named(new QToolBar(items), "BarItems", "Items");
  EditMaxRecords = Named(new QComboBox(itemsBar), "EditMaxRecords", "Max. Records");
  EditMaxRecords->addItems({"100", "500", "1000", "5000", "10000", "50000", "100000"});
  // The setting is the position in the list, not the number of records: 2 stands for "1000". A
  // position outside the list also falls back to 2, so changing the list changes the meaning of
  // saved settings.
  const int max = filters::ReadSetting(QString(kSection) + "\\Menu", "MaxRecords", 2);
  EditMaxRecords->setCurrentIndex(max >= 0 && max < EditMaxRecords->count() ? max : 2);
  EditFind = Named(new QLineEdit(itemsBar), "EditFind", "Find");
  EditFind->setPlaceholderText(LnStr("Find"));
  itemsBar->addWidget(EditMaxRecords);
  itemsBar->addWidget(EditFind);
  itemsLayout->addWidget(itemsBar);
  GridItemsView = List("GridItemsView", {"Item", "Caption 1"}, items, true);
  GridItemsView->setSortingEnabled(true);
  GridItemsView->sortByColumn(0, Qt::AscendingOrder);
  itemsLayout->addWidget(GridItemsView, 1);
  PageControlDimensions->addTab(items, LnStr("Items"));
  auto* trees = Named(new QWidget(PageControlDimensions), "TabTrees");
  auto* treesLayout = new QVBoxLayout(trees);
  treesLayout->setContentsMargins(0, 0, 0, 0);
  auto* treesBar = Named(new QToolBar(trees), "BarTrees", "Trees");
  MenuTrees = BarMenu(treesBar, "MenuTreesTrees", "Trees");
  treesLayout->addWidget(treesBar);
  TreeItems = List("TreeItems", {"Type", "Name", "Caption 1"}, trees, true);
  TreeItems->setRootIsDecorated(true);
  // The type is hidden but still needed: AddFromPage reads it to decide what kind of condition a
  // row becomes. The branches move to the name column, as they would otherwise be hidden too.
  TreeItems->hideColumn(0);
  TreeItems->setTreePosition(1);
  treesLayout->addWidget(TreeItems, 1);
  PageControlDimensions->addTab(trees, LnStr("Trees"));
  GridFiltersView = List("GridFiltersView", {"Filter", "Reference", "Kind"}, PageControlDimensions, true);
  PageControlDimensions->addTab(GridFiltersView, LnStr("Filters"));
  panelLayout->addWidget(PageControlDimensions, 1);

  // What is looked up, and the conditions.
  auto* right = Named(new QWidget(splitter), "PanelLookup");
  auto* rightLayout = new QVBoxLayout(right);
  auto* form = new QFormLayout;
  EditTable = Named(new QComboBox(right), "EditTable", "Table");
  EditField = Named(new QComboBox(right), "EditField", "Field");
  EditRule = Named(new QComboBox(right), "EditRule", "Calculation");
  // The translated text is for display and the plain word is the item data. Loading and saving go
  // by the data, so a stored rule does not depend on the language.
  for (const char* r : {"Count", "Min", "Max", "Sum"}) EditRule->addItem(LnStr(r), QString(r));
  EditDateOffset = Named(new QSpinBox(right), "EditDateOffset", "Date Offset");
  // A spin box runs from 0 to 99 by default and would silently clip a stored offset outside that
  // range, negative ones included.
  EditDateOffset->setRange(-100000, 100000);
  form->addRow(LnStr("Table"), EditTable);
  form->addRow(LnStr("Field"), EditField);
  form->addRow(LnStr("Calculation"), EditRule);
  form->addRow(LnStr("Date Offset"), EditDateOffset);
  rightLayout->addLayout(form);
  auto* lookupBar = Named(new QToolBar(right), "BarLookup", "Lookup");
  auto* del = new QAction(LnStr("Delete"), this);
  del->setObjectName("MenuLookupDelete");
  lookupBar->addAction(del);
  rightLayout->addWidget(lookupBar);
  // The titles must follow the order of the lc constants, as the cells are written and read by
  // those numbers.
  GridLookupsView =
      List("GridLookupsView", {"Kind", "Caption", "Param1", "Param2", "Param3", "Order", "Sort"}, right, true);
  for (int c = lcParam1; c < lcCount; ++c) GridLookupsView->hideColumn(c);
  GridLookupsView->setSortingEnabled(true);
  // The grid shows the conditions by kind and caption, while Rows returns them by the hidden order
  // column. What the user sees is therefore not the order in which they are stored.
  GridLookupsView->sortByColumn(lcSort, Qt::AscendingOrder);
  GridLookupsView->setContextMenuPolicy(Qt::ActionsContextMenu);
  GridLookupsView->addAction(del);
  GridLookupsView->installEventFilter(this);
  rightLayout->addWidget(GridLookupsView, 1);
  splitter->setSizes({340, 380});

  filters::OKCancel(*this, ButtonOK, ButtonCancel, false);
  ButtonOK->setAutoDefault(false);
  auto* status = Named(new QWidget(this), "StatusBar");
  status->setLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));
  layout->addWidget(status);

  connect(ButtonOK, &QPushButton::clicked, this, &TEditorVisualLookupForm::ButtonOKClick);
  connect(del, &QAction::triggered, this, &TEditorVisualLookupForm::DeleteRows);
  // The activated signal comes only from the user, not from setCurrentIndex. That is why
  // LoadLookup calls the same two methods itself after selecting the table.
  connect(EditTable, &QComboBox::activated, this, [this] {
    LoadFields();
    LoadDimensionLists();
  });
  connect(EditMaxRecords, &QComboBox::activated, this, [this] { RefreshItems(); });
  // Each edit of the search text sends a new command to the server; setting the text from code
  // would not.
  connect(EditFind, &QLineEdit::textEdited, this, [this] { RefreshItems(); });
  for (QTreeWidget* page : {GridFieldsView, GridItemsView, TreeItems, GridFiltersView})
    connect(page, &QTreeWidget::itemDoubleClicked, this, [this] { AddFromPage(); });
  // The dimension last used is shown again where the table has it.
  FDimension = Q(model::DataStore().ReadString(std::string(kSection) + "\\Menu", "Dimension", ""));
  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, kSection, true);
  // Runs for OK and Cancel alike, so the last dimension and record limit are remembered even when
  // the lookup is not changed.
  connect(this, &QDialog::finished, this, [this] {
    filters::SavePlace(*this, kSection);
    filters::WriteSetting(QString(kSection) + "\\Menu", "MaxRecords", EditMaxRecords->currentIndex());
    client::TIniStore store = model::DataStore();
    store.WriteString(std::string(kSection) + "\\Menu", "Dimension", S(FDimension));
    model::SaveDataStore(store);
  });
}

// Fills the dialog from iItem, whose address is kept and which must therefore outlive the dialog.
// iLookupFields are the fields offered as conditions, and iFilters is used only when iComponent is
// true.
void TEditorVisualLookupForm::LoadLookup(const QStringList& iLookupFields, client::TVisualItem& iItem,
                                         const std::vector<std::array<QString, 3>>& iFilters, bool iComponent) {
  FItem = &iItem;
  FLoading = true;
  if (FServer.Runner && FServer.Connection)
    EditTable->addItems(inspector::LoadTables({*FServer.Runner, *FServer.Connection, inspector::hpStudioRules}));
  // Gives -1 when the stored table is not offered, for instance without a connection. The field
  // list then stays empty and OK asks for a table.
  EditTable->setCurrentIndex(EditTable->findText(Q(iItem.Table), Qt::MatchExactly | Qt::MatchCaseSensitive));
  // The field box has to be filled for the selected table before the stored field can be found in
  // it.
  LoadFields();
  EditField->setCurrentIndex(
      EditField->findData(Q(iItem.Field), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
  EditRule->setCurrentIndex(EditRule->findData(Q(iItem.Rule), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
  EditDateOffset->setValue(iItem.DateOffset);
  for (const QString& f : iLookupFields) new QTreeWidgetItem(GridFieldsView, {f});
  LoadDimensionLists();
  if (iComponent) {
    for (const auto& f : iFilters) new QTreeWidgetItem(GridFiltersView, {f[0], f[1], f[2]});
  } else {
    // Moves off the filter page before it is taken out. removeTab does not delete the page widget,
    // so GridFiltersView can still be used by the rest of the class.
    if (PageControlDimensions->currentWidget() == GridFiltersView) PageControlDimensions->setCurrentIndex(0);
    PageControlDimensions->removeTab(PageControlDimensions->indexOf(GridFiltersView));
  }
  // Stored filter conditions are added even if the filter page was removed, so they survive an OK
  // unless the user deletes them.
  for (const client::TLookupRow& r : client::ParseLookupRows(iItem.Fields, iItem.Items, iItem.Filters)) AddRow(r);
  if (GridLookupsView->topLevelItemCount() > 0) GridLookupsView->setCurrentItem(GridLookupsView->topLevelItem(0));
  FLoading = false;
}

// Refills the field box for the chosen table and leaves it empty without a server connection or
// table. After a change of table the user has to choose the field again.
void TEditorVisualLookupForm::LoadFields() {
  EditField->clear();
  if (!FServer.Runner || !FServer.Connection || EditTable->currentIndex() < 0) return;
  const inspector::TTableFields f = inspector::LoadTableFields(
      {*FServer.Runner, *FServer.Connection, inspector::hpStudioRules}, EditTable->currentText(), false, false);
  // The box shows the type as well, as in "Amount (Number)", while the item data holds just
  // "Amount". ButtonOKClick has to read the data for this reason.
  for (const QString& d : f.Doubles) EditField->addItem(d + " (" + LnStr("Number") + ")", d);
  for (const QString& s : f.Strings) EditField->addItem(s + " (" + LnStr("Text") + ")", s);
  // Adding entries selects the first one, which would pass the check in ButtonOKClick without a
  // choice by the user.
  EditField->setCurrentIndex(-1);
}

// Reads the dimensions and date dimensions of the chosen table, rebuilds both menus and then
// refreshes the items and trees that depend on them.
void TEditorVisualLookupForm::LoadDimensionLists() {
  FDimensions.clear();
  FConverts.clear();
  if (FServer.Runner && FServer.Connection && EditTable->currentIndex() >= 0) {
    const inspector::TLookup lookup{*FServer.Runner, *FServer.Connection, inspector::hpStudioRules};
    FDimensions = inspector::LoadTableDimensions(lookup, EditTable->currentText());
    FConverts = inspector::LoadTableDateDimensions(lookup, EditTable->currentText());
  }
  for (auto [menu, list] : {std::pair{MenuDimensions, &FDimensions}, std::pair{MenuConverts, &FConverts}}) {
    menu->clear();
    for (const QString& d : *list) {
      // The name is captured by value, since the menu entry outlives the loop variable. Picking
      // the dimension already in use does nothing and saves the server calls.
      QAction* a = menu->addAction(d, this, [this, d] {
        if (d != FDimension) SetDimension(d);
      });
      a->setCheckable(true);
      a->setChecked(d == FDimension);
    }
  }
  // A remembered dimension that this table lacks is not shown but stays in FDimension, so it comes
  // back when a table that has it is chosen.
  LabelDimension->setText(DimensionValid() ? FDimension : QString());
  RefreshItems();
  RefreshTrees();
}

// Guards the item and tree pages: FDimension may come from the settings or from an earlier table
// and be unknown to the present one.
bool TEditorVisualLookupForm::DimensionValid() const {
  return !FDimension.isEmpty() && (FDimensions.contains(FDimension) || FConverts.contains(FDimension));
}

void TEditorVisualLookupForm::SetDimension(const QString& iDimension) {
  FDimension = iDimension;
  LabelDimension->setText(DimensionValid() ? FDimension : QString());
  RefreshItems();
  RefreshTrees();
}

// Loads the items of the current dimension, limited by the search text and the record count.
// Without a valid dimension the page is emptied and no command is sent.
void TEditorVisualLookupForm::RefreshItems() {
  if (!DimensionValid()) {
    GridItemsView->clear();
    return;
  }
  if (!FServer.Runner || !FServer.Connection) return;
  client::TCommand command(*FServer.Connection, true);
  command.Input() = {"SHOW ITEMS", "DIMENSION=[" + S(FDimension) + "]", "FIND=" + S(EditFind->text()),
                     "MAXRECORDS=" + S(EditMaxRecords->currentText())};
  if (!FServer.Runner->Run(command, true)) return;
  const client::TCommandTable& t = command.Table();
  // The rows are read by column name, so both columns must be in the result before the grid is
  // cleared and filled.
  if (t.FindIndex("Item") < 0 || t.FindIndex("Caption1") < 0) return;
  GridItemsView->clear();
  for (int r = 0; r < t.RecordCount(); ++r)
    new QTreeWidgetItem(GridItemsView, {Q(t.Value(r, "Item").AsString()), Q(t.Value(r, "Caption1").AsString())});
  if (GridItemsView->topLevelItemCount() > 0) GridItemsView->setCurrentItem(GridItemsView->topLevelItem(0));
}

void TEditorVisualLookupForm::RefreshTrees() {
  FTrees.clear();
  MenuTrees->clear();
  if (!DimensionValid()) {
    TreeItems->clear();
    return;
  }
  if (FServer.Runner && FServer.Connection)
    FTrees = inspector::LoadTrees({*FServer.Runner, *FServer.Connection, inspector::hpStudioRules}, FDimension);
  // A tree with the same name is kept when the dimension changes; otherwise the first tree of the
  // new dimension is taken.
  if (!FTrees.contains(FTree) && !FTrees.isEmpty()) FTree = FTrees.front();
  for (const QString& t : FTrees) {
    QAction* a = MenuTrees->addAction(t, this, [this, t] {
      if (t != FTree) SetTree(t);
    });
    a->setCheckable(true);
    a->setChecked(t == FTree);
  }
  RefreshTreeRows();
}

void TEditorVisualLookupForm::SetTree(const QString& iTree) {
  FTree = iTree;
  RefreshTreeRows();
}

// Builds the tree from a flat list in which each row carries its level and a parent comes before
// its children. It relies on FDimension and FTree being set and checked first, which RefreshTrees
// does.
void TEditorVisualLookupForm::RefreshTreeRows() {
  if (FTree.isEmpty() || !FTrees.contains(FTree)) {
    TreeItems->clear();
    return;
  }
  if (!FServer.Runner || !FServer.Connection) return;
  client::TCommand command(*FServer.Connection, true);
  command.Input() = {"SHOW TREE ITEMS", "DIMENSION=[" + S(FDimension) + "]", "TREE=[" + S(FTree) + "]"};
  if (!FServer.Runner->Run(command, true)) return;
  const client::TCommandTable& t = command.Table();
  for (const char* f : {"Level", "Type", "Name", "Caption1"})
    if (t.FindIndex(f) < 0) return;
  TreeItems->clear();
  std::vector<QTreeWidgetItem*> last;
  for (int r = 0; r < t.RecordCount(); ++r) {
    // Levels count from 1. Raising smaller values to 1 keeps the index level - 1 from going below
    // zero.
    const int level = std::max(1, int(t.Value(r, "Level").AsDouble()));
    const QStringList cells{Q(t.Value(r, "Type").AsString()), Q(t.Value(r, "Name").AsString()),
                            Q(t.Value(r, "Caption1").AsString())};
    // last[n] is the latest row on level n + 1. For the levels 1, 2, 2 the first row goes to the
    // top and is kept in last[0], and both others are hung below it as last[2 - 2].
    QTreeWidgetItem* row = level == 1 || int(last.size()) < level - 1 ? new QTreeWidgetItem(TreeItems, cells)
                                                                      : new QTreeWidgetItem(last[level - 2], cells);
    if (cells[0] != "Sum") {
      QFont bold = row->font(1);
      bold.setBold(true);
      row->setFont(1, bold);
    }
    // Cuts off the deeper levels of the branch just left, so that later rows cannot be hung below
    // it.
    last.resize(level);
    last[level - 1] = row;
  }
  TreeItems->expandAll();
  if (TreeItems->topLevelItemCount() > 0) TreeItems->setCurrentItem(TreeItems->topLevelItem(0));
}

// Adds a condition unless an equal one is already there, so repeated double clicks do no harm.
// Both stored and newly picked conditions come through here.
void TEditorVisualLookupForm::AddRow(const client::TLookupRow& iRow) {
  for (const client::TLookupRow& r : Rows())
    if (r.Same(iRow)) return;
  const int order = GridLookupsView->topLevelItemCount();
  const QString kind = Q(iRow.KindText()), caption = Q(iRow.Caption());
  // The order number is padded to eight digits because Rows compares it as text: 2 and 12 become
  // "00000002" and "00000012", while the plain "12" would sort before "2". The last cell joins
  // kind and caption into the key the grid is sorted by.
  auto* row = new QTreeWidgetItem(QStringList{LnStr(kind), caption, Q(iRow.Param1), Q(iRow.Param2), Q(iRow.Param3),
                                              QString("%1").arg(order, 8, 10, QChar('0')), kind + "\t" + caption});
  // Keeps the untranslated kind for KindOf, as the visible cell holds the translated one.
  row->setData(lcKind, Qt::UserRole, kind);
  GridLookupsView->addTopLevelItem(row);
  GridLookupsView->setCurrentItem(row);
}

// Rebuilds the conditions from the grid cells, including the hidden parameter columns, and sorts
// them by the order column. The grid is the only place where they are kept while the dialog is
// open.
std::vector<client::TLookupRow> TEditorVisualLookupForm::Rows() const {
  std::vector<std::pair<QString, client::TLookupRow>> rows;
  for (int i = 0; i < GridLookupsView->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* r = GridLookupsView->topLevelItem(i);
    rows.push_back({r->text(lcOrder),
                    {KindOf(r->data(lcKind, Qt::UserRole).toString()), S(r->text(lcParam1)), S(r->text(lcParam2)),
                     S(r->text(lcParam3))}});
  }
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<client::TLookupRow> out;
  for (auto& r : rows) out.push_back(r.second);
  return out;
}

// Turns all selected rows of the visible page into conditions, not just the one double-clicked.
// Fields and filters use the first parameter alone, items take dimension and name, and tree nodes
// take dimension, tree and name.
void TEditorVisualLookupForm::AddFromPage() {
  QWidget* page = PageControlDimensions->currentWidget();
  if (page == GridFieldsView) {
    for (QTreeWidgetItem* r : GridFieldsView->selectedItems()) AddRow({client::lkField, S(r->text(0)), {}, {}});
  } else if (page == GridFiltersView) {
    for (QTreeWidgetItem* r : GridFiltersView->selectedItems()) AddRow({client::lkFilter, S(r->text(0)), {}, {}});
  } else if (page && page->isAncestorOf(GridItemsView) && DimensionValid()) {
    for (QTreeWidgetItem* r : GridItemsView->selectedItems())
      AddRow({client::lkItem, S(FDimension), S(r->text(0)), {}});
  } else if (page && page->isAncestorOf(TreeItems) && DimensionValid() && FTrees.contains(FTree)) {
    for (QTreeWidgetItem* r : TreeItems->selectedItems()) {
      // A sum node becomes a condition on the tree, while a leaf becomes the same kind of item
      // condition as on the items page. Rows of other types add nothing.
      if (r->text(0) == "Sum") AddRow({client::lkTree, S(FDimension), S(FTree), S(r->text(1))});
      if (r->text(0) == "Item") AddRow({client::lkItem, S(FDimension), S(r->text(1)), {}});
    }
  }
}

// Deleting a tree item also removes it from its grid, and selectedItems returns a separate list,
// so the loop is not disturbed by the removals.
void TEditorVisualLookupForm::DeleteRows() { qDeleteAll(GridLookupsView->selectedItems()); }

// Asks for table, field and calculation in turn and stays open at the first one missing.
// Conditions are optional, and the item is written only after all three checks have passed.
void TEditorVisualLookupForm::ButtonOKClick() {
  if (EditTable->currentIndex() < 0) return FPrompt.ShowMessage(LnStr("No table selected."));
  if (EditField->currentIndex() < 0) return FPrompt.ShowMessage(LnStr("No field selected."));
  if (EditRule->currentIndex() < 0) return FPrompt.ShowMessage(LnStr("No calculation selected."));
  if (FItem) {
    FItem->Table = S(EditTable->currentText());
    FItem->Field = S(EditField->currentData().toString());
    FItem->Rule = S(EditRule->currentData().toString());
    FItem->DateOffset = EditDateOffset->value();
    // Sorts the conditions back into the three separate lists that LoadLookup reads with
    // ParseLookupRows.
    client::BuildLookupLists(Rows(), FItem->Fields, FItem->Items, FItem->Filters);
  }
  accept();
}

}  // namespace zelq::studio

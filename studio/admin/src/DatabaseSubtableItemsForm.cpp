/*
 * Lets the user put together the members of a subtable from the items and trees of one dimension
 * at a time. FDimension and FTree decide what the left side loads, while FMembers holds the result
 * and the right-hand list is redrawn from it. Double click, key press and drag all end in AddItems
 * or AddNodes, which pass their selection to Add. Changes stay in memory until OK sends the whole
 * list in one request. The window is built first, then LoadSubtable fetches its data, then exec
 * runs it; closing it saves layout and choices.
 */
#include "zelq/studio/DatabaseSubtableItemsForm.h"

#include <QAction>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "zelq/client/FilterLines.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseItemsForm.h"
#include "zelq/studio/TreeItemsModel.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// The columns of the tree and of the members; the ten captions follow each.
enum { kTreeType, kTreeName, kTreeCaption1 };
// ShowMembers writes its texts in this order. Sort, Tree and Item are hidden, and the captions run
// from column 5 to 14.
enum { kMemberSort, kMemberDimension, kMemberCaption, kMemberTree, kMemberItem, kMemberCaption1 };

QString Q(const std::string& iText) { return QString::fromStdString(iText); }

// iShownCaption is the last column left visible. For the tree it is 2, so of twelve columns 3 to
// 11 are hidden; for the members it is 5, so 6 to 14 are. Sorting stays off because the delete
// command takes a row's position as its index in FMembers. Expanding on double click is off
// because a double click in the tree adds nodes.
QTreeWidget* List(const QString& iName, const QStringList& iFirst, int iShownCaption, QWidget* iParent) {
  auto* list = Named(new QTreeWidget(iParent), iName, iName.mid(4));
  QStringList headers;
  for (const QString& h : iFirst) headers << LnStr(h);
  for (int i = 1; i <= client::kCaptionCount; ++i) headers << LnStr("Caption") + " " + QString::number(i);
  list->setHeaderLabels(headers);
  for (int c = iShownCaption + 1; c < list->columnCount(); ++c) list->setColumnHidden(c, true);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSortingEnabled(false);
  list->setExpandsOnDoubleClick(false);
  list->setUniformRowHeights(true);
  return list;
}

void Bold(QTreeWidgetItem& ioNode) {
  for (int c = 0; c < ioNode.columnCount(); ++c) {
    QFont f = ioNode.font(c);
    f.setBold(true);
    ioNode.setFont(c, f);
  }
}

// Dereferences both host pointers, so the runner and the connection must be set before a call.
inspector::TLookup Lookup() {
  return inspector::TLookup{*model::DataHost().Runner, *model::DataHost().Connection, inspector::hpStudioRules};
}

// The type is tested before the cast, as other events are not key events. A key held together with
// Ctrl or Shift does not match and goes on to its usual handling.
bool IsKey(const QEvent* iEvent, std::initializer_list<int> iKeys) {
  if (iEvent->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(iEvent);
  return key->modifiers() == Qt::NoModifier && std::find(iKeys.begin(), iKeys.end(), key->key()) != iKeys.end();
}

}  // namespace

// Runs in a fixed order: widgets, connections, event filters, stored settings, and last the
// connections that would load items when a restored value changes. No table or subtable is known
// yet, so the lists stay empty until LoadSubtable.
TDatabaseSubtableItemsForm::TDatabaseSubtableItemsForm(QWidget* iParent) : QDialog(iParent) {
  QVBoxLayout* layout = AdminWindow(*this, "DatabaseSubtableItemsForm", "Subtable Items", {900, 520}, false);
  SplitterLeft = AdminPanels(*this, "SplitterLeft", PanelLeft, PanelRight);

  auto* left = new QVBoxLayout(PanelLeft);
  left->setContentsMargins(0, 0, 0, 0);
  BarDimensions = AdminBar("BarDimensions", "Dimensions", PanelLeft);
  // Makes a button whose menu starts out empty; its entries are written by FillMenu each time the
  // menu is about to open.
  auto menuButton = [](QToolBar& ioBar, const QString& iName, const QString& iCaption) {
    auto* b = Named(new QToolButton(&ioBar), iName, iCaption);
    b->setText(LnStr(iCaption));
    b->setPopupMode(QToolButton::InstantPopup);
    b->setMenu(new QMenu(b));
    b->menu()->setObjectName(iName + "List");
    ioBar.addWidget(b);
    return b;
  };
  MenuDimensions = menuButton(*BarDimensions, "MenuDimensions", "Dimensions");
  MenuConverts = menuButton(*BarDimensions, "MenuConverts", "Converts");
  left->addWidget(BarDimensions);
  LabelDimension = Named(new QLabel(PanelLeft), "LabelDimension", "Dimension");
  LabelDimension->setAlignment(Qt::AlignCenter);
  LabelDimension->setEnabled(false);
  left->addWidget(LabelDimension);
  PageControlDimensions = Named(new QTabWidget(PanelLeft), "PageControlDimensions");
  auto* items = Named(new QWidget(PageControlDimensions), "TabItems", "Items");
  auto* itemsLayout = new QVBoxLayout(items);
  itemsLayout->setContentsMargins(0, 0, 0, 0);
  BarItems = AdminBar("BarItems", "Items", items);
  MenuItemsNew = AdminAction(*this, "MenuItemsNew", "New", BarItems);
  ItemsFindTools(*this, *BarItems, EditMaxRecords, EditFind, MenuItemsRefresh);
  MenuItemsNew->setEnabled(HasOpener("DatabaseItemForm.LoadNewItem"));
  itemsLayout->addWidget(BarItems);
  // Column 0 is the item's name and column 1 its first caption. AddItems reads the grid by these
  // positions.
  std::vector<TAdminColumn> columns = NameAndCaptions("Item", "Item", false);
  columns[1].Hidden = false;
  FGrid = new TAdminGrid("GridItemsView", std::move(columns), items);
  itemsLayout->addWidget(FGrid->View(), 1);
  PageControlDimensions->addTab(items, LnStr("Items"));
  auto* trees = Named(new QWidget(PageControlDimensions), "TabTrees", "Trees");
  auto* treesLayout = new QVBoxLayout(trees);
  treesLayout->setContentsMargins(0, 0, 0, 0);
  BarTrees = AdminBar("BarTrees", "Trees", trees);
  MenuTrees = menuButton(*BarTrees, "MenuTrees", "Trees");
  BarTrees->addSeparator();
  MenuTreesExpand = AdminAction(*this, "MenuTreesExpand", "Expand", BarTrees);
  MenuTreesCollapse = AdminAction(*this, "MenuTreesCollapse", "Collapse", BarTrees);
  treesLayout->addWidget(BarTrees);
  // The tree's own find panel, shown at all times.
  EditFindTree = Named(new QLineEdit(trees), "EditFindTree", "Find");
  EditFindTree->setPlaceholderText(LnStr("Find"));
  EditFindTree->setClearButtonEnabled(true);
  treesLayout->addWidget(EditFindTree);
  TreeItems = List("TreeItems", {"Type", "Name"}, kTreeCaption1, trees);
  TreeItems->setColumnHidden(kTreeType, true);
  // The branches are drawn in the Name column, because column 0, the type, is hidden and would
  // take them out of sight.
  TreeItems->setTreePosition(kTreeName);
  TreeItems->setColumnWidth(kTreeName, 200);
  treesLayout->addWidget(TreeItems, 1);
  PageControlDimensions->addTab(trees, LnStr("Trees"));
  left->addWidget(PageControlDimensions, 1);

  auto* right = new QVBoxLayout(PanelRight);
  right->setContentsMargins(0, 0, 0, 0);
  BarSubtable = AdminBar("BarSubtable", "Subtable", PanelRight);
  MenuSubtableDelete = AdminAction(*this, "MenuSubtableDelete", "Delete", BarSubtable);
  right->addWidget(BarSubtable);
  BarPictures(*BarItems, {{MenuItemsNew, 17}, {MenuItemsRefresh, 6}});
  BarPictures(*BarTrees, {{MenuTreesExpand, 22}});
  BarPictures(*BarSubtable, {{MenuSubtableDelete, 12}});
  TreeSubtable = List("TreeSubtable", {"Sort", "Dimension", "Tree/Item", "Tree", "Item"}, kMemberCaption1, PanelRight);
  for (int c : {kMemberSort, kMemberTree, kMemberItem}) TreeSubtable->setColumnHidden(c, true);
  TreeSubtable->setRootIsDecorated(false);
  TreeSubtable->setColumnWidth(kMemberDimension, 120);
  TreeSubtable->setColumnWidth(kMemberCaption, 180);
  // Drops on a scrolling view arrive at its viewport, so that is the widget which accepts them and
  // which the event filter watches.
  TreeSubtable->viewport()->setAcceptDrops(true);
  right->addWidget(TreeSubtable, 1);
  PopupSubtable = new QMenu(TreeSubtable);
  PopupSubtable->setObjectName("PopupSubtable");
  QAction* popupDelete = AdminAction(*this, "MenuPopupSubtableDelete", "Delete");
  connect(popupDelete, &QAction::triggered, MenuSubtableDelete, &QAction::trigger);
  PopupSubtable->addAction(popupDelete);
  TreeSubtable->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TreeSubtable, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& iAt) { PopupSubtable->popup(TreeSubtable->viewport()->mapToGlobal(iAt)); });

  layout->addWidget(SplitterLeft, 1);
  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", this);
  ButtonOK = filters::NamedButton("ButtonOK", "OK", this);
  // An auto-default button would be pressed by Return typed elsewhere in the dialog, such as in a
  // find box, and OK would then send the list.
  for (QPushButton* b : {ButtonOK, ButtonCancel}) b->setAutoDefault(false);
  layout->addLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));

  connect(ButtonOK, &QPushButton::clicked, this, &TDatabaseSubtableItemsForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(MenuItemsNew, &QAction::triggered, this, &TDatabaseSubtableItemsForm::MenuItemsNewClick);
  connect(MenuItemsRefresh, &QAction::triggered, this, &TDatabaseSubtableItemsForm::LoadItems);
  connect(MenuTreesExpand, &QAction::triggered, TreeItems, &QTreeWidget::expandAll);
  connect(MenuTreesCollapse, &QAction::triggered, TreeItems, &QTreeWidget::collapseAll);
  connect(MenuSubtableDelete, &QAction::triggered, this, &TDatabaseSubtableItemsForm::MenuSubtableDeleteClick);
  // The menus' check marks are put on the current entries as they open.
  connect(MenuDimensions->menu(), &QMenu::aboutToShow, this, [this] {
    FillMenu(*MenuDimensions, FDimensions, FDimension, [this](const QString& d) { ChooseDimension(d); });
  });
  connect(MenuConverts->menu(), &QMenu::aboutToShow, this,
          [this] { FillMenu(*MenuConverts, FConverts, FDimension, [this](const QString& d) { ChooseDimension(d); }); });
  connect(MenuTrees->menu(), &QMenu::aboutToShow, this,
          [this] { FillMenu(*MenuTrees, FTrees, FTree, [this](const QString& t) { ChooseTree(t); }); });
  connect(EditFindTree, &QLineEdit::textChanged, this, &TDatabaseSubtableItemsForm::FindInTree);
  connect(FGrid, &TAdminGrid::DoubleClicked, this, &TDatabaseSubtableItemsForm::AddItems);
  connect(TreeItems, &QTreeWidget::itemDoubleClicked, this, &TDatabaseSubtableItemsForm::AddNodes);
  InstallDragStart(*FGrid->View()->Records(), {}, [this] { StartDrag(FGrid->View()->Records(), kRowsMime); });
  InstallDragStart(*TreeItems, {}, [this] { StartDrag(TreeItems, kNodesMime); });
  // The three views are watched for keys, the members' viewport for drags. eventFilter compares
  // against these same objects, so a view added here needs a branch there.
  FGrid->View()->Records()->installEventFilter(this);
  TreeItems->installEventFilter(this);
  TreeSubtable->installEventFilter(this);
  TreeSubtable->viewport()->installEventFilter(this);

  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  // A stored page is used only if that tab exists: with two tabs, a stored 5 falls back to 0.
  const int page = filters::ReadSetting(Section() + "\\PageControlDimensions", "ActivePage", 0);
  PageControlDimensions->setCurrentIndex(page >= 0 && page < PageControlDimensions->count() ? page : 0);
  filters::LoadColumns(*FGrid->View()->Records()->header(), Section() + "\\GridItemsView", 1);
  filters::LoadColumns(*TreeSubtable->header(), Section() + "\\TreeSubtable", kMemberCaption + 1);
  filters::LoadColumns(*TreeItems->header(), Section() + "\\TreeItems", kTreeName + 1);
  // Hidden once more after the stored columns are applied, so a saved layout cannot bring the
  // internal columns into view.
  for (int c : {kMemberSort, kMemberTree, kMemberItem}) TreeSubtable->setColumnHidden(c, true);
  TreeItems->setColumnHidden(kTreeType, true);
  // The right side gets what is left of 900, the width the window is built with, but at least 100.
  // A stored 420 gives 420 and 480; a stored 850 would leave 50 and gives 850 and 100.
  const int width = filters::ReadSetting(Section() + "\\PanelLeft", "Width", 420);
  SplitterLeft->setSizes({width, std::max(900 - width, 100)});
  const int max = filters::ReadSetting(Section() + "\\Menu", "MaxRecords", 2);
  EditMaxRecords->setCurrentIndex(max >= 0 && max < EditMaxRecords->count() ? max : 2);
  // LoadStore may be unset, in which case an empty store yields no dimension. The stored name
  // cannot be checked yet, as the table's dimensions are unknown; ValidDimension does that on each
  // use.
  const client::TIniStore store = model::DataHost().LoadStore ? model::DataHost().LoadStore() : client::TIniStore();
  FDimension = QString::fromStdString(store.ReadString((Section() + "\\Menu").toStdString(), "Dimension", ""));
  // Connected after the stored choice: creating the window sends nothing.
  connect(EditMaxRecords, &QComboBox::currentIndexChanged, this, &TDatabaseSubtableItemsForm::LoadItems);
  // Text put into the box while the window is hidden loads nothing.
  connect(EditFind, &QLineEdit::textChanged, this, [this] {
    if (isVisible()) LoadItems();
  });
  // The keys go to "Find" once the window runs.
  QTimer::singleShot(0, EditFind, [find = QPointer<QLineEdit>(EditFind)] {
    if (find) find->setFocus();
  });
  UpdateLabel();
}

// The dimension lists come first, because LoadItems, LoadTrees and the label all ask
// ValidDimension, which looks the chosen name up in them. Each load can run long enough for the
// window to be destroyed, so the guarded pointer is tested before members are touched again.
void TDatabaseSubtableItemsForm::LoadSubtable(const QString& iTable, const QString& iSubtable) {
  FTable = iTable;
  FSubtable = iSubtable;
  QPointer<TDatabaseSubtableItemsForm> self(this);
  if (model::DataHost().Runner && model::DataHost().Connection) {
    FDimensions = inspector::LoadTableDimensions(Lookup(), iTable);
    if (!self) return;
    FConverts = inspector::LoadTableDateDimensions(Lookup(), iTable);
    if (!self) return;
  }
  LoadItems();
  if (!self) return;
  LoadTrees();
  if (!self) return;
  UpdateLabel();
  // Sent as it stands, a list that did not load would wipe the subtable.
  if (!LoadMembers() && self) NotLoaded(*ButtonOK);
}

// The chosen dimension is remembered between windows and may not belong to this table. It then
// counts as no choice, but FDimension keeps the name, so done stores it again and it is still
// there for a table that has it.
bool TDatabaseSubtableItemsForm::ValidDimension() const {
  return !FDimension.isEmpty() && (FDimensions.contains(FDimension) || FConverts.contains(FDimension));
}

void TDatabaseSubtableItemsForm::UpdateLabel() { LabelDimension->setText(ValidDimension() ? FDimension : QString()); }

// Sends the dimension, the find text and the record limit together, so a change to one of them
// reloads the grid with all three.
void TDatabaseSubtableItemsForm::LoadItems() {
  if (!ValidDimension()) {
    // Filling from a table with the grid's own fields and no records removes the old rows without
    // a request.
    client::TCommandTable empty;
    for (const TAdminColumn& c : FGrid->Columns()) empty.AddField({c.Field.toStdString(), client::ftString});
    FGrid->Fill(empty, {});
    return;
  }
  FGrid->Load(client::ShowItemsRequest(FDimension.toStdString(), EditFind->text().toStdString(),
                                       EditMaxRecords->currentText().toStdString()),
              {}, this);
}

// The result goes into a local first, since FTrees no longer exists if the window was destroyed
// during the request. If the new dimension lacks the chosen tree, its first tree is taken; if it
// has none, FTree keeps its name and LoadTree clears the view.
void TDatabaseSubtableItemsForm::LoadTrees() {
  if (!ValidDimension()) return;
  QPointer<TDatabaseSubtableItemsForm> self(this);
  const QStringList trees = model::DataHost().Runner ? inspector::LoadTrees(Lookup(), FDimension) : QStringList();
  if (!self) return;
  FTrees = trees;
  // A tree of the same name stays chosen.
  if (!FTrees.contains(FTree) && !FTrees.isEmpty()) FTree = FTrees.front();
  LoadTree();
}

// Replaces the nodes only after a complete reply. A failed request or an absent field leaves the
// earlier tree on show.
void TDatabaseSubtableItemsForm::LoadTree() {
  if (!ValidDimension()) return;
  if (FTree.isEmpty() || !FTrees.contains(FTree)) {
    TreeItems->clear();
    return;
  }
  client::TCommand command = model::DataCommand();
  command.Input() = {"SHOW TREE ITEMS", client::NameLine("DIMENSION", FDimension.toStdString()),
                     client::NameLine("TREE", FTree.toStdString())};
  QPointer<TDatabaseSubtableItemsForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return;
  const client::TCommandTable& reply = command.Table();
  // Holds reply positions: f[0] is the level, f[1] the type, f[2] the name and f[3] onward the
  // captions. The texts start at f[1], which lines them up with kTreeType, kTreeName and
  // kTreeCaption1.
  std::vector<int> f;
  for (const std::string& n : WithCaptions({"Level", "Type", "Name"}))
    if (f.push_back(reply.FindIndex(n)); f.back() < 0) return;
  std::vector<int> levels;
  levels.reserve(std::size_t(reply.RecordCount()));
  for (int r = 0; r < reply.RecordCount(); ++r) levels.push_back(int(reply.Value(r, f[0]).AsDouble()));
  const std::vector<int> parents = client::LevelParents(levels);
  TreeItems->setUpdatesEnabled(false);
  TreeItems->clear();
  std::vector<QTreeWidgetItem*> nodes;
  for (int r = 0; r < reply.RecordCount(); ++r) {
    QStringList texts;
    for (std::size_t i = 1; i < f.size(); ++i) texts << Q(reply.Value(r, f[i]).AsString());
    // A negative parent means a top-level node. Otherwise the parent's node is fetched from those
    // already made, so a parent has to come before its children in the reply.
    const int parent = parents[std::size_t(r)];
    auto* node =
        parent < 0 ? new QTreeWidgetItem(TreeItems, texts) : new QTreeWidgetItem(nodes[std::size_t(parent)], texts);
    // The type text decides the look here and is compared again in AddNodes, which reads it back
    // from the hidden column.
    const bool sum = texts[0] == "Sum";
    node->setIcon(kTreeName, widgets::Picture(widgets::plStudioMenus, sum ? 178 : 211));
    if (sum) Bold(*node);
    nodes.push_back(node);
  }
  TreeItems->expandAll();
  if (TreeItems->topLevelItemCount()) TreeItems->setCurrentItem(TreeItems->topLevelItem(0));
  TreeItems->setUpdatesEnabled(true);
  // Fresh nodes are all visible, so a search text still in the box has to be applied to them
  // again.
  if (!EditFindTree->text().isEmpty()) FindInTree(EditFindTree->text());
}

// Searches the name and the first caption, ignoring case and outer spaces; an empty text shows
// everything. With Norway above Oslo and Bergen, "oslo" keeps Norway and Oslo and hides Bergen. A
// match on the parent does not carry down: "norway" hides both children.
void TDatabaseSubtableItemsForm::FindInTree(const QString& iText) {
  const QString text = iText.trimmed();
  // A node shows when it or one below it holds the text; children before their parents.
  std::function<bool(QTreeWidgetItem*)> show = [&](QTreeWidgetItem* iNode) {
    bool any = text.isEmpty() || iNode->text(kTreeName).contains(text, Qt::CaseInsensitive) ||
               iNode->text(kTreeCaption1).contains(text, Qt::CaseInsensitive);
    // The recursive call stands first on purpose. With the operands swapped, a match already found
    // would skip the remaining children and leave their hidden state from the previous search.
    for (int c = 0; c < iNode->childCount(); ++c) any = show(iNode->child(c)) || any;
    iNode->setHidden(!any);
    return any;
  };
  for (int i = 0; i < TreeItems->topLevelItemCount(); ++i) show(TreeItems->topLevelItem(i));
}

// Returns false if the request fails, the window is gone or a field is absent. FMembers is cleared
// only after those checks, so a failed load leaves it as it was.
bool TDatabaseSubtableItemsForm::LoadMembers() {
  client::TCommand command = model::DataCommand();
  command.Input() = {"SHOW SUBTABLE ITEMS", client::NameLine("TABLE", FTable.toStdString()),
                     client::NameLine("SUBTABLE", FSubtable.toStdString())};
  QPointer<TDatabaseSubtableItemsForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return false;
  const client::TCommandTable& reply = command.Table();
  std::vector<int> f;
  for (const std::string& n : WithCaptions({"Dimension", "Tree", "Item"}))
    if (f.push_back(reply.FindIndex(n)); f.back() < 0) return false;
  FMembers.clear();
  for (int r = 0; r < reply.RecordCount(); ++r) {
    client::TSubtableMember m{
        reply.Value(r, f[0]).AsString(), reply.Value(r, f[1]).AsString(), reply.Value(r, f[2]).AsString(), {}};
    // Positions 0 to 2 are dimension, tree and item, so caption i sits at 3 + i.
    for (int i = 0; i < client::kCaptionCount; ++i) m.Captions[std::size_t(i)] = reply.Value(r, f[3 + i]).AsString();
    FMembers.push_back(std::move(m));
  }
  // Add searches FMembers with the same comparison and needs it sorted. The stable sort leaves
  // members that compare equal in the order the server sent.
  std::stable_sort(FMembers.begin(), FMembers.end(), client::MemberBefore);
  ShowMembers(FMembers.empty() ? -1 : 0);
  return true;
}

// Redraws the list so that row n is FMembers[n], which the delete command depends on. An iFocus
// outside the rows, such as -1, sets no current row.
void TDatabaseSubtableItemsForm::ShowMembers(int iFocus) {
  TreeSubtable->setUpdatesEnabled(false);
  TreeSubtable->clear();
  QList<QTreeWidgetItem*> rows;
  for (const client::TSubtableMember& m : FMembers) {
    QStringList texts{QString::number(m.Sort()), Q(m.Dimension), Q(m.Caption()), Q(m.Tree), Q(m.Item)};
    for (const std::string& c : m.Captions) texts << Q(c);
    auto* row = new QTreeWidgetItem(texts);
    // The same two pictures as in the tree on the left: one for entries with a tree name, the
    // other for plain items.
    row->setIcon(kMemberCaption, widgets::Picture(widgets::plStudioMenus, m.Tree.empty() ? 211 : 178));
    rows << row;
  }
  TreeSubtable->addTopLevelItems(rows);
  if (iFocus >= 0 && iFocus < rows.size()) TreeSubtable->setCurrentItem(rows[iFocus]);
  TreeSubtable->setUpdatesEnabled(true);
}

// Leaves out members the list already holds and repeats within the batch. If the list has A and A,
// B, B come in, one B is added. When nothing remains, the view is not redrawn and keeps its
// selection.
void TDatabaseSubtableItemsForm::Add(std::vector<client::TSubtableMember> iMembers) {
  std::vector<client::TSubtableMember> added;
  for (client::TSubtableMember& m : iMembers) {
    const auto same = [&m](const client::TSubtableMember& o) { return client::SameMember(o, m); };
    if (std::any_of(FMembers.begin(), FMembers.end(), same) || std::any_of(added.begin(), added.end(), same)) continue;
    added.push_back(std::move(m));
  }
  if (added.empty()) return;
  // Copied before the loop below moves the entries out of the batch. The last one added is then
  // searched for, because its row depends on where sorting put it.
  const client::TSubtableMember focus = added.back();
  // Each member goes in after those that compare equal to it, so the list stays sorted for the
  // next search.
  for (client::TSubtableMember& m : added)
    FMembers.insert(std::upper_bound(FMembers.begin(), FMembers.end(), m, client::MemberBefore), std::move(m));
  int at = -1;
  for (std::size_t i = 0; i < FMembers.size() && at < 0; ++i)
    if (client::SameMember(FMembers[i], focus)) at = int(i);
  ShowMembers(at);
}

// Turns the selected grid rows into members of the current dimension. The tree name stays empty,
// which marks a plain item, and indexes that stand for no record are skipped. Grid column 0 is the
// name, so caption c is read from column c + 1.
void TDatabaseSubtableItemsForm::AddItems() {
  if (!ValidDimension()) return;
  std::vector<client::TSubtableMember> members;
  widgets::TBandedView& view = *FGrid->View();
  for (const QModelIndex& i : view.Records()->selectionModel()->selectedRows()) {
    const int r = view.Model()->RecordOf(i);
    if (r < 0) continue;
    client::TSubtableMember m{FDimension.toStdString(), {}, FGrid->Text(r, 0).toStdString(), {}};
    for (int c = 0; c < client::kCaptionCount; ++c) m.Captions[std::size_t(c)] = FGrid->Text(r, c + 1).toStdString();
    members.push_back(std::move(m));
  }
  Add(std::move(members));
}

// With the tree Region chosen, a sum North becomes tree Region with item North, while an item Oslo
// gets an empty tree name.
void TDatabaseSubtableItemsForm::AddNodes() {
  if (!ValidDimension()) return;
  std::vector<client::TSubtableMember> members;
  for (const QTreeWidgetItem* n : TreeItems->selectedItems()) {
    // A tree's sums join as tree entries, its items as plain items.
    const bool sum = n->text(kTreeType) == "Sum";
    client::TSubtableMember m{
        FDimension.toStdString(), sum ? FTree.toStdString() : std::string(), n->text(kTreeName).toStdString(), {}};
    for (int c = 0; c < client::kCaptionCount; ++c)
      m.Captions[std::size_t(c)] = n->text(kTreeCaption1 + c).toStdString();
    members.push_back(std::move(m));
  }
  Add(std::move(members));
}

// The drag carries this window's tag, not the members. They are read from the source's selection
// when the drop arrives, so the selection has to last until then.
QMimeData* TDatabaseSubtableItemsForm::DragData(const char* iMime) const {
  auto* data = new QMimeData;
  data->setData(iMime, DragTagOf(this));
  return data;
}

// The format tells which view the drag began in, and the tag must equal this window's own. Returns
// false if neither format matches.
bool TDatabaseSubtableItemsForm::DropData(const QMimeData& iData) {
  if (iData.data(kRowsMime) == DragTagOf(this)) {
    AddItems();
    return true;
  }
  if (iData.data(kNodesMime) == DragTagOf(this)) {
    AddNodes();
    return true;
  }
  return false;
}

// exec returns after the drag has ended, so a drop on the member list is handled inside this call.
// The drag object takes ownership of the data.
void TDatabaseSubtableItemsForm::StartDrag(QWidget* iSource, const char* iMime) {
  auto* drag = new QDrag(iSource);
  drag->setMimeData(DragData(iMime));
  drag->exec(Qt::CopyAction);
}

// Rebuilds the menu from the current list, with the check mark set by comparing names. Objects are
// named by position, such as MenuTrees0 and MenuTrees1.
void TDatabaseSubtableItemsForm::FillMenu(QToolButton& ioButton, const QStringList& iEntries, const QString& iChecked,
                                          const std::function<void(const QString&)>& iChoose) {
  QMenu* menu = ioButton.menu();
  menu->clear();
  for (int i = 0; i < iEntries.size(); ++i) {
    QAction* a = menu->addAction(iEntries[i]);
    a->setObjectName(ioButton.objectName() + QString::number(i));
    a->setCheckable(true);
    a->setChecked(iEntries[i] == iChecked);
    // Both the callback and the entry are captured by value, since the references passed in no
    // longer hold when the user picks an entry.
    connect(a, &QAction::triggered, this, [iChoose, entry = iEntries[i]] { iChoose(entry); });
  }
}

// FDimension is set before the loads because they read it. The members on the right are left
// alone, so one subtable can gather members from several dimensions. Picking the current dimension
// again sends nothing.
void TDatabaseSubtableItemsForm::ChooseDimension(const QString& iDimension) {
  if (iDimension == FDimension) return;
  FDimension = iDimension;
  UpdateLabel();
  QPointer<TDatabaseSubtableItemsForm> self(this);
  LoadItems();
  if (!self) return;
  // LoadTrees returns at once without a valid dimension and would leave the old tree standing, so
  // it is cleared here.
  if (!ValidDimension()) {
    FTrees.clear();
    TreeItems->clear();
    return;
  }
  LoadTrees();
}

void TDatabaseSubtableItemsForm::ChooseTree(const QString& iTree) {
  if (iTree == FTree) return;
  FTree = iTree;
  LoadTree();
}

// After the dialog is accepted, a row is appended and filled from the new item's own record. That
// request names just the dimension and the item, so neither the find text nor the record limit
// plays a part.
void TDatabaseSubtableItemsForm::MenuItemsNewClick() {
  if (!ValidDimension()) return;
  QPointer<TDatabaseSubtableItemsForm> self(this);
  if (!OpenWindow("DatabaseItemForm.LoadNewItem", {FDimension}, this) || !self) return;
  FGrid->AppendEmpty();
  FGrid->RefreshFocused(client::RecordRequest(client::AdminKind(client::akItem), {FDimension.toStdString()},
                                              DialogResultText().toStdString()),
                        this);
}

// Rows are matched to members by position. The selected positions are marked first and the list is
// rebuilt afterwards, so removing one member does not shift the index of another. The server hears
// of it when OK is pressed.
void TDatabaseSubtableItemsForm::MenuSubtableDeleteClick() {
  std::vector<bool> gone(FMembers.size(), false);
  for (const QTreeWidgetItem* row : TreeSubtable->selectedItems())
    if (const int at = TreeSubtable->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(row)); at >= 0)
      gone[std::size_t(at)] = true;
  std::vector<client::TSubtableMember> kept;
  for (std::size_t i = 0; i < FMembers.size(); ++i)
    if (!gone[i]) kept.push_back(std::move(FMembers[i]));
  if (kept.size() == FMembers.size()) return;
  FMembers = std::move(kept);
  ShowMembers(-1);
}

// Sends FMembers whole, not the changes made to it. The test at the top also covers a call that
// does not come through the button itself.
void TDatabaseSubtableItemsForm::ButtonOKClick() {
  if (!ButtonOK->isEnabled()) return;
  client::TCommand command = model::DataCommand();
  command.Input() = client::SubtableItemsRequest(FTable.toStdString(), FSubtable.toStdString(), FMembers);
  QPointer<TDatabaseSubtableItemsForm> self(this);
  // A refusal has been shown; the members stay for another try instead of being lost.
  if (model::RunDataRequest(command, true, this) && self) accept();
}

// Handles drags over the member list and the keys of the three views. Returning true keeps the
// event from the widget's own handling; what is not recognised goes to the base class.
bool TDatabaseSubtableItemsForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  const QEvent::Type type = iEvent->type();
  if (iWatched == TreeSubtable->viewport() &&
      (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
    // Enter and move events derive from the drop event, so one cast serves all three types. Enter
    // and move must be accepted as well, or no drop would follow.
    auto* drop = static_cast<QDropEvent*>(iEvent);
    const QMimeData* data = drop->mimeData();
    const QByteArray tag = DragTagOf(this);
    // Only the items grid and the tree of this window bring members.
    if (!data || (data->data(kRowsMime) != tag && data->data(kNodesMime) != tag)) {
      drop->ignore();
      return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) DropData(*data);
    return true;
  }
  if (iWatched == FGrid->View()->Records() && IsKey(iEvent, {Qt::Key_Return, Qt::Key_Enter})) {
    AddItems();
    return true;
  }
  if (iWatched == TreeItems && IsKey(iEvent, {Qt::Key_Return, Qt::Key_Enter})) {
    AddNodes();
    return true;
  }
  if (iWatched == TreeSubtable && IsKey(iEvent, {Qt::Key_Delete})) {
    // Goes through the action, so the key, the toolbar and the popup menu share one path.
    MenuSubtableDelete->trigger();
    return true;
  }
  return QDialog::eventFilter(iWatched, iEvent);
}

// Both accept and reject pass through here, so layout and choices are saved on Cancel too; only
// the members depend on OK.
void TDatabaseSubtableItemsForm::done(int iResult) {
  filters::SavePlace(*this, Section());
  filters::WriteSetting(Section() + "\\PageControlDimensions", "ActivePage", PageControlDimensions->currentIndex());
  filters::SaveColumns(*FGrid->View()->Records()->header(), Section() + "\\GridItemsView");
  filters::SaveColumns(*TreeSubtable->header(), Section() + "\\TreeSubtable");
  filters::SaveColumns(*TreeItems->header(), Section() + "\\TreeItems");
  filters::WriteSetting(Section() + "\\PanelLeft", "Width", PanelLeft->width());
  filters::WriteSetting(Section() + "\\Menu", "MaxRecords", EditMaxRecords->currentIndex());
  if (model::DataHost().LoadStore && model::DataHost().SaveStore) {
    // The store is loaded, changed in one entry and saved back whole, so its other entries are
    // kept.
    client::TIniStore store = model::DataHost().LoadStore();
    store.WriteString((Section() + "\\Menu").toStdString(), "Dimension", FDimension.toStdString());
    model::DataHost().SaveStore(store);
  }
  QDialog::done(iResult);
}

// Needs the table and the subtable name, in that order. The pointer is tested after LoadSubtable
// because its requests can outlive the window.
void InstallSubtableItemsWindow() {
  SetOpener("DatabaseSubtableItemsForm.LoadSubtable", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.size() < 2) return false;
    QPointer<TDatabaseSubtableItemsForm> window = new TDatabaseSubtableItemsForm(iParent);
    window->LoadSubtable(iNames[0], iNames[1]);
    return window && window->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio

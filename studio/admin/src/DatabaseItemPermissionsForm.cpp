/*
 * Lets an administrator choose which items and tree nodes of a dimension one or more users or
 * roles have as permission entries. LoadPermissions fills the item grid and the tree on the left
 * and, for a single name, the present entries on the right; double click, Enter or a drop copies
 * the left selection over through Add, which turns duplicates away. OK sends the whole right-hand
 * list for the given names. A request waits for its reply and the window may be destroyed
 * meanwhile, so the methods hold a QPointer to it and check that before touching a member again.
 */
#include "zelq/studio/DatabaseItemPermissionsForm.h"

#include <QAction>
#include <QActionGroup>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "zelq/client/TextHelpers.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// FMaxRecords is an index into this list, and the index is what the settings store: a new or moved
// entry would change the meaning of settings already saved.
const QStringList kMaxRecords = {"100", "500", "1000", "5000", "10000", "50000", "100000"};

// Columns of the three lists.
constexpr int kGridItem = 0, kGridCaption1 = 1;
// The type column is hidden; AddNodes reads it to tell sums from items.
constexpr int kTreeType = 0, kTreeName = 1, kTreeCaption1 = 2;
// Sort, tree and item are hidden: the first orders the list, the other two are the entry as it is
// sent. The caption column is only for display.
constexpr int kEntrySort = 0, kEntryCaption = 1, kEntryTree = 2, kEntryItem = 3, kEntryCaption1 = 4;

// Builds the common shape of the three lists: the given columns, then one for each caption. With
// two given columns the captions start at column 2; column 2 stays visible, those from 3 on are
// hidden, and column 1, the last given one, is made 180 wide.
QTreeWidget* List(const QString& iName, const QStringList& iFirst, QWidget* iParent) {
  auto* list = Named(new QTreeWidget(iParent), iName);
  QStringList headers;
  for (const QString& h : iFirst) headers << LnStr(h);
  for (int i = 1; i <= client::kCaptionCount; ++i) headers << LnStr("Caption") + " " + QString::number(i);
  list->setHeaderLabels(headers);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A double click adds the node to the permissions, so it must not open or close the branch as
  // well.
  list->setExpandsOnDoubleClick(false);
  list->setUniformRowHeights(true);
  // Of the captions only the first shows at first.
  for (int c = int(iFirst.size()) + 1; c < list->columnCount(); ++c) list->setColumnHidden(c, true);
  list->setColumnWidth(int(iFirst.size()) - 1, 180);
  return list;
}

// Fonts are set column by column, and an item has only as many columns as texts it was given: call
// this after the texts are set.
void Bold(QTreeWidgetItem& ioNode) {
  for (int c = 0; c < ioNode.columnCount(); ++c) {
    QFont f = ioNode.font(c);
    f.setBold(true);
    ioNode.setFont(c, f);
  }
}

// An entry: tree entries first, then items, each by the shown text.
class TEntryNode : public QTreeWidgetItem {
public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // The tree widget sorts with this operator. It ignores the column the sort was asked for, so the
  // order is the same whichever one is passed to sortItems.
  bool operator<(const QTreeWidgetItem& iOther) const override {
    const int a = text(kEntrySort).toInt(), b = iOther.text(kEntrySort).toInt();
    if (a != b) return a < b;
    return text(kEntryCaption).localeAwareCompare(iOther.text(kEntryCaption)) < 0;
  }
};

// iFirst is the list's first caption column: 1 in the item grid, 2 in the tree.
QStringList Captions(const QTreeWidgetItem& iNode, int iFirst) {
  QStringList captions;
  for (int i = 0; i < client::kCaptionCount; ++i) captions << iNode.text(iFirst + i);
  return captions;
}

// The fields of a reply in order; false when one is missing.
bool Fields(const client::TCommandTable& iReply, const std::vector<std::string>& iNames, std::vector<int>& oFields) {
  // Emptied first, so a vector can be used again. After a false it ends with the negative index of
  // the missing field, and callers must not read records with it.
  oFields.clear();
  for (const std::string& n : iNames)
    if (oFields.push_back(iReply.FindIndex(n)); oFields.back() < 0) return false;
  return true;
}

QString Text(const client::TCommandTable& iReply, int iRecord, int iField) {
  return QString::fromStdString(iReply.Value(iRecord, iField).AsString());
}

}  // namespace

TItemPermissionsForm::TItemPermissionsForm(client::TPermissionOwner iOwner, const QString& iName, QWidget* iParent)
    : QDialog(iParent), FOwner(iOwner) {
  QVBoxLayout* layout = AdminWindow(*this, iName, "Permissions", {820, 520}, false);
  Splitter = Named(new QSplitter(this), "Splitter");
  PageControlItems = Named(new QTabWidget(Splitter), "PageControlItems");
  PageControlItems->setMinimumWidth(100);

  auto* items = Named(new QWidget(PageControlItems), "TabItems", "Items");
  auto* itemsLayout = new QVBoxLayout(items);
  itemsLayout->setContentsMargins(0, 0, 0, 0);
  BarItems = AdminBar("BarItems", "Items", items);
  MenuItemsNew = AdminAction(*this, "MenuItemsNew", "New", BarItems);
  MenuItemsMaxRecords = Named(new QToolButton(BarItems), "MenuItemsMaxRecords", "Max. Records");
  MenuItemsMaxRecords->setText(LnStr("Max. Records"));
  MenuItemsMaxRecords->setPopupMode(QToolButton::InstantPopup);
  PopupMaxRecords = new QMenu(MenuItemsMaxRecords);
  PopupMaxRecords->setObjectName("PopupMaxRecords");
  MaxRecordsGroup = new QActionGroup(this);
  for (int i = 0; i < kMaxRecords.size(); ++i) {
    QAction* a = AdminAction(*this, "MenuMaxRecords" + kMaxRecords[i], kMaxRecords[i]);
    a->setCheckable(true);
    MaxRecordsGroup->addAction(a);
    PopupMaxRecords->addAction(a);
    // The position in kMaxRecords is captured, not the text, because ChooseMaxRecords works with
    // the index.
    connect(a, &QAction::triggered, this, [this, i] { ChooseMaxRecords(i); });
  }
  MenuItemsMaxRecords->setMenu(PopupMaxRecords);
  BarItems->addWidget(MenuItemsMaxRecords);
  BarItems->addWidget(Named(new QLabel(" " + LnStr("Find") + " ", BarItems), "LabelFind", "Find"));
  EditFind = Named(new QLineEdit(BarItems), "EditFind", "Find");
  EditFind->setFixedWidth(120);
  BarItems->addWidget(EditFind);
  MenuItemsRefresh = AdminAction(*this, "MenuItemsRefresh", "Refresh", BarItems, "F5");
  itemsLayout->addWidget(BarItems);
  GridItems = List("GridItems", {"Item"}, items);
  GridItems->setRootIsDecorated(false);
  GridItems->setSortingEnabled(true);
  GridItems->sortByColumn(kGridItem, Qt::AscendingOrder);
  itemsLayout->addWidget(GridItems, 1);
  PageControlItems->addTab(items, LnStr("Items"));

  auto* trees = Named(new QWidget(PageControlItems), "TabTrees", "Trees");
  auto* treesLayout = new QVBoxLayout(trees);
  treesLayout->setContentsMargins(0, 0, 0, 0);
  BarTrees = AdminBar("BarTrees", "Trees", trees);
  MenuTrees = Named(new QToolButton(BarTrees), "MenuTrees", "Trees");
  MenuTrees->setText(LnStr("Trees"));
  MenuTrees->setPopupMode(QToolButton::InstantPopup);
  PopupTrees = new QMenu(MenuTrees);
  PopupTrees->setObjectName("PopupTrees");
  MenuTrees->setMenu(PopupTrees);
  BarTrees->addWidget(MenuTrees);
  BarTrees->addSeparator();
  MenuTreesExpand = AdminAction(*this, "MenuTreesExpand", "Expand", BarTrees);
  MenuTreesCollapse = AdminAction(*this, "MenuTreesCollapse", "Collapse", BarTrees);
  treesLayout->addWidget(BarTrees);
  TreeItems = List("TreeItems", {"Type", "Name"}, trees);
  TreeItems->setColumnHidden(kTreeType, true);
  // Column 0 is hidden, so the branches and their arrows are drawn in the name column instead.
  TreeItems->setTreePosition(kTreeName);
  treesLayout->addWidget(TreeItems, 1);
  PageControlItems->addTab(trees, LnStr("Trees"));

  auto* right = Named(new QWidget(Splitter), "PanelPermissions");
  right->setMinimumWidth(100);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  BarPermissions = AdminBar("BarPermissions", "Permissions", right);
  MenuPermissionsDelete = AdminAction(*this, "MenuPermissionsDelete", "Delete", BarPermissions);
  rightLayout->addWidget(BarPermissions);
  TreePermissions = List("TreePermissions", {"Sort", "Tree/Item", "Tree", "Item"}, right);
  TreePermissions->setRootIsDecorated(false);
  TreePermissions->setItemsExpandable(false);
  for (int c : {kEntrySort, kEntryTree, kEntryItem}) TreePermissions->setColumnHidden(c, true);
  TreePermissions->setColumnWidth(kEntryCaption, 220);
  // This only lets drag events in; what is accepted and what a drop does is decided in
  // eventFilter.
  TreePermissions->viewport()->setAcceptDrops(true);
  TreePermissions->setDragDropMode(QAbstractItemView::DropOnly);
  rightLayout->addWidget(TreePermissions, 1);
  PopupPermissions = new QMenu(TreePermissions);
  PopupPermissions->setObjectName("PopupPermissions");
  QAction* popupDelete = AdminAction(*this, "MenuPopupPermissionsDelete", "Delete");
  PopupPermissions->addAction(popupDelete);
  // Goes through the bar's action, so both entries and the Delete key take one path.
  connect(popupDelete, &QAction::triggered, MenuPermissionsDelete, &QAction::trigger);
  TreePermissions->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TreePermissions, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& iAt) { PopupPermissions->popup(TreePermissions->viewport()->mapToGlobal(iAt)); });
  layout->addWidget(Splitter, 1);

  AdminOkCancelBar(*this, *layout, ButtonOK, ButtonCancel, true);

  connect(ButtonOK, &QPushButton::clicked, this, &TItemPermissionsForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(MenuItemsNew, &QAction::triggered, this, &TItemPermissionsForm::MenuItemsNewClick);
  connect(MenuItemsRefresh, &QAction::triggered, this, &TItemPermissionsForm::LoadItems);
  connect(EditFind, &QLineEdit::textChanged, this, [this] {
    // Text set before the window shows sends no request; after that, each change of the text does.
    if (isVisible()) LoadItems();
  });
  // Rebuilt each time it opens, so the check mark is at the tree in FTree even after the same
  // entry was clicked twice.
  connect(PopupTrees, &QMenu::aboutToShow, this, &TItemPermissionsForm::UpdateTreesMenu);
  connect(MenuTreesExpand, &QAction::triggered, TreeItems, &QTreeWidget::expandAll);
  connect(MenuTreesCollapse, &QAction::triggered, TreeItems, &QTreeWidget::collapseAll);
  connect(MenuPermissionsDelete, &QAction::triggered, this, &TItemPermissionsForm::MenuPermissionsDeleteClick);
  // The clicked row is not used: the slot takes no arguments and adds the whole selection.
  connect(GridItems, &QTreeWidget::itemDoubleClicked, this, &TItemPermissionsForm::AddItems);
  connect(TreeItems, &QTreeWidget::itemDoubleClicked, this, &TItemPermissionsForm::AddNodes);
  for (QTreeWidget* source : {GridItems, TreeItems}) {
    source->setDragEnabled(true);
    source->setDragDropMode(QAbstractItemView::DragOnly);
    // A drag copies: the source keeps its rows.
    source->setDefaultDropAction(Qt::CopyAction);
    source->installEventFilter(this);
  }
  // Drag and drop events arrive at the viewport, key presses at the list itself, so both are
  // watched.
  TreePermissions->viewport()->installEventFilter(this);
  TreePermissions->installEventFilter(this);

  // The settings: the place, the tab, the lists' columns, the left part's width, the record
  // limit and the tree.
  const client::TIniStore store = model::DataStore();
  const std::string menu = (Section() + "\\Menu").toStdString();
  // Without a stored value index 2 is taken, which is 1000 records. An index outside the list,
  // such as 7, falls back to 0, which is 100.
  FMaxRecords = store.ReadInteger(menu, "MaxRecords", 2);
  if (FMaxRecords < 0 || FMaxRecords >= kMaxRecords.size()) FMaxRecords = 0;
  MaxRecordsGroup->actions()[FMaxRecords]->setChecked(true);
  // May name a tree this dimension does not have; LoadTrees then replaces it.
  FTree = QString::fromStdString(store.ReadString(menu, "Tree", ""));
  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  // The clamp keeps a stored page number within the two tabs.
  PageControlItems->setCurrentIndex(
      std::clamp(filters::ReadSetting(Section() + "\\PageControlItems", "ActivePage", 0), 0, 1));
  filters::LoadColumns(*GridItems->header(), Section() + "\\GridItemsView", 1);
  filters::LoadColumns(*TreeItems->header(), Section() + "\\TreeItems", 1);
  filters::LoadColumns(*TreePermissions->header(), Section() + "\\TreePermissions", kEntryCaption + 1);
  // Hidden again after the columns are loaded, so whatever the settings brought back, the helper
  // columns stay out of sight.
  for (int c : {kEntrySort, kEntryTree, kEntryItem}) TreePermissions->setColumnHidden(c, true);
  // Neither part gets less than 100. In a window 820 wide a stored width of 420 leaves 400 for the
  // permissions; a stored 60 becomes 100 and leaves 720.
  const int left = std::max(filters::ReadSetting(Section() + "\\PageControlItems", "Width", 420), 100);
  Splitter->setSizes({left, std::max(QWidget::width() - left, 100)});
  // Typing goes to the find box once the window runs.
  QTimer::singleShot(0, this, [this] { EditFind->setFocus(); });
}

// Call once after construction and before exec(). The steps run in turn, each waiting for its
// reply, and the window is checked after each. FDimension and FNames are set first because the
// later requests are built from them.
void TItemPermissionsForm::LoadPermissions(const QString& iDimension, const QStringList& iNames) {
  FDimension = iDimension;
  FNames = iNames;
  setWindowTitle(LnStr("Permissions") + ": " + iDimension);
  QPointer<TItemPermissionsForm> self(this);
  client::TCommand command = model::DataCommand();
  command.Input() = client::RecordRequest(client::AdminKind(client::akDimension), {}, iDimension.toStdString());
  int fixed = -1;
  // When the record cannot be read or has no Fixed field, FFixed and the New entry stay as they
  // are.
  if (model::RunDataRequest(command, true, this) && self && command.Table().FindIndex("Fixed", fixed) &&
      command.Table().RecordCount() > 0) {
    FFixed = command.Table().Value(0, fixed).AsBoolean();
    MenuItemsNew->setEnabled(!FFixed);
  }
  if (!self) return;
  LoadItems();
  if (!self) return;
  LoadTrees();
  if (!self) return;
  // Several names may have different entries, so their list starts empty; ButtonOKClick counts on
  // this.
  if (FNames.size() <= 1) LoadEntries();
}

// Reads the items again with the present find text and record limit. On a failed request or a
// reply without the expected fields it returns false and the grid keeps its rows.
bool TItemPermissionsForm::LoadItems() {
  QString keep;
  // Remembered as text, because clear() below deletes the row itself.
  if (QTreeWidgetItem* current = GridItems->currentItem()) keep = current->text(kGridItem);
  client::TCommand command = model::DataCommand();
  command.Input() = {"SHOW ITEMS", client::NameLine("DIMENSION", FDimension.toStdString()),
                     "FIND=" + EditFind->text().toStdString(), "MAXRECORDS=" + kMaxRecords[FMaxRecords].toStdString()};
  QPointer<TItemPermissionsForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return false;
  const client::TCommandTable& reply = command.Table();
  std::vector<int> fields;
  if (!Fields(reply, WithCaptions({"Item"}), fields)) return false;
  GridItems->setUpdatesEnabled(false);
  // With sorting on, the grid would order itself again while it is being filled. Switching it back
  // on sorts once by the column the header shows.
  GridItems->setSortingEnabled(false);
  GridItems->clear();
  QList<QTreeWidgetItem*> rows;
  QTreeWidgetItem* focus = nullptr;
  for (int r = 0; r < reply.RecordCount(); ++r) {
    QStringList texts;
    for (int f : fields) texts << Text(reply, r, f);
    auto* row = new QTreeWidgetItem(texts);
    // The first row with the remembered name gets the focus again. If the new listing no longer
    // has it, the top row is taken.
    if (!focus && !keep.isEmpty() && texts[kGridItem] == keep) focus = row;
    rows << row;
  }
  GridItems->addTopLevelItems(rows);
  GridItems->setSortingEnabled(true);
  GridItems->setUpdatesEnabled(true);
  // Only after sorting is row 0 the one shown at the top.
  if (!focus && GridItems->topLevelItemCount()) focus = GridItems->topLevelItem(0);
  if (focus) GridItems->setCurrentItem(focus);
  return true;
}

void TItemPermissionsForm::LoadTrees() {
  // A failed listing shows nothing and leaves no trees to choose.
  FTrees.clear();
  client::TCommand command = model::DataCommand();
  command.Input() = client::ListRequest(client::AdminKind(client::akTree), {FDimension.toStdString()});
  QPointer<TItemPermissionsForm> self(this);
  int field = -1;
  if (model::RunDataRequest(command, false, this) && self && command.Table().FindIndex("Tree", field))
    for (int r = 0; r < command.Table().RecordCount(); ++r) FTrees << Text(command.Table(), r, field);
  if (!self) return;
  // A remembered tree that is not listed gives way to the first one. With no trees at all FTree
  // keeps its name, and done() saves it again.
  if (!FTrees.isEmpty() && !FTrees.contains(FTree)) FTree = FTrees.front();
  UpdateTreesMenu();
  if (FTrees.contains(FTree))
    LoadTree();
  else
    TreeItems->clear();
}

void TItemPermissionsForm::UpdateTreesMenu() {
  PopupTrees->clear();
  for (int i = 0; i < FTrees.size(); ++i) {
    QAction* a = PopupTrees->addAction(FTrees[i]);
    a->setObjectName("MenuTreesList" + QString::number(i));
    a->setCheckable(true);
    a->setChecked(FTrees[i] == FTree);
    // The action holds a copy of the name, so it does not depend on FTrees keeping its order or
    // content.
    const QString tree = FTrees[i];
    connect(a, &QAction::triggered, this, [this, tree] { ChooseTree(tree); });
  }
}

void TItemPermissionsForm::ChooseTree(const QString& iTree) {
  // Choosing the tree already shown sends no request.
  if (iTree == FTree) return;
  FTree = iTree;
  LoadTree();
}

// Rebuilds the hierarchy from a flat list in which each record carries only its level, so the
// order of the records matters: a parent has to come before its children.
void TItemPermissionsForm::LoadTree() {
  client::TCommand command = model::DataCommand();
  command.Input() = {"SHOW TREE ITEMS", client::NameLine("DIMENSION", FDimension.toStdString()),
                     client::NameLine("TREE", FTree.toStdString())};
  QPointer<TItemPermissionsForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return;
  const client::TCommandTable& reply = command.Table();
  std::vector<int> fields;
  // Checked before the tree is cleared, so a reply without these fields leaves the nodes in place.
  if (!Fields(reply, WithCaptions({"Level", "Type", "Name"}), fields)) return;
  TreeItems->setUpdatesEnabled(false);
  TreeItems->clear();
  // The latest node of every level; a record without a parent there becomes a top node.
  std::vector<QTreeWidgetItem*> latest;
  for (int r = 0; r < reply.RecordCount(); ++r) {
    const int level = int(reply.Value(r, fields[0]).AsDouble());
    QStringList texts;
    // Starts at 1 to leave out the level, so that the texts line up with the list's columns: type,
    // name, captions.
    for (std::size_t f = 1; f < fields.size(); ++f) texts << Text(reply, r, fields[f]);
    // Level n needs a node of level n - 1 in latest, at index n - 2. After levels 1 and 2, latest
    // has two nodes: a level 3 goes under latest[1], while a level 4 (3 > 2) has no parent and
    // becomes a top node. The test also keeps the index below within the vector.
    const bool top = level <= 1 || std::size_t(level - 1) > latest.size();
    auto* node =
        top ? new QTreeWidgetItem(TreeItems, texts) : new QTreeWidgetItem(latest[std::size_t(level - 2)], texts);
    const bool sum = texts[kTreeType] == "Sum";
    node->setIcon(kTreeName, widgets::Picture(widgets::plStudioMenus, sum ? 178 : 211));
    if (sum) Bold(*node);
    const std::size_t depth = top ? 0 : std::size_t(level - 1);
    // Cuts off deeper levels of the branch just left. After levels 1, 2, 3 a second level 2
    // shrinks latest from three nodes to two and takes the place of the first, so a following
    // level 3 goes under the new node.
    latest.resize(depth + 1);
    latest[depth] = node;
  }
  TreeItems->expandAll();
  if (TreeItems->topLevelItemCount()) TreeItems->setCurrentItem(TreeItems->topLevelItem(0));
  TreeItems->setUpdatesEnabled(true);
}

// Fills the right-hand list for the one name. It does not set FTouched, as these entries are not a
// change by the user.
void TItemPermissionsForm::LoadEntries() {
  client::TCommand command = model::DataCommand();
  command.Input() = client::ShowItemPermissionsRequest(FOwner, FDimension.toStdString(), FNames.value(0).toStdString());
  QPointer<TItemPermissionsForm> self(this);
  // The result is kept aside so that the window can be checked before any member is used.
  const bool ok = model::RunDataRequest(command, true, this);
  if (!self) return;
  std::vector<int> fields;
  if (!ok || !Fields(command.Table(), WithCaptions({"Tree", "Item"}), fields)) {
    // An empty list sent back would take the name's entries away.
    NotLoaded(*ButtonOK);
    return;
  }
  const client::TCommandTable& reply = command.Table();
  TreePermissions->setUpdatesEnabled(false);
  for (int r = 0; r < reply.RecordCount(); ++r) {
    QStringList captions;
    // Fields 0 and 1 are the tree and the item; the captions follow from 2 on.
    for (std::size_t f = 2; f < fields.size(); ++f) captions << Text(reply, r, fields[f]);
    Add({Text(reply, r, fields[0]).toStdString(), Text(reply, r, fields[1]).toStdString()}, captions);
  }
  TreePermissions->sortItems(kEntryCaption, Qt::AscendingOrder);
  TreePermissions->setUpdatesEnabled(true);
  if (TreePermissions->topLevelItemCount()) TreePermissions->setCurrentItem(TreePermissions->topLevelItem(0));
}

// Returns the new node, which the list owns, or null when the same entry is already there. The
// node goes to the end; sorting is left to the caller, so that many can be added and sorted once.
QTreeWidgetItem* TItemPermissionsForm::Add(const client::TPermissionEntry& iEntry, const QStringList& iCaptions) {
  for (int i = 0; i < TreePermissions->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* e = TreePermissions->topLevelItem(i);
    if (client::SameEntry({e->text(kEntryTree).toStdString(), e->text(kEntryItem).toStdString()}, iEntry))
      return nullptr;
  }
  const QString tree = QString::fromStdString(iEntry.Tree), item = QString::fromStdString(iEntry.Item);
  // For tree "Region" and item "North" the texts are "1", "Region: North", "Region", "North";
  // without a tree they are "2", "North", "" and "North". The leading number puts tree entries
  // above items.
  QStringList texts{tree.isEmpty() ? "2" : "1", tree.isEmpty() ? item : tree + ": " + item, tree, item};
  texts << iCaptions;
  auto* node = new TEntryNode(TreePermissions, texts);
  // The same two pictures as in the tree: one for sums, the other for items.
  node->setIcon(kEntryCaption, widgets::Picture(widgets::plStudioMenus, tree.isEmpty() ? 211 : 178));
  return node;
}

// Ends what AddItems and AddNodes began. The updates are switched on again before the early
// return, because they are off even when every picked row was a duplicate; in that case FTouched
// does not change either.
void TItemPermissionsForm::Added(QTreeWidgetItem* iLast) {
  TreePermissions->sortItems(kEntryCaption, Qt::AscendingOrder);
  TreePermissions->setUpdatesEnabled(true);
  if (!iLast) return;
  FTouched = true;
  TreePermissions->clearSelection();
  TreePermissions->setCurrentItem(iLast);
}

void TItemPermissionsForm::AddItems() {
  const QList<QTreeWidgetItem*> picked = GridItems->selectedItems();
  if (picked.isEmpty()) return;
  // Comes after the check for an empty selection, since only Added switches the updates back on.
  TreePermissions->setUpdatesEnabled(false);
  QTreeWidgetItem* last = nullptr;
  // An entry from the grid has an empty tree. last keeps the latest row that was really added, and
  // stays null if none was.
  for (const QTreeWidgetItem* p : picked)
    if (QTreeWidgetItem* added = Add({"", p->text(kGridItem).toStdString()}, Captions(*p, kGridCaption1))) last = added;
  Added(last);
}

void TItemPermissionsForm::AddNodes() {
  const QList<QTreeWidgetItem*> picked = TreeItems->selectedItems();
  if (picked.isEmpty()) return;
  TreePermissions->setUpdatesEnabled(false);
  QTreeWidgetItem* last = nullptr;
  for (const QTreeWidgetItem* p : picked) {
    // A sum is stored with its tree, any other node as a plain item. With the tree "Region" a sum
    // "North" gives {"Region", "North"} and an item "Berlin" gives {"", "Berlin"}: the same entry
    // the item grid would give, so Add notices the duplicate across both tabs.
    const bool sum = p->text(kTreeType) == "Sum";
    if (QTreeWidgetItem* added = Add({sum ? FTree.toStdString() : std::string(), p->text(kTreeName).toStdString()},
                                     Captions(*p, kTreeCaption1)))
      last = added;
  }
  Added(last);
}

void TItemPermissionsForm::MenuPermissionsDeleteClick() {
  const QList<QTreeWidgetItem*> gone = TreePermissions->selectedItems();
  if (gone.isEmpty()) return;
  FTouched = true;
  // Deleting a node also takes it out of the list. The list is flat, so no selected node is a
  // child of another and none is deleted twice.
  qDeleteAll(gone);
}

void TItemPermissionsForm::MenuItemsNewClick() {
  // A fixed dimension gets no new items. The call returns once the item window has closed, and
  // only an accepted one goes on.
  if (FFixed || !OpenWindow("DatabaseItemForm.LoadNewItem", {FDimension}, this)) return;
  // Copied at once, as the result text is shared between windows.
  const QString created = DialogResultText();
  client::TCommand command = model::DataCommand();
  command.Input() =
      client::RecordRequest(client::AdminKind(client::akItem), {FDimension.toStdString()}, created.toStdString());
  QPointer<TItemPermissionsForm> self(this);
  // The new item shows even when its record cannot be read: its row stays empty.
  const bool ok = model::RunDataRequest(command, true, this);
  if (!self) return;
  // Off while the row is filled, so it stays at the end and does not move as its texts are set.
  // The next LoadItems switches sorting on again.
  GridItems->setSortingEnabled(false);
  auto* row = new QTreeWidgetItem(GridItems);
  std::vector<int> fields;
  // Only a reply with exactly one record fills the row. The fields are in the grid's column order,
  // so field f goes to column f.
  if (ok && command.Table().RecordCount() == 1 && Fields(command.Table(), WithCaptions({"Item"}), fields))
    for (std::size_t f = 0; f < fields.size(); ++f) row->setText(int(f), Text(command.Table(), 0, fields[f]));
  GridItems->clearSelection();
  GridItems->setCurrentItem(row);
}

void TItemPermissionsForm::ChooseMaxRecords(int iIndex) {
  // Set before LoadItems, which builds its request from it.
  FMaxRecords = iIndex;
  MaxRecordsGroup->actions()[iIndex]->setChecked(true);
  LoadItems();
}

// Reads the hidden tree and item columns, not the shown text: "Region: North" could not be split
// reliably if a name held a colon.
std::vector<client::TPermissionEntry> TItemPermissionsForm::Entries() const {
  std::vector<client::TPermissionEntry> entries;
  for (int i = 0; i < TreePermissions->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* e = TreePermissions->topLevelItem(i);
    entries.push_back({e->text(kEntryTree).toStdString(), e->text(kEntryItem).toStdString()});
  }
  return entries;
}

void TItemPermissionsForm::ButtonOKClick() {
  // Several names start from an empty list: untouched, it would take every name's entries
  // away, so nothing is sent and nothing changes.
  if (FNames.size() > 1 && !FTouched) {
    reject();
    return;
  }
  std::vector<std::string> names;
  for (const QString& n : FNames) names.push_back(n.toStdString());
  client::TCommand command = model::DataCommand();
  // Each name is sent the same full list, not just what was changed.
  command.Input() = client::SetItemPermissionRequest(FOwner, FDimension.toStdString(), names, Entries());
  QPointer<TItemPermissionsForm> self(this);
  // A refusal has been shown; the window closes all the same.
  model::RunDataRequest(command, true, this);
  if (!self) return;
  // Set before accept(), whose signal makes the opener read it. It counts the entries of the list,
  // whatever the number of names.
  FResultNumber = TreePermissions->topLevelItemCount();
  accept();
}

bool TItemPermissionsForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  const QEvent::Type type = iEvent->type();
  // A drop from the item grid or the tree takes the source's selection: the list itself
  // moves nothing.
  if (iWatched == TreePermissions->viewport() &&
      (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
    // Drag enter and drag move events derive from the drop event, so the cast holds for all three
    // types.
    auto* drop = static_cast<QDropEvent*>(iEvent);
    const QObject* from = drop->source();
    // A drag from another program has no source object and is turned down here too.
    if (from != GridItems && from != TreeItems) {
      drop->ignore();
      // True keeps the list's own drop handling out, for refused drags as well as accepted ones.
      return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
      if (from == GridItems)
        AddItems();
      else
        AddNodes();
      // The rows are copied by now. With no action reported back, the source view has no move to
      // complete and removes nothing.
      drop->setDropAction(Qt::IgnoreAction);
    }
    return true;
  }
  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(iEvent);
    const bool plain = key->modifiers() == Qt::NoModifier;
    // Key presses with a modifier are left to the list.
    if (iWatched == TreePermissions && plain && key->key() == Qt::Key_Delete) {
      MenuPermissionsDelete->trigger();
      return true;
    }
    // Enter on a list is its double click.
    if ((iWatched == GridItems || iWatched == TreeItems) && plain &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      if (iWatched == GridItems)
        AddItems();
      else
        AddNodes();
      return true;
    }
  }
  return QDialog::eventFilter(iWatched, iEvent);
}

// Reached by keys the focused control did not use. QDialog would reject on Escape and click a
// default button on Enter, so these are accepted here and go no further.
void TItemPermissionsForm::keyPressEvent(QKeyEvent* iEvent) {
  // Neither Enter nor Escape closes the window: its buttons do.
  if (iEvent->key() == Qt::Key_Escape || iEvent->key() == Qt::Key_Return || iEvent->key() == Qt::Key_Enter) {
    iEvent->accept();
    return;
  }
  QDialog::keyPressEvent(iEvent);
}

// Called for OK and Cancel alike, so the layout, the record limit and the chosen tree are kept
// either way. The sections and keys are those the constructor reads.
void TItemPermissionsForm::done(int iResult) {
  filters::SavePlace(*this, Section());
  filters::SaveColumns(*GridItems->header(), Section() + "\\GridItemsView");
  filters::SaveColumns(*TreeItems->header(), Section() + "\\TreeItems");
  filters::SaveColumns(*TreePermissions->header(), Section() + "\\TreePermissions");
  client::TIniStore store = model::DataStore();
  const std::string section = Section().toStdString();
  // The width and the page are read before QDialog::done hides the window.
  store.WriteInteger(section + "\\PageControlItems", "Width", PageControlItems->width());
  store.WriteInteger(section + "\\PageControlItems", "ActivePage", PageControlItems->currentIndex());
  store.WriteInteger(section + "\\Menu", "MaxRecords", FMaxRecords);
  store.WriteString(section + "\\Menu", "Tree", FTree.toStdString());
  model::SaveDataStore(store);
  QDialog::done(iResult);
}

// Both classes share all the behaviour here; poUser gives the user window, any other owner the
// role window.
TItemPermissionsForm* NewItemPermissionsForm(client::TPermissionOwner iOwner, QWidget* iParent) {
  if (iOwner == client::poUser) return new TDatabaseItemUserPermissionsForm(iParent);
  return new TDatabaseItemRolePermissionsForm(iParent);
}

// Registers one opener for each kind of owner. Each expects the dimension first and then at least
// one name; with fewer it answers false without making a window.
void InstallItemPermissionsWindows() {
  for (const client::TPermissionOwner owner : {client::poUser, client::poRole})
    SetOpener(owner == client::poUser ? "DatabaseItemUserPermissionsForm.LoadPermissions"
                                      : "DatabaseItemRolePermissionsForm.LoadPermissions",
              [owner](const QStringList& iNames, QWidget* iParent) {
                if (iNames.size() < 2) return false;
                QPointer<TItemPermissionsForm> form = NewItemPermissionsForm(owner, iParent);
                // mid(1) drops the dimension: {"Product", "Ann", "Bob"} loads Product for Ann and
                // Bob, who as two names start with an empty list.
                form->LoadPermissions(iNames.front(), iNames.mid(1));
                // The window may have been destroyed while its lists were loading.
                if (!form) return false;
                // The window is gone once it ran: its number is taken as it closes.
                int number = 0;
                // The handler writes to a local variable by reference. That holds because it runs
                // inside exec() below, while this function is still waiting.
                QObject::connect(form, &QDialog::accepted, form,
                                 [&number, form] { number = form->DialogResultNumber(); });
                if (form->exec() != QDialog::Accepted) return false;
                // Written only after OK, so a cancelled window leaves the shared result text as it
                // was.
                DialogResultText() = QString::number(number);
                return true;
              });
}

}  // namespace zelq::studio

/*
 * Lets the user put together the groups that narrow a field: single items of a dimension, sums of
 * a tree, or filters of the frame. The left side offers the candidates, filled by commands to the
 * server and from the frame's components; the right side collects the chosen groups by double
 * click or drag. The groups list is itself the store: its hidden columns hold the parts of each
 * group, which Groups reads back and DoOK writes to the field. LoadGroups has to run before the
 * dialog is shown, as it finds the table and its dimensions, on which everything on the left
 * depends. Page, dimension, tree and record limit are remembered between openings.
 */
#include "zelq/studio/GroupsForm.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "zelq/client/Command.h"
#include "zelq/model/Filter.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

const char* const kMaxRecords[] = {"100", "500", "1000", "5000", "10000", "50000", "100000"};
// An index into the list above, which makes the default "1000". The editor store also remembers
// the index and not the text, so an entry inserted further up would change what a remembered
// choice means.
constexpr int kMaxRecordsDefault = 2;
const std::string kSection = "Form\\EditorGroupsForm";

// A static inside the function is made on first use, so a server can be set while other static
// objects are still being built.
std::function<TGroupsServer()>& ServerOf() {
  static std::function<TGroupsServer()> server;
  return server;
}

std::string S(const QString& iText) { return iText.toStdString(); }
QString Q(const std::string& iText) { return QString::fromStdString(iText); }

// Ignores case and blanks at either end, whereas ContainsText ignores case only.
bool SameText(const QString& iA, const QString& iB) {
  return iA.trimmed().compare(iB.trimmed(), Qt::CaseInsensitive) == 0;
}

bool ContainsText(const QStringList& iList, const QString& iText) {
  for (const QString& s : iList)
    if (s.compare(iText, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The table holds every field named, else it is no answer of the kind asked for.
bool HasFields(const client::TCommandTable& iTable, const QStringList& iFields) {
  // FindIndex answers a negative index for a missing field, which must not be used to read a value
  // later.
  for (const QString& f : iFields)
    if (iTable.FindIndex(S(f)) < 0) return false;
  return true;
}

// The field names of the server's table, "Caption1" to "Caption10"; the column titles made by
// WithCaptions are written with a blank instead.
QStringList CaptionFields() {
  QStringList fields;
  for (int i = 1; i <= 10; ++i) fields << "Caption" + QString::number(i);
  return fields;
}

// Rows sorted by their text without case, as the studio's lists sort.
class TSortedItem : public QTreeWidgetItem {
public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Compares by the column the tree is sorted by, and by the first column for an item that is in
  // no tree. Ignoring case puts "apple" before "Banana", which a plain comparison would reverse.
  bool operator<(const QTreeWidgetItem& iOther) const override {
    const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
    return text(c).compare(iOther.text(c), Qt::CaseInsensitive) < 0;
  }
};

// The captions are translated here, so callers pass them untranslated. The list can be dragged
// from but not dropped on, and several rows can be selected for one drag.
QTreeWidget* NewList(const QString& iName, const QStringList& iCaptions, QWidget* iParent) {
  auto* list = Named(new QTreeWidget(iParent), iName);
  QStringList captions;
  for (const QString& c : iCaptions) captions << LnStr(c);
  list->setHeaderLabels(captions);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setDragEnabled(true);
  list->setDragDropMode(QAbstractItemView::DragOnly);
  list->setUniformRowHeights(true);
  return list;
}

// These titles stand until SetCaptions replaces them with the dimension's own.
QStringList WithCaptions(QStringList iFirst) {
  for (int i = 1; i <= 10; ++i) iFirst << "Caption " + QString::number(i);
  return iFirst;
}

QVBoxLayout* Column(QWidget* iWidget) {
  auto* layout = new QVBoxLayout(iWidget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  return layout;
}

void FocusFirst(QTreeWidget& iList) {
  if (iList.topLevelItemCount() > 0) iList.setCurrentItem(iList.topLevelItem(0));
}

// A sub-menu button of a bar whose entries are a list, the current one marked.
QToolButton* ListButton(QToolBar* iBar, const QString& iName, const QString& iCaption,
                        std::function<QStringList()> iEntries, std::function<QString()> iCurrent,
                        std::function<void(const QString&)> iPick) {
  auto* button = Named(new QToolButton(iBar), iName, iCaption);
  button->setText(LnStr(iCaption));
  button->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(button);
  menu->setObjectName(iName + "List");
  button->setMenu(menu);
  // The entries are built anew each time the menu opens, so they follow lists that change after
  // the button was made. The callbacks are copied into the handler and outlive this call.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, iEntries, iCurrent, iPick] {
    menu->clear();
    const QString current = iCurrent();
    // Each entry named by its place, so that the driver reaches it.
    for (const QString& entry : iEntries()) {
      QAction* a = menu->addAction(entry);
      // Counts from 0, as the action is already in the menu: the first entry of MenuTreesTrees is
      // called MenuTreesTreesList0.
      a->setObjectName(menu->objectName() + QString::number(menu->actions().size() - 1));
      a->setCheckable(true);
      a->setChecked(entry == current);
      QObject::connect(a, &QAction::triggered, menu, [iPick, entry] { iPick(entry); });
    }
  });
  iBar->addWidget(button);
  return button;
}

}  // namespace

void SetGroupsServer(std::function<TGroupsServer()> iServer) { ServerOf() = std::move(iServer); }

// Asks the registered function anew on each call; without one it answers an empty server, which
// Lookup turns into no lookup.
TGroupsServer GroupsServer() { return ServerOf() ? ServerOf()() : TGroupsServer(); }

// The one text the user sees for a group. A Tree group of Place, World and Europe reads "Place:
// World (Europe)", an Item group "Place: Paris", and a filter its bare name.
QString TGroup::Text() const {
  if (Kind == "Tree") return Parameter1 + ": " + Parameter2 + " (" + Parameter3 + ")";
  if (Kind == "Item") return Parameter1 + ": " + Parameter2;
  return Parameter1;
}

// Decides what counts as a duplicate: kind and all three parameters, regardless of case and outer
// blanks.
bool TGroup::Same(const TGroup& iOther) const {
  return SameText(Kind, iOther.Kind) && SameText(Parameter1, iOther.Parameter1) &&
         SameText(Parameter2, iOther.Parameter2) && SameText(Parameter3, iOther.Parameter3);
}

std::optional<TGroup> GroupOf(const QVariantMap& iItem) {
  const QString dimension = iItem.value("Dimension").toString(), tree = iItem.value("Tree").toString(),
                item = iItem.value("Item").toString(), filter = iItem.value("Filter").toString();
  // Tree has to be tested first: a tree entry carries an Item as well and would otherwise be taken
  // for a plain item.
  if (!tree.isEmpty()) return TGroup{"Tree", dimension, tree, item};
  if (!item.isEmpty()) return TGroup{"Item", dimension, item, {}};
  if (!filter.isEmpty()) return TGroup{"Filter", filter, {}, {}};
  // An entry with none of the three names no group, and LoadGroups leaves it out.
  return std::nullopt;
}

// The reverse of GroupOf. Only the keys of the group's own kind are written, so a group read and
// written again gives a map that DoOK can compare with the stored one.
QVariantMap ItemOf(const TGroup& iGroup) {
  if (iGroup.Kind == "Tree")
    return {{"Dimension", iGroup.Parameter1}, {"Tree", iGroup.Parameter2}, {"Item", iGroup.Parameter3}};
  if (iGroup.Kind == "Item") return {{"Dimension", iGroup.Parameter1}, {"Item", iGroup.Parameter2}};
  return {{"Filter", iGroup.Parameter1}};
}

// ---- the groups list ----

void TGroupsList::dragEnterEvent(QDragEnterEvent* iEvent) {
  // The source is null when the drag comes from another program or from something that is no
  // widget; Takes gets that null and has to cope with it.
  if (Takes && Takes(qobject_cast<QWidget*>(iEvent->source())))
    iEvent->acceptProposedAction();
  else
    iEvent->ignore();
}

// Answered in the same way as entering, so that the tree widget's own rules for drops do not come
// into play while the pointer moves.
void TGroupsList::dragMoveEvent(QDragMoveEvent* iEvent) {
  if (Takes && Takes(qobject_cast<QWidget*>(iEvent->source())))
    iEvent->acceptProposedAction();
  else
    iEvent->ignore();
}

void TGroupsList::dropEvent(QDropEvent* iEvent) {
  auto* source = qobject_cast<QWidget*>(iEvent->source());
  if (!Takes || !Takes(source)) {
    iEvent->ignore();
    return;
  }
  // The base class is left out, so Qt inserts no rows of its own. Dropped reads the selection of
  // the source list, and the data carried by the drag is not used.
  iEvent->acceptProposedAction();
  if (Dropped) Dropped(source);
}

// Delete triggers the action attached to the list under the name MenuGroupsDelete, so key, button
// and popup share one path. Delete held with a modifier goes to the base class.
void TGroupsList::keyPressEvent(QKeyEvent* iEvent) {
  if (iEvent->key() == Qt::Key_Delete && iEvent->modifiers() == Qt::NoModifier) {
    for (QAction* a : actions())
      if (a->objectName() == "MenuGroupsDelete") a->trigger();
    return;
  }
  QTreeWidget::keyPressEvent(iEvent);
}

// ---- the dialog ----

TEditorGroupsForm::TEditorGroupsForm(model::IUserPrompt& iPrompt, TGroupsServer iServer, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorGroupsForm", "Groups", iPrompt, iParent), FServer(iServer) {
  setMinimumSize(400, 300);
  resize(820, 500);
  SplitterLeft = Named(new QSplitter(this), "SplitterLeft");
  layout()->addWidget(SplitterLeft);
  // The left side: what groups can be made of.
  PanelLeft = Named(new QWidget, "PanelLeft");
  QVBoxLayout* left = Column(PanelLeft);
  auto* barDimensions = Named(new QToolBar(PanelLeft), "BarDimensions", "Dimensions");
  barDimensions->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Both menus set the same FDimension, so an entry is marked in a menu only if the current
  // dimension is one of its own.
  auto pickDimension = [this](const QString& iDimension) { ChooseDimension(iDimension); };
  auto currentDimension = [this] { return FDimension; };
  MenuDimensionsDimensions = ListButton(
      barDimensions, "MenuDimensionsDimensions", "Dimensions", [this] { return FDimensions; }, currentDimension,
      pickDimension);
  MenuDimensionsConverts = ListButton(
      barDimensions, "MenuDimensionsConverts", "Converts", [this] { return FConverts; }, currentDimension,
      pickDimension);
  left->addWidget(barDimensions);
  LabelDimension = Named(new QLabel(PanelLeft), "LabelDimension");
  QFont bold = LabelDimension->font();
  bold.setBold(true);
  LabelDimension->setFont(bold);
  left->addWidget(LabelDimension);
  PageControlDimensions = Named(new QTabWidget(PanelLeft), "PageControlDimensions");
  left->addWidget(PageControlDimensions, 1);
  // Items.
  TabItems = Named(new QWidget, "TabItems", "Items");
  QVBoxLayout* items = Column(TabItems);
  auto* barItems = Named(new QToolBar(TabItems), "BarItems", "Items");
  barItems->addWidget(new QLabel(LnStr("Max. Records") + " "));
  EditMaxRecords = Named(new QComboBox(barItems), "EditMaxRecords", "Max. Records");
  for (const char* entry : kMaxRecords) EditMaxRecords->addItem(entry);
  barItems->addWidget(EditMaxRecords);
  barItems->addSeparator();
  barItems->addWidget(new QLabel(LnStr("Find") + " "));
  EditFind = Named(new QLineEdit(barItems), "EditFind", "Find");
  EditFind->setClearButtonEnabled(true);
  barItems->addWidget(EditFind);
  items->addWidget(barItems);
  GridItemsView = NewList("GridItemsView", WithCaptions({"Item"}), TabItems);
  GridItemsView->setRootIsDecorated(false);
  // Leaves Item and the first caption in sight; the other captions are filled all the same, and
  // the user's layout may bring them back.
  for (int c = 2; c <= 10; ++c) GridItemsView->setColumnHidden(c, true);
  GridItemsView->setColumnWidth(0, 180);
  items->addWidget(GridItemsView, 1);
  PageControlDimensions->addTab(TabItems, LnStr("Items"));
  // Trees.
  TabTrees = Named(new QWidget, "TabTrees", "Trees");
  QVBoxLayout* trees = Column(TabTrees);
  auto* barTrees = Named(new QToolBar(TabTrees), "BarTrees", "Trees");
  barTrees->setToolButtonStyle(Qt::ToolButtonTextOnly);
  MenuTreesTrees = ListButton(
      barTrees, "MenuTreesTrees", "Trees", [this] { return FTrees; }, [this] { return FTree; },
      [this](const QString& iTree) { ChooseTree(iTree); });
  MenuTreesExpand = barTrees->addAction(LnStr("Expand"));
  MenuTreesExpand->setObjectName("MenuTreesExpand");
  MenuTreesCollapse = barTrees->addAction(LnStr("Collapse"));
  MenuTreesCollapse->setObjectName("MenuTreesCollapse");
  trees->addWidget(barTrees);
  TreeItems = NewList("TreeItems", WithCaptions({"Type", "Name"}), TabTrees);
  TreeItems->setExpandsOnDoubleClick(false);
  // Type stays filled although hidden: AddFrom reads from this column whether a node is a sum or
  // an item.
  TreeItems->setColumnHidden(0, true);
  // The branches stand in the Name column, the Type column being hidden.
  TreeItems->setTreePosition(1);
  TreeItems->setColumnWidth(1, 240);
  // Column 0 is Type, 1 is Name and 2 the first caption, so the further captions begin at 3, one
  // place later than in the items list.
  for (int c = 3; c <= 11; ++c) TreeItems->setColumnHidden(c, true);
  trees->addWidget(TreeItems, 1);
  connect(MenuTreesExpand, &QAction::triggered, TreeItems, &QTreeView::expandAll);
  connect(MenuTreesCollapse, &QAction::triggered, TreeItems, &QTreeView::collapseAll);
  PageControlDimensions->addTab(TabTrees, LnStr("Trees"));
  // Filters.
  TabFilters = Named(new QWidget, "TabFilters", "Filters");
  QVBoxLayout* filters = Column(TabFilters);
  GridFiltersView = NewList("GridFiltersView", {"Filter", "Reference", "Kind"}, TabFilters);
  GridFiltersView->setRootIsDecorated(false);
  GridFiltersView->setColumnWidth(0, 140);
  GridFiltersView->setColumnWidth(1, 160);
  filters->addWidget(GridFiltersView, 1);
  PageControlDimensions->addTab(TabFilters, LnStr("Filters"));
  SplitterLeft->addWidget(PanelLeft);
  // The right side: the groups.
  PanelRight = Named(new QWidget, "PanelRight");
  QVBoxLayout* right = Column(PanelRight);
  auto* barGroups = Named(new QToolBar(PanelRight), "BarGroups", "Groups");
  barGroups->setToolButtonStyle(Qt::ToolButtonTextOnly);
  MenuGroupsDelete = barGroups->addAction(LnStr("Delete"));
  MenuGroupsDelete->setObjectName("MenuGroupsDelete");
  right->addWidget(barGroups);
  TreeGroups = Named(new TGroupsList(PanelRight), "TreeGroups");
  TreeGroups->setHeaderLabels({LnStr("Sort"), LnStr("Kind"), LnStr("Parameter 1"), LnStr("Parameter 2"),
                               LnStr("Parameter 3"), LnStr("Tree/Item/Filter")});
  // The first five columns are the data of each group, of which Groups reads 1 to 4; only column 5
  // with the composed text is meant for the eye, and the list is sorted by it.
  for (int c = 0; c < 5; ++c) TreeGroups->setColumnHidden(c, true);
  TreeGroups->setRootIsDecorated(false);
  TreeGroups->setSelectionMode(QAbstractItemView::ExtendedSelection);
  TreeGroups->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeGroups->setAcceptDrops(true);
  TreeGroups->setDragDropMode(QAbstractItemView::DropOnly);
  TreeGroups->setSortingEnabled(true);
  TreeGroups->sortByColumn(5, Qt::AscendingOrder);
  // Attaching the action is what lets the list's keyPressEvent find it among its own actions.
  TreeGroups->addAction(MenuGroupsDelete);
  TreeGroups->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* popup = new QMenu(TreeGroups);
  popup->setObjectName("PopupGroups");
  QAction* popupDelete = popup->addAction(LnStr("Delete"));
  popupDelete->setObjectName("MenuPopupGroupsDelete");
  // The popup entry only passes the click on to the button's action, so the deletion is connected
  // in one place.
  connect(popupDelete, &QAction::triggered, MenuGroupsDelete, &QAction::trigger);
  connect(TreeGroups, &QWidget::customContextMenuRequested, popup,
          [this, popup](const QPoint& iAt) { popup->popup(TreeGroups->viewport()->mapToGlobal(iAt)); });
  // Accepts a drag from one of the three lists on the left of this dialog and from nowhere else;
  // AddFrom tells them apart by the same pointers.
  TreeGroups->Takes = [this](QWidget* iSource) {
    return iSource && (iSource == GridItemsView || iSource == TreeItems || iSource == GridFiltersView);
  };
  TreeGroups->Dropped = [this](QWidget* iSource) { AddFrom(iSource); };
  right->addWidget(TreeGroups, 1);
  SplitterLeft->addWidget(PanelRight);
  SplitterLeft->setStretchFactor(0, 3);
  SplitterLeft->setStretchFactor(1, 2);
  connect(MenuGroupsDelete, &QAction::triggered, this, [this] { DeleteSelected(); });
  // A double click adds what is selected there.
  for (QTreeWidget* source : {GridItemsView, TreeItems, GridFiltersView})
    connect(source, &QTreeWidget::itemDoubleClicked, this, [this, source] { AddFrom(source); });
  // The buttons at the bottom right.
  AddDialogButtons(*this, {ButtonOK, ButtonCancel}, true);
  // What the last opening left.
  KeepDialogLayout(*this, {GridItemsView, GridFiltersView, TreeItems}, SplitterLeft, false);
  const client::TIniStore store = inspector::LoadEditorStore();
  // The first opening stands in the middle of the screen, not over the window that opened it.
  if (!store.SectionExists(kSection))
    if (const QScreen* screen = iParent ? iParent->screen() : QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  // The stored page is checked against the tabs, as the store may hold a number that does not fit.
  const int page = store.ReadInteger(kSection, "Form\\ActivePage", 0);
  if (page >= 0 && page < PageControlDimensions->count()) PageControlDimensions->setCurrentIndex(page);
  const int maxRecords = store.ReadInteger(kSection, "Menu\\MaxRecords", kMaxRecordsDefault);
  EditMaxRecords->setCurrentIndex(maxRecords >= 0 && maxRecords < EditMaxRecords->count() ? maxRecords
                                                                                          : kMaxRecordsDefault);
  // The remembered dimension need not exist in the table opened next. It is kept nevertheless, and
  // DimensionValid decides after LoadGroups whether it can be used.
  FDimension = Q(store.ReadString(kSection, "Menu\\Dimension", ""));
  FTree = Q(store.ReadString(kSection, "Menu\\Tree", ""));
  // Connected after the stored choice has been set, and held back by FLoaded as well, so that no
  // command is sent before LoadGroups knows the dimensions.
  connect(EditMaxRecords, &QComboBox::currentIndexChanged, this, [this] {
    if (FLoaded) LoadItems();
  });
  connect(EditFind, &QLineEdit::textChanged, this, [this] {
    if (FLoaded) LoadItems();
  });
  UpdateLabel();
}

TEditorGroupsForm::~TEditorGroupsForm() = default;

// Answers nothing without both a runner and a connection; the callers then leave out what they
// would have asked the server for.
std::optional<inspector::TLookup> TEditorGroupsForm::Lookup() const {
  if (!FServer.Runner || !FServer.Connection) return std::nullopt;
  return inspector::TLookup{*FServer.Runner, *FServer.Connection, inspector::hpStudioRules};
}

// The order matters: the dimensions come first, since DimensionValid needs them for the items, the
// trees and the label. The groups already stored in the field are put in last.
void TEditorGroupsForm::LoadGroups(const model::TInspectorTarget& iField, const QString& iProperty) {
  FField = iField;
  FProperty = iProperty;
  // The table of the grid the field belongs to: an item's own holder, or the nearest holder
  // above a field that is a component of its own (a table view's column, a vertical table's row).
  FTable.clear();
  // The search starts at the component itself and stops at the first one whose class has a Table
  // property, even if that property is empty. FTable then stays blank and no dimensions are asked
  // for.
  for (model::TComponent* c = iField.Component(); c; c = c->ParentComponent())
    if (c->Class().Find("Table")) {
      FTable = c->Value("Table").toString();
      break;
    }
  FDimensions.clear();
  FConverts.clear();
  if (const auto lookup = Lookup(); lookup && !FTable.trimmed().isEmpty()) {
    FDimensions = inspector::LoadTableDimensions(*lookup, FTable);
    FConverts = inspector::LoadTableDateDimensions(*lookup, FTable);
  }
  LoadItems();
  LoadTreePage();
  UpdateLabel();
  FillFilters();
  TreeGroups->clear();
  // Goes through AddNode and not AddGroup, so groups stored twice are shown twice and an OK
  // without changes does not drop one.
  for (const QVariant& item : iField.Value(iProperty).toList())
    if (const auto group = GroupOf(item.toMap())) AddNode(*group);
  FocusFirst(*TreeGroups);
  // From here on a change of the Find text or of the record limit loads the items again.
  FLoaded = true;
}

// The dimension may come from either menu. Case is ignored, so a remembered name still matches if
// only its case has changed.
bool TEditorGroupsForm::DimensionValid() const {
  return !FDimension.isEmpty() && (ContainsText(FDimensions, FDimension) || ContainsText(FConverts, FDimension));
}

bool TEditorGroupsForm::TreeValid() const { return !FTree.isEmpty() && ContainsText(FTrees, FTree); }

// A remembered dimension that this table lacks leaves the label empty, in step with the empty
// items list.
void TEditorGroupsForm::UpdateLabel() { LabelDimension->setText(DimensionValid() ? FDimension : QString()); }

// iFirst is the list column of the first caption: 1 in the items list, where only Item comes
// before it, and 2 in the tree, after Type and Name.
void TEditorGroupsForm::SetCaptions(QTreeWidget& iList, int iFirst) {
  const auto lookup = Lookup();
  if (!lookup) return;
  const std::array<QString, 10> captions = inspector::LoadDimensionCaptions(*lookup, FDimension);
  QTreeWidgetItem* header = iList.headerItem();
  for (int i = 0; i < 10; ++i) header->setText(iFirst + i, captions[std::size_t(i)]);
}

// Asks the server for the items of the dimension that match the Find text, up to the chosen limit.
// The search is made by the server and not in the rows at hand, so it also finds items beyond the
// limit of the last load.
void TEditorGroupsForm::LoadItems() {
  if (!DimensionValid()) {
    GridItemsView->clear();
    return;
  }
  const auto lookup = Lookup();
  if (!lookup) return;
  SetCaptions(*GridItemsView, 1);
  client::TCommand command(*FServer.Connection, true);
  command.Input() = {"SHOW ITEMS", "DIMENSION=[" + S(FDimension) + "]", "FIND=" + S(EditFind->text()),
                     "MAXRECORDS=" + S(EditMaxRecords->currentText())};
  if (!FServer.Runner->Run(command, true)) return;
  const client::TCommandTable& table = command.Table();
  // Checked before the list is cleared and before the indexes below are collected, so none of
  // those can be negative.
  if (!HasFields(table, QStringList{"Item"} + CaptionFields())) return;
  // The rows go in unsorted and are sorted once at the end, not again for each row.
  GridItemsView->setSortingEnabled(false);
  GridItemsView->clear();
  // Maps list columns to table columns: fields[0] is Item and fields[1] to fields[10] are the
  // captions, in whatever order the server sends them.
  std::vector<int> fields{table.FindIndex("Item")};
  for (const QString& f : CaptionFields()) fields.push_back(table.FindIndex(S(f)));
  QList<QTreeWidgetItem*> rows;
  for (int r = 0; r < table.RecordCount(); ++r) {
    auto* row = new TSortedItem;
    for (std::size_t c = 0; c < fields.size(); ++c) row->setText(int(c), Q(table.Value(r, fields[c]).AsString()));
    rows << row;
  }
  GridItemsView->addTopLevelItems(rows);
  GridItemsView->setSortingEnabled(true);
  GridItemsView->sortByColumn(0, Qt::AscendingOrder);
  FocusFirst(*GridItemsView);
}

void TEditorGroupsForm::LoadTreePage() {
  if (!DimensionValid()) return;
  const auto lookup = Lookup();
  FTrees = lookup ? inspector::LoadTrees(*lookup, FDimension) : QStringList();
  // A tree of the same name is kept when the dimension changes; otherwise the first tree is taken,
  // so that the page shows something at once.
  if (!TreeValid() && !FTrees.isEmpty()) FTree = FTrees.front();
  SetCaptions(*TreeItems, 2);
  if (TreeValid())
    LoadTreeItems();
  else
    TreeItems->clear();
}

// Builds the tree from flat rows that carry a level, with each parent coming before its children.
void TEditorGroupsForm::LoadTreeItems() {
  if (!FServer.Runner || !FServer.Connection) return;
  client::TCommand command(*FServer.Connection, true);
  command.Input() = {"SHOW TREE ITEMS", "DIMENSION=[" + S(FDimension) + "]", "TREE=[" + S(FTree) + "]"};
  if (!FServer.Runner->Run(command, true)) return;
  const client::TCommandTable& table = command.Table();
  if (!HasFields(table, QStringList{"Level", "Type", "Name"} + CaptionFields())) return;
  TreeItems->clear();
  const int level = table.FindIndex("Level"), type = table.FindIndex("Type");
  std::vector<int> fields{table.FindIndex("Name")};
  for (const QString& f : CaptionFields()) fields.push_back(table.FindIndex(S(f)));
  // The last node of each level; a row hangs under the nearest shallower one.
  std::vector<QTreeWidgetItem*> last;
  QFont bold = TreeItems->font();
  bold.setBold(true);
  for (int r = 0; r < table.RecordCount(); ++r) {
    // A level below 1 is taken as 1, as the depth is used as a size and, less one, as an index.
    const int depth = std::max(1, int(table.Number(r, level)));
    const QString kind = Q(table.Value(r, type).AsString());
    const bool sum = kind.compare("Sum", Qt::CaseInsensitive) == 0;
    QTreeWidgetItem* parent = nullptr;
    // With levels 1, 2, 3, 2 the fourth row starts at d = 1 and hangs under the first. When a
    // level is skipped, as in 1, 3, the search ends at the last known node and the row hangs under
    // level 1.
    for (int d = std::min(depth - 1, int(last.size())); d >= 1 && !parent; --d) parent = last[std::size_t(d - 1)];
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeItems);
    node->setData(0, Qt::DisplayRole, LnStr(sum ? "Sum" : "Item"));
    // The translated word is for display; the plain one kept in UserRole is what AddFrom compares,
    // so the choice does not depend on the language.
    node->setData(0, Qt::UserRole, sum ? "Sum" : "Item");
    // Shifted by one, because column 0 holds the type.
    for (std::size_t c = 0; c < fields.size(); ++c) node->setText(int(c) + 1, Q(table.Value(r, fields[c]).AsString()));
    node->setIcon(1, widgets::Picture(widgets::plStudioMenus, sum ? 178 : 211));
    if (sum)
      for (int c = 0; c < TreeItems->columnCount(); ++c) node->setFont(c, bold);
    // Cutting back to the row's depth forgets deeper nodes of the branch before, which would
    // otherwise become parents in the wrong branch. When levels are skipped, the places in between
    // are filled with null, which the search for the parent steps over.
    last.resize(std::size_t(depth));
    last[std::size_t(depth - 1)] = node;
  }
  FocusFirst(*TreeItems);
  TreeItems->expandAll();
}

// Lists the filters of the field's own frame, but only those on items or on trees; a field without
// a frame gets an empty list.
void TEditorGroupsForm::FillFilters() {
  GridFiltersView->clear();
  model::TFrame* frame = FField.Frame();
  if (!frame) return;
  for (model::TComponent* c : frame->Tree()) {
    const model::IFilter* filter = model::FilterOf(c);
    if (!filter || (filter->FilterKind() != model::fkItemsFilter && filter->FilterKind() != model::fkTreeFilter))
      continue;
    auto* row = new QTreeWidgetItem(GridFiltersView);
    row->setText(0, c->Name());
    row->setText(1, filter->FilterReference());
    row->setText(2, model::FilterKindCaption(c));
  }
  FocusFirst(*GridFiltersView);
}

// Picking the current dimension again sends no commands. LoadTreePage may change the tree as well,
// if the new dimension lacks the one shown.
void TEditorGroupsForm::ChooseDimension(const QString& iDimension) {
  if (iDimension == FDimension) return;
  FDimension = iDimension;
  UpdateLabel();
  LoadItems();
  LoadTreePage();
}

// Only the nodes are loaded, since the trees on offer and the captions belong to the dimension,
// which stays.
void TEditorGroupsForm::ChooseTree(const QString& iTree) {
  if (iTree == FTree) return;
  FTree = iTree;
  LoadTreeItems();
}

// Moving the combo box is enough: its signal loads the items again. An index outside the list is
// ignored.
void TEditorGroupsForm::ChooseMaxRecords(int iIndex) {
  if (iIndex >= 0 && iIndex < EditMaxRecords->count()) EditMaxRecords->setCurrentIndex(iIndex);
}

// Writes the parts of the group into columns 1 to 4, where Groups and AddGroup read them back, so
// the order here and there has to agree. Duplicates are not looked for.
void TEditorGroupsForm::AddNode(const TGroup& iGroup) {
  auto* node = new TSortedItem;
  const int sort = iGroup.Kind == "Tree" ? 1 : iGroup.Kind == "Item" ? 2 : 3;
  node->setText(0, QString::number(sort));
  node->setText(1, iGroup.Kind);
  node->setText(2, iGroup.Parameter1);
  node->setText(3, iGroup.Parameter2);
  node->setText(4, iGroup.Parameter3);
  node->setText(5, iGroup.Text());
  node->setIcon(5, widgets::Picture(widgets::plStudioMenus, sort == 1 ? 178 : sort == 2 ? 211 : 185));
  TreeGroups->addTopLevelItem(node);
}

// Answers the new node, or null if an equal group is already in the list.
QTreeWidgetItem* TEditorGroupsForm::AddGroup(const TGroup& iGroup) {
  for (const TGroup& g : Groups())
    if (g.Same(iGroup)) return nullptr;
  AddNode(iGroup);
  // The list is sorted: the new node is the one that holds the group.
  for (int i = 0; i < TreeGroups->topLevelItemCount(); ++i) {
    QTreeWidgetItem* n = TreeGroups->topLevelItem(i);
    if (TGroup{n->text(1), n->text(2), n->text(3), n->text(4)}.Same(iGroup)) return n;
  }
  return nullptr;
}

void TEditorGroupsForm::AddFrom(QWidget* iSource) {
  auto* list = qobject_cast<QTreeWidget*>(iSource);
  if (!list) return;
  std::vector<TGroup> wanted;
  // The selected rows in the order the list shows them.
  QList<QTreeWidgetItem*> selected;
  // The iterator walks the tree from top to bottom, so the order does not depend on the order in
  // which the rows were clicked.
  for (QTreeWidgetItemIterator it(list, QTreeWidgetItemIterator::Selected); *it; ++it) selected << *it;
  if (list == GridItemsView) {
    if (!DimensionValid()) return;
    for (QTreeWidgetItem* row : selected) wanted.push_back({"Item", FDimension, row->text(0), {}});
  } else if (list == TreeItems) {
    if (!DimensionValid() || !TreeValid()) return;
    for (QTreeWidgetItem* node : selected) {
      // In a tree a sum stands for a branch and becomes a Tree group, while a leaf becomes the
      // same Item group that the items list would give. The same item added from both pages is
      // therefore taken once.
      if (node->data(0, Qt::UserRole).toString() == "Sum")
        wanted.push_back({"Tree", FDimension, FTree, node->text(1)});
      else
        wanted.push_back({"Item", FDimension, node->text(1), {}});
    }
  } else if (list == GridFiltersView) {
    for (QTreeWidgetItem* row : selected) wanted.push_back({"Filter", row->text(0), {}, {}});
  } else {
    return;
  }
  QTreeWidgetItem* lastAdded = nullptr;
  for (const TGroup& g : wanted)
    if (QTreeWidgetItem* n = AddGroup(g)) lastAdded = n;
  // The last group really added becomes the current one; if all of them were there already, the
  // selection stays as it was.
  if (lastAdded) {
    TreeGroups->clearSelection();
    TreeGroups->setCurrentItem(lastAdded);
  }
}

void TEditorGroupsForm::DeleteSelected() {
  // Deleting a node takes it out of the tree and changes the selection, so the loop runs over a
  // copy of the list.
  const QList<QTreeWidgetItem*> selected = TreeGroups->selectedItems();
  for (QTreeWidgetItem* n : selected) delete n;
}

// Answers the groups in the order shown, which is sorted by their text, and DoOK writes them in
// that order.
std::vector<TGroup> TEditorGroupsForm::Groups() const {
  std::vector<TGroup> groups;
  for (int i = 0; i < TreeGroups->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* n = TreeGroups->topLevelItem(i);
    groups.push_back({n->text(1), n->text(2), n->text(3), n->text(4)});
  }
  return groups;
}

void TEditorGroupsForm::DoOK() {
  QVariantList items;
  for (const TGroup& g : Groups()) items << ItemOf(g);
  // Writes only when the list differs from the stored one, and a different order alone counts as a
  // difference. If the write is refused the dialog stays open with the groups still in it; with no
  // valid field it simply closes.
  if (FField.Valid() && FField.Value(FProperty).toList() != items && !FField.Write(FProperty, items)) {
    FPrompt.ShowMessage(LnStr("Invalid property value."));
    return;
  }
  accept();
}

void TEditorGroupsForm::showEvent(QShowEvent* iEvent) {
  TValueDialog::showEvent(iEvent);
  // Once it shows, what the user types goes to the Find box.
  QTimer::singleShot(0, EditFind, [find = EditFind] { find->setFocus(); });
}

void TEditorGroupsForm::done(int iResult) {
  KeepDialogLayout(*this, {GridItemsView, GridFiltersView, TreeItems}, SplitterLeft, true);
  // Loaded afresh rather than kept from the constructor, so what others have stored while the
  // dialog was open is not overwritten with older values.
  client::TIniStore store = inspector::LoadEditorStore();
  store.WriteInteger(kSection, "Form\\ActivePage", PageControlDimensions->currentIndex());
  store.WriteInteger(kSection, "Menu\\MaxRecords", EditMaxRecords->currentIndex());
  // Saved as chosen even when this table lacks the dimension, so a visit to another table does not
  // lose the choice. Cancel keeps it too, as both ways of closing come through here.
  store.WriteString(kSection, "Menu\\Dimension", S(FDimension));
  store.WriteString(kSection, "Menu\\Tree", S(FTree));
  inspector::SaveEditorStore(store);
  TValueDialog::done(iResult);
}

// Answers true only if the field's groups have changed; an OK that leaves them as they were
// answers false, as do a cancel and a field of another kind.
bool EditGroups(const model::TInspectorTarget& iField, model::IUserPrompt& iPrompt, TGroupsServer iServer,
                QWidget* iParent) {
  if (!iField.Valid()) return false;
  const QString kind = iField.Value("Kind").toString();
  // Only fields that hold numbers or texts can be narrowed by groups.
  if (kind != "fkDouble" && kind != "fkString") {
    iPrompt.ShowMessage(LnStr("Groups are not allowed with this kind."));
    return false;
  }
  // Taken before the dialog opens, because DoOK writes straight to the field and the old value
  // would be gone afterwards.
  const QVariant before = iField.Value("Groups");
  TEditorGroupsForm dialog(iPrompt, iServer, iParent);
  dialog.LoadGroups(iField);
  return dialog.exec() == QDialog::Accepted && iField.Value("Groups") != before;
}

}  // namespace zelq::studio

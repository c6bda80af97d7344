/*
 * Edits which items belong to one subtree and in what order: the left list shows the whole tree,
 * the right one the members. LoadSubtree() sets the caption headers and then fills both lists,
 * with one request for each of these steps. Picking, dropping, moving and deleting change the
 * right list alone, so the rows of TreeSubtree are the working state until OK sends them as one
 * complete, ordered list. Both lists keep the type in hidden column 0 and the captions behind the
 * name; code that copies rows or reads members depends on that layout.
 */
#include "zelq/studio/DatabaseSubtreeItemsForm.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "zelq/client/FilterLines.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetTabs.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// The first columns of each list: the tree's Type, Number and Name, the subtree's Type and Name;
// the ten captions follow.
constexpr int kTreeName = 2, kSubtreeName = 1;

// Builds one of the two lists with the columns of iFirst followed by the captions. The last entry
// of iFirst has to be the name, since the hiding and the width below count from it. The third
// Named() argument drops the first four characters: "TreeSubtree" gives "Subtree".
QTreeWidget* MemberList(const QString& iName, const QStringList& iFirst, QWidget* iParent) {
  auto* list = Named(new QTreeWidget(iParent), iName, iName.mid(4));
  QStringList headers;
  for (const QString& h : iFirst) headers << LnStr(h);
  for (int i = 1; i <= client::kCaptionCount; ++i) headers << LnStr("Caption") + " " + QString::number(i);
  // The labels also set the column count the next loop runs over, so they come first. With three
  // first columns, 0 and 1 are hidden, 2 (name) and 3 (caption 1) show, and 4 onwards are hidden;
  // with two, 0 is hidden and 1 and 2 show.
  list->setHeaderLabels(headers);
  // Type and Number are not offered; of the captions only the first shows at first.
  for (int c = 0; c < list->columnCount(); ++c) list->setColumnHidden(c, c < iFirst.size() - 1 || c > iFirst.size());
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSortingEnabled(false);
  list->setDragEnabled(true);
  list->setExpandsOnDoubleClick(false);
  list->setColumnWidth(int(iFirst.size()) - 1, 180);
  return list;
}

// A node of a list from one record: its type, the name and captions from iFirst on, picture and
// bold by type.
void Dress(QTreeWidgetItem& ioNode, int iName) {
  const bool sum = ioNode.text(0) == "Sum";
  ioNode.setIcon(iName, widgets::Picture(widgets::plStudioMenus, sum ? 178 : 211));
  if (sum)
    for (int c = 0; c < ioNode.columnCount(); ++c) {
      QFont f = ioNode.font(c);
      f.setBold(true);
      ioNode.setFont(c, f);
    }
}

// The members as shown (the shown columns), for the export.
class TMembersExport : public data::IExportSource {
public:
  // The visible columns are picked once, here, so export column 0 is list column 1 when only
  // column 0 before it is hidden. The list is held by reference and has to outlive the export.
  explicit TMembersExport(const QTreeWidget& iList) : FList(iList) {
    for (int c = 0; c < iList.columnCount(); ++c)
      if (!iList.isColumnHidden(c)) FColumns.push_back(c);
  }
  int ColumnCount() const override { return int(FColumns.size()); }
  std::string Header(int iColumn) const override {
    return FList.headerItem()->text(FColumns[std::size_t(iColumn)]).toStdString();
  }
  bool IsNumber(int) const override { return false; }
  int RowCount() const override { return FList.topLevelItemCount(); }
  data::TExportRowKind RowKind(int) const override { return data::erData; }
  int RowLevel(int) const override { return 1; }
  // The returned view points into iScratch and holds until the caller reuses or destroys that
  // string.
  std::string_view Text(int iRow, int iColumn, std::string& iScratch) const override {
    iScratch = FList.topLevelItem(iRow)->text(FColumns[std::size_t(iColumn)]).toStdString();
    return iScratch;
  }
  bool Number(int, int, double&) const override { return false; }

private:
  const QTreeWidget& FList;
  std::vector<int> FColumns;
};

}  // namespace

TDatabaseSubtreeItemsForm::TDatabaseSubtreeItemsForm(QWidget* iParent) : QDialog(iParent) {
  QVBoxLayout* layout = AdminWindow(*this, "DatabaseSubtreeItemsForm", "Subtree Items", {760, 480}, false);
  SplitterLeft = AdminPanels(*this, "SplitterLeft", PanelLeft, PanelRight);
  auto* left = new QVBoxLayout(PanelLeft);
  left->setContentsMargins(0, 0, 0, 0);
  BarTree = AdminBar("BarTree", "Tree", PanelLeft);
  MenuTreeExpand = AdminAction(*this, "MenuTreeExpand", "Expand", BarTree);
  MenuTreeCollapse = AdminAction(*this, "MenuTreeCollapse", "Collapse", BarTree);
  BarTree->addSeparator();
  MenuTreeRefresh = AdminAction(*this, "MenuTreeRefresh", "Refresh", BarTree, "F5");
  left->addWidget(BarTree);
  TreeTree = MemberList("TreeTree", {"Type", "Number", "Name"}, PanelLeft);
  TreeTree->setDragDropMode(QAbstractItemView::DragOnly);
  // The hierarchy shows at the name: the type before it is hidden.
  TreeTree->setTreePosition(kTreeName);
  left->addWidget(TreeTree, 1);
  auto* right = new QVBoxLayout(PanelRight);
  right->setContentsMargins(0, 0, 0, 0);
  BarSubtree = AdminBar("BarSubtree", "Subtree", PanelRight);
  MenuSubtreeDelete = AdminAction(*this, "MenuSubtreeDelete", "Delete", BarSubtree);
  MenuSubtreeExport = AdminAction(*this, "MenuSubtreeExport", "Export", BarSubtree);
  BarSubtree->addSeparator();
  MenuSubtreeUp = AdminAction(*this, "MenuSubtreeUp", "Up", BarSubtree);
  MenuSubtreeDown = AdminAction(*this, "MenuSubtreeDown", "Down", BarSubtree);
  right->addWidget(BarSubtree);
  TreeSubtree = MemberList("TreeSubtree", {"Type", "Name"}, PanelRight);
  TreeSubtree->setRootIsDecorated(false);
  // Drops are the window's: the list stays flat.
  TreeSubtree->setDragDropMode(QAbstractItemView::DragDrop);
  TreeSubtree->viewport()->setAcceptDrops(true);
  right->addWidget(TreeSubtree, 1);
  PopupSubtree = new QMenu(TreeSubtree);
  PopupSubtree->setObjectName("PopupSubtree");
  QAction* popupDelete = AdminAction(*this, "MenuPopupSubtreeDelete", "Delete");
  // The popup entry triggers the bar's action instead of deleting by itself, so both take one
  // path.
  connect(popupDelete, &QAction::triggered, MenuSubtreeDelete, &QAction::trigger);
  PopupSubtree->addAction(popupDelete);
  TreeSubtree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TreeSubtree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& iAt) { PopupSubtree->popup(TreeSubtree->viewport()->mapToGlobal(iAt)); });
  layout->addWidget(SplitterLeft, 1);
  ButtonOK = filters::NamedButton("ButtonOK", "OK", this);
  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", this);
  // As default buttons these could take the Enter key, which on the tree list means adding the
  // selection.
  for (QPushButton* b : {ButtonOK, ButtonCancel}) b->setAutoDefault(false);
  layout->addLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));

  connect(ButtonOK, &QPushButton::clicked, this, &TDatabaseSubtreeItemsForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(MenuTreeExpand, &QAction::triggered, TreeTree, &QTreeWidget::expandAll);
  connect(MenuTreeCollapse, &QAction::triggered, TreeTree, &QTreeWidget::collapseAll);
  connect(MenuTreeRefresh, &QAction::triggered, this, &TDatabaseSubtreeItemsForm::MenuTreeRefreshClick);
  connect(MenuSubtreeDelete, &QAction::triggered, this, &TDatabaseSubtreeItemsForm::MenuSubtreeDeleteClick);
  connect(MenuSubtreeExport, &QAction::triggered, this, &TDatabaseSubtreeItemsForm::MenuSubtreeExportClick);
  connect(MenuSubtreeUp, &QAction::triggered, this, &TDatabaseSubtreeItemsForm::MenuSubtreeUpClick);
  connect(MenuSubtreeDown, &QAction::triggered, this, &TDatabaseSubtreeItemsForm::MenuSubtreeDownClick);
  // A double click on a node of the tree picks the tree's selection, at the end.
  connect(TreeTree, &QTreeWidget::itemDoubleClicked, this, [this] { AddSelection(nullptr); });
  TreeTree->installEventFilter(this);
  TreeSubtree->installEventFilter(this);
  TreeSubtree->viewport()->installEventFilter(this);

  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  filters::LoadColumns(*TreeTree->header(), Section() + "\\TreeTree", kTreeName + 1);
  filters::LoadColumns(*TreeSubtree->header(), Section() + "\\TreeSubtree", kSubtreeName + 1);
  const int width = filters::ReadSetting(Section() + "\\PanelLeft", "Width", 340);
  // The right panel gets what is left of 760, but at least 100: a stored 340 gives 340 and 420, a
  // stored 700 gives 700 and 100.
  SplitterLeft->setSizes({width, std::max(760 - width, 100)});
}

// The headers come from the dimension's record. If that request fails or returns no record, the
// plain numbered headers stay and the lists are loaded all the same.
void TDatabaseSubtreeItemsForm::LoadSubtree(const QString& iDimension, const QString& iTree, const QString& iSubtree) {
  FDimension = iDimension;
  FTree = iTree;
  FSubtree = iSubtree;
  setWindowTitle(LnStr("Subtree") + ": " + iDimension + "/" + iTree + "/" + iSubtree);
  client::TCommand command = model::DataCommand();
  command.Input() = client::RecordRequest(client::AdminKind(client::akDimension), {}, iDimension.toStdString());
  QPointer<TDatabaseSubtreeItemsForm> self(this);
  const bool ok = model::RunDataRequest(command, true, this);
  if (!self) return;
  if (ok && command.Table().RecordCount() >= 1) {
    for (int i = 1; i <= client::kCaptionCount; ++i) {
      const int field = command.Table().FindIndex("CaptionText" + std::to_string(i));
      const QString text = field < 0 ? QString() : QString::fromStdString(command.Table().Value(0, field).AsString());
      // An empty caption or a missing field keeps the numbered header. Caption 1 goes to column 3
      // of the tree (2 + 1) and column 2 of the subtree (1 + 1).
      if (text.isEmpty()) continue;
      TreeTree->headerItem()->setText(kTreeName + i, text);
      TreeSubtree->headerItem()->setText(kSubtreeName + i, text);
    }
  }
  // The result is ignored, so the members load even without a tree. LoadTree() runs a request of
  // its own, hence the new test of self.
  LoadTree();
  if (self) LoadMembers();
}

// Rebuilds the left list from a flat reply in which each record carries its level, 1 being the
// top. It returns false before clearing anything when the request fails or a field is missing, so
// the former tree stays.
bool TDatabaseSubtreeItemsForm::LoadTree() {
  client::TCommand command = model::DataCommand();
  command.Input() = {"SHOW TREE ITEMS", client::NameLine("DIMENSION", FDimension.toStdString()),
                     client::NameLine("TREE", FTree.toStdString())};
  QPointer<TDatabaseSubtreeItemsForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return false;
  const client::TCommandTable& reply = command.Table();
  std::vector<std::string> names{"Level", "Type", "Number", "Name"};
  for (int i = 1; i <= client::kCaptionCount; ++i) names.push_back("Caption" + std::to_string(i));
  std::vector<int> fields;
  for (const std::string& n : names)
    if (fields.push_back(reply.FindIndex(n)); fields.back() < 0) return false;
  TreeTree->setUpdatesEnabled(false);
  TreeTree->clear();
  // The latest node of every level; a record without a parent there becomes a top node.
  std::vector<QTreeWidgetItem*> latest;
  for (int r = 0; r < reply.RecordCount(); ++r) {
    const int level = int(reply.Value(r, fields[0]).AsDouble());
    QStringList texts;
    for (std::size_t f = 1; f < fields.size(); ++f)
      texts << QString::fromStdString(reply.Value(r, fields[f]).AsString());
    // Levels count from 1 and latest from 0, so the parent of a level 3 record is latest[1]. A
    // record that skips a level has no parent: with two nodes in latest, level 4 gives 3 > 2 and
    // makes a top node.
    const bool top = level <= 1 || std::size_t(level - 1) > latest.size();
    auto* node =
        top ? new QTreeWidgetItem(TreeTree, texts) : new QTreeWidgetItem(latest[std::size_t(level - 2)], texts);
    Dress(*node, kTreeName);
    const std::size_t depth = top ? 0 : std::size_t(level - 1);
    // Cutting the vector forgets the deeper nodes of the previous branch. After levels 1, 2, 3,
    // another level 2 record goes under latest[0] and leaves two entries, so a level 3 record
    // after it hangs under the new node.
    latest.resize(depth + 1);
    latest[depth] = node;
  }
  TreeTree->expandAll();
  if (TreeTree->topLevelItemCount()) TreeTree->setCurrentItem(TreeTree->topLevelItem(0));
  TreeTree->setUpdatesEnabled(true);
  return true;
}

// Replaces the right list with the stored members in reply order, dropping edits not yet sent. A
// failed request or a missing field leaves the list as it was.
bool TDatabaseSubtreeItemsForm::LoadMembers() {
  client::TCommand command = model::DataCommand();
  command.Input() = {"SHOW SUBTREE ITEMS", client::NameLine("DIMENSION", FDimension.toStdString()),
                     client::NameLine("TREE", FTree.toStdString()),
                     client::NameLine("SUBTREE", FSubtree.toStdString())};
  QPointer<TDatabaseSubtreeItemsForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return false;
  const client::TCommandTable& reply = command.Table();
  std::vector<std::string> names{"Type", "Name"};
  for (int i = 1; i <= client::kCaptionCount; ++i) names.push_back("Caption" + std::to_string(i));
  std::vector<int> fields;
  for (const std::string& n : names)
    if (fields.push_back(reply.FindIndex(n)); fields.back() < 0) return false;
  TreeSubtree->clear();
  for (int r = 0; r < reply.RecordCount(); ++r) {
    QStringList texts;
    for (int f : fields) texts << QString::fromStdString(reply.Value(r, f).AsString());
    Dress(*new QTreeWidgetItem(TreeSubtree, texts), kSubtreeName);
  }
  if (TreeSubtree->topLevelItemCount()) TreeSubtree->setCurrentItem(TreeSubtree->topLevelItem(0));
  return true;
}

// Copies the selected tree nodes into the right list, below iTarget or at the end when it is null.
// The tree keeps its nodes, and an item that is already a member is added again.
void TDatabaseSubtreeItemsForm::AddSelection(QTreeWidgetItem* iTarget) {
  const QList<QTreeWidgetItem*> picked = TreeTree->selectedItems();
  if (picked.isEmpty()) return;
  QTreeWidgetItem* last = nullptr;
  for (const QTreeWidgetItem* p : picked) {
    // The tree has a Number column that the members lack: column 0 is taken, 1 is skipped, and
    // those from 2 on move one to the left, so caption 1 goes from column 3 to 2.
    QStringList texts{p->text(0)};
    for (int c = kTreeName; c < TreeTree->columnCount(); ++c) texts << p->text(c);
    last = new QTreeWidgetItem(texts);
    Dress(*last, kSubtreeName);
    const int at = iTarget ? TreeSubtree->indexOfTopLevelItem(iTarget) : -1;
    if (at >= 0)
      TreeSubtree->insertTopLevelItem(at + 1, last);
    else
      TreeSubtree->addTopLevelItem(last);
  }
  TreeSubtree->clearSelection();
  TreeSubtree->setCurrentItem(last);
}

// Moves the selected members in front of iTarget, or to the end when it is null, keeping their
// order. Dropping B of A B C D on D gives A C B D.
void TDatabaseSubtreeItemsForm::MoveSelection(QTreeWidgetItem* iTarget) {
  // iTarget is left out even if selected: it has to stay in the list to mark the place.
  QList<QTreeWidgetItem*> moved;
  for (int i = 0; i < TreeSubtree->topLevelItemCount(); ++i)
    if (TreeSubtree->topLevelItem(i)->isSelected() && TreeSubtree->topLevelItem(i) != iTarget)
      moved << TreeSubtree->topLevelItem(i);
  if (moved.isEmpty()) return;
  for (QTreeWidgetItem* m : moved) TreeSubtree->takeTopLevelItem(TreeSubtree->indexOfTopLevelItem(m));
  // The index is read after the rows were taken out. Read earlier, it would be too high by the
  // number of moved rows above the target.
  int at = iTarget ? TreeSubtree->indexOfTopLevelItem(iTarget) : TreeSubtree->topLevelItemCount();
  for (QTreeWidgetItem* m : moved) TreeSubtree->insertTopLevelItem(at++, m);
  for (QTreeWidgetItem* m : moved) m->setSelected(true);
}

std::vector<std::pair<std::string, std::string>> TDatabaseSubtreeItemsForm::Members() const {
  std::vector<std::pair<std::string, std::string>> members;
  for (int i = 0; i < TreeSubtree->topLevelItemCount(); ++i)
    members.emplace_back(TreeSubtree->topLevelItem(i)->text(0).toStdString(),
                         TreeSubtree->topLevelItem(i)->text(kSubtreeName).toStdString());
  return members;
}

void TDatabaseSubtreeItemsForm::Move(bool iUp) {
  std::vector<int> selected;
  const int count = TreeSubtree->topLevelItemCount();
  for (int i = 0; i < count; ++i)
    if (TreeSubtree->topLevelItem(i)->isSelected()) selected.push_back(i);
  if (selected.empty()) return;
  // The result lists old indexes in their new order, and the list is rebuilt from it: for A B C,
  // an order of 1, 0, 2 gives B A C.
  const std::vector<int> order = client::MoveSelected(count, selected, iUp);
  QList<QTreeWidgetItem*> items;
  for (int i = 0; i < count; ++i) items << TreeSubtree->topLevelItem(i);
  QTreeWidgetItem* current = TreeSubtree->currentItem();
  // Taken from the end, so the indexes still to come stay valid. The order has to name each old
  // index once, or an item would not return to the list.
  for (int i = count - 1; i >= 0; --i) TreeSubtree->takeTopLevelItem(i);
  for (int old : order) TreeSubtree->addTopLevelItem(items[old]);
  for (int old : selected) items[old]->setSelected(true);
  // NoUpdate moves the focus without touching the selection just restored.
  if (current) TreeSubtree->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

// Deleting a QTreeWidgetItem also removes it from its list. The list is flat, so no selected item
// is the child of another and none is deleted twice.
void TDatabaseSubtreeItemsForm::MenuSubtreeDeleteClick() { qDeleteAll(TreeSubtree->selectedItems()); }

void TDatabaseSubtreeItemsForm::MenuSubtreeExportClick() {
  const QTreeWidget* list = TreeSubtree;
  widgets::ExportWithSaveDialog(
      this, data::ExportKinds(data::erTreeList), FSubtree,
      [list](const QString& iFile) { return data::ExportRows(TMembersExport(*list), iFile); },
      [](const QString& iText) { model::ShowDataMessage(iText); });
}

// Sends the whole list rather than the changes, even when it is empty.
void TDatabaseSubtreeItemsForm::ButtonOKClick() {
  client::TCommand command = model::DataCommand();
  command.Input() =
      client::SubtreeItemsRequest(FDimension.toStdString(), FTree.toStdString(), FSubtree.toStdString(), Members());
  QPointer<TDatabaseSubtreeItemsForm> self(this);
  // A refusal has been shown; the members stay for another try instead of being lost.
  if (model::RunDataRequest(command, true, this) && self) accept();
}

bool TDatabaseSubtreeItemsForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  if (TreeSubtree && iWatched == TreeSubtree->viewport()) {
    const QEvent::Type type = iEvent->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
      // Drag enter and drag move events derive from QDropEvent, so one cast serves all three
      // types. A drag from another program has a null source and is turned away.
      auto* drop = static_cast<QDropEvent*>(iEvent);
      const QObject* from = drop->source();
      if (from != TreeTree && from != TreeSubtree) {
        drop->ignore();
        return true;
      }
      drop->setDropAction(from == TreeTree ? Qt::CopyAction : Qt::MoveAction);
      drop->accept();
      // QAbstractItemView removes its selected rows when a drag it started ends as a move. The
      // drop therefore ends as IgnoreAction, since MoveSelection() has already placed the rows and
      // selected them again. Below the last row itemAt() gives null, which means the end of the
      // list.
      if (type == QEvent::Drop) {
        QTreeWidgetItem* target = TreeSubtree->itemAt(drop->position().toPoint());
        if (from == TreeTree)
          AddSelection(target);
        else
          MoveSelection(target);
        // The list itself moves nothing.
        drop->setDropAction(Qt::IgnoreAction);
      }
      return true;
    }
  }
  if (iWatched == TreeSubtree && iEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(iEvent);
    if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Delete) {
      MenuSubtreeDelete->trigger();
      return true;
    }
  }
  // Enter on the tree is its double click.
  if (iWatched == TreeTree && iEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(iEvent);
    if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      AddSelection(nullptr);
      return true;
    }
  }
  return QDialog::eventFilter(iWatched, iEvent);
}

// accept() and reject() both end here, so the layout is stored on Cancel too, while the widgets
// still exist.
void TDatabaseSubtreeItemsForm::done(int iResult) {
  filters::SavePlace(*this, Section());
  filters::SaveColumns(*TreeTree->header(), Section() + "\\TreeTree");
  filters::SaveColumns(*TreeSubtree->header(), Section() + "\\TreeSubtree");
  filters::WriteSetting(Section() + "\\PanelLeft", "Width", PanelLeft->width());
  QDialog::done(iResult);
}

void InstallSubtreeItemsWindow() {
  SetOpener("DatabaseSubtreeItemsForm.LoadSubtree", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.size() < 3) return false;
    QPointer<TDatabaseSubtreeItemsForm> window = new TDatabaseSubtreeItemsForm(iParent);
    window->LoadSubtree(iNames[0], iNames[1], iNames[2]);
    return window && window->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio

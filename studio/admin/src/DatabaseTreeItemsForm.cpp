#include "zelq/studio/DatabaseTreeItemsForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "zelq/client/FilterLines.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseItemsForm.h"
#include "zelq/studio/DatabaseTreeNodeForms.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/WorksheetTabs.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;
using TColumn = TTreeItemsModel::TColumn;

namespace {

void Info(const QString& iText) {
  if (model::IUserPrompt* prompt = model::DataHost().Prompt) prompt->ShowMessage(LnStr(iText));
}

std::vector<TAdminColumn> ItemColumns() {
  std::vector<TAdminColumn> columns = NameAndCaptions("Item", "Item", false);
  columns[1].Hidden = false;
  return columns;
}

// The factor's cell editor: a real number with four decimals.
class TFactorDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* iParent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* box = FactorBox("EditFactor", iParent);
    box->setFrame(false);
    return box;
  }
};

// The tree as shown (its shown columns, a row a node in depth-first order with its level).
class TNodesExport : public data::IExportSource {
public:
  TNodesExport(const QTreeView& iView, const TTreeItemsModel& iModel) : FModel(iModel) {
    for (int v = 0; v < iView.header()->count(); ++v)
      if (const int c = iView.header()->logicalIndex(v); !iView.isColumnHidden(c)) FColumns.push_back(c);
    FNodes = iModel.Tree().DepthFirst();
  }
  int ColumnCount() const override { return int(FColumns.size()); }
  std::string Header(int iColumn) const override {
    return FModel.headerData(FColumns[std::size_t(iColumn)], Qt::Horizontal).toString().toStdString();
  }
  bool IsNumber(int iColumn) const override { return FColumns[std::size_t(iColumn)] == TTreeItemsModel::tcFactor; }
  int RowCount() const override { return int(FNodes.size()); }
  data::TExportRowKind RowKind(int) const override { return data::erData; }
  int RowLevel(int iRow) const override { return FModel.Tree().Depth(FNodes[std::size_t(iRow)]) + 1; }
  std::string_view Text(int iRow, int iColumn, std::string& iScratch) const override {
    const int column = FColumns[std::size_t(iColumn)];
    const client::TTreeItemNode& n = FModel.Tree().Node(FNodes[std::size_t(iRow)]);
    if (column == TTreeItemsModel::tcInvisible)
      iScratch = n.Invisible ? "True" : "False";
    else
      iScratch = FModel.data(FModel.IndexOf(FNodes[std::size_t(iRow)], column)).toString().toStdString();
    return iScratch;
  }
  bool Number(int iRow, int iColumn, double& oValue) const override {
    if (!IsNumber(iColumn)) return false;
    oValue = FModel.Tree().Node(FNodes[std::size_t(iRow)]).Factor;
    return true;
  }

private:
  const TTreeItemsModel& FModel;
  std::vector<int> FColumns, FNodes;
};

bool IsKey(const QEvent* iEvent, std::initializer_list<int> iKeys) {
  if (iEvent->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(iEvent);
  return key->modifiers() == Qt::NoModifier && std::find(iKeys.begin(), iKeys.end(), key->key()) != iKeys.end();
}

}  // namespace

TDatabaseTreeItemsForm::TDatabaseTreeItemsForm(QWidget* iParent) : QDialog(iParent) {
  QVBoxLayout* layout = AdminWindow(*this, "DatabaseTreeItemsForm", "Tree Items", {900, 520}, false);
  SplitterLeft = AdminPanels(*this, "SplitterLeft", PanelLeft, PanelRight);

  auto* left = new QVBoxLayout(PanelLeft);
  left->setContentsMargins(0, 0, 0, 0);
  BarItems = AdminBar("BarItems", "Items", PanelLeft);
  MenuItemsNew = AdminAction(*this, "MenuItemsNew", "New", BarItems);
  MenuItemsUnused = AdminAction(*this, "MenuItemsUnused", "Unused", BarItems);
  ItemsFindTools(*this, *BarItems, EditMaxRecords, EditFind, MenuItemsRefresh);
  MenuItemsNew->setEnabled(HasOpener("DatabaseItemForm.LoadNewItem"));
  left->addWidget(BarItems);
  FGrid = new TAdminGrid("GridItemsView", ItemColumns(), PanelLeft);
  left->addWidget(FGrid->View(), 1);

  auto* right = new QVBoxLayout(PanelRight);
  right->setContentsMargins(0, 0, 0, 0);
  BarTree = AdminBar("BarTree", "Tree", PanelRight);
  MenuTreeNew = AdminAction(*this, "MenuTreeNew", "New", BarTree);
  MenuTreeEdit = AdminAction(*this, "MenuTreeEdit", "Edit", BarTree);
  MenuTreeDelete = AdminAction(*this, "MenuTreeDelete", "Delete", BarTree);
  MenuTreeExport = AdminAction(*this, "MenuTreeExport", "Export", BarTree);
  BarTree->addSeparator();
  MenuTreeAllVisible = AdminAction(*this, "MenuTreeAllVisible", "All Visible", BarTree);
  BarTree->addSeparator();
  MenuTreeTopLevel = AdminAction(*this, "MenuTreeTopLevel", "Top Level", BarTree);
  MenuTreeUp = AdminAction(*this, "MenuTreeUp", "Up", BarTree);
  MenuTreeDown = AdminAction(*this, "MenuTreeDown", "Down", BarTree);
  BarTree->addSeparator();
  MenuTreeExpand = AdminAction(*this, "MenuTreeExpand", "Expand", BarTree);
  MenuTreeCollapse = AdminAction(*this, "MenuTreeCollapse", "Collapse", BarTree);
  MenuTreeLevel = Named(new QToolButton(BarTree), "MenuTreeLevel", "Level");
  MenuTreeLevel->setText(LnStr("Level"));
  MenuTreeLevel->setPopupMode(QToolButton::InstantPopup);
  auto* levels = new QMenu(MenuTreeLevel);
  levels->setObjectName("MenuTreeLevels");
  for (int i = 0; i < 10; ++i) {
    QAction* a = levels->addAction(LnStr("Level") + " " + QString::number(i + 1));
    a->setObjectName("MenuTreeLevel" + QString::number(i + 1));
    connect(a, &QAction::triggered, this, [this, i] { MenuTreeLevelClick(i); });
  }
  MenuTreeLevel->setMenu(levels);
  BarTree->addWidget(MenuTreeLevel);
  right->addWidget(BarTree);
  BarPictures(*BarItems, {{MenuItemsNew, 17}, {MenuItemsUnused, 60}, {MenuItemsRefresh, 6}});
  BarPictures(*BarTree, {{MenuTreeNew, 17},
                         {MenuTreeEdit, 61},
                         {MenuTreeDelete, 12},
                         {MenuTreeExport, 7},
                         {MenuTreeAllVisible, 23},
                         {MenuTreeTopLevel, 25},
                         {MenuTreeUp, 26},
                         {MenuTreeDown, 27},
                         {MenuTreeExpand, 22}});

  FModel = new TTreeItemsModel(this);
  FModel->DragTag = DragTagOf(this);
  FModel->ValidateName = [this](int iId, const QString& iName) { return ValidateName(iId, iName); };
  Tree = Named(new QTreeView(PanelRight), "Tree", "Tree");
  Tree->setModel(FModel);
  Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  Tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  Tree->setExpandsOnDoubleClick(false);
  Tree->setSortingEnabled(false);
  Tree->setUniformRowHeights(true);
  Tree->setAllColumnsShowFocus(true);
  Tree->setTreePosition(TTreeItemsModel::tcName);
  Tree->setDragEnabled(true);
  Tree->setDragDropMode(QAbstractItemView::DragDrop);
  Tree->setDefaultDropAction(Qt::MoveAction);
  Tree->viewport()->setAcceptDrops(true);
  Tree->setItemDelegateForColumn(TTreeItemsModel::tcFactor, new TFactorDelegate(Tree));
  Tree->setColumnWidth(TTreeItemsModel::tcName, 200);
  Tree->setColumnWidth(TTreeItemsModel::tcFactor, 90);
  Tree->setColumnWidth(TTreeItemsModel::tcInvisible, 70);
  Tree->setColumnHidden(TTreeItemsModel::tcType, true);
  for (int c = TTreeItemsModel::tcCaption1 + 1; c < TTreeItemsModel::tcColumnCount; ++c) Tree->setColumnHidden(c, true);
  NameKeysInEditors(*Tree);
  right->addWidget(Tree, 1);
  PopupTree = new QMenu(Tree);
  PopupTree->setObjectName("PopupTree");
  auto twin = [this](QAction* iOf, const QString& iName, const QString& iCaption) {
    QAction* a = AdminAction(*this, iName, iCaption);
    a->setEnabled(iOf->isEnabled());
    connect(iOf, &QAction::changed, a, [a, iOf] { a->setEnabled(iOf->isEnabled()); });
    connect(a, &QAction::triggered, iOf, &QAction::trigger);
    PopupTree->addAction(a);
  };
  twin(MenuTreeEdit, "MenuPopupTreeEdit", "Edit");
  twin(MenuTreeDelete, "MenuPopupTreeDelete", "Delete");
  PopupTree->addSeparator();
  twin(MenuTreeTopLevel, "MenuPopupTreeTopLevel", "Top Level");
  Tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Tree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& iAt) { PopupTree->popup(Tree->viewport()->mapToGlobal(iAt)); });

  layout->addWidget(SplitterLeft, 1);
  ButtonOK = filters::NamedButton("ButtonOK", "OK", this);
  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", this);
  for (QPushButton* b : {ButtonOK, ButtonCancel}) b->setAutoDefault(false);
  layout->addLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));

  connect(ButtonOK, &QPushButton::clicked, this, &TDatabaseTreeItemsForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(MenuItemsNew, &QAction::triggered, this, &TDatabaseTreeItemsForm::MenuItemsNewClick);
  connect(MenuItemsUnused, &QAction::triggered, this, &TDatabaseTreeItemsForm::MenuItemsUnusedClick);
  connect(MenuItemsRefresh, &QAction::triggered, this, [this] { LoadItems(); });
  connect(MenuTreeNew, &QAction::triggered, this, &TDatabaseTreeItemsForm::MenuTreeNewClick);
  connect(MenuTreeEdit, &QAction::triggered, this, &TDatabaseTreeItemsForm::MenuTreeEditClick);
  connect(MenuTreeDelete, &QAction::triggered, this, &TDatabaseTreeItemsForm::MenuTreeDeleteClick);
  connect(MenuTreeExport, &QAction::triggered, this, &TDatabaseTreeItemsForm::MenuTreeExportClick);
  connect(MenuTreeAllVisible, &QAction::triggered, this, &TDatabaseTreeItemsForm::MenuTreeAllVisibleClick);
  connect(MenuTreeTopLevel, &QAction::triggered, this, &TDatabaseTreeItemsForm::MenuTreeTopLevelClick);
  connect(MenuTreeUp, &QAction::triggered, this, &TDatabaseTreeItemsForm::MenuTreeUpClick);
  connect(MenuTreeDown, &QAction::triggered, this, &TDatabaseTreeItemsForm::MenuTreeDownClick);
  connect(MenuTreeExpand, &QAction::triggered, this, [this] {
    PostTree();
    Tree->expandAll();
  });
  connect(MenuTreeCollapse, &QAction::triggered, this, [this] {
    PostTree();
    Tree->collapseAll();
  });
  // A double click on an item row brings the selected rows to the end of the top level; one on
  // a node edits it.
  connect(FGrid, &TAdminGrid::DoubleClicked, this, [this] { AddItems(-1); });
  connect(Tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& iAt) {
    if (iAt.isValid()) MenuTreeEdit->trigger();
  });
  Tree->installEventFilter(this);
  Tree->viewport()->installEventFilter(this);
  FGrid->View()->Records()->installEventFilter(this);
  InstallDragStart(
      *FGrid->View()->Records(), [this] { return !FReadOnly; }, [this] { StartRowsDrag(); });

  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  filters::LoadColumns(*FGrid->View()->Records()->header(), Section() + "\\GridItemsView", 1);
  filters::LoadColumns(*Tree->header(), Section() + "\\Tree", TTreeItemsModel::tcFactor);
  Tree->setColumnHidden(TTreeItemsModel::tcType, true);
  const int width = filters::ReadSetting(Section() + "\\PanelLeft", "Width", 440);
  SplitterLeft->setSizes({width, std::max(900 - width, 100)});
  const int max = filters::ReadSetting(Section() + "\\Menu", "MaxRecords", 2);
  EditMaxRecords->setCurrentIndex(max >= 0 && max < EditMaxRecords->count() ? max : 2);
  // Connected after the stored choice: creating the window sends nothing.
  connect(EditMaxRecords, &QComboBox::currentIndexChanged, this, [this] { LoadItems(); });
  connect(EditFind, &QLineEdit::textChanged, this, [this] {
    if (isVisible()) LoadItems();
  });
}

void TDatabaseTreeItemsForm::LoadTree(const QString& iDimension, const QString& iTree) {
  FDimension = iDimension;
  FTree = iTree;
  setWindowTitle(LnStr("Tree") + ": " + iDimension + "/" + iTree);
  QPointer<TDatabaseTreeItemsForm> self(this);
  LoadDimension();
  if (!self) return;
  LoadItems();
  if (!self) return;
  // Sent as it stands, a tree that did not load would wipe the server's.
  if (!LoadNodes() && self) NotLoaded(*ButtonOK);
}

void TDatabaseTreeItemsForm::LoadDimension() {
  // One SHOW DIMENSION gives the captions' names, whether it is fixed and the user's right.
  client::TCommand command = model::DataCommand();
  command.Input() = client::RecordRequest(client::AdminKind(client::akDimension), {}, FDimension.toStdString());
  QPointer<TDatabaseTreeItemsForm> self(this);
  const bool ok = model::RunDataRequest(command, true, this);
  if (!self || !ok) return;
  const client::TCommandTable& reply = command.Table();
  if (reply.RecordCount() < 1) return;
  QStringList captions;
  for (int i = 1; i <= client::kCaptionCount; ++i) {
    const int field = reply.FindIndex("CaptionText" + std::to_string(i));
    const QString text = field < 0 ? QString() : QString::fromStdString(reply.Value(0, field).AsString());
    captions << (text.isEmpty() ? LnStr("Caption") + " " + QString::number(i) : text);
    FGrid->View()->Column(i).Caption = captions.back();
  }
  FGrid->View()->Refresh();
  FModel->SetHeaders(captions);
  const int fixed = reply.FindIndex("Fixed"), permission = reply.FindIndex("Permission");
  if (fixed < 0 || permission < 0) return;
  FFixed = reply.Value(0, fixed).AsBoolean();
  if (FFixed) MenuItemsNew->setEnabled(false);
  if (reply.Value(0, permission).AsString() != "Write") SetReadOnly();
}

void TDatabaseTreeItemsForm::SetReadOnly() {
  FReadOnly = true;
  // One button, "OK", that closes without sending.
  ButtonOK->hide();
  ButtonCancel->setText(ButtonOK->text());
  for (QAction* a : {MenuItemsNew, MenuTreeNew, MenuTreeEdit, MenuTreeDelete, MenuTreeUp, MenuTreeDown})
    a->setEnabled(false);
  Tree->setDragEnabled(false);
  FModel->SetReadOnly(true);
}

bool TDatabaseTreeItemsForm::LoadItems() {
  return FGrid->Load(client::ShowItemsRequest(FDimension.toStdString(), EditFind->text().toStdString(),
                                              EditMaxRecords->currentText().toStdString()),
                     {}, this);
}

bool TDatabaseTreeItemsForm::LoadNodes() {
  client::TCommand command = model::DataCommand();
  command.Input() = {"SHOW TREE ITEMS", client::NameLine("DIMENSION", FDimension.toStdString()),
                     client::NameLine("TREE", FTree.toStdString())};
  QPointer<TDatabaseTreeItemsForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return false;
  const client::TCommandTable& reply = command.Table();
  std::vector<std::string> names{"Level", "Type", "Name"};
  for (int i = 1; i <= client::kCaptionCount; ++i) names.push_back("Caption" + std::to_string(i));
  names.insert(names.end(), {"Factor", "Invisible"});
  std::vector<int> f;
  for (const std::string& n : names)
    if (f.push_back(reply.FindIndex(n)); f.back() < 0) return false;
  const int count = reply.RecordCount();
  std::vector<int> levels(static_cast<std::size_t>(count));
  std::vector<client::TTreeItemNode> nodes(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) {
    levels[std::size_t(r)] = int(reply.Value(r, f[0]).AsDouble());
    client::TTreeItemNode& n = nodes[std::size_t(r)];
    n.Type = reply.Value(r, f[1]).AsString();
    n.Name = reply.Value(r, f[2]).AsString();
    for (int i = 0; i < client::kCaptionCount; ++i) n.Captions[std::size_t(i)] = reply.Value(r, f[3 + i]).AsString();
    n.Factor = reply.Value(r, f[13]).AsDouble();
    n.Invisible = reply.Value(r, f[14]).AsBoolean();
  }
  FModel->Load(levels, std::move(nodes));
  Tree->expandAll();
  if (FModel->rowCount()) Tree->setCurrentIndex(FModel->index(0, TTreeItemsModel::tcName));
  return true;
}

int TDatabaseTreeItemsForm::FocusedNode() const { return FModel->IdOf(Tree->currentIndex()); }

std::vector<int> TDatabaseTreeItemsForm::SelectedNodes() const {
  std::vector<int> ids;
  for (const QModelIndex& i : Tree->selectionModel()->selectedRows()) ids.push_back(FModel->IdOf(i));
  return ids;
}

void TDatabaseTreeItemsForm::FocusNode(int iId) {
  const QModelIndex at = FModel->IndexOf(iId, TTreeItemsModel::tcName);
  if (!at.isValid()) return;
  for (QModelIndex p = at.parent(); p.isValid(); p = p.parent()) Tree->expand(p);
  Tree->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  Tree->scrollTo(at);
}

void TDatabaseTreeItemsForm::PostTree() { PostEdits(*Tree); }

void TDatabaseTreeItemsForm::AddItems(int iTarget) {
  if (FReadOnly) return;
  std::vector<client::TTreeItemNode> nodes;
  widgets::TBandedView& view = *FGrid->View();
  for (const QModelIndex& i : view.Records()->selectionModel()->selectedRows()) {
    const int r = view.Model()->RecordOf(i);
    if (r < 0) continue;
    client::TTreeItemNode n;
    n.Type = "Item";
    n.Name = FGrid->Text(r, 0).toStdString();
    for (int c = 0; c < client::kCaptionCount; ++c) n.Captions[std::size_t(c)] = FGrid->Text(r, c + 1).toStdString();
    nodes.push_back(std::move(n));
  }
  if (nodes.empty()) return;
  std::vector<int> added;
  FModel->Change([&](client::TTreeItems& ioTree) { added = ioTree.AddItems(iTarget, std::move(nodes)); });
  const client::TTreeItems& tree = FModel->Tree();
  if (tree.Alive(iTarget)) {
    const int shown = tree.Node(iTarget).IsSum() ? iTarget : tree.Parent(iTarget);
    if (shown != client::TTreeItems::kTop) Tree->expand(FModel->IndexOf(shown));
  }
  FocusNode(added.back());
}

QMimeData* TDatabaseTreeItemsForm::DragData(const char* iMime) const {
  auto* data = new QMimeData;
  data->setData(iMime, FModel->DragTag);
  if (QString(iMime) == kRowsMime) data->setText(FGrid->SelectedNames().join('\n'));
  return data;
}

bool TDatabaseTreeItemsForm::DropAt(const QMimeData& iData, const QPoint& iAt) {
  if (FReadOnly) return false;
  const QModelIndex at = Tree->indexAt(iAt);
  if (iData.data(kRowsMime) == FModel->DragTag) {
    AddItems(FModel->IdOf(at));
    return true;
  }
  if (iData.data(TTreeItemsModel::kNodesMime) != FModel->DragTag || !at.isValid()) return false;
  // Only a drop onto a sum moves anything: the dragged nodes become its last children. Before
  // or after a node, or onto an item, the tree stays as it is.
  const QRect rect = Tree->visualRect(at);
  const int margin = std::clamp(int(rect.height() / 5.5), 2, 12);
  if (iAt.y() - rect.top() < margin || rect.bottom() - iAt.y() < margin) return false;
  const int sum = FModel->IdOf(at);
  bool moved = false;
  const std::vector<int> dragged = SelectedNodes();
  FModel->Change([&](client::TTreeItems& ioTree) { moved = ioTree.AttachToSum(dragged, sum); });
  if (moved) Tree->expand(FModel->IndexOf(sum));
  return moved;
}

void TDatabaseTreeItemsForm::StartRowsDrag() {
  if (FReadOnly || FGrid->View()->Records()->selectionModel()->selectedRows().isEmpty()) return;
  auto* drag = new QDrag(FGrid->View()->Records());
  drag->setMimeData(DragData(kRowsMime));
  QPointer<QTreeView> tree(Tree);
  tree->setDropIndicatorShown(false);
  drag->exec(Qt::CopyAction);
  if (tree) tree->setDropIndicatorShown(true);
}

bool TDatabaseTreeItemsForm::ValidateName(int iId, const QString& iName) {
  const client::TTreeItems& tree = FModel->Tree();
  std::vector<std::string> others;
  for (int id : tree.DepthFirst())
    if (id != iId && tree.Node(id).IsSum()) others.push_back(tree.Node(id).Name);
  const std::string refused = client::SumNameCheck(others, iName.toStdString());
  if (refused.empty()) return true;
  // Shown once the editor has closed: the refused text stays out of the cell.
  QTimer::singleShot(0, this, [text = QString::fromStdString(refused)] { Info(text); });
  return false;
}

void TDatabaseTreeItemsForm::MenuItemsNewClick() {
  QPointer<TDatabaseTreeItemsForm> self(this);
  if (!OpenWindow("DatabaseItemForm.LoadNewItem", {FDimension}, this) || !self) return;
  FGrid->AppendEmpty();
  FGrid->RefreshFocused(client::RecordRequest(client::AdminKind(client::akItem), {FDimension.toStdString()},
                                              DialogResultText().toStdString()),
                        this);
}

void TDatabaseTreeItemsForm::MenuItemsUnusedClick() {
  widgets::TBandedTree& rows = *FGrid->View()->Records();
  const int shown = rows.ShownRowCount();
  if (shown == 0) return;
  std::vector<std::string> names(static_cast<std::size_t>(shown));
  for (int r = 0; r < shown; ++r)
    names[std::size_t(r)] = FGrid->Text(FGrid->View()->Model()->RecordOf(rows.ShownIndex(r)), 0).toStdString();
  std::vector<std::string> items;
  const client::TTreeItems& tree = FModel->Tree();
  for (int id : tree.DepthFirst())
    if (!tree.Node(id).IsSum()) items.push_back(tree.Node(id).Name);
  const std::vector<int> unused = client::UnusedRows(names, items);
  if (unused.empty()) {
    Info("All items are used in the tree.");
    return;
  }
  // Runs of neighbouring rows as one range each.
  QItemSelection selection;
  const int last = FGrid->View()->Model()->columnCount() - 1;
  for (std::size_t i = 0; i < unused.size();) {
    std::size_t j = i;
    while (j + 1 < unused.size() && unused[j + 1] == unused[j] + 1) ++j;
    selection.select(rows.ShownIndex(unused[i]), rows.ShownIndex(unused[j], last));
    i = j + 1;
  }
  rows.selectionModel()->clear();
  rows.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  rows.setFocus();
}

void TDatabaseTreeItemsForm::MenuTreeNewClick() {
  PostTree();
  if (FReadOnly) return;
  const int focused = FocusedNode();
  QPointer<TDatabaseTreeItemsForm> self(this);
  auto* form = new TDatabaseTreeSumForm(this);
  form->LoadNewSum(*FModel, focused);
  // The dialog is gone once its loop ends: its node is taken as it closes.
  int made = -1;
  connect(form, &QDialog::accepted, this, [&made, form] { made = form->Node(); });
  if (form->exec() != QDialog::Accepted || !self || made < 0) return;
  if (focused >= 0) Tree->expand(FModel->IndexOf(focused));
  FocusNode(made);
}

void TDatabaseTreeItemsForm::MenuTreeEditClick() {
  PostTree();
  if (FReadOnly) return;
  const int focused = FocusedNode();
  if (focused < 0) {
    Info("Nothing selected.");
    return;
  }
  if (FModel->Tree().Node(focused).IsSum()) {
    QPointer<TDatabaseTreeSumForm> form = new TDatabaseTreeSumForm(this);
    form->LoadEditSum(*FModel, focused);
    form->exec();
  } else {
    QPointer<TDatabaseTreeItemForm> form = new TDatabaseTreeItemForm(this);
    form->LoadItem(*FModel, focused);
    form->exec();
  }
}

void TDatabaseTreeItemsForm::MenuTreeDeleteClick() {
  PostTree();
  if (FReadOnly) return;
  const std::vector<int> selected = SelectedNodes();
  if (selected.empty()) return;
  FModel->Change([&](client::TTreeItems& ioTree) { ioTree.RemoveAll(selected); });
}

void TDatabaseTreeItemsForm::MenuTreeExportClick() {
  PostTree();
  const QTreeView* view = Tree;
  const TTreeItemsModel* model = FModel;
  widgets::ExportWithSaveDialog(
      this, data::ExportKinds(data::erTreeList), FTree,
      [view, model](const QString& iFile) { return data::ExportRows(TNodesExport(*view, *model), iFile); },
      [](const QString& iText) { model::ShowDataMessage(iText); });
}

void TDatabaseTreeItemsForm::MenuTreeAllVisibleClick() {
  FModel->Change([](client::TTreeItems& ioTree) {
    for (int id : ioTree.DepthFirst()) ioTree.Node(id).Invisible = false;
  });
}

void TDatabaseTreeItemsForm::MenuTreeTopLevelClick() {
  PostTree();
  const std::vector<int> selected = SelectedNodes();
  if (!selected.empty()) FModel->Change([&](client::TTreeItems& ioTree) { ioTree.ToTopLevel(selected); });
}

void TDatabaseTreeItemsForm::MoveTree(bool iUp) {
  PostTree();
  if (FReadOnly) return;
  const std::vector<int> selected = SelectedNodes();
  if (!selected.empty()) FModel->Change([&](client::TTreeItems& ioTree) { ioTree.MoveSiblings(selected, iUp); });
}

void TDatabaseTreeItemsForm::MenuTreeLevelClick(int iIndex) {
  PostTree();
  Tree->collapseAll();
  if (iIndex > 0) Tree->expandToDepth(iIndex - 1);
}

void TDatabaseTreeItemsForm::ButtonOKClick() {
  PostTree();
  if (FReadOnly || !ButtonOK->isEnabled()) return;
  client::TCommand command = model::DataCommand();
  command.Input() = FModel->Tree().Request(FDimension.toStdString(), FTree.toStdString());
  QPointer<TDatabaseTreeItemsForm> self(this);
  // A refusal has been shown; the tree stays for another try instead of being lost.
  if (model::RunDataRequest(command, true, this) && self) accept();
}

bool TDatabaseTreeItemsForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  widgets::TBandedTree* rows = FGrid->View()->Records();
  const QEvent::Type type = iEvent->type();
  if (iWatched == Tree->viewport() && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
    auto* drop = static_cast<QDropEvent*>(iEvent);
    const QMimeData* data = drop->mimeData();
    const bool rowsDrag = data && data->data(kRowsMime) == FModel->DragTag;
    const bool nodesDrag = data && data->data(TTreeItemsModel::kNodesMime) == FModel->DragTag;
    if (FReadOnly || (!rowsDrag && !nodesDrag)) {
      drop->ignore();
      return true;
    }
    drop->setDropAction(rowsDrag ? Qt::CopyAction : Qt::MoveAction);
    drop->accept();
    if (type == QEvent::Drop) {
      DropAt(*data, drop->position().toPoint());
      // The view itself moves or removes nothing.
      drop->setDropAction(Qt::IgnoreAction);
    }
    return true;
  }
  // Enter on the rows is their double click.
  if (iWatched == rows && IsKey(iEvent, {Qt::Key_Return, Qt::Key_Enter})) {
    AddItems(-1);
    return true;
  }
  if (iWatched == Tree && !CellEditing(*Tree)) {
    if (IsKey(iEvent, {Qt::Key_Delete})) {
      MenuTreeDelete->trigger();
      return true;
    }
    if (IsKey(iEvent, {Qt::Key_Return, Qt::Key_Enter})) {
      MenuTreeEdit->trigger();
      return true;
    }
  }
  return QDialog::eventFilter(iWatched, iEvent);
}

void TDatabaseTreeItemsForm::done(int iResult) {
  PostTree();
  filters::SavePlace(*this, Section());
  filters::SaveColumns(*FGrid->View()->Records()->header(), Section() + "\\GridItemsView");
  filters::SaveColumns(*Tree->header(), Section() + "\\Tree");
  filters::WriteSetting(Section() + "\\PanelLeft", "Width", PanelLeft->width());
  filters::WriteSetting(Section() + "\\Menu", "MaxRecords", EditMaxRecords->currentIndex());
  QDialog::done(iResult);
}

void InstallTreeItemsWindow() {
  SetOpener("DatabaseTreeItemsForm.LoadTree", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.size() < 2) return false;
    QPointer<TDatabaseTreeItemsForm> window = new TDatabaseTreeItemsForm(iParent);
    window->LoadTree(iNames[0], iNames[1]);
    return window && window->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio

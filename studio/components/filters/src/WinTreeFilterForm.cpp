/*
 * Lets the user tick nodes of a dimension's tree and passes the ticked ones to a tree filter.
 * FController holds the nodes and ticks, and FModel shows them to the tree view without a sorting
 * proxy between, so rows go straight from RowOf to the controller. The constructor builds the
 * widgets, LoadFilter then fills and positions them, and OK hands over the lines only after
 * Confirm has produced them. The column layout is kept twice, once for the dialog in general and
 * once for each reference.
 */
#include "zelq/studio/WinTreeFilterForm.h"

#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include "RunFilterDialog.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using namespace zelq::model;
using filters::NamedToolButton;
using filters::TTreeGridModel;
using widgets::Named;

namespace {
const QString kForm = "Form\\WinTreeFilterForm";
}

// Builds and wires the widgets and applies the general column layout. LoadFilter later applies the
// layout stored for the filter's own reference on top of it.
TWinTreeFilterForm::TWinTreeFilterForm(TTreeFilter& iFilter, QWidget* iParent)
    : QDialog(iParent), FController(iFilter) {
  FController.SetSource(this);
  Named(this, "WinTreeFilterForm", "Filter");
  setAttribute(Qt::WA_DeleteOnClose);
  resize(480, 520);
  auto* layout = new QVBoxLayout(this);
  BarItems = Named(new QToolBar(this), "BarItems", "Items");
  BarItems->setWindowTitle(LnStr("Items"));
  ButtonAll = NamedToolButton("ButtonAll", "All", BarItems);
  ButtonDelete = NamedToolButton("ButtonDelete", "Delete", BarItems);
  ButtonExpand = NamedToolButton("ButtonExpand", "Expand", BarItems);
  ButtonCollapse = NamedToolButton("ButtonCollapse", "Collapse", BarItems);
  for (QToolButton* b : {ButtonAll, ButtonDelete, ButtonExpand, ButtonCollapse}) BarItems->addWidget(b);
  EditLevel = Named(new QComboBox(BarItems), "EditLevel", "Level");
  for (int level = 1; level <= 10; ++level) EditLevel->addItem(LnStr("Level") + " " + QString::number(level));
  // No level is chosen at the start, so the box shows its placeholder until the user picks one.
  EditLevel->setCurrentIndex(-1);
  EditLevel->setPlaceholderText(LnStr("Level"));
  BarItems->addWidget(EditLevel);
  layout->addWidget(BarItems);

  // Pictures need TreeImages to be on and SumsOnly to be off.
  const bool images = !iFilter.Value("SumsOnly").toBool() && iFilter.Value("TreeImages").toBool();
  FModel = new TTreeGridModel(FController, filters::CaptionHeaders(iFilter.Dimension()), images, this);
  TreeList = Named(new QTreeView(this), "TreeList", "Tree");
  TreeList->setModel(FModel);
  // Lets the view measure one row and use its height for all, which spares work in big trees. It
  // holds only as long as every row has the same height.
  TreeList->setUniformRowHeights(true);
  TreeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Clicks change ticks here, so a double click must not open or close the node as well.
  TreeList->setExpandsOnDoubleClick(false);
  TreeList->setColumnHidden(TTreeGridModel::ColumnType, true);
  // The levels' indentation goes with the names; the hidden first column would take it away.
  TreeList->setTreePosition(TTreeGridModel::ColumnName);
  for (int c = TTreeGridModel::ColumnCaption1 + 1; c < TTreeGridModel::ColumnCount; ++c)
    TreeList->setColumnHidden(c, true);
  TreeList->header()->setStretchLastSection(true);
  TreeList->setColumnWidth(TTreeGridModel::ColumnName, 200);
  TreeList->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(TreeList, 1);
  PopupMenu = Named(new QMenu(this), "PopupMenu");
  MenuAll = PopupMenu->addAction(LnStr("All"));
  MenuAll->setObjectName("MenuAll");
  MenuDelete = PopupMenu->addAction(LnStr("Delete"));
  MenuDelete->setObjectName("MenuDelete");

  filters::OKCancel(*this, ButtonOK, ButtonCancel);
  layout->addLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));

  connect(ButtonAll, &QToolButton::clicked, this, &TWinTreeFilterForm::MenuAllClick);
  connect(ButtonDelete, &QToolButton::clicked, this, &TWinTreeFilterForm::MenuDeleteClick);
  connect(MenuAll, &QAction::triggered, this, &TWinTreeFilterForm::MenuAllClick);
  connect(MenuDelete, &QAction::triggered, this, &TWinTreeFilterForm::MenuDeleteClick);
  connect(ButtonExpand, &QToolButton::clicked, TreeList, &QTreeView::expandAll);
  connect(ButtonCollapse, &QToolButton::clicked, TreeList, &QTreeView::collapseAll);
  // activated fires only for the user's choice, and also when the same level is picked again. A
  // level can thus be applied anew after nodes were opened or closed by hand.
  connect(EditLevel, &QComboBox::activated, this, &TWinTreeFilterForm::EditLevelChange);
  filters::PopupOn(*TreeList, *PopupMenu);
  connect(TreeList, &QTreeView::clicked, this,
          [this](const QModelIndex& iIndex) { ChangeTree(FModel->RowOf(iIndex)); });
  connect(ButtonOK, &QPushButton::clicked, this, &TWinTreeFilterForm::ButtonOKClick);
  filters::LoadPlace(*this, kForm, true);
  filters::LoadColumns(*TreeList->header(), kForm, TTreeGridModel::ColumnName + 1);
}

// FController is a member and is destroyed before the base class deletes the child widgets. The
// view, which reads the controller through the model, is therefore deleted here while both still
// exist.
TWinTreeFilterForm::~TWinTreeFilterForm() { delete TreeList; }

// Title, columns and place are set before the load; a failed load returns false with the model not
// refilled. All is hidden for a single choice, and also when the tree has levels but no items.
bool TWinTreeFilterForm::LoadFilter(QObject* iControl) {
  TTreeFilter& filter = FController.Filter();
  setWindowTitle(filter.Dimension());
  filters::LoadColumns(*TreeList->header(), kForm + "\\Filters\\" + filter.Reference(), TTreeGridModel::ColumnName + 1);
  if (!filter.MultiSelect()) ButtonAll->hide();
  filters::PlaceAt(*this, iControl ? iControl : &filter);
  if (!FController.Load()) return false;
  FModel->Refill();
  if (FController.HasLevels() && !FController.HasItems()) ButtonAll->hide();
  // Everything is expanded before the first tick is looked up in the view, as indexAbove counts
  // only rows that are laid out in open branches.
  TreeList->expandAll();
  const int first = FController.FirstChecked();
  if (first >= 0) {
    // The first ticked node with three rows above it at the top, when there are three.
    QModelIndex top = FModel->IndexOf(first);
    for (int i = 0; i < 3; ++i) {
      const QModelIndex above = TreeList->indexAbove(top);
      if (!above.isValid()) break;
      top = above;
    }
    TreeList->scrollTo(top, QAbstractItemView::PositionAtTop);
    // The current row is set after scrolling. It already lies at most three rows below the top, so
    // the position normally stays as it was.
    TreeList->setCurrentIndex(FModel->IndexOf(first));
  }
  return true;
}

void TWinTreeFilterForm::ChangeTree(int iRow) {
  // A negative row stands for no node and is ignored.
  if (iRow < 0) return;
  FController.Toggle(iRow);
  FModel->TicksChanged();
}

void TWinTreeFilterForm::MenuAllClick() {
  FController.All();
  FModel->TicksChanged();
}

void TWinTreeFilterForm::MenuDeleteClick() {
  FController.Delete();
  FModel->TicksChanged();
}

// Shows the tree down to the chosen level. expandToDepth counts from 0 and opens the nodes of that
// depth: "Level 3" has index 2 and opens depths 0 and 1, which makes three levels visible. "Level
// 1" needs only the collapse, which also closes deeper branches left open before.
void TWinTreeFilterForm::EditLevelChange(int iIndex) {
  if (iIndex < 0) return;
  TreeList->collapseAll();
  if (iIndex > 0) TreeList->expandToDepth(iIndex - 1);
}

void TWinTreeFilterForm::ButtonOKClick() {
  QStringList lines;
  // Confirm fills the lines and may refuse; then the dialog stays open and the filter is
  // unchanged.
  if (!FController.Confirm(lines)) return;
  FController.Filter().TakeSelection(lines);
  accept();
}

// Runs on OK and on Cancel, so the layout is kept even if the selection is dropped.
void TWinTreeFilterForm::done(int iResult) {
  filters::SavePlace(*this, kForm);
  // The tree list's layout for the next dialog and for this reference's.
  filters::SaveColumns(*TreeList->header(), kForm);
  filters::SaveColumns(*TreeList->header(), kForm + "\\Filters\\" + FController.Filter().Reference());
  QDialog::done(iResult);
}

bool OpenTreeFilterDialog(TFilterComponent& iFilter, QObject* iControl) {
  return RunFilterDialog<TWinTreeFilterForm, TTreeFilter>(iFilter, iControl);
}

}  // namespace zelq::studio

/*
 * Lets the user choose the dimensions a calculation is filtered by. The left grid lists the
 * available dimensions; the right one holds the calculation's own, in order, with their Needed and
 * Unique marks. LoadCalculation fills both, and adding, deleting and moving each read the right
 * grid with Rows, change the records and write them back with Show. The right grid is therefore
 * the only place where edits live until ButtonOKClick sends the complete list. The last function
 * registers the openers by which other windows reach the calculation windows by name.
 */
#include "zelq/studio/DatabaseCalculationForm.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <set>

#include "zelq/client/AdminLines.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseCalculationRunForm.h"
#include "zelq/studio/DatabaseStepFiltersForm.h"
#include "zelq/studio/DatabaseStepsForm.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// A format of its own keeps other drags out. The drop checks only that it is present and does not
// read the names in it.
const char* const kDimensionsMime = "application/x-zelq-calculation-dimensions";

}  // namespace

// ---- the grids ----

QStringList TDimensionsGrid::mimeTypes() const { return {kDimensionsMime}; }

// Row selection delivers one item per cell, so only column 0 contributes a name. The caller takes
// ownership of the returned object.
QMimeData* TDimensionsGrid::mimeData(const QList<QTableWidgetItem*>& iItems) const {
  QStringList names;
  for (const QTableWidgetItem* i : iItems)
    if (i->column() == 0) names << i->text();
  auto* data = new QMimeData;
  data->setData(kDimensionsMime, names.join('\n').toUtf8());
  return data;
}

bool TDimensionsGrid::Takes(const QDropEvent& iEvent) const {
  // The first test matters: a drag from another application has a null source(), which would equal
  // a DragSource that was not set.
  return DragSource && iEvent.source() == DragSource && iEvent.mimeData()->hasFormat(kDimensionsMime);
}

void TDimensionsGrid::dragEnterEvent(QDragEnterEvent* iEvent) {
  if (Takes(*iEvent))
    iEvent->acceptProposedAction();
  else
    iEvent->ignore();
}

// Qt asks again on each move, and the base class would decide by its own rules, so the same test
// is repeated here.
void TDimensionsGrid::dragMoveEvent(QDragMoveEvent* iEvent) {
  if (Takes(*iEvent))
    iEvent->acceptProposedAction();
  else
    iEvent->ignore();
}

// The base class is not called, so the table inserts or overwrites no cells itself; the Dropped
// callback does the adding.
void TDimensionsGrid::dropEvent(QDropEvent* iEvent) {
  // The names come from the source's selection, never from the view's own move.
  if (!Takes(*iEvent)) {
    iEvent->ignore();
    return;
  }
  iEvent->acceptProposedAction();
  if (Dropped) Dropped();
}

// ---- the dimensions editor ----

namespace {

TDimensionsGrid* Grid(const QString& iName, QWidget* iParent) {
  auto* grid = Named(new TDimensionsGrid(iParent), iName);
  // The handlers use selectedRows(), which lists only rows selected across all columns, so
  // whole-row selection is required.
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Keeps the names from being typed over. Check boxes still toggle, since they don't need an
  // editor.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setWordWrap(false);
  return grid;
}

// The item is checkable but not editable, so its state is the only thing a user can change.
QTableWidgetItem* Check(bool iChecked) {
  auto* item = new QTableWidgetItem;
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(iChecked ? Qt::Checked : Qt::Unchecked);
  return item;
}

}  // namespace

TDatabaseCalculationFiltersForm::TDatabaseCalculationFiltersForm(QWidget* iParent) : QDialog(iParent) {
  QVBoxLayout* layout = AdminWindow(*this, "DatabaseCalculationFiltersForm", "Filters");
  resize(640, 420);
  SplitterDimensions = Named(new QSplitter(Qt::Horizontal, this), "SplitterDimensions");
  GridDimensionsView = Grid("GridDimensionsView", SplitterDimensions);
  GridDimensionsView->setColumnCount(1);
  GridDimensionsView->setHorizontalHeaderLabels({LnStr("Dimension")});
  GridDimensionsView->setDragEnabled(true);
  GridDimensionsView->setDragDropMode(QAbstractItemView::DragOnly);
  auto* right = Named(new QWidget(SplitterDimensions), "PanelCalculation");
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  BarCalculation = AdminBar("BarCalculation", "Calculation", right);
  MenuDelete = AdminAction(*this, "MenuDelete", "Delete", BarCalculation);
  BarCalculation->addSeparator();
  MenuUp = AdminAction(*this, "MenuUp", "Up", BarCalculation);
  MenuDown = AdminAction(*this, "MenuDown", "Down", BarCalculation);
  rightLayout->addWidget(BarCalculation);
  GridCalculationView = Grid("GridCalculationView", right);
  GridCalculationView->setColumnCount(3);
  GridCalculationView->setHorizontalHeaderLabels({LnStr("Dimension"), LnStr("Needed"), LnStr("Unique")});
  GridCalculationView->horizontalHeader()->setSectionsClickable(false);
  GridCalculationView->setAcceptDrops(true);
  GridCalculationView->viewport()->setAcceptDrops(true);
  GridCalculationView->setDragDropMode(QAbstractItemView::DropOnly);
  // The right grid accepts drags from the left grid alone, and a drop does the same as a double
  // click there: it adds the left grid's selected rows.
  GridCalculationView->DragSource = GridDimensionsView;
  GridCalculationView->Dropped = [this] { AddSelected(); };
  rightLayout->addWidget(GridCalculationView, 1);
  auto* popup = new QMenu(GridCalculationView);
  popup->setObjectName("PopupCalculation");
  MenuPopupDelete = AdminAction(*this, "MenuPopupDelete", "Delete");
  popup->addAction(MenuPopupDelete);
  filters::PopupOn(*GridCalculationView, *popup);
  SplitterDimensions->addWidget(GridDimensionsView);
  SplitterDimensions->addWidget(right);
  SplitterDimensions->setStretchFactor(1, 1);
  layout->addWidget(SplitterDimensions, 1);
  // Enter is nobody's here; Escape cancels.
  const QList<QPushButton*> buttons = AdminStatusBar(*this, *layout, {{"ButtonOK", "OK"}, {"ButtonCancel", "Cancel"}});
  // The buttons are indexed in the order in which the list above names them.
  ButtonOK = buttons[0];
  ButtonCancel = buttons[1];
  connect(GridDimensionsView, &QTableWidget::itemDoubleClicked, this, [this] { AddSelected(); });
  connect(MenuDelete, &QAction::triggered, this, &TDatabaseCalculationFiltersForm::MenuDeleteClick);
  connect(MenuPopupDelete, &QAction::triggered, this, &TDatabaseCalculationFiltersForm::MenuDeleteClick);
  connect(MenuUp, &QAction::triggered, this, &TDatabaseCalculationFiltersForm::MenuUpClick);
  connect(MenuDown, &QAction::triggered, this, &TDatabaseCalculationFiltersForm::MenuDownClick);
  connect(ButtonOK, &QPushButton::clicked, this, &TDatabaseCalculationFiltersForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TDatabaseCalculationFiltersForm::ButtonCancelClick);
  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  filters::LoadColumns(*GridDimensionsView->horizontalHeader(), Section() + "\\GridDimensionsView", 1);
  filters::LoadColumns(*GridCalculationView->horizontalHeader(), Section() + "\\GridCalculationView", 1);
  // Must follow LoadPlace, because width() has to be the restored one. With a width of 640 and the
  // default 200 the panes get 200 and 440. With a stored 500 the right side is given 500 too, not
  // 140, and the splitter scales both to fit.
  const int left = filters::ReadSetting(Section() + "\\Dimensions", "Width", 200);
  SplitterDimensions->setSizes({left, std::max(width() - left, left)});
  GridDimensionsView->installEventFilter(this);
}

// Fills both grids for one calculation. The request may run events that destroy this window, so a
// caller has to check that it still exists afterwards.
void TDatabaseCalculationFiltersForm::LoadCalculation(const QString& iCalculation) {
  FCalculation = iCalculation;
  setWindowTitle(LnStr("Filters") + ": " + iCalculation);
  const model::TDataHost& host = model::DataHost();
  // Without a runner or a connection FDimensions keeps what it held, which is nothing on a first
  // load.
  if (host.Runner && host.Connection) FDimensions = inspector::LoadDimensions({*host.Runner, *host.Connection});
  // With sorting on, setItem could move a row at once and the next r would hit the wrong one. The
  // rows are sorted once at the end, after which a row number no longer matches an index in
  // FDimensions.
  GridDimensionsView->setSortingEnabled(false);
  GridDimensionsView->setRowCount(int(FDimensions.size()));
  for (int r = 0; r < FDimensions.size(); ++r) {
    auto* item = new QTableWidgetItem(FDimensions[r]);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    GridDimensionsView->setItem(r, 0, item);
  }
  GridDimensionsView->sortItems(0, Qt::AscendingOrder);

  QPointer<TDatabaseCalculationFiltersForm> self(this);
  client::TCommand command = model::DataCommand();
  command.Input() = client::CalculationDimensionsRequest(iCalculation.toStdString());
  const bool ok = model::RunDataRequest(command, true, this);
  // self comes first: once the window is gone, none of its members may be touched.
  if (!self || model::Dropped(command)) return;
  const client::TCommandTable& t = command.Table();
  int dimension, needed, unique;
  // A missing column is treated like a failed request. The three indexes are used only after all
  // the lookups have succeeded.
  if (!ok || !t.FindIndex("Dimension", dimension) || !t.FindIndex("Needed", needed) || !t.FindIndex("Unique", unique)) {
    // An empty list sent back would wipe the calculation's.
    NotLoaded(*ButtonOK);
    return;
  }
  std::vector<client::TCalculationDimension> records;
  for (int r = 0; r < t.RecordCount(); ++r)
    records.push_back(
        {t.Value(r, dimension).AsString(), t.Value(r, needed).AsBoolean(), t.Value(r, unique).AsBoolean()});
  std::vector<std::string> names;
  for (const QString& d : FDimensions) names.push_back(d.toStdString());
  // The stored records are matched with the names loaded above, so FDimensions must be filled by
  // this point.
  Show(client::KnownDimensions(records, names));
  if (GridCalculationView->rowCount()) GridCalculationView->setCurrentCell(0, 0);
}

// Reads back what Show wrote, in row order. It relies on each row having all three items, since
// item() returns null for an empty cell; code that adds rows should go through Show.
std::vector<client::TCalculationDimension> TDatabaseCalculationFiltersForm::Rows() const {
  std::vector<client::TCalculationDimension> rows;
  for (int r = 0; r < GridCalculationView->rowCount(); ++r)
    rows.push_back({GridCalculationView->item(r, 0)->text().toStdString(),
                    GridCalculationView->item(r, 1)->checkState() == Qt::Checked,
                    GridCalculationView->item(r, 2)->checkState() == Qt::Checked});
  return rows;
}

// Rewrites the whole right grid and clears its selection, so callers must read the selection and
// the rows beforehand and set focus or selection afterwards. Painting is held back until all rows
// are in place.
void TDatabaseCalculationFiltersForm::Show(const std::vector<client::TCalculationDimension>& iRows) {
  GridCalculationView->setUpdatesEnabled(false);
  GridCalculationView->clearSelection();
  GridCalculationView->setRowCount(int(iRows.size()));
  for (int r = 0; r < int(iRows.size()); ++r) {
    auto* name = new QTableWidgetItem(QString::fromStdString(iRows[std::size_t(r)].Name));
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    GridCalculationView->setItem(r, 0, name);
    GridCalculationView->setItem(r, 1, Check(iRows[std::size_t(r)].Needed));
    GridCalculationView->setItem(r, 2, Check(iRows[std::size_t(r)].Unique));
  }
  GridCalculationView->setUpdatesEnabled(true);
}

// Shared by double click, Enter and drop. The names are taken from the items, not from
// FDimensions, because the grid has been sorted.
void TDatabaseCalculationFiltersForm::AddSelected() {
  std::vector<std::string> added;
  for (const QModelIndex& i : GridDimensionsView->selectionModel()->selectedRows())
    added.push_back(GridDimensionsView->item(i.row(), 0)->text().toStdString());
  if (added.empty()) return;
  // AddDimensions reports through last which row to focus; if it stays at -1, the first row gets
  // the focus.
  int last = -1;
  Show(client::AddDimensions(Rows(), added, last));
  const int focus = last >= 0 ? last : 0;
  if (GridCalculationView->rowCount()) GridCalculationView->setCurrentCell(focus, 0);
}

void TDatabaseCalculationFiltersForm::MenuDeleteClick() {
  std::set<int> gone;
  for (const QModelIndex& i : GridCalculationView->selectionModel()->selectedRows()) gone.insert(i.row());
  if (gone.empty()) return;
  std::vector<client::TCalculationDimension> rows, kept = Rows();
  // Builds the list anew instead of removing row by row, which would shift the later numbers: from
  // A, B, C, D with rows 1 and 3 selected, A and C remain.
  for (int r = 0; r < int(kept.size()); ++r)
    if (!gone.count(r)) rows.push_back(kept[std::size_t(r)]);
  Show(rows);
}

// Moves the selected rows one step and restores selection and focus by their old row numbers,
// since Show throws both away.
void TDatabaseCalculationFiltersForm::Move(bool iUp) {
  std::vector<int> selected;
  for (const QModelIndex& i : GridCalculationView->selectionModel()->selectedRows()) selected.push_back(i.row());
  if (selected.empty()) return;
  const std::vector<client::TCalculationDimension> before = Rows();
  const int current = GridCalculationView->currentRow();
  const std::vector<int> order = client::MoveSelected(int(before.size()), selected, iUp);
  std::vector<client::TCalculationDimension> rows;
  // order[r] is the old number of the row that now stands at r. With A, B, C and the order {0, 2,
  // 1} the grid shows A, C, B; if C was selected and current, row 1 is selected and focused below.
  for (int old : order) rows.push_back(before[std::size_t(old)]);
  Show(rows);
  // Every moved row stays selected, and the focus stays on its row.
  const std::set<int> chosen(selected.begin(), selected.end());
  QItemSelection selection;
  int focus = -1;
  for (int r = 0; r < int(order.size()); ++r) {
    if (chosen.count(order[std::size_t(r)]))
      selection.select(GridCalculationView->model()->index(r, 0), GridCalculationView->model()->index(r, 2));
    if (order[std::size_t(r)] == current) focus = r;
  }
  // NoUpdate moves the focus without touching the selection; setCurrentCell would reduce it to
  // that one row. The select call after it then sets all moved rows at once.
  if (focus >= 0)
    GridCalculationView->selectionModel()->setCurrentIndex(GridCalculationView->model()->index(focus, 0),
                                                           QItemSelectionModel::NoUpdate);
  GridCalculationView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TDatabaseCalculationFiltersForm::ButtonOKClick() {
  client::TCommand command = model::DataCommand();
  // Sends every row in grid order, with both marks, not just the changes.
  command.Input() = client::SetCalculationDimensionsRequest(FCalculation.toStdString(), Rows());
  QPointer<TDatabaseCalculationFiltersForm> self(this);
  // A refusal has been shown; the window closes all the same, as the member editors do.
  model::RunDataRequest(command, true, this);
  // The window may have been destroyed while the request ran, so accept() is called only if it
  // still exists.
  if (self) accept();
}

bool TDatabaseCalculationFiltersForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  // Enter in the left grid adds as a double click does.
  if (iWatched == GridDimensionsView && iEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(iEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      AddSelected();
      // Returning true keeps the key from the grid and from the dialog.
      return true;
    }
  }
  return QDialog::eventFilter(iWatched, iEvent);
}

// Runs for OK and Cancel alike, so the layout is stored even when the edits are dropped. The left
// grid's width is the value the constructor reads back as its left pane.
void TDatabaseCalculationFiltersForm::done(int iResult) {
  filters::SavePlace(*this, Section());
  filters::SaveColumns(*GridDimensionsView->horizontalHeader(), Section() + "\\GridDimensionsView");
  filters::SaveColumns(*GridCalculationView->horizontalHeader(), Section() + "\\GridCalculationView");
  filters::WriteSetting(Section() + "\\Dimensions", "Width", GridDimensionsView->width());
  QDialog::done(iResult);
}

// Has to run before a list window that opens these is built, because TAdminListWindow asks
// HasOpener only in its constructor and leaves actions without an opener disabled.
void InstallCalculationWindows() {
  InstallCalculationRunWindow();
  InstallStepWindows();
  InstallStepFiltersWindow();
  SetNewEditOpeners("DatabaseCalculationForm.LoadNewCalculation", &TDatabaseCalculationForm::LoadNewCalculation,
                    "DatabaseCalculationForm.LoadEditCalculation", &TDatabaseCalculationForm::LoadEditCalculation);
  SetOpener("DatabaseCalculationFiltersForm.LoadCalculation", [](const QStringList& iNames, QWidget* iParent) {
    // Without a calculation name no window is made, and the caller sees the same false as after a
    // cancel.
    if (iNames.isEmpty()) return false;
    QPointer<TDatabaseCalculationFiltersForm> form = new TDatabaseCalculationFiltersForm(iParent);
    form->LoadCalculation(iNames.front());
    // If the form was destroyed while loading, the pointer is null and the result is false without
    // exec().
    return form && form->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio

/*
 * Edits the filters of one calculation step, choosing values through dimension buttons and ticking
 * dimensions that the start dialog should add. LoadStep reads the step's table, then its fields,
 * then the calculation's dimensions and last the present filters, because each stage fills
 * controls that the next ones need. The chosen values live in FButtons and the ticks in the grid,
 * and Request gathers both when OK is pressed. If the step or its filters can't be read, NotLoaded
 * is called on the OK button, since sending an incomplete state would overwrite the stored one.
 */
#include "zelq/studio/DatabaseStepFiltersForm.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/client/AdminLines.h"
#include "zelq/client/GridHelpers.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/AdminFrame.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/CalculationButtons.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// These names serve both for HasOpener and for OpenWindow, and have to match the names the windows
// are registered under.
const char* const kSums = "DataSumsForm.LoadSums";
const char* const kDistribution = "DataDistributionForm.LoadDistribution";

// Adds a tab named after its caption without spaces, so "Converts" becomes "TabConverts". With an
// empty iPanel no inner panel is made and oPanel is left untouched.
QWidget* Page(QTabWidget& ioPages, const QString& iCaption, QWidget*& oPanel, const QString& iPanel) {
  auto* tab = Named(new QWidget(&ioPages), "Tab" + QString(iCaption).remove(' '), iCaption);
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!iPanel.isEmpty()) {
    oPanel = Named(new QWidget(tab), iPanel);
    layout->addWidget(oPanel);
  }
  ioPages.addTab(tab, LnStr(iCaption));
  return tab;
}

QStringList ToQt(const std::vector<std::string>& iList) {
  QStringList list;
  for (const std::string& s : iList) list << QString::fromStdString(s);
  return list;
}

std::vector<std::string> Std(const QStringList& iList) {
  std::vector<std::string> list;
  for (const QString& s : iList) list.push_back(s.toStdString());
  return list;
}

}  // namespace

// Builds the empty window and restores its place and last page. The buttons, the rows and the
// distribution menu depend on the step and come with LoadStep.
TDatabaseStepFiltersForm::TDatabaseStepFiltersForm(QWidget* iParent)
    : QDialog(iParent), FButtons(new TCalculationButtons(this)) {
  QVBoxLayout* layout = AdminWindow(*this, "DatabaseStepFiltersForm", "Filters");
  resize(760, 320);
  BarFilters = AdminBar("BarFilters", "Filters", this);
  MenuInfosItems = new QMenu(this);
  MenuInfosItems->setObjectName("MenuInfosItems");
  MenuInfosSums = AdminAction(*this, "MenuInfosSums", "Sums");
  MenuInfosItems->addAction(MenuInfosSums);
  MenuInfosItems->addSeparator();
  MenuInfosDistribution = new QMenu(LnStr("Distribution"), this);
  MenuInfosDistribution->setObjectName("MenuInfosDistribution");
  MenuInfosItems->addMenu(MenuInfosDistribution);
  MenuInfos = filters::NamedToolButton("MenuInfos", "Infos", BarFilters);
  MenuInfos->setMenu(MenuInfosItems);
  MenuInfos->setPopupMode(QToolButton::InstantPopup);
  BarFilters->addWidget(MenuInfos);
  BarFilters->addSeparator();
  MenuReset = AdminAction(*this, "MenuReset", "Reset", BarFilters);
  layout->addWidget(BarFilters);
  PageControl = Named(new QTabWidget(this), "PageControl");
  TabDimensions = Page(*PageControl, "Dimensions", PanelDimensions, "PanelDimensions");
  TabConverts = Page(*PageControl, "Converts", PanelConverts, "PanelConverts");
  QWidget* none = nullptr;
  TabCalculation = Page(*PageControl, "Add From Start Dialog", none, {});
  // Replaces the name Page derived from the caption, which would be "TabAddFromStartDialog".
  TabCalculation->setObjectName("TabCalculation");
  GridDimensionsView = Named(new QTableWidget(TabCalculation), "GridDimensionsView");
  GridDimensionsView->setColumnCount(2);
  GridDimensionsView->setHorizontalHeaderLabels({LnStr("Dimension"), LnStr("Selection")});
  GridDimensionsView->horizontalHeader()->setSectionsClickable(false);
  GridDimensionsView->horizontalHeader()->setStretchLastSection(true);
  GridDimensionsView->verticalHeader()->hide();
  GridDimensionsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridDimensionsView->setSelectionBehavior(QAbstractItemView::SelectRows);
  TabCalculation->layout()->addWidget(GridDimensionsView);
  layout->addWidget(PageControl, 1);
  const QList<QPushButton*> buttons = AdminStatusBar(*this, *layout, {{"ButtonOK", "OK"}, {"ButtonCancel", "Cancel"}});
  // The buttons come back in the order of the list above.
  ButtonOK = buttons[0];
  ButtonCancel = buttons[1];
  // The data windows are another folder's: their entries wait for them.
  MenuInfosSums->setEnabled(HasOpener(kSums));
  MenuInfosDistribution->setEnabled(HasOpener(kDistribution));
  connect(MenuInfosSums, &QAction::triggered, this, &TDatabaseStepFiltersForm::MenuInfosSumsClick);
  connect(MenuReset, &QAction::triggered, this, &TDatabaseStepFiltersForm::MenuResetClick);
  connect(ButtonOK, &QPushButton::clicked, this, &TDatabaseStepFiltersForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TDatabaseStepFiltersForm::ButtonCancelClick);
  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  // A stored page outside the three tabs is brought into range, so 7 becomes 2. LoadStep moves
  // away from the converts page if it turns out to be hidden.
  PageControl->setCurrentIndex(std::clamp(filters::ReadSetting(Section(), "ActivePage", 0), 0, 2));
}

// Fills the window for one step in five stages. Each request may outlive the form, so the pointer
// is checked before any member is used again.
void TDatabaseStepFiltersForm::LoadStep(const QString& iCalculation, const QString& iStep) {
  FCalculation = iCalculation;
  FStep = iStep;
  setWindowTitle(LnStr("Filters") + ": " + iStep);
  QPointer<TDatabaseStepFiltersForm> self(this);
  // 1. The step's table.
  client::TCommand step = model::DataCommand();
  step.Input() =
      client::RecordRequest(client::AdminKind(client::akStep), {iCalculation.toStdString()}, iStep.toStdString());
  const bool stepOK = model::RunDataRequest(step, true, this);
  if (!self || model::Dropped(step)) return;
  int table = -1;
  // Tells a step that was read but names no table from one that could not be read; only the second
  // leads to NotLoaded below.
  const bool loaded = stepOK && step.Table().FindIndex("Table", table) && step.Table().RecordCount() > 0;
  if (loaded) FTable = QString::fromStdString(step.Table().Value(0, table).AsString());
  FButtons->Clear();
  // All the lists are emptied first, so fields of a former table can't remain when the new ones
  // don't load.
  FDimensions = FDoubles = FStrings = FDates = FTimes = FConverts = {};
  if (!FTable.isEmpty()) {
    // 2. Its fields and the dimensions its date and time convert to.
    const model::TDataHost& host = model::DataHost();
    if (host.Runner && host.Connection) {
      const inspector::TTableFields fields =
          inspector::LoadTableFields({*host.Runner, *host.Connection}, FTable, true, false);
      FDimensions = fields.Dimensions;
      FDoubles = fields.Doubles;
      FStrings = fields.Strings;
      FDates = fields.Dates;
      FTimes = fields.Times;
      // The converts are worked out from the date and time fields, with the existing dimensions
      // passed along so that those already present can be left out.
      FConverts = ToQt(client::AddMissingStrings(Std(FDimensions), Std(FDates), Std(FTimes)));
    }
    if (!self) return;
  }
  // The entries of an earlier load are removed, as their indexes belong to the old lists.
  MenuInfosDistribution->clear();
  const QStringList distributions = FDimensions + FConverts;
  for (int i = 0; i < distributions.size(); ++i) {
    QAction* a = MenuInfosDistribution->addAction(distributions[i]);
    a->setObjectName("MenuInfosDistributionList" + QString::number(i));
    // The index counts through the dimensions and then the converts: with 3 dimensions, entry 3 is
    // the first convert. MenuInfosDistributionClick joins the lists in the same order.
    connect(a, &QAction::triggered, this, [this, i] { MenuInfosDistributionClick(i); });
  }
  // 3. The buttons.
  FButtons->Place(*PanelDimensions, FDimensions);
  FButtons->Place(*PanelConverts, FConverts);
  const int converts = PageControl->indexOf(TabConverts);
  PageControl->setTabVisible(converts, !FConverts.isEmpty());
  // Without converts their tab is hidden, so a restored page there gives way to the dimensions.
  if (FConverts.isEmpty() && PageControl->currentIndex() == converts) PageControl->setCurrentWidget(TabDimensions);
  GridDimensionsView->setRowCount(0);
  if (FTable.isEmpty()) {
    // Without the step nothing may be sent: it would wipe the step's filters.
    if (!loaded) NotLoaded(*ButtonOK);
    return;
  }
  // 4. The run dialog's dimensions.
  client::TCommand dimensions = model::DataCommand();
  dimensions.Input() = client::CalculationDimensionsRequest(iCalculation.toStdString());
  const bool dimensionsOK = model::RunDataRequest(dimensions, true, this);
  if (!self || model::Dropped(dimensions)) return;
  int dimension = -1;
  if (dimensionsOK && dimensions.Table().FindIndex("Dimension", dimension)) {
    const client::TCommandTable& t = dimensions.Table();
    GridDimensionsView->setRowCount(t.RecordCount());
    for (int r = 0; r < t.RecordCount(); ++r) {
      auto* name = new QTableWidgetItem(QString::fromStdString(t.Value(r, dimension).AsString()));
      // The name can be selected but not edited, because AddedDimensions sends it back as it
      // stands in the cell.
      name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      GridDimensionsView->setItem(r, 0, name);
      auto* tick = new QTableWidgetItem;
      // Only this cell takes a tick. It starts unchecked and is set from the stored filters in the
      // last stage.
      tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      tick->setCheckState(Qt::Unchecked);
      GridDimensionsView->setItem(r, 1, tick);
    }
  }
  // 5. The step's filters as they are.
  client::TCommand present = model::DataCommand();
  present.Input() = client::StepFiltersRequest(iCalculation.toStdString(), iStep.toStdString());
  const bool presentOK = model::RunDataRequest(present, true, this);
  if (!self || model::Dropped(present)) return;
  const client::TCommandTable& t = present.Table();
  int kind, param1, param2, param3, caption;
  // Without these columns the present filters are unknown, and OK would replace them with an empty
  // selection.
  if (!presentOK || !t.FindIndex("Kind", kind) || !t.FindIndex("Param1", param1) || !t.FindIndex("Param2", param2) ||
      !t.FindIndex("Param3", param3) || !t.FindIndex("Caption", caption)) {
    NotLoaded(*ButtonOK);
    return;
  }
  std::vector<client::TStepFilterRecord> records;
  for (int r = 0; r < t.RecordCount(); ++r)
    records.push_back({t.Value(r, kind).AsString(), t.Value(r, param1).AsString(), t.Value(r, param2).AsString(),
                       t.Value(r, caption).AsString()});
  // The position in this list is also the index AddLines expects, so the buttons have to be placed
  // before this stage.
  const QStringList names = FButtons->Dimensions();
  for (int i = 0; i < names.size(); ++i)
    FButtons->AddLines(std::size_t(i), ToQt(client::StepFilterItems(records, names[i].toStdString())));
  for (int r = 0; r < GridDimensionsView->rowCount(); ++r)
    if (client::StepAddsDimension(records, GridDimensionsView->item(r, 0)->text().toStdString()))
      GridDimensionsView->item(r, 1)->setCheckState(Qt::Checked);
}

// Returns the names of the ticked rows in grid order. Both cells of a row are read without a
// check, so LoadStep has to fill every row it creates.
std::vector<std::string> TDatabaseStepFiltersForm::AddedDimensions() const {
  std::vector<std::string> added;
  for (int r = 0; r < GridDimensionsView->rowCount(); ++r)
    if (GridDimensionsView->item(r, 1)->checkState() == Qt::Checked)
      added.push_back(GridDimensionsView->item(r, 0)->text().toStdString());
  return added;
}

// Describes the whole state and not just the changes: a filter that is no longer chosen is simply
// absent.
client::TLines TDatabaseStepFiltersForm::Request() const {
  return client::SetStepFiltersRequest(FCalculation.toStdString(), FStep.toStdString(), FButtons->Chosen(),
                                       AddedDimensions());
}

// Builds the list for the data windows: the table, then iDimension if given, then one
// tab-separated entry per filter. For the table Sales, the dimension Region and a filter on Year
// this gives "Sales", "Region", "Year\t2023\t2024". The filters are those on screen, saved or not.
QStringList TDatabaseStepFiltersForm::DataWindowNames(const QString& iDimension) const {
  QStringList names{FTable};
  if (!iDimension.isEmpty()) names << iDimension;
  for (const client::TCalculationFilter& f : FButtons->Chosen())
    names << (QStringList{QString::fromStdString(f.Dimension)} + ToQt(f.Items)).join('\t');
  return names;
}

void TDatabaseStepFiltersForm::MenuInfosSumsClick() {
  if (!FTable.isEmpty()) OpenWindow(kSums, DataWindowNames({}), this);
}

void TDatabaseStepFiltersForm::MenuInfosDistributionClick(int iIndex) {
  const QStringList distributions = FDimensions + FConverts;
  // Guards against a missing table and against an index outside the present lists.
  if (FTable.isEmpty() || iIndex < 0 || iIndex >= distributions.size()) return;
  OpenWindow(kDistribution, DataWindowNames(distributions[iIndex]), this);
}

// Clears the window only; the stored filters stay until OK sends the empty state.
void TDatabaseStepFiltersForm::MenuResetClick() {
  FButtons->Reset();
  for (int r = 0; r < GridDimensionsView->rowCount(); ++r) GridDimensionsView->item(r, 1)->setCheckState(Qt::Unchecked);
}

// Closes only when the request succeeds, so after a failure the choices are still there for
// another try.
void TDatabaseStepFiltersForm::ButtonOKClick() {
  client::TCommand command = model::DataCommand();
  command.Input() = Request();
  QPointer<TDatabaseStepFiltersForm> self(this);
  if (model::RunDataRequest(command, true, this) && self) accept();
}

void TDatabaseStepFiltersForm::keyPressEvent(QKeyEvent* iEvent) {
  // Neither Enter nor Escape is the window's: it closes by its buttons and its frame.
  if (iEvent->key() == Qt::Key_Escape || iEvent->key() == Qt::Key_Return || iEvent->key() == Qt::Key_Enter) {
    // QWidget's handler leaves these keys alone, while QDialog's would reject on Escape and press
    // the default button on Enter.
    QWidget::keyPressEvent(iEvent);  // NOLINT(bugprone-parent-virtual-call): not QDialog's keys
    return;
  }
  QDialog::keyPressEvent(iEvent);
}

// Runs for OK and Cancel alike, so the place and the page are remembered even when the filters are
// not sent.
void TDatabaseStepFiltersForm::done(int iResult) {
  filters::SavePlace(*this, Section());
  filters::WriteSetting(Section(), "ActivePage", PageControl->currentIndex());
  QDialog::done(iResult);
}

// Registers the opener, which needs the calculation and the step, in that order. It returns true
// only if the dialog was accepted, and false if loading outlived the form.
void InstallStepFiltersWindow() {
  SetOpener("DatabaseStepFiltersForm.LoadStep", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.size() < 2) return false;
    QPointer<TDatabaseStepFiltersForm> form = new TDatabaseStepFiltersForm(iParent);
    form->LoadStep(iNames[0], iNames[1]);
    return form && form->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio

/*
 * Builds the list window for a calculation's steps and the dialog that creates or edits one step.
 * The list describes itself to its base class in a row of settings, then adds Visual Script, Up
 * and Down buttons; a move is sent to the server and followed by a reload. The dialog fills its
 * edits from one record and turns them back into a request. The windows are reached through
 * openers registered under text names, so InstallStepWindows has to run before those names can be
 * opened. Each window needs one of its Load methods called before exec.
 */
#include "zelq/studio/DatabaseStepsForm.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>

#include "zelq/client/CalculationLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// Positions in StepColumns: Sort is 0, Step is 1 and the ten captions take 2 to 11, which puts
// Table at 12 and Create Records at 13. A column inserted ahead of them shifts both numbers.
constexpr int kTableColumn = 12, kCreateRecordsColumn = 13;

// Without a runner or a connection the result is an empty list, so callers get no choices instead
// of a null dereference.
QStringList DataTables() {
  const model::TDataHost& host = model::DataHost();
  return host.Runner && host.Connection ? inspector::LoadTables({*host.Runner, *host.Connection}) : QStringList();
}

TListWindowRow StepsRow() {
  TListWindowRow row;
  row.Kind = client::akStep;
  row.Window = "DatabaseStepsForm";
  row.Plural = "Steps";
  row.Question = "Delete step?";
  row.Columns = StepColumns();
  // Column 1 is Step, as Sort stands at 0.
  row.Key = 1;
  row.DeleteReload = true;
  // The new and edit names must match the strings given to SetOpener in InstallStepWindows letter
  // for letter.
  row.NewWindow = "DatabaseStepForm.LoadNewStep";
  row.EditWindow = "DatabaseStepForm.LoadEditStep";
  row.CopyWindow = "DatabaseCopyStepForm.LoadStep";
  row.MembersWindow = "DatabaseStepFiltersForm.LoadStep";
  row.MembersCaption = "Filters";
  row.DoubleClickMembers = false;
  return row;
}

}  // namespace

std::vector<TAdminColumn> StepColumns() {
  std::vector<TAdminColumn> columns{{"Sort", "Sort", ctCount}};
  for (TAdminColumn& c : NameAndCaptions("Step", "Step")) columns.push_back(std::move(c));
  columns[2].Hidden = false;  // the first caption shows at first
  columns.push_back({"Table", "Table", ctText, true, false, "Table"});
  columns.push_back({"CreateRecords", "Create Records", ctYesNo, true, false, "CreateRecords"});
  return columns;
}

TDatabaseStepsForm::TDatabaseStepsForm(QWidget* iParent) : TAdminListWindow(StepsRow(), iParent) {
  // Visual Script after Filters, then Up and Down in a group of their own, before Refresh.
  const QList<QAction*> actions = Bar->actions();
  // The anchor stays the same for all insertions below, so the buttons appear in the order of the
  // calls. Refresh must already be on the bar with an action ahead of it, or the index falls
  // outside the list.
  QAction* before = actions[actions.indexOf(MenuRefresh) - 1];
  const auto insert = [&](const QString& iName, const QString& iCaption) {
    QAction* a = AdminAction(*this, iName, iCaption);
    Bar->insertAction(before, a);
    if (QWidget* b = Bar->widgetForAction(a)) Named(b, iName + "Button", iCaption);
    return a;
  };
  MenuVisualScript = insert("MenuStepsVisualScript", "Visual Script");
  Bar->insertSeparator(before);
  MenuUp = insert("MenuStepsUp", "Up");
  MenuDown = insert("MenuStepsDown", "Down");
  // The opener is looked up once, while the window is built, so it has to be registered before
  // then for the button to be enabled here.
  MenuVisualScript->setEnabled(HasOpener("EditorVisualScriptForm.LoadStep"));
  QAction* popup = AdminAction(*this, "MenuPopupStepsVisualScript", "Visual Script");
  popup->setEnabled(MenuVisualScript->isEnabled());
  connect(popup, &QAction::triggered, MenuVisualScript, &QAction::trigger);
  Popup->addAction(popup);
  connect(MenuVisualScript, &QAction::triggered, this, &TDatabaseStepsForm::MenuVisualScriptClick);
  connect(MenuUp, &QAction::triggered, this, &TDatabaseStepsForm::MenuUpClick);
  connect(MenuDown, &QAction::triggered, this, &TDatabaseStepsForm::MenuDownClick);
  // One step at a time: the order moves the focused one.
  Grid().View()->Records()->setSelectionMode(QAbstractItemView::SingleSelection);
  // The tables are read through a callback because FTables is still empty at this point;
  // LoadCalculation fills it later.
  ChoiceCells(*Grid().View(), kTableColumn, [this] { return FTables; });
  ChoiceCells(*Grid().View(), kCreateRecordsColumn, [] { return QStringList{LnStr("Yes"), LnStr("No")}; });
}

// Call this before exec. FCalculation is also what Move and the Visual Script command send as the
// owner of the focused step.
void TDatabaseStepsForm::LoadCalculation(const QString& iCalculation) {
  FCalculation = iCalculation;
  FTables = DataTables();
  LoadOwners({iCalculation});
}

// The name is read after PostEdit, so an open cell edit is dealt with before the step is
// identified. With no focused row nothing is sent. The window may be destroyed while the request
// runs, hence the guarded pointer before the reload, which is given the step's name.
void TDatabaseStepsForm::Move(bool iUp) {
  Grid().PostEdit();
  const QString step = Grid().FocusedName();
  if (Grid().View()->FocusedRecord() < 0) return;
  client::TCommand command = model::DataCommand();
  command.Input() = client::MoveStepRequest(FCalculation.toStdString(), step.toStdString(), iUp);
  QPointer<TDatabaseStepsForm> self(this);
  // The server decides whether it moved: the list shows its order either way.
  model::RunDataRequest(command, true, this);
  if (self) LoadList(step);
}

// Asks the server for the step's table instead of reading it from the grid, then opens the script
// editor with calculation, step and table. A step without a table opens nothing.
void TDatabaseStepsForm::MenuVisualScriptClick() {
  Grid().PostEdit();
  const QString step = Grid().FocusedName();
  if (Grid().View()->FocusedRecord() < 0) return;
  QStringList values;
  bool dropped = false;
  QPointer<TDatabaseStepsForm> self(this);
  // The order of these tests matters: values[0] may be read only after the record has loaded and
  // the window is known to be alive.
  if (!LoadRecord(
          this,
          client::RecordRequest(client::AdminKind(client::akStep), {FCalculation.toStdString()}, step.toStdString()),
          {"Table"}, values, dropped) ||
      !self || values[0].isEmpty())
    return;
  OpenWindow("EditorVisualScriptForm.LoadStep", {FCalculation, step, values[0]}, this);
}

// ---- the step window ----

TDatabaseStepForm::TDatabaseStepForm(QWidget* iParent) : TAdminDialog("DatabaseStepForm", "Step", iParent) {
  EditStep = AddEdit("EditStep", "Step");
  // The list keeps caption order, so index 0 is Caption 1; loading and Request both rely on that.
  for (int i = 1; i <= client::kCaptionCount; ++i)
    EditCaptions << AddEdit("EditCaption" + QString::number(i), "Caption " + QString::number(i));
  EditTable = Named(new QComboBox(this), "EditTable", "Table");
  EditTable->setMaxVisibleItems(20);
  Client()->addRow(Named(new QLabel(LnStr("Table"), this), "LabelTable", "Table"), EditTable);
  EditCreateRecords = Named(new QCheckBox(LnStr("Create Records"), this), "EditCreateRecords", "Create Records");
  Client()->addRow(QString(), EditCreateRecords);
  filters::CentreOnScreen(*this);
}

// The table name is stored as item data beside the shown text, so Request sends "None" and not the
// translated "<None>". With iNone the placeholder takes index 0, which Confirm treats as no
// choice.
void TDatabaseStepForm::FillTables(bool iNone) {
  EditTable->clear();
  if (iNone) EditTable->addItem("<" + LnStr("None") + ">", QString("None"));
  for (const QString& t : DataTables()) EditTable->addItem(t, t);
  EditTable->setCurrentIndex(0);
}

void TDatabaseStepForm::LoadNewStep(const QString& iCalculation) {
  FCalculation = iCalculation;
  FNew = true;
  setWindowTitle(LnStr("New Step"));
  FillTables(true);
}

// FStep keeps the name the step was opened under, so a rename sends the old name along with the
// new one. The tables are filled first because the loaded table is then looked up among them.
void TDatabaseStepForm::LoadEditStep(const QString& iCalculation, const QString& iStep) {
  FCalculation = iCalculation;
  FStep = iStep;
  FNew = false;
  setWindowTitle(LnStr("Edit Step"));
  FillTables(false);
  QPointer<TDatabaseStepForm> self(this);
  std::vector<std::string> fields = WithCaptions({"Step"});
  fields.push_back("Table");
  fields.push_back("CreateRecords");
  QStringList values;
  bool dropped = false;
  const bool loaded = LoadRecord(
      this, client::RecordRequest(client::AdminKind(client::akStep), {iCalculation.toStdString()}, iStep.toStdString()),
      fields, values, dropped);
  if (!self || dropped) return;
  if (!loaded) {
    NotLoaded(*ButtonOK);
    return;
  }
  // The values follow the order of the requested fields: 0 is the step, 1 to 10 the captions, 11
  // the table and 12 Create Records.
  EditStep->setText(values[0]);
  for (int i = 0; i < client::kCaptionCount; ++i) EditCaptions[i]->setText(values[1 + i]);
  // A table the list does not hold is sent back as it came.
  const QString table = values[11];
  int at = EditTable->findData(table);
  if (at < 0) {
    EditTable->addItem(table, table);
    at = EditTable->count() - 1;
  }
  EditTable->setCurrentIndex(at);
  EditCreateRecords->setChecked(client::TextToBool(values[12].toStdString()));
}

// Applies to new steps only, since the edit list has no placeholder and its index 0 is a real
// table. Returning early skips the base class, so no request comes of it.
void TDatabaseStepForm::Confirm() {
  if (FNew && EditTable->currentIndex() <= 0) {
    if (model::IUserPrompt* prompt = model::DataHost().Prompt) prompt->ShowMessage(LnStr("No table selected."));
    return;
  }
  TAdminDialog::Confirm();
}

client::TLines TDatabaseStepForm::Request() {
  client::TStepTexts texts;
  texts.Name = EditStep->text().toStdString();
  for (QLineEdit* e : EditCaptions) texts.Captions.push_back(e->text().toStdString());
  texts.Table = EditTable->currentData().toString().toStdString();
  texts.CreateRecords = EditCreateRecords->isChecked();
  return client::StepRequest(FNew, FCalculation.toStdString(), FStep.toStdString(), texts);
}

// Each opener returns false when it gets too few names, and true only if its dialog was accepted.
void InstallStepWindows() {
  SetOpener("DatabaseStepsForm.LoadCalculation", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    QPointer<TDatabaseStepsForm> window = new TDatabaseStepsForm(iParent);
    window->LoadCalculation(iNames.front());
    return window && window->exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseStepForm.LoadNewStep", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    auto* form = new TDatabaseStepForm(iParent);
    form->LoadNewStep(iNames.front());
    return form->exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseStepForm.LoadEditStep", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.size() < 2) return false;
    // Loading runs a request during which the form can be destroyed, so the pointer is tested
    // again before exec.
    QPointer<TDatabaseStepForm> form = new TDatabaseStepForm(iParent);
    form->LoadEditStep(iNames[0], iNames[1]);
    return form && form->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio

/*
 * Runs a script with a fixed number of input rows, each a number and a text, and shows the
 * resulting table in a grid with sums. The cells of the inputs grid are the only copy of the
 * inputs: Inputs reads them for running, saving to a file and closing, and SetInput writes them
 * when restoring, resetting or opening a file. ButtonRunClick rebuilds the output columns and sums
 * from the reply, and ShowFormats applies the chosen decimal places to them. The constructor
 * restores page, decimal places and inputs from the settings store, and done writes them back
 * under the same keys.
 */
#include "zelq/studio/DatabaseScriptRunForm.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/client/TextHelpers.h"
#include "zelq/data/Export.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/widgets/WorksheetTabs.h"
#include "zelq/widgets/print/ExportDialog.h"
#include "zelq/widgets/print/Printing.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

enum { icInput, icNumber, icText };
// The settings store and the click handler use the index into this list, not the number of places:
// index 4 means 6 places. Reordering or inserting entries therefore changes the meaning of stored
// settings.
const int kPlaces[] = {0, 1, 2, 4, 6, 8};
constexpr int kDefaultPlaces = 2;  // the entry "2"

// The number cells: shown "#,##0.########", typed with "." (or the user's separator), an empty
// or unreadable cell 0.
class TNumberDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& iValue, const QLocale&) const override {
    // Only the display is shortened to eight decimals; the cell keeps the full double, and that is
    // what editing and Inputs read.
    return widgets::FormatPattern("#,##0.########", iValue.toDouble());
  }
  QWidget* createEditor(QWidget* iParent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    return new QLineEdit(iParent);
  }
  void setEditorData(QWidget* iEditor, const QModelIndex& iIndex) const override {
    const double v = iIndex.data(Qt::EditRole).toDouble();
    // A zero opens as an empty editor, so the user can type without deleting a 0 first; leaving it
    // empty stores 0 again in setModelData.
    static_cast<QLineEdit*>(iEditor)->setText(v == 0 ? QString() : QString::fromStdString(client::FloatToText(v)));
  }
  void setModelData(QWidget* iEditor, QAbstractItemModel* iModel, const QModelIndex& iIndex) const override {
    const QString text = static_cast<QLineEdit*>(iEditor)->text().trimmed();
    bool ok = false;
    // The C locale is tried first, so "1.5" is one and a half whatever the user's settings; the
    // user's own locale gets only what the C locale refuses.
    double v = QLocale::c().toDouble(text, &ok);
    if (!ok) v = QLocale().toDouble(text, &ok);
    // A number that parses but is infinite or not a number becomes 0 as well, so the cell holds a
    // finite value after an edit.
    iModel->setData(iIndex, ok && std::isfinite(v) ? v : 0.0, Qt::EditRole);
  }
};

// The store is returned by value, so changes made to it in done have to be handed to SaveDataStore
// afterwards.
client::TIniStore Store() { return model::DataStore(); }

}  // namespace

TDatabaseScriptRunForm::TDatabaseScriptRunForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "DatabaseScriptRunForm", "Script");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(LnStr("Script"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setMinimumSize(305, 200);
  resize(640, 480);
  auto* layout = new QVBoxLayout(this);
  PageControl = Named(new QTabWidget(this), "PageControl");
  layout->addWidget(PageControl, 1);

  // ---- inputs ----
  TabInputs = Named(new QWidget(PageControl), "TabInputs", "Inputs");
  auto* inputs = new QVBoxLayout(TabInputs);
  inputs->setContentsMargins(0, 0, 0, 0);
  BarInputs = AdminBar("BarInputs", "Inputs", TabInputs);
  MenuInputsOpen = AdminAction(*this, "MenuInputsOpen", "Open", BarInputs);
  MenuInputsSave = AdminAction(*this, "MenuInputsSave", "Save", BarInputs);
  BarInputs->addSeparator();
  MenuInputsReset = AdminAction(*this, "MenuInputsReset", "Reset", BarInputs);
  BarInputs->addSeparator();
  MenuInputsShowCommand = AdminAction(*this, "MenuInputsShowCommand", "Show Command", BarInputs);
  inputs->addWidget(BarInputs);
  // The row count is fixed, and the loop below puts an item into each cell. SetInput, Inputs and
  // the restore code rely on that and use item() without testing for null.
  GridInputsView = Named(new QTableWidget(client::kScriptInputCount, 3, TabInputs), "GridInputsView", "Inputs");
  GridInputsView->setHorizontalHeaderLabels({LnStr("Input"), LnStr("Number"), LnStr("Text")});
  GridInputsView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  GridInputsView->horizontalHeader()->setSectionsMovable(false);
  GridInputsView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The row header is the indicator only: the number is the Input column's.
  GridInputsView->setVerticalHeaderLabels(QStringList(client::kScriptInputCount, QString()));
  GridInputsView->verticalHeader()->setMinimumWidth(14);
  GridInputsView->setSortingEnabled(false);
  GridInputsView->setItemDelegateForColumn(icNumber, new TNumberDelegate(GridInputsView));
  // Editors open very readily with this setting, so a cell is often still being edited when a
  // button is pressed. That is why Inputs and Reset call PostEdits first.
  GridInputsView->setEditTriggers(QAbstractItemView::AllEditTriggers);
  for (int r = 0; r < client::kScriptInputCount; ++r) {
    auto* input = new QTableWidgetItem(QString::number(r + 1));
    // The row number is a label only; it is never read back, since inputs are identified by row
    // index.
    input->setFlags(input->flags() & ~Qt::ItemIsEditable);
    input->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GridInputsView->setItem(r, icInput, input);
    auto* number = new QTableWidgetItem;
    // Setting a double in the edit role makes the cell numeric from the start, so an untouched row
    // reads as 0.
    number->setData(Qt::EditRole, 0.0);
    number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GridInputsView->setItem(r, icNumber, number);
    GridInputsView->setItem(r, icText, new QTableWidgetItem(QString()));
  }
  inputs->addWidget(GridInputsView, 1);
  PageControl->addTab(TabInputs, LnStr("Inputs"));

  // ---- outputs ----
  TabOutputs = Named(new QWidget(PageControl), "TabOutputs", "Outputs");
  auto* outputs = new QVBoxLayout(TabOutputs);
  outputs->setContentsMargins(0, 0, 0, 0);
  BarOutputs = AdminBar("BarOutputs", "Outputs", TabOutputs);
  MenuOutputsPrint = AdminAction(*this, "MenuOutputsPrint", "Print", BarOutputs, "Ctrl+P");
  MenuOutputsExport = AdminAction(*this, "MenuOutputsExport", "Export", BarOutputs);
  BarOutputs->addSeparator();
  auto* places = new QMenu(this);
  places->setObjectName("MenuOutputsDecimalPlacesMenu");
  FPlaces = new QActionGroup(this);
  // Exclusive means that checking one entry unchecks the others, so DecimalPlaces finds a single
  // answer.
  FPlaces->setExclusive(true);
  for (int i = 0; i < int(std::size(kPlaces)); ++i) {
    const QString n = QString::number(kPlaces[i]);
    QAction* a = places->addAction(n);
    a->setObjectName("MenuOutputsDecimalPlaces" + n);
    a->setCheckable(true);
    FPlaces->addAction(a);
    DecimalPlacesEntries << a;
    // The entry's index is captured by value, since i changes with each round of the loop.
    connect(a, &QAction::triggered, this, [this, i] { MenuOutputsDecimalPlacesClick(i); });
  }
  MenuOutputsDecimalPlaces = AdminAction(*this, "MenuOutputsDecimalPlaces", "Decimal Places", BarOutputs);
  MenuOutputsDecimalPlaces->setMenu(places);
  // The Decimal Places action has no handler of its own, so its button has to open the menu
  // directly.
  if (auto* b = qobject_cast<QToolButton*>(BarOutputs->widgetForAction(MenuOutputsDecimalPlaces)))
    b->setPopupMode(QToolButton::InstantPopup);
  outputs->addWidget(BarOutputs);
  GridOutputsView = Named(new widgets::TBandedView(TabOutputs), "GridOutputsView", "Outputs");
  widgets::TBandedOptions options;
  options.GroupByBox = false;
  options.Footer = true;
  options.GroupFooters = true;
  options.QuickCustomization = false;
  GridOutputsView->SetOptions(options);
  outputs->addWidget(GridOutputsView, 1);
  PageControl->addTab(TabOutputs, LnStr("Outputs"));

  ButtonClose = filters::NamedButton("ButtonClose", "Close", this);
  ButtonRun = filters::NamedButton("ButtonRun", "Run", this);
  ButtonRun->setAutoDefault(false);
  ButtonClose->setAutoDefault(false);
  layout->addLayout(filters::ButtonRow({ButtonClose, ButtonRun}));
  auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
  // F9 works from anywhere in the active window, for instance while the focus is in the inputs
  // grid.
  f9->setContext(Qt::WindowShortcut);

  connect(ButtonRun, &QPushButton::clicked, this, &TDatabaseScriptRunForm::ButtonRunClick);
  connect(f9, &QShortcut::activated, this, &TDatabaseScriptRunForm::ButtonRunClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TDatabaseScriptRunForm::ButtonCloseClick);
  connect(MenuInputsOpen, &QAction::triggered, this, &TDatabaseScriptRunForm::MenuInputsOpenClick);
  connect(MenuInputsSave, &QAction::triggered, this, &TDatabaseScriptRunForm::MenuInputsSaveClick);
  connect(MenuInputsReset, &QAction::triggered, this, &TDatabaseScriptRunForm::MenuInputsResetClick);
  connect(MenuInputsShowCommand, &QAction::triggered, this, &TDatabaseScriptRunForm::MenuInputsShowCommandClick);
  connect(MenuOutputsPrint, &QAction::triggered, this, &TDatabaseScriptRunForm::MenuOutputsPrintClick);
  connect(MenuOutputsExport, &QAction::triggered, this, &TDatabaseScriptRunForm::MenuOutputsExportClick);

  // The place, the page, the decimal places and the last inputs.
  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  const client::TIniStore store = Store();
  const std::string section = Section().toStdString();
  // A stored page outside the two tabs is pulled to the nearest one: 5 becomes 1 and -3 becomes 0.
  PageControl->setCurrentIndex(std::clamp(store.ReadInteger(section + "\\PageControl", "ActivePage", 0), 0, 1));
  int chosen = store.ReadInteger(section + "\\Menu", "DecimalPlaces", kDefaultPlaces);
  // A stored index out of range falls back to the default instead of being clamped; without this
  // test the next line would index outside the list.
  if (chosen < 0 || chosen >= DecimalPlacesEntries.size()) chosen = kDefaultPlaces;
  DecimalPlacesEntries[chosen]->setChecked(true);
  for (int r = 0; r < client::kScriptInputCount; ++r) {
    const std::string n = std::to_string(r + 1);
    double number = 0;
    // Keys count from 1, so row 0 is stored under "1". A missing key reads as an empty string and
    // leaves the number 0, which matches done deleting the keys of zero and empty inputs.
    const std::string stored = store.ReadString(section + "\\Double", n, "");
    if (!stored.empty()) number = QLocale::c().toDouble(QString::fromStdString(stored));
    SetInput(r, std::isfinite(number) ? number : 0,
             QString::fromStdString(store.ReadString(section + "\\String", n, "")));
  }
}

void TDatabaseScriptRunForm::LoadScript(const QString& iScript, bool iShowCommand) {
  FScript = iScript;
  setWindowTitle(LnStr("Script") + ": " + iScript);
  if (!iShowCommand) {
    BarInputs->removeAction(MenuInputsShowCommand);
    // The separator before it goes too.
    const QList<QAction*> actions = BarInputs->actions();
    if (!actions.isEmpty() && actions.back()->isSeparator()) BarInputs->removeAction(actions.back());
  }
}

void TDatabaseScriptRunForm::SetInput(int iRow, double iNumber, const QString& iText) {
  GridInputsView->item(iRow, icNumber)->setData(Qt::EditRole, iNumber);
  GridInputsView->item(iRow, icText)->setText(iText);
}

std::vector<client::TScriptInput> TDatabaseScriptRunForm::Inputs() {
  // Commits a cell that is still being edited; otherwise its typed value would be missing from the
  // run, the file or the stored settings.
  PostEdits(*GridInputsView);
  std::vector<client::TScriptInput> inputs(client::kScriptInputCount);
  for (int r = 0; r < client::kScriptInputCount; ++r) {
    inputs[std::size_t(r)].Number = GridInputsView->item(r, icNumber)->data(Qt::EditRole).toDouble();
    inputs[std::size_t(r)].Text = GridInputsView->item(r, icText)->text().toStdString();
  }
  return inputs;
}

// Run and Show Command both build their lines here, so the command shown is the one that would be
// sent for the current inputs.
client::TLines TDatabaseScriptRunForm::Request() { return client::RunScriptRequest(FScript.toStdString(), Inputs()); }

int TDatabaseScriptRunForm::DecimalPlaces() const {
  // Translates the checked entry's index into its number of places: the fourth entry, index 3,
  // gives 4.
  for (int i = 0; i < DecimalPlacesEntries.size(); ++i)
    if (DecimalPlacesEntries[i]->isChecked()) return kPlaces[i];
  return 0;
}

void TDatabaseScriptRunForm::ButtonRunClick() {
  client::TCommand command = model::DataCommand();
  command.Input() = Request();
  QPointer<TDatabaseScriptRunForm> self(this);
  // The request runs first and self is tested afterwards, because the window may have gone in the
  // meantime. On failure the previous output stays in the grid.
  if (!model::RunDataRequest(command, true, this) || !self) return;
  // Rebuilt in one update: a column a field, a number column with its sums.
  std::shared_ptr<const client::TCommandTable> table = command.SharedTable();
  std::vector<widgets::TBandedColumn> columns;
  std::vector<widgets::TBandedSummary> sums;
  for (int f = 0; f < table->FieldCount(); ++f) {
    widgets::TBandedColumn c;
    c.Caption = QString::fromStdString(table->Fields()[std::size_t(f)].Name);
    c.Field = f;
    c.Width = 100;
    // Only double fields become number columns with a sum. For the fields Name (text), Qty and
    // Cost (both double), the result is three columns and sums over fields 1 and 2.
    if (table->Fields()[std::size_t(f)].FieldType == client::ftDouble) {
      c.Kind = data::vkNumber;
      sums.push_back({data::skSum, f, {}, widgets::spFooter});
    }
    columns.push_back(std::move(c));
  }
  // Copied before sums is moved into the grid below; the group sums differ from the footer sums
  // only in their position.
  std::vector<widgets::TBandedSummary> groupSums = sums;
  for (widgets::TBandedSummary& s : groupSums) s.Position = widgets::spGroup;
  GridOutputsView->BeginUpdate();
  GridOutputsView->SetColumns(std::move(columns));
  GridOutputsView->SetFooterSummaries(std::move(sums));
  GridOutputsView->SetGroupSummaries(std::move(groupSums));
  GridOutputsView->SetTable(table);
  // Has to follow the setting of columns and summaries, since it reads both back from the grid to
  // put formats on them. Its own BeginUpdate and EndUpdate pair nests inside this one.
  ShowFormats();
  GridOutputsView->EndUpdate();
}

void TDatabaseScriptRunForm::ShowFormats() {
  const QString pattern = widgets::NumberPattern(DecimalPlaces());
  GridOutputsView->BeginUpdate();
  // Formats are changed on the columns already in the grid, so new decimal places take effect
  // without running the script again. The pattern is captured by value because the column keeps
  // the function after this method returns.
  for (int c = 0; c < GridOutputsView->ColumnCount(); ++c)
    if (GridOutputsView->Column(c).Kind == data::vkNumber)
      GridOutputsView->Column(c).Format = [pattern](double iValue) { return widgets::FormatPattern(pattern, iValue); };
  // The summaries are taken out, changed and set again as whole lists, so that footers and groups
  // show the same decimals as the cells.
  std::vector<widgets::TBandedSummary> footer = GridOutputsView->FooterSummaries(),
                                       group = GridOutputsView->GroupSummaries();
  for (widgets::TBandedSummary& s : footer) s.Format = pattern;
  for (widgets::TBandedSummary& s : group) s.Format = pattern;
  GridOutputsView->SetFooterSummaries(std::move(footer));
  GridOutputsView->SetGroupSummaries(std::move(group));
  GridOutputsView->Refresh();
  GridOutputsView->EndUpdate();
}

void TDatabaseScriptRunForm::MenuOutputsDecimalPlacesClick(int iIndex) {
  if (iIndex < 0 || iIndex >= DecimalPlacesEntries.size()) return;
  // A click has already checked the entry, but a direct call with an index has not. It must be
  // checked before ShowFormats, which asks DecimalPlaces for the checked entry.
  DecimalPlacesEntries[iIndex]->setChecked(true);
  ShowFormats();
}

void TDatabaseScriptRunForm::MenuInputsResetClick() {
  // Closes an open editor first; otherwise it could write its old value back into a cell that was
  // just cleared.
  PostEdits(*GridInputsView);
  for (int r = 0; r < client::kScriptInputCount; ++r) SetInput(r, 0, {});
}

void TDatabaseScriptRunForm::MenuInputsShowCommandClick() {
  QStringList lines;
  for (const std::string& l : Request()) lines << QString::fromStdString(l);
  model::ShowDataMessage(lines.join('\n'));
}

void TDatabaseScriptRunForm::MenuInputsSaveClick() {
  const QString file =
      AskFile ? AskFile(true)
              : QFileDialog::getSaveFileName(this, LnStr("Save"), FScript + ".input",
                                             LnStr("Inputs") + " (*.input);;" + LnStr("All Files") + " (*.*)", nullptr,
                                             QFileDialog::DontUseNativeDialog);
  if (file.isEmpty()) return;
  const std::string text = client::InputsFileText(Inputs());
  QFile out(file);
  // A write that stores fewer bytes than asked counts as a failure, the same as a file that cannot
  // be opened.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      out.write(text.data(), qint64(text.size())) != qint64(text.size())) {
    model::ShowDataMessage(model::LnFormat("Unable to save file \"%S\".", {file}) + "\n" + out.errorString());
  }
}

void TDatabaseScriptRunForm::MenuInputsOpenClick() {
  const QString file =
      AskFile ? AskFile(false)
              : QFileDialog::getOpenFileName(this, LnStr("Open"), {},
                                             LnStr("Inputs") + " (*.input);;" + LnStr("All Files") + " (*.*)", nullptr,
                                             QFileDialog::DontUseNativeDialog);
  if (file.isEmpty()) return;
  QFile in(file);
  // Failing here returns before the reset, so the current inputs survive a file that cannot be
  // opened.
  if (!in.open(QIODevice::ReadOnly)) {
    model::ShowDataMessage(model::LnFormat("Error loading file \"%S\".", {file}));
    return;
  }
  const QByteArray bytes = in.readAll();
  // The reset also ends any open cell editor, so a half-typed value cannot overwrite what is
  // loaded next.
  MenuInputsResetClick();
  const std::vector<client::TScriptInput> inputs = client::ReadInputsFile(bytes.toStdString());
  // Each grid row is set from the list without a size test, so ReadInputsFile must return at least
  // kScriptInputCount entries, even for a short or empty file.
  for (int r = 0; r < client::kScriptInputCount; ++r)
    SetInput(r, inputs[std::size_t(r)].Number, QString::fromStdString(inputs[std::size_t(r)].Text));
}

void TDatabaseScriptRunForm::MenuOutputsPrintClick() {
  // The window title, "Script: " and the script's name after LoadScript, serves as the title in
  // print. The link refers to this local grid, so both must stay alive while the preview uses
  // them.
  widgets::TViewReportGrid grid(*GridOutputsView, windowTitle());
  widgets::TReportLink link(grid);
  widgets::TPageSetup setup;
  setup.Orientation = widgets::TPageSetup::poLandscape;
  setup.Paper = "A4";
  setup.Margins = QMarginsF(12.7, 12.7, 12.7, 12.7);
  widgets::TPrintTexts texts;
  texts.Page = LnStr("Page");
  // The words are translated one by one, while %1 and %2 stay in the text as places for the page
  // number and the page count.
  texts.PageOf = LnStr("Page") + " %1 " + LnStr("of") + " %2";
  texts.FooterLeft = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  if (model::DataHost().Connection) texts.FooterRight = QString::fromStdString(model::DataHost().Connection->User);
  widgets::Preview(link, setup, this, texts);
}

void TDatabaseScriptRunForm::MenuOutputsExportClick() {
  const widgets::TBandedView& view = *GridOutputsView;
  const QString title = windowTitle();
  widgets::ExportWithSaveDialog(
      this, data::ExportKinds(data::erGrid), FScript,
      [&view, title](const QString& iFile) {
        return data::ExportRows(widgets::TBandedExportSource(view), iFile, title);
      },
      [](const QString& iText) { model::ShowDataMessage(iText); });
}

void TDatabaseScriptRunForm::done(int iResult) {
  // Settings are written on the first call only; a repeated done goes straight to the base class.
  if (!FClosed) {
    FClosed = true;
    // The inputs are read first, while the grid is still in place, which also commits an open cell
    // editor.
    const std::vector<client::TScriptInput> inputs = Inputs();
    filters::SavePlace(*this, Section());
    client::TIniStore store = Store();
    const std::string section = Section().toStdString();
    store.WriteInteger(section + "\\PageControl", "ActivePage", PageControl->currentIndex());
    int chosen = 0;
    for (int i = 0; i < DecimalPlacesEntries.size(); ++i)
      if (DecimalPlacesEntries[i]->isChecked()) chosen = i;
    // Stores the index, as the constructor expects: with "4" checked, 3 is written. If nothing is
    // checked, 0 is written.
    store.WriteInteger(section + "\\Menu", "DecimalPlaces", chosen);
    for (int r = 0; r < client::kScriptInputCount; ++r) {
      const std::string n = std::to_string(r + 1);
      const client::TScriptInput& input = inputs[std::size_t(r)];
      // Zero numbers and empty texts have their keys deleted instead of written, so a value from
      // an earlier session cannot come back for a cleared row.
      if (input.Number != 0)
        store.WriteString(section + "\\Double", n, client::FloatToText(input.Number));
      else
        store.DeleteKey(section + "\\Double", n);
      if (!input.Text.empty())
        store.WriteString(section + "\\String", n, input.Text);
      else
        store.DeleteKey(section + "\\String", n);
    }
    // The writes above went to the local store object, so this call must come after the last of
    // them.
    model::SaveDataStore(store);
  }
  QDialog::done(iResult);
}

void InstallScriptRunWindows() {
  SetOpener("DatabaseScriptRunForm.LoadScript", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    QPointer<TDatabaseScriptRunForm> form = new TDatabaseScriptRunForm(iParent);
    // Show Command is kept only if the second name is exactly "True"; value(1) gives an empty
    // string when there is no second name, and the action is then removed.
    form->LoadScript(iNames.front(), iNames.value(1) == "True");
    // The window deletes itself on close, so it is held by a QPointer and tested before it is run.
    // The opener returns false on both paths, also after the dialog has been shown.
    if (form) form->exec();
    return false;
  });
}

}  // namespace zelq::studio

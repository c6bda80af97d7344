/*
 * Shows a dialog with one row for each name in FDoubles and the sum the host's runner returns for
 * it under the current filters. LoadSums sets the table, filters and decimals, reads the field
 * names and fills the grid with zeros. LoadFieldSums then asks for the real sums, and Refresh runs
 * that step again. ShowSums builds a new grid table each time, and Sum reads values back from it.
 * ApplyFormat changes only how numbers are drawn, so a new choice of decimals needs no request.
 */
#include "zelq/studio/DataSumsForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "zelq/client/ConsoleLines.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/DataFilters.h"
#include "zelq/studio/ToolWidgets.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

using model::LnStr;

namespace {

const char* const kClass = "TDataSumsForm";
const QString kMenu = "Form\\DataSumsForm\\Menu";

}  // namespace

TDataSumsForm::TDataSumsForm(TToolHost iHost, QWidget* iParent) : QDialog(iParent), FHost(std::move(iHost)) {
  setObjectName("DataSumsForm");
  setWindowTitle(LnStr("Sums"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(520, 380);
  BarFields = ToolBar(this, "BarFields", "Fields");
  MenuPrint = ToolAction(this, "MenuPrint", "Print", "Ctrl+P", BarFields);
  MenuExport = ToolAction(this, "MenuExport", "Export", nullptr, BarFields);
  BarFields->addSeparator();
  MenuDecimalPlaces = ToolBarList(BarFields, "MenuDecimalPlaces", "Decimal Places");
  for (const char* p : kDecimalPlaces) MenuDecimalPlaces->addItem(p);
  // Index 2 is the fallback that stays when the store holds no usable index.
  MenuDecimalPlaces->setCurrentIndex(2);
  MenuRefresh = ToolAction(this, "MenuRefresh", "Refresh", "F5", BarFields);
  GridFieldsView = new widgets::TBandedView;
  GridFieldsView->setObjectName("GridFieldsView");
  widgets::TBandedOptions o;
  o.Editing = false;
  o.GroupByBox = false;
  o.Indicator = true;
  GridFieldsView->SetOptions(o);
  std::vector<widgets::TBandedColumn> columns(2);
  columns[0].Caption = LnStr("Field");
  columns[0].Field = 0;
  columns[0].Width = 200;
  columns[1].Caption = LnStr("Sum");
  columns[1].Field = 1;
  columns[1].ColIndex = 1;
  columns[1].Width = 140;
  columns[1].Kind = data::vkNumber;
  columns[1].Look.Align = Qt::AlignRight | Qt::AlignVCenter;
  columns[1].Look.Number = true;
  GridFieldsView->SetColumns(std::move(columns));
  ButtonClose = new QPushButton(LnStr("Close"));
  ButtonClose->setObjectName("ButtonClose");
  // Without this, Enter elsewhere in the dialog could press Close.
  ButtonClose->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BarFields);
  layout->addWidget(GridFieldsView, 1);
  layout->addLayout(buttons);
  connect(MenuPrint, &QAction::triggered, this, &TDataSumsForm::MenuPrintClick);
  connect(MenuExport, &QAction::triggered, this, &TDataSumsForm::MenuExportClick);
  connect(MenuRefresh, &QAction::triggered, this, &TDataSumsForm::LoadFieldSums);
  connect(MenuDecimalPlaces, &QComboBox::activated, this, &TDataSumsForm::MenuDecimalPlacesClick);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
  if (FHost.Load) {
    // The stored number is the position in the list, not a count of decimals. A position outside
    // the list, as after the list has become shorter, is ignored.
    const int i = FHost.Load().ReadInteger(kMenu.toStdString(), "DecimalPlaces", 2);
    if (i >= 0 && i < MenuDecimalPlaces->count()) MenuDecimalPlaces->setCurrentIndex(i);
  }
  widgets::AssignFormImages(this);
  FPrintSetup.Paper = "A4";
  inspector::LoadEditorPosition(inspector::hpStudioRules, *this, kClass);
  // Setting the index in code does not raise activated, so the format must be applied here by
  // hand.
  ApplyFormat();
}

// FClosed lets the position and the decimals be stored once, even if done is entered again.
void TDataSumsForm::done(int iResult) {
  if (!FClosed) {
    FClosed = true;
    // A form that is finished without being on screen leaves the stored position as it was.
    if (isVisible()) inspector::SaveEditorPosition(inspector::hpStudioRules, *this, kClass);
    if (FHost.Load && FHost.Save) {
      // The store is loaded afresh, one value is changed and the whole is written back, so the
      // other entries read here go back with it.
      client::TIniStore store = FHost.Load();
      store.WriteInteger(kMenu.toStdString(), "DecimalPlaces", MenuDecimalPlaces->currentIndex());
      FHost.Save(store);
    }
  }
  QDialog::done(iResult);
}

void TDataSumsForm::LoadSums(const QString& iTable, const std::vector<model::TItemsFilter*>& iFilters,
                             int iDecimalPlaces) {
  FTable = iTable;
  // Only the pointers are copied. Refresh and Print read through them later, so the filters must
  // live as long as the form can use them.
  FFilters = iFilters;
  setWindowTitle(LnStr("Sums") + ": " + FTable);
  // Here the argument is a count of decimals and is looked up by its text, unlike the stored
  // index. A negative count, or one the list lacks, keeps the present choice.
  if (const int i = MenuDecimalPlaces->findText(QString::number(iDecimalPlaces)); iDecimalPlaces >= 0 && i >= 0)
    MenuDecimalPlaces->setCurrentIndex(i);
  ApplyFormat();
  if (FHost.Runner && FHost.Connection) {
    const inspector::TTableFields fields =
        inspector::LoadTableFields({*FHost.Runner, *FHost.Connection}, FTable, false, false);
    FDimensions = fields.Dimensions;
    FDoubles = fields.Doubles;
    FStrings = fields.Strings;
  }
  if (FDoubles.isEmpty()) return;
  // The rows appear with zeros first, so the field names stay visible if the request below fails.
  ShowSums(std::vector<double>(std::size_t(FDoubles.size()), 0));
  LoadFieldSums();
}

// iSums runs parallel to FDoubles and must hold at least as many values, since it is indexed by
// the field's position.
void TDataSumsForm::ShowSums(const std::vector<double>& iSums) {
  auto table = std::make_shared<client::TCommandTable>();
  table->AddField({"Field", client::ftString});
  table->AddField({"Sum", client::ftDouble});
  for (int f = 0; f < FDoubles.size(); ++f)
    table->AddRecord({client::TValue(FDoubles[f].toStdString()), client::TValue(iSums[std::size_t(f)])});
  GridFieldsView->BeginUpdate();
  GridFieldsView->SetTable(table);
  GridFieldsView->EndUpdate();
}

// Returns false, leaving the grid as it is, when there are no fields, no connection or the run
// fails. It uses the field names LoadSums read and does not read them again.
bool TDataSumsForm::LoadFieldSums() {
  if (FDoubles.isEmpty() || !FHost.Runner || !FHost.Connection) return false;
  std::vector<std::string> doubles;
  for (const QString& d : FDoubles) doubles.push_back(d.toStdString());
  client::TCommand command(*FHost.Connection, true);
  command.Input() = client::SumsRequest(FTable.toStdString(), FilterItems(FFilters), doubles);
  if (!FHost.Runner->Run(command, true)) return false;
  const client::TCommandTable& reply = command.Table();
  std::vector<double> sums;
  for (const std::string& d : doubles) {
    int field = -1;
    // Sums are found by field name in the first record, so the order of the reply's columns does
    // not matter. No record, a missing column or a null all count as 0, which keeps sums in step
    // with FDoubles.
    const bool has = reply.RecordCount() > 0 && reply.FindIndex(d, field) && !reply.IsNull(0, field);
    sums.push_back(has ? reply.Number(0, field) : 0);
  }
  ShowSums(sums);
  return true;
}

// Gives NaN when the grid has no table or no row of that name, which tells an absent field from a
// sum of 0. The name must match exactly, case included.
double TDataSumsForm::Sum(const QString& iField) const {
  const client::TCommandTable* t = GridFieldsView->Table();
  if (t)
    for (int r = 0; r < t->RecordCount(); ++r)
      if (QString::fromStdString(std::string(t->Text(r, 0))) == iField) return t->Number(r, 1);
  return std::nan("");
}

void TDataSumsForm::ApplyFormat() {
  const QString format =
      QString::fromStdString(client::DecimalPlacesFormat(MenuDecimalPlaces->currentText().toStdString()));
  GridFieldsView->BeginUpdate();
  // The pattern is captured by value because the column keeps the function after this method
  // returns.
  GridFieldsView->Column(1).Format = [format](double d) { return widgets::FormatPattern(format, d); };
  GridFieldsView->Refresh();
  GridFieldsView->EndUpdate();
}

void TDataSumsForm::MenuDecimalPlacesClick() { ApplyFormat(); }

void TDataSumsForm::MenuPrintClick() {
  widgets::TViewReportGrid grid(*GridFieldsView, FTable, FilterPrintLines(FFilters));
  widgets::TReportLink link(grid);
  // A ShowPreview function, when set, takes the place of the built-in preview. The link and grid
  // are locals, so neither preview may keep them after it returns.
  if (ShowPreview) return ShowPreview(link, FPrintSetup);
  widgets::Preview(link, FPrintSetup, this,
                   ToolPrintTexts(FHost.Connection ? QString::fromStdString(FHost.Connection->User) : QString()));
}

void TDataSumsForm::MenuExportClick() {
  ExportView(*this, *GridFieldsView, FTable, FTable, FHost.Prompt, SaveFileName);
}

}  // namespace zelq::studio

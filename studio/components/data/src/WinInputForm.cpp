/*
 * Shows one record of a table in a dialog and writes changed values back to the server. LoadTable
 * builds one item filter per dimension and one grid row per shown field; once every filter has an
 * item, UpdateRecord reads the record into FRows and ShowValues paints it. A text typed into the
 * value column comes back through itemChanged to SetValue, which sends it and repaints. FRows
 * holds the values and the grid is just their picture, so code that changes a value must change
 * the row and then call ShowValues. FShowing keeps that painting from being taken for typing, and
 * FModified decides the dialog's result.
 */
#include "zelq/studio/WinInputForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "zelq/client/Command.h"
#include "zelq/client/DataLines.h"
#include "zelq/client/Value.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/model/Language.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// The settings keep the index into this list, not the number of places: a stored 3 means 4 places.
// Inserting or reordering entries changes what stored settings mean.
const int kPlaces[] = {0, 1, 2, 4, 6, 8};
// An index as well: kPlaces[2] is 2 places.
constexpr int kPlacesDefault = 2;
const std::string kSection = "Form\\WinInputForm";

std::string S(const QString& iText) { return iText.toStdString(); }
QString Q(const std::string& iText) { return QString::fromStdString(iText); }

}  // namespace

// 2 gives "#,##0.00"; zero or a negative count gives "#,##0" without a decimal point.
QString TWinInputForm::NumberFormat(int iPlaces) {
  return iPlaces <= 0 ? QString("#,##0") : "#,##0." + QString(iPlaces, '0');
}

// The stored layout and decimal places are restored before the combo box and grid signals are
// connected, so restoring them neither repaints nor writes anything.
TWinInputForm::TWinInputForm(model::IUserPrompt& iPrompt, client::IRequestRunner* iRunner,
                             client::TConnection* iConnection, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt), FRunner(iRunner), FConnection(iConnection) {
  Named(this, "WinInputForm", "Input");
  setWindowTitle(LnStr("Input"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  SplitterRecord = Named(new QSplitter(Qt::Vertical, this), "SplitterRecord");
  layout->addWidget(SplitterRecord, 1);
  PanelDimensions = Named(new QWidget, "PanelDimensions");
  new QGridLayout(PanelDimensions);
  SplitterRecord->addWidget(PanelDimensions);
  PanelRecord = Named(new QWidget, "PanelRecord");
  auto* record = new QVBoxLayout(PanelRecord);
  record->setContentsMargins(0, 0, 0, 0);
  BarInput = Named(new QToolBar(PanelRecord), "BarInput", "Input");
  BarInput->setToolButtonStyle(Qt::ToolButtonTextOnly);
  MenuRefresh = BarInput->addAction(LnStr("Refresh"));
  MenuRefresh->setObjectName("MenuRefresh");
  BarInput->addSeparator();
  BarInput->addWidget(new QLabel(LnStr("Decimal Places") + " "));
  MenuInputDecimalPlaces = Named(new QComboBox(BarInput), "MenuInputDecimalPlaces", "Decimal Places");
  for (int places : kPlaces) MenuInputDecimalPlaces->addItem(QString::number(places));
  BarInput->addWidget(MenuInputDecimalPlaces);
  record->addWidget(BarInput);
  GridRecord = Named(new QTableWidget(0, 2, PanelRecord), "GridRecord");
  GridRecord->setHorizontalHeaderLabels({LnStr("Field"), LnStr("Value")});
  GridRecord->verticalHeader()->hide();
  GridRecord->horizontalHeader()->setStretchLastSection(true);
  GridRecord->setColumnWidth(0, 180);
  GridRecord->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridRecord->setSelectionMode(QAbstractItemView::SingleSelection);
  record->addWidget(GridRecord, 1);
  SplitterRecord->addWidget(PanelRecord);
  StatusBar = Named(new QStatusBar(this), "StatusBar");
  ButtonClose = Named(new QPushButton(LnStr("Close")), "ButtonClose", "Close");
  StatusBar->addPermanentWidget(ButtonClose);
  layout->addWidget(StatusBar);
  connect(ButtonClose, &QPushButton::clicked, this, [this] { done(FModified ? Accepted : Rejected); });
  connect(MenuRefresh, &QAction::triggered, this, [this] {
    // Leaving the current cell ends an edit still open in it before the record is read again.
    GridRecord->setCurrentItem(nullptr);
    UpdateRecord();
  });
  setMinimumSize(360, 280);
  resize(520, 460);
  // What the last opening left.
  KeepDialogLayout(*this, {GridRecord}, nullptr, false);
  const client::TIniStore store = inspector::LoadEditorStore();
  const int places = store.ReadInteger(kSection, "Menu\\DecimalPlaces", kPlacesDefault);
  // An index outside the list, such as 6 with six entries, falls back to the default instead of
  // leaving the box without a selection.
  MenuInputDecimalPlaces->setCurrentIndex(places >= 0 && places < MenuInputDecimalPlaces->count() ? places
                                                                                                  : kPlacesDefault);
  const int height = store.ReadInteger(kSection, "PanelDimensions\\Height", 0);
  // 0 stands for no stored height. In a dialog 460 high, a stored 100 gives 100 and 360; a stored
  // 600 would give the grid -140, so its share is held at 1 or more.
  if (height > 0 && height < 2000) SplitterRecord->setSizes({height, std::max(1, this->height() - height)});
  connect(MenuInputDecimalPlaces, &QComboBox::currentIndexChanged, this, [this] { ShowValues(); });
  // A value typed into the value column is written at once.
  connect(GridRecord, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* iItem) {
    // ShowValues sets texts and flags, which emits this signal too; without the FShowing test each
    // repaint would send the values back to the server.
    if (FShowing || iItem->column() != 1) return;
    SetValue(iItem->row(), iItem->text());
  });
}

// Without a runner the answer is false and nothing is sent, which callers see as a failed request.
bool TWinInputForm::Run(std::vector<std::string> iLines, client::TCommand& oCommand) {
  oCommand.Input() = std::move(iLines);
  return FRunner && FRunner->Run(oCommand, true);
}

// Can be called again for another table: fields, filters and rows are all rebuilt. Both callbacks
// of iSource are optional; without Item the filters start empty, without Shows each field gets a
// row.
void TWinInputForm::LoadTable(model::TComponent* iComponent, const QString& iTable, TRecordSource iSource) {
  FComponent = iComponent;
  FTable = iTable;
  setWindowTitle(LnStr("Input") + ": " + iTable);
  FDimensions.clear();
  FDoubles.clear();
  FStrings.clear();
  if (FRunner && FConnection) {
    const inspector::TTableFields fields =
        inspector::LoadTableFields({*FRunner, *FConnection, inspector::hpStudioRules}, iTable, false, false);
    FDimensions = fields.Dimensions;
    FDoubles = fields.Doubles;
    FStrings = fields.Strings;
  }
  // Six buttons to a row, every cell the same share.
  for (TIntItemFilter* f : Filters) delete f;
  // The pointers are dangling after the loop above, so the list is emptied before anything walks
  // it again.
  Filters.clear();
  auto* grid = static_cast<QGridLayout*>(PanelDimensions->layout());
  const int count = int(FDimensions.size());
  // The row count rounds up: 7 dimensions make 6 columns and 2 rows, 0 dimensions make no row.
  const int columns = std::min(count, 6), rows = (count + 5) / 6;
  for (int i = 0; i < count; ++i) {
    auto* f = new TIntItemFilter(PanelDimensions);
    f->setObjectName("ItemFilter" + QString::number(i + 1));
    f->SetReference(FDimensions[i]);
    // The item is set before ItemChosen is connected, so filling the filters does not start a
    // request for each; the call at the end reads the record once.
    f->SetItem(iSource.Item ? iSource.Item(FDimensions[i]) : QString());
    connect(f, &TIntItemFilter::ItemChosen, this, &TWinInputForm::UpdateRecord);
    grid->addWidget(f, i / 6, i % 6);
    Filters.push_back(f);
  }
  for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
  for (int r = 0; r < rows; ++r) grid->setRowStretch(r, 1);
  // Numbers come first, then texts. Shows limits the rows alone; UpdateRecord still asks for all
  // fields.
  FRows.clear();
  for (const QString& field : FDoubles)
    if (!iSource.Shows || iSource.Shows(field)) FRows.push_back({field, true, {}});
  for (const QString& field : FStrings)
    if (!iSource.Shows || iSource.Shows(field)) FRows.push_back({field, false, {}});
  UpdateRecord();
}

// A single record is determined only when each dimension has an item. Until then the grid is
// disabled, which also makes SetValue refuse, and the rows keep their last values. A table without
// dimensions counts as complete.
void TWinInputForm::UpdateRecord() {
  bool complete = true;
  for (const TIntItemFilter* f : Filters) complete = complete && !f->Item().isEmpty();
  GridRecord->setEnabled(complete);
  if (complete && FConnection) {
    std::vector<std::string> lines{"SHOW RECORDS", "TABLE=[" + S(FTable) + "]"};
    QStringList filters;
    for (const TIntItemFilter* f : Filters) f->FilterQuery(filters);
    for (const QString& l : filters) lines.push_back(S(l));
    for (const QString& field : FDoubles + FStrings) lines.push_back("FIELD=[" + S(field) + "]");
    client::TCommand command(*FConnection, true);
    // A failure was shown by the runner; the rows keep their values.
    if (Run(std::move(lines), command)) {
      const client::TCommandTable& table = command.Table();
      for (TRow& row : FRows) {
        // Cleared first, so a missing record, an unknown field or a null leaves the row empty
        // rather than showing the previous record's value.
        row.Value = {};
        const int f = table.RecordCount() > 0 ? table.FindIndex(S(row.Field)) : -1;
        if (f < 0 || table.IsNull(0, f)) continue;
        const std::string text = table.Value(0, f).AsString();
        if (!row.Number) {
          row.Value = Q(text);
          continue;
        }
        std::string number = text;
        // A value the number editor does not take stays empty.
        if (client::CheckInputValue(true, number)) row.Value = client::InputNumber(number);
      }
    }
  }
  ShowValues();
}

// Repaints everything from FRows, which also throws away a typed text that SetValue refused.
void TWinInputForm::ShowValues() {
  FShowing = true;
  // The combo box reports -1 when nothing is selected; that is read as the first entry.
  const int places = kPlaces[std::max(0, MenuInputDecimalPlaces->currentIndex())];
  const std::string format = S(NumberFormat(places));
  const QLocale locale;
  GridRecord->setRowCount(int(FRows.size()));
  // The cells are kept and their texts replaced: a cell may be the one whose change is being
  // handled.
  auto cell = [this](int iRow, int iColumn) {
    QTableWidgetItem* item = GridRecord->item(iRow, iColumn);
    if (!item) {
      item = new QTableWidgetItem;
      GridRecord->setItem(iRow, iColumn, item);
    }
    return item;
  };
  for (int r = 0; r < int(FRows.size()); ++r) {
    const TRow& row = FRows[std::size_t(r)];
    QTableWidgetItem* caption = cell(r, 0);
    caption->setText(row.Field);
    caption->setFlags(caption->flags() & ~Qt::ItemIsEditable);
    QString text;
    // An invalid value means no value and shows as a blank cell, unlike a stored 0, which is
    // formatted.
    if (row.Value.isValid())
      text = row.Number ? Q(client::FormatFloat(format, row.Value.toDouble(), locale.decimalPoint().front().unicode(),
                                                locale.groupSeparator().front().unicode()))
                        : row.Value.toString();
    QTableWidgetItem* value = cell(r, 1);
    value->setText(text);
    value->setTextAlignment(row.Number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
  }
  FShowing = false;
}

// Returns false, with nothing sent, for a row out of range, a disabled grid, no connection or a
// text that is no number.
bool TWinInputForm::SetValue(int iRow, const QString& iText) {
  if (iRow < 0 || iRow >= int(FRows.size()) || !GridRecord->isEnabled() || !FConnection) return false;
  TRow& row = FRows[std::size_t(iRow)];
  std::string value = S(iText);
  if (row.Number) {
    // Clearing a number cell writes 0, so the cell then shows 0 and not a blank.
    if (iText.trimmed().isEmpty()) value = "0";
    if (!client::CheckInputValue(true, value)) {
      FPrompt.ShowMessage(LnStr("Invalid number."));
      ShowValues();
      return false;
    }
    // The number is sent in the client's own text form, not as it was typed.
    value = client::FloatToText(client::InputNumber(value));
  } else {
    client::CheckInputValue(false, value);
  }
  std::vector<std::string> lines{"SET RECORD", "TABLE=[" + S(FTable) + "]"};
  QStringList items;
  for (const TIntItemFilter* f : Filters) f->ItemQuery(items);
  for (const QString& l : items) lines.push_back(S(l));
  // The field Note with the value Open gives VALUE=[Note].[Open].
  lines.push_back("VALUE=[" + S(row.Field) + "].[" + value + "]");
  client::TCommand command(*FConnection, true);
  // Its outcome is not checked: a failure was shown, and the component reconnects all the same.
  Run(std::move(lines), command);
  FModified = true;
  // The row takes the value that was sent; the record is not read again.
  row.Value = row.Number ? QVariant(client::InputNumber(value)) : QVariant(Q(value));
  ShowValues();
  return true;
}

// An index out of range is ignored. A new index repaints through the combo box's signal.
void TWinInputForm::ChooseDecimalPlaces(int iIndex) {
  if (iIndex >= 0 && iIndex < MenuInputDecimalPlaces->count()) MenuInputDecimalPlaces->setCurrentIndex(iIndex);
}

void TWinInputForm::done(int iResult) {
  KeepDialogLayout(*this, {GridRecord}, nullptr, true);
  client::TIniStore store = inspector::LoadEditorStore();
  store.WriteInteger(kSection, "Menu\\DecimalPlaces", MenuInputDecimalPlaces->currentIndex());
  // Without any size this stores 0, which the constructor takes as not set.
  store.WriteInteger(kSection, "PanelDimensions\\Height", SplitterRecord->sizes().value(0));
  inspector::SaveEditorStore(store);
  // OK when something was written, whichever way it closed.
  Q_UNUSED(iResult);
  QDialog::done(FModified ? Accepted : Rejected);
}

}  // namespace zelq::studio

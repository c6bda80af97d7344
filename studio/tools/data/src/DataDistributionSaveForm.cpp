/*
 * Runs a dialog that edits the factors of a distribution and sends them to the server under a
 * name. LoadDistribution fills FRows, the working copy that the delete, move, sum and factor edits
 * change, and ShowRows rebuilds the grid's table from it. Record r of the grid stands for
 * FRows[r], which the selection handling and CommitFactor rely on. ButtonOKClick builds the
 * request from FRows and closes the dialog once it has run; LoadDistribution has to come first, as
 * the request takes its dimension from there.
 */
#include "zelq/studio/DataDistributionSaveForm.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "zelq/client/GridHelpers.h"
#include "zelq/data/GroupTreeModel.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::studio {

using model::LnStr;

namespace {

const char* const kClass = "TDataDistributionSaveForm";
const QString kFactorFormat = "#,##0.0000";
// Column numbers of the grid and also field numbers of the table from ShowRows. The captions in
// the constructor and the AddField calls keep this order, so a new column goes into all three
// places.
enum { kItem, kCaption, kFactor };

QAction* NewAction(QWidget* iOwner, const char* iName, const char* iText) {
  auto* a = new QAction(LnStr(iText), iOwner);
  a->setObjectName(iName);
  iOwner->addAction(a);
  return a;
}

}  // namespace

TDataDistributionSaveForm::TDataDistributionSaveForm(TToolHost iHost, QWidget* iParent)
    : QDialog(iParent), FHost(std::move(iHost)) {
  setObjectName("DataDistributionSaveForm");
  setWindowTitle(LnStr("Save Distribution"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(520, 460);

  BarDistribution = new QToolBar(LnStr("Distribution"), this);
  BarDistribution->setObjectName("BarDistribution");
  BarDistribution->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  MenuDistributionDelete = NewAction(this, "MenuDistributionDelete", "Delete");
  MenuDistributionSum = NewAction(this, "MenuDistributionSum", "Sum");
  MenuDistributionUp = NewAction(this, "MenuDistributionUp", "Up");
  MenuDistributionDown = NewAction(this, "MenuDistributionDown", "Down");
  // widgetForAction finds the button the bar made, so it has to follow addAction. The button is
  // named after its action: MenuDistributionUp gives MenuDistributionUpButton.
  for (QAction* a : {MenuDistributionDelete, MenuDistributionSum, MenuDistributionUp, MenuDistributionDown}) {
    BarDistribution->addAction(a);
    if (QWidget* w = BarDistribution->widgetForAction(a)) w->setObjectName(a->objectName() + "Button");
  }

  GridDistributionView = new widgets::TBandedView;
  GridDistributionView->setObjectName("GridDistributionView");
  widgets::TBandedOptions o;
  o.Editing = true;
  o.Indicator = true;
  o.CellAutoHeight = true;
  o.ColumnAutoWidth = true;
  o.Footer = true;
  o.GroupByBox = false;
  o.MultiSelect = true;
  o.QuickCustomization = false;
  GridDistributionView->SetOptions(o);
  std::vector<widgets::TBandedColumn> columns(3);
  const char* const captions[] = {"Item", "Caption1", "Factor"};
  for (int c = 0; c < 3; ++c) {
    columns[std::size_t(c)].Caption = LnStr(captions[c]);
    columns[std::size_t(c)].Field = c;
    columns[std::size_t(c)].ColIndex = c;
    columns[std::size_t(c)].Width = c == kFactor ? 120 : 160;
  }
  columns[kFactor].Kind = data::vkNumber;
  columns[kFactor].Editing = true;
  columns[kFactor].Look.Align = Qt::AlignRight | Qt::AlignVCenter;
  columns[kFactor].Look.Number = true;
  columns[kFactor].Format = [](double d) { return widgets::FormatPattern(kFactorFormat, d); };
  GridDistributionView->SetColumns(std::move(columns));
  widgets::TBandedSummary sum;
  sum.Kind = data::skSum;
  sum.Column = kFactor;
  sum.Format = kFactorFormat;
  GridDistributionView->SetFooterSummaries({sum});
  // Only Factor leads to a change of FRows; an edit in another column is accepted without being
  // stored.
  GridDistributionView->CommitCell = [this](int iRecord, int iColumn, const QString& iText) {
    return iColumn != kFactor || CommitFactor(iRecord, iText);
  };
  PopupDistribution = new QMenu(this);
  PopupDistribution->setObjectName("PopupDistribution");
  MenuPopupDelete = PopupDistribution->addAction(LnStr("Delete"));
  MenuPopupDelete->setObjectName("MenuPopupDelete");
  QWidget* records = GridDistributionView->Records();
  records->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(records, &QWidget::customContextMenuRequested, this,
          [this, records](const QPoint& iAt) { PopupDistribution->popup(records->mapToGlobal(iAt)); });

  EditDistribution = new QLineEdit;
  EditDistribution->setObjectName("EditDistribution");
  EditDistribution->installEventFilter(this);
  EditOffset = new QSpinBox;
  EditOffset->setObjectName("EditOffset");
  EditOffset->setRange(-100000, 100000);
  // Stays off until LoadDistribution finds a date dimension. While it is off, ButtonOKClick sends
  // 0 whatever the box shows.
  EditOffset->setEnabled(false);
  auto* fields = new QFormLayout;
  fields->addRow(LnStr("Distribution"), EditDistribution);
  fields->addRow(LnStr("Date offset"), EditOffset);

  ButtonOK = new QPushButton(LnStr("OK"));
  ButtonOK->setObjectName("ButtonOK");
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
  // one of them.
  ButtonOK->setAutoDefault(false);
  ButtonCancel = new QPushButton(LnStr("Cancel"));
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonCancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BarDistribution);
  layout->addWidget(GridDistributionView, 1);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  for (QAction* a : {MenuDistributionDelete, MenuPopupDelete})
    connect(a, &QAction::triggered, this, &TDataDistributionSaveForm::MenuDistributionDeleteClick);
  connect(MenuDistributionSum, &QAction::triggered, this, &TDataDistributionSaveForm::MenuDistributionSumClick);
  connect(MenuDistributionUp, &QAction::triggered, this, &TDataDistributionSaveForm::MenuDistributionUpClick);
  connect(MenuDistributionDown, &QAction::triggered, this, &TDataDistributionSaveForm::MenuDistributionDownClick);
  connect(ButtonOK, &QPushButton::clicked, this, &TDataDistributionSaveForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  widgets::AssignFormImages(this);
  ShowRows({}, -1);
}

TDataDistributionSaveForm::~TDataDistributionSaveForm() = default;

// accept and reject both end here. The position is stored before QDialog::done, which hides the
// window and would make isVisible false; FClosed keeps a second call from storing again.
void TDataDistributionSaveForm::done(int iResult) {
  if (!FClosed && isVisible()) inspector::SaveEditorPosition(inspector::hpStudioRules, *this, kClass);
  FClosed = true;
  QDialog::done(iResult);
}

// Runner and Connection are tested before they are dereferenced, so a host without them merely
// leaves the offset off. The first row gets the focus; an empty list passes -1 for none.
void TDataDistributionSaveForm::LoadDistribution(const QString& iDimension, const QString& iField,
                                                 const client::TCommandTable& iTable) {
  FDimension = iDimension;
  FField = iField;
  inspector::LoadEditorPosition(inspector::hpStudioRules, *this, kClass);
  EditOffset->setEnabled(FHost.Runner && FHost.Connection &&
                         client::IsDateDimension(*FHost.Runner, *FHost.Connection, iDimension.toStdString()));
  FRows = client::DistributionRows(iTable, iDimension.toStdString(), iField.toStdString());
  ShowRows({}, FRows.empty() ? -1 : 0);
}

// Callers change FRows first and then pass the selection and focus to set, as record numbers of
// the changed rows; -1 leaves the focus alone.
void TDataDistributionSaveForm::ShowRows(const std::vector<int>& iSelected, int iFocused) {
  auto table = std::make_shared<client::TCommandTable>();
  table->AddField({"Item", client::ftString});
  table->AddField({"Caption1", client::ftString});
  table->AddField({"Factor", client::ftDouble});
  for (const client::TDistributionRow& row : FRows)
    table->AddRecord({client::TValue(row.Item), client::TValue(row.Caption), client::TValue(row.Factor)});
  FTable = table;
  GridDistributionView->BeginUpdate();
  GridDistributionView->SetTable(FTable);
  GridDistributionView->EndUpdate();
  SelectRows(iSelected, iFocused);
}

std::vector<int> TDataDistributionSaveForm::SelectedRows() const { return GridDistributionView->SelectedRecords(); }

int TDataDistributionSaveForm::FocusedRow() const { return GridDistributionView->FocusedRecord(); }

// The focus comes first: clearSelection then drops whatever the focus change selected but leaves
// the current index where it is. A record without a valid model index is skipped.
void TDataDistributionSaveForm::SelectRows(const std::vector<int>& iRows, int iFocused) {
  QItemSelectionModel* selection = GridDistributionView->Records()->selectionModel();
  data::TGroupTreeModel* model = GridDistributionView->Model();
  if (!selection || !model) return;
  if (iFocused >= 0) GridDistributionView->SetFocusedRecord(iFocused);
  selection->clearSelection();
  for (int r : iRows)
    if (const QModelIndex i = model->IndexOfRecord(r); i.isValid())
      selection->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Returns false to refuse the edit. Blank text counts as 0: ok starts true, both conversions are
// skipped and factor stays 0. Otherwise the user's locale is tried before the C format, so under a
// German locale 1,5 gives 1.5 and 1.500 gives 1500.
bool TDataDistributionSaveForm::CommitFactor(int iRecord, const QString& iText) {
  if (iRecord < 0 || iRecord >= int(FRows.size())) return false;
  const QString text = iText.trimmed();
  bool ok = text.isEmpty();
  double factor = 0;
  if (!ok) factor = QLocale().toDouble(text, &ok);
  if (!ok) factor = text.toDouble(&ok);
  // The conversions accept inf and nan as numbers, and such a factor would spoil the sum, so they
  // are refused like unreadable text.
  if (!ok || !std::isfinite(factor)) {
    if (FHost.Prompt) FHost.Prompt->ShowMessage(model::LnFormat("\"%S\" is not a valid number.", {iText}));
    return false;
  }
  // Row and shown cell are changed together and in place. Going through ShowRows would swap the
  // table and clear the selection in the middle of a commit.
  FRows[std::size_t(iRecord)].Factor = factor;
  FTable->SetValue(iRecord, kFactor, client::TValue(factor));
  GridDistributionView->TableCellsChanged();
  return true;
}

void TDataDistributionSaveForm::MenuDistributionDeleteClick() {
  const std::vector<int> selected = SelectedRows();
  if (selected.empty()) return;
  // Erasing from the back keeps the smaller numbers valid, which needs the selection in ascending
  // order. With records 1 and 3 selected, 3 goes first and 1 still means the same row.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    if (*it >= 0 && *it < int(FRows.size())) FRows.erase(FRows.begin() + *it);
  // The focus goes to the row that moved into the first gap, or else to the last row: deleting 3
  // and 4 of five rows leaves three, and min(3, 2) gives 2. Deleting all rows gives -1.
  const int focus = std::min(selected.front(), int(FRows.size()) - 1);
  ShowRows({}, focus);
}

// Row numbers change with the move, so item names are noted before it and looked up after it. Rows
// sharing a name are all selected again, and the first of them gets the focus.
void TDataDistributionSaveForm::MoveRows(bool iUp) {
  const std::vector<int> selected = SelectedRows();
  if (selected.empty()) return;
  // The selection and the focus follow their items, wherever the move put them.
  std::vector<std::string> items;
  for (int r : selected) items.push_back(FRows[std::size_t(r)].Item);
  const int focused = FocusedRow();
  const std::string focusedItem = focused >= 0 && focused < int(FRows.size()) ? FRows[std::size_t(focused)].Item : "";
  client::MoveDistributionRows(FRows, selected, iUp);
  std::vector<int> again;
  int focus = -1;
  for (int r = 0; r < int(FRows.size()); ++r) {
    const std::string& item = FRows[std::size_t(r)].Item;
    if (std::find(items.begin(), items.end(), item) != items.end()) again.push_back(r);
    if (item == focusedItem && focus < 0) focus = r;
  }
  ShowRows(again, focus);
}

// Asks for a new total, starting from the present one, and hands it to ScaleDistribution. A sum of
// 0 stops here, as no multiplier can turn it into another total.
void TDataDistributionSaveForm::MenuDistributionSumClick() {
  if (FRows.empty()) return;
  const double sum = client::DistributionSum(FRows);
  if (sum == 0) return;
  double number = sum;
  if (AskNumber) {
    if (!AskNumber(LnStr("Distribution"), number)) return;
  } else {
    model::TRecordingPrompt quiet;
    auto* ask = new inspector::TEditorDoubleForm(inspector::dpStudio, FHost.Prompt ? *FHost.Prompt : quiet, this);
    // The value is read after exec has returned, so closing must not delete the form. It is
    // deleted by hand below, before quiet goes out of scope.
    ask->setAttribute(Qt::WA_DeleteOnClose, false);
    ask->LoadDouble(LnStr("Distribution"), sum);
    const bool ok = ask->exec() == QDialog::Accepted;
    number = ask->EditDouble->value();
    delete ask;
    if (!ok) return;
  }
  const std::vector<int> selected = SelectedRows();
  const int focused = FocusedRow();
  if (client::ScaleDistribution(FRows, number)) ShowRows(selected, focused);
}

// Returns true once the request has run and the dialog is accepted; each failure before that
// leaves the dialog open.
bool TDataDistributionSaveForm::ButtonOKClick() {
  if (FRows.empty()) {
    if (FHost.Prompt) FHost.Prompt->ShowMessage(LnStr("No items."));
    return false;
  }
  // The test is on the sum, not the single factors: 2 and -2 cancel out and are refused like a
  // list of zeros.
  if (client::DistributionSum(FRows) == 0) {
    if (FHost.Prompt) FHost.Prompt->ShowMessage(LnStr("Factor sum is null."));
    return false;
  }
  if (!FHost.Runner || !FHost.Connection) return false;
  client::TCommand command(*FHost.Connection, true);
  for (std::string& line :
       client::DistributionSaveRequest(FDimension.toStdString(), EditDistribution->text().toStdString(),
                                       EditOffset->isEnabled() ? EditOffset->value() : 0, FRows))
    command.Add(std::move(line));
  if (!FHost.Runner->Run(command, true)) return false;
  accept();
  return true;
}

// Enter on the main keys or the keypad saves from the name field. Returning true consumes the key
// press, so neither the line edit nor the dialog handles it as well.
bool TDataDistributionSaveForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  if (iObject == EditDistribution && iEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(iEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ButtonOKClick();
      return true;
    }
  }
  return QDialog::eventFilter(iObject, iEvent);
}

}  // namespace zelq::studio

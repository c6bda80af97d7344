/*
 * Lets a user set, for each number or text field of a table, how its values are to be changed, and
 * sends the result as one command. LoadTable builds a grid row per field, and SetModify keeps the
 * value cell in step with the chosen kind. The request is read back from the grid itself by
 * BuildRequest, which both the run and the preview go through. An empty request means stop, after
 * BuildRequest has told the user why. Once a run succeeds FModified stays set, and it alone
 * decides whether the dialog ends as Accepted.
 */
#include "zelq/studio/DataModifyForm.h"

#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "zelq/base/NumberText.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/DataPercentForm.h"
#include "zelq/studio/DataSumsForm.h"
#include "zelq/studio/ToolWidgets.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::studio {

using model::LnStr;

namespace {

// Key for loading and saving the window position; the constructor and done must pass the same one.
const char* const kClass = "TDataModifyForm";
constexpr int kYes = 0;

// The choices of a row by its kind, in list order, with their shown texts.
struct TChoice {
  client::TModifyKind Kind;
  const char* Text;
  // Whether the choice is offered on number rows and on text rows.
  bool Numbers, Texts;
};
// A number row gets all seven choices, a text row just None, Value and Copy.
const TChoice kChoices[] = {{client::mkNone, "None", true, true},
                            {client::mkValue, "Value", true, true},
                            {client::mkFactor, "Factor", true, false},
                            {client::mkPercent, "Percent", true, false},
                            {client::mkTarget, "Target Value", true, false},
                            {client::mkDistribution, "Equal Distribution", true, false},
                            {client::mkCopy, "Copy", true, true}};

// None is put in angle brackets around its translated text, which sets it apart from the real
// changes.
QString ChoiceText(const TChoice& iChoice) {
  return iChoice.Kind == client::mkNone ? "<" + LnStr("None") + ">" : LnStr(iChoice.Text);
}

}  // namespace

TDataModifyForm::TDataModifyForm(TToolHost iHost, QWidget* iParent) : QDialog(iParent), FHost(std::move(iHost)) {
  setObjectName("DataModifyForm");
  setWindowTitle(LnStr("Modify"));
  // The form frees itself when closed, so it has to be created with new and not touched
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(620, 420);
  BarModify = ToolBar(this, "BarModify", "Modify");
  MenuPercent = ToolAction(this, "MenuPercent", "Percent", nullptr, BarModify);
  MenuPercent->setIcon(widgets::CommandPicture("MenuNumbers"));
  MenuSums = ToolAction(this, "MenuSums", "Sums", nullptr, BarModify);
  MenuShowCommand = ToolAction(this, "MenuShowCommand", "Show Command", nullptr, BarModify);
  MenuShowCommand->setIcon(widgets::CommandPicture("MenuVisual"));
  GridFieldsView = new QTableWidget(0, 4);
  GridFieldsView->setObjectName("GridFieldsView");
  GridFieldsView->setHorizontalHeaderLabels({LnStr("Field"), LnStr("Kind"), LnStr("Modify"), LnStr("Value")});
  GridFieldsView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  GridFieldsView->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridFieldsView->setSelectionMode(QAbstractItemView::SingleSelection);
  // Editing starts on any click or key, so cells that must not change are protected by their item
  // flags instead.
  GridFieldsView->setEditTriggers(QAbstractItemView::AllEditTriggers);
  auto* status = new QStatusBar;
  status->setObjectName("StatusBar");
  ButtonModify = new QPushButton(LnStr("Modify"));
  ButtonModify->setObjectName("ButtonModify");
  ButtonClose = new QPushButton(LnStr("Close"));
  ButtonClose->setObjectName("ButtonClose");
  for (QPushButton* b : {ButtonModify, ButtonClose}) {
    // Push buttons in a QDialog are auto-default, so without this Enter could press Modify while a
    // value is being typed.
    b->setAutoDefault(false);
    status->addPermanentWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(BarModify);
  layout->addWidget(GridFieldsView, 1);
  layout->addWidget(status);
  connect(MenuPercent, &QAction::triggered, this, &TDataModifyForm::MenuPercentClick);
  connect(MenuSums, &QAction::triggered, this, &TDataModifyForm::MenuSumsClick);
  connect(MenuShowCommand, &QAction::triggered, this, &TDataModifyForm::MenuShowCommandClick);
  connect(ButtonModify, &QPushButton::clicked, this, &TDataModifyForm::MenuModifyClick);
  connect(ButtonClose, &QPushButton::clicked, this, [this] { done(FModified ? Accepted : Rejected); });
  widgets::AssignFormImages(this);
  // Runs after resize, so the default size does not overwrite what is loaded.
  inspector::LoadEditorPosition(inspector::hpStudioRules, *this, kClass);
}

TDataModifyForm::~TDataModifyForm() = default;

void TDataModifyForm::done(int iResult) {
  // Must come before QDialog::done, which hides the window and would make isVisible false.
  if (isVisible()) inspector::SaveEditorPosition(inspector::hpStudioRules, *this, kClass);
  // Whatever closed it, the caller reloads once a change went through.
  QDialog::done(FModified ? Accepted : (iResult == Accepted ? Rejected : iResult));
}

// A set ShowDialog takes over the dialog and supplies its result; otherwise it runs modally.
int TDataModifyForm::Exec(QDialog& iDialog) { return ShowDialog ? ShowDialog(iDialog) : iDialog.exec(); }

void TDataModifyForm::LoadTable(const QString& iTable, const QStringList& iDimensions, const QStringList& iConverts,
                                const QStringList& iDoubles, const QStringList& iStrings,
                                const std::vector<model::TItemsFilter*>& iFilters) {
  FTable = iTable;
  FDimensions = iDimensions;
  FConverts = iConverts;
  FDoubles = iDoubles;
  FStrings = iStrings;
  // Copies the pointers, not the filters, so the filters must live as long as requests or sums can
  // be asked for.
  FFilters = iFilters;
  setWindowTitle(LnStr("Modify") + ": " + FTable);
  // Dropping to zero rows first deletes the items and combo boxes of an earlier load.
  GridFieldsView->setRowCount(0);
  // Doubles come first, then strings: with 2 doubles and 3 strings, rows 0 to 1 are doubles and
  // rows 2 to 4 strings. The row number is the field's index in this joined list.
  const QStringList fields = FDoubles + FStrings;
  GridFieldsView->setRowCount(int(fields.size()));
  for (int r = 0; r < fields.size(); ++r) {
    const bool number = NumberRow(r);
    auto* field = new QTableWidgetItem(fields[r]);
    field->setFlags(field->flags() & ~Qt::ItemIsEditable);
    GridFieldsView->setItem(r, gcField, field);
    auto* kind = new QTableWidgetItem(LnStr(number ? "Number" : "Text"));
    kind->setFlags(kind->flags() & ~Qt::ItemIsEditable);
    GridFieldsView->setItem(r, gcKind, kind);
    auto* modify = new QComboBox;
    modify->setObjectName("GridFieldsViewModify" + QString::number(r));
    modify->setMaxVisibleItems(20);
    for (const TChoice& c : kChoices)
      if (number ? c.Numbers : c.Texts) modify->addItem(ChoiceText(c), int(c.Kind));
    GridFieldsView->setCellWidget(r, gcModify, modify);
    // The signal activated comes from user choices only, so SetModify can set the box itself
    // without being called again. The captured row number holds because rows are not moved after
    // loading.
    connect(modify, &QComboBox::activated, this,
            [this, r, modify] { SetModify(r, client::TModifyKind(modify->currentData().toInt())); });
    // Needs the combo box already in its cell; this first call also creates the row's value item.
    SetModify(r, client::mkNone);
  }
}

client::TModifyKind TDataModifyForm::Modify(int iRow) const {
  return client::TModifyKind(CellChoice(*GridFieldsView, iRow, gcModify, client::mkNone));
}

// Rebuilds the value cell for the kind, so picking a choice again, even the same one, resets the
// cell. A row outside the grid is ignored.
void TDataModifyForm::SetModify(int iRow, client::TModifyKind iKind) {
  if (iRow < 0 || iRow >= GridFieldsView->rowCount()) return;
  SetCellChoice(*GridFieldsView, iRow, gcModify, int(iKind));
  // Read before the cell widget is removed, since Value takes its text from that widget if there
  // is one.
  const QString old = Value(iRow);
  GridFieldsView->removeCellWidget(iRow, gcValue);
  // A fresh item drops the flags and alignment left by the previous kind; setItem deletes the old
  // one.
  auto* value = new QTableWidgetItem;
  GridFieldsView->setItem(iRow, gcValue, value);
  if (iKind == client::mkNone) {
    // The missing editable flag also makes SetValue skip the row while None is chosen.
    value->setFlags(value->flags() & ~Qt::ItemIsEditable);
    return;
  }
  if (iKind == client::mkCopy) {
    auto* copy = new QComboBox;
    copy->setObjectName("GridFieldsViewCopy" + QString::number(iRow));
    copy->setMaxVisibleItems(20);
    // Lists every loaded field, numbers and texts alike, and the row's own field too.
    copy->addItems(FDoubles + FStrings);
    GridFieldsView->setCellWidget(iRow, gcValue, copy);
    return;
  }
  if (!NumberRow(iRow)) return;  // a text value starts empty
  // Value starts at 0, while Factor at 1 and Percent at 100 start at the number that leaves a
  // value unchanged.
  const auto start = [&]() -> QString {
    switch (iKind) {
      case client::mkValue: return CellNumberText(0);
      case client::mkFactor: return CellNumberText(1);
      case client::mkPercent: return CellNumberText(100);
      default: return old;  // target and distribution keep what stands
    }
  };
  value->setText(start());
  value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString TDataModifyForm::Value(int iRow) const {
  // A copy row keeps its field name in the combo box and its item stays empty, so the widget is
  // asked first.
  if (auto* copy = qobject_cast<QComboBox*>(GridFieldsView->cellWidget(iRow, gcValue))) return copy->currentText();
  const QTableWidgetItem* item = GridFieldsView->item(iRow, gcValue);
  return item ? item->text() : QString();
}

void TDataModifyForm::SetValue(int iRow, const QString& iText) {
  if (auto* copy = qobject_cast<QComboBox*>(GridFieldsView->cellWidget(iRow, gcValue))) {
    // The box is not editable, so a name that is not in its list leaves the selection as it was.
    copy->setCurrentText(iText);
    return;
  }
  if (QTableWidgetItem* item = GridFieldsView->item(iRow, gcValue); item && (item->flags() & Qt::ItemIsEditable))
    item->setText(iText);
}

// Turns the grid into request lines. Returns none when no table is loaded or ModifyRequest yields
// nothing; callers take an empty result as the signal to stop.
client::TLines TDataModifyForm::BuildRequest() {
  // A pending in-place edit is posted when the focus leaves it.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  if (FTable.isEmpty()) {
    if (FHost.Prompt) FHost.Prompt->ShowMessage(LnStr("No table selected."));
    return {};
  }
  std::vector<client::TModifyRow> rows;
  for (int r = 0; r < GridFieldsView->rowCount(); ++r) {
    client::TModifyRow row;
    row.Field = GridFieldsView->item(r, gcField)->text().toStdString();
    row.Number = NumberRow(r);
    row.Modify = Modify(r);
    // A copy on a number row goes out as text, because its value is the name of the source field:
    // "Price" must not be parsed as a number.
    if (row.Number && row.Modify != client::mkCopy)
      row.Value = CellNumber(Value(r));
    else
      row.Text = Value(r).toStdString();
    rows.push_back(std::move(row));
  }
  client::TLines lines = client::ModifyRequest(FTable.toStdString(), FilterItems(FFilters), rows);
  if (lines.empty() && FHost.Prompt) FHost.Prompt->ShowMessage(LnStr("No field selected."));
  return lines;
}

void TDataModifyForm::MenuModifyClick() {
  const client::TLines lines = BuildRequest();
  // On an empty request BuildRequest has already shown its message, so this leaves silently.
  if (lines.empty() || !FHost.Prompt || !FHost.Runner || !FHost.Connection) return;
  // A text holding a line break or a tab would cut the request: refused before sending.
  for (const std::string& line : lines)
    if (line.find_first_of("\r\n\t") != std::string::npos) {
      FHost.Prompt->ShowMessage(LnStr("A text value can not hold line breaks or tabs."));
      return;
    }
  // Any answer but the first leaves the records untouched.
  if (FHost.Prompt->Ask(LnStr("Modify records?"), false) != kYes) return;
  client::TCommand command(*FHost.Connection, true);
  command.Input() = lines;
  // A failed run returns before FModified is set; a success earlier in the same dialog still
  // counts.
  if (!FHost.Runner->Run(command, true)) return;
  FHost.Prompt->ShowMessage(LnStr("Records") + ": " + RecordsStatistic(command));
  FModified = true;
}

void TDataModifyForm::MenuShowCommandClick() {
  const client::TLines lines = BuildRequest();
  // Only displays the lines; nothing is sent and FModified does not change.
  if (!lines.empty()) ShowCommandLines(*this, lines, ShowDialog);
}

void TDataModifyForm::MenuPercentClick() {
  std::vector<int> rows;
  // Collects grid row numbers, not positions among the number fields, since the percent form
  // writes back by row.
  for (int r = 0; r < GridFieldsView->rowCount(); ++r)
    if (NumberRow(r) && Modify(r) == client::mkPercent) rows.push_back(r);
  if (rows.empty()) {
    if (FHost.Prompt) FHost.Prompt->ShowMessage(LnStr("No percent values."));
    return;
  }
  // Created with new because the percent form deletes itself on close; the pointer must not be
  // used after Exec.
  auto* percent = new TDataPercentForm(this);
  // With false the sliders run from 0 to 200, so the starting 100 percent sits in the middle.
  percent->LoadPercent(*GridFieldsView, gcField, false, rows, gcValue);
  Exec(*percent);
}

void TDataModifyForm::MenuSumsClick() {
  auto* sums = new TDataSumsForm(FHost, this);
  // Uses the same table and filters as the request, so the sums cover the same selection.
  sums->LoadSums(FTable, FFilters);
  Exec(*sums);
}

}  // namespace zelq::studio

/*
 * Edits one sheet's conditional formatting rules as text drafts, which become engine rules only on
 * OK. LoadSpreadSheet fills the drafts from the workbook, and the list and the fields beside it
 * show them: choosing a row runs ShowRule, typing in a field runs StoreRule. The flag FShowing
 * keeps these two from triggering each other. DoOK parses the drafts into FRules and stays open at
 * the first one it cannot read. Apply then puts FRules in place of the sheet's rules, so it has to
 * come after a DoOK that accepted.
 */
#include "SpreadSheet/SpreadSheetConditional.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "zelq/model/Language.h"
#include "zelq/sheetview/SheetView.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using namespace zelq::model;
using namespace zelq::sheet;

namespace {

// In the engine's order of operators.
const char* const kOperatorCaptions[kRuleOperatorCount] = {"between",
                                                           "not between",
                                                           "equal to",
                                                           "not equal to",
                                                           "greater than",
                                                           "less than",
                                                           "greater than or equal to",
                                                           "less than or equal to"};

// The text form of a colour, which ReadColor turns back: 0xFFC7CE gives "#ffc7ce", and kNoColor
// gives an empty text. The mask keeps the 24 colour bits.
QString ColorName(std::uint32_t iColor) {
  return iColor == kNoColor ? QString() : QColor::fromRgb(iColor & 0xFFFFFFu).name();
}

// Empty is none; false for a text that names no colour.
bool ReadColor(const QString& iText, std::uint32_t& oColor) {
  const QString text = iText.trimmed();
  if (text.isEmpty()) {
    oColor = kNoColor;
    return true;
  }
  // QColor reads names such as "red" as well as "#rrggbb". On failure oColor is left as it was.
  const QColor c(text);
  if (!c.isValid()) return false;
  oColor = std::uint32_t(c.rgb() & 0xFFFFFFu);
  return true;
}

}  // namespace

TEditorSpreadSheetConditionalForm::TEditorSpreadSheetConditionalForm(QWidget* iParent)
    : TSpreadSheetDialog("EditorSpreadSheetConditionalForm", "Conditional Formatting", iParent) {
  auto* columns = new QHBoxLayout(Body);
  auto* left = new QVBoxLayout;
  ListRules = widgets::Named(new QListWidget, "ListRules");
  ListRules->setMinimumWidth(300);
  left->addWidget(ListRules, 1);
  auto* buttons = new QHBoxLayout;
  const auto button = [&](QPushButton*& oButton, const char* iName, const char* iCaption) {
    oButton = widgets::Named(new QPushButton(LnStr(iCaption)), iName);
    // In a dialog a push button is an auto-default one, so Enter in a field could press it.
    oButton->setAutoDefault(false);
    buttons->addWidget(oButton);
  };
  button(ButtonNew, "ButtonNew", "New");
  button(ButtonEdit, "ButtonEdit", "Edit");
  button(ButtonDelete, "ButtonDelete", "Delete");
  button(ButtonUp, "ButtonUp", "Up");
  button(ButtonDown, "ButtonDown", "Down");
  left->addLayout(buttons);
  columns->addLayout(left, 1);

  auto* form = new QFormLayout;
  EditArea = widgets::Named(new QLineEdit, "EditArea");
  EditKind = widgets::Named(new QComboBox, "EditKind");
  // The index is the draft's Kind: 0 compares the cell's value, 1 is a formula.
  EditKind->addItems({LnStr("Cell value"), LnStr("Formula")});
  EditOperator = widgets::Named(new QComboBox, "EditOperator");
  // The combo index is cast to TRuleOperator and back, so the captions must stay in the engine's
  // order.
  for (const char* caption : kOperatorCaptions) EditOperator->addItem(LnStr(caption));
  EditFirst = widgets::Named(new QLineEdit, "EditFirst");
  EditSecond = widgets::Named(new QLineEdit, "EditSecond");
  EditFillColor = widgets::Named(new QLineEdit, "EditFillColor");
  EditFontColor = widgets::Named(new QLineEdit, "EditFontColor");
  EditFillColor->setPlaceholderText(LnStr("None"));
  EditFontColor->setPlaceholderText(LnStr("Automatic"));
  EditBold = widgets::Named(new QCheckBox(LnStr("Bold")), "EditBold");
  form->addRow(LnStr("Applies to"), EditArea);
  form->addRow(LnStr("Kind"), EditKind);
  form->addRow(LnStr("Operator"), EditOperator);
  form->addRow(LnStr("Value"), EditFirst);
  form->addRow(LnStr("and"), EditSecond);
  form->addRow(LnStr("Back Color"), EditFillColor);
  form->addRow(LnStr("Font Color"), EditFontColor);
  form->addRow(QString(), EditBold);
  columns->addLayout(form, 1);

  connect(ButtonNew, &QPushButton::clicked, this, [this] { ButtonNewClick(); });
  connect(ButtonEdit, &QPushButton::clicked, this, [this] { ButtonEditClick(); });
  connect(ButtonDelete, &QPushButton::clicked, this, [this] { ButtonDeleteClick(); });
  connect(ButtonUp, &QPushButton::clicked, this, [this] { MoveRule(-1); });
  connect(ButtonDown, &QPushButton::clicked, this, [this] { MoveRule(1); });
  connect(ListRules, &QListWidget::currentRowChanged, this, [this] { ShowRule(); });
  for (QLineEdit* e : {EditArea, EditFirst, EditSecond, EditFillColor, EditFontColor})
    connect(e, &QLineEdit::textChanged, this, [this] { StoreRule(); });
  for (QComboBox* c : {EditKind, EditOperator})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { StoreRule(); });
  connect(EditBold, &QCheckBox::toggled, this, [this] { StoreRule(); });
  resize(720, 340);
}

// Takes the view's active sheet, or the first one when there is no view or its index is out of
// range. FSheet is kept, since DoOK parses against that sheet and Apply writes to it.
void TEditorSpreadSheetConditionalForm::LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet, sheetview::TSheetView* iView) {
  FSpreadSheet = &iSpreadSheet;
  const TWorkbook& book = iSpreadSheet.Book();
  FSheet = iView ? iView->ActiveSheet() : 0;
  if (FSheet < 0 || FSheet >= book.SheetCount()) FSheet = 0;
  if (iView && !iView->Selection().empty()) {
    TArea a = iView->Selection().front();
    // Only the first selected area is offered to new rules. With the absolute flags cleared its
    // text reads A1:B5 rather than $A$1:$B$5; DoOK makes areas absolute again.
    a.AbsTop = a.AbsLeft = a.AbsBottom = a.AbsRight = false;
    FSelection = QString::fromStdString(AreaTextA1(a));
  } else {
    FSelection = "A1";
  }
  FDrafts.clear();
  if (book.SheetCount() > 0) {
    for (const TConditionalRule& r : book.Sheet(FSheet).Rules) {
      TDraft d;
      TArea a = r.Area;
      a.AbsTop = a.AbsLeft = a.AbsBottom = a.AbsRight = false;
      d.Area = QString::fromStdString(AreaTextA1(a));
      d.Kind = r.Kind == TRuleKind::Formula ? 1 : 0;
      d.Operator = static_cast<int>(r.Operator);
      d.First = QString::fromStdString(book.RuleOperandText(FSheet, r, 0));
      d.Second = QString::fromStdString(book.RuleOperandText(FSheet, r, 1));
      d.Fill = ColorName(r.FillColor);
      d.Font = ColorName(r.FontColor);
      d.Bold = r.Bold;
      FDrafts.push_back(d);
    }
  }
  Refill(FDrafts.empty() ? -1 : 0);
}

// The list line of a draft, for example "A1:B5  Cell value between 1 and 10". The second operand
// appears only when the operator takes two, even if the draft still holds a text for it.
QString TEditorSpreadSheetConditionalForm::Caption(const TDraft& iDraft) const {
  QString text = iDraft.Area + "  ";
  if (iDraft.Kind == 1) return text + LnStr("Formula") + " " + iDraft.First;
  text += LnStr("Cell value") + " " + LnStr(kOperatorCaptions[iDraft.Operator]) + " " + iDraft.First;
  if (OperandCount(TRuleKind::Value, static_cast<TRuleOperator>(iDraft.Operator)) > 1)
    text += " " + LnStr("and") + " " + iDraft.Second;
  return text;
}

// Rebuilds the list after drafts were loaded, added, removed or moved; iCurrent is the row to
// select, -1 for none.
void TEditorSpreadSheetConditionalForm::Refill(int iCurrent) {
  // Clearing and filling the list can change its current row, which must not show a draft halfway
  // through.
  FShowing = true;
  ListRules->clear();
  for (const TDraft& d : FDrafts) ListRules->addItem(Caption(d));
  FShowing = false;
  ListRules->setCurrentRow(iCurrent);
  // Called directly too, because setCurrentRow sends no signal when the row stays the same, as
  // with -1 on an emptied list.
  ShowRule();
}

void TEditorSpreadSheetConditionalForm::ShowRule() {
  if (FShowing) return;
  const int row = ListRules->currentRow();
  const bool any = row >= 0 && row < int(FDrafts.size());
  // Setting a field sends the same signals as typing. Without the flag, the first setText would
  // run StoreRule and write the previous rule's remaining fields into the newly chosen draft.
  FShowing = true;
  // With no row chosen, a default draft resets the fields.
  const TDraft d = any ? FDrafts[row] : TDraft();
  EditArea->setText(d.Area);
  EditKind->setCurrentIndex(d.Kind);
  EditOperator->setCurrentIndex(d.Operator);
  EditFirst->setText(d.First);
  EditSecond->setText(d.Second);
  EditFillColor->setText(d.Fill);
  EditFontColor->setText(d.Font);
  EditBold->setChecked(d.Bold);
  FShowing = false;
  Enable();
}

// Matches fields and buttons to the chosen draft. With three rules and row 0 chosen, Up is off and
// Down is on. The operator applies to value rules only, the second operand only to operators that
// take two.
void TEditorSpreadSheetConditionalForm::Enable() {
  const int row = ListRules->currentRow();
  const bool any = row >= 0 && row < int(FDrafts.size());
  for (QWidget* w : std::initializer_list<QWidget*>{EditArea, EditKind, EditFirst, EditFillColor, EditFontColor,
                                                    EditBold, ButtonEdit, ButtonDelete})
    w->setEnabled(any);
  ButtonUp->setEnabled(any && row > 0);
  ButtonDown->setEnabled(any && row + 1 < int(FDrafts.size()));
  const bool value = any && FDrafts[row].Kind == 0;
  EditOperator->setEnabled(value);
  EditSecond->setEnabled(value && OperandCount(TRuleKind::Value, TRuleOperator(FDrafts[row].Operator)) > 1);
}

// Copies every field into the chosen draft on each change, unchecked, since a half-typed area or
// formula is normal here; DoOK does the checking.
void TEditorSpreadSheetConditionalForm::StoreRule() {
  if (FShowing) return;
  const int row = ListRules->currentRow();
  if (row < 0 || row >= int(FDrafts.size())) return;
  TDraft& d = FDrafts[row];
  d.Area = EditArea->text().trimmed();
  d.Kind = EditKind->currentIndex();
  d.Operator = EditOperator->currentIndex();
  d.First = EditFirst->text();
  d.Second = EditSecond->text();
  d.Fill = EditFillColor->text().trimmed();
  d.Font = EditFontColor->text().trimmed();
  d.Bold = EditBold->isChecked();
  ListRules->item(row)->setText(Caption(d));
  // A new kind or operator can switch the operator and second operand fields on or off.
  Enable();
}

void TEditorSpreadSheetConditionalForm::ButtonNewClick() {
  TDraft d;
  d.Area = FSelection;
  // The first operand is left empty, which DoOK refuses, so the focus goes straight to that field.
  d.Operator = static_cast<int>(TRuleOperator::Greater);
  d.Fill = "#ffc7ce";
  d.Font = "#9c0006";
  FDrafts.push_back(d);
  Refill(int(FDrafts.size()) - 1);
  ButtonEditClick();
}

void TEditorSpreadSheetConditionalForm::ButtonEditClick() {
  if (ListRules->currentRow() < 0) return;
  EditFirst->setFocus();
  EditFirst->selectAll();
}

void TEditorSpreadSheetConditionalForm::ButtonDeleteClick() {
  const int row = ListRules->currentRow();
  if (row < 0 || row >= int(FDrafts.size())) return;
  FDrafts.erase(FDrafts.begin() + row);
  // The rule that moves up into the gap is chosen, or the new last one: deleting row 2 of three
  // selects row 1, deleting the only rule gives -1.
  Refill(std::min(row, int(FDrafts.size()) - 1));
}

// Swaps the rule with its neighbour, -1 for up and 1 for down, and keeps it selected. At either
// end nothing happens.
void TEditorSpreadSheetConditionalForm::MoveRule(int iBy) {
  const int row = ListRules->currentRow(), to = row + iBy;
  if (row < 0 || to < 0 || to >= int(FDrafts.size())) return;
  std::swap(FDrafts[row], FDrafts[to]);
  Refill(to);
}

// Turns the drafts into FRules in list order. The first unreadable one ends the run with its row
// selected, a message shown and the dialog still open.
void TEditorSpreadSheetConditionalForm::DoOK() {
  FRules.clear();
  if (!FSpreadSheet) return accept();
  const TWorkbook& book = FSpreadSheet->Book();
  for (std::size_t i = 0; i < FDrafts.size(); ++i) {
    const TDraft& d = FDrafts[i];
    const auto refuse = [&](const char* iText, QWidget* iAt) {
      // Selecting the row first makes ShowRule fill and enable the fields, so the focus lands on
      // the faulty text.
      ListRules->setCurrentRow(int(i));
      ShowInfo(LnStr(iText));
      iAt->setFocus();
    };
    TConditionalRule rule;
    const auto area = ParseAreaA1(d.Area.toStdString());
    if (!area) return refuse("Invalid area.", EditArea);
    // The area has to be known before the operands, as ParseRuleOperand takes it.
    rule.Area = Absolute(*area);
    rule.Kind = d.Kind == 1 ? TRuleKind::Formula : TRuleKind::Value;
    rule.Operator = static_cast<TRuleOperator>(d.Operator);
    // A count of 1 reads First alone, so a text left in Second from an earlier operator is neither
    // checked nor stored.
    const int count = OperandCount(rule.Kind, rule.Operator);
    for (int k = 0; k < count; ++k) {
      const QString text = (k == 0 ? d.First : d.Second).trimmed();
      TFormula operand;
      if (text.isEmpty() || !book.ParseRuleOperand(FSheet, rule.Area, text.toStdString(), operand))
        return refuse("Invalid formula.", k == 0 ? EditFirst : EditSecond);
      rule.Operands.push_back(std::move(operand));
    }
    if (!ReadColor(d.Fill, rule.FillColor)) return refuse("Invalid color.", EditFillColor);
    if (!ReadColor(d.Font, rule.FontColor)) return refuse("Invalid color.", EditFontColor);
    rule.Bold = d.Bold;
    FRules.push_back(std::move(rule));
  }
  accept();
}

// Replaces the sheet's whole rule list, so deleted drafts disappear from it. The index is checked
// again because the workbook given may have fewer sheets than the one loaded. Recalculating,
// repainting and storing are BookChanged's work and are not started here.
void TEditorSpreadSheetConditionalForm::Apply(TIntSpreadSheet& ioSpreadSheet) const {
  TWorkbook& book = ioSpreadSheet.Book();
  if (FSheet < 0 || FSheet >= book.SheetCount()) return;
  book.Sheet(FSheet).Rules = FRules;
}

}  // namespace zelq::studio

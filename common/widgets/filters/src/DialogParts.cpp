/*
 * Builds the parts the filter dialogs share: named and translated buttons, a context menu hook,
 * two input boxes that check what is typed, and the attribute grid. The grid holds its texts in
 * edit boxes of its own: FillAttributeRows creates them from the controller's rows, and
 * TakeAttributeRows must copy them back before the controller's Lines can include them.
 */
#include "zelq/filters/DialogParts.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QDialog>
#include <QMenu>
#include <QTableWidget>
#include <cfloat>
#include <cmath>

#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::filters {

using model::LnStr;

// The shown text is translated, while Named gets the caption untranslated.
QPushButton* NamedButton(const QString& iName, const QString& iCaption, QWidget* iParent) {
  return widgets::Named(new QPushButton(LnStr(iCaption), iParent), iName, iCaption);
}

QToolButton* NamedToolButton(const QString& iName, const QString& iCaption, QWidget* iParent) {
  auto* b = widgets::Named(new QToolButton(iParent), iName, iCaption);
  b->setText(LnStr(iCaption));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> iButtons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* b : iButtons) row->addWidget(b);
  return row;
}

void OKCancel(QDialog& ioDialog, QPushButton*& oOK, QPushButton*& oCancel, bool iDefault) {
  oOK = NamedButton("ButtonOK", "OK", &ioDialog);
  oOK->setDefault(iDefault);
  oCancel = NamedButton("ButtonCancel", "Cancel", &ioDialog);
  // Only Cancel is connected; the caller connects OK, so it can check the input before it accepts
  // the dialog.
  QObject::connect(oCancel, &QPushButton::clicked, &ioDialog, &QDialog::reject);
}

void PopupOn(QAbstractScrollArea& iView, QMenu& iMenu) {
  // Qt emits this signal only while the view's context menu policy is CustomContextMenu, and a
  // scroll area gives the position relative to its viewport. The menu is the connection's context,
  // so the connection ends with either of the two.
  QObject::connect(&iView, &QWidget::customContextMenuRequested, &iMenu,
                   [&iView, &iMenu](const QPoint& iAt) { iMenu.popup(iView.viewport()->mapToGlobal(iAt)); });
}

namespace {

// "=", "[" and "]" would break the filter's line: typed or pasted, they are dropped and the rest
// is kept.
class TDropFilterSyntax : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& ioText, int& ioPos) const override {
    // Going backwards, a removal does not shift the characters still to be looked at. The cursor
    // moves with the text: "a=b" with the cursor at 3 becomes "ab" with the cursor at 2.
    for (qsizetype i = ioText.size() - 1; i >= 0; --i) {
      const QChar c = ioText[i];
      if (c != '=' && c != '[' && c != ']') continue;
      ioText.remove(i, 1);
      if (i < ioPos) --ioPos;
    }
    return Acceptable;
  }
};

}  // namespace

TValueEdit::TValueEdit(QWidget* iParent) : QLineEdit(iParent) { setValidator(new TDropFilterSyntax(this)); }

TNumberBox::TNumberBox(QWidget* iParent) : QDoubleSpinBox(iParent) {
  // No rounding to a number of decimals and no limit but the doubles' own.
  setDecimals(DBL_MAX_10_EXP + DBL_DIG);
  // Qt rounds the limits to the decimals in force, so the decimals are set before the range.
  setRange(-DBL_MAX, DBL_MAX);
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  // An unfinished text such as "-" goes back to the last valid value when editing ends.
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QString TNumberBox::textFromValue(double iValue) const {
  // Without group separators and with 15 significant digits, 0.1 + 0.2 shows as 0.3 and 1234567
  // without separators.
  QLocale l = locale();
  l.setNumberOptions(QLocale::OmitGroupSeparator);
  return l.toString(iValue, 'g', 15);
}

double TNumberBox::valueFromText(const QString& iText) const {
  bool ok = false;
  const double v = locale().toDouble(iText.trimmed(), &ok);
  // Text that is no finite number gives the present value, so the box never takes an infinity.
  return ok && std::isfinite(v) ? v : value();
}

QValidator::State TNumberBox::validate(QString& ioText, int&) const {
  const QString t = ioText.trimmed();
  if (t.isEmpty() || t == "-" || t == "+") return QValidator::Intermediate;
  bool ok = false;
  const double v = locale().toDouble(t, &ok);
  // "1e" is let through below as unfinished and "1e5" is accepted here, while the last 9 of
  // "1e999" is refused because the number exceeds a double.
  if (ok && std::isfinite(v)) return QValidator::Acceptable;
  // A number being typed: its exponent or separator not finished yet.
  const QChar last = t.back();
  if (last == locale().decimalPoint().front() || last.toLower() == 'e' || last == '-' || last == '+')
    return QValidator::Intermediate;
  return QValidator::Invalid;
}

void FillAttributeRows(QTableWidget& ioGrid, TAttributesFilterController& iController) {
  ioGrid.clearContents();
  ioGrid.setRowCount(int(iController.Rows().size()));
  for (int r = 0; r < ioGrid.rowCount(); ++r) {
    const TAttributeRow& row = iController.Rows()[std::size_t(r)];
    auto* name = new QTableWidgetItem(row.Attribute);
    // Enabled alone, without the editable and selectable flags, keeps the name column read-only.
    name->setFlags(Qt::ItemIsEnabled);
    ioGrid.setItem(r, 0, name);
    auto* edit = widgets::Named(new TValueEdit(&ioGrid), "Edit" + row.Attribute, row.Attribute);
    edit->setText(row.Value);
    // The grid's lines frame the box; a grid without lines leaves the box its own frame.
    edit->setFrame(!ioGrid.showGrid());
    ioGrid.setCellWidget(r, 1, edit);
  }
  if (ioGrid.rowCount() > 0) ioGrid.setCurrentCell(0, 1);
}

// Grid row r is written to controller row r, so the controller must not be loaded again between
// filling the grid and taking its texts.
void TakeAttributeRows(const QTableWidget& iGrid, TAttributesFilterController& ioController) {
  for (int r = 0; r < iGrid.rowCount(); ++r)
    if (auto* edit = qobject_cast<QLineEdit*>(iGrid.cellWidget(r, 1))) ioController.SetValue(r, edit->text());
}

}  // namespace zelq::filters

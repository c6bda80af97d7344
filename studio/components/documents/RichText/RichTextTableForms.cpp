/*
 * Provides two dialogs, one for the options of a table of contents and one for picking a table
 * style, and the function that puts a style on a QTextTable. The dialogs change no document: they
 * hold a choice, which is read through Options() or Style() after they are accepted. A style's
 * index counts into TableStyles(). StyleSides and StyleFill decide lines and fills for the preview
 * icons and for the real table alike, so a change there shows in both.
 */
#include "RichText/RichTextTableForms.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextTable>
#include <QVBoxLayout>

#include "RichText/RichTextDialogs.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;

TRichEditTocForm::TRichEditTocForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("RichEditTocForm");
  setWindowTitle(LnStr("Table of Contents"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  EditLevels = widgets::Named(new QSpinBox, "EditLevels");
  EditLevels->setRange(1, 9);
  form->addRow(LnStr("Show levels:"), EditLevels);
  layout->addLayout(form);
  CheckPageNumbers = widgets::Named(new QCheckBox(LnStr("Show page numbers")), "CheckPageNumbers");
  CheckRightAlign = widgets::Named(new QCheckBox(LnStr("Right align page numbers")), "CheckRightAlign");
  layout->addWidget(CheckPageNumbers);
  layout->addWidget(CheckRightAlign);
  // Where a number stands means nothing without numbers.
  connect(CheckPageNumbers, &QCheckBox::toggled, CheckRightAlign, &QWidget::setEnabled);
  AddRichEditOkCancel(*this, *layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  // Starts from the default options, so the controls agree with each other even if nothing is
  // loaded later.
  LoadOptions({});
}

void TRichEditTocForm::LoadOptions(const richtext::TTocOptions& iOptions) {
  // The spin box holds the value within 1 to 9, so 12 would show as 9.
  EditLevels->setValue(iOptions.Levels);
  CheckPageNumbers->setChecked(iOptions.PageNumbers);
  CheckRightAlign->setChecked(iOptions.RightAligned);
  // Set directly because toggled is emitted only on a change: a new box is unchecked, and loading
  // options without page numbers would send no signal.
  CheckRightAlign->setEnabled(iOptions.PageNumbers);
}

richtext::TTocOptions TRichEditTocForm::Options() const {
  richtext::TTocOptions options;
  options.Levels = EditLevels->value();
  options.PageNumbers = CheckPageNumbers->isChecked();
  // Without numbers the alignment is kept as it was chosen, for when they come back.
  options.RightAligned = CheckRightAlign->isChecked();
  return options;
}

// The entries give name, lines, header fill, bold header and band fill, where a null fill means
// none. Their order is the order of the dialog's list, so moving one changes what an index means.
// The names are translated when shown.
const std::vector<TTableStyle>& TableStyles() {
  static const std::vector<TTableStyle> styles{
      {"Plain", tlNone, nullptr, false, nullptr},        {"Grid", tlAll, nullptr, false, nullptr},
      {"Header Row", tlAll, "#B4C6E7", true, nullptr},   {"Banded Rows", tlRows, "#4472C4", true, "#DCE6F2"},
      {"Light Bands", tlNone, nullptr, true, "#EDEDED"},
  };
  return styles;
}

namespace {
// The sides of cell (iRow, iColumn) of a table of iRows by iColumns: top, left, bottom, right.
std::array<qreal, 4> StyleSides(TTableStyleLines iLines, int iRow, int iColumn, int iRows, int iColumns) {
  switch (iLines) {
    case tlAll: return {1, 1, 1, 1};
    // Draws the outer frame and the lines between rows, but none between columns. The bottom is
    // drawn in the last row only, as the next row's top serves elsewhere. In a table of 3 by 2,
    // cell (1, 0) gets top and left, and cell (2, 1) gets top, bottom and right.
    case tlRows:
      return {1, iColumn == 0 ? 1.0 : 0.0, iRow == iRows - 1 ? 1.0 : 0.0, iColumn == iColumns - 1 ? 1.0 : 0.0};
    default: return {0, 0, 0, 0};
  }
}

// Bands fall on rows 2, 4 and so on; row 0 never takes one, even without a header fill. An invalid
// colour means no fill, which the callers test with isValid.
QColor StyleFill(const TTableStyle& iStyle, int iRow) {
  if (iRow == 0 && iStyle.HeaderFill) return QColor(QLatin1String(iStyle.HeaderFill));
  if (iRow > 0 && iRow % 2 == 0 && iStyle.BandFill) return QColor(QLatin1String(iStyle.BandFill));
  return {};
}

// A small picture of the style: a header and four rows of three cells.
QIcon StyleIcon(const TTableStyle& iStyle) {
  const int rows = 5, columns = 3, w = 24, h = 10;
  // The extra pixel takes the closing right and bottom lines: 3 * 24 + 1 = 73 by 5 * 10 + 1 = 51,
  // the icon size that the dialog sets.
  QPixmap picture(columns * w + 1, rows * h + 1);
  picture.fill(Qt::white);
  QPainter p(&picture);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const QRect r(column * w, row * h, w, h);
      if (const QColor fill = StyleFill(iStyle, row); fill.isValid()) p.fillRect(r, fill);
      const auto sides = StyleSides(iStyle.Lines, row, column, rows, columns);
      p.setPen(Qt::black);
      if (sides[0] > 0) p.drawLine(r.topLeft(), r.topRight());
      if (sides[1] > 0) p.drawLine(r.topLeft(), r.bottomLeft());
      // QRect's bottom and right are the last pixels inside, so one is added to reach the line
      // shared with the neighbour. For the first row the bottom is 9 and the line is drawn at 10,
      // where the next row's top lies.
      if (sides[2] > 0) p.drawLine(r.bottomLeft() + QPoint(0, 1), r.bottomRight() + QPoint(1, 1));
      if (sides[3] > 0) p.drawLine(r.topRight() + QPoint(1, 0), r.bottomRight() + QPoint(1, 1));
      // The text's weight as a bar in the middle of the cell.
      p.fillRect(QRect(r.left() + 5, r.top() + 4, w - 10, row == 0 && iStyle.HeaderBold ? 3 : 1), Qt::darkGray);
    }
  return QIcon(picture);
}
}  // namespace

void ApplyTableStyle(QTextTable& ioTable, const TTableStyle& iStyle) {
  QTextCursor edit(ioTable.document());
  // Groups the changes to frame, cells and text, so that one undo takes the style back.
  edit.beginEditBlock();
  // The cells draw every line: the table's own frame would double the outer ones.
  QTextTableFormat tf = ioTable.format();
  tf.setBorder(0);
  tf.setBorderCollapse(true);
  ioTable.setFormat(tf);
  const int rows = ioTable.rows(), columns = ioTable.columns();
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      QTextTableCell cell = ioTable.cellAt(row, column);
      // For a place covered by a span, cellAt answers the spanning cell. Only its top left place
      // is handled; the others would set its sides again from the wrong starting edge.
      if (cell.row() != row || cell.column() != column) continue;
      // Begins with the cell's present format, so that properties the style does not touch stay.
      QTextTableCellFormat f = cell.format().toTableCellFormat();
      // A spanned cell takes the sides of the far edges it reaches.
      const int lastRow = row + cell.rowSpan() - 1, lastColumn = column + cell.columnSpan() - 1;
      // Top and left come from the cell's first place, bottom and right from its last. With tlRows
      // in 4 rows, a cell at row 2 spanning two rows ends in row 3 and so gets the closing bottom
      // line, which row 2 alone would not give.
      const auto first = StyleSides(iStyle.Lines, row, column, rows, columns);
      const auto last = StyleSides(iStyle.Lines, lastRow, lastColumn, rows, columns);
      f.setTopBorder(first[0]);
      f.setLeftBorder(first[1]);
      f.setBottomBorder(last[2]);
      f.setRightBorder(last[3]);
      f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      f.setBorderBrush(Qt::black);
      // The else branch matters when styles change: without it a fill from the previous style
      // would remain.
      if (const QColor fill = StyleFill(iStyle, row); fill.isValid())
        f.setBackground(fill);
      else
        f.clearBackground();
      cell.setFormat(f);
    }
  // The header's weight, set either way so that another style takes it back.
  for (int column = 0; column < columns; ++column) {
    const QTextTableCell cell = ioTable.cellAt(0, column);
    QTextCursor text = cell.firstCursorPosition();
    // Selects the cell's whole content. Merging a format that holds only the weight leaves the
    // text's font, size and colour as they are.
    text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QTextCharFormat weight;
    weight.setFontWeight(iStyle.HeaderBold ? QFont::Bold : QFont::Normal);
    text.mergeCharFormat(weight);
  }
  edit.endEditBlock();
}

TRichEditTableStyleForm::TRichEditTableStyleForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("RichEditTableStyleForm");
  setWindowTitle(LnStr("Table Style"));
  auto* layout = new QVBoxLayout(this);
  ListStyles = widgets::Named(new QListWidget, "ListStyles");
  ListStyles->setViewMode(QListView::IconMode);
  // Matches the size of the picture made by StyleIcon, so the one-pixel lines are not scaled.
  ListStyles->setIconSize(QSize(73, 51));
  ListStyles->setGridSize(QSize(100, 80));
  ListStyles->setMovement(QListView::Static);
  ListStyles->setResizeMode(QListView::Adjust);
  // Adds the items in the order of TableStyles(), which makes a list row equal to a style index.
  for (const TTableStyle& style : TableStyles())
    ListStyles->addItem(new QListWidgetItem(StyleIcon(style), LnStr(style.Name)));
  layout->addWidget(ListStyles, 1);
  AddRichEditOkCancel(*this, *layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ListStyles, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  SetStyle(0);
  resize(540, 170);
}

// Answers -1 when no item is current, so check it before using it as an index.
int TRichEditTableStyleForm::Style() const { return ListStyles->currentRow(); }

void TRichEditTableStyleForm::SetStyle(int iIndex) { ListStyles->setCurrentRow(iIndex); }

}  // namespace zelq::studio

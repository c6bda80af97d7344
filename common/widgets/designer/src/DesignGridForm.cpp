/*
 * Lets the user pick a grid's size by clicking in a field of 20 by 20 toggle buttons, with check
 * boxes for a header and, in the studio, a filter. The last choice is loaded from the "Grid"
 * section of the store when the dialog is built. Each click runs through ChooseCell, which sets
 * the size, and MarkCells, which brings the buttons and the title in line with it. DoOK writes the
 * choice back, while Cancel leaves the store as it was.
 */
#include "zelq/designer/DesignGridForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/model/Language.h"

namespace zelq::designer {

using model::LnStr;

namespace {
constexpr int kSide = 20;
// The studio reads "Last\Columns" where the other program reads "Columns", so both keep their own
// values in one section.
std::string Key(bool iStudio, const char* iName) { return std::string(iStudio ? "Last\\" : "") + iName; }
}  // namespace

TDesignGridForm::TDesignGridForm(TOptions iOptions, QWidget* iParent)
    : QDialog(iParent), FOptions(std::move(iOptions)) {
  setObjectName("DesignGridForm");
  setAccessibleName("Grid");
  const client::TIniStore store = FOptions.Load ? FOptions.Load() : client::TIniStore();
  const bool studio = FOptions.Studio;
  // A stored 0 becomes 1 and a stored 35 becomes 20, so the size always matches a button.
  FColumns = std::clamp(store.ReadInteger("Grid", Key(studio, "Columns"), 10), 1, kSide);
  FRows = std::clamp(store.ReadInteger("Grid", Key(studio, "Rows"), 10), 1, kSide);
  auto* layout = new QVBoxLayout(this);
  auto* panel = new QWidget(this);
  panel->setObjectName("PanelClient");
  // Each button is 16 wide with a gap of 1, hence the step of 17. The side is 8 + 340 + 7 = 355,
  // and the last button ends at 347.
  panel->setFixedSize(8 + kSide * 17 + 7, 8 + kSide * 17 + 7);
  // Column by column, each with its 20 rows; every button a toggle of its own.
  for (int c = 0; c < kSide; ++c)
    for (int r = 0; r < kSide; ++r) {
      auto* b = new QToolButton(panel);
      b->setObjectName(QString("ButtonCell_%1_%2").arg(c + 1).arg(r + 1));
      b->setCheckable(true);
      b->setFocusPolicy(Qt::NoFocus);
      b->setGeometry(8 + c * 17, 8 + r * 17, 16, 16);
      // Qt emits clicked for user clicks but not for setChecked, so MarkCells can set the buttons
      // without calling back into ChooseCell.
      connect(b, &QToolButton::clicked, this, [this, c, r] { ChooseCell(c + 1, r + 1); });
      FCells.push_back(b);
    }
  layout->addWidget(panel);
  auto* boxes = new QHBoxLayout;
  EditHeader = new QCheckBox(LnStr("Header"), this);
  EditHeader->setObjectName("EditHeader");
  EditHeader->setChecked(store.ReadBool("Grid", Key(studio, "Header"), false));
  boxes->addWidget(EditHeader);
  if (studio) {
    // Made in the studio only, which is why Fixed and DoOK test the pointer first.
    EditFilter = new QCheckBox(LnStr("Filter"), this);
    EditFilter->setObjectName("EditFilter");
    EditFilter->setChecked(store.ReadBool("Grid", Key(studio, "Filter"), false));
    boxes->addWidget(EditFilter);
  }
  boxes->addStretch(1);
  ButtonOK = new QPushButton(LnStr("OK"), this);
  ButtonOK->setObjectName("ButtonOK");
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton(LnStr("Cancel"), this);
  ButtonCancel->setObjectName("ButtonCancel");
  boxes->addWidget(ButtonOK);
  boxes->addWidget(ButtonCancel);
  layout->addLayout(boxes);
  connect(ButtonOK, &QPushButton::clicked, this, &TDesignGridForm::DoOK);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  if (!studio) setWindowFlag(Qt::WindowStaysOnTopHint);
  MarkCells();
}

// Ranges from 0 to 2: one for the header and one for the filter.
int TDesignGridForm::Fixed() const { return int(EditHeader->isChecked()) + int(EditFilter && EditFilter->isChecked()); }

QToolButton* TDesignGridForm::Cell(int iColumn, int iRow) const {
  if (iColumn < 1 || iRow < 1 || iColumn > kSide || iRow > kSide) return nullptr;
  // Follows the order in which the constructor filled FCells: column 3, row 5 is index 2 * 20 + 4
  // = 44.
  return FCells[std::size_t((iColumn - 1) * kSide + iRow - 1)];
}

void TDesignGridForm::ChooseCell(int iColumn, int iRow) {
  if (!Cell(iColumn, iRow)) return;
  FColumns = iColumn;
  FRows = iRow;
  MarkCells();
}

void TDesignGridForm::MarkCells() {
  for (int c = 1; c <= kSide; ++c)
    for (int r = 1; r <= kSide; ++r) {
      QToolButton* b = Cell(c, r);
      const bool in = c <= FColumns && r <= FRows;
      // A clicked button has already toggled itself, so a click on a marked cell unmarks it and
      // this sets it again.
      if (b->isChecked() != in) b->setChecked(in);
      const QString text = in ? "+" : "";
      if (b->text() != text) b->setText(text);
    }
  setWindowTitle(LnStr("Grid") + ": " + QString::number(FColumns) + "x" + QString::number(FRows));
}

void TDesignGridForm::DoOK() {
  if (FOptions.Load && FOptions.Save) {
    // The store is read afresh, so entries written while the dialog was open are kept.
    client::TIniStore store = FOptions.Load();
    const bool studio = FOptions.Studio;
    store.WriteInteger("Grid", Key(studio, "Columns"), FColumns);
    store.WriteInteger("Grid", Key(studio, "Rows"), FRows);
    store.WriteBool("Grid", Key(studio, "Header"), EditHeader->isChecked());
    if (EditFilter) store.WriteBool("Grid", Key(studio, "Filter"), EditFilter->isChecked());
    FOptions.Save(store);
  }
  accept();
}

}  // namespace zelq::designer

/*
 * Lets the user pick the size and the fixed rows of a new grid and keeps the pick in the settings.
 * The form starts from the remembered TGridChoice; a cell click changes that choice and then
 * redraws the buttons and the caption from it, so the choice and not the buttons holds the state.
 * The check boxes work the other way round: they are read into the choice on OK, just before it is
 * written to the store.
 */
#include "Grid/GridDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/model/Language.h"

namespace zelq::components {

using model::LnStr;

namespace {
constexpr int kCells = 20;
constexpr const char* kSection = "Grid";
}  // namespace

std::string TGridChoice::Key(const char* iName) const { return (Presenter ? "" : "Last\\") + std::string(iName); }

TGridChoice TGridChoice::Remembered(const client::TIniStore& iStore, bool iPresenter) {
  TGridChoice c;
  c.Presenter = iPresenter;
  // A stored 35 becomes 20 and a stored 0 becomes 1, so the field of buttons can show the size; an
  // absent one reads as 10.
  c.Columns = std::clamp(iStore.ReadInteger(kSection, c.Key("Columns"), 10), 1, kCells);
  c.Rows = std::clamp(iStore.ReadInteger(kSection, c.Key("Rows"), 10), 1, kCells);
  c.Header = iStore.ReadBool(kSection, c.Key("Header"), false);
  c.Filter = !iPresenter && iStore.ReadBool(kSection, c.Key("Filter"), false);
  return c;
}

void TGridChoice::Click(int iColumn, int iRow) {
  Columns = std::clamp(iColumn, 1, kCells);
  Rows = std::clamp(iRow, 1, kCells);
}

void TGridChoice::Remember(client::TIniStore& ioStore) const {
  ioStore.WriteInteger(kSection, Key("Columns"), Columns);
  ioStore.WriteInteger(kSection, Key("Rows"), Rows);
  ioStore.WriteBool(kSection, Key("Header"), Header);
  if (!Presenter) ioStore.WriteBool(kSection, Key("Filter"), Filter);
}

QString TGridChoice::Caption() const {
  return LnStr("Grid") + ": " + QString::number(Columns) + "x" + QString::number(Rows);
}

TDesignGridForm::TDesignGridForm(client::TIniStore& ioStore, bool iPresenter, QWidget* iParent)
    : QDialog(iParent), FStore(ioStore), FChoice(TGridChoice::Remembered(ioStore, iPresenter)) {
  setObjectName("DesignGridForm");
  auto* layout = new QVBoxLayout(this);
  // The buttons lie at 8 + 17 i, 8 + 17 j of their panel, 16 by 16, as a table picker's do.
  auto* panel = new QWidget(this);
  panel->setObjectName("PanelClient");
  // The last button starts at 8 + 17 * 19 = 331 and is 16 wide, so with the margin of 8 the panel
  // measures 355 pixels a side.
  panel->setFixedSize(8 + 17 * kCells - 1 + 8, 8 + 17 * kCells - 1 + 8);
  for (int row = 1; row <= kCells; ++row)
    for (int column = 1; column <= kCells; ++column) {
      auto* b = new QToolButton(panel);
      b->setObjectName(QString("ButtonCell_%1_%2").arg(column).arg(row));
      b->setAccessibleName(QString("%1x%2").arg(column).arg(row));
      b->setGeometry(8 + 17 * (column - 1), 8 + 17 * (row - 1), 16, 16);
      // A checkable button toggles itself when clicked, so one that is already down would come up;
      // the Show after each click sets it from the choice again.
      b->setCheckable(true);
      b->setFocusPolicy(Qt::NoFocus);
      connect(b, &QToolButton::clicked, this, [this, column, row] { CellClick(column, row); });
      FCells.push_back(b);
    }
  layout->addWidget(panel);
  EditHeader = new QCheckBox(LnStr("Header"), this);
  EditHeader->setObjectName("EditHeader");
  EditHeader->setChecked(FChoice.Header);
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(EditHeader);
  // EditFilter stays null in the presenter, which ButtonOKClick tests before it reads the box.
  if (!iPresenter) {
    EditFilter = new QCheckBox(LnStr("Filter"), this);
    EditFilter->setObjectName("EditFilter");
    EditFilter->setChecked(FChoice.Filter);
    boxes->addWidget(EditFilter);
  }
  boxes->addStretch(1);
  layout->addLayout(boxes);
  ButtonOK = new QPushButton(LnStr("OK"), this);
  ButtonOK->setObjectName("ButtonOK");
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton(LnStr("Cancel"), this);
  ButtonCancel->setObjectName("ButtonCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons);
  connect(ButtonOK, &QPushButton::clicked, this, &TDesignGridForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  Show();
}

QToolButton* TDesignGridForm::Cell(int iColumn, int iRow) const {
  if (iColumn < 1 || iRow < 1 || iColumn > kCells || iRow > kCells) return nullptr;
  // FCells is filled row after row, so column 3 of row 2 is at 1 * 20 + 3 - 1 = 22.
  return FCells[std::size_t((iRow - 1) * kCells + iColumn - 1)];
}

void TDesignGridForm::CellClick(int iColumn, int iRow) {
  FChoice.Click(iColumn, iRow);
  Show();
}

void TDesignGridForm::Show() {
  for (int row = 1; row <= kCells; ++row)
    for (int column = 1; column <= kCells; ++column) {
      QToolButton* b = Cell(column, row);
      const bool down = FChoice.Down(column, row);
      // setChecked emits no clicked signal, so this loop does not lead back into CellClick.
      b->setChecked(down);
      b->setText(down ? "+" : "");
    }
  setWindowTitle(FChoice.Caption());
}

void TDesignGridForm::ButtonOKClick() {
  FChoice.Header = EditHeader->isChecked();
  FChoice.Filter = EditFilter && EditFilter->isChecked();
  FChoice.Remember(FStore);
  accept();
}

bool RunGridDialog(client::TIniStore& ioStore, bool iPresenter, QWidget* iParent, TGridChoice* oChoice) {
  TDesignGridForm form(ioStore, iPresenter, iParent);
  if (form.exec() != QDialog::Accepted) return false;
  // The choice is copied out here because the form is gone when the function returns.
  if (oChoice) *oChoice = form.Choice();
  return true;
}

}  // namespace zelq::components

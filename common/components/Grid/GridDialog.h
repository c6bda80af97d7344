#pragma once
// The grid settings dialog "DesignGridForm" (caption "Grid") of both programs, opened when the
// palette's Grid is dropped: a field of 20 by 20 toggle buttons ButtonCell_<column>_<row>
// (1-based) picks the new grid's columns and rows as a table picker does; EditHeader ("Header")
// and, in the studio, EditFilter ("Filter") add fixed rows on top. The choice is remembered in
// the settings section "Grid" — the studio's under Last\Columns, Last\Rows, Last\Header and
// Last\Filter, the presenter's under Columns, Rows and Header — where TIntGrid::Init reads it.
// User-interface thread only.
#include <QDialog>
#include <string>
#include <vector>

#include "zelq/client/IniStore.h"

class QCheckBox;
class QPushButton;
class QToolButton;

namespace zelq::components {

// The dialog's state without its widgets.
struct TGridChoice {
  int Columns = 10, Rows = 10;  // 1 .. 20
  bool Header = false, Filter = false;
  bool Presenter = false;  // its keys and its one switch
  // The remembered choice, brought into 1 .. 20; absent switches stay off.
  static TGridChoice Remembered(const client::TIniStore& iStore, bool iPresenter = false);
  // A click on the button of column c and row r (1-based).
  void Click(int iColumn, int iRow);
  // The button of column c and row r is down (and shows "+").
  bool Down(int iColumn, int iRow) const { return iColumn <= Columns && iRow <= Rows; }
  // The fixed rows of the new grid: one for each switch that is on.
  int Fixed() const { return int(Header) + int(Filter && !Presenter); }
  void Remember(client::TIniStore& ioStore) const;
  // "Grid: 3x2" (translated).
  QString Caption() const;
  // The settings key of a value: "Last\\" + iName in the studio, iName in the presenter.
  std::string Key(const char* iName) const;
};

class TDesignGridForm : public QDialog {
  Q_OBJECT
public:
  // Reads the remembered choice from ioStore and, on OK, writes the new one there. The
  // presenter's has no EditFilter.
  TDesignGridForm(client::TIniStore& ioStore, bool iPresenter = false, QWidget* iParent = nullptr);
  const TGridChoice& Choice() const { return FChoice; }
  QToolButton* Cell(int iColumn, int iRow) const;  // 1-based; null outside 1 .. 20
  // Stores the choice and closes with OK; Cancel closes and stores nothing.
  void ButtonOKClick();
  QCheckBox* EditHeader;
  QCheckBox* EditFilter = nullptr;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  void CellClick(int iColumn, int iRow);
  void Show();
  client::TIniStore& FStore;
  TGridChoice FChoice;
  std::vector<QToolButton*> FCells;  // row after row
};

// Runs the dialog modally over the settings; on OK the choice is in ioStore (the caller saves
// it) and in oChoice, and the result is true; Cancel changes nothing.
bool RunGridDialog(client::TIniStore& ioStore, bool iPresenter, QWidget* iParent, TGridChoice* oChoice = nullptr);

}  // namespace zelq::components

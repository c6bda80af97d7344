#pragma once
// The grid dialog TDesignGridForm that a new grid from the palette asks first: a field of 20 by
// 20 cell buttons (ButtonCell_<column>_<row>, 1-based) where a click chooses that many columns
// and rows, the check box EditHeader "Header" (the studio also EditFilter "Filter": each adds a
// fixed row on top), OK and Cancel. It opens at the size chosen last and, on OK, keeps the new
// one where the grid's Init reads it: the studio's section "Grid" values "Last\Columns",
// "Last\Rows", "Last\Header", "Last\Filter", the presenter's "Columns", "Rows", "Header".
// Cancel stores nothing. User-interface thread only.
#include <QDialog>
#include <functional>
#include <vector>

#include "zelq/client/IniStore.h"

class QCheckBox;
class QPushButton;
class QToolButton;

namespace zelq::designer {

class TDesignGridForm : public QDialog {
  Q_OBJECT
public:
  struct TOptions {
    bool Studio = true;
    std::function<client::TIniStore()> Load;
    std::function<void(const client::TIniStore&)> Save;
  };
  TDesignGridForm(TOptions iOptions, QWidget* iParent = nullptr);
  int Columns() const { return FColumns; }
  int Rows() const { return FRows; }
  // Rows of fixed height on top: one for each box checked.
  int Fixed() const;
  // A click on the cell button of column iColumn and row iRow (1-based).
  void ChooseCell(int iColumn, int iRow);
  QToolButton* Cell(int iColumn, int iRow) const;
  void DoOK();
  QCheckBox* EditHeader = nullptr;
  QCheckBox* EditFilter = nullptr;  // the studio's only
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;

private:
  void MarkCells();
  TOptions FOptions;
  int FColumns = 10, FRows = 10;
  std::vector<QToolButton*> FCells;  // column by column, 20 rows each
};

}  // namespace zelq::designer

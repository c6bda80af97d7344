#pragma once
// The logic of the tree filter dialogs of both programs (no widgets here): the tree request
// (SHOW TREE ITEMS, or SHOW TABLE TREE narrowed by the panel's other filters), its rows in the
// server's order with their levels and parents, the ticks, and the selection OK gives: every
// ticked row in tree order, a ticked sum covering the ticked rows below it, so that the filter
// gets the sum's line alone. Filling and gathering are linear in the rows.
//
// The studio hangs a row below the row added last one level up; the presenter below the last
// sum one level up (a row with none has no parent). User-interface thread only.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/model/FilterKinds.h"

class QObject;

namespace zelq::model {
class TTableFilterPanel;
}

namespace zelq::filters {

struct TTreeRow {
  int Record = 0;
  int Level = 1;
  int Parent = -1;  // row index
  bool Sum = false;
  bool Checked = false;
  QString Type, Name;
  QString Header;  // the shown text without indentation (and its detail line)
};

class TTreeFilterController {
public:
  explicit TTreeFilterController(model::TTreeFilter& iFilter);

  model::TTreeFilter& Filter() const { return FFilter; }
  bool Studio() const { return FFilter.IsStudio(); }
  // The level listed: 0 all levels, 1 ... 10.
  int Level() const { return FLevel; }
  void SetLevel(int iLevel) { FLevel = std::clamp(iLevel, 0, 10); }

  client::TLines Request() const;
  // Sends the request; false when it failed or its reply lacks a field (the rows stay).
  // The dialog that shows the list: its list request's reply is dropped, the rows left as they
  // were, when the dialog has asked again meanwhile or is gone.
  void SetSource(const QObject* iSource) { FSource = iSource; }
  bool Load();

  const std::vector<TTreeRow>& Rows() const { return FRows; }
  int RowCount() const { return int(FRows.size()); }
  // The rows below a row (-1: the top rows), in order.
  const std::vector<int>& Children(int iRow) const;
  QString Caption(int iRow, int iCaption) const;
  QString Attributes(int iRow) const;
  bool HasLevels() const { return FHasLevels; }
  bool HasItems() const { return FHasItems; }
  int FirstChecked() const;

  // A tick; without MultiSelect every other row is unticked.
  void SetChecked(int iRow, bool iChecked);
  void Toggle(int iRow) { SetChecked(iRow, !FRows[std::size_t(iRow)].Checked); }
  // The studio's All: every row without levels, the item rows (sums unticked) with levels and
  // items. The presenter's: at all levels the item rows, at a level the rows of level 1.
  void All();
  void Delete();
  // The ticked rows as lines "<Type>:<Name>=<caption>" in tree order, each once; with
  // iCovering a row below a ticked row is left out.
  QStringList Gather(bool iCovering) const;
  // OK: the covered selection; with NotEmpty and nothing ticked "Filter is empty." and false.
  bool Confirm(QStringList& oLines) const;
  // Before a new level is listed: the ticks so far (uncovered) are what the next list ticks.
  void KeepTicks() { FItems = Gather(false); }

private:
  const QObject* FSource = nullptr;
  QString LineOf(int iRow) const;
  model::TTreeFilter& FFilter;
  model::TTableFilterPanel* FPanel;
  int FLevel = 0;
  QStringList FItems;
  std::shared_ptr<const client::TCommandTable> FTable;
  int FCaptions[client::kCaptionCount] = {}, FAttributes = -1;
  std::vector<TTreeRow> FRows;
  std::vector<std::vector<int>> FChildren;  // [0] the top rows, [r + 1] below row r
  bool FHasLevels = false, FHasItems = false;
};

}  // namespace zelq::filters

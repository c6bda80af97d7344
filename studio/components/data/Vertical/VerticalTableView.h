#pragma once
// The grid of a vertical table: a virtual vertical grid over the table's transposing proxy
// (rows the fields, columns the records, the summary record last), its row headers the rows'
// captions. Number rows draw by their layout and thresholds (arrows, circles, bars, sparks),
// the summary record as plain text; a typed cell goes to the table's WriteValue and, when it is
// refused, the cell opens again with what was typed. Focusing a record focuses it in the table,
// which drills down.
//
// On the worksheet the grid ("Records") stands under the find panel (TVerticalTableFrame): shown
// when the table's FindPanel.DisplayMode is "fpdmAlways", opened with Ctrl+F when it is
// "fpdmManual", never with "fpdmNever"; a drop-down of the 20 recent searches without Find and
// Clear buttons. Finding hides the records none of whose cells shows the text (any case; a
// number also by its digits without group separators) and keeps the summary record; it sends
// nothing. User-interface thread only.
#include <QPointer>

#include "VerticalTable.h"
#include "zelq/widgets/grid/DataGrid.h"
#include "zelq/widgets/grid/GridFinding.h"

namespace zelq::studio {

// The look of one field row: number rows by their layout and thresholds, iInk the text colour.
widgets::TCellLook VerticalRowLook(TIntVerticalTable& iTable, const TIntVerticalTableRow& iRow, const QColor& iInk);

class TVerticalGrid : public widgets::TDataGrid {
  Q_OBJECT
public:
  TVerticalGrid(TIntVerticalTable& iTable, QWidget* iParent);
  TIntVerticalTable* Table() const { return FTable; }
  // The look of one field row (the cells of every record in it).
  widgets::TCellLook RowLook(const TIntVerticalTableRow& iRow) const;
  // The component's rows, options and place shown again.
  void Apply();
  // A typed text committed into a cell (as the delegate does): false when refused.
  bool Commit(int iRow, int iColumn, const QString& iText);

private:
  QPointer<TIntVerticalTable> FTable;
  std::vector<QPointer<widgets::TCellDelegate>> FRowLooks;
};

class TVerticalTableFrame : public QWidget {
  Q_OBJECT
public:
  TVerticalTableFrame(TIntVerticalTable& iTable, QWidget* iParent);
  TVerticalGrid* Grid() const { return FGrid; }
  widgets::TFindPanel* FindPanel() const { return FFind; }
  // Ctrl+F: the panel opened and its text selected, unless the table shows none.
  void OpenFind();
  // Finds iText at once, as if typed and applied, and keeps it among the recent searches.
  void SetFindText(const QString& iText);
  // The records shown now (the summary record left out), in order.
  std::vector<int> ShownRecords() const;

protected:
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  void ApplyMode();
  void Find();
  QPointer<TIntVerticalTable> FTable;
  TVerticalGrid* FGrid;
  widgets::TFindPanel* FFind;
  bool FOpened = false;  // opened by hand while the table allows it
};

}  // namespace zelq::studio

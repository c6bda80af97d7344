#pragma once
// The grid of a vertical table: a virtual vertical grid over the table's transposing proxy
// (rows the fields, columns the records, the summary record last), its row headers the rows'
// captions. Number rows draw by their layout and thresholds (arrows, circles, bars, sparks),
// the summary record as plain text; a typed cell goes to the table's WriteValue and, when it is
// refused, the cell opens again with what was typed. Focusing a record focuses it in the table,
// which drills down. User-interface thread only.
#include <QPointer>

#include "VerticalTable.h"
#include "zelq/widgets/grid/DataGrid.h"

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

}  // namespace zelq::studio

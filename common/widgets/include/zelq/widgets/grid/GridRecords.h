#pragma once
// Record focus and scrolling of the grids of editors and administration windows, on any item
// view over a flat model. User-interface thread only.
class QAbstractItemView;

namespace zelq::widgets {

// -1: the first record. 0 … count - 1: the selection is cleared, that record focused and
// selected; when it is then the top visible row, the view scrolls one row up so that the row
// above it stays visible. Any other index: nothing.
void FocusGridRecord(QAbstractItemView& iView, int iIndex);
// The top visible record; -1 for an empty view.
int GetTopRecordIndex(const QAbstractItemView& iView);
// Scrolls so that the record is the top visible one (nothing for an index out of range).
void SetTopRecordIndex(QAbstractItemView& iView, int iIndex);

}  // namespace zelq::widgets
